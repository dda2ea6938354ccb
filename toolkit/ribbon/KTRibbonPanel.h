// One labelled group of ribbon elements on a category page. It owns its
// elements, computes the widths it can take (its size steps, widest first),
// places its elements in the rectangle the category gives it (in columns of
// small elements, or in rows), shrinks elements step by step to fit, and
// collapses into its default button when nothing else fits.
#pragma once

#include <map>
#include <vector>

#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/ribbon/KTRibbonDefaultPanelButton.h"
#include "toolkit/ribbon/KTRibbonLaunchButton.h"

class CKTRibbonBar;
class CKTRibbonCategory;
class CKTRibbonCustomPanel;
class CKTRibbonPanelMenu;
class CKTRibbonPanelMenuBar;
class CKTRibbonPaletteButton;
class CScrollBar;
class CKTToolBarImages;
class CKTVisualManager;

class CKTRibbonPanel : public CKTBaseAccessibleObject {
    DECLARE_DYNCREATE(CKTRibbonPanel)
public:
    // "Name\nkeys": the text after the line feed is the collapsed button's key tip.
    explicit CKTRibbonPanel(LPCSTR name = nullptr, HICON icon = nullptr, BOOL ownsIcon = FALSE);
    CKTRibbonPanel(LPCSTR name, CKTToolBarImages* images, int imageIndex);
    ~CKTRibbonPanel() override;
    CKTRibbonPanel(const CKTRibbonPanel&) = delete;
    CKTRibbonPanel& operator=(const CKTRibbonPanel&) = delete;

    // The id the next panel's default button takes; starts at -10 and skips -102 to -109.
    static int NextDefaultButtonId();
    static void ResetDefaultButtonIds();

    // ---- elements (owned) ----
    virtual void Add(CKTBaseRibbonElement* element) { Insert(element, GetElementCount()); }
    virtual BOOL Insert(CKTBaseRibbonElement* element, int index);
    virtual void AddSeparator(BOOL visible = TRUE) { InsertSeparator(GetElementCount(), visible); }
    virtual BOOL InsertSeparator(int index, BOOL visible = TRUE);
    // A deleted element's copies leave the quick access toolbar first.
    BOOL RemoveElement(int index, BOOL destroy = TRUE);
    // Takes the toolbar copies of the element (null: of every element of the panel) off the toolbar.
    void RemoveQATCopies(CKTBaseRibbonElement* element = nullptr);
    virtual void RemoveAll();
    int GetElementCount() const { return static_cast<int>(m_elements.size()); }
    CKTBaseRibbonElement* GetElement(int index) const;
    // Offers a child control's command to the elements in turn; TRUE at the first that handles it.
    virtual BOOL NotifyControlCommand(BOOL accelerator, int notifyCode, WPARAM wParam, LPARAM lParam);
    virtual int IndexOf(const CKTBaseRibbonElement* element) const;
    BOOL HasElement(const CKTBaseRibbonElement* element) const;
    CKTBaseRibbonElement* FindElementByID(UINT id, BOOL notExcluded = FALSE, BOOL skipAbsent = FALSE);
    void CollectAllElements(CKTRibbonElementArray& out);
    void CollectByID(UINT id, CKTRibbonElementArray& out);
    void CollectCommandIDs(std::vector<UINT>& out) const;
    void CollectVisible(CKTRibbonElementArray& out);
    void CollectByText(const CString& text, CKTRibbonElementArray& out);
    // TRUE when an element reports that the array is full.
    BOOL CollectByKeywords(const std::vector<CString>& keywords, CKTRibbonElementArray& out, int max,
                           BOOL inDescription, BOOL matchAll);
    // The element that has the keyboard focus, null without one.
    CKTBaseRibbonElement* GetFocusedElement() const;

