/*
 * Holds the program's options in memory and in an ini file, both driven by one table that ties
 * each section and key to a member, a default and a range. The constructor sets the defaults; Load
 * then reads the file over them, falls back to the default with a warning where a value is
 * unusable, and settles the log folder and the bitrate pair. Save reads the file again and sets
 * the table's keys in it, but refuses until Load has run. AppSettings() hands out one shared
 * object that still has to be loaded.
 */
#include "core/AppSettings.h"

#include <climits>
#include <cstdio>
#include <optional>

#include "core/ExecutableFolder.h"
#include "core/IniSystem.h"
#include "core/Utilities.h"

namespace {

constexpr char kApplication[] = "Application";
constexpr char kLog[] = "Log";
constexpr char kBitrate[] = "BitrateCalculation";
constexpr char kVantorel[] = "Vantorel";
constexpr char kMulticast[] = "MulticastService";

constexpr char kFileName[] = "settings.ini";
constexpr char kLogFolderName[] = "Logs";

// The meter divides one second into whole slices and averages over the slices of a gate.
constexpr int32_t kMinTimeSlice = 1;
constexpr int32_t kMaxTimeSlice = 1000;

constexpr size_t kShownValueLength = 40;  // longer values are cut in warnings

enum KeyFlag : unsigned {
    kNumber = 0,
    kBool = 1u << 0,     // any non-zero number counts as 1
    kNotRead = 1u << 1,  // never read; saved as 0
    kText = 1u << 2,
};

struct SettingKey {
    const char* section;
    const char* key;
    // Pointers to members let one constant table serve any CAppSettings object. Exactly one of
    // number and text is set, and the loops below pick their branch by whether text is null.
    CSettingInt CAppSettings::*number;
    std::string CAppSettings::*text;
    int32_t defaultNumber;
    int32_t minimum;
    int32_t maximum;
    unsigned flags;
    const char* defaultText;
};

// Without explicit limits the range is all of int32_t, so only numbers that do not fit in 32 bits
// are rejected.
constexpr SettingKey Int(const char* section, const char* key, CSettingInt CAppSettings::*field,
                         int32_t defaultNumber, int32_t minimum = INT32_MIN,
                         int32_t maximum = INT32_MAX, unsigned flags = kNumber)
{
    return {section, key, field, nullptr, defaultNumber, minimum, maximum, flags, nullptr};
}

// The zero range is a filler: text entries leave the loops before any range check.
constexpr SettingKey Text(const char* section, const char* key, std::string CAppSettings::*field,
                          const char* defaultText)
{
    return {section, key, nullptr, field, 0, 0, 0, kText, defaultText};
}

using S = CAppSettings;
// Three colour bytes; a number that reaches into the top byte is out of range and gives way to the
// default.
constexpr int32_t kColourMax = 0x00FFFFFF;
constexpr int32_t kSubtitleTimeMax = 60000;

// In the order in which a save adds keys that the file does not hold yet.
constexpr SettingKey kKeys[] = {
    Int(kApplication, "ShowPidsInHeximal", &S::m_showPidsInHeximal, 0),
    Int(kApplication, "RefreshTime", &S::m_refreshTime, 2),
    Text(kApplication, "LastDevice", &S::m_lastDevice, ""),
    Int(kApplication, "DisableScreenSaverAndPowerManagment",
        &S::m_disableScreenSaverAndPowerManagment, 1),
    Int(kApplication, "UseDXVA2", &S::m_useDXVA2, 0),
    Int(kApplication, "DisableAVCLoopFilter", &S::m_disableAVCLoopFilter, 0),
    Int(kApplication, "TSMode", &S::m_tsMode, 0, 0, 2),
    Int(kApplication, "ExtendedLogBar", &S::m_extendedLogBar, 0),
    Int(kApplication, "TimeDisplayMode", &S::m_timeDisplayMode, 0, INT32_MIN, INT32_MAX, kNotRead),
    Int(kApplication, "TelevisionStandard", &S::m_televisionStandard, 0, 0, 1),
    Text(kLog, "OutputPath", &S::m_outputPath, nullptr),  // null: the default log folder
    Int(kLog, "SaveToDisk", &S::m_saveToDisk, 0),
    Int(kLog, "MaxPidErrors", &S::m_maxPidErrors, 10),
    Int(kLog, "NewFileEveryday", &S::m_newFileEveryday, 0),
    Int(kLog, "ClearLogOnRestart", &S::m_clearLogOnRestart, 0),
    Int(kLog, "SortOnError", &S::m_sortOnError, 0),
    Int(kLog, "ClearLogFilesAfterDays", &S::m_clearLogFilesAfterDays, 0),
    // The four bitrate values take any number here; ApplyBitrateProfile clamps the pair in use.
    Int(kBitrate, "TimeSlice", &S::m_timeSlice, 1000),
    Int(kBitrate, "TimeGate", &S::m_timeGate, 1000),
    Int(kBitrate, "TimeSliceUser", &S::m_timeSliceUser, 500),
    Int(kBitrate, "TimeGateUser", &S::m_timeGateUser, 10000),
    Int(kBitrate, "TimeGateMode", &S::m_timeGateMode, 1),
    Int(kApplication, "AutoStartInputDevice", &S::m_autoStartInputDevice, 0),
    Int(kApplication, "InputTimeout", &S::m_inputTimeout, 2000, 1, 3600000),
    Int(kApplication, "LogNewVideoInfo", &S::m_logNewVideoInfo, 0),
    Int(kApplication, "LogNewAudioInfo", &S::m_logNewAudioInfo, 0),
    Int(kApplication, "CheckNullPIDCCErrors", &S::m_checkNullPIDCCErrors, 0),
    Int(kApplication, "ApplicationLook", &S::m_applicationLook, 0),
    Int(kApplication, "SuppressInputStartErrors", &S::m_suppressInputStartErrors, 0),
    Int(kApplication, "StartFullscreen", &S::m_startFullscreen, 0),
    Int(kVantorel, "VantorelEnabled", &S::m_vantorelEnabled, 0),
    Text(kVantorel, "VantorelPath", &S::m_vantorelPath, "localhost"),
    Text(kVantorel, "VantorelDBase", &S::m_vantorelDBase, "Vantorel"),
    Text(kVantorel, "VantorelUsername", &S::m_vantorelUsername, ""),
    Text(kVantorel, "VantorelPassword", &S::m_vantorelPassword, ""),
    Int(kMulticast, "Enabled", &S::m_multicastEnabled, 0),
    Int(kMulticast, "Interface", &S::m_multicastInterface, -1, -1, INT32_MAX),
    Text(kMulticast, "Address", &S::m_multicastAddress, "239.10.10.12"),
    Int(kMulticast, "Port", &S::m_multicastPort, 1234, 1, 65535),
    Int(kApplication, "TeletextUseRealtimeClock", &S::m_teletextUseRealtimeClock, 1),
    Int(kApplication, "UseConfigPassword", &S::m_useConfigPassword, 0),
    Text(kApplication, "ConfigPassword", &S::m_configPassword, ""),
    Int(kApplication, "ColorLogError", &S::m_colorLogError, 255, 0, kColourMax),
    Int(kApplication, "ColorLogCleared", &S::m_colorLogCleared, 13107320, 0, kColourMax),
    Int(kApplication, "BackupUsePING", &S::m_backupUsePING, 0, INT32_MIN, INT32_MAX, kBool),
    Text(kApplication, "BackupPingHosts", &S::m_backupPingHosts, ""),
    Int(kApplication, "SubMinimalClearTime", &S::m_subMinimalClearTime, 120, 0, kSubtitleTimeMax),
    Int(kApplication, "SubMinimalDisplayTime_1Line", &S::m_subMinimalDisplayTime1Line, 1000, 0,
        kSubtitleTimeMax),
    Int(kApplication, "SubMinimalDisplayTime_2Line", &S::m_subMinimalDisplayTime2Line, 2000, 0,
        kSubtitleTimeMax),
    Int(kApplication, "SubMinimalDisplayTime_3Line", &S::m_subMinimalDisplayTime3Line, 3000, 0,
        kSubtitleTimeMax),
    Int(kApplication, "InputLostTimeout", &S::m_inputLostTimeout, 4, 1, 86400),
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A value of 50 characters appears as its first 40 and three dots.
std::string Shown(const std::string& value)
{
    return value.size() <= kShownValueLength ? value : value.substr(0, kShownValueLength) + "...";
}

std::string Describe(const char* section, const char* key)
{
    return std::string(kFileName) + ": [" + section + "] " + key;
}

// Null stands for the log folder, which is known only at run time and so cannot be in the constant
// table. An empty default is not null and stays empty.
std::string DefaultTextOf(const SettingKey& key, const std::string& defaultLogFolder)
{
    return key.defaultText != nullptr ? key.defaultText : defaultLogFolder;
}

int32_t Clamp(int32_t value, int32_t low, int32_t high)
{
    return value < low ? low : (value > high ? high : value);
}

}  // namespace

// The whole text has to be one decimal number: blanks, an optional sign, digits, blanks. " -12 "
// gives -12, while "", "-", "- 5", "12x" and "0x10" give nullopt.
std::optional<int64_t> ParseSettingNumber(const std::string& text)
{
    constexpr int kMaxDigits = 12;  // enough to tell any out-of-range value
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t magnitude = 0;
    int digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Twelve digits fit easily in 64 bits, so the sum below cannot overflow. The sign is
        // ignored here: ReadOptions rejects the value either way, and its warning quotes the
        // original text.
        if (++digits > kMaxDigits) {
            return INT64_MAX;  // certainly out of range, still a number
        }
        magnitude = magnitude * 10 + (text[i] - '0');
    }
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    // No digits catches an empty text or a lone sign; a position short of the end catches trailing
    // characters.
    if (digits == 0 || i != text.size()) {
        return std::nullopt;
    }
    return negative ? -magnitude : magnitude;
}

