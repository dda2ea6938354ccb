#include "toolkit/gauges/KTDigitalClock.h"

#include <algorithm>
#include <cmath>

#include "platform/com/Variant.h"

IMPLEMENT_DYNCREATE(CKTDigitalClock, CKTNumericDateTimeIndicatorImpl)

namespace {

// Half a second in days: offsets closer than this are the same offset.
constexpr double kHalfSecondDays = 0.5 / 86400.0;

}  // namespace

CKTDigitalClock::CKTDigitalClock(int style) : CKTNumericDateTimeIndicatorImpl(style) {}

void CKTDigitalClock::SetAnimationTime(int ms)
{
    m_nAnimationTime = std::clamp(ms, 0, kMaxAnimationTime);
}

void CKTDigitalClock::SetTimeOffset(const COleDateTimeSpan& span, BOOL redraw)
{
    if (span.GetStatus() == m_dtOffset.GetStatus()) {
        if (span.GetStatus() == COleDateTimeSpan::null) return;
        if (span.GetStatus() == COleDateTimeSpan::valid &&
            std::fabs(static_cast<double>(span) - static_cast<double>(m_dtOffset)) < kHalfSecondDays)
            return;
    }
    m_dtOffset = span;
    ClearPictures();
    Update(redraw);
}

void CKTDigitalClock::GetClockTime(COleDateTime& time) const
{
    // The system's local time, which follows the virtual clock in tests.
    SYSTEMTIME st{};
    ::GetLocalTime(&st);
    DATE date = 0;
    SystemTimeToVariantTime(&st, &date);
    time = COleDateTime(date) + m_dtOffset;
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
    UpdateTime(redraw);
}

void CKTDigitalClock::OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags)
{
    if (!IsAnimationRunning()) {
        UpdateTime(FALSE);
        StartPeriodicTimer(1.0);
    }
    CKTNumericDateTimeIndicatorImpl::OnDraw(gm, clip, flags);
}

void CKTDigitalClock::CopyFrom(const CKTBaseVisualObject& source)
{
    const auto* other = dynamic_cast<const CKTDigitalClock*>(&source);
    if (other != nullptr && other != this) m_dtOffset = other->m_dtOffset;
    CKTNumericDateTimeIndicatorImpl::CopyFrom(source);
}
