// Planner order: the sort must give a permutation of its input that a plain
// reference comparator of the same rules finds ordered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "PlannerFixtures.h"
#include "toolkit/planner/KTAppointment.h"

using planner_test::Date;

namespace {

// Compares the calendar date and leaves out the time of day: 1 June 09:00 and 1 June 23:59 match,
// while 1 June of two different years does not, because the year is compared too.
bool SameDay(const COleDateTime& a, const COleDateTime& b)
{
    return a.GetYear() == b.GetYear() && a.GetDayOfYear() == b.GetDayOfYear();
}

// The rules written out directly: true when a must come before b.
bool Before(const CKTAppointment& a, const CKTAppointment& b, int mode)
{
    // The keys are tried in turn, so a later line is reached only when the earlier keys tie.
    if (a.GetResourceID() != b.GetResourceID()) return a.GetResourceID() < b.GetResourceID();
    // In mode 1 a long appointment precedes a short one that starts on the same date, even when
    // the short one starts earlier. A long and a short one on different dates fall through to the
    // start time.
    if (mode == 1 && SameDay(a.GetStart(), b.GetStart()) && a.IsLong(FALSE) != b.IsLong(FALSE)) return a.IsLong(FALSE);
    if (a.GetStart().m_dt != b.GetStart().m_dt) return a.GetStart().m_dt < b.GetStart().m_dt;
    // The comparison is reversed on purpose: with equal starts the longer appointment comes first.
    if (a.GetDuration().m_span != b.GetDuration().m_span) return a.GetDuration().m_span > b.GetDuration().m_span;
    const CString& x = a.GetDescription();
    const CString& y = b.GetDescription();
    // With the same first letter in either case, the whole text is compared by byte, so "Ab" comes
    // before "ab". Other pairs ignore case, which puts "ab" before "B". The empty checks keep x[0]
    // and y[0] off an empty text, and an empty description sorts first through strcasecmp.
    if (!x.IsEmpty() && !y.IsEmpty() && std::toupper(x[0]) == std::toupper(y[0]))
        return std::strcmp(x.GetString(), y.GetString()) < 0;
    return strcasecmp(x.GetString(), y.GetString()) < 0;
}

// Keeps two views of the same appointments: owned frees them and stays in the order they were
// added, while array holds the bare pointers that the sort rearranges. ExpectOrdered can therefore
// compare the result with the input after the sort.
struct Sorted {
    std::vector<std::unique_ptr<CKTAppointment>> owned;
    CKTAppointmentArray array;

    void Add(const COleDateTime& start, const COleDateTime& finish, const char* text, UINT resource = 0,
             BOOL allDay = FALSE)
    {
        owned.push_back(std::make_unique<CKTAppointment>(start, finish, text));
        owned.back()->SetResourceID(resource);
        owned.back()->SetAllDay(allDay);
        // When owned grows it moves the smart pointers, not the appointments, so the addresses
        // stored here stay valid.
        array.Add(owned.back().get());
    }

    // The returned pointers lead into the descriptions of the appointments in owned, so they must
    // not be used after this object is gone.
    std::vector<const char*> Run(int mode)
    {
        CKTAppointment::SortAppointments(array, array.GetSize(), mode, FALSE);
        std::vector<const char*> texts;
        for (INT_PTR i = 0; i < array.GetSize(); ++i) texts.push_back(array[i]->GetDescription().GetString());
        return texts;
    }

    // A permutation of the input, each neighbour pair in order.
    void ExpectOrdered(int mode) const
    {
        ASSERT_EQ(static_cast<size_t>(array.GetSize()), owned.size());
        std::vector<const CKTAppointment*> seen(array.GetData(), array.GetData() + array.GetSize());
        std::vector<const CKTAppointment*> input;
        for (const auto& a : owned) input.push_back(a.get());
        // Both lists are put in address order, so the comparison ignores position and fails on a
        // pointer that was lost, doubled or replaced.
        std::sort(seen.begin(), seen.end());
        std::sort(input.begin(), input.end());
        EXPECT_EQ(seen, input);
        // Asks whether the later neighbour must come before the earlier one. Equal keys answer
        // false both ways, so ties may stand in either order.
        for (INT_PTR i = 1; i < array.GetSize(); ++i) EXPECT_FALSE(Before(*array[i], *array[i - 1], mode)) << i;
    }
};

}  // namespace

