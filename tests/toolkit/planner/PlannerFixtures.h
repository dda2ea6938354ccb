// Shared pieces of the planner's tests: dates by components, archives in
// memory, a fixed locale per test and the named zones every table runs under.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Locale.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/COleDateTime.h"
#include "platform/testkit/ScopedTimeZone.h"
#include "tests/platform/ArchiveBytes.h"
#include "toolkit/planner/KTAppointment.h"
#include "toolkit/planner/KTRecurrence.h"
#include "toolkit/planner/KTRecurrenceBaseRule.h"

namespace planner_test {

inline COleDateTime Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return COleDateTime(year, month, day, hour, minute, second);
}

// The zones whose results must all agree: UTC, two with hour changes on
// different dates and one with half-hour changes.
inline const char* const kZones[] = {"UTC", "Europe/Berlin", "America/New_York", "Australia/Lord_Howe"};

// English (United States) as the platform answers by default.
inline void UseUnitedStatesLocale() { ResetLocaleOverrides(); }

// A 24-hour, day-first locale with leading zeros and "." between the date's
// parts, its short date written so too (day, month, year).
inline void UseDayFirst24HourLocale()
{
    ResetLocaleOverrides();
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_ITIME, "1");
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_ITLZERO, "1");
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IDATE, "1");
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IDAYLZERO, "1");
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IMONLZERO, "1");
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDATE, ".");
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, "dd.MM.yyyy");
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIME, ":");
}

// A master of start..finish whose series follows a copy of rule (its start
// date and times of day taken from start and finish).
inline CKTAppointment* MakeMaster(const COleDateTime& start, const COleDateTime& finish, CKTRecurrenceBaseRule& rule,
                                  const char* description = "Series")
{
    auto* master = new CKTAppointment(start, finish, description);
    rule.SetStartDate(start);
    const COleDateTimeSpan timeStart(0, start.GetHour(), start.GetMinute(), start.GetSecond());
    rule.SetTimeStart(timeStart);
    rule.SetTimeFinish(timeStart + (finish - start));
    auto* recurrence = new CKTRecurrence;
    recurrence->SetRule(&rule);
    master->SetRecurrence(recurrence);
    return master;
}

// Frees the clones of a query result (stored appointments stay).
inline void DeleteClones(CKTAppointmentArray& appointments)
{
    for (INT_PTR i = 0; i < appointments.GetSize(); ++i) {
        if (appointments[i]->IsRecurrenceClone()) delete appointments[i];
    }
    appointments.RemoveAll();
}

// A test that runs once under each of the named zones.
class ZonedTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { UseUnitedStatesLocale(); }
    void TearDown() override { ResetLocaleOverrides(); }

    marlevo::testkit::ScopedTimeZone m_zone{GetParam()};
};

// Bytes written by store(archive), read back by load(archive).
template <class Store>
std::string Archived(Store store)
{
    const archive_bytes::Bytes bytes = archive_bytes::Store(store);
    return std::string(bytes.begin(), bytes.end());
}

template <class Load>
void LoadFrom(const std::string& bytes, Load load)
{
    archive_bytes::Load(archive_bytes::Bytes(bytes.begin(), bytes.end()), load);
}

// The archive error a load ended in, or -1 when it loaded.
template <class Load>
int ArchiveError(const std::string& bytes, Load load)
{
    try {
        LoadFrom(bytes, load);
    } catch (CArchiveException* error) {
        const int cause = error->m_cause;
        error->Delete();
        return cause;
    }
    return -1;
}

// An archived appointment with one of its dates made impossible: the
// stored date (its status as a LONG, then the value) replaced in the bytes.
struct DateDamage {
    const char* why;
    bool finish;    // the finish date, else the start
    LONG status;    // COleDateTime::valid, invalid or null
    double value;   // stored in place of the date
};

inline std::vector<DateDamage> ImpossibleDates(const COleDateTime& start)
{
    return {
        {"a start in the year 2.7 billion", false, COleDateTime::valid, 1e12},
        {"a start that is not a number", false, COleDateTime::valid, std::nan("")},
        {"an infinite start", false, COleDateTime::valid, HUGE_VAL},
        {"a null start", false, COleDateTime::null, start.m_dt},
        {"an invalid finish", true, COleDateTime::invalid, start.m_dt},
        {"a finish an hour before the start", true, COleDateTime::valid, start.m_dt - 1.0 / 24},
    };
}

// The bytes with the stored date whose value is `was` replaced as damage says.
inline std::string WithDate(std::string bytes, double was, const DateDamage& damage)
{
    std::string stored(sizeof(LONG) + sizeof(double), '\0');
    const LONG valid = COleDateTime::valid;
    std::memcpy(stored.data(), &valid, sizeof valid);
    std::memcpy(stored.data() + sizeof valid, &was, sizeof was);
    const size_t at = bytes.find(stored);
    EXPECT_NE(at, std::string::npos) << damage.why;
    if (at == std::string::npos) return bytes;
    std::memcpy(bytes.data() + at, &damage.status, sizeof damage.status);
    std::memcpy(bytes.data() + at + sizeof damage.status, &damage.value, sizeof damage.value);
    return bytes;
}

}  // namespace planner_test
