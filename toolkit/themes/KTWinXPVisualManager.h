// The native-theme look: bars, buttons, menus and controls painted with the
// desktop's visual styles; wherever a style class is missing it paints as
// the flat look it derives from (the base look for bar borders, check boxes
// and radio buttons).
#pragma once

#include "toolkit/themes/KTVisualManagerXP.h"


class CKTWinXPVisualManager : public CKTVisualManagerXP {
    DECLARE_DYNCREATE(CKTWinXPVisualManager)

public:
    explicit CKTWinXPVisualManager(BOOL secondary = FALSE);
    ~CKTWinXPVisualManager() override;

    static BOOL m_bThemedTabs;         // 3-D tab windows drawn with the tab style
    static BOOL m_bThemedDialogPages;  // pages and message boxes on the window brush

    // ---- colours ----
    BOOL IsWindowsThemeLook() override;
    // Reads the bar and button colours from the styles into the global data
    // and re-creates every brush and pen made from them.
    void UpdateColors() override;
    virtual void FillWithMenuSysBrush(CDC* dc, CRect rect);

    // The base look's 3-D bar border, not the flat one.
    void DrawBarBorder(CDC* dc, CWnd* bar, CRect& rect) override;

    // ---- toolbar buttons and menus ----
    void FillButtonInterior(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state) override;
    void DrawButtonBorder(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state) override;
    void DrawButtonBorder(CDC* dc, CRect rect, int state, BOOL outlookButton = FALSE) override;
    void DrawMenuButtonSplitLine(CDC* dc, CRect strip, int state, BOOL vertical) override;
    COLORREF GetToolbarButtonTextColor(const CKTLookButtonState& button, int state) override;
    // The hot item of a popup menu (nothing drawn without a DC); answers its text colour, 0 without a style.
    virtual COLORREF DrawMenuHotItem(CDC* dc, CRect rect, BOOL disabled);
    void FillMenuButtonInterior(CDC* dc, CRect rect) override;
    COLORREF GetMenuItemTextColor(BOOL disabled) override;
    void DrawMenuResizeBar(CDC* dc, CRect rect, int flags) override;
    void DrawMenuBorder(CDC* dc, CWnd* menu, CRect rect) override;
    // Rarely used items: the column darkened to 94 % under the styles.
    void FillMenuImageColumn(CDC* dc, CRect& rect) override;
    COLORREF FillCustomizeListItem(CDC* dc, CRect rect, BOOL selected) override;
    using CKTVisualManagerXP::DrawMenuSystemButton;
    void DrawMenuSystemButton(CDC* dc, CRect rect, UINT command, UINT style, BOOL hot) override;
    COLORREF GetMenuBackgroundColor() override;
    BOOL IsMenuImageMarginShown() override;
    BOOL IsMenuShadowInside() override;
    BOOL IsMenuJoinedToButton() override;

    // ---- controls ----
    // The style's check box and radio button, else the base look's (not the flat look's).
    void DrawCheckBox(CDC* dc, CRect rect, int state, BOOL focused, BOOL highlighted, BOOL enabled) override;
    void DrawRadioButton(CDC* dc, CRect rect, BOOL checked, BOOL hot, BOOL pressed, BOOL enabled) override;
    void DrawComboDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot, CWnd* button) override;
    void DrawComboBoxBorder(CDC* dc, CRect rect, BOOL disabled, BOOL hot, BOOL pressed) override;
    void DrawSpinButton(CDC* dc, CRect rect, int state, BOOL horizontal, CWnd* window) override;
    void DrawStatusBarPaneBorder(CDC* dc, CWnd* bar, CRect rect, UINT id, UINT style) override;
    BOOL IsComboBoxThemed() override;
    BOOL DrawNativeComboDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot) override;
    BOOL DrawNativeComboBorder(CDC* dc, CRect rect, BOOL disabled, BOOL hot, BOOL pressed) override;

    BOOL m_bXPStyleMenus = FALSE;
    COLORREF m_clrExplorerGroupFill = COLORREF(-1);
    COLORREF m_clrExplorerGroupText = COLORREF(-1);

protected:
    // draw(class, part, state, rect) on the handle of a set; FALSE when it did not draw.
    BOOL DrawThemed(HTHEME theme, CDC* dc, int part, int state, const CRect& rect);
    // A colour of a style class; the preset stays when the query fails.
    COLORREF ThemeColor(HTHEME theme, int part, int state, int property, COLORREF preset = 0);
    // The handle set of the window being painted (or of the window given).
    CKTWinThemes* Themes(CWnd* window = nullptr);

private:
    void ReadBarColors();
};
