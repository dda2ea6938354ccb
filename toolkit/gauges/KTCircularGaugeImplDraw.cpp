// The circular gauge's layers: the static one (frame, face, coloured
// ranges, scales, level bar rings, sub-gauges) cached as an image, and the
// dynamic one (sub-gauges, level bar values, pointers, cap). Every path
// builder leaves a built path alone until ResetGeometry clears it.
#include <algorithm>
#include <cmath>

#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/gauges/KTCircularGaugeImpl.h"

namespace {

// Degrees times this give radians. Angles are kept in degrees throughout and converted only where
// a sine, a cosine or an arc length is needed.
constexpr double kRadians = 3.14159265358979323846 / 180.0;
// Sweeps from this many degrees on take the large arc.
constexpr double kLargeArcDeg = 175.0;
// Graphics manager feature flags: shadows are drawn; no extra 1-unit outline is needed.
constexpr int kFeatureShadows = 0x01;
constexpr int kFeatureNoInnerOutline = 0x08;
// Level bar values this close count as equal.
const double kLevelEpsilon = std::ldexp(1.0, -23);

// Angles run counter-clockwise from the right-hand side. The sine is subtracted because y grows
// downwards: with centre (100, 100), radius 50 and 90 degrees the result is (100, 50), the top of
// the circle.
CKTPoint OnCircle(const CKTPoint& centre, double radius, double angleDeg)
{
    return CKTPoint(centre.x + radius * std::cos(angleDeg * kRadians), centre.y - radius * std::sin(angleDeg * kRadians));
}

CKTEllipse EllipseOf(const CKTRect& rect)
{
    CKTEllipse ellipse;
    ellipse.centre = rect.CenterPoint();
    ellipse.radiusX = rect.Width() / 2.0;
    ellipse.radiusY = rect.Height() / 2.0;
    return ellipse;
}

// Works on its own copy of the rectangle, so the caller's square keeps its size.
CKTRect Inset(CKTRect rect, double by)
{
    rect.Inflate(-by, -by);
    return rect;
}

// An arc from angle a0 to a1 at one radius, in two halves, so that a whole
// turn (whose ends coincide) is still drawn. With an end radius the arc
// ends at that distance from the centre instead, so a band whose two ends
// differ in width narrows smoothly along it.
void AddArcBetween(CKTComplexGeometry& path, const CKTPoint& centre, double radius, double a0, double a1,
                   double endRadius = -1.0)
{
    // For a scale from 225 down to -45 degrees mid is 90, the direction is clockwise and each half
    // covers 135 degrees, below the large arc limit.
    const double mid = (a0 + a1) / 2.0;
    const BOOL clockwise = a0 > a1;
    const BOOL large = std::fabs(a1 - a0) / 2.0 >= kLargeArcDeg;
    path.AddArc(OnCircle(centre, radius, mid), CKTSize(radius, radius), clockwise, large, 0.0);
    // With an end radius, only the end point moves off the circle. The arc size stays at radius,
    // so the curve meets the first half at mid and then drifts to the other distance.
    path.AddArc(OnCircle(centre, endRadius >= 0.0 ? endRadius : radius, a1), CKTSize(radius, radius), clockwise, large,
                0.0);
}

// A full circle as two half arcs from the left point, the start included.
void AddCircle(CKTComplexGeometry& path, const CKTPoint& centre, double radius)
{
    // The path must already stand at 180 degrees, which callers arrange with SetStart or AddLine.
    // The first half runs clockwise over the top to the right, the second back along the bottom.
    path.AddArc(OnCircle(centre, radius, 0.0), CKTSize(radius, radius), TRUE, FALSE, 0.0);
    path.AddArc(OnCircle(centre, radius, 180.0), CKTSize(radius, radius), TRUE, FALSE, 0.0);
}

}  // namespace

