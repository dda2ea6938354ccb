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
// messages. The frame look, the control layout with its size grip and saved
// placement, the shadow and the info tips come with the dialog frame's own
// code; until then the frame look never applies and none of them exists.
//
// Thread contract: user-interface thread only. The popup menu open over a
// dialog, the dialog that owns the mouse hook and the hook itself are
// process-wide state of that thread.
#pragma once

#include <afx.h>

#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/Geometry.h"
#include "platform/afxwin/CWnd.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/List.h"
#include "platform/theme/Theme.h"
#include "toolkit/dialogs/dialog/KTControlKinds.h"
#include "toolkit/graphics/KTToolBarImages.h"

class CKTPopupMenu;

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
    // The frame look (caption, borders) comes with the dialog frame; until
    // then it never applies.
    void ApplyNonClientLook() {}
    BOOL IsFrameLookApplied() const { return FALSE; }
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

    // Class-wide options no operation of the toolkit sets.
    static BOOL s_bShowAtFirstModalIdle;
    static BOOL s_bKeepBackstageHover;

private:
    bool IsExcludedId(UINT id, const CList<UINT, UINT>* extra) const;
    bool IsExcludedClass(const CString& className) const;
    void SwapChild(CWnd& child, BOOL enable, const CList<UINT, UINT>* excludedIds);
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
