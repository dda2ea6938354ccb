// The input and output settings dialogs run by the panes' Add, Configure and
// drop: the ID checks, the plug-in list, and that nothing of a cancelled
// dialog reaches the object.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include <unistd.h>

#include "PaneFixture.h"
#include "core/AppSettings.h"
#include "core/MessageIds.h"
#include "engine/DVBOutputContainer.h"
#include "engine/TSInputContainer.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "ui/panes/InputSettingsDialog.h"
#include "ui/panes/OutputSettingsDialog.h"
#include "tests/plugins/PluginTestSupport.h"
#include "processors/ProcessorAudioLevelController.h"
#include "processors/SubProcessor.h"
#include "processors/SubtitleProcessor.h"
#include "ui/panes/PaneCommands.h"
#include "ui/panes/PaneEdits.h"

namespace {

using marlevo::testkit::ScriptedMessageBoxAnswerer;

// Reads in binary so that a comparison covers the exact bytes. A missing file gives an empty
// string, and two missing files would compare equal, so the tests save before they take the first
// reading. The extra parentheses keep the line from being parsed as a function declaration.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}
using panetest::PaneFixture;
using panetest::Press;
using panetest::SetText;

// Shared by inputs and outputs, while a taken ID has its own wording for each kind, as the next
// two texts show.
constexpr const char* kAboveZero = "Please enter a unique ID above zero...";
constexpr const char* kInputIdTaken = "Please specify a unique ID for the input source!";
constexpr const char* kOutputIdTaken = "Please specify a unique ID for this output!";

class SettingsDialogsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        EXPECT_EQ(pane.Frame().unexpected, 0) << "a dialog nobody expected";
        EXPECT_TRUE(pane.Frame().steps.empty()) << "steps left over";
        // One test switches the password on; turning it off here covers a test that ends before
        // its own reset.
        pane.App().Settings().m_useConfigPassword = 0;
    }
    // Must be called before the dialog is opened, as DoModal does not return until a step has
    // closed it. Captured locals have to live until then.
    void Then(std::function<void(HWND)> step) { pane.Frame().steps.push_back(std::move(step)); }

    PaneFixture pane;
};

// One text typed as an ID and the message it should give, used by the input test and the output
// test alike.
struct CIdCase {
    const char* typed;
    const char* refusal;  // null: accepted
    const char* why;
};

TEST_F(SettingsDialogsTest, InputIdsAreCheckedAndARefusedDialogChangesNothing)
{
    pane.AddInput(4, "Taken");
    CTSInputContainer& input = pane.AddInput(7, "Sat");
    // A plug-in that is in the list, so the dialog has nothing else to complain about and the ID
    // alone decides.
    input.m_pluginName = "Scripted Input";
    // The refused rows come first, while the input still has ID 7. "99999999999" exceeds
    // 2147483647, the largest 32-bit int, and must be called too large and not wrap into some
    // other number. "7" is taken by the input being edited, which must not count as a clash with
    // itself.
    const CIdCase cases[] = {
        {"", kAboveZero, "empty"},
        {"0", kAboveZero, "zero"},
        {"-3", kAboveZero, "negative"},
        {"4", kInputIdTaken, "another input's"},
        {"abc", kAboveZero, "letters"},
        {"12abc", "The ID has text after the number: please enter a whole number from 1 to 2147483647!",
         "a pasted number with text after it is not 12"},
        {"99999999999", "The ID is too large (above 2147483647): please enter a whole number from 1 to 2147483647!",
         "too large for an ID, not below zero"},
        {"7", nullptr, "its own"},
        {"9", nullptr, "unique"},
        {" 10 ", nullptr, "blanks around"},
    };
    for (const CIdCase& c : cases) {
        SCOPED_TRACE(c.why);
        ScriptedMessageBoxAnswerer answers;
        if (c.refusal != nullptr)
            answers.Expect(c.refusal, MessageBoxAnswer{IDOK});
        Then([&](HWND dialog) {
            SetText(dialog, CInputSettingsDialog::kNameId, "Renamed");
            SetText(dialog, CInputSettingsDialog::kIdId, c.typed);
            Press(dialog, IDOK);
            if (c.refusal != nullptr)
                Press(dialog, IDCANCEL);  // the refusal kept the dialog open
        });
        // Read for each row because the accepted ones move the ID on: from 7 to 7, then to 9 and
        // then to 10.
        const int before = input.m_id;
        CInputSettingsDialog dialog(input, pane.App(), &pane.Inputs());
        const INT_PTR result = dialog.DoModal();
        EXPECT_EQ(result, c.refusal != nullptr ? IDCANCEL : IDOK);
        EXPECT_EQ(answers.Presented().size(), c.refusal != nullptr ? 1u : 0u);
        if (c.refusal != nullptr) {
            EXPECT_EQ(input.m_name, "Sat") << "the refused name stays out";
            EXPECT_EQ(input.m_id, before);
        } else {
            EXPECT_EQ(input.m_name, "Renamed");
            // std::stoi skips the leading blank of " 10 " and stops at the trailing one, so the
            // expected value is 10.
            EXPECT_EQ(input.m_id, std::stoi(c.typed));
            // Puts the name back so that "Renamed" in the next row can come from that row's own
            // OK. The ID is left as it is.
            input.m_name = "Sat";
        }
    }
}

