// The frame's mouse messages before they reach their windows: clicks that
// close open popups (or leave a keyboard-activated menu bar), Alt+click on a
// toolbar's hosted control, clicks on the frame's caption buttons and the
// system menu on a right click of its caption, moves swallowed while a
// popup tracks, and the wheel: it scrolls a scrollable popup or, when the
// application asks for it, the window under the pointer.
#include <afx.h>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxframe/CView.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/ribbon/elements/KTRibbonFloaty.h"
#include "toolkit/ribbon/KTRibbonBackstageCloseButton.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCaptionButton.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageView.h"
#include "toolkit/toolbars/KTDlgPopupMenu.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

namespace {

// Where a screen point lies against a popup (CKTPopupMenu::HitTestArea).
enum PopupArea { kInside = 0, kRightShadow = 1, kBottomShadow = 2, kSideStrip = 3, kOutside = 4, kTearOff = 5 };

bool IsShadow(int area) { return area == kRightShadow || area == kBottomShadow; }

CKTPopupMenu* OpenPopup()
{
    CKTPopupMenu* popup = CKTPopupMenu::GetActiveMenu();
    return popup != nullptr && ::IsWindow(popup->GetSafeHwnd()) ? popup : nullptr;
}

bool WindowContains(HWND window, CPoint screen)
{
    RECT rect{};
    return window != nullptr && ::GetWindowRect(window, &rect) && ::PtInRect(&rect, screen);
}

// The button that opened the popup contains the point.
bool IsOnOpeningButton(const CKTPopupMenu& popup, CPoint screen)
{
    CKTToolbarMenuButton* button = popup.GetParentButton();
    CWnd* bar = button != nullptr ? button->m_pWndParent : nullptr;
    if (bar == nullptr || bar->GetSafeHwnd() == nullptr) return false;
    CPoint local = screen;
    bar->ScreenToClient(&local);
    return button->Rect().PtInRect(local) != FALSE;
}

// The ribbon element that opened the popup: the element of a ribbon panel
// menu, or the ribbon button a dialog drops down from.
CKTBaseRibbonElement* OpeningRibbonElement(const CKTPopupMenu& popup)
{
    if (const auto* panelMenu = dynamic_cast<const CKTRibbonPanelMenu*>(&popup))
        return panelMenu->GetParentRibbonElement();
    if (const auto* dialogPopup = dynamic_cast<const CKTDlgPopupMenu*>(&popup)) return dialogPopup->GetRibbonButton();
    return nullptr;
}

// The ribbon element that opened the popup lies outside any popup and
// contains the point.
bool IsOnOpeningRibbonElement(const CKTPopupMenu& popup, CPoint screen)
{
    const CKTBaseRibbonElement* element = OpeningRibbonElement(popup);
    if (element == nullptr || element->IsOnPopup()) return false;
    CWnd* host = element->GetHostWindow();
    if (host == nullptr || host->GetSafeHwnd() == nullptr) return false;
    CPoint local = screen;
    host->ScreenToClient(&local);
    return element->GetRect().PtInRect(local) != FALSE;
}

bool FocusIsOnAToolbar()
{
    const HWND focus = ::GetFocus();
    for (HWND window = focus; window != nullptr; window = ::GetParent(window)) {
        CWnd* object = CWnd::FromHandlePermanent(window);
        if (object != nullptr && object->IsKindOf(RUNTIME_CLASS(CKTToolBar))) return true;
    }
    return false;
}

// Alt+press (or any press while customising) on a control hosted in a
// toolbar button goes to the toolbar, which may then move the control.
bool PressHostedControl(CPoint screen, HWND target)
{
    const CObList& bars = CKTToolBar::GetAllToolBars();
    for (POSITION at = bars.GetHeadPosition(); at != nullptr;) {
        auto* bar = static_cast<CKTToolBar*>(bars.GetNext(at));
        if (bar == nullptr || !::IsWindow(bar->GetSafeHwnd()) || !bar->IsWindowVisible() ||
            !WindowContains(bar->GetSafeHwnd(), screen))
            continue;
        CPoint local = screen;
        bar->ScreenToClient(&local);
        for (int i = 0; i < bar->GetCount(); ++i) {
            CKTToolbarButton* button = bar->GetButton(i);
            if (button == nullptr || !button->Rect().PtInRect(local)) continue;
            if (button->GetHwnd() == nullptr || button->GetHwnd() != target) return false;
            bar->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(local.x, local.y));
            return true;
        }
    }
    return false;
}

// The caption, its icon and the minimise, maximise and close boxes.
bool OpensSystemMenu(UINT hit)
{
    return hit == HTCAPTION || hit == HTSYSMENU || hit == HTMINBUTTON || hit == HTMAXBUTTON || hit == HTCLOSE;
}

}  // namespace

