// The tasks pane: a docking pane that shows, for its active page, a column
// of groups, each a caption over its tasks (command links, labels,
// separators, hosted child windows). Pages are visited like a browser's:
// Back, Forward and Home over a history of at most ten entries. The pane
// lays its groups out in rows of one step so it scrolls by whole rows (a
// scroll bar or two scroll areas that scroll while hovered), draws them
// through the look, tracks the mouse and a keyboard focus over captions and
// tasks, and collapses groups with an animation.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/afxgdi/CImageList.h"
#include "toolkit/controls/KTScrollBar.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/graphics/KTAnimationManager.h"
#include "toolkit/panes/KTTasksPaneGroup.h"
#include "toolkit/panes/KTTaskPaneTabWnd.h"
#include "toolkit/panes/KTTasksPaneScrollButton.h"
#include "toolkit/panes/KTTasksPaneToolBar.h"

class CArchive;
class CKTCaptionMenuButton;
class CStringList;

class CKTTasksPane : public CKTDockingControlBar, public CKTAnimationManager, public CKTTasksPaneLookQueries {
    DECLARE_SERIAL(CKTTasksPane)
    friend class CKTTaskCmdUI;

public:
    // The layout metrics, each -1 for the look's value (in this order).
    enum Metric {
        kVertMargin, kHorzMargin, kGroupSpacing, kCaptionHeight, kCaptionHorzOffset, kCaptionTextPadding,
        kTaskMinHeight, kTaskSpacing, kTaskHorzInset, kIconTextGap, kTaskVertOffset, kMetricCount
    };
    static constexpr int kHistoryLimit = 10;
    static constexpr UINT kScrollUpId = 17341;
    static constexpr UINT kScrollDownId = 17342;
    static constexpr UINT_PTR kAutoScrollTimer = 5;
    static constexpr UINT kAutoScrollPeriod = 80;  // ms
    static constexpr UINT kIdlePrompt = 0xE001;
    static constexpr UINT kDefaultCaptionId = 17019;
    static constexpr UINT kBackCommand = 17020;
    static constexpr UINT kForwardCommand = 17021;
    static constexpr UINT kHomeCommand = 17022;
    static constexpr UINT kCloseCommand = 17023;
    static constexpr UINT kPagesCommand = 17024;

    CKTTasksPane();
    ~CKTTasksPane() override;

    // ---- pages and history ----
    int AddPage(LPCSTR name);
    int GetPagesCount() const { return int(m_pages.size()); }
    CKTTasksPanePage* GetPage(int index) const;
    int GetPageIndex(const CKTTasksPanePage* page) const;
    void SetActivePage(int page);
    int GetActivePage() const;
    CKTTasksPanePage* GetActivePagePtr() const;
    void SetPageCaption(int page, LPCSTR name);
    void GetBackList(CStringList& names) const;
    void GetForwardList(CStringList& names) const;
    // Moves steps entries back (negative) or forward in one change.
    void GoInHistory(int steps);
    int GetHistoryCount() const { return int(m_history.size()); }
    int GetHistoryIndex() const { return m_nCurrentHistory; }
    int GetHistoryPage(int entry) const;
    void SetCaption(LPCSTR caption);
    const CString& GetCaption() const { return m_strCaption; }
    void UpdateCaption();

