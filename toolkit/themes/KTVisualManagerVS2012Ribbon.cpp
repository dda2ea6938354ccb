// The 2012 studio look's answers for the ribbon: a flat main button with its
// text colours, the caption without a line or a fill of its own, the context
// captions' base colour, and the accent buttons on the ribbon bar itself.
#include "platform/afxgdi/Dc.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/KTBaseRibbonElement.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace {

// A null button counts as enabled, so the colour queries below can be asked without an element.
bool Vs12IsDisabled(const CKTBaseRibbonElement* button) { return button != nullptr && button->IsDisabled(); }

}  // namespace

BOOL CKTVisualManagerVS2012::IsRibbonCaptionLine() { return FALSE; }

BOOL CKTVisualManagerVS2012::IsRibbonMainButtonFlat() { return TRUE; }

// COLORREF(-1) cannot clash with a real colour, since RGB() leaves the top byte zero.
COLORREF CKTVisualManagerVS2012::GetRibbonCaptionFillColor() { return COLORREF(-1); }

COLORREF CKTVisualManagerVS2012::GetRibbonContextDefaultColor() { return globalData.clrBarFace; }

COLORREF CKTVisualManagerVS2012::GetRibbonMainButtonTextColor(CKTBaseRibbonElement* button)
{
    return Vs12IsDisabled(button) ? RGB(128, 128, 128) : RGB(253, 253, 253);
}

COLORREF CKTVisualManagerVS2012::GetRibbonAccentButtonColor(CKTBaseRibbonElement* button)
{
    // The disabled text is the accent itself shifted by 0.4, darker on a light accent and lighter
    // on a dark one, so it stays readable yet weaker than the enabled text.
    if (Vs12IsDisabled(button))
        return m_bLightAccent ? CKTDrawManager::DarkenColor(m_clrAccent, 0.4, FALSE)
                              : CKTDrawManager::LightenColor(m_clrAccent, 0.4, FALSE);
    return m_bLightAccent ? RGB(10, 10, 10) : RGB(255, 255, 255);
}

COLORREF CKTVisualManagerVS2012::FillRibbonAccentButton(CDC* dc, CKTBaseRibbonElement* button)
{
    if (button == nullptr) return RGB(10, 10, 10);
    COLORREF fill = HasSecondAccent() ? CKTDrawManager::DarkenColor(m_clrAccent2, 0.1, FALSE)
                                      : (m_bLightAccent ? m_clrAccentHilight : m_clrAccentText);
    // A press replaces the highlight shade unless the button is disabled; a disabled one keeps the
    // first shade.
    if (button->IsPressed() && !button->IsDisabled())
        fill = HasSecondAccent() ? CKTDrawManager::LightenColor(m_clrAccent2, 0.2, FALSE) : m_clrAccentLight;
    // An idle button is not painted; it only gets a text colour, white in backstage mode and near
    // black otherwise or without a ribbon.
    if (!button->IsPressed() && !button->IsHighlighted()) {
        const CKTRibbonBar* ribbon = button->GetOwnerRibbonBar();
        return ribbon != nullptr && ribbon->IsBackstageMode() ? RGB(255, 255, 255) : RGB(10, 10, 10);
    }
    if (dc != nullptr) dc->FillSolidRect(button->GetRect(), fill);
    // The text colour is derived from the fill just chosen, so it follows a change of accent, and
    // it is returned even when dc is null.
    return CKTDrawManager::ContrastGray(fill, COLORREF(-1), 0);
}
