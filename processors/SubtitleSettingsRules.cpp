#include "processors/SubtitleSettingsRules.h"

#include <cstdlib>

#include "processors/SubtitleTables.h"

namespace {

constexpr int kLowestPid = 1;
constexpr int kHighestPid = 8190;
constexpr int kLowestPage = 0x100;
constexpr int kHighestPage = 0x8FF;
constexpr int kLowestTeletextOutputPid = 30;
constexpr int kSpacingXLimit = 30;
constexpr int kSpacingYLimit = 30;
constexpr int kShortestTimeoutS = 3;
constexpr int kHdTypeNormal = 4;
constexpr int kHdTypeHardOfHearing = 9;
constexpr BYTE kHighestAnnouncedVersion = 30;
constexpr const char* kSpaces = " \t\r\n";

// The number at the start of the text, as the dialog's number fields read it (0 when none).
long SubtitleNumber(const std::string& text)
{
    return std::strtol(text.c_str(), nullptr, 10);
}

std::optional<int> HexNumber(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 16);
    if (end == text.c_str() || *end != '\0')
        return std::nullopt;
    return int(value);
}

int AtLeast(int value, int lowest)
{
    return value < lowest ? lowest : value;
}

}  // namespace

std::optional<std::string> ReadSubtitleItem(const CSubtitleItemControls& c, CSubProcessorSettings& s)
{
    if (c.label.empty())
        return "Please enter an Identification Label!";
    s.m_label = c.label;
    const long inputPid = SubtitleNumber(c.inputPid);
    if (inputPid < kLowestPid || inputPid > kHighestPid)
        return "Please enter an valid Input PID!";
    s.m_inputPid = int(inputPid);
    const std::optional<int> page = HexNumber(c.teletextPage);
    if (!page || *page < kLowestPage || *page > kHighestPage)
        return "Please enter an valid TxT Page";
    s.m_teletextPage = *page;
    const long outputPid = SubtitleNumber(c.outputPid);
    if (outputPid < kLowestPid || outputPid > kHighestPid)
        return "Please enter an valid Output PID!";
    s.m_outputPid = int(outputPid);
    if (c.inputMode < 0)
        return "Please enter an Input Mode!";
    s.m_inputMode = c.inputMode;
    if (c.subtitleStandard < 0)
        return "Please enter an Subtitle Standard!";
    s.m_subtitleStandard = c.subtitleStandard;
    s.m_italic = c.italic;
    s.m_bold = c.bold;
    const long spacingX = SubtitleNumber(c.spacingX);
    s.m_spacingX = spacingX < -kSpacingXLimit || spacingX > kSpacingXLimit ? 0 : int(spacingX);
    const long spacingY = SubtitleNumber(c.spacingY);
    s.m_spacingY = spacingY < 0 || spacingY > kSpacingYLimit ? 0 : int(spacingY);
    const long width = SubtitleNumber(c.width);
    const long height = SubtitleNumber(c.height);
    if (width == 0 || height == 0)
        return "Please enter an valid Width/Height!";
    s.m_width = int(width);
    s.m_height = int(height);
    const long bottom = SubtitleNumber(c.bottomOffset);
    if (bottom < 0)
        return "Invalid Bottom YOffset!";
    s.m_bottomYOffset = int(bottom);
    const long fontSize = SubtitleNumber(c.fontSize);
    if (fontSize <= 0)
        return "Please enter an valid Font Size!";
    s.m_fontSize = int(fontSize);
    if (c.backgroundMode < 0)
        return "Please enter an valid Background mode!";
    s.m_backgroundMode = c.backgroundMode;
    s.m_pageId = AtLeast(int(SubtitleNumber(c.pageId)), 1);
    s.m_useDisplayDefinitionSegment = c.useDisplayDefinitionSegment;
    s.m_outlineThickness = std::strtof(c.outlineThickness.c_str(), nullptr);
    s.m_overrideColour = c.overrideColour;
    s.m_textColour = 0xFF000000u | (c.colour & 0x00FFFFFFu);
    s.m_ptsOffsetMs = int(SubtitleNumber(c.ptsOffset));
    s.m_fontFile = c.fontFile;
    if (c.languageCode.empty())
        return "Please select a subtitle Language!";
    s.m_languageCode = c.languageCode;
    if (!c.inputId)
        return "Please select a Input!";
    s.m_inputReaderId = *c.inputId;
    s.m_outputTeletext = c.outputTeletext;
    const long teletextPid = SubtitleNumber(c.teletextOutputPid);
    if (c.outputTeletext && teletextPid < kLowestTeletextOutputPid)
        return "Please enter a valid Teletext output PID!";
    s.m_teletextOutputPid = int(teletextPid);
    s.m_outputSubtitleDescriptor = c.outputSubtitleDescriptor;
    s.m_teletextSubtitlePage = int(SubtitleNumber(c.teletextSubtitlePage));
    s.m_stuffingMode = c.stuffingMode;
    const int subtitleTimeout = int(SubtitleNumber(c.subtitleTimeout));
    s.m_subtitleClearTimeoutS = c.stuffingMode != 0 ? AtLeast(subtitleTimeout, kShortestTimeoutS) : subtitleTimeout;
    s.m_teletextStuffing = c.teletextStuffing != 0;
    const int teletextTimeout = int(SubtitleNumber(c.teletextTimeout));
    s.m_teletextClearTimeoutS = s.m_teletextStuffing ? AtLeast(teletextTimeout, kShortestTimeoutS) : teletextTimeout;
    return std::nullopt;
}

std::string TrimExtraPmtBytes(const std::string& text)
{
    const size_t first = text.find_first_not_of(kSpaces);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
}

std::optional<std::string> CheckExtraPmtBytes(const std::string& text)
{
    if (ExtraPmtBytesAreWellFormed(TrimExtraPmtBytes(text)))
        return std::nullopt;
    return "Subtitle Processor: Error with Extra PMT ES Bytes!";
}

bool SubtitleTypeWantsDisplayDefinition(int subtitleStandard)
{
    return subtitleStandard == kHdTypeNormal || subtitleStandard == kHdTypeHardOfHearing;
}

BYTE NextAnnouncedTableVersion(BYTE version)
{
    const int next = version + 1;
    return next > kHighestAnnouncedVersion ? BYTE(1) : BYTE(next);
}
