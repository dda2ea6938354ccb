// The ribbon bar: the control bar at the top of a frame that carries the
// category tabs and the panels of the active category, the application
// button with its main category, the quick access toolbar, the elements at
// the right of the tab row, the context captions and the caption elements.
// This class holds the structure: the categories and their management, the
// lookups by command id, the print-preview category and the command-update
// pass. Its window, layout, painting and input are the bar's window code.
#pragma once

#include <array>
#include <list>
#include <memory>
#include <vector>

#include "toolkit/docking/KTControlBar.h"
#include "toolkit/graphics/KTAnimationManager.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/ribbon/KTRibbonAutoHideButton.h"
#include "toolkit/ribbon/KTRibbonCaptionButton.h"
#include "toolkit/ribbon/KTRibbonQuickAccessToolbar.h"
#include "toolkit/ribbon/KTRibbonTabsGroup.h"

class CKTBaseRibbonElement;
class CKTRegistry;
class CKTRibbonCategory;
class CKTRibbonCustomizationData;
class CKTRibbonContextCaption;
class CKTRibbonTab;
class CKTRibbonCaptionMDITabs;
struct CKTCaptionMDITabParams;
class CKTRibbonBackstageViewPanel;
class CKTRibbonBackstageCloseButton;
class CKTRibbonMainPanel;
class CKTRibbonMinimizeButton;
class CKTToolbarMenuButton;
class CKTRibbonPanel;
class CKTRibbonPanelMenuBar;
class CKTPopupMenu;
class CKTRibbonKeyTip;
class CKTRibbonCommandsComboBox;
class CToolTipCtrl;
class CKTVisualManager;

class CKTRibbonBar : public CKTControlBar, public CKTAnimationManager {
    DECLARE_DYNAMIC(CKTRibbonBar)
public:
    // The command search options, in order (see SetCommandSearchOptions).
    static constexpr int kSearchOptionCount = 8;

    explicit CKTRibbonBar(BOOL replaceFrameCaption = FALSE);
    ~CKTRibbonBar() override;
    CKTRibbonBar(const CKTRibbonBar&) = delete;
    CKTRibbonBar& operator=(const CKTRibbonBar&) = delete;

    // ---- the window ----
    // Makes the bar's window ("DAVIRibbonBar") on a toolkit frame, a dialog
    // or a property page. On a frame the bar is registered, the frame's menu
    // goes (unless kept) and, as the bar draws the caption, the frame loses
    // WS_CAPTION. Any other parent: the window made is destroyed again and
    // the answer is FALSE.
    virtual BOOL CreateBarEx(CWnd* parent, DWORD controlBarStyle, DWORD style, UINT id);
    BOOL CreateBar(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | 0x2000, UINT id = 59398)
    {
        return CreateBarEx(parent, 0, style, id);
    }
    using CKTControlBar::CreateBar;
    using CKTControlBar::CreateBarEx;
    // Always 32767 wide; the height from the caption, tab row, category and
    // quick access toolbar heights, which it stores.
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    int GetRibbonCaptionHeight() const { return m_nCaptionHeight; }
    int GetTabsHeight() const { return m_nTabsHeight; }
    int GetCategoryHeight() const { return m_nCategoryHeight; }
    // The bar is only a frame's caption (no tabs, no categories).
    virtual BOOL IsCaptionBarMode() const { return FALSE; }
    // A print preview keeps the ribbon: it shows the preview's commands.
    BOOL CanHideInPrintPreview() const override { return FALSE; }
    // The frame border height added to the caption under composition.
    virtual int GetCaptionBorderHeight() const;
    // The frame's icon at the caption's start: in the scenic look, unless
    // the backstage view shows in a look that leaves the icon out then.
    virtual BOOL IsCaptionIconVisible() const;
    virtual CSize GetCaptionIconSize() const;
    // Hands the tab extra size to the categories and the caption parts.
    virtual void UpdateElementPadding();
    // Asked before the backstage view, the application menu and a gallery's
    // context menu open; TRUE lets them open.
    virtual BOOL OnBeforeBackstageView();
    virtual BOOL OnBeforeMainPanel();
    virtual BOOL OnBeforeShowPaletteContextMenu(CKTBaseRibbonElement* palette, HMENU menu);
    virtual void OnChangeVisualManager();
    // The caption styles after composition came or went (called by the
    // frame, and on a look change while the bar shows): under composition
    // the bar takes the system-menu and box styles and the frame keeps its
    // caption and loses its region; without, the other way round. The frame
    // recalculates its frame and the bar is laid out again.
    virtual void OnChangeDwmComposition();
    // The frame's glass covers the bar's caption (the system draws the
    // caption buttons) and, with it, the tab row.
    BOOL IsDwmCaption() const { return m_bDwmCaption; }
    BOOL IsTabRowInGlass() const { return m_bTabRowInGlass; }
    // Under the composed caption: the caption from the first element placed
    // from the right to the right edge, which the frame handles.
    const CRect& GetCaptionRightArea() const { return m_rectCaptionRight; }
    // The look's bar background, below the caption while it is glass.
    virtual void FillBackground(CDC* dc, const CRect& rect);
    // A factor above 1 brightens the images by the excess, one up to 1 scales them.
    virtual void AdjustImageBrightness(CKTToolBarImages& images, double factor);
    // The application button the frame made, and the size of its image
    // (0 x 0 without a button); the bar does not own it.
    void SetApplicationButton(CKTBaseRibbonElement* button, CSize imageSize);
    CSize GetApplicationImageSize() const { return m_szMainButtonImage; }
    void EnableRemoveFrameMenu(BOOL remove) { m_bRemoveFrameMenu = remove; }
    CKTRibbonCaptionButton& GetCaptionButton(int index) { return m_CaptionButtons[size_t(index)]; }
    CToolTipCtrl* GetToolTipCtrl() const { return m_pToolTip; }
    // The frame is active: the caption is drawn active.
    void SetFrameActive(BOOL active);
    // Minimises or expands the ribbon (not in auto-hide mode, while too small
    // or with the backstage shown, nor where minimising is not offered); the
    // frame is told and laid out again.
    void ToggleMinimizeState();
    // The minimise button shows the minimised bit.
    void UpdateMinimizeButton();
    BOOL IsFrameActive() const { return m_bFrameActive; }
    // The caption, tab row and category heights and the margin above the tabs.
    CSize GetTabExtraSize() const { return m_szTabExtra; }
    // Extra spacing (outside the simplified ribbon): the tab extra size and
    // every element's padding become the spacing size, or none when off.
    virtual void EnableExtraSpacing(BOOL on);
    // The extra spacing's size (24 x 10, unscaled).
    static CSize s_szExtraSpacing;
    // Below 300 x 250 scaled the bar shows only its caption (posted relayout).
    virtual void CheckMinimumSize(int cx, int cy);
    BOOL IsTooSmall() const { return (m_dwHideFlags & 2) != 0; }

    // ---- layout ----
    virtual void RecalcLayout();
    // The own elements and every category follow the new direction; laid out again.
    void OnRTLChanged(bool rightToLeft) override;
    const CRect& GetCaptionRect() const { return m_rectCaption; }
    const CRect& GetCaptionRowRect() const { return m_rectCaptionRow; }
    const CRect& GetCaptionIconRect() const { return m_rectCaptionIcon; }
    int GetTabTruncation() const { return m_nTabTruncation; }
    int GetCategoryAreaTop() const { return m_nCategoryAreaTop; }
    // The width of each of the caption buttons the bar draws itself at the DPI.
    static int CaptionButtonWidth(HWND window);

