// Printing a container control onto a page of the platform's printer: the
// full extent at one ratio from the page's top-left, the state put back on
// every path, the bitmap path and the switch to GDI, an empty source, a
// manager that cannot draw on the page, and the print dialog's answers.
#include <gtest/gtest.h>

#include <afx.h>

#include <vector>

#include "RecordingGraphicsManager.h"
#include "VisualCtrlFixture.h"
#include "platform/afxframe/CPrintInfo.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/testkit/InputScript.h"
#include "tests/platform/afxframe/AnsweringWnd.h"
#include "platform/testkit/PrinterPage.h"
#include "toolkit/visualctrl/KTVisualCtrl.h"

namespace {

// A painted object that notes the rectangle it was drawn in.
class NotingObject : public PaintedObject {
public:
    explicit NotingObject(const CKTRect& rect) : PaintedObject(rect, RGB(200, 60, 60)) {}
    void OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags) override
    {
        drawnAt.push_back(GetRect());
        PaintedObject::OnDraw(gm, clip, flags);
    }
    std::vector<CKTRect> drawnAt;
};

// A manager that cannot begin drawing on any target.
class RefusingManager : public RecordingGraphicsManager {
    DECLARE_DYNCREATE(RefusingManager)

public:
    BOOL BeginDraw() override { return FALSE; }
};
IMPLEMENT_DYNCREATE(RefusingManager, CKTGraphicsManager)

// A drawing manager that is not of the GDI kinds.
class OtherKindManager : public RecordingGraphicsManager {
    DECLARE_DYNCREATE(OtherKindManager)
};
IMPLEMENT_DYNCREATE(OtherKindManager, CKTGraphicsManager)

struct PrintFixture : VisualCtrlFixture {
    marlevo::testkit::PrinterPage page;
    CDC dc;
    CPrintInfo info;
    NotingObject* far = nullptr;
    CKTRect shown;  // the container's rectangle inside the frame with its scroll bars

    PrintFixture()
    {
        far = new NotingObject(CKTRect(300, 500, 200, 400));
        container().Add(far);
        container().EnableScrollBars(TRUE);
        ctrl.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        shown = container().GetRect();
        if (page.dc() != nullptr) {
            dc.Attach(page.dc());
            info.m_rectDraw = CRect(0, 0, ::GetDeviceCaps(page.dc(), HORZRES), ::GetDeviceCaps(page.dc(), VERTRES));
        }
    }
    ~PrintFixture() { dc.Detach(); }
};

TEST(KTVisualCtrlPrint, FullExtentAtOneRatioAndEverythingPutBack)
{
    PrintFixture f;
    ASSERT_NE(f.page.dc(), nullptr);
    CKTSize over;
    f.container().OnGestureEventPan(CKTPoint(50, 100), CKTPoint(50, 60), over);
    const CKTPoint offset = f.container().GetScrollOffset();
    ASSERT_GT(offset.y, 0.0) << "scrolled before printing";
    const CKTRect rect = f.container().GetRect();
    const CKTSize extent = f.container().GetPrintExtent();
    EXPECT_EQ(extent, CKTSize(510, 410)) << "the content extent and 10 pixels";

    f.far->drawnAt.clear();
    EXPECT_TRUE(f.ctrl.DoPrint(&f.dc, &f.info));
    const double ratio = std::min(f.info.m_rectDraw.Width() / 510.0, f.info.m_rectDraw.Height() / 410.0);
    ASSERT_FALSE(f.far->drawnAt.empty());
    const CKTRect printed = f.far->drawnAt.front();
    EXPECT_NEAR(printed.left, 300 * ratio, 1.0) << "from the page's top-left, one ratio";
    EXPECT_NEAR(printed.top, 200 * ratio, 1.0);
    EXPECT_NEAR(printed.Width(), 200 * ratio, 1.0);
    EXPECT_NEAR(printed.Height(), 200 * ratio, 1.0);

    EXPECT_EQ(f.container().GetRect(), rect) << "the rectangle is back";
    EXPECT_EQ(f.container().GetScaleRatio(), CKTSize(1, 1));
    EXPECT_EQ(f.container().GetScrollOffset(), offset) << "and the scroll position";
    const CKTRect back = f.far->GetRect();
    EXPECT_NEAR(back.left, 300, 1e-6);
    EXPECT_NEAR(back.right, 500, 1e-6) << "the objects' rectangles are back";
    EXPECT_NEAR(back.top, 200, 1e-6);
    EXPECT_NEAR(back.bottom, 400, 1e-6);
    EXPECT_FALSE(f.container().IsPrinting());
}

