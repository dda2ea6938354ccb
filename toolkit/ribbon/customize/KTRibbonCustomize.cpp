/*
 * Assembles the ribbon customisation sheet. The constructor sets the title and look, adds the
 * pages that the bar and the user-tools manager allow, and then picks the start page. The sheet
 * owns its pages and passes AddSheetPage raw pointers, so the destructor takes the window down
 * before the page members are destroyed.
 */
#include "toolkit/ribbon/customize/KTRibbonCustomize.h"

#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/WindowEnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/toolbars/KTUserToolsManager.h"

IMPLEMENT_DYNAMIC(CKTRibbonCustomize, CKTPropertySheet)

namespace {

CString ApplicationTitle()
{
    LPCSTR name = AfxGetAppName();
    return name != nullptr ? CString(name) : CString();
}

}  // namespace

CKTRibbonCustomize::CKTRibbonCustomize(CWnd* parent, CKTRibbonBar* bar, BOOL startOnToolbarPage,
                                       BOOL listCustomCategories)
    : CKTPropertySheet(LPCSTR(""), parent),
      m_pToolbarPage(std::make_unique<CKTRibbonCustomizeQATPage>(bar)),
      m_bStartOnToolbarPage(startOnToolbarPage),
      m_strTitle(ApplicationTitle())
{
    SetTitle(m_strTitle);
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_pToolbarPage->SetIncludeCustomCategories(listCustomCategories);
    SetLook(LookList, kNavigationWidth);
    AddSheetPage(m_pToolbarPage.get());
    if (bar != nullptr && bar->IsCustomizationPersistenceEnabled()) {
        m_pRibbonPage = std::make_unique<CKTRibbonCustomizeRibbonPage>(bar);
        AddSheetPage(m_pRibbonPage.get());
    }
    if (g_pUserToolsManager != nullptr) {
        m_pToolsPage = std::make_unique<CKTRibbonToolsPage>(bar);
        AddSheetPage(m_pToolsPage.get());
    }
    // Pages count from 0 in the order added, so the ribbon page, when made, is 1. Without it the
    // start is 0, even if the tools page holds index 1.
    m_psh.nStartPage = m_pRibbonPage != nullptr && !startOnToolbarPage ? 1 : 0;
    if (globalData.bDialogsThemed) EnableThemedLook();
}

CKTRibbonCustomize::~CKTRibbonCustomize()
{
    // The window goes while its pages still exist.
    AfxDestroyWindowInDestructor(this);
}
