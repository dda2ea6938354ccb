// The table work of the subtitle processor: the PAT and PMT of the source
// rewritten to announce the subtitle and teletext streams, and the extra PMT
// stream entries the operator types as hexadecimal bytes.
// Plain functions over whole sections; no state, no threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Types.h"
#include "processors/PsiSection.h"

constexpr BYTE kSubtitlingDescriptorTag = 0x59;
constexpr BYTE kTeletextDescriptorTag = 0x56;
constexpr BYTE kPrivatePesStreamType = 0x06;

struct CPatRewrite {
    int inputPmtPid = 0;
    int outputPmtPid = 0;      // 0 keeps inputPmtPid
    int transportStreamId = 0; // 0 keeps the source's
    int programNumber = 0;     // 0 keeps the source's
    BYTE version = 0;          // low five bits are sent
};

// Rewrites one whole PAT section in place (version, transport stream id, the
// entry of the input PMT PID) and stores a fresh CRC. False, with the section
// untouched, when its length or CRC does not hold.
bool RewritePatSection(BYTE* section, size_t length, const CPatRewrite& rewrite);

// The program number of the first PAT entry (program 0, the NIT, aside) on
// `pmtPid`, or -1 when the section names none.
int ProgramOfPmtPid(const BYTE* section, size_t length, int pmtPid);

struct CPmtEntry {
    BYTE streamType = 0;
    WORD pid = 0;
    std::vector<BYTE> esInfo;  // whole descriptors: tag, length, data
};

struct CSourcePmt {
    WORD programNumber = 0;
    bool currentNext = true;
    WORD pcrPid = 0x1FFF;
    std::vector<BYTE> programInfo;
    std::vector<CPmtEntry> streams;
};

// Reads one whole PMT section. False when the CRC does not match or any length
// runs past its loop (a stream entry, a descriptor, the program info).
bool ParsePmtSection(const BYTE* section, size_t length, CSourcePmt& pmt);

// Whether a source stream gives way to what the processor announces: a DVB
// subtitle stream always, a teletext stream when teletext is re-inserted.
bool IsReplacedStream(const CPmtEntry& entry, bool teletextReinserted);

// Extra stream entries typed as hexadecimal bytes separated by spaces. The
// parse keeps the entries before the first one that does not fit; the check
// is the strict one the settings dialog applies (whole entries made of whole
// descriptors). Texts of 1000 or more parts are not entries at all.
std::vector<CPmtEntry> ParseExtraPmtBytes(const std::string& text);
bool ExtraPmtBytesAreWellFormed(const std::string& text);

// The three language letters of the descriptors: the code when it has exactly
// three characters, else "und".
std::string DescriptorLanguage(const std::string& code);
// subtitling_type of a subtitle type index 0..9 (0x10..0x14, 0x20..0x24).
BYTE SubtitlingType(int standardIndex);
// Subtitling descriptor (0x59) body: language, type, composition and ancillary page.
std::vector<BYTE> SubtitlingDescriptor(const std::string& language, int standardIndex, int pageId);
// Teletext descriptor (0x56) with one entry.
std::vector<BYTE> TeletextDescriptor(const std::string& language, int teletextType, int magazine, int page);
// The subtitle page of the teletext sub-descriptor: the decimal digits read as
// hexadecimal (888 gives 0x888); 0 when the result lies outside 0x101..0x8FF.
int TeletextSubtitlePage(int decimalDigits);

// Appends the descriptors of a raw loop (tag, length, data ...) to a list; a
// descriptor that runs past the loop ends the walk.
void AppendDescriptorLoop(std::unique_ptr<CPsiDescriptor>& head, const std::vector<BYTE>& loop);

// Keeps a rewritten table's version moving with its source: the configured
// version while the source stays the same, one step further (modulo 32) each
// time the source section changes in anything but its version and CRC, so
// that receivers take the changed table.
class CTableVersion {
public:
    void Reset()
    {
        m_lastSources.clear();
        m_steps = 0;
    }
    // `section` is a whole long-form section whose CRC was checked.
    BYTE Next(const BYTE* section, size_t length, BYTE configured);

private:
    // The last source section of each table id extension and section number,
    // without version bits and CRC: sections of one table take turns on a PID.
    std::map<uint32_t, std::vector<BYTE>> m_lastSources;
    int m_steps = 0;
};

// One finished section as raw bytes (header, body, CRC), ready for SectionsToTsPackets.
std::unique_ptr<CPsiSection> RawSection(const BYTE* bytes, size_t length);
