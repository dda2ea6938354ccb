// An SDT generator output made from the source text, sent by the project's
// "UDP Output" to loopback: over ten seconds the received rate is the
// configured one, every datagram holds seven packets, the SDT's continuity
// counter runs on without a gap, and libdvbpsi reads the services.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "PluginTestSupport.h"
#include "engine/DVBOutputContainer.h"
#include "engine/PluginManager.h"
#include "platform/base/ProgramClock.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testkit/ScopedProgramTime.h"
#include "platform/testkit/WindowThread.h"
#include "processors/SdtGeneratorSource.h"
#include "tests/processors/SdtDvbpsiDecoder.h"

namespace sdt_output_rate_test {

using namespace plugintest;

namespace {

constexpr size_t kPacket = 188;
constexpr int kSdtPid = 17;
constexpr double kBitRate = 1000000.0;
constexpr auto kMeasured = std::chrono::seconds(10);

class CLoopbackReceiver {
public:
    CLoopbackReceiver() : m_socket(::socket(AF_INET, SOCK_DGRAM, 0))
    {
        int size = 4 * 1024 * 1024;
        ::setsockopt(m_socket, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~CLoopbackReceiver() { ::close(m_socket); }
    CLoopbackReceiver(const CLoopbackReceiver&) = delete;
    CLoopbackReceiver& operator=(const CLoopbackReceiver&) = delete;

    int Port() const { return m_port; }
    // One datagram, or an empty vector after `timeoutMs`.
    std::vector<uint8_t> Receive(int timeoutMs)
    {
        pollfd wait{m_socket, POLLIN, 0};
        if (marlevo::base::PollFor(&wait, 1, timeoutMs) != 1)
            return {};
        std::vector<uint8_t> datagram(65536);
        const ssize_t got = ::recv(m_socket, datagram.data(), datagram.size(), 0);
        datagram.resize(got > 0 ? static_cast<size_t>(got) : 0);
        return datagram;
    }

private:
    int m_socket;
    int m_port = 0;
};

class CSingleOutput : public ISdtOutputList {
public:
    void AddOutput(std::unique_ptr<CDVBOutputContainer> made) override { output = std::move(made); }
    std::unique_ptr<CDVBOutputContainer> output;
};

// Measured in program time: the seconds are the generator's own, so the rate is
// what it wrote, whatever the machine's load.
TEST(SdtOutputRate, TenSecondsOfUdpOutputKeepTheConfiguredRate)
{
    const marlevo::testkit::ScopedProgramTime programTime;
    SetCommonFilesDir(ProjectPluginRoot());
    CPluginManager manager;
    manager.ScanInputPlugins();
    const COutputPluginRecord* udp = manager.FindOutputPlugin("UDP Output");
    ASSERT_NE(udp, nullptr);

    CLoopbackReceiver receiver;
    const std::string text = "SDT generator\r\n\t\t0\t1\t1\t0\t" + std::to_string(static_cast<int>(kBitRate)) +
                             "\r\n\r\nheading\r\n0\t127.0.0.1\t" + std::to_string(receiver.Port()) + "\t" +
                             std::to_string(kSdtPid) + "\t7\t8\tProvider\t1\tOne\t2\tTwo\r\n";
    CSingleOutput made;
    ASSERT_EQ(MakeSdtGeneratorOutputs(ParseSdtGeneratorSource(text), made), 1);
    marlevo::testkit::WindowThread window{&DefWindowProcA};
    ASSERT_EQ(made.output->Start(window.Window(), udp), 1);

    std::vector<uint8_t> stream;
    size_t datagrams = 0;
    size_t wrongSizes = 0;
    std::vector<uint8_t> first = receiver.Receive(3000);
    ASSERT_FALSE(first.empty()) << "nothing arrived";
    using marlevo::base::ProgramClock;
    const auto start = ProgramClock::now();
    // The first datagram opens the window; what arrives in the next ten seconds is measured.
    std::vector<double> sdtArrivals;  // seconds after the window opened
    for (std::vector<uint8_t> datagram = std::move(first); !datagram.empty();) {
        ++datagrams;
        wrongSizes += datagram.size() != 7 * kPacket ? 1 : 0;
        for (size_t at = 0; at + kPacket <= datagram.size(); at += kPacket) {
            if ((((datagram[at + 1] & 0x1F) << 8) | datagram[at + 2]) == kSdtPid) {
                sdtArrivals.push_back(
                    std::chrono::duration<double>(ProgramClock::now() - start).count());
            }
        }
        stream.insert(stream.end(), datagram.begin(), datagram.end());
        const auto left = kMeasured - (ProgramClock::now() - start);
        if (left <= std::chrono::milliseconds(0))
            break;
        datagram = receiver.Receive(static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()));
    }
    made.output->Stop();
    CRegistryStore::Instance().Reset();

    // The datagram that opened the window was sent at its start: count up to the end.
    const double measured = static_cast<double>(stream.size() - 7 * kPacket) * 8.0 / 10.0;
    RecordProperty("measured_bits_per_second", std::to_string(measured));
    EXPECT_NEAR(measured, kBitRate, kBitRate * 0.02) << datagrams << " datagrams";
    EXPECT_EQ(wrongSizes, 0u);

    int expectedCounter = -1;
    size_t sdtPackets = 0;
    for (size_t at = 0; at + kPacket <= stream.size(); at += kPacket) {
        const uint8_t* packet = &stream[at];
        const int pid = ((packet[1] & 0x1F) << 8) | packet[2];
        if (pid == 0x1FFF) {
            EXPECT_EQ(packet[3] & 0x0F, 0);
            continue;
        }
        ASSERT_EQ(pid, kSdtPid);
        const int counter = packet[3] & 0x0F;
        if (expectedCounter >= 0) {
            EXPECT_EQ(counter, expectedCounter) << "gap in the SDT's continuity counter";
        }
        expectedCounter = (counter + 1) & 0x0F;
        ++sdtPackets;
    }
    // No drift: the SDT keeps its place in the second, second after second.
    ASSERT_GE(sdtArrivals.size(), 9u);
    const double span = sdtArrivals.back() - sdtArrivals.front();
    RecordProperty("sdt_span_seconds", std::to_string(span));
    EXPECT_NEAR(span, static_cast<double>(sdtArrivals.size() - 1), 0.06);
    EXPECT_GE(sdtPackets, 9u) << "one SDT a second";
    EXPECT_LE(sdtPackets, 11u);

    const CDecodedSdt decoded = DecodeSdtPackets(stream.data(), stream.size() / kPacket, kSdtPid);
    EXPECT_TRUE(decoded.complaints.empty()) << decoded.complaints.front();
    ASSERT_EQ(decoded.services.size(), 2u);
    EXPECT_EQ(decoded.transportStreamId, 7);
    EXPECT_EQ(decoded.originalNetworkId, 8);
    EXPECT_EQ(decoded.services[1].serviceId, 2);
    EXPECT_EQ(decoded.services[1].serviceName, "Two");
    EXPECT_EQ(decoded.services[1].providerName, "Provider");
}

}  // namespace

}  // namespace sdt_output_rate_test
