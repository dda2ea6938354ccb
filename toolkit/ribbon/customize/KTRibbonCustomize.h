// The ribbon's customisation sheet, opened from the bar's context menu when
// the frame leaves the customisation to the toolkit: the quick access
// toolbar page, beside it a ribbon page only while the bar allows ribbon
// customisation and a tools page only with a user-tools manager. List
// navigation, no Apply button, titled with the application's name.
// Thread contract: user-interface thread only.
#pragma once

#include <memory>

#include "toolkit/dialogs/sheet/KTPropertySheet.h"
#include "toolkit/ribbon/customize/KTRibbonCustomizeQATPage.h"
#include "toolkit/ribbon/customize/KTRibbonCustomizeRibbonPage.h"
#include "toolkit/ribbon/customize/KTRibbonToolsPage.h"

class CKTRibbonBar;

class CKTRibbonCustomize : public CKTPropertySheet {
    DECLARE_DYNAMIC(CKTRibbonCustomize)
public:
    // The width of the navigation list at 96 DPI.
    static constexpr int kNavigationWidth = 150;

    // startOnToolbarPage: the toolbar page is the start page (it is anyway
    // while the sheet has no ribbon page; otherwise the ribbon page is). listCustomCategories: the toolbar
    // page lists the categories the customisation made too.
    CKTRibbonCustomize(CWnd* parent, CKTRibbonBar* bar, BOOL startOnToolbarPage = TRUE,
                       BOOL listCustomCategories = FALSE);
    ~CKTRibbonCustomize() override;
    CKTRibbonCustomize(const CKTRibbonCustomize&) = delete;
    CKTRibbonCustomize& operator=(const CKTRibbonCustomize&) = delete;

    CKTRibbonCustomizeQATPage* GetToolbarPage() const { return m_pToolbarPage.get(); }
    // Null while the bar does not allow ribbon customisation.
    CKTRibbonCustomizeRibbonPage* GetRibbonPage() const { return m_pRibbonPage.get(); }
    // Null without the workspace's user-tools manager.
    CKTRibbonToolsPage* GetToolsPage() const { return m_pToolsPage.get(); }
    BOOL StartsOnToolbarPage() const { return m_bStartOnToolbarPage; }
    const CString& GetTitle() const { return m_strTitle; }

protected:
    std::unique_ptr<CKTRibbonCustomizeRibbonPage> m_pRibbonPage;
    std::unique_ptr<CKTRibbonCustomizeQATPage> m_pToolbarPage;
    std::unique_ptr<CKTRibbonToolsPage> m_pToolsPage;
    BOOL m_bStartOnToolbarPage;
    CString m_strTitle;
};
