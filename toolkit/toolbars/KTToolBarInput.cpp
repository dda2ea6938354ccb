// How a toolbar answers the user outside customise mode: the hot button
// follows the mouse, a press captures the mouse and a release over the same
// button sends its command to the owner; the focus goes back where it came
// from; the status bar shows the command under the mouse; and while a menu
// tracks, a thread mouse hook keeps every bar tracking.

#include <optional>
#include <vector>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/AfxMsg.h"
#include "platform/afxwin/AfxRes.h"
#include "platform/user/WinEvent.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/docking/KTReBar.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/toolbars/KTDowncast.h"
#include "toolkit/toolbars/KTKeyboardManager.h"
#include "toolkit/toolbars/KTMenuAnimationOff.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTMenuSound.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"
#include "toolkit/toolbars/KTToolbarMenuButtonsButton.h"
#include "toolkit/toolbars/KTDropDownToolbarButton.h"
#include "toolkit/toolbars/KTToolbarSystemMenuButton.h"
#include "toolkit/toolbars/KTUserToolsManager.h"

namespace {

constexpr UINT kCheckBox = 0x2;
// System settings that change the fonts the bar measures with.
constexpr WPARAM kSettingIconTitleFont = 0x22, kSettingNonClientMetrics = 0x2A;
HHOOK g_mouseHook = nullptr;
CKTToolBar* g_barUnderMouse = nullptr;  // not owned; dropped when it is destroyed

bool IsSystemCommand(UINT command)
{
    return command >= 0xF000 && command <= 0xF1EF;
}

bool IsRealCommand(UINT command)
{
    return command != 0 && command != 0xFFFFFFFFu;
}

bool IsLiveBar(const CKTToolBar* bar)
{
    const CObList& bars = CKTToolBar::GetAllToolBars();
    for (POSITION at = bars.GetHeadPosition(); at != nullptr;)
        if (bars.GetNext(at) == bar) return bar->GetSafeHwnd() != nullptr;
    return false;
}

// The window is (or lies in) a popup menu of a chain the bar opened.
bool IsPopupOpenedFrom(HWND window, const CKTToolBar* bar)
{
    for (HWND at = window; at != nullptr; at = ::GetParent(at)) {
        auto* popup = dynamic_cast<CKTPopupMenu*>(CWnd::FromHandlePermanent(at));
        if (popup == nullptr) continue;
        for (const CKTPopupMenu* link = popup; link != nullptr; link = CKTPopupMenu::GetParentPopupMenu(link))
            if (link->GetParentToolBar() == bar) return true;
        return false;
    }
    return false;
}

// The toolbar a window is, or sits in; null for none.
CKTToolBar* ToolBarOf(HWND window)
{
    for (HWND at = window; at != nullptr; at = ::GetParent(at)) {
        if (auto* bar = dynamic_cast<CKTToolBar*>(CWnd::FromHandlePermanent(at))) return bar;
    }
    return nullptr;
}

// The button that hosts the window (or a parent of it); null for none.
CKTToolbarButton* ButtonHosting(const CKTToolBar& bar, HWND control)
{
    for (int index = 0; index < bar.GetCount() && control != nullptr; ++index)
        if (bar.GetButton(index)->IsOwnerOf(control)) return bar.GetButton(index);
    return nullptr;
}

// The help id of what lies under the point; -1 for no button (with a beep).
LRESULT HelpIdAt(CKTToolBar& bar, CPoint point)
{
    bar.CancelTracking();
    const CKTToolbarButton* button = bar.GetButton(bar.HitTestButton(point));
    if (button == nullptr) {
        ::MessageBeep(0);
        return -1;
    }
    UINT command = button->m_nID;
    if (const auto* windowButton = DYNAMIC_DOWNCAST(CKTToolbarMenuButtonsButton, const_cast<CKTToolbarButton*>(button)))
        command = windowButton->GetSystemCommand();
    // Help ids of commands follow their prompts' ids: 0x10000 above them.
    constexpr LRESULT kCommandHelpBase = 0x10000;
    const LRESULT id = IsSystemCommand(command) ? kCommandHelpBase + 0xEF00 + (command - 0xF000) / 16
                                                : kCommandHelpBase + command;
    if (id > 0) CKTToolBar::InstallMouseHook(FALSE);
    return id;
}

}  // namespace

