// The skinned look's toolbar, menu-bar and menu buttons: the face is the
// border skin of the button's kind and state, the interior stays the bar's
// (a highlighted menu item excepted), an open menu's button casts the menu's
// shadow, and the texts take the toolbar or menu-bar colours. Without skins
// every operation is the gradient look's.
#include "platform/afxframe/CReBar.h"
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTVisualManager2007.h"

namespace {

using Button = CKTLookButtonState;
constexpr int kButtonPressed = 1, kButtonHighlighted = 2;

bool IsInReBar(CWnd* bar)
{
    const auto isReBar = [](CWnd* window) { return window != nullptr && window->IsKindOf(RUNTIME_CLASS(CReBar)); };
    return isReBar(bar) || isReBar(KTParentOf(bar));
}

bool IsMenuOpen(const Button& button) { return button.kind == Button::kToolbarMenuButton && button.dropped; }

}  // namespace

// The toolbar button skin's image for the button's style and state, -1 for none.
int CKTVisualManager2007::ToolbarButtonImage(const CKTLookButtonState& button, int state)
{
    const bool checked = button.IsChecked();
    if (checked && button.IsDisabled()) return 0;
    if ((button.style & Button::kPressed) != 0) return 2;
    if (!checked) return state == kButtonHighlighted ? 1 : -1;
    return state == kButtonHighlighted ? 4 : state == kButtonPressed ? 3 : -1;
}

// The shadow an open menu casts around its button, under the conditions the
// flat look keeps for it.
void CKTVisualManager2007::DrawOpenMenuShadow(CDC* dc, const CKTLookButtonState& button, const CRect& rect)
{
    if (!IsMenuOpen(button) || !m_bShadowDroppedButton || !button.menuShadows || button.customizing) return;
    if (KTIsWindowOfClass(button.bar, "CKTPopupMenuBar") || !button.popupVisible || button.popupNoShadow ||
        button.popupRightToLeft || button.popupTornOff) {
        return;
    }
    CKTDrawManager(*dc).PaintShadow(rect, m_nMenuShadowDepth, 100, 75, nullptr, nullptr, m_clrMenuShadow, TRUE);
}

void CKTVisualManager2007::DrawToolbarButtonSkin(CDC* dc, const CKTLookButtonState& button, const CRect& rect,
                                                 int state)
{
    const int image = ToolbarButtonImage(button, state);
    if (image >= 0) m_ctrlToolBarBtn.Draw(dc, rect, static_cast<UINT>(image));
}

// A popup menu's item: a checked one gets the item back, an unchecked one
// the highlight when it is not at rest.
void CKTVisualManager2007::DrawMenuItemSkin(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state)
{
    const UINT element = button.IsDisabled() ? 1 : 0;
    if (button.IsChecked()) {
        rect.bottom += 1;
        m_ctrlMenuItemBack.Draw(dc, rect, element);
    } else if (state != 0) {
        m_ctrlMenuHighlighted[element].Draw(dc, rect, 0);
    }
}

BOOL CKTVisualManager2007::IsSkinnedButton(const CKTLookButtonState& button) const
{
    return CanDrawSkins() && !button.customizeInNonClient && button.kind != Button::kOutlookButton &&
           !KTIsWindowOfClass(button.bar, "CKTOutlookBarToolBar");
}

void CKTVisualManager2007::DrawButtonBorder(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state)
{
    if (dc == nullptr || !IsSkinnedButton(button)) {
        CKTVisualManager2003::DrawButtonBorder(dc, button, rect, state);
        return;
    }
    if (button.customizing && !button.customizeSelected) return;
    if (button.kind == Button::kToolbarMenuButton) {
        DrawMenuButtonBorder(dc, button, rect, state);
        return;
    }
    if (button.kind == Button::kMenuItem) {
        DrawMenuItemSkin(dc, button, rect, state);
        return;
    }
    if (KTIsWindowOfClass(button.bar, "CKTColorBar")) {
        const bool hot = state == kButtonHighlighted && !button.IsDisabled();
        if (!button.IsChecked() && !hot) {
            CKTVisualManager2003::DrawButtonBorder(dc, button, rect, state);
        } else if (hot) {
            m_ctrlMenuHighlighted[0].Draw(dc, rect, 0);
        } else {
            m_ctrlMenuItemBack.Draw(dc, rect, button.IsDisabled() ? 1 : 0);
        }
        return;
    }
    DrawToolbarButtonSkin(dc, button, rect, state);
}

