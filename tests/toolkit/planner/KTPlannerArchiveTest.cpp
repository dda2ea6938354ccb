// Appointments, rules and recurrences through archives: what is stored comes
// back field by field, and a damaged or foreign archive ends in an archive
// error with nothing left behind (LeakSanitizer checks at exit).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "PlannerFixtures.h"
#include "toolkit/planner/KTAppointment.h"
#include "toolkit/planner/KTAppointmentProperty.h"
#include "toolkit/planner/KTAppointmentPropertyList.h"
#include "toolkit/planner/KTAppointmentStorage.h"
#include "toolkit/planner/KTRecurrence.h"
#include "toolkit/planner/KTRecurrenceRuleDaily.h"
#include "toolkit/planner/KTRecurrenceRuleMonthly.h"
#include "toolkit/planner/KTRecurrenceRuleWeekly.h"
#include "toolkit/planner/KTRecurrenceRuleYearly.h"

using planner_test::Date;

namespace {

// Reads a single object back and hands its ownership to the caller. A null result means that the
// archive held a null reference, while a damaged archive leaves through the archive exception,
// which the corruption test below catches itself.
std::unique_ptr<CKTAppointment> LoadAppointment(const std::string& bytes)
{
    std::unique_ptr<CKTAppointment> loaded;
    planner_test::LoadFrom(bytes, [&](CArchive& archive) {
        // ReadObject throws when the stored class does not derive from the one requested, and this
        // check is what makes the static_cast valid.
        loaded.reset(static_cast<CKTAppointment*>(archive.ReadObject(RUNTIME_CLASS(CKTAppointment))));
    });
    return loaded;
}

// Gives the cause of the archive exception that loading these bytes raises, or -1 when they load.
// A loaded object goes straight into a unique_ptr, so a successful read frees it again.
int AppointmentError(const std::string& bytes)
{
    return planner_test::ArchiveError(bytes, [](CArchive& archive) {
        std::unique_ptr<CObject> loaded(archive.ReadObject(RUNTIME_CLASS(CKTAppointment)));
    });
}

// Writes through a CObject pointer, so the bytes begin with a class record and ReadObject can
// create the right type from them. The tests that patch bytes rely on this layout.
std::string Store(const CObject& object)
{
    return planner_test::Archived([&](CArchive& archive) { archive << &object; });
}

// Compares through the getters with EXPECT rather than ASSERT, so one run reports each field that
// differs. The rule and the exceptions of a series are not compared here, and a test of a master
// has to check them itself.
void ExpectSameAppointment(const CKTAppointment& a, const CKTAppointment& b)
{
    EXPECT_EQ(a.GetStart(), b.GetStart());
    EXPECT_EQ(a.GetFinish(), b.GetFinish());
    EXPECT_STREQ(a.GetDescription(), b.GetDescription());
    EXPECT_EQ(a.IsAllDay(), b.IsAllDay());
    EXPECT_EQ(a.GetBackgroundColor(), b.GetBackgroundColor());
    EXPECT_EQ(a.GetDurationColor(), b.GetDurationColor());
    EXPECT_EQ(a.GetTextColor(), b.GetTextColor());
    EXPECT_EQ(a.IsRecurrence(), b.IsRecurrence());
    EXPECT_EQ(a.GetRecurrenceID(), b.GetRecurrenceID());
    EXPECT_EQ(a.IsRecurrenceClone(), b.IsRecurrenceClone());
    EXPECT_EQ(a.GetRecurrenceDate(), b.GetRecurrenceDate());
    EXPECT_EQ(a.IsRecurrenceException(), b.IsRecurrenceException());
    EXPECT_EQ(a.GetResourceID(), b.GetResourceID());
    EXPECT_STREQ(a.GetStartText(), b.GetStartText());
    // The images are wrapped in property objects to borrow their IsEqual instead of walking two
    // lists side by side.
    CKTAppointmentPropertyImages imagesA(a.GetImages());
    CKTAppointmentPropertyImages imagesB(b.GetImages());
    EXPECT_TRUE(imagesA.IsEqual(imagesB));
}

// Replaces the first run of 4 bytes holding value by replacement.
std::string Patched(std::string bytes, DWORD value, DWORD replacement)
{
    char needle[4];
    char with[4];
    std::memcpy(needle, &value, 4);
    std::memcpy(with, &replacement, 4);
    // The length is passed because the needle usually contains zero bytes: 4242 is stored as 92 10
    // 00 00, and a plain C string would end after two bytes and could match elsewhere.
    const size_t at = bytes.find(std::string(needle, 4));
    EXPECT_NE(at, std::string::npos);
    // A failed EXPECT does not stop the function, so this test keeps replace from throwing on
    // npos. ASSERT cannot be used in a function that returns a value.
    if (at != std::string::npos) bytes.replace(at, 4, std::string(with, 4));
    return bytes;
}

// A master of a weekly series with a deleted and a changed occurrence.
class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The locale is fixed before any appointment exists, because start texts are compared
        // later and must not depend on the machine. TearDown takes the override back, so it does
        // not reach the next test.
        planner_test::UseUnitedStatesLocale();
        CKTRecurrenceRuleWeekly rule;
        rule.SetRuleID(CKTRecurrenceBaseRule::kRuleWeekly);
        rule.SetDays(1 | 4);
        rule.SetInterval(4242);  // a marker the bad-input cases patch
        m_master = planner_test::MakeMaster(Date(2026, 6, 1, 9), Date(2026, 6, 1, 10), rule, "Series");
        m_master->SetResourceID(3);
        m_master->AddImage(5);
        // From here on the storage owns the master, and m_master merely points into it. The
        // exceptions are added afterwards, through the recurrence of the stored appointment.
        m_storage.Add(m_master);
        CKTAppointmentPropertyList none;
        // TRUE marks the occurrence of June 3 as deleted, so the property list that goes with it
        // can be empty.
        m_master->GetRecurrence()->SetException(Date(2026, 6, 3), none, TRUE);
        CKTAppointmentPropertyList renamed;
        renamed.Add(CKTAppointment::kPropertyDescription, new CKTAppointmentProperty(CString("Moved")));
        renamed.Add(CKTAppointment::kPropertyStart, new CKTAppointmentProperty(Date(2026, 6, 1, 11)));
        // Moved whole: an occurrence that ended before it started would be no appointment.
        renamed.Add(CKTAppointment::kPropertyFinish, new CKTAppointmentProperty(Date(2026, 6, 1, 12)));
        // The exception is filed under June 1, the day of the original occurrence, although its
        // new start is 11:00. FALSE makes it a changed occurrence, not a deleted one.
        m_master->GetRecurrence()->SetException(Date(2026, 6, 1), renamed, FALSE);
    }
    void TearDown() override { ResetLocaleOverrides(); }

    CKTAppointmentStorage m_storage;
    CKTAppointment* m_master = nullptr;
};

}  // namespace

