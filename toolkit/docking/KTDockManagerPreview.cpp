// The dock manager's hiding and showing of bars and floating frames as a
// whole: for a print preview, for bars closed in place (full-screen mode)
// for floating frames while the application is inactive and for floating
// frames on request. Each keeps its own list of what it hid and shows
// exactly those windows again. Also the messages and repaints that reach
// every bar or floating frame.
#include <afx.h>

#include <algorithm>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxframe/CMDIChildWnd.h"
#include "toolkit/docking/KTAutoHideDockBar.h"
#include "toolkit/docking/KTBarContainerManager.h"
#include "toolkit/docking/KTDockBar.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTSlider.h"
#include "toolkit/toolbars/KTToolBar.h"

// Static, so it applies to every dock manager at once. While FALSE, floating frames also stay
// visible in a preview.
BOOL CKTDockManager::s_hideAllBarsInPreview = TRUE;

namespace {

// Null for a window that has no permanent object or is no bar. SetPrintPreviewMode relies on this
// to tell floating frames from bars in its one list.
CKTBaseControlBar* BarOf(HWND window)
{
    return dynamic_cast<CKTBaseControlBar*>(CWnd::FromHandlePermanent(window));
}

// Docking panes, auto-hide strips and sliders stay in a preview when the
// hide-all switch is off.
bool KeptInPreview(const CKTBaseControlBar* bar)
{
    return dynamic_cast<const CKTDockingControlBar*>(bar) != nullptr ||
           dynamic_cast<const CKTAutoHideDockBar*>(bar) != nullptr || dynamic_cast<const CKTSlider*>(bar) != nullptr;
}

// The listed bars with what they hold: the bars in the dock bars and the
// panes and inner sliders of each docked group.
std::vector<CKTBaseControlBar*> WithHeldBars(const std::vector<CKTBaseControlBar*>& listed)
{
    std::vector<CKTBaseControlBar*> bars;
    for (CKTBaseControlBar* bar : listed) {
        // The holder goes in ahead of what it holds, so callers that hide or show in list order
        // reach a dock bar or slider before its contents.
        bars.push_back(bar);
        if (auto* dockBar = dynamic_cast<CKTDockBar*>(bar)) {
            for (CKTBaseControlBar* held : dockBar->Bars()) bars.push_back(held);
        } else if (auto* slider = dynamic_cast<CKTSlider*>(bar); slider != nullptr && slider->GetContainerManager()) {
            for (CKTDockingControlBar* pane : slider->GetContainerManager()->Panes()) bars.push_back(pane);
            for (CKTSlider* inner : slider->GetContainerManager()->Sliders()) bars.push_back(inner);
        }
    }
    return bars;
}

// Handles are kept instead of pointers so that a window destroyed while hidden can be recognised
// with IsWindow. Refusing duplicates means each window is shown again once.
void Remember(std::vector<HWND>& list, HWND window)
{
    if (std::find(list.begin(), list.end(), window) == list.end()) list.push_back(window);
}

}  // namespace

void CKTDockManager::SetPrintPreviewMode(BOOL preview)
{
    if (preview) {
        // A repeated start must not get past here: the list would be cleared while its bars are
        // already invisible, and nothing would bring them back.
        if (m_bPrintPreview) return;
        m_hiddenForPreview.clear();
        std::vector<CKTBaseControlBar*> sliders;
        for (CKTSlider* slider : AutoHideSliders()) sliders.push_back(slider);
        // Both calls of HideBarsForPreview add to the same list, which is why it is cleared above
        // and not inside that method.
        HideBarsForPreview(sliders);
        std::vector<CKTBaseControlBar*> listed;
        for (CKTBaseControlBar* bar : WithHeldBars(m_bars)) {
            // A dock bar hides with the bars it holds.
            if (dynamic_cast<CKTDockBar*>(bar->GetParent()) == nullptr) listed.push_back(bar);
        }
        HideBarsForPreview(listed);
        m_bPrintPreview = TRUE;
        return;
    }
    if (!m_bPrintPreview) return;
    m_bPrintPreview = FALSE;
    // The list is moved out and the mode switched off before the first window is shown, so code
    // run by the showing already sees the preview as ended.
    const std::vector<HWND> hidden = std::move(m_hiddenForPreview);
    m_hiddenForPreview.clear();
    for (HWND window : hidden) {
        if (!::IsWindow(window)) continue;
        // A floating frame is shown through the window itself, without activation, so the focus
        // stays where it is.
        if (CKTBaseControlBar* bar = BarOf(window))
            bar->ShowBar(TRUE, TRUE, FALSE);
        else
            ::ShowWindow(window, SW_SHOWNOACTIVATE);
    }
}