// A paint runs in a fixed order: layout, cache set-up, clearing of stale paths, static layer, end
// of caching, dynamic layer. The dynamic layer comes last because it uses the scale radius, outer
// inset and level bar rings that the static layer leaves in members.
void CKTCircularGaugeImpl::OnDraw(CKTGraphicsManager* gm, const CKTRect&, DWORD flags)
{
    if (gm == nullptr || !m_bIsVisible || m_rect.left == m_rect.right || m_rect.top == m_rect.bottom) return;
    // RecalcLayout stands first in the test so that it runs with caching off too. The cached image
    // contains the sub-gauges' static parts, so a change in one of them makes the host's image
    // stale.
    if (RecalcLayout(gm) && IsCachingOn(gm)) SetDirty(TRUE, FALSE);
    const CKTBrush& frame = m_Colors.m_brFrame;
    // The inverse brush is the frame brush with its two gradient colours swapped. It is refreshed
    // on each paint so that it follows a changed frame brush, and an empty one stays empty.
    if (!m_Colors.m_brFrameInv.IsEmpty())
        m_Colors.m_brFrameInv.SetColors(frame.GetGradientColor(), frame.GetColor(), frame.GetGradientType(),
                                        frame.GetOpacity());
    XCachedDraw draw;
    if (!BeginCachedDraw(gm, flags, draw)) return;
    // The path builders return early on a built path, so a dirty gauge must drop its paths before
    // drawing or the old shapes would reappear. When BeginCachedDraw fails, the flag stays set for
    // the next paint.
    if (m_bIsDirty) {
        ResetGeometry();
        m_bIsDirty = FALSE;
    }
    const BOOL staticDrawn = (draw.phase & kDrawStatic) != 0;
    if (staticDrawn) DrawStaticLayer(draw.Target(gm), GetDialSquare(), draw.saved.TopLeft(), draw.offscreen != nullptr);
    // DrawDynamicLayer fills the same m_shape rings the static layer built. When EndCachedDraw
    // returns TRUE they are built again from the dial square as it now stands, so that rings and
    // value wedges share one centre.
    if (EndCachedDraw(gm, draw)) RebuildLevelBarGeometries();
    if ((draw.phase & kDrawDynamic) != 0) DrawDynamicLayer(gm, GetDialSquare(), staticDrawn);
}

// Paints frame and face and leaves the radius for ranges, scales and level bars in
// m_dblScaleRadius, so it must run before them. The square is taken by reference and shrinks as
// the rings are drawn; the centre is taken beforehand.
void CKTCircularGaugeImpl::DrawFrame(CKTGraphicsManager* gm, CKTRect& square, double radius)
{
    const double ratio = GetAverageRatio();
    const int frameSize = GetFrameSize();
    const double frame = frameSize * ratio;
    // A second outline one unit further in is added only at a ratio of exactly 1 and when the
    // graphics manager does not report that it can do without.
    const BOOL doubled = ratio == 1.0 && (gm->GetCapabilities() & kFeatureNoInnerOutline) == 0;
    const CKTPoint centre = square.CenterPoint();
    // A frame thinner than 3 gets no ring of its own: the whole outline is filled with the face
    // brush. A negative frame size also leaves out the outline.
    const CKTBrush& frameFill = frameSize >= 3 ? m_Colors.m_brFrame : m_Colors.m_brFill;
    if (m_bShapeArea) {
        CreateShapeAreaGeometry(centre, radius, m_FrameShape, FALSE);
        gm->FillGeometry(m_FrameShape, frameFill);
        if (frameSize >= 0) gm->DrawGeometry(m_FrameShape, m_Colors.m_brFrameOutline, ratio);
        if (frameSize >= 3) CreateShapeAreaGeometry(centre, radius, m_FrameShapeInner, TRUE);
    } else {
        gm->FillEllipse(EllipseOf(square), frameFill);
        if (frameSize >= 0) gm->DrawEllipse(EllipseOf(square), m_Colors.m_brFrameOutline, ratio);
        if (doubled) gm->DrawEllipse(EllipseOf(Inset(square, 1.0)), m_Colors.m_brFrameOutline, 1.0);
    }
    // No inner face is drawn here, so the scales lose one frame width only. With frame size 2,
    // ratio 1.5 and radius 100 the scale radius is 97; an outer scale layout keeps the full 100.
    if (frameSize < 3) {
        m_dblScaleRadius = m_bOuterScaleLayout ? radius : radius - frame;
        return;
    }
    if (m_bShapeArea) {
        gm->FillGeometry(m_FrameShapeInner, m_Colors.m_brFill);
        gm->DrawGeometry(m_FrameShapeInner, m_Colors.m_brFrameOutline, ratio);
    } else {
        square.Inflate(-frame, -frame);
        // With this feature the rim is two rings, the frame brush outside and its inverse inside,
        // each one frame width thick. Otherwise the face starts after a single frame width.
        if ((gm->GetCapabilities() & kFeatureNoInnerOutline) != 0) {
            gm->FillEllipse(EllipseOf(square), m_Colors.m_brFrameInv);
            square.Inflate(-frame, -frame);
            gm->DrawEllipse(EllipseOf(square), m_Colors.m_brFrameOutline, 1.0);
        }
        gm->FillEllipse(EllipseOf(square), m_Colors.m_brFill);
        if (doubled) {
            gm->DrawEllipse(EllipseOf(square), m_Colors.m_brFill, 1.0);
            gm->DrawEllipse(EllipseOf(Inset(square, 1.0)), m_Colors.m_brFrameOutline, 1.0);
        }
    }
    // Two frame widths come off whichever way the face was drawn, so scales sit at the same radius
    // on either kind of graphics manager. Frame size 5, ratio 2 and radius 100 give 80.
    m_dblScaleRadius = m_bOuterScaleLayout ? radius : radius - 2.0 * frame;
}

