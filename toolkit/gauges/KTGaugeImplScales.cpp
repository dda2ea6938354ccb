// The gauge's operations on its scales, coloured ranges and level bars.
#include <algorithm>
#include <cmath>

#include "toolkit/gauges/KTGaugeImpl.h"

namespace {

// Level bars move along the accelerate-decelerate transition.
constexpr int kLevelBarTransition = 1;

}  // namespace

// An index out of range, such as the -1 that marks a part bound to no scale, answers null. The
// scale accessors below lean on this: they pass their index straight in and test only the pointer.
CKTGaugeScaleObject* CKTGaugeImpl::GetScale(int index) const
{
    return index >= 0 && index < m_arScales.GetSize() ? m_arScales[index] : nullptr;
}

CKTGaugeColoredRangeObject* CKTGaugeImpl::GetColoredRange(int index) const
{
    return index >= 0 && index < m_arRanges.GetSize() ? m_arRanges[index] : nullptr;
}

CKTGaugeLevelBarObject* CKTGaugeImpl::GetLevelBar(int index) const
{
    return index >= 0 && index < m_arLevelBars.GetSize() ? m_arLevelBars[index] : nullptr;
}

// The gauge takes ownership: RemoveScale and RemoveAllScales delete the object, so it must come
// from new and be adopted once only. The pointer is used unchecked and must not be null.
void CKTGaugeImpl::AdoptScale(CKTGaugeScaleObject* scale)
{
    scale->SetOwner(this);
    scale->SetColorThemesCount(GetColorThemesCount());
    m_arScales.Add(scale);
}

// Both ends count as on the scale, and the ends may run downwards: with start 100 and finish 0 the
// bounds become 0 and 100, so 40 is accepted. A missing scale, NaN or infinity gives FALSE, so
// TRUE also tells the caller that the scale exists.
BOOL CKTGaugeImpl::IsValueOnScale(double value, int scale) const
{
    const CKTGaugeScaleObject* object = GetScale(scale);
    if (object == nullptr || !std::isfinite(value)) return FALSE;
    return value >= std::min(object->m_dblStart, object->m_dblFinish) &&
           value <= std::max(object->m_dblStart, object->m_dblFinish);
}

// Changes the caller's variable in place. Without such a scale the value is left as it was, so
// callers that must know whether the scale exists have to ask GetScale.
void CKTGaugeImpl::ClampValue(double& value, int scale) const
{
    const CKTGaugeScaleObject* object = GetScale(scale);
    if (object == nullptr) return;
    // std::clamp needs its low bound not to exceed its high bound. Sorting the ends first keeps
    // that true for a scale that runs from 100 down to 0.
    value = std::clamp(value, std::min(object->m_dblStart, object->m_dblFinish),
                       std::max(object->m_dblStart, object->m_dblFinish));
}

// Ends that are not finite reject the whole call, while a start above the finish is accepted.
// Pointers of this scale are pulled onto the new range: after a change from 0..100 to 0..50, a
// pointer at 80 stands at 50 and one at 30 stays.
void CKTGaugeImpl::SetRange(double start, double finish, int scale)
{
    CKTGaugeScaleObject* object = GetScale(scale);
    if (object == nullptr || !std::isfinite(start) || !std::isfinite(finish)) return;
    // Both ends must be stored before the loop, because ClampValue reads them back from the scale.
    object->m_dblStart = start;
    object->m_dblFinish = finish;
    for (int i = 0; i < GetPointersCount(); ++i) {
        CKTGaugeDataObject* pointer = GetPointer(i);
        if (pointer == nullptr || pointer->m_nScale != scale) continue;
        double value = pointer->GetValue();
        ClampValue(value, scale);
        pointer->SetValue(value);
    }
    object->ResetShape();
    // The second argument is the place where other methods pass their redraw flag. FALSE therefore
    // records the change without asking for a redraw, which is left to the caller.
    SetDirty(TRUE, FALSE);
}

