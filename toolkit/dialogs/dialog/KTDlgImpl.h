// The shared implementation that every themed dialog-like window embeds (the
// dialog, and later the property sheet and page, the dialog bar and the form
// view). The owner forwards its creation, colour, DPI, activation, command,
// pre-translate and destruction steps here and falls back to its own base
// when an operation declines.
//
// The swap: EnableThemedControls walks the owner's direct children and
// attaches a toolkit control object (chosen by window class through the
// control-kind factory table, or the class an application registered for the
// kind) to each standard child; the objects stay owned here until the owner's
// window is destroyed. Look changes reach the children as registered
// messages.
//
// The themed frame (KTDlgImplFrame.cpp): under a look that draws dialog
// frames the owner's caption, caption buttons, border, region and shadow are
// the toolkit's. Caption buttons and their rectangles are in window
// coordinates (origin at the window's top-left, borders included).
//
// Thread contract: user-interface thread only. The popup menu open over a
// dialog, the dialog that owns the mouse hook and the hook itself are
// process-wide state of that thread.
#pragma once

#include <afx.h>

#include <memory>
#include <vector>

#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/Geometry.h"
#include "platform/afxwin/CWnd.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/List.h"
#include "platform/mfc/Map.h"
#include "platform/theme/Theme.h"
#include "toolkit/dialogs/dialog/KTContentScroller.h"
#include "toolkit/dialogs/dialog/KTControlInfoTip.h"
#include "toolkit/dialogs/dialog/KTControlKinds.h"
#include "toolkit/graphics/KTToolBarImages.h"

class CKTControlsLayout;
class CKTFrameCaptionButton;
class CKTPopupMenu;
class CKTShadowManager;

class CKTDlgImpl {
public:
    using DAVIControlClass = KTControlKind;

    // Where the background image is drawn.
    enum BackgroundLocation { BACKGR_TILE = 0, BACKGR_TOPLEFT = 1, BACKGR_TOPRIGHT = 2, BACKGR_BOTTOMLEFT = 3,
                              BACKGR_BOTTOMRIGHT = 4 };

    explicit CKTDlgImpl(CWnd& owner);
    virtual ~CKTDlgImpl();
    CKTDlgImpl(const CKTDlgImpl&) = delete;
    CKTDlgImpl& operator=(const CKTDlgImpl&) = delete;

    // ---- the swap ----
    // Stores the choice and, once the owner's window exists, swaps and tells
    // every child that is not excluded. The first non-empty excluded list
    // given is kept; later lists are only honoured for their own call.
    void EnableThemedControls(BOOL enable, BOOL themedFrame, const CList<UINT, UINT>* excludedIds);
    // A new object of the kind: the application's registered class, else the
    // table's default; null for a kind outside 0-9, an empty entry or a class
    // that cannot be made.
    CWnd* CreateControlWrapper(int kind);
    // Window classes never swapped.
    void ExcludeClass(const CString& className) { m_lstExcludedClasses.AddTail(className); }

    // ---- window steps the owner forwards ----
    int HandleCreate();
    // A brush for CTLCOLOR_STATIC children; null lets the owner's base answer.
    HBRUSH HandleCtlColor(CDC* dc, CWnd* child, UINT type);
    void HandleDpiChange(int dpi);
    void HandleDestroy();
    // The owner's WM_ACTIVATE.
    void HandleActivate(UINT state, CWnd* other);
    // Accelerator commands; TRUE when consumed.
    BOOL HandleCommand(WPARAM wParam, LPARAM lParam);
    // The owner's pre-translate step; TRUE consumes the message.
    BOOL FilterMessage(MSG* msg);

