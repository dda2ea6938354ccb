// "UDP Output" and "UDP Input" over loopback (and multicast inside a network
// namespace the test makes): nothing lost at a moderate rate, datagrams of N
// packets, RTP headers stripped, the received bitrate measured.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "PluginTestSupport.h"
#include "platform/registry/RegistryStore.h"

namespace udp_plugins_test {

using namespace plugintest;

namespace {

constexpr size_t kPacket = 188;
constexpr const char* kLoopback = "127.0.0.1";
using Clock = std::chrono::steady_clock;

// Packet i of a test stream: sync byte, PID 0x100, the number i, a pattern.
std::vector<unsigned char> TestPackets(size_t count) {
    // Since the number i is part of each packet, comparing whole streams shows lost, repeated and
    // swapped packets, not just a wrong length.
    std::vector<unsigned char> bytes(count * kPacket);
    for (size_t i = 0; i < count; ++i) {
        unsigned char* packet = bytes.data() + i * kPacket;
        packet[0] = 0x47;
        // The low five bits of this byte and the next byte form the PID: 0x01 and 0x00 give 0x100.
        packet[1] = 0x01;
        packet[2] = 0x00;
        // The upper half says that only payload follows; the lower half is the continuity counter,
        // which wraps at 16, so packet 17 gets 0x11.
        packet[3] = static_cast<unsigned char>(0x10 | (i & 0x0F));
        std::memcpy(packet + 4, &i, sizeof i);
        // The pattern fills what the number leaves. With an 8-byte size_t it starts at byte 12,
        // which in packet 3 holds 15.
        for (size_t b = 4 + sizeof i; b < kPacket; ++b)
            packet[b] = static_cast<unsigned char>(i + b);
    }
    return bytes;
}

// A plain socket on 127.0.0.1 that the test uses to see or make datagrams.
class CLoopbackSocket {
public:
    CLoopbackSocket() : m_socket(::socket(AF_INET, SOCK_DGRAM, 0)) {
        // Port 0 lets the kernel pick a free port, which getsockname then fills into the same
        // address.
        sockaddr_in address = Address(0);
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // One second. Without this limit a datagram that never comes would hang the test instead
        // of failing it.
        timeval timeout{1, 0};
        ::setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }
    ~CLoopbackSocket() { ::close(m_socket); }
    int Port() const { return m_port; }

    // The next datagram's size, or -1 after a second without one.
    long ReceiveSize() {
        // Larger than the biggest UDP payload over IPv4 (65507 bytes), so recv cannot cut a
        // datagram and its result is the true size.
        std::vector<unsigned char> buffer(65536);
        return static_cast<long>(::recv(m_socket, buffer.data(), buffer.size(), 0));
    }
    // One call makes exactly one datagram, so the caller decides where the boundaries lie.
    void SendTo(int port, const std::vector<unsigned char>& datagram) {
        sockaddr_in address = Address(port);
        ::sendto(m_socket, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }

private:
    static sockaddr_in Address(int port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }
    int m_socket;
    int m_port = 0;
};

// Each test looks up both plug-ins anew and opens them through the two helpers below, which check
// that Open and Start succeed. Tests of failing addresses create the objects themselves.
class UdpPluginsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_manager.ScanInputPlugins();
        m_input = m_manager.FindInputPlugin("UDP Input");
        m_output = m_manager.FindOutputPlugin("UDP Output");
        // A fatal failure in SetUp keeps the test body from running, so the bodies may dereference
        // both records.
        ASSERT_NE(m_input, nullptr);
        ASSERT_NE(m_output, nullptr);
    }
    void TearDown() override { CRegistryStore::Instance().Reset(); }

    // For the input, szIPAddress and IPPort say where to listen and szBindAddress names the local
    // interface. The output uses these fields the other way round.
    CSourcePluginObject OpenReceiver(const std::string& address, int port, const std::string& nic = "") {
        CDeviceParameters parameters{};
        SetText(parameters.szIPAddress, address);
        SetText(parameters.szBindAddress, nic);
        parameters.IPPort = port;
        CSourcePluginObject source = CSourcePluginObject::Create(*m_input);
        source->SetParameters(&parameters);
        source->SetOption(0);
        EXPECT_EQ(source->Open(nullptr, 0), 1);
        EXPECT_EQ(source->Start(), 1);
        return source;
    }

