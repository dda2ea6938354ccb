#include "ui/panes/SettingsChecks.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace settingschecks {

int ParseId(const std::string& text)
{
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || errno == ERANGE || value > INT_MAX || value < INT_MIN)
        return 0;
    return static_cast<int>(value);
}

}  // namespace settingschecks
