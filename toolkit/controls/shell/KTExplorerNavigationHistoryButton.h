// The explorer toolbar's history drop-down: the small arrow after the
// forward button that opens the history menu. In the classic look the
// toolbar's background strip shows the arrow; the button paints it only in
// the glyph look and in high contrast.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/toolbars/KTToolbarMenuButton.h"

class CKTExplorerNavigationHistoryButton : public CKTToolbarMenuButton {
    DECLARE_DYNCREATE(CKTExplorerNavigationHistoryButton)

public:
    CKTExplorerNavigationHistoryButton() = default;
    explicit CKTExplorerNavigationHistoryButton(UINT command);

    SIZE CalcSize(CDC* dc, const CSize& defaultSize, BOOL horizontal) override;
    void Paint(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL horizontal = TRUE,
               BOOL customizing = FALSE, BOOL highlighted = FALSE, BOOL drawBorder = TRUE,
               BOOL grayDisabledButtons = TRUE) override;
    // Opens the history menu below the button; no command is sent.
    BOOL OnClick(CWnd* window, BOOL delayed = TRUE) override;
    BOOL IsDroppedDown() const override;
    // The arrow reaches 4 pixels into the forward button.
    CRect GetInvalidateRect() const override;
    BOOL IsNavigationButton() const override { return TRUE; }
    // The menu-glyph colour of the arrow in the state.
    int ArrowVariant(BOOL highlighted) const;
};
