// The menu bar's state per menu: each menu's buttons are stored under the
// bar's key with the menu's resource id, and kept in the menu hash between
// the moments the bar shows them.
#include <afx.h>

#include "platform/afxframe/CMultiDocTemplate.h"
#include "platform/afxwin/AfxMsg.h"
#include "platform/afxwin/CWinApp.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTActiveMdiChild.h"
#include "toolkit/toolbars/KTMenuHash.h"
#include "toolkit/toolbars/KTMenuItems.h"
#include "toolkit/toolbars/KTToolBarMessages.h"

namespace {

// What the parent hears for a default menu of no resource when it answers a help hit test.
constexpr UINT kDefaultMenuWithoutId = 0xFFFE0000u;

}  // namespace

template <class Step>
void CKTMenuBar::ForEachStoredMenu(Step step) const
{
    CWinApp* app = AfxGetApp();
    if (m_bAllTemplates && app != nullptr) {
        for (POSITION at = app->GetFirstDocTemplatePosition(); at != nullptr;) {
            auto* docTemplate = dynamic_cast<CMultiDocTemplate*>(app->GetNextDocTemplate(at));
            if (docTemplate != nullptr && docTemplate->m_hMenuShared != nullptr)
                step(docTemplate->m_hMenuShared, docTemplate->GetResourceId(), docTemplate->GetResourceId());
        }
    }
    if (m_hDefaultMenu != nullptr) step(m_hDefaultMenu, 0u, m_uiDefaultMenuResId);
}

BOOL CKTMenuBar::LoadOriginalItems(UINT menuResourceId)
{
    CObList originals;
    SetOriginalButtons(originals);
    const CKTWorkspace* workspace = CurrentWorkspace();
    if (workspace == nullptr || !workspace->IsResourceSmartUpdate()) return FALSE;
    // Texts are not compared: the buttons carry none, as a toolbar's own do.
    if (!KTLoadOriginalItems(menuResourceId, FALSE, 0, FALSE, originals)) return FALSE;
    SetOriginalButtons(originals);
    return TRUE;
}

UINT CKTMenuBar::ResetMenuId(UINT stateId, UINT resourceId) const
{
    if (stateId != 0 || resourceId != 0) return resourceId;
    CWnd* parent = GetParent();
    const BOOL answers = parent != nullptr && parent->SendMessage(WM_HELPHITTEST, 0, 0) != 0;
    return answers ? kDefaultMenuWithoutId : 0;
}

void CKTMenuBar::RestoreMenuState(HMENU menu, LPCSTR profile, int index, UINT stateId, UINT resourceId)
{
    // Shown fresh first, so a state that cannot be read leaves the menu's own buttons.
    CreateFromMenu(menu, menu == m_hDefaultMenu, TRUE);
    const BOOL checked = LoadOriginalItems(resourceId);
    BOOL usable = CKTToolBar::RestoreState(profile, index, stateId);
    if (usable && checked && IsResourceChanged()) {
        // Buttons stored for another version of the menu would mix two menus.
        CString line;
        line.Format("menu bar state: menu %u changed since it was stored; it shows afresh\n", resourceId);
        OutputDebugStringA(line);
        usable = FALSE;
        CreateFromMenu(menu, menu == m_hDefaultMenu, TRUE);
    }
    if (!usable && GetParent() != nullptr) GetParent()->SendMessage(REVODUVEVE_RESETMENU, ResetMenuId(stateId, resourceId));
    TheMenuHash().SaveMenuBar(menu, this);
}

BOOL CKTMenuBar::RestoreState(LPCSTR profile, int index, UINT /*uid*/)
{
    // A maximised child's caption buttons are no menu's: never kept or stored.
    const BOOL hadWindowButtons = m_bWindowButtons;
    SetWindowButtons(FALSE, nullptr, FALSE);
    const HMENU shown = m_hMenu;
    ForEachStoredMenu([&](HMENU menu, UINT stateId, UINT resourceId) {
        RestoreMenuState(menu, profile, index, stateId, resourceId);
    });
    ShowFromHash(shown);
    if (hadWindowButtons) SetWindowButtons(TRUE, KTActiveMdiChild(this), FALSE);
    if (GetSafeHwnd() != nullptr) RecalcLayout();
    RebuildMnemonicMap();
    return TRUE;
}

BOOL CKTMenuBar::StoreState(LPCSTR profile, int index, UINT /*uid*/)
{
    const BOOL hadWindowButtons = m_bWindowButtons;
    SetWindowButtons(FALSE, nullptr, FALSE);
    const HMENU shown = m_hMenu;
    if (shown != nullptr && GetCount() > 0) TheMenuHash().SaveMenuBar(shown, this);
    BOOL stored = TRUE;
    ForEachStoredMenu([&](HMENU menu, UINT stateId, UINT resourceId) {
        if (!TheMenuHash().LoadMenuBar(menu, this)) return;
        LoadOriginalItems(resourceId);
        stored = CKTToolBar::StoreState(profile, index, stateId) && stored;
    });
    if (shown != nullptr) TheMenuHash().LoadMenuBar(shown, this);
    if (hadWindowButtons) SetWindowButtons(TRUE, KTActiveMdiChild(this), FALSE);
    if (GetSafeHwnd() != nullptr) RecalcLayout();
    RebuildMnemonicMap();
    return stored;
}
