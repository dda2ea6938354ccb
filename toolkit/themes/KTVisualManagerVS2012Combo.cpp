// The 2012 studio look's toolbar combo boxes and edit boxes: the drop
// button, borders and field, the edit colours, the items of a combo's list
// and the closed combo's own text.
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/controls/KTComboBox.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"
#include "toolkit/toolbars/KTComboEdit.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarComboBoxButton.h"
#include "toolkit/toolbars/KTToolbarEditBoxButton.h"
#include "toolkit/toolbars/KTToolbarEditCtrl.h"

namespace {

constexpr int kVs12ComboArrow = 0;

void Vs12ComboFrame(CDC* dc, const CRect& rect, COLORREF color) { dc->Draw3dRect(rect, color, color); }

// The toolbar button an edit window belongs to (null for other windows).
const CKTToolbarButton* Vs12EditOwner(CWnd* edit)
{
    // Combo edits and toolbar edit boxes are separate classes, so each needs its own cast. A null
    // window fails both casts and gives null as well.
    if (const auto* combo = dynamic_cast<const CKTComboEdit*>(edit)) return &combo->GetButton();
    if (const auto* box = dynamic_cast<const CKTToolbarEditCtrl*>(edit)) return &box->GetButton();
    return nullptr;
}

}  // namespace

void CKTVisualManagerVS2012::DrawComboDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot,
                                                 CWnd* button)
{
    if (dc == nullptr || !IsNormalColorMode() || ktlook::OnGlass() || IsBlue()) {
        CKTVisualManagerVS2010::DrawComboDropButton(dc, rect, disabled, pressed, hot, button);
        return;
    }
    // Disabled is settled first, so a disabled button ignores pressed and hot and keeps the plain
    // bar face with a light grey arrow.
    if (disabled) {
        ktlook::FillWithBrush(dc, rect, globalData.brBarFace);
        CMenuGlyphs::DrawCentered(dc, kVs12ComboArrow, rect, CMenuGlyphs::kLightGray);
        return;
    }
    // The combo may be null when the window belongs to no toolbar combo. Such a window takes the
    // joined button drawing further down.
    const CKTToolbarComboBoxButton* combo = CKTToolbarComboBoxButton::FromComboWindow(button);
    if (combo != nullptr && combo->m_bSeparateDropButton) {
        COLORREF face = globalData.clrBarFace;
        if (pressed || hot) {
            // The colour in face must follow the brush painted on the next line, since the arrow's
            // variant is chosen from face. Pressed wins over hot in both.
            face = pressed ? m_clrHighlightPressed : m_clrAccentHilight;
            ktlook::FillWithBrush(dc, rect, pressed ? m_brHighlightPressed : m_brAccentHilight);
        } else {
            ktlook::FillWithBrush(dc, rect, globalData.brBarFace);
        }
        CMenuGlyphs::DrawCentered(dc, kVs12ComboArrow, rect, CMenuGlyphs::VariantForBackground(face, FALSE));
        if (pressed || hot) Vs12ComboFrame(dc, rect, m_clrAccentBorder);
        return;
    }
    // The left edge stays put while top, right and bottom each grow by one pixel: (80, 2, 96, 20)
    // becomes (80, 1, 97, 21). The button then covers the combo's border on those sides. The dark
    // style keeps the given size.
    if ((pressed || hot) && !IsDark()) rect.InflateRect(0, 1, 1, 1);
    int variant = CMenuGlyphs::kGray;
    if (pressed) {
        ktlook::FillWithBrush(dc, rect, m_brHighlightPressed);
        variant = m_bLightAccent ? CMenuGlyphs::kBlack : CMenuGlyphs::kWhite;
    } else if (hot) {
        // The whole button is filled first and the one-pixel strip at its left edge goes over it;
        // in the other order the strip would vanish.
        dc->FillSolidRect(rect, m_clrComboBtnBorder);
        dc->FillSolidRect(rect.left, rect.top, 1, rect.Height(), m_bLightAccent ? m_clrHighlightPressed : m_clrAccent);
        variant = CMenuGlyphs::kRecolored;
    } else {
        // At rest the button has the field's own background, the one FillComboBoxEdit uses, so no
        // seam shows between the two.
        dc->FillSolidRect(rect, m_clrEditBkgnd);
    }
    CMenuGlyphs::DrawCentered(dc, kVs12ComboArrow, rect, variant);
}

