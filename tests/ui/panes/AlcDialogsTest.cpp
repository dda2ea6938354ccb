// The audio level controller dialogs over a test-filled source input: the rows
// and their service texts, adding, updating, deleting and clearing PIDs with
// their levels, picking programs or components in "Select Audio Services",
// the outputs pane's Configure of a controller, and both dialogs' pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "PaneFixture.h"
#include "PaneSections.h"
#include "core/AppSettings.h"
#include "engine/DVBOutputContainer.h"
#include "engine/PsiTableSet.h"
#include "engine/TSInputContainer.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "platform/testkit/PixelCanvas.h"
#include "processors/ProcessorAudioLevelController.h"
#include "ui/panes/ALCSettings.h"
#include "ui/panes/AlcSelectServices.h"
#include "ui/panes/AlcTable.h"
#include "ui/panes/PaneCommands.h"

namespace {

using marlevo::testkit::ScriptedMessageBoxAnswerer;
using panetest::PaneFixture;
using panetest::Press;
using panetest::SetText;

// Tolerance 2: the dialogs are drawn by this process alone on the bundled
// faces; the margin covers rounding in the image lists' masked blits.
constexpr int kGoldenTolerance = 2;
// The ID of the "Source" input that SetUp adds. Tests use kSourceId + 1 where they need an ID that
// differs from it, either with no input behind it or for a second input of their own.
constexpr int kSourceId = 5;

// The controller dialog whose nested "Select Audio Services" waits on the
// frame's script like the dialog itself.
class CScriptedAlcSettings : public CALCSettings {
public:
    // The outputs pane becomes the dialog's parent, while the frame's window is remembered
    // separately, because the idle messages of a nested dialog must be handed to it.
    CScriptedAlcSettings(CProcessorAudioLevelController& controller, PaneFixture& pane, int sourceId)
        : CALCSettings(controller, pane.App(), sourceId, &pane.Outputs()), m_frame(pane.Owner())
    {
    }

protected:
    // Windows sends WM_ENTERIDLE to the owner of a modal dialog whose message queue has run empty.
    // For the nested picker that is this dialog, so the message has to be passed on by hand for
    // the frame to run its next step. Without that, nothing would close the picker and its DoModal
    // would not return.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Message and parameters go on unchanged, since lParam carries the handle of the dialog
        // that is idling, and that dialog is the one the step has to act on.
        if (message == WM_ENTERIDLE)
            return ::SendMessageA(m_frame, message, wParam, lParam);
        return CALCSettings::WindowProc(message, wParam, lParam);
    }

private:
    // Borrowed from the fixture, which outlives the dialog; nothing here destroys it.
    HWND m_frame;
};

// Joins the three columns PID, service and level with bars, so a whole list compares as one
// vector: PID 258 at level 7 reads "0258|News deu|7". The rows keep the list's own order, so a
// comparison checks the sorting too.
std::vector<std::string> Rows(CListCtrl& list)
{
    std::vector<std::string> rows;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        rows.push_back(std::string(list.GetItemText(row, 0)) + "|" + std::string(list.GetItemText(row, 1)) + "|" +
                       std::string(list.GetItemText(row, 2)));
    }
    return rows;
}

