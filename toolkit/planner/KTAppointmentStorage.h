// Appointments filed by the year and day of the year of their start, the
// ones that run over several days also in a sorted list, and recurring
// masters apart under their recurrence id, expanded into occurrences on
// every query. The storage remembers where it filed each appointment, so
// one is found by pointer whatever its start has become since.
#pragma once

#include <unordered_map>

#include "platform/mfc/List.h"
#include "platform/mfc/Map.h"
#include "toolkit/planner/KTAppointmentBaseStorage.h"

class CKTAppointmentStorage : public CKTAppointmentBaseStorage {
    DECLARE_DYNCREATE(CKTAppointmentStorage)
public:
    CKTAppointmentStorage();
    ~CKTAppointmentStorage() override;

    BOOL Add(CKTAppointment* appointment) override;
    BOOL Update(CKTAppointment* appointment, const COleDateTime& oldDate, BOOL forceAdd = FALSE) override;
    BOOL Remove(CKTAppointment* appointment) override;
    BOOL RemoveAll() override;
    void Query(CKTAppointmentArray& appointments, const COleDateTime& from, const COleDateTime& to) override;
    // Appends every filed appointment, then every master.
    void QueryAll(CKTAppointmentArray& appointments) override;
    // TRUE when no plain appointment is filed (masters do not count).
    BOOL IsEmpty() const override { return m_Days.IsEmpty(); }
    CKTAppointment* GetRecurrence(DWORD recurrenceID) const override;

    virtual BOOL AddRecurrence(CKTAppointment* appointment);
    virtual BOOL UpdateRecurrence(CKTAppointment* appointment);
    virtual BOOL RemoveRecurrence(CKTAppointment* appointment);
    virtual void RemoveAllRecurrences();

    BOOL IsAutoDelete() const { return m_bAutoDelete; }
    void SetAutoDelete(BOOL autoDelete) { m_bAutoDelete = autoDelete; }
    DWORD GetLastRecurrenceID() const { return m_LastRecurrenceID; }

private:
    using DayList = CList<CKTAppointment*, CKTAppointment*>;
    using DayMap = CMap<int, int, DayList*, DayList*>;
    // Where an appointment was filed: the year and the day of the year.
    struct Filing {
        int year;
        int day;
    };

    BOOL IsFiled(const CKTAppointment* appointment) const;
    DayList* FindDay(int year, int day) const;
    // Calls visit(DayList*) for every filed day, year by year.
    template <typename Visit> void ForEachDay(Visit visit) const;
    DayList& MakeDay(int year, int day);
    void File(CKTAppointment* appointment);
    // Takes a filed appointment out of every list (not deleted).
    void Unfile(CKTAppointment* appointment);
    void AppendDay(CKTAppointmentArray& appointments, const COleDateTime& date) const;
    void AppendRunningInto(CKTAppointmentArray& appointments, const COleDateTime& from) const;
    void RecordException(CKTAppointment* clone, BOOL deleted) const;

    BOOL m_bAutoDelete = TRUE;
    CMap<int, int, DayMap*, DayMap*> m_Days;  // year -> day of the year -> list
    CKTAppointmentArray m_MultiDay;          // sorted by start
    DWORD m_LastRecurrenceID = 0;
    CMap<DWORD, DWORD, CKTAppointment*, CKTAppointment*> m_Masters;
    std::unordered_map<const CKTAppointment*, Filing> m_Filed;
};
