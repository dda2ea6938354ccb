// The deciding half of the backup role: what the main window does with the
// result of each ping pass. While the main server answers the backup stays
// idle; when it falls silent the backup starts all processing, and stops it
// again once every host answers. A pass that could not ping at all decides nothing.
#pragma once

#include <functional>

#include "app/PingPassResult.h"

enum class BackupAction { kNone, kStartAll, kStopAll };

// startedByOperator: processing was started by the operator's start command
// and not stopped since; processingStarted: the application's started flag.
BackupAction DecideBackupAction(PingPassResult pass, bool startedByOperator, bool processingStarted);

// Runs on the pinger thread (the slot of the pinger's result signal). The
// callbacks are the application's start-all and stop-all.
class CBackupRole {
public:
    CBackupRole(std::function<void()> startAll, std::function<void()> stopAll);

    // Posts the log entry that announces the action, then runs it.
    BackupAction OnPingResult(PingPassResult pass, bool startedByOperator, bool processingStarted) const;

private:
    std::function<void()> m_startAll;
    std::function<void()> m_stopAll;
};
