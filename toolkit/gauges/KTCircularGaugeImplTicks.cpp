// What a circular gauge lays out along its arcs: the scale band, the tick
// walk with its caches, tick marks in five styles, labels, and the pointer
// shapes in eight styles with their shadows.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGeometryRoutines.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/gauges/KTCircularGaugeImpl.h"
#include "toolkit/visual/description/KTVisualTags.h"

namespace {

// Angles are stored in degrees but the trigonometry here takes radians, so each conversion goes
// through kToRadians.
constexpr double kTickPi = 3.14159265358979323846;
constexpr double kToRadians = kTickPi / 180.0;
// Both flags are single bits tested against the graphics manager's GetCapabilities().
constexpr int kTickFeatureNoInnerOutline = 0x08;
constexpr int kTickFeatureShadows = 0x01;
// A shadow turns this far (radians) towards the bottom.
constexpr double kShadowTurn = 0.05;
// Labels keep this gap (scaled) from their tick.
constexpr double kLabelGap = 5.0;

// One tick of a scale's walk.
struct TickStep {
    // Counts from 0 at the start value and doubles as the index into the scale's cached tick end
    // points.
    int index;
    double value;
    BOOL last;   // the last tick before the finish
    BOOL major;
};

// Walks a scale's ticks from the start in steps towards the finish; a walk
// of more than kMaxTicks steps (or no step at all) yields nothing, and one
// whose step is lost in the values' precision stops after its first tick. A major
// tick step that rounds to 0 marks only the first and last ticks.
template <class Visit>
void WalkTicks(const CKTGaugeScaleObject& scale, Visit visit)
{
    const double start = scale.m_dblStart;
    const double finish = scale.m_dblFinish;
    // The stored step is taken as a size and given the direction of the walk: a scale from 100 to
    // 0 with step 10 walks by -10.
    const double step = finish > start ? scale.m_dblStep : -scale.m_dblStep;
    // Written as a negated comparison so that a NaN step is refused as well as a zero one.
    if (!(std::fabs(step) > 0.0) || !std::isfinite(step) ||
        std::fabs((finish - start) / step) > CKTCircularGaugeImpl::kMaxTicks)
        return;
    double value = start;
    for (int i = 0; (step > 0 && value <= finish) || (step < 0 && value >= finish); ++i) {
        // True when one more step would pass the finish. From 0 to 95 by 10, the tick at 90 is the
        // last, since 100 lies beyond 95; from 0 to 100, it is the tick at 100.
        const BOOL last = finish > start && finish < value + step;
        const BOOL major = scale.IsMajorTickMark(i, last);
        visit(TickStep{i, value, last, major});
        // A step below the values' precision would never reach the finish.
        const double next = value + step;
        // The index test bounds the walk a second time, because the repeated addition can round
        // differently from the division checked above.
        if (next == value || i >= CKTCircularGaugeImpl::kMaxTicks) break;
        value = next;
    }
}

// Angles run counter-clockwise while screen y grows downwards, hence the subtracted sine: centre
// (100, 100), radius 50 and a quarter turn give (100, 50), above the centre.
CKTPoint PointAt(const CKTPoint& centre, double radius, double angleRad)
{
    return CKTPoint(centre.x + radius * std::cos(angleRad), centre.y - radius * std::sin(angleRad));
}

CKTEllipse CircleAt(const CKTPoint& centre, double radius)
{
    CKTEllipse ellipse;
    ellipse.centre = centre;
    ellipse.radiusX = radius;
    ellipse.radiusY = radius;
    return ellipse;
}

// Returns a reference to one of its arguments, so both must outlive the result; a temporary must
// not be passed if the result is kept. The second brush comes back even when it is empty too.
const CKTBrush& EitherBrush(const CKTBrush& first, const CKTBrush& second)
{
    return first.IsEmpty() ? second : first;
}

}  // namespace

// A format that does not take exactly one number makes no label.
void CKTGaugeImpl::FormatTickMarkLabel(CString& text, const CString& format, double value)
{
    // Cleared first, so that a refused format leaves an empty text, which the callers take to mean
    // "no label".
    text.Empty();
    if (IsSafeNumberFormat(format)) text.Format(format, value);
}

