// The linear gauge's layers: the static one (body, coloured ranges, scales
// with ticks and labels, level bar backgrounds) cached as an image, the
// dynamic one (pointers, level bar values) drawn on every paint, and the
// shape builders both use.
#include <algorithm>
#include <cmath>

#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/gauges/KTLinearGaugeImpl.h"

namespace {

// These bits are tested against the graphics manager's GetCapabilities(). The first enables
// pointer shadows; the second suppresses the extra outline drawn one unit inside the body and
// inside round ticks at ratio 1.
constexpr int kLinearFeatureShadows = 0x01;
constexpr int kLinearFeatureNoInnerOutline = 0x08;
// Level bar values this close count as equal.
const double kLinearLevelEpsilon = std::ldexp(1.0, -23);
// A pointer on a scale without ticks is this long (96-DPI units).
constexpr double kLinearPointerExtent = 8.0;

// Returns a reference to one of its two arguments, so both must outlive the result. Callers pass
// members; a temporary brush would leave the returned reference dangling.
const CKTBrush& LinearEither(const CKTBrush& first, const CKTBrush& second)
{
    return first.IsEmpty() ? second : first;
}

CKTEllipse LinearCircle(const CKTPoint& centre, double radius)
{
    CKTEllipse ellipse;
    ellipse.centre = centre;
    ellipse.radiusX = radius;
    ellipse.radiusY = radius;
    return ellipse;
}

// One tick of a linear scale's walk, over values multiplied by the decimal
// factor. A major step that rounds to 0 marks only the first and last ticks;
// a step lost in the values' precision ends the walk after its first tick.
struct LinearTick {
    int index;
    double value;
    BOOL major;
};

// Calls visit for the ticks from start to finish, in that order, and hands back values divided by
// k again. Adding up scaled values keeps the sum exact when k makes start and step whole: 0 to 1
// by 0.1 with k = 10 walks 0, 1, 2 up to 10 and reports 0, 0.1, 0.2 up to 1. Equal start and
// finish with a positive step and factor give one tick.
template <class Visit>
void WalkLinearTicks(const CKTGaugeScaleObject& scale, double k, Visit visit)
{
    if (k == 0.0) return;
    const double start = k * scale.m_dblStart;
    const double finish = k * scale.m_dblFinish;
    // The scale's step is taken as a size; its sign follows the direction, so a scale from 100
    // down to 0 by 10 walks with -10.
    const double step = finish > start ? k * scale.m_dblStep : -k * scale.m_dblStep;
    // The negated comparison rejects a NaN step as well as a zero one. A scale that would need
    // more than 10000 steps gets no ticks at all rather than a partial set.
    if (!(std::fabs(step) > 0.0) || !std::isfinite(step) || !std::isfinite(finish - start) ||
        std::fabs((finish - start) / step) > 10000.0)
        return;
    double current = start;
    for (int i = 0; (step > 0 && current <= finish) || (step < 0 && current >= finish); ++i) {
        const BOOL last = finish > start && current < finish && finish < current + step;
        const BOOL major = scale.IsMajorTickMark(i, last);
        visit(LinearTick{i, current / k, major});
        // A step below the values' precision would never reach the finish.
        const double next = current + step;
        // The index limit ends the loop even if rounding in the running sum adds a tick beyond the
        // count checked above.
        if (next == current || i >= 10000) break;
        current = next;
    }
}

}  // namespace

// Walks the major ticks of the scales with the same formatting as DrawScale and takes the largest
// width and the largest height separately, so the result may match no single label. Without labels
// it stays at 5 by 5.
CKTSize CKTLinearGaugeImpl::GetMaxLabelSize(CKTGraphicsManager* gm)
{
    CKTSize size(5.0, 5.0);
    for (int i = 0; i < GetScalesCount(); ++i) {
        const CKTGaugeScaleObject* scale = GetScale(i);
        WalkLinearTicks(*scale, GetDecimalFactor(i), [&](const LinearTick& tick) {
            if (!tick.major) return;
            CString text;
            FormatTickMarkLabel(text, scale->m_strLabelFormat, tick.value);
            if (text.IsEmpty()) return;
            const CKTSize label = GetTickMarkLabelSize(gm, text, m_textFormat);
            size.cx = std::max(size.cx, label.cx);
            size.cy = std::max(size.cy, label.cy);
        });
    }
    return size;
}

