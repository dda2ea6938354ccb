// The workspace's smaller services: section and single values, managers,
// pinned lists, commands, menus, help and recent files.
#include "toolkit/frames/workspace/KTWorkspace.h"

#include <afx.h>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxframe/CRecentFileList.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/base/Sound.h"
#include "platform/res/Resource.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/dialogs/shell/KTShellItemHelper.h"
#include "toolkit/frames/KTTopLevelFrame.h"
#include "toolkit/frames/workspace/KTWinApp.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/toolbars/KTKeyboardManager.h"
#include "toolkit/toolbars/KTMouseManager.h"
#include "toolkit/toolbars/KTUserToolsManager.h"

// Process-wide slots that stay null until a manager exists. InitManager fills a slot only while it
// is null, so it never replaces a manager that is already there.
CKTKeyboardManager* g_pKeyboardManager = nullptr;
CKTContextMenuManager* g_pContextMenuManager = nullptr;
CKTTooltipManager* g_pTooltipManager = nullptr;

namespace {

// The workspace constructed last. A destructor clears it only when it still points at the object
// being destroyed.
CKTWorkspace* g_currentWorkspace = nullptr;
BOOL g_workspaceMadeByToolkit = FALSE;
constexpr UINT kHelpContextMenu = 10;

// Accepts a real string or a string-table identifier packed into the pointer, as MAKEINTRESOURCE
// does: the value 101 loads string 101. Null needs its own test because IS_INTRESOURCE is true for
// it too; it gives an empty string. A resource string is cut to what the 1024-byte buffer holds
// with its terminator.
CString TextOrResource(LPCSTR text)
{
    if (text == nullptr || !IS_INTRESOURCE(text)) return CString(text);
    char buffer[1024] = {};
    AfxLoadString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(text)), buffer, sizeof buffer);
    return CString(buffer);
}

// Builds the manager with its default constructor and notes that this workspace must delete it.
// When the slot is taken the owned flag stays as it was, so a manager made elsewhere does not
// become the workspace's to delete.
template <class Manager>
BOOL InitManager(Manager*& slot, BOOL& owned)
{
    if (slot != nullptr) return FALSE;
    slot = new Manager;
    owned = TRUE;
    return TRUE;
}

// Undoes InitManager. The owned flag decides: a slot that someone else filled keeps its pointer.
// An owned slot is nulled after the delete, so no dangling pointer remains and a later workspace
// can create the manager again.
template <class Manager>
void ReleaseManager(Manager*& slot, BOOL& owned)
{
    if (owned && slot != nullptr) delete slot;
    if (owned) slot = nullptr;
    owned = FALSE;
}

}  // namespace

CKTWorkspace* CurrentWorkspace()
{
    return g_currentWorkspace;
}

void MarkWorkspaceMadeByToolkit(BOOL made)
{
    g_workspaceMadeByToolkit = made;
}

void DeleteToolkitWorkspace()
{
    if (!g_workspaceMadeByToolkit) return;
    // Cleared before the delete, so that a second call, even one made while the destructor runs,
    // returns at the test above.
    g_workspaceMadeByToolkit = FALSE;
    delete g_currentWorkspace;  // its destructor clears the pointer
    g_currentWorkspace = nullptr;
}

int StoredStateVersion()
{
    return g_currentWorkspace != nullptr ? g_currentWorkspace->StoredStateVersion() : -1;
}

// The newest workspace becomes the current one at once; an earlier one is neither deleted nor
// told.
CKTWorkspace::CKTWorkspace(BOOL resourceSmartUpdate) : m_resourceSmartUpdate(resourceSmartUpdate)
{
    g_currentWorkspace = this;
}

CKTWorkspace::~CKTWorkspace()
{
    // Destroying an older workspace must not clear the pointer to a newer one. When the current
    // one goes, the pointer becomes null and does not fall back to an earlier workspace.
    if (g_currentWorkspace == this) g_currentWorkspace = nullptr;
    ReleaseManager(g_pKeyboardManager, m_ownsKeyboardManager);
    ReleaseManager(g_pContextMenuManager, m_ownsContextMenuManager);
    ReleaseManager(g_pTooltipManager, m_ownsTooltipManager);
    ReleaseManager(g_pShellItemHelper, m_ownsShellItemHelper);
    ReleaseManager(g_pUserToolsManager, m_ownsUserToolsManager);
}

