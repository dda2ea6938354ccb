/*
 * Reads a tab-separated text into plain structs and builds one output with its SDT generator from
 * each usable line. ReadSdtGeneratorSource loads the file and passes the text to
 * ParseSdtGeneratorSource, which finds the shared settings by line number and the outputs after a
 * heading. MakeSdtGeneratorOutputs then copies the shared settings into every generator and hands
 * the finished outputs to the caller's list. Parsing reports no errors: a bad settings line leaves
 * the defaults, and a bad output line is dropped.
 */
#include "processors/SdtGeneratorSource.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/ExecutableFolder.h"
#include "core/Utilities.h"
#include "engine/DVBOutputContainer.h"
#include "platform/base/Path.h"
#include "processors/SDTProcessor.h"

namespace {

constexpr size_t kCommonFieldCount = 7;
constexpr size_t kMinOutputFields = 7;
constexpr size_t kAddressParts = 4;
constexpr size_t kFirstServiceField = 7;
// A source text is a few lines per output; anything larger is not one.
constexpr std::streamsize kMaxSourceBytes = 16 * 1024 * 1024;
constexpr BYTE kRunningStatusRunning = 4;
constexpr BYTE kRunningStatusNotRunning = 1;

// Lines without their CR; a last line without line end counts.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // Blank lines are kept, because the parser counts lines to find the settings. A line end at
    // the very end adds no extra line.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Every field between TABs, empty ones included.
std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        // Fields are known by position, so an empty one must keep its place: two TABs in a row
        // give an empty field between them.
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

// C integer reading: leading blanks skipped, text after the digits ignored,
// no digits = 0. Out-of-range values are held at the long long limits.
long long Decimal(const std::string& field)
{
    return std::strtoll(field.c_str(), nullptr, 10);
}

// Base 16 also accepts a 0x prefix, so "28" and "0x28" both give 40. No digits give 0.
unsigned long long Hexadecimal(const std::string& field)
{
    return std::strtoull(field.c_str(), nullptr, 16);
}

CSdtCommonSettings ParseCommon(const std::string& line)
{
    CSdtCommonSettings common;
    const std::vector<std::string> fields = SplitFields(line);
    // The count must match exactly, since a missing field would shift all later ones. The defaults
    // include bit rate 0, which the generator raises to what its table needs.
    if (fields.size() != kCommonFieldCount)
        return common;
    common.privateDataSpecifier = static_cast<DWORD>(Hexadecimal(fields[0]));
    std::vector<std::string> values;
    SplitString(fields[1], ";", values);
    for (const std::string& value : values)
        common.privateValues.push_back(static_cast<WORD>(Hexadecimal(value)));
    common.eitSchedule = Decimal(fields[2]) != 0 ? 1 : 0;
    common.eitPresentFollowing = Decimal(fields[3]) != 0 ? 1 : 0;
    common.runningStatus = Decimal(fields[4]) == 1 ? kRunningStatusRunning : kRunningStatusNotRunning;
    common.freeCaMode = static_cast<int>(Decimal(fields[5]));
    common.bitRate = static_cast<DWORD>(Decimal(fields[6]));
    return common;
}

// Rewrites the four parts as plain decimal numbers, so a part written 007 becomes 7. Four ints of
// at most 11 characters and three dots fit the 64 bytes. `address` is changed only on success.
bool ParseAddress(const std::string& field, std::string& address)
{
    std::vector<std::string> parts;
    SplitString(field, ".", parts);
    if (parts.size() != kAddressParts)
        return false;
    char text[64];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", static_cast<int>(Decimal(parts[0])),
                  static_cast<int>(Decimal(parts[1])), static_cast<int>(Decimal(parts[2])),
                  static_cast<int>(Decimal(parts[3])));
    address = text;
    return true;
}