BOOL CKTFrameImpl::TrackSystemMenu(CPoint screen)
{
    const HWND frame = m_pFrame->GetSafeHwnd();
    HMENU menu = ::GetSystemMenu(frame, FALSE);
    if (!::IsMenu(menu)) return FALSE;
    // The system does not keep these two up to date for a frame it draws no
    // caption for.
    ::EnableMenuItem(menu, SC_MAXIMIZE, MF_BYCOMMAND | MF_ENABLED);
    ::EnableMenuItem(menu, SC_RESTORE, MF_BYCOMMAND | MF_ENABLED);
    if (m_pFrame->IsZoomed())
        ::EnableMenuItem(menu, SC_MAXIMIZE, MF_BYCOMMAND | MF_GRAYED);
    else if (!m_pFrame->IsIconic())
        ::EnableMenuItem(menu, SC_RESTORE, MF_BYCOMMAND | MF_GRAYED);
    const UINT command = static_cast<UINT>(::TrackPopupMenu(menu, TPM_RETURNCMD, screen.x, screen.y, 0, frame, nullptr));
    if (command != 0 && ::IsWindow(frame)) ::SendMessageA(frame, WM_SYSCOMMAND, command, 0);
    return TRUE;
}

void CKTFrameImpl::ClosePopupChain(CKTPopupMenu* popup)
{
    // The popup closes its parents and its sub-menus with it.
    if (popup != nullptr && ::IsWindow(popup->GetSafeHwnd())) popup->SendMessage(WM_CLOSE);
    if (m_pFrame != nullptr && ::IsWindow(m_pFrame->GetSafeHwnd())) m_pFrame->SetFocus();
}

BOOL CKTFrameImpl::ProcessMouseClick(UINT message, CPoint screen, HWND target)
{
    const BOOL customizing = KTToolBarClass::IsCustomizeMode();
    if (CKTMenuBar* bar = LiveMenuBar()) {
        const HWND barWindow = bar->GetSafeHwnd();
        if (bar->IsShownOnDemand() &&
            (message == WM_NCLBUTTONDOWN || (bar->FindDroppedDownButton() == nullptr && target != barWindow)))
            bar->EndKeyboardActivation();
        if (::GetFocus() == barWindow && target != barWindow && !customizing && bar->FindDroppedDownButton() == nullptr) {
            bar->Deactivate();
            bar->RestoreFocus();
        }
    }
    if (message == WM_LBUTTONDOWN && (customizing || (GetKeyState(VK_MENU) & 0x8000) != 0) &&
        PressHostedControl(screen, target))
        return TRUE;

    if (CKTPopupMenu* popup = OpenPopup(); popup != nullptr && !customizing)
        return ProcessPopupClick(popup, message, screen);
    // A click on the ribbon over an open backstage view closes the view,
    // unless the element keeps it open; the application button and the
    // view's close button take the click themselves.
    if (CKTRibbonBackstageView* view = GetBackstageView();
        view != nullptr && message == WM_LBUTTONDOWN && m_pRibbonBar != nullptr &&
        target == m_pRibbonBar->GetSafeHwnd()) {
        CPoint client = screen;
        m_pRibbonBar->ScreenToClient(&client);
        CKTBaseRibbonElement* hit = m_pRibbonBar->HitTest(client);
        const BOOL ownButton = hit != nullptr && (hit == m_pRibbonBar->GetApplicationButton() ||
                                                  hit == &m_pRibbonBar->GetBackstageCloseButton());
        if (hit != nullptr && !dynamic_cast<CKTRibbonCaptionButton*>(hit)) view->SendMessage(WM_CLOSE);
        if (ownButton) return TRUE;
    }
    // A right click on the frame's own caption opens the system menu there.
    if (message == WM_NCRBUTTONUP && m_pFrame != nullptr && target == m_pFrame->GetSafeHwnd() &&
        IsCustomLookActive() && (m_pFrame->GetStyle() & WS_SYSMENU) != 0 && OpensSystemMenu(OnNcHitTest(screen)))
        return TrackSystemMenu(screen);
    // The frame's caption buttons, pressed and released here when the click
    // comes through the pre-translation (the message then never arrives).
    if ((message == WM_NCLBUTTONDOWN || message == WM_NCLBUTTONUP) && m_pFrame != nullptr &&
        target == m_pFrame->GetSafeHwnd())
        return OnNcButton(screen, message == WM_NCLBUTTONUP);
    return FALSE;
}

// A click in a popup that the mini toolbar opened keeps that popup: it leaves the mini toolbar,
// which closes, and becomes the open popup.
BOOL CKTFrameImpl::TakeOverMiniToolbarChild(CPoint screen)
{
    CKTPopupMenu* flagged = CKTPopupMenu::FindFlaggedPopup();
    CKTToolBar* bar = flagged != nullptr ? flagged->GetMenuBar() : nullptr;
    auto* button = bar != nullptr ? dynamic_cast<CKTToolbarMenuButton*>(bar->FindDroppedDownButton()) : nullptr;
    CKTPopupMenu* child = button != nullptr ? button->GetPopupMenu() : nullptr;
    if (child == nullptr || !WindowContains(child->GetSafeHwnd(), screen)) return FALSE;
    child->SetParentButton(nullptr);
    button->OnPopupGone();
    flagged->SendMessage(WM_CLOSE);
    CKTPopupMenu::SetActiveMenu(child);
    return TRUE;
}

