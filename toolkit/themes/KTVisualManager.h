// The look: the one object every toolkit control asks to draw its parts and
// to give its colours, sizes and options. The base class is a complete,
// plain look (classic 3-D drawing in system colours); looks derive from it
// and override what they draw differently.
// Thread contract: user-interface thread only; the statics take no lock.
#pragma once

#include <map>
#include <vector>

#include "toolkit/core/KTToolkitMessages.h"  // VIVI_CHANGEVISUALMANAGER
#include "toolkit/themes/KTLookButtonState.h"
#include "toolkit/themes/KTLookMarkerState.h"
#include "toolkit/themes/KTWinXPThemeManager.h"

class CKTToolBarImages;
class CKTBaseRibbonElement;
class CKTRibbonBar;
class CKTRibbonButton;
class CKTRibbonButtonsGroup;
class CKTRibbonCaptionButton;
class CKTRibbonCategory;
class CKTRibbonCategoryScroll;
class CKTRibbonComboBox;
class CKTRibbonContextCaption;
class CKTRibbonDefaultPanelButton;
class CKTRibbonCaptionMDITabsButton;
class CKTRibbonMainPanel;
class CKTRibbonMinimizeButton;
class CKTRibbonPaletteButton;
class CKTRibbonColorButton;
class CKTRibbonPaletteIcon;
class CKTRibbonPanel;
class CKTRibbonPanelMenuBar;
class CKTRibbonProgressBar;
class CKTRecentFileButton;
class CKTRibbonSlider;
class CKTSlider;
class CKTGraphicsManager;
class CKTRibbonStatusBar;
class CKTRibbonTab;
class CKTMenuButtonLookQueries;
class CKTToolbarMenuButton;
class CKTPopupMenu;
class CFont;
class CBitmap;
class CImageList;
class CBrush;
class CPen;
struct CKTToolTipParams;
struct CKTGridColorData;
struct CKTGridColorSet;
struct CKTTilesColors;
class CKTTasksPaneGroup;
class CKTTasksPaneTask;
struct CKTCalendarColors;
struct CKTGaugeColorRecord;
class CKTCircularGaugeColors;
class CKTLinearGaugeColors;
struct CKTSwitchColors;
struct CKTKnobColors;

class CKTVisualManager : public CKTWinXPThemeManager {
    DECLARE_DYNCREATE(CKTVisualManager)

public:
    // A secondary look only answers and draws: it never becomes current.
    explicit CKTVisualManager(BOOL secondary = FALSE);
    ~CKTVisualManager() override;
    void Serialize(CArchive& archive) override;

    // ---- the current look ----
    // The current look, made from the stored class (a base look when none is
    // stored or the class cannot be made) on first use. Never null.
    static CKTVisualManager* Current();
    // Deletes the current look (only one that Current made itself when asked).
    static void DestroyCurrent(BOOL onlyAutoCreated = FALSE);
    static CKTVisualManager* CurrentOrNull() { return s_pCurrent; }
    static CRuntimeClass* GetStoredClass() { return s_pLookClass; }
    // Stores the look class (null: the base look), destroys the current look
    // and tells every toolkit window. A class that is not a look, or that
    // cannot be made at run time, is refused and nothing changes.
    static void SetDefaultManager(CRuntimeClass* lookClass);
    // The "Look2000" style; forced on where the look does not offer it.
    void SetLook2000(BOOL on = TRUE);

    // ---- frame active states ----
    virtual void SetFrameActiveState(CWnd* frame, int active);
    virtual void OnFrameDeactivated(CWnd* frame);
    virtual void OnFrameDestroyed(CWnd* frame);
    // 0 without a frame or handle; 1 for a frame never stored.
    int GetStoredFrameState(CWnd* frame) const;

    // ---- shared helpers ----
    // The smaller gap between window and client rectangle, minus 1, at most 3.
    static int GetWindowBorderSize(CWnd* window);
    // 1, or 2 where one pixel scaled to the window's DPI reaches 2.
    static int GetDpiPixelStep(CWnd* window);
    // A frame GetDpiPixelStep pixels thick with the fill inside it.
    static void DrawDpiFrame(CDC* dc, CRect rect, COLORREF border, COLORREF fill, CWnd* window,
                             const CSize* corner = nullptr);

    // ---- operations (in table order) ----
    virtual BOOL IsWindowsThemeLook();
    virtual void OnDpiChanged();
    virtual void UpdateColors();
    virtual BOOL IsDarkTheme();
    virtual BOOL IsDefaultColorScheme();
    virtual BOOL IsDwmCompositionUsed();
    virtual BOOL IsOwnerDrawnFrame();
    virtual CSize GetOwnerDrawnFrameBorderSize(CWnd* frame);
    virtual BOOL IsFrameShadowAllowed();
    virtual CSize GetFrameBorderExtra(CWnd* frame);
    virtual COLORREF GetBarShadowColor();
    virtual BOOL IsMiniFrameCaptionBold(CWnd* miniFrame);
    virtual CSize GetCaptionButtonsOffset(CWnd* frame);
    virtual BOOL IsRibbonCaptionOwnerDrawn();
    virtual COLORREF GetProgressBarColor();
    virtual COLORREF GetComboBoxTextColor(CDC* dc, BOOL disabled);
    virtual HBRUSH GetEditColors(CWnd* edit, COLORREF& text, COLORREF& back);
    virtual BOOL IsMenuFlatLook();
    virtual BOOL IsMenuImageMarginShown();
    // The margin on each side of the menu image column.
    virtual int GetMenuImageMargin();
    virtual COLORREF GetMenuBackgroundColor();
    virtual BOOL IsMenuCheckFramed(BOOL framed);
    virtual BOOL IsCheckedMenuImageFramed();
    virtual COLORREF GetDisabledImageTintColor();
    virtual COLORREF GetAccentHighlightColor(COLORREF background);
    virtual COLORREF GetToolTipBorderColor();
    virtual BOOL IsToolbarRounded(CWnd* bar);
    virtual BOOL IsImageInversionMode();
    virtual double GetImageSaturation();
    // The colour whose two thirds shade the images of hot toolbar buttons.
    virtual COLORREF GetFadedImageBaseColor();
    virtual COLORREF GetGrayTextColor();
    virtual COLORREF GetLightTextColor();
    virtual int GetDockingCaptionExtraHeight();
    virtual COLORREF GetToolbarSliderColor(BOOL pressed);
    virtual COLORREF GetWindowColor();
    virtual COLORREF GetWindowTextColor();
    virtual BOOL IsLook2000Allowed();
    virtual BOOL IsMenuJoinedToButton();
    virtual int GetMenuBorderSize();
    virtual int GetSeparatorWidth();
    virtual int GetCustomizeMenuExtra();
    virtual COLORREF GetShadowColor();
    virtual COLORREF GetFrameShadowColor(BOOL active);
    virtual BOOL IsMenuShadowInside();
    // Sub-menus of a menu that shows all its commands open level with their
    // parent item instead of at the look's usual offset.
    virtual BOOL AlignsSubMenusWithParentItem() { return FALSE; }
    virtual int GetCustomizeButtonMargin(CWnd* window);
    virtual BOOL IsButtonTextShadowed();
    virtual BOOL IsButtonImageShadowed();
    virtual void ReleaseImages();
    virtual BOOL IsOwnerDrawnRibbonCaption(CWnd* frame);
    // colour queries of the base palette
    virtual COLORREF GetTabFrameColor(CWnd* tabs);
    virtual COLORREF GetAutoHideButtonBorderColor(CWnd* button);
    // The line under the caption's document tabs (tab null) or along one tab's edges.
    virtual COLORREF GetRibbonMDITabsLineColor(CKTRibbonCaptionMDITabsButton* tab);
    virtual COLORREF GetAutoHideButtonTextColor(CWnd* button);
    virtual COLORREF GetPopupWindowTextColor(CWnd* popup);
    virtual COLORREF GetGridHeaderTextColor(CWnd* grid);
    virtual COLORREF GetGridPaintTextColor(CWnd* grid);
    virtual COLORREF GetDialogTextColor(CWnd* dialog);
    virtual COLORREF GetRibbonBackstageTextColor();
    // The colour the images of backstage pages are re-tinted to in this
    // look; -1 leaves them as drawn (the base look).
    COLORREF m_clrBackstageImage = COLORREF(-1);
    // Whether the ribbon's accent is dark (white text on it); the base: no.
    virtual BOOL IsRibbonAccentDark();
    virtual COLORREF GetListBoxBackColor(CWnd* listBox);
    virtual COLORREF GetTabCtrlBackColor(CWnd* tabs);
    virtual COLORREF GetListTextColor(CWnd* list);
    virtual COLORREF GetEditTextColor(CWnd* edit);
    virtual COLORREF GetCaptionTextColor(CWnd* window);
    virtual COLORREF GetControlBackColor(CWnd* control);
    virtual COLORREF GetGridDisabledTextColor(CWnd* grid);
    virtual COLORREF GetHyperlinkColor(CWnd* window);
    virtual COLORREF GetHotLinkColor(CWnd* window);
    virtual COLORREF GetPopupWindowBorderColor(CWnd* popup);
    virtual COLORREF GetGridHeaderLineColor(CWnd* grid);
    virtual CBrush& GetGridCaptionBrush(CWnd* grid);
    // The brush behind a grid's cells.
    virtual CBrush& GetGridBackgroundBrush(CWnd* grid);
    virtual CBrush& GetDialogBackgroundBrush(CWnd* dialog);
    // The brush behind the pages of a print preview window.
    virtual CBrush& GetPrintPreviewBackgroundBrush(CWnd* window);
    // forButton: the colour is asked for the glyph of a caption button.
    virtual COLORREF GetPopupWindowCaptionTextColor(CWnd* popup, BOOL forButton);
    virtual COLORREF GetSmartDockingHighlightColor();
    virtual COLORREF GetPlannerHourLineColor(CWnd* planner);
    virtual COLORREF GetPlannerHalfHourLineColor(CWnd* planner);
    virtual COLORREF GetGridGroupLineColor(CWnd* grid);
    virtual CBrush& GetListBackgroundBrush(CWnd* list);
    virtual HBRUSH GetControlBackgroundBrush(CWnd* control);
    // Fills the background of a toolkit control bar that is the control's
    // parent under the control (rect: the part in the control's client
    // coordinates, null for all of it); FALSE when the parent is no control bar.
    virtual BOOL FillControlBackgroundFromParent(CWnd* control, CDC* dc, LPCRECT rect, BOOL flag);
    // The colour of a progress bar's gradient-band marquee.
    virtual COLORREF GetProgressMarqueeColor(CWnd* progress);
    virtual HBRUSH GetPropertyListBackBrush(CWnd* list);
    virtual COLORREF GetPropertyListTextColor(CWnd* list);
    virtual COLORREF GetPropertyListGroupLineColor(CWnd* list);
    virtual COLORREF GetCodeEditorColor(BOOL flag);
    virtual void GetGridColorScale(COLORREF& low, COLORREF& middle, COLORREF& high);
    virtual COLORREF GetItemBackgroundColor(void* item, BOOL selected);
    virtual COLORREF GetItemTextColor(void* item, BOOL selected);
    // Two colours of a themed edit: its glyphs at rest and hot (the flag is
    // the caller's; the base look ignores it).
    virtual void GetEditColorsForward(COLORREF& lightText, COLORREF& link, BOOL flag = FALSE);
    virtual COLORREF GetMenuItemTextColorByState(CWnd* button, BOOL highlighted, BOOL disabled);
    virtual COLORREF GetHeaderItemTextColor(CWnd* header, BOOL pressed, BOOL hot);
    virtual COLORREF GetListSortColor(CWnd* list);
    virtual COLORREF GetCalculatorButtonTextColor(BOOL memoryKey, int command);
    virtual void GetSmartDockingCentralGroupColors(COLORREF& face, COLORREF& shadow);
    virtual COLORREF GetPopupWindowHyperlinkColor(CWnd* popup, BOOL hot);
    virtual COLORREF GetPropertyListGroupBackColor(CWnd* list, BOOL flag);
    virtual COLORREF GetPropertyListGroupTextColor(CWnd* list, BOOL flag);
    // The colour of working (or other) rows and of hour (or finer) lines.
    virtual COLORREF GetPlannerWorkingColor(CWnd* planner, BOOL working, BOOL hourLine);
    virtual COLORREF GetPlannerBackColor(CWnd* planner);
    virtual COLORREF GetGridLinkColor2(BOOL flag);
    virtual COLORREF GetGridSelectionColor(CWnd* grid);
    virtual HBRUSH GetDialogControlColors(CWnd* dialog, COLORREF& text);
    // Header text colour of a message box; later subsystems also call it GetMessageBoxHeaderTextColor.
    virtual COLORREF GetMessageBoxBackgroundColor();
    virtual COLORREF GetRibbonEditBackColor(CWnd* window, BOOL focused, BOOL highlighted, BOOL disabled);
    virtual COLORREF GetRibbonEditGrayTextColor(CWnd* window, BOOL disabled);
    virtual COLORREF GetRibbonEditColorForward();
    virtual COLORREF GetRibbonComboTextColor(CWnd* window, BOOL disabled, BOOL highlighted);
    virtual COLORREF GetRibbonDisabledTextColor(BOOL disabled);
    virtual COLORREF GetRibbonStatusBarTextColor(CWnd* bar);
    virtual COLORREF GetStaticTextColor(CWnd* control);
    virtual COLORREF GetPrintPreviewPageBorderColor(BOOL flag);
    // Whether print preview pages are framed by the shadow image (else by
    // a one-pixel border in GetPrintPreviewPageBorderColor).
    virtual BOOL IsPrintPreviewPageShadowed();
    // The background of a print preview shown on a backstage page.
    virtual void FillPrintPreviewBackground(CDC* dc, CWnd* parent, CRect rect);
    virtual COLORREF GetButtonTextColor(CWnd* window, BOOL hot);
    virtual COLORREF GetURLLinkColor(CWnd* window, BOOL hot);
    virtual COLORREF GetSliderChannelColor(CWnd* slider, BOOL hot, BOOL pressed, BOOL disabled);
    virtual COLORREF GetSliderTickColor(CWnd* slider, BOOL hot, BOOL pressed, BOOL disabled);
    virtual COLORREF GetTabCtrlBorderColor(CWnd* tabs);
    // CLR_DEFAULT keeps the system's lines.
    virtual COLORREF GetTreeLineColor(CWnd* tree, BOOL selected = FALSE, BOOL active = FALSE, BOOL disabled = FALSE);
    virtual COLORREF GetPlannerAppointmentDurationColor(CWnd* planner);
    virtual COLORREF GetTabTextColorOverride(CWnd* tabs);
    virtual COLORREF GetActiveTabColorOverride(CWnd* tabs);
    virtual COLORREF GetListBoxItemTextColor(CWnd* listBox);
    virtual COLORREF GetGridTextColorOverride(CWnd* grid);
    virtual COLORREF GetCalculatorDisplayTextColor(CWnd* calculator);
    virtual COLORREF GetPropertyListBackColor(CWnd* list);
    virtual COLORREF GetPropertyListLineColor(CWnd* list);
    virtual COLORREF GetPropertyListDisabledTextColor(CWnd* list);
    virtual COLORREF GetGridItemTextColorOverride(CWnd* grid);
    virtual COLORREF GetFrameCaptionColor(CWnd* frame);
    virtual COLORREF GetSmartDockingMarkerColor(CWnd* marker, BOOL hot, BOOL pressed, BOOL enabled);
    // Completes an appointment's colours: back (its own colour, 0xFF000000 for
    // the default) and text are filled only where still default; frame is the
    // box's outline, secondFrame the selection's. Answers the selection's.
    virtual COLORREF GetPlannerAppointmentColors(CWnd* view, BOOL dayView, BOOL selected, BOOL secondFlag,
                                                 DWORD flags, COLORREF& back, COLORREF& outBack, COLORREF& frame,
                                                 COLORREF& secondFrame, COLORREF& text);
    virtual COLORREF GetPlannerAppointmentTextColor(COLORREF ownText);

