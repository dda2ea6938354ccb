/*
 * Paints a fixed catalogue of small cells, mostly single drawing calls of a look in one state, and
 * places them on one sheet that can be compared with a stored image. MakeCells pairs names and
 * unscaled sizes with drawing functions, and LayOutGallerySheet turns them into places in list
 * order. Painting and looking up a place both run that layout, so one index means the same cell in
 * both. The layout follows the current DPI, so the two must happen under the same one. Inserting
 * or resizing a cell moves those behind it and changes the stored images.
 */
#include "LookGallery.h"

#include <algorithm>
#include <climits>

#include "LookTestBars.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/ImageCompare.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCaptionButton.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonTab.h"
#include "toolkit/themes/KTTabLookQueries.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

using Look = CKTVisualManager;

// A strip of tabs without labels in one style, the tab area being the cell.
class GalleryTabs : public CWnd, public CKTTabLookQueries {
public:
    // Answers the look's questions about a tab control with constants and these four values. The
    // window itself is never created, so the look has to manage with the answers alone.
    GalleryTabs(int style, BOOL onTop, const CRect& area, COLORREF color) :
        m_style(style), m_onTop(onTop), m_area(area), m_color(color) {}
    int GetTabStyleNumber() const override { return m_style; }
    BOOL IsTabsOnTop() const override { return m_onTop; }
    // Must agree with DrawTabPair, which draws tab 0 as the active one.
    int GetActiveTab() const override { return 0; }
    // COLORREF(-1) stands for no colour of its own. Only the second tab has one, so a pair shows a
    // plain active tab beside a coloured inactive one.
    COLORREF GetTabBkColor(int tab) const override { return tab == 1 ? m_color : COLORREF(-1); }
    BOOL IsMDITabs() const override { return FALSE; }
    BOOL IsGroupActiveLook() const override { return FALSE; }
    BOOL IsSecondActivityFlag() const override { return FALSE; }
    BOOL IsTabBorderDrawnCopy() const override { return TRUE; }
    int GetTabsBorderSize() const override { return 0; }
    BOOL IsMarkerOptionOn() const override { return FALSE; }
    BOOL IsMarkerSpecialMode() const override { return FALSE; }
    // Taken from the same rectangle as the tab area, so the two answers cannot contradict each
    // other.
    int GetTabsHeight() const override { return m_area.Height(); }
    CRect GetTabAreaRect() const override { return m_area; }
    CString GetTabLabel(int) const override { return CString(""); }
    COLORREF GetTabTextColor(int) const override { return COLORREF(-1); }
    COLORREF GetTabsTextColor() const override { return COLORREF(-1); }
    BOOL IsLabelUpperCase() const override { return FALSE; }
    BOOL IsLabelNoPrefix() const override { return FALSE; }
    BOOL IsLabelAlignedLeft() const override { return FALSE; }
    CRect CalcTabTextRect(int, const CRect& content) const override { return content; }
    BOOL IsTabSelected(int) const override { return FALSE; }
    BOOL HasTabCloseButtons() const override { return FALSE; }
    // Leaves both flags as the caller passed them; HasTabCloseButtons already says there is
    // nothing to place.
    CRect GetTabCloseRect(int, BOOL&, BOOL&) const override { return CRect(); }

private:
    int m_style;
    BOOL m_onTop;
    CRect m_area;
    COLORREF m_color;
};

// A caption button (the close glyph) in a state.
void DrawCaptionButtonCell(Look& look, CDC* dc, const CRect& cell, BOOL hot, BOOL pushed, BOOL active)
{
    // Members not set here keep their defaults. The glyph goes in as the last argument, 5, and not
    // through the state.
    CKTLookCaptionButtonState button;
    button.rect = cell;
    button.highlighted = hot;
    button.pushed = pushed;
    look.DrawCaptionButton(dc, button, active, FALSE, 5);
}

