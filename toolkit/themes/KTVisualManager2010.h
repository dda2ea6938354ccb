// The flat ribbon look of 2010, on the skinned look of 2007: a lighter
// ribbon, a coloured application button, a full-window backstage view and
// framed tabs. It keeps the 2007 look's whole machinery (a style
// description of type "STYLE_XML" read into renderers, image lists and
// colours) with colour styles of its own (blue, silver, black), its own
// resource names and its own readers of the VERSION and RIBBON sections;
// the other sections are read by the 2007 readers.
//
// Every operation first asks whether the style is in use: normal colour
// mode (more than 8 bits per pixel, no high-contrast scheme) and a loaded
// description. Without it the look draws as the 2007 look does, which in
// turn falls back to the gradient look.
// Thread contract: user-interface thread only; the class-wide state takes
// no lock.
#pragma once

#include "toolkit/graphics/KTTintedRenderer.h"
#include "toolkit/themes/KTVisualManager2007.h"

class CKTVisualManager2010 : public CKTVisualManager2007 {
    DECLARE_DYNCREATE(CKTVisualManager2010)

public:
    // Other values are stored too; they name the description without a
    // colour prefix.
    enum Office2010Style : int { Office2010_Blue = 0, Office2010_Silver = 1, Office2010_Black = 2 };

    // The skins of one ribbon context colour that this look adds to the
    // 2007 look's record of the same colour.
    struct CContextCategoryStyle2010 {
        CKTControlRenderer m_ctrlSeparator;
        CKTControlRenderer m_ctrlPanelBack;
        CKTControlRenderer m_ctrlTabGlow;
        CKTBitmapCache m_PanelBackCache;
    };

    explicit CKTVisualManager2010(BOOL secondary = FALSE);
    ~CKTVisualManager2010() override;

    // ---- colour styles (class-wide) ----
    static Office2010Style GetColorStyle() { return m_Style; }
    // FALSE only when this look is current and the style's description is
    // missing from the current resource module; the module argument is not
    // used (the description is looked for in the current resource module).
    static BOOL SelectColorStyle(Office2010Style style, HINSTANCE module = nullptr);
    // "BLUE_", "SILVER_", "BLACK_" or nothing, then "IDX_RUD_OFFICE2010_STYLE".
    static CString BuildStyleResourceName(Office2010Style style);
    // The 2007 look's clean-up, then silver.
    static void FreeStyleResources();
    static void LoadStyleFromModule(HINSTANCE module);
    // The current look exists and is this look or one derived from it.
    static BOOL IsLook2010Active();

    // The style is in use: normal colour mode and a loaded description.
    BOOL IsStyleInUse() const;
    // The record of a ribbon context colour: 1 to 8 give records 0 to 7,
    // every other colour (0: none) the eighth.
    CContextCategoryStyle2010& GetContextCategoryStyle2010(int color);

    // ---- overrides ----
    // Never lets a failure of the load out: the look then stays on the
    // gradient look's colours with no style in use.
    void UpdateColors() override;
    // The tinted copies are made again with the new colour when next drawn.
    void SetRibbonOption(int option) override;
    void ResetStyleData() override;
    // VERSION: NUMBER 2010 only; TYPE below 10 counts in tens; ID_PREFIX trimmed.
    BOOL ReadVersionSection(const CString& text) override;
    // RIBBON: this look's key table, the context colours, the backstage and
    // key-tip defaults and the rescaling of images for a process that
    // leaves scaling to the toolkit.
    BOOL ReadRibbonSection(const CString& text) override;

    // ---- metrics that hold with or without a style ----
    // Message bars lie flush with their frame: no margin.
    int GetCaptionBarMargin(CWnd* bar) override;
    // The Outlook bar's splitter is 6 pixels high.
    int GetOutlookSplitterHeight() override;

    // ---- ribbon answers that hold with or without a style ----
    // Ribbon bars that are not told otherwise take the scenic look.
    BOOL IsRibbonScenicLook() override;
    // A quick access toolbar in the frame caption moves 13 pixels right
    // and grows as much; it is not moved up or down.
    int GetRibbonQATCaptionOffset() override;
    virtual int GetRibbonQATCaptionOverlap();
    // The application button's hit area reaches down over the tab row.
    virtual BOOL IsRibbonMainButtonInTabRow();
    // Only the black colour style is dark.
    virtual BOOL IsRibbonDarkStyle();
    // Panels draw a 3-pixel separator between neighbouring buttons groups.
    int GetRibbonButtonsGroupSeparatorWidth() override;
    BOOL HasRibbonButtonsGroupSeparators() override;
    void DrawRibbonButtonsGroupSeparator(CDC* dc, CRect rect) override;
    // The strip under the tab row of a scenic bar is 3 pixels high.
    int GetRibbonQATSeparatorHeight() override;
    // Backstage page buttons write in the medium font at the window's DPI.
    virtual CFont* GetBackstageViewButtonFont(CWnd* window);
    // The caption's system buttons take their second image set when loaded.
    virtual BOOL UseSecondSysButtonImages();

