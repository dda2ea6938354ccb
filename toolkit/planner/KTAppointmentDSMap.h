// The pieces of an appointment by date, in date order. Laying an
// appointment out day by day adds a rectangle per date; consecutive days
// drawn on one row join into one piece (unless joining is off), so a piece
// knows whether it holds the appointment's beginning, its end or both.
// The map owns its pieces.
#pragma once

#include <memory>
#include <vector>

#include "platform/mfc/COleDateTime.h"
#include "toolkit/planner/KTAppointmentDrawStruct.h"

class CKTAppointmentDSMap {
public:
    struct XDateInterval {
        COleDateTime from;
        COleDateTime to;
        std::unique_ptr<CKTAppointmentDrawStruct> piece;
    };

    CKTAppointmentDSMap() = default;
    virtual ~CKTAppointmentDSMap() = default;
    CKTAppointmentDSMap(const CKTAppointmentDSMap&) = delete;
    CKTAppointmentDSMap& operator=(const CKTAppointmentDSMap&) = delete;

    // The rectangle of a date: a new piece, the date's own piece, or the
    // last piece grown when the date follows it on the same row.
    virtual void Add(const COleDateTime& date, const CRect& rect);
    virtual std::unique_ptr<CKTAppointmentDrawStruct> CreateDrawStruct() const;

    // The piece whose interval holds the date; null when none does.
    CKTAppointmentDrawStruct* FindByDate(const COleDateTime& date) const;
    // The first visible piece whose rectangle holds the point.
    CKTAppointmentDrawStruct* FindByPoint(CPoint point) const;
    BOOL PtInRect(CPoint point) const;
    // Whether a visible view piece's text rectangle holds the point.
    BOOL PtInTextRect(CPoint point) const;
    // The rectangle of the first (or last) visible piece; empty when none.
    CRect GetBoundRect(BOOL first) const;
    void RemoveAll() { m_intervals.clear(); }

    BOOL IsEmpty() const { return m_intervals.empty(); }
    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_intervals.size()); }
    const XDateInterval& GetAt(INT_PTR index) const { return m_intervals.at(static_cast<size_t>(index)); }

    BOOL m_bConcatenate = TRUE;  // consecutive days on one row share a piece

private:
    void Append(const COleDateTime& date, const CRect& rect, int flags);

    std::vector<XDateInterval> m_intervals;  // date order
};

// The map of a view: its pieces carry text and edit rectangles.
class CKTAppointmentDSExMap : public CKTAppointmentDSMap {
public:
    std::unique_ptr<CKTAppointmentDrawStruct> CreateDrawStruct() const override;
};
