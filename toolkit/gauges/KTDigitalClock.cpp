/*
 * Feeds the local time plus an offset to the numeric date-time indicator as its value. A draw that
 * finds the animation idle sets the time at once and starts the one-second timer, whose ticks
 * return through the animation callback to UpdateTime. In the normal state the shown value and the
 * accessible value both come from GetClockTime, so an override of it changes both.
 */
#include "toolkit/gauges/KTDigitalClock.h"

#include <algorithm>
#include <cmath>

#include "platform/com/Variant.h"
#include "toolkit/gauges/KTClockTime.h"

IMPLEMENT_DYNCREATE(CKTDigitalClock, CKTNumericDateTimeIndicatorImpl)

namespace {

constexpr LONG kRoleClock = 61;

}  // namespace

CKTDigitalClock::CKTDigitalClock(int style) : CKTNumericDateTimeIndicatorImpl(style) {}

void CKTDigitalClock::SetAnimationTime(int ms)
{
    m_nAnimationTime = std::clamp(ms, 0, kMaxAnimationTime);
}

void CKTDigitalClock::SetTimeOffset(const COleDateTimeSpan& span, BOOL redraw)
{
    // An unchanged offset costs neither the pictures nor an update.
    if (KTIsSameClockOffset(span, m_dtOffset)) return;
    m_dtOffset = span;
    ClearPictures();
    Update(redraw);
}

void CKTDigitalClock::GetClockTime(COleDateTime& time) const
{
    time = KTLocalTimeInSeconds() + m_dtOffset;
}

void CKTDigitalClock::UpdateTime(BOOL animate)
{
    if (m_nState != kNormal) return;
    COleDateTime time;
    GetClockTime(time);
    SetIndicatorValue(static_cast<DATE>(time), animate, animate ? static_cast<UINT>(m_nAnimationTime) : 0u, 1);
}

void CKTDigitalClock::Update(BOOL redraw)
{
    CKTNumericDateTimeIndicatorImpl::Update(FALSE);
    // The redraw flag doubles as the animate flag; the base runs first, with FALSE.
    UpdateTime(redraw);
}

void CKTDigitalClock::OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags)
{
    // Only an idle clock is started, so later draws do not restart the period.
    if (!IsAnimationRunning()) {
        UpdateTime(FALSE);
        StartPeriodicTimer(1.0);
    }
    CKTNumericDateTimeIndicatorImpl::OnDraw(gm, clip, flags);
}

HRESULT CKTDigitalClock::get_accValue(VARIANT child, BSTR* value)
{
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF || m_nState != kNormal)
        return CKTNumericDateTimeIndicatorImpl::get_accValue(child, value);
    COleDateTime time;
    GetClockTime(time);
    return KTClockAccessibleValue(time, value);
}

HRESULT CKTDigitalClock::get_accRole(VARIANT child, VARIANT* role)
{
    const HRESULT result = CKTNumericDateTimeIndicatorImpl::get_accRole(child, role);
    // The base's answer stands for a failed call, a null role or a child.
    if (SUCCEEDED(result) && role != nullptr && child.vt == VT_I4 && child.lVal == CHILDID_SELF) {
        role->vt = VT_I4;
        role->lVal = kRoleClock;
    }
    return result;
}

void CKTDigitalClock::CopyFrom(const CKTBaseVisualObject& source)
{
    const auto* other = dynamic_cast<const CKTDigitalClock*>(&source);
    if (other != nullptr && other != this) m_dtOffset = other->m_dtOffset;
    CKTNumericDateTimeIndicatorImpl::CopyFrom(source);
}
