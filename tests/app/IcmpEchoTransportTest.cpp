#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "RawSocket.h"
#include "app/IcmpEchoTransport.h"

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
        EXPECT_LT(std::chrono::steady_clock::now() - begun, 1s) << host << " answered only at the time-out";
    }
}

TEST(IcmpEchoTransport, AnUnresolvableHostIsALocalErrorNotASilentHost)
{
    CIcmpEchoTransport transport(2000ms);
    std::string error;
    // An empty name fails inside the resolver without asking any name server.
    EXPECT_EQ(transport.Echo("", error), EchoOutcome::kLocalError);
    EXPECT_NE(error.find("cannot resolve"), std::string::npos) << error;
}

TEST(IcmpEchoTransport, WithoutPrivilegeTheExchangeIsALocalError)
{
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
    constexpr int kStillPrivileged = 100;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const gid_t nobodyGroup = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobodyGroup) != 0 || ::setuid(65534) != 0)
            ::_exit(kStillPrivileged);
        if (CanOpenRawIcmpSocket())
            ::_exit(kStillPrivileged);
        CIcmpEchoTransport transport(2000ms);
        std::string error;
        const EchoOutcome outcome = transport.Echo("127.0.0.1", error);
        const bool named = error.find("raw ICMP socket") != std::string::npos;
        ::_exit(outcome == EchoOutcome::kLocalError && named ? 0 : 1 + static_cast<int>(outcome));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kStillPrivileged)
        GTEST_SKIP() << "could not drop the privilege for raw sockets in a child process";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "outcome + 1 without privilege (2 would be 'no reply')";
}

TEST(IcmpEchoTransport, AnInterruptEndsEveryExchangeUntilRearmed)
{
    std::string why;
    if (!CanOpenRawIcmpSocket(&why))
        GTEST_SKIP() << why;
    CIcmpEchoTransport transport(2000ms);
    std::string error;
    transport.Interrupt();
    EXPECT_EQ(transport.Echo("127.0.0.1", error), EchoOutcome::kInterrupted);
    transport.Rearm();
    EXPECT_EQ(transport.Echo("127.0.0.1", error), EchoOutcome::kAnswered) << error;
}

}  // namespace
