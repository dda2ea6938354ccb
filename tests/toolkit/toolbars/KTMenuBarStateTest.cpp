// The menu bar's buttons per menu: kept in the menu hash while another menu
// shows, stored under the bar's key with the menu's id, and a menu whose
// state cannot be read shown fresh with the parent told.
#include <gtest/gtest.h>

#include <afx.h>

#include <vector>

#include "platform/registry/RegistryStore.h"
#include "tests/toolkit/toolbars/MenuBarFixtures.h"
#include "toolkit/frames/KTRegistry.h"
#include "toolkit/toolbars/KTMenuHash.h"

namespace {

constexpr char kProfile[] = "MenuState";
const std::vector<UINT> kFirst{11, 0, 12, 13}, kSecond{21, 22};

HMENU BarMenuOf(const std::vector<UINT>& commands)
{
    HMENU popup = toolbartest::PopupMenuOf(commands);
    HMENU menu = ::CreateMenu();
    for (int i = 0, count = ::GetMenuItemCount(popup); i < count; ++i) {
        char text[32] = {};
        ::GetMenuStringA(popup, UINT(i), text, sizeof text, MF_BYPOSITION);
        const UINT command = ::GetMenuItemID(popup, i);
        ::AppendMenuA(menu, command == 0 ? MF_SEPARATOR : MF_STRING, command, text);
    }
    ::DestroyMenu(popup);
    return menu;
}

class KTMenuBarStateTest : public toolbartest::MenuBarTest {
protected:
    HMENU MakeMenu() override { return BarMenuOf(kFirst); }
    void SetUp() override
    {
        MenuBarTest::SetUp();
        second = BarMenuOf(kSecond);
        bar.SetDefaultMenuResId(128);
    }
    void TearDown() override
    {
        TheMenuHash().CloseAllHandles();
        MenuBarTest::TearDown();
        ::DestroyMenu(second);
        CRegistryStore::Instance().Reset();
    }
    std::vector<UINT> Shown() const { return toolbartest::CommandsOf(bar); }
    // The ids of the menus whose state the parent was told to reset.
    std::vector<WPARAM> ResetsTold() const
    {
        std::vector<WPARAM> ids;
        for (const auto& [message, id] : frame->registered)
            if (message == ::RegisterWindowMessageA("REVODUVEVE_RESETMENU")) ids.push_back(id);
        return ids;
    }

    toolbartest::OwnTempFolder temp;
    HMENU second = nullptr;
};

TEST_F(KTMenuBarStateTest, ACustomisedMenuComesBackAfterAnotherMenuShowed)
{
    ASSERT_EQ(Shown(), kFirst);
    ASSERT_TRUE(bar.RemoveButtonAt(2));  // the user took a command off
    const std::vector<UINT> customised{11, 0, 13};
    ASSERT_EQ(Shown(), customised);

    ASSERT_TRUE(bar.CreateFromMenu(second));
    EXPECT_EQ(Shown(), kSecond);
    ASSERT_TRUE(bar.CreateFromMenu(menu));
    EXPECT_EQ(Shown(), customised) << "from the hash, not the menu";
    EXPECT_EQ(bar.FindMnemonic('I'), nullptr) << "no mnemonic in these texts";

    ASSERT_TRUE(bar.CreateFromMenu(menu, TRUE, TRUE));
    EXPECT_EQ(Shown(), kFirst) << "forced: the menu itself";
}

TEST_F(KTMenuBarStateTest, EachMenusButtonsRoundTripThroughTheRegistryFile)
{
    const std::vector<UINT> customised{0, 12, 13};
    toolbartest::ThroughRegistryFile([&] {
        ASSERT_TRUE(bar.RemoveButtonAt(0));
        ASSERT_TRUE(bar.StoreState(kProfile));
        EXPECT_EQ(Shown(), customised) << "the shown menu is put back";
    });
    {
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, TRUE);
        EXPECT_TRUE(registry.Open(bar.StateKey(kProfile, -1, 0))) << "the default menu's state goes under 0";
    }
    TheMenuHash().CloseAllHandles();
    ASSERT_TRUE(bar.CreateFromMenu(menu, TRUE, TRUE));
    ASSERT_EQ(Shown(), kFirst);

    EXPECT_TRUE(bar.RestoreState(kProfile));
    EXPECT_EQ(Shown(), customised);
    EXPECT_TRUE(TheMenuHash().IsSaved(menu)) << "kept for the next switch";
    EXPECT_TRUE(ResetsTold().empty());
}

TEST_F(KTMenuBarStateTest, AMenuWithoutUsableStateShowsFreshAndTellsTheParent)
{
    ASSERT_TRUE(bar.RemoveButtonAt(0));
    CRegistryStore::Instance().Reset();
    frame->registered.clear();
    EXPECT_TRUE(bar.RestoreState(kProfile));
    EXPECT_EQ(Shown(), kFirst) << "nothing stored: the menu itself";
    EXPECT_EQ(ResetsTold(), std::vector<WPARAM>{128}) << "the default menu's resource id";
}

TEST_F(KTMenuBarStateTest, ABarThatForgetsItsMenuDropsItsKeptButtonsWhenItGoes)
{
    for (BOOL forget : {FALSE, TRUE}) {
        SCOPED_TRACE(forget ? "forgets" : "keeps");
        HMENU own = BarMenuOf(kSecond);
        {
            CKTMenuBar other;
            ASSERT_TRUE(other.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE81B));
            other.m_bForgetMenuOnDestroy = forget;
            ASSERT_TRUE(other.CreateFromMenu(own));
            ASSERT_TRUE(TheMenuHash().SaveMenuBar(own, &other));
            other.DestroyWindow();
        }
        EXPECT_EQ(TheMenuHash().IsSaved(own), !forget);
        TheMenuHash().RemoveMenu(own);
        ::DestroyMenu(own);
    }
}

}  // namespace
