// The recorder's dialogs on a recorder whose output is stopped: the header
// band, the editor's preset, each check's message in its order, the
// "Always" rules of Add and Update, the stable order by start with
// Outputs.xml saved after every change, the list's texts and shades, the
// PID filter dialog and its pin, the name and buffer stored as the dialog
// closes, the outputs pane's Configure around a running output, and both
// dialogs' pictures.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "PaneFixture.h"
#include "engine/DVBOutputContainer.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "processors/RecorderProcessor.h"
#include "res/app/resource.h"
#include "ui/panes/PaneCommands.h"
#include "ui/panes/RecorderPIDFilterSettings.h"
#include "ui/panes/RecorderSettings.h"

namespace recordertest {
namespace {

using marlevo::testkit::ScriptedMessageBoxAnswerer;
using panetest::PaneFixture;
using panetest::Press;
using panetest::SetText;

// Tolerance 2: the dialogs are drawn by this process alone on the bundled
// faces; the margin covers rounding in the masked blits of the pin pictures.
constexpr int kGoldenTolerance = 2;

using RS = CRecorderSettings;
using PF = CRecorderPIDFilterSettings;

// The dialogs' ids are the templates' ones.
static_assert(RS::kTemplateId == IDD_RECORDER_SETTINGS && PF::kTemplateId == IDD_RECORDER_PID_FILTER);
static_assert(RS::kIconId == IDR_MAINFRAME && RS::kRedPinId == IDB_PIN_RED && RS::kGreenPinId == IDB_PIN_GREEN);
static_assert(RS::kNameId == IDC_REC_NAME && RS::kBufferId == IDC_REC_BUFFER && RS::kPidFilterId == IDC_REC_PID_FILTER &&
              RS::kListId == IDC_REC_LIST && RS::kEnabledId == IDC_REC_ENABLED && RS::kItemNameId == IDC_REC_ITEM_NAME);
// Monday is offset 0 and Sunday must be offset 6, so the seven day boxes span one run of ids; a
// number added or dropped between the two ends stops the build here.
static_assert(RS::kSingleId == IDC_REC_SINGLE && RS::kAlwaysId == IDC_REC_ALWAYS && RS::kDateId == IDC_REC_DATE &&
              RS::kTimeId == IDC_REC_TIME && RS::kMondayId == IDC_REC_MONDAY && RS::kMondayId + 6 == IDC_REC_SUNDAY);
static_assert(RS::kByDurationId == IDC_REC_BY_DURATION && RS::kDurationId == IDC_REC_DURATION &&
              RS::kBySizeId == IDC_REC_BY_SIZE && RS::kFileSizeId == IDC_REC_FILE_SIZE &&
              RS::kSingleFileId == IDC_REC_SINGLE_FILE && RS::kMultipleFilesId == IDC_REC_MULTIPLE_FILES &&
              RS::kTotalFilesId == IDC_REC_TOTAL_FILES && RS::kAutoEraseId == IDC_REC_AUTO_ERASE);
static_assert(RS::kOutputPathId == IDC_REC_OUTPUT_PATH && RS::kBrowseId == IDC_REC_BROWSE &&
              RS::kAddId == IDC_REC_ADD && RS::kUpdateId == IDC_REC_UPDATE && RS::kDeleteId == IDC_REC_DELETE &&
              RS::kClearId == IDC_REC_CLEAR);
static_assert(PF::kDropNullId == IDC_PID_DROP_NULL && PF::kPositiveId == IDC_PID_POSITIVE &&
              PF::kFilterId == IDC_PID_FILTER_TEXT);

// The recorder dialog whose nested "PID Filter" waits on the frame's script like the dialog itself.
class CScriptedRecorderSettings : public CRecorderSettings {
public:
    CScriptedRecorderSettings(CRecorderProcessor& recorder, PaneFixture& pane)
        : CRecorderSettings(recorder, pane.App(), &pane.Outputs()), m_frame(pane.Owner())
    {
    }

protected:
    // While a modal dialog has no messages waiting, its loop sends WM_ENTERIDLE to its owner. The
    // PID filter opened from this dialog is owned by it, so the message arrives here and not at
    // the frame that holds the test's steps. It is passed on unchanged, with the waiting dialog's
    // handle in lParam, so that the frame can run the next step on the nested dialog; without this
    // the nested dialog would wait with nobody to close it.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ENTERIDLE)
            return ::SendMessageA(m_frame, message, wParam, lParam);
        return CRecorderSettings::WindowProc(message, wParam, lParam);
    }

private:
    HWND m_frame;
};

// Turns a local wall-clock time into seconds since the epoch. std::tm counts years from 1900 and
// months from 0, so 2026, 12, 14 becomes 126, 11, 14. The number depends on the machine's time
// zone, but the list shows the same wall-clock time again, so the tests compare texts and not raw
// seconds.
int64_t LocalStart(int year, int month, int day, int hour, int minute, int second)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // -1 lets mktime work out whether daylight saving applies on that day; a fixed 0 would move
    // summer starts by an hour in zones that have it.
    local.tm_isdst = -1;
    return int64_t(std::mktime(&local));
}

