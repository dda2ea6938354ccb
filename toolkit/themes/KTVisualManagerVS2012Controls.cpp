// The 2012 studio look's progress bars, themed check boxes and radio
// buttons, spin halves, dialogs and message box, auto-hide buttons, tool
// box group captions and planner view colours.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/GdiObject.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/controls/KTSpinButtonCtrl.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace {

// Stands for no fill, no outline or no custom colour. Its high byte is set, so no RGB() value can
// equal it.
constexpr COLORREF kVs12NoFill = COLORREF(-1);
// One bit for each side of the frame; CreateAutoHideButtonPolygon masks the alignment down to
// these four before comparing.
constexpr DWORD kVs12AlignLeft = 0x1000, kVs12AlignTop = 0x2000, kVs12AlignRight = 0x4000, kVs12AlignBottom = 0x8000;
constexpr int kVs12CheckGlyph = 2;
// Rows of the 8 x 8 checkerboard of an indeterminate box, word-aligned.
constexpr uint16_t kVs12CheckerRows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

// The rectangle one pixel smaller, made square about its centre.
CRect Vs12SquareInside(CRect rect)
{
    rect.DeflateRect(1, 1);
    // The shorter side decides. For (0, 0, 16, 20) the deflated size is 14 by 18, the centre is
    // (8, 10) and the result is (1, 3, 15, 17).
    const int side = std::min(rect.Width(), rect.Height());
    // Nothing is left of a rectangle two pixels wide or less. The callers test for this empty
    // result and skip the drawing.
    if (side <= 0) return CRect(0, 0, 0, 0);
    const CPoint centre(rect.left + rect.Width() / 2, rect.top + rect.Height() / 2);
    // Right and bottom are built from the left and top plus the side. Adding half the side to the
    // centre would lose a pixel for odd sizes: a side of 13 would come out as 12.
    return CRect(centre.x - side / 2, centre.y - side / 2, centre.x - side / 2 + side, centre.y - side / 2 + side);
}

bool Vs12IsDarkFill(COLORREF color) { return CKTDrawManager::IsDarkColor(color) != FALSE; }

COLORREF Vs12Contrast(COLORREF background) { return CKTDrawManager::ContrastGray(background, kVs12NoFill, 0); }

void Vs12FillEllipse(CDC* dc, const CRect& rect, COLORREF fill, COLORREF outline)
{
    // A null pen suppresses the outline while the ellipse is still filled.
    CPen pen(outline == kVs12NoFill ? PS_NULL : PS_SOLID, 1, outline == kVs12NoFill ? 0 : outline);
    CBrush brush;
    if (fill != kVs12NoFill) brush.CreateSolidBrush(fill);
    CPen* oldPen = dc->SelectObject(&pen);
    // Without a fill the stock null brush leaves the background visible inside the ellipse. Both
    // kinds go through the raw call, so one handle is enough for restoring.
    HGDIOBJ oldBrush = ::SelectObject(dc->GetSafeHdc(), fill != kVs12NoFill ? brush.GetSafeHandle()
                                                                        : ::GetStockObject(NULL_BRUSH));
    dc->Ellipse(rect);
    ::SelectObject(dc->GetSafeHdc(), oldBrush);
    // Pen and brush are local, so the old ones must be back in the dc before this function ends
    // and destroys them.
    dc->SelectObject(oldPen);
}

}  // namespace

// ---- progress bars ----

COLORREF CKTVisualManagerVS2012::GetProgressBarColor()
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetProgressBarColor();
    // DrawThemedProgressBar asks for the same accent, so bars drawn in either way agree outside
    // its special cases.
    return AccentOrText();
}

void CKTVisualManagerVS2012::DrawProgressBarBackground(CDC* dc, CWnd* progress, CRect bar, CRect filled)
{
    // These two members are read by DrawThemedProgressBar and must be set before it is called.
    // They choose a frame and no text mode, and they stay set afterwards.
    m_bProgressFrame = TRUE;
    m_bDrawingProgressText = FALSE;
    // The 2010 background is the answer whenever the themed bar cannot be drawn. The filled part
    // is painted along with the background, from the rectangle the caller worked out.
    if (dc == nullptr || !IsNormalColorMode() || !DrawThemedProgressBar(dc, bar, filled, FALSE, FALSE, 0, 0, 0))
        CKTVisualManagerVS2010::DrawProgressBarBackground(dc, progress, bar, filled);
}