TEST_F(ArchiveTest, PlainAppointmentRoundTrip)
{
    // Three different colours would reveal two that were swapped on the way, the times have
    // minutes as well as hours, and the é puts a character outside ASCII into the description.
    CKTAppointment plain(Date(2026, 6, 2, 8, 15), Date(2026, 6, 2, 9, 45), "Plain text é", 0x0000FF, 0x00FF00, 0xFF0000);
    plain.AddImage(3);
    plain.AddImage(1);
    plain.SetResourceID(77);
    auto loaded = LoadAppointment(Store(plain));
    ASSERT_NE(loaded, nullptr);
    ExpectSameAppointment(*loaded, plain);

    // The second appointment has neither images nor a resource of its own, so the empty image list
    // and the default values make the trip too.
    CKTAppointment allDay(Date(2026, 6, 2), Date(2026, 6, 4), "All day");
    allDay.SetAllDay(TRUE);
    loaded = LoadAppointment(Store(allDay));
    ExpectSameAppointment(*loaded, allDay);
}

TEST_F(ArchiveTest, MasterAndCloneRoundTrip)
{
    auto loaded = LoadAppointment(Store(*m_master));
    ASSERT_NE(loaded, nullptr);
    ExpectSameAppointment(*loaded, *m_master);
    const CKTRecurrence& recurrence = *loaded->GetRecurrence();
    // The link back to the master has to be set anew while loading. It must name the loaded
    // appointment, not the one that was stored, or it would dangle once the original is gone.
    EXPECT_EQ(recurrence.GetMaster(), loaded.get());
    EXPECT_TRUE(recurrence.GetRule()->IsEqual(*m_master->GetRecurrence()->GetRule()));
    ASSERT_EQ(recurrence.GetExceptionCount(), 2);
    EXPECT_TRUE(recurrence.GetException(Date(2026, 6, 3))->m_bDeleted);
    const XKTRecurrenceException* changed = recurrence.GetException(Date(2026, 6, 1));
    ASSERT_NE(changed, nullptr);
    EXPECT_TRUE(changed->m_Properties.IsEqual(m_master->GetRecurrence()->GetException(Date(2026, 6, 1))->m_Properties));
    // The start is kept twice, as a property in the list and as m_dtStart. The loaded exception
    // must agree with both.
    EXPECT_EQ(changed->m_dtStart, Date(2026, 6, 1, 11));

    // GetOccurrence makes a new appointment that the caller has to free. For June 1 it has the
    // exception applied, so the stored clone carries the changed text and times.
    std::unique_ptr<CKTAppointment> clone(m_master->GetRecurrence()->GetOccurrence(Date(2026, 6, 1)));
    ASSERT_TRUE(clone->IsRecurrenceException());
    auto loadedClone = LoadAppointment(Store(*clone));
    ExpectSameAppointment(*loadedClone, *clone);
    // A clone keeps its series id and date but brings no recurrence along, so after loading it
    // stands without a master.
    EXPECT_EQ(loadedClone->GetRecurrence(), nullptr);
}

