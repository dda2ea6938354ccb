/*
 * Runs the printing calls of another view and shows the resulting pages in a scrolling window.
 * SetPrintView must succeed first, since it creates the print record and DC that the other methods
 * use. Page, zoom and page-count commands all end in SetCurrentPage, which fits the scroll range,
 * updates the message text and repaints. OnDraw then prints each shown page afresh, and
 * OnPreviewClose hands everything to the original view to end the preview.
 */
#include "platform/afxframe/CPreviewView.h"

#include "platform/afxframe/PageNumberText.h"

#include <algorithm>

#include "platform/afxframe/CDialogBar.h"
#include "platform/afxframe/CDocTemplate.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxframe/CPreviewDC.h"
#include "platform/afxframe/CPrintDialog.h"
#include "platform/afxframe/CPrintInfo.h"
#include "platform/afxframe/CPrintPreviewState.h"
#include "platform/afxwin/CCmdUI.h"

IMPLEMENT_DYNCREATE(CPreviewView, CScrollView)

BEGIN_MESSAGE_MAP(CPreviewView, CScrollView)
    ON_WM_ERASEBKGND()
    ON_COMMAND(AFX_ID_PREVIEW_CLOSE, OnPreviewClose)
    ON_COMMAND(AFX_ID_PREVIEW_NUMPAGE, OnNumPageChange)
    ON_COMMAND(AFX_ID_PREVIEW_NEXT, OnNextPage)
    ON_COMMAND(AFX_ID_PREVIEW_PREV, OnPrevPage)
    ON_COMMAND(AFX_ID_PREVIEW_PRINT, OnPreviewPrint)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMIN, OnZoomIn)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMOUT, OnZoomOut)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NUMPAGE, OnUpdateNumPageChange)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NEXT, OnUpdateNextPage)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_PREV, OnUpdatePrevPage)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMIN, OnUpdateZoomIn)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMOUT, OnUpdateZoomOut)
END_MESSAGE_MAP()

namespace {

constexpr int kMargin = 8;             // grey around the pages
constexpr int kScreenDpi = 96;
constexpr COLORREF kBackground = RGB(128, 128, 128);

}  // namespace

CPrintPreviewState::CPrintPreviewState() : lpfnCloseProc(&AfxPreviewCloseProc) {}

void AfxPreviewCloseProc(CFrameWnd* frame)
{
    // Does nothing when the frame's active view is not a preview.
    auto* view = dynamic_cast<CPreviewView*>(frame->GetActiveView());
    if (view)
        view->OnPreviewClose();
}

CPreviewView::CPreviewView() = default;

CPreviewView::~CPreviewView()
{
    // The preview DC goes first, to let go of the printer's handle while the print record that
    // supplied it still exists.
    delete m_pPreviewDC;
    delete m_pPreviewInfo;
    delete m_pPreviewState;
}

BOOL CPreviewView::SetPrintView(CView* printView)
{
    m_pPrintView = printView;
    m_pPreviewInfo = new CPrintInfo;
    m_pPreviewInfo->m_bPreview = TRUE;
    m_pPreviewDC = new CPreviewDC;
    // A view may agree to print and still leave no printer DC, so both are checked. On FALSE the
    // record and DC stay in the members for the destructor to delete.
    if (!m_pPrintView->OnPreparePrinting(m_pPreviewInfo) || !m_pPreviewInfo->m_pPD->m_pd.hDC)
        return FALSE;
    // The DC must be attached before OnBeginPrinting, where views commonly measure and create
    // fonts for the printer.
    m_pPreviewDC->SetAttribDC(m_pPreviewInfo->m_pPD->m_pd.hDC);
    m_pPrintView->OnBeginPrinting(m_pPreviewDC, m_pPreviewInfo);
    m_bBegunPrinting = TRUE;
    // The view's wish is held to 1 or 2 pages: 0 becomes 1, and 5 becomes 2.
    m_nPages = std::clamp(m_pPreviewInfo->m_nNumPreviewPages, 1u, kMaxPages);
    SetScrollSizes(MM_TEXT, CSize(1, 1));
    SetCurrentPage(std::max(m_pPreviewInfo->m_nCurPage, m_pPreviewInfo->GetMinPage()), TRUE);
    return TRUE;
}

void CPreviewView::SetCurrentPage(UINT page, BOOL resetZoom)
{
    const UINT last = m_pPreviewInfo->GetMaxPage();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. With minimum 1 and maximum 0 the page is 1.
    m_nCurrentPage = std::clamp(page, m_pPreviewInfo->GetMinPage(), std::max(m_pPreviewInfo->GetMinPage(), last));
    if (resetZoom)
        m_nZoomState = zoomOut;
    UpdatePreviewScroll();
    // Fewer pages are left near the end: on page 5 of 5 with two side by side, min(2, 1) gives 1.
    OnDisplayPageNumber(m_nCurrentPage, std::min(m_nPages, last - m_nCurrentPage + 1));
    Invalidate(TRUE);
}

