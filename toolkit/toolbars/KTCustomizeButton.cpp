/*
 * Sizes and paints the chevron button that ends a toolbar, and builds and serves its popup. The
 * layout fills the list of hidden buttons from outside; CreateMenu turns it into a menu and
 * records, item by item, the commands and images in two parallel lists. CreatePopupMenu takes the
 * popup from the base class and, for a locked bar or the row toggle, fills its items itself.
 * OnMenuItemChosen later maps the chosen item's index back through the recorded commands, so the
 * lists must match the popup that is open.
 */
#include "toolkit/toolbars/KTCustomizeButton.h"

#include "platform/res/Resource.h"
#include "platform/user/Menu.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/themes/KTLookButtonState.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/docking/KTDockBarRow.h"
#include "toolkit/toolbars/KTCustomizeMenuButton.h"
#include "toolkit/toolbars/KTDowncast.h"
#include "toolkit/toolbars/KTDropDownToolbarButton.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTUserToolsManager.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"

IMPLEMENT_SERIAL(CCustomizeButton, CKTToolbarMenuButton, 1)

namespace {

// The glyphs of the customise command and of the hidden buttons, along a
// horizontal and a vertical bar.
constexpr int kCustomizeGlyph = 0, kCustomizeGlyphVertical = 9;
constexpr int kHiddenGlyph = 11, kHiddenGlyphVertical = 8;
// A text colour whose components all pass this draws the glyphs white.
constexpr int kLightComponent = 192;
constexpr UINT kToolbarOptionsText = 17017, kAddOrRemoveText = 17018, kUntitledText = 16104;
constexpr UINT kPlaceholderCommand = 1;
constexpr UINT kOneRowText = 17027, kTwoRowsText = 17028;
constexpr UINT kRowToggleCommand = UINT(-20);

// The label of a hidden button in the popup: what the button gives the
// menu row that stands for it.
CString ItemText(const CKTToolbarButton& button)
{
    CKTToolbarMenuButton row(0, nullptr, -1, button.m_strText);
    button.ExportToMenuButton(row);
    return row.m_strText;
}

// A hidden button that opens a menu: its text, or a drop-down button's name.
CString SubMenuText(const CKTToolbarButton& button)
{
    const auto* dropDown = dynamic_cast<const CKTDropDownToolbarButton*>(&button);
    return button.m_strText.IsEmpty() && dropDown != nullptr ? dropDown->GetName() : button.m_strText;
}

}  // namespace

// The base button gets command 0; the customise command is kept apart, and the tests on it take a
// value of 0 or below as an int to mean there is none.
CCustomizeButton::CCustomizeButton(UINT command, LPCSTR text)
    : CKTToolbarMenuButton(0, nullptr, -1, text), m_customizeCommand(command)
{
}

CCustomizeButton::~CCustomizeButton() = default;

// The hidden buttons and the recorded popup lists are not copied: they belong to the other
// button's layout and popup.
void CCustomizeButton::CopyFrom(const CKTToolbarButton& other)
{
    CKTToolbarMenuButton::CopyFrom(other);
    if (const auto* chevron = dynamic_cast<const CCustomizeButton*>(&other)) {
        m_customizeCommand = chevron->m_customizeCommand;
        m_bSuppressed = chevron->m_bSuppressed;
        m_extraSize = chevron->m_extraSize;
        m_bQuickCustomize = chevron->m_bQuickCustomize;
        m_bRightAlignedPopup = chevron->m_bRightAlignedPopup;
    }
}

CKTToolBar* CCustomizeButton::Toolbar() const
{
    return DYNAMIC_DOWNCAST(CKTToolBar, m_pWndParent);
}

CSize CCustomizeButton::GlyphSizeForBar()
{
    const CSize glyph = CMenuGlyphs::GlyphSize();
    return KTToolBarClass::IsLargeIcons() ? CSize(2 * glyph.cx, 2 * glyph.cy) : glyph;
}