    // ---- settings ----
    void SetKeys(LPCSTR keys) { m_btnDefault.SetKeys(keys); }
    void EnableCollapseMode1(BOOL on);
    void EnableCollapseMode2(BOOL on);
    void SetAlwaysAlignByColumn(BOOL on);
    void SetSimplifiedMode(BOOL on);
    void SetElementsPadding(CSize padding);
    // The look changed: told to every element, the default and the launch button.
    void NotifyVisualManagerChanged();
    void SetParentMenuBar(CKTRibbonPanelMenuBar* bar);
    void SetParentCategory(CKTRibbonCategory* category);
    // Drops the steps and every element's cached size.
    void ResetElementSizes();
    // Hides the child windows of elements that lie in the rectangle (the
    // host's client coordinates), as under a scroll button.
    void HideControlsInRect(const CRect& rect);
    void SetRect(const CRect& rect) { m_rect = rect; }

    // ---- layout ----
    virtual BOOL IsMainPanel() const { return FALSE; }
    virtual BOOL IsBackstageView() const { return FALSE; }
    // The area a sub-menu of one of the panel's buttons covers (client
    // coordinates of the popup); FALSE when the panel has none.
    virtual BOOL GetSubMenuArea(CRect&) const { return FALSE; }
    // Laid out by its own rules in a popup (main and backstage panels).
    virtual BOOL IsFixedLayoutPanel() const { return FALSE; }
    // The widths the panel can take at the height, widest first.
    virtual void RecalcWidths(CDC* dc, int height);
    virtual int GetHeight(CDC* dc);
    virtual void Reposition(CDC* dc, const CRect& rect);
    // One element per line from the top, from the element at scrollPos on;
    // an empty rectangle only measures (the elements and the panel get their sizes).
    virtual void RepositionMenu(CDC* dc, const CRect& rect);
    // One row of small elements while they fit (all of them while placed is
    // set), then the launch button when one was placed and it fits.
    virtual void RepositionSimplified(CDC* dc, const CRect& rect);
    // A gallery's drop-down: menu items above (those on top) and below a grid
    // of icons with group captions; a bottom at or above 0 only measures.
    virtual void RepositionGallery(CDC* dc, const CRect& rect);
    // The size a gallery's popup offers; (-1, -1) without a gallery.
    virtual CSize GetGallerySize();
    // Moves the icons and captions by delta (relative), or to the offset delta.
    virtual void ScrollGallery(int delta, BOOL relative);
    // Scrolls a group caption into the band between the menu items.
    virtual void EnsureGalleryItemVisible(CKTBaseRibbonElement* element, BOOL updateScrollBar);
    virtual void DrawGallery(CDC* dc);
    CKTRibbonPaletteButton* GetOwnerElement() const { return m_pOwnerElement; }
    void SetOwnerElement(CKTRibbonPaletteButton* gallery) { m_pOwnerElement = gallery; }
    const CRect& GetGalleryTopRect() const { return m_rectGalleryTop; }
    const CRect& GetGalleryBottomRect() const { return m_rectGalleryBottom; }
    void SetScrollBar(CScrollBar* bar) { m_pScrollBar = bar; }
    // Simplified ribbon only: the elements that got no room (not
    // separators), then a shown launch button without room; the number added.
    int CollectHiddenElements(CKTRibbonElementArray& out);
    // A menu layout found elements below its rectangle.
    BOOL CanScrollDown() const { return m_bCanScrollDown; }
    virtual void OnAfterChangeRect(CDC* dc);
    virtual void ShowElements(BOOL show);
    virtual void OnFontChanged();
    virtual void OnDPIChanged(int oldDpi, int newDpi);
    // Every element refreshes its tooltips.
    virtual void UpdateTooltips();
    // Every element and the default and launch buttons are told.
    virtual void OnRTLChanged(BOOL isRTL);
    virtual CSize GetCaptionSize(CDC* dc);
    virtual BOOL CheckCollapseMode1();
    virtual BOOL IsHiddenByMask() const;
    void Collapse(CDC* dc);
    // The category collapses the panel fully: its last step, collapsed unless mode 1 or simplified.
    void PrepareLayoutFlags();
    virtual int GetMinWidth(CDC* dc);
    BOOL HasLaunchButton() const;
    // A collapsed panel shown in full in a popup at the source's bottom-left
    // corner (the default button when null); null without a host window.
    CKTRibbonPanelMenu* ShowPopup(CKTRibbonDefaultPanelButton* source = nullptr);
    virtual void CopyFrom(const CKTRibbonPanel& other);
    // A copy for `category` (this panel's run-time class, copied from it):
    // not custom, not moved, without user-tool commands; null when the class
    // cannot be made.
    CKTRibbonPanel* CloneForCategory(CKTRibbonCategory* category) const;
    // A user panel's commands made again from its record (nothing for another panel).
    void ApplyCustomElements(CKTRibbonBar& bar, const CKTRibbonCustomPanel& record);
    // Ends what the customisation dialog changed: without keep a moved panel
    // goes back home and the elements the dialog added are deleted; with
    // keep they stay and lose their marks.
    void ResetCustomizedItems(BOOL keep);

