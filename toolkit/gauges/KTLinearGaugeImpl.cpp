/*
 * Maps values to points along a straight axis and points to values, finds the scale or pointer
 * under a point, and manages the gauge's colours, text format and cached static image. Placement
 * reads the stored label size and level bar extents, so it is only as current as they are.
 * Configuration setters drop the cached image through SetDirty, while SetValue holds that back.
 * Theme calls run over the gauge's own colours and its pointers, ranges, scales and level bars, so
 * that one theme index means the same to them all.
 */
#include "toolkit/gauges/KTLinearGaugeImpl.h"

#include <algorithm>
#include <cmath>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalDataDpi.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTGraphicsManager.h"

IMPLEMENT_DYNCREATE(CKTLinearGaugeImpl, CKTGaugeImpl)

namespace {

constexpr LONG kRolePane = 16;

CKTTextFormat LinearLabelFormat()
{
    LOGFONT font{};
    globalUtils.GetBoldFont(nullptr).GetLogFont(&font);
    CKTTextFormat format(font);
    format.SetParagraphAlignment(CKTTextFormat::kCentreParagraph);
    return format;
}

}  // namespace

CKTLinearGaugeImpl::CKTLinearGaugeImpl() : m_textFormat(LinearLabelFormat())
{
    m_nFrameSize = 2;
    m_themes.SetOwner(this);
    m_bIsImageCache = TRUE;
    SetAnimationTransition(1);
    // Scale 0 exists from the start, so AddPointer's default scale argument is valid on a new
    // gauge.
    AddScale();
}

CKTLinearGaugeImpl::~CKTLinearGaugeImpl() = default;

HRESULT CKTLinearGaugeImpl::get_accRole(VARIANT child, VARIANT* role)
{
    if (role == nullptr) return E_INVALIDARG;
    // Other children get the base class's answer; only the gauge itself reports the pane role.
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return CKTGaugeImpl::get_accRole(child, role);
    role->vt = VT_I4;
    role->lVal = kRolePane;
    return S_OK;
}

int CKTLinearGaugeImpl::AddScale()
{
    AdoptScale(new CKTGaugeScaleObject);
    return GetScalesCount() - 1;
}

CKTLinearGaugePointer* CKTLinearGaugeImpl::GetLinearPointer(int index) const
{
    // The cast also yields null for a data object that is not a linear pointer.
    return dynamic_cast<CKTLinearGaugePointer*>(GetDataObject(index));
}

int CKTLinearGaugeImpl::AddPointer(const CKTLinearGaugePointer& pointer, int scale, BOOL redraw)
{
    const CKTGaugeScaleObject* object = GetScale(scale);
    if (object == nullptr) return -1;
    auto* copy = new CKTLinearGaugePointer;
    // Copied first, so that the owner, theme count, scale and value set below win over whatever
    // the source carried. The theme count must match the gauge's, or later theme indices would not
    // fit this pointer.
    copy->CopyFrom(pointer);
    copy->AttachTo(this);
    copy->SetColorThemesCount(GetColorThemesCount());
    copy->m_nScale = scale;
    copy->SetValue(object->m_dblStart);
    const int index = AddData(copy);
    if (redraw) Redraw();
    return index;
}

void CKTLinearGaugeImpl::SetVerticalGauge(BOOL on)
{
    m_bIsVertical = on;
    // The cached image shows the old direction, so it is dropped; repainting is left to the
    // caller.
    SetDirty(TRUE, FALSE);
}

void CKTLinearGaugeImpl::SetTextFormat(const CKTTextFormat& format)
{
    m_textFormat.Destroy(TRUE);
    m_textFormat = format;
    SetDirty(TRUE, FALSE);
}

void CKTLinearGaugeImpl::SetColors(int style)
{
    m_Colors.LoadStyle(style);
    SetDirty(TRUE, FALSE);
}

double CKTLinearGaugeImpl::GetAverageRatio() const
{
    // One factor for things that cannot stretch separately on each axis, such as text: ratios 2
    // and 1 give 1.5.
    return (m_sizeScaleRatio.cx + m_sizeScaleRatio.cy) / 2.0;
}

