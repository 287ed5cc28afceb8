// The help file reader on any bytes: the header, the index and every topic it
// points at, laid out at several widths as the help window would show them.
#include "fuzz_check.h"
#include <tvision/helpbase.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace {

void readTopic(THelpFile &file, int context)
{
    THelpTopic *topic = file.getTopic(context);
    FUZZ_CHECK(topic != nullptr);
    for (int width : {1, 17, 48, 200}) {
        topic->setWidth(width);
        int lines = topic->numLines();
        FUZZ_CHECK(lines >= 0);
        char buf[256];
        for (int l = 0; l <= lines + 1 && l < 4000; ++l) {
            topic->getLine(l, buf, sizeof buf);
            FUZZ_CHECK(std::memchr(buf, 0, sizeof buf) != nullptr);
        }
        topic->longestLineWidth();
        int refs = topic->getNumCrossRefs();
        for (int i = 0; i < refs && i < 512; ++i) {
            TPoint loc;
            uchar length;
            int ref;
            topic->getCrossRef(i, loc, length, ref);
            FUZZ_CHECK(loc.y >= 0 && loc.y <= lines);
        }
    }
    delete topic;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;   // an empty stream is a help file being written, not read
    std::stringbuf buf(std::string(reinterpret_cast<const char *>(data), size),
                       std::ios::in | std::ios::binary);
    auto *file = new THelpFile(*new iopstream(&buf));
    // The program's contexts, the index's first entries, and beyond it.
    for (int context : {0, 2, 3, -1, 0xFFFF})
        readTopic(*file, context);
    for (int i = 0; i < file->index->size && i < 32; ++i)
        readTopic(*file, i);
    delete file;
    return 0;
}
