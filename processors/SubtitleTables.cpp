/*
 * Checks, reads and rewrites PSI sections so that a source's PAT and PMT can be announced with
 * other PIDs, numbers, versions and streams. The PAT and PMT functions first test length and CRC,
 * then walk the entries by offset, and an edited section gets its CRC last. Stream entries take
 * one shape, whether they are read from a source PMT or from typed hexadecimal text, while the
 * descriptor builders return bodies without tag and length. The version counter alone keeps state
 * between calls: it remembers earlier source sections to notice a change.
 */
#include "processors/SubtitleTables.h"

#include <cstdlib>
#include <cstring>

#include "core/Utilities.h"

namespace {

constexpr size_t kLongHeaderSize = 8;
constexpr size_t kCrcSize = 4;
constexpr size_t kPatEntrySize = 4;
constexpr size_t kPmtFixedSize = 12;    // header, PCR PID, program_info_length
constexpr size_t kStreamEntrySize = 5;  // stream type, PID, ES_info_length
constexpr size_t kMaxExtraParts = 999;
constexpr int kLowestSubPage = 0x101;
constexpr int kHighestSubPage = 0x8FF;

// section_length counts the bytes behind its own field, so a whole section is three bytes longer.
// The caller must hold at least three bytes.
size_t SectionLength(const BYTE* section)
{
    return ((size_t(section[1]) & 0x0F) << 8) | section[2];
}

// The section's own length agrees with the bytes we hold, it is long enough
// for a long header and a CRC, and the CRC matches.
bool IsWholeLongSection(const BYTE* section, size_t length)
{
    // The minimum length is tested before SectionLength reads bytes 1 and 2, so null or short
    // input ends here. The comparison is exact: extra bytes behind the section make it fail too.
    if (section == nullptr || length < kLongHeaderSize + kCrcSize || SectionLength(section) + 3 != length)
        return false;
    return PsiCrc32Matches(section, length - kCrcSize);
}

// Call after the last edit. The CRC covers everything before the final four bytes and is stored
// most significant byte first.
void StoreCrc(BYTE* section, size_t length)
{
    const DWORD crc = PsiCrc32(section, length - kCrcSize);
    for (int i = 0; i < 4; ++i)
        section[length - kCrcSize + i] = BYTE(crc >> (24 - 8 * i));
}

// The top three bits are not part of the PID and are dropped: 0xE1 0x00 gives 0x100.
WORD Read13(const BYTE* bytes)
{
    return WORD(((bytes[0] & 0x1F) << 8) | bytes[1]);
}

size_t Read12(const BYTE* bytes)
{
    return ((size_t(bytes[0]) & 0x0F) << 8) | bytes[1];
}

// Whole descriptors exactly fill the loop.
bool IsDescriptorLoop(const BYTE* bytes, size_t length)
{
    size_t pos = 0;
    while (pos < length) {
        // The first test keeps bytes[pos + 1] from being read past the end when a single byte
        // remains. An empty loop counts as whole.
        if (pos + 2 > length || pos + 2 + bytes[pos + 1] > length)
            return false;
        pos += 2 + bytes[pos + 1];
    }
    return true;
}

// False means there is no usable list and adds no bytes; allHex tells separately whether each part
// was a number. A bad part still adds a byte, so later bytes keep their positions: "zz" adds 0,
// "1FF" adds 0xFF.
bool ReadHexParts(const std::string& text, std::vector<BYTE>& bytes, bool& allHex)
{
    std::vector<std::string> parts;
    SplitString(text, " ", parts);
    allHex = true;
    if (parts.empty() || parts.size() > kMaxExtraParts)
        return false;
    for (const std::string& part : parts) {
        char* end = nullptr;
        const unsigned long value = std::strtoul(part.c_str(), &end, 16);
        if (end == part.c_str() || *end != '\0')
            allHex = false;
        bytes.push_back(BYTE(value & 0xFF));
    }
    return true;
}

}  // namespace

