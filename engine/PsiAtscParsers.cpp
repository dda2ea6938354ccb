// The ATSC PSIP parsers of the table set: the master guide table and the
// terrestrial and cable virtual channel tables, all on PID 0x1FFB. Like the SI
// parsers, each checks every length field of the section before it stores
// anything, so a malformed section leaves the tables as they were.
#include "core/MessageIds.h"
#include "core/RegisteredWindow.h"
#include "engine/DvbText.h"
#include "engine/PsiTableSet.h"

namespace {

constexpr int kPsipPid = 0x1FFB;
constexpr int kMgtType = 34;
constexpr int kTvctType = 35;
constexpr int kCvctType = 36;
constexpr int kEttType = 39;
constexpr int kEitType = 38;
constexpr size_t kMgtHeaderSize = 11;     // through tables_defined
constexpr size_t kMgtEntrySize = 11;      // through table_type_descriptors_length
constexpr size_t kVctHeaderSize = 10;     // through num_channels_in_section
constexpr size_t kVctChannelSize = 32;    // through descriptors_length
constexpr size_t kShortNameUnits = 7;
constexpr size_t kLoopLengthSize = 2;

int Read16(const uint8_t* p) { return p[0] << 8 | p[1]; }
size_t Read12(const uint8_t* p) { return size_t((p[0] & 0x0F) << 8 | p[1]); }
size_t Read10(const uint8_t* p) { return size_t((p[0] & 0x03) << 8 | p[1]); }
uint32_t Read32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// The table type of a PID the MGT lists, or -1 when the MGT gives it no type.
int MgtEntryType(int tableType)
{
    if (tableType == 0x0000 || tableType == 0x0001)
        return kTvctType;
    if (tableType == 0x0002 || tableType == 0x0003)
        return kCvctType;
    if (tableType == 0x0004)
        return kEttType;
    if (tableType >= 0x0100 && tableType <= 0x017F)
        return kEitType;
    return -1;
}

// True when `count` entries of `fixedSize` bytes from `at`, each followed by the
// descriptors whose length `readLength` finds at `lengthAt` in the entry, and then
// the table's own descriptor loop (its length read the same way) all end by `end`.
template <typename ReadLength>
bool EntriesAndTrailerFit(const uint8_t* data, size_t at, size_t end, int count, size_t fixedSize,
                          size_t lengthAt, ReadLength readLength)
{
    for (int i = 0; i < count; ++i) {
        if (end - at < fixedSize || end - at - fixedSize < readLength(data + at + lengthAt))
            return false;
        at += fixedSize + readLength(data + at + lengthAt);
    }
    return end - at >= kLoopLengthSize && end - at - kLoopLengthSize >= readLength(data + at);
}

}  // namespace

// ---- MGT ----

int CPsiTableSet::ParseMgt(const CSection& s)
{
    if (s.pid != kPsipPid || s.sectionNumber != 0)
        return 0;
    if (s.BodyEnd() < kMgtHeaderSize) {
        DropMalformed(s.pid, kMgtType, "shorter than its fixed fields");
        return 0;
    }
    const int tablesDefined = Read16(s.data + 9);
    if (!EntriesAndTrailerFit(s.data, kMgtHeaderSize, s.BodyEnd(), tablesDefined, kMgtEntrySize, 9, Read12)) {
        DropMalformed(s.pid, kMgtType, "a descriptors_length passes the section end");
        return 0;
    }
    if (m_mgt.version != s.version) {
        m_mgt.descriptors.clear();
        m_mgt.entries.clear();
        m_mgt.version.reset();
        m_mgt.crc.reset();
    }
    if (m_mgt.crc == s.crc)
        return 0;
    m_mgt.tableId = s.tableId;
    m_mgt.sectionLength = s.sectionLength;
    m_mgt.version = s.version;
    m_mgt.protocolVersion = s.data[8];
    m_mgt.crc = s.crc;
    m_mgt.entries.clear();  // one section holds the whole table
    size_t at = kMgtHeaderSize;
    for (int i = 0; i < tablesDefined; ++i) {
        const uint8_t* entry = s.data + at;
        const size_t length = Read12(entry + 9);
        at += kMgtEntrySize + length;
        if (m_mgt.entries.size() >= size_t(CMgtTable::kMaxEntries))
            continue;
        CMgtEntry& stored = m_mgt.entries.emplace_back();
        stored.tableType = Read16(entry);
        stored.pid = Read16(entry + 2) & 0x1FFF;
        stored.version = entry[4] & 0x1F;
        stored.descriptorsLength = int(length);
        stored.descriptors.assign(entry + kMgtEntrySize, entry + kMgtEntrySize + length);
        ClassifyMgtPid(stored.pid, MgtEntryType(stored.tableType));
    }
    const size_t descriptorsLength = Read12(s.data + at);
    m_mgt.descriptors.assign(s.data + at + kLoopLengthSize, s.data + at + kLoopLengthSize + descriptorsLength);
    CPidRecord& base = m_pids[kPsipPid];
    if (base.kind == kUnknownType) {
        base.kind = kMgtType;
        base.refresh = 1;
    }
    m_tableStates[s.tableId] = {1, 1};
    return 1;
}

