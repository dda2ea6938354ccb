// The add-or-remove-buttons items: toggling a toolbar's buttons, adding a
// reset button back, and the reset item.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/afxwin/WindowDc.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"

#include "tests/toolkit/toolbars/MenuBarFixtures.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTCustomizeMenuButton.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace {

// As a user toolbar, this bar turns the reset item off; with a plain CKTToolBar as the target the
// same item is enabled.
class CUserToolBar : public CKTToolBar {
public:
    BOOL IsFrameUserToolbar() const override { return TRUE; }
};

// The visible flags of the bar's buttons.
std::vector<bool> Visible(const CKTToolBar& bar)
{
    std::vector<bool> flags;
    for (int i = 0; i < bar.GetCount(); ++i) flags.push_back(bar.GetButton(i)->m_bVisible != FALSE);
    return flags;
}

class KTCustomizeMenuButtonTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        toolbartest::ToolbarResourcesTest::SetUp();
        ASSERT_TRUE(menu.created);
        ASSERT_TRUE(bar.CreateToolBar(menu.frame));
        // The items find their toolbar through this static pointer, so it is set before a test
        // makes an item. A test that works on another bar repoints it.
        CKTCustomizeMenuButton::s_pToolBar = &bar;
    }
    void TearDown() override
    {
        // The static outlives the fixture; left alone, it would point at a destroyed bar when the
        // next test begins.
        CKTCustomizeMenuButton::s_pToolBar = nullptr;
        bar.DestroyWindow();
        toolbartest::ToolbarResourcesTest::TearDown();
    }
    // Fills the bar in order, with command 0 standing for a separator: {1, 2, 0, 3} gives four
    // entries, the separator at index 2. A separator takes up an index as a button does, which the
    // expected flags and indexes rely on.
    void Buttons(const std::vector<UINT>& commands)
    {
        for (UINT command : commands) {
            if (command == 0)
                bar.InsertSeparatorAt(-1);
            else
                bar.InsertButtonCopy(CKTToolbarButton(command, -1, "button"), -1);
        }
    }
    // An item of the menu for the bar's button (or reset button) at the index.
    CKTCustomizeMenuButton* Item(int index, BOOL inBar, BOOL separatorAfter = FALSE)
    {
        // The command id follows from the index, and index -1 wraps round to id 99. Items made
        // with the same index share an id, so the tests tell them apart by pointer. The menu bar
        // is handed the object itself and no test deletes it.
        auto* item = new CKTCustomizeMenuButton(100 + UINT(index), nullptr, -1, "item");
        menu.bar.InsertButtonObject(item);
        item->Setup(index, inBar, separatorAfter);
        return item;
    }

    // Declared before the bar because the bar's window is a child of this member's frame: members
    // are destroyed in reverse order, so the frame outlasts the bar.
    toolbartest::PopupBarInFrame menu;
    CKTToolBar bar;
};

}  // namespace

TEST_F(KTCustomizeMenuButtonTest, TogglingHidesAButtonAndTheSeparatorAfterIt)
{
    struct Case {
        int index;
        std::vector<bool> hidden;
    } cases[] = {
        {0, {false, true, true, true}},  // first, a button after it
        {1, {true, false, false, true}}, // middle, the separator goes with it
        {3, {true, true, true, false}},  // last
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh bar of 1, 2, a separator and 3. Hiding index 1 also hides
        // the separator at 2, while hiding index 0 leaves its neighbour alone because that is a
        // button.
        bar.RemoveAllButtons();
        Buttons({1, 2, 0, 3});
        CKTCustomizeMenuButton* item = Item(c.index, TRUE);
        EXPECT_TRUE(item->IsChecked()) << c.index;
        EXPECT_TRUE(item->OnClickInMenu()) << "never a command";
        EXPECT_EQ(Visible(bar), c.hidden) << c.index;
        EXPECT_FALSE(item->IsChecked());
        CKTAccessibilityData data;
        ASSERT_TRUE(item->FillAccData(nullptr, data));
        EXPECT_EQ(data.m_bAccState & 0x10, 0) << "a screen reader hears it unchecked";
        item->OnClickInMenu();
        ASSERT_TRUE(item->FillAccData(nullptr, data));
        EXPECT_EQ(data.m_bAccState & 0x10, 0x10) << "and checked again";
        EXPECT_EQ(Visible(bar), (std::vector<bool>{true, true, true, true})) << c.index;
        EXPECT_TRUE(item->IsChecked());
    }
}