void CPreviewView::OnDisplayPageNumber(UINT page, UINT pagesDisplayed)
{
    // "Page %u\nPages %u-%u\n": the first part for one page, the second for two.
    CString format;
    // Picks the part by index, 0 or 1. For page 3 with two displayed, the numbers put in are 3 and
    // 4.
    AfxExtractSubString(format, m_pPreviewInfo->m_strPageDesc, pagesDisplayed > 1 ? 1 : 0);
    const CString text = FormatPageNumbers(format, page, page + pagesDisplayed - 1);
    if (CFrameWnd* frame = GetParentFrame())
        frame->SetMessageText(text);
}

CSize CPreviewView::ShownPageSize() const
{
    const CSize page = m_pPreviewDC->GetPageSize();
    CRect client;
    GetClientRect(&client);
    // Zoomed out: the pages fit the window; zoomed in: an inch of paper is an inch of screen.
    const int shown = int(m_nZoomState == zoomOut ? m_nPages : 1);
    // The gaps are one more than the pages: two pages take 3 * 8 = 24 pixels of margin. The max
    // keeps a tiny window from giving a zero or negative scale.
    const double fitWidth = double(std::max(1, int(client.Width()) - kMargin * (shown + 1))) / (page.cx * shown);
    const double fitHeight = double(std::max(1, int(client.Height()) - 2 * kMargin)) / page.cy;
    const double fit = std::min(fitWidth, fitHeight);
    const double full = double(kScreenDpi) / std::max(1, ::GetDeviceCaps(m_pPreviewDC->m_hAttribDC, LOGPIXELSX));
    // For a 4800 x 6600 page at 600 dpi in a 1000 x 700 window, fit is min(984 / 4800, 684 /
    // 6600), about 0.104, so the page shows as 497 x 684. Full is 96 / 600 = 0.16, giving 768 x
    // 1056. The middle step averages the two scales, about 0.132.
    const double scale = m_nZoomState == zoomOut ? fit : m_nZoomState == zoomIn ? full : (fit + full) / 2;
    return CSize(std::max(1, int(page.cx * scale + 0.5)), std::max(1, int(page.cy * scale + 0.5)));
}

CRect CPreviewView::PageRect(UINT index) const
{
    const CSize size = ShownPageSize();
    // With pages 300 wide, page 0 starts at 8 and page 1 at 8 + 308 = 316.
    const int left = kMargin + int(index) * (size.cx + kMargin);
    return CRect(left, kMargin, left + size.cx, kMargin + size.cy);
}

void CPreviewView::UpdatePreviewScroll()
{
    if (m_nZoomState == zoomOut) {
        // The pages are already fitted to the window, so a one-pixel extent leaves nothing to
        // scroll.
        SetScrollSizes(MM_TEXT, CSize(1, 1));
        return;
    }
    const CSize size = ShownPageSize();
    // A margin on both sides: a 768 x 1056 page scrolls over 784 x 1072.
    SetScrollSizes(MM_TEXT, CSize(size.cx + 2 * kMargin, size.cy + 2 * kMargin));
}

BOOL CPreviewView::OnEraseBkgnd(CDC* dc)
{
    // The grey around the pages; OnDraw paints only the pages.
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, kBackground);
    // TRUE tells Windows that the background is done.
    return TRUE;
}

