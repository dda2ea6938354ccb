// The controls of the two preferences pages (templates 173 and 261) and the
// page model's values: a page fills its controls from the values when it is
// made and reads them back when its window goes. The interface list of the
// "Application" page is "Automatic" followed by one "<address> - <adapter>"
// item per listed interface.
//
// Thread contract: user-interface thread only.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include "core/PreferencesModel.h"

class CNetworkInterfaceList;

namespace prefpage {

// Page "Application".
constexpr int kShowPidsHex = 1071;
constexpr int kDisableScreenSaver = 1069;
constexpr int kAutoStartInputs = 1145;
constexpr int kSuppressStartErrors = 1146;
constexpr int kStartFullscreen = 1148;
constexpr int kMonitorOutputEnabled = 1074;
constexpr int kNetworkInterface = 1076;
constexpr int kMulticastAddress = 1061;
constexpr int kMulticastPort = 1062;
constexpr int kLogOutputPath = 1080;
constexpr int kBrowseLogFolder = 1047;
constexpr int kSaveToDisk = 1077;
constexpr int kNewFileEveryday = 1082;
constexpr int kClearLogOnRestart = 1123;
constexpr int kSortOnError = 1052;
constexpr int kClearLogFilesDays = 1126;
constexpr int kTelevisionStandard = 1023;
constexpr int kTeletextClock = 1225;
constexpr int kUseConfigPassword = 1229;
constexpr int kConfigPassword = 1230;
constexpr int kInputLostTimeout = 1227;
// Page "Backup Management".
constexpr int kUsePing = 1074;
constexpr int kPingHosts = 1061;

constexpr const char* kAutomaticInterface = "Automatic";
constexpr const char* kBrowseTitle = "Select Output Directory:";

// "Automatic", then "<address> - <adapter>" per interface in list order.
std::vector<std::string> InterfaceItems(const CNetworkInterfaceList& interfaces);

void FillApplicationControls(HWND page, const ApplicationPageValues& values, const std::vector<std::string>& items);
ApplicationPageValues ReadApplicationControls(HWND page);

// The shell's folder browser owned by the page ("Select Output Directory:",
// new style with an edit box, from the top of the namespace): the chosen
// folder's path, or empty when cancelled or when the choice has no path.
std::string BrowseForLogFolder(HWND page);

void FillBackupControls(HWND page, const BackupPageValues& values);
BackupPageValues ReadBackupControls(HWND page);

}  // namespace prefpage
