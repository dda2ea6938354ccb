// The panes' commands on inputs and outputs that run through the test
// plug-ins: start with and without its plug-in, deleting an input that feeds
// outputs, monitoring, and processors added and deleted with what ran
// stopped and started again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "PaneFixture.h"
#include "core/AppSettings.h"
#include "engine/DVBOutputContainer.h"
#include "engine/TSInputContainer.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "processors/RecorderProcessor.h"
#include "tests/app/LogCapture.h"
#include "ui/panes/PaneCommands.h"

namespace {

using marlevo::testkit::ScriptedMessageBoxAnswerer;
using panetest::PaneFixture;

// The "give all" part is what delivers data: with "hold 60000" alone, as in
// AnInputWaitingForDataStillStarts, the reader runs into its open time-out.
constexpr const char* kFeeding = "give all; hold 60000";

bool Logged(const std::vector<CapturedLogEntry>& log, const std::string& text)
{
    // Compares the whole text of an entry; a longer entry that merely contains the text does not
    // count.
    return std::any_of(log.begin(), log.end(), [&](const CapturedLogEntry& entry) { return entry.text == text; });
}

class PaneCommandsRunTest : public ::testing::Test {
protected:
    void TearDown() override { pane.App().Settings().m_multicastEnabled = 0; }
    void Select(CTreeCtrlEx& tree, HTREEITEM item)
    {
        tree.SelectItem(item);
        marlevo::testkit::PumpUntilIdle();
    }