CKTRect CKTLinearGaugeImpl::ShiftedRect(BOOL applyScrollOffset) const
{
    CKTRect rect = m_rect;
    if (applyScrollOffset && m_bIsSubGauge) rect.Offset(-m_ptScrollOffset.x, -m_ptScrollOffset.y);
    return rect;
}

double CKTLinearGaugeImpl::GetDecimalFactor(int scale) const
{
    const CKTGaugeScaleObject* object = GetScale(scale);
    if (object == nullptr) return 0.0;
    const double step = std::fabs(object->m_dblStep);
    // The negated comparison also catches NaN; the 0 returned makes ValueToPoint refuse the scale.
    if (!(step > 0.0) || !std::isfinite(step)) return 0.0;
    // Step 0.01 gives exponent 2 and factor 100; step 0.25 gives log10(4) = 0.60, rounded to 1,
    // and factor 10. The max holds steps of 1 or more at exponent 0.
    const double exponent = std::round(std::log10(std::max(1.0, 1.0 / step)));
    return std::pow(10.0, std::min(exponent, static_cast<double>(kMaxDecimalExponent)));
}

BOOL CKTLinearGaugeImpl::ValueToPoint(double value, CKTPoint& point, int scale, BOOL applyScrollOffset) const
{
    const CKTGaugeScaleObject* object = GetScale(scale);
    const double k = GetDecimalFactor(scale);
    if (object == nullptr || k == 0.0 || !std::isfinite(value)) return FALSE;
    const double s = k * object->m_dblStart;
    const double e = k * object->m_dblFinish;
    const double x = k * value;
    // Works for scales running either way, since the limits are sorted here and d is measured from
    // the start. Refusing s == e also keeps r from being a zero divisor below.
    if (s == e || x < std::min(s, e) || x > std::max(s, e)) return FALSE;
    CKTRect rect = ShiftedRect(applyScrollOffset);
    const double frame = GetFrameSize();
    const double offset = object->GetOffsetFromFrame();
    const double d = std::fabs(x - s);
    const double r = std::fabs(e - s);
    if (m_bIsVertical) {
        const double axis = rect.left + (offset + frame) * m_sizeScaleRatio.cx;
        const double m = (frame + 1.0) * m_sizeScaleRatio.cy + m_sizeLabel.cy / 2.0;
        const double y0 = rect.bottom - m - m_sizeLevelBarExtents.cx;
        const double y1 = rect.top + m + m_sizeLevelBarExtents.cy;
        // Screen y grows downward, so the start lies at the bottom and the distance is subtracted.
        point = CKTPoint(axis, y0 - d * (y0 - y1) / r);
    } else {
        const double axis = rect.top + (offset + frame) * m_sizeScaleRatio.cy;
        const double o = (frame + 1.0) * m_sizeScaleRatio.cx + m_sizeLabel.cx / 2.0;
        const double x0 = rect.left + o + m_sizeLevelBarExtents.cx;
        const double x1 = rect.right - o - m_sizeLevelBarExtents.cy;
        // With the rectangle from 0 to 200, frame 2, ratio 1, label width 20 and extents 5, o is
        // 13 and the axis runs from 18 to 182; value 25 on a 0-100 scale lands at 18 + 25 * 164 /
        // 100 = 59. The decimal factor cancels out in d / r.
        point = CKTPoint(x0 + d * (x1 - x0) / r, axis);
    }
    return TRUE;
}