int CKTToolBar::HitTestButton(CPoint point) const
{
    for (int index = 0; index < GetCount(); ++index) {
        const CKTToolbarButton* button = GetButton(index);
        if (button->m_bHiddenByLayout) continue;
        CRect rect = button->Rect();
        rect.InflateRect(m_nHitInflateX, 0);
        if (rect.PtInRect(point)) return button->IsSeparator() ? -1 : index;
    }
    return -1;
}

CKTToolbarButton* CKTToolBar::FindDroppedDownButton() const
{
    for (POSITION at = m_buttons.GetHeadPosition(); at != nullptr;) {
        auto* button = static_cast<CKTToolbarButton*>(m_buttons.GetNext(at));
        if (button->IsDroppedDown()) return button;
    }
    return nullptr;
}

CWnd* CKTToolBar::CommandOwner() const
{
    return GetOwner() != nullptr ? GetOwner() : GetParent();
}

UINT CKTToolBar::StatusMessageId(UINT command)
{
    const int id = int(command);
    if (id == 0 || id == -1 || id == -20) return AFX_IDS_IDLEMESSAGE;
    if (IsSystemCommand(command)) return 0xEF00 + (command - 0xF000) / 16;
    if (command >= 0xFF00 && command <= 0xFF32) return 0xEF1F;
    return command;
}

void CKTToolBar::ShowCommandMessage(UINT command)
{
    if (g_mouseHook != nullptr) return;
    CWnd* owner = CommandOwner();
    if (owner != nullptr && owner->GetSafeHwnd() != nullptr)
        owner->SendMessage(WM_SETMESSAGESTRING, StatusMessageId(command));
}

void CKTToolBar::ShowIdleMessage()
{
    CWnd* owner = CommandOwner();
    if (owner != nullptr && owner->GetSafeHwnd() != nullptr) owner->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
}

void CKTToolBar::SetHotButton(int index)
{
    if (m_iRequestedHot >= 0 && index == m_iRequestedHot) index = -1;
    m_iRequestedHot = index;
    // A locked bar is not customised: its mouse works as outside customise mode.
    const BOOL customizing = KTToolBarClass::IsCustomizeMode() && !m_bLocked;
    CKTToolbarButton* open = FindDroppedDownButton();
    if (open == nullptr && !customizing) {
        // Only an open popup moves with the highlight; a focused menu bar
        // tells assistive clients which item the keys reached.
        if (DYNAMIC_DOWNCAST(CKTMenuBar, this) != nullptr && ::GetFocus() == GetSafeHwnd()) NotifyAccessibleFocus(index);
        return;
    }
    if (open != nullptr && IsPopupBusy(open)) return;
    CKTToolbarButton* button = GetButton(index);
    if (button == nullptr) {
        m_iRequestedHot = -1;
        if (customizing && !KTToolBarClass::IsAltCustomizing() && open != nullptr) open->CloseDropDown();
    } else {
        auto* target = DYNAMIC_DOWNCAST(CKTToolbarMenuButton, button);
        if (target != nullptr && target == open) {
            if (customizing) open->CloseDropDown();  // a second request toggles
        } else {
            // The open popup closes and the newly highlighted menu button
            // opens its own at once: the menus follow the mouse without animating.
            if (open != nullptr) {
                const int hot = m_iHighlighted;
                if (!customizing) m_iHighlighted = -1;
                open->CloseDropDown();
                m_iHighlighted = hot;
                InvalidateButton(ButtonToIndex(open));
            }
            // While customising the system menu button keeps its menu shut.
            if (target != nullptr && !(customizing && DYNAMIC_DOWNCAST(CKTToolbarSystemMenuButton, target) != nullptr)) {
                std::optional<KTMenuAnimationOff> still;
                if (open != nullptr) still.emplace();
                target->OnClick(this, TRUE);
            }
        }
    }
    // While customising, the selection follows (no separator is selected).
    if (customizing && m_iDragIndex < 0) {
        const CKTToolbarButton* selected = GetButton(m_iRequestedHot);
        m_iSelected = selected != nullptr && !selected->IsSeparator() ? m_iRequestedHot : -1;
    }
    if (m_iRequestedHot >= 0 && m_iRequestedHot != m_iHighlighted) {
        if (m_iHighlighted < 0 && DYNAMIC_DOWNCAST(CKTMenuBar, this) != nullptr) NotifyAccessibleFocus(m_iRequestedHot);
        InvalidateButton(m_iHighlighted);
        m_iHighlighted = m_iRequestedHot;
        InvalidateButton(m_iHighlighted);
        UpdateWindow();
    }
}

