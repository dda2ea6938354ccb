// A twelve-hour clock face on the circular gauge: hour, minute and an
// optional second hand following the local time plus an offset, moved once
// a second by a periodic timer that the first draw starts (a clock never
// drawn never ticks). The second hand may glide to the next second. An
// embedded numeric indicator may show the day of the month.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/mfc/COleDateTime.h"
#include "platform/mfc/COleDateTimeSpan.h"
#include "toolkit/gauges/KTCircularGaugeImpl.h"
#include "toolkit/graphics/KTAnimationManager.h"

class CKTNumericIndicatorImpl;

class CKTAnalogClock : public CKTCircularGaugeImpl, public CKTAnimationManager {
    DECLARE_DYNCREATE(CKTAnalogClock)

public:
    enum Hand { kMinuteHand = 0, kHourHand = 1, kSecondHand = 2 };
    // The glide of the second hand, in milliseconds.
    static constexpr UINT kSecondGlide = 900;

    CKTAnalogClock();
    ~CKTAnalogClock() override;

    HRESULT get_accValue(VARIANT child, BSTR* value) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    void OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags) override;
    void CopyFrom(const CKTBaseVisualObject& source) override;
    CString GetClassDisplayName() const override { return "AnalogClock"; }

    // Shows or hides the second hand; see the notes in the source.
    BOOL EnableSecondHand(BOOL show, BOOL animate = FALSE, BOOL redraw = FALSE);
    BOOL IsSecondHandShown() const { return m_bSecondHand; }
    BOOL IsSecondHandAnimated() const { return m_bAnimateSecondHand; }
    void SetTimeOffset(const COleDateTimeSpan& span, BOOL redraw = FALSE);
    const COleDateTimeSpan& GetTimeOffset() const { return m_spanOffset; }
    // Embeds a two-cell numeric indicator below the cap showing the day of
    // the month, or removes it.
    void ShowDate(BOOL show);
    CKTNumericIndicatorImpl* GetDateIndicator() const { return m_pDateIndicator; }
    // Makes one of the clock's own sub-gauges its date display.
    void SetDateIndicator(CKTNumericIndicatorImpl* indicator) { m_pDateIndicator = indicator; }

    // The local time now, in whole seconds, plus the offset.
    virtual COleDateTime GetTime() const;
    virtual BOOL UpdateHands(BOOL redraw);

protected:
    void OnAnimationValueChanged(double, double) override { UpdateHands(TRUE); }
    void OnAnimationFinished() override {}
    void OnAnimationStep() override {}

    BOOL m_bSecondHand = TRUE;
    BOOL m_bAnimateSecondHand = FALSE;
    BOOL m_bFirstSecondUpdate = TRUE;
    CKTNumericIndicatorImpl* m_pDateIndicator = nullptr;  // a sub-gauge, owned through the list
    COleDateTimeSpan m_spanOffset;
};
