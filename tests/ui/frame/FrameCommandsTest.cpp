// When the main window's commands are enabled, checked or marked: one table
// over the configuration password, login, hand-over, processing, the panes'
// current items, print preview and the look.
#include <gtest/gtest.h>

#include "ui/frame/FrameCommands.h"

namespace {

using framecmd::CFrameContext;
using framecmd::Mark;

// The starting point of the table: no password in use, nothing started, nothing handed over and no
// current input or output.
CFrameContext Unlocked()
{
    return CFrameContext{};
}

// A password is in use and nobody has logged in, which is what blocks the protected commands.
CFrameContext Locked()
{
    CFrameContext c;
    c.useConfigPassword = true;
    return c;
}

// Built on Locked, because a login only matters while a password is in use.
CFrameContext LoggedIn()
{
    CFrameContext c = Locked();
    c.loggedIn = true;
    return c;
}

// Handing over blocks editing of inputs and outputs but leaves the preferences open, as the table
// below shows.
CFrameContext HandedOver()
{
    CFrameContext c;
    c.vantorelEnabled = true;
    return c;
}

CFrameContext Started()
{
    CFrameContext c;
    c.processingStarted = true;
    return c;
}

// Adds a current input to any other state, so conditions can be combined: WithInput(false, true,
// true, Locked()) is a stopped input that is the only one in its list, behind a password. The
// leading true in the braces says that there is a current item.
CFrameContext WithInput(bool runs, bool first, bool last, CFrameContext c = CFrameContext{})
{
    c.input = framecmd::CItemContext{true, runs, first, last};
    return c;
}

// As WithInput, but the item's running flag is fixed at false; the output rows vary only position
// and surrounding state.
CFrameContext WithOutput(bool first, bool last, CFrameContext c = CFrameContext{})
{
    c.output = framecmd::CItemContext{true, false, first, last};
    return c;
}

struct EnableCase {
    UINT id;
    CFrameContext context;
    bool enabled;
    // Shown with a failure, since the bare command number says little.
    const char* why;
};

TEST(FrameCommandsTest, EnableStatesFollowLoginHandOverProcessingAndSelection)
{
    // Rows for one command stand together and mostly change one condition at a time. Login and
    // logout are never both enabled, and without a password neither is. Configuring needs a
    // current input that is stopped, with processing stopped too. Inputs may be added while
    // started, outputs may not. Deleting an input needs a selection, deleting an output does not.
    // A move needs a current item that is not already at that end of its list.
    const EnableCase cases[] = {
        {32871, Unlocked(), true, "preferences without a password"},
        {32871, Locked(), false, "preferences locked"},
        {32871, LoggedIn(), true, "preferences after login"},
        {32871, HandedOver(), true, "preferences are not an input or output edit"},
        {32946, Unlocked(), false, "login without a password"},
        {32947, Unlocked(), false, "logout without a password"},
        {32946, Locked(), true, "login while locked"},
        {32947, Locked(), false, "logout while locked"},
        {32946, LoggedIn(), false, "login when logged in"},
        {32947, LoggedIn(), true, "logout when logged in"},
        {32853, Unlocked(), false, "configure without a selected input"},
        {32853, WithInput(false, true, true), true, "configure a stopped input"},
        {32853, WithInput(true, true, true), false, "configure a running input"},
        {32853, WithInput(false, true, true, Started()), false, "configure while started"},
        {32853, WithInput(false, true, true, HandedOver()), false, "configure handed over"},
        {32853, WithInput(false, true, true, Locked()), false, "configure locked"},
        {32853, WithInput(false, true, true, LoggedIn()), true, "configure after login"},
        {32860, Unlocked(), true, "add input without selection"},
        {32860, Started(), true, "add input while started"},
        {32860, HandedOver(), false, "add input handed over"},
        {32860, Locked(), false, "add input locked"},
        {32861, Unlocked(), false, "delete input without selection"},
        {32861, WithInput(true, true, true), true, "delete a running input"},
        {32861, WithInput(false, true, true, HandedOver()), false, "delete input handed over"},
        {32911, WithInput(false, true, false), false, "the first input moves no higher"},
        {32911, WithInput(false, false, false), true, "a middle input moves up"},
        {32912, WithInput(false, false, true), false, "the last input moves no lower"},
        {32912, WithInput(false, false, false), true, "a middle input moves down"},
        {32911, Unlocked(), false, "move up without selection"},
        {32912, WithInput(false, false, false, Locked()), false, "move down locked"},
        {32958, Unlocked(), true, "add output"},
        {32958, Started(), false, "add output while started"},
        {32958, HandedOver(), false, "add output handed over"},
        {32958, Locked(), false, "add output locked"},
        {32959, Unlocked(), true, "delete output"},
        {32959, Started(), true, "delete output while started"},
        {32959, HandedOver(), false, "delete output handed over"},
        {32960, WithOutput(true, false), false, "the first output moves no higher"},
        {32960, WithOutput(false, true), true, "the last output moves up"},
        {32961, WithOutput(false, true), false, "the last output moves no lower"},
        {32961, WithOutput(true, false), true, "the first output moves down"},
        {32960, Unlocked(), false, "move output without selection"},
        {32961, WithOutput(true, false, Locked()), false, "move output locked"},
    };
    for (const EnableCase& c : cases) {
        SCOPED_TRACE(c.why);
        const auto state = framecmd::FrameCommandState(c.id, c.context);
        // An empty state must stop the test here, because the lines below read through it.
        ASSERT_TRUE(state.has_value()) << c.id;
        EXPECT_EQ(state->enabled, c.enabled) << c.id;
        // These commands only act; none of them shows a check or radio mark.
        EXPECT_EQ(state->mark, Mark::kNone);
    }
}

TEST(FrameCommandsTest, StartStopAndTheListCommandsAreAlwaysEnabled)
{
    // Puts together what disables other commands: locked, handed over, started, in print preview
    // and with no current item. If these commands are enabled here, none of those conditions is
    // blocking them.
    CFrameContext worst = Locked();
    worst.vantorelEnabled = true;
    worst.processingStarted = true;
    worst.printPreview = true;
    // The u suffix gives the list elements the type unsigned int, which is what UINT is, so no
    // conversion narrows.
    for (const UINT id : {32856u, 32857u, 32974u, 32975u, 32978u, 32979u}) {
        SCOPED_TRACE(id);
        const auto state = framecmd::FrameCommandState(id, worst);
        ASSERT_TRUE(state.has_value());
        EXPECT_TRUE(state->enabled);
    }
}

TEST(FrameCommandsTest, PaneTogglesAreCheckedWhileShownAndDisabledInPrintPreview)
{
    struct Case {
        UINT id;
        // A pointer to the member that tells whether the pane is shown, so one loop can serve
        // three panes with different flags.
        bool CFrameContext::*shown;
    };
    for (const Case& c : {Case{32869, &CFrameContext::inputsShown}, Case{32957, &CFrameContext::outputsShown},
                          Case{32804, &CFrameContext::logShown}}) {
        SCOPED_TRACE(c.id);
        for (const bool shown : {false, true}) {
            for (const bool preview : {false, true}) {
                CFrameContext context;
                // Member access binds tighter than ".*", so this sets the flag that c.shown points
                // to, within context.
                context.*c.shown = shown;
                context.printPreview = preview;
                const auto state = framecmd::FrameCommandState(c.id, context);
                ASSERT_TRUE(state.has_value());
                // Print preview takes away the command but not its mark: a shown pane stays
                // checked while its toggle is disabled.
                EXPECT_EQ(state->enabled, !preview);
                // The kind of mark is the same for a hidden pane; only the marked flag below goes
                // on and off.
                EXPECT_EQ(state->mark, Mark::kCheck);
                EXPECT_EQ(state->marked, shown);
            }
        }
    }
}

TEST(FrameCommandsTest, TheCurrentLookCarriesTheRadioMark)
{
    // Locked on purpose: choosing a look needs no login, so each of them must stay enabled.
    CFrameContext context = Locked();
    context.look = 32833;
    // Both ends are included, which makes 17 looks. With 32833 current only that one may be
    // marked; the other 16 are radio commands without their mark.
    for (UINT id = 32826; id <= 32842; ++id) {
        SCOPED_TRACE(id);
        const auto state = framecmd::FrameCommandState(id, context);
        ASSERT_TRUE(state.has_value());
        EXPECT_TRUE(state->enabled);
        EXPECT_EQ(state->mark, Mark::kRadio);
        EXPECT_EQ(state->marked, id == 32833);
    }
}

TEST(FrameCommandsTest, TheStudio2010LookCarriesTheRadioMarkWhileCurrent)
{
    CFrameContext context = Locked();
    // Asks about the same command twice, once while it is current and once while its neighbour
    // 32835 is, so neither a fixed answer nor a mix-up of the two ids would pass.
    for (const UINT current : {32836u, 32835u}) {
        context.look = current;
        const auto state = framecmd::FrameCommandState(32836, context);
        ASSERT_TRUE(state.has_value());
        EXPECT_EQ(state->mark, Mark::kRadio);
        EXPECT_EQ(state->marked, current == 32836u) << current;
    }
}

TEST(FrameCommandsTest, OtherIdsAreNotTheFramesToUpdate)
{
    // 32825 and 32843 lie just outside the range of looks, so they pin both of its ends. An empty
    // result means that the id is not handled here, which differs from a command that is handled
    // but disabled.
    for (const UINT id : {32825u, 32843u, 32877u, 32918u, 32951u, 32962u, 57665u})
        EXPECT_FALSE(framecmd::FrameCommandState(id, CFrameContext{}).has_value()) << id;
}

}  // namespace
