// The toolkit's dialog. It embeds a dialog implementation for itself and
// forwards to it; on its own it adds the switch to the toolkit's resources
// while its template loads, a solid background brush, backstage-page
// painting, an expandable footer area with a toggle button, the OK and
// Cancel routing of dialogs shown in popup menus or in the ribbon's
// backstage view, and the window-message plumbing.
//
// The platform names of the overridden steps (DoModal, OnInitDialog, OnOK,
// OnCancel, OnCommand, PreTranslateMessage) forward to RunModal,
// HandleInitDialog, HandleOK, HandleCancel, HandleCommand and FilterMessage;
// a derived dialog may override either name and call this class's step.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <memory>

#include "platform/afxdlg/CDialog.h"
#include "platform/afxgdi/GdiObject.h"
#include "platform/mfc/List.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/dialogs/dialog/KTDlgImpl.h"

class CKTClosePopupDialogImpl;
class CKTLocalResource;
class CKTPopupMenu;

class CKTDialog : public CDialog {
    DECLARE_DYNAMIC(CKTDialog)

public:
    CKTDialog();
    explicit CKTDialog(UINT templateId, CWnd* parent = nullptr);
    explicit CKTDialog(LPCSTR templateName, CWnd* parent = nullptr);
    ~CKTDialog() override;
    CKTDialog(const CKTDialog&) = delete;
    CKTDialog& operator=(const CKTDialog&) = delete;

    // ---- steps, by the names the toolkit gives them ----
    INT_PTR RunModal();
    BOOL HandleInitDialog();
    void HandleOK();
    void HandleCancel();
    BOOL HandleCommand(WPARAM wParam, LPARAM lParam);
    BOOL FilterMessage(MSG* msg);

    // ---- look ----
    // The themed look of the dialog and its children; the themed frame is
    // never used by a frameless look.
    void EnableThemedLook(BOOL enable = TRUE, BOOL themedFrame = TRUE,
                          const CList<UINT, UINT>* excludedIds = nullptr);
    BOOL IsThemedLook() const { return m_impl.m_bThemedControls; }
    // A solid background (-1: none).
    void SetBackgroundColor(COLORREF color, BOOL redraw = TRUE);
    // Only before the window exists.
    void SetGroupBackgroundPainting(BOOL paint);
    void EnableDragByClientArea(BOOL enable = TRUE) { m_impl.m_bDragByClientArea = enable; }
    // A resizable dialog whose children follow a layout (null class: the
    // dialogs' default); a frameless look shows no size grip. Before the
    // window exists.
    void EnableLayout(BOOL enable = TRUE, CRuntimeClass* layoutClass = nullptr, BOOL sizeGrip = TRUE,
                      BOOL fromResource = TRUE);
    BOOL IsDragByClientArea() const { return m_impl.m_bDragByClientArea; }
    // One image of the bitmap's size, tiled or in a corner; the dialog takes the bitmap.
    void SetBackgroundImage(HBITMAP bitmap, int location = CKTDlgImpl::BACKGR_TILE);
    // Shows the dialog as a page of the ribbon's backstage view.
    void SetBackstageMode() { m_impl.m_bBackstageMode = TRUE; }
    BOOL IsBackstageMode() const { return m_impl.m_bBackstageMode; }
    // Dialogs whose templates are the toolkit's own.
    void SetUseToolkitResources(BOOL use) { m_bUseToolkitResources = use; }

    // ---- dialogs shown in popup menus ----
    // Takes ownership of the link to the control that dropped this dialog.
    void SetClosePopupHandler(CKTClosePopupDialogImpl* handler);
    CKTClosePopupDialogImpl* GetClosePopupHandler() const { return m_pClosePopupHandler; }
    virtual void SetActivePopupMenu(CKTPopupMenu* menu) { m_impl.SetActivePopupMenu(menu); }

    // ---- the expandable footer ----
    // The controls shown only while expanded, the toggle button, the height
    // added while expanded and the footer band's height (both at the DPI of
    // the window's creation), and the toggle's two texts.
    void SetExpandableArea(const CList<UINT, UINT>& controlIds, UINT toggleId, int expandedHeight, int footerHeight,
                           const CString& collapsedCaption, const CString& expandedCaption);
    BOOL Expand(BOOL expand, CWnd* asker = nullptr);
    BOOL IsExpanded() const { return m_bExpanded; }
    CRect GetFooterRect() const;

