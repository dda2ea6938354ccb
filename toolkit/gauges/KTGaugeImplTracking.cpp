// Tracking of pointers with the mouse and the keyboard, and the click
// notification. States: idle (both tracking indices -1); armed on the
// pointer (pressed on its shape: a drag starts beyond the drag threshold, a
// release inside it cancels); armed elsewhere (the pointer already jumped,
// or the owner handled START); dragging. Every state but idle captures the
// mouse through IsCaptured.
#include <algorithm>
#include <cmath>

#include "platform/afxwin/CWnd.h"
#include "platform/user/WinEvent.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/gauges/KTGaugeImpl.h"
#include "toolkit/gauges/KTGaugeMessages.h"

namespace {

// Stands for "no position", both in the stored press points and in events that do not come from
// the mouse.
const CKTPoint kNoGaugePoint(-1.0, -1.0, 0.0);

// The window that CWnd::GetOwner answers for the owner window, if any.
CWnd* OwnerOfOwner(CWnd* owner)
{
    CWnd* next = owner != nullptr ? owner->GetOwner() : nullptr;
    return next != nullptr && next->GetSafeHwnd() != nullptr ? next : nullptr;
}

// Fractions are cut off towards zero and the low 16 bits kept. An x of -1.5 becomes -1 and travels
// as 0xFFFF, so the receiver must read the halves as signed words.
LPARAM ClickPoint(const CKTPoint& point)
{
    const auto x = static_cast<WORD>(static_cast<int>(point.x) & 0xFFFF);
    const auto y = static_cast<WORD>(static_cast<int>(point.y) & 0xFFFF);
    return MAKELPARAM(x, y);
}

}  // namespace

BOOL CKTGaugeImpl::IsCaptured() const
{
    return m_bIsInteractive && m_nTrackedScale >= 0 && m_nTrackedPointer >= 0;
}

// Leaves m_ptPressedOnPointer alone; OnMouseDown resets it at the next press, and it is read only
// while captured.
void CKTGaugeImpl::ResetTracking()
{
    m_nTrackedScale = -1;
    m_nTrackedPointer = -1;
    m_ptMouseDown = kNoGaugePoint;
}

void CKTGaugeImpl::RaiseValueChanged()
{
    const HWND owner = GetOwnerHwnd();
    if (owner != nullptr && globalData.bAccessibility)
        globalData.NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, owner, OBJID_CLIENT, CHILDID_SELF);
}

void CKTGaugeImpl::MoveTrackedPointer(double value)
{
    SetValue(value, m_nTrackedPointer, 0, TRUE);
}

// Asks the owner first and its own owner only if the answer was 0. TRUE means that one of them
// handled the message, and value may then have been replaced.
BOOL CKTGaugeImpl::FireTrackEvent(UINT message, double& value, const CKTPoint& point)
{
    CWnd* owner = m_pWndOwner;
    if (owner == nullptr || owner->GetSafeHwnd() == nullptr) return FALSE;
    CKTGaugeTrackingData data;
    data.nMessage = message;
    data.ptMouse = point;
    data.dblValue = value;
    data.nScale = m_nTrackedScale;
    data.pGauge = this;
    data.nPointer = m_nTrackedPointer;
    const BOOL cancel = message == VIVI_ON_GAUGE_CANCEL_TRACK;
    // The data lives on this stack frame. That works because SendMessage returns only after the
    // handler has run, but a handler must not keep the pointer. A cancel carries no data at all.
    const LPARAM lParam = cancel ? 0 : reinterpret_cast<LPARAM>(&data);
    LRESULT handled = owner->SendMessage(message, m_nID, lParam);
    if (handled == 0) {
        if (CWnd* next = OwnerOfOwner(owner)) handled = next->SendMessage(message, m_nID, lParam);
    }
    if (handled == 0) return FALSE;
    // An answer counts only if the message was handled and the number is finite; otherwise the
    // caller's value stands.
    if (!cancel && std::isfinite(data.dblValue)) value = data.dblValue;
    return TRUE;
}