    // ---- groups and tasks (every change lays out again with redraw) ----
    int AddGroup(int page, LPCSTR caption, BOOL bottom = FALSE, BOOL special = FALSE, HICON icon = nullptr);
    int AddGroup(LPCSTR caption, BOOL bottom = FALSE, BOOL special = FALSE, HICON icon = nullptr)
    {
        return AddGroup(0, caption, bottom, special, icon);
    }
    int AddTask(int group, LPCSTR name, int icon = -1, UINT command = 0, DWORD_PTR data = 0);
    int AddLabel(int group, LPCSTR text, int icon = -1, BOOL bold = FALSE);
    int AddSeparator(int group);
    // A child window of the pane hosted as a task of the height.
    int AddWindow(int group, HWND window, int height, DWORD_PTR data = 0);
    BOOL RemoveGroup(int group);
    void RemoveAllGroups(int page = -1);
    BOOL RemoveTask(int group, int task);
    BOOL ShowTask(int group, int task, BOOL show);
    BOOL SetWindowHeight(int group, int task, int height);
    BOOL SetWindowAlignment(int group, int task, int align, int width);
    BOOL SetTaskName(int group, int task, LPCSTR name);
    BOOL ShowGroup(int group, BOOL show);
    int GetGroupCount() const { return int(m_groups.size()); }
    CKTTasksPaneGroup* GetGroup(int index) const;
    CKTTasksPaneTask* GetTask(int group, int task) const;
    BOOL GetGroupIndex(const CKTTasksPaneGroup* group, int& index) const;
    int GetPageGroupCount(const CKTTasksPanePage* page) const;
    BOOL FindTaskByWindow(HWND window, int& group, int& task) const;
    void CollapseGroup(CKTTasksPaneGroup* group, BOOL collapse);
    CKTTasksPaneGroup* GetNextGroup(const CKTTasksPaneGroup* group, BOOL forward) const;
    CKTTasksPaneTask* GetNextTask(const CKTTasksPaneGroup* group, const CKTTasksPaneTask* after, BOOL forward) const;
    void SetIconsList(HBITMAP bitmap, int width, COLORREF mask = RGB(255, 0, 255));
    CImageList& GetImages() { return m_images; }

    // ---- options ----
    void SetMetric(Metric metric, int value) { m_metrics[metric] = value; }
    int GetMetric(Metric metric) const { return m_metrics[metric]; }
    // The metric as laid out: the pane's value, or the look's scaled to the DPI.
    int ResolvedMetric(Metric metric) const;
    void SetHeaderWindow(HWND window) { m_hwndHeader = window; }
    void SetFooterWindow(HWND window) { m_hwndFooter = window; }
    void EnableScrollButtons(BOOL on);
    BOOL AreScrollButtonsEnabled() const { return m_bUseScrollButtons; }
    void SetScrollButtonsDrawnByPane(BOOL pane) { m_bScrollButtonsDrawnByPane = pane; }
    void EnableGroupCollapse(BOOL on) { m_bGroupsCollapsible = on; }
    BOOL IsGroupCollapseEnabled() const { return m_bGroupsCollapsible; }
    void EnableAnimation(BOOL on) { m_bAnimationEnabled = on; }
    BOOL IsAnimationEnabled() const { return m_bAnimationEnabled; }
    void EnableOffsetCustomControls(BOOL) {}
    void SetWrapTasks(BOOL wrap) { m_bWrapTasks = wrap; }
    void SetWrapLabels(BOOL wrap) { m_bWrapLabels = wrap; }
    void SetSingleGroupCaptionSuppression(BOOL on) { m_bHideSingleGroupCaption = on; }
    void SetUseLookInsets(BOOL on) { m_bUseLookInsets = on; }
    // The navigation toolbar (or, in a tabbed pane or another floating frame,
    // it anyway) shows with more than one page.
    void ShowNavigationToolbar(BOOL show, BOOL adjustLayout = TRUE);
    BOOL IsNavigationToolbarShown() const { return m_bNavigationToolbar; }
    // Back and Forward on the toolbar drop the history down (before creation).
    void EnableHistoryMenus(BOOL on) { m_bHistoryMenus = on; }
    // A strip of the application's for the toolbar (before creation); an empty
    // image size keeps the built-in one, an empty button size is image + 8.
    void SetNavigationToolbarBitmap(UINT id, CSize image = CSize(0, 0), CSize button = CSize(0, 0));
    // Whether the navigation toolbar takes its place (more than one page).
    BOOL HasNavigationStrip() const;
    // The height the navigation toolbar or tab window takes; 0 while none shows.
    int GetNavigationHeight() const { return m_rectNavigation.Height(); }
    CKTTasksPaneToolBar& GetNavigationToolbar() { return m_wndToolBar; }
    CKTTaskPaneTabWnd& GetTabWindow() { return m_wndTabs; }

