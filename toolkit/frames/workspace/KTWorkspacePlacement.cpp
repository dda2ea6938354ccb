// The main window's stored placement: "WindowPlacement" below the section
// key with the normal rectangle in screen coordinates, the placement flags
// and the show command. Each damaged value costs only itself: without the
// rectangle nothing is restored, without the show command the window comes
// back normal.
#include <afx.h>

#include "platform/afxwin/CCommandLineInfo.h"
#include "platform/afxwin/CWinApp.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/frames/workspace/KTPlacementRect.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/frames/workspace/KTWorkspaceNames.h"

namespace {

bool StartedForEmbeddingOrAutomation()
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return false;
    CCommandLineInfo info;
    app->ParseCommandLine(info);
    return info.m_bRunEmbedded || info.m_bRunAutomated;
}

RECT PrimaryWorkArea()
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.rcWork;
}

}  // namespace

const char* PlacementRectDamage(const CRect& rect)
{
    if (rect.right < rect.left || rect.bottom < rect.top) return "inverted";
    if (rect.IsRectEmpty()) return "empty";
    // In 64 bits: a damaged value may span more than an int holds.
    const long long width = static_cast<long long>(rect.right) - rect.left;
    const long long height = static_cast<long long>(rect.bottom) - rect.top;
    if (width > GetSystemMetrics(SM_CXVIRTUALSCREEN) || height > GetSystemMetrics(SM_CYVIRTUALSCREEN))
        return "larger than the whole screen";
    return nullptr;
}

BOOL CKTWorkspace::ReadWindowPlacement(CRect& rect, int& flags, int& showCommand)
{
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, TRUE);
    if (!registry.Open(GetSectionPath(kWindowPlacementKey)) || !registry.Read(kMainWindowRectValue, rect))
        return FALSE;
    // The rectangle is the placement; a missing or damaged flags or show
    // command value keeps what the caller gave (the read reports the damage).
    registry.Read(kFlagsValue, flags);
    registry.Read(kShowCmdValue, showCommand);
    return TRUE;
}

BOOL CKTWorkspace::WriteWindowPlacement(const CRect& rect, int flags, int showCommand)
{
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, FALSE);
    return registry.CreateKey(GetSectionPath(kWindowPlacementKey)) && registry.Write(kMainWindowRectValue, rect) &&
           registry.Write(kFlagsValue, flags) && registry.Write(kShowCmdValue, showCommand);
}

BOOL CKTWorkspace::RestoreWindowPlacement(CWnd* frame)
{
    if (frame == nullptr || frame->GetSafeHwnd() == nullptr) return FALSE;
    if (StartedForEmbeddingOrAutomation()) return FALSE;
    CRect stored;
    int flags = 0;
    int showCommand = SW_SHOWNORMAL;
    if (!ReadWindowPlacement(stored, flags, showCommand)) return FALSE;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(frame->GetSafeHwnd(), &placement)) return FALSE;
    // Only a maximised window comes back other than normal; the stored
    // flags are not applied.
    placement.showCmd = showCommand == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;

    if (const char* damage = PlacementRectDamage(stored)) {
        CString line;
        line.Format("toolkit workspace: value \"%s\" of key \"%s\" is damaged (%s); it is ignored\n",
                    kMainWindowRectValue, GetSectionPath(kWindowPlacementKey).GetString(), damage);
        OutputDebugStringA(line);
        return FALSE;
    }
    const CRect work(PrimaryWorkArea());
    CRect visible;
    if (!visible.IntersectRect(&stored, &work)) return FALSE;
    // A window that shows a sliver of itself is pulled wholly inside from
    // every edge: its caption and its borders are where the mouse reaches.
    const CRect normal = CKTGlobalUtils::PullRectInside(stored, work);
    // The platform's placement rectangles are screen coordinates: its work
    // area coordinates coincide with them, so nothing is subtracted.
    placement.rcNormalPosition = normal;
    return SetWindowPlacement(frame->GetSafeHwnd(), &placement);
}
