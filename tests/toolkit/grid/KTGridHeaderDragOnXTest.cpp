// Header drags on a private X server, driven by the X pointer: a column
// moved to another place, one dropped on the group-by box and one on the
// column chooser. The drag window follows the pointer and the drop
// marker's red arrows are its only visible pixels (its window region is
// the X window's shape). The same script runs headless through injected
// input and ends in the same column layout.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>

#include <functional>
#include <string>
#include <vector>

#include "GridFixtures.h"
#include "GridOnXFixture.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"
#include "platform/x11/X11Display.h"

namespace grid_header_drag_on_x {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;

constexpr int kScreenWidth = 480;
constexpr int kScreenHeight = 360;

struct Step {
    enum Kind { kMove, kPress, kRelease } kind;
    std::function<CPoint()> at;  // screen point, taken when the step starts
    std::function<bool(const CKTGridCtrl&)> done;
};

// A frame with a grid of three columns Table, Pid, Rate, its group-by box
// and its column chooser beside it.
struct Stage {
    MessageSpy spy;
    HWND frame = nullptr;
    CKTGridCtrl grid;

    Stage()
    {
        frame = spy.Create("frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 20, 20, 400, 260);
        EXPECT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 360, 200), CWnd::FromHandle(frame), 7));
        gridtest::AddColumns(grid, {"Table", "Pid", "Rate"});
        grid.m_nCustomRowHeight = 20;
        grid.m_bGroupByBox = TRUE;
        for (int i = 0; i < 6; ++i) {
            CKTGridRow* row = gridtest::NewRow(grid, i);
            gridtest::Value name, pid, rate;
            gridtest::MakeText(name, ("Stream " + std::to_string(i % 2)).c_str());
            gridtest::MakeI4(pid, 16 * i);
            gridtest::MakeI4(rate, 1000 - 7 * i);
            gridtest::SetCell(row, 0, name);
            gridtest::SetCell(row, 1, pid);
            gridtest::SetCell(row, 2, rate);
            grid.AppendRow(row, FALSE);
        }
        grid.AdjustLayout();
        grid.m_rectColumnChooser = CRect(340, 240, 440, 340);
        grid.ShowColumnChooser(TRUE);
    }
    ~Stage()
    {
        grid.DestroyWindow();
        ::DestroyWindow(frame);
    }
    CPoint Header(int column, int dx = 0)
    {
        CRect cell;
        grid.GetColumnRect(column, cell);
        CPoint point(cell.CenterPoint().x + dx, cell.CenterPoint().y);
        grid.ClientToScreen(&point);
        return point;
    }
    CPoint GroupBox()
    {
        CPoint point(60, grid.m_nGroupByBoxHeight / 2 + 3);
        grid.ClientToScreen(&point);
        return point;
    }
    CPoint Chooser()
    {
        CRect rect;
        grid.GetColumnChooser()->GetWindowRect(rect);
        return rect.CenterPoint();
    }
    std::vector<int> Order() const
    {
        std::vector<int> order;
        const CKTGridColumnsInfo& columns = grid.GetColumnsInfo();
        for (int p = 0; p < columns.GetColumnCount(TRUE); ++p) order.push_back(columns.GetDisplayedColumnAt(p));
        return order;
    }

    // Table dragged right of Rate; Pid dragged onto the group-by box; Rate
    // dragged onto the chooser. `dragging` checks the drag windows midway.
    std::vector<Step> Script(const std::function<bool(const CKTGridCtrl&, CPoint)>& dragging)
    {
        auto any = [](const CKTGridCtrl&) { return true; };
        std::vector<Step> steps;
        // Each press lies apart from the one before: no double click.
        int dx = -25;
        auto drag = [&](int column, std::function<CPoint()> to, std::function<bool(const CKTGridCtrl&)> dropped) {
            steps.push_back({Step::kMove, [this, column, dx] { return Header(column, dx); }, any});
            steps.push_back({Step::kPress, [this, column, dx] { return Header(column, dx); },
                             [column](const CKTGridCtrl& g) { return g.m_nDraggedColumn == column; }});
            steps.push_back({Step::kMove, [this, column, dx] { return Header(column, dx + 20); }, any});
            steps.push_back({Step::kMove, [this, column, dx] { return Header(column, dx + 40); },
                             [](const CKTGridCtrl& g) { return g.m_pHeaderDragWnd != nullptr; }});
            steps.push_back({Step::kMove, to, [to, dragging](const CKTGridCtrl& g) { return dragging(g, to()); }});
            steps.push_back({Step::kRelease, to, dropped});
            dx += 25;
        };
        drag(0, [this] { return Header(2, 30); },
             [](const CKTGridCtrl& g) { return g.m_nDraggedColumn < 0 && g.GetColumnsInfo().GetColumnPosition(0) == 2; });
        drag(1, [this] { return GroupBox(); },
             [](const CKTGridCtrl& g) { return g.m_nDraggedColumn < 0 && g.GetColumnsInfo().IsColumnGrouped(1); });
        drag(2, [this] { return Chooser(); },
             [](const CKTGridCtrl& g) { return g.m_nDraggedColumn < 0 && !g.GetColumnsInfo().GetColumnVisible(2); });
        return steps;
    }
    void ExpectEnd()
    {
        EXPECT_TRUE(grid.GetColumnsInfo().IsColumnGrouped(1));
        EXPECT_FALSE(grid.GetColumnsInfo().GetColumnVisible(2));
        EXPECT_EQ(grid.GetColumnChooser()->GetList().GetCount(), 1);
        EXPECT_EQ(grid.m_pHeaderDragWnd, nullptr);
        EXPECT_EQ(grid.m_pHeaderDropWnd, nullptr);
    }
};

