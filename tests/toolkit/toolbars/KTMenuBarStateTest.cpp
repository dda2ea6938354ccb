// The menu bar's buttons per menu: kept in the menu hash while another menu
// shows, stored under the bar's key with the menu's id, and a menu whose
// state cannot be read shown fresh with the parent told.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "platform/afxframe/CMultiDocTemplate.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/registry/RegistryStore.h"
#include "tests/toolkit/toolbars/MenuBarFixtures.h"
#include "tests/toolkit/toolbars/fixtures/menubar.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/toolbars/KTMenuHash.h"

namespace kt_menu_bar_state_test {

namespace {

constexpr char kProfile[] = "MenuState";
// A 0 stands for a separator, in these lists as well as in what Shown() returns.
const std::vector<UINT> kFirst{11, 0, 12, 13}, kSecond{21, 22};

// Copies the items of a popup into a menu made with CreateMenu, the kind a menu bar is built from.
// GetMenuItemID returns 0 for a separator, which is how separators are recognised and carried
// over. The temporary popup is destroyed here; the returned menu belongs to the caller.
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

// The base fixture shows the menu that MakeMenu returns, so every test starts with kFirst on the
// bar. The second menu belongs to this class, which destroys it after the base has torn down the
// bar.
class KTMenuBarStateTest : public toolbartest::MenuBarTest {
protected:
    HMENU MakeMenu() override { return BarMenuOf(kFirst); }
    void SetUp() override
    {
        MenuBarTest::SetUp();
        second = BarMenuOf(kSecond);
        // This number is what the parent hears when the default menu's state cannot be read.
        bar.SetDefaultMenuResId(128);
    }
    void TearDown() override
    {
        // The hash is shared by all bars and keyed by menu handle. It is emptied while the handles
        // are still valid, so that no entry survives into a test whose menu might get the same
        // handle value.
        TheMenuHash().CloseAllHandles();
        MenuBarTest::TearDown();
        ::DestroyMenu(second);
        CRegistryStore::Instance().Reset();
    }
    // Compares the bar by command ids, in button order.
    std::vector<UINT> Shown() const { return toolbartest::CommandsOf(bar); }
    // The ids of the menus whose state the parent was told to reset.
    std::vector<WPARAM> ResetsTold() const
    {
        std::vector<WPARAM> ids;
        // RegisterWindowMessage returns the same number for the same string, so asking again here
        // finds the message the bar sent. The list keeps growing during a test; clear
        // frame->registered first to see the effect of one call.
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
    // Index 2 of {11, 0, 12, 13} is command 12; the separator counts as a button.
    ASSERT_TRUE(bar.RemoveButtonAt(2));  // the user took a command off
    const std::vector<UINT> customised{11, 0, 13};
    ASSERT_EQ(Shown(), customised);

    // Showing another menu is what puts the current buttons into the hash; the test makes no call
    // to save them.
    ASSERT_TRUE(bar.CreateFromMenu(second));
    EXPECT_EQ(Shown(), kSecond);
    ASSERT_TRUE(bar.CreateFromMenu(menu));
    EXPECT_EQ(Shown(), customised) << "from the hash, not the menu";
    EXPECT_EQ(bar.FindMnemonic('I'), nullptr) << "no mnemonic in these texts";

    // With these arguments the kept buttons are passed over and the items are read from the menu
    // handle again.
    ASSERT_TRUE(bar.CreateFromMenu(menu, TRUE, TRUE));
    EXPECT_EQ(Shown(), kFirst) << "forced: the menu itself";
}

TEST_F(KTMenuBarStateTest, EachMenusButtonsRoundTripThroughTheRegistryFile)
{
    // Command 11 goes, and the separator behind it stays, now as the first button.
    const std::vector<UINT> customised{0, 12, 13};
    toolbartest::ThroughRegistryFile([&] {
        ASSERT_TRUE(bar.RemoveButtonAt(0));
        ASSERT_TRUE(bar.StoreState(kProfile));
        EXPECT_EQ(Shown(), customised) << "the shown menu is put back";
    });
    {
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, TRUE);
        // The key uses 0 for the default menu and not its resource id 128, although 128 is what
        // the parent is told in a reset.
        EXPECT_TRUE(registry.Open(bar.StateKey(kProfile, -1, 0))) << "the default menu's state goes under 0";
    }
    // Both places that could still supply the customised buttons, the hash and the bar itself, are
    // put back to fresh, so that the restore below has to get them from the registry.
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
    // The bar must differ from its menu first, or a restore that did nothing would look like a
    // fresh menu.
    ASSERT_TRUE(bar.RemoveButtonAt(0));
    CRegistryStore::Instance().Reset();
    frame->registered.clear();
    // Finding no state is not a failure: the call returns TRUE, and the reset message is the sign
    // that the menu was shown fresh.
    EXPECT_TRUE(bar.RestoreState(kProfile));
    EXPECT_EQ(Shown(), kFirst) << "nothing stored: the menu itself";
    EXPECT_EQ(ResetsTold(), std::vector<WPARAM>{128}) << "the default menu's resource id";
}

TEST_F(KTMenuBarStateTest, ABarThatForgetsItsMenuDropsItsKeptButtonsWhenItGoes)
{
    // Both passes save the same kind of entry and differ in the flag alone, so the entry's fate
    // after the bar is gone comes from m_bForgetMenuOnDestroy.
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
        // In the "keeps" pass the entry is still there and has to go before its menu handle is
        // destroyed.
        TheMenuHash().RemoveMenu(own);
        ::DestroyMenu(own);
    }
}

// A default menu of no resource: the parent hears 0xFFFE0000 when it
// answers a help hit test, else 0.
TEST_F(KTMenuBarStateTest, ADefaultMenuWithoutResourceIsToldByWhatTheParentAnswers)
{
    bar.SetDefaultMenuResId(0);
    for (const auto& [helpId, told] : {std::pair<UINT, WPARAM>{0, 0}, {128, 0xFFFE0000}}) {
        SCOPED_TRACE(helpId);
        // The frame's help id decides how it answers the hit test. With 128 the parent is told
        // 0xFFFE0000 and not 128: the answer itself is not passed on.
        frame->m_nIDHelp = helpId;
        frame->registered.clear();
        EXPECT_TRUE(bar.RestoreState(kProfile));
        EXPECT_EQ(ResetsTold(), std::vector<WPARAM>{told});
    }
}

// A document template's menu: its stored buttons load while the menu items
// stored with them still match its menu resource.
class KTMenuBarTemplateStateTest : public KTMenuBarStateTest {
protected:
    void SetUp() override
    {
        KTMenuBarStateTest::SetUp();
        // No document is opened in these tests, so the runtime classes can be null; what they need
        // is the menu that the template loads from its resource.
        documents = new CMultiDocTemplate(IDR_DOCUMENT_MENU, nullptr, nullptr, nullptr);
        app.AddDocTemplate(documents);  // the application deletes it
        ASSERT_NE(documents->m_hMenuShared, nullptr);
    }
    // Compares by text because "&File" and "&Edit" are sub-menus that both have id 0, so ids could
    // not tell which of them was removed.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < bar.GetCount(); ++i) texts.emplace_back(bar.GetButton(i)->m_strText.GetString());
        return texts;
    }
    // What an older version of the menu resource left stored: no "Stop".
    void StoreOlderOriginalItems()
    {
        // Replaces just the list of original items and leaves the stored buttons alone. Three
        // items (two sub-menus and Run) then stand against the four of the resource. The key is
        // opened and not created, so StoreState has to run first.
        CObList older;
        for (UINT command : {0u, 0u, UINT(ID_DOCUMENT_RUN)}) older.AddTail(new CKTToolbarButton(command, -1));
        CKTRegistry registry(FALSE, FALSE);
        ASSERT_TRUE(registry.Open(bar.StateKey(kProfile, -1, IDR_DOCUMENT_MENU)));
        EXPECT_TRUE(registry.Write("OriginalItems", older));
        while (!older.IsEmpty()) delete older.RemoveHead();
    }
    // Counts the prefix and not line ends, so other output on stderr does not disturb the number.
    static int DiagnosticLines(const std::string& output)
    {
        int lines = 0;
        for (size_t at = output.find("menu bar state:"); at != std::string::npos; at = output.find("menu bar state:", at + 1))
            ++lines;
        return lines;
    }

