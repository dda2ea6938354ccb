// The SDT generator: its second of packets (SDT spread over it, null packets
// elsewhere), the timing table that sends it, and the table itself as
// libdvbpsi reads it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "PluginTestSupport.h"
#include "processors/SDTProcessor.h"
#include "tests/processors/SdtDvbpsiDecoder.h"

namespace sdt_processor_test {

namespace {

// The length of an MPEG transport stream packet in bytes; with 8 bits a byte it gives the 1504
// bits used in the rate sums below.
constexpr size_t kPacket = 188;
constexpr int kPid = 0x11;

// Collects what the sender writes; any packets per write.
class CFakePort : public SDTProcessor::IPacketPort {
public:
    // The generator asks the port how many packets go into one write, so this number shapes its
    // timing table as well as the sizes recorded here.
    explicit CFakePort(int packetsPerWrite) : m_packetsPerWrite(packetsPerWrite) {}
    int PacketsPerWrite() override { return m_packetsPerWrite; }
    void WritePackets(const BYTE* packets, int count) override
    {
        // The sender writes from its own thread while a test polls `WriteSizes`, so both vectors
        // are touched under the lock alone.
        std::lock_guard<std::mutex> lock(m_lock);
        m_writeSizes.push_back(count);
        // The packets are copied because the pointer refers to memory of the caller.
        m_bytes.insert(m_bytes.end(), packets, packets + static_cast<size_t>(count) * kPacket);
    }
    // Returns a copy made under the lock; a reference would let the test read the vector while the
    // sender appends to it.
    std::vector<int> WriteSizes()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_writeSizes;
    }
    std::vector<BYTE> Bytes()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_bytes;
    }

private:
    int m_packetsPerWrite;
    std::mutex m_lock;
    std::vector<int> m_writeSizes;
    std::vector<BYTE> m_bytes;
};

// The PID has 13 bits: the low five of byte 1 and the whole of byte 2. The mask removes the three
// flag bits above them, so 0x40 0x11 gives 0x11.
int PidOf(const BYTE* packet)
{
    return ((packet[1] & 0x1F) << 8) | packet[2];
}

// Appends to the services already there, with IDs from 100 up, so two services get 100 and 101.
void AddServices(SDTProcessor& generator, int count, const std::string& provider)
{
    for (int i = 0; i < count; ++i)
        generator.m_services.push_back({static_cast<WORD>(100 + i), "Service " + std::to_string(i), provider});
}

// Starts and stops at once: the prepared second stays for inspection.
void Prepare(SDTProcessor& generator, CFakePort& port)
{
    // ASSERT_TRUE needs a function that returns void, and on failure it leaves this helper, not
    // the calling test. `Stop` keeps the packet buffer, which is what the tests read afterwards;
    // `Release` would empty it.
    ASSERT_TRUE(generator.Start(port));
    generator.Stop();
    EXPECT_FALSE(generator.IsRunning());
}

CDecodedSdt DecodePrepared(const SDTProcessor& generator)
{
    const std::vector<BYTE>& buffer = generator.PacketBuffer();
    // The decoder gets the whole prepared buffer, null packets included, and picks out the
    // generator's PID. The mask brings that PID to its 13 bits.
    return DecodeSdtPackets(buffer.data(), buffer.size() / kPacket, generator.m_sdtPid & 0x1FFF);
}

TEST(SdtTimingTable, OneWriteASecondAtTheLowestRate)
{
    uint64_t remainder = 0;
    // One write of seven packets is 7 x 1504 = 10528 bits, so this rate fills exactly one write
    // and leaves no remainder.
    const auto slots = SDTProcessor::BuildTimingTable(10528, 7, remainder);
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_EQ(slots[0].milliseconds, 1000);
    EXPECT_EQ(slots[0].writes, 1);
    EXPECT_EQ(remainder, 0u);
}

