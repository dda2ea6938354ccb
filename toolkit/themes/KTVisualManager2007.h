// The skinned look: frames, bars, menus, the ribbon, panes and controls
// painted with bitmap skins and colours that come from a style description
// of the selected colour style (blue, black, aqua or silver), a resource of
// type "STYLE_XML" with its PNG images beside it in the same module. When no
// description could be loaded, or on a display of 8 bits per pixel or fewer,
// or with a high-contrast scheme, every operation draws as the gradient look
// it derives from (CanDrawSkins).
//
// The colour style is class-wide and survives look switches. The section
// readers are virtual, in the order the description is read, so a derived
// look can replace one of them.
// Thread contract: user-interface thread only; the class-wide state takes
// no lock.
#pragma once

#include "toolkit/graphics/KTControlRenderer.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include <initializer_list>
#include <vector>

#include "toolkit/themes/KTBitmapCache.h"
#include "toolkit/themes/KTFrameCaptionPainter.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/visual/KTGridColorData.h"
#include "toolkit/visual/KTToolTipParams.h"

class CKTTagManager;
class CKTTabWnd;

class CKTVisualManager2007 : public CKTVisualManager2003, public CKTFrameCaptionPainter {
    DECLARE_DYNCREATE(CKTVisualManager2007)

public:
    enum ColorStyle { ColorStyleBlue = 0, ColorStyleBlack = 1, ColorStyleAqua = 2, ColorStyleSilver = 3 };
    static constexpr COLORREF kNoColor = static_cast<COLORREF>(-1);
    static constexpr COLORREF kDefaultColor = 0xFF000000;
    static constexpr int kContextCategoryCount = 8;

    // The skins of one ribbon context-category colour.
    struct ContextCategoryStyle {
        CKTControlRenderer m_ctrlCaption;
        CKTControlRenderer m_ctrlBack;
        CKTControlRenderer m_ctrlTab;
        CKTControlRenderer m_ctrlBtnDefault;
        COLORREF m_clrCaptionText = kNoColor;
        COLORREF m_clrText = kNoColor;
        COLORREF m_clrTextHighlighted = kNoColor;
        COLORREF m_clrTextActive = kNoColor;
        CKTBitmapCache m_cacheBack;
        CKTBitmapCache m_cacheBtnDefault;
    };

    // A secondary look only answers and draws: it never becomes current.
    explicit CKTVisualManager2007(BOOL secondary = FALSE);
    ~CKTVisualManager2007() override;

    // ---- colour styles (class-wide) ----
    // FALSE only when the look is active and the style's description is missing.
    static BOOL SelectColorStyle(int style);
    static int GetColorStyle() { return m_nColorStyle; }
    static void LoadStyleFromModule(HINSTANCE module);
    // Forgets the module, goes back to blue and empties the image prefix.
    static void FreeStyleResources();
    static CString BuildStyleResourceName(int style);
    static CString MakeStyleResourceName(LPCSTR imageName);
    // The current look exists and is this look or one derived from it.
    static BOOL IsLookActive();

    // More than 8 bits per pixel, no high-contrast scheme and a style loaded.
    BOOL CanDrawSkins() const;
    // The record of a ribbon context colour: 1 to 7 give records 0 to 6,
    // every other colour the "none" record (7).
    ContextCategoryStyle& GetContextCategoryStyle(int color);

    // ---- overrides of the base operations ----
    void UpdateColors() override;
    // Rounded corners: 9 for frames, 3 for popup menus, none when maximised;
    // MDI children and skinned dialogs only at the top; FALSE for the
    // ribbon bar and whenever no style is loaded.
    BOOL UpdateFrameRegion(CWnd* frame, CSize windowSize, BOOL redraw = TRUE) override;
    // ---- non-client area of frames, MDI children and skinned dialogs ----
    // With skins and without desktop composition the look paints the
    // frames' borders, as thick as the border skin's sides.
    BOOL IsOwnerDrawnFrame() override;
    CSize GetOwnerDrawnFrameBorderSize(CWnd* frame) override;
    // TRUE with skins unless desktop composition is on and used (then only
    // for a frame whose ribbon replaces the caption, from Windows 10 on).
    BOOL IsFrameCaptionOwnerDrawn(CWnd* frame) override;
    // The style's caption button size (small for tool windows) at the
    // frame's DPI.
    CSize GetFrameCaptionButtonSize(CWnd* frame) override;
    // The caption (or the ribbon's caption strip), the border skin by kind
    // and active state and the status-bar strip, in the window's DC.
    using CKTVisualManager2003::DrawFrameCaption;
    BOOL DrawFrameCaption(CWnd* frame, const std::vector<CKTFrameCaptionButton*>& buttons,
                          const CRect& repaint) override;
    // ---- bars, status bar and highlight fills ----
    void FillBarBackground(CDC* dc, CWnd* bar, CRect client, CRect fill) override;
    void DrawBarGripper(CDC* dc, CRect rect, BOOL horizontal, CWnd* bar) override;
    void DrawSeparator(CDC* dc, CWnd* bar, CRect rect, BOOL horizontal) override;
    void DrawStatusBarPaneBorder(CDC* dc, CWnd* bar, CRect rect, UINT id, UINT style) override;
    COLORREF GetStatusBarPaneTextColor(UINT style, COLORREF text, COLORREF disabledText) override;
    void DrawStatusBarSizeBox(CDC* dc, CWnd* bar, CRect rect) override;
    void DrawTearOffCaption(CDC* dc, CRect rect, BOOL hot) override;
    int GetShowAllButtonHeight(int imageHeight) override;
    void DrawShowAllButton(CDC* dc, CRect rect) override;
    // The highlight, pressed and checked brushes (and any fill of a
    // customise button) become the style's gradients.
    void FillWithBrushColor(CDC* dc, CRect rect, CBrush* brush, void* button) override;

    // As IsOwnerDrawnFrame: skins and no desktop composition.
    BOOL IsOwnerDrawnStatusBar() override;

