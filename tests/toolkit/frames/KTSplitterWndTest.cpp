// The toolkit splitter: bar thickness by border style, pane activation that
// stops at the ends once the frame's cycling asked it to, commands and
// notifications handed to the parent, painting through the look, and a
// 2 x 2 splitter with its shared toolkit scroll bars as a golden picture.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "FrameFixture.h"
#include "platform/afxframe/CCreateContext.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/controls/KTScrollBar.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/frames/KTSplitterWnd.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/themes/KTVisualManager.h"

// Records which of its splitter operations the splitter asks for.
class CSplitterRecordingLook : public CKTVisualManager {
    // The runtime class is what SetDefaultManager is given below, in place of an object, so the
    // look has to be creatable by class.
    DECLARE_DYNCREATE(CSplitterRecordingLook)

public:
    // The test names the look by its class and holds no object of it, so the record is static and
    // shared by its instances. A case clears it before the drawing it checks.
    static std::vector<std::string>& Calls()
    {
        static std::vector<std::string> calls;
        return calls;
    }
    // The overrides here record first and then call the base, so the real drawing still takes
    // place. The width goes into the text to tell a border of 2 from one of 1.
    void DrawSplitterBorder(CDC* dc, CRect rect, int width) override
    {
        Calls().push_back("border " + std::to_string(width));
        CKTVisualManager::DrawSplitterBorder(dc, rect, width);
    }
    void DrawSplitterBox(CDC* dc, CRect rect) override
    {
        Calls().push_back("box");
        CKTVisualManager::DrawSplitterBox(dc, rect);
    }
    // This one is recorded as "bar", while "box" stands for DrawSplitterBox: the table below
    // expects it for a split bar of border style 0.
    void FillSplitterBox(CDC* dc, CRect rect) override
    {
        Calls().push_back("bar");
        CKTVisualManager::FillSplitterBox(dc, rect);
    }
    void FillSplitterBackground(CDC* dc, CRect rect) override
    {
        Calls().push_back("background");
        CKTVisualManager::FillSplitterBackground(dc, rect);
    }
    // Expected only once forwarding to the parent is on, where it takes the place of both "bar"
    // and "background".
    BOOL FillDialogBackground(CDC* dc, CWnd* dialog, CRect rect) override
    {
        Calls().push_back("dialog background");
        return CKTVisualManager::FillDialogBackground(dc, dialog, rect);
    }
};
IMPLEMENT_DYNCREATE(CSplitterRecordingLook, CKTVisualManager)

namespace {

// The splitter makes its panes from a runtime class, so the pane needs dynamic creation and a
// default constructor.
class SplitterPane : public CWnd {
    DECLARE_DYNCREATE(SplitterPane)
public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        cs.lpszClass = AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
        return TRUE;
    }
    // The splitter creates the panes on the heap and the tests keep no pointer to them, so a pane
    // frees itself with its window's last message. One must therefore not be a local or a member.
    void PostNcDestroy() override { delete this; }
};
IMPLEMENT_DYNCREATE(SplitterPane, CWnd)

// The splitter's parent: counts the commands and notifications it is handed.
class SplitterParent : public CWnd {
public:
    int commands = 0;
    int notifications = 0;

protected:
    // A command is counted and passed on, but a notification ends here with 42, a value the test
    // can recognise when it comes back through the splitter.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND) ++commands;
        if (message == WM_NOTIFY) {
            ++notifications;
            return 42;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class SplitterTest : public FrameHooksTest {
protected:
    void SetUp() override
    {
        FrameHooksTest::SetUp();
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)),
                                    "parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    }
    void TearDown() override
    {
        // The splitters are locals of the tests and are gone by now, so only the bare parent is
        // left to destroy.
        parent.DestroyWindow();
        // The default look outlives a test, so the recording look is taken back before the next
        // one runs.
        CKTVisualManager::SetDefaultManager(nullptr);
        FrameHooksTest::TearDown();
    }
    // A static splitter of plain panes filling the parent.
    void MakeSplitter(CKTSplitterWnd& splitter, int rows, int cols, DWORD style = WS_CHILD | WS_VISIBLE)
    {
        ASSERT_TRUE(splitter.CreateStatic(&parent, rows, cols, style));
        // Each cell gets its pane before the layout below, which has to place them all. A failed
        // assertion leaves only this helper, not the calling test.
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col)
                ASSERT_TRUE(splitter.CreateView(row, col, RUNTIME_CLASS(SplitterPane), CSize(120, 80), nullptr));
        splitter.MoveWindow(0, 0, 300, 200);
        splitter.RecalcLayout();
    }