BOOL CKTFrameImpl::ProcessPopupClick(CKTPopupMenu* popup, UINT message, CPoint screen)
{
    const int area = popup->HitTestArea(screen);
    if (IsShadow(area)) {
        ClosePopupChain(popup);
        return TRUE;
    }
    if (area != kOutside) return FALSE;
    if (TakeOverMiniToolbarChild(screen)) return FALSE;

    if (IsOnOpeningButton(*popup, screen)) {
        CKTToolbarMenuButton* button = popup->GetParentButton();
        if (button->GetParentPopupBar() == nullptr && !popup->IsBarKeptOpen()) {
            // A second click on the menu's own item closes the menu.
            ClosePopupChain(popup);
            return TRUE;
        }
        return !(message == WM_RBUTTONDOWN || message == WM_RBUTTONUP);
    }
    if (IsOnOpeningRibbonElement(*popup, screen) && !popup->IsBarKeptOpen()) {
        // A second click on the ribbon element that opened the popup closes it.
        ClosePopupChain(popup);
        return TRUE;
    }
    if (CKTPopupMenu* parent = CKTPopupMenu::GetParentPopupMenu(popup)) {
        // A click in a parent popup is the parent's to handle.
        const int parentArea = parent->HitTestArea(screen);
        if (IsShadow(parentArea)) {
            ClosePopupChain(parent);
            return TRUE;
        }
        if (parentArea != kOutside) return FALSE;
    }
    popup = OpenPopup();
    if (popup == nullptr || popup->IsBarKeptOpen()) return FALSE;
    // The click closes the popups and goes on to the window it was meant for.
    const bool toolbarHadFocus = FocusIsOnAToolbar();
    popup->SendMessage(WM_CLOSE);
    if (toolbarHadFocus && m_pFrame != nullptr && ::IsWindow(m_pFrame->GetSafeHwnd())) m_pFrame->SetFocus();
    return FALSE;
}

BOOL CKTFrameImpl::ProcessMouseMove(CPoint screen)
{
    CKTPopupMenu* popup = OpenPopup();
    if (KTToolBarClass::IsCustomizeMode() || popup == nullptr) return FALSE;
    // The mini toolbar that opened the popup keeps following the mouse.
    if (CKTPopupMenu* flagged = CKTPopupMenu::FindFlaggedPopup();
        flagged != nullptr && WindowContains(flagged->GetSafeHwnd(), screen))
        return FALSE;
    if (popup->IsPointInCustomArea(screen) || WindowContains(popup->GetSafeHwnd(), screen)) return FALSE;
    // The bars of the chain (and the toolbar that opened it) follow the mouse.
    if (CKTPopupMenu::FindMenuBarAtPoint(popup->GetMenuBar(), screen) != nullptr) return FALSE;
    if (!popup->HasLayeredShadow()) return TRUE;
    // A mini toolbar that no longer tracks lets the moves outside it go on.
    const auto* miniToolbar = dynamic_cast<const CKTRibbonFloaty*>(popup);
    return miniToolbar == nullptr || miniToolbar->IsTracking();
}

BOOL CKTFrameImpl::ProcessMouseWheel(WPARAM wParam, LPARAM lParam)
{
    if (CKTPopupMenu* popup = OpenPopup()) {
        if (popup->IsScrollable()) popup->SendMessage(WM_MOUSEWHEEL, wParam, lParam);
        CKTPopupMenu* now = OpenPopup();
        if (now != nullptr && now->HasLayeredShadow()) {
            const HWND focus = ::GetFocus();
            const HWND window = now->GetSafeHwnd();
            if (focus != window && !::IsChild(window, focus)) now->SendMessage(WM_CLOSE);
        }
        return TRUE;
    }
    if (m_pFrame != nullptr && !m_pFrame->IsWindowEnabled()) return FALSE;
    // The application may let the wheel scroll the window under the pointer.
    const CKTWorkspace* workspace = CurrentWorkspace();
    if (workspace != nullptr && workspace->m_wheelToWindowUnderPointer &&
        CKTGlobalUtils::ProcessMouseWheel(wParam, lParam))
        return TRUE;
    // A visible ribbon switches its categories with the wheel.
    if (m_pRibbonBar != nullptr && ::IsWindow(m_pRibbonBar->GetSafeHwnd()) && m_pRibbonBar->IsWindowVisible())
        return m_pRibbonBar->SendMessage(WM_MOUSEWHEEL, wParam, lParam) != 0;
    return FALSE;
}