// Builds an item for direct assignment to m_schedules. That path skips the editor's checks and its
// sorting, so a test that uses it must list its items by rising start itself and may set up states
// at once that Add would question or refuse.
CRecorderSchedule Item(const char* name, int64_t start, int mode = kScheduleSingle, int days = 0)
{
    CRecorderSchedule item;
    item.Enabled = true;
    item.Name = name;
    item.OutputPath = ::testing::TempDir();
    item.ScheduleMode = mode;
    item.StartDateTime = start;
    item.CheckDay = days;
    item.Duration = 60;
    return item;
}

// The buffer starts zeroed, so a control that yields nothing reads as an empty string. Texts
// beyond 255 characters are cut, which is enough for the fields compared here.
std::string Text(HWND dialog, int id)
{
    char text[256] = {};
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

bool Checked(HWND dialog, int id)
{
    return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// SendMessage returns after the picker has handled the message, so passing the address of the
// caller's SYSTEMTIME is fine even when it is a local.
void SetPicker(HWND dialog, int id, const SYSTEMTIME& time)
{
    ::SendMessageA(::GetDlgItem(dialog, id), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
}

// Joins the five columns of a row with bars. An empty column keeps its bar, so a single item reads
// "14-12-2026 21:05:30|Yes|a|Single|" with nothing after the last one; a text that slips into a
// neighbouring column therefore shows up as a difference.
std::vector<std::string> Rows(CReportCtrl& list)
{
    std::vector<std::string> rows;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        std::string text;
        for (int column = 0; column < 5; ++column)
            text += (column ? "|" : "") + std::string(list.GetItemText(row, column));
        rows.push_back(text);
    }
    return rows;
}

// Reads the recorder's own vector and not the list control, so it proves the stored order; Rows
// covers what the list displays.
std::vector<std::string> Names(const CRecorderProcessor& recorder)
{
    std::vector<std::string> names;
    for (const CRecorderSchedule& item : recorder.m_schedules)
        names.push_back(item.Name);
    return names;
}

void ExpectMatchesGolden(HWND dialog, const std::string& name)
{
    panetest::ExpectDialogMatchesGolden(dialog, name, kGoldenTolerance);
}

// Holds one output with one recorder as its first processor. Dialogs are modal, so a test cannot
// act on them after DoModal starts: it queues a step first, and the frame runs that step on the
// dialog once it waits.
class RecorderDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        output = &pane.AddOutput(1, "Recording", 0, -1);
        // The output takes ownership of the recorder here. The pointer is therefore fetched back
        // from Processors() afterwards, where index 0 is this one because nothing else has been
        // added, which also makes the static_cast valid.
        output->AddProcessor(std::make_unique<CRecorderProcessor>());
        recorder = static_cast<CRecorderProcessor*>(&*output->Processors()[0]);
    }
    // Checks the script from both sides: a dialog that opened without a step raises the counter,
    // and a step whose dialog did not open is still in the queue. A test that leaves a step on
    // purpose has to clear the queue itself.
    void TearDown() override
    {
        EXPECT_EQ(pane.Frame().unexpected, 0) << "a dialog nobody expected";
        EXPECT_TRUE(pane.Frame().steps.empty()) << "steps left over";
    }
    // Steps usually capture locals by reference, so the dialog that uses one has to run before
    // those locals go out of scope. For a nested dialog the step is queued from within the outer
    // one, just before the button that opens it.
    void Then(std::function<void(HWND)> step) { pane.Frame().steps.push_back(std::move(step)); }
    // Runs the recorder dialog on the steps given, then OK.
    void RunDialog(std::function<void(HWND, CRecorderSettings&)> steps)
    {
        CScriptedRecorderSettings dialog(*recorder, pane);
        Then([&](HWND window) {
            // The whole test body runs inside DoModal, as one step. A fatal assertion in it
            // returns from that lambda alone, so OK is still pressed afterwards and the dialog
            // does not stay open.
            steps(window, dialog);
            Press(window, IDOK);
        });
        // Expecting IDOK means the body must leave a recorder name and buffer that OK accepts; a
        // refused OK would keep the dialog open with no further step to close it.
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }
    // An editor that passes every check: a single one-minute file into an existing folder.
    static void FillValidItem(HWND window, const char* name)
    {
        // Sets the name, duration and path and nothing else. The radio buttons, the start and the
        // file size keep what an earlier edit left, so a loop over several cases in one dialog has
        // to reset those it depends on.
        SetText(window, RS::kItemNameId, name);
        SetText(window, RS::kDurationId, "00:01:00");
        SetText(window, RS::kOutputPathId, RecordingFolder());
    }
    // A folder that exists and may be written, as the editor's check wants.
    static std::string RecordingFolder() { return ::testing::TempDir(); }
    static void SetStart(HWND window, int year, int month, int day, int hour, int minute, int second)
    {
        SYSTEMTIME date{};
        date.wYear = WORD(year);
        date.wMonth = WORD(month);
        date.wDay = WORD(day);
        // The time picker gets the day as well, because a SYSTEMTIME with month 0 and day 0 is no
        // valid date and the control could reject it. The date picker in turn gets midnight.
        SYSTEMTIME time = date;
        time.wHour = WORD(hour);
        time.wMinute = WORD(minute);
        time.wSecond = WORD(second);
        SetPicker(window, RS::kDateId, date);
        SetPicker(window, RS::kTimeId, time);
    }
    // The start the recorder compares with: the wall clock's now, moved.
    static void SetStartSecondsFromNow(HWND window, int seconds)
    {
        // The offset is added before the split into fields, so crossing midnight works out: at
        // 00:30, -3600 gives 23:30 of the day before, with the date picker set to that day.
        const time_t when = std::time(nullptr) + seconds;
        std::tm local{};
        localtime_r(&when, &local);
        SetStart(window, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                 local.tm_sec);
    }
    // Returns the file's whole text, or an empty string when there is no file. A check that some
    // text is absent would pass on a missing file too, so it should stand beside one that finds
    // something.
    std::string SavedOutputs()
    {
        std::ifstream saved(pane.App().OutputsXmlPath());
        std::stringstream text;
        text << saved.rdbuf();
        return text.str();
    }

    // The two pointers below are borrowed from objects that hang off this fixture; they are valid
    // from SetUp until the output or its processor is removed.
    PaneFixture pane;
    CDVBOutputContainer* output = nullptr;
    CRecorderProcessor* recorder = nullptr;
};

