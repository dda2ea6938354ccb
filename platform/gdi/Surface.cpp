/*
 * Makes pixel buffers of 1 to 32 bits per pixel and converts their pixels to and from 0xAARRGGBB
 * words. An owned buffer comes out of a shared, mutex-guarded pool or from calloc, and its
 * unique_ptr deleter hands it back there when the surface dies; a wrapped buffer skips both. An
 * atomic counter follows the owned bytes, raised in create and lowered in the deleter. Pixel
 * access branches on the depth: 16 and 32 bits go through the channel masks, 24 bits through plain
 * bytes, and lower depths through a palette index.
 */
#include "platform/gdi/Surface.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace marlevo::gdi {

namespace {
constexpr int64_t kMaxSurfaceBytes = int64_t(1) << 31;  // 2 GiB: more is a caller's arithmetic error

// Position of the lowest set bit: 0x03E0 gives 5. Zero has to return early, because the loop below
// would never find a set bit.
int MaskShift(uint32_t mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!(mask & 1u)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Each pass clears the lowest set bit, so the loop runs once per set bit: 0x03E0 takes 5 passes.
int MaskBits(uint32_t mask)
{
    int n = 0;
    for (; mask; mask &= mask - 1)
        ++n;
    return n;
}

// Scales a channel value of `bits` bits to 8 bits, replicating high bits as hardware does.
uint32_t Expand(uint32_t value, int bits)
{
    if (bits <= 0)
        return 0;
    // Wider channels keep their top 8 bits; a 10-bit 0x3FF becomes 0xFF.
    if (bits >= 8)
        return (value >> (bits - 8)) & 0xFF;
    uint32_t out = value << (8 - bits);
    // With 5 bits, 0x10 is first shifted to 0x80, then 0x80 >> 5 adds 0x04, giving 0x84. This way
    // 0x1F reaches the full 0xFF, not 0xF8.
    out |= out >> bits;
    return out & 0xFF;
}

// Pixel buffers of surfaces lately destroyed, kept for the next surface of the same
// size: a double buffer is made and dropped on every paint, and clearing a buffer
// again costs far less than fresh pages. Huge buffers go straight back (calloc
// gives them zeroed pages lazily); the pool holds a few megabytes at most.
class BitsPool {
public:
    static BitsPool& instance()
    {
        static auto* pool = new BitsPool;  // never destroyed: surfaces die during static destruction
        return *pool;
    }

    // Returns zeroed memory on both paths, or null when calloc fails. Only an exact size match is
    // reused, since the size is also what give() later records for the buffer.
    uint8_t* take(size_t bytes)
    {
        if (Pooled(bytes)) {
            std::unique_lock guard(m_lock);
            // Searches from the back, so the most recently returned buffer of this size is taken
            // first.
            for (size_t i = m_free.size(); i-- > 0;) {
                if (m_free[i].bytes != bytes)
                    continue;
                uint8_t* bits = m_free[i].bits;
                m_free.erase(m_free.begin() + ptrdiff_t(i));
                m_held -= bytes;
                // The buffer has left the list and belongs to this caller alone, so it can be
                // cleared without making other threads wait.
                guard.unlock();
                std::memset(bits, 0, bytes);
                return bits;
            }
        }
        return static_cast<uint8_t*>(std::calloc(bytes, 1));
    }

    void give(uint8_t* bits, size_t bytes)
    {
        if (!bits)
            return;
        if (!Pooled(bytes)) {
            std::free(bits);
            return;
        }
        // Evicted buffers are collected here and freed after the lock is released, which keeps the
        // locked section short.
        std::vector<uint8_t*> dropped;
        {
            std::lock_guard guard(m_lock);
            m_free.push_back({bits, bytes});
            m_held += bytes;
            // Evicts from the front, the oldest end. Four buffers of 8 MiB just fill the 32 MiB
            // limit; a fifth pushes out the first. A single buffer is at most 8 MiB, so the one
            // just added always stays.
            while (m_held > kMaxHeld || m_free.size() > kMaxBuffers) {
                dropped.push_back(m_free.front().bits);
                m_held -= m_free.front().bytes;
                m_free.erase(m_free.begin());
            }
        }
        for (uint8_t* old : dropped)
            std::free(old);
    }

private:
    static constexpr size_t kMinPooled = size_t(1) << 16;  // smaller ones are cheap to allocate
    static constexpr size_t kMaxPooled = size_t(8) << 20;
    static constexpr size_t kMaxHeld = size_t(32) << 20;
    static constexpr size_t kMaxBuffers = 16;
    struct Buffer {
        uint8_t* bits;
        size_t bytes;
    };

    static bool Pooled(size_t bytes) { return bytes >= kMinPooled && bytes <= kMaxPooled; }

    std::mutex m_lock;
    std::vector<Buffer> m_free;  // oldest first
    size_t m_held = 0;
};

// Counterpart of Expand: narrows by dropping low bits, without rounding. With 5 bits, 0x87 becomes
// 0x10, which Expand turns into 0x84. Zero bits give 0.
uint32_t Reduce(uint32_t value8, int bits)
{
    if (bits >= 8)
        return value8 << (bits - 8);
    return value8 >> (8 - bits);
}

std::atomic<size_t>& LiveBytes()
{
    // The atomic has a trivial destructor, so surfaces that die during static destruction can
    // still update it.
    static std::atomic<size_t> bytes{0};
    return bytes;
}

}  // namespace

size_t Surface::liveBytes()
{
    return LiveBytes().load();
}

void Surface::FreeBits::operator()(uint8_t* bits) const
{
    if (bits)
        LiveBytes() -= bytes;
    BitsPool::instance().give(bits, bytes);
}

std::shared_ptr<Surface> Surface::create(int width, int height, int bitsPerPixel, bool topDown)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    switch (bitsPerPixel) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return nullptr;
    }
    // Rounds each row up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, which take 3
    // words or 12 bytes. Widening to 64 bits first keeps the product from overflowing int.
    const int64_t stride = ((int64_t(width) * bitsPerPixel + 31) / 32) * 4;
    const int64_t bytes = stride * height;
    if (stride > INT32_MAX || bytes > kMaxSurfaceBytes)
        return nullptr;
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<Surface> s(new Surface());
    // The deleter carries the byte count because the pool needs it to file the buffer by size.
    s->m_owned = std::unique_ptr<uint8_t, FreeBits>(BitsPool::instance().take(size_t(bytes)), FreeBits{size_t(bytes)});
    if (!s->m_owned)
        return nullptr;
    // Counted only after the null check: unique_ptr does not run its deleter on null, so a failed
    // allocation would never be subtracted again.
    LiveBytes() += size_t(bytes);
    s->m_bits = s->m_owned.get();
    s->m_width = width;
    s->m_height = height;
    s->m_bpp = bitsPerPixel;
    s->m_stride = int(stride);
    s->m_topDown = topDown;
    if (bitsPerPixel == 16)
        s->m_masks[0] = 0x7C00, s->m_masks[1] = 0x03E0, s->m_masks[2] = 0x001F;
    if (bitsPerPixel == 1)
        s->m_palette = {0x000000u, 0xFFFFFFu};
    return s;
}

