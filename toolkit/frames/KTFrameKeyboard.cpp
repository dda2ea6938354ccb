// The frame's keys before the class library translates them: open popup
// menus, minimised frames, the accelerators, hosted controls of toolbar
// buttons, Alt with mnemonics, system-key releases that focus the menu bar,
// and the pane ring of the next-pane and previous-pane commands.
#include <afx.h>

#include <vector>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxframe/CView.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTBarContainerManager.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTSlider.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/frames/KTSplitterWnd.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageView.h"
#include "toolkit/toolbars/KTKeyboardManager.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace {

// The toolkit splitter a view sits in, or null.
CKTSplitterWnd* SplitterOf(CWnd* window)
{
    CWnd* parent = window != nullptr && window->GetSafeHwnd() != nullptr ? window->GetParent() : nullptr;
    return dynamic_cast<CKTSplitterWnd*>(parent);
}

}  // namespace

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

// Bit 29 of a key message: the key went with Alt (the context code).
constexpr LPARAM kContextBit = LPARAM(1) << 29;

// The accelerator flags of the modifiers held (the state of the message
// being handled, not of the keyboard now).
BYTE HeldModifiers()
{
    BYTE flags = 0;
    if ((GetKeyState(VK_SHIFT) & 0x8000) != 0) flags |= FSHIFT;
    if ((GetKeyState(VK_CONTROL) & 0x8000) != 0) flags |= FCONTROL;
    if ((GetKeyState(VK_MENU) & 0x8000) != 0) flags |= FALT;
    return flags;
}

// The menu bar hands the focus back to the window it came from, else the frame.
void GiveFocusBack(CKTMenuBar& bar)
{
    bar.Deactivate();
    bar.RestoreFocus();
    if (::GetFocus() == bar.GetSafeHwnd()) {
        if (CFrameWnd* frame = bar.GetTopLevelFrame()) frame->SetFocus();
    }
}

}  // namespace

CKTMenuBar* CKTFrameImpl::LiveMenuBar() const
{
    return m_pMenuBar != nullptr && ::IsWindow(m_pMenuBar->GetSafeHwnd()) ? m_pMenuBar : nullptr;
}

CKTRibbonBar* CKTFrameImpl::LiveRibbonBar() const
{
    if (m_pRibbonBar == nullptr || !::IsWindow(m_pRibbonBar->GetSafeHwnd())) return nullptr;
    if (m_pRibbonBar->IsCaptionBarMode() || (m_pRibbonBar->GetStyle() & WS_VISIBLE) == 0) return nullptr;
    return m_pRibbonBar;
}

BOOL CKTFrameImpl::ProcessRibbonKeyTipKey(UINT key, LPARAM lParam)
{
    CKTRibbonBar* ribbon = LiveRibbonBar();
    return ribbon != nullptr && ribbon->ProcessKeyTipKey(m_pFrame, key, lParam);
}

BOOL CKTFrameImpl::IsPrintPreviewMode() const
{
    // The dock manager has no print preview mode yet: a preview runs in a
    // frame of its own, recorded by the top-level frame.
    return FALSE;
}

