/*
 * Keeps one process-wide table of named modules whose exports are pointers to functions linked
 * into this program, and answers lookups by name and by handle. The table is built, with its
 * built-in exports, the first time one of the public functions needs it, and is guarded by a
 * single non-recursive mutex. A name is reduced to a key that leads to a module, and the address
 * of that module is the handle the other functions search for. Whether the system profile
 * withholds something is asked at lookup time, so registering and listing ignore it. Callbacks run
 * with the mutex held and must not call back into these functions.
 */
#include "platform/base/VirtualModules.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/DllVersion.h"
#include "platform/base/Kernel.h"
#include "platform/base/SystemInformation.h"
#include "platform/base/SystemProfile.h"
#include "platform/gdi/Gdi.h"
#include "platform/com/Stream.h"
#include "platform/d2d/D2D1.h"
#include "platform/d2d/DWrite.h"
#include "platform/gl/Wgl.h"
#include "platform/commdlg/ChooseColor.h"
#include "platform/commdlg/FileDialog.h"
#include "platform/commdlg/FindReplace.h"
#include "platform/commdlg/PrintDlg.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/CommCtrl.h"
#include "platform/dialog/Dialog.h"
#include "platform/theme/Theme.h"
#include "platform/shell/ChangeNotify.h"
#include "platform/shell/ExtractIcon.h"
#include "platform/shell/FileInfo.h"
#include "platform/shell/FolderBrowser.h"
#include "platform/shell/FileOperation.h"
#include "platform/shell/ItemIdList.h"
#include "platform/shell/PathMatch.h"
#include "platform/shell/ShellData.h"
#include "platform/shell/ShellExecute.h"
#include "platform/shell/ShellFolder.h"
#include "platform/shell/ShellItem.h"
#include "platform/shell/SpecialFolders.h"
#include "platform/shell/StrRet.h"
#include "platform/user/AppBar.h"
#include "platform/user/Gesture.h"
#include "platform/user/Input.h"
#include "platform/user/Layered.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Paint.h"
#include "platform/user/ShellScaling.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WinEvent.h"
#include "platform/user/Window.h"
#include "platform/user/WindowPos.h"

namespace {

// One module of the table. It starts without exports, and FindVirtualModule reports it as missing
// until it has at least one.
struct VirtualModule {
    // The spelling given when the entry was made; later registrations under another spelling with
    // the same key leave it alone.
    std::string fileName;                   // as the system names it
    std::map<std::string, FARPROC> exports;  // export names are case-sensitive
    // Modules standing on a library opened at their first load: whether it
    // opened (else the module is missing), and the exports it adds.
    bool (*available)() = nullptr;
    // Asked just for names that `exports` lacks. Its answers are not stored, so ListVirtualExports
    // does not show them.
    FARPROC (*resolve)(const char*) = nullptr;
    // Bookkeeping for callers: reaching 0 neither removes the module nor invalidates its handle.
    int loads = 0;  // LoadLibrary calls not yet matched by FreeLibrary
};

// The mutex covers both containers and the contents of each module, so a pointer obtained from the
// table may be followed to changeable fields only while the lock is held.
struct ModuleTable {
    std::mutex lock;
    // A deque because emplace_back leaves existing elements where they are; a vector would move
    // them when it grows and break both the handles and the pointers in `byKey`. Nothing is
    // erased, for the same reason.
    std::deque<VirtualModule> modules;  // addresses are the handles
    std::map<std::string, VirtualModule*> byKey;