TEST(SdtTimingTable, OneMegabitCarriesItsRemainderFromSecondToSecond)
{
    uint64_t remainder = 0;
    // 1000000 / 10528 is 94 writes, or 989632 bits, and 10368 bits stay in `remainder`. The next
    // call starts with them: 1010368 bits hold 95 writes of together 1000160 bits and leave 10208.
    auto slots = SDTProcessor::BuildTimingTable(1000000, 7, remainder);
    EXPECT_EQ(slots.size(), 94u);
    EXPECT_EQ(remainder, 10368u);
    slots = SDTProcessor::BuildTimingTable(1000000, 7, remainder);
    EXPECT_EQ(slots.size(), 95u);
    EXPECT_EQ(remainder, 10208u);

    // Over many seconds: 95 writes exactly while the carried bits reach 160,
    // every second adds up to 1000 ms of 10 or 11 ms slots, and no bit is lost.
    uint64_t writesSent = 94 + 95;
    for (int second = 0; second < 200; ++second) {
        // The call overwrites `remainder`, so the value it starts from is saved first. 94 writes
        // leave 10368 of a second's bits, 160 short of another write, hence the limit of 160
        // below.
        const uint64_t carried = remainder;
        slots = SDTProcessor::BuildTimingTable(1000000, 7, remainder);
        EXPECT_EQ(slots.size(), carried >= 160 ? 95u : 94u) << "second " << second;
        int ms = 0;
        for (const auto& slot : slots) {
            // 1000 ms over 94 or 95 writes is about 10.6 or 10.5 ms. Slots are whole milliseconds,
            // so they alternate between 10 and 11 and must still add up to the full second.
            EXPECT_TRUE(slot.milliseconds == 10 || slot.milliseconds == 11) << slot.milliseconds;
            EXPECT_EQ(slot.writes, 1);
            ms += slot.milliseconds;
        }
        EXPECT_EQ(ms, 1000);
        writesSent += slots.size();
    }
    // The 202 seconds are the two calls before the loop and the 200 in it. Bits sent plus bits
    // still carried equal the bits asked for, so rounding causes no drift.
    EXPECT_EQ(writesSent * 7 * 1504 + remainder, 202u * 1000000u);
}

// 10000000 bits hold 949 writes of seven packets, more than a slot each. They are spread over 100
// slots, which takes 49 slots of ten writes and 51 of nine.
TEST(SdtTimingTable, HighRatesUseAHundredTenMillisecondSlots)
{
    uint64_t remainder = 0;
    const auto slots = SDTProcessor::BuildTimingTable(10000000, 7, remainder);
    ASSERT_EQ(slots.size(), 100u);
    int writes = 0;
    int ms = 0;
    for (const auto& slot : slots) {
        EXPECT_EQ(slot.milliseconds, 10);
        EXPECT_TRUE(slot.writes == 9 || slot.writes == 10) << slot.writes;
        writes += slot.writes;
        ms += slot.milliseconds;
    }
    EXPECT_EQ(writes, 10000000 / 1504 / 7);
    EXPECT_EQ(ms, 1000);
}

TEST(SdtTimingTable, NoPacketsPerWriteCountsAsOne)
{
    uint64_t remainder = 0;
    // With 0 counted as one packet a write, 15040 / 1504 gives ten writes, 100 ms apart. Without
    // that rule the write would have no bits to divide by.
    const auto slots = SDTProcessor::BuildTimingTable(15040, 0, remainder);
    ASSERT_EQ(slots.size(), 10u);
    EXPECT_EQ(slots[0].milliseconds, 100);
}

