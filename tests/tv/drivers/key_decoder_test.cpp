// What the terminal sends, byte for byte, and the events it must become.
#include "key_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// Writes an event as one line of text, so that whole sequences compare as string vectors and a
// failure is readable. K, C and M build the expected lines through this same function; a field
// that is not printed here is therefore not checked by the tables.
std::string describe(const TEvent &ev)
{
    char buf[96];
    if (ev.what == evKeyDown) {
        // The text is not zero-terminated; its length has to come from textLength.
        std::string text(ev.keyDown.text, ev.keyDown.textLength);
        std::string hex;
        // unsigned char matters: a negative char would be widened to int and print as FFFFFFA0
        // instead of A0.
        for (unsigned char c : text) {
            char h[4];
            std::snprintf(h, sizeof h, "%02X", c);
            hex += h;
        }
        std::snprintf(buf, sizeof buf, "key %04X st %04X text [%s]", ev.keyDown.keyCode,
                      ev.keyDown.controlKeyState, hex.c_str());
    } else if (ev.what & evMouse) {
        const char *name = ev.what == evMouseDown ? "down" : ev.what == evMouseUp ? "up"
                         : ev.what == evMouseMove ? "move" : ev.what == evMouseWheel ? "wheel" : "?";
        std::snprintf(buf, sizeof buf, "%s %d,%d b%d f%d w%d st %04X", name, ev.mouse.where.x,
                      ev.mouse.where.y, ev.mouse.buttons, ev.mouse.eventFlags, ev.mouse.wheel,
                      ev.mouse.controlKeyState);
    } else {
        std::snprintf(buf, sizeof buf, "what %04X", ev.what);
    }
    return buf;
}

// The expected line for a key. text may have at most four bytes: the copy stops there, but
// textLength takes the full size.
std::string K(ushort code, ushort state = 0, std::string text = "")
{
    TEvent ev{};
    ev.what = evKeyDown;
    ev.keyDown.keyCode = code;
    ev.keyDown.controlKeyState = state;
    for (std::size_t i = 0; i < text.size() && i < 4; ++i)
        ev.keyDown.text[i] = text[i];
    ev.keyDown.textLength = uchar(text.size());
    return describe(ev);
}

// A printable character: its byte as key code and as text.
std::string C(uchar c) { return K(c, 0, std::string(1, char(c))); }

// The expected line for a mouse event. x and y count from 0, while terminal reports count from 1,
// so a report for 10;5 is written here as 9, 4.
std::string M(ushort what, int x, int y, uchar buttons, ushort flags = 0, uchar wheel = 0, ushort state = 0)
{
    TEvent ev{};
    ev.what = what;
    ev.mouse.where = {x, y};
    ev.mouse.buttons = buttons;
    ev.mouse.eventFlags = flags;
    ev.mouse.wheel = wheel;
    ev.mouse.controlKeyState = state;
    return describe(ev);
}

// Empties the queue of finished events. Bytes of a sequence that is still open stay in the decoder
// and give no line.
std::vector<std::string> drain(TKeyDecoder &d)
{
    std::vector<std::string> out;
    TEvent ev;
    while (d.get(ev))
        out.push_back(describe(ev));
    return out;
}

// Whole input at once, then the pause.
std::vector<std::string> decodeAll(const std::string &bytes)
{
    TKeyDecoder d;
    d.feed(bytes.data(), bytes.size());
    // Without the pause an input that ends in the middle of a possible sequence, such as a lone
    // Esc, would stay undecided and its key would be missing from the result.
    d.flushTimeout();
    return drain(d);
}

// One byte per read, as a slow line delivers it, no pause in between.
std::vector<std::string> decodeBytewise(const std::string &bytes)
{
    TKeyDecoder d;
    // No events are fetched between the bytes, so they have to queue up in the right order until
    // the drain at the end.
    for (char c : bytes)
        d.feed(&c, 1);
    d.flushTimeout();
    return drain(d);
}

// One input and the complete list of events it must give, in order, as describe() writes them. An
// empty list means that the bytes are swallowed without an event.
struct Case {
    const char *name;
    std::string bytes;
    std::vector<std::string> events;
};

// Kept apart from the text that follows it, because a hex escape takes in the hex digits after it:
// Esc and 1 written as "\x1b1" would be one escape, not two characters.
const std::string E = "\x1b";

