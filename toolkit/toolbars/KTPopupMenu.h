// The window of every drop-down and context menu: a borderless top-level
// mini frame around one popup menu bar. It places itself over the monitor's
// work area next to its parent button (flipping sides when there is no
// room), forms chains with the popups of its items' sub-menus, tells the
// owning frame when it becomes active, and deletes itself with its window.
// Thread contract: user-interface thread only.
#pragma once

#include <memory>

#include "platform/afxframe/CMiniFrameWnd.h"
#include "platform/afxwin/CScrollBar.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTPopupMenuLookQueries.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"

class CKTBreadcrumb;
class CKTMenuPage;
class CKTShadowWnd;
class CToolTipCtrl;
class CKTToolBar;
class CKTToolbarMenuButton;

class CKTPopupMenu : public CMiniFrameWnd, public CKTPopupMenuLookQueries {
    DECLARE_DYNCREATE(CKTPopupMenu)

public:
    enum DropDirection { kDropNone = 0, kDropDown = 1, kDropUp = 2, kDropRight = 3, kDropLeft = 4 };
    // The first recent-file command and the text of its placeholder item.
    static constexpr UINT kFirstRecentFileCommand = 0xE110;

    CKTPopupMenu();
    ~CKTPopupMenu() override;
    CKTPopupMenu(const CKTPopupMenu&) = delete;
    CKTPopupMenu& operator=(const CKTPopupMenu&) = delete;

    // ---- creation ----
    // Creates and shows the popup at (x, y) in screen coordinates (-1, -1:
    // the parent's client origin + (5, 5)) with the menu's items (the popup
    // destroys the handle unless told to keep it). On FALSE the caller
    // deletes the object. FALSE when
    // the window could not be created, the menu could not be read or the
    // frame refused the popup.
    virtual BOOL CreatePopup(CWnd* parent, int x, int y, HMENU menu, BOOL locked = FALSE,
                             BOOL ownMessageWindow = FALSE);
    // The bar the popup shows: its own, or the one a derived popup embeds.
    virtual CKTPopupMenuBar* GetMenuBar() { return &m_wndMenuBar; }
    const CKTPopupMenuBar* GetMenuBar() const { return const_cast<CKTPopupMenu*>(this)->GetMenuBar(); }
    virtual BOOL IsBarKeptOpen() const { return FALSE; }
    // The element that opened the popup is being edited: the keys stay with its edit window.
    virtual BOOL IsOwnerEditing() const { return FALSE; }
    // The opening animation is over and no scrolling runs.
    virtual BOOL IsIdle() const { return m_bAnimationIsDone && m_iScrollMode == 0; }
    // The window of the parent button, with the button's rectangle in its
    // client coordinates; null without a parent button.
    virtual CWnd* GetParentArea(CRect& rect) const;
    // Popups that answer TRUE close when a sub-menu of theirs closes.
    virtual BOOL ClosesWithSubMenu() const { return FALSE; }
    // The height of one row.
    virtual int GetBarMetric() const { return GetMenuBar()->GetRowHeight(); }
    // Derived popups may claim points outside their window as their own.
    virtual BOOL IsPointInCustomArea(CPoint /*screen*/) const { return FALSE; }
    // A list shows a scroll bar instead of scroll buttons.
    virtual BOOL UsesScrollBar() const { return GetMenuBar()->m_bListMode; }
    // The popup was closed by the Escape key.
    BOOL IsClosedByEscape() const { return m_bClosedByEscape; }
    // Whether a dialog that starts while this popup is active closes it (a
    // popup that hosts the dialog itself answers no).
    virtual BOOL IsClosedByDialogInit() const { return TRUE; }
    // Fills the bar from the menu handle, puts in the recent files, runs the
    // command UI, tells the frame and places the popup.
    virtual BOOL BuildItems();
    // Runs the command-update handlers of the rows: the bar's command target
    // when it is a frame, else this popup's own routing (which ends at the
    // message window). A row without a handler keeps its state.
    virtual void UpdateCommandUI();
    // The mini frame's routing, then the message window's.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    // Every item of the bar cancels its mode (open sub-menus close).
    void CancelItemsMode();
    // ---- the bar's items, as the bar's own operations give them ----
    // A copy of the button at the index (-1 appends); its index or -1.
    int InsertItem(const CKTToolbarMenuButton& button, int index = -1);
    int InsertSeparator(int index = -1);
    BOOL RemoveItemByIndex(int index);
    void RemoveAllItems();
    // The item at the index; null outside the bar or for another kind.
    CKTToolbarMenuButton* ButtonAt(int index) const;
    int GetItemCount() const;
    // In customisation mode the bar's items go back into the parent button.
    virtual void UpdateParentButtonItems();
    virtual BOOL IsRecentlyUsedFilterAllowed() const;
    virtual int GetBorderSize() const;
    // Size and place the popup over the work area.
    void RecalcLayout(BOOL notify = TRUE) override;
    virtual void LayoutAndPosition();

