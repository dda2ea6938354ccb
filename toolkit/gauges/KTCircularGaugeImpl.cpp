/*
 * Converts between values, angles and mouse points on circular scales, and keeps the dial's
 * settings, scales and pointers. Hit testing first turns a point into a value, then looks for the
 * pointer nearest to that value. Changes that affect the static picture go through SetDirty, which
 * drops the cached image, while SetValue blocks SetDirty for its duration so that moving a pointer
 * keeps that image. Changes of size, DPI, scale ratio, scroll offset and owner window are applied
 * to the dial first and then passed on to the sub-gauges.
 */
#include "toolkit/gauges/KTCircularGaugeImpl.h"

#include <algorithm>
#include <cmath>

#include "toolkit/core/KTGeometryRoutines.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/visual/KTVisualQueries.h"

IMPLEMENT_DYNCREATE(CKTCircularGaugeImpl, CKTGaugeImpl)

namespace {

constexpr double kDegrees = 180.0 / 3.14159265358979323846;

// The label format: the owner window's bold font, centred vertically.
CKTTextFormat BoldLabelFormat(HWND owner)
{
    LOGFONT font{};
    globalUtils.GetBoldFont(owner).GetLogFont(&font);
    CKTTextFormat format(font);
    format.SetParagraphAlignment(CKTTextFormat::kCentreParagraph);
    return format;
}

}  // namespace

CKTCircularGaugeImpl::CKTCircularGaugeImpl() : m_textFormat(BoldLabelFormat(nullptr))
{
    m_nFrameSize = 5;
    m_bIsImageCache = TRUE;
    m_uiEditFlags = kEditKeepProportions;
    // The scale has to exist before the pointer: AddPointer looks up scale 0 and returns -1
    // without adding anything if there is none.
    AddScale();
    AddPointer(CKTCircularGaugePointer(), 0);
}

CKTCircularGaugeImpl::~CKTCircularGaugeImpl()
{
    RemoveAllSubGauges();
}

int CKTCircularGaugeImpl::AddScale()
{
    AdoptScale(new CKTCircularGaugeScale);
    return GetScalesCount() - 1;
}

// The cast yields null for a bad index as well as for a scale of another type, so the methods here
// test the result before they use it.
CKTCircularGaugeScale* CKTCircularGaugeImpl::GetScale(int index) const
{
    return dynamic_cast<CKTCircularGaugeScale*>(CKTGaugeImpl::GetScale(index));
}

CKTCircularGaugePointer* CKTCircularGaugeImpl::GetCircularPointer(int index) const
{
    return dynamic_cast<CKTCircularGaugePointer*>(GetDataObject(index));
}

int CKTCircularGaugeImpl::AddPointer(const CKTCircularGaugePointer& pointer, int scale, BOOL redraw)
{
    const CKTGaugeScaleObject* object = CKTGaugeImpl::GetScale(scale);
    if (object == nullptr) return -1;
    auto* copy = new CKTCircularGaugePointer;
    copy->CopyFrom(pointer);
    copy->AttachTo(this);
    copy->SetColorThemesCount(GetColorThemesCount());
    // Scale and value are set after CopyFrom, so the new pointer belongs to the requested scale
    // and stands at its start whatever the source pointer held.
    copy->m_nScale = scale;
    copy->SetValue(object->m_dblStart);
    const int index = AddData(copy);
    if (redraw) Redraw();
    return index;
}

BOOL CKTCircularGaugeImpl::RemovePointer(int index, BOOL redraw)
{
    if (GetDataObject(index) == nullptr) return FALSE;
    DeleteDataObjectAt(index, TRUE);
    if (redraw) Redraw();
    return TRUE;
}

