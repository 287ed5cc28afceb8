/*
 * A set of the commands 0 to 255, kept as 32 bytes with one bit each; a set bit means enabled.
 * Commands outside that range have no bit: has() reports them as enabled, and attempts to change
 * them do nothing.
 */
#include <tvision/views.h>

#include <cstring>

TCommandSet::TCommandSet()
{
    std::memset(cmds, 0, sizeof cmds);
}

Boolean TCommandSet::has(int cmd) const
{
    if (cmd < 0 || cmd > 255)
        return True;   // only 0..255 can be disabled
    // Command 19 is in byte 19 >> 3 = 2, at bit 19 & 7 = 3, so the mask is 8.
    return (cmds[cmd >> 3] & (1 << (cmd & 7))) != 0;
}

void TCommandSet::disableCmd(int cmd)
{
    if (cmd >= 0 && cmd <= 255)
        cmds[cmd >> 3] &= uchar(~(1 << (cmd & 7)));
}

void TCommandSet::enableCmd(int cmd)
{
    if (cmd >= 0 && cmd <= 255)
        cmds[cmd >> 3] |= uchar(1 << (cmd & 7));
}

void TCommandSet::disableCmd(const TCommandSet &s)
{
    for (int i = 0; i < 32; ++i)
        cmds[i] &= uchar(~s.cmds[i]);
}

void TCommandSet::enableCmd(const TCommandSet &s)
{
    for (int i = 0; i < 32; ++i)
        cmds[i] |= s.cmds[i];
}

Boolean TCommandSet::isEmpty() const
{
    for (uchar c : cmds)
        if (c)
            return False;
    return True;
}

TCommandSet &TCommandSet::operator&=(const TCommandSet &s)
{
    for (int i = 0; i < 32; ++i)
        cmds[i] &= s.cmds[i];
    return *this;
}

TCommandSet &TCommandSet::operator|=(const TCommandSet &s)
{
    enableCmd(s);
    return *this;
}

TCommandSet operator&(const TCommandSet &a, const TCommandSet &b)
{
    TCommandSet r(a);
    r &= b;
    return r;
}

TCommandSet operator|(const TCommandSet &a, const TCommandSet &b)
{
    TCommandSet r(a);
    r |= b;
    return r;
}

bool operator==(const TCommandSet &a, const TCommandSet &b)
{
    return std::memcmp(a.cmds, b.cmds, sizeof a.cmds) == 0;
}