    // ---- the chain ----
    void SetParentButton(CKTToolbarMenuButton* button) { m_pParentBtn = button; }
    CKTToolbarMenuButton* GetParentButton() const { return m_pParentBtn; }
    // The index of the parent button on its bar; -1 without one.
    int ParentButtonIndex() const;
    CKTToolBar* GetParentToolBar() const;
    // The toolbar (not a popup's bar) whose button opened this popup; null for none.
    CKTToolBar* OwningToolBar() const;
    static CKTPopupMenu* GetParentPopupMenu(const CKTPopupMenu* popup);
    // The popup that holds the chain now, when its window is visible.
    static CKTPopupMenu* ActivePopup();
    static CKTPopupMenu* GetActiveMenu() { return m_pActivePopupMenu; }
    static void SetActiveMenu(CKTPopupMenu* menu) { m_pActivePopupMenu = menu; }

    // ---- the ribbon's floating mini toolbar (a popup of the ribbon's) ----
    // The open mini toolbar registers itself (null: none open).
    static void SetMiniToolbar(CKTPopupMenu* popup) { s_pMiniToolbar = popup; }
    static CKTPopupMenu* GetMiniToolbar() { return s_pMiniToolbar; }
    // While a mini toolbar is open: the first visible popup of the active
    // chain that is marked as opened for it; null otherwise.
    static CKTPopupMenu* FindFlaggedPopup();
    BOOL m_bOpenedForMiniToolbar = FALSE;
    // Tells the frame that the popup (null: none) becomes active; a refused
    // popup is closed and FALSE returned.
    static BOOL ActivatePopupMenu(CFrameWnd* frame, CKTPopupMenu* popup);
    // Closes the popup: the parent popup becomes active again, or the frame
    // hears that none is; with returnFocus the parent toolbar takes the focus.
    static void CloseMenu(CKTPopupMenu* popup, BOOL returnFocus = FALSE);
    // Gives the themed dialog that owns the popup's message window (else the
    // one that is the thread's main window) the popup as its active popup,
    // or, without set, takes it back when it is still the active one. FALSE
    // when no such dialog was found.
    static BOOL SetDialogActivePopup(CKTPopupMenu* popup, BOOL set);
    // Switches the hiding of rarely used commands off while this popup lives.
    void SuspendRecentlyUsed();
    BOOL IsRecentlyUsedSuspended() const { return m_bRecentlyUsedSuspended; }
    // The class-wide corner type the popups ask the system for (0 default,
    // 1 square, 2 round, 3 small round).
    static void SetRequestedCornerType(int type) { m_nRequestedCornerType = type; }
    virtual int GetRequestedCornerType() const { return m_nRequestedCornerType; }
    // The system draws this popup's rounded corners and shadow.
    BOOL HasSystemCorners() const { return m_bSystemCorners; }
    void CloseMenu(BOOL returnFocus = FALSE) { CloseMenu(this, returnFocus); }
    // The popup menu bar of the chain (this popup's, its parents', or the
    // toolbar that opened the root) under the screen point; null for none.
    static CWnd* FindMenuBarAtPoint(CKTPopupMenuBar* bar, CPoint screen);
    // A list popup is told which command its user chose.
    virtual void OnChooseItem(UINT /*command*/) {}
    // The frame told about the popup: the toolbars' frame, else the top-level
    // frame above the popup (null when there is none).
    CFrameWnd* NotifyFrame() const;
    // WM_COMMAND (WM_SYSCOMMAND for system commands) to the message window.
    BOOL PostCommand(UINT command);

