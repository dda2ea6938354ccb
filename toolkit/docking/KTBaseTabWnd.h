// The model shared by the toolkit's tab windows: an ordered list of tabs,
// each with a label, image, colours and one child window, exactly one
// active tab whose window is shown, the notifications the parent receives,
// automatic tab colours and the saved tab state. It lays nothing out and
// draws nothing: CKTTabWnd does.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <memory>
#include <vector>

#include "toolkit/docking/KTBaseTabImpl.h"
#include "toolkit/docking/KTTabInfo.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/themes/KTTabLookQueries.h"

class CKTBaseTabWnd;
class CKTTabDropTarget;
class CImageList;
class COleDataObject;
class CToolTipCtrl;

// The request VIVI_ON_GET_TAB_TOOLTIP carries (lParam): the parent fills in
// the text of the tab's tooltip.
struct CKTTabToolTipInfo {
    CString m_strText;
    CKTBaseTabWnd* m_pTabWnd = nullptr;
    int m_nTabIndex = -1;
};

class CKTBaseTabWnd : public CKTWnd, public CKTTabLookQueries, public CKTBaseTabImpl {
    DECLARE_DYNAMIC(CKTBaseTabWnd)
public:
    enum Location { LOCATION_BOTTOM = 0, LOCATION_TOP = 1 };
    static constexpr int kPaletteSize = 16;

    CKTBaseTabWnd();
    ~CKTBaseTabWnd() override;

    // ---- tabs ----
    // Inserts at `position` (below 0 or beyond the count: appends).
    virtual void InsertTab(CWnd* window, LPCSTR label, int position, int image = -1, BOOL detachable = FALSE);
    // Inserts where the new-tab position option says; nothing for a window
    // whose control id is -1.
    void AddTab(CWnd* window, LPCSTR label, int image = -1, BOOL detachable = TRUE) override;
    // The label is a string resource; -1 (and no tab) for a window whose
    // control id is -1, else the new tab's index.
    virtual int AddTabByLabelId(CWnd* window, UINT labelId, int image = -1, BOOL detachable = TRUE);
    virtual int InsertTabByLabelId(CWnd* window, UINT labelId, int position, int image = -1, BOOL detachable = FALSE);
    BOOL RemoveTab(int tab, BOOL recalculate = TRUE) override;
    virtual void RemoveAllTabs();
    // Drops every tab without notifying (the window is going).
    virtual void ClearTabs();
    virtual BOOL ShowTab(int tab, BOOL show = TRUE, BOOL recalculate = TRUE, BOOL activate = FALSE);
    BOOL ActivateTab(int tab) override = 0;
    virtual void RecalcTabLayout() = 0;
    virtual void OnTabsChanged() {}
    void SetTabAnimationTime(UINT) override {}
    BOOL StartTabAnimation(int, BOOL = TRUE) override { return FALSE; }
    void StopTabAnimation(int, BOOL = TRUE) override {}

    int GetTabsNum() const override { return static_cast<int>(m_tabs.size()); }
    int GetActiveTab() const override { return m_active; }
    int GetPreviousActiveTab() const { return m_previousActive; }
    int GetLastInsertedTab() const override { return m_lastInserted; }
    BOOL IsTabVisible(int tab) const;
    virtual int GetVisibleTabCount() const;
    // The n-th visible tab, n counted from 1; -1 when none.
    int VisibleTabIndex(int n) const;
    CWnd* NextVisibleTab(int from, int& tab) const;
    CWnd* FirstVisibleTab(int& tab) const { return NextVisibleTab(0, tab); }
    CWnd* LastVisibleTab(int& tab) const;

    // The tab's window, or the window a docking wrapper holds for it.
    CWnd* GetTabWnd(int tab) const override;
    // The tab's window as stored (a wrapper stays a wrapper).
    CWnd* GetTabWndNoWrapper(int tab) const;
    CWnd* GetActiveTabWnd() const override { return GetTabWnd(m_active); }
    int FindTabById(int id) const;
    int GetTabID(int tab) const;
    int FindTabByWnd(CWnd* window) const override;
    virtual int TabFromPoint(CPoint point) const;
    BOOL GetTabRect(int tab, CRect& rect) const override;
    BOOL GetTabLabel(int tab, CString& label) const override;
    BOOL SetTabLabel(int tab, const CString& label) override;
    int GetTabImageIndex(int tab) const override;
    BOOL SetTabImageIndex(int tab, int image) override;
    BOOL SetTabIcon(int tab, HICON icon);
    // With no tab on the image list, the image size becomes the largest of
    // the tabs' own icons (each at least the small-icon size of the DPI).
    void RefitIconImageSize();
    HICON GetTabIcon(int tab) const override;
    BOOL HasTabImage(int tab) const;
    BOOL IsTabIconOnly(int tab) const;
    BOOL SetTabIconOnly(int tab, BOOL iconOnly, BOOL alwaysTooltip = FALSE);
    int GetTabFullWidth(int tab) const;
    BOOL IsTabDetachable(int tab) const;
    BOOL SetTabDetachable(int tab, BOOL detachable);
    BOOL IsNewTabPseudoTab(int tab) const override;
    // A copy of the tab record (null for an invalid index); read-only use.
    const CKTTabInfo* TabInfo(int tab) const;

