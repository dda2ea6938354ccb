// The ribbon bar's auto-hide mode: only the caption shows, as one auto-hide
// button, and the whole ribbon comes up on a popup that hosts the bar's
// content until it closes. Everything the bar draws or lays out goes to
// the window that hosts it.
#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonMainButton.h"
#include "toolkit/ribbon/KTRibbonTab.h"
#include "toolkit/ribbon/KTRibbonMessages.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/toolbars/KTMenuOptions.h"

void CKTRibbonBar::SetAutoHideMode(BOOL on)
{
    if (on && IsMinimized()) ToggleMinimizeState();
    m_bAutoHideMode = on;
    if (GetSafeHwnd() == nullptr) return;
    if (!on) {
        ShowRibbonPopup(FALSE);
    } else if (CWnd* frame = GetParent()) {
        frame->SetFocus();
        if (!frame->IsZoomed()) frame->ShowWindow(SW_MAXIMIZE);
    }
    RecalcAll(TRUE, FALSE);
}

void CKTRibbonBar::ShowRibbonPopup(BOOL show)
{
    if (!show) {
        if (m_pRibbonPopup == nullptr || m_pRibbonPopup->GetSafeHwnd() == nullptr) return;
        CWnd* popup = m_pRibbonPopup->GetParent();
        if (popup == nullptr) return;
        if (CKTBaseRibbonElement* dropped = FindDroppedDownElement()) dropped->ClosePopupMenu();
        popup->PostMessage(WM_CLOSE);
        return;
    }
    if (GetSafeHwnd() == nullptr || (m_pRibbonPopup != nullptr && m_pRibbonPopup->GetSafeHwnd() != nullptr)) return;
    BOOL& recentlyUsed = KTMenuOptions::RecentlyUsedMenus();
    const BOOL savedRecentlyUsed = recentlyUsed;
    recentlyUsed = FALSE;
    CRect window;
    GetWindowRect(&window);
    const BOOL rightToLeft = (GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    auto* popup = new CKTRibbonPanelMenu(this);
    if (!popup->CreatePopup(this, rightToLeft ? window.right : window.left, window.top, nullptr)) {
        // A popup that could not be made gives the content back at once.
        if (m_pRibbonPopup == &popup->GetPanelMenuBar()) SetPopupBar(nullptr);
        delete popup;
    }
    if (savedRecentlyUsed) recentlyUsed = TRUE;
}

void CKTRibbonBar::SetPopupBar(CKTRibbonPanelMenuBar* bar)
{
    if (bar == m_pRibbonPopup) return;
    // An element whose popup has gone is no longer dropped down; one whose
    // popup is still open (the application menu opened from the ribbon's
    // popup as it closes) keeps it.
    CKTBaseRibbonElement* dropped = FindDroppedDownElement();
    if (dropped != nullptr && (dropped->GetPopupMenu() == nullptr || dropped->GetPopupMenu()->GetSafeHwnd() == nullptr))
        dropped->SetDroppedDownMenu(nullptr);
    CancelModes();
    m_pRibbonPopup = bar;
    const BOOL attached = bar != nullptr;
    // Windows of the elements are made again in the window that now hosts them.
    auto moveElement = [bar, attached](CKTBaseRibbonElement* element) {
        if (element == nullptr) return;
        element->DestroyChildControls();
        element->SetHostIsMenuBar(attached);
        element->SetParentMenuBar(bar);
    };
    moveElement(m_pMainButton);
    moveElement(&m_QAToolbar);
    moveElement(&m_TabElements);
    moveElement(m_pSearchBox);
    for (CKTBaseRibbonElement* element : m_captionElements) moveElement(element);
    for (CKTRibbonCategory* category : m_categories) {
        category->m_pPopupMenuBar = bar;
        for (int i = 0; i < category->GetPanelCount(); ++i) {
            CKTRibbonPanel* panel = category->GetPanel(i);
            for (int j = 0; j < panel->GetElementCount(); ++j) panel->GetElement(j)->DestroyChildControls();
            panel->SetParentMenuBar(bar);
        }
    }
    if (!attached && GetSafeHwnd() != nullptr) PostMessage(VIVI_POSTRECALCLAYOUT(), 1, 0);
}

CKTBaseRibbonElement* CKTRibbonBar::FindDroppedDownElement()
{
    CKTRibbonElementArray elements;
    GetVisibleElements(elements);
    for (CKTBaseRibbonElement* element : elements)
        if (element->IsDroppedDown()) return element;
    return nullptr;
}

// ---- the host window --------------------------------------------------------------------------------------------

CWnd* CKTRibbonBar::GetHostWnd()
{
    if (m_pRibbonPopup != nullptr && m_pRibbonPopup->GetSafeHwnd() != nullptr) return m_pRibbonPopup;
    return this;
}

void CKTRibbonBar::GetClientRectOfHost(CRect& rect)
{
    CWnd* host = GetHostWnd();
    if (host->GetSafeHwnd() == nullptr) {
        rect.SetRectEmpty();
        return;
    }
    host->GetClientRect(&rect);
}

void CKTRibbonBar::InvalidateRectOfHost(const CRect& rect)
{
    CWnd* host = GetHostWnd();
    if (host->GetSafeHwnd() != nullptr) host->InvalidateRect(&rect);
}

void CKTRibbonBar::RedrawHost(const CRect* rect, UINT flags)
{
    CWnd* host = GetHostWnd();
    if (host->GetSafeHwnd() != nullptr) host->RedrawWindow(rect, nullptr, flags);
}

void CKTRibbonBar::UpdateHost()
{
    CWnd* host = GetHostWnd();
    if (host->GetSafeHwnd() != nullptr) host->UpdateWindow();
}