// In the xterm forms the modifier number is 1 plus a bit mask: 1 for Shift, 2 for Alt, 4 for Ctrl.
// So "[1;5C" is 5 - 1 = 4, Ctrl-Right, and "[27;3;120~" is Alt with character 120, x. Where a
// modified key has no code of its own, as Shift-Down, the plain code is expected and only the
// state tells them apart.
std::vector<Case> keyCases()
{
    // Printable input goes from UTF-8 to one byte: C5 91 is U+0151, which is 0x8B in code page
    // 852. Bad UTF-8 must vanish without taking the next character with it: E0 81 81 would work
    // out as 0x41, A, but as an overlong form it gives nothing, and the b after it still arrives.
    // Esc Esc is two keys, yet with "[A" after it the first Esc means Alt.
    return {
        // Function keys: xterm, VT220/rxvt, Linux console forms.
        {"F1 ss3", E + "OP", {K(kbF1)}},
        {"F2 ss3", E + "OQ", {K(kbF2)}},
        {"F3 ss3", E + "OR", {K(kbF3)}},
        {"F4 ss3", E + "OS", {K(kbF4)}},
        {"F1 vt", E + "[11~", {K(kbF1)}},
        {"F4 vt", E + "[14~", {K(kbF4)}},
        {"F1 linux", E + "[[A", {K(kbF1)}},
        {"F5 linux", E + "[[E", {K(kbF5)}},
        {"F5", E + "[15~", {K(kbF5)}},
        {"F6", E + "[17~", {K(kbF6)}},
        {"F7", E + "[18~", {K(kbF7)}},
        {"F8", E + "[19~", {K(kbF8)}},
        {"F9", E + "[20~", {K(kbF9)}},
        {"F10", E + "[21~", {K(kbF10)}},
        {"F11", E + "[23~", {K(kbF11)}},
        {"F12", E + "[24~", {K(kbF12)}},
        {"Shift-F1", E + "[1;2P", {K(kbShiftF1, kbShift)}},
        {"Ctrl-F1", E + "[1;5P", {K(kbCtrlF1, kbCtrlShift)}},
        {"Alt-F1", E + "[1;3P", {K(kbAltF1, kbAltShift)}},
        {"Shift-F1 old xterm", E + "O2P", {K(kbShiftF1, kbShift)}},
        {"Shift-F5", E + "[15;2~", {K(kbShiftF5, kbShift)}},
        {"Alt-F10", E + "[21;3~", {K(kbAltF10, kbAltShift)}},
        {"Ctrl-F12", E + "[24;5~", {K(kbCtrlF12, kbCtrlShift)}},
        {"Shift-F11", E + "[23;2~", {K(kbShiftF11, kbShift)}},
        {"Shift-F3 as F13", E + "[25~", {K(kbShiftF3, kbShift)}},
        {"Shift-F10 as F20", E + "[34~", {K(kbShiftF10, kbShift)}},
        {"Shift-F11 rxvt", E + "[23$", {K(kbShiftF11, kbShift)}},
        {"Ctrl-F1 rxvt", E + "[11^", {K(kbCtrlF1, kbCtrlShift)}},
        // Alt: Esc first.
        {"Alt-x", E + "x", {K(kbAltX, kbAltShift)}},
        {"Alt-S upper", E + "S", {K(kbAltS, kbAltShift)}},
        {"Alt-1", E + "1", {K(kbAlt1, kbAltShift)}},
        {"Alt-0", E + "0", {K(kbAlt0, kbAltShift)}},
        {"Alt-minus", E + "-", {K(kbAltMinus, kbAltShift)}},
        {"Alt-space", E + " ", {K(kbAltSpace, kbAltShift)}},
        {"Alt-Enter", E + "\r", {K(kbAltEnter, kbAltShift)}},
        {"Alt-Backspace", E + "\x7f", {K(kbAltBack, kbAltShift)}},
        {"Alt-O after pause", E + "O", {K(kbAltO, kbAltShift)}},
        {"Alt-[ after pause", E + "[", {K('[', kbAltShift, "[")}},
        // Cursor keys.
        {"Up", E + "[A", {K(kbUp)}},
        {"Down", E + "[B", {K(kbDown)}},
        {"Right", E + "[C", {K(kbRight)}},
        {"Left", E + "[D", {K(kbLeft)}},
        {"Up application mode", E + "OA", {K(kbUp)}},
        {"Left application mode", E + "OD", {K(kbLeft)}},
        {"Ctrl-Right", E + "[1;5C", {K(kbCtrlRight, kbCtrlShift)}},
        {"Alt-Up", E + "[1;3A", {K(kbAltUp, kbAltShift)}},
        {"Alt-Up rxvt", E + E + "[A", {K(kbAltUp, kbAltShift)}},
        {"Ctrl-Left rxvt", E + "Od", {K(kbCtrlLeft, kbCtrlShift)}},
        {"Shift-Down rxvt", E + "[b", {K(kbDown, kbShift)}},
        // Editing keys.
        {"Ins", E + "[2~", {K(kbIns)}},
        {"Del", E + "[3~", {K(kbDel)}},
        {"Shift-Del", E + "[3;2~", {K(kbShiftDel, kbShift)}},
        {"Ctrl-Ins", E + "[2;5~", {K(kbCtrlIns, kbCtrlShift)}},
        {"Home vt", E + "[1~", {K(kbHome)}},
        {"Home rxvt", E + "[7~", {K(kbHome)}},
        {"Home xterm", E + "[H", {K(kbHome)}},
        {"Home ss3", E + "OH", {K(kbHome)}},
        {"End vt", E + "[4~", {K(kbEnd)}},
        {"End rxvt", E + "[8~", {K(kbEnd)}},
        {"End xterm", E + "[F", {K(kbEnd)}},
        {"End ss3", E + "OF", {K(kbEnd)}},
        {"PgUp", E + "[5~", {K(kbPgUp)}},
        {"PgDn", E + "[6~", {K(kbPgDn)}},
        {"Ctrl-PgDn", E + "[6;5~", {K(kbCtrlPgDn, kbCtrlShift)}},
        {"Ctrl-Home", E + "[1;5H", {K(kbCtrlHome, kbCtrlShift)}},
        // Control characters.
        {"Tab", "\t", {K(kbTab)}},
        {"Shift-Tab", E + "[Z", {K(kbShiftTab, kbShift)}},
        {"Enter CR", "\r", {K(kbEnter)}},
        {"Enter LF", "\n", {K(kbEnter)}},
        {"Backspace DEL", "\x7f", {K(kbBack)}},
        {"Backspace BS", "\x08", {K(kbBack)}},
        {"Esc after pause", E, {K(kbEsc)}},
        {"Esc Esc after pause", E + E, {K(kbEsc), K(kbEsc)}},
        {"Ctrl-A", "\x01", {K(kbCtrlA, kbCtrlShift)}},
        {"Ctrl-S", "\x13", {K(kbCtrlS, kbCtrlShift)}},
        {"Ctrl-Y", "\x19", {K(kbCtrlY, kbCtrlShift)}},
        {"keypad Enter", E + "OM", {K(kbEnter)}},
        {"keypad plus", E + "Ok", {K(kbGrayPlus, 0, "+")}},
        {"keypad minus", E + "Om", {K(kbGrayMinus, 0, "-")}},
        {"CSI u Ctrl-a", E + "[97;5u", {K(kbCtrlA, kbCtrlShift)}},
        {"modifyOtherKeys Alt-x", E + "[27;3;120~", {K(kbAltX, kbAltShift)}},
        // Printable characters: UTF-8 in, code page 852 out.
        {"letter", "a", {C('a')}},
        {"capital", "Z", {C('Z')}},
        {"space", " ", {C(' ')}},
        {"o double acute", "\xC5\x91", {C(0x8B)}},
        {"O double acute", "\xC5\x90", {C(0x8A)}},
        {"u double acute", "\xC5\xB1", {C(0xFB)}},
        {"e acute", "\xC3\xA9", {C(0x82)}},
        {"euro sign: not in 852", "\xE2\x82\xAC", {}},
        {"CJK: not in 852", "\xE4\xB8\xAD" "b", {C('b')}},
        {"Alt + accented letter", E + "\xC3\xA1", {K(0xA0, kbAltShift, "\xA0")}},
        {"broken UTF-8", "\xC5" "a", {C('a')}},
        {"stray continuation byte", "\x91" "a", {C('a')}},
        // Invalid forms are no characters, however they decode.
        {"overlong A", "\xE0\x81\x81" "b", {C('b')}},
        {"overlong NUL", "\xE0\x80\x80" "b", {C('b')}},
        {"two-byte overlong", "\xC1\x81" "b", {C('b')}},
        {"surrogate", "\xED\xA0\x80" "b", {C('b')}},
        {"past U+10FFFF", "\xF4\x90\x80\x80" "b", {C('b')}},
        {"lead byte F5", "\xF5\x80\x80\x80" "b", {C('b')}},
        {"lead byte FF", "\xFF" "b", {C('b')}},
        {"four bytes, valid, not in 852", "\xF0\x9F\x98\x80" "b", {C('b')}},
        // Mixtures and noise.
        {"keys in a row", "ab" + E + "[Ac", {C('a'), C('b'), K(kbUp), C('c')}},
        {"unknown CSI dropped", E + "[200~x", {C('x')}},
        {"focus report dropped", E + "[Iy", {C('y')}},
        {"overlong CSI dropped", E + "[" + std::string(100, '1') + "~z", {C('z')}},
        {"sequence cut by Esc", E + "[1;" + E + "[B", {K(kbDown)}},
    };
}

