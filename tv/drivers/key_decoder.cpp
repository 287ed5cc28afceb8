/*
 * Turns raw terminal bytes into key and mouse events: feed() adds bytes to a buffer, process()
 * cuts one key or sequence at a time off its front, and emit() queues the event for get(). The
 * parse functions share one contract: they return the number of bytes used, or 0 to wait for more,
 * and leave Parsed at Nothing when bytes are consumed without an event. With final set they settle
 * for what has arrived, so a lone Esc becomes a key only through flushTimeout(). The unread tail,
 * the skipping state and the held mouse buttons persist between calls, so a sequence may be split
 * over several feeds.
 */
#include "key_decoder.h"

#include "codepage/codepage.h"

#include <cstring>

namespace {

const unsigned char ESC = 0x1B;
// Longest sequence we wait for; anything longer is noise and gets dropped.
const std::size_t maxSequence = 64;
static_assert(maxSequence < 256, "the buffer must hold the longest sequence we wait for");

// Modifier bits used only while parsing; stateOf() translates them to the framework's flags when
// the event is built.
enum Mod : uchar { mShift = 1, mAlt = 2, mCtrl = 4 };

// The order matters: emit() indexes specialCodes by the distance from kUp, the three values before
// kUp have no row there, and the Linux console branch in parseCsi() counts upwards from kF1.
enum Key : uchar {
    kNone, kChar, kCtrlChar, kUp, kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn,
    kIns, kDel, kTab, kEnter, kBack, kEsc, kGrayPlus, kGrayMinus,
    kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
};

// The key codes of one special key. Where shift repeats plain, as for the arrows, Shift shows only
// in the event's controlKeyState.
struct Codes {
    ushort plain, shift, ctrl, alt;
};

// Indexed by Key from kUp on.
const Codes specialCodes[] = {
    {kbUp, kbUp, kbCtrlUp, kbAltUp},
    {kbDown, kbDown, kbCtrlDown, kbAltDown},
    {kbLeft, kbLeft, kbCtrlLeft, kbAltLeft},
    {kbRight, kbRight, kbCtrlRight, kbAltRight},
    {kbHome, kbHome, kbCtrlHome, kbAltHome},
    {kbEnd, kbEnd, kbCtrlEnd, kbAltEnd},
    {kbPgUp, kbPgUp, kbCtrlPgUp, kbAltPgUp},
    {kbPgDn, kbPgDn, kbCtrlPgDn, kbAltPgDn},
    {kbIns, kbShiftIns, kbCtrlIns, kbAltIns},
    {kbDel, kbShiftDel, kbCtrlDel, kbAltDel},
    {kbTab, kbShiftTab, kbCtrlTab, kbAltTab},
    {kbEnter, kbEnter, kbCtrlEnter, kbAltEnter},
    {kbBack, kbBack, kbCtrlBack, kbAltBack},
    {kbEsc, kbEsc, kbEsc, kbAltEsc},
    {kbGrayPlus, kbGrayPlus, kbGrayPlus, kbGrayPlus},
    {kbGrayMinus, kbGrayMinus, kbGrayMinus, kbAltMinus},
    {kbF1, kbShiftF1, kbCtrlF1, kbAltF1},
    {kbF2, kbShiftF2, kbCtrlF2, kbAltF2},
    {kbF3, kbShiftF3, kbCtrlF3, kbAltF3},
    {kbF4, kbShiftF4, kbCtrlF4, kbAltF4},
    {kbF5, kbShiftF5, kbCtrlF5, kbAltF5},
    {kbF6, kbShiftF6, kbCtrlF6, kbAltF6},
    {kbF7, kbShiftF7, kbCtrlF7, kbAltF7},
    {kbF8, kbShiftF8, kbCtrlF8, kbAltF8},
    {kbF9, kbShiftF9, kbCtrlF9, kbAltF9},
    {kbF10, kbShiftF10, kbCtrlF10, kbAltF10},
    {kbF11, kbShiftF11, kbCtrlF11, kbAltF11},
    {kbF12, kbShiftF12, kbCtrlF12, kbAltF12},
};

// Catches a Key added without its row, or the reverse. It checks the count only, so rows in the
// wrong order would still compile and yield wrong codes.
static_assert(sizeof specialCodes / sizeof specialCodes[0] == kF12 - kUp + 1);

const ushort altLetter[26] = {
    kbAltA, kbAltB, kbAltC, kbAltD, kbAltE, kbAltF, kbAltG, kbAltH, kbAltI,
    kbAltJ, kbAltK, kbAltL, kbAltM, kbAltN, kbAltO, kbAltP, kbAltQ, kbAltR,
    kbAltS, kbAltT, kbAltU, kbAltV, kbAltW, kbAltX, kbAltY, kbAltZ,
};
const ushort altDigit[10] = {
    kbAlt0, kbAlt1, kbAlt2, kbAlt3, kbAlt4, kbAlt5, kbAlt6, kbAlt7, kbAlt8, kbAlt9,
};

// xterm's modifier parameter: 1 + (shift 1, alt 2, ctrl 4, meta 8).
uchar xtermMods(int param)
{
    // An absent or empty parameter arrives as 0 and 1 means no modifiers, so both give 0. For
    // example, 6 becomes m = 5, which is Shift and Ctrl.
    if (param < 2 || param > 16)
        return 0;
    int m = param - 1;
    uchar r = 0;
    if (m & 1) r |= mShift;
    // Meta counts as Alt, so parameters 3 and 9 give the same result.
    if (m & (2 | 8)) r |= mAlt;
    if (m & 4) r |= mCtrl;
    return r;
}

ushort stateOf(uchar mods)
{
    ushort s = 0;
    if (mods & mShift) s |= kbShift;
    if (mods & mCtrl) s |= kbCtrlShift;
    if (mods & mAlt) s |= kbAltShift;
    return s;
}

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

} // namespace