// A ribbon category tab filling the cell.
void DrawRibbonTabCell(Look& look, CDC* dc, const CRect& cell, BOOL active, BOOL hot)
{
    // The tab lives for this one draw, with no category or ribbon given to it. Its rectangle is
    // assigned directly because no layout runs, so the look must draw from the tab's own members.
    CKTRibbonTab tab;
    tab.m_rect = cell;
    tab.m_bIsHighlighted = hot;
    look.DrawRibbonTab(dc, &tab, active);
}

// A ribbon button filling the cell: its fill, then its border.
void DrawRibbonButtonCell(Look& look, CDC* dc, const CRect& cell, BOOL hot, BOOL pressed)
{
    CKTRibbonButton button;
    button.m_rect = cell;
    button.m_bIsHighlighted = hot;
    button.m_bIsPressed = pressed;
    // Fill before border: in the other order the fill could paint over the frame.
    look.FillRibbonButton(dc, &button);
    look.DrawRibbonButtonBorder(dc, &button);
}

// Two tabs, the first active, the second in a colour of its own, with a gap
// below (tabs on top) or above for the join to the page.
void DrawTabPair(Look& look, CDC* dc, const CRect& cell, int style, BOOL onTop)
{
    // Two rows are kept free on the side of the page. In a cell 22 high, tabs on top use rows 0 to
    // 20 and tabs at the bottom rows 2 to 22.
    const CRect area(cell.left, onTop ? cell.top : cell.top + 2, cell.right, onTop ? cell.bottom - 2 : cell.bottom);
    GalleryTabs tabs(style, onTop, area, RGB(180, 210, 120));
    // In a cell 80 wide this is (80 - 2) / 2 = 39. The second tab then covers x 39 to 78 and the
    // first x 1 to 40, so they share one pixel column.
    const int width = (area.Width() - 2) / 2;
    CRect second(area.left + width, area.top, area.left + 2 * width, area.bottom);
    look.DrawTab(dc, second, 1, FALSE, &tabs);
    CRect first(area.left + 1, area.top, area.left + width + 1, area.bottom);
    // The active tab is drawn last so that it wins the shared column, as in a real strip where it
    // lies in front.
    look.DrawTab(dc, first, 0, TRUE, &tabs);
}

// A docked toolbar's background with a separator and a gripper on it.
void DrawToolbarCell(Look& look, CDC* dc, const CRect& cell, bool gripper)
{
    themetest::FlaggedBar<CKTToolBar> toolbar(FALSE, FALSE);
    // The background comes first, as the gripper or separator has to lie on top of it.
    look.FillBarBackground(dc, &toolbar, cell, cell);
    if (gripper) {
        // The gripper gets the left half of the cell, 8 of 16 pixels, so the plain bar stays
        // visible beside it.
        look.DrawBarGripper(dc, CRect(cell.left, cell.top, cell.left + cell.Width() / 2, cell.bottom), TRUE, &toolbar);
    } else {
        // A band from 4 to 12 pixels, centred in a cell 16 wide. These offsets are not scaled, so
        // in a larger cell the separator sits left of the middle.
        look.DrawSeparator(dc, &toolbar, CRect(cell.left + 4, cell.top, cell.left + 12, cell.bottom), TRUE);
    }
}

// A popup menu bar's background (with its image column, or a palette without
// one) and a separator row across its middle.
void DrawPopupMenuCell(Look& look, CDC* dc, const CRect& cell, BOOL imageColumn)
{
    // The column width is scaled like the cell itself, so their proportion stays the same at a
    // higher DPI.
    themetest::GutterMenuBar bar(globalUtils.ScaleIntForWindow(22, nullptr), imageColumn);
    look.FillBarBackground(dc, &bar, cell, cell);
    // A cell 30 high has its middle at 15, which puts the separator row at 11 to 19. The 4 pixels
    // to either side are not scaled.
    const int middle = cell.CenterPoint().y;
    look.DrawSeparator(dc, &bar, CRect(cell.left, middle - 4, cell.right, middle + 4), FALSE);
}

