// CView: a window showing a document. Painting goes OnPrepareDC, then
// OnDraw; the first update (WM_INITIALUPDATE) calls OnInitialUpdate, which
// calls OnUpdate. A click makes the view its frame's active view. Commands
// the view does not take go on to its document. Printing runs through
// OnFilePrint: OnPreparePrinting, OnBeginPrinting, per page OnPrepareDC and
// OnPrint, and OnEndPrinting once after every OnBeginPrinting.
// Views delete themselves when their window is gone.
#pragma once

#include "platform/afxframe/AfxFrameRes.h"
#include "platform/afxwin/CWnd.h"

class CDocument;
class CFrameWnd;
struct CPrintInfo;
struct CPrintPreviewState;
class CPreviewView;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    // ---- Drawing and updates ----
    virtual void OnDraw(CDC* dc) = 0;
    virtual void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr);
    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    virtual void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView);
    virtual void OnActivateFrame(UINT state, CFrameWnd* frame);
    virtual BOOL IsSelected(const CObject* object) const;

    // ---- Printing ----
    virtual BOOL OnPreparePrinting(CPrintInfo* info);
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
    virtual void OnPrint(CDC* dc, CPrintInfo* info);
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);
    // The printer for the job: the default printer when printing directly
    // or previewing (and, until the print dialog exists, otherwise too);
    // FALSE when no printer DC can be had.
    BOOL DoPreparePrinting(CPrintInfo* info);
    void OnFilePrint();
    // Puts the frame into preview: the preview view (of the class given)
    // takes the main pane and the state; FALSE when it could not start (the
    // frame is as it was and the state deleted).
    BOOL DoPrintPreview(UINT toolBarId, CView* printView, CRuntimeClass* previewViewClass, CPrintPreviewState* state);
    void OnFilePrintPreview();
    // Ends the preview: OnEndPrinting (when printing began), the frame restored, the preview view destroyed.
    virtual void OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* preview);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnPaint();
    int OnMouseActivate(CWnd* desktop, UINT hitTest, UINT message);
    LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);

protected:
    CDocument* m_pDocument = nullptr;
    friend class CDocument;
    DECLARE_MESSAGE_MAP()
};
