// The progress indicator's ring in its six styles, for the value or the
// marquee, its pressed face and its focus ring.
#include <algorithm>
#include <cmath>

#include "toolkit/core/KTComplexGeometry.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/core/KTStrokeStyle.h"
#include "toolkit/gauges/KTCircularProgressIndicatorImpl.h"

namespace {

constexpr double kTwoPi = 2.0 * M_PI;
// Upper limit for the part of a sweep drawn as one sector. An arc is given by its end points, so a
// full turn would begin and end at the same point; 0.99999 of 360 degrees stops 0.0036 degrees
// short of it.
constexpr double kAlmostAll = 0.99999;
// Tolerance, about 0.00000012, within which a fraction counts as 0 or as 1, so that rounding in
// the value does not leave a sliver of bar or of rest.
const double kNearlyZero = std::ldexp(1.0, -23);

using ProgressShape = CKTCircularProgressIndicatorOptions;

// Linear in each channel, alpha included: t = 0 gives the first colour, t = 1 the second. t is not
// clamped, so callers keep it within 0..1.
CKTColor Blend(const CKTColor& from, const CKTColor& to, double t)
{
    return CKTColor(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                    from.a + (to.a - from.a) * t);
}

// A brush blended towards a final one by t (when that is not empty), its
// opacity faded along the ring when asked.
CKTBrush AlongRing(const CKTBrush& brush, const CKTBrush& final, double t, BOOL fade)
{
    CKTBrush result = brush;
    // Only the colour moves towards the final brush; the opacity stays that of the starting one.
    if (!final.IsEmpty()) result.SetColor(Blend(brush.GetColor(), final.GetColor(), t), brush.GetOpacity());
    // The 0.15 is added after the scaling, so even the first elements stay faintly visible. An
    // opaque brush gets 0.575 at t = 0.5 and 1.0 at t = 1.
    if (fade && !result.IsEmpty()) result.SetOpacity(std::min(1.0, result.GetOpacity() * 0.85 * t + 0.15));
    return result;
}

CKTEllipse Circle(const CKTPoint& centre, double radius)
{
    CKTEllipse ellipse;
    ellipse.centre = centre;
    ellipse.radiusX = radius;
    ellipse.radiusY = radius;
    return ellipse;
}

// A linear gradient from one colour at a point to another at a second point.
CKTBrush Gradient(const CKTColor& from, const CKTPoint& a, const CKTColor& to, const CKTPoint& b, double opacity)
{
    CKTBrush brush = CKTBrush::ForGradientStops(to, CKTBrush::kRightToLeft, opacity);
    brush.SetGradientStops({{from, 0.0}, {to, 1.0}}, CKTBrushGradientPoint{a.x, a.y, 3, 0},
                           CKTBrushGradientPoint{b.x, b.y, 3, 0});
    return brush;
}

}  // namespace

CKTPoint CKTCircularProgressIndicatorImpl::OnRing(const CKTPoint& centre, double radius, double angle) const
{
    // Screen y grows downwards, so growing angles run clockwise as they are; the sign mirrors y
    // for the other direction. With centre (100, 100) and radius 50, the angle pi / 2 is (100,
    // 150) when clockwise and (100, 50) when not.
    const double s = m_Options.m_bClockwise ? 1.0 : -1.0;
    return CKTPoint(centre.x + radius * std::cos(angle), centre.y + s * radius * std::sin(angle));
}

double CKTCircularProgressIndicatorImpl::SweepRadians() const
{
    const double sweep = m_Options.m_dblSweepAngle * M_PI / 180.0;
    // The negated test also sends NaN to the full circle, along with zero, negative sweeps and 360
    // degrees or more. A marquee ignores the sweep option, since it turns through the whole ring.
    return m_Options.m_bMarqueeStyle || !(sweep > 0.0 && sweep < kTwoPi) ? kTwoPi : sweep;
}

double CKTCircularProgressIndicatorImpl::StartRadians() const
{
    // The marquee position is counted in turns: 0.25 starts the ring a quarter turn on, in the
    // direction OnRing gives to growing angles.
    if (m_Options.m_bMarqueeStyle) return kTwoPi * m_dblMarqueePos;
    const double start = m_Options.m_dblStartAngle * M_PI / 180.0;
    // A start beyond one turn either way, or NaN, falls back to the top of the ring. The two signs
    // differ because OnRing mirrors y when the direction is not clockwise.
    if (!(std::fabs(start) <= kTwoPi)) return m_Options.m_bClockwise ? -M_PI / 2.0 : M_PI / 2.0;
    // The option is measured counter-clockwise from the right-hand side whichever way the bar
    // grows, so 90 means the top in both cases. Negating it for clockwise undoes the direction
    // OnRing applies.
    return m_Options.m_bClockwise ? -start : start;
}

