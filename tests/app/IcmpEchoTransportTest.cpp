/*
 * Exercises real echo exchanges over raw sockets and the four ways they can end: answered, no
 * reply, local error and interrupted. The distinction matters to the backup role, which takes over
 * when the main server is silent, so an unreachable host has to count as silent while a missing
 * privilege must not. Tests that need a raw socket, a network namespace or a dropped privilege
 * skip themselves when the machine does not allow it. One test follows the whole chain from the
 * transport through the pinger to the role.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>

#include "RawSocket.h"
#include "platform/testkit/UnprivilegedChild.h"
#include "app/BackupRole.h"
#include "app/IcmpEchoTransport.h"
#include "app/Pinger.h"

namespace {

using namespace std::chrono_literals;

TEST(IcmpEchoTransport, LoopbackAnswersItsOwnRequestNotTheLoopedBackCopy)
{
    std::string why;
    if (!CanOpenRawIcmpSocket(&why))
        GTEST_SKIP() << why;
    CIcmpEchoTransport transport(2000ms);
    // The first message a raw socket sees on loopback is its own request;
    // only the reply may count, and repeated exchanges each get their own.
    for (const char* host : {"127.0.0.1", "127.0.0.1", "127.0.0.2"}) {
        std::string error;
        const auto begun = std::chrono::steady_clock::now();
        EXPECT_EQ(transport.Echo(host, error), EchoOutcome::kAnswered) << host << ": " << error;
        // The limit lies well below the 2 s time-out, so an exchange that ends only when the
        // time-out expires cannot pass as a prompt answer.
        EXPECT_LT(std::chrono::steady_clock::now() - begun, 1s) << host << " answered only at the time-out";
    }
}

TEST(IcmpEchoTransport, AnUnresolvableHostIsSilentNotALocalError)
{
    CIcmpEchoTransport transport(2000ms);
    std::string error;
    // An empty name fails inside the resolver without asking any name server.
    EXPECT_EQ(transport.Echo("", error), EchoOutcome::kNoReply);
    EXPECT_NE(error.find("cannot resolve"), std::string::npos) << error;
}

// Runs the calling thread, and the threads it starts meanwhile, in a network
// namespace of its own: only a loopback device, down, and no route anywhere.
class RoutelessNamespace {
public:
    // The descriptor of the current namespace has to be opened before unshare, since afterwards
    // the same path names the new one.
    RoutelessNamespace() : m_home(::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC))
    {
        // Without a way back the thread does not leave at all: unshare runs only when the home
        // descriptor is open.
        m_entered = m_home >= 0 && ::unshare(CLONE_NEWNET) == 0;
    }
    ~RoutelessNamespace()
    {
        // setns moves the calling thread only, so the object must be destroyed on the thread that
        // created it.
        if (m_entered)
            ::setns(m_home, CLONE_NEWNET);
        if (m_home >= 0)
            ::close(m_home);
    }
    bool Entered() const { return m_entered; }

private:
    int m_home;
    bool m_entered = false;
};

TEST(IcmpEchoTransport, WithoutARouteTheMainServerIsSilentAndTheBackupTakesOver)
{
    std::string why;
    if (!CanOpenRawIcmpSocket(&why))
        GTEST_SKIP() << why;
    // Entered before any transport or pinger exists, because a socket belongs to the namespace it
    // was opened in and a new thread inherits that of its creator.
    RoutelessNamespace routeless;
    if (!routeless.Entered())
        GTEST_SKIP() << "cannot make a network namespace here (needs root)";
    {
        CIcmpEchoTransport transport(2000ms);
        std::string error;
        EXPECT_EQ(transport.Echo("127.0.0.1", error), EchoOutcome::kNoReply);
        EXPECT_NE(error.find("cannot send to 127.0.0.1"), std::string::npos) << error;
    }
    // The whole chain: one pass finds the host silent, and the role starts processing.
    CPinger pinger(std::make_unique<CIcmpEchoTransport>(2000ms), 5ms);
    int starts = 0;
    const CBackupRole role([&] { ++starts; }, [] {});
    std::mutex lock;
    std::condition_variable reported;
    std::optional<PingPassResult> first;
    pinger.ResultSignalOf().connect([&](CPinger* from) {
        std::lock_guard guard(lock);
        // The pinger goes on with a pass about every 5 ms, but the role is shown the first result
        // only, so exactly one start can be expected below.
        if (first)
            return;
        first = from->LastPassResult();
        role.OnPingResult(*first, false, false);
        reported.notify_all();
    });
    pinger.SetHosts("127.0.0.1");
    pinger.Start();
    {
        std::unique_lock guard(lock);
        // The predicate covers a result reported before the wait begins. The guard's scope ends
        // before Stop, so that a handler of a later pass can still get the lock.
        ASSERT_TRUE(reported.wait_for(guard, 10s, [&] { return first.has_value(); }));
    }
    pinger.Stop();
    EXPECT_EQ(*first, PingPassResult::kHostDown);
    EXPECT_EQ(starts, 1) << "a main server out of reach is a silent one: the backup takes over";
}

TEST(IcmpEchoTransport, WithoutPrivilegeTheExchangeIsALocalError)
{
    // A process that is not root can try the exchange directly; root has to give the privilege up
    // first, which happens in a child so that this process keeps it for the other tests.
    if (::geteuid() != 0) {
        std::string why;
        if (CanOpenRawIcmpSocket(&why))
            GTEST_SKIP() << "this process may open raw sockets without being root; cannot drop that here";
        CIcmpEchoTransport transport(2000ms);
        std::string error;
        EXPECT_EQ(transport.Echo("127.0.0.1", error), EchoOutcome::kLocalError);
        EXPECT_NE(error.find("raw ICMP socket"), std::string::npos) << error;
        return;
    }
    // As root: a child gives up root (and with it CAP_NET_RAW) and tries.
    constexpr int kRawSocketsStillOpen = 50;
    // A failed expectation in a child process would not reach this one, so the verdict travels as
    // a number: 0 for a local error that names the socket, otherwise the outcome plus 1, which
    // keeps it apart from success. The value 50 is set aside for a child that can still open raw
    // sockets.
    const int status = marlevo::testkit::RunAsUnprivilegedUser([] {
        if (CanOpenRawIcmpSocket()) return kRawSocketsStillOpen;
        CIcmpEchoTransport transport(2000ms);
        std::string error;
        const EchoOutcome outcome = transport.Echo("127.0.0.1", error);
        const bool named = error.find("raw ICMP socket") != std::string::npos;
        return outcome == EchoOutcome::kLocalError && named ? 0 : 1 + static_cast<int>(outcome);
    });
    if (status == marlevo::testkit::kStillPrivileged || status == kRawSocketsStillOpen)
        GTEST_SKIP() << "could not drop the privilege for raw sockets in a child process";
    EXPECT_EQ(status, 0) << "outcome + 1 without privilege (2 would be 'no reply')";
}

TEST(IcmpEchoTransport, AnInterruptEndsEveryExchangeUntilRearmed)
{
    std::string why;
    if (!CanOpenRawIcmpSocket(&why))
        GTEST_SKIP() << why;
    CIcmpEchoTransport transport(2000ms);
    std::string error;
    // The interrupt comes before the exchange starts and must still end it, so it has to be
    // remembered until Rearm, not just wake a wait in progress.
    transport.Interrupt();
    EXPECT_EQ(transport.Echo("127.0.0.1", error), EchoOutcome::kInterrupted);
    transport.Rearm();
    EXPECT_EQ(transport.Echo("127.0.0.1", error), EchoOutcome::kAnswered) << error;
}

}  // namespace