// An SGR report holds button, column and row, and ends in M for a press or m for a release. The
// button number is 0 left, 1 middle, 2 right, plus 4 for Shift, 16 for Ctrl, 32 for motion and 64
// for the wheel: 20 is 16 + 4, the left button with Ctrl and Shift. With two buttons down, a press
// or move lists all that are held, a release just the one let go.
std::vector<Case> mouseCases()
{
    // The older form sends three bytes, each 32 above its value: 20 2A 25 is button 0, column 10,
    // row 5, thus 9, 4 from zero. Its release is 23, value 3 for any button, so the decoder has to
    // remember which one was pressed to report mbLeftButton.
    const std::string x10 = E + "[M";
    return {
        {"SGR left press", E + "[<0;10;5M", {M(evMouseDown, 9, 4, mbLeftButton)}},
        {"SGR press, drag, release",
         E + "[<0;10;5M" + E + "[<32;11;5M" + E + "[<32;12;6M" + E + "[<0;12;6m",
         {M(evMouseDown, 9, 4, 1), M(evMouseMove, 10, 4, 1, meMouseMoved),
          M(evMouseMove, 11, 5, 1, meMouseMoved), M(evMouseUp, 11, 5, 1)}},
        {"SGR right click", E + "[<2;1;1M" + E + "[<2;1;1m",
         {M(evMouseDown, 0, 0, mbRightButton), M(evMouseUp, 0, 0, mbRightButton)}},
        {"SGR middle click", E + "[<1;3;3M" + E + "[<1;3;3m",
         {M(evMouseDown, 2, 2, mbMiddleButton), M(evMouseUp, 2, 2, mbMiddleButton)}},
        {"SGR both buttons",
         E + "[<0;5;5M" + E + "[<2;5;5M" + E + "[<2;5;5m" + E + "[<32;6;5M" + E + "[<0;6;5m",
         {M(evMouseDown, 4, 4, 1), M(evMouseDown, 4, 4, 3), M(evMouseUp, 4, 4, 2),
          M(evMouseMove, 5, 4, 1, meMouseMoved), M(evMouseUp, 5, 4, 1)}},
        {"SGR wheel", E + "[<64;5;5M" + E + "[<65;5;5M",
         {M(evMouseWheel, 4, 4, 0, 0, mwUp), M(evMouseWheel, 4, 4, 0, 0, mwDown)}},
        {"SGR shift and ctrl", E + "[<4;1;2M" + E + "[<20;1;2m",
         {M(evMouseDown, 0, 1, 1, 0, 0, kbShift), M(evMouseUp, 0, 1, 1, 0, 0, kbShift | kbCtrlShift)}},
        {"SGR far column", E + "[<0;300;2M", {M(evMouseDown, 299, 1, 1)}},
        {"SGR broken report", E + "[<0;5x", {C('x')}},
        {"X10 press and release", x10 + "\x20\x2A\x25" + x10 + "\x23\x2B\x25",
         {M(evMouseDown, 9, 4, 1), M(evMouseUp, 10, 4, 1)}},
        {"X10 right press", x10 + "\x22\x21\x21", {M(evMouseDown, 0, 0, mbRightButton)}},
        {"X10 wheel", x10 + "\x60\x21\x21", {M(evMouseWheel, 0, 0, 0, 0, mwUp)}},
    };
}

