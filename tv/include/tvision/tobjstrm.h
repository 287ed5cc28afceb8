// Object streams: the binary file format of streamable framework objects
// (help files are written and read through them).
//
// Numbers are stored little-endian whatever the host: char 1 byte, short 2,
// int 4, long sizeof(long). A string is a length byte and that many bytes
// (length 0xFF is a null string). An object written through a pointer is
// framed as: tag (ptNull 0, ptIndexed 1 + u16 id, ptObject 2), '[', the class
// name as a string, the class's own fields, ']'.
//
// Unlike the classic streams, a read that runs past the end of the data sets
// failbit (and eofbit) and fills what it could not read with zeros, so a short
// or damaged file can be detected and is never read out of bounds.
#ifndef TVISION_TOBJSTRM_H
#define TVISION_TOBJSTRM_H

#include <tvision/ttypes.h>

#include <cstdint>
#include <ios>
#include <streambuf>
#include <type_traits>
#include <vector>

class ipstream;
class opstream;
class TStreamableClass;

class TStreamable {
    friend class ipstream;
    friend class opstream;

public:
    virtual ~TStreamable() = default;

protected:
    virtual const char *streamableName() const = 0;
    virtual void *read(ipstream &) = 0;
    virtual void write(opstream &) = 0;
};

typedef TStreamable *(*BUILDER)();

// One registered streamable class: its name on the stream and how to make an
// empty object of it. Registers itself on construction (make them static).
class TStreamableClass {
public:
    TStreamableClass(const char *aName, BUILDER aBuild, int aDelta = 0);

    const char *name;
    BUILDER build;
    int delta;

    static const TStreamableClass *lookup(const char *name);
};

class pstream {
public:
    enum StreamableError { peNotRegistered, peInvalidType };
    enum PointerTypes { ptNull, ptIndexed, ptObject };

    typedef std::ios::openmode openmode;
    typedef std::ios::seekdir seekdir;

    explicit pstream(std::streambuf *sb);
    virtual ~pstream();

    int rdstate() const { return state; }
    int eof() const { return state & std::ios::eofbit; }
    int fail() const { return state & (std::ios::failbit | std::ios::badbit); }
    int bad() const { return state & std::ios::badbit; }
    int good() const { return state == 0; }
    void clear(int aState = 0) { state = aState; }
    operator void *() const { return fail() ? nullptr : const_cast<pstream *>(this); }
    int operator!() const { return fail(); }

    std::streambuf *rdbuf() const { return bp; }

    static void registerType(TStreamableClass *ts);

protected:
    pstream();
    void init(std::streambuf *sb);
    void setstate(int aState) { state |= aState; }
    void error(StreamableError e, const char *name = nullptr);

    std::streambuf *bp;
    int state;
};

class ipstream : public virtual pstream {
public:
    explicit ipstream(std::streambuf *sb);
    ~ipstream() override;

    std::streampos tellg();
    ipstream &seekg(std::streampos pos);
    ipstream &seekg(std::streamoff off, seekdir dir);

    uchar readByte();
    void readBytes(void *data, std::size_t sz);
    ushort readWord();
    // A new string (delete[] it), or null for the null string.
    char *readString();
    // Reads into buf (at most maxLen - 1 bytes and a NUL); the rest is skipped.
    char *readString(char *buf, unsigned maxLen);

    // Reads one object through a pointer: null, an object already read since
    // the last seek, or a new object of a registered class. Returns null and
    // sets failbit when the framing, the class or the fields are wrong.
    TStreamable *readObject();
    // The same for an object of class T: another class reads as a failure.
    template <class T> T *readPointer();

    ipstream &operator>>(char &v);
    ipstream &operator>>(signed char &v);
    ipstream &operator>>(unsigned char &v);
    ipstream &operator>>(short &v);
    ipstream &operator>>(unsigned short &v);
    ipstream &operator>>(int &v);
    ipstream &operator>>(unsigned int &v);
    ipstream &operator>>(long &v);
    ipstream &operator>>(unsigned long &v);
    ipstream &operator>>(float &v);
    ipstream &operator>>(double &v);

protected:
    ipstream();

private:
    TStreamable *readObject(bool &fresh);
    void discard(TStreamable *obj);
    std::uint64_t readUnsigned(int n);
    std::vector<TStreamable *> objs;
};

