// The per-packet analysis of an input: outputs first, then PCR and bitrate,
// per-PID counters, scrambling phases, continuity, and the reassembly of PSI
// sections and PES packets. Runs on the input thread only.
#include <cstdint>
#include <cstring>

#include "engine/PsiTableSet.h"
#include "engine/TSInputContainer.h"

namespace {

constexpr uint8_t kSyncByte = 0x47;
constexpr int kHeaderSize = 4;
constexpr size_t kWholePayload = 188 - kHeaderSize;
constexpr int kPcrFlag = 0x10;
constexpr int kDiscontinuityFlag = 0x80;
constexpr int kMinPcrAdaptationLength = 7;  // flags byte + 6 PCR bytes
constexpr int kCountedMinPayload = 7;       // a packet with more payload is "counted"
constexpr uint16_t kMipPid = 0x15;
constexpr int kMaxMipSecondByte = 184;
constexpr uint8_t kStuffingByte = 0xFF;
constexpr int kSectionHeaderBytes = 3;
constexpr int kPesHeaderBytes = 6;

// The twelve bits of section_length after table_id and the three flag bits.
int SectionLengthAt(const uint8_t* section)
{
    return ((section[1] & 0x0F) << 8) | section[2];
}

bool StartsWithPesPrefix(const uint8_t* data, size_t size)
{
    return size >= 3 && data[0] == 0 && data[1] == 0 && data[2] == 1;
}

// Where a PES packet whose first `size` (six or more) bytes are `data` ends; a
// packet without a length of its own, or no PES packet at all, ends only at the
// next unit start.
size_t PesEnd(const uint8_t* data, size_t size)
{
    if (!StartsWithPesPrefix(data, size))
        return SIZE_MAX;
    const size_t pesLength = (static_cast<size_t>(data[4]) << 8) | data[5];
    return pesLength != 0 ? pesLength + kPesHeaderBytes : SIZE_MAX;
}

// Every field of the header; the per-packet road reads the few it needs
// straight from the bytes and builds this only where a whole header is wanted.
TSPacketHeader HeaderOf(const uint8_t* packet)
{
    TSPacketHeader header;
    header.syncByte = packet[0];
    header.transportErrorIndicator = (packet[1] & 0x80) ? 1 : 0;
    header.payloadUnitStartIndicator = (packet[1] & 0x40) ? 1 : 0;
    header.transportPriority = (packet[1] & 0x20) ? 1 : 0;
    header.pid = static_cast<uint16_t>(((packet[1] & 0x1F) << 8) | packet[2]);
    header.transportScramblingControl = static_cast<uint8_t>(packet[3] >> 6);
    header.adaptationFieldControl = static_cast<uint8_t>((packet[3] >> 4) & 0x03);
    header.continuityCounter = static_cast<uint8_t>(packet[3] & 0x0F);
    return header;
}

// A packet (no error, no unit start, not scrambled, payload only) of a
// referenced PID, taken whole where it continues in step the PES packet that
// `unit` collects and `record` needs nothing but its counters: what the full
// road would do with it, done at once. False: the full road takes the packet.
[[gnu::always_inline]] inline bool TakePesMiddle(CPidReassembly* unit, CPidRecord& record, uint64_t packetNumber,
                                                const uint8_t* packet)
{
    if (unit == nullptr || unit->kind != EUnitKind::Pes || unit->discard || !unit->hasBuffer)
        return false;
    const int counter = packet[3] & 0x0F;
    const int last = unit->lastContinuityCounter;
    const size_t after = unit->Collected() + kWholePayload;
    if (last < 0 || counter != ((last + 1) & 0x0F) || after >= unit->pesEnd || after > unit->unit.capacity())
        return false;
    if (record.presence != 1 || record.packetsInInterval == 0 || record.lastScrambling != 0 ||
        record.scramblingByte != 0)
        return false;
    if (record.ecmParity == 0) {
        record.evenPhaseMs = 0.0;
        record.oddPhaseMs = 0.0;
    }
    record.lastPacketNumber = packetNumber;
    ++record.packetsInInterval;
    record.shownScrambling = 0;
    record.shownAdaptationFieldControl = 1;
    unit->duplicateSeen = false;
    unit->lastContinuityCounter = counter;
    unit->unit.appendFixed<kWholePayload>(packet + kHeaderSize);
    ++unit->appends;
    return true;
}

}  // namespace