BOOL CKTWorkspace::EnableUserTools(UINT placeholderCommand, UINT firstCommand, UINT lastCommand,
                                   CRuntimeClass* toolClass, UINT argumentsMenu, UINT folderMenu)
{
    if (g_pUserToolsManager != nullptr) return FALSE;
    // The manager publishes itself as g_pUserToolsManager.
    new CKTUserToolsManager(placeholderCommand, firstCommand, lastCommand, toolClass, argumentsMenu, folderMenu);
    // Makes the destructor delete the published manager. One that existed before was refused above
    // and stays with its creator.
    m_ownsUserToolsManager = TRUE;
    return TRUE;
}

// ---- Section and single values -----------------------------------------------------------

CString CKTWorkspace::GetSectionPath(LPCSTR subSection)
{
    // The base path already ends in a backslash, which is why the load and save steps can append
    // key names to it directly.
    CString path = MakeRegistryPath(m_section, nullptr);
    if (subSection != nullptr && subSection[0] != '\0') path += CString(subSection) + "\\";
    return path;
}

// The returned pointer refers to the buffer of m_section and is good only until the section
// changes again. A null argument replaces the section too, whereas TakeSection keeps it on null.
LPCSTR CKTWorkspace::SetRegistryBase(LPCSTR section)
{
    m_section = section != nullptr ? section : "";
    return m_section;
}

// The default survives both a key that does not open and a value that cannot be read, so the
// caller cannot tell these cases from a stored value equal to the default.
int CKTWorkspace::ReadSectionInt(LPCSTR subSection, LPCSTR name, int defaultValue)
{
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, TRUE);
    int value = defaultValue;
    if (registry.Open(GetSectionPath(subSection))) registry.Read(name, value);
    return value;
}

// The key is created when needed, and the value is written only if that worked; TRUE means that
// both steps succeeded.
BOOL CKTWorkspace::WriteSectionInt(LPCSTR subSection, LPCSTR name, int value)
{
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, FALSE);
    return registry.CreateKey(GetSectionPath(subSection)) && registry.Write(name, value);
}

// Without a sub-section the value lies directly in the section key, beside values such as the
// input mode.
int CKTWorkspace::ReadInt(LPCSTR name, int defaultValue)
{
    return ReadSectionInt(nullptr, name, defaultValue);
}

BOOL CKTWorkspace::WriteInt(LPCSTR name, int value)
{
    return WriteSectionInt(nullptr, name, value);
}

// ---- Managers ----------------------------------------------------------------------------

BOOL CKTWorkspace::InitContextMenuManager()
{
    return InitManager(g_pContextMenuManager, m_ownsContextMenuManager);
}

BOOL CKTWorkspace::InitKeyboardManager()
{
    return InitManager(g_pKeyboardManager, m_ownsKeyboardManager);
}

BOOL CKTWorkspace::InitTooltipManager()
{
    return InitManager(g_pTooltipManager, m_ownsTooltipManager);
}

BOOL CKTWorkspace::InitShellItemHelper()
{
    return InitManager(g_pShellItemHelper, m_ownsShellItemHelper);
}

// Creates the manager on first request. The workspace then owns it, so callers must not delete the
// pointer or keep it beyond the workspace's life.
CKTTooltipManager* CKTWorkspace::TheTooltipManager()
{
    if (g_pTooltipManager == nullptr) InitTooltipManager();
    return g_pTooltipManager;
}

// ---- Pinned files and folders ------------------------------------------------------------

BOOL CKTWorkspace::IsPinned(BOOL files, LPCSTR path)
{
    const CString wanted = TextOrResource(path);
    const CStringArray& list = GetPinnedList(files);
    // Only letter case is ignored: "C:\Work" and "c:\work" are one pin, while two different
    // spellings of the same folder, such as a short and a long name, are two.
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (list[i].CompareNoCase(wanted) == 0) return TRUE;
    return FALSE;
}

void CKTWorkspace::SetPinned(BOOL files, LPCSTR path, BOOL pin)
{
    const CString text = TextOrResource(path);
    if (text.IsEmpty()) return;
    // A reference to the member list: changes show at once in memory and reach the registry with
    // the next SaveState.
    CStringArray& list = GetPinnedList(files);
    if (pin) {
        // A path that is already pinned keeps its place and its first spelling.
        if (!IsPinned(files, text)) list.Add(text);
        return;
    }
    // Only the first match is removed, and the loop ends there, so the index is not used after
    // RemoveAt has shifted the later entries.
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        if (list[i].CompareNoCase(text) == 0) {
            list.RemoveAt(i);
            return;
        }
    }
}

// ---- Commands, menus and help ------------------------------------------------------------

