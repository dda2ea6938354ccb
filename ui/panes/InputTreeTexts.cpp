/*
 * Maps stream types, kind codes and input states to the texts and image numbers shown in the
 * inputs tree. The functions keep no state and depend only on their arguments and two constant
 * tables, so they need no lock and no order of calls. Names returned as plain pointers refer to
 * string literals, so callers need not free them.
 */
#include "ui/panes/InputTreeTexts.h"

#include <cstdio>

namespace inputtree {
namespace {

// Both bounds are inclusive. Ranges may overlap, so specific rows must stand before the wide 0x00
// to 0xFF row: 0x87 finds "E-AC3", while 0x88 falls through to "User Private".
struct CTypeRange {
    int first;
    int last;
    const char* name;
};

// Looked up by the first row whose range holds the type.
constexpr CTypeRange kStreamTypes[] = {
    {0x00, 0x00, "Reserved"},
    {0x01, 0x01, "Video MPEG-1"},
    {0x02, 0x02, "Video MPEG-2"},
    {0x03, 0x03, "Audio MPEG-1"},
    {0x04, 0x04, "Audio MPEG-2"},
    {0x05, 0x05, "Private Sections"},
    {0x06, 0x06, "Private PES"},
    {0x07, 0x07, "MHEG"},
    {0x08, 0x08, "DSM-CC"},
    {0x09, 0x09, "H.222/Auxiliary"},
    {0x0A, 0x0A, "Multiprotocol encapsulation"},
    {0x0B, 0x0B, "DSM-CC U-N"},
    {0x0C, 0x0C, "Stream Descr."},
    {0x0D, 0x0D, "Private (DSM-CC/A/90)"},
    {0x0E, 0x0E, "auxiliary"},
    {0x0F, 0x0F, "Audio with ADTS"},
    {0x10, 0x10, "Visual MPEG-4"},
    {0x11, 0x11, "Audio with LATM"},
    {0x12, 0x12, "SL/FlexMux PES"},
    {0x13, 0x13, "SL/FlexMux Section"},
    {0x14, 0x14, "DSM-CC download"},
    {0x15, 0x19, "Metadata"},
    {0x1A, 0x1A, "IPMP stream"},
    {0x1B, 0x1B, "Video H264/AVC"},
    {0x1C, 0x7E, "Reserved"},
    {0x7F, 0x7F, "IPMP stream"},
    {0x80, 0x80, "DigiCipherII Video"},
    {0x81, 0x81, "Audio AC3/A52"},
    {0x87, 0x87, "E-AC3"},
    {0x00, 0xFF, "User Private"},
    {0x100, 0x100, "PCR"},
    {0x180, 0x180, "Private"},
};

// Indexed directly by kind code, so the order must follow the codes.
constexpr const char* kEsKindNames[kKindCount] = {
    "Teletext",    "Subtitle",      "Audio AC3", "Audio E-AC3", "Audio MPEG4",
    "Audio AES3",  "Audio Dolby-E", "SDI Video", "SDI Audio",
};

constexpr int kAtscPrivateVideo = 0x80;
constexpr int kDvbPrivate = 0x180;

}  // namespace

const char* StreamTypeName(int streamType, bool atscMode)
{
    // Type 0x80 outside ATSC mode is looked up as 0x180, a value no 8-bit type can have, and so
    // reads "Private" instead of "DigiCipherII Video".
    const int type = (streamType == kAtscPrivateVideo && !atscMode) ? kDvbPrivate : streamType;
    for (const CTypeRange& row : kStreamTypes)
        if (type >= row.first && type <= row.last)
            return row.name;
    // Reached only by negative types and by those above 0xFF other than 0x100 and 0x180.
    return "???";
}

const char* EsKindName(int code)
{
    return code >= 0 && code < kKindCount ? kEsKindNames[code] : nullptr;
}

// Each name brings its own leading comma, because the result is appended to an existing text; a
// count of 0 gives an empty string.
std::string EsKindSuffix(const int* codes, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        const char* name = EsKindName(codes[i]);
        text += ", ";
        text += name != nullptr ? name : "Incorrect (Please check!)";
    }
    return text;
}

std::string InputItemText(int id, const std::string& name)
{
    char number[16];
    // ID 7 with the name "News" becomes "0007 News"; IDs above 9999 simply take more digits, and
    // 16 bytes hold any 32-bit value.
    std::snprintf(number, sizeof number, "%04d ", id);
    return number + name;
}

std::string InputItemTextWithBitrate(int id, const std::string& name, const std::string& bitrate)
{
    return InputItemText(id, name) + " (" + bitrate + ")";
}

std::string InputDisplayTextWithBitrate(int id, const std::string& name, const std::string& bitrate)
{
    return InputItemText(id, name) + " ^02(" + bitrate + ")^";
}

// `lost` matters only while the input runs, `enabled` only while it does not.
int InputImage(bool running, bool lost, bool enabled)
{
    if (running)
        return lost ? kImageInputLost : kImageRunning;
    return enabled ? kImageEnabled : kImageStopped;
}

std::string InputsHeaderText(size_t count)
{
    return "Inputs (" + std::to_string(count) + ")";
}

}  // namespace inputtree