// Walks the scale as DrawScale does and returns the largest width or height among the major
// labels, measured in the gauge's own text format without the turn of a rotated label. A label of
// 30 by 12 counts as 30. DrawScale reserves this much room for the labels.
double CKTCircularGaugeImpl::GetMaxLabelExtent(CKTGraphicsManager* gm, int scale)
{
    const CKTGaugeScaleObject* object = CKTGaugeImpl::GetScale(scale);
    if (object == nullptr || object->m_dblMajorTickMarkStep == 0.0) return 0.0;
    double extent = 0.0;
    WalkTicks(*object, [&](const TickStep& tick) {
        if (!tick.major) return;
        CString text;
        FormatTickMarkLabel(text, object->m_strLabelFormat, tick.value);
        if (text.IsEmpty()) return;
        const CKTSize size = GetTickMarkLabelSize(gm, text, m_textFormat);
        extent = std::max({extent, size.cx, size.cy});
    });
    return extent;
}

// Draws the band, then walks the ticks, drawing each mark and its label. The first walk after
// ResetShape stores tick ends and label rectangles in the scale, and later walks reuse them
// without looking at centre or radius. Whoever changes the geometry, the range or the label layout
// must therefore reset the shape first.
void CKTCircularGaugeImpl::DrawScale(CKTGraphicsManager* gm, int index, const CKTPoint& centre, double radius)
{
    CKTCircularGaugeScale* scale = GetScale(index);
    if (scale == nullptr) return;
    const double ratio = GetAverageRatio();
    const int frame = GetFrameSize();
    const CKTBrush& bandFill = EitherBrush(scale->m_brFill, m_Colors.m_brScaleFill);
    const CKTBrush& bandOutline = EitherBrush(scale->m_brOutline, m_Colors.m_brScaleOutline);
    const double majorSize = scale->GetMajorTickMarkSize();
    // With both brushes empty the band geometry is not even built. Its two widths are the same
    // major tick size, so the band keeps one thickness from start to finish.
    if (!(bandFill.IsEmpty() && bandOutline.IsEmpty()) &&
        CreateRangeGeometry(centre, radius, scale->m_shape, scale->m_dblStart, scale->m_dblFinish, majorSize, majorSize,
                            scale->GetOffsetFromFrame(), index)) {
        gm->FillGeometry(scale->m_shape, bandFill);
        gm->DrawGeometry(scale->m_shape, bandOutline, ratio);
    }
    const double span = scale->m_dblFinish - scale->m_dblStart;
    const double step = scale->m_dblFinish > scale->m_dblStart ? scale->m_dblStep : -scale->m_dblStep;
    // The sweep is divided by the number of steps. From 225 to -45 degrees over 0 to 100 by 10,
    // that is 270 / 10 = 27 degrees a tick. Span and step share a sign, so the quotient is
    // positive for descending scales too.
    const double angleStep = span != 0.0 && step != 0.0
                                 ? (scale->m_dblStartAngle - scale->m_dblFinishAngle) * kToRadians / (span / step)
                                 : 0.0;
    double tickRadius = radius - (scale->GetOffsetFromFrame() + 1.0) * ratio;
    double extent = 0.0;
    // Measuring walks the whole scale and formats each major label, so it is done just for the
    // layouts that use the result.
    if (m_bLabelsOutside || scale->m_bEquidistantLabels || scale->m_bRotateLabels)
        extent = GetMaxLabelExtent(gm, index);
    // Moves the ticks inwards to leave room for labels outside them. With radius 200, ratio 1,
    // offset 0, frame 4 and extent 30, the tick radius goes from 199 to 199 - 35 = 164.
    if (m_bLabelsOutside) tickRadius -= (frame + 1) * ratio + extent;
    const double minorLength = scale->GetMinorTickMarkSize() * ratio;
    const double majorLength = majorSize * ratio;
    CKTTextFormat format(m_textFormat);
    // These labels are placed by the middle of their box, so the text has to be centred in it both
    // ways.
    if (scale->m_bRotateLabels || scale->m_bEquidistantLabels || format.GetAngle() != 0.0) {
        format.SetTextAlignment(CKTTextFormat::kCentreText);
        format.SetParagraphAlignment(CKTTextFormat::kCentreParagraph);
    }
    const double labelBand = (frame + 1) * ratio + extent;
    // Read once before the walk, because the walk itself fills the arrays. Tested tick by tick it
    // would turn true after the first one, and the empty placeholder rectangles below would no
    // longer be added.
    const BOOL cached = scale->m_arTickMarksOuter.GetSize() > 0;
    m_nLabelCounter = 0;
    double angle = scale->m_dblStartAngle * kToRadians;
    WalkTicks(*scale, [&](const TickStep& tick) {
        const double length = tick.major ? majorLength : minorLength;
        CKTPoint outer;
        CKTPoint inner;
        if (cached && tick.index < scale->m_arTickMarksOuter.GetSize() && tick.index < scale->m_arTickMarksInner.GetSize()) {
            outer = scale->m_arTickMarksOuter[tick.index];
            inner = scale->m_arTickMarksInner[tick.index];
        } else {
            // Sets where a minor tick begins relative to the major ones. With tick radius 100,
            // major length 10 and minor length 4, position 0 spans 100 to 96, position 1 spans 97
            // to 93 and other positions span 94 to 90. In the outer layout position 0 spans 94 to
            // 90 and the shift goes outwards instead, to 97 or 100.
            double from = tickRadius;
            if (!tick.major) {
                if (m_bOuterScaleLayout) from = tickRadius - (majorLength - minorLength);
                if (scale->m_nMinorTickMarkPosition != 0 && majorLength > minorLength) {
                    double shift = majorLength - minorLength;
                    if (scale->m_nMinorTickMarkPosition == 1) shift /= 2.0;
                    from += m_bOuterScaleLayout ? shift : -shift;
                }
            }
            outer = PointAt(centre, from, angle);
            inner = PointAt(centre, from - length, angle);
            // Stored even for ticks that are then skipped or have no length, so that the array
            // index stays equal to the tick index.
            scale->m_arTickMarksOuter.Add(outer);
            scale->m_arTickMarksInner.Add(inner);
        }
        // On a closed scale the first and last ticks fall on the same spot, so one of them is left
        // out, together with its label.
        const BOOL skip =
            scale->m_bIsClosed && ((tick.index == 0 && scale->m_bDrawLastTickMark) || (tick.last && !scale->m_bDrawLastTickMark));
        if (length > 0.0 && !skip)
            DrawTickMark(gm, outer, inner, tick.major ? scale->m_nMajorTickMarkStyle : scale->m_nMinorTickMarkStyle,
                         tick.major, tick.value, angle, index,
                         tick.major ? scale->m_brTickMarkMajor : scale->m_brTickMarkMinor,
                         tick.major ? scale->m_brTickMarkMajorOutline : scale->m_brTickMarkMinorOutline);
        if (tick.major) {
            CString text;
            FormatTickMarkLabel(text, scale->m_strLabelFormat, tick.value);
            if (text.IsEmpty()) {
                // The empty rectangle holds the place of a label without text; without it the
                // later labels would read their neighbour's rectangle from the cache.
                if (!cached) scale->m_arLabelRects.Add(CKTRect());
            } else {
                // A tick at the top (90 degrees) gets text angle 0 and one at 3 o'clock gets -90.
                // It is set before LabelRect, which measures with this format.
                if (scale->m_bRotateLabels) format.SetAngle(angle / kToRadians - 90.0);
                CKTRect rect;
                if (cached && m_nLabelCounter < scale->m_arLabelRects.GetSize()) {
                    rect = scale->m_arLabelRects[m_nLabelCounter];
                } else {
                    rect = LabelRect(gm, *scale, text, format, centre, outer, inner, angle, labelBand);
                    scale->m_arLabelRects.Add(rect);
                }
                if (!skip)
                    OnDrawTickMarkTextLabel(gm, format, rect, text, tick.value, index,
                                            EitherBrush(scale->m_brText, m_Colors.m_brText));
            }
            // Advances for each major tick, with or without text or drawing, to stay in step with
            // m_arLabelRects.
            ++m_nLabelCounter;
        }
        // Subtracted, since a positive step angle runs clockwise. Cached walks need it as well,
        // because tick marks and rotated labels are drawn from the angle.
        angle -= angleStep;
    });
}