void CKTVisualManagerVS2012::DrawProgressBarChunk(CDC* dc, CRect rect, COLORREF ownColor, BOOL toolkitColors,
                                                  BOOL onGlass)
{
    // The accent is used only when the bar takes the toolkit's colours and has none of its own;
    // either condition failing leaves the chunk to the 2010 look.
    if (dc == nullptr || !IsNormalColorMode() || !toolkitColors || ownColor != kVs12NoFill) {
        CKTVisualManagerVS2010::DrawProgressBarChunk(dc, rect, ownColor, toolkitColors, onGlass);
        return;
    }
    // On glass the draw manager paints the chunk, with the last argument saying that no outline is
    // wanted.
    if (onGlass) CKTDrawManager(*dc).PaintFrameRect(rect, GetProgressBarColor(), kVs12NoFill);
    else dc->FillSolidRect(rect, GetProgressBarColor());
}

BOOL CKTVisualManagerVS2012::DrawThemedProgressBar(CDC* dc, CRect rect, CRect filled, BOOL vertical, BOOL marquee,
                                                   int position, int minimum, int maximum)
{
    // Below this point vertical, marquee and the position values are not used: the filled
    // rectangle already says which part is done, so the caller must compute it.
    if (dc == nullptr || !IsNormalColorMode())
        return CKTVisualManagerVS2010::DrawThemedProgressBar(dc, rect, filled, vertical, marquee, position, minimum,
                                                             maximum);
    // The background depends on the two flags and the style. Text mode or the dark style takes the
    // accent highlight; a bar without a frame takes a pale version of it. A framed bar in another
    // style without text keeps no fill, and what lies behind it stays visible.
    COLORREF back = kVs12NoFill;
    if (m_bDrawingProgressText || IsDark()) back = m_clrAccentHilight;
    else if (!m_bProgressFrame) back = CKTDrawManager::ColorWithLightness(m_clrAccentHilight, 0.9);
    const COLORREF chunk = AccentOrText();
    if (ktlook::OnGlass()) {
        CKTDrawManager draw(*dc);
        if (back != kVs12NoFill) draw.PaintFrameRect(rect, back, kVs12NoFill);
        CRect part = filled;
        // With a frame the chunk is drawn one pixel smaller on each side, so it stays clear of the
        // outline painted last. A very thin chunk can become empty here, hence the test that
        // follows.
        if (m_bProgressFrame) part.DeflateRect(1, 1);
        if (!part.IsRectEmpty()) draw.PaintFrameRect(part, chunk, kVs12NoFill);
        const COLORREF frame = m_bDrawingProgressText ? globalData.clrBarHilite : globalData.clrBtnDkShadow;
        if (m_bProgressFrame) draw.PaintFrameRect(rect, kVs12NoFill, frame);
        return TRUE;
    }
    if (back != kVs12NoFill) dc->FillSolidRect(rect, back);
    if (!filled.IsRectEmpty()) {
        // The accent's text colour takes over for a light accent, and also for the dark style
        // while text is being drawn.
        if (m_bLightAccent || (m_bDrawingProgressText && IsDark())) dc->FillSolidRect(filled, m_clrAccentText);
        else ktlook::FillWithBrush(dc, filled, m_brAccent);
    }
    // The chunk was filled at full size, so the frame has to be drawn after it to remain visible
    // at the edges.
    if (m_bProgressFrame) {
        COLORREF frame = globalData.clrBtnDkShadow;
        if (m_bDrawingProgressText)
            frame = IsDark() ? CKTDrawManager::LightenColor(m_clrAccent, 0.1, FALSE) : globalData.clrBarHilite;
        dc->Draw3dRect(rect, frame, frame);
    }
    return TRUE;
}