    SplitterParent parent;
};

TEST_F(SplitterTest, TheBarIsThreePixelsAndTwiceTheBorderAtLeastFive)
{
    // The style is held between 0 and 2: 5 becomes 2 and -4 becomes 0. The bar is 3 + 2 x border,
    // but at least 5: border 2 gives 7, border 1 gives exactly 5, and border 0 gives 3, raised to
    // 5.
    const struct {
        int style;
        int border;
        int bar;
    } rows[] = {{5, 2, 7}, {2, 2, 7}, {1, 1, 5}, {0, 0, 5}, {-4, 0, 5}};
    for (const auto& row : rows) {
        CKTSplitterWnd splitter;
        splitter.SetBarThickness(row.style);
        EXPECT_EQ(splitter.GetBorderStyle(), row.border) << row.style;
        EXPECT_EQ(splitter.GetBarWidth(), row.bar) << row.style;
    }
}

TEST(SplitterDpi, AtOneAndAHalfTimesTheDpiTheThreePixelsScale)
{
    {
        // A plain TEST without the fixture, since it needs a desktop of its own at 144 DPI.
        marlevo::testkit::HeadlessDesktop desktop(320, 240, 144);
        // Rebuilt after the desktop exists and before a splitter is made, so that the widths are
        // worked out from 144 DPI.
        KTRebuildGlobalDataForTest();
        // 3 pixels at 144 DPI are 5 (4.5 rounded away from zero), plus twice
        // the border. A new splitter has style 2: another style comes first.
        const struct {
            // Only the 3 pixels scale, the border does not: 5 + 2 x 2 = 9, 5 + 2 x 1 = 7 and 5 + 0
            // = 5. Style 5 is again held at 2.
            int style;
            int bar;
        } rows[] = {{5, 9}, {2, 9}, {1, 7}, {0, 5}};
        for (const auto& row : rows) {
            CKTSplitterWnd splitter;
            // Any style other than the row's will do, so 1 comes before 0 and 0 before the rest;
            // the second call is then a real change.
            splitter.SetBarThickness(row.style == 0 ? 1 : 0);
            splitter.SetBarThickness(row.style);
            EXPECT_EQ(splitter.GetBarWidth(), row.bar) << row.style;
        }
    }
    // The 144 DPI desktop ended with the block above; without this rebuild later tests would
    // measure with its values.
    KTRebuildGlobalDataForTest();
}

TEST_F(SplitterTest, OnceCyclingClearedWrappingTheLastPaneDoesNotWrapToTheFirst)
{
    CKTSplitterWnd splitter;
    MakeSplitter(splitter, 1, 2);
    // Column 1 is the last pane of the 1 x 2 splitter, so a step forwards from it can only wrap.
    splitter.SetActivePane(0, 1);
    EXPECT_TRUE(splitter.CanActivateNext(FALSE)) << "wrapping inside the splitter";
    // From here on the ends count: FALSE asks for the next pane and TRUE for the previous one.
    splitter.m_bWrapPanes = FALSE;
    EXPECT_FALSE(splitter.CanActivateNext(FALSE)) << "the last pane";
    EXPECT_TRUE(splitter.CanActivateNext(TRUE)) << "backwards from the last pane";
    EXPECT_TRUE(splitter.ActivateFirstPane());
    // Starting at -1 means a position that was not filled in cannot pass for column 0.
    int row = -1, col = -1;
    splitter.GetActivePane(&row, &col);
    EXPECT_EQ(col, 0);
    EXPECT_FALSE(splitter.CanActivateNext(TRUE)) << "the first pane, backwards";
    EXPECT_TRUE(splitter.ActivateLastPane());
    splitter.GetActivePane(&row, &col);
    EXPECT_EQ(col, 1);
}