// Runs the two layers around the image cache: draw.phase says which of them this call has to draw.
// The static layer goes to the target chosen by the cached draw, the dynamic one straight to gm,
// after the cached draw has ended.
void CKTLinearGaugeImpl::OnDraw(CKTGraphicsManager* gm, const CKTRect&, DWORD flags)
{
    if (gm == nullptr || !m_bIsVisible || m_rect.left == m_rect.right || m_rect.top == m_rect.bottom) return;
    XCachedDraw draw;
    if (!BeginCachedDraw(gm, flags, draw)) return;
    // Old shapes must be dropped before the static layer runs, because that layer builds the new
    // ones.
    if (m_bIsDirty) {
        for (INT_PTR i = 0; i < m_arRanges.GetSize(); ++i) m_arRanges[i]->ResetShape();
        for (INT_PTR i = 0; i < m_arLevelBars.GetSize(); ++i) m_arLevelBars[i]->ResetShape();
        for (INT_PTR i = 0; i < m_arScales.GetSize(); ++i) m_arScales[i]->ResetShape();
        m_bIsDirty = FALSE;
    }
    if ((draw.phase & kDrawStatic) != 0) DrawStaticLayer(draw.Target(gm));
    // The level bar shapes built during the static pass are computed again here when EndCachedDraw
    // asks for it, before the dynamic layer fills them.
    if (EndCachedDraw(gm, draw)) RebuildLevelBarGeometries();
    if ((draw.phase & kDrawDynamic) != 0) DrawDynamicLayer(gm);
}

// Paints the body by frame size: below 0 a plain fill, 0 to 2 a fill with an outline, 3 and more a
// frame-coloured body with a second, smaller one on top in the fill colour. In the last case the
// frame is what stays visible of the first fill.
void CKTLinearGaugeImpl::DrawBody(CKTGraphicsManager* gm, double ratio)
{
    CKTRect rect = ShiftedRect(TRUE);
    rect.Inflate(-1.0, -1.0);
    const int frameSize = GetFrameSize();
    const double frame = frameSize * ratio;
    double radius = GetCornerRadius() * ratio;
    const CKTBrush& body = frameSize >= 3 ? m_Colors.m_brFrame : m_Colors.m_brFill;
    const auto fill = [&](const CKTRect& r, double corner, const CKTBrush& brush) {
        if (corner > 0.0)
            gm->FillRoundedRectangle(CKTRoundedRect{r, corner, corner}, brush);
        else
            gm->FillRectangle(r, brush);
    };
    const auto outline = [&](const CKTRect& r, double corner, double width) {
        if (corner > 0.0)
            gm->DrawRoundedRectangle(CKTRoundedRect{r, corner, corner}, m_Colors.m_brFrameOutline, width);
        else
            gm->DrawRectangle(r, m_Colors.m_brFrameOutline, width);
    };
    fill(rect, radius, body);
    if (frameSize < 0) return;
    outline(rect, radius, ratio);
    // At ratio 1 a second outline one unit further in thickens the edge, unless the graphics
    // manager's capability bit turns it off.
    if (ratio == 1.0 && (gm->GetCapabilities() & kLinearFeatureNoInnerOutline) == 0) {
        CKTRect inner = rect;
        inner.Inflate(-1.0, -1.0);
        outline(inner, radius, 1.0);
    }
    if (frameSize <= 2) return;
    rect.Inflate(-frame, -frame);
    // The inner corner is tightened by half the frame: radius 10 with frame 6 becomes 7. A radius
    // of no more than half the frame is kept, so it cannot drop to zero or below here.
    if (radius > frame / 2.0) radius -= frame / 2.0;
    fill(rect, radius, m_Colors.m_brFill);
    outline(rect, radius, ratio);
}

// Draws what CreateRangeGeometry produced. An empty polygon means that the shape is the rectangle;
// otherwise the rectangle is ignored.
void CKTLinearGaugeImpl::DrawRangeShape(CKTGraphicsManager* gm, const CKTRect& rect, const CKTPointsArray& polygon,
                                        const CKTBrush& fill, const CKTBrush& outline)
{
    const double ratio = GetAverageRatio();
    if (polygon.GetSize() == 0) {
        gm->FillRectangle(rect, fill);
        gm->DrawRectangle(rect, outline, ratio);
        return;
    }
    CKTPolygonGeometry shape;
    shape.SetPoints(polygon, TRUE);
    gm->FillGeometry(shape, fill);
    gm->DrawGeometry(shape, outline, ratio);
}

