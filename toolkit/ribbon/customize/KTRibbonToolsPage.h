// The "Tools" page of the ribbon customisation sheet: the toolbar
// customisation's tools page (its list, fields, menu buttons and browsing)
// on a working copy of the workspace's user-tools manager. OK replaces the
// workspace's tools by copies of the page's and lays the ribbon out again;
// Cancel drops the copy. The sheet adds the page only while the workspace
// has a user-tools manager.
// Thread contract: user-interface thread only.
#pragma once

#include <memory>

#include "toolkit/controls/customize/KTToolsPage.h"

class CKTRibbonBar;

class CKTRibbonToolsPage : public CKTToolsPage {
    DECLARE_DYNAMIC(CKTRibbonToolsPage)
public:
    explicit CKTRibbonToolsPage(CKTRibbonBar* bar);
    ~CKTRibbonToolsPage() override;
    CKTRibbonToolsPage(const CKTRibbonToolsPage&) = delete;
    CKTRibbonToolsPage& operator=(const CKTRibbonToolsPage&) = delete;

    // The working copy (null without a workspace manager).
    CKTUserToolsManager* GetToolsManager() const override { return m_pTools.get(); }
    CKTRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }

    void OnOK() override;

protected:
    CKTRibbonBar* m_pRibbonBar;  // not owned
    std::unique_ptr<CKTUserToolsManager> m_pTools;
};
