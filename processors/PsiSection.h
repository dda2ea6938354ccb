// Building blocks of MPEG-2 PSI/SI sections: one section under construction,
// descriptors, and the CRC-32 that guards long-form sections.
// Plain data, no threads: each caller owns the lists it builds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/base/Types.h"

// CRC-32/MPEG-2 (polynomial 0x04C11DB7, preset 0xFFFFFFFF, MSB first, no
// reflection, no final inversion). Over an intact section including its CRC
// field the result is 0.
DWORD PsiCrc32(const BYTE* bytes, size_t count);

// True when the 4 bytes behind `bodyLength` bytes of `section` hold the CRC of those bytes.
bool PsiCrc32Matches(const BYTE* section, size_t bodyLength);

struct CPsiDescriptor {
    BYTE tag = 0;
    BYTE length = 0;
    std::unique_ptr<BYTE[]> data;  // `length` bytes
    std::unique_ptr<CPsiDescriptor> next;

    CPsiDescriptor() = default;
    CPsiDescriptor(const CPsiDescriptor&) = delete;
    CPsiDescriptor& operator=(const CPsiDescriptor&) = delete;
    ~CPsiDescriptor();  // unlinks the tail iteratively: lists may be long
};

// A descriptor with a copy of `length` bytes of `data` (zeros when `data` is
// null), or null when memory runs out; callers then leave the descriptor out.
std::unique_ptr<CPsiDescriptor> NewPsiDescriptor(BYTE tag, BYTE length, const BYTE* data);

// Appends `item` at the end of the list that starts at `head` (insertion order is kept).
void AppendPsiDescriptor(std::unique_ptr<CPsiDescriptor>& head, std::unique_ptr<CPsiDescriptor> item);

// On-the-wire size of a descriptor list: tag and length byte plus data, per descriptor.
size_t PsiDescriptorListSize(const CPsiDescriptor* head);

class CPsiSection {
public:
    static constexpr size_t kBufferSize = 1024;
    static constexpr size_t kCrcSize = 4;
    // The body (header included) never passes this, so that body + CRC fits the buffer.
    static constexpr size_t kMaxBodyEnd = kBufferSize - kCrcSize;
    static constexpr size_t kLongHeaderSize = 8;  // table id .. last_section_number
    static constexpr size_t kShortHeaderSize = 3;

    BYTE tableId = 0;
    bool sectionSyntaxIndicator = true;
    bool privateIndicator = false;
    WORD sectionLength = 0;  // bytes after the section_length field, CRC included
    WORD tableIdExtension = 0;
    BYTE versionNumber = 0;  // low five bits are sent
    bool currentNextIndicator = true;
    BYTE sectionNumber = 0;
    BYTE lastSectionNumber = 0;
    std::array<BYTE, kBufferSize> buffer{};
    size_t writePos = 0;  // next free byte of `buffer`
    DWORD crc = 0;        // set by Finalize for long-form sections
    std::unique_ptr<CPsiSection> next;

    CPsiSection() = default;
    CPsiSection(const CPsiSection&) = delete;
    CPsiSection& operator=(const CPsiSection&) = delete;
    ~CPsiSection();  // unlinks the tail iteratively

    // Starts an empty long-form section: write position behind the 8-byte header,
    // section length counting the extension header and the CRC.
    void StartLong(BYTE table, WORD extension, BYTE version, bool currentNext, BYTE number);

    // Room left for body bytes before kMaxBodyEnd.
    size_t Room() const { return kMaxBodyEnd - writePos; }
    // Appends bytes and counts them in the section length; refuses (false, nothing
    // written) when they would pass kMaxBodyEnd.
    bool Append(const BYTE* bytes, size_t count);
    bool AppendByte(BYTE value) { return Append(&value, 1); }
    // Tag, length and data of one descriptor; false (nothing written) when it does not fit.
    bool AppendDescriptor(const CPsiDescriptor& descriptor);

    // Writes the header into the buffer and, for long-form sections, the CRC behind the body.
    void Finalize();
    // Bytes on the wire: header and body, plus the CRC for long-form sections.
    size_t TotalSize() const { return writePos + (sectionSyntaxIndicator ? kCrcSize : 0); }
};
