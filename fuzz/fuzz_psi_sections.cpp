// Feeds arbitrary sections to an input's PSI/SI tables and arbitrary text fields
// to the DVB text decoder. Input: a chain of records, each
//   [flags] [length high] [length low] [bytes...]
// flags bits 0-2 choose the PID, bit 3 reseals the CRC (so the parsers behind the
// CRC check are reached), bit 4 decodes the bytes as a text field instead, bit 5
// resets the tables, bit 6 hands the bytes on as a MIP payload, bit 7 sets an input
// bitrate (timing the ECM crypto periods). Each record is copied to a buffer of its exact size, so any
// read past a section's end is caught.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/DvbText.h"
#include "engine/PsiTableSet.h"

namespace {

constexpr int kPids[] = {0x0000, 0x0002, 0x0010, 0x0011, 0x0100, 0x0101, 0x1FFB, 0x0012};
constexpr size_t kMaxRecords = 64;

void Reseal(std::vector<uint8_t>& section)
{
    if (section.size() < 4)
        return;
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i + 4 < section.size(); ++i) {
        crc ^= uint32_t(section[i]) << 24;
        for (int b = 0; b < 8; ++b)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i)
        section[section.size() - 4 + i] = uint8_t(crc >> (24 - 8 * i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One set for the whole run (its 8192 PID records are costly to build); each
    // input starts from a reset set, as an input does after ResetAnalysis.
    static CPsiTableSet tables;
    tables.ResetPsi();
    tables.Start(0, 0);
    size_t at = 0;
    uint64_t packet = 0;
    for (size_t record = 0; record < kMaxRecords && at + 3 <= size; ++record) {
        const uint8_t flags = data[at];
        const size_t length = std::min(size_t(data[at + 1] << 8 | data[at + 2]), size - at - 3);
        std::vector<uint8_t> bytes(data + at + 3, data + at + 3 + length);
        at += 3 + length;
        if (flags & 0x20)
            tables.ResetPsi();
        if (flags & 0x10) {
            (void)DecodeDvbText(bytes.data(), bytes.size());
            continue;
        }
        if (flags & 0x08)
            Reseal(bytes);
        tables.SetInputBitrate((flags & 0x80) ? 1504.0 : 0.0);
        ++packet;
        tables.DispatchSection(bytes.data(), bytes.size(), kPids[flags & 7], packet, DWORD(packet * 100),
                               (flags & 0x40) != 0);
    }
    char name[CPsiTableSet::kServiceNameSize];
    CPsiLockGuard guard(tables.PsiLock());
    for (const CSdtTable& table : tables.SdtTables())
        for (const CSdtService& service : table.services)
            tables.FormatServiceName(table.transportStreamId, service.serviceId, name, false);
    for (const CVctTable* vct : {&tables.TerrestrialVct(), &tables.CableVct()})
        for (const CVctChannel& channel : vct->channels)
            tables.FormatServiceName(vct->transportStreamId, channel.programNumber, name, true);
    for (const CProgramEntry& program : tables.Programs())
        for (const CStreamEntry& stream : program.streams)
            (void)GetIso639Language(stream.descriptors.data(), stream.descriptors.size());
    return 0;
}
