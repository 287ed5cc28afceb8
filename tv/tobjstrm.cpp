/*
 * Writes and reads values, strings and whole objects in a binary form, over any stream buffer or a
 * file. An object goes out as a tag, '[', its registered class name, its own data and ']'; the
 * reader looks the name up, builds an empty object and lets it read itself. Both directions number
 * objects in objs in the order met, so a pointer seen again is stored as an index, and shared or
 * circular links survive. Failures collect in the stream state, which callers must check.
 */
#include <tvision/tobjstrm.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

// Function-local, so classes registered from static objects of any file find
// it built.
std::map<std::string, const TStreamableClass *> &registry()
{
    static std::map<std::string, const TStreamableClass *> types;
    return types;
}

// The reader's name buffer is 128 bytes.
const unsigned maxNameLen = 127;

} // namespace

// Constructing the object registers the class. The registry keeps the pointer, so the object must
// live as long as streams use it.
TStreamableClass::TStreamableClass(const char *aName, BUILDER aBuild, int aDelta)
    : name(aName), build(aBuild), delta(aDelta)
{
    pstream::registerType(this);
}

const TStreamableClass *TStreamableClass::lookup(const char *n)
{
    // The name must not be null, as a std::string key is made from it; writeObject checks this
    // first.
    auto it = registry().find(n);
    return it == registry().end() ? nullptr : it->second;
}

// pstream ---------------------------------------------------------------

pstream::pstream(std::streambuf *sb) : bp(nullptr), state(0) { init(sb); }

pstream::pstream() : bp(nullptr), state(0) {}

pstream::~pstream() = default;

void pstream::init(std::streambuf *sb)
{
    bp = sb;
    // A stream without a buffer starts out bad instead of failing at the first access.
    state = sb ? 0 : std::ios::badbit;
}

void pstream::registerType(TStreamableClass *ts)
{
    // A later registration under the same name replaces the earlier one.
    if (ts && ts->name)
        registry()[ts->name] = ts;
}

void pstream::error(StreamableError e, const char *name)
{
    if (e == peNotRegistered)
        std::fprintf(stderr, "pstream error: type '%s' not registered\n", name ? name : "");
    // An unregistered type also sets badbit, as the stream then lacks an object the caller meant
    // to store.
    setstate(std::ios::failbit | (e == peNotRegistered ? std::ios::badbit : 0));
}

// ipstream --------------------------------------------------------------

ipstream::ipstream(std::streambuf *sb) { init(sb); }

ipstream::ipstream() = default;

ipstream::~ipstream() = default;

std::streampos ipstream::tellg()
{
    if (!bp)
        return std::streampos(-1);
    return bp->pubseekoff(0, std::ios::cur, std::ios::in);
}

ipstream &ipstream::seekg(std::streampos pos)
{
    // Indexes count from the last seek, so an object read before it can no longer be referred to.
    // The objects themselves are not deleted.
    objs.clear();
    if (!bp || bp->pubseekpos(pos, std::ios::in) == std::streampos(-1))
        setstate(std::ios::failbit);
    return *this;
}

ipstream &ipstream::seekg(std::streamoff off, seekdir dir)
{
    objs.clear();
    if (!bp || bp->pubseekoff(off, dir, std::ios::in) == std::streampos(-1))
        setstate(std::ios::failbit);
    return *this;
}

// Fills whatever could not be read with zeros, so callers get defined values even at the end of
// the data, and marks the stream as failed.
void ipstream::readBytes(void *data, std::size_t sz)
{
    if (sz == 0)
        return;
    std::size_t got = 0;
    if (bp) {
        std::streamsize n = bp->sgetn(static_cast<char *>(data), std::streamsize(sz));
        got = n > 0 ? std::size_t(n) : 0;
    }
    if (got < sz) {
        std::memset(static_cast<char *>(data) + got, 0, sz - got);
        setstate(std::ios::failbit | std::ios::eofbit);
    }
}

uchar ipstream::readByte()
{
    uchar c;
    readBytes(&c, 1);
    return c;
}