bool ParseOutputLine(const std::string& line, CSdtOutputLine& output)
{
    const std::vector<std::string> fields = SplitFields(line);
    // Seven fields are enough: such an output has a provider name but no services. Nine fields
    // give one service, eleven give two.
    if (fields.size() < kMinOutputFields || !ParseAddress(fields[1], output.address))
        return false;
    output.device = static_cast<int>(Decimal(fields[0]));
    output.port = static_cast<int>(Decimal(fields[2]));
    output.sdtPid = static_cast<WORD>(Decimal(fields[3]));
    output.transportStreamId = static_cast<WORD>(Decimal(fields[4]));
    output.originalNetworkId = static_cast<WORD>(Decimal(fields[5]));
    const std::string& provider = fields[6];
    // Pairs of service id and name; a last unpaired field is ignored.
    for (size_t at = kFirstServiceField; at + 1 < fields.size(); at += 2)
        output.services.push_back({static_cast<WORD>(Decimal(fields[at])), fields[at + 1], provider});
    return true;
}

// Cuts text that is too long and still ends it with a null. The "%s" keeps percent signs in the
// text from being read as formats.
void CopyText(char* field, size_t size, const std::string& text)
{
    std::snprintf(field, size, "%s", text.c_str());
}

}  // namespace

CSdtGeneratorSource ParseSdtGeneratorSource(const std::string& text)
{
    CSdtGeneratorSource source;
    const std::vector<std::string> lines = SplitLines(text);
    if (lines.size() >= 2)
        source.common = ParseCommon(lines[1]);
    bool headingSeen = false;
    for (size_t i = 3; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        if (!headingSeen) {
            headingSeen = true;
            continue;
        }
        CSdtOutputLine output;
        if (ParseOutputLine(lines[i], output))
            source.outputs.push_back(std::move(output));
    }
    return source;
}

std::string SdtGeneratorSourcePath()
{
    // Joined without a separator, so the folder has to end with one.
    return ExecutableFolder() + "Config/SDTGenerator_Source.txt";
}

bool ReadSdtGeneratorSource(const std::string& path, CSdtGeneratorSource& source)
{
    source = CSdtGeneratorSource{};
    std::ifstream file(HostPath(path.c_str()), std::ios::binary);
    if (!file)
        return false;
    // One byte more than the limit, so that an oversized file shows itself by filling the buffer;
    // no size query is needed.
    std::string text(static_cast<size_t>(kMaxSourceBytes) + 1, '\0');
    file.read(text.data(), kMaxSourceBytes + 1);
    // Reaching the end early sets the fail bit on any normal file, so only bad() counts as a read
    // error. A file of exactly 16 MiB is still accepted.
    if (file.bad() || file.gcount() > kMaxSourceBytes)
        return false;
    text.resize(static_cast<size_t>(file.gcount()));
    source = ParseSdtGeneratorSource(text);
    return true;
}

int MakeSdtGeneratorOutputs(const CSdtGeneratorSource& source, ISdtOutputList& list)
{
    int made = 0;
    for (const CSdtOutputLine& line : source.outputs) {
        char name[96];
        std::snprintf(name, sizeof name, "%s:%d", line.address.c_str(), line.port);
        // IDs count the outputs made, so a source line dropped in parsing leaves no gap.
        auto output = std::make_unique<CDVBOutputContainer>(name, made + 1);
        output->m_enabled = 1;
        output->m_pluginName = kSdtOutputPluginName;
        output->m_pluginPath.clear();
        output->m_outputType = 0;
        output->m_sourceInputId = -1;
        output->m_parameters = CDeviceParameters{};
        output->m_parameters.Actdevice = line.device;
        // The same field that the generator's port returns as packets per write. Seven packets
        // make 7 x 188 = 1316 bytes, which fit one Ethernet frame.
        output->m_parameters.IPPort = kSdtOutputPacketsPerWrite;
        CopyText(output->m_parameters.szBindAddress, sizeof output->m_parameters.szBindAddress, line.address);
        output->m_parameters.BindPort = line.port;

        auto generator = std::make_unique<SDTProcessor>();
        generator->ApplyCommonSettings(source.common);
        generator->m_sdtPid = line.sdtPid;
        generator->m_transportStreamId = line.transportStreamId;
        generator->m_originalNetworkId = line.originalNetworkId;
        generator->m_services = line.services;
        // The settings must be complete by now: Init reads them, and the move leaves `generator`
        // empty.
        output->AddProcessor(std::move(generator));

        list.AddOutput(std::move(output));
        ++made;
    }
    return made;
}