BOOL CKTGaugeImpl::OnMouseDown(int button, const CKTPoint& point)
{
    m_ptMouseDown = point;
    m_ptPressedOnPointer = kNoGaugePoint;
    if (!IsInteractiveGauge() || button != 0) return FALSE;
    // The scale index is set before the hit test succeeds, so the paths that fail must clear it
    // again at the end.
    m_nTrackedScale = HitTestScale(point);
    BOOL onPointer = FALSE;
    double value = 0.0;
    if (GetScale(m_nTrackedScale) != nullptr) {
        m_nTrackedPointer = HitTestPointer(point, m_nTrackedScale, onPointer);
        if (GetPointer(m_nTrackedPointer) != nullptr && ValueFromPoint(point, value, m_nTrackedScale, TRUE)) {
            // When the owner handles START the indices stay set, so tracking goes on, but the
            // pointer does not jump and a value written by the owner is not applied.
            if (FireTrackEvent(VIVI_ON_GAUGE_START_TRACK, value, point)) return TRUE;
            if (onPointer) {
                // A press on the pointer's shape moves nothing yet. The point kept here is what
                // later tells a drag from a plain click.
                m_ptPressedOnPointer = point;
                return TRUE;
            }
            ClampValue(value, m_nTrackedScale);
            SetValue(value, m_nTrackedPointer, 0, TRUE);
            RaiseValueChanged();
            return TRUE;
        }
    }
    m_nTrackedScale = -1;
    m_nTrackedPointer = -1;
    return FALSE;
}

void CKTGaugeImpl::OnMouseMove(const CKTPoint& point)
{
    if (!IsInteractiveGauge() || !IsCaptured()) return;
    // The distance is measured from the press point on every move, so small jitter does not shift
    // the pointer.
    if (!m_ptPressedOnPointer.IsNoPoint() && point.DistanceTo(m_ptPressedOnPointer) < kDragThreshold) return;
    double value = 0.0;
    if (!ValueFromPoint(point, value, m_nTrackedScale, FALSE) || !std::isfinite(value)) return;
    ClampValue(value, m_nTrackedScale);
    const CKTGaugeDataObject* pointer = GetPointer(m_nTrackedPointer);
    // An unchanged value ends here, which spares the owner repeated events while the mouse moves
    // within one value.
    if (pointer == nullptr || value == pointer->GetValue() || !IsValueChangeAllowed(value, m_nTrackedScale)) return;
    // The owner may rewrite value through the reference, and the next line applies its answer
    // without another range check.
    FireTrackEvent(VIVI_ON_GAUGE_TRACK, value, point);
    MoveTrackedPointer(value);
    RaiseValueChanged();
}

void CKTGaugeImpl::OnMouseUp(int button, const CKTPoint& point)
{
    const BOOL tracking = IsCaptured();
    // Releasing another button during a drag is ignored, and the drag goes on.
    if (tracking && button != 0) return;
    if (!IsInteractiveGauge() || !tracking || button != 0) {
        m_ptMouseDown = kNoGaugePoint;
        return;
    }
    if (!m_ptPressedOnPointer.IsNoPoint() && point.DistanceTo(m_ptPressedOnPointer) < kDragThreshold) {
        ResetTracking();
        double unused = 0.0;
        // The indices are already cleared, which costs nothing because a cancel sends no data. A
        // handler that asks IsCaptured gets FALSE.
        FireTrackEvent(VIVI_ON_GAUGE_CANCEL_TRACK, unused, point);
        return;
    }
    double value = 0.0;
    if (!ValueFromPoint(point, value, m_nTrackedScale, FALSE) || !std::isfinite(value)) {
        ResetTracking();
        return;
    }
    ClampValue(value, m_nTrackedScale);
    // A release close to the press counts as a click, and its value is taken even when
    // IsValueChangeAllowed would refuse it.
    const BOOL nearPress = !m_ptMouseDown.IsNoPoint() && point.DistanceTo(m_ptMouseDown) < kClickThreshold;
    if (nearPress || IsValueChangeAllowed(value, m_nTrackedScale)) {
        FireTrackEvent(VIVI_ON_GAUGE_FINISH_TRACK, value, point);
        MoveTrackedPointer(value);
    } else {
        // For a refused value the owner is offered the present one, and the pointer moves only if
        // it answers with a different number.
        const double current = GetValue(m_nTrackedPointer);
        double answer = current;
        FireTrackEvent(VIVI_ON_GAUGE_FINISH_TRACK, answer, point);
        if (answer != current) MoveTrackedPointer(answer);
    }
    // Must come after the events and moves above, which read the tracked indices.
    ResetTracking();
    RaiseValueChanged();
}