TEST_F(RecorderDialogsTest, OpensWithTheHeaderBandTheRecordersFieldsAndTheEditorPreset)
{
    // Set before the dialog is made, since it fills its fields from the recorder as it opens. The
    // closing OK then writes the same two values back.
    recorder->m_recorderName = "Studio";
    recorder->m_recorderBuffer = 12;
    RunDialog([&](HWND window, CRecorderSettings& dialog) {
        EXPECT_EQ(std::string(dialog.Header().GetTitleText()), RS::kMakerLine);
        EXPECT_EQ(std::string(dialog.Header().GetDescText()), "Recorder Configuration");
        EXPECT_GE(dialog.Header().GetHeaderHeight(), CDialogHeader::kMinimumHeight);
        EXPECT_EQ(Text(window, RS::kNameId), "Studio");
        EXPECT_EQ(Text(window, RS::kBufferId), "12");
        // The recorder has no items here, so this value and those of the controls below are the
        // editor's own preset and not the copy of a selected item.
        EXPECT_EQ(Text(window, RS::kDurationId), "00:02:00");
        EXPECT_EQ(Text(window, RS::kFileSizeId), "200");
        EXPECT_TRUE(Checked(window, RS::kByDurationId));
        EXPECT_FALSE(Checked(window, RS::kBySizeId));
        EXPECT_TRUE(Checked(window, RS::kSingleId));
        EXPECT_TRUE(Checked(window, RS::kSingleFileId));
        EXPECT_EQ(Text(window, RS::kTotalFilesId), "2");
        EXPECT_FALSE(Checked(window, RS::kAutoEraseId));
        // The class name shows that the template created a real date picker; a plain edit box
        // under the same id would accept text but not the picker messages SetStart sends.
        char className[64] = {};
        ::GetClassNameA(::GetDlgItem(window, RS::kDateId), className, sizeof className);
        EXPECT_STREQ(className, "SysDateTimePick32");
        EXPECT_EQ(dialog.List().GetItemCount(), 0);
    });
}

TEST_F(RecorderDialogsTest, EachCheckGivesItsMessageInOrder)
{
    struct Case {
        const char* what;
        std::function<void(HWND)> edit;  // on a valid editor
        const char* message;             // null: added
    };
    // Each row breaks one thing in an editor that would otherwise be accepted, so the message can
    // come from that check alone. The last row breaks two things and still expects a single
    // message, which fixes the order of the checks.
    const Case cases[] = {
        {"empty name", [](HWND w) { SetText(w, RS::kItemNameId, ""); }, "Please enter a Name!"},
        {"size 0 by size",
         [](HWND w) {
             ::CheckRadioButton(w, RS::kByDurationId, RS::kBySizeId, RS::kBySizeId);
             SetText(w, RS::kFileSizeId, "0");
         },
         "Invalid File Size specified!"},
        {"duration 0", [](HWND w) { SetText(w, RS::kDurationId, "00:00:00"); }, "Invalid File Duration specified!"},
        {"duration 0 by size",
         [](HWND w) {
             // A zero duration is an error while recording by duration, but by size it is ignored
             // and stored as it stands. This is the one row that adds an item, and the checks
             // after the dialog look at that item.
             SetText(w, RS::kDurationId, "00:00:00");
             ::CheckRadioButton(w, RS::kByDurationId, RS::kBySizeId, RS::kBySizeId);
         },
         nullptr},
        {"no files",
         [](HWND w) {
             ::CheckRadioButton(w, RS::kSingleFileId, RS::kMultipleFilesId, RS::kMultipleFilesId);
             SetText(w, RS::kTotalFilesId, "0");
         },
         "Invalid number of Files specified!"},
        {"empty path", [](HWND w) { SetText(w, RS::kOutputPathId, ""); }, "Please select an output path!"},
        {"name and path missing: the name is checked first",
         [](HWND w) {
             SetText(w, RS::kItemNameId, "");
             SetText(w, RS::kOutputPathId, "");
         },
         "Please enter a Name!"},
    };
    RunDialog([&](HWND window, CRecorderSettings&) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const size_t before = recorder->m_schedules.size();
            // One dialog serves all the rows, so what a row changed would carry over. Without this
            // reset, "size 0 by size" would leave By size and 0 behind, and the next row,
            // "duration 0", would get the size message in place of its own.
            FillValidItem(window, "item");
            ::CheckRadioButton(window, RS::kByDurationId, RS::kBySizeId, RS::kByDurationId);
            ::CheckRadioButton(window, RS::kSingleFileId, RS::kMultipleFilesId, RS::kSingleFileId);
            SetText(window, RS::kFileSizeId, "200");
            c.edit(window);
            ScriptedMessageBoxAnswerer answers;
            if (c.message)
                answers.Expect(c.message, MessageBoxAnswer{IDOK});
            Press(window, RS::kAddId);
            EXPECT_EQ(answers.Presented().size(), c.message ? 1u : 0u);
            EXPECT_EQ(recorder->m_schedules.size(), before + (c.message ? 0 : 1));
        }
    });
    // Six of the seven rows are refused, so one item must be there. The check is fatal because the
    // next two lines index the vector.
    ASSERT_EQ(recorder->m_schedules.size(), 1u);
    EXPECT_EQ(recorder->m_schedules[0].RecordMode, kRecordBySize);
    EXPECT_EQ(recorder->m_schedules[0].Duration, 0);
}

