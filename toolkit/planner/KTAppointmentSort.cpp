// Planner order of appointments: a non-recursive quicksort over raw values,
// so the order is strict and the partition loops always meet.
#include <cctype>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "toolkit/planner/KTAppointment.h"
#include "toolkit/planner/KTPlannerDayMath.h"

namespace {

// A total key for a raw double (not-a-number sorts first).
double SortKey(double value) { return std::isnan(value) ? -HUGE_VAL : value; }

// Callers pass both values through SortKey first; a raw not-a-number would compare equal to
// everything and break the order.
int CompareValues(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

// Texts starting with the same letter, whatever its case, are compared byte by byte; others
// without regard to case. So "Beta" comes before "beta", yet "apple" comes before "Beta". The
// casts matter because toupper is undefined for negative characters.
int CompareDescriptions(const CString& a, const CString& b)
{
    if (!a.IsEmpty() && !b.IsEmpty() &&
        std::toupper(static_cast<unsigned char>(a[0])) == std::toupper(static_cast<unsigned char>(b[0]))) {
        return std::strcmp(a.GetString(), b.GetString());
    }
    return a.CompareNoCase(b.GetString());
}

bool SameDay(const COleDateTime& a, const COleDateTime& b)
{
    return a.GetYear() == b.GetYear() && a.GetDayOfYear() == b.GetDayOfYear();
}

struct SortRules {
    int mode;
    BOOL crossMidnight;

    // Negative when a comes before b.
    int Compare(const CKTAppointment& a, const CKTAppointment& b) const
    {
        // Resource id outranks everything else, so the results of one resource stay together.
        if (a.GetResourceID() != b.GetResourceID()) return a.GetResourceID() < b.GetResourceID() ? -1 : 1;
        // In mode 1 a long appointment precedes the short ones of its start day even when it
        // starts later: a long one from 14:00 comes before a short one at 09:00.
        if (mode == 1 && SameDay(a.GetStart(), b.GetStart())) {
            const bool longA = a.IsLong(crossMidnight) != FALSE;
            const bool longB = b.IsLong(crossMidnight) != FALSE;
            if (longA != longB) return longA ? -1 : 1;
        }
        const int start = CompareValues(SortKey(PlannerLinearDays(a.GetStart())), SortKey(PlannerLinearDays(b.GetStart())));
        if (start != 0) return start;
        // The arguments are swapped so that the longer comes first: at equal starts, two hours
        // precede one.
        const int duration = CompareValues(SortKey(b.GetDuration().m_span), SortKey(a.GetDuration().m_span));
        if (duration != 0) return duration;
        const int text = CompareDescriptions(a.GetDescription(), b.GetDescription());
        return text < 0 ? -1 : (text > 0 ? 1 : 0);
    }
};

}  // namespace

// Sorts the first count entries in place and leaves the rest alone. The sort is not stable:
// entries that compare equal may change places.
void CKTAppointment::SortAppointments(CKTAppointmentArray& appointments, INT_PTR count, int mode, BOOL crossMidnight)
{
    count = std::min(count, appointments.GetSize());
    if (count < 2) return;
    const SortRules rules{mode, crossMidnight};
    CKTAppointment** items = appointments.GetData();
    std::vector<std::pair<INT_PTR, INT_PTR>> ranges{{0, count - 1}};
    while (!ranges.empty()) {
        auto [low, high] = ranges.back();
        ranges.pop_back();
        while (low < high) {
            // The pivot is held as a pointer, so swaps that move its slot do not change what is
            // compared.
            CKTAppointment* pivot = items[low + (high - low) / 2];
            INT_PTR i = low;
            INT_PTR j = high;
            while (i <= j) {
                while (i < high && rules.Compare(*items[i], *pivot) < 0) ++i;
                while (j > low && rules.Compare(*pivot, *items[j]) < 0) --j;
                // Entries equal to the pivot stop both scans and are swapped too, so i and j
                // advance in every round, even when all entries are equal.
                if (i <= j) std::swap(items[i++], items[j--]);
            }
            // Keep the smaller side for the next round, stack the larger.
            if (j - low < high - i) {
                // Stacking the larger side bounds the stack to about log2 of the count, roughly 10
                // ranges for 1000 entries.
                if (i < high) ranges.emplace_back(i, high);
                high = j;
            } else {
                if (low < j) ranges.emplace_back(low, j);
                low = i;
            }
        }
    }
}
