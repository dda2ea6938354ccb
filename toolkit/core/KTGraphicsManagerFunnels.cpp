// Funnel and pyramid sections of the graphics manager: each call draws the
// horizontal band between two levels of a whole figure that fills the
// rectangle, flat or with depth.
#include <algorithm>
#include <cmath>

#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTComplexGeometry.h"
#include "toolkit/core/KTCompoundDrawing.h"
#include "toolkit/core/KTGraphicsManager.h"

using namespace kt_compound;

namespace {

// Floor for the half-height of a solid funnel's section ellipses, so a band near level 0, whose
// computed half-height tends to 0, still shows a visible rim.
constexpr double kMinEllipseHalfHeight = 5.0;
constexpr double kMinPyramidDepth = 4.0;  // depths up to this are drawn flat
constexpr double kHiddenEdgeOpacity = 0.2;
constexpr double kNeckSeamGdi = 0.0;       // the GDI back end starts a neck band at its level
constexpr double kNeckSeamOther = 2.0;

// Tells whether edges behind the body need drawing: an opaque fill would hide them and a flat
// figure has none. Callers pass the capped depth, not the requested one.
bool IsSeeThrough(const CKTBrush& brush, double depth)
{
    return brush.GetOpacity() < 1.0 && depth > 0.0;
}

// The depth that still leaves the figure a body: at most half the height
// and half the width less one pixel, never negative.
double CapDepth(double depth, const CKTRect& rect)
{
    // For a 100 x 40 rectangle and depth 60 the candidates are 60, 19 and 49, so the result is 19.
    // A height or width of 2 or less gives 0. The cap keeps the shortened figure's height and
    // width above zero, which later divisions rely on.
    return std::max(0.0, std::min({depth, rect.Height() / 2.0 - 1.0, rect.Width() / 2.0 - 1.0}));
}

// Returns a reference to one of its arguments, so use the result only while both brushes live.
const CKTBrush& OrFallback(const CKTBrush& brush, const CKTBrush& fallback)
{
    return brush.IsEmpty() ? fallback : brush;
}

// One funnel band: the body outline and the ellipses at its two ends. The geometry branches only
// fill this in; the drawing at the end of Draw3DFunnel skips an ellipse whose radii stayed 0.
struct FunnelShape {
    CKTComplexGeometry path;
    CKTEllipse top;     // radii 0 = none
    CKTEllipse bottom;  // radii 0 = none
};

// Begins a fresh closed figure. Because it is closed, callers leave out the last edge back to the
// start point.
void StartPath(CKTComplexGeometry& path, const CKTPoint& start)
{
    path.Clear();
    path.SetStart(start);
    path.SetClosed(TRUE);
}

}  // namespace

void CKTGraphicsManager::DrawFunnel(const CKTRect& rect, double neckHeight, double neckWidth, const CKTBrush& fill,
                                    const CKTBrush& outline, double topLevel, double bottomLevel)
{
    // One-pixel lines without a stroke style.
    DrawFunnel(rect, neckHeight, neckWidth, fill, outline, topLevel, bottomLevel, 1.0, nullptr);
}

void CKTGraphicsManager::DrawFunnel(const CKTRect& rect, double neckHeight, double neckWidth, const CKTBrush& fill,
                                    const CKTBrush& outline, double topLevel, double bottomLevel, double width,
                                    const CKTStrokeStyle* style)
{
    // A flat funnel is the solid one at depth 0. The empty top brush is never used, since no top
    // ellipse is made without depth.
    Draw3DFunnel(rect, 0.0, neckHeight, neckWidth, fill, outline, topLevel, bottomLevel, 1, CKTBrush(), width, style);
}

void CKTGraphicsManager::Draw3DFunnel(const CKTRect& rect, double depth, double neckHeight, double neckWidth,
                                      const CKTBrush& fill, const CKTBrush& outline, double topLevel,
                                      double bottomLevel, int flag, const CKTBrush& top)
{
    Draw3DFunnel(rect, depth, neckHeight, neckWidth, fill, outline, topLevel, bottomLevel, flag, top, 1.0, nullptr);
}

