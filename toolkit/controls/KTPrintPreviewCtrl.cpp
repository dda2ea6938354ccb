/*
 * Previews a view's print job in a child window: the view prints each shown page into a
 * CPreviewDC, and the page goes through a page bitmap into its cell of an off-screen buffer, which
 * painting copies to the window. SetPrintView starts the job through Initialize, and EndPreview
 * closes it. RecalcLayout derives zoom, grid and first cell from printer page and client area,
 * UpdateScrollBars then picks pixel or row scrolling, and GoToPage keeps the current page inside
 * the grid. Setting m_bRebuild makes the next painting print the pages again.
 */
#include "toolkit/controls/KTPrintPreviewCtrl.h"

#include <algorithm>

#include "platform/afxframe/CHtmlView.h"
#include "platform/afxframe/CPrintDialog.h"
#include "platform/afxframe/CView.h"
#include "platform/print/Printer.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTLocalResource.h"
#include "toolkit/core/KTWindowClass.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"

IMPLEMENT_DYNAMIC(CKTPrintPreviewCtrl, CKTWnd)

namespace {

constexpr UINT IDB_KT_PRINT_PREVIEW_SHADOW = 17151;  // page frame and shadow, 42 x 41: others, current
constexpr int kShadowCurrentPage = 1;
constexpr int kDefaultWheelLines = 3;
constexpr int kMaxRunThroughPages = 0x7FFF;  // the open range is run through at most this far
constexpr int kPreviewWheelDelta = 120;

const CKTControlRendererParams& PageShadowParams()
{
    static const CKTControlRendererParams params(IDB_KT_PRINT_PREVIEW_SHADOW, CRect(0, 0, 42, 41),
                                                 CRect(21, 20, 20, 20), CRect(10, 7, 9, 12), CRect());
    return params;
}

// Reads the resolution through a DC borrowed for the call. Initialize divides by the result, so a
// value of zero or less is replaced by 96.
int ScreenDpi(HWND window, int index)
{
    HDC dc = ::GetDC(window);
    const int dpi = ::GetDeviceCaps(dc, index);
    ::ReleaseDC(window, dc);
    return dpi > 0 ? dpi : 96;
}

}  // namespace

CKTPrintPreviewCtrl::CKTPrintPreviewCtrl() = default;

CKTPrintPreviewCtrl::~CKTPrintPreviewCtrl()
{
    // OnEndPrinting receives m_pPrintInfo, so the job has to end before the info is deleted. An
    // info passed in stays the caller's.
    ReleasePrintJob();
    if (m_bOwnPrintInfo) delete m_pPrintInfo;
}

// ---------------------------------------------------------------- creation

BOOL CKTPrintPreviewCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateEx(0, style | WS_CHILD, rect, parent, id);
}

BOOL CKTPrintPreviewCtrl::CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id, LPVOID param)
{
    LPCSTR className = RegisterToolkitWindowClass("DAVIPrintPreviewCtrl");
    if (style & WS_BORDER) {
        style &= ~WS_BORDER;
        exStyle |= WS_EX_CLIENTEDGE;
    }
    return CWnd::CreateEx(exStyle, className, "", style | WS_CHILD, rect, parent, id, param);
}

// Makes the print info used when SetPrintView gets none. The caller owns the result, which
// SetPrintView records in m_bOwnPrintInfo.
CPrintInfo* CKTPrintPreviewCtrl::CreatePrintInfo()
{
    auto* info = new CPrintInfo;
    info->m_pPD->m_pd.Flags |= PD_PRINTSETUP;
    info->m_pPD->m_pd.Flags &= ~DWORD(PD_RETURNDC);
    return info;
}

// Starts the preview of a view. Neither the view nor a passed info is owned, and such an info must
// stay alive until OnEndPrinting has run. The page range is opened up first, so that the view's
// OnPreparePrinting can narrow it.
BOOL CKTPrintPreviewCtrl::SetPrintView(CView* view, CPrintInfo* info)
{
    if (view == nullptr) return FALSE;
    m_pView = view;
    // The window handle is kept besides the pointer, since EndPreview must find out whether the
    // view still exists without touching the object.
    m_hView = view->GetSafeHwnd();
    if (m_bOwnPrintInfo) delete m_pPrintInfo;
    m_bOwnPrintInfo = info == nullptr;
    m_pPrintInfo = info != nullptr ? info : CreatePrintInfo();
    m_pPrintInfo->m_bPreview = TRUE;
    m_pPrintInfo->SetMinPage(1);
    m_pPrintInfo->SetMaxPage(kUnknownLastPage);
    return Initialize();
}

// ---------------------------------------------------------------- the print job

UINT CKTPrintPreviewCtrl::GetMinPage() const
{
    return m_pPrintInfo != nullptr ? m_pPrintInfo->GetMinPage() : 1;
}

UINT CKTPrintPreviewCtrl::GetMaxPage() const
{
    return m_pPrintInfo != nullptr ? m_pPrintInfo->GetMaxPage() : 1;
}

