// The mirror sender, inside network namespaces that the test makes: a sender
// namespace with two links, one to a namespace "chosen" and one to "other",
// whose multicast route points at "other". Datagrams must leave through the
// interface that the "Interface" setting names and keep the packets' order.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/AppSettings.h"
#include "engine/MulticastSender.h"
#include "tests/engine/LoopbackGroup.h"
#include "platform/user/MessageBox.h"

namespace multicast_sender_test {

namespace {

// One transport-stream packet. The tests expect seven of them to a datagram, so a full one is 7 *
// 188 = 1316 bytes.
constexpr int kPacket = 188;
constexpr const char* kGroup = "239.10.10.12";
constexpr int kPort = 41234;
constexpr const char* kChosenSide = "192.0.2.1";
constexpr const char* kChosenPeer = "192.0.2.2";
constexpr const char* kOtherSide = "198.51.100.1";
constexpr const char* kOtherPeer = "198.51.100.2";

// True only when the shell reports exit status 0. The output is discarded, so a failed command
// shows up only through this result.
bool RunCommand(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs work on a thread that has entered the namespace; sockets it makes stay there.
void InNamespace(const std::string& name, const std::function<void()>& work)
{
    // Entering a namespace changes only the calling thread, so the test's own thread stays where
    // it was. The join below keeps the captured references valid while work runs.
    std::thread thread([&] {
        const int fd = ::open(("/var/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
        // A failed ASSERT here leaves only the lambda: work is not run and the failure is
        // recorded, but the caller of InNamespace carries on.
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::setns(fd, CLONE_NEWNET), 0);
        ::close(fd);
        work();
    });
    thread.join();
}

// Builds count packets numbered from first. The number is stored low byte first in bytes 4 and 5,
// so packet 300 carries 44 and 1; the bytes after them stay zero.
std::vector<uint8_t> Packets(int first, int count)
{
    std::vector<uint8_t> bytes;
    for (int i = first; i < first + count; ++i) {
        uint8_t packet[kPacket] = {0x47, 0x01, 0x00, 0x10};
        packet[4] = static_cast<uint8_t>(i);
        packet[5] = static_cast<uint8_t>(i >> 8);
        bytes.insert(bytes.end(), packet, packet + kPacket);
    }
    return bytes;
}

std::vector<std::vector<uint8_t>> Receive(int fd, int most)
{
    return marlevo::test::ReceiveDatagrams(fd, most);
}

// Reads back the number that Packets or ThreadPackets stored. For packet 2 the low byte is at 2 *
// 188 + 4 = 380. Nothing is bounds-checked, so callers assert the datagram's size first.
int SequenceAt(const std::vector<uint8_t>& datagram, size_t packet)
{
    return datagram[packet * kPacket + 4] | (datagram[packet * kPacket + 5] << 8);
}

// Builds the three namespaces for each test and removes them afterwards. The process id in their
// names keeps test processes running side by side from colliding.
class MulticastMirror : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string tag = std::to_string(::getpid());
        m_sender = "mlvs" + tag;
        m_chosen = "mlvc" + tag;
        m_other = "mlvo" + tag;
        // The first command doubles as the probe for privileges and tools. Skipping here keeps the
        // test body from running, though TearDown is still called.
        if (!RunCommand("ip netns add " + m_sender))
            GTEST_SKIP() << "cannot create network namespaces here (needs root and iproute2); mirror not tested";
        // Set before the remaining steps, so that a set-up failing halfway is still cleaned up.
        m_made = true;
        // The order matters: a peer namespace must exist before Link can place a device end in it,
        // and the multicast route needs mlvo0 to be there and up. The chain stops at the first
        // command that fails.
        const bool ready = RunCommand("ip netns add " + m_chosen) && RunCommand("ip netns add " + m_other) &&
                           Link(m_chosen, "mlvc0", kChosenSide, kChosenPeer) &&
                           Link(m_other, "mlvo0", kOtherSide, kOtherPeer) &&
                           RunCommand("ip -n " + m_sender + " link set lo up") &&
                           RunCommand("ip -n " + m_sender + " route add 224.0.0.0/4 dev mlvo0");
        ASSERT_TRUE(ready) << "namespace set-up failed";
    }
    void TearDown() override
    {
        if (!m_made)
            return;
        // Results are ignored, because a set-up that stopped early may not have made all three.
        RunCommand("ip netns del " + m_sender);
        RunCommand("ip netns del " + m_chosen);
        RunCommand("ip netns del " + m_other);
    }

    // Makes a veth pair with one end in the sender namespace and the other created directly in
    // peer, named with a "p" added (mlvc0 and mlvc0p). Both ends get an address from the same /30,
    // which has room for just these two hosts.
    bool Link(const std::string& peer, const std::string& device, const char* near, const char* far)
    {
        const std::string far_device = device + "p";
        return RunCommand("ip -n " + m_sender + " link add " + device + " type veth peer name " + far_device + " netns " +
                   peer) &&
               RunCommand("ip -n " + m_sender + " addr add " + near + "/30 dev " + device) &&
               RunCommand("ip -n " + m_sender + " link set " + device + " up") &&
               RunCommand("ip -n " + peer + " addr add " + far + "/30 dev " + far_device) &&
               RunCommand("ip -n " + peer + " link set " + far_device + " up") &&
               RunCommand("ip -n " + peer + " link set lo up") &&
               RunCommand("ip -n " + peer + " route add 224.0.0.0/4 dev " + far_device);
    }

    // A socket in namespace ns joined to the group on address, waiting 500 ms at most.
    int Receiver(const std::string& ns, const char* address)
    {
        // Stays -1 if the thread cannot enter the namespace; a receive on it then fails at once
        // and yields no datagrams. The caller closes the descriptor.
        int fd = -1;
        InNamespace(ns, [&] {
            fd = ::socket(AF_INET, SOCK_DGRAM, 0);
            const int yes = 1;
            setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            sockaddr_in local{};
            local.sin_family = AF_INET;
            local.sin_port = htons(kPort);
            ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
            ip_mreq membership{};
            inet_pton(AF_INET, kGroup, &membership.imr_multiaddr);
            // Naming the interface by its address ties the membership to this end of the link
            // instead of leaving the choice to the system.
            inet_pton(AF_INET, address, &membership.imr_interface);
            ASSERT_EQ(setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership), 0);
            // The tests send everything before they read, so the socket must hold it all
            // meanwhile: 142 datagrams carry 186,872 bytes. The FORCE option may exceed the
            // system's usual limit, but needs administrative network rights.
            const int receiveBuffer = 4 << 20;
            setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &receiveBuffer, sizeof receiveBuffer);
            timeval wait{0, 500000};
            setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        });
        return fd;
    }

