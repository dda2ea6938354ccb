// The 2012 studio look's smaller ribbon parts: the caption's title colour,
// category scroll buttons, caption buttons drawn as the frame's, the edit
// and combo colours, the status-bar slider's colours, flat zoom signs and
// channel, and the colours of the caption's MDI tabs. Outside normal colour mode
// every operation is the 2010 look's.
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCaptionButton.h"
#include "toolkit/ribbon/KTRibbonCategoryScroll.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabsButton.h"
#include "toolkit/ribbon/KTRibbonStatusBar.h"
#include "toolkit/ribbon/elements/KTRibbonSlider.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace {

// No real colour has this value, since an RGB colour leaves the top byte zero. The MDI tab methods
// below return it for a tab that is neither active nor hot.
constexpr COLORREF kPartNone = COLORREF(-1);
// The low word of a window style is defined by each window class, so this bit means read-only just
// for an edit control.
constexpr DWORD kPartReadOnlyEdit = 0x0800;  // ES_READONLY
constexpr int kCatScrollLeft = 17, kCatScrollUp = 24, kCatScrollRight = 14, kCatScrollDown = 13;
// The length is scaled for the painting window's DPI, while the thickness stays at two units at
// every scale.
constexpr int kZoomSignLength = 7, kZoomSignThickness = 2;
// Button states handed to DrawFrameCaptionButton; 0 stands for a button that is neither pushed nor
// hot.
constexpr int kCaptionPushed = 1, kCaptionHot = 2;

// A null window, or one with no handle yet, counts as writable, so the style is never asked of a
// null handle.
bool PartReadOnly(CWnd* window)
{
    return window != nullptr && window->GetSafeHwnd() != nullptr &&
           (::GetWindowLong(window->GetSafeHwnd(), GWL_STYLE) & kPartReadOnlyEdit) != 0;
}

}  // namespace

// The ribbon's own caption carries the title in the look's caption text
// colour, as the look's frame caption does; the system's caption text
// colour belongs to a caption the look does not paint.
COLORREF CKTVisualManagerVS2012::GetRibbonCaptionTextColor(CKTRibbonBar* bar, BOOL active, BOOL maximized)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetRibbonCaptionTextColor(bar, active, maximized);
    return GetDialogTextColorFor(active);
}

void CKTVisualManagerVS2012::DrawRibbonCategoryScroll(CDC* dc, CKTRibbonCategoryScroll* scroll)
{
    // Null arguments take this way out too, so nothing below needs to test dc or scroll again.
    if (dc == nullptr || scroll == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawRibbonCategoryScroll(dc, scroll);
        return;
    }
    const CRect rect = scroll->GetRect();
    const bool hot = scroll->IsHighlighted() != FALSE;
    FillWithBrushColor(dc, rect, hot ? &m_brHighlight : &globalData.brBarFace, nullptr);
    const bool vertical = scroll->IsVertical() != FALSE;
    // Right-to-left layout swaps the two ends. A left scroll button gives true != true, so false,
    // and when horizontal it takes glyph 14 instead of 17. Comparing each BOOL with FALSE first
    // matters, because two different non-zero values would otherwise count as unequal.
    const bool leading = (scroll->IsLeftScroll() != FALSE) != (globalData.bIsRTL != FALSE);
    const int glyph = leading ? (vertical ? kCatScrollUp : kCatScrollLeft) : (vertical ? kCatScrollDown : kCatScrollRight);
    CMenuGlyphs::DrawCentered(dc, glyph, rect, CMenuGlyphs::kBlack);
    // The frame goes on last, because the background fill covers the whole rectangle, edges
    // included.
    DrawDpiFrame(dc, rect, hot ? m_clrAccentLight : m_clrMenuBorder, kPartNone, scroll->GetParentWnd());
}