    // ---- keyboard navigation ----
    // Out codes of FindNextFocusElement: the search left the area instead of wrapping.
    enum NavigationCode { kNavNone = 0, kNavScrollRight = 1, kNavScrollLeft = -1, kNavLast = 2, kNavFirst = -2 };
    // The element to focus after the current one for the key (Tab in array
    // order, Shift backwards; Left and Right through a 5-pixel probe strip,
    // Ctrl jumping by panel; Up and Down probing around the centre), or null.
    // Left and Right give up after one full pass over the area.
    static CKTBaseRibbonElement* FindNextFocusElement(int key, const CKTRibbonElementArray& elements, CRect area,
                                                      CKTBaseRibbonElement* current, BOOL leftScroll,
                                                      BOOL rightScroll, int& code, BOOL wrap = TRUE);

    // The elements the keyboard visits, in Tab order: the application
    // button, the quick access toolbar, the shown tabs, the tab row, the
    // active category's (unless minimised) and the caption elements.
    virtual void GetVisibleElements(CKTRibbonElementArray& out);
    virtual CKTBaseRibbonElement* GetFocusedElement();
    // The element whose popup is open: the application button, the caption
    // elements, the quick access toolbar, the tab row, the search box, the
    // minimised ribbon's active tab, then the active category's; null when none.
    virtual CKTBaseRibbonElement* GetDroppedDownElement() const;
    // Arrows, Tab, Enter and Space move or use the focused element; TRUE when the key was used.
    BOOL ProcessNavigationKey(UINT key);
    // Raises the accessibility focus event for the element; its child id (index + 1 + 500000), -1 when not shown.
    int NotifyAccFocus(CKTBaseRibbonElement* element);
    int GetFocusedAccChild() const { return m_nFocusedAccChild; }
    // The bold and underlined variants of the font the owner gave the bar; null without one.
    CFont* GetBoldFont() { return m_fontBold.GetSafeHandle() != nullptr ? &m_fontBold : nullptr; }
    CFont* GetUnderlineFont() { return m_fontUnderline.GetSafeHandle() != nullptr ? &m_fontUnderline : nullptr; }

    // ---- key tips ----
    // Alt and F10 pressed (the frame's WM_SYSKEYDOWN); TRUE when taken. Alt
    // starts the key-tip delay; F10 moves the focus into the bar or back.
    BOOL ProcessKeyTipKey(CWnd* frame, UINT key, LPARAM keyData);
    // Alt or F10 released (the frame's WM_SYSKEYUP); TRUE when taken. A
    // released Alt moves the focus into the bar, or back to the window.
    BOOL ProcessFrameMenuKey(CWnd* window, UINT key);
    // A menu character from the frame: shows the top level when needed and
    // matches it; FALSE (and key-tip mode left) when it matches nothing.
    virtual BOOL OnMenuChar(UINT character);
    // Builds and shows the key tips of a level: the top level for null, a
    // category's elements or a panel's elements otherwise.
    void ShowKeyTips(CObject* level, BOOL setFocus);
    // Shows the tips that begin with the typed characters, hides the others.
    void ShowKeyTipWindows(BOOL relayout);
    // Places the shown tips again (after a layout).
    void RefreshKeyTips();
    // Matches a typed character: the tip it completes runs its element's key
    // tip, a longer prefix narrows the shown tips; FALSE when nothing matched.
    BOOL OnKeyTipChar(UINT character);
    void RemoveKeyTips();
    // Leaves key-tip mode; with focusToFrame the frame takes the focus.
    void ExitKeyTipMode(BOOL focusToFrame);
    // -1 outside key-tip mode, 0 the top level, 1 a category's or panel's level.
    int GetKeyTipLevel() const { return m_nKeyTipLevel; }
    const std::vector<CKTRibbonKeyTip*>& GetKeyTips() const { return m_keyTips; }
    const CString& GetTypedKeyTipChars() const { return m_strTypedKeys; }
    BOOL IsKeyTipTimerRunning() const { return m_bKeyTipTimer; }
    // The next focus gain shows no key tips.
    void SuppressKeyTipsOnFocus() { m_bSuppressKeyTipsOnFocus = TRUE; }
    // The prefix with the number: digits to 9, then 'A' for 10, 'B' for 11 and on.
    static CString FormatKeyTip(LPCSTR prefix, int number);

    // ---- accessibility ----
    // The bar's accessible children in order: the application button, the
    // quick access toolbar, the tabs group, the visible context captions, the
    // active category, the tab row's visible elements, the caption buttons.
    int GetAccChildCount();
    // 1-based; null for an index outside the list.
    virtual CKTBaseAccessibleObject* GetAccChild(int index);
    virtual CKTBaseAccessibleObject* AccHitTest(CPoint point);
    // Every id a client names is checked: ids past the last child fill nothing.
    BOOL FillAccessibleData(LPARAM id) override;
    HRESULT get_accChildCount(long* count) override;
    HRESULT get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    // The bar itself is named as its window, or as its frame when it is the frame's caption.
    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT accHitTest(long left, long top, VARIANT* child) override;

    // ---- painting and the mouse ----
    // Paints the caption, caption buttons, quick access toolbar, tabs, tab
    // row, application button and active category into the DC.
    virtual void DrawContent(CDC* dc);
    // The element at a client point: the application button, the quick
    // access toolbar, the tab row, the caption buttons and elements, the
    // context captions, the tabs and, when asked, the active category's.
    virtual CKTBaseRibbonElement* HitTest(CPoint point, BOOL checkCategoryElements = TRUE, BOOL passThrough = FALSE);
    void HandleMouseMove(UINT flags, CPoint point);
    void HandleLButtonDown(UINT flags, CPoint point);
    void HandleLButtonUp(UINT flags, CPoint point);
    // Leaves key tips, the auto-repeat, the tooltip and the highlighted and pressed elements.
    virtual void CancelModes();
    void UpdateToolTipRects();
    void PopToolTip();
    // The tooltip's text request: the element under the mouse, its text,
    // description, hint and, for a panel's element, a place below the bar.
    BOOL OnNeedToolTipText(NMTTDISPINFOA* display);
    void PrepareElementTooltip(CToolTipCtrl* tooltip, CKTBaseRibbonElement* element, CPoint location);
    // The command F1 asks help for: the element's, when the help hint applies to it; else 0.
    void SetHelpTargetElement(CKTBaseRibbonElement* element);
    UINT GetHelpTarget() const { return m_nHelpTarget; }
    // The element the tooltip shows (its image through the tooltip control).
    CKTBaseRibbonElement* GetToolTipElement() const { return m_pToolTipElement; }
    BOOL PreTranslateMessage(MSG* msg) override;
    // Set by everything that deletes elements while a click may run: the
    // handlers then forget every element they hold.
    void NoteElementDestroyed(CKTBaseRibbonElement* element);
    // Every live bar notes the element as destroyed (called as any element is destroyed).
    static void ForgetDestroyedElement(CKTBaseRibbonElement* element);
    CKTBaseRibbonElement* GetHighlighted() const { return m_pHighlighted; }
    CKTBaseRibbonElement* GetPressed() const { return m_pPressed; }
    // The frame's system menu at a screen point; the command chosen (sent to the frame), 0 for none.
    virtual int TrackSystemMenu(CPoint screen);
    // ---- context menus ----
    // Ids of the ribbon menu's items (negative, apart from the commands).
    enum ContextMenuCommand : int {
        kMenuTitle = -2,
        kMenuCustomizeQAT = -102,
        kMenuShowBelow = -103,
        kMenuShowAbove = -104,
        kMenuAddToQAT = -105,
        kMenuRemoveFromQAT = -106,
        kMenuMinimize = -107,
        kMenuRestore = -108,
        kMenuCustomizeRibbon = -109,
        kMenuToggleQAT = -110,
        kMenuToggleLabels = -111,
    };
    enum EditMenuCommand : int { kEditCut = -10002, kEditCopy = -10003, kEditPaste = -10004, kEditSelectAll = -10005 };
    // The bar's right-click at a screen point ((-1, -1) from the keyboard):
    // the ribbon menu for the element under it, nothing on a caption button,
    // a context caption's click, or the frame's system menu on the bare caption.
    BOOL ShowBarsContextMenu(CWnd* frame, CPoint point) override;
    // The ribbon menu for the element (may be null) at a screen point, run
    // through the context-menu manager; TRUE when one of its own commands ran.
    virtual BOOL ShowContextMenu(CWnd* window, int x, int y, CKTBaseRibbonElement* element);
    // The same menu in the form the toolbar's customise button shows: the
    // default commands to tick on and off.
    virtual BOOL ShowQATCustomizeMenu(CWnd* window, int x, int y, CKTBaseRibbonElement* element);
    // Cut, copy, paste and select all for an edit box on the ribbon.
    virtual void ShowEditContextMenu(CWnd* edit, CPoint point);
    // Derived bars may add items to the ribbon menu before it shows.
    virtual void CustomizeContextMenu(HMENU) {}
    BOOL IsQATCustomizeMenuShown() const { return m_bQATCustomizeMenu; }
    // Bits of the toolbar's own menu items: 1 hide and show it, 2 its labels, 4 above or below.
    void SetQATEditFlags(int flags) { m_nQATEditFlags = flags; }
    void SetQATLabels(BOOL on) { m_bQATLabels = on; }
    void SetQATOnTop(BOOL on) { m_bQATOnTop = on; }
    void SetQATVisible(BOOL on) { m_bQATVisible = on; }
    BOOL IsQATVisible() const { return m_bQATVisible; }
    BOOL AreQATLabelsShown() const { return m_bQATLabels; }
    // The user's customisation of the ribbon is kept (and offered on the menu).
    void EnableCustomizationPersistence(BOOL on) { m_bCustomizationPersistence = on; }
    // The version stamp of the description the bar was built from (0 for a
    // bar built in code); a stored customisation made for another version
    // loses its hidden, moved and renamed built-in items.
    void SetDescriptionVersion(int version) { m_nDescriptionVersion = version; }
    int GetDescriptionVersion() const { return m_nDescriptionVersion; }