    // ---- docking captions, floating frames, popup windows, date-time ----
    // Translucent markers (2) on a colour screen without high contrast
    // where layered windows exist, from Windows Vista on; else 1.
    int GetSmartDockingTheme() override;
    // A horizontal gradient out to the ends and back: the caption colours
    // in the blue style, the bar highlight and light colours in the others.
    void FillCaptionStrip(CDC* dc, CRect rect) override;
    COLORREF FillDockingCaption(CDC* dc, CWnd* pane, BOOL active, CRect rect) override;
    COLORREF FillMiniFrameCaption(CDC* dc, CWnd* miniFrame, CRect rect, BOOL active, BOOL holdsToolBar) override;
    void DrawMiniFrameBorder(CDC* dc, CWnd* miniFrame, CRect rect, CSize borderSize, int previewKind) override;
    void DrawMiniFrameCaptionBorder(CDC* dc, CWnd* miniFrame, CRect rect) override;
    void FillPopupWindow(CDC* dc, CWnd* popup, CRect rect) override;
    COLORREF GetPopupWindowCaptionTextColor(CWnd* popup, BOOL forButton) override;
    COLORREF DrawPopupWindowLink(CDC* dc, CRect& rect, CWnd* popup) override;
    void DrawDateTimeDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot, CWnd* window) override;
    void FillDateTimeList(CDC* dc, CRect rect, COLORREF& text, COLORREF& hotText, COLORREF& selectedText) override;

    // ---- popup menus ----
    void DrawMenuBorder(CDC* dc, CWnd* menu, CRect rect) override;
    COLORREF DrawMenuGroupCaption(CDC* dc, CRect rect) override;
    // The image column of a popup menu (the toolbar face); the menu's text colour.
    virtual COLORREF FillMenuImageMargin(CDC* dc, CWnd* menuBar, CRect rect);
    void FillMenuImageColumn(CDC* dc, CRect& rect) override;
    void DrawMenuImageArea(CDC* dc, const CKTLookButtonState& button, CRect rect, BOOL highlighted,
                           BOOL radio) override;
    void DrawMenuItemSeparatorMark(CDC* dc, CRect rect, BOOL highlighted) override;
    void DrawMenuResizeBar(CDC* dc, CRect rect, int flags) override;
    void DrawMenuScrollButton(CDC* dc, CRect rect, BOOL down, BOOL highlighted, BOOL pressed, BOOL disabled) override;
    COLORREF GetGrayTextColor() override;
    COLORREF GetMenuItemTextColor(BOOL disabled) override;
    COLORREF GetMenuItemTextColorByState(CWnd* button, BOOL highlighted, BOOL disabled) override;
    void FillMenuButtonInterior(CDC* dc, CRect rect, BOOL disabled = FALSE) override;
    using CKTVisualManagerXP::DrawMenuSystemButton;
    void DrawMenuSystemButton(CDC* dc, CRect rect, UINT command, UINT style, BOOL hot) override;

    // ---- toolbar, menu-bar and menu buttons ----
    using CKTVisualManager2003::DrawButtonBorder;
    void DrawButtonBorder(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state) override;
    void DrawMenuButtonBorder(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state) override;
    void DrawMenuItemButtonBorder(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state) override;
    void FillButtonInterior(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state) override;
    void DrawMenuButtonSplitLine(CDC* dc, CKTMenuButtonLookQueries* button, CRect strip, int state,
                                 BOOL vertical) override;
    COLORREF GetToolbarButtonTextColor(const CKTLookButtonState& button, int state) override;

    // ---- check boxes, radio buttons, progress bars, combo, edit and spin ----
    BOOL DrawThemedCheckBox(CDC* dc, CRect rect, BOOL hot, int checkState, BOOL enabled, BOOL pressed) override;
    BOOL DrawThemedRadioButton(CDC* dc, CRect rect, BOOL hot, BOOL checked, BOOL enabled, BOOL pressed) override;
    // A marquee draws the infinity skin's image for the position's share of
    // the range; a range that is empty or reversed, or a skin without
    // images, leaves only the background.
    BOOL DrawThemedProgressBar(CDC* dc, CRect rect, CRect filled, BOOL vertical, BOOL marquee, int position,
                               int minimum, int maximum) override;
    void DrawComboDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot, CWnd* button) override;
    void DrawComboBoxBorder(CDC* dc, CRect rect, BOOL disabled, BOOL hot, BOOL pressed) override;
    // highlighted: the box has the mouse or the focus.
    void DrawEditBoxBorder(CDC* dc, CRect rect, BOOL disabled, BOOL highlighted) override;
    void FillSpinButton(CDC* dc, CWnd* spin, CRect rect, BOOL disabled) override;
    void DrawSpinButton(CDC* dc, CRect rect, int state, BOOL horizontal, CWnd* window) override;

    // ---- push buttons, clear buttons, group boxes and dialogs ----
    void DrawButtonBackground(CDC* dc, CRect rect, CWnd* button, COLORREF& text) override;
    BOOL DrawEditClearButton(CDC* dc, CRect rect, CWnd* edit, int state, COLORREF& glyphColor) override;
    void DrawClearButton(CDC* dc, CWnd* button, CRect rect) override;
    void DrawGroupBox(CDC* dc, CWnd* group, CRect rect, const CString& caption, CRect captionRect) override;
    void DrawControlBorder(CDC* dc, CRect rect, CWnd* window, BOOL onGlass) override;
    // A control drawn by the look: the toolbar button skin by custom-draw
    // state (selected, hot, the other hot state); a disabled one gets none.
    void DrawThemedControlFrame(CDC* dc, CWnd* window, CRect rect, int state) override;
    void GetCheckBoxSize(CSize& size) override;
    void GetEditColorsForward(COLORREF& normal, COLORREF& hot, BOOL flag = FALSE) override;
    void DrawMenuButtonFrame(CDC* dc, CWnd* button, CRect rect) override;
    // A separator across the rectangle's longer side.
    void DrawListBoxExtra(CDC* dc, CWnd* listBox, CRect rect) override;
    // A dialog separator: the two-tone line of the bar shadow and light colours.
    void OnDrawDlgSeparator(CDC* dc, CWnd* control, CRect rect, BOOL horizontal) override;
    CBrush& GetDialogBackgroundBrush(CWnd* dialog) override;
    BOOL FillDialogBackground(CDC* dc, CWnd* dialog, CRect rect) override;
    void DrawDialogSizeGrip(CDC* dc, CWnd* dialog, CRect rect) override;
    HBRUSH GetDialogControlColors(CWnd* dialog, COLORREF& text) override;
    COLORREF GetMessageBoxBackgroundColor() override;
    static int PushButtonImage(BOOL disabled, BOOL checked, BOOL isDefault, BOOL hot, BOOL focused, BOOL pressed);
    // Today's planner caption: two halves, each from its start colour to its
    // finish colour and back (side by side unless vertical).
    static void PaintPlannerTodayHalves(CDC* dc, const CRect& rect, bool vertical, COLORREF start1,
                                        COLORREF finish1, COLORREF start2, COLORREF finish2);

    // ---- sliders, calculator and list-box pins ----
    void DrawSliderThumb(CDC* dc, CWnd* slider, CRect rect, BOOL hot, BOOL pressed, BOOL disabled, BOOL vertical,
                         BOOL bothSides, BOOL leftOrTop, BOOL onGlass) override;
    void DrawSliderChannel(CDC* dc, CWnd* slider, BOOL vertical, CRect rect, BOOL onGlass) override;
    COLORREF GetSliderFillColor(CWnd* slider, BOOL disabled) override;
    // The thumb's fill and outline colours, by state, for a slider drawn in
    // the look's style (or none).
    COLORREF GetSliderChannelColor(CWnd* slider, BOOL hot, BOOL pressed, BOOL disabled) override;
    COLORREF GetSliderTickColor(CWnd* slider, BOOL hot, BOOL pressed, BOOL disabled) override;
    void DrawCalculatorButton(CDC* dc, CRect rect, void* button, int kind, int command) override;
    BOOL FillCalculatorDisplay(CDC* dc, CRect rect) override;
    COLORREF GetCalculatorButtonTextColor(BOOL memoryKey, int command) override;
    // The size of one pin image.
    void GetListBoxItemPadding(CSize& size) override;
    void DrawListBoxItemPin(CDC* dc, CRect rect, BOOL pinned, BOOL hot, BOOL dimmed) override;

    // ---- tab windows and tab controls ----
    // How the look sees a tab window: skinned (a CKTTabWnd while the look
    // draws skins, of none of the slanted, compact slanted, curved, pointer
    // and frameless styles and with no tab of its own colour), flat, and a
    // property-sheet tab strip without the look-style flag ("plain").
    struct TabWindowKind {
        CKTTabWnd* tabs = nullptr;
        bool skinned = false, flat = false, propertySheet = false, plainSheet = false, onTop = true;
        int style = 0;
        bool ownColours = false;
    };
    TabWindowKind ClassifyTabWindow(CWnd* tabs) const;
    void FillTabsBackground(CDC* dc, CWnd* tabs, CRect rect) override;
    void DrawTab(CDC* dc, CRect& rect, int tab, BOOL active, CWnd* tabs) override;
    void FillTabInterior(CDC* dc, CRect rect, CBrush* brush, int tab, BOOL active, CWnd* tabs) override;
    void DrawTabCloseButton(CDC* dc, CRect rect, CWnd* tabs, int glyph, BOOL highlighted, BOOL pressed) override;
    using CKTVisualManager2003::FillTabButton;
    void FillTabButton(CDC* dc, CWnd* tabs, CRect rect, BOOL pressed, BOOL highlighted) override;
    void DrawTabButtonBorder(CDC* dc, CRect& rect, BOOL buttonPushed, UINT state, CWnd* tabs = nullptr) override;
    // The dot markers: shape 0 the ellipse skin's interior centred, 1 the
    // rectangle skin whole.
    void DrawTabsScrollArrow(CDC* dc, CWnd* tabs, int shape, CRect rect, int tab, BOOL hot, BOOL selected) override;
    void GetTabColors(CWnd* tabs, BOOL barColors, COLORREF& face, COLORREF& dark, COLORREF& text, COLORREF& highlight,
                      COLORREF& darkShadow, COLORREF& light, CBrush*& faceBrush, CBrush*& darkShadowBrush) override;
    COLORREF GetTabTextColor(CWnd* tabs, int tab, BOOL active) override;
    int GetTabCloseButtonOffset(CWnd* tabs) override;
    BOOL FillTabAreaFlat(CDC* dc, CWnd* tabs, CRect rect) override;
    COLORREF GetTabCtrlBorderColor(CWnd* tabCtrl) override;
    COLORREF GetTabCtrlTextColor(CWnd* tabCtrl, BOOL selected, BOOL buttonStyle) override;
    void DrawTabCtrlTab(CDC* dc, CWnd* tabCtrl, CRect rect, BOOL selected, BOOL hot, BOOL pressed, BOOL separator) override;
    // The two pieces of DrawTab; both leave the content rectangle in rect
    // and answer the text colour of the content.
    COLORREF DrawFlatTabSkin(CDC* dc, CRect& rect, int tab, BOOL active, const TabWindowKind& kind);
    COLORREF Draw3DTabSkin(CDC* dc, CRect& rect, int tab, BOOL active, const TabWindowKind& kind);

    // ---- tasks pane, Outlook bar and caption bar ----
    // Group captions in the caption gradients (tool-box captions in the
    // toolbar's), separator tasks as a faded line, the scroll button skin.
    void DrawTasksPaneGroup(CDC* dc, CKTTasksPaneGroup* group, BOOL highlighted, BOOL selected,
                            BOOL collapsible) override;
    void DrawTasksPaneTask(CDC* dc, CKTTasksPaneTask* task, CImageList* icons, BOOL hot,
                           BOOL selected = FALSE) override;
    void DrawTasksPaneScrollButton(CDC* dc, CRect rect, int extension, int glyph, BOOL hot) override;
    // The Outlook bar's page buttons: the page skin, or the highlight
    // gradients without it; the text colour by state.
    COLORREF FillOutlookScrollButton(CDC* dc, CRect rect, BOOL hot, BOOL pressed) override;
    void DrawOutlookScrollButtonBorder(CDC* dc, CRect& rect, BOOL hot, BOOL pressed) override;
    void FillOutlookPageButton(CDC* dc, CRect rect) override;
    COLORREF FillOutlookPageButtonInterior(CDC* dc, CRect rect, COLORREF& text) override;
    COLORREF DrawOutlookCaptionButton(CDC* dc, CRect rect, BOOL highlighted, BOOL pressed, BOOL onCaption) override;
    COLORREF GetCaptionBarTextColor(BOOL messageBar) override;
    // A gradient from the bar's own colour to half as light again, or from
    // the bar face to white.
    void FillCaptionBar(CDC* dc, COLORREF ownColor, CRect rect) override;
    COLORREF FillCaptionBarButton(CDC* dc, CRect rect, BOOL flatMode, BOOL disabled, BOOL pressed, BOOL highlighted,
                                  BOOL messageBar, BOOL messageButton) override;

    // ---- grid colours and parts ----
    COLORREF FillGridColumnChooser(CDC* dc, CRect rect) override;
    COLORREF FillGridGroupByBox(CDC* dc, CRect rect) override;
    COLORREF GetGridLineColor(BOOL barColors) override;
    // The menu group background, else the bar background; with or without skins.
    CBrush& GetGridCaptionBrush(CWnd* grid) override;
    // A fixed green, whatever the style.
    void FillGridLockedItem(CWnd* grid, CDC* dc, CRect rect) override;
    // The border of the style's selection colours; the gradient look's
    // colour while that is unset, so that no pen is made from -1.
    COLORREF GetGridSelectionColor(CWnd* grid) override;
    // The leading members of the style's record; the grid keeps the rest.
    BOOL GetGridDefaultColors(CKTGridColorData& colors, CWnd* grid = nullptr) override;
    COLORREF GetGridLinkColor2(BOOL hot) override;
    // Header cells in the header gradients with the separator pen (full
    // height for a grid with header style 0x100); the select-all corner with
    // its sign; group-by items; the filter row.
    void FillGridColumnHeader(CDC* dc, CWnd* grid, CRect rect) override;
    void FillGridRowHeader(CDC* dc, CWnd* grid, CRect rect) override;
    BOOL DrawGridColumnHeaderBorder(CDC* dc, CWnd* grid, CRect rect, BOOL pressed = FALSE) override;
    BOOL DrawGridRowHeaderBorder(CDC* dc, CWnd* grid, CRect rect, BOOL pressed) override;
    void FillGridSelectAllArea(CDC* dc, CWnd* grid, CRect rect, BOOL pressed = FALSE) override;
    void DrawGridSelectAllMarkForward(CWnd* grid, CDC* dc, CRect rect, BOOL pressed = FALSE) override;
    void DrawGridSelectAllMark(CWnd* grid, CDC* dc, CRect rect, COLORREF color) override;
    BOOL DrawGridSelectAllBorder(CDC* dc, CWnd* grid, CRect rect, BOOL pressed = FALSE) override;
    void DrawGridGroupByItem(CWnd* grid, CDC* dc, CRect rect) override;
    void FillGridFilterRow(CWnd* grid, CDC* dc, CRect rect) override;
    // The base fill; the text colour by the grid's layout flag and whether it sits on a dialog.
    COLORREF FillGridRowBackground(CDC* dc, CWnd* grid, CRect rect, BOOL selected) override;
    COLORREF GetGridHeaderColors(CWnd* grid) override;
    // 0xFF000000 as the colour stands for the style's planner work colour.
    void GetGridAlternateColors(CWnd* grid, CKTGridColorSet& colors, COLORREF color) override;
    // ---- colour sets of the calendar, gauges and switch ----
    void GetCalendarColors(CWnd* calendar, CKTCalendarColors& colors) override;
    void GetGaugeColors(CKTGaugeColorRecord& colors) override;
    void GetSwitchColors(CKTSwitchColors& colors) override;
    void GetCircularGaugeColors(CKTCircularGaugeColors& colors) override;
    void GetLinearGaugeColors(CKTLinearGaugeColors& colors) override;
    void GetTilesColors(CKTTilesColors& colors) override;
    COLORREF GetListTextColor(CWnd* list) override;
    // 1 disabled, 0 highlighted, else 5.
    int GetExplorerNavButtonState(BOOL highlighted, BOOL pressed, BOOL disabled) override;
    // For a breadcrumb in the look's style: the progress skin widened to the control's width, ending at the progress.
    void DrawBreadcrumbProgress(CDC* dc, CWnd* breadcrumb, CRect clip, CRect rect) override;

    // ---- headers, lists, trees, the MDI client area and tooltips ----
    // Headers: only a CKTHeaderCtrl with its look-style flag (or none).
    COLORREF GetHeaderItemTextColor(CWnd* header, BOOL pressed, BOOL hot) override;
    void DrawHeaderItem(CWnd* header, CDC* dc, CRect& rect, BOOL pressed, BOOL hot, BOOL buttonColors) override;
    int GetListBoxItemExtraHeight(CWnd* listBox) override;
    // highlighted: the item under the mouse; a disabled item ignores the rest.
    COLORREF DrawListBoxItem(CDC* dc, CWnd* listBox, CRect rect, BOOL itemEnabled, BOOL highlighted,
                             BOOL selected) override;
    COLORREF DrawComboBoxItem(CDC* dc, CWnd* combo, int index, CRect rect, BOOL highlighted, BOOL selected) override;
    CBrush& GetListBackgroundBrush(CWnd* list) override;
    // Selected shell-list items, tree items and other items: the ribbon
    // combo button's highlight in a focused window, else bar colours; no
    // colour (-1) without skins, but the flat look's for plain items.
    COLORREF GetShellItemBackColor(CWnd* list) override;
    COLORREF GetShellItemTextColor(CWnd* list) override;
    COLORREF GetTreeItemBackgroundColor(CWnd* tree, BOOL selected = FALSE, BOOL active = FALSE,
                                        BOOL disabled = FALSE) override;
    COLORREF GetTreeItemTextColor(CWnd* tree, BOOL selected = FALSE, BOOL active = FALSE,
                                  BOOL disabled = FALSE) override;
    COLORREF GetItemBackgroundColor(void* item, BOOL selected) override;
    COLORREF GetItemTextColor(void* item, BOOL selected) override;
    // Filled only when the style gave the client area a colour.
    BOOL FillMDIClientArea(CDC* dc, CRect rect) override;
    COLORREF GetMDIClientBackColor() override;
    // The style's tooltip parameters, when its description had them.
    BOOL GetTooltipParams(CKTToolTipParams& params, UINT type) override;
    // Items lower than the skin's corners (list box) or one image (combo
    // box) get flat fills instead of the small ribbon button's skin.
    void FillItemHighlight(CDC* dc, const CRect& rect, BOOL selected);

    // ---- scroll bars ----
    void DrawScrollBarTrack(CDC* dc, CWnd* scrollBar, CRect rect, BOOL horizontal, BOOL upper, BOOL hot,
                            BOOL pressed, BOOL disabled) override;
    void DrawScrollBarButton(CDC* dc, CWnd* scrollBar, CRect rect, BOOL horizontal, BOOL hot, BOOL pressed,
                             BOOL first, BOOL disabled) override;
    void DrawScrollBarThumb(CDC* dc, CWnd* scrollBar, CRect rect, BOOL horizontal, BOOL hot, BOOL pressed,
                            BOOL disabled) override;
    // The skins of a scroll bar: orientation, and variant 0 for a bar of
    // style 2, else 1.
    struct ScrollBarSkins {
        int variant;
        CKTControlRenderer *back, *item, *thumb, *icon;
    };
    ScrollBarSkins ScrollBarSkinsFor(CWnd* scrollBar, BOOL horizontal);
    static BOOL IsScrollBarHot(CWnd* scrollBar);
    // A button's arrow glyph and the glyph variant it is drawn in.
    void ScrollBarGlyph(const ScrollBarSkins& skins, CWnd* scrollBar, BOOL horizontal, BOOL first, int& glyph,
                        int& state);

    // ---- the ribbon: caption, application button, tabs and categories ----
    COLORREF GetRibbonCaptionTextColor(CKTRibbonBar* bar, BOOL active, BOOL maximized) override;
    CSize GetRibbonMainButtonOffset(CWnd* ribbon) override;
    BOOL IsRibbonCaptionTextCentered(CKTRibbonBar* bar) override;
    int GetRibbonQATExtraWidth() override;
    int GetRibbonCaptionQATRightMargin() override;
    CSize GetRibbonCategoryMargins() override;
    COLORREF DrawRibbonCaptionBorder(CDC* dc, CKTRibbonBar* bar, CRect rect) override;
    void DrawRibbonCaptionButton(CDC* dc, CKTRibbonCaptionButton* button) override;
    void DrawRibbonCaptionText(CDC* dc, CKTRibbonBar* bar, CRect& rect) override;
    void DrawRibbonMainButtonBackground(CDC* dc, CKTRibbonButton* button) override;
    void DrawRibbonMainButton(CDC* dc, CKTRibbonButton* button, CRect rect, const CString& text) override;
    COLORREF DrawRibbonTab(CDC* dc, CKTRibbonTab* tab, BOOL active) override;
    void FillRibbonCategoryBackground(CDC* dc, CKTRibbonCategory* category, CRect& rect) override;
    void DrawRibbonCategoryScroll(CDC* dc, CKTRibbonCategoryScroll* scroll) override;
    COLORREF DrawRibbonContextCaption(CDC* dc, CKTRibbonContextCaption* caption) override;
    // The tab skin's image: 0-2 inactive (normal, hot, hot and pressed), 3
    // active, 4 active and hot.
    static int RibbonTabImage(bool active, bool hot, bool pressed);
    BOOL IsRibbonCaptionBackdropShown(CKTRibbonBar* bar) const;
    // The ribbon bar an element sits on: its parent window when that is a
    // ribbon bar, else the bar that owns it; null without an element.
    static CKTRibbonBar* RibbonBarOf(const CKTBaseRibbonElement* element);

    // ---- the ribbon: panels, buttons and galleries ----
    COLORREF DrawRibbonPanel(CDC* dc, CKTRibbonPanel* panel, CRect& rect) override;
    void DrawRibbonPanelCaption(CDC* dc, CKTRibbonPanel* panel, CRect& rect) override;
    void DrawRibbonLaunchButton(CDC* dc, CKTRibbonButton* launch, CKTRibbonPanel* panel) override;
    void DrawRibbonDefaultPanelButton(CDC* dc, CKTRibbonDefaultPanelButton* button) override;
    void DrawRibbonDefaultPanelButtonArrow(CDC* dc, CKTRibbonDefaultPanelButton* button, CRect rect) override;
    COLORREF FillRibbonButton(CDC* dc, CKTRibbonButton* button) override;
    COLORREF DrawRibbonRecentFileButton(CDC* dc, CKTRecentFileButton* button, BOOL& light) override;
    void DrawRibbonRecentFileButtonBorder(CDC* dc, CKTRecentFileButton* button) override;
    COLORREF GetRibbonEditBackColor(CWnd* window, BOOL focused, BOOL highlighted, BOOL disabled) override;
    void DrawRibbonButtonBorder(CDC* dc, CKTRibbonButton* button) override;
    void FillRibbonPaletteButton(CDC* dc, CKTRibbonPaletteButton* button, CRect rect) override;
    void DrawRibbonPaletteIcon(CDC* dc, CKTRibbonPaletteIcon* icon) override;
    void DrawRibbonPaletteButtonBorder(CDC* dc, CKTRibbonPaletteButton* button, CRect rect) override;
    COLORREF GetRibbonTabRowButtonTextColor(CKTBaseRibbonElement* element) override;
    COLORREF GetRibbonButtonTextColor(BOOL disabled, CKTBaseRibbonElement* element) override;
    // A plain element (compact or alone, not checked, dropped or highlighted) in the black style.
    int GetRibbonButtonExtra5(CKTBaseRibbonElement* element) override;
    BOOL IsBlackColorStyle() override;
    COLORREF DrawRibbonButtonsGroup(CDC* dc, CKTRibbonButtonsGroup* group, CRect rect) override;
    void DrawIndicatorDot(CDC* dc, CRect rect, BOOL disabled) override;
    void DrawRibbonCheckMark(CDC* dc, CKTBaseRibbonElement* element, CRect rect) override;
    void DrawRibbonRadioMark(CDC* dc, CKTBaseRibbonElement* element, CRect rect) override;
    // The images a skin holds: its image count, or for a one-image list
    // the bitmap's height in skin images (0 when it cannot be read).
    static int GetImageCount(const CKTControlRenderer& skin);

    // A ribbon button's states as the button fill combines them.
    struct RibbonButtonStates {
        bool menuMode = false, focused = false, disabled = false, pressed = false, hot = false;
        bool checked = false, droppedDown = false, isDefault = false, commandHot = false, menuHot = false;
        int groupPosition = 0;
    };
    static constexpr int kNoImage = -1;
    // The command part's and the menu part's image (kNoImage: not drawn).
    struct RibbonPartImages {
        int command, menu;
    };
    static RibbonButtonStates CombineRibbonButtonStates(const CKTRibbonButton& button);
    RibbonPartImages GroupedSplitImages(const RibbonButtonStates& states, BOOL elementChecked) const;
    RibbonPartImages SplitImages(const RibbonButtonStates& states) const;
    static int GroupButtonImage(const RibbonButtonStates& states);

