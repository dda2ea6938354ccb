// The engine every toolkit frame embeds: the bars it creates and owns (user
// toolbars, torn-off bars), the state it loads and saves through the
// workspace, the placement it restores on create and stores on close, and
// the process-wide list of toolkit frames.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <memory>
#include <vector>

#include "platform/afxgdi/Geometry.h"
#include "platform/mfc/CString.h"
#include "platform/user/Window.h"
#include "toolkit/docking/KTCaptionButton.h"
#include "toolkit/frames/KTFullScreenImpl.h"

class CFrameWnd;
class CKTDockManager;
class CKTToolBar;
class CKTToolBarImages;
class CKTToolbarButton;
class CKTRibbonBar;
class CKTRibbonBackstageView;
class CKTRibbonStatusBar;
class CDockState;
class CKTShadowManager;
class CKTMenuBar;
class CKTPopupMenu;
class CKTSearchResults;
class CStringList;
struct CRuntimeClass;
class CWnd;

class CKTLightBoxDialog;
class CKTRibbonFrameCaptionBar;

// What a frame's automatic caption bar is made of: its class (null: the
// plain caption bar; any class not derived from it is refused), the caption
// tabs option and the caption icon switch it is given, and a value kept for
// the frames that copy the record.
struct CKTCaptionBarOptions {
    CRuntimeClass* barClass = nullptr;
    int captionTabs = 0;
    int showCaptionIcon = 1;
    int reserved = 0;
};

// What the windows navigator shows, as a frame sets it up: captions that
// replace the two area titles (empty: the template's), whether panes and
// files show their icons, and whether their paths are cut in the middle.
struct CKTWindowsNavigatorOptions {
    CString toolWindowsCaption;
    CString filesCaption;
    int paneIcons = 1;
    int fileIcons = 1;
    int panePathEllipsis = 0;
    int filePathEllipsis = 0;
};

class CKTFrameImpl {
public:
    explicit CKTFrameImpl(CFrameWnd* frame);
    virtual ~CKTFrameImpl();
    CKTFrameImpl(const CKTFrameImpl&) = delete;
    CKTFrameImpl& operator=(const CKTFrameImpl&) = delete;

    // Style of the bars the frame makes itself (child, visible, gripper,
    // aligned at the top, bottom border, hidden while an item is in place),
    // what is added to their bar style (tooltips, fly-by prompts, dynamic
    // size), and the sides they may dock at.
    static constexpr DWORD kFrameBarStyle = 0x50402808;
    static constexpr DWORD kFrameBarExtraStyle = 0x34;
    static constexpr DWORD kAlignAny = 0xF000;

    CFrameWnd* Frame() const { return m_pFrame; }

    // ---- full-screen mode ----
    // The command that leaves full-screen mode (the full-screen toolbar's
    // button, Escape); -1 switches the mode off.
    void EnableFullScreenMode(int restoreCommand) { m_FullScreenMgr.SetRestoreCommand(restoreCommand); }
    BOOL IsFullScreen() const { return m_FullScreenMgr.IsActive(); }
    CKTFullScreenImpl& FullScreen() { return m_FullScreenMgr; }
    // Sends the restore command to the frame (not when it is -1).
    void ExitFullScreenCommand();
    CKTDockManager* DockManager() const { return m_pDockManager; }
    void SetDockManager(CKTDockManager* manager) { m_pDockManager = manager; }

    // ---- creation, global list ----
    // The stored "LargeIcons" toolbar option, read before the frame exists.
    BOOL OnBeforeLoadFrame();
    void OnAfterLoadFrame();
    static void RegisterFrame(CFrameWnd* frame);
    static void UnregisterFrame(CFrameWnd* frame);
    // Moves the requested rectangle to the stored placement; sets the
    // application's show command.
    void RestorePlacementOnCreate(CREATESTRUCT& cs);

    // ---- state ----
    BOOL IsStatePersistent() const { return m_bEmbedded == 0 && m_bPersistState != 0; }
    void SaveWindowPlacement();
    void OnClosingFrame();

