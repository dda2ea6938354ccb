// Shared pieces of the frame, view and document tests: an application
// that answers message boxes from a script and records where commands
// went, a document that serialises one line of text, a view that paints
// its document's text, and a frame and template that take commands when
// told to.
#pragma once

#include <afx.h>

#include <set>
#include <string>
#include <vector>

#include "fixtures/frame.h"

HINSTANCE MarlevoResources_testframe();

namespace frametest {

// Who took ID_TEST_ROUTED, and which levels agree to take it.
struct Routing {
    std::set<std::string> willing;
    std::vector<std::string> taken;
};
Routing& TheRouting();

class TestApp : public CWinApp {
public:
    TestApp();
    std::vector<std::string> prompts;  // texts of the message boxes asked
    std::vector<int> answers;          // given in order; IDCANCEL when none are left
    int DoMessageBox(LPCSTR prompt, UINT type, UINT promptId) override;
    BOOL OnRouted(UINT id);
    DECLARE_MESSAGE_MAP()
};

class TestDoc : public CDocument {
    DECLARE_DYNCREATE(TestDoc)
public:
    CString text;
    void Serialize(CArchive& archive) override;
    void DeleteContents() override { text.Empty(); }
    BOOL OnRouted(UINT id);
    DECLARE_MESSAGE_MAP()
};

class TestView : public CView {
    DECLARE_DYNCREATE(TestView)
public:
    int updates = 0;
    void OnDraw(CDC* dc) override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    BOOL OnRouted(UINT id);
    DECLARE_MESSAGE_MAP()
};

class TestFrame : public CFrameWnd {
    DECLARE_DYNCREATE(TestFrame)
public:
    BOOL OnRouted(UINT id);
    void OnHandled() {}
    DECLARE_MESSAGE_MAP()
};

class TestTemplate : public CSingleDocTemplate {
public:
    TestTemplate(UINT id = IDR_TEST_FRAME);
    BOOL OnRouted(UINT id);
    DECLARE_MESSAGE_MAP()
};

// Prints its page number as that many black squares under a heading;
// counts the job's calls. Three pages unless told otherwise.
class PageNumberView : public CView {
    DECLARE_DYNCREATE(PageNumberView)
public:
    std::string output;
    UINT pages = 3;
    UINT cancelAfter = 0;  // the view stops the job after this page (0: never)
    bool refusePreparing = false;
    bool printedOnPrinterDC = true;  // every page went to a DC that says it prints
    int begun = 0;
    int ended = 0;
    std::vector<UINT> printed;
    CRect drawArea;

    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnBeginPrinting(CDC*, CPrintInfo*) override { ++begun; }
    void OnEndPrinting(CDC*, CPrintInfo*) override { ++ended; }
    void OnPrepareDC(CDC* dc, CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnDraw(CDC*) override {}
};

// A bar of one thickness along its side.
class StripBar : public CControlBar {
public:
    explicit StripBar(int thickness = 20) : m_thickness(thickness) {}
    CSize CalcFixedLayout(BOOL, BOOL horizontal) override
    {
        return horizontal ? CSize(32767, m_thickness) : CSize(m_thickness, 32767);
    }

private:
    int m_thickness;
};

// Destroys what is left of the test's frames and takes the quit that closing the main window posts.
void DrainAfterTest(CWinApp& app);

}  // namespace frametest
