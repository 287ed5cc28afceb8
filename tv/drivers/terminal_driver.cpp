// The terminal driver: terminfo (ncurses) for the output strings, the tty's
// bytes read with poll() and decoded by TKeyDecoder, xterm mouse reports;
// its signals in terminal_signals.h. Cells are sent in the character set the
// locale names (terminal_charset.h), UTF-8 or a single-byte one.

#include "drivers/display_driver.h"

#include "key_decoder.h"
#include "terminal_caps.h"
#include "terminal_charset.h"
#include "terminal_signals.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// How long to sleep before trying again when poll() fails.
const int pollRetryMs = 100;

// Mode 1000 reports presses and releases, 1002 adds motion while a button is held, and 1006
// selects the SGR report form. mouseOff undoes them in reverse order.
const char mouseOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
const char mouseOff[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

bool driverExists = false;

// Read from the steady clock, so setting the system time cannot stretch or cut a deadline.
long long nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Called only from the constructor, before the modes are entered, so the message lands on the
// ordinary screen.
[[noreturn]] void fail(const std::string &msg)
{
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, msg.c_str());
    std::exit(1);
}

// PC colour (bit 0 blue, bit 2 red) to ANSI (bit 0 red, bit 2 blue).
int ansiColor(int pc)
{
    // Bits 1 (green) and 3 (bright) stay, bits 0 and 2 change places: 6 becomes 2 | 1 = 3, and 9
    // becomes 8 | 4 = 12.
    return (pc & 0x0A) | ((pc & 1) << 2) | ((pc & 4) >> 2);
}

// Takes ANSI numbers 0-15, the bright half from the 90 and 100 ranges: fg 12 on bg 1 gives 94;41.
void appendSgr(std::string &out, int fg, int bg)
{
    out += "\x1b[";
    out += std::to_string(fg < 8 ? 30 + fg : 90 + fg - 8);
    out += ';';
    out += std::to_string(bg < 8 ? 40 + bg : 100 + bg - 8);
    out += 'm';
}

class TTerminalDriver : public TDisplayDriver {
public:
    TTerminalDriver();
    ~TTerminalDriver() override;

    TPoint size() const override { return size_; }
    int colors() const override { return colors_; }
    bool readEvent(TEvent &ev, int timeoutMs) override;
    bool readEventOrFd(TEvent &ev, int timeoutMs, int fd, bool &fdReady) override;
    void flush(const TScreenCell *cells, int width, int height, TPoint cursor, TCursorShape shape) override;
    void suspend() override;
    void resume() override;

private:
    enum ColorMode { cmMono, cmEight, cmTerminfo, cmAnsi };
    // Whether the terminal draws from its line-drawing set; unknown after
    // an sgr0 that may or may not have left it.
    enum AcsState { acsOff, acsOn, acsUnknown };

    void chooseColors(const char *term);
    void buildTables(const char *term);
    void buildSequences(TTerminalModes &modes);
    void querySize();
    void forgetScreen();
    void afterSgr0();
    bool takeSignals(TEvent &ev);
    void readInput();
    [[noreturn]] void hangUp();

    int in_ = -1, outFd_ = -1;
    TTerminalCaps caps_;
    ColorMode mode_ = cmMono;
    int colors_ = 0;
    TPoint size_{80, 25};
    std::string attrSeq_[256];
    // True when the attribute strings begin with sgr0, which may also end the line-drawing set;
    // flush() must then correct acsState_.
    bool attrSeqHasSgr0_ = false;
    TTerminalGlyph glyph_[256];
    bool usesAcs_ = false;
    bool sgr0EndsAcs_ = false;
    AcsState acsState_ = acsOff;

    std::vector<TScreenCell> shadow_;   // what the terminal shows
    int shadowW_ = 0, shadowH_ = 0;
    bool redrawAll_ = true;
    // -1 equals no attribute byte, so the next cell written sends its sequence.
    int lastAttr_ = -1;
    int curX_ = -1, curY_ = -1;         // where the terminal's cursor is, -1: unknown
    bool shapeKnown_ = false;
    TCursorShape shownShape_ = csHidden;
    std::string out_;

