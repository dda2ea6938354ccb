// A set of pixels held as y-x banded rectangles (pixman's region), with the
// GDI combine operations. Rectangles are half-open: right and bottom excluded.
#pragma once

#include <vector>

#include "platform/base/Types.h"

struct pixman_region32;

namespace marlevo::gdi {

class Region {
public:
    Region();
    explicit Region(const RECT& r);
    Region(const Region& other);
    Region& operator=(const Region& other);
    Region(Region&& other) noexcept;
    Region& operator=(Region&& other) noexcept;
    ~Region();

    // Builds a region from rows of spans (may overlap; they are merged).
    static Region fromRects(const std::vector<RECT>& rects);

    void setRect(const RECT& r);
    void clear();
    bool empty() const;
    RECT bounds() const;
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int complexity() const;
    std::vector<RECT> rects() const;
    int rectCount() const;
    const RECT* data(int* count) const;

    bool contains(int x, int y) const;
    bool intersectsRect(const RECT& r) const;
    bool operator==(const Region& other) const;

    void offset(int dx, int dy);
    void intersect(const Region& other);
    void unite(const Region& other);
    void subtract(const Region& other);
    void exclusiveOr(const Region& other);
    void intersectRect(const RECT& r);

private:
    pixman_region32* m_region;
};

}  // namespace marlevo::gdi