// Parts of the removed scale are bound to no scale; parts of later scales
// follow their scale down by one.
void CKTGaugeImpl::ShiftScaleIndexes(int removed)
{
    // With scale 1 removed, index 0 stays, 1 becomes -1 and 2 becomes 1. A part already at -1
    // matches neither branch and stays unbound.
    const auto shift = [removed](int& index) {
        if (index == removed)
            index = -1;
        else if (index > removed)
            --index;
    };
    for (int i = 0; i < GetPointersCount(); ++i)
        if (CKTGaugeDataObject* pointer = GetPointer(i)) shift(pointer->m_nScale);
    for (INT_PTR i = 0; i < m_arRanges.GetSize(); ++i) shift(m_arRanges[i]->m_nScale);
    for (INT_PTR i = 0; i < m_arLevelBars.GetSize(); ++i) shift(m_arLevelBars[i]->m_nScale);
}

// Answers FALSE and changes nothing when there is no such scale. Scale indices held by callers go
// stale afterwards, since later scales move down by one.
BOOL CKTGaugeImpl::RemoveScale(int scale, BOOL redraw)
{
    CKTGaugeScaleObject* object = GetScale(scale);
    if (object == nullptr) return FALSE;
    // The array holds plain pointers, so RemoveAt would drop the entry without freeing the scale.
    delete object;
    m_arScales.RemoveAt(scale);
    // The array has just closed the gap, so the stored indices must follow. Otherwise a range
    // bound to scale 2 would be measured against what used to be scale 3.
    ShiftScaleIndexes(scale);
    SetDirty(TRUE, redraw);
    return TRUE;
}

void CKTGaugeImpl::RemoveAllScales(BOOL redraw)
{
    // The scales are freed one by one first, because RemoveAll discards only the pointers.
    for (INT_PTR i = 0; i < m_arScales.GetSize(); ++i) delete m_arScales[i];
    m_arScales.RemoveAll();
    SetDirty(TRUE, redraw);
}

// The sign is dropped, so -5 is stored as 5. OnKeyboardDown subtracts the step for the left key
// and adds it for the right one, and a negative step would swap the two.
void CKTGaugeImpl::SetStep(double step, int scale)
{
    CKTGaugeScaleObject* object = GetScale(scale);
    if (object == nullptr || !std::isfinite(step)) return;
    object->m_dblStep = std::fabs(step);
    object->ResetShape();
    SetDirty(TRUE, FALSE);
}

void CKTGaugeImpl::SetTextLabelFormat(const CString& format, int scale)
{
    if (CKTGaugeScaleObject* object = GetScale(scale)) {
        object->m_strLabelFormat = format;
        SetDirty(TRUE, FALSE);
    }
}

// The conditional expression yields the field itself, not a copy, so the assignment lands in the
// major or the minor size.
void CKTGaugeImpl::SetTickMarkSize(double size, BOOL major, int scale)
{
    CKTGaugeScaleObject* object = GetScale(scale);
    if (object == nullptr || !std::isfinite(size)) return;
    (major ? object->m_dblMajorTickMarkSize : object->m_dblMinorTickMarkSize) = size;
    object->ResetShape();
    SetDirty(TRUE, FALSE);
}

void CKTGaugeImpl::SetTickMarkStyle(int style, BOOL major, double size, int scale)
{
    CKTGaugeScaleObject* object = GetScale(scale);
    if (object == nullptr) return;
    (major ? object->m_nMajorTickMarkStyle : object->m_nMinorTickMarkStyle) = style;
    // A negative or non-finite size means "keep the present size": passing -1 changes the style
    // alone.
    if (size >= 0.0 && std::isfinite(size)) (major ? object->m_dblMajorTickMarkSize : object->m_dblMinorTickMarkSize) = size;
    SetDirty(TRUE, FALSE);
}

void CKTGaugeImpl::SetMinorTickMarkPosition(int position, int scale)
{
    CKTGaugeScaleObject* object = GetScale(scale);
    // Setting the position it already has returns early and does not mark the gauge dirty.
    if (object == nullptr || object->m_nMinorTickMarkPosition == position) return;
    object->m_nMinorTickMarkPosition = position;
    SetDirty(TRUE, FALSE);
}

