// The one rule for a level typed for an audio level controller, wherever it is
// typed (the controller's dialogs, the web interface): a whole number of
// steps that every patcher can apply. AC-3 moves dialnorm within 1..31, so no
// move beyond 30 either way changes anything there; MPEG audio moves its scale
// factors by the same steps, and beyond that range drives them to the loudest
// or the quietest. And the PIDs such a level may be set for: 20 to 8191.
//
// Pure functions; safe from any thread.
#pragma once

#include <optional>
#include <string_view>

namespace audiolevel {

constexpr int kLowestLevel = -30;
constexpr int kHighestLevel = 30;
constexpr int kFirstPid = 20;
constexpr int kLastPid = 8191;

// The whole text as a level within the bounds; empty for anything else.
std::optional<int> ParseLevel(std::string_view text);
// The whole text as a PID a controller's level may be set for; empty else.
std::optional<int> ParsePid(std::string_view text);

}  // namespace audiolevel
