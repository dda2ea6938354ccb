// Filing, updating, removing and querying appointments, recurring masters
// and resources, under every named zone; ASan and LeakSanitizer watch that
// nothing is freed twice or left behind with auto delete on and off.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PlannerFixtures.h"
#include "toolkit/planner/KTAppointment.h"
#include "toolkit/planner/KTAppointmentMultiStorage.h"
#include "toolkit/planner/KTAppointmentProperty.h"
#include "toolkit/planner/KTAppointmentPropertyList.h"
#include "toolkit/planner/KTAppointmentStorage.h"
#include "toolkit/planner/KTRecurrence.h"
#include "toolkit/planner/KTRecurrenceRuleDaily.h"

using planner_test::Date;

namespace {

class StorageTest : public planner_test::ZonedTest {};

// The texts are copied before DeleteClones runs, because a query over a recurring series returns
// occurrence clones that have to be freed by whoever asked. Stored appointments in the result stay
// with the storage.
std::vector<CString> Descriptions(CKTAppointmentStorage& storage, const COleDateTime& from, const COleDateTime& to)
{
    CKTAppointmentArray found;
    storage.Query(found, from, to);
    std::vector<CString> texts;
    for (INT_PTR i = 0; i < found.GetSize(); ++i) texts.push_back(found[i]->GetDescription());
    planner_test::DeleteClones(found);
    return texts;
}

// The caller owns the result until a storage accepts it. A storage with auto delete on then frees
// it, so most tests here have no delete of their own.
CKTAppointment* Plain(const COleDateTime& start, const COleDateTime& finish, const char* text, BOOL allDay = FALSE)
{
    auto* a = new CKTAppointment(start, finish, text);
    a->SetAllDay(allDay);
    return a;
}

void ExpectTexts(const std::vector<CString>& got, const std::vector<const char*>& expected)
{
    // Ends this helper on a size mismatch, before the loop could index past the shorter list. The
    // calling test goes on.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_STREQ(got[i], expected[i]) << i;
}

}  // namespace

TEST_P(StorageTest, FilingOrderOfADay)
{
    CKTAppointmentStorage storage;
    auto* first = Plain(Date(2026, 6, 1, 9), Date(2026, 6, 1, 10), "first 09:00");
    auto* early = Plain(Date(2026, 6, 1, 8), Date(2026, 6, 1, 9), "08:00");
    auto* second = Plain(Date(2026, 6, 1, 9), Date(2026, 6, 1, 10), "second 09:00");
    for (CKTAppointment* a : {first, early, second}) ASSERT_TRUE(storage.Add(a));
    CKTAppointmentArray all;
    storage.QueryAll(all);
    ASSERT_EQ(all.GetSize(), 3);
    // The 08:00 appointment leads although it was added second. Between the two at 09:00 the one
    // added later stands first.
    EXPECT_EQ(all[0], early);
    EXPECT_EQ(all[1], second);
    EXPECT_EQ(all[2], first);
    EXPECT_FALSE(storage.Add(first)) << "an appointment is filed once";
    EXPECT_FALSE(storage.Add(nullptr));
}