    // ---- glass, backstage, look ----
    BOOL EnableAero(const MARGINS& margins);
    void DrawAeroMargins(CDC* dc);
    void EnableBackstageMode();
    void RefreshLook();
    // Panning for the owner (and the children that take the dialog's
    // configuration); off also turns zoom, rotate and the taps off.
    void ConfigureGestures(BOOL enable);
    // ---- themed frame ----
    // The frame look applies: no backstage, no menu, themed controls and
    // themed frame on, and the look draws dialog frames.
    BOOL IsThemedFrameActive() const;
    BOOL IsFrameLookApplied() const { return IsThemedFrameActive(); }
    // Rendering policy, corners, shadow, region and border for the current
    // look; then the children hear of the look change.
    void ApplyNonClientLook();
    // Whether the owner keeps the system's non-client metrics.
    BOOL KeepsStandardFrameMetrics() const;
    int GetCaptionHeight() const;
    // The caption band in window coordinates; empty without a caption.
    CRect GetCaptionRect() const;
    // The hit code at a screen point; 0 leaves the answer to the system.
    UINT HitTestNonClient(CPoint screen) const;
    // The proposed window rectangle; TRUE when the owner skips the default.
    BOOL HandleNcCalcSize(RECT& rect);
    // TRUE when the look painted the frame.
    BOOL HandleNcPaint();
    void HandleNcActivate(BOOL& active);
    void SetFrameActive(BOOL active);
    void UpdateCaptionButtons(BOOL redraw, BOOL rebuild);
    void UpdateCaptionButtonStates(BOOL redraw);
    void TrackCaptionButtons(CPoint screen);
    void PressCaptionButton();
    void ReleaseCaptionButton(CPoint client);
    // A non-client press (up FALSE) or release; TRUE when a caption button took it.
    BOOL ClickCaptionButton(CPoint screen, BOOL up);
    void ResetCaptionButtons();
    void UpdateFrameRegion(const WINDOWPOS& pos);
    void HandleSysCommand(UINT command);
    void HandleGetMinMaxInfo(MINMAXINFO* info);
    // Continues a band of the client area (client coordinates) into the
    // frame: kind 0 the owner draws (VIVI_ONDRAWNCSPECIALAREA), 1 the
    // control area, 2 the footer, 3 the background image.
    BOOL DrawNonClientArea(CRect band, int kind);
    // The caption button with this hit code (HTMAXBUTTON: the maximise button); null when none.
    CKTFrameCaptionButton* FindCaptionButton(UINT hit) const;
    std::vector<CKTFrameCaptionButton*> CaptionButtons() const;
    CKTShadowManager* GetShadowManager() const { return m_pShadowManager.get(); }
    UINT GetHotCaptionButton() const { return m_nHotCaptionButton; }
    UINT GetPressedCaptionButton() const { return m_nPressedCaptionButton; }
    BOOL IsRegionSet() const { return m_bRegionSet; }
    // ---- layout and size grip (KTDlgImplLayout.cpp) ----
    // Replaces the layout by one of the class (null: the dialogs' default);
    // a class not derived from the static layout leaves no layout. The
    // layout attaches itself when the window is made.
    void EnableLayout(BOOL enable, CRuntimeClass* layoutClass, BOOL sizeGrip, BOOL fromResource);
    CKTControlsLayout* GetLayout() const { return m_pLayout; }
    // Moves the size grip and lets the layout place the children.
    void AdjustLayout();
    void DrawSizeGrip(CDC* dc);
    // The "AFX_DIALOG_LAYOUT" resource of the template's name or id in the
    // current resource module; TRUE when it anchored a child.
    BOOL LoadLayoutResource(LPCSTR templateName);
    // The same from the resource's bytes: a version word (0) and four
    // percentages (move x, move y, size x, size y) per child in z-order.
    // Nothing is read past `size`.
    BOOL LoadLayoutFromBytes(const BYTE* data, DWORD size);
    void ComputeMinTrackSize();
    CSize GetMinTrackSize() const;

    // ---- saved placement (KTDlgImplPlacement.cpp) ----
    // The key "<workspace path>DAVIDialog-<template name or id, or class
    // name>"; FALSE when the dialog cannot be told apart from others.
    BOOL GetPlacementRegistryPath(LPCSTR section, CString& path) const;
    // Reads the saved placement (once) and applies the sound parts of it.
    BOOL LoadPlacement(LPCSTR section);
    BOOL ApplyPlacement(const WINDOWPLACEMENT& placement);
    BOOL SavePlacement(LPCSTR section);

    // ---- info tips (KTDlgImplInfoTips.cpp) ----
    // Declares a tip for the child with this id, before the window exists
    // (a later declaration for the same id replaces it). The text is the
    // title, a newline and the description.
    void AddInfoTip(UINT controlId, LPCSTR text, int alignment = CKTControlInfoTip::kAlignCentre, int image = 0,
                    BOOL clickable = FALSE, CPoint offset = CPoint(0, 0));
    // The tooltip (type 1, tool 101 over the client area) and the tips bound
    // to their controls' windows; a tip for an id without a child is dropped.
    void CreateInfoTips();
    void UpdateInfoTipToolRect();
    void GetInfoTipRect(HWND control, CRect& rect, int alignment, CPoint offset) const;
    BOOL UpdateInfoTipRects(BOOL redraw);
    void DrawControlInfoTips(CDC* dc);
    // Loads the glyph images for the owner's DPI; their size (0 when none).
    CSize LoadInfoTipImages(CKTToolBarImages& images, CWnd* owner) const;
    // The control whose glyph is under the client point, or null.
    HWND HitTestInfoTip(CPoint client, CString& text, CString& description, BOOL& clickable) const;
    BOOL HandleInfoTipNeedText(NMHDR* notification);
    BOOL HandleInfoTipSetCursor();
    BOOL HandleInfoTipClick(CPoint client);
    // Hides the tooltip when the mouse comes onto another glyph (or off one),
    // so that it shows the new tip.
    void TrackInfoTip(CPoint client);
    void PopInfoTip();
    // The glyph resource for a DPI scale, screen depth and PNG choice, with
    // the image size it holds.
    static UINT InfoTipImageResource(double scale, int bitsPerPixel, BOOL pngAllowed, CSize& size);
    const CMap<HWND, HWND, CKTControlInfoTip, const CKTControlInfoTip&>& InfoTipsByWindow() const
    {
        return m_mapInfoTipsByWindow;
    }
    INT_PTR DeclaredInfoTipCount() const { return m_mapInfoTipsById.GetCount(); }
    CKTToolBarImages& InfoTipImages() { return m_imgInfoTips; }