// A docking pane's caption button drawn with glyph -1: the button's own glyph shows.
void DrawOwnGlyphButtonCell(Look& look, CDC* dc, const CRect& cell, int ownGlyph, BOOL hot, BOOL pushed,
                            BOOL disabled)
{
    CKTLookCaptionButtonState button;
    button.rect = cell;
    button.highlighted = hot;
    button.pushed = pushed;
    // Stored in the state because the argument below is -1, which leaves the choice to the button.
    button.glyph = ownGlyph;
    look.DrawCaptionButton(dc, button, FALSE, disabled, -1);
}

// Sizes are for 96 DPI and get scaled by the users of the list. A name has to be unique, since a
// lookup stops at the first match, and other tests may pick cells by it. The functions capture
// nothing and draw inside the rectangle they are given, so a cell can stand alone on a canvas or
// be part of the sheet. New cells at the end leave the places of the earlier ones as they are.
std::vector<LookGalleryCell> MakeCells()
{
    return {
        {"gripper_horz", CSize(12, 22), [](Look& l, CDC* dc, const CRect& r) { l.DrawBarGripper(dc, r, TRUE, nullptr); }},
        {"gripper_vert", CSize(22, 12), [](Look& l, CDC* dc, const CRect& r) { l.DrawBarGripper(dc, r, FALSE, nullptr); }},
        {"button_pressed", CSize(22, 22), [](Look& l, CDC* dc, const CRect& r) { l.DrawButtonBorder(dc, r, 1); }},
        {"button_hot", CSize(22, 22), [](Look& l, CDC* dc, const CRect& r) { l.DrawButtonBorder(dc, r, 2); }},
        {"menu_border", CSize(30, 20), [](Look& l, CDC* dc, const CRect& r) { l.DrawMenuBorder(dc, nullptr, r); }},
        {"menu_resize_bar", CSize(60, 10), [](Look& l, CDC* dc, const CRect& r) { l.DrawMenuResizeBar(dc, r, 0); }},
        {"menu_resize_corner", CSize(60, 10), [](Look& l, CDC* dc, const CRect& r) { l.DrawMenuResizeBar(dc, r, 1); }},
        {"menu_scroll_up", CSize(40, 12),
         [](Look& l, CDC* dc, const CRect& r) { l.DrawMenuScrollButton(dc, r, FALSE, TRUE, FALSE, FALSE); }},
        {"docking_caption_active", CSize(40, 14),
         [](Look& l, CDC* dc, const CRect& r) { l.FillDockingCaption(dc, nullptr, TRUE, r); }},
        {"docking_caption_inactive", CSize(40, 14),
         [](Look& l, CDC* dc, const CRect& r) { l.FillDockingCaption(dc, nullptr, FALSE, r); }},
        {"system_close", CSize(16, 14),
         [](Look& l, CDC* dc, const CRect& r) { l.DrawMenuSystemButton(dc, r, SC_CLOSE, 0); }},
        {"combo_drop", CSize(14, 18),
         [](Look& l, CDC* dc, const CRect& r) { l.DrawComboDropButton(dc, r, FALSE, FALSE, FALSE, nullptr); }},
        {"combo_drop_pressed", CSize(14, 18),
         [](Look& l, CDC* dc, const CRect& r) { l.DrawComboDropButton(dc, r, FALSE, TRUE, TRUE, nullptr); }},
        {"combo_border_hot", CSize(40, 18),
         [](Look& l, CDC* dc, const CRect& r) { l.DrawComboBoxBorder(dc, r, FALSE, TRUE, FALSE); }},
        {"check_unchecked", CSize(13, 13),
         [](Look& l, CDC* dc, const CRect& r) { l.DrawCheckBox(dc, r, 0, FALSE, FALSE, TRUE); }},
        {"check_checked", CSize(13, 13),
         [](Look& l, CDC* dc, const CRect& r) { l.DrawCheckBox(dc, r, 1, FALSE, FALSE, TRUE); }},
        {"check_mixed_disabled", CSize(13, 13),
         [](Look& l, CDC* dc, const CRect& r) { l.DrawCheckBox(dc, r, 2, FALSE, FALSE, FALSE); }},
        {"control_border", CSize(30, 18),
         [](Look& l, CDC* dc, const CRect& r) { l.DrawControlBorder(dc, r, nullptr, FALSE); }},
        {"edit_border_sunken", CSize(30, 18),
         [](Look& l, CDC* dc, const CRect& r) { l.DrawEditBoxBorder(dc, r, FALSE, TRUE); }},
        {"static_border", CSize(30, 18),
         [](Look& l, CDC* dc, const CRect& r) { l.DrawStaticBorder(dc, nullptr, r, FALSE); }},
        {"calculator_key", CSize(24, 20),
         [](Look& l, CDC* dc, const CRect& r) { l.DrawCalculatorButton(dc, r, nullptr, 2, 14); }},
        {"calculator_display", CSize(60, 20), [](Look& l, CDC* dc, const CRect& r) { l.FillCalculatorDisplay(dc, r); }},
        {"edit_clear_pressed", CSize(16, 16),
         [](Look& l, CDC* dc, const CRect& r) {
             // Receives the glyph colour the look hands back, which this cell does not use. The
             // button is a little smaller than the cell: 16 by 16 becomes 15 wide and 14 high.
             COLORREF glyph = 0;
             l.DrawEditClearButton(dc, CRect(r.left, r.top + 1, r.right - 1, r.bottom - 1), nullptr, 1, glyph);
         }},
        {"outlook_scroll_hot", CSize(20, 16),
         [](Look& l, CDC* dc, const CRect& r) {
             // The cell's rectangle is const, so the border call gets a copy it may change.
             CRect inner = r;
             l.DrawOutlookScrollButtonBorder(dc, inner, TRUE, FALSE);
         }},
        {"miniframe_caption_border", CSize(40, 16),
         [](Look& l, CDC* dc, const CRect& r) { l.DrawMiniFrameCaptionBorder(dc, nullptr, r); }},
        {"expando_expanded_hot", CSize(18, 18),
         [](Look& l, CDC* dc, const CRect& r) { l.DrawExpandoButton(dc, r, TRUE, TRUE, FALSE, TRUE); }},
        {"tooltip", CSize(40, 16),
         [](Look& l, CDC* dc, const CRect& r) {
             // Both colours are handed back for the caller's own text and frame; the cell shows
             // the fill and lets them go.
             COLORREF text = 0, border = 0;
             l.FillTooltip(dc, nullptr, r, text, border);
         }},
        {"scroll_thumb_hot", CSize(16, 30),
         [](Look& l, CDC* dc, const CRect& r) { l.DrawScrollBarThumb(dc, nullptr, r, FALSE, TRUE, FALSE, FALSE); }},
        {"scroll_track", CSize(16, 30),
         [](Look& l, CDC* dc, const CRect& r) { l.DrawScrollBarTrack(dc, nullptr, r, FALSE, FALSE, FALSE, FALSE, FALSE); }},
        {"slider_ticks", CSize(30, 8),
         [](Look& l, CDC* dc, const CRect& r) {
             // Ticks one pixel wide, 5 pixels apart, the first with its flag set. A cell 30 wide
             // holds six of them, at x 0 to 25; the step is not scaled, so a wider cell holds
             // more.
             for (int x = r.left; x < r.right; x += 5) l.DrawSliderTick(dc, nullptr, CRect(x, r.top, x + 1, r.bottom), x == r.left, FALSE);
         }},
        {"radio_checked_hot", CSize(13, 13),
         [](Look& l, CDC* dc, const CRect& r) { l.DrawRadioButton(dc, r, TRUE, TRUE, FALSE, TRUE); }},
        {"status_progress", CSize(60, 14),
         [](Look& l, CDC* dc, const CRect& r) {
             // 40 of a total of 100, so the bar shows both a done and an open part. COLORREF(-1)
             // passes no colour for the other two.
             l.DrawStatusBarProgress(dc, nullptr, r, 100, 40, globalData.clrHilite, COLORREF(-1), COLORREF(-1), FALSE);
         }},
        {"progress_background", CSize(60, 14),
         [](Look& l, CDC* dc, const CRect& r) {
             // The second rectangle is the done part, the left half: x 0 to 30 in a cell 60 wide.
             l.DrawProgressBarBackground(dc, nullptr, r, CRect(r.left, r.top, r.left + r.Width() / 2, r.bottom));
         }},
        {"group_box", CSize(60, 40),
         [](Look& l, CDC* dc, const CRect& r) { l.DrawGroupBox(dc, nullptr, r, CString(""), CRect()); }},
        {"popup_window_border", CSize(40, 24), [](Look& l, CDC* dc, const CRect& r) { l.DrawPopupWindowBorder(dc, nullptr, r); }},
        {"tabs_close_frame", CSize(14, 14), [](Look& l, CDC* dc, const CRect& r) { l.DrawTabsCloseButtonFrame(dc, r); }},
        {"separator", CSize(8, 22), [](Look& l, CDC* dc, const CRect& r) { l.DrawSeparator(dc, nullptr, r, TRUE); }},
        {"toolbar_separator", CSize(16, 26),
         [](Look& l, CDC* dc, const CRect& r) { DrawToolbarCell(l, dc, r, false); }},
        {"toolbar_gripper", CSize(16, 26), [](Look& l, CDC* dc, const CRect& r) { DrawToolbarCell(l, dc, r, true); }},
        {"popup_menu", CSize(60, 30), [](Look& l, CDC* dc, const CRect& r) { DrawPopupMenuCell(l, dc, r, TRUE); }},
        {"palette_menu", CSize(60, 30), [](Look& l, CDC* dc, const CRect& r) { DrawPopupMenuCell(l, dc, r, FALSE); }},
        {"status_pane_border", CSize(40, 16),
         [](Look& l, CDC* dc, const CRect& r) { l.DrawStatusBarPaneBorder(dc, nullptr, r, 0, 0); }},
        {"spin_vert_upper_pressed", CSize(16, 22), [](Look& l, CDC* dc, const CRect& r) { l.DrawSpinButton(dc, r, 1, FALSE, nullptr); }},
        {"spin_horz_disabled", CSize(30, 14), [](Look& l, CDC* dc, const CRect& r) { l.DrawSpinButton(dc, r, 0x10, TRUE, nullptr); }},
        {"tabs_3d_top", CSize(80, 22), [](Look& l, CDC* dc, const CRect& r) { DrawTabPair(l, dc, r, 0, TRUE); }},
        {"tabs_3d_bottom", CSize(80, 22), [](Look& l, CDC* dc, const CRect& r) { DrawTabPair(l, dc, r, 0, FALSE); }},
        {"tabs_curved_bottom", CSize(80, 22), [](Look& l, CDC* dc, const CRect& r) { DrawTabPair(l, dc, r, 6, FALSE); }},
        {"tabs_flat_top", CSize(80, 22),
         [](Look& l, CDC* dc, const CRect& r) {
             // Gives the DC a known brush before the tabs are drawn. The brush belongs to the
             // global data; on the sheet, RestoreDC takes it out of the DC again.
             dc->SelectObject(&globalData.brWindow);
             DrawTabPair(l, dc, r, 1, TRUE);
         }},
        {"tab_ctrl_tab_selected", CSize(40, 18),
         [](Look& l, CDC* dc, const CRect& r) { l.DrawTabCtrlTab(dc, nullptr, r, TRUE, FALSE, FALSE, FALSE); }},
        {"tab_ctrl_tab", CSize(40, 18),
         [](Look& l, CDC* dc, const CRect& r) { l.DrawTabCtrlTab(dc, nullptr, r, FALSE, FALSE, FALSE, FALSE); }},
        {"tab_close_pressed", CSize(14, 14),
         [](Look& l, CDC* dc, const CRect& r) { l.DrawTabOwnCloseButton(dc, r, nullptr, TRUE, TRUE, FALSE); }},
        {"tab_button_border_pushed", CSize(16, 16),
         [](Look& l, CDC* dc, const CRect& r) {
             // Copied for the same reason as in the other border cells: r itself cannot be
             // changed.
             CRect rect = r;
             l.DrawTabButtonBorder(dc, rect, TRUE, 0);
         }},
        {"tabs_area", CSize(30, 10), [](Look& l, CDC* dc, const CRect& r) { l.FillTabsArea(dc, nullptr, r); }},
        {"tab_marker", CSize(10, 10),
         [](Look& l, CDC* dc, const CRect& r) { l.DrawTabsScrollArrow(dc, nullptr, 0, r, 0, TRUE, FALSE); }},
        {"tabs_pointer_line", CSize(60, 20),
         [](Look& l, CDC* dc, const CRect& r) {
             // The active tab is the middle third, x 20 to 40 in a cell 60 wide, so the line shows
             // on both sides of it. Its address is passed, which is fine for the length of the
             // call.
             const CRect active(r.left + r.Width() / 3, r.top, r.right - r.Width() / 3, r.bottom);
             l.DrawTabsIndicatorLine(dc, nullptr, r, r.Height() / 2, &active);
         }},
        {"dialog_bottom_area", CSize(40, 24),
         [](Look& l, CDC* dc, const CRect& r) {
             ::FillRect(dc->GetSafeHdc(), &r, static_cast<HBRUSH>(l.GetDialogBackgroundBrush(nullptr).GetSafeHandle()));
             // Covers just the lower half, so the dialog background painted above stays visible
             // for comparison.
             l.FillDialogBottomArea(dc, nullptr, CRect(r.left, r.top + r.Height() / 2, r.right, r.bottom));
         }},
        {"message_box_buttons", CSize(40, 16),
         [](Look& l, CDC* dc, const CRect& r) { l.FillMessageBoxButtonArea(dc, nullptr, r); }},
        {"info_tip", CSize(16, 16), [](Look& l, CDC* dc, const CRect& r) { l.DrawControlInfoTip(dc, r, nullptr); }},
        {"light_box_close_hot", CSize(20, 20),
         [](Look& l, CDC* dc, const CRect& r) { l.DrawLightBoxFrame(dc, nullptr, r, TRUE, FALSE); }},
        {"indicator_dot", CSize(16, 16), [](Look& l, CDC* dc, const CRect& r) { l.DrawIndicatorDot(dc, r, FALSE); }},
        {"dpi_frame", CSize(20, 20),
         [](Look&, CDC* dc, const CRect& r) {
             // A static function that ignores the look, so this cell depends on the global colours
             // and the scale alone.
             CKTVisualManager::DrawDpiFrame(dc, r, globalData.clrBarDkShadow, globalData.clrBarFace, nullptr);
         }},
        {"pane_close_button", CSize(16, 16),
         [](Look& l, CDC* dc, const CRect& r) { DrawOwnGlyphButtonCell(l, dc, r, 5, FALSE, FALSE, FALSE); }},
        {"pane_pin_button_hot", CSize(16, 16),
         [](Look& l, CDC* dc, const CRect& r) { DrawOwnGlyphButtonCell(l, dc, r, 16, TRUE, FALSE, FALSE); }},
        {"pane_menu_button_pushed", CSize(16, 16),
         [](Look& l, CDC* dc, const CRect& r) { DrawOwnGlyphButtonCell(l, dc, r, 7, TRUE, TRUE, FALSE); }},
        {"pane_close_button_disabled", CSize(16, 16),
         [](Look& l, CDC* dc, const CRect& r) { DrawOwnGlyphButtonCell(l, dc, r, 5, FALSE, FALSE, TRUE); }},
        {"caption_button_hot", CSize(16, 16),
         [](Look& l, CDC* dc, const CRect& r) { DrawCaptionButtonCell(l, dc, r, TRUE, FALSE, TRUE); }},
        {"caption_button_pushed", CSize(16, 16),
         [](Look& l, CDC* dc, const CRect& r) { DrawCaptionButtonCell(l, dc, r, TRUE, TRUE, TRUE); }},
        {"caption_button_inactive", CSize(16, 16),
         [](Look& l, CDC* dc, const CRect& r) { DrawCaptionButtonCell(l, dc, r, FALSE, FALSE, FALSE); }},
        {"badge_count", CSize(30, 16), [](Look& l, CDC* dc, const CRect& r) { l.DrawBadge(dc, r, 25, 0xFF000000); }},
        {"badge_overflow", CSize(30, 16), [](Look& l, CDC* dc, const CRect& r) { l.DrawBadge(dc, r, 150, 0xFF000000); }},
        {"badge_dot", CSize(14, 14), [](Look& l, CDC* dc, const CRect& r) { l.DrawBadge(dc, r, INT_MAX, 0xFF000000); }},
        {"ribbon_tab_active", CSize(40, 20),
         [](Look& l, CDC* dc, const CRect& r) { DrawRibbonTabCell(l, dc, r, TRUE, FALSE); }},
        {"ribbon_tab_hot", CSize(40, 20), [](Look& l, CDC* dc, const CRect& r) { DrawRibbonTabCell(l, dc, r, FALSE, TRUE); }},
        {"ribbon_button_hot", CSize(30, 22),
         [](Look& l, CDC* dc, const CRect& r) { DrawRibbonButtonCell(l, dc, r, TRUE, FALSE); }},
        {"ribbon_button_pressed", CSize(30, 22),
         [](Look& l, CDC* dc, const CRect& r) { DrawRibbonButtonCell(l, dc, r, TRUE, TRUE); }},
        {"ribbon_panel", CSize(60, 40),
         [](Look& l, CDC* dc, const CRect& r) {
             // A default panel without buttons; the rectangle is copied because the cell's own is
             // const.
             CKTRibbonPanel panel;
             CRect rect = r;
             l.DrawRibbonPanel(dc, &panel, rect);
         }},
        {"ribbon_caption_button_hot", CSize(24, 18),
         [](Look& l, CDC* dc, const CRect& r) {
             CKTRibbonCaptionButton button;
             button.m_rect = r;
             // The command tells the look which of the caption buttons this is.
             button.m_nID = SC_CLOSE;
             button.m_bIsHighlighted = TRUE;
             l.DrawRibbonCaptionButton(dc, &button);
         }},
    };
}

}  // namespace