void CPreviewView::OnDraw(CDC* dc)
{
    if (!m_pPreviewDC || !m_pPreviewDC->m_hDC)
        return;
    const UINT shown = m_nZoomState == zoomOut ? m_nPages : 1;
    // Zoomed in, one page is drawn whatever m_nPages says. The second test leaves the second place
    // grey when the first page is the last.
    for (UINT i = 0; i < shown && m_nCurrentPage + i <= m_pPreviewInfo->GetMaxPage(); ++i) {
        m_pPreviewInfo->m_nCurPage = m_nCurrentPage + i;
        m_pPreviewDC->BeginPage();
        const int saved = ::SaveDC(m_pPreviewDC->m_hDC);
        m_pPrintView->OnPrepareDC(m_pPreviewDC, m_pPreviewInfo);
        // OnPrepareDC can end the printing by clearing this flag. The page is then not shown, and
        // the DC state is restored before leaving.
        if (!m_pPreviewInfo->m_bContinuePrinting) {
            ::RestoreDC(m_pPreviewDC->m_hDC, saved);
            break;
        }
        m_pPreviewInfo->m_rectDraw.SetRect(0, 0, m_pPreviewDC->GetPageSize().cx, m_pPreviewDC->GetPageSize().cy);
        // The view may have set its own mapping mode in OnPrepareDC, so the page rectangle is
        // turned from pixels into the view's logical units.
        m_pPreviewDC->DPtoLP(&m_pPreviewInfo->m_rectDraw);
        m_pPrintView->OnPrint(m_pPreviewDC, m_pPreviewInfo);
        ::RestoreDC(m_pPreviewDC->m_hDC, saved);
        // After RestoreDC, because PresentPage reads the page in printer pixels, which the view's
        // mapping would distort.
        m_pPreviewDC->PresentPage(dc, PageRect(i));
    }
    // The loop moved the record's page on, so it is set back to the first page shown.
    m_pPreviewInfo->m_nCurPage = m_nCurrentPage;
}

void CPreviewView::OnActivateView(BOOL activate, CView* activateView, CView* deactiveView)
{
    CScrollView::OnActivateView(activate, activateView, deactiveView);
}

void CPreviewView::OnPreviewClose()
{
    if (m_pToolBar) {
        CDialogBar* bar = m_pToolBar;
        // Cleared before the window goes, as the bar deletes itself and the pointer would dangle.
        m_pToolBar = nullptr;
        bar->DestroyWindow();  // deletes itself
    }
    m_pPreviewInfo->m_nCurPage = m_nCurrentPage;
    // The last step: this view may be deleted inside the call, so no member may be used after it.
    m_pOrigView->OnEndPrintPreview(m_pPreviewDC, m_pPreviewInfo, CPoint(0, 0), this);
}

void CPreviewView::OnPreviewPrint()
{
    // Copied to a local because the member is gone once the preview closes. The command is sent
    // afterwards, so printing starts from the original view.
    CView* view = m_pOrigView;
    OnPreviewClose();  // deletes this
    if (view && view->m_hWnd)
        view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
}

void CPreviewView::OnNextPage()
{
    // Needs no test of its own: SetCurrentPage clamps a step past the last page.
    SetCurrentPage(m_nCurrentPage + 1, FALSE);
}

void CPreviewView::OnPrevPage()
{
    // Page numbers are unsigned: from page 0, minus 1 would wrap to a huge number and clamp to the
    // last page.
    if (m_nCurrentPage > m_pPreviewInfo->GetMinPage())
        SetCurrentPage(m_nCurrentPage - 1, FALSE);
}

void CPreviewView::OnNumPageChange()
{
    m_nPages = m_nPages == 1 ? 2 : 1;
    SetCurrentPage(m_nCurrentPage, FALSE);
}

void CPreviewView::OnZoomIn()
{
    if (m_nZoomState < zoomIn)
        ++m_nZoomState;
    SetCurrentPage(m_nCurrentPage, FALSE);
}

void CPreviewView::OnZoomOut()
{
    if (m_nZoomState > zoomOut)
        --m_nZoomState;
    SetCurrentPage(m_nCurrentPage, FALSE);
}

void CPreviewView::OnUpdateNextPage(CCmdUI* cmdUI)
{
    const UINT shown = m_nZoomState == zoomOut ? m_nPages : 1;
    // Compares the last page shown: with pages 3 and 4 of 4, 3 + 2 - 1 = 4 is not below 4, so the
    // button is disabled.
    cmdUI->Enable(m_nCurrentPage + shown - 1 < m_pPreviewInfo->GetMaxPage());
}

void CPreviewView::OnUpdatePrevPage(CCmdUI* cmdUI)
{
    cmdUI->Enable(m_nCurrentPage > m_pPreviewInfo->GetMinPage());
}

void CPreviewView::OnUpdateNumPageChange(CCmdUI* cmdUI)
{
    // The button names what a click will do, not the present state.
    cmdUI->SetText(AfxLoadFrameString(m_nPages == 1 ? AFX_IDS_TWOPAGE : AFX_IDS_ONEPAGE));
    cmdUI->Enable(m_nZoomState == zoomOut && m_pPreviewInfo->GetMaxPage() > m_pPreviewInfo->GetMinPage());
}

void CPreviewView::OnUpdateZoomIn(CCmdUI* cmdUI)
{
    cmdUI->Enable(m_nZoomState < zoomIn);
}

void CPreviewView::OnUpdateZoomOut(CCmdUI* cmdUI)
{
    cmdUI->Enable(m_nZoomState > zoomOut);
}
