/*
 * Builds PSI sections in a fixed buffer and computes their CRC. A section is begun with StartLong,
 * filled through Append or AppendDescriptor, and closed by Finalize, which writes the header and
 * CRC around the payload. writePos and sectionLength advance together, and Finalize relies on
 * that. Descriptors and sections form lists owned through `next`.
 */
#include "processors/PsiSection.h"

#include <cstring>
#include <new>

#include "processors/ListUnlink.h"

namespace {

constexpr DWORD kCrcPolynomial = 0x04C11DB7;

// Each entry is the CRC effect of one leading byte, computed at compile time. For i = 1 seven
// shifts reach 0x80000000 and the eighth leaves the polynomial itself, 0x04C11DB7.
constexpr std::array<DWORD, 256> MakeCrcTable()
{
    std::array<DWORD, 256> table{};
    for (DWORD i = 0; i < 256; ++i) {
        DWORD value = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 0x80000000u) ? (value << 1) ^ kCrcPolynomial : value << 1;
        table[i] = value;
    }
    return table;
}

constexpr std::array<DWORD, 256> kCrcTable = MakeCrcTable();

}  // namespace

// Runs most significant bit first from all ones with no final inversion, so zero bytes yield
// 0xFFFFFFFF.
DWORD PsiCrc32(const BYTE* bytes, size_t count)
{
    DWORD crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < count; ++i)
        crc = (crc << 8) ^ kCrcTable[((crc >> 24) ^ bytes[i]) & 0xFF];
    return crc;
}

// bodyLength excludes the CRC, so four more bytes must be readable behind it.
bool PsiCrc32Matches(const BYTE* section, size_t bodyLength)
{
    const BYTE* field = section + bodyLength;
    const DWORD stored = (DWORD(field[0]) << 24) | (DWORD(field[1]) << 16) | (DWORD(field[2]) << 8) | field[3];
    return PsiCrc32(section, bodyLength) == stored;
}

CPsiDescriptor::~CPsiDescriptor()
{
    UnlinkListTail(next);
}

std::unique_ptr<CPsiDescriptor> NewPsiDescriptor(BYTE tag, BYTE length, const BYTE* data)
{
    std::unique_ptr<CPsiDescriptor> descriptor(new (std::nothrow) CPsiDescriptor);
    if (!descriptor)
        return nullptr;
    descriptor->tag = tag;
    descriptor->length = length;
    // An empty descriptor still gets one byte, so `data` is never null in a returned descriptor.
    descriptor->data.reset(new (std::nothrow) BYTE[length > 0 ? length : 1]);
    if (!descriptor->data)
        return nullptr;
    if (data)
        std::memcpy(descriptor->data.get(), data, length);
    else
        std::memset(descriptor->data.get(), 0, length);
    return descriptor;
}

void AppendPsiDescriptor(std::unique_ptr<CPsiDescriptor>& head, std::unique_ptr<CPsiDescriptor> item)
{
    // Walking the links instead of the nodes makes an empty list no special case.
    std::unique_ptr<CPsiDescriptor>* link = &head;
    while (*link)
        link = &(*link)->next;
    *link = std::move(item);
}

size_t PsiDescriptorListSize(const CPsiDescriptor* head)
{
    size_t size = 0;
    // Two bytes for tag and length precede each payload: payloads of 3 and 0 bytes total 7.
    for (const CPsiDescriptor* d = head; d; d = d->next.get())
        size += 2u + d->length;
    return size;
}

CPsiSection::~CPsiSection()
{
    UnlinkListTail(next);
}

void CPsiSection::StartLong(BYTE table, WORD extension, BYTE version, bool currentNext, BYTE number)
{
    tableId = table;
    sectionSyntaxIndicator = true;
    tableIdExtension = extension;
    versionNumber = version;
    currentNextIndicator = currentNext;
    sectionNumber = number;
    // Assumes a single section; for a longer series the caller must raise lastSectionNumber before
    // Finalize.
    lastSectionNumber = number;
    writePos = kLongHeaderSize;
    // The length counts what follows the length field, with the CRC already included.
    sectionLength = WORD(kLongHeaderSize - kShortHeaderSize + kCrcSize);
}

bool CPsiSection::Append(const BYTE* bytes, size_t count)
{
    // All or nothing: an oversized block changes neither buffer nor counters.
    if (count > Room())
        return false;
    if (count == 0)
        return true;
    std::memcpy(buffer.data() + writePos, bytes, count);
    writePos += count;
    sectionLength = WORD(sectionLength + count);
    return true;
}

bool CPsiSection::AppendDescriptor(const CPsiDescriptor& descriptor)
{
    // Checking the whole size first keeps a tag and length from being written without their data.
    if (2u + descriptor.length > Room())
        return false;
    const BYTE head[2] = {descriptor.tag, descriptor.length};
    Append(head, 2);
    Append(descriptor.data.get(), descriptor.length);
    return true;
}

void CPsiSection::Finalize()
{
    buffer[0] = tableId;
    // The length has 12 bits, its top four here: 0x1A5 in a long, non-private section gives 0xB1,
    // then 0xA5.
    buffer[1] = BYTE((sectionSyntaxIndicator ? 0x80 : 0) | (privateIndicator ? 0x40 : 0) | 0x30 |
                     ((sectionLength >> 8) & 0x0F));
    buffer[2] = BYTE(sectionLength & 0xFF);
    if (!sectionSyntaxIndicator)
        return;
    buffer[3] = BYTE(tableIdExtension >> 8);
    buffer[4] = BYTE(tableIdExtension & 0xFF);
    // Version 3 marked current gives 0xC0 | 6 | 1 = 0xC7.
    buffer[5] = BYTE(0xC0 | ((versionNumber & 0x1F) << 1) | (currentNextIndicator ? 1 : 0));
    buffer[6] = sectionNumber;
    buffer[7] = lastSectionNumber;
    // The CRC covers the header, so it comes last. writePos does not move, so calling Finalize
    // again overwrites the old CRC.
    crc = PsiCrc32(buffer.data(), writePos);
    buffer[writePos] = BYTE(crc >> 24);
    buffer[writePos + 1] = BYTE(crc >> 16);
    buffer[writePos + 2] = BYTE(crc >> 8);
    buffer[writePos + 3] = BYTE(crc);
}
