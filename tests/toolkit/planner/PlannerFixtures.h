// Shared pieces of the planner's tests: dates by components, archives in
// memory, a fixed locale per test and the named zones every table runs under.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/base/Locale.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/CMemFile.h"
#include "platform/mfc/COleDateTime.h"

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

// A 24-hour, day-first locale with leading zeros and "." between the date's parts.
inline void UseDayFirst24HourLocale()
{
    ResetLocaleOverrides();
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_ITIME, "1");
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_ITLZERO, "1");
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IDATE, "1");
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IDAYLZERO, "1");
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDATE, ".");
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIME, ":");
}

// Bytes written by store(archive), read back by load(archive).
template <class Store>
std::string Archived(Store store)
{
    CMemFile file;
    {
        CArchive archive(&file, CArchive::store);
        store(archive);
        archive.Close();
    }
    const auto length = static_cast<UINT>(file.GetLength());
    std::string bytes(length, '\0');
    file.SeekToBegin();
    file.Read(bytes.data(), length);
    return bytes;
}

template <class Load>
void LoadFrom(const std::string& bytes, Load load)
{
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    CArchive archive(&file, CArchive::load);
    load(archive);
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

}  // namespace planner_test
