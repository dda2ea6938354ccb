/*
 * Turns the texts and choices of the subtitle dialog into checked settings. The two Read functions
 * return nullopt on success and otherwise the message for the user, stopping at the first field
 * that fails. They share small helpers that parse a number within bounds and then refuse it,
 * replace it by a fallback or raise it to a minimum. The remaining functions handle the extra PMT
 * bytes, the subtitle type and the table version.
 */
#include "processors/SubtitleSettingsRules.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/NumberText.h"
#include "processors/SubtitleTables.h"

namespace {

using namespace subtitlelimits;

constexpr int kShortestTimeoutS = 3;
constexpr int kHdTypeNormal = 4;
constexpr int kHdTypeHardOfHearing = 9;
constexpr BYTE kHighestAnnouncedVersion = 30;
constexpr const char* kSpaces = " \t\r\n";

std::optional<int> Number(const std::string& text, int lowest, int highest)
{
    const numbertext::CParsedInt parsed = numbertext::ParseInt(text, lowest, highest);
    if (!parsed)
        return std::nullopt;
    return parsed.value;
}

// A number the dialog corrects without a message: `fallback` when the text is
// no number within the bounds.
int NumberOr(const std::string& text, int lowest, int highest, int fallback)
{
    return Number(text, lowest, highest).value_or(fallback);
}

int AtLeast(int value, int lowest)
{
    return value < lowest ? lowest : value;
}

// A timeout field: refused with its name beyond a day; raised to the shortest
// when its stuffing runs.
std::optional<std::string> ReadTimeout(const std::string& text, const char* field, bool stuffing, int& seconds)
{
    const numbertext::CParsedInt parsed = numbertext::ParseInt(text, 0, kLongestTimeoutS);
    if (!parsed)
        return numbertext::FieldRefusal(field, parsed.refusal, 0, kLongestTimeoutS);
    // With stuffing on, 0, 1 and 2 become 3; with it off they are kept as entered.
    seconds = stuffing ? AtLeast(parsed.value, kShortestTimeoutS) : parsed.value;
    return std::nullopt;
}

// A PMT PID of the global fields: 0 (keep) or one the tables can use.
std::optional<std::string> ReadPsiPid(const std::string& text, const char* field, int& pid)
{
    const numbertext::CParsedInt parsed = numbertext::ParseInt(text, 0, kHighestPid);
    if (parsed && (parsed.value == 0 || parsed.value >= kLowestPsiPid)) {
        pid = parsed.value;
        return std::nullopt;
    }
    // A number above 0 but under kLowestPsiPid parsed without a refusal of its own, so it is
    // reported as below range here.
    const numbertext::ERefusal refusal = parsed ? numbertext::ERefusal::BelowRange : parsed.refusal;
    return std::string(field) + " " + numbertext::Reason(refusal, kLowestPsiPid, kHighestPid) +
           ": please enter 0 to keep the source's, or a PID from " + std::to_string(kLowestPsiPid) + " to " +
           std::to_string(kHighestPid) + "!";
}

std::optional<std::string> ReadSixteenBits(const std::string& text, const char* field, int& value)
{
    const numbertext::CParsedInt parsed = numbertext::ParseInt(text, 0, kHighestSixteenBits);
    if (!parsed)
        return numbertext::FieldRefusal(field, parsed.refusal, 0, kHighestSixteenBits);
    value = parsed.value;
    return std::nullopt;
}

// The outline's radius as a part of the font height: a whole decimal text, 0 to
// 1 (a thicker one covers the letters; a huge one overflows the stroker).
std::optional<float> OutlineThickness(const std::string& text)
{
    const size_t first = text.find_first_not_of(kSpaces);
    if (first == std::string::npos)
        return std::nullopt;
    const size_t last = text.find_last_not_of(kSpaces);
    float value = 0.0f;
    const char* end = text.data() + last + 1;
    // from_chars ignores the locale and takes no plus sign, and the fixed format takes no
    // exponent: 0,1 stops at the comma and 1e-1 at the e, so stop differs from end and both are
    // refused.
    const auto [stop, error] = std::from_chars(text.data() + first, end, value, std::chars_format::fixed);
    // from_chars also reads nan and inf; NaN would pass both range comparisons, so isfinite has to
    // catch it.
    if (error != std::errc() || stop != end || !std::isfinite(value) || value < 0.0f || value > kThickestOutline)
        return std::nullopt;
    return value;
}

}  // namespace

