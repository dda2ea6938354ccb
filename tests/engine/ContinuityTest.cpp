/*
 * Checks how an input container follows the continuity counter of each PID, and what a break does
 * to the PID's record and to the unit being collected. Packets are built from short specifications
 * and handed to HandlePacket one at a time; the results are read from Pid(), from Reassembly() or
 * from recording analysers. A longer test sends one mixed stream through two containers, with and
 * without an output, and compares them after each packet. The last tests cover null packets,
 * broken units, ignored PIDs and the limit on outputs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/TSInputContainer.h"
#include "tests/engine/RecordingAnalysers.h"
#include "tests/engine/StreamTools.h"

namespace {

constexpr int kPid = 0x100;

// The tables fill this by position, as in {4, 1, false, false, 2} for a scrambled packet, so the
// order of the fields must stay.
struct CPacketSpec {
    int counter;
    int adaptationFieldControl = 1;  // 1 payload, 2 adaptation field only, 3 both
    bool unitStart = false;
    bool discontinuity = false;
    int scrambling = 0;  // transport_scrambling_control
};

// Builds one 188-byte packet, with 0xAA wherever nothing else is written. The PID must fit in 13
// bits, or it would spill into the flags of byte 1.
std::vector<uint8_t> BuildPacket(const CPacketSpec& spec, int pid = kPid)
{
    std::vector<uint8_t> packet(188, 0xAA);
    packet[0] = 0x47;
    packet[1] = static_cast<uint8_t>((spec.unitStart ? 0x40 : 0) | (pid >> 8));
    packet[2] = static_cast<uint8_t>(pid & 0xFF);
    packet[3] = static_cast<uint8_t>((spec.scrambling << 6) | (spec.adaptationFieldControl << 4) | (spec.counter & 0x0F));
    int at = 4;
    if (spec.adaptationFieldControl & 2) {
        // Alone, the adaptation field takes the whole packet: one length byte and 183 more. Beside
        // payload it holds just the flags byte, which leaves 188 - 6 = 182 bytes of payload.
        const int length = spec.adaptationFieldControl == 2 ? 183 : 1;
        packet[4] = static_cast<uint8_t>(length);
        packet[5] = spec.discontinuity ? 0x80 : 0x00;
        // The stuffing starts after the flags byte; with a length of 1 the range is empty.
        std::fill(packet.begin() + 6, packet.begin() + 5 + length, 0xFF);
        at = 5 + length;
    }
    if ((spec.adaptationFieldControl & 1) && spec.unitStart) {
        // A PES start with open length, so that payload keeps collecting.
        const uint8_t start[] = {0, 0, 1, 0xE0, 0, 0, 0x80, 0, 0};
        std::copy(std::begin(start), std::end(start), packet.begin() + at);
    }
    return packet;
}

struct ContinuityCase {
    const char* name;
    const char* why;
    std::vector<CPacketSpec> packets;
    int expectedErrors;
};

class ContinuityTable : public ::testing::TestWithParam<ContinuityCase> {};

// Each case gets a fresh container, so its first packet has nothing before it to be compared with.
TEST_P(ContinuityTable, CountsOnlyTrueBreaks)
{
    const ContinuityCase& c = GetParam();
    CTSInputContainer input(nullptr, "continuity");
    input.SetSettings(CInputSettings{});
    input.MarkPidReferenced(kPid);
    for (const CPacketSpec& spec : c.packets) {
        const auto packet = BuildPacket(spec);
        input.HandlePacket(packet.data());
    }
    EXPECT_EQ(input.Pid(kPid).continuityErrors, c.expectedErrors) << c.why;
}

// A payload packet that opens a new unit; BuildPacket gives it a PES header.
CPacketSpec Start(int counter)
{
    return {counter, 1, true};
}
CPacketSpec Data(int counter)
{
    return {counter};
}
// No payload, so in a legal stream it repeats the counter of the packet before it.
CPacketSpec AdaptationOnly(int counter, bool discontinuity = false)
{
    return {counter, 2, false, discontinuity};
}
// Carries both an adaptation field, needed for the discontinuity flag, and payload.
CPacketSpec Discontinuous(int counter)
{
    return {counter, 3, false, true};
}

// After a break the received counter becomes the new reference, which fixes the expected counts. A
// gap 4, 6, 7 is one error, since 7 follows 6. The swap 3, 5, 4, 6 is three: 5 is not 4, 4 is not
// 6 and 6 is not 5. An adaptation-only packet that wrongly advances to 4 also sets the reference,
// so the payload with 5 after it is in step.
INSTANTIATE_TEST_SUITE_P(
    Iso13818, ContinuityTable,
    ::testing::Values(
        ContinuityCase{"InOrderThroughTheWrap", "the counter runs 14, 15, 0, 1",
                       {Start(14), Data(15), Data(0), Data(1)}, 0},
        ContinuityCase{"OneDuplicate", "one duplicate packet is legal", {Start(3), Data(4), Data(4), Data(5)}, 0},
        ContinuityCase{"DuplicateOfAUnitStart", "the duplicate of a unit start is legal too",
                       {Start(3), Start(3), Data(4)}, 0},
        ContinuityCase{"TwoDuplicates", "a second repeat is an error", {Start(3), Data(4), Data(4), Data(4), Data(5)},
                       1},
        ContinuityCase{"Gap", "a lost packet", {Start(3), Data(4), Data(6), Data(7)}, 1},
        ContinuityCase{"OneBelow", "the counter one below the last is a break, not a skip",
                       {Start(5), Data(6), Data(5)}, 1},
        ContinuityCase{"Reordered", "two packets swapped", {Start(3), Data(5), Data(4), Data(6)}, 3},
        ContinuityCase{"NoPayloadKeepsTheCounter", "adaptation-only packets repeat the counter",
                       {Start(3), AdaptationOnly(3), AdaptationOnly(3), Data(4)}, 0},
        ContinuityCase{"NoPayloadAdvancing", "an adaptation-only packet must not advance it",
                       {Start(3), AdaptationOnly(4), Data(5)}, 1},
        ContinuityCase{"DiscontinuityIndicator", "a set discontinuity_indicator allows a new counter",
                       {Start(3), Data(4), Discontinuous(11), Data(12)}, 0},
        ContinuityCase{"DiscontinuityWithoutPayload", "also on an adaptation-only packet",
                       {Start(3), AdaptationOnly(9, true), Data(10)}, 0},
        ContinuityCase{"FirstPacketSetsTheCounter", "nothing to compare the first packet with",
                       {Data(9), Data(10)}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// What the panes read of a PID after each packet: the packet number, the
// interval count, and the scrambling and adaptation bits of the last packet with
// more than a few payload bytes (an adaptation-only packet shows nothing).
TEST(Continuity, PidRecordFollowsEveryPacket)
{
    struct CStep {
        const char* what;
        CPacketSpec packet;
        int shownScrambling;
        int shownAdaptationFieldControl;
        int scramblingByte;
    };
    const std::vector<CStep> steps = {
        {"a unit start", Start(0), 0, 1, 0},
        {"payload in step", Data(1), 0, 1, 0},
        {"payload behind a short adaptation field", {2, 3}, 0, 3, 0},
        {"payload alone again", Data(3), 0, 1, 0},
        {"scrambled with the even key", {4, 1, false, false, 2}, 2, 1, 2},
        {"in the clear again", Data(5), 0, 1, 0},
        {"adaptation field only", AdaptationOnly(5), 0, 1, 0},
        {"payload after it", Data(6), 0, 1, 0},
    };
    CTSInputContainer input(nullptr, "record");
    input.SetSettings(CInputSettings{});
    CRecordingAnalysers analysers;
    input.SetAnalysers(&analysers);
    input.MarkPidReferenced(kPid);
    for (size_t i = 0; i < steps.size(); ++i) {
        const CStep& step = steps[i];
        // Cleared before each packet, so that a value other than 0 afterwards comes from this
        // packet.
        input.Pid(kPid).refresh = 0;
        input.HandlePacket(BuildPacket(step.packet).data());
        const CPidRecord& record = input.Pid(kPid);
        EXPECT_EQ(record.presence, 1) << step.what;
        EXPECT_EQ(record.lastPacketNumber, i) << step.what;
        EXPECT_EQ(record.packetsInInterval, i + 1) << step.what;
        EXPECT_EQ(record.shownScrambling, step.shownScrambling) << step.what;
        EXPECT_EQ(record.shownAdaptationFieldControl, step.shownAdaptationFieldControl) << step.what;
        EXPECT_EQ(record.scramblingByte, step.scramblingByte) << step.what;
        // The first packet makes the PID present; later ones change what is shown.
        const bool changed = i == 0 || step.scramblingByte != steps[i - 1].scramblingByte;
        EXPECT_EQ(record.refresh != 0, changed) << step.what;
    }
    EXPECT_EQ(input.Pid(kPid).continuityErrors, 0);

    // A clear packet ends the crypto phases, unless the ECMs time them.
    input.Pid(kPid).evenPhaseMs = 40.0;
    input.HandlePacket(BuildPacket(Data(7)).data());
    EXPECT_EQ(input.Pid(kPid).evenPhaseMs, 0.0);
    // With the parity set, the same kind of clear packet must leave the phase as it is.
    input.Pid(kPid).ecmParity = 2;
    input.Pid(kPid).evenPhaseMs = 40.0;
    input.HandlePacket(BuildPacket(Data(8)).data());
    EXPECT_EQ(input.Pid(kPid).evenPhaseMs, 40.0);

    // The unit holds every clear payload byte: six whole payloads, one behind a
    // two-byte adaptation field, two more; the scrambled one is left out.
    input.HandlePacket(BuildPacket(Start(9)).data());
    ASSERT_EQ(analysers.m_pesLengths[kPid].size(), 1u);
    // The packets with counters 0, 1, 3, 5, 6, 7 and 8 give 184 bytes each and the one with
    // counter 2 gives 182, together 1470.
    EXPECT_EQ(analysers.m_pesLengths[kPid][0], 184u * 7 + 182u);
}

// An adaptation field alone carrying a PCR (27 MHz units), optionally flagged discontinuous.
std::vector<uint8_t> PcrPacket(int counter, uint64_t pcr, bool discontinuity = false, int pid = kPid)
{
    std::vector<uint8_t> packet = BuildPacket(AdaptationOnly(counter, discontinuity), pid);
    // Rewrites the flags byte, so the discontinuity bit has to be set again beside the PCR flag.
    // The 183-byte field has room for the six PCR bytes behind it.
    packet[5] = static_cast<uint8_t>((discontinuity ? 0x80 : 0x00) | 0x10);
    streamtools::WritePcrField(packet.data() + 6, pcr);
    return packet;
}

// With an output attached every packet goes the whole way through the analysis;
// without, the common ones are taken short. Both must leave the same records,
// counters, PCRs, bitrate and units behind, packet by packet.
TEST(Continuity, ShortPathsLeaveWhatTheFullAnalysisLeaves)
{
    constexpr int kOther = 0x101;
    constexpr int kUnreferenced = 0x102;
    constexpr int kNull = 0x1FFF;
    // 108000 ticks of 27 MHz are 4 ms.
    constexpr uint64_t kPcrStep = 27'000'000 / 250;  // ten packets of a 4.7 Mbit/s stream
    std::vector<std::vector<uint8_t>> packets;
    int counter = 0;
    int otherCounter = 0;
    uint64_t pcr = 0;
    // Each group sends one unit on kPid, a packet on each of three other PIDs and one PCR. The
    // special cases come round every 40 groups, so each occurs ten times in 400.
    for (int group = 0; group < 400; ++group) {
        packets.push_back(BuildPacket(Start(counter++ & 0x0F)));
        for (int i = 0; i < 6; ++i) {
            packets.push_back(BuildPacket(Data(counter++ & 0x0F)));
            // The copy leaves the running counter alone, so the next packet continues as if it had
            // been sent once.
            if (group % 40 == 29 && i == 2)  // one legal duplicate
                packets.push_back(packets.back());
        }
        packets.push_back(BuildPacket(Data(otherCounter++ & 0x0F), kOther));
        packets.push_back(BuildPacket(Data(group & 0x0F), kNull));
        // Alternates payload and adaptation-only packets, so that both kinds are compared on a PID
        // that is not referenced.
        const CPacketSpec unreferenced = group % 2 == 0 ? Data(group & 0x0F) : AdaptationOnly(group & 0x0F);
        packets.push_back(BuildPacket(unreferenced, kUnreferenced));
        // The PCR repeats the counter of the packet before it, as it must without payload.
        pcr += kPcrStep;
        // The running counter already names the next packet, so the last one sent is one below it.
        const int shown = (counter - 1) & 0x0F;
        switch (group % 40) {
        case 7:  // a discontinuity with a new counter and a new time base
            pcr += 27'000'000;
            // The flagged packet carries 2, so the next unit start with 3 follows it in step.
            counter = 3;
            packets.push_back(PcrPacket(2, pcr, true));
            break;
        case 13:  // a counter that does not repeat: an error
            // Flipping two bits gives a value that always differs from the expected one, for
            // example 3 instead of 6. The counter then goes on from there, 4 in the example, so
            // the bad packet is the one error.
            packets.push_back(PcrPacket(shown ^ 0x05, pcr));
            counter = (shown ^ 0x05) + 1;
            break;
        case 21:  // the PCR on the other PID, between its payloads
            packets.push_back(PcrPacket((otherCounter - 1) & 0x0F, pcr, false, kOther));
            break;
        default:
            packets.push_back(PcrPacket(shown, pcr));
            break;
        }
    }

    // The output does nothing with its packets; being attached is what matters. It and the
    // analysers are declared before the containers and so outlive them.
    struct CNullOutput : CAttachedOutput {
        int SourceInputId() const override { return 0; }
        void ProcessInputPacket(const uint8_t*, int) override {}
        void FilterInputPacket(int, const TSPacketHeader&, uint64_t, const uint8_t*, int) override {}
    } output;
    CRecordingAnalysers shortAnalysers;
    CRecordingAnalysers fullAnalysers;
    CTSInputContainer shortRoad(nullptr, "short");
    CTSInputContainer fullRoad(nullptr, "full");
    for (CTSInputContainer* input : {&shortRoad, &fullRoad}) {
        input->SetSettings(CInputSettings{});
        input->MarkPidReferenced(kPid);
        input->MarkPidReferenced(kOther);
    }
    shortRoad.SetAnalysers(&shortAnalysers);
    fullRoad.SetAnalysers(&fullAnalysers);
    fullRoad.AttachOutput(&output);
    // Compared after each packet rather than at the end, so a failure names the first packet at
    // which the two differ.
    for (size_t i = 0; i < packets.size(); ++i) {
        shortRoad.HandlePacket(packets[i].data());
        fullRoad.HandlePacket(packets[i].data());
        for (int pid : {kPid, kOther, kUnreferenced, kNull}) {
            const CPidRecord& a = shortRoad.Pid(pid);
            const CPidRecord& b = fullRoad.Pid(pid);
            ASSERT_EQ(a.lastPacketNumber, b.lastPacketNumber) << "packet " << i << " PID " << pid;
            ASSERT_EQ(a.packetsInInterval, b.packetsInInterval) << "packet " << i << " PID " << pid;
            ASSERT_EQ(a.lastPcr, b.lastPcr) << "packet " << i << " PID " << pid;
            ASSERT_EQ(a.continuityErrors, b.continuityErrors) << "packet " << i << " PID " << pid;
            ASSERT_EQ(a.shownAdaptationFieldControl, b.shownAdaptationFieldControl) << "packet " << i;
            ASSERT_EQ(a.refresh, b.refresh) << "packet " << i << " PID " << pid;
            const CPidReassembly* ua = shortRoad.Reassembly(pid);
            const CPidReassembly* ub = fullRoad.Reassembly(pid);
            // Both must have a reassembly or neither, and this has to hold before either pointer
            // is used below.
            ASSERT_EQ(ua == nullptr, ub == nullptr) << "packet " << i;
            if (ua != nullptr) {
                ASSERT_EQ(ua->lastContinuityCounter, ub->lastContinuityCounter) << "packet " << i << " PID " << pid;
                ASSERT_EQ(ua->duplicateSeen, ub->duplicateSeen) << "packet " << i << " PID " << pid;
                ASSERT_EQ(ua->discard, ub->discard) << "packet " << i << " PID " << pid;
                ASSERT_EQ(ua->Collected(), ub->Collected()) << "packet " << i << " PID " << pid;
            }
        }
        ASSERT_EQ(shortRoad.PcrPid(), fullRoad.PcrPid()) << "packet " << i;
        ASSERT_EQ(shortRoad.BitrateKbps(), fullRoad.BitrateKbps()) << "packet " << i;
        ASSERT_EQ(shortRoad.PacingInterval(), fullRoad.PacingInterval()) << "packet " << i;
    }
    // Two containers that did nothing would also agree. These checks make sure that the stream
    // really produced errors, PCRs on the second PID and finished units.
    EXPECT_EQ(shortRoad.PcrPid(), kPid);
    EXPECT_GT(shortRoad.Pid(kPid).continuityErrors, 0);
    EXPECT_GT(shortRoad.Pid(kOther).lastPcr, 0u);
    EXPECT_EQ(shortAnalysers.m_pesLengths[kPid], fullAnalysers.m_pesLengths[kPid]);
    // There is one unit start in each of the 400 groups; some units are lost to the breaks, and
    // the last one is never followed by a start.
    EXPECT_GT(shortAnalysers.m_pesLengths[kPid].size(), 300u);
}

TEST(Continuity, NullPacketsAreCheckedOnlyWhenAsked)
{
    for (int check : {0, 1}) {
        CTSInputContainer input(nullptr, "null");
        CInputSettings settings;
        settings.checkNullPidCcErrors = check;
        input.SetSettings(settings);
        input.MarkPidReferenced(0x1FFF);
        // From 0 to 5 and from 5 to 9 are two breaks, which count only with the setting on.
        for (int counter : {0, 5, 9})
            input.HandlePacket(BuildPacket(Data(counter), 0x1FFF).data());
        EXPECT_EQ(input.Pid(0x1FFF).continuityErrors, check ? 2 : 0);
    }
}

TEST(Continuity, BreakInsideAUnitDropsThatUnitOnly)
{
    CTSInputContainer input(nullptr, "units");
    input.SetSettings(CInputSettings{});
    CRecordingAnalysers analysers;
    input.SetAnalysers(&analysers);
    input.MarkPidReferenced(kPid);
    // Counter 2 is missing inside the first unit. The start with 6 is there to close the second
    // unit, and its own unit stays open.
    const std::vector<CPacketSpec> packets = {Start(0), Data(1), Data(3), Start(4), Data(5), Start(6)};
    for (const CPacketSpec& spec : packets)
        input.HandlePacket(BuildPacket(spec).data());
    // Units: [0 1 _ 3] broken, [4 5] whole (handed on at the start of 6).
    EXPECT_EQ(analysers.m_pes[kPid], 1);
    ASSERT_EQ(analysers.m_pesLengths[kPid].size(), 1u);
    EXPECT_EQ(analysers.m_pesLengths[kPid][0], 184u * 2);
}

// Scrambling bits say nothing about the bytes a gap took: a unit that lost packets is
// dropped even when a scrambled packet comes between the gap and the next start.
TEST(Continuity, AScrambledPacketAfterAGapDoesNotMendTheUnit)
{
    CTSInputContainer input(nullptr, "units");
    input.SetSettings(CInputSettings{});
    CRecordingAnalysers analysers;
    input.MarkPidReferenced(kPid);
    input.SetAnalysers(&analysers);
    // Its counter is 4, right after 3, so the scrambled packet is in step and adds no break of its
    // own.
    const CPacketSpec scrambled{4, 1, false, false, 2};
    const std::vector<CPacketSpec> packets = {Start(0), Data(1), Data(3), scrambled, Data(5), Start(6), Data(7), Start(8)};
    for (const CPacketSpec& spec : packets)
        input.HandlePacket(BuildPacket(spec).data());
    // Units: [0 1 _ 3 s 5] broken, [6 7] whole (handed on at the start of 8).
    EXPECT_EQ(analysers.m_pes[kPid], 1);
    ASSERT_EQ(analysers.m_pesLengths[kPid].size(), 1u);
    EXPECT_EQ(analysers.m_pesLengths[kPid][0], 184u * 2);
}

TEST(Continuity, IgnoredPidStillReachesTheOutputs)
{
    struct CCountingOutput : CAttachedOutput {
        int whole = 0;
        int filtered = 0;
        int sourceId = 7;
        int SourceInputId() const override { return sourceId; }
        void ProcessInputPacket(const uint8_t*, int) override { ++whole; }
        // Counts packets of kPid by the parsed header rather than by the raw bytes.
        void FilterInputPacket(int, const TSPacketHeader& header, uint64_t, const uint8_t*, int) override
        {
            filtered += header.pid == kPid ? 1 : 0;
        }
    } own, other;
    other.sourceId = 8;
    CTSInputContainer input(nullptr, "outputs");
    // The id matches the source of own but not that of other. An output with this input as its
    // source gets the whole packet through ProcessInputPacket, another one goes through
    // FilterInputPacket.
    input.m_id = 7;
    input.SetSettings(CInputSettings{});
    input.MarkPidReferenced(kPid);
    input.SetPidIgnored(kPid, true);
    input.AttachOutput(&own);
    input.AttachOutput(&other);
    for (int counter : {0, 5, 9})
        input.HandlePacket(BuildPacket(Data(counter)).data());
    EXPECT_EQ(own.whole, 3);
    EXPECT_EQ(other.filtered, 3);
    // The counters 0, 5, 9 would make two errors on a PID that is checked. An ignored PID is not
    // even marked present, though the outputs got its three packets.
    EXPECT_EQ(input.Pid(kPid).continuityErrors, 0);
    EXPECT_EQ(input.Pid(kPid).presence, 0);
}

// The eleventh output is refused through the return value, so a caller has to look at it.
TEST(Continuity, AtMostTenOutputsAttach)
{
    struct CNullOutput : CAttachedOutput {
        int SourceInputId() const override { return 0; }
        void ProcessInputPacket(const uint8_t*, int) override {}
        void FilterInputPacket(int, const TSPacketHeader&, uint64_t, const uint8_t*, int) override {}
    } outputs[11];
    CTSInputContainer input(nullptr, "outputs");
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(input.AttachOutput(&outputs[i]));
    EXPECT_FALSE(input.AttachOutput(&outputs[10]));
}

}  // namespace