    // ---- overridable behaviour, in slot order ----
    virtual void OnBeforeExpand(BOOL /*expand*/, CWnd* /*asker*/) {}
    virtual void OnAfterExpand(BOOL /*expand*/, CWnd* /*asker*/) {}
    virtual void SetRightToLeft(BOOL rightToLeft);
    virtual BOOL IsFramelessLook() const { return FALSE; }
    // Applies a saved placement.
    virtual BOOL SetPlacementHook(const WINDOWPLACEMENT& placement) { return m_impl.ApplyPlacement(placement); }
    virtual void DrawBackstageImage(CDC* /*dc*/, const CRect& /*rect*/) {}
    virtual int GetBackstageBandHeight() const { return 0; }
    virtual void DrawBackstageParentImage(CDC* dc, const CRect& pageRect);
    virtual BOOL UsesStandardFrameMetrics() const { return CKTDlgImpl::s_bStandardFrameMetrics; }
    virtual BOOL UsesOwnerDrawnListControls() const;

    CKTDlgImpl& Impl() { return m_impl; }
    int GetCreationDpi() const { return m_nCreationDpi; }

    // ---- platform steps ----
    INT_PTR DoModal() override { return RunModal(); }
    BOOL Create(LPCSTR templateName, CWnd* parent = nullptr) override;
    BOOL Create(UINT templateId, CWnd* parent = nullptr) override;
    BOOL OnInitDialog() override { return HandleInitDialog(); }
    void OnOK() override { HandleOK(); }
    void OnCancel() override { HandleCancel(); }
    BOOL PreTranslateMessage(MSG* msg) override { return FilterMessage(msg); }
    BOOL ContinueModal() override;

    // Options set before the window exists.
    BOOL m_bDrawFooter = TRUE;
    BOOL m_bDrawBackstageParentImage = FALSE;
    BOOL m_bCancelCaptureAtInit = FALSE;
    BOOL m_bKeepShadow = FALSE;
    BOOL m_bDrawSpecialFrameAreas = TRUE;  // the background and footer continue into the themed frame
    BOOL m_bLightBoxOption = TRUE;         // a light box scrolls a control reached by Tab into view
    CRect m_rectBackstageImage{0, 0, 0, 0};
    CKTToolBarImages* m_pBackstageImage = nullptr;  // not owned

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override { return HandleCommand(wParam, lParam); }
    void PreInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // WM_ERASEBKGND; TRUE when the dialog painted.
    BOOL OnEraseBackground(CDC* dc);

    CBrush m_brBackground;
    BOOL m_bWasMaximized = FALSE;
    CKTDlgImpl m_impl;
    BOOL m_bUseToolkitResources = FALSE;
    std::unique_ptr<CKTLocalResource> m_pLocalResource;  // from Create or RunModal until PreInitDialog
    CKTClosePopupDialogImpl* m_pClosePopupHandler = nullptr;  // owned
    BOOL m_bClosePopupNotified = FALSE;
    BOOL m_bExpanded = TRUE;
    CList<HWND, HWND> m_lstExpandControls;
    HWND m_hExpandButton = nullptr;
    CKTButton m_btnExpand;
    int m_nExpandedHeight = -1;
    int m_nFooterHeight = -1;
    CString m_strCollapsed;
    CString m_strExpanded;
    int m_nCreationDpi = 0;

private:
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool HandleToolkitMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The themed frame's messages (KTDialogFrame.cpp).
    bool HandleFrameMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    LRESULT OnNcPaint(WPARAM wParam, LPARAM lParam);
    LRESULT OnSize(UINT type, LPARAM lParam);
    LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
    LRESULT OnDestroy();
    HBRUSH OnCtlColor(HDC dc, HWND child, UINT type, LRESULT defaultAnswer);
    void NotifyClosePopup(UINT command);
    void DrawFooterLines(CDC* dc, const CRect& footer);
    void EraseBackstage(CDC* dc, const CRect& client);
    int ScaleToCurrentDpi(int value) const;
    bool IsMainWindow() const;
};

// Puts the window on top of the z-order and activates it (for frames that
// keep a light box over themselves); the positioning call's result.
BOOL BringWindowToTopOfZOrder(CWnd* window);