    CWnd* GetMessageWnd() const { return m_pMessageWnd; }
    void SetMessageWnd(CWnd* window) { m_pMessageWnd = window; }
    // The breadcrumb this popup was shown for, while it still lives; null otherwise.
    CKTBreadcrumb* ShownForBreadcrumb() const;
    void SetDropDirection(int direction) { m_DropDirection = direction; }
    int GetDropDirection() const { return m_DropDirection; }
    void SetCloseParents(BOOL on) { m_bAutoDestroyParent = on; }
    BOOL IsClosing() const { return m_bIsClosing; }
    BOOL IsFlipped() const { return m_bFlipped; }
    BOOL IsScrollable() const { return m_bScrollable; }
    // Content taller than the popup was made: its rows are reached by scrolling.
    void EnableScrolling() { m_bScrollable = TRUE; }
    BOOL IsHeightLimited() const { return m_bHeightLimited; }
    CPoint GetPosition() const { return m_ptLocation; }
    CSize GetFinalSize() const { return m_FinalSize; }
    HMENU GetHMenu() const { return m_hMenu; }
    // The menu handle stays the caller's.
    void KeepMenuHandle() { m_bDestroyMenu = FALSE; }
    // The menu page that shows this popup for editing; told when it closes.
    void SetCustomizePage(CKTMenuPage* page) { m_pCustomizePage = page; }

    // ---- animation and shadow ----
    enum AnimationType { kNoAnimation = 0, kUnfold = 1, kSlide = 2, kFade = 3, kSystemAnimation = 999 };
    static constexpr UINT kAnimationTimer = 1;
    static void SetAnimationType(int type) { m_AnimationType = type; }
    static int GetAnimationType() { return m_AnimationType; }
    // 999 resolved by the system's menu settings (none, fade or slide).
    static int EffectiveAnimationType();
    static void SetAnimationSpeed(int milliseconds) { m_AnimationSpeed = milliseconds; }
    BOOL IsAnimationDone() const { return m_bAnimationIsDone; }
    // The part of the final image shown so far, and the fade's percentage.
    CSize GetAnimationSize() const { return m_AnimSize; }
    int GetFadePercent() const { return m_iFadePercent; }
    int GetShadowDepth() const { return m_iShadowSize; }
    // Popups that answer TRUE (floating mini toolbars) cast their shadow
    // through a layered window and go when the user types or scrolls elsewhere.
    virtual BOOL HasLayeredShadow() const { return FALSE; }
    // The popup casts its shadow from a layered window of its own instead of
    // drawing it around itself: popups with a layered shadow, and others that
    // ask for one.
    virtual BOOL UsesShadowWindow() const { return HasLayeredShadow(); }
    CKTShadowWnd* GetShadowWindow() const { return m_pShadowWnd; }
    // Passes the state to the shadow window unless an unfolding or sliding
    // opening still holds it back.
    void SetShadowActive(BOOL active);
    // Refreshes the saved screen under the shadow strips that meet `screenRect`
    // (screen coordinates; null: the whole shadow) and paints the shadow anew.
    void RedrawShadow(const CRect* screenRect = nullptr);
    // RedrawShadow for every visible popup of the open chain, from the active
    // popup up through its parents.
    static void RedrawAllShadows(const CRect* screenRect = nullptr);
    // When shadows may not reach past the frame and this one would, the
    // popup loses its shadow (and, unless told not to, shrinks to its size
    // without it); otherwise the frame is brought up to date beneath it.
    void FitShadowToFrame(BOOL noResize = FALSE);
    // Lays the rows out and repaints as a user resize does, then fits the shadow.
    void RelayoutForResize();
    // Whether the popup with its shadow lies inside its top-level window.
    BOOL IsInsideFrame() const;
    virtual void DrawBackground(CDC* dc);
    virtual void DrawAnimationFrame(CDC* dc);
    // Inside the border: the tear-off strip, the scroll buttons of a popup
    // without a scroll bar, and the resize gripper.
    void DrawFrameParts(CDC* dc, const CRect& inside);

