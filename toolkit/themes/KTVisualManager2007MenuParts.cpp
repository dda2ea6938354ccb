// The skinned look's popup menus: the border by where the menu came from,
// group labels, the image column of rarely used items, check and radio
// marks, the highlighted item, split-item marks, the resize bar and scroll
// buttons, text colours, and the MDI system buttons of a menu bar. Without
// skins every operation is the earlier look's.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTVisualManager2007.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

namespace {

constexpr int kMenuAlignCentre = 1, kMenuAlignFar = 2;
constexpr int kScrollDownGlyph = 0, kScrollUpGlyph = 7;
constexpr UINT kSysButtonPressed = 0x20000;  // TBBS_PRESSED
constexpr UINT kSysButtonDisabled = 0x40000;  // TBBS_DISABLED
constexpr int kResizeBoth = 1, kResizeBothTop = 3;

// The button the outermost menu of the chain dropped from; null for a
// context menu.
CKTToolbarMenuButton* RootButtonOf(CKTPopupMenu* menu)
{
    CKTPopupMenu* outer = menu;
    while (CKTPopupMenu* parent = CKTPopupMenu::GetParentPopupMenu(outer)) outer = parent;
    return outer != nullptr ? outer->GetParentButton() : nullptr;
}

}  // namespace

// ---- border ----

// Menus that drop from a toolbar or the menu bar keep the gradient look's
// border, which opens toward their button; context menus and the menus they
// open get the popup border's frame.
void CKTVisualManager2007::DrawMenuBorder(CDC* dc, CWnd* menu, CRect rect)
{
    if (CanDrawSkins() && dc != nullptr && DrawRibbonPopupBorder(dc, menu, rect)) return;
    if (!CanDrawSkins() || dc == nullptr || !m_ctrlPopupMenuBorder.IsValid() || IsMenuFromBar(menu)) {
        CKTVisualManager2003::DrawMenuBorder(dc, menu, rect);
        return;
    }
    m_ctrlPopupMenuBorder.DrawFrame(dc, rect, 0);
}

BOOL CKTVisualManager2007::IsMenuFromBar(CWnd* menu)
{
    const CKTToolbarMenuButton* button = RootButtonOf(dynamic_cast<CKTPopupMenu*>(menu));
    CWnd* bar = button != nullptr ? button->m_pWndParent : nullptr;
    return dynamic_cast<CKTBaseControlBar*>(bar) != nullptr && !KTIsWindowOfClass(bar, "CKTPopupMenuBar");
}

// ---- group labels and the image column ----

COLORREF CKTVisualManager2007::DrawMenuGroupCaption(CDC* dc, CRect rect)
{
    if (!CanDrawSkins() || dc == nullptr) return CKTVisualManagerXP::DrawMenuGroupCaption(dc, rect);
    CBrush& brush = m_brMenuGroupBackground.GetSafeHandle() != nullptr ? m_brMenuGroupBackground : m_brToolbarFace;
    ktlook::FillWithBrush(dc, rect, brush);
    DrawSeparatorLine(dc, CRect(rect.left, rect.bottom - 2, rect.right, rect.bottom), TRUE);
    return m_clrMenuGroupText != kNoColor ? m_clrMenuGroupText : m_clrMenuTextNormal;
}

void CKTVisualManager2007::FillMenuImageColumn(CDC* dc, CRect& rect)
{
    if (!CanDrawSkins()) {
        CKTVisualManager2003::FillMenuImageColumn(dc, rect);
        return;
    }
    CRect margins;
    GetMenuItemMargins(margins);
    rect.left -= 1;
    rect.right = rect.left + 2 * margins.left + KTMenuImageWidth() + 2;
    if (dc != nullptr && m_brMenuRarelyUsed.GetSafeHandle() != nullptr) ktlook::FillWithBrush(dc, rect, m_brMenuRarelyUsed);
}

// ---- marks ----

void CKTVisualManager2007::DrawMenuImageArea(CDC* dc, const CKTLookButtonState& button, CRect rect,
                                             BOOL highlighted, BOOL radio)
{
    CKTToolBarImages& marks = radio ? m_MenuItemRadioImages : m_MenuItemCheckImages;
    if (!CanDrawSkins() || dc == nullptr || marks.GetCount() == 0) {
        CKTVisualManager2003::DrawMenuImageArea(dc, button, rect, highlighted, radio);
        return;
    }
    // A disabled item's mark is the image's second row.
    const CSize size = marks.GetImageSize(TRUE);
    const CRect source(CPoint(0, button.IsDisabled() ? size.cy : 0), size);
    const BOOL mirrored = globalData.bIsRTL && marks.MirrorAll();
    marks.DrawInRect(dc->GetSafeHdc(), rect, 0, kMenuAlignCentre, kMenuAlignCentre, source);
    if (mirrored) marks.MirrorAll();
}

void CKTVisualManager2007::DrawMenuItemSeparatorMark(CDC* dc, CRect rect, BOOL highlighted)
{
    if (!CanDrawSkins() || dc == nullptr || !m_ctrlMenuButtonBorder.IsValid()) {
        CKTVisualManager2003::DrawMenuItemSeparatorMark(dc, rect, highlighted);
        return;
    }
    CRect mark(rect.left - 1, rect.top + 1, rect.left + 1, rect.bottom - 1);
    if (highlighted) {
        m_ctrlMenuButtonBorder.Draw(dc, mark, 0);
        return;
    }
    mark.DeflateRect(0, 3);
    mark.right = mark.left + 1;
    dc->FillSolidRect(mark, globalData.clrBtnShadow);
}