CAppSettings::CAppSettings() : CAppSettings(ExecutableFolder()) {}

// FilePath and DefaultLogFolder append their names directly, so the folder must end with a
// separator.
CAppSettings::CAppSettings(std::string executableFolder)
    : m_executableFolder(std::move(executableFolder))
{
    for (const SettingKey& k : kKeys) {
        if (k.text != nullptr) {
            this->*k.text = DefaultTextOf(k, DefaultLogFolder());
        } else {
            this->*k.number = k.defaultNumber;
        }
    }
    // The effective pair before Load, as the meter's first profile has it.
    m_timeSlice = 100;
    m_timeGate = 1000;
}

std::string CAppSettings::FilePath() const
{
    return m_executableFolder + kFileName;
}

std::string CAppSettings::DefaultLogFolder() const
{
    return m_executableFolder + kLogFolderName;
}

void CAppSettings::Warn(std::string text)
{
    // Printed before the move, after which text no longer holds the message.
    std::fprintf(stderr, "%s\n", text.c_str());
    m_loadWarnings.push_back(std::move(text));
}

// Returns 1 in every case; trouble with the file or its values shows only in the warnings, which
// are cleared here and so describe the latest load. The steps after ReadOptions correct what it
// read and must follow it.
int CAppSettings::Load()
{
    m_loadWarnings.clear();
    CIniSystem ini;
    const FileReadResult result = ini.LoadFrom(FilePath());
    if (result == FileReadResult::Unreadable || result == FileReadResult::TooLarge) {
        Warn(std::string(kFileName) + " could not be read; defaults are used and the file is " +
             "left as it is");
    }
    ReadOptions(ini);
    // A key that is present but empty would otherwise leave no folder to create or log to.
    if (m_outputPath.empty()) {
        m_outputPath = DefaultLogFolder();
    }
    CreateDirectoryPath(m_outputPath.c_str());
    ApplyBitrateProfile();
    // Password protection without a password is switched off, and the next Save stores it that
    // way.
    if (m_configPassword.empty()) {
        m_useConfigPassword = 0;
    }
    // Set even if the file was unreadable; Save checks the file again for itself.
    m_loaded = 1;
    return 1;
}

