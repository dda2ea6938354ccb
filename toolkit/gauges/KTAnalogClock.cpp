/*
 * Shows the time on a circular gauge by turning it into pointer values on one scale from 0 to 12.
 * The first draw sets the hands and starts a one-second timer; its ticks arrive in
 * OnAnimationValueChanged, which has UpdateHands read GetTime, move the hands, refresh the day
 * display and redraw. Hands are addressed by pointer index, so the order in which they are added
 * matters.
 */
#include "toolkit/gauges/KTAnalogClock.h"

#include <cmath>

#include "platform/com/Variant.h"
#include "toolkit/gauges/KTClockTime.h"
#include "toolkit/gauges/KTNumericIndicatorImpl.h"

IMPLEMENT_DYNCREATE(CKTAnalogClock, CKTCircularGaugeImpl)

namespace {

constexpr LONG kRoleClock = 61;
constexpr int kClockColors = 4;
// Value changes of the hands glide with this transition kind.
constexpr int kHandTransition = 3;

CKTCircularGaugePointer HourHand()
{
    return CKTCircularGaugePointer(CKTCircularGaugePointer::Needle, 0.6);
}

CKTCircularGaugePointer SecondHand()
{
    return CKTCircularGaugePointer(CKTCircularGaugePointer::Rect, 0.0, 1.0, TRUE);
}

}  // namespace

CKTAnalogClock::CKTAnalogClock()
{
    SetAnimationTransition(kHandTransition);
    SetColors(kClockColors);
    SetDirty(TRUE, FALSE);
    m_nFrameSize = 6;
    SetClosedScale(0.0, 12.0, 90.0);
    SetStep(0.2, 0);
    SetMajorTickMarkStep(5, 0);
    SetTickMarkStyle(3, TRUE, 7.0, 0);
    SetTickMarkSize(3.0, FALSE, 0);
    // The hour hand has to be added before the second hand, since the Hand values address them as
    // pointers 1 and 2. Index 0, the minute hand, is not added here.
    AddPointer(HourHand(), 0);
    AddPointer(SecondHand(), 0);
}

// The timer base's destructor stops the tick.
CKTAnalogClock::~CKTAnalogClock() = default;

// The hands and the accessible value both take their time from here, so an override changes them
// together.
COleDateTime CKTAnalogClock::GetTime() const
{
    return KTLocalTimeInSeconds() + m_spanOffset;
}

BOOL CKTAnalogClock::UpdateHands(BOOL redraw)
{
    const COleDateTime t = GetTime();
    SYSTEMTIME st{};
    const BOOL known = VariantTimeToSystemTime(static_cast<DATE>(t), &st) != 0;
    const int day = known ? st.wDay : -1;
    const int hour = known ? st.wHour : -1;
    const int minute = known ? st.wMinute : -1;
    const int second = known ? st.wSecond : -1;
    if (m_pDateIndicator != nullptr) {
        // Days 1 to 9 get a leading zero, so the 7th fills both cells as 07.
        m_pDateIndicator->SetLeadingZeros(day < 10);
        m_pDateIndicator->SetDirty(TRUE, FALSE);
        m_pDateIndicator->SetIndicatorValue(day, TRUE);
        SetDirty(FALSE, FALSE);
    }
    // All hands share the 0 to 12 scale. At 15:40:20 the hour hand gets 3 + 40/60, about 3.67, the
    // minute hand 40 * 0.2 = 8 and an unanimated second hand 20 / 5 = 4.
    BOOL result = SetValue(hour % 12 + minute / 60.0, kHourHand, 0, FALSE);
    result = SetValue(minute * 0.2, kMinuteHand, 0, FALSE);
    if (m_bSecondHand) {
        int s = second;
        UINT glide = 0;
        // A gliding hand aims at the coming second, as its 900 ms glide ends shortly before the
        // next tick: at 21 seconds it heads for 22, or 4.4, and at 59 for 0. The first update
        // after the hand appears skips the glide and puts it straight on the current second.
        if (m_bAnimateSecondHand && !m_bFirstSecondUpdate) {
            s = s == 59 ? 0 : s + 1;
            glide = kSecondGlide;
        }
        result = SetValue(s / 5.0, kSecondHand, glide, FALSE);
        m_bFirstSecondUpdate = FALSE;
    }
    if (redraw) Redraw();
    return result;
}