TEST(SdtGenerator, TwoServicesAtRateZeroSendOneSdtAndSixNullPacketsASecond)
{
    SDTProcessor generator;
    generator.m_sdtPid = kPid;
    AddServices(generator, 2, "Provider");
    CFakePort port(7);
    // Taken before `Start`, so the measured time covers the whole wait of the sender.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(generator.Start(port));
    // Polls for the first write, and gives up after five seconds so that a sender that writes
    // nothing fails the test instead of hanging it.
    while (port.WriteSizes().empty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto firstWrite = std::chrono::steady_clock::now() - start;
    generator.Stop();
    EXPECT_GE(firstWrite, std::chrono::milliseconds(990)) << "the second's one write comes at its end";

    EXPECT_EQ(generator.SdtPacketCount(), 1);
    EXPECT_EQ(generator.PacketsPerSecond(), 7);
    // The rate was left unset; the generator raised it to the least that carries one full write a
    // second, 7 x 1504 bits, and stored it back in its own setting.
    EXPECT_EQ(generator.m_bitRate, 10528u);
    // The buffer holds 14 packets, twice what a second sends, yet the port received one write of
    // seven.
    EXPECT_EQ(generator.PacketBuffer().size(), 14 * kPacket) << "c + d packets";
    EXPECT_EQ(port.WriteSizes(), std::vector<int>{7});
    const std::vector<BYTE> bytes = port.Bytes();
    ASSERT_EQ(bytes.size(), 7 * kPacket);
    EXPECT_EQ(PidOf(&bytes[0]), kPid);
    EXPECT_EQ(bytes[1] & 0x40, 0x40) << "payload unit start";
    for (size_t i = 1; i < 7; ++i) {
        const BYTE* packet = &bytes[i * kPacket];
        EXPECT_EQ(PidOf(packet), 0x1FFF);
        EXPECT_EQ(packet[3], 0x10) << "null packets carry counter 0";
        // The bytes are unsigned, so their sum is 0 only when each payload byte is 0.
        EXPECT_EQ(std::accumulate(packet + 4, packet + kPacket, 0), 0);
    }
}

// At this low rate the sender sleeps one slot of 1000 ms before its write. A stop within 200 ms
// shows that the sleep is interrupted and not waited out.
TEST(SdtGenerator, StopReturnsPromptlyFromALongSleep)
{
    SDTProcessor generator;
    AddServices(generator, 1, "P");
    CFakePort port(7);
    ASSERT_TRUE(generator.Start(port));
    const auto begin = std::chrono::steady_clock::now();
    generator.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(200));
    EXPECT_FALSE(generator.IsRunning());
    // `Stop` leaves the prepared packets in place; `Release` gives them up, so read the buffer
    // before this call.
    generator.Release();
    EXPECT_TRUE(generator.PacketBuffer().empty());
}

TEST(SdtGenerator, ASecondInitRestartsTheSender)
{
    SDTProcessor generator;
    AddServices(generator, 1, "P");
    // Locals are destroyed in reverse order, so both ports go before the generator. The `Release`
    // at the end runs while they still exist.
    CFakePort first(7);
    CFakePort second(7);
    ASSERT_TRUE(generator.Start(first));
    ASSERT_TRUE(generator.Start(second));
    EXPECT_TRUE(generator.IsRunning());
    generator.Release();
}

TEST(SdtGenerator, LargeTablesAreSpreadEvenlyOverWhatEverySecondSends)
{
    SDTProcessor generator;
    generator.m_sdtPid = kPid;
    generator.m_bitRate = 1000000;
    // Sixty provider names of 40 bytes are 2400 bytes alone, more than thirteen packets of 184
    // payload bytes, so the SDT is certain to need over ten packets.
    AddServices(generator, 60, std::string(40, 'p'));
    CFakePort port(7);
    Prepare(generator, port);

    const int n = generator.SdtPacketCount();
    ASSERT_GT(n, 10);
    // 1000000 / 1504 rounded down. That is six packets more than the 658 of a second with 94
    // writes, so an SDT packet placed at 658 or later would be left out in such a second.
    EXPECT_EQ(generator.PacketsPerSecond(), 664);
    const std::vector<int>& positions = generator.SdtPositions();
    // 94 writes of 7 in the short seconds: everything of the SDT is among them.
    const int sentEverySecond = 94 * 7;
    EXPECT_LT(positions.back(), sentEverySecond);
    // The ideal distance is seldom a whole number. With 20 SDT packets it would be 32.9, and gaps
    // from 31 to 33 would pass.
    const double step = static_cast<double>(sentEverySecond) / n;
    for (size_t i = 1; i < positions.size(); ++i) {
        const int gap = positions[i] - positions[i - 1];
        EXPECT_GE(gap, static_cast<int>(step) - 1);
        EXPECT_LE(gap, static_cast<int>(step) + 1);
    }
    const std::vector<BYTE>& buffer = generator.PacketBuffer();
    int sdtPackets = 0;
    // Counts over the whole buffer, not just one second's packets, so a second copy of an SDT
    // packet would show as a count above `n`.
    for (size_t at = 0; at < buffer.size(); at += kPacket)
        sdtPackets += PidOf(&buffer[at]) == kPid ? 1 : 0;
    EXPECT_EQ(sdtPackets, n);
    const CDecodedSdt decoded = DecodePrepared(generator);
    // The message is evaluated only when the check fails, so `front()` is not called on an empty
    // list.
    EXPECT_TRUE(decoded.complaints.empty()) << decoded.complaints.front();
    EXPECT_EQ(decoded.services.size(), 60u);
}

