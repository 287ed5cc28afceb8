/*
 * Stands in for a terminal: input comes from a script and output goes to a grid in memory. The
 * chainable calls such as key(), click() and then() queue steps, and readEvent() plays them in
 * order, with justDelivered_ holding the script back until an event has been handled. flush()
 * copies the drawn cells into screen_, stored row by row, and the text and attribute getters read
 * them back. When the script runs dry, onExhausted is called, which throws unless replaced.
 */
#include "headless_driver.h"

#include "key_decoder.h"
#include "codepage/codepage.h"
#include "os/clock.h"

#include <algorithm>
#include <cstring>

namespace {

TEvent blankEvent()
{
    TEvent ev;
    // Zeroes the whole event, so fields that a builder does not set have a known value.
    std::memset(&ev, 0, sizeof ev);
    return ev;
}

} // namespace

THeadlessDriver::THeadlessDriver(int width, int height, int colors)
    : onExhausted([] { throw THeadlessExhausted(); }), width_(0), height_(0), colors_(colors)
{
    // width_ and height_ are still 0 here, so no old cells are copied.
    resizeScreen(width, height);
}

void THeadlessDriver::resizeScreen(int width, int height)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    // A new width moves cells to other indexes: column 2 of row 1 is cell 12 at width 10 but 22 at
    // width 20. So the overlapping part is copied into a fresh grid, and the rest stays blank.
    std::vector<TScreenCell> next(std::size_t(width) * height, TScreenCell{' ', 0x07});
    for (int y = 0; y < std::min(height, height_); ++y)
        for (int x = 0; x < std::min(width, width_); ++x)
            next[std::size_t(y) * width + x] = screen_[std::size_t(y) * width_ + x];
    screen_.swap(next);
    width_ = width;
    height_ = height;
}

TEvent THeadlessDriver::keyEvent(ushort keyCode, ushort mods)
{
    TEvent ev = blankEvent();
    ev.what = evKeyDown;
    ev.keyDown.keyCode = keyCode;
    ev.keyDown.controlKeyState = mods;
    uchar c = uchar(keyCode & 0xFF);
    // Only printable characters carry text; control codes and 0x7F are known by their key code
    // alone.
    if (c >= 0x20 && c != 0x7F) {
        ev.keyDown.text[0] = char(c);
        ev.keyDown.textLength = 1;
    }
    return ev;
}

TEvent THeadlessDriver::mouseEvent(ushort what, TPoint where, uchar buttons, ushort eventFlags, uchar wheel)
{
    TEvent ev = blankEvent();
    ev.what = what;
    ev.mouse.where = where;
    ev.mouse.buttons = buttons;
    ev.mouse.eventFlags = eventFlags;
    ev.mouse.wheel = wheel;
    return ev;
}

THeadlessDriver &THeadlessDriver::key(ushort keyCode, ushort mods)
{
    Item it(Item::Event);
    it.ev = keyEvent(keyCode, mods);
    script_.push_back(std::move(it));
    exhausted_ = false;
    return *this;
}

THeadlessDriver &THeadlessDriver::type(const char *utf8)
{
    // The same decoding a terminal's bytes get, so "\r", "\t" or "ő" mean what they would.
    TKeyDecoder dec;
    dec.feed(utf8, std::strlen(utf8));
    // No more bytes follow, so the decoder must not go on waiting for the rest of a sequence.
    dec.flushTimeout();
    TEvent ev;
    while (dec.get(ev)) {
        Item it(Item::Event);
        it.ev = ev;
        script_.push_back(std::move(it));
    }
    exhausted_ = false;
    return *this;
}

THeadlessDriver &THeadlessDriver::mouse(ushort what, TPoint where, uchar buttons, ushort eventFlags, uchar wheel)
{
    Item it(Item::Event);
    it.ev = mouseEvent(what, where, buttons, eventFlags, wheel);
    script_.push_back(std::move(it));
    exhausted_ = false;
    return *this;
}

THeadlessDriver &THeadlessDriver::click(TPoint where, uchar buttons)
{
    mouse(evMouseDown, where, buttons);
    return mouse(evMouseUp, where, buttons);
}

THeadlessDriver &THeadlessDriver::resize(int width, int height)
{
    Item it(Item::Resize);
    it.a = width;
    it.b = height;
    script_.push_back(std::move(it));
    exhausted_ = false;
    return *this;
}