BOOL CKTVisualManagerVS2012::DrawThemedProgressText(CDC* dc, void* unused, CRect rect, int position, int range,
                                                    BOOL showText)
{
    if (dc == nullptr || !IsNormalColorMode())
        return CKTVisualManagerVS2010::DrawThemedProgressText(dc, unused, rect, position, range, showText);
    // In 64 bits with the position held to the range: no division by zero,
    // no overflow near the top of a 32-bit range.
    const long long top = std::max(0, range);
    // A position of 150 in a range of 100 is held to 100, and -5 becomes 0. A negative range has
    // become 0 already, which keeps the lower limit from exceeding the upper one, as clamp
    // requires.
    const long long held = std::clamp<long long>(position, 0, top);
    CRect chunk = rect;
    // With a width of 200, a position of 30 and a range of 120 the chunk is 50 pixels wide. A
    // range of 0 gives an empty chunk at the left edge.
    chunk.right = top > 0 ? rect.left + static_cast<LONG>(rect.Width() * held / top) : rect.left;
    // The flag is a member shared with DrawThemedProgressBar and switches it to the colours used
    // behind text. The old value is kept so the bar's state is unchanged on return.
    const BOOL wasDrawingText = m_bDrawingProgressText;
    m_bDrawingProgressText = TRUE;
    const BOOL painted = DrawThemedProgressBar(dc, rect, chunk, FALSE, FALSE, static_cast<int>(held), 0,
                                               static_cast<int>(top));
    if (painted && showText) {
        CString text;
        // The percentage is cut, not rounded: 2 of 3 shows 66%, and 100% appears only when the
        // position reaches the range.
        text.Format("%d%%", top > 0 ? static_cast<int>(held * 100 / top) : 0);
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        // The text is drawn twice. This first pass contrasts with the accent highlight, which text
        // mode uses as the bar's background; the second contrasts with the accent inside the
        // chunk.
        const COLORREF oldColor = dc->SetTextColor(Vs12Contrast(m_clrAccentHilight));
        CRect whole = rect;
        dc->DrawText(text, &whole, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (!chunk.IsRectEmpty()) {
            const int saved = dc->SaveDC();
            // Clipping to the chunk recolours just the characters, or parts of them, that lie over
            // it. A letter crossing the chunk's edge therefore shows both colours.
            dc->IntersectClipRect(chunk);
            dc->SetTextColor(Vs12Contrast(AccentOrText()));
            // The second pass needs the same rectangle and alignment as the first, or the two
            // halves of a letter would not meet.
            whole = rect;
            dc->DrawText(text, &whole, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
            // Restoring removes the clip and also the text colour set since the save; without it
            // later drawing would stay confined to the chunk.
            dc->RestoreDC(saved);
        }
        dc->SetTextColor(oldColor);
        dc->SetBkMode(oldMode);
    }
    // Put back whether or not the bar was painted, since the next themed bar would otherwise still
    // use the text colours.
    m_bDrawingProgressText = wasDrawingText;
    return painted;
}

// ---- check boxes and radio buttons ----

BOOL CKTVisualManagerVS2012::DrawThemedCheckBox(CDC* dc, CRect rect, BOOL hot, int checkState, BOOL enabled,
                                                BOOL pressed)
{
    if (dc == nullptr || !IsNormalColorMode())
        return CKTVisualManagerVS2010::DrawThemedCheckBox(dc, rect, hot, checkState, enabled, pressed);
    const CRect box = Vs12SquareInside(rect);
    // With no room for a box nothing is drawn, yet TRUE is returned, so the caller sees the
    // request as handled.
    if (box.IsRectEmpty()) return TRUE;
    COLORREF frame = globalData.clrBarDkShadow;
    // A dark box at rest is not filled and shows the dialog behind it; the other styles get white.
    if (hot || pressed) {
        ktlook::FillWithBrush(dc, box, pressed ? m_brHighlightPressed : m_brHighlight);
        frame = IsBlue() ? m_clrHighlightBorder : m_clrHighlightPressed;
        // This overrides the Blue choice above as well, because a light accent takes its text
        // colour for the frame whatever the style.
        if (IsDark() || m_bLightAccent) frame = m_clrAccentText;
    } else if (!IsDark()) {
        ktlook::FillWithBrush(dc, box, m_brWhite);
    }
    // Placed last so that a disabled box gets the shadow frame even when it is hot or pressed.
    if (!enabled) frame = globalData.clrBarShadow;
    dc->Draw3dRect(box, frame, frame);

    // State 1 draws a check mark and state 2 the checkerboard; any other value leaves the box
    // empty.
    if (checkState == 1) {
        if (m_bOwnCheckMark) {
            // The order of the tests sets the priority: disabled first, then pressed, then hot,
            // and the plain glyph colour when none applies. The glyph branch below follows the
            // same order.
            COLORREF mark = m_clrGlyph;
            if (!enabled) mark = globalData.clrBarShadow;
            else if (pressed) mark = Vs12IsDarkFill(m_clrHighlightPressed) ? RGB(255, 255, 255) : m_clrAccent;
            else if (hot) mark = m_clrAccent;
            CRect inner = box;
            // A quarter comes off each side with integer division: a box of 14 loses 3 on each
            // side and leaves 8 by 8 for the mark.
            inner.DeflateRect(box.Width() / 4, box.Height() / 4);
            // Adding one half before the cast rounds the width to the nearest pixel, so 1.5 gives
            // 2 and 1.4 gives 1.
            CKTDrawManager(*dc).PaintCheckMark(inner, mark, static_cast<int>(m_dblCheckMarkWidth + 0.5));
        } else {
            int variant = CMenuGlyphs::kGray;
            if (!enabled) variant = IsDark() ? CMenuGlyphs::kDarkGray : CMenuGlyphs::kLightGray;
            else if (pressed)
                variant = Vs12IsDarkFill(m_clrHighlightPressed) ? CMenuGlyphs::kWhite : CMenuGlyphs::kRecolored;
            else if (hot) variant = CMenuGlyphs::kRecolored;
            CMenuGlyphs::DrawCentered(dc, kVs12CheckGlyph, box, variant);
        }
    } else if (checkState == 2) {
        CBitmap pattern;
        CBrush checker;
        // If either object cannot be made, the box stays without a pattern but still has its
        // frame.
        if (pattern.CreateBitmap(8, 8, 1, 1, kVs12CheckerRows) && checker.CreatePatternBrush(&pattern)) {
            CRect inner = box;
            inner.DeflateRect(1, 1);
            // In a one-bit pattern brush the zero bits take the dc's text colour and the one bits
            // its background colour. Hence the text colour is set before filling and restored
            // after.
            const COLORREF oldText = dc->SetTextColor(globalData.clrBarFace);
            dc->FillRect(inner, &checker);
            dc->SetTextColor(oldText);
        }
    }
    return TRUE;
}

BOOL CKTVisualManagerVS2012::DrawThemedRadioButton(CDC* dc, CRect rect, BOOL hot, BOOL checked, BOOL enabled,
                                                   BOOL pressed)
{
    if (dc == nullptr || !IsNormalColorMode())
        return CKTVisualManagerVS2010::DrawThemedRadioButton(dc, rect, hot, checked, enabled, pressed);
    const CRect circle = Vs12SquareInside(rect);
    if (circle.IsRectEmpty()) return TRUE;
    // In the dark style a button at rest has no fill, so the surface behind it shows through the
    // circle.
    COLORREF fill = IsDark() ? kVs12NoFill : RGB(255, 255, 255);
    COLORREF outline = globalData.clrBarDkShadow;
    if (pressed || hot) {
        fill = pressed ? m_clrHighlightPressed : m_clrHighlight;
        outline = IsBlue() ? m_clrHighlightBorder : m_clrHighlightPressed;
        if (IsDark() || m_bLightAccent) outline = m_clrAccentText;
    }
    // The disabled outline replaces the hot or pressed one, but the fill chosen above stays.
    if (!enabled)
        outline = IsDark() ? m_clrTextDisabled : CKTDrawManager::DarkenColor(globalData.clrBarShadow, 0.1, FALSE);
    Vs12FillEllipse(dc, circle, fill, outline);
    if (!checked) return TRUE;
    CRect dot = circle;
    // A third comes off each side: a circle of 14 loses 4 on each side and leaves a dot of 6.
    dot.DeflateRect(circle.Width() / 3, circle.Height() / 3);
    COLORREF dotColor = hot ? m_clrAccentText : globalData.clrBarText;
    // Outside the dark style the disabled dot takes the outline's colour, so outline must have its
    // final value by now.
    if (!enabled) dotColor = IsDark() ? globalData.clrBarShadow : outline;
    Vs12FillEllipse(dc, dot, dotColor, dotColor);
    return TRUE;
}

void CKTVisualManagerVS2012::FillSpinButton(CDC* dc, CWnd* spin, CRect rect, BOOL disabled)
{
    if (dc == nullptr || !IsNormalColorMode() || ktlook::OnGlass()) {
        CKTVisualManagerVS2010::FillSpinButton(dc, spin, rect, disabled);
        return;
    }
    const auto* control = dynamic_cast<const CKTSpinButtonCtrl*>(spin);
    // A transparent spin control with a live window paints nothing here, neither face nor frame.
    if (control != nullptr && control->GetSafeHwnd() != nullptr && control->m_bTransparent) return;
    const bool keepFace = control != nullptr && control->m_bDisabledFace;
    // A disabled half takes the bar face unless the control asks to keep its face. The light frame
    // is left out for any disabled half, kept face or not.
    ktlook::FillWithBrush(dc, rect, disabled && !keepFace ? globalData.brBarFace : m_brControlBkgnd);
    if (!disabled) dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarHilite);
}

// ---- dialogs and message box ----

COLORREF CKTVisualManagerVS2012::GetMessageBoxBackgroundColor()
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetMessageBoxBackgroundColor();
    return m_clrAccentText;
}

