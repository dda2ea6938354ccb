// The 2012 studio look's scroll bars and sliders: flat scroll-bar parts in
// the bar face (the highlight in the dark style) with a thin thumb and
// arrow glyphs, and sliders in the accent: a rounded channel or a line and
// a small square thumb. Scroll-bar parts are not drawn outside normal
// colour mode (the bar then paints itself); sliders not drawn in the look's
// style keep the earlier looks' drawing.
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/controls/KTSliderCtrl.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace {

// Taken off both sides across the bar, so a bar 17 wide shows a thumb 9 wide.
constexpr int kBarThumbInset = 4;
constexpr int kBarGlyphLeft = 21, kBarGlyphRight = 20, kBarGlyphUp = 24, kBarGlyphDown = 13;
constexpr COLORREF kSliderDarkThumb = RGB(200, 200, 200);

bool BarRightToLeft(CWnd* window)
{
    return window != nullptr && window->GetSafeHwnd() != nullptr &&
           (::GetWindowLong(window->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
}

// A toolkit slider drawn in the look's style (sliders of other kinds are taken as such).
bool SliderInLookStyle(CWnd* slider)
{
    // The cast gives null for a null pointer as well as for another window class, so both count as
    // drawn in the look's style.
    const auto* own = dynamic_cast<const CKTSliderCtrl*>(slider);
    return own == nullptr || own->m_bVisualManagerStyle;
}

// Callers pass null for a slider that has no window of its own, and a control without a handle is
// treated the same way.
bool SliderWindowless(CWnd* slider) { return slider == nullptr || slider->GetSafeHwnd() == nullptr; }

}  // namespace

// ---- scroll bars ----

BOOL CKTVisualManagerVS2012::IsOwnerDrawnScrollBar() { return IsNormalColorMode(); }

// Tied to the owner-drawn answer, so the two cannot disagree when the colour mode changes.
BOOL CKTVisualManagerVS2012::IsAutoHideScrollBar() { return IsOwnerDrawnScrollBar(); }

// The track looks the same in every state; only the rectangle and the dark style affect it.
void CKTVisualManagerVS2012::DrawScrollBarTrack(CDC* dc, CWnd*, CRect rect, BOOL, BOOL, BOOL, BOOL, BOOL)
{
    if (dc == nullptr || !IsNormalColorMode()) return;
    CKTDrawManager(*dc).PaintFrameRect(rect, IsDark() ? m_clrHighlight : globalData.clrBarFace, COLORREF(-1));
}

void CKTVisualManagerVS2012::DrawScrollBarThumb(CDC* dc, CWnd*, CRect rect, BOOL horizontal, BOOL hot, BOOL pressed,
                                                BOOL disabled)
{
    if (dc == nullptr || !IsNormalColorMode()) return;
    CKTDrawManager draw(*dc);
    // The full rectangle is painted in the track's colour first, because the thumb drawn
    // afterwards is narrower and leaves a strip on each side.
    draw.PaintFrameRect(rect, IsDark() ? m_clrHighlight : globalData.clrBarFace, COLORREF(-1));
    // A disabled bar shows no thumb, only the plain track face.
    if (disabled) return;
    // The inset is taken across the bar only, so the thumb keeps its full length along the
    // direction of scrolling.
    if (horizontal) rect.DeflateRect(0, kBarThumbInset);
    else rect.DeflateRect(kBarThumbInset, 0);
    // Pressed is tested before hot, so a thumb that is both takes the pressed colour.
    const COLORREF thumb = pressed ? m_clrGrayText : hot ? globalData.clrBarDkShadow : globalData.clrBarShadow;
    draw.PaintFrameRect(rect, thumb, COLORREF(-1));
}

void CKTVisualManagerVS2012::DrawScrollBarButton(CDC* dc, CWnd* scrollBar, CRect rect, BOOL horizontal, BOOL hot,
                                                 BOOL pressed, BOOL first, BOOL disabled)
{
    if (dc == nullptr || !IsNormalColorMode()) return;
    CKTDrawManager(*dc).PaintFrameRect(rect, IsDark() ? m_clrHighlight : globalData.clrBarFace, COLORREF(-1));
    int glyph = first ? kBarGlyphUp : kBarGlyphDown;
    if (horizontal) {
        // In a right-to-left window the first button sits at the right end, so first gives leftEnd
        // false and glyph 20. Vertical bars keep their up and down glyphs whatever the layout.
        const bool leftEnd = BarRightToLeft(scrollBar) ? !first : first;
        glyph = leftEnd ? kBarGlyphLeft : kBarGlyphRight;
    }
    int variant = CMenuGlyphs::kGray;
    // Disabled comes before pressed and pressed before hot. The first two depend on the dark style
    // so that the arrow suits the face behind it.
    if (disabled) variant = IsDark() ? CMenuGlyphs::kDarkGray : CMenuGlyphs::kLightGray;
    else if (pressed) variant = IsDark() ? CMenuGlyphs::kWhite : CMenuGlyphs::kBlack;
    else if (hot) variant = CMenuGlyphs::kRecolored;
    CMenuGlyphs::DrawCentered(dc, glyph, rect, variant);
}

// ---- sliders ----

COLORREF CKTVisualManagerVS2012::GetSliderChannelColor(CWnd* slider, BOOL hot, BOOL pressed, BOOL disabled)
{
    if (!IsNormalColorMode() || !SliderInLookStyle(slider) || disabled)
        return CKTVisualManagerVS2010::GetSliderChannelColor(slider, hot, pressed, disabled);
    COLORREF color = m_bLightAccent ? m_clrAccentText : m_clrAccentLight;
    const auto* own = dynamic_cast<const CKTSliderCtrl*>(slider);
    // A slider's own fill colour replaces the accent and is not lightened for lack of a window;
    // that lightening applies to the accent alone.
    if (own != nullptr && own->GetFillColor() != COLORREF(-1)) color = own->GetFillColor();
    else if (SliderWindowless(slider)) color = CKTDrawManager::LightenColor(color, 0.2, FALSE);
    // Pressed wins over hot: a slider that is both is darkened by 0.2 and never lightened by 0.1.
    if (pressed) return CKTDrawManager::DarkenColor(color, 0.2, FALSE);
    if (hot) return CKTDrawManager::LightenColor(color, 0.1, FALSE);
    return color;
}

COLORREF CKTVisualManagerVS2012::GetSliderFillColor(CWnd* slider, BOOL disabled)
{
    if (!IsNormalColorMode() || !SliderInLookStyle(slider))
        return CKTVisualManagerVS2010::GetSliderFillColor(slider, disabled);
    // Hot and pressed are passed as FALSE, so the filled part does not change under the pointer. A
    // disabled slider ends up with the 2010 look's channel colour, not its fill colour.
    return GetSliderChannelColor(slider, FALSE, FALSE, disabled);
}

COLORREF CKTVisualManagerVS2012::GetSliderTickColor(CWnd* slider, BOOL hot, BOOL pressed, BOOL disabled)
{
    if (!IsNormalColorMode() || !SliderInLookStyle(slider))
        return CKTVisualManagerVS2010::GetSliderTickColor(slider, hot, pressed, disabled);
    // A slider with a window gets COLORREF(-1) instead of a tick colour. A windowless one gets its
    // channel colour lightened by 0.3, on top of any change GetSliderChannelColor made for its
    // state.
    if (!SliderWindowless(slider)) return COLORREF(-1);
    return CKTDrawManager::LightenColor(GetSliderChannelColor(slider, hot, pressed, disabled), 0.3, FALSE);
}

void CKTVisualManagerVS2012::DrawSliderChannel(CDC* dc, CWnd* slider, BOOL vertical, CRect rect, BOOL onGlass)
{
    if (dc == nullptr || !IsNormalColorMode() || !SliderInLookStyle(slider)) {
        CKTVisualManagerVS2010::DrawSliderChannel(dc, slider, vertical, rect, onGlass);
        return;
    }
    CKTDrawManager draw(*dc);
    auto* own = dynamic_cast<CKTSliderCtrl*>(slider);
    // Anything but a toolkit slider in fill mode gets a single line. Below this block own is never
    // null.
    if (own == nullptr || !own->IsFillMode()) {
        if (vertical) {
            // The halving is done in integers before the conversion, so a width of 5 puts the line
            // at left + 2, not at a half pixel.
            const double x = rect.left + rect.Width() / 2;
            draw.PaintAntialiasedLine(x, rect.top, x, rect.bottom, globalData.clrBarDkShadow);
        } else {
            const double y = rect.top + rect.Height() / 2;
            draw.PaintAntialiasedLine(rect.left, y, rect.right, y, globalData.clrBarDkShadow);
        }
        return;
    }
    const CSize corner = GetRoundedCornerSize(slider);
    const bool alternate = own->m_bAlternateStyle != FALSE;
    CRect selection = own->GetSelectionRect();
    auto fillSelection = [&]() {
        // With an empty selection nothing is painted and m_bSelectionDrawnByLook is left as it
        // was.
        if (selection.IsRectEmpty()) return;
        const BOOL disabled = own->GetSafeHwnd() != nullptr && !own->IsWindowEnabled();
        CRect clip = selection;
        // The clip is narrowed by one on each long side, which keeps the fill off the channel's
        // border. The alternate style fills the full width.
        if (!alternate) {
            if (vertical) clip.DeflateRect(1, 0);
            else clip.DeflateRect(0, 1);
        }
        // The shape drawn is the whole channel, clipped to the selection, so a selection that
        // reaches an end follows the channel's rounded corner.
        draw.PaintRoundedFrameRect(rect, corner, GetSliderFillColor(slider, disabled), COLORREF(-1), &clip);
        own->m_bSelectionDrawnByLook = TRUE;
    };
    // The order is background, selection, then border. In the alternate style the selection comes
    // after the border and covers it where they meet.
    draw.PaintRoundedFrameRect(rect, corner, m_clrMenuBkgnd, COLORREF(-1));
    if (!alternate) fillSelection();
    draw.PaintRoundedFrameRect(rect, corner, COLORREF(-1), globalData.clrBarShadow);
    if (alternate) fillSelection();
}

// The thumb is a thin bar set across the direction of travel. The tick-side and glass arguments
// matter only to the 2010 look's drawing.
void CKTVisualManagerVS2012::DrawSliderThumb(CDC* dc, CWnd* slider, CRect rect, BOOL hot, BOOL pressed, BOOL disabled,
                                             BOOL vertical, BOOL bothSides, BOOL leftOrTop, BOOL onGlass)
{
    const auto* own = dynamic_cast<const CKTSliderCtrl*>(slider);
    if (dc == nullptr || !IsNormalColorMode() || !SliderInLookStyle(slider) ||
        (own != nullptr && own->m_bAlternateStyle)) {
        CKTVisualManagerVS2010::DrawSliderThumb(dc, slider, rect, hot, pressed, disabled, vertical, bothSides,
                                                leftOrTop, onGlass);
        return;
    }
    const CPoint centre = rect.CenterPoint();
    CRect thumb = rect;
    if (vertical) {
        // The deflated rectangle only supplies the height; all four edges are then set anew. A 20
        // by 10 rectangle at the origin has its centre at (10, 5) and a height of 8, giving top 3,
        // bottom 8, left 2 and right 18. The bottom is worked out from the new top, so top must be
        // set first.
        thumb.DeflateRect(2, 1);
        const int height = thumb.Height();
        thumb.top = centre.y - 2;
        thumb.bottom = (thumb.top + rect.bottom) / 2 + 2;
        thumb.left = centre.x - height;
        thumb.right = thumb.left + 2 * height;
    } else {
        // The same steps with the axes exchanged, except that each half is one shorter. A 10 by 20
        // rectangle gives a width of 8, top 3, bottom 17, left 3 and right 8; the right edge needs
        // the new left.
        thumb.DeflateRect(1, 2);
        const int width = thumb.Width();
        thumb.top = centre.y - (width - 1);
        thumb.bottom = centre.y + (width - 1);
        thumb.left = centre.x - 2;
        thumb.right = (rect.right + thumb.left) / 2 + 2;
    }
    COLORREF fill = 0, outline = 0;
    // Disabled is settled first, so hot and pressed have no effect on a disabled thumb. Hot and
    // pressed share one pair of colours, and a light accent is tested before the dark style, so it
    // decides when both hold.
    if (disabled) {
        fill = globalData.clrBarDkShadow;
        outline = globalData.clrBarShadow;
    } else if (!hot && !pressed) {
        fill = IsDark() ? kSliderDarkThumb : globalData.clrBarFace;
        outline = globalData.clrBarDkShadow;
    } else if (m_bLightAccent) {
        fill = m_clrAccentLight;
        outline = m_clrAccentText;
    } else if (IsDark()) {
        fill = m_clrAccentText;
        outline = m_clrHighlightPressed;
    } else {
        fill = m_clrAccentHilight;
        outline = IsBlue() ? m_clrAccent : m_clrHighlightPressed;
    }
    CKTDrawManager(*dc).PaintFrameRect(thumb, fill, outline);
}
