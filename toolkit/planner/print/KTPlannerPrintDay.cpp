// The day print's dates, layout and placing of appointments.
#include "toolkit/planner/print/KTPlannerPrintDay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/afxgdi/Dc.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerView.h"
#include "toolkit/planner/print/KTPlannerPrintPiece.h"

// Computes where everything on the day print stands, before any of it is painted. AdjustLayout
// divides the page into time bar, caption row, all-day area and time rows, AdjustRects cuts the
// rows into day columns, and AdjustAppointments gives each appointment a rectangle for each day it
// touches. These steps build on each other through m_nRowHeight, m_nAllDayHeight, m_rectPage and
// m_arDayRects, so the placing needs the finished layout. Visibility is settled last, from the
// stored rectangles.
IMPLEMENT_DYNCREATE(CKTPlannerPrintDay, CKTPlannerPrint)

namespace {

// Rectangles that merely touch do not overlap, because IntersectRect reports an empty intersection
// as FALSE; back-to-back appointments can thus share a layer.
BOOL PrintOverlap(const CRect& a, const CRect& b)
{
    CRect common;
    return common.IntersectRect(&a, &b);
}

}  // namespace

// Never below 1, as the row arithmetic divides by it.
int CKTPlannerPrintDay::GetSlotMinutes() const
{
    return std::max(1, CKTPlannerView::GetTimeDeltaInMinutes(m_nTimeScale));
}

// The last hour counts in full: 8 to 17 gives 10 hours.
int CKTPlannerPrintDay::GetHourCount() const
{
    return std::max(1, static_cast<int>(m_dLastHour) - static_cast<int>(m_dFirstHour) + 1);
}

// Rows are numbered from midnight, not from the top of the page: a first hour of 8 with 30-minute
// slots gives 16.
int CKTPlannerPrintDay::GetFirstSlot() const
{
    return static_cast<int>(m_dFirstHour) * 60 / GetSlotMinutes();
}

int CKTPlannerPrintDay::GetRowCount() const
{
    return std::max(1, GetHourCount() * 60 / GetSlotMinutes());
}

void CKTPlannerPrintDay::SetDates(const COleDateTime& date)
{
    m_dtStart = PlannerMidnightOf(date);
    // The fraction is 86399/86400 of a day, so the end is 23:59:59 and stays on the same date.
    m_dtEnd = m_dtStart + COleDateTimeSpan(0.999988425925926);
}

void CKTPlannerPrintDay::GetCaptionFormatStrings(CStringArray& pictures)
{
    pictures.RemoveAll();
    // Both sets of pictures run from the longest to the shortest. With 0x800 the day number stands
    // on a line of its own above the weekday.
    if ((GetDrawFlags() & 0x800) != 0) {
        pictures.Add("d\ndddd");
        pictures.Add("d\nddd");
        pictures.Add("d");
        return;
    }
    const CString separator = CKTPlannerView::GetDateSeparator().Left(10);
    if (CKTPlannerView::IsDayFirst()) {
        pictures.Add("dddd d MMMM");
        pictures.Add("dddd d MMM");
        pictures.Add("ddd d MMM");
        pictures.Add("d" + separator + "M");
    } else {
        pictures.Add("dddd MMMM d");
        pictures.Add("dddd MMM d");
        pictures.Add("ddd MMM d");
        pictures.Add("M" + separator + "d");
    }
}

// On entry page is the whole area; on return it covers only the time rows. The all-day area and
// the captions lie directly above its top, where the paint code finds them by subtracting their
// heights.
void CKTPlannerPrintDay::AdjustLayout(CDC*, CRect& page)
{
    const int u = m_nUnitX, v = m_nUnitY;
    const int days = GetDaysCount();
    const int captionRow = days > 1 ? 1 : 0;
    m_rectTimeBar = page;
    // The bar's width is taken from the row height before stretching, so filling a tall page does
    // not widen the bar.
    m_rectTimeBar.right = m_rectTimeBar.left + 5 * u + 3 * m_nRowHeight;
    page.left = m_rectTimeBar.right;

    int allDayRows = 0;
    if (days > 1) {
        COleDateTime day = PlannerMidnightOf(m_dtStart);
        for (int d = 0; d < days; ++d, day += COleDateTimeSpan(1, 0, 0, 0)) {
            int count = 0;
            for (INT_PTR i = 0; i < m_arApps.GetSize(); ++i) {
                if (IsLongAppointment(m_arApps[i]) && CKTPlannerView::IsAppointmentInDate(*m_arApps[i], day)) ++count;
            }
            // The busiest day decides the height, since all columns share one all-day area.
            allDayRows = std::max(allDayRows, count);
        }
    } else {
        for (INT_PTR i = 0; i < m_arApps.GetSize(); ++i) {
            if (IsLongAppointment(m_arApps[i])) ++allDayRows;
        }
    }
    // One row is kept even without long appointments, so the area does not vanish.
    allDayRows = std::max(1, allDayRows);

    const int rows = GetRowCount();
    const int startRow = m_nRowHeight;
    const int stretched = page.Height() / (captionRow + allDayRows + rows);
    // Rows only grow to fill the page; they are not shrunk below the height they came with.
    if (stretched > m_nRowHeight) m_nRowHeight = stretched;
    m_nCaptionHeight = captionRow * m_nRowHeight;

    const int top = page.top + m_nCaptionHeight;
    // The extra 2v for each row matches the step at which AdjustAppointments stacks long
    // appointments.
    const int wanted = allDayRows * (m_nRowHeight + 2 * v);
    const int left = page.bottom - top - wanted;
    if (left / rows > startRow) m_nRowHeight = left / rows;
    const int rowHeight = std::max(1, m_nRowHeight);
    if (left < 0) {
        m_nAllDayHeight = page.bottom - top;
    } else if (left / rowHeight >= rows) {
        // The remainder of the division goes to the all-day area, so the rows end exactly at the
        // page bottom. With 1000 units, 20 rows of 47 take 940 and the all-day area gets 60.
        m_nAllDayHeight = page.bottom - top - rows * m_nRowHeight;
    } else {
        // Not all rows fit, so only whole ones are shown. With wanted = 100, left = 250 and rows
        // of 40, six rows use 240 and the all-day area becomes 110.
        m_nAllDayHeight = wanted + (left - (left / rowHeight) * rowHeight);
    }
    page.top = top + m_nAllDayHeight;
}