bool RewritePatSection(BYTE* section, size_t length, const CPatRewrite& rewrite)
{
    if (!IsWholeLongSection(section, length))
        return false;
    // 0xC1 keeps the two reserved bits and current_next_indicator, with the version in between.
    // Version 5 in a byte 0xC1 gives 0xCB.
    section[5] = BYTE((section[5] & 0xC1) | ((rewrite.version & 0x1F) << 1));
    if (rewrite.transportStreamId != 0) {
        section[3] = BYTE(rewrite.transportStreamId >> 8);
        section[4] = BYTE(rewrite.transportStreamId);
    }
    const int newPid = rewrite.outputPmtPid != 0 ? rewrite.outputPmtPid : rewrite.inputPmtPid;
    const size_t end = length - kCrcSize;
    for (size_t pos = kLongHeaderSize; pos + kPatEntrySize <= end; pos += kPatEntrySize) {
        BYTE* entry = section + pos;
        // The break below limits the rewrite to the first match. When no entry matches, the
        // version and stream id still change and the result is still true.
        if (Read13(entry + 2) != rewrite.inputPmtPid)
            continue;
        const int program = (entry[0] << 8) | entry[1];
        if (rewrite.programNumber != 0 && rewrite.programNumber != program) {
            entry[0] = BYTE(rewrite.programNumber >> 8);
            entry[1] = BYTE(rewrite.programNumber);
        }
        entry[2] = BYTE((entry[2] & 0xE0) | ((newPid >> 8) & 0x1F));
        entry[3] = BYTE(newPid);
        break;
    }
    StoreCrc(section, length);
    return true;
}

// -1 is also the answer for a section that fails its check.
int ProgramOfPmtPid(const BYTE* section, size_t length, int pmtPid)
{
    if (!IsWholeLongSection(section, length))
        return -1;
    for (size_t pos = kLongHeaderSize; pos + kPatEntrySize <= length - kCrcSize; pos += kPatEntrySize) {
        const int program = (section[pos] << 8) | section[pos + 1];
        if (program != 0 && Read13(section + pos + 2) == pmtPid)
            return program;
    }
    return -1;
}

bool ParsePmtSection(const BYTE* section, size_t length, CSourcePmt& pmt)
{
    if (!IsWholeLongSection(section, length) || length < kPmtFixedSize + kCrcSize)
        return false;
    // From here on pmt is overwritten, so after a later false it may hold the streams read so far.
    // Use it only on true.
    pmt = CSourcePmt{};
    pmt.programNumber = WORD((section[3] << 8) | section[4]);
    pmt.currentNext = (section[5] & 0x01) != 0;
    pmt.pcrPid = Read13(section + 8);
    const size_t infoLength = Read12(section + 10);
    const size_t end = length - kCrcSize;
    size_t pos = kPmtFixedSize;
    // The range test must come first, since IsDescriptorLoop would otherwise read past the
    // section.
    if (pos + infoLength > end || !IsDescriptorLoop(section + pos, infoLength))
        return false;
    pmt.programInfo.assign(section + pos, section + pos + infoLength);
    pos += infoLength;
    while (pos + kStreamEntrySize <= end) {
        CPmtEntry entry;
        entry.streamType = section[pos];
        entry.pid = Read13(section + pos + 1);
        const size_t esLength = Read12(section + pos + 3);
        pos += kStreamEntrySize;
        if (pos + esLength > end || !IsDescriptorLoop(section + pos, esLength))
            return false;
        entry.esInfo.assign(section + pos, section + pos + esLength);
        pos += esLength;
        pmt.streams.push_back(std::move(entry));
    }
    return true;
}

bool IsReplacedStream(const CPmtEntry& entry, bool teletextReinserted)
{
    if (entry.streamType != kPrivatePesStreamType || entry.esInfo.empty())
        return false;
    // The first descriptor alone decides; later ones in the loop are not looked at.
    const BYTE firstTag = entry.esInfo[0];
    return firstTag == kSubtitlingDescriptorTag || (firstTag == kTeletextDescriptorTag && teletextReinserted);
}

