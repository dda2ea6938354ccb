// A month on paper: a row of weekday names, one row of day cells per week
// (Saturday and Sunday may share a column), each cell with its day's
// caption and appointments one per row, and optionally a bar per week at
// the left with the week's dates or its number.
// Files: KTPlannerPrintMonth.cpp (dates, layout, placing), KTPlannerPrintMonthPaint.cpp (drawing).
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/planner/print/KTPlannerPrint.h"

class CKTPlannerPrintMonth : public CKTPlannerPrint {
    DECLARE_DYNCREATE(CKTPlannerPrintMonth)
public:
    CKTPlannerPrintMonth() = default;

    void SetDrawTimeFinish(BOOL draw) override { m_bDrawTimeFinish = draw; }
    BOOL IsDrawTimeFinish() const override { return m_bDrawTimeFinish; }
    void SetCompressWeekend(BOOL compress) override { m_bCompressWeekend = compress; }
    BOOL IsCompressWeekend() const override { return m_bCompressWeekend; }
    // Any type but 3 (nothing), which keeps the previous one.
    void SetWeekBarType(int type) override;
    int GetWeekBarType() const override { return m_nWeekBarType; }
    void SetMultiDayAcrossMidnight(BOOL across) override { m_bMultiDayAcrossMidnight = across; }
    BOOL IsMultiDayAcrossMidnight() const override { return m_bMultiDayAcrossMidnight; }
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void AdjustAppointments() override;

    const CArray<CRect, CRect>& GetWeekRects() const { return m_arWeekRects; }

protected:
    void SetDates(const COleDateTime& date) override;
    void GetCaptionFormatStrings(CStringArray& pictures) override;
    CString GetPageHeaderText() override;
    void AdjustLayout(CDC* dc, CRect& page) override;
    void AdjustRects() override;
    void DrawPageBody(CDC* dc) override;
    virtual void DrawWeekDayCaptions(CDC* dc, const CRect& rect);
    virtual void DrawWeekBars(CDC* dc, const CRect& rect);

    // The first day of the week holding the date (firstDay 1 = Sunday).
    COleDateTime GetFirstWeekDay(const COleDateTime& date, int firstDay) const;
    // The planner's first day (0 = Sunday), Monday with a compressed weekend.
    int GetFirstDay() const;
    // The caption text of a day cell.
    CString GetDayCaption(CDC* dc, const COleDateTime& day, BOOL firstCell, int width) const;
    // The text of a week bar (types 1 and 2).
    CString GetWeekBarText(CDC* dc, int type, const COleDateTime& first, int barHeight) const;

    int m_nCaptionHeight = 0;
    int m_nWeekBarWidth = 0;
    BOOL m_bDrawTimeFinish = TRUE;
    BOOL m_bCompressWeekend = TRUE;
    int m_nWeekBarType = 0;
    BOOL m_bMultiDayAcrossMidnight = FALSE;
    CArray<CRect, CRect> m_arWeekRects;
};