    // ---- order ----
    // Rebuilds the tab order from a permutation of 0..count-1; anything
    // else is refused with 0 and changes nothing.
    BOOL SetTabsOrder(const std::vector<int>& order);
    virtual void SwapTabs(int first, int second);
    virtual void MoveTab(int from, int to);
    // Display position -> tab index while its size equals the count.
    const std::vector<int>& DisplayOrder() const { return m_displayOrder; }
    void SetDisplayOrder(const std::vector<int>& order);

    // ---- colours ----
    void SetTabsBkColor(COLORREF colour) { m_tabsBack = colour; }
    void SetTabsTextColor(COLORREF colour) { m_tabsText = colour; }
    COLORREF GetTabsBkColor() const;
    COLORREF GetTabsTextColor() const override;
    COLORREF GetTabBkColor(int tab) const override;
    BOOL SetTabBkColor(int tab, COLORREF colour = CKTTabInfo::kNoColour) override;
    COLORREF GetTabTextColor(int tab) const override;
    BOOL SetTabTextColor(int tab, COLORREF colour = CKTTabInfo::kNoColour) override;
    BOOL IsAutoColor() const override { return m_autoColours; }
    void EnableAutoColor(BOOL enable = TRUE) override;
    const std::vector<COLORREF>& GetAutoColors() const override { return m_palette; }
    void SetAutoColors(const std::vector<COLORREF>& colours) override;
    void InitAutoColors();
    BOOL HasColouredTabs() const override;

    // ---- what the looks read of the tab window ----
    // Placed in a dialog; the looks paint such a window only when it lets them.
    BOOL IsDialogControl() const { return m_dialogControl; }
    void SetDialogControl(BOOL dialogControl) { m_dialogControl = dialogControl; }
    BOOL IsDialogControlPainted() const { return m_dialogControlPainted; }
    void SetDialogControlPainted(BOOL painted) { m_dialogControlPainted = painted; }
    // The active tab and its pages in the accent colours of the look.
    BOOL IsAccentTabs() const { return m_accentTabs; }
    void SetAccentTabs(BOOL accent) { m_accentTabs = accent; }
    // The active tab is drawn highlighted while the window holds the focus.
    BOOL IsHighlightActiveTab() const { return m_highlightActiveTab; }
    void SetHighlightActiveTab(BOOL highlight) { m_highlightActiveTab = highlight; }
    BOOL IsActiveTabHighlighted() const;
    // Only the window's active tab is marked as active.
    BOOL IsTabHighlighting() const { return m_tabHighlighting; }
    void SetTabHighlighting(BOOL on) { m_tabHighlighting = on; }
    // Keeps tab highlighting off in a flat window.
    BOOL IsFlatTabHighlightingOff() const { return m_flatHighlightingOff; }
    void SetFlatTabHighlightingOff(BOOL off) { m_flatHighlightingOff = off; }
    // Pixels the tab area keeps free at its ends.
    int GetTabAreaOffset() const { return m_tabAreaOffset; }
    void SetTabAreaOffset(int offset) { m_tabAreaOffset = offset; }