// Tells whether the range is a settled one of at least two pages. A range of 1 to 1 does not
// count, so a single page reserves no scroll bar for paging.
BOOL CKTPrintPreviewCtrl::IsPageCountKnown() const
{
    const UINT low = GetMinPage(), high = GetMaxPage();
    return high < 0x8000 && high >= low && high - low <= kOpenRange && high != low;
}

// Starts the job in a fixed order: OnPreparePrinting has to supply the printer DC, page size and
// scale are read from that DC, and OnBeginPrinting comes before any page is rendered. The layout
// precedes GoToPage, which needs the columns and rows.
BOOL CKTPrintPreviewCtrl::Initialize()
{
    if (m_pView == nullptr || m_pPrintInfo == nullptr || m_pView->IsKindOf(RUNTIME_CLASS(CHtmlView))) return FALSE;
    m_pPreviewDC = std::make_unique<CPreviewDC>();
    if (!m_pView->OnPreparePrinting(m_pPrintInfo)) return FALSE;
    const HDC printer = m_pPrintInfo->m_pPD->m_pd.hDC;
    // Without a printer DC there is nothing to preview.
    if (printer == nullptr) return FALSE;

    POINT physical{};
    if (::Escape(printer, GETPHYSPAGESIZE, 0, nullptr, &physical) <= 0) {
        physical = POINT{::GetDeviceCaps(printer, HORZRES), ::GetDeviceCaps(printer, VERTRES)};
    }
    m_sizePrinterPage = CSize(physical.x, physical.y);
    m_sizePrinterDpi = CSize(::GetDeviceCaps(printer, LOGPIXELSX), ::GetDeviceCaps(printer, LOGPIXELSY));
    // The ratios are printer dots per screen pixel: 600 dpi on a 96 dpi screen gives 6.25, so a
    // page 4960 dots wide takes 793 pixels at 100 %. A kept printer scale leaves them at 1.
    m_dblRatioX = m_dblRatioY = 1.0;
    if (!KeepPrinterScale()) {
        m_dblRatioX = double(m_sizePrinterDpi.cx) / ScreenDpi(GetSafeHwnd(), LOGPIXELSX);
        m_dblRatioY = double(m_sizePrinterDpi.cy) / ScreenDpi(GetSafeHwnd(), LOGPIXELSY);
    }

    m_pPreviewDC->SetAttribDC(printer);
    m_pView->OnBeginPrinting(m_pPreviewDC.get(), m_pPrintInfo);
    m_bBegunPrinting = TRUE;

    RecalcLayout(FALSE);
    // The run through the pages moves m_nCurPage, so the page the view chose is kept here and put
    // back afterwards.
    m_nCurrentPage = m_pPrintInfo->m_nCurPage;
    if (GetMaxPage() - GetMinPage() > kOpenRange) RunThroughOpenRange();
    UpdateScrollBars(TRUE);
    m_pPrintInfo->m_nCurPage = m_nCurrentPage;
    GoToPage(m_nCurrentPage, FALSE);
    return TRUE;
}

// Prints page after page into a throwaway bitmap, a tenth of the screen page each way, to let the
// view find its last page. The loop ends when RenderPage fails, as when the view has cleared
// m_bContinuePrinting or lowered the maximum page. The result is whatever maximum the view leaves
// in the print info.
void CKTPrintPreviewCtrl::RunThroughOpenRange()
{
    const CSize screen = ScreenPageSize();
    CKTClientDC screenDC(this);
    CDC memory;
    memory.CreateCompatibleDC(&screenDC);
    CBitmap bitmap;
    const CRect small(0, 0, std::max<int>(1, screen.cx / 10), std::max<int>(1, screen.cy / 10));
    bitmap.CreateCompatibleBitmap(&screenDC, small.Width(), small.Height());
    CBitmap* old = memory.SelectObject(&bitmap);
    m_pPrintInfo->m_bContinuePrinting = TRUE;
    UINT page = GetMinPage();
    for (int count = 0; count < kMaxRunThroughPages && RenderPage(&memory, small, page); ++count) ++page;
    memory.SelectObject(old);
}

// Closes the job on the view at most once per OnBeginPrinting, though both WM_DESTROY and the
// destructor lead here. The print info and preview DC must still exist, as the view receives both.
void CKTPrintPreviewCtrl::EndPreview()
{
    if (!m_bBegunPrinting || m_pView == nullptr) return;
    m_bBegunPrinting = FALSE;
    // A view destroyed first (its frame closing) may be deleted already: only its window says so.
    if (m_hView != nullptr && (!::IsWindow(m_hView) || CWnd::FromHandlePermanent(m_hView) != m_pView)) return;
    if (m_pView->IsKindOf(RUNTIME_CLASS(CHtmlView)) || !::IsWindow(m_pView->GetSafeHwnd())) return;
    m_pView->OnEndPrinting(m_pPreviewDC.get(), m_pPrintInfo);
}

void CKTPrintPreviewCtrl::ReleasePrintJob()
{
    EndPreview();
    m_pPreviewDC.reset();
}

