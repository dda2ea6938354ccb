// The outputs pane in a frame: the tree pass over outputs and their
// processors, the "Processors" item kept until a command changes the
// processors, monitoring of at most one output, deleting and moving outputs,
// adding and deleting processors, and the answers of processors without a dialog.
#include <gtest/gtest.h>

#include <mutex>

#include "PaneFixture.h"
#include "core/AppSettings.h"
#include "engine/DVBOutputContainer.h"
#include "engine/TSInputContainer.h"
#include "platform/afxwin/CMenu.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "processors/RandomAccessIndicatorPatcher.h"
#include "processors/RecorderProcessor.h"
#include "processors/SDTProcessor.h"
#include "ui/panes/InputTreeTexts.h"
#include "ui/panes/OutputTreeTexts.h"
#include "ui/panes/PaneCommands.h"

namespace {

using panetest::PaneFixture;
using marlevo::testkit::ScriptedMessageBoxAnswerer;

// The tests change the model or send a command, call RefreshTree where they want a tree pass, and
// then look items up afresh, since a command may have dropped the ones seen before.
class OutputBarTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Runs after a test that stopped at an ASSERT as well, while pane is still alive, so
        // multicast or the configuration password switched on by a test does not stay on.
        CAppSettings& settings = pane.App().Settings();
        settings.m_vantorelEnabled = 0;
        settings.m_useConfigPassword = 0;
        settings.m_multicastEnabled = 0;
    }
    CTreeCtrlEx& Tree() { return pane.Outputs().Tree(); }
    std::string Text(HTREEITEM item) { return PaneFixture::Text(Tree(), item); }
    std::vector<std::string> Children(HTREEITEM item) { return PaneFixture::ChildTexts(Tree(), item); }
    // Looked up anew at each call, and null while the output has no such item, as after a command
    // that added a processor.
    HTREEITEM Processors(const CDVBOutputContainer& output) { return pane.Outputs().ProcessorsItemOf(&output); }
    bool Bold(HTREEITEM item) { return (Tree().GetItemState(item, TVIS_BOLD) & TVIS_BOLD) != 0; }
    void Select(HTREEITEM item)
    {
        Tree().SelectItem(item);
        // Messages the selection leaves in the queue are handled before the test asks for command
        // states or sends a command.
        marlevo::testkit::PumpUntilIdle();
    }

    PaneFixture pane;
};

TEST_F(OutputBarTest, OutputsWithTheirSourcesAndProcessors)
{
    pane.AddInput(12, "Sat");
    // Type 0 is normal, and 1 takes an input by its ID: 12 exists and is named in the text, 99
    // does not and leaves the type alone in the brackets.
    CDVBOutputContainer& normal = pane.AddOutput(1, "Studio", 0, -1);
    CDVBOutputContainer& fed = pane.AddOutput(2, "Feed", 1, 12);
    CDVBOutputContainer& orphan = pane.AddOutput(3, "Lost", 1, 99);
    auto recorder = std::make_unique<CRecorderProcessor>();
    recorder->m_recorderName = "Night";
    fed.AddProcessor(std::move(recorder));
    fed.AddProcessor(std::make_unique<CRandomAccessIndicatorPatcher>());
    pane.Outputs().RefreshTree();

    HTREEITEM header = Tree().GetRootItem();
    EXPECT_EQ(Text(header), "Outputs (3)");
    EXPECT_EQ(Text(pane.Outputs().ItemOf(&normal)), "0001 Studio (Normal)");
    EXPECT_EQ(Text(pane.Outputs().ItemOf(&fed)), "0002 Feed (Passtrough: 0012 Sat)");
    EXPECT_EQ(Text(pane.Outputs().ItemOf(&orphan)), "0003 Lost (Passtrough)");
    EXPECT_EQ(PaneFixture::Image(Tree(), pane.Outputs().ItemOf(&orphan)), inputtree::kImageEnabled);

    EXPECT_EQ(Children(pane.Outputs().ItemOf(&normal)), std::vector<std::string>{"Processors"});
    EXPECT_FALSE(Bold(Processors(normal))) << "no processors: plain";
    EXPECT_TRUE(Children(Processors(normal)).empty());
    EXPECT_TRUE(Bold(Processors(fed)));
    EXPECT_NE(Tree().GetItemState(Processors(fed), TVIS_EXPANDED) & TVIS_EXPANDED, 0u);
    // The recorder was added first and stands second: the children do not follow the order of
    // adding.
    EXPECT_EQ(Children(Processors(fed)), (std::vector<std::string>{"Random Access Indicator", "Recorder (Night)"}));

    HTREEITEM kept = Processors(fed);
    // Added straight to the output, not through a command, so nothing drops the item: the output
    // now has three processors and the tree goes on showing two.
    fed.AddProcessor(std::make_unique<SDTProcessor>());
    pane.Outputs().RefreshTree();
    EXPECT_EQ(Processors(fed), kept) << "an existing Processors item is left alone by the pass";
    EXPECT_EQ(Children(kept).size(), 2u);
}