    // ---- options ----
    int GetTabBorderSize() const override { return m_borderSize; }
    void SetTabBorderSize(int size, BOOL repaint = TRUE) override;
    BOOL IsTabSwapEnabled() const override { return m_swapEnabled; }
    void EnableTabSwap(BOOL enable) override { m_swapEnabled = enable; }
    BOOL IsTabsOnTop() const override { return m_location == LOCATION_TOP; }
    int GetLocation() const { return m_location; }
    virtual void SetTabsLocation(int location);
    void SetHideInactiveWindows(BOOL hide) { m_hideInactive = hide; }
    BOOL IsHidingInactiveWindows() const { return m_hideInactive; }
    void SetAutoDestroyWindows(BOOL destroy) { m_autoDestroy = destroy; }
    // A selector's tabs only choose: their windows are never shown, hidden,
    // sized, raised, focused or detached by the tab window.
    virtual void SetSelectorMode(BOOL on) { m_selectorMode = on; }
    BOOL IsSelectorMode() const { return m_selectorMode; }
    // Windows that are no docking panes, inserted detachable, go into a
    // docking wrapper (of the given class; null: the plain wrapper).
    void EnableWrapping(BOOL wrap, CRuntimeClass* wrapperClass = nullptr)
    {
        m_wrapWindows = wrap;
        m_wrapperClass = wrapperClass;
    }
    BOOL IsWrapping() const { return m_wrapWindows; }
    // The window itself, or a wrapper made for it (the window unchanged
    // when no wrapper is wanted or none could be made).
    CWnd* WrapWindowIfNeeded(CWnd* window, LPCSTR label, BOOL detachable);
    void SetNewTabPosition(int position) { m_newTabPosition = position; }
    void SetReturnToPrevious(BOOL on) { m_returnToPrevious = on; }
    void SetPickLastVisible(BOOL on) { m_pickLastVisible = on; }
    BOOL GetHideSingleTab() const { return m_hideSingleTab; }
    virtual void SetHideSingleTab(BOOL hide = TRUE);
    void SetLabelNoPrefix(BOOL on) { m_labelNoPrefix = on; }
    // Sets the no-prefix label option and, asked to, redraws at once.
    void SetOptionAndRedraw(BOOL noPrefix, BOOL redraw);
    // Switches the large tab font on or off and lays the tabs out again.
    void SetOptionAndRelayout(BOOL largeFont);
    void SetUpperCaseLabels(BOOL on) { m_upperCaseLabels = on; }
    void EnableMultipleSelection(BOOL on) { m_multiSelection = on; }
    void EnableActivateOnRightClick(BOOL on) { m_activateOnRightClick = on; }
    // A press only marks the tab; the release over it activates it.
    void SetActivateOnRelease(BOOL on) { m_activateOnRelease = on; }
    BOOL IsActivateOnRelease() const { return m_activateOnRelease; }
    // Presses do nothing while only one tab exists.
    void SetIgnoreSingleTabPress(BOOL on) { m_ignoreSingleTabPress = on; }
    // Notifications go to the parent only, never on to the frame.
    void SetNotifyParentOnly(BOOL on) { m_notifyParentOnly = on; }
    // In the MDI client's tab groups a middle click on a tab closes its window.
    void EnableCloseOnMiddleClick(BOOL on) { m_closeOnMiddleClick = on; }
    BOOL IsCloseOnMiddleClick() const { return m_closeOnMiddleClick; }

    // ---- fonts and heights ----
    virtual HFONT GetTabFont() const;
    int GetTabTextHeight(int& margin) const;
    virtual void CalcTabAreaHeight();
    virtual int GetTabsHeight() const override { return m_tabAreaHeight; }
    // The image size, or the size of the scaled copy when that is the list.
    CSize GetImageSize() const override;
    void SetImageSize(CSize size) { m_imageSize = size; }
    BOOL SetImageList(HIMAGELIST list) override;
    // Loads the images of a bitmap or PNG resource (each `width` pixels
    // wide, as high as the bitmap) into an image list of the tab window's
    // own; FALSE, with no image list left, when the resource cannot be read.
    virtual BOOL SetImageListFromResource(UINT resourceId, int width, UINT colourOption = 0);
    // Forgets the image lists and the image size.
    void ClearImageList() override;
    // After WM_SETFONT gave the tabs a font.
    virtual void OnFontChanged() {}
    // The tab image list; a copy scaled to the window's DPI (made once per
    // list and DPI) while the look asks for scaled images.
    HIMAGELIST GetImageList() const override;

    // ---- notifications to the parent (and the frame) ----
    void FireChangeActiveTab(int tab);
    // Nonzero when the parent or the frame vetoes.
    BOOL FireChangingActiveTab(int tab);
    BOOL FireNewTab();
    void FireChangeTabSelection();

