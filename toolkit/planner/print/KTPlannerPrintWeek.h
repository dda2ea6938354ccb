// A week on paper: the seven days of the week holding the planner's date
// in two columns of three cells (Saturday over Sunday in one cell), each
// day with a caption and its appointments one per row.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/planner/print/KTPlannerPrint.h"

class CKTPlannerPrintWeek : public CKTPlannerPrint {
    DECLARE_DYNCREATE(CKTPlannerPrintWeek)
public:
    CKTPlannerPrintWeek() = default;

    void SetDrawTimeFinish(BOOL draw) override { m_bDrawTimeFinish = draw; }
    BOOL IsDrawTimeFinish() const override { return m_bDrawTimeFinish; }
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void AdjustAppointments() override;

protected:
    void SetDates(const COleDateTime& date) override;
    void GetCaptionFormatStrings(CStringArray& pictures) override;
    CString GetPageHeaderText() override;
    void AdjustRects() override;
    void DrawPageBody(CDC* dc) override;

    BOOL m_bDrawTimeFinish = TRUE;
};
