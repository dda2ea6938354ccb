// The common base of every bar of the toolkit (toolbars, panes, sliders,
// dock bars): the bar style word with its alignment, the capability flags,
// the bar's place in the docking framework (dock site, dock bar, row), its
// visibility as the framework sees it, its visible state in the registry,
// the requests it makes of its frame's dock manager, and painting through
// the visual manager.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/frames/workspace/KTWnd.h"

class CArchive;
class CFrameWnd;
class CKTDockBar;
class CKTDockBarRow;
class CKTDockManager;
class CKTMiniFrameWnd;

// Alignment and style bits of the bar style word.
constexpr DWORD kBarAlignLeft = 0x1000;
constexpr DWORD kBarAlignTop = 0x2000;
constexpr DWORD kBarAlignRight = 0x4000;
constexpr DWORD kBarAlignBottom = 0x8000;
constexpr DWORD kBarAlignAny = 0xF000;
constexpr DWORD kBarAlignHorizontal = 0xA000;
constexpr DWORD kBarBorderLeft = 0x0100;
constexpr DWORD kBarBorderTop = 0x0200;
constexpr DWORD kBarBorderRight = 0x0400;
constexpr DWORD kBarBorderBottom = 0x0800;
constexpr DWORD kBarBorderAny = 0x0F00;
constexpr DWORD kBarFloating = 0x0001;
constexpr DWORD kBarGripper = 0x400000;
// Capability flags.
constexpr DWORD kBarCanFloat = 0x1;
constexpr DWORD kBarCanAutoHide = 0x2;
constexpr DWORD kBarCanResize = 0x4;
constexpr DWORD kBarCanClose = 0x8;
// Docking modes.
constexpr DWORD kDockModeImmediate = 0x1;
constexpr DWORD kDockModeStandard = 0x2;
constexpr DWORD kDockModeSmart = 0x80;
// Dock methods.
enum KTDockMethod { kDockNone = 0, kDockMouse = 1, kDockDoubleClick = 2, kDockShow = 3, kDockRect = 4,
                    kDockStandard = 5 };

// TRUE for exactly one of the four side bits.
bool IsSingleAlignment(DWORD alignment);

class CKTBaseControlBar : public CKTWnd {
    DECLARE_DYNAMIC(CKTBaseControlBar)
public:
    CKTBaseControlBar();
    ~CKTBaseControlBar() override;

