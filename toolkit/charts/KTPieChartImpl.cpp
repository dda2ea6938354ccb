/*
 * Turns the slice geometry that the series laid out into pies, doughnuts or tori, and finds the
 * slice under a position. Flat charts follow the base class's visiting order and reach DrawSlice
 * through DrawDataPoint. 3D charts go through Draw3D, which takes a back-to-front order from
 * GetPainterOrder and runs through it twice, so that nearer sides cover farther ones.
 * GetHolePercent and IsTorus choose the shape within the same drawing method. Animation scales
 * only local copies, so the stored screen points and the hit test keep the full size.
 */
#include "toolkit/charts/KTPieChartImpl.h"

#include <algorithm>
#include <cmath>

#include "toolkit/charts/DAVIChartLegendCellFormat.h"
#include "toolkit/charts/KTChartPieSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTDoughnutChartImpl.h"
#include "toolkit/charts/KTTorusChartImpl.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGeometryRoutines.h"
#include "toolkit/core/KTGraphicsManager.h"

IMPLEMENT_DYNCREATE(CKTPieChartImpl, CKTPercentChartImpl)

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLegendKeySize = 26.0;
constexpr int kAreaKind = 0;  // slices take the point's area colours
constexpr int kFadeAnimation = 3;
constexpr int kDropAnimation = 2;
constexpr int kSweepAnimation = 4;
constexpr int kSweepBackAnimation = 5;
// Bit sets of slice sides for the graphics manager. Front and back do not overlap and together
// make 0x3F; the cut sides are part of the back set.
constexpr int kFrontSides = 0x07;
constexpr int kBackSides = 0x38;
constexpr int kCutSides = 0x18;

// A stored angle (radians clockwise from 12 o'clock) as the graphics
// manager takes it (degrees counter-clockwise from 3 o'clock).
double ToManagerAngle(double angle)
{
    // 0 gives 90 degrees, a quarter turn clockwise gives 0 and a half turn gives -90. The
    // direction is reversed, so a slice's start and end change places when converted.
    return (kPi / 2.0 - angle) * 180.0 / kPi;
}

bool HasSlice(const CKTChartSeries* series, int index)
{
    // The screen points are read by fixed places, so a point must have them up to and including
    // kPieCentre before any is used. Points without them are not drawn, ordered or hit.
    return series->GetScreenPointCount(index) > CKTChartPieSeries::kPieCentre;
}

// The opacity the manager had, given back on every way out.
class OpacityGuard {
public:
    // gm must not be null and must outlive the guard. Copying is ruled out because a second guard
    // would restore the opacity again at another moment.
    explicit OpacityGuard(CKTGraphicsManager* gm) : m_gm(gm), m_saved(gm->GetOpacity()) {}
    ~OpacityGuard() { m_gm->SetOpacity(m_saved); }
    OpacityGuard(const OpacityGuard&) = delete;
    OpacityGuard& operator=(const OpacityGuard&) = delete;

private:
    CKTGraphicsManager* m_gm;
    double m_saved;
};

}  // namespace

BOOL CKTPieChartImpl::IsPieType(int type)
{
    // The same set of types as the cases of CreateForType; a type added to one belongs in the
    // other too.
    return type == 2 || type == 3 || type == 17 || type == 18 || type == 19 || type == 26;
}

// The caller owns the new renderer and must handle null for a type that is not a pie.
CKTPieChartImpl* CKTPieChartImpl::CreateForType(int type)
{
    switch (type) {
    case 2: return new CKTPieChartImpl(FALSE);
    case 3: return new CKTPieChartImpl(TRUE);
    case 17: return new CKTDoughnutChartImpl(FALSE, FALSE);
    case 18: return new CKTDoughnutChartImpl(TRUE, FALSE);
    case 26: return new CKTDoughnutChartImpl(FALSE, TRUE);
    case 19: return new CKTTorusChartImpl(TRUE);
    default: return nullptr;
    }
}