    toolbartest::TemplateApp app;
    CMultiDocTemplate* documents = nullptr;
};

TEST_F(KTMenuBarTemplateStateTest, StoredButtonsLoadOnlyWhileTheirItemsMatchTheMenuResource)
{
    const std::vector<std::string> fresh{"&File", "&Edit", "&Run", "&Stop"}, customised{"&File", "&Run", "&Stop"};
    const struct {
        const char* what;
        BOOL smartUpdate;
        bool olderResource;
        std::vector<std::string> shown;
        std::vector<WPARAM> resets;
        int lines;
    } cases[] = {
        {"the resource as stored", TRUE, false, customised, {}, 0},
        {"the resource changed since", TRUE, true, fresh, {IDR_DOCUMENT_MENU}, 1},
        {"no check without resource updates", FALSE, true, customised, {}, 0},
    };
    // Each case starts from an empty store and hash, as the stored state of the case before would
    // otherwise be found.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CRegistryStore::Instance().Reset();
        TheMenuHash().CloseAllHandles();
        // Lives for one pass of the loop. Its argument decides whether the stored items are
        // compared with the menu resource at all: without it, the older items of the last case go
        // unnoticed and the customised buttons load.
        CKTWorkspace workspace(c.smartUpdate);
        ASSERT_TRUE(bar.CreateFromMenu(menu, TRUE, TRUE));  // kept in the hash when the next one shows
        ASSERT_TRUE(bar.CreateFromMenu(documents->m_hMenuShared, FALSE, TRUE));
        ASSERT_EQ(Texts(), fresh);
        ASSERT_TRUE(bar.RemoveButtonAt(1));  // the user took "Edit" off
        ASSERT_TRUE(bar.StoreState(kProfile));
        if (c.olderResource) StoreOlderOriginalItems();

        TheMenuHash().CloseAllHandles();
        // The default menu shows while the restore runs, so the document menu's buttons have to be
        // loaded for a menu that is not on the bar.
        ASSERT_TRUE(bar.CreateFromMenu(menu, TRUE, TRUE));
        frame->registered.clear();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(bar.RestoreState(kProfile));
        const std::string output = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ResetsTold(), c.resets);
        EXPECT_EQ(DiagnosticLines(output), c.lines) << output;
        EXPECT_EQ(Shown(), kFirst) << "the default menu shows again";

        // Not forced, so the buttons that the restore put into the hash are used, customised or
        // fresh as the case expects.
        ASSERT_TRUE(bar.CreateFromMenu(documents->m_hMenuShared));
        EXPECT_EQ(Texts(), c.shown) << "from the hash";
    }
}