// What one parse step found. Nothing is a valid outcome: the bytes are used up but emit() queues
// no event. Only the fields that belong to the kind are meaningful: mouse for Mouse; key, ch and
// mods for KeyPress.
struct TKeyDecoder::Parsed {
    enum Kind { Nothing, KeyPress, Mouse } kind = Nothing;
    Key key = kNone;
    uchar ch = 0;       // kChar: code-page-852 byte; kCtrlChar: the control byte
    uchar mods = 0;
    TEvent mouse{};

    void setKey(Key k, uchar m = 0) { kind = KeyPress; key = k; mods = m; }
    void setChar(uchar c, uchar m = 0) { kind = KeyPress; key = kChar; ch = c; mods = m; }
};

namespace {

using Parsed = TKeyDecoder::Parsed;

// A Unicode character as a key (CSI u and modifyOtherKeys forms).
void keyFromCodepoint(long cp, uchar mods, Parsed &out)
{
    // These codes have keys of their own and must be caught before the control range below, or Tab
    // would come out as a control character.
    switch (cp) {
    case 9: out.setKey(kTab, mods); return;
    case 13: out.setKey(kEnter, mods); return;
    case 27: out.setKey(kEsc, mods); return;
    case 8: case 127: out.setKey(kBack, mods); return;
    default: break;
    }
    if (cp > 0 && cp < 0x20) {
        out.kind = Parsed::KeyPress;
        out.key = kCtrlChar;
        out.ch = uchar(cp);
        // A control code implies Ctrl even if the sequence's modifier parameter did not name it.
        out.mods = mods | mCtrl;
        return;
    }
    // The range check comes before the conversion because cp is a number read from the input and
    // may be far beyond Unicode. A character without a byte in the code page leaves out at
    // Nothing, so its sequence vanishes silently.
    int b = cp > 0 && cp < 0x110000 ? codepage::fromUnicode(char32_t(cp)) : -1;
    if (b >= 0)
        out.setChar(uchar(b), mods);
}

// One key from bytes that do not start with Esc. Returns the bytes used, 0
// when a UTF-8 sequence is still incomplete.
std::size_t parsePlain(const unsigned char *p, std::size_t n, bool final, Parsed &out)
{
    unsigned char b = p[0];
    switch (b) {
    case 0x0D: case 0x0A: out.setKey(kEnter); return 1;
    case 0x09: out.setKey(kTab); return 1;
    case 0x7F: case 0x08: out.setKey(kBack); return 1;
    case 0x00: return 1;   // Ctrl+Space / Ctrl+@: no key of ours
    default: break;
    }
    if (b < 0x20) {
        out.kind = Parsed::KeyPress;
        out.key = kCtrlChar;
        out.ch = b;
        out.mods = mCtrl;
        return 1;
    }
    if (b < 0x7F) {
        out.setChar(b);
        return 1;
    }
    // From here on b is 0x7F's upper neighbours, the bytes of UTF-8 sequences. Bytes mapped by a
    // single-byte table never get here, since parseText() takes them first.
    std::size_t len = codepage::utf8Length(b);
    if (len == 0)
        return 1;   // stray continuation or invalid lead byte
    if (n >= 2 && !codepage::utf8SecondOk(b, p[1]))
        return 1;   // overlong, surrogate or past U+10FFFF: drop the lead, reread the rest
    // Checks the continuation bytes that have arrived before deciding to wait, so a broken
    // sequence is dropped at once. With C5 followed by 'a', the C5 goes and 'a' is read again as a
    // key.
    std::size_t have = 1;
    while (have < len && have < n) {
        if ((p[have] & 0xC0) != 0x80)
            return have;   // broken sequence: drop what we have, reread the rest
        ++have;
    }
    // C5 alone returns 0 and stays buffered for its second byte; after a pause it is given up and
    // dropped.
    if (have < len)
        return final ? have : 0;
    char32_t c;
    codepage::decodeUtf8(reinterpret_cast<const char *>(p), len, c);
    int cp = codepage::fromUnicode(c);
    // A negative or control result gives no key, yet all len bytes are still used, so the rest of
    // the character is not reread as stray bytes.
    if (cp >= 0x20)
        out.setChar(uchar(cp));
    return len;
}

// Keys of the "ESC [ n ~" family (also rxvt's ^ $ @ finals).
// The final letters that SS3 and CSI sequences share: cursor keys and F1-F4.
Key cursorFinal(unsigned char f)
{
    switch (f) {
    case 'A': return kUp;
    case 'B': return kDown;
    case 'C': return kRight;
    case 'D': return kLeft;
    case 'H': return kHome;
    case 'F': return kEnd;
    case 'P': return kF1;
    case 'Q': return kF2;
    case 'R': return kF3;
    case 'S': return kF4;
    default: return kNone;
    }
}

// Maps the number before the final byte to a key. mods is both input and output: codes 25 to 34
// add Shift to it, so the caller must read mods only after this call returns.
Key tildeKey(int n, uchar &mods)
{
    switch (n) {
    case 1: case 7: return kHome;
    case 2: return kIns;
    case 3: return kDel;
    case 4: case 8: return kEnd;
    case 5: return kPgUp;
    case 6: return kPgDn;
    case 11: return kF1;
    case 12: return kF2;
    case 13: return kF3;
    case 14: return kF4;
    case 15: return kF5;
    case 17: return kF6;
    case 18: return kF7;
    case 19: return kF8;
    case 20: return kF9;
    case 21: return kF10;
    case 23: return kF11;
    case 24: return kF12;
    default: break;
    }
    // F13-F20 are what VT220-style keyboards (xterm's, rxvt's) send for Shift-F3..F10.
    static const struct { int code; Key key; } shifted[] = {
        {25, kF3}, {26, kF4}, {28, kF5}, {29, kF6}, {31, kF7}, {32, kF8}, {33, kF9}, {34, kF10},
    };
    for (const auto &s : shifted)
        if (s.code == n) {
            mods |= mShift;
            return s.key;
        }
    return kNone;
}

} // namespace