// Centres a box of the text's size on the tick end nearest the label, then pushes it along the
// radius until it is clear of the tick. The result goes into the cache in DrawScale, including for
// a tick whose label is not drawn.
CKTRect CKTCircularGaugeImpl::LabelRect(CKTGraphicsManager* gm, const CKTCircularGaugeScale& scale, const CString& text,
                                        const CKTTextFormat& format, const CKTPoint& centre, const CKTPoint& outer,
                                        const CKTPoint& inner, double angle, double labelBand)
{
    const double ratio = GetAverageRatio();
    const CKTSize size = GetTickMarkLabelSize(gm, text, format);
    const BOOL outside = m_bLabelsOutside;
    const BOOL outerLayout = m_bOuterScaleLayout;
    const BOOL turned = scale.m_bRotateLabels || scale.m_bEquidistantLabels;
    const CKTPoint anchor = outside ? outer : inner;
    // The rectangle takes its sides in the order left, right, top, bottom.
    CKTRect box(anchor.x - size.cx / 2.0, anchor.x + size.cx / 2.0, anchor.y - size.cy / 2.0, anchor.y + size.cy / 2.0);
    // Points from the gauge centre outwards, so a negative shift moves the label inwards.
    const CKTPoint unit(std::cos(angle), -std::sin(angle));
    double shift = 0.0;
    // Upright labels are spaced by their own outline: the distance from the box middle to its edge
    // along the line to the gauge centre, plus the gap. Wide labels thus move further at the sides
    // than at the top.
    if (!turned && outside == outerLayout) {
        double distance = 0.0;
        const bool centreInside =
            centre.x >= box.left && centre.x <= box.right && centre.y >= box.top && centre.y <= box.bottom;
        const double dx = centre.x - anchor.x;
        const double dy = centre.y - anchor.y;
        if (centreInside) {
            distance = anchor.DistanceTo(centre);
        } else {
            // Fractions of the way to the centre at which the line leaves the box sideways and
            // vertically; the smaller one counts. A 40 by 20 box with dx 100 and dy 0 gives 0.2, a
            // distance of 20 and, at ratio 1, a shift of 25. The 1e300 stands for an axis the line
            // never crosses and avoids dividing by zero.
            const double tx = dx != 0.0 ? (size.cx / 2.0) / std::fabs(dx) : 1e300;
            const double ty = dy != 0.0 ? (size.cy / 2.0) / std::fabs(dy) : 1e300;
            const double t = std::min({tx, ty, 1.0});
            distance = std::hypot(dx * t, dy * t);
        }
        shift = (distance + kLabelGap * ratio) * (outside ? 1.0 : -1.0);
    } else {
        const BOOL inward = (outerLayout && !outside) || (turned && !outerLayout && !outside);
        // Half the band is the same for all labels of the scale, whatever their text, so their
        // middles lie on one circle. Labels inside the ticks go inwards, the others outwards.
        shift = (inward ? -1.0 : 1.0) * labelBand / 2.0;
    }
    box.Offset(unit.x * shift, unit.y * shift);
    return box;
}