TEST_F(SettingsDialogsTest, TheInputPluginListSelectsTheStoredPluginOrTheFirst)
{
    CTSInputContainer& input = pane.AddInput(7, "Sat");
    // The first row names a plug-in that is in the list and must stay selected, even though its
    // name ends in that of another, "Scripted Input". The second names one that is not there, so
    // the dialog falls back to the first entry.
    struct {
        const char* stored;
        const char* after;
    } const cases[] = {
        {"File Scripted Input", "File Scripted Input"},
        {"Gone Input", nullptr},  // the first listed
    };
    for (const auto& c : cases) {
        input.m_pluginName = c.stored;
        // A path that belongs to no plug-in, so finding it afterwards would mean that OK stored a
        // name without the file that goes with it.
        input.m_pluginPath = "/old/path";
        std::vector<std::string> names;
        Then([&](HWND dialog) { Press(dialog, IDOK); });
        CInputSettingsDialog dialog(input, pane.App(), &pane.Inputs());
        ASSERT_EQ(dialog.DoModal(), IDOK);
        // Read after the dialog has closed, so the names come from the dialog object and not from
        // its list box, which has gone with the window.
        names = dialog.PluginNames();
        ASSERT_FALSE(names.empty());
        EXPECT_NE(std::find(names.begin(), names.end(), "Scripted Input"), names.end());
        EXPECT_EQ(input.m_pluginName, c.after != nullptr ? std::string(c.after) : names.front());
        EXPECT_NE(input.m_pluginPath, "/old/path") << "the path of the chosen plug-in's file";
        // Loading by the stored path and name shows that the two belong together; a path merely
        // different from the old one would not prove that.
        EXPECT_TRUE(pane.App().LoadInputPlugin(input.m_pluginPath, input.m_pluginName)) << input.m_pluginPath;
    }
}

// A plug-in in a folder far longer than 260 bytes is stored with its whole path.
TEST_F(SettingsDialogsTest, APluginInALongFolderIsStoredWithItsWholePath)
{
    namespace fs = std::filesystem;
    // The process ID in the name keeps test programs that run at the same time out of each other's
    // folders.
    const fs::path top = fs::temp_directory_path() / ("marlevo-long-panes-" + std::to_string(::getpid()));
    fs::path folder = top;
    // Each turn adds a separator and 60 characters, so the loop stops at the first length above
    // 300. Single folder names stay well within what a file system takes; it is the whole path
    // that has to pass 260.
    while (folder.string().size() <= 300)
        folder /= std::string(60, 'd');
    fs::create_directories(folder);
    // A link makes the test plug-ins appear under the long path without copying them.
    fs::create_directory_symlink(plugintest::TestPluginRoot("raw") + "/Korvadel", folder / "Korvadel");
    plugintest::SetCommonFilesDir(folder.string());
    CTSInputContainer& input = pane.AddInput(7, "Sat");
    input.m_pluginName = "Raw Input";
    Then([&](HWND dialog) { Press(dialog, IDOK); });
    CInputSettingsDialog dialog(input, pane.App(), &pane.Inputs());
    const INT_PTR closed = dialog.DoModal();
    // The search folder is shared by the whole test program, so it is set back as soon as the
    // dialog has closed and before the results are judged.
    plugintest::SetCommonFilesDir(plugintest::TestPluginRoot("scripted"));
    EXPECT_EQ(closed, IDOK);
    EXPECT_EQ(input.m_pluginName, "Raw Input");
    std::string path = input.m_pluginPath;
    // The stored path may use backslashes while the folder was built with slashes; both must have
    // one form before the prefix is compared.
    std::replace(path.begin(), path.end(), '\\', '/');
    // rfind with position 0 can match at the start alone, so this asks whether the path begins
    // with the long folder, uncut.
    EXPECT_EQ(path.rfind(folder.string(), 0), 0u) << input.m_pluginPath;
    EXPECT_TRUE(pane.App().LoadInputPlugin(input.m_pluginPath, input.m_pluginName)) << input.m_pluginPath;
    // remove_all deletes the link itself and does not follow it, so the real plug-in folder is
    // untouched.
    fs::remove_all(top);
}