template <class T> T *ipstream::readPointer()
{
    bool fresh = false;
    TStreamable *o = readObject(fresh);
    T *p = dynamic_cast<T *>(o);
    if (o && !p) {
        setstate(std::ios::failbit);
        if (fresh)
            discard(o);
    }
    return p;
}

class opstream : public virtual pstream {
public:
    explicit opstream(std::streambuf *sb);
    ~opstream() override;

    std::streampos tellp();
    opstream &seekp(std::streampos pos);
    opstream &seekp(std::streamoff off, seekdir dir);
    opstream &flush();

    void writeByte(uchar ch);
    void writeBytes(const void *data, std::size_t sz);
    void writeWord(ushort us);
    // Writes at most 254 bytes; null writes the null string.
    void writeString(const char *str);

    // Writes an object through a pointer (null, or once written since the
    // last seek, by reference). An unregistered class sets badbit.
    void writeObject(const TStreamable *t);

    opstream &operator<<(char v);
    opstream &operator<<(signed char v);
    opstream &operator<<(unsigned char v);
    opstream &operator<<(short v);
    opstream &operator<<(unsigned short v);
    opstream &operator<<(int v);
    opstream &operator<<(unsigned int v);
    opstream &operator<<(long v);
    opstream &operator<<(unsigned long v);
    opstream &operator<<(float v);
    opstream &operator<<(double v);

protected:
    opstream();

private:
    void writeUnsigned(std::uint64_t v, int n);
    std::vector<const TStreamable *> objs;
};

class iopstream : public ipstream, public opstream {
public:
    explicit iopstream(std::streambuf *sb);
    ~iopstream() override;

protected:
    iopstream();
};

// Objects through pointers, typed (see readPointer).
template <class T, class = std::enable_if_t<std::is_base_of_v<TStreamable, T>>>
ipstream &operator>>(ipstream &is, T *&p)
{
    p = is.readPointer<T>();
    return is;
}

inline opstream &operator<<(opstream &os, const TStreamable *p)
{
    os.writeObject(p);
    return os;
}

inline opstream &operator<<(opstream &os, const TStreamable &p)
{
    os.writeObject(&p);
    return os;
}

// The buffer of the file streams: a regular file through its descriptor.
// Unlike std::filebuf it never throws: a failed read ends the data (the
// stream then reports failure), a failed write or seek returns the usual
// error values. Folders, devices and pipes are refused at open, so a read can
// neither hang nor run forever.
class fdbuf : public std::streambuf {
public:
    fdbuf() = default;
    ~fdbuf() override;
    fdbuf(const fdbuf &) = delete;
    fdbuf &operator=(const fdbuf &) = delete;

    // in: the file must exist; out: created or emptied (as std::filebuf);
    // in | out: must exist unless trunc; app: writes go to the end; ate:
    // starts at the end. False, with nothing open, when that is not possible.
    bool open(const char *name, std::ios::openmode mode);
    // False when what was still buffered could not be written, or the close failed.
    bool close();
    bool is_open() const { return fd >= 0; }

protected:
    int_type underflow() override;
    int_type overflow(int_type c) override;
    int sync() override;
    pos_type seekoff(off_type off, std::ios::seekdir dir, std::ios::openmode which) override;
    pos_type seekpos(pos_type pos, std::ios::openmode which) override;

private:
    bool writeOut();
    bool dropIn();

    int fd = -1;
    std::ios::openmode mode = std::ios::openmode();
    char area[4096];
};

// A stream on a file. The file is always opened in binary mode.
class fpbase : public virtual pstream {
public:
    fpbase();
    fpbase(const char *name, openmode omode);
    ~fpbase() override;

    void open(const char *name, openmode omode);
    void close();
    fdbuf *rdbuf() { return &buf; }
    // The mode the file was opened with (0 when none is open).
    openmode openMode() const { return mode; }

private:
    fdbuf buf;
    openmode mode;
};

class ifpstream : public fpbase, public ipstream {
public:
    ifpstream();
    ifpstream(const char *name, openmode omode = std::ios::in);
    ~ifpstream() override;
    void open(const char *name, openmode omode = std::ios::in);
};

class ofpstream : public fpbase, public opstream {
public:
    ofpstream();
    ofpstream(const char *name, openmode omode = std::ios::out);
    ~ofpstream() override;
    void open(const char *name, openmode omode = std::ios::out);
};

class fpstream : public fpbase, public iopstream {
public:
    fpstream();
    fpstream(const char *name, openmode omode);
    ~fpstream() override;
    void open(const char *name, openmode omode);
};

#endif