// Changes the look of a pointer but not its scale or value. An empty brush in the argument means
// "keep the present one", so this call cannot clear a brush. The cached image stays valid because
// pointers belong to the dynamic layer.
BOOL CKTCircularGaugeImpl::ModifyPointer(int index, const CKTCircularGaugePointer& pointer, BOOL redraw)
{
    CKTCircularGaugePointer* target = GetCircularPointer(index);
    if (target == nullptr) return FALSE;
    target->m_nStyle = pointer.m_nStyle;
    target->m_dblSize = pointer.m_dblSize;
    target->m_dblWidth = pointer.m_dblWidth;
    target->m_bExtraLen = pointer.m_bExtraLen;
    if (!pointer.m_brFill.IsEmpty()) target->m_brFill = pointer.m_brFill;
    if (!pointer.m_brOutline.IsEmpty()) target->m_brOutline = pointer.m_brOutline;
    if (redraw) Redraw();
    return TRUE;
}

void CKTCircularGaugeImpl::SetScaleAngles(double start, double finish, int scale)
{
    CKTCircularGaugeScale* object = GetScale(scale);
    if (object == nullptr || !std::isfinite(start) || !std::isfinite(finish)) return;
    // A closed scale needs only its start: the finish is placed one full turn clockwise from it
    // and the given finish is ignored, though it must still be finite. A start of 450 is stored as
    // 90, with the finish at -270. An open scale keeps both angles as given, so a finish below the
    // start makes it run clockwise.
    if (object->m_bIsClosed) {
        object->m_dblStartAngle = NormalizeAngleDeg(start);
        object->m_dblFinishAngle = object->m_dblStartAngle - 360.0;
    } else {
        object->m_dblStartAngle = start;
        object->m_dblFinishAngle = finish;
    }
    SetDirty(TRUE, FALSE);
}

void CKTCircularGaugeImpl::SetClosedScale(double start, double finish, double startAngle, BOOL drawLastTickMark,
                                          BOOL animationThroughStart, int scale)
{
    CKTCircularGaugeScale* object = GetScale(scale);
    // Tested before SetRange, so a bad scale or start angle leaves the range unchanged too.
    if (object == nullptr || !std::isfinite(startAngle)) return;
    SetRange(start, finish, scale);
    object->m_bDrawLastTickMark = drawLastTickMark;
    object->m_bAnimationThroughStart = animationThroughStart;
    object->m_bIsClosed = TRUE;
    object->m_dblStartAngle = NormalizeAngleDeg(startAngle);
    object->m_dblFinishAngle = object->m_dblStartAngle - 360.0;
    SetDirty(TRUE, FALSE);
}

// A bad scale index gives 0.0, which is also a valid angle, so the result alone does not tell the
// two apart.
double CKTCircularGaugeImpl::GetScaleStartAngle(int scale) const
{
    const CKTCircularGaugeScale* object = GetScale(scale);
    return object != nullptr ? object->m_dblStartAngle : 0.0;
}

double CKTCircularGaugeImpl::GetScaleFinishAngle(int scale) const
{
    const CKTCircularGaugeScale* object = GetScale(scale);
    return object != nullptr ? object->m_dblFinishAngle : 0.0;
}

void CKTCircularGaugeImpl::SetLabelsRotated(BOOL on, int scale)
{
    if (CKTCircularGaugeScale* object = GetScale(scale)) object->m_bRotateLabels = on;
}

void CKTCircularGaugeImpl::SetLabelsEquidistant(BOOL on, int scale)
{
    if (CKTCircularGaugeScale* object = GetScale(scale)) object->m_bEquidistantLabels = on;
}

BOOL CKTCircularGaugeImpl::AreLabelsRotated(int scale) const
{
    const CKTCircularGaugeScale* object = GetScale(scale);
    return object != nullptr && object->m_bRotateLabels;
}

BOOL CKTCircularGaugeImpl::AreLabelsEquidistant(int scale) const
{
    const CKTCircularGaugeScale* object = GetScale(scale);
    return object != nullptr && object->m_bEquidistantLabels;
}

BOOL CKTCircularGaugeImpl::IsScaleClosed(int scale) const
{
    const CKTCircularGaugeScale* object = GetScale(scale);
    return object != nullptr && object->m_bIsClosed;
}

BOOL CKTCircularGaugeImpl::IsLastTickMarkDrawn(int scale) const
{
    const CKTCircularGaugeScale* object = GetScale(scale);
    return object != nullptr && object->m_bDrawLastTickMark;
}