// A packet (no error, no unit start, adaptation field only) of a referenced PID
// whose counter repeats the last one, as it must without payload, and whose
// adaptation field raises no discontinuity: the PCR carriers between payloads.
// What the full road does with it, done at once: the record's counters, the PCR,
// the counter kept. False: the full road takes the packet.
inline bool CTSInputContainer::TakeAdaptationOnly(int pid, const uint8_t* packet)
{
    CPidReassembly* unit = m_reassembly[pid].get();
    CPidRecord& record = m_pids[pid];
    const int counter = packet[3] & 0x0F;
    if (unit == nullptr || unit->lastContinuityCounter != counter || record.presence != 1 ||
        record.packetsInInterval == 0)
        return false;
    const int adaptationLength = packet[4];
    if (adaptationLength > 0 && (packet[5] & kDiscontinuityFlag) != 0)
        return false;
    const bool pcrPresent = adaptationLength >= kMinPcrAdaptationLength && (packet[5] & kPcrFlag) != 0;
    if (pcrPresent && m_pcrPid == -1)
        return false;  // the full road chooses the bitrate PID
    record.lastPacketNumber = m_packetCounter;
    ++record.packetsInInterval;
    if (pcrPresent && adaptationLength <= static_cast<int>(kWholePayload) - 1)
        MeasurePcr(pid, packet + kHeaderSize, false);
    unit->duplicateSeen = false;
    return true;
}

// Outputs see the sync byte and the PID of the header.
void CTSInputContainer::FeedOutputs(int pid, const uint8_t* packet, int length)
{
    TSPacketHeader header;
    header.syncByte = packet[0];
    header.pid = static_cast<uint16_t>(pid);
    for (int i = 0; i < m_outputCount; ++i) {
        CAttachedOutput* output = m_outputs[i];
        if (output->SourceInputId() == m_id)
            output->ProcessInputPacket(packet, length);
        else
            output->FilterInputPacket(m_id, header, m_packetCounter, packet, length);
    }
}

void CTSInputContainer::ApplyMeterTiming()
{
    const int slice = m_settings.timeSliceMs;
    const int gate = m_settings.timeGateMs;
    if (slice != 0 && gate != 0 && gate / slice <= CTSBitrateMeter::kMaxSlicesPerGate)
        m_meter.SetTiming(slice, gate);
}

void CTSInputContainer::ChoosePcrPid(int pid)
{
    if (MayUseBitrateSource(EBitrateSource::Pid))
        Log(0, pid, "Using PID for calculating TS bitrate");
    m_referenced[pid] = 1;
    m_pcrPid = pid;
    ApplyMeterTiming();
    switch (m_settings.timeGateMode) {
    case 0:
        Log(0, -1, "Using MGB2 profile for bitrate calculation");
        break;
    case 1:
        Log(0, -1, "Using MGB1 profile for bitrate calculation");
        break;
    default:
        Log(0, -1, "Using MGB5@%dms,%ds profile for bitrate calculation", m_settings.timeSliceMs,
            m_settings.timeGateMs / 1000);
        break;
    }
}