// Takes input of any length in pieces that fit the buffer, decoding after each piece so that space
// is freed for the next. Events pile up in the queue until get() fetches them.
void TKeyDecoder::feed(const char *data, std::size_t n)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(data);
    while (n > 0) {
        // process() leaves at most maxSequence bytes waiting, so there is room.
        std::size_t room = bufSize - len_;
        std::size_t take = n < room ? n : room;
        std::memcpy(buf_ + len_, p, take);
        len_ += take;
        p += take;
        n -= take;
        process(false);
    }
}

// Call this when input has paused. Only the pause can tell a lone Esc from the start of a
// sequence: feed() leaves the Esc in the buffer, and this call turns it into the Esc key.
void TKeyDecoder::flushTimeout()
{
    // The pause ends any sequence, the one being skipped too.
    skipping_ = false;
    process(true);
}

bool TKeyDecoder::get(TEvent &ev)
{
    if (out_.empty())
        return false;
    ev = out_.front();
    out_.pop_front();
    return true;
}

// Parses from the front of the buffer until it is empty or holds only an unfinished sequence.
// Nothing of a half-read sequence is remembered apart from its bytes: the next call parses it
// again from its first byte.
void TKeyDecoder::process(bool final)
{
    std::size_t pos = 0;
    while (pos < len_) {
        if (skipping_) {
            // The tail of an overlong control sequence, up to its final byte
            // ('$' ends one as it does in parseCsi).
            unsigned char b = buf_[pos];
            // Parameter and intermediate bytes are discarded here. A byte that is neither these
            // nor a final one, such as a control byte, ends the skipping without being consumed
            // and is then parsed as input of its own.
            if (b >= 0x20 && b <= 0x3F && b != '$') {
                ++pos;
                continue;
            }
            skipping_ = false;
            if (b == '$' || (b >= 0x40 && b <= 0x7E))
                ++pos;
            continue;
        }
        Parsed out;
        std::size_t used = parseOne(buf_ + pos, len_ - pos, final, out);
        if (used == 0 && len_ - pos <= maxSequence)
            break;   // waiting for the rest
        // With 65 or more bytes waiting and still no end, used is 0; a sequence that came whole
        // may instead report more than 64. Both are treated alike, so the outcome does not depend
        // on how the bytes were split. At least 65 bytes are present in either case, which makes
        // the read of buf_[pos + 1] and the jump below stay within the data.
        if (used == 0 || used > maxSequence) {
            // Longer than any sequence we wait for: noise, whether it came
            // whole or in parts. A control sequence loses its first
            // maxSequence + 1 bytes and is skipped to its end; anything else
            // its Esc, and the rest is read again.
            if (buf_[pos] == ESC && buf_[pos + 1] == '[') {
                skipping_ = true;
                used = maxSequence + 1;
            } else {
                used = 1;
            }
            pos += used;
            continue;
        }
        emit(out);
        pos += used;
    }
    // Moves the unread tail to the front, where the next feed() appends to it. The ranges can
    // overlap, hence memmove.
    if (pos > 0) {
        std::memmove(buf_, buf_ + pos, len_ - pos);
        len_ -= pos;
    }
}