    // smaller parts: bar borders, caption bars, floating frames, menus, lists, dialogs
    // The parent control bar's background behind a child, in the child's coordinates.
    virtual void FillParentBarBackground(CWnd* child, CDC* dc);
    // The control bar's border edges by its border style bits; the rect shrinks by them.
    virtual void DrawBarBorder(CDC* dc, CWnd* bar, CRect& rect);
    virtual void DrawMenuButtonBorder(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state);
    virtual void DrawMenuItemButtonBorder(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state);
    // The check mark (or the radio dot) of a checked menu item.
    virtual void DrawMenuImageArea(CDC* dc, const CKTLookButtonState& button, CRect rect, BOOL highlighted,
                                   BOOL radio);
    // The colour variant of the drop-down arrow a menu button on a toolbar draws.
    virtual int GetMenuArrowGlyphVariant(const CKTLookButtonState& button, BOOL disabled);
    // A pane's own text colour, or its disabled one for a disabled pane (-1: the defaults).
    virtual COLORREF GetStatusBarPaneTextColor(UINT style, COLORREF text, COLORREF disabledText);
    virtual COLORREF GetCaptionBarTextColor(BOOL messageBar);
    // The face of a caption bar (bar: the caption bar, or null) in the colour
    // (-1: the look's face) with a raised frame unless flat.
    virtual void DrawCaptionBarBorder(CDC* dc, CWnd* bar, CRect rect, COLORREF color, BOOL flat);
    // Only a flat caption bar fills its buttons; -1 otherwise. messageBar: the
    // bar shows a message; messageButton: the button is the message's own.
    virtual COLORREF FillCaptionBarButton(CDC* dc, CRect rect, BOOL flatMode, BOOL disabled, BOOL pressed,
                                          BOOL highlighted, BOOL messageBar, BOOL messageButton);
    // systemButton: the bar's close button rather than its text button.
    virtual void DrawCaptionBarButtonBorder(CDC* dc, CRect rect, BOOL messageBar, BOOL pressed, BOOL hot,
                                            BOOL systemButton);
    virtual void DrawCaptionBarCloseButton(CDC* dc, CRect rect, COLORREF color);
    virtual COLORREF FillOutlookPageButtonInterior(CDC* dc, CRect rect, COLORREF& text);
    virtual CSize GetButtonExtraSize();
    // The themed standard controls' name for the extra size.
    CSize GetButtonExtraBorder() { return GetButtonExtraSize(); }
    virtual CSize GetCaptionButtonExtraSize();
    // previewKind: 1 and 2 mark the docking preview in their colours.
    virtual void DrawMiniFrameBorder(CDC* dc, CWnd* miniFrame, CRect rect, CSize borderSize, int previewKind);
    virtual void FillHeaderBackground(CDC* dc, CRect rect, BOOL buttonFace, BOOL barMode);
    virtual COLORREF FillEditListBackground(CDC* dc, CWnd* list, CRect rect);
    // A framed minus, or a plus when collapsed, in the colour.
    virtual void DrawExpandBox(CDC* dc, CRect rect, BOOL expanded, COLORREF color);
    virtual void DrawGridExpandBox(CDC* dc, CRect rect, BOOL expanded, COLORREF color);
    virtual void DrawShowAllButton(CDC* dc, CRect rect);
    // Later subsystems also call it GetListBoxPinSize.
    virtual void GetListBoxItemPadding(CSize& size);
    virtual void DrawListBoxItemPin(CDC* dc, CRect rect, BOOL pinned, BOOL hot, BOOL darkBackground);
    // A list entry's number badge; colour 0xFF000000: the look's.
    virtual void DrawListBoxBadge(CDC* dc, CRect rect, COLORREF color, int number);
    // The offset the look adds to the left edge of list entries.
    virtual int GetListMarkerWidth(CWnd* listBox);
    // A caption's text colour; -1 keeps the current colour.
    virtual COLORREF GetListBoxCaptionTextColor(CWnd* listBox, int index);
    // Whether list captions get a line beside their text.
    virtual BOOL HasListBoxCaptionSeparator(CWnd* listBox);
    // The description colour of two-line entries; 0xFF000000 keeps the current colour.
    virtual COLORREF GetListBoxDescriptionColor(CWnd* listBox);
    virtual COLORREF GetTabCtrlTextColor(CWnd* tabCtrl, BOOL selected, BOOL buttonStyle);
    // A tab's text colour by its state, as the themed tab control asks for
    // it (a hot tab counts as selected; the button style is the control's).
    virtual COLORREF GetTabCtrlTabColor(CWnd* tabCtrl, BOOL selected, BOOL hot, BOOL pressed, BOOL separator);
    // The themed tab control's name for its border colour.
    COLORREF GetTabCtrlBackgroundColor(CWnd* tabCtrl) { return GetTabCtrlBorderColor(tabCtrl); }
    virtual BOOL FillDialogBackground(CDC* dc, CWnd* dialog, CRect rect);
    // The brush a message box is filled with.
    virtual HBRUSH FillMessageBoxBackground(CWnd* messageBox);
    virtual BOOL DrawIconOnGlass(CDC* dc, HICON icon, CRect rect);
    virtual int GetTabHorzMargin(CWnd* tabs);
    virtual BOOL IsTabHighlighted(CWnd* tabs, int tab);
    // A tab group's resize strip (tabs: its tab window): the rect in the
    // brush, and its left edge (or its top edge) in the pen.
    virtual void DrawTabsAreaFrame(CDC* dc, CWnd* tabs, CRect rect, CBrush* brush, CPen* pen, BOOL leftEdge);
    // The colour a tab window's area is filled with; -1: its face brush.
    virtual COLORREF GetTabAreaColor(CWnd* tabs);
    virtual UINT GetExplorerBackImageId(BOOL flag);
    virtual UINT GetExplorerForwardImageId(BOOL flag);
    virtual int GetExplorerNavButtonState(BOOL highlighted, BOOL pressed, BOOL disabled);
    // The explorer toolbar's classic strips once loaded (navigation buttons,
    // and the background behind back and forward); the base look leaves them.
    virtual void AdjustExplorerNavImages(CKTToolBarImages& navigation, CKTToolBarImages& background);
    // Behind the explorer toolbar's navigation buttons while it lies on glass.
    virtual void DrawNavigationAreaBackground(CDC* dc, CRect rect);
    // Whether a toolbar's empty area acts as the window's caption.
    virtual BOOL IsToolbarInCaption();
    virtual BOOL IsTasksPaneGroupShaded();
    // first: the up or left button (swapped in a right-to-left horizontal bar).
    virtual void DrawScrollBarButton(CDC* dc, CWnd* scrollBar, CRect rect, BOOL horizontal, BOOL hot, BOOL pressed,
                                     BOOL first, BOOL disabled);
    // A right triangle in the corner the side flags choose, or a bar.
    virtual void DrawSliderSelectionMark(CDC* dc, CWnd* slider, CRect rect, BOOL right, BOOL top, BOOL bar);
    virtual void DrawProgressBarChunk(CDC* dc, CRect rect, COLORREF ownColor, BOOL toolkitColors, BOOL onGlass);

    // grid and planner fills (the looks read the grid's own members)
    virtual void FillGridBackground(CDC* dc, CWnd* grid, CRect rect);
    // The text colour comes back.
    virtual COLORREF FillGridSelection(CDC* dc, CWnd* grid, CRect rect, BOOL selected, BOOL disabledItem);
    // The drop-down button of a grid item.
    virtual void DrawGridHeaderItem(CDC* dc, CRect rect, BOOL enabled, BOOL pressed, BOOL hot);
    virtual COLORREF DrawGridSelectAllArea(CDC* dc, CRect rect, BOOL selected, BOOL enabled, BOOL pressed, BOOL hot);
    // The group row area: the header part's fill.
    virtual COLORREF FillGridGroupRowArea(CDC* dc, CWnd* grid, CRect rect);
    // An "i" in a circle; a low button shows only the dot.
    virtual void DrawGridRowInfoButton(CDC* dc, CWnd* grid, CRect rect);
    virtual void FillGridCtrlBackground(CDC* dc, CRect rect);
    virtual void FillGridSelectAllArea(CDC* dc, CWnd* grid, CRect rect, BOOL pressed = FALSE);
    virtual void FillGridRowLeftOffset(CDC* dc, CRect rect);
    virtual COLORREF FillGridRowBackground(CDC* dc, CWnd* grid, CRect rect, BOOL selected);
    virtual COLORREF FillGridItem(CDC* dc, CWnd* grid, CRect rect, BOOL selected, BOOL focusedItem, BOOL alternate);
    virtual COLORREF GetGridHeaderColors(CWnd* grid);
    // The frozen rows' or columns' edge, from one point to the other.
    virtual void DrawGridFrozenLine(CWnd* grid, CDC* dc, CPoint from, CPoint to, BOOL vertical);
    // The frame and sign of a grid's expand boxes, and the text shown when a
    // filter leaves no row.
    virtual COLORREF GetGridExpandBoxColor(CWnd* grid);
    virtual COLORREF GetGridNoMatchTextColor(CWnd* grid);
    // The colour of the part of a cell text a filter matched: its
    // background (TRUE) or its text (FALSE).
    virtual COLORREF GetGridFilterHighlightColor(BOOL background);
    virtual COLORREF DrawGridCaptionRow(CDC* dc, CWnd* grid, CRect rect);
    // The data bar colour for a selected cell or one with a value, else -1 (nothing painted).
    virtual COLORREF FillGridDataBarCell(CDC* dc, CWnd* grid, CRect rect, BOOL selected, BOOL hasValue);
    // The grid's colour set derived from a colour (-1: the window colour).
    virtual void GetGridAlternateColors(CWnd* grid, CKTGridColorSet& colors, COLORREF color);
    // The rect comes back shrunk by 1; a month view leaves resting appointments
    // alone (horizontal: a caption split into top and bottom halves).
    virtual COLORREF DrawPlannerAppointmentFrame(CDC* dc, CWnd* view, CRect& rect, BOOL selected, BOOL hot,
                                                 BOOL noLine, BOOL horizontal);
    virtual void FillPlannerDayCaption(CDC* dc, CWnd* view, CRect rect, BOOL scheduleView);
    virtual BOOL ResetPlannerCache();

