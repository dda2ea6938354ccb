/*
 * Saves and restores a pane toolbar's reset items and docking state. Both directions handle the
 * reset items first, under the bar's StateKey, and then call CKTBaseToolBar directly, so whatever
 * CKTToolBar does in its own versions is not run. A restore ends by laying the bar out again and
 * fitting its dock row to the resulting size.
 */
#include "ui/frame/MyDAVIToolBar.h"

#include "toolkit/docking/KTDockBar.h"
#include "toolkit/docking/KTDockBarRow.h"
#include "toolkit/core/KTRegistry.h"

namespace {

constexpr const char* kPaneToolBarButtonsValue = "Buttons";

}  // namespace

BOOL CMyDAVIToolBar::RestoreState(LPCSTR profile, int index, UINT uid)
{
    {
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, TRUE);
        if (registry.Open(StateKey(profile, index, uid))) {
            // Buttons an older version stored are read and let go.
            BYTE* bytes = nullptr;
            UINT size = 0;
            // A successful Read leaves an array that the caller owns, so it is freed here although
            // its content is not used.
            if (registry.Read(kPaneToolBarButtonsValue, bytes, size)) delete[] bytes;
            RestoreResetItems(registry);
        }
    }
    // The result is the base class's alone: a missing key above only means that no reset items are
    // restored.
    const BOOL result = CKTBaseToolBar::RestoreState(profile, index, uid);
    if (GetSafeHwnd() != nullptr)
        RecalcLayout();
    FitRowToBar();
    return result;
}

BOOL CMyDAVIToolBar::StoreState(LPCSTR profile, int index, UINT uid)
{
    {
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, FALSE);
        if (registry.CreateKey(StateKey(profile, index, uid)))
            StoreResetItems(registry);
    }
    return CKTBaseToolBar::StoreState(profile, index, uid);
}

// A docked bar's row takes the bar's height (horizontal) or width (vertical).
void CMyDAVIToolBar::FitRowToBar()
{
    CKTDockBarRow* row = GetDockBarRow();
    CKTDockBar* dockBar = row != nullptr ? row->GetDockBar() : nullptr;
    if (dockBar == nullptr || GetSafeHwnd() == nullptr)
        return;
    const BOOL horizontal = IsHorizontal();
    const CSize size = CalcFixedLayout(TRUE, horizontal);
    // A horizontal bar of 300 x 26 gives a row of 26, its height; a vertical one of 26 x 300 also
    // gives 26, its width.
    dockBar->ResizeRow(row, horizontal ? size.cy : size.cx);
}