std::shared_ptr<Surface> Surface::wrap(uint8_t* bits, int width, int height, int bitsPerPixel, bool topDown)
{
    if (!bits || width <= 0 || height <= 0)
        return nullptr;
    switch (bitsPerPixel) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return nullptr;
    }
    const int64_t stride = ((int64_t(width) * bitsPerPixel + 31) / 32) * 4;
    if (stride * height > kMaxSurfaceBytes)
        return nullptr;
    // m_owned stays null for a view, so the destructor neither frees the caller's memory nor
    // touches the live byte count.
    std::shared_ptr<Surface> s(new Surface());
    s->m_bits = bits;
    s->m_width = width;
    s->m_height = height;
    s->m_bpp = bitsPerPixel;
    s->m_stride = int(stride);
    s->m_topDown = topDown;
    if (bitsPerPixel == 16)
        s->m_masks[0] = 0x7C00, s->m_masks[1] = 0x03E0, s->m_masks[2] = 0x001F;
    return s;
}

// Changes only how pixels are read and written from now on; words already stored are not
// converted.
void Surface::setMasks(uint32_t red, uint32_t green, uint32_t blue)
{
    m_masks[0] = red;
    m_masks[1] = green;
    m_masks[2] = blue;
}

// The leftmost pixel sits in the highest bits: at 1 bit per pixel, x = 10 is bit 5 of byte 1; at 4
// bits, even x is the high nibble. Coordinates must satisfy contains().
unsigned Surface::getIndex(int x, int y) const
{
    const uint8_t* r = row(y);
    switch (m_bpp) {
    case 1: return (r[x >> 3] >> (7 - (x & 7))) & 1u;
    case 4: return (x & 1) ? (r[x >> 1] & 0x0F) : (r[x >> 1] >> 4);
    case 8: return r[x];
    default: return 0;
    }
}

// Rewrites only this pixel's bits and keeps its neighbours in the same byte. Excess high bits of
// the index are dropped, and depths above 8 are left untouched.
void Surface::setIndex(int x, int y, unsigned index)
{
    uint8_t* r = row(y);
    switch (m_bpp) {
    case 1: {
        const uint8_t bit = uint8_t(0x80u >> (x & 7));
        r[x >> 3] = (index & 1) ? (r[x >> 3] | bit) : (r[x >> 3] & ~bit);
        break;
    }
    case 4:
        if (x & 1)
            r[x >> 1] = uint8_t((r[x >> 1] & 0xF0) | (index & 0x0F));
        else
            r[x >> 1] = uint8_t((r[x >> 1] & 0x0F) | ((index & 0x0F) << 4));
        break;
    case 8: r[x] = uint8_t(index); break;
    default: break;
    }
}

