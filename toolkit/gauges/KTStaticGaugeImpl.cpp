/*
 * Gives static gauges their two brushes, colour themes, flashing, scrolling and mouse handling.
 * Flashing and scrolling share one data object and one state, m_nAnimationState, so starting
 * either first stops the other. The data object reports back through OnAnimationValueChanged and
 * OnAnimationFinished, which act according to that state. Scrolling moves m_dblScrollOffset
 * between zero and the part of the content that does not fit, and may loop or pause under the
 * mouse.
 */
#include "toolkit/gauges/KTStaticGaugeImpl.h"

#include <cmath>

#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalDataDpi.h"
#include "toolkit/gauges/KTGaugeMessages.h"
#include "toolkit/visual/KTVisualQueries.h"

IMPLEMENT_DYNAMIC(CKTStaticGaugeImpl, CKTGaugeImpl)

CKTStaticGaugeImpl::CKTStaticGaugeImpl()
{
    // The animation code fetches its data object with GetPointer(0) and relies on finding this one
    // there.
    auto* data = new CKTGaugeDataObject;
    AddData(data);
    data->AttachTo(this);
    m_themes.SetOwner(this);
}

CKTGaugeColors CKTStaticGaugeImpl::GetColors() const
{
    CKTGaugeColors colors;
    colors.m_brFill = m_brFill;
    colors.m_brOutline = m_brOutline;
    return colors;
}

void CKTStaticGaugeImpl::SetColors(const CKTGaugeColors& colors)
{
    m_brFill = colors.m_brFill;
    m_brOutline = colors.m_brOutline;
}

BOOL CKTStaticGaugeImpl::SelectColorTheme(int index, BOOL redraw)
{
    if (!m_themes.SelectInto(index, *this)) return FALSE;
    // The index is recorded only after the theme was applied, so a failed selection leaves
    // m_nColorTheme as it was.
    m_nColorTheme = index;
    SetDirty(TRUE, redraw);
    return TRUE;
}

int CKTStaticGaugeImpl::AddColorTheme(int baseTheme)
{
    return m_themes.Add(baseTheme, GetColors());
}

BOOL CKTStaticGaugeImpl::RemoveColorTheme(int index)
{
    if (!m_themes.Remove(index)) return FALSE;
    // Removing a theme can change which index is current, so it is read back from the list.
    m_nColorTheme = m_themes.GetCurrent();
    return TRUE;
}

void CKTStaticGaugeImpl::UpdateColorTheme()
{
    m_themes.Store(GetColors());
}

void CKTStaticGaugeImpl::SetColorThemeCount(int count)
{
    m_themes.SetCount(count, GetColors());
}

void CKTStaticGaugeImpl::CopyFrom(const CKTBaseVisualObject& source)
{
    CKTGaugeImpl::CopyFrom(source);
    const auto* gauge = dynamic_cast<const CKTStaticGaugeImpl*>(&source);
    if (gauge == nullptr || gauge == this) return;
    // Copying the flash settings starts no timer; the copy flashes only after its own
    // StartFlashing.
    m_nFlashTime = gauge->m_nFlashTime;
    m_nFlashCount = gauge->m_nFlashCount;
    m_dblOpacity = gauge->m_dblOpacity;
    SetColors(gauge->GetColors());
    m_dwDrawFlags = gauge->m_dwDrawFlags;
    m_themes.CopyFrom(gauge->m_themes);
}

void CKTStaticGaugeImpl::SetOpacity(double opacity, BOOL redraw)
{
    if (std::isnan(opacity)) return;  // the drawing would take it to every brush
    m_dblOpacity = opacity;
    if (redraw) Redraw();
}

void CKTStaticGaugeImpl::SetOutlineBrush(const CKTBrush& brush)
{
    m_brOutline = brush;
    SetDirty(TRUE, FALSE);
}

void CKTStaticGaugeImpl::SetDrawFlags(DWORD flags, BOOL redraw)
{
    m_dwDrawFlags = flags;
    if (redraw) Redraw();
}

// ---- flashing ----

