#include "core/PreferencesModel.h"

#include <optional>

#include "core/AppSettings.h"
#include "core/ConfigPassword.h"
#include "core/Utilities.h"

namespace {

constexpr int64_t kLowestPort = 1;
constexpr int64_t kHighestPort = 65535;
constexpr int32_t kShortestInputLostTimeout = 1;

bool IsUtf8Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The edit holds at most the limit; a character is never cut in half.
std::string WithinEditLimit(const std::string& text)
{
    if (text.size() <= kPreferencesEditLimit) {
        return text;
    }
    size_t end = kPreferencesEditLimit;
    while (end > 0 && IsUtf8Continuation(text[end])) {
        --end;
    }
    return text.substr(0, end);
}

struct NumberField {
    const char* label;
    const char* expected;
    int64_t lowest;
    int64_t highest;
};

// Takes the field's text when it is a number within range; otherwise keeps the option
// and says so.
void StoreNumber(const NumberField& field, const std::string& text, CSettingInt& option,
                 std::vector<std::string>& problems)
{
    const std::optional<int64_t> number = ParseSettingNumber(text);
    if (number && *number >= field.lowest && *number <= field.highest) {
        option = static_cast<int32_t>(*number);
        return;
    }
    problems.push_back(std::string(field.label) + " \"" + text + "\" is not " + field.expected +
                       "; " + std::to_string(option.Get()) + " is kept.");
}

int32_t Flag(bool ticked)
{
    return ticked ? 1 : 0;
}

void StorePassword(const ApplicationPageValues& page, CAppSettings& settings,
                   std::vector<std::string>& problems)
{
    settings.m_useConfigPassword = Flag(page.usePasswordProtection);
    const std::string typed = WithinEditLimit(page.password);
    if (typed.empty()) {
        settings.m_configPassword.clear();
        settings.m_useConfigPassword = 0;
        return;
    }
    const std::optional<std::string> stored = EncodeConfigPassword(typed);
    if (!stored) {
        problems.push_back("The password holds a character that cannot be stored; "
                           "the previous password is kept.");
        return;
    }
    settings.m_configPassword = *stored;
}

}  // namespace

ApplicationPageValues ShowApplicationPage(CAppSettings& settings, int listedInterfaces)
{
    if (settings.m_multicastInterface >= listedInterfaces || settings.m_multicastInterface < -1) {
        settings.m_multicastInterface = -1;
    }
    ApplicationPageValues page;
    page.showPidsInHexadecimal = settings.m_showPidsInHeximal != 0;
    page.disableScreenSaver = settings.m_disableScreenSaverAndPowerManagment != 0;
    page.autoStartInputs = settings.m_autoStartInputDevice != 0;
    page.suppressInputStartErrors = settings.m_suppressInputStartErrors != 0;
    page.startFullscreen = settings.m_startFullscreen != 0;
    page.monitorOutputEnabled = settings.m_multicastEnabled != 0;
    page.interfaceItem = settings.m_multicastInterface + 1;
    page.multicastAddress = WithinEditLimit(settings.m_multicastAddress);
    page.multicastPort = std::to_string(settings.m_multicastPort);
    page.logOutputPath = WithinEditLimit(settings.m_outputPath);
    page.saveLogToDisk = settings.m_saveToDisk != 0;
    page.newLogFileEveryday = settings.m_newFileEveryday != 0;
    page.clearLogOnRestart = settings.m_clearLogOnRestart != 0;
    page.errorsAtTheBottom = settings.m_sortOnError != 0;
    page.clearLogFilesAfterDays = std::to_string(settings.m_clearLogFilesAfterDays);
    page.televisionStandardItem = settings.m_televisionStandard;
    page.teletextUpdateTimeHeader = settings.m_teletextUseRealtimeClock != 0;
    page.usePasswordProtection = settings.m_useConfigPassword != 0;
    page.password = DecodeConfigPassword(settings.m_configPassword);
    page.inputLostTimeout = std::to_string(settings.m_inputLostTimeout);
    return page;
}

std::vector<std::string> StoreApplicationPage(const ApplicationPageValues& page,
                                              CAppSettings& settings)
{
    std::vector<std::string> problems;
    settings.m_showPidsInHeximal = Flag(page.showPidsInHexadecimal);
    settings.m_disableScreenSaverAndPowerManagment = Flag(page.disableScreenSaver);
    settings.m_autoStartInputDevice = Flag(page.autoStartInputs);
    settings.m_suppressInputStartErrors = Flag(page.suppressInputStartErrors);
    settings.m_startFullscreen = Flag(page.startFullscreen);
    settings.m_multicastEnabled = Flag(page.monitorOutputEnabled);
    settings.m_multicastInterface = page.interfaceItem > 0 ? page.interfaceItem - 1 : -1;
    settings.m_multicastAddress = WithinEditLimit(page.multicastAddress);
    StoreNumber({"Multicast Port", "a port from 1 to 65535", kLowestPort, kHighestPort},
                page.multicastPort, settings.m_multicastPort, problems);
    settings.m_outputPath = WithinEditLimit(page.logOutputPath);
    CreateDirectoryPath(settings.m_outputPath.c_str());
    settings.m_saveToDisk = Flag(page.saveLogToDisk);
    settings.m_newFileEveryday = Flag(page.newLogFileEveryday);
    settings.m_clearLogOnRestart = Flag(page.clearLogOnRestart);
    settings.m_sortOnError = Flag(page.errorsAtTheBottom);
    StoreNumber({"Clear Log Files after", "a number of days", INT32_MIN, INT32_MAX},
                page.clearLogFilesAfterDays, settings.m_clearLogFilesAfterDays, problems);
    settings.m_televisionStandard = page.televisionStandardItem;
    settings.m_teletextUseRealtimeClock = Flag(page.teletextUpdateTimeHeader);
    StorePassword(page, settings, problems);
    StoreNumber({"Input Lost timeout", "a number of seconds", INT32_MIN, INT32_MAX},
                page.inputLostTimeout, settings.m_inputLostTimeout, problems);
    if (settings.m_inputLostTimeout < kShortestInputLostTimeout) {
        settings.m_inputLostTimeout = kShortestInputLostTimeout;
    }
    return problems;
}

BackupPageValues ShowBackupPage(const CAppSettings& settings)
{
    return {settings.m_backupUsePING == 1, settings.m_backupPingHosts};
}

void StoreBackupPage(const BackupPageValues& page, CAppSettings& settings)
{
    settings.m_backupUsePING = Flag(page.usePing);
    settings.m_backupPingHosts = page.pingHosts;
}