TEST_F(OutputBarTest, OnlyARunningOutputMayBeMonitored)
{
    CDVBOutputContainer& output = pane.AddOutput(1, "One", 0, -1);
    // With multicast on, it is the stopped output that keeps the command disabled.
    pane.App().Settings().m_multicastEnabled = 1;
    pane.Outputs().RefreshTree();
    Select(pane.Outputs().ItemOf(&output));
    EXPECT_FALSE(pane.IsEnabled(pane.Outputs(), panecmd::kMonitorOutput));
    // Sent although disabled: the handler has to refuse by itself and not count on the update
    // handler.
    pane.Command(pane.Outputs(), panecmd::kMonitorOutput);
    EXPECT_FALSE(output.IsMirroring());
    pane.Outputs().RefreshTree();
    EXPECT_EQ(Text(pane.Outputs().ItemOf(&output)), "0001 One (Normal)");
}

TEST_F(OutputBarTest, ProcessorsAreAddedOnceOfTheirKindAndDeletedFromTheirItem)
{
    CDVBOutputContainer& output = pane.AddOutput(1, "Out", 0, -1);
    pane.Outputs().RefreshTree();
    Select(pane.Outputs().ItemOf(&output));
    EXPECT_TRUE(pane.IsEnabled(pane.Outputs(), panecmd::kAddAudioLevelController));
    // The handler refuses the second controller itself, so a command that arrives while disabled
    // adds nothing; recorders may repeat.
    pane.Command(pane.Outputs(), panecmd::kAddAudioLevelController);
    pane.Command(pane.Outputs(), panecmd::kAddAudioLevelController);
    pane.Command(pane.Outputs(), panecmd::kAddRecorder);
    pane.Command(pane.Outputs(), panecmd::kAddRecorder);
    pane.Command(pane.Outputs(), panecmd::kAddTeletextTranscoder);
    EXPECT_EQ(output.Processors().size(), 3u) << "one controller, two recorders, no transcoder";
    EXPECT_EQ(Processors(output), nullptr) << "the command dropped the Processors item";
    EXPECT_FALSE(pane.IsEnabled(pane.Outputs(), panecmd::kAddAudioLevelController));

    // Makes a new Processors item with all three processors, which the pass can do only because
    // the commands removed the old one.
    pane.Outputs().RefreshTree();
    EXPECT_EQ(Children(Processors(output)),
              (std::vector<std::string>{"Audio Level Control", "Recorder (No Name)", "Recorder (No Name)"}));
    HTREEITEM controller = Tree().GetChildItem(Processors(output));
    Select(controller);
    EXPECT_TRUE(pane.IsEnabled(pane.Outputs(), panecmd::kDeleteProcessor));
    pane.Command(pane.Outputs(), panecmd::kDeleteProcessor);
    ASSERT_EQ(output.Processors().size(), 2u);
    // The remaining processors move up, so index 0 is now a recorder. Two children after the next
    // pass show that deleting dropped the item too; a kept one would still list three.
    EXPECT_EQ(output.Processors()[0]->Type(), kProcessorRecorder);
    pane.Outputs().RefreshTree();
    EXPECT_EQ(Children(Processors(output)).size(), 2u);
}

TEST_F(OutputBarTest, ProcessorsWithoutADialogAnswerWithAMessage)
{
    CDVBOutputContainer& output = pane.AddOutput(1, "Out", 0, -1);
    output.AddProcessor(std::make_unique<CRandomAccessIndicatorPatcher>());
    output.AddProcessor(std::make_unique<SDTProcessor>());
    pane.Outputs().RefreshTree();
    ScriptedMessageBoxAnswerer answers;
    // In the tree's order: "Random Access Indicator", "SDT Generator".
    answers.Expect("No configuration needed.", MessageBoxAnswer{IDOK});
    answers.Expect("Configuration is done via configuration script.", MessageBoxAnswer{IDOK});
    // The next sibling is read from an item whose command has already run, so the walk relies on
    // the configure command leaving the Processors item in place.
    for (HTREEITEM item = Tree().GetChildItem(Processors(output)); item != nullptr;
         item = Tree().GetNextSiblingItem(item)) {
        Select(item);
        pane.Command(pane.Outputs(), panecmd::kConfigureOutput);
    }
    ASSERT_EQ(answers.Presented().size(), 2u);
}