// The drag window is centred on the pointer, its bottom 6 pixels below it.
bool FollowsPointer(const CKTGridCtrl& grid, CPoint pointer)
{
    if (grid.m_pHeaderDragWnd == nullptr) return false;
    CRect rect;
    grid.m_pHeaderDragWnd->GetWindowRect(rect);
    return std::abs(rect.CenterPoint().x - pointer.x) <= 1 && rect.bottom == pointer.y + 6;
}

// The X window of a program window and its place on the X screen.
bool XPlace(Display* x, HWND window, CRect& place)
{
    const ::Window w = ::Window(marlevo::x11::X11WindowOf(window));
    if (w == 0) return false;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(x, w, &attributes) == 0 || attributes.map_state != IsViewable) return false;
    int left = 0, top = 0;
    ::Window child = 0;
    XTranslateCoordinates(x, w, DefaultRootWindow(x), 0, 0, &left, &top, &child);
    place = CRect(left, top, left + attributes.width, top + attributes.height);
    return true;
}

// Inside the marker's rectangle on the X screen: every red pixel lies on
// an arrow, and the arrows' tips and the gap between them show what lies
// under the marker.
bool MarkerIsTwoRedArrows(Display* x, const CRect& place)
{
    XImage* image = XGetImage(x, DefaultRootWindow(x), place.left, place.top, unsigned(place.Width()),
                              unsigned(place.Height()), AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    auto red = [image](int px, int py) { return (XGetPixel(image, px, py) & 0xFFFFFF) == 0xFF0000; };
    const int w = place.Width();
    const bool shafts = red(4, 1) && red(4, place.Height() - 2);
    const bool gap = !red(w / 2, place.Height() / 2);
    const bool corners = !red(0, 0) && !red(w - 1, 0) && !red(0, place.Height() - 1) && !red(w - 1, place.Height() - 1);
    XDestroyImage(image);
    return shafts && gap && corners;
}

TEST(GridHeaderDragOnX, AColumnMovedGroupedAndHiddenByThePointer)
{
    gridtest::OnXSession session{kScreenWidth, kScreenHeight};
    if (!session.problem().empty()) GTEST_SKIP() << session.problem();
    ASSERT_TRUE(session.started());
    Display* x = session.display();
    {
        Stage stage;
        ASSERT_TRUE(gridtest::ShowFrameOnX(x, stage.frame));
        bool markerChecked = false;
        auto dragging = [&](const CKTGridCtrl& grid, CPoint pointer) {
            if (!FollowsPointer(grid, pointer)) return false;
            CRect drag;
            if (!XPlace(x, grid.m_pHeaderDragWnd->GetSafeHwnd(), drag) || drag.CenterPoint().x - pointer.x > 1 ||
                pointer.x - drag.CenterPoint().x > 1)
                return false;
            if (grid.m_pHeaderDropWnd != nullptr && grid.m_pHeaderDropWnd->IsWindowVisible()) {
                CRect marker;
                if (!XPlace(x, grid.m_pHeaderDropWnd->GetSafeHwnd(), marker) || !MarkerIsTwoRedArrows(x, marker))
                    return false;
                markerChecked = true;
            }
            return true;
        };
        for (const Step& step : stage.Script(dragging)) {
            const CPoint at = step.at();
            XTestFakeMotionEvent(x, -1, at.x, at.y, CurrentTime);
            if (step.kind != Step::kMove) XTestFakeButtonEvent(x, 1, step.kind == Step::kPress, CurrentTime);
            XSync(x, False);
            ASSERT_TRUE(gridtest::PumpUntilOnX([&] {
                POINT cursor{};
                ::GetCursorPos(&cursor);
                return CPoint(cursor) == at && step.done(stage.grid);
            })) << "step at " << at.x << "," << at.y << ", dragged " << stage.grid.m_nDraggedColumn;
        }
        stage.ExpectEnd();
        EXPECT_TRUE(markerChecked) << "the marker was seen on the X screen";
    }
}

TEST(GridHeaderDragOnX, TheSameScriptHeadless)
{
    HeadlessDesktop desktop{kScreenWidth, kScreenHeight};
    KTRebuildGlobalDataForTest();
    Stage stage;
    ::SetActiveWindow(stage.frame);
    for (const Step& step : stage.Script(FollowsPointer)) {
        const CPoint at = step.at();
        marlevo::user::InjectMouseMove(at);
        if (step.kind != Step::kMove) marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, step.kind == Step::kPress);
        marlevo::testkit::PumpAppUntilIdle();
        ASSERT_TRUE(step.done(stage.grid)) << "step at " << at.x << "," << at.y;
    }
    stage.ExpectEnd();
}

}  // namespace grid_header_drag_on_x