    virtual BOOL IsHorizontal() const;
    virtual BOOL IsDocked() const;
    virtual BOOL IsTabbed() const;
    virtual BOOL IsFloating() const { return !IsDocked(); }
    virtual BOOL IsMDITabbed() const { return m_bMDITabbed; }
    void SetMDITabbed(BOOL tabbed) { m_bMDITabbed = tabbed; }
    virtual BOOL IsResizable() const { return TRUE; }
    virtual BOOL IsVisible() const;
    virtual BOOL IsFloatCandidate() const { return CanFloat(); }
    virtual BOOL CanAcceptBar(const CKTBaseControlBar* bar) const { return FALSE; }
    virtual BOOL CanBeDocked(CKTBaseControlBar* dockBar) const { return FALSE; }
    virtual BOOL CanBeTabbed() const { return FALSE; }
    virtual BOOL CanBeTabbedDocument() const { return FALSE; }
    virtual DWORD GetCurrentAlignment() const { return m_dwStyle & kBarAlignAny; }
    virtual DWORD GetEnabledAlignment() const { return m_dwEnabledAlignment; }
    virtual CFrameWnd* GetDockSite() const;
    virtual CKTDockBar* GetParentDockBar() const { return m_pParentDockBar; }
    virtual int GetCaptionHeight() const { return 0; }
    virtual BOOL GetRecentVisibleState() const { return m_bRecentVisibleState; }
    virtual BOOL IsRestoredFromRegistry() const { return m_bIsRestoredFromRegistry; }
    virtual void SetRestoredFromRegistry(BOOL restored) { m_bIsRestoredFromRegistry = restored; }
    virtual DWORD GetDockingMode() const;
    virtual DWORD GetBarStyle() const { return m_dwStyle; }
    virtual DWORD GetControlBarStyle() const { return m_dwControlBarStyle; }
    virtual BOOL CanBeClosed() const { return (m_dwControlBarStyle & kBarCanClose) != 0; }
    virtual BOOL CanFloat() const;
    virtual BOOL CanBeResized() const { return (m_dwControlBarStyle & kBarCanResize) != 0; }
    virtual BOOL CanAutoHide() const { return (m_dwControlBarStyle & kBarCanAutoHide) != 0; }
    virtual BOOL CanFocus() const { return TRUE; }
    virtual BOOL IsAutoHideMode() const { return FALSE; }
    virtual BOOL JoinsPaneCycle() const { return FALSE; }
    virtual void SetBarAlignment(DWORD alignment);
    virtual void SetBarStyle(DWORD style) { m_dwStyle = style; }
    virtual void SetControlBarStyle(DWORD flags) { m_dwControlBarStyle = flags; }
    virtual void EnableDocking(DWORD alignment) { m_dwEnabledAlignment = alignment; }
    virtual void EnableCaption(BOOL) {}
    virtual BOOL DockControlBar(CKTDockBar* dockBar, LPCRECT rect, int method) { return FALSE; }
    virtual BOOL FloatBar(CRect rect, int method, BOOL show = TRUE) { return FALSE; }
    virtual CSize RecalcSize(int length, BOOL vertical) { return CSize(0, 0); }
    virtual void OnBroadcast(UINT message, WPARAM wParam, LPARAM lParam) {}
    virtual void OnAfterDock(CKTBaseControlBar* target, LPCRECT rect, int method) {}
    virtual void RemoveFromDockBar();
    virtual void OnAfterChangeParent(CWnd* oldParent);
    // A floating frame lets the bar go (nothing here).
    virtual void OnRemoveFromMiniFrame(CKTMiniFrameWnd* frame) {}
    // Selects the bar's text font into the DC: its own (when still a font),
    // else the default GUI font in a dialog, else the regular font, both at
    // the window's DPI. Answers the font selected before.
    virtual CFont* SelectBarFont(CDC* dc);
    virtual void ShowBar(BOOL show, BOOL delay, BOOL activate);
    virtual BOOL RestoreState(LPCSTR profile, int index, UINT uid);
    virtual BOOL StoreState(LPCSTR profile, int index, UINT uid);
    // The bar's small or big icon (WM_GETICON), a grey copy of it while the
    // look asks for grey bar icons; not owned by the caller.
    virtual HICON GetBarIcon(BOOL big);
    // An auto-hidden bar's icon changed (and with it its size, with the
    // flag): what stands for the bar on its strip shows the new one.
    virtual void OnIconChangedInAutoHide(BOOL) {}
    // Moves to a rectangle in the parent's client coordinates; answers the
    // batch to go on with (null after an immediate move).
    virtual HDWP MoveWindowTo(CRect rect, BOOL repaint, HDWP batch = nullptr);
    // A move added to the batch, or made at once without one. A batch the
    // platform refused (and freed) is never handed back: the move is made
    // at once and the answer is null, so the caller moves the rest at once.
    virtual HDWP SetWindowPosDeferred(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags,
                                      HDWP batch);
    virtual void CopyState(CKTBaseControlBar* other);
    virtual void UnDockControlBar(BOOL delay) {}
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {}
    virtual BOOL ShowBarsContextMenu(CWnd* frame, CPoint point);
    virtual BOOL CanHideInPrintPreview() const { return TRUE; }
    virtual BOOL CanHideInFullScreen() const { return TRUE; }
    using CKTWnd::CreateEx;
    virtual BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                                 const RECT& rect, CWnd* parent, UINT id, DWORD controlBarStyle);
    virtual CSize CalcFixedLayout(BOOL stretch, BOOL horizontal);
    virtual void DoPaint(CDC* dc);
    virtual void DoNcPaint(CDC*) {}
    virtual void AdjustDockingLayout(HDWP batch = nullptr);

    // The bar part of an archived layout: alignment and visibility.
    void SerializeState(CArchive& archive);

    // Requests to the dock site's dock manager; nothing without one.
    void RegisterWithFrame(CKTBaseControlBar* bar);
    BOOL InsertBarRelative(CKTBaseControlBar* bar, CKTBaseControlBar* relative, BOOL after);
    BOOL DockSideAtPoint(CPoint point, DWORD& alignment, BOOL& outerEdge);
    void RemoveBarFromFrame(CKTBaseControlBar* bar, BOOL destroy, BOOL adjustLayout, BOOL autoHide,
                            CKTBaseControlBar* replacement);
    CKTDockManager* DockSiteManager() const;

    // Registry key of the visible state ("...DAVIBaseControlBar-<id>[<uid hex>]").
    CString StateKey(LPCSTR profile, int index, UINT uid) const;

    CKTDockBarRow* GetDockBarRow() const { return m_pDockBarRow; }
    void SetDockBarRow(CKTDockBarRow* row) { m_pDockBarRow = row; }
    void SetParentDockBar(CKTDockBar* dockBar) { m_pParentDockBar = dockBar; }
    void SetDockSite(CFrameWnd* site) { m_pDockSite = site; }
    void SetDockingMode(DWORD mode) { m_dockingMode = mode; }
    void SetRecentVisibleState(BOOL visible) { m_bRecentVisibleState = visible; }
    CRect& LayoutRect() { return m_rectLayout; }
    BOOL IsInDialog() const { return m_bIsDlgControl; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnSettingChange(UINT flags, LPCSTR section);
    LRESULT OnPrintMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnPrintClientMessage(WPARAM wParam, LPARAM lParam);
    // A new icon: the grey copies go and the bar's tab takes the icon.
    LRESULT OnSetIcon(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUIMessage(WPARAM wParam, LPARAM lParam);
    // The bar's tab (when it is one) takes the icon; a new size lays the tabs out again.
    void UpdateTabIcon(HICON icon, BOOL sizeChanged);
    void DestroyGreyIcons();
    DECLARE_MESSAGE_MAP()

protected:

    DWORD m_dwInternalFlags = 0;
    DWORD m_dwReserved = 0;
    DWORD m_dwEnabledAlignment = 0;
    DWORD m_dwStyle = 0;
    DWORD m_dwControlBarStyle = 0;
    BOOL m_bRecentVisibleState = FALSE;
    BOOL m_bIsRestoredFromRegistry = FALSE;
    CKTDockBar* m_pParentDockBar = nullptr;
    CKTDockBarRow* m_pDockBarRow = nullptr;
    CFrameWnd* m_pDockSite = nullptr;
    DWORD m_dockingMode = 0;
    CRect m_rectLayout;
    BOOL m_bIsDlgControl = FALSE;
    BOOL m_bMDITabbed = FALSE;
    HICON m_greyIcons[2] = {nullptr, nullptr};  // owned; small and big, made on first use
};