CKTPoint CKTPieChartImpl::GetMarkerPoint(const CKTChartSeries* series, int index) const
{
    if (dynamic_cast<const CKTChartPieSeries*>(series) == nullptr || !HasSlice(series, index)) return CKTPoint();
    const CKTPoint c = series->GetScreenPoint(index, CKTChartPieSeries::kSliceCentre);
    const CKTPoint r = series->GetScreenPoint(index, CKTChartPieSeries::kRadii);
    const CKTPoint a = series->GetScreenPoint(index, CKTChartPieSeries::kAngles);
    // Halfway along the slice's arc. Angles run clockwise from the top and y grows downwards,
    // hence sine for x and minus cosine for y: a slice from 0 to a quarter turn with radii of 100
    // puts the point about 70.7 right of and 70.7 above the slice's own centre.
    const double mid = a.x + std::fabs(a.y - a.x) / 2.0;
    return CKTPoint(c.x + std::sin(mid) * r.x, c.y - std::cos(mid) * r.y);
}

void CKTPieChartImpl::DrawDataPoint(CKTGraphicsManager* gm, CKTChartSeries* series, int index)
{
    DrawSlice(gm, series, index, FALSE, 0);
}

void CKTPieChartImpl::DrawSlice(CKTGraphicsManager* gm, CKTChartSeries* series, int index, BOOL exploded,
                                int excludedSides)
{
    if (gm == nullptr || series == nullptr || series->GetChart() == nullptr || !HasSlice(series, index)) return;
    CKTChartVisualObject* chart = series->GetChart();
    const CKTPoint centre = series->GetScreenPoint(index, CKTChartPieSeries::kSliceCentre);
    CKTPoint radii = series->GetScreenPoint(index, CKTChartPieSeries::kRadii);
    double height = series->GetScreenPoint(index, CKTChartPieSeries::kHeight).x;
    const CKTPoint angles = series->GetScreenPoint(index, CKTChartPieSeries::kAngles);

    const double progress = std::clamp(series->m_dblAnimationValue, 0.0, 1.0);
    // Style 0 outside an animation matches none of the cases below, so the slice then has its full
    // size and opacity whatever m_dblAnimationValue holds.
    const int style = series->IsAnimating() ? series->m_nAnimationStyle : 0;
    const BOOL sweeping = style == kSweepAnimation || style == kSweepBackAnimation;
    if (style == kDropAnimation || sweeping) {
        radii.x *= progress;
        radii.y *= progress;
        height *= progress;
    }
    // Declared in this function, beside look, because look points into its brushes until the last
    // drawing call.
    DAVISeriesColors colors;
    CKTChartVisualObject::DataPointLook look;
    if (!GetPointLook(series, index, colors, look)) return;
    const double hole = GetHolePercent(series);
    OpacityGuard opacity(gm);
    if (style == kFadeAnimation) gm->SetOpacity(progress);

    CKTEllipse ellipse{centre, radii.x, radii.y};
    // The end angle becomes the start, since the manager counts the other way round: a slice from
    // 0 to a quarter turn is passed as 0 to 90 degrees.
    const double start = ToManagerAngle(angles.y), finish = ToManagerAngle(angles.x);
    if (!Is3D()) {
        if (hole <= 0.0)
            gm->DrawPie(ellipse, start, finish, *look.fill, *look.line, 0.0, look.width, look.style);
        else
            gm->DrawDoughnut(ellipse, hole / 100.0, start, finish, *look.fill, *look.line, 0.0, look.width, look.style);
        return;
    }
    // A darker copy for the sides sets them off from the top face; the point's own brush stays as
    // it is.
    CKTBrush side(*look.fill);
    side.MakeDarker(0.2);
    // Slices that touch hide their cut faces, so 0x27 leaves out 0x18, while exploded or sweeping
    // slices show them. For touching slices, the pass that excludes 0x07 leaves 0x20 and the pass
    // that excludes 0x38 leaves 0x07, so the two passes do not draw the same side twice.
    int mask = (exploded || sweeping ? 0xFFFF : 0x27) & ~excludedSides;
    if (sweeping && !exploded && progress > 1.0) mask &= ~kCutSides;
    if (IsTorus()) {
        if (chart->m_bThumbnailMode) {
            ellipse.radiusX -= 6.0;
            ellipse.radiusY -= 2.0;
        }
        // The thickness comes from the vertical radius, not from the stored height: a radius of 60
        // gives 40. Taken after the thumbnail reduction, it shrinks with it.
        gm->DrawTorus(ellipse, ellipse.radiusY * 2.0 / 3.0, start, finish, *look.fill, side, *look.line, 0.0, mask);
    } else if (hole <= 0.0) {
        gm->Draw3DPie(ellipse, height, start, finish, *look.fill, side, *look.line, 0.0, mask, look.width,
                      look.style);
    } else {
        gm->Draw3DDoughnut(ellipse, hole / 100.0, height, start, finish, *look.fill, side, *look.line, 0.0, mask,
                           look.width, look.style);
    }
}