    // ---- drawing and input ----
    // The frame and caption through the look, the launcher, then either the
    // default button alone (collapsed) or every element that meets the clip.
    virtual void OnDraw(CDC* dc);
    // The default button, the launcher, then the element (or its default
    // sub-item) under the point; with includeCaption the caption hits the
    // default button.
    CKTBaseRibbonElement* HitTest(CPoint point, BOOL includeCaption = FALSE);
    int HitTestIndex(CPoint point) const;
    // The mouse over (on) or off the panel: the element under it is tracked and highlighted.
    virtual void Highlight(BOOL on, CPoint point);
    virtual CKTBaseRibbonElement* OnLButtonDown(CPoint point);
    virtual void OnLButtonUp(CPoint point);
    void ClearHighlight();
    // The element takes the panel's keyboard focus (highlighted, focused and
    // tracked) from the element that had it; nothing when it has it already.
    void SetKeyboardFocusElement(CKTBaseRibbonElement* element);
    CKTBaseRibbonElement* GetHighlighted() const { return m_pTrackedElement; }
    // A key for the panel (its popup's, or the keyboard's on the ribbon);
    // TRUE when used. Arrows and Tab move the tracked element (wrapping only
    // in menu look), Home and End reach the ends in menu look, Enter and
    // Space activate it, and in menu look a letter activates the first
    // enabled element whose mnemonic it is.
    virtual BOOL OnKey(UINT key);
    // The first and last shown elements the keyboard may visit; null without one.
    CKTBaseRibbonElement* GetFirstFocusable() const;
    CKTBaseRibbonElement* GetLastFocusable() const;
    // Moves the tracking to the element (highlighted and focused) from the one tracked before.
    void TrackByKey(CKTBaseRibbonElement* target);
    // The element an arrow or Tab moves the tracking to; null for none.
    CKTBaseRibbonElement* NextByKey(UINT key);
    // Left in a menu opened from another menu closes it; FALSE when the key goes on.
    BOOL CloseSubMenuByLeft();
    // The ribbon of the panel's category, else of the popup the panel is on.
    CKTRibbonBar* RibbonBarForKeys() const;
    // Enter, Space or a mnemonic on the tracked element: opens its menu or clicks it.
    BOOL ActivateTracked();
    // The shown elements in order (with their default sub-items unless told otherwise).
    CKTRibbonElementArray VisibleForKeys(BOOL withDefaultSubItems) const;
    // ---- accessibility: a tool bar "Group" whose children are its shown elements ----
    void FillAccessibleDataForChild(LONG id) override;
    HRESULT get_accParent(IDispatch** parent) override;
    HRESULT get_accChildCount(long* count) override;
    HRESULT accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT accHitTest(long left, long top, VARIANT* child) override;
    // Between its elements; from the panel to the category's panel before or after it.
    HRESULT accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT accDoDefaultAction(VARIANT child) override;
    CKTRibbonElementArray AccChildren();

