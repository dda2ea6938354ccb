/*
 * Turns a program's stream list into the audio PIDs or the pickable audio components it offers,
 * and switches PIDs on and off on the level controller. Both listings go by stream type and, for
 * type 6, by one shared descriptor walk; the component listing also writes to the input's PID
 * records, while the PID listing only reads them. ServiceText takes the PSI lock itself, but the
 * component listing relies on its caller to hold it. The controller functions take no lock of
 * their own.
 */
#include "ui/panes/AlcTable.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <climits>
#include <cstdlib>

#include "engine/DvbText.h"
#include "engine/PidRecord.h"
#include "engine/PsiTableSet.h"
#include "engine/TSInputContainer.h"
#include "processors/ProcessorAudioLevelController.h"
#include "ui/panes/InputTreeBuilder.h"
#include "ui/panes/InputTreeTexts.h"

namespace alctable {
namespace {

constexpr int kTagAc3 = 0x6A;
constexpr int kTagEnhancedAc3 = 0x7A;
constexpr int kTagAtscAc3 = 0x81;

constexpr int kTagRegistration = 5;
constexpr int kKindEnhancedAc3 = 3;
constexpr int kKindAes3 = 5;
constexpr int kKindDolbyE = 6;

enum class EPrivateAudio { None, Ac3, EnhancedAc3, DolbyE };

// The caller must have checked that the whole descriptor fits in its loop. The length test comes
// before the letters because a registration with fewer than 4 payload bytes does not reach byte 5.
bool IsDolbyERegistration(const uint8_t* descriptor)
{
    return descriptor[0] == kTagRegistration && descriptor[1] >= 4 && descriptor[2] == 'B' && descriptor[3] == 'S' &&
           descriptor[4] == 'S' && descriptor[5] == 'D';
}

// The first AC-3, E-AC-3 or Dolby-E descriptor of a type-6 stream; the walk
// stops at a descriptor that does not fit in what is left of the loop. Unless
// Dolby-E is taken, its registration is passed over for a later AC-3 descriptor.
EPrivateAudio PrivateAudioOf(const CStreamEntry& stream, bool takeDolbyE = true)
{
    const std::vector<uint8_t>& loop = stream.descriptors;
    // The walk is bounded by the smaller of the stored bytes and the declared length; a negative
    // length becomes 0 and gives None. The cast to size_t comes after the max, since a negative
    // number would turn into a huge one.
    const size_t length = std::min(loop.size(), size_t(std::max(stream.esInfoLength, 0)));
    // Each step is 2 header bytes plus the payload length, and the header is known to be there
    // before its length byte is read. With 05 04 B S S D 6A 01 00, length 9, the first descriptor
    // ends at 6 and the second at 9: the result is DolbyE when that may be taken, else Ac3.
    for (size_t at = 0; at + 2 <= length && at + 2 + loop[at + 1] <= length; at += 2 + loop[at + 1]) {
        switch (loop[at]) {
        case kTagAc3: case kTagAtscAc3:
            return EPrivateAudio::Ac3;
        case kTagEnhancedAc3:
            return EPrivateAudio::EnhancedAc3;
        default:
            if (takeDolbyE && IsDolbyERegistration(&loop[at]))
                return EPrivateAudio::DolbyE;
            break;
        }
    }
    return EPrivateAudio::None;
}

int DolbyEPrograms(const CPidRecord& record)
{
    return std::clamp(record.dolbyEPrograms, 0, kMaxDolbyEPrograms);
}

CAudioComponent Component(const CProgramEntry& program, const CStreamEntry& stream, const char* description)
{
    CAudioComponent component;
    component.programNumber = program.programNumber;
    component.pid = stream.elementaryPid;
    component.description = description;
    return component;
}

// An AC-3 family stream: its kind entered and the PID marked as listed.
CAudioComponent Ac3Component(const CProgramEntry& program, const CStreamEntry& stream, CPidRecord& record,
                             bool enhanced, int kind)
{
    CAudioComponent component = Component(program, stream, enhanced ? "E-AC3" : "AC3");
    component.ac3Family = true;
    component.enhancedAc3 = enhanced;
    inputtree::AddKind(record, kind);
    inputtree::MarkListedInPmt(record);
    return component;
}

void AddDolbyEComponents(CTSInputContainer& input, const CProgramEntry& program, const CStreamEntry& stream,
                         std::vector<CAudioComponent>& components)
{
    CPidRecord& record = input.Pid(stream.elementaryPid & 0x1FFF);
    // A record already known as Dolby-E is not given the AES3 kind on top.
    if (!inputtree::HasKind(record, kKindAes3) && !inputtree::HasKind(record, kKindDolbyE))
        inputtree::AddKind(record, kKindAes3);
    inputtree::MarkListedInPmt(record);
    input.MarkPidReferenced(stream.elementaryPid & 0x1FFF);
    // While no programme is counted this adds no component, yet the kind and marks above are
    // already set. The numbers shown start at 1 and the indices at 0: two programmes give Prg.1
    // with index 0 and Prg.2 with index 1.
    for (int k = 1; k <= DolbyEPrograms(record); ++k) {
        std::string text = "Dolby-E Prg." + std::to_string(k);
        if (record.dolbyEModesKnown != 0)
            text += " - " + AudioCodingModeName(record.dolbyEModes[k - 1]);
        CAudioComponent component = Component(program, stream, text.c_str());
        component.dolbyE = true;
        component.dolbyEIndex = k - 1;
        components.push_back(std::move(component));
    }
}

}  // namespace

std::optional<int> ParsePid(const std::string& text)
{
    return audiolevel::ParsePid(text);
}

std::optional<int> ParseAdjustment(const std::string& text)
{
    return audiolevel::ParseLevel(text);
}

std::string ServiceText(CTSInputContainer* source, int pid)
{
    if (source == nullptr)
        return "Not Pass trough Source!";
    CPsiTableSet& tables = source->PsiTables();
    // Held until return, as the programs, streams and PID record are all read by reference from
    // the tables.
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
            // AC-3 is tested first, so a record with both flags set reads AC3. A name of News with
            // language eng then gives News eng AC3.
            if (record.ac3Audio != 0)
                text += " AC3";
            else if (record.aacAdts != 0 || record.aacLatm != 0)
                text += " AAC";
            return text;
        }
    }
    return "Unknown!";
}