    // ---- the Outlook bar, with a style in use ----
    // The page skin stops one pixel short of the bottom.
    COLORREF FillOutlookScrollButton(CDC* dc, CRect rect, BOOL hot, BOOL pressed) override;
    // No border: the skin carries it.
    void DrawOutlookScrollButtonBorder(CDC* dc, CRect& rect, BOOL hot, BOOL pressed) override;
    // A one-pixel frame in the bar face.
    void DrawOutlookPageButtonBorder(CDC* dc, CRect rect) override;

    // ---- other controls, with a style in use ----
    // Message bars with their own colour: a gradient face with a frame,
    // rounded buttons, the bar's text colour; no separate message face.
    void FillBarBackground(CDC* dc, CWnd* bar, CRect client, CRect fill) override;
    COLORREF GetCaptionBarTextColor(BOOL messageBar) override;
    void FillCaptionBar(CDC* dc, COLORREF ownColor, CRect rect) override;
    COLORREF FillCaptionBarButton(CDC* dc, CRect rect, BOOL flatMode, BOOL disabled, BOOL pressed, BOOL highlighted,
                                  BOOL messageBar, BOOL messageButton) override;
    void DrawCaptionBarButtonBorder(CDC* dc, CRect rect, BOOL messageBar, BOOL pressed, BOOL hot,
                                    BOOL systemButton) override;
    // The Outlook bar's toolbar buttons take the page skin by their style bits.
    using CKTVisualManager2007::DrawButtonBorder;
    void DrawButtonBorder(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state) override;
    COLORREF GetShellItemTextColor(CWnd* list) override;
    COLORREF GetShellItemBackColor(CWnd* list) override;
    COLORREF GetTreeItemBackgroundColor(CWnd* tree, BOOL selected = FALSE, BOOL active = FALSE,
                                        BOOL disabled = FALSE) override;
    COLORREF GetTreeItemTextColor(CWnd* tree, BOOL selected = FALSE, BOOL active = FALSE,
                                  BOOL disabled = FALSE) override;
    COLORREF GetItemBackgroundColor(void* item, BOOL selected) override;
    COLORREF GetGridItemBorderColor(CWnd* grid, BOOL ownColors) override;
    COLORREF GetGridLeftItemBorderColor(CWnd* grid, BOOL ownColors) override;
    COLORREF FillGridItem(CDC* dc, CWnd* grid, CRect rect, BOOL selected, BOOL focusedItem, BOOL alternate) override;
    COLORREF FillGridDataBarCell(CDC* dc, CWnd* grid, CRect rect, BOOL selected, BOOL hasValue) override;
    COLORREF GetGridSelectionColor(CWnd* grid) override;
    COLORREF GetGridHeaderColors(CWnd* grid) override;
    // The selection takes the selected group's colours; with or without a style.
    BOOL GetGridDefaultColors(CKTGridColorData& colors, CWnd* grid = nullptr) override;
    void FillPlannerWeekDayCaption(CDC* dc, CWnd* view, CRect rect) override;
    COLORREF FillPlannerCaption(CDC* dc, CWnd* view, CRect rect, BOOL today, BOOL selected, BOOL noBorder,
                                BOOL vertical) override;
    void GetCalendarColors(CWnd* calendar, CKTCalendarColors& colors) override;
    void GetTilesColors(CKTTilesColors& colors) override;
    COLORREF GetTabCtrlBorderColor(CWnd* tabCtrl) override;
    COLORREF GetTabCtrlTextColor(CWnd* tabCtrl, BOOL selected, BOOL buttonStyle) override;
    HBRUSH GetDialogControlColors(CWnd* dialog, COLORREF& text) override;
    // Push buttons marked for the backstage take its push-button skin.
    void DrawButtonBackground(CDC* dc, CRect rect, CWnd* button, COLORREF& text) override;