TEST(SdtGenerator, LibdvbpsiReadsServicesNamesAndDescriptors)
{
    SDTProcessor generator;
    generator.m_sdtPid = kPid;
    generator.m_transportStreamId = 0x0123;
    generator.m_originalNetworkId = 0x2174;
    generator.m_privateDataSpecifier = 0x00000028;
    generator.m_privateValues = {1, 2, 0xA};
    generator.m_eitSchedule = 1;
    generator.m_runningStatus = 4;
    generator.m_freeCaMode = 1;
    // The second and third services each lack one of the two names, to show that both are needed
    // for the service descriptor.
    generator.m_services = {{1, "First", "Prov"}, {2, "", "Prov"}, {3, "Third", ""}};
    CFakePort port(7);
    Prepare(generator, port);

    const CDecodedSdt decoded = DecodePrepared(generator);
    EXPECT_TRUE(decoded.complaints.empty()) << decoded.complaints.front();
    ASSERT_EQ(decoded.tables, 1);
    EXPECT_EQ(decoded.transportStreamId, 0x0123);
    EXPECT_EQ(decoded.originalNetworkId, 0x2174);
    EXPECT_EQ(decoded.version, 1);
    ASSERT_EQ(decoded.services.size(), 3u);
    const CDecodedService& first = decoded.services[0];
    EXPECT_EQ(first.serviceId, 1);
    EXPECT_TRUE(first.eitSchedule);
    EXPECT_FALSE(first.eitPresentFollowing);
    EXPECT_EQ(first.runningStatus, 4);
    EXPECT_TRUE(first.freeCa);
    ASSERT_EQ(first.descriptors.size(), 3u);
    EXPECT_EQ(first.descriptors[0].tag, 0x48);
    EXPECT_EQ(first.descriptors[0].data[0], 0x01) << "digital television service";
    EXPECT_EQ(first.providerName, "Prov");
    EXPECT_EQ(first.serviceName, "First");
    EXPECT_EQ(first.descriptors[1].tag, 0x5F);
    // The specifier is sent as four bytes with the highest first.
    EXPECT_EQ(first.descriptors[1].data, (std::vector<uint8_t>{0, 0, 0, 0x28}));
    EXPECT_EQ(first.descriptors[2].tag, 0xCE);
    // After 0xFF comes the number of values, 3, and then each value as two bytes with the high one
    // first, so 0xA becomes 0, 0xA.
    EXPECT_EQ(first.descriptors[2].data, (std::vector<uint8_t>{0xFF, 3, 0, 1, 0, 2, 0, 0xA}));
    // A service with either name empty gets no service descriptor.
    for (size_t i = 1; i < 3; ++i) {
        // Without the 0x48 descriptor the other two move up, so 0x5F is now the first.
        ASSERT_EQ(decoded.services[i].descriptors.size(), 2u);
        EXPECT_EQ(decoded.services[i].descriptors[0].tag, 0x5F);
    }
}

TEST(SdtGenerator, AtMostTwentyPrivateValuesAreSent)
{
    SDTProcessor generator;
    generator.m_sdtPid = kPid;
    generator.m_privateValues.assign(25, 0x1234);
    generator.m_services = {{1, "A", "B"}};
    CFakePort port(7);
    Prepare(generator, port);
    const CDecodedSdt decoded = DecodePrepared(generator);
    ASSERT_EQ(decoded.services.size(), 1u);
    // The private values are the last descriptor of a service. Of the 25 values set, 20 are sent:
    // two leading bytes and 40 bytes of values, and the count byte gives the 20 that follow.
    const CDecodedDescriptor& values = decoded.services[0].descriptors.back();
    EXPECT_EQ(values.tag, 0xCE);
    EXPECT_EQ(values.data.size(), 2u + 2 * 20);
    EXPECT_EQ(values.data[1], 20);
}

