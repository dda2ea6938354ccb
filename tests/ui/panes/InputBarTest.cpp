// The inputs pane in a frame: the tree pass over the application's inputs,
// programs rebuilt after a PSI change, bitrate texts, moves, stop, the context
// menu's target and the update handlers wired to the application's state.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>

#include "PaneFixture.h"
#include "PaneSections.h"
#include "core/AppSettings.h"
#include "core/MessageIds.h"
#include "engine/TSInputContainer.h"
#include "platform/afxwin/CMenu.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "ui/panes/InputTreeTexts.h"
#include "ui/panes/PaneCommands.h"

namespace {

using panetest::PaneFixture;

// Exercises the inputs pane through a frame fixture: a test changes the application's inputs or
// settings, lets the pane bring its tree up to date and reads back texts, images and item data.
// Input items come from a RefreshTree pass, while their programs also need a PSI message, a
// services message or RequestRebuild beforehand. Commands act on the pane's current input, so
// tests choose it with SetCurrentInput before sending one. The tables made here serve several
// tests: a television program with video and audio, and a radio program with one private stream.
std::vector<panetest::CTestProgram> TwoPrograms()
{
    panetest::CTestProgram tv{1, 0x100, 0x101, {{0x02, 0x101, {}}, {0x03, 0x102, {}}}};
    panetest::CTestProgram radio{2, 0x200, 0x201, {{0x06, 0x201, {0x6A, 0}}}};
    return {tv, radio};
}

class InputBarTest : public ::testing::Test {
protected:
    // Runs even after a failed ASSERT, so a test that stops halfway still leaves these three
    // switches off. The login flag is not among them; a test that sets it puts it back itself.
    void TearDown() override
    {
        CAppSettings& settings = pane.App().Settings();
        settings.m_vantorelEnabled = 0;
        settings.m_useConfigPassword = 0;
        settings.m_showPidsInHeximal = 0;
    }
    CTreeCtrlEx& Tree() { return pane.Inputs().Tree(); }
    // The header is the first root item, and the inputs are its siblings rather than its children,
    // so the first input is the header's next sibling.
    HTREEITEM Header() { return Tree().GetRootItem(); }

