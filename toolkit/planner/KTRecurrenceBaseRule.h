// What every recurrence rule shares: the first date (kept at midnight), the
// time of start and finish of an occurrence from its midnight, and the end
// condition. The kinds add the pattern. The null date (valid 0.0) returned
// by a rule means that there is no such occurrence.
#pragma once

#include "platform/mfc/COleDateTime.h"
#include "platform/mfc/Object.h"

class CKTAppointmentPropertyList;

class CKTRecurrenceBaseRule : public CObject {
    DECLARE_SERIAL(CKTRecurrenceBaseRule)
public:
    enum : DWORD {
        kPropertyStartDate = 100,
        kPropertyTimeStart = 101,
        kPropertyTimeFinish = 102,
        kPropertyLimitType = 103,
        kPropertyLimitCount = 104,
        kPropertyLimitDate = 105,
        kPropertyFirstOwn = 106  // the kinds' ids start here
    };
    enum : DWORD { kLimitNone = 0, kLimitCount = 1, kLimitDate = 2 };
    enum : DWORD { kRuleDaily = 1, kRuleWeekly = 2, kRuleMonthly = 3, kRuleYearly = 4 };

    CKTRecurrenceBaseRule() = default;

    virtual void GetProperties(CKTAppointmentPropertyList& properties) const;
    // Takes each id present whose value converts and lies in the data model.
    virtual void SetProperties(const CKTAppointmentPropertyList& properties);
    // Moves the start date to the first date of the pattern.
    virtual void CorrectStart() {}
    // The first occurrence on or after date, or the null date.
    virtual COleDateTime GetFirstDate(const COleDateTime& date) const;
    virtual COleDateTime GetNextDate(const COleDateTime& date) const;
    virtual COleDateTime GetPreviousDate(const COleDateTime&) const { return NullDate(); }
    virtual CKTRecurrenceBaseRule* Clone() const;
    virtual BOOL IsEqual(const CKTRecurrenceBaseRule& other) const;
    virtual BOOL IsDifferent(const CKTRecurrenceBaseRule& other) const { return !IsEqual(other); }
    void Serialize(CArchive& archive) override;

    const COleDateTime& GetStartDate() const { return m_dtStart; }
    void SetStartDate(const COleDateTime& date);
    const COleDateTimeSpan& GetTimeStart() const { return m_spanStart; }
    void SetTimeStart(const COleDateTimeSpan& span) { m_spanStart = span; }
    const COleDateTimeSpan& GetTimeFinish() const { return m_spanFinish; }
    void SetTimeFinish(const COleDateTimeSpan& span) { m_spanFinish = span; }
    DWORD GetLimitType() const { return m_dwLimitType; }
    // FALSE for a kind outside 0..2.
    BOOL SetLimitType(DWORD type);
    DWORD GetLimitCount() const { return m_dwLimitCount; }
    void SetLimitCount(DWORD count) { m_dwLimitCount = count; }
    const COleDateTime& GetLimitDate() const { return m_dtLimit; }
    void SetLimitDate(const COleDateTime& date) { m_dtLimit = date; }
    DWORD GetRuleID() const { return m_dwID; }
    void SetRuleID(DWORD id) { m_dwID = id; }

    // TRUE when the end condition ends the series before its start date:
    // a count of none, or a limit date before the start. Such a series has
    // no occurrence at all.
    BOOL EndsBeforeStart() const;

    static COleDateTime NullDate() { return COleDateTime(0.0); }
    static BOOL IsNullDate(const COleDateTime& date);

protected:
    // An occurrence before date from which GetFirstDate may walk on with
    // GetNextDate: the start date here; a kind that can count ahead to date
    // gives a later one, so that a series' age does not cost a walk.
    virtual COleDateTime GetWalkStart(const COleDateTime&) const { return m_dtStart; }
    // The kinds' common guards of GetNextDate: the day of an occurrence date,
    // or FALSE when it is not valid or lies before the start date.
    BOOL StartDay(const COleDateTime& date, long& day) const;
    // The limit date's end condition for a candidate day.
    BOOL BeyondLimitDate(long day) const;
    // The candidate as a date, or the null date when the limit ends it.
    COleDateTime Candidate(long day, BOOL beyondCount) const;
    // Schema of the object being loaded (the kinds read their own fields
    // after the base's and ask nothing of the archive again).
    UINT m_nLoadedSchema = 0;
    // The kind's id when a loaded rule had none.
    void TakeKindID(DWORD kind);

private:
    COleDateTime m_dtStart;
    COleDateTimeSpan m_spanStart;
    COleDateTimeSpan m_spanFinish;
    DWORD m_dwLimitType = kLimitNone;
    COleDateTime m_dtLimit;
    DWORD m_dwLimitCount = 10;
    DWORD m_dwID = 0;
};
