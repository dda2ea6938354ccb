// Anti-aliased lines, ellipses, arcs and round-cornered frames of CKTDrawManager.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "toolkit/core/DrawManager.h"

namespace {
// Marks a colour as absent: an absent fill or frame is skipped or replaced by the other colour.
// The value has bits above the 24 colour bits, so no RGB() result equals it.
constexpr COLORREF kShapesNoColor = COLORREF(-1);
constexpr double kTurn = 2 * std::numbers::pi;

// Premultiplied pixel of colour c at coverage k.
DWORD CoveragePixel(COLORREF c, double k)
{
    // Truncates, as does the alpha, so a component never exceeds the alpha. At k = 0.25 a
    // component of 255 gives int(63.75) = 63. Red goes to bits 16 to 23, the reverse of its place
    // in a COLORREF.
    auto part = [k](int v) { return DWORD(int(v * k)); };
    return (DWORD(int(255 * k)) << 24) | (part(GetRValue(c)) << 16) | (part(GetGValue(c)) << 8) | part(GetBValue(c));
}

// The pixel of coverage 1 - k, written so that it and CoveragePixel(c, k) add up to c exactly.
DWORD ComplementPixel(COLORREF c, double k)
{
    // Subtracts the same truncated share that CoveragePixel keeps instead of multiplying by 1 - k.
    // For 255 at k = 0.25 that is 255 - 63 = 192, and 63 + 192 is 255 again; two separate
    // truncations could lose one.
    auto part = [k](int v) { return DWORD(v - int(v * k)); };
    return (DWORD(255 - int(255 * k)) << 24) | (part(GetRValue(c)) << 16) | (part(GetGValue(c)) << 8) |
           part(GetBValue(c));
}

// The inner edge pixel over a fill: the edge colour at coverage k on the opaque fill.
DWORD FillBlendPixel(COLORREF fill, COLORREF c, double k)
{
    // With fill 200, edge colour 100 and k = 0.25 a component becomes 150 + 25 = 175. The alpha
    // stays full because the fill behind is opaque.
    auto part = [k](int f, int v) { return DWORD(int(f * (1 - k) + int(v * k))); };
    return 0xFF000000u | (part(GetRValue(fill), GetRValue(c)) << 16) |
           (part(GetGValue(fill), GetGValue(c)) << 8) | part(GetBValue(fill), GetBValue(c));
}

// Writes into a bottom-up buffer by buffer row; writes outside are dropped.
struct Buffer {
    DWORD* bits;
    int width, height;
    void Set(int x, int row, DWORD pixel) const
    {
        // The outline code relies on this test: it writes pixel pairs without checking whether one
        // of them lies past the border of the buffer.
        if (x >= 0 && x < width && row >= 0 && row < height)
            bits[size_t(row) * size_t(width) + size_t(x)] = pixel;
    }
    // Unlike Set, this has no range check, so the caller must pass a column and row inside the
    // buffer.
    DWORD Get(int x, int row) const { return bits[size_t(row) * size_t(width) + size_t(x)]; }
};

// Inner pixel of an edge pair: the coverage pixel, or the fill blend when a fill lies behind.
DWORD InnerPixel(COLORREF fill, COLORREF c, double k)
{
    return fill == kShapesNoColor ? CoveragePixel(c, k) : FillBlendPixel(fill, c, k);
}

// Brings an angle in radians into the turn that starts at 0. fmod keeps the sign, so -450 degrees
// first becomes -90 and then 270.
double NormalizeAngle(double radians)
{
    if (std::fabs(radians) >= kTurn)
        radians = std::fmod(radians, kTurn);
    if (radians < 0)
        radians += kTurn;
    return radians;
}

// Direction of a point from the centre, on the same scale as NormalizeAngle so that the two can be
// compared. Buffer rows run bottom-up, so a positive dy points up in the image and angles grow
// counter-clockwise from the right.
double PointAngle(double dx, double dy)
{
    if (dy == 0)
        return dx < 0 ? std::numbers::pi : 0.0;
    double a = std::atan2(dy, dx);
    return a < 0 ? a + kTurn : a;
}

// Boundary pixels of an ellipse of radii (rx, ry) centred at (rx, ry) in buffer rows:
// columns first, then rows; each accepted boundary point writes an outer/inner pixel pair.
// accept(dx, dy, dashIndex) decides whether a point is drawn.
template <typename Accept>
void WalkEllipseOutline(const Buffer& b, double rx, double ry, COLORREF fill, COLORREF c, Accept accept)
{
    // rx * rx / d is the horizontal distance from the centre at which the curve slopes at 45
    // degrees. Between those points each column meets the flat top and bottom once; the steeper
    // sides are walked by rows, which leaves no holes. Both radii must be above zero.
    const double d = std::sqrt(rx * rx + ry * ry);
    int n = 0;
    // With both radii 50 the columns run from 14 to 86 and the rows below from 15 to 85. n
    // advances in the loop header, so skipped points count too, and it runs on into the row loop;
    // opposite points share one index and so the same dash state.
    for (int x = int(std::floor(rx - rx * rx / d)); x <= int(std::ceil(rx + rx * rx / d)); ++x, ++n) {
        const double v = 1 - ((x - rx) / rx) * ((x - rx) / rx);
        // Rounding the limits outwards can put a column just past the ellipse, where the square
        // root would have no real value.
        if (v < 0)
            continue;
        const double s = ry * std::sqrt(v);
        if (accept(x - rx, s, n)) {
            // D is the pixel at or outside the boundary. For a boundary at 90.3, D is 91 and k is
            // 0.7: row 91 gets 0.3 of the colour and row 90 the other 0.7.
            const int D = int(std::ceil(ry + s));
            const double k = D - (ry + s);
            b.Set(x, D, ComplementPixel(c, k));
            b.Set(x, D - 1, InnerPixel(fill, c, k));
        }
        if (accept(x - rx, -s, n)) {
            const int U = int(std::floor(ry - s));
            const double k = (ry - s) - U;
            b.Set(x, U, ComplementPixel(c, k));
            b.Set(x, U + 1, InnerPixel(fill, c, k));
        }
    }
    // These limits round inwards, as the column pass already reached past the 45 degree points.
    // Set replaces what is there, so the row pass wins where the two overlap.
    for (int y = int(std::ceil(ry - ry * ry / d)); y <= int(std::floor(ry + ry * ry / d)); ++y, ++n) {
        const double v = 1 - ((y - ry) / ry) * ((y - ry) / ry);
        if (v < 0)
            continue;
        const double s = rx * std::sqrt(v);
        if (accept(-s, y - ry, n)) {
            const int L = int(std::floor(rx - s));
            const double k = (rx - s) - L;
            b.Set(L, y, ComplementPixel(c, k));
            b.Set(L + 1, y, InnerPixel(fill, c, k));
        }
        if (accept(s, y - ry, n)) {
            const int Rt = int(std::ceil(rx + s));
            const double k = Rt - (rx + s);
            b.Set(Rt, y, ComplementPixel(c, k));
            b.Set(Rt - 1, y, InnerPixel(fill, c, k));
        }
    }
}
// The part of a line the target can show: its clip box widened by a few
// pixels, so that the ends' shading stays as it was (Liang-Barsky). FALSE
// for a line outside it or with a coordinate that is not finite; a line of
// millions of pixels would otherwise be rasterised through a buffer of its size.
bool ClipLineToTarget(CDC& dc, double& x1, double& y1, double& x2, double& y2)
{
    for (double value : {x1, y1, x2, y2})
        if (!std::isfinite(value)) return false;
    // If the clip box can't be read, the line is drawn at its full length.
    CRect box;
    if (::GetClipBox(dc.GetSafeHdc(), &box) == ERROR) return true;
    constexpr int kShadingMargin = 4;
    box.InflateRect(kShadingMargin, kShadingMargin);
    const double dx = x2 - x1, dy = y2 - y1;
    double t0 = 0.0, t1 = 1.0;
    // Each index is one side of the box: left, right, top, bottom. p is the line's movement
    // towards the outside of that side, q the start's distance inside it, and q / p the parameter
    // from 0 to 1 at which the line crosses it.
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {x1 - box.left, box.right - x1, y1 - box.top, box.bottom - y1};
    for (int i = 0; i < 4; ++i) {
        // A line parallel to this side never crosses it: it is rejected if it lies outside,
        // otherwise the side sets no limit.
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the line enters through this side, so it can only raise the start; a
        // positive p can only lower the end. From x = -100 to 100 with the left side at -4, t is
        // -96 / -200 = 0.48, and the new start is -4.
        if (p[i] < 0.0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const double sx = x1, sy = y1;
    // An end is recomputed only when it was really cut, so an uncut end keeps its exact
    // coordinates and shading. Both new points derive from the original start.
    if (t1 < 1.0) {
        x2 = sx + t1 * dx;
        y2 = sy + t1 * dy;
    }
    if (t0 > 0.0) {
        x1 = sx + t0 * dx;
        y1 = sy + t0 * dy;
    }
    return true;
}

}  // namespace

// Draws a line one pixel wide by stepping along its longer axis and sharing the colour between the
// two pixels nearest to it across that axis. The ends are weighted by how much of their pixel the
// line covers. Nothing is drawn for no colour, for equal ends or for a line outside the target.
void CKTDrawManager::PaintAntialiasedLine(double x1, double y1, double x2, double y2, COLORREF color,
                                          int dashStyle)
{
    if (color == kShapesNoColor)
        return;
    if (!ClipLineToTarget(m_dc, x1, y1, x2, y2))
        return;
    double dx = x2 - x1, dy = y2 - y1;
    if (dx == 0 && dy == 0)
        return;
    // After the swap the first coordinate is the major axis, so the gradient stays within -1 and 1
    // and one pixel pair per step leaves no gaps. It also keeps dx from being zero in the
    // division, as equal ends have returned already.
    const bool steep = std::fabs(dy) >= std::fabs(dx);
    if (steep) {
        std::swap(x1, y1);
        std::swap(x2, y2);
    }
    // The loop below only counts upwards, so the end with the smaller major coordinate comes
    // first. Dashes are counted from that end, whichever end the caller named first.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    dx = x2 - x1;
    dy = y2 - y1;
    const double gradient = dy / dx;
    // The end pixel is the nearest whole position, and ye is the line's minor coordinate there.
    // gap is the part of that pixel the line covers: a start at 10.25 covers pixel 10, which spans
    // 9.5 to 10.5, by 0.25.
    const int xe = RoundHalfUp(x1);
    const double ye = y1 + gradient * (xe - x1);
    const double gap = 1 - FractionalPart(x1 + 0.5);
    const int xe2 = RoundHalfUp(x2);
    const double ye2 = y2 + gradient * (xe2 - x2);
    // Measured from the other side: an end at 20.25 covers 0.75 of pixel 20.
    const double gap2 = FractionalPart(x2 + 0.5);
    // The buffer in line coordinates (major, minor), then in image coordinates.
    const int minorLow = std::min(int(ye), int(ye2)), minorHigh = std::max(int(ye), int(ye2)) + 1;
    // The minor range includes the second pixel of each pair, and CRect excludes its right and
    // bottom edges, hence the further 1. For ye = 4.3 and ye2 = 7.8 the pixels are 4 to 8 and the
    // limits 4 and 9.
    const CRect lineArea(xe, minorLow, xe2 + 1, minorHigh + 1);
    const CRect area = steep ? CRect(lineArea.top, lineArea.left, lineArea.bottom, lineArea.right) : lineArea;
    PaintThroughBuffer(area, 1, FALSE, [&](DWORD* bits, int width, int height) {
        const Buffer b{bits, width, height};
        auto plot = [&](int major, int minor, DWORD pixel) {
            // Undoes the axis swap, then turns the image row into a bottom-up buffer row.
            const int x = steep ? minor : major, y = steep ? major : minor;
            b.Set(x - area.left, height - 1 - (y - area.top), pixel);
        };
        // Only a solid line gets its partly covered end pixels; a dashed one consists of the inner
        // pixels alone. With ye = 4.3 and gap = 0.25 the pair gets 0.7 * 0.25 = 0.175 and 0.3 *
        // 0.25 = 0.075.
        if (dashStyle == PS_SOLID) {
            const double f1 = FractionalPart(ye), f2 = FractionalPart(ye2);
            plot(xe, int(ye), CoveragePixel(color, (1 - f1) * gap));
            plot(xe, int(ye) + 1, CoveragePixel(color, f1 * gap));
            plot(xe2, int(ye2), CoveragePixel(color, (1 - f2) * gap2));
            plot(xe2, int(ye2) + 1, CoveragePixel(color, f2 * gap2));
        }
        double intery = ye + gradient;
        // intery advances in the loop header, so it follows the line through the dash gaps as
        // well.
        for (int x = xe + 1; x <= xe2 - 1; ++x, intery += gradient) {
            if (IsDashGap(dashStyle, x - (xe + 1)))
                continue;
            const double f = FractionalPart(intery);
            // Both pixels use the same f, so together they carry exactly the full colour at each
            // step.
            plot(x, int(intery), ComplementPixel(color, f));
            plot(x, int(intery) + 1, CoveragePixel(color, f));
        }
    });
}

// Fills the ellipse inscribed in the rectangle row by row, then walks its outline over the fill.
// The order matters: the inner outline pixels are already blended with the fill colour and must
// replace the plain fill pixels.
void CKTDrawManager::PaintEllipse(CRect rect, COLORREF fill, COLORREF outline, int dashStyle)
{
    if (fill == kShapesNoColor && outline == kShapesNoColor)
        return;
    // Without an outline colour the edge is still walked, in the fill colour, which smooths the
    // border of the fill.
    if (outline == kShapesNoColor)
        outline = fill;
    PaintThroughBuffer(rect, 3, FALSE, [&](DWORD* bits, int width, int height) {
        const Buffer b{bits, width, height};
        // The radii run between pixel centres: a width of 11 gives rx = 5, with the centre on
        // column 5 and the extremes on columns 0 and 10.
        const double rx = (width - 1) / 2.0, ry = (height - 1) / 2.0;
        if (fill != kShapesNoColor) {
            const DWORD pixel = OpaquePixel(fill);
            for (int i = 0; i <= int(std::floor(2 * ry)); ++i) {
                const double t = (i - ry) / ry;
                if (1 - t * t < 0)
                    continue;
                const double s = std::sqrt(1 - t * t) * rx;
                // Rounding inwards fills only pixels whose centres lie within the curve; the
                // partly covered ones are left to the outline.
                for (int x = int(std::ceil(rx - s)); x <= int(std::floor(rx + s)); ++x)
                    b.Set(x, i, pixel);
            }
        }
        WalkEllipseOutline(b, rx, ry, fill, outline,
                           [&](double, double, int n) { return !IsDashGap(dashStyle, n); });
    });
}

// Draws the part of the inscribed ellipse's outline between two angles given in degrees. It walks
// the whole outline and keeps the points whose direction lies in the span.
void CKTDrawManager::PaintArcAntialiased(CRect rect, double startAngle, double endAngle, BOOL clockwise,
                                         COLORREF color, int dashStyle)
{
    if (color == kShapesNoColor)
        return;
    rect.NormalizeRect();
    if (rect.Width() <= 0)
        return;
    // An ellipse this thin is drawn as a straight line through its middle, and the angles are
    // ignored. Larger sizes give radii of at least 1, which the outline walk divides by.
    if (rect.Width() <= 2 || rect.Height() <= 2) {
        if (rect.Height() <= 0)
            return;
        if (rect.Width() > 2) {
            const int y = (rect.top + rect.bottom) / 2;
            PaintLine(rect.left, y, rect.right, y, color, dashStyle);
        } else {
            const int x = (rect.left + rect.right) / 2;
            PaintLine(x, rect.top, x, rect.bottom, color, dashStyle);
        }
        return;
    }
    double a = NormalizeAngle(startAngle * std::numbers::pi / 180);
    double b = NormalizeAngle(endAngle * std::numbers::pi / 180);
    // Makes the span continuous across angle 0. Counter-clockwise from 300 to 30 becomes 300 to
    // 390; clockwise from 30 to 300 becomes 390 down to 300, which the swap below turns into the
    // same span.
    if (!clockwise) {
        if (b < a)
            b += kTurn;
    } else if (b > a) {
        a += kTurn;
    }
    if (a > b)
        std::swap(a, b);
    // The span may reach past a full turn while theta doesn't, so theta is also tried one turn
    // later: 10 degrees lies in 300 to 390 as 370.
    auto covered = [a, b](double theta) {
        return (a <= theta && theta <= b) || (a <= theta + kTurn && theta + kTurn <= b);
    };
    PaintThroughBuffer(rect, 1, FALSE, [&](DWORD* bits, int width, int height) {
        const Buffer buffer{bits, width, height};
        const double rx = (width - 1) / 2.0, ry = (height - 1) / 2.0;
        WalkEllipseOutline(buffer, rx, ry, kShapesNoColor, color, [&](double dx, double dy, int n) {
            return covered(PointAngle(dx, dy)) && !IsDashGap(dashStyle, n);
        });
    });
}

// Builds the corners and edges of the lower rows in a buffer, then mirrors them to the right and
// to the top. With a clip rectangle the frame is built at full size elsewhere and only the visible
// part is copied. A null or empty clip means no clipping.
void CKTDrawManager::PaintRoundedFrameRect(CRect rect, CSize corner, COLORREF fill, COLORREF frame,
                                           const CRect* clip)
{
    if (fill == kShapesNoColor && frame == kShapesNoColor)
        return;
    rect.NormalizeRect();
    const int width = rect.Width(), height = rect.Height();
    if (width <= 2 || height <= 2)
        return;
    const bool clipped = clip && !clip->IsRectEmpty();
    const int cw = std::min<int>(corner.cx, width), ch = std::min<int>(corner.cy, height);
    if (cw <= 2 || ch <= 2) {
        CRect square = rect;
        if (clipped)
            square.IntersectRect(&square, clip);
        PaintFrameRect(square, fill, frame);
        return;
    }
    if (frame == kShapesNoColor)
        frame = fill;
    // The smaller corner size serves both directions, so the corners are circular. For c = 11 the
    // radius r0 is 5 and hd, where the straight edges begin, is 5 as well.
    const int c = std::min(cw, ch);
    const double r0 = (c - 1) / 2.0, d = std::sqrt(2.0) * r0;
    const int hd = c / 2;
    auto build = [&](DWORD* bits, int w, int h) {
        const Buffer b{bits, w, h};
        const DWORD framePixel = OpaquePixel(frame);
        // Distance from the side of the frame to the corner circle at column or row t. The circle
        // is symmetric, so one function serves both; the result is empty where t lies off the
        // circle.
        auto edge = [r0](double t) {
            const double v = 1 - ((t - r0) / r0) * ((t - r0) / r0);
            return v < 0 ? std::optional<double>() : std::optional<double>(r0 - r0 * std::sqrt(v));
        };
        if (fill != kShapesNoColor) {
            const DWORD fillPixel = OpaquePixel(fill);
            // Fills the lower left corner from the curve inwards. The outline pixels come later,
            // since they replace fill pixels at the curve.
            for (int i = 0; i <= hd; ++i)
                if (const auto from = edge(i))
                    for (int x = int(std::ceil(*from)); x <= hd; ++x)
                        b.Set(x, i, fillPixel);
            // The part between the corners starts at row 1, as row 0 belongs to the frame line.
            for (int i = 1; i <= hd; ++i)
                for (int x = hd; x < w - hd; ++x)
                    b.Set(x, i, fillPixel);
            for (int row = hd; row <= h - hd - 1; ++row) {
                for (int x = 0; x < w; ++x)
                    b.Set(x, row, fillPixel);
                b.Set(0, row, framePixel);
                b.Set(w - 1, row, framePixel);
            }
        }
        // The same split at 45 degrees as for the ellipse, for one quarter: with r0 = 5 the
        // columns run from 1 to 5 and the rows from 2 to 5.
        for (int x = int(std::floor(r0 - r0 * r0 / d)); x <= hd; ++x)
            if (const auto y = edge(x)) {
                const int U = int(std::floor(*y));
                b.Set(x, U, ComplementPixel(frame, *y - U));
                b.Set(x, U + 1, InnerPixel(fill, frame, *y - U));
            }
        for (int y = int(std::ceil(r0 - r0 * r0 / d)); y <= hd; ++y)
            if (const auto x = edge(y)) {
                const int L = int(std::floor(*x));
                b.Set(L, y, ComplementPixel(frame, *x - L));
                b.Set(L + 1, y, InnerPixel(fill, frame, *x - L));
            }
        for (int x = hd; x <= w - hd - 1; ++x)
            b.Set(x, 0, framePixel);
        // Draws the straight sides outside the fill branch, so that a frame without a fill has
        // them too.
        for (int row = hd; row <= h - hd - 1; ++row) {
            b.Set(0, row, framePixel);
            b.Set(w - 1, row, framePixel);
        }
        // Each row is completed to the right before it is copied to its mirror row at the top.
        // Everything in the lower left must be final by now; a later change there would not reach
        // the other corners.
        for (int row = 0; row <= hd && row < h; ++row) {
            for (int j = 0; j < hd; ++j)
                b.Set(w - 1 - j, row, b.Get(j, row));
            std::copy_n(bits + size_t(row) * size_t(w), size_t(w), bits + size_t(h - 1 - row) * size_t(w));
        }
    };
    if (!clipped) {
        PaintThroughBuffer(rect, 1, FALSE, build);
        return;
    }
    // Build the whole frame, then blend only the part inside the clip rectangle.
    CRect visible;
    if (!visible.IntersectRect(&rect, clip))
        return;
    // Shrinking the rectangle to the clip would round the cut edges, so the frame keeps its full
    // size here. build gets the size of the frame, not that of the buffer.
    PaintThroughBuffer(visible, 1, FALSE, [&](DWORD* bits, int w, int h) {
        std::vector<DWORD> whole(size_t(width) * size_t(height), 0);
        build(whole.data(), width, height);
        const int dx = visible.left - rect.left, dy = visible.top - rect.top;
        for (int y = 0; y < h; ++y) {
            // Image row y of the visible part is image row y + dy of the frame (both bottom-up).
            const size_t from = size_t(height - 1 - (y + dy)) * size_t(width) + size_t(dx);
            const size_t to = size_t(h - 1 - y) * size_t(w);
            // A zero pixel means that the frame drew nothing there, so the buffer keeps its own
            // content.
            for (int x = 0; x < w; ++x)
                if (whole[from + size_t(x)])
                    bits[to + size_t(x)] = whole[from + size_t(x)];
        }
    });
}