TEST_F(OutputBarTest, DeletingAnOutputAsksAndKeepsTheOthers)
{
    CDVBOutputContainer& first = pane.AddOutput(1, "One", 0, -1);
    CDVBOutputContainer& second = pane.AddOutput(2, "Two", 0, -1);
    second.AddProcessor(std::make_unique<CRecorderProcessor>());
    pane.Outputs().RefreshTree();
    Select(Tree().GetChildItem(Processors(second)));
    EXPECT_EQ(pane.Outputs().CurrentOutput(), &second) << "a processor item selects its output";
    {
        // The block ends the first answerer before the second is made, so each has just its own
        // question.
        ScriptedMessageBoxAnswerer answers;
        answers.Expect("Are you sure to delete this output?", MessageBoxAnswer{IDNO});
        pane.Command(pane.Outputs(), panecmd::kDeleteOutput);
        EXPECT_EQ(pane.App().Outputs().size(), 2u);
    }
    ScriptedMessageBoxAnswerer answers;
    answers.Expect("Are you sure to delete this output?", MessageBoxAnswer{IDYES});
    // Afterwards second has left the list that owns the outputs, so only first is used below.
    pane.Command(pane.Outputs(), panecmd::kDeleteOutput);
    ASSERT_EQ(pane.App().Outputs().size(), 1u);
    EXPECT_EQ(pane.App().Outputs().front().get(), &first);
    // Outputs are siblings behind the header, not its children. No RefreshTree comes between the
    // command and these checks: the command itself brings the items and the header's count up to
    // date.
    EXPECT_EQ(pane.Outputs().ItemOf(&first), Tree().GetNextSiblingItem(Tree().GetRootItem()));
    EXPECT_EQ(Tree().GetNextSiblingItem(pane.Outputs().ItemOf(&first)), nullptr);
    EXPECT_EQ(Text(Tree().GetRootItem()), "Outputs (1)");
}

TEST_F(OutputBarTest, MovingAnOutputRebuildsWithTheSelectionKept)
{
    pane.AddOutput(1, "One", 0, -1);
    CDVBOutputContainer& second = pane.AddOutput(2, "Two", 0, -1);
    pane.Outputs().RefreshTree();
    pane.Outputs().SetCurrentOutput(&second);
    pane.Command(pane.Outputs(), panecmd::kMoveOutputUp);
    EXPECT_EQ(pane.App().Outputs().front().get(), &second);
    // The rebuild may replace the items, so the selection is checked through the output it belongs
    // to and not through an old handle.
    EXPECT_EQ(Tree().GetSelectedItem(), pane.Outputs().ItemOf(&second));
    EXPECT_EQ(Text(Tree().GetNextSiblingItem(Tree().GetRootItem())), "0002 Two (Normal)");
}

TEST_F(OutputBarTest, UpdateHandlersOfTheOutputsPane)
{
    CDVBOutputContainer& output = pane.AddOutput(1, "Out", 0, -1);
    pane.Outputs().RefreshTree();
    Select(Tree().GetRootItem());
    EXPECT_FALSE(pane.IsEnabled(pane.Outputs(), panecmd::kConfigureOutput)) << "the header has no output";
    Select(pane.Outputs().ItemOf(&output));
    EXPECT_TRUE(pane.IsEnabled(pane.Outputs(), panecmd::kConfigureOutput));
    EXPECT_TRUE(pane.IsEnabled(pane.Outputs(), panecmd::kAddOutput));
    EXPECT_FALSE(pane.IsEnabled(pane.Outputs(), panecmd::kMonitorOutput)) << "a stopped output";
    EXPECT_FALSE(pane.IsEnabled(pane.Outputs(), panecmd::kAddPsiGenerator));
    // The password setting is read when the state is asked for, with no new selection or tree pass
    // in between.
    pane.App().Settings().m_useConfigPassword = 1;
    EXPECT_FALSE(pane.IsEnabled(pane.Outputs(), panecmd::kAddRecorder));

    CMenu menu;
    Select(Tree().GetRootItem());
    EXPECT_EQ(pane.Outputs().PrepareContextMenu(menu), nullptr) << "the header shows no menu";
}

}  // namespace