// Switches bytes from 0x80 up from UTF-8 to a table lookup, with entry 0 for byte 0x80. The table
// is copied, so the caller need not keep it.
void TKeyDecoder::setSingleByteInput(const uchar table[128])
{
    std::memcpy(typed_, table, sizeof typed_);
    singleByte_ = true;
}

std::size_t TKeyDecoder::parseOne(const unsigned char *p, std::size_t n, bool final, Parsed &out)
{
    if (p[0] == ESC)
        return parseEsc(p, n, final, out);
    return parseText(p, n, final, out);
}

std::size_t TKeyDecoder::parseText(const unsigned char *p, std::size_t n, bool final, Parsed &out)
{
    if (singleByte_ && p[0] >= 0x80) {
        // A zero entry means the byte has no character: it is used up without a key.
        if (uchar c = typed_[p[0] - 0x80])
            out.setChar(c);
        return 1;
    }
    return parsePlain(p, n, final, out);
}

std::size_t TKeyDecoder::parseEsc(const unsigned char *p, std::size_t n, bool final, Parsed &out)
{
    if (n < 2) {
        // An Esc at the end of the data may begin a sequence, so it waits; when final it is the
        // Esc key.
        if (!final)
            return 0;
        out.setKey(kEsc);
        return 1;
    }
    unsigned char c = p[1];
    if (c == '[')
        return parseCsi(p, n, final, out);
    if (c == 'O') {
        if (n < 3) {
            if (!final)
                return 0;
            // ESC O with nothing after it within the pause is what Alt+O sends.
            out.setChar('O', mAlt);
            return 2;
        }
        uchar mods = 0;
        std::size_t used = 3;
        unsigned char f = p[2];
        if (isDigit(f)) {
            // Older xterms put the modifier here: ESC O 5 P.
            if (n < 4)
                return final ? n : 0;
            // For ESC O 5 P the digit gives xtermMods(5), which is Ctrl, and the key is read from
            // the fourth byte: Ctrl+F1.
            mods = xtermMods(f - '0');
            f = p[3];
            used = 4;
        }
        Key cursor = cursorFinal(f);
        if (cursor != kNone) {
            out.setKey(cursor, mods);
            return used;
        }
        switch (f) {
        case 'M': out.setKey(kEnter, mods); break;
        case 'a': out.setKey(kUp, mods | mCtrl); break;    // rxvt
        case 'b': out.setKey(kDown, mods | mCtrl); break;
        case 'c': out.setKey(kRight, mods | mCtrl); break;
        case 'd': out.setKey(kLeft, mods | mCtrl); break;
        case 'k': out.setKey(kGrayPlus, mods); break;     // keypad
        case 'm': out.setKey(kGrayMinus, mods); break;
        case 'j': out.setChar('*', mods); break;
        case 'l': out.setChar(',', mods); break;
        case 'n': out.setChar('.', mods); break;
        case 'o': out.setChar('/', mods); break;
        case 'X': out.setChar('=', mods); break;
        default:
            // Keypad digits: 'p' is 0 and 'y' is 9, so 's' gives '3'.
            if (f >= 'p' && f <= 'y')
                out.setChar(uchar('0' + (f - 'p')), mods);
            else if (f < 0x20 || f == 0x7F) {
                // Not a sequence after all: Alt+O, then that byte on its own.
                if (used == 3)
                    out.setChar('O', mAlt);
                // Leaves the control byte unread so that it becomes its own key. With a modifier
                // digit present, the three bytes before it are dropped without a key.
                return used - 1;
            }
            break;
        }
        return used;
    }
    if (c == ESC) {
        // Alt + a sequence, as rxvt sends Alt+arrows; else the first Esc is a key.
        if (n < 3) {
            if (!final)
                return 0;
            out.setKey(kEsc);
            return 1;
        }
        if (p[2] != '[' && p[2] != 'O') {
            out.setKey(kEsc);
            return 1;
        }
        // Parses the inner sequence from the second Esc. ESC ESC [ A uses 3 bytes there and 4 in
        // all, giving Alt+Up. The check above ensures that the third byte is '[' or 'O', so the
        // recursion goes only one level deep.
        std::size_t used = parseEsc(p + 1, n - 1, final, out);
        if (used == 0)
            return 0;
        // Mouse reports keep their own modifiers; only keys get Alt.
        if (out.kind == Parsed::KeyPress)
            out.mods |= mAlt;
        return used + 1;
    }
    // Esc + key: the Alt version of that key.
    std::size_t used = parseText(p + 1, n - 1, final, out);
    if (used == 0)
        return 0;
    if (out.kind == Parsed::KeyPress)
        out.mods |= mAlt;
    return used + 1;
}