TEST_F(RecorderDialogsTest, ItemsKeepTheirOrderByStartAndEveryChangeSavesTheOutputs)
{
    RunDialog([&](HWND window, CRecorderSettings& dialog) {
        const struct {
            const char* name;
            int day;
        } adds[] = {{"late", 20}, {"early", 10}, {"tie", 20}, {"first", 1}};
        // Days 20, 10, 20 and 1 go in, in that order. "early" lands before "late", "tie" has the
        // start of "late" and goes behind it, and "first" moves to the front. The far-off year
        // keeps the starts in the future, so Add has no reason to ask about a passed one and no
        // answer is scripted.
        for (const auto& add : adds) {
            // With the file gone before the press, finding it afterwards proves that this very Add
            // wrote it and not an earlier one.
            std::filesystem::remove(pane.App().OutputsXmlPath());
            FillValidItem(window, add.name);
            SetStart(window, 2099, 12, add.day, 8, 0, 0);
            Press(window, RS::kAddId);
            EXPECT_TRUE(std::filesystem::exists(pane.App().OutputsXmlPath())) << add.name;
        }
        EXPECT_EQ(Names(*recorder), (std::vector<std::string>{"first", "early", "late", "tie"}))
            << "by start, equal starts in the order they came";
        // A missing "first" gives npos, which is less than nothing, so the comparison also fails
        // when the item was not saved at all.
        EXPECT_LT(SavedOutputs().find("first"), SavedOutputs().find("tie")) << "Outputs.xml in the same order";

        // Update moves an item by its new start.
        dialog.List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        EXPECT_EQ(Text(window, RS::kItemNameId), "first") << "a selected row fills the editor";
        // Day 25 lies behind both items of day 20, so Update has to take "first" from row 0 to the
        // end and not just rewrite it in place.
        SetStart(window, 2099, 12, 25, 8, 0, 0);
        std::filesystem::remove(pane.App().OutputsXmlPath());
        Press(window, RS::kUpdateId);
        EXPECT_EQ(Names(*recorder), (std::vector<std::string>{"early", "late", "tie", "first"}));
        EXPECT_TRUE(std::filesystem::exists(pane.App().OutputsXmlPath()));

        // Delete asks; No keeps the item.
        dialog.List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        // No comes first because it must leave the item and the selection for the Yes that
        // follows. Row 1 is "late" at this point, and it is the one that has gone afterwards.
        for (const int answer : {IDNO, IDYES}) {
            ScriptedMessageBoxAnswerer answers;
            answers.Expect("Are you sure to delete this item?", MessageBoxAnswer{answer});
            std::filesystem::remove(pane.App().OutputsXmlPath());
            Press(window, RS::kDeleteId);
            EXPECT_EQ(answers.Presented().size(), 1u);
            // The file was removed just before the press, so its presence tells whether this
            // answer led to a save: not after No, but after Yes.
            EXPECT_EQ(std::filesystem::exists(pane.App().OutputsXmlPath()), answer == IDYES);
        }
        EXPECT_EQ(Names(*recorder), (std::vector<std::string>{"early", "tie", "first"}));

        for (const int answer : {IDNO, IDYES}) {
            ScriptedMessageBoxAnswerer answers;
            answers.Expect("Are you sure to delete ALL items?", MessageBoxAnswer{answer});
            Press(window, RS::kClearId);
            EXPECT_EQ(answers.Presented().size(), 1u);
        }
        EXPECT_TRUE(recorder->m_schedules.empty());
        EXPECT_EQ(dialog.List().GetItemCount(), 0);
    });
}