// A packet with more than a few payload bytes shows its scrambling bits; a
// change of the bits ends a crypto phase.
inline void CTSInputContainer::TrackScrambling(CPidRecord& record, int scrambling, int adaptationControl)
{
    if (scrambling != record.lastScrambling)
        SwitchScrambling(record, scrambling);
    record.shownScrambling = static_cast<uint8_t>(scrambling);
    record.shownAdaptationFieldControl = static_cast<uint8_t>(adaptationControl);
    if (scrambling != record.scramblingByte) {
        record.scramblingByte = static_cast<uint8_t>(scrambling);
        record.refresh = 1;
    }
}

void CTSInputContainer::SwitchScrambling(CPidRecord& record, int scrambling)
{
    if (record.lastScrambling != -1 && m_bitrateKbps != 0.0) {
        const double packetMs = 1504.0 / (m_bitrateKbps * 1000.0) * 1000.0;
        if (record.lastScrambling == 2 && record.switchToEven != 0 && m_packetCounter >= record.switchToEven)
            record.evenPhaseMs = static_cast<double>(m_packetCounter - record.switchToEven) * packetMs;
        else if (record.lastScrambling == 3 && record.switchToOdd != 0 && m_packetCounter >= record.switchToOdd)
            record.oddPhaseMs = static_cast<double>(m_packetCounter - record.switchToOdd) * packetMs;
    }
    record.lastScrambling = scrambling;
    if (scrambling == 2)
        record.switchToEven = m_packetCounter;
    else if (scrambling == 3)
        record.switchToOdd = m_packetCounter;
}

void CTSInputContainer::MeasurePcr(int pid, const uint8_t* adaptation, bool discontinuity)
{
    const uint64_t pcr = PcrFieldToMicroseconds(adaptation + 2);
    m_pids[pid].lastPcr = pcr;
    if (pid != m_pcrPid)
        return;
    bool resetRequest = false;
    // A file is paced by its PCRs only while they are its bitrate source.
    const bool pace = m_fileSource && MayUseBitrateSource(EBitrateSource::Pid);
    const bool averageDue = m_meter.Update(m_packetCounter, pcr, discontinuity, pace, resetRequest);
    if (averageDue && !resetRequest) {
        // The placeholder of a history too short to average is never published,
        // nor does the PCR measurement replace a bitrate the device states or measures.
        if (!m_meter.HasAverage() || !MayUseBitrateSource(EBitrateSource::Pid))
            return;
        if (m_fileSource && m_pacingInterval == 0) {
            m_bitrateKbps = m_meter.Bitrate();
            m_packetsSincePacing = 0;
            ComputePacingInterval();
            ClearPacketsInInterval();
        } else if (m_fileSource) {
            UpdatePidBitrates();
            m_bitrateKbps = m_meter.Bitrate();
            ComputePacingInterval();
            m_packetsSincePacing = 0;
        } else {
            m_bitrateKbps = m_meter.Bitrate();
        }
    } else if (resetRequest) {
        for (int other = 0; other < kPidCount; ++other) {
            if (m_reassembly[other])
                m_reassembly[other]->discard = true;
        }
        m_packetsSincePacing = 0;
        ComputePacingInterval();
        ClearPacketsInInterval();
        m_hardwareRetrySuppressed = !m_bitrateActive;
    }
}