// Stores a bare rule of each kind and asks for the base class when reading. The concrete type must
// therefore come from the class record in the archive and not from the request.
TEST_F(ArchiveTest, EveryRuleKindRoundTrips)
{
    CKTRecurrenceRuleDaily daily;
    daily.SetMode(1);
    CKTRecurrenceRuleWeekly weekly;
    weekly.SetDays(2 | 32);
    weekly.SetInterval(3);
    CKTRecurrenceRuleMonthly monthly;
    monthly.SetMode(1);
    monthly.SetOrdinal(4);
    monthly.SetDayKind(2);
    monthly.SetInterval2(5);
    CKTRecurrenceRuleYearly yearly;
    // February 29 exists in leap years alone, and it must come back as entered rather than
    // adjusted to some other day.
    yearly.SetMonth(2);
    yearly.SetDay(29);
    yearly.SetLimitType(CKTRecurrenceBaseRule::kLimitDate);
    yearly.SetLimitDate(Date(2040, 1, 1));
    // The ids run parallel to the rules below: entry i of one belongs to entry i of the other.
    const DWORD ids[] = {1, 2, 3, 4};
    CKTRecurrenceBaseRule* rules[] = {&daily, &weekly, &monthly, &yearly};
    for (int i = 0; i < 4; ++i) {
        rules[i]->SetRuleID(ids[i]);
        rules[i]->SetStartDate(Date(2026, 2, 3));
        rules[i]->SetTimeStart(COleDateTimeSpan(0, 7, 30, 0));
        // A finish of one day and one hour lies past midnight of the following day, so the day
        // part of the span has to survive as well as the time.
        rules[i]->SetTimeFinish(COleDateTimeSpan(1, 1, 0, 0));
        planner_test::LoadFrom(Store(*rules[i]), [&](CArchive& archive) {
            std::unique_ptr<CObject> loaded(archive.ReadObject(RUNTIME_CLASS(CKTRecurrenceBaseRule)));
            // Inside the lambda a failed ASSERT returns from the lambda alone. The loop then goes
            // on with the next kind of rule.
            ASSERT_NE(loaded, nullptr);
            EXPECT_EQ(loaded->GetRuntimeClass(), rules[i]->GetRuntimeClass());
            EXPECT_TRUE(static_cast<CKTRecurrenceBaseRule*>(loaded.get())->IsEqual(*rules[i])) << i;
        });
    }
}