BOOL CKTAnalogClock::EnableSecondHand(BOOL show, BOOL animate, BOOL redraw)
{
    if (show) {
        m_bAnimateSecondHand = animate;
        // With the hand already shown, only the glide setting changes; it takes effect at the next
        // update.
        if (m_bSecondHand) return m_bSecondHand;
        AddPointer(SecondHand(), 0);
        m_bFirstSecondUpdate = TRUE;
    } else {
        if (!m_bSecondHand) return FALSE;
        // The second hand has the highest index, so removing it leaves the other two hands at
        // theirs.
        RemovePointer(kSecondHand, FALSE);
    }
    // Set before the update below, which moves pointer 2 only while this flag is on.
    m_bSecondHand = show;
    return UpdateHands(redraw);
}

void CKTAnalogClock::SetTimeOffset(const COleDateTimeSpan& span, BOOL redraw)
{
    if (KTIsSameClockOffset(span, m_spanOffset)) return;
    m_spanOffset = span;
    UpdateHands(redraw);
}

void CKTAnalogClock::ShowDate(BOOL show)
{
    if ((m_pDateIndicator != nullptr) == (show != FALSE)) return;
    if (!show) {
        CKTNumericIndicatorImpl* indicator = m_pDateIndicator;
        // Cleared before the indicator is detached and deleted, so that UpdateHands can no longer
        // reach it.
        m_pDateIndicator = nullptr;
        RemoveSubGauge(indicator);
        delete indicator;
        return;
    }
    auto* indicator = new CKTNumericIndicatorImpl(CKTNumericIndicatorImpl::kTextStyle);
    indicator->SetCells(2);
    indicator->SetDecimals(0);
    indicator->SetTextFormatAutoSize(TRUE);
    // If the gauge does not take the indicator, it is still owned here and must be deleted; once
    // taken, it belongs to the sub-gauge list.
    if (!AddSubGauge(indicator, kSubBottom, CKTSize(30, 18))) {
        delete indicator;
        return;
    }
    m_pDateIndicator = indicator;
    // Fills in the day at once instead of leaving the new indicator without it until the next
    // tick.
    UpdateHands(FALSE);
}

void CKTAnalogClock::OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags)
{
    if (!CKTAnimationManager::IsAnimationRunning()) {
        // Sets the hands before the first painting; once the timer runs, its ticks keep them
        // current and drawing leaves them alone. No redraw is requested because one is already
        // under way.
        UpdateHands(FALSE);
        CKTAnimationManager::StartPeriodicTimer(1.0);
    }
    CKTCircularGaugeImpl::OnDraw(gm, clip, flags);
}

// The offset and whether the second hand shows; not its glide, nor the
// date indicator.
void CKTAnalogClock::CopyFrom(const CKTBaseVisualObject& source)
{
    CKTCircularGaugeImpl::CopyFrom(source);
    const auto* other = dynamic_cast<const CKTAnalogClock*>(&source);
    if (other == nullptr || other == this) return;
    m_bSecondHand = other->m_bSecondHand;
    m_spanOffset = other->m_spanOffset;
}

HRESULT CKTAnalogClock::get_accValue(VARIANT child, BSTR* value)
{
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return S_FALSE;
    return KTClockAccessibleValue(GetTime(), value);
}

HRESULT CKTAnalogClock::get_accRole(VARIANT child, VARIANT* role)
{
    const HRESULT result = CKTCircularGaugeImpl::get_accRole(child, role);
    // The base answers first, and only a successful answer for the clock itself is replaced; child
    // elements keep the role the base gave them.
    if (SUCCEEDED(result) && role != nullptr && child.vt == VT_I4 && child.lVal == CHILDID_SELF) {
        role->vt = VT_I4;
        role->lVal = kRoleClock;
    }
    return result;
}