TEST_F(SplitterTest, ForwardedCommandsAndNotificationsReachTheParentOnce)
{
    CKTSplitterWnd splitter;
    MakeSplitter(splitter, 1, 2);
    splitter.SetParentForwarding(TRUE);
    NMHDR header{splitter.GetPane(0, 0)->GetSafeHwnd(), AFX_IDW_PANE_FIRST, NM_CLICK};
    splitter.SendMessage(WM_COMMAND, 0x8123, 0);
    // Only the parent answers 42, so the result shows that its answer travels back through the
    // splitter.
    EXPECT_EQ(splitter.SendMessage(WM_NOTIFY, AFX_IDW_PANE_FIRST, reinterpret_cast<LPARAM>(&header)), 42)
        << "the parent's answer";
    // Exactly one of each: a message both forwarded and handed up by the default handling would
    // count twice.
    EXPECT_EQ(parent.commands, 1);
    EXPECT_EQ(parent.notifications, 1);
}

TEST_F(SplitterTest, BarsBoxesAndBorderAreDrawnByTheLook)
{
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CSplitterRecordingLook));
    CKTSplitterWnd splitter;
    MakeSplitter(splitter, 1, 2);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    const CRect rect(0, 0, 20, 20);
    // A border style above 0 leaves a bar only its background, while style 0 fills the bar first.
    // A border is drawn at the style's width, and not at all for 0.
    const struct {
        int style;
        BOOL forward;
        CSplitterWnd::ESplitType type;
        std::vector<std::string> calls;
    } rows[] = {
        {2, FALSE, CSplitterWnd::splitBox, {"box", "background"}},
        {2, FALSE, CSplitterWnd::splitBar, {"background"}},
        {0, FALSE, CSplitterWnd::splitBar, {"bar", "background"}},
        {0, TRUE, CSplitterWnd::splitBar, {"dialog background"}},
        {2, FALSE, CSplitterWnd::splitBorder, {"border 2"}},
        {1, FALSE, CSplitterWnd::splitBorder, {"border 1"}},
        {0, FALSE, CSplitterWnd::splitBorder, {}},
        {2, FALSE, CSplitterWnd::splitIntersection, {"background"}},
    };
    for (const auto& row : rows) {
        splitter.SetBarThickness(row.style);
        splitter.SetParentForwarding(row.forward);
        // Cleared after the two setters, so that only what OnDrawSplitter asks for is compared.
        CSplitterRecordingLook::Calls().clear();
        splitter.OnDrawSplitter(&dc, row.type, rect);
        EXPECT_EQ(CSplitterRecordingLook::Calls(), row.calls) << row.style << " " << row.type;
    }
    // The last row left style 2 without forwarding, where a themed bar would record "background";
    // an empty record therefore shows that the look was not asked.
    splitter.SendMessage(VIVI_ONSETCONTROLVMMODE, FALSE);
    CSplitterRecordingLook::Calls().clear();
    splitter.OnDrawSplitter(&dc, CSplitterWnd::splitBar, rect);
    EXPECT_TRUE(CSplitterRecordingLook::Calls().empty()) << "not themed: the plain drawing";
}

TEST_F(SplitterTest, ATwoByTwoSplitterWithSharedToolkitScrollBars)
{
    CKTSplitterWnd splitter(TRUE);
    CCreateContext context;
    // A dynamic splitter creates its panes itself, so the context tells it which class to use for
    // the first pane and those the splits add.
    context.m_pNewViewClass = RUNTIME_CLASS(SplitterPane);
    ASSERT_TRUE(splitter.Create(&parent, 2, 2, CSize(20, 20), &context));
    splitter.MoveWindow(0, 0, 300, 200);
    // The splitter starts with one pane; the row split makes it 2 x 1 and the column split 2 x 2.
    ASSERT_TRUE(splitter.SplitRow(90));
    ASSERT_TRUE(splitter.SplitColumn(140));
    splitter.RecalcLayout();
    int bars = 0;
    // FromHandlePermanent gives null for a window without an object of its own, and the cast of
    // null stays null, so such children add 0.
    for (CWnd* child = splitter.GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT))
        bars += dynamic_cast<CKTScrollBar*>(CWnd::FromHandlePermanent(child->GetSafeHwnd())) != nullptr;
    EXPECT_EQ(bars, 4) << "two shared bars each way";
    // Everything is painted at once, children included, so the picture does not depend on paint
    // messages still waiting.
    splitter.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    marlevo::testkit::PixelCanvas canvas(300, 200);
    ASSERT_TRUE(PrintWindow(splitter.GetSafeHwnd(), canvas.dc(), PW_RENDERFULLCONTENT));
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
        canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/frames/golden/splitter_2x2.png", 2, "splitter_2x2"));
}

}  // namespace