// Builds and draws the cached part in painting order: body, ranges, scales, level bar backgrounds,
// so later items cover earlier ones. It also leaves results in members: the label and level bar
// extents, the range extent for DrawScale, and the bar shapes that the dynamic layer fills.
void CKTLinearGaugeImpl::DrawStaticLayer(CKTGraphicsManager* gm)
{
    const double ratio = GetAverageRatio();
    DrawBody(gm, ratio);
    m_sizeLabel = GetMaxLabelSize(gm);
    m_sizeLevelBarExtents = GetLevelBarEndExtents();
    m_dblRangeExtent = 0.0;
    for (INT_PTR i = 0; i < m_arRanges.GetSize(); ++i) {
        const CKTGaugeColoredRangeObject* range = m_arRanges[i];
        CKTRect rect;
        CKTPointsArray polygon;
        if (!CreateRangeGeometry(rect, polygon, range->m_dblStartValue, range->m_dblFinishValue,
                                 range->GetStartWidth(), range->GetFinishWidth(), range->GetOffsetFromFrame(),
                                 range->m_nScale))
            continue;
        DrawRangeShape(gm, rect, polygon, range->m_brFill, range->m_brOutline);
        // Keeps the widest drawn range in scaled units: widths 6 and 10 at ratio 1.5 give 15. The
        // ranges have to be finished before the scales, since DrawScale moves labels by this
        // amount when major ticks have no size.
        m_dblRangeExtent =
            std::max(m_dblRangeExtent, std::max(range->GetStartWidth(), range->GetFinishWidth()) * ratio);
    }
    for (int i = 0; i < GetScalesCount(); ++i) DrawScale(gm, i);
    for (INT_PTR i = 0; i < m_arLevelBars.GetSize(); ++i) {
        CKTGaugeLevelBarObject* bar = m_arLevelBars[i];
        // The shape is stored in the bar itself. When building fails it stays empty, which makes
        // the dynamic layer skip the bar.
        if (!CreateLevelBarGeometry(bar->m_shape, bar->GetWidth(), bar->GetOffsetFromFrame(), bar->m_nScale,
                                    bar->m_nStyle))
            continue;
        gm->FillGeometry(bar->m_shape, bar->m_brFill);
        gm->DrawGeometry(bar->m_shape, bar->m_brOutline, ratio);
    }
}

// Draws the pointers first and the level bar values over them. A bar's value is its whole shape
// filled again under a clip that ends at the value, so the rounded or bulb ends keep their form at
// partial values.
void CKTLinearGaugeImpl::DrawDynamicLayer(CKTGraphicsManager* gm)
{
    const double ratio = GetAverageRatio();
    const CKTRect saved = m_rect;
    // A sub-gauge is drawn with its rectangle moved by the scroll offset. The member itself is
    // changed and restored on the last line, so an early return added in between would leave the
    // gauge displaced.
    if (m_bIsSubGauge) m_rect.Offset(-m_ptScrollOffset.x, -m_ptScrollOffset.y);
    const BOOL shadows = (gm->GetCapabilities() & kLinearFeatureShadows) != 0;
    for (int i = 0; i < GetPointersCount(); ++i) {
        CKTPointsArray points;
        CKTPointsArray shadow;
        CreatePointerPoints(points, i, FALSE);
        if (shadows) CreatePointerPoints(shadow, i, TRUE);
        DrawPointer(gm, points, shadow, i);
    }
    for (INT_PTR i = 0; i < m_arLevelBars.GetSize(); ++i) {
        CKTGaugeLevelBarObject* bar = m_arLevelBars[i];
        const CKTGaugeScaleObject* scale = GetScale(bar->m_nScale);
        const double v = bar->GetDrawnValue();
        CKTPoint p;
        if (scale == nullptr || bar->m_shape.HasNoSegments() || !ValueToPoint(v, p, bar->m_nScale, FALSE)) continue;
        // At the start value there is nothing to fill, except for a thermometer, whose bulb lies
        // before the start point and stays filled.
        if (std::fabs(v - scale->m_dblStart) <= kLinearLevelEpsilon && bar->m_nStyle != kLevelBarThermometer) continue;
        // At the finish the shape is filled without a clip, because its end cap may reach past the
        // value's point.
        const BOOL clipped = std::fabs(v - scale->m_dblFinish) > kLinearLevelEpsilon;
        if (clipped) {
            // The filled part runs from the start to the value: a horizontal value at x = 150
            // moves the clip's right edge to 150. A vertical bar grows upwards, so its top edge
            // moves instead.
            CKTRect clip = m_rect;
            if (m_bIsVertical)
                clip.top = p.y;
            else
                clip.right = p.x;
            gm->SetClipRect(clip, CKTGraphicsManager::kReplace);
        }
        gm->FillGeometry(bar->m_shape, LinearEither(bar->m_brValue, m_Colors.m_brText));
        gm->DrawGeometry(bar->m_shape, bar->m_brOutline, ratio);
        if (clipped) gm->ReleaseClipArea();
    }
    m_rect = saved;
}

