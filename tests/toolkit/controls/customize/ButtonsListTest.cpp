// The button image list over 40 user-image buttons of 16 x 16 images in a
// 200 x 100 control (cells of 24, 7 a row, 4 rows shown): keys, selection
// by image, scrolling a selection into view, the scroll bar's thumb and the
// wheel, no bar when everything fits, a wide button alone on its row; the
// picture with a hot and a checked button.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>
#include <vector>

#include "../ControlsTestSupport.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "toolkit/controls/customize/ButtonsList.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace buttonslisttest {
namespace {

namespace tk = marlevo::testkit;
using controls_test::Stage;
using tk::PumpAppUntilIdle;

// Gives each test a list filled with 40 buttons, where button i shows image i, so an image index
// and a button index can be compared directly. The list works with plain pointers to buttons that
// the fixture owns.
class ButtonsListTest : public testing::Test {
protected:
    void SetUp() override
    {
        images.SetImageSize(CSize(16, 16));
        for (int i = 0; i < 40; ++i) {
            // Gives all 40 images different colours: the factor changes along a row of seven and
            // the shifted index from row to row. Image 8 gets 0x204060 from the factor 2, and the
            // XOR with 0x200000 makes it 0x004060.
            const uint32_t rgb = 0x00102030u * uint32_t(i % 7 + 1) ^ (uint32_t(i) << 18);
            HBITMAP bitmap = controls_test::MakeSolidBitmap(16, 16, rgb);
            images.AddImage(bitmap);
            ::DeleteObject(bitmap);
        }
        ASSERT_TRUE(list.CreateEx(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 210, 110),
                                  &stage.Parent(), 100));
        list.SetImageList(&images);
        Fill(40);
    }
    void Fill(int count)
    {
        // The list has to let go of its pointers before the next line frees the buttons behind
        // them.
        list.RemoveAllButtons();
        buttons.clear();
        for (int i = 0; i < count; ++i) {
            buttons.push_back(std::make_unique<CKTToolbarButton>(0, i, nullptr, TRUE));
            list.AddButton(buttons.back().get());
        }
        PumpAppUntilIdle();
    }
    // Compares addresses, as the list hands out its selection as a button and not as an index; -1
    // means that none is selected.
    int Selected()
    {
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.GetButton(i) == list.GetSelectedButton()) return i;
        return -1;
    }
    void Key(BYTE key)
    {
        // The key goes to the window with the focus, so the list takes it first.
        list.SetFocus();
        tk::PressKey(key);
        PumpAppUntilIdle();
    }

    // Declared first, so the parent window is there before the list and outlives it.
    Stage stage{96, 300, 200};
    CKTToolBarImages images;
    CButtonsList list;
    std::vector<std::unique_ptr<CKTToolbarButton>> buttons;
};

TEST_F(ButtonsListTest, LaysOutRowsOfCellsWithABarForTheRest)
{
    EXPECT_EQ(list.CellSize(), CSize(24, 24));
    // Eight cells would take 192 of the 200 pixels, which leaves too little beside them for the
    // scroll bar.
    EXPECT_EQ(list.ButtonsPerRow(), 7);
    // Button 8 is the second in the second row (8 = 7 + 1), so it lies one cell right and one cell
    // down from the border of 1 pixel.
    EXPECT_EQ(list.ButtonRect(8), CRect(1 + 24, 1 + 24, 1 + 48, 1 + 48));
    ASSERT_NE(list.ScrollBar(), nullptr);
    // 40 buttons at 7 a row need 6 rows, and 4 rows of 24 fit in the height of 100. The other 2
    // rows are the 48 pixels left to scroll.
    EXPECT_EQ(list.ScrollMaximum(), 2 * 24) << "6 rows, 4 shown";
}

struct KeyRow {
    int from;  // selected before (-1: none)
    BYTE key;
    int to;
    const char* why;
};

TEST_F(ButtonsListTest, KeysMoveTheSelectionByButtonsAndRows)
{
    // Up and Down move by 7, the buttons in a row: 3 goes to 10. A move that would leave the list
    // is dropped and not cut short, so Down on 35 stays there and does not go to 39.
    const KeyRow rows[] = {
        {-1, VK_RIGHT, 0, "no selection: the first"},
        {-1, VK_DOWN, 0, "no selection: the first"},
        {-1, VK_END, 39, "the last"},
        {20, VK_HOME, 0, "the first"},
        {3, VK_RIGHT, 4, "the next"},
        {3, VK_LEFT, 2, "the previous"},
        {3, VK_DOWN, 10, "a row on"},
        {10, VK_UP, 3, "a row back"},
        {0, VK_LEFT, 0, "the first stays"},
        {2, VK_UP, 2, "the first row stays"},
        {39, VK_RIGHT, 39, "the last stays"},
        {35, VK_DOWN, 35, "the last row stays"},
    };
    for (const KeyRow& row : rows) {
        SCOPED_TRACE(row.why);
        // Each row sets its own start, so no row depends on where the one before ended; a null
        // button clears the selection.
        list.SelectButton(row.from < 0 ? nullptr : list.GetButton(row.from));
        Key(row.key);
        EXPECT_EQ(Selected(), row.to);
    }
}