BOOL CKTToolBar::SetHotButtonPtr(CKTToolbarButton* button)
{
    if (button == nullptr) {
        m_iRequestedHot = -1;
        return TRUE;
    }
    const int index = ButtonToIndex(button);
    if (index < 0) return FALSE;
    if (index != m_iRequestedHot) SetHotButton(index);
    return TRUE;
}

void CKTToolBar::OnInputMouseMove(CPoint point)
{
    if (point == m_lastMousePoint) return;
    m_lastMousePoint = point;
    const int hit = HitTestButton(point);
    const CKTToolbarButton* open = FindDroppedDownButton();
    // With a popup open only menu buttons take the highlight.
    if (open != nullptr && hit >= 0 && DYNAMIC_DOWNCAST(CKTToolbarMenuButton, GetButton(hit)) == nullptr) return;
    const int old = m_iHighlighted;
    if ((m_bRememberFocus && hit == -1 && ::GetFocus() == GetSafeHwnd()) || (open != nullptr && IsPopupBusy(open)))
        return;  // a bar with the focus, or a busy popup, keeps the hot button
    m_iHighlighted = hit;
    const CKTToolbarButton* hot = GetButton(hit);
    if (hot != nullptr && (hot->IsSeparator() || ((hot->GetStyle() & CKTToolbarButton::kDisabled) != 0 &&
                                                  !AllowHighlightDisabled())))
        m_iHighlighted = -1;
    if (m_bMenuMode && old < 0) RestartHoverTimer(hit);
    if (!m_bMouseLeaveTracked) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, GetSafeHwnd(), 0};
        m_bMouseLeaveTracked = ::TrackMouseEvent(&track);
    }
    const BOOL pressed = m_iButtonCapture >= 0;
    if (hit != old) {
        if (hit == -1 || (!m_bMenuMode && pressed && m_iButtonCapture != hit)) {
            if ((!pressed || (m_bMenuMode && hit == -1)) && g_mouseHook == nullptr) ShowIdleMessage();
        } else {
            ShowCommandMessage(GetItemID(hit));
        }
    }
    if (m_iHighlighted == old) return;
    if (pressed) {
        // The pressed button looks pressed only while the mouse is on it.
        const UINT style = GetButtonStyle(m_iButtonCapture);
        SetButtonStyle(m_iButtonCapture, m_iHighlighted == m_iButtonCapture ? style | CKTToolbarButton::kPressed
                                                                              : style & ~CKTToolbarButton::kPressed);
    }
    bool redrawn = false;
    if (old >= 0 && (m_bMenuMode || !pressed || old == m_iButtonCapture)) redrawn = InvalidateButton(old) != nullptr;
    if ((!m_bMenuMode && pressed && m_iButtonCapture != m_iHighlighted) || m_iHighlighted < 0) {
        SetHotButton(m_iHighlighted);
    } else {
        redrawn = InvalidateButton(m_iHighlighted) != nullptr || redrawn;
        if (m_bMenuMode) RestartHoverTimer(m_iHighlighted);
        SetHotButton(m_iHighlighted);
    }
    if (redrawn) UpdateWindow();
}