void CKTPieChartImpl::OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series,
                                    BOOL allSeries)
{
    // Flat slices need no depth order, so the base class's loop is enough.
    if (!Is3D()) {
        CKTPercentChartImpl::OnDrawDiagram(gm, rectDiagram, series, allSeries);
        return;
    }
    if (gm != nullptr && dynamic_cast<CKTChartPieSeries*>(series) != nullptr) Draw3D(gm, series);
}

// Sorts the slices for painting from the rear of the tilted pie to its front. A slice may appear
// twice in the result. exploded tells the caller whether any slice is pulled out, which decides if
// cut faces are drawn; thumbnails count as not exploded.
std::vector<CKTPieChartImpl::Visit> CKTPieChartImpl::GetPainterOrder(CKTChartSeries* series, BOOL& exploded) const
{
    std::vector<Visit> order;
    const auto* pie = dynamic_cast<const CKTChartPieSeries*>(series);
    exploded = FALSE;
    if (pie == nullptr || series->GetChart() == nullptr) return order;
    const BOOL thumbnail = series->GetChart()->m_bThumbnailMode;
    exploded = !thumbnail && pie->GetAllSlicesExplosion() > 0.0;
    int large = -1, explodedLarge = -1, back = -1, front = -1;
    BOOL spanningLarge = FALSE;
    std::vector<std::pair<double, int>> left, right;  // (start angle, index)
    for (int i : GetDrawingOrder(pie)) {
        if (!HasSlice(series, i)) continue;
        if (!thumbnail && pie->GetSliceExplosion(i) > 0.0) exploded = TRUE;
        const CKTPoint c = series->GetScreenPoint(i, CKTChartPieSeries::kSliceCentre);
        const CKTPoint p0 = series->GetScreenPoint(i, CKTChartPieSeries::kStartEdge);
        const CKTPoint p1 = series->GetScreenPoint(i, CKTChartPieSeries::kEndEdge);
        const CKTChartValue share = series->GetValue(i, CKTChartPercentSeries::kPercentComponent);
        // An empty value counts as a share of 0, so it can't be taken for a large slice.
        const double p = share.isEmpty ? 0.0 : share.value;
        if (p > 50.0) {
            large = i;
            if (p < 100.0 && exploded) explodedLarge = i;
        }
        // The centre lying between the two edges means that the slice crosses the vertical line
        // through the centre, as with a centre at x = 100 and edges at 65 and 135. It is at the
        // back if the middle of its arc is above the centre, otherwise at the front. The first
        // slice found takes the place; a later one goes on to the left or right list.
        if (c.x >= std::min(p0.x, p1.x) && c.x <= std::max(p0.x, p1.x)) {
            if (p > 50.0) spanningLarge = TRUE;
            const CKTPoint m = GetMarkerPoint(series, i);
            int& slot = c.y > m.y ? back : front;
            if (slot < 0) {
                slot = i;
                continue;
            }
        }
        const double d = NormalizeAngleDeg(series->GetScreenPoint(i, CKTChartPieSeries::kAngles).x * 180.0 / kPi);
        // Both lists run from the top of the pie downwards. On the left that means falling start
        // angles, 300 before 200, and on the right rising ones, 30 before 100. Equal angles keep
        // the drawing order.
        if (c.x > p0.x) {
            auto at = std::find_if(left.begin(), left.end(), [&](const auto& e) { return e.first < d; });
            left.insert(at, {d, i});
        } else {
            auto at = std::find_if(right.begin(), right.end(), [&](const auto& e) { return e.first > d; });
            right.insert(at, {d, i});
        }
    }
    auto add = [&](int i) { order.push_back({i, FALSE, 0}); };
    // A large slice in an exploded pie goes first, so that its neighbours can cover it; the steps
    // below skip it to avoid a plain second visit.
    if (explodedLarge >= 0) add(explodedLarge);
    if (back >= 0 && back != explodedLarge) add(back);
    for (const auto& e : left) {
        if (e.second != explodedLarge) add(e.second);
    }
    for (const auto& e : right) {
        if (e.second != explodedLarge) add(e.second);
    }
    if (front >= 0 && front != explodedLarge) add(front);
    // Unless it is the front slice, a large slice that was not put first is already in the order
    // through the back, left or right steps. This second visit paints it over the others.
    if (large >= 0 && large != front && large != explodedLarge) add(large);
    if (explodedLarge >= 0) {
        const CKTPoint c = series->GetScreenPoint(explodedLarge, CKTChartPieSeries::kSliceCentre);
        const CKTPoint p0 = series->GetScreenPoint(explodedLarge, CKTChartPieSeries::kStartEdge);
        const CKTPoint p1 = series->GetScreenPoint(explodedLarge, CKTChartPieSeries::kEndEdge);
        // The repeat visit of the large slice leaves out its cut faces, which would otherwise
        // cover slices drawn since. If both edges lie at or below the centre, one more side is
        // dropped, chosen by the lower edge: with the centre at y = 100 and edges at 120 and 140,
        // 0x1A is used, which is 0x18 plus 0x02.
        int extra = kCutSides;
        if (p0.y >= c.y && p1.y >= c.y) extra = p1.y >= p0.y ? 0x1A : 0x1C;
        const BOOL above = p0.y <= c.y && p1.y <= c.y;
        // A large slice that crosses the vertical line gets its repeat only if both edges are at
        // or above the centre or it holds the front place.
        if (!spanningLarge || above || explodedLarge == front) order.push_back({explodedLarge, TRUE, extra});
    }
    return order;
}

