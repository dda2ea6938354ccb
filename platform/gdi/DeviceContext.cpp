/*
 * Turns logical coordinates into surface pixels and keeps the drawing state with its save stack. A
 * point goes through world and page mapping in toDevice, then mirroring and the DC origin in
 * deviceToSurface; fromDevice starts from device space, not from the surface. The effective clip
 * is cached: a change to the surface, the visible region or the application clip must clear
 * m_clipValid, and the next clip() call rebuilds it.
 */
#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace marlevo::gdi {

namespace {
constexpr size_t kMaxSavedStates = 4096;  // nesting deeper than this is a caller's leak

// Coordinates near the ends of a LONG stay at the end instead of wrapping
// to the other side: a rectangle far out of view stays out of view.
LONG Saturated(int64_t value)
{
    return LONG(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// NaN has to be caught first: clamp would let it through, and converting it to LONG is undefined.
LONG SaturatedReal(double value)
{
    if (std::isnan(value))
        return 0;
    return LONG(std::clamp(std::round(value), double(INT32_MIN), double(INT32_MAX)));
}

// Rounds half away from zero for either sign of den: 5 * 1 / 2 gives (5 + 1) / 2 = 3, and -5 gives
// (-5 - 1) / 2 = -3. A zero den leaves the value unscaled.
LONG ScaleRounded(int64_t value, int64_t num, int64_t den)
{
    if (den == 0)
        return Saturated(value);
    // In 128 bits: a coordinate far past an int times an extent may pass 2^63.
    const __int128 product = static_cast<__int128>(value) * num;
    const __int128 half = (den < 0 ? -den : den) / 2;
    const __int128 rounded = (product < 0) != (den < 0) ? (product - (den < 0 ? -half : half)) / den
                                                        : (product + (den < 0 ? -half : half)) / den;
    return LONG(std::clamp<__int128>(rounded, INT32_MIN, INT32_MAX));
}
}  // namespace

// Surface and Info kinds both register as OBJ_DC; LookupDc relies on these two object types.
DeviceContext::DeviceContext(Kind kind, int dpi) : GdiObject(kind == Kind::Memory ? OBJ_MEMDC : OBJ_DC), m_kind(kind), m_dpi(dpi)
{
}

// The returned depth is the level that restore() takes to come back to this state; 0 means nothing
// was saved. Surface, origin, visible region and path are outside DcState and are not saved.
int DeviceContext::save()
{
    if (m_saved.size() >= kMaxSavedStates)
        return 0;
    m_saved.push_back(m_state);
    return int(m_saved.size());
}

bool DeviceContext::restore(int level)
{
    const int depth = int(m_saved.size());
    // Negative levels count back from the top: at depth 3, -1 gives 3 and -3 gives 1. Level 0
    // fails the range check below.
    const int target = level < 0 ? depth + level + 1 : level;
    if (target < 1 || target > depth)
        return false;
    m_state = m_saved[size_t(target - 1)];
    // The restored level goes too, along with those above it: restore(1) empties the stack.
    m_saved.resize(size_t(target - 1));
    // The application's clip came back with the state, so the cached one may no longer match.
    m_clipValid = false;
    return true;
}

// A null visible region means the whole surface; m_visible then keeps its old value, which
// m_hasVisible masks.
void DeviceContext::attachSurface(std::shared_ptr<Surface> surface, POINT origin, const Region* visible)
{
    m_surface = std::move(surface);
    m_origin = origin;
    m_hasVisible = visible != nullptr;
    if (visible)
        m_visible = *visible;
    m_clipValid = false;
}

SIZE DeviceContext::deviceSize() const
{
    if (m_hasVisible) {
        // Device x starts at the origin, so the size reaches from there to the far edge of the
        // visible bounds: right 300 with origin 80 gives 220, wherever the region's left edge is.
        const RECT b = m_visible.bounds();
        return SIZE{b.right - m_origin.x, b.bottom - m_origin.y};
    }
    if (!m_surface)
        return SIZE{0, 0};
    return SIZE{m_surface->width() - m_origin.x, m_surface->height() - m_origin.y};
}

// Without a surface the clip is empty. The reference is to the cached member, so a later rebuild
// changes what the caller sees.
const Region& DeviceContext::clip()
{
    if (m_clipValid)
        return m_clip;
    m_clip.clear();
    if (m_surface) {
        m_clip.setRect(RECT{0, 0, m_surface->width(), m_surface->height()});
        if (m_hasVisible)
            m_clip.intersect(m_visible);
        if (m_state.hasClip) {
            // A copy is shifted to surface coordinates; the state's own region must stay in device
            // coordinates for later rebuilds.
            Region app(m_state.clip);
            app.offset(m_origin.x, m_origin.y);
            m_clip.intersect(app);
        }
    }
    m_clipIsRect = m_clip.rectCount() <= 1;
    m_clipValid = true;
    return m_clip;
}

bool DeviceContext::clipIsRect()
{
    // Refreshes m_clipIsRect, which is set only on a rebuild. An empty clip counts as a rectangle.
    clip();
    return m_clipIsRect;
}

namespace {

// The page mapping (window to viewport) of one axis in floating point.
double PageAxis(double v, LONG windowOrg, LONG windowExt, LONG viewportOrg, LONG viewportExt)
{
    // With window 10/100 and viewport 5/200 (origin/extent), 30 maps to 20 * 200 / 100 + 5 = 45.
    // Swapping the window and viewport arguments gives the inverse, as fromDevice does.
    return (v - windowOrg) * double(viewportExt) / double(windowExt) + viewportOrg;
}

double WorldScale(const XFORM& w)
{
    // The root of the determinant is the even scale that changes areas equally: a pure rotation
    // gives 1, scaling by 2 and 8 gives 4.
    return std::sqrt(std::fabs(double(w.eM11) * w.eM22 - double(w.eM12) * w.eM21));
}

}  // namespace

POINT DeviceContext::toDevice(LONG x, LONG y) const
{
    const DcState& s = m_state;
    if (!s.worldIsIdentity) {
        // World then page, rounded once.
        const XFORM& w = s.world;
        const double wx = x * double(w.eM11) + y * double(w.eM21) + w.eDx;
        const double wy = x * double(w.eM12) + y * double(w.eM22) + w.eDy;
        const bool text = s.mapMode == MM_TEXT;
        const double dx = PageAxis(wx, s.windowOrg.x, text ? 1 : s.windowExt.cx, s.viewportOrg.x,
                                   text ? 1 : s.viewportExt.cx);
        const double dy = PageAxis(wy, s.windowOrg.y, text ? 1 : s.windowExt.cy, s.viewportOrg.y,
                                   text ? 1 : s.viewportExt.cy);
        return POINT{SaturatedReal(dx), SaturatedReal(dy)};
    }
    if (s.mapMode == MM_TEXT)
        return POINT{Saturated(int64_t(x) - s.windowOrg.x + s.viewportOrg.x),
                     Saturated(int64_t(y) - s.windowOrg.y + s.viewportOrg.y)};
    // The origin is subtracted in 64 bits, since two LONGs far apart would overflow 32.
    return POINT{Saturated(int64_t(ScaleRounded(int64_t(x) - s.windowOrg.x, s.viewportExt.cx, s.windowExt.cx)) +
                           s.viewportOrg.x),
                 Saturated(int64_t(ScaleRounded(int64_t(y) - s.windowOrg.y, s.viewportExt.cy, s.windowExt.cy)) +
                           s.viewportOrg.y)};
}

POINT DeviceContext::deviceToSurface(POINT p) const
{
    // Mirroring happens in device space, before the origin is added: at width 200, x 0 becomes 199
    // and 199 becomes 0.
    if (m_state.layout & LAYOUT_RTL) {
        const SIZE size = deviceSize();
        p.x = Saturated(int64_t(size.cx) - 1 - p.x);
    }
    return POINT{Saturated(int64_t(p.x) + m_origin.x), Saturated(int64_t(p.y) + m_origin.y)};
}

POINT DeviceContext::toSurface(LONG x, LONG y) const
{
    return deviceToSurface(toDevice(x, y));
}

POINT DeviceContext::fromDevice(LONG x, LONG y) const
{
    const DcState& s = m_state;
    if (!s.worldIsIdentity) {
        const bool text = s.mapMode == MM_TEXT;
        // Undoes toDevice in reverse order, page first and then world, with no rounding in
        // between.
        const double wx = PageAxis(x, s.viewportOrg.x, text ? 1 : s.viewportExt.cx, s.windowOrg.x,
                                   text ? 1 : s.windowExt.cx);
        const double wy = PageAxis(y, s.viewportOrg.y, text ? 1 : s.viewportExt.cy, s.windowOrg.y,
                                   text ? 1 : s.windowExt.cy);
        const XFORM& w = s.world;
        const double det = double(w.eM11) * w.eM22 - double(w.eM12) * w.eM21;
        const double ux = wx - w.eDx, uy = wy - w.eDy;
        // Inverse of the 2x2 matrix, applied once the translation is off. A zero determinant gives
        // infinities or NaN, which SaturatedReal turns into a LONG limit or 0.
        return POINT{SaturatedReal((ux * w.eM22 - uy * w.eM21) / det), SaturatedReal((uy * w.eM11 - ux * w.eM12) / det)};
    }
    if (s.mapMode == MM_TEXT)
        return POINT{Saturated(int64_t(x) - s.viewportOrg.x + s.windowOrg.x),
                     Saturated(int64_t(y) - s.viewportOrg.y + s.windowOrg.y)};
    return POINT{Saturated(int64_t(ScaleRounded(int64_t(x) - s.viewportOrg.x, s.windowExt.cx, s.viewportExt.cx)) +
                           s.windowOrg.x),
                 Saturated(int64_t(ScaleRounded(int64_t(y) - s.viewportOrg.y, s.windowExt.cy, s.viewportExt.cy)) +
                           s.windowOrg.y)};
}

int DeviceContext::scaleX(int length) const
{
    const int worldLength = m_state.worldIsIdentity ? length : int(std::lround(length * WorldScale(m_state.world)));
    if (m_state.mapMode == MM_TEXT)
        return worldLength;
    // Extents of opposite sign flip the axis, but a length has no direction, hence abs. The
    // MM_TEXT return above keeps the sign of its input.
    return std::abs(ScaleRounded(worldLength, m_state.viewportExt.cx, m_state.windowExt.cx));
}

// Uses the same world factor as scaleX, even when the world stretches the axes differently; only
// the page extents differ.
int DeviceContext::scaleY(int length) const
{
    const int worldLength = m_state.worldIsIdentity ? length : int(std::lround(length * WorldScale(m_state.world)));
    if (m_state.mapMode == MM_TEXT)
        return worldLength;
    return std::abs(ScaleRounded(worldLength, m_state.viewportExt.cy, m_state.windowExt.cy));
}

bool DeviceContext::isIdentityTransform() const
{
    const DcState& s = m_state;
    // Window and viewport origins are not tested, so points may still be shifted when this is
    // true.
    return s.mapMode == MM_TEXT && !(s.layout & LAYOUT_RTL) && s.worldIsIdentity;
}

bool DeviceContext::worldTurns() const
{
    // Scaling, flips and a half turn leave both off-diagonal terms zero and do not count.
    return !m_state.worldIsIdentity && (m_state.world.eM12 != 0.0f || m_state.world.eM21 != 0.0f);
}

// Takes surface coordinates and ignores the clip. It uses m_surface directly, so reading a pixel
// does not set m_pixelsReached.
COLORREF DeviceContext::readPixel(int sx, int sy) const
{
    if (!m_surface || !m_surface->contains(sx, sy))
        return CLR_INVALID;
    return PixelToColorRef(m_surface->getPixel(sx, sy) & 0x00FFFFFFu);
}

DeviceContext* LookupDc(HDC hdc)
{
    GdiObject* object = ObjectTable::instance().lookup(hdc);
    // The static_cast below is valid only for these two kinds.
    if (!object || (object->kind() != OBJ_DC && object->kind() != OBJ_MEMDC))
        return nullptr;
    return static_cast<DeviceContext*>(object);
}

}  // namespace marlevo::gdi