// Puts the number together from its low byte first, whatever the byte order of the machine: 34 12
// in hexadecimal becomes 0x1234. n may be at most 8.
std::uint64_t ipstream::readUnsigned(int n)
{
    uchar b[8];
    readBytes(b, std::size_t(n));
    std::uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | b[i];
    return v;
}

ushort ipstream::readWord() { return ushort(readUnsigned(2)); }

// The caller owns the result and frees it with delete[]. Null stands for a stored null string or a
// missing length byte; if the text itself is cut short, the string comes back padded with zeros
// and the stream has failed.
char *ipstream::readString()
{
    uchar len = readByte();
    if (fail() || len == 0xFF)
        return nullptr;
    char *s = new char[len + 1u];
    readBytes(s, len);
    s[len] = '\0';
    return s;
}

char *ipstream::readString(char *buf, unsigned maxLen)
{
    uchar len = readByte();
    if (buf && maxLen > 0)
        buf[0] = '\0';
    if (fail() || len == 0xFF)
        return nullptr;
    // Keeps at most maxLen - 1 characters. A stored length of 10 with maxLen 5 keeps 4, and the
    // loop below reads past the other 6 so the next value starts at the right place.
    unsigned keep = buf && maxLen > 0 ? (len < maxLen - 1 ? len : maxLen - 1) : 0;
    if (keep > 0) {
        readBytes(buf, keep);
        buf[keep] = '\0';
    }
    for (unsigned i = keep; i < len && !fail(); ++i)
        readByte();
    return fail() || !buf || maxLen == 0 ? nullptr : buf;
}

TStreamable *ipstream::readObject()
{
    bool fresh;
    return readObject(fresh);
}

// Clears the object's entries before deleting it, so a later index to it fails in readObject
// instead of giving a dangling pointer. The slots stay, since removing them would shift the
// numbers of later objects.
void ipstream::discard(TStreamable *obj)
{
    for (TStreamable *&o : objs)
        if (o == obj)
            o = nullptr;
    delete obj;
}

// Sets fresh only when this call built the object. It stays false for null, for failures and for
// an object already handed out, so the caller can tell whether there is a new object to take
// charge of.
TStreamable *ipstream::readObject(bool &fresh)
{
    fresh = false;
    uchar tag = readByte();
    if (fail())
        return nullptr;
    if (tag == ptNull)
        return nullptr;
    if (tag == ptIndexed) {
        ushort id = readWord();
        // Rejects numbers not given out yet and slots emptied by discard or by a failed read.
        if (fail() || id >= objs.size() || !objs[id]) {
            setstate(std::ios::failbit);
            return nullptr;
        }
        return objs[id];
    }
    if (tag != ptObject || readByte() != '[') {
        setstate(std::ios::failbit);
        return nullptr;
    }
    char name[maxNameLen + 1];
    uchar len = readByte();
    // The length is checked before the name is read, so that it fits the buffer with its
    // terminator.
    if (fail() || len == 0xFF || len > maxNameLen) {
        setstate(std::ios::failbit);
        return nullptr;
    }
    readBytes(name, len);
    name[len] = '\0';
    const TStreamableClass *pc = fail() ? nullptr : TStreamableClass::lookup(name);
    if (!pc || !pc->build) {
        setstate(std::ios::failbit);
        return nullptr;
    }
    TStreamable *obj = pc->build();
    // Remembered by number, because reading the object may add others to objs behind it.
    std::size_t slot = objs.size();
    // Entered before its data is read, so that links back to it from inside that data resolve.
    // writeObject enters objects at the same point, which keeps the numbers equal on both sides.
    objs.push_back(obj);
    obj->read(*this);
    // A missing ']' shows that read took more or fewer bytes than write had put out.
    if (fail() || readByte() != ']' || fail()) {
        objs[slot] = nullptr;
        delete obj;
        setstate(std::ios::failbit);
        return nullptr;
    }
    fresh = true;
    return obj;
}

