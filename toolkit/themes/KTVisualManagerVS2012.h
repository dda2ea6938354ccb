// The flat development-studio look of 2012, on the 2010 one: single-colour
// surfaces in one of three colour styles (light, dark, blue), one accent
// colour for selections, active captions and the status bar, and the
// frame's whole non-client area painted by the look (flat caption with its
// own buttons, an outline one DPI step thick, square corners and the status
// strip at the bottom). Outside normal colour mode every operation is the
// 2010 look's with the same arguments.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/themes/KTFrameCaptionPainter.h"
#include "toolkit/themes/KTVisualManagerVS2010.h"

class CKTFrameCaptionButton;
class CKTSVGImage;
class CKTBaseRibbonElement;

class CKTVisualManagerVS2012 : public CKTVisualManagerVS2010, public CKTFrameCaptionPainter {
    DECLARE_DYNCREATE(CKTVisualManagerVS2012)

public:
    enum VS2012Style { VS2012_Light = 0, VS2012_Dark = 1, VS2012_Blue = 2 };
    // Accent choices: -1 the system's accent, 0..9 the fixed accents, and
    // this one to keep m_clrAccent as it stands.
    static constexpr int kKeepAccent = 2147483647;

    // ---- class-wide settings, read at every colour set-up ----
    static VS2012Style m_Style;
    static int m_AccentColorType;
    static COLORREF m_clrAccent;
    static int m_AccentColorType2;
    static COLORREF m_clrAccent2;  // -1: none, operations take m_clrAccent
    static COLORREF m_clrFrameCustom;
    static COLORREF m_clrDlgTextCustom;
    static COLORREF m_clrDlgTextDisabledCustom;

    // The accent of a choice: -1 the desktop's colorization colour, 0..9
    // the fixed table, anything else the first accent.
    static COLORREF GetAccentColor(int type);

    explicit CKTVisualManagerVS2012(BOOL secondary = FALSE);
    // Gives the glyph variants the look coloured back their default colours.
    ~CKTVisualManagerVS2012() override;

    // ---- colour model ----
    void UpdateColors() override;
    void UpdateBarColors() override;
    BOOL IsDarkTheme() override;
    // The second accent when one is set, else the accent.
    virtual COLORREF GetAccentColor2();
    virtual BOOL IsAccentFrame();
    // The six bar colours of a style: face, text, shadow, dark shadow, light, highlight.
    struct BarColors {
        COLORREF face, text, shadow, darkShadow, light, highlight;
    };
    static BarColors BarColorsOf(VS2012Style style);

    // ---- frame non-client area ----
    BOOL IsDwmCompositionUsed() override;
    BOOL IsOwnerDrawnFrame() override;
    CSize GetOwnerDrawnFrameBorderSize(CWnd* frame) override;
    BOOL IsFrameCaptionOwnerDrawn(CWnd* frame) override;
    int GetWindowCornerType(CWnd* window) override;
    CSize GetCaptionButtonsOffset(CWnd* frame) override;
    CSize GetFrameCaptionButtonSize(CWnd* frame) override;
    BOOL UpdateFrameRegion(CWnd* frame, CSize windowSize, BOOL redraw = TRUE) override;
    // The border colour the desktop keeps for the window (Windows 11).
    COLORREF GetFrameCaptionColor(CWnd* frame) override;
    // (step, step); (0, 0) outside normal colour mode.
    virtual CSize GetFrameBorderPadding(CWnd* window);
    virtual BOOL IsStatusBarMergedWithFrame();
    virtual BOOL IsFrameCaptionThemed();
    // Active: the accent text colour; inactive: the custom caption colour or the menu border.
    virtual COLORREF GetFrameBorderColor(BOOL active);
    virtual CBrush& GetFrameCaptionBrush(BOOL active, BOOL dialogBrush);
    // 1 pushed, 2 hot, else normal; a menu glyph variant.
    virtual int GetCaptionButtonGlyphVariant(int state, BOOL active, BOOL enabled);
    // The non-client border of a window; frames (not dialogs, property
    // sheets or MDI children) take the look's own thin border.
    CSize GetFrameBorderSizeForWindow(CWnd* window);

    // The painter the frames and dialogs ask.
    BOOL DrawFrameCaption(CWnd* frame, const std::vector<CKTFrameCaptionButton*>& buttons,
                          const CRect& repaint) override;
    using CKTVisualManagerVS2010::DrawFrameCaption;
    virtual void DrawFrameCaptionBar(CDC* dc, CRect rect, DWORD style, DWORD exStyle, const CString& text,
                                     HICON icon, BOOL active, const std::vector<CKTFrameCaptionButton*>& buttons,
                                     CSize border);
    virtual void DrawFrameCaptionText(CDC* dc, CRect rect, const CString& text, BOOL active, BOOL rightToLeft);
    virtual void DrawFrameCaptionButton(CDC* dc, CRect rect, UINT command, int state, BOOL active, BOOL disabled);
    virtual void FillFrameStatusArea(CDC* dc, CRect rect, BOOL active);

    // ---- bars, menus and pane captions ----
    void FillBarBackground(CDC* dc, CWnd* bar, CRect client, CRect fill) override;
    void DrawMenuBorder(CDC* dc, CWnd* menu, CRect rect) override;
    void DrawBarGripper(CDC* dc, CRect rect, BOOL horizontal, CWnd* bar) override;
    void DrawSeparator(CDC* dc, CWnd* bar, CRect rect, BOOL horizontal) override;
    void FillEnvironmentBackground(CDC* dc, CRect rect, CWnd* window) override;
    virtual BOOL HasMenuBarTopLine();
    void FillWithBrushColor(CDC* dc, CRect rect, CBrush* brush, void* button) override;
    virtual COLORREF GetPropSheetPaneBorderColor();
    COLORREF GetMenuCheckFrameColor(const CKTLookButtonState& button, int flag) override;
    COLORREF FillDockingCaption(CDC* dc, CWnd* pane, BOOL active, CRect rect) override;
    void DrawDockingCaptionText(CDC* dc, CWnd* pane, const CString& text, CRect rect) override;
    void DrawCaptionButton(CDC* dc, const CKTLookCaptionButtonState& button, BOOL active, BOOL disabled,
                           int glyph) override;
    // The glyph variant of a pane caption button.
    virtual int GetCaptionButtonFaceVariant(const CKTLookCaptionButtonState& button, BOOL active, BOOL disabled);