    // The items' states for the frame: close the default; size, move and
    // maximise only for a frame not maximised (size only with a thick
    // frame); restore only when maximised; the boxes the frame lacks deleted.
    static void PrepareSystemMenu(CMenu* menu, CWnd* frame);

    // ---- categories (owned) ----
    // A negative index appends. A run-time class must make a category; otherwise null and nothing changes.
    CKTRibbonCategory* InsertCategory(LPCSTR name, UINT smallImagesResId, UINT largeImagesResId,
                                      UINT mediumImagesResId, CSize smallImageSize, CSize largeImageSize,
                                      CSize mediumImageSize, int index = -1, CRuntimeClass* categoryClass = nullptr);
    CKTRibbonCategory* AddCategory(LPCSTR name, UINT smallImagesResId, UINT largeImagesResId,
                                   CSize smallImageSize = CSize(16, 16), CSize largeImageSize = CSize(32, 32),
                                   int index = -1, CRuntimeClass* categoryClass = nullptr);
    // Appended hidden, bound to the context's caption (made on first use).
    CKTRibbonCategory* AddContextCategory(LPCSTR name, LPCSTR contextName, UINT contextId, int colorCode,
                                          UINT smallImagesResId, UINT largeImagesResId, UINT mediumImagesResId = 0,
                                          CSize smallImageSize = CSize(16, 16), CSize largeImageSize = CSize(32, 32),
                                          CSize mediumImageSize = CSize(20, 20), CRuntimeClass* categoryClass = nullptr);
    // Replaces the main category (only when the new one could be made) and
    // answers its main panel; null when the class makes no category.
    CKTRibbonMainPanel* AddMainCategory(LPCSTR name, UINT smallImagesResId, UINT largeImagesResId,
                                        CSize smallImageSize = CSize(16, 16), CSize largeImageSize = CSize(32, 32),
                                        CRuntimeClass* categoryClass = nullptr);
    // Replaces the backstage category the same way and answers its backstage panel.
    CKTRibbonBackstageViewPanel* AddBackstageCategory(LPCSTR name, UINT smallImagesResId,
                                                      CSize smallImageSize = CSize(16, 16),
                                                      CRuntimeClass* categoryClass = nullptr);
    CKTRibbonCategory* GetBackstageCategory() const { return m_pBackstageCategory; }
    // Appends an existing category; addedByCustomization 2 leaves its flag alone.
    void AddCustomCategory(CKTRibbonCategory* category, int addedByCustomization);
    BOOL RemoveCategory(int index);
    // Makes the category active; hidden ones and the main category are refused.
    virtual BOOL SetActiveCategory(CKTRibbonCategory* category, BOOL force = FALSE);
    CKTRibbonCategory* GetActiveCategory() const { return m_pActiveCategory; }
    CKTRibbonCategory* GetMainCategory() const { return m_pMainCategory; }
    void ShowContextCategories(UINT contextId, BOOL show);
    int GetCategoryCount() const { return static_cast<int>(m_categories.size()); }
    CKTRibbonCategory* GetCategory(int index) const;
    int GetCategoryIndex(const CKTRibbonCategory* category) const;
    // Categories that are visible, not masked out and not hidden by the customisation.
    int GetVisibleCategoryCount() const;
    int GetContextCategoryCount() const;
    CKTRibbonPanel* FindPanelByKey(int categoryKey, int panelKey) const;
    BOOL IsPanelOnBar(const CKTBaseRibbonElement* element) const;
    // Shown on the tab row: visible and not masked out.
    BOOL IsCategoryShown(const CKTRibbonCategory* category) const;
    // Shown, and not hidden by the user's customisation: the category has a tab.
    BOOL ShowsTab(const CKTRibbonCategory* category) const;
    // The categories as the tab row shows them: the customisation's order
    // (tab order in print preview, without persistence or without any position).
    std::vector<CKTRibbonCategory*> CategoriesInTabOrder() const;
    BOOL HasNoActiveCategory() const { return m_bNoActiveCategory; }

    // ---- context captions ----
    CKTRibbonContextCaption* FindContextCaption(UINT contextId) const;
    BOOL GetContextCaptionText(UINT contextId, CString& text) const;
    int GetContextCaptionColor(UINT contextId) const;
    int GetVisibleContextCount() const;
    void GetVisibleContextIDs(std::vector<UINT>& ids) const;
    void GetVisibleContextCaptions(std::vector<CKTRibbonContextCaption*>& captions) const;

    // ---- tab row, caption elements ----
    // The tab-row group owns the element; it goes before the window buttons of a maximised child.
    void AddToTabRow(CKTBaseRibbonElement* element);
    CKTRibbonButtonsGroup& GetTabRowGroup() { return m_TabElements; }
    // The tab-row group's images, and its large images when given.
    void SetTabElementsImages(const CKTToolBarImages* images, const CKTToolBarImages* largeImages = nullptr);
    // What the customisation lists add to the names of user-made categories and panels.
    static constexpr const char* kCustomItemSuffix = " (Custom)";
    virtual CString GetCustomItemSuffix() const;
    CKTRibbonTabsGroup& GetTabsGroup() { return m_Tabs; }
    // Shows or hides the minimise button (placement 0: the tab row's first element).
    virtual void EnableMinimizeButton(BOOL show, BOOL recalc = TRUE);
    virtual CKTRibbonMinimizeButton* CreateMinimizeButton();
    CKTRibbonMinimizeButton* GetMinimizeButton();
    int AddCaptionElement(CKTBaseRibbonElement* element, BOOL fromLeft = FALSE);
    // The caption elements of another bar, copied; their number.
    int CopyCaptionElementsFrom(const CKTRibbonBar& other);
    void RemoveAllCaptionElements();
    // Forgets the element as highlighted or pressed and deletes it.
    void RemoveElement(CKTBaseRibbonElement* element);
    const std::vector<CKTBaseRibbonElement*>& GetCaptionElements() const { return m_captionElements; }

