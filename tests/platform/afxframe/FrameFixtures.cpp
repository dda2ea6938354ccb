/*
 * Gives the frame, view and document tests their scripted parts. Each class that can receive
 * ID_TEST_ROUTED passes it to Take, which looks in the one shared Routing record to decide whether
 * that level accepts and notes who did. TestApp answers message boxes from a queue, and
 * PageNumberView prints pages that can be counted by their squares. A test sets the willing
 * levels, sends the command and reads the taken list, then calls DrainAfterTest so that no window
 * or message reaches the next test.
 */
#include "FrameFixtures.h"

#include "platform/afxframe/CPrintInfo.h"

namespace frametest {

// The record lives as long as the process, so a fixture that uses it has to reset it before each
// test.
Routing& TheRouting()
{
    static Routing routing;
    return routing;
}

namespace {
// FALSE from an ON_COMMAND_EX handler lets the command travel on, and TRUE ends its route. With
// willing = {"frame", "app"} the view, document and template decline, the frame is recorded and
// the application is not asked.
BOOL Take(const char* level)
{
    if (!TheRouting().willing.count(level))
        return FALSE;
    TheRouting().taken.push_back(level);
    return TRUE;
}
}  // namespace

void DrainAfterTest(CWinApp& app)
{
    if (app.m_pMainWnd && app.m_pMainWnd->m_hWnd)
        app.m_pMainWnd->DestroyWindow();
    app.m_pMainWnd = nullptr;
    constexpr int kMaxMessages = 10000;
    MSG msg;
    // The limit keeps a window that goes on posting messages to itself from hanging the run.
    for (int i = 0; i < kMaxMessages && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (msg.message != WM_QUIT)
            ::DispatchMessageA(&msg);
    }
    int code = 0;
    CWinThread::TakePendingQuit(&code);
}

TestApp::TestApp() : CWinApp("frametest")
{
    MarlevoResources_testframe();
}

int TestApp::DoMessageBox(LPCSTR prompt, UINT, UINT)
{
    // A std::string must not be built from a null pointer, so a null prompt is recorded as an
    // empty text.
    prompts.push_back(prompt ? prompt : "");
    if (answers.empty())
        return IDCANCEL;
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

BOOL TestApp::OnRouted(UINT)
{
    return Take("app");
}

BEGIN_MESSAGE_MAP(TestApp, CWinApp)
    ON_COMMAND_EX(ID_TEST_ROUTED, OnRouted)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(TestDoc, CDocument)

void TestDoc::Serialize(CArchive& archive)
{
    if (archive.IsStoring())
        archive << text;
    else
        archive >> text;
}

BOOL TestDoc::OnRouted(UINT)
{
    return Take("document");
}

BEGIN_MESSAGE_MAP(TestDoc, CDocument)
    ON_COMMAND_EX(ID_TEST_ROUTED, OnRouted)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(TestView, CView)

void TestView::OnDraw(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, RGB(255, 255, 255));
    if (auto* document = dynamic_cast<TestDoc*>(GetDocument()))
        dc->TextOut(4, 4, document->text);
}

void TestView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject)
{
    ++updates;
    CView::OnUpdate(sender, hint, hintObject);
}

BOOL TestView::OnRouted(UINT)
{
    return Take("view");
}

BEGIN_MESSAGE_MAP(TestView, CView)
    ON_COMMAND_EX(ID_TEST_ROUTED, OnRouted)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(TestFrame, CFrameWnd)

BOOL TestFrame::OnRouted(UINT)
{
    return Take("frame");
}

BEGIN_MESSAGE_MAP(TestFrame, CFrameWnd)
    ON_COMMAND_EX(ID_TEST_ROUTED, OnRouted)
    ON_COMMAND(ID_TEST_HANDLED, OnHandled)
END_MESSAGE_MAP()

TestTemplate::TestTemplate(UINT id)
    : CSingleDocTemplate(id, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestFrame), RUNTIME_CLASS(TestView))
{
}

BOOL TestTemplate::OnRouted(UINT)
{
    return Take("template");
}

BEGIN_MESSAGE_MAP(TestTemplate, CSingleDocTemplate)
    ON_COMMAND_EX(ID_TEST_ROUTED, OnRouted)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(PageNumberView, CView)

BOOL PageNumberView::OnPreparePrinting(CPrintInfo* info)
{
    // Refusing here ends the job before DoPreparePrinting is reached.
    if (refusePreparing)
        return FALSE;
    info->SetMaxPage(pages);
    info->m_strOutput = output.c_str();
    return DoPreparePrinting(info);
}

void PageNumberView::OnPrepareDC(CDC* dc, CPrintInfo* info)
{
    // The base class goes first because it sets m_bContinuePrinting itself and would otherwise
    // overwrite the cancellation below.
    CView::OnPrepareDC(dc, info);
    // info is null when the DC is prepared for the screen. With cancelAfter = 2, pages 1 and 2
    // print and page 3 stops the job.
    if (info && cancelAfter && info->m_nCurPage > cancelAfter)
        info->m_bContinuePrinting = FALSE;
}

void PageNumberView::OnPrint(CDC* dc, CPrintInfo* info)
{
    printed.push_back(info->m_nCurPage);
    // Once one page has gone to another kind of DC this stays false for the rest of the job.
    printedOnPrinterDC = printedOnPrinterDC && dc->IsPrinting();
    drawArea = info->m_rectDraw;
    // Squares are 150 wide and start every 200 units, leaving gaps of 50: page 3 has them at x =
    // 150, 350 and 550.
    for (UINT i = 0; i < info->m_nCurPage; ++i)
        dc->FillSolidRect(150 + int(i) * 200, 300, 150, 150, RGB(0, 0, 0));
    CString heading;
    heading.Format("Page %u", info->m_nCurPage);
    dc->SetBkMode(TRANSPARENT);
    dc->TextOut(150, 150, heading);
}

}  // namespace frametest