std::vector<CPmtEntry> ParseExtraPmtBytes(const std::string& text)
{
    std::vector<CPmtEntry> entries;
    std::vector<BYTE> bytes;
    bool allHex = true;
    // allHex is not consulted here, only in the strict check. The text 06 E1 00 F0 03 59 01 AA
    // gives one entry with type 0x06, PID 0x100 and three descriptor bytes.
    if (!ReadHexParts(text, bytes, allHex))
        return entries;
    size_t pos = 0;
    // pos never passes bytes.size(), so the unsigned difference cannot wrap.
    while (bytes.size() - pos >= kStreamEntrySize) {
        CPmtEntry entry;
        entry.streamType = bytes[pos];
        entry.pid = Read13(&bytes[pos + 1]);
        size_t esLength = Read12(&bytes[pos + 3]);
        pos += kStreamEntrySize;
        if (esLength > bytes.size() - pos)
            break;
        // Descriptors that fit are kept; the rest of the loop is skipped.
        const size_t loopEnd = pos + esLength;
        size_t walk = pos;
        while (walk + 2 <= loopEnd && walk + 2 + bytes[walk + 1] <= loopEnd)
            walk += 2 + bytes[walk + 1];
        entry.esInfo.assign(bytes.begin() + long(pos), bytes.begin() + long(walk));
        // Continues behind the declared loop, not behind the kept descriptors, so that the next
        // entry is read from its true start.
        pos = loopEnd;
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool ExtraPmtBytesAreWellFormed(const std::string& text)
{
    std::vector<BYTE> bytes;
    bool allHex = true;
    if (!ReadHexParts(text, bytes, allHex))
        return true;  // empty, or too many parts to be entries: stored as typed
    if (!allHex)
        return false;
    size_t pos = 0;
    while (pos < bytes.size()) {
        // One to four leftover bytes refuse the whole text, where the parse would just stop.
        if (bytes.size() - pos < kStreamEntrySize)
            return false;
        const size_t esLength = Read12(&bytes[pos + 3]);
        pos += kStreamEntrySize;
        if (esLength > bytes.size() - pos || !IsDescriptorLoop(&bytes[pos], esLength))
            return false;
        pos += esLength;
    }
    return true;
}

std::string DescriptorLanguage(const std::string& code)
{
    // The builders below read letters[0] to letters[2] unchecked, so the result must have three
    // characters.
    return code.size() == 3 ? code : std::string("und");
}

BYTE SubtitlingType(int standardIndex)
{
    // The codes form two runs: index 4 gives 0x14, index 5 gives 0x1B + 5 = 0x20.
    return BYTE(standardIndex < 5 ? 0x10 + standardIndex : 0x1B + standardIndex);
}

std::vector<BYTE> SubtitlingDescriptor(const std::string& language, int standardIndex, int pageId)
{
    const std::string letters = DescriptorLanguage(language);
    // The same page goes out as composition and ancillary page, high byte first: page 1 gives 00
    // 01 00 01.
    return {BYTE(letters[0]), BYTE(letters[1]), BYTE(letters[2]), SubtitlingType(standardIndex),
            BYTE(pageId >> 8),  BYTE(pageId),     BYTE(pageId >> 8), BYTE(pageId)};
}

std::vector<BYTE> TeletextDescriptor(const std::string& language, int teletextType, int magazine, int page)
{
    const std::string letters = DescriptorLanguage(language);
    // Five bits of type stand above three of magazine, and magazine 8 becomes 0: type 2 with
    // magazine 8 gives 0x10.
    return {BYTE(letters[0]), BYTE(letters[1]), BYTE(letters[2]), BYTE(((teletextType & 0x1F) << 3) | (magazine & 7)),
            BYTE(page)};
}

int TeletextSubtitlePage(int decimalDigits)
{
    const std::string digits = std::to_string(decimalDigits);
    char* end = nullptr;
    // Decimal digits hold no letters, so a page with A to F cannot come out. 100 gives 0x100, just
    // below the lowest page, hence 0.
    const long value = std::strtol(digits.c_str(), &end, 16);
    return value >= kLowestSubPage && value <= kHighestSubPage ? int(value) : 0;
}

void AppendDescriptorLoop(std::unique_ptr<CPsiDescriptor>& head, const std::vector<BYTE>& loop)
{
    size_t pos = 0;
    while (pos + 2 <= loop.size() && pos + 2 + loop[pos + 1] <= loop.size()) {
        auto descriptor = NewPsiDescriptor(loop[pos], loop[pos + 1], &loop[pos + 2]);
        // A null descriptor is left out and the walk goes on with the next one.
        if (descriptor)
            AppendPsiDescriptor(head, std::move(descriptor));
        pos += 2 + loop[pos + 1];
    }
}

BYTE CRewrittenTableVersion::Next(const BYTE* section, size_t length, BYTE configured)
{
    if (length > kLongHeaderSize + kCrcSize) {
        std::vector<BYTE> source(section, section + length - kCrcSize);
        source[5] &= 0xC1;
        // Extension 0x0001 and section number 2 give the key 0x000102.
        const uint32_t key = (uint32_t(section[3]) << 16) | (uint32_t(section[4]) << 8) | section[6];
        std::vector<BYTE>& last = m_lastSources[key];
        // The first section under a key only sets the baseline. The step count is shared by all
        // keys, so a change in one section moves the version of the others too.
        if (!last.empty() && source != last)
            ++m_steps;
        last = std::move(source);
    }
    // Configured version 30 after three changes gives 33 & 0x1F = 1.
    return BYTE((configured + m_steps) & 0x1F);
}

std::unique_ptr<CPsiSection> RawSection(const BYTE* bytes, size_t length)
{
    auto section = std::make_unique<CPsiSection>();
    // A section larger than the buffer gives null, which the caller must handle.
    if (length > section->buffer.size())
        return nullptr;
    // Sent as it stands: the section already carries its header and CRC.
    section->sectionSyntaxIndicator = false;
    std::memcpy(section->buffer.data(), bytes, length);
    section->writePos = length;
    return section;
}