    // ---- an MDI frame's document tabs in the caption (a caption bar only) ----
    // Shown: made with the settings when missing (and handed to the frame's
    // client area), else given the settings; hidden: taken from the client
    // area and deleted. The bar is laid out again.
    void UpdateCaptionMDITabs(BOOL show, const CKTCaptionMDITabParams* params = nullptr);
    CKTRibbonCaptionMDITabs* GetCaptionMDITabs() const { return m_pCaptionMDITabs; }
    // Takes the tabs from the frame's client area and deletes them (no layout).
    void DeleteCaptionMDITabs();
    // The number of document tabs in the caption; 0 without them.
    int GetCaptionMDITabCount() const;
    // The tabs' settings; null without them.
    const CKTCaptionMDITabParams* GetCaptionMDITabsParams() const;

    // ---- lookups ----
    // Searches the quick access toolbar (unless skipped), the main category,
    // the caption elements, the categories in tab order and the tab row.
    CKTBaseRibbonElement* FindElementByID(UINT id, BOOL visibleOnly = TRUE, BOOL skipQAT = FALSE,
                                          BOOL notExcluded = FALSE, BOOL skipModeHidden = FALSE);
    virtual void GetElementsByID(UINT id, CKTRibbonElementArray& out);
    void CollectCommandIDs(std::vector<UINT>& out, BOOL notInRibbonOnly, BOOL includeSystemCategories,
                           BOOL includeCopiedCategories) const;

    // ---- the quick access toolbar ----
    CKTRibbonQuickAccessToolbar* GetQuickAccessToolbar() { return &m_QAToolbar; }
    const CKTRibbonQuickAccessToolbar* GetQuickAccessToolbar() const { return &m_QAToolbar; }
    // Builds the toolbar from the ids; the first list becomes its default state.
    void SetQuickAccessCommands(const std::vector<UINT>& ids, BOOL recalc = TRUE);
    // The toolbar's place now and its commands on the next pass of the
    // message loop (VIVI_ON_UPDATE_QAT_ITEMS posted to the bar), so that a
    // dialog or click still running keeps its elements.
    void PostQuickAccessCommands(const std::vector<UINT>& ids, BOOL onTop);
    // The toolbar takes a copy of the state and its shown commands.
    void SetQuickAccessDefaultState(const CKTRibbonQATDefaultState& state);
    // The next category and panel keys after the highest (or the count, when
    // larger) of those in use; customisation's own categories do not count.
    void RecomputeKeys(BOOL categories, BOOL panels);
    int GetNextCategoryKey() const { return m_nNextCategoryKey; }
    int GetNextPanelKey() const { return m_nNextPanelKey; }
    // The next panel key, handed out (a category's new panel takes it).
    int TakeNextPanelKey() { return m_nNextPanelKey++; }
    // The caption buttons of the tab row act on the window (a maximised child's).
    void SetCaptionButtonsTarget(CWnd* target);
    const std::vector<UINT>& GetPendingQuickAccessCommands() const { return m_pendingQATItems; }

    // ---- print preview ----
    void EnablePrintPreviewCategory(BOOL enable);
    virtual CKTRibbonCategory* CreatePrintPreviewCategory();
    CKTRibbonCategory* GetPrintPreviewCategory() const { return m_pPrintPreviewCategory; }
    // On: every shown category is hidden and the print-preview category shown
    // and activated; off: they come back and the category active before is
    // active again. Nothing when the category is disabled or the mode is already so.
    void SetPrintPreviewMode(BOOL on);
    BOOL IsPrintPreviewMode() const { return m_bPrintPreviewMode; }
    // Key tips of the print, zoom and preview panels and of their commands.
    virtual void SetPrintPreviewKeys(CKTRibbonPanel* print, CKTRibbonPanel* zoom, CKTRibbonPanel* preview);
    // Gives the keys to every element with the command id, in every category.
    // TRUE when some element has it.
    BOOL SetElementKeys(UINT id, LPCSTR keys, LPCSTR menuKeys = nullptr);

    // ---- saved state ----
    // The toolbar's place, visibility, labels and commands and the
    // minimised, auto-hide and simplified modes under
    // "<path>RUDRibbonBar-<id>[<uid in hex>]" (id -1: the window's id; an
    // empty path: the "DAVIRibbons" section), then the docking state.
    BOOL StoreState(LPCSTR profile, int index, UINT uid) override;
    // FALSE, with nothing changed, when the key is missing. Values missing
    // or damaged leave their setting alone; the toolbar's commands are
    // replaced only by a present, readable list.
    BOOL RestoreState(LPCSTR profile, int index, UINT uid) override;
    // The single-row ribbon: categories, the toolbar and the tab row told,
    // the tab extra size 6 x 6 scaled (0 x 0 off); with a window, the bar laid
    // out and redrawn. Never in a ribbon dialog bar.
    void SetSimplifiedMode(BOOL on);

    // ---- the user's customisation ----
    // The bar's own customisation data (made on first use).
    CKTRibbonCustomizationData* GetCustomizationData();
    // The data when the bar has made it; null before.
    CKTRibbonCustomizationData* FindCustomizationData() const { return m_pCustomizationData.get(); }
    // Ends what the customisation dialog changed: accept keeps it; otherwise
    // the categories and panels the dialog added go, removal marks are
    // cleared and moved panels go back.
    void ResetCustomizedItems(BOOL accept);
    BOOL IsCustomizationPersistenceEnabled() const { return m_bCustomizationPersistence; }
    // Only with customisation persistence: the data becomes the bar's; the
    // customisation's categories and panels without a record go, those with
    // one take its name and their key tips ("Y" for categories, "Z" for
    // panels, numbered 1 to 9, then A on); the records the bar lacks become
    // categories and panels; the active category is one the customisation
    // does not hide.
    virtual void ApplyCustomization(const CKTRibbonCustomizationData& data);
    // The images the user may give the commands of user groups (empty
    // unless the application loads some); the rename of such a command
    // offers them.
    CKTToolBarImages& GetCustomizationImages() { return m_CustomizationImages; }

    // ---- descriptions ----
    // Builds the bar from a ribbon description of the resource module (type
    // "DAVI_RIBBON_XML", or type number 28 for the ribbon resource) or of a
    // text. A description that cannot be read answers FALSE and leaves the
    // bar as it was.
    virtual BOOL LoadFromResource(LPCSTR name);
    virtual BOOL LoadFromResource(UINT id);
    virtual BOOL LoadFromRibbonResource(LPCSTR name);
    virtual BOOL LoadFromRibbonResource(UINT id);
    virtual BOOL LoadFromBuffer(LPCSTR text);