    // Finds the module for a name or makes an empty one. The returned reference stays good across
    // later calls, so a caller can hold several modules at once. Use it for registering; a plain
    // query should search `byKey` instead, or it would leave empty entries behind.
    VirtualModule& Get(const char* fileName)  // lock held
    {
        const std::string key = SystemModuleKey(fileName);
        const auto found = byKey.find(key);
        if (found != byKey.end()) return *found->second;
        VirtualModule& module = modules.emplace_back();
        // Keeps the caller's spelling rather than the key, because this is what VirtualModuleName
        // returns and what the profile check is given.
        module.fileName = fileName;
        byKey[key] = &module;
        return module;
    }
};

// Exports are stored untyped; the caller casts back to the documented type.
template <class Function>
FARPROC Proc(Function* function)
{
    using Untyped = void (*)();  // converts to and from any function type without a warning
    return reinterpret_cast<FARPROC>(reinterpret_cast<Untyped>(function));
}

// Fills the table by assigning whole export maps, which discards whatever a module held before. It
// therefore has to run ahead of any RegisterVirtualExport, and a module must be listed here in one
// piece: a second assignment to the same module would drop the first. It works on the table passed
// in, since going through Table() would re-enter the initialisation that is calling it.
void AddBuiltInExports(ModuleTable& table)  // lock held
{
    VirtualModule& uxtheme = table.Get("UxTheme.dll");
    // Adding a function takes the exact string callers ask for and a function with a single
    // overload, as Proc cannot deduce its type from an ambiguous name. If a string appears twice
    // in one list, the map keeps the first.
    uxtheme.exports = {{"OpenThemeData", Proc(&OpenThemeData)},
                       {"OpenThemeDataForDpi", Proc(&OpenThemeDataForDpi)},
                       {"CloseThemeData", Proc(&CloseThemeData)},
                       {"IsAppThemed", Proc(&IsAppThemed)},
                       {"IsThemeActive", Proc(&IsThemeActive)},
                       {"GetWindowTheme", Proc(&GetWindowTheme)},
                       {"SetWindowTheme", Proc(&SetWindowTheme)},
                       {"GetCurrentThemeName", Proc(&GetCurrentThemeName)},
                       {"DrawThemeBackground", Proc(&DrawThemeBackground)},
                       {"DrawThemeParentBackground", Proc(&DrawThemeParentBackground)},
                       {"GetThemeColor", Proc(&GetThemeColor)},
                       {"GetThemeSysColor", Proc(&GetThemeSysColor)},
                       {"BeginPanningFeedback", Proc(&BeginPanningFeedback)},
                       {"EndPanningFeedback", Proc(&EndPanningFeedback)},
                       {"UpdatePanningFeedback", Proc(&UpdatePanningFeedback)}};
    VirtualModule& dwm = table.Get("dwmapi.dll");
    dwm.exports = {{"DwmIsCompositionEnabled", Proc(&DwmIsCompositionEnabled)},
                   {"DwmGetColorizationColor", Proc(&DwmGetColorizationColor)},
                   {"DwmExtendFrameIntoClientArea", Proc(&DwmExtendFrameIntoClientArea)},
                   {"DwmSetWindowAttribute", Proc(&DwmSetWindowAttribute)},
                   {"DwmGetWindowAttribute", Proc(&DwmGetWindowAttribute)},
                   {"DwmInvalidateIconicBitmaps", Proc(&DwmInvalidateIconicBitmaps)},
                   {"DwmSetIconicThumbnail", Proc(&DwmSetIconicThumbnail)},
                   {"DwmSetIconicLivePreviewBitmap", Proc(&DwmSetIconicLivePreviewBitmap)},
                   {"DwmDefWindowProc", Proc(&DwmDefWindowProc)}};
    VirtualModule& msimg32 = table.Get("msimg32.dll");
    msimg32.exports = {{"AlphaBlend", Proc(&AlphaBlend)},
                       {"TransparentBlt", Proc(&TransparentBlt)},
                       {"GradientFill", Proc(&GradientFill)}};
    // The window manager's calls that callers bind by name; others join as
    // they are implemented.
    VirtualModule& user32 = table.Get("user32.dll");
    // Lookup compares the whole string, so the A and W suffixes matter: with this list
    // "GetMonitorInfoA" is found and "GetMonitorInfo" is not.
    user32.exports = {{"TrackMouseEvent", Proc(&TrackMouseEvent)},
                      {"SetLayeredWindowAttributes", Proc(&SetLayeredWindowAttributes)},
                      {"GetLayeredWindowAttributes", Proc(&GetLayeredWindowAttributes)},
                      {"UpdateLayeredWindow", Proc(&UpdateLayeredWindow)},
                      {"PrintWindow", Proc(&PrintWindow)},
                      {"GetDpiForWindow", Proc(&GetDpiForWindow)},
                      {"GetSystemMetricsForDpi", Proc(&GetSystemMetricsForDpi)},
                      {"AdjustWindowRectExForDpi", Proc(&AdjustWindowRectExForDpi)},
                      {"GetThreadDpiAwarenessContext", Proc(&GetThreadDpiAwarenessContext)},
                      {"AreDpiAwarenessContextsEqual", Proc(&AreDpiAwarenessContextsEqual)},
                      {"SetProcessDpiAwarenessContext", Proc(&SetProcessDpiAwarenessContext)},
                      {"IsValidDpiAwarenessContext", Proc(&IsValidDpiAwarenessContext)},
                      {"SetProcessDPIAware", Proc(&SetProcessDPIAware)},
                      {"GetComboBoxInfo", Proc(&GetComboBoxInfo)},
                      {"GetGestureInfo", Proc(&GetGestureInfo)},
                      {"CloseGestureInfoHandle", Proc(&CloseGestureInfoHandle)},
                      {"SetGestureConfig", Proc(&SetGestureConfig)},
                      {"GetGestureConfig", Proc(&GetGestureConfig)},
                      {"NotifyWinEvent", Proc(&NotifyWinEvent)},
                      // the multi-monitor calls that callers written for older systems bind by name
                      {"GetSystemMetrics", Proc(&GetSystemMetrics)},
                      {"MonitorFromWindow", Proc(&MonitorFromWindow)},
                      {"MonitorFromRect", Proc(&MonitorFromRect)},
                      {"MonitorFromPoint", Proc(&MonitorFromPoint)},
                      {"EnumDisplayMonitors", Proc(&EnumDisplayMonitors)},
                      {"GetMonitorInfoA", Proc(&GetMonitorInfoA)},
                      {"EnumDisplayDevicesA", Proc(&EnumDisplayDevicesA)},
                      // what a module loaded at run time binds for a dialog of its own
                      {"DialogBoxIndirectParamA", Proc(&DialogBoxIndirectParamA)},
                      {"EndDialog", Proc(&EndDialog)},
                      {"GetDlgItem", Proc(&GetDlgItem)},
                      {"GetDlgItemTextA", Proc(&GetDlgItemTextA)},
                      {"SetDlgItemTextA", Proc(&SetDlgItemTextA)},
                      {"CheckDlgButton", Proc(&CheckDlgButton)},
                      {"IsDlgButtonChecked", Proc(&IsDlgButtonChecked)},
                      {"SendDlgItemMessageA", Proc(&SendDlgItemMessageA)},
                      {"SetWindowLongPtrA", Proc(&SetWindowLongPtrA)},
                      {"GetWindowLongPtrA", Proc(&GetWindowLongPtrA)},
                      {"EnableWindow", Proc(&EnableWindow)},
                      {"SetFocus", Proc(&SetFocus)},
                      {"MessageBoxA", Proc(&MessageBoxA)},
                      {"GetWindow", Proc(&GetWindow)},
                      {"GetWindowRect", Proc(&GetWindowRect)},
                      {"SetWindowPos", Proc(&SetWindowPos)}};
    VirtualModule& shcore = table.Get("shcore.dll");
    shcore.exports = {{"GetDpiForMonitor", Proc(&GetDpiForMonitor)},
                      {"SetProcessDpiAwareness", Proc(&SetProcessDpiAwareness)},
                      {"GetProcessDpiAwareness", Proc(&GetProcessDpiAwareness)}};
    VirtualModule& shlwapi = table.Get("shlwapi.dll");
    shlwapi.exports = {{"SHCreateMemStream", Proc(&SHCreateMemStream)},
                       {"PathMatchSpecA", Proc(&PathMatchSpecA)},
                       {"PathMatchSpecW", Proc(&PathMatchSpecW)},
                       {"StrRetToBufA", Proc(&StrRetToBufA)},
                       {"StrRetToBufW", Proc(&StrRetToBufW)},
                       {"StrRetToStrA", Proc(&StrRetToStrA)},
                       {"SHAutoComplete", Proc(&SHAutoComplete)}};
    VirtualModule& comdlg32 = table.Get("comdlg32.dll");
    comdlg32.exports = {{"FindTextA", Proc(&FindTextA)},
                        {"ReplaceTextA", Proc(&ReplaceTextA)},
                        {"GetOpenFileNameA", Proc(&GetOpenFileNameA)},
                        {"GetOpenFileNameW", Proc(&GetOpenFileNameW)},
                        {"GetSaveFileNameA", Proc(&GetSaveFileNameA)},
                        {"GetSaveFileNameW", Proc(&GetSaveFileNameW)},
                        {"ChooseColorA", Proc(&ChooseColorA)},
                        {"PrintDlgA", Proc(&PrintDlgA)},
                        {"CommDlgExtendedError", Proc(&CommDlgExtendedError)}};
    VirtualModule& shell32 = table.Get("shell32.dll");
    shell32.exports = {{"SHAppBarMessage", Proc(&SHAppBarMessage)},
                       {"ILFindLastID", Proc(&ILFindLastID)},
                       {"ILClone", Proc(&ILClone)},
                       {"ILCombine", Proc(&ILCombine)},
                       {"ILFree", Proc(&ILFree)},
                       {"SHGetMalloc", Proc(&SHGetMalloc)},
                       {"SHGetDesktopFolder", Proc(&SHGetDesktopFolder)},
                       {"SHGetSpecialFolderLocation", Proc(&SHGetSpecialFolderLocation)},
                       {"SHGetFolderPathA", Proc(&SHGetFolderPathA)},
                       {"SHGetPathFromIDListA", Proc(&SHGetPathFromIDListA)},
                       {"SHGetPathFromIDListW", Proc(&SHGetPathFromIDListW)},
                       {"SHChangeNotifyRegister", Proc(&SHChangeNotifyRegister)},
                       {"SHChangeNotifyDeregister", Proc(&SHChangeNotifyDeregister)},
                       {"SHChangeNotification_Lock", Proc(&SHChangeNotification_Lock)},
                       {"SHChangeNotification_Unlock", Proc(&SHChangeNotification_Unlock)},
                       {"SHFileOperationA", Proc(&SHFileOperationA)},
                       {"ShellExecuteA", Proc(&ShellExecuteA)},
                       {"ShellExecuteExA", Proc(&ShellExecuteExA)},
                       {"SHGetFileInfoA", Proc(&SHGetFileInfoA)},
                       {"SHCreateItemFromIDList", Proc(&SHCreateItemFromIDList)},
                       {"SHBrowseForFolderA", Proc(&SHBrowseForFolderA)},
                       {"SHGetDataFromIDListA", Proc(&SHGetDataFromIDListA)},
                       {"ExtractIconA", Proc(&ExtractIconA)},
                       {"ExtractIconExA", Proc(&ExtractIconExA)}};
    VirtualModule& comctl = table.Get("comctl32.dll");
    // The string and the function name differ here. Several system libraries export a
    // DllGetVersion, so the function behind this one needs a name of its own, while callers still
    // ask for the common one.
    comctl.exports = {{"DllGetVersion", Proc(&ComCtlDllGetVersion)},
                      {"InitCommonControls", Proc(&InitCommonControls)},
                      {"InitCommonControlsEx", Proc(&InitCommonControlsEx)}};
    VirtualModule& d2d1 = table.Get("D2D1.dll");
    d2d1.exports = {{"D2D1CreateFactory", Proc(&D2D1CreateFactory)}};
    VirtualModule& dwrite = table.Get("DWrite.dll");
    dwrite.exports = {{"DWriteCreateFactory", Proc(&DWriteCreateFactory)}};
    VirtualModule& opengl = table.Get("opengl32.dll");
    // These entries also make the module visible: FindVirtualModule rejects a module with an empty
    // export map before it looks at `available`, so a module with nothing but a `resolve` function
    // would not be found.
    opengl.exports = {{"wglCreateContext", Proc(&wglCreateContext)},
                      {"wglDeleteContext", Proc(&wglDeleteContext)},
                      {"wglMakeCurrent", Proc(&wglMakeCurrent)},
                      {"wglGetCurrentContext", Proc(&wglGetCurrentContext)},
                      {"wglGetCurrentDC", Proc(&wglGetCurrentDC)},
                      {"wglGetProcAddress", Proc(&wglGetProcAddress)}};
    opengl.available = &marlevo::gl::OpenGlLibraryAvailable;
    // Receives the names that are not in the list above; a null answer from it turns into
    // ERROR_PROC_NOT_FOUND in VirtualModuleExport.
    opengl.resolve = &marlevo::gl::OpenGlEntryPoint;
    VirtualModule& ntdll = table.Get("ntdll.dll");
    ntdll.exports = {{"RtlGetVersion", Proc(&RtlGetVersion)},
                     {"NtQuerySystemInformation", Proc(&NtQuerySystemInformation)}};
}

// Builds the table on first use, so registrations made during static initialisation work whatever
// order the source files are initialised in. The language runs the initialiser once even when
// several threads arrive together, and the others wait until the built-in exports are in place.
ModuleTable& Table()
{
    static ModuleTable* table = [] {
        auto* made = new ModuleTable;  // lives for the process: handles must never dangle
        // No other thread can see the table yet; the lock is taken to meet the "lock held"
        // condition of the functions called here.
        std::lock_guard<std::mutex> guard(made->lock);
        AddBuiltInExports(*made);
        return made;
    }();
    return *table;
}

// Compares addresses without dereferencing the handle, so null or the handle of a real shared
// library is simply not found. The search is linear over a short list of modules.
VirtualModule* FromHandle(ModuleTable& table, HMODULE module)  // lock held
{
    for (VirtualModule& candidate : table.modules) {
        if (reinterpret_cast<HMODULE>(&candidate) == module) return &candidate;
    }
    return nullptr;
}

}  // namespace