CFont* CKTVisualManagerVS2012::GetDialogFont()
{
    DAVI_GLOBAL_DATA_DPI* data = globalData.GetDpiDataForHwnd(KTGetTopLevelFrame());
    // The font belongs to the global data and the caller must not delete it. When there is no data
    // for the top-level frame's DPI, the general regular font is used.
    return data != nullptr ? &data->fontRegular : &globalData.fontRegular;
}

COLORREF CKTVisualManagerVS2012::GetDialogTextColor(CWnd* dialog)
{
    // No dialog, or one without a window yet, counts as enabled, so the question can be asked
    // before the window exists.
    const BOOL enabled = dialog == nullptr || dialog->GetSafeHwnd() == nullptr || dialog->IsWindowEnabled();
    return GetDialogTextColorFor(enabled);
}

COLORREF CKTVisualManagerVS2012::GetDialogTextColorFor(BOOL enabled)
{
    if (!IsNormalColorMode()) return globalData.clrWindowText;
    // Without a custom text colour the look's own pair answers, and a custom disabled colour on
    // its own has no effect.
    if (m_clrDlgTextCustom == kVs12NoFill) return enabled ? m_clrDlgText : m_clrDlgTextDisabled;
    if (enabled) return m_clrDlgTextCustom;
    // When only the custom text colour is set it serves disabled text too, so custom and built-in
    // colours are not mixed.
    return m_clrDlgTextDisabledCustom != kVs12NoFill ? m_clrDlgTextDisabledCustom : m_clrDlgTextCustom;
}