BOOL CKTCircularGaugeImpl::IsAnimationThroughStart(int scale) const
{
    const CKTCircularGaugeScale* object = GetScale(scale);
    return object != nullptr && object->m_bAnimationThroughStart;
}

void CKTCircularGaugeImpl::SetCapSize(double size)
{
    if (!std::isfinite(size)) return;
    // Stored without DPI scaling; GetCapSize applies the scaling when it is read.
    m_dblCapSize = size;
    SetDirty(TRUE, FALSE);
}

void CKTCircularGaugeImpl::SetTextFormat(const CKTTextFormat& format)
{
    m_textFormat.Destroy(TRUE);
    m_textFormat = format;
    SetDirty(TRUE, FALSE);
}

void CKTCircularGaugeImpl::SetShapeArea(BOOL on)
{
    m_bShapeArea = on;
    SetDirty(TRUE, FALSE);
}

void CKTCircularGaugeImpl::SetLabelsOutside(BOOL on)
{
    m_bLabelsOutside = on;
    SetDirty(TRUE, FALSE);
}

void CKTCircularGaugeImpl::SetOuterScaleLayout(BOOL on)
{
    m_bOuterScaleLayout = on;
    SetDirty(TRUE, FALSE);
}

void CKTCircularGaugeImpl::SetColors(int style)
{
    m_Colors.LoadStyle(style);
    SetDirty(TRUE, FALSE);
}

double CKTCircularGaugeImpl::GetAverageRatio() const
{
    return (m_sizeScaleRatio.cx + m_sizeScaleRatio.cy) / 2.0;
}

CKTRect CKTCircularGaugeImpl::GetDialSquare() const
{
    const double side = std::min(m_rect.Width(), m_rect.Height());
    const CKTPoint centre = m_rect.CenterPoint();
    // The arguments run left, right, top, bottom. A 300 by 200 rectangle at the origin gives a
    // square from 50 to 250 across and 0 to 200 down.
    return CKTRect(centre.x - side / 2.0, centre.x + side / 2.0, centre.y - side / 2.0, centre.y + side / 2.0);
}

// A scale of zero extent maps every value on it to its start angle.
BOOL CKTCircularGaugeImpl::ValueToAngle(double value, double& angle, int scale) const
{
    const CKTCircularGaugeScale* object = GetScale(scale);
    if (object == nullptr || !IsValueOnScale(value, scale)) return FALSE;
    const double span = object->m_dblFinish - object->m_dblStart;
    angle = object->m_dblStartAngle;
    // Linear in the value, with the sign of the sweep giving the direction. On a scale of 0 to 100
    // running from 210 to -30 degrees, 25 gives 210 - 240 * 25 / 100 = 150.
    if (span != 0.0) angle += (object->m_dblFinishAngle - object->m_dblStartAngle) * (value - object->m_dblStart) / span;
    return TRUE;
}

// The inverse of ValueToAngle. The angle is compared with the stored angles without normalizing,
// so it must be given in the scale's own turn: a scale from 210 to -30 accepts -30 but refuses
// 330. With equal end angles only that one angle passes, and it gives the start value.
BOOL CKTCircularGaugeImpl::AngleToValue(double angle, double& value, int scale) const
{
    const CKTCircularGaugeScale* object = GetScale(scale);
    if (object == nullptr || !std::isfinite(angle)) return FALSE;
    const double a0 = object->m_dblStartAngle;
    const double a1 = object->m_dblFinishAngle;
    if (angle < std::min(a0, a1) || angle > std::max(a0, a1)) return FALSE;
    value = object->m_dblStart;
    if (a1 != a0) value += (object->m_dblFinish - object->m_dblStart) * (angle - a0) / (a1 - a0);
    return TRUE;
}