CKTRect CKTLinearGaugeImpl::GetScaleRect(int scale) const
{
    CKTRect rect = m_rect;
    rect.Offset(-m_ptScrollOffset.x, -m_ptScrollOffset.y);
    const CKTGaugeScaleObject* object = GetScale(scale);
    // A missing scale yields the whole shifted gauge rectangle, so callers that care must check
    // the scale themselves.
    if (object == nullptr) return rect;
    const double frame = GetFrameSize();
    const double ticks = std::max(object->GetMajorTickMarkSize(), object->GetMinorTickMarkSize());
    const BOOL several = GetScalesCount() > 1;
    if (m_bIsVertical) {
        rect.left += frame * m_sizeScaleRatio.cx;
        rect.right -= frame * m_sizeScaleRatio.cx;
        const double m = (frame + 1.0) * m_sizeScaleRatio.cy + m_sizeLabel.cy / 2.0;
        rect.top += m;
        rect.bottom -= m;
        // A lone scale keeps the full body across the axis. With several, each becomes a strip as
        // thick as its longer tick mark plus a label, which lets HitTestScale tell them apart.
        if (several) {
            rect.left += object->GetOffsetFromFrame() * m_sizeScaleRatio.cx;
            rect.right = rect.left + ticks * m_sizeScaleRatio.cx + m_sizeLabel.cx;
        }
    } else {
        rect.top += frame * m_sizeScaleRatio.cy;
        rect.bottom -= frame * m_sizeScaleRatio.cy;
        const double o = (frame + 1.0) * m_sizeScaleRatio.cx + m_sizeLabel.cx / 2.0;
        rect.left += o;
        rect.right -= o;
        if (several) {
            rect.top += object->GetOffsetFromFrame() * m_sizeScaleRatio.cy;
            rect.bottom = rect.top + ticks * m_sizeScaleRatio.cy + m_sizeLabel.cy;
        }
    }
    return rect;
}

// A scale area of no length along the axis maps no point to a value.
BOOL CKTLinearGaugeImpl::ValueFromPoint(const CKTPoint& point, double& value, int scale, BOOL checkInside)
{
    const CKTGaugeScaleObject* object = GetScale(scale);
    if (object == nullptr) return FALSE;
    const CKTRect area = GetScaleRect(scale);
    // Without this check a point beyond the ends gives a value outside the scale; nothing here
    // clamps it.
    if (checkInside && !area.PtInRect(point)) return FALSE;
    const double length = m_bIsVertical ? area.bottom - area.top : area.right - area.left;
    if (!(std::fabs(length) > 0.0)) return FALSE;
    const double r = std::fabs(object->m_dblFinish - object->m_dblStart);
    // g is the distance from the start end in value units. In an area 200 wide, a point 50 from
    // the left on a scale from 100 to 0 gives g = 25 and the value 75.
    const double g = m_bIsVertical ? (area.bottom - point.y) * r / length : (point.x - area.left) * r / length;
    value = object->m_dblStart < object->m_dblFinish ? object->m_dblStart + g : object->m_dblStart - g;
    return std::isfinite(value);
}

int CKTLinearGaugeImpl::HitTestScale(const CKTPoint& point)
{
    // Scale 0 is also the answer when no area contains the point, so the result alone does not
    // prove a hit. Where areas overlap, the lowest index wins.
    if (GetScalesCount() <= 1) return 0;
    for (int i = 0; i < GetScalesCount(); ++i)
        if (GetScaleRect(i).PtInRect(point)) return i;
    return 0;
}

int CKTLinearGaugeImpl::HitTestPointer(const CKTPoint& point, int scale, BOOL& onPointer)
{
    // The nearest pointer is returned however far away it is; onPointer tells whether the point
    // really touches it. Pointers on other scales or with values off the scale are skipped, and on
    // a tie the earlier one stays.
    int nearest = -1;
    double best = 0.0;
    for (int i = 0; i < GetPointersCount(); ++i) {
        const CKTGaugeDataObject* pointer = GetPointer(i);
        CKTPoint at;
        if (pointer == nullptr || pointer->m_nScale != scale || !ValueToPoint(pointer->GetValue(), at, scale, FALSE))
            continue;
        const double distance = point.DistanceTo(at);
        if (nearest < 0 || distance < best) {
            nearest = i;
            best = distance;
        }
    }
    // onPointer is left untouched here, so the caller must set it beforehand.
    if (nearest < 0) return -1;
    CKTPointsArray points;
    CreatePointerPoints(points, nearest, FALSE);
    // The bounding box decides, not the outline, so a point beside a slanted edge still counts.
    onPointer = points.GetSize() > 0 && points.GetBoundsRect().PtInRect(point);
    return nearest;
}

