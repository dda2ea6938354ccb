// The rules by which the subtitle settings dialog accepts an item and the
// processor's extra PMT bytes, as plain functions over what the controls hold,
// so that the dialog only shows controls and messages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/Types.h"
#include "processors/SubProcessorSettings.h"

// The bounds the dialog sets each number of an item and of the processor's
// global fields; a stored file is read against the same ones.
namespace subtitlelimits {
constexpr int kLowestPid = 1;
constexpr int kHighestPid = 8190;
constexpr int kLowestPage = 0x100;
constexpr int kHighestPage = 0x8FF;
constexpr int kLowestTeletextOutputPid = 30;
constexpr int kSpacingXLimit = 30;
constexpr int kSpacingYLimit = 30;
constexpr int kLongestTimeoutS = 86400;
constexpr int kLargestScreen = 4096;       // pixels across or down the subtitle plane
constexpr int kHighestPageId = 0xFFFF;     // page_id is 16 bits
constexpr int kHighestSubtitlePage = 0xFFFF;
constexpr int kLargestPtsOffsetMs = 60000;
constexpr float kThickestOutline = 1.0f;
constexpr int kLowestPsiPid = 16;          // PIDs below are the stream's own tables
constexpr int kHighestSixteenBits = 0xFFFF;
constexpr int kHighestStandard = 9;        // the subtitle standard list's last entry
constexpr int kHighestBackgroundMode = 2;  // solid box
}  // namespace subtitlelimits

// What the item controls hold: edit texts as typed, combo selections as
// indices (-1 = none selected), check boxes as flags.
struct CSubtitleItemControls {
    std::string label;
    int inputMode = -1;
    std::optional<int> inputId;           // item data of the selected input
    std::string inputPid;
    std::string teletextPage = "888";
    bool outputTeletext = false;
    std::string teletextOutputPid;
    bool outputSubtitleDescriptor = false;
    std::string teletextSubtitlePage;
    int stuffingMode = 0;
    std::string subtitleTimeout = "20";
    int teletextStuffing = 0;
    std::string teletextTimeout = "20";
    int subtitleStandard = -1;
    std::string languageCode = "eng";     // code of the selected language; empty = none
    std::string fontFile;                 // selected font file; empty = none
    bool italic = false;
    bool bold = false;
    std::string spacingX = "0";
    std::string spacingY = "0";
    std::string outputPid;
    std::string width = "720";
    std::string height = "576";
    std::string fontSize = "30";
    std::string outlineThickness = "0.1";
    std::string bottomOffset = "50";
    int backgroundMode = 0;
    bool overrideColour = false;
    uint32_t colour = 0xDCDCDC;           // red in bits 0..7, as the colour button gives it
    std::string ptsOffset = "40";
    std::string pageId = "1";
    bool useDisplayDefinitionSegment = false;
};

// Reads the controls into `settings` in the dialog's order. Returns the message
// of the first rule that fails, or nothing when the item is accepted.
std::optional<std::string> ReadSubtitleItem(const CSubtitleItemControls& controls, CSubProcessorSettings& settings);

// What the global fields hold, as typed.
struct CSubtitleGlobalControls {
    bool onlyOutputPsiSub = false;
    std::string sourcePmtPid = "0";
    std::string outputPmtPid = "0";
    std::string programNumber = "0";
    std::string tsId = "0";
    std::string extraPmtBytes;
};

// The processor's global fields as the dialog stores them.
struct CSubtitleGlobals {
    bool onlyOutputPsiSub = false;
    int inputPmtPid = 0;
    int outputPmtPid = 0;
    int outputProgramNumber = 0;
    int outputTsId = 0;
    std::string extraPmtBytes;  // trimmed
};

// Reads every global field or none: the PMT PIDs 0 (keep) or 16 to 8190, the
// programme number and TS_ID 0 to 65535, the extra PMT bytes whole entries.
// Returns the message naming the first refused field; `globals` is changed
// only when all are taken.
std::optional<std::string> ReadSubtitleGlobals(const CSubtitleGlobalControls& controls, CSubtitleGlobals& globals);

// The message for extra PMT bytes that do not form whole stream entries, or
// nothing when the trimmed text may be stored.
std::optional<std::string> CheckExtraPmtBytes(const std::string& text);

// Trims spaces, tabs and line ends at both ends.
std::string TrimExtraPmtBytes(const std::string& text);

// The hidden display-definition check box follows the high-definition types.
bool SubtitleTypeWantsDisplayDefinition(int subtitleStandard);

// A confirmed dialog announces changed tables: a PAT or PMT version one up,
// 1 again after 30.
BYTE NextAnnouncedTableVersion(BYTE version);
