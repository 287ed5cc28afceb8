/*
 * Keeps one help text as a linked list of paragraphs plus an array of keyword references, and
 * turns the text into numbered lines for a given width. Layout is lazy: changes to the paragraphs
 * or the width only clear laidOut, and numLines, longestLineWidth, getLine and getCrossRef call
 * layout() before they use the lines. Those lines point into the paragraph text rather than copy
 * it. Keywords are stored as 1-based offsets into the whole text and mapped to a row and column on
 * demand, so they need no update when the text wraps anew.
 */
#include <tvision/helpbase.h>

#include <algorithm>
#include <cstring>

namespace {

// 0xFF (a keyword's space) is not blank, so keywords never break.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void writeRef(opstream &s, int value) { s << value; }

} // namespace

// Writes the ref field of each keyword in write(). A replacement has to put out what read() takes
// for r.ref, or the offset and length after it are misread.
TCrossRefHandler crossRefHandler = writeRef;

const char *const THelpTopic::name = "THelpTopic";

TStreamable *THelpTopic::build() { return new THelpTopic; }

THelpTopic::THelpTopic()
    : paragraphs(nullptr), numRefs(0), crossRefs(nullptr), refRoom(0), width(0), laidOut(false)
{
}

THelpTopic::~THelpTopic()
{
    freeParagraphs();
    delete[] crossRefs;
}

void THelpTopic::freeParagraphs()
{
    while (paragraphs) {
        TParagraph *p = paragraphs;
        paragraphs = p->next;
        delete[] p->text;
        delete p;
    }
    laidOut = false;
}

void THelpTopic::addParagraph(TParagraph *p)
{
    // The topic takes over p and its text, which must come from new and new[] to match the deletes
    // in freeParagraphs().
    if (!p)
        return;
    p->next = nullptr;
    TParagraph **tail = &paragraphs;
    while (*tail)
        tail = &(*tail)->next;
    *tail = p;
    laidOut = false;
}

// The array grows by half again when full, so adding n references one by
// one copies O(n) entries in all.
void THelpTopic::addCrossRef(TCrossRef ref)
{
    // The floor of 8 gets an empty array started, since half of 0 adds nothing; the room then goes
    // 8, 12, 18, 27.
    if (numRefs == refRoom)
        reserveCrossRefs(std::max(8, refRoom + refRoom / 2));
    crossRefs[numRefs++] = ref;
}

void THelpTopic::reserveCrossRefs(int room)
{
    if (room <= refRoom)
        return;
    auto *refs = new TCrossRef[std::size_t(room)]();
    std::copy(crossRefs, crossRefs + numRefs, refs);
    delete[] crossRefs;
    crossRefs = refs;
    refRoom = room;
}

void THelpTopic::setNumCrossRefs(int i)
{
    if (i < 0)
        i = 0;
    if (i == 0) {
        delete[] crossRefs;
        crossRefs = nullptr;
        numRefs = refRoom = 0;
        return;
    }
    reserveCrossRefs(i);
    // Clears entries that come back into use. After 5 references cut to 2, a new count of 4 would
    // otherwise bring back old entries 2 and 3, because shrinking keeps the array.
    std::fill(crossRefs + std::min(i, numRefs), crossRefs + i, TCrossRef());
    numRefs = i;
}

void THelpTopic::setCrossRef(int i, TCrossRef &ref)
{
    if (i >= 0 && i < numRefs)
        crossRefs[i] = ref;
}

int THelpTopic::getNumCrossRefs() { return numRefs; }

// The viewer applies its width before every redraw; only a new one lays
// the lines out again.
void THelpTopic::setWidth(int aWidth)
{
    if (aWidth == width)
        return;
    width = aWidth;
    laidOut = false;
}

long THelpTopic::textLength() const
{
    long n = 0;
    for (const TParagraph *p = paragraphs; p; p = p->next)
        n += p->size;
    return n;
}

void THelpTopic::layout()
{
    if (laidOut)
        return;
    lines.clear();
    long start = 0;
    for (const TParagraph *p = paragraphs; p; p = p->next) {
        int pos = 0;
        while (pos < p->size) {
            const char *cand = p->text + pos;
            int candLen = 0;
            while (pos + candLen < p->size && cand[candLen] != '\n')
                ++candLen;
            if (pos + candLen < p->size)
                ++candLen;   // the LF belongs to the line
            int len = candLen;
            if (p->wrap) {
                // Looks back from column k for a blank and breaks after it. With width 10, "Hello
                // brave world" splits into pieces of 6, 6 and 5 characters, of which 5 each are
                // shown. A blank exactly at column k is taken too, so a word that just fills the
                // width stays whole. With no blank to break at, the line is cut at k; with a width
                // of 0 or less it is not broken at all.
                int k = std::min(width, candLen);
                if (k > 0 && k < candLen) {
                    int j = k;
                    while (j >= 1 && !isBlank(cand[j]))
                        --j;
                    len = j >= 1 ? j + 1 : k;
                }
            }
            int shown = len;
            while (shown > 0 && isBlank(cand[shown - 1]))
                --shown;
            lines.push_back({cand, len, shown, start + pos});
            pos += len;
        }
        start += p->size;
    }
    laidOut = true;
}