CKTSize CKTLinearGaugeImpl::GetLevelBarEndExtents() const
{
    const double a = m_bIsVertical ? m_sizeLabel.cy : m_sizeLabel.cx;
    // A quarter of the label's length along the axis is the least room at either end, even without
    // level bars.
    CKTSize extents(a / 4.0, a / 4.0);
    for (INT_PTR i = 0; i < m_arLevelBars.GetSize(); ++i) {
        const CKTGaugeLevelBarObject* bar = m_arLevelBars[i];
        const CKTGaugeScaleObject* scale = GetScale(bar->m_nScale);
        double b = bar->GetWidth();
        // Width 0 means automatic: the bar is as wide as the scale's longer tick mark.
        if (b == 0.0 && scale != nullptr) b = std::max(scale->GetMajorTickMarkSize(), scale->GetMinorTickMarkSize());
        if (bar->m_nStyle == kLevelBarRounded) {
            extents.cx = std::max(extents.cx, b / 2.0);
            extents.cy = std::max(extents.cy, b / 2.0);
        } else if (bar->m_nStyle == kLevelBarThermometer) {
            // The start end needs more room than the finish: width 10 asks for 20 and 5. With a
            // label length of 40 the minimum is 10, so the result is 20 and 10.
            extents.cx = std::max(extents.cx, 2.0 * b);
            extents.cy = std::max(extents.cy, b / 2.0);
        }
    }
    return extents;
}

BOOL CKTLinearGaugeImpl::SetValue(double value, int index, UINT animationTime, BOOL redraw)
{
    // While this is set SetDirty returns at once, so nothing the base call triggers through it can
    // drop the cached image.
    m_bValueChangeInProgress = TRUE;
    const BOOL dirty = m_bIsDirty;
    const BOOL set = CKTGaugeImpl::SetValue(value, index, animationTime, FALSE);
    // Restores the earlier state should the base call have written the flag directly; a rebuild
    // already due stays due.
    m_bIsDirty = dirty;
    if (redraw) Redraw();
    m_bValueChangeInProgress = FALSE;
    return set;
}

void CKTLinearGaugeImpl::SetDirty(BOOL dirty, BOOL redraw)
{
    // The redraw request is dropped as well; SetValue issues its own.
    if (m_bValueChangeInProgress) return;
    m_bIsDirty = dirty;
    // Passing FALSE only resets the flag and keeps the image.
    if (dirty) m_CacheImage.Clear();
    if (redraw) Redraw();
}

CKTSize CKTLinearGaugeImpl::GetDefaultSize()
{
    if (m_bIsVertical) return CKTSize(20.0 * m_sizeScaleRatio.cy, 100.0 * m_sizeScaleRatio.cx);
    return CKTSize(100.0 * m_sizeScaleRatio.cx, 20.0 * m_sizeScaleRatio.cy);
}

BOOL CKTLinearGaugeImpl::SetCursorForHit(const CKTPoint& point)
{
    if (IsInteractiveGauge()) {
        CKTRect rect = m_rect;
        rect.Offset(-m_ptScrollOffset.x, -m_ptScrollOffset.y);
        const double frame = GetFrameSize();
        // Over the frame, as for a gauge that is not interactive, the base class chooses the
        // cursor.
        rect.Inflate(-frame, -frame);
        if (rect.PtInRect(point)) {
            ::SetCursor(GetHandCursor(globalData));
            return TRUE;
        }
    }
    return CKTGaugeImpl::SetCursorForHit(point);
}

void CKTLinearGaugeImpl::CopyFrom(const CKTBaseVisualObject& source)
{
    CKTGaugeImpl::CopyFrom(source);
    const auto* gauge = dynamic_cast<const CKTLinearGaugeImpl*>(&source);
    // A self-copy must stop here, or the text format would be destroyed before being read. A
    // source of another gauge type has passed on its base part only.
    if (gauge == nullptr || gauge == this) return;
    m_bIsVertical = gauge->m_bIsVertical;
    m_Colors = gauge->m_Colors;
    m_textFormat.Destroy(TRUE);
    m_textFormat = gauge->m_textFormat;
    m_themes.CopyFrom(gauge->m_themes);
}

