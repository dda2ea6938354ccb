// One item of the add-or-remove-buttons menu a toolbar's chevron opens: a
// button of the customised toolbar with a check box (visible or not), one
// of its reset buttons that can be added back, the reset item, a separator
// line, or an ordinary command of that menu.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/toolbars/KTToolbarMenuButton.h"

class CKTToolBar;

class CKTCustomizeMenuButton : public CKTToolbarMenuButton {
    DECLARE_SERIAL(CKTCustomizeMenuButton)
public:
    static constexpr int kResetItemIndex = 17016;

    CKTCustomizeMenuButton() = default;
    CKTCustomizeMenuButton(UINT command, HMENU menu, int image, LPCSTR text = nullptr, BOOL userImage = FALSE);

    // The toolbar the menu customises (not owned); the chevron and the frame
    // code that builds the menu set it.
    static CKTToolBar* s_pToolBar;

    // The item's place: a button of the toolbar (inBar) or of its reset
    // items, and whether a separator follows it when it is added back.
    void Setup(int barIndex, BOOL inBar, BOOL separatorAfter);

    void CopyFrom(const CKTToolbarButton& other) override;
    // A spacer is 0 x 4 and a menu command measures as one; a button's row
    // is its label (with its shortcut when a keyboard manager exists) at
    // the font's average width, plus the check and image columns and room
    // to spare.
    SIZE CalcSize(CDC* dc, const CSize& defaultSize, BOOL horizontal) override;
    // A spacer draws a separator line after the check and image columns; a
    // button's row draws its check box, then the menu row beside it
    // (highlighted only when enabled, greyed when not; no image for the
    // reset item).
    void Paint(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL horizontal = TRUE, BOOL customizing = FALSE,
               BOOL highlighted = FALSE, BOOL drawBorder = TRUE, BOOL grayDisabledButtons = TRUE) override;
    // A click on the item toggles or adds its button; never a command.
    BOOL OnClickInMenu() override;
    // A menu item's data, checked while the toolbar shows the button.
    BOOL FillAccData(CWnd* window, CKTAccessibilityData& data) const override;

    int GetBarIndex() const { return m_barIndex; }
    BOOL IsChecked() const { return m_checked; }
    BOOL IsInBar() const { return m_inBar; }
    BOOL IsItemEnabled() const { return m_enabled; }

    BOOL m_bSpacer = FALSE;     // a separator line of the menu
    // An ordinary command of the menu; with a partner of the customised
    // toolbar it shows the two on one row or on two.
    BOOL m_bAsMenuItem = FALSE;

private:
    void ToggleInBar(CKTToolBar& bar);
    // TRUE when the bar and its partner changed rows.
    static BOOL ToggleSiblingRows(CKTToolBar* bar);
    void AddBack(CKTToolBar& bar);
    // The other in-bar items at or after the index move on by the count.
    void ShiftOtherItems(int from, int count) const;
    static void Relayout(CKTToolBar& bar);
    // The label as the row shows it: text up to its tab (or the command's
    // short name), then the shortcut when one is shown.
    CString RowText(BOOL& showsShortcut) const;
    // The check box column: five margins and two menu image widths.
    int CheckColumnWidth() const;
    int MenuImageWidth() const;
    void DrawCheck(CDC* dc, CRect cell, BOOL highlighted);

    int m_barIndex = -1;
    BOOL m_checked = FALSE;
    BOOL m_inBar = FALSE;
    BOOL m_separatorAfter = FALSE;
    BOOL m_enabled = TRUE;
};