    // ---- saved tab state ----
    void Serialize(CArchive& archive) override;
    const std::vector<CKTRestoredTabInfo>& RestoredTabs() const { return m_restored; }
    // Applies the loaded list: bars the frame knows that are not tabs yet
    // become tabs of the owning tabbed pane, then each listed tab takes its
    // saved properties and visibility (and, with reorder, its saved place);
    // the saved active tab is activated, or the owning pane hidden when no
    // listed tab is visible.
    virtual void RestoreTabsFromList(BOOL reorder);

    // ---- toolbar buttons dragged over the tab row while toolbars are being
    // customised (the tab window takes none; a tabbed toolbar's does) answers are drop effects (0: none) ----
    virtual DWORD OnTabDragEnter(COleDataObject*, DWORD, CPoint) { return 0; }
    virtual DWORD OnTabDragOver(COleDataObject*, DWORD, CPoint) { return 0; }
    virtual BOOL OnTabDrop(COleDataObject*, DWORD, CPoint) { return FALSE; }
    virtual void OnTabDragLeave() {}
    virtual BOOL CanRestoreTabProperties() const { return TRUE; }
    // The hot tab changed (the old hot tab given); the look of close
    // buttons follows it.
    virtual void OnHotTabChanged(int) {}
    void ActivateRestoredTab();
    // The largest width and height over the tabs' windows (a bar's own
    // size, else the window's).
    CSize GetMaxTabWindowSize() const;
    // The tab whose window has the control id, -1 when none.
    int FindTabByBarId(int id) const;
    int RestoredActiveTab() const { return m_restoredActive; }

    // ---- tooltips: one tool per tab (its id) in the tab tooltip and in
    // the close-button tooltip ----
    // With custom tooltips the parent supplies the text (VIVI_ON_GET_TAB_TOOLTIP).
    BOOL SetCustomTooltips(BOOL custom);
    HWND GetTabTooltip() const { return m_tabTooltip; }
    HWND GetCloseTooltip() const { return m_closeTooltip; }
    // Gives each tab's tools the rectangles the layout decided.
    void UpdateTooltipRects();
    // The cursor rests on a tab's close button.
    BOOL IsCursorOverCloseButton() const;

    // ---- accessibility: the visible tabs are children 1..n, the active
    // window child n + 1 ----
    BOOL FillAccessibleData(LPARAM elementId) override;
    HRESULT get_accChildCount(long* count) override;
    // Child n + 1: the active window's own accessible object.
    HRESULT get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accState(VARIANT child, VARIANT* state) override;
    HRESULT get_accValue(VARIANT child, BSTR* value) override;
    HRESULT accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT accHitTest(long left, long top, VARIANT* child) override;
    HRESULT accDoDefaultAction(VARIANT child) override;
    // Tells assistive clients (while accessibility is on) that the tab is
    // now the selected child: its record filled, EVENT_OBJECT_SELECTION
    // raised for its child number among the reachable tabs.
    void NotifyTabSelected(int tab);

    // ---- what the look reads ----
    int GetTabStyleNumber() const override { return 0; }
    // The strip style (tabs over a strip with the active tab's marker); the
    // base has no styles.
    virtual BOOL IsStripStyle() const { return FALSE; }
    BOOL IsMDITabs() const override { return FALSE; }
    BOOL IsGroupActiveLook() const override { return FALSE; }
    BOOL IsSecondActivityFlag() const override { return FALSE; }
    BOOL IsTabBorderDrawnCopy() const override { return TRUE; }
    int GetTabsBorderSize() const override { return m_borderSize; }
    BOOL IsMarkerOptionOn() const override { return FALSE; }
    BOOL IsMarkerSpecialMode() const override { return FALSE; }
    CRect GetTabAreaRect() const override { return CRect(); }
    CString GetTabLabel(int tab) const override;
    BOOL IsLabelUpperCase() const override { return m_upperCaseLabels; }
    BOOL IsLabelNoPrefix() const override { return m_labelNoPrefix; }
    BOOL IsLabelAlignedLeft() const override { return FALSE; }
    CRect CalcTabTextRect(int tab, const CRect& content) const override;
    CRect CalcTabImageRect(int tab, const CRect& content, BOOL fill) const override;
    BOOL IsTabSelected(int tab) const override;
    BOOL HasTabCloseButtons() const override { return FALSE; }
    CRect GetTabCloseRect(int tab, BOOL& framed, BOOL& pressed) const override;
    BOOL IsFirstInDisplayOrder(int tab) const override;
    int GetVisibleTabsNum() const override { return GetVisibleTabCount(); }

protected:
    // The tab the index names, -1 resolving to the active tab; null for none.
    CKTTabInfo* Tab(int tab) const;
    BOOL IsValidTab(int tab) const { return tab >= 0 && tab < GetTabsNum(); }
    // Sends a registered message to the parent, then to the notification
    // frame when that differs; `parentOnly` stops after the parent.
    LRESULT Notify(UINT message, WPARAM wParam, LPARAM lParam, BOOL stopOnParentAnswer, BOOL parentOnly = FALSE);
    void ShowTabWindow(CWnd* window, BOOL show) const;
    void ClearSelection();
    void DeleteTab(CKTTabInfo* info, BOOL destroyWindow);
    void AddTabTools(const CKTTabInfo& info);
    void RemoveTabTools(const CKTTabInfo& info);
    // The tab and close-button tooltips are made through the tooltip
    // manager (type KT_TOOLTIP_TAB), so that its changes reach them.
    void CreateTooltips();
    CSize IconImageSize(HICON icon) const;
    void DestroyTooltips();
    // The tooltips made again with every tab's tools; the layout follows.
    void RemakeTooltips();
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnSysColorChange();
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

protected:
    std::vector<CKTTabInfo*> m_tabs;  // owned
    std::vector<int> m_displayOrder;
    int m_active = -1;
    int m_previousActive = -1;
    int m_lastInserted = -1;
    int m_nextId = 1;
    int m_location = LOCATION_BOTTOM;

