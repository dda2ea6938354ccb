// A grid in a frame on a private X server, driven by the X pointer: a press,
// a drag and a release select a block, dragging a column's border in the
// header resizes it and a wheel notch scrolls three rows. The same script
// runs again headless through injected input; both end in the same picture,
// kept beside the tests.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GridFixtures.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Inject.h"
#include "platform/user/SystemProfile.h"
#include "platform/x11/X11Display.h"
#include "GridOnXFixture.h"
#include "tests/platform/x11/XvfbServer.h"
#include "toolkit/core/KTGlobalData.h"

// A namespace of its own: the grid's tests are compiled in batches.
namespace grid_on_x {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PixelCanvas;

constexpr int kScreenWidth = 480;
constexpr int kScreenHeight = 360;
constexpr int kGridWidth = 360;
constexpr int kGridHeight = 240;
// Solid fills and text alike: both pictures come from the same renderer.
constexpr int kTolerance = 0;

// One step of the script, in the grid's client pixels.
struct Step {
    enum Kind { kMove, kPress, kRelease, kWheelDown } kind;
    CPoint at;
    // What the grid shows once the step has been handled.
    std::function<bool(const CKTGridCtrl&)> done;
};

// The frame with the grid: three 100-pixel columns, forty 20-pixel rows.
struct Stage {
    MessageSpy spy;
    HWND frame = nullptr;
    CKTGridCtrl grid;

    Stage()
    {
        marlevo::user::UserProfile profile = marlevo::user::GetUserProfile();
        profile.wheelScrollLines = 3;
        marlevo::user::SetUserProfile(profile);
        frame = spy.Create("frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 40, 30, 400, 300);
        EXPECT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, kGridWidth, kGridHeight), CWnd::FromHandle(frame), 7));
        gridtest::AddColumns(grid, {"Table", "Pid", "Rate"});
        grid.m_nCustomRowHeight = 20;
        for (int i = 0; i < 40; ++i) {
            CKTGridRow* row = gridtest::NewRow(grid, i);
            gridtest::Value name, pid, rate;
            gridtest::MakeText(name, ("Stream " + std::to_string(i)).c_str());
            gridtest::MakeI4(pid, 16 * i);
            gridtest::MakeI4(rate, 1000 - 7 * i);
            gridtest::SetCell(row, 0, name);
            gridtest::SetCell(row, 1, pid);
            gridtest::SetCell(row, 2, rate);
            grid.AppendRow(row, FALSE);
        }
        grid.AdjustLayout();
    }
    ~Stage()
    {
        grid.DestroyWindow();
        ::DestroyWindow(frame);
    }
    CPoint Screen(CPoint client)
    {
        grid.ClientToScreen(&client);
        return client;
    }
    CPoint ItemCenter(int row, int column) { return grid.GetRowById(row)->GetItem(column)->GetRect().CenterPoint(); }
    CRect ScreenRect()
    {
        CRect rect;
        grid.GetWindowRect(rect);
        return rect;
    }

    // Press on row 4's first cell, drag to row 6's second, release; press
    // on the header border right of the second column, drag it 30 pixels
    // right, release; one wheel notch down over the rows.
    std::vector<Step> Script()
    {
        const CPoint from = ItemCenter(4, 0), to = ItemCenter(6, 1);
        CRect column;
        grid.GetColumnsInfo().GetColumnRect(1, column);
        const CPoint border(column.right, column.CenterPoint().y);
        const CKTGridRange block(0, 4, 1, 6);
        auto selected = [block](const CKTGridCtrl& g) {
            return g.GetSelectionCount() == 1 && *g.GetSelection(0) == block;
        };
        return {
            {Step::kMove, from, [](const CKTGridCtrl&) { return true; }},
            {Step::kPress, from, [](const CKTGridCtrl& g) { return bool(g.m_bSelecting); }},
            {Step::kMove, CPoint(from.x + 20, (from.y + to.y) / 2),
             [](const CKTGridCtrl& g) { return g.GetLastSelItemID() == CKTGridItemID(5, 0); }},
            {Step::kMove, to, [](const CKTGridCtrl& g) { return g.GetLastSelItemID() == CKTGridItemID(6, 1); }},
            {Step::kRelease, to, [selected](const CKTGridCtrl& g) { return !g.m_bSelecting && selected(g); }},
            {Step::kMove, border, [](const CKTGridCtrl&) { return true; }},
            {Step::kPress, border, [](const CKTGridCtrl& g) { return bool(g.m_bResizing); }},
            {Step::kMove, border + CPoint(15, 0), [](const CKTGridCtrl&) { return true; }},
            {Step::kMove, border + CPoint(30, 0), [](const CKTGridCtrl&) { return true; }},
            {Step::kRelease, border + CPoint(30, 0),
             [](const CKTGridCtrl& g) { return !g.m_bResizing && g.GetColumnWidth(1) == 130; }},
            {Step::kMove, ItemCenter(10, 2), [](const CKTGridCtrl&) { return true; }},
            {Step::kWheelDown, ItemCenter(10, 2), [](const CKTGridCtrl& g) { return g.m_nVertScrollOffset == 60; }},
        };
    }

    // The end of the script as the test expects it.
    void ExpectEnd()
    {
        ASSERT_EQ(grid.GetSelectionCount(), 1);
        EXPECT_EQ(*grid.GetSelection(0), CKTGridRange(0, 4, 1, 6));
        EXPECT_EQ(grid.GetColumnWidth(1), 130);
        EXPECT_EQ(grid.m_nVertScrollOffset, 60);
    }
};

