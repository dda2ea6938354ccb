// The chevron at the end of an Outlook bar's small-icon row: its menu lists
// the page icons that did not fit, then "Show More Buttons", "Show Fewer
// Buttons" (not when every page is an icon) and "Navigation Pane Options...".
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/toolbars/KTCustomizeButton.h"

class CKTOutlookCustomizeButton : public CCustomizeButton {
    DECLARE_SERIAL(CKTOutlookCustomizeButton)
public:
    static constexpr int kUpperGlyph = 11;
    static constexpr int kLowerGlyph = 0;

    CKTOutlookCustomizeButton() = default;
    ~CKTOutlookCustomizeButton() override;

    void Paint(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL horizontal = TRUE, BOOL customizing = FALSE,
               BOOL highlighted = FALSE, BOOL drawBorder = TRUE, BOOL grayDisabledButtons = TRUE) override;
    HMENU CreateMenu() const override;
    BOOL OnMenuItemChosen(CKTPopupMenuBar* bar, const CKTToolbarButton* item) override;

    // Every page an icon: squares instead of glyphs and no show more or fewer.
    void SetIconsOnly(BOOL iconsOnly) { m_bIconsOnly = iconsOnly; }
    BOOL IsIconsOnly() const { return m_bIconsOnly; }

private:
    BOOL m_bIconsOnly = FALSE;
};