void CKTToolBar::OnInputMouseLeave()
{
    if (g_mouseHook != nullptr) return;
    if (m_bMenuMode && !KTToolBarClass::IsCustomizeMode() && FindDroppedDownButton() != nullptr) return;
    m_lastMousePoint = CPoint(-1, -1);
    m_bMouseLeaveTracked = FALSE;
    HWND focus = ::GetFocus();
    BOOL hasFocus = focus != nullptr && focus == GetSafeHwnd();
    if (!hasFocus && dynamic_cast<CKTBaseTabWnd*>(GetParent()) != nullptr)
        hasFocus = focus == GetParent()->GetSafeHwnd() || focus == ::GetParent(GetParent()->GetSafeHwnd());
    CKTToolbarButton* hot = GetButton(m_iHighlighted);
    if (hot == nullptr) {
        ShowIdleMessage();
        return;
    }
    if (hasFocus || KeepsHotOnLeave()) return;
    const int old = m_iHighlighted;
    m_iHighlighted = -1;
    SetHotButton(-1);
    InvalidateButton(old);
    UpdateWindow();
    if (!hot->IsDroppedDown()) ShowIdleMessage();
}

void CKTToolBar::OnInputLButtonDown(UINT flags, CPoint point)
{
    const int hit = HitTestButton(point);
    CWnd* parent = GetParent();
    if (dynamic_cast<CKTControlBar*>(parent) != nullptr) parent->SetFocus();
    if (hit < 0) {
        m_iButtonCapture = -1;
        CKTControlBar::OnLButtonDown(flags, point);  // the bar itself is dragged
        return;
    }
    m_iButtonCapture = hit;
    UpdateButtonCmdUI(hit);
    CKTToolbarButton* button = GetButton(hit);
    // A disabled drop-down button still presses: its arrow may open the list.
    if (button == nullptr || ((button->GetStyle() & CKTToolbarButton::kDisabled) != 0 &&
                              DYNAMIC_DOWNCAST(CKTDropDownToolbarButton, button) == nullptr)) {
        m_iButtonCapture = -1;
        return;
    }
    SetButtonStyle(hit, button->GetStyle() | CKTToolbarButton::kPressed);
    InvalidateButton(hit);
    UpdateWindow();
    ShowCommandMessage(button->m_nID);
    const BOOL wasOpen = button->IsDroppedDown();
    if (!button->OnClick(this, FALSE)) {
        m_hwndCaptureBefore = ::GetCapture();
        SetCapture();
        return;
    }
    // The button took the click itself (it opened its popup).
    const int index = ButtonToIndex(button);
    if (index >= 0) button->SetStyle(button->GetStyle() & ~CKTToolbarButton::kPressed);
    m_iButtonCapture = -1;
    m_iHighlighted = -1;
    SetHotButton(-1);
    InvalidateButton(index);
    if (index >= 0 && button->IsDroppedDown() != wasOpen && globalData.bAccessibility) {
        const int child = AccessibleIndexOf(button);
        if (child > 0) globalData.NotifyWinEvent(EVENT_OBJECT_STATECHANGE, GetSafeHwnd(), OBJID_CLIENT, child);
        NotifyAccessibleFocus(index);
    }
}

