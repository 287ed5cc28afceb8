/*
 * Supplies screen coordinates, rectangles and the root class for objects with a separate shutdown
 * step. TPoint arithmetic works per axis, so for TRect(2, 3, 12, 8) b - a gives {10, 5}.
 */
#ifndef TVISION_OBJECTS_H
#define TVISION_OBJECTS_H

#include <tvision/ttypes.h>

class TPoint {
public:
    // Left uninitialised by a plain declaration. A constructor here would make TPoint non-trivial
    // and so delete the default constructor of TEvent, which holds one inside a union.
    int x, y;

    TPoint &operator+=(const TPoint &adder) { x += adder.x; y += adder.y; return *this; }
    TPoint &operator-=(const TPoint &subber) { x -= subber.x; y -= subber.y; return *this; }
    friend TPoint operator-(const TPoint &one, const TPoint &two) { return {one.x - two.x, one.y - two.y}; }
    friend TPoint operator+(const TPoint &one, const TPoint &two) { return {one.x + two.x, one.y + two.y}; }
    friend bool operator==(const TPoint &one, const TPoint &two) { return one.x == two.x && one.y == two.y; }
    friend bool operator!=(const TPoint &one, const TPoint &two) { return !(one == two); }
};

class TRect {
public:
    TPoint a, b;

    TRect() : a{0, 0}, b{0, 0} {}
    TRect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
    TRect(TPoint p1, TPoint p2) : a(p1), b(p2) {}

    TRect &move(int aDX, int aDY);
    TRect &grow(int aDX, int aDY);
    TRect &intersect(const TRect &r);
    TRect &Union(const TRect &r);
    Boolean contains(const TPoint &p) const;
    Boolean isEmpty() const;
    friend bool operator==(const TRect &r1, const TRect &r2) { return r1.a == r2.a && r1.b == r2.b; }
    friend bool operator!=(const TRect &r1, const TRect &r2) { return !(r1 == r2); }
};

class TObject {
public:
    virtual ~TObject() {}
    static void destroy(TObject *o);
    // Cleanup that needs the whole object goes here: once ~TObject runs, the derived part is gone
    // and overrides are no longer reached. Plain delete skips this step, so use destroy.
    virtual void shutDown() {}
};

// A copy made with array new (release with delete[]); null for null.
char *newStr(const char *s);

#endif