// Adds or replaces one export, making the module if its name is new. Registering a name that is
// already there, built-in ones included, swaps the pointer for later lookups; pointers already
// handed out are unaffected.
void RegisterVirtualExport(const char* module, const char* exportName, FARPROC function)
{
    // A null function must not get in: the stored entry would be picked ahead of `resolve` and
    // hide a name that `resolve` could answer.
    if (module == nullptr || exportName == nullptr || function == nullptr) return;
    ModuleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    table.Get(module).exports[exportName] = function;
}

// Returns the handle without counting a load; CountVirtualModuleLoad does that separately. No
// last-error code is set here on a null result.
HMODULE FindVirtualModule(const char* name)
{
    ModuleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    // Searches instead of calling Get, so asking for an unknown name does not create a module.
    const auto found = table.byKey.find(SystemModuleKey(name));
    if (found == table.byKey.end() || found->second->exports.empty()) return nullptr;
    // A null export name puts the question for the module as a whole.
    if (IsExportWithheld(found->second->fileName.c_str(), nullptr)) return nullptr;
    // Asked last, so a module that the profile withholds does not cause its underlying library to
    // be opened.
    if (found->second->available != nullptr && !found->second->available()) return nullptr;
    return reinterpret_cast<HMODULE>(found->second);
}

// Adds `change` to the load count and stops at zero: a count of 2 with -1 becomes 1, while 0 with
// -1 stays 0, so a surplus release cannot cancel a later load. Handles that are not in the table
// are ignored.
void CountVirtualModuleLoad(HMODULE module, int change)
{
    ModuleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    if (VirtualModule* found = FromHandle(table, module)) found->loads = std::max(0, found->loads + change);
}

