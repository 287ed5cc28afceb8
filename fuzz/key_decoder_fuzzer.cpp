// The key decoder on any bytes from the terminal, fed in pieces as reads
// deliver them, with the quiet-line timeout in between, once as UTF-8 and
// once as a single-byte character set. Short inputs also give the same keys
// whether they come in one read or byte by byte.
#include "fuzz_check.h"
#include "key_decoder.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::size_t drain(TKeyDecoder &d)
{
    std::size_t n = 0;
    TEvent ev;
    while (d.get(ev)) {
        ++n;
        switch (ev.what) {
        case evKeyDown:
            FUZZ_CHECK(ev.keyDown.textLength <= sizeof ev.keyDown.text);
            break;
        case evMouseDown: case evMouseUp: case evMouseMove: case evMouseWheel:
            FUZZ_CHECK(ev.mouse.where.x >= 0 && ev.mouse.where.y >= 0);
            break;
        default:
            FUZZ_CHECK(false);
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
            FUZZ_CHECK(!d.partial());
        }
        events += drain(d);
    }
    d.flushTimeout();
    FUZZ_CHECK(!d.partial());
    events += drain(d);
    FUZZ_CHECK(events <= size);   // no event out of nothing
}

std::vector<TEvent> events(TKeyDecoder &d)
{
    std::vector<TEvent> v;
    TEvent ev;
    while (d.get(ev))
        v.push_back(ev);
    return v;
}

bool sameEvent(const TEvent &a, const TEvent &b)
{
    if (a.what != b.what)
        return false;
    if (a.what == evKeyDown)
        return a.keyDown.keyCode == b.keyDown.keyCode &&
               a.keyDown.controlKeyState == b.keyDown.controlKeyState;
    return a.mouse.where.x == b.mouse.where.x && a.mouse.where.y == b.mouse.where.y &&
           a.mouse.buttons == b.mouse.buttons && a.mouse.wheel == b.mouse.wheel;
}

// Below the length at which a sequence counts as noise, how the reads split
// the bytes must not matter.
void splitDoesNotMatter(const std::uint8_t *data, std::size_t size)
{
    if (size > 60)
        return;
    TKeyDecoder whole, bytes;
    whole.feed(reinterpret_cast<const char *>(data), size);
    whole.flushTimeout();
    std::vector<TEvent> a = events(whole), b;
    for (std::size_t i = 0; i < size; ++i) {
        bytes.feed(reinterpret_cast<const char *>(data + i), 1);
        for (const TEvent &ev : events(bytes))
            b.push_back(ev);
    }
    bytes.flushTimeout();
    for (const TEvent &ev : events(bytes))
        b.push_back(ev);
    FUZZ_CHECK(a.size() == b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        FUZZ_CHECK(sameEvent(a[i], b[i]));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    run(data, size, false);
    run(data, size, true);
    splitDoesNotMatter(data, size);
    return 0;
}
