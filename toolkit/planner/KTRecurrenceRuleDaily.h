// Every N days (mode 0) or every week day, Monday to Friday (mode 1).
#pragma once

#include "toolkit/planner/KTRecurrenceBaseRule.h"

class CKTRecurrenceRuleDaily : public CKTRecurrenceBaseRule {
    DECLARE_SERIAL(CKTRecurrenceRuleDaily)
public:
    enum : DWORD { kPropertyMode = 106, kPropertyInterval = 107 };

    CKTRecurrenceRuleDaily() = default;

    void GetProperties(CKTAppointmentPropertyList& properties) const override;
    void SetProperties(const CKTAppointmentPropertyList& properties) override;
    void CorrectStart() override;
    COleDateTime GetNextDate(const COleDateTime& date) const override;
    void Serialize(CArchive& archive) override;

    int GetMode() const { return m_nMode; }
    // FALSE for a mode other than 0 or 1.
    BOOL SetMode(int mode);
    int GetInterval() const { return m_nInterval; }
    // FALSE for an interval below 1.
    BOOL SetInterval(int interval);

protected:
    COleDateTime GetWalkStart(const COleDateTime& date) const override;

private:
    int m_nMode = 0;
    int m_nInterval = 1;
};
