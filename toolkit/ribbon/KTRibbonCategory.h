// One page of the ribbon: the row of panels shown while its tab is active,
// the image lists its elements draw from, and the choice of one size step per
// panel so that the row fits its width (narrowing and collapsing panels, and
// scrolling when even that is not enough).
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategoryScroll.h"
#include "toolkit/ribbon/KTRibbonTab.h"
#include "toolkit/ribbon/elements/KTRibbonLabel.h"

class CKTBaseRibbonElement;
class CKTRibbonCustomCategory;
class CKTRibbonMainPanel;
class CKTRibbonPanel;
class CKTRibbonPanelMenu;

class CKTRibbonCategory : public CKTBaseAccessibleObject {
    DECLARE_DYNCREATE(CKTRibbonCategory)
public:
    // The image lists, in order: the three sizes, their grey copies, their DPI-scaled copies.
    enum ImageList {
        kSmallImages = 0,
        kLargeImages,
        kMediumImages,
        kSmallGrey,
        kLargeGrey,
        kMediumGrey,
        kSmallScaled,
        kLargeScaled,
        kMediumScaled,
        kImageListCount
    };
    // The scroll step of the buttons, in pixels.
    static constexpr int kScrollStep = 50;

    CKTRibbonCategory();
    // The form the bar uses; sizes of 0 keep the defaults (16, 32 and 20 pixels square).
    CKTRibbonCategory(CKTRibbonBar* bar, LPCSTR name, UINT smallImagesResId, UINT largeImagesResId,
                      CSize smallImageSize = CSize(16, 16), CSize largeImageSize = CSize(32, 32),
                      UINT mediumImagesResId = 0, CSize mediumImageSize = CSize(20, 20));
    // A category made by customisation: no name, no images.
    explicit CKTRibbonCategory(CKTRibbonBar* bar);
    // What the full constructor does, for a category made from a run-time class.
    void Init(CKTRibbonBar* bar, LPCSTR name, UINT smallImagesResId, UINT largeImagesResId, CSize smallImageSize,
              CSize largeImageSize, UINT mediumImagesResId, CSize mediumImageSize);
    ~CKTRibbonCategory() override;
    CKTRibbonCategory(const CKTRibbonCategory&) = delete;
    CKTRibbonCategory& operator=(const CKTRibbonCategory&) = delete;

    // ---- names ----
    // Every '&' goes; the character after it joins the tab's key tip.
    void SetName(LPCSTR name);
    const CString& GetName() const { return m_strName; }
    // The user's name for the category when the bar's customisation has
    // one, else the name; a single blank when that is empty.
    CString GetDisplayName() const;
    void SetKeys(LPCSTR keys) { m_strKeys = keys != nullptr ? keys : ""; }
    const CString& GetKeys() const { return m_strKeys; }

    // ---- panels (owned) ----
    CKTRibbonPanel* AddPanel(LPCSTR name, HICON icon, CRuntimeClass* panelClass = nullptr, BOOL ownsIcon = TRUE,
                             int index = -1);
    void InsertPanel(CKTRibbonPanel* panel, int index = -1);
    BOOL RemovePanel(int index, BOOL destroy = TRUE);
    int GetPanelCount() const { return static_cast<int>(m_panels.size()); }
    // Null for an index outside the panel array.
    CKTRibbonPanel* GetPanel(int index) const;
    int GetPanelIndex(const CKTRibbonPanel* panel) const;
    BOOL HasPanel(const CKTRibbonPanel* panel) const { return GetPanelIndex(panel) >= 0; }
    CKTRibbonPanel* FindPanelWithElement(const CKTBaseRibbonElement* element) const;
    // The first panel copied from source that the user has not removed; null when none.
    CKTRibbonPanel* FindPanelByOriginal(const CKTRibbonPanel* source) const;
    CKTRibbonPanel* HitTestPanel(CPoint point) const;
    // The category's only panel when it is an application menu's main panel; null otherwise.
    CKTRibbonMainPanel* GetMainPanel() const;
    // On a popup: the element that opened the popup; null on the bar.
    CKTBaseRibbonElement* GetPopupParentElement() const;
    // Searches the hidden elements first (unless ignoreHidden), then the panels;
    // notExcluded skips elements kept out of finds, skipModeHidden those the current mode hides.
    CKTBaseRibbonElement* FindElementByID(UINT id, BOOL ignoreHidden = FALSE, BOOL notExcluded = FALSE,
                                          BOOL skipModeHidden = FALSE);
    void CollectByID(UINT id, CKTRibbonElementArray& out);
    void CollectCommandIDs(std::vector<UINT>& out) const;
    void CollectByText(const CString& text, CKTRibbonElementArray& out);
    // The panels, then the elements of no panel; TRUE when the array is full.
    BOOL CollectByKeywords(const std::vector<CString>& keywords, CKTRibbonElementArray& out, int max,
                           BOOL inDescription, BOOL matchAll);
    // The update of every element of the panels and the hidden elements.
    void OnUpdateCmdUI(CKTRibbonCmdUI* cmdUI, CFrameWnd* target, BOOL disableIfNoHandler);
    // Offers a child control's command to each panel until one handles it.
    virtual BOOL NotifyControlCommand(BOOL accelerator, int notifyCode, WPARAM wParam, LPARAM lParam);
    // An element that belongs to the category but to no panel (a command the
    // command lists, the quick access toolbar and the search know); owned.
    void AddHiddenElement(CKTBaseRibbonElement* element);
    void GetAllElements(std::vector<CKTBaseRibbonElement*>& out) const;
    // The panels not hidden by their mask; their number.
    int GetVisiblePanels(std::vector<CKTRibbonPanel*>& out) const;
    void SetCollapseOrder(const std::vector<int>& order) { m_collapseOrder = order; }