    // ---- layout and scrolling ----
    virtual void AdjustLayout(BOOL repositionTasks = TRUE, BOOL redrawNow = TRUE);
    virtual int ReposTasks(BOOL measureOnly = FALSE);
    void UpdateScrollInfo();
    void PlaceScrollButtons();
    void EnsureFocusedVisible();
    void CreateFonts();
    // A scroll request: 0 line up, 1 line down, 2 page up, 3 page down, 4/5 to the position, 6 top, 7 bottom.
    void ScrollTasks(UINT code, int position = 0);
    // The full task-area height of a group, expanded for the measure when collapsed.
    int MeasureGroupHeight(CKTTasksPaneGroup* group);
    int GetScrollPosition() const { return m_nScrollPos; }
    int GetScrollMaximum() const { return m_nScrollMax; }
    int GetScrollPage() const { return m_nScrollPage; }
    int GetRowStep() const { return m_nRowStep; }
    int GetAutoScrollDirection() const { return m_nAutoScroll; }
    const CRect& GetTasksRect() const { return m_rectTasks; }
    const CRect& GetScrollUpArea() const { return m_rectScrollUp; }
    const CRect& GetScrollDownArea() const { return m_rectScrollDown; }
    int GetScrollButtonHeight() const { return m_nScrollButtonHeight; }
    CKTScrollBar& GetScrollBarCtrl() { return m_wndScrollVert; }
    CKTTasksPaneScrollButton& GetScrollButton(BOOL up) { return up ? m_wndScrollUp : m_wndScrollDown; }
    CScrollBar* GetScrollBarCtrl(int bar) const;

    // ---- state of the mouse and the keyboard ----
    CKTTasksPaneTask* GetHotTask() const { return m_pHotTask; }
    CKTTasksPaneTask* GetPressedTask() const { return m_pPressedTask; }
    CKTTasksPaneTask* GetFocusedTask() const { return m_pFocusedTask; }
    CKTTasksPaneGroup* GetHotCaption() const { return m_pHotGroupCaption; }
    CKTTasksPaneGroup* GetFocusedCaption() const { return m_pFocusedGroupCaption; }
    CKTTasksPaneGroup* GetAnimatedGroup() const { return m_pAnimatedGroup; }
    CKTTasksPaneTask* TaskHitTest(CPoint point) const;

    // ---- saved state ----
    virtual BOOL RestoreStateFromRegistry(LPCSTR profile = nullptr, int id = -1, UINT uid = UINT(-1));
    virtual BOOL StoreStateToRegistry(LPCSTR profile = nullptr, int id = -1, UINT uid = UINT(-1));
    BOOL RestoreState(LPCSTR profile, int index, UINT uid) override;
    BOOL StoreState(LPCSTR profile, int index, UINT uid) override;
    CString StateKey(LPCSTR profile, int id, UINT uid) const;
    void Serialize(CArchive& archive) override;

