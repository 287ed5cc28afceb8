/*
 * Supplies rectangle arithmetic, object disposal and string copying for the views. The rectangle
 * operations that change a rectangle do so in place and return it, so calls can be chained.
 */
#include <tvision/objects.h>

#include <algorithm>
#include <cstring>

TRect &TRect::move(int aDX, int aDY)
{
    a.x += aDX; a.y += aDY;
    b.x += aDX; b.y += aDY;
    return *this;
}

TRect &TRect::grow(int aDX, int aDY)
{
    a.x -= aDX; a.y -= aDY;
    b.x += aDX; b.y += aDY;
    return *this;
}

// Rectangles that do not overlap leave a at or beyond b on some axis, which isEmpty reports.
TRect &TRect::intersect(const TRect &r)
{
    a.x = std::max(a.x, r.a.x); a.y = std::max(a.y, r.a.y);
    b.x = std::min(b.x, r.b.x); b.y = std::min(b.y, r.b.y);
    return *this;
}

TRect &TRect::Union(const TRect &r)
{
    a.x = std::min(a.x, r.a.x); a.y = std::min(a.y, r.a.y);
    b.x = std::max(b.x, r.b.x); b.y = std::max(b.y, r.b.y);
    return *this;
}

// The b edges lie outside: a rectangle from 0 to 3 holds 0, 1 and 2.
Boolean TRect::contains(const TPoint &p) const
{
    return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y;
}

Boolean TRect::isEmpty() const
{
    return a.x >= b.x || a.y >= b.y;
}

// shutDown runs while the object is still whole, before any destructor.
void TObject::destroy(TObject *o)
{
    if (o) {
        o->shutDown();
        delete o;
    }
}

// The caller owns the copy and frees it with delete[].
char *newStr(const char *s)
{
    if (!s)
        return nullptr;
    std::size_t n = std::strlen(s) + 1;
    char *p = new char[n];
    std::memcpy(p, s, n);
    return p;
}