void CKTVisualManagerVS2012::DrawRibbonCaptionButton(CDC* dc, CKTRibbonCaptionButton* button)
{
    const CKTRibbonBar* bar = button != nullptr ? button->GetOwnerRibbonBar() : nullptr;
    // The frame's drawing is used just when the ribbon replaces the frame caption. The bar is
    // fetched with its own null test above, so a null button or a button without a ribbon ends
    // here as well.
    if (dc == nullptr || button == nullptr || bar == nullptr || !bar->IsReplaceFrameCaption() ||
        !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawRibbonCaptionButton(dc, button);
        return;
    }
    int state = 0;
    // A press shows only while the button is also highlighted. If it is pressed but no longer
    // highlighted, it falls to the hot state when it has the focus and to 0 otherwise.
    if (button->IsPressed() && button->IsHighlighted()) state = kCaptionPushed;
    else if (button->IsHighlighted() || button->IsFocused()) state = kCaptionHot;
    DrawFrameCaptionButton(dc, button->GetRect(), button->GetID(), state, button->IsFrameActive(),
                           button->IsDisabled());
}

// ---- edits and combo boxes ----

COLORREF CKTVisualManagerVS2012::GetRibbonEditBackColor(CWnd* window, BOOL focused, BOOL highlighted, BOOL disabled)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetRibbonEditBackColor(window, focused, highlighted, disabled);
    // Disabled is tested before read-only, so a disabled read-only edit gets the disabled
    // background. Focus and highlight make no difference in normal colour mode.
    if (disabled) return m_clrEditBkgndDisabled;
    return PartReadOnly(window) ? m_clrRibbonBkgnd : m_clrEditBkgnd;
}

COLORREF CKTVisualManagerVS2012::GetRibbonEditGrayTextColor(CWnd* window, BOOL disabled)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetRibbonEditGrayTextColor(window, disabled);
    if (disabled) return m_clrTextDisabled;
    // An enabled edit needs its own colour only in the dark style; the others keep the 2010 look's
    // grey.
    return IsDark() ? globalData.clrBarText : CKTVisualManagerVS2010::GetRibbonEditGrayTextColor(window, disabled);
}

COLORREF CKTVisualManagerVS2012::GetRibbonComboTextColor(CWnd* window, BOOL disabled, BOOL highlighted)
{
    // This look decides only for an unhighlighted combo that is disabled or in a dark theme. A
    // highlighted one, or an enabled one in a light theme, keeps the 2010 look's text.
    if (!IsNormalColorMode() || highlighted || !(IsDarkTheme() || disabled))
        return CKTVisualManagerVS2010::GetRibbonComboTextColor(window, disabled, highlighted);
    // Past the test above, an enabled combo can only be in a dark theme, so the bar text colour
    // needs no further check.
    return disabled ? m_clrTextDisabled : globalData.clrBarText;
}

// ---- the status-bar slider ----

void CKTVisualManagerVS2012::GetRibbonSliderColors(CKTRibbonSlider* slider, BOOL hot, BOOL pressed, BOOL disabled,
                                                   COLORREF& line, COLORREF& fill)
{
    if (!IsNormalColorMode()) {
        CKTVisualManagerVS2010::GetRibbonSliderColors(slider, hot, pressed, disabled, line, fill);
        return;
    }
    // True only for a slider whose parent is a ribbon status bar painted in the dark accent. A
    // null slider, or a parent of another type, gives false.
    const bool accent = slider != nullptr && dynamic_cast<CKTRibbonStatusBar*>(slider->GetParentWnd()) != nullptr &&
                        IsRibbonAccentDark();
    // The idle state sets both output colours itself and never asks the 2010 look.
    if (!hot && !pressed && !disabled) {
        line = accent ? RGB(255, 255, 255) : globalData.clrBarText;
        fill = globalData.clrBarFace;
        return;
    }
    // The 2010 look fills in both colours first, so this call must come before the line colour is
    // replaced below. The fill stays as it set it, and on a dark accent bar so does the line.
    CKTVisualManagerVS2010::GetRibbonSliderColors(slider, hot, pressed, disabled, line, fill);
    if ((hot || pressed) && !accent) line = m_clrAccentText;
}

