// The SI parsers of the table set: SDT, NIT and TSDT. Each checks every length
// field of the section before it stores anything, so a malformed section leaves
// the tables as they were.
#include "engine/PsiTableSet.h"

#include "core/MessageIds.h"
#include "core/RegisteredWindow.h"
#include "engine/DvbText.h"
#include "core/LogEntry.h"

namespace {

constexpr int kSdtActual = 0x42;
constexpr int kNitActual = 0x40;
constexpr size_t kLongHeaderSize = 8;
constexpr size_t kSdtHeaderSize = 11;
constexpr size_t kSdtServiceHeaderSize = 5;
constexpr size_t kNitTsHeaderSize = 6;
constexpr uint8_t kServiceDescriptorTag = 0x48;
constexpr size_t kMaxSdtTables = 256;  // (original_network_id, transport_stream_id) pairs kept
constexpr size_t kMaxNitTables = 256;
// Stands for a name field of fewer than two bytes, while kUnknownName marks a service whose
// descriptor loop is empty.
constexpr const char* kNoName = "No Name!";
constexpr const char* kUnknownName = "Unknown";

int ReadSi16(const uint8_t* p) { return p[0] << 8 | p[1]; }
size_t ReadSi12(const uint8_t* p) { return size_t((p[0] & 0x0F) << 8 | p[1]); }

// True when the descriptor loop [at, end) is a whole number of descriptors.
bool DescriptorsFit(const uint8_t* at, const uint8_t* end)
{
    while (at < end) {
        // The first test makes at[1] readable. The second compares it with what is left after the
        // two header bytes: with 5 bytes left and a length of 4, 3 < 4 fails the loop.
        if (end - at < 2 || end - at - 2 < at[1])
            return false;
        at += 2 + at[1];
    }
    return true;
}

// True when every service_descriptor of the loop holds its two names inside it.
bool ServiceDescriptorsFit(const uint8_t* at, const uint8_t* end)
{
    // Steps by at[1] without a test, so DescriptorsFit must have passed for the same range first.
    for (; at < end; at += 2 + at[1]) {
        if (at[0] != kServiceDescriptorTag)
            continue;
        // The payload is a type byte, the provider length, the provider name, the service name
        // length and the service name. The tests run in this order so that each length byte is
        // known to lie in the descriptor before it is read: with size 10 and a provider length of
        // 4, 2 + 4 + 1 = 7 fits, which leaves at most 3 bytes for the service name.
        const size_t size = at[1];
        if (size < 2 || 2 + size_t(at[3]) + 1 > size || 2 + size_t(at[3]) + 1 + at[4 + at[3]] > size)
            return false;
    }
    return true;
}

std::string DecodeName(const uint8_t* text, size_t length)
{
    return length < 2 ? std::string(kNoName) : DecodeDvbText(text, length);
}

}  // namespace

// ---- SDT ----