void CKTDockManager::HideBarsForPreview(const std::vector<CKTBaseControlBar*>& bars)
{
    const std::vector<CKTBaseControlBar*> list(bars);
    for (CKTBaseControlBar* bar : list) {
        // Bars that are already invisible are not recorded, so a bar the user had closed stays
        // closed after the preview.
        if (bar == nullptr || bar->GetSafeHwnd() == nullptr || !bar->IsVisible() || !bar->CanHideInPrintPreview())
            continue;
        if (!s_hideAllBarsInPreview && KeptInPreview(bar)) continue;
        bar->ShowBar(FALSE, TRUE, FALSE);
        Remember(m_hiddenForPreview, bar->GetSafeHwnd());
    }
    if (!s_hideAllBarsInPreview) return;
    // The loop runs on a copy because hiding a frame may change the list. During a preview start
    // the first call already hides the frames, and the second skips them as invisible.
    for (CKTMiniFrameWnd* frame : std::vector<CKTMiniFrameWnd*>(m_miniFrames)) {
        if (frame->GetSafeHwnd() == nullptr || !frame->IsWindowVisible()) continue;
        frame->ShowWindow(SW_HIDE);
        Remember(m_hiddenForPreview, frame->GetSafeHwnd());
    }
}

void CKTDockManager::HideOrShowClosableBars(BOOL show)
{
    // The flag holds the opposite sense of show: with nothing hidden, a request to show has
    // nothing to do and returns here.
    if (show == !m_bInPlaceBarsHidden) return;
    {
        // Layout stays suppressed for the whole batch. The single AdjustDockingLayout call comes
        // after this scope closes, since inside it the suppression would still be in force.
        KTDocking::ScopedSwitch suppress(&KTDocking::Switches::layoutSuppressed, TRUE);
        if (!show) {
            m_hiddenInPlace.clear();
            std::vector<CKTBaseControlBar*> bars = WithHeldBars(m_bars);
            for (CKTDockingControlBar* pane : AutoHidePanes()) bars.push_back(pane);
            for (CKTBaseControlBar* bar : bars) {
                // Only bars carrying this style take part; the others remain visible.
                if (bar == nullptr || bar->GetSafeHwnd() == nullptr || (bar->GetBarStyle() & CBRS_HIDE_INPLACE) == 0)
                    continue;
                // An auto-hidden pane is taken even when it is not visible at the moment, so that
                // it goes away and comes back with the rest.
                if (!bar->IsVisible() && !bar->IsAutoHideMode()) continue;
                bar->ShowBar(FALSE, TRUE, FALSE);
                Remember(m_hiddenInPlace, bar->GetSafeHwnd());
            }
        } else {
            for (HWND window : m_hiddenInPlace) {
                if (CKTBaseControlBar* bar = ::IsWindow(window) ? BarOf(window) : nullptr) bar->ShowBar(TRUE, TRUE, FALSE);
            }
            m_hiddenInPlace.clear();
        }
        m_bInPlaceBarsHidden = !show;
    }
    AdjustDockingLayout();
}