    // ---- the pane's own operations, in their order ----
    virtual void OnPressBackButton();
    virtual void OnPressForwardButton();
    virtual void OnPressHomeButton();
    // Shows the pages menu at a caption button and activates the page chosen.
    virtual void OnPressOtherButton(CKTCaptionMenuButton* button, CWnd* parent);
    virtual void OnClickTask(int group, int task, UINT command, DWORD_PTR data);
    virtual BOOL CanEnableTask(int group, int task, UINT command, DWORD_PTR data);
    virtual void FocusFirst();
    virtual BOOL FocusNext();
    virtual BOOL FocusPrevious();
    virtual BOOL ActivateFocused();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void ShowCommandPrompt(UINT command);
    virtual void UpdateCaptionAndLayout();
    virtual void RedrawFocused();
    BOOL IsToolBox() const override { return FALSE; }
    virtual int GetActivePageGroupCount() const;
    virtual void DrawBackground(CDC* dc, CRect rect);
    virtual void DrawTasks(CDC* dc, CRect rect);
    virtual void DrawFocusTask(CDC* dc, CKTTasksPaneTask* task);
    virtual void DrawFocusCaption(CDC* dc, CKTTasksPaneGroup* group);
    virtual void DrawGroupBackground(CDC* dc, CKTTasksPaneGroup* group);
    virtual void OnActivatePage(int) {}
    virtual void DrawTaskBadge(CDC* dc, CKTTasksPaneTask* task, CRect rect, int count, COLORREF color);
    virtual BOOL GetRecentFileTitle(const std::vector<CString>& files, int index, CString& name) const;
    virtual CSize GetTasksInset() const;
    virtual void OnWindowTaskMoved(HWND, int) {}
    virtual BOOL OnKeyDown(UINT key);
    virtual void SetFocusedItem(CKTTasksPaneTask* task, CKTTasksPaneGroup* group);
    virtual void OnTaskHot(CKTTasksPaneTask* task);
    virtual void OnCaptionHot(CKTTasksPaneGroup* group);
    virtual void OnAfterGroupAnimation(CKTTasksPaneGroup*) {}
    virtual BOOL OnBeforeDrawTask(CDC*, CKTTasksPaneTask*) { return TRUE; }
    virtual void OnAfterDrawTask(CDC*, CKTTasksPaneTask*) {}
    virtual CKTTasksPaneGroup* GroupCaptionHitTest(CPoint point) const;
    virtual void ToggleGroup(CKTTasksPaneGroup* group, BOOL immediately);

    // ---- what the looks ask ----
    int GetGroupCaptionHeight() const override { return m_metrics[kCaptionHeight]; }
    int GetGroupCaptionHorzOffset() const override { return m_metrics[kCaptionHorzOffset]; }
    int GetGroupCaptionVertOffset() const override { return m_metrics[kCaptionTextPadding]; }
    int GetTasksIconHorzOffset() const override { return m_metrics[kIconTextGap]; }
    CFont* GetBoldFont() const override { return FontOrNull(m_fontBold); }
    CFont* GetTaskFont() const override { return FontOrNull(m_fontTask); }
    CFont* GetHotTaskFont() const override { return FontOrNull(m_fontUnderline); }
    BOOL HasFocus() const override { return IsActive(); }
    BOOL IsWrapTasks() const override { return m_bWrapTasks; }
    BOOL IsWrapLabels() const override { return m_bWrapLabels; }