    // ---- the ribbon, with a style in use ----
    // The application button's skin, tinted towards the ribbon accent
    // unless disabled.
    void DrawRibbonMainButtonBackground(CDC* dc, CKTRibbonButton* button) override;
    // Always the base look's image and text.
    void DrawRibbonMainButton(CDC* dc, CKTRibbonButton* button, CRect rect, const CString& text) override;
    // Context skins, the context glow, key-tip image and faded separators.
    COLORREF DrawRibbonTab(CDC* dc, CKTRibbonTab* tab, BOOL active) override;
    // The backstage's panel skin; the backstage text colour.
    COLORREF FillRibbonBackstageArea(CDC* dc, CRect rect) override;
    // The application menu's and the backstage's panels and the full panel
    // skin (context skins, a cache item per height); nothing for a panel in
    // menu mode, collapsed, or in a collapsed panel's popup.
    COLORREF DrawRibbonPanel(CDC* dc, CKTRibbonPanel* panel, CRect& rect) override;
    // Backstage command and page buttons, buttons-group members and split
    // buttons; edits and the other buttons as the 2007 look.
    COLORREF FillRibbonButton(CDC* dc, CKTRibbonButton* button) override;

    // The image of the application button's skin for its states.
    static int MainButtonImage(BOOL disabled, BOOL pressed, BOOL hot, BOOL droppedDown);
    // Where a context tab's glow of the image's size goes over the tab.
    static CRect TabGlowRect(const CRect& tab, CSize image);
    // A backstage button's skin image (kNoImage: none) and text colour.
    struct BackstageButtonLook {
        int image;
        COLORREF text;
    };
    BackstageButtonLook BackstageButtonState(BOOL disabled, BOOL focused, BOOL pressed, BOOL hot,
                                             BOOL checkedView) const;
    // A buttons-group member's image without a menu part, and its two parts' with one.
    static int GroupMemberImage(const RibbonButtonStates& states);
    static RibbonPartImages GroupMemberSplitImages(const RibbonButtonStates& states);
    // A split button's two parts (kNoImage: not drawn).
    static RibbonPartImages SplitButtonImages(const RibbonButtonStates& states);
    // A ribbon accent colour is set.
    BOOL HasRibbonAccent() const;
    // The tinted copy of the skin (made on first use) while an accent is
    // set and the copy can be made; otherwise the skin itself.
    CKTControlRenderer& TintedSkin(CKTControlRenderer& skin, CKTTintedRenderer& tinted);

    // ---- panel captions, palette glyphs, edits and element text ----
    // No caption band: nothing is filled; the style's caption text.
    COLORREF FillRibbonPanelCaption(CDC* dc, CKTRibbonPanel* panel, CRect rect) override;
    // None outside a panel or on a backstage panel; 2 on a scenic panel, else 4.
    int GetRibbonPanelCaptionHeight(CKTBaseRibbonElement* element) override;
    // An edit whose element a panel laid out in a mode of its own: the
    // window colour, the button face when disabled.
    COLORREF GetRibbonEditBackColor(CWnd* window, BOOL focused, BOOL highlighted, BOOL disabled) override;
    // The black style writes light on elements neither checked, dropped
    // down nor hot (a disabled hot one included).
    int GetRibbonButtonExtra5(CKTBaseRibbonElement* element) override;
    // The menu glyph centred: black, or grey when disabled (light in the black style).
    void DrawRibbonPaletteIconGlyph(CDC* dc, CKTBaseRibbonElement* element, int glyph, CRect rect) override;