// Draws one scale: first the band behind the ticks, if it has a fill or an outline, then the ticks
// with their labels. A tick whose value has no point is left out together with its label.
void CKTLinearGaugeImpl::DrawScale(CKTGraphicsManager* gm, int index)
{
    const CKTGaugeScaleObject* scale = GetScale(index);
    if (scale == nullptr) return;
    const double ratio = GetAverageRatio();
    const CKTBrush& bandFill = LinearEither(scale->m_brFill, m_Colors.m_brScaleFill);
    const CKTBrush& bandOutline = LinearEither(scale->m_brOutline, m_Colors.m_brScaleOutline);
    const double major = scale->GetMajorTickMarkSize();
    const double minor = scale->GetMinorTickMarkSize();
    if (!(bandFill.IsEmpty() && bandOutline.IsEmpty())) {
        CKTRect rect;
        CKTPointsArray polygon;
        // The band is as wide as a major tick. With a major size of 0, CreateRangeGeometry falls
        // back to the larger tick size, so the band then takes the minor ticks' width.
        if (CreateRangeGeometry(rect, polygon, scale->m_dblStart, scale->m_dblFinish, major, major, 0.0, index))
            DrawRangeShape(gm, rect, polygon, bandFill, bandOutline);
    }
    WalkLinearTicks(*scale, GetDecimalFactor(index), [&](const LinearTick& tick) {
        CKTPoint start;
        if (!ValueToPoint(tick.value, start, index, TRUE)) return;
        const double length = (tick.major ? major : minor) * ratio;
        if (!tick.major && scale->m_nMinorTickMarkPosition != CKTGaugeScaleObject::kMinorAtStart && minor < major) {
            // Moves shorter minor ticks within the major band. With major 10, minor 4 and ratio 1
            // the shift is 6, which aligns the far ends, or 3 when centred.
            double shift = (major - minor) * ratio;
            if (scale->m_nMinorTickMarkPosition == CKTGaugeScaleObject::kMinorCentred) shift /= 2.0;
            if (m_bIsVertical)
                start.x += shift;
            else
                start.y += shift;
        }
        const CKTPoint end = m_bIsVertical ? CKTPoint(start.x + length, start.y) : CKTPoint(start.x, start.y + length);
        // A zero length drops the mark but not the label below, so a scale can show labels without
        // ticks.
        if (length > 0.0) {
            if (tick.major)
                DrawTickMark(gm, start, end, scale->m_nMajorTickMarkStyle, TRUE, tick.value, index,
                             scale->m_brTickMarkMajor, scale->m_brTickMarkMajorOutline);
            else
                DrawTickMark(gm, start, end, scale->m_nMinorTickMarkStyle, FALSE, tick.value, index,
                             scale->m_brTickMarkMinor, scale->m_brTickMarkMinorOutline);
        }
        if (!tick.major) return;
        CString text;
        FormatTickMarkLabel(text, scale->m_strLabelFormat, tick.value);
        if (text.IsEmpty()) return;
        const CKTSize size = GetTickMarkLabelSize(gm, text, m_textFormat);
        // With major ticks the label starts at the tick's end. Without them that end lies on the
        // axis, so the label is pushed out by the widest range to avoid covering it.
        const double lead = major != 0.0 ? 0.0 : m_dblRangeExtent;
        // Labels are centred on their tick along the axis: a height of 12 puts the top 6 above the
        // tick of a vertical scale.
        const CKTPoint at = m_bIsVertical ? CKTPoint(end.x + 2.0 + lead, end.y - size.cy / 2.0)
                                          : CKTPoint(end.x - size.cx / 2.0, end.y + lead);
        OnDrawTickMarkTextLabel(gm, m_textFormat, CKTRect(at.x, at.x + size.cx, at.y, at.y + size.cy), text,
                                tick.value, index, LinearEither(scale->m_brText, m_Colors.m_brText));
    });
}