void CKTToolBar::OnInputLButtonUp(UINT flags, CPoint point)
{
    HWND window = GetSafeHwnd();
    const int pressed = m_iButtonCapture;
    if (pressed < 0 || GetButton(pressed) == nullptr) {
        m_iButtonCapture = -1;
        CKTControlBar::OnLButtonUp(flags, point);
        if (!::IsWindow(window)) return;
        m_lastMousePoint = CPoint(-1, -1);
        OnInputMouseMove(point);
        return;
    }
    m_iButtonCapture = -1;  // before the capture goes, so that its loss cancels nothing
    if (::GetCapture() == window) ::ReleaseCapture();
    const BOOL overPressed = HitTestButton(point) == pressed;
    CKTToolbarButton* button = GetButton(pressed);
    UINT command = 0;
    if (overPressed) UpdateButtonCmdUI(pressed);
    UINT style = button->GetStyle();
    if (overPressed && (style & CKTToolbarButton::kDisabled) == 0) {
        command = button->m_nID;
        if ((style & kCheckBox) != 0) {
            if ((style & CKTToolbarButton::kIndeterminate) != 0)
                style &= ~(CKTToolbarButton::kIndeterminate | CKTToolbarButton::kPressed);
            style ^= CKTToolbarButton::kChecked;
        }
    }
    style &= ~CKTToolbarButton::kPressed;
    if (g_mouseHook == nullptr) ShowIdleMessage();
    m_iHighlighted = -1;
    RestoreFocus();
    if (overPressed && IsRealCommand(command) && !HandleButtonClick(*button)) {
        InvalidateButton(pressed);
        RecordCommandUse(command);
        if (!button->OnClickUp() &&
            (g_pUserToolsManager == nullptr || !g_pUserToolsManager->InvokeToolByCommand(command))) {
            CWnd* owner = CommandOwner();
            if (owner != nullptr) owner->SendMessage(WM_COMMAND, command, 0);
            // A click that took the activation from a detached MDI frame gives it back.
            CKTMDIFrameWnd::ReactivateSavedWindow();
        }
    } else if (!overPressed) {
        button->OnCancelMode();
    }
    // The command may have closed the bar or changed its buttons.
    if (!::IsWindow(window) || pressed >= GetCount()) return;
    if (CKTToolbarButton* now = GetButton(pressed); DYNAMIC_DOWNCAST(CKTToolbarMenuButtonsButton, now) != nullptr)
        now->SetStyle(now->GetStyle() & ~CKTToolbarButton::kPressed);  // a window button keeps its own look
    else
        SetButtonStyle(pressed, style);
    UpdateButtonCmdUI(pressed);
    InvalidateButton(pressed);
    m_lastMousePoint = CPoint(-1, -1);
    OnInputMouseMove(point);
}

void CKTToolBar::OnInputLButtonDblClk(UINT flags, CPoint point)
{
    const int hit = HitTestButton(point);
    if (hit < 0) {
        CKTControlBar::OnLButtonDblClk(flags, point);  // docks or floats the bar
        return;
    }
    CKTToolbarButton* button = GetButton(hit);
    button->OnDblClk(this);
    // A double click on the system menu button closes the window: no second press.
    if (DYNAMIC_DOWNCAST(CKTToolbarSystemMenuButton, button) == nullptr) OnInputLButtonDown(flags, point);
}

void CKTToolBar::CancelTracking()
{
    // Taken first: giving up the capture below must not cancel twice.
    const int pressed = m_iButtonCapture;
    m_iButtonCapture = -1;
    if (GetSafeHwnd() != nullptr) CKTControlBar::OnCancelMode();
    if (m_bStretching) {
        m_bStretching = FALSE;
        m_pDragButton = nullptr;
        m_stretchRect.SetRectEmpty();
        m_stretchShown.SetRectEmpty();
        if (GetSafeHwnd() != nullptr && ::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    }
    if (CKTToolbarButton* button = GetButton(pressed)) {
        button->SetStyle(button->GetStyle() & ~CKTToolbarButton::kPressed);
        if (GetSafeHwnd() != nullptr && ::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
        m_iHighlighted = -1;
        SetHotButton(-1);
    } else if (m_iHighlighted >= 0) {
        m_iHighlighted = -1;
        SetHotButton(-1);
    }
    for (POSITION at = m_buttons.GetHeadPosition(); at != nullptr;)
        static_cast<CKTToolbarButton*>(m_buttons.GetNext(at))->OnCancelMode();
    if (GetSafeHwnd() != nullptr) {
        Invalidate();
        UpdateWindow();
    }
}

BOOL CKTToolBar::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        if (m_bStretching || m_iButtonCapture >= 0) {
            CancelTracking();
        } else if (FindDroppedDownButton() == nullptr) {
            Deactivate();
            RestoreFocus();
        }
        return TRUE;
    }
    RelayToToolTip(*msg);
    return CKTBaseToolBar::PreTranslateMessage(msg);
}