int THelpTopic::numLines()
{
    layout();
    return int(lines.size());
}

int THelpTopic::longestLineWidth()
{
    layout();
    int w = 0;
    for (const Line &l : lines)
        w = std::max(w, l.shown);
    return w;
}

char *THelpTopic::getLine(int line, char *buffer, int buflen)
{
    if (!buffer || buflen <= 0)
        return buffer;
    buffer[0] = '\0';
    layout();
    if (line < 1 || line > int(lines.size()))
        return buffer;
    const Line &l = lines[std::size_t(line - 1)];
    int n = std::min(l.shown, buflen - 1);
    std::memcpy(buffer, l.text, std::size_t(n));
    buffer[n] = '\0';
    return buffer;
}

void THelpTopic::getCrossRef(int i, TPoint &loc, uchar &length, int &ref)
{
    loc = {0, 0};
    length = 0;
    ref = -1;
    if (i < 0 || i >= numRefs)
        return;
    const TCrossRef &r = crossRefs[i];
    // Set before the position is looked up, so a keyword that has no place in the lines still
    // yields its target.
    ref = r.ref;
    layout();
    long at = long(r.offset) - 1;   // 0-based start of the keyword
    if (at < 0)
        return;
    // The lines cover the text in order: the first that ends after it.
    auto l = std::partition_point(lines.begin(), lines.end(),
                                  [at](const Line &x) { return x.start + x.consumed <= at; });
    if (l == lines.end())
        return;
    // With lines that start at 0, 6 and 12, offset 7 gives at = 6, which the first line ends
    // before, so the result is row 2, column 0. Row 0 stays free to mean not found.
    loc.y = int(l - lines.begin() + 1);
    loc.x = int(at - l->start);
    length = r.length;
}

void *THelpTopic::read(ipstream &is)
{
    freeParagraphs();
    setNumCrossRefs(0);
    auto broken = [&is] { is.clear(is.rdstate() | std::ios::failbit); };

    int count;
    is >> count;
    if (is.fail() || count < 0) {
        broken();
        return this;
    }
    // Counts are not trusted: each item is read until the data runs out.
    TParagraph **tail = &paragraphs;
    for (int i = 0; i < count && !is.fail(); ++i) {
        ushort size = is.readWord();
        int wrap;
        is >> wrap;
        if (is.fail())
            break;
        auto *p = new TParagraph;
        p->size = size;
        p->wrap = wrap != 0;
        p->text = new char[size ? size : 1];
        is.readBytes(p->text, size);
        *tail = p;
        // The paragraph is linked even if its bytes came short, so that freeParagraphs() releases
        // it.
        tail = &p->next;
    }
    if (is.fail())
        return this;

    is >> count;
    if (is.fail() || count < 0) {
        broken();
        return this;
    }
    // Collected apart from the topic, so crossRefs receives the whole checked list or stays empty.
    std::vector<TCrossRef> refs;
    for (int i = 0; i < count && !is.fail(); ++i) {
        TCrossRef r;
        is >> r.ref >> r.offset;
        r.length = is.readByte();
        refs.push_back(r);
    }
    if (is.fail())
        return this;
    // A keyword outside the text cannot be shown.
    long total = textLength();
    // A keyword may end exactly at the end of the text: offset 5 with length 3 covers bytes 4 to
    // 6, which needs a total of at least 7.
    for (const TCrossRef &r : refs)
        if (r.offset < 1 || long(r.offset) - 1 + r.length > total) {
            broken();
            return this;
        }
    setNumCrossRefs(int(refs.size()));
    std::copy(refs.begin(), refs.end(), crossRefs);
    laidOut = false;
    return this;
}

void THelpTopic::write(opstream &os)
{
    int count = 0;
    for (const TParagraph *p = paragraphs; p; p = p->next)
        ++count;
    os << count;
    for (const TParagraph *p = paragraphs; p; p = p->next) {
        os.writeWord(p->size);
        os << int(p->wrap ? 1 : 0);
        os.writeBytes(p->text, p->size);
    }
    os << numRefs;
    for (int i = 0; i < numRefs; ++i) {
        crossRefHandler(os, crossRefs[i].ref);
        os << crossRefs[i].offset;
        os.writeByte(crossRefs[i].length);
    }
}