double CKTCircularProgressIndicatorImpl::DoneFraction() const
{
    const CKTGaugeLevelBarObject* bar = GetLevelBar(0);
    if (bar == nullptr) return 0.0;
    double start = 0.0;
    double finish = 100.0;
    GetRange(start, finish);
    const double range = std::fabs(finish - start);
    // Uses the drawn value, not the target, so the ring follows a running animation. The absolute
    // differences let a range run downwards: from 100 to 0 with 25 drawn gives 0.75. An empty
    // range gives 0 instead of dividing by zero.
    return range == 0.0 ? 0.0 : std::fabs(bar->GetDrawnValue() - start) / range;
}

void CKTCircularProgressIndicatorImpl::AddRingSector(CKTComplexGeometry& path, const CKTPoint& centre, double inner,
                                                     double outer, double from, double to, BOOL clockwise,
                                                     BOOL largeArc) const
{
    // clockwise is on screen: growing angles run clockwise when m_bClockwise is set.
    path.SetStart(OnRing(centre, inner, from));
    path.AddArc(OnRing(centre, inner, to), CKTSize(inner, inner), clockwise, largeArc, 0.0);
    path.AddLine(OnRing(centre, outer, to));
    path.AddArc(OnRing(centre, outer, from), CKTSize(outer, outer), !clockwise, largeArc, 0.0);
    path.SetClosed(TRUE);
}

void CKTCircularProgressIndicatorImpl::AddFullRing(CKTComplexGeometry& path, const CKTPoint& centre, double inner,
                                                   double outer)
{
    // Each circle is made of two half arcs, because a single arc cannot return to its own start
    // point. The circles are joined by a line on the left that is followed once each way, so it
    // encloses no area.
    path.SetStart(CKTPoint(centre.x - outer, centre.y));
    path.AddArc(CKTPoint(centre.x + outer, centre.y), CKTSize(outer, outer), TRUE, FALSE, 0.0);
    path.AddArc(CKTPoint(centre.x - outer, centre.y), CKTSize(outer, outer), TRUE, FALSE, 0.0);
    path.AddLine(CKTPoint(centre.x - inner, centre.y));
    path.AddArc(CKTPoint(centre.x + inner, centre.y), CKTSize(inner, inner), FALSE, FALSE, 0.0);
    path.AddArc(CKTPoint(centre.x - inner, centre.y), CKTSize(inner, inner), FALSE, FALSE, 0.0);
    path.AddLine(CKTPoint(centre.x - outer, centre.y));
    path.SetClosed(TRUE);
}

void CKTCircularProgressIndicatorImpl::FillRingPart(CKTGraphicsManager* gm, const CKTComplexGeometry& path,
                                                    BOOL whole, const CKTPoint& centre, double inner, double outer,
                                                    const CKTBrush& fill, const CKTBrush& outline) const
{
    gm->FillGeometry(path, fill);
    if (!whole) {
        gm->DrawGeometry(path, outline, 1.0);
        return;
    }
    // Outlining the path itself would also draw the line that joins its two circles, a visible cut
    // across the bar on the left.
    gm->DrawEllipse(Circle(centre, outer), outline, 1.0);
    gm->DrawEllipse(Circle(centre, inner), outline, 1.0);
}

BOOL CKTCircularProgressIndicatorImpl::HasWholeRingGeometry() const
{
    const int shape = m_Options.m_nShape;
    return m_Options.m_bMarqueeStyle && (shape == ProgressShape::kArc || shape == ProgressShape::kGradientRing);
}