    // further grid parts, the date-time control and the breadcrumb
    // ownColors: the grid has colours of its own (or sits in a dialog).
    virtual COLORREF GetGridItemBorderColor(CWnd* grid, BOOL ownColors);
    virtual COLORREF GetGridLeftItemBorderColor(CWnd* grid, BOOL ownColors);
    // The grid's own colour (or the window colour) at 97 %.
    virtual COLORREF GetGridLeftLineColor(COLORREF own);
    virtual COLORREF GetGridTreeLineColor(CWnd* grid, BOOL selected, BOOL headerMode);
    virtual COLORREF GetGridLeftOffsetColor(BOOL selected, BOOL rowSelected);
    // The triangle in the rect's bottom-right half, in the colour.
    virtual void DrawGridSelectAllMark(CWnd* grid, CDC* dc, CRect rect, COLORREF color);
    virtual void DrawGridSelectAllMarkForward(CWnd* grid, CDC* dc, CRect rect, BOOL pressed = FALSE);
    virtual void DrawGridSortArrow(CWnd* grid, CDC* dc, CRect rect, BOOL descending);
    virtual void DrawGridGroupByItem(CWnd* grid, CDC* dc, CRect rect);
    virtual void FillGridGroupRowBackground(CWnd* grid, CDC* dc, CRect rect);
    // draw: the item has the focus (or is hot); selected: it is selected.
    virtual void DrawGridItemFocus(CWnd* grid, CDC* dc, CRect rect, BOOL draw, BOOL selected = FALSE);
    virtual void DrawGridSelectionBorder(CWnd* grid, CDC* dc, CRect rect, BOOL vertical);
    virtual void DrawGridFilterBox(CWnd* grid, CDC* dc, CRect rect);
    virtual void FillGridLockedItem(CWnd* grid, CDC* dc, CRect rect);
    // -1 for an unselected item: the caller keeps its text colour.
    virtual COLORREF DrawGridColumnChooserItem(CWnd* list, CDC* dc, CRect rect, BOOL selected);
    virtual void FillGridCellBackground(CDC* dc, CRect rect, COLORREF color);
    virtual void FillGridCellAccent(CDC* dc, CRect rect, COLORREF color);
    virtual void FillGridCellByState(CDC* dc, CRect rect, COLORREF first, COLORREF second, BOOL useSecond);
    // The filter bar of the grid (null: a grid with no filter bar shown).
    virtual void FillGridFilterRow(CWnd* grid, CDC* dc, CRect rect);
    virtual void DrawGridCellText(CWnd* window, CDC* dc, CRect cell, CRect clip, const CString& text, UINT format,
                                  BOOL link);

    // ---- controls hosted in toolbar buttons ----
    // The inner margin of an edit or combo box a toolbar button hosts in the
    // window; 0 x 0 in the base look.
    virtual CSize GetToolbarControlMargin(CWnd* window);
    // Whether the look colours the controls hosted in toolbar buttons (FALSE
    // in the base look: only a customising bar asks its buttons).
    virtual BOOL PaintsControlColors();
    // Whether a pressed or checked toolbar button's content moves a pixel
    // down and along (TRUE in the base look).
    virtual BOOL ShiftsPressedImage();