TEST(AppointmentSortTest, LongAppointmentsComeFirstWithinADayOnlyInMode1)
{
    for (int mode : {1, 2}) {
        Sorted s;
        s.Add(Date(2026, 6, 1, 9), Date(2026, 6, 1, 10), "meeting");
        s.Add(Date(2026, 6, 1, 10), Date(2026, 6, 3, 10), "trip");
        // "trip" lasts 48 hours and counts as long, so mode 1 lifts it over the 09:00 meeting;
        // mode 2 goes by the start time.
        const std::vector<const char*> expected =
            mode == 1 ? std::vector<const char*>{"trip", "meeting"} : std::vector<const char*>{"meeting", "trip"};
        const auto got = s.Run(mode);
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_STREQ(got[i], expected[i]) << "mode " << mode;
    }
}

TEST(AppointmentSortTest, KeysInTurn)
{
    Sorted s;
    // Each appointment is placed by a different key: resource 2 goes last in spite of its 07:00
    // start, 08:00 leads resource 0, the two-hour one leads the 09:00 group, and the text settles
    // the other three.
    s.Add(Date(2026, 6, 1, 9), Date(2026, 6, 1, 10), "b");
    s.Add(Date(2026, 6, 1, 9), Date(2026, 6, 1, 10), "ab");
    s.Add(Date(2026, 6, 1, 9), Date(2026, 6, 1, 10), "Ab");
    s.Add(Date(2026, 6, 1, 9), Date(2026, 6, 1, 11), "longer");
    s.Add(Date(2026, 6, 1, 8), Date(2026, 6, 1, 8, 30), "earlier");
    s.Add(Date(2026, 6, 1, 7), Date(2026, 6, 1, 8), "other resource", 2);
    const auto got = s.Run(1);
    const char* expected[] = {"earlier", "longer", "Ab", "ab", "b", "other resource"};
    ASSERT_EQ(got.size(), std::size(expected));
    for (size_t i = 0; i < got.size(); ++i) EXPECT_STREQ(got[i], expected[i]) << i;
}

TEST(AppointmentSortTest, SmallArraysAndEqualKeys)
{
    for (int n : {0, 1, 2}) {
        Sorted s;
        // Counts down so that the input is in reverse: for n = 2 the 02:00 appointment is added
        // before the 01:00 one.
        for (int i = n; i > 0; --i) s.Add(Date(2026, 6, 1, i), Date(2026, 6, 1, i, 30), "x");
        s.Run(1);
        s.ExpectOrdered(1);
    }
    Sorted equal;
    for (int i = 0; i < 50; ++i) equal.Add(Date(2026, 6, 1, 9), Date(2026, 6, 1, 10), "same");
    equal.Run(1);
    equal.ExpectOrdered(1);
}

TEST(AppointmentSortTest, ManyRandomAppointmentsInBothModes)
{
    // The fixed seed gives the same number sequence on each run, so a failure can be repeated.
    std::mt19937 random(20260601);
    const char* texts[] = {"", "a", "A", "ab", "Ab", "b", "B", "zeta", "Zeta", "_x"};
    for (int mode : {1, 2}) {
        Sorted s;
        for (int i = 0; i < 600; ++i) {
            const COleDateTime start = Date(2026, 6, 1 + static_cast<int>(random() % 3), static_cast<int>(random() % 24),
                                            static_cast<int>(random() % 2) * 30);
            // About one in four lasts one to three whole days, the others zero to four hours.
            // There are 3 x 24 x 2 = 144 possible starts and 3 resources, so 600 appointments must
            // share some of the 432 combinations and reach the later keys.
            const double length = (random() % 4 == 0) ? 1.0 + random() % 3 : (random() % 5) / 24.0;
            s.Add(start, start + COleDateTimeSpan(length), texts[random() % std::size(texts)],
                  static_cast<UINT>(random() % 3), random() % 7 == 0 ? TRUE : FALSE);
        }
        s.Run(mode);
        s.ExpectOrdered(mode);
    }
}

TEST(AppointmentSortTest, OnlyTheFirstCountElementsMove)
{
    Sorted s;
    s.Add(Date(2026, 6, 1, 12), Date(2026, 6, 1, 13), "c");
    s.Add(Date(2026, 6, 1, 11), Date(2026, 6, 1, 12), "b");
    s.Add(Date(2026, 6, 1, 10), Date(2026, 6, 1, 11), "a");
    // With a count of 2 the sort may touch "c" and "b" alone; "a" has the earliest start, yet it
    // must stay in the last place.
    CKTAppointment::SortAppointments(s.array, 2, 1, FALSE);
    EXPECT_STREQ(s.array[0]->GetDescription(), "b");
    EXPECT_STREQ(s.array[1]->GetDescription(), "c");
    EXPECT_STREQ(s.array[2]->GetDescription(), "a");
}