TEST_F(SettingsDialogsTest, OutputIdsAreCheckedLikeInputs)
{
    pane.AddOutput(4, "Taken", 0, -1);
    CDVBOutputContainer& output = pane.AddOutput(7, "Out", 0, -1);
    // The accepted row stands last, so the refused ones all find the output with its first name
    // and ID. Just the beginning of the longer messages is given here.
    const CIdCase cases[] = {
        {"0", kAboveZero, "zero"},
        {"4", kOutputIdTaken, "another output's"},
        {"12abc", "The ID has text after the number", "text after the number"},
        {"99999999999", "The ID is too large", "too large"},
        {"12", nullptr, "unique"},
    };
    for (const CIdCase& c : cases) {
        SCOPED_TRACE(c.why);
        ScriptedMessageBoxAnswerer answers;
        if (c.refusal != nullptr)
            answers.Expect(c.refusal, MessageBoxAnswer{IDOK});
        Then([&](HWND dialog) {
            SetText(dialog, COutputSettingsDialog::kNameId, "Renamed");
            SetText(dialog, COutputSettingsDialog::kIdId, c.typed);
            Press(dialog, IDOK);
            if (c.refusal != nullptr)
                Press(dialog, IDCANCEL);  // the refusal kept the dialog open
        });
        COutputSettingsDialog dialog(output, pane.App(), &pane.Outputs());
        // The result is not looked at; the name and ID below tell whether OK was taken.
        dialog.DoModal();
        EXPECT_EQ(output.m_name, c.refusal != nullptr ? "Out" : "Renamed");
        EXPECT_EQ(output.m_id, c.refusal != nullptr ? 7 : 12);
    }
    EXPECT_EQ(output.m_pluginName, "Capture Output") << "the first of the application's output plug-ins";
}

TEST_F(SettingsDialogsTest, NamesAreRefusedEmptyOrLongerThanAPath)
{
    CTSInputContainer& input = pane.AddInput(7, "Sat");
    CDVBOutputContainer& output = pane.AddOutput(8, "Out", 0, -1);
    // Exactly the limit, so it must be accepted; it runs before the too long name and tests the
    // upper edge.
    const std::string longest(260, 'n');
    const std::string tooLong(5000, 'n');
    const struct {
        const std::string* typed;
        const char* inputRefusal;  // null: taken
        const char* outputRefusal;
    } cases[] = {
        {&longest, nullptr, nullptr},
        {&tooLong, "The Input Name is too long: please enter at most 260 characters!",
         "The Output Name is too long: please enter at most 260 characters!"},
    };
    const std::string empty;
    // Must be treated like an empty name, so the dialog has to ignore blanks when it looks for
    // one.
    const std::string blanks = "   ";
    for (const std::string* typed : {&empty, &blanks}) {
        for (const bool isInput : {true, false}) {
            ScriptedMessageBoxAnswerer answers;
            answers.Expect(isInput ? "Please enter the Input Name!" : "Please enter the Output Name!",
                           MessageBoxAnswer{IDOK});
            Then([&](HWND dialog) {
                SetText(dialog, isInput ? CInputSettingsDialog::kNameId : COutputSettingsDialog::kNameId, *typed);
                Press(dialog, IDOK);
                Press(dialog, IDCANCEL);
            });
            // The dialog is a temporary that lives to the end of the statement, so each round
            // starts with a new one filled from the object.
            if (isInput)
                CInputSettingsDialog(input, pane.App(), &pane.Inputs()).DoModal();
            else
                COutputSettingsDialog(output, pane.App(), &pane.Outputs()).DoModal();
            EXPECT_EQ(answers.Presented().size(), 1u);
        }
    }
    for (const auto& c : cases) {
        for (const bool isInput : {true, false}) {
            const char* refusal = isInput ? c.inputRefusal : c.outputRefusal;
            ScriptedMessageBoxAnswerer answers;
            if (refusal != nullptr)
                answers.Expect(refusal, MessageBoxAnswer{IDOK});
            Then([&](HWND dialog) {
                SetText(dialog, isInput ? CInputSettingsDialog::kNameId : COutputSettingsDialog::kNameId, *c.typed);
                Press(dialog, IDOK);
                if (refusal != nullptr)
                    Press(dialog, IDCANCEL);
            });
            if (isInput)
                CInputSettingsDialog(input, pane.App(), &pane.Inputs()).DoModal();
            else
                COutputSettingsDialog(output, pane.App(), &pane.Outputs()).DoModal();
            EXPECT_EQ(answers.Presented().size(), refusal != nullptr ? 1u : 0u);
            // A refused name must leave the old one in place, and an accepted one must arrive
            // complete, all 260 characters of it.
            EXPECT_EQ(isInput ? input.m_name : output.m_name, refusal != nullptr ? (isInput ? "Sat" : "Out") : *c.typed);
        }
        // The longest name was stored just before, so both are put back for the next row, which
        // expects "Sat" and "Out" to survive.
        input.m_name = "Sat";
        output.m_name = "Out";
    }
}