    // ---- the caption, separators, menu margins and the ribbon's small parts, with a style in use ----
    // The caption's border skin, the quick access toolbar's backdrop, the
    // icon and the title split into its application and document parts.
    void DrawRibbonCaptionText(CDC* dc, CKTRibbonBar* bar, CRect& rect) override;
    // The quick access toolbar's backdrop is drawn: the bar is big enough,
    // the toolbar sits in the caption, is not empty and holds two elements.
    static BOOL IsCaptionBackdropWanted(CKTRibbonBar* bar);
    // The 2007 caption, then the context's separator skin over the
    // context's area down to the bottom of the current category.
    COLORREF DrawRibbonContextCaption(CDC* dc, CKTRibbonContextCaption* caption) override;
    // A glow of 6 on glass; else a dark shadow one pixel down and right
    // under white text.
    void DrawRibbonContextCaptionText(CDC* dc, CKTRibbonContextCaption* caption, const CString& text, CRect rect,
                                      BOOL onGlass, BOOL frameActive) override;
    // The tab-row frame skin along the bottom of the tab row on glass; the
    // inactive caption border behind the tab row of an inactive frame.
    void DrawRibbonTabsAreaBackground(CDC* dc, CWnd* ribbon, CRect rect) override;
    // The style's icons (image 0 expanded, 1 minimised; faded when
    // disabled), or the pin while minimised in pin mode.
    void DrawRibbonMinimizeButton(CDC* dc, CKTRibbonMinimizeButton* button, BOOL minimized) override;
    CSize GetRibbonMinimizeButtonImageSize() override;
    // The accent gradient under a dark line.
    void DrawRibbonQATSeparator(CDC* dc, CRect rect) override;
    // Separators by the kind of bar they are on: status bars, backstage
    // views, the ribbon and its horizontal panel menus, other bars, and
    // popup menus (right of the image column).
    void DrawSeparator(CDC* dc, CWnd* bar, CRect rect, BOOL horizontal) override;
    // Where a popup menu's separator starts: right of the image column (of
    // both columns in a menu with a check box column before it), at the
    // menu's left edge without an image column.
    int PopupSeparatorStart(CWnd* menuBar, const CRect& rect);
    // Backstage lists: the separator tile along a horizontal line, the
    // vertical tile stretched over a vertical one, on white for a list
    // that does not take the look's colours. The list hands its line over
    // as a static (or itself) carrying its backstage flag.
    COLORREF DrawListBoxItem(CDC* dc, CWnd* listBox, CRect rect, BOOL itemEnabled, BOOL highlighted,
                             BOOL selected) override;
    void DrawListBoxExtra(CDC* dc, CWnd* listBox, CRect rect) override;
    // A dialog separator drawn for a backstage list is that list's line.
    void OnDrawDlgSeparator(CDC* dc, CWnd* control, CRect rect, BOOL horizontal) override;
    // The image margin of popup menus and the background of menu labels:
    // the group background (else the bar background); the group text colour
    // (else the menu text).
    COLORREF FillMenuImageMargin(CDC* dc, CWnd* menuBar, CRect rect) override;
    COLORREF DrawMenuGroupCaption(CDC* dc, CRect rect) override;
    // A backstage separator: horizontal, the separator colour with the
    // tile repeated along a one-pixel band at its middle, the last tile
    // cut; vertical (or without a style or a tile), the 2007 two-tone line.
    virtual void DrawBackstageSeparator(CDC* dc, CWnd* backstage, CRect rect, BOOL horizontal);
    // The horizontal separator tile repeated along the one-pixel row at y.
    void TileBackstageSeparator(CDC* dc, int left, int right, int y);

    // ---- class-wide state ----
    static Office2010Style m_Style;

    // ---- what the style fills, in the order the look keeps it ----
    CKTToolBarImages m_RibbonMinimizeIcons;
    CKTControlRenderer m_ctrlRibbonTabFrame;
    CKTControlRenderer m_ctrlRibbonPanelBack;
    CKTControlRenderer m_ctrlRibbonGroupSeparator;
    CKTControlRenderer m_ctrlBackstageButton;
    CKTControlRenderer m_ctrlBackstageViewButton;
    CKTToolBarImages m_BackstageViewIcons;
    CKTToolBarImages m_BackstageListIcons;
    CKTToolBarImages m_BackstageSepHorz;
    CKTToolBarImages m_BackstageSepVert;
    CKTControlRenderer m_ctrlBackstagePanelBack;
    COLORREF m_clrBackstageText = kNoColor;
    COLORREF m_clrBackstageTextHighlighted = kNoColor;
    COLORREF m_clrBackstageTextActive = kNoColor;
    COLORREF m_clrBackstageTextDisabled = kNoColor;
    CKTControlRenderer m_ctrlBackstagePushButton;
    CKTBitmapCache m_PanelBackCache;
    CContextCategoryStyle2010 m_ContextStyles2010[kContextCategoryCount];
    CKTTintedRenderer m_ctrlMainButtonTinted;
    CKTTintedRenderer m_ctrlBackstageButtonTinted;
    CKTTintedRenderer m_ctrlBackstageViewButtonTinted;

    // The five image lists (all this look adds) that follow the window's
    // DPI by themselves, and the renderers and caches this look adds.
    std::vector<CKTToolBarImages*> ScaledImageLists();
    std::vector<CKTControlRenderer*> StyleRenderers2010();
    std::vector<CKTBitmapCache*> StyleCaches2010();

private:
    COLORREF FillBackstageButton(CDC* dc, CKTRibbonButton* button);
    COLORREF GridSelectedTextColor(CWnd* grid);
    // The own colour of the caption bar whose background was filled last
    // (-1: none); its buttons and text are asked for after it in one paint.
    COLORREF m_clrMessageBarOwn = kNoColor;

    void LoadStyle2010();
    // RIBBON parts, in their read order.
    void ReadRibbonCategory2010(CKTTagManager& ribbon);
    void ReadRibbonPanel2010(CKTTagManager& ribbon);
    void ReadRibbonButtons2010(const CString& text);
    void ReadRibbonContext2010(CKTTagManager& ribbon);
    void ReadRibbonContextCategories2010(const CString& text);
    void ReadRibbonBackstage(CKTTagManager& ribbon);
};
