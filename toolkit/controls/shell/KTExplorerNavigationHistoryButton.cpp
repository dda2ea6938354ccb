/*
 * Measures and paints the arrow button of the explorer bar's history and opens the menu on a
 * click. Whether the button looks open is not stored here: OnClick sets a flag on the bar around
 * the menu call, and IsDroppedDown reads it back for Paint and ArrowVariant. Painting and clicking
 * therefore need an explorer bar as the parent; on another bar the button only has a size.
 */
#include "toolkit/controls/shell/KTExplorerNavigationHistoryButton.h"

#include <algorithm>

#include "toolkit/controls/shell/KTExplorerNavigationButton.h"
#include "toolkit/controls/shell/KTExplorerToolBar.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTLookButtonState.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTExplorerNavigationHistoryButton, CKTToolbarMenuButton)

namespace {

constexpr int kArrowGlyph = 13;  // the large down arrow
constexpr int kInvalidateReach = 4;
constexpr UINT kPressedOrChecked = CKTToolbarButton::kPressed | CKTToolbarButton::kChecked;

}  // namespace

CKTExplorerNavigationHistoryButton::CKTExplorerNavigationHistoryButton(UINT command)
    : CKTToolbarMenuButton(command, nullptr, -1)
{
}

SIZE CKTExplorerNavigationHistoryButton::CalcSize(CDC* dc, const CSize& defaultSize, BOOL horizontal)
{
    if (m_nID == 0) return CSize(0, 0);
    const CKTExplorerToolBar* bar = CKTExplorerNavigationButton::ToolBarOf(*this);
    if (bar == nullptr) return CKTToolbarMenuButton::CalcSize(dc, defaultSize, horizontal);
    if (bar->IsGlyphLook()) {
        KTGLOBAL_DATA& data = KTGetGlobalData();
        // The check mark's height at the window's DPI sets the width too: 15 gives a button 19
        // wide.
        const int check = data.GetSystemMetricsForDpi(SM_CYMENUCHECK, data.GetWindowDpi(bar->GetSafeHwnd()));
        return CSize(check + 4, std::max<int>(defaultSize.cy, check));
    }
    const CSize background = bar->NavigationBackgroundImages().GetImageSize();
    const CSize navigation = bar->NavigationImages().GetImageSize();
    // The width is what the background leaves beside two navigation images: 80 and 28 give 80 - 56
    // - 3 = 21.
    return CSize(background.cx - 2 * navigation.cx - 3, navigation.cy + 2);
}

int CKTExplorerNavigationHistoryButton::ArrowVariant(BOOL highlighted) const
{
    const bool open = IsDroppedDown() != FALSE;
    const bool disabled = (m_nStyle & kDisabled) != 0;
    CKTVisualManager* look = CKTVisualManager::Current();
    // In high contrast the arrow's variant follows the button's text colour; a disabled button
    // still takes the look's own answer.
    if (CKTExplorerToolBar::IsHighContrast() && !disabled) {
        // 0 is idle, 1 pressed or checked, 2 only highlighted or open; a pressed style has no
        // effect until the button is highlighted or open. Paint works out the same value for the
        // border.
        const int state = !(highlighted || open) ? 0 : (m_nStyle & kPressedOrChecked) != 0 ? 1 : 2;
        return CMenuGlyphs::VariantForBackground(look->GetToolbarButtonTextColor(LookState(FALSE), state), FALSE);
    }
    return look->GetExplorerNavButtonState(highlighted || open, (m_nStyle & kPressedOrChecked) != 0, disabled);
}

void CKTExplorerNavigationHistoryButton::Paint(CDC* dc, const CRect& rect, CKTToolBarImages*, BOOL, BOOL,
                                               BOOL highlighted, BOOL, BOOL)
{
    const CKTExplorerToolBar* bar = CKTExplorerNavigationButton::ToolBarOf(*this);
    if (dc == nullptr || bar == nullptr || m_nID == 0) return;
    if (!bar->IsGlyphLook() && !CKTExplorerToolBar::IsHighContrast()) return;
    const bool open = IsDroppedDown() != FALSE;
    PaintThemeState(dc, rect, highlighted || open);
    CMenuGlyphs::DrawCentered(dc, kArrowGlyph, rect, ArrowVariant(highlighted));
    const int state = !(highlighted || open) ? 0 : (m_nStyle & kPressedOrChecked) != 0 ? 1 : 2;
    CRect border = rect;
    CKTVisualManager::Current()->DrawButtonBorder(dc, LookState(FALSE), border, state);
}

BOOL CKTExplorerNavigationHistoryButton::OnClick(CWnd*, BOOL)
{
    CKTExplorerToolBar* bar = CKTExplorerNavigationButton::ToolBarOf(*this);
    if (bar == nullptr || bar->GetSafeHwnd() == nullptr) return FALSE;
    // The bottom edge lies outside the rectangle, so bottom - 1 is the button's last row.
    CPoint point(Rect().left, Rect().bottom - 1);
    bar->ClientToScreen(&point);
    // Set before the menu opens, so that repaints meanwhile show the button as open;
    // ShowHistoryMenu is expected to return once the menu has closed.
    bar->SetHistoryMenuOpen(TRUE, CKTExplorerToolBar::kHistoryBoth);
    bar->ShowHistoryMenu(bar, point);
    // The bar's window may be gone by now; then there is nothing to reset or redraw, but the click
    // still counts as handled.
    if (!::IsWindow(bar->GetSafeHwnd())) return TRUE;
    bar->SetHistoryMenuOpen(FALSE, CKTExplorerToolBar::kHistoryBoth);
    bar->InvalidateRect(Rect());
    return TRUE;
}

BOOL CKTExplorerNavigationHistoryButton::IsDroppedDown() const
{
    const CKTExplorerToolBar* bar = CKTExplorerNavigationButton::ToolBarOf(*this);
    return bar != nullptr && bar->IsHistoryMenuOpen();
}

CRect CKTExplorerNavigationHistoryButton::GetInvalidateRect() const
{
    CRect rect = Rect();
    // Repaints reach 4 pixels further left than the button.
    rect.left -= kInvalidateReach;
    return rect;
}