int CPsiTableSet::ParseSdt(const CSection& s)
{
    // The section number indexes crcs, which holds kMaxSections entries, so the bound must be
    // tested before any lookup.
    if (!m_patValid || s.tableId != kSdtActual || s.sectionNumber >= CSdtTable::kMaxSections)
        return 0;
    if (s.BodyEnd() < kSdtHeaderSize) {
        DropMalformed(s.pid, 12, "shorter than its fixed fields");
        return 0;
    }
    // A dry run over the services: the storing loop below and StoreSdtService walk the same
    // lengths without further tests.
    for (size_t at = kSdtHeaderSize; at < s.BodyEnd();) {
        if (s.BodyEnd() - at < kSdtServiceHeaderSize ||
            s.BodyEnd() - at - kSdtServiceHeaderSize < ReadSi12(s.data + at + 3)) {
            DropMalformed(s.pid, 12, "descriptors_loop_length passes the section end");
            return 0;
        }
        const uint8_t* loop = s.data + at + kSdtServiceHeaderSize;
        const uint8_t* loopEnd = loop + ReadSi12(s.data + at + 3);
        if (!DescriptorsFit(loop, loopEnd) || !ServiceDescriptorsFit(loop, loopEnd)) {
            DropMalformed(s.pid, 12, "a descriptor passes its loop");
            return 0;
        }
        at = size_t(loopEnd - s.data);
    }

    const int originalNetworkId = ReadSi16(s.data + 8);
    int index = -1;
    // A table is known by both ids, as a transport_stream_id alone may repeat in another original
    // network.
    for (size_t i = 0; i < m_sdtTables.size() && index < 0; ++i)
        if (m_sdtTables[i].originalNetworkId == originalNetworkId && m_sdtTables[i].transportStreamId == s.extension)
            index = int(i);
    if (index < 0) {
        if (m_sdtTables.size() >= kMaxSdtTables)
            return 0;
        index = int(m_sdtTables.size());
        CSdtTable& created = m_sdtTables.emplace_back();
        created.originalNetworkId = originalNetworkId;
        created.transportStreamId = s.extension;
    }
    CSdtTable& table = m_sdtTables[index];
    // A table just created has no version, so its first section is not announced as a change.
    // Forgetting the CRCs makes a return to an earlier version, say 3, 4 and 3 again, store its
    // sections anew instead of taking them for repeats.
    if (table.version.has_value() && table.version != s.version) {
        Post(UM_SERVICES_CHANGED, 0);
        PostLogEntry(m_owner, UM_LOG_ENTRY, 0, s.pid, -1, 0, 0, "New SDT received, version=%d, pkt %llu", s.version,
                     static_cast<unsigned long long>(m_packetNumber));
        table.crcs.fill(std::nullopt);  // services are updated in place, each section anew
    }
    // A repeat of a stored section ends here, before any field changes or message goes out.
    if (table.crcs[s.sectionNumber] == s.crc)
        return 0;
    StoreHeader(table, s);
    table.crcs[s.sectionNumber] = s.crc;
    table.pid = s.pid;
    for (size_t at = kSdtHeaderSize; at < s.BodyEnd();) {
        const size_t loopLength = ReadSi12(s.data + at + 3);
        StoreSdtService(table, s.data + at, loopLength);
        at += kSdtServiceHeaderSize + loopLength;
    }
    if (m_patValid && table.transportStreamId == m_pat.transportStreamId) {
        Post(UM_SERVICES_CHANGED, 0);
        Post(UM_ES_INFO_CHANGED, 0);
    }
    m_tableStates[s.tableId] = {1, 1};
    return 1;
}

// Keeps one entry per service_id and rewrites it in place, so a service sent again is not doubled.
// Once kMaxServices are held, new ids are ignored but known ones still update.
void CPsiTableSet::StoreSdtService(CSdtTable& table, const uint8_t* at, size_t loopLength)
{
    const int serviceId = ReadSi16(at);
    CSdtService* service = nullptr;
    for (CSdtService& candidate : table.services)
        if (candidate.serviceId == serviceId)
            service = &candidate;
    if (service == nullptr) {
        if (table.services.size() >= size_t(CSdtTable::kMaxServices))
            return;
        service = &table.services.emplace_back();
        service->serviceId = serviceId;
    }
    service->eitScheduleFlag = (at[2] >> 1) & 1;
    service->eitPresentFollowingFlag = at[2] & 1;
    // at[3] packs these two fields with the top of the loop length: 0x90 gives running status 4,
    // free CA mode 1 and upper length bits 0.
    service->runningStatus = at[3] >> 5;
    service->freeCaMode = (at[3] >> 4) & 1;
    const uint8_t* loop = at + kSdtServiceHeaderSize;
    service->descriptors.assign(loop, loop + loopLength);
    if (loopLength == 0) {
        service->providerName = kUnknownName;
        service->serviceName = kUnknownName;
        return;
    }
    // ParseSdt has already measured these descriptors, so d[3] and nameField[0] lie inside the
    // loop. If there are several service descriptors, the names of the last one remain.
    for (const uint8_t* d = loop; d < loop + loopLength; d += 2 + d[1]) {
        if (d[0] != kServiceDescriptorTag)
            continue;
        const size_t providerLength = d[3];
        const uint8_t* nameField = d + 4 + providerLength;
        service->providerName = DecodeName(d + 4, providerLength);
        service->serviceName = DecodeName(nameField + 1, nameField[0]);
    }
}

// ---- NIT ----

