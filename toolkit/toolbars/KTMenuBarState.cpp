// The menu bar's state per menu: each menu's buttons are stored under the
// bar's key with the menu's resource id, and kept in the menu hash between
// the moments the bar shows them.
#include <afx.h>

#include "platform/afxframe/CMultiDocTemplate.h"
#include "platform/afxwin/CWinApp.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTActiveMdiChild.h"
#include "toolkit/toolbars/KTMenuHash.h"

namespace {

const UINT g_resetMenu = ::RegisterWindowMessageA("REVODUVEVE_RESETMENU");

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

void CKTMenuBar::RestoreMenuState(HMENU menu, LPCSTR profile, int index, UINT stateId, UINT resetId)
{
    // Shown fresh first, so a state that cannot be read leaves the menu's own buttons.
    CreateFromMenu(menu, menu == m_hDefaultMenu, TRUE);
    if (!CKTToolBar::RestoreState(profile, index, stateId) && GetParent() != nullptr)
        GetParent()->SendMessage(g_resetMenu, resetId);
    TheMenuHash().SaveMenuBar(menu, this);
}

BOOL CKTMenuBar::RestoreState(LPCSTR profile, int index, UINT /*uid*/)
{
    // A maximised child's caption buttons are no menu's: never kept or stored.
    const BOOL hadWindowButtons = m_bWindowButtons;
    SetWindowButtons(FALSE, nullptr, FALSE);
    const HMENU shown = m_hMenu;
    ForEachStoredMenu([&](HMENU menu, UINT stateId, UINT resetId) {
        RestoreMenuState(menu, profile, index, stateId, resetId);
    });
    if (shown != nullptr) {
        m_hMenu = nullptr;  // the buttons on the bar belong to the last menu restored
        if (!TheMenuHash().LoadMenuBar(shown, this)) CreateFromMenu(shown, shown == m_hDefaultMenu, TRUE);
        m_hMenu = shown;
    }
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
    ForEachStoredMenu([&](HMENU menu, UINT stateId, UINT) {
        if (!TheMenuHash().LoadMenuBar(menu, this)) return;
        stored = CKTToolBar::StoreState(profile, index, stateId) && stored;
    });
    if (shown != nullptr) TheMenuHash().LoadMenuBar(shown, this);
    if (hadWindowButtons) SetWindowButtons(TRUE, KTActiveMdiChild(this), FALSE);
    if (GetSafeHwnd() != nullptr) RecalcLayout();
    RebuildMnemonicMap();
    return stored;
}