    // An element of the panel goes: the panel forgets it as tracked.
    void ForgetElement(const CKTBaseRibbonElement* element);
    // Every live panel forgets the element (called as any element is destroyed).
    static void ForgetDestroyedElement(const CKTBaseRibbonElement* element);
    // The panel still exists (a command run from its element may have removed it).
    static BOOL IsLive(const CKTRibbonPanel* panel);

    // ---- queries the looks and holders read ----
    // Shown as its default button.
    BOOL IsCollapsed() const { return !m_btnDefault.GetRect().IsRectEmpty(); }
    const CRect& GetRect() const { return m_rect; }
    const CRect& GetCaptionRect() const { return m_rectCaption; }
    const CRect& GetMenuModeFrameRect() const { return m_rectMenuModeFrame; }
    // The user's name for the panel when the bar's customisation has one, else the name.
    CString GetDisplayName() const;
    const CString& GetName() const { return m_strName; }
    BOOL IsHighlighted() const { return m_bIsHighlighted; }
    BOOL IsMenuMode() const { return m_bMenuMode; }
    // Its category's answer; FALSE without a category.
    BOOL IsScenicLook() const;
    // Laid out one under another with the category's other panels (a vertical category).
    BOOL IsStacked() const { return m_bStacked; }
    void SetStacked(BOOL stacked) { m_bStacked = stacked; }
    CKTRibbonButton* GetLaunchButton() const { return const_cast<CKTRibbonLaunchButton*>(&m_btnLaunch); }
    CKTRibbonDefaultPanelButton* GetDefaultButton() const
    {
        return const_cast<CKTRibbonDefaultPanelButton*>(&m_btnDefault);
    }
    CKTRibbonCategory* GetParentCategory() const { return m_pParentCategory; }
    // The popup window a floating panel is shown in.
    CWnd* GetParentMenuBar() const;
    // The popup menu bar when set, else the category's ribbon bar.
    CWnd* GetHostWindow() const;
    BOOL IsSimplified() const { return m_bSimplifiedMode; }
    const std::vector<int>& GetStepWidths() const { return m_stepWidths; }
    const std::vector<CKTBaseRibbonElement*>& GetNavigationOrder() const { return m_navigationOrder; }

