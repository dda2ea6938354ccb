// Every N months on day D (mode 0), or on the first, second, third, fourth
// or last day, week day, weekend day or named weekday of the month (mode 1).
#pragma once

#include "toolkit/planner/KTRecurrenceBaseRule.h"

class CKTRecurrenceRuleMonthly : public CKTRecurrenceBaseRule {
    DECLARE_SERIAL(CKTRecurrenceRuleMonthly)
public:
    enum : DWORD {
        kPropertyMode = 106,
        kPropertyDay = 107,
        kPropertyInterval = 108,
        kPropertyOrdinal = 109,
        kPropertyDayKind = 110,
        kPropertyInterval2 = 111
    };
    static constexpr int kOrdinalLast = 4;
    // Day kinds: 0 day, 1 week day, 2 weekend day, 3 Monday ... 9 Sunday.
    static constexpr int kLastDayKind = 9;

    CKTRecurrenceRuleMonthly() = default;

    void GetProperties(CKTAppointmentPropertyList& properties) const override;
    void SetProperties(const CKTAppointmentPropertyList& properties) override;
    void CorrectStart() override;
    COleDateTime GetNextDate(const COleDateTime& date) const override;
    void Serialize(CArchive& archive) override;

    // The day of the month of an ordinal day kind, before clamping (the last
    // day gives 32); also the yearly rule's.
    static int GetDayOfMonth(int ordinal, int dayKind, int month, int year);

    int GetMode() const { return m_nMode; }
    BOOL SetMode(int mode);
    int GetDay() const { return m_nDay; }
    BOOL SetDay(int day);
    int GetInterval() const { return m_nInterval; }
    BOOL SetInterval(int interval);
    int GetOrdinal() const { return m_nOrdinal; }
    BOOL SetOrdinal(int ordinal);
    int GetDayKind() const { return m_nDayKind; }
    BOOL SetDayKind(int kind);
    int GetInterval2() const { return m_nInterval2; }
    BOOL SetInterval2(int interval);

private:
    // The pattern's day of a month, clamped to its length (0 outside the years of dates).
    long PatternDay(long long year, int month) const;
    int ModeInterval() const { return m_nMode == 0 ? m_nInterval : m_nInterval2; }

    int m_nMode = 0;
    int m_nDay = 1;
    int m_nInterval = 1;
    int m_nOrdinal = 0;
    int m_nDayKind = 0;
    int m_nInterval2 = 1;
};