// ---- auto-hide buttons, tool boxes, planner ----

std::vector<POINT> CKTVisualManagerVS2012::CreateAutoHideButtonPolygon(CRect rect, DWORD alignment)
{
    if (m_bRoundedAutohideButtons) return CKTVisualManagerVS2010::CreateAutoHideButtonPolygon(rect, alignment);
    const DWORD side = alignment & 0xF000;
    CRect given = rect;
    // For the left and top sides the shape ends one pixel earlier at the bottom. This is done
    // before the sizes are taken below, so the mapped corners use the shortened rectangle.
    if (side == kVs12AlignLeft || side == kVs12AlignTop) given.bottom -= 1;
    const bool across = side == kVs12AlignLeft || side == kVs12AlignRight;
    // On the left and right the button is laid out lying down at the origin, with width and height
    // swapped, and turned into place later. Top and bottom work on the real coordinates.
    const CRect local = across ? CRect(0, 0, given.Height(), given.Width()) : given;
    std::vector<POINT> points = {{local.left, local.top},
                                 {local.left, local.bottom},
                                 {local.right - 1, local.bottom},
                                 {local.right - 1, local.top}};
    // Each corner is moved to its side; for the top they already fit. On the right with (100, 0,
    // 120, 60) the flat corners (0, 0), (0, 20), (59, 20), (59, 0) become (120, 0), (100, 0),
    // (100, 59), (120, 59). The bottom case mirrors top and bottom.
    for (POINT& p : points) {
        const POINT in = p;
        if (side == kVs12AlignLeft) p = {given.left + in.y, given.top + in.x};
        else if (side == kVs12AlignRight) p = {given.right - in.y, given.top + in.x};
        else if (side == kVs12AlignBottom) p = {in.x, given.top + given.bottom - in.y};
    }
    return points;
}

