// Where a dialog was: its placement saved under a registry key made from its
// template when it goes, and brought back when it is first shown. What is
// read back is checked first: a rectangle that was never a window's, one
// smaller than the dialog may be, or one off every screen is not used, and
// only a normal or maximised show command is.
//
// The placement's normal rectangle is in screen coordinates on this
// platform (its workspace coordinates coincide with them), so it is stored
// and given back as it is: shifting it by the work area on one way only
// would move the dialog by the taskbar's width on every save and load.
#include <afx.h>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/dialogs/dialog/KTDlgImpl.h"
#include "toolkit/frames/workspace/KTPlacementRect.h"
#include "toolkit/frames/workspace/KTWorkspace.h"

namespace {

constexpr char kDpiValue[] = "DPI";
constexpr char kWindowRectValue[] = "WindowRect";
constexpr char kFlagsValue[] = "Flags";
constexpr char kShowCmdValue[] = "ShowCmd";
constexpr int kMostDpi = 960;  // ten times the standard: anything above was never a screen's

// The work area of the monitor nearest the point; the system's when the
// monitor cannot be asked.
CRect WorkAreaNear(CPoint point)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (::GetMonitorInfoA(::MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &info)) return CRect(info.rcWork);
    RECT area{};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return CRect(area);
}

}  // namespace

BOOL CKTDlgImpl::GetPlacementRegistryPath(LPCSTR section, CString& path) const
{
    CString name;
    if (const auto* dialog = dynamic_cast<const CKTDialog*>(&m_owner)) {
        const LPCSTR templateName = dialog->m_lpszTemplateName;
        if (templateName == nullptr) return FALSE;
        if (IS_INTRESOURCE(templateName)) name.Format("%d", int(reinterpret_cast<ULONG_PTR>(templateName)));
        else name = templateName;
    } else {
        const CRuntimeClass* type = m_owner.GetRuntimeClass();
        name = type != nullptr ? type->m_lpszClassName : "";
        if (name.IsEmpty() || name == "CKTDialog" || name == "CKTPropertySheet") return FALSE;
    }
    if (name.IsEmpty()) return FALSE;
    CKTWorkspace* workspace = CurrentWorkspace();
    const CString prefix = workspace != nullptr ? workspace->GetSectionPath(section) : CString();
    path.Format("%sDAVIDialog-%s", prefix.GetString(), name.GetString());
    return TRUE;
}

BOOL CKTDlgImpl::PlacementKey(LPCSTR section, CString& key) const
{
    if (!m_strPlacementKey.IsEmpty()) {
        key = m_strPlacementKey;
        return TRUE;
    }
    return GetPlacementRegistryPath(section, key);
}

BOOL CKTDlgImpl::AcceptSavedRect(CRect& rect, int savedDpi) const
{
    if (PlacementRectDamage(rect) != nullptr) return FALSE;
    const int dpi = globalUtils.GetWindowDpi(m_owner.GetSafeHwnd());
    if (savedDpi > 0 && savedDpi <= kMostDpi && globalData.IsPerMonitorDpiAware() && dpi > 0 && dpi != savedDpi) {
        // Saved on a screen of another DPI: the size follows, the place stays.
        rect.right = rect.left + ::MulDiv(rect.Width(), dpi, savedDpi);
        rect.bottom = rect.top + ::MulDiv(rect.Height(), dpi, savedDpi);
    }
    MINMAXINFO limits{};
    limits.ptMinTrackSize = CPoint(::GetSystemMetrics(SM_CXMINTRACK), ::GetSystemMetrics(SM_CYMINTRACK));
    const_cast<CKTDlgImpl*>(this)->HandleGetMinMaxInfo(&limits);
    if (rect.Width() < limits.ptMinTrackSize.x || rect.Height() < limits.ptMinTrackSize.y) return FALSE;
    const CRect work = WorkAreaNear(rect.TopLeft());
    CRect meet;
    if (!meet.IntersectRect(rect, work)) return FALSE;
    // Saved on a larger screen or partly off it: it comes back wholly on the
    // work area, with its buttons.
    rect = CKTGlobalUtils::PullRectInside(rect, work);
    return TRUE;
}

BOOL CKTDlgImpl::LoadPlacement(LPCSTR section)
{
    // Applying a placement shows the window again: that show finds the load under way.
    if (!m_bPlacementPersistence || m_bPlacementRestored || m_bLoadingPlacement || !IsOwnerAlive() ||
        HasStyle(WS_CHILD))
        return FALSE;
    CString key;
    if (!PlacementKey(section, key)) return FALSE;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!m_owner.GetWindowPlacement(&placement)) return FALSE;

    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, TRUE);
    if (!registry.Open(key)) return FALSE;
    int savedDpi = 0;
    CRect rect;
    int flags = 0;
    int showCommand = SW_SHOWNORMAL;
    registry.Read(kDpiValue, savedDpi);
    if (!registry.Read(kWindowRectValue, rect) || !registry.Read(kFlagsValue, flags) ||
        !registry.Read(kShowCmdValue, showCommand))
        return FALSE;
    // The stored flags are not applied.
    if (AcceptSavedRect(rect, savedDpi)) placement.rcNormalPosition = rect;
    // Only a dialog closed maximised comes back other than normal.
    placement.showCmd = showCommand == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    auto* dialog = dynamic_cast<CKTDialog*>(&m_owner);
    m_bLoadingPlacement = TRUE;
    const BOOL restored = dialog != nullptr ? dialog->SetPlacementHook(placement) : ApplyPlacement(placement);
    m_bLoadingPlacement = FALSE;
    m_bPlacementRestored = restored;
    return TRUE;
}

BOOL CKTDlgImpl::ApplyPlacement(const WINDOWPLACEMENT& placement)
{
    if (m_bPlacementRestored) return TRUE;
    if (!IsOwnerAlive()) return FALSE;
    if (placement.showCmd != SW_SHOWNORMAL) return m_owner.SetWindowPlacement(&placement);
    const CRect& normal = placement.rcNormalPosition;
    // Only a dialog with a layout can take another size.
    const UINT size = m_pLayout != nullptr ? 0 : SWP_NOSIZE;
    m_owner.SetWindowPos(nullptr, normal.left, normal.top, normal.right - normal.left, normal.bottom - normal.top,
                         SWP_NOZORDER | SWP_NOOWNERZORDER | size);
    return TRUE;
}

BOOL CKTDlgImpl::SavePlacement(LPCSTR section)
{
    if (!m_bPlacementPersistence || !IsOwnerAlive() || HasStyle(WS_CHILD)) return FALSE;
    CString key;
    if (!PlacementKey(section, key)) return FALSE;
    const int dpi = globalUtils.GetWindowDpi(m_owner.GetSafeHwnd());
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!m_owner.GetWindowPlacement(&placement)) return FALSE;
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, FALSE);
    if (!registry.CreateKey(key)) return FALSE;
    m_bPlacementRestored = FALSE;

    CRect rect(placement.rcNormalPosition);
    CKTWorkspace* workspace = CurrentWorkspace();
    if (workspace != nullptr && workspace->m_useWindowRectForPlacement && !IsMaximized() && !IsIconic())
        m_owner.GetWindowRect(rect);
    return registry.Write(kDpiValue, dpi) && registry.Write(kWindowRectValue, rect) &&
           registry.Write(kFlagsValue, int(placement.flags)) && registry.Write(kShowCmdValue, int(placement.showCmd));
}