// Unlike SetStep this keeps the sign of the step; only non-finite values are refused.
void CKTGaugeImpl::SetMajorTickMarkStep(double step, int scale)
{
    CKTGaugeScaleObject* object = GetScale(scale);
    if (object == nullptr || !std::isfinite(step)) return;
    object->m_dblMajorTickMarkStep = step;
    object->ResetShape();
    SetDirty(TRUE, FALSE);
}

void CKTGaugeImpl::SetScaleOffsetFromFrame(double offset, int scale)
{
    CKTGaugeScaleObject* object = GetScale(scale);
    if (object == nullptr || !std::isfinite(offset)) return;
    object->m_dblOffsetFromFrame = offset;
    object->ResetShape();
}

// A missing scale is ignored without a report, as in the other brush setters. Only a colour
// changes, so the scale's shape is not reset.
void CKTGaugeImpl::SetScaleFillBrush(const CKTBrush& brush, int scale)
{
    if (CKTGaugeScaleObject* object = GetScale(scale)) {
        object->m_brFill = brush;
        SetDirty(TRUE, FALSE);
    }
}

void CKTGaugeImpl::SetScaleOutlineBrush(const CKTBrush& brush, int scale)
{
    if (CKTGaugeScaleObject* object = GetScale(scale)) {
        object->m_brOutline = brush;
        SetDirty(TRUE, FALSE);
    }
}

void CKTGaugeImpl::SetScaleTextBrush(const CKTBrush& brush, int scale)
{
    if (CKTGaugeScaleObject* object = GetScale(scale)) {
        object->m_brText = brush;
        SetDirty(TRUE, FALSE);
    }
}

void CKTGaugeImpl::SetScaleTickMarkBrush(const CKTBrush& brush, BOOL major, int scale)
{
    if (CKTGaugeScaleObject* object = GetScale(scale)) {
        (major ? object->m_brTickMarkMajor : object->m_brTickMarkMinor) = brush;
        SetDirty(TRUE, FALSE);
    }
}

void CKTGaugeImpl::SetScaleTickMarkOutlineBrush(const CKTBrush& brush, BOOL major, int scale)
{
    if (CKTGaugeScaleObject* object = GetScale(scale)) {
        (major ? object->m_brTickMarkMajorOutline : object->m_brTickMarkMinorOutline) = brush;
        SetDirty(TRUE, FALSE);
    }
}

// The 0.0 for a missing scale is also an ordinary start value. Use GetScale where the two cases
// must be told apart.
double CKTGaugeImpl::GetScaleStart(int scale) const
{
    const CKTGaugeScaleObject* object = GetScale(scale);
    return object != nullptr ? object->m_dblStart : 0.0;
}

double CKTGaugeImpl::GetScaleFinish(int scale) const
{
    const CKTGaugeScaleObject* object = GetScale(scale);
    return object != nullptr ? object->m_dblFinish : 0.0;
}

double CKTGaugeImpl::GetStep(int scale) const
{
    const CKTGaugeScaleObject* object = GetScale(scale);
    return object != nullptr ? object->m_dblStep : 0.0;
}

double CKTGaugeImpl::GetScaleOffsetFromFrame(int scale) const
{
    const CKTGaugeScaleObject* object = GetScale(scale);
    return object != nullptr ? object->m_dblOffsetFromFrame : 0.0;
}

double CKTGaugeImpl::GetMajorTickMarkStep(int scale) const
{
    const CKTGaugeScaleObject* object = GetScale(scale);
    return object != nullptr ? object->m_dblMajorTickMarkStep : -1.0;
}

// A missing scale answers -1.0. Handed on to SetTickMarkStyle, that number leaves the size there
// unchanged.
double CKTGaugeImpl::GetTickMarkSize(BOOL major, int scale) const
{
    const CKTGaugeScaleObject* object = GetScale(scale);
    if (object == nullptr) return -1.0;
    return major ? object->m_dblMajorTickMarkSize : object->m_dblMinorTickMarkSize;
}

int CKTGaugeImpl::GetTickMarkStyle(BOOL major, int scale) const
{
    const CKTGaugeScaleObject* object = GetScale(scale);
    if (object == nullptr) return -1;
    return major ? object->m_nMajorTickMarkStyle : object->m_nMinorTickMarkStyle;
}

