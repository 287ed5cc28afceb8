// The key decoder on any bytes from the terminal, fed in pieces as reads
// deliver them, with the quiet-line timeout in between, once as UTF-8 and
// once as a single-byte character set.
#include "key_decoder.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

std::size_t drain(TKeyDecoder &d)
{
    std::size_t n = 0;
    TEvent ev;
    while (d.get(ev)) {
        ++n;
        switch (ev.what) {
        case evKeyDown:
            check(ev.keyDown.textLength <= sizeof ev.keyDown.text);
            break;
        case evMouseDown: case evMouseUp: case evMouseMove: case evMouseWheel:
            check(ev.mouse.where.x >= 0 && ev.mouse.where.y >= 0);
            break;
        default:
            check(false);
        }
    }
    return n;
}

void run(const std::uint8_t *data, std::size_t size, bool singleByte)
{
    TKeyDecoder d;
    if (singleByte) {
        uchar table[128];
        for (int i = 0; i < 128; ++i)
            table[i] = uchar(i < 0x20 ? 0 : 0x80 + i);
        d.setSingleByteInput(table);
    }
    std::size_t events = 0;
    std::size_t pos = 0;
    unsigned h = 2166136261u;
    while (pos < size) {
        h = (h ^ data[pos]) * 16777619u;
        std::size_t chunk = 1 + h % 23;
        if (chunk > size - pos)
            chunk = size - pos;
        d.feed(reinterpret_cast<const char *>(data + pos), chunk);
        pos += chunk;
        if ((h >> 8) % 5 == 0) {
            d.flushTimeout();
            check(!d.partial());
        }
        events += drain(d);
    }
    d.flushTimeout();
    check(!d.partial());
    events += drain(d);
    check(events <= size);   // no event out of nothing
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    run(data, size, false);
    run(data, size, true);
    return 0;
}