// ISO/IEC 13818-1: the counter advances with every packet that carries payload;
// packets without payload repeat it; one duplicate of a packet is legal; a set
// discontinuity_indicator allows a new counter. False: the packet is a legal
// duplicate and is not analysed further.
bool CTSInputContainer::CheckContinuity(CPidReassembly& unit, const TSPacketHeader& header, bool discontinuity)
{
    const int counter = header.continuityCounter;
    const bool hasPayload = (header.adaptationFieldControl & 1) != 0;
    const bool checked = !(header.pid == kNullPid && m_settings.checkNullPidCcErrors == 0);
    const int last = unit.lastContinuityCounter;
    if (checked && last != -1 && !discontinuity) {
        if (hasPayload && counter == last && !unit.duplicateSeen) {
            unit.duplicateSeen = true;
            return false;
        }
        const int expected = hasPayload ? (last + 1) % 16 : last;
        if (counter != expected) {
            ++m_pids[header.pid].continuityErrors;
            if (!header.payloadUnitStartIndicator) {
                unit.discard = true;
                m_pids[header.pid].packetsInInterval = 0;
                if (MayUseBitrateSource(EBitrateSource::Pid)) {
                    // The PCR measurement in use starts again; a device's bitrate stays.
                    m_pacingInterval = 0;
                    m_bitrateActive = false;
                }
                ApplyMeterTiming();
                m_meter.Reset();
            }
        }
    } else if (discontinuity && last != -1 && !header.payloadUnitStartIndicator) {
        const int expected = hasPayload ? (last + 1) % 16 : last;
        if (counter != expected)
            unit.discard = true;  // whatever was collected does not continue here
    }
    unit.duplicateSeen = false;
    unit.lastContinuityCounter = counter;
    return true;
}

// The most common packets that need no more than a look: the middle of a PES
// packet in step, an adaptation field alone in step, and a packet of a PID
// nobody refers to that carries neither an adaptation field (a PCR could choose
// it) nor the start of a program table. With outputs attached every packet goes
// the full road.
inline bool CTSInputContainer::TakeCommonPacket(const uint8_t* packet)
{
    if (packet[0] != kSyncByte || m_outputCount != 0)
        return false;
    const int pid = ((packet[1] & 0x1F) << 8) | packet[2];
    if (m_ignored[pid])
        return true;
    if (!m_referenced[pid])
        return (packet[3] & 0x20) == 0 && !((packet[1] & 0x40) && packet[4] == 0 && packet[5] == 2);
    if ((packet[1] & 0xC0) != 0 || pid == kNullPid)
        return false;
    if ((packet[3] & 0xF0) == 0x10)
        return TakePesMiddle(m_reassembly[pid].get(), m_pids[pid], m_packetCounter, packet);
    return (packet[3] & 0x30) == 0x20 && TakeAdaptationOnly(pid, packet);
}

void CTSInputContainer::HandlePacket(const uint8_t* packet)
{
    if (!TakeCommonPacket(packet))
        AnalysePacket(packet, CTSPacketReader::kPacketSize);
    ++m_packetCounter;
    // Every kHardwareRetryPackets packets, counted down rather than divided.
    if (--m_packetsToHardwareRetry == 0) {
        m_packetsToHardwareRetry = kHardwareRetryPackets;
        if (!m_bitrateActive && !m_hardwareRetrySuppressed)
            TryHardwareBitrate();
    }
    if (m_bitrateActive) {
        ++m_packetsSincePacing;
        if (m_pacingInterval != 0 && m_packetsSincePacing >= m_pacingInterval)
            PaceThread();
    }
    if (--m_packetsToQuietSweep == 0) {
        m_packetsToQuietSweep = kQuietSweepPackets;
        ReleaseQuietBuffers();
    }
}