    // For the output, szBindAddress and BindPort are the destination and szIPAddress is the local
    // interface. IPPort holds no port but the number of packets per datagram.
    COutputPluginObject OpenSender(const std::string& address, int port, int packetsPerDatagram,
                                   const std::string& nic = "") {
        CDeviceParameters parameters{};
        SetText(parameters.szBindAddress, address);
        SetText(parameters.szIPAddress, nic);
        parameters.BindPort = port;
        parameters.IPPort = packetsPerDatagram;
        COutputPluginObject sink = COutputPluginObject::Create(*m_output);
        sink->SetParameters(&parameters);
        EXPECT_EQ(sink->Open(reinterpret_cast<HWND>(0x1)), 1);
        EXPECT_EQ(sink->Start(18000000), 1);
        return sink;
    }

    // Writes the packets one per call, paced to packetsPerSecond.
    static void SendPaced(COutputPlugin* sink, const std::vector<unsigned char>& bytes, double packetsPerSecond) {
        // Each wait is counted from this one start, so a late wake-up does not slow the whole
        // stream: the following waits are already over and the sender catches up. At 1000 packets
        // per second packet 4 is followed by a wait until 5 ms after the start.
        const auto start = Clock::now();
        for (size_t i = 0; i * kPacket < bytes.size(); ++i) {
            sink->Write(bytes.data() + i * kPacket, kPacket);
            std::this_thread::sleep_until(start + std::chrono::duration<double>(static_cast<double>(i + 1) / packetsPerSecond));
        }
    }