// Reads a dialog field as text. An empty field gives "", and anything longer than 63 characters
// would be cut, which the short PIDs and levels here do not reach.
std::string Text(HWND dialog, int id)
{
    char text[64] = {};
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// FromHandlePermanent finds the wrapper object the dialog itself attached to the control, not a
// temporary CWnd, and so the cast to CTreeCtrlEx can succeed. The reference is good only while the
// dialog is open, so fetch it inside a step.
CTreeCtrlEx& ServicesTree(HWND dialog)
{
    return *dynamic_cast<CTreeCtrlEx*>(CWnd::FromHandlePermanent(::GetDlgItem(dialog, CAlcSelectServices::kTreeId)));
}

// Flattens the two levels of the tree in display order: a program's text, then its components
// indented by two blanks. Deeper levels would not be visited.
std::vector<std::string> TreeTexts(CTreeCtrlEx& tree)
{
    std::vector<std::string> texts;
    for (HTREEITEM program = tree.GetRootItem(); program != nullptr; program = tree.GetNextSiblingItem(program)) {
        texts.push_back(std::string(tree.GetItemText(program)));
        for (HTREEITEM child = tree.GetChildItem(program); child != nullptr; child = tree.GetNextSiblingItem(child))
            texts.push_back("  " + std::string(tree.GetItemText(child)));
    }
    return texts;
}

// Counts from zero: index 2 moves on twice from the first child and returns the third. With too
// few children the result is null.
HTREEITEM Child(CTreeCtrlEx& tree, HTREEITEM parent, int index)
{
    HTREEITEM item = tree.GetChildItem(parent);
    while (item != nullptr && index-- > 0)
        item = tree.GetNextSiblingItem(item);
    return item;
}

// Sets the selected state without moving the caret, so further items can be marked beside the one
// SelectItem chose. The picker tests depend on that difference between caret and selection.
void MarkSelected(CTreeCtrlEx& tree, HTREEITEM item)
{
    tree.SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
}

class AlcDialogsTest : public ::testing::Test {
protected:
    // Feeds three programs: "News" with one video and three audio streams, "Radio" with two audio
    // streams, and "Data" with video alone. The expected PIDs and texts in the tests follow from
    // this table, so a change here reaches nearly all of them.
    void SetUp() override
    {
        // An ISO 639 language descriptor: tag 0x0A, length 4, the three letters and an audio type
        // byte. It is the source of "deu" in the row texts.
        const std::vector<uint8_t> german{0x0A, 4, 'd', 'e', 'u', 0};
        std::vector<uint8_t> ac3German = german;
        // Tag 0x6A is the DVB AC-3 descriptor. Stream type 0x06 only says private data, so this
        // descriptor is what makes PID 0x103 an AC-3 stream.
        ac3German.insert(ac3German.end(), {0x6A, 1, 0});
        CTSInputContainer& source = pane.AddInput(kSourceId, "Source");
        panetest::FeedTables(source, 0x1234,
                             {{1, 0x100, 0x101,
                               {{0x02, 0x101, {}}, {0x03, 0x102, german}, {0x06, 0x103, ac3German}, {0x04, 0x104, {}}}},
                              {2, 0x200, 0x201, {{0x03, 0x201, {}}, {0x0F, 0x202, {}}}},
                              {3, 0x300, 0x301, {{0x02, 0x301, {}}}}},  // no audio
                             {{1, "News", false}, {2, "Radio", false}, {3, "Data", false}});
    }
    // Both checks catch a script that went out of step with the dialogs: a box that opened without
    // a step for it, or a step whose dialog did not open.
    void TearDown() override
    {
        EXPECT_EQ(pane.Frame().unexpected, 0) << "a dialog nobody expected";
        EXPECT_TRUE(pane.Frame().steps.empty()) << "steps left over";
        pane.App().Settings().m_showPidsInHeximal = 0;
    }
    // Steps run in the order they were queued, each on an open modal dialog. Queue them before the
    // call that opens the dialog, because DoModal blocks until a step closes it.
    void Then(std::function<void(HWND)> step) { pane.Frame().steps.push_back(std::move(step)); }
    // Runs the controller dialog on the steps given, then OK.
    void RunDialog(int sourceId, std::function<void(HWND, CALCSettings&)> steps)
    {
        // The dialog is built anew for every call but works on the fixture's controller, so PIDs
        // and levels carry over from one run to the next within a test.
        CScriptedAlcSettings dialog(controller, pane, sourceId);
        // Capturing by reference is sound because DoModal returns only after this step has pressed
        // OK, while both the dialog and the steps argument are still alive.
        Then([&](HWND window) {
            steps(window, dialog);
            Press(window, IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }

    // The tests inspect this controller directly after driving the dialog. It belongs to no
    // output, except that the Configure test makes a separate one that does.
    PaneFixture pane;
    CProcessorAudioLevelController controller;
};

// The PIDs are enabled out of order, 0x103 before 0x102, yet the rows are expected in ascending
// order. PIDs show as four decimal digits: 0x102 is "0258" and 0x999 is "2457".
TEST_F(AlcDialogsTest, RowsNameTheServiceOfTheirPid)
{
    alctable::EnablePid(controller, 0x103, -20);
    alctable::EnablePid(controller, 0x102, 7);
    alctable::EnablePid(controller, 0x202);
    alctable::EnablePid(controller, 0x999);
    controller.SetLevel(19, 4);  // below 20: never a row
    const std::vector<std::string> notPassTrough = {
        "0258|Not Pass trough Source!|7", "0259|Not Pass trough Source!|-20", "0514|Not Pass trough Source!|0",
        "2457|Not Pass trough Source!|0"};
    // Source ID -1 and an ID without an input must give the same rows. With the real source, a PID
    // that none of its programs lists still gets a row, named "Unknown!".
    const struct {
        int sourceId;
        std::vector<std::string> rows;
    } cases[] = {
        {-1, notPassTrough},
        {kSourceId + 1, notPassTrough},  // no input with that ID
        {kSourceId, {"0258|News deu|7", "0259|News deu AC3|-20", "0514|Radio AAC|0", "2457|Unknown!|0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sourceId);
        // The dialog must open with no row selected and an empty PID field, so that Update and
        // Delete have no target until a row is chosen.
        RunDialog(c.sourceId, [&](HWND window, CALCSettings& dialog) {
            EXPECT_EQ(Rows(dialog.List()), c.rows);
            EXPECT_EQ(dialog.List().GetNextItem(-1, LVNI_SELECTED), -1);
            EXPECT_EQ(Text(window, CALCSettings::kPidId), "");
        });
    }
}

// The accepted PIDs are 20 to 8191 and the accepted adjustments -30 to 30, both ends included.
// Input outside them, or with text after the number, brings a message box and leaves the
// controller as it was.
TEST_F(AlcDialogsTest, AddTakesPidsAndAdjustmentsWithinTheirBounds)
{
    const struct {
        const char* pid;
        int pidNumber;  // the PID the row would touch
        const char* level;
        const char* refusal;  // null: added
        const char* why;
    } cases[] = {
        {"19", 19, "0", alctable::kBadPid, "below the first PID"},
        {"8192", 8192, "0", alctable::kBadPid, "beyond 13 bits"},
        {"12abc", 12, "0", alctable::kBadPid, "text after the PID"},
        {"99999999999", 0, "0", alctable::kBadPid, "beyond any PID"},
        {"20", 20, "30", nullptr, "the loudest step every patcher applies"},
        {"8191", 8191, "-30", nullptr, "the quietest"},
        {"300", 300, "31", alctable::kBadAdjustment, "beyond what dialnorm can move"},
        {"300", 300, "-31", alctable::kBadAdjustment, "below it"},
        {"300", 300, "100", alctable::kBadAdjustment, "would drive every MPEG scale factor to the loudest"},
        {"300", 300, "127", alctable::kBadAdjustment, "the 8-bit table's bound is no level"},
        {"300", 300, "200", alctable::kBadAdjustment, "refused, never stored as -56"},
        {"300", 300, "5x", alctable::kBadAdjustment, "text after the level"},
        {"300", 300, "", alctable::kBadAdjustment, "no level"},
    };
    RunDialog(kSourceId, [&](HWND window, CALCSettings& dialog) {
        // All cases run in one open dialog, so the two accepted PIDs stay listed while the later
        // refusals are tried.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.why);
            // A new answerer for each case starts its count of presented boxes at zero, so an
            // extra box or a missing one is charged to the right case.
            ScriptedMessageBoxAnswerer answers;
            if (c.refusal != nullptr)
                answers.Expect(c.refusal, MessageBoxAnswer{IDOK});
            SetText(window, CALCSettings::kPidId, c.pid);
            SetText(window, CALCSettings::kAdjustmentId, c.level);
            Press(window, CALCSettings::kAddId);
            EXPECT_EQ(answers.Presented().size(), c.refusal != nullptr ? 1u : 0u);
            // Keeps the lookup within 13 bits. For 8192 the mask gives 0, the PID that a wrapped
            // value would have hit, and that one must be untouched as well.
            const int pid = c.pidNumber & 0x1FFF;
            EXPECT_EQ(controller.IsPidSelected(pid), c.refusal == nullptr);
            EXPECT_EQ(controller.Level(pid), c.refusal == nullptr ? std::stoi(c.level) : 0);
        }
        EXPECT_EQ(Rows(dialog.List()), (std::vector<std::string>{"0020|Unknown!|30", "8191|Unknown!|-30"}));
        // 8191 was the last PID accepted and sorts second, hence row 1. The refusals after it must
        // not move the selection.
        EXPECT_EQ(dialog.List().GetNextItem(-1, LVNI_SELECTED), 1) << "the last added PID's row";
    });
}

// Update works on the PID typed in the field, not on the selected row's, though a row has to be
// selected for it to do anything.
TEST_F(AlcDialogsTest, UpdateChangesTheTypedPidAndListsItWhenTheListDoesNotShowIt)
{
    alctable::EnablePid(controller, 0x100, 3);
    alctable::EnablePid(controller, 0x101);
    RunDialog(kSourceId, [&](HWND window, CALCSettings& dialog) {
        // 257 is 0x101, which is enabled and listed; only the missing selection keeps the 9 from
        // being stored.
        SetText(window, CALCSettings::kPidId, "257");
        SetText(window, CALCSettings::kAdjustmentId, "9");
        Press(window, CALCSettings::kUpdateId);
        EXPECT_EQ(controller.Level(0x101), 0) << "nothing happens without a selected row";

        // Changing the item state notifies the dialog at once, so the fields can be read on the
        // next line without pumping messages.
        dialog.List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        EXPECT_EQ(Text(window, CALCSettings::kPidId), "256") << "a selected row fills the fields";
        EXPECT_EQ(Text(window, CALCSettings::kAdjustmentId), "3");
        // Row 0 stays selected while the field now names PID 512, so the typed PID and the
        // selected one differ.
        SetText(window, CALCSettings::kPidId, "512");
        SetText(window, CALCSettings::kAdjustmentId, "-7");
        Press(window, CALCSettings::kUpdateId);
        EXPECT_EQ(controller.Level(512), -7);
        EXPECT_TRUE(controller.IsPidSelected(512)) << "a level the list does not show would be patched out of sight";
        EXPECT_EQ(controller.Level(0x100), 3) << "the selected row's PID keeps its level";
        // PID 256 carries the PMT of "News" and is no component of it, hence "Unknown!". PID 257
        // is its video stream and shows the program name without a codec.
        EXPECT_EQ(Rows(dialog.List()), (std::vector<std::string>{"0256|Unknown!|3", "0257|News|0", "0512|Unknown!|-7"}));

        ScriptedMessageBoxAnswerer answers;
        answers.Expect(alctable::kBadAdjustment, MessageBoxAnswer{IDOK});
        // Selecting row 1 puts 257 into the PID field, so only the adjustment needs typing. The
        // refused 200 must leave both the level and the rows as they were.
        dialog.List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        SetText(window, CALCSettings::kAdjustmentId, "200");
        Press(window, CALCSettings::kUpdateId);
        EXPECT_EQ(controller.Level(0x101), 0);
        EXPECT_EQ(Rows(dialog.List()), (std::vector<std::string>{"0256|Unknown!|3", "0257|News|0", "0512|Unknown!|-7"}));
    });
}

// Deselecting alone would leave the old level stored in the controller, so the level is checked
// after both Delete and Clear.
TEST_F(AlcDialogsTest, DeleteAndClearDeselectAndSetTheLevelToZero)
{
    alctable::EnablePid(controller, 0x100, -20);
    alctable::EnablePid(controller, 0x101, 10);
    alctable::EnablePid(controller, 0x102, 5);
    controller.SetLevel(0x200, 12);  // a level set elsewhere on a PID the list does not show
    RunDialog(kSourceId, [&](HWND window, CALCSettings& dialog) {
        // Rows are sorted by PID, so row 0 is 0x100.
        dialog.List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        Press(window, CALCSettings::kDeleteId);
        EXPECT_FALSE(controller.IsPidSelected(0x100));
        EXPECT_EQ(controller.Level(0x100), 0) << "the controller leaves a deleted PID alone";
        EXPECT_EQ(dialog.List().GetItemCount(), 2);

        // No comes first, so that the second press still meets a filled list; the checks after the
        // loop see the state that Yes leaves.
        for (const int answer : {IDNO, IDYES}) {
            ScriptedMessageBoxAnswerer answers;
            answers.Expect("Are you sure to delete ALL PIDs?", MessageBoxAnswer{answer});
            Press(window, CALCSettings::kClearId);
            ASSERT_EQ(answers.Presented().size(), 1u);
            // Both flags must be set, 0x04 and 0x30 together giving 0x34. Masking the type first
            // lets other flags, such as a default button, vary.
            const UINT kind = MB_YESNO | MB_ICONEXCLAMATION;
            EXPECT_EQ(answers.Presented()[0].type & kind, kind);
        }
        EXPECT_EQ(alctable::EnabledPids(controller), std::vector<int>{});
        EXPECT_EQ(controller.Level(0x101), 0);
        EXPECT_EQ(controller.Level(0x102), 0);
        EXPECT_EQ(controller.Level(0x200), 0) << "Clear leaves no level patched, listed or not";
        EXPECT_EQ(dialog.List().GetItemCount(), 0);
    });
}

// Program 3 has no audio stream and is left out, as is the video stream of "News". The hexadecimal
// flag changes only how PIDs are written: 0x102 is "0258" or "0x0102".
TEST_F(AlcDialogsTest, TheServicePickerListsProgramsWithAudio)
{
    const struct {
        bool hexadecimal;
        std::vector<std::string> texts;
    } cases[] = {
        {false,
         {"Program 00001 - News", "  PID: 0258 MPEG-1", "  PID: 0259 AC3", "  PID: 0260 MPEG-2",
          "Program 00002 - Radio", "  PID: 0513 MPEG-1", "  PID: 0514 ADTS"}},
        {true,
         {"Program 00001 - News", "  PID: 0x0102 MPEG-1", "  PID: 0x0103 AC3", "  PID: 0x0104 MPEG-2",
          "Program 00002 - Radio", "  PID: 0x0201 MPEG-1", "  PID: 0x0202 ADTS"}},
    };
    CTSInputContainer& source = *pane.App().FindInput(kSourceId);
    for (const auto& c : cases) {
        CAlcSelectServices dialog(source, c.hexadecimal, &pane.Outputs());
        Then([&](HWND window) {
            CTreeCtrlEx& tree = ServicesTree(window);
            EXPECT_EQ(TreeTexts(tree), c.texts);
            HTREEITEM program = tree.GetRootItem();
            // The item data tells the two levels apart in meaning: a program item holds its
            // program number, a component item an index.
            EXPECT_EQ(tree.GetItemData(program), 1u);
            EXPECT_NE(tree.GetItemState(program, TVIS_BOLD) & TVIS_BOLD, 0u);
            // The index counts audio components, not PMT streams: 0x104 is the fourth stream of
            // "News" but its third audio component, so it holds 2.
            EXPECT_EQ(tree.GetItemData(Child(tree, program, 2)), 2u) << "a component's index in its program";
            Press(window, IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
}

// A program number the PAT lists twice gives two programs of one name: the
// picker shows the components of the later one.
TEST_F(AlcDialogsTest, TwoProgramsOfOneNameShowTheLaterOnesComponents)
{
    // A second input keeps the duplicate program away from the tables SetUp fed. It gets no SDT
    // entries, so the program has no service name to show.
    CTSInputContainer& twice = pane.AddInput(kSourceId + 1, "Twice");
    panetest::FeedTables(twice, 0x2222,
                         {{7, 0x700, 0x701, {{0x03, 0x701, {}}}},
                          {7, 0x780, 0x781, {{0x0F, 0x781, {}}, {0x04, 0x782, {}}}}},
                         {});
    {
        // The program list is read under the PSI lock. The block ends before the dialog opens, so
        // the lock is not held while the picker reads the same tables.
        CPsiLockGuard guard(twice.PsiTables().PsiLock());
        ASSERT_EQ(twice.PsiTables().Programs().size(), 2u) << "both entries kept";
    }
    CAlcSelectServices dialog(twice, false, &pane.Outputs());
    Then([&](HWND window) {
        // 1921 and 1922 are 0x781 and 0x782 of the second entry. 0x701 of the first, which would
        // read 1793, must not appear.
        EXPECT_EQ(TreeTexts(ServicesTree(window)),
                  (std::vector<std::string>{"Program 7", "  PID: 1921 ADTS", "  PID: 1922 MPEG-2"}));
        Press(window, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// Once a program item is selected, single components are ignored: AC-3 0x103 holds the caret, yet
// only the two PIDs of "Radio" are enabled.
TEST_F(AlcDialogsTest, WholeProgramsWinOverComponents)
{
    RunDialog(kSourceId, [&](HWND window, CALCSettings&) {
        // The picker's step is queued from within the controller dialog's step and must precede
        // the press below, which opens the picker and does not return until it is closed.
        Then([](HWND picker) {
            CTreeCtrlEx& tree = ServicesTree(picker);
            HTREEITEM news = tree.GetRootItem();
            tree.SelectItem(Child(tree, news, 1));
            MarkSelected(tree, tree.GetNextSiblingItem(news));  // "Radio" as a whole
            Press(picker, IDOK);
        });
        Press(window, CALCSettings::kAddServicesId);
    });
    EXPECT_EQ(alctable::EnabledPids(controller), (std::vector<int>{0x201, 0x202}));
}

// With no program selected, the pick starts at the caret and takes the selected siblings after it.
// Of four selected items this leaves 0x103 and 0x104; 0x102 lies before the caret and 0x201 under
// another program.
TEST_F(AlcDialogsTest, ComponentsFromTheCaretOnAmongSelectedSiblings)
{
    // A level present beforehand shows that picking resets it; starting from zero, the last check
    // would prove nothing.
    controller.SetLevel(0x104, 12);
    RunDialog(kSourceId, [&](HWND window, CALCSettings& dialog) {
        Then([](HWND picker) {
            CTreeCtrlEx& tree = ServicesTree(picker);
            HTREEITEM news = tree.GetRootItem();
            tree.SelectItem(Child(tree, news, 1));  // the caret: AC3 0x103
            MarkSelected(tree, Child(tree, news, 0));  // before the caret
            MarkSelected(tree, Child(tree, news, 2));  // after it: MPEG-2 0x104
            MarkSelected(tree, Child(tree, tree.GetNextSiblingItem(news), 0));  // another program's
            Press(picker, IDOK);
        });
        Press(window, CALCSettings::kAddServicesId);
        // Read while the dialog is still open, so the list must have been refreshed as soon as the
        // picker closed.
        EXPECT_EQ(Rows(dialog.List()), (std::vector<std::string>{"0259|News deu AC3|0", "0260|News|0"}));
    });
    EXPECT_EQ(controller.Level(0x104), 0) << "picking a component sets its level to 0";
}

TEST_F(AlcDialogsTest, AddServicesNeedsItsSourceInputAndItsProgram)
{
    {
        ScriptedMessageBoxAnswerer answers;
        answers.Expect("No Input associated!...", MessageBoxAnswer{IDOK});
        // No picker step is queued here: without a source the message box is all that may open,
        // and TearDown would report a picker as unexpected.
        RunDialog(-1, [&](HWND window, CALCSettings&) { Press(window, CALCSettings::kAddServicesId); });
        EXPECT_EQ(answers.Presented().size(), 1u);
    }
    RunDialog(kSourceId, [&](HWND, CALCSettings& dialog) {
        ScriptedMessageBoxAnswerer answers;
        answers.Expect("Could not Find Program number: 7", MessageBoxAnswer{IDOK});
        // Called directly, because the picker offers no program 7 to choose. The failure must not
        // stop the next call, which adds both audio PIDs of program 2.
        dialog.AddProgram(7);
        dialog.AddProgram(2);
        EXPECT_EQ(answers.Presented().size(), 1u);
        EXPECT_EQ(alctable::EnabledPids(controller), (std::vector<int>{0x201, 0x202}));
    });
}

// Runs the whole path from the pane's command to the saved file, with a controller owned by an
// output instead of the fixture's.
TEST_F(AlcDialogsTest, ConfigureOfAControllerInTheOutputsPaneSavesTheOutputs)
{
    CDVBOutputContainer& output = pane.AddOutput(1, "Studio", 1, kSourceId);
    output.AddProcessor(std::make_unique<CProcessorAudioLevelController>());
    // The output took ownership of the controller, so the test reaches it through the output's
    // list. The reference stays usable while the output keeps that processor.
    auto& added = static_cast<CProcessorAudioLevelController&>(*output.Processors()[0]);
    // The tree has to be rebuilt before the new processor has an item to select, and the pumping
    // below lets the pane take in the selection before the command runs.
    pane.Outputs().RefreshTree();
    pane.Outputs().Tree().SelectItem(pane.Outputs().Tree().GetChildItem(pane.Outputs().ProcessorsItemOf(&output)));
    marlevo::testkit::PumpUntilIdle();
    // Removing an earlier file makes the last check meaningful: whatever is found afterwards was
    // written by this Configure.
    std::filesystem::remove(pane.App().OutputsXmlPath());
    Then([&](HWND window) {
        SetText(window, CALCSettings::kPidId, "258");
        SetText(window, CALCSettings::kAdjustmentId, "-9");
        Press(window, CALCSettings::kAddId);
        // The pane creates this dialog itself, so the test holds no object for it and gets the
        // list through its window handle.
        CWnd* listWindow = CWnd::FromHandlePermanent(::GetDlgItem(window, CALCSettings::kListId));
        CListCtrl& list = *dynamic_cast<CListCtrl*>(listWindow);
        EXPECT_EQ(Rows(list), std::vector<std::string>{"0258|News deu|-9"}) << "rows name the output's source";
        Press(window, IDOK);
    });
    // Returns after the queued step has pressed OK, so the level and the file can be checked
    // straight away.
    pane.Command(pane.Outputs(), panecmd::kConfigureOutput);
    EXPECT_EQ(added.Level(0x102), -9);
    // If no file was written, the stream stays empty, the search finds nothing and the test fails
    // without a separate check for existence.
    std::ifstream saved(pane.App().OutputsXmlPath());
    std::stringstream text;
    text << saved.rdbuf();
    EXPECT_NE(text.str().find("-9"), std::string::npos) << "the outputs were saved with the new level";
}

TEST_F(AlcDialogsTest, ControllerDialogPicture)
{
    alctable::EnablePid(controller, 0x102, 7);
    alctable::EnablePid(controller, 0x103, -20);
    alctable::EnablePid(controller, 0x202);
    RunDialog(kSourceId, [&](HWND window, CALCSettings& dialog) {
        EXPECT_EQ(std::string(dialog.Header().GetTitleText()), CALCSettings::kMakerLine);
        EXPECT_EQ(std::string(dialog.Header().GetDescText()), "Audio Level Controller Configuration");
        EXPECT_GE(dialog.Header().GetHeaderHeight(), CDialogHeader::kMinimumHeight);
        // Selecting a row fills the PID and adjustment fields, so the picture covers them together
        // with the highlighted row.
        dialog.List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        panetest::ExpectDialogMatchesGolden(window, "alc_settings", kGoldenTolerance);
    });
}

TEST_F(AlcDialogsTest, ServicePickerPicture)
{
    CAlcSelectServices dialog(*pane.App().FindInput(kSourceId), false, &pane.Outputs());
    Then([&](HWND window) {
        CTreeCtrlEx& tree = ServicesTree(window);
        // Expanding first makes the components of both programs visible, and the selected AC-3 row
        // then shows the highlight in the picture.
        tree.ExpandAll();
        tree.SelectItem(Child(tree, tree.GetRootItem(), 1));
        panetest::ExpectDialogMatchesGolden(window, "alc_select_services", kGoldenTolerance);
        Press(window, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

}  // namespace