// The header's fields are read from the bytes as they are needed; what is rare
// (a unit start, a continuity fault, a PCR, a new PID) leaves this path for a
// function of its own.
int CTSInputContainer::AnalysePacket(const uint8_t* packet, int length)
{
    if (length < static_cast<int>(CTSPacketReader::kPacketSize) || packet[0] != kSyncByte)
        return 0;
    const int pid = ((packet[1] & 0x1F) << 8) | packet[2];
    if (m_outputCount != 0)
        FeedOutputs(pid, packet, length);
    if (m_ignored[pid])
        return 0;
    // A packet flagged as damaged on its way is not analysed at all: one wrong
    // bit in it could choose the PCR PID or mark a PID referenced.
    if (packet[1] & 0x80)
        return 0;
    // No error, no unit start, not scrambled, payload only: most often the middle
    // of a PES packet, taken on a path of its own.
    if ((packet[1] & 0xC0) == 0 && (packet[3] & 0xF0) == 0x10 && pid != kNullPid && m_referenced[pid] &&
        length == static_cast<int>(CTSPacketReader::kPacketSize) && TakePesMiddle(m_reassembly[pid].get(), m_pids[pid], m_packetCounter, packet))
        return 1;
    const int flags = packet[1];
    const int scrambling = packet[3] >> 6;
    const int adaptationControl = (packet[3] >> 4) & 0x03;
    const bool hasAdaptation = (adaptationControl & 2) != 0;
    const int adaptationLength = hasAdaptation ? packet[4] : 0;
    const bool pcrPresent = hasAdaptation && adaptationLength >= kMinPcrAdaptationLength && (packet[5] & kPcrFlag);
    if (pcrPresent && m_pcrPid == -1)
        ChoosePcrPid(pid);
    const bool unitStart = (flags & 0x40) != 0;
    if (!m_referenced[pid]) {
        if (!(unitStart && packet[4] == 0 && packet[5] == 2))
            return 0;
        m_referenced[pid] = 1;
    }
    int payloadSize = length - kHeaderSize;
    if (adaptationControl == 3)
        payloadSize -= adaptationLength + 1;
    const bool counted = adaptationControl != 2 && payloadSize > kCountedMinPayload;
    CPidRecord& record = m_pids[pid];
    if (scrambling == 0 && counted && record.ecmParity == 0) {
        record.evenPhaseMs = 0.0;
        record.oddPhaseMs = 0.0;
    }
    record.lastPacketNumber = m_packetCounter;
    CPidReassembly* unitSlot = m_reassembly[pid].get();
    if (unitSlot == nullptr)
        unitSlot = (m_reassembly[pid] = std::make_unique<CPidReassembly>(pid)).get();
    CPidReassembly& unit = *unitSlot;
    if (record.presence != 1) {
        record.presence = 1;
        record.refresh = 1;
    }
    if (record.packetsInInterval++ == 0 && !m_countedListed[pid]) {
        m_countedListed[pid] = 1;
        m_countedPids.push_back(static_cast<uint16_t>(pid));
    }
    if (counted)
        TrackScrambling(record, scrambling, adaptationControl);
    if (adaptationControl == 0)
        return 1;
    if (pid == kNullPid && adaptationControl == 3)
        return 0;
    const uint8_t* payload = packet + kHeaderSize;
    bool discontinuity = false;
    if (hasAdaptation) {
        if (adaptationLength > 0) {
            discontinuity = (packet[5] & kDiscontinuityFlag) != 0;
            if (pcrPresent && adaptationLength <= length - kHeaderSize - 1)
                MeasurePcr(pid, packet + 4, discontinuity);
        }
        payload += adaptationLength + 1;
        if (adaptationControl == 2)
            payloadSize = 0;
    }
    // In step, the common case: the counter advanced by one on a packet with payload.
    const int counter = packet[3] & 0x0F;
    const int last = unit.lastContinuityCounter;
    if (last >= 0 && !discontinuity && (adaptationControl & 1) && counter == ((last + 1) & 0x0F)) {
        unit.duplicateSeen = false;
        unit.lastContinuityCounter = counter;
    } else if (!CheckContinuity(unit, HeaderOf(packet), discontinuity)) {
        return 1;
    }
    if (payloadSize < 1)
        return adaptationControl == 2 ? 1 : 0;
    if (!(adaptationControl & 1))
        return 1;
    // A scrambled payload is not collected. It leaves the discard flag alone: a unit
    // that lost packets to a gap stays dropped until the next unit start.
    if (scrambling != 0)
        return 1;
    if (unitStart) {
        if (pid == kNullPid)
            return 0;
        StartUnit(unit, HeaderOf(packet), payload, payloadSize);
    } else if (!unit.discard && ContinuesUnit(unit)) {
        // The middle of a PES packet, the most common payload of all, is only collected.
        const size_t after = unit.Collected() + static_cast<size_t>(payloadSize);
        if (unit.kind == EUnitKind::Pes && after < unit.pesEnd && after <= unit.unit.capacity() && unit.hasBuffer) {
            unit.unit.append(payload, static_cast<size_t>(payloadSize));
            ++unit.appends;
        } else {
            AppendPayload(unit, payload, payloadSize, nullptr);
        }
    }
    return 1;
}

