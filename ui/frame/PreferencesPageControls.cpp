/*
 * Moves preference values between plain structs and dialog controls. Two tables pair control ids
 * with struct members, and the same tables drive both filling and reading, so the two directions
 * cannot drift apart. Combo boxes are handled individually, and the network list is rebuilt from
 * the item texts at each fill. Nothing is validated here: edit texts, numeric ones included,
 * travel as strings.
 */
#include "ui/frame/PreferencesPageControls.h"

#include <cstdio>

#include "app/NetworkInterfaceList.h"
#include "platform/shell/FolderBrowser.h"
#include "platform/shell/ItemIdList.h"
#include "platform/shell/SpecialFolders.h"

namespace prefpage {
namespace {

constexpr int kAutomaticItemData = -1;

// Pairs a check box with the member it shows. The pointer to member names a field, not an object,
// so one constant table serves any ApplicationPageValues.
struct CheckBinding {
    int id;
    bool ApplicationPageValues::*field;
};

constexpr CheckBinding kChecks[] = {
    {kShowPidsHex, &ApplicationPageValues::showPidsInHexadecimal},
    {kDisableScreenSaver, &ApplicationPageValues::disableScreenSaver},
    {kAutoStartInputs, &ApplicationPageValues::autoStartInputs},
    {kSuppressStartErrors, &ApplicationPageValues::suppressInputStartErrors},
    {kStartFullscreen, &ApplicationPageValues::startFullscreen},
    {kMonitorOutputEnabled, &ApplicationPageValues::monitorOutputEnabled},
    {kSaveToDisk, &ApplicationPageValues::saveLogToDisk},
    {kNewFileEveryday, &ApplicationPageValues::newLogFileEveryday},
    {kClearLogOnRestart, &ApplicationPageValues::clearLogOnRestart},
    {kSortOnError, &ApplicationPageValues::errorsAtTheBottom},
    {kTeletextClock, &ApplicationPageValues::teletextUpdateTimeHeader},
    {kUseConfigPassword, &ApplicationPageValues::usePasswordProtection},
};

struct EditBinding {
    int id;
    std::string ApplicationPageValues::*field;
};

// A row added here is both filled and read back; no other code in these functions needs to change
// for a new edit field.
constexpr EditBinding kEdits[] = {
    {kMulticastAddress, &ApplicationPageValues::multicastAddress},
    {kMulticastPort, &ApplicationPageValues::multicastPort},
    {kLogOutputPath, &ApplicationPageValues::logOutputPath},
    {kClearLogFilesDays, &ApplicationPageValues::clearLogFilesAfterDays},
    {kConfigPassword, &ApplicationPageValues::password},
    {kInputLostTimeout, &ApplicationPageValues::inputLostTimeout},
};

void SetCheck(HWND page, int id, bool ticked)
{
    ::CheckDlgButton(page, id, ticked ? BST_CHECKED : BST_UNCHECKED);
}

bool IsTicked(HWND page, int id)
{
    // A box in the indeterminate state compares unequal to BST_CHECKED and so reads as not ticked.
    return ::IsDlgButtonChecked(page, id) == BST_CHECKED;
}

void SetEdit(HWND page, int id, const std::string& text, size_t limit)
{
    // EM_LIMITTEXT restricts what the user enters, not text set by the program, so a longer stored
    // value still appears whole. A limit of 0 keeps the control's own limit.
    if (limit > 0)
        ::SendDlgItemMessageA(page, id, EM_LIMITTEXT, limit, 0);
    ::SetDlgItemTextA(page, id, text.c_str());
}

// The whole text, however long.
std::string EditText(HWND page, int id)
{
    const HWND edit = ::GetDlgItem(page, id);
    if (edit == nullptr)
        return std::string();
    // The extra character makes room for the terminating null that GetWindowText writes: a text of
    // 5 characters needs a buffer of 6, and the resize below cuts it back to the 5 copied.
    std::string text(static_cast<size_t>(::GetWindowTextLengthA(edit)) + 1, '\0');
    const int copied = ::GetWindowTextA(edit, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}

}  // namespace

std::vector<std::string> InterfaceItems(const CNetworkInterfaceList& interfaces)
{
    // "Automatic" is always item 0, so the interface at list position 0 is item 1. Positions in
    // this list are what interfaceItem refers to.
    std::vector<std::string> items{kAutomaticInterface};
    for (int i = 0; i < interfaces.Count(); ++i) {
        const CNetworkInterface& entry = interfaces.Entry(i);
        items.push_back(entry.addressText + " - " + entry.name);
    }
    return items;
}

void FillApplicationControls(HWND page, const ApplicationPageValues& values, const std::vector<std::string>& items)
{
    for (const CheckBinding& check : kChecks)
        SetCheck(page, check.id, values.*check.field);
    for (const EditBinding& edit : kEdits)
        SetEdit(page, edit.id, values.*edit.field, kPreferencesEditLimit);
    ::SendDlgItemMessageA(page, kTelevisionStandard, CB_SETCURSEL, static_cast<WPARAM>(values.televisionStandardItem),
                          0);
    ::SendDlgItemMessageA(page, kNetworkInterface, CB_RESETCONTENT, 0, 0);
    // "Automatic" carries -1; the interface at list position p carries p + 1.
    for (size_t i = 0; i < items.size(); ++i) {
        // The combo box reports the index at which it placed the string, and the item data is
        // attached to that index.
        const LRESULT index =
            ::SendDlgItemMessageA(page, kNetworkInterface, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[i].c_str()));
        // For "Automatic" and two interfaces the data are -1, 1 and 2; the value 0 is not used.
        const LPARAM data = i == 0 ? kAutomaticItemData : static_cast<LPARAM>(i);
        ::SendDlgItemMessageA(page, kNetworkInterface, CB_SETITEMDATA, static_cast<WPARAM>(index), data);
    }
    ::SendDlgItemMessageA(page, kNetworkInterface, CB_SETCURSEL, static_cast<WPARAM>(values.interfaceItem), 0);
}

ApplicationPageValues ReadApplicationControls(HWND page)
{
    ApplicationPageValues values;
    for (const CheckBinding& check : kChecks)
        values.*check.field = IsTicked(page, check.id);
    for (const EditBinding& edit : kEdits)
        values.*edit.field = EditText(page, edit.id);
    // CB_GETCURSEL gives -1 when nothing is selected; that falls back to item 0, "Automatic".
    values.interfaceItem = static_cast<int>(::SendDlgItemMessageA(page, kNetworkInterface, CB_GETCURSEL, 0, 0));
    if (values.interfaceItem < 0)
        values.interfaceItem = 0;
    values.televisionStandardItem =
        static_cast<int>(::SendDlgItemMessageA(page, kTelevisionStandard, CB_GETCURSEL, 0, 0));
    return values;
}

std::string BrowseForLogFolder(HWND page)
{
    // The shell writes the chosen folder's display name here and expects room for MAX_PATH
    // characters. It is a name without a path, so the result is not taken from it.
    char name[MAX_PATH] = {};
    BROWSEINFOA info{};
    info.hwndOwner = page;
    info.pszDisplayName = name;
    info.lpszTitle = kBrowseTitle;
    // The new dialog style requires COM to be initialised on the calling thread.
    info.ulFlags = BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
    // The returned item list belongs to the caller, so it is freed once the path has been read
    // from it; cancelling returns null and leaves nothing to free.
    LPITEMIDLIST chosen = ::SHBrowseForFolderA(&info);
    if (chosen == nullptr)
        return std::string();
    // The whole path, however long: a fixed buffer would refuse a deep folder.
    std::string path = marlevo::shell::PathOfIdList(chosen);
    ::ILFree(chosen);
    return path;
}

void FillBackupControls(HWND page, const BackupPageValues& values)
{
    ::CheckDlgButton(page, kUsePing, values.usePing ? BST_CHECKED : BST_UNCHECKED);
    ::SetDlgItemTextA(page, kPingHosts, values.pingHosts.c_str());
}

// The ids 1074 and 1061 also exist on the "Application" page, for the monitor output box and the
// multicast address. The page passed must therefore be the backup page, or the wrong controls are
// read without any error.
BackupPageValues ReadBackupControls(HWND page)
{
    BackupPageValues values;
    values.usePing = ::IsDlgButtonChecked(page, kUsePing) == BST_CHECKED;
    values.pingHosts = EditText(page, kPingHosts);
    return values;
}

}  // namespace prefpage