    // ---- user-defined toolbars ----
    static UINT FindFreeUserToolbarId(int first, int last, const std::vector<CKTToolBar*>& list);
    BOOL IsUserToolbarId(const CWnd* window) const;
    CKTToolBar* CreateUserToolbar(LPCSTR name);
    BOOL DeleteUserToolbar(CKTToolBar* toolbar);
    void SetUserToolbarRange(int first, int last)
    {
        m_nFirstUserToolbarId = first;
        m_nLastUserToolbarId = last;
    }
    const std::vector<CKTToolBar*>& UserToolbars() const { return m_userToolbars; }
    // Every id of the range with a stored toolbar state comes back as a
    // docked user toolbar; saving stores each one's state.
    void LoadUserToolbars();
    void SaveUserToolbars(BOOL frameBarsOnly);

    // ---- torn-off bars ----
    void AddToWindowList(CKTToolBar* bar);
    void RemoveFromWindowList(CKTToolBar* bar);
    const std::vector<CKTToolBar*>& TearOffBars() const { return m_tearOffBars; }
    // The torn-off bar with the control id, or null.
    CKTToolBar* FindTearOffBar(UINT id) const;
    // The frame's torn-off bars under "<section>ControlBars-TearOff-<n>".
    void LoadTearOffBars();
    void SaveTearOffBars(BOOL frameBarsOnly);

    CKTRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }

    // ---- keys before the class library translates them ----
    // TRUE when consumed; *letMfcTranslate is cleared when the class library
    // must not translate the key either.
    BOOL ProcessKeyboard(UINT key, BOOL* letMfcTranslate = nullptr);
    BOOL ProcessSysKeyUp(UINT key, LPARAM lParam);
    // A system key pressed: the ribbon's key tips take Alt and F10 first.
    BOOL ProcessRibbonKeyTipKey(UINT key, LPARAM lParam);
    // F1 down, not repeated, with no modifier: left to the class library's help.
    static BOOL IsPlainHelpKey(const MSG& msg);
    // Moves the focus along the ring of the active view and the visible
    // docking panes; FALSE when the ring has fewer than two entries.
    BOOL CyclePanes(BOOL backwards);
    // Every docking pane of the dock manager (visible ones only when asked).
    void AppendDockingPanes(std::vector<CWnd*>& ring, BOOL visibleOnly = TRUE) const;
    // Alt with a character: the menu bar (shown first when it is shown on
    // demand), then the frame's other visible toolbars; TRUE when one took it.
    BOOL ProcessMenuChar(UINT character);
    // Alt pressed without an open popup: the frame's buttons and the window
    // under the cursor leave whatever mode they are in.
    void CancelBarModes();
    // An open popup, or the focus on the visible menu bar.
    BOOL IsMenuBarFocused() const;

    // ---- the mouse while bars and popups are open ----
    // A click anywhere in the thread (screen point, the message's window);
    // TRUE when it is consumed. A left press or release on the frame's own
    // non-client area goes on to its caption buttons.
    BOOL ProcessMouseClick(UINT message, CPoint screen, HWND target);
    BOOL ProcessMouseMove(CPoint screen);
    BOOL ProcessMouseWheel(WPARAM wParam, LPARAM lParam);

    // ---- the window icon (KTFrameIcons.cpp) ----
    // Loads the strip of icons that docking panes take their caption icons
    // from (nothing without a strip resource id), scaled to the window's
    // DPI when scaling is on; FALSE when the strip cannot be loaded.
    BOOL LoadFrameIcons(CWnd* window);
    // Gives the pane the strip's image at its icon index as its small window
    // icon (none for an index outside the strip), reloading the strip first
    // when it was loaded for another DPI.
    void UpdateWindowIcon(int dpi, CWnd* pane);
    // The shell's icon of a file at the shell's icon size (the caller
    // destroys it); null when the shell has none.
    static HICON GetFileShellIcon(LPCSTR path);
    // The strip; null before the first load.
    const CKTToolBarImages* FrameIcons() const { return m_pFrameIcons.get(); }
    int FrameIconsDpi() const { return m_nIconsDpi; }
    UINT m_nIconStripId = 0;
    CSize m_sizeIcon{16, 16};
    COLORREF m_clrIconTransparent = RGB(255, 0, 255);
    BOOL m_bScaleIcons = TRUE;

    // ---- the menu bar and the frame's popups ----
    // Makes the frame's menu bar when the frame has a menu; TRUE when made.
    BOOL CreateMenuBar();
    // The menu bar's window exists: it takes over the frame's menu.
    void InitMenuBar(CKTMenuBar* menuBar);
    CKTMenuBar* GetMenuBar() const { return m_pMenuBar; }
    HMENU GetDefaultMenu() const { return m_hDefaultMenu; }
    // The menu bar loaded the default menu again: the frame keeps the new one.
    void SetDefaultMenu(HMENU menu) { m_hDefaultMenu = menu; }
    // A popup of the frame opens (null: the last one closed); FALSE refuses it.
    BOOL OnShowPopupMenu(CKTPopupMenu* popup);
    void OnClosePopupMenu(CKTPopupMenu* popup);
    // A pane is being dragged over the smart docking markers.
    BOOL IsSmartDocking() const;
    // A popup that holds the bars-menu command lists the dock manager's
    // bars instead; one that holds the window-menu command would show the
    // application's window menu. FALSE refuses the popup (customisation).
    BOOL FillBarsOrWindowMenu(CKTPopupMenu* popup);
    // ---- the toolbars' "Add or Remove Buttons" menus (KTFrameCustomizeMenu.cpp) ----
    // A bar's sub-menu under the add-or-remove item of a toolbar customise menu.
    BOOL IsAddRemoveButtonsMenu(const CKTPopupMenu* popup) const;
    // Fills it: the bar's buttons (checked while they show), what the
    // frame's customise-popup hook adds, and the reset item.
    void BuildCustomizeButtonsMenu(CKTPopupMenu* popup);
    // The frame's customise-popup hook.
    BOOL OnShowCustomizePopup(CKTPopupMenu* popup, UINT resourceId);
    // The buttons of the bar's original set that it no longer holds, each
    // at its original place.
    void BuildAddRemoveButtonsMenu(CKTPopupMenu* popup);
    // Accessibility events while the accessibility support is on: a popup
    // started; a popup ended (the menu too for the root popup of the menu
    // bar), and a focused menu bar tells of its focus again.
    void NotifyPopupShown(CKTPopupMenu* popup);
    void NotifyPopupClosed(CKTPopupMenu* popup);

    // ---- activation and help (KTFrameActivation.cpp) ----
    // The frame lost the activation: its menu bar closes its menus.
    void OnDeactivate();
    // The frame was activated: its open backstage view takes the focus.
    void FocusBackstage();
    // Records the ribbon's backstage view open over this frame (null: it
    // closed; the ribbon then updates its commands at the next idle time).
    void SetBackstageView(CKTRibbonBackstageView* view);
    // The ribbon's backstage view open over this frame, null when none.
    CKTRibbonBackstageView* GetBackstageView() const;
    // A backstage list's highlight moved under the mouse: whatever the open
    // backstage view tracks (a popup, a drag) is cancelled.
    void CancelBackstageMode();
    // Closes the open backstage view (posted or sent); FALSE when none was open.
    BOOL CloseBackstage(BOOL post);
    // The frame changed its size: the open backstage view follows.
    void RepositionBackstage();
    // ID_HELP: TRUE when the ribbon answered it with a help command of its
    // own (the frame has no such ribbon so far).
    BOOL OnHelpCommand();

    // ---- commands ----
    // Buttons of the frame's toolbars (the menu bar's too) whose labels hold
    // one of the words, until the results reach the limit.
    void SearchCommands(const CStringList& words, CKTSearchResults& results, int limit) const;
    // The text of the ribbon element behind a menu item's command: TRUE when
    // the frame's ribbon has one; FALSE without a ribbon or element.
    BOOL GetRibbonElementText(const CKTToolbarButton& item, CString& text) const;

    // ---- DPI and looks ----
    // Moves the frame to the suggested rectangle (when one is given), tells
    // the windows of a frame still being loaded, redraws the frame and has
    // the look applied again.
    void OnDpiChanged(int dpi, const CRect& suggested);
    // WM_DPICHANGED_BEFOREPARENT and _AFTERPARENT to every visible and
    // hidden docking pane of the dock manager.
    void NotifyPanesDpiChanged();
    // The message to every view of the active document, the active view last.
    void SendMessageToViews(UINT message, WPARAM wParam, LPARAM lParam);

    // ---- the maximised frame ----
    // The work area of the frame's monitor relative to the monitor, less
    // 2 pixels on the side of an auto-hide taskbar.
    CRect GetMaximizedRect() const;
    // Frames without WS_BORDER are maximised to that rectangle.
    void OnGetMinMaxInfo(MINMAXINFO* info);
    // Clamps a size to the maximised rectangle; FALSE when it does not apply.
    BOOL LimitToMaximizedRect(int& cx, int& cy);
    const CRect& WorkArea() const { return m_rectWorkArea; }

    // ---- the docking layout ----
    // The dock manager's layout under the section path (loaded only while
    // the load-docking-layout switch is on); applying it also sends the
    // bars that restored a place of their own back to their side and row.
    void LoadDockingState(LPCSTR path);
    void SaveDockingState(LPCSTR path);
    // Whether the dock manager finds a layout stored under the section path.
    BOOL HasStoredDockingLayout(LPCSTR path) const;
    // Applies the loaded layout, then the class library's dock state to the
    // frame's own class-library bars (when it lists any).
    void SetDockState(const CDockState& state);
    // The prompt a toolkit application keeps for the command (the part of
    // its text before the newline); FALSE for any other application.
    BOOL GetCommandPrompt(UINT command, CString& prompt) const;
    // The input mode the workspace stores ("InputMode").
    void SetInputMode(int mode) { m_nInputMode = mode; }
    int GetInputMode() const { return m_nInputMode; }

    // ---- the custom non-client area (KTFrameCaption.cpp) ----
    // Caption button codes, also answered as hit codes.
    static constexpr UINT kCaptionButtonClose = 19;
    static constexpr UINT kCaptionButtonMaximize = 26;
    static constexpr UINT kCaptionButtonMinimize = 27;
    // The current look draws the frame's caption and neither an item in
    // place nor a standard menu keeps it from doing so.
    BOOL IsCustomLookActive() const;
    // The owning frame keeps the system's caption styles.
    BOOL KeepsStandardCaption() const;
    // Applies the current look to the frame's borders, region and buttons.
    void UpdateNonClientLook();
    // The client rectangle (in/out); TRUE when the default must not run.
    BOOL OnNcCalcSize(RECT& client);
    // The hit code at a screen point; 0: the default's.
    UINT OnNcHitTest(CPoint point);
    BOOL OnNcPaint();
    BOOL OnNcActivate(BOOL active);
    BOOL OnNcMouseMove(CPoint point);
    void OnNcMouseLeave();
    // A press or release of the left button on the caption (screen point).
    BOOL OnNcButton(CPoint point, BOOL up);
    void ReleaseCaptionButton();
    void ResetCaptionButtons();
    CKTFrameCaptionButton* FindCaptionButton(UINT code) const;
    void RedrawCaptionButton(CKTFrameCaptionButton* button);
    // The caption in window coordinates; empty when the frame has none.
    CRect GetCaptionRect() const;
    void UpdateCaptionButtons();
    std::vector<CKTFrameCaptionButton*> CaptionButtons() const;
    UINT HotCaptionButton() const { return m_nHotCaptionButton; }
    UINT PressedCaptionButton() const { return m_nPressedCaptionButton; }
    BOOL OnUahDrawCaption();
    void OnSetText();
    void OnSize(const WINDOWPOS& position);
    // While full-screen styles are removed or restored, what the frame had
    // follows the new caption and border bits; TRUE when that changed.
    BOOL OnStyleChanging(int kind, STYLESTRUCT* styles);
    BOOL OnStyleChanged(int kind, const STYLESTRUCT* styles);
    BOOL IsRegionSet() const { return m_bRegionSet; }
    // Full screen takes the frame's border (which bit 2: WS_BORDER and
    // WS_THICKFRAME) and caption (bit 1: WS_CAPTION and WS_SYSMENU) away,
    // remembering what it took; restore puts back what was taken.
    void SetFullScreenStyles(BOOL restore, int which);
    DWORD RemovedStyles() const { return m_dwRemovedStyles; }
    // The application was activated or deactivated (WM_ACTIVATEAPP).
    void OnActivateApp(BOOL active);
    // The frame's activation as the look shows it beyond the caption: the
    // shadow shows while the frame is active and enabled.
    void ShowShadowOnActivate(BOOL active);
    // The frame's shadow (null when the look wants none).
    CKTShadowManager* GetShadowManager() const { return m_pShadowManager.get(); }
    // Made by each application of a look that wants frame shadows; deleted otherwise.
    // The frame casts a shadow in the current look (stylesRemoved: full
    // screen had taken styles away when the look was applied).
    BOOL WantsFrameShadow(BOOL stylesRemoved) const;
    // The shadow windows, or the class's drop shadow without the shadow-windows option.
    void UpdateShadowManager(BOOL stylesRemoved);
    // Switches the shadow on or off (a print preview switches it off meanwhile).
    void EnableShadow(BOOL on);
    // The shadow follows the frame's place.
    void UpdateShadowWindows();
    // A system command: minimising hides the shadow.
    void OnSysCommand(UINT command);
    // The system's composition went on or off: the look is applied again.
    void OnDwmCompositionChanged();
    // The system rounds the frame's corners as the corner preference asks.
    BOOL AreRoundedCornersApplied() const { return m_bRoundedCorners; }

    // ---- the automatic caption bar (KTFrameCaptionBar.cpp) ----
    // On: only while the frame has neither caption bar nor ribbon; makes the
    // bar (of the options' class), and with the frame's window its window,
    // which becomes the frame's ribbon. Off: the bar goes and the frame's
    // caption and border styles come back. TRUE when the state changed.
    BOOL EnableCaptionBar(BOOL on, const CKTCaptionBarOptions* options = nullptr);
    // From the frame's WM_CREATE: the window of a bar enabled before it.
    void CreatePendingCaptionBar();
    CKTRibbonFrameCaptionBar* GetCaptionBar() const { return m_pCaptionBar; }
    const CKTCaptionBarOptions& GetCaptionBarOptions() const { return m_captionBarOptions; }
    // A main ribbon registered with the frame takes the automatic bar's place.
    void SetRibbonBar(CKTRibbonBar* bar);
    // The automatic caption bar leaves the dock manager, its window goes and it is deleted.
    void DropCaptionBar();

    // ---- the windows navigator (KTFrameNavigator.cpp) ----
    // Ctrl+Tab (and Ctrl+Shift+Tab backwards) opens it; the two commands,
    // when both are given, open it from the frame's accelerators.
    void EnableWindowsNavigator(BOOL enable, UINT nextCommand = 0, UINT previousCommand = 0);
    BOOL IsWindowsNavigatorEnabled() const { return m_bNavigatorEnabled; }
    UINT NavigatorNextCommand() const { return m_nNavigatorNextCommand; }
    UINT NavigatorPreviousCommand() const { return m_nNavigatorPreviousCommand; }
    // The enabled flag and the two commands of another frame (a detached frame takes the main frame's).
    void CopyWindowsNavigatorSettings(const CKTFrameImpl& other);
    void SuppressWindowsNavigator(BOOL suppress) { m_bNavigatorSuppressed = suppress; }
    // Opens the navigator over the owner frame (TRUE also when one is open already).
    BOOL OpenWindowsNavigator(BOOL backwards);
    // One of the two navigator commands opens the navigator (TRUE: taken).
    BOOL OpenWindowsNavigatorForCommand(UINT command);
    HWND GetNavigatorWindow() const { return m_hNavigatorWnd; }
    BOOL IsNavigatorBackwards() const { return m_bNavigatorBackwards; }
    // The navigator's dialog went: the next Ctrl+Tab opens a new one.
    void ForgetNavigatorWindow() { m_hNavigatorWnd = nullptr; }
    // The open navigator goes (the application lost the activation, the frame closes).
    void DestroyNavigator();
    CKTWindowsNavigatorOptions m_navigatorOptions;

    // ---- the close handler (KTFrameCloseHandler.cpp) ----
    // A light box that may veto the frame's closing. Refused (FALSE) while
    // the current one cannot close; otherwise the current one is asked to
    // close first, then the new one is kept. Null just forgets it. TRUE.
    BOOL SetCloseHandler(CKTLightBoxDialog* dialog);
    // Asks the close handler to close on the frame's behalf (value 0 from
    // WM_CLOSE, 1 when another frame took the activation): FALSE when it
    // refuses and stays; TRUE, and it is forgotten, when it closed or when
    // there is none.
    BOOL AskCloseHandler(int value = 0);
    CKTLightBoxDialog* GetCloseHandler() const { return m_pCloseHandler; }
    // FALSE while the close handler cannot close (the frame stays open).
    BOOL CanCloseHandlerClose() const;
    // The close handler to the top of the z-order (moving, sizing, restoring).
    void RaiseCloseHandler() const;
    // The frame moved or sized: the close handler lays itself out over it.
    void OnFrameMovedForCloseHandler(UINT positionFlags) const;
    // Closing: the close handler's window goes and it is forgotten.
    void DestroyCloseHandler();
    // TRUE for a mouse button message that lands on one of the frame's
    // ribbon elements while a light box is over the frame: the ribbon stays
    // enabled for its caption buttons, but nothing else of it is usable then.
    BOOL IsBlockedByCloseHandler(const MSG& msg) const;

    std::unique_ptr<CKTShadowManager> m_pShadowManager;
    BOOL m_bNcDrawingDisabled = FALSE;
    BOOL m_bHasStandardMenu = FALSE;
    BOOL m_bInPosChanging = FALSE;
    CKTLightBoxDialog* m_pCloseHandler = nullptr;
    CKTRibbonFrameCaptionBar* m_pCaptionBar = nullptr;
    CKTCaptionBarOptions m_captionBarOptions;

    int m_nFirstUserToolbarId = -1;
    int m_nLastUserToolbarId = -1;
    CString m_strUserToolbarSection;
    CKTMenuBar* m_pMenuBar = nullptr;
    BOOL m_bOwnsMenuBar = FALSE;
    BOOL m_bEmbedded = FALSE;
    BOOL m_bPersistState = TRUE;
    int m_nDockStateId = 0;
    BOOL m_bLoadDockingLayout = TRUE;
    BOOL m_bLoading = FALSE;
    CRuntimeClass* m_pUserToolbarClass = nullptr;
    CKTRibbonBar* m_pRibbonBar = nullptr;
    CKTRibbonBackstageView* m_pBackstageView = nullptr;  // not owned; valid while m_hBackstageView is its window
    HWND m_hBackstageView = nullptr;
    BOOL m_bHadBorder = FALSE;
    BOOL m_bHadCaption = TRUE;
    int m_nInputMode = 0;
    int m_nSystemDpi = 96;
    HMENU m_hDefaultMenu = nullptr;
    // A command whose menu lists the bars (0: none), and whether that list
    // holds toolbars only; a command whose menu is the window menu.
    UINT m_nBarsMenuCommand = 0;
    BOOL m_bBarsMenuToolbarsOnly = FALSE;
    UINT m_nWindowMenuCommand = 0;

