/*
 * Turns coding-parameter records into names and single log lines. Numeric codes are looked up in
 * small constant tables, with a fallback text for values no table holds. Each line function
 * appends its pieces in a fixed order to a fixed-size buffer and returns the result as a string.
 * Pieces whose value is absent are left out, and text beyond the buffer is cut rather than
 * reported.
 */
#include "engine/EsLogText.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <iterator>

#include "core/Utilities.h"

const char* const kEsUnknownValueText = ">>ERROR: not (yet) defined... Please report!<<";

namespace {

constexpr size_t kLineSize = 200;  // the log record's text, terminator included

struct CNamedValue {
    int value;
    const char* name;
};

constexpr CNamedValue kChromaFormats[] = {{0, "Reserved"}, {1, "4:2:0"}, {2, "4:2:2"}, {3, "4:4:4"}};
constexpr CNamedValue kVideoFormats[] = {{0, "Component"}, {1, "PAL"},          {2, "NTSC"},     {3, "SECAM"},
                                         {4, "MAC"},       {5, "Unspecified"}, {6, "Reserved"}, {7, "Reserved"}};
constexpr CNamedValue kAspectRatios[] = {{0, "Unspecified"}, {1, "1:1"},     {2, "12:11"},  {3, "10:11"},
                                         {4, "16:11"},       {5, "40:33"},   {6, "24:11"},  {7, "20:11"},
                                         {8, "32:11"},       {9, "80:33"},   {10, "18:11"}, {11, "15:11"},
                                         {12, "64:33"},      {13, "160:99"}, {255, "Extended_SAR"}};
constexpr CNamedValue kProfiles[] = {{66, "Baseline profile"},
                                     {77, "Main profile"},
                                     {88, "Extended profile"},
                                     {100, "YUV 4:2:0/8 - High"},
                                     {110, "YUV 4:2:0/10 - High 10"},
                                     {122, "YUV 4:2:2/10 - High 4:2:2"},
                                     {144, "YUV 4:4:4/12 - High 4:4:4"}};
// The keys are the ratio times 100 without its fraction, so 16:9 (1.777...) is 177. The texts
// carry their own leading space and comma because they are pasted into the line as they are.
constexpr CNamedValue kMpeg2Aspects[] = {{100, " Aspect: 1:1,"}, {133, " Aspect: 4:3,"}, {177, " Aspect: 16:9,"},
                                         {221, " Aspect: 2.21:1,"}};
// The reserved codes are tested as a range instead of being listed in kAspectRatios, which goes
// from 13 straight to 255.
constexpr int kFirstReservedAspect = 14;
constexpr int kLastReservedAspect = 254;
constexpr int kNoVideoFormat = -1;
constexpr int kUnspecifiedVideoFormat = 5;

template <size_t N>
const char* Lookup(const CNamedValue (&table)[N], int value, const char* fallback)
{
    for (const CNamedValue& entry : table)
        if (entry.value == value)
            return entry.name;
    return fallback;
}

// A line built piece by piece into the log record's size; what does not fit is cut.
class CLineBuilder {
public:
    // The implicit object pointer counts as argument 1 for the attribute, hence format at 2 and
    // the variable arguments from 3.
    void Add(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        // Only the terminator's place is left, so later pieces are dropped whole.
        if (m_used >= kLineSize - 1)
            return;
        va_list arguments;
        va_start(arguments, format);
        const int written = std::vsnprintf(m_text + m_used, kLineSize - m_used, format, arguments);
        va_end(arguments);
        // vsnprintf returns the length the full piece would have had, not what it stored. With 190
        // characters used and a piece of 20, nine fit and the sum 210 is clamped to 199. A
        // negative result (format error) leaves the line's length as it was.
        if (written > 0)
            m_used = std::min(kLineSize - 1, m_used + static_cast<size_t>(written));
    }
    std::string Text() const { return std::string(m_text, m_used); }

private:
    char m_text[kLineSize] = {};
    size_t m_used = 0;
};

const char* const kVideoLead = "New Video ES information received: ";

}  // namespace