    // The caption names the first page, as the window text at creation would.
    BOOL CreatePaneEx(DWORD exStyle, LPCSTR caption, CWnd* parent, const RECT& rect, BOOL hasCaption, UINT id,
                      DWORD style, DWORD tabbedStyle, DWORD controlBarStyle) override;
    // ---- accessibility: the navigation control, the scroll bar or the two
    // scroll buttons, the header and footer windows, then the active page's groups ----
    HRESULT get_accChildCount(long* count) override;
    // A group's number gives the group's own accessible object.
    HRESULT get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT accHitTest(long left, long top, VARIANT* child) override;
    HRESULT accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    // The accessible data of an element: the hot element (under the cursor),
    // the keyboard focus, else the active page over the pane.
    BOOL FillAccessibleData(LPARAM elementId) override;
    static constexpr LONG kHotElement = 0x10000;    // the caption or task under the cursor
    static constexpr LONG kFocusElement = 0x20000;  // the focused caption or task
    // The child number of the active page's first group.
    int GetFirstGroupChild() const;
    // The windows that are children 1, 2, ... before the groups: the
    // navigation control when shown, the scroll bar or the two scroll
    // buttons, the header and the footer (a window not made yet is null).
    std::vector<HWND> GetAccessibleWindows() const;
    // The group a child number names (null for another child).
    CKTTasksPaneGroup* GetAccGroup(LONG child) const;
    // The child number of a group of the active page; 0 for any other group.
    LONG GetAccChildId(const CKTTasksPaneGroup* group) const;
    // The pane's own accessible object (a reference the caller releases).
    IDispatch* GetAccObject();
    BOOL PreTranslateMessage(MSG* msg) override;
    // A popup menu of the page names in page order, the active page checked:
    // every item firstCommand (sameCommand), else firstCommand plus its index.
    HMENU BuildPagesMenu(UINT firstCommand, BOOL sameCommand) const;
    HMENU GetPagesMenu() const { return m_hPagesMenu; }
    // The tab strip of the pages shows with more than one page.
    void ShowTabWindow(BOOL show, BOOL adjustLayout = TRUE);
    BOOL IsTabWindowShown() const { return m_bTabWindow; }
    // With tab icons each page's tab shows the image at its position in the
    // tab window's image list; without, no tab has an image.
    void SetTabIcons(BOOL on);
    BOOL HasTabIcons() const { return m_bTabIcons; }
    // One tab per page, each selecting it; the active page's tab selected.
    void UpdateTabs();
    // Back and Forward of the toolbar list the pages that lie their way.
    void UpdateHistoryButtons();
    void CreateCaptionButtons() override;
    // The tooltip of the caption buttons Back, Forward and pages menu (tools 4, 5, 6).
    HWND GetCaptionTips() const { return m_hCaptionTips; }
    void CreateCaptionTips();
    void UpdateCaptionTips();
    void DrawCaption(CDC* dc, CRect caption) override;
    void OnCustomCaptionButton(UINT hit) override;
    // The pages caption button, in the docked caption and the pane's own
    // floating frame alike: the toolkit's popup menu.
    static CKTCaptionMenuButton* MakePagesCaptionButton(CWnd* owner);
    BOOL IsCaptionMenuOpen() const { return m_bCaptionMenuOpen; }
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    void DoPaint(CDC* dc) override;
    DWORD GetDockingMode() const override;

protected:
    // Pane-drawn scroll areas and auto-scroll.
    void OnAnimationValueChanged(double previous, double current) override;
    void OnAnimationFinished() override;
    BOOL IsRemoteSession() const;
    int PaneScale(int value) const;
    void ChangeActivePage(int newEntry, int oldEntry);
    void PushHistory(int page);
    // The pages menu, the caption buttons and the tabs follow the pages and the history.
    void RebuildPagesMenu();
    void UpdateNavigation();
    void SelectActiveTab();
    void UpdateMenuButtonText();
    // The pane's own caption shows (else the active page's name).
    BOOL ShowsPaneCaption() const;
    // In a tabbed pane or a floating frame that is not the pane's own.
    BOOL IsInForeignFrame() const;
    CKTTasksPaneTask* AppendTask(int group, LPCSTR name, int icon, UINT command, DWORD_PTR data);
    int Relaid(int group);
    static BOOL IsFocusableTask(const CKTTasksPaneTask& task);
    static int CMenuGlyphsHeight();
    // Nested in a floating frame of several panes.
    BOOL IsInMultiPaneFrame() const;
    // Places the navigation toolbar or the tab window at the top of the rect.
    void LayOutNavigation(CRect& rect);
    HFONT TaskFontHandle() const;
    // The focused task's or caption's rectangle, a cut window at its full height.
    CRect FocusedItemRect() const;
    void LayOutCollapsed(CKTTasksPaneGroup& group, const CRect& area, int captionBottom);
    BOOL OnGesturePan(POINT previous, POINT current, SIZE& overscroll) override;
    void ForgetHot(const CKTTasksPaneTask* task)
    {
        if (m_pHotTask == task) m_pHotTask = nullptr;
    }
    void ClearHotAndPressed(BOOL redraw);
    // Forgets every pointer that names the group or one of its tasks.
    void ForgetGroup(const CKTTasksPaneGroup* group);
    void ForgetTask(const CKTTasksPaneTask* task);
    void HideWindowsOfPage(const CKTTasksPanePage* page);
    int LookMetric(Metric metric) const;
    int CaptionHeightOf(CDC& dc, const CKTTasksPaneGroup& group, BOOL captions) const;
    void LayOutTask(CDC& dc, CKTTasksPaneTask& task, const CRect& area, int& v, BOOL& first, BOOL measure);
    void PlaceHostedWindows();
    void DockLastGroupAtBottom(const CRect& area);
    void SendPrompt(UINT command);
    CWnd* CommandTarget() const;
    void InvalidateTask(const CKTTasksPaneTask* task);
    void InvalidateCaption(const CKTTasksPaneGroup* group);
    BOOL FocusInPane() const;
    BOOL IsHostedWindow(HWND window) const;
    void OnAutoScrollTimer();
    void TrackAutoScroll(CPoint point);
    CImageList* DisabledImages();
    static CFont* FontOrNull(const CFont& font)
    {
        return font.GetSafeHandle() != nullptr ? const_cast<CFont*>(&font) : nullptr;
    }