    // Reads from the source until size bytes came or the deadline passed.
    static std::vector<unsigned char> Collect(CSourcePlugin* source, size_t size, std::chrono::seconds within) {
        std::vector<unsigned char> received;
        std::vector<unsigned char> buffer(188000);
        const auto deadline = Clock::now() + within;
        // The result can be shorter than size when the deadline passes, or longer when more was
        // waiting at the last read. Callers therefore compare it with what they expect.
        while (received.size() < size && Clock::now() < deadline) {
            // A read takes at most the buffer's 1000 packets; the rest waits for the next round.
            const unsigned available = std::min<unsigned>(source->GetAvailable(), static_cast<unsigned>(buffer.size()));
            if (available == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            source->Read(buffer.data(), available);
            received.insert(received.end(), buffer.begin(), buffer.begin() + available);
        }
        return received;
    }

    CPluginManager m_manager;
    const CInputPluginRecord* m_input = nullptr;
    const COutputPluginRecord* m_output = nullptr;
};

}  // namespace

TEST_F(UdpPluginsTest, InputReceivesEverythingOutputSendsAtAModerateRate) {
    const int port = FreeUdpPort();
    // The receiver opens first, as UDP does not keep datagrams for a socket that is not there yet.
    CSourcePluginObject source = OpenReceiver(kLoopback, port);
    COutputPluginObject sink = OpenSender(kLoopback, port, 7);
    // 20000 packets are 2857 datagrams of seven and one packet left over, so the stream is
    // complete only after Stop.
    const std::vector<unsigned char> sent = TestPackets(20000);  // 30 Mbit at 20 Mbit/s
    std::thread sender([&] {
        // 20e6 / 1504 bits is about 13298 packets per second, which takes about 1.5 seconds.
        SendPaced(sink.get(), sent, 20e6 / (8 * kPacket));
        sink->Stop();  // sends the last, short datagram
    });
    // Reading runs alongside the sending, so the data does not have to fit into the receiver's
    // buffers.
    const std::vector<unsigned char> received = Collect(source.get(), sent.size(), std::chrono::seconds(20));
    // The join comes before the first ASSERT: a failed one leaves the function, and destroying a
    // thread still joinable ends the process.
    sender.join();
    ASSERT_EQ(received.size(), sent.size());
    EXPECT_TRUE(received == sent) << "packets lost, reordered or changed";
    EXPECT_EQ(source->IsRunning(), 1);
    EXPECT_EQ(source->GetLastError(), 0);
}

TEST_F(UdpPluginsTest, DatagramsCarryTheConfiguredNumberOfPackets) {
    struct Row {
        int configured;
        int used;
        const char* why;
    };
    // Seven packets are 1316 bytes and fit an Ethernet frame of 1500 with the IP and UDP headers,
    // while eight are 1504. The upper limit follows from the 65507 bytes of a UDP payload: 348
    // packets are 65424 bytes, 349 are 65612.
    const Row rows[] = {
        {0, 7, "unset: seven packets, the usual IP payload"},
        {1, 1, "one packet per datagram"},
        {5, 5, "as configured"},
        {348, 348, "the most one datagram carries"},
        {349, 7, "too many for one datagram"},
        {-2, 7, "negative"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // A new socket for each row, so a datagram left over from one row cannot be counted in the
        // next.
        CLoopbackSocket receiver;
        COutputPluginObject sink = OpenSender(kLoopback, receiver.Port(), row.configured);
        CDeviceParameters current{};
        sink->GetParameters(&current);
        EXPECT_EQ(current.IPPort, row.used) << "writers that batch by datagram read the size used";
        COutputBufferState state{};
        EXPECT_EQ(sink->GetBufferState(1, &state), 1);
        EXPECT_EQ(state.level, 0) << "a network sink never asks for stuffing";

        // With 7 in use the tail is 6 packets and the write has 20: two datagrams of 1316 bytes
        // leave at once, and 1128 bytes wait for Stop.
        const size_t tail = static_cast<size_t>(row.used) - 1;  // never a whole datagram
        const size_t packets = static_cast<size_t>(row.used) * 2 + tail;
        const std::vector<unsigned char> bytes = TestPackets(packets);
        sink->Write(bytes.data(), static_cast<int>(bytes.size()));  // one large write is split too
        EXPECT_EQ(receiver.ReceiveSize(), row.used * 188);
        EXPECT_EQ(receiver.ReceiveSize(), row.used * 188);
        sink->Stop();
        // With one packet per datagram nothing is left over, and a receive would only run into its
        // timeout.
        if (tail > 0) {
            EXPECT_EQ(receiver.ReceiveSize(), static_cast<long>(tail * 188)) << "the tail goes out at Stop";
        }
    }
}

TEST_F(UdpPluginsTest, RtpHeaderIsStrippedWhenATransportStreamFollows) {
    const std::vector<unsigned char> payload = TestPackets(7);
    // Puts a header before the seven packets and padding behind them. The last padding byte holds
    // the padding's length, as RTP demands: a padding of 4 becomes 0, 0, 0, 4.
    auto rtp = [&](std::vector<unsigned char> header, size_t padding) {
        std::vector<unsigned char> datagram = header;
        datagram.insert(datagram.end(), payload.begin(), payload.end());
        for (size_t i = 0; i < padding; ++i)
            datagram.push_back(i + 1 == padding ? static_cast<unsigned char>(padding) : 0);
        return datagram;
    };
    const std::vector<unsigned char> fixed = {0x80, 33, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1};
    std::vector<unsigned char> twoSources = fixed;
    // The low four bits of the first byte count the contributing sources. Two of them at 4 bytes
    // each make the header 20 bytes long.
    twoSources[0] = 0x82;
    twoSources.insert(twoSources.end(), 8, 0x55);
    std::vector<unsigned char> extended = fixed;
    // This sets the extension bit. The extension has 4 bytes of its own header, whose last two
    // give the length in 32-bit words: one word here, so 8 bytes are added in all.
    extended[0] = 0x90;
    extended.insert(extended.end(), {0xBE, 0xDE, 0x00, 0x01, 1, 2, 3, 4});
    std::vector<unsigned char> padded = fixed;
    // This sets the padding bit, without which the receiver could not tell the padding from
    // payload.
    padded[0] = 0xA0;
    std::vector<unsigned char> notTs = fixed;
    struct Row {
        std::vector<unsigned char> datagram;
        std::vector<unsigned char> expected;
        const char* why;
    };
    std::vector<unsigned char> notTsDatagram = rtp(notTs, 0);
    // Index 12 is the first byte behind the fixed header. The expected result is the whole
    // datagram, header included.
    notTsDatagram[12] = 0x00;  // no sync byte behind the header: not ours to cut
    const std::vector<Row> rows = {
        {payload, payload, "plain TS stays whole"},
        {rtp(fixed, 0), payload, "12-byte header"},
        {rtp(twoSources, 0), payload, "header with two contributing sources"},
        {rtp(extended, 0), payload, "header with an extension"},
        {rtp(padded, 4), payload, "padding at the end"},
        {notTsDatagram, notTsDatagram, "RTP carrying something else"},
    };
    const int port = FreeUdpPort();
    // One source serves all rows, so it must decide anew for each datagram whether there is a
    // header to strip.
    CSourcePluginObject source = OpenReceiver(kLoopback, port);
    CLoopbackSocket sender;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        sender.SendTo(port, row.datagram);
        // Each row is collected before the next is sent, which keeps the datagrams apart in the
        // byte stream.
        EXPECT_EQ(Collect(source.get(), row.expected.size(), std::chrono::seconds(5)), row.expected);
    }
}

TEST_F(UdpPluginsTest, MeasuresTheReceivedBitrate) {
    const int port = FreeUdpPort();
    CSourcePluginObject source = OpenReceiver(kLoopback, port);
    COutputPluginObject sink = OpenSender(kLoopback, port, 7);
    // Zero and negative values both count as "no measurement yet".
    EXPECT_LE(source->GetMeasuredBitrate(), 0) << "nothing measured before data";
    EXPECT_EQ(source->HasHardwareBitrate(), 0);
    constexpr double kBitsPerSecond = 4e6;
    // About 2.5 seconds of stream: 10e6 bits / 1504 gives 6648 whole packets.
    const std::vector<unsigned char> sent = TestPackets(static_cast<size_t>(2.5 * kBitsPerSecond / (8 * kPacket)));
    std::thread sender([&] {
        SendPaced(sink.get(), sent, kBitsPerSecond / (8 * kPacket));
        sink->Stop();
    });
    const std::vector<unsigned char> received = Collect(source.get(), sent.size(), std::chrono::seconds(20));
    // Taken as soon as the last bytes are in, so that little idle time lies between the data and
    // the reading.
    const int measured = source->GetMeasuredBitrate();
    sender.join();
    EXPECT_EQ(received.size(), sent.size());
    // Loose bounds: the point is a rate of the right size, not the clock.
    EXPECT_GT(measured, kBitsPerSecond * 0.4);
    // Together the bounds accept 1.6 to 6.4 Mbit/s for the 4 Mbit/s sent.
    EXPECT_LT(measured, kBitsPerSecond * 1.6);
}

TEST_F(UdpPluginsTest, BadAddressesFailToOpen) {
    struct Row {
        bool input;
        const char* address;
        int port;
        const char* why;
    };
    // In the input rows the address and port are where to listen, in the output rows where to
    // send. All of them must be refused by Open itself.
    const Row rows[] = {
        {true, kLoopback, 0, "no port"},
        {true, kLoopback, 70000, "port out of range"},
        {true, "300.1.2.3", 5000, "not an address"},
        {true, "localhost", 5000, "names are not resolved"},
        {false, "", 5000, "no destination"},
        {false, kLoopback, 0, "no destination port"},
        {false, "0.0.0.0", 5000, "unspecified destination"},
        {false, "1.2.3", 5000, "not an address"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        CDeviceParameters parameters{};
        // The fields are filled as in OpenReceiver and OpenSender, but those expect success and
        // cannot be used here.
        if (row.input) {
            SetText(parameters.szIPAddress, row.address);
            parameters.IPPort = row.port;
            CSourcePluginObject source = CSourcePluginObject::Create(*m_input);
            source->SetParameters(&parameters);
            EXPECT_EQ(source->Open(nullptr, 0), 0);
            // Start after a failed Open must fail too, not run without a socket.
            EXPECT_EQ(source->Start(), 0);
        } else {
            SetText(parameters.szBindAddress, row.address);
            parameters.BindPort = row.port;
            COutputPluginObject sink = COutputPluginObject::Create(*m_output);
            sink->SetParameters(&parameters);
            EXPECT_EQ(sink->Open(reinterpret_cast<HWND>(0x1)), 0);
            EXPECT_EQ(sink->Start(18000000), 0);
            // The temporary vector lives until the end of the full statement, so the pointer holds
            // during the call.
            sink->Write(TestPackets(1).data(), kPacket);  // ignored, no crash
        }
    }
}

namespace {

// A network namespace of our own: multicast sent inside it never leaves it.
class CNetworkNamespace {
public:
    // The process number keeps test processes running at the same time from using one name.
    CNetworkNamespace() : m_name("marlevo-test-" + std::to_string(::getpid())) {
        if (Run("ip netns add " + m_name) != 0)
            return;
        // Noted separately from the descriptor, so that the destructor removes the namespace even
        // when a later step fails.
        m_created = true;
        // A new namespace starts with its loopback interface down and has no multicast route.
        // Without both steps the group could not be reached.
        if (Run("ip -n " + m_name + " link set lo up multicast on") != 0 ||
            Run("ip -n " + m_name + " route add 224.0.0.0/4 dev lo") != 0)
            return;
        // setns needs this descriptor. It stays -1 when a step before it failed, which is what
        // Usable reports.
        m_descriptor = ::open(("/run/netns/" + m_name).c_str(), O_RDONLY | O_CLOEXEC);
    }
    ~CNetworkNamespace() {
        // An open descriptor keeps a namespace alive even after its name is deleted, so it is
        // closed first.
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        if (m_created)
            Run("ip netns del " + m_name);
    }
    bool Usable() const { return m_descriptor >= 0; }
    // Moves the calling thread (and the threads it starts) into the namespace.
    bool Enter() const { return ::setns(m_descriptor, CLONE_NEWNET) == 0; }

private:
    // The result is 0 only when the command succeeded; its output is dropped to keep the test's
    // own readable.
    static int Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }
    std::string m_name;
    bool m_created = false;
    int m_descriptor = -1;
};

}  // namespace

TEST_F(UdpPluginsTest, MulticastGroupInsideAPrivateNetworkNamespace) {
    CNetworkNamespace space;
    if (!space.Usable())
        GTEST_SKIP() << "network namespaces are unavailable here (root and iproute2 needed); multicast not tested";
    constexpr const char* kGroup = "239.255.42.42";
    // A fixed port will do, since nothing outside shares the ports of the private namespace.
    constexpr int kPort = 5500;
    const std::vector<unsigned char> sent = TestPackets(3000);
    std::vector<unsigned char> received;
    bool entered = false;
    // Sockets belong to the namespace of the thread that makes them.
    std::thread inside([&] {
        // Only this thread changes its namespace, so the main thread and later tests stay where
        // they were.
        entered = space.Enter();
        if (!entered)
            return;
        // Both plug-ins are opened after Enter and get the loopback address as their interface.
        // The sender thread below is started from here and so inherits the namespace.
        CSourcePluginObject source = OpenReceiver(kGroup, kPort, kLoopback);
        COutputPluginObject sink = OpenSender(kGroup, kPort, 7, kLoopback);
        std::thread sender([&] {
            // 3000 packets at 10 Mbit/s take about 0.45 seconds.
            SendPaced(sink.get(), sent, 10e6 / (8 * kPacket));
            sink->Stop();
        });
        received = Collect(source.get(), sent.size(), std::chrono::seconds(20));
        // The sender uses sink, which is destroyed when this function ends, so it has to finish
        // first.
        sender.join();
    });
    // After the join the main thread may read entered and received without a lock. A failed Enter
    // is reported here, by the ASSERT that follows.
    inside.join();
    ASSERT_TRUE(entered);
    EXPECT_EQ(received.size(), sent.size());
    EXPECT_TRUE(received == sent);
}

}  // namespace udp_plugins_test
