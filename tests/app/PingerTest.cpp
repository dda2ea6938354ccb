/*
 * Drives CPinger with a scripted transport in place of the network and checks pass results, host
 * order, logging, timing, stopping and restarting; the last test pings loopback addresses through
 * real raw sockets. The script state lives in a block shared by fixture and transport, so a test
 * sets outcomes before Start and can read the pinged hosts even after the pinger is gone. Echo and
 * the result slots run on the pinger's thread, so a test that waits for a pass does so under a
 * mutex and a condition variable. Such a lock must be free again before Stop, which waits for the
 * thread.
 */
#include <gtest/gtest.h>

#include <boost/thread/exceptions.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "RawSocket.h"
#include "app/BackupRole.h"
#include "app/Pinger.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Hosts answer, stay silent or fail locally as the test says; "hang" waits
// until interrupted, like a host whose reply is still due.
class ScriptedTransport final : public IEchoTransport {
public:
    struct Shared {
        std::mutex lock;
        std::condition_variable changed;
        std::map<std::string, EchoOutcome> outcomes;
        std::vector<std::string> pinged;
        // Stays set from Interrupt until Rearm, so an Echo that begins after the interrupt is cut
        // short as well as one already waiting.
        bool interrupted = false;
        bool inHang = false;
        int echoesRunning = 0;
    };

    explicit ScriptedTransport(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}

    // A host without a scripted outcome counts as silent, and an interrupt overrides any scripted
    // outcome. The lock is held throughout except inside the wait, which releases it so that
    // Interrupt and the test can get in.
    EchoOutcome Echo(const std::string& host, std::string& error) override
    {
        std::unique_lock lock(m_shared->lock);
        ++m_shared->echoesRunning;
        m_shared->pinged.push_back(host);
        EchoOutcome outcome = EchoOutcome::kNoReply;
        if (host == "hang") {
            m_shared->inHang = true;
            m_shared->changed.notify_all();
            // The same condition variable announces inHang, so the predicate is what tells an
            // interrupt from another wake-up; it also skips the wait if the interrupt came first.
            m_shared->changed.wait(lock, [&] { return m_shared->interrupted; });
            m_shared->inHang = false;
        }
        if (m_shared->interrupted)
            outcome = EchoOutcome::kInterrupted;
        else if (auto found = m_shared->outcomes.find(host); found != m_shared->outcomes.end())
            outcome = found->second;
        if (outcome == EchoOutcome::kLocalError)
            error = "cannot open a raw ICMP socket (Operation not permitted)";
        --m_shared->echoesRunning;
        return outcome;
    }
    void Interrupt() override
    {
        std::lock_guard guard(m_shared->lock);
        m_shared->interrupted = true;
        m_shared->changed.notify_all();
    }
    void Rearm() override
    {
        std::lock_guard guard(m_shared->lock);
        m_shared->interrupted = false;
    }

private:
    std::shared_ptr<Shared> m_shared;
};

constexpr auto kFastTick = 5ms;

class PingerPasses : public ::testing::Test {
protected:
    std::shared_ptr<ScriptedTransport::Shared> m_script = std::make_shared<ScriptedTransport::Shared>();

    // Each pinger gets its own transport but the same script block, so an interrupt left set by
    // one pinger is still seen by the next until Rearm.
    std::unique_ptr<CPinger> MakePinger(std::chrono::milliseconds tick = kFastTick)
    {
        return std::make_unique<CPinger>(std::make_unique<ScriptedTransport>(m_script), tick);
    }
    // Writes the map without the lock, so call it only while no pinger thread is running.
    void Answers(const std::string& host, EchoOutcome outcome) { m_script->outcomes[host] = outcome; }
    std::vector<std::string> Pinged()
    {
        std::lock_guard guard(m_script->lock);
        return m_script->pinged;
    }
    // Runs the pinger until its first pass has reported.
    PingPassResult FirstPass(CPinger& pinger, const std::string& hosts)
    {
        std::mutex lock;
        std::condition_variable reported;
        int passes = 0;
        auto connection = pinger.ResultSignalOf().connect([&](CPinger* from) {
            EXPECT_EQ(from, &pinger);
            std::lock_guard guard(lock);
            ++passes;
            reported.notify_all();
        });
        pinger.SetHosts(hosts);
        pinger.Start();
        {
            std::unique_lock guard(lock);
            // EXPECT, not ASSERT: gtest's fatal assertions need a void function, and the stop and
            // disconnect below must run even after a timeout.
            EXPECT_TRUE(reported.wait_for(guard, 5s, [&] { return passes > 0; })) << "no pass reported";
        }
        // The slot uses this function's locals by reference, so the thread has to be over before
        // they go. The inner block has released the mutex by now; holding it would leave the slot
        // and Stop waiting for each other.
        pinger.Stop();
        connection.disconnect();
        return pinger.LastPassResult();
    }
};

