// CPreviewView: the print preview. It stands in the frame's main pane
// while the frame's menu, accelerators, bars and view are put aside, and
// shows one or two pages of the printed view through a CPreviewDC, at
// three zoom steps, with the page description on the message bar. It takes
// the preview bar's commands (AFX_ID_PREVIEW_CLOSE ... _ZOOMOUT); closing
// gives the frame back exactly as it was.
#pragma once

#include "platform/afxframe/CScrollView.h"

class CPreviewDC;
class CDialogBar;
struct CPrintInfo;
struct CPrintPreviewState;

class CPreviewView : public CScrollView {
    DECLARE_DYNCREATE(CPreviewView)
public:
    CPreviewView();
    ~CPreviewView() override;  // deletes the preview state, print record and DC

    enum Zoom { zoomOut, zoomMiddle, zoomIn };
    static constexpr UINT kMaxPages = 2;

    CPrintPreviewState* m_pPreviewState = nullptr;  // owned
    CDialogBar* m_pToolBar = nullptr;               // the preview bar, when there is one
    CView* m_pOrigView = nullptr;                   // the view that asked for the preview
    CView* m_pPrintView = nullptr;                  // the view printed (usually the same)
    CPrintInfo* m_pPreviewInfo = nullptr;
    CPreviewDC* m_pPreviewDC = nullptr;
    UINT m_nPages = 1;         // shown side by side
    UINT m_nCurrentPage = 1;
    int m_nZoomState = zoomOut;

    // Prepares printing for the preview; FALSE when the view declines or there is no printer.
    BOOL SetPrintView(CView* printView);
    void SetCurrentPage(UINT page, BOOL resetZoom);
    virtual void OnDisplayPageNumber(UINT page, UINT pagesDisplayed);
    // Where page `index` (0 or 1) of those shown lies in the client area.
    CRect PageRect(UINT index) const;

    void OnDraw(CDC* dc) override;
    void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) override;

    void OnPreviewClose();
    void OnPreviewPrint();
    void OnNextPage();
    void OnPrevPage();
    void OnNumPageChange();
    void OnZoomIn();
    void OnZoomOut();
    void OnUpdateNextPage(CCmdUI* cmdUI);
    void OnUpdatePrevPage(CCmdUI* cmdUI);
    void OnUpdateNumPageChange(CCmdUI* cmdUI);
    void OnUpdateZoomIn(CCmdUI* cmdUI);
    void OnUpdateZoomOut(CCmdUI* cmdUI);
    BOOL OnEraseBkgnd(CDC* dc);

    BOOL m_bBegunPrinting = FALSE;  // OnBeginPrinting ran: OnEndPrinting is owed

protected:
    CSize ShownPageSize() const;
    void UpdatePreviewScroll();
    DECLARE_MESSAGE_MAP()
};

// The close procedure a frame in preview runs instead of closing.
void AfxPreviewCloseProc(CFrameWnd* frame);