void CKTToolBar::OnInputSetFocus(HWND losing)
{
    if (!m_bRememberFocus || losing == nullptr || !::IsWindow(losing)) return;
    if (ToolBarOf(losing) != nullptr || dynamic_cast<CKTBaseTabWnd*>(GetParent()) != nullptr) return;
    m_hwndFocusToRestore = losing;
}

void CKTToolBar::OnInputKillFocus(HWND gaining)
{
    // The focus going into a menu this bar opened keeps the bar active.
    if (!KTToolBarClass::IsCustomizeMode() && !IsPopupOpenedFrom(gaining, this)) Deactivate();
}

void CKTToolBar::Deactivate()
{
    if (GetButton(m_iHighlighted) != nullptr) {
        const int old = m_iHighlighted;
        m_iRequestedHot = -1;
        m_iHighlighted = -1;
        InvalidateButton(old);
        ShowIdleMessage();
    }
    RestoreFocus();
}

void CKTToolBar::RestoreFocus()
{
    HWND target = m_hwndFocusToRestore;
    m_hwndFocusToRestore = nullptr;  // before the focus moves: losing it deactivates the bar again
    if (target != nullptr && ::IsWindow(target)) ::SetFocus(target);
    KTGLOBAL_DATA& data = KTGetGlobalData();
    if (data.bShowKeyboardCues && !data.bSysKeyboardCues && !KTToolBarClass::IsCustomizeMode()) {
        data.bShowKeyboardCues = FALSE;  // the underlines were shown for the Alt key only
        RefreshMnemonicUnderlines();
    }
}

void CKTToolBar::RefreshMnemonicUnderlines()
{
    const CObList& bars = GetAllToolBars();
    for (POSITION at = bars.GetHeadPosition(); at != nullptr;) {
        auto* bar = static_cast<CKTToolBar*>(bars.GetNext(at));
        if (bar->GetSafeHwnd() == nullptr) continue;
        bool any = false;
        for (int index = 0; index < bar->GetCount(); ++index) {
            const CKTToolbarButton* button = bar->GetButton(index);
            if (button->m_bText && button->m_strText.Find('&') >= 0) any = bar->InvalidateButton(index) != nullptr;
        }
        if (any) bar->UpdateWindow();
    }
}

BOOL CKTToolBar::InvokeButtonCommand(CKTToolbarButton* button)
{
    if (button == nullptr || !IsRealCommand(button->m_nID)) return FALSE;
    PlayMenuSound(kMenuSoundCommand);
    RecordCommandUse(button->m_nID);
    CWnd* owner = CommandOwner();
    if (owner != nullptr) owner->PostMessage(WM_COMMAND, button->m_nID, 0);
    CKTMDIFrameWnd::ReactivateSavedWindow();
    return TRUE;
}

void CKTToolBar::InstallMouseHook(BOOL on)
{
    if (on) {
        if (g_mouseHook == nullptr)
            g_mouseHook = ::SetWindowsHookEx(WH_MOUSE, &CKTToolBar::MouseHookProc, nullptr, ::GetCurrentThreadId());
        return;
    }
    if (g_mouseHook == nullptr) return;
    ::UnhookWindowsHookEx(g_mouseHook);
    g_mouseHook = nullptr;
    g_barUnderMouse = nullptr;
    // Cancelling closes popups, whose bars leave the list: walk a copy and
    // skip the bars that went meanwhile.
    std::vector<CKTToolBar*> bars;
    const CObList& all = GetAllToolBars();
    for (POSITION at = all.GetHeadPosition(); at != nullptr;) bars.push_back(static_cast<CKTToolBar*>(all.GetNext(at)));
    for (CKTToolBar* bar : bars)
        if (IsLiveBar(bar)) bar->CancelTracking();
}