// Empty pieces are dropped while blanks are kept: "a;;b;" splits into a, nothing, b and nothing,
// which leaves two hosts.
TEST_F(PingerPasses, HostListIsThePiecesBetweenSemicolonsUntrimmed)
{
    auto pinger = MakePinger();
    pinger->SetHosts("a;;b;");
    EXPECT_EQ(pinger->Hosts(), (std::vector<std::string>{"a", "b"}));
    pinger->SetHosts(" 10.0.0.1;host");
    EXPECT_EQ(pinger->Hosts(), (std::vector<std::string>{" 10.0.0.1", "host"}));
    pinger->SetHosts(";;");
    EXPECT_TRUE(pinger->Hosts().empty());
}

TEST_F(PingerPasses, ReportsWhetherEveryHostAnsweredAndStopsAtTheFirstSilentOne)
{
    Answers("up1", EchoOutcome::kAnswered);
    Answers("up2", EchoOutcome::kAnswered);
    Answers("down", EchoOutcome::kNoReply);
    struct Case {
        const char* hosts;
        PingPassResult result;
        std::vector<std::string> pinged;
        const char* why;
    };
    const Case cases[] = {
        {"up1;up2", PingPassResult::kAllAnswered, {"up1", "up2"}, "all answer"},
        {"up1;down", PingPassResult::kHostDown, {"up1", "down"}, "the second falls silent"},
        {"down;up1", PingPassResult::kHostDown, {"down"}, "after a silent host the rest is not pinged"},
        {";;", PingPassResult::kAllAnswered, {}, "no hosts: nothing to miss"},
    };
    for (const Case& c : cases) {
        m_script->pinged.clear();
        auto pinger = MakePinger();
        EXPECT_EQ(FirstPass(*pinger, c.hosts), c.result) << c.why;
        EXPECT_EQ(pinger->AllAnswered(), c.result == PingPassResult::kAllAnswered) << c.why;
        const auto pinged = Pinged();
        // Another pass may have begun before Stop took effect, so the list can be longer, such as
        // up1, up2, up1; only its beginning is compared.
        ASSERT_GE(pinged.size(), c.pinged.size()) << c.why;
        EXPECT_EQ(std::vector<std::string>(pinged.begin(), pinged.begin() + c.pinged.size()), c.pinged) << c.why;
    }
}

TEST_F(PingerPasses, ALocalErrorIsLoggedOnceAndNeverTriggersTheTakeOver)
{
    LogCapture log;
    Answers("up", EchoOutcome::kAnswered);
    Answers("no-raw-socket-here", EchoOutcome::kLocalError);
    auto pinger = MakePinger(1ms);
    int starts = 0;
    const CBackupRole role([&] { ++starts; }, [] {});
    std::mutex lock;
    std::condition_variable reported;
    int passes = 0;
    pinger->ResultSignalOf().connect([&](CPinger* from) {
        // Runs on the pinger's thread before the pass is counted, so once three passes are seen
        // the role has judged three results.
        role.OnPingResult(from->LastPassResult(), false, false);
        std::lock_guard guard(lock);
        ++passes;
        reported.notify_all();
    });
    pinger->SetHosts("up;no-raw-socket-here");
    pinger->Start();
    {
        std::unique_lock guard(lock);
        ASSERT_TRUE(reported.wait_for(guard, 10s, [&] { return passes >= 3; }));
    }
    pinger->Stop();
    EXPECT_EQ(pinger->LastPassResult(), PingPassResult::kLocalError);
    EXPECT_FALSE(pinger->AllAnswered());
    EXPECT_EQ(starts, 0) << "a machine that cannot ping must not take over";
    const auto entries = log.Take();
    ASSERT_EQ(entries.size(), 1u) << "the same local error is logged once, not every pass";
    EXPECT_EQ(entries[0].level, 1);
    EXPECT_EQ(entries[0].text,
              "Backup ping not possible here: cannot open a raw ICMP socket (Operation not permitted)");
}

// With a 20 ms tick the first pass is due no sooner than 40 ms and must come before 200 ms; the
// next follows at least kTicksBetweenPasses ticks later.
TEST_F(PingerPasses, FirstPassAfterTwoTicksThenTwentyTicksAfterEachPass)
{
    constexpr auto kTick = 20ms;
    Answers("up", EchoOutcome::kAnswered);
    auto pinger = MakePinger(kTick);
    std::mutex lock;
    std::vector<Clock::time_point> passTimes;
    pinger->ResultSignalOf().connect([&](CPinger*) {
        std::lock_guard guard(lock);
        passTimes.push_back(Clock::now());
    });
    pinger->SetHosts("up");
    // Taken before Start, so the measured delay can only be longer than the true one and the lower
    // bound stays valid.
    const auto started = Clock::now();
    pinger->Start();
    for (int waited = 0; waited < 300 && pinger->PassCount() < 2; ++waited)
        std::this_thread::sleep_for(10ms);
    pinger->Stop();
    std::lock_guard guard(lock);
    ASSERT_GE(passTimes.size(), 2u);
    EXPECT_GE(passTimes[0] - started, 2 * kTick);
    EXPECT_LT(passTimes[0] - started, 10 * kTick) << "the first pass comes soon after the start";
    EXPECT_GE(passTimes[1] - passTimes[0], CPinger::kTicksBetweenPasses * kTick);
}