TEST_F(RecorderDialogsTest, UpdateAndDeleteWithoutASelectedRowDoNothing)
{
    recorder->m_schedules = {Item("one", LocalStart(2026, 1, 1, 0, 0, 0))};
    RunDialog([&](HWND window, CRecorderSettings&) {
        // The editor is made valid so that a missing selection is the sole reason left for Update
        // to do nothing. If Update had worked all the same, the item would now be called
        // "changed".
        FillValidItem(window, "changed");
        ScriptedMessageBoxAnswerer answers;  // no box expected
        Press(window, RS::kUpdateId);
        Press(window, RS::kDeleteId);
        EXPECT_TRUE(answers.Presented().empty());
    });
    EXPECT_EQ(Names(*recorder), std::vector<std::string>{"one"});
}

TEST_F(RecorderDialogsTest, OnlyOneAlwaysItem)
{
    recorder->m_schedules = {Item("single", LocalStart(2026, 1, 1, 0, 0, 0)),
                             Item("always", LocalStart(2026, 1, 2, 0, 0, 0), kScheduleAlways)};
    RunDialog([&](HWND window, CRecorderSettings& dialog) {
        FillValidItem(window, "new");
        {
            // The inner braces end one answerer before the next is made, so the count of boxes
            // belongs to a single button press.
            ScriptedMessageBoxAnswerer answers;
            answers.Expect(kAlwaysPresentMessage, MessageBoxAnswer{IDOK});
            Press(window, RS::kAddId);
            EXPECT_EQ(answers.Presented().size(), 1u) << "Add refuses every item while an Always one is listed";
        }
        // The row is selected before the radio button is set: selecting fills the editor from the
        // item and would overwrite a choice made earlier. It also replaces the name "new" typed
        // for the refused Add.
        dialog.List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        ::CheckRadioButton(window, RS::kSingleId, RS::kAlwaysId, RS::kAlwaysId);
        {
            ScriptedMessageBoxAnswerer answers;
            answers.Expect(kAlwaysPresentMessage, MessageBoxAnswer{IDOK});
            Press(window, RS::kUpdateId);
            EXPECT_EQ(answers.Presented().size(), 1u) << "a second Always item is refused";
        }
        EXPECT_EQ(recorder->m_schedules[0].ScheduleMode, kScheduleSingle);

        dialog.List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        // Only the name changes; the mode is still Always from the selected row. Update must leave
        // the item being edited out of its search for another Always one, or such an item could
        // not be edited any more.
        SetText(window, RS::kItemNameId, "always renamed");
        ScriptedMessageBoxAnswerer answers;
        Press(window, RS::kUpdateId);
        EXPECT_TRUE(answers.Presented().empty()) << "the Always item itself may stay Always";
    });
    EXPECT_EQ(Names(*recorder), (std::vector<std::string>{"single", "always renamed"}));
}

TEST_F(RecorderDialogsTest, ListTextsAndAlternatingShades)
{
    // The days are bits counted from Monday: 0x01 is bit 0, Monday, and 0x10 is bit 4, Friday,
    // giving "Mon/Fri", while the full set is shortened to "All". The last column stays empty for
    // the modes that do not use days.
    recorder->m_schedules = {Item("a", LocalStart(2026, 12, 14, 21, 5, 30)),
                             Item("b", LocalStart(2026, 12, 15, 0, 0, 0), kScheduleDaysOfWeek, kAllDays),
                             Item("c", LocalStart(2026, 12, 16, 6, 7, 8), kScheduleDaysOfWeek, 0x01 | 0x10),
                             Item("d", LocalStart(2026, 12, 17, 0, 0, 0), kScheduleDaily)};
    recorder->m_schedules[3].Enabled = false;
    RunDialog([&](HWND, CRecorderSettings& dialog) {
        EXPECT_EQ(Rows(dialog.List()), (std::vector<std::string>{"14-12-2026 21:05:30|Yes|a|Single|",
                                                                  "15-12-2026 00:00:00|Yes|b|DayOfWeek|All",
                                                                  "16-12-2026 06:07:08|Yes|c|DayOfWeek|Mon/Fri",
                                                                  "17-12-2026 00:00:00|No|d|Daily|"}));
        // Even rows are white and odd rows pale green. The shade follows the row number and not
        // the item, so it has to be worked out again when items move.
        for (int row = 0; row < 4; ++row) {
            const CReportRowColors* colours = dialog.List().GetRowColors(row);
            ASSERT_NE(colours, nullptr);
            EXPECT_EQ(colours->backColors[0], row % 2 ? RGB(235, 255, 235) : RGB(255, 255, 255)) << row;
            // The stored position links a row to its entry in m_schedules; after a change of order
            // the two must be brought in line again.
            EXPECT_EQ(int(dialog.List().GetRowData(row)), row) << "each row carries its item's position";
        }
    });
}