    std::string m_sender, m_chosen, m_other;
    bool m_made = false;
};

TEST_F(MulticastMirror, InterfaceSettingChoosesTheLinkAndOrderIsKept)
{
    // Both receivers join before anything is sent, since a datagram sent earlier would not be kept
    // for them.
    const int chosen = Receiver(m_chosen, kChosenPeer);
    const int other = Receiver(m_other, kOtherPeer);
    CMulticastSender sender;
    // The interface list must be read inside the sender namespace to show its links, and Open must
    // run there so that its socket belongs there. The Send calls below can then come from the
    // test's own thread.
    InNamespace(m_sender, [&] {
        const std::vector<in_addr_t> interfaces = CMulticastSender::LocalInterfaceAddresses();
        in_addr_t wanted{};
        inet_pton(AF_INET, kChosenSide, &wanted);
        // The setting is a position in the interface list, not an address, so the wanted address
        // is looked up first; -1 means it was not found.
        int index = -1;
        for (size_t i = 0; i < interfaces.size(); ++i)
            index = interfaces[i] == wanted ? static_cast<int>(i) : index;
        ASSERT_GE(index, 0);
        AppSettings().m_multicastInterface = index;
        AppSettings().m_multicastAddress = kGroup;
        AppSettings().m_multicastPort = kPort;
        ASSERT_EQ(sender.Open(), 1);
    });
    // Three single packets wait in the batch; a write of seven must queue
    // behind them, never leave first.
    const auto first = Packets(0, 3);
    for (int i = 0; i < 3; ++i)
        sender.Send(first.data() + i * kPacket, kPacket);
    const auto seven = Packets(3, 7);
    sender.Send(seven.data(), static_cast<int>(seven.size()));
    const auto last = Packets(10, 4);
    for (int i = 0; i < 4; ++i)
        sender.Send(last.data() + i * kPacket, kPacket);
    // 3 + 7 + 4 = 14 packets make exactly two batches: 0 to 6, then 7 to 13.
    EXPECT_EQ(sender.BatchedCount(), 0);

    // Asks for more than the two expected, so that a surplus datagram would be noticed; the
    // time-out ends the wait.
    const auto datagrams = Receive(chosen, 4);
    ASSERT_EQ(datagrams.size(), 2u) << "the datagrams did not leave through the chosen interface";
    int expected = 0;
    for (const auto& datagram : datagrams) {
        ASSERT_EQ(datagram.size(), 7u * kPacket);
        for (size_t i = 0; i < 7; ++i)
            EXPECT_EQ(SequenceAt(datagram, i), expected++);
    }
    // The sender's multicast route points at this link, so silence here shows that the setting
    // decided.
    EXPECT_TRUE(Receive(other, 1).empty()) << "the multicast route won over the Interface setting";
    sender.Close();
    ::close(chosen);
    ::close(other);
}