int CKTGaugeImpl::GetMinorTickMarkPosition(int scale) const
{
    const CKTGaugeScaleObject* object = GetScale(scale);
    return object != nullptr ? object->m_nMinorTickMarkPosition : -1;
}

CString CKTGaugeImpl::GetTextLabelFormat(int scale) const
{
    const CKTGaugeScaleObject* object = GetScale(scale);
    return object != nullptr ? object->m_strLabelFormat : CString();
}

// A missing scale yields a default-constructed brush, so callers need no null test.
CKTBrush CKTGaugeImpl::GetScaleFillBrush(int scale) const
{
    const CKTGaugeScaleObject* object = GetScale(scale);
    return object != nullptr ? object->m_brFill : CKTBrush();
}

CKTBrush CKTGaugeImpl::GetScaleOutlineBrush(int scale) const
{
    const CKTGaugeScaleObject* object = GetScale(scale);
    return object != nullptr ? object->m_brOutline : CKTBrush();
}

CKTBrush CKTGaugeImpl::GetScaleTextBrush(int scale) const
{
    const CKTGaugeScaleObject* object = GetScale(scale);
    return object != nullptr ? object->m_brText : CKTBrush();
}

CKTBrush CKTGaugeImpl::GetScaleTickMarkBrush(BOOL major, int scale) const
{
    const CKTGaugeScaleObject* object = GetScale(scale);
    if (object == nullptr) return CKTBrush();
    return major ? object->m_brTickMarkMajor : object->m_brTickMarkMinor;
}

CKTBrush CKTGaugeImpl::GetScaleTickMarkOutlineBrush(BOOL major, int scale) const
{
    const CKTGaugeScaleObject* object = GetScale(scale);
    if (object == nullptr) return CKTBrush();
    return major ? object->m_brTickMarkMajorOutline : object->m_brTickMarkMinorOutline;
}

// Fills a new range and hands it to the overload below, which takes ownership and returns the
// index. Neither the values nor the scale index are checked here; a range whose index matches no
// scale is still added.
int CKTGaugeImpl::AddColoredRange(double startValue, double finishValue, const CKTBrush& fill,
                                  const CKTBrush& outline, int scale, double startWidth, double finishWidth,
                                  double offsetFromFrame, const CKTBrush& text, const CKTBrush& tickMarkOutline,
                                  const CKTBrush& tickMarkFill, BOOL redraw)
{
    auto* range = new CKTGaugeColoredRangeObject;
    range->m_nScale = scale;
    range->m_dblStartValue = startValue;
    range->m_dblFinishValue = finishValue;
    range->m_brFill = fill;
    range->m_brOutline = outline;
    range->m_brTickMarkFill = tickMarkFill;
    range->m_brTickMarkOutline = tickMarkOutline;
    range->m_brText = text;
    range->m_dblStartWidth = startWidth;
    range->m_dblFinishWidth = finishWidth;
    range->m_dblOffsetFromFrame = offsetFromFrame;
    return AddColoredRange(range, redraw);
}

// The gauge owns the range from here on and deletes it in RemoveAllColoredRanges, so the same
// object must not be added twice. Null gives -1 and adds nothing; otherwise the result is the
// position to use with GetColoredRange.
int CKTGaugeImpl::AddColoredRange(CKTGaugeColoredRangeObject* range, BOOL redraw)
{
    if (range == nullptr) return -1;
    range->SetOwner(this);
    range->SetColorThemesCount(GetColorThemesCount());
    const int index = static_cast<int>(m_arRanges.Add(range));
    if (redraw) Redraw();
    return index;
}

int CKTGaugeImpl::AddLevelBar(const CKTBrush& fill, const CKTBrush& outline, const CKTBrush& value, int scale,
                              double width, double offsetFromFrame, int style, BOOL redraw)
{
    // The brushes have to be set before the overload is called: it sets the theme count, and the
    // bar passes its current colours to its themes at that moment.
    auto* levelBar = new CKTGaugeLevelBarObject;
    levelBar->m_nScale = scale;
    levelBar->m_brFill = fill;
    levelBar->m_brOutline = outline;
    levelBar->m_brValue = value;
    levelBar->m_dblWidth = width;
    levelBar->m_dblOffsetFromFrame = offsetFromFrame;
    levelBar->m_nStyle = style;
    return AddLevelBar(levelBar, redraw);
}