BOOL CKTCircularProgressIndicatorImpl::GetRingLayout(CKTPoint& centre, double& r, double& b) const
{
    if (GetLevelBarsCount() == 0) return FALSE;
    b = GetBarWidth();
    // Written as a negated test so that a NaN width is refused too.
    if (!(b > 0.0) || !std::isfinite(b)) return FALSE;
    CKTRect rect = m_rect;
    if (m_bIsSubGauge) rect.Offset(-m_ptScrollOffset.x, -m_ptScrollOffset.y);
    // Shrinking by half the width puts the bar's outer edge on the rectangle's edge. A 100 x 80
    // rectangle with b = 10 becomes 90 x 70, so r = 35 and the bar runs from 30 to 40.
    rect.Inflate(-b / 2.0, -b / 2.0);
    centre = rect.CenterPoint();
    // May come out zero or negative when the bar is wider than the rectangle allows, and the
    // result is still TRUE; callers test r themselves.
    r = std::min(rect.Width(), rect.Height()) / 2.0;
    return TRUE;
}

BOOL CKTCircularProgressIndicatorImpl::CreateLevelBarGeometry(const CKTPoint&, double, BOOL, CKTComplexGeometry& geometry,
                                                              double, double, int, double)
{
    // A shape that already has segments is left as it is, so whoever wants a new ring must call
    // ResetShape first. The radius, width and offset passed in are not used; GetRingLayout
    // supplies them.
    if (!HasWholeRingGeometry() || !geometry.HasNoSegments()) return TRUE;
    // The ring the solid and gradient styles draw, so that the value part's
    // clip holds the whole bar.
    CKTPoint centre;
    double r = 0.0;
    double b = 0.0;
    // The inner radius is held at 0 for a bar so wide that it covers the centre: a 20 x 20
    // rectangle with b = 12 gives r = 4, hence 0 and 10 instead of -2 and 10.
    if (GetRingLayout(centre, r, b) && r > 0.0) AddFullRing(geometry, centre, std::max(r - b / 2.0, 0.0), r + b / 2.0);
    return TRUE;
}

void CKTCircularProgressIndicatorImpl::RebuildLevelBarGeometries()
{
    if (!HasWholeRingGeometry()) return;
    for (int i = 0; i < GetLevelBarsCount(); ++i) {
        CKTGaugeLevelBarObject* bar = GetLevelBar(i);
        // Without the reset CreateLevelBarGeometry would keep the old ring, since it fills only an
        // empty shape.
        bar->ResetShape();
        CreateLevelBarGeometry(m_rect.CenterPoint(), GetScaleRadius(), FALSE, bar->m_shape, bar->GetWidth(),
                               bar->GetOffsetFromFrame(), bar->m_nScale, bar->m_dblValue);
    }
}

void CKTCircularProgressIndicatorImpl::OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags)
{
    if (gm == nullptr) return;
    // The pressed face is lent to the base's colours for this one draw, because the base paints
    // the face from them.
    if (m_bPressed) GetColors().m_brFill = m_brPressed;
    // Shapes are brought up to date before the base draws, as it hands them on to
    // DrawLevelBarGeometry. Besides a dirty gauge, the whole-ring styles come here on each static
    // pass to fill a shape that is still empty.
    if ((flags & kDrawStatic) != 0 && GetScaleRadius() > 0.0 && (m_bIsDirty || HasWholeRingGeometry())) {
        for (int i = 0; i < GetLevelBarsCount(); ++i) {
            CKTGaugeLevelBarObject* bar = GetLevelBar(i);
            // When nothing is dirty, a ring already built is kept.
            if (!m_bIsDirty && !bar->m_shape.HasNoSegments()) continue;
            bar->ResetShape();
            CreateLevelBarGeometry(m_rect.CenterPoint(), GetScaleRadius(), FALSE, bar->m_shape, bar->GetWidth(),
                                   bar->GetOffsetFromFrame(), bar->m_nScale, bar->m_dblValue);
        }
    }
    // The base draws the face, the ring through DrawLevelBarGeometry and the texts.
    CKTCircularGaugeImpl::OnDraw(gm, clip, flags);
    // Put back before the early returns below, so that the pressed brush does not outlast this
    // draw.
    GetColors().m_brFill = m_Colors.m_brFill;
    if ((flags & kDrawDynamic) == 0 || !m_bIsVisible) return;
    if (!IsInteractiveGauge() || !HasFocusRing()) return;
    CKTRect ring = m_rect;
    if (m_bIsSubGauge) ring.Offset(-m_ptScrollOffset.x, -m_ptScrollOffset.y);
    ring.Inflate(-1.0, -1.0);
    CKTStrokeStyle dashed(0, 0, 0, 0, 10.0f, 1, 0.0f);
    gm->DrawEllipse(Circle(ring.CenterPoint(), std::min(ring.Width(), ring.Height()) / 2.0), m_brFocus,
                    globalUtils.ScaleDoubleForWindow(1.0, GetOwnerHwnd()), &dashed);
}