// Reads the value from the direction of the point as seen from the centre. Without checkInside a
// point beyond the dial still gets a value, since its distance does not enter the result. On FALSE
// the value is left untouched.
BOOL CKTCircularGaugeImpl::ValueFromPoint(const CKTPoint& point, double& value, int scale, BOOL checkInside)
{
    const CKTCircularGaugeScale* object = GetScale(scale);
    if (object == nullptr) return FALSE;
    CKTRect square = GetDialSquare();
    square.Offset(-m_ptScrollOffset.x, -m_ptScrollOffset.y);
    const CKTPoint centre = square.CenterPoint();
    const double radius = square.Width() / 2.0;
    if (checkInside && point.DistanceTo(centre) > radius) return FALSE;
    const double sweep = std::fabs(object->m_dblFinishAngle - object->m_dblStartAngle);
    if (sweep == 0.0) return FALSE;
    // Half of the arc the scale does not cover. A point in that gap snaps to the nearer end of the
    // scale, so a scale of 240 degrees gives each end 60 degrees of the gap.
    const double halfGap = (360.0 - sweep) / 2.0;
    const double start = NormalizeAngleDeg(object->m_dblStartAngle);
    const double travel = NormalizeAngleDeg(object->m_dblFinishAngle - start);
    double pointAngle = 0.0;
    // A point level with the centre lies at 180 or 0 degrees, and the centre itself counts as 0.
    if (centre.y - point.y == 0.0)
        pointAngle = point.x < centre.x ? 180.0 : 0.0;
    else
        pointAngle = std::atan2(centre.y - point.y, point.x - centre.x) * kDegrees;
    const double w = NormalizeAngleDeg(pointAngle - start);
    double travelled = 0.0;
    // Clockwise scale, with w and travel measured counter-clockwise from the start. For 210 to -30
    // degrees, travel is 120; a point straight up has w = 240, so travelled = 240 - (240 - 120) =
    // 120, half the sweep. In the gap, w between 60 and 120 goes to the finish and a smaller w to
    // the start.
    if (object->m_dblFinishAngle < object->m_dblStartAngle) {
        if (w >= travel)
            travelled = sweep - (w - travel);
        else
            travelled = (travel - halfGap < w && w < travel) ? sweep : 0.0;
    } else {
        // Counter-clockwise scale, where w is the distance travelled. From 0 to 90 degrees half
        // the gap is 135, so a point at 200 goes to the finish and one at 250 to the start.
        if (w <= travel)
            travelled = w;
        else
            travelled = (w < travel + halfGap) ? travel : 0.0;
    }
    const double span = object->m_dblFinish - object->m_dblStart;
    value = object->m_dblStart + NormalizeAngleDeg(travelled) * span / sweep;
    ClampValue(value, scale);
    return TRUE;
}

// Only the pointers of the scale that was hit: a press on one scale never
// grabs a pointer of another.
int CKTCircularGaugeImpl::HitTestPointer(const CKTPoint& point, int scale, BOOL& onPointer)
{
    double value = 0.0;
    if (!ValueFromPoint(point, value, scale, TRUE)) return -1;
    int nearest = -1;
    for (int i = 0; i < GetPointersCount(); ++i) {
        const CKTGaugeDataObject* pointer = GetPointer(i);
        if (pointer == nullptr || pointer->m_nScale != scale) continue;
        // Compares distances in value, not on screen. The strict comparison lets the lower index
        // win a tie.
        if (nearest < 0 || std::fabs(pointer->GetValue() - value) < std::fabs(GetValue(nearest) - value)) nearest = i;
    }
    if (nearest < 0) return -1;
    const double ratio = GetAverageRatio();
    const double side = GetDialSquare().Width();
    // Leaves a margin of one scaled unit on each side, and room for the frame when the dial has
    // the fan shape. A side of 200 at ratio 1 gives 99, or 94 with a frame of 5.
    const double radius = (side - 2.0 * m_sizeScaleRatio.cx - (m_bShapeArea ? 2.0 * GetFrameSize() * ratio : 0.0)) / 2.0;
    CKTPointsArray points;
    CreatePointerPoints(radius, points, nearest, FALSE);
    // The nearest pointer is returned even when the point misses its shape; onPointer tells the
    // two cases apart. It is written only when a pointer is found, so callers should not read it
    // after -1.
    onPointer = points.GetSize() >= 3 && points.ContainsPoint(point);
    return nearest;
}