TEST_P(StorageTest, UpdateMovesBetweenDays)
{
    CKTAppointmentStorage storage;
    auto* a = Plain(Date(2026, 6, 1, 9), Date(2026, 6, 1, 10), "moved");
    storage.Add(a);
    // This changes the appointment while the storage still files it under 1 June, which is why
    // Update has to be told the old date.
    a->SetInterval(Date(2026, 6, 3, 9), Date(2026, 6, 3, 10));
    EXPECT_TRUE(storage.Update(a, Date(2026, 6, 1)));
    EXPECT_TRUE(Descriptions(storage, Date(2026, 6, 1), Date(2026, 6, 1, 23, 59)).empty());
    ExpectTexts(Descriptions(storage, Date(2026, 6, 3), Date(2026, 6, 3, 23, 59)), {"moved"});

    // A wrong old date: refused without force, and the times stay as set.
    a->SetInterval(Date(2026, 6, 5, 9), Date(2026, 6, 5, 10));
    // At this point it is filed under 3 June, so 2 June does not lead to it.
    EXPECT_FALSE(storage.Update(a, Date(2026, 6, 2)));
    EXPECT_EQ(a->GetStart(), Date(2026, 6, 5, 9));
    EXPECT_EQ(a->GetFinish(), Date(2026, 6, 5, 10));
    // With force it moves, and is still filed once.
    EXPECT_TRUE(storage.Update(a, Date(2026, 6, 2), TRUE));
    CKTAppointmentArray all;
    storage.QueryAll(all);
    // A count of one shows that the forced update took out the old entry as well as filing the new
    // one.
    ASSERT_EQ(all.GetSize(), 1);
    ExpectTexts(Descriptions(storage, Date(2026, 6, 5), Date(2026, 6, 5, 23, 59)), {"moved"});
    // Found by pointer after its start changed without an update.
    a->SetInterval(Date(2026, 7, 1, 9), Date(2026, 7, 1, 10));
    // It is still filed under 5 June although it now starts on 1 July. The storage deletes it
    // here, so the pointer must not be used afterwards.
    EXPECT_TRUE(storage.Remove(a));
    EXPECT_TRUE(storage.IsEmpty());
}

TEST_P(StorageTest, QueryTable)
{
    CKTAppointmentStorage storage;
    storage.Add(Plain(Date(2026, 6, 8, 14), Date(2026, 6, 10, 12), "started two days before, ends at noon"));
    // Its finish is the very moment at which 10 June begins, so the query for that date must leave
    // it out.
    storage.Add(Plain(Date(2026, 6, 9, 8), Date(2026, 6, 10), "ends at 00:00"));
    // An all-day finish includes its date, so this one, unlike the one above, still shows on the
    // 10th.
    storage.Add(Plain(Date(2026, 6, 8), Date(2026, 6, 10), "all day to the 10th", TRUE));
    storage.Add(Plain(Date(2026, 6, 10, 11), Date(2026, 6, 10, 12), "late morning"));
    storage.Add(Plain(Date(2026, 6, 10, 9), Date(2026, 6, 10, 9, 30), "early morning"));
    storage.Add(Plain(Date(2026, 6, 11, 9), Date(2026, 6, 11, 10), "next day"));
    CKTRecurrenceRuleDaily rule;
    storage.Add(planner_test::MakeMaster(Date(2026, 6, 1, 10), Date(2026, 6, 1, 10, 30), rule, "daily"));

    // The result follows the start times: 8 June 00:00, 8 June 14:00, then 09:00, 10:00 and 11:00
    // on the 10th. The daily series contributes a clone for the queried date, sorted in among the
    // stored appointments.
    ExpectTexts(Descriptions(storage, Date(2026, 6, 10), Date(2026, 6, 10, 23, 59)),
                {"all day to the 10th", "started two days before, ends at noon", "early morning", "daily",
                 "late morning"});
    ExpectTexts(Descriptions(storage, Date(2026, 6, 11), Date(2026, 6, 11, 23, 59)), {"next day", "daily"});
}

