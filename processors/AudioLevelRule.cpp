/*
 * Turns typed text into a level or a PID by one shared range check.
 */
#include "processors/AudioLevelRule.h"

#include "core/NumberText.h"

namespace audiolevel {
namespace {

std::optional<int> Within(std::string_view text, int lowest, int highest)
{
    const numbertext::CParsedInt parsed = numbertext::ParseInt(text, lowest, highest);
    // Failure is an empty optional and not a special number, because 0 is a valid level.
    if (!parsed)
        return std::nullopt;
    return parsed.value;
}

}  // namespace

std::optional<int> ParseLevel(std::string_view text)
{
    return Within(text, kLowestLevel, kHighestLevel);
}

std::optional<int> ParsePid(std::string_view text)
{
    return Within(text, kFirstPid, kLastPid);
}

}  // namespace audiolevel
