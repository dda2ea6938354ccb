// How an item of the add-or-remove-buttons menu measures and paints itself:
// a check box column for the toolbar button's visibility, then the button
// as a menu row.

#include "platform/afxgdi/Dc.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTLookButtonState.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTCustomizeMenuButton.h"
#include "toolkit/toolbars/KTKeyboardManager.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolBar.h"

namespace {

constexpr int kSpacerHeight = 4;
constexpr int kSpareWidth = 50;
// Both ends belong to the range; RowText shows no shortcut for commands inside it.
constexpr UINT kFirstSystemCommand = 0xF000, kLastSystemCommand = 0xF1EF;

// The left margin of the current visual manager serves as the one margin of all the column sums.
// It is asked for each time, so a change of manager takes effect at once.
int MenuMargin()
{
    CRect margins;
    CKTVisualManager::Current()->GetMenuItemMargins(margins);
    return margins.left;
}

}  // namespace

int CKTCustomizeMenuButton::MenuImageWidth() const
{
    // Without a parent the size is scaled for a null window.
    const HWND window = m_pWndParent != nullptr ? m_pWndParent->GetSafeHwnd() : nullptr;
    return KTGetGlobalUtils().ScaleSizeForWindow(CKTToolBar::MenuImageSize(), window).cx;
}

int CKTCustomizeMenuButton::CheckColumnWidth() const
{
    // With a margin of 3 and an image 16 wide this is 15 + 32 = 47. Paint starts the row at this
    // offset, and the check box takes 3 to 25 of it.
    return 5 * MenuMargin() + 2 * MenuImageWidth();
}

CString CKTCustomizeMenuButton::RowText(BOOL& showsShortcut) const
{
    CString text = m_strText;
    const int tab = text.Find('\t');
    if (tab >= 0) text = text.Left(tab);
    if (text.IsEmpty()) text = CommandTip(m_nID);
    // The flag tells whether a shortcut may be shown, not whether one was found. CalcSize bases
    // the row height on it, so rows with and without a shortcut of their own stay equally tall.
    showsShortcut = g_pKeyboardManager != nullptr && (m_nID < kFirstSystemCommand || m_nID > kLastSystemCommand);
    CString shortcut;
    if (showsShortcut && GetShortcutText(shortcut) && !shortcut.IsEmpty()) text += "\t" + shortcut;
    return text;
}

SIZE CKTCustomizeMenuButton::CalcSize(CDC* dc, const CSize& defaultSize, BOOL horizontal)
{
    m_bHorz = horizontal;
    // Decided before the device context is looked at, so a spacer can be measured without one.
    if (m_bSpacer) return CSize(0, kSpacerHeight);
    if (m_bAsMenuItem || dc == nullptr) return CKTToolbarMenuButton::CalcSize(dc, defaultSize, horizontal);
    BOOL showsShortcut = FALSE;
    const CString text = RowText(showsShortcut);
    // Zeroed first, so a failed query counts the text as 0 wide instead of using stray values.
    TEXTMETRIC metrics{};
    dc->GetTextMetrics(&metrics);
    const int margin = MenuMargin();
    const CKTPopupMenuBar* bar = GetParentPopupBar();
    const int itemHeight = bar != nullptr ? bar->GetRowHeight() : defaultSize.cy;
    // Ten characters at an average width of 6, images of 16 and a margin of 3 give 60 + 32 + 9 +
    // 50 = 151. The tab before a shortcut counts as one character.
    const int width = text.GetLength() * metrics.tmAveCharWidth + 2 * MenuImageWidth() + 3 * margin + kSpareWidth;
    return CSize(width, itemHeight + 2 + (showsShortcut ? 0 : margin));
}

// An unchecked item leaves its cell empty. The cell is passed by value, so shrinking it does not
// reach the caller.
void CKTCustomizeMenuButton::DrawCheck(CDC* dc, CRect cell, BOOL highlighted)
{
    if (!m_checked) return;
    cell.DeflateRect(1, 1);
    CKTVisualManager* look = CKTVisualManager::Current();
    const KTGLOBAL_DATA& data = KTGetGlobalData();
    CKTLookButtonState state = LookState(FALSE);
    state.kind = CKTLookButtonState::kMenuItem;
    // Checked and pressed are changed in the copied state only; the button's own style stays as it
    // is.
    state.style = (m_nStyle & ~kPressed) | kChecked;
    if (!m_enabled) state.style |= kDisabled;
    // In the high contrast schemes the check image is drawn without the fill and border.
    if (!data.bIsBlackHighContrast && !data.bIsWhiteHighContrast) {
        CRect fill = cell;
        look->FillButtonInterior(dc, state, fill, 1);
        CRect frame = cell;
        look->DrawButtonBorder(dc, state, frame, 1);
    }
    look->DrawMenuImageArea(dc, state, cell, highlighted, FALSE);
}

void CKTCustomizeMenuButton::Paint(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL horizontal,
                                   BOOL customizing, BOOL highlighted, BOOL drawBorder, BOOL grayDisabledButtons)
{
    if (dc == nullptr) return;
    m_bHorz = horizontal;
    CKTVisualManager* look = CKTVisualManager::Current();
    if (m_bSpacer) {
        CRect line = rect;
        // The line begins past two images and one margin, at 35 for images of 16 and a margin of
        // 3.
        line.left += 2 * MenuImageWidth() + MenuMargin();
        look->DrawSeparator(dc, m_pWndParent, line, FALSE);
        return;
    }
    if (m_bAsMenuItem) {
        CKTToolbarMenuButton::Paint(dc, rect, images, horizontal, customizing, highlighted, drawBorder,
                                    grayDisabledButtons);
        return;
    }
    const int column = CheckColumnWidth();
    if (highlighted && m_enabled) {
        CRect fill = rect;
        // The highlight covers the row only and leaves the check column as it is.
        fill.left += column;
        look->FillMenuButtonInterior(dc, fill);
    }
    // The check box in the first cell of the column, as wide as a menu image with its margins.
    const int margin = MenuMargin();
    DrawCheck(dc, CRect(rect.left + margin, rect.top, rect.left + 3 * margin + MenuImageWidth(), rect.bottom),
              highlighted && m_enabled);
    // The row beside the check column, as any menu row of this button.
    const UINT style = m_nStyle;
    const BOOL image = m_bImage;
    // The check is already drawn in its own column, so the row must not show it a second time.
    m_nStyle &= ~(kChecked | kPressed);
    if (!m_enabled) m_nStyle |= kDisabled;
    if (m_barIndex == kResetItemIndex) m_bImage = FALSE;
    CRect row = rect;
    row.left += column;
    PaintMenuItem(dc, row, m_barIndex == kResetItemIndex ? nullptr : images, customizing, highlighted && m_enabled,
                  grayDisabledButtons);
    m_nStyle = style;
    m_bImage = image;
}
