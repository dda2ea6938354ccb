// The global data's wrappers of the shell's taskbar list: the tabs of MDI
// children, their order and activation, thumbnail clips and tab properties.
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGlobalData.h"

// Creates the taskbar list on the first call that finds a main window with a handle and a working
// COM, and keeps it in pTaskbarList. A failed attempt stores nothing, so a call made too early
// returns null and a later one tries again. The pointer is handed out without a further reference,
// so callers must not release it.
ITaskbarList3* KTGLOBAL_DATA::GetTaskbarList()
{
    if (!bIsWindows7 || pTaskbarList != nullptr) return pTaskbarList;
    CWnd* main = AfxGetMainWnd();
    if (main == nullptr || main->GetSafeHwnd() == nullptr || !InitializeCOM()) return nullptr;
    ITaskbarList3* list = nullptr;
    if (CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                         reinterpret_cast<void**>(&list)) >= 0)
        pTaskbarList = list;
    return pTaskbarList;
}

BOOL KTGLOBAL_DATA::TaskbarRegisterTab(HWND tab, HWND frame)
{
    ITaskbarList3* list = GetTaskbarList();
    // A null list counts as failure, while a success code other than S_OK still gives TRUE,
    // because just the sign of the HRESULT is tested.
    return list != nullptr && list->RegisterTab(tab, frame) >= 0;
}

BOOL KTGLOBAL_DATA::TaskbarUnregisterTab(HWND tab)
{
    ITaskbarList3* list = GetTaskbarList();
    return list != nullptr && list->UnregisterTab(tab) >= 0;
}

BOOL KTGLOBAL_DATA::TaskbarSetTabOrder(HWND tab, HWND insertBefore)
{
    ITaskbarList3* list = GetTaskbarList();
    return list != nullptr && list->SetTabOrder(tab, insertBefore) >= 0;
}

BOOL KTGLOBAL_DATA::TaskbarSetTabActive(HWND tab, HWND frame, DWORD reserved)
{
    ITaskbarList3* list = GetTaskbarList();
    return list != nullptr && list->SetTabActive(tab, frame, reserved) >= 0;
}

BOOL KTGLOBAL_DATA::TaskbarSetThumbnailClip(HWND window, RECT* clip)
{
    ITaskbarList3* list = GetTaskbarList();
    return list != nullptr && list->SetThumbnailClip(window, clip) >= 0;
}

BOOL KTGLOBAL_DATA::TaskbarSetTabProperties(HWND tab, STPFLAG flags)
{
    ITaskbarList3* list = GetTaskbarList();
    ITaskbarList4* fourth = nullptr;
    // SetTabProperties belongs to ITaskbarList4, which an older shell may lack; the extra
    // reference is taken for this one call and released below.
    if (list == nullptr || list->QueryInterface(IID_ITaskbarList4, reinterpret_cast<void**>(&fourth)) < 0 ||
        fourth == nullptr)
        return FALSE;
    const HRESULT result = fourth->SetTabProperties(tab, flags);
    fourth->Release();
    return result >= 0;
}
