// CPoint, CSize and CRect: the class library's geometry values over POINT,
// SIZE and RECT (same layout, so they pass wherever the structures go).
#pragma once

#include <windows.h>

// Adds no data member or virtual function, which keeps the layout equal to SIZE; CPoint and CRect
// depend on the same rule.
class CSize : public tagSIZE {
public:
    CSize() : tagSIZE{0, 0} {}
    CSize(int x, int y) : tagSIZE{x, y} {}
    CSize(SIZE s) : tagSIZE(s) {}
    // symmetric, so C++20's reversed candidates never tie with them
    friend bool operator==(SIZE a, SIZE b) { return a.cx == b.cx && a.cy == b.cy; }
    friend bool operator!=(SIZE a, SIZE b) { return a.cx != b.cx || a.cy != b.cy; }
    CSize operator+(SIZE s) const { return CSize(cx + s.cx, cy + s.cy); }
    CSize operator-(SIZE s) const { return CSize(cx - s.cx, cy - s.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
    void SetSize(int x, int y) { cx = x, cy = y; }
};

class CPoint : public tagPOINT {
public:
    CPoint() : tagPOINT{0, 0} {}
    CPoint(int x0, int y0) : tagPOINT{x0, y0} {}
    CPoint(POINT p) : tagPOINT(p) {}
    // Explicit, so a size becomes a point only where the caller asks for it.
    explicit CPoint(SIZE s) : tagPOINT{s.cx, s.cy} {}
    void Offset(int dx, int dy) { x += dx, y += dy; }
    void Offset(POINT p) { Offset(p.x, p.y); }
    void SetPoint(int x0, int y0) { x = x0, y = y0; }
    friend bool operator==(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(POINT a, POINT b) { return a.x != b.x || a.y != b.y; }
    CPoint operator+(SIZE s) const { return CPoint(x + s.cx, y + s.cy); }
    CPoint operator-(SIZE s) const { return CPoint(x - s.cx, y - s.cy); }
    CPoint operator+(POINT p) const { return CPoint(x + p.x, y + p.y); }
    // The difference of two points is a distance, hence a CSize; taking a SIZE from a point gives
    // a point again.
    CSize operator-(POINT p) const { return CSize(x - p.x, y - p.y); }
    CPoint operator-() const { return CPoint(-x, -y); }
    CPoint& operator+=(SIZE s) { Offset(s.cx, s.cy); return *this; }
    CPoint& operator-=(SIZE s) { Offset(-s.cx, -s.cy); return *this; }
    CPoint& operator+=(POINT p) { Offset(p.x, p.y); return *this; }
    CPoint& operator-=(POINT p) { Offset(-p.x, -p.y); return *this; }
};

// Width and height are right minus left and bottom minus top, and can be negative until
// NormalizeRect is called. The right and bottom edges count as outside.
class CRect : public tagRECT {
public:
    CRect() : tagRECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : tagRECT{l, t, r, b} {}
    CRect(const RECT& r) : tagRECT(r) {}
    // A null pointer gives the zero rectangle.
    CRect(const RECT* r) : tagRECT(r ? *r : RECT{0, 0, 0, 0}) {}
    // From a corner and a size: (10, 20) with (30, 40) gives (10, 20, 40, 60).
    CRect(POINT p, SIZE s) : tagRECT{p.x, p.y, p.x + s.cx, p.y + s.cy} {}
    CRect(POINT topLeft, POINT bottomRight) : tagRECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    // Views left and top as a CPoint in place, so writing through the reference changes the
    // rectangle. It relies on left and top lying together in the order of x and y.
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(this); }
    // Same view over right and bottom, which follow each other in RECT.
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(this); }
    const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
    // Division drops the fraction towards zero: edges 0 and 5 give 2, edges -5 and 0 give -2. The
    // sum of opposite edges must fit in a LONG.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    // Hands out the rectangle itself, so a Win32 call given it writes its result here.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    // True when the width or height is zero or negative, so a rectangle with crossed edges counts
    // as empty.
    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    // Stricter than IsRectEmpty: (5, 5, 5, 5) is empty but not null.
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // The left and top edges are inside, the right and bottom ones are not. Crossed edges match no
    // point, so normalize first.
    BOOL PtInRect(POINT p) const { return ::PtInRect(this, p); }
    BOOL EqualRect(const RECT* r) const { return ::EqualRect(this, r); }
    void SetRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void CopyRect(const RECT* r) { ::CopyRect(this, r); }
    void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
    void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
    // right is set first because Width() still needs the old left. Moving edges 10 and 30 to 5
    // gives right 20 + 5 = 25, then left 5.
    void MoveToX(int x) { right = Width() + x, left = x; }
    void MoveToY(int y) { bottom = Height() + y, top = y; }
    void MoveToXY(int x, int y) { MoveToX(x), MoveToY(y); }
    void MoveToXY(POINT p) { MoveToXY(p.x, p.y); }
    // Moves both opposite edges outwards, so the width grows by twice dx: edges 10 and 20 with dx
    // 3 become 7 and 23.
    void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
    void InflateRect(SIZE s) { InflateRect(s.cx, s.cy); }
    // Here each side has its own amount, and the width grows by l + r.
    void InflateRect(int l, int t, int r, int b) { left -= l, top -= t, right += r, bottom += b; }
    void InflateRect(const RECT* r) { InflateRect(r->left, r->top, r->right, r->bottom); }
    void DeflateRect(int dx, int dy) { ::InflateRect(this, -dx, -dy); }
    void DeflateRect(SIZE s) { DeflateRect(s.cx, s.cy); }
    // Nothing stops the edges from crossing when the amounts exceed the size.
    void DeflateRect(int l, int t, int r, int b) { left += l, top += t, right -= r, bottom -= b; }
    void DeflateRect(const RECT* r) { DeflateRect(r->left, r->top, r->right, r->bottom); }
    void NormalizeRect();
    // Returns FALSE and sets this rectangle to zeros when the two do not overlap; sharing only an
    // edge is no overlap.
    BOOL IntersectRect(const RECT* a, const RECT* b) { return ::IntersectRect(this, a, b); }
    // The smallest rectangle around both. An empty source is ignored, so its position does not
    // stretch the result.
    BOOL UnionRect(const RECT* a, const RECT* b) { return ::UnionRect(this, a, b); }
    // The result must be a rectangle, so b is cut away only where it spans a fully in one
    // direction. From (0, 0, 10, 10), taking (6, 0, 12, 10) leaves (0, 0, 6, 10), while (6, 6, 12,
    // 12) changes nothing.
    BOOL SubtractRect(const RECT* a, const RECT* b) { return ::SubtractRect(this, a, b); }

    friend bool operator==(const RECT& a, const RECT& b) { return ::EqualRect(&a, &b) != 0; }
    friend bool operator!=(const RECT& a, const RECT& b) { return ::EqualRect(&a, &b) == 0; }
    CRect& operator=(const RECT& r) { CopyRect(&r); return *this; }
    CRect& operator+=(POINT p) { OffsetRect(p.x, p.y); return *this; }
    CRect& operator-=(POINT p) { OffsetRect(-p.x, -p.y); return *this; }
    CRect& operator+=(SIZE s) { OffsetRect(s.cx, s.cy); return *this; }
    CRect& operator-=(SIZE s) { OffsetRect(-s.cx, -s.cy); return *this; }
    // Becomes (0, 0, 0, 0) when the two do not overlap.
    CRect& operator&=(const RECT& r) { ::IntersectRect(this, this, &r); return *this; }
    CRect& operator|=(const RECT& r) { ::UnionRect(this, this, &r); return *this; }
    // Works on a copy, so this rectangle stays as it was.
    CRect operator+(POINT p) const { CRect r(*this); r.OffsetRect(p.x, p.y); return r; }
    CRect operator-(POINT p) const { CRect r(*this); r.OffsetRect(-p.x, -p.y); return r; }
    CRect operator&(const RECT& o) const { CRect r; ::IntersectRect(&r, this, &o); return r; }
    CRect operator|(const RECT& o) const { CRect r; ::UnionRect(&r, this, &o); return r; }
};