// Falls back to scale 0 when there is just one scale, no graphics manager or no hit, so the result
// never reports a miss.
int CKTCircularGaugeImpl::HitTestScale(const CKTPoint& point)
{
    if (GetScalesCount() <= 1) return 0;
    CKTGraphicsManager* gm = KTGetVisualQueries().GetHostGraphicsManager(GetOwnerHwnd());
    if (gm == nullptr) return 0;
    CKTRect square = GetDialSquare();
    const double inset = m_sizeScaleRatio.cx + (m_bShapeArea ? GetFrameSize() * GetAverageRatio() : 0.0);
    square.Inflate(-inset, -inset);
    const double radius = square.Height() / 2.0;
    for (int i = 0; i < GetScalesCount(); ++i) {
        const CKTGaugeScaleObject* scale = CKTGaugeImpl::GetScale(i);
        CKTComplexGeometry band;
        // Each scale is tested as a range over its whole extent, with the radius as its width.
        // Where such areas overlap, the scale with the lowest index wins.
        if (!CreateRangeGeometry(square.CenterPoint(), radius, band, scale->m_dblStart, scale->m_dblFinish, radius,
                                 radius, scale->GetOffsetFromFrame(), i))
            continue;
        if (gm->IsPointInGeometry(band, point)) return i;
    }
    return 0;
}

// Stops a pointer resting at one end of an open scale from jumping across the gap to the other
// end. On 0 to 100 with the pointer at 0, a value of 60 is refused because it is less than 50 from
// the finish, while 40 is allowed. On a closed scale the ends meet, so crossing is allowed. With
// no tracked pointer, pointer 0 is judged.
BOOL CKTCircularGaugeImpl::IsValueChangeAllowed(double value, int scale)
{
    const CKTCircularGaugeScale* object = GetScale(scale);
    if (object == nullptr) return FALSE;
    if (object->m_bIsClosed) return TRUE;
    const double half = std::fabs(object->m_dblFinish - object->m_dblStart) / 2.0;
    const int index = m_nTrackedPointer >= 0 ? m_nTrackedPointer : 0;
    const double current = GetValue(index);
    if (current == object->m_dblStart && std::fabs(value - object->m_dblFinish) < half) return FALSE;
    if (current == object->m_dblFinish && std::fabs(value - object->m_dblStart) < half) return FALSE;
    return TRUE;
}

// An animated move to a smaller value on a closed scale that animates
// through its start first moves the stored value one turn back, so the
// pointer keeps turning forward; a refused value leaves it where it was.
BOOL CKTCircularGaugeImpl::SetValue(double value, int index, UINT animationTime, BOOL redraw)
{
    CKTGaugeDataObject* pointer = GetPointer(index);
    if (pointer == nullptr || !IsValueOnScale(value, pointer->m_nScale)) return FALSE;
    // Set only after the early return, so a refused value cannot leave SetDirty blocked. While it
    // is set, SetDirty calls made by the base class do nothing and the cached image survives.
    m_bValueChangeInProgress = TRUE;
    const BOOL dirty = m_bIsDirty;
    const CKTCircularGaugeScale* scale = GetScale(pointer->m_nScale);
    const double current = pointer->GetValue();
    if (animationTime != 0 && scale != nullptr && scale->m_bIsClosed && scale->m_bAnimationThroughStart &&
        value < current) {
        const double s = scale->m_dblStart;
        const double f = scale->m_dblFinish;
        // On 0 to 100, going from 90 to 10 first stores 0 - (100 - 90) = -10, so the animation
        // covers 20 units through the start instead of 80 backwards. The stored value is briefly
        // off the scale.
        pointer->SetValue(s < f ? s - (f - current) : f - (s - current));
    }
    const BOOL set = CKTGaugeImpl::SetValue(value, index, animationTime, FALSE);
    // Restores the flag in case the base class wrote it directly, bypassing SetDirty. The base
    // call gets FALSE for redraw so that painting waits until this is done.
    m_bIsDirty = dirty;
    if (redraw) Redraw();
    m_bValueChangeInProgress = FALSE;
    return set;
}