// Builds an archive of the older schema by editing a current one. The weekly rule is stored
// without a call to SetRuleID, so the id found after loading must have been supplied by the
// reader.
TEST_F(ArchiveTest, SchemaOneRulesTakeTheirKindsID)
{
    CKTRecurrenceRuleWeekly weekly;
    weekly.SetDays(8);
    std::string bytes = Store(weekly);
    // Class record: tag, schema, name length, name; then the base's 56 bytes
    // and the id that schema 1 did not have.
    const size_t nameLength = std::strlen("CKTRecurrenceRuleWeekly");
    // Bytes 0 and 1 are the new-class tag, so byte 2 is the low byte of the schema number.
    bytes[2] = 1;
    // The name has 23 characters, so the id starts at 6 + 23 + 56 = 85 and bytes 85 to 88 are
    // removed.
    bytes.erase(6 + nameLength + 56, 4);
    planner_test::LoadFrom(bytes, [&](CArchive& archive) {
        std::unique_ptr<CKTRecurrenceBaseRule> loaded(
            static_cast<CKTRecurrenceBaseRule*>(archive.ReadObject(RUNTIME_CLASS(CKTRecurrenceBaseRule))));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetRuleID(), CKTRecurrenceBaseRule::kRuleWeekly);
        // The day mask shows that the reader did not try to read the absent id: had it taken four
        // bytes for it, the later fields would have shifted and the mask would not be 8.
        EXPECT_EQ(static_cast<CKTRecurrenceRuleWeekly&>(*loaded).GetDays(), 8u);
    });
}

TEST_F(ArchiveTest, ResourceIdIsReadUnlessAnOlderWorkspaceWroteTheState)
{
    // No workspace records a version here (-1): this code's own archive loads whole.
    CKTAppointment plain(Date(2026, 6, 2, 8), Date(2026, 6, 2, 9), "Resource");
    plain.SetResourceID(12);
    // The image list closes the record of a plain appointment. If the reader skipped the resource
    // id, the images would be read from the wrong place, so the image checks below guard the id as
    // well.
    plain.AddImage(4);
    auto loaded = LoadAppointment(Store(plain));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetResourceID(), 12u);
    // GetHead needs a list that is not empty, hence the ASSERT before it.
    ASSERT_EQ(loaded->GetImageCount(), 1);
    EXPECT_EQ(loaded->GetImages().GetHead(), 4);
}

TEST_F(ArchiveTest, TruncatedAtEveryByte)
{
    const std::string bytes = Store(*m_master);
    // Starts with an empty archive and stops one byte short of the whole. Each of these prefixes
    // must raise the archive error, wherever the cut falls: in a class name, a count or a nested
    // object.
    for (size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_NE(AppointmentError(bytes.substr(0, length)), -1) << "cut at " << length;
    }
    // The complete archive loads, which proves that the failures above came from the cut and not
    // from the archive.
    EXPECT_EQ(AppointmentError(bytes), -1);
}