int CPsiTableSet::ParseNit(const CSection& s)
{
    if (!m_patValid || s.tableId != kNitActual || s.sectionNumber >= CNitTable::kMaxSections)
        return 0;
    const size_t descriptorsAt = kLongHeaderSize + 2;
    if (s.BodyEnd() < descriptorsAt) {
        DropMalformed(s.pid, 10, "shorter than its fixed fields");
        return 0;
    }
    const size_t networkLength = ReadSi12(s.data + kLongHeaderSize);
    const size_t loopLengthAt = descriptorsAt + networkLength;
    // The size test must come first: it bounds the descriptor walk and makes the two length bytes
    // at loopLengthAt readable.
    if (loopLengthAt + 2 > s.BodyEnd() || !DescriptorsFit(s.data + descriptorsAt, s.data + loopLengthAt)) {
        DropMalformed(s.pid, 10, "network_descriptors_length passes the section end");
        return 0;
    }
    const size_t loopLength = ReadSi12(s.data + loopLengthAt);
    const size_t loopAt = loopLengthAt + 2;
    if (loopAt + loopLength > s.BodyEnd()) {
        DropMalformed(s.pid, 10, "transport_stream_loop_length passes the section end");
        return 0;
    }
    // Each entry is measured against the transport stream loop, not the section end: with 20 bytes
    // left, its descriptors may take at most 14.
    for (size_t at = loopAt; at < loopAt + loopLength;) {
        const size_t left = loopAt + loopLength - at;
        if (left < kNitTsHeaderSize || left - kNitTsHeaderSize < ReadSi12(s.data + at + 4)) {
            DropMalformed(s.pid, 10, "transport_descriptors_length passes its loop");
            return 0;
        }
        at += kNitTsHeaderSize + ReadSi12(s.data + at + 4);
    }

    int index = FindNitTable(s.extension);
    if (index < 0) {
        if (m_nitTables.size() >= kMaxNitTables)
            return 0;
        index = int(m_nitTables.size());
        m_nitTables.emplace_back().networkId = s.extension;
    }
    CNitTable& table = m_nitTables[index];
    if (table.crcs[s.sectionNumber] == s.crc && table.version == s.version)
        return 0;
    // Network descriptors are appended section by section, so a new version has to start from
    // empty lists, or entries of the old one would stay among them.
    if (table.version != s.version) {
        table.networkDescriptors.clear();
        table.transportStreams.clear();
        table.crcs.fill(std::nullopt);
    }
    StoreHeader(table, s);
    table.crcs[s.sectionNumber] = s.crc;
    // Repeats of a stored section have left above; otherwise their descriptors would be appended a
    // second time.
    table.networkDescriptors.insert(table.networkDescriptors.end(), s.data + descriptorsAt, s.data + loopLengthAt);
    table.transportStreamLoopLength = int(loopLength);
    StoreNitTransportStreams(table, s.data + loopAt, loopLength);
    Post(UM_NIT_CHANGED, 0);
    m_tableStates[s.tableId] = {1, 1};
    return 1;
}

void CPsiTableSet::StoreNitTransportStreams(CNitTable& table, const uint8_t* at, size_t loopLength)
{
    const uint8_t* end = at + loopLength;
    while (at < end) {
        const int transportStreamId = ReadSi16(at);
        const int originalNetworkId = ReadSi16(at + 2);
        const size_t length = ReadSi12(at + 4);
        CNitTransportStream* stream = nullptr;
        for (CNitTransportStream& candidate : table.transportStreams)
            if (candidate.transportStreamId == transportStreamId && candidate.originalNetworkId == originalNetworkId)
                stream = &candidate;
        // When the list is full, stream stays null and the entry is skipped, but the walk goes on
        // so that known streams later in the loop are still updated.
        if (stream == nullptr && table.transportStreams.size() < size_t(CNitTable::kMaxTransportStreams)) {
            stream = &table.transportStreams.emplace_back();
            stream->transportStreamId = transportStreamId;
            stream->originalNetworkId = originalNetworkId;
        }
        if (stream != nullptr)
            stream->descriptors.assign(at + kNitTsHeaderSize, at + kNitTsHeaderSize + length);
        at += kNitTsHeaderSize + length;
    }
}

// ---- TSDT ----

int CPsiTableSet::ParseTsdt(const CSection& s)
{
    if (!DescriptorsFit(s.data + kLongHeaderSize, s.data + s.BodyEnd())) {
        DropMalformed(s.pid, 3, "a descriptor passes the section end");
        return 0;
    }
    // The version alone decides here, without the CRC. The seen flag lets a section through while
    // none is recorded, whatever version m_tsdt holds.
    if (m_tableStates[s.tableId].seen != 0 && m_tsdt.version == s.version)
        return 0;
    StoreHeader(m_tsdt, s);
    m_tsdt.crc = s.crc;
    m_tsdt.descriptors.assign(s.data + kLongHeaderSize, s.data + s.BodyEnd());
    m_tableStates[s.tableId] = {1, 1};
    return 1;
}
