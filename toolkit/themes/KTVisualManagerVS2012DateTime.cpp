// The 2012 studio look's date-time control: the drop button in the control
// background, the accent's highlights when hot or pressed, and its list's
// selection in the accent's text shade.
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/controls/datetime/KTDateTimeCtrl.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace {

// Paints the control from the theme's brushes and colour members, or hands the call to an earlier
// look outside normal colour mode. The blue variant is handed over too, except for a drop button
// at rest. Each call stands alone and only reads the theme's members.
constexpr int kDropArrowGlyph = 0;

}  // namespace

void CKTVisualManagerVS2012::DrawDateTimeDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot,
                                                    CWnd* window)
{
    // This test precedes the disabled one, so a disabled blue button reported as hot or pressed
    // also goes to the XP look.
    if (dc == nullptr || !IsNormalColorMode() || (IsBlue() && (pressed || hot))) {
        CKTVisualManagerXP::DrawDateTimeDropButton(dc, rect, disabled, pressed, hot, window);
        return;
    }
    const auto* control = dynamic_cast<const CKTDateTimeCtrl*>(window);
    const bool unfilled = control != nullptr && control->IsDropButtonUnfilled();
    if (disabled) {
        if (!unfilled) ktlook::FillWithBrush(dc, rect, m_brControlBkgnd);
        CMenuGlyphs::DrawCentered(dc, kDropArrowGlyph, rect, CMenuGlyphs::kLightGray);
        return;
    }
    // Tracks the colour under the arrow, from which its shade is picked; a branch that paints
    // another face must update it.
    COLORREF back = m_clrControlBkgnd;
    if (pressed) {
        ktlook::FillWithBrush(dc, rect, m_brHighlightPressed);
        back = m_clrHighlightPressed;
    } else if (hot) {
        ktlook::FillWithBrush(dc, rect, m_brAccentHilight);
        back = m_clrAccentHilight;
    } else if (unfilled) {
        // Nothing is filled here; the colour only decides the arrow's shade.
        back = control->GetBackgroundColor() != COLORREF(-1) ? control->GetBackgroundColor() : m_clrEditBkgnd;
    } else {
        ktlook::FillWithBrush(dc, rect, m_brControlBkgnd);
    }
    CMenuGlyphs::DrawCentered(dc, kDropArrowGlyph, rect, CMenuGlyphs::VariantForBackground(back, TRUE));
}

void CKTVisualManagerVS2012::FillDateTimeList(CDC* dc, CRect rect, COLORREF& text, COLORREF& hotText,
                                              COLORREF& selectedText)
{
    // Runs first so that it can't overwrite the accent shade set below; text keeps what this call
    // leaves in it.
    CKTVisualManagerVS2010::FillDateTimeList(dc, rect, text, hotText, selectedText);
    if (!IsNormalColorMode() || IsBlue()) return;
    hotText = selectedText = m_clrAccentText;
}

COLORREF CKTVisualManagerVS2012::DrawDateTimeListItem(CDC* dc, CRect rect, CWnd* list, BOOL selected)
{
    if (!IsNormalColorMode() || IsBlue()) return CKTVisualManagerVS2010::DrawDateTimeListItem(dc, rect, list, selected);
    if (dc != nullptr) {
        // FillSolidRect changes the background colour of the device context, so the old one is put
        // back.
        const COLORREF old = dc->GetBkColor();
        dc->FillSolidRect(rect, selected ? m_clrHighlight : globalData.clrBarFace);
        dc->SetBkColor(old);
    }
    return m_clrAccentText;
}