// A flat plus or minus sign in the slider's line colour.
void CKTVisualManagerVS2012::DrawRibbonZoomButton(CDC* dc, CKTRibbonSlider* slider, CRect rect, BOOL minus, BOOL hot,
                                                  BOOL pressed, BOOL disabled)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawRibbonZoomButton(dc, slider, rect, minus, hot, pressed, disabled);
        return;
    }
    // Only the line colour is used for the sign; the fill is fetched because GetRibbonSliderColors
    // returns the two together.
    COLORREF line = 0, fill = 0;
    GetRibbonSliderColors(slider, hot, pressed, disabled, line, fill);
    const int length = globalUtils.ScaleIntForWindow(kZoomSignLength, KTPaintingWindow());
    const CPoint centre = rect.CenterPoint();
    // With a length of 7 and a centre at 10, integer division gives a left edge of 7 and a right
    // edge of 14. The sign then covers 7 to 13, with 10 in the middle.
    const int left = centre.x - length / 2, top = centre.y - length / 2;
    dc->FillSolidRect(CRect(left, centre.y - kZoomSignThickness / 2, left + length,
                            centre.y - kZoomSignThickness / 2 + kZoomSignThickness),
                      line);
    // A plus is the minus bar with an upright bar of the same length and thickness laid across it.
    if (!minus)
        dc->FillSolidRect(CRect(centre.x - kZoomSignThickness / 2, top,
                                centre.x - kZoomSignThickness / 2 + kZoomSignThickness, top + length),
                          line);
}

// A slider with its own progress colour keeps the base channel in that
// colour, and the look's flat channel is drawn over it as on every other
// slider.
void CKTVisualManagerVS2012::DrawRibbonSliderChannel(CDC* dc, CKTRibbonSlider* slider, CRect rect)
{
    if (dc == nullptr || slider == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawRibbonSliderChannel(dc, slider, rect);
        return;
    }
    // The call names the root manager class, so the 2010 look's channel is skipped on purpose
    // here.
    if (slider->GetColor() != COLORREF(-1)) CKTVisualManager::DrawRibbonSliderChannel(dc, slider, rect);
    // Passing null for the slider makes DrawSliderChannel take its plain line branch, so a ribbon
    // slider gets one line along the middle of the rectangle and never the rounded fill channel.
    DrawSliderChannel(dc, nullptr, slider->IsVertical(), rect, ktlook::OnGlass());
}

// ---- the caption's MDI tabs ----

COLORREF CKTVisualManagerVS2012::GetRibbonMDITabBackColor(CKTRibbonCaptionMDITabsButton* tab)
{
    if (tab == nullptr || !IsNormalColorMode()) return CKTVisualManagerVS2010::GetRibbonMDITabBackColor(tab);
    // Active wins over hot, and pressed counts only while the tab is hot. A tab that is pressed
    // but not hot gets no background of its own.
    if (tab->IsActive()) return globalData.clrBarFace;
    if (!tab->IsHot()) return kPartNone;
    return tab->IsPressed() ? m_clrHighlightDnCopy : m_clrHighlightLight;
}

COLORREF CKTVisualManagerVS2012::GetRibbonMDITabTextColor(CKTRibbonCaptionMDITabsButton* tab)
{
    if (tab == nullptr || !IsNormalColorMode()) return CKTVisualManagerVS2010::GetRibbonMDITabTextColor(tab);
    if (tab->IsActive()) return m_clrAccentText;
    if (!tab->IsHot()) return kPartNone;
    // Only a hot, inactive tab gets here, and for that tab the background method returns a real
    // colour. Keep the tests in both methods in the same order, or the contrast would be worked
    // out against kPartNone.
    return CKTDrawManager::ContrastGray(GetRibbonMDITabBackColor(tab), kPartNone, 0.0);
}
