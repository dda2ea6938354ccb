// Appointments through the clipboard and drag and drop: the payload and its
// reader, re-basing onto a target, cut, copy and paste, bad payloads, and
// drags inside one planner window and between two.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "PlannerWindowFixture.h"
#include "platform/afxole/COleDataSource.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/CMemFile.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "platform/user/Inject.h"
#include "toolkit/planner/KTAppointmentProperty.h"
#include "toolkit/planner/KTRecurrence.h"
#include "toolkit/planner/KTRecurrenceRuleDaily.h"

namespace kt_planner_clipboard_test {

using marlevo::user::InjectMouseButton;
using marlevo::user::InjectMouseMove;
using marlevo::user::MouseButton;
using planner_test::Date;
using planner_test::Heard;
using planner_test::PlannerStage;

// An appointment that refuses to be copied.
class PrivateAppointment : public CKTAppointment {
public:
    using CKTAppointment::CKTAppointment;
    BOOL CanCopy() const override { return FALSE; }
};

// An appointment whose text cannot be made (the memory ran out).
class TextlessAppointment : public CKTAppointment {
public:
    using CKTAppointment::CKTAppointment;
    // The function needs no return statement, because AfxThrowMemoryException does not come back.
    CString GetClipboardText() const override { AfxThrowMemoryException(); }
};

// A storage that runs out of memory once it is told to.
class FullStorage : public CKTAppointmentStorage {
    // The stage gets its storage as a runtime class and creates it by itself, which requires
    // dynamic creation.
    DECLARE_DYNCREATE(FullStorage)
public:
    // The exception comes before the base class sees the appointment, so the storage has not taken
    // it over and the caller still has to free it.
    BOOL Add(CKTAppointment* appointment) override
    {
        if (full) AfxThrowMemoryException();
        return CKTAppointmentStorage::Add(appointment);
    }
    // Off at first, so a test can add its appointments normally and let the storage fail later.
    BOOL full = FALSE;
};
IMPLEMENT_DYNCREATE(FullStorage, CKTAppointmentStorage)

// Places payload bytes on the clipboard under the planner's format.
void PutPayloadOnClipboard(const std::string& bytes)
{
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    // SetClipboardData requires a movable block. Once it succeeds the system owns the block, which
    // is why it is not freed here.
    const HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(::GlobalLock(block), bytes.data(), bytes.size());
    ::GlobalUnlock(block);
    EXPECT_NE(nullptr, ::SetClipboardData(KTPlannerClipboardFormat(), block));
    ::CloseClipboard();
}

// The bytes a payload file holds.
std::string BytesOf(CMemFile& file)
{
    const auto size = static_cast<size_t>(file.GetLength());
    std::string bytes(size, '\0');
    // Writing left the position at the end of the file, so it is moved back before reading.
    // Afterwards the position is at the end again.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(size));
    return bytes;
}

void SelectAll(CKTPlannerManagerCtrl& planner)
{
    // GetQueryAppointment counts from 1, unlike the arrays in these tests. The loop therefore runs
    // up to and including the count.
    for (INT_PTR i = 1; i <= planner.GetQueryAppointmentsCount(); ++i) {
        planner.SelectAppointment(planner.GetQueryAppointment(i), TRUE, FALSE);
    }
}

// Returns an empty string both when the clipboard cannot be opened and when it holds no text. The
// text is copied before the clipboard is closed, since the block belongs to the clipboard.
std::string ClipboardText()
{
    std::string text;
    if (!::OpenClipboard(nullptr)) return text;
    if (const HGLOBAL data = ::GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(::GlobalLock(data));
        ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    return text;
}

TEST(KTPlannerClipboardTest, CopyWritesTheSelectedAppointmentsAndTheirTexts)
{
    PlannerStage stage(true, nullptr, 96, true);
    stage.planner->SetType(CKTPlannerManagerCtrl::kWeek);
    stage.Add(Date(2027, 3, 9, 9), Date(2027, 3, 9, 10), "A");
    stage.Add(Date(2027, 3, 10, 9), Date(2027, 3, 10, 10), "");
    stage.Add(Date(2027, 3, 11, 9), Date(2027, 3, 11, 10), "C");
    EXPECT_FALSE(stage.planner->Copy()) << "nothing selected";
    SelectAll(*stage.planner);
    ASSERT_TRUE(stage.planner->Copy());
    // The second appointment has no description and adds no line, so there is one line break and
    // not two. It is still part of the payload, as the count of three below shows.
    EXPECT_EQ("A\r\nC", ClipboardText());
    EXPECT_TRUE(stage.planner->IsPasteEnabled());

    // The payload read back: three appointments in the same order.
    CMemFile file;
    ASSERT_TRUE(stage.planner->WriteSelectedAppointments(&file));
    file.SeekToBegin();
    CKTAppointmentArray read;
    ASSERT_TRUE(stage.planner->ReadAppointments(&file, read, CKTPlannerManagerCtrl::kWeek, COleDateTime(0.0), 0));
    ASSERT_EQ(3, read.GetSize());
    EXPECT_STREQ("A", read[0]->GetDescription());
    EXPECT_STREQ("", read[1]->GetDescription());
    EXPECT_EQ(Date(2027, 3, 11, 9), read[2]->GetStart());
    // The appointments read from the payload belong to the caller, and the array does not free its
    // elements.
    for (INT_PTR i = 0; i < read.GetSize(); ++i) delete read[i];

    // Pasted a week later into another planner's week.
    PlannerStage other(true, nullptr, 96, false);
    other.planner->SetType(CKTPlannerManagerCtrl::kWeek);
    other.planner->SetDate(Date(2027, 3, 17));
    // The target is March 16 and the earliest copied appointment is on the 9th. The shift is thus
    // seven whole days: the 11th becomes the 18th, and 9:00 stays 9:00.
    other.planner->GetCurrentView()->SetSelection(Date(2027, 3, 16), Date(2027, 3, 16), FALSE);
    ASSERT_TRUE(other.planner->Paste());
    ASSERT_EQ(3, other.planner->GetQueryAppointmentsCount());
    EXPECT_EQ(Date(2027, 3, 16, 9), other.planner->GetQueryAppointment(1)->GetStart()) << "whole days in the week view";
    EXPECT_EQ(Date(2027, 3, 18, 9), other.planner->GetQueryAppointment(3)->GetStart());
}

TEST(KTPlannerClipboardTest, CopyAnswersFalseWhenItWroteNothingAndCutTakesOnlyWhatItWrote)
{
    PlannerStage stage(true, nullptr, 96, true);
    auto* secret = new PrivateAppointment(Date(2027, 3, 10, 9), Date(2027, 3, 10, 10), "Secret");
    ASSERT_TRUE(stage.planner->AddAppointment(secret));
    stage.planner->SelectAppointment(secret, TRUE, FALSE);
    EXPECT_FALSE(stage.planner->Copy()) << "no appointment may be copied";
    EXPECT_FALSE(stage.planner->Cut());
    // Copy wrote nothing, so Cut has nothing to remove. The appointment must survive a cut that
    // left no copy of it on the clipboard.
    EXPECT_EQ(1, stage.planner->GetQueryAppointmentsCount()) << "the cut removed nothing";
    stage.Add(Date(2027, 3, 10, 11), Date(2027, 3, 10, 12), "Open");
    SelectAll(*stage.planner);
    // Told empties the log, so the notices of the setup do not mix with those of the cut.
    stage.Told();
    EXPECT_TRUE(stage.planner->Cut());
    const std::vector<Heard> told = stage.Told({"BEGIN_CHANGE_OPERATION", "END_CHANGE_OPERATION"});
    // The first number is the operation, 1 for a cut. The second is the result, 0 when the
    // operation begins and 1 when it ended well.
    EXPECT_EQ(std::vector<Heard>({{"BEGIN_CHANGE_OPERATION", 1, 0, false}, {"END_CHANGE_OPERATION", 1, 1, true}}), told);
    EXPECT_EQ(1, stage.planner->GetQueryAppointmentsCount());
    EXPECT_STREQ("Secret", stage.planner->GetQueryAppointment(1)->GetDescription()) << "only what Copy wrote went";
}

TEST(KTPlannerClipboardTest, PastedAppointmentsLandOnTheTargetKeepingTheirDistances)
{
    struct Row {
        const char* why;
        int type;
        int scale;
        COleDateTime target;
        // Entry i of landed is where entry i of starts must arrive.
        std::vector<COleDateTime> starts, landed;
    };
    // With a target of 10:00, 8:07 counts from the full slot at 8:00, so the shift is eight days
    // and two hours: 8:07 lands at 10:07 and 9:30 at 11:30. In the month view the shift is ten
    // whole days and the times remain.
    const Row rows[] = {
        {"a 15-minute day view at 10:00", CKTPlannerManagerCtrl::kDay, 3, Date(2027, 3, 10, 10),
         {Date(2027, 3, 2, 8, 7), Date(2027, 3, 2, 9, 30)}, {Date(2027, 3, 10, 10, 7), Date(2027, 3, 10, 11, 30)}},
        {"an hour scale drops the minutes", CKTPlannerManagerCtrl::kDay, 0, Date(2027, 3, 10, 10),
         {Date(2027, 3, 2, 8, 7)}, {Date(2027, 3, 10, 10, 7)}},
        {"the month view by whole days", CKTPlannerManagerCtrl::kMonth, 3, Date(2027, 3, 12),
         {Date(2027, 3, 2, 8, 7), Date(2027, 3, 3, 9, 30)}, {Date(2027, 3, 12, 8, 7), Date(2027, 3, 13, 9, 30)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        PlannerStage stage;
        stage.planner->SetTimeDelta(row.scale, FALSE);
        stage.planner->SetType(row.type);
        CKTAppointmentArray source;
        for (const COleDateTime& start : row.starts) source.Add(new CKTAppointment(start, start + COleDateTimeSpan(0, 1, 0, 0), "x"));
        CMemFile file;
        {
            // This is the payload format: a LONG count, then that many objects. The archive has a
            // scope of its own because its destructor flushes the last bytes into the file, and
            // reading sooner would miss them.
            CArchive archive(&file, CArchive::store);
            archive << static_cast<LONG>(source.GetSize());
            for (INT_PTR i = 0; i < source.GetSize(); ++i) archive.WriteObject(source[i]);
        }
        for (INT_PTR i = 0; i < source.GetSize(); ++i) delete source[i];
        // The reader starts at the current position, which is still at the end after writing.
        file.SeekToBegin();
        ASSERT_TRUE(stage.planner->PasteFromFile(&file, row.target));
        ASSERT_EQ(static_cast<INT_PTR>(row.landed.size()), stage.planner->GetQueryAppointmentsCount());
        for (size_t i = 0; i < row.landed.size(); ++i) {
            EXPECT_EQ(row.landed[i], stage.planner->GetQueryAppointment(static_cast<INT_PTR>(i) + 1)->GetStart());
        }
    }
}

TEST(KTPlannerClipboardTest, AClipboardPasteInAQuarterHourDayViewAlignsTheEarliestToTheSlot)
{
    PlannerStage stage(true, nullptr, 96, true);
    stage.Add(Date(2027, 3, 10, 8, 7), Date(2027, 3, 10, 8, 50), "early");
    stage.Add(Date(2027, 3, 10, 9, 30), Date(2027, 3, 10, 10), "later");
    SelectAll(*stage.planner);
    ASSERT_TRUE(stage.planner->Copy());
    stage.planner->SetTimeDelta(3, FALSE);
    stage.planner->SetDate(Date(2027, 3, 11));
    // The selection is exactly one slot of a quarter hour, ending one second before 10:15, so its
    // start is the target of the paste.
    stage.planner->GetCurrentView()->SetSelection(Date(2027, 3, 11, 10), Date(2027, 3, 11, 10, 14, 59), FALSE);
    ASSERT_TRUE(stage.planner->Paste());
    ASSERT_EQ(2, stage.planner->GetQueryAppointmentsCount());
    // The distance is taken from 8:00 to 10:00 and applied to both: 8:07 becomes 10:07, and 9:30
    // to 10:00 becomes 11:30 to 12:00, one day later.
    EXPECT_EQ(Date(2027, 3, 11, 10, 7), stage.planner->GetQueryAppointment(1)->GetStart()) << "8:07 aligned to 8:00";
    EXPECT_EQ(Date(2027, 3, 11, 11, 30), stage.planner->GetQueryAppointment(2)->GetStart());
    EXPECT_EQ(Date(2027, 3, 11, 12), stage.planner->GetQueryAppointment(2)->GetFinish());
}

TEST(KTPlannerClipboardTest, AnExceptionInCopyOrPasteShowsTheInternalErrorOnce)
{
    PlannerStage stage(false, RUNTIME_CLASS(FullStorage), 96, true);
    stage.Create();
    auto* textless = new TextlessAppointment(Date(2027, 3, 10, 9), Date(2027, 3, 10, 10), "x");
    ASSERT_TRUE(stage.planner->AddAppointment(textless));
    stage.planner->SelectAppointment(textless, TRUE, FALSE);
    {
        // The answerer waits for a box whose text contains these words and answers OK. The checks
        // below make sure that one box appeared and that the expected one was used up.
        marlevo::testkit::ScriptedMessageBoxAnswerer answerer({{"internal error", {IDOK, 0}}});
        EXPECT_FALSE(stage.planner->Copy());
        ASSERT_EQ(1u, answerer.Presented().size());
        EXPECT_EQ(0u, answerer.Remaining());
    }
    // Opening succeeds only if the failed copy closed the clipboard on its way out. Left open, it
    // would block the later steps.
    ASSERT_TRUE(::OpenClipboard(nullptr)) << "the copy closed the clipboard";
    ::CloseClipboard();

    stage.planner->ClearAppointmentSelection(FALSE);
    CKTAppointment* plain = stage.Add(Date(2027, 3, 10, 11), Date(2027, 3, 10, 12), "plain");
    stage.planner->SelectAppointment(plain, TRUE, FALSE);
    ASSERT_TRUE(stage.planner->Copy());
    // The storage starts to fail here, after the setup and a good copy, so the exception falls in
    // the middle of the paste.
    static_cast<FullStorage*>(stage.planner->GetStorage())->full = TRUE;
    stage.Told();
    {
        marlevo::testkit::ScriptedMessageBoxAnswerer answerer({{"internal error", {IDOK, 0}}});
        EXPECT_FALSE(stage.planner->Paste(Date(2027, 3, 10, 14)));
        EXPECT_EQ(1u, answerer.Presented().size());
    }
    // Operation 2 is the paste. Its end must be reported even after an exception, with result 0,
    // so that an owner that waits for the end is not left hanging.
    EXPECT_EQ(std::vector<Heard>({{"BEGIN_CHANGE_OPERATION", 2, 0, false}, {"END_CHANGE_OPERATION", 2, 0, true}}),
              stage.Told({"BEGIN_CHANGE_OPERATION", "END_CHANGE_OPERATION"}))
        << "the paste's operation ends, failed";
    EXPECT_EQ(CKTPlannerManagerCtrl::kNoOperation, stage.planner->GetChangeOperation());
    EXPECT_EQ(2, stage.planner->GetQueryAppointmentsCount()) << "nothing pasted";
}

// Drops an all-day appointment at different points of a schedule cell. The drop keeps it all day
// at midnight or on a resource caption, and turns it into a timed one elsewhere.
TEST(KTPlannerClipboardTest, InTheScheduleViewAResourceCaptionKeepsDroppedAllDayAppointments)
{
    struct Row {
        const char* why;
        bool onCaption;
        int hour;  // of the drop point
        BOOL allDay;
        COleDateTime start, finish;
    };
    const Row rows[] = {
        {"a cell at 10:00: a timed day", false, 10, FALSE, Date(2027, 3, 10), Date(2027, 3, 11)},
        {"a cell at midnight: all day still", false, 0, TRUE, Date(2027, 3, 10), Date(2027, 3, 10)},
        {"the resource caption: all day still", true, 10, TRUE, Date(2027, 3, 10), Date(2027, 3, 10)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        PlannerStage stage(false, RUNTIME_CLASS(CKTAppointmentMultiStorage), 96, true);
        // The multi storage needs a resource before it can hold an appointment, so one is added
        // before the window is created.
        static_cast<CKTAppointmentMultiStorage*>(stage.planner->GetStorage())
            ->AddResource(1, new CKTAppointmentStorage, nullptr);
        stage.Create();
        auto* holiday = new CKTAppointment(Date(2027, 3, 10), Date(2027, 3, 10), "Holiday");
        holiday->SetAllDay(TRUE);
        ASSERT_TRUE(stage.planner->AddAppointment(holiday));
        stage.planner->SelectAppointment(holiday, TRUE, FALSE);
        ASSERT_TRUE(stage.planner->Copy());
        // The original is removed after the copy, so the single appointment found at the end must
        // be the dropped one.
        stage.planner->RemoveSelectedAppointments(TRUE, FALSE);
        stage.planner->SetType(CKTPlannerManagerCtrl::kSchedule);
        ASSERT_EQ(CKTPlannerManagerCtrl::kSchedule, stage.planner->GetType());
        planner_test::TestView& view = *stage.planner->Current();
        view.m_nPixelsPerHour = 10;
        stage.planner->AdjustLayout(FALSE);
        const CRect cell = view.GetViewRects()[0];
        // At 10 pixels an hour, hour 10 lies 100 pixels below the top of the cell. The extra 3
        // pixels put the point inside that hour instead of on its edge.
        const CPoint point(cell.left + 20, cell.top + row.hour * 10 + 3);
        // The caption is a strip four pixels high around the drop point. The point is the same as
        // in the first row, so the caption alone makes the difference.
        if (row.onCaption) view.m_rectResourceCaption.SetRect(cell.left, point.y - 2, cell.right, point.y + 2);
        COleDataObject data;
        // The clipboard plays the part of the drag's data, so the drop functions can be called
        // directly without mouse input.
        ASSERT_TRUE(data.AttachClipboard());
        EXPECT_EQ(DROPEFFECT_MOVE, stage.planner->OnDragOver(&data, 0, point));
        ASSERT_TRUE(stage.planner->OnDrop(&data, DROPEFFECT_MOVE, point));
        ASSERT_EQ(1, stage.planner->GetQueryAppointmentsCount());
        const CKTAppointment* dropped = stage.planner->GetQueryAppointment(1);
        EXPECT_EQ(row.allDay, dropped->IsAllDay());
        EXPECT_EQ(row.start, dropped->GetStart());
        // An all-day appointment finishes on its last day, so one day has equal start and finish.
        // Made timed, the same day needs its finish at the following midnight, March 11.
        EXPECT_EQ(row.finish, dropped->GetFinish());
    }
}

TEST(KTPlannerClipboardTest, ADropInAnotherResourceMakesItCurrentAndTellsTheOwner)
{
    struct Row {
        UINT underMouse;
        std::vector<std::string> told;
    };
    const Row rows[] = {
        {2, {"DROP_APPOINTMENTS", "RESOURCEID_CHANGED"}},
        {1, {"DROP_APPOINTMENTS"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.underMouse);
        PlannerStage stage(false, RUNTIME_CLASS(CKTAppointmentMultiStorage), 96, true);
        auto* storage = static_cast<CKTAppointmentMultiStorage*>(stage.planner->GetStorage());
        storage->AddResource(1, new CKTAppointmentStorage, nullptr);
        storage->AddResource(2, new CKTAppointmentStorage, nullptr);
        stage.Create();
        stage.planner->SetType(CKTPlannerManagerCtrl::kMulti);
        planner_test::TestView& view = *stage.planner->Current();
        view.m_nResource = 1;
        // The view belongs to resource 1, while this is the resource reported for the mouse
        // position. The first row makes the two differ and the second makes them equal.
        view.m_nResourceAtPoint = row.underMouse;
        CKTAppointment meeting(Date(2027, 3, 2, 9), Date(2027, 3, 2, 10), "Meeting");
        // Resource 7 does not exist in this storage. It stands for the id of the source, which the
        // drop has to replace.
        meeting.SetResourceID(7);
        CMemFile file;
        {
            CArchive archive(&file, CArchive::store);
            archive << static_cast<LONG>(1);
            archive.WriteObject(&meeting);
        }
        PutPayloadOnClipboard(BytesOf(file));
        COleDataObject data;
        ASSERT_TRUE(data.AttachClipboard());
        const CPoint point = view.GetViewRects()[0].CenterPoint();
        stage.planner->OnDragOver(&data, 0, point);
        // The log is emptied after the drag over, so that just the notices of the drop itself are
        // compared, in their order.
        stage.Told();
        ASSERT_TRUE(stage.planner->OnDrop(&data, DROPEFFECT_COPY, point));
        EXPECT_EQ(row.underMouse, stage.planner->GetCurrentResourceID());
        std::vector<std::string> told;
        for (const Heard& one : stage.Told({"DROP_APPOINTMENTS", "RESOURCEID_CHANGED"})) told.push_back(one.name);
        EXPECT_EQ(row.told, told);
        CKTAppointmentArray stored;
        // Asks the storage of the one resource directly. This shows where the appointment was put,
        // not just which id it carries.
        storage->GetResourceStorage(row.underMouse)->QueryAll(stored);
        ASSERT_EQ(1, stored.GetSize()) << "stored with the resource under the mouse";
        EXPECT_EQ(row.underMouse, stored[0]->GetResourceID());
    }
}

TEST(KTPlannerClipboardTest, TheViewsFeedbackChoosesHowMuchTheWindowLaysOut)
{
    struct Row {
        const char* why;
        int feedback;
        // Feedback 1 costs a layout of the appointments alone, while 0 and 2 cost both kinds.
        int layouts, appointmentLayouts;  // more than before
    };
    const Row rows[] = {
        {"nothing changed: laid out all the same (another window's drag)", 0, 1, 1},
        {"the appointments moved: only they", 1, 0, 1},
        {"the layout changed: all of it", 2, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        PlannerStage stage(true, nullptr, 96, true);
        CKTAppointment* meeting = stage.Add(Date(2027, 3, 10, 9), Date(2027, 3, 10, 10), "Meeting");
        stage.planner->SelectAppointment(meeting, TRUE, FALSE);
        ASSERT_TRUE(stage.planner->Copy());
        COleDataObject data;
        ASSERT_TRUE(data.AttachClipboard());
        planner_test::TestView& view = *stage.planner->Current();
        view.m_nFeedbackWanted = row.feedback;
        // The setup has already laid out the view several times, so the counters are noted here
        // and compared as differences.
        const int layouts = view.layouts;
        const int appointmentLayouts = view.appointmentLayouts;
        EXPECT_EQ(DROPEFFECT_MOVE, stage.planner->OnDragOver(&data, 0, view.GetViewRects()[0].CenterPoint()));
        EXPECT_EQ(row.feedback, view.GetDragFeedback());
        EXPECT_EQ(layouts + row.layouts, view.layouts);
        EXPECT_EQ(appointmentLayouts + row.appointmentLayouts, view.appointmentLayouts);
        // Ends the drag that OnDragOver began, so the view is not left with a preview when the
        // stage goes.
        stage.planner->OnDragLeave();
    }
}

TEST(KTPlannerClipboardTest, TheDragPreviewOfASeriesFreesItsOccurrencesWithEveryRebuild)
{
    PlannerStage stage(true, nullptr, 96, true);
    stage.planner->SetType(CKTPlannerManagerCtrl::kWeek);
    CKTRecurrenceRuleDaily daily;
    // This storage owns the master and is independent of the planner. The planner's own storage
    // can therefore still be empty at the end.
    CKTAppointmentStorage elsewhere;  // numbers the series
    CKTAppointment* master = planner_test::MakeMaster(Date(2027, 3, 1, 9), Date(2027, 3, 1, 10), daily);
    ASSERT_TRUE(elsewhere.Add(master));
    CMemFile file;
    {
        CArchive archive(&file, CArchive::store);
        archive << static_cast<LONG>(1);
        archive.WriteObject(master);
    }
    PutPayloadOnClipboard(BytesOf(file));
    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    planner_test::TestView& view = *stage.planner->Current();
    // Each step to another day builds the preview anew; the series began
    // before the week, so every day of it shows an occurrence.
    for (const int day : {2, 4, 2}) {
        // The last step returns to the first day, so the preview must be rebuilt when it goes back
        // as well as when it goes forward.
        SCOPED_TRACE(day);
        EXPECT_EQ(DROPEFFECT_MOVE, stage.planner->OnDragOver(&data, 0, view.GetViewRects()[day].CenterPoint()));
        EXPECT_TRUE(view.IsDragFeedbackChanged());
        const CKTAppointmentArray& preview = view.GetDragAppointments();
        // The week shows March 8 to 14 and the series runs daily, so there is one clone for each
        // of the seven days. A rebuild that kept the old clones would show more.
        ASSERT_EQ(7, preview.GetSize());
        for (INT_PTR i = 0; i < preview.GetSize(); ++i) {
            EXPECT_TRUE(preview[i]->IsRecurrenceClone());
            EXPECT_EQ(Date(2027, 3, 8 + static_cast<int>(i), 9), preview[i]->GetStart());
        }
    }
    // Leaving the window drops the preview. The clones belong to the preview and not to the
    // storage, so they have to be freed at this point.
    stage.planner->OnDragLeave();
    EXPECT_TRUE(view.GetDragAppointments().IsEmpty());
    EXPECT_TRUE(stage.planner->GetStorage()->IsEmpty());
}

// Appointments of resource 7, as another window's drag carries them.
std::string ForeignPayload(int count = 1)
{
    // Distinct objects, alive until the archive closes: it writes each once.
    std::vector<std::unique_ptr<CKTAppointment>> meetings;
    CMemFile file;
    {
        CArchive archive(&file, CArchive::store);
        archive << static_cast<LONG>(count);
        for (int i = 0; i < count; ++i) {
            // Meeting i begins i hours after 9:00, so three of them cover 9:00 to 12:00 without
            // overlapping.
            meetings.push_back(
                std::make_unique<CKTAppointment>(Date(2027, 3, 2, 9 + i), Date(2027, 3, 2, 10 + i), "Meeting"));
            meetings.back()->SetResourceID(7);
            archive.WriteObject(meetings.back().get());
        }
    }
    return BytesOf(file);
}

// A window without resources takes another window's drop as its own: the
// foreign resource id does not come along, on the window or on a calendar day.
TEST(KTPlannerClipboardTest, ADropFromAnotherWindowTakesThisWindowsResource)
{
    for (const bool onCalendar : {false, true}) {
        SCOPED_TRACE(onCalendar ? "a calendar day" : "the window");
        PlannerStage stage(false, nullptr, 96, true);
        stage.Create();
        ASSERT_EQ(0u, stage.planner->GetCurrentResourceID());
        PutPayloadOnClipboard(ForeignPayload());
        COleDataObject data;
        ASSERT_TRUE(data.AttachClipboard());
        const CPoint point = stage.planner->Current()->GetViewRects()[0].CenterPoint();
        if (onCalendar) {
            // A calendar day hands over a date in place of a point, so this way needs no drag over
            // before it.
            ASSERT_TRUE(stage.planner->DropToDate(&data, DROPEFFECT_COPY, Date(2027, 3, 10)));
        } else {
            stage.planner->OnDragOver(&data, 0, point);
            ASSERT_TRUE(stage.planner->OnDrop(&data, DROPEFFECT_COPY, point));
        }
        CKTAppointmentArray stored;
        stage.planner->GetStorage()->QueryAll(stored);
        ASSERT_EQ(1, stored.GetSize());
        EXPECT_EQ(0u, stored[0]->GetResourceID());
    }
}

// The storage failing in the middle of a drop: the drop ends (its change
// operation closed), the appointments not stored are freed, and nothing
// escapes to the drag's caller.
TEST(KTPlannerClipboardTest, AStorageFailingInADropEndsTheDrop)
{
    for (const bool onCalendar : {false, true}) {
        SCOPED_TRACE(onCalendar ? "a calendar day" : "the window");
        PlannerStage stage(false, RUNTIME_CLASS(FullStorage), 96, true);
        stage.Create();
        PutPayloadOnClipboard(ForeignPayload(3));
        COleDataObject data;
        ASSERT_TRUE(data.AttachClipboard());
        // The payload has three appointments and the storage refuses from the first one on. The
        // drop still has to free all three.
        static_cast<FullStorage*>(stage.planner->GetStorage())->full = TRUE;
        stage.Told();
        const CPoint point = stage.planner->Current()->GetViewRects()[0].CenterPoint();
        if (onCalendar) {
            // The storage throws an MFC exception, and a drop is called from OLE, which is no
            // place for it to arrive. The drop has to catch it and report through
            // IsDropIncomplete.
            EXPECT_NO_THROW(stage.planner->DropToDate(&data, DROPEFFECT_COPY, Date(2027, 3, 10)));
        } else {
            EXPECT_NO_THROW(stage.planner->OnDrop(&data, DROPEFFECT_COPY, point));
        }
        EXPECT_TRUE(stage.planner->IsDropIncomplete()) << "the storage took none";
        // A change operation left open would make the planner believe that a drop is still going
        // on.
        EXPECT_EQ(CKTPlannerManagerCtrl::kNoOperation, stage.planner->GetChangeOperation());
        EXPECT_EQ(1u, stage.Told({"END_CHANGE_OPERATION"}).size()) << "the drop's operation ended";
        EXPECT_EQ(0, stage.planner->GetQueryAppointmentsCount());
    }
}

// A paste the storage fails leaves the clipboard's block unlocked.
TEST(KTPlannerClipboardTest, AFailedPasteUnlocksTheClipboardsBlock)
{
    PlannerStage stage(false, RUNTIME_CLASS(FullStorage), 96, true);
    stage.Create();
    PutPayloadOnClipboard(ForeignPayload());
    static_cast<FullStorage*>(stage.planner->GetStorage())->full = TRUE;
    {
        marlevo::testkit::ScriptedMessageBoxAnswerer answerer({{"internal error", {IDOK, 0}}});
        EXPECT_FALSE(stage.planner->Paste(Date(2027, 3, 10, 14)));
    }
    ASSERT_TRUE(::OpenClipboard(nullptr));
    const HGLOBAL block = ::GetClipboardData(KTPlannerClipboardFormat());
    ASSERT_NE(nullptr, block);
    // The low byte of the flags is the lock count of a movable block. The block belongs to the
    // clipboard, so a lock left by the paste would outlast it.
    EXPECT_EQ(0u, ::GlobalFlags(block) & 0xFFu) << "the lock count";
    ::CloseClipboard();
}

TEST(KTPlannerClipboardTest, PastedOccurrencesBecomePlainAppointmentsOfTheCurrentResource)
{
    // The planner has resource 4 as its only one, the series lives in another storage, and the
    // occurrence carries resource 9. What arrives must belong to 4.
    PlannerStage stage(false, RUNTIME_CLASS(CKTAppointmentMultiStorage));
    auto* storage = static_cast<CKTAppointmentMultiStorage*>(stage.planner->GetStorage());
    storage->AddResource(4, new CKTAppointmentStorage, nullptr);
    stage.Create();
    CKTRecurrenceRuleDaily daily;
    CKTAppointmentStorage elsewhere;  // numbers the series
    CKTAppointment* master = planner_test::MakeMaster(Date(2027, 3, 1, 9), Date(2027, 3, 1, 10), daily);
    ASSERT_TRUE(elsewhere.Add(master));
    // The occurrence is a separate object owned by the test. Its master stays in the other storage
    // and is not written to the payload.
    std::unique_ptr<CKTAppointment> occurrence(CKTAppointment::CreateOccurrence(master, Date(2027, 3, 3)));
    ASSERT_NE(nullptr, occurrence);
    ASSERT_TRUE(occurrence->IsRecurrenceClone());
    occurrence->SetResourceID(9);
    CMemFile file;
    {
        CArchive archive(&file, CArchive::store);
        archive << static_cast<LONG>(1);
        archive.WriteObject(occurrence.get());
    }
    file.SeekToBegin();
    ASSERT_TRUE(stage.planner->PasteFromFile(&file, Date(2027, 3, 10, 9)));
    ASSERT_EQ(1, stage.planner->GetQueryAppointmentsCount());
    const CKTAppointment* pasted = stage.planner->GetQueryAppointment(1);
    // The master of the occurrence is unknown here, so the pasted appointment has to drop its tie
    // to the series.
    EXPECT_FALSE(pasted->IsRecurrenceClone());
    EXPECT_FALSE(pasted->IsRecurrence());
    EXPECT_EQ(4u, pasted->GetResourceID());
}

// A series whose rule's place holds an appointment instead.
std::string WithNestedClassSwapped()
{
    // Gives the bytes with which an archive describes a class: its schema, the length of its name
    // and the name. Both the search text and the replacement come from here.
    auto classBytes = [](CRuntimeClass* runtimeClass) {
        CMemFile file;
        {
            CArchive archive(&file, CArchive::store);
            runtimeClass->Store(archive);
        }
        return BytesOf(file);
    };
    CKTRecurrenceRuleDaily daily;
    CKTAppointmentStorage elsewhere;
    CKTAppointment* master = planner_test::MakeMaster(Date(2027, 3, 1, 9), Date(2027, 3, 1, 10), daily);
    EXPECT_TRUE(elsewhere.Add(master));
    CMemFile file;
    {
        CArchive archive(&file, CArchive::store);
        archive << static_cast<LONG>(1);
        archive.WriteObject(master);
    }
    std::string bytes = BytesOf(file);
    const std::string nested = classBytes(RUNTIME_CLASS(CKTRecurrence));
    const size_t at = bytes.find(nested);
    EXPECT_NE(std::string::npos, at);
    // The record of the recurrence is exchanged for that of an appointment. The new name has 14
    // characters instead of 13, so the payload grows by one byte, while the data behind it is
    // still that of a recurrence.
    if (at != std::string::npos) bytes.replace(at, nested.size(), classBytes(RUNTIME_CLASS(CKTAppointment)));
    return bytes;
}

// Runs a table of damaged payloads through PasteFromFile. A payload is refused as a whole:
// appointments that were readable before the damage are not added either.
TEST(KTPlannerClipboardTest, BadPayloadsAddNothing)
{
    auto archived = [](const std::function<void(CArchive&)>& write) {
        CMemFile file;
        {
            CArchive archive(&file, CArchive::store);
            write(archive);
        }
        return BytesOf(file);
    };
    CKTAppointment sample(Date(2027, 3, 2, 8), Date(2027, 3, 2, 9), "x");
    CKTAppointmentPropertyList list;
    const std::string whole = archived([&](CArchive& a) { a << static_cast<LONG>(1); a.WriteObject(&sample); });
    // The fixed seed makes the noise the same in each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string noise(300, '\0');
    for (char& byte : noise) byte = static_cast<char>(random());
    struct Row {
        const char* why;
        std::string bytes;
    };
    std::vector<Row> rows = {
        {"count 0", archived([](CArchive& a) { a << static_cast<LONG>(0); })},
        {"a negative count", archived([](CArchive& a) { a << static_cast<LONG>(-3); })},
        {"a huge count", archived([&](CArchive& a) { a << static_cast<LONG>(0x7FFFFFFF); a.WriteObject(&sample); })},
        {"truncated", whole.substr(0, whole.size() - 5)},
        {"the same appointment twice (a back reference)",
         archived([&](CArchive& a) { a << static_cast<LONG>(2); a.WriteObject(&sample); a.WriteObject(&sample); })},
        {"a foreign class", archived([&](CArchive& a) { a << static_cast<LONG>(1); a.WriteObject(&list); })},
        {"a wrong nested class", WithNestedClassSwapped()},
        {"random bytes", noise},
        {"empty", std::string()},
        {"a null entry inside the count",
         archived([&](CArchive& a) { a << static_cast<LONG>(2); a.WriteObject(&sample); a.WriteObject(nullptr); })},
        {"bytes after the last appointment", whole + std::string("\x01\x00\x00\x00", 4)},
    };
    // The table is extended with one row for each kind of impossible date, made from the valid
    // payload by overwriting the start or the finish of the sample.
    for (const planner_test::DateDamage& damage : planner_test::ImpossibleDates(sample.GetStart())) {
        const double was = (damage.finish ? sample.GetFinish() : sample.GetStart()).m_dt;
        rows.push_back({damage.why, planner_test::WithDate(whole, was, damage)});
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        PlannerStage stage;
        // The file works directly on the bytes of the row and does not copy them. The const_cast
        // is needed by the constructor, and the file is read but not written.
        CMemFile file(reinterpret_cast<BYTE*>(const_cast<char*>(row.bytes.data())), static_cast<UINT>(row.bytes.size()));
        EXPECT_FALSE(stage.planner->PasteFromFile(&file, Date(2027, 3, 10, 9)));
        EXPECT_TRUE(stage.planner->GetStorage()->IsEmpty());
        // The owner must not even be asked about an appointment from such a payload, which shows
        // that the check comes before the adding.
        EXPECT_TRUE(stage.Told({"ADD_APPOINTMENT"}).empty());
    }
}

TEST(KTPlannerClipboardTest, AReadOnlyPlannerCopiesButRefusesCutPasteAndDrops)
{
    PlannerStage stage(true, nullptr, 96, true);
    CKTAppointment* meeting = stage.Add(Date(2027, 3, 10, 9), Date(2027, 3, 10, 10), "Meeting");
    stage.planner->SelectAppointment(meeting, TRUE, FALSE);
    stage.planner->SetReadOnly(TRUE);
    // Copy changes nothing in the planner, so it stays allowed. It also fills the clipboard, so
    // the refusals of paste and drop below cannot be due to missing data.
    EXPECT_TRUE(stage.planner->Copy());
    EXPECT_FALSE(stage.planner->IsCutEnabled());
    EXPECT_FALSE(stage.planner->Cut());
    EXPECT_FALSE(stage.planner->IsPasteEnabled());
    EXPECT_FALSE(stage.planner->Paste());
    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    // The hover already answers that no drop is possible. The two drops below are called
    // regardless, because they must refuse on their own.
    EXPECT_EQ(DROPEFFECT_NONE, stage.planner->OnDragOver(&data, 0, CPoint(100, 100)));
    EXPECT_FALSE(stage.planner->OnDrop(&data, DROPEFFECT_COPY, CPoint(100, 100)));
    EXPECT_FALSE(stage.planner->DropToDate(&data, DROPEFFECT_COPY, Date(2027, 3, 11)));
    EXPECT_EQ(1, stage.planner->GetQueryAppointmentsCount());
}

// Two planners side by side in one owner: the source at the left.
struct TwoPlanners {
    PlannerStage stage{true, nullptr, 96, true};
    planner_test::TestPlanner target;
    CKTAppointment* meeting = nullptr;
    TwoPlanners()
    {
        stage.planner->MoveWindow(0, 0, 200, 300);
        // Both planners share one owner, so the answers set on that owner also reach the target's
        // requests.
        EXPECT_TRUE(target.Create(WS_CHILD | WS_VISIBLE, CRect(220, 0, 420, 300), CWnd::FromHandle(stage.owner->window), 8));
        stage.planner->SetType(CKTPlannerManagerCtrl::kWeek);
        target.SetType(CKTPlannerManagerCtrl::kWeek);
        meeting = stage.Add(Date(2027, 3, 10, 9), Date(2027, 3, 10, 10), "Meeting");
        stage.planner->SelectAppointment(meeting, TRUE, FALSE);
        // The setup is finished and both logs are emptied here, so a test sees just what its drag
        // causes.
        marlevo::testkit::PumpUntilIdle();
        stage.Told();
        target.told.clear();
    }
    // The target window is a child of the stage's owner, so it is destroyed here, before the stage
    // and its owner go.
    ~TwoPlanners() { target.DestroyWindow(); }
    CPoint Screen(CWnd& window, CPoint client)
    {
        window.ClientToScreen(&client);
        return client;
    }
    // Days count from 0. In the week of March 8, cell 4 is Friday, March 12.
    CPoint CellOf(planner_test::TestPlanner& planner, int day)
    {
        return planner.Current()->GetViewRects()[day].CenterPoint();
    }
    // Presses on the meeting, moves onto a point and releases there.
    DROPEFFECT Drag(CWnd& onto, CPoint client, bool control = false)
    {
        const CPoint from = Screen(*stage.planner, meeting->GetDrawRectForDate(Date(2027, 3, 10)).CenterPoint());
        const CPoint to = Screen(onto, client);
        InjectMouseMove(from);
        InjectMouseButton(MouseButton::Left, true);
        marlevo::testkit::PumpUntilIdle();
        // Control is pressed before the drag begins and released after it has returned, so the key
        // is down when the effect is chosen and does not stay down for the next drag.
        if (control) marlevo::user::InjectKey(VK_CONTROL, true);
        // The small moves carry the mouse far enough from the pressed point to count as a drag.
        InjectMouseMove({from.x, from.y + 6});
        InjectMouseMove({from.x, from.y + 12});
        // The drag runs a loop of its own inside StartDragDrop, so the way to the target has to be
        // injected while that loop runs. The last move by one pixel gives the target another hover
        // before the button is released.
        stage.planner->duringDrag = [to] {
            InjectMouseMove(to);
            InjectMouseMove({to.x + 1, to.y});
            InjectMouseButton(MouseButton::Left, false);
        };
        const DROPEFFECT effect = stage.planner->StartDragDrop();
        if (control) marlevo::user::InjectKey(VK_CONTROL, false);
        marlevo::testkit::PumpUntilIdle();
        return effect;
    }
};

TEST(KTPlannerClipboardTest, AMoveInsideOneWindowIsAnUpdateInItsOwnOrder)
{
    TwoPlanners scene;
    planner_test::TestPlanner& source = *scene.stage.planner;
    EXPECT_EQ(DROPEFFECT_MOVE, scene.Drag(source, scene.CellOf(source, 4)));
    ASSERT_EQ(1, source.GetQueryAppointmentsCount());
    EXPECT_EQ(Date(2027, 3, 12, 9), source.GetQueryAppointment(1)->GetStart()) << "moved to Friday";
    std::vector<Heard> told = scene.stage.Told();
    // Selection notices are dropped, as this test is about the order of the changes.
    told.erase(std::remove_if(told.begin(), told.end(), [](const Heard& one) {
                   return one.name.find("SELECT") != std::string::npos;
               }),
               told.end());
    for (Heard& one : told) {
        // For these two notices lParam is not a fixed number, so it is set to 1 to make the lists
        // comparable.
        if (one.name == "BEFORE_UPDATE_APPOINTMENT" || one.name == "UPDATE_APPOINTMENT") one.lParam = 1;
    }
    // The drop, operation 4, opens and closes inside the drag, operation 3. The appointment is
    // updated in place: no notice of an added or deleted appointment may appear in the list.
    const std::vector<Heard> expected = {
        {"BEGIN_CHANGE_OPERATION", 3, 0, false},   {"BEGIN_CHANGE_OPERATION", 4, 0, false},
        {"BEFORE_UPDATE_APPOINTMENT", 0, 1, false}, {"UPDATE_APPOINTMENT", 0, 1, false},
        {"UPDATED_ALL_APPOINTMENTS", 0, 0, true},  {"DROP_APPOINTMENTS", 0, 0, false},
        {"END_CHANGE_OPERATION", 4, 1, false},     {"DRAG_APPOINTMENTS", 2, 0, false},
        {"END_CHANGE_OPERATION", 3, 1, true},      {"UPDATED_ALL_APPOINTMENTS", 0, 0, true},
    };
    EXPECT_EQ(expected, told);
}

TEST(KTPlannerClipboardTest, BetweenTwoWindowsAMoveLeavesTheSourceAndACopyKeepsIt)
{
    struct Row {
        const char* why;
        bool control;
        // What the owner answers when the target asks to add: 0 lets it happen and -1 refuses.
        LRESULT targetAddAnswer;
        BOOL readOnlySource;
        DROPEFFECT effect;
        int sourceLeft, targetGot;
    };
    const Row rows[] = {
        {"a move", false, 0, FALSE, DROPEFFECT_MOVE, 0, 1},
        {"a copy", true, 0, FALSE, DROPEFFECT_COPY, 1, 1},
        {"a move the target's owner refuses", false, -1, FALSE, DROPEFFECT_COPY, 1, 0},
        {"a read-only source: a copy", true, 0, TRUE, DROPEFFECT_COPY, 1, 1},
        {"a read-only source offers no move: a plain drag copies", false, 0, TRUE, DROPEFFECT_COPY, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        TwoPlanners scene;
        // Set after the scene is built, since the setup itself adds the meeting and would be
        // refused too.
        scene.stage.owner->answers = {{"ADD_APPOINTMENT", row.targetAddAnswer}};
        scene.stage.planner->SetReadOnly(row.readOnlySource);
        // In the refused move the effect becomes a copy. That keeps the source from removing the
        // meeting, which would otherwise be lost on both sides.
        EXPECT_EQ(row.effect, scene.Drag(scene.target, scene.CellOf(scene.target, 4), row.control));
        EXPECT_EQ(row.sourceLeft, scene.stage.planner->GetQueryAppointmentsCount());
        EXPECT_EQ(row.targetGot, scene.target.GetQueryAppointmentsCount());
        if (row.targetGot == 1 && scene.target.GetQueryAppointmentsCount() == 1) {
            EXPECT_EQ(Date(2027, 3, 12, 9), scene.target.GetQueryAppointment(1)->GetStart());
        }
    }
}

TEST(KTPlannerClipboardTest, AMoveInsideTheScheduleViewOntoAResourceCaptionKeepsTheTimes)
{
    struct Row {
        const char* why;
        bool onCaption;
        COleDateTime start;
    };
    const Row rows[] = {
        // The drag starts at 10:00, where the mouse left the meeting.
        {"a cell at 14:00: four hours later", false, Date(2027, 3, 10, 13)},
        {"a resource caption there: the times stay", true, Date(2027, 3, 10, 9)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        TwoPlanners scene;
        planner_test::TestPlanner& source = *scene.stage.planner;
        source.SetType(CKTPlannerManagerCtrl::kSchedule);
        planner_test::TestView& view = *source.Current();
        view.m_nPixelsPerHour = 10;
        source.AdjustLayout(FALSE);
        // The meeting is selected again after the switch to the schedule view, because the drag
        // takes the selected appointments.
        source.SelectAppointment(scene.meeting, TRUE, FALSE);
        const CRect cell = view.GetViewRects()[0];
        // 145 pixels below the top at 10 pixels an hour is half past two, inside the hour of
        // 14:00. From the 10:00 at which the drag starts this is four hours, so 9:00 becomes
        // 13:00.
        const CPoint to(cell.left + 20, cell.top + 14 * 10 + 5);
        if (row.onCaption) view.m_rectResourceCaption.SetRect(cell.left, to.y - 3, cell.right, to.y + 3);
        EXPECT_EQ(DROPEFFECT_MOVE, scene.Drag(source, to));
        ASSERT_EQ(1, source.GetQueryAppointmentsCount());
        EXPECT_EQ(row.start, source.GetQueryAppointment(1)->GetStart());
        // The meeting keeps its length of one hour, whichever way its start went.
        EXPECT_EQ(row.start + COleDateTimeSpan(0, 1, 0, 0), source.GetQueryAppointment(1)->GetFinish());
    }
}

TEST(KTPlannerClipboardTest, ADragNearAnEdgeScrollsAfterTheDelay)
{
    struct Row {
        const char* why;
        BOOL dragScroll;
        BOOL viewScrolls;
        int total;
        bool nearTop;
        DROPEFFECT first;
        // The position starts at 5, so one step down gives 6, one step up gives 4, and 5 means
        // that no scrolling took place.
        int position;  // after the delay
    };
    const Row rows[] = {
        {"near the bottom", TRUE, TRUE, 20, false, DROPEFFECT_SCROLL | DROPEFFECT_MOVE, 6},
        {"near the top", TRUE, TRUE, 20, true, DROPEFFECT_SCROLL | DROPEFFECT_MOVE, 4},
        {"the window's option off: no zone", FALSE, TRUE, 20, false, DROPEFFECT_NONE, 5},
        {"nothing to scroll", TRUE, TRUE, 0, false, DROPEFFECT_NONE, 5},
        {"a view that does not scroll drags", TRUE, FALSE, 20, false, DROPEFFECT_NONE, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        PlannerStage stage;
        planner_test::TestView& view = *stage.planner->Current();
        view.m_nScrollTotalWanted = row.total;
        view.m_bDragScrolls = row.viewScrolls;
        stage.planner->SetDragScroll(row.dragScroll);
        stage.planner->AdjustLayout(FALSE);
        view.m_nScrollPos = 5;
        CKTPlannerDropTarget target;
        // The target is connected to the planner by hand and called directly, without a real drag
        // or a registered window.
        target.m_pPlanner = stage.planner.get();
        const CRect area = view.GetViewRect();
        // The bottom edge of a rectangle lies just outside it, so 2 pixels above it is still
        // inside the area and well within the scroll zone.
        const CPoint point(area.CenterPoint().x, row.nearTop ? area.top + 1 : area.bottom - 2);
        EXPECT_EQ(row.first, target.OnDragScroll(stage.planner.get(), 0, point));
        // The first call in the zone just starts the delay. The test clock is moved one unit past
        // it, and the second call at the same point then scrolls by one step.
        marlevo::testkit::HeadlessDesktop::AdvanceTime(COleDropTarget::nScrollDelay + 1);
        target.OnDragScroll(stage.planner.get(), 0, point);
        EXPECT_EQ(row.position, view.GetScrollPos());
    }
}

// A drop target that counts its drag-enter calls.
class CountingTarget : public CKTPlannerDropTarget {
public:
    // Counts the call and then lets the base class do its work, so the planner behaves as it would
    // with the plain target.
    DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override
    {
        ++entered;
        return CKTPlannerDropTarget::OnDragEnter(window, data, keyState, point);
    }
    // The data of a drag in progress, as OLE hands it over.
    void Carry(LPDATAOBJECT data) { m_lpDataObject = data; }
    int entered = 0;
};

// Entering the scroll zone runs the target's own drag-enter once; staying
// in the zone does not run it again.
TEST(KTPlannerClipboardTest, EnteringTheScrollZoneRunsTheTargetsDragEnterOnce)
{
    PlannerStage stage(true, nullptr, 96, true);
    planner_test::TestView& view = *stage.planner->Current();
    view.m_nScrollTotalWanted = 20;
    view.m_bDragScrolls = TRUE;
    stage.planner->SetDragScroll(TRUE);
    stage.planner->AdjustLayout(FALSE);
    view.m_nScrollPos = 5;
    PutPayloadOnClipboard(ForeignPayload());
    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    CountingTarget target;
    target.m_pPlanner = stage.planner.get();
    // FALSE asks for the pointer without an added reference, so the target borrows the data and
    // nothing has to be released for it.
    target.Carry(data.GetIDataObject(FALSE));
    const CRect area = view.GetViewRect();
    const CPoint inside = area.CenterPoint();
    const CPoint nearBottom(area.CenterPoint().x, area.bottom - 2);
    EXPECT_EQ(DROPEFFECT_NONE, target.OnDragScroll(stage.planner.get(), 0, inside));
    // A point in the middle is outside the scroll zone, so no scroll effect is reported and the
    // drag-enter is not run.
    EXPECT_EQ(0, target.entered);
    target.OnDragScroll(stage.planner.get(), 0, nearBottom);
    EXPECT_EQ(1, target.entered);
    target.OnDragScroll(stage.planner.get(), 0, nearBottom);
    EXPECT_EQ(1, target.entered) << "still in the zone";
    // The borrowed pointer is cleared before the target and the data go out of scope, so the
    // target does not hold on to data it has no reference to.
    target.Carry(nullptr);
}

}  // namespace kt_planner_clipboard_test
