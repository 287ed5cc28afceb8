#ifndef TV_HEADLESS_DRIVER_H
#define TV_HEADLESS_DRIVER_H

// An in-memory terminal for tests: a screen of a given size that keeps what
// was last flushed, and a script of input handed out one item per read.

#include "drivers/display_driver.h"

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// Thrown when the program waits for input after the script ran out.
class THeadlessExhausted : public std::runtime_error {
public:
    THeadlessExhausted() : std::runtime_error("headless driver: the program waits for input, the script is exhausted") {}
};

class THeadlessDriver : public TDisplayDriver {
public:
    explicit THeadlessDriver(int width = 80, int height = 25, int colors = 16);

    // Script. Every call appends one or more items.
    THeadlessDriver &key(ushort keyCode, ushort mods = 0);
    THeadlessDriver &type(const char *utf8);   // one key per character, as a terminal sends it
    THeadlessDriver &mouse(ushort what, TPoint where, uchar buttons, ushort eventFlags = 0, uchar wheel = 0);
    THeadlessDriver &click(TPoint where, uchar buttons = mbLeftButton);   // down, then up
    THeadlessDriver &resize(int width, int height);   // takes effect when delivered
    THeadlessDriver &idle(int rounds = 1);   // that many reads report no input
    // Runs when the program next waits for input, i.e. once all earlier input
    // was handled; then the read goes on with the next item. An action that
    // posts an event (putEvent) wants an idle() after it, so the program gets
    // a round to take it.
    THeadlessDriver &then(std::function<void()> action);

    // Called when the program waits and the script is empty. The default throws
    // THeadlessExhausted; a replacement may append more script.
    std::function<void()> onExhausted;

    // The events key() and mouse() script, for a test that hands one to a view
    // itself rather than through the program's loop.
    static TEvent keyEvent(ushort keyCode, ushort mods = 0);
    static TEvent mouseEvent(ushort what, TPoint where, uchar buttons, ushort eventFlags = 0, uchar wheel = 0);

    // What was last flushed. row() and bytes() give columns x .. x+n-1 of
    // row y (n < 0: to the row's end), leaving out what lies outside the
    // screen: row() in UTF-8, bytes() in code page 852 as the views wrote them.
    std::string row(int y, int x = 0, int n = -1) const;
    std::string bytes(int y, int x = 0, int n = -1) const;
    std::string text() const;       // all rows, joined with '\n'
    uchar ch(int x, int y) const;
    uchar attr(int x, int y) const;
    TPoint cursorPos() const { return cursor_; }
    TCursorShape cursorShape() const { return shape_; }
    bool exhausted() const { return exhausted_; }
    int flushCount() const { return flushes_; }

    // TDisplayDriver
    TPoint size() const override { return {width_, height_}; }
    int colors() const override { return colors_; }
    bool readEvent(TEvent &ev, int timeoutMs) override;
    void flush(const TScreenCell *cells, int width, int height, TPoint cursor, TCursorShape shape) override;

private:
    struct Item {
        enum Kind { Event, Resize, Idle, Then } kind;
        explicit Item(Kind k) : kind(k) {}
        TEvent ev{};
        int a = 0, b = 0;   // Resize: width, height; Idle: rounds left
        std::function<void()> action;
    };

    void resizeScreen(int width, int height);

    int width_, height_, colors_;
    std::vector<TScreenCell> screen_;
    TPoint cursor_{0, 0};
    TCursorShape shape_ = csHidden;
    int flushes_ = 0;
    bool exhausted_ = false;
    bool justDelivered_ = false;
    std::deque<Item> script_;
};

#endif