void CKTVisualManagerVS2012::DrawComboBoxBorder(CDC* dc, CRect rect, BOOL disabled, BOOL hot, BOOL pressed)
{
    if (dc == nullptr || !IsNormalColorMode() || ktlook::OnGlass() || IsBlue()) {
        CKTVisualManagerVS2010::DrawComboBoxBorder(dc, rect, disabled, hot, pressed);
        return;
    }
    // The disabled state alone picks the colour here; hot and pressed matter only to the 2010
    // look.
    if (disabled) Vs12ComboFrame(dc, rect, IsDark() ? globalData.clrBarLight : globalData.clrBarShadow);
    else Vs12ComboFrame(dc, rect, m_clrEditBorder);
}

void CKTVisualManagerVS2012::FillComboBoxEdit(CDC* dc, CRect rect, BOOL disabled, BOOL highlighted, BOOL dropped)
{
    // This hands over to the root CKTVisualManager and not to the 2010 look. Blue is not excluded
    // and uses the field colours below.
    if (dc == nullptr || !IsNormalColorMode() || ktlook::OnGlass()) {
        CKTVisualManager::FillComboBoxEdit(dc, rect, disabled, highlighted, dropped);
        return;
    }
    COLORREF fill = disabled ? m_clrEditBkgndDisabled : m_clrEditBkgnd;
    // A highlighted or dropped field changes only when it is enabled. The light style goes to the
    // bar highlight and the dark one lightens its field by 0.25; a style that is neither keeps
    // m_clrEditBkgnd.
    if (!disabled && (highlighted || dropped)) {
        if (IsLight()) fill = globalData.clrBarHilite;
        else if (IsDark()) fill = CKTDrawManager::LightenColor(m_clrEditBkgnd, 0.25, FALSE);
    }
    dc->FillSolidRect(rect, fill);
}

COLORREF CKTVisualManagerVS2012::GetComboBoxTextColor(CDC* dc, BOOL disabled)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetComboBoxTextColor(dc, disabled);
    return disabled ? globalData.clrGrayText : globalData.clrBarText;
}

void CKTVisualManagerVS2012::DrawEditBoxBorder(CDC* dc, CRect rect, BOOL disabled, BOOL highlighted)
{
    // The flat frame also depends on the shared s_bFlat switch of the edit box buttons; with it
    // off the 2010 border is drawn.
    if (dc == nullptr || !IsNormalColorMode() || !CKTToolbarEditBoxButton::s_bFlat || ktlook::OnGlass()) {
        CKTVisualManagerVS2010::DrawEditBoxBorder(dc, rect, disabled, highlighted);
        return;
    }
    COLORREF color = highlighted ? m_clrAccentBorder : m_clrEditBorder;
    // This comes after the highlight choice so that a disabled box loses its accent border even
    // under the pointer.
    if (disabled) color = IsDark() ? globalData.clrBarLight : globalData.clrBarShadow;
    Vs12ComboFrame(dc, rect, color);
}

HBRUSH CKTVisualManagerVS2012::GetEditColors(CWnd* edit, COLORREF& text, COLORREF& back)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetEditColors(edit, text, back);
    const CKTToolbarButton* button = Vs12EditOwner(edit);
    // In customize mode the disabled style is ignored and the edit shows its normal colours. An
    // edit that belongs to no toolbar button has no style to test and is treated as enabled too.
    if (button != nullptr && (button->m_nStyle & CKTLookButtonState::kDisabled) != 0 &&
        !KTToolBarClass::IsCustomizeMode()) {
        text = m_clrTextDisabled;
        back = globalData.clrBarFace;
        // The returned brush and the back colour are both the bar face here, so the area behind
        // the characters matches the rest of the edit.
        return ktlook::BrushOf(globalData.brBarFace);
    }
    text = globalData.clrBarText;
    back = m_clrEditBkgnd;
    return ktlook::BrushOf(m_brToolbarFace);
}

