// The frame's keys before the class library translates them: open popup
// menus, minimised frames, hosted controls of toolbar buttons, system-key
// releases, and the pane ring of the next-pane and previous-pane commands.
#include <afx.h>

#include <vector>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxframe/CView.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTBarContainerManager.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTSlider.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace {

bool IsOrContains(HWND window, HWND focus)
{
    return window != nullptr && focus != nullptr && (window == focus || ::IsChild(window, focus));
}

// Whether a button of a live toolbar hosts the window that has the focus
// (an edit box on a toolbar).
bool HostedControlHasFocus()
{
    const HWND focus = ::GetFocus();
    if (focus == nullptr) return false;
    const CObList& bars = CKTToolBar::GetAllToolBars();
    for (POSITION at = bars.GetHeadPosition(); at != nullptr;) {
        auto* bar = static_cast<CKTToolBar*>(bars.GetNext(at));
        if (bar == nullptr || !::IsWindow(bar->GetSafeHwnd())) continue;
        for (int i = 0; i < bar->GetCount(); ++i) {
            CKTToolbarButton* button = bar->GetButton(i);
            if (button != nullptr && IsOrContains(button->GetHwnd(), focus)) return true;
        }
    }
    return false;
}

}  // namespace

BOOL CKTFrameImpl::ProcessKeyboard(UINT key, BOOL* letMfcTranslate)
{
    if (key == 0 || m_pFrame == nullptr) return FALSE;
    if (!m_pFrame->IsWindowEnabled()) return FALSE;
    if (letMfcTranslate != nullptr) *letMfcTranslate = TRUE;

    if (CKTPopupMenu* popup = CKTPopupMenu::GetActiveMenu(); popup != nullptr && ::IsWindow(popup->GetSafeHwnd())) {
        if (letMfcTranslate != nullptr) *letMfcTranslate = FALSE;
        if (IsOrContains(popup->GetSafeHwnd(), ::GetFocus())) return FALSE;
        popup->SendMessage(WM_KEYDOWN, key, 0);
        return TRUE;
    }
    // A minimised frame keeps every key only for its detached MDI frames;
    // an SDI frame has none, so Alt+F4 and Alt+Space still reach it.
    if (KTToolBarClass::IsCustomizeMode()) return FALSE;
    if (HostedControlHasFocus() && letMfcTranslate != nullptr) *letMfcTranslate = FALSE;
    return FALSE;
}

BOOL CKTFrameImpl::IsPlainHelpKey(const MSG& msg)
{
    return msg.message == WM_KEYDOWN && msg.wParam == VK_F1 && (msg.lParam & (1 << 30)) == 0 &&
           GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0;
}

BOOL CKTFrameImpl::ProcessSysKeyUp(UINT, LPARAM)
{
    return CKTPopupMenu::GetActiveMenu() != nullptr;
}

BOOL CKTFrameImpl::CyclePanes(BOOL backwards)
{
    const HWND focus = ::GetFocus();
    if (m_pDockManager == nullptr || focus == nullptr || m_pFrame == nullptr) return FALSE;
    std::vector<CWnd*> ring;
    CView* view = m_pFrame->GetActiveView();
    ring.push_back(view != nullptr && view->GetSafeHwnd() != nullptr ? static_cast<CWnd*>(view) : m_pFrame);
    AppendDockingPanes(ring);
    if (ring.size() < 2) return FALSE;
    // The frame contains every pane: the panes are looked at first.
    int current = -1;
    for (int i = static_cast<int>(ring.size()) - 1; i >= 0 && current < 0; --i) {
        if (IsOrContains(ring[static_cast<size_t>(i)]->GetSafeHwnd(), focus)) current = i;
    }
    if (current < 0) return FALSE;
    const int count = static_cast<int>(ring.size());
    const int next = backwards ? (current + count - 1) % count : (current + 1) % count;
    ring[static_cast<size_t>(next)]->SetFocus();
    return TRUE;
}

// The docking panes of the dock manager: listed ones, those of the groups
// its sliders hold, and floating ones.
void CKTFrameImpl::AppendDockingPanes(std::vector<CWnd*>& ring, BOOL visibleOnly) const
{
    auto add = [&](CKTBaseControlBar* bar) {
        if (bar != nullptr && bar->GetSafeHwnd() != nullptr && (!visibleOnly || bar->IsWindowVisible()) &&
            bar->IsKindOf(RUNTIME_CLASS(CKTDockingControlBar)))
            ring.push_back(bar);
    };
    for (CKTBaseControlBar* bar : m_pDockManager->Bars()) {
        add(bar);
        auto* slider = dynamic_cast<CKTSlider*>(bar);
        if (slider == nullptr || slider->GetContainerManager() == nullptr) continue;
        for (CKTDockingControlBar* pane : slider->GetContainerManager()->Panes()) add(pane);
    }
    for (CKTMiniFrameWnd* frame : m_pDockManager->MiniFrames()) {
        if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd())) add(frame->GetControlBar());
    }
}
