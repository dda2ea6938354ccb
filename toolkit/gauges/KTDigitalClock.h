// A date-time indicator whose value is the local time plus an offset,
// taken again every second by a periodic timer that starts with the first
// draw (a clock never drawn never ticks) and runs until it is destroyed.
// Outside the normal state the tick leaves the value alone, so the display
// freezes on the state. A change may animate for up to one second.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/mfc/COleDateTime.h"
#include "platform/mfc/COleDateTimeSpan.h"

#include "toolkit/gauges/KTNumericDateTimeIndicatorImpl.h"
#include "toolkit/graphics/KTAnimationManager.h"

class CKTDigitalClock : public CKTNumericDateTimeIndicatorImpl, public CKTAnimationManager {
    DECLARE_DYNCREATE(CKTDigitalClock)

public:
    static constexpr int kMaxAnimationTime = 1000;

    explicit CKTDigitalClock(int style = kSegmentStyle);

    // The clock's own value is the time it shows as the system writes a
    // date; outside the normal state the indicator's text with the state.
    HRESULT get_accValue(VARIANT child, BSTR* value) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    void OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags) override;
    void CopyFrom(const CKTBaseVisualObject& source) override;
    CString GetClassDisplayName() const override { return "DigitalClock"; }
    void Update(BOOL redraw) override;

    virtual void UpdateTime(BOOL animate);
    // The local time now in whole seconds, plus the offset.
    virtual void GetClockTime(COleDateTime& time) const;

    void SetAnimationTime(int ms);
    int GetAnimationTime() const { return m_nAnimationTime; }
    void SetTimeOffset(const COleDateTimeSpan& span, BOOL redraw = FALSE);
    const COleDateTimeSpan& GetTimeOffset() const { return m_dtOffset; }

protected:
    void OnAnimationValueChanged(double, double) override { UpdateTime(TRUE); }
    void OnAnimationFinished() override {}
    void OnAnimationStep() override {}

    COleDateTimeSpan m_dtOffset;
    int m_nAnimationTime = 0;
};
