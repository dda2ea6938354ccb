/*
 * Runs ping passes over the host list on a thread of its own, waiting in ticks that a stop request
 * can cut short. Start resets the results and the stop flag before it launches the loop; the loop
 * counts ticks and runs a pass, which stores its verdict in atomics before it fires the signal, so
 * slots read the values of that pass. Stop both wakes the tick wait and interrupts the transport,
 * because the thread may be in either when it is asked to end.
 */
#include "app/Pinger.h"

#include <boost/thread/thread.hpp>

#include "app/IcmpEchoTransport.h"
#include "core/Utilities.h"
#include "core/LogEntry.h"
#include "platform/base/ProgramClock.h"

CPinger::CPinger() : CPinger(std::make_unique<CIcmpEchoTransport>()) {}

CPinger::CPinger(std::unique_ptr<IEchoTransport> transport, std::chrono::milliseconds tick)
    : m_transport(std::move(transport)), m_tick(tick)
{
}

CPinger::~CPinger()
{
    Stop();
}

void CPinger::SetHosts(const std::string& hosts)
{
    SplitString(hosts, ";", m_hosts);
}

void CPinger::Start()
{
    Stop();
    m_allAnswered = false;
    m_lastResult = PingPassResult::kAllAnswered;
    m_passCount = 0;
    {
        CLockHold guard(m_stopLock);
        m_stopRequested = false;
    }
    m_transport->Rearm();
    // The counter begins at 20 - 2 = 18, so the second tick brings it to 20 and starts the first
    // pass, about one second in at 500 ms a tick. Later passes need the full 20 ticks.
    m_tickCounter = kTicksBetweenPasses - kTicksBeforeFirstPass;
    m_thread = std::make_shared<boost::thread>([this] { ThreadProc(); });
}

void CPinger::Stop()
{
    if (!m_thread)
        return;
    // A thread that joins itself would wait forever, so this is refused before the stop flag is
    // touched.
    if (m_thread->get_id() == boost::this_thread::get_id())
        throw boost::thread_resource_error(static_cast<int>(std::errc::resource_deadlock_would_occur),
                                           "the pinger cannot stop itself from its own thread");
    {
        CLockHold guard(m_stopLock);
        m_stopRequested = true;
    }
    m_stopWake.notify_all();
    m_transport->Interrupt();
    m_thread->join();
    m_thread.reset();
}

bool CPinger::WaitOneTick()
{
    CWaitableHold lock(m_stopLock);
    // The predicate runs with the lock held, inside the wait.
    return !marlevo::base::WaitFor(m_stopWake, lock.Native(), m_tick,
                                   [this]() NO_THREAD_SAFETY_ANALYSIS { return m_stopRequested; });
}

void CPinger::ThreadProc()
{
    while (WaitOneTick()) {
        if (++m_tickCounter < kTicksBetweenPasses)
            continue;
        m_tickCounter = 0;
        RunPass();
    }
}

void CPinger::RunPass()
{
    PingPassResult result = PingPassResult::kAllAnswered;
    std::string localError;
    for (const std::string& host : m_hosts) {
        const EchoOutcome outcome = m_transport->Echo(host, localError);
        // Leaves the previous verdict, the pass count and the remembered error as they were.
        if (outcome == EchoOutcome::kInterrupted)
            return;
        if (outcome == EchoOutcome::kAnswered)
            continue;
        // The first host without an answer settles the pass; the hosts after it are not tried.
        result = outcome == EchoOutcome::kNoReply ? PingPassResult::kHostDown : PingPassResult::kLocalError;
        break;
    }
    // Any other verdict forgets the logged error, so the same error is logged again if it comes
    // back.
    if (result == PingPassResult::kLocalError)
        ReportLocalError(localError);
    else
        m_reportedLocalError.clear();
    m_allAnswered = result == PingPassResult::kAllAnswered;
    m_lastResult = result;
    ++m_passCount;
    m_resultSignal(this);
}

void CPinger::ReportLocalError(const std::string& error)
{
    if (error == m_reportedLocalError)
        return;
    m_reportedLocalError = error;
    PostLogEntry(nullptr, UM_LOG_ENTRY, 1, -1, -1, 0, 0, "Backup ping not possible here: %s", error.c_str());
}
