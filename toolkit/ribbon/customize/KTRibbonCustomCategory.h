// A category (tab) the user made: its key, name, context id (0: a main
// category) and the panels it held when recorded (owned).
#pragma once

#include <afx.h>

#include <memory>
#include <vector>

#include "toolkit/ribbon/customize/KTRibbonCustomPanel.h"

class CKTRibbonBar;
class CKTRibbonCategory;

class CKTRibbonCustomCategory : public CObject {
public:
    CKTRibbonCustomCategory() = default;
    // From a live category: name, key, context id and a record per panel.
    explicit CKTRibbonCustomCategory(const CKTRibbonCategory& category);
    CKTRibbonCustomCategory(const CKTRibbonCustomCategory& other);
    CKTRibbonCustomCategory& operator=(const CKTRibbonCustomCategory&) = delete;
    ~CKTRibbonCustomCategory() override = default;

    // The first panel record with the id.
    CKTRibbonCustomPanel* FindCustomPanel(int panelId) const;
    // A new user-defined category of the bar with the recorded key, name,
    // context and panels (not yet on the bar); the caller owns it.
    CKTRibbonCategory* CreateCategory(CKTRibbonBar& bar) const;

    int m_nKey = 0;
    CString m_strName;
    int m_nContextID = 0;
    std::vector<std::unique_ptr<CKTRibbonCustomPanel>> m_arPanels;
};
