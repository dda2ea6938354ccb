// The shell's context menu of items (IShellFolder::GetUIObjectOf with
// IID_IContextMenu): Open, Delete and New Folder. Open hands each item to
// ShellExecute, Delete moves the items to the trash (asking first unless
// the caller asks for no UI), New Folder makes "New Folder" (or
// "New Folder (n)") in a folder item.
#pragma once

#include <string>
#include <vector>

#include "platform/shell/ShellTypes.h"
#include "platform/user/Window.h"

#define CMF_NORMAL 0x00000000u
#define CMF_DEFAULTONLY 0x00000001u
#define CMF_VERBSONLY 0x00000002u
#define CMF_EXPLORE 0x00000004u
#define CMF_CANRENAME 0x00000010u

#define GCS_VERBA 0x00000000u
#define GCS_HELPTEXTA 0x00000001u
#define GCS_VALIDATEA 0x00000002u

#define CMIC_MASK_FLAG_NO_UI 0x00000400u

#define CMDSTR_NEWFOLDERA "NewFolder"

typedef struct _CMINVOKECOMMANDINFO {
    DWORD cbSize;
    DWORD fMask;
    HWND hwnd;
    LPCSTR lpVerb;  // a verb, or MAKEINTRESOURCE(offset from the first id)
    LPCSTR lpParameters;
    LPCSTR lpDirectory;
    int nShow;
    DWORD dwHotKey;
    HANDLE hIcon;
} CMINVOKECOMMANDINFO, *LPCMINVOKECOMMANDINFO;

struct IContextMenu : public IUnknown {
    STDMETHOD(QueryContextMenu)(HMENU menu, UINT index, UINT firstId, UINT lastId, UINT flags) PURE;
    STDMETHOD(InvokeCommand)(LPCMINVOKECOMMANDINFO info) PURE;
    STDMETHOD(GetCommandString)(UINT_PTR command, UINT type, UINT* reserved, LPSTR name, UINT size) PURE;

protected:
    ~IContextMenu() = default;
};

struct IContextMenu2 : public IContextMenu {
    STDMETHOD(HandleMenuMsg)(UINT message, WPARAM wParam, LPARAM lParam) PURE;

protected:
    ~IContextMenu2() = default;
};

extern const IID IID_IContextMenu;
extern const IID IID_IContextMenu2;
MARLEVO_INTERFACE_ID(IContextMenu, IID_IContextMenu)
MARLEVO_INTERFACE_ID(IContextMenu2, IID_IContextMenu2)

namespace marlevo::shell {
// A menu object for the items at these host paths.
HRESULT CreateContextMenu(std::vector<std::string> paths, REFIID iid, void** object);
// Makes "New Folder", or "New Folder (n)" when taken, in the folder; its name, empty on failure.
std::string MakeNewFolder(const std::string& folder);
}  // namespace marlevo::shell