void CKTVisualManagerVS2012::FillAutoHideButtonFace(CDC* dc, CRect rect, BOOL highlighted)
{
    // The colours come from members in every colour mode; there is no hand-over to the 2010 look
    // here.
    if (dc != nullptr) dc->FillSolidRect(rect, highlighted ? m_clrAutoHideButtonHot : m_clrAutoHideButton);
}

COLORREF CKTVisualManagerVS2012::FillTasksPaneGroupCaption(CDC* dc, CRect rect, BOOL highlighted, BOOL selected,
                                                           BOOL focused)
{
    // Selected with focus is decided before the highlight is looked at. Each case returns a text
    // colour chosen for its own fill, also when dc is null and nothing is painted.
    if (selected && focused) {
        if (!IsBlue()) {
            if (dc != nullptr) ktlook::FillWithBrush(dc, rect, m_brAccentHilight);
            return Vs12Contrast(m_clrAccentHilight);
        }
        if (dc != nullptr) {
            // Naming the 2010 class calls its version directly, bypassing any override of
            // FillWithBrushColor.
            CKTVisualManagerVS2010::FillWithBrushColor(dc, rect, &m_brHighlightChecked, nullptr);
            dc->Draw3dRect(rect, m_clrHighlightBorder, m_clrHighlightBorder);
        }
        return globalData.clrBarText;
    }
    // A selected caption without focus or highlight gets a neutral fill, and the text contrasts
    // with that same colour.
    if (selected && !highlighted) {
        const COLORREF fill = IsDark() ? globalData.clrBarLight : globalData.clrBarShadow;
        if (dc != nullptr) dc->FillSolidRect(rect, fill);
        return Vs12Contrast(fill);
    }
    // A caption at rest is not painted, so whatever is behind it stays. What remains after this
    // line is highlighted, either unselected or selected without focus.
    if (!selected && !highlighted) return globalData.clrBarText;
    if (dc != nullptr) ktlook::FillWithBrush(dc, rect, m_brHighlight);
    return Vs12Contrast(m_clrHighlight);
}

COLORREF CKTVisualManagerVS2012::GetPlannerViewColorUnchanged(COLORREF own)
{
    // The caller's colour is first mapped through GetPlannerViewColor, and only the working-time
    // colour is replaced by the bar highlight. Any other colour goes to the 2010 look with its
    // original value.
    if (IsNormalColorMode() && GetPlannerViewColor(own) == m_clrPlannerWork) return globalData.clrBarHilite;
    return CKTVisualManagerVS2010::GetPlannerViewColorUnchanged(own);
}

COLORREF CKTVisualManagerVS2012::GetPlannerViewColorMixed(COLORREF own)
{
    // The same test as above, turned round: only the working-time colour reaches the mixing below.
    if (!IsNormalColorMode() || GetPlannerViewColor(own) != m_clrPlannerWork)
        return CKTVisualManagerVS2010::GetPlannerViewColorMixed(own);
    // The share of the highlight in percent; the rest comes from the bar face.
    const int p = IsDark() ? 50 : 15;
    const COLORREF h = globalData.clrBarHilite, f = globalData.clrBarFace;
    // Integer mixing for each component: with 15 percent, 255 over 239 gives 24140 / 100 = 241.
    // The result lies between the two inputs, so it stays within 0 to 255.
    auto mix = [p](int a, int b) { return (p * a + (100 - p) * b) / 100; };
    return RGB(mix(GetRValue(h), GetRValue(f)), mix(GetGValue(h), GetGValue(f)), mix(GetBValue(h), GetBValue(f)));
}