// Ends the job and starts it again on the same view with an open page range. The current page
// survives in m_nCurPage, which Initialize reads back. OnEndPrinting runs while the printer DC
// still exists, and the handle is cleared so that Initialize can't take up a deleted DC.
BOOL CKTPrintPreviewCtrl::RebuildPreview()
{
    if (m_pView == nullptr || m_pPrintInfo == nullptr) return FALSE;
    ReleasePrintJob();
    PRINTDLGA& dialog = m_pPrintInfo->m_pPD->m_pd;
    if (dialog.hDC != nullptr) {
        ::DeleteDC(dialog.hDC);
        dialog.hDC = nullptr;
    }
    m_pPrintInfo->SetMinPage(1);
    m_pPrintInfo->SetMaxPage(kUnknownLastPage);
    m_pPrintInfo->m_nCurPage = m_nCurrentPage;
    m_nHorzOffset = m_nVertOffset = 0;
    if (!Initialize()) return FALSE;
    m_bRebuild = TRUE;
    Invalidate();
    return TRUE;
}

// ---------------------------------------------------------------- pages

CSize CKTPrintPreviewCtrl::ScreenPageSize() const
{
    return CSize(int(m_sizePrinterPage.cx / m_dblRatioX), int(m_sizePrinterPage.cy / m_dblRatioY));
}

// Prints one page into rect and returns whether it was drawn. The page range is tested again after
// OnPrepareDC, since the view may set the last page or clear m_bContinuePrinting there. m_nCurPage
// is left at this page, so callers that need the old value restore it.
BOOL CKTPrintPreviewCtrl::RenderPage(CDC* dc, const CRect& rect, UINT page)
{
    if (m_pPreviewDC == nullptr || m_pPreviewDC->GetSafeHdc() == nullptr) return FALSE;
    m_pPrintInfo->m_nCurPage = page;
    m_pPreviewDC->BeginPage();
    const int saved = m_pPreviewDC->SaveDC();
    if (page <= GetMaxPage()) m_pView->OnPrepareDC(m_pPreviewDC.get(), m_pPrintInfo);
    // OnPrepareDC may have changed the mapping mode, so the drawing area is converted to logical
    // units only after it.
    const CSize area = m_pPreviewDC->GetPageSize();
    m_pPrintInfo->m_rectDraw.SetRect(0, 0, area.cx, area.cy);
    m_pPreviewDC->DPtoLP(&m_pPrintInfo->m_rectDraw);
    dc->FillSolidRect(rect, RGB(255, 255, 255));
    BOOL drawn = FALSE;
    if (m_pPrintInfo->m_bContinuePrinting && page <= GetMaxPage()) {
        m_pView->OnPrint(m_pPreviewDC.get(), m_pPrintInfo);
        drawn = TRUE;
    }
    // The view's mapping and clipping are dropped before the finished page is transferred, and the
    // next page starts from the same state.
    m_pPreviewDC->RestoreDC(saved);
    if (drawn) m_pPreviewDC->PresentPage(dc, rect);
    return drawn;
}

void CKTPrintPreviewCtrl::DrawPage(CDC* target, const CRect& targetRect, CDC* pageDC, const CRect& source)
{
    target->StretchBlt(targetRect.left, targetRect.top, targetRect.Width(), targetRect.Height(), pageDC, source.left,
                       source.top, source.Width(), source.Height(), SRCCOPY);
}

UINT CKTPrintPreviewCtrl::GetFirstVisiblePage() const
{
    return UINT(m_nTopRow * m_nColumns) + GetMinPage();
}

// Places a cell relative to m_rectPage, the grid's first cell. With a page 200 wide and a gap of
// 6, column 2 starts 412 to its right. In a grid the cells stay put, and m_nTopRow changes the
// page numbers instead.
CRect CKTPrintPreviewCtrl::CellRect(int row, int column) const
{
    CRect cell = m_rectPage;
    cell.OffsetRect(column * (m_rectPage.Width() + m_sizePageGap.cx), row * (m_rectPage.Height() + m_sizePageGap.cy));
    if (m_bPixelScroll) cell.OffsetRect(-m_nHorzOffset, -m_nVertOffset);
    return cell;
}

// Walks the cells in the same order as OnDraw, so the page number steps along with the column.
// Gaps, margins and cells past the last page give 0, which callers take as no page.
UINT CKTPrintPreviewCtrl::HitTestPage(CPoint point) const
{
    UINT page = GetFirstVisiblePage();
    for (int row = 0; row < m_nRows; ++row) {
        for (int column = 0; column < m_nColumns; ++column, ++page) {
            if (!CellRect(row, column).PtInRect(point)) continue;
            return page <= GetMaxPage() ? page : 0;
        }
    }
    return 0;
}

// ---------------------------------------------------------------- layout