void CKTGraphicsManager::Draw3DFunnel(const CKTRect& rect, double depth, double neckHeight, double neckWidth,
                                      const CKTBrush& fill, const CKTBrush& outline, double topLevel,
                                      double bottomLevel, int, const CKTBrush& top, double width,
                                      const CKTStrokeStyle* style)
{
    if (!AreDrawable({rect.left, rect.right, rect.top, rect.bottom, depth, neckHeight, neckWidth, topLevel,
                      bottomLevel, width}))
        return;
    // Written as negated comparisons so that NaN is rejected too. From here on the full height is
    // a positive divisor.
    if (!(rect.Width() > 0.0) || !(rect.Height() > 0.0)) return;
    double figureTop = rect.top;
    double figureBottom = rect.bottom;
    const double fullHeight = figureBottom - figureTop;
    double neck = std::clamp(neckHeight, 0.0, fullHeight);
    // The top level must be clamped first, because it is the lower bound for the bottom level.
    // Reversed levels therefore collapse to a band of zero height, and a negative bottom level
    // becomes the top level; it does not mean the base as it does in Draw3DPyramid.
    topLevel = std::clamp(topLevel, 0.0, fullHeight);
    bottomLevel = std::clamp(bottomLevel, topLevel, fullHeight);
    depth = CapDepth(depth, rect);

    const bool solid = depth >= 1.0;
    double halfTop = 0.0, halfBottom = 0.0;  // E and D: half-heights of the section's ellipses
    // The end ellipses reach beyond the body, so the figure gives up half the depth at each end
    // and the levels and the neck shrink with it. In a 200 x 200 rectangle at y 0 with depth 40, f
    // is 20, the body runs from 20 to 180 and k is 0.8. Level 100 becomes 80, which lands at y
    // 100, and its ellipse gets half-height 20 * 80 / 160 = 10.
    if (solid) {
        const double f = depth * 0.5;
        figureTop += f;
        figureBottom -= f;
        const double height = figureBottom - figureTop;
        const double k = height / fullHeight;
        topLevel *= k;
        bottomLevel *= k;
        neck *= k;
        halfTop = std::max(kMinEllipseHalfHeight, f * topLevel / height);
        halfBottom = std::max(kMinEllipseHalfHeight, f * bottomLevel / height);
    }
    const double yTop = figureTop + topLevel;
    const double yBottom = figureTop + bottomLevel;
    // Where the sloping wall ends and the straight neck begins.
    const double yNeck = figureBottom - neck;
    const double g = (rect.left + rect.right) / 2.0;
    const double h = std::max(0.0, std::min(neckWidth, rect.Width())) / 2.0;
    const bool seeThrough = IsSeeThrough(fill, depth);

    FunnelShape shape;
    // Angle of the cone's wall from the horizontal. With atan2 a neck as wide as the rectangle
    // (zero run) needs no special case: the slope becomes huge and the widths divided by it barely
    // change from the neck's.
    const double theta = std::atan2(yNeck - figureTop, rect.Width() / 2.0 - h);
    const double slope = std::tan(theta);
    // A cone without slope has no height: the whole section is neck.
    if (yTop >= yNeck || !(slope > 0.0)) {
        if (!solid) {
            StartPath(shape.path, CKTPoint(g - h, yTop));
            shape.path.AddLine(CKTPoint(g + h, yTop));
            shape.path.AddLine(CKTPoint(g + h, yBottom));
            shape.path.AddLine(CKTPoint(g - h, yBottom));
        } else {
            const double seam = GetBackEndType() == kGdi ? kNeckSeamGdi : kNeckSeamOther;
            StartPath(shape.path, CKTPoint(g - h, yTop + seam));
            // This arc and the lower one run in opposite directions with opposite flags, so both
            // bow to the same side and the body looks like a piece of a cylinder.
            shape.path.AddArc(CKTPoint(g + h, yTop), CKTSize(h, halfTop), FALSE, FALSE, 0.0);
            shape.path.AddLine(CKTPoint(g + h, yBottom));
            shape.path.AddArc(CKTPoint(g - h, yBottom), CKTSize(h, halfBottom), TRUE, FALSE, 0.0);
            shape.top = MakeEllipse(CKTPoint(g, yTop + 1.0), h, halfTop);
            // The lower rim's ellipse is needed only when the body lets its far half show through.
            if (seeThrough) shape.bottom = MakeEllipse(CKTPoint(g, yBottom), h, halfBottom);
        }
    } else {
        // The sloping part of the band ends at the neck or at the band's bottom, whichever comes
        // first.
        const double yLow = std::min(yNeck, yBottom);
        const double sectionHeight = yLow - yTop;
        const bool intoNeck = yNeck < yBottom;
        // Half-widths at the lower and upper end of the sloping part. Flat 200 x 200 figure, neck
        // 50 high and 40 wide: h is 20 and the slope 150 / 80 = 1.875. Levels 0 to 75 give w = 75
        // / 1.875 + 20 = 60 and wTop = 60 + 40 = 100, half the rectangle. The next band, 75 to
        // 200, enters the neck: w = 20 and wTop = 20 + 40 = 60, so adjoining bands meet without a
        // step.
        const double w = intoNeck ? h : (yNeck - yBottom) / slope + h;
        const double wTop = w + sectionHeight / slope;
        if (!solid) {
            StartPath(shape.path, CKTPoint(g + wTop, yTop));
            shape.path.AddLine(CKTPoint(g + w, yLow));
            // Only a band that crosses into the neck has these two extra corners.
            if (intoNeck) {
                shape.path.AddLine(CKTPoint(g + w, yBottom));
                shape.path.AddLine(CKTPoint(g - w, yBottom));
            }
            shape.path.AddLine(CKTPoint(g - w, yLow));
            shape.path.AddLine(CKTPoint(g - wTop, yTop));
        } else {
            // The lower arc sits at the band's real bottom; the bend at yLow is added on both
            // sides only when the neck follows, otherwise it would repeat the arc's end points.
            const double yBase = intoNeck ? yBottom : yLow;
            StartPath(shape.path, CKTPoint(g + w, yBase));
            shape.path.AddArc(CKTPoint(g - w, yBase), CKTSize(w, halfBottom), TRUE, FALSE, 0.0);
            if (intoNeck) shape.path.AddLine(CKTPoint(g - w, yLow));
            shape.path.AddLine(CKTPoint(g - wTop, yTop));
            shape.path.AddArc(CKTPoint(g + wTop, yTop), CKTSize(wTop, halfTop), FALSE, FALSE, 0.0);
            if (intoNeck) shape.path.AddLine(CKTPoint(g + w, yLow));
            shape.top = MakeEllipse(CKTPoint(g, yTop + 1.0), wTop, halfTop);
            if (seeThrough) shape.bottom = MakeEllipse(CKTPoint(g, yBottom), w, halfBottom);
        }
    }

    // Painted back to front: the far rim must precede the body to be seen through its fill, and
    // the top ellipse comes last to cover the body's upper edge.
    if (shape.bottom.radiusX > 0.0 && shape.bottom.radiusY > 0.0) DrawEllipse(shape.bottom, outline, width, style);
    FillGeometry(shape.path, fill);
    DrawGeometry(shape.path, outline, width, style);
    if (shape.top.radiusX > 0.0 && shape.top.radiusY > 0.0) {
        FillEllipse(shape.top, OrFallback(top, fill));
        DrawEllipse(shape.top, outline, width, style);
    }
}