void CKTCircularProgressIndicatorImpl::DrawLevelBarGeometry(CKTGraphicsManager* gm, const CKTGeometry& geometry,
                                                            const CKTBrush&, const CKTBrush&, double, BOOL valuePart)
{
    if (!valuePart || gm == nullptr) return;
    // The gradient ring fills the level bar's own ring and keeps the clip;
    // the other styles shape their parts themselves.
    if (m_Options.m_nShape != ProgressShape::kGradientRing) gm->ReleaseClipArea();
    DrawLevelBar(gm, geometry);
}

void CKTCircularProgressIndicatorImpl::DrawLevelBar(CKTGraphicsManager* gm, const CKTGeometry& geometry)
{
    const BOOL marquee = m_Options.m_bMarqueeStyle;
    // A marquee that is not running shows no ring at all, not a ring at rest.
    if ((marquee && !m_bMarqueeRunning) || GetLevelBarsCount() == 0) return;
    CKTPoint centre;
    double r = 0.0;
    double b = 0.0;
    if (!GetRingLayout(centre, r, b)) return;
    // Tells whether the part not yet done has to be drawn. In marquee mode the non-complete fill
    // alone does not count, only its outline does.
    const BOOL empty = !m_Colors.m_brProgressOutlineNonComplete.IsEmpty() ||
                       (!marquee && !m_Colors.m_brProgressFillNonComplete.IsEmpty());
    const double f = marquee ? 1.0 : DoneFraction();
    if (!marquee && f == 0.0 && !empty) return;
    const int shape = m_Options.m_nShape;
    // The styles made of separate elements sit a little further in: by 5% of the radius, at most 5
    // scaled units. At a scale of 1, r = 60 loses 3 and r = 200 loses 5.
    if (shape != ProgressShape::kArc && shape != ProgressShape::kGradientRing)
        r -= std::min(r / 20.0, globalUtils.ScaleDoubleForWindow(5.0, GetOwnerHwnd()));
    if (r <= 0.0) return;
    if (shape == ProgressShape::kGradientRing)
        DrawGradientStyle(gm, geometry, centre, r, b, f);
    else if (shape == ProgressShape::kArc)
        DrawArcStyle(gm, centre, r, b, f, empty);
    else
        DrawSegmentStyles(gm, centre, r, b, f, empty);
}

void CKTCircularProgressIndicatorImpl::DrawGradientStyle(CKTGraphicsManager* gm, const CKTGeometry& geometry,
                                                         const CKTPoint& centre, double r, double b, double f)
{
    const BOOL marquee = m_Options.m_bMarqueeStyle;
    const double phi = SweepRadians();
    const double theta0 = StartRadians();
    CKTColor a = m_Colors.m_brProgressFill.GetColor();
    CKTColor second = m_Colors.m_brProgressFillGradient.GetColor();
    // With no second colour both ends come from the fill: a very light version of it and a darker
    // one. The copy is taken before the fill colour is darkened.
    if (second.IsEmpty()) {
        second = a;
        second.SetLightness(0.97);
        a.MakeDarker(0.2);
    }
    // The angle of the bar's leading end, where the gradient reaches the fill colour; the second
    // colour lies diametrically opposite. The gradient therefore turns with the value or with the
    // marquee.
    const double theta = marquee ? theta0 : theta0 + std::min(f, kAlmostAll) * phi;
    const CKTBrush brush = Gradient(second, OnRing(centre, r, theta + M_PI), a, OnRing(centre, r, theta),
                                    m_Colors.m_brProgressFill.GetOpacity());
    CKTComplexGeometry ring;
    if (marquee) {
        // The level bar's whole ring; one of its own when the bar's was not built.
        const auto* built = dynamic_cast<const CKTComplexGeometry*>(&geometry);
        if (built != nullptr && !built->HasNoSegments()) {
            gm->FillGeometry(geometry, brush);
        } else {
            AddFullRing(ring, centre, r - b / 2.0, r + b / 2.0);
            gm->FillGeometry(ring, brush);
        }
        if (m_Colors.m_brProgressOutline.IsEmpty()) return;
        // On the ring's two edges, half a unit inside the outer one.
        gm->DrawEllipse(Circle(centre, r + b / 2.0 - 0.5), m_Colors.m_brProgressOutline, 1.0);
        // Exactly one bar width further in: with r = 50 and b = 10 the two circles have radii 54.5
        // and 44.5.
        gm->DrawEllipse(Circle(centre, r + b / 2.0 - 0.5 - b), m_Colors.m_brProgressOutline, 1.0);
        return;
    }
    // In value mode the done part of the ring, filled with the gradient.
    if (f <= kNearlyZero) return;
    const BOOL full = phi >= kTwoPi;
    // Only a complete value on a full circle closes the ring. A complete value on a shorter sweep
    // is still a sector with two ends.
    const BOOL whole = full && f >= 1.0 - kNearlyZero;
    if (whole)
        AddFullRing(ring, centre, r - b / 2.0, r + b / 2.0);
    else
        AddRingSector(ring, centre, r - b / 2.0, r + b / 2.0, theta0, theta, m_Options.m_bClockwise,
                      std::fabs(theta - theta0) >= M_PI);
    FillRingPart(gm, ring, whole, centre, r - b / 2.0, r + b / 2.0, brush, m_Colors.m_brProgressOutline);
}