    // ---- images ----
    // The list's image size at the host's DPI; 16 or 32 scaled when the list is empty.
    CSize GetImageSize(int which) const;
    int GetImageCount(BOOL large) const;
    CKTToolBarImages& GetImages(int which) { return m_images[size_t(which)]; }
    // Grey copies of the lists for disabled elements, when the bar asks for them.
    virtual BOOL UseGrayscaleDisabledImages() const;
    // Draws image index of the small or large list into the rectangle (centred); FALSE when nothing was drawn.
    virtual BOOL DrawImage(CDC* dc, CRect rect, CKTBaseRibbonElement* element, BOOL large, int index, BOOL center);

    // ---- layout ----
    virtual void RecalcLayout(CDC* dc);
    virtual void ArrangePanels(CDC* dc);
    int GetMaxHeight(CDC* dc);
    int CalcMinWidth(CDC* dc);
    BOOL FitsInWidth(int width);
    void UpdateScrollButtons();
    // Scrolls the row by the step (0: the default step), kept between 0 and the overflow.
    virtual BOOL ScrollHorizontal(BOOL left, int step = 0);
    // The stacked panels of a vertical category (a dialog's bar) and their scrolling.
    virtual void ArrangePanelsVertically(CDC* dc);
    virtual BOOL ScrollVertical(BOOL up, int step = 0);
    void EnsureVisible(CKTBaseRibbonElement* element);
    virtual BOOL IsHiddenByMask() const;
    virtual void ShowElements(BOOL show);
    virtual void OnFontChanged();
    virtual void OnDPIChanged(int oldDpi, int newDpi);
    // Each panel refreshes its elements' tooltips.
    virtual void UpdateTooltips();
    // Every panel is told; the next layout starts afresh.
    virtual void OnRTLChanged(BOOL isRTL);
    void SetSimplifiedMode(BOOL on);
    void SetActive(BOOL active);
    void SetRibbonMinimized(BOOL expand, BOOL updateButton = TRUE);
    // Copies the source's settings, image lists and panels (each panel of the
    // source's run-time class, its elements linked to the originals).
    virtual void CopyFrom(const CKTRibbonCategory& source);
    // A new custom category of this run-time class for `bar`: the name, the
    // panels that are not custom (each a clone keyed anew on this category's
    // bar), the tab, the context, scrolling and the simplified flag; null
    // when the class cannot be made.
    CKTRibbonCategory* CloneCategory(CKTRibbonBar* bar) const;
    // While the ribbon is minimised: a copy of the category in a popup of the
    // rectangle's size at its top-left corner (top-right right to left),
    // recorded as the tab's dropped-down menu; null otherwise.
    CKTRibbonPanelMenu* ShowAsPopup(const CRect& screen);
    // The simplified ribbon's "More commands" menu at the client point: the
    // elements without room, under a caption with their panel's name for
    // each panel; FALSE with nothing to show.
    BOOL ShowMoreCommandsMenu(CPoint point);

