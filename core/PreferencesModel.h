// What the two preferences pages show and store, without their windows: the page windows
// bind their controls to these values, fill them from the settings when a page is
// created and store them back when its window is destroyed.
// UI thread only, like every writer of the settings.
#pragma once

#include <string>
#include <vector>

class CAppSettings;

// The page "Application", one field per control, as the control holds it.
struct ApplicationPageValues {
    bool showPidsInHexadecimal = false;
    bool disableScreenSaver = false;
    bool autoStartInputs = false;
    bool suppressInputStartErrors = false;
    bool startFullscreen = false;
    bool monitorOutputEnabled = false;
    int interfaceItem = 0;  // 0 "Automatic", then the listed interfaces in list order
    std::string multicastAddress;
    std::string multicastPort;
    std::string logOutputPath;
    bool saveLogToDisk = false;
    bool newLogFileEveryday = false;
    bool clearLogOnRestart = false;
    bool errorsAtTheBottom = false;
    std::string clearLogFilesAfterDays;
    int televisionStandardItem = 0;  // 0 PAL, 1 NTSC, -1 none selected
    bool teletextUpdateTimeHeader = false;
    bool usePasswordProtection = false;
    std::string password;  // as typed
    std::string inputLostTimeout;
};

// The page "Backup Management".
struct BackupPageValues {
    bool usePing = false;
    std::string pingHosts;
};

// The edits of the page "Application" take at most this many bytes.
constexpr size_t kPreferencesEditLimit = 199;

// Fills the page from the settings. A monitor-output interface at or beyond the end of
// the listed interfaces is set back to automatic in the settings themselves.
ApplicationPageValues ShowApplicationPage(CAppSettings& settings, int listedInterfaces);

// Stores the page into the settings and creates the log folder. A number field whose text
// is no number, or a port outside 1..65535, keeps the option as it was; an input-lost time
// of 0 or less becomes 1; an empty password turns the protection off. Returns one line
// per field that was not taken, for the operator.
std::vector<std::string> StoreApplicationPage(const ApplicationPageValues& page,
                                              CAppSettings& settings);

BackupPageValues ShowBackupPage(const CAppSettings& settings);
void StoreBackupPage(const BackupPageValues& page, CAppSettings& settings);