void CKTGraphicsManager::DrawPyramid(const CKTRect& rect, const CKTBrush& fill, const CKTBrush& outline,
                                     double topLevel, double bottomLevel)
{
    DrawPyramid(rect, fill, outline, topLevel, bottomLevel, 1.0, nullptr);
}

void CKTGraphicsManager::DrawPyramid(const CKTRect& rect, const CKTBrush& fill, const CKTBrush& outline,
                                     double topLevel, double bottomLevel, double width, const CKTStrokeStyle* style)
{
    // With an empty side brush the whole front becomes one face, and depth 0 leaves no top face or
    // hidden edges.
    Draw3DPyramid(rect, 0.0, fill, CKTBrush(), outline, 0.0, topLevel, bottomLevel, FALSE, CKTBrush(), width, style);
}

void CKTGraphicsManager::Draw3DPyramid(const CKTRect& rect, double depth, const CKTBrush& front,
                                       const CKTBrush& side, const CKTBrush& outline, double apexShift,
                                       double topLevel, double bottomLevel, BOOL circular, const CKTBrush& base)
{
    Draw3DPyramid(rect, depth, front, side, outline, apexShift, topLevel, bottomLevel, circular, base, 1.0, nullptr);
}

namespace {

// The corner points of a pyramid section at one level: the relative size k
// of the figure there and the four points of its base outline.
struct PyramidLevel {
    // 0 at the apex, 1 at the base.
    double k = 0.0;
    CKTPoint left, right, front, back;
};

// Measurements of the whole pyramid, shared by each level cut from it. The base line lies above
// the rectangle's bottom, and the sides inside its edges, by the capped depth.
struct PyramidFrame {
    double top = 0.0;       // apex y
    double baseY = 0.0;     // yb
    double left = 0.0;      // L'
    double right = 0.0;     // R'
    double centre = 0.0;    // J
    // Sideways offset of the front base corner from the centre, limited to half the base width.
    double shift = 0.0;
    double baseDepth = 0.0;  // gb
};

// Scales the base outline linearly towards the apex. With top 0, baseY 180, left 20, right 180,
// baseDepth 20 and no shift, y 90 gives k 0.5 and inset 40: left and right at x 60 and 140, y 85,
// front at (100, 90), back at (100, 80). With backShifted the back corner moves opposite to the
// front one; otherwise it stays on the centre line. The span must not be 0.
PyramidLevel LevelAt(const PyramidFrame& f, double y, bool backShifted)
{
    const double span = f.baseY - f.top;
    PyramidLevel level;
    level.k = (y - f.top) / span;
    const double inset = (f.baseY - y) / span * 0.5 * (f.right - f.left);
    const double depthHere = f.baseDepth * level.k;
    level.left = CKTPoint(f.left + inset, y - depthHere / 2.0);
    level.right = CKTPoint(f.right - inset, y - depthHere / 2.0);
    level.front = CKTPoint(f.centre + f.shift * level.k, y);
    level.back = CKTPoint(f.centre - (backShifted ? f.shift * level.k : 0.0), y - depthHere);
    return level;
}

// Replaces the face's points; list them in order around the outline, since DrawPolygon joins them
// in sequence.
void MakeFace(CKTPointsArray& face, std::initializer_list<CKTPoint> points)
{
    face.RemoveAll();
    for (const CKTPoint& p : points) face.Add(p);
}

}  // namespace