std::size_t TKeyDecoder::parseCsi(const unsigned char *p, std::size_t n, bool final, Parsed &out)
{
    if (n < 3) {
        if (!final)
            return 0;
        // ESC [ with nothing after it within the pause is what Alt+[ sends.
        out.setChar('[', mAlt);
        return 2;
    }
    unsigned char c = p[2];
    if (c == '<')
        return parseSgrMouse(p, n, final, out);
    if (c == 'M') {
        // Legacy X10 report: three bytes, each offset by 32.
        if (n < 6)
            return final ? n : 0;
        // The coordinates are 1-based on top of the offset of 32, so 33 is subtracted to get cells
        // counted from 0. This test for 'M' must come before the generic loop, which would take
        // 'M' as the final byte and read the three data bytes as typed text.
        mouseReport(int(p[3]) - 32, int(p[4]) - 33, int(p[5]) - 33, false, false, out);
        return 6;
    }
    if (c == '[') {
        // Linux console F1-F5: ESC [ [ A..E.
        if (n < 4)
            return final ? n : 0;
        unsigned char f = p[3];
        if (f >= 'A' && f <= 'E') {
            out.setKey(Key(kF1 + (f - 'A')));
            return 4;
        }
        // An unknown final byte is swallowed with the sequence; anything else is left to be read
        // again.
        return f >= 0x40 && f <= 0x7E ? 4 : 3;
    }

    // Generic CSI: parameters, optional intermediates, one final byte.
    int params[8] = {0};
    // Number of parameters begun. A separator opens the next one, so an empty parameter counts and
    // stays 0.
    int count = 0;
    bool priv = false;
    std::size_t i = 2;
    unsigned char fin = 0;
    for (; i < n; ++i) {
        unsigned char b = p[i];
        if (isDigit(b)) {
            if (count == 0) count = 1;
            // The limit is tested before multiplying, so a value stays below 10,000,000 and cannot
            // overflow. Digits of a ninth or later parameter are ignored, which keeps the index
            // within params.
            if (count <= 8 && params[count - 1] < 1000000)
                params[count - 1] = params[count - 1] * 10 + (b - '0');
        } else if (b == ';' || b == ':') {
            if (count == 0) count = 1;
            ++count;
        } else if (b >= 0x3C && b <= 0x3F) {
            priv = true;
        } else if (b == '$' || (b >= 0x40 && b <= 0x7E)) {
            fin = b;   // '$' ends rxvt's shifted keys, though it is an intermediate byte
            ++i;
            break;
        } else if (b >= 0x20 && b <= 0x2F) {
            priv = true;   // intermediates: nothing a keyboard sends
        } else {
            return i;   // broken by a control byte: drop what we have, reread it
        }
    }
    if (fin == 0)
        return final ? n : 0;
    if (count > 8)
        count = 8;
    // Marked sequences are consumed whole without a key. Otherwise a terminal's reply such as ESC
    // [ ? 1 ; 2 c would be taken for rxvt's Shift+Right below.
    if (priv)
        return i;

    // The second parameter holds the modifiers in the forms with several parameters: ESC [ 1 ; 5 C
    // is Ctrl+Right, and ESC [ 15 ; 2 ~ is Shift+F5.
    uchar mods = count >= 2 ? xtermMods(params[1]) : 0;
    if (Key cursor = cursorFinal(fin); cursor != kNone) {
        out.setKey(cursor, mods);
        return i;
    }
    switch (fin) {
    case 'Z': out.setKey(kTab, mods | mShift); break;
    case 'a': out.setKey(kUp, mods | mShift); break;    // rxvt
    case 'b': out.setKey(kDown, mods | mShift); break;
    case 'c': out.setKey(kRight, mods | mShift); break;
    case 'd': out.setKey(kLeft, mods | mShift); break;
    case 'u':
        keyFromCodepoint(params[0], mods, out);
        break;
    case '~': case '^': case '$': case '@': {
        // rxvt puts the modifier in the final byte instead: ESC [ 3 $ is Shift+Del and ESC [ 3 ^
        // is Ctrl+Del.
        if (fin == '^') mods |= mCtrl;
        if (fin == '$') mods |= mShift;
        if (fin == '@') mods |= mCtrl | mShift;
        if (params[0] == 27 && count >= 3) {
            // modifyOtherKeys: ESC [ 27 ; mods ; char ~
            keyFromCodepoint(params[2], mods, out);
            break;
        }
        Key k = tildeKey(params[0], mods);
        if (k != kNone)
            out.setKey(k, mods);
        break;
    }
    default:
        break;   // focus reports, paste brackets and the like: nothing for us
    }
    return i;
}