    // ---- options ----
    void RecalcAll(BOOL redrawFrame = TRUE, BOOL rebuildFonts = FALSE);
    void EnableToolTips(BOOL tips, BOOL descriptions = TRUE);
    void EnableKeyTips(BOOL enable, int delay = 200);
    void EnableBackstagePageCaptions(BOOL enable) { m_bBackstagePageCaptions = enable; }
    // A null list empties the hint's commands.
    void EnableToolTipsHelp(BOOL enable, LPCSTR hint, const std::vector<UINT>* commands);
    // An MDI child maximised (on) or restored: its minimise, restore and
    // close buttons end the tab row while it is maximised (only those its
    // styles and system menu offer; close disabled when the menu disables it).
    virtual void SetMaximizeMode(BOOL on, CWnd* child);
    BOOL IsMaximizeMode() const { return m_bMaximizeMode; }
    BOOL IsScenicLook() const;
    void SetScenicLook(BOOL on) { m_bScenicLook = on; m_bScenicLookSet = TRUE; }
    BOOL IsStatusBarHost() const;
    // A frame takes a bar that answers TRUE as its ribbon; the status bar answers FALSE.
    virtual BOOL IsFrameRibbon() const { return TRUE; }
    BOOL IsQuickAccessToolbarInCaption() const { return m_bQATOnTop && m_bReplaceFrameCaption; }
    BOOL IsBackstageViewShown() const { return m_bBackstageShown; }
    // ---- backstage ----
    // The application button opens the backstage category's view instead of the application menu.
    void SetBackstageMode(BOOL on = TRUE, BOOL elementFlag = TRUE);
    BOOL IsBackstageMode() const { return m_bBackstageMode; }
    BOOL GetBackstageElementFlag() const { return m_bBackstageElementFlag; }
    // Opens the backstage at a page (-1: the default page) through the
    // application button; FALSE without a button or a backstage category.
    BOOL OpenBackstageAt(int page);
    void SetDefaultBackstagePage(int page) { m_nDefaultBackstagePage = page; }
    // The page the opening view is to show (-1: none).
    int GetBackstagePageToOpen() const { return m_nBackstagePageToOpen; }
    // The backstage view opened or closed: the toolbar, the search box and
    // the tab row's elements are told that they are usable again or not.
    virtual void OnBackstageShown(BOOL shown);
    // Opens the backstage category's view from the ribbon's own code (the
    // frame once it is loaded): the bar lays out without its tab row while
    // that view shows; FALSE without a backstage panel or when it fails.
    BOOL OpenBackstageView();
    // The view opened by OpenBackstageView is up.
    BOOL IsStartBackstageShown() const { return m_bStartBackstage; }
    // The backstage view's horizontal offset and whether it shows its
    // horizontal scroll bar (the caption strip above it follows).
    void SetBackstageScrollOffset(int offset);
    int GetBackstageScrollOffset() const { return m_nBackstageScrollOffset; }
    void SetBackstageHorzScrollVisible(BOOL visible);
    BOOL IsBackstageHorzScrollVisible() const { return m_bBackstageHorzScroll; }
    // The width of the backstage's command column (0 without a backstage panel).
    int GetBackstageCommandsWidth() const;
    void SetBackstageCommandsWidth(int width) { m_nBackstageCommandsWidth = width; }
    BOOL AreBackstagePageCaptionsEnabled() const { return m_bBackstagePageCaptions; }
    // The page switch of the backstage view: effect (0: none) and milliseconds.
    void SetBackstagePageTransitionEffect(int effect, int duration = 300)
    {
        m_nBackstageTransitionEffect = effect;
        m_nBackstageTransitionDuration = duration;
    }
    int GetBackstagePageTransitionEffect() const { return m_nBackstageTransitionEffect; }
    int GetBackstagePageTransitionDuration() const { return m_nBackstageTransitionDuration; }
    int GetDefaultBackstagePage() const { return m_nDefaultBackstagePage; }
    // The strip above the view of OpenBackstageView and its close button.
    const CRect& GetBackstageStripRect() const { return m_rectBackstageStrip; }
    CKTRibbonBackstageCloseButton& GetBackstageCloseButton() { return *m_pBackstageCloseButton; }
    CKTToolBarImages& GetBackstageCloseImage() { return m_BackstageCloseImage; }
    // The picture behind the backstage pages (its first image), in looks that show one.
    CKTToolBarImages& GetBackstageImages() { return m_BackstageImages; }
    // Minimising is offered unless the bar sits in a dialog.
    virtual BOOL CanEnableMinimizeButton() const { return !m_bInDialog; }
    BOOL IsAutoHideMode() const override { return m_bAutoHideMode; }

    // ---- auto-hide and the whole-ribbon popup ----
    // On: a minimised ribbon is restored first, the frame takes the focus and
    // is maximised, and only the caption shows, as one auto-hide button. Off:
    // the ribbon's popup closes. The bar is laid out again either way.
    void SetAutoHideMode(BOOL on);
    // Shows the whole ribbon on a popup at the bar's top corner (once), or
    // closes that popup. The toolbars' recently-used menus are off while the
    // popup is made.
    void ShowRibbonPopup(BOOL show);
    // The popup bar that shows the bar's content (null: the bar itself). The
    // elements, categories and panels are moved onto it and back; leaving it
    // posts a full relayout to the bar.
    void SetPopupBar(CKTRibbonPanelMenuBar* bar);
    CKTRibbonPanelMenuBar* GetRibbonPopupBar() const { return m_pRibbonPopup; }
    // The caption is only the auto-hide button: auto-hide mode, no popup, no backstage view.
    BOOL IsAutoHideCaption() const { return m_bAutoHideMode && m_pRibbonPopup == nullptr && !m_bBackstageShown; }
    CKTRibbonAutoHideButton& GetAutoHideButton() { return m_AutoHideButton; }
    // A backstage view shows and the look gives it the whole frame (the ribbon's body goes).
    BOOL IsFullWindowBackstageShown() const;
    // The height the bar gives its category: none while minimised or without an active
    // category; over a backstage view only the strip the look keeps (none for the start view).
    int CategoryPartHeight() const;
    // The application menu's key tips are to show after the ribbon's popup has closed.
    void SetMainMenuKeyTipsPending() { m_bMainMenuKeyTipsPending = TRUE; }
    // Closes the backstage view when one shows, else the ribbon's popup.
    void CloseBackstageOrPopup();

    // ---- the command search ----
    // Makes the search box once (a width below 0: 200 pixels scaled; a run-time
    // class of a commands box is made instead of the plain one) or deletes it;
    // the bar is laid out again when asked.
    virtual void EnableCommandSearch(BOOL enable, LPCSTR prompt = nullptr, int width = -1, LPCSTR keys = nullptr,
                                     LPCSTR toolTip = nullptr, LPCSTR description = nullptr, BOOL recalc = TRUE,
                                     CRuntimeClass* runtimeClass = nullptr);
    CKTRibbonCommandsComboBox* GetSearchBox() const;
    // Copies the eight search options; the last two go to the search box,
    // which is laid out again when its place changed and redrawn when its image did.
    void SetCommandSearchOptions(const int* options);
    // One search pass: the elements whose words begin with the words (all of
    // them, or any), from the application menu, the quick access toolbar, the
    // categories (the shown ones only, unless the fifth option says all) and
    // the tab row. With skipFound the alternative texts are matched and the
    // elements already found skipped. TRUE when the array reached the limit.
    BOOL FindElementsForSearch(const std::vector<CString>& words, CKTRibbonElementArray& out, int limit,
                               BOOL skipFound, BOOL allWords);
    // The elements whose label (else tooltip) holds the text, without regard to
    // case: the application menu's, the backstage's, every category's and the tab row's.
    void SearchElementsByText(const CString& text, CKTRibbonElementArray& out);
    // Whether a found element may be shown in the results (all may here).
    virtual BOOL IsSearchResultAllowed(CKTBaseRibbonElement*) const { return TRUE; }
    BOOL IsFrameCaptionBar() const { return IsCaptionBarMode(); }
    // Where the search box sits: 0 in the tab row, 1 or 2 in the caption.
    int GetSearchPlacement() const { return m_searchOptions[6]; }
    // The window the bar draws into: the ribbon popup's bar while the whole
    // ribbon shows there, else the bar's own window. Client rectangles,
    // invalidation, redraws and updates go to it.
    CWnd* GetHostWnd();
    void GetClientRectOfHost(CRect& rect);
    void InvalidateRectOfHost(const CRect& rect);
    void RedrawHost(const CRect* rect, UINT flags);
    void UpdateHost();
    // Tabs and category switches may animate (the global data can forbid it).
    BOOL IsTabAnimationAllowed() const { return m_bTabAnimationAllowed; }
    BOOL AreToolTipsEnabled() const { return m_bToolTips; }
    BOOL AreKeyTipsEnabled() const { return m_bKeyTips; }
    int GetKeyTipDelay() const { return m_nKeyTipDelay; }

