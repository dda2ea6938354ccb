// A view's printing: preparing the job (the printer and the page range),
// then page by page OnPrepareDC and OnPrint between StartPage and EndPage
// while the range and m_bContinuePrinting allow. OnEndPrinting follows
// every OnBeginPrinting exactly once, however the job ends, and the main
// window is enabled again.
#include <cstring>

#include <algorithm>

#include "platform/afxframe/CDocTemplate.h"
#include "platform/afxframe/CDocument.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxframe/CPrintDialog.h"
#include "platform/afxframe/CPrintInfo.h"
#include "platform/afxframe/CView.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/print/Printer.h"

namespace {

constexpr UINT kUnknownLastPage = 0xFFFF;

// The printer DC as the view sees it: printing, attached to the job's DC.
class PrinterDC : public CDC {
public:
    explicit PrinterDC(HDC dc)
    {
        Attach(dc);
        m_hAttribDC = dc;
    }
    ~PrinterDC() override { Detach(); }  // the print record owns the DC
    BOOL IsPrinting() const override { return TRUE; }
};

// Calls OnEndPrinting once when the job ends, however it ends.
class EndPrintingOnExit {
public:
    EndPrintingOnExit(CView* view, CDC* dc, CPrintInfo* info) : m_view(view), m_dc(dc), m_info(info) {}
    ~EndPrintingOnExit() { m_view->OnEndPrinting(m_dc, m_info); }
    EndPrintingOnExit(const EndPrintingOnExit&) = delete;
    EndPrintingOnExit& operator=(const EndPrintingOnExit&) = delete;

private:
    CView* m_view;
    CDC* m_dc;
    CPrintInfo* m_info;
};

// Disables the main window while the job runs; enables it again on every exit.
class MainWindowDisabled {
public:
    MainWindowDisabled() : m_window(AfxGetMainWnd() ? AfxGetMainWnd()->m_hWnd : nullptr)
    {
        if (m_window)
            m_wasEnabled = ::EnableWindow(m_window, FALSE) == 0;
    }
    ~MainWindowDisabled()
    {
        if (m_window && m_wasEnabled && ::IsWindow(m_window))
            ::EnableWindow(m_window, TRUE);
    }
    MainWindowDisabled(const MainWindowDisabled&) = delete;
    MainWindowDisabled& operator=(const MainWindowDisabled&) = delete;

private:
    HWND m_window;
    bool m_wasEnabled = false;
};

}  // namespace

BOOL CView::OnPreparePrinting(CPrintInfo* info)
{
    return DoPreparePrinting(info);
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrint(CDC* dc, CPrintInfo*)
{
    OnDraw(dc);
}

BOOL CView::DoPreparePrinting(CPrintInfo* info)
{
    CWinApp* app = AfxGetApp();
    CPrintDialog* record = info->m_pPD;
    PRINTDLGA& pd = record->m_pd;
    if (pd.nMaxPage < pd.nMinPage)
        pd.nMaxPage = pd.nMinPage;
    pd.nFromPage = pd.nMinPage;
    pd.nToPage = pd.nMaxPage;
    info->m_strPageDesc = AfxLoadFrameString(AFX_IDS_PREVIEWPAGEDESC);
    if (pd.hDC)
        return TRUE;
    if (!app || !app->GetPrinterDeviceDefaults(&pd))
        return FALSE;
    if (info->m_bDirect || info->m_bPreview)
        return record->CreatePrinterDC() != nullptr;
    // The user chooses: the printer's settings the application keeps, the range when the pages are known.
    if (pd.nMaxPage != kUnknownLastPage)
        pd.Flags &= ~PD_NOPAGENUMS;
    pd.Flags |= PD_RETURNDC;
    const INT_PTR answer = record->DoModal();
    app->m_hDevMode = pd.hDevMode;
    app->m_hDevNames = pd.hDevNames;
    if (answer != IDOK)
        return FALSE;
    return pd.hDC != nullptr || record->CreatePrinterDC() != nullptr;
}

void CView::OnFilePrint()
{
    CPrintInfo info;
    const MSG* current = GetCurrentMessage();
    if (current && current->message == WM_COMMAND && LOWORD(current->wParam) == ID_FILE_PRINT_DIRECT)
        info.m_bDirect = TRUE;
    if (!OnPreparePrinting(&info) || !info.m_pPD->m_pd.hDC)
        return;

    CString title;
    if (m_pDocument)
        title = m_pDocument->GetTitle();
    else if (CFrameWnd* frame = GetParentFrame())
        frame->GetWindowText(title);
    DOCINFOA document{};
    document.cbSize = sizeof(document);
    document.lpszDocName = title;
    document.lpszOutput = info.m_strOutput.IsEmpty() ? nullptr : info.m_strOutput.GetString();

    PrinterDC dc(info.m_pPD->m_pd.hDC);
    OnBeginPrinting(&dc, &info);
    EndPrintingOnExit endPrinting(this, &dc, &info);
    MainWindowDisabled disabled;
    if (::StartDocA(dc.m_hDC, &document) <= 0) {
        AfxFrameMessageBox(AfxLoadFrameString(AFX_IDP_FAILED_TO_START_PRINT), MB_ICONEXCLAMATION | MB_OK,
                           AFX_IDP_FAILED_TO_START_PRINT);
        return;
    }
    // The range within the pages there are; an unknown end goes on while the view says so.
    const UINT first = std::clamp(info.GetFromPage(), info.GetMinPage(), info.GetMaxPage());
    UINT last = std::clamp(info.GetToPage(), info.GetMinPage(), info.GetMaxPage());
    if (last < first)
        last = first;
    bool failed = false;
    for (info.m_nCurPage = first; info.m_nCurPage <= last && info.m_nCurPage < kUnknownLastPage; ++info.m_nCurPage) {
        OnPrepareDC(&dc, &info);
        if (!info.m_bContinuePrinting)
            break;
        info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        dc.DPtoLP(&info.m_rectDraw);
        if (::StartPage(dc.m_hDC) <= 0) {
            failed = true;
            break;
        }
        OnPrepareDC(&dc, &info);  // starting a page resets the DC
        OnPrint(&dc, &info);
        if (::EndPage(dc.m_hDC) <= 0) {
            failed = true;
            break;
        }
        last = std::min(last, info.GetMaxPage());  // the view may have learnt how many pages there are
    }
    if (failed)
        ::AbortDoc(dc.m_hDC);
    else
        ::EndDoc(dc.m_hDC);
}