// Reads ESC [ < code ; x ; y followed by M for a press or motion, or m for a release. ESC [ < 0 ;
// 10 ; 5 M is a left press at column 9, row 4, counted from 0. Reports with fewer than three
// fields are consumed without an event.
std::size_t TKeyDecoder::parseSgrMouse(const unsigned char *p, std::size_t n, bool final, Parsed &out)
{
    int v[3] = {0, 0, 0};
    int count = 0;
    for (std::size_t i = 3; i < n; ++i) {
        unsigned char b = p[i];
        if (isDigit(b)) {
            // Bounds the value before multiplying, so a long run of digits cannot overflow;
            // mouseReport() then rejects or clamps what is too large.
            if (v[count] < 100000)
                v[count] = v[count] * 10 + (b - '0');
        } else if (b == ';') {
            if (++count > 2)
                return i + 1;   // too many fields: drop the lot
        } else if (b == 'M' || b == 'm') {
            if (count == 2)
                mouseReport(v[0], v[1] - 1, v[2] - 1, b == 'm', true, out);
            return i + 1;
        } else {
            return i;
        }
    }
    return final ? n : 0;
}

// Decodes the button code shared by both mouse forms and keeps held_ up to date. It changes that
// state, so it must run once per report; the callers invoke it only when the report is complete
// and its bytes are about to be used up. When it returns early, out.kind stays Nothing and the
// partly filled event is ignored.
void TKeyDecoder::mouseReport(int code, int x, int y, bool release, bool sgr, Parsed &out)
{
    if (code < 0 || code > 255)
        return;
    TEvent &ev = out.mouse;
    std::memset(&ev, 0, sizeof ev);
    ev.mouse.where.x = x < 0 ? 0 : x > 32767 ? 32767 : x;
    ev.mouse.where.y = y < 0 ? 0 : y > 32767 ? 32767 : y;
    uchar mods = 0;
    if (code & 4) mods |= mShift;
    if (code & 8) mods |= mAlt;
    if (code & 16) mods |= mCtrl;
    ev.mouse.controlKeyState = stateOf(mods);
    if (code & 128)
        return;   // buttons 8 and up
    int low = code & 3;
    // Wheel codes are 64 to 67, with the low two bits choosing the direction. A wheel has no
    // release to report, and held_ is left alone.
    if (code & 64) {
        if (release)
            return;
        static const uchar wheel[4] = {mwUp, mwDown, mwLeft, mwRight};
        ev.what = evMouseWheel;
        ev.mouse.wheel = wheel[low];
        ev.mouse.buttons = held_;
        out.kind = Parsed::Mouse;
        return;
    }
    static const uchar bit[4] = {mbLeftButton, mbMiddleButton, mbRightButton, 0};
    uchar b = bit[low];
    if (code & 32) {
        ev.what = evMouseMove;
        ev.mouse.eventFlags = meMouseMoved;
        // A drag shows the buttons held since their press; plain motion has low bits 3, which map
        // to no button.
        ev.mouse.buttons = held_ | b;
    } else if (release || (!sgr && low == 3)) {
        // X10 does not say which button went up: all of them did.
        uchar released = b ? b : held_;
        held_ &= uchar(~released);
        ev.what = evMouseUp;
        ev.mouse.buttons = released;
    } else {
        held_ |= b;
        ev.what = evMouseDown;
        // Reports all buttons now down, not just the new one.
        ev.mouse.buttons = held_;
    }
    out.kind = Parsed::Mouse;
}

