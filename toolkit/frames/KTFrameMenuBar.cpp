// The frame's menu bar (made on a state load, attached when its window is
// created), the frame's side of its popup menus, the command search over
// its bars.
#include <afx.h>

#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTSmartDockingManager.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/frames/workspace/KTWinApp.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/toolbars/KTKeyboardManager.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTSearchResults.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

namespace {

// The control id of the frame's menu bar.
constexpr UINT kMenuBarId = 0xE806;

// Every button of the bar matches the words; TRUE once the results are full.
bool SearchBar(const CKTToolBar& bar, const CStringList& words, CKTSearchResults& results, int limit)
{
    for (int i = 0; i < bar.GetCount(); ++i) {
        const CKTToolbarButton* button = bar.GetButton(i);
        if (button != nullptr && button->MatchSearchWords(words, CString(), results, limit)) return true;
    }
    return false;
}

}  // namespace

BOOL CKTFrameImpl::CreateMenuBar()
{
    if (m_pMenuBar != nullptr || m_pFrame == nullptr || m_pDockManager == nullptr) return FALSE;
    if (::GetMenu(m_pFrame->GetSafeHwnd()) == nullptr) return FALSE;
    auto* bar = new CKTMenuBar;
    m_bOwnsMenuBar = TRUE;
    // The bar's window attaches it (InitMenuBar) while it is created.
    if (!bar->CreateToolBar(m_pFrame, kFrameBarStyle, kMenuBarId)) {
        if (m_pMenuBar == bar) m_pMenuBar = nullptr;
        m_bOwnsMenuBar = FALSE;
        delete bar;
        return FALSE;
    }
    if (m_pMenuBar == nullptr) InitMenuBar(bar);
    bar->SetBarStyle(bar->GetBarStyle() | kFrameBarExtraStyle);
    m_pDockManager->RegisterBar(bar);
    return TRUE;
}

void CKTFrameImpl::InitMenuBar(CKTMenuBar* menuBar)
{
    if (menuBar == nullptr || m_pFrame == nullptr) return;
    m_pMenuBar = menuBar;
    const HWND frame = m_pFrame->GetSafeHwnd();
    if (HMENU menu = ::GetMenu(frame)) m_hDefaultMenu = menu;
    if (m_hDefaultMenu == nullptr) return;
    menuBar->CreateFromMenu(m_hDefaultMenu, TRUE);
    // The bar shows the menu now; the frame keeps none of its own.
    ::SetMenu(frame, nullptr);
}

BOOL CKTFrameImpl::OnShowPopupMenu(CKTPopupMenu* popup)
{
    // No menu opens while a pane is dragged over the smart docking markers.
    if (IsSmartDocking()) return FALSE;
    auto* mdi = dynamic_cast<CKTMDIFrameWnd*>(m_pFrame);
    if (!FillBarsOrWindowMenu(popup)) return FALSE;
    // An MDI frame lists its windows in a popup with window commands.
    if (mdi != nullptr && popup != nullptr) mdi->AddWindowList(popup);
    CKTPopupMenu::SetActiveMenu(popup);
    if (popup != nullptr && IsAddRemoveButtonsMenu(popup)) BuildCustomizeButtonsMenu(popup);
    if (popup == nullptr || KTToolBarClass::IsCustomizeMode()) return TRUE;
    // The bar that opened the chain takes the focus, so the keys and a
    // click elsewhere come back to it.
    CKTPopupMenu* root = popup;
    while (CKTPopupMenu* parent = CKTPopupMenu::GetParentPopupMenu(root)) root = parent;
    CKTToolBar* bar = root->GetParentToolBar();
    if (bar != nullptr && ::IsWindow(bar->GetSafeHwnd()) && !bar->IsKindOf(RUNTIME_CLASS(CKTPopupMenuBar)) &&
        !bar->IsFloating() && ::GetFocus() != bar->GetSafeHwnd())
        bar->SetFocus();
    return TRUE;
}

BOOL CKTFrameImpl::IsSmartDocking() const
{
    const CKTSmartDockingManager* smart = m_pDockManager != nullptr ? m_pDockManager->GetSmartDockingManager() : nullptr;
    return smart != nullptr && smart->IsStarted() && smart->AreMarkersShown();
}

void CKTFrameImpl::OnClosePopupMenu(CKTPopupMenu* popup)
{
    NotifyPopupClosed(popup);
    if (CKTPopupMenu::GetActiveMenu() == popup) CKTPopupMenu::SetActiveMenu(nullptr);
    if (m_pDockManager != nullptr) m_pDockManager->StopUpdateUIRouting();
}

BOOL CKTFrameImpl::GetRibbonElementText(const CKTToolbarButton& item, CString& text) const
{
    auto* menuItem = dynamic_cast<CKTToolbarMenuButton*>(const_cast<CKTToolbarButton*>(&item));
    return m_pRibbonBar != nullptr && menuItem != nullptr && m_pRibbonBar->GetElementTextForMenuItem(menuItem, text);
}

void CKTFrameImpl::SearchCommands(const CStringList& words, CKTSearchResults& results, int limit) const
{
    if (m_pFrame == nullptr) return;
    const HWND frame = m_pFrame->GetSafeHwnd();
    bool menuBarSearched = false;
    const CObList& bars = CKTToolBar::GetAllToolBars();
    for (POSITION at = bars.GetHeadPosition(); at != nullptr;) {
        auto* bar = static_cast<CKTToolBar*>(bars.GetNext(at));
        if (bar == nullptr || !::IsWindow(bar->GetSafeHwnd())) continue;
        CWnd* owner = bar->GetOwner();
        if (owner == nullptr) owner = bar->GetParent();
        if (owner == nullptr || owner->GetSafeHwnd() != frame) continue;
        if (bar->IsKindOf(RUNTIME_CLASS(CKTMenuBar))) menuBarSearched = true;
        if (SearchBar(*bar, words, results, limit)) return;
    }
    if (!menuBarSearched && m_pMenuBar != nullptr) SearchBar(*m_pMenuBar, words, results, limit);
}

BOOL CKTFrameImpl::GetCommandPrompt(UINT command, CString& prompt) const
{
    const CKTWinApp* app = CKTWinApp::FromApp();
    if (app == nullptr) return FALSE;
    prompt = app->GetPrompt(static_cast<int>(command));
    return !prompt.IsEmpty();
}