SIZE CCustomizeButton::CalcSize(CDC* /*dc*/, const CSize& defaultSize, BOOL horizontal)
{
    m_bHorz = horizontal;
    if (!m_bVisible || m_bSuppressed) return CSize(0, 0);
    // Set before the floating test, so a floating bar's button has its label too; CreateMenu uses
    // it for the customise command.
    if (m_strText.IsEmpty()) m_strText = KTLoadToolkitString(kToolbarOptionsText);
    const CKTToolBar* toolbar = Toolbar();
    if (toolbar != nullptr && (!toolbar->IsDocked() || toolbar->IsFloating())) return CSize(0, 0);
    const int margin = CKTVisualManager::Current()->GetCustomizeButtonMargin(m_pWndParent);
    const CSize glyph = GlyphSizeForBar();
    // With a margin of 2, a glyph 9 wide and no extra room a horizontal button is 2 * 2 + 9 = 13
    // wide.
    return horizontal ? CSize(2 * margin + glyph.cx + m_extraSize.cx, defaultSize.cy)
                      : CSize(defaultSize.cx, 2 * margin + glyph.cy + m_extraSize.cy);
}

void CCustomizeButton::Paint(CDC* dc, const CRect& rect, CKTToolBarImages* /*images*/, BOOL horizontal,
                             BOOL customizing, BOOL highlighted, BOOL /*drawBorder*/, BOOL /*grayDisabledButtons*/)
{
    if (dc == nullptr || DYNAMIC_DOWNCAST(CKTPopupMenuBar, m_pWndParent) != nullptr) return;
    m_bHorz = horizontal;
    CKTVisualManager* look = CKTVisualManager::Current();
    const KTGLOBAL_DATA& data = KTGetGlobalData();
    const BOOL open = IsDroppedDown();
    const CKTLookButtonState button = LookState(customizing);
    const bool highContrast = data.bIsBlackHighContrast || data.bIsWhiteHighContrast;
    const COLORREF text = customizing ? data.clrBtnText
                                      : look->GetToolbarButtonTextColor(button, highContrast && highlighted ? 2 : 0);
    // All three components must exceed 192: (255, 255, 192) still counts as dark. On glass the
    // black glyphs are used whatever the text colour.
    const bool light = GetRValue(text) > kLightComponent && GetGValue(text) > kLightComponent &&
                       GetBValue(text) > kLightComponent;
    const int variant = !CKTDrawOnGlass::IsDrawOnGlass() && light ? CMenuGlyphs::kWhite : CMenuGlyphs::kBlack;
    PaintThemeState(dc, rect, highlighted || open);

    const CSize glyph = GlyphSizeForBar();
    const int margin = 2 * look->GetCustomizeButtonMargin(m_pWndParent);
    const BOOL command = static_cast<int>(m_customizeCommand) > 0;
    const BOOL hidden = !m_hiddenButtons.IsEmpty();
    const BOOL halves = command && hidden;
    const BOOL shifted = (m_nStyle & (kPressed | kChecked)) != 0 || open;
    const auto draw = [&](int index, CRect box) {
        if (shifted) box.OffsetRect(1, 1);
        CMenuGlyphs::DrawCentered(dc, index, box, variant);
    };
    if (command) {
        // The margin is already doubled here. On a horizontal button 22 high with a look margin of
        // 2 and a glyph 9 high, a lone customise glyph gets the strip from 22 - 4 - 9 = 9 down to
        // 22; if hidden buttons show too, it starts at the middle, 11.
        CRect box = rect;
        if (horizontal)
            box.top = halves ? rect.CenterPoint().y : rect.bottom - margin - glyph.cy;
        else
            box.right = halves ? rect.CenterPoint().x : rect.left + margin + glyph.cx;
        draw(horizontal ? kCustomizeGlyph : kCustomizeGlyphVertical, box);
    }
    if (hidden) {
        // The mirror case: alone, the same button's strip runs from 0 to 0 + 4 + 9 = 13, and with
        // both glyphs it ends at 11, where the other begins.
        CRect box = rect;
        if (horizontal) {
            box.bottom = halves ? rect.CenterPoint().y : rect.top + margin + glyph.cy;
            box.DeflateRect(1, 0);
        } else {
            box.left = halves ? rect.CenterPoint().x : rect.right - margin - glyph.cx;
            box.DeflateRect(0, 1);
        }
        draw(horizontal ? kHiddenGlyph : kHiddenGlyphVertical, box);
    }
    if (customizing) return;
    CRect fill = rect;
    if (shifted)
        look->FillButtonInterior(dc, button, fill, 1);
    else if (highlighted && (m_nStyle & (kChecked | kDisabled | kIndeterminate)) == 0)
        look->FillButtonInterior(dc, button, fill, 2);
}

void CCustomizeButton::OnAttachToParent(CWnd* parent)
{
    CKTToolbarMenuButton::OnAttachToParent(parent);
    m_bDrawDownArrow = FALSE;
}