// Deactivation may run more than once before the next activation: frames hidden earlier are
// skipped as invisible but stay on the list, and activation shows them all.
void CKTDockManager::OnActivateFrame(BOOL activate)
{
    if (activate) {
        for (HWND window : m_hiddenOnDeactivation) {
            auto* frame = ::IsWindow(window) ? dynamic_cast<CKTMiniFrameWnd*>(CWnd::FromHandlePermanent(window)) : nullptr;
            // A frame that lost its last bar while hidden stays hidden.
            if (frame != nullptr && frame->GetControlBarCount() > 0) frame->ShowWindow(SW_SHOWNOACTIVATE);
        }
        m_hiddenOnDeactivation.clear();
        return;
    }
    const bool mdiChild = m_pParentWnd != nullptr && m_pParentWnd->IsKindOf(RUNTIME_CLASS(CMDIChildWnd));
    for (CKTMiniFrameWnd* frame : std::vector<CKTMiniFrameWnd*>(m_miniFrames)) {
        if (frame->GetSafeHwnd() == nullptr || !frame->IsWindowVisible()) continue;
        // Under an MDI child every visible floating frame hides with it; under any other parent
        // only those holding a toolbar do, and floating panes stay.
        if (!mdiChild && dynamic_cast<CKTBaseToolBar*>(frame->GetControlBar()) == nullptr) continue;
        frame->ShowWindow(SW_HIDE);
        Remember(m_hiddenOnDeactivation, frame->GetSafeHwnd());
    }
}

// Keeps its own list, so a frame that was already hidden for another reason is not recorded here
// and showing does not bring it up. Hiding twice only adds frames that became visible in between.
void CKTDockManager::ShowFloatingFrames(BOOL show)
{
    if (show) {
        for (HWND window : m_hiddenByRequest) {
            if (::IsWindow(window)) ::ShowWindow(window, SW_SHOWNOACTIVATE);
        }
        m_hiddenByRequest.clear();
        return;
    }
    for (CKTMiniFrameWnd* frame : std::vector<CKTMiniFrameWnd*>(m_miniFrames)) {
        if (frame->GetSafeHwnd() == nullptr || !frame->IsWindowVisible()) continue;
        frame->ShowWindow(SW_HIDE);
        Remember(m_hiddenByRequest, frame->GetSafeHwnd());
    }
}

BOOL CKTDockManager::BroadcastToBars(UINT message, WPARAM wParam, LPARAM lParam)
{
    // All handles are gathered before anything is sent, because a handler may change the bar
    // lists.
    std::vector<HWND> targets;
    for (CKTBaseControlBar* bar : m_bars) targets.push_back(bar->GetSafeHwnd());
    for (CKTDockingControlBar* pane : AutoHidePanes()) targets.push_back(pane->GetSafeHwnd());
    // A bar the message destroys takes no more of it.
    for (HWND window : targets) {
        if (window == nullptr || !::IsWindow(window)) continue;
        ::SendMessage(window, message, wParam, 0);
        // Checked again because the bar's own handler may have destroyed it. The walk goes through
        // all levels but reaches only windows with a permanent object.
        if (::IsWindow(window)) CWnd::SendMessageToDescendants(window, message, wParam, lParam, TRUE, TRUE);
    }
    return TRUE;
}

void CKTDockManager::RefreshNonClientAreas()
{
    // SWP_FRAMECHANGED makes Windows recalculate the non-client area although position, size and
    // order stay as they are.
    constexpr UINT kFrameChanged = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
    for (CKTBaseControlBar* bar : std::vector<CKTBaseControlBar*>(m_bars)) {
        if (bar->GetSafeHwnd() != nullptr) bar->SetWindowPos(nullptr, 0, 0, 0, 0, kFrameChanged);
    }
    for (CKTMiniFrameWnd* frame : std::vector<CKTMiniFrameWnd*>(m_miniFrames)) {
        if (frame->GetSafeHwnd() != nullptr) frame->SetWindowPos(nullptr, 0, 0, 0, 0, kFrameChanged);
    }
}

void CKTDockManager::RedrawMiniFrames()
{
    for (CKTMiniFrameWnd* frame : std::vector<CKTMiniFrameWnd*>(m_miniFrames)) {
        // RDW_UPDATENOW paints before the call returns instead of waiting for the next paint
        // message.
        if (frame->GetSafeHwnd() != nullptr && frame->IsWindowVisible())
            frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    }
}

// Sends synchronously and drops the results. Hidden frames receive the message too, unlike in
// RedrawMiniFrames.
void CKTDockManager::BroadcastToMiniFrames(UINT message, WPARAM wParam, LPARAM lParam)
{
    for (CKTMiniFrameWnd* frame : std::vector<CKTMiniFrameWnd*>(m_miniFrames)) {
        if (frame->GetSafeHwnd() != nullptr) frame->SendMessage(message, wParam, lParam);
    }
}