void CKTCircularGaugeImpl::DrawStaticLayer(CKTGraphicsManager* gm, CKTRect square, const CKTPoint& topLeft,
                                           BOOL offscreen)
{
    const double ratio = GetAverageRatio();
    // The fan-shaped outline is grown outwards by one frame width in CreateShapeAreaGeometry, so
    // the square gives up that much in advance to keep it inside the dial.
    const double inset = m_sizeScaleRatio.cx + (m_bShapeArea ? GetFrameSize() * ratio : 0.0);
    square.Inflate(-inset, -inset);
    if (m_bIsSubGauge) square.Offset(-m_ptScrollOffset.x, -m_ptScrollOffset.y);
    // Taken before the outer layout shrinks the square. Scales then use the full radius while
    // frame and face are drawn smaller inside them.
    const double radius = square.Height() / 2.0;
    const CKTPoint centre = square.CenterPoint();
    if (m_bOuterScaleLayout) {
        const CKTGaugeScaleObject* first = CKTGaugeImpl::GetScale(0);
        double widest = first != nullptr ? first->GetMajorTickMarkSize() : 0.0;
        for (INT_PTR i = 0; i < m_arRanges.GetSize(); ++i)
            widest = std::max({widest, m_arRanges[i]->GetStartWidth(), m_arRanges[i]->GetFinishWidth()});
        // The room taken by scale 0's labels plus the widest tick or range. Labels of 20, a widest
        // part of 10 and ratio 1 give 30, and the face shrinks by 40 a side at scale ratio 1. The
        // value is kept because the range, level bar and pointer code subtracts it too.
        m_dblOuterScaleInset = GetMaxLabelExtent(gm, 0) + ratio * widest;
        square.Inflate(-(10.0 * m_sizeScaleRatio.cx + m_dblOuterScaleInset),
                       -(10.0 * m_sizeScaleRatio.cy + m_dblOuterScaleInset));
    }
    DrawFrame(gm, square, radius);
    for (INT_PTR i = 0; i < m_arRanges.GetSize(); ++i) {
        CKTGaugeColoredRangeObject* range = m_arRanges[i];
        // A range whose scale is absent or whose values have no angle builds no path and is
        // skipped; the others are still drawn.
        if (!CreateRangeGeometry(centre, m_dblScaleRadius, range->m_shape, range->m_dblStartValue,
                                 range->m_dblFinishValue, range->GetStartWidth(), range->GetFinishWidth(),
                                 range->GetOffsetFromFrame(), range->m_nScale))
            continue;
        gm->FillGeometry(range->m_shape, range->m_brFill);
        gm->DrawGeometry(range->m_shape, range->m_brOutline, ratio);
    }
    for (int i = 0; i < GetScalesCount(); ++i) DrawScale(gm, i, centre, m_dblScaleRadius);
    // Only the full-length ring is drawn here, as the background of the bar. The part up to the
    // value belongs to the dynamic layer, so a new value does not call for a new image.
    for (INT_PTR i = 0; i < m_arLevelBars.GetSize(); ++i) {
        CKTGaugeLevelBarObject* bar = m_arLevelBars[i];
        if (CreateLevelBarGeometry(centre, m_dblScaleRadius, FALSE, bar->m_shape, bar->GetWidth(),
                                   bar->GetOffsetFromFrame(), bar->m_nScale, bar->m_dblValue))
            DrawLevelBarGeometry(gm, bar->m_shape, bar->m_brFill, bar->m_brOutline, ratio, FALSE);
    }
    for (INT_PTR i = 0; i < m_arSubGauges.GetSize(); ++i) {
        CKTGaugeImpl* sub = m_arSubGauges[i];
        const CKTRect rect = sub->GetRect();
        if (!sub->IsVisible() || rect.left == rect.right || rect.top == rect.bottom) continue;
        // The off-screen image has its origin at topLeft, so the sub-gauge is moved there for this
        // one call: with topLeft.x at 100, a left edge of 130 becomes 30. Its own rectangle must
        // be put back afterwards, since layout and hit testing read it.
        if (offscreen) {
            CKTRect moved = rect;
            moved.Offset(-topLeft.x, -topLeft.y);
            sub->StoreRect(moved);
            sub->OnDraw(gm, moved, kDrawStatic);
            sub->StoreRect(rect);
        } else {
            sub->OnDraw(gm, rect, kDrawStatic);
        }
    }
}

