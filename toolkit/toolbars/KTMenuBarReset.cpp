// The menu bar's menus as their resources give them: one menu loaded again
// (the menu page's reset) or every frame menu at once (the toolbars' reset).
#include <afx.h>

#include <memory>

#include "platform/afxframe/CDocument.h"
#include "platform/afxframe/CMDIChildWnd.h"
#include "platform/afxframe/CMDIFrameWnd.h"
#include "platform/afxframe/CMultiDocTemplate.h"
#include "platform/afxframe/CView.h"
#include "platform/afxwin/CWinApp.h"
#include "toolkit/frames/KTFrameForwarding.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/toolbars/KTActiveMdiChild.h"
#include "toolkit/toolbars/KTButtonArchive.h"
#include "toolkit/toolbars/KTCustomizeButton.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTMenuHash.h"
#include "toolkit/toolbars/KTToolBarMessages.h"

namespace {

// A menu that cannot be loaded again is not reset: one line says so and
// the system beeps.
HMENU LoadMenuAgain(UINT resourceId)
{
    HMENU fresh = resourceId != 0 ? ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(resourceId)) : nullptr;
    if (fresh != nullptr) return fresh;
    CString line;
    line.Format("menu bar: menu resource %u cannot be loaded again; the menu is not reset\n", resourceId);
    ::OutputDebugStringA(line);
    ::MessageBeep(UINT(-1));
    return nullptr;
}

// The frames of the template's open documents that showed the old menu
// show the new one.
void GiveFramesTheMenu(CMultiDocTemplate& documentTemplate, HMENU oldMenu, HMENU fresh)
{
    for (POSITION at = documentTemplate.GetFirstDocPosition(); at != nullptr;) {
        CDocument* document = documentTemplate.GetNextDoc(at);
        for (POSITION view = document->GetFirstViewPosition(); view != nullptr;) {
            CFrameWnd* frame = document->GetNextView(view)->GetParentFrame();
            auto* child = dynamic_cast<CMDIChildWnd*>(frame);
            if (child != nullptr && child->m_hMenuShared == oldMenu) {
                child->m_hMenuShared = fresh;
                CMDIFrameWnd* main = child->GetMDIFrame();
                if (main != nullptr && main->MDIGetActive() == child) child->OnUpdateFrameMenu(TRUE, child, nullptr);
            }
        }
    }
}

// A frame whose default menu was the old one takes the new one, and so
// does its frame implementation (which destroys it with the frame).
void GiveFrameTheDefaultMenu(CWnd* window, HMENU oldMenu, HMENU fresh)
{
    auto* frame = dynamic_cast<CFrameWnd*>(window);
    if (frame == nullptr) return;
    if (frame->m_hMenuDefault == oldMenu) frame->m_hMenuDefault = fresh;
    CKTFrameImpl* impl = KTFrameImplOf(frame);
    if (impl != nullptr && impl->GetDefaultMenu() == oldMenu) impl->SetDefaultMenu(fresh);
}

}  // namespace

void CKTMenuBar::OnDefaultMenuReloaded(HMENU /*menu*/) {}

void CKTMenuBar::DiscardMenu(HMENU menu)
{
    if (menu == nullptr) return;
    TheMenuHash().RemoveMenu(menu);
    if (::IsMenu(menu)) ::DestroyMenu(menu);
}

HMENU CKTMenuBar::ReloadMenu(CMultiDocTemplate* documentTemplate, CWnd* notify)
{
    const UINT resourceId = documentTemplate != nullptr ? documentTemplate->GetResourceId() : m_uiDefaultMenuResId;
    if (documentTemplate == nullptr && resourceId == 0) return nullptr;
    HMENU fresh = LoadMenuAgain(resourceId);
    if (fresh == nullptr) return nullptr;
    HMENU oldMenu = nullptr;
    if (documentTemplate != nullptr) {
        oldMenu = documentTemplate->m_hMenuShared;
        documentTemplate->m_hMenuShared = fresh;
        GiveFramesTheMenu(*documentTemplate, oldMenu, fresh);
        CreateFromMenu(fresh, FALSE, TRUE);
    } else {
        oldMenu = m_hDefaultMenu;
        CreateFromMenu(fresh, TRUE, TRUE);
        OnDefaultMenuReloaded(fresh);
        GiveFrameTheDefaultMenu(GetTopLevelFrame(), oldMenu, fresh);
        GiveFrameTheDefaultMenu(notify, oldMenu, fresh);
    }
    if (notify != nullptr && notify->GetSafeHwnd() != nullptr &&
        notify->SendMessage(REVODUVEVE_RESETMENU, resourceId) != 0)
        RecalcLayout();
    TheMenuHash().SaveMenuBar(fresh, this);
    return oldMenu;
}