void CPsiTableSet::ClassifyMgtPid(int pid, int tableType)
{
    CPidRecord& record = m_pids[pid];
    record.refresh = 1;
    if (tableType < 0)
        return;
    AddTableType(record, tableType);
    if (record.kind == kUnknownType)
        record.kind = tableType;
}

// ---- TVCT and CVCT ----

int CPsiTableSet::ParseTvct(const CSection& s) { return ParseVct(s, m_tvct, false); }

int CPsiTableSet::ParseCvct(const CSection& s) { return ParseVct(s, m_cvct, true); }

int CPsiTableSet::ParseVct(const CSection& s, CVctTable& table, bool cable)
{
    const int type = cable ? kCvctType : kTvctType;
    if (s.pid != kPsipPid)
        return 0;
    if (s.BodyEnd() < kVctHeaderSize) {
        DropMalformed(s.pid, type, "shorter than its fixed fields");
        return 0;
    }
    const int channels = s.data[9];
    if (!EntriesAndTrailerFit(s.data, kVctHeaderSize, s.BodyEnd(), channels, kVctChannelSize, 30, Read10)) {
        DropMalformed(s.pid, type, "a descriptors_length passes the section end");
        return 0;
    }
    if (table.version != s.version) {
        table.additionalDescriptors.clear();
        table.channels.clear();
        table.crcs.fill(std::nullopt);
        table.version.reset();
    }
    if (table.crcs[s.sectionNumber] == s.crc)
        return 0;
    table.tableId = s.tableId;
    table.sectionLength = s.sectionLength;
    table.version = s.version;
    table.transportStreamId = s.extension;
    table.protocolVersion = s.data[8];
    table.crcs[s.sectionNumber] = s.crc;
    size_t at = kVctHeaderSize;
    for (int i = 0; i < channels; ++i) {
        const size_t length = Read10(s.data + at + 30);
        StoreVctChannel(table, s.data + at, length, cable);
        at += kVctChannelSize + length;
    }
    const size_t additionalLength = Read10(s.data + at);
    // Every section carries its own; the last one stored stands for the table.
    table.additionalDescriptors.assign(s.data + at + kLoopLengthSize,
                                       s.data + at + kLoopLengthSize + additionalLength);
    CPidRecord& base = m_pids[kPsipPid];
    if (base.kind == kUnknownType) {
        base.kind = type;
        base.refresh = 1;
    }
    m_tableStates[s.tableId] = {1, 1};
    Post(UM_SERVICES_CHANGED, 0);
    return 1;
}

void CPsiTableSet::StoreVctChannel(CVctTable& table, const uint8_t* at, size_t descriptorsLength, bool cable)
{
    CVctChannel channel;
    for (size_t i = 0; i < kShortNameUnits; ++i)
        channel.shortName[i] = char16_t(Read16(at + 2 * i));
    const uint32_t numbers = uint32_t(at[14]) << 16 | at[15] << 8 | at[16];
    channel.majorChannelNumber = int((numbers >> 10) & 0x3FF);
    channel.minorChannelNumber = int(numbers & 0x3FF);
    channel.modulationMode = at[17];
    channel.carrierFrequency = Read32(at + 18);
    channel.channelTsid = Read16(at + 22);
    channel.programNumber = Read16(at + 24);
    channel.etmLocation = at[26] >> 6;
    channel.accessControlled = (at[26] >> 5) & 1;
    channel.hidden = (at[26] >> 4) & 1;
    if (cable) {
        channel.pathSelect = (at[26] >> 3) & 1;
        channel.outOfBand = (at[26] >> 2) & 1;
    }
    channel.hideGuide = (at[26] >> 1) & 1;
    channel.serviceType = at[27] & 0x3F;
    channel.sourceId = Read16(at + 28);
    channel.descriptorsLength = int(descriptorsLength);
    channel.descriptors.assign(at + kVctChannelSize, at + kVctChannelSize + descriptorsLength);
    // A virtual channel is known by its major and minor numbers: a section sent
    // again with other content under the same version replaces, never doubles it.
    for (CVctChannel& existing : table.channels)
        if (existing.majorChannelNumber == channel.majorChannelNumber &&
            existing.minorChannelNumber == channel.minorChannelNumber) {
            existing = std::move(channel);
            return;
        }
    if (table.channels.size() < size_t(CVctTable::kMaxChannels))
        table.channels.push_back(std::move(channel));
}

void CPsiTableSet::ClearAtscTables()
{
    m_mgt = CMgtTable{};
    m_tvct = CVctTable{};
    m_cvct = CVctTable{};
}

// Caller holds the PSI lock.
std::string CPsiTableSet::AtscChannelName(int transportStreamId, int programNumber) const
{
    const CVctTable& table = !m_cvct.channels.empty() ? m_cvct : m_tvct;
    if (table.channels.empty() || table.transportStreamId != transportStreamId)
        return {};
    for (const CVctChannel& channel : table.channels)
        if (channel.programNumber == programNumber)
            return DecodeUtf16Units(channel.shortName.data(), kShortNameUnits);
    return {};
}