void CKTPlannerPrintDay::AdjustRects()
{
    const int days = GetDaysCount();
    if (days < 1) return;
    const int width = static_cast<int>(std::floor(double(m_rectPage.Width()) / days + 0.5));
    int left = m_rectPage.left;
    for (int d = 0; d < days; ++d) {
        // The last column ends at the page edge and absorbs the rounding: 1000 units over 7 days
        // give six columns of 143 and one of 142.
        CRect column(left, m_rectPage.top, d == days - 1 ? m_rectPage.right : left + width, m_rectPage.bottom);
        m_arDayRects.Add(column);
        left += width;
    }
}

void CKTPlannerPrintDay::AdjustAppointments()
{
    const int days = GetDaysCount();
    // Columns are indexed by day below, so there must be exactly one for each day.
    if (m_arApps.GetSize() == 0 || m_arDayRects.GetSize() != days) return;
    const int u = m_nUnitX, v = m_nUnitY, R = m_nRowHeight;
    const int m = GetSlotMinutes(), F = GetFirstSlot();
    for (INT_PTR i = 0; i < m_arApps.GetSize(); ++i) {
        if (m_arApps[i] != nullptr) m_arApps[i]->ResetPrint();
    }

    std::vector<CKTAppointment*> longList;
    COleDateTime day = PlannerMidnightOf(m_dtStart);
    for (int d = 0; d < days; ++d, day += COleDateTimeSpan(1, 0, 0, 0)) {
        const CRect& column = m_arDayRects[d];
        const long dayNumber = PlannerDayNumber(day);
        std::vector<std::pair<CKTAppointment*, CRect>> shorts;
        for (INT_PTR i = 0; i < m_arApps.GetSize(); ++i) {
            CKTAppointment* appointment = m_arApps[i];
            if (appointment == nullptr || !CKTPlannerView::IsAppointmentInDate(*appointment, day)) continue;
            if (IsLongAppointment(appointment)) {
                // A long appointment meets this loop once for each day it covers, but must be
                // stacked only once.
                if (std::find(longList.begin(), longList.end(), appointment) == longList.end()) {
                    longList.push_back(appointment);
                }
                continue;
            }
            const COleDateTime& start = appointment->GetStart();
            const COleDateTime& finish = appointment->GetFinish();
            // This is the height at which midnight would lie, usually above the page when the
            // first hour is later, so rows counted from midnight can be used directly.
            const int origin = column.top - F * R - v;
            CRect rect(column.left, 0, column.right - 6 * u, 0);
            const BOOL startsHere = PlannerDayNumber(start) == dayNumber;
            const BOOL endsHere = PlannerDayNumber(finish) == dayNumber;
            // The start is rounded down to its row and the finish up. With 30-minute slots, 9:10
            // to 9:50 runs from row 18 to the end of row 19, the space from 9:00 to 10:00.
            rect.top = startsHere ? (KTPrintMinutesOfDay(start) / m) * R + origin : origin;
            if (KTPrintIsZeroLength(*appointment)) {
                // Without a row of its own a zero-length appointment would have no height.
                rect.bottom = rect.top + R;
            } else {
                const int finishMinutes = endsHere ? KTPrintMinutesOfDay(finish) : 1440;
                rect.bottom = static_cast<int>(std::ceil(double(finishMinutes) / m)) * R + origin;
            }
            shorts.emplace_back(appointment, rect);
        }

        if (shorts.size() > 1) {
            std::vector<std::vector<size_t>> layers;
            std::vector<size_t> rest(shorts.size());
            for (size_t i = 0; i < rest.size(); ++i) rest[i] = i;
            while (!rest.empty()) {
                std::vector<size_t> layer, moved;
                for (size_t index : rest) {
                    // Comparing with the last member of the layer is enough when appointments come
                    // in order of start. The first index always enters the empty layer, so every
                    // pass shortens the list and the loop ends.
                    if (layer.empty() || !PrintOverlap(shorts[layer.back()].second, shorts[index].second)) {
                        layer.push_back(index);
                    } else {
                        moved.push_back(index);
                    }
                }
                layers.push_back(layer);
                rest = moved;
            }
            const int count = static_cast<int>(layers.size());
            if (count > 1) {
                const int g = column.Width() / count;
                for (int i = 0; i < count; ++i) {
                    for (size_t index : layers[i]) {
                        CRect& rect = shorts[index].second;
                        // The untouched copy still has the full column width, as do the later
                        // layers, so the overlap test below depends on time alone.
                        const CRect original = rect;
                        rect.left = column.left + i * g;
                        for (int k = i + 1; k < count; ++k) {
                            const bool hit = std::any_of(layers[k].begin(), layers[k].end(), [&](size_t other) {
                                return PrintOverlap(original, shorts[other].second);
                            });
                            if (hit) {
                                // A piece widens until the first later layer that it meets. In a
                                // 300-unit column with three layers, one in layer 0 that meets
                                // only layer 2 spans 0 to 200 - 3u; one that meets none keeps its
                                // right edge.
                                rect.right = column.left + k * g - 3 * u;
                                break;
                            }
                        }
                    }
                }
            }
        }
        for (const auto& [appointment, rect] : shorts) { appointment->SetPrintRect(rect, day); }
    }

    // Long appointments stack in the all-day area, one row plus 2v apart.
    const int allDayTop = m_rectPage.top - m_nAllDayHeight;
    std::vector<int> tops(longList.size(), allDayTop + v);
    std::vector<CRect> firsts(longList.size());
    for (size_t i = 0; i < longList.size(); ++i) {
        COleDateTime date = PlannerMidnightOf(m_dtStart);
        for (int d = 0; d < days; ++d, date += COleDateTimeSpan(1, 0, 0, 0)) {
            if (!CKTPlannerView::IsAppointmentInDate(*longList[i], date)) continue;
            firsts[i] = CRect(m_arDayRects[d].left, tops[i], m_arDayRects[d].right, tops[i] + R);
            break;
        }
    }
    // Each one moves below the first earlier one it meets until it meets
    // none; the earlier ones never move again, so they are not checked anew.
    for (size_t i = 1; i < longList.size(); ++i) {
        for (size_t j = 0; j < i;) {
            if (!PrintOverlap(firsts[i], firsts[j])) {
                ++j;
                continue;
            }
            firsts[i].OffsetRect(0, firsts[j].top - firsts[i].top + R + 2 * v);
            tops[i] = firsts[i].top;
            // The move may have brought it onto an earlier one already passed, so the search
            // starts again.
            j = 0;
        }
    }
    for (size_t i = 0; i < longList.size(); ++i) {
        COleDateTime date = PlannerMidnightOf(m_dtStart);
        for (int d = 0; d < days; ++d, date += COleDateTimeSpan(1, 0, 0, 0)) {
            if (!CKTPlannerView::IsAppointmentInDate(*longList[i], date)) continue;
            // The same top is used on every day, so the pieces of one appointment line up across
            // the columns.
            longList[i]->SetPrintRect(CRect(m_arDayRects[d].left, tops[i], m_arDayRects[d].right, tops[i] + R), date);
        }
    }

    day = PlannerMidnightOf(m_dtStart);
    // This reads the rectangles stored above, so it has to come last.
    for (int d = 0; d < days; ++d, day += COleDateTimeSpan(1, 0, 0, 0)) CheckVisibleAppointments(day, m_rectPage, FALSE);
}