    // ---- images of popup-menu items ----
    // The image of the element behind a menu item (the edit menu's ids map to the edit commands).
    BOOL DrawCommandImageForMenu(CDC* dc, UINT itemId, UINT itemState, CRect imageRect);
    // A menu button's image: from the menu image lists by its index, else the
    // image of the element with its command (drawn as in a menu, disabled as the button is).
    virtual void DrawMenuImage(CDC* dc, CKTToolbarMenuButton* button, BOOL large, CRect rect);
    virtual CSize GetMenuImageSize(CKTToolbarMenuButton* button, BOOL large);
    // The large (0) and small (1) images of popup-menu items.
    CKTToolBarImages& GetMenuImages(int which) { return m_menuImages[size_t(which)]; }
    // The accessible name of the element behind a menu item; FALSE without one.
    BOOL GetElementTextForMenuItem(CKTToolbarMenuButton* item, CString& text);

    // ---- commands and notifications ----
    // Sends the clicked bar-level element's command to the owner.
    virtual void OnClickElement(CKTBaseRibbonElement* element);
    // To the parent of a bar in a dialog (its owner when it has one), else the parent frame.
    LRESULT NotifyOwner(UINT message, WPARAM wParam, LPARAM lParam);
    // The window that owns the bar's popups: the application's safe owner.
    virtual CWnd* GetPopupOwner() const;
    // The idle update of the application button, the active category, the
    // quick access toolbar, the tab row, the search box and the caption elements.
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    // A child control's command goes to the active category's elements; of
    // the commands without a control, Cancel is swallowed and OK offered to
    // them while some window has the focus.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The application button, when the frame gave the bar one.
    void SetApplicationButton(CKTBaseRibbonElement* button, BOOL owned);
    // Keeps the path and posts VIVI_OPEN_PINNED_FILE to the bar, whose handler opens it.
    virtual void OpenPinnedFile(LPCSTR path);
    const CString& GetPinnedFileToOpen() const { return m_strPinnedFile; }
    // A virtual key as the upper-case character key tips compare with.
    virtual UINT TranslateKeyTipChar(UINT& key);
    CKTBaseRibbonElement* GetApplicationButton() const { return m_pMainButton; }

    // ---- what the looks read ----
    // The bar paints the frame caption.
    BOOL IsReplaceFrameCaption() const { return m_bReplaceFrameCaption; }
    BOOL IsMinimized() const { return (m_dwHideFlags & 1) != 0; }
    BOOL IsTransparentCaption() const { return m_bTransparentCaption; }
    // Strength of the separators between category tabs; 0 draws none.
    int GetTabSeparatorStrength() const { return m_nTabSeparatorStrength; }
    BOOL IsQuickAccessToolbarOnTop() const { return m_bQATOnTop; }
    BOOL IsShowCaptionIcon() const { return m_bShowCaptionIcon; }
    // The document tabs exist and have room in the caption.
    BOOL HasCaptionMDITabs() const;
    // Draws the frame's icon in its caption place; that place, empty when
    // the caption has none or the frame no icon.
    virtual CRect DrawCaptionIcon(CDC* dc, CRect rect);
    // The caption query that picks the caption font (the bar replaces the frame's caption).
    virtual BOOL IsCaptionFontQuery() const { return m_bReplaceFrameCaption; }
    // The bar's current visibility bits; an element or panel whose own mask
    // shares no bit with them is hidden.
    int GetVisibilityMask() const { return m_nVisibilityMask; }
    // How the elements of an area draw their images: 2 in the alternate look
    // (as icons), 0 as the look decides, any other value in the normal look.
    enum AlternateImagesArea { kAltImagesQAT = 0, kAltImagesTabRow, kAltImagesCaption, kAltImagesToolbar, kAltImagesAreas };
    int m_alternateImagesModes[kAltImagesAreas] = {1, 1, 1, 1};
    // The bar's own image list: the collapsed panels' icons and the tab row's
    // images (a status bar's panes draw from it too).
    CKTToolBarImages& GetImages() { return m_Images; }
    // The settings its categories read: the scale of their images (1.0: as
    // loaded), the simplified single-row ribbon, grey images for disabled elements.
    virtual double GetImageScale() const { return m_dImageScale; }
    BOOL IsSimplifiedMode() const { return m_bSimplifiedMode; }
    BOOL IsGrayscaleDisabledImages() const { return m_bGrayscaleDisabledImages; }

    int m_nCaptionHeight = 0, m_nTabsHeight = 0, m_nCategoryHeight = 0;
    CSize m_szTabExtra{0, 0};
    CSize m_szMainButtonImage{0, 0};
    BOOL m_bRemoveFrameMenu = TRUE;
    BOOL m_bFrameActive = TRUE;
    BOOL m_bElementDestroyed = FALSE;
    BOOL m_bTracked = FALSE;
    BOOL m_bAutoRepeatTimer = FALSE;
    int m_nAutoRepeatDelay = 100;
    BOOL m_bFullRedraw = FALSE;
    BOOL m_bWasMaximized = FALSE;
    // Set by a context caption's click when the look animates the switch.
    BOOL m_bAnimateNextTabSwitch = FALSE;
    // While a tab switch animates: the old tab's part the look animates, and
    // the area redrawn at each step (both empty otherwise).
    const CRect& GetTabSwitchRect() const { return m_rectTabSwitch; }
    const CRect& GetTabSwitchArea() const { return m_rectTabSwitchArea; }
    UINT m_nHelpTarget = 0;
    int m_nFocusedAccChild = -1;
    std::vector<UINT> m_pendingQATItems;
    BOOL m_bNavigating = FALSE;
    CKTBaseRibbonElement* m_pToolTipElement = nullptr;
    BOOL m_bReplaceFrameCaption = FALSE;
    DWORD m_dwHideFlags = 0;  // bit 0: minimised; bit 1: the frame is too small
    BOOL m_bTransparentCaption = FALSE;
    int m_nTabSeparatorStrength = 0;
    BOOL m_bQATOnTop = TRUE, m_bQATVisible = TRUE, m_bQATLabels = FALSE;
    int m_nQATEditFlags = 4;
    BOOL m_bScenicLook = FALSE, m_bScenicLookSet = FALSE;
    BOOL m_bShowCaptionIcon = FALSE;
    CKTRibbonCaptionMDITabs* m_pCaptionMDITabs = nullptr;  // owned
    // The y of the line under the caption tabs; -1 until it is first drawn.
    int m_nCaptionTabsLineY = -1;
    int m_nVisibilityMask = -1;
    CKTToolBarImages m_Images;
    double m_dImageScale = 1.0;
    BOOL m_bSimplifiedMode = FALSE;
    BOOL m_bGrayscaleDisabledImages = FALSE;

