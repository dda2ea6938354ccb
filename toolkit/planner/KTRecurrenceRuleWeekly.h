// Every N weeks on the days of a mask (Monday 1, Tuesday 2, ... Sunday 64).
// Weeks start on Monday.
#pragma once

#include "toolkit/planner/KTRecurrenceBaseRule.h"

class CKTRecurrenceRuleWeekly : public CKTRecurrenceBaseRule {
    DECLARE_SERIAL(CKTRecurrenceRuleWeekly)
public:
    enum : DWORD { kPropertyInterval = 106, kPropertyDays = 107 };
    static constexpr DWORD kAllDays = 0x7F;

    CKTRecurrenceRuleWeekly() = default;

    void GetProperties(CKTAppointmentPropertyList& properties) const override;
    void SetProperties(const CKTAppointmentPropertyList& properties) override;
    void CorrectStart() override;
    COleDateTime GetNextDate(const COleDateTime& date) const override;
    void Serialize(CArchive& archive) override;

    int GetInterval() const { return m_nInterval; }
    BOOL SetInterval(int interval);
    DWORD GetDays() const { return m_dwDays; }
    // FALSE for 0 or a mask beyond Sunday; an unchanged mask is kept.
    BOOL SetDays(DWORD days);
    DWORD GetFirstDay() const { return m_dwFirstDay; }
    DWORD GetLastDay() const { return m_dwLastDay; }
    DWORD GetDaysPerWeek() const { return m_dwDaysPerWeek; }

protected:
    COleDateTime GetWalkStart(const COleDateTime& date) const override;

private:
    int m_nInterval = 1;
    DWORD m_dwDays = 1;
    DWORD m_dwFirstDay = 1;     // lowest bit of the mask
    DWORD m_dwLastDay = 1;      // highest bit of the mask
    DWORD m_dwDaysPerWeek = 1;  // bits set
};