TEST_P(StorageTest, RecurrenceIds)
{
    CKTAppointmentStorage storage;
    CKTRecurrenceRuleDaily rule;
    CKTAppointment* first = planner_test::MakeMaster(Date(2026, 6, 1, 9), Date(2026, 6, 1, 10), rule);
    ASSERT_TRUE(storage.Add(first));
    // The id is assigned while filing, and an empty storage begins at 1.
    EXPECT_EQ(first->GetRecurrenceID(), 1u);

    // A master archived with id 7 raises the last id.
    const std::string bytes = planner_test::Archived([&](CArchive& archive) {
        CKTAppointment* seven = planner_test::MakeMaster(Date(2026, 6, 2, 9), Date(2026, 6, 2, 10), rule);
        CKTAppointmentStorage other;
        for (int i = 0; i < 6; ++i) other.Add(planner_test::MakeMaster(Date(2026, 6, 2, 9), Date(2026, 6, 2, 10), rule));
        // The six masters before it used up ids 1 to 6. Removing them does not reset the counter,
        // so the next master filed gets 7.
        other.RemoveAllRecurrences();
        other.Add(seven);
        EXPECT_EQ(seven->GetRecurrenceID(), 7u);
        // Writing through a CObject pointer stores the class along with the data, which lets
        // ReadObject create the object again. It must happen inside this block, since the local
        // storage owns the master and deletes it at the end.
        archive << static_cast<CObject*>(seven);
    });
    // Each call builds a new master from the same bytes, so the storage is handed separate objects
    // that all arrive with id 7.
    auto paste = [&] {
        planner_test::LoadFrom(bytes, [&](CArchive& archive) {
            auto* loaded = static_cast<CKTAppointment*>(archive.ReadObject(RUNTIME_CLASS(CKTAppointment)));
            ASSERT_TRUE(storage.Add(loaded));
        });
    };
    paste();
    // The last id was 1 and follows the pasted 7, so the next new master gets 8 and cannot clash
    // with the pasted one.
    EXPECT_EQ(storage.GetLastRecurrenceID(), 7u);
    CKTAppointment* next = planner_test::MakeMaster(Date(2026, 6, 3, 9), Date(2026, 6, 3, 10), rule);
    storage.Add(next);
    EXPECT_EQ(next->GetRecurrenceID(), 8u);
    // Pasted a second time, the series collides with id 7 and is renumbered.
    paste();
    // 7 is taken and 8 was the last id given out, so the second copy becomes 9.
    EXPECT_EQ(storage.GetLastRecurrenceID(), 9u);
    EXPECT_NE(storage.GetRecurrence(7), nullptr);
    EXPECT_NE(storage.GetRecurrence(9), nullptr);
    EXPECT_NE(storage.GetRecurrence(7), storage.GetRecurrence(9));
    // The four series have ids 1, 7, 8 and 9 and begin between 1 and 3 June, so each has an
    // occurrence on the 4th.
    EXPECT_EQ(Descriptions(storage, Date(2026, 6, 4), Date(2026, 6, 4, 23, 59)).size(), 4u) << "every series shows";
}

TEST_P(StorageTest, ClonesRecordExceptionsOnTheirMaster)
{
    CKTAppointmentStorage storage;
    CKTRecurrenceRuleDaily rule;
    CKTAppointment* master = planner_test::MakeMaster(Date(2026, 6, 1, 9), Date(2026, 6, 1, 10), rule);
    storage.Add(master);

    // GetOccurrence returns a clone that belongs to the caller; what happens to it next differs
    // between Update and Remove below.
    CKTAppointment* changed = master->GetRecurrence()->GetOccurrence(Date(2026, 6, 2));
    CKTAppointmentPropertyList rename;
    rename.Add(CKTAppointment::kPropertyDescription, new CKTAppointmentProperty(CString("Renamed")));
    changed->SetProperties(rename);
    // No old date is needed here, because a clone is not filed under a day: the change goes to the
    // master as an exception for the clone's date.
    EXPECT_TRUE(storage.Update(changed, COleDateTime()));
    delete changed;  // an update leaves the clone to its owner
    EXPECT_TRUE(master->GetRecurrence()->HasException(Date(2026, 6, 2)));
    // A single result shows that the exception replaces the regular occurrence of that date and
    // does not appear beside it.
    ExpectTexts(Descriptions(storage, Date(2026, 6, 2), Date(2026, 6, 2, 23, 59)), {"Renamed"});

    // Removing a clone takes one date out of the series. The master stays filed and is used again
    // below.
    EXPECT_TRUE(storage.Remove(master->GetRecurrence()->GetOccurrence(Date(2026, 6, 3))));  // deletes the clone
    EXPECT_TRUE(Descriptions(storage, Date(2026, 6, 3), Date(2026, 6, 3, 23, 59)).empty());

    // A clone whose master is not stored: Update leaves it alone, Add files it plainly.
    CKTAppointmentStorage empty;
    std::unique_ptr<CKTAppointment> orphan(master->GetRecurrence()->GetOccurrence(Date(2026, 6, 4)));
    EXPECT_FALSE(empty.Update(orphan.get(), COleDateTime()));
    EXPECT_TRUE(empty.Add(orphan.get()));
    EXPECT_FALSE(empty.IsEmpty());
    // Remove deletes the appointment, so the smart pointer has to let go of it first; otherwise it
    // would be freed twice.
    EXPECT_TRUE(empty.Remove(orphan.release()));
    EXPECT_TRUE(empty.IsEmpty());
}