// What the tables say a PID carries decides how its units are read: the PSI/SI
// PIDs, the PMTs and the network PID a PAT lists carry sections; a stream a PMT
// lists with a type carried in PES packets carries PES packets. Undecided for
// every other PID.
EUnitKind CTSInputContainer::UnitKindByRole(int pid)
{
    constexpr int kLastSiPid = 0x1F;
    constexpr int kPmtKind = 2;
    constexpr int kNitKind = 10;
    if (pid <= kLastSiPid || pid == kPsipBasePid)
        return EUnitKind::Psi;
    const CPidRecord& record = m_pids[pid];
    if (record.owningProgram == 0 && (record.kind == kPmtKind || record.kind == kNitKind))
        return EUnitKind::Psi;
    if (record.kind == CPsiTableSet::kPesKind && record.owningProgram > 0 &&
        CPsiTableSet::CarriesPes(record.streamTypeCode - CPsiTableSet::kStreamTypeCodeBase))
        return EUnitKind::Pes;
    return EUnitKind::Undecided;
}

// A PID's role decides for good. Without one, each unit start with enough bytes
// shows what its unit is, so a damaged start misleads only its own unit.
EUnitKind CTSInputContainer::DecideUnitKind(int pid, bool pesPrefix, int size, EUnitKind current)
{
    const EUnitKind role = UnitKindByRole(pid);
    if (role != EUnitKind::Undecided)
        return role;
    if (size <= 2)
        return current;
    return pesPrefix ? EUnitKind::Pes : EUnitKind::Psi;
}

int CTSInputContainer::StartUnit(CPidReassembly& unit, const TSPacketHeader& header, const uint8_t* payload,
                                 int size)
{
    const bool pesPrefix = StartsWithPesPrefix(payload, static_cast<size_t>(size));
    EUnitKind kind = DecideUnitKind(header.pid, pesPrefix, size, unit.kind);
    if (header.transportScramblingControl != 0 && (kind == EUnitKind::Pes || kind == EUnitKind::Psi))
        kind = static_cast<EUnitKind>(static_cast<int>(kind) + 1);
    const bool psi = kind == EUnitKind::Psi;
    if (psi && header.pid == kMipPid && size > 1 && payload[1] <= kMaxMipSecondByte) {
        unit.kind = kind;
        DispatchSection(payload, static_cast<size_t>(size), header.pid, true);
        return size;
    }
    const int pointer = psi ? payload[0] : 0;
    const int skip = psi ? pointer + 1 : 0;
    if (!unit.hasBuffer) {
        unit.hasBuffer = true;
    } else if (!unit.discard) {
        // The unit before this start ends as it was read.
        if (unit.kind == EUnitKind::Psi) {
            if (psi && pointer > 0 && skip <= size && ContinuesUnit(unit))
                AppendPayload(unit, payload + 1, pointer, nullptr);
        } else if (unit.Collected() > 0) {
            const size_t collected = unit.Collected();
            HandOnPes(unit, collected);
            WeighUnitBuffer(unit, collected);
        }
    }
    unit.kind = kind;
    unit.Restart();
    unit.appends = 0;
    // Nothing tells what this unit is, or a PES start is damaged: the unit is dropped.
    if (kind == EUnitKind::Undecided || (kind == EUnitKind::Pes && !pesPrefix)) {
        unit.discard = true;
        return 0;
    }
    if (skip >= size)
        return 0;
    if (psi && payload[skip] == kStuffingByte)
        return 0;
    if (psi && size - skip > 2)
        unit.expectedLength = SectionLengthAt(payload + skip);
    return AppendPayload(unit, payload + skip, size - skip, nullptr);
}