// Entry i of the two recorded lists describes item i of the menu, so every append for a hidden
// button needs its matching push. A new call discards the record of the previous one. The caller
// owns the returned menu; null means there was nothing to list or no menu could be made.
HMENU CCustomizeButton::CreateMenu() const
{
    m_popupCommands.clear();
    m_popupImages.clear();
    HMENU menu = ::CreatePopupMenu();
    if (menu == nullptr) return nullptr;
    BOOL pendingSeparator = FALSE;
    for (POSITION at = m_hiddenButtons.GetHeadPosition(); at != nullptr;) {
        const auto* button = static_cast<const CKTToolbarButton*>(m_hiddenButtons.GetNext(at));
        if (button->IsSeparator() || button->m_nID == 0) {
            // A separator is only noted here and appended once a button follows, which drops
            // leading, doubled and trailing ones: separator, 101, separator, separator, 102,
            // separator is recorded as 101, 0, 102.
            pendingSeparator = !m_popupCommands.empty();
            continue;
        }
        if (pendingSeparator) {
            ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
            m_popupCommands.push_back(0);
            m_popupImages.push_back(-1);
            pendingSeparator = FALSE;
        }
        // A sub-menu appended with MF_POPUP belongs to the menu and is destroyed with it. The item
        // then carries a handle instead of a command, yet the button's id is still recorded.
        HMENU sub = button->CreateMenu();
        if (sub != nullptr)
            ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), SubMenuText(*button));
        else
            ::AppendMenuA(menu, MF_STRING, button->m_nID, ItemText(*button));
        m_popupCommands.push_back(button->m_nID);
        m_popupImages.push_back(button->GetImage());
    }
    // The signed test also turns away ids such as UINT(-1). What is appended from here on is not
    // recorded, which is how OnMenuItemChosen tells it from hidden buttons.
    if (static_cast<int>(m_customizeCommand) > 0) {
        if (!m_popupCommands.empty()) ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        HMENU quick = m_bQuickCustomize ? CreateAddOrRemoveMenu() : nullptr;
        if (quick != nullptr)
            ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(quick), KTLoadToolkitString(kAddOrRemoveText));
        else
            ::AppendMenuA(menu, MF_STRING, m_customizeCommand, m_strText);
    }
    if (::GetMenuItemCount(menu) == 0) {
        ::DestroyMenu(menu);
        return nullptr;
    }
    return menu;
}

HMENU CCustomizeButton::CreateAddOrRemoveMenu() const
{
    const CKTToolBar* toolbar = Toolbar();
    if (toolbar == nullptr) return nullptr;
    std::vector<const CKTToolBar*> bars;
    if (const CKTDockBarRow* row = toolbar->GetDockBarRow()) {
        // Only visible bars whose chevron is not collapsed are listed. A bar without a dock row
        // lists itself without these tests.
        for (const CKTControlBar* bar : row->Bars()) {
            const auto* rowBar = DYNAMIC_DOWNCAST(CKTToolBar, bar);
            const auto* chevron = rowBar != nullptr ? dynamic_cast<const CCustomizeButton*>(rowBar->GetCustomizeButton())
                                                    : nullptr;
            if (chevron != nullptr && !chevron->m_bSuppressed && rowBar->IsVisible()) bars.push_back(rowBar);
        }
    } else {
        bars.push_back(toolbar);
    }
    HMENU container = ::CreatePopupMenu();
    if (container == nullptr) return nullptr;
    for (const CKTToolBar* bar : bars) {
        CString name;
        bar->GetWindowText(name);
        name.Trim();
        if (name.IsEmpty()) name = KTLoadToolkitString(kUntitledText);
        // The frame fills the placeholder with the bar's add-or-remove items.
        HMENU items = ::CreatePopupMenu();
        CString id;
        id.Format("%d", bar->GetDlgCtrlID());
        ::AppendMenuA(items, MF_STRING, kPlaceholderCommand, id);
        ::AppendMenuA(container, MF_POPUP, reinterpret_cast<UINT_PTR>(items), name);
    }
    ::AppendMenuA(container, MF_STRING, m_customizeCommand, m_strText);
    return container;
}

