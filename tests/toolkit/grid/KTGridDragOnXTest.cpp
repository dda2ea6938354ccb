// Cells dragged by the X pointer from a grid in one top-level window into a
// grid in another, on a private X server, and the same script headless:
// both end with the same cells and the same notifications to the owners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GridSheetFixture.h"
#include "platform/user/Inject.h"
// After the toolkit's headers: X's macros would rename their names.
#include "GridOnXFixture.h"
#include <X11/extensions/XTest.h>

namespace grid_drag_on_x {

using namespace gridtest;

constexpr int kScreenWidth = 900;
constexpr int kScreenHeight = 300;

// OLE for the drag loop and the drop targets.
struct OleSession {
    OleSession() { EXPECT_TRUE(SUCCEEDED(::OleInitialize(nullptr))); }
    ~OleSession() { ::OleUninitialize(); }
};

// Two top-level windows with a grid each; the owners record every changed
// cell they are told of, as "a row,column" or "b row,column".
struct Stage {
    OleSession ole;
    marlevo::testkit::MessageSpy spy;
    Sheet<> a{spy, 8, 6, 0, "a"};
    Sheet<> b{spy, 8, 6, 440, "b"};
    std::vector<std::string> changes;

    Stage()
    {
        spy.SetHandler([this](HWND window, UINT message, WPARAM, LPARAM lParam, LRESULT&) {
            if (message != VIVI_GRID_ITEM_CHANGED) return false;
            const auto* info = reinterpret_cast<const DAVI_GRID_ITEM_INFO*>(lParam);
            changes.push_back(std::string(window == a.owner ? "a " : "b ") + std::to_string(info->nRow) + "," +
                              std::to_string(info->nCol));
            return false;
        });
        for (Sheet<>* sheet : {&a, &b}) sheet->grid.m_bDragDropSelection = TRUE;
        a.Select(1, 1, 2, 2);
        a.grid.RedrawWindow();
    }
    static POINT Screen(Sheet<>& sheet, int row, int column)
    {
        CPoint p = sheet.Item(row, column)->GetRect().CenterPoint();
        sheet.grid.ClientToScreen(&p);
        return p;
    }
    // The pointer's way from B2 of a to C4 of b.
    std::vector<POINT> Path()
    {
        const POINT from = Screen(a, 1, 1), to = Screen(b, 3, 2);
        std::vector<POINT> path;
        for (int i = 0; i <= 10; ++i) path.push_back({from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10});
        return path;
    }
    bool Landed() { return b.Block(2, 3, 3, 4) == Names(1, 1, 2, 2) && !a.grid.m_bInternalDrag; }
    void ExpectEnd()
    {
        EXPECT_EQ(b.Block(2, 3, 3, 4), Names(1, 1, 2, 2));
        EXPECT_EQ(a.Block(1, 1, 2, 2), std::vector<std::string>(4, "")) << "moved: the source is cleared";
    }
};

// What the headless run told the owners, for the X run to match.
std::vector<std::string> HeadlessChanges()
{
    marlevo::testkit::HeadlessDesktop desktop{kScreenWidth, kScreenHeight};
    Stage stage;
    const std::vector<POINT> path = stage.Path();
    marlevo::user::InjectMouseMove(path.front());
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    PumpWithPreTranslate();
    for (const POINT& p : path) marlevo::user::InjectMouseMove(p);
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    PumpWithPreTranslate();
    EXPECT_TRUE(stage.Landed());
    stage.ExpectEnd();
    return stage.changes;
}

TEST(GridDragOnX, CellsDraggedBetweenTwoWindowsByThePointer)
{
    const std::vector<std::string> headless = HeadlessChanges();
    ASSERT_FALSE(headless.empty());
    gridtest::OnXSession session{kScreenWidth, kScreenHeight};
    if (!session.problem().empty()) GTEST_SKIP() << session.problem();
    ASSERT_TRUE(session.started());
    Display* x = session.display();
    Stage stage;
    ASSERT_TRUE(gridtest::ShowFrameOnX(x, stage.b.owner));
    ASSERT_TRUE(gridtest::ShowFrameOnX(x, stage.a.owner));
    const std::vector<POINT> path = stage.Path();
    XTestFakeMotionEvent(x, -1, path.front().x, path.front().y, CurrentTime);
    XTestFakeButtonEvent(x, 1, True, CurrentTime);
    XSync(x, False);
    ASSERT_TRUE(gridtest::PumpUntilOnX([&] { return stage.a.grid.m_bDragPending != FALSE; })) << "the press on B2";
    for (const POINT& p : path) XTestFakeMotionEvent(x, -1, p.x, p.y, CurrentTime);
    XTestFakeButtonEvent(x, 1, False, CurrentTime);
    XSync(x, False);
    ASSERT_TRUE(gridtest::PumpUntilOnX([&] { return stage.Landed(); })) << "the drop into b";
    stage.ExpectEnd();
    EXPECT_EQ(stage.changes, headless) << "the owners heard the same";
}

}  // namespace grid_drag_on_x
