/*
 * Turns each ping result into at most one action: a pure function picks it from the result and two
 * flags, then the role object logs it and runs the matching callback. Nothing is remembered
 * between passes, so only the caller's processingStarted flag keeps a second silent pass from
 * starting everything again.
 */
#include "app/BackupRole.h"

#include "core/LogEntry.h"

BackupAction DecideBackupAction(PingPassResult pass, bool startedByOperator, bool processingStarted)
{
    // Processing the operator started is left alone, even when every host answers.
    if (startedByOperator)
        return BackupAction::kNone;
    switch (pass) {
    case PingPassResult::kHostDown:
        return processingStarted ? BackupAction::kNone : BackupAction::kStartAll;
    case PingPassResult::kAllAnswered:
        return processingStarted ? BackupAction::kStopAll : BackupAction::kNone;
    case PingPassResult::kLocalError:
        return BackupAction::kNone;
    }
    return BackupAction::kNone;
}

CBackupRole::CBackupRole(std::function<void()> startAll, std::function<void()> stopAll)
    : m_startAll(std::move(startAll)), m_stopAll(std::move(stopAll))
{
}

BackupAction CBackupRole::OnPingResult(PingPassResult pass, bool startedByOperator, bool processingStarted) const
{
    const BackupAction action = DecideBackupAction(pass, startedByOperator, processingStarted);
    if (action == BackupAction::kStartAll) {
        PostLogEntry(nullptr, UM_LOG_ENTRY, 1, -1, -1, 0, 0, "Main Server down!? Starting backup plan...");
        m_startAll();
    } else if (action == BackupAction::kStopAll) {
        PostLogEntry(nullptr, UM_LOG_ENTRY, 0, -1, -1, 0, 0, "Main Server running again...");
        m_stopAll();
    }
    return action;
}