    BOOL m_bInDialogBar = FALSE, m_bInDialog = FALSE;
    BOOL m_bRecalcCategoryHeight = TRUE, m_bRecalcTabs = TRUE, m_bRecalcLayout = FALSE;
    int m_nTextHeight = 0;
    int m_nNextCategoryKey = 1, m_nNextPanelKey = 1;
    BOOL m_bPrintPreviewEnabled = TRUE, m_bPrintPreviewMode = FALSE;
    BOOL m_bBackstageShown = FALSE;
    BOOL m_bAutoHideMode = FALSE, m_bTabAnimationAllowed = TRUE;
    BOOL m_bToolTips = TRUE, m_bToolTipDescriptions = TRUE;
    int m_nToolTipWidth = 210, m_nToolTipWidthWithDescription = 318;
    BOOL m_bKeyTips = TRUE;
    int m_nKeyTipDelay = 200;
    BOOL m_bBackstagePageCaptions = FALSE;
    BOOL m_bNoActiveCategory = FALSE;
    UINT m_nShownContext = 0;
    int m_nTrailingTabRowElements = 0;
    BOOL m_bMaximizeMode = FALSE;
    BOOL m_bStatusBarHost = FALSE;
    BOOL m_bShowMinimizeButton = FALSE;
    int m_nMinimizeButtonPlacement = 0;  // 0: the tab row's first element; 1: each category's own
    CString m_strPinnedFile;
    BOOL m_bToolTipsHelp = FALSE;
    CString m_strToolTipsHelpHint;
    std::vector<UINT> m_toolTipsHelpCommands;
    int m_searchOptions[kSearchOptionCount] = {0, 5, -1, static_cast<int>(0xFF000000u), 1, 0, 0, 0};
    CKTBaseRibbonElement* m_pHighlighted = nullptr;
    CKTBaseRibbonElement* m_pPressed = nullptr;
    // The command search box (a CKTRibbonCommandsComboBox; owned).
    CKTBaseRibbonElement* m_pSearchBox = nullptr;
    // The font the owner gave the bar (WM_SETFONT); null for the global ones.
    CFont* m_pFont = nullptr;
    // Refers to the owner's font handle without owning it.
    CFont m_fontGiven;
    // Bold and underlined variants of the owner's font, the bar's own.
    CFont m_fontBold, m_fontUnderline;
    // WM_SETFONT: the bar's font from now on (null: the global regular font), every element told.
    LRESULT OnSetFont(HFONT font);
    // The frame takes a work area changed under auto-hide taskbars.
    void RefitMaximisedFrame();
    // Categories, toolbars, the search box and caption elements hear of a new font.
    void NotifyFontChanged();
    // WM_SYSCOLORCHANGE: the colours reloaded; the frame follows a change of high contrast.
    void OnSysColorChange();
    // A child window's background (VIVI_ONERASECHILDCONTROLBACKGROUND): the
    // active category and the panel under the child's centre; FALSE when no
    // panel is there.
    BOOL OnEraseChildBackground(CDC* dc, CWnd* child);
    // WM_SIZING: an open popup menu is closed (it would stay where the frame was).
    void OnCancelSizing();
    // WM_SETTINGCHANGE: new system fonts or work area lay the bar out afresh.
    void OnSettingChange(UINT flags);
    // Key-tip mode: the level (-1: off), the level above (a category or
    // panel; null: the top), the level shown, the prefix typed and the tips.
    int m_nKeyTipLevel = -1;
    CObject* m_pKeyTipParent = nullptr;
    CObject* m_pKeyTipPopup = nullptr;
    CString m_strTypedKeys;
    std::vector<CKTRibbonKeyTip*> m_keyTips;
    BOOL m_bKeyTipTimer = FALSE, m_bSuppressKeyTipsOnFocus = FALSE, m_bEditContextMenuOpen = FALSE;

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    // Hidden: the highlight and press are forgotten and the frame's glass
    // over the caption taken back (the flag stays until the next pass).
    void OnShowWindow(BOOL show, UINT status);
    // Under the composed caption, over a frame that is not maximised: the
    // screen point is on the strip above the title (the top resize edge).
    BOOL IsInComposedTopEdge(CPoint screen) const;
    void OnCancelMode();
    // WM_SYSCOMMAND: under the composed caption it goes to the frame.
    void OnSysCommand(UINT command, LPARAM lParam);
    LRESULT OnPostRecalcLayout(WPARAM wParam, LPARAM lParam);
    LRESULT OnUpdateQATItems(WPARAM wParam, LPARAM lParam);
    LRESULT OnUpdateToolTipsMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnDpiChangedAfterParent(WPARAM wParam, LPARAM lParam);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    // The key-tip delay ran out: the top level shows.
    void OnKeyTipTimer();
    void OnSetFocus(CWnd* oldFocus);
    void OnKillFocus(CWnd* newFocus);
    // Escape, Space, Tab, Enter and the arrows in key-tip mode, then the typed character.
    BOOL PreTranslateKeyDown(UINT key);
    // The elements of a category or panel level; the level above for a panel.
    void CollectLevelKeyTips(CObject* level, KTRibbonKeyTipArray& entries);
    // Switches to the next category with a tab in the wheel's direction; FALSE when the bar leaves the wheel alone.
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    LRESULT OnMouseLeaveMessage(WPARAM wParam, LPARAM lParam);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // A minimised ribbon's category on a popup below its tab: the host's
    // width, the category's height less the look's margins.
    void ShowCategoryPopup(CKTRibbonCategory* category);
    // The cursor of the element under the pointer; FALSE when it has none.
    BOOL SetElementCursor();
    // The pinned file the application menu chose opens through the application.
    LRESULT OnOpenPinnedFile(WPARAM wParam, LPARAM lParam);
    // The tooltip control's requests (text, image size and image); TRUE when handled.
    BOOL HandleToolTipMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    DECLARE_MESSAGE_MAP()
    // The old tab's animated part and the area the steps redraw; the animation starts when the look gives a part.
    void StartTabSwitchAnimation(CKTRibbonCategory* from, CKTRibbonCategory* to);
    void OnAnimationValueChanged(double previous, double current) override;
    void OnAnimationFinished() override;
    CRect m_rectTabSwitch, m_rectTabSwitchArea;
    // The toolbar's place, visibility, labels and height before a menu command.
    struct QATLook {
        BOOL onTop, visible, labels;
        int height;
    };
    void AppendQATCustomizeItems(HMENU menu);
    void AppendStandardItems(HMENU menu, BOOL inQAT);
    BOOL RunContextMenuCommand(int chosen, CKTBaseRibbonElement* element, CKTPopupMenu* parentPopup);
    // The toolkit's customisation sheet, modal over the frame, deleted after.
    void RunCustomizeSheet(BOOL startOnToolbarPage);
    // The user panels of a built-in category: those without a record or
    // marked for removal go, the others take their records' commands and key tips.
    void ApplyToUserPanels(CKTRibbonCategory& category, int& panelTip);
    BOOL AddToQATFromMenu(CKTBaseRibbonElement* element, const QATLook& before, CKTPopupMenu* parentPopup);
    // The bar and the frame laid out and redrawn after a menu command.
    BOOL RelayoutAfterMenu(const QATLook& before, CKTPopupMenu* parentPopup);
    void ForgetIfHeld(const CKTBaseRibbonElement* element);
    BOOL m_bQATCustomizeMenu = FALSE;
    BOOL m_bReopenRibbonPopup = FALSE;
    CRect m_rectCategoryMargins;  // the look's, as of the last look change  // set by a menu command that reshaped the toolbar on the ribbon's popup
    BOOL m_bCustomizationPersistence = FALSE;
    int m_nDescriptionVersion = 0;
    // The element a ribbon menu runs for, forgotten when it is destroyed meanwhile.
    CKTBaseRibbonElement* m_pContextMenuElement = nullptr;
    // The caption buttons' rectangles and the caption elements (the bar draws the caption).
    int LayOutCaptionButtons(CDC* dc, int right);
    // The context captions placed over their tabs, one tab at a time, in
    // the order of the tab row: each caption spans its context's tabs; the
    // first one cuts the quick access toolbar, or ends the title area or
    // moves the title right of the contexts when it is longer than the
    // room before them and there is more room after.
    class ContextCaptionPlacing {
    public:
        ContextCaptionPlacing(CKTRibbonBar& bar, CDC* dc, int tabMarginX);
        void Place(CKTRibbonContextCaption& caption, CKTRibbonTab& tab);

