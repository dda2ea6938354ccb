// A column's filter popup of 2,000 values on a small screen (800 x 600 and
// 640 x 480), in a grid that fills the screen: wherever it opens (under a
// header at the left, at the right edge, at the bottom corner) the popup
// with its shadow lies on the work area, its OK and Cancel can be reached,
// the value list shows its last row by the scroll bar, the wheel and End,
// and Esc closes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GridFixtures.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/Reachability.h"
#include "toolkit/grid/KTGridFilter.h"
#include "toolkit/grid/KTGridFilterPopupMenu.h"

namespace grid_small_screen {

using marlevo::testkit::kSmallScreens;
using marlevo::testkit::PumpAppUntilIdle;
using marlevo::testkit::SmallScreen;

constexpr int kFilterValues = 2000;

class SmallScreenGridFilterTest : public ::testing::TestWithParam<SmallScreen> {
protected:
    SmallScreenGridFilterTest() : desktop(GetParam().width, GetParam().height)
    {
        HWND parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, GetParam().width, GetParam().height);
        EXPECT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, GetParam().width, GetParam().height),
                                CWnd::FromHandle(parent), 7));
        gridtest::AddColumns(grid, {"Service", "Output", "State"});
        for (int i = 0; i < kFilterValues; ++i)
            gridtest::AppendText(grid, DWORD_PTR(i), ("Service " + std::to_string(100000 + i)).c_str());
        grid.AdjustLayout();
    }
    ~SmallScreenGridFilterTest() override { grid.DestroyWindow(); }

    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    CKTGridCtrl grid;
};

TEST_P(SmallScreenGridFilterTest, TheFilterPopupOfTwoThousandValues)
{
    const int width = GetParam().width, height = GetParam().height;
    struct Row {
        const char* why;
        int headerColumn;  // opened under this column's header, or
        CPoint point;      // at this point of the screen
    } rows[] = {
        {"under the first column's header", 0, CPoint(-1, -1)},
        {"at the screen's right edge", -1, CPoint(width - 2, 40)},
        {"at the screen's bottom-right corner", -1, CPoint(width - 1, height - 1)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        CStringList values;
        ASSERT_TRUE(grid.ShowFilterPopupMenu(nullptr, 0, row.headerColumn, nullptr, values, row.point));
        PumpAppUntilIdle();
        CKTGridFilterPopupMenu* popup = grid.GetFilterPopup();
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->GetListDialog().GetValueList().GetCount(), kFilterValues + 1) << "every value and (Select All)";
        CRect window, work;
        popup->GetWindowRect(window);
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        EXPECT_EQ(window & work, window) << "the popup and its shadow at " << window.left << "," << window.top << " "
                                         << window.Width() << "x" << window.Height();
        const marlevo::testkit::WindowReach seen = marlevo::testkit::LookAtWindow(popup->GetSafeHwnd());
        // Esc, wherever the look left the focus, closes the popup.
        marlevo::testkit::PressKey(VK_ESCAPE);
        PumpAppUntilIdle();
        const bool closed = grid.GetFilterPopup() == nullptr;
        marlevo::testkit::PrintReachLine((std::string("grid filter popup, 2,000 values, ") + row.why).c_str(),
                                         GetParam().name, seen, closed ? "Esc" : "NOTHING");
        EXPECT_TRUE(seen.reach.Reachable()) << seen.reach.Describe();
        EXPECT_GE(seen.reach.buttons, 2) << "OK and Cancel";
        EXPECT_EQ(seen.lists, 1u) << "the value list holds more than it shows";
        EXPECT_TRUE(seen.ListsReachable()) << "the last value by the scroll bar, the wheel and End";
        EXPECT_TRUE(closed);
        grid.CloseFilterPopup();
        PumpAppUntilIdle();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SmallScreenGridFilterTest, ::testing::ValuesIn(kSmallScreens),
                         [](const ::testing::TestParamInfo<SmallScreen>& info) {
                             return std::string("Screen") + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace grid_small_screen