TEST_F(MulticastMirror, ThousandPacketsMakeHundredFortyTwoDatagramsAndSixWait)
{
    const int other = Receiver(m_other, kOtherPeer);
    CMulticastSender sender;
    InNamespace(m_sender, [&] {
        AppSettings().m_multicastInterface = 99;  // beyond the list: reset, system's choice
        AppSettings().m_multicastAddress = kGroup;
        AppSettings().m_multicastPort = kPort;
        ASSERT_EQ(sender.Open(), 1);
    });
    // Open is expected to write the reset back into the setting, not merely to ignore the bad
    // index.
    EXPECT_EQ(AppSettings().m_multicastInterface.Get(), -1);
    const auto packets = Packets(0, 1000);
    for (int i = 0; i < 1000; ++i)
        sender.Send(packets.data() + i * kPacket, kPacket);
    // 1000 = 142 * 7 + 6, so six packets are left short of a full batch.
    EXPECT_EQ(sender.BatchedCount(), 6);
    const auto datagrams = Receive(other, 200);
    EXPECT_EQ(datagrams.size(), 142u);
    sender.Close();
    EXPECT_EQ(sender.BatchedCount(), 0);
    ::close(other);
}

// Each thread's packets carry its number, their sequence and a body that
// follows from both, so a packet torn by another thread's copy shows.
std::vector<uint8_t> ThreadPackets(int thread, int count)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * kPacket);
    for (int i = 0; i < count; ++i) {
        uint8_t* packet = &bytes[static_cast<size_t>(i) * kPacket];
        packet[0] = 0x47;
        packet[1] = static_cast<uint8_t>(thread);
        packet[4] = static_cast<uint8_t>(i);
        packet[5] = static_cast<uint8_t>(i >> 8);
        for (int b = 6; b < kPacket; ++b)
            packet[b] = static_cast<uint8_t>(thread * 31 + i + b);
    }
    return bytes;
}

// Recomputes the body from the thread and sequence in the packet's own header. For thread 1,
// sequence 300, byte 6 is 31 + 300 + 6 = 337, stored as 81. The other thread's byte at the same
// sequence differs by 31, so mixed copies do not match.
bool IsWhole(const uint8_t* packet)
{
    const int thread = packet[1];
    const int sequence = packet[4] | (packet[5] << 8);
    for (int b = 6; b < kPacket; ++b) {
        if (packet[b] != static_cast<uint8_t>(thread * 31 + sequence + b))
            return false;
    }
    return packet[0] == 0x47;
}