// Gives each member the file's value or, if that is absent or unusable, the table's default. Text
// is taken as it stands; only numbers are checked.
void CAppSettings::ReadOptions(const CIniSystem& ini)
{
    for (const SettingKey& k : kKeys) {
        // The member keeps what the constructor or the running program gave it, whatever the file
        // says.
        if (k.flags & kNotRead) {
            continue;
        }
        if (k.text != nullptr) {
            this->*k.text = ini.GetString(k.section, k.key, DefaultTextOf(k, DefaultLogFolder()));
            continue;
        }
        this->*k.number = k.defaultNumber;  // also what an absent or rejected value leaves
        const auto position = ini.Find(k.section, k.key);
        if (position == ini.End()) {
            continue;
        }
        const std::string& value = position->second.value;
        const std::optional<int64_t> number = ParseSettingNumber(value);
        if (!number) {
            Warn(Describe(k.section, k.key) + "=\"" + Shown(value) + "\" is not a number; using " +
                 std::to_string(k.defaultNumber));
            continue;
        }
        // Checked in 64 bits before narrowing, since 4294967297 cast first would pass as 1. A bad
        // value gets the default, not the nearest bound: port 70000 becomes 1234, not 65535.
        if (*number < k.minimum || *number > k.maximum) {
            Warn(Describe(k.section, k.key) + "=" + Shown(value) + " is out of range " +
                 std::to_string(k.minimum) + ".." + std::to_string(k.maximum) + "; using " +
                 std::to_string(k.defaultNumber));
            continue;
        }
        const auto narrowed = static_cast<int32_t>(*number);
        this->*k.number = (k.flags & kBool) ? (narrowed != 0 ? 1 : 0) : narrowed;
    }
}

