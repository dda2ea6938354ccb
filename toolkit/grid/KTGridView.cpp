/*
 * Hosts one grid control as a child that fills the view, and passes size, focus, visual manager
 * changes and printing on to it. The grid is created in OnCreate and destroyed in OnDestroy, so
 * the handlers in between test the pointer before using it. A print job runs through
 * OnPreparePrinting, OnBeginPrinting, OnPrint for each page and OnEndPrinting.
 */
#include "toolkit/grid/KTGridView.h"

#include "platform/afxframe/CPrintInfo.h"
#include "platform/afxgdi/Dc.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/grid/KTGridCtrl.h"

IMPLEMENT_DYNCREATE(CKTGridView, CView)

BEGIN_MESSAGE_MAP(CKTGridView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
    ON_WM_DESTROY()
    ON_REGISTERED_MESSAGE(VIVI_CHANGEVISUALMANAGER, OnChangeVisualManager)
END_MESSAGE_MAP()

CKTGridView::~CKTGridView() { delete m_pWndGridCtrl; }

// The view deletes what this returns, so an override must allocate the grid with new.
CKTGridCtrl* CKTGridView::CreateGrid() { return new CKTGridCtrl; }

int CKTGridView::OnCreate(LPCREATESTRUCT cs)
{
    if (CView::OnCreate(cs) == -1) return -1;
    m_pWndGridCtrl = CreateGrid();
    if (m_pWndGridCtrl == nullptr) return -1;
    // The rectangle is empty because OnSize gives the grid its size.
    if (!m_pWndGridCtrl->Create(WS_CHILD | WS_VISIBLE, CRect(), this, 1)) return -1;
    return 0;
}

void CKTGridView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    if (m_pWndGridCtrl != nullptr && m_pWndGridCtrl->GetSafeHwnd() != nullptr)
        m_pWndGridCtrl->SetWindowPos(nullptr, -1, -1, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Reports the background as erased, since the grid covers the client area.
BOOL CKTGridView::OnEraseBkgnd(CDC* /*dc*/) { return TRUE; }

void CKTGridView::OnSetFocus(CWnd* oldWnd)
{
    CView::OnSetFocus(oldWnd);
    if (m_pWndGridCtrl != nullptr && m_pWndGridCtrl->GetSafeHwnd() != nullptr) m_pWndGridCtrl->SetFocus();
}

void CKTGridView::OnDestroy()
{
    if (m_pWndGridCtrl != nullptr) {
        // The window goes before its object. The pointer is then cleared, so the destructor does
        // not delete the grid twice.
        if (m_pWndGridCtrl->GetSafeHwnd() != nullptr) m_pWndGridCtrl->DestroyWindow();
        delete m_pWndGridCtrl;
        m_pWndGridCtrl = nullptr;
    }
    CView::OnDestroy();
}

LRESULT CKTGridView::OnChangeVisualManager(WPARAM, LPARAM)
{
    if (m_pWndGridCtrl == nullptr || m_pWndGridCtrl->GetSafeHwnd() == nullptr) return 0;
    if (m_pWndGridCtrl->m_bVisualManagerColors) m_pWndGridCtrl->SetVisualManagerColorTheme(TRUE, TRUE, 0, TRUE);
    m_pWndGridCtrl->CreateFonts();
    m_pWndGridCtrl->RedrawWindow();
    return 0;
}

// ---- printing ----

void CKTGridView::SetPrintRange(CPrintInfo* info)
{
    // A virtual grid's rows are not in its display list.
    const int rows = m_pWndGridCtrl->GetVisibleRowCount(FALSE);
    // The last index is rows - 1: 10 rows give 0 to 9, and an empty grid gives 0 to 0 instead of
    // -1.
    m_pWndGridCtrl->PreparePrintRange(info, 0, rows >= 2 ? rows - 1 : 0);
}

void CKTGridView::OnPrepareDC(CDC* dc, CPrintInfo* info) { CView::OnPrepareDC(dc, info); }

BOOL CKTGridView::OnPreparePrinting(CPrintInfo* info)
{
    if (m_pWndGridCtrl != nullptr) SetPrintRange(info);
    return DoPreparePrinting(info);
}

void CKTGridView::OnBeginPrinting(CDC* dc, CPrintInfo* info)
{
    if (m_pWndGridCtrl == nullptr || dc == nullptr || info == nullptr) return;
    SetPrintRange(info);
    m_pWndGridCtrl->OnBeginPrinting(dc, info);
    const CRect margins = m_pWndGridCtrl->GetPrintMargins(dc);
    // The layout needs the page area less its margins, so m_rectDraw is set before the pages are
    // counted.
    info->m_rectDraw.SetRect(0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
    info->m_rectDraw.DeflateRect(margins);
    const int pages = m_pWndGridCtrl->PreparePrintLayout(dc, info);
    if (pages > 0) info->SetMaxPage(pages);
}

void CKTGridView::OnPrint(CDC* dc, CPrintInfo* info)
{
    if (m_pWndGridCtrl == nullptr || !m_pWndGridCtrl->m_bIsPrinting || m_pWndGridCtrl->m_pPrintDC == nullptr) return;
    // The framework resets m_rectDraw to the full page before each page, so the margins are taken
    // off again here.
    info->m_rectDraw.DeflateRect(m_pWndGridCtrl->GetPrintMargins(dc));
    m_pWndGridCtrl->PrintPage(dc, info);
}

void CKTGridView::OnEndPrinting(CDC* dc, CPrintInfo* info)
{
    if (m_pWndGridCtrl != nullptr) m_pWndGridCtrl->OnEndPrinting(dc, info);
}