int CKTPrintPreviewCtrl::FitZoom(const CRect& area, BOOL& needVert, BOOL& needHorz, CRect& available)
{
    // Turns the zoom mode into a percentage and takes the bars it needs out of available. The
    // lambdas read available when called, so a fit is worked out afresh once a bar has taken its
    // strip. With 4960 x 7016 dots, ratios of 6.25 and 800 x 600 pixels free, the width fit is
    // 1.008 and the height fit 0.534, so a whole page gets 53 %.
    const int scrollWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    const int scrollHeight = ::GetSystemMetrics(SM_CYHSCROLL);
    const double pageX = m_sizePrinterPage.cx, pageY = m_sizePrinterPage.cy;
    auto widthFit = [&]() { return available.Width() / pageX * m_dblRatioX; };
    auto heightFit = [&]() { return available.Height() / pageY * m_dblRatioY; };
    double fit = m_nZoomMode / 100.0;
    switch (m_nZoomMode) {
    case kWholePage:
        if (IsPageCountKnown()) {
            needVert = TRUE;
            available.right -= scrollWidth;
        }
        fit = std::min(widthFit(), heightFit());
        break;
    case kPageWidth:
        if (IsPageCountKnown()) {
            needVert = TRUE;
            available.right -= scrollWidth;
        }
        fit = widthFit();
        // The page at full width may be too tall. The vertical bar then narrows the area, so the
        // fit is done again.
        if (!needVert && pageY * fit / m_dblRatioY > available.Height()) {
            needVert = TRUE;
            available.right -= scrollWidth;
            fit = widthFit();
        }
        break;
    case kPageHeight:
        fit = heightFit();
        if (pageX * fit / m_dblRatioX > available.Width() || IsPageCountKnown()) {
            needHorz = TRUE;
            available.bottom -= scrollHeight;
            fit = heightFit();
        }
        break;
    default: break;
    }
    (void)area;
    return std::min(int(fit * 100), m_nMaxZoom);
}

void CKTPrintPreviewCtrl::RecalcLayout(BOOL updateScrollBars)
{
    if (m_sizePrinterPage.cx <= 0 || m_sizePrinterPage.cy <= 0 || m_bLayingOut || GetSafeHwnd() == nullptr) return;
    m_bLayingOut = TRUE;
    const double oldZoom = m_dblZoom;
    CRect client;
    GetClientRect(client);
    CRect available = client;
    available.DeflateRect(m_sizeOuterMargin.cx + m_sizePageGap.cx, m_sizeOuterMargin.cy + m_sizePageGap.cy);
    // A shown bar gives its space back while the layout is made.
    if (m_bHorzScrollBar) available.bottom += ::GetSystemMetrics(SM_CYHSCROLL);
    if (m_bVertScrollBar) available.right += ::GetSystemMetrics(SM_CXVSCROLL);
    m_nColumns = m_nRows = 1;
    BOOL needVert = FALSE, needHorz = FALSE;
    const int percent = FitZoom(client, needVert, needHorz, available);
    m_dblZoom = percent / 100.0;
    const CSize size(int(m_sizePrinterPage.cx * m_dblZoom / m_dblRatioX),
                     int(m_sizePrinterPage.cy * m_dblZoom / m_dblRatioY));
    CPoint offset(0, 0);
    if (m_nZoomMode < kMinGridZoom) {
        offset = CPoint((available.Width() - size.cx) / 2, (available.Height() - size.cy) / 2);
    } else {
        // Several pages call for a bar to move through them, so its width is taken before the
        // columns are counted. The flag remembers this, because a single page that is too wide
        // gives the strip back below.
        const BOOL vertForCount = IsPageCountKnown() && !needVert;
        if (vertForCount) {
            needVert = TRUE;
            available.right -= ::GetSystemMetrics(SM_CXVSCROLL);
        }
        // With 1000 pixels free, a page 200 wide and a gap of 6, there are 4 columns, and offset.x
        // becomes (1000 - 800 - 18) / 2 = 91. A page wider than the area still gets one column.
        m_nColumns = std::max(1, available.Width() / std::max(1, size.cx + m_sizePageGap.cx));
        m_nRows = std::max(1, available.Height() / std::max(1, size.cy + m_sizePageGap.cy));
        if (m_nMaxColumns > 0) m_nColumns = std::min(m_nColumns, m_nMaxColumns);
        if (m_nMaxRows > 0) m_nRows = std::min(m_nRows, m_nMaxRows);
        if (m_nColumns == 1 && m_nRows == 1) {
            if (size.cx > available.Width()) {
                needHorz = TRUE;
                available.bottom -= ::GetSystemMetrics(SM_CYHSCROLL);
                if (vertForCount) {
                    needVert = FALSE;
                    available.right += ::GetSystemMetrics(SM_CXVSCROLL);
                }
            }
            if (size.cy > available.Height() && !needVert) {
                needVert = TRUE;
                available.right -= ::GetSystemMetrics(SM_CXVSCROLL);
            }
            offset = CPoint((available.Width() - size.cx) / 2, (available.Height() - size.cy) / 2);
        } else {
            offset.x = (available.Width() - m_nColumns * size.cx - (m_nColumns - 1) * m_sizePageGap.cx) / 2;
            offset.y = (available.Height() - m_nRows * size.cy - (m_nRows - 1) * m_sizePageGap.cy) / 2;
        }
    }
    m_rectPage = CRect(available.TopLeft(), size);
    m_rectPage.OffsetRect(std::max(0, int(offset.x)), std::max(0, int(offset.y)));

    // The page bitmap: the page at 100 %, or the shown size when rendering at display size.
    CSize bitmap = ScreenPageSize();
    if (m_bRenderAtDisplaySize && size.cx < bitmap.cx && size.cy < bitmap.cy) bitmap = size;
    // The bitmap is made again only when its size changes. The old DC goes first, because a bitmap
    // can't be deleted while it is selected into one.
    if (!m_rectPage.IsRectEmpty() && bitmap != m_sizePageBitmap) {
        CKTClientDC screen(this);
        m_dcPage.DeleteDC();
        m_bmpPage.DeleteObject();
        m_dcPage.CreateCompatibleDC(&screen);
        m_bmpPage.CreateCompatibleBitmap(&screen, bitmap.cx, bitmap.cy);
        m_dcPage.SelectObject(&m_bmpPage);
        m_sizePageBitmap = bitmap;
    }
    m_bHorzScrollBar = needHorz;
    m_bVertScrollBar = needVert;
    // The guard is lifted before the bars are updated: showing or hiding one changes the client
    // area, and the resulting WM_SIZE has to lay out again.
    m_bLayingOut = FALSE;
    if (updateScrollBars) UpdateScrollBars(TRUE);
    if (m_dblZoom != oldZoom && !m_bSuppressZoomCommand) OnZoomChanged();
}