// ---- resize bar and scroll buttons ----

void CKTVisualManager2007::DrawMenuResizeBar(CDC* dc, CRect rect, int flags)
{
    CKTToolBarImages& icon = flags == kResizeBoth      ? m_PopupMenuResizeBarIconHVImages
                             : flags == kResizeBothTop ? m_PopupMenuResizeBarIconHVTImages
                                                       : m_PopupMenuResizeBarIconVImages;
    if (!CanDrawSkins() || dc == nullptr || !m_ctrlPopupMenuResizeBar.IsValid() || !icon.IsValid()) {
        CKTVisualManagerXP::DrawMenuResizeBar(dc, rect, flags);
        return;
    }
    m_ctrlPopupMenuResizeBar.Draw(dc, rect, 0);
    if (flags == kResizeBoth)
        icon.DrawInRect(dc->GetSafeHdc(), rect, 0, kMenuAlignFar, kMenuAlignFar);
    else if (flags == kResizeBothTop)
        icon.DrawInRect(dc->GetSafeHdc(), rect, 0, kMenuAlignFar, 0);
    else
        icon.DrawInRect(dc->GetSafeHdc(), rect, 0, kMenuAlignCentre, kMenuAlignCentre);
}

void CKTVisualManager2007::DrawMenuScrollButton(CDC* dc, CRect rect, BOOL down, BOOL highlighted, BOOL pressed,
                                                BOOL disabled)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManagerXP::DrawMenuScrollButton(dc, rect, down, highlighted, pressed, disabled);
        return;
    }
    rect.top -= 1;
    CKTControlRenderer& skin = down && m_ctrlMenuScrollBtn[1].IsValid() ? m_ctrlMenuScrollBtn[1] : m_ctrlMenuScrollBtn[0];
    skin.Draw(dc, rect, highlighted ? 1 : 0);
    CMenuGlyphs::DrawCentered(dc, down ? kScrollDownGlyph : kScrollUpGlyph, rect, CMenuGlyphs::kBlack);
}

// ---- items and their texts ----

// Disabled texts of toolkit controls take the style's disabled toolbar text.
COLORREF CKTVisualManager2007::GetGrayTextColor()
{
    if (!CanDrawSkins() || m_clrToolBarTextDisabled == kNoColor) return CKTVisualManager2003::GetGrayTextColor();
    return m_clrToolBarTextDisabled;
}

COLORREF CKTVisualManager2007::GetMenuItemTextColor(BOOL disabled)
{
    if (!CanDrawSkins()) return CKTVisualManager2003::GetMenuItemTextColor(disabled);
    return disabled ? m_clrMenuTextDisabled : m_clrMenuTextHighlighted;
}

// The caller asks once for every item: a highlighted enabled item takes the
// highlighted text colour, so that it reads on the highlight skin.
COLORREF CKTVisualManager2007::GetMenuItemTextColorByState(CWnd* button, BOOL highlighted, BOOL disabled)
{
    if (!CanDrawSkins()) return CKTVisualManager2003::GetMenuItemTextColorByState(button, highlighted, disabled);
    if (disabled) return m_clrMenuTextDisabled;
    return highlighted && m_clrMenuTextHighlighted != kNoColor ? m_clrMenuTextHighlighted : m_clrMenuTextNormal;
}

void CKTVisualManager2007::FillMenuButtonInterior(CDC* dc, CRect rect, BOOL disabled)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::FillMenuButtonInterior(dc, rect, disabled);
        return;
    }
    m_ctrlMenuHighlighted[0].Draw(dc, rect, 0);
}

// ---- MDI system buttons ----

void CKTVisualManager2007::DrawMenuSystemButton(CDC* dc, CRect rect, UINT command, UINT style, BOOL hot)
{
    CKTToolBarImages* images = SystemButtonImages(dc, rect, command);
    if (!CanDrawSkins() || dc == nullptr || images == nullptr) {
        if (!CanDrawSkins() || dc == nullptr) CKTVisualManagerXP::DrawMenuSystemButton(dc, rect, command, style, hot);
        return;
    }
    const BOOL disabled = (style & kSysButtonDisabled) != 0;
    if (!disabled && hot) m_ctrlRibbonBtnNormal[0].Draw(dc, rect, (style & kSysButtonPressed) != 0 ? 1 : 0);
    // One row of images per state: row 0 enabled, row 3 disabled.
    const CSize size = images->GetImageSize(TRUE);
    const CRect source(CPoint(0, disabled ? 3 * size.cy : 0), size);
    images->DrawInRect(dc->GetSafeHdc(), rect, 0, kMenuAlignCentre, kMenuAlignCentre, source);
}

CKTToolBarImages* CKTVisualManager2007::SystemButtonImages(CDC* dc, CRect rect, UINT command)
{
    CKTToolBarImages* lists = command == SC_MINIMIZE ? m_SysBtnMinimizeImages
                              : command == SC_CLOSE  ? m_SysBtnCloseImages
                              : command == SC_RESTORE ? m_SysBtnRestoreImages
                                                      : nullptr;
    if (lists == nullptr) return nullptr;
    const BOOL small = IsSmallSysButtons(dc, rect, command) && m_SysBtnMinimizeImages[1].IsValid();
    CKTToolBarImages* images = &lists[small ? 1 : 0];
    return images->IsValid() ? images : nullptr;
}