TEST(SdtGenerator, NonAsciiNamesAreMarkedAsUtf8AndLongNamesFitOneDescriptor)
{
    SDTProcessor generator;
    generator.m_sdtPid = kPid;
    // With its UTF-8 mark the name's 126-byte cut would fall inside the "é".
    const std::string longName = std::string(124, 'n') + "\xC3\xA9" + std::string(100, 'n');
    generator.m_services = {{1, "Caf\xC3\xA9", "Prov"}, {2, longName, std::string(200, 'p')}};
    CFakePort port(7);
    Prepare(generator, port);
    const CDecodedSdt decoded = DecodePrepared(generator);
    ASSERT_EQ(decoded.services.size(), 2u);
    // The literal is split because a hex escape takes in every hex digit that follows it: unsplit,
    // the C, a and f would be read as part of the escape.
    EXPECT_EQ(decoded.services[0].serviceName, "\x15" "Caf\xC3\xA9");
    EXPECT_EQ(decoded.services[0].providerName, "Prov");
    const CDecodedService& cut = decoded.services[1];
    EXPECT_EQ(cut.serviceName, "\x15" + std::string(124, 'n')) << "cut before the character, not inside it";
    // The name with its mark takes 1 + 124 = 125 bytes, one less than its limit of 126 because the
    // character was not cut in half. 252 - 125 leaves 127 for the provider.
    EXPECT_EQ(cut.providerName, std::string(127, 'p')) << "the provider takes the rest of the 252 bytes";
}

// The value of "TAG:<key>=" lines of ffprobe's program report, in order.
std::vector<std::string> ProgramTags(const std::string& path, const std::string& key)
{
    // The single quotes keep a path with spaces one argument for the shell.
    const std::string command = "ffprobe -v error -show_programs -of default '" + path + "'";
    std::vector<std::string> values;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return values;
    const std::string prefix = "TAG:" + key + "=";
    char line[512];
    // The line count bounds the loop whatever ffprobe prints. `fgets` returns at most 511
    // characters at a time and null at the end of the output.
    for (int lines = 0; lines < 1000 && std::fgets(line, sizeof line, pipe) != nullptr; ++lines) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        // Searching backwards from position 0 can match only at the start of the text, so this
        // asks whether the line begins with the prefix.
        if (text.rfind(prefix, 0) == 0)
            values.push_back(text.substr(prefix.size()));
    }
    pclose(pipe);
    return values;
}

TEST(SdtGenerator, FfprobeNamesTheServiceAfterOurSdt)
{
    plugintest::CTempFolder folder;
    std::vector<unsigned char> stream = plugintest::MakeTransportStream(folder.Path(), 1.0);
    // Guards the rest of the test against an empty or tiny stream, which would otherwise show up
    // as a puzzling mismatch in the names.
    ASSERT_GT(stream.size(), 50 * kPacket) << "ffmpeg made no stream";

    SDTProcessor generator;
    generator.m_sdtPid = kPid;
    generator.m_transportStreamId = 1;
    generator.m_originalNetworkId = 1;
    generator.m_runningStatus = 4;
    // ffprobe attaches a name to the program whose number equals the service ID, so the 1 has to
    // match the program in the made stream.
    generator.m_services = {{1, "Caf\xC3\xA9 Eins", "Marlevo Provider"}};
    CFakePort port(7);
    Prepare(generator, port);

    // ffmpeg's own SDT goes; ours leads the stream.
    std::vector<unsigned char> replaced;
    const std::vector<BYTE>& buffer = generator.PacketBuffer();
    // Copies just the SDT packets, in sending order; the null packets between them are of no use
    // to ffprobe.
    for (int position : generator.SdtPositions()) {
        const BYTE* packet = &buffer[static_cast<size_t>(position) * kPacket];
        replaced.insert(replaced.end(), packet, packet + kPacket);
    }
    for (size_t at = 0; at + kPacket <= stream.size(); at += kPacket) {
        if (PidOf(&stream[at]) != kPid)
            replaced.insert(replaced.end(), stream.begin() + static_cast<long>(at),
                            stream.begin() + static_cast<long>(at + kPacket));
    }
    const std::string path = folder.File("named.ts");
    plugintest::WriteFileBytes(path, replaced);
    // The whole list is compared, so a second program or a leftover name would fail too. The
    // expected text has no 0x15 in front: ffprobe uses the mark to choose the character set, while
    // libdvbpsi hands it on.
    EXPECT_EQ(ProgramTags(path, "service_name"), std::vector<std::string>{"Caf\xC3\xA9 Eins"});
    EXPECT_EQ(ProgramTags(path, "service_provider"), std::vector<std::string>{"Marlevo Provider"});
}

}  // namespace

}  // namespace sdt_processor_test
