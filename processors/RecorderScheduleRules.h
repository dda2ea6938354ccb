// When schedule items fall due and when a wall-clock period ends. A pass
// looks at the time since the previous pass, (previous, now], so a pass that
// runs late still sees a start or split that fell between the two; repeating
// items start once per local day even when the clock goes back (DST).
#pragma once

#include <ctime>

#include "processors/RecorderSchedule.h"

// Run-time state of one item, kept by the recorder beside its settings.
struct CScheduleRunState {
    bool started = false;       // its recording runs
    bool startedOnce = false;   // an "Always" item has had its recording
    int lastStartDate = 0;      // local date yyyymmdd of the last start, repeating items
};

// A pass looks back at most this far (a clock set forward does not start
// everything of the skipped hours).
constexpr time_t kMaxCatchUpSeconds = 60;

// Whether an enabled item that is not started falls due in (previous, now];
// for repeating items `date` receives the local date of the occurrence.
bool IsScheduleDue(const CRecorderSchedule& item, const CScheduleRunState& state, time_t previous, time_t now,
                   int& date);

// Whether a multiple of periodSeconds lies in (previous, now]; never with a
// period of 0 or less.
bool CrossesPeriodBoundary(time_t previous, time_t now, int periodSeconds);

// yyyymmdd of a local calendar time.
int LocalDateNumber(const std::tm& local);