    // ---- the user's customisation ----
    // The panels as the row shows them: the customisation's order (array
    // order for a system category or while the customisation has none).
    std::vector<CKTRibbonPanel*> GetPanelsInDisplayOrder() const;
    // The bar's customisation hides the panel.
    BOOL IsPanelHiddenByCustomization(const CKTRibbonPanel* panel) const;
    // Hidden by its mask or by the customisation: laid out empty.
    BOOL IsPanelLeftOut(const CKTRibbonPanel* panel) const;
    // A category made by the customisation takes its record's context (and
    // shows only without one); its user panels without a record (the bar's
    // customisation's, else the category record's), or marked for removal,
    // go; the others take their records' commands.
    void ApplyCustomization(const CKTRibbonCustomCategory& record);
    // Ends what the customisation dialog changed: keep accepts it; otherwise
    // the removal mark goes and the panels the dialog added are deleted.
    void ResetCustomization(BOOL keep);

    // ---- drawing and input ----
    // The background, the panels (clipped inside the scroll buttons when
    // they show), then the scroll buttons.
    virtual void OnDraw(CDC* dc);
    // A scroll button, else the element of the panel under the point.
    CKTBaseRibbonElement* HitTest(CPoint point, BOOL passThrough = FALSE);
    // The first element of the panels (or the "More commands" button) whose popup is open; null when none.
    CKTBaseRibbonElement* GetDroppedDownElement() const;
    // The element the bar then holds as pressed (a scroll button that stays under the point).
    virtual CKTBaseRibbonElement* OnLButtonDown(CPoint point);
    virtual void OnLButtonUp(CPoint point);
    // The scroll buttons follow the pointer; the panel under it is highlighted.
    virtual void OnMouseMove(CPoint point);
    // The panels lose their highlight.
    void CancelMouseTracking();
    // ---- keyboard (the category on a minimised ribbon's popup) ----
    // Tab and the arrows move the keyboard focus over the panels' elements
    // (scrolling the row at its ends); Enter and Space run the focused
    // element's key tip. TRUE when the key was used.
    virtual BOOL OnKey(UINT key);
    // The element of a panel that has the keyboard focus; null for none.
    CKTBaseRibbonElement* GetFocused() const;
    // The panels' shown elements in the order the row shows the panels.
    void GetPanelsInOrder(CKTRibbonElementArray& out) const;
    // The first (last) element that takes the focus, the row scrolled to that end first.
    CKTBaseRibbonElement* GetFirstTabStop();
    CKTBaseRibbonElement* GetLastTabStop();

    // ---- what the looks and the bar read ----
    const CRect& GetRect() const { return m_rect; }
    // The category's rectangle less the room of both scroll buttons.
    CRect GetVisibleRect() const;

    // ---- accessibility: a tool bar "Group" whose children are its shown
    // panels, then the two scroll buttons ----
    void FillAccessibleDataForChild(LONG id) override;
    HRESULT get_accParent(IDispatch** parent) override;
    HRESULT get_accChildCount(long* count) override;
    HRESULT get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    // From the category: first and last panel, back to the tab row's last
    // element (or the tabs); between its panels from a child.
    HRESULT accNavigate(long direction, VARIANT start, VARIANT* end) override;
    // A scroll button or the panel under the screen point, else the category itself.
    HRESULT accHitTest(long left, long top, VARIANT* child) override;
    // The accessible children in order (shown panels, left and right scroll buttons).
    std::vector<CCmdTarget*> AccChildren();
    void SetRect(const CRect& rect) { m_rect = rect; }
    const CRect& GetTabRect() const { return m_rectTab; }
    // The category's tab on the tab row (owned).
    CKTRibbonTab* GetTab() { return &m_tab; }
    // Context colour index 1-7 of a context category, 0 for none.
    int GetContextColor() const { return m_nContextColor; }
    // The page drawn as a plain band (no skinned background).
    BOOL IsPlainBand() const { return m_bPlainBand; }
    BOOL m_bPlainBand = FALSE;
    CKTRibbonBar* GetParentRibbonBar() const;
    // The bar's scenic layout answer; FALSE without a bar.
    BOOL IsScenicLook() const;
    // The window the page is painted for: its bar, or for a while the popup
    // of a floating panel.
    CWnd* GetParentWnd() const { return m_pParentWnd; }
    void SetParentWnd(CWnd* window) { m_pParentWnd = window; }
    BOOL IsDroppedDown() const { return m_bDroppedDown; }
    BOOL IsActive() const { return m_bActive; }
    int GetScrollOffset() const { return m_nScrollOffset; }
    const CKTRibbonCategoryScroll& GetScrollLeft() const { return m_scrollLeft; }
    const CKTRibbonCategoryScroll& GetScrollRight() const { return m_scrollRight; }
    CKTRibbonCategoryScroll& GetScrollButton(BOOL left) { return left ? m_scrollLeft : m_scrollRight; }
    // The window the category's pixel sizes are scaled for.
    HWND GetHostHwnd() const;