void CKTCircularGaugeImpl::DrawDynamicLayer(CKTGraphicsManager* gm, const CKTRect& dial, BOOL)
{
    const double ratio = GetAverageRatio();
    CKTRect square = dial;
    // Has to match the inset in DrawStaticLayer, or pointers and value wedges would turn about a
    // different centre from the scales.
    const double inset = m_sizeScaleRatio.cx + (m_bShapeArea ? GetFrameSize() * ratio : 0.0);
    square.Inflate(-inset, -inset);
    if (m_bIsSubGauge) square.Offset(-m_ptScrollOffset.x, -m_ptScrollOffset.y);
    const CKTPoint centre = square.CenterPoint();
    const double frame = GetFrameSize() * ratio;
    for (INT_PTR i = 0; i < m_arSubGauges.GetSize(); ++i) {
        CKTGaugeImpl* sub = m_arSubGauges[i];
        CKTRect rect = sub->GetRect();
        if (!sub->IsVisible() || rect.left == rect.right || rect.top == rect.bottom) continue;
        rect.Offset(-m_ptScrollOffset.x, -m_ptScrollOffset.y);
        sub->OnDraw(gm, rect, kDrawDynamic);
    }
    // Inside scale 0's ticks, the same on every paint whether or not the
    // static layer was drawn in it (a pointer never changes its length
    // between the first paint and the cached ones).
    const CKTGaugeScaleObject* first = CKTGaugeImpl::GetScale(0);
    const double firstMajor = first != nullptr ? first->GetMajorTickMarkSize() : 0.0;
    const double firstOffset = first != nullptr ? first->GetOffsetFromFrame() : 0.0;
    // With a square 200 high, ratio 1, major ticks of 10, offset 5 and frame 4 the pointer radius
    // is 100 - 15 - 4 = 81.
    double pointerRadius = square.Height() / 2.0 - ratio * (firstMajor + firstOffset) - frame;
    // The outer inset already includes the widest tick or range, so the major tick subtracted
    // above is given back. Continuing with an inset of 30: 81 - (4 + 30 - 10) = 57.
    if (m_bOuterScaleLayout) pointerRadius -= frame + m_dblOuterScaleInset - ratio * firstMajor;
    for (INT_PTR i = 0; i < m_arLevelBars.GetSize(); ++i) {
        CKTGaugeLevelBarObject* bar = m_arLevelBars[i];
        // A local path, built anew on each paint, so the early return for built paths cannot hold
        // on to an old value.
        CKTComplexGeometry value;
        if (!CreateLevelBarGeometry(centre, m_dblScaleRadius, TRUE, value, bar->GetWidth(), bar->GetOffsetFromFrame(),
                                    bar->m_nScale, bar->GetDrawnValue()))
            continue;
        // A value part that built no path (a gauge that shapes its bar in
        // DrawLevelBarGeometry) is drawn unclipped.
        const BOOL clipped = !value.HasNoSegments();
        // The wedge up to the value is the clip and the whole ring is filled through it, which
        // colours just that stretch of the ring. The clip must be released before the next bar or
        // the pointers would be cut off too.
        if (clipped) gm->SetClipArea(value, CKTGraphicsManager::kReplace);
        const CKTBrush& brush = bar->m_brValue.IsEmpty() ? m_Colors.m_brText : bar->m_brValue;
        DrawLevelBarGeometry(gm, bar->m_shape, brush, CKTBrush(), ratio, TRUE);
        if (clipped) gm->ReleaseClipArea();
    }
    const BOOL shadows = (gm->GetCapabilities() & kFeatureShadows) != 0;
    for (int i = 0; i < GetPointersCount(); ++i) {
        if (GetPointer(i) == nullptr) continue;
        CKTPointsArray points;
        CKTPointsArray shadow;
        CreatePointerPoints(pointerRadius, points, i, FALSE);
        if (shadows) CreatePointerPoints(pointerRadius, shadow, i, TRUE);
        DrawPointer(gm, points, shadow, i);
    }
    // The cap is drawn after the pointers so that it covers their inner ends. An unscaled size of
    // 2 or less means no cap.
    if (m_dblCapSize > 2.0) {
        const double capRadius = GetCapSize() * ratio;
        const CKTPoint cap = square.CenterPoint();
        DrawCap(gm, CKTRect(cap.x - capRadius, cap.x + capRadius, cap.y - capRadius, cap.y + capRadius), ratio);
    }
}