    int m_nKey = -1;
    CKTRibbonPanel* m_pCopiedFrom = nullptr;
    // m_bCustomised: a user panel the customisation dialog removed (it goes
    // when the customisation is applied); m_bAddedInDialog: added by that
    // dialog (deleted when its changes are undone). A panel the dialog moved
    // remembers where it came from.
    BOOL m_bIsCustom = FALSE, m_bCustomised = FALSE, m_bAddedInDialog = FALSE;
    CKTRibbonCategory* m_pHomeCategory = nullptr;
    int m_nHomeIndex = -1;
    CString m_strName;
    CRect m_rect;
    CKTRibbonCategory* m_pParentCategory = nullptr;
    UINT m_nVisibilityMask = 0xFFFFFFFF;
    CKTRibbonPanelMenuBar* m_pPanelMenuBar = nullptr;
    std::vector<int> m_stepWidths;
    std::map<int, int> m_stepWrapWidths;
    int m_nCurrentStep = 0;
    int m_nContentWidth = 0;
    int m_nRowCount = 0;
    int m_nMarginX = -1, m_nMarginY = -1;
    BOOL m_bLaidOut = FALSE;
    BOOL m_bCollapseRequested = FALSE, m_bCollapseMode1 = FALSE;
    BOOL m_bShrinkElements = TRUE, m_bAlwaysCollapsed = FALSE;
    BOOL m_bIsHighlighted = FALSE;
    int m_nMousePressed = 0;
    BOOL m_bMeasuring = FALSE;
    CKTBaseRibbonElement* m_pTrackedElement = nullptr;
    BOOL m_bAlignByColumn = TRUE, m_bAlwaysAlignByColumn = FALSE, m_bCenterColumnVert = FALSE;
    BOOL m_bMenuLook = FALSE, m_bMenuImageColumn = FALSE;
    int m_nMenuMode = 0;
    // Space runs the tracked element as Enter does; arrows and Tab visit only commands.
    BOOL m_bSpaceActivates = TRUE, m_bNavigateCommandsOnly = FALSE;
    BOOL m_bQuickAccessPopup = FALSE;
    CRect m_rectCaption;
    BOOL m_bJustifyColumns = FALSE;
    int m_nRowsPerColumn = 3;
    BOOL m_bStretchSingle = FALSE;
    BOOL m_bNoCaptionStretch = FALSE, m_bPreserveElementOrder = FALSE;
    CSize m_szElementsPadding{0, 0};
    BOOL m_bSimplifiedMode = FALSE;
    BOOL m_bPlaced = TRUE;
    // Menu look: the first element shown; the last menu layout found more below.
    int m_nScrollPos = 0;
    BOOL m_bCanScrollDown = FALSE;
    int m_nCollapsedWidth = 0;
    int m_nCaptionWidth = 0;
    // States the looks read while painting a panel on a popup or in menu mode.
    CRect m_rectMenuModeFrame;
    BOOL m_bMenuMode = FALSE;
    BOOL m_bStacked = FALSE;
    // A gallery's drop-down: the gallery (not owned), its menu item areas,
    // the popup bar's scroll bar (not owned), and a height the popup gives.
    CKTRibbonPaletteButton* m_pOwnerElement = nullptr;
    CRect m_rectGalleryTop, m_rectGalleryBottom;
    CScrollBar* m_pScrollBar = nullptr;
    BOOL m_bFixedHeight = FALSE;

protected:
    void EnsureMargins();
    // Refusals of column alignment among the elements.
    int CountColumnRefusals() const;
    // One pass of the column layout: FALSE when the panel had to collapse.
    BOOL LayoutColumns(CDC* dc, int availWidth, int availHeight);
    // The first placed element that can reduce itself takes one step; FALSE when none can.
    BOOL ReduceStep();
    BOOL ShrinkStep();
    void LayoutRows(CDC* dc, CRect given, int availWidth, int& availHeight, int captionHeight);
    // Moves narrow elements from the widest row to later rows that have room.
    void BalanceRows(std::vector<int>& rowWidths);
    void Finish(int availWidth, int captionHeight);
    int GetContentRight() const;
    void CenterColumnVertically(int first, int last, int bottomReserve);
    void JustifyColumn(int first, int last);
    void RebuildNavigationOrder();
    int ScaleForHost(int value) const;
    void DrawGroupSeparators(CDC* dc, CKTVisualManager& look);

    std::vector<CKTBaseRibbonElement*> m_elements;
    std::vector<CKTBaseRibbonElement*> m_navigationOrder;
    CKTRibbonDefaultPanelButton m_btnDefault;
    CKTRibbonLaunchButton m_btnLaunch;

private:
    void Init(LPCSTR name);
    BOOL Collapses(CDC* dc);
    void RecordStep(int width) { m_stepWidths.push_back(width); }
    // The user tools after the tools-menu placeholder, in the tools' order.
    void InsertUserTools();
    void RecalcColumnSteps(CDC* dc, int height);
    void RecalcRowSteps(CDC* dc, int height, int workWidth);
    // The tracked element loses its highlight and, in a menu, its focus; TRUE when it had the focus.
    BOOL Untrack(CKTBaseRibbonElement& element, BOOL redraw);
    void AnnounceKeyboardFocus(CKTBaseRibbonElement* target);
    void ScrollPopupTo(CKTBaseRibbonElement* target);
    int PopupOffsetShowing(CKTBaseRibbonElement* target, const CRect& client, int offset) const;
};
