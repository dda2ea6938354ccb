// The toolkit's single-document frame: a class-library frame that embeds a
// frame implementation and a dock manager and routes its messages and
// overridable operations to them, so toolbars, docking panes and saved
// layouts work in a plain SDI application. The application's main frame
// derives from it.
#pragma once

#include "platform/afxframe/CFrameWnd.h"
#include "platform/controls/CommCtrl.h"
#include "platform/mfc/List.h"
#include "toolkit/core/KTRegisteredMessage.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/themes/KTFrameCaptionLookQueries.h"

class CKTRibbonBar;
class CKTBaseControlBar;
class CKTControlBar;
class CKTToolbarButton;
class CKTBaseRibbonElement;
class CKTSearchResults;
class CKTPopupMenu;
class CKTToolBar;
class CKTToolbarMenuButton;
class CKTMiniFrameWnd;
class COleClientItem;
struct CKTWindowsNavigatorItem;

// Posted to a frame after it entered or left a print preview (wParam: on).
extern KTRegisteredMessage VIVI_POSTSETPREVIEWFRAME;

class CKTFrameWnd : public CFrameWnd, public CKTFrameCaptionLookQueries {
    DECLARE_DYNCREATE(CKTFrameWnd)

public:
    CKTFrameWnd();
    ~CKTFrameWnd() override;

    CKTRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }
    // The ribbon status bar registered with the frame; null without one.
    CKTRibbonBar* GetRibbonStatusBar() const { return m_pRibbonStatusBar; }
    // The frame keeps the system's caption styles (a process-wide option,
    // off in this system: a look that draws frames paints the caption).
    BOOL KeepsStandardCaption() const { return kKeepsStandardCaption; }
    static constexpr BOOL kKeepsStandardCaption = FALSE;
    KTFrameCaptionState GetCaptionState() const override;

    CKTFrameImpl& Impl() { return m_Impl; }
    // The window as a toolkit frame; null for any other window.
    static CKTFrameWnd* FromWindow(CWnd* window);
    CKTDockManager& DockManager() { return m_dockManager; }

    // ---- overrides ----
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL LoadFrame(UINT resourceId, DWORD defaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* parent = nullptr, CCreateContext* context = nullptr) override;
    void RecalcLayout(BOOL notify = TRUE) override;
    BOOL NegotiateBorderSpace(UINT borderCmd, LPRECT borderRect) override;
    void OnSetPreviewMode(BOOL preview, CPrintPreviewState* state) override;

    // ---- frame hooks ----
    virtual void AdjustDockingLayout(HDWP batch = nullptr);
    virtual void AdjustClientArea();
    // A floating frame moved: the dock manager docks it where it was dropped.
    virtual BOOL OnMoveMiniFrame(CKTMiniFrameWnd* frame);
    // Appends the frame's document: its active view, the frame's title, the
    // document's path without extension and the frame's icon (KTFrameWndDocuments.cpp).
    virtual void GetDocumentWindows(CList<CKTWindowsNavigatorItem*, CKTWindowsNavigatorItem*>& list);
    virtual void SetFocusTo(HWND window);
    // The item active in place in the active view's document; none in a print preview.
    virtual COleClientItem* GetInPlaceActiveItem();
    // With a look that paints the caption, a changed title repaints it.
    void OnUpdateFrameTitle(BOOL addToTitle) override;

    // ---- what the buttons of the frame's bars ask (derived frames answer) ----
    // A tooltip of the frame's own for a button; FALSE: none.
    virtual BOOL OnToolHitTestHook(const CKTToolbarButton&, CWnd*, TOOLINFO*) { return FALSE; }
    // The text of the ribbon element behind a menu item; FALSE without a ribbon or element.
    virtual BOOL GetMenuItemTooltip(const CKTToolbarButton& button, CString& text);
    // The size of a badge the owner object draws; (-1, -1): the look's size.
    virtual CSize GetBadgeSizeHook(UINT, ULONGLONG, const CKTToolbarButton&) { return CSize(-1, -1); }
    virtual void OnDrawBadge(CDC*, const CRect&, const CKTToolbarButton&, UINT, ULONGLONG) {}
    // The same for a badge on a ribbon element.
    virtual CSize GetBadgeSizeHook(UINT, ULONGLONG, const CKTBaseRibbonElement&) { return CSize(-1, -1); }
    virtual void OnDrawBadge(CDC*, const CRect&, const CKTBaseRibbonElement&, UINT, ULONGLONG) {}

    // ---- what the frame's popup menus ask (derived frames answer) ----
    // Draws a menu item's image the item has none of its own for: the image
    // of the ribbon element with the item's command; TRUE when drawn, FALSE
    // without a ribbon.
    virtual BOOL OnDrawMenuImage(CDC* dc, const CKTToolbarMenuButton& button, const CRect& rect);
    // Draws a popup's side strip (its logo) into the rectangle.
    virtual void OnDrawMenuLogo(CDC*, CKTPopupMenu*, const CRect&) {}
    // A menu torn off a popup became the bar; FALSE refuses it.
    virtual BOOL OnTearOffMenu(CKTPopupMenu*, CKTToolBar*) { return TRUE; }

    // ---- menus, prompts and the command search ----
    // The class library's prompt for ids below 0xFFFFFF88; nothing above.
    void GetMessageString(UINT id, CString& message) const override;
    // The frame keeps no menu of its own while its menu bar shows the menu.
    void OnUpdateFrameMenu(HMENU menuAlt) override;
    virtual void SearchCommands(const CStringList& words, CKTSearchResults& results, int limit);
    // A toolbar's add-or-remove menu is being filled: the bar's original
    // buttons it no longer holds go in; TRUE.
    virtual BOOL OnShowCustomizePopup(CKTPopupMenu* popup);

    // ---- the dock manager's family ----
    BOOL RegisterBar(CKTBaseControlBar* bar, BOOL tail = TRUE);
    // The ribbon bar is going: the frame and its dock manager let it go.
    void ForgetRibbonBar(CKTRibbonBar* bar);
    void DockBarAt(CKTControlBar* bar, UINT dockBarId, LPCRECT rect = nullptr);
    BOOL EnableDockSides(DWORD alignment);
    BOOL EnableAutoHideSides(DWORD alignment, BOOL option = TRUE);
    CKTBaseControlBar* FindBarById(UINT id) const;
    BOOL InsertBarRelative(CKTBaseControlBar* bar, CKTBaseControlBar* anchor, BOOL after);
    BOOL DockSideAtPoint(CPoint point, DWORD& alignment, BOOL& outerEdge) const;
    void ShowControlBar(CKTBaseControlBar* bar, BOOL show, BOOL delay, BOOL activate);
    void RemoveBar(CKTBaseControlBar* bar, BOOL destroy = FALSE, BOOL adjustLayout = FALSE, BOOL autoHide = FALSE,
                   CKTBaseControlBar* replacement = nullptr);
    // Closes the print preview (WM_CLOSE to the frame) while one runs.
    void ClosePrintPreview();
    // Closes the ribbon's backstage view (posting or sending WM_CLOSE); TRUE when one was open.
    BOOL CloseBackstage(BOOL post) { return m_Impl.CloseBackstage(post); }
    // Hides the visible closable bars (CBRS_HIDE_INPLACE) and auto-hidden
    // panes, or shows exactly those again.
    virtual void ShowClosableBars(BOOL show);
    // The pane's icon from the frame's icon strip, at the pane's DPI.
    void UpdateWindowIcon(CWnd* pane);
    // The icon of a recent file's menu item (the caller destroys it): the
    // shell's icon of the file.
    virtual HICON GetRecentFileIcon(LPCSTR path);

    // The help calls: a call with data 0 goes to the context-help mode
    // while it runs, every other call to the application.
    void WinHelp(DWORD_PTR data, UINT command = 0x0001);
    void HtmlHelp(DWORD_PTR data, UINT command = 0x000F);
    // Leaving the context-help mode takes the toolbars' mouse hook out.
    void ExitHelpMode() override;

    CKTRibbonBar* m_pRibbonBar = nullptr;
    CKTRibbonBar* m_pRibbonStatusBar = nullptr;
    // While set the look neither paints the caption nor sets a window region.
    int m_nCaptionExempt = 0;

    BOOL m_bContextHelp = FALSE;
    BOOL m_bWasMaximized = FALSE;
    BOOL m_bIsMinimized = FALSE;
    BOOL m_bClosing = FALSE;
    BOOL m_bPaneNavigation = TRUE;
    // The frame that shows a print preview under this top-level frame.
    CFrameWnd* m_pPrintPreviewFrame = nullptr;

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnClose();
    void OnSize(UINT type, int cx, int cy);
    // The docked bars follow a live sizing drag.
    void OnSizing(UINT side, LPRECT rect);
    void OnSysCommand(UINT id, LPARAM lParam);
    LRESULT OnThemeChangedMessage(WPARAM wParam, LPARAM lParam);
    // On a resume from suspend the global data and the look start afresh.
    LRESULT OnPowerBroadcastMessage(WPARAM wParam, LPARAM lParam);
    // The frame's own idle update, then the floating frames' bars.
    LRESULT OnIdleUpdateCmdUIMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnPostSetPreviewFrame(WPARAM wParam, LPARAM lParam);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    // The close handler stays above the frame while the user moves or sizes it.
    void OnEnterSizeMove();
    void OnExitSizeMove();
    void OnSettingChange(UINT flags, LPCSTR section);
    BOOL OnBarCheck(UINT id);
    void OnUpdateBarMenu(CCmdUI* cmdUI);
    LRESULT OnDpiChangedMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnChangeVisualManager(WPARAM wParam, LPARAM lParam);
    LRESULT OnToolbarCreateNew(WPARAM wParam, LPARAM lParam);
    LRESULT OnToolbarDelete(WPARAM wParam, LPARAM lParam);
    LRESULT OnToolbarPopupMenu(WPARAM wParam, LPARAM lParam);
    // A pane's DPI changed (the pane in lParam, its DPI in wParam).
    LRESULT OnControlBarDpiChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnChangeBackstagePropHighlighting(WPARAM wParam, LPARAM lParam);
    // The non-client area, positions, styles and help (KTFrameMessages.cpp).
    void OnNcPaint();
    void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    LRESULT OnNcHitTest(CPoint point);
    BOOL OnNcActivate(BOOL active);
    void OnNcMouseMove(UINT hit, CPoint point);
    void OnNcLButtonDown(UINT hit, CPoint point);
    void OnNcLButtonUp(UINT hit, CPoint point);
    LRESULT OnNcMouseLeaveMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnUahDrawCaption(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetTextMessage(WPARAM wParam, LPARAM lParam);
    void OnWindowPosChanging(WINDOWPOS* position);
    void OnWindowPosChanged(WINDOWPOS* position);
    void OnStyleChanging(int kind, LPSTYLESTRUCT styles);
    void OnStyleChanged(int kind, LPSTYLESTRUCT styles);
    void OnActivateApp(BOOL active, DWORD threadId);
    LRESULT OnDwmCompositionChangedMessage(WPARAM wParam, LPARAM lParam);
    void OnContextHelp();
    LRESULT OnMenuChar(UINT character, UINT flags, CMenu* menu);
    void OnEnable(BOOL enable);
    // Activated: an open backstage view takes the focus; deactivated: the
    // menu bar closes its menus (KTFrameActivation.cpp).
    void OnActivate(UINT state, CWnd* other, BOOL minimized);
    // The mouse messages of PreTranslateMessage; TRUE when consumed.
    BOOL PreTranslateMouse(const MSG& msg);
    DECLARE_MESSAGE_MAP()

    CKTFrameImpl m_Impl{this};
    CKTDockManager m_dockManager;
};