void CKTLinearGaugeImpl::OnChangeVisualManager()
{
    if (!m_Colors.IsVisualManagerTheme()) return;
    // Loading this style sets the follows-the-look flag again, so the next change is picked up
    // too.
    m_Colors.LoadStyle(CKTLinearGaugeColors::VisualManager);
    SetDirty(TRUE, TRUE);
}

void CKTLinearGaugeImpl::OnDpiChanged(UINT dpi)
{
    // Read before the base call, which may replace it. Going from 96 to 144 scales the text by
    // 1.5; an old value of 0 leaves it unscaled.
    const int old = m_nDPI;
    CKTGaugeImpl::OnDpiChanged(dpi);
    m_textFormat.ApplyScale(old > 0 ? static_cast<double>(dpi) / old : 1.0, FALSE);
    SetDirty(TRUE, TRUE);
}

void CKTLinearGaugeImpl::OnScaleRatioChanged(const CKTSize& oldRatio)
{
    CKTGaugeImpl::OnScaleRatioChanged(oldRatio);
    m_textFormat.ApplyScale(GetAverageRatio(), TRUE);
    SetDirty(TRUE, FALSE);
}

// ---- colour themes ----

template <class Visit>
void CKTLinearGaugeImpl::ForEachThemedPart(Visit visit)
{
    // Pointers are checked for null, but the three arrays are dereferenced directly and must hold
    // no null entries.
    for (int i = 0; i < GetPointersCount(); ++i)
        if (CKTGaugeDataObject* pointer = GetPointer(i)) visit(*pointer);
    for (INT_PTR i = 0; i < m_arRanges.GetSize(); ++i) visit(*m_arRanges[i]);
    for (INT_PTR i = 0; i < m_arScales.GetSize(); ++i) visit(*m_arScales[i]);
    for (INT_PTR i = 0; i < m_arLevelBars.GetSize(); ++i) visit(*m_arLevelBars[i]);
}

BOOL CKTLinearGaugeImpl::SelectColorTheme(int index, BOOL redraw)
{
    // A refused index returns before the current index or any part has changed.
    if (!m_themes.Select(index, m_Colors)) return FALSE;
    m_nColorTheme = index;
    ForEachThemedPart([&](auto& part) { part.SetColorTheme(index); });
    SetDirty(TRUE, redraw);
    return TRUE;
}

int CKTLinearGaugeImpl::AddColorTheme(int baseTheme)
{
    ForEachThemedPart([&](auto& part) { part.AddColorTheme(baseTheme); });
    // The index returned comes from the gauge's own store; it suits the parts only while their
    // theme counts agree with it.
    return m_themes.Add(baseTheme, m_Colors);
}

BOOL CKTLinearGaugeImpl::RemoveColorTheme(int index)
{
    if (!m_themes.Remove(index)) return FALSE;
    // Removal may move the current theme, so its index is read back from the store.
    m_nColorTheme = m_themes.GetCurrent();
    ForEachThemedPart([&](auto& part) { part.RemoveColorTheme(index); });
    return TRUE;
}

void CKTLinearGaugeImpl::UpdateColorTheme()
{
    // Edits made through GetColors reach only the working brushes; this hands them to the theme
    // store, and the parts store theirs alike.
    m_themes.Store(m_Colors);
    ForEachThemedPart([&](auto& part) { part.StoreColorTheme(); });
}

void CKTLinearGaugeImpl::SetColorThemeCount(int count)
{
    // A count of zero or less is ignored, so the themes cannot all be removed this way.
    if (count <= 0 || count == m_themes.GetCount()) return;
    m_themes.SetCount(count, m_Colors);
    ForEachThemedPart([&](auto& part) { part.SetColorThemesCount(count); });
}