// Through the outputs pane's Configure: whatever was typed, refused or not,
// Cancel leaves the output and both files as they were.
TEST_F(SettingsDialogsTest, CancellingAnOutputLeavesItAndTheFilesByteIdentical)
{
    pane.AddInput(7, "Sat");
    pane.AddOutput(4, "Taken", 1, 7);
    CDVBOutputContainer& output = pane.AddOutput(8, "Out", 1, 7);
    // Writes both files once so there is something to compare with; the readings that follow are
    // the reference for all the rows.
    paneedit::SaveConfiguration(pane.App());
    const std::string inputsBefore = ReadFile(pane.App().InputsXmlPath());
    const std::string outputsBefore = ReadFile(pane.App().OutputsXmlPath());
    const struct {
        const char* name;
        const char* id;
        const char* refusal;  // shown on OK before the Cancel; null: only Cancel
    } cases[] = {
        {"Renamed", "12", nullptr},
        {"Renamed", "12abc", "The ID has text after the number"},
        {"Renamed", "4", kOutputIdTaken},
        {"", "12", "Please enter the Output Name!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.id);
        // The tree is rebuilt and the output selected again for each row, because Configure works
        // on the selected item.
        pane.Outputs().RefreshTree();
        pane.Outputs().Tree().SelectItem(pane.Outputs().ItemOf(&output));
        ScriptedMessageBoxAnswerer answers;
        if (c.refusal != nullptr)
            answers.Expect(c.refusal, MessageBoxAnswer{IDOK});
        Then([&](HWND dialog) {
            SetText(dialog, COutputSettingsDialog::kNameId, c.name);
            SetText(dialog, COutputSettingsDialog::kIdId, c.id);
            ::CheckDlgButton(dialog, COutputSettingsDialog::kEnabledId, BST_UNCHECKED);
            // OK is pressed just for rows that are refused. The first row would be accepted and
            // stored, so it goes straight to Cancel.
            if (c.refusal != nullptr)
                Press(dialog, IDOK);
            Press(dialog, IDCANCEL);
        });
        // Goes through the pane's command and not a dialog made by the test, so the saving that
        // Configure does around the dialog is covered as well.
        pane.Command(pane.Outputs(), panecmd::kConfigureOutput);
        EXPECT_EQ(answers.Presented().size(), c.refusal != nullptr ? 1u : 0u);
        EXPECT_EQ(output.m_name, "Out");
        EXPECT_EQ(output.m_id, 8);
        EXPECT_EQ(ReadFile(pane.App().InputsXmlPath()), inputsBefore);
        EXPECT_EQ(ReadFile(pane.App().OutputsXmlPath()), outputsBefore);
    }
}

// The usual proposal is one above the highest ID: after output 2 the drop test below gets 3. Above
// 2147483647 there is no such number, and adding one would turn negative, so the lowest free ID is
// offered: 2 while 1 is taken, and still 2 once 5 is added, but 1 for the outputs.
TEST_F(SettingsDialogsTest, TheNextProposedIdIsNeverNegative)
{
    pane.AddInput(2147483647, "Highest");
    pane.AddInput(1, "One");
    EXPECT_EQ(CInputBar::NextInputId(pane.App().Inputs()), 2) << "the lowest free ID above zero";
    pane.AddOutput(2147483647, "Highest", 0, -1);
    EXPECT_EQ(COutputBar::NextOutputId(pane.App().Outputs()), 1);
    pane.AddInput(5, "Five");
    EXPECT_EQ(CInputBar::NextInputId(pane.App().Inputs()), 2);
}

// The input's new ID goes to everything that named the old one: the output it
// feeds (and that output's level controller, which follows its source), and a
// subtitle item of another output that reads it.
TEST_F(SettingsDialogsTest, RenumberingAnInputCarriesItsNewIdToWhatItFeeds)
{
    CTSInputContainer& input = pane.AddInput(7, "Sat");
    pane.AddInput(3, "Other");
    CDVBOutputContainer& fed = pane.AddOutput(20, "Fed", 1, 7);
    fed.AddProcessor(std::make_unique<CProcessorAudioLevelController>());
    CDVBOutputContainer& subtitled = pane.AddOutput(21, "Subtitled", 1, 3);
    subtitled.AddProcessor(std::make_unique<SubtitleProcessor>());
    auto& generator = static_cast<SubtitleProcessor&>(*subtitled.Processors()[0]);
    // The item names its input by itself, apart from the output's own source: this output is fed
    // by input 3 while the item reads 7. Renumbering must therefore search the items too and not
    // just the outputs' sources.
    generator.Items().push_back(std::make_unique<CSubProcessor>());
    generator.Items().back()->m_inputReaderId = 7;
    // A control: fed by input 3 and with no link to 7, so it has to come through unchanged.
    CDVBOutputContainer& unrelated = pane.AddOutput(22, "Unrelated", 1, 3);
    paneedit::SaveConfiguration(pane.App());
    const std::string inputsBefore = ReadFile(pane.App().InputsXmlPath());
    const std::string outputsBefore = ReadFile(pane.App().OutputsXmlPath());

    pane.Inputs().RefreshTree();
    pane.Inputs().Tree().SelectItem(pane.Inputs().ItemOf(&input));
    // Cancel after typing the new ID changes nothing, in the objects or the files.
    Then([](HWND dialog) {
        SetText(dialog, CInputSettingsDialog::kIdId, "9");
        Press(dialog, IDCANCEL);
    });
    pane.Command(panecmd::kConfigureInput);
    EXPECT_EQ(input.m_id, 7);
    EXPECT_EQ(fed.m_sourceInputId, 7);
    EXPECT_EQ(generator.Items().back()->m_inputReaderId, 7);
    EXPECT_EQ(ReadFile(pane.App().InputsXmlPath()), inputsBefore);
    EXPECT_EQ(ReadFile(pane.App().OutputsXmlPath()), outputsBefore);

    // The same typing as before, now confirmed. The input is still selected, as the cancelled run
    // changed nothing.
    Then([](HWND dialog) {
        SetText(dialog, CInputSettingsDialog::kIdId, "9");
        Press(dialog, IDOK);
    });
    pane.Command(panecmd::kConfigureInput);
    EXPECT_EQ(input.m_id, 9);
    EXPECT_EQ(fed.m_sourceInputId, 9) << "the output (and its level controller) still has its source";
    EXPECT_EQ(generator.Items().back()->m_inputReaderId, 9) << "the subtitle item still reads it";
    // This output's source stays 3 although its subtitle item was changed, so the two links are
    // handled apart.
    EXPECT_EQ(subtitled.m_sourceInputId, 3);
    EXPECT_EQ(unrelated.m_sourceInputId, 3);
    const std::string outputs = ReadFile(pane.App().OutputsXmlPath());
    // The bracket on each side of the 7 limits the match to exactly that ID; 17 or 70 would not
    // match.
    EXPECT_EQ(outputs.find("<PassTroughSourceID>7<"), std::string::npos) << outputs;
    EXPECT_EQ(outputs.find("<InputReaderID>7<"), std::string::npos) << outputs;

    // A new input given the old ID feeds nothing.
    pane.AddInput(7, "Newcomer");
    // IDs are the only link, so a link left at 7 would now silently point to the new input.
    EXPECT_EQ(fed.m_sourceInputId, 9);
}

TEST_F(SettingsDialogsTest, AddInputTakesTheNextIdAndSavesOrDestroysOnCancel)
{
    // An input without a real ID. Read as unsigned, -1 is the highest 32-bit number, and one above
    // it wraps round to 0, which is what the dialog then offers.
    pane.AddInput(-1, "Unassigned");
    pane.Inputs().RefreshTree();
    Then([](HWND dialog) { Press(dialog, IDCANCEL); });
    pane.Command(panecmd::kAddInput);
    EXPECT_EQ(pane.App().Inputs().size(), 1u) << "a cancelled input is not added";
    // The fixture adds inputs without saving, so a file here could only come from the cancelled
    // command.
    EXPECT_FALSE(std::filesystem::exists(pane.App().InputsXmlPath()));

    std::string offered;
    Then([&](HWND dialog) {
        char text[32] = {};
        ::GetDlgItemTextA(dialog, CInputSettingsDialog::kIdId, text, sizeof text);
        offered = text;
        // The offered 0 would be refused, since an ID must be above zero, so the step types a
        // usable one before OK.
        SetText(dialog, CInputSettingsDialog::kIdId, "3");
        Press(dialog, IDOK);
    });
    pane.Command(panecmd::kAddInput);
    EXPECT_EQ(offered, "0") << "after ID -1, compared unsigned, comes 0";
    ASSERT_EQ(pane.App().Inputs().size(), 2u);
    EXPECT_EQ(pane.App().Inputs().back()->m_name, "Input");
    EXPECT_EQ(pane.App().Inputs().back()->m_id, 3);
    EXPECT_TRUE(std::filesystem::exists(pane.App().InputsXmlPath()));
    // Adding an input saves the outputs too, although none was added.
    EXPECT_TRUE(std::filesystem::exists(pane.App().OutputsXmlPath()));
    EXPECT_EQ(pane.Text(pane.Inputs().Tree().GetRootItem()), "Inputs (2)");
    // 3 is the last ID in the list, but the next one is still worked out from -1 as the highest
    // unsigned value.
    EXPECT_EQ(CInputBar::NextInputId(pane.App().Inputs()), 0);
}

TEST_F(SettingsDialogsTest, ADoubleClickConfiguresOnlyWhenConfigureIsEnabled)
{
    CTSInputContainer& input = pane.AddInput(7, "Sat");
    pane.Run(input);
    pane.Inputs().RefreshTree();
    CTreeCtrlEx& tree = pane.Inputs().Tree();
    tree.SelectItem(pane.Inputs().ItemOf(&input));
    // The notification the tree sends to its parent on a double click, built by hand. It carries
    // no item, so the pane has to go by the current selection.
    NMHDR click{tree.GetSafeHwnd(), CInputBar::kTreeId, NM_DBLCLK};
    // No step is queued for this click, so if the settings opened all the same, TearDown would
    // report a dialog nobody expected.
    pane.Inputs().SendMessage(WM_NOTIFY, CInputBar::kTreeId, reinterpret_cast<LPARAM>(&click));
    EXPECT_TRUE(input.HasThread()) << "a running input is neither stopped nor configured";

    pane.AddInput(8, "Idle");
    pane.Inputs().RefreshTree();
    CTSInputContainer& idle = *pane.App().Inputs().back();
    tree.SelectItem(pane.Inputs().ItemOf(&idle));
    Then([](HWND dialog) {
        SetText(dialog, CInputSettingsDialog::kNameId, "Configured");
        Press(dialog, IDOK);
    });
    // The same structure serves again, because it names the tree and not an item; the new
    // selection makes it apply to the idle input.
    pane.Inputs().SendMessage(WM_NOTIFY, CInputBar::kTreeId, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(idle.m_name, "Configured");
}

TEST_F(SettingsDialogsTest, AnInputDroppedOnTheOutputsMakesAPasstroughOutput)
{
    CTSInputContainer& input = pane.AddInput(7, "Sat");
    pane.AddOutput(2, "Existing", 0, -1);
    pane.Inputs().RefreshTree();
    pane.Outputs().RefreshTree();
    CTreeCtrlEx& inputs = pane.Inputs().Tree();
    // Sends what a finished drag sends: the tree it came from and the item dropped. The pane needs
    // the tree to tell an input from an item of its own.
    auto drop = [&](CTreeCtrlEx& source, HTREEITEM item) {
        pane.Outputs().SendMessage(UM_INPUT_DROPPED, reinterpret_cast<WPARAM>(&source),
                                   reinterpret_cast<LPARAM>(item));
    };
    // Neither drop has a step queued, so a settings dialog opened by mistake would be noticed as
    // well as an added output.
    drop(inputs, inputs.GetRootItem());
    drop(pane.Outputs().Tree(), pane.Outputs().ItemOf(pane.App().Outputs().front().get()));
    EXPECT_EQ(pane.App().Outputs().size(), 1u) << "the header and an outputs-tree item make nothing";

    pane.App().Settings().m_useConfigPassword = 1;
    drop(inputs, pane.Inputs().ItemOf(&input));
    EXPECT_EQ(pane.App().Outputs().size(), 1u) << "not without login";
    pane.App().Settings().m_useConfigPassword = 0;

    {
        ScriptedMessageBoxAnswerer answers;
        answers.Expect(panecmd::kVantorelRefusal, MessageBoxAnswer{IDOK});
        // Left in the queue on purpose: had the dialog opened, this step would have closed it and
        // the count below would be 0. It is cleared afterwards, or TearDown would report it.
        Then([](HWND dialog) { Press(dialog, IDCANCEL); });  // an output's settings must not open
        pane.App().Settings().m_vantorelEnabled = 1;
        drop(inputs, pane.Inputs().ItemOf(&input));
        pane.App().Settings().m_vantorelEnabled = 0;
        EXPECT_EQ(answers.Remaining(), 0u) << "the hand-over refusal is said";
        EXPECT_EQ(pane.Frame().steps.size(), 1u) << "no settings dialog opened";
        pane.Frame().steps.clear();
    }
    EXPECT_EQ(pane.App().Outputs().size(), 1u) << "not while monitoring is handed over";

    std::string caption;
    Then([&](HWND dialog) {
        char text[64] = {};
        ::GetWindowTextA(dialog, text, sizeof text);
        caption = text;
        Press(dialog, IDOK);
    });
    drop(inputs, pane.Inputs().ItemOf(&input));
    EXPECT_EQ(caption, "Configure Output");
    ASSERT_EQ(pane.App().Outputs().size(), 2u);
    const CDVBOutputContainer& made = *pane.App().Outputs().back();
    EXPECT_EQ(made.m_outputType, 1);
    EXPECT_EQ(made.m_sourceInputId, 7);
    // One above the existing output 2, although 1 is free as well.
    EXPECT_EQ(made.m_id, 3);
    EXPECT_EQ(pane.Text(pane.Outputs().Tree(), pane.Outputs().ItemOf(&made)), "0003 Output (Passtrough: 0007 Sat)");
}

// Picks the plug-in by name in the dialog's list.
void ChoosePlugin(HWND dialog, int id, const char* name)
{
    // A start of -1 searches the list from its first entry, and the whole name has to match, so
    // "Scripted Input" does not stop at "File Scripted Input". A name that is not found gives a
    // negative index, and the check then leaves this helper but not the step that called it.
    const LRESULT index = ::SendDlgItemMessageA(dialog, id, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(name));
    ASSERT_GE(index, 0) << name;
    ::SendDlgItemMessageA(dialog, id, CB_SETCURSEL, WPARAM(index), 0);
}

// How often the plug-ins logged the line.
long Logged(const char* logPath, const std::string& line)
{
    // Counts whole lines that are equal to the text, so a longer line that contains it is not
    // counted.
    const std::vector<std::string> lines = plugintest::ReadLines(logPath);
    return std::count(lines.begin(), lines.end(), line);
}

struct CConfigureCase {
    const char* stored;   // the plug-in the object names
    const char* answer;   // what the plug-in's dialog answers
    int close;            // IDOK or IDCANCEL
    bool taken;           // the plug-in's parameters reach the object
    bool firstDevice;     // Actdevice back to 0
    const char* why;
};

// The parameters set in the plug-in's dialog arrive when both that dialog and the settings are
// confirmed; the last two rows break one of the two each. In the second row the stored plug-in is
// replaced by another, so the old device number means nothing and goes back to 0.
const CConfigureCase kConfigureCases[] = {
    {"Scripted Input", "config 1", IDOK, true, false, "confirmed, same plug-in"},
    {"Gone Input", "config 1", IDOK, true, true, "confirmed for another plug-in"},
    {"Scripted Input", "config 0", IDOK, false, false, "the plug-in's dialog cancelled"},
    {"Scripted Input", "config 1", IDCANCEL, false, false, "confirmed, then the settings cancelled"},
};

TEST_F(SettingsDialogsTest, AnInputPluginsOwnDialogChangesItsParametersOnlyThroughOk)
{
    for (const CConfigureCase& c : kConfigureCases) {
        SCOPED_TRACE(c.why);
        // The number of inputs grows with each row, so size plus one gives an ID that is still
        // free.
        CTSInputContainer& input = pane.AddPluginInput(int(pane.App().Inputs().size()) + 1, "Sat", c.answer);
        input.m_pluginName = c.stored;
        // 3 and 100 differ from what the plug-in's dialog sets, 12345 and 27500, and from 0, so a
        // value kept, taken or reset can be told apart.
        input.m_deviceParameters.Actdevice = 3;
        input.m_deviceParameters.Frequency = 100;
        // Counted beforehand because the log may hold lines from earlier rows; the check further
        // down asks for exactly one more.
        const long before = Logged(input.m_deviceParameters.szIPAddress, "ConfigDialog window");
        Then([&](HWND dialog) {
            // The plug-in is chosen before Configure is pressed, so the dialog that opens is that
            // plug-in's. It needs no step of its own, as the row's answer decides how it ends.
            ChoosePlugin(dialog, CInputSettingsDialog::kPluginId, "Scripted Input");
            Press(dialog, CInputSettingsDialog::kConfigureId);
            Press(dialog, c.close);
        });
        CInputSettingsDialog dialog(input, pane.App(), &pane.Inputs());
        EXPECT_EQ(dialog.DoModal(), c.close);
        EXPECT_EQ(Logged(input.m_deviceParameters.szIPAddress, "ConfigDialog window"), before + 1)
            << "over the settings dialog";
        EXPECT_EQ(input.m_deviceParameters.Frequency, c.taken ? 12345 : 100);
        EXPECT_EQ(input.m_deviceParameters.Symbolrate, c.taken ? 27500 : 0);
        EXPECT_EQ(input.m_deviceParameters.Actdevice, c.close == IDOK && c.firstDevice ? 0 : 3);
    }
}

TEST_F(SettingsDialogsTest, AnOutputPluginsOwnDialogChangesItsParametersOnlyThroughOk)
{
    for (const CConfigureCase& c : kConfigureCases) {
        SCOPED_TRACE(c.why);
        CDVBOutputContainer& output = pane.AddPluginOutput(int(pane.App().Outputs().size()) + 1, "Out", -1);
        plugintest::SetText(output.m_parameters.szLastChannel, c.answer);
        // The table is written with the names of the input plug-ins, so the listed one is
        // translated to its output counterpart. "Gone Input" can stay, since it stands for a
        // plug-in that is not in the list. The std::string makes this a comparison of texts and
        // not of pointers.
        output.m_pluginName = std::string(c.stored) == "Scripted Input" ? "Capture Output" : c.stored;
        output.m_parameters.Actdevice = 3;
        output.m_parameters.Frequency = 100;
        const long before = Logged(output.m_parameters.szIPAddress, "ConfigDialog window");
        Then([&](HWND dialog) {
            ChoosePlugin(dialog, COutputSettingsDialog::kPluginId, "Capture Output");
            Press(dialog, COutputSettingsDialog::kConfigureId);
            Press(dialog, c.close);
        });
        COutputSettingsDialog dialog(output, pane.App(), &pane.Outputs());
        EXPECT_EQ(dialog.DoModal(), c.close);
        EXPECT_EQ(Logged(output.m_parameters.szIPAddress, "ConfigDialog window"), before + 1)
            << "over the settings dialog";
        EXPECT_EQ(output.m_parameters.Frequency, c.taken ? 12345 : 100);
        EXPECT_EQ(output.m_parameters.Actdevice, c.close == IDOK && c.firstDevice ? 0 : 3);
    }
}

}  // namespace
