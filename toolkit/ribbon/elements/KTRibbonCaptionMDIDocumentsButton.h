// The ribbon caption's documents button: a menu of the documents whose tabs
// found no room (or of all of them), sorted by title, the active one checked.
// Thread contract: user-interface thread only.
#pragma once

#include <vector>

#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabsButton.h"

class CKTRibbonCaptionMDITab;

class CKTRibbonCaptionMDIDocumentsButton : public CKTRibbonCaptionMDITabsButton {
    DECLARE_DYNCREATE(CKTRibbonCaptionMDIDocumentsButton)
public:
    CKTRibbonCaptionMDIDocumentsButton() = default;

    // The menu's command for the list position (and back).
    static constexpr int kFirstCommand = -100;

    void OnClick(CPoint point) override;
    void OnDraw(CDC* dc) override;
    BOOL IsHighlighted() const override { return m_bMenuOpen || CKTRibbonCaptionMDITabsButton::IsHighlighted(); }
    BOOL IsPressed() const override { return m_bMenuOpen || CKTRibbonCaptionMDITabsButton::IsPressed(); }
    BOOL DoDefaultAction() override;

    // The tabs the menu offers (not owned), in tab order.
    std::vector<CKTRibbonCaptionMDITab*> m_tabs;
    BOOL m_bMenuOpen = FALSE;

    // The menu the click shows, sorted by title (the caller destroys it).
    HMENU BuildMenu() const;
};