void CKTCircularProgressIndicatorImpl::DrawArcStyle(CKTGraphicsManager* gm, const CKTPoint& centre, double r,
                                                    double b, double f, BOOL empty)
{
    const double phi = SweepRadians();
    const BOOL full = phi >= kTwoPi;
    const double theta0 = StartRadians();
    // The marquee draws 95% of the circle, 342 degrees, and the remaining gap of 18 degrees is
    // what makes the rotation visible.
    const double done = m_Options.m_bMarqueeStyle ? 0.95 : f;
    const double theta1 = theta0 + std::min(done, kAlmostAll) * phi;
    const double opacity = m_Colors.m_brProgressFill.GetOpacity();
    const CKTColor final = m_Colors.m_brProgressFillGradient.GetColor();
    // Unlike the gradient ring, the gradient here is tied to the start angle and does not move as
    // the value grows.
    const CKTBrush bar = final.IsEmpty()
                             ? CKTBrush(m_Colors.m_brProgressFill.GetColor(), opacity)
                             : Gradient(m_Colors.m_brProgressFill.GetColor(), OnRing(centre, r, theta0 + M_PI), final,
                                        OnRing(centre, r, theta0), opacity);
    const double inner = r - b / 2.0;
    const double outer = r + b / 2.0;
    // Arcs of half a turn or more need the large-arc flag. On a 270 degree sweep, 0.5 done is 135
    // degrees and small, 0.7 done is 189 degrees and large.
    const BOOL large = full ? done >= 0.5 : std::fabs(theta1 - theta0) >= M_PI;
    const BOOL none = done <= kNearlyZero;
    const BOOL all = std::fabs(done - 1.0) <= kNearlyZero;
    if (empty && !all) {
        CKTComplexGeometry rest;
        // With nothing done both ends of a sector would coincide, so the rest is drawn as a closed
        // ring.
        if (none)
            AddFullRing(rest, centre, inner, outer);
        else
            AddRingSector(rest, centre, inner, outer, theta0, theta1, !m_Options.m_bClockwise, !large);
        // The rest joins the same two end points as the bar but the other way round, with the flag
        // inverted. On a full circle with 0.25 done, the bar is the 90 degree arc and the rest the
        // 270 degree one.
        FillRingPart(gm, rest, none, centre, inner, outer, m_Colors.m_brProgressFillNonComplete,
                     m_Colors.m_brProgressOutlineNonComplete);
    }
    if (none) return;
    CKTComplexGeometry part;
    const BOOL whole = all && full;
    if (whole)
        AddFullRing(part, centre, inner, outer);
    else
        AddRingSector(part, centre, inner, outer, theta0, theta1, m_Options.m_bClockwise, large);
    FillRingPart(gm, part, whole, centre, inner, outer, bar, m_Colors.m_brProgressOutline);
}