// The toolbars' reset takes every frame menu back to its resource: the
// customised buttons go, the replaced handles are destroyed and forgotten,
// the frame's menu shows again, and the chevron stays at the end.
TEST_F(KTMenuBarTemplateStateTest, RestoringTheOriginalStateReloadsEveryFrameMenuAndKeepsTheChevron)
{
    bar.SetDefaultMenuResId(IDR_CUSTOMIZE_MENU);
    // Kept as a value, since the reset replaces the template's handle and the old one is checked
    // afterwards.
    const HMENU oldDocumentMenu = documents->m_hMenuShared;
    ASSERT_TRUE(bar.CreateFromMenu(oldDocumentMenu));
    ASSERT_TRUE(bar.RemoveButtonAt(1));
    ASSERT_TRUE(bar.CreateFromMenu(menu, TRUE, TRUE));
    ASSERT_TRUE(bar.RemoveButtonAt(0));
    // Now both menus have customised buttons in the hash: the document menu's went in when the
    // other menu was shown, the default menu's by this call.
    ASSERT_TRUE(TheMenuHash().SaveMenuBar(menu, &bar));
    bar.ShowCustomizeButton(TRUE, 0xE010, "More");
    ASSERT_TRUE(bar.CanBeRestored()) << "the toolbars page resets menus too";

    ASSERT_TRUE(bar.RestoreOriginalState());
    const HMENU oldDefaultMenu = menu;
    // Without this, TearDown would destroy the old handle a second time and leave the new menu
    // behind.
    menu = bar.GetDefaultMenu();  // the fixture destroys the new one
    EXPECT_NE(menu, oldDefaultMenu);
    EXPECT_EQ(bar.GetMenu(), menu) << "no document open: the default menu shows";
    const std::vector<std::string> reloaded{"&File", "&Edit", "&Tools", "More"};
    EXPECT_EQ(Texts(), reloaded);
    ASSERT_NE(bar.GetCustomizeButton(), nullptr);
    EXPECT_EQ(bar.GetCustomizeButton(), bar.GetButton(bar.GetCount() - 1));
    for (HMENU gone : {oldDefaultMenu, oldDocumentMenu}) {
        EXPECT_FALSE(::IsMenu(gone));
        EXPECT_FALSE(TheMenuHash().IsSaved(gone));
    }
    EXPECT_TRUE(TheMenuHash().IsSaved(menu));

    ASSERT_NE(documents->m_hMenuShared, oldDocumentMenu);
    // Shown without forcing, so a leftover customised entry would appear here as a missing
    // "&Edit".
    ASSERT_TRUE(bar.CreateFromMenu(documents->m_hMenuShared));
    const std::vector<std::string> documentMenu{"&File", "&Edit", "&Run", "&Stop", "More"};
    EXPECT_EQ(Texts(), documentMenu) << "the document menu as its resource gives it, the chevron kept";
}

}  // namespace

}  // namespace kt_menu_bar_state_test
