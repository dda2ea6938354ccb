// The week-days view: the seven days of a week from the window's first day
// of the week, as columns of the day view.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/planner/views/KTPlannerViewWorkWeek.h"

class CKTPlannerViewWeekDays : public CKTPlannerViewWorkWeek {
    DECLARE_DYNCREATE(CKTPlannerViewWeekDays)
public:
    CKTPlannerViewWeekDays();
    ~CKTPlannerViewWeekDays() override;

    COleDateTime CalculateDateStart(const COleDateTime& date) const override;
    CString GetViewName() const override { return "Full Week View"; }
    BOOL IsFullWeek() const override { return TRUE; }
};