void CKTStaticGaugeImpl::StartFlashing(int periodMs, int count)
{
    // Scrolling ends even if the flash is then refused, for instance because the period is not
    // positive. The offset reached is kept.
    StopScrolling(FALSE);
    CKTGaugeDataObject* data = GetPointer(0);
    if (data == nullptr || m_nAnimationState == kFlashing || periodMs <= 0) return;
    if (!data->StartPeriodicTimer(periodMs * 0.001)) return;
    // Stored only once the timer runs, so a refused start leaves the earlier settings and state
    // alone.
    m_nFlashTime = periodMs;
    m_nFlashCount = count;
    m_nAnimationState = kFlashing;
}

void CKTStaticGaugeImpl::StopFlashing()
{
    if (m_nAnimationState != kFlashing) return;
    if (CKTGaugeDataObject* data = GetPointer(0)) data->StopAnimation(TRUE);
    // The last tick may have left the flash on; clearing it makes the gauge end in its normal
    // look.
    m_bFlashOn = FALSE;
    m_nAnimationState = kIdle;
    Redraw();
}

// ---- scrolling ----

// A scroll paused by the mouse resumes for the rest of its run only.

BOOL CKTStaticGaugeImpl::StartScrolling(double seconds, double delaySeconds, BOOL horizontal, DWORD flags,
                                        int transition, const double* parameters)
{
    StopFlashing();
    // A scroll in progress is not altered: the call fails before any of the new settings are
    // stored.
    if (m_nAnimationState == kScrolling) return FALSE;
    m_dwScrollFlags = flags;
    m_nScrollAnimationType = transition;
    m_dblScrollTime = seconds;
    m_dblScrollDelay = delaySeconds;
    m_bScrollHorizontal = horizontal;
    m_bScrollStopped = FALSE;
    // Null keeps the parameters of the previous scroll; otherwise the pointer must give four
    // values.
    if (parameters != nullptr)
        for (int i = 0; i < 4; ++i) m_ScrollAnimationParams[i] = parameters[i];
    return RestartScrolling();
}

// Starts one run from the current offset, whether it is a first start, a loop's next lap or the
// end of a mouse pause. It fails without a visual host or graphics manager, or when the content
// fits the gauge and there is nothing to scroll.
BOOL CKTStaticGaugeImpl::RestartScrolling()
{
    const BOOL resuming = m_bScrollPaused;
    m_bScrollPaused = FALSE;
    const HWND owner = GetOwnerHwnd();
    CKTGaugeDataObject* data = GetPointer(0);
    if (owner == nullptr || data == nullptr || KTGetVisualQueries().GetVisualHostKind(owner) == kNoVisualHost)
        return FALSE;
    CKTGraphicsManager* gm = KTGetVisualQueries().GetHostGraphicsManager(owner);
    if (gm == nullptr) return FALSE;
    const CKTSize content = GetContentSize(gm);
    const double extent = m_bScrollHorizontal ? content.cx : content.cy;
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(extent > 0.0)) return FALSE;
    const double span = extent - (m_bScrollHorizontal ? m_rect.Width() : m_rect.Height());
    if (!(span > 0.0)) return FALSE;
    const double from = m_dblScrollOffset;
    // A looping scroll travels back and forth: content 300 wide in a gauge of 100 has a span of
    // 200, so laps run from 0 to 200, then from 200 to 0.
    const double to = (from >= span && (m_dwScrollFlags & kScrollLoop) != 0) ? 0.0 : span;
    // A resumed run takes only its share of the time, which keeps the average speed. With a span
    // of 200 and 4 seconds, resuming at 150 leaves 4 * 50 / 200 = 1 second.
    const double duration = resuming ? m_dblScrollTime * std::fabs(to - from) / span : m_dblScrollTime;
    // The delay applies between laps of a loop, not to the first run or to one resumed after a
    // pause, since StopScrolling clears m_bScrollRepeat.
    const double delay = m_bScrollRepeat ? m_dblScrollDelay : 0.0;
    if (!data->StartAnimation(from, to, duration, m_nScrollAnimationType, m_ScrollAnimationParams, delay))
        return FALSE;
    m_bScrollStopped = FALSE;
    m_nAnimationState = kScrolling;
    return TRUE;
}