    TKeyDecoder decoder_;
    // When the last bytes were read; the wait for the rest of an Esc sequence counts from here.
    long long lastByteMs_ = 0;
};

// Every check that can fail comes before the terminal is touched. The tables precede
// buildSequences(), which reads usesAcs_ and sgr0EndsAcs_, and the handlers are in place before
// the modes are entered, so a signal from then on finds what it needs to restore the terminal.
TTerminalDriver::TTerminalDriver()
{
    if (driverExists)
        fail("a second terminal driver was requested");
    int in = STDIN_FILENO, out = STDOUT_FILENO;
    if (!isatty(in) || !isatty(out))
        fail("a szabványos bemenet és kimenet nem terminál: a teljes képernyős programhoz terminál kell");
    const char *term = std::getenv("TERM");
    if (!term || !*term)
        fail("a TERM környezeti változó nincs beállítva, így a terminál típusa ismeretlen");
    std::string error;
    if (!caps_.load(term, out, error))
        fail(error);
    TTerminalModes modes;
    if (tcgetattr(in, &modes.orig) != 0)
        fail(std::string("a terminál beállításai nem olvashatók: ") + std::strerror(errno));

    chooseColors(term);
    buildTables(term);

    modes.in = in;
    modes.out = out;
    termios &raw = modes.raw;
    raw = modes.orig;
    // Without ICRNL Enter stays a carriage return, and without IXON Ctrl+S and Ctrl+Q arrive as
    // keys.
    raw.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    raw.c_oflag &= ~tcflag_t(OPOST);
    // With ISIG off, Ctrl+C and Ctrl+Z come in as bytes rather than raising signals.
    raw.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~tcflag_t(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    // A read waits for at least one byte, so a result of 0 means the line has ended; readInput()
    // relies on that.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    buildSequences(modes);
    if (!takeTerminalSignals(modes))
        fail(std::string("nem hozható létre csővezeték: ") + std::strerror(errno));
    in_ = in;
    outFd_ = out;
    driverExists = true;
    enterTerminalModes();
    querySize();
    out_.reserve(16384);
}

// The modes are left while the handlers are still installed; the other way round, a signal in
// between could end the program with the terminal still raw.
TTerminalDriver::~TTerminalDriver()
{
    leaveTerminalModes();
    giveBackTerminalSignals();
    driverExists = false;
}

void TTerminalDriver::chooseColors(const char *term)
{
    // The NO_COLOR convention: set and not empty, no colours whatever the terminal can.
    const char *noColor = std::getenv("NO_COLOR");
    if (noColor && *noColor) {
        mode_ = cmMono;
        colors_ = 0;
        return;
    }
    const char *ct = std::getenv("COLORTERM");
    bool direct = ct && (std::strcmp(ct, "truecolor") == 0 || std::strcmp(ct, "24bit") == 0);
    int n = caps_.colors;
    bool terminfo16 = n >= 16 && caps_.hasColors();
    // colors_ is the number reported to callers; the attribute table uses only 16 colours even
    // when this says 256.
    if (direct) {
        mode_ = terminfo16 ? cmTerminfo : cmAnsi;
        colors_ = 256;
    } else if (terminfo16) {
        mode_ = cmTerminfo;
        colors_ = n >= 256 ? 256 : 16;
    } else if (n == 8 && std::strncmp(term, "xterm", 5) == 0) {
        // Plain "xterm" entries say 8, but every xterm shows the bright 90-97 set.
        mode_ = cmAnsi;
        colors_ = 16;
    } else if (n >= 8 && caps_.hasColors()) {
        mode_ = cmEight;
        colors_ = 8;
    } else {
        mode_ = cmMono;
        colors_ = 0;
    }
}

void TTerminalDriver::buildTables(const char *term)
{
    bool linuxConsole = std::strncmp(term, "linux", 5) == 0;
    for (int a = 0; a < 256; ++a) {
        // Attribute 0x1E splits into fg 14 and bg 1, which become ANSI 11 and 4; in cmAnsi that is
        // sent as 93;44.
        int fg = a & 0x0F, bg = a >> 4;   // bit 7: bright background, never blink
        int afg = ansiColor(fg), abg = ansiColor(bg);
        std::string &s = attrSeq_[a];
        switch (mode_) {
        case cmTerminfo:
            caps_.appendSetaf(s, afg);
            caps_.appendSetab(s, abg);
            break;
        case cmAnsi:
            appendSgr(s, afg, abg);
            break;
        case cmEight:
            // Bold and blink from the previous attribute end only with a reset, so each string
            // starts with one and holds whatever came before it.
            s += caps_.sgr0;
            if (afg >= 8)
                s += caps_.bold;
            if (abg >= 8 && linuxConsole)
                s += caps_.blink;   // the console shows blink as a bright background
            caps_.appendSetaf(s, afg & 7);
            caps_.appendSetab(s, abg & 7);
            break;
        case cmMono:
            s += caps_.sgr0;
            if (fg & 8)
                s += caps_.bold;
            if (fg == 1)
                s += caps_.underline;
            // Only a white or grey background shows as reverse: 0x70 is reversed, while 0x1E is
            // merely bold.
            if ((bg & 7) == 7)
                s += caps_.reverse;
            break;
        }
    }
    attrSeqHasSgr0_ = mode_ == cmEight || mode_ == cmMono;

    TTerminalCharset charset(TTerminalCharset::localeCodeset(), caps_.acsc);
    for (int b = 0; b < 256; ++b)
        glyph_[b] = charset.glyph(uchar(b));
    usesAcs_ = charset.usesAcs();
    // An empty rmacs must be ruled out first, because find() reports an empty string as present in
    // any sgr0.
    sgr0EndsAcs_ = !caps_.rmacs.empty() && caps_.sgr0.find(caps_.rmacs) != std::string::npos;
    if (charset.singleByteInput()) {
        uchar typed[128];
        for (int b = 0x80; b < 0x100; ++b)
            typed[b - 0x80] = charset.typed(uchar(b));
        decoder_.setSingleByteInput(typed);
    }
}

// Builds both strings ahead of time, since a signal handler can only write bytes that are ready.
void TTerminalDriver::buildSequences(TTerminalModes &modes)
{
    std::string enter = caps_.smcup + mouseOn;
    std::string leave = mouseOff + caps_.sgr0 + caps_.cnorm;
    if (usesAcs_) {
        enter += caps_.enacs;
        if (!sgr0EndsAcs_)
            leave += caps_.rmacs;
    }
    // Without an alternate screen, leave a clean one rather than our last picture.
    leave += caps_.rmcup.empty() ? caps_.clear : caps_.rmcup;
    // takeTerminalSignals() copies these into fixed arrays without checking the length, so a
    // string that is too long gives way here to a short one.
    if (enter.size() > maxEnterBytes)
        enter = mouseOn;
    if (leave.size() > maxLeaveBytes)
        leave = std::string(mouseOff) + caps_.cnorm;
    modes.enter = enter;
    modes.leave = leave;
}

void TTerminalDriver::querySize()
{
    winsize ws;
    // Some ttys answer with zero rows or columns; that counts as no answer and the terminfo size
    // is tried next.
    if (ioctl(outFd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0)
        size_ = {ws.ws_col, ws.ws_row};
    else if (caps_.cols > 0 && caps_.lines > 0)
        size_ = {caps_.cols, caps_.lines};
    else
        size_ = {80, 25};
}

// For when others may have written to the terminal or its size changed. The shadow itself is reset
// by the next flush(), which sees redrawAll_.
void TTerminalDriver::forgetScreen()
{
    redrawAll_ = true;
    shapeKnown_ = false;
    lastAttr_ = -1;
    curX_ = curY_ = -1;
    acsState_ = acsUnknown;
}

// acsUnknown equals neither state a glyph can want, so the next glyph sends smacs or rmacs
// explicitly.
void TTerminalDriver::afterSgr0()
{
    // sgr0 may leave the line-drawing set, it never enters it.
    if (acsState_ != acsOff)
        acsState_ = sgr0EndsAcs_ ? acsOff : acsUnknown;
}

// The handlers stay installed, but with the modes inactive flush() writes nothing until resume().
void TTerminalDriver::suspend()
{
    leaveTerminalModes();
}

void TTerminalDriver::resume()
{
    if (!terminalModesActive())
        enterTerminalModes();
    querySize();
    forgetScreen();
}

bool TTerminalDriver::takeSignals(TEvent &ev)
{
    // Clears the resize and the continue flag together, so several signals in a row yield one
    // cmScreenChanged.
    if (!takeScreenChange())
        return false;
    querySize();
    forgetScreen();
    std::memset(&ev, 0, sizeof ev);
    ev.what = evCommand;
    ev.message.command = cmScreenChanged;
    return true;
}

// Does not return: endOnQuit() restores the terminal, runs the ending hook and exits with 128 +
// SIGHUP.
void TTerminalDriver::hangUp()
{
    // The terminal went away: end as a hangup would.
    endOnQuit(SIGHUP);
}

void TTerminalDriver::readInput()
{
    char buf[4096];
    ssize_t n = read(in_, buf, sizeof buf);
    if (n > 0) {
        decoder_.feed(buf, std::size_t(n));
        lastByteMs_ = nowMs();
        return;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    hangUp();
}

bool TTerminalDriver::readEvent(TEvent &ev, int timeoutMs)
{
    bool unused = false;
    return readEventOrFd(ev, timeoutMs, -1, unused);   // poll() skips a negative fd
}

// Returns true with an event, false with fdReady set when fd has something, and plain false at the
// deadline. A negative timeoutMs waits without limit; 0 still polls once, so input already there
// is read.
bool TTerminalDriver::readEventOrFd(TEvent &ev, int timeoutMs, int fd, bool &fdReady)
{
    fdReady = false;
    const long long deadline = timeoutMs < 0 ? -1 : nowMs() + timeoutMs;
    for (;;) {
        // Checked on every turn, ahead of queued events, so an ending signal does not wait behind
        // typed keys.
        endOnPendingQuit();
        if (takeSignals(ev) || decoder_.get(ev))
            return true;
        long long now = nowMs();
        int wait = deadline < 0 ? -1 : int(deadline > now ? deadline - now : 0);
        bool escDue = false;
        if (decoder_.partial()) {
            // With the last byte at 1000 and now at 1030, 20 ms are left; a caller's wait of 200
            // is then cut to 20 and escDue set.
            long long left = lastByteMs_ + TKeyDecoder::escTimeoutMs - now;
            if (left <= 0) {
                decoder_.flushTimeout();
                continue;
            }
            if (wait < 0 || left < wait) {
                wait = int(left);
                escDue = true;
            }
        }
        // A signal that arrives after the flags were checked has left a byte in the wake pipe, so
        // poll() returns at once instead of sleeping through it.
        pollfd fds[3] = {{in_, POLLIN, 0}, {signalWakeFd(), POLLIN, 0}, {fd, POLLIN, 0}};
        int r = poll(fds, 3, wait);
        if (r < 0) {
            // Cannot wait on the terminal (no memory, descriptors limited):
            // sleep a while instead and try again, never spin.
            if (errno != EINTR)
                poll(nullptr, 0, wait < 0 || wait > pollRetryMs ? pollRetryMs : wait);
            if (deadline >= 0 && nowMs() >= deadline)
                return false;
            continue;
        }
        // Drained before the next turn looks at the flags; a signal coming later writes a new
        // byte, so none is lost.
        if (fds[1].revents & POLLIN)
            drainSignalWakes();
        if (fds[0].revents & POLLNVAL)
            hangUp();
        // A hangup goes through readInput() too: bytes still waiting are decoded first, and the
        // read that finds none ends the program.
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            readInput();
            continue;
        }
        // Any condition on fd counts as ready, errors and hangup included, so the caller learns of
        // them. Terminal input goes first.
        if (fds[2].revents) {
            fdReady = true;
            return false;
        }
        // A wait cut short for Esc is not the caller's timeout; the next turn flushes the decoder
        // instead.
        if (r == 0 && !escDue && deadline >= 0 && nowMs() >= deadline)
            return false;
    }
}

// Compares the buffer with shadow_, gathers the bytes for the cells that differ in out_, and sends
// them together at the end. The shadow, cursor, attribute and line-drawing state must follow every
// byte added, or later flushes skip what they should send.
void TTerminalDriver::flush(const TScreenCell *cells, int width, int height, TPoint cursor,
                            TCursorShape shape)
{
    if (!terminalModesActive() || width <= 0 || height <= 0)
        return;
    out_.clear();
    bool all = redrawAll_ || width != shadowW_ || height != shadowH_;
    if (all) {
        shadow_.assign(std::size_t(width) * height, TScreenCell{0, 0});
        shadowW_ = width;
        shadowH_ = height;
        // Reset before clearing, as many terminals fill the cleared screen with the current
        // background colour.
        out_ += caps_.sgr0;
        afterSgr0();
        out_ += caps_.clear;
        lastAttr_ = -1;
        curX_ = curY_ = -1;
        redrawAll_ = false;
    }
    // The buffer and the terminal may differ in size for a while after a resize; only the part
    // that fits both is drawn.
    const int cols = width < size_.x ? width : size_.x;
    const int rows = height < size_.y ? height : size_.y;
    // Writing the last cell of a terminal that wraps at once would scroll it.
    const bool skipCorner = caps_.autoMargins && !caps_.eatNewlineGlitch;
    for (int y = 0; y < rows; ++y) {
        const TScreenCell *src = cells + std::size_t(y) * width;
        TScreenCell *shown = shadow_.data() + std::size_t(y) * width;
        for (int x = 0; x < cols; ++x) {
            const TScreenCell c = src[x];
            if (!all && c.ch == shown[x].ch && c.attr == shown[x].attr)
                continue;
            // Noted even for the corner skipped below, so that it is not tried again at each
            // flush.
            shown[x] = c;
            if (skipCorner && y == size_.y - 1 && x == size_.x - 1)
                continue;
            // Writing a glyph moves the cursor on by one, so a run of changed cells in a row needs
            // a single cursor move at its start.
            if (curX_ != x || curY_ != y)
                caps_.appendCup(out_, y, x);
            if (c.attr != lastAttr_) {
                out_ += attrSeq_[c.attr];
                lastAttr_ = c.attr;
                if (attrSeqHasSgr0_)
                    afterSgr0();
            }
            const TTerminalGlyph &g = glyph_[c.ch];
            if (usesAcs_) {
                AcsState want = g.acs ? acsOn : acsOff;
                if (acsState_ != want) {
                    out_ += g.acs ? caps_.smacs : caps_.rmacs;
                    acsState_ = want;
                }
            }
            out_.append(g.bytes, g.len);
            curY_ = y;
            curX_ = x + 1 < size_.x ? x + 1 : -1;   // at the margin the terminal's idea varies
        }
    }
    // Between flushes the terminal is in its ordinary set, as the signal
    // handlers and the shell expect it.
    if (usesAcs_ && acsState_ != acsOff) {
        out_ += caps_.rmacs;
        acsState_ = acsOff;
    }
    bool visible = shape != csHidden && cursor.x >= 0 && cursor.y >= 0 && cursor.x < cols &&
                   cursor.y < rows;
    // A cursor outside the drawn part is hidden rather than shown at a wrong place.
    TCursorShape want = visible ? shape : csHidden;
    if (visible && (curX_ != cursor.x || curY_ != cursor.y)) {
        caps_.appendCup(out_, cursor.y, cursor.x);
        curX_ = cursor.x;
        curY_ = cursor.y;
    }
    if (!shapeKnown_ || want != shownShape_) {
        if (want == csHidden) {
            out_ += caps_.civis;
        } else {
            // cnorm comes first for both visible shapes, since it also ends an earlier cvvis; the
            // block then adds cvvis.
            out_ += caps_.cnorm;
            if (want == csBlock)
                out_ += caps_.cvvis;
        }
        shownShape_ = want;
        shapeKnown_ = true;
    }
    if (!out_.empty())
        writeAll(outFd_, out_.data(), out_.size());
}

} // namespace

// Only one driver may live at a time: a second call before the first is destroyed ends the program
// with a message.
TDisplayDriver *createTerminalDriver()
{
    return new TTerminalDriver;
}