    // ---- list mode ----
    // A scrollable popup whose bar is in list mode scrolls by a vertical
    // scroll bar (id 1) along its right edge instead of the scroll buttons.
    static constexpr UINT kScrollBarId = 1;
    BOOL IsListMode() const { return GetMenuBar()->m_bListMode; }
    // Places (or creates) the scroll bar and sets its range, page and position.
    void UpdateScrollBar();
    CScrollBar& GetScrollBar() { return m_wndScrollBar; }
    // The last first row the scroll bar reaches.
    int ScrollMaximum();

    // ---- side strip ----
    enum SideStripSide { kStripLeft = 0, kStripRight = 1, kStripTop = 2, kStripBottom = 3 };
    // A band along one edge that the owning frame draws (null width: none).
    // The gutter flag counts for the top and bottom only: the strip then
    // leaves the bar's image column to the bar's background. Lays out again.
    void SetSideStrip(int width, int side = kStripLeft, BOOL gutter = FALSE);
    int GetSideStripWidth() const { return m_iSideStripWidth; }
    int GetSideStripSide() const { return m_iSideStripSide; }
    BOOL IsSideStripGutter() const { return m_bSideStripGutter; }
    // The strip's band in client coordinates, border included; empty for none.
    CRect SideStripRect() const;
    // The owning frame draws the strip through its hook; FALSE when the popup
    // has no frame (the strip is then filled with the button face).
    virtual BOOL DrawSideStrip(CDC* dc, const CRect& rect);

    // ---- scrolling, resizing, tear-off ----
    static constexpr UINT kScrollTimer = 2;
    static constexpr UINT kScrollDelay = 80;
    BOOL IsScrollUpAvailable() const;
    // A ribbon popup answers from its panel's layout: its bar holds no buttons.
    virtual BOOL IsScrollDnAvailable() const;
    // The first row at which the last row has just come into view: where the
    // wheel, the keys and the scroll buttons all stop. A popup whose bar
    // holds no buttons has no such row and answers -1.
    int LastFirstRow() const;
    // Scrolling down is available and the last first row not yet reached.
    BOOL CanScrollFurtherDown() const;
    // Places the bar and the scroll buttons; TRUE when a button moved.
    BOOL RecalcScrollLayout(BOOL force = FALSE);
    const CRect& ScrollUpRect() const { return m_rectScrollUp; }
    const CRect& ScrollDownRect() const { return m_rectScrollDn; }
    int ScrollDirection() const { return m_iScrollMode; }
    // (0, 0) turns resizing off; a width of 0 resizes only vertically.
    void SetResizable(CSize minimum);
    // Resizable by height only, down to the height given (gripper included).
    void SetVerticalResizable(int minimumHeight);
    BOOL IsResizable() const { return m_bIsResizable; }
    // The smallest size the user may resize to (the gripper included); (0, 0) when not resizable.
    CSize GetMinResizeSize() const { return m_sizeMinResize; }
    const CRect& GripperRect() const { return m_rectResize; }
    const CRect& TearOffRect() const { return m_rectTearOffCaption; }
    // Rebuilds a filtered popup with all its commands.
    void ShowAllCommands();
    // The popup's show-all flag: while it is set the popup's menu is built
    // with every command, rarely used ones included.
    void SetShowAllItems(BOOL on) { m_bShowAllItems = on; }
    BOOL IsShowAllItems() const { return m_bShowAllItems; }
    // Sets the flag and shows every item at once: an open popup whose bar
    // left commands out is rebuilt with all of them (the menus' show-all
    // switch stays as it is).
    void ShowAllItems();
    // A menu that hides rarely used commands ends with the show-all row.
    void AddShowAllRow();
    // Turns the menu dragged off its tear-off strip into a floating bar of
    // the frame (an existing one with the parent button's tear-off id moves
    // to the point instead); FALSE without such a button, without a frame
    // that keeps torn-off bars, or when the frame refuses the bar.
    virtual BOOL TearOff(CPoint screenPoint);
    // A toolbar child of the frame with the menu's items, the id and the
    // title; null without a menu or when it cannot be made.
    virtual CKTToolBar* CreateTearOffBar(CFrameWnd* frame, UINT id, LPCSTR title);
    // A bar whose tear-off was given up leaves the frame's list and goes.
    void DropTornOffBar(CFrameWnd* frame, CKTToolBar* bar);
    // Called after a key moved the highlight of a bar in list mode, with the
    // hot row; nothing here. IsInHotChange is set during the call.
    virtual void OnChangeHot(int /*hot*/) {}
    // Runs that hook with the bar's hot row (list mode only); the bar calls
    // it whenever its hot row changes, by key or by mouse.
    void TellHotChange();
    // The tear-off strip's tooltip (made with the first layout that shows
    // the strip), or null; while its tip shows the strip looks hot.
    CToolTipCtrl* GetTearOffTip() const { return m_pTearOffTip; }
    BOOL IsTearOffHot() const { return m_bTearOffHot; }
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL IsInHotChange() const { return m_bInHotChange; }
    BOOL IsTornOff() const override { return m_bTornOff; }

