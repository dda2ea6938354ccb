#include "ui/panes/AlcTable.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/DvbText.h"
#include "engine/PidRecord.h"
#include "engine/PsiTableSet.h"
#include "engine/TSInputContainer.h"
#include "processors/ProcessorAudioLevelController.h"

namespace alctable {
namespace {

constexpr int kTagAc3 = 0x6A;
constexpr int kTagEnhancedAc3 = 0x7A;
constexpr int kTagAtscAc3 = 0x81;

std::optional<long> ParseNumber(const std::string& text)
{
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || errno == ERANGE)
        return std::nullopt;
    while (*end == ' ')
        ++end;
    if (*end != '\0')
        return std::nullopt;
    return value;
}

bool HasAc3Descriptor(const CStreamEntry& stream)
{
    const std::vector<uint8_t>& loop = stream.descriptors;
    const size_t length = std::min(loop.size(), size_t(std::max(stream.esInfoLength, 0)));
    for (size_t at = 0; at + 2 <= length && at + 2 + loop[at + 1] <= length; at += 2 + loop[at + 1]) {
        const int tag = loop[at];
        if (tag == kTagAc3 || tag == kTagEnhancedAc3 || tag == kTagAtscAc3)
            return true;
    }
    return false;
}

}  // namespace

std::optional<int> ParsePid(const std::string& text)
{
    const std::optional<long> value = ParseNumber(text);
    if (!value || *value < kFirstPid || *value > kLastPid)
        return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<int> ParseAdjustment(const std::string& text)
{
    const std::optional<long> value = ParseNumber(text);
    if (!value || *value < kLowestLevel || *value > kHighestLevel)
        return std::nullopt;
    return static_cast<int>(*value);
}

std::string ServiceText(CTSInputContainer* source, int pid)
{
    if (source == nullptr)
        return "Not Pass trough Source!";
    CPsiTableSet& tables = source->PsiTables();
    CPsiLockGuard guard(tables.PsiLock());
    if (tables.SdtTables().empty())
        return "Unknown!";
    for (const CProgramEntry& program : tables.Programs()) {
        for (const CStreamEntry& stream : program.streams) {
            if (stream.elementaryPid != pid)
                continue;
            char name[CPsiTableSet::kServiceNameSize] = {};
            tables.FormatServiceName(tables.Pat().transportStreamId, program.programNumber, name, true);
            std::string text = name;
            const std::string language = GetIso639Language(stream.descriptors.data(), stream.descriptors.size());
            if (!language.empty())
                text += " " + language;
            const CPidRecord& record = tables.Pid(pid);
            if (record.ac3Audio != 0)
                text += " AC3";
            else if (record.aacAdts != 0 || record.aacLatm != 0)
                text += " AAC";
            return text;
        }
    }
    return "Unknown!";
}

std::vector<int> ProgramAudioPids(const CProgramEntry& program)
{
    std::vector<int> pids;
    for (const CStreamEntry& stream : program.streams) {
        switch (stream.streamType) {
        case 3: case 4: case 15: case 17: case 129: case 135:
            pids.push_back(stream.elementaryPid);
            break;
        case 6:
            if (HasAc3Descriptor(stream))
                pids.push_back(stream.elementaryPid);
            break;
        default:
            break;
        }
    }
    return pids;
}

void EnablePid(CProcessorAudioLevelController& controller, int pid)
{
    EnablePid(controller, pid, 0);
}

void EnablePid(CProcessorAudioLevelController& controller, int pid, int level)
{
    controller.SetLevel(pid, level);
    controller.SelectPid(pid);
}

void DisablePid(CProcessorAudioLevelController& controller, int pid)
{
    if (controller.DeselectPid(pid))
        controller.SetLevel(pid, 0);
}

std::vector<int> EnabledPids(const CProcessorAudioLevelController& controller)
{
    return controller.SelectedPids(kFirstPid, kLastPid);
}

}  // namespace alctable