// Turns a parse result into a queued event and picks the key code. Parsed::Nothing ends here
// without an event.
void TKeyDecoder::emit(const Parsed &p)
{
    if (p.kind == Parsed::Mouse) {
        out_.push_back(p.mouse);
        return;
    }
    if (p.kind != Parsed::KeyPress)
        return;
    TEvent ev;
    std::memset(&ev, 0, sizeof ev);
    ev.what = evKeyDown;
    ev.keyDown.controlKeyState = stateOf(p.mods);
    // Zero means that no special code was found yet; for characters it leads to the fallback
    // below.
    ushort code = 0;
    bool text = false;
    if (p.key == kChar) {
        uchar c = p.ch;
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if ((p.mods & mCtrl) && letter) {
            // Ctrl+C gives 3, whichever case the letter has. Ctrl is tested before Alt, so with
            // both held the control code wins and Alt remains only in controlKeyState.
            code = c & 0x1F;
        } else if (p.mods & mAlt) {
            if (letter)
                code = altLetter[(c | 0x20) - 'a'];
            else if (isDigit(c))
                code = altDigit[c - '0'];
            else if (c == '-')
                code = kbAltMinus;
            else if (c == '=')
                code = kbAltEqual;
            else if (c == ' ')
                code = kbAltSpace;
        }
        // Plain characters land here, and so do combinations without a code of their own: Alt+[ is
        // delivered as the text '[' with the Alt flag set.
        if (code == 0) {
            code = c;
            text = true;
        }
    } else if (p.key == kCtrlChar) {
        code = p.ch;
    } else if (p.key >= kUp) {
        const Codes &c = specialCodes[p.key - kUp];
        // One code has to be chosen when several modifiers are held: Ctrl goes before Alt and Alt
        // before Shift. All of them remain visible in controlKeyState.
        code = (p.mods & mCtrl) ? c.ctrl : (p.mods & mAlt) ? c.alt : (p.mods & mShift) ? c.shift : c.plain;
        // The keypad plus and minus also type their character, except Alt with minus, whose code
        // is kbAltMinus.
        text = p.key == kGrayPlus || (p.key == kGrayMinus && code == kbGrayMinus);
    } else {
        return;
    }
    ev.keyDown.keyCode = code;
    if (text) {
        // The low byte of the code is the character, for the keypad keys as well as for plain
        // ones.
        ev.keyDown.text[0] = char(code & 0xFF);
        ev.keyDown.textLength = 1;
    }
    out_.push_back(ev);
}