    // ---- what the looks ask of the frame ----
    // The parent button in this popup's client coordinates and the side the
    // popup opened on; FALSE for items of other popups, buttons that decline,
    // popups without a side and while a toolbar is customised.
    BOOL GetJoinedButton(CRect& button, int& direction) const override;
    // For a sub-menu of a customisation popup opened from its add-or-remove
    // item (left to right only): both window rectangles and the first item.
    BOOL GetCustomizeParent(CRect& window, CRect& parentWindow, CRect& firstItem) const override;
    BOOL IsOpenedByCustomizeButton() const override;
    BOOL IsOpenedFromMenuBar() const override;
    // A toolbar's customise menu: opened by its customise button, or marked
    // so by the creator (a floating bar's caption menu).
    BOOL IsCustomizePopup() const { return m_bCustomizePopup || IsOpenedByCustomizeButton(); }
    void SetCustomizePopup(BOOL on) { m_bCustomizePopup = on; }
    // How the items' image column is laid out: kImageColumnSingle after
    // construction; kImageColumnDouble for a menu whose items show a check
    // box column before their image column (the add-or-remove-buttons menu),
    // whose bar's image column is then twice as wide.
    static constexpr int kImageColumnDouble = 0, kImageColumnSingle = 2;
    int GetImageColumnMode() const { return m_nImageColumnMode; }
    void SetImageColumnMode(int mode) { m_nImageColumnMode = mode; }

    // The height of an item row given the bar's own text row height (a list
    // in a larger font asks for more).
    virtual int GetRowHeight(int barHeight) { return barHeight; }
    // The font the items are drawn (and measured) in; null: the bar's own.
    virtual HFONT GetItemFont() const { return nullptr; }
    // An item's text drawn by the popup instead of the item (TRUE when it
    // drew it); the DC holds the item's font and text colour.
    virtual BOOL DrawItemText(CDC* /*dc*/, const CKTToolbarMenuButton& /*item*/, const CRect& /*rect*/,
                              BOOL /*highlighted*/)
    {
        return FALSE;
    }

    // ---- highlighted words ----
    // Replaces the class-wide words shown highlighted in menu texts; a
    // background of -1 turns the highlighting off, kLookColor takes the
    // colour from the look (the system's highlight colours).
    static constexpr COLORREF kLookColor = 0xFF000000;
    static void SetHighlightWords(const CStringList& words, COLORREF background = kLookColor,
                                  COLORREF text = kLookColor);
    // Words are set and the highlighting is on.
    static BOOL HasHighlightWords();
    static const CStringList& HighlightWords();
    // The colours to draw them in, resolved.
    static COLORREF HighlightBackground();
    static COLORREF HighlightText();

    // ---- accessibility ----
    // The popup is a focused menu popup whose one child is its bar (the bar's
    // client object); its name is the parent button's text without '&'
    // ("PopupMenu" when there is none). Other children are the bar's.
    HRESULT get_accParent(IDispatch** parent) override;
    HRESULT get_accChildCount(long* count) override;
    HRESULT get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accState(VARIANT child, VARIANT* state) override;
    // The name the popup gives itself.
    CString AccessibleName() const;

    // Where a screen point lies: 0 inside, 1 right shadow, 2 bottom shadow,
    // 3 side strip, 4 outside, 5 the tear-off strip.
    virtual int HitTestArea(CPoint screen) const;

    // Per popup settings the creator may give before CreatePopup.
    BOOL m_bRightAlign = FALSE;  // extends to the left of the point
    int m_iMaxHeight = -1;       // -1: none
    BOOL m_bTrackMode = FALSE;
    int m_nExtraTopMargin = 0;
    BOOL m_bFitToWorkArea = TRUE;