    // ---- the grid's header fills, frame strips, grey and link texts; the
    // property list's group, description and command colours; the planner's
    // theme level ----
    // The window fill of a grid's header list; the background colour comes
    // back in back, the text colour as the result.
    virtual COLORREF FillGridHeader(CDC* dc, CWnd* grid, CRect rect, COLORREF& back);
    // A part of the grid's header (a row's info button); the border colour comes back.
    virtual COLORREF FillGridHeaderPart(CDC* dc, CWnd* grid, CRect rect);
    // The strips above and below the rows and the corner between the scroll bars.
    virtual void FillGridFrameArea(CDC* dc, CRect rect);
    // The text of a grid's disabled rows.
    virtual COLORREF GetGridGrayTextColor(CWnd* grid);
    // The text of a grid's link items.
    virtual COLORREF GetGridHyperlinkColor(CWnd* grid);
    // The lines that join the columns grouped in a grid's group-by box.
    virtual COLORREF GetGridGroupByLineColor();
    // -1 each: the property list keeps its own colour.
    virtual COLORREF GetPropertyListGroupColor();
    virtual COLORREF GetPropertyListDescriptionBackColor();
    virtual COLORREF GetPropertyListCommandTextColor();
    // The level of the look's planner theme (0: none).
    virtual int GetPlannerThemeLevel();
    virtual void DrawDateTimeDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot, CWnd* window);
    virtual void FillDateTimeList(CDC* dc, CRect rect, COLORREF& text, COLORREF& hotText, COLORREF& selectedText);
    virtual COLORREF DrawDateTimeListItem(CDC* dc, CRect rect, CWnd* list, BOOL selected);
    // Breadcrumb item states: 1 selected, 0x40 hot, 0x800 the other part hot.
    virtual COLORREF FillBreadcrumbBackground(CDC* dc, CWnd* breadcrumb, CRect rect, COLORREF ownBack);
    virtual void DrawBreadcrumbProgress(CDC* dc, CWnd* breadcrumb, CRect clip, CRect rect);
    virtual void FillBreadcrumbItem(CDC* dc, CRect rect, UINT state, COLORREF color);
    virtual void DrawBreadcrumbItemText(CDC* dc, CWnd* breadcrumb, const CString& text, CRect rect, UINT state,
                                        COLORREF color);
    virtual void FillBreadcrumbArrow(CDC* dc, CRect rect, UINT state, COLORREF color);
    virtual void DrawBreadcrumbArrow(CDC* dc, CWnd* window, CRect rect, UINT state, COLORREF color);
    virtual void FillBreadcrumbHighlight(CDC* dc, CRect rect, UINT state, COLORREF color);
    virtual void DrawBreadcrumbOverflowMark(CDC* dc, CWnd* window, CRect rect, UINT state, COLORREF color);

    // side panes, popups, the planner's captions and frame states
    // The highlight for an enabled selected item (grey text for a disabled one), the focus rect.
    virtual COLORREF DrawListBoxItem(CDC* dc, CWnd* listBox, CRect rect, BOOL itemEnabled, BOOL focused,
                                     BOOL selected);
    // The text colour of the controls and items a window shows on its own background.
    virtual COLORREF GetTextColorForWindow(CWnd* window);
    virtual void DrawTasksPaneGroupFrame(CDC* dc, CRect rect, BOOL expanded, BOOL closedTop);
    // A group's caption: fill, icon, text and collapse glyph.
    virtual void DrawTasksPaneGroup(CDC* dc, CKTTasksPaneGroup* group, BOOL highlighted, BOOL selected,
                                    BOOL collapsible);
    // The group's icon at x from the caption's left, within the caption height.
    virtual void DrawTasksPaneGroupIcon(CDC* dc, CKTTasksPaneGroup* group, int x, BOOL highlighted, BOOL selected,
                                        BOOL collapsible);
    virtual void DrawTasksPaneTask(CDC* dc, CKTTasksPaneTask* task, CImageList* icons, BOOL hot,
                                   BOOL selected = FALSE);
    virtual void DrawTasksPaneScrollButton(CDC* dc, CRect rect, int extension, int glyph, BOOL hot);
    // The sheet draws its header line afterwards by the style, which stays as it is.
    virtual void FillPropertySheetHeader(CDC* dc, CWnd* sheet, CRect rect, int& lineStyle);
    virtual void DrawPropertyListDescriptionArea(CDC* dc, CWnd* list, CRect rect);
    // The expand box of a property group: the list's own plain box.
    // state: passed to the looks that draw a glyph (drawn disabled).
    virtual void DrawPropertyListExpandBox(CDC* dc, CWnd* list, CRect rect, BOOL state = FALSE);
    // Paints only a highlighted, enabled marker; always 1.
    virtual BOOL DrawSmartDockingMarker(CDC* dc, CRect& rect, const CKTLookMarkerState& marker);
    virtual BOOL DrawSmartDockingMarkerBorder(CDC* dc, CRect rect, const CKTLookMarkerState& marker);
    virtual void DrawPopupWindowCaption(CDC* dc, CRect& rect, int corner);
    // The link area of a notification popup (grown over its beak); the text colour.
    virtual COLORREF DrawPopupWindowLink(CDC* dc, CRect& rect, CWnd* popup);
    // button: the button's window (its enabled, checked and caption states), may be null.
    virtual void DrawPopupWindowButtonBorder(CDC* dc, CRect& rect, CWnd* button, BOOL pushed, BOOL highlighted,
                                             BOOL focused);
    virtual void DrawAppBarCaption(CDC* dc, CWnd* window, CRect rect, const CString& text);
    // alignment: 0 left, 1 centre, 2 right.
    virtual void DrawPlannerCaption(CDC* dc, CWnd* view, CRect rect, const CString& text, COLORREF textColor,
                                    int alignment, BOOL selected);
    // The background of a day or week caption (noBorder: no frame;
    // vertical: the caption stands upright); the text colour, 0 for the caller's.
    virtual COLORREF FillPlannerCaption(CDC* dc, CWnd* view, CRect rect, BOOL today, BOOL selected, BOOL noBorder,
                                        BOOL vertical);
    // A darker shade for an appointment's parts; the base keeps the default colour.
    virtual COLORREF GetPlannerDarkColor(CWnd* view, BOOL first, DWORD flags, COLORREF defaultColor);
    // The colour of the planner's accents; 0 in the base look.
    virtual COLORREF GetPlannerAccentColor();
    virtual void FillPlannerWeekDayCaption(CDC* dc, CWnd* view, CRect rect);
    virtual void FillPlannerNonWorkingArea(CDC* dc, CWnd* view, CRect rect, BOOL framed, BOOL fill);
    virtual void SetPlannerViewType(int type);
    // ---- the planner's drawing options and state (KTVisualManagerPlanner.cpp) ----
    // The drawing flags the look imposes on a planner that follows it.
    virtual DWORD GetPlannerDrawFlags();
    // 0xFF000000: keep the current text colour.
    virtual COLORREF GetPlannerTimeTextColor(CWnd* view, BOOL selected, BOOL timed, DWORD flags);
    // The current-time marker: a fill and a line along its bottom (its
    // right edge in the schedule view).
    virtual void DrawPlannerTimeLine(CDC* dc, CWnd* view, CRect rect);
    virtual void FillPlannerAllDayArea(CDC* dc, CWnd* view, CRect rect);
    virtual void FillPlannerAllDayCell(CDC* dc, CWnd* view, CRect rect, BOOL today, BOOL selected);
    // Pixels added to a caption row.
    virtual int GetPlannerCaptionExtraHeight();
    virtual int GetPlannerWeekBarType();
    // Two-row day captions filled row by row.
    virtual BOOL IsPlannerCaptionPerRow();
    // The cell, day or caption drawn next: a selected cell sets the today-fill
    // option, today's the today-frame option; captions other than day and
    // week-day captions set the plain-caption option. Looks read the three.
    virtual void SetPlannerCellState(BOOL today, BOOL selected);
    virtual void SetPlannerDayState(BOOL today, BOOL selected);
    virtual void SetPlannerCaptionMode(BOOL dayCaption);
    virtual void SetPlannerResourceCaptionMode(BOOL resourceCaption);
    // Where the look paints the frame's caption: stores its active state and answers 1.
    virtual BOOL OnNcActivate(CWnd* frame, BOOL active);
    // active -1: the stored state.
    virtual void UpdateFrameBorderColor(CWnd* window, int active);

    // Rings of the window's non-client border where the look themes scroll bars (never in the base look).
    virtual BOOL DrawControlBorderNonClient(CWnd* window, COLORREF color, COLORREF inner);
    // The parent's background under a notification popup's button.
    virtual void DrawPopupWindowButtonBackground(CDC* dc, CRect rect, CWnd* popup, CWnd* button, BOOL pushed,
                                                 BOOL highlighted);
    // Docked sides of a bar for its edge.
    enum { kFloatingBar = 0, kDockedLeft = 1, kDockedTop = 2, kDockedRight = 3, kDockedBottom = 4 };
    // The bar's background aligned to the desktop's left edge, and the edge by its docking side.
    virtual void DrawBarEdge(CDC* dc, CWnd* bar, CRect rect, BOOL drawEdge, int dockedSide);

    // A check box of the ribbon or the grid: the box images in the switch colours, faded when disabled.
    virtual void DrawRibbonCheckBox(CDC* dc, CRect rect, BOOL checked, BOOL hot, BOOL enabled);
    // Planner kinds 0, 1, 4 and 5 are hatched in the planner's colour (own -1: the look's).
    virtual void FillPlannerTimeBar(CWnd* view, CDC* dc, CRect rect, BOOL working, int plannerKind, COLORREF own);

    // colour sets of other controls
    // An info pane's colours: only values still 0xFF000000 are filled.
    virtual void GetDockingPaneCaptionColors(CWnd* pane, COLORREF& back, COLORREF& text, COLORREF& border,
                                             COLORREF& link);
    // A tab window's face (the active tab's own colour when it has one) and
    // shades, in bar colours or button colours.
    virtual void GetTabColors(CWnd* tabs, BOOL barColors, COLORREF& face, COLORREF& dark, COLORREF& text,
                              COLORREF& highlight, COLORREF& darkShadow, COLORREF& light, CBrush*& faceBrush,
                              CBrush*& darkShadowBrush);
    virtual void GetCalendarColors(CWnd* calendar, CKTCalendarColors& colors);
    // Seven colours and a closing value for charts and gauges that follow the look;
    // entries the look has no colour for keep the caller's preset.
    virtual void GetGaugeColors(CKTGaugeColorRecord& colors);
    virtual void GetCircularGaugeColors(CKTCircularGaugeColors& colors);
    virtual void GetLinearGaugeColors(CKTLinearGaugeColors& colors);
    virtual void GetSwitchColors(CKTSwitchColors& colors);
    // style 0 or 1
    virtual void GetKnobColors(CKTKnobColors& colors, int style);
    virtual void GetTilesColors(CKTTilesColors& colors);

    // options and sizes that only looks other than the base change
    virtual int GetWindowCornerType(CWnd* window);
    virtual BOOL IsLargeCaptionFont();
    virtual int GetCaptionBarMargin(CWnd* bar);
    virtual BOOL IsStatusBarSizeGripThemed();
    virtual BOOL IsCaptionBarMessageFlat(CWnd* bar);
    virtual BOOL IsOutlookCaptionBordered();
    virtual BOOL IsOutlookPaneTriStateOn(CWnd* pane);
    virtual BOOL IsTabHighlightOnStyleChange();
    // Tab windows follow the mouse over their tabs (the hot tab is drawn
    // hot): every style but the flat ones, and the slanted style on its own.
    virtual BOOL IsTabHotTrackingWanted();
    // Tab windows draw their images from copies scaled to their DPI.
    virtual BOOL IsHiDpiImagesWanted();
    virtual BOOL IsSlantedTabHotTracked();
    virtual BOOL IsTabThemeDrawing();
    virtual int GetTabCloseButtonHeight(CWnd* tabs);
    // How far a tab window moves a tab's own close button left (base: 0).
    virtual int GetTabCloseButtonOffset(CWnd* tabs);
    // The text colour of one tab as the look gives it; -1 leaves it to the tab window.
    virtual COLORREF GetTabTextColor(CWnd* tabs, int tab, BOOL active);
    // A look that fills a tab window's whole area itself answers TRUE
    // (base: FALSE, the tab window fills it with its face brush).
    virtual BOOL FillTabAreaFlat(CDC* dc, CWnd* tabs, CRect rect);
    virtual int GetMDITabsStyle();
    // The border MDI tab windows get by default (base: -1, meaning 2).
    virtual int GetMDITabsBordersSize() { return -1; }
    // Whether MDI tab rows draw their outline along the top edge (base: yes).
    virtual BOOL IsTopEdgeInMDITabs() { return TRUE; }
    // The splitter between a tab row and the scroll bar it shares with the
    // active window (base: a button face with a raised frame).
    virtual void DrawTabsSplitter(CDC* dc, CWnd* tabs, CRect rect);
    virtual BOOL IsTabsAreaBorderDrawn(CWnd* tabs);
    virtual int GetDockingTabsBorderSize();
    // Whether the tab windows of tabbed panes fill the bands around their
    // windows area (base: yes).
    virtual BOOL GetDockingTabAreaFill() { return TRUE; }
    virtual BOOL IsTabBorderDrawn(CWnd* tabs);
    virtual BOOL IsCaptionTextUppercase(CWnd* window);
    virtual BOOL IsFlatTabAreaBorder();
    virtual BOOL IsRibbonTextUppercase();
    // The application button's text in capitals; the base: no.
    virtual BOOL IsUpperCaseLabels();
    virtual int GetTabAreaExtraHeight(CWnd* tabs);
    virtual int GetTabsAreaBorderSize(CWnd* tabs);
    // Pixels a tab window adds to (or takes from) the height of its tab area.
    virtual int GetTabAreaHeightAdjustment(CWnd* tabs);
    // How far a tab area sits from the window's edges (horizontal, vertical).
    virtual CSize GetTabAreaOffset();
    // Extra pixels between toolbar buttons.
    virtual int GetToolbarExtraSpacing();
    // Whether a toolbar repaints all its buttons when its size changes.
    virtual BOOL RedrawToolbarButtonsOnSize();
    // Whether property lists and dialog controls (buttons, group boxes) take
    // the look's own drawing.
    virtual BOOL IsPropertyListThemed();
    virtual BOOL IsDialogControlThemed();
    // The space around a group of ribbon buttons.
    virtual CSize GetRibbonButtonsGroupMargin();
    // The MDI client's background: its colour, and a fill of the look's own
    // (0: the client paints its colour).
    virtual COLORREF GetMDIClientBackColor();
    virtual BOOL FillMDIClientArea(CDC* dc, CRect rect);
    // The divider beside the page list of a docked property-sheet pane.
    virtual void DrawPropSheetPaneIcon(CDC* dc, CWnd* pane, CRect rect, BOOL selected);
    virtual int GetListBoxItemExtraHeight(CWnd* listBox);
    virtual int GetListBoxItemIndent(CWnd* listBox);
    virtual BOOL IsListBoxGroupCaptionDrawn(CWnd* listBox);
    virtual BOOL DrawComboBoxDropDown(CDC* dc, CRect rect, CWnd* combo);
    virtual BOOL IsComboBoxThemed();
    virtual COLORREF GetShellItemTextColor(CWnd* list);
    virtual COLORREF GetShellItemBackColor(CWnd* list);
    // A tree item's colours in a state; -1 keeps the system's.
    virtual COLORREF GetTreeItemBackgroundColor(CWnd* tree, BOOL selected = FALSE, BOOL active = FALSE,
                                                BOOL disabled = FALSE);
    virtual COLORREF GetTreeItemTextColor(CWnd* tree, BOOL selected = FALSE, BOOL active = FALSE,
                                          BOOL disabled = FALSE);
    virtual BOOL IsShellListThemed();
    // A separator line of the tasks pane; special: it belongs to a special group.
    virtual void DrawTasksPaneSeparator(CDC* dc, CRect rect, BOOL special);
    virtual BOOL IsPropertySheetListFlat();
    // The resource of the wizard back button's images (large: 32 x 32, else 25 x 25).
    virtual UINT GetBackButtonImagesId(BOOL large);
    // Lets a look adjust the back button's images; 0 when it changed nothing.
    virtual int AdjustBackButtonImages(CKTToolBarImages& images, CKTToolBarImages* temporary);
    // Whether a property sheet's navigation list takes an enlarged font.
    virtual BOOL IsPropertySheetListFontLarge(CWnd* sheet);
    // Whether a property sheet's page area is filled again with the page's background.
    virtual BOOL IsPropertySheetPageAreaFilled();
    virtual BOOL IsDialogPageThemed(CWnd* page);
    virtual BOOL IsAutoHideButtonFlat();
    virtual int GetAutoHideButtonMargin();
    // The buttons of an auto-hidden group drawn overlapping each other.
    virtual BOOL HasOverlappedAutoHideButtons();
    // Bars show grey copies of their window icons (tabs, auto-hide buttons).
    virtual BOOL AreBarIconsGrey();
    // Extra thickness of auto-hide buttons, in 96-DPI pixels.
    virtual int GetAutoHideButtonExtraSize();
    virtual BOOL DrawNativeComboDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot);
    virtual BOOL DrawNativeComboBorder(CDC* dc, CRect rect, BOOL disabled, BOOL hot, BOOL pressed);
    virtual BOOL IsSmartDockingThemed();
    // The smart-docking marker theme: 1 (plain), 2 (translucent markers).
    virtual int GetSmartDockingTheme();
    // Whether the look paints the status bar as part of the frame it owns.
    virtual BOOL IsOwnerDrawnStatusBar();
    // The strip behind a caption's text (base: the bar face).
    virtual void FillCaptionStrip(CDC* dc, CRect rect);
    virtual BOOL IsPopupWindowButtonThemed(CWnd* button);
    virtual BOOL IsPropertyListFlat(CWnd* list);
    virtual BOOL IsPropertyListGroupBold(CWnd* list);
    virtual int GetPlannerViewBackColorIndex(CWnd* planner);
    virtual COLORREF GetPlannerTodayColor(CWnd* planner);
    virtual BOOL IsPlannerMonthCaptionDrawn(CWnd* planner);
    virtual int GetPlannerHeaderBorderStyle(CWnd* planner);
    virtual BOOL IsGridRowBackgroundDrawn(CWnd* grid);
    virtual BOOL GetGridDefaultColors(CKTGridColorData& colors, CWnd* grid = nullptr);
    virtual BOOL IsGridSortArrowFilled();
    virtual BOOL IsFrameCaptionOwnerDrawn(CWnd* frame);
    // The ribbon status bar stands in for the bottom border of the frames this look draws.
    virtual BOOL ExtendStatusBarIntoFrame();
    // Rounds the top corners of a frame whose ribbon paints the caption; 1
    // when the frame's region is the look's.
    virtual BOOL UpdateFrameRegion(CWnd* frame, CSize windowSize, BOOL redraw = TRUE);
    virtual CSize GetFrameCaptionButtonSize(CWnd* frame);
    virtual BOOL AddFrameCaptionButtons(CWnd* frame);
    virtual BOOL IsRibbonFlatLook();
    virtual BOOL IsRibbonBackstageFlat();
    virtual void DrawRibbonBarBackground(CDC* dc, CWnd* ribbon, CRect rect);
    virtual void DrawRibbonTabsAreaBackground(CDC* dc, CWnd* ribbon, CRect rect);
    virtual BOOL IsRibbonTabSwitchAnimated();
    virtual BOOL UseRibbonTabAlternateFont();
    virtual CRect GetRibbonCaptionGroupRect(CWnd* ribbon);
    virtual BOOL IsRibbonPanelRedrawOnChange();
    // Whether a ribbon panel under the mouse is redrawn highlighted.
    virtual BOOL HighlightRibbonPanels();
    virtual void DrawRibbonPanelSeparator(CDC* dc, void* panel, CRect rect);
    virtual int GetRibbonQATLeftOffset();
    virtual CSize GetRibbonQATButtonExtraSize();
    virtual int GetRibbonQATCaptionOffset();
    // The quick access toolbar's customise button: its move to the right in
    // the caption, the toolbar's extra height, and a positive right margin
    // that raises the button in the caption.
    virtual int GetRibbonQATCustomizeButtonOffset();
    virtual int GetRibbonQATExtraHeight(BOOL inCaption);
    virtual int GetRibbonQATRightMargin();
    virtual BOOL IsRibbonMenuItemDotShown(void* button);
    virtual BOOL IsRibbonCategoryButtonDotShown(void* button);
    virtual BOOL IsRibbonButtonTextLight(void* button);
    // Whether a ribbon button draws its image in the alternate look where its
    // owner leaves that to the look: as a caption button, in the small toolbar
    // mode, on the status bar (the quick access toolbar and the tab row ask
    // GetRibbonButtonExtra5).
    virtual BOOL IsRibbonCaptionAlternateImageLook(CKTRibbonButton* button);
    virtual BOOL IsRibbonToolbarAlternateImageLook(CKTRibbonButton* button);
    virtual BOOL IsRibbonStatusBarAlternateImageLook(CKTRibbonButton* button);
    virtual BOOL IsRibbonMenuButtonDotShown(void* button);
    // A quick access toolbar or tab-row element that sits unfilled on a dark
    // ground: its image is drawn in the alternate (light) look.
    virtual int GetRibbonButtonExtra5(CKTBaseRibbonElement* element);
    // The frame around a group of ribbon buttons; the text colour for its items, -1 for none.
    virtual COLORREF DrawRibbonButtonsGroup(CDC* dc, CKTRibbonButtonsGroup* group, CRect rect);
    virtual void DrawRibbonLabel(CDC* dc, void* label, CRect rect);
    virtual void DrawRibbonTabsAreaBorder(CDC* dc, CWnd* ribbon, CRect rect);
    virtual BOOL IsRibbonStyleActive();
    virtual int GetRibbonPanelMargin(void* category);
    virtual CSize GetRibbonPanelSpacing(void* category);
    virtual CSize GetRibbonPanelImageSize();
    virtual BOOL IsRibbonMinimizeButtonThemed();
    virtual int GetRibbonTabsExtraHeight();
    virtual BOOL IsRibbonDropDownHot(void* button);
    virtual BOOL IsRibbonQATOnTop();
    virtual int GetRibbonPanelButtonMargin();
    virtual BOOL IsRibbonPanelBorderFlat();
    virtual void DrawRibbonPanelBorder(CDC* dc, void* panel, CRect rect);
    virtual int GetRibbonCaptionHeightExtra();
    virtual CRect GetRibbonCategoryPadding(void* category);
    virtual BOOL IsRibbonSimplified();
    virtual BOOL IsRibbonImageOnlyIntermediate();
    virtual BOOL IsRibbonFlatButtons();
    virtual BOOL IsRibbonBackstageLight();
    virtual CFont* GetRibbonFont();
    virtual void DrawRibbonGroupSeparator(CDC* dc, CRect rect);
    virtual void DrawRibbonBackstageTop(CDC* dc, CRect rect);
    virtual CSize GetRibbonEditPadding(void* edit);
    virtual BOOL FillStatusBarExtra(CDC* dc, CWnd* bar, CRect rect);
    virtual BOOL IsPrintPreviewThemed();
    virtual BOOL ConvertExplorerImages();
    virtual BOOL IsScrollBarThemed(CWnd* scrollBar);
    // Whether the look draws scroll bars itself (toolkit-drawn bars take
    // the place of the system's); IsScrollBarThemed asks instead whether
    // the system's themed parts paint a bar the look draws.
    virtual BOOL IsOwnerDrawnScrollBar();
    // Whether the look's scroll bars may collapse to a thin line.
    virtual BOOL IsCompactScrollBars();
    // Whether the windowless scroll bars of visual containers drawn in the
    // look's style collapse to a thin line when the mouse leaves them.
    virtual BOOL IsAutoHideScrollBar();
    virtual BOOL IsListBoxFlat(CWnd* listBox);
    virtual void DrawListBoxExtra(CDC* dc, CWnd* listBox, CRect rect);
    virtual HRGN GetThemedButtonRegion(CDC* dc, CRect rect, CWnd* button);
    virtual int GetRibbonQATMargin(BOOL onTop);

    // check boxes, buttons and control borders
    virtual void GetCheckBoxSize(CSize& size);
    virtual void DrawCheckBoxForward(CDC* dc, CRect rect, int state, BOOL focused, BOOL enabled);
    virtual void DrawCheckBox(CDC* dc, CRect rect, int state, BOOL focused, BOOL highlighted, BOOL enabled);
    virtual void GetRibbonCheckBoxSize(CSize& size);
    // The ribbon's on/off switch at the painting window's DPI: a rounded track
    // with a round thumb at its left (off) or right (on) end.
    virtual void GetRibbonSwitchSize(CSize& size);
    virtual void DrawRibbonSwitch(CDC* dc, CRect rect, BOOL checked, BOOL hot, BOOL pressed, BOOL enabled);
    virtual void GetExpandoGlyphSize(CSize& size, CSize available);
    virtual void DrawControlBorder(CDC* dc, CRect rect, CWnd* window, BOOL onGlass);
    virtual void DrawControlFrameNC(CWnd* window);
    // The themed standard controls' name for the non-client border.
    void DrawControlNcBorder(CWnd* window) { DrawControlFrameNC(window); }
    virtual void GetControlBorderColors(CWnd* window, COLORREF& outerTopLeft, COLORREF& outerBottomRight,
                                        COLORREF& inner);
    virtual CSize GetControlPadding(CWnd* control);
    virtual void DrawControlBorderEx(CDC* dc, CRect rect, CWnd* window, BOOL onGlass);
    virtual void DrawControlFrameEx(CWnd* window);
    virtual void DrawStaticBorder(CDC* dc, CWnd* window, CRect rect, BOOL onGlass);
    // Static texts and etched lines of dialogs: the colour of a label in the
    // large fonts, of any disabled text, and whether the look draws etched
    // lines (and separators) itself (the base look does not).
    virtual COLORREF GetLargeStaticTextColor();
    virtual COLORREF GetDisabledTextColor();
    virtual BOOL IsOwnerDrawDlgSeparator(CWnd* control);
    virtual void OnDrawDlgSeparator(CDC* dc, CWnd* control, CRect rect, BOOL horizontal);
    // An edit's browse button: whether a pressed face shifts its content one
    // pixel, and the drop-down arrow part (FALSE: the caller draws it).
    virtual BOOL IsOffsetPressedButton();
    virtual BOOL DrawDropArrowButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL highlighted);
    // A colour button's border (FALSE: the button draws its sunken frame),
    // and whether the look draws such controls with the system theme.
    virtual BOOL DrawColorButtonBorder(CDC* dc, CRect rect, BOOL disabled, BOOL highlighted, BOOL pressed);
    virtual BOOL UsesSystemTheme();
    virtual void DrawCalculatorButton(CDC* dc, CRect rect, void* button, int kind, int command);
    virtual BOOL FillCalculatorDisplay(CDC* dc, CRect rect);
    // The face of an edit's browse button or a filter box's clear button by
    // state (0 normal, 1 pressed, 2 hot); the glyph colour comes in as the
    // edit's and goes out as the one to draw the button's text or glyph in.
    // FALSE: the edit draws nothing on the face.
    virtual BOOL DrawEditClearButton(CDC* dc, CRect rect, CWnd* edit, int state, COLORREF& glyphColor);
    virtual void DrawClearButton(CDC* dc, CWnd* button, CRect rect);
    virtual BOOL DrawPushButtonForward(CDC* dc, CRect rect, CWnd* button, UINT state);
    virtual BOOL GetTooltipParams(CKTToolTipParams& params, UINT type);
    virtual void GetToolTipMargins(CSize& margins, CWnd* tooltip);
    virtual BOOL IsButtonCheckFlat(CWnd* button, BOOL flag);
    virtual void DrawMenuButtonFrame(CDC* dc, CWnd* button, CRect rect);
    // How much smaller a menu button's image content is drawn (half of it
    // and a pixel on each side) and how far its content keeps from the bar's edges.
    virtual CSize GetMenuButtonContentOffset();
    virtual int GetMenuButtonInset();
    // State bits: 1 the first half pressed, 2 the second, 0x10 disabled.
    // A push button's face and frames from its window's state; the text colour comes back.
    virtual void DrawButtonBackground(CDC* dc, CRect rect, CWnd* button, COLORREF& text);
    virtual void DrawSpinButton(CDC* dc, CRect rect, int state, BOOL horizontal, CWnd* window);
    virtual void GetExpandoButtonSize(CSize& size);
    virtual void DrawExpandoButton(CDC* dc, CRect rect, BOOL expanded, BOOL hot, BOOL pressed, BOOL enabled);
    // The tooltip's theme part, or the info background; text and border
    // colours come from the theme when it has them.
    virtual void FillTooltip(CDC* dc, CWnd* tooltip, CRect rect, COLORREF& text, COLORREF& border);
    // The corners a tooltip's border cuts: 3 x 3 when the window accepted
    // small rounded corners, else none.
    virtual CSize GetToolTipCornerSize(CWnd* tooltip);
    // The colour of a tooltip's or control's description text; 0xFF000000
    // leaves the text colour as it is.
    virtual COLORREF GetDescriptionTextColor(CWnd* window);
    // Lines that part blocks of a tooltip or pane: the bar shadow.
    virtual COLORREF GetSeparatorColor();
    virtual BOOL IsButtonFocusDrawn();
    // A disabled button's text: drawn embossed (a highlight copy one pixel
    // down and right under the grey), the base look's way.
    virtual BOOL IsEmbossDisabledButtonText();
    // Whether button images are drawn in the image lists' tinted (faded
    // when inactive) mode; the base look does not.
    virtual BOOL GetImageDrawMode();
    // The frame leaves the caption's gap; the caller's clip survives.
    virtual void DrawGroupBox(CDC* dc, CWnd* group, CRect rect, const CString& caption, CRect captionRect);

    // bars, menus and captions
    // A rebar (or a bar on one) gets the rebar background; other bars the
    // dialog face inside dialogs, else the bar face. An empty fill rect fills
    // the client rect.
    virtual void FillBarBackground(CDC* dc, CWnd* bar, CRect client, CRect fill);
    // A docking group's slider: the bar background; an auto-hide slider adds
    // a line on the edge that faces its pane, another slider in high contrast
    // a line along its length.
    virtual void OnDrawSlider(CDC* dc, CKTSlider* slider, CRect rect, BOOL autoHide);
    virtual void DrawMenuBorder(CDC* dc, CWnd* menu, CRect rect);
    virtual void DrawPopupShadow(CDC* dc, CRect rect, int depth, int minBrightness, int maxBrightness,
                                 CBitmap* bottomCache, CBitmap* sideCache, BOOL rightToLeft);
    // A bar whose parent is a dialog takes the button colours.
    virtual void DrawBarGripper(CDC* dc, CRect rect, BOOL horizontal, CWnd* bar);
    virtual COLORREF DrawMenuGroupCaption(CDC* dc, CRect rect);
    virtual COLORREF FillDockingCaption(CDC* dc, CWnd* pane, BOOL active, CRect rect);
    virtual void DrawDockingCaptionText(CDC* dc, CWnd* pane, const CString& text, CRect rect);
    virtual void DrawMenuSystemButton(CDC* dc, CRect rect, UINT command, UINT style);
    virtual void DrawComboDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot, CWnd* button);
    virtual void DrawComboBoxBorder(CDC* dc, CRect rect, BOOL disabled, BOOL hot, BOOL pressed);
    virtual void DrawEditBoxBorder(CDC* dc, CRect rect, BOOL disabled, BOOL sunken);
    virtual void DrawMenuResizeBar(CDC* dc, CRect rect, int flags);
    virtual void DrawMenuResizeGripper(CDC* dc, CRect rect, int flags, COLORREF color);
    virtual void DrawMenuScrollButton(CDC* dc, CRect rect, BOOL down, BOOL highlighted, BOOL pressed, BOOL disabled);
    // State 1 pressed, 2 highlighted; a dark frame for Outlook bar buttons.
    virtual void DrawButtonBorder(CDC* dc, CRect rect, int state, BOOL outlookButton = FALSE);
    virtual void DrawMenuItemSeparatorMark(CDC* dc, CRect rect, BOOL flag);
    virtual void DrawOutlookScrollButtonBorder(CDC* dc, CRect& rect, BOOL hot, BOOL pressed);
    virtual void FillOutlookPageButton(CDC* dc, CRect rect);
    virtual void DrawOutlookPageButtonBorder(CDC* dc, CRect rect);
    // darkCaption: the button sits on a dark caption.
    virtual COLORREF DrawOutlookCaptionButton(CDC* dc, CRect rect, BOOL highlighted, BOOL pressed, BOOL darkCaption);
    virtual int GetOutlookSplitterHeight();
    virtual void DrawMiniFrameCaptionBorder(CDC* dc, CWnd* miniFrame, CRect rect);
    virtual void DrawAutoHideButtonBorder(CDC* dc, CRect rect, CRect borderWidths, CWnd* button);
    virtual void DrawTasksPaneFocus(CDC* dc, CRect rect);
    virtual void FillAppBarBorder(CDC* dc, CWnd* appBar, CRect rect, CRect borderWidths);
    virtual void GetMenuItemMargins(CRect& margins);
    // The offsets popup menu items keep around their image area when the
    // look paints whole items: 2, 1, 0, 2 scaled for the painting window.
    virtual void GetMenuImageAreaMargins(CRect& margins);
    // Whether the look paints a highlighted popup menu item whole (the item
    // then fills no band of its own and leaves its image column unfilled).
    virtual BOOL DrawsWholeMenuItems() { return FALSE; }
    // The highlight of a hot menu item (the whole item in looks that paint whole items); may change the text colour.
    virtual void FillHighlightedMenuItem(CDC* dc, CKTToolbarMenuButton* button, CRect rect, COLORREF& textColor);
    // The text colour of a highlighted item painted without fills: grey
    // when the item is disabled, else the highlight text colour.
    virtual COLORREF GetHighlightedMenuItemTextColor(CKTToolbarMenuButton* button);
    virtual int GetShowAllButtonHeight(int imageHeight);

    // toolbar and menu buttons as the toolbars describe them, caption buttons
    // A docking pane's or mini frame's caption button; glyph -1 draws none.
    virtual void DrawCaptionButton(CDC* dc, const CKTLookCaptionButtonState& button, BOOL active, BOOL disabled,
                                   int glyph);
    virtual void DrawDockingBarScrollButton(CDC* dc, const CKTLookCaptionButtonState& button);
    // A checked or indeterminate button's face outside customisation (state 1 pressed, 2 hot).
    virtual void FillButtonInterior(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state);
    virtual void DrawButtonBorder(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state);
    // The image area of a popup menu item: the button's fill unless a look says otherwise.
    virtual void FillMenuImageArea(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state);
    // The strip between a split menu button's parts; the button may draw it
    // itself (null: no button to ask).
    virtual void DrawMenuButtonSplitLine(CDC* dc, CKTMenuButtonLookQueries* button, CRect strip, int state,
                                         BOOL vertical);
    virtual COLORREF GetToolbarButtonTextColor(const CKTLookButtonState& button, int state);
    // Whether a button's text is drawn light where the glass is dark (a
    // maximised frame before Windows 7); not over a checked or indeterminate face.
    virtual BOOL UseLightTextOnGlass(const CKTLookButtonState& button, int state);
    virtual BOOL IsButtonImageBackgroundDrawn(UINT style, int state);
    virtual COLORREF GetMenuItemTextColor(BOOL disabled);
    // The bar or button face at 94 % (the shadow at low colour).
    virtual COLORREF GetGridLineColor(BOOL barColors);
    // A caption bar in its own colour, -1 for the info background.
    virtual void FillCaptionBar(CDC* dc, COLORREF ownColor, CRect rect);
    virtual COLORREF FillCustomizeListItem(CDC* dc, CRect rect, BOOL selected);
    // The image column beside a run of rarely used items of a personalised menu.
    virtual void FillMenuImageColumn(CDC* dc, CRect& rect);
    // The sub-menu arrow of a menu button in a customisation list, white on a
    // highlighted row, with the separator left of it.
    virtual void DrawCustomizeMenuArrow(CDC* dc, CRect rect, BOOL highlighted);

    // fills of menus, tabs, lists, grids, planners, splitters and popups
    virtual void DrawSeparator(CDC* dc, CWnd* bar, CRect rect, BOOL horizontal);
    // The header's colour options pick the button colours; the rect moves in when pressed.
    virtual void DrawHeaderItem(CWnd* header, CDC* dc, CRect& rect, BOOL pressed, BOOL hot, BOOL buttonColors);
    virtual void DrawHeaderSortArrow(CWnd* header, CDC* dc, CRect rect, BOOL descending);
    virtual void DrawStatusBarPaneBorder(CDC* dc, CWnd* bar, CRect rect, UINT id, UINT style);
    virtual void FillComboBoxEdit(CDC* dc, CRect rect, BOOL disabled, BOOL highlighted = FALSE, BOOL dropped = FALSE);
    virtual void DrawTearOffCaption(CDC* dc, CRect rect, BOOL hot);
    virtual void FillMenuButtonInterior(CDC* dc, CRect rect, BOOL disabled = FALSE);
    virtual COLORREF FillOutlookScrollButton(CDC* dc, CRect rect, BOOL hot, BOOL pressed);
    virtual void FillTabsBackground(CDC* dc, CWnd* tabs, CRect rect);
    virtual void FillTabButton(CDC* dc, CWnd* tabs, CRect rect);
    virtual void DrawTabsCloseButtonFrame(CDC* dc, CRect rect);
    virtual COLORREF FillMiniFrameCaption(CDC* dc, CWnd* miniFrame, CRect rect, BOOL active, BOOL holdsToolBar);
    virtual COLORREF FillListBoxBackground(CDC* dc, CWnd* listBox, CRect rect);
    // An item of a combo box (index -1: the empty list, the field without a selection).
    virtual COLORREF DrawComboBoxItem(CDC* dc, CWnd* combo, int index, CRect rect, BOOL selected, BOOL focused);
    // TRUE when the look drew a combo box's field content itself.
    virtual BOOL DrawComboBoxContent(CDC* dc, CWnd* combo);
    // Whether a combo's list that its items do not draw themselves takes the
    // look's item colours too (base: no, the list keeps the window colours).
    virtual BOOL IsComboBoxDarkDropList();
    // Whether the edit part of a combo box is drawn as the look's field.
    virtual BOOL IsThemedComboBoxEdit(CWnd* combo);
    // The corner size of a control the look rounds; 0 x 0 for square ones.
    virtual CSize GetRoundedCornerSize(CWnd* control);
    virtual void FillWithWindowBrush(CDC* dc, CRect rect);
    virtual void DrawTasksPaneFrame(CDC* dc, CWnd* pane, CRect rect);
    virtual void DrawSplitterBorder(CDC* dc, CRect rect, int width);
    virtual void DrawSplitterBox(CDC* dc, CRect rect);
    virtual void FillSplitterBox(CDC* dc, CRect rect);
    virtual void FillSplitterBackground(CDC* dc, CRect rect);
    virtual COLORREF FillPopupMenuCaption(CDC* dc, CRect rect);
    virtual void FillAutoHideButton(CDC* dc, CRect rect, CWnd* button);
    virtual void FillPopupWindow(CDC* dc, CWnd* popup, CRect rect);
    virtual void DrawPopupWindowBorder(CDC* dc, CWnd* popup, CRect rect);
    virtual COLORREF FillPlannerWeekBar(CDC* dc, CWnd* planner, CRect rect, COLORREF& line);
    virtual void FillPlannerMonthCaption(CDC* dc, CWnd* planner, CRect rect);
    virtual void DrawPlannerWeekDayCaptionBorder(CDC* dc, CWnd* planner, CRect rect);
    virtual void FillPlannerWorkingArea(CDC* dc, CWnd* planner, CRect rect);
    virtual void FillGridRowHeader(CDC* dc, CWnd* grid, CRect rect);
    // The frame of a row header cell; selected: its row is selected.
    virtual BOOL DrawGridRowHeaderBorder(CDC* dc, CWnd* grid, CRect rect, BOOL selected);
    virtual void FillGridColumnHeader(CDC* dc, CWnd* grid, CRect rect);
    virtual BOOL DrawGridColumnHeaderBorder(CDC* dc, CWnd* grid, CRect rect, BOOL pressed = FALSE);
    virtual BOOL DrawGridSelectAllBorder(CDC* dc, CWnd* grid, CRect rect, BOOL pressed = FALSE);
    virtual COLORREF FillGridColumnChooser(CDC* dc, CRect rect);
    virtual COLORREF FillGridGroupByBox(CDC* dc, CRect rect);

    // standard controls
    // The share of current in total, clamped to the pane.
    virtual void DrawStatusBarProgress(CDC* dc, CWnd* bar, CRect rect, int total, int current, COLORREF color,
                                       COLORREF endColor, COLORREF textColor, BOOL showText);
    virtual void DrawProgressBarBackground(CDC* dc, CWnd* progress, CRect bar, CRect filled);
    virtual void DrawRadioButton(CDC* dc, CRect rect, BOOL checked, BOOL hot, BOOL pressed, BOOL enabled);
    virtual void DrawScrollBarThumb(CDC* dc, CWnd* scrollBar, CRect rect, BOOL horizontal, BOOL hot, BOOL pressed,
                                    BOOL disabled);
    virtual void DrawScrollBarSizeBox(CDC* dc, CWnd* scrollBar, CRect rect, COLORREF color);
    // upper: the part of the track after the thumb
    virtual void DrawScrollBarTrack(CDC* dc, CWnd* scrollBar, CRect rect, BOOL horizontal, BOOL upper, BOOL hot,
                                    BOOL pressed, BOOL disabled);
    // The thin thumb of a collapsed compact bar, in the colour (-1: the look's).
    virtual void DrawScrollBarCompactThumb(CDC* dc, CWnd* scrollBar, CRect rect, BOOL horizontal, COLORREF color);
    virtual void DrawSliderTick(CDC* dc, CWnd* slider, CRect rect, BOOL emphasised, BOOL disabled);
    // One image per state, drawn by the current look's check box on the
    // background (0xFF000000 the window colour; -1 leaves what the box does
    // not paint transparent). 0 when nothing could be built.
    // A channel thinner than 3 pixels grows to 3.
    virtual void DrawSliderChannel(CDC* dc, CWnd* slider, BOOL vertical, CRect rect, BOOL onGlass);
    virtual void DrawSliderThumb(CDC* dc, CWnd* slider, CRect rect, BOOL hot, BOOL pressed, BOOL disabled,
                                 BOOL vertical, BOOL bothSides, BOOL leftOrTop, BOOL onGlass);
    virtual COLORREF GetSliderFillColor(CWnd* slider, BOOL disabled);
    virtual BOOL CreateCheckBoxStateImages(CImageList* images, COLORREF background, const std::vector<int>& states,
                                           BOOL disabled);
    // The themed standard controls' name for the check-box images.
    BOOL FillCheckBoxImageList(CImageList* images, COLORREF background, const std::vector<int>& states, BOOL disabled)
    {
        return CreateCheckBoxStateImages(images, background, states, disabled);
    }

    // A round mark with the count (below 1 nothing; above 99 "..."; the
    // largest int a plain dot); 0xFF000000 for the default colour.
    virtual void DrawBadge(CDC* dc, CRect rect, int count, COLORREF color);

    // dialogs, frames and ribbon metrics
    // Where the look paints the frame's caption: stores the state (0 for a
    // disabled frame) and answers TRUE; otherwise changes nothing.
    virtual BOOL UpdateFrameActiveState(CWnd* frame, BOOL active);
    // Fills the non-client area of a frame whose ribbon paints the caption; 1 when painted.
    virtual BOOL DrawFrameCaption(CWnd* frame, const CRect& clip);
    // The symbol font's size grip at the rect's bottom-right corner.
    virtual void DrawStatusBarSizeBox(CDC* dc, CWnd* bar, CRect rect);
    virtual void DrawDialogSizeGrip(CDC* dc, CWnd* dialog, CRect rect);
    virtual void FillMessageBoxButtonArea(CDC* dc, CWnd* messageBox, CRect rect);
    // Whether a themed message box paints its buttons' band apart (every look does).
    virtual BOOL HasMessageBoxButtonArea();
    // The dialog background shifted away from the look's lightness, with a line on top.
    virtual void FillDialogBottomArea(CDC* dc, CWnd* dialog, CRect rect);
    virtual BOOL IsDialogBackgroundOwnerDrawn(CWnd* dialog);
    // The background of a page shown in the ribbon's backstage view (base:
    // the dialog brush).
    virtual void FillBackstagePageBackground(CDC* dc, CWnd* page, CRect rect);
    // Whether backstage pages show the ribbon's backstage image (base: no).
    virtual BOOL ShowsBackstageImage();
    virtual CFont* GetDialogFont();
    // The round "i" mark beside a control that carries an info tip.
    virtual void DrawControlInfoTip(CDC* dc, CRect rect, CWnd* control);
    // The close button of a light-box dialog.
    virtual void DrawLightBoxFrame(CDC* dc, CWnd* lightBox, CRect rect, BOOL hot, BOOL pressed);
    // Whether a light box with an automatic caption takes the large caption font (base: no).
    virtual BOOL PrefersLargeLightBoxCaption() { return FALSE; }
    // The text colour of a light box's caption under the themed look (base: the dialog text colour).
    virtual COLORREF GetLightBoxCaptionTextColor(CWnd* lightBox) { return GetDialogTextColor(lightBox); }
    // An offset, not a size: the button moves up by half the extra height.
    virtual void GetRibbonQATButtonSize(CSize& size, CWnd* window);
    virtual void GetRibbonCaptionButtonSize(CSize& size);
    virtual BOOL IsRibbonMDITabsCloseThemed(void* button);
    // The round mark of an element without a picture of its own: ribbon
    // elements, their lines in the customisation lists and auto-hide
    // buttons. A ribbon element in its alternate image look sets
    // m_bPlainRibbonMark for the call.
    virtual void DrawIndicatorDot(CDC* dc, CRect rect, BOOL disabled);

    // tab strips (the tab window answers through CKTTabLookQueries)
    // Outline, fill and content of one tab; the rect comes back as the content rect.
    virtual void DrawTab(CDC* dc, CRect& rect, int tab, BOOL active, CWnd* tabs);
    // Label, own close button and selection focus of one tab.
    virtual void DrawTabContent(CDC* dc, CRect rect, int tab, BOOL active, CWnd* tabs, COLORREF textColor);
    // An active tab of a slanted or curved style without a colour gets the
    // window colour; pointer and frameless tabs nothing; others the brush.
    virtual void FillTabInterior(CDC* dc, CRect rect, CBrush* brush, int tab, BOOL active, CWnd* tabs);
    // Framed: the bar face, the glyph in black and a raised (sunken when pressed) frame.
    virtual void DrawTabCloseButton(CDC* dc, CRect rect, CWnd* tabs, int glyph, BOOL framed, BOOL pressed);
    // disabled: the tab window does not take clicks (the base look draws it as usual).
    virtual void DrawTabOwnCloseButton(CDC* dc, CRect rect, CWnd* tabs, BOOL framed, BOOL pressed, BOOL disabled);
    virtual void DrawTabPinButton(CDC* dc, CRect rect, CWnd* tabs, BOOL pinned, BOOL framed, BOOL pressed);
    // Bit 0 of the state (or a pushed, hot button) sinks the border and moves
    // the content by 2; the rect comes back shrunk by 2. tabs: the tab window
    // the button belongs to (none for a button of no tab window).
    virtual void DrawTabButtonBorder(CDC* dc, CRect& rect, BOOL buttonPushed, UINT state, CWnd* tabs = nullptr);
    // The pointer line under the strip with a tip at the active tab.
    virtual void DrawTabsIndicatorLine(CDC* dc, CWnd* tabs, CRect area, int stripHeight, const CRect* activeTab);
    // One tab marker: shape 0 a circle, 1 a square.
    virtual void DrawTabsScrollArrow(CDC* dc, CWnd* tabs, int shape, CRect rect, int tab, BOOL hot, BOOL selected);
    virtual void DrawTabFrame(CDC* dc, CWnd* tabs, CRect rect, COLORREF color, CPen* pen);
    // 1 when the active tab has a colour and got it, else 0 (nothing painted).
    virtual BOOL DrawTabActiveFocus(CDC* dc, CRect rect, CWnd* tabs);
    virtual void FillTabsArea(CDC* dc, CWnd* tabs, CRect rect);
    virtual void DrawTabCtrlTab(CDC* dc, CWnd* tabCtrl, CRect rect, BOOL selected, BOOL hot, BOOL pressed, BOOL separator);
    // The base look fills the active tab only.
    virtual void FillTabCtrlBackground(CDC* dc, CWnd* tabCtrl, CRect rect, int tab, BOOL active, BOOL hot,
                                       BOOL pressed);
    // The themed tab control's name for filling a tab.
    void FillTabCtrlTab(CDC* dc, CWnd* tabCtrl, CRect rect, int tab, BOOL active, BOOL hot, BOOL pressed)
    {
        FillTabCtrlBackground(dc, tabCtrl, rect, tab, active, hot, pressed);
    }
    // Three sides in the DC's pen, open towards the pages. multiRow: the
    // control asks for a multi-row frame.
    virtual void DrawTabCtrlFrame(CDC* dc, CWnd* tabCtrl, CRect rect, int tab, BOOL active, BOOL hot, BOOL pressed,
                                  BOOL multiRow);
    // The plain-background option of a rebar, or of the rebar a window sits in; else 0.
    virtual BOOL IsReBarBackgroundPlain(CWnd* window);

    // ribbon bar, categories and panels
    // A line along the caption's top; the text colour in black high contrast, else -1.
    virtual COLORREF DrawRibbonCaptionBorder(CDC* dc, CKTRibbonBar* bar, CRect rect);
    virtual void DrawRibbonMainButtonBackground(CDC* dc, CKTRibbonButton* button);
    virtual void DrawRibbonMainButton(CDC* dc, CKTRibbonButton* button, CRect rect, const CString& text);
    // The page below the tabs, open under its tab; the rect comes back without the shadow strip.
    virtual void FillRibbonCategoryBackground(CDC* dc, CKTRibbonCategory* category, CRect& rect);
    virtual void FillRibbonFloatingPanelBackground(CDC* dc, CKTRibbonPanel* panel, CRect rect);
    virtual void DrawRibbonCategoryScroll(CDC* dc, CKTRibbonCategoryScroll* scroll);
    virtual void DrawRibbonCategoryMoreButton(CDC* dc, CKTRibbonButton* button);
    // One category tab; the text colour comes back.
    virtual COLORREF DrawRibbonTab(CDC* dc, CKTRibbonTab* tab, BOOL active);
    // Whether a tab's text is written (and measured) in the bold ribbon font; the base look never.
    virtual BOOL UseBoldFontForRibbonTab(CKTRibbonTab* tab, BOOL active);
    virtual COLORREF FillRibbonBackstageArea(CDC* dc, CRect rect);
    // Background and etched frame; the rect comes back moved by (-1, -1).
    virtual COLORREF DrawRibbonPanel(CDC* dc, CKTRibbonPanel* panel, CRect& rect);
    virtual void DrawRibbonPanelCaption(CDC* dc, CKTRibbonPanel* panel, CRect& rect);
    virtual COLORREF FillRibbonPanelCaption(CDC* dc, CKTRibbonPanel* panel, CRect rect);
    virtual void DrawRibbonLaunchButton(CDC* dc, CKTRibbonButton* launch, CKTRibbonPanel* panel);
    virtual void DrawRibbonDefaultPanelButton(CDC* dc, CKTRibbonDefaultPanelButton* button);
    virtual void DrawRibbonDefaultPanelButtonContent(CDC* dc, CKTRibbonDefaultPanelButton* button);
    virtual void DrawRibbonDefaultPanelButtonArrow(CDC* dc, CKTRibbonDefaultPanelButton* button, CRect rect);
    // The fill of a ribbon element by its state; the text colour, -1 for the caller's.
    virtual COLORREF FillRibbonButton(CDC* dc, CKTRibbonButton* button);
    // light: 1, or 0 when the highlight text is light and something was filled.
    virtual COLORREF DrawRibbonRecentFileButton(CDC* dc, CKTRecentFileButton* button, BOOL& light);
    virtual void DrawRibbonButtonBorder(CDC* dc, CKTRibbonButton* button);
    virtual void DrawRibbonRecentFileButtonBorder(CDC* dc, CKTRecentFileButton* button);
    virtual void FillRibbonPaletteButton(CDC* dc, CKTRibbonPaletteButton* button, CRect rect);
    virtual COLORREF FillRibbonMainPanelButton(CDC* dc, CKTRibbonButton* button);
    virtual void DrawRibbonMainPanelButtonBorder(CDC* dc, CKTRibbonButton* button);
    virtual void DrawRibbonComboDropButton(CDC* dc, CKTRibbonComboBox* combo, CRect rect, BOOL disabled, BOOL hot,
                                           BOOL pressed);
    // The frame's title in a ribbon caption; the rect comes back ending at the text.
    virtual void DrawRibbonCaptionText(CDC* dc, CKTRibbonBar* bar, CRect& rect);
    virtual BOOL IsRibbonQATItemHidden(CKTBaseRibbonElement* element);
    virtual COLORREF GetRibbonCaptionTextColor(CKTRibbonBar* bar, BOOL active, BOOL maximized);
    virtual COLORREF GetRibbonButtonTextColor(BOOL disabled, CKTBaseRibbonElement* element);
    virtual void DrawRibbonCaptionButton(CDC* dc, CKTRibbonCaptionButton* button);
    // The caption's auto-hide button: a fill and a frame colour, CLR_DEFAULT
    // (0xFF000000) for none, the highlight taken from the bar's colours.
    virtual void DrawRibbonAutoHideButton(CDC* dc, CRect rect, BOOL highlighted, COLORREF fill, COLORREF frame);
    virtual void DrawRibbonMainPanelFrame(CDC* dc, CKTRibbonMainPanel* panel, CRect& rect);
    virtual void FillRibbonMainPanelArea(CDC* dc, CKTRibbonMainPanel* panel, CRect rect);
    virtual void FillRibbonMainPanelBackground(CDC* dc, CKTRibbonMainPanel* panel, CRect rect);
    virtual void DrawRibbonPaletteIcon(CDC* dc, CKTRibbonPaletteIcon* icon);
    virtual void DrawRibbonPaletteIconGlyph(CDC* dc, CKTBaseRibbonElement* element, int glyph, CRect rect);
    virtual void DrawRibbonPaletteButtonBorder(CDC* dc, CKTRibbonPaletteButton* button, CRect rect);
    // One box of a colour gallery: a highlighted or checked box gets an inner
    // ring, the colour fills the rest; a frame, or only the side lines when
    // the top and bottom edges join other boxes.
    virtual void DrawRibbonColorPaletteBox(CDC* dc, CKTRibbonColorButton* gallery, CKTRibbonPaletteIcon* icon,
                                           COLORREF color, CRect rect, BOOL topEdge, BOOL bottomEdge,
                                           BOOL highlighted, BOOL checked, BOOL disabled);
    // Colour index 1-7 of a context category; -1 for any other.
    virtual COLORREF GetRibbonContextCategoryColor(int index);
    virtual COLORREF DrawRibbonContextCaption(CDC* dc, CKTRibbonContextCaption* caption);
    virtual void DrawRibbonContextCaptionText(CDC* dc, CKTRibbonContextCaption* caption, const CString& text,
                                              CRect rect, BOOL onGlass, BOOL frameActive);
    // The soft glow behind text on glass (before Windows 8).
    virtual void DrawTextGlow(CDC* dc, CRect rect);
    // Text composited on glass with a glow of the given size.
    virtual void DrawTextWithGlow(CDC* dc, const CString& text, CRect rect, UINT format, int glowSize,
                                  COLORREF color);
    // A control's or button's text on a glass area, with a glow of the given size.
    virtual void DrawControlTextOnGlass(CDC* dc, const CString& text, CRect rect, UINT format, int glowSize,
                                        COLORREF color);

    // ribbon elements
    virtual COLORREF DrawRibbonStatusBarPane(CDC* dc, CKTRibbonStatusBar* bar, CKTRibbonButton* pane);
    virtual void GetRibbonSliderColors(CKTRibbonSlider* slider, BOOL hot, BOOL pressed, BOOL disabled,
                                       COLORREF& frame, COLORREF& fill);
    virtual void DrawRibbonZoomButton(CDC* dc, CKTRibbonSlider* slider, CRect rect, BOOL minus, BOOL hot,
                                      BOOL pressed, BOOL disabled);
    virtual void DrawRibbonSliderChannel(CDC* dc, CKTRibbonSlider* slider, CRect rect);
    virtual void DrawRibbonSliderThumb(CDC* dc, CKTRibbonSlider* slider, CRect rect, BOOL hot, BOOL pressed,
                                       BOOL disabled);
    virtual void DrawRibbonProgressBar(CDC* dc, CKTRibbonProgressBar* progress, CRect bar, CRect filled,
                                       BOOL vertical);
    virtual void FillRibbonPanelMenuBackground(CDC* dc, CKTRibbonPanelMenuBar* bar, CRect rect);
    virtual void FillRibbonPanelMenuArea(CDC* dc, CKTRibbonPanelMenuBar* bar, CRect rect);
    virtual int GetRibbonPanelMenuBorderSize();
    virtual void DrawRibbonSeparator(CDC* dc, CKTBaseRibbonElement* separator, CRect rect);
    virtual void DrawRibbonKeyTip(CDC* dc, CKTBaseRibbonElement* element, CRect rect, const CString& text);
    // Key tips of disabled elements are shown half transparent; not in the base look.
    virtual BOOL IsKeyTipOfDisabledTranslucent() const { return FALSE; }
    virtual void DrawRibbonCheckMark(CDC* dc, CKTBaseRibbonElement* element, CRect rect);
    virtual void DrawRibbonRadioMark(CDC* dc, CKTBaseRibbonElement* element, CRect rect);
    virtual COLORREF GetRibbonHyperlinkColor(CKTBaseRibbonElement* element);
    // A box of a colour gallery; -1 paints only the frame lines.
    virtual void DrawRibbonColorBox(CDC* dc, CKTBaseRibbonElement* element, COLORREF color, CRect rect,
                                    BOOL topEdge, BOOL bottomEdge, BOOL hot, BOOL pressed);
    virtual void DrawRibbonColorBoxBorder(CDC* dc, CKTBaseRibbonElement* element, CRect rect, BOOL hot,
                                          BOOL pressed);
    virtual int GetRibbonPanelCaptionHeight(CKTBaseRibbonElement* element);
    virtual void DrawRibbonMinimizeButton(CDC* dc, CKTRibbonMinimizeButton* button, BOOL minimized);
    virtual CSize GetRibbonMinimizeButtonImageSize();
    virtual void DrawRibbonQATSeparator(CDC* dc, CRect rect);
    // The height of that strip under the tab row while the backstage shows (1).
    virtual int GetRibbonQATSeparatorHeight();
    // Separators a panel draws between neighbouring buttons groups; the base: none, 0 wide.
    virtual BOOL HasRibbonButtonsGroupSeparators();
    virtual int GetRibbonButtonsGroupSeparatorWidth();
    virtual void DrawRibbonButtonsGroupSeparator(CDC* dc, CRect rect);
    // Whether the backstage text is light (the base: no), and the accent of links (the base: the hot-link colour).
    virtual BOOL IsRibbonBackstageTextLight();
    virtual COLORREF GetLinkAccentColor();
    // The application button's colour (-1 none).
    virtual void SetRibbonOption(int option);
    // The drop-down glyph of a ribbon button; the same drawing as a gallery icon's glyph.
    virtual void DrawRibbonButtonMenuGlyph(CDC* dc, CKTBaseRibbonElement* element, int glyph, CRect rect);
    // The drop-down arrow of a ribbon button with a menu; the base: the glyph, grey when disabled.
    virtual void DrawRibbonMenuArrow(CDC* dc, CKTBaseRibbonElement* element, int glyph, CRect rect);
    // Behind the application button when it stands in the tab row; the base: nothing.
    virtual void FillRibbonApplicationTab(CDC* dc, CRect rect);
    // The frame width of a ribbon popup menu; the base: the menu border size.
    virtual int GetRibbonPopupBorderSize(CKTPopupMenu* popup);
    // Three dots at the rect's right; 0xFF000000 for either colour picks one that fits.
    virtual void DrawRibbonDotsMark(CDC* dc, CRect rect, BOOL fill, COLORREF fillColor, COLORREF dotColor);
    virtual void DrawRibbonMDITabBorder(CDC* dc, CKTRibbonCaptionMDITabsButton* tab);
    virtual COLORREF FillRibbonMDITab(CDC* dc, CKTRibbonCaptionMDITabsButton* tab);
    virtual COLORREF GetRibbonMDITabBackColor(CKTRibbonCaptionMDITabsButton* tab);
    virtual COLORREF GetRibbonMDITabTextColor(CKTRibbonCaptionMDITabsButton* tab);
    virtual void DrawRibbonMDITabsNewButton(CDC* dc, CKTBaseRibbonElement* button, CRect rect, COLORREF text);
    // glyph: 0 chevron, 1 dots, 2 lines.
    virtual void DrawRibbonMDITabsButton(CDC* dc, CKTBaseRibbonElement* button, CRect rect, int glyph,
                                         COLORREF text);
    virtual BOOL IsRibbonMDITabsLineDrawn(CKTRibbonCaptionMDITabsButton* tab);
    // A caption document tab's close glyph is a small 10 by 10 square (scaled); none of the looks asks for it.
    virtual BOOL HasSmallRibbonMDICloseButton(CKTRibbonCaptionMDITabsButton*) { return FALSE; }
    // Reloads the commands combo's images tinted for the edit colour when that changed.
    virtual void LoadRibbonCommandsComboImages(CKTRibbonComboBox* combo, CKTToolBarImages& images,
                                               COLORREF& color);
    // Ribbon metrics and answers the skinned look gives its own values for.
    // The font of the frame's title in a ribbon caption.
    virtual CFont* GetRibbonCaptionFont();
    // Added to the application button's place: half the caption button's
    // height upwards.
    virtual CSize GetRibbonMainButtonOffset(CWnd* ribbon);
    virtual BOOL IsRibbonCaptionTextCentered(CKTRibbonBar* bar);
    // Width the quick access toolbar adds to its own.
    virtual int GetRibbonQATExtraWidth();
    virtual int GetRibbonCaptionQATRightMargin();
    virtual CSize GetRibbonCategoryMargins();
    // A context caption's click switches tabs with an animation (none here).
    virtual BOOL IsRibbonContextTabAnimated() { return FALSE; }
    // The part of the old tab that animates at a tab switch (empty here: no animation).
    virtual CRect GetRibbonTabSwitchRect(CKTRibbonBar*, CKTRibbonTab*) { return CRect(); }
    // Under a composed caption the tab row shares the caption's glass (never here).
    virtual BOOL IsRibbonTabRowInCaption(CKTRibbonBar*) { return FALSE; }
    // Whether ribbon bars not told otherwise put the application button in
    // the tab row and keep the caption free of it (not here).
    virtual BOOL IsRibbonScenicLook() { return FALSE; }
    // Whether a scenic ribbon leaves the frame's icon out of its caption
    // while the backstage view shows (not here).
    virtual BOOL IsRibbonCaptionIconHiddenInBackstage() { return FALSE; }
    // ---- the ribbon bar's caption, backstage strip and category area ----
    // A picture behind the ribbon caption (none here) and where it goes in the bar's client rectangle.
    virtual BOOL HasRibbonCaptionImage() { return FALSE; }
    virtual CRect GetRibbonCaptionImageRect(const CRect&) { return CRect(); }
    // The tab row drawn as part of a caption that covers it (nothing here).
    virtual void DrawRibbonTabRowInCaption(CDC*, CKTRibbonBar*, CRect) {}
    // An ordinary backstage view covers the whole frame, caption strip and all (not here).
    virtual BOOL IsRibbonBackstageFullWindow(CKTRibbonBar*) { return FALSE; }
    // The strip over the backstage's command column in the caption: the
    // backstage area's fill, which the bar's own face is in this look.
    virtual void FillRibbonBackstageStrip(CDC* dc, CKTRibbonBar*, CRect rect) { FillRibbonBackstageArea(dc, rect); }
    // Behind the quick access toolbar (nothing here).
    virtual void FillRibbonQATBackground(CDC*, CRect) {}
    // The category area starts this far below the tab row (unscaled).
    virtual int GetRibbonCategoryTopOffset(CKTRibbonBar*) { return 1; }
    virtual COLORREF GetRibbonTabRowButtonTextColor(CKTBaseRibbonElement* element);
    virtual BOOL IsBlackColorStyle();
    // The border of a popup opened from the ribbon, by the popup's menu bar
    // (null for any other popup).
    virtual int GetPopupMenuBorderSize(CWnd* popupBar);
    // The ribbon glyph strip (plus, chevron, dots, lines) and its inverted copy, built once.
    BOOL LoadRibbonGlyphs();
    // The zoom buttons' six round images, drawn once through the vector back end.
    BOOL LoadZoomButtonSprite(CKTRibbonSlider* slider, int radius);
    void DrawZoomSpriteImage(CKTGraphicsManager& gm, CKTRibbonSlider* slider, int i, int radius, int side);
    static constexpr int kRibbonGlyphImageId = 17330;

    // The small glyphs looks draw by id (arrows 0 down, 1 right, 7 up, 9 left,
    // check mark 2, close 5, the large arrows 13 down (collapsed, descending)
    // and 24 up (expanded, ascending)), centred, in a colour; the ids are
    // those of CMenuGlyphs.
    static void DrawMenuGlyph(CDC* dc, const CRect& rect, int glyph, COLORREF color);

    BOOL m_bEmbeddedButtonPaint = FALSE;
    BOOL m_bLook2000 = FALSE;
    int m_nMenuShadowDepth = 6;
    BOOL m_bFlatLook = FALSE;
    BOOL m_bShadowHotImages = FALSE;
    BOOL m_bEmbossDisabledImages = TRUE;
    BOOL m_bFadeInactiveImages = FALSE;
    BOOL m_bButtonBorderAlways = TRUE;
    BOOL m_bMenuButtonOption = FALSE;
    BOOL m_bRibbonBarOption = TRUE;
    BOOL m_bStyleOption = FALSE;
    BOOL m_bEmbeddedRibbonPaint = FALSE;
    BOOL m_bSecondary = FALSE;
    // Set by a ribbon element around DrawIndicatorDot while it shows its
    // alternate image look: the looks that read it draw an outline only.
    BOOL m_bPlainRibbonMark = FALSE;
    // Tasks pane defaults: pane margins, group spacing, caption height and
    // offsets, task offsets and spacing; and whether groups are shaded by looks.
    int m_nTasksPaneVertMargin = 12, m_nTasksPaneHorzMargin = 12, m_nTasksPaneGroupVertOffset = 15;
    int m_nTasksPaneGroupCaptionHeight = 25, m_nTasksPaneGroupCaptionHorzOffset = 13;
    int m_nTasksPaneGroupCaptionVertOffset = 7, m_nTasksPaneTaskHorzOffset = 0, m_nTasksPaneIconHorzOffset = 0;
    int m_nTasksPaneIconVertOffset = 12, m_nTasksPaneTaskVertSpacing = 5, m_nTasksPaneGroupTaskSpacing = 4;
    BOOL m_bTasksPaneCaptionShaded = TRUE;
    int m_nGridDataBarOption = 0;
    BOOL m_bMenuJoinedToButton = FALSE;
    int m_nMenuBorderSize = 2;
    // 3-D tabs: fill those without a colour of their own (option 1); edges of two lines (option 2).
    BOOL m_bTabsOption1 = FALSE, m_bTabsOption2 = TRUE;
    // A popup menu marks a highlighted checked item (CKTLookButtonState::kCheckedMenuItem)
    // while the look draws that item's image area.
    BOOL m_bFrameCheckedMenuItems = FALSE;
    BOOL m_bTasksPaneGroupShaded = FALSE;
    COLORREF m_clrMenuShadow = COLORREF(-1);
    COLORREF m_clrFrameShadowActive = COLORREF(-1), m_clrFrameShadowInactive = COLORREF(-1);
    COLORREF m_clrPlannerBack = COLORREF(-1), m_clrPlannerBack2 = COLORREF(-1);
    CBrush* m_pbrDialogBackground = nullptr;  // made on first use
    CBrush* m_pbrDialogControls = nullptr;    // made on first use
    // A dark bar background; the looks that use it make it.
    CBrush m_brBarBkgndDark;
    void* m_pPlannerCache = nullptr;
    CBrush* m_pPlannerHatch = nullptr;  // the time bar's hatch, made on first use
    int m_nPlannerViewType = 0, m_nPlannerCache1 = 0, m_nPlannerCache2 = 0;
    BOOL m_bPlannerTodayFill = FALSE, m_bPlannerTodayFrame = FALSE, m_bPlannerPlainCaptions = FALSE;
    BOOL m_bPlannerResourceCaption = FALSE;
    COLORREF m_clrPropListGroupBack = 0, m_clrPropListGroupBackCollapsed = 0;
    COLORREF m_clrPropListGroupText = 0, m_clrPropListGroupTextCollapsed = 0;
    int m_nRibbonMainButtonOption = -1, m_nRibbonTabOption1 = 0, m_nRibbonTabOption2 = 1;
    // The colour of control frames: the bar shadow here, the bar dark shadow
    // in the gradient look, the bar shadow again under a 2010 style.
    COLORREF m_clrControlBorder = static_cast<COLORREF>(-1);
    int m_nTabContentOption = -1;
    double m_dblImageSaturation = 1.0;
    COLORREF m_clrSliderSelectionMark = 0, m_clrSliderTick = 0;
    static constexpr int kImageListCount = 8;
    CKTToolBarImages* m_pImages[kImageListCount] = {};
    int m_nBadgeImageOption = -1;
    std::map<HWND, int> m_mapFrameActive;
    CFont* m_pCaptionFont = nullptr;           // built by looks that need one
    CKTControlRenderer* m_pRenderer = nullptr;  // built by looks that need one
    void DrawGlowImage(CDC* dc, CRect rect);
    int m_nRibbonComboOption[2] = {17319, 0};
    CKTToolBarImages* m_pRibbonGlyphs = nullptr;          // the ribbon glyph strip, built on first use
    CKTToolBarImages* m_pRibbonGlyphsInverted = nullptr;  // its copy for dark backgrounds
    CKTToolBarImages* m_pZoomButtonSprite = nullptr;
    BOOL m_bAutoCreated = FALSE;

    static BOOL s_bRebuildSmartDocking;
    static BOOL s_bDockingMenuButton;
    static BOOL s_bAutoHideLabels;
    static BOOL s_bFrameShadowsAllowed;
    static SIZE s_sizeExpandGlyph;
    static COLORREF s_clrBadge;  // the default badge colour
    // The toolbars' text colour of hot buttons, -1 for the bar text.
    static COLORREF s_clrToolbarHighlightText;

protected:
    static bool IsHighContrast();
    static bool IsLowColor();

private:
    void UpdateBaseColors();
    void UpdatePropertyListColors();
    void ReleaseRibbonImages();

    static CKTVisualManager* s_pCurrent;
    static CRuntimeClass* s_pLookClass;
};

// Repaints every toolkit window: frames, the main window, toolbars and
// floating mini frames (and their descendants when asked).
void RedrawAllToolkitWindows(BOOL descendants = FALSE);
void NotifyAllFramesLookChanged();
void NotifyAllToolbarsLookChanged();