COLORREF CKTVisualManagerVS2012::DrawComboBoxItem(CDC* dc, CWnd* combo, int index, CRect rect, BOOL selected,
                                                  BOOL focused)
{
    if (!IsNormalColorMode() || IsBlue())
        return CKTVisualManagerVS2010::DrawComboBoxItem(dc, combo, index, rect, selected, focused);
    COLORREF text = globalData.clrBarText;
    // A selected item takes the accent whether or not there is a dc; the text colour is still
    // worked out when nothing can be painted.
    if (selected) {
        if (dc != nullptr) ktlook::FillWithBrush(dc, rect, m_brAccent);
        text = TextOnAccent();
    } else if (dc != nullptr) {
        // The low two style bits hold the combo's kind, so the mask is needed before comparing
        // with CBS_DROPDOWNLIST. A combo on a toolbar with an editable field passes and gets the
        // edit background; a drop-down list or a combo elsewhere gets the control background.
        const bool toolbarCombo = combo != nullptr && combo->GetSafeHwnd() != nullptr &&
                                  dynamic_cast<CKTToolBar*>(combo->GetParent()) != nullptr &&
                                  (combo->GetStyle() & 0x3) != CBS_DROPDOWNLIST;
        if (toolbarCombo) dc->FillSolidRect(rect, m_clrEditBkgnd);
        else ktlook::FillWithBrush(dc, rect, m_brControlBkgnd);
    }
    // The frame goes on after the face, which would otherwise cover it.
    if (focused && dc != nullptr) Vs12ComboFrame(dc, rect, RGB(255, 255, 255));
    // A focused item that is not selected returns COLORREF(-1), a marker the caller must check
    // before using the result as a text colour.
    return focused && !selected ? COLORREF(-1) : text;
}

BOOL CKTVisualManagerVS2012::DrawComboBoxContent(CDC* dc, CWnd* combo)
{
    // FALSE tells the caller that nothing was drawn. Blue is not excluded here; DrawComboBoxItem
    // below sends it to the 2010 look.
    if (dc == nullptr || combo == nullptr || combo->GetSafeHwnd() == nullptr || !IsNormalColorMode()) return FALSE;
    CString text;
    combo->GetWindowText(text);
    CRect rect;
    combo->GetClientRect(rect);
    const BOOL focused = ::GetFocus() == combo->GetSafeHwnd();
    const auto* list = dynamic_cast<CComboBox*>(combo);
    // Focus is passed as both selected and focused, so the 2012 branch of DrawComboBoxItem never
    // returns its COLORREF(-1) marker here. A window that is not a CComboBox has no selection to
    // ask for and uses index -1.
    COLORREF color = DrawComboBoxItem(dc, combo, list != nullptr ? list->GetCurSel() : -1, rect, focused, focused);
    // The disabled colour replaces whatever the item drawing chose, so this must follow that call.
    if (!combo->IsWindowEnabled()) color = m_clrTextDisabled;
    rect.left += 4;
    // Room for the drop button is taken off at the scroll bar width measured for this window. With
    // a client width of 120 and a scroll bar of 17, the text runs from 4 to 103 and is clipped
    // there.
    rect.right -= globalUtils.GetSystemMetricsForWindow(combo->GetSafeHwnd(), SM_CXVSCROLL);
    CFont* font = combo->GetFont();
    // Without a font the dc keeps its current one, and the null previousFont later skips the
    // restore.
    CGdiObject* previousFont = font != nullptr ? dc->SelectObject(font) : nullptr;
    const int mode = dc->SetBkMode(TRANSPARENT);
    const COLORREF previous = dc->SetTextColor(color);
    // DT_NOPREFIX shows an ampersand in the text as it is instead of turning it into an underline.
    dc->DrawText(text, &rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // Text colour, background mode and font are put back so the caller gets its dc as it was.
    dc->SetTextColor(previous);
    dc->SetBkMode(mode);
    if (previousFont != nullptr) dc->SelectObject(previousFont);
    return TRUE;
}

BOOL CKTVisualManagerVS2012::IsComboBoxDarkDropList() { return IsNormalColorMode() && IsDark(); }