BOOL CKTToolBar::IsMouseHookInstalled()
{
    return g_mouseHook != nullptr;
}

LRESULT CALLBACK CKTToolBar::MouseHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    HHOOK hook = g_mouseHook;
    if (code == HC_ACTION && wParam == WM_MOUSEMOVE && lParam != 0) {
        const POINT screen = reinterpret_cast<MOUSEHOOKSTRUCT*>(lParam)->pt;
        auto* bar = dynamic_cast<CKTToolBar*>(CWnd::FromHandlePermanent(::WindowFromPoint(screen)));
        if (bar != nullptr && !IsLiveBar(bar)) bar = nullptr;
        CKTToolBar* previous = g_barUnderMouse;
        HWND under = ::WindowFromPoint(screen);
        // A bar keeps its hot button while the mouse is over the popup it opened.
        if (previous != nullptr && previous != bar && IsLiveBar(previous) && !IsPopupOpenedFrom(under, previous)) {
            previous->m_bMouseLeaveTracked = FALSE;
            previous->m_lastMousePoint = CPoint(-1, -1);
            const int hot = previous->m_iHighlighted;
            if (hot >= 0) {
                previous->m_iHighlighted = -1;
                previous->InvalidateButton(hot);
                previous->UpdateWindow();
            }
        }
        g_barUnderMouse = bar;
        if (bar != nullptr && !bar->IsKindOf(RUNTIME_CLASS(CKTPopupMenuBar))) {
            CPoint client(screen);
            bar->ScreenToClient(&client);
            bar->OnInputMouseMove(client);
        }
    }
    // Older hooks of the thread see every message too.
    return ::CallNextHookEx(hook, code, wParam, lParam);
}

BOOL CKTToolBar::OnHostedCommand(WPARAM wParam, LPARAM lParam)
{
    HWND control = reinterpret_cast<HWND>(lParam);
    const UINT id = LOWORD(wParam);
    if (control == nullptr && id == IDCANCEL) {
        RestoreFocus();
        return TRUE;
    }
    if (control == nullptr && id == IDOK) control = ::GetFocus();
    CKTToolbarButton* button = ButtonHosting(*this, control);
    if (button == nullptr) return FALSE;
    return OnCommandFromControl(*button, lParam == 0, int(HIWORD(wParam)), wParam, lParam);
}

BOOL CKTToolBar::OnCommandFromControl(CKTToolbarButton& button, BOOL fromKey, int notifyCode, WPARAM, LPARAM lParam)
{
    if (!fromKey && !button.NotifyCommand(notifyCode)) return TRUE;
    CWnd* owner = CommandOwner();
    if (owner != nullptr) owner->PostMessage(WM_COMMAND, MAKEWPARAM(button.m_nID, notifyCode), lParam);
    CKTMDIFrameWnd::ReactivateSavedWindow();
    return TRUE;
}

BOOL CKTToolBar::DelegateToButton(const CKTToolbarButton& button, CString& shortcut) const
{
    return button.GetShortcutText(shortcut);
}

void CKTToolBar::NotifyButtonsFontsChanged()
{
    for (POSITION at = m_buttons.GetHeadPosition(); at != nullptr;)
        static_cast<CKTToolbarButton*>(m_buttons.GetNext(at))->OnGlobalFontsChanged();
}

