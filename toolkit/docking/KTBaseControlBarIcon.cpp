// A bar's icons: the window's own, or grey copies of them while the look
// asks for grey bar icons, and a new icon carried to the bar's tab or its
// auto-hide strip button.
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTBarAsTab.h"
#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/themes/KTVisualManager.h"

// Serves a bar's icon and spreads a new one. A grey copy is made when first asked for, one per
// size, and stays in m_greyIcons, so callers must not destroy the handle they get. WM_SETICON
// drops both copies, then hands the icon to the bar's tab and, in auto-hide mode, to the strip
// button.
HICON CKTBaseControlBar::GetBarIcon(BOOL big)
{
    if (GetSafeHwnd() == nullptr) return nullptr;
    HICON icon = reinterpret_cast<HICON>(SendMessage(WM_GETICON, big ? ICON_BIG : ICON_SMALL, 0));
    if (icon == nullptr || !CKTVisualManager::Current()->AreBarIconsGrey()) return icon;
    HICON& grey = m_greyIcons[big ? 1 : 0];
    if (grey == nullptr) grey = CKTGlobalUtils::CreateGrayscaleIcon(icon);
    return grey != nullptr ? grey : icon;
}

void CKTBaseControlBar::DestroyGreyIcons()
{
    for (HICON& icon : m_greyIcons) {
        // The bar owns the grey copies; clearing the slot lets GetBarIcon make a fresh one.
        if (icon != nullptr) ::DestroyIcon(icon);
        icon = nullptr;
    }
}

LRESULT CKTBaseControlBar::OnSetIcon(WPARAM, LPARAM lParam)
{
    auto smallIcon = [this] { return reinterpret_cast<HICON>(SendMessage(WM_GETICON, ICON_SMALL, 0)); };
    // Measured on both sides of Default(), which stores the new icon; afterwards the old size
    // could no longer be asked for.
    const CSize before = CKTGlobalUtils::GetIconSize(smallIcon());
    const LRESULT result = Default();
    const CSize after = CKTGlobalUtils::GetIconSize(smallIcon());
    DestroyGreyIcons();
    const BOOL sizeChanged = before != after;
    UpdateTabIcon(reinterpret_cast<HICON>(lParam), sizeChanged);
    if (IsAutoHideMode()) OnIconChangedInAutoHide(sizeChanged);
    return result;
}

void CKTBaseControlBar::UpdateTabIcon(HICON icon, BOOL sizeChanged)
{
    CWnd* standIn = nullptr;
    CKTBaseTabWnd* tabs = KTDocking::TabWindowOf(*this, &standIn);
    const int tab = tabs != nullptr ? tabs->FindTabByWnd(standIn) : -1;
    if (tab < 0) return;
    tabs->SetTabIcon(tab, icon);
    if (sizeChanged) {
        tabs->RecalcTabLayout();
        tabs->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return;
    }
    // With the size unchanged the layout still holds, so repainting one tab is enough; a hidden
    // tab has no rectangle and is skipped.
    CRect rect;
    if (tabs->GetTabRect(tab, rect)) tabs->RedrawWindow(&rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