    // ---- popup menus and menu buttons ----
    // A tear-off caption with seven dots in the accent (hot) or the bar text.
    void DrawTearOffCaption(CDC* dc, CRect rect, BOOL hot) override;
    void DrawMenuResizeBar(CDC* dc, CRect rect, int flags) override;
    void DrawMenuScrollButton(CDC* dc, CRect rect, BOOL down, BOOL highlighted, BOOL pressed, BOOL disabled) override;
    void FillMenuButtonInterior(CDC* dc, CRect rect, BOOL disabled = FALSE) override;
    COLORREF GetMenuItemTextColorByState(CWnd* button, BOOL highlighted, BOOL disabled) override;
    int GetMenuArrowGlyphVariant(const CKTLookButtonState& button, BOOL disabled) override;
    void FillMenuImageColumn(CDC* dc, CRect& rect) override;
    // The frame of a checked item's image or check mark.
    void DrawMenuItemButtonBorder(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state) override;
    void DrawMenuImageArea(CDC* dc, const CKTLookButtonState& button, CRect rect, BOOL highlighted,
                           BOOL radio) override;
    void DrawMenuButtonFrame(CDC* dc, CWnd* button, CRect rect) override;
    void DrawShowAllButton(CDC* dc, CRect rect) override;
    // ---- toolbar combo boxes and edit boxes ----
    // A combo's drop button; the button is the combo window (null: none).
    void DrawComboDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot, CWnd* button) override;
    void DrawComboBoxBorder(CDC* dc, CRect rect, BOOL disabled, BOOL hot, BOOL pressed) override;
    void FillComboBoxEdit(CDC* dc, CRect rect, BOOL disabled, BOOL highlighted = FALSE, BOOL dropped = FALSE) override;
    COLORREF GetComboBoxTextColor(CDC* dc, BOOL disabled) override;
    void DrawEditBoxBorder(CDC* dc, CRect rect, BOOL disabled, BOOL highlighted) override;
    // The colour and the brush always describe one background.
    HBRUSH GetEditColors(CWnd* edit, COLORREF& text, COLORREF& back) override;
    // -1 for an item that is focused only.
    COLORREF DrawComboBoxItem(CDC* dc, CWnd* combo, int index, CRect rect, BOOL selected, BOOL focused) override;
    BOOL DrawComboBoxContent(CDC* dc, CWnd* combo) override;
    BOOL IsComboBoxDarkDropList() override;

    // ---- toolbar buttons and their colours ----
    BOOL IsOutlookPaneTriStateOn(CWnd* pane) override;
    void FillButtonInterior(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state) override;
    using CKTVisualManagerVS2010::DrawButtonBorder;
    void DrawButtonBorder(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state) override;
    // Only Blue fills the image area, of a checked item showing an image.
    void FillMenuImageArea(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state) override;
    COLORREF GetToolbarButtonTextColor(const CKTLookButtonState& button, int state) override;
    COLORREF GetAccentHighlightColor(COLORREF background) override;
    COLORREF GetDisabledTextColor() override;
    COLORREF GetLightTextColor() override;
    // A button drawn as a hyperlink.
    COLORREF GetButtonTextColor(CWnd* window, BOOL hot) override;
    // The check glyph variant of a checked button.
    BOOL IsButtonCheckFlat(CWnd* button, BOOL flag) override;
    COLORREF GetCodeEditorColor(BOOL flag) override;
    // RGB(10,10,10) with a light accent, else white: text and glyphs on the accent.
    COLORREF TextOnAccent() const;
    // ---- tab windows ----
    void FillTabsBackground(CDC* dc, CWnd* tabs, CRect rect) override;
    void GetTabColors(CWnd* tabs, BOOL barColors, COLORREF& face, COLORREF& dark, COLORREF& text, COLORREF& highlight,
                      COLORREF& darkShadow, COLORREF& light, CBrush*& faceBrush, CBrush*& darkShadowBrush) override;
    BOOL DrawTabActiveFocus(CDC* dc, CRect rect, CWnd* tabs) override;
    // The accent's light shade; the bar shadow behind MDI tabs not marked active.
    void FillTabsArea(CDC* dc, CWnd* tabs, CRect rect) override;
    int GetTabAreaHeightAdjustment(CWnd* tabs) override;
    int GetTabCloseGlyphVariant(CWnd* tabs, BOOL highlighted) override;
    // A tab of its own colour in a 3-D or custom-style window.
    BOOL IsTabHighlighted(CWnd* tabs, int tab) override;
    // Fills only the active and the hot tab; separators, own-colour strips.
    void DrawTab(CDC* dc, CRect& rect, int tab, BOOL active, CWnd* tabs) override;
    // The 2010 look's tab; a style-4 window's hot tab borrows a lighter highlight.
    void DrawTabOfBase(CDC* dc, CRect& rect, int tab, BOOL active, CWnd* tabs);
    // Sets the text colour for the content and gives the DC's back afterwards.
    void DrawTabContent(CDC* dc, CRect rect, int tab, BOOL active, CWnd* tabs, COLORREF textColor) override;
    void DrawTabCloseButton(CDC* dc, CRect rect, CWnd* tabs, int glyph, BOOL highlighted, BOOL pressed) override;
    using CKTVisualManagerVS2010::FillTabButton;
    void FillTabButton(CDC* dc, CWnd* tabs, CRect rect, BOOL pressed, BOOL highlighted) override;
    // Shape 0 a round arrow, 1 a square one; a tab's own colour when it is wide enough.
    void DrawTabsScrollArrow(CDC* dc, CWnd* tabs, int shape, CRect rect, int tab, BOOL hot, BOOL selected) override;
    // Accent-tab windows: a strip on each side instead of a frame.
    void DrawTabFrame(CDC* dc, CWnd* tabs, CRect rect, COLORREF color, CPen* pen) override;

    // ---- tab controls and the explorer toolbar ----
    COLORREF GetTabCtrlTextColor(CWnd* tabCtrl, BOOL selected, BOOL buttonStyle) override;
    COLORREF GetTabCtrlTabColor(CWnd* tabCtrl, BOOL selected, BOOL hot, BOOL pressed, BOOL separator) override;
    // A rectangle framed in the bar's shadow, the active tab's in the accent.
    void DrawTabCtrlTab(CDC* dc, CWnd* tabCtrl, CRect rect, BOOL selected, BOOL hot, BOOL pressed,
                        BOOL separator) override;
    // Flat windows keep the older looks' strip; others fill the bar face.
    void DrawTabsAreaFrame(CDC* dc, CWnd* tabs, CRect rect, CBrush* brush, CPen* pen, BOOL leftEdge) override;
    // Only in the dark style: the dialog background, the bar's light colour in flat windows.
    COLORREF GetTabAreaColor(CWnd* tabs) override;
    // The look's flat strips: 17284 and 17286 the buttons, 17285 and 17287 the history arrow's background.
    UINT GetExplorerBackImageId(BOOL large) override;
    UINT GetExplorerForwardImageId(BOOL large) override;
    int GetExplorerNavButtonState(BOOL highlighted, BOOL pressed, BOOL disabled) override;
    // The strips' blue becomes the accent unless the first accent is chosen.
    void AdjustExplorerNavImages(CKTToolBarImages& navigation, CKTToolBarImages& background) override;

    // ---- caption bars and the Outlook bar ----
    COLORREF GetCaptionBarTextColor(BOOL messageBar) override;
    // The menu's light face framed in the menu border, unless the bar has its own colour.
    void FillCaptionBar(CDC* dc, COLORREF ownColor, CRect rect) override;
    void DrawCaptionBarBorder(CDC* dc, CWnd* bar, CRect rect, COLORREF color, BOOL flat) override;
    // The bar's dark shadow; a resting close button none, a pressed one the pressed-border colour.
    void DrawCaptionBarButtonBorder(CDC* dc, CRect rect, BOOL messageBar, BOOL pressed, BOOL hot,
                                    BOOL systemButton) override;
    // Black or white text by the fill; the bar's own buttons rest without a face.
    COLORREF FillCaptionBarButton(CDC* dc, CRect rect, BOOL flatMode, BOOL disabled, BOOL pressed, BOOL highlighted,
                                  BOOL messageBar, BOOL messageButton) override;
    // Pressed: the accent.
    COLORREF FillOutlookScrollButton(CDC* dc, CRect rect, BOOL hot, BOOL pressed) override;
    void DrawOutlookScrollButtonBorder(CDC* dc, CRect& rect, BOOL hot, BOOL pressed) override;
    COLORREF FillOutlookPageButtonInterior(CDC* dc, CRect rect, COLORREF& text) override;
    void DrawOutlookPageButtonBorder(CDC* dc, CRect rect) override;
    COLORREF DrawOutlookCaptionButton(CDC* dc, CRect rect, BOOL highlighted, BOOL pressed, BOOL darkCaption) override;

    // ---- notification popups, floating frames, docking parts ----
    void FillPopupWindow(CDC* dc, CWnd* popup, CRect rect) override;
    void DrawPopupWindowBorder(CDC* dc, CWnd* popup, CRect rect) override;
    COLORREF GetPopupWindowTextColor(CWnd* popup) override;
    void DrawPopupWindowCaption(CDC* dc, CRect& rect, int corner) override;
    // Grown over a left or top beak; seven dots on a movable caption.
    COLORREF DrawPopupWindowLink(CDC* dc, CRect& rect, CWnd* popup) override;
    COLORREF GetPopupWindowHyperlinkColor(CWnd* popup, BOOL hot) override;
    void DrawPopupWindowButtonBackground(CDC* dc, CRect rect, CWnd* popup, CWnd* button, BOOL pushed,
                                         BOOL highlighted) override;
    void DrawPopupWindowButtonBorder(CDC* dc, CRect& rect, CWnd* button, BOOL pushed, BOOL highlighted,
                                     BOOL focused) override;
    COLORREF FillMiniFrameCaption(CDC* dc, CWnd* miniFrame, CRect rect, BOOL active, BOOL holdsToolBar) override;
    void DrawMiniFrameBorder(CDC* dc, CWnd* miniFrame, CRect rect, CSize borderSize, int previewKind) override;
    // A 6-pixel strip on the docked edge; the whole button without an alignment.
    void DrawAutoHideButtonBorder(CDC* dc, CRect rect, CRect borderWidths, CWnd* button) override;
    COLORREF GetAutoHideButtonTextColor(CWnd* button) override;
    // The environment inside a control bar, the bar shadow elsewhere.
    void FillSplitterBox(CDC* dc, CRect rect) override;
    // The style number: 3 in Blue, 4 otherwise, with layered windows.
    BOOL IsSmartDockingThemed() override;
    // A pressed marker (checked) with the highlight-on-press flag in the
    // accent's light shade, without it in the bar's shadow or light colour;
    // a hot one in the highlight.
    BOOL DrawSmartDockingMarker(CDC* dc, CRect& rect, const CKTLookMarkerState& marker) override;
    // Only Blue frames a pressed marker with the highlight-on-press flag.
    BOOL DrawSmartDockingMarkerBorder(CDC* dc, CRect rect, const CKTLookMarkerState& marker) override;
    COLORREF GetSmartDockingMarkerColor(CWnd* marker, BOOL hot, BOOL pressed, BOOL enabled) override;
    // The divider beside a docked pane: the pane border colour across a
    // horizontal pane's; a vertical one's bar face with a gradient band level
    // with the main frame's caption; flat with a line on the pane's side
    // under m_bFlatPaneDivider.
    void DrawPropSheetPaneIcon(CDC* dc, CWnd* pane, CRect rect, BOOL selected) override;
    // Class-wide: flat pane dividers (off; nothing in the program sets it).
    static BOOL m_bFlatPaneDivider;

    // ---- status bar and progress ----
    void DrawStatusBarPaneBorder(CDC* dc, CWnd* bar, CRect rect, UINT id, UINT style) override;
    COLORREF GetStatusBarPaneTextColor(UINT style, COLORREF text, COLORREF disabledText) override;
    void DrawProgressBarBackground(CDC* dc, CWnd* progress, CRect bar, CRect filled) override;
    void DrawProgressBarChunk(CDC* dc, CRect rect, COLORREF ownColor, BOOL toolkitColors, BOOL onGlass) override;
    COLORREF GetProgressBarColor() override;
    BOOL DrawThemedProgressBar(CDC* dc, CRect rect, CRect filled, BOOL vertical, BOOL marquee, int position,
                               int minimum, int maximum) override;
    // The chunk and the percentage in 64 bits, the position held to 0..range.
    BOOL DrawThemedProgressText(CDC* dc, void* unused, CRect rect, int position, int range, BOOL showText) override;

    // ---- check boxes, radio buttons, spin ----
    BOOL DrawThemedCheckBox(CDC* dc, CRect rect, BOOL hot, int checkState, BOOL enabled, BOOL pressed) override;
    BOOL DrawThemedRadioButton(CDC* dc, CRect rect, BOOL hot, BOOL checked, BOOL enabled, BOOL pressed) override;
    // One half of a spin control's buttons that is neither hot nor pressed:
    // nothing for a spin that shows its parent's background.
    void FillSpinButton(CDC* dc, CWnd* spin, CRect rect, BOOL disabled) override;

    // ---- dialogs and message box ----
    COLORREF GetMessageBoxBackgroundColor() override;
    CFont* GetDialogFont() override;
    COLORREF GetDialogTextColor(CWnd* dialog) override;
    // The dialog text colour, enabled or disabled.
    COLORREF GetDialogTextColorFor(BOOL enabled);

    // ---- auto-hide buttons, tool boxes, planner ----
    std::vector<POINT> CreateAutoHideButtonPolygon(CRect rect, DWORD alignment) override;
    virtual void FillAutoHideButtonFace(CDC* dc, CRect rect, BOOL highlighted);
    // A tool box group's caption; answers its text colour.
    virtual COLORREF FillTasksPaneGroupCaption(CDC* dc, CRect rect, BOOL highlighted, BOOL selected, BOOL focused);
    COLORREF GetPlannerViewColorUnchanged(COLORREF own) override;
    COLORREF GetPlannerViewColorMixed(COLORREF own) override;

    // ---- the ribbon's caption, main button and accent buttons ----
    virtual BOOL IsRibbonCaptionLine();
    virtual COLORREF GetRibbonMainButtonTextColor(CKTBaseRibbonElement* button);
    virtual COLORREF GetRibbonAccentButtonColor(CKTBaseRibbonElement* button);
    virtual BOOL IsRibbonMainButtonFlat();
    // -1: the caption takes the frame's caption fill.
    virtual COLORREF GetRibbonCaptionFillColor();
    // Fills a pressed or highlighted button in the accent; answers its text colour.
    virtual COLORREF FillRibbonAccentButton(CDC* dc, CKTBaseRibbonElement* button);
    virtual COLORREF GetRibbonContextDefaultColor();

    // ---- the ribbon's drawing ----
    // Without a second accent: the accent is dark; with black: 1; else its
    // lightness below 0.7. 0 outside normal colour mode.
    BOOL IsRibbonAccentDark() override;
    // A plain element on a dark accent is drawn in the light look.
    int GetRibbonButtonExtra5(CKTBaseRibbonElement* element) override;
    COLORREF GetRibbonBackstageTextColor() override;
    BOOL IsRibbonBackstageTextLight() override;
    // The accent on a dark theme or with a dark accent, else the accent's text colour.
    COLORREF GetLinkAccentColor() override;
    // A one-pixel line in the dark separator colour down the strip's middle.
    void DrawRibbonButtonsGroupSeparator(CDC* dc, CRect rect) override;
    COLORREF GetStaticTextColor(CWnd* control) override;
    COLORREF DrawRibbonCaptionBorder(CDC* dc, CKTRibbonBar* bar, CRect rect) override;
    void DrawRibbonMainButtonBackground(CDC* dc, CKTRibbonButton* button) override;
    // The bar colour outlined in the dark separator, open under the active tab.
    void FillRibbonCategoryBackground(CDC* dc, CKTRibbonCategory* category, CRect& rect) override;
    // A separator by the bar's opacity; active and focused tabs outlined on three sides.
    COLORREF DrawRibbonTab(CDC* dc, CKTRibbonTab* tab, BOOL active) override;
    COLORREF FillRibbonBackstageArea(CDC* dc, CRect rect) override;
    // A separator line at the panel's right edge.
    COLORREF DrawRibbonPanel(CDC* dc, CKTRibbonPanel* panel, CRect& rect) override;
    COLORREF FillRibbonPanelCaption(CDC* dc, CKTRibbonPanel* panel, CRect rect) override;
    void DrawRibbonLaunchButton(CDC* dc, CKTRibbonButton* launch, CKTRibbonPanel* panel) override;
    COLORREF FillRibbonButton(CDC* dc, CKTRibbonButton* button) override;
    void DrawRibbonButtonBorder(CDC* dc, CKTRibbonButton* button) override;
    COLORREF GetRibbonButtonTextColor(BOOL disabled, CKTBaseRibbonElement* element) override;
    COLORREF DrawRibbonButtonsGroup(CDC* dc, CKTRibbonButtonsGroup* group, CRect rect) override;
    COLORREF DrawRibbonContextCaption(CDC* dc, CKTRibbonContextCaption* caption) override;
    // Panes filled in the second accent or the accent's shades; the text colour comes back.
    COLORREF DrawRibbonStatusBarPane(CDC* dc, CKTRibbonStatusBar* bar, CKTRibbonButton* pane) override;
    void DrawRibbonProgressBar(CDC* dc, CKTRibbonProgressBar* progress, CRect bar, CRect filled,
                               BOOL vertical) override;
    void FillRibbonPanelMenuBackground(CDC* dc, CKTRibbonPanelMenuBar* bar, CRect rect) override;
    void DrawRibbonSeparator(CDC* dc, CKTBaseRibbonElement* separator, CRect rect) override;
    void DrawRibbonCheckMark(CDC* dc, CKTBaseRibbonElement* element, CRect rect) override;
    void DrawRibbonRadioMark(CDC* dc, CKTBaseRibbonElement* element, CRect rect) override;
    COLORREF GetRibbonHyperlinkColor(CKTBaseRibbonElement* element) override;
    void DrawRibbonColorBoxBorder(CDC* dc, CKTBaseRibbonElement* element, CRect rect, BOOL hot,
                                  BOOL pressed) override;
    void DrawRibbonMinimizeButton(CDC* dc, CKTRibbonMinimizeButton* button, BOOL minimized) override;
    // The title in the look's caption text colour.
    COLORREF GetRibbonCaptionTextColor(CKTRibbonBar* bar, BOOL active, BOOL maximized) override;
    void DrawRibbonCategoryScroll(CDC* dc, CKTRibbonCategoryScroll* scroll) override;
    // On a bar that draws its own caption: the frame's caption buttons.
    void DrawRibbonCaptionButton(CDC* dc, CKTRibbonCaptionButton* button) override;
    COLORREF GetRibbonEditBackColor(CWnd* window, BOOL focused, BOOL highlighted, BOOL disabled) override;
    COLORREF GetRibbonEditGrayTextColor(CWnd* window, BOOL disabled) override;
    COLORREF GetRibbonComboTextColor(CWnd* window, BOOL disabled, BOOL highlighted) override;
    // White lines for the status bar's slider while the accent is dark.
    void GetRibbonSliderColors(CKTRibbonSlider* slider, BOOL hot, BOOL pressed, BOOL disabled, COLORREF& line,
                               COLORREF& fill) override;
    void DrawRibbonZoomButton(CDC* dc, CKTRibbonSlider* slider, CRect rect, BOOL minus, BOOL hot, BOOL pressed,
                              BOOL disabled) override;
    void DrawRibbonSliderChannel(CDC* dc, CKTRibbonSlider* slider, CRect rect) override;
    // The fill of a caption MDI tab (-1 none) and its text colour.
    COLORREF GetRibbonMDITabBackColor(CKTRibbonCaptionMDITabsButton* tab) override;
    COLORREF GetRibbonMDITabTextColor(CKTRibbonCaptionMDITabsButton* tab) override;
    COLORREF GetRibbonMDITabsLineColor(CKTRibbonCaptionMDITabsButton* tab) override;
    void DrawRibbonMenuArrow(CDC* dc, CKTBaseRibbonElement* element, int glyph, CRect rect) override;
    void DrawRibbonDefaultPanelButton(CDC* dc, CKTRibbonDefaultPanelButton* button) override;
    // A ring of the two arrow colours with a light inner line; in the plain
    // mark form only an outline.
    void DrawIndicatorDot(CDC* dc, CRect rect, BOOL disabled) override;
    BOOL IsUpperCaseLabels() override;
    // Ribbon bars not told otherwise take the scenic layout, in every colour mode.
    BOOL IsRibbonScenicLook() override;
    // The backstage view's caption shows no frame icon.
    BOOL IsRibbonCaptionIconHiddenInBackstage() override;
    void DrawRibbonMainButton(CDC* dc, CKTRibbonButton* button, CRect rect, const CString& text) override;
    void FillRibbonApplicationTab(CDC* dc, CRect rect) override;
    int GetRibbonPopupBorderSize(CKTPopupMenu* popup) override;
    // An element on the bar itself whose label the look writes in white (a
    // dark accent on a dark bar face); its arrow is white as well.
    virtual BOOL IsRibbonElementOnAccent(CKTBaseRibbonElement* element);
    // ---- headers, lists and trees ----
    // A header takes the look when none is given or its own look-style flag is set.
    static bool HeaderUsesLook(CWnd* header);
    COLORREF GetHeaderItemTextColor(CWnd* header, BOOL pressed, BOOL hot) override;
    void DrawHeaderItem(CWnd* header, CDC* dc, CRect& rect, BOOL pressed, BOOL hot, BOOL buttonColors) override;
    void DrawHeaderSortArrow(CWnd* header, CDC* dc, CRect rect, BOOL descending) override;
    COLORREF FillListBoxBackground(CDC* dc, CWnd* listBox, CRect rect) override;
    // "focused": the item under the mouse. -1: the list box's own text colour.
    COLORREF DrawListBoxItem(CDC* dc, CWnd* listBox, CRect rect, BOOL itemEnabled, BOOL focused,
                             BOOL selected) override;
    COLORREF FillEditListBackground(CDC* dc, CWnd* list, CRect rect) override;
    CBrush& GetListBackgroundBrush(CWnd* list) override;
    COLORREF GetListSortColor(CWnd* list) override;
    COLORREF GetShellItemTextColor(CWnd* list) override;
    COLORREF GetShellItemBackColor(CWnd* list) override;
    COLORREF GetTreeItemBackgroundColor(CWnd* tree, BOOL selected = FALSE, BOOL active = FALSE,
                                        BOOL disabled = FALSE) override;
    COLORREF GetTreeItemTextColor(CWnd* tree, BOOL selected = FALSE, BOOL active = FALSE,
                                  BOOL disabled = FALSE) override;
    COLORREF GetItemBackgroundColor(void* item, BOOL selected) override;
    COLORREF GetItemTextColor(void* item, BOOL selected) override;
    // Filled from x = 0 whatever the rectangle's left.
    COLORREF FillCustomizeListItem(CDC* dc, CRect rect, BOOL selected) override;
    HBRUSH GetPropertyListBackBrush(CWnd* list) override;
    COLORREF GetPropertyListTextColor(CWnd* list) override;
    COLORREF GetPropertyListGroupLineColor(CWnd* list) override;
    COLORREF GetPropertyListGroupColor() override;
    COLORREF GetPropertyListDescriptionBackColor() override;
    COLORREF GetPropertyListCommandTextColor() override;
    // The bookmark glyph, recoloured once on first use, 12 x 14 at 96 DPI
    // times the list's own scale, centred in the rect and kept inside it.
    // Nothing when the glyph's resource cannot be read (asked once).
    void DrawPropertyListExpandBox(CDC* dc, CWnd* list, CRect rect, BOOL state = FALSE) override;
    // The glyph's size for a window of the DPI and a list of the scale.
    static CSize PropertyMarkerSize(int dpi, double listScale);
    // The module the glyph is read from; null: the toolkit's own.
    HINSTANCE m_hMarkerModule = nullptr;

    // ---- grids ----
    // A grid draws in the look when its window's or its own look-style flag is set.
    static bool GridUsesLook(CWnd* grid);
    void FillGridBackground(CDC* dc, CWnd* grid, CRect rect) override;
    // An active selection: the accent's highlight (Blue: the highlight); an
    // inactive one the bar's light or shadow. "disabledItem": an item without
    // its highlighted-text flag.
    COLORREF FillGridSelection(CDC* dc, CWnd* grid, CRect rect, BOOL selected, BOOL disabledItem) override;
    COLORREF GetGridItemBorderColor(CWnd* grid, BOOL ownColors) override;
    COLORREF GetGridLeftItemBorderColor(CWnd* grid, BOOL ownColors) override;
    void FillGridColumnHeader(CDC* dc, CWnd* grid, CRect rect) override;
    void FillGridRowHeader(CDC* dc, CWnd* grid, CRect rect) override;
    BOOL DrawGridRowHeaderBorder(CDC* dc, CWnd* grid, CRect rect, BOOL selected) override;
    BOOL DrawGridColumnHeaderBorder(CDC* dc, CWnd* grid, CRect rect, BOOL pressed = FALSE) override;
    void FillGridSelectAllArea(CDC* dc, CWnd* grid, CRect rect, BOOL pressed = FALSE) override;
    BOOL DrawGridSelectAllBorder(CDC* dc, CWnd* grid, CRect rect, BOOL pressed = FALSE) override;
    void DrawGridSortArrow(CWnd* grid, CDC* dc, CRect rect, BOOL descending) override;
    COLORREF FillGridColumnChooser(CDC* dc, CRect rect) override;
    void DrawGridGroupByItem(CWnd* grid, CDC* dc, CRect rect) override;
    COLORREF GetGridLineColor(BOOL barColors) override;
    // Focused: the highlight; else selected: the pressed highlight; framed either way.
    void DrawGridItemFocus(CWnd* grid, CDC* dc, CRect rect, BOOL focused, BOOL selected = FALSE) override;
    void DrawGridFilterBox(CWnd* grid, CDC* dc, CRect rect) override;
    void FillGridLockedItem(CWnd* grid, CDC* dc, CRect rect) override;
    void GetGridColorScale(COLORREF& low, COLORREF& middle, COLORREF& high) override;
    COLORREF GetGridSelectionColor(CWnd* grid) override;
    BOOL GetGridDefaultColors(CKTGridColorData& colors, CWnd* grid = nullptr) override;
    void GetGridAlternateColors(CWnd* grid, CKTGridColorSet& colors, COLORREF color) override;
    // The same in every colour mode.
    void FillGridFilterRow(CWnd* grid, CDC* dc, CRect rect) override;
    // True in the dark and blue styles.
    virtual BOOL IsGridNonLightStyle();
    // The header list in the control background (Blue: the base look's).
    COLORREF FillGridHeader(CDC* dc, CWnd* grid, CRect rect, COLORREF& back) override;
    COLORREF FillGridHeaderPart(CDC* dc, CWnd* grid, CRect rect) override;
    COLORREF FillGridGroupRowArea(CDC* dc, CWnd* grid, CRect rect) override;
    // Always the XP look's fill.
    void FillGridFrameArea(CDC* dc, CRect rect) override;
    COLORREF GetGridGrayTextColor(CWnd* grid) override;
    COLORREF GetGridHyperlinkColor(CWnd* grid) override;
    COLORREF GetGridGroupByLineColor() override;

    // ---- the tasks pane ----
    // The tasks pane's background (and its scroll buttons'): the dialog background.
    void FillWithWindowBrush(CDC* dc, CRect rect) override;
    // A tool box's captions through FillTasksPaneGroupCaption, others in the
    // highlight or the dialog background, with a 9-pixel expand box and the
    // icon only when it leaves the text room.
    void DrawTasksPaneGroup(CDC* dc, CKTTasksPaneGroup* group, BOOL highlighted, BOOL selected,
                            BOOL collapsible) override;
    // focused: the task has the keyboard focus (framed).
    void DrawTasksPaneTask(CDC* dc, CKTTasksPaneTask* task, CImageList* icons, BOOL hot,
                           BOOL focused = FALSE) override;

    // ---- the planner's captions, areas and colours ----
    // A day caption: today in the today colours (framed unless asked not or
    // its border is the default colour), others in the bar face; day views
    // leave a pixel at the left (multi-resource views also at the top), month
    // and week views one at the bottom. Month and week views' plain captions
    // are not filled at all.
    COLORREF FillPlannerCaption(CDC* dc, CWnd* view, CRect rect, BOOL today, BOOL selected, BOOL noBorder,
                                BOOL vertical) override;
    // The views' day captions (hot: today; noLine: no frame) as above; the
    // rectangle is left as it came.
    COLORREF DrawPlannerAppointmentFrame(CDC* dc, CWnd* view, CRect& rect, BOOL selected, BOOL hot, BOOL noLine,
                                         BOOL horizontal) override;
    // The text alone in the given colour, 2 pixels in from each side.
    void DrawPlannerCaption(CDC* dc, CWnd* view, CRect rect, const CString& text, COLORREF textColor, int alignment,
                            BOOL selected) override;
    // A selected cell in the accent, others as the 2003 look; today's cell
    // framed in the today border except in day views.
    void FillPlannerTimeBar(CWnd* view, CDC* dc, CRect rect, BOOL working, int plannerKind, COLORREF own) override;
    // Outlines in the today colour, a selected appointment's in black.
    COLORREF GetPlannerAppointmentColors(CWnd* view, BOOL dayView, BOOL selected, BOOL secondFlag, DWORD flags,
                                         COLORREF& back, COLORREF& outBack, COLORREF& frame, COLORREF& secondFrame,
                                         COLORREF& text) override;
    // The working colour half and half with the non-working one when the
    // view keeps the look's work colour.
    COLORREF GetPlannerWorkingColor(CWnd* planner, BOOL working, BOOL selected) override;
    COLORREF FillPlannerWeekBar(CDC* dc, CWnd* planner, CRect rect, COLORREF& line) override;
    // The accent's highlight with an accent line 2 pixels from the outer edge:
    // the right one for schedule views, the bottom one for the others.
    void FillPlannerDayCaption(CDC* dc, CWnd* view, CRect rect, BOOL scheduleView) override;
    void FillPlannerMonthCaption(CDC* dc, CWnd* planner, CRect rect) override;
    DWORD GetPlannerDrawFlags() override;
    int GetPlannerThemeLevel() override;
    // Day views' first caption also gets a bar-face column at its left.
    void FillPlannerWeekDayCaption(CDC* dc, CWnd* view, CRect rect) override;
    // Month views only.
    void DrawPlannerWeekDayCaptionBorder(CDC* dc, CWnd* planner, CRect rect) override;
    void FillPlannerWorkingArea(CDC* dc, CWnd* planner, CRect rect) override;
    void FillPlannerNonWorkingArea(CDC* dc, CWnd* view, CRect rect, BOOL framed, BOOL fill) override;
    // 0xFF000000 in every colour mode: the planner's own colour stands.
    COLORREF GetPlannerDarkColor(CWnd* view, BOOL first, DWORD flags, COLORREF defaultColor) override;
    COLORREF GetPlannerAppointmentTextColor(COLORREF ownText) override;
    COLORREF GetPlannerHourLineColor(CWnd* planner) override;
    COLORREF GetPlannerHalfHourLineColor(CWnd* planner) override;

    // ---- the date-time control's drop button and list ----
    // Blue: the XP look's button when pressed or hot.
    void DrawDateTimeDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot, CWnd* window) override;
    void FillDateTimeList(CDC* dc, CRect rect, COLORREF& text, COLORREF& hotText, COLORREF& selectedText) override;
    COLORREF DrawDateTimeListItem(CDC* dc, CRect rect, CWnd* list, BOOL selected) override;

    // ---- breadcrumb ----
    COLORREF FillBreadcrumbBackground(CDC* dc, CWnd* breadcrumb, CRect rect, COLORREF ownBack) override;
    void DrawBreadcrumbProgress(CDC* dc, CWnd* breadcrumb, CRect clip, CRect rect) override;
    void FillBreadcrumbItem(CDC* dc, CRect rect, UINT state, COLORREF color) override;
    void DrawBreadcrumbItemText(CDC* dc, CWnd* breadcrumb, const CString& text, CRect rect, UINT state,
                                COLORREF color) override;
    void FillBreadcrumbArrow(CDC* dc, CRect rect, UINT state, COLORREF color) override;
    void DrawBreadcrumbArrow(CDC* dc, CWnd* window, CRect rect, UINT state, COLORREF color) override;
    void FillBreadcrumbHighlight(CDC* dc, CRect rect, UINT state, COLORREF color) override;
    void DrawBreadcrumbOverflowMark(CDC* dc, CWnd* window, CRect rect, UINT state, COLORREF color) override;

    // ---- colour sets of the calendar, gauges, switch, info panes, edits and tooltips ----
    void GetCalendarColors(CWnd* calendar, CKTCalendarColors& colors) override;
    void GetGaugeColors(CKTGaugeColorRecord& colors) override;
    void GetCircularGaugeColors(CKTCircularGaugeColors& colors) override;
    void GetLinearGaugeColors(CKTLinearGaugeColors& colors) override;
    void GetSwitchColors(CKTSwitchColors& colors) override;
    // Only entries still 0xFF000000 are filled.
    void GetDockingPaneCaptionColors(CWnd* pane, COLORREF& back, COLORREF& text, COLORREF& border,
                                     COLORREF& link) override;
    void GetEditColorsForward(COLORREF& lightText, COLORREF& link, BOOL flag = FALSE) override;
    BOOL GetTooltipParams(CKTToolTipParams& params, UINT type) override;

    // ---- push buttons, check boxes, expando buttons, control borders ----
    // 13 pixels scaled to the DPI of the window being painted.
    void GetCheckBoxSize(CSize& size) override;
    void GetExpandoButtonSize(CSize& size) override;
    void DrawExpandoButton(CDC* dc, CRect rect, BOOL expanded, BOOL hot, BOOL pressed, BOOL enabled) override;
    // The accent for an edit, combo or IP address control with the focus (or a dropped list).
    void GetControlBorderColors(CWnd* window, COLORREF& outerTopLeft, COLORREF& outerBottomRight,
                                COLORREF& inner) override;
    // Dark style only: the edges by the window's frame styles.
    void DrawStaticBorder(CDC* dc, CWnd* window, CRect rect, BOOL onGlass) override;
    void DrawButtonBackground(CDC* dc, CRect rect, CWnd* button, COLORREF& text) override;
    void DrawClearButton(CDC* dc, CWnd* button, CRect rect) override;
    // Read-only and disabled controls take their dialog's background.
    HBRUSH GetControlBackgroundBrush(CWnd* control) override;
    // The bar text, which reads on the control background of every style.
    COLORREF GetEditTextColor(CWnd* edit) override;
    COLORREF GetListTextColor(CWnd* list) override;
    // Controls and list boxes stand on the look's control background.
    COLORREF GetControlBackColor(CWnd* control) override;
    COLORREF GetListBoxBackColor(CWnd* listBox) override;
    // The two halves in order (up then down, right then left), each filled by its state.
    void DrawSpinButton(CDC* dc, CRect rect, int state, BOOL horizontal, CWnd* window) override;
    BOOL FillMDIClientArea(CDC* dc, CRect rect) override;
    COLORREF GetMDIClientBackColor() override;
    COLORREF GetPrintPreviewPageBorderColor(BOOL selected) override;
    // Pages get the one-pixel border in this look, never the shadow frame.
    BOOL IsPrintPreviewPageShadowed() override;

    // ---- calculator ----
    void DrawCalculatorButton(CDC* dc, CRect rect, void* button, int kind, int command) override;
    BOOL FillCalculatorDisplay(CDC* dc, CRect rect) override;
    COLORREF GetCalculatorButtonTextColor(BOOL memoryKey, int command) override;
    COLORREF GetCalculatorDisplayTextColor(CWnd* calculator) override;

    // ---- scroll bars and sliders (nothing drawn outside normal colour mode) ----
    // Normal colour mode: the look draws the toolkit's scroll bars.
    BOOL IsOwnerDrawnScrollBar() override;
    // As IsOwnerDrawnScrollBar.
    BOOL IsAutoHideScrollBar() override;
    void DrawScrollBarTrack(CDC* dc, CWnd* scrollBar, CRect rect, BOOL horizontal, BOOL upper, BOOL hot,
                            BOOL pressed, BOOL disabled) override;
    void DrawScrollBarThumb(CDC* dc, CWnd* scrollBar, CRect rect, BOOL horizontal, BOOL hot, BOOL pressed,
                            BOOL disabled) override;
    void DrawScrollBarButton(CDC* dc, CWnd* scrollBar, CRect rect, BOOL horizontal, BOOL hot, BOOL pressed,
                             BOOL first, BOOL disabled) override;
    COLORREF GetSliderChannelColor(CWnd* slider, BOOL hot, BOOL pressed, BOOL disabled) override;
    COLORREF GetSliderFillColor(CWnd* slider, BOOL disabled) override;
    // -1 for a slider with a window.
    COLORREF GetSliderTickColor(CWnd* slider, BOOL hot, BOOL pressed, BOOL disabled) override;
    void DrawSliderChannel(CDC* dc, CWnd* slider, BOOL vertical, CRect rect, BOOL onGlass) override;
    void DrawSliderThumb(CDC* dc, CWnd* slider, CRect rect, BOOL hot, BOOL pressed, BOOL disabled, BOOL vertical,
                         BOOL bothSides, BOOL leftOrTop, BOOL onGlass) override;

    // ---- the frame activation map ----
    // True for a window object that has a window.
    virtual BOOL IsFrameDrawnByLook(CWnd* window);
    // Stores the state and repaints the frame; an MDI frame whose state
    // changed repaints its client (MDI tabs) or its restored children.
    void SetFrameActiveState(CWnd* frame, int active) override;

    // ---- the look's own colours ----
    BOOL m_bLightAccent = FALSE;
    CBrush m_brAccent;
    CBrush m_brAccentLight;
    CBrush m_brFrameCustom;
    COLORREF m_clrAccentHilight = 0;
    COLORREF m_clrAccentLight = 0;
    CBrush m_brAccentHilight;
    COLORREF m_clrAccentText = 0;
    COLORREF m_clrTextDisabled = 0;
    COLORREF m_clrGripperFill = 0;
    COLORREF m_clrRibbonCaptionBorder = 0;
    COLORREF m_clrTabFrame = 0;
    COLORREF m_clrHighlightText = 0;
    BOOL m_bRibbonButtonBorders = TRUE;
    COLORREF m_clrRibbonBkgnd = 0;
    CBrush m_brRibbonBkgnd;
    COLORREF m_clrControlBkgnd = 0;
    CBrush m_brControlBkgnd;
    COLORREF m_clrDialogBkgnd = 0;
    COLORREF m_clrGrayText = 0;
    COLORREF m_clrAccentBorder = 0;
    COLORREF m_clrBarBkgndDark = 0;
    COLORREF m_clrDlgText = 0;
    COLORREF m_clrDlgTextDisabled = 0;
    COLORREF m_clrFrameBorderInactive = 0;
    COLORREF m_clrGridBkgnd = 0;
    CBrush m_brGridBkgnd;
    COLORREF m_clrComboBtnBorder = 0;
    COLORREF m_clrAutoHideButton = 0;
    COLORREF m_clrAutoHideButtonHot = 0;
    COLORREF m_clrHighlightLight = 0;
    CBrush m_brHighlightLight;
    COLORREF m_clrHighlightDnCopy = 0;
    CBrush m_brHighlightDnCopy;
    COLORREF m_clrGlyph = 0;
    COLORREF m_clrEnvironment = 0;
    COLORREF m_clrBarBorderLight = COLORREF(-1), m_clrBarBorderDark = COLORREF(-1);
    COLORREF m_clrPlannerNonWork = 0;
    COLORREF m_clrHotLinkText = 0;
    COLORREF m_clrAccentBase = 0;
    COLORREF m_clrCaptionBarBkgnd = 0;
    double m_dblImageLightness = 0.8;
    CWnd* m_pCaptionWnd = nullptr;  // the frame whose caption is being drawn
    BOOL m_bDrawingProgressText = FALSE;
    BOOL m_bProgressFrame = TRUE;
    BOOL m_bExtendContextCaption = TRUE;
    COLORREF m_clrRibbonArrow1 = RGB(207, 224, 219), m_clrRibbonArrow2 = RGB(126, 172, 157);
    BOOL m_bScaleRibbonBorders = TRUE;
    // The two-dots-per-cell gripper patterns.
    CBrush m_brGripperHorz, m_brGripperVert;

