#ifndef TV_KEY_DECODER_H
#define TV_KEY_DECODER_H

// Turns the bytes a terminal sends into key and mouse events. It does no I/O:
// the terminal driver feeds what it read and tells it when the line went
// quiet, so an Esc that starts no sequence can be told from the start of one.

#define Uses_TEvent
#include <tvision/tv.h>

#include <cstddef>
#include <deque>

class TKeyDecoder {
public:
    // How long a lone Esc (or an unfinished sequence) may wait for the rest.
    static constexpr int escTimeoutMs = 50;

    void feed(const char *data, std::size_t n);
    // No byte came for escTimeoutMs: whatever waits is decided now (a lone
    // Esc is kbEsc, Esc + O is Alt+O, an unfinished sequence is dropped).
    void flushTimeout();
    // True while bytes wait for more, or an overlong sequence is being
    // skipped (then flushTimeout() is due after the pause).
    bool partial() const { return len_ > 0 || skipping_; }

    bool get(TEvent &ev);

    // Typed bytes 0x80-0xFF are characters of a single-byte set, not UTF-8:
    // table[b - 0x80] is the code-page-852 byte for b, 0 for none.
    void setSingleByteInput(const uchar table[128]);

    struct Parsed;

private:
    static constexpr std::size_t bufSize = 256;

    void process(bool final);
    std::size_t parseOne(const unsigned char *p, std::size_t n, bool final, Parsed &out);
    std::size_t parseText(const unsigned char *p, std::size_t n, bool final, Parsed &out);
    std::size_t parseEsc(const unsigned char *p, std::size_t n, bool final, Parsed &out);
    std::size_t parseCsi(const unsigned char *p, std::size_t n, bool final, Parsed &out);
    std::size_t parseSgrMouse(const unsigned char *p, std::size_t n, bool final, Parsed &out);
    void mouseReport(int code, int x, int y, bool release, bool sgr, Parsed &out);
    void emit(const Parsed &p);

    unsigned char buf_[bufSize];
    std::size_t len_ = 0;
    uchar held_ = 0;
    bool skipping_ = false;
    bool singleByte_ = false;
    uchar typed_[128] = {};
    std::deque<TEvent> out_;
};

#endif
