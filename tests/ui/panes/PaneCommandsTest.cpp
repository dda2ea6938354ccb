// When the panes' commands are enabled: one table per pane over the login rule,
// Vantorel, processing started, the selection and its place in the list, and
// the processor kinds an output already has.
#include <gtest/gtest.h>

#include "engine/ProcessorGlobal.h"
#include "ui/panes/PaneCommands.h"

using namespace panecmd;

namespace {

// One word carries a row's whole state: the first five bits go to App, the rest to Selection, and
// a bit left out means false. For example, kCurrent | kStarted is 0x28, a current item in an
// application that has started processing.
enum EFlag : unsigned {
    kPassword = 1u << 0,   // UseConfigPassword
    kLoggedIn = 1u << 1,
    kVantorel = 1u << 2,
    kStarted = 1u << 3,
    kMirror = 1u << 4,
    kCurrent = 1u << 5,
    kRuns = 1u << 6,
    kFirst = 1u << 7,
    kLast = 1u << 8,
    kProcessorItem = 1u << 9,
    kMonitored = 1u << 10,
};

// One row of a rule table. The rows are filled by position, so the order of these fields is the
// column order of both tables below, and a field added in the middle shifts the columns after it.
struct CRuleCase {
    UINT id;
    unsigned flags;
    int processorType;  // a type the current output has, or -1
    bool enabled;
    // Printed after the command id when the expectation fails; it has no part in the check.
    const char* why;
};

// CAppContext is filled by position as well, so these five values must stay in the order of its
// members. All of them are bool, and two of them swapped would still compile and test the wrong
// rule.
CAppContext App(unsigned flags)
{
    return CAppContext{(flags & kPassword) != 0, (flags & kLoggedIn) != 0, (flags & kVantorel) != 0,
                       (flags & kStarted) != 0, (flags & kMirror) != 0};
}

// Copies the bits one by one and checks no combination, so a row may describe a state such as
// kProcessorItem without kCurrent. Both panes' tables share it; the inputs table leaves the
// processor type at -1 throughout.
CSelectionContext Selection(unsigned flags, int processorType)
{
    CSelectionContext selection;
    selection.hasCurrent = (flags & kCurrent) != 0;
    selection.currentRuns = (flags & kRuns) != 0;
    selection.isFirst = (flags & kFirst) != 0;
    selection.isLast = (flags & kLast) != 0;
    selection.processorSelected = (flags & kProcessorItem) != 0;
    selection.currentMonitored = (flags & kMonitored) != 0;
    // -1 leaves the set as it was constructed. Without this test the cast would turn -1 into the
    // largest size_t and set a position far out of range. Zero passes as a type, and a row can
    // name one type at most.
    if (processorType >= 0)
        selection.processorTypes.set(size_t(processorType));
    return selection;
}

// Neighbouring rows tend to differ in one bit, so a failure points at one rule. For
// kConfigureInput, kCurrent alone is enabled, adding kPassword disables it, and adding kLoggedIn
// enables it again: the login counts just while the password is on.
TEST(PaneCommands, InputsPaneRules)
{
    // A command that ignores a rule needs a row too: kStartInput stays enabled with kVantorel |
    // kPassword, although either bit alone disables kAddInput.
    const CRuleCase cases[] = {
        {kConfigureInput, kCurrent, -1, true, "a stopped current input"},
        {kConfigureInput, 0, -1, false, "no current input"},
        {kConfigureInput, kCurrent | kRuns, -1, false, "never configures a running input"},
        {kConfigureInput, kCurrent | kStarted, -1, false, "nor while processing is started"},
        {kConfigureInput, kCurrent | kVantorel, -1, false, "Vantorel drives the configuration"},
        {kConfigureInput, kCurrent | kPassword, -1, false, "password without login"},
        {kConfigureInput, kCurrent | kPassword | kLoggedIn, -1, true, "password and logged in"},
        {kAddInput, 0, -1, true, "add needs no selection"},
        {kAddInput, kStarted, -1, true, "and may run while processing"},
        {kAddInput, kVantorel, -1, false, "but not under Vantorel"},
        {kAddInput, kPassword, -1, false, "nor without login"},
        {kDeleteInput, kCurrent | kRuns | kStarted, -1, true, "delete stops what runs"},
        {kDeleteInput, 0, -1, false, "delete needs a current input"},
        {kMoveInputUp, kCurrent | kLast, -1, true, "the last may go up"},
        {kMoveInputUp, kCurrent | kFirst, -1, false, "the first may not"},
        {kMoveInputDown, kCurrent | kFirst, -1, true, "the first may go down"},
        {kMoveInputDown, kCurrent | kFirst | kLast, -1, false, "a lone input is also the last"},
        {kMoveInputDown, kCurrent | kVantorel, -1, false, "Vantorel"},
        {kStartInput, kCurrent, -1, true, "start a stopped input"},
        {kStartInput, kCurrent | kRuns, -1, false, "not a running one"},
        {kStartInput, kCurrent | kVantorel | kPassword, -1, true, "start knows no login rule"},
        {kStopInput, kCurrent | kRuns, -1, true, "stop a running input"},
        {kStopInput, kCurrent, -1, false, "not a stopped one"},
        {kExpandAllInputs, kVantorel | kPassword, -1, true, "always"},
        {kCollapseInputList, 0, -1, true, "always"},
        {kInputToolbar, 0, -1, true, "always"},
    };
    for (const CRuleCase& c : cases) {
        const auto state = InputCommandState(c.id, App(c.flags), Selection(c.flags, c.processorType));
        // The next line dereferences the optional, so an unknown id has to end the test here. A
        // wrong enabled value is an EXPECT instead, and the remaining rows still run.
        ASSERT_TRUE(state.has_value()) << c.id;
        EXPECT_EQ(state->enabled, c.enabled) << c.id << ": " << c.why;
    }
    // A command of the other pane gives an empty optional, not a disabled state, which lets a
    // caller tell the two answers apart.
    EXPECT_FALSE(InputCommandState(kAddOutput, App(0), Selection(0, -1)).has_value());
}

// Here the processor type column matters. Some kinds may occur once per output:
// kAddAudioLevelController is disabled when the output has kProcessorAudioLevelController but
// stays enabled when it has kProcessorRecorder. Recorders and subtitle generators may repeat, so
// their own type being present changes nothing.
TEST(PaneCommands, OutputsPaneRules)
{
    // Started processing separates two groups: it disables kAddOutput, while kAddRaiPatcher stays
    // enabled even with kStarted | kVantorel.
    const CRuleCase cases[] = {
        {kConfigureOutput, kCurrent, -1, true, "the selected item's output"},
        {kConfigureOutput, kCurrent | kVantorel | kRuns, -1, true, "processors are configured under Vantorel too"},
        {kConfigureOutput, 0, -1, false, "the header"},
        {kConfigureOutput, kCurrent | kPassword, -1, false, "login rule"},
        {kAddOutput, 0, -1, true, "add output"},
        {kAddOutput, kStarted, -1, false, "not while processing is started"},
        {kAddOutput, kVantorel, -1, false, "Vantorel"},
        {kDeleteOutput, 0, -1, true, "delete asks for nothing more"},
        {kDeleteOutput, kPassword | kLoggedIn, -1, true, "logged in"},
        {kDeleteOutput, kVantorel, -1, false, "Vantorel"},
        {kMoveOutputUp, kCurrent | kFirst, -1, false, "the first"},
        {kMoveOutputDown, kCurrent | kFirst, -1, true, "the first goes down"},
        {kMoveOutputDown, kCurrent | kLast, -1, false, "the last"},
        {kAddAudioLevelController, kCurrent, -1, true, "no controller yet"},
        {kAddAudioLevelController, kCurrent, kProcessorAudioLevelController, false, "one already"},
        {kAddAudioLevelController, kCurrent, kProcessorRecorder, true, "another kind present"},
        {kAddAudioLevelController, 0, -1, false, "no current output"},
        {kAddRaiPatcher, kCurrent, kProcessorRandomAccessPatcher, false, "one already"},
        {kAddRaiPatcher, kCurrent | kStarted | kVantorel, -1, true, "processors need no stopped system"},
        {kAddSdtGenerator, kCurrent, kProcessorSdtGenerator, false, "one already"},
        {kAddSdtGenerator, kCurrent | kPassword, -1, false, "login rule"},
        {kAddRecorder, kCurrent, kProcessorRecorder, true, "recorders repeat"},
        {kAddRecorder, 0, -1, true, "even without a current output"},
        {kAddSubtitleGenerator, kCurrent, kProcessorSubtitle, true, "subtitle generators repeat"},
        {kAddSubtitleGenerator, kPassword, -1, false, "login rule"},
        {kAddTeletextTranscoder, kCurrent, -1, false, "never"},
        {kAddPsiGenerator, kCurrent, -1, false, "never"},
        {kAddEpgGenerator, kCurrent, -1, false, "never"},
        {kAddTestImageGenerator, kCurrent, -1, false, "never"},
        {kDeleteProcessor, kCurrent | kProcessorItem, -1, true, "a processor item"},
        {kDeleteProcessor, kCurrent, -1, false, "an output item"},
        {kDeleteProcessor, kProcessorItem | kPassword, -1, false, "login rule"},
        {kMonitorOutput, kCurrent | kRuns | kMirror, -1, true, "a running output with the mirror on"},
        {kMonitorOutput, kCurrent | kMirror, -1, false, "a stopped output"},
        {kMonitorOutput, kCurrent | kRuns, -1, false, "the mirror off"},
        {kMonitorOutput, kCurrent | kRuns | kMirror | kPassword, -1, false, "login rule"},
        {kExpandOutputList, kPassword, -1, true, "always"},
        {kCollapseOutputList, 0, -1, true, "always"},
    };
    for (const CRuleCase& c : cases) {
        // The same flags go to both helpers, and each reads just its own bits, so a row needs no
        // separate columns for application and selection.
        const auto state = OutputCommandState(c.id, App(c.flags), Selection(c.flags, c.processorType));
        ASSERT_TRUE(state.has_value()) << c.id;
        EXPECT_EQ(state->enabled, c.enabled) << c.id << ": " << c.why;
    }
    EXPECT_FALSE(OutputCommandState(kAddInput, App(0), Selection(0, -1)).has_value());
}

// The results are dereferenced unchecked, which relies on kMonitorOutput being a command
// OutputCommandState knows, as the table above asserts.
TEST(PaneCommands, MonitorShowsItsCheckWhileTheOutputIsMonitored)
{
    // The two calls differ in kMonitored alone, and both describe an output for which the command
    // is enabled. The check mark therefore has to come from the monitoring and not from the
    // enabled state.
    EXPECT_TRUE(OutputCommandState(kMonitorOutput, App(kMirror), Selection(kCurrent | kRuns | kMonitored, -1))->checked);
    EXPECT_FALSE(OutputCommandState(kMonitorOutput, App(kMirror), Selection(kCurrent | kRuns, -1))->checked);
}

}  // namespace
