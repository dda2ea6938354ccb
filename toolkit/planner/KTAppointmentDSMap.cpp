/*
 * Collects an appointment's rectangles day by day and answers lookups by date or point. Add
 * replaces a date's rectangle, grows the last piece or appends a new one, and moves the end bit
 * along as it goes. It compares a new date only with the last piece and never sorts, so dates have
 * to arrive in ascending order. The lookups hand out pointers that the map still owns and that
 * RemoveAll invalidates.
 */
#include "toolkit/planner/KTAppointmentDSMap.h"

#include "toolkit/planner/KTPlannerDayMath.h"

namespace {

// Days between two dates, moved half a second away from zero and cut.
long DaysBetween(const COleDateTime& later, const COleDateTime& earlier)
{
    return PlannerWholeDays(PlannerLinearDays(later) - PlannerLinearDays(earlier));
}

}  // namespace

void CKTAppointmentDSMap::Append(const COleDateTime& date, const CRect& rect, int flags)
{
    // The virtual CreateDrawStruct picks the piece class, so the view's map gets pieces with text
    // rectangles through this same code.
    XDateInterval interval{date, date, CreateDrawStruct()};
    interval.piece->m_rect = rect;
    interval.piece->m_nFlags = flags;
    m_intervals.push_back(std::move(interval));
}

void CKTAppointmentDSMap::Add(const COleDateTime& date, const CRect& rect)
{
    if (m_intervals.empty()) {
        Append(date, rect, CKTAppointmentDrawStruct::kHoldsBegin);
        return;
    }
    // A joined piece answers for each date it covers, so this replaces the rectangle of the whole
    // piece.
    if (CKTAppointmentDrawStruct* own = FindByDate(date)) {
        own->m_rect = rect;
        return;
    }
    XDateInterval& last = m_intervals.back();
    CKTAppointmentDrawStruct& piece = *last.piece;
    const bool sameRow = rect.top == piece.m_rect.top && rect.bottom == piece.m_rect.bottom;
    // Days 3 and 4, both at top 40 and bottom 60, become one piece 3..4 holding begin and end; day
    // 5 at top 60 then starts a new piece.
    if (m_bConcatenate && last.to < date && DaysBetween(date, last.to) <= 1 && sameRow) {
        piece.m_rect.UnionRect(piece.m_rect, rect);
        piece.m_nFlags |= CKTAppointmentDrawStruct::kHoldsEnd;
        last.to = date;
        return;
    }
    // The end bit moves on to the new piece, so the old one keeps at most the beginning.
    piece.m_nFlags &= ~CKTAppointmentDrawStruct::kHoldsEnd;
    Append(date, rect, CKTAppointmentDrawStruct::kHoldsEnd);
}

std::unique_ptr<CKTAppointmentDrawStruct> CKTAppointmentDSMap::CreateDrawStruct() const
{
    return std::make_unique<CKTAppointmentDrawStruct>();
}

std::unique_ptr<CKTAppointmentDrawStruct> CKTAppointmentDSExMap::CreateDrawStruct() const
{
    return std::make_unique<CKTAppointmentDrawStructEx>();
}

CKTAppointmentDrawStruct* CKTAppointmentDSMap::FindByDate(const COleDateTime& date) const
{
    for (const XDateInterval& interval : m_intervals) {
        if (interval.from <= date && date <= interval.to) return interval.piece.get();
    }
    return nullptr;
}

CKTAppointmentDrawStruct* CKTAppointmentDSMap::FindByPoint(CPoint point) const
{
    for (const XDateInterval& interval : m_intervals) {
        if (interval.piece->m_bVisible && interval.piece->m_rect.PtInRect(point)) return interval.piece.get();
    }
    return nullptr;
}

BOOL CKTAppointmentDSMap::PtInRect(CPoint point) const { return FindByPoint(point) != nullptr; }

BOOL CKTAppointmentDSMap::PtInTextRect(CPoint point) const
{
    for (const XDateInterval& interval : m_intervals) {
        const auto* piece = dynamic_cast<const CKTAppointmentDrawStructEx*>(interval.piece.get());
        if (piece != nullptr && piece->m_bVisible && piece->m_rectText.PtInRect(point)) return TRUE;
    }
    return FALSE;
}

CRect CKTAppointmentDSMap::GetBoundRect(BOOL first) const
{
    const CKTAppointmentDrawStruct* found = nullptr;
    for (const XDateInterval& interval : m_intervals) {
        if (!interval.piece->m_bVisible) continue;
        found = interval.piece.get();
        if (first) break;
    }
    return found != nullptr ? found->m_rect : CRect();
}