protected:
    // A background through its cache (keyed on the skin's width and the
    // height, three-part draw), or the skin itself when no entry can be made.
    void DrawCachedBackground(CDC* dc, CKTControlRenderer& skin, CKTBitmapCache* cache, const CRect& rect,
                              UINT image);
    // A button skin through its cache (keyed on the rectangle's size).
    void DrawCachedButton(CDC* dc, CKTControlRenderer& skin, CKTBitmapCache* cache, const CRect& rect, UINT image);

public:

    // ---- the ribbon: status bar, sliders, key tips and application menu ----
    // Four yes/no questions answered by the skin test: scroll bars hand
    // their drawing to this look, tab windows follow the mouse, a disabled
    // element's key tip is translucent, and dialog separators (etched lines,
    // list captions, the message box's button area) are drawn by the look.
    BOOL IsOwnerDrawnScrollBar() override;
    BOOL IsTabHotTrackingWanted() override;
    BOOL IsKeyTipOfDisabledTranslucent() const override;
    BOOL IsOwnerDrawDlgSeparator(CWnd* control) override;
    COLORREF FillRibbonBackstageArea(CDC* dc, CRect rect) override;
    COLORREF GetRibbonBackstageTextColor() override;
    COLORREF FillRibbonMainPanelButton(CDC* dc, CKTRibbonButton* button) override;
    void DrawRibbonMainPanelButtonBorder(CDC* dc, CKTRibbonButton* button) override;
    void DrawRibbonMainPanelFrame(CDC* dc, CKTRibbonMainPanel* panel, CRect& rect) override;
    void FillRibbonMainPanelArea(CDC* dc, CKTRibbonMainPanel* panel, CRect rect) override;
    void FillRibbonMainPanelBackground(CDC* dc, CKTRibbonMainPanel* panel, CRect rect) override;
    COLORREF DrawRibbonStatusBarPane(CDC* dc, CKTRibbonStatusBar* bar, CKTRibbonButton* pane) override;
    COLORREF GetRibbonStatusBarTextColor(CWnd* bar) override;
    COLORREF GetRibbonHyperlinkColor(CKTBaseRibbonElement* element) override;
    void DrawRibbonZoomButton(CDC* dc, CKTRibbonSlider* slider, CRect rect, BOOL minus, BOOL hot, BOOL pressed,
                              BOOL disabled) override;
    void DrawRibbonSliderChannel(CDC* dc, CKTRibbonSlider* slider, CRect rect) override;
    void DrawRibbonSliderThumb(CDC* dc, CKTRibbonSlider* slider, CRect rect, BOOL hot, BOOL pressed,
                               BOOL disabled) override;
    void DrawRibbonProgressBar(CDC* dc, CKTRibbonProgressBar* progress, CRect bar, CRect filled,
                               BOOL vertical) override;
    void FillRibbonPanelMenuBackground(CDC* dc, CKTRibbonPanelMenuBar* bar, CRect rect) override;
    int GetPopupMenuBorderSize(CWnd* popupBar) override;
    // Key tips are drawn upper-cased; a text that cannot be read as UTF-8
    // keeps those bytes as they are.
    void DrawRibbonKeyTip(CDC* dc, CKTBaseRibbonElement* element, CRect rect, const CString& text) override;
    static CString UpperKeyTip(const CString& text);
    static UINT StatusPaneImage(bool pressed, bool hot, bool checked);
    void DrawRibbonComboDropButton(CDC* dc, CKTRibbonComboBox* combo, CRect rect, BOOL disabled, BOOL hot,
                                   BOOL pressed) override;
    // The border of a popup whose bar is a ribbon panel menu bar; FALSE for
    // any other popup, which then gets the menu border of its origin.
    BOOL DrawRibbonPopupBorder(CDC* dc, CWnd* menu, const CRect& rect);
    CKTControlRenderer& SliderThumbSkin(const CKTRibbonSlider& slider);

    // The two values the planner views hand over before painting.
    virtual void SetPlannerViewState(int mode, int flag);
    // The look's planner options while its style is in use.
    DWORD GetPlannerDrawFlags() override;
    // ---- planner view colours ----
    // The view's own colour, or the style's work colour.
    COLORREF GetPlannerViewColor(COLORREF own) override;
    COLORREF GetPlannerViewColorUnchanged(COLORREF own) override;
    // The view colour made pastel: light for the day view (type 0), soft
    // for the others.
    COLORREF GetPlannerViewColorMixed(COLORREF own) override;
    // The planner parts: captions in the today colours or shades of the
    // view colour, the non-client bars in the style's planner colours,
    // working areas and hour lines in the pastel, deep and medium-deep shades.
    COLORREF FillPlannerCaption(CDC* dc, CWnd* view, CRect rect, BOOL today, BOOL selected, BOOL noBorder,
                                BOOL vertical) override;
    // The views' day captions (hot: today; the last flag: the halves one
    // above the other) are the caption fill above; the rectangle comes back
    // as it went. Without skins the gradient look's frame.
    COLORREF DrawPlannerAppointmentFrame(CDC* dc, CWnd* view, CRect& rect, BOOL selected, BOOL hot, BOOL noLine,
                                         BOOL horizontal) override;
    void DrawPlannerCaption(CDC* dc, CWnd* view, CRect rect, const CString& text, COLORREF textColor, int alignment,
                            BOOL selected) override;
    void FillPlannerTimeBar(CWnd* view, CDC* dc, CRect rect, BOOL working, int plannerKind, COLORREF own) override;
    COLORREF GetPlannerDarkColor(CWnd* view, BOOL first, DWORD flags, COLORREF defaultColor) override;
    COLORREF GetPlannerWorkingColor(CWnd* planner, BOOL working, BOOL hourLine) override;
    COLORREF FillPlannerWeekBar(CDC* dc, CWnd* planner, CRect rect, COLORREF& line) override;
    void FillPlannerDayCaption(CDC* dc, CWnd* view, CRect rect, BOOL scheduleView) override;
    void FillPlannerMonthCaption(CDC* dc, CWnd* planner, CRect rect) override;
    COLORREF GetPlannerAccentColor() override;
    void FillPlannerWeekDayCaption(CDC* dc, CWnd* view, CRect rect) override;
    void DrawPlannerWeekDayCaptionBorder(CDC* dc, CWnd* planner, CRect rect) override;
    void FillPlannerWorkingArea(CDC* dc, CWnd* planner, CRect rect) override;
    // Not filling: a frame in the today border colour.
    void FillPlannerNonWorkingArea(CDC* dc, CWnd* view, CRect rect, BOOL framed, BOOL fill) override;
    COLORREF GetPlannerHourLineColor(CWnd* planner) override;
    COLORREF GetPlannerHalfHourLineColor(CWnd* planner) override;
    // Saturation and value scaled in HSV, each capped at 1: soft 0.77 and
    // 1.03, light 0.2 and 1.14, neither 0.34 and 1.12.
    static COLORREF GetPastelColor(COLORREF color, BOOL light, BOOL soft);
    static COLORREF GetDeepColor(COLORREF color);        // 1.88 and 0.56
    static COLORREF GetMediumDeepColor(COLORREF color);  // 1.6 and 0.85

    // A control bar that floats (its style's floating flag) and is no popup
    // menu bar: it paints as the gradient look.
    static BOOL IsFloatingMenuStateBar(CWnd* bar);

    // ---- operations this look adds, in table order ----
    virtual void ResetStyleData();
    virtual BOOL IsSmallSysButtons(CDC* dc, CRect rect, UINT command);
    virtual void DrawSeparatorPens(CDC* dc, const CRect& rect, CPen& dark, CPen& light, BOOL horizontal);
    virtual void DrawSeparatorLine(CDC* dc, const CRect& rect, BOOL horizontal);
    // The frame-caption painting: state 0 normal, 1 pressed, 2 hot.
    virtual void DrawCaptionSysButton(CDC* dc, CRect rect, UINT command, int state, BOOL smallCaption, BOOL active,
                                      BOOL ribbon, BOOL enabled);
    virtual void DrawCaptionText(CDC* dc, CRect rect, const CString& title, const CString& document, BOOL prefix,
                                 BOOL active, BOOL rightToLeft, BOOL center, BOOL glow, int glowSize,
                                 int glowMargin);
    virtual void DrawCaptionContent(CDC* dc, CRect rect, DWORD style, DWORD exStyle, const CString& title,
                                    const CString& document, HICON icon, BOOL prefix, BOOL active, BOOL center,
                                    const std::vector<CKTFrameCaptionButton*>& buttons);
    // The inside of the "STYLE" element; FALSE only for a rejected version.
    virtual BOOL ReadStyle(CKTTagManager& manager);
    virtual BOOL ReadVersionSection(const CString& text);
    virtual BOOL ReadGlobalsSection(const CString& text);
    virtual BOOL ReadMainWndSection(const CString& text);
    virtual BOOL ReadMenuSection(const CString& text);
    virtual BOOL ReadBarsSection(const CString& text);
    virtual BOOL ReadEditSection(const CString& text);
    virtual BOOL ReadComboSection(const CString& text);
    virtual BOOL ReadTaskSection(const CString& text);
    virtual BOOL ReadTabsSection(const CString& text);
    virtual BOOL ReadHeaderSection(const CString& text);
    virtual BOOL ReadRibbonSection(const CString& text);
    virtual BOOL ReadPlannerSection(const CString& text);
    virtual BOOL ReadGridSection(const CString& text);
    virtual BOOL ReadOutlookSection(const CString& text);
    virtual BOOL ReadPopupSection(const CString& text);
    virtual BOOL ReadSliderSection(const CString& text);
    virtual BOOL ReadCalculatorSection(const CString& text);

    // ---- RIBBON parts the 2010 look's reader shares ----
    // The text of CATEGORY; of PANEL/CAPTION.
    void ReadRibbonCategory(const CString& text);
    void ReadRibbonPanelCaption(const CString& text);
    // The skins of PANEL/BUTTONS but the quick-access default button's.
    void ReadRibbonButtonSkins(CKTTagManager& buttons);
    // PANEL/EDIT; imageEndsButton: a drop button with an IMAGE skin reads
    // no further colours.
    void ReadRibbonEdit(const CString& text, BOOL imageEndsButton);
    void ReadRibbonContextPanel(const CString& text);
    // CONTEXT/CATEGORY: one geometry per part for all eight colours, and the
    // colours, which start from the category tab's.
    struct ContextCategoryParams {
        CKTControlRendererParams back, tabButton, tabGlow, captionBack, buttonDefault, separator, panel;
        COLORREF textNormal = kNoColor, textHighlighted = kNoColor, textActive = kNoColor, captionText = kNoColor;
    };
    void ReadContextCategoryParams(const CString& text, ContextCategoryParams& params);
    // The 2007 record of colour record index (0 to 7).
    void FillContextCategory(int index, const ContextCategoryParams& params);
    // The images of colour record index start with this name.
    static CString ContextCategoryPrefix(int index);
    // A renderer of the shared geometry with an image of its own.
    static void CreateContextRenderer(CKTControlRenderer& renderer, const CKTControlRendererParams& shared,
                                      const CString& image);
    void ReadRibbonMainMenu(CKTTagManager& ribbon);
    void ReadRibbonCaptionQA(CKTTagManager& ribbon);
    void ReadRibbonStatus(CKTTagManager& ribbon);
    void ReadRibbonBorders(CKTTagManager& ribbon);
    void ReadRibbonKeyTip(CKTTagManager& ribbon);
    void ReadRibbonHyperlinks(CKTTagManager& ribbon);
    // The parts after the application menu, in their order: CAPTION,
    // STATUS, BORDERS, KEYTIP, HYPERLINK.
    void ReadRibbonLastParts(CKTTagManager& ribbon);
    // Images drawn at the process's scale when the process leaves scaling
    // to the toolkit (not per-monitor aware, a scale other than 1).
    static void ScaleRendererForProcess(CKTControlRenderer& renderer);
    static void ScaleImageListForProcess(CKTToolBarImages& images);
    // The style's image named by the prefix and the name.
    struct RendererTag {
        LPCSTR tag;
        LPCSTR image;
        CKTControlRenderer* target;
    };
    static void ReadRenderers(CKTTagManager& tags, std::initializer_list<RendererTag> list);

    // VERSION accepted only with the NUMBER wanted; TYPE below 10 counts in
    // tens; ID_PREFIX, trimmed, names the images.
    BOOL ReadVersionNumbered(const CString& text, UINT wanted);
    // A module handle of 32 or less counts as none.
    static BOOL IsStyleModule(HINSTANCE module);
    // The style module made the current resource module (when there is one)
    // and the tag manager's colour shift switched off while a description
    // is read; both given back however the load ends.
    class StyleLoadScope {
    public:
        explicit StyleLoadScope(HINSTANCE module);
        ~StyleLoadScope();
        StyleLoadScope(const StyleLoadScope&) = delete;
        StyleLoadScope& operator=(const StyleLoadScope&) = delete;

    private:
        HINSTANCE m_previous;
    };

    // ---- class-wide state ----
    static int m_nColorStyle;
    static HINSTANCE m_hStyleModule;
    static CString m_strImagePrefix;

    // ---- state and scalars ----
    BOOL m_bStyleLoaded = FALSE;
    CSize m_szSysBtn[2];
    BOOL m_bCaptionTextCenter = FALSE;
    int m_nStyleType = 20;
    BOOL m_bToolTipParams = FALSE;
    CKTToolTipParams m_ToolTipParams;
    BOOL m_bScenicPanelText = TRUE;
    CWnd* m_pCaptionWnd = nullptr;  // not owned; set only while a frame caption paints
    int m_nPlannerViewMode = 0, m_nPlannerViewFlag = 0;
    // Added to a ribbon button's centred image: one pixel higher here.
    CSize m_szRibbonImageOffset = CSize(0, -1);

    // ---- frame, caption and main window ----
    CKTControlRenderer m_ctrlMainBorder;
    CKTControlRenderer m_ctrlMDIChildBorder;
    CKTControlRenderer m_ctrlDialogBorder;
    CKTControlRenderer m_ctrlMainBorderCaption;
    CKTControlRenderer m_ctrlMainBorderAppCaption;
    CKTControlRenderer m_ctrlSysBtnBack[2];
    CKTControlRenderer m_ctrlSysBtnBackClose[2];
    CKTToolBarImages m_SysBtnCloseImages[2];
    CKTToolBarImages m_SysBtnRestoreImages[2];
    CKTToolBarImages m_SysBtnMaximizeImages[2];
    CKTToolBarImages m_SysBtnMinimizeImages[2];
    CKTToolBarImages m_SysBtnHelpImages[2];
    COLORREF m_clrCaptionActiveStart = kNoColor, m_clrCaptionActiveFinish = kNoColor;
    COLORREF m_clrCaptionInactiveStart = kNoColor, m_clrCaptionInactiveFinish = kNoColor;
    COLORREF m_clrCaptionActiveText = kNoColor, m_clrCaptionInactiveText = kNoColor;
    COLORREF m_clrCaptionActiveTitleText = kNoColor, m_clrCaptionInactiveTitleText = kNoColor;
    COLORREF m_clrMainClientArea = kNoColor;
    CBrush m_brMainClientArea;

    // ---- bars, menus and status bar ----
    CKTToolBarImages m_ToolBarGripperImages;
    CKTToolBarImages m_ToolBarTearImages;
    CKTControlRenderer m_ctrlToolBarBtn;
    COLORREF m_clrToolBarTextNormal = kNoColor, m_clrToolBarTextHighlighted = kNoColor;
    COLORREF m_clrToolBarTextDisabled = kNoColor;
    CPen m_penSeparatorDark;
    CKTControlRenderer m_ctrlMenuBarBtn;
    COLORREF m_clrMenuBarGradientLight = kNoColor, m_clrMenuBarGradientDark = kNoColor;
    COLORREF m_clrMenuBarGradientVertLight = kNoColor, m_clrMenuBarGradientVertDark = kNoColor;
    COLORREF m_clrMenuBarTextNormal = kNoColor, m_clrMenuBarTextHighlighted = kNoColor;
    COLORREF m_clrMenuBarTextDisabled = kNoColor;
    CKTControlRenderer m_ctrlPopupMenuBorder;
    CKTControlRenderer m_ctrlPopupMenuResizeBar;
    CKTToolBarImages m_PopupMenuResizeBarIconHVImages;
    CKTToolBarImages m_PopupMenuResizeBarIconHVTImages;
    CKTToolBarImages m_PopupMenuResizeBarIconVImages;
    CKTControlRenderer m_ctrlStatusBarBack;
    CKTControlRenderer m_ctrlStatusBarBackExt;
    CKTToolBarImages m_StatusBarPaneBorderImages;
    CKTToolBarImages m_StatusBarSizeBoxImages;
    COLORREF m_clrStatusBarTextNormal = kNoColor, m_clrStatusBarTextDisabled = kNoColor;
    COLORREF m_clrStatusBarTextExtendedDisabled = kNoColor;
    COLORREF m_clrCaptionBarText = kNoColor, m_clrCaptionBarTextMessage = kNoColor;
    // [orientation: 0 horizontal, 1 vertical][variant: the "_1" and "_2" tags]
    CKTControlRenderer m_ctrlScrollBarBack[2][2];
    CKTControlRenderer m_ctrlScrollBarItem[2][2];
    CKTControlRenderer m_ctrlScrollBarThumbBack[2][2];
    CKTControlRenderer m_ctrlScrollBarThumbIcon[2][2];
    CKTControlRenderer m_ctrlMenuItemBack;
    CKTToolBarImages m_MenuItemCheckImages;
    CKTToolBarImages m_MenuItemRadioImages;
    CKTToolBarImages m_MenuItemPinImages;
    CKTControlRenderer m_ctrlMenuItemShowAll;
    CKTControlRenderer m_ctrlMenuHighlighted[2];  // enabled, disabled item
    CKTControlRenderer m_ctrlMenuButtonBorder;
    CKTControlRenderer m_ctrlMenuScrollBtn[2];  // top, bottom
    COLORREF m_clrMenuTextNormal = kNoColor, m_clrMenuTextHighlighted = kNoColor, m_clrMenuTextDisabled = kNoColor;
    COLORREF m_clrMenuSeparator1 = kNoColor, m_clrMenuSeparator2 = kNoColor;
    CPen m_penMenuSeparator2;
    COLORREF m_clrMenuGroupText = kNoColor;
    CBrush m_brMenuGroupBackground;
    // Background of rarely used menu items; the default bar background when
    // the style gives none.
    COLORREF m_clrMenuRarelyUsed = kDefaultColor;
    CBrush m_brMenuRarelyUsed;
    // The bars' own gradient (BARS/DEFAULT), the toolbar's middle colour
    // mixed from it, and the caption bar's gradient. The bar background, the
    // toolbar gradients, the customise button and the bottom line are the
    // gradient look's (m_clrToolbarFace with m_brToolbarFace and
    // m_brMenuConnector, m_clrToolbarGradient*, m_clrCustomizeButton*,
    // m_clrToolbarBottomLine with m_penToolbarBottomLine); the menu
    // background and the menu item border are the flat look's (m_clrMenuFace
    // with m_brMenuFace, m_clrHighlightBorder with m_penHighlightBorder).
    // m_penSeparatorDark is the bottom line mixed 95:5 with white.
    COLORREF m_clrBarGradientLight = kNoColor, m_clrBarGradientDark = kNoColor;
    COLORREF m_clrToolBarGradientMiddle = kNoColor;
    COLORREF m_clrCaptionBarGradientLight = kNoColor, m_clrCaptionBarGradientDark = kNoColor;

    // ---- edit boxes, combo boxes and headers ----
    COLORREF m_clrEditBorderNormal = kNoColor, m_clrEditBorderDisabled = kNoColor;
    COLORREF m_clrEditBorderHighlighted = kNoColor, m_clrEditSelection = kNoColor;
    COLORREF m_clrComboBorderNormal = kNoColor, m_clrComboBorderDisabled = kNoColor;
    COLORREF m_clrComboBorderPressed = kNoColor, m_clrComboBorderHighlighted = kNoColor;
    COLORREF m_clrComboBtnGradientStartNormal = kNoColor, m_clrComboBtnGradientFinishNormal = kNoColor;
    COLORREF m_clrComboBtnBorderNormal = kNoColor;
    COLORREF m_clrComboBtnGradientStartDisabled = kNoColor, m_clrComboBtnGradientFinishDisabled = kNoColor;
    COLORREF m_clrComboBtnBorderDisabled = kNoColor;
    COLORREF m_clrComboBtnGradientStartPressed = kNoColor, m_clrComboBtnGradientFinishPressed = kNoColor;
    COLORREF m_clrComboBtnBorderPressed = kNoColor;
    COLORREF m_clrComboBtnGradientStartHighlighted = kNoColor, m_clrComboBtnGradientFinishHighlighted = kNoColor;
    COLORREF m_clrComboBtnBorderHighlighted = kNoColor;
    COLORREF m_clrComboSelection = kNoColor;
    CKTControlRenderer m_ctrlComboBoxBtn;
    COLORREF m_clrHeaderNormalStart = kNoColor, m_clrHeaderNormalFinish = kNoColor;
    COLORREF m_clrHeaderNormalBorder = kNoColor, m_clrHeaderTextNormal = kNoColor;
    COLORREF m_clrHeaderHighlightedStart = kNoColor, m_clrHeaderHighlightedFinish = kNoColor;
    COLORREF m_clrHeaderHighlightedBorder = kNoColor, m_clrHeaderTextHighlighted = kNoColor;
    COLORREF m_clrHeaderPressedStart = kNoColor, m_clrHeaderPressedFinish = kNoColor;
    COLORREF m_clrHeaderPressedBorder = kNoColor, m_clrHeaderTextPressed = kNoColor;

    // ---- tabs, tasks pane and Outlook bar ----
    COLORREF m_clrTabTextActive = kNoColor, m_clrTabTextInactive = kNoColor, m_clrTabTextHighlighted = kNoColor;
    CKTControlRenderer m_ctrlTab3D[2];  // [1] flipped for tabs at the bottom
    COLORREF m_clrTab3DFace = kDefaultColor, m_clrTab3DBlack = kDefaultColor, m_clrTab3DDark = kDefaultColor;
    COLORREF m_clrTab3DDarkShadow = kDefaultColor, m_clrTab3DLight = kDefaultColor;
    COLORREF m_clrTab3DHighlight = kDefaultColor;
    COLORREF m_clrTab3DTextActive = kNoColor, m_clrTab3DTextInactive = kNoColor;
    COLORREF m_clrTab3DTextHighlighted = kNoColor;
    CKTControlRenderer m_ctrlTabFlat[2];
    COLORREF m_clrTabFlatFace = kDefaultColor, m_clrTabFlatBlack = kDefaultColor;
    COLORREF m_clrTabFlatDark = kDefaultColor, m_clrTabFlatDarkShadow = kDefaultColor;
    COLORREF m_clrTabFlatLight = kDefaultColor, m_clrTabFlatHighlight = kDefaultColor;
    CPen m_penTabFlatInner[2];  // normal, active
    CPen m_penTabFlatOuter[2];
    COLORREF m_clrTabFlatTextActive = kNoColor, m_clrTabFlatTextInactive = kNoColor;
    COLORREF m_clrTabFlatTextHighlighted = kNoColor;
    CKTControlRenderer m_ctrlTabDotEllipse;
    CKTControlRenderer m_ctrlTabDotRectangle;
    COLORREF m_clrTaskCaptionDarkHighlighted = kNoColor, m_clrTaskCaptionLightHighlighted = kNoColor;
    COLORREF m_clrTaskCaptionTextNormal = kNoColor, m_clrTaskCaptionTextHighlighted = kNoColor;
    COLORREF m_clrTaskSpecialCaptionDarkHighlighted = kNoColor, m_clrTaskSpecialCaptionLightHighlighted = kNoColor;
    COLORREF m_clrTaskSpecialCaptionTextNormal = kNoColor, m_clrTaskSpecialCaptionTextHighlighted = kNoColor;
    CKTControlRenderer m_ctrlTaskScrollBtn;
    CKTControlRenderer m_ctrlOutlookBarBack;
    CKTControlRenderer m_ctrlOutlookBtnPage;
    COLORREF m_clrOutlookPageTextNormal = kNoColor, m_clrOutlookPageTextHighlighted = kNoColor;
    COLORREF m_clrOutlookPageTextPressed = kNoColor;
    COLORREF m_clrOutlookCaptionTextNormal = kNoColor;
    CKTControlRenderer m_ctrlOutlookSplitter;

    // ---- sliders, calculator, popup windows, dialogs and planner ----
    CKTControlRenderer m_ctrlSliderThumb[6];  // B, H, T, R, V, L
    CKTControlRenderer m_ctrlCalculatorBtn;
    COLORREF m_clrCalculatorTextNumber = kNoColor, m_clrCalculatorTextExtended = kNoColor;
    COLORREF m_clrCalculatorTextUser = kNoColor;
    COLORREF m_clrPopupGradientLight = kNoColor, m_clrPopupGradientDark = kNoColor;
    COLORREF m_clrDlgBackColor = kNoColor;
    CBrush m_brDlgBackground;
    COLORREF m_clrDlgButtonsAreaColor = kNoColor;
    CBrush m_brDlgButtonsArea;
    COLORREF m_clrProgressNormal = kNoColor;
    CBrush m_brListBackground;
    COLORREF m_clrPlannerTodayCaption1Start = kNoColor, m_clrPlannerTodayCaption1Finish = kNoColor;
    COLORREF m_clrPlannerTodayCaption2Start = kNoColor, m_clrPlannerTodayCaption2Finish = kNoColor;
    COLORREF m_clrPlannerTodayBorder = kNoColor;
    COLORREF m_clrPlannerNcArea = kNoColor, m_clrPlannerNcLine = kNoColor, m_clrPlannerNcText = kNoColor;

    // ---- grid ----
    COLORREF m_clrGridHeaderNormalStart = kNoColor, m_clrGridHeaderNormalFinish = kNoColor;
    COLORREF m_clrGridHeaderNormalBorder = kNoColor;
    COLORREF m_clrGridHeaderPressedStart = kNoColor, m_clrGridHeaderPressedFinish = kNoColor;
    COLORREF m_clrGridHeaderPressedBorder = kNoColor;
    COLORREF m_clrGridHeaderAllNormalBackStart = kNoColor, m_clrGridHeaderAllNormalBackFinish = kNoColor;
    COLORREF m_clrGridHeaderAllPressedBackStart = kNoColor, m_clrGridHeaderAllPressedBackFinish = kNoColor;
    COLORREF m_clrGridHeaderAllNormalBorderHighlighted = kNoColor, m_clrGridHeaderAllNormalBorderShadow = kNoColor;
    COLORREF m_clrGridHeaderAllPressedBorderHighlighted = kNoColor;
    COLORREF m_clrGridHeaderAllPressedBorderShadow = kNoColor;
    COLORREF m_clrGridHeaderAllNormalSignStart = kNoColor, m_clrGridHeaderAllNormalSignFinish = kNoColor;
    COLORREF m_clrGridHeaderAllPressedSignStart = kNoColor, m_clrGridHeaderAllPressedSignFinish = kNoColor;
    CPen m_penGridSeparator;
    COLORREF m_clrGridLeftOffset = kNoColor, m_clrGridGroupLine = kNoColor, m_clrGridGroupSubLine = kNoColor;
    // Only the leading members, which a style fills, are meaningful here.
    CKTGridColorData m_GridColors;

    // ---- ribbon ----
    CKTControlRenderer m_ctrlRibbonCategoryBack;
    CKTControlRenderer m_ctrlRibbonCategoryTab;
    COLORREF m_clrRibbonCategoryTextNormal = kNoColor, m_clrRibbonCategoryTextHighlighted = kNoColor;
    COLORREF m_clrRibbonCategoryTextActive = kNoColor, m_clrRibbonCategoryTextDisabled = kNoColor;
    CKTControlRenderer m_ctrlRibbonCategoryTabSep;
    CKTControlRenderer m_ctrlRibbonBtnPage[2];  // left, right
    CKTControlRenderer m_ctrlRibbonPanelBackTop;
    CKTControlRenderer m_ctrlRibbonPanelBackBottom;
    COLORREF m_clrRibbonPanelText = kNoColor, m_clrRibbonPanelTextHighlighted = kNoColor;
    COLORREF m_clrRibbonPanelCaptionText = kNoColor, m_clrRibbonPanelCaptionTextHighlighted = kNoColor;
    CKTControlRenderer m_ctrlRibbonBtnLaunch;
    CKTToolBarImages m_RibbonBtnLaunchIcon;
    CKTToolBarImages m_RibbonPanelSeparatorImages;
    CKTControlRenderer m_ctrlRibbonPanelQAT;
    COLORREF m_clrRibbonBtnTextNormal = kNoColor, m_clrRibbonBtnTextHighlighted = kNoColor;
    COLORREF m_clrRibbonBtnTextDisabled = kNoColor;
    CKTControlRenderer m_ctrlRibbonBtnGroupS;
    CKTControlRenderer m_ctrlRibbonBtnGroupF;
    CKTControlRenderer m_ctrlRibbonBtnGroupM;
    CKTControlRenderer m_ctrlRibbonBtnGroupL;
    CKTControlRenderer m_ctrlRibbonBtnGroupMenuF[2];  // command part, menu part
    CKTControlRenderer m_ctrlRibbonBtnGroupMenuM[2];
    CKTControlRenderer m_ctrlRibbonBtnGroupMenuL[2];
    CKTControlRenderer m_ctrlRibbonBtnNormal[2];  // small, big
    CKTControlRenderer m_ctrlRibbonBtnMenuH[2];
    CKTControlRenderer m_ctrlRibbonBtnMenuV[2];
    CKTControlRenderer m_ctrlRibbonBtnDefault;
    CKTControlRenderer m_ctrlRibbonBtnDefaultIcon;
    CKTToolBarImages m_RibbonBtnDefaultImage;
    CKTControlRenderer m_ctrlRibbonBtnDefaultQATIcon;
    CKTControlRenderer m_ctrlRibbonBtnDefaultQAT;
    CKTControlRenderer m_ctrlRibbonBtnCheck;
    CKTControlRenderer m_ctrlRibbonBtnRadio;
    CKTControlRenderer m_ctrlRibbonBtnPush;
    CKTControlRenderer m_ctrlRibbonBtnGroup;
    CKTControlRenderer m_ctrlRibbonBtnPalette[3];  // top, middle, bottom
    COLORREF m_clrRibbonEdit = kNoColor, m_clrRibbonEditDisabled = kNoColor;
    COLORREF m_clrRibbonEditHighlighted = kNoColor, m_clrRibbonEditPressed = kNoColor;
    COLORREF m_clrRibbonEditBorder = kNoColor, m_clrRibbonEditBorderDisabled = kNoColor;
    COLORREF m_clrRibbonEditBorderHighlighted = kNoColor, m_clrRibbonEditBorderPressed = kNoColor;
    COLORREF m_clrRibbonEditSelection = kNoColor;
    COLORREF m_clrRibbonComboBtnStart = kNoColor, m_clrRibbonComboBtnFinish = kNoColor;
    COLORREF m_clrRibbonComboBtnBorder = kNoColor;
    COLORREF m_clrRibbonComboBtnStartDisabled = kNoColor, m_clrRibbonComboBtnFinishDisabled = kNoColor;
    COLORREF m_clrRibbonComboBtnBorderDisabled = kNoColor;
    COLORREF m_clrRibbonComboBtnStartPressed = kNoColor, m_clrRibbonComboBtnFinishPressed = kNoColor;
    COLORREF m_clrRibbonComboBtnBorderPressed = kNoColor;
    COLORREF m_clrRibbonComboBtnStartHighlighted = kNoColor, m_clrRibbonComboBtnFinishHighlighted = kNoColor;
    COLORREF m_clrRibbonComboBtnBorderHighlighted = kNoColor;
    CKTControlRenderer m_ctrlRibbonComboBoxBtn;
    CKTControlRenderer m_ctrlRibbonBtnMain;
    CKTControlRenderer m_ctrlRibbonPanelMain;
    CKTControlRenderer m_ctrlRibbonPanelMainBorder;
    CKTControlRenderer m_ctrlRibbonBtnPanelMain;
    COLORREF m_clrRibbonMainBkgnd = kDefaultColor;
    CBrush m_brRibbonMainBkgnd;
    CKTControlRenderer m_ctrlRibbonCaptionQA;
    CKTControlRenderer m_ctrlRibbonCaptionQAGlass;
    CKTControlRenderer m_ctrlRibbonBtnStatusPane;
    CKTControlRenderer m_ctrlRibbonSliderThumb;
    CKTControlRenderer m_ctrlRibbonSliderThumbA[5];  // H, T, R, V, L
    CKTControlRenderer m_ctrlRibbonSliderBtnPlus;
    CKTControlRenderer m_ctrlRibbonSliderBtnMinus;
    CKTControlRenderer m_ctrlRibbonProgressBack;
    CKTControlRenderer m_ctrlRibbonProgressNormal;
    CKTControlRenderer m_ctrlRibbonProgressNormalExt;
    CKTControlRenderer m_ctrlRibbonProgressInfinity;
    CKTControlRenderer m_ctrlRibbonProgressBackV;
    CKTControlRenderer m_ctrlRibbonProgressNormalV;
    CKTControlRenderer m_ctrlRibbonProgressNormalExtV;
    CKTControlRenderer m_ctrlRibbonProgressInfinityV;
    CKTControlRenderer m_ctrlRibbonBorderQAT;
    CKTControlRenderer m_ctrlRibbonBorderFloaty;
    CKTControlRenderer m_ctrlRibbonBorderPanel;
    CKTControlRenderer m_ctrlRibbonKeyTip;
    COLORREF m_clrRibbonKeyTipTextNormal = kNoColor, m_clrRibbonKeyTipTextDisabled = kNoColor;
    COLORREF m_clrRibbonHyperlinkInactive = kNoColor, m_clrRibbonHyperlinkActive = kNoColor;
    COLORREF m_clrRibbonStatusbarHyperlinkInactive = kNoColor, m_clrRibbonStatusbarHyperlinkActive = kNoColor;
    CKTControlRenderer m_ctrlRibbonContextPanelBackTop;
    CKTControlRenderer m_ctrlRibbonContextPanelBackBottom;
    COLORREF m_clrRibbonContextPanelText = kNoColor, m_clrRibbonContextPanelTextHighlighted = kNoColor;
    COLORREF m_clrRibbonContextPanelCaptionText = kNoColor;
    COLORREF m_clrRibbonContextPanelCaptionTextHighlighted = kNoColor;
    CKTControlRenderer m_ctrlRibbonContextSeparator;
    ContextCategoryStyle m_ctrlRibbonContextCategory[kContextCategoryCount];
    CKTBitmapCache m_cacheRibbonCategoryBack;
    CKTBitmapCache m_cacheRibbonPanelBackTop;
    CKTBitmapCache m_cacheRibbonPanelBackBottom;
    CKTBitmapCache m_cacheRibbonContextPanelBackTop;
    CKTBitmapCache m_cacheRibbonContextPanelBackBottom;
    CKTBitmapCache m_cacheRibbonBtnDefault;
    CKTBitmapCache m_cacheRibbonBtnGroup[4];         // S, F, M, L
    CKTBitmapCache m_cacheRibbonBtnGroupMenu[3][2];  // F, M, L; command part, menu part
    CKTBitmapCache m_cacheRibbonBtnNormal[2];        // small, big