// Chooses in the order: brush of the coloured range holding the value, brush given by the scale,
// brush of the gauge colours. A range without a tick brush of its own falls through to the next
// choice.
CKTBrush CKTCircularGaugeImpl::InRangeTickBrush(double value, int scale, BOOL outline, const CKTBrush& given) const
{
    if (const CKTGaugeColoredRangeObject* range = FindColoredRange(value, scale, kFindWithTickMarks)) {
        const CKTBrush& own = outline ? range->m_brTickMarkOutline : range->m_brTickMarkFill;
        if (!own.IsEmpty()) return own;
    }
    if (!given.IsEmpty()) return given;
    return outline ? m_Colors.m_brTickMarkOutline : m_Colors.m_brTickMarkFill;
}

// The length of the mark comes from the two end points, its width from the scale's tick size. The
// end points must lie on the radius at the given angle, because the width is laid out at right
// angles to that angle.
void CKTCircularGaugeImpl::DrawTickMark(CKTGraphicsManager* gm, const CKTPoint& outer, const CKTPoint& inner, int style,
                                        BOOL major, double value, double angle, int scale, const CKTBrush& fill,
                                        const CKTBrush& outline)
{
    const CKTGaugeScaleObject* object = CKTGaugeImpl::GetScale(scale);
    if (object == nullptr) return;
    const double ratio = GetAverageRatio();
    double size = object->GetMajorTickMarkSize() * ratio;
    // Minor marks also take their width from the major size; the minor size steps in when the
    // major one is 0.
    if (!major && size == 0.0) size = object->GetMinorTickMarkSize() * ratio;
    const CKTBrush fillBrush = InRangeTickBrush(value, scale, FALSE, fill);
    const CKTBrush outlineBrush = InRangeTickBrush(value, scale, TRUE, outline);
    switch (style) {
    // A line has no interior, so it is drawn with the outline brush and the fill is ignored.
    case CKTGaugeScaleObject::kTickLine: gm->DrawLine(outer, inner, outlineBrush, ratio); return;
    case CKTGaugeScaleObject::kTickTriangle:
    case CKTGaugeScaleObject::kTickBox:
    case CKTGaugeScaleObject::kTickTriangleInv: {
        // For a size of 12, a major triangle is 8 wide, a minor one 6, and a box 3 in either case.
        double width = major ? 2.0 * size / 3.0 : size / 2.0;
        if (style == CKTGaugeScaleObject::kTickBox) width = size / 4.0;
        // Half the width as a vector across the tick, added to and subtracted from the end points
        // to get the corners.
        const CKTPoint half(std::cos(angle - kTickPi / 2.0) * width / 2.0, -std::sin(angle - kTickPi / 2.0) * width / 2.0);
        CKTPointsArray points;
        if (style == CKTGaugeScaleObject::kTickTriangleInv) {
            points.Add(inner - half);
            points.Add(inner + half);
            points.Add(outer);
        } else if (style == CKTGaugeScaleObject::kTickBox) {
            points.Add(inner + half);
            points.Add(inner - half);
            points.Add(outer - half);
            points.Add(outer + half);
        } else {
            points.Add(inner);
            points.Add(outer - half);
            points.Add(outer + half);
        }
        gm->DrawPolygon(points, fillBrush, outlineBrush, ratio, nullptr);
        return;
    }
    case CKTGaugeScaleObject::kTickCircle: {
        const CKTPoint middle((outer.x + inner.x) / 2.0, (outer.y + inner.y) / 2.0);
        const double radius = major ? size / 2.0 : size / 4.0;
        gm->FillEllipse(CircleAt(middle, radius), fillBrush);
        gm->DrawEllipse(CircleAt(middle, radius), outlineBrush, ratio);
        // At ratio 1 a second circle one unit further in thickens the outline, unless the graphics
        // manager reports the bit that turns this off.
        if (ratio == 1.0 && (gm->GetCapabilities() & kTickFeatureNoInnerOutline) == 0)
            gm->DrawEllipse(CircleAt(middle, radius - 1.0), outlineBrush, 1.0);
        return;
    }
    default: return;
    }
}