// The value is not rolled back: the pointer stays where the last move left it.
void CKTGaugeImpl::OnCancelMode()
{
    double unused = 0.0;
    FireTrackEvent(VIVI_ON_GAUGE_CANCEL_TRACK, unused, kNoGaugePoint);
    ResetTracking();
}

BOOL CKTGaugeImpl::OnKeyboardDown(UINT key, UINT, UINT)
{
    if (!IsInteractiveGauge() || GetScalesCount() == 0) return FALSE;
    const CKTGaugeScaleObject* scale = GetScale(m_nKeyboardScale);
    const CKTGaugeDataObject* pointer = GetPointer(m_nKeyboardPointer);
    if (scale == nullptr || pointer == nullptr) return FALSE;
    const double start = scale->m_dblStart;
    const double finish = scale->m_dblFinish;
    const double current = pointer->GetValue();
    double value = current;
    switch (key) {
    // Home and End follow the scale's direction, while the arrows follow the number. On a scale
    // from 100 to 0, Home gives 100, and Left with step 5 takes 40 to 35.
    case VK_HOME: value = start; break;
    case VK_END: value = finish; break;
    case VK_LEFT:
    case VK_SUBTRACT: value = std::max(std::min(start, finish), current - scale->m_dblStep); break;
    case VK_RIGHT:
    // The step stops at the end: on 0..100 with step 10, 95 goes to 100 and not to 105.
    case VK_ADD: value = std::min(std::max(start, finish), current + scale->m_dblStep); break;
    default: break;
    }
    // Other keys, and moves that are already at the end, answer FALSE and raise no event.
    if (value == current || !std::isfinite(value)) return FALSE;
    FireTrackEvent(VIVI_ON_GAUGE_FINISH_TRACK, value, kNoGaugePoint);
    SetValue(value, m_nKeyboardPointer, 0, TRUE);
    RaiseValueChanged();
    return TRUE;
}

void CKTGaugeImpl::NotifyOwner(const CKTPoint& point)
{
    CWnd* owner = m_pWndOwner;
    if (owner == nullptr || owner->GetSafeHwnd() == nullptr) return;
    if (globalData.bAccessibility && IsInteractiveGauge()) {
        globalData.NotifyWinEvent(EVENT_OBJECT_STATECHANGE, owner->GetSafeHwnd(), OBJID_CLIENT, CHILDID_SELF);
        globalData.NotifyWinEvent(EVENT_OBJECT_FOCUS, owner->GetSafeHwnd(), OBJID_CLIENT, CHILDID_SELF);
    }
    // The flag swallows exactly one click notification; the accessibility events above have still
    // been raised.
    if (m_bSkipNextClick) {
        m_bSkipNextClick = FALSE;
        return;
    }
    PostToOwnerWindows(VIVI_ON_GAUGE_CLICK, ClickPoint(point));
}

// Posting returns before the message is handled, so lParam must not point to local data. No answer
// comes back either, so both windows receive the message.
void CKTGaugeImpl::PostToOwnerWindows(UINT message, LPARAM lParam) const
{
    CWnd* owner = m_pWndOwner;
    if (owner == nullptr || owner->GetSafeHwnd() == nullptr) return;
    owner->PostMessage(message, m_nID, lParam);
    if (CWnd* next = OwnerOfOwner(owner)) next->PostMessage(message, m_nID, lParam);
}
