// Help files: topics, the index, and the file that holds them.
//
// A help file is a 12-byte header (magic "FBHF", file length - 8, position of
// the index), the topic records, and the index record; every record is an
// object on an object stream (tobjstrm.h). Contexts without a topic show the
// "no help" topic.
//
// Opening: THelpFile checks the file when it is built on the stream. A stream
// that failed to open gives an empty help file (every context shows "no
// help"). A file that opened but is not a readable help file - shorter than
// its header, a wrong signature, an index position or an index record that
// does not fit the file - also sets failbit on the stream, so the caller
// tests the stream after building the THelpFile (`if (!*stream)`) and shows
// its error box; used anyway it shows "no help" everywhere and is never
// written to. A damaged topic (its position outside the file, a broken record,
// counts or keyword offsets that do not fit) shows the "no help" topic for
// that context only.
#ifndef TVISION_HELPBASE_H
#define TVISION_HELPBASE_H

#include <tvision/objects.h>
#include <tvision/tobjstrm.h>

#include <cstdint>
#include <vector>

const std::int32_t magicHeader = 0x46484246;   // "FBHF" on disk

class TParagraph {
public:
    TParagraph() : next(nullptr), wrap(False), size(0), text(nullptr) {}

    TParagraph *next;
    Boolean wrap;
    ushort size;
    char *text;   // size bytes, not NUL-terminated; owned by the topic (delete[])
};

class TCrossRef {
public:
    int ref;        // target context; -1 = unresolved
    int offset;     // 1-based byte offset of the keyword in the topic's whole text
    uchar length;   // keyword length in bytes
};

// Writes one cross reference's target when a topic is written.
typedef void (*TCrossRefHandler)(opstream &s, int value);
extern TCrossRefHandler crossRefHandler;

class THelpTopic : public TObject, public TStreamable {
public:
    THelpTopic();
    ~THelpTopic() override;
    // Owns what its pointers point to.
    THelpTopic(const THelpTopic &) = delete;
    THelpTopic &operator=(const THelpTopic &) = delete;

    // Takes ownership of the paragraph (and its text).
    void addParagraph(TParagraph *p);
    void addCrossRef(TCrossRef ref);
    // Where keyword i (0-based) is shown: loc.y the 1-based line, loc.x the
    // 0-based column; length its width. A reference whose keyword lies
    // outside the text gives loc.y = 0 and length 0.
    void getCrossRef(int i, TPoint &loc, uchar &length, int &ref);
    // Display line `line` (1-based) as a NUL-terminated string, cut to
    // buflen - 1 bytes; empty beyond the last line.
    char *getLine(int line, char *buffer, int buflen);
    int getNumCrossRefs();
    int longestLineWidth();
    int numLines();
    void setCrossRef(int i, TCrossRef &ref);
    void setNumCrossRefs(int i);
    void setWidth(int aWidth);

    TParagraph *paragraphs;
    int numRefs;
    TCrossRef *crossRefs;

    static const char *const name;
    static TStreamable *build();

protected:
    const char *streamableName() const override { return name; }
    void *read(ipstream &is) override;
    void write(opstream &os) override;

private:
    struct Line {
        const char *text;
        int consumed;   // bytes of the paragraph taken by this line
        int shown;      // bytes shown: trailing blanks dropped
        long start;     // offset of its first byte in the topic's whole text
    };

    void layout();
    long textLength() const;
    void freeParagraphs();
    void reserveCrossRefs(int room);

    int refRoom;   // entries crossRefs has room for
    int width;
    bool laidOut;
    std::vector<Line> lines;
};

class THelpIndex : public TObject, public TStreamable {
public:
    THelpIndex();
    ~THelpIndex() override;
    // Owns what its pointers point to.
    THelpIndex(const THelpIndex &) = delete;
    THelpIndex &operator=(const THelpIndex &) = delete;

    // The topic position for a context, or -1.
    std::int32_t position(int i);
    // Grows the table to a multiple of ten entries that holds i.
    void add(int i, std::int32_t val);

    ushort size;
    std::int32_t *index;

    static const char *const name;
    static TStreamable *build();

protected:
    const char *streamableName() const override { return name; }
    void *read(ipstream &is) override;
    void write(opstream &os) override;
};

class THelpFile : public TObject {
public:
    // Takes ownership of the stream (deleted with the help file).
    THelpFile(iopstream &s);
    ~THelpFile() override;
    // Owns what its pointers point to.
    THelpFile(const THelpFile &) = delete;
    THelpFile &operator=(const THelpFile &) = delete;

    // A new topic for the context (the caller deletes it).
    THelpTopic *getTopic(int i);
    THelpTopic *invalidTopic();
    void recordPositionInIndex(int i);
    void putTopic(THelpTopic *topic);

    iopstream *stream;
    Boolean modified;
    THelpIndex *index;
    std::int32_t indexPos;

private:
    bool writable() const;
    void padTo(std::int32_t pos);
};

#endif
