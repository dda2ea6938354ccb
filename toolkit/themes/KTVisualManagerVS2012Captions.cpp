// The 2012 studio look's caption bars and Outlook bar parts: the caption
// bar's face, frame and text, the Outlook bar's scroll and page buttons and
// the colour of its caption buttons' text.
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTCaptionBarLookQueries.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

// ---- caption bars ----

COLORREF CKTVisualManagerVS2012::GetCaptionBarTextColor(BOOL messageBar)
{
    // Uses the same colour mode and Blue test as FillCaptionBar, so text and face are taken from
    // the same look. The messageBar flag matters just to the 2010 answer; here message bars and
    // plain caption bars share the bar text colour.
    if (!IsNormalColorMode() || IsBlue()) return CKTVisualManagerVS2010::GetCaptionBarTextColor(messageBar);
    return globalData.clrBarText;
}

void CKTVisualManagerVS2012::FillCaptionBar(CDC* dc, COLORREF ownColor, CRect rect)
{
    // A caller's own colour sends the work to the 2010 look; ktlook::kNoColor means no own colour
    // was given. The null test has to stay ahead of the Draw3dRect call below, which uses dc
    // directly.
    if (dc == nullptr || !IsNormalColorMode() || IsBlue() || ownColor != ktlook::kNoColor) {
        CKTVisualManagerVS2010::FillCaptionBar(dc, ownColor, rect);
        return;
    }
    ktlook::FillWithBrush(dc, rect, m_brMenuBkgnd);
    dc->Draw3dRect(rect, m_clrMenuBorder, m_clrMenuBorder);
}

void CKTVisualManagerVS2012::DrawCaptionBarBorder(CDC* dc, CWnd* bar, CRect rect, COLORREF color, BOOL flat)
{
    // Besides the usual mode tests, the bar itself must exist, because its window is queried
    // below. A bar that counts as a dialog control outside a dialog bar keeps the 2010 border.
    if (dc == nullptr || !IsNormalColorMode() || IsBlue() || color != ktlook::kNoColor || bar == nullptr ||
        KTIsDialogControlOutsideDialogBar(bar)) {
        CKTVisualManagerVS2010::DrawCaptionBarBorder(dc, bar, rect, color, flat);
        return;
    }
    // Of may give null for a window without these queries, in which case the plain bar face is
    // used. A background colour set on the bar counts only outside message bar mode. Either branch
    // fills the whole rectangle, not just an outline, so anything painted there earlier is
    // covered.
    const CKTCaptionBarLookQueries* queries = CKTCaptionBarLookQueries::Of(bar);
    if (queries != nullptr && !queries->IsMessageBarMode() && queries->GetBackgroundColor() != ktlook::kNoColor)
        dc->FillSolidRect(rect, queries->GetBackgroundColor());
    else
        ktlook::FillWithBrush(dc, rect, globalData.brBarFace);
}

// ---- the Outlook bar ----

COLORREF CKTVisualManagerVS2012::FillOutlookScrollButton(CDC* dc, CRect rect, BOOL hot, BOOL pressed)
{
    if (IsBlue()) {
        // Blue narrows its own copy of the rectangle: a button from 0 to 20 is filled from 0 to
        // 19. The caller's rectangle does not change.
        rect.right -= 1;
        return CKTVisualManagerVS2010::FillOutlookScrollButton(dc, rect, hot, pressed);
    }
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::FillOutlookScrollButton(dc, rect, hot, pressed);
    // Pressed is tested before hot, so a button that is both gets the accent. The text colour is
    // returned even with a null dc, which lets a caller ask for the colour without painting.
    if (pressed) {
        if (dc != nullptr) ktlook::FillWithBrush(dc, rect, m_brAccent);
        return TextOnAccent();
    }
    if (dc != nullptr) ktlook::FillWithBrush(dc, rect, hot ? m_brMenuBkgnd : globalData.brBarFace);
    return globalData.clrBarText;
}

void CKTVisualManagerVS2012::DrawOutlookScrollButtonBorder(CDC* dc, CRect& rect, BOOL hot, BOOL pressed)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawOutlookScrollButtonBorder(dc, rect, hot, pressed);
        return;
    }
    // The rectangle comes by reference, so outside Blue the caller also sees it one pixel narrower
    // after this call. Blue is left out here because FillOutlookScrollButton does its own
    // narrowing for Blue.
    if (!IsBlue()) rect.right -= 1;
    // The light edge needs hot and pressed together; a button that is merely hot, or pressed with
    // the pointer elsewhere, gets the shadow colour.
    const COLORREF color = hot && pressed ? globalData.clrBarHilite : globalData.clrBarShadow;
    dc->Draw3dRect(rect, color, color);
}

