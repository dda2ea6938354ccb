// What the JSON API needs of the engine: the outputs with their audio level controllers,
// and per input the description of audio PIDs from its service tables. The engine
// implements it; the API sees nothing else of the engine's objects.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace http::server {

// One audio level controller's per-PID tables. Levels are signed 8-bit values; each entry
// is one byte, read and written whole while the input thread uses it.
class IAudioLevelTable {
public:
    virtual ~IAudioLevelTable() = default;
    virtual bool IsSelected(int pid) const = 0;
    // The selected PIDs from `first` to `last`, in order. A table that holds its own
    // selection answers this in one pass instead of one call per PID.
    virtual std::vector<int> SelectedPids(int first, int last) const
    {
        std::vector<int> pids;
        for (int pid = first; pid <= last; ++pid) {
            if (IsSelected(pid))
                pids.push_back(pid);
        }
        return pids;
    }
    virtual int GetLevel(int pid) const = 0;
    // `level` lies in -128..127. When the PID had a level other than 0 and a frame
    // patcher, that patcher resets its frame state before its next packet.
    virtual void SetLevel(int pid, int level) = 0;
};

struct AlcOutput {
    int id = 0;
    std::string name;
    std::string outputDevice;  // the output plug-in's name
    int sourceInputId = -1;
    std::vector<IAudioLevelTable*> alcs;  // in processor order
};

struct AudioPidDescription {
    std::string serviceName;  // display name of the first program carrying the PID
    std::string language;     // ISO 639 code, empty when the stream has none
    bool audio = false;
    bool ac3 = false;
    bool aac = false;
};

class IServiceDescriber {
public:
    virtual ~IServiceDescriber() = default;
    // Under the input's PSI lock: false when no PAT has been received; otherwise one
    // entry per asked PID, empty when no program carries it.
    virtual bool DescribePids(const std::vector<int>& pids,
                              std::vector<std::optional<AudioPidDescription>>& out) = 0;
};

// Marks the state that VisitOutputs shows at one moment: two counts that only grow.
struct AlcSetupMark {
    uint64_t lists = 0;   // changes to the outputs, their controllers and the inputs list
    uint64_t tables = 0;  // changes to the inputs' service tables and the PIDs' audio kinds
    bool operator==(const AlcSetupMark&) const = default;
};

class IAudioLevelEngine {
public:
    virtual ~IAudioLevelEngine() = default;
    // Any thread, no lock. Read before a visit, an equal mark read later says that
    // nothing the visit saw has changed since: what was made from it still holds.
    // Nullopt when the engine can't tell; then nothing made from a visit is kept.
    virtual std::optional<AlcSetupMark> SetupMark() { return std::nullopt; }
    // Calls `visit` while the output and input lists and the processor lists cannot
    // change; the pointers it gets are valid only inside the call.
    virtual void VisitOutputs(
        const std::function<void(const std::vector<AlcOutput>& outputs,
                                 const std::function<IServiceDescriber*(int inputId)>& findInput)>& visit) = 0;
};

}  // namespace http::server