// Picks the first brush that is not empty: that of the coloured range holding the value, then the
// one given by the caller, then the gauge's default. It returns a copy, so the result does not
// depend on the range's lifetime.
CKTBrush CKTLinearGaugeImpl::InRangeTickBrush(double value, int scale, BOOL outline, const CKTBrush& given) const
{
    if (const CKTGaugeColoredRangeObject* range = FindColoredRange(value, scale, kFindWithTickMarks)) {
        const CKTBrush& own = outline ? range->m_brTickMarkOutline : range->m_brTickMarkFill;
        if (!own.IsEmpty()) return own;
    }
    if (!given.IsEmpty()) return given;
    return outline ? m_Colors.m_brTickMarkOutline : m_Colors.m_brTickMarkFill;
}

// Draws one mark between two points that the caller has already shifted. The thickness is derived
// from the tick's scaled size, not measured from the points, so both must come from the same tick
// kind. An unknown style draws nothing.
void CKTLinearGaugeImpl::DrawTickMark(CKTGraphicsManager* gm, const CKTPoint& start, const CKTPoint& end, int style,
                                      BOOL major, double value, int scale, const CKTBrush& fill,
                                      const CKTBrush& outline)
{
    const CKTGaugeScaleObject* object = GetScale(scale);
    if (object == nullptr) return;
    const double ratio = GetAverageRatio();
    const double d = (major ? object->GetMajorTickMarkSize() : object->GetMinorTickMarkSize()) * ratio;
    const CKTBrush fillBrush = InRangeTickBrush(value, scale, FALSE, fill);
    const CKTBrush outlineBrush = InRangeTickBrush(value, scale, TRUE, outline);
    // Across the tick: along the axis.
    const CKTPoint along = m_bIsVertical ? CKTPoint(0.0, 1.0) : CKTPoint(1.0, 0.0);
    switch (style) {
    // A line has no area, so the outline brush colours it and the fill brush has no effect.
    case CKTGaugeScaleObject::kTickLine: gm->DrawLine(start, end, outlineBrush, ratio); return;
    case CKTGaugeScaleObject::kTickTriangle:
    case CKTGaugeScaleObject::kTickBox:
    case CKTGaugeScaleObject::kTickTriangleInv: {
        double e = major ? 2.0 * d / 3.0 : d / 2.0;
        if (style == CKTGaugeScaleObject::kTickBox) e = d / 4.0;
        // The thickness never falls below 6. A major triangle with d = 12 has e = 8 and a half
        // width of 4; a box of that size has e = 3, and its half width of 1.5 is raised to 3.
        const CKTPoint half = along * std::max(e / 2.0, 3.0);
        CKTPointsArray points;
        if (style == CKTGaugeScaleObject::kTickTriangle) {
            points.Add(start - half);
            points.Add(start + half);
            points.Add(end);
        } else if (style == CKTGaugeScaleObject::kTickTriangleInv) {
            points.Add(end - half);
            points.Add(end + half);
            points.Add(start);
        } else {
            points.Add(start - half);
            points.Add(start + half);
            points.Add(end + half);
            points.Add(end - half);
        }
        gm->DrawPolygon(points, fillBrush, outlineBrush, ratio, nullptr);
        return;
    }
    case CKTGaugeScaleObject::kTickCircle: {
        const CKTPoint middle((start.x + end.x) / 2.0, (start.y + end.y) / 2.0);
        // A major circle spans the full tick length, a minor one half of it, both around the
        // tick's middle.
        const double radius = major ? d / 2.0 : d / 4.0;
        gm->FillEllipse(LinearCircle(middle, radius), fillBrush);
        gm->DrawEllipse(LinearCircle(middle, radius), outlineBrush, ratio);
        if (ratio == 1.0 && (gm->GetCapabilities() & kLinearFeatureNoInnerOutline) == 0)
            gm->DrawEllipse(LinearCircle(middle, radius - 1.0), outlineBrush, 1.0);
        return;
    }
    default: return;
    }
}