TEST_F(ArchiveTest, BadInput)
{
    const std::string master = Store(*m_master);
    // The bytes come from a function rather than a ready string, so they are built inside the
    // loop, where SCOPED_TRACE already names the case if building them fails.
    struct Case {
        const char* why;
        std::function<std::string()> bytes;
        int cause;
    };
    auto foreignClass = [&] {
        // The recurrence's class record names the property list instead.
        std::string bytes = master;
        const std::string name = "CKTRecurrence";
        // The search includes the length word, 13 for this name. Without it the text could also
        // match the beginning of a longer class name such as CKTRecurrenceRuleWeekly, which is
        // stored with length 23.
        const size_t at = bytes.find(std::string("\x0d\x00", 2) + name);
        const std::string other = "CKTAppointmentPropertyList";
        // The new name has 26 characters, and its length is written as a low byte and a zero high
        // byte. The bytes behind the name stay as they were.
        bytes.replace(at, 2 + name.size(), std::string(1, static_cast<char>(other.size())) + '\0' + other);
        return bytes;
    };
    auto hugeImageCount = [] {
        CKTAppointment plain(Date(2026, 6, 2, 8), Date(2026, 6, 2, 9), "x");
        plain.AddImage(0x5A5A5A5A);
        std::string bytes = Store(plain);
        // Count form for one image is the WORD 1 before the index: make it escaped and huge.
        const size_t at = bytes.size() - 6;
        // The WORD FFFF announces that a DWORD count follows, here 0x7FFFFFFF, while the archive
        // holds data for one image. The reader has to reject the count before it acts on it.
        bytes.replace(at, 2, std::string("\xff\xff\xff\xff\xff\x7f", 6));
        return bytes;
    };
    auto nullRule = [] {
        return planner_test::Archived([](CArchive& archive) {
            // A recurrence made by its default constructor has no rule. It can be stored, but
            // reading it back must be refused.
            CKTRecurrence empty;
            archive << static_cast<CObject*>(&empty);
        });
    };
    auto duplicateId = [] {
        return planner_test::Archived([](CArchive& archive) {
            CKTAppointmentProperty dummy;
            CKTAppointmentProperty a(1);
            CKTAppointmentProperty b(2);
            archive.WriteClass(RUNTIME_CLASS(CKTAppointmentPropertyList));
            // WriteObject would number the list itself at this point, so the dummy takes that
            // number. With the list's class as 1 and the dummy as 2, the property class becomes 3
            // and the first property 4, just as the reader counts them.
            archive.MapObject(&dummy);
            // A property list is a count followed by pairs of id and object. Both pairs here use
            // id 5.
            archive << DWORD{2} << DWORD{5};
            archive.WriteObject(&a);
            archive << DWORD{5};
            archive.WriteObject(&b);
        });
    };
    auto nullEntry = [] {
        return planner_test::Archived([](CArchive& archive) {
            CKTAppointmentProperty dummy;
            archive.WriteClass(RUNTIME_CLASS(CKTAppointmentPropertyList));
            archive.MapObject(&dummy);
            archive << DWORD{1} << DWORD{5};
            // A null pointer is written as a null tag, so the reader gets no object for id 5
            // although the count promised one.
            archive.WriteObject(nullptr);
        });
    };
    auto sharedEntry = [] {
        return planner_test::Archived([](CArchive& archive) {
            CKTAppointmentProperty dummy;
            CKTAppointmentProperty a(1);
            archive.WriteClass(RUNTIME_CLASS(CKTAppointmentPropertyList));
            archive.MapObject(&dummy);
            archive << DWORD{2} << DWORD{5};
            archive.WriteObject(&a);
            archive << DWORD{6};
            // The archive already knows this object and writes a mere reference to its number. A
            // list that accepted it would hold one property under ids 5 and 6 and free it twice.
            archive.WriteObject(&a);  // a second reference to the same object
        });
    };
    // A series whose limit date lies before its start yields nothing: no
    // writer makes one.
    auto limitBeforeStart = [] {
        CKTRecurrenceRuleDaily rule;
        rule.SetRuleID(CKTRecurrenceBaseRule::kRuleDaily);
        rule.SetLimitType(CKTRecurrenceBaseRule::kLimitDate);
        rule.SetLimitDate(Date(2026, 5, 31));
        // This master is not given to a storage, so the unique_ptr owns it and frees it once its
        // bytes are made.
        std::unique_ptr<CKTAppointment> master(
            planner_test::MakeMaster(Date(2026, 6, 1, 9), Date(2026, 6, 1, 10), rule, "Ends before it starts"));
        return Store(*master);
    };
    const Case cases[] = {
        {"a limit date before the start", limitBeforeStart, CArchiveException::badSchema},
        {"a foreign class where the recurrence belongs", foreignClass, CArchiveException::badClass},
        {"a huge image count", hugeImageCount, CArchiveException::badIndex},
        {"interval 0", [&] { return Patched(master, 4242, 0); }, CArchiveException::badSchema},
        {"an empty weekly mask",
         [&] {
             std::string bytes = master;
             // These are the bytes of 4242, which is 0x1092, in little-endian order. The day mask
             // follows the interval directly at offset 4, and the exception count follows the mask
             // at offset 8.
             const size_t at = bytes.find(std::string("\x92\x10\x00\x00", 4));
             bytes.replace(at + 4, 4, std::string(4, '\0'));
             return bytes;
         },
         CArchiveException::badSchema},
        {"a huge exception count",
         [&] {
             std::string bytes = master;
             const size_t at = bytes.find(std::string("\x92\x10\x00\x00", 4));
             // The count becomes 0x0FFFFFFF, far more exceptions than the bytes behind it could
             // hold.
             bytes.replace(at + 8, 4, std::string("\xff\xff\xff\x0f", 4));
             return bytes;
         },
         CArchiveException::badIndex},
        {"a null rule", nullRule, CArchiveException::badSchema},
        {"a duplicate property id", duplicateId, CArchiveException::badSchema},
        {"a null property", nullEntry, CArchiveException::badSchema},
        {"one property under two ids", sharedEntry, CArchiveException::badIndex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string bytes = c.bytes();
        const int cause = planner_test::ArchiveError(bytes, [](CArchive& archive) {
            // No class is requested, because the cases store different things: whole appointments,
            // a bare recurrence and bare property lists. A rejection must thus come from reading
            // the contents.
            std::unique_ptr<CObject> loaded(archive.ReadObject(nullptr));
        });
        EXPECT_EQ(cause, c.cause);
    }
}

// An appointment no date query could ever show is not loaded as one: the
// series master and a plain appointment, each date made impossible in turn.
TEST_F(ArchiveTest, ImpossibleDatesAreADamagedArchive)
{
    CKTAppointment plain(Date(2026, 6, 2, 8), Date(2026, 6, 2, 9), "plain");
    // Both elements are cast to the same pointer type, since the braced list needs one common type
    // and m_master points to a non-const object.
    for (const CKTAppointment* appointment : {static_cast<const CKTAppointment*>(m_master), static_cast<const CKTAppointment*>(&plain)}) {
        const std::string bytes = Store(*appointment);
        ASSERT_EQ(AppointmentError(bytes), -1);
        for (const planner_test::DateDamage& damage : planner_test::ImpossibleDates(appointment->GetStart())) {
            SCOPED_TRACE(damage.why);
            // The old date serves as the search value: WithDate has to find its stored double
            // among the bytes before it can put the impossible one there.
            const double was = (damage.finish ? appointment->GetFinish() : appointment->GetStart()).m_dt;
            EXPECT_EQ(AppointmentError(planner_test::WithDate(bytes, was, damage)), CArchiveException::badSchema);
        }
    }
}

TEST_F(ArchiveTest, EveryCorruptedByteLoadsOrFailsCleanly)
{
    // Whatever a single damaged byte makes of the archive, loading it either
    // fails with the archive error or gives an appointment the storage can
    // hold and query (no rule runs away, nothing leaks).
    const std::string bytes = Store(*m_master);
    for (size_t at = 0; at < bytes.size(); ++at) {
        // Clearing the byte, setting all its bits and setting the top bit alone push tags, counts,
        // signs and dates to their extremes.
        for (const char value : {'\0', '\xff', '\x80'}) {
            std::string damaged = bytes;
            // A byte that already has this value would leave the archive undamaged, so it is
            // skipped.
            if (damaged[at] == value) continue;
            damaged[at] = value;
            try {
                std::unique_ptr<CKTAppointment> loaded = LoadAppointment(damaged);
                CKTAppointmentStorage storage;
                // Ownership passes to the storage only if Add accepts the appointment. When it
                // refuses, the unique_ptr still owns and frees it.
                if (loaded != nullptr && storage.Add(loaded.get())) loaded.release();
                CKTAppointmentArray found;
                // The query makes the rule produce its occurrences for June, which is where a
                // damaged interval or limit would show as an endless loop.
                storage.Query(found, Date(2026, 6, 1), Date(2026, 6, 30, 23, 59));
                // Occurrences in the result are clones made for this query, so they are freed
                // here. Stored appointments in the same array belong to the storage.
                planner_test::DeleteClones(found);
            } catch (CArchiveException* error) {
                // MFC throws a pointer, and the handler has to free it through Delete. An
                // exception of some other type is not caught and fails the test.
                error->Delete();
            }
        }
    }
}