BOOL CKTToolBar::HandleInputMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    const BOOL customizing = KTToolBarClass::IsCustomizeMode() && !m_bLocked;
    result = 0;
    // The bar of a popup menu tracks, presses and chooses its rows itself.
    const BOOL ownMouse = IsKindOf(RUNTIME_CLASS(CKTPopupMenuBar));
    if (ownMouse && (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)) return FALSE;
    switch (message) {
    case WM_MOUSEMOVE:
        if (customizing || m_bDragging) return FALSE;
        OnInputMouseMove(point);
        return FALSE;  // the control bar sees the move too
    case WM_MOUSELEAVE:
        OnInputMouseLeave();
        return TRUE;
    case WM_LBUTTONDOWN:
        if (customizing) return FALSE;
        OnInputLButtonDown(UINT(wParam), point);
        return TRUE;
    case WM_LBUTTONUP:
        if (customizing || m_bDragging) return FALSE;
        OnInputLButtonUp(UINT(wParam), point);
        return TRUE;
    case WM_LBUTTONDBLCLK:
        if (customizing) return FALSE;
        OnInputLButtonDblClk(UINT(wParam), point);
        return TRUE;
    case WM_RBUTTONDOWN:
        if (!KTToolBarClass::IsCustomizeMode() && dynamic_cast<CKTControlBar*>(GetParent()) != nullptr)
            GetParent()->SetFocus();
        return FALSE;
    case WM_CANCELMODE:
        CancelTracking();
        return TRUE;
    case WM_HELPHITTEST:
        result = HelpIdAt(*this, point);
        return TRUE;
    case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case 0x0135: case 0x0136: case 0x0137:
    case WM_CTLCOLORSTATIC:
    {
        result = CKTBaseToolBar::WindowProc(message, wParam, lParam);
        // The look, or a customising bar, lets the button that hosts the control colour it.
        if (!CKTVisualManager::Current()->PaintsControlColors() && !customizing) return TRUE;
        CKTToolbarButton* host = ButtonHosting(*this, reinterpret_cast<HWND>(lParam));
        if (HBRUSH brush = host != nullptr ? host->OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
                                                              message - WM_CTLCOLORMSGBOX)
                                           : nullptr)
            result = reinterpret_cast<LRESULT>(brush);
        return TRUE;
    }
    case WM_CAPTURECHANGED:
        // Another window took the mouse from a pressed button.
        if (m_iButtonCapture >= 0 && reinterpret_cast<HWND>(lParam) != GetSafeHwnd()) CancelTracking();
        return FALSE;
    case WM_SETFOCUS:
        OnInputSetFocus(reinterpret_cast<HWND>(wParam));
        return FALSE;
    case WM_KILLFOCUS:
        OnInputKillFocus(reinterpret_cast<HWND>(wParam));
        return FALSE;
    case WM_IDLEUPDATECMDUI: {
        if ((GetStyle() & WS_VISIBLE) == 0) return TRUE;
        CWnd* owner = GetOwner();
        CFrameWnd* target = owner != nullptr && owner->IsFrameWnd() ? static_cast<CFrameWnd*>(owner) : GetParentFrame();
        if (target != nullptr) OnUpdateCmdUI(target, BOOL(wParam));
        return TRUE;
    }
    case WM_COMMAND:
        if (customizing) return FALSE;
        return OnHostedCommand(wParam, lParam);
    case WM_SETTINGCHANGE:
        // Fonts and the work area change the bar's measures.
        if (wParam == kSettingIconTitleFont || wParam == kSettingNonClientMetrics || wParam == SPI_SETWORKAREA) {
            result = CKTBaseToolBar::WindowProc(message, wParam, lParam);
            RecalcLayout();
            return TRUE;
        }
        return FALSE;
    case WM_WINDOWPOSCHANGED:
        if (lParam != 0) OnWindowPosChangedLayout(*reinterpret_cast<const WINDOWPOS*>(lParam));
        return FALSE;
    case WM_WINDOWPOSCHANGING:
        // In a rebar the band follows the bar's content whenever the rebar moves the bar.
        if (dynamic_cast<CKTReBar*>(GetParent()) == nullptr) return FALSE;
        result = CKTBaseToolBar::WindowProc(message, wParam, lParam);
        RecalcLayout();
        return TRUE;
    case WM_DESTROY:
        if (g_barUnderMouse == this) g_barUnderMouse = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}