    static int WindowHeight(HWND window);
    void DrawCaptionOf(CDC* dc, CKTTasksPaneGroup& group);
    void DrawTask(CDC* dc, CKTTasksPaneTask& task);
    void ActivateTask(CKTTasksPaneTask* task);
    // Raises the focus event of the hot (0x10000) or keyboard (0x20000) element.
    void NotifyAccFocus(LONG child);
    // Raises the keyboard focus event (element 0x20000) for the focused task or caption.
    void NotifyAccFocusTask();

    BOOL HasCaption(const CKTTasksPaneGroup& group) const;
    // Focuses the group's last focusable task before the given one (all when
    // null), else its caption; FALSE when it has neither.
    BOOL FocusBackWithin(CKTTasksPaneGroup* group, const CKTTasksPaneTask* before);
    // The first (or last) group of the active page.
    CKTTasksPaneGroup* FirstGroupOfPage(BOOL forward) const;
    // The pane's direct child that holds the keyboard focus (null when none).
    HWND ChildWithFocus() const;
    // Sends the command being handled to the child with the focus.
    void RelayCommand();
    BOOL CreateNavigation();
    BOOL CreateNavigationToolbar();
    BOOL CreateTabWindow();
    void DestroyNavigation();
    LRESULT OnChangeActiveTab(WPARAM wParam, LPARAM lParam);
    LRESULT OnEraseCompactScrollBar(WPARAM wParam, LPARAM lParam);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    void OnPaint();
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnMouseMove(UINT flags, CPoint point);
    // While the pages menu is open from the caption, its buttons are
    // neither tracked (moves) nor reset (a release), so the open menu
    // keeps its button.
    void OnNcMouseMove(UINT hit, CPoint point);
    LRESULT OnMouseLeave(WPARAM, LPARAM);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* window, UINT hit, UINT message);
    void OnCancelMode();
    void OnSetFocus(CWnd* old);
    void OnKillFocus(CWnd* gaining);
    void OnTimer(UINT_PTR id);
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnSettingChange(UINT flags, LPCSTR section);
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFont(WPARAM, LPARAM);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnRelayout(WPARAM, LPARAM);
    LRESULT OnDpiChangedAfterParent(WPARAM wParam, LPARAM lParam);
    LRESULT OnGestureConfig(WPARAM, LPARAM) { return 1; }
    void OnCommandOK() { OnOK(); }
    void OnCommandCancel() { OnCancel(); }
    void OnScrollUpButton() { ScrollTasks(SB_LINEUP); }
    void OnUpdateBack(CCmdUI* ui);
    void OnUpdateForward(CCmdUI* ui);
    void OnUpdateClose(CCmdUI* ui);
    void OnUpdatePages(CCmdUI* ui) { ui->Enable(TRUE); }
    void OnCloseCommand();
    // Buttons 23-25 hide with one page or another navigation control; Back and Forward follow the history.
    void UpdateCaptionButtons();
    void OnScrollDownButton() { ScrollTasks(SB_LINEDOWN); }
    DECLARE_MESSAGE_MAP()