TEST_P(StorageTest, DaylightSavingDatesKeepTheWallClock)
{
    CKTAppointmentStorage storage;
    CKTRecurrenceRuleDaily rule;
    storage.Add(planner_test::MakeMaster(Date(2026, 1, 5, 9), Date(2026, 1, 5, 10), rule, "09:00"));
    // The 2026 clock changes of Berlin, New York and Lord Howe, two for each. All six are tried
    // under each zone, so a date that is ordinary in one zone is a change in another.
    const COleDateTime changes[] = {Date(2026, 3, 29), Date(2026, 10, 25), Date(2026, 3, 8),
                                    Date(2026, 11, 1), Date(2026, 4, 5),   Date(2026, 10, 4)};
    for (const COleDateTime& change : changes) {
        CKTAppointmentArray found;
        // The range runs from midnight two days before the change to 23:59 two days after it,
        // which makes five dates with one occurrence each.
        storage.Query(found, change - COleDateTimeSpan(2.0), change + COleDateTimeSpan(2, 23, 59, 0));
        ASSERT_EQ(found.GetSize(), 5);
        for (INT_PTR i = 0; i < found.GetSize(); ++i) {
            // Index 2 is the day of the change itself. For 29 March the five starts run from 27
            // March 09:00 to 31 March 09:00, with no hour gained or lost.
            EXPECT_EQ(found[i]->GetStart(), change + COleDateTimeSpan(i - 2, 9, 0, 0));
            // The span is a floating-point number of days, so it is turned into hours and compared
            // with a tolerance.
            EXPECT_NEAR(found[i]->GetDuration().m_span * 24, 1.0, 1e-9);
        }
        planner_test::DeleteClones(found);
    }
}

TEST_P(StorageTest, AutoDeleteOff)
{
    // It runs into 2 June on purpose: the query after Remove looks at that second day, where a
    // leftover entry would still show.
    auto* kept = Plain(Date(2026, 6, 1, 9), Date(2026, 6, 2, 10), "kept");
    {
        CKTAppointmentStorage storage;
        storage.SetAutoDelete(FALSE);
        storage.Add(kept);
        EXPECT_TRUE(storage.Remove(kept));
        EXPECT_STREQ(kept->GetDescription(), "kept") << "alive and out of every list";
        EXPECT_TRUE(Descriptions(storage, Date(2026, 6, 2), Date(2026, 6, 2, 23, 59)).empty());
        // Filed again so that the storage is destroyed while it still holds an appointment it must
        // not delete.
        storage.Add(kept);
    }
    delete kept;  // the storage without auto delete left it to us
}