    private:
        CKTRibbonBar& m_bar;
        CDC* m_pDC;  // the layout's, with the bar font
        int m_nMarginX;
        int m_nLimit;  // the end of the title area before the tabs were placed
        int m_nTitleWidth = 0;
        CKTRibbonContextCaption* m_pFirst = nullptr;
        BOOL m_bTitleMoved = FALSE;
    };
    // Under a look that composes the caption: the system keeps the caption
    // buttons' room (the bar's buttons get none), the caption elements are
    // placed left of it and the caption right of them is the frame's. The
    // edge where the title area ends; the gap and size of caption elements.
    int LayOutComposedCaption(CDC* dc, int leftLimit, int& gap, CSize& elementSize);
    // With composition on and the caption replaced: the frame's glass
    // extended over the caption (and the tab row in glass), or taken back
    // for a look that does not compose. Sets the composed-caption flag only
    // when the extension took; a failure takes the tab row out of the glass.
    void ExtendFrameIntoCaption(BOOL dwmLook, int tabRowHeight);
    // Lays the tabs out from left; the x after the last tab and its margin.
    int LayOutTabs(CDC* dc, const CRect& client, int left, int top, int bottom, int tabRowGroupWidth);
    // The search box in the tab row from x up to the tab-row group; empty when 50 pixels or less are left.
    void PlaceSearchBoxInTabRow(CDC* dc, int x, int top, int bottom, int groupLeft);
    // The search box in the caption, right-aligned at right; the new right edge.
    int PlaceSearchBoxInCaption(CDC* dc, int limit, int right, int top, int height);
    void LayOutActiveCategory(CDC* dc, const CRect& rect);
    // Moves the keyboard focus from one element to another (both redrawn).
    void MoveFocus(CKTBaseRibbonElement* from, CKTBaseRibbonElement* to);
    std::vector<CKTBaseAccessibleObject*> AccChildren();
    BOOL IsActiveCategoryAccessible() const;
    BOOL IsSearchBoxInCaptionRow() const;
    BOOL AreCaptionButtonsShown() const;
    // The backstage's close button, or the tab row's own elements.
    CKTBaseRibbonElement* HitTestTabRow(CPoint point);
    // The first or last element of the active category the keyboard visits,
    // the category scrolled to that end first.
    CKTBaseRibbonElement* CategoryEdgeElement(BOOL last);
    // A navigation key while a popup is open: FALSE leaves it to the popup;
    // Tab closes a popup that closes on Tab and the navigation goes on.
    BOOL PassesOpenPopup(UINT key);
    // A navigation key ends the key tips: removed, their level left.
    void DropKeyTipsForNavigation();
    // Places the caption elements of one side (the left list, or the others
    // from the right); one that does not fit gets an empty rectangle. The
    // edge where the next piece may start.
    int PlaceCaptionElements(int limit, int x, int top, CSize size, int gap, BOOL leftToRight);
    CFont* BarFont();
    void CreateToolTip();

    CRect m_rectCaption, m_rectCaptionRow, m_rectCaptionIcon, m_rectCaptionRight;
    // The frame's glass covers the caption (the system draws its buttons),
    // and also the tab row; both follow the last layout pass.
    BOOL m_bDwmCaption = FALSE, m_bTabRowInGlass = FALSE;
    int m_nCaptionRowLimit = 0;
    int m_nTabTruncation = 0;
    int m_nCategoryAreaTop = 0;
    int m_nShownLeftCaptionElements = 0;
    std::array<CKTRibbonCaptionButton, 3> m_CaptionButtons;
    CKTRibbonAutoHideButton m_AutoHideButton;
    // The application button opened its menu by key tip while the ribbon's popup was open.
    BOOL m_bMainMenuKeyTipsPending = FALSE;
    // The element whose popup is open, among those the keyboard visits; null for none.
    CKTBaseRibbonElement* FindDroppedDownElement();
    // The popup bar the whole ribbon shows on (auto-hide); not owned.
    CKTRibbonPanelMenuBar* m_pRibbonPopup = nullptr;
    CToolTipCtrl* m_pToolTip = nullptr;
    int m_nDpi = 0;

    // Puts a made category into the array with the next key (steps shared by the insert operations).
    void AttachCategory(CKTRibbonCategory* category, int index);
    // The category the class makes, or a plain one; null when the class makes none.
    CKTRibbonCategory* MakeCategory(CRuntimeClass* categoryClass) const;
    // The first visible, unmasked category becomes active (none when there is none).
    void ActivateFirstShown();
    void RebuildTabs();
    void AddPreviewButton(CKTRibbonPanel* panel, UINT id, int smallIndex, int largeIndex);
    // Has the global data make its fonts again; a bar font that was one of
    // the global window fonts then points to the new font of its kind.
    void RebuildFonts();
    void EnterPrintPreview(CKTRibbonCategory* preview);
    void LeavePrintPreview(CKTRibbonCategory* preview);
    // Lays the bar out again and redraws it with the given flags.
    void RedrawAfterModeChange(UINT redrawFlags);

    // The key of the saved state; index -1 becomes the window's id.
    CString StateKey(LPCSTR profile, int& index, UINT uid) const;
    // "CustomizationData" written or read and applied, with persistence on.
    void StoreCustomizationState(CKTRegistry& registry);
    void RestoreCustomizationState(CKTRegistry& registry);
    CKTRibbonCategory* FindCategoryByKey(int key) const;
    struct CustomizationDataDeleter {
        void operator()(CKTRibbonCustomizationData* data) const;
    };
    std::unique_ptr<CKTRibbonCustomizationData, CustomizationDataDeleter> m_pCustomizationData;

    CKTRibbonCategory* m_pActiveCategory = nullptr;
    CKTRibbonCategory* m_pMainCategory = nullptr;
    CKTRibbonCategory* m_pBackstageCategory = nullptr;
    BOOL m_bBackstageMode = FALSE, m_bBackstageElementFlag = TRUE;
    int m_nBackstagePageToOpen = -1, m_nDefaultBackstagePage = -1;
    BOOL m_bStartBackstage = FALSE, m_bBackstageHorzScroll = FALSE;
    int m_nBackstageScrollOffset = 0, m_nBackstageCommandsWidth = 0;
    int m_nBackstageTransitionEffect = 0, m_nBackstageTransitionDuration = 300;
    CRect m_rectBackstageStrip;
    std::unique_ptr<CKTRibbonBackstageCloseButton> m_pBackstageCloseButton;
    CKTToolBarImages m_BackstageCloseImage;
    CKTToolBarImages m_BackstageImages;
    CKTToolBarImages m_CustomizationImages;
    // Lays out the strip above the view of OpenBackstageView and its close button.
    void LayoutBackstageStrip(const CRect& caption);
    // The strip (moved by the view's scroll offset) and its close button.
    void DrawBackstageStrip(CDC* dc);
    // The caption's elements, document tabs and context captions (or the search box in the caption).
    void DrawCaptionElements(CDC* dc, CKTVisualManager* look);
    // Below the caption: the active category, the quick access toolbar, the tab row and the application button.
    void DrawBody(CDC* dc, CKTVisualManager* look, const CRect& tabRow);
    // Where a press or double click outside the elements takes the frame:
    // the caption, with the tab row when the look puts it in the caption or
    // a backstage covers it.
    CRect GetCaptionDragArea() const;
    // The close button's image (toolkit image 17280) at the window's DPI.
    void LoadBackstageCloseImage();
    // An open backstage view made anew at the page it showed (after a DPI change).
    void ReopenBackstageView();
    CKTRibbonCategory* m_pPrintPreviewCategory = nullptr;
    CKTRibbonCategory* m_pCategoryBeforePreview = nullptr;
    BOOL m_bActiveBeforePreview = FALSE;
    std::vector<int> m_hiddenForPreview;  // indexes of the categories print preview hid
    std::vector<CKTRibbonCategory*> m_categories;
    std::vector<CKTRibbonContextCaption*> m_contextCaptions;
    std::vector<CKTBaseRibbonElement*> m_captionElements;
    std::list<CKTBaseRibbonElement*> m_leftCaptionElements;
    CKTBaseRibbonElement* m_pMainButton = nullptr;
    BOOL m_bOwnsMainButton = FALSE;
    CKTRibbonButtonsGroup m_TabElements;
    CKTRibbonQuickAccessToolbar m_QAToolbar;
    CKTRibbonTabsGroup m_Tabs;
    std::array<CKTToolBarImages, 2> m_menuImages;
};

// While it lives, popup menus open without animation; the setting before it
// ("as the system does" resolved) comes back afterwards.
class CKTDisableMenuAnimation {
public:
    CKTDisableMenuAnimation();
    ~CKTDisableMenuAnimation();
    CKTDisableMenuAnimation(const CKTDisableMenuAnimation&) = delete;
    CKTDisableMenuAnimation& operator=(const CKTDisableMenuAnimation&) = delete;

private:
    int m_saved;
};