    // Class-wide: every popup right to left; topmost popups.
    static BOOL m_bForceRTL;
    static BOOL m_bAlwaysOnTop;
    // Class-wide: a shadow may reach past the popup's top-level window.
    static BOOL m_bShadowsOutsideFrame;
    static int m_nMinWidth;
    // Class-wide: the tools-menu placeholder row stays while there are no
    // user tools.
    static BOOL m_bKeepToolsPlaceholder;

protected:
    int OnCreate(LPCREATESTRUCT create);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    int OnMouseActivate(CWnd* desktop, UINT hitTest, UINT message);
    // Escape closes, Left closes a sub-menu, Right opens the hot item's
    // sub-menu; other keys go to the bar.
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnPaint();
    void OnTimer(UINT_PTR id);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    // The tear-off strip shows the size-all cursor.
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    LRESULT OnNcHitTest(CPoint point);
    // The active popup scrolls a row per wheel line.
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    // Leaving the application closes the popup.
    void OnActivateApp(BOOL active, DWORD thread);
    void OnNcLButtonDown(UINT hitTest, CPoint point);
    // The user's resize loop, with the mouse captured until the button goes up.
    void ResizeLoop();
    void ScrollStep();
    // Scrolls the hot row into view.
    void ShowHotRow();
    // Makes the strip's tooltip once, or moves its tool to the strip.
    void UpdateTearOffTip();
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnWindowPosChanged(WINDOWPOS* position);
    // The scroll bar's codes move the bar's first row (codes above 7 ignored).
    void OnVScroll(UINT code, UINT position, CScrollBar* scrollBar);
    BOOL OnEraseBkgnd(CDC* dc);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

protected:

    // Puts the recent files in place of their placeholder.
    void InsertRecentFiles();
    // Replaces the tools-menu placeholder rows by the user tools.
    void InsertUserTools();
    BOOL IsRightToLeft() const;
    void FitHorizontally(const CRect& work, int& x, int cx);
    void FitVertically(const CRect& work, int& y, int& cy);
    // The parts of the parent button under the shadow strips of the popup's
    // window rectangle (screen) are painted again at once.
    void RepaintParentUnderShadow(const CRect& window);
    // The right (left in right-to-left layout) and bottom shadow strips, client coordinates.
    void ShadowStrips(CRect& side, CRect& bottom) const;
    // Grows (shrinks when negative) the window by `grow` on the shadow's sides, without redrawing.
    void ResizeBy(int grow);
    // A popup above the work area's top opens below its parent button.
    void FitBelowWorkAreaTop(const CRect& work, int& y, int& cy);
    // A button on a floating menu bar whose buttons wrap: the popup opens on
    // the side the bar gives for the button.
    void PlaceBesideFloatingMenuBar(const CRect& work, int& x, int& y, int cx, int cy);
    // Where the look asks for it, a sub-menu of a popup showing all its
    // commands opens level with its parent item.
    void AlignWithParentItem(int& x, int& y, int cx);
    // The steps of WM_DESTROY that tell others the popup went.
    void RestoreRecentlyUsed();
    // A toolbar (not a popup's bar) without the focus leaves its menu mode
    // when no popup is active any more; nothing when its window is gone.
    void LeaveParentMenuMode(HWND toolbarWindow);
    // The parent button lies on a horizontal toolbar (not a popup's bar);
    // with menuBarOnly, on a horizontal menu bar.
    BOOL ParentOnHorizontalBar(BOOL menuBarOnly = FALSE) const;

protected:
    // A popup of a kind that embeds a bar of its own kind hands it to the
    // base, which then works on that bar (the popup's own stays unmade).
    explicit CKTPopupMenu(CKTPopupMenuBar& bar);

private:
    // The dialog drop-down sizes, shadows and animates itself on these fields.
    friend class CKTDlgPopupMenu;
    std::unique_ptr<CKTPopupMenuBar> m_pOwnMenuBar;

protected:
    CKTPopupMenuBar& m_wndMenuBar;

protected:
    // The state derived popups (dialog popups) lay themselves out by.
    HMENU m_hMenu = nullptr;
    BOOL m_bDestroyMenu = TRUE;
    CKTMenuPage* m_pCustomizePage = nullptr;  // not owned
    CKTToolbarMenuButton* m_pParentBtn = nullptr;  // not owned
    CWnd* m_pMessageWnd = nullptr;                 // not owned
    CPoint m_ptLocation{0, 0};
    CPoint m_ptLocationInitial{0, 0};
    CSize m_FinalSize{0, 0};
    int m_DropDirection = kDropNone;
    BOOL m_bFlipped = FALSE;
    BOOL m_bIsClosing = FALSE;
    BOOL m_bAutoDestroyParent = TRUE;
    BOOL m_bHeightLimited = FALSE;
    BOOL m_bScrollable = FALSE;
    BOOL m_bClosedByEscape = FALSE;
    int m_nLayoutCount = 0;
    BOOL m_bSystemCorners = FALSE;
    BOOL m_bAlignedWithItem = FALSE;  // placed level with its parent item
    CRect m_rectParentItem{0, 0, 0, 0};  // that item, in screen coordinates
    BOOL m_bRecentlyUsedSuspended = FALSE;
    BOOL m_bSavedRecentlyUsed = FALSE;
    BOOL m_bShowAllItems = FALSE;
    // Builds the shown popup's items again in place (hidden meanwhile).
    void RebuildShownItems();
    static int m_nRequestedCornerType;

