// The frame fills the "Add or Remove Buttons" sub-menus of a toolbar's
// chevron: one per bar of the chevron's row, each with that bar's buttons
// (checked while they show), the buttons of its original set it lacks, and
// the reset item, laid out with a check box column before the image column.
// A floating toolbar's caption menu button opens the same menus for the bar
// its frame holds.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "FrameFixture.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Input.h"
#include "toolkit/docking/KTCaptionButton.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/themes/KTVisualManager2010.h"
#include "toolkit/themes/KTVisualManagerXP.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTCustomizeButton.h"
#include "toolkit/toolbars/KTCustomizeMenuButton.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

namespace kt_frame_customize_menu_test {

namespace {

constexpr UINT kTopDockBar = 0xE81B;
constexpr UINT kCustomize = 0x9300;
// The reset item's row carries this id. Row's output operator casts ids back to int, so a failed
// comparison prints it as -20 and not as 4294967276.
constexpr UINT kNoCommand = static_cast<UINT>(-20);

// One row of a customise menu: its command and text, and for a bar's
// button whether it is on the bar ("in") and shows there ("checked").
struct Row {
    UINT command;
    std::string text;
    std::string state;
    // Compares all three fields, so an EXPECT_EQ on two row vectors checks the order, ids, texts
    // and states in one go.
    bool operator==(const Row&) const = default;
};

// googletest finds this operator by argument lookup because it stands in Row's own namespace;
// without it a failed comparison would show raw bytes.
std::ostream& operator<<(std::ostream& out, const Row& row)
{
    return out << "{" << static_cast<int>(row.command) << ", \"" << row.text << "\", " << row.state << "}";
}

// Gives one row per button in menu order. The popup must already have its menu bar, as the pointer
// is dereferenced unchecked.
std::vector<Row> RowsOf(const CKTPopupMenu& popup)
{
    std::vector<Row> rows;
    const CKTPopupMenuBar& bar = *popup.GetMenuBar();
    for (int i = 0; i < bar.GetCount(); ++i) {
        const CKTToolbarButton* button = bar.GetButton(i);
        const auto* item = dynamic_cast<const CKTCustomizeMenuButton*>(button);
        // The state left empty here is filled in below. An item of the customise class has its
        // state overwritten there whatever was chosen here, so a row that reads "separator" or
        // "plain" also proves that the button is no CKTCustomizeMenuButton.
        std::string state = button->IsSeparator() ? "separator" : item == nullptr ? "plain" : "";
        // The reset item has to be told apart first: its bar index is a marker, not a place on a
        // bar, and the next branch would print it as a number.
        if (item != nullptr && item->GetBarIndex() == CKTCustomizeMenuButton::kResetItemIndex)
            state = "reset";
        else if (item != nullptr)
            state = std::string(item->IsInBar() ? "in " : "out ") + std::to_string(item->GetBarIndex()) +
                    (item->IsChecked() ? " checked" : "");
        rows.push_back({button->m_nID, std::string(button->m_strText), state});
    }
    return rows;
}

// Builds a frame with two docked toolbars, Standard and Format, in one row, so that the chevron's
// menu has two bars to list. A test changes the bars first, then walks down the menus with
// OpenAddOrRemove and compares what RowsOf reads with the expected rows, since the sub-menu is
// filled as it opens.
class CustomizeMenuTest : public FramePopupsTest {
protected:
    void SetUp() override
    {
        FramePopupsTest::SetUp();
        // Saved before the first ASSERT can leave SetUp: googletest still runs TearDown then,
        // which writes this value back for the tests that follow.
        savedShadows = KTMenuOptions::MenuShadows();
        KTMenuOptions::MenuShadows() = FALSE;
        frame = new CKTFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
        // TearDown asks this handle, not the pointer, whether the frame still lives. It stays null
        // if Create fails, and IsWindow then answers false.
        frameWindow = frame->GetSafeHwnd();
        ASSERT_TRUE(frame->EnableDockSides(0xF000));
        MakeBar(standard, 0xE800, "Standard", {{101, "&Open"}, {102, "&Save"}, {0, ""}, {103, "&Print"}});
        MakeBar(format, 0x9101, "Format", {{201, "&Bold"}});
        // Docking alone does not settle which row Format lands in. It is joined to Standard's row
        // explicitly, and the check after the layout guards what OpenAddOrRemove(1) relies on:
        // both bars share the row.
        format.SetSibling(&standard, FALSE);
        format.JoinSiblingRow();
        frame->RecalcLayout();
        ASSERT_EQ(standard.GetDockBarRow(), format.GetDockBarRow());
        app.m_pMainWnd = frame;
    }
    void TearDown() override
    {
        // The order matters: the popup closes while its frame and bars still exist, and the
        // application forgets its main window before that window is destroyed.
        CloseOpenPopup();
        app.m_pMainWnd = nullptr;
        if (::IsWindow(frameWindow)) ::DestroyWindow(frameWindow);
        // This static pointer outlives the test, while the bars it may point to are members of the
        // fixture and die with it.
        CKTCustomizeMenuButton::s_pToolBar = nullptr;
        KTMenuOptions::MenuShadows() = savedShadows;
        FramePopupsTest::TearDown();
    }
    // A command of 0 stands for a separator, which takes a bar index but no image. For Standard
    // this puts "Print" at index 3 with image 2. A failed ASSERT leaves only this helper, not
    // SetUp, but the test body is then skipped.
    void MakeBar(CKTToolBar& bar, UINT id, LPCSTR name, const std::vector<std::pair<UINT, LPCSTR>>& buttons)
    {
        ASSERT_TRUE(bar.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, id));
        bar.SetWindowText(name);
        int image = 0;
        for (const auto& [command, text] : buttons) {
            if (command == 0)
                bar.InsertSeparatorAt(-1);
            else
                bar.InsertButtonObject(new CKTToolbarButton(command, image++, text));
        }
        bar.ShowCustomizeButton(TRUE, kCustomize, "Customize...");
        // The unchecked cast needs the customise button that ShowCustomizeButton has just made.
        // Quick customisation also decides whether the bar's floating frame gets a menu button in
        // its caption.
        static_cast<CCustomizeButton*>(bar.GetCustomizeButton())->SetQuickCustomize(TRUE);
        bar.EnableDocking(0xF000);
        frame->RegisterBar(&bar);
        frame->DockBarAt(&bar, kTopDockBar);
    }
    // The bar's original set: its buttons as given, each a new object.
    static void SetOriginal(CKTToolBar& bar, const std::vector<std::pair<UINT, LPCSTR>>& buttons)
    {
        // CObList frees its nodes but not the objects they point to, so the new buttons outlive
        // this local list.
        CObList list;
        for (const auto& [command, text] : buttons) {
            auto* button = new CKTToolbarButton(command, command == 0 ? -1 : 7, text);
            if (command == 0) button->SetStyle(CKTToolbarButton::kSeparator);
            list.AddTail(button);
        }
        bar.SetOriginalButtons(list);
    }
    // Opens the chevron's popup, its add-or-remove item and the sub-menu of
    // the row's bar at the index.
    CKTPopupMenu* OpenAddOrRemove(int barIndex)
    {
        // Standard's chevron is used for either bar, because its menu covers the whole row. Each
        // level can be found only once the one above it is open, so any failure ends the walk with
        // nullptr; chevronPopup and container keep the levels reached.
        auto* chevron = static_cast<CCustomizeButton*>(standard.GetCustomizeButton());
        if (!chevron->OpenPopupMenu(&standard)) return nullptr;
        chevronPopup = chevron->GetPopupMenu();
        auto* addOrRemove = OpenerAt(*chevronPopup, 0);
        if (addOrRemove == nullptr || !addOrRemove->OpenPopupMenu()) return nullptr;
        container = addOrRemove->GetPopupMenu();
        auto* barItem = container != nullptr ? OpenerAt(*container, barIndex) : nullptr;
        if (barItem == nullptr || !barItem->OpenPopupMenu()) return nullptr;
        return barItem->GetPopupMenu();
    }
    static CKTToolbarMenuButton* OpenerAt(const CKTPopupMenu& popup, int index)
    {
        // The result is null for an item that opens no sub-menu, so callers test it before use.
        return dynamic_cast<CKTToolbarMenuButton*>(popup.GetMenuBar()->GetButton(index));
    }