// With full set, a piece must fit entirely; otherwise a strip of more than one unit is enough.
// Only heights are compared, not widths. A date that counts as not given lets all appointments
// through the date test.
void CKTPlannerPrintDay::CheckVisibleAppointments(const COleDateTime& date, const CRect& rect, BOOL full)
{
    const BOOL given = IsDateGiven(date);
    for (INT_PTR i = 0; i < m_arApps.GetSize(); ++i) {
        CKTAppointment* appointment = m_arApps[i];
        if (appointment == nullptr) continue;
        if (given && !CKTPlannerView::IsAppointmentInDate(*appointment, date)) continue;
        CRect area = rect;
        // Long appointments stand above the time rows, so their area reaches up over the all-day
        // part.
        if (IsLongAppointment(appointment)) area.top -= m_nAllDayHeight;
        const CRect piece = appointment->GetPrintRectForDate(date);
        CRect common;
        common.IntersectRect(&piece, &area);
        BOOL visible = FALSE;
        if (full) {
            // The empty test is needed because a piece of zero height would otherwise match the
            // zero height of its intersection.
            visible = !piece.IsRectEmpty() && common.Height() == piece.Height() && piece.bottom < area.bottom;
            if (IsLongAppointment(appointment)) visible = visible && piece.bottom < rect.top;
        } else {
            visible = common.Height() > 1;
        }
        appointment->SetVisiblePrint(visible, date);
    }
}