unsigned Surface::nearestIndex(uint32_t rgb) const
{
    unsigned best = 0;
    int bestDistance = INT32_MAX;
    const int r = int((rgb >> 16) & 0xFF), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
    for (size_t i = 0; i < m_palette.size(); ++i) {
        const uint32_t p = m_palette[i];
        const int dr = r - int((p >> 16) & 0xFF), dg = g - int((p >> 8) & 0xFF), db = b - int(p & 0xFF);
        const int d = dr * dr + dg * dg + db * db;
        // The strict comparison lets the lowest index win a tie, as with duplicate palette
        // entries. An empty palette yields index 0.
        if (d < bestDistance) {
            bestDistance = d;
            best = unsigned(i);
            if (d == 0)
                break;
        }
    }
    return best;
}

uint32_t Surface::getPixel(int x, int y) const
{
    switch (m_bpp) {
    case 32: {
        const uint32_t v = row32(y)[x];
        // With the default masks the stored word is already in the result's layout, and this is
        // the one path that returns alpha.
        if (m_masks[0] == 0x00FF0000u && m_masks[1] == 0x0000FF00u && m_masks[2] == 0x000000FFu)
            return v;
        return (Expand((v & m_masks[0]) >> MaskShift(m_masks[0]), MaskBits(m_masks[0])) << 16) |
               (Expand((v & m_masks[1]) >> MaskShift(m_masks[1]), MaskBits(m_masks[1])) << 8) |
               Expand((v & m_masks[2]) >> MaskShift(m_masks[2]), MaskBits(m_masks[2]));
    }
    case 24: {
        const uint8_t* p = row(y) + x * 3;
        return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    }
    case 16: {
        const uint8_t* p = row(y) + x * 2;
        // Built from bytes, low byte first, so the result does not depend on the host's byte
        // order.
        const uint32_t v = uint32_t(p[0]) | (uint32_t(p[1]) << 8);
        return (Expand((v & m_masks[0]) >> MaskShift(m_masks[0]), MaskBits(m_masks[0])) << 16) |
               (Expand((v & m_masks[1]) >> MaskShift(m_masks[1]), MaskBits(m_masks[1])) << 8) |
               Expand((v & m_masks[2]) >> MaskShift(m_masks[2]), MaskBits(m_masks[2]));
    }
    default: {
        const unsigned index = getIndex(x, y);
        // An index beyond the end of the palette reads as black.
        return index < m_palette.size() ? (m_palette[index] & 0x00FFFFFFu) : 0;
    }
    }
}

void Surface::setPixel(int x, int y, uint32_t argb)
{
    switch (m_bpp) {
    case 32:
        if (m_masks[0] == 0x00FF0000u && m_masks[1] == 0x0000FF00u && m_masks[2] == 0x000000FFu) {
            row32(y)[x] = argb;
        } else {
            uint32_t v = 0;
            // Each channel is narrowed to its mask's width, then moved into place. Alpha is not
            // stored under custom masks.
            v |= (Reduce((argb >> 16) & 0xFF, MaskBits(m_masks[0])) << MaskShift(m_masks[0])) & m_masks[0];
            v |= (Reduce((argb >> 8) & 0xFF, MaskBits(m_masks[1])) << MaskShift(m_masks[1])) & m_masks[1];
            v |= (Reduce(argb & 0xFF, MaskBits(m_masks[2])) << MaskShift(m_masks[2])) & m_masks[2];
            row32(y)[x] = v;
        }
        break;
    case 24: {
        uint8_t* p = row(y) + x * 3;
        p[0] = uint8_t(argb);
        p[1] = uint8_t(argb >> 8);
        p[2] = uint8_t(argb >> 16);
        break;
    }
    case 16: {
        uint32_t v = 0;
        v |= (Reduce((argb >> 16) & 0xFF, MaskBits(m_masks[0])) << MaskShift(m_masks[0])) & m_masks[0];
        v |= (Reduce((argb >> 8) & 0xFF, MaskBits(m_masks[1])) << MaskShift(m_masks[1])) & m_masks[1];
        v |= (Reduce(argb & 0xFF, MaskBits(m_masks[2])) << MaskShift(m_masks[2])) & m_masks[2];
        uint8_t* p = row(y) + x * 2;
        p[0] = uint8_t(v);
        p[1] = uint8_t(v >> 8);
        break;
    }
    // Palette depths store the closest entry's index, so reading the pixel back gives that entry's
    // colour, not necessarily the one passed in.
    default: setIndex(x, y, nearestIndex(argb & 0x00FFFFFFu)); break;
    }
}

}  // namespace marlevo::gdi