TEST_F(ButtonsListTest, AMissingImageLeavesTheSelection)
{
    EXPECT_TRUE(list.SelectImageByIndex(12));
    EXPECT_EQ(Selected(), 12);
    // No button shows image 77, so the call fails and 12 stays selected. The -1 below is no
    // failure: it clears the selection and returns TRUE.
    EXPECT_FALSE(list.SelectImageByIndex(77));
    EXPECT_EQ(Selected(), 12);
    EXPECT_TRUE(list.SelectImageByIndex(-1));
    EXPECT_EQ(list.GetSelectedButton(), nullptr);
}

TEST_F(ButtonsListTest, SelectionScrollsIntoViewAndTheThumbSnapsToRows)
{
    Key(VK_END);
    EXPECT_EQ(list.ScrollOffset(), 48) << "the last row shows";
    Key(VK_HOME);
    EXPECT_EQ(list.ScrollOffset(), 0);
    const struct {
        // A position goes to the nearest row, with the half rounded up: 11 falls back to 0, 12
        // goes on to 24, and 40 is nearer to 48 than to 24. 500 is held at the maximum of 48.
        int position, offset;
    } thumbs[] = {{11, 0}, {12, 24}, {30, 24}, {40, 48}, {500, 48}};
    for (const auto& thumb : thumbs) {
        list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, thumb.position), LPARAM(list.ScrollBar()->GetSafeHwnd()));
        EXPECT_EQ(list.ScrollOffset(), thumb.offset) << thumb.position;
    }
    // The loop left the offset at 48, so acting on this position of 0 would show as a jump to the
    // top.
    list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0), 0);
    EXPECT_EQ(list.ScrollOffset(), 48) << "tracking is ignored";
    // Back to the top, since at the maximum a turn downwards would have nothing left to scroll.
    list.SendMessage(WM_VSCROLL, SB_TOP, 0);
    CRect rect;
    list.GetWindowRect(rect);
    tk::WheelAt(rect.CenterPoint(), -WHEEL_DELTA);
    PumpAppUntilIdle();
    EXPECT_EQ(list.ScrollOffset(), 24) << "a notch towards the user: a row down";
    // Button 7 starts the second row at 25; the offset of 24 brings it up to 1.
    EXPECT_EQ(list.ButtonRect(7).top, 1) << "the second row at the top";
}

TEST_F(ButtonsListTest, NoBarWhenEverythingFits)
{
    CButtonsList small;
    ASSERT_TRUE(small.CreateEx(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 120, 210, 190),
                               &stage.Parent(), 101));
    small.SetImageList(&images);
    // The buttons still belong to the fixture and are in its own list too. Five cells of 24 fit in
    // a single row, so there is nothing to scroll.
    for (int i = 0; i < 5; ++i) small.AddButton(buttons[size_t(i)].get());
    EXPECT_EQ(small.ScrollBar(), nullptr);
    EXPECT_EQ(small.ScrollMaximum(), 0);
}

TEST_F(ButtonsListTest, AWideButtonHasARowOfItsOwnClippedToIt)
{
    Fill(3);
    CKTToolbarButton wide(0, 5, "A very long label that no row can hold", TRUE);
    // With its text shown, the button is wider than a row, which the checks below depend on.
    wide.m_bText = TRUE;
    list.RemoveAllButtons();
    list.AddButton(buttons[0].get());
    list.AddButton(&wide);
    list.AddButton(buttons[1].get());
    EXPECT_EQ(list.ButtonRect(0).top, 1);
    EXPECT_EQ(list.ButtonRect(1).top, 25) << "a new row";
    EXPECT_EQ(list.ButtonRect(1).left, 1);
    EXPECT_EQ(list.ButtonRect(1).right, 1 + 180) << "clipped to the row";
    // The button after the wide one starts a third row at 1 + 2 * 24, although it is only one cell
    // wide itself.
    EXPECT_EQ(list.ButtonRect(2).top, 49);
    // The wide button is local to this test and is gone before the fixture's list, which must not
    // keep a pointer to it.
    list.RemoveAllButtons();
}

TEST_F(ButtonsListTest, PictureWithHotAndCheckedButtons)
{
    // A process-wide setting, needed only while the list is drawn. It is switched back as soon as
    // the screen copy is made, before the comparison, so other tests do not run with it.
    KTGetGlobalData().bDialogsThemed = TRUE;
    list.SelectButton(list.GetButton(2));
    // Button 9 is the third in the second row, apart from the checked button 2, so both states
    // show in one picture. Its rectangle is in client coordinates and is converted for the mouse.
    CRect cell = list.ButtonRect(9);
    list.ClientToScreen(cell);
    marlevo::user::InjectMouseMove(cell.CenterPoint());
    PumpAppUntilIdle();
    EXPECT_EQ(list.GetHotButton(), list.GetButton(9));
    list.RedrawWindow();
    auto screen = controls_test::ScreenOf(list);
    KTGetGlobalData().bDialogsThemed = FALSE;
    // The tolerance is 0, so each pixel has to match.
    EXPECT_TRUE(tk::CanvasMatchesGolden(*screen, controls_test::Golden("buttons_list_hot_checked"), 0,
                                        "buttons_list_hot_checked"));
}

}  // namespace
}  // namespace buttonslisttest