// GoogleTest finds this through the argument's type and prints the name instead of all the fields.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class Decoder : public ::testing::TestWithParam<Case> {};

// Both ways of feeding must give the same list: how the bytes are split over reads may not change
// the keys.
TEST_P(Decoder, AllAtOnceAndBytewise)
{
    const Case &c = GetParam();
    EXPECT_EQ(decodeAll(c.bytes), c.events) << c.name;
    EXPECT_EQ(decodeBytewise(c.bytes), c.events) << c.name << " (byte by byte)";
}

// GoogleTest accepts only letters, digits and underscores in these names, so "F1 ss3" becomes
// "F1_ss3_0". The index keeps names apart when replacing characters makes two of them equal.
std::string caseName(const ::testing::TestParamInfo<Case> &info)
{
    std::string s;
    // isalnum is undefined for negative values, hence the cast.
    for (const char *p = info.param.name; *p; ++p)
        s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return s + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Keys, Decoder, ::testing::ValuesIn(keyCases()), caseName);
// The index starts again at 0 here; the prefixes Keys and Mouse keep the two sets apart.
INSTANTIATE_TEST_SUITE_P(Mouse, Decoder, ::testing::ValuesIn(mouseCases()), caseName);

// Esc alone may be the key or the start of a sequence. It is held back, with partial() true, until
// the pause decides for the key.
TEST(DecoderTiming, LoneEscWaitsForThePause)
{
    TKeyDecoder d;
    d.feed("\x1b", 1);
    EXPECT_TRUE(drain(d).empty());
    EXPECT_TRUE(d.partial());
    d.flushTimeout();
    EXPECT_EQ(drain(d), std::vector<std::string>{K(kbEsc)});
    EXPECT_FALSE(d.partial());
}

