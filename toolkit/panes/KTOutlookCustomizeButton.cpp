// The Outlook small-icon row's chevron: its glyphs and its menu.
#include "toolkit/panes/KTOutlookCustomizeButton.h"

#include "platform/user/Menu.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTLocalResource.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/panes/KTOutlookWnd.h"
#include "toolkit/themes/KTLookButtonState.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"

// The class has no Serialize of its own, so m_bIconsOnly is not stored with the button; one
// created from an archive starts as FALSE until SetIconsOnly is called.
IMPLEMENT_SERIAL(CKTOutlookCustomizeButton, CCustomizeButton, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr UINT kShowMoreText = 17029;
constexpr UINT kShowFewerText = 17030;
constexpr UINT kOptionsText = 17031;
constexpr int kChevronSquare = 4;
constexpr int kChevronSquareRise = 2;

// A closed range test: a pane command whose id lies outside these two bounds goes to the base
// class in OnMenuItemChosen instead of the tab window.
BOOL IsNavigationCommand(UINT command)
{
    return command >= CKTOutlookWnd::kShowMoreCommand && command <= CKTOutlookWnd::kOptionsCommand;
}

}  // namespace

CKTOutlookCustomizeButton::~CKTOutlookCustomizeButton() = default;

void CKTOutlookCustomizeButton::Paint(CDC* dc, const CRect& rect, CKTToolBarImages*, BOOL, BOOL customizing,
                                      BOOL highlighted, BOOL, BOOL)
{
    if (dc == nullptr) return;
    const BOOL open = IsDroppedDown();
    PaintThemeState(dc, rect, highlighted || open);
    // While customizing, the look is not asked at all. Otherwise it gets state 1 for an open menu,
    // 2 for a highlight alone and 0 at rest, so an open menu wins over a highlight.
    const COLORREF color =
        customizing ? KTGetGlobalData().clrBtnText
                    : CKTVisualManager::Current()->GetToolbarButtonTextColor(LookState(customizing),
                                                                             open ? 1 : (highlighted ? 2 : 0));
    const HWND window = m_pWndParent != nullptr ? m_pWndParent->GetSafeHwnd() : nullptr;
    if (m_bIconsOnly) {
        // A row of three squares a little above the middle.
        const int side = KTGetGlobalUtils().ScaleIntForWindow(kChevronSquare, window);
        const int rise = KTGetGlobalUtils().ScaleIntForWindow(kChevronSquareRise, window);
        // The gap between squares equals their side. Unscaled, with the centre at (50, 20), side 4
        // and step 8 put the left edges at 40, 48 and 56 and the top at 20 - 2 - 2 = 16.
        const int step = 2 * side;
        const CPoint centre = rect.CenterPoint();
        CBrush brush(color);
        for (int n = -1; n <= 1; ++n) {
            const int left = centre.x + n * step - side / 2;
            const int top = centre.y - rise - side / 2;
            dc->FillRect(CRect(left, top, left + side, top + side), &brush);
        }
        return;
    }
    const CSize glyph = CMenuGlyphs::GlyphSize();
    // The two glyph cells meet at the vertical centre: with glyphs 9 high and the centre at 20,
    // the upper cell spans 11 to 20 and the lower one 20 to 29.
    const int top = rect.CenterPoint().y - glyph.cy;
    const CRect upper(rect.left, top, rect.right, top + glyph.cy);
    const CRect lower(rect.left, top + glyph.cy, rect.right, top + 2 * glyph.cy);
    CMenuGlyphs::DrawCenteredInColor(dc, kUpperGlyph, upper, color);
    CMenuGlyphs::DrawCenteredInColor(dc, kLowerGlyph, lower, color);
}

HMENU CKTOutlookCustomizeButton::CreateMenu() const
{
    HMENU menu = CCustomizeButton::CreateMenu();
    // A null menu from the base is replaced by an empty one, so the pane's own commands can still
    // be offered.
    if (menu == nullptr) menu = ::CreatePopupMenu();
    if (menu == nullptr) return nullptr;
    const UINT customize = GetCustomizeCommand();
    // Read as signed, a zero or negative id means there is no customize entry to remove. The
    // removal comes before the count below, so a menu left empty by it gets no leading separator.
    if (static_cast<int>(customize) > 0) ::DeleteMenu(menu, customize, MF_BYCOMMAND);
    if (::GetMenuItemCount(menu) > 0) ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    CKTLocalResource toolkit;
    if (!m_bIconsOnly) {
        ::AppendMenuA(menu, MF_STRING, CKTOutlookWnd::kShowMoreCommand, KTLoadToolkitString(kShowMoreText));
        ::AppendMenuA(menu, MF_STRING, CKTOutlookWnd::kShowFewerCommand, KTLoadToolkitString(kShowFewerText));
    }
    ::AppendMenuA(menu, MF_STRING, CKTOutlookWnd::kOptionsCommand, KTLoadToolkitString(kOptionsText));
    // The handle passes to the caller; nothing here destroys it.
    return menu;
}

// The pane's own commands go to the tab window that owns the row.
BOOL CKTOutlookCustomizeButton::OnMenuItemChosen(CKTPopupMenuBar* bar, const CKTToolbarButton* item)
{
    // Base-class items, such as the listed page icons, and a null item take the base route.
    if (item == nullptr || !IsNavigationCommand(item->m_nID)) return CCustomizeButton::OnMenuItemChosen(bar, item);
    auto* toolbar = dynamic_cast<CKTToolBar*>(m_pWndParent);
    CWnd* owner = toolbar != nullptr ? toolbar->GetOwner() : nullptr;
    if (owner == nullptr || owner->GetSafeHwnd() == nullptr) return FALSE;
    // Posted rather than sent, so the command runs from the message queue after this handler has
    // returned and not nested inside the menu's item handling.
    owner->PostMessage(WM_COMMAND, item->m_nID, 0);
    return TRUE;
}