void CKTCircularGaugeImpl::DrawCap(CKTGraphicsManager* gm, const CKTRect& rect, double lineWidth)
{
    gm->FillEllipse(EllipseOf(rect), m_Colors.m_brCapFill);
    gm->DrawEllipse(EllipseOf(rect), m_Colors.m_brCapOutline, lineWidth);
    // The same condition as for the frame's doubled outline, so cap and frame keep matching line
    // weights.
    if (lineWidth == 1.0 && (gm->GetCapabilities() & kFeatureNoInnerOutline) == 0)
        gm->DrawEllipse(EllipseOf(Inset(rect, 1.0)), m_Colors.m_brCapOutline, 1.0);
}

void CKTCircularGaugeImpl::DrawLevelBarGeometry(CKTGraphicsManager* gm, const CKTGeometry& geometry,
                                                const CKTBrush& fill, const CKTBrush& outline, double lineWidth,
                                                BOOL fillOnly)
{
    gm->FillGeometry(geometry, fill);
    // The static pass strokes the ring. The value pass supplies an empty outline brush and asks
    // for the fill alone.
    if (!fillOnly) gm->DrawGeometry(geometry, outline, lineWidth);
}

BOOL CKTCircularGaugeImpl::CreateRangeGeometry(const CKTPoint& centre, double radius, CKTComplexGeometry& geometry,
                                               double startValue, double finishValue, double startWidth,
                                               double finishWidth, double offset, int scale)
{
    // A built path is kept whatever arguments are passed, so a changed value or width shows only
    // after the path has been reset.
    if (!geometry.HasNoSegments()) return TRUE;
    const CKTGaugeScaleObject* object = CKTGaugeImpl::GetScale(scale);
    double a0 = 0.0;
    double a1 = 0.0;
    if (object == nullptr || !ValueToAngle(startValue, a0, scale) || !ValueToAngle(finishValue, a1, scale)) return FALSE;
    // Zero widths stand for defaults: the start takes the major tick plus the scale's offset, and
    // the finish copies the start. With a tick of 10 and offset 5 both become 15.
    if (startWidth == 0.0) startWidth = object->GetMajorTickMarkSize() + object->GetOffsetFromFrame();
    if (finishWidth == 0.0) finishWidth = startWidth;
    const double ratio = GetAverageRatio();
    if (m_bOuterScaleLayout) radius -= m_dblOuterScaleInset;
    // The extra 1 keeps the band one scaled unit inside the scale radius. Radius 90, offset 5 and
    // ratio 2 give an outer edge of 78.
    const double outer = radius - (offset + 1.0) * ratio;
    // Wide bands are stopped just outside the cap, which also keeps the inner radii from turning
    // negative on a small dial.
    const double least = GetCapSize() * ratio + 0.5;
    const double inner0 = std::max(least, outer - startWidth * ratio);
    const double inner1 = std::max(least, outer - finishWidth * ratio);
    geometry.SetStart(OnCircle(centre, outer, a0));
    AddArcBetween(geometry, centre, outer, a0, a1);
    geometry.AddLine(OnCircle(centre, inner1, a1));
    // The inner edge runs back from the finish to the start through the mean radius at its middle.
    // With an outer edge of 78, widths 10 and 20 and ratio 2 it goes from 38 through 48 to 58.
    AddArcBetween(geometry, centre, (inner0 + inner1) / 2.0, a1, a0, inner0);
    geometry.AddLine(OnCircle(centre, inner0, a0));
    return TRUE;
}