// Later checks build on earlier results, such as the height that bounds the offset and the font
// size, so their order matters. Fields are stored as they pass: after a refusal, those before the
// bad one are already changed in s.
std::optional<std::string> ReadSubtitleItem(const CSubtitleItemControls& c, CSubProcessorSettings& s)
{
    if (c.label.empty())
        return "Please enter an Identification Label!";
    if (const std::string refusal = numbertext::LengthRefusal("Identification Label", c.label); !refusal.empty())
        return refusal;
    s.m_label = c.label;
    const std::optional<int> inputPid = Number(c.inputPid, kLowestPid, kHighestPid);
    if (!inputPid)
        return "Please enter an valid Input PID!";
    s.m_inputPid = *inputPid;
    // The page is read as hexadecimal digits: the text 888 is stored as 0x888, which is 2184.
    const numbertext::CParsedInt page = numbertext::ParseHexInt(c.teletextPage, kLowestPage, kHighestPage);
    if (!page)
        return "Please enter an valid TxT Page";
    s.m_teletextPage = page.value;
    const std::optional<int> outputPid = Number(c.outputPid, kLowestPid, kHighestPid);
    if (!outputPid)
        return "Please enter an valid Output PID!";
    s.m_outputPid = *outputPid;
    if (c.inputMode < 0)
        return "Please enter an Input Mode!";
    s.m_inputMode = c.inputMode;
    if (c.subtitleStandard < 0)
        return "Please enter an Subtitle Standard!";
    s.m_subtitleStandard = c.subtitleStandard;
    s.m_italic = c.italic;
    s.m_bold = c.bold;
    // Spacing does not stop the dialog: a number beyond the limit gives 0, not the nearest limit.
    s.m_spacingX = NumberOr(c.spacingX, -kSpacingXLimit, kSpacingXLimit, 0);
    s.m_spacingY = NumberOr(c.spacingY, 0, kSpacingYLimit, 0);
    const std::optional<int> width = Number(c.width, 1, kLargestScreen);
    const std::optional<int> height = Number(c.height, 1, kLargestScreen);
    if (!width || !height)
        return "Please enter an valid Width/Height!";
    s.m_width = *width;
    s.m_height = *height;
    // An offset or a font as tall as the screen would put the text off it.
    const std::optional<int> bottom = Number(c.bottomOffset, 0, *height - 1);
    if (!bottom)
        return "Invalid Bottom YOffset!";
    s.m_bottomYOffset = *bottom;
    // For a height of 576 the offset may be 0 to 575 and the font size 1 to 576.
    const std::optional<int> fontSize = Number(c.fontSize, 1, *height);
    if (!fontSize)
        return "Please enter an valid Font Size!";
    s.m_fontSize = *fontSize;
    if (c.backgroundMode < 0)
        return "Please enter an valid Background mode!";
    s.m_backgroundMode = c.backgroundMode;
    // The wide lower bound lets 0 and negative numbers through to be raised to 1, so -5 gives page
    // id 1 without a message.
    const numbertext::CParsedInt pageId = numbertext::ParseInt(c.pageId, INT32_MIN, kHighestPageId);
    if (!pageId)
        return numbertext::FieldRefusal("PageID", pageId.refusal, 1, kHighestPageId);
    s.m_pageId = AtLeast(pageId.value, 1);
    s.m_useDisplayDefinitionSegment = c.useDisplayDefinitionSegment;
    const std::optional<float> outline = OutlineThickness(c.outlineThickness);
    if (!outline)
        return "Outline Thickness is no decimal number from 0 to 1: please enter a part of the font height like "
               "0.1!";
    s.m_outlineThickness = *outline;
    s.m_overrideColour = c.overrideColour;
    // The top byte is forced to FF whatever the control delivers: 0x00123456 becomes 0xFF123456.
    s.m_textColour = 0xFF000000u | (c.colour & 0x00FFFFFFu);
    const numbertext::CParsedInt ptsOffset = numbertext::ParseInt(c.ptsOffset, -kLargestPtsOffsetMs, kLargestPtsOffsetMs);
    if (!ptsOffset)
        return numbertext::FieldRefusal("PTS Offset (ms)", ptsOffset.refusal, -kLargestPtsOffsetMs, kLargestPtsOffsetMs);
    s.m_ptsOffsetMs = ptsOffset.value;
    s.m_fontFile = c.fontFile;
    if (c.languageCode.empty())
        return "Please select a subtitle Language!";
    s.m_languageCode = c.languageCode;
    if (!c.inputId)
        return "Please select a Input!";
    s.m_inputReaderId = *c.inputId;
    s.m_outputTeletext = c.outputTeletext;
    // The PID goes out in 13 bits: 8191 and beyond would land on the null PID or the PAT.
    const std::optional<int> teletextPid = Number(c.teletextOutputPid, kLowestTeletextOutputPid, kHighestPid);
    if (c.outputTeletext && !teletextPid)
        return "Please enter a valid Teletext output PID!";
    // With teletext output on, the check above guarantees a value. With it off, the field cannot
    // block the dialog, and a text that is no usable PID is stored as 0.
    s.m_teletextOutputPid = c.outputTeletext ? *teletextPid : NumberOr(c.teletextOutputPid, 0, kHighestPid, 0);
    s.m_outputSubtitleDescriptor = c.outputSubtitleDescriptor;
    s.m_teletextSubtitlePage = NumberOr(c.teletextSubtitlePage, 0, kHighestSubtitlePage, 0);
    s.m_stuffingMode = c.stuffingMode;
    if (auto refusal = ReadTimeout(c.subtitleTimeout, "Subtiling Stuffing Timeout", c.stuffingMode != 0,
                                   s.m_subtitleClearTimeoutS))
        return refusal;
    s.m_teletextStuffing = c.teletextStuffing != 0;
    // Reads m_teletextStuffing, so the flag must be set first; it decides whether a short timeout
    // is raised.
    if (auto refusal = ReadTimeout(c.teletextTimeout, "Teletext Page Stuffing Timeout", s.m_teletextStuffing,
                                   s.m_teletextClearTimeoutS))
        return refusal;
    return std::nullopt;
}

