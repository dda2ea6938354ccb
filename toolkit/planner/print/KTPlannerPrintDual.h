// A day and its week on one page: the day print of the planner's date on
// the left, the week print of its week on the right, and one footer band
// across the page. The two halves share the appointments and place them
// again right before each is drawn.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/planner/print/KTPlannerPrint.h"

class CKTPlannerPrintDay;
class CKTPlannerPrintWeek;

class CKTPlannerPrintDual : public CKTPlannerPrint {
    DECLARE_DYNCREATE(CKTPlannerPrintDual)
public:
    CKTPlannerPrintDual();
    ~CKTPlannerPrintDual() override;

    void SetDrawTimeFinish(BOOL draw) override;
    BOOL IsDrawTimeFinish() const override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info, CKTPlannerManagerCtrl* planner) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void SetDrawPageHeader(BOOL draw) override;
    // Both halves hold appointments of their own queries: they let go too.
    void ForgetAppointment(const CKTAppointment* appointment) override;

    CKTPlannerPrintDay* GetDayPrint() const { return m_pPrintDay; }
    CKTPlannerPrintWeek* GetWeekPrint() const { return m_pPrintWeek; }

protected:
    void CalculateHeaderRect(CDC* dc, CPrintInfo* info) override;

    CKTPlannerPrintDay* m_pPrintDay = nullptr;    // owned
    CKTPlannerPrintWeek* m_pPrintWeek = nullptr;  // owned
};