// Builds two different shapes: the ring along the whole scale, or, for the value part, a wedge
// from the centre that serves as a clip. Only the wedge uses the value argument.
BOOL CKTCircularGaugeImpl::CreateLevelBarGeometry(const CKTPoint& centre, double radius, BOOL valuePart,
                                                  CKTComplexGeometry& geometry, double width, double offset,
                                                  int scale, double value)
{
    if (!geometry.HasNoSegments()) return TRUE;
    const CKTCircularGaugeScale* object = GetScale(scale);
    if (object == nullptr) return FALSE;
    if (width == 0.0) width = std::max(object->GetMajorTickMarkSize(), object->GetMinorTickMarkSize());
    const double end = valuePart ? value : object->m_dblFinish;
    // A value at the scale's start, or a scale without length, has nothing to show. FALSE makes
    // the caller skip the bar.
    if (std::fabs(object->m_dblStart - end) <= kLevelEpsilon) return FALSE;
    double a0 = 0.0;
    double a1 = 0.0;
    if (!ValueToAngle(object->m_dblStart, a0, scale) || !ValueToAngle(end, a1, scale)) return FALSE;
    const double ratio = GetAverageRatio();
    if (valuePart) {
        // A full closed scale takes a plain circle, as a wedge whose two edges meet would depend
        // on the angles of start and finish being told apart.
        if (object->m_bIsClosed && std::fabs(end - object->m_dblFinish) <= kLevelEpsilon) {
            geometry.SetStart(OnCircle(centre, radius, 180.0));
            AddCircle(geometry, centre, radius);
            return TRUE;
        }
        // The wedge reaches out to the scale radius without the outer inset or the bar's offset,
        // so with offsets of zero or more it spans the full thickness of the ring.
        geometry.SetStart(centre);
        geometry.AddLine(OnCircle(centre, radius, a0));
        AddArcBetween(geometry, centre, radius, a0, a1);
        return TRUE;
    }
    const double outer = radius - (m_bOuterScaleLayout ? m_dblOuterScaleInset : 0.0) - (offset + 1.0) * ratio;
    const double inner = std::max(GetCapSize() * ratio, outer - width * ratio);
    if (object->m_bIsClosed) {
        // Both circles run clockwise, so winding fill would fill the hole between them. Alternate
        // fill leaves the inside of the smaller circle empty.
        geometry.SetWindingFill(FALSE);
        geometry.SetStart(OnCircle(centre, outer, 180.0));
        AddCircle(geometry, centre, outer);
        geometry.AddLine(OnCircle(centre, inner, 180.0));
        AddCircle(geometry, centre, inner);
        return TRUE;
    }
    geometry.SetStart(OnCircle(centre, outer, a0));
    AddArcBetween(geometry, centre, outer, a0, a1);
    geometry.AddLine(OnCircle(centre, inner, a1));
    AddArcBetween(geometry, centre, inner, a1, a0);
    return TRUE;
}

