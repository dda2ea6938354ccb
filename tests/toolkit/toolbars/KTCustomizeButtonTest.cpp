// The chevron's popup: the buttons its bar had no room for, and the
// commands its items run.
#include <gtest/gtest.h>

#include <afx.h>

#include <vector>

#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/toolbars/MenuBarFixtures.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/toolbars/KTCustomizeButton.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace {

constexpr UINT kCustomize = 900;

// A button 20 wide whatever it shows; separators are 8 wide.
class CWideButton : public CKTToolbarButton {
public:
    explicit CWideButton(UINT command) : CKTToolbarButton(command, -1, nullptr, FALSE, TRUE)
    {
        if (command == 0) SetStyle(kSeparator);
        m_strText.Format("Button %u", command);
    }
    SIZE CalcSize(CDC*, const CSize& defaultSize, BOOL horizontal) override
    {
        const int along = IsSeparator() ? 8 : 20;
        return horizontal ? CSize(along, defaultSize.cy) : CSize(defaultSize.cx, along);
    }
};

class KTCustomizeButtonTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        toolbartest::ToolbarResourcesTest::SetUp();
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        KTMenuOptions::MenuShadows() = FALSE;
        owner = spy.Create("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
        spy.SetHandler([this](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
            if (message == WM_COMMAND) commands.push_back(UINT(LOWORD(wParam)));
            return false;
        });
        ASSERT_TRUE(bar.CreateToolBar(CWnd::FromHandle(owner)));
        for (UINT id : {1u, 2u, 0u, 3u, 0u, 0u, 4u, 0u}) bar.InsertButtonObject(new CWideButton(id));
        bar.ShowCustomizeButton(TRUE, kCustomize, "Customize...");
        chevron = static_cast<CCustomizeButton*>(bar.GetCustomizeButton());
        SetClientWidth(70);
    }
    void TearDown() override
    {
        if (CKTPopupMenu* popup = chevron != nullptr ? chevron->GetPopupMenu() : nullptr) popup->SendMessage(WM_CLOSE);
        bar.DestroyWindow();
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kSystemAnimation);
        KTMenuOptions::MenuShadows() = TRUE;
        toolbartest::ToolbarResourcesTest::TearDown();
    }
    void SetClientWidth(int width)
    {
        CRect window, client;
        bar.GetWindowRect(window);
        bar.GetClientRect(client);
        bar.MoveWindow(0, 0, width + window.Width() - client.Width(), 40);
        bar.LayoutButtons();
    }
    CKTPopupMenu* Open()
    {
        if (!chevron->OpenPopupMenu(&bar)) return nullptr;
        return chevron->GetPopupMenu();
    }
    void Choose(CKTPopupMenu* popup, int index)
    {
        popup->GetMenuBar()->SetHot(index);
        popup->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
        marlevo::testkit::PumpUntilIdle();
    }

    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    marlevo::testkit::MessageSpy spy;
    HWND owner = nullptr;
    CKTToolBar bar;
    CCustomizeButton* chevron = nullptr;
    std::vector<UINT> commands;
};

}  // namespace

TEST_F(KTCustomizeButtonTest, ANarrowBarListsExactlyItsHiddenButtons)
{
    ASSERT_EQ(toolbartest::CommandsOf(bar).size(), 9u);
    ASSERT_EQ(chevron->HiddenButtons().GetCount(), 2) << "3 and 4";
    // Hidden separators around and between them, as a bar with separators
    // of its own width may leave them.
    chevron->HiddenButtons().RemoveAll();
    for (int index : {2, 3, 4, 5, 6, 7}) chevron->HiddenButtons().AddTail(bar.GetButton(index));
    CKTPopupMenu* popup = Open();
    ASSERT_NE(popup, nullptr);
    // The separators before 3 and after 4 are dropped, the two between
    // them fall together.
    EXPECT_EQ(toolbartest::CommandsOf(*popup->GetMenuBar()), (std::vector<UINT>{3, 0, 4, 0, kCustomize}));
    EXPECT_EQ(popup->GetMenuBar()->GetButton(0)->m_strText, "Button 3");
}

TEST_F(KTCustomizeButtonTest, TheFirstItemRunsTheFirstHiddenCommand)
{
    CKTPopupMenu* popup = Open();
    ASSERT_NE(popup, nullptr);
    Choose(popup, 0);
    EXPECT_EQ(commands, (std::vector<UINT>{3}));
}

TEST_F(KTCustomizeButtonTest, ARelayoutWhileOpenChangesNoItemsCommand)
{
    CKTPopupMenu* popup = Open();
    ASSERT_NE(popup, nullptr);
    SetClientWidth(100);  // now 3 fits and 4 is the first hidden button
    ASSERT_NE(chevron->HiddenButtons().GetCount(), 5);
    Choose(popup, 0);
    EXPECT_EQ(commands, (std::vector<UINT>{3})) << "the item runs what it showed";
}

TEST_F(KTCustomizeButtonTest, TheCustomizeItemPostsItsCommand)
{
    CKTPopupMenu* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(toolbartest::CommandsOf(*popup->GetMenuBar()), (std::vector<UINT>{3, 4, 0, kCustomize}));
    Choose(popup, 3);
    EXPECT_EQ(commands, (std::vector<UINT>{kCustomize}));
}

TEST_F(KTCustomizeButtonTest, NoPopupWhileTheBarsAreCustomised)
{
    KTToolBarClass::SetCustomizeMode(TRUE);
    EXPECT_EQ(Open(), nullptr);
}
