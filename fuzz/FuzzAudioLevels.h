// An engine for the JSON commands of the web fuzz targets: two outputs with level
// controllers over every PID and an input whose tables describe some of them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "web/AudioLevelEngine.h"

// Answers audio level queries from fixed data in memory. VisitOutputs hands the visitor the output
// list together with a lookup from input id to describer, and the outputs carry pointers to the
// level tables held in the same object. Both outputs list m_first, so a level set through one is
// read back through the other, while m_second hangs on the first output alone.
class CFuzzLevelTable : public http::server::IAudioLevelTable {
public:
    // Multiples of three count as unselected, so both answers occur: 4 is selected, 6 is not. The
    // range test matches the array's size; GetLevel and SetLevel have none of their own and throw
    // from at() outside it.
    bool IsSelected(int pid) const override { return pid >= 0 && pid < 8192 && pid % 3 != 0; }
    int GetLevel(int pid) const override { return m_levels.at(pid); }
    void SetLevel(int pid, int level) override { m_levels.at(pid) = static_cast<int8_t>(level); }

private:
    std::array<int8_t, 8192> m_levels{};
};

class CFuzzDescriber : public http::server::IServiceDescriber {
public:
    bool DescribePids(const std::vector<int>& pids,
                      std::vector<std::optional<http::server::AudioPidDescription>>& out) override
    {
        out.clear();
        // Adds one entry per PID in the order asked, so out[i] belongs to pids[i]: 4 and 6 get
        // descriptions that differ in one flag, 5 gets an empty optional.
        for (int pid : pids) {
            if (pid % 2 == 0)
                out.emplace_back(http::server::AudioPidDescription{"Service \"<&>\"", "deu", true, pid % 4 == 0, false});
            else
                out.emplace_back(std::nullopt);
        }
        return true;
    }
};

class CFuzzAudioLevels : public http::server::IAudioLevelEngine {
public:
    CFuzzAudioLevels()
    {
        // The pointers lead into this very object, so a copy of it would still refer to the
        // original's tables.
        m_outputs.push_back({1, "Out <1>", "File Output", 0, {&m_first, &m_second}});
        m_outputs.push_back({2, "Out 2", "UDP Output", 7, {&m_first}});
    }
    void VisitOutputs(
        const std::function<void(const std::vector<http::server::AlcOutput>& outputs,
                                 const std::function<http::server::IServiceDescriber*(int inputId)>& findInput)>& visit)
        override
    {
        visit(m_outputs, [this](int inputId) -> http::server::IServiceDescriber* {
            // Null for any id but 0, such as the 7 given to the second output, so callers meet an
            // input without a describer too.
            return inputId == 0 ? &m_describer : nullptr;
        });
    }

private:
    CFuzzLevelTable m_first;
    CFuzzLevelTable m_second;
    CFuzzDescriber m_describer;
    std::vector<http::server::AlcOutput> m_outputs;
};