std::string Golden() { return std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/grid/golden/grid_pointer_script.png"; }

// The grid as the headless screen holds it.
std::unique_ptr<PixelCanvas> Rendered(CKTGridCtrl& grid)
{
    auto canvas = std::make_unique<PixelCanvas>(kGridWidth, -kGridHeight);
    ::PrintWindow(grid.GetSafeHwnd(), canvas->dc(), PW_RENDERFULLCONTENT);
    return canvas;
}

// The grid's place on the X server's screen.
std::unique_ptr<PixelCanvas> OnX(Display* display, const CRect& rect)
{
    auto canvas = std::make_unique<PixelCanvas>(rect.Width(), -rect.Height());
    XImage* image = XGetImage(display, DefaultRootWindow(display), rect.left, rect.top, unsigned(rect.Width()),
                              unsigned(rect.Height()), AllPlanes, ZPixmap);
    if (image == nullptr) return canvas;
    for (int y = 0; y < rect.Height(); ++y)
        for (int x = 0; x < rect.Width(); ++x)
            canvas->bits()[y * rect.Width() + x] = 0xFF000000u | uint32_t(XGetPixel(image, x, y) & 0x00FFFFFFu);
    XDestroyImage(image);
    return canvas;
}

bool Same(const PixelCanvas& a, const PixelCanvas& b)
{
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < -a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.rgb(x, y) != b.rgb(x, y)) return false;
    return true;
}

// Lets the selection frame's animation end on the virtual clock.
void FinishAnimations()
{
    HeadlessDesktop::AdvanceTime(1000);
    marlevo::testkit::PumpAppUntilIdle();
}

TEST(GridOnX, APointerScriptSelectsResizesAndScrolls)
{
    gridtest::OnXSession session{kScreenWidth, kScreenHeight};
    if (!session.problem().empty()) GTEST_SKIP() << session.problem();
    ASSERT_TRUE(session.started());
    {
        Stage stage;
        Display* x = session.display();
        // Wait until the frame is shown and has the X focus.
        ASSERT_TRUE(gridtest::ShowFrameOnX(x, stage.frame));
        stage.grid.SetFocus();
        for (const Step& step : stage.Script()) {
            const CPoint at = stage.Screen(step.at);
            XTestFakeMotionEvent(x, -1, at.x, at.y, CurrentTime);
            if (step.kind == Step::kPress || step.kind == Step::kRelease)
                XTestFakeButtonEvent(x, 1, step.kind == Step::kPress, CurrentTime);
            if (step.kind == Step::kWheelDown) {
                XTestFakeButtonEvent(x, 5, True, CurrentTime);
                XTestFakeButtonEvent(x, 5, False, CurrentTime);
            }
            XSync(x, False);
            // The pointer is where the step put it before the next one starts.
            ASSERT_TRUE(gridtest::PumpUntilOnX([&] {
                POINT cursor{};
                ::GetCursorPos(&cursor);
                return CPoint(cursor) == at && step.done(stage.grid);
            })) << "step at " << step.at.x << "," << step.at.y << ": offset " << stage.grid.m_nVertScrollOffset
                << ", width " << stage.grid.GetColumnWidth(1) << ", last " << stage.grid.GetLastSelItemID().m_nRow;
        }
        stage.ExpectEnd();
        FinishAnimations();
        const CRect rect = stage.ScreenRect();
        std::unique_ptr<PixelCanvas> onX;
        const bool presented = gridtest::PumpUntilOnX([&] {
            onX = OnX(x, rect);
            return Same(*onX, *Rendered(stage.grid));
        });
        EXPECT_TRUE(presented) << "the X server shows what the screen rendered";
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*onX, Golden(), kTolerance, "grid_pointer_script_x11"));
    }
}

TEST(GridOnX, TheSameScriptHeadless)
{
    HeadlessDesktop desktop{kScreenWidth, kScreenHeight};
    KTRebuildGlobalDataForTest();
    Stage stage;
    ::SetActiveWindow(stage.frame);
    stage.grid.SetFocus();
    for (const Step& step : stage.Script()) {
        const CPoint at = stage.Screen(step.at);
        marlevo::user::InjectMouseMove(at);
        if (step.kind == Step::kPress || step.kind == Step::kRelease)
            marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, step.kind == Step::kPress);
        if (step.kind == Step::kWheelDown) marlevo::user::InjectMouseWheel(-WHEEL_DELTA);
        marlevo::testkit::PumpAppUntilIdle();
        ASSERT_TRUE(step.done(stage.grid)) << "step at " << step.at.x << "," << step.at.y;
    }
    stage.ExpectEnd();
    FinishAnimations();
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*Rendered(stage.grid), Golden(), kTolerance,
                                                      "grid_pointer_script"));
}

}  // namespace grid_on_x