void CKTPrintPreviewCtrl::UpdateScrollBars(BOOL redraw)
{
    if (GetSafeHwnd() == nullptr) return;
    CRect client;
    GetClientRect(client);
    client.DeflateRect(m_sizeOuterMargin.cx + m_sizePageGap.cx, m_sizeOuterMargin.cy + m_sizePageGap.cy);
    const UINT pages = GetMaxPage() >= GetMinPage() ? GetMaxPage() - GetMinPage() + 1 : 1;
    const bool onePage = m_nColumns == 1 && m_nRows == 1;
    // Pixel scrolling applies just to a lone page larger than the client area; anything else
    // scrolls by rows of pages.
    m_bPixelScroll = onePage && (m_rectPage.Width() > client.Width() || m_rectPage.Height() > client.Height());
    SCROLLINFO vertical{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    SCROLLINFO horizontal{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    if (m_bPixelScroll) {
        m_nTopRow = int(m_nCurrentPage - GetMinPage());
        // Sets up one direction. A page 900 high in a client of 600 gets nMax 899 and nPage 600,
        // and its offset is held between 0 and 300. Without a bar the offset returns to 0.
        auto pixels = [](SCROLLINFO& info, int pageSize, int clientSize, int& offset, BOOL shown) {
            if (!shown) {
                offset = 0;
                return;
            }
            info.nMax = pageSize - 1;
            info.nPage = UINT(std::max(0, clientSize));
            offset = std::clamp(offset, 0, std::max(0, pageSize - clientSize));
            info.nPos = offset;
        };
        pixels(horizontal, m_rectPage.Width(), client.Width(), m_nHorzOffset, m_bHorzScrollBar);
        pixels(vertical, m_rectPage.Height(), client.Height(), m_nVertOffset, m_bVertScrollBar);
    } else {
        m_nHorzOffset = m_nVertOffset = 0;
        // Rows are rounded up: 10 pages in 3 columns make 4 rows. With 2 rows visible, nMax is 3,
        // nPage is 2, and m_nTopRow stops at 2.
        const int pageRows = int((pages + UINT(m_nColumns) - 1) / UINT(m_nColumns));
        m_bVertScrollBar = IsPageCountKnown() && pages > UINT(m_nColumns * m_nRows);
        m_bHorzScrollBar = FALSE;
        if (m_bVertScrollBar) {
            vertical.nMax = pageRows - 1;
            vertical.nPage = UINT(m_nRows);
            m_nTopRow = std::clamp(m_nTopRow, 0, std::max(0, pageRows - m_nRows));
            vertical.nPos = m_nTopRow;
        }
    }
    const HWND self = GetSafeHwnd();
    ::ShowScrollBar(self, SB_HORZ, m_bHorzScrollBar);
    ::ShowScrollBar(self, SB_VERT, m_bVertScrollBar);
    if (m_bHorzScrollBar) ::SetScrollInfo(self, SB_HORZ, &horizontal, redraw);
    if (m_bVertScrollBar) ::SetScrollInfo(self, SB_VERT, &vertical, redraw);
}

// ---------------------------------------------------------------- navigation and zoom

void CKTPrintPreviewCtrl::GoToPage(UINT page, BOOL redraw)
{
    // Clamps the page into the range and moves the grid by the fewest rows that show it. With 3
    // columns, 2 rows and a first page of 1, going from the top to page 8 sets m_nTopRow to 1,
    // which shows pages 4 to 9. Without redraw the caller sees to the repaint.
    const UINT previous = m_nCurrentPage;
    m_nCurrentPage = std::clamp(page, GetMinPage(), std::max(GetMinPage(), GetMaxPage()));
    const int oldTop = m_nTopRow;
    const UINT perGrid = UINT(m_nColumns * m_nRows);
    while (m_nTopRow > 0 && GetFirstVisiblePage() > m_nCurrentPage) --m_nTopRow;
    while (m_nCurrentPage >= GetFirstVisiblePage() + perGrid) ++m_nTopRow;
    if (m_nTopRow != oldTop) UpdateScrollBars(TRUE);
    if (m_nPageChangedCommand != 0 && m_nCurrentPage != previous) OnPageChanged();
    if (redraw) {
        m_bRebuild = TRUE;
        Invalidate();
    }
}

// From kMinGridZoom on, the layout's zoom command is suppressed, and OnWheel sends its own. A
// lower value lets RecalcLayout report the zoom it arrives at.
void CKTPrintPreviewCtrl::SetZoom(int zoom, BOOL redraw)
{
    zoom = std::clamp(zoom, 0, m_nMaxZoom);
    if (zoom == m_nZoomMode) return;
    m_nZoomMode = zoom;
    m_bSuppressZoomCommand = zoom >= kMinGridZoom;
    RecalcLayout(TRUE);
    m_bSuppressZoomCommand = FALSE;
    GoToPage(m_nCurrentPage, redraw);
}

// Notifies the parent through WM_COMMAND; a command of 0 sends nothing. Posting returns before the
// parent handles it, while sending runs the parent's handler inside this call.
void CKTPrintPreviewCtrl::SendCommand(UINT command, BOOL post)
{
    CWnd* parent = GetParent();
    if (command == 0 || parent == nullptr) return;
    if (post) parent->PostMessage(WM_COMMAND, command, 0);
    else parent->SendMessage(WM_COMMAND, command, 0);
}

void CKTPrintPreviewCtrl::OnZoomChanged()
{
    SendCommand(m_nZoomChangedCommand, m_bPostZoomChanged);
}

void CKTPrintPreviewCtrl::OnPageChanged()
{
    SendCommand(m_nPageChangedCommand, m_bPostPageChanged);
}

// ---------------------------------------------------------------- painting

void CKTPrintPreviewCtrl::FillBackground(CDC* dc, const CRect& rect)
{
    CWnd* parent = GetParent();
    if (m_bBackstageMode) {
        CKTVisualManager::Current()->FillPrintPreviewBackground(dc, parent, rect);
        if (!m_bFillingBehindScrollBar && parent != nullptr) PaintParentBackground(dc, parent);
    } else if (IsVisualManagerStyle()) {
        dc->FillRect(rect, &CKTVisualManager::Current()->GetDialogBackgroundBrush(parent));
    } else {
        dc->FillRect(rect, &globalData.brBtnFace);
    }
}

// Lets the parent erase into this control's DC. The viewport is shifted by the control's place in
// the parent, so for a control at (30, 50) that point of the parent lands on (0, 0). The old
// origin is put back for the drawing that follows.
void CKTPrintPreviewCtrl::PaintParentBackground(CDC* dc, CWnd* parent)
{
    CRect placed;
    GetWindowRect(placed);
    parent->ScreenToClient(placed);
    CPoint origin(0, 0);
    ::OffsetViewportOrgEx(dc->GetSafeHdc(), -placed.left, -placed.top, &origin);
    parent->SendMessage(WM_ERASEBKGND, WPARAM(dc->GetSafeHdc()));
    ::SetViewportOrgEx(dc->GetSafeHdc(), origin.x, origin.y, nullptr);
}

BOOL CKTPrintPreviewCtrl::EraseCompactScrollBarBackground(CDC* dc, CRect rect, BOOL, COLORREF&)
{
    m_bFillingBehindScrollBar = TRUE;
    FillBackground(dc, rect);
    m_bFillingBehindScrollBar = FALSE;
    return TRUE;
}

void CKTPrintPreviewCtrl::ResizeBuffer()
{
    m_bRebuild = FALSE;
    CKTClientDC screen(this);
    if (m_dcBuffer.GetSafeHdc() == nullptr) m_dcBuffer.CreateCompatibleDC(&screen);
    CRect client;
    GetClientRect(client);
    if (m_sizeBuffer == client.Size()) return;
    m_bmpBuffer.DeleteObject();
    m_sizeBuffer = CSize(0, 0);
    if (client.IsRectEmpty()) return;
    m_bmpBuffer.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
    m_dcBuffer.SelectObject(&m_bmpBuffer);
    m_sizeBuffer = client.Size();
    m_bRebuild = TRUE;
}

// Prints the pages again only if m_bRebuild is set, or each time when there is no buffer. The view
// may move the last page while printing, so the maximum is compared before and after, and the bars
// and the parent are brought up to date.
void CKTPrintPreviewCtrl::OnDraw(CDC* dc)
{
    if (m_pView == nullptr || m_pPreviewDC == nullptr || m_pPreviewDC->GetSafeHdc() == nullptr) return;
    CDC* target = m_sizeBuffer != CSize(0, 0) ? &m_dcBuffer : dc;
    const UINT maxPage = GetMaxPage();
    CRect client;
    GetClientRect(client);
    if (m_bRebuild || target == dc) {
        FillBackground(target, client);
        if (m_dcPage.GetSafeHdc() != nullptr) {
            const int savedTarget = target->SaveDC();
            target->SetStretchBltMode(HALFTONE);
            const CRect source(CPoint(0, 0), m_sizePageBitmap);
            // The view may have cleared the flag at the end of an earlier run. Unless it is set
            // again, RenderPage would draw nothing.
            m_pPrintInfo->m_bContinuePrinting = TRUE;
            target->IntersectClipRect(client);
            CKTVisualManager* look = CKTVisualManager::Current();
            UINT page = GetFirstVisiblePage();
            bool more = true;
            for (int row = 0; row < m_nRows && more; ++row) {
                for (int column = 0; column < m_nColumns && more; ++column, ++page) {
                    const CRect cell = CellRect(row, column);
                    const BOOL current = page == m_nCurrentPage;
                    if (look->IsPrintPreviewPageShadowed() && m_PageShadow.IsValid()) {
                        CRect frame = cell;
                        frame.InflateRect(m_rectPageFrame);
                        m_PageShadow.DrawFrame(target, frame, current ? kShadowCurrentPage : 0, 255);
                    } else {
                        CRect frame = cell;
                        frame.InflateRect(1, 1);
                        const COLORREF border = look->GetPrintPreviewPageBorderColor(current);
                        target->Draw3dRect(frame, border, border);
                    }
                    if (!RenderPage(&m_dcPage, source, page)) {
                        more = false;
                        break;
                    }
                    DrawPage(target, cell, &m_dcPage, source);
                    if (page >= GetMaxPage()) more = false;
                    // Finished pages are cut out of the clip region, so the frame or shadow of a
                    // neighbour can't paint over them. RestoreDC lifts this again.
                    target->ExcludeClipRect(cell);
                }
            }
            target->RestoreDC(savedTarget);
        }
        m_bRebuild = FALSE;
        m_pPrintInfo->m_nCurPage = m_nCurrentPage;
        if (GetMaxPage() != maxPage) {
            UpdateScrollBars(TRUE);
            OnPageChanged();
        }
    }
    if (target != dc) dc->BitBlt(0, 0, client.Width(), client.Height(), &m_dcBuffer, 0, 0, SRCCOPY);
    if (m_bFocusRect && CWnd::GetFocus() == this) dc->DrawFocusRect(client);
}

// ---------------------------------------------------------------- scrolling and the wheel

void CKTPrintPreviewCtrl::OnScroll(int bar, int code, int thumb)
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    if (!::GetScrollInfo(GetSafeHwnd(), bar, &info)) return;
    const bool vertical = bar == SB_VERT;
    // One reference stands for what the bar moves: a pixel offset for an oversized page, or the
    // top row of a grid. Only the lower end is checked here; UpdateScrollBars clamps the upper
    // one.
    int& position = !vertical ? m_nHorzOffset : (m_bPixelScroll ? m_nVertOffset : m_nTopRow);
    int next = position;
    switch (code) {
    case SB_LINEUP: next -= 1; break;
    case SB_LINEDOWN: next += 1; break;
    case SB_PAGEUP: next -= int(info.nPage); break;
    case SB_PAGEDOWN: next += int(info.nPage); break;
    case SB_THUMBPOSITION: next = thumb; break;
    case SB_TOP: next = info.nMin; break;
    case SB_BOTTOM: next = info.nMax; break;
    default: return;
    }
    next = std::max(0, next);
    if (next == position) return;
    position = next;
    UpdateScrollBars(TRUE);
    // In a grid the current page follows to the first visible one, so that it is not left behind
    // outside the grid.
    if (vertical && !m_bPixelScroll) GoToPage(GetFirstVisiblePage(), FALSE);
    m_bRebuild = TRUE;
    Invalidate();
}

// Zooms with Ctrl and otherwise scrolls, by sending the control the scroll messages that OnScroll
// handles. A turn of less than one notch still counts as one.
void CKTPrintPreviewCtrl::OnWheel(WPARAM wParam, LPARAM /*lParam*/)
{
    if (CKTPopupMenu::GetActiveMenu() != nullptr) return;
    const int delta = short(HIWORD(wParam));
    const int notches = std::max(1, std::abs(delta) / kPreviewWheelDelta);
    if (LOWORD(wParam) & MK_CONTROL) {
        // The product can fall just short of a whole number, as 0.57 * 100 does, and the small
        // addition keeps it from being cut to 56. Starting from m_dblZoom lets a fit mode go on
        // from the zoom it shows.
        int zoom = int(m_dblZoom * 100 + 1e-6) + (delta > 0 ? kZoomStep : -kZoomStep);
        zoom = std::clamp(zoom, kMinGridZoom, m_nMaxZoom);
        if (zoom != m_nZoomMode) {
            SetZoom(zoom, TRUE);
            OnZoomChanged();
        }
        return;
    }
    int steps = notches;
    if (m_bPixelScroll) {
        UINT lines = kDefaultWheelLines;
        if (!::SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) lines = kDefaultWheelLines;
        steps *= int(lines);
    }
    const BOOL shift = (LOWORD(wParam) & MK_SHIFT) != 0;
    // Shift turns to the horizontal bar if one is shown; a lone horizontal bar takes the wheel
    // without Shift.
    if (m_bVertScrollBar && (!shift || !m_bHorzScrollBar)) {
        for (int i = 0; i < steps; ++i) SendMessage(WM_VSCROLL, delta < 0 ? SB_LINEDOWN : SB_LINEUP);
    } else if (m_bHorzScrollBar) {
        for (int i = 0; i < steps; ++i) SendMessage(WM_HSCROLL, delta > 0 ? SB_LINERIGHT : SB_LINELEFT);
    }
}

// ---------------------------------------------------------------- messages

LRESULT CKTPrintPreviewCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = TKTInternalScrollBarWrapperWnd<CKTWnd>::WindowProc(message, wParam, lParam);
        if (result == -1) return result;
        const HWND self = GetSafeHwnd();
        m_sizeOuterMargin = CSize(globalUtils.ScaleIntForWindow(10, self), globalUtils.ScaleIntForWindow(10, self));
        m_sizePageGap = CSize(globalUtils.ScaleIntForWindow(6, self), globalUtils.ScaleIntForWindow(6, self));
        CKTLocalResource toolkitResources;
        if (m_PageShadow.Create(PageShadowParams()) && m_PageShadow.IsValid())
            m_rectPageFrame = m_PageShadow.GetParams().m_rectSides;
        return result;
    }
    // OnDraw fills the background itself, so erasing beforehand would only add flicker.
    case WM_ERASEBKGND: return 0;
    case WM_PAINT: {
        CKTPaintDC dc(this);
        if (!m_bLayingOut) OnDraw(&dc);
        return 0;
    }
    case WM_SIZE: {
        const LRESULT result = TKTInternalScrollBarWrapperWnd<CKTWnd>::WindowProc(message, wParam, lParam);
        // An empty size, as on minimizing, leaves the buffer and the layout as they are.
        if (LOWORD(lParam) > 0 && HIWORD(lParam) > 0) {
            ResizeBuffer();
            RecalcLayout(TRUE);
        }
        return result;
    }
    case WM_DESTROY: {
        const LRESULT result = TKTInternalScrollBarWrapperWnd<CKTWnd>::WindowProc(message, wParam, lParam);
        // The job ends with the window rather than with the object; the destructor's later call
        // then finds m_bBegunPrinting cleared.
        EndPreview();
        return result;
    }
    case WM_LBUTTONDOWN:
        if (const UINT page = HitTestPage(CPoint(short(LOWORD(lParam)), short(HIWORD(lParam))))) GoToPage(page, TRUE);
        break;
    case WM_LBUTTONDBLCLK:
        if (m_nZoomMode != kWholePage) {
            if (const UINT page = HitTestPage(CPoint(short(LOWORD(lParam)), short(HIWORD(lParam)))))
                GoToPage(page, FALSE);
            SetZoom(kWholePage, TRUE);
        }
        return 0;
    case WM_HSCROLL: OnScroll(SB_HORZ, LOWORD(wParam), short(HIWORD(wParam))); return 0;
    case WM_VSCROLL: OnScroll(SB_VERT, LOWORD(wParam), short(HIWORD(wParam))); return 0;
    case WM_MOUSEWHEEL: OnWheel(wParam, lParam); return 0;
    case WM_MOUSEACTIVATE: {
        const LRESULT result = TKTInternalScrollBarWrapperWnd<CKTWnd>::WindowProc(message, wParam, lParam);
        if (result == MA_ACTIVATE) SetFocus();
        return result;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        const LRESULT result = TKTInternalScrollBarWrapperWnd<CKTWnd>::WindowProc(message, wParam, lParam);
        // OnDraw adds the focus rectangle on top of the copied buffer, so a repaint is enough and
        // the pages need not be printed again.
        if (m_bFocusRect) Invalidate();
        return result;
    }
    case WM_PRINTCLIENT:
        if (lParam & PRF_CLIENT) {
            // The buffer may be out of date or not yet drawn when another window asks for the
            // picture, so the pages are printed afresh.
            m_bRebuild = TRUE;
            OnDraw(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
            return 0;
        }
        break;
    default:
        if (message == VIVI_ONSETCONTROBACKSTAGEMMODE) {
            m_bBackstageMode = TRUE;
            return 0;
        }
        break;
    }
    return TKTInternalScrollBarWrapperWnd<CKTWnd>::WindowProc(message, wParam, lParam);
}