// Collects the values in a local struct and assigns it at the end, so a refusal leaves the
// caller's globals as they were.
std::optional<std::string> ReadSubtitleGlobals(const CSubtitleGlobalControls& c, CSubtitleGlobals& globals)
{
    CSubtitleGlobals read;
    read.onlyOutputPsiSub = c.onlyOutputPsiSub;
    if (auto refusal = ReadPsiPid(c.sourcePmtPid, "Source PMT PID", read.inputPmtPid))
        return refusal;
    if (auto refusal = ReadPsiPid(c.outputPmtPid, "Output PMT PID", read.outputPmtPid))
        return refusal;
    if (auto refusal = ReadSixteenBits(c.programNumber, "Output PMT Program", read.outputProgramNumber))
        return refusal;
    if (auto refusal = ReadSixteenBits(c.tsId, "Output TS_ID", read.outputTsId))
        return refusal;
    if (auto refusal = CheckExtraPmtBytes(c.extraPmtBytes))
        return refusal;
    read.extraPmtBytes = TrimExtraPmtBytes(c.extraPmtBytes);
    globals = read;
    return std::nullopt;
}

// Strips blanks at both ends and keeps those inside: in " ab " first is 1 and last is 2, so 2 - 1
// + 1 = 2 characters are taken. Blank text returns early because there is no first position to cut
// from.
std::string TrimExtraPmtBytes(const std::string& text)
{
    const size_t first = text.find_first_not_of(kSpaces);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
}

// Tests the trimmed text, the same form that ReadSubtitleGlobals stores.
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

// Cycles through 1 to 30: 29 gives 30, 30 gives 1, and 0 gives 1. The sum is an int, so 255 yields
// 256 and then 1 instead of wrapping to 0. The result fits the 5-bit version_number of a PAT or
// PMT.
BYTE NextAnnouncedTableVersion(BYTE version)
{
    const int next = version + 1;
    return next > kHighestAnnouncedVersion ? BYTE(1) : BYTE(next);
}