TEST(KTVisualCtrlPrint, BitmapPathAndTheSwitchToGdi)
{
    PrintFixture f;
    ASSERT_NE(f.page.dc(), nullptr);
    f.ctrl.m_bPrintAsBitmap = TRUE;
    EXPECT_TRUE(f.ctrl.DoPrint(&f.dc, &f.info)) << "the full-extent picture stretched onto the page";
    EXPECT_EQ(f.container().GetRect(), f.shown);

    f.ctrl.m_bPrintAsBitmap = FALSE;
    f.ctrl.m_bPrintThroughGDI = TRUE;
    f.ctrl.SetGraphicsManager(RUNTIME_CLASS(OtherKindManager));
    f.far->drawnAt.clear();
    EXPECT_TRUE(f.ctrl.DoPrint(&f.dc, &f.info));
    EXPECT_FALSE(f.far->drawnAt.empty()) << "drawn through the GDI kind";
    EXPECT_TRUE(f.ctrl.GetGraphicsManager()->IsKindOf(RUNTIME_CLASS(OtherKindManager))) << "the manager set back";
}

// A manager that cannot draw on the page prints nothing and says so; an
// empty source has no ratio and prints nothing either.
TEST(KTVisualCtrlPrint, FailuresAnswerFalseAndRestore)
{
    PrintFixture f;
    ASSERT_NE(f.page.dc(), nullptr);
    CKTSize over;
    f.container().OnGestureEventPan(CKTPoint(50, 100), CKTPoint(50, 60), over);
    f.ctrl.SetGraphicsManager(RUNTIME_CLASS(RefusingManager));
    f.far->drawnAt.clear();
    EXPECT_FALSE(f.ctrl.DoPrint(&f.dc, &f.info));
    EXPECT_TRUE(f.far->drawnAt.empty());
    EXPECT_EQ(f.container().GetRect(), f.shown);
    EXPECT_EQ(f.container().GetScrollOffset(), CKTPoint()) << "an undrawn print returns to the start";

    CKTVisualCtrl single;
    single.Create(CRect(0, 0, 50, 50), CWnd::FromHandle(f.parent), 2);
    auto* object = new RecordingObject(CKTRect(0, 40, 0, 40));
    single.SetVisualObject(object);
    object->SetRect(CKTRect(10, 10, 10, 30));
    EXPECT_FALSE(single.DoPrint(&f.dc, &f.info)) << "an empty source prints nothing";
    EXPECT_TRUE(object->draws.empty());
    single.DestroyWindow();
}

}  // namespace

namespace {

// Without a page the control asks for a printer: a cancelled dialog prints
// nothing; a printer that refuses the document (this one wants an output
// file the control does not name) ends the job unprinted. Either way the
// answer is FALSE and the content is as it was.
TEST(KTVisualCtrlPrint, ThePrintDialogsPaths)
{
    PrintFixture f;
    CWinApp app("Visual Print");
    frametest::AnsweringWnd main;
    ASSERT_TRUE(main.OpenAsMainWindow(app));
    CKTSize over;
    f.container().OnGestureEventPan(CKTPoint(50, 100), CKTPoint(50, 60), over);
    const CKTPoint offset = f.container().GetScrollOffset();
    f.far->drawnAt.clear();
    const struct {
        BYTE key;
        const char* why;
    } rows[] = {{VK_ESCAPE, "cancelled"}, {VK_RETURN, "the printer refuses the document"}};
    for (const auto& row : rows) {
        main.steps.push_back([key = row.key](HWND) { marlevo::testkit::PressKey(key); });
        EXPECT_FALSE(f.ctrl.DoPrint()) << row.why;
        EXPECT_EQ(main.asked, &row - rows + 1) << row.why;
        EXPECT_TRUE(f.far->drawnAt.empty()) << row.why;
        EXPECT_EQ(f.container().GetRect(), f.shown) << row.why;
        EXPECT_EQ(f.container().GetScrollOffset(), offset) << row.why;
        EXPECT_FALSE(f.container().IsPrinting()) << row.why;
    }
    main.CloseAsMainWindow(app);
}

}  // namespace
