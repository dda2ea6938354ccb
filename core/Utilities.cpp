/*
 * Free helpers that keep no state of their own: folder creation and a write probe, bitrate and log
 * file name text, 16-bit text to UTF-8, and string splitting. Both splitters run one template, the
 * buffer form of the bitrate text copies the string form, and the undated log name takes the local
 * date and calls the dated one.
 */
#include "core/Utilities.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "platform/mfc/Printf.h"

namespace {

constexpr double kMega = 1000000.0;
constexpr double kKilo = 1000.0;

template <class Text>
void SplitAtAny(const Text& text, const Text& delimiters, std::vector<Text>& output)
{
    output.clear();
    size_t start = 0;
    // The bound includes text.size(), so a text ending in a delimiter makes one more pass, finds
    // nothing and stops. "a,,b" split at "," gives "a" and "b"; empty delimiters give the whole
    // text.
    while (start <= text.size()) {
        const size_t hit = delimiters.empty() ? Text::npos : text.find_first_of(delimiters, start);
        const size_t end = hit == Text::npos ? text.size() : hit;
        if (end > start) output.push_back(text.substr(start, end - start));
        if (hit == Text::npos) break;
        start = hit + 1;
    }
}

void AppendLatin1AsUtf8(std::string& out, unsigned char c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    // The lead byte carries the top two bits and the next byte the low six: 0xE9 becomes 0xC3
    // 0xA9.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
}

}  // namespace

int CreateDirectoryPath(const char* path)
{
    if (path == nullptr) return 0;
    const size_t length = std::strlen(path);
    std::string folder;
    folder.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        const char c = path[i];
        const bool separator = c == '\\' || c == '/';
        // Runs before the separator is appended: for "/a/b" it creates "/a", and the call after
        // the loop creates "/a/b". The i > 0 test skips the empty name before a leading separator.
        if (separator && i > 0 && path[i - 1] != ':') CreateDirectoryA(folder.c_str(), nullptr);
        folder += c;
    }
    CreateDirectoryA(folder.c_str(), nullptr);
    return 0;
}

bool CanCreateFileIn(const std::string& hostFolder)
{
    std::string probe = hostFolder + (hostFolder.ends_with('/') ? "" : "/") + ".marlevo-write-check-XXXXXX";
    // mkstemp writes the generated name into the string in place, so the unlink below removes the
    // very file made here.
    const int file = ::mkstemp(probe.data());
    if (file < 0) return false;
    ::close(file);
    ::unlink(probe.c_str());
    return true;
}

char SeparatorFor(const std::string& folder)
{
    const bool backslashesOnly = folder.find('\\') != std::string::npos && folder.find('/') == std::string::npos;
    return backslashesOnly ? '\\' : '/';
}

std::string FormatBitrateText(double bitsPerSecond, const char* prefix)
{
    const bool withPrefix = prefix != nullptr && std::strlen(prefix) > 1;
    const char* const lead = withPrefix ? prefix : "";
    const char* const gap = withPrefix ? " " : "";
    if (bitsPerSecond >= kMega) return marlevo::platform::FormatPrintf("%s%s%.1f Mbps", lead, gap, bitsPerSecond / kMega);
    if (bitsPerSecond >= kKilo) return marlevo::platform::FormatPrintf("%s%s%.1f kbps", lead, gap, bitsPerSecond / kKilo);
    return marlevo::platform::FormatPrintf("%s%s%.0f bps", lead, gap, bitsPerSecond);
}

char* FormatBitrate(double bitsPerSecond, const char* prefix, char* output, size_t outputSize)
{
    if (output == nullptr || outputSize == 0) return output;
    // Passed through "%s" so that a percent sign in the prefix is not read as a format.
    std::snprintf(output, outputSize, "%s", FormatBitrateText(bitsPerSecond, prefix).c_str());
    return output;
}

CString GetDailyLogFileName(const char* folder)
{
    SYSTEMTIME today{};
    GetLocalTime(&today);
    return GetDailyLogFileName(folder, today);
}

CString GetDailyLogFileName(const char* folder, const SYSTEMTIME& date)
{
    CString name;
    const std::string base = folder != nullptr ? folder : "";
    // Zero padding keeps the date at eight digits, so the names sort by date.
    name.Format("%s%c%04d%02d%02d_log.txt", base.c_str(), SeparatorFor(base), date.wYear, date.wMonth, date.wDay);
    return name;
}

std::string ToNetworkOrderUtf16(const WORD* units, size_t maxUnits)
{
    std::string text;
    if (units == nullptr) return text;
    for (size_t i = 0; i < maxUnits && units[i] != 0; ++i) {
        // The low-order byte of a most-significant-first unit is its second byte in memory.
        const auto* bytes = reinterpret_cast<const unsigned char*>(&units[i]);
        AppendLatin1AsUtf8(text, bytes[1]);
    }
    return text;
}

void SplitString(const std::string& text, const std::string& delimiters, std::vector<std::string>& output)
{
    SplitAtAny(text, delimiters, output);
}

void SplitWideString(const std::u16string& text, const std::u16string& delimiters,
                     std::vector<std::u16string>& output)
{
    SplitAtAny(text, delimiters, output);
}