BOOL CKTFrameImpl::ProcessKeyboard(UINT key, BOOL* letMfcTranslate)
{
    if (key == 0 || m_pFrame == nullptr) return FALSE;
    m_bMenuKeyCombined = key != VK_MENU && key != VK_F10;
    // The open windows navigator takes every key.
    if (m_hNavigatorWnd != nullptr && ::IsWindow(m_hNavigatorWnd)) {
        for (HWND child = ::GetWindow(m_hNavigatorWnd, GW_CHILD); child != nullptr;
             child = ::GetWindow(child, GW_HWNDNEXT))
            ::SendMessageA(child, WM_KEYDOWN, key, 0);
        return TRUE;
    }
    if (!m_pFrame->IsWindowEnabled()) return FALSE;
    if (letMfcTranslate != nullptr) *letMfcTranslate = TRUE;

    if (CKTPopupMenu* popup = CKTPopupMenu::GetActiveMenu(); popup != nullptr && ::IsWindow(popup->GetSafeHwnd())) {
        if (letMfcTranslate != nullptr) *letMfcTranslate = FALSE;
        const bool focusInPopup = IsOrContains(popup->GetSafeHwnd(), ::GetFocus());
        if (popup->HasLayeredShadow()) {
            // A floating mini toolbar goes as soon as the user types elsewhere.
            if (!focusInPopup && key != VK_SHIFT && key != VK_CONTROL) popup->SendMessage(WM_CLOSE);
            return FALSE;
        }
        if (focusInPopup || popup->IsOwnerEditing()) return FALSE;
        popup->SendMessage(WM_KEYDOWN, key, 0);
        return TRUE;
    }
    // An open backstage view: Esc closes it, every other key is its own.
    if (CKTRibbonBackstageView* view = GetBackstageView()) {
        if (letMfcTranslate != nullptr) *letMfcTranslate = FALSE;
        if (key == VK_ESCAPE)
            view->SendMessage(WM_CLOSE);
        else if (!IsOrContains(view->GetSafeHwnd(), ::GetFocus()))
            view->ProcessKey(key);
        return TRUE;
    }
    // A minimised frame keeps every key only for its detached MDI frames;
    // an SDI frame has none, so Alt+F4 and Alt+Space still reach it.
    if (KTToolBarClass::IsCustomizeMode()) return FALSE;
    const bool hostedFocus = HostedControlHasFocus();
    const BYTE modifiers = HeldModifiers();
    if (!hostedFocus) {
        // A key of the accelerators is the class library's to translate.
        const BYTE flags = static_cast<BYTE>(modifiers | FVIRTKEY);
        if (CKTKeyboardManager::IsKeyAssigned(static_cast<WORD>(key), flags, m_pFrame)) return FALSE;
        CFrameWnd* active = m_pFrame->GetActiveFrame();
        if (active != nullptr && active != m_pFrame &&
            CKTKeyboardManager::IsKeyAssigned(static_cast<WORD>(key), flags, active, TRUE))
            return FALSE;
    }
    // Ctrl+F1 (no other modifier) minimises or expands the ribbon.
    if (key == VK_F1 && modifiers == FCONTROL && m_pRibbonBar != nullptr && ::IsWindow(m_pRibbonBar->GetSafeHwnd())) {
        m_pRibbonBar->ToggleMinimizeState();
        return TRUE;
    }
    if (modifiers == FALT && ProcessMenuChar(key)) return TRUE;
    if (m_bNavigatorEnabled && !m_bNavigatorSuppressed && key == VK_TAB &&
        (modifiers == FCONTROL || modifiers == (FCONTROL | FSHIFT)) && OpenWindowsNavigator(modifiers != FCONTROL))
        return TRUE;
    if (hostedFocus && letMfcTranslate != nullptr) *letMfcTranslate = FALSE;
    return FALSE;
}

BOOL CKTFrameImpl::IsPlainHelpKey(const MSG& msg)
{
    return msg.message == WM_KEYDOWN && msg.wParam == VK_F1 && (msg.lParam & (1 << 30)) == 0 &&
           GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0;
}