COLORREF CKTVisualManagerVS2012::FillOutlookPageButtonInterior(CDC* dc, CRect rect, COLORREF& text)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::FillOutlookPageButtonInterior(dc, rect, text);
    // The face grows one pixel to the right and one upwards, so (0, 10, 20, 30) is filled as (0,
    // 9, 21, 30). The rectangle is a copy and the caller's stays as it was.
    rect.right += 1;
    rect.top -= 1;
    if (dc != nullptr) ktlook::FillWithBrush(dc, rect, globalData.brBarFace);
    // The colour goes out twice, through the reference and as the result, and both must stay
    // equal.
    text = globalData.clrBarText;
    return text;
}

void CKTVisualManagerVS2012::DrawOutlookPageButtonBorder(CDC* dc, CRect rect)
{
    // In normal colour mode, Blue included, page buttons have no border at all.
    if (!IsNormalColorMode()) CKTVisualManagerVS2010::DrawOutlookPageButtonBorder(dc, rect);
}

COLORREF CKTVisualManagerVS2012::DrawOutlookCaptionButton(CDC* dc, CRect rect, BOOL highlighted, BOOL pressed,
                                                          BOOL darkCaption)
{
    // The 2010 look does all the painting, so this call must run in every mode. Only the returned
    // text colour is replaced, and only for the light style.
    const COLORREF text = CKTVisualManagerVS2010::DrawOutlookCaptionButton(dc, rect, highlighted, pressed, darkCaption);
    if (!IsNormalColorMode() || !IsLight()) return text;
    return highlighted && pressed ? globalData.clrBarHilite : globalData.clrBarText;
}

// ---- caption bar buttons ----

namespace {

// Black on a colour whose three components all exceed 100, else white.
COLORREF Vs12CaptionButtonText(COLORREF fill)
{
    // The comparison is strict and needs all three components: RGB(101, 101, 101) gives black
    // text, while RGB(255, 255, 100) gives white because its blue is not above 100.
    const bool light = GetRValue(fill) > 100 && GetGValue(fill) > 100 && GetBValue(fill) > 100;
    return light ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

}  // namespace

COLORREF CKTVisualManagerVS2012::FillCaptionBarButton(CDC* dc, CRect rect, BOOL flatMode, BOOL disabled,
                                                      BOOL pressed, BOOL highlighted, BOOL messageBar,
                                                      BOOL messageButton)
{
    if (!IsNormalColorMode() || IsBlue())
        return CKTVisualManagerVS2010::FillCaptionBarButton(dc, rect, flatMode, disabled, pressed, highlighted,
                                                            messageBar, messageButton);
    // A disabled button is left unpainted and the caller receives kNoColor, which is a marker and
    // not a colour to draw text with.
    if (disabled) return ktlook::kNoColor;
    if (pressed) {
        // The brush paints the face, while the text colour is worked out from the separate
        // m_clrHighlightPressed. The two members must describe the same colour or the text may
        // lose its contrast.
        if (dc != nullptr) FillWithBrushColor(dc, rect, &m_brHighlightPressed, nullptr);
        return Vs12CaptionButtonText(m_clrHighlightPressed);
    }
    if (highlighted) {
        if (dc != nullptr) FillWithBrushColor(dc, rect, &m_brHighlight, nullptr);
        return Vs12CaptionButtonText(m_clrHighlight);
    }
    // The bar's own buttons (close and the like) rest without a face.
    if (messageButton && dc != nullptr) ktlook::FillWithBrush(dc, rect, m_brMenuBkgnd);
    return globalData.clrBarText;
}

void CKTVisualManagerVS2012::DrawCaptionBarButtonBorder(CDC* dc, CRect rect, BOOL, BOOL pressed, BOOL hot,
                                                        BOOL systemButton)
{
    // Blue and the other colour modes end here without a border; the 2010 look is not asked.
    if (dc == nullptr || !IsNormalColorMode() || IsBlue()) return;
    // System buttons are framed only under the pointer, whereas other buttons always get the
    // frame.
    if (systemButton && !hot) return;
    COLORREF color = globalData.clrBarDkShadow;
    // Because of the return above, a system button that gets here is hot, so this colour needs
    // both hot and pressed. kNoColor in m_clrPressedBorder means none was set, and the dark shadow
    // stays.
    if (systemButton && pressed && m_clrPressedBorder != ktlook::kNoColor) color = m_clrPressedBorder;
    dc->Draw3dRect(rect, color, color);
}
