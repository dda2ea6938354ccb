/*
 * Keeps a ribbon bar as the only content of a docking pane. OnCreate makes the ribbon's window and
 * its category, and OnSize stretches it over the client area. Both go through GetRibbonBar, so it
 * makes no difference which bar is used. The image resource ids must be set before the pane is
 * created, because OnCreate reads them.
 */
#include "toolkit/ribbon/elements/KTRibbonDialogBar.h"

#include "toolkit/ribbon/KTRibbonCategory.h"

IMPLEMENT_DYNCREATE(CKTRibbonDialogBar, CKTDockingControlBar)

BEGIN_MESSAGE_MAP(CKTRibbonDialogBar, CKTDockingControlBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

constexpr DWORD kRibbonStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

}  // namespace

CKTRibbonDialogBar::CKTRibbonDialogBar(CRuntimeClass* ribbonBarClass)
{
    if (ribbonBarClass == nullptr) return;
    CObject* made = ribbonBarClass->CreateObject();
    m_pRibbonBar = dynamic_cast<CKTRibbonBar*>(made);
    // An object of another class is deleted and the pointer stays null, which makes GetRibbonBar
    // return the member bar.
    if (m_pRibbonBar == nullptr) delete made;
}

CKTRibbonDialogBar::~CKTRibbonDialogBar() { delete m_pRibbonBar; }

int CKTRibbonDialogBar::OnCreate(LPCREATESTRUCT create)
{
    if (CKTDockingControlBar::OnCreate(create) == -1) return -1;
    CKTRibbonBar* bar = GetRibbonBar();
    if (!bar->CreateBar(this, kRibbonStyle, 0)) return -1;
    m_pMainCategory = bar->AddCategory("Main", m_uiSmallImagesResID, m_uiLargeImagesResID, CSize(16, 16),
                                       CSize(32, 32));
    return m_pMainCategory != nullptr ? 0 : -1;
}

void CKTRibbonDialogBar::OnSize(UINT type, int cx, int cy)
{
    CKTDockingControlBar::OnSize(type, cx, cy);
    CKTRibbonBar* bar = GetRibbonBar();
    // A size message can arrive before the ribbon has a window.
    if (bar->GetSafeHwnd() == nullptr) return;
    bar->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    bar->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_INVALIDATE);
}