    // Keyboard cues (VIVI_ONCHANGEUNDERLINE) to every descendant with an object.
    void BroadcastToChildren(WPARAM wParam, LPARAM lParam);

    // ---- background ----
    void DrawBackgroundImage(CDC* dc, CRect rect);
    // The group boxes the owner paints on its background (marked so, without
    // a caption check, visible and inside the DC's clip box).
    void DrawGroupBoxesOnBackground(CDC* dc);
    // The owner's VIVI_ONERASECHILDCONTROLBACKGROUND; TRUE when it filled.
    BOOL EraseChildBackground(CDC* dc, CWnd* child);
    // A light backstage page: white pages are asked for and the look's
    // backstage background is light.
    BOOL IsLightBackstagePage() const;

    // ---- deferred settings and modal show ----
    void ApplyDeferredSettings();
    void AdjustControlsToContent();
    void ShowOnFirstModalIdle();
    // The vertical alignment and browse-image recolouring of every direct
    // CKTEdit child: applied now when the owner's window exists, else kept
    // until its init-dialog step.
    void SetEditsVerticalAlignment(int alignment);
    void SetEditsBrowseImageRecolor(BOOL recolor);

    // ---- popup menus over dialogs ----
    // Remembers the popup menu open over a dialog (null: none) and, while one
    // is set, keeps a thread mouse hook that closes it on clicks elsewhere.
    void SetActivePopupMenu(CKTPopupMenu* menu);
    static CKTPopupMenu* GetActivePopupMenu();
    // The active popup when its window still exists; null otherwise.
    static CKTPopupMenu* GetAlivePopupMenu();
    static CKTDlgImpl* GetHookedDialog() { return s_pHookedDialog; }
    static HHOOK GetMouseHook() { return s_hMouseHook; }
    // The scroll that brings a newly focused direct child into view.
    CSize GetScrollToFocusDelta();

    // ---- content larger than the window (a screen smaller than the template) ----
    // Scroll bars over the controls' extent as measured now (or `content`
    // when given), the wheel, and the focused control kept in view.
    void EnableContentScroll(CSize content = CSize(0, 0));
    CKTContentScroller& ContentScroller() { return m_scroller; }
    // A top-level dialog without a layout that is larger than its work area
    // comes onto it, its controls scrolled; TRUE when it had to.
    BOOL FitOntoWorkArea();
    // The owner's scroll messages and the focus followed after a key; TRUE
    // when they were the scroller's.
    bool HandleContentScrollMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // VIVI_SCROLLONCHANGEFOCUS's wParam from the scrollers: posted after a
    // key (find the focus), sent up the focus's parents (lParam the focus).
    static constexpr WPARAM kFollowFocus = 0x5C01;
    static constexpr WPARAM kShowFocus = 0x5C02;
    BOOL ProcessChildEditClipboardKeys(UINT key);