    CRect m_rectTab;
    int m_nContextColor = 0;
    CWnd* m_pParentWnd = nullptr;
    BOOL m_bDroppedDown = FALSE;

    CString m_strName, m_strKeys;
    int m_nKey = -1;
    int m_nVisibilityMask = -1;
    BOOL m_bActive = FALSE, m_bVisible = TRUE, m_bIsCustom = FALSE, m_bVertical = FALSE;
    // Added by the customisation dialog (deleted when its changes are undone);
    // marked for removal by it (deleted when the customisation is applied).
    BOOL m_bAddedInDialog = FALSE, m_bMarkedRemoved = FALSE;
    // A category the toolkit makes itself (print preview); left out of some command lists.
    BOOL m_bIsSystem = FALSE;
    CWnd* m_pPopupMenuBar = nullptr;
    CRect m_rect;
    int m_nScrollOffset = 0;
    int m_nMouseTracking = 0;
    UINT m_nContextId = 0;
    int m_nLastLayoutWidth = -1, m_nLastLayoutTop = 0, m_nMinWidth = -1;
    BOOL m_bOverflow = FALSE;
    // The captions made for the last "More commands" menu.
    std::vector<std::unique_ptr<CKTRibbonLabel>> m_moreLabels;
    std::vector<int> m_collapseOrder;
    int m_nActivationTime = -1;
    BOOL m_bScrollEnabled = TRUE;
    BOOL m_bSimplified = FALSE;
    int m_nPanelsRight = 0;
    UINT m_nSmallImagesResId = 0;
    // Loads the simplified ribbon's 20-pixel images once the small ones exist
    // and every small image came from a loaded source (none added one by
    // one, none a cell of a bitmap strip); their grey copy too when wanted.
    void LoadMediumImages();
    // The named resource the simplified ribbon's 20-pixel images come from
    // when the category has no small-images id (descriptions name their images).
    CString m_strMediumImagesResourceName;
    // How many times the fitting pass ran (a layout at the same width and top runs none).
    int m_nFittingPasses = 0;
    // The width of the arranged row at scroll offset 0.
    int m_nRowExtent = 0;
    // The height of the stacked panels of a vertical category (-1: to be measured).
    int m_nVerticalExtent = -1;

protected:
    CKTBaseRibbonElement* EdgeTabStop(BOOL last) const;
    void MoveKeyboardFocus(CKTBaseRibbonElement* from, CKTBaseRibbonElement* to, const CKTRibbonElementArray& navigable);
    int Margin() const;
    int VerticalMargin() const;
    int Scale(int value) const;
    void ResetSteps();
    void CollapseAll();
    BOOL ApplyCollapseOrder(int width);
    void ReduceGenerally(int width);
    // The overflow the row can scroll over: the rightmost panel edge past the visible area.
    int GetScrollLimit() const;
    void LoadImageList(int which, UINT resId, CSize size, CSize defaultSize);
    void Rearrange();
    void MakeGreyLists();
    // The list DrawImage takes for the element: plain, grey or scaled to the bar's image scale.
    CKTToolBarImages* ImagesToDraw(CKTBaseRibbonElement* element, BOOL large);

    std::vector<CKTRibbonPanel*> m_panels;
    std::vector<CKTBaseRibbonElement*> m_hiddenElements;
    std::array<CKTToolBarImages, kImageListCount> m_images;
    // The resources of the small, large and medium lists (0: none).
    std::array<UINT, 3> m_imageResIds{0, 0, 0};
    CKTRibbonCategoryScroll m_scrollLeft, m_scrollRight;
    CKTRibbonTab m_tab;
};