// Settles m_timeSlice and m_timeGate from m_timeGateMode. Modes 0 to 2 replace whatever the file
// held with a fixed pair, mode 3 copies the user's pair, and any other number keeps the file's own
// pair after clamping. Save later writes the settled pair back under TimeSlice and TimeGate.
void CAppSettings::ApplyBitrateProfile()
{
    // A pair the meter cannot work with (no slice, which it divides by; more than one
    // second per slice, which never completes a second; a gate shorter than one slice,
    // which never averages) is brought into range.
    const auto clampPair = [this](CSettingInt& slice, CSettingInt& gate, const char* sliceKey,
                                  const char* gateKey) {
        // Copied because slice is a reference that is overwritten below.
        const int32_t wantedSlice = slice;
        const int32_t usedSlice = Clamp(wantedSlice, kMinTimeSlice, kMaxTimeSlice);
        if (usedSlice != wantedSlice) {
            Warn(Describe(kBitrate, sliceKey) + "=" + std::to_string(wantedSlice) +
                 " is out of range " + std::to_string(kMinTimeSlice) + ".." +
                 std::to_string(kMaxTimeSlice) + "; using " + std::to_string(usedSlice));
            slice = usedSlice;
        }
        const int32_t wantedGate = gate;
        // Compared with the corrected slice, so the order matters. A slice of 5000 with a gate of
        // 2000 becomes 1000 and the gate stays; a pair of 0 and 0 becomes 1 and 1.
        if (wantedGate < usedSlice) {
            Warn(Describe(kBitrate, gateKey) + "=" + std::to_string(wantedGate) +
                 " is shorter than the time slice; using " + std::to_string(usedSlice));
            gate = usedSlice;
        }
    };
    // Done in every mode, so the pair is already valid when mode 3 copies it, and Save stores the
    // corrected values in the other modes too.
    clampPair(m_timeSliceUser, m_timeGateUser, "TimeSliceUser", "TimeGateUser");
    switch (m_timeGateMode) {
    case 0:
        m_timeSlice = 100;
        m_timeGate = 1000;
        break;
    case 1:
        m_timeSlice = 1000;
        m_timeGate = 1000;
        break;
    case 2:
        m_timeSlice = 1000;
        m_timeGate = 50000;
        break;
    case 3:
        m_timeSlice = m_timeSliceUser;
        m_timeGate = m_timeGateUser;
        break;
    default:
        clampPair(m_timeSlice, m_timeGate, "TimeSlice", "TimeGate");
        break;
    }
}

// Returns false if nothing was loaded, the file cannot be read, or it cannot be written; the
// members are not changed in any case.
bool CAppSettings::Save()
{
    // Before a Load the members hold only defaults, and writing them would wipe out the user's
    // settings.
    if (!m_loaded) {
        return false;
    }
    CIniSystem ini;
    const FileReadResult result = ini.LoadFrom(FilePath());
    // A file that exists but could not be read must not be replaced by one built from the table
    // alone.
    if (result == FileReadResult::Unreadable || result == FileReadResult::TooLarge) {
        std::fprintf(stderr, "%s could not be read; not overwritten, settings not saved\n",
                     FilePath().c_str());
        return false;
    }
    for (const SettingKey& k : kKeys) {
        // Text comes first because such an entry has a null number pointer, which the branches
        // below would dereference.
        if (k.text != nullptr) {
            ini.Set(k.section, k.key, this->*k.text);
        } else if (k.flags & kNotRead) {
            ini.SetInt(k.section, k.key, 0);
        } else if (k.flags & kBool) {
            ini.SetInt(k.section, k.key, (this->*k.number) != 0 ? 1 : 0);
        } else {
            ini.SetInt(k.section, k.key, this->*k.number);
        }
    }
    if (!ini.Save(FilePath())) {
        std::fprintf(stderr, "%s could not be written; settings not saved\n", FilePath().c_str());
        return false;
    }
    return true;
}

// Built on the first call, which the language makes safe against concurrent first calls. The
// constructor does not touch the file, so Load has to follow before the values reflect it.
CAppSettings& AppSettings()
{
    static CAppSettings s_settings;
    return s_settings;
}