BOOL CKTFrameImpl::ProcessSysKeyUp(UINT key, LPARAM lParam)
{
    if (CKTRibbonBar* ribbon = LiveRibbonBar()) {
        // The release that ends Alt+key leaves the focus where the key put it.
        if (m_bMenuKeyCombined && (key == VK_MENU || key == VK_F10)) return TRUE;
        if (ribbon->ProcessFrameMenuKey(m_pFrame, key)) return TRUE;
    }
    CKTMenuBar* bar = LiveMenuBar();
    const bool shiftOrCtrl = (GetKeyState(VK_SHIFT) & 0x8000) != 0 || (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    // The window manager sends the release of Alt after Alt+key as a system
    // key too; only a release of the key alone activates the bar. A
    // minimised frame keeps the focus, so Alt+F4 and Alt+Space reach it.
    const bool minimised = m_pFrame != nullptr && m_pFrame->IsIconic();
    if (bar != nullptr && !m_bMenuKeyCombined && !minimised && (key == VK_MENU || (key == VK_F10 && !shiftOrCtrl))) {
        // Before Windows 8 a release that ends a combination (the context
        // bit set) leaves the menu bar alone.
        const bool activate = globalData.IsWindowsVersionOrGreater(6, 2, 0) || (lParam & kContextBit) == 0;
        // The release that ends Alt+mnemonic keeps the menu that opened.
        if (bar->FindDroppedDownButton() != nullptr) return TRUE;
        if (bar->IsWindowVisible()) {
            if (::GetFocus() == bar->GetSafeHwnd())
                GiveFocusBack(*bar);
            else if (activate)
                bar->SetFocus();
            return TRUE;
        }
        if (bar->IsShownOnDemand() && activate && !IsPrintPreviewMode()) {
            bar->ActivateByKeyboard();
            bar->SetFocus();
            return TRUE;
        }
    }
    return CKTPopupMenu::GetActiveMenu() != nullptr;
}

BOOL CKTFrameImpl::ProcessMenuChar(UINT character)
{
    if (m_pFrame == nullptr || character == 0) return FALSE;
    if (CKTRibbonBar* ribbon = LiveRibbonBar(); ribbon != nullptr && ribbon->OnMenuChar(character)) return TRUE;
    // In print preview only the preview's own bars take mnemonics; there are none here.
    if (IsPrintPreviewMode()) return FALSE;
    if (CKTMenuBar* bar = LiveMenuBar()) {
        if (bar->IsWindowVisible()) {
            if (bar->ProcessMnemonicKey(character)) return TRUE;
        } else if (bar->IsShownOnDemand() && CKTKeyboardManager::IsPrintableKey(character)) {
            m_pFrame->ActivateFrame(-1);
            if (bar->ProcessMnemonicKey(character)) {
                bar->ActivateByKeyboard();
                bar->SetFocus();
                return TRUE;
            }
        }
    }
    const CObList& bars = CKTToolBar::GetAllToolBars();
    for (POSITION at = bars.GetHeadPosition(); at != nullptr;) {
        auto* bar = static_cast<CKTToolBar*>(bars.GetNext(at));
        if (bar == nullptr || bar == m_pMenuBar || !::IsWindow(bar->GetSafeHwnd()) || !bar->IsWindowVisible()) continue;
        if (bar->GetTopLevelFrame() != m_pFrame) continue;
        if (bar->ProcessMnemonicKey(character)) return TRUE;
    }
    return FALSE;
}

void CKTFrameImpl::CancelBarModes()
{
    const CObList& bars = CKTToolBar::GetAllToolBars();
    for (POSITION at = bars.GetHeadPosition(); at != nullptr;) {
        auto* bar = static_cast<CKTToolBar*>(bars.GetNext(at));
        if (bar == nullptr || !::IsWindow(bar->GetSafeHwnd()) || bar->GetTopLevelFrame() != m_pFrame) continue;
        for (int i = 0; i < bar->GetCount(); ++i) {
            if (CKTToolbarButton* button = bar->GetButton(i)) button->OnCancelMode();
        }
    }
    POINT cursor{};
    ::GetCursorPos(&cursor);
    const HWND under = ::WindowFromPoint(cursor);
    DWORD process = 0;
    if (under != nullptr && ::GetWindowThreadProcessId(under, &process) != 0 && process == ::GetCurrentProcessId() &&
        (GetKeyState(VK_LBUTTON) & 0x8000) == 0)
        ::SendMessageA(under, WM_CANCELMODE, 0, 0);
}

BOOL CKTFrameImpl::IsMenuBarFocused() const
{
    if (CKTPopupMenu::GetActiveMenu() != nullptr) return TRUE;
    const CKTMenuBar* bar = m_pMenuBar;
    return bar != nullptr && ::IsWindow(bar->GetSafeHwnd()) && bar->IsWindowVisible() &&
           ::GetFocus() == bar->GetSafeHwnd();
}

BOOL CKTFrameImpl::CyclePanes(BOOL backwards)
{
    const HWND focus = ::GetFocus();
    if (m_pDockManager == nullptr || focus == nullptr || m_pFrame == nullptr) return FALSE;
    std::vector<CWnd*> ring;
    CView* view = m_pFrame->GetActiveView();
    ring.push_back(view != nullptr && view->GetSafeHwnd() != nullptr ? static_cast<CWnd*>(view) : m_pFrame);
    // Inside a splitter, its own panes come first; cycling then stops at
    // its ends instead of wrapping round inside it.
    if (auto* splitter = SplitterOf(view); splitter != nullptr && IsOrContains(view->GetSafeHwnd(), focus)) {
        splitter->m_bWrapPanes = FALSE;
        if (splitter->CanActivateNext(backwards)) return FALSE;
    }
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
    CWnd* target = ring[static_cast<size_t>(next)];
    target->SetFocus();
    if (auto* splitter = SplitterOf(target)) {
        if (backwards)
            splitter->ActivateLastPane();
        else
            splitter->ActivateFirstPane();
    }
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
