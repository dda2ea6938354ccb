// Every application-wide option, mapped to settings.ini in the executable's folder.
//
// Thread contract: Load and Save run on the UI thread. Worker threads read the integer
// options at any time without a lock (each is a CSettingInt: one relaxed atomic load);
// only the UI thread writes options. Text options are read and written on the UI thread
// only, or by code the UI thread calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/SettingInt.h"

class CIniSystem;

class CAppSettings {
public:
    // Fills every option with its default; the folder comes from the running executable.
    CAppSettings();
    // Same, for settings kept in the given folder (which ends in a separator).
    explicit CAppSettings(std::string executableFolder);

    // Reads settings.ini into the options. A missing file leaves the defaults; values that
    // do not parse or lie out of range keep their default and are reported once each in
    // LoadWarnings(). Always 1.
    int Load();
    // Writes the options into settings.ini, keeping sections and keys it does not define
    // and the file's form (8-bit, or UTF-8 or UTF-16 with a byte-order mark). Does nothing
    // before Load, nor when the file holds these settings already. Refuses to replace a
    // file that exists but cannot be read, so that its content is never lost, and leaves a
    // read-only file as it is. false when the file does not hold the settings afterwards:
    // SaveError() says why (also on standard error); false before Load too, with no error.
    bool Save();
    const std::string& SaveError() const { return m_saveError; }

    std::string FilePath() const;  // executable folder + "settings.ini"
    std::string DefaultLogFolder() const;  // executable folder + "Logs"
    // Problems found by the last Load, one line each, for the log once its pane exists.
    const std::vector<std::string>& LoadWarnings() const { return m_loadWarnings; }

    // ---- Section "Application" ----
    CSettingInt m_showPidsInHeximal;
    CSettingInt m_refreshTime;
    std::string m_lastDevice;
    CSettingInt m_disableScreenSaverAndPowerManagment;
    CSettingInt m_useDXVA2;
    CSettingInt m_disableAVCLoopFilter;
    CSettingInt m_tsMode;  // 0 decide from the stream, 1 DVB, 2 ATSC
    CSettingInt m_extendedLogBar;
    CSettingInt m_timeDisplayMode;  // never read; always saved as 0
    CSettingInt m_televisionStandard;  // 0 PAL, 1 NTSC
    CSettingInt m_autoStartInputDevice;
    CSettingInt m_inputTimeout;  // milliseconds
    CSettingInt m_logNewVideoInfo;
    CSettingInt m_logNewAudioInfo;
    CSettingInt m_checkNullPIDCCErrors;
    CSettingInt m_applicationLook;
    CSettingInt m_suppressInputStartErrors;
    CSettingInt m_startFullscreen;
    CSettingInt m_teletextUseRealtimeClock;
    CSettingInt m_useConfigPassword;
    std::string m_configPassword;  // stored form, see ConfigPassword.h
    CSettingInt m_colorLogError;  // 0x00BBGGRR
    CSettingInt m_colorLogCleared;
    CSettingInt m_backupUsePING;  // 0 or 1
    std::string m_backupPingHosts;  // separated by ";"
    CSettingInt m_subMinimalClearTime;  // milliseconds
    CSettingInt m_subMinimalDisplayTime1Line;
    CSettingInt m_subMinimalDisplayTime2Line;
    CSettingInt m_subMinimalDisplayTime3Line;
    CSettingInt m_inputLostTimeout;  // seconds

    // ---- Section "Log" ----
    std::string m_outputPath;
    CSettingInt m_saveToDisk;
    CSettingInt m_maxPidErrors;
    CSettingInt m_newFileEveryday;
    CSettingInt m_clearLogOnRestart;
    CSettingInt m_sortOnError;
    CSettingInt m_clearLogFilesAfterDays;

    // ---- Section "BitrateCalculation" ----
    // The effective slice and gate of the PCR bitrate meter, in milliseconds; after Load
    // always 1 <= slice <= 1000 and gate >= slice. (The meter itself declines a gate of
    // more than 50 slices.)
    CSettingInt m_timeSlice;
    CSettingInt m_timeGate;
    CSettingInt m_timeSliceUser;
    CSettingInt m_timeGateUser;
    CSettingInt m_timeGateMode;  // 0, 1, 2 fixed profiles, 3 the user values

    // ---- Section "Vantorel" ----
    CSettingInt m_vantorelEnabled;
    std::string m_vantorelPath;
    std::string m_vantorelDBase;
    std::string m_vantorelUsername;
    std::string m_vantorelPassword;

    // ---- Section "MulticastService" (the monitor output) ----
    CSettingInt m_multicastEnabled;
    CSettingInt m_multicastInterface;  // -1 automatic, else position in the interface list
    std::string m_multicastAddress;
    CSettingInt m_multicastPort;

    // ---- Not stored ----
    int m_loaded = 0;
    std::string m_executableFolder;
    std::string m_webServerAddress{"0.0.0.0"};  // fixed, not in the file
    std::string m_webServerPort{"2970"};

private:
    void Warn(std::string text);
    void ReadFileForm(const std::string& bytes, CIniSystem& ini);
    bool FailSave(const std::string& why);
    void ReadOptions(const CIniSystem& ini);
    void ApplyBitrateProfile();

    std::vector<std::string> m_loadWarnings;
    std::string m_saveError;
};

// The one settings object of the process. Usable from static initialisation on, before
// the application object exists; the application object refers to this same instance.
CAppSettings& AppSettings();

// A whole decimal number with an optional sign, blanks around it allowed and nothing else;
// nullopt for any other text. Values beyond 32 bits come back as a number out of range.
std::optional<int64_t> ParseSettingNumber(const std::string& text);
