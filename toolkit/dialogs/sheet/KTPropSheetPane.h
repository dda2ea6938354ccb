// The Outlook-style navigation of a property sheet: a pane of one large
// button per page inside an Outlook bar. A click on a button switches to its
// page (through the sheet's transition when it has one); the sheet may draw a
// button's image itself before the pane does.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/panes/KTOutlookBarPane.h"

class CKTPropertySheet;

class CKTPropSheetPane : public CKTOutlookBarPane {
    DECLARE_DYNAMIC(CKTPropSheetPane)

public:
    // Every page button carries this command; the button's place is its page.
    static constexpr UINT kPageButtonCommand = 1;

    CKTPropSheetPane();

    BOOL IsSheetNavigationPane() const override { return TRUE; }
    BOOL DrawButtonImage(CDC* dc, CKTOutlookButton* button, CKTToolBarImages* images) override;
    BOOL DrawButtonOverlay(CDC* dc, CKTOutlookButton* button, const CRect& rect) override;
    // Scrolls the button into the client area, a step at a time, until it is
    // inside or the column stops moving; a button as tall as the client area
    // is left where it is.
    void EnsureButtonVisible(int index);
    // The sheet's navigation images become the pane's own, at their size;
    // the buttons keep their image indexes and are laid out again.
    void TakeImages(CImageList& images);

    CKTPropertySheet* m_pParent = nullptr;  // null until the sheet makes the pane

protected:
    BOOL HandleButtonClick(CKTToolbarButton& button) override;
};