TEST_F(KTCustomizeMenuButtonTest, AButtonAddedWhereTheBarRefusesRecordsWhereItWent)
{
    Buttons({1});
    // The reset buttons are a list apart: the bar itself still holds command 1 alone. An item with
    // inBar FALSE takes its index from this list, so index 2 means command 3.
    for (UINT command : {1u, 2u, 3u}) bar.InsertResetButton(CKTToolbarButton(command, -1, "reset"), -1);
    CKTCustomizeMenuButton* first = Item(0, TRUE);
    CKTCustomizeMenuButton* third = Item(2, FALSE);  // index 2 of a bar of one button

    // Index 2 lies past the end of a bar holding one button, so the button is appended at 1. The
    // item has to keep 1, not 2, or its next click would miss the button it added.
    EXPECT_TRUE(third->OnClickInMenu());
    ASSERT_EQ(toolbartest::CommandsOf(bar), (std::vector<UINT>{1, 3}));
    EXPECT_EQ(third->GetBarIndex(), 1) << "appended";
    EXPECT_TRUE(third->IsInBar());
    EXPECT_TRUE(third->IsChecked());
    EXPECT_EQ(first->GetBarIndex(), 0) << "before the new button: unchanged";

    third->OnClickInMenu();  // now a toggle of the button it added
    EXPECT_EQ(Visible(bar), (std::vector<bool>{true, false}));
}

TEST_F(KTCustomizeMenuButtonTest, AButtonAddedAtItsIndexMovesTheItemsAfterIt)
{
    Buttons({1, 3});
    for (UINT command : {1u, 2u, 3u}) bar.InsertResetButton(CKTToolbarButton(command, -1, "reset"), -1);
    CKTCustomizeMenuButton* last = Item(1, TRUE);
    CKTCustomizeMenuButton* second = Item(1, FALSE, TRUE);

    // Command 2 goes in at index 1 and its separator at 2, which pushes command 3 from 1 to 3. The
    // other item must move by the same two places; with its old index the click below would hide
    // command 2 instead.
    second->OnClickInMenu();
    EXPECT_EQ(toolbartest::CommandsOf(bar), (std::vector<UINT>{1, 2, 0, 3})) << "with its separator";
    EXPECT_EQ(second->GetBarIndex(), 1);
    EXPECT_EQ(last->GetBarIndex(), 3) << "moved on by the button and its separator";
    last->OnClickInMenu();
    EXPECT_FALSE(bar.GetButton(3)->m_bVisible) << "command 3 is the one hidden";
}

TEST_F(KTCustomizeMenuButtonTest, TheResetItemIsDisabledForAUserToolbar)
{
    CUserToolBar user;
    ASSERT_TRUE(user.CreateToolBar(menu.frame));
    CKTCustomizeMenuButton::s_pToolBar = &user;
    CKTCustomizeMenuButton* reset = Item(CKTCustomizeMenuButton::kResetItemIndex, FALSE);
    EXPECT_FALSE(reset->IsItemEnabled());
    EXPECT_FALSE(reset->IsChecked());
    // Back to the fixture's bar, with Setup run again before the item is asked. This also takes
    // the static off the local bar, which dies with the test.
    CKTCustomizeMenuButton::s_pToolBar = &bar;
    reset->Setup(CKTCustomizeMenuButton::kResetItemIndex, FALSE, FALSE);
    EXPECT_TRUE(reset->IsItemEnabled());
    user.DestroyWindow();
}