// The menu the frame shows now: the active child's, else the default one.
HMENU CKTMenuBar::FrameMenuNow() const
{
    const CMDIChildWnd* child = KTActiveMdiChild(this);
    return child != nullptr && child->m_hMenuShared != nullptr ? child->m_hMenuShared : m_hDefaultMenu;
}

BOOL CKTMenuBar::RestoreOriginalState()
{
    // Showing a reloaded menu reads kept buttons; a reset never starts another.
    static bool s_restoring = false;
    if (s_restoring) return FALSE;
    struct Restoring {
        Restoring() { s_restoring = true; }
        ~Restoring() { s_restoring = false; }
    } restoring;
    if (m_hMenu != nullptr && GetCount() > 0) TheMenuHash().SaveMenuBar(m_hMenu, this);
    // The chevron is no menu's: it comes back at the end of whatever shows.
    CKTToolbarButton* shown = GetCustomizeButton();
    std::unique_ptr<CKTToolbarButton> chevron(shown != nullptr ? KTCopyButton(*shown) : nullptr);
    const BOOL hadWindowButtons = m_bWindowButtons;
    SetWindowButtons(FALSE, nullptr, FALSE);
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pDocManager != nullptr)
        for (POSITION at = app->GetFirstDocTemplatePosition(); at != nullptr;) {
            auto* documentTemplate = dynamic_cast<CMultiDocTemplate*>(app->GetNextDocTemplate(at));
            if (documentTemplate != nullptr && documentTemplate->m_hMenuShared != nullptr)
                DiscardMenu(ReloadMenu(documentTemplate, nullptr));
        }
    DiscardMenu(ReloadMenu(nullptr, nullptr));
    ShowFromHash(FrameMenuNow());
    if (auto* mdi = dynamic_cast<CMDIFrameWnd*>(GetTopLevelFrame())) mdi->OnUpdateFrameMenu(m_hMenu);
    if (hadWindowButtons) SetWindowButtons(TRUE, KTActiveMdiChild(this), FALSE);
    ReportMenuToPage(m_hMenu);
    if (chevron != nullptr) PutChevronBack(chevron.release());
    if (GetSafeHwnd() != nullptr) {
        RecalcLayout();
        if (!GetExclusiveRowMode()) AdjustDockingLayout();
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    return TRUE;
}

void CKTMenuBar::ShowFromHash(HMENU menu)
{
    if (menu == nullptr) return;
    m_hMenu = nullptr;  // the bar holds the last menu reloaded: nothing of it is kept again
    if (!TheMenuHash().LoadMenuBar(menu, this)) CreateFromMenu(menu, menu == m_hDefaultMenu, TRUE);
    m_hMenu = menu;
    RebuildMnemonicMap();
}

void CKTMenuBar::PutChevronBack(CKTToolbarButton* chevron)
{
    std::unique_ptr<CKTToolbarButton> owned(chevron);
    auto* copy = dynamic_cast<CCustomizeButton*>(chevron);
    if (copy == nullptr || GetCustomizeButton() != nullptr) return;
    ShowCustomizeButton(TRUE, copy->GetCustomizeCommand(), copy->m_strText);
    CKTToolbarButton* shown = GetCustomizeButton();
    if (shown == nullptr) return;
    shown->CopyFrom(*copy);
    // A chevron of a derived kind takes the place of the plain one.
    if (copy->GetRuntimeClass() != RUNTIME_CLASS(CCustomizeButton))
        ReplaceCustomizeButton(static_cast<CCustomizeButton*>(owned.release()));
}