void CKTCircularProgressIndicatorImpl::DrawSegmentStyles(CKTGraphicsManager* gm, const CKTPoint& centre, double r,
                                                         double b, double f, BOOL empty)
{
    const BOOL marquee = m_Options.m_bMarqueeStyle;
    const int shape = m_Options.m_nShape;
    const HWND owner = GetOwnerHwnd();
    const double phi = SweepRadians();
    const BOOL full = phi >= kTwoPi;
    const double theta0 = StartRadians();
    const double length = r * phi;
    const double u = globalUtils.ScaleDoubleForWindow(m_bIsSmall ? 1.0 : 3.0, owner);
    int n = 0;
    switch (shape) {
    // Dots of diameter b stand 1.5 b apart, rounded to the nearest count: r = 50 and b = 10 on a
    // full circle give 314.16 / 15 = 20.9, so 21 dots.
    case ProgressShape::kDots: n = static_cast<int>(std::trunc(length / (1.5 * b) + 0.5)); break;
    case ProgressShape::kLines:
        if (marquee)
            n = static_cast<int>(std::trunc(length / (2.0 * u) + 0.5 - 1.0));
        else
            n = full ? 50 : static_cast<int>(std::trunc(phi * 25.0 / M_PI + 0.5));
        break;
    // At least four, which keeps each segment within a quarter turn.
    case ProgressShape::kSegments: n = std::max(static_cast<int>(std::trunc(length / 20.0 + 0.5)), 4); break;
    case ProgressShape::kAnimatedDots: n = GetMarqueeObjectCount(); break;
    default: return;
    }
    // Too few elements would not read as a ring. This also stops a count of 0, as with no animated
    // dots, before the division below.
    if (n < (full ? 4 : 2)) return;
    const double delta = phi / n;
    // Truncated, so an element counts as done only once the value has passed all of it: 21 dots at
    // 0.5 give 10.
    const int k = static_cast<int>(std::trunc(n * f));
    // Elements beyond k are visited only if they have colours of their own to show.
    const int m = !marquee && !empty ? k : n;
    // Leaves out the smallest segment, so that a gap separates the tail from the full-size head as
    // the ring turns.
    const int first = marquee && shape == ProgressShape::kSegments && m_Options.m_bFadeSize ? 1 : 0;
    for (int i = first; i < m; ++i) {
        // Position within the whole ring, from 1 / n to 1, not within the done part; an element's
        // colour and size therefore do not change as the value grows.
        const double along = static_cast<double>(i + 1) / n;
        const double theta = theta0 + i * delta;
        CKTBrush fill;
        CKTBrush outline;
        if (!marquee && empty && i >= k) {
            fill = m_Colors.m_brProgressFillNonComplete;
            outline = m_Colors.m_brProgressOutlineNonComplete;
        } else {
            fill = AlongRing(m_Colors.m_brProgressFill, m_Colors.m_brProgressFillGradient, along, m_Options.m_bFadeColor);
            outline = AlongRing(m_Colors.m_brProgressOutline, m_Colors.m_brProgressOutlineGradient, along,
                                m_Options.m_bFadeColor);
        }
        // Half the element's size across the bar. With size fading it grows along the ring towards
        // b / 2: for b = 10, halfway along gives 5 * 0.65 = 3.25.
        const double h = b / 2.0 * (m_Options.m_bFadeSize ? 0.7 * along + 0.3 : 1.0);
        if (shape == ProgressShape::kLines) {
            if (i % 2 != 0) continue;
            // On a small indicator the lines become spokes that start near the centre; otherwise
            // they are as deep as the bar.
            const double ri = m_bIsSmall ? globalUtils.ScaleDoubleForWindow(3.0, owner) : r - h;
            gm->DrawLine(OnRing(centre, ri, theta), OnRing(centre, r + h, theta), fill, u);
            continue;
        }
        if (shape == ProgressShape::kSegments) {
            CKTComplexGeometry segment;
            // Each segment gives up pi / 100, 1.8 degrees, at its end as the gap to the next: 16
            // on a full circle step by 22.5 degrees and cover 20.7. None reaches half a turn, so
            // the large-arc flag is FALSE.
            AddRingSector(segment, centre, r - h, r + h, theta, theta + delta - M_PI / 100.0, m_Options.m_bClockwise,
                          FALSE);
            gm->FillGeometry(segment, fill);
            gm->DrawGeometry(segment, outline, 1.0);
            continue;
        }
        // Animated dots carry their own angles, and i stays a valid index because n was their
        // count; the evenly spaced theta serves the plain dots.
        const double angle = shape == ProgressShape::kAnimatedDots ? m_arMarqueeObjects[i]->GetAngle() : theta;
        const CKTEllipse dot = Circle(OnRing(centre, r, angle), h);
        gm->FillEllipse(dot, fill);
        gm->DrawEllipse(dot, outline, 1.0);
    }
}