    CKTFrameWnd* frame = nullptr;
    HWND frameWindow = nullptr;
    // As members, both bars are destroyed only after TearDown has destroyed the frame window that
    // holds them.
    CKTToolBar standard;
    CKTToolBar format;
    CKTPopupMenu* chevronPopup = nullptr;
    CKTPopupMenu* container = nullptr;
    BOOL savedShadows = TRUE;
};

TEST_F(CustomizeMenuTest, EachBarsSubMenuListsItsButtonsWhatItLacksAndTheResetItem)
{
    standard.GetButton(1)->m_bVisible = FALSE;  // "Save" hidden by the user
    SetOriginal(standard, {{101, "&Open"}, {102, "&Save"}, {0, ""}, {103, "&Print"}, {104, "&Find"}, {0, ""}});
    CKTPopupMenu* menu = OpenAddOrRemove(0);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(frame->Impl().IsAddRemoveButtonsMenu(menu));
    EXPECT_FALSE(frame->Impl().IsAddRemoveButtonsMenu(container));
    EXPECT_FALSE(frame->Impl().IsAddRemoveButtonsMenu(chevronPopup));
    EXPECT_FALSE(menu->IsCustomizePopup()) << "the filled menu is no customise menu itself";
    // The numbers are places on the bar, not in the menu: the separator at 2 gets no row but still
    // counts, so "Print" is "in 3". "Find" is only in the original set, where it stands at 4. The
    // original set's separators add no rows; the one shown sets off the reset item.
    const std::vector<Row> expected = {
        {101, "&Open", "in 0 checked"},
        {102, "&Save", "in 1"},
        {103, "&Print", "in 3 checked"},
        {104, "&Find", "out 4"},
        {0, "", "separator"},
        {kNoCommand, "&Reset Toolbar", "reset"},
    };
    EXPECT_EQ(RowsOf(*menu), expected);
}

TEST_F(CustomizeMenuTest, TheSecondBarOfTheRowGetsItsOwnButtons)
{
    CKTPopupMenu* menu = OpenAddOrRemove(1);
    ASSERT_NE(menu, nullptr);
    // Format was given no original set, so no "out" rows appear, yet the reset item is still
    // offered.
    const std::vector<Row> expected = {
        {201, "&Bold", "in 0 checked"},
        {0, "", "separator"},
        {kNoCommand, "&Reset Toolbar", "reset"},
    };
    EXPECT_EQ(RowsOf(*menu), expected);
}

TEST_F(CustomizeMenuTest, ABarWithoutButtonsOffersOnlyTheResetItemAndAnyOtherSubMenuIsLeftAlone)
{
    standard.RemoveAllButtons();
    // OpenAddOrRemove goes through this bar's chevron, so it is shown again and given quick
    // customisation after the buttons are removed.
    standard.ShowCustomizeButton(TRUE, kCustomize, "Customize...");
    static_cast<CCustomizeButton*>(standard.GetCustomizeButton())->SetQuickCustomize(TRUE);
    CKTPopupMenu* menu = OpenAddOrRemove(0);
    ASSERT_NE(menu, nullptr);
    // With no rows above the reset item there is no separator either.
    EXPECT_EQ(RowsOf(*menu), (std::vector<Row>{{kNoCommand, "&Reset Toolbar", "reset"}}));
    CloseOpenPopup();

    // The same shape of menus under a popup that is no customise menu.
    HMENU items = ::CreatePopupMenu();
    ::AppendMenuA(items, MF_STRING, 1, "59392");
    HMENU addOrRemove = ::CreatePopupMenu();
    ::AppendMenuA(addOrRemove, MF_POPUP, reinterpret_cast<UINT_PTR>(items), "Standard");
    HMENU root = ::CreatePopupMenu();
    ::AppendMenuA(root, MF_POPUP, reinterpret_cast<UINT_PTR>(addOrRemove), "&Add or Remove Buttons");
    auto* popup = new CKTPopupMenu;
    ASSERT_TRUE(popup->CreatePopup(frame, 20, 20, root, FALSE, TRUE));
    ::DestroyMenu(root);
    // DestroyMenu took both sub-menus along with the root, so the levels opened from here on
    // depend on what CreatePopup read from them.
    auto* opener = OpenerAt(*popup, 0);
    ASSERT_TRUE(opener != nullptr && opener->OpenPopupMenu());
    auto* barItem = OpenerAt(*opener->GetPopupMenu(), 0);
    ASSERT_TRUE(barItem != nullptr && barItem->OpenPopupMenu());
    // 59392 is 0xE800, Standard's id, in decimal. Even with a bar's id as its text the item stays
    // plain, because the root is no customise menu.
    EXPECT_EQ(RowsOf(*barItem->GetPopupMenu()), (std::vector<Row>{{1, "59392", "plain"}}));
}

// Its items show a check box column before their image column: the menu's
// image column is twice a plain menu's, and the flat ribbon look starts its
// separators right of both columns (of the one column in a plain menu).
TEST_F(CustomizeMenuTest, TheAddOrRemoveMenuHasTwoImageColumnsAndItsSeparatorsStartRightOfThem)
{
    CKTPopupMenu* menu = OpenAddOrRemove(0);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(menu->GetImageColumnMode(), CKTPopupMenu::kImageColumnDouble);
    EXPECT_EQ(container->GetImageColumnMode(), CKTPopupMenu::kImageColumnSingle);
    const CKTPopupMenuBar* twoColumns = menu->GetMenuBar();
    const CKTPopupMenuBar* oneColumn = container->GetMenuBar();
    EXPECT_EQ(twoColumns->GutterWidth(), 2 * oneColumn->GutterWidth());

    CKTVisualManager2010 flat(TRUE);
    const int image = twoColumns->ScaledMenuImageSize().cx, margin = flat.GetMenuImageMargin();
    // The left edge is not 0, so the checks also show that the start is counted from the rectangle
    // and not from the menu's edge.
    const CRect rect(11, 40, 150, 48);
    const int start = flat.PopupSeparatorStart(menu->GetMenuBar(), rect);
    // With an image width of 16 and a margin of 3, for example, this gives 11 + 9 + 32 + 2 = 54,
    // and the single column below gives 11 + 16 + 3 + 1 = 31.
    EXPECT_EQ(start, rect.left + 3 * margin + 2 * image + 2);
    EXPECT_GT(start, twoColumns->GutterWidth());
    EXPECT_EQ(flat.PopupSeparatorStart(container->GetMenuBar(), rect), rect.left + image + margin + 1);

    // The flat look of the older style draws its line from right of both columns too.
    CKTVisualManagerXP xp(TRUE);
    const int xpStart = rect.left + 2 * image + 3 * xp.GetSeparatorWidth() + 2;
    for (CKTPopupMenu* each : {menu, container}) {
        marlevo::testkit::PixelCanvas canvas(200, -60);
        CDC dc;
        dc.Attach(canvas.dc());
        dc.FillSolidRect(0, 0, 200, 60, RGB(255, 255, 255));
        xp.DrawSeparator(&dc, each->GetMenuBar(), rect, FALSE);
        // The canvas's DC is only borrowed: a CDC still attached would delete it in its
        // destructor.
        dc.Detach();
        // The middle of the rectangle, (40 + 48) / 2 = 44, is where the line is looked for.
        const int y = rect.CenterPoint().y;
        if (each == menu) {
            EXPECT_EQ(canvas.rgb(xpStart - 1, y), 0xFFFFFFu) << "the check box and image columns are left alone";
            EXPECT_NE(canvas.rgb(xpStart, y), 0xFFFFFFu);
        } else {
            EXPECT_NE(canvas.rgb(xpStart - 1, y), 0xFFFFFFu) << "one column: the line starts sooner";
        }
    }
}

// A floating bar's frame: its caption menu button (25) clicked.
class CaptionMenuTest : public CustomizeMenuTest {
protected:
    // The bar floats closable, so its frame has caption buttons.
    CKTMiniFrameWnd* Float(CKTToolBar& bar)
    {
        // The style has to be set before the bar floats, as the frame made for it takes its close
        // button from there.
        bar.SetControlBarStyle(bar.GetControlBarStyle() | kBarCanClose);
        if (!bar.FloatBar(CRect(300, 100, 480, 160), 1)) return nullptr;
        CKTMiniFrameWnd* mini = bar.GetParentMiniFrame();
        if (mini != nullptr) mini->SetWindowPos(nullptr, 300, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        marlevo::testkit::PumpUntilIdle();
        return mini;
    }
    static bool ClickMenuButton(CKTMiniFrameWnd* mini)
    {
        CKTCaptionButton* button = mini->FindButton(kCaptionMiniFrameMenu);
        if (button == nullptr) return false;
        CRect rect;
        button->GetRect(rect);
        CRect window;
        mini->GetWindowRect(window);
        // GetRect counts from the frame's top left corner, while the injected mouse input wants
        // screen coordinates.
        rect.OffsetRect(window.TopLeft());
        // The pointer first enters the button near its corner and the queue is drained, so the
        // button has seen the mouse before the press arrives at its centre.
        marlevo::user::InjectMouseMove({rect.left + 1, rect.top + 1});
        marlevo::testkit::PumpUntilIdle();
        marlevo::testkit::ClickAt(rect.CenterPoint());
        marlevo::testkit::PumpUntilIdle();
        return true;
    }
    static std::vector<std::string> Texts(const CKTPopupMenu& popup)
    {
        std::vector<std::string> texts;
        for (const Row& row : RowsOf(popup)) texts.push_back(row.text);
        return texts;
    }
};

TEST_F(CaptionMenuTest, AFloatingToolbarsMenuButtonOpensItsAddOrRemoveMenus)
{
    standard.GetButton(1)->m_bVisible = FALSE;  // "Save" hidden by the user
    // Changing the flag alone moves nothing; the bar is laid out again before it floats without
    // "Save".
    standard.LayoutButtons();
    CKTMiniFrameWnd* mini = Float(standard);
    ASSERT_NE(mini, nullptr);
    ASSERT_NE(mini->FindButton(kCaptionMiniFrameMenu), nullptr) << "quick customisation brings the menu button";
    EXPECT_EQ(mini->GetCaptionButtonBits(), kMiniFrameClose | kMiniFrameMenu);
    ASSERT_TRUE(ClickMenuButton(mini));
    CKTPopupMenu* root = OpenPopup();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(mini->FindButton(kCaptionMiniFrameMenu)->m_bPushed) << "drawn pressed while its menu is open";
    EXPECT_EQ(root->GetMessageWnd(), mini);
    EXPECT_EQ(Texts(*root), std::vector<std::string>({"&Add or Remove Buttons"}));
    CRect button, popupRect;
    mini->FindButton(kCaptionMiniFrameMenu)->GetRect(button);
    CPoint corner = button.TopLeft();
    mini->ClientToScreen(&corner);
    root->GetWindowRect(popupRect);
    EXPECT_EQ(popupRect.TopLeft(), corner + CSize(-2, -9));

    auto* addOrRemove = OpenerAt(*root, 0);
    ASSERT_TRUE(addOrRemove != nullptr && addOrRemove->OpenPopupMenu());
    CKTPopupMenu* barsMenu = addOrRemove->GetPopupMenu();
    // Format stays docked in the main frame, so only the bar held by this floating frame is
    // listed, followed by the customise command that MakeBar set.
    EXPECT_EQ(Texts(*barsMenu), (std::vector<std::string>{"Standard", "Customize..."}));
    EXPECT_EQ(barsMenu->GetMenuBar()->GetButton(1)->m_nID, kCustomize);
    auto* barItem = OpenerAt(*barsMenu, 0);
    ASSERT_TRUE(barItem != nullptr && barItem->OpenPopupMenu());
    CKTPopupMenu* items = barItem->GetPopupMenu();
    const std::vector<Row> expected = {
        {101, "&Open", "in 0 checked"},
        {102, "&Save", "in 1"},
        {103, "&Print", "in 3 checked"},
        {0, "", "separator"},
        {kNoCommand, "&Reset Toolbar", "reset"},
    };
    EXPECT_EQ(RowsOf(*items), expected) << "filled by the frame as it opens";

    // Choosing the hidden button shows it on the floating bar.
    auto* save = dynamic_cast<CKTCustomizeMenuButton*>(items->GetMenuBar()->GetButton(1));
    // Index 1 means "Save" both in the menu and on the bar, because no separator comes before it.
    // For "Print" the two would differ: 2 in the menu, 3 on the bar.
    ASSERT_NE(save, nullptr);
    save->OnClickInMenu();
    marlevo::testkit::PumpUntilIdle();
    EXPECT_TRUE(standard.GetButton(1)->m_bVisible);
}

TEST_F(CaptionMenuTest, AnUntitledBarIsNamedSoAndNothingOpensWhileCustomisingOrWithoutTheOption)
{
    // A title of nothing but spaces counts as no title.
    standard.SetWindowText("   ");
    CKTMiniFrameWnd* mini = Float(standard);
    ASSERT_NE(mini, nullptr);
    ASSERT_TRUE(ClickMenuButton(mini));
    CKTPopupMenu* root = OpenPopup();
    ASSERT_NE(root, nullptr);
    auto* addOrRemove = OpenerAt(*root, 0);
    ASSERT_TRUE(addOrRemove != nullptr && addOrRemove->OpenPopupMenu());
    EXPECT_EQ(Texts(*addOrRemove->GetPopupMenu()), (std::vector<std::string>{"<Untitled>", "Customize..."}));
    CloseOpenPopup();
    marlevo::testkit::PumpUntilIdle();

    // The mode is static and not tied to this frame, so it is switched off right after the call.
    // Calling ShowCaptionMenu directly tests its own refusal, apart from the button's.
    KTToolBarClass::SetCustomizeMode(TRUE);
    mini->ShowCaptionMenu(kCaptionMiniFrameMenu);
    KTToolBarClass::SetCustomizeMode(FALSE);
    EXPECT_EQ(OpenPopup(), nullptr) << "customise mode";
    mini->ShowCaptionMenu(kCaptionCloseFrame);
    EXPECT_EQ(OpenPopup(), nullptr) << "another code";

    // Without quick customisation a floating bar gets no menu button.
    standard.DockToRecentPlace();
    // The option is changed while the bar is docked, so that floating it again decides the caption
    // buttons anew. The pointer is fetched again too, as the earlier floating frame need not be
    // the one in use now.
    static_cast<CCustomizeButton*>(standard.GetCustomizeButton())->SetQuickCustomize(FALSE);
    mini = Float(standard);
    ASSERT_NE(mini, nullptr);
    EXPECT_EQ(mini->FindButton(kCaptionMiniFrameMenu), nullptr);
    EXPECT_EQ(mini->GetCaptionButtonBits(), kMiniFrameClose);
    // Even a direct call opens nothing, so the option is checked there as well and not only when
    // the button is made.
    mini->ShowCaptionMenu(kCaptionMiniFrameMenu);
    EXPECT_EQ(OpenPopup(), nullptr);
}

}  // namespace

}  // namespace kt_frame_customize_menu_test
