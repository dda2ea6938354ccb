/*
 * Copies the global user tools when the page is built, lets the base page edit that copy, and on
 * OK pushes it back before the ribbon is laid out and repainted.
 */
#include "toolkit/ribbon/customize/KTRibbonToolsPage.h"

#include "toolkit/core/ToolkitResources.h"
#include "toolkit/ribbon/KTRibbonBar.h"

IMPLEMENT_DYNAMIC(CKTRibbonToolsPage, CKTToolsPage)

CKTRibbonToolsPage::CKTRibbonToolsPage(CKTRibbonBar* bar)
    : m_pRibbonBar(bar),
      m_pTools(g_pUserToolsManager != nullptr ? std::make_unique<CKTUserToolsManager>(*g_pUserToolsManager) : nullptr)
{
    m_psp.hInstance = KTGetResourceModule();
}

CKTRibbonToolsPage::~CKTRibbonToolsPage() = default;

void CKTRibbonToolsPage::OnOK()
{
    // Runs first, so that the copy handed to ReplaceAllTools includes whatever this call applies.
    ApplyToolFields();
    if (g_pUserToolsManager != nullptr && m_pTools != nullptr) g_pUserToolsManager->ReplaceAllTools(*m_pTools);
    if (m_pRibbonBar != nullptr && m_pRibbonBar->GetSafeHwnd() != nullptr) {
        m_pRibbonBar->m_bRecalcCategoryHeight = m_pRibbonBar->m_bRecalcTabs = TRUE;
        m_pRibbonBar->RecalcLayout();
        m_pRibbonBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    CKTToolsPage::OnOK();
}
