/*
 * Runs transport stream packets from memory through an input and builds the PES packets and video
 * headers the tests need. RunThroughInput feeds the input packet by packet, and the input calls
 * back into CEsTestAnalysers: PAT and PMT sections fill the table set and mark the PIDs they name,
 * and a PES packet is then analysed in the light of its PMT entry. A PES packet whose PID has no
 * entry yet is dropped, so the tables must come first in the stream. The header builders share
 * none of this state and write their fields through CFieldWriter.
 */
#include "tests/engine/EsMaterial.h"

#include <memory>

#include "engine/TSInputContainer.h"
#include "tests/engine/MemorySource.h"

namespace {
constexpr size_t kPacket = 188;
constexpr int kPatTableId = 0x00;
constexpr int kPmtTableId = 0x02;
// A PES packet of declared length without what follows it.
std::vector<uint8_t> Trimmed(std::vector<uint8_t> pes)
{
    // PES_packet_length counts the bytes after itself, so a declared 10 keeps 16 bytes. 0 means
    // that no length is declared, and everything is kept. The packet must have at least 6 bytes,
    // which PesPackets checks before the call.
    const size_t declared = (static_cast<size_t>(pes[4]) << 8) | pes[5];
    if (declared != 0 && declared + 6 < pes.size())
        pes.resize(declared + 6);
    return pes;
}

}  // namespace

void CEsTestAnalysers::OnSectionComplete(CTSInputContainer& input, const uint8_t* section, size_t length, int pid,
                                         bool megaframe)
{
    if (megaframe)
        return;
    m_tables.DispatchSection(section, length, pid, input.PacketCounter(), 0);
    if (section[0] != kPatTableId && section[0] != kPmtTableId)
        return;
    CPsiLockGuard guard(m_tables.PsiLock());
    for (const CPatProgram& program : m_tables.Pat().programs)
        if (program.programNumber != 0)
            input.MarkPidReferenced(program.pid);
    for (const CProgramEntry& program : m_tables.Programs())
        for (const CStreamEntry& stream : program.streams) {
            // Asked before the PID is marked: with the two steps swapped, no PID would ever be
            // recorded, and without the question a repeated PMT would record it again.
            if (!input.IsPidReferenced(stream.elementaryPid))
                m_streamPids.push_back(stream.elementaryPid);
            input.MarkPidReferenced(stream.elementaryPid);
        }
}

void CEsTestAnalysers::OnPesComplete(CTSInputContainer&, const uint8_t* pes, size_t length, int pid)
{
    CEsStreamContext context;
    {
        // The entry belongs to the table set and is used only under its lock. The block ends
        // before AnalysePes, which runs without the lock.
        CPsiLockGuard guard(m_tables.PsiLock());
        const CStreamEntry* entry = m_tables.FindServiceEntry(pid);
        if (entry == nullptr)
            return;
        context = CEsStreamContext::FromPmt(entry->streamType, entry->descriptors.data(), entry->descriptors.size());
    }
    m_es.AnalysePes(pes, length, pid, context);
}

void CEsTestAnalysers::OnAnalysisReset(CTSInputContainer&)
{
    m_tables.ResetPsi();
    m_es.Reset();
}

namespace estest {

void RunThroughInput(const std::vector<uint8_t>& stream, CInputAnalysers& analysers)
{
    CTSInputContainer input(nullptr, "material");
    input.SetSettings(CInputSettings{});
    input.SetAnalysers(&analysers);
    if (input.Open(nullptr, std::make_unique<CMemorySource>(stream), false) != 1)
        return;
    uint8_t packet[kPacket];
    while (input.Reader().ReadPacket(packet) == static_cast<int>(kPacket))
        input.HandlePacket(packet);
}

std::vector<std::vector<uint8_t>> PesPackets(const std::vector<uint8_t>& stream, int pid)
{
    std::vector<std::vector<uint8_t>> packets;
    std::vector<uint8_t> collecting;
    bool started = false;
    for (size_t at = 0; at + kPacket <= stream.size(); at += kPacket) {
        const uint8_t* p = stream.data() + at;
        if (((p[1] & 0x1F) << 8 | p[2]) != pid || !(p[3] & 0x10))
            continue;
        size_t payload = 4;
        // The adaptation field's length byte does not count itself: 7 puts the payload at 4 + 1 +
        // 7 = 12.
        if (p[3] & 0x20)
            payload += 1 + p[4];
        if (payload >= kPacket)
            continue;
        if (p[1] & 0x40) {
            if (started && collecting.size() >= 6)
                packets.push_back(Trimmed(collecting));
            collecting.clear();
            started = true;
        }
        if (started)
            collecting.insert(collecting.end(), p + payload, p + kPacket);
    }
    return packets;  // the last, possibly cut, packet is left out
}

std::vector<uint8_t> MakePes(uint8_t streamId, const std::vector<uint8_t>& payload)
{
    // A payload of 10 bytes gives 13. The field has 16 bits, so the payload may have at most 65532
    // bytes.
    const size_t length = payload.size() + 3;  // optional header of three bytes, no fields
    std::vector<uint8_t> pes = {0x00, 0x00, 0x01, streamId, static_cast<uint8_t>(length >> 8),
                                static_cast<uint8_t>(length & 0xFF), 0x80, 0x00, 0x00};
    pes.insert(pes.end(), payload.begin(), payload.end());
    return pes;
}

std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

CFieldWriter& CFieldWriter::Bits(uint64_t value, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        m_current = static_cast<uint8_t>((m_current << 1) | ((value >> i) & 1u));
        if (++m_used == 8) {
            m_bytes.push_back(m_current);
            m_current = 0;
            m_used = 0;
        }
    }
    return *this;
}

