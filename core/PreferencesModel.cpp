/*
 * Translates between the stored options and the values the preferences controls hold. Showing
 * turns flags into ticks and numbers into text, and shifts the interface index by one to make room
 * for the automatic entry; storing goes the other way. On the application page, a field that
 * cannot be taken leaves its option alone and adds a line to the problem list, while the other
 * fields are still stored, so a returned problem does not mean that the page was rolled back.
 */
#include "core/PreferencesModel.h"

#include <cctype>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/AppSettings.h"
#include "core/ConfigPassword.h"
#include "core/NumberText.h"
#include "core/Utilities.h"
#include "platform/base/Path.h"

namespace {

constexpr int64_t kLowestPort = 1;
constexpr int64_t kHighestPort = 65535;
constexpr int32_t kShortestInputLostTimeout = 1;
constexpr int64_t kLongestInputLostTimeout = 86400;  // a day: longer is no watch at all
constexpr int64_t kLongestLogKeepingDays = 36500;

bool IsUtf8Continuation(char c)
{
    // UTF-8 continuation bytes have the form 10xxxxxx; any other byte starts a character.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The edit holds at most the limit; a character is never cut in half.
std::string WithinEditLimit(const std::string& text)
{
    if (text.size() <= kPreferencesEditLimit) {
        return text;
    }
    // Steps back from the first byte to be dropped to the start of its character. If a two-byte
    // character lies at bytes 198 and 199, byte 199 is a continuation, so the cut moves to 198 and
    // the whole character goes.
    size_t end = kPreferencesEditLimit;
    while (end > 0 && IsUtf8Continuation(text[end])) {
        --end;
    }
    return text.substr(0, end);
}

// The expected text must read on from the words "is not" in the problem line. The bounds must lie
// within int32_t, because StoreNumber narrows the parsed value to that.
struct NumberField {
    const char* label;
    const char* expected;
    int64_t lowest;
    int64_t highest;
};

// Takes the field's text when it is a number within range; otherwise keeps the option
// and says so. A field left as it was shown keeps its option, even one stored
// outside what may be typed.
void StoreNumber(const NumberField& field, const std::string& text, CSettingInt& option,
                 std::vector<std::string>& problems)
{
    // Compares the exact text. A stored port of 0 shown as "0" passes untouched, while " 0" is
    // parsed and refused as below the range.
    if (text == std::to_string(option.Get())) return;
    const numbertext::CParsed number = numbertext::ParseInRange(text, field.lowest, field.highest);
    if (number) {
        option = static_cast<int32_t>(number.value);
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
    // Protection without a password is not kept: the tick stored just above is undone here.
    if (typed.empty()) {
        settings.m_configPassword.clear();
        settings.m_useConfigPassword = 0;
        return;
    }
    // The option is assigned only after the encoding has succeeded, so a refused password cannot
    // damage the stored one.
    const std::optional<std::string> stored = EncodeConfigPassword(typed);
    if (!stored) {
        problems.push_back("The password holds a character that cannot be stored; "
                           "the previous password is kept.");
        return;
    }
    settings.m_configPassword = *stored;
}

// Four dotted decimal parts 0..255, each at most three digits.
std::optional<uint32_t> DottedAddress(const std::string& text)
{
    uint32_t address = 0;
    size_t start = 0;
    for (int part = 0; part < 4; ++part) {
        // The last part runs to the end of the text instead of to a dot. In "1.2.3.4.5" it is
        // "4.5", which is short enough but is refused by ParseInt for the text after the number.
        const size_t dot = part < 3 ? text.find('.', start) : text.size();
        if (dot == std::string::npos || dot == start || dot - start > 3)
            return std::nullopt;
        const numbertext::CParsedInt value = numbertext::ParseInt(text.substr(start, dot - start), 0, 255);
        // ParseInt by itself would take a leading blank or sign, so the first character has to be
        // a digit: "+1" and " 1" are no address parts.
        if (!value || !std::isdigit(static_cast<unsigned char>(text[start])))
            return std::nullopt;
        address = (address << 8) | uint32_t(value.value);
        start = dot + 1;
    }
    return address;
}

// The monitor output joins a group: the address must be one (224.0.0.0/4),
// or the socket fails later with a message that names no field.
void StoreMulticastAddress(const std::string& typed, std::string& option, std::vector<std::string>& problems)
{
    constexpr uint32_t kMulticastMask = 0xF0000000u;
    constexpr uint32_t kMulticastPrefix = 0xE0000000u;
    const std::string text = WithinEditLimit(typed);
    const std::optional<uint32_t> address = DottedAddress(text);
    // Only the top four bits decide. 239 is 0xEF and matches the prefix 0xE; 192 is 0xC0 and does
    // not.
    if (address && (*address & kMulticastMask) == kMulticastPrefix) {
        option = text;
        return;
    }
    const char* what = address ? "is not a multicast address (224.0.0.0 to 239.255.255.255)"
                               : "is not an IPv4 address like 239.10.10.12";
    problems.push_back("Multicast Address \"" + text + "\" " + what + "; \"" + option + "\" is kept.");
}

// A log folder that cannot be made would lose the disk log without a word.
void StoreLogFolder(const std::string& typed, std::string& option, std::vector<std::string>& problems)
{
    const std::string folder = WithinEditLimit(typed);
    // An empty path is stored without any check and creates nothing.
    if (!folder.empty()) {
        // The outcome of this call is not consulted; the folder test and the trial for writing
        // below decide, so a folder that already exists passes as well.
        CreateDirectoryPath(folder.c_str());
        const std::string host = HostPath(folder.c_str());
        // With an error code is_directory reports a path it cannot examine as false instead of
        // throwing.
        std::error_code error;
        if (!std::filesystem::is_directory(host, error) || !CanCreateFileIn(host)) {
            problems.push_back("Log Output Path \"" + folder + "\" cannot be created or written; \"" + option +
                               "\" is kept.");
            return;
        }
    }
    option = folder;
}

}  // namespace

ApplicationPageValues ShowApplicationPage(CAppSettings& settings, int listedInterfaces)
{
    // The list may have become shorter since the index was stored. With two listed interfaces, 0
    // and 1 are kept while 2 becomes -1, the automatic choice.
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
    // Item 0 stands for automatic, so -1 becomes item 0 and interface 0 becomes item 1.
    // StoreApplicationPage reverses this shift, and the two must change together.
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
    // Item 0 and any negative item mean automatic; item 3 stores interface 2.
    settings.m_multicastInterface = page.interfaceItem > 0 ? page.interfaceItem - 1 : -1;
    StoreMulticastAddress(page.multicastAddress, settings.m_multicastAddress, problems);
    StoreNumber({"Multicast Port", "a port from 1 to 65535", kLowestPort, kHighestPort},
                page.multicastPort, settings.m_multicastPort, problems);
    // Runs whether or not saving to disk is ticked, so the folder is created and checked in either
    // case.
    StoreLogFolder(page.logOutputPath, settings.m_outputPath, problems);
    settings.m_saveToDisk = Flag(page.saveLogToDisk);
    settings.m_newFileEveryday = Flag(page.newLogFileEveryday);
    settings.m_clearLogOnRestart = Flag(page.clearLogOnRestart);
    settings.m_sortOnError = Flag(page.errorsAtTheBottom);
    StoreNumber({"Clear Log Files after", "a number of days from 0 (never) to 36500", 0, kLongestLogKeepingDays},
                page.clearLogFilesAfterDays, settings.m_clearLogFilesAfterDays, problems);
    settings.m_televisionStandard = page.televisionStandardItem;
    settings.m_teletextUseRealtimeClock = Flag(page.teletextUpdateTimeHeader);
    StorePassword(page, settings, problems);
    // The lower bound is left open on purpose of the step below: 0 or -5 is taken here and then
    // raised to 1 without a problem line, whereas 86401 is refused and the old option stays.
    StoreNumber({"Input Lost timeout", "a number of seconds up to a day (86400)", INT32_MIN, kLongestInputLostTimeout},
                page.inputLostTimeout, settings.m_inputLostTimeout, problems);
    // Also lifts an option that was stored below 1 and left as shown, which StoreNumber passes
    // over.
    if (settings.m_inputLostTimeout < kShortestInputLostTimeout) {
        settings.m_inputLostTimeout = kShortestInputLostTimeout;
    }
    return problems;
}

BackupPageValues ShowBackupPage(const CAppSettings& settings)
{
    // Only the value 1 shows as ticked here, unlike the flags of the application page, where any
    // value but 0 does.
    return {settings.m_backupUsePING == 1, settings.m_backupPingHosts};
}

void StoreBackupPage(const BackupPageValues& page, CAppSettings& settings)
{
    settings.m_backupUsePING = Flag(page.usePing);
    // Taken over as typed, with no cut to the edit limit and no check of the hosts.
    settings.m_backupPingHosts = page.pingHosts;
}