    int GripperHeight() const;
    // One animation tick; the last one shows the bar.
    void AnimationStep();
    BOOL WillAnimate() const;
    // An unfolding or sliding popup shows its shadow window only once it
    // stands; a fading one shows it at once.
    BOOL ShadowWaitsForAnimation() const;

    CRect m_rectScrollUp{0, 0, 0, 0}, m_rectScrollDn{0, 0, 0, 0};
    int m_iScrollMode = 0;  // -1 up, 1 down
    CKTWheelAccumulator m_wheel;
    BOOL m_bIsResizable = FALSE, m_bIsResizing = FALSE, m_bWasResized = FALSE, m_bResizeTop = FALSE;
    CSize m_sizeMinResize{0, 0}, m_sizeCurrent{0, 0};
    CRect m_rectResize{0, 0, 0, 0};
    CRect m_rectTearOffCaption{0, 0, 0, 0};
    BOOL m_bTearOffTracking = FALSE, m_bTearOffHot = FALSE;
    BOOL m_bInHotChange = FALSE;
    CToolTipCtrl* m_pTearOffTip = nullptr;  // owned, through the tooltip manager
    CScrollBar m_wndScrollBar;
    CWnd& Bar();
    int m_iSideStripWidth = 0;
    int m_iSideStripSide = kStripLeft;
    BOOL m_bSideStripGutter = FALSE;
    // The client area less the shadow and the border.
    CRect FramedArea() const;
    BOOL m_bTornOff = FALSE;  // a tear-off made a floating bar of this menu
    BOOL m_bCustomizePopup = FALSE;
    int m_nImageColumnMode = kImageColumnSingle;

    BOOL m_bAnimationIsDone = TRUE;
    BOOL m_bDisableAnimation = FALSE;
    CSize m_AnimSize{0, 0};
    int m_iFadePercent = 0;
    BOOL m_bGrowsFromLeft = TRUE, m_bGrowsFromTop = TRUE;
    DWORD m_dwStartTick = 0;
    int m_iShadowSize = 0;
    CKTShadowWnd* m_pShadowWnd = nullptr;  // destroyed with the popup's window
    CBitmap m_bmpShadowBottom, m_bmpShadowRight;
    HBITMAP m_bmpScreen = nullptr, m_bmpMenu = nullptr, m_bmpBlend = nullptr;
    CSize m_sizeAnimationImage{0, 0};  // the size the three images were made for
    void* m_pScreenBits = nullptr;
    void* m_pMenuBits = nullptr;
    void* m_pBlendBits = nullptr;

    static int m_AnimationType;
    static int m_AnimationSpeed;

private:
    BOOL m_bCreating = FALSE;
    BOOL m_bInCreatePopup = FALSE;
    static CKTPopupMenu* m_pActivePopupMenu;
    static CKTPopupMenu* s_pMiniToolbar;
};

// Lets the utilities ask which popup menu is open; called once at start-up
// (and by tests).
void KTInstallPopupMenuQuery();