std::vector<int> ProgramAudioPids(const CProgramEntry& program, const CPidRecordTable& pids)
{
    std::vector<int> audio;
    for (const CStreamEntry& stream : program.streams) {
        switch (stream.streamType) {
        case 3: case 4: case 15: case 17: case 129: case 135:
            audio.push_back(stream.elementaryPid);
            break;
        case 6:
            // A Dolby-E registration without programmes yet does not hide a later AC-3 descriptor.
            if (PrivateAudioOf(stream, DolbyEPrograms(pids[stream.elementaryPid & 0x1FFF]) > 0) !=
                EPrivateAudio::None)
                audio.push_back(stream.elementaryPid);
            break;
        default:
            break;
        }
    }
    return audio;
}

std::string AudioCodingModeName(int mode)
{
    static const char* const names[] = {"1+1", "1/0", "2/0", "3/0", "2/1", "3/1", "2/2", "3/2"};
    // Tested before the array is read: 0 gives 1+1 and 7 gives 3/2, while -1 and 8 get the error
    // text.
    if (mode < 0 || mode >= int(std::size(names)))
        return ">>ERROR: not (yet) defined... Please report!<<";
    return names[mode];
}

std::vector<CAudioComponent> ProgramAudioComponents(CTSInputContainer& input, const CProgramEntry& program)
{
    std::vector<CAudioComponent> components;
    for (const CStreamEntry& stream : program.streams) {
        // The mask keeps the low 13 bits, 0 to 8191, to find the record; the component keeps the
        // entry's PID as it came.
        CPidRecord& record = input.Pid(stream.elementaryPid & 0x1FFF);
        switch (stream.streamType) {
        case 3: components.push_back(Component(program, stream, "MPEG-1")); break;
        case 4: components.push_back(Component(program, stream, "MPEG-2")); break;
        case 15: components.push_back(Component(program, stream, "ADTS")); break;
        case 17: components.push_back(Component(program, stream, "LATM")); break;
        case 129: {
            CAudioComponent component = Ac3Component(program, stream, record, false, inputtree::kKindAc3);
            component.description = "AC3/A52";
            components.push_back(std::move(component));
            break;
        }
        case 135: components.push_back(Ac3Component(program, stream, record, true, kKindEnhancedAc3)); break;
        case 6:
            switch (PrivateAudioOf(stream)) {
            case EPrivateAudio::Ac3:
                components.push_back(Ac3Component(program, stream, record, false, inputtree::kKindAc3));
                break;
            case EPrivateAudio::EnhancedAc3:
                components.push_back(Ac3Component(program, stream, record, true, inputtree::kKindAc3));
                break;
            case EPrivateAudio::DolbyE:
                AddDolbyEComponents(input, program, stream, components);
                break;
            case EPrivateAudio::None:
                break;
            }
            break;
        default:
            break;
        }
    }
    return components;
}

void EnablePid(CProcessorAudioLevelController& controller, int pid)
{
    EnablePid(controller, pid, 0);
}

void EnablePid(CProcessorAudioLevelController& controller, int pid, int level)
{
    // The level goes in first, so the PID is never selected with an older level.
    controller.SetLevel(pid, level);
    controller.SelectPid(pid);
}

void DisablePid(CProcessorAudioLevelController& controller, int pid)
{
    // If DeselectPid returns false the level stays as it was; DisableAllPids has its own sweep for
    // such leftovers.
    if (controller.DeselectPid(pid))
        controller.SetLevel(pid, 0);
}

void DisableAllPids(CProcessorAudioLevelController& controller)
{
    // EnabledPids returns its own vector, so deselecting inside the loop does not disturb the
    // iteration.
    for (int pid : EnabledPids(controller))
        DisablePid(controller, pid);
    // Starts at 0, not kFirstPid, and goes by level instead of selection: an unselected PID, or
    // one below kFirstPid, can still hold a level that the loop above did not reach.
    for (int pid = 0; pid <= kLastPid; ++pid) {
        if (controller.Level(pid) != 0)
            controller.SetLevel(pid, 0);
    }
}

std::vector<int> EnabledPids(const CProcessorAudioLevelController& controller)
{
    return controller.SelectedPids(kFirstPid, kLastPid);
}

}  // namespace alctable
