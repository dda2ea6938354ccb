// The watching half of the backup role: a thread that pings the main
// server's hosts one after another in regular passes and, after each pass
// that reached a verdict, tells its slots whether every host answered.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>

#include "app/EchoTransport.h"
#include "core/Locks.h"
#include "app/PingPassResult.h"

namespace boost {
class thread;
}

// Thread contract: SetHosts, Start and Stop are called by the owner (the UI
// thread), never at the same time and never from a slot; the host list is
// only touched while no pinger thread runs. Passes and the result signal's
// slots run on the pinger thread. The results may be read from any thread.
// The destructor stops and joins the thread.
class CPinger {
public:
    using ResultSignal = boost::signals2::signal<void(CPinger*)>;

    static constexpr std::chrono::milliseconds kTick{500};
    static constexpr int kTicksBetweenPasses = 20;
    static constexpr int kTicksBeforeFirstPass = 2;

    CPinger();  // pings over ICMP
    explicit CPinger(std::unique_ptr<IEchoTransport> transport, std::chrono::milliseconds tick = kTick);
    ~CPinger();
    CPinger(const CPinger&) = delete;
    CPinger& operator=(const CPinger&) = delete;

    // The pieces between ";" in order; empty pieces dropped, nothing trimmed.
    void SetHosts(const std::string& hosts);
    const std::vector<std::string>& Hosts() const { return m_hosts; }

    // Stops a running thread first; the first pass begins two ticks later.
    void Start() EXCLUDES(m_stopLock);
    // Wakes and joins the thread, also in the middle of a pass (which then
    // reports nothing). From the pinger's own thread it throws instead.
    void Stop() EXCLUDES(m_stopLock);
    bool IsRunning() const { return m_thread != nullptr; }

    // Fired on the pinger thread after every pass that reached a verdict.
    ResultSignal& ResultSignalOf() { return m_resultSignal; }

    // The latest pass: 1 only when every host answered.
    bool AllAnswered() const { return m_allAnswered.load(); }
    PingPassResult LastPassResult() const { return m_lastResult.load(); }
    int PassCount() const { return m_passCount.load(); }

private:
    void ThreadProc();
    bool WaitOneTick() EXCLUDES(m_stopLock);  // false when Stop asked to end
    void RunPass();
    void ReportLocalError(const std::string& error);

    ResultSignal m_resultSignal;
    std::vector<std::string> m_hosts;  // owner thread while stopped; pinger thread while running
    std::atomic<bool> m_allAnswered{false};
    std::atomic<PingPassResult> m_lastResult{PingPassResult::kAllAnswered};
    std::atomic<int> m_passCount{0};
    CLock m_stopLock;                      // for the wakeable tick wait
    std::condition_variable m_stopWake;
    bool m_stopRequested GUARDED_BY(m_stopLock) = false;
    std::shared_ptr<boost::thread> m_thread;  // owner thread only
    int m_tickCounter = 0;                    // pinger thread only
    std::string m_reportedLocalError;         // pinger thread only: logged once until it changes or clears
    const std::unique_ptr<IEchoTransport> m_transport;
    const std::chrono::milliseconds m_tick;
};