public:
    // Every skin renderer, image list and cache the style fills.
    std::vector<CKTControlRenderer*> AllRenderers();
    std::vector<CKTToolBarImages*> AllStyleImageLists();
    std::vector<CKTBitmapCache*> AllCaches();

private:
    void ResetStyleColors();
    void DeleteStyleGdiObjects();
    // The module that holds the description of the selected style, from
    // the current resource module; null when it lacks it.
    static HINSTANCE FindStyleModule(int style);
    void LoadStyle();
    // The caption text colour of the title part or of the document part.
    COLORREF GetCaptionPartColor(BOOL active, BOOL titlePart) const;
    // The icon list of a caption button's command (normal or small); null
    // for a command without one.
    CKTToolBarImages* CaptionButtonImages(UINT command, int size);
    // FALSE for a bar this look has no background of its own for.
    BOOL FillSkinnedBarBackground(CDC* dc, CWnd* bar, const CRect& client);
    void FillPopupMenuBarBackground(CDC* dc, CWnd* bar, const CRect& client);
    void FillStatusBarSkin(CDC* dc, CWnd* bar, const CRect& client);
    void DrawPopupMenuSeparator(CDC* dc, CWnd* bar, CRect rect);
    void FillCaptionGradient(CDC* dc, const CRect& rect, BOOL active);
    // The aqua style's caption: a gradient inside the skin's sides.
    void FillAquaCaption(CDC* dc, const CKTControlRenderer& skin, CRect rect, BOOL active);
    // The status bar's skin along the frame's bottom border, and its
    // extended area.
    void DrawStatusBarStrip(CDC* dc, CWnd* frame, const CRect& window, BOOL active);
    void DrawTwoToneFrameBorder(CDC* dc, CRect rect, CSize border);
    // A menu whose chain of parents starts at a toolbar or menu-bar button.
    static BOOL IsMenuFromBar(CWnd* menu);
    // The icon list of an MDI system button (normal or small); null for
    // other commands and lists without images.
    CKTToolBarImages* SystemButtonImages(CDC* dc, CRect rect, UINT command);
    static int ToolbarButtonImage(const CKTLookButtonState& button, int state);
    BOOL IsSkinnedButton(const CKTLookButtonState& button) const;
    void DrawOpenMenuShadow(CDC* dc, const CKTLookButtonState& button, const CRect& rect);
    void DrawToolbarButtonSkin(CDC* dc, const CKTLookButtonState& button, const CRect& rect, int state);
    void DrawMenuItemSkin(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state);
    void DrawMirroredInterior(CDC* dc, CKTControlRenderer& skin, const CRect& rect, int alignment, UINT image);
    void DrawProgressMarquee(CDC* dc, const CRect& inner, BOOL vertical, int position, int minimum, int maximum);
    void DrawProgressChunk(CDC* dc, const CRect& inner, CRect chunk, BOOL vertical, BOOL atMinimum);
    // The frames a skin's strip holds (0 without images).
    static int ProgressFrameCount(const CKTControlRenderer& skin);
    void FillFramedGradient(CDC* dc, CRect rect, COLORREF start, COLORREF finish, COLORREF border);
    // FALSE without pin images; scales them to the DPI once.
    BOOL PreparePinImages();
    BOOL m_bPinImagesScaled = FALSE;
    // MAINWND parts.
    void ReadCaption(const CString& text);
    void ReadCaptionButtons(const CString& text);
    void ReadCaptionFont();
    // BARS parts, in their read order.
    void ReadBarsDefault(CKTTagManager& bars);
    void ReadBarsToolBar(CKTTagManager& bars);
    void ReadBarsMenuBar(CKTTagManager& bars);
    void ReadBarsPopupBar(CKTTagManager& bars);
    void ReadBarsStatusBar(CKTTagManager& bars);
    void ReadBarsCaptionBar(CKTTagManager& bars);
    void ReadBarsScrollBar(CKTTagManager& bars);
    // MENU's glyph colour variants.
    void ReadMenuGlyphColors(CKTTagManager& menu);
    void ReadComboButton(const CString& text);
    // The derivations ReadStyle makes between sections.
    void SetEditDefaults();
    void SetComboDefaults();
    void SetRarelyUsedFallback();
    void SetPopupDefaults();
    void SetCalculatorDefaults();
    void SetRibbonDefaults();
    void SetTaskDefaults();
    void SetTabTextFallbacks();
    void SetOutlookDefaults();
    // GRID parts and derivations.
    void SetGridDefaults();
    void SetGridAllAreaDefaults();
    void ReadGridHeader(const CString& text);
    void ReadGridAllArea(const CString& text);
    void SetDerivedGridColors();
    // The colour of the planner views (the style's work colour when it gives one).
    COLORREF PlannerViewColor();
    void SetRibbonMainFallback();
    // RIBBON parts, in their read order.
    void ReadRibbonPanel(CKTTagManager& ribbon);
    void ReadRibbonContext(CKTTagManager& ribbon);
    void ReadRibbonProgress(const CString& text);
    // The ribbon's drawing steps.
    void DrawRibbonCaptionBackground(CDC* dc, const CRect& rect, BOOL active);
    void DrawRibbonCaptionBackdrop(CDC* dc, CKTRibbonBar* bar, const CRect& text, BOOL active, BOOL onGlass);
    // FALSE when the cache has no entry for the size.
    BOOL DrawDefaultButtonCached(CDC* dc, CKTControlRenderer& skin, CKTBitmapCache& cache, const CRect& rect,
                                 int image);
    COLORREF ButtonResult(const CKTRibbonButton* button, const RibbonButtonStates& states) const;
    void DrawRibbonMark(CDC* dc, CKTToolBarImages& images, CRect rect);
    void DrawOwnColourChannel(CDC* dc, CKTRibbonSlider& slider, const CRect& rect);

public:
    // A style brush or pen made again in the colour; the colour must be a
    // real one (a debug check refuses -1 and CLR_DEFAULT).
    static void MakeStyleBrush(CBrush& brush, COLORREF color);
    static void MakeStylePen(CPen& pen, COLORREF color);
};