// The same two bytes as in the next test, but without a pause between them. The letter completes
// the key, so no flushTimeout is needed to get it.
TEST(DecoderTiming, EscThenLetterBeforeThePauseIsAlt)
{
    TKeyDecoder d;
    d.feed("\x1b", 1);
    d.feed("x", 1);
    EXPECT_EQ(drain(d), std::vector<std::string>{K(kbAltX, kbAltShift)});
}

// The pause has already turned the Esc into a key, so the x that follows starts afresh.
TEST(DecoderTiming, EscAfterThePauseThenLetterIsTwoKeys)
{
    TKeyDecoder d;
    d.feed("\x1b", 1);
    d.flushTimeout();
    d.feed("x", 1);
    EXPECT_EQ(drain(d), (std::vector<std::string>{K(kbEsc), C('x')}));
}

TEST(DecoderTiming, CompleteSequencesNeedNoPause)
{
    TKeyDecoder d;
    std::string s = "\x1b[1;5C\xC5\x91\x1b[<0;1;1M";
    d.feed(s.data(), s.size());
    // partial() speaks of unfinished input, not of waiting events: three are still queued here,
    // Ctrl-Right, ő and the mouse press.
    EXPECT_FALSE(d.partial());
    EXPECT_EQ(drain(d).size(), 3u);
}

TEST(DecoderTiming, SplitUtf8WaitsForItsSecondByte)
{
    TKeyDecoder d;
    d.feed("\xC5", 1);
    // C5 opens a two-byte character, so nothing may come out before 91 arrives.
    EXPECT_TRUE(drain(d).empty());
    d.feed("\x91", 1);
    EXPECT_EQ(drain(d), std::vector<std::string>{C(0x8B)});
}