// Takes ownership as the range overload does. The returned index stays valid for SetLevelBarValue
// until the bars are removed, which happens for all of them together.
int CKTGaugeImpl::AddLevelBar(CKTGaugeLevelBarObject* levelBar, BOOL redraw)
{
    if (levelBar == nullptr) return -1;
    levelBar->SetOwner(this);
    levelBar->SetColorThemesCount(GetColorThemesCount());
    const int index = static_cast<int>(m_arLevelBars.Add(levelBar));
    SetDirty(TRUE, redraw);
    return index;
}

// Pointers obtained earlier from GetColoredRange or FindColoredRange dangle after this call.
void CKTGaugeImpl::RemoveAllColoredRanges(BOOL redraw)
{
    for (INT_PTR i = 0; i < m_arRanges.GetSize(); ++i) delete m_arRanges[i];
    m_arRanges.RemoveAll();
    SetDirty(TRUE, redraw);
}

void CKTGaugeImpl::RemoveAllLevelBars(BOOL redraw)
{
    for (INT_PTR i = 0; i < m_arLevelBars.GetSize(); ++i) delete m_arLevelBars[i];
    m_arLevelBars.RemoveAll();
    SetDirty(TRUE, redraw);
}

// A value off the bar's scale is refused rather than clamped: on 0..100, 120 returns FALSE and
// leaves the bar and any running animation alone.
BOOL CKTGaugeImpl::SetLevelBarValue(double value, int index, UINT animationTime, BOOL redraw)
{
    CKTGaugeLevelBarObject* levelBar = GetLevelBar(index);
    if (levelBar == nullptr || !IsValueOnScale(value, levelBar->m_nScale)) return FALSE;
    // The stored value is already the target of the interrupted animation, so the next one starts
    // from that target and not from the position reached so far.
    if (levelBar->IsAnimationRunning()) levelBar->StopAnimation(FALSE);
    // Needs no null test, because IsValueOnScale has already failed for a missing scale.
    const CKTGaugeScaleObject* scale = GetScale(levelBar->m_nScale);
    // The duration grows with the span of the whole scale, not with the distance moved. A scale of
    // 0..100 with an animation time of 100 gives 100 * 100 * 0.0001 = 1 second, even for a move
    // from 10 to 11. A time of 0 starts no animation.
    const double seconds = (scale->m_dblFinish - scale->m_dblStart) * animationTime * 0.0001;
    if (seconds > 0.0) levelBar->StartAnimation(levelBar->m_dblValue, value, seconds, kLevelBarTransition, nullptr);
    // Stored only after the animation has started, since the old value is its starting point. From
    // here on the field holds the final value, even while the bar is still moving.
    levelBar->m_dblValue = value;
    if (redraw) Redraw();
    return TRUE;
}

// Ranges are searched in the order they were added and the first match wins. If 0..50 was added
// before 40..80, the value 45 finds the first one.
CKTGaugeColoredRangeObject* CKTGaugeImpl::FindColoredRange(double value, int scale, UINT flags) const
{
    for (INT_PTR i = 0; i < m_arRanges.GetSize(); ++i) {
        CKTGaugeColoredRangeObject* range = m_arRanges[i];
        if (range->m_nScale != scale || !range->Contains(value)) continue;
        // A range without a text brush is passed over, not taken as the answer, so a later range
        // that overlaps it can still supply the brush.
        if ((flags & kFindWithText) != 0 && range->m_brText.IsEmpty()) continue;
        // One of the two tick mark brushes is enough; the range is skipped only when both are
        // empty.
        if ((flags & kFindWithTickMarks) != 0 && range->m_brTickMarkFill.IsEmpty() &&
            range->m_brTickMarkOutline.IsEmpty())
            continue;
        return range;
    }
    return nullptr;
}
