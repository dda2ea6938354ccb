#include "toolkit/ribbon/customize/KTRibbonCustomize.h"

#include "platform/afxwin/CWinApp.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/KTRibbonBar.h"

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
    // The toolbar page is the only page, so it is the start page either way.
    m_psh.nStartPage = 0;
    if (globalData.bDialogsThemed) EnableThemedLook();
}

CKTRibbonCustomize::~CKTRibbonCustomize()
{
    // The window goes while its pages still exist.
    if (GetSafeHwnd() != nullptr) DestroyWindow();
}