CFieldWriter& CFieldWriter::Ue(uint32_t value)
{
    // Writes value + 1 behind as many zeros as it has bits after its first one: 3 becomes 4,
    // binary 100, and is written as 00100. The 64-bit sum keeps the largest value from wrapping to
    // 0.
    const uint64_t coded = static_cast<uint64_t>(value) + 1;
    int length = 0;
    while ((coded >> length) > 1)
        ++length;
    Bits(0, length);
    return Bits(coded, length + 1);
}

CFieldWriter& CFieldWriter::Se(int32_t value)
{
    // Positive values take the odd codes and the rest the even ones: 1, -1 and 2 become 1, 2 and
    // 3, and 0 stays 0.
    return Ue(value > 0 ? static_cast<uint32_t>(2 * value - 1) : static_cast<uint32_t>(-2 * value));
}

CFieldWriter& CFieldWriter::Bytes(const std::vector<uint8_t>& bytes)
{
    for (uint8_t b : bytes)
        Bits(b, 8);
    return *this;
}

std::vector<uint8_t> CFieldWriter::Done(bool stopBit) const
{
    std::vector<uint8_t> out = m_bytes;
    // With bits 101 pending, the stop bit gives 10110000. On a byte boundary it needs a byte of
    // its own, 0x80.
    if (stopBit)
        out.push_back(static_cast<uint8_t>((m_current << (8 - m_used)) | (0x80u >> m_used)));
    else if (m_used != 0)
        out.push_back(static_cast<uint8_t>(m_current << (8 - m_used)));
    return out;
}

std::vector<uint8_t> SequenceHeader(int width, int height, int aspect, int frameRateCode, int bitRateValue)
{
    CFieldWriter w;
    w.Bytes({0x00, 0x00, 0x01, 0xB3});
    w.Bits(width, 12).Bits(height, 12).Bits(aspect, 4).Bits(frameRateCode, 4);
    w.Bits(bitRateValue, 18).Bits(1, 1).Bits(112, 10).Bits(0, 1).Bits(0, 1).Bits(0, 1);
    return w.Done();
}

std::vector<uint8_t> SequenceExtension(int profileAndLevel, int progressive, int chroma, int rateN, int rateD)
{
    CFieldWriter w;
    w.Bytes({0x00, 0x00, 0x01, 0xB5});
    w.Bits(1, 4).Bits(profileAndLevel, 8).Bits(progressive, 1).Bits(chroma, 2).Bits(0, 2).Bits(0, 2);
    w.Bits(0, 12).Bits(1, 1).Bits(0, 8).Bits(0, 1).Bits(rateN, 2).Bits(rateD, 5);
    return w.Done();
}

std::vector<uint8_t> H264Sps(const CSpsFields& f)
{
    CFieldWriter w;
    w.Bits(f.profile, 8).Bits(0, 8).Bits(f.level, 8).Ue(0);
    if (f.profile >= 100) {
        w.Ue(f.chroma);
        if (f.chroma == 3)
            w.Bits(0, 1);  // separate_colour_plane_flag
        w.Ue(0).Ue(0).Bits(0, 1).Bits(0, 1);
    }
    w.Ue(0).Ue(0).Ue(2).Ue(1).Bits(0, 1);
    // Sizes are stored less one: 120 macroblocks are written as 119 and make 1920 columns.
    w.Ue(f.widthMbs - 1).Ue(f.heightMapUnits - 1).Bits(f.frameMbsOnly, 1);
    if (!f.frameMbsOnly)
        w.Bits(1, 1);  // mb_adaptive_frame_field_flag
    w.Bits(1, 1);      // direct_8x8_inference_flag
    const bool crop = f.cropRight != 0 || f.cropBottom != 0;
    w.Bits(crop ? 1 : 0, 1);
    if (crop)
        w.Ue(0).Ue(f.cropRight).Ue(0).Ue(f.cropBottom);
    w.Bits(0, 1);  // vui_parameters_present_flag
    return w.Done(true);
}

}  // namespace estest
