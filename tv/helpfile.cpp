/*
 * Stores help topics in one stream and finds them again by context number. The layout is a 12-byte
 * header, the topics one after another, then an index that maps a context to its topic's byte
 * position. While a file is written, indexPos marks both the place for the next topic and the
 * place where the index will go, so new topics overwrite the old index, which stays in memory
 * until the destructor writes it back, followed by the header. A writer therefore calls
 * recordPositionInIndex before putTopic for each topic.
 */
#include <tvision/helpbase.h>

#include <algorithm>
#include <cstring>

namespace {

// Registering both classes by name lets the stream's >> create the right object when it meets that
// name in a file.
const TStreamableClass RHelpTopic(THelpTopic::name, THelpTopic::build);
const TStreamableClass RHelpIndex(THelpIndex::name, THelpIndex::build);

const std::int32_t headerSize = 12;
// The smallest records: an empty index (16 + 4 * entries), an empty topic.
const std::int32_t minIndexRecord = 16;
const std::int32_t minTopicRecord = 22;

const char noHelpText[] = "\n No help available in this context.";

} // namespace

// THelpIndex ------------------------------------------------------------

const char *const THelpIndex::name = "THelpIndex";

TStreamable *THelpIndex::build() { return new THelpIndex; }

THelpIndex::THelpIndex() : size(0), index(nullptr) {}

THelpIndex::~THelpIndex() { delete[] index; }

std::int32_t THelpIndex::position(int i)
{
    // An out-of-range context gives -1, the same value add() puts in unused slots, so callers have
    // one kind of miss to test for.
    if (i < 0 || i >= size)
        return -1;
    return index[i];
}

void THelpIndex::add(int i, std::int32_t val)
{
    if (i < 0 || i > 0xFFFE)
        return;
    if (i >= size) {
        // Rounds up to a multiple of ten: context 23 gives 30 entries. Context 65534 would give
        // 65540 but is capped at 65535, the most the ushort size can hold.
        int newSize = std::min((i / 10 + 1) * 10, 0xFFFF);
        auto *p = new std::int32_t[std::size_t(newSize)];
        std::copy(index, index + size, p);
        std::fill(p + size, p + newSize, -1);
        delete[] index;
        index = p;
        size = ushort(newSize);
    }
    index[i] = val;
}

void *THelpIndex::read(ipstream &is)
{
    delete[] index;
    index = nullptr;
    size = 0;
    ushort n = is.readWord();
    if (is.fail())
        return this;
    // Entries are gathered as they are read, so a damaged count costs no more memory than the data
    // behind it.
    std::vector<std::int32_t> entries;
    for (ushort i = 0; i < n && !is.fail(); ++i) {
        int v;
        is >> v;
        entries.push_back(v);
    }
    if (is.fail() || entries.empty())
        return this;
    index = new std::int32_t[entries.size()];
    std::copy(entries.begin(), entries.end(), index);
    size = n;
    return this;
}

void THelpIndex::write(opstream &os)
{
    os.writeWord(size);
    for (ushort i = 0; i < size; ++i)
        os << int(index[i]);
}

// THelpFile -------------------------------------------------------------

THelpFile::THelpFile(iopstream &s)
    : stream(&s), modified(False), index(nullptr), indexPos(headerSize)
{
    s.seekg(0, std::ios::end);
    std::streamoff size = s.tellg();
    if (s.fail() || size < 0) {
        // Never opened: an empty help file that nothing is written to.
        index = new THelpIndex;
        modified = True;
        return;
    }
    if (size == 0 && writable()) {
        // A file being made.
        s.seekg(0);
        index = new THelpIndex;
        modified = True;
        return;
    }
    if (size >= headerSize + minIndexRecord) {
        std::int32_t magic = 0, pos = 0;
        s.seekg(0);
        s >> magic;
        if (magic == magicHeader) {
            s.seekg(8);
            s >> pos;
            if (!s.fail() && pos >= headerSize && std::streamoff(pos) <= size - minIndexRecord) {
                s.seekg(pos);
                THelpIndex *ix = nullptr;
                s >> ix;
                if (!s.fail() && ix) {
                    index = ix;
                    indexPos = pos;
                    return;
                }
                delete ix;
            }
        }
    }
    // Not a help file: report it through the stream and never write to it.
    s.clear(s.rdstate() | std::ios::failbit);
    index = new THelpIndex;
    modified = False;
}

THelpFile::~THelpFile()
{
    if (modified && writable() && !stream->fail()) {
        // The index goes first because the header needs the final length: a file of 500 bytes
        // stores 492, the bytes that follow the first two fields.
        padTo(indexPos);
        stream->seekp(indexPos);
        *stream << index;
        stream->seekp(0, std::ios::end);
        std::streamoff length = stream->tellp();
        stream->seekp(0);
        *stream << int(magicHeader) << int(length - 8) << int(indexPos);
        stream->flush();
    }
    delete index;
    delete stream;
}

bool THelpFile::writable() const
{
    auto *f = dynamic_cast<fpbase *>(stream);
    return !f || (f->openMode() & std::ios::out);
}

void THelpFile::padTo(std::int32_t pos)
{
    stream->seekp(0, std::ios::end);
    std::streamoff length = stream->tellp();
    static const char zeros[64] = {};
    while (length >= 0 && length < pos && !stream->fail()) {
        std::streamoff n = std::min<std::streamoff>(pos - length, sizeof zeros);
        stream->writeBytes(zeros, std::size_t(n));
        length += n;
    }
}

THelpTopic *THelpFile::getTopic(int i)
{
    std::int32_t pos = index->position(i);
    // A position inside the header, or the -1 of an unused slot, means there is no topic to read.
    if (pos >= headerSize && !stream->fail()) {
        int saved = stream->rdstate();
        stream->seekg(0, std::ios::end);
        std::streamoff size = stream->tellg();
        if (!stream->fail() && std::streamoff(pos) <= size - minTopicRecord) {
            stream->seekg(pos);
            THelpTopic *topic = nullptr;
            *stream >> topic;
            if (!stream->fail() && topic)
                return topic;
            delete topic;
        }
        // A damaged topic: the rest of the file stays readable.
        stream->clear(saved);
    }
    return invalidTopic();
}

THelpTopic *THelpFile::invalidTopic()
{
    auto *topic = new THelpTopic;
    auto *para = new TParagraph;
    para->size = sizeof noHelpText - 1;
    para->wrap = False;
    para->text = new char[para->size];
    std::memcpy(para->text, noHelpText, para->size);
    topic->addParagraph(para);
    return topic;
}

void THelpFile::recordPositionInIndex(int i)
{
    // Must run before putTopic() moves indexPos: in a new file the first topic is recorded at 12,
    // and if it ends at 112 the next one is recorded at 112.
    index->add(i, indexPos);
    modified = True;
}

void THelpFile::putTopic(THelpTopic *topic)
{
    // A new file is still empty here, so this writes 12 zero bytes to hold the header's place
    // until the destructor fills it in.
    padTo(indexPos);
    stream->seekp(indexPos);
    *stream << topic;
    std::streamoff end = stream->tellp();
    // tellp() gives -1 on failure; indexPos then keeps its last good value.
    if (end > 0)
        indexPos = std::int32_t(end);
    modified = True;
}