void CKTPieChartImpl::Draw3D(CKTGraphicsManager* gm, CKTChartSeries* series)
{
    BOOL exploded = FALSE;
    const std::vector<Visit> order = GetPainterOrder(series, exploded);
    // The sets are those to leave out: the first pass omits the front sides and so draws the back
    // ones of every visit, and the second does the reverse. Finishing one slice at a time would
    // let a later slice's back sides cover an earlier one's front.
    for (int excluded : {kFrontSides, kBackSides}) {
        for (const Visit& v : order) DrawSlice(gm, series, v.index, exploded, excluded | v.extraExcluded);
    }
}

CKTSize CKTPieChartImpl::OnCalcLegendKeySize(const CKTChartSeries* series, int) const
{
    if (series == nullptr || series->GetChart() == nullptr) return CKTSize(kLegendKeySize, kLegendKeySize);
    const CKTSize& scale = series->GetChart()->GetScaleRatio();
    // Each direction has its own scale, so ratios of 2 and 1.5 give a key of 52 x 39 and an oval
    // instead of a circle.
    return CKTSize(kLegendKeySize * scale.cx, kLegendKeySize * scale.cy);
}

void CKTPieChartImpl::OnDrawLegendKey(CKTGraphicsManager* gm, const CKTRect& rectKey, const CKTChartSeries* series,
                                      int pointIndex)
{
    if (gm == nullptr || series == nullptr || series->GetChart() == nullptr) return;
    // The chart's look and drawing calls are given a series that is not const, while this method
    // receives a const one.
    auto* target = const_cast<CKTChartSeries*>(series);
    CKTChartVisualObject::DataPointLook look;
    if (!series->GetChart()->GetDataPointLook(target, pointIndex, kAreaKind, look)) return;
    CKTRect r = rectKey;
    // Drawn in by the outline's width so that the stroke stays inside the key; a key too small for
    // its outline is not drawn at all.
    r.Inflate(-look.width, -look.width);
    if (r.IsEmpty()) return;
    const CKTEllipse ellipse{r.CenterPoint(), r.Width() / 2.0, r.Height() / 2.0};
    series->GetChart()->DrawDataPointEllipse(gm, ellipse, target, pointIndex, kAreaKind);
}

