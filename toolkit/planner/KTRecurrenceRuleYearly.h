// Every year on a month and day (mode 0), or on the ordinal day kind of a
// month (mode 1, as the monthly rule's).
#pragma once

#include "toolkit/planner/KTRecurrenceBaseRule.h"

// Holds one yearly pattern as plain integers and answers its dates through the base rule's
// overrides. The mode picks which fields count, and the two months are stored apart, each with its
// own property number and setter.
class CKTRecurrenceRuleYearly : public CKTRecurrenceBaseRule {
    DECLARE_SERIAL(CKTRecurrenceRuleYearly)
public:
    // Keys for the values that GetProperties and SetProperties exchange; both must agree on a
    // number, so renumbering one loses that field in lists written earlier.
    enum : DWORD {
        kPropertyMode = 106,
        kPropertyMonth = 107,
        kPropertyDay = 108,
        kPropertyOrdinal = 109,
        kPropertyDayKind = 110,
        kPropertyMonth2 = 111
    };

    CKTRecurrenceRuleYearly() = default;

    void GetProperties(CKTAppointmentPropertyList& properties) const override;
    void SetProperties(const CKTAppointmentPropertyList& properties) override;
    void CorrectStart() override;
    COleDateTime GetNextDate(const COleDateTime& date) const override;
    void Serialize(CArchive& archive) override;

    static int GetDayOfMonth(int ordinal, int dayKind, int month, int year);

    int GetMode() const { return m_nMode; }
    BOOL SetMode(int mode);
    int GetMonth() const { return m_nMonth; }
    BOOL SetMonth(int month);
    int GetDay() const { return m_nDay; }
    BOOL SetDay(int day);
    int GetOrdinal() const { return m_nOrdinal; }
    BOOL SetOrdinal(int ordinal);
    int GetDayKind() const { return m_nDayKind; }
    BOOL SetDayKind(int kind);
    int GetMonth2() const { return m_nMonth2; }
    BOOL SetMonth2(int month);

private:
    long PatternDay(long long year) const;

    // The defaults name day 1 of month 1 in mode 0, so a new rule is already a complete pattern.
    int m_nMode = 0;
    int m_nMonth = 1;
    int m_nDay = 1;
    int m_nOrdinal = 0;
    int m_nDayKind = 0;
    int m_nMonth2 = 1;
};
