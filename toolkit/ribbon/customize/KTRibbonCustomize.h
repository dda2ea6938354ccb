// The ribbon's customisation sheet, opened from the bar's context menu when
// the frame leaves the customisation to the toolkit: the quick access
// toolbar page, beside it a ribbon page only while the bar allows ribbon
// customisation and a tools page only with a user-tools manager. Neither of
// those two exists in this system, so the sheet holds the toolbar page and
// starts on it. List navigation, no Apply button, titled with the
// application's name.
// Thread contract: user-interface thread only.
#pragma once

#include <memory>

#include "toolkit/dialogs/sheet/KTPropertySheet.h"
#include "toolkit/ribbon/customize/KTRibbonCustomizeQATPage.h"

class CKTRibbonBar;

class CKTRibbonCustomize : public CKTPropertySheet {
    DECLARE_DYNAMIC(CKTRibbonCustomize)
public:
    // The width of the navigation list at 96 DPI.
    static constexpr int kNavigationWidth = 150;

    // startOnToolbarPage: the toolbar page is the start page (it is anyway
    // while the sheet has no ribbon page). listCustomCategories: the toolbar
    // page lists the categories the customisation made too.
    CKTRibbonCustomize(CWnd* parent, CKTRibbonBar* bar, BOOL startOnToolbarPage = TRUE,
                       BOOL listCustomCategories = FALSE);
    ~CKTRibbonCustomize() override;
    CKTRibbonCustomize(const CKTRibbonCustomize&) = delete;
    CKTRibbonCustomize& operator=(const CKTRibbonCustomize&) = delete;

    CKTRibbonCustomizeQATPage* GetToolbarPage() const { return m_pToolbarPage.get(); }
    BOOL StartsOnToolbarPage() const { return m_bStartOnToolbarPage; }
    const CString& GetTitle() const { return m_strTitle; }

protected:
    std::unique_ptr<CKTRibbonCustomizeQATPage> m_pToolbarPage;
    BOOL m_bStartOnToolbarPage;
    CString m_strTitle;
};