BOOL CKTWorkspace::OnViewDoubleClick(CWnd* view, int viewId)
{
    if (g_pMouseManager == nullptr) return FALSE;
    const UINT command = g_pMouseManager->CommandForView(viewId);
    // Both 0 and -1 count as no command for this view. The user hears a beep, whereas a missing
    // mouse manager is answered silently.
    if (command == 0 || command == UINT(-1)) {
        MessageBeep(MB_OK);
        return FALSE;
    }
    // User tools get the command first; when one runs, no WM_COMMAND is sent, so the command is
    // not carried out twice.
    if (g_pUserToolsManager != nullptr && g_pUserToolsManager->InvokeToolByCommand(command)) return TRUE;
    // While an in-place frame is active the command goes to it.
    CWnd* target = view != nullptr ? KTTopLevelFrameOf(view) : AfxGetMainWnd();
    // The call returns after the target has handled the command. The message carries no control
    // handle or notification code, so it looks like a menu choice.
    if (target != nullptr) target->SendMessage(WM_COMMAND, command);
    return TRUE;
}

BOOL CKTWorkspace::ShowPopupMenu(UINT menuId, const CPoint& point, CWnd* parent)
{
    if (g_pContextMenuManager == nullptr) return FALSE;
    return g_pContextMenuManager->ShowPopupMenu(menuId, point.x, point.y, parent, FALSE, FALSE);
}

BOOL CKTWorkspace::OnEditContextMenu(CWnd*, const CPoint&)
{
    return FALSE;
}

BOOL CKTWorkspace::OnPopupMenuShowing(CWnd*)
{
    return FALSE;
}

// With this WinHelp command the data is the address of an array that pairs control identifiers
// with help topics, so helpData must point to such an array. A missing window or application is
// passed on as null.
BOOL CKTWorkspace::OnContextHelp(CWnd* window, const DWORD* helpData)
{
    const CWinApp* app = AfxGetApp();
    return ::WinHelpA(window != nullptr ? window->GetSafeHwnd() : nullptr,
                      app != nullptr ? app->m_pszHelpFilePath : nullptr, kHelpContextMenu,
                      reinterpret_cast<ULONG_PTR>(helpData));
}

// ---- Recent files ------------------------------------------------------------------------

namespace {

// Null both without an application object and when the application keeps no list; the callers
// below test for it once.
const CRecentFileList* RecentFiles()
{
    const CWinApp* app = AfxGetApp();
    return app != nullptr ? app->m_pRecentFileList : nullptr;
}

}  // namespace

// A toolkit application answers from its own list, and the class library's list is only the
// fallback. The two methods below choose in the same order, so an index always refers to the list
// that was counted here.
int CKTWorkspace::GetRecentFileCount() const
{
    if (const CKTWinApp* app = CKTWinApp::FromApp()) return app->GetRecentFileCount();
    const CRecentFileList* list = RecentFiles();
    return list != nullptr ? list->GetSize() : 0;
}

CString CKTWorkspace::GetRecentFilePath(int index) const
{
    if (const CKTWinApp* app = CKTWinApp::FromApp()) return app->GetRecentFilePath(index);
    const CRecentFileList* list = RecentFiles();
    if (list == nullptr || index < 0 || index >= list->GetSize()) return CString();
    return (*list)[index];
}

// In the fallback, name is written only when TRUE is returned. An index within the count can still
// meet an empty entry, which gives FALSE.
BOOL CKTWorkspace::GetRecentFileDisplayName(CString& name, int index, LPCSTR currentFolder, int folderLength,
                                            BOOL atLeastName) const
{
    if (const CKTWinApp* app = CKTWinApp::FromApp())
        return app->GetRecentFileDisplayName(name, index, currentFolder, folderLength, atLeastName);
    const CRecentFileList* list = RecentFiles();
    if (list == nullptr || index < 0 || index >= list->GetSize()) return FALSE;
    const CString& path = (*list)[index];
    if (path.IsEmpty()) return FALSE;
    // Inside the current folder the name alone is shown, else the whole path.
    const CString folder = currentFolder != nullptr ? CString(currentFolder, folderLength) : CString();
    // For "C:\Work\a.txt" the last backslash is at 7, and the 7 characters before it equal the
    // folder "C:\Work", so the name becomes "a.txt". A file in a subfolder of it keeps its whole
    // path. Without any backslash the position is -1 and the text comes out whole.
    const int slash = path.ReverseFind('\\');
    const bool inFolder = !folder.IsEmpty() && slash >= 0 && path.Left(slash).CompareNoCase(folder) == 0;
    name = inFolder || (atLeastName && slash < 0) ? path.Mid(slash + 1) : path;
    return TRUE;
}