// Turns a value interval on a scale into a band beside the axis. Equal widths fill rect and leave
// polygon empty; different widths fill polygon and leave rect at its default. Both outputs are
// reset first, so a FALSE return leaves no old shape behind.
BOOL CKTLinearGaugeImpl::CreateRangeGeometry(CKTRect& rect, CKTPointsArray& polygon, double startValue,
                                             double finishValue, double startWidth, double finishWidth,
                                             double offset, int scale) const
{
    rect = CKTRect();
    polygon.RemoveAll();
    const CKTGaugeScaleObject* object = GetScale(scale);
    CKTPoint p0;
    CKTPoint p1;
    if (object == nullptr || !ValueToPoint(startValue, p0, scale, TRUE) || !ValueToPoint(finishValue, p1, scale, TRUE))
        return FALSE;
    // A start width of 0 means the larger tick size, and a finish width of 0 means the start
    // width. The order matters, because the second line relies on the resolved start width.
    if (startWidth == 0.0) startWidth = std::max(object->GetMajorTickMarkSize(), object->GetMinorTickMarkSize());
    if (finishWidth == 0.0) finishWidth = startWidth;
    const double ratio = GetAverageRatio();
    const double ws = startWidth * ratio;
    const double wf = finishWidth * ratio;
    const double o = offset * ratio;
    // The edges are sorted because the finish may lie above or to the left of the start; unsorted,
    // the rectangle would have a negative extent.
    if (ws == wf) {
        if (m_bIsVertical)
            rect = CKTRect(p0.x + o, p0.x + o + ws, std::min(p0.y, p1.y), std::max(p0.y, p1.y));
        else
            rect = CKTRect(std::min(p0.x, p1.x), std::max(p0.x, p1.x), p0.y + o, p0.y + o + ws);
        return TRUE;
    }
    if (m_bIsVertical) {
        polygon.Add(CKTPoint(p0.x + o, p0.y));
        polygon.Add(CKTPoint(p1.x + o, p1.y));
        polygon.Add(CKTPoint(p1.x + o + wf, p1.y));
        polygon.Add(CKTPoint(p0.x + o + ws, p0.y));
    } else {
        // The points run along the edge near the axis and back along the far one, so the outline
        // does not cross itself. With ratio 1, offset 0, widths 4 and 10 and ends (0, 20) and
        // (100, 20) they are (0, 20), (100, 20), (100, 30) and (0, 24).
        polygon.Add(CKTPoint(p0.x, p0.y + o));
        polygon.Add(CKTPoint(p1.x, p1.y + o));
        polygon.Add(CKTPoint(p1.x, p1.y + o + wf));
        polygon.Add(CKTPoint(p0.x, p0.y + o + ws));
    }
    return TRUE;
}