// Bytes that carry no unit start continue the unit being collected. A PSI unit
// whose sections all ended (exactly at a packet's end, or before stuffing) waits
// for a packet that starts a section: what comes before it is no section, and
// read as one it would give a table that is not in the stream.
inline bool CTSInputContainer::ContinuesUnit(const CPidReassembly& unit)
{
    return unit.kind != EUnitKind::Psi || unit.Collected() > 0;
}

int CTSInputContainer::AppendPayload(CPidReassembly& unit, const uint8_t* bytes, int count, bool* done)
{
    if (!unit.hasBuffer || unit.discard || count <= 0)
        return 0;
    if (unit.Collected() + static_cast<size_t>(count) > CPidReassembly::kMaxUnitBytes ||
        !MakeRoom(unit, static_cast<size_t>(count))) {
        // No legal unit is this long, or the input holds all it may: the unit is
        // dropped, its bytes given back, and the next start is waited for.
        ReleaseUnitBuffer(unit);
        unit.discard = true;
        return 0;
    }
    unit.unit.append(bytes, static_cast<size_t>(count));
    ++unit.appends;
    if (unit.kind == EUnitKind::Psi) {
        if (unit.expectedLength == 0 && unit.Collected() > 2)
            unit.expectedLength = SectionLengthAt(unit.unit.data());
        if (unit.Collected() >= static_cast<size_t>(unit.expectedLength) + kSectionHeaderBytes) {
            FlushUnit(unit);
            if (done != nullptr)
                *done = true;
        }
    } else if (unit.kind == EUnitKind::Pes) {
        if (unit.pesEnd == 0 && unit.Collected() >= kPesHeaderBytes)
            unit.pesEnd = PesEnd(unit.unit.data(), unit.Collected());
        if (unit.pesEnd != 0 && unit.Collected() >= unit.pesEnd) {
            HandOnPes(unit, unit.pesEnd);
            if (done != nullptr)
                *done = true;
            const size_t unitSize = unit.Collected();
            unit.Restart();
            WeighUnitBuffer(unit, unitSize);
        }
    }
    return count;
}

void CTSInputContainer::NoteUnitSize(size_t size, int pid)
{
    if (size > m_largestUnitSize) {
        m_largestUnitSize = size;
        m_largestUnitPid = pid;
    }
}

void CTSInputContainer::HandOnPes(CPidReassembly& unit, size_t length)
{
    NoteUnitSize(unit.Collected(), unit.pid);
    AnalysePes(unit.unit.data(), length, unit.pid);
}

void CTSInputContainer::FlushUnit(CPidReassembly& unit)
{
    if (unit.discard)
        return;
    const size_t total = unit.Collected();
    NoteUnitSize(total, unit.pid);
    if (unit.kind != EUnitKind::Psi) {
        AnalysePes(unit.unit.data(), total, unit.pid);
        return;
    }
    const uint8_t* data = unit.unit.data();
    size_t position = 0;
    // Each pass consumes one whole section; the bound is the unit's size.
    while (position < total && data[position] != kStuffingByte) {
        const size_t remain = total - position;
        const size_t sectionBytes =
            remain >= kSectionHeaderBytes ? static_cast<size_t>(SectionLengthAt(data + position)) + kSectionHeaderBytes
                                          : SIZE_MAX;
        if (sectionBytes > remain) {
            // An unfinished section waits for the rest of its bytes.
            std::memmove(unit.unit.data(), data + position, remain);
            unit.unit.resize(remain);
            unit.expectedLength = remain > 2 ? SectionLengthAt(unit.unit.data()) : 0;
            return;
        }
        DispatchSection(data + position, sectionBytes, unit.pid, false);
        position += sectionBytes;
    }
    unit.unit.clear();
    unit.expectedLength = 0;
    WeighUnitBuffer(unit, total);
}