TEST(DecoderTiming, PauseEndsAnOverlongSequence)
{
    TKeyDecoder d;
    // 65 bytes that open a control sequence and never finish it, long enough to be dropped as
    // overlong.
    std::string noise = "\x1b[" + std::string(63, '5');
    d.feed(noise.data(), noise.size());
    EXPECT_TRUE(drain(d).empty());
    EXPECT_TRUE(d.partial());   // so the driver gives it the pause
    d.flushTimeout();
    EXPECT_FALSE(d.partial());
    // If the sequence were still open, 1 and 2 would be taken as parameters and q as its final
    // byte. All four arriving as characters shows that the pause really closed it.
    d.feed("12qz", 4);
    d.flushTimeout();
    EXPECT_EQ(drain(d), (std::vector<std::string>{C('1'), C('2'), C('q'), C('z')}));
}

// Decoded in pieces of 1 to 80 bytes, without a pause between them.
std::vector<std::string> decodeSplit(const std::string &bytes, std::mt19937 &rng)
{
    TKeyDecoder d;
    for (std::size_t pos = 0; pos < bytes.size();) {
        // At least one byte, so the loop advances, and no more than what is left, so pos ends
        // exactly at the size.
        std::size_t n = std::min<std::size_t>(1 + rng() % 80, bytes.size() - pos);
        d.feed(bytes.data() + pos, n);
        pos += n;
    }
    d.flushTimeout();
    return drain(d);
}

// There is no table of right answers here: the input fed at once serves as the reference, and the
// byte-by-byte and random splits must agree with it.
TEST(DecoderNoise, SameKeysHoweverTheInputIsSplit)
{
    // A fixed seed, so that a failing input comes back on the next run.
    std::mt19937 rng(99);
    const std::string E = "\x1b";
    // Sequences around the length limit, some cut short, between keys.
    const std::vector<std::string> parts = {
        E + "[", E + "[<", E + E + "[", E + "[1;5", E + "O", "~", "$", "M", "m", ";", "12", "qz", "A",
        "\xC5\x91", "\r", " ",
    };
    for (int round = 0; round < 400; ++round) {
        std::string s;
        int pieces = 1 + int(rng() % 8);
        for (int i = 0; i < pieces; ++i) {
            s += parts[rng() % parts.size()];
            // About every second piece is followed by 55 to 74 copies of one digit. After an
            // opening such as "[<" this gives sequences just below and just above the longest one
            // accepted, where a split could most easily change the outcome.
            if (rng() % 2)
                s += std::string(55 + rng() % 20, char('0' + rng() % 10));
        }
        std::vector<std::string> whole = decodeAll(s);
        // Stops at the first difference and prints the input with its control bytes escaped, ready
        // to be copied into a case.
        ASSERT_EQ(decodeBytewise(s), whole) << ::testing::PrintToString(s);
        ASSERT_EQ(decodeSplit(s, rng), whole) << ::testing::PrintToString(s);
    }
}

TEST(DecoderNoise, RandomBytesNeverHangOrOverrun)
{
    std::mt19937 rng(1234);
    // Bias towards the bytes that start and continue sequences.
    const std::string alphabet = "\x1b[O<;M~m0123456789ABCDPQRSZu$^@\xC5\x91\xE2\x82 a\r\x7f";
    for (int round = 0; round < 300; ++round) {
        TKeyDecoder d;
        std::string s;
        // 0 to 199 bytes, so an empty input can occur too. About three in four come from the
        // alphabet, the rest from the full byte range.
        int len = int(rng() % 200);
        for (int i = 0; i < len; ++i)
            s += rng() % 4 ? alphabet[rng() % alphabet.size()] : char(rng() % 256);
        std::size_t pos = 0;
        while (pos < s.size()) {
            std::size_t n = 1 + rng() % 16;
            n = std::min(n, s.size() - pos);
            d.feed(s.data() + pos, n);
            pos += n;
        }
        d.flushTimeout();
        // Whatever came before, a pause must leave nothing open; otherwise the q below could be
        // taken as part of the noise.
        EXPECT_FALSE(d.partial());
        // The events themselves are not judged, as noise may decode to anything. They still have
        // to be taken out, so that tail holds only what comes after.
        drain(d);
        // A key after the noise still comes through.
        d.feed("q", 1);
        d.flushTimeout();
        std::vector<std::string> tail = drain(d);
        // back() on an empty vector is undefined, so the test has to stop here if nothing came.
        ASSERT_FALSE(tail.empty());
        EXPECT_EQ(tail.back(), C('q'));
    }
}

} // namespace
