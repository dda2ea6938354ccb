// What the audio level controller's settings dialogs decide about PIDs and
// levels: the PIDs and adjustments they accept, the service text of a PID's
// row, the audio PIDs a whole program brings, and enabling and disabling a
// PID on the controller (its PID selection and its level).
//
// Thread contract: user-interface thread. The controller's selection and
// levels change under the application's lists lock (the web interface reads
// them under it); the source input's tables are read under its PSI lock.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/PsiRecords.h"
#include "processors/AudioLevelRule.h"

class CProcessorAudioLevelController;
class CTSInputContainer;
struct CPidRecord;
class CPidRecordTable;

namespace alctable {

constexpr int kFirstPid = audiolevel::kFirstPid;
constexpr int kLastPid = audiolevel::kLastPid;
constexpr int kLowestLevel = audiolevel::kLowestLevel;
constexpr int kHighestLevel = audiolevel::kHighestLevel;
constexpr const char* kBadPid = "Please enter a correct PID!";
constexpr const char* kBadAdjustment = "Please enter a correct Adjustment!";

// A PID the dialogs may change: 20 to 8191; empty for anything else.
std::optional<int> ParsePid(const std::string& text);
// An adjustment the patchers can apply (the web interface's rule too); empty
// for anything else.
std::optional<int> ParseAdjustment(const std::string& text);

// The "Service" column: "Not Pass trough Source!" without a source input, else
// the short service name of the first program listing the PID (when the SDT
// came), its ISO 639 code and " AC3" or " AAC" for audio, or "Unknown!".
std::string ServiceText(CTSInputContainer* source, int pid);

// The audio PIDs of the program, in stream order: stream types 3, 4, 15, 17,
// 129 and 135, and type 6 whose first AC-3, E-AC-3 or "BSSD" registration
// descriptor lies within its descriptor loop; a "BSSD" PID counts only while
// its record (in `pids`, the input's PID records) has Dolby-E programs.
std::vector<int> ProgramAudioPids(const CProgramEntry& program, const CPidRecordTable& pids);

// One audio component a program offers for picking.
struct CAudioComponent {
    int programNumber = 0;
    int pid = 0;
    int dolbyEIndex = 0;  // the Dolby-E program, from 0; 0 unless Dolby-E
    std::string description;
    bool ac3Family = false;
    bool enhancedAc3 = false;
    bool dolbyE = false;
};

// "1+1" to "3/2" for modes 0 to 7.
std::string AudioCodingModeName(int mode);

// The program's audio components in stream order; AC-3, E-AC-3 and Dolby-E
// streams enter their kind into the PID's record (and a Dolby-E PID is marked
// referenced, so the analysis follows it). The caller holds the PSI lock.
std::vector<CAudioComponent> ProgramAudioComponents(CTSInputContainer& input, const CProgramEntry& program);

// Selects the PID with level 0 (a PID below 20 keeps its selection).
void EnablePid(CProcessorAudioLevelController& controller, int pid);
// Selects the PID with the level.
void EnablePid(CProcessorAudioLevelController& controller, int pid, int level);
// Deselects the PID and sets its level to 0, so the controller leaves it alone.
void DisablePid(CProcessorAudioLevelController& controller, int pid);
// Disables every listed PID and sets every level the controller holds to 0,
// listed or not, so nothing is patched any more.
void DisableAllPids(CProcessorAudioLevelController& controller);
// The selected PIDs from 20 on.
std::vector<int> EnabledPids(const CProcessorAudioLevelController& controller);

}  // namespace alctable