private:
    void DockAtItsSide(CKTToolBar* bar);
    // A bar the frame made: its name, the extra bar style, docking anywhere.
    static void PrepareFrameBar(CKTToolBar* bar, LPCSTR name);
    BOOL DrawsOwnBorder() const;
    // The menu bar while its window lives, else null.
    CKTMenuBar* LiveMenuBar() const;
    // The frame's ribbon when it is a real ribbon (not only a caption) with a visible window.
    CKTRibbonBar* LiveRibbonBar() const;
    BOOL IsPrintPreviewMode() const;
    // Closes the open popups, and the focus goes to the frame.
    void ClosePopupChain(CKTPopupMenu* popup);
    CRuntimeClass* UserToolbarClass() const;
    // A click while a popup is open; TRUE when it is consumed.
    BOOL ProcessPopupClick(CKTPopupMenu* popup, UINT message, CPoint screen);
    BOOL TakeOverMiniToolbarChild(CPoint screen);
    // A right click on the custom caption: the system menu, its choice sent
    // as a system command; TRUE when the menu was shown.
    BOOL TrackSystemMenu(CPoint screen);

    CFrameWnd* m_pFrame;
    CKTFullScreenImpl m_FullScreenMgr{this};
    CKTDockManager* m_pDockManager = nullptr;
    // Another key went down since Alt or F10 did: their release ends a
    // combination (Alt+mnemonic, Alt+F4), not a menu-bar activation.
    BOOL m_bMenuKeyCombined = FALSE;
    // The open popup that the menu bar opened itself (a popup has left its
    // item by the time it tells that it closes).
    HWND m_hMenuBarPopup = nullptr;
    std::vector<CKTToolBar*> m_userToolbars;
    std::vector<CKTToolBar*> m_tearOffBars;
    CRect m_rectWorkArea;
    // The bar whose add-or-remove menu is being built, and the commands
    // that menu lists as the bar's own.
    CKTToolBar* m_pCustomizedToolbar = nullptr;
    HWND m_hCustomizedToolbar = nullptr;
    std::vector<UINT> m_listedCommands;
    std::unique_ptr<CKTToolBarImages> m_pFrameIcons;
    int m_nIconsDpi = 0;
    // Icons made from the strip and given to panes; destroyed when replaced
    // and with the frame.
    std::vector<HICON> m_paneIcons;
    void DestroyPaneIcons();

    // The custom non-client area.
    int CaptionHeight() const;
    CSize FrameBorder() const;
    BOOL DrawsThinFrame() const;
    // The ribbon has a window, shows (or the frame is hidden) and paints the frame's caption.
    BOOL IsRibbonCaption() const;
    // Full-screen mode without a ribbon caption.
    BOOL IsPlainFullScreen() const { return IsFullScreen() && !IsRibbonCaption(); }
    // The frame's ribbon status bar with a window that shows (or the frame is hidden); null otherwise.
    CKTRibbonStatusBar* RibbonStatusBar() const;
    void RefreshRibbonAfterLoad();
    // The status bar stands in for the bottom border when the look asks for
    // it on a frame that is not maximised: the client area grows into the border.
    void ExtendStatusBarIntoBorder(RECT& client, BOOL maximized);
    void ApplyClassicLook();
    // The composition policy and the corner preference of the look being
    // applied (KTFrameComposition.cpp).
    void ApplyCompositionPolicy();
    // A frame with rounded corners keeps square ones while maximised.
    void UpdateCornersOnZoom();
    void ForceNonClientRecalc();
    std::vector<std::unique_ptr<CKTFrameCaptionButton>> m_captionButtons;
    UINT m_nHotCaptionButton = 0;
    UINT m_nPressedCaptionButton = 0;
    CRect m_rectCaptionRedraw;
    BOOL m_bTrackingNcLeave = FALSE;
    BOOL m_bRegionSet = FALSE;
    BOOL m_bLastZoomed = FALSE;
    BOOL m_bStyleChangeGuard = FALSE;
    BOOL m_bCustomLookCached = FALSE;
    BOOL m_bThinFrameCached = FALSE;
    BOOL m_bApplyingLook = FALSE;
    BOOL m_bRoundedCorners = FALSE;
    HWND m_hNavigatorWnd = nullptr;
    BOOL m_bNavigatorEnabled = FALSE;
    BOOL m_bNavigatorSuppressed = FALSE;
    BOOL m_bNavigatorBackwards = FALSE;
    UINT m_nNavigatorNextCommand = 0;
    UINT m_nNavigatorPreviousCommand = 0;
    // Full screen is changing the styles until the look is applied again.
    BOOL m_bStylesRemoved = FALSE;
    DWORD m_dwRemovedStyles = 0;
};

// Every toolkit frame window created and not yet destroyed, in creation order.
std::vector<CFrameWnd*>& ToolkitFrameList();