void CKTCircularGaugeImpl::SetDirty(BOOL dirty, BOOL redraw)
{
    if (m_bValueChangeInProgress) return;
    m_bIsDirty = dirty;
    // Sub-gauges must be marked as well, because their static layers are part of this dial's
    // cached image. They get FALSE for redraw, leaving one redraw for the whole dial.
    if (dirty) m_CacheImage.Clear();
    for (INT_PTR i = 0; i < m_arSubGauges.GetSize(); ++i) m_arSubGauges[i]->SetDirty(dirty, FALSE);
    if (redraw) Redraw();
}

void CKTCircularGaugeImpl::SetRange(double start, double finish, int scale)
{
    CKTGaugeImpl::SetRange(start, finish, scale);
    // Range shapes are built from scale values, so they no longer fit once the scale's ends move.
    // The shapes of all ranges are dropped, whichever scale changed.
    for (INT_PTR i = 0; i < m_arRanges.GetSize(); ++i) m_arRanges[i]->ResetShape();
}

CKTSize CKTCircularGaugeImpl::GetDefaultSize()
{
    // Derived from the smaller side: a dial of 350 by 700 gives 100 by 100.
    const double side = std::min(m_rect.Width(), m_rect.Height()) / 3.5;
    return CKTSize(side, side);
}

// Drops the stored shapes but does not mark the dial dirty, so a caller that needs a new static
// image must also call SetDirty, as OnDpiChanged does.
void CKTCircularGaugeImpl::ResetGeometry()
{
    m_FrameShape.Clear();
    m_FrameShapeInner.Clear();
    for (INT_PTR i = 0; i < m_arRanges.GetSize(); ++i) m_arRanges[i]->ResetShape();
    for (INT_PTR i = 0; i < m_arLevelBars.GetSize(); ++i) m_arLevelBars[i]->ResetShape();
    for (INT_PTR i = 0; i < m_arScales.GetSize(); ++i) m_arScales[i]->ResetShape();
}

void CKTCircularGaugeImpl::CopyFrom(const CKTBaseVisualObject& source)
{
    CKTGaugeImpl::CopyFrom(source);
    const auto* gauge = dynamic_cast<const CKTCircularGaugeImpl*>(&source);
    // A source that is not a circular gauge contributes only what the base class copies. The self
    // test matters because the text format is destroyed below before the source's is read.
    if (gauge == nullptr || gauge == this) return;
    m_bShapeArea = gauge->m_bShapeArea;
    m_bLabelsOutside = gauge->m_bLabelsOutside;
    m_bOuterScaleLayout = gauge->m_bOuterScaleLayout;
    m_dblCapSize = gauge->m_dblCapSize;
    m_dblOuterScaleInset = gauge->m_dblOuterScaleInset;
    m_Colors = gauge->m_Colors;
    m_textFormat.Destroy(TRUE);
    m_textFormat = gauge->m_textFormat;
    // The hosted gauges are not copied: after the call this dial has no sub-gauges, whatever the
    // source hosts.
    RemoveAllSubGauges();
    m_arColorThemes.Copy(gauge->m_arColorThemes);
}

void CKTCircularGaugeImpl::OnChangeVisualManager()
{
    // A dial with a built-in style keeps its brushes when the look changes; only a set loaded from
    // the look is reloaded.
    if (!m_Colors.IsVisualManagerTheme()) return;
    m_Colors.LoadStyle(CKTCircularGaugeColors::VisualManager);
    SetDirty(TRUE, TRUE);
}

void CKTCircularGaugeImpl::CopyTextFormatScaled(double factor)
{
    // Scales the current format in place, so successive calls multiply: the factor must be
    // relative to the present size, not to an original one.
    m_textFormat.ApplyScale(factor, FALSE);
}

void CKTCircularGaugeImpl::OnDpiChanged(UINT dpi)
{
    // Read before the base call, which may replace it. Going from 96 to 144 gives a factor of 1.5;
    // an old DPI of 0 gives 1.0, so nothing is divided by zero.
    const int old = m_nDPI;
    CKTGaugeImpl::OnDpiChanged(dpi);
    ResetGeometry();
    const double factor = old > 0 ? static_cast<double>(dpi) / old : 1.0;
    CopyTextFormatScaled(factor);
    for (INT_PTR i = 0; i < m_arSubGauges.GetSize(); ++i) {
        CKTGaugeImpl* sub = m_arSubGauges[i];
        // A sub-gauge already at the new DPI is skipped, otherwise its size would be scaled a
        // second time.
        if (sub->GetDPI() == static_cast<int>(dpi)) continue;
        const CKTRect rect = sub->GetRect();
        sub->SetRect(CKTRect(-1, rect.Width() * factor - 1, -1, rect.Height() * factor - 1), FALSE);
        sub->OnDpiChanged(dpi);
        // Stored after the sub-gauge's own handler has run, since a hosted dial works out its
        // factor from the DPI it still holds.
        sub->SetDPI(static_cast<int>(dpi));
    }
    SetDirty(TRUE, TRUE);
}

