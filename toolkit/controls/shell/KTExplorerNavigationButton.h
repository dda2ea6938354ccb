// A button the explorer toolbar draws itself: back, forward, up, refresh
// and the further command buttons, or, without a command, the spacer that
// keeps the gap after them. It finds its toolbar through its parent window
// and draws nothing special on any other bar.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/toolbars/KTToolbarButton.h"

class CKTExplorerToolBar;

class CKTExplorerNavigationButton : public CKTToolbarButton {
    DECLARE_DYNCREATE(CKTExplorerNavigationButton)

public:
    CKTExplorerNavigationButton() = default;
    // A command of 0 makes the spacer of the width.
    CKTExplorerNavigationButton(UINT command, int width);

    int GetSpacerWidth() const { return m_nSpacerWidth; }

    void CopyFrom(const CKTToolbarButton& other) override;
    SIZE CalcSize(CDC* dc, const CSize& defaultSize, BOOL horizontal) override;
    void Paint(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL horizontal = TRUE,
               BOOL customizing = FALSE, BOOL highlighted = FALSE, BOOL drawBorder = TRUE,
               BOOL grayDisabledButtons = TRUE) override;
    BOOL IsNavigationButton() const override { return TRUE; }
    BOOL UsesGlyphLook() const override;

    // The explorer toolbar the button lies on, or null.
    static CKTExplorerToolBar* ToolBarOf(const CKTToolbarButton& button);

private:
    int m_nSpacerWidth = 0;
};