    // Declared before pane, so it is built first and destroyed last and is there for all of pane's
    // lifetime, its construction and destruction included. Swapping the two would leave both ends
    // uncovered.
    LogCapture log;
    PaneFixture pane;
};

TEST_F(PaneCommandsRunTest, StartLoadsThePluginOrSaysItIsMissing)
{
    CTSInputContainer& missing = pane.AddPluginInput(1, "Nowhere", kFeeding);
    // The input is made like the other one and only then given a name no plug-in has; the gap
    // shows at the start command, in a message, and no thread is left behind.
    missing.m_pluginName = "Missing Input";
    CTSInputContainer& feed = pane.AddPluginInput(2, "Feed", kFeeding);
    pane.Inputs().RefreshTree();
    {
        ScriptedMessageBoxAnswerer answers;
        answers.Expect("Source Plugin not found!", MessageBoxAnswer{IDOK});
        pane.Inputs().SetCurrentInput(&missing);
        panetest::CClockRunner clock;
        pane.Command(panecmd::kStartInput);
        EXPECT_EQ(answers.Presented().size(), 1u);
    }
    EXPECT_FALSE(missing.HasThread());
    pane.Inputs().SetCurrentInput(&feed);
    {
        panetest::CClockRunner clock;
        pane.Command(panecmd::kStartInput);
    }
    EXPECT_TRUE(feed.HasThread());
    EXPECT_TRUE(feed.IsOpened());
    // Start and stop change places once the input runs.
    EXPECT_FALSE(pane.IsEnabled(panecmd::kStartInput));
    EXPECT_TRUE(pane.IsEnabled(panecmd::kStopInput));
}

// The source gives nothing while the input opens: the reader waits for its
// open time-out (wall clock), the start goes on and says so.
TEST_F(PaneCommandsRunTest, AnInputWaitingForDataStillStarts)
{
    CTSInputContainer& quiet = pane.AddPluginInput(3, "Quiet", "hold 60000");
    pane.Inputs().SetCurrentInput(&quiet);
    {
        panetest::CClockRunner clock;
        pane.Command(panecmd::kStartInput);
    }
    EXPECT_TRUE(quiet.HasThread());
    // Pumped before the log is read, so nothing the start left in the queue is missed.
    marlevo::testkit::PumpUntilIdle();
    EXPECT_TRUE(Logged(log.Take(), "Waiting for data...."));
}

TEST_F(PaneCommandsRunTest, DeletingAnInputUnlinksEveryOutputItFed)
{
    CTSInputContainer& feed = pane.AddPluginInput(5, "Feed", kFeeding);
    // The last argument is the source input's ID: two outputs hang on input 5, one of them not
    // running, and the third names 6, which the deletion must leave as it is.
    CDVBOutputContainer& running = pane.AddPluginOutput(10, "Running", 5);
    CDVBOutputContainer& stopped = pane.AddPluginOutput(11, "Stopped", 5);
    CDVBOutputContainer& other = pane.AddPluginOutput(12, "Other", 6);
    ASSERT_TRUE(pane.App().StartOutput(pane.Owner(), &running));
    ASSERT_TRUE(pane.App().StartInput(pane.Owner(), &feed));
    ASSERT_TRUE(running.IsStarted());
    pane.Inputs().RefreshTree();
    pane.Inputs().SetCurrentInput(&feed);
    {
        ScriptedMessageBoxAnswerer answers;
        answers.Expect("Are you sure to delete this input?", MessageBoxAnswer{IDNO});
        pane.Command(panecmd::kDeleteInput);
    }
    ASSERT_EQ(pane.App().Inputs().size(), 1u) << "No keeps the input";
    EXPECT_TRUE(feed.HasThread());

    ScriptedMessageBoxAnswerer answers;
    answers.Expect("Are you sure to delete this input?", MessageBoxAnswer{IDYES});
    {
        panetest::CClockRunner clock;
        // The input has left the list afterwards, so feed is not used below. The output it fed is
        // stopped, and -1 as the source ID means none.
        pane.Command(panecmd::kDeleteInput);
    }
    EXPECT_TRUE(pane.App().Inputs().empty());
    EXPECT_FALSE(running.IsStarted());
    EXPECT_EQ(running.m_sourceInputId, -1);
    EXPECT_EQ(stopped.m_sourceInputId, -1) << "an output that did not run is unlinked too";
    EXPECT_EQ(other.m_sourceInputId, 6);
    EXPECT_EQ(pane.Inputs().CurrentInput(), nullptr);
    EXPECT_EQ(pane.Text(pane.Inputs().Tree().GetRootItem()), "Inputs (0)");
    EXPECT_TRUE(std::filesystem::exists(pane.App().InputsXmlPath()));

    // Reuses ID 5. Had the deletion left 5 in the output's source ID, the text would now read
    // "(Passtrough: 0005 Newcomer)".
    pane.AddPluginInput(5, "Newcomer", kFeeding);
    pane.Outputs().RefreshTree();
    EXPECT_EQ(pane.Text(pane.Outputs().Tree(), pane.Outputs().ItemOf(&running)), "0010 Running (Passtrough)")
        << "a new input with the deleted ID feeds nothing";
}

TEST_F(PaneCommandsRunTest, AtMostOneRunningOutputIsMonitored)
{
    // Source ID -1: an output runs and can be monitored without an input.
    CDVBOutputContainer& first = pane.AddPluginOutput(1, "One", -1);
    CDVBOutputContainer& second = pane.AddPluginOutput(2, "Two", -1);
    ASSERT_TRUE(pane.App().StartOutput(pane.Owner(), &first));
    ASSERT_TRUE(pane.App().StartOutput(pane.Owner(), &second));
    pane.App().Settings().m_multicastEnabled = 1;
    pane.Outputs().RefreshTree();
    CTreeCtrlEx& tree = pane.Outputs().Tree();

    Select(tree, pane.Outputs().ItemOf(&first));
    pane.Command(pane.Outputs(), panecmd::kMonitorOutput);
    EXPECT_TRUE(first.IsMirroring());
    EXPECT_TRUE(pane.IsChecked(pane.Outputs(), panecmd::kMonitorOutput));
    pane.Outputs().RefreshTree();
    EXPECT_EQ(pane.Text(tree, pane.Outputs().ItemOf(&first)), "0001 One (Passtrough) (Monitoring)");
    EXPECT_EQ(pane.Image(tree, pane.Outputs().ItemOf(&first)), 31);

    Select(tree, pane.Outputs().ItemOf(&second));
    // The command works as a switch on the selected output: here it moves monitoring from the
    // first output to the second, the next one on the same output turns it off, and the one after
    // that turns it on again so that StopAll has something to end.
    pane.Command(pane.Outputs(), panecmd::kMonitorOutput);
    EXPECT_FALSE(first.IsMirroring()) << "monitoring a second output ends the first's";
    EXPECT_TRUE(second.IsMirroring());
    pane.Command(pane.Outputs(), panecmd::kMonitorOutput);
    EXPECT_FALSE(second.IsMirroring());

    pane.Command(pane.Outputs(), panecmd::kMonitorOutput);
    pane.App().StopAll();
    EXPECT_FALSE(second.IsMirroring()) << "stopping an output ends its monitoring";
}

TEST_F(PaneCommandsRunTest, ProcessorsChangeWithTheOutputStoppedAndStartedAgain)
{
    CTSInputContainer& feed = pane.AddPluginInput(5, "Feed", kFeeding);
    CDVBOutputContainer& output = pane.AddPluginOutput(10, "Out", 5);
    ASSERT_TRUE(pane.App().StartOutput(pane.Owner(), &output));
    ASSERT_TRUE(pane.App().StartInput(pane.Owner(), &feed));
    // Output and input were started one by one, so the flag for processing as a whole cannot tell
    // the commands what to start again; that has to follow from what ran.
    ASSERT_FALSE(pane.App().IsStarted()) << "processing as a whole is not started";
    pane.Outputs().RefreshTree();
    CTreeCtrlEx& tree = pane.Outputs().Tree();
    Select(tree, pane.Outputs().ItemOf(&output));

    pane.Command(pane.Outputs(), panecmd::kAddRecorder);
    ASSERT_EQ(output.Processors().size(), 1u);
    EXPECT_TRUE(output.IsStarted()) << "the output that ran runs again";
    EXPECT_TRUE(feed.HasThread()) << "adding leaves the input alone";

    // The add command dropped the Processors item, so a pass is needed before the recorder can be
    // selected as its first child.
    pane.Outputs().RefreshTree();
    Select(tree, tree.GetChildItem(pane.Outputs().ProcessorsItemOf(&output)));
    pane.Command(pane.Outputs(), panecmd::kDeleteProcessor);
    EXPECT_TRUE(output.Processors().empty());
    EXPECT_TRUE(output.IsStarted());
    EXPECT_TRUE(feed.HasThread()) << "the source input that ran was started again";
}

TEST_F(PaneCommandsRunTest, DeletingAnOutputStartsItsSourceAgain)
{
    CTSInputContainer& feed = pane.AddPluginInput(5, "Feed", kFeeding);
    CDVBOutputContainer& output = pane.AddPluginOutput(10, "Out", 5);
    ASSERT_TRUE(pane.App().StartOutput(pane.Owner(), &output));
    ASSERT_TRUE(pane.App().StartInput(pane.Owner(), &feed));
    pane.Outputs().RefreshTree();
    pane.Outputs().SetCurrentOutput(&output);
    ScriptedMessageBoxAnswerer answers;
    answers.Expect("Are you sure to delete this output?", MessageBoxAnswer{IDYES});
    // The output is gone afterwards and not used again. The feed's thread is checked with no start
    // call by the test in between, so the command itself must have the input running again by the
    // time it returns.
    pane.Command(pane.Outputs(), panecmd::kDeleteOutput);
    EXPECT_TRUE(pane.App().Outputs().empty());
    EXPECT_TRUE(feed.HasThread());
}

}  // namespace