TEST_F(RecorderDialogsTest, PidFilterDialogCopiesBackOnOkAndThePinFollows)
{
    RunDialog([&](HWND window, CRecorderSettings& dialog) {
        EXPECT_FALSE(dialog.ShowsFilterPin()) << "no filter: the red pin";
        // Queued before the button is pressed, because the press opens a second modal dialog and
        // returns once that one has closed. The checks after the press can thus read the result at
        // once.
        Then([&](HWND filter) {
            EXPECT_FALSE(Checked(filter, PF::kDropNullId));
            ::CheckDlgButton(filter, PF::kPositiveId, BST_CHECKED);
            SetText(filter, PF::kFilterId, "100-200,300");
            Press(filter, IDOK);
        });
        Press(window, RS::kPidFilterId);
        EXPECT_TRUE(dialog.ShowsFilterPin()) << "a PID list: the green pin";
        EXPECT_EQ(recorder->m_pidFilter, "100-200,300");
        EXPECT_TRUE(recorder->m_positivePidFilter);

        Then([&](HWND filter) {
            EXPECT_EQ(Text(filter, PF::kFilterId), "100-200,300");
            SetText(filter, PF::kFilterId, "");
            Press(filter, IDCANCEL);
        });
        Press(window, RS::kPidFilterId);
        EXPECT_EQ(recorder->m_pidFilter, "100-200,300") << "Cancel keeps the recorder's values";
        EXPECT_TRUE(dialog.ShowsFilterPin());

        // A token that is no PID, or a filter that records nothing, is refused by name.
        for (const char* refused : {"100,abc", "12abc", "9000"}) {
            SCOPED_TRACE(refused);
            // Each of the three texts fails differently: a word after a valid PID, letters stuck
            // to a number, and a number above 8191, the highest PID that fits in 13 bits. The step
            // must press Cancel itself, as no other step would reach the dialog left open.
            Then([&](HWND filter) {
                SetText(filter, PF::kFilterId, refused);
                ::CheckDlgButton(filter, PF::kPositiveId, BST_UNCHECKED);
                Press(filter, IDOK);
                Press(filter, IDCANCEL);  // the refusal kept the dialog open
            });
            ScriptedMessageBoxAnswerer answers;
            // The expected text comes from the function that does the check, called with both
            // flags off as the step leaves the boxes. The test thus fixes that the dialog shows
            // this refusal, not how it is worded.
            answers.Expect(CheckPidFilterText(refused, false, false), MessageBoxAnswer{IDOK});
            Press(window, RS::kPidFilterId);
            EXPECT_EQ(answers.Presented().size(), 1u);
            EXPECT_EQ(recorder->m_pidFilter, "100-200,300");
            EXPECT_TRUE(recorder->m_positivePidFilter) << "nothing of a refused filter is kept";
        }
        Then([&](HWND filter) {
            // With the list taken as PIDs to leave out, 0-8190 removes all but 8191, the PID of
            // null packets, and the second box drops those too. Each setting is valid alone;
            // together they would record nothing.
            SetText(filter, PF::kFilterId, "0-8190");
            ::CheckDlgButton(filter, PF::kPositiveId, BST_UNCHECKED);
            ::CheckDlgButton(filter, PF::kDropNullId, BST_CHECKED);
            Press(filter, IDOK);
            Press(filter, IDCANCEL);
        });
        {
            ScriptedMessageBoxAnswerer answers;
            answers.Expect("lets no PID through", MessageBoxAnswer{IDOK});
            Press(window, RS::kPidFilterId);
            EXPECT_EQ(answers.Presented().size(), 1u);
        }

        Then([&](HWND filter) {
            // The PID list is emptied, so dropping null packets is the one filter left and the
            // green pin must come from it.
            SetText(filter, PF::kFilterId, "");
            ::CheckDlgButton(filter, PF::kDropNullId, BST_CHECKED);
            Press(filter, IDOK);
        });
        Press(window, RS::kPidFilterId);
        EXPECT_TRUE(recorder->m_dropNullPackets);
        EXPECT_TRUE(dialog.ShowsFilterPin()) << "dropping null packets is a filter too";

        // The text is already empty from the OK before, so clearing this box removes the last
        // filter and brings the red pin back.
        Then([&](HWND filter) {
            ::CheckDlgButton(filter, PF::kDropNullId, BST_UNCHECKED);
            Press(filter, IDOK);
        });
        Press(window, RS::kPidFilterId);
        EXPECT_FALSE(dialog.ShowsFilterPin());
    });
}