THeadlessDriver &THeadlessDriver::idle(int rounds)
{
    // A queued count of 0 would still cost one idle round, since readEvent() counts down before it
    // tests.
    if (rounds > 0) {
        Item it(Item::Idle);
        it.a = rounds;
        script_.push_back(std::move(it));
        exhausted_ = false;
    }
    return *this;
}

THeadlessDriver &THeadlessDriver::then(std::function<void()> action)
{
    Item it(Item::Then);
    it.action = std::move(action);
    script_.push_back(std::move(it));
    exhausted_ = false;
    return *this;
}

bool THeadlessDriver::readEvent(TEvent &ev, int timeoutMs)
{
    // A look without waiting right after an item was handed out sees nothing
    // more: that item has not been handled yet, so later steps must not run.
    if (timeoutMs == 0 && justDelivered_) {
        // The flag holds back a single look; the next call goes on with the script.
        justDelivered_ = false;
        return false;
    }
    justDelivered_ = false;
    for (;;) {
        if (script_.empty()) {
            // Set before the hook runs, so it holds even when the hook throws.
            exhausted_ = true;
            if (onExhausted)
                onExhausted();
            if (script_.empty()) {
                // A hook that neither threw nor added input: no input came
                // in that time, as on a terminal; a wait without a limit
                // lasts a little, so that nothing spins and nothing hangs.
                if (timeoutMs != 0)
                    os::pollMs(nullptr, 0, timeoutMs < 0 ? 20 : timeoutMs);
                return false;
            }
            // The hook has queued more steps, so playing goes on in the same call.
            exhausted_ = false;
        }
        Item &it = script_.front();
        switch (it.kind) {
        case Item::Event:
            ev = it.ev;
            script_.pop_front();
            justDelivered_ = true;
            return true;
        case Item::Resize:
            // The size changes when the step is played, not when it is queued, so earlier steps
            // still see the old screen.
            resizeScreen(it.a, it.b);
            ev = blankEvent();
            ev.what = evCommand;
            ev.message.command = cmScreenChanged;
            script_.pop_front();
            justDelivered_ = true;
            return true;
        case Item::Idle:
            // A step from idle(3) makes three calls return false and is dropped on the third.
            if (--it.a <= 0)
                script_.pop_front();
            return false;
        case Item::Then: {
            // The action is moved out and its step dropped before it runs, as it may queue steps
            // itself and must not run twice. The loop then goes straight on to the next step.
            std::function<void()> action = std::move(it.action);
            script_.pop_front();
            if (action)
                action();
            break;
        }
        }
    }
}

void THeadlessDriver::flush(const TScreenCell *cells, int width, int height, TPoint cursor,
                            TCursorShape shape)
{
    // Only the part that fits both sizes is copied; source rows are width cells apart, rows of the
    // grid width_.
    for (int y = 0; y < std::min(height, height_); ++y)
        std::copy_n(cells + std::size_t(y) * width, std::min(width, width_),
                    screen_.begin() + std::ptrdiff_t(y) * width_);
    cursor_ = cursor;
    shape_ = shape;
    ++flushes_;
}

std::string THeadlessDriver::bytes(int y, int x, int n) const
{
    std::string out;
    if (y < 0 || y >= height_)
        return out;
    // A negative n reads to the end of the row. The sum is made in a wider type so a large n
    // cannot overflow. At width 80, x = 78 and n = 5 give end 80 and so two characters.
    long long end = n < 0 ? width_ : std::min<long long>(width_, (long long)x + n);
    for (long long i = std::max(x, 0); i < end; ++i)
        out.push_back(char(screen_[std::size_t(y) * width_ + i].ch));
    return out;
}

std::string THeadlessDriver::row(int y, int x, int n) const
{
    std::string out;
    for (char c : bytes(y, x, n))
        codepage::appendUtf8(out, codepage::toUnicode[uchar(c)]);
    return out;
}

std::string THeadlessDriver::text() const
{
    std::string out;
    for (int y = 0; y < height_; ++y) {
        // Line breaks go between rows, with none after the last.
        if (y)
            out.push_back('\n');
        out += row(y);
    }
    return out;
}

uchar THeadlessDriver::ch(int x, int y) const
{
    // Outside the screen the answer is 0, the same as for a cell that holds 0.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    return screen_[std::size_t(y) * width_ + x].ch;
}

uchar THeadlessDriver::attr(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    return screen_[std::size_t(y) * width_ + x].attr;
}