ipstream &ipstream::operator>>(char &v) { v = char(readByte()); return *this; }
ipstream &ipstream::operator>>(signed char &v) { v = static_cast<signed char>(readByte()); return *this; }
ipstream &ipstream::operator>>(unsigned char &v) { v = readByte(); return *this; }
ipstream &ipstream::operator>>(short &v) { v = static_cast<short>(readUnsigned(2)); return *this; }
ipstream &ipstream::operator>>(unsigned short &v) { v = ushort(readUnsigned(2)); return *this; }
// Going through 32 unsigned bits restores the sign: four bytes of 0xFF give -1.
ipstream &ipstream::operator>>(int &v) { v = static_cast<int>(static_cast<std::uint32_t>(readUnsigned(4))); return *this; }
ipstream &ipstream::operator>>(unsigned int &v) { v = static_cast<unsigned>(readUnsigned(4)); return *this; }

ipstream &ipstream::operator>>(long &v)
{
    // A long takes as many bytes as on the running platform, so data with longs is not readable
    // where long has another size.
    std::uint64_t u = readUnsigned(int(sizeof(long)));
    if (sizeof(long) == 4)
        v = static_cast<long>(static_cast<std::int32_t>(u));
    else
        v = static_cast<long>(u);
    return *this;
}

ipstream &ipstream::operator>>(unsigned long &v) { v = static_cast<unsigned long>(readUnsigned(int(sizeof(long)))); return *this; }
// Floating-point values are copied as they lie in memory, without the fixed byte order used for
// integers.
ipstream &ipstream::operator>>(float &v) { readBytes(&v, sizeof v); return *this; }
ipstream &ipstream::operator>>(double &v) { readBytes(&v, sizeof v); return *this; }

// opstream --------------------------------------------------------------

opstream::opstream(std::streambuf *sb) { init(sb); }

opstream::opstream() = default;

opstream::~opstream() = default;

std::streampos opstream::tellp()
{
    if (!bp)
        return std::streampos(-1);
    return bp->pubseekoff(0, std::ios::cur, std::ios::out);
}

opstream &opstream::seekp(std::streampos pos)
{
    // Starts the numbering again, as seekg does; an object written before the seek is then written
    // in full once more.
    objs.clear();
    if (!bp || bp->pubseekpos(pos, std::ios::out) == std::streampos(-1))
        setstate(std::ios::failbit);
    return *this;
}

opstream &opstream::seekp(std::streamoff off, seekdir dir)
{
    objs.clear();
    if (!bp || bp->pubseekoff(off, dir, std::ios::out) == std::streampos(-1))
        setstate(std::ios::failbit);
    return *this;
}

opstream &opstream::flush()
{
    if (!bp || bp->pubsync() == -1)
        setstate(std::ios::badbit);
    return *this;
}

void opstream::writeBytes(const void *data, std::size_t sz)
{
    if (sz == 0)
        return;
    // A partial write counts as a failure, though the bytes already taken stay in the buffer.
    if (!bp || bp->sputn(static_cast<const char *>(data), std::streamsize(sz)) != std::streamsize(sz))
        setstate(std::ios::badbit);
}

void opstream::writeByte(uchar ch) { writeBytes(&ch, 1); }

// Low byte first, the order readUnsigned expects: the short -2 is passed as 0xFFFE and stored as
// FE FF.
void opstream::writeUnsigned(std::uint64_t v, int n)
{
    uchar b[8];
    for (int i = 0; i < n; ++i, v >>= 8)
        b[i] = uchar(v & 0xFF);
    writeBytes(b, std::size_t(n));
}

void opstream::writeWord(ushort us) { writeUnsigned(us, 2); }

void opstream::writeString(const char *str)
{
    if (!str) {
        writeByte(0xFF);
        return;
    }
    std::size_t len = std::strlen(str);
    // A length byte of 0xFF means null, so 254 is the longest text that can be stored; the rest is
    // cut off without an error.
    if (len > 254)
        len = 254;
    writeByte(uchar(len));
    writeBytes(str, len);
}