TEST_F(RecorderDialogsTest, NameAndBufferAreStoredOnOkOnlyAndOnlyWhenTaken)
{
    struct Case {
        const char* name;
        const char* buffer;
        const char* refusal;  // null: stored on OK
        const char* why;
    };
    // One character over the limit of 260. The table keeps a pointer into this string, so it has
    // to stay alive and unchanged while the rows are used.
    const std::string longName(261, 'n');
    // 0 and 3600 are the two ends of the accepted range. 3000000000 does not fit in a 32-bit int;
    // cut down to one it becomes 3000000000 - 4294967296 = -1294967296, so the range must be
    // checked before the value is narrowed.
    const Case cases[] = {
        {"Night", "30", nullptr, "a name and a buffer"},
        {"Night", "0", nullptr, "no buffer"},
        {"Night", "3600", nullptr, "an hour"},
        {"Night", "abc", "Buffering (Seconds) is not a number: please enter a whole number from 0 to 3600!",
         "letters are no longer 0"},
        {"Night", "-5", "Buffering (Seconds) is too small (below 0): please enter a whole number from 0 to 3600!",
         "a negative buffer"},
        {"Night", "3000000000",
         "Buffering (Seconds) is too large (above 3600): please enter a whole number from 0 to 3600!",
         "no longer stored as -1294967296"},
        {"Night", "12abc", "Buffering (Seconds) has text after the number: please enter a whole number from 0 to 3600!",
         "a pasted buffer"},
        {longName.c_str(), "30", "The Recorder Name is too long: please enter at most 260 characters!",
         "a name longer than a path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        recorder->m_recorderName = "No Name";
        recorder->m_recorderBuffer = 12;
        // Cancel after typing changes nothing; a refused OK changes nothing either.
        for (const bool pressOk : {false, true}) {
            CScriptedRecorderSettings dialog(*recorder, pane);
            ScriptedMessageBoxAnswerer answers;
            if (pressOk && c.refusal != nullptr)
                answers.Expect(c.refusal, MessageBoxAnswer{IDOK});
            Then([&](HWND window) {
                SetText(window, RS::kNameId, c.name);
                SetText(window, RS::kBufferId, c.buffer);
                if (pressOk)
                    Press(window, IDOK);
                if (!pressOk || c.refusal != nullptr)
                    Press(window, IDCANCEL);
            });
            const bool stored = pressOk && c.refusal == nullptr;
            EXPECT_EQ(dialog.DoModal(), stored ? IDOK : IDCANCEL);
            EXPECT_EQ(answers.Presented().size(), pressOk && c.refusal != nullptr ? 1u : 0u);
            EXPECT_EQ(recorder->m_recorderName, stored ? c.name : "No Name");
            // The conversion is evaluated for stored rows alone; on "abc" or "3000000000"
            // std::stoi would throw.
            EXPECT_EQ(recorder->m_recorderBuffer, stored ? std::stoi(c.buffer) : 12);
        }
    }
}

TEST_F(RecorderDialogsTest, CancelLeavesTheRecorderAndOutputsXmlByteIdentical)
{
    recorder->m_schedules = {Item("one", LocalStart(2099, 1, 1, 0, 0, 0))};
    // Gives the test a file to compare with; without it both readings would be empty strings and
    // equal for the wrong reason.
    pane.App().SaveOutputsXml();
    const std::string before = SavedOutputs();
    CTreeCtrlEx& tree = pane.Outputs().Tree();
    pane.Outputs().RefreshTree();
    // Configure acts on the selected tree item, and the first child under the output's processors
    // is its recorder. The dialog is then made by the pane itself, as in the application.
    tree.SelectItem(tree.GetChildItem(pane.Outputs().ProcessorsItemOf(output)));
    marlevo::testkit::PumpUntilIdle();
    Then([&](HWND window) {
        SetText(window, RS::kNameId, "Changed");
        SetText(window, RS::kBufferId, "3000000000");
        // The editor's fields belong to no item until Add is pressed, so this text must vanish
        // with the dialog.
        FillValidItem(window, "typed but not added");
        Press(window, IDOK);  // refused: the buffer
        Press(window, IDCANCEL);
    });
    ScriptedMessageBoxAnswerer answers;
    answers.Expect(RecorderBufferRefusal("3000000000").c_str(), MessageBoxAnswer{IDOK});
    pane.Command(pane.Outputs(), panecmd::kConfigureOutput);
    EXPECT_EQ(answers.Presented().size(), 1u);
    EXPECT_EQ(recorder->m_recorderName, "No Name");
    EXPECT_EQ(recorder->m_pidFilter, "");
    EXPECT_EQ(SavedOutputs(), before) << "Outputs.xml byte-identical after Cancel";
}

TEST_F(RecorderDialogsTest, AddAndUpdateCheckTheFolderAndAskAboutAStartThatHasPassed)
{
    // A name below the temporary folder that this test does not create, so the parent exists and
    // just the last part is missing.
    const std::string missing = RecordingFolder() + "no-such-folder-for-recordings";
    struct Case {
        const char* why;
        std::function<void(HWND)> edit;  // on a valid editor
        std::string message;             // empty: added without a word
        int answer;                      // to a question
        bool added;
    };
    // The question about a passed start is the one message with a choice: No drops the item and
    // Yes stores it. "99:99:99" is refused because its minutes and seconds exceed 59, though it is
    // not zero.
    const Case cases[] = {
        {"a missing folder", [&](HWND w) { SetText(w, RS::kOutputPathId, missing); },
         CheckRecordingFolder(missing), IDOK, false},
        {"a single recording an hour ago, not stored",
         [](HWND w) { SetStartSecondsFromNow(w, -3600); }, "starts in the past", IDNO, false},
        {"a single recording an hour ago, stored all the same",
         [](HWND w) { SetStartSecondsFromNow(w, -3600); }, "starts in the past", IDYES, true},
        {"a daily recording an hour ago comes round again",
         [](HWND w) {
             // A passed start matters for a single recording; a daily one has its next turn ahead
             // of it, so this must be added without a question. The offset 2 counts from the
             // Single radio button.
             SetStartSecondsFromNow(w, -3600);
             ::CheckRadioButton(w, RS::kSingleId, RS::kAlwaysId, RS::kSingleId + 2);
         },
         "", IDOK, true},
        {"a single recording in an hour", [](HWND w) { SetStartSecondsFromNow(w, 3600); }, "", IDOK, true},
        {"duration 99:99:99", [](HWND w) { SetText(w, RS::kDurationId, "99:99:99"); },
         "Invalid File Duration specified!", IDOK, false},
    };
    RunDialog([&](HWND window, CRecorderSettings&) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.why);
            const size_t before = recorder->m_schedules.size();
            FillValidItem(window, "item");
            ::CheckRadioButton(window, RS::kSingleId, RS::kAlwaysId, RS::kSingleId);
            // Put back for each row, since one of the rows before may have left a start an hour
            // ago. An hour ahead leaves ample room for the test's own running time.
            SetStartSecondsFromNow(window, 3600);
            c.edit(window);
            ScriptedMessageBoxAnswerer answers;
            if (!c.message.empty())
                answers.Expect(c.message, MessageBoxAnswer{c.answer});
            Press(window, RS::kAddId);
            EXPECT_EQ(answers.Presented().size(), c.message.empty() ? 0u : 1u);
            EXPECT_EQ(recorder->m_schedules.size(), before + (c.added ? 1 : 0));
        }
    });
}