protected:
    // The style and accent colours; only UpdateColors calls it.
    virtual void SetupColors();

private:
    void SetupAccentShades();
    void SetupStyleColors(const BarColors& bar);
    void SetupSelectionColors(const BarColors& bar);
    void SetupDerivedColors(const BarColors& bar);
    void RemakeBrushes(const BarColors& bar);
    void RemakeGripperBrushes();
    void RefreshMainFrameBorder();
    bool IsBlue() const { return m_Style == VS2012_Blue; }
    bool IsLight() const { return m_Style == VS2012_Light; }
    // In normal colour mode, for a breadcrumb (the window, else the one being painted) drawing in the look's style.
    static bool AppliesToBreadcrumb(CWnd* window);
    COLORREF BreadcrumbFillColor(UINT state, BOOL arrow) const;
    COLORREF BreadcrumbMarkColor(UINT state, COLORREF color, BOOL text) const;
    // False when the inherited fill applies.
    bool FillBreadcrumbLit(CDC* dc, CRect rect, UINT state, COLORREF color, BOOL arrow);
    bool IsDark() const { return m_Style == VS2012_Dark; }
    // A bar that is, or sits on, a rebar not drawn in the look's style.
    static bool IsOnPlainRebar(CWnd* bar);
    bool HasSecondAccent() const { return m_clrAccent2 != COLORREF(-1); }
    // The accent or, with a light accent, its dark text shade.
    COLORREF AccentOrText() const { return m_bLightAccent ? m_clrAccentText : m_clrAccent; }
    BOOL FillStatusBarKinds(CDC* dc, CWnd* bar, CRect client);
    BOOL FillSpecialBars(CDC* dc, CWnd* bar, CRect client, CRect fill);
    void FillPlainBar(CDC* dc, CWnd* bar, CRect client);
    void FillCaptionBarFace(CDC* dc, CWnd* bar, CRect fill);
    void DrawMenuBarTopLine(CDC* dc, CWnd* bar, CRect client);
    void DrawToolBarBorder(CDC* dc, CWnd* bar, CRect client);
    // Whether the look paints the tab itself (else the 2010 look does).
    bool PaintsTab(CWnd* tabs, int tab) const;
    COLORREF TabTextColor(CWnd* tabs, bool markedActive, bool lit, bool hot, bool coloured) const;
    // -1: the DC's colour stands.
    COLORREF TabContentColor(CWnd* tabs, int tab, BOOL active, COLORREF textColor) const;
    // An Outlook bar button whose pane shows it in three states (option 1,
    // or option 2 with the Outlook bar themed).
    bool IsTriStateOutlookButton(const CKTLookButtonState& button);
    void FillOutlookButtonFace(CDC* dc, const CKTLookButtonState& button, const CRect& rect, int state);
    // The system toolbar part, else a classic face.
    void FillDialogBarButton(CDC* dc, const CKTLookButtonState& button, const CRect& rect, int state);
    // Filled, or joined to its open popup on a menu bar.
    void FillOpenMenuButton(CDC* dc, const CKTLookButtonState& button, const CRect& rect);
    void DrawFrameBorderRing(CDC* dc, CWnd* frame, const CRect& window, const CRect& caption, BOOL active,
                             BOOL dialog);
    void DrawFrameStatusStrip(CDC* dc, CWnd* frame, const CRect& window, BOOL active);
    void FillBackstageColumnStrip(CDC* dc, CKTRibbonBar* ribbon, CRect strip, int clientLeft);
    void DrawCaptionIconAndButtons(CDC* dc, CRect& band, DWORD style, HICON icon, BOOL active,
                                   const std::vector<CKTFrameCaptionButton*>& buttons, CSize border,
                                   CRect& textRect);

    // The property list's glyph, made on first use; tried once.
    std::unique_ptr<CKTSVGImage> m_pOwnedImage;
    bool m_bOwnedImageTried = false;
};