void CKTCircularGaugeImpl::OnScaleRatioChanged(const CKTSize& oldRatio)
{
    CKTGaugeImpl::OnScaleRatioChanged(oldRatio);
    for (INT_PTR i = 0; i < m_arSubGauges.GetSize(); ++i) {
        CKTGaugeImpl* sub = m_arSubGauges[i];
        if (sub->GetScaleRatio() == m_sizeScaleRatio) continue;
        const CKTSize subOld = sub->GetScaleRatio();
        sub->SetScaleRatio(m_sizeScaleRatio);
        sub->OnScaleRatioChanged(subOld);
        // At a ratio of 1 by 1, a sub-gauge that reports an unscaled rectangle is not resized from
        // its scaled one.
        if (m_sizeScaleRatio == CKTSize(1.0, 1.0) && sub->HasUnscaledRect()) continue;
        // A zero old ratio cannot be divided by, so the rectangle stays as it is although the new
        // ratio has been stored.
        if (subOld.cx == 0.0 || subOld.cy == 0.0) continue;
        const double fx = m_sizeScaleRatio.cx / subOld.cx;
        const double fy = m_sizeScaleRatio.cy / subOld.cy;
        const CKTRect rect = sub->GetRect();
        sub->SetRescaling(TRUE);
        // Position and size scale together: going from ratio 1 to 2, a left edge of 10 and a width
        // of 50 become 20 to 120. The rescaling flag is held only around this call.
        sub->SetRect(CKTRect(rect.left * fx, rect.left * fx + rect.Width() * fx, rect.top * fy,
                             rect.top * fy + rect.Height() * fy),
                     FALSE);
        sub->SetRescaling(FALSE);
    }
    SetDirty(TRUE, FALSE);
}

void CKTCircularGaugeImpl::SetScrollOffset(const CKTPoint& offset)
{
    CKTGaugeImpl::SetScrollOffset(offset);
    for (INT_PTR i = 0; i < m_arSubGauges.GetSize(); ++i) m_arSubGauges[i]->SetScrollOffset(offset);
}

void CKTCircularGaugeImpl::OnSettingChange(UINT flags, LPCTSTR section)
{
    for (INT_PTR i = 0; i < m_arSubGauges.GetSize(); ++i) m_arSubGauges[i]->OnSettingChange(flags, section);
}

CWnd* CKTCircularGaugeImpl::SetOwnerWnd(CWnd* wnd, BOOL redraw)
{
    CWnd* previous = CKTGaugeImpl::SetOwnerWnd(wnd, redraw);
    for (INT_PTR i = 0; i < m_arSubGauges.GetSize(); ++i) m_arSubGauges[i]->SetOwnerWnd(wnd, FALSE);
    return previous;
}

void CKTCircularGaugeImpl::SetRect(const CKTRect& rect, BOOL redraw)
{
    CKTGaugeImpl::SetRect(rect, FALSE);
    if (rect.Width() != 0.0 && rect.Height() != 0.0) {
        for (INT_PTR i = 0; i < m_arSubGauges.GetSize(); ++i) {
            CKTGaugeImpl* sub = m_arSubGauges[i];
            const CKTRect old = sub->GetRect();
            // Keeps the size but gives up the position: 80 by 60 becomes -1 to 79 and -1 to 59. An
            // empty dial rectangle leaves the sub-gauges alone.
            sub->SetRect(CKTRect(-1, old.Width() - 1, -1, old.Height() - 1), FALSE);
        }
    }
    if (redraw) Redraw();
}