// Appends the outline of one pointer to the array without clearing it, so callers pass an empty
// one. DrawPointer reads the result, with a second array made with shadow set. Nothing is appended
// when the gauge has no area, the scale is missing or the value has no angle; an index without a
// data object throws.
void CKTCircularGaugeImpl::CreatePointerPoints(double radius, CKTPointsArray& points, int index, BOOL shadow)
{
    if (m_rect.left == m_rect.right || m_rect.top == m_rect.bottom) return;
    if (GetDataObject(index) == nullptr) AfxThrowInvalidArgException();
    const CKTCircularGaugePointer* pointer = GetCircularPointer(index);
    if (pointer == nullptr) return;
    const CKTGaugeScaleObject* scale = CKTGaugeImpl::GetScale(pointer->m_nScale);
    double angleDeg = 0.0;
    if (scale == nullptr || !ValueToAngle(pointer->GetDrawnValue(), angleDeg, pointer->m_nScale)) return;
    const double f = GetAverageRatio();
    const double size = std::min(pointer->m_dblSize, 1.0);
    double length = 0.0;
    // Size 0 reaches to the minor ticks: radius 100, minor size 5, offset 3 and ratio 1 give 92.
    // Positive sizes below 0.5 count as 0.5, so 0.3 still gives 50.
    if (size <= 0.0)
        length = radius - (scale->GetMinorTickMarkSize() + scale->GetOffsetFromFrame()) * f;
    else
        length = size < 0.5 ? 0.5 * radius : size * radius;
    double tail = 0.0;
    if (pointer->m_bExtraLen) {
        // The part behind the centre is 1.5 cap sizes, or a quarter of the length without a cap,
        // and at most half the length. A length of 80 gives 20 without a cap. The inner max keeps
        // the upper bound of the clamp from falling below its lower one when the length is
        // negative.
        const double back = m_dblCapSize > 0.0 ? 1.5 * GetCapSize() * f : length / 4.0;
        tail = std::clamp(back, 0.0, std::max(0.0, length / 2.0));
    }
    // A shadow turns towards the bottom, except straight up or down.
    const double degrees = NormalizeAngleDeg(angleDeg);
    double t = NormalizeAngleRad(angleDeg * kToRadians);
    // The right half lowers the angle and the left half raises it, so both turn towards 270
    // degrees.
    if (shadow && degrees != 90.0 && degrees != 270.0) t += (degrees < 90.0 || degrees > 270.0) ? -kShadowTurn : kShadowTurn;
    const CKTPoint centre = m_rect.CenterPoint();
    // Distances along the pointer are measured from this rear end, which is why the tail is added
    // to reach: the tip still lies at length from the centre.
    const CKTPoint base = tail > 0.0 ? CKTPoint(centre.x - tail * std::cos(t), centre.y + tail * std::sin(t)) : centre;
    const double reach = length + tail;
    const CKTPoint d(std::cos(t), -std::sin(t));
    const auto at = [&](double r) { return base + d * r; };
    // Limited to a tenth of the radius. A result of 0 selects the default width of the style.
    const double width = std::clamp(ScaleForDpi(pointer->m_dblWidth) * f, 0.0, std::max(0.0, radius / 10.0));
    const double defaultWidth = 5.0 * f;
    const auto across = [&](double g) { return CKTPoint(std::cos(t - kTickPi / 2.0) * g, -std::sin(t - kTickPi / 2.0) * g); };
    switch (pointer->m_nStyle) {
    case CKTCircularGaugePointer::Needle: {
        const CKTPoint q = across((width != 0.0 ? width : 9.0 * f) / 2.0);
        points.Add(base + q);
        points.Add(base - q);
        points.Add(at(reach));
        return;
    }
    case CKTCircularGaugePointer::Rect:
    case CKTCircularGaugePointer::Arrow:
    case CKTCircularGaugePointer::WideArrow: {
        const double g = (width != 0.0 ? width : defaultWidth) / 2.0;
        const CKTPoint q = across(g);
        // A bar less than two scaled units wide becomes two points, which DrawPointer strokes as a
        // single line in the outline brush instead of filling.
        if (f > g) {
            points.Add(base);
            points.Add(at(reach));
            return;
        }
        if (pointer->m_nStyle == CKTCircularGaugePointer::Rect) {
            points.Add(base + q);
            points.Add(base - q);
            points.Add(at(reach) - q);
            points.Add(at(reach) + q);
            return;
        }
        // The head is as long as the shaft is wide, but at least 10 scaled units. With width 8 and
        // ratio 1 the head is 10 long, and the wide arrow's barbs stand 8 off the axis where its
        // shaft stands 4.
        const double head = std::max(2.0 * g, 10.0 * f);
        const CKTPoint neck = at(reach - head);
        points.Add(base + q);
        points.Add(base - q);
        points.Add(neck - q);
        if (pointer->m_nStyle == CKTCircularGaugePointer::WideArrow) points.Add(neck - q * 2.0);
        points.Add(at(reach));
        if (pointer->m_nStyle == CKTCircularGaugePointer::WideArrow) points.Add(neck + q * 2.0);
        points.Add(neck + q);
        return;
    }
    default: break;
    }
    // Markers use the full width to each side of the end of reach, so the default of 5 makes a
    // marker 10 units across.
    const double g = width != 0.0 ? width : defaultWidth;
    const CKTPoint q = across(g);
    switch (pointer->m_nStyle) {
    case CKTCircularGaugePointer::TriangleMarker:
        // The tip points at the centre and the base lies further out.
        points.Add(at(reach - g));
        points.Add(at(reach + g) + q);
        points.Add(at(reach + g) - q);
        return;
    case CKTCircularGaugePointer::RectMarker:
        points.Add(at(reach - g) - q);
        points.Add(at(reach - g) + q);
        points.Add(at(reach + g) + q);
        points.Add(at(reach + g) - q);
        return;
    case CKTCircularGaugePointer::CircleMarker:
        // A circle is passed as two entries: its middle, then its radius in both coordinates.
        // DrawPointer relies on this layout when IsCircle() is true.
        points.Add(at(reach - 2.0 * f));
        points.Add(CKTPoint(g, g));
        return;
    case CKTCircularGaugePointer::DiamondMarker:
        points.Add(at(reach - g));
        points.Add(at(reach) - q);
        points.Add(at(reach + g));
        points.Add(at(reach) + q);
        return;
    default: return;
    }
}