    PaneFixture pane;
};

TEST_F(InputBarTest, WithoutInputsOnlyTheHeaderShows)
{
    HTREEITEM header = Header();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(pane.Text(header), "Inputs (0)");
    EXPECT_EQ(Tree().GetNextSiblingItem(header), nullptr);
    EXPECT_NE(Tree().GetItemState(header, TVIS_BOLD) & TVIS_BOLD, 0u);
    // Item data tells the header from an input: an input's item holds the address of its
    // container, the header holds 0.
    EXPECT_EQ(Tree().GetItemData(header), 0u);
    EXPECT_EQ(pane.Inputs().ActiveInputCount(), 0);
}

TEST_F(InputBarTest, ProgramsAppearAfterThePsiChangedMessage)
{
    CTSInputContainer& input = pane.AddInput(7, "Sat");
    panetest::FeedTables(input, 0x1234, TwoPrograms(), {{1, "News", false}});
    pane.Inputs().RefreshTree();
    HTREEITEM item = pane.Inputs().ItemOf(&input);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(pane.Text(Header()), "Inputs (1)");
    EXPECT_EQ(pane.Text(item), "0007 Sat");
    EXPECT_EQ(pane.Image(item), inputtree::kImageEnabled);
    EXPECT_EQ(Tree().GetItemData(item), reinterpret_cast<DWORD_PTR>(&input));
    EXPECT_TRUE(pane.ChildTexts(item).empty()) << "programs wait for the PSI change";

    // The message names its input by the container's address in WPARAM.
    pane.Inputs().SendMessage(UM_PSI_CHANGED, reinterpret_cast<WPARAM>(&input), 0);
    pane.Inputs().RefreshTree();
    const std::vector<std::string> programs = pane.ChildTexts(item);
    // Only program 1 has a service entry. Once a service table is present the numbers are padded
    // to five digits, and a program without an entry simply lacks the name.
    ASSERT_EQ(programs, (std::vector<std::string>{"Program 00001 - News", "Program 00002"}));
    HTREEITEM news = Tree().GetChildItem(item);
    // PIDs are decimal while the hexadecimal setting is off: 0x101 shows as 0257, 0x102 as 0258
    // and the PMT PID 0x100 as 0256, after the streams.
    EXPECT_EQ(pane.ChildTexts(news), (std::vector<std::string>{"PID: 0257  Type: 02 - Video MPEG-2",
                                                               "PID: 0258  Type: 03 - Audio MPEG-1",
                                                               "PMT_PID: 0256"}));
    EXPECT_EQ(pane.Image(news), inputtree::kImageAudioVideo);
    EXPECT_EQ(Tree().GetItemState(news, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(inputtree::kStateFree));

    pane.Inputs().RefreshTree();
    // Comparing handles instead of texts proves that the item was kept and not deleted and made
    // again with the same text.
    EXPECT_EQ(Tree().GetChildItem(item), news) << "a pass without a PSI change keeps the programs";
}

// Streams often carry their first service table after the program tables.
TEST_F(InputBarTest, AServiceTableAfterTheProgramTablesNamesThePrograms)
{
    CTSInputContainer& input = pane.AddInput(7, "Sat");
    panetest::FeedTables(input, 0x1234, TwoPrograms(), {});
    pane.Inputs().SendMessage(UM_PSI_CHANGED, reinterpret_cast<WPARAM>(&input), 0);
    pane.Inputs().RefreshTree();
    HTREEITEM item = pane.Inputs().ItemOf(&input);
    // With no service table at all the names are the plain, unpadded numbers.
    ASSERT_EQ(pane.ChildTexts(item), (std::vector<std::string>{"Program 1", "Program 2"}));

    panetest::FeedTables(input, 0x1234, TwoPrograms(), {{1, "News", false}});
    // Unlike the PSI message this one names no input; both parameters are 0.
    pane.Inputs().SendMessage(CInputBar::kServicesChanged, 0, 0);
    pane.Inputs().RefreshTree();
    EXPECT_EQ(pane.ChildTexts(item), (std::vector<std::string>{"Program 00001 - News", "Program 00002"}));
}

TEST_F(InputBarTest, HexadecimalModeRebuildsWithHexPids)
{
    CTSInputContainer& input = pane.AddInput(7, "Sat");
    panetest::FeedTables(input, 0x1234, TwoPrograms(), {});
    pane.App().Settings().m_showPidsInHeximal = 1;
    // The setting is written directly, without the PSI message, so the rebuild has to be requested
    // before the pass.
    pane.Inputs().RequestRebuild();
    pane.Inputs().RefreshTree();
    // The second program is the radio one. Its stream type 06 says only that the data is private;
    // the 0x6A descriptor is what makes the text say AC3.
    HTREEITEM radio = Tree().GetNextSiblingItem(Tree().GetChildItem(pane.Inputs().ItemOf(&input)));
    EXPECT_EQ(pane.ChildTexts(radio),
              (std::vector<std::string>{"PID: 0x0201  Type: 06 - Private PES, Audio AC3", "PMT_PID: 0x0200"}));
}

TEST_F(InputBarTest, RunningInputsShowTheirBitrateOnceMeasured)
{
    CTSInputContainer& input = pane.AddInput(12, "Live");
    pane.AddInput(13, "Idle");
    pane.Run(input);
    pane.Inputs().RefreshTree();
    HTREEITEM item = pane.Inputs().ItemOf(&input);
    EXPECT_EQ(pane.Image(item), inputtree::kImageRunning);
    EXPECT_EQ(pane.Inputs().ActiveInputCount(), 1);
    EXPECT_EQ(pane.Text(item), "0012 Live") << "a bitrate of 0 shows no bracket";

    input.SetBitrate(true, 38123000.0);
    // Refreshes the texts without a whole tree pass. 38123000 bits per second is 38.123 Mbps,
    // shown with one decimal as 38.1.
    pane.Inputs().UpdateInputTexts();
    EXPECT_EQ(pane.Text(item), "0012 Live (38.1 Mbps)");
    // The stored entry keeps the ^02 and ^ marks around the bitrate, which the text read through
    // the fixture leaves out.
    EXPECT_EQ(std::string(Tree().EnsureItemEntry(item)), "0012 Live ^02(38.1 Mbps)^");

    pane.Inputs().SetCurrentInput(&input);
    pane.Command(panecmd::kStopInput);
    // The thread has already ended when the command returns, so no waiting is needed before the
    // next pass.
    EXPECT_FALSE(input.HasThread());
    pane.Inputs().RefreshTree();
    EXPECT_EQ(pane.Text(item), "0012 Live");
    EXPECT_EQ(pane.Image(item), inputtree::kImageEnabled);
    EXPECT_EQ(pane.Inputs().ActiveInputCount(), 0);
}

TEST_F(InputBarTest, MovesReorderTheListRebuildAndKeepTheSelection)
{
    CTSInputContainer& a = pane.AddInput(1, "A");
    CTSInputContainer& b = pane.AddInput(2, "B");
    CTSInputContainer& c = pane.AddInput(3, "C");
    pane.Inputs().RefreshTree();
    // Reads the order from the application's list, not from the tree, so the list and the tree are
    // checked separately.
    auto order = [&] {
        std::vector<std::string> names;
        for (const auto& input : pane.App().Inputs())
            names.push_back(input->m_name);
        return names;
    };
    pane.Inputs().SetCurrentInput(&b);
    pane.Command(panecmd::kMoveInputUp);
    EXPECT_EQ(order(), (std::vector<std::string>{"B", "A", "C"}));
    // The item is looked up again after the move, because a rebuild may give the input a new
    // handle.
    EXPECT_EQ(Tree().GetSelectedItem(), pane.Inputs().ItemOf(&b));
    EXPECT_EQ(pane.Inputs().CurrentInput(), &b);
    EXPECT_EQ(pane.Text(Tree().GetNextSiblingItem(Header())), "0002 B");
    // A move also writes the configuration, both the inputs and the outputs file.
    EXPECT_TRUE(std::filesystem::exists(pane.App().InputsXmlPath()));
    EXPECT_TRUE(std::filesystem::exists(pane.App().OutputsXmlPath()));

    // B is now at index 0, where moving up is disabled, so neither the order nor the selection may
    // change.
    pane.Command(panecmd::kMoveInputUp);
    EXPECT_EQ(order(), (std::vector<std::string>{"B", "A", "C"})) << "the first stays first";
    EXPECT_NE(pane.Inputs().ItemOf(&b), nullptr);
    EXPECT_EQ(Tree().GetSelectedItem(), pane.Inputs().ItemOf(&b));

    // A goes from index 1 to 2, turning B, A, C into B, C, A; the next move takes C from index 1
    // to 2 and restores B, A, C.
    pane.Inputs().SetCurrentInput(&a);
    pane.Command(panecmd::kMoveInputDown);
    EXPECT_EQ(order(), (std::vector<std::string>{"B", "C", "A"}));
    pane.Inputs().SetCurrentInput(&c);
    pane.Command(panecmd::kMoveInputDown);
    EXPECT_EQ(order(), (std::vector<std::string>{"B", "A", "C"})) << "C moved down past A";
}

TEST_F(InputBarTest, VantorelDisablesTheEditCommands)
{
    pane.AddInput(1, "A");
    // The second input is used because it could otherwise move up; with the first one the command
    // would be disabled whatever the setting.
    CTSInputContainer& b = pane.AddInput(2, "B");
    pane.Inputs().RefreshTree();
    pane.App().Settings().m_vantorelEnabled = 1;
    marlevo::testkit::ScriptedMessageBoxAnswerer answers;
    pane.Inputs().SetCurrentInput(&b);
    EXPECT_FALSE(pane.IsEnabled(panecmd::kMoveInputUp));
    pane.Command(panecmd::kMoveInputUp);
    EXPECT_TRUE(answers.Presented().empty()) << "a disabled command does not run";
    EXPECT_EQ(pane.App().Inputs().back().get(), &b);
}

TEST_F(InputBarTest, AnItemTheTreeDeletesIsMadeAgainByTheNextPass)
{
    CTSInputContainer& input = pane.AddInput(4, "Drag");
    pane.Inputs().RefreshTree();
    HTREEITEM item = pane.Inputs().ItemOf(&input);
    ASSERT_NE(item, nullptr);
    Tree().DeleteItem(item);  // as a drag with the move effect does
    // The pane must forget the handle as soon as the tree deletes the item, or the next pass would
    // work on an item that is gone.
    EXPECT_EQ(pane.Inputs().ItemOf(&input), nullptr);
    pane.Inputs().RefreshTree();
    HTREEITEM again = pane.Inputs().ItemOf(&input);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(pane.Text(again), "0004 Drag");
}

TEST_F(InputBarTest, TheContextMenuActsOnTheSelectedItemsInput)
{
    CTSInputContainer& input = pane.AddInput(7, "Sat");
    panetest::FeedTables(input, 0x1234, TwoPrograms(), {});
    pane.Inputs().RequestRebuild();
    pane.Inputs().RefreshTree();
    CMenu menu;
    Tree().SelectItem(Header());
    EXPECT_EQ(pane.Inputs().PrepareContextMenu(menu), nullptr) << "the header has no menu";

    HTREEITEM program = Tree().GetChildItem(pane.Inputs().ItemOf(&input));
    // Selects a PID row, two levels below the input's item, so the pane has to climb through the
    // program to find the input.
    Tree().SelectItem(Tree().GetChildItem(program));
    // Clears the current input so that the one found afterwards can only come from the tree's
    // selection.
    pane.Inputs().SetCurrentInput(nullptr);
    CMenu second;
    CMenu* popup = pane.Inputs().PrepareContextMenu(second);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(pane.Inputs().CurrentInput(), &input) << "a PID item acts on its input";
    EXPECT_EQ(popup->GetMenuState(panecmd::kMoveInputUp, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED))
        << "the only input is the first";
    EXPECT_EQ(popup->GetMenuState(panecmd::kConfigureInput, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

TEST_F(InputBarTest, UpdateHandlersReadTheApplicationsState)
{
    CTSInputContainer& input = pane.AddInput(7, "Sat");
    pane.AddInput(8, "Second");
    pane.Inputs().RefreshTree();
    pane.Inputs().SetCurrentInput(&input);
    CAppSettings& settings = pane.App().Settings();
    EXPECT_TRUE(pane.IsEnabled(panecmd::kConfigureInput));
    EXPECT_TRUE(pane.IsEnabled(panecmd::kMoveInputDown));
    // The input is the first of two, so it can move down but not up.
    EXPECT_FALSE(pane.IsEnabled(panecmd::kMoveInputUp));
    // With a configuration password in use, deleting needs a login; setting the login flag alone
    // brings the command back.
    settings.m_useConfigPassword = 1;
    EXPECT_FALSE(pane.IsEnabled(panecmd::kDeleteInput));
    pane.App().m_loggedIn = 1;
    EXPECT_TRUE(pane.IsEnabled(panecmd::kDeleteInput));
    // Both password values are put back so that the checks below depend on the Vantorel setting
    // alone.
    pane.App().m_loggedIn = 0;
    settings.m_useConfigPassword = 0;
    settings.m_vantorelEnabled = 1;
    EXPECT_FALSE(pane.IsEnabled(panecmd::kAddInput));
    // Adding is blocked under this setting but starting is not; the input has never run, so there
    // is nothing to stop.
    EXPECT_TRUE(pane.IsEnabled(panecmd::kStartInput));
    EXPECT_FALSE(pane.IsEnabled(panecmd::kStopInput));
}

}  // namespace