const std::vector<LookGalleryCell>& LookGalleryCells()
{
    // Built at the first call and kept for the rest of the process, so references and indexes into
    // it stay valid. That works across DPI changes because the sizes are stored unscaled.
    static const std::vector<LookGalleryCell> cells = MakeCells();
    return cells;
}

namespace {

// A muted green, so that places a cell leaves unpainted stand out from grey control faces.
constexpr uint32_t kGallerySheetBackground = 0xFF80C080u;
// In pixels and not scaled: at a higher DPI fewer cells fit in a row and the sheet grows in height
// instead.
constexpr int kGallerySheetWidth = 640, kGalleryGap = 4;

// Fills rows from left to right in list order and starts a new row when the next cell would not
// fit. At 96 DPI the first cell, 12 by 22, lies at (4, 4), the second, 22 wide, at (20, 4), and
// the third starts at x 46. The height comes back through the parameter, because the canvas can be
// made only once it is known.
std::vector<CRect> LayOutGallerySheet(int& height)
{
    std::vector<CRect> places;
    int x = kGalleryGap, y = kGalleryGap, row = 0;
    for (const LookGalleryCell& cell : LookGalleryCells()) {
        const CSize size = globalUtils.ScaleSizeForWindow(cell.size, nullptr);
        // The second condition keeps a cell wider than the sheet in the row it would start;
        // without it, an empty row would be put before it.
        if (x + size.cx + kGalleryGap > kGallerySheetWidth && x > kGalleryGap) {
            x = kGalleryGap;
            // The next row starts below the tallest cell of this one, and that maximum then begins
            // again at zero.
            y += row + kGalleryGap;
            row = 0;
        }
        places.emplace_back(CPoint(x, y), size);
        x += size.cx + kGalleryGap;
        row = std::max<int>(row, size.cy);
    }
    // Includes the last row, which no wrap has added to y, and a gap below it.
    height = y + row + kGalleryGap;
    return places;
}

}  // namespace