// Draws the shadow first so that the pointer covers it. When neither the pointer nor the gauge
// colours supply a brush, nothing is drawn, the shadow included.
void CKTCircularGaugeImpl::DrawPointer(CKTGraphicsManager* gm, const CKTPointsArray& points,
                                       const CKTPointsArray& shadow, int index)
{
    const CKTGaugeDataObject* pointer = GetPointer(index);
    if (pointer == nullptr) return;
    const double width = GetAverageRatio();
    const CKTBrush& outline = EitherBrush(pointer->m_brOutline, m_Colors.m_brPointerOutline);
    const CKTBrush& fill = EitherBrush(pointer->m_brFill, m_Colors.m_brPointerFill);
    if (outline.IsEmpty() && fill.IsEmpty()) return;
    const BOOL shadows = (gm->GetCapabilities() & kTickFeatureShadows) != 0;
    if (pointer->IsCircle()) {
        // The second entry holds the radius, so fewer than two entries cannot describe a circle.
        if (points.GetSize() < 2) return;
        if (shadows && shadow.GetSize() >= 2)
            gm->FillEllipse(CircleAt(shadow[0], shadow[1].x), m_brShadow);
        gm->FillEllipse(CircleAt(points[0], points[1].x), fill);
        gm->DrawEllipse(CircleAt(points[0], points[1].x), outline, width);
        return;
    }
    if (shadows && shadow.GetSize() > 0) gm->DrawPolygon(shadow, m_brShadow, CKTBrush(), 0.0, nullptr);
    if (points.GetSize() >= 3) gm->DrawPolygon(points, fill, CKTBrush(), 0.0, nullptr);
    // The outline is stroked edge by edge, which also serves the two-point pointer. The closing
    // edge needs three points, as with two it would repeat the same line.
    for (INT_PTR i = 0; i + 1 < points.GetSize(); ++i) gm->DrawLine(points[i], points[i + 1], outline, width);
    if (points.GetSize() >= 3) gm->DrawLine(points[points.GetSize() - 1], points[0], outline, width);
}