void CKTStaticGaugeImpl::StopScrolling(BOOL resetOffset)
{
    if (m_nAnimationState == kScrolling) {
        // Set before StopAnimation, so that a finish reported from within that call is not taken
        // for a completed run, which would start another lap or post the finished message.
        m_bScrollStopped = TRUE;
        if (CKTGaugeDataObject* data = GetPointer(0)) data->StopAnimation(TRUE);
        m_bScrollRepeat = FALSE;
        m_nAnimationState = kIdle;
        if (resetOffset) m_dblScrollOffset = 0.0;
        Redraw();
        return;
    }
    // A scroll that has already ended can leave an offset behind, so a reset is honoured when
    // nothing is running too.
    if (resetOffset && m_dblScrollOffset != 0.0) {
        m_dblScrollOffset = 0.0;
        Redraw();
    }
}

void CKTStaticGaugeImpl::PostScrollFinished()
{
    PostToOwnerWindows(VIVI_ON_GAUGE_SCROLL_FINISHED, 0);
}

void CKTStaticGaugeImpl::OnAnimationValueChanged(CKTVisualDataObject* data)
{
    if (m_nAnimationState == kScrolling) {
        m_dblScrollOffset = data->GetAnimationValue();
        return;
    }
    if (m_nAnimationState != kFlashing) return;
    // Each tick switches the flash on or off, so one flash takes two ticks. A count of 3 stops
    // when the tick count first exceeds 6; a count of 0 goes on until StopFlashing.
    if (m_nFlashCount != 0 && 2 * m_nFlashCount < data->GetTickCount())
        StopFlashing();
    else
        m_bFlashOn = !m_bFlashOn;
}

void CKTStaticGaugeImpl::OnAnimationFinished(CKTVisualDataObject* data)
{
    if (m_nAnimationState != kScrolling) return;
    m_dblScrollOffset = data->GetAnimationValue();
    if (m_bScrollStopped) {
        m_nAnimationState = kIdle;
        m_bScrollRepeat = FALSE;
        return;
    }
    m_nAnimationState = kIdle;
    if ((m_dwScrollFlags & kScrollLoop) != 0) {
        // Must be set before RestartScrolling, which reads it to decide on the delay. If the
        // restart fails, the state is already idle.
        m_bScrollRepeat = TRUE;
        RestartScrolling();
        return;
    }
    m_bScrollRepeat = FALSE;
    PostScrollFinished();
}

// ---- input ----

BOOL CKTStaticGaugeImpl::OnMouseDown(int button, const CKTPoint& point)
{
    if (button != 0 || !IsInteractiveGauge()) return CKTGaugeImpl::OnMouseDown(button, point);
    m_bPressed = TRUE;
    return TRUE;
}

void CKTStaticGaugeImpl::OnMouseUp(int button, const CKTPoint& point)
{
    // A release counts as a click only after a press this gauge accepted; others go to the base
    // class.
    if (button != 0 || !IsInteractiveGauge() || !m_bPressed) {
        CKTGaugeImpl::OnMouseUp(button, point);
        return;
    }
    m_bPressed = FALSE;
    NotifyOwner(point);
}

void CKTStaticGaugeImpl::OnMouseMove(const CKTPoint& point)
{
    if ((m_dwScrollFlags & kScrollPauseOnHover) != 0 && m_nAnimationState == kScrolling) {
        // The offset is kept, because the resumed run starts from it and works out its remaining
        // time from it.
        StopScrolling(FALSE);
        m_bScrollPaused = TRUE;
    }
    if (!m_bPressed) CKTGaugeImpl::OnMouseMove(point);
}

void CKTStaticGaugeImpl::OnMouseLeave()
{
    // Only a scroll paused by the mouse is resumed; one ended through StopScrolling alone stays
    // ended.
    if (m_bScrollPaused) RestartScrolling();
}

BOOL CKTStaticGaugeImpl::SetCursorForHit(const CKTPoint& point)
{
    if (!IsInteractiveGauge()) return CKTGaugeImpl::SetCursorForHit(point);
    ::SetCursor(GetHandCursor(globalData));
    return TRUE;
}

void CKTStaticGaugeImpl::OnCancelMode()
{
    if (m_bPressed) {
        // The press is dropped without telling the owner, and a later release no longer counts as
        // a click.
        m_bPressed = FALSE;
        return;
    }
    CKTGaugeImpl::OnCancelMode();
}