TEST_P(StorageTest, MultiResourceRouting)
{
    CKTAppointmentMultiStorage multi;
    auto* unused = new CKTAppointmentStorage;
    // Id 0 is refused because it stands for all resources when it is the current id. A refused
    // storage stays with the caller, hence the delete.
    EXPECT_FALSE(multi.AddResource(0, unused, nullptr));
    delete unused;
    // 5 is added before 3 so that the ascending order of GetResourceIDs below differs from the
    // order of adding.
    EXPECT_TRUE(multi.AddResource(5, new CKTAppointmentStorage, new CKTAppointment));
    EXPECT_TRUE(multi.AddResource(3, new CKTAppointmentStorage, nullptr));
    auto* duplicate = new CKTAppointmentStorage;
    EXPECT_FALSE(multi.AddResource(3, duplicate, nullptr));
    delete duplicate;
    EXPECT_EQ(multi.GetCurrentResourceID(), 5u) << "the first resource added is current";

    auto* forFive = Plain(Date(2026, 6, 1, 9), Date(2026, 6, 1, 10), "five");
    EXPECT_TRUE(multi.Add(forFive));
    EXPECT_EQ(forFive->GetResourceID(), 5u) << "takes the current resource";
    auto* forThree = Plain(Date(2026, 6, 1, 8), Date(2026, 6, 1, 9), "three");
    // Its own resource id decides where it is filed, even though 5 is the current resource.
    forThree->SetResourceID(3);
    EXPECT_TRUE(multi.Add(forThree));

    EXPECT_TRUE(multi.SetCurrentResourceID(0));
    EXPECT_FALSE(multi.SetCurrentResourceID(4));
    // Held by a smart pointer because a refused appointment is not taken over.
    std::unique_ptr<CKTAppointment> nowhere(Plain(Date(2026, 6, 1, 9), Date(2026, 6, 1, 10), "none"));
    EXPECT_FALSE(multi.Add(nowhere.get())) << "with all resources shown an appointment needs its own";
    CArray<UINT, UINT> ids;
    multi.GetResourceIDs(ids);
    ASSERT_EQ(ids.GetSize(), 2);
    EXPECT_EQ(ids[0], 3u);
    EXPECT_EQ(ids[1], 5u);

    CKTAppointmentArray found;
    // With 0 as the current resource the query gathers from both storages and returns one sorted
    // list.
    multi.Query(found, Date(2026, 6, 1), Date(2026, 6, 1, 23, 59));
    ASSERT_EQ(found.GetSize(), 2);
    EXPECT_EQ(found[0], forThree);
    EXPECT_EQ(found[1], forFive);

    multi.SetCurrentResourceID(3);
    found.RemoveAll();
    multi.Query(found, Date(2026, 6, 1), Date(2026, 6, 1, 23, 59));
    ASSERT_EQ(found.GetSize(), 1);
    EXPECT_EQ(found[0], forThree);
    EXPECT_TRUE(multi.Remove(forThree));
    // IsEmpty looks at the current resource, which is 3 here; the appointment of resource 5 is
    // still filed.
    EXPECT_TRUE(multi.IsEmpty());
    multi.SetCurrentResourceID(0);
    EXPECT_FALSE(multi.IsEmpty()) << "resources are recorded";
    multi.SetCurrentResourceID(5);
    EXPECT_NE(multi.GetResourceDescription(5), nullptr);
    EXPECT_TRUE(multi.RemoveResource(5));
    EXPECT_EQ(multi.GetCurrentResourceID(), 0u) << "removing the current resource shows all";
    EXPECT_FALSE(multi.RemoveResource(5));
    EXPECT_EQ(multi.GetResourceCount(), 1);

    // A record without auto delete leaves its storage to the caller.
    CKTAppointmentStorage own;
    // The last argument keeps the record from deleting a storage that lives on the stack. It is
    // declared after multi and so destroyed before it, which is why the record is removed first.
    EXPECT_TRUE(multi.AddResource(9, &own, nullptr, FALSE));
    EXPECT_TRUE(multi.RemoveResource(9));
}

// Runs each test above once for each entry of kZones; the entry is the parameter that the fixture
// receives.
INSTANTIATE_TEST_SUITE_P(Zones, StorageTest, ::testing::ValuesIn(planner_test::kZones));
