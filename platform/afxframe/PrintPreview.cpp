// Print preview: the frame put aside and given back, the preview view
// started from a view and ended into it again.
#include "platform/afxframe/CControlBar.h"
#include "platform/afxframe/CDialogBar.h"
#include "platform/afxframe/CDocTemplate.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxframe/CPreviewDC.h"
#include "platform/afxframe/CPreviewView.h"
#include "platform/afxframe/CPrintInfo.h"
#include "platform/afxframe/CPrintPreviewState.h"
#include "platform/afxframe/CView.h"
#include "platform/afxframe/res/PreviewBarRes.h"
#include "platform/afxwin/CWinApp.h"

void CFrameWnd::OnSetPreviewMode(BOOL preview, CPrintPreviewState* state)
{
    if (preview) {
        m_lpfnCloseProc = state->lpfnCloseProc;
        // The main pane steps aside (hidden, under another id) for the preview view.
        if (HWND pane = ::GetDlgItem(m_hWnd, int(state->nIDMainPane))) {
            ::ShowWindow(pane, SW_HIDE);
            ::SetWindowLongPtrA(pane, GWLP_ID, AFX_IDW_PANE_SAVE);
        }
        state->hMenu = ::GetMenu(m_hWnd);
        if (state->hMenu) {
            ::SetMenu(m_hWnd, nullptr);
            m_nIdleFlags &= ~UINT(idleMenu);
        }
        state->hAccelTable = m_hAccelTable;
        m_hAccelTable = nullptr;
        state->hiddenBars.clear();
        for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
            auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
            if (bar->m_hWnd && (bar->GetStyle() & WS_VISIBLE)) {
                state->hiddenBars.push_back(bar->m_hWnd);
                bar->ShowWindow(SW_HIDE);
            }
        }
        return;
    }
    m_lpfnCloseProc = nullptr;
    // The main pane takes its id back from whatever holds it now.
    if (HWND saved = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_SAVE)) {
        if (HWND current = ::GetDlgItem(m_hWnd, int(state->nIDMainPane)))
            ::SetWindowLongPtrA(current, GWLP_ID, AFX_IDW_PANE_SAVE);
        ::SetWindowLongPtrA(saved, GWLP_ID, LONG_PTR(state->nIDMainPane));
    }
    if (state->hMenu)
        ::SetMenu(m_hWnd, state->hMenu);
    m_hAccelTable = state->hAccelTable;
    for (HWND bar : state->hiddenBars) {
        if (::IsWindow(bar))
            ::ShowWindow(bar, SW_SHOWNA);
    }
    state->hiddenBars.clear();
    RecalcLayout();
    if (HWND pane = ::GetDlgItem(m_hWnd, int(state->nIDMainPane)))
        ::ShowWindow(pane, SW_SHOW);
}

BOOL CView::DoPrintPreview(UINT toolBarId, CView* printView, CRuntimeClass* previewViewClass, CPrintPreviewState* state)
{
    // The state belongs to the preview view once it stands; until then it is deleted here on failure.
    CFrameWnd* frame = GetTopLevelFrame();
    CObject* object = frame && printView && previewViewClass ? previewViewClass->CreateObject() : nullptr;
    auto* preview = dynamic_cast<CPreviewView*>(object);
    if (!preview || !state) {
        delete object;
        delete state;
        return FALSE;
    }
    preview->m_pOrigView = this;
    state->pViewActiveOld = frame->GetActiveView();
    frame->OnSetPreviewMode(TRUE, state);
    // The preview view shows no document of its own: it joins no document's views.
    CCreateContext context;
    context.m_pCurrentFrame = frame;
    context.m_pLastView = this;
    // The preview bar (when its template is found) along the top, made
    // first so that the view finds it while it is created; its buttons'
    // commands reach the preview view.
    CDialogBar* bar = nullptr;
    if (toolBarId) {
        bar = new CDialogBar;
        if (bar->Create(frame, toolBarId, CBRS_TOP, AFX_IDW_PREVIEW_BAR)) {
            bar->m_bAutoDelete = TRUE;
            preview->m_pToolBar = bar;
        } else {
            delete bar;
            bar = nullptr;
        }
    }
    if (!preview->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, CRect(0, 0, 0, 0), frame,
                         AFX_IDW_PANE_FIRST, &context)) {
        if (bar)
            bar->DestroyWindow();  // deletes itself
        frame->OnSetPreviewMode(FALSE, state);  // the view is gone (PostNcDestroy)
        delete state;
        return FALSE;
    }
    preview->m_pPreviewState = state;
    if (CView* active = frame->GetActiveView())
        active->OnActivateView(FALSE, active, active);
    if (!preview->SetPrintView(printView)) {
        preview->OnPreviewClose();  // gives the frame back, deletes the view and the state
        return FALSE;
    }
    frame->SetActiveView(preview);
    frame->RecalcLayout();
    frame->UpdateWindow();
    return TRUE;
}

void CView::OnFilePrintPreview()
{
    if (!DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, this, RUNTIME_CLASS(CPreviewView), new CPrintPreviewState))
        AfxFrameMessageBox(AfxLoadFrameString(AFX_IDP_FAILED_TO_START_PRINT), MB_ICONEXCLAMATION | MB_OK,
                           AFX_IDP_FAILED_TO_START_PRINT);
}

void CView::OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT, CPreviewView* preview)
{
    if (preview->m_bBegunPrinting) {
        preview->m_bBegunPrinting = FALSE;
        OnEndPrinting(dc, info);
    }
    CFrameWnd* frame = preview->GetParentFrame();
    if (frame) {
        frame->OnSetPreviewMode(FALSE, preview->m_pPreviewState);
        frame->SetActiveView(preview->m_pPreviewState->pViewActiveOld);
    }
    preview->DestroyWindow();  // deletes it, with the state
    if (frame) {
        frame->RecalcLayout();
        frame->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
        frame->UpdateWindow();
    }
}