std::unique_ptr<marlevo::testkit::PixelCanvas> PaintLookGallerySheet(CKTVisualManager& look)
{
    int height = 0;
    const std::vector<CRect> places = LayOutGallerySheet(height);
    auto canvas = std::make_unique<marlevo::testkit::PixelCanvas>(kGallerySheetWidth, -height, kGallerySheetBackground);
    CDC dc;
    // Borrows the canvas's DC. It must be detached before dc goes out of scope, as the CDC
    // destructor deletes a DC it still holds.
    dc.Attach(canvas->dc());
    const std::vector<LookGalleryCell>& cells = LookGalleryCells();
    for (size_t index = 0; index < cells.size(); ++index) {
        const CRect place = places[index];
        // Saved for each cell, so that its clip, origin and selected objects are gone before the
        // next one draws.
        const int saved = dc.SaveDC();
        // Clips before the origin moves, because the clip rectangle is read in the coordinates
        // valid at that moment. After the move, a place at (20, 4) would be clipped at (40, 8).
        // The clip also keeps a cell from painting into its neighbours.
        dc.IntersectClipRect(place);
        dc.SetViewportOrg(place.TopLeft());
        // The cell draws from (0, 0) just as it does on a canvas of its own.
        cells[index].draw(look, &dc, CRect(CPoint(0, 0), place.Size()));
        dc.RestoreDC(saved);
    }
    dc.Detach();
    return canvas;
}

// Runs the layout again, so the result fits a sheet painted under the current DPI and not one
// painted before a change. A name that is not in the list gives an empty rectangle, which callers
// have to tell from a real place.
CRect LookGallerySheetPlace(const std::string& name)
{
    int height = 0;
    const std::vector<CRect> places = LayOutGallerySheet(height);
    const std::vector<LookGalleryCell>& cells = LookGalleryCells();
    for (size_t index = 0; index < cells.size(); ++index)
        if (cells[index].name == name) return places[index];
    return CRect();
}

::testing::AssertionResult LookGallerySheetMatchesGolden(CKTVisualManager& look, const std::string& name,
                                                         int tolerance)
{
    // Kept in a local because the surface below is made from its bitmap and needs it until the
    // comparison is done.
    const auto canvas = PaintLookGallerySheet(look);
    // The name picks the stored image and labels the result. As the sheet's size and content
    // change with the DPI, a look compared at two scales needs a name for each.
    const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/themes/golden/" + name + ".png";
    return marlevo::testkit::MatchesGolden(*marlevo::gdi::BitmapSurface(canvas->bitmap()), golden, tolerance, name);
}