const char* ChromaFormatName(int chromaFormatIdc)
{
    return Lookup(kChromaFormats, chromaFormatIdc, kEsUnknownValueText);
}

const char* H264VideoFormatName(int videoFormat)
{
    return Lookup(kVideoFormats, videoFormat, kEsUnknownValueText);
}

const char* H264AspectRatioName(int aspectRatioIdc)
{
    // Code 13 gives "160:99", 14 and 254 give "Reserved", 255 gives "Extended_SAR" and 256 the
    // unknown-value text.
    if (aspectRatioIdc >= kFirstReservedAspect && aspectRatioIdc <= kLastReservedAspect)
        return "Reserved";
    return Lookup(kAspectRatios, aspectRatioIdc, kEsUnknownValueText);
}

const char* H264ProfileName(int profileIdc)
{
    return Lookup(kProfiles, profileIdc, kEsUnknownValueText);
}

const char* MpegAudioModeName(int mode, int layer)
{
    // The layer is tested before the mode, so a bad layer shows this text whatever the mode is.
    if (layer < 1 || layer > 3)
        return ">>UNKNOWN layer<<";
    switch (mode) {
    case 0: return "stereo";
    case 1: return layer == 1 ? "joint stereo (intensity stereo)" : "joint stereo (intensity stereo and/or ms stereo)";
    case 2: return "dual channel";
    case 3: return "single channel";
    default: return kEsUnknownValueText;
    }
}

std::string FormatH264VideoLine(const CVideoEsInfo& info)
{
    CLineBuilder line;
    line.Add("%s", kVideoLead);
    // Without this test an absent format (-1) would print the unknown-value text; "Unspecified"
    // (5) is left out as it tells nothing.
    if (info.videoFormat != kNoVideoFormat && info.videoFormat != kUnspecifiedVideoFormat)
        line.Add("%s,", H264VideoFormatName(info.videoFormat));
    line.Add("SAR: %s,", H264AspectRatioName(info.aspectRatioIdc));
    // -1 means the sequence parameter set had no chroma field, as with Main profile.
    if (info.chromaFormatIdc != -1)
        line.Add("Chroma format: %s,", ChromaFormatName(info.chromaFormatIdc));
    if (info.afd != kAfdNone)
        line.Add("AFD: %d,", info.afd);
    // level_idc is ten times the level, so 41 prints as 4.1.
    line.Add("%s (%.1f),", H264ProfileName(info.profileIdc), info.levelIdc / 10.0);
    line.Add("%s", info.entropyCodingMode ? "CABAC" : "Exp-Golomb and CAVLC");
    return line.Text();
}

std::string FormatMpeg2VideoLine(const CVideoEsInfo& info)
{
    CLineBuilder line;
    line.Add("%s%s", kVideoLead, info.videoFormat == kVideoStandard50Hz ? " PAL," : " NTSC,");
    line.Add("%s", Lookup(kMpeg2Aspects, info.mpeg2Aspect, " Aspect: reserved,"));
    line.Add("Chroma format: %s,", ChromaFormatName(info.chromaFormatIdc));
    if (info.afd != kAfdNone)
        line.Add("AFD: %d,", info.afd);
    // The temporary string lives until the end of the statement, so its character pointer stays
    // valid while Add formats it.
    line.Add("%s", FormatBitrateText(static_cast<double>(info.bitRate), " bit_rate:").c_str());
    return line.Text();
}

std::string FormatMpegAudioLine(const CMpegAudioHeader& header)
{
    // The layer number, not the header's layer field (3 is Layer I).
    const int layer = 4 - header.layerField;
    CLineBuilder line;
    // A layer field of 2 gives layer 2 and 1 gives layer 3. The reserved field 0 gives layer 4,
    // for which MpegAudioModeName returns its unknown-layer text. A sample rate of 44100 prints as
    // 44.1 kHz.
    line.Add("New Audio ES information received: MPA, layer: %d, %s, frequency: %.1f kHz, mode:%d (%s)", layer,
             FormatBitrateText(header.bitRate, "bit_rate:").c_str(), header.sampleRate / 1000.0, header.mode,
             MpegAudioModeName(header.mode, layer));
    return line.Text();
}