// Two outputs that both mirror (the moment the operator moves the mirror, or
// the preferences open it again) call Send at once: every datagram is one
// batch of seven whole packets, each thread's packets arrive in its order,
// and nothing is lost but the few still batched.
TEST(MulticastSender, TwoThreadsSendingAtOnceKeepEveryDatagramOneBatch)
{
    constexpr int kThreads = 2;
    constexpr int kEach = 3500;
    // Open is given group, port and interface directly, so this test needs neither the settings
    // nor a namespace.
    marlevo::test::LoopbackGroup receiver("239.255.41.7");
    ASSERT_TRUE(receiver.joined) << "no multicast membership on the loopback interface";
    auto sender = std::make_unique<CMulticastSender>();
    ASSERT_EQ(sender->Open(receiver.group, receiver.port, marlevo::test::LoopbackGroup::Loopback()), 1);

    std::atomic<int> mostBatched{0};
    std::atomic<bool> sending{true};
    // Samples the batch count while the senders run. It is the sole writer of mostBatched, so a
    // separate load and store lose no update.
    std::thread watcher([&] {
        while (sending.load())
            mostBatched.store(std::max(mostBatched.load(), sender->BatchedCount()));
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while earlier threads still run.
        threads.emplace_back([&sender, t] {
            const auto packets = ThreadPackets(t, kEach);
            for (int i = 0; i < kEach; ++i)
                sender->Send(&packets[static_cast<size_t>(i) * kPacket], kPacket);
        });
    }
    for (auto& thread : threads)
        thread.join();
    // Cleared only after the senders have finished, and before the join, which would otherwise
    // never return.
    sending.store(false);
    watcher.join();
    EXPECT_LT(mostBatched.load(), CMulticastSender::kBatchPackets) << "a batch grew past one datagram";

    // Read once no thread is sending, so the count stays put for the sum at the end.
    const int waiting = sender->BatchedCount();
    int next[kThreads] = {};
    int received = 0;
    for (const auto& datagram : receiver.Receive(kThreads * kEach)) {
        ASSERT_EQ(datagram.size(), 7u * kPacket) << "a datagram other than one batch";
        for (size_t p = 0; p < 7; ++p) {
            const uint8_t* packet = &datagram[p * kPacket];
            ASSERT_TRUE(IsWhole(packet)) << "packet " << received << " was torn";
            // Guards the index into next on the following line.
            ASSERT_LT(packet[1], kThreads);
            // Threads may interleave freely, but each one's numbers must rise by one. After a lost
            // packet, that thread's later ones fail here too.
            EXPECT_EQ(SequenceAt(datagram, p), next[packet[1]]++) << "thread " << int(packet[1]);
            ++received;
        }
    }
    EXPECT_EQ(received + waiting, kThreads * kEach);
    sender->Close();
}

// At namespace scope because the notifier lambda captures nothing.
std::vector<std::string> g_boxes;

TEST(MulticastSender, BadGroupFailsWithOneMessageBoxAndStaysDisabled)
{
    g_boxes.clear();
    SetMessageBoxNotifier([](const char* text, const char* caption, UINT) {
        g_boxes.push_back(std::string(caption) + " " + text);
    });
    CMulticastSender sender;
    EXPECT_EQ(sender.Open("not an address", 1234, htonl(INADDR_ANY)), 0);
    // Removed before the checks, so that later tests do not report into this list.
    SetMessageBoxNotifier(nullptr);
    // Comparing the whole list also proves that there was exactly one box.
    EXPECT_EQ(g_boxes, std::vector<std::string>{"Error: Error making Multicast socket!"});
    EXPECT_FALSE(sender.IsEnabled());
    const auto packets = Packets(0, 7);
    sender.Send(packets.data(), static_cast<int>(packets.size()));  // ignored, no socket
    EXPECT_EQ(sender.BatchedCount(), 0);
}

}  // namespace

}  // namespace multicast_sender_test