void CKTCircularGaugeImpl::RebuildLevelBarGeometries()
{
    CKTRect square = GetDialSquare();
    const double inset = m_sizeScaleRatio.cx + (m_bShapeArea ? GetFrameSize() * GetAverageRatio() : 0.0);
    square.Inflate(-inset, -inset);
    for (INT_PTR i = 0; i < m_arLevelBars.GetSize(); ++i) {
        CKTGaugeLevelBarObject* bar = m_arLevelBars[i];
        if (bar->m_shape.HasNoSegments()) continue;
        // Needed before the call below, which would otherwise find a built path and return at
        // once. Bars that never got a ring are passed over above.
        bar->ResetShape();
        CreateLevelBarGeometry(square.CenterPoint(), m_dblScaleRadius, FALSE, bar->m_shape, bar->GetWidth(),
                               bar->GetOffsetFromFrame(), bar->m_nScale, bar->m_dblValue);
    }
}

// The fan the scales sweep, closed by a chord when the sweep is wide and by
// an apex behind the centre when it is narrow. A sweep of (nearly) nothing
// has no apex to find: the frame is a plain circle then.
BOOL CKTCircularGaugeImpl::CreateShapeAreaGeometry(const CKTPoint& centre, double radius, CKTComplexGeometry& geometry,
                                                   BOOL inner)
{
    if (!geometry.HasNoSegments()) return TRUE;
    double lowest = 2147483647.0;
    double highest = -2147483647.0;
    for (int i = 0; i < GetScalesCount(); ++i) {
        const CKTCircularGaugeScale* scale = GetScale(i);
        if (scale == nullptr) continue;
        // Scales normally run clockwise from a larger start angle to a smaller finish angle. The
        // widest pair over the scales is kept, and amin and amax put it in order if a scale runs
        // the other way.
        lowest = std::min(lowest, scale->m_dblFinishAngle);
        highest = std::max(highest, scale->m_dblStartAngle);
    }
    const double ratio = GetAverageRatio();
    const double frame = GetFrameSize() * ratio;
    const double grow = inner ? 0.0 : frame;
    const double amin = std::min(lowest, highest);
    const double amax = std::max(lowest, highest);
    const double mid = (amin + amax) / 2.0;
    const double half = std::sin((amax - mid) * kRadians);
    // The sine vanishes for a sweep of nothing and also for a whole turn, where amax - mid is 180.
    // Both become circles, which avoids dividing by nearly zero in k.
    if (GetScalesCount() == 0 || std::fabs(half) < 1e-6) {
        geometry.SetStart(OnCircle(centre, radius + grow, 180.0));
        AddCircle(geometry, centre, radius + grow);
        return TRUE;
    }
    const double reach = GetCapSize() * ratio + frame / 2.0;
    // Turns a length along the rim into degrees: a reach of 10 at radius 100 widens the fan by
    // about 5.7 degrees on each side, leaving room for the cap and half the frame.
    const double margin = reach / radius / kRadians;
    const double k = 1.0 / half;
    // Dividing by the sine of the half sweep puts the apex far enough back for the straight edges
    // to pass the centre at about the reach. For a 60 degree sweep k is 2, so a reach of 10 puts
    // the apex 20 behind the centre.
    double apexReach = k * reach;
    double from = amin - margin;
    double to = amax + margin;
    if (!inner) {
        apexReach += k * frame;
        from -= frame / radius / kRadians;
        to += frame / radius / kRadians;
    }
    const double arcRadius = radius + grow;
    const CKTPoint apex(centre.x - std::cos(mid * kRadians) * apexReach, centre.y + std::sin(mid * kRadians) * apexReach);
    // Leaves out the frame's extra widening, so the outer and inner outlines make the same choice
    // between chord and apex.
    const double sweep = amax - amin + 2.0 * margin;
    geometry.SetStart(OnCircle(centre, arcRadius, from));
    const double middle = (from + to) / 2.0;
    // Runs counter-clockwise from the low angle to the high one, in two halves so that a wide fan
    // is drawn in full.
    geometry.AddArc(OnCircle(centre, arcRadius, middle), CKTSize(arcRadius, arcRadius), FALSE,
                    (to - from) / 2.0 >= kLargeArcDeg, 0.0);
    geometry.AddArc(OnCircle(centre, arcRadius, to), CKTSize(arcRadius, arcRadius), FALSE,
                    (to - from) / 2.0 >= kLargeArcDeg, 0.0);
    if (sweep < kLargeArcDeg) geometry.AddLine(apex);
    return TRUE;
}
