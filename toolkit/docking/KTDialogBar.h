// A docking pane made from a dialog template: the pane's window is the
// template's dialog, its controls are themed by the shared dialog
// implementation, and when the pane is smaller than the dialog was at
// creation the content scrolls with the pane's scroll buttons (and touch
// panning). A template that names controls by class id gets them from the
// platform's control container as the dialog initialises; when one cannot
// be made, the bar is not made either.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxole/COccManager.h"
#include "toolkit/dialogs/dialog/KTDlgImpl.h"
#include "toolkit/docking/KTDockingControlBar.h"

class CKTDialogBar : public CKTDockingControlBar, public COccDialogHost {
    DECLARE_DYNCREATE(CKTDialogBar)
public:
    CKTDialogBar();
    ~CKTDialogBar() override;

    // The pane's window from the template (a resource name or id) under the
    // parent; FALSE, with no window left, when the template cannot be made.
    BOOL Create(LPCSTR caption, CWnd* parent, BOOL hasCaption, LPCSTR templateName, UINT style, UINT id,
                DWORD tabbedStyle = 0x20, DWORD controlBarStyle = 0x0F);
    BOOL Create(LPCSTR caption, CWnd* parent, BOOL hasCaption, UINT templateId, UINT style, UINT id,
                DWORD tabbedStyle = 0x20, DWORD controlBarStyle = 0x0F);

    // Themed controls and background; set before the window exists.
    // The window's own flag answers for the bar too (through any pointer).
    void EnableVisualManagerStyle(BOOL enable);
    // Off (before the window exists): no content size is kept, nothing scrolls.
    void EnableScrolling(BOOL enable) { m_bScrollingEnabled = enable; }
    CKTDlgImpl& GetDlgImpl() { return m_impl; }

    void RecalcScroll() override;
    BOOL CanScrollHorz(BOOL left) const override;
    BOOL CanScrollVert(BOOL up) const override;
    void OnScroll(UINT code) override;
    CPoint GetScrollPos() const override { return m_ptScroll; }
    CSize GetScrollRange() const { return m_sizeScrollRange; }
    CSize GetContentSize() const { return m_sizeContent; }
    CSize GetLineStep() const { return m_sizeLineStep; }

    virtual void AdjustLayout();
    // Moves the content by the delta, kept within 0 and the range; the
    // children move by the opposite amount.
    virtual void ScrollContent(CSize delta);

    // With a template set, the window is the template's dialog (a child of
    // the parent with the id) instead of a window of the class.
    using CKTDockingControlBar::CreateEx;
    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id, DWORD controlBarStyle) override;
    // Keeps the template's class-id controls for WM_INITDIALOG.
    BOOL SetOccDialogInfo(COccDialogInfo* info) override;
    // The window's size right after it was made from the template.
    CSize GetDialogSize() const { return m_sizeDialog; }

    void FillPaneBackground(CDC* dc, CRect rect) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // The first show tells the descendants (the dialog implementation's
    // broadcast 0); from then on a system key tells them too (broadcast 1).
    void ShowBar(BOOL show, BOOL delay, BOOL activate) override;

protected:
    int OnCreate(LPCREATESTRUCT cs);
    LRESULT OnInitDialog(WPARAM, LPARAM);
    void OnWindowPosChanging(WINDOWPOS* pos);
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* dc);
    HBRUSH OnCtlColor(CDC* dc, CWnd* child, UINT type);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    BOOL OnToolTipText(UINT id, NMHDR* notification, LRESULT* result);
    LRESULT OnDpiChangedBeforeParent(WPARAM, LPARAM);
    LRESULT OnDpiChangedAfterParent(WPARAM, LPARAM);
    LRESULT OnChangeVisualManager(WPARAM, LPARAM);
    LRESULT OnUpdateToolTips(WPARAM, LPARAM);
    LRESULT OnSetFont(WPARAM, LPARAM);
    LRESULT OnGetFont(WPARAM, LPARAM);
    void OnDestroy();
    BOOL OnGesturePan(POINT from, POINT to, SIZE& overPan) override;
    DECLARE_MESSAGE_MAP()

private:
    // One direction's step for a code byte: 0/1 line, 2/3 page, 6 start, 7 end.
    int StepFor(BYTE code, int position, int line, int page, int content) const;
    // Whether the scroll ability in any direction changed since `before`.
    UINT Abilities() const;

    BOOL CreateFromTemplate(DWORD style, CWnd* parent, UINT id);
    // On a rebar, the band holding the bar takes the minimum size at the window's DPI.
    void UpdateRebarBand();
    // The template's controls get their initial items, then data exchange.
    BOOL InitTemplateControls();

    CKTDlgImpl m_impl;
    LPCSTR m_lpszDialogTemplate = nullptr;
    CSize m_sizeDialog{0, 0};
    BOOL m_bScrollingEnabled = TRUE;
    CPoint m_ptScroll{0, 0};
    CSize m_sizeScrollRange{0, 0};
    CSize m_sizeContent{0, 0};
    CSize m_sizeLineStep{5, 5};
    BOOL m_bRecalculating = FALSE;
    COccDialogInfo* m_pOccDialogInfo = nullptr;  // not owned; set only while the window is made
    BOOL m_bControlsFailed = FALSE;
};
