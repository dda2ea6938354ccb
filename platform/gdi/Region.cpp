/*
 * Wraps a heap-allocated pixman region in a value type that owns it. Every constructor first runs
 * the default one, so the pointer is set and initialised before anything is copied, swapped or
 * built. The combine operations change the region in place and leave merging and banding to
 * pixman. Rectangles coming in are clamped and empty ones dropped, while results go out as copies
 * or, through data(), as a view of pixman's own storage.
 */
#include "platform/gdi/Region.h"

#include <pixman.h>

namespace marlevo::gdi {

namespace {
constexpr int kCoordinateLimit = 1 << 27;  // pixman keeps 32-bit coordinates; stay far from overflow

// Limits a value to plus or minus 134217728, so even the difference of two clamped edges, at most
// 268435456, fits in an int.
int Clamp(LONG v)
{
    return v < -kCoordinateLimit ? -kCoordinateLimit : (v > kCoordinateLimit ? kCoordinateLimit : int(v));
}
}  // namespace

Region::Region() : m_region(new pixman_region32_t)
{
    pixman_region32_init(m_region);
}

Region::Region(const RECT& r) : Region()
{
    setRect(r);
}

Region::Region(const Region& other) : Region()
{
    pixman_region32_copy(m_region, other.m_region);
}

Region& Region::operator=(const Region& other)
{
    if (this != &other)
        pixman_region32_copy(m_region, other.m_region);
    return *this;
}

// The swap leaves the source as a valid empty region.
Region::Region(Region&& other) noexcept : Region()
{
    std::swap(m_region, other.m_region);
}

// Swapping hands the old contents to the source, which frees them when it is destroyed. Moving
// onto itself changes nothing.
Region& Region::operator=(Region&& other) noexcept
{
    std::swap(m_region, other.m_region);
    return *this;
}

Region::~Region()
{
    pixman_region32_fini(m_region);
    delete m_region;
}

Region Region::fromRects(const std::vector<RECT>& rects)
{
    Region out;
    std::vector<pixman_box32_t> boxes;
    boxes.reserve(rects.size());
    for (const RECT& r : rects) {
        if (r.right > r.left && r.bottom > r.top)
            boxes.push_back({Clamp(r.left), Clamp(r.top), Clamp(r.right), Clamp(r.bottom)});
    }
    if (boxes.empty())
        return out;
    // The init call overwrites the structure without freeing it, so the default region is finished
    // first. pixman then merges overlapping boxes and sorts them into bands.
    pixman_region32_fini(out.m_region);
    pixman_region32_init_rects(out.m_region, boxes.data(), int(boxes.size()));
    return out;
}

void Region::setRect(const RECT& r)
{
    // Old storage is released first, and both branches below initialise the region again, so it is
    // never left finished.
    pixman_region32_fini(m_region);
    if (r.right > r.left && r.bottom > r.top)
        pixman_region32_init_rect(m_region, Clamp(r.left), Clamp(r.top), unsigned(Clamp(r.right) - Clamp(r.left)),
                                  unsigned(Clamp(r.bottom) - Clamp(r.top)));
    else
        pixman_region32_init(m_region);
}

void Region::clear()
{
    pixman_region32_clear(m_region);
}

bool Region::empty() const
{
    return !pixman_region32_not_empty(m_region);
}

RECT Region::bounds() const
{
    if (empty())
        return RECT{0, 0, 0, 0};
    const pixman_box32_t* b = pixman_region32_extents(m_region);
    return RECT{b->x1, b->y1, b->x2, b->y2};
}

// Empty answers 1, not 0, which keeps it apart from the ERROR value that the region API returns.
int Region::complexity() const
{
    const int n = pixman_region32_n_rects(m_region);
    return n == 0 ? 1 /*NULLREGION*/ : (n == 1 ? 2 /*SIMPLEREGION*/ : 3 /*COMPLEXREGION*/);
}

std::vector<RECT> Region::rects() const
{
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(m_region, &n);
    std::vector<RECT> out;
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        out.push_back(RECT{boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
    return out;
}

int Region::rectCount() const
{
    return pixman_region32_n_rects(m_region);
}

// Points into the region's own storage without copying: the pointer is good only until the region
// is changed or destroyed. Use rects() for a list that must last.
const RECT* Region::data(int* count) const
{
    static_assert(sizeof(pixman_box32_t) == sizeof(RECT), "box and RECT share a layout");
    return reinterpret_cast<const RECT*>(pixman_region32_rectangles(m_region, count));
}

bool Region::contains(int x, int y) const
{
    return pixman_region32_contains_point(m_region, x, y, nullptr);
}

bool Region::intersectsRect(const RECT& r) const
{
    if (r.right <= r.left || r.bottom <= r.top)
        return false;
    pixman_box32_t box{Clamp(r.left), Clamp(r.top), Clamp(r.right), Clamp(r.bottom)};
    // Both a full and a partial overlap count; only a rectangle wholly outside gives false.
    return pixman_region32_contains_rectangle(m_region, &box) != PIXMAN_REGION_OUT;
}

bool Region::operator==(const Region& other) const
{
    return pixman_region32_equal(m_region, other.m_region);
}

void Region::offset(int dx, int dy)
{
    pixman_region32_translate(m_region, dx, dy);
}

void Region::intersect(const Region& other)
{
    pixman_region32_intersect(m_region, m_region, other.m_region);
}

void Region::unite(const Region& other)
{
    pixman_region32_union(m_region, m_region, other.m_region);
}

void Region::subtract(const Region& other)
{
    pixman_region32_subtract(m_region, m_region, other.m_region);
}

void Region::exclusiveOr(const Region& other)
{
    // The common part must be saved before unite changes this region. For spans 0-10 and 5-15,
    // both is 5-10 and the union 0-15, which leaves 0-5 and 10-15.
    Region both(*this);
    both.intersect(other);
    unite(other);
    subtract(both);
}

void Region::intersectRect(const RECT& r)
{
    intersect(Region(r));
}

}  // namespace marlevo::gdi