CKTPopupMenu* CCustomizeButton::CreatePopupMenu()
{
    if (KTToolBarClass::IsCustomizeMode()) return nullptr;
    CKTPopupMenu* popup = CKTToolbarMenuButton::CreatePopupMenu();
    CKTToolBar* toolbar = Toolbar();
    if (popup == nullptr || toolbar == nullptr) return popup;
    popup->m_bRightAlign = m_bRightAlignedPopup && (toolbar->GetExStyle() & WS_EX_LAYOUTRTL) == 0;
    // The options popup lists every hidden button, rarely used or not.
    if (m_bQuickCustomize && static_cast<int>(m_customizeCommand) > 0) popup->SuspendRecentlyUsed();
    const BOOL rowToggle =
        m_bQuickCustomize && static_cast<int>(m_customizeCommand) > 0 && toolbar->IsSiblingInSameDockBar();
    // Only these two cases need the items filled here; otherwise the popup goes back without items
    // added by this class.
    if (toolbar->IsLocked() || rowToggle) FillPopupBar(*popup->GetMenuBar(), *toolbar, rowToggle);
    return popup;
}

// A menu handle carries neither item classes nor a toolbar's own image
// indexes: the popup's bar is filled here, and the opener then leaves it as
// it is.
void CCustomizeButton::FillPopupBar(CKTPopupMenuBar& items, CKTToolBar& toolbar, BOOL rowToggle) const
{
    // This call also refreshes m_popupImages, which the loop below reads, so it must come first.
    // The handle serves only the import and is destroyed whether or not that worked.
    HMENU menu = CreateMenu();
    if (menu == nullptr) return;
    const BOOL imported = items.ImportFromMenu(menu, TRUE);
    ::DestroyMenu(menu);
    if (!imported || items.GetCount() == 0) return;
    if (toolbar.IsLocked()) {
        // The items of hidden buttons come first, in the order recorded.
        items.SetImagesSource(&toolbar);
        for (size_t index = 0; index < m_popupImages.size(); ++index)
            if (CKTToolbarButton* item = items.GetButton(int(index)); item != nullptr && !item->IsSeparator())
                item->SetImageIndex(m_popupImages[index]);
    }
    if (!rowToggle) return;
    // The toggle goes right before the add-or-remove item, which ends the popup.
    auto* toggle = new CKTCustomizeMenuButton(kRowToggleCommand, nullptr, -1,
                                              KTLoadToolkitString(toolbar.IsSiblingInSameRow() ? kTwoRowsText : kOneRowText));
    toggle->m_bAsMenuItem = TRUE;
    // With three hidden buttons, a separator and the add-or-remove item there are 5 items; the
    // toggle goes in at 4 and the last moves to 5. The recorded indexes 0 to 2 stay valid. On
    // failure the bar has not taken the toggle, so it is deleted here.
    if (items.InsertButtonObject(toggle, items.GetCount() - 1) < 0) {
        delete toggle;
        return;
    }
    // Set only once the toggle is in place; the pointer is shared by the class, so it names the
    // bar of the latest popup that got a toggle.
    CKTCustomizeMenuButton::s_pToolBar = &toolbar;
}

BOOL CCustomizeButton::OnMenuItemChosen(CKTPopupMenuBar* bar, const CKTToolbarButton* item)
{
    auto* toolbar = DYNAMIC_DOWNCAST(CKTToolBar, m_pWndParent);
    if (toolbar == nullptr || bar == nullptr || item == nullptr) return FALSE;
    const int index = bar->ButtonToIndex(item);
    // FALSE leaves items past the record, such as the customise command and the row toggle, to the
    // caller.
    if (index < 0 || index >= static_cast<int>(m_popupCommands.size())) return FALSE;
    const UINT command = m_popupCommands[size_t(index)];
    if (command == 0) return TRUE;
    // The item runs as its button would have on the bar: the bar may take
    // the click, the button may consume the release, a user tool runs.
    const int position = toolbar->CommandToIndex(command);
    // The button is looked up afresh by command, because a layout since the popup opened may have
    // moved or removed it; without one the command still goes out.
    CKTToolbarButton* button = position >= 0 ? toolbar->GetButton(position) : nullptr;
    if (button != nullptr && toolbar->HandleButtonClick(*button)) return TRUE;
    if (command == UINT(-1)) return TRUE;
    CKTToolBar::RecordCommandUse(command);
    if (button != nullptr && button->OnClickUp()) return TRUE;
    if (g_pUserToolsManager != nullptr && g_pUserToolsManager->InvokeToolByCommand(command)) return TRUE;
    CWnd* owner = toolbar->GetOwner();
    if (owner == nullptr) owner = toolbar->GetParent();
    // Posted, so the command runs after this call has returned and not inside the popup's
    // handling.
    if (owner != nullptr && owner->GetSafeHwnd() != nullptr) owner->PostMessage(WM_COMMAND, command, 0);
    return TRUE;
}