void CKTGraphicsManager::Draw3DPyramid(const CKTRect& rect, double depth, const CKTBrush& front,
                                       const CKTBrush& side, const CKTBrush& outline, double apexShift,
                                       double topLevel, double bottomLevel, BOOL circular, const CKTBrush& base,
                                       double width, const CKTStrokeStyle* style)
{
    if (!AreDrawable({rect.left, rect.right, rect.top, rect.bottom, depth, apexShift, topLevel, bottomLevel, width}))
        return;
    if (!(rect.Width() > 0.0) || !(rect.Height() > 0.0)) return;
    double g = CapDepth(depth, rect);
    // Done before the see-through test and the frame, so that a shallow pyramid is flat in every
    // later step.
    if (g <= kMinPyramidDepth) g = 0.0;
    const bool seeThrough = IsSeeThrough(front, g);

    PyramidFrame f;
    f.top = rect.top;
    f.left = rect.left + g;
    f.right = rect.right - g;
    f.baseY = rect.bottom - g;
    const double halfWidth = (f.right - f.left) / 2.0;
    f.centre = (f.left + f.right) / 2.0;
    f.shift = std::clamp(apexShift, -halfWidth, halfWidth);
    // Turning the base flattens its outline: with half-width 80, depth 20 and shift 20 it is 20 *
    // 60 / 80 = 15, and 0 at full shift. A cone keeps its full depth, as a round base looks the
    // same however it is turned.
    f.baseDepth = (circular || f.shift == 0.0) ? g : g * (halfWidth - std::fabs(f.shift)) / halfWidth;
    // A negative bottom level stands for the base; other levels count from the rectangle's top.
    const double yBottom = bottomLevel < 0.0 ? f.baseY : rect.top + bottomLevel;
    const PyramidLevel low = LevelAt(f, yBottom, topLevel > 0.0);
    const double lowHalfDepth = f.baseDepth * low.k / 2.0;

    // A cone uses only the left and right points of each level, which lie at mid-depth and so on
    // the ellipse's horizontal axis. The apex shift has no effect here.
    if (circular) {
        CKTComplexGeometry path;
        CKTEllipse topEllipse, bottomEllipse;
        const double lowRadius = std::fabs(f.centre - low.left.x);
        if (topLevel <= 0.0) {
            StartPath(path, CKTPoint(f.centre, f.top));
            path.AddLine(low.left);
            // Without depth the base is a straight line, as an arc would have a zero radius.
            if (lowHalfDepth * 2.0 == 0.0)
                path.AddLine(low.right);
            else
                path.AddArc(low.right, CKTSize(lowRadius, lowHalfDepth), FALSE, FALSE, 0.0);
            if (seeThrough)
                bottomEllipse = MakeEllipse(CKTPoint(f.centre, low.left.y + 0.5), lowRadius - 0.5, lowHalfDepth - 0.5);
        } else {
            const PyramidLevel high = LevelAt(f, rect.top + topLevel, true);
            const double highRadius = std::fabs(f.centre - high.left.x);
            const double highHalfDepth = f.baseDepth * high.k / 2.0;
            // On the GDI back end the lower arc is made one pixel taller and the upper one a pixel
            // flatter.
            const double u = GetBackEndType() == kGdi ? 1.0 : 0.0;
            StartPath(path, low.left);
            if (g > 0.0) {
                path.AddArc(low.right, CKTSize(lowRadius, lowHalfDepth + u), FALSE, FALSE, 0.0);
                path.AddLine(high.right);
                path.AddArc(high.left, CKTSize(highRadius, highHalfDepth - u), TRUE, FALSE, 0.0);
                // Inset by half a pixel from the body's edge. For a tiny section the radii can
                // drop to 0 or below, and the checks before drawing then skip the ellipse.
                topEllipse = MakeEllipse(CKTPoint(f.centre, high.left.y + 0.5), highRadius - 0.5, highHalfDepth - 0.5);
                if (seeThrough)
                    bottomEllipse =
                        MakeEllipse(CKTPoint(f.centre, low.left.y + 0.5), lowRadius - 0.5, lowHalfDepth - 0.5);
            } else {
                path.AddLine(low.right);
                path.AddLine(high.right);
                path.AddLine(high.left);
            }
        }
        if (bottomEllipse.radiusX > 0.0 && bottomEllipse.radiusY > 0.0)
            DrawEllipse(bottomEllipse, outline, width, style);
        FillGeometry(path, front);
        DrawGeometry(path, outline, width, style);
        if (topEllipse.radiusX > 0.0 && topEllipse.radiusY > 0.0) {
            FillEllipse(topEllipse, OrFallback(base, front));
            DrawEllipse(topEllipse, outline, width, style);
        }
        return;
    }

    // Faces that stay empty need no test later: DrawPolygon draws nothing for fewer than three
    // points.
    CKTPointsArray frontFace, sideFace, topFace;
    CKTPoint hiddenFrom, hiddenTo[3];
    if (topLevel <= 0.0) {
        const CKTPoint apex(f.centre, f.top);
        // Without a side brush one face spans left to right; with one, two faces meet at the front
        // corner, whose place the apex shift decides.
        if (side.IsEmpty()) {
            MakeFace(frontFace, {apex, low.left, low.right});
        } else {
            MakeFace(frontFace, {apex, low.left, low.front});
            MakeFace(sideFace, {apex, low.right, low.front});
        }
        // The edges hidden behind the body all start at the back corner of the lower outline: two
        // along the base and one up to the apex, or to the cut's back corner for a truncated
        // section.
        hiddenFrom = low.back;
        hiddenTo[0] = low.left;
        hiddenTo[1] = apex;
        hiddenTo[2] = low.right;
    } else {
        const PyramidLevel high = LevelAt(f, rect.top + topLevel, true);
        // Without depth the four corners fall on one line, so there is no cut surface to show.
        if (g > 0.0) MakeFace(topFace, {high.back, high.left, high.front, high.right});
        if (side.IsEmpty()) {
            MakeFace(frontFace, {high.left, low.left, low.right, high.right});
        } else {
            MakeFace(frontFace, {high.front, high.left, low.left, low.front});
            MakeFace(sideFace, {high.front, high.right, low.right, low.front});
        }
        hiddenFrom = low.back;
        hiddenTo[0] = low.left;
        hiddenTo[1] = high.back;
        hiddenTo[2] = low.right;
    }
    DrawPolygon(frontFace, front, outline, width, style);
    DrawPolygon(sideFace, side, outline, width, style);
    DrawPolygon(topFace, OrFallback(base, front), outline, width, style);
    // Hidden edges go over the finished faces, at a fifth of the outline's opacity: an outline at
    // 0.5 gives lines at 0.1.
    if (!seeThrough) return;
    const CKTBrush faint(outline.GetColor(), outline.GetOpacity() * kHiddenEdgeOpacity);
    for (const CKTPoint& to : hiddenTo) DrawLine(hiddenFrom, to, faint, width, style);
}