    BOOL m_hideInactive = TRUE;
    BOOL m_autoDestroy = FALSE;
    BOOL m_selectorMode = FALSE;
    BOOL m_wrapWindows = FALSE;
    CRuntimeClass* m_wrapperClass = nullptr;
    BOOL m_keepHidden = FALSE;
    BOOL m_swapEnabled = TRUE;
    BOOL m_hideSingleTab = FALSE;
    BOOL m_multiSelection = FALSE;
    BOOL m_activateOnRightClick = FALSE;
    BOOL m_activateOnRelease = FALSE;
    BOOL m_ignoreSingleTabPress = FALSE;
    BOOL m_notifyParentOnly = FALSE;
    BOOL m_newTabShown = FALSE;
    int m_newTabPosition = 0;             // 0 append, 1 first, 2 after, 3 before the active tab
    BOOL m_returnToPrevious = FALSE;
    BOOL m_pickLastVisible = FALSE;
    BOOL m_largeFont = FALSE;
    BOOL m_labelNoPrefix = FALSE;
    BOOL m_upperCaseLabels = FALSE;
    BOOL m_closeOnMiddleClick = TRUE;

    HIMAGELIST m_imageList = nullptr;     // not owned, unless it is m_ownImages'
    std::unique_ptr<CImageList> m_ownImages;  // the images a resource gave
    mutable std::unique_ptr<CImageList> m_scaledImages;  // the DPI-scaled copy of m_imageList
    mutable HIMAGELIST m_scaledFrom = nullptr;
    mutable int m_scaledDpi = 0;
    CSize m_imageSize{0, 0};
    COLORREF m_tabsBack = CKTTabInfo::kNoColour;
    COLORREF m_tabsText = CKTTabInfo::kNoColour;
    HFONT m_customFont = nullptr;
    int m_tabAreaHeight = 0;
    int m_borderSize = 2;
    BOOL m_dialogControl = FALSE;
    BOOL m_dialogControlPainted = FALSE;
    BOOL m_accentTabs = FALSE;
    BOOL m_highlightActiveTab = FALSE;
    BOOL m_tabHighlighting = FALSE;
    BOOL m_flatHighlightingOff = FALSE;
    int m_tabAreaOffset = 0;

    BOOL m_autoColours = FALSE;
    std::vector<COLORREF> m_palette;
    BOOL m_defaultPalette = TRUE;
    mutable int m_nextPaletteIndex = 0;

    std::vector<CKTRestoredTabInfo> m_restored;
    int m_restoredActive = 0;
    int m_restoredLocation = 1;
    std::unique_ptr<CKTTabDropTarget> m_dropTarget;  // registered while the window lives
    CToolTipCtrl* m_pTabTooltipCtrl = nullptr;  // owned, made by the tooltip manager
    CToolTipCtrl* m_pCloseTooltipCtrl = nullptr;
    HWND m_tabTooltip = nullptr;  // their windows
    HWND m_closeTooltip = nullptr;
    BOOL m_customTooltips = FALSE;
    BOOL m_changeNotified = FALSE;
};