// Builds the closed outline of a bar that spans its whole scale, whatever the value is; the
// dynamic layer limits the visible part. The path is cleared first, so a failed build leaves it
// without segments. A width of 0 falls back to the larger tick size.
BOOL CKTLinearGaugeImpl::CreateLevelBarGeometry(CKTComplexGeometry& path, double width, double offset, int scale,
                                                int style) const
{
    path.Clear();
    const CKTGaugeScaleObject* object = GetScale(scale);
    if (object == nullptr) return FALSE;
    if (width == 0.0) width = std::max(object->GetMajorTickMarkSize(), object->GetMinorTickMarkSize());
    CKTPoint p0;
    CKTPoint p1;
    if (!ValueToPoint(object->m_dblStart, p0, scale, TRUE) || !ValueToPoint(object->m_dblFinish, p1, scale, TRUE))
        return FALSE;
    const double ratio = GetAverageRatio();
    const double a = width * ratio;
    const double b = offset * ratio;
    // The cap sizes follow the scaled width: a = 20 gives a radius r of 5 and an inset v of 5.5.
    const double r = a / 4.0;
    const double v = a / 4.0 + 0.5;
    // Across the axis (away from it) and along it (towards the finish).
    const CKTPoint across = m_bIsVertical ? CKTPoint(1.0, 0.0) : CKTPoint(0.0, 1.0);
    // Screen y grows downwards, so a vertical bar runs towards the finish with a negative y.
    const CKTPoint along = m_bIsVertical ? CKTPoint(0.0, -1.0) : CKTPoint(1.0, 0.0);
    const CKTPoint s = p0 + across * b;
    const CKTPoint f = p1 + across * b;
    switch (style) {
    case kLevelBarRounded:
        // Both caps begin v inside the scale's ends, and the final line returns to the shifted
        // start point to close the outline.
        path.SetStart(s + along * v);
        path.AddArc(s + along * v + across * a, CKTSize(r, r), FALSE, FALSE, 0.0);
        path.AddLine(f - along * v + across * a);
        path.AddArc(f - along * v, CKTSize(r, r), FALSE, FALSE, 0.0);
        path.AddLine(s + along * v);
        return TRUE;
    case kLevelBarThermometer:
        path.SetStart(s);
        // The bulb is an arc of radius a over a chord of the same length a. The other end gets the
        // small cap radius r, and neither end is inset here.
        path.AddArc(s + across * a, CKTSize(a, a), FALSE, TRUE, 0.0);
        path.AddLine(f + across * a);
        path.AddArc(f, CKTSize(r, r), FALSE, FALSE, 0.0);
        path.AddLine(s);
        return TRUE;
    default:
        path.SetStart(s);
        path.AddLine(s + across * a);
        path.AddLine(f + across * a);
        path.AddLine(f);
        path.AddLine(s);
        return TRUE;
    }
}

// Recomputes the stored shapes in place for the dynamic layer. Bars without a shape are left
// alone, so one that the static layer could not build is not brought back here.
void CKTLinearGaugeImpl::RebuildLevelBarGeometries()
{
    for (INT_PTR i = 0; i < m_arLevelBars.GetSize(); ++i) {
        CKTGaugeLevelBarObject* bar = m_arLevelBars[i];
        if (bar->m_shape.HasNoSegments()) continue;
        CreateLevelBarGeometry(bar->m_shape, bar->GetWidth(), bar->GetOffsetFromFrame(), bar->m_nScale, bar->m_nStyle);
    }
}