// Sizes: a spacer is a thin line; a button's row grows with its label at the
// font's average width; a shortcut counts only with a keyboard manager.
TEST_F(KTCustomizeMenuButtonTest, SizeTable)
{
    Buttons({1, 2});
    CClientDC dc(&menu.bar);
    // Widths are counted in the average character width of this font, so the metrics and CalcSize
    // must see the same one. The old font is selected back before the device context is released.
    CFont* previous = dc.SelectObject(&KTGetGlobalUtils().GetRegularFont(nullptr));
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    CRect margins;
    CKTVisualManager::Current()->GetMenuItemMargins(margins);
    const int image = CKTToolBar::MenuImageSize().cx;
    const CSize rowSize(80, 20);
    // For "Open" with an average width of 6, an image 16 wide and a left margin of 2 this gives 4
    // * 6 + 32 + 6 + 50 = 112.
    const auto widthOf = [&](int characters) { return characters * metrics.tmAveCharWidth + 2 * image + 3 * margins.left + 50; };

    CKTCustomizeMenuButton* spacer = Item(-1, FALSE);
    spacer->m_bSpacer = TRUE;
    EXPECT_EQ(CSize(spacer->CalcSize(&dc, rowSize, TRUE)), CSize(0, 4));

    CKTCustomizeMenuButton* button = Item(0, TRUE);
    button->m_strText = "Open\tCtrl+O";  // the shortcut part is not the label
    const CSize plain = button->CalcSize(&dc, rowSize, TRUE);
    EXPECT_EQ(plain.cx, widthOf(4));
    EXPECT_EQ(plain.cy, menu.bar.GetRowHeight() + 2 + margins.left) << "no shortcuts shown: one margin more";

    CKTCustomizeMenuButton* longer = Item(1, TRUE);
    longer->m_strText = "Open a stream";
    // Thirteen characters against four: the fixed parts cancel out and nine average widths remain.
    EXPECT_EQ(longer->CalcSize(&dc, rowSize, TRUE).cx - plain.cx, 9 * metrics.tmAveCharWidth);

    CKTCustomizeMenuButton* command = Item(-1, FALSE);
    command->m_bAsMenuItem = TRUE;
    command->m_strText = "S&how Buttons on Two Rows";
    CKTToolbarMenuButton asMenu(command->m_nID, nullptr, -1, command->m_strText);
    menu.bar.InsertButtonCopy(asMenu);
    // The reference is the copy that the menu bar holds as its last button, so both sizes come
    // from members of the same bar.
    EXPECT_EQ(CSize(command->CalcSize(&dc, rowSize, TRUE)),
              CSize(menu.bar.GetButton(menu.bar.GetCount() - 1)->CalcSize(&dc, rowSize, TRUE)))
        << "a command of the menu measures as any menu row";
    dc.SelectObject(previous);
}

// A column of items: checked, unchecked, highlighted and checked, a spacer,
// the disabled reset item and a highlighted disabled one.
TEST_F(KTCustomizeMenuButtonTest, TheItemsDrawTheirCheckColumnAndRow)
{
    CUserToolBar user;
    ASSERT_TRUE(user.CreateToolBar(menu.frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE810));
    user.InsertButtonCopy(CKTToolbarButton(1, -1, "button"), -1);
    user.InsertButtonCopy(CKTToolbarButton(2, -1, "button"), -1);
    user.GetButton(1)->m_bVisible = FALSE;
    CKTCustomizeMenuButton::s_pToolBar = &user;
    std::vector<CKTCustomizeMenuButton*> items;
    const auto add = [&](int index, BOOL inBar, const char* text) {
        CKTCustomizeMenuButton* item = Item(index, inBar);
        item->m_strText = text;
        items.push_back(item);
        return item;
    };
    add(0, TRUE, "Shown");
    add(1, TRUE, "Hidden");
    add(0, TRUE, "Shown, hot");
    add(-1, FALSE, "")->m_bSpacer = TRUE;
    add(CKTCustomizeMenuButton::kResetItemIndex, FALSE, "&Reset Toolbar");
    add(CKTCustomizeMenuButton::kResetItemIndex, FALSE, "Reset, hot");
    ASSERT_TRUE(items[0]->IsChecked());
    ASSERT_FALSE(items[1]->IsChecked());
    ASSERT_FALSE(items[4]->IsItemEnabled()) << "a user toolbar has no reset";

    CClientDC measure(&menu.bar);
    CFont* previous = measure.SelectObject(&KTGetGlobalUtils().GetRegularFont(nullptr));
    int width = 0, height = 0;
    std::vector<CSize> sizes;
    // The column is as wide as its widest item and as tall as all rows together. The sizes are
    // kept because painting needs each row's height again.
    for (CKTCustomizeMenuButton* item : items) {
        sizes.push_back(item->CalcSize(&measure, CSize(80, 20), TRUE));
        width = std::max<int>(width, sizes.back().cx);
        height += sizes.back().cy;
    }
    measure.SelectObject(previous);
    marlevo::testkit::PixelCanvas canvas(width, -height, 0xFFFFFFFFu);
    CDC dc;
    // Borrows the canvas's device context. It is detached before the CDC goes out of scope, whose
    // destructor would otherwise delete a context it does not own.
    dc.Attach(canvas.dc());
    dc.SelectObject(&KTGetGlobalUtils().GetRegularFont(nullptr));
    int top = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const BOOL hot = i == 2 || i == 5;
        items[i]->Paint(&dc, CRect(0, top, width, top + sizes[i].cy), nullptr, TRUE, FALSE, hot);
        top += sizes[i].cy;
    }
    dc.Detach();
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
        canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/toolbars/golden/add_remove_items.png", 0,
        "add_remove_items"));
    CKTCustomizeMenuButton::s_pToolBar = &bar;
    user.DestroyWindow();
}
