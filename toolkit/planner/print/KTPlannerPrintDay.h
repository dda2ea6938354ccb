// A day on paper: the long date and weekday in the header, a time bar at
// the left, an all-day area for long appointments and time rows in which
// short appointments stand at their times, overlapping ones side by side.
// The layout serves several day columns under a caption row; this class's
// own dates always give one day.
// Files: KTPlannerPrintDay.cpp (dates, layout, placing), KTPlannerPrintDayPaint.cpp (drawing).
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/planner/print/KTPlannerPrint.h"

class CKTPlannerPrintDay : public CKTPlannerPrint {
    DECLARE_DYNCREATE(CKTPlannerPrintDay)
public:
    CKTPlannerPrintDay() = default;

    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void DrawAppointment(CDC* dc, CKTAppointment* appointment, CKTAppointmentDrawStruct* piece) override;
    void AdjustAppointments() override;

    const CRect& GetTimeBarRect() const { return m_rectTimeBar; }
    int GetCaptionRowHeight() const { return m_nCaptionHeight; }
    int GetAllDayHeight() const { return m_nAllDayHeight; }
    int GetHourCount() const;
    int GetFirstSlot() const;

protected:
    void SetDates(const COleDateTime& date) override;
    void GetCaptionFormatStrings(CStringArray& pictures) override;
    void AdjustLayout(CDC* dc, CRect& page) override;
    void AdjustRects() override;
    void CheckVisibleAppointments(const COleDateTime& date, const CRect& rect, BOOL full) override;
    void DrawPageHeader(CDC* dc) override;
    void DrawPageBody(CDC* dc) override;

    virtual void DrawDayCaptions(CDC* dc, const CRect& rect);
    virtual void DrawAllDayArea(CDC* dc, const CRect& rect);
    virtual void DrawTimeBar(CDC* dc, const CRect& rect);
    virtual void DrawDurationStripes(CDC* dc);

    int GetSlotMinutes() const;
    int GetRowCount() const;
    // Draws a short appointment's piece in the time rows.
    void DrawShortPiece(CDC* dc, CKTAppointment* appointment, CKTAppointmentDrawStruct* piece);

    CRect m_rectTimeBar;
    int m_nCaptionHeight = 0;
    int m_nAllDayHeight = 0;
    int m_nTimeScale = 0;
};