TEST_F(RecorderDialogsTest, ConfigureStopsARunningOutputAndNamesTheItem)
{
    // The fixture's own output stays stopped; this one has a plug-in, so it can really be started
    // and then stopped by Configure.
    CDVBOutputContainer& running = pane.AddPluginOutput(10, "Live", -1);
    running.AddProcessor(std::make_unique<CRecorderProcessor>());
    ASSERT_TRUE(pane.App().StartOutput(pane.Owner(), &running));
    CTreeCtrlEx& tree = pane.Outputs().Tree();
    // The order matters: OK stores "Night" first, and the Cancel pass then checks that typing
    // "Day" did not replace it.
    for (const int button : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(button);
        pane.Outputs().RefreshTree();
        tree.SelectItem(tree.GetChildItem(pane.Outputs().ProcessorsItemOf(&running)));
        marlevo::testkit::PumpUntilIdle();
        ASSERT_TRUE(running.IsStarted());
        // Removed in both passes. As the name is found in the file after Cancel as well, Configure
        // saves the outputs whichever way the dialog was closed.
        std::filesystem::remove(pane.App().OutputsXmlPath());
        const std::string name = "Night";  // Cancel keeps the name OK stored
        Then([&](HWND window) {
            EXPECT_FALSE(running.IsStarted()) << "the recorder's output is stopped while the dialog is open";
            SetText(window, RS::kNameId, button == IDOK ? "Night" : "Day");
            Press(window, button);
        });
        // Returns after the dialog has closed, so the output must already be running again when
        // the next line looks.
        pane.Command(pane.Outputs(), panecmd::kConfigureOutput);
        EXPECT_TRUE(running.IsStarted()) << "and runs again afterwards";
        EXPECT_EQ(PaneFixture::Text(tree, tree.GetSelectedItem()), "Recorder (" + name + ")");
        EXPECT_NE(SavedOutputs().find(name), std::string::npos) << "Outputs.xml saved with the name";
        EXPECT_EQ(SavedOutputs().find("Day"), std::string::npos) << "nothing of a cancelled dialog";
    }
    // The output is running again after the last pass and has to be stopped before the fixture is
    // taken down.
    pane.App().StopAll();
}

TEST_F(RecorderDialogsTest, RecorderDialogPicture)
{
    recorder->m_recorderName = "Studio A";
    recorder->m_recorderBuffer = 10;
    recorder->m_schedules = {Item("News", LocalStart(2026, 12, 14, 21, 5, 30)),
                             Item("Week", LocalStart(2026, 12, 15, 6, 0, 0), kScheduleDaysOfWeek, 0x01 | 0x10),
                             Item("Daily", LocalStart(2026, 12, 16, 12, 0, 0), kScheduleDaily)};
    // The temporary folder differs from machine to machine and would change the pixels, so the
    // picture needs a fixed path. Nothing is added or updated here, so the folder need not exist.
    for (CRecorderSchedule& item : recorder->m_schedules)
        item.OutputPath = "/rec";  // as the picture shows it
    RunDialog([&](HWND window, CRecorderSettings& dialog) {
        dialog.List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);  // the editor and pickers show its item
        ExpectMatchesGolden(window, "recorder_settings");
    });
}

TEST_F(RecorderDialogsTest, PidFilterDialogPicture)
{
    // The dialog works on the values passed in and needs no recorder, so it can be shown alone.
    // The line break in Windows form puts the PIDs on two lines of the edit box.
    CRecorderPIDFilterSettings dialog(true, false, "100-200\r\n300", &pane.Outputs());
    Then([&](HWND window) {
        ExpectMatchesGolden(window, "recorder_pid_filter");
        Press(window, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

}  // namespace
}  // namespace recordertest