void CKTVisualManager2007::DrawMenuButtonBorder(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state)
{
    if (dc == nullptr || !IsSkinnedButton(button)) {
        CKTVisualManager2003::DrawMenuButtonBorder(dc, button, rect, state);
        return;
    }
    if (button.customizing && !button.customizeSelected) return;
    if (KTIsWindowOfClass(button.bar, "CKTPopupMenuBar")) {
        DrawMenuItemSkin(dc, button, rect, state);
        return;
    }
    const bool open = IsMenuOpen(button);
    if (KTIsWindowOfClass(button.bar, "CKTMenuBar")) {
        if (state == 0 && !open) return;
        DrawOpenMenuShadow(dc, button, rect);
        m_ctrlMenuBarBtn.Draw(dc, rect, open ? 1 : 0);
        return;
    }
    DrawOpenMenuShadow(dc, button, rect);
    DrawToolbarButtonSkin(dc, button, rect, state);
}

void CKTVisualManager2007::DrawMenuItemButtonBorder(CDC* dc, const CKTLookButtonState& button, CRect& rect,
                                                    int state)
{
    if (dc == nullptr || !IsSkinnedButton(button)) {
        CKTVisualManager2003::DrawMenuItemButtonBorder(dc, button, rect, state);
        return;
    }
    DrawMenuItemSkin(dc, button, rect, state);
}

// The skins hold the whole face: only a highlighted menu item is filled (the
// highlight skin, or its disabled form).
void CKTVisualManager2007::FillButtonInterior(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state)
{
    if (dc == nullptr || !IsSkinnedButton(button)) {
        CKTVisualManager2003::FillButtonInterior(dc, button, rect, state);
        return;
    }
    if (button.kind == Button::kMenuItem && state == kButtonHighlighted)
        m_ctrlMenuHighlighted[button.IsDisabled() ? 1 : 0].Draw(dc, rect, 0);
}

void CKTVisualManager2007::DrawMenuButtonSplitLine(CDC* dc, CKTMenuButtonLookQueries* button, CRect strip,
                                                   int state, BOOL vertical)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::DrawMenuButtonSplitLine(dc, button, strip, state, vertical);
        return;
    }
    if (vertical)
        KTDrawLine(dc, CPoint(strip.left, strip.top + 2), CPoint(strip.left, strip.bottom - 2), m_penHighlightBorder,
                   m_clrHighlightBorder);
    else
        KTDrawLine(dc, CPoint(strip.left + 2, strip.top), CPoint(strip.right - 2, strip.top), m_penHighlightBorder,
                   m_clrHighlightBorder);
}

COLORREF CKTVisualManager2007::GetToolbarButtonTextColor(const CKTLookButtonState& button, int state)
{
    if (!CanDrawSkins() || button.kind == Button::kOutlookButton)
        return CKTVisualManager2003::GetToolbarButtonTextColor(button, state);
    const bool open = IsMenuOpen(button);
    if (IsInReBar(button.bar) && state == 0 && !open)
        return CKTVisualManagerXP::GetToolbarButtonTextColor(button, state);
    // While toolbars are customised every button shows as available.
    const bool disabled = !button.customizing && button.IsDisabled();
    const bool hot = state == kButtonPressed || state == kButtonHighlighted || open;
    if (KTIsWindowOfClass(button.bar, "CKTMenuBar")) {
        if (button.customizing) return m_clrMenuBarTextNormal;
        return disabled ? m_clrMenuBarTextDisabled : hot ? m_clrMenuBarTextHighlighted : m_clrMenuBarTextNormal;
    }
    return disabled ? m_clrToolBarTextDisabled : hot ? m_clrToolBarTextHighlighted : m_clrToolBarTextNormal;
}