// Zero means either a module with no outstanding loads or an unknown handle; IsVirtualModule tells
// the two apart.
int VirtualModuleLoadCount(HMODULE module)
{
    ModuleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    const VirtualModule* found = FromHandle(table, module);
    return found != nullptr ? found->loads : 0;
}

// Tests membership in the table and nothing else: the answer does not depend on the load count or
// on what the profile withholds.
bool IsVirtualModule(HMODULE module)
{
    ModuleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    return FromHandle(table, module) != nullptr;
}

// Looks a name up in the stored exports first and falls back to `resolve`, so a registered
// function takes precedence over the library's own.
FARPROC VirtualModuleExport(HMODULE module, const char* exportName)
{
    ModuleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    VirtualModule* found = FromHandle(table, module);
    // The null name has to be caught before the map search, which would build a std::string from
    // it.
    if (found == nullptr || exportName == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    const auto entry = found->exports.find(exportName);
    FARPROC function = entry != found->exports.end() ? entry->second
                       : found->resolve != nullptr   ? found->resolve(exportName)
                                                     : nullptr;
    // The profile check covers names from `resolve` as well as stored ones, and a withheld export
    // gives the same result and error code as one that does not exist.
    if (function == nullptr || IsExportWithheld(found->fileName.c_str(), exportName)) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return function;
}

const char* VirtualModuleName(HMODULE module)
{
    ModuleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    VirtualModule* found = FromHandle(table, module);
    // The pointer outlives the lock because modules are not removed and `fileName` is not changed
    // after the module is made. Callers must not free it.
    return found != nullptr ? found->fileName.c_str() : nullptr;
}

// Returns a copied snapshot that can be used after the lock is released. Modules come in the order
// they were made, with the names inside each one sorted by the map.
std::vector<std::pair<std::string, std::string>> ListVirtualExports()
{
    ModuleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    std::vector<std::pair<std::string, std::string>> out;
    for (const VirtualModule& module : table.modules) {
        for (const auto& entry : module.exports) out.emplace_back(module.fileName, entry.first);
    }
    return out;
}