// Computes a pointer's corners, or those of its shadow, from its drawn value. The points stay
// empty for an empty gauge rectangle, an unknown pointer, scale or style, or a value without a
// point, and DrawPointer then draws nothing. For a circle they are the corners of its bounding
// box.
void CKTLinearGaugeImpl::CreatePointerPoints(CKTPointsArray& points, int index, BOOL shadow) const
{
    points.RemoveAll();
    const CKTLinearGaugePointer* pointer = GetLinearPointer(index);
    if (m_rect.left == m_rect.right || m_rect.top == m_rect.bottom || pointer == nullptr) return;
    const CKTGaugeScaleObject* scale = GetScale(pointer->m_nScale);
    CKTPoint axis;
    if (scale == nullptr || !ValueToPoint(pointer->GetDrawnValue(), axis, pointer->m_nScale, FALSE)) return;
    const double ratio = GetAverageRatio();
    // The tick band counts a minor tick at twice its size: major 10 and minor 6 give 12 at ratio
    // 1.
    const double band = std::max(scale->GetMajorTickMarkSize(), 2.0 * scale->GetMinorTickMarkSize()) * ratio;
    double h = band != 0.0 ? band : globalUtils.ScaleDoubleForWindow(kLinearPointerExtent, GetOwnerHwnd()) * ratio;
    double size = pointer->m_dblSize;
    if (size >= 0.0) size = std::min(size, 1.0);
    // A size of 0 keeps the full band. Other sizes scale it, but not below 2, so a negative size
    // ends up at 2 as well.
    if (size != 0.0) h = std::max(h * size, 2.0);
    const CKTPoint across = m_bIsVertical ? CKTPoint(1.0, 0.0) : CKTPoint(0.0, 1.0);
    const CKTPoint along = m_bIsVertical ? CKTPoint(0.0, 1.0) : CKTPoint(1.0, 0.0);
    // Moves a marker that is shorter than the band. With a band of 20 and size 0.5, h is 10, so
    // the far side shifts by 10 and the centred position by 5.
    if (band > h && pointer->m_nPosition == CKTLinearGaugePointer::kFarSide) axis = axis + across * (band - h);
    if (band > h && pointer->m_nPosition == CKTLinearGaugePointer::kCentred) axis = axis + across * ((band - h) / 2.0);
    if (shadow) axis = axis + CKTPoint(2.0 * m_sizeScaleRatio.cx, 2.0 * m_sizeScaleRatio.cy);
    const double width = ScaleForDpi(pointer->m_dblWidth) * ratio;
    // A width of 0 makes the marker as wide as it is long.
    const CKTPoint hw = along * ((width != 0.0 ? width : h) / 2.0);
    const CKTPoint far = axis + across * h;
    switch (pointer->m_nStyle) {
    case CKTLinearGaugePointer::Triangle:
        points.Add(axis - hw);
        points.Add(axis + hw);
        points.Add(far);
        return;
    case CKTLinearGaugePointer::Rect:
    case CKTLinearGaugePointer::Circle:
        points.Add(axis - hw);
        points.Add(axis + hw);
        points.Add(far + hw);
        points.Add(far - hw);
        return;
    case CKTLinearGaugePointer::Diamond:
        points.Add(axis);
        points.Add(axis + across * (h / 2.0) + hw);
        points.Add(far);
        points.Add(axis + across * (h / 2.0) - hw);
        return;
    case CKTLinearGaugePointer::InvertedTriangle:
        // The tip touches the axis here, while the plain triangle has its base on it.
        points.Add(axis);
        points.Add(far + hw);
        points.Add(far - hw);
        return;
    default: return;
    }
}

// Draws the shadow, the fill and the outline, in that order, so the shadow stays beneath. Too few
// points mean that CreatePointerPoints had nothing to show.
void CKTLinearGaugeImpl::DrawPointer(CKTGraphicsManager* gm, const CKTPointsArray& points,
                                     const CKTPointsArray& shadow, int index)
{
    const CKTLinearGaugePointer* pointer = GetLinearPointer(index);
    if (pointer == nullptr) return;
    const double ratio = GetAverageRatio();
    const CKTBrush& outline = LinearEither(pointer->m_brOutline, m_Colors.m_brPointerOutline);
    const CKTBrush& fill = LinearEither(pointer->m_brFill, m_Colors.m_brPointerFill);
    const BOOL shadows = (gm->GetCapabilities() & kLinearFeatureShadows) != 0;
    if (pointer->m_nStyle == CKTLinearGaugePointer::Circle) {
        if (points.GetSize() < 4) return;
        // The ellipse is inscribed in the bounds of the four corners, so length and width may
        // differ.
        const auto ellipse = [](const CKTRect& box) {
            CKTEllipse e;
            e.centre = box.CenterPoint();
            e.radiusX = box.Width() / 2.0;
            e.radiusY = box.Height() / 2.0;
            return e;
        };
        if (shadows && shadow.GetSize() == 4) gm->FillEllipse(ellipse(shadow.GetBoundsRect()), m_brShadow);
        gm->FillEllipse(ellipse(points.GetBoundsRect()), fill);
        gm->DrawEllipse(ellipse(points.GetBoundsRect()), outline, ratio);
        return;
    }
    if (shadows && shadow.GetSize() >= 3) gm->DrawPolygon(shadow, m_brShadow, CKTBrush(), 0.0, nullptr);
    if (points.GetSize() >= 3) gm->DrawPolygon(points, fill, CKTBrush(), 0.0, nullptr);
    // The polygons above are filled with an empty outline brush; the edges are drawn here one by
    // one, and the next line closes the figure from the last point to the first.
    for (INT_PTR i = 0; i + 1 < points.GetSize(); ++i) gm->DrawLine(points[i], points[i + 1], outline, ratio);
    if (points.GetSize() >= 3) gm->DrawLine(points[points.GetSize() - 1], points[0], outline, ratio);
}