TEST_F(PingerPasses, StopIsPromptBetweenPassesAndInTheMiddleOfOne)
{
    // Idle: the product's 500 ms tick must not hold Stop for a tick.
    auto idle = MakePinger(CPinger::kTick);
    idle->SetHosts("up");
    idle->Start();
    // 50 ms lies well inside the first 500 ms tick, so Stop meets a thread that is still waiting
    // for its first pass.
    std::this_thread::sleep_for(50ms);
    auto begun = Clock::now();
    idle->Stop();
    const auto idleLatency = Clock::now() - begun;
    EXPECT_LT(idleLatency, 100ms);
    EXPECT_FALSE(idle->IsRunning());

    // In a pass whose reply is still due: the wait is cut short and the pass reports nothing.
    auto busy = MakePinger(1ms);
    int reports = 0;
    busy->ResultSignalOf().connect([&](CPinger*) { ++reports; });
    busy->SetHosts("hang");
    busy->Start();
    {
        // Waiting for inHang makes sure the stop lands inside Echo. The block gives the lock back
        // before Stop, because Interrupt takes it too.
        std::unique_lock lock(m_script->lock);
        ASSERT_TRUE(m_script->changed.wait_for(lock, 5s, [&] { return m_script->inHang; }));
    }
    begun = Clock::now();
    busy->Stop();
    const auto passLatency = Clock::now() - begun;
    EXPECT_LT(passLatency, 100ms);
    EXPECT_EQ(reports, 0) << "an interrupted pass has no verdict";
    std::printf("Stop latency: idle %.2f ms, mid-pass %.2f ms\n",
                std::chrono::duration<double, std::milli>(idleLatency).count(),
                std::chrono::duration<double, std::milli>(passLatency).count());
}

TEST_F(PingerPasses, DestructionStopsAndJoinsTheThread)
{
    {
        auto pinger = MakePinger(1ms);
        pinger->SetHosts("hang");
        pinger->Start();
        // Declared after the pinger and therefore released before the pinger's destructor runs;
        // the hanging Echo can end only once Interrupt gets this lock.
        std::unique_lock lock(m_script->lock);
        ASSERT_TRUE(m_script->changed.wait_for(lock, 5s, [&] { return m_script->inHang; }));
    }
    std::lock_guard guard(m_script->lock);
    EXPECT_EQ(m_script->echoesRunning, 0) << "the pass outlived its pinger";
}

TEST_F(PingerPasses, StartOnARunningPingerBeginsAFreshThread)
{
    Answers("up", EchoOutcome::kAnswered);
    Answers("down", EchoOutcome::kNoReply);
    auto pinger = MakePinger(1ms);
    EXPECT_EQ(FirstPass(*pinger, "down"), PingPassResult::kHostDown);
    pinger->SetHosts("up");
    pinger->Start();
    EXPECT_FALSE(pinger->AllAnswered()) << "a fresh start knows nothing yet";
    pinger->Start();
    // Relies on Start setting the pass count back to zero: the pass made in FirstPass would
    // otherwise end this loop at once.
    for (int waited = 0; waited < 500 && pinger->PassCount() == 0; ++waited)
        std::this_thread::sleep_for(10ms);
    pinger->Stop();
    EXPECT_EQ(pinger->LastPassResult(), PingPassResult::kAllAnswered);
}

TEST_F(PingerPasses, StopFromItsOwnSlotThrowsInsteadOfWaitingForItself)
{
    Answers("up", EchoOutcome::kAnswered);
    auto pinger = MakePinger(1ms);
    std::atomic<int> threw{0};
    // The slot runs on the very thread that Stop would join, and boost refuses a self-join with
    // thread_resource_error. Catching it here keeps it from escaping into the pinger.
    pinger->ResultSignalOf().connect([&](CPinger* from) {
        try {
            from->Stop();
        } catch (const boost::thread_resource_error&) {
            ++threw;
        }
    });
    pinger->SetHosts("up");
    pinger->Start();
    for (int waited = 0; waited < 500 && threw == 0; ++waited)
        std::this_thread::sleep_for(10ms);
    pinger->Stop();
    EXPECT_GE(threw.load(), 1);
}

TEST(PingerOverIcmp, LoopbackHostsAllAnswer)
{
    std::string why;
    if (!CanOpenRawIcmpSocket(&why))
        GTEST_SKIP() << why;
    CPinger pinger;
    std::mutex lock;
    std::condition_variable reported;
    bool done = false;
    pinger.ResultSignalOf().connect([&](CPinger*) {
        std::lock_guard guard(lock);
        done = true;
        reported.notify_all();
    });
    // On Linux the whole 127 network is loopback, so the second address answers without being
    // configured.
    pinger.SetHosts("127.0.0.1;127.0.0.2");
    pinger.Start();
    {
        std::unique_lock guard(lock);
        ASSERT_TRUE(reported.wait_for(guard, 8s, [&] { return done; }));
    }
    pinger.Stop();
    EXPECT_EQ(pinger.LastPassResult(), PingPassResult::kAllAnswered);
    EXPECT_TRUE(pinger.AllAnswered());
}

}  // namespace