void opstream::writeObject(const TStreamable *t)
{
    if (!t) {
        writeByte(ptNull);
        return;
    }
    // An index has 16 bits. An object whose number is above 0xFFFF is therefore written in full
    // again each time.
    for (std::size_t i = 0; i < objs.size(); ++i)
        if (objs[i] == t && i <= 0xFFFF) {
            writeByte(ptIndexed);
            writeWord(ushort(i));
            return;
        }
    const char *name = t->streamableName();
    // Checked before anything is written, so an unregistered object leaves no half record behind.
    if (!name || !TStreamableClass::lookup(name)) {
        error(peNotRegistered, name);
        return;
    }
    // Must come before write: an object that links back to itself is then found in objs, and the
    // recursion ends with an index.
    objs.push_back(t);
    writeByte(ptObject);
    writeByte('[');
    writeString(name);
    const_cast<TStreamable *>(t)->write(*this);
    writeByte(']');
}

opstream &opstream::operator<<(char v) { writeByte(uchar(v)); return *this; }
opstream &opstream::operator<<(signed char v) { writeByte(uchar(v)); return *this; }
opstream &opstream::operator<<(unsigned char v) { writeByte(v); return *this; }
opstream &opstream::operator<<(short v) { writeUnsigned(std::uint16_t(v), 2); return *this; }
opstream &opstream::operator<<(unsigned short v) { writeUnsigned(v, 2); return *this; }
opstream &opstream::operator<<(int v) { writeUnsigned(std::uint32_t(v), 4); return *this; }
opstream &opstream::operator<<(unsigned int v) { writeUnsigned(v, 4); return *this; }
opstream &opstream::operator<<(long v) { writeUnsigned(static_cast<std::uint64_t>(v), int(sizeof(long))); return *this; }
opstream &opstream::operator<<(unsigned long v) { writeUnsigned(v, int(sizeof(long))); return *this; }
opstream &opstream::operator<<(float v) { writeBytes(&v, sizeof v); return *this; }
opstream &opstream::operator<<(double v) { writeBytes(&v, sizeof v); return *this; }

// iopstream -------------------------------------------------------------

iopstream::iopstream(std::streambuf *sb) { init(sb); }

iopstream::iopstream() = default;

iopstream::~iopstream() = default;

// File streams ----------------------------------------------------------

fpbase::fpbase() : mode(openmode()) { init(&buf); }

fpbase::fpbase(const char *name, openmode omode) : mode(openmode())
{
    // Attaches the buffer first; open then sets the state according to whether the file could be
    // opened.
    init(&buf);
    open(name, omode);
}

fpbase::~fpbase() { buf.close(); }

void fpbase::open(const char *name, openmode omode)
{
    // Refuses to open a second file and leaves the first one open and in use.
    if (buf.is_open()) {
        setstate(std::ios::failbit);
        return;
    }
    if (name && buf.open(name, omode | std::ios::binary)) {
        // Binary mode is forced, since newline translation would alter stored numbers and lengths.
        mode = omode | std::ios::binary;
        clear();
    } else {
        mode = openmode();
        clear(std::ios::badbit);
    }
}

void fpbase::close()
{
    // Closing a stream with no open file also sets failbit.
    if (!buf.close())
        setstate(std::ios::failbit);
    mode = openmode();
}

ifpstream::ifpstream() = default;
// The direction is added to the caller's mode here and in ofpstream; fpstream passes the mode on
// as given.
ifpstream::ifpstream(const char *name, openmode omode) : fpbase(name, omode | std::ios::in) {}
ifpstream::~ifpstream() = default;
void ifpstream::open(const char *name, openmode omode) { fpbase::open(name, omode | std::ios::in); }

ofpstream::ofpstream() = default;
ofpstream::ofpstream(const char *name, openmode omode) : fpbase(name, omode | std::ios::out) {}
ofpstream::~ofpstream() = default;
void ofpstream::open(const char *name, openmode omode) { fpbase::open(name, omode | std::ios::out); }

fpstream::fpstream() = default;
fpstream::fpstream(const char *name, openmode omode) : fpbase(name, omode) {}
fpstream::~fpstream() = default;
void fpstream::open(const char *name, openmode omode) { fpbase::open(name, omode); }