// ---- what the unit buffers hold ----

// Room for `count` more bytes in the unit's buffer within the input's bound;
// false when even the buffers of dropped units, given back, leave too little.
bool CTSInputContainer::MakeRoom(CPidReassembly& unit, size_t count)
{
    const size_t needed = unit.Collected() + count;
    const size_t capacity = unit.unit.capacity();
    if (needed <= capacity)
        return true;
    size_t grown = capacity != 0 ? capacity : CPidReassembly::kInitialCapacity;
    while (grown < needed)
        grown *= 2;
    if (m_reassemblyBytes - capacity + grown > kMaxReassemblyBytes)
        ReleaseDiscardingBuffers();
    if (m_reassemblyBytes - capacity + grown > kMaxReassemblyBytes) {
        if (!m_reassemblyBoundLogged) {
            m_reassemblyBoundLogged = true;
            Log(1, unit.pid, "Reassembly memory bound (%u MiB) reached: units are dropped",
                static_cast<unsigned>(kMaxReassemblyBytes >> 20));
        }
        return false;
    }
    unit.unit.reserve(grown);
    m_reassemblyBytes += unit.unit.capacity() - capacity;
    return true;
}

void CTSInputContainer::ReleaseUnitBuffer(CPidReassembly& unit)
{
    m_reassemblyBytes -= unit.unit.capacity();
    unit.unit.Release();
    unit.largestRecent = 0;
    unit.unitsRecent = 0;
}

// Units being dropped hold nothing that is still wanted. Looked for at most
// once in a while: a stream that keeps the input at its bound would otherwise
// have every PID looked at for each of its packets.
void CTSInputContainer::ReleaseDiscardingBuffers()
{
    constexpr uint64_t kPacketsBetween = 1024;
    if (m_discardSweepDone && m_packetCounter - m_lastDiscardSweep < kPacketsBetween)
        return;
    m_discardSweepDone = true;
    m_lastDiscardSweep = m_packetCounter;
    for (int pid = 0; pid < kPidCount; ++pid) {
        CPidReassembly* unit = m_reassembly[pid].get();
        if (unit != nullptr && unit->discard && unit->unit.capacity() != 0)
            ReleaseUnitBuffer(*unit);
    }
}

// A buffer much larger than every unit of a good while gives its bytes back; the
// next unit grows a buffer of its own size. A steady stream's buffers keep
// their size, as its large units (a video's key frames) come again and again.
// Called once a unit's bytes are no longer needed.
void CTSInputContainer::WeighUnitBuffer(CPidReassembly& unit, size_t unitSize)
{
    constexpr int kUnitsWeighed = 256;
    constexpr size_t kAlwaysKept = 64u << 10;
    constexpr size_t kFarBelow = 4;
    if (unitSize > unit.largestRecent)
        unit.largestRecent = unitSize;
    if (++unit.unitsRecent < kUnitsWeighed)
        return;
    const size_t capacity = unit.unit.capacity();
    const bool release = capacity > kAlwaysKept && unit.largestRecent * kFarBelow < capacity;
    unit.largestRecent = 0;
    unit.unitsRecent = 0;
    if (release)
        ReleaseUnitBuffer(unit);
}

// A PID that sent nothing for a good while gives its buffer back; what it was
// collecting is dropped, and its next unit start begins anew.
void CTSInputContainer::ReleaseQuietBuffers()
{
    for (int pid = 0; pid < kPidCount; ++pid) {
        CPidReassembly* unit = m_reassembly[pid].get();
        if (unit == nullptr || unit->unit.capacity() == 0)
            continue;
        if (m_packetCounter - m_pids[pid].lastPacketNumber >= kQuietPackets) {
            m_reassemblyBytes -= unit->unit.capacity();
            unit->Drop();
        }
    }
}
