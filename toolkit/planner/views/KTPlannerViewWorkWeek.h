// The work-week view: the owner's work days from Monday as columns of the
// day view. A step past either end moves a whole week. The week-days view
// derives from it and shows seven days.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/planner/views/KTPlannerViewDay.h"

class CKTPlannerViewWorkWeek : public CKTPlannerViewDay {
    DECLARE_DYNCREATE(CKTPlannerViewWorkWeek)
public:
    CKTPlannerViewWorkWeek();
    ~CKTPlannerViewWorkWeek() override;

    // The week's Monday.
    COleDateTime CalculateDateStart(const COleDateTime& date) const override;
    // The week holding the date, then the base's date setting (not the day view's).
    void SetDate(const COleDateTime& date) override;
    // Takes the previous view's date and selects one slot at the first
    // visible working time of the first shown day.
    void OnActivate(CKTPlannerManagerCtrl* planner, const CKTPlannerView* oldView) override;
    CString GetViewName() const override { return "Work Week View"; }
    COleDateTime GetNextDate() const override;
    COleDateTime GetPrevDate() const override;

    // Seven days from the window's first day of the week instead of the work days.
    virtual BOOL IsFullWeek() const { return FALSE; }

protected:
    // Days shown: seven for a full week, else the owner's work days.
    int GetShownDayCount() const;
    // The range of the week holding the date.
    void ShowWeekOf(const COleDateTime& date);
};