CKTSize CKTPieChartImpl::GetLegendCellKeySize(const DAVIChartLegendCellFormat& format, const CKTChartSeries*) const
{
    return CKTSize(kLegendKeySize * format.m_szScaleRatio.cx, kLegendKeySize * format.m_szScaleRatio.cy);
}

void CKTPieChartImpl::DrawLegendCellKey(CKTGraphicsManager* gm, const CKTRect& rectKey,
                                        const DAVIChartLegendCellFormat& format, const CKTChartSeries* series)
{
    if (gm == nullptr || series == nullptr) return;
    const DAVIChartStrokeFormat& line = format.m_keyLineFormat;
    const double width = line.GetDrawnWidth();
    CKTRect r = rectKey;
    r.Inflate(-width, -width);
    if (r.IsEmpty()) return;
    const CKTEllipse ellipse{r.CenterPoint(), r.Width() / 2.0, r.Height() / 2.0};
    // Fill and line come from the cell's format, not from a point. The series is only checked for
    // null.
    gm->FillEllipse(ellipse, format.m_brKeyFill);
    if (width > 0.0) gm->DrawEllipse(ellipse, line.m_brLineColor, width, &line.m_strokeStyle);
}

BOOL CKTPieChartImpl::HitTestDataPoint(const CKTPoint& point, const CKTChartSeries* series, int index) const
{
    const auto* pie = dynamic_cast<const CKTChartPieSeries*>(series);
    // A series of another kind has no slice geometry, so its points are tested by their
    // rectangles.
    if (pie == nullptr) return CKTPercentChartImpl::HitTestDataPoint(point, series, index);
    if (!pie->IsPointPresent(index) || !HasSlice(series, index)) return FALSE;
    const CKTPoint c = series->GetScreenPoint(index, CKTChartPieSeries::kSliceCentre);
    const CKTPoint r = series->GetScreenPoint(index, CKTChartPieSeries::kRadii);
    const CKTPoint a = series->GetScreenPoint(index, CKTChartPieSeries::kAngles);
    const double hole = GetHolePercent(series) / 100.0;
    // The arguments go left, right, top, bottom.
    CKTRect ellipse(c.x - r.x, c.x + r.x, c.y - r.y, c.y + r.y);
    // Stored angles start at 12 o'clock, and taking off a quarter turn makes them start at 3
    // o'clock, still clockwise: 0 becomes minus a quarter turn. The hole is passed as a fraction,
    // so 50 percent is 0.5.
    if (PointInEllipseSector(ellipse, a.x - kPi / 2.0, a.y - kPi / 2.0, point, hole)) return TRUE;
    if (!Is3D() || pie->m_nHeight3D <= 0) return FALSE;
    // For a 3D slice the same sector is tried again lower down, to take in its visible side. A
    // height of 50 and a vertical radius of 100 move it by 50 * 100 / 100 / 5 = 10.
    ellipse.Offset(0.0, pie->m_nHeight3D * r.y / 100.0 / 5.0);
    return PointInEllipseSector(ellipse, a.x - kPi / 2.0, a.y - kPi / 2.0, point, hole);
}