protected:
    std::vector<std::unique_ptr<CKTTasksPanePage>> m_pages;
    std::vector<int> m_history;
    int m_nCurrentHistory = -1;
    BOOL m_bHideSingleGroupCaption = FALSE;
    BOOL m_bTrackingLeave = FALSE;
    std::vector<std::unique_ptr<CKTTasksPaneGroup>> m_groups;
    CKTTasksPaneTask* m_pHotTask = nullptr;
    CKTTasksPaneTask* m_pPressedTask = nullptr;
    CKTTasksPaneTask* m_pFocusedTask = nullptr;
    CKTTasksPaneGroup* m_pHotGroupCaption = nullptr;
    CKTTasksPaneGroup* m_pPressedGroupCaption = nullptr;
    CKTTasksPaneGroup* m_pFocusedGroupCaption = nullptr;
    CKTTasksPaneGroup* m_pMeasuredGroup = nullptr;
    CString m_strCaption;
    HWND m_hwndHeader = nullptr;
    HWND m_hwndFooter = nullptr;
    HFONT m_hFont = nullptr;  // null: the toolkit's default GUI font
    CFont m_fontTask;         // the set font, attached (not owned) while set
    CKTScrollBar m_wndScrollVert;
    CKTTasksPaneScrollButton m_wndScrollUp;
    CKTTasksPaneScrollButton m_wndScrollDown;
    CFont m_fontBold, m_fontBoldUnderline, m_fontUnderline;
    CImageList m_images;
    CImageList m_imagesDisabled;
    CSize m_sizeIcon;
    BOOL m_bGroupsCollapsible = TRUE;
    CRect m_rectTasks;
    BOOL m_bNavigationToolbar = FALSE;
    BOOL m_bHistoryMenus = FALSE;
    UINT m_uiToolbarBitmap = 0;  // 0: the built-in strip
    CSize m_sizeToolbarImage{0, 0}, m_sizeToolbarButton{0, 0};
    CKTTasksPaneToolBar m_wndToolBar;
    CKTTaskPaneTabWnd m_wndTabs;
    CRect m_rectNavigation;
    HWND m_hCaptionTips = nullptr;
    BOOL m_bUseScrollButtons = TRUE;
    BOOL m_bScrollButtonsDrawnByPane = TRUE;
    CRect m_rectScrollUp, m_rectScrollDown;
    int m_nAutoScroll = 0;
    int m_nScrollButtonHeight = 0;
    int m_nScrollPos = 0, m_nScrollMax = 0, m_nScrollPage = 0;
    int m_nRowStep = 0;
    BOOL m_bAnimationEnabled = TRUE;
    CKTTasksPaneGroup* m_pAnimatedGroup = nullptr;
    CSize m_sizeAnimated;
    int m_nAnimatedHeight = 0;
    int m_metrics[kMetricCount];
    BOOL m_bUseLookInsets = TRUE;
    BOOL m_bWrapTasks = FALSE, m_bWrapLabels = FALSE;
    BOOL m_bHotEventRaised = FALSE;
    int m_nPanRemainder = 0;
    HMENU m_hPagesMenu = nullptr;
    BOOL m_bCaptionMenuOpen = FALSE;  // the pages menu is open from a caption button
    BOOL m_bTabWindow = FALSE;
    BOOL m_bCaptionNavigationHidden = TRUE;  // as the last caption paint left the Back, Forward and pages buttons
    BOOL m_bTabIcons = FALSE;
    BOOL m_bSettingText = FALSE;  // the pane sets its own window text
    std::pair<WPARAM, LPARAM> m_relayed{0, 0};  // the command OnOK and OnCancel pass on
    BOOL m_bRelayingCommand = FALSE;
    CString m_strCreating;  // the caption CreatePaneEx was given, read at WM_CREATE
    int m_nDpi = 0;               // the DPI the window heights were given at
};

// Registers the tasks pane's runtime classes with the framework's class list.
void RegisterTasksPaneRuntimeClasses();