    // ---- fields (the owner reads and sets them directly) ----
    CWnd& m_owner;
    BOOL m_bKeepShadow = FALSE;
    BOOL m_bGroupBoxesOnBackground = TRUE;
    BOOL m_bThemedControls = FALSE;
    BOOL m_bThemedFrame = FALSE;
    CArray<CWnd*, CWnd*> m_arWrappers;  // owned
    MARGINS m_glassMargins{0, 0, 0, 0};
    BOOL m_bTransparentStatics = TRUE;
    BOOL m_bHadBorder = FALSE;
    BOOL m_bHasCaption = TRUE;
    BOOL m_bLightBackstagePage = FALSE;
    BOOL m_bDragByClientArea = FALSE;
    CWnd* m_pInfoTipTooltip = nullptr;  // made and deleted through the tooltip manager
    CList<UINT, UINT> m_lstExcludedIds;
    CStringList m_lstExcludedClasses;
    BOOL m_bSizeControlsToContent = FALSE;
    CList<UINT, UINT> m_lstNotSizedIds;
    int m_nPendingEditAlignment = -1;  // -1: none pending
    int m_nPendingEditRecolor = -1;
    BOOL m_bBackstageMode = FALSE;
    BOOL m_bLayoutFromResource = FALSE;
    CKTToolBarImages m_imgBackground;
    int m_nBackgroundLocation = BACKGR_TILE;
    CPoint m_ptBackgroundOffset{0, 0};
    HBRUSH m_hFrameBackgroundBrush = nullptr;  // lent while a frame area is painted
    HWND m_hLastFocusedChild = nullptr;
    BOOL m_bEraseChildBackgrounds = FALSE;
    BOOL m_bShownOnce = FALSE;
    CSize m_sizeMinTrack{0, 0};
    CSize m_sizeDialogBaseUnits{0, 0};
    // Info-tip glyphs may come from the PNG resources (else the bitmap).
    static BOOL s_bInfoTipPngImages;
    BOOL m_bPlacementPersistence = FALSE;  // set by a derived dialog before its window exists
    BOOL m_bPlacementRestored = FALSE;
    CString m_strPlacementKey;  // empty: the key made from the template
    CKTControlsLayout* m_pLayout = nullptr;  // owned
    CKTContentScroller m_scroller;
    // Off for an owner that scrolls in its own way (the light box).
    BOOL m_bFitOntoWorkArea = TRUE;
    // Windows whose scroller is attached: while there are none a key posts nothing.
    static int s_nScrollingWindows;
    CSize m_sizeInitialWindow{0, 0};
    CRect m_rectSizeGrip{0, 0, 0, 0};
    BOOL m_bSizeGrip = FALSE;

    // Dialogs and property sheets keep the system's non-client metrics
    // under a look that draws frames (off: the look's metrics).
    static BOOL s_bStandardFrameMetrics;

    // Class-wide options no operation of the toolkit sets.
    static BOOL s_bShowAtFirstModalIdle;
    static BOOL s_bKeepBackstageHover;

private:
    void MakeResizablePopup();
    BOOL PlacementKey(LPCSTR section, CString& key) const;
    // The placement's normal rectangle checked and fitted to this DPI and
    // the screens; FALSE when it is not to be used.
    BOOL AcceptSavedRect(CRect& rect, int savedDpi) const;
    // ---- themed frame ----
    BOOL IsMaximized() const;
    BOOL IsIconic() const;
    BOOL HasStyle(DWORD bits) const;
    CSize FrameBorder() const;
    void ApplyShadow(BOOL cornersApplied);
    void ApplyBorderAndRegion(BOOL maximized);
    void SetLookRegion();
    void ClearRegion(BOOL redraw);
    void RedrawCaptionButton(CKTFrameCaptionButton* button);
    void RedrawFrame(UINT flags);
    void LayoutCaptionButtons();
    BOOL SetCaptionButtonHot(UINT hit);

    std::vector<std::unique_ptr<CKTFrameCaptionButton>> m_captionButtons;
    UINT m_nHotCaptionButton = 0;
    UINT m_nPressedCaptionButton = 0;
    CRect m_rectCaptionRepaint{0, 0, 0, 0};
    BOOL m_bStyleChangeGuard = FALSE;
    BOOL m_bRegionSet = FALSE;
    BOOL m_bTrackingNcLeave = FALSE;
    BOOL m_bLoadingPlacement = FALSE;
    CMap<UINT, UINT, CKTControlInfoTip, const CKTControlInfoTip&> m_mapInfoTipsById;
    CMap<HWND, HWND, CKTControlInfoTip, const CKTControlInfoTip&> m_mapInfoTipsByWindow;
    HWND m_hLastInfoTipWindow = nullptr;
    CKTToolBarImages m_imgInfoTips;
    std::unique_ptr<CKTShadowManager> m_pShadowManager;

    bool IsExcludedId(UINT id, const CList<UINT, UINT>* extra) const;
    bool IsExcludedClass(const CString& className) const;
    void SwapChild(CWnd& child, BOOL enable, const CList<UINT, UINT>* excludedIds);
    // The owner-drawn list option: a themed combo or list that was plain is
    // made owner-drawn with strings while the look is on, and plain again after.
    BOOL WantsOwnerDrawnLists() const;
    void SwitchOwnerDrawnList(HWND window, BOOL enable);
    void RedrawAll();
    BOOL IsOwnerAlive() const { return m_owner.GetSafeHwnd() != nullptr; }
    // The popup-menu click handling; point in screen coordinates.
    BOOL ProcessPopupClick(CPoint screen, UINT message);
    BOOL ProcessPopupMouseMove(CPoint screen);
    BOOL FilterKeyDown(MSG* msg);
    BOOL FilterMouseWheel(MSG* msg);
    static LRESULT CALLBACK MouseHookProc(int code, WPARAM wParam, LPARAM lParam);

    static CKTPopupMenu* s_pActivePopupMenu;
    static HWND s_hActivePopupMenu;  // its window when set: the popup is alive only while this exists
    static CKTDlgImpl* s_pHookedDialog;
    static HHOOK s_hMouseHook;
};
