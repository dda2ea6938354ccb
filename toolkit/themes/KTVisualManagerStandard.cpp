// The base look's standard controls: status bar progress, progress bars,
// radio buttons and the check-box state images of list and tree controls.
#include <algorithm>

#include "platform/afxgdi/CImageList.h"
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/controls/KTSliderCtrl.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDockingQueries.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTLookDrawing.h"

namespace {

using ktlook::kNoColor;
// Asks CreateCheckBoxStateImages for the window colour as background. Its high byte is set, so no
// colour built with RGB() can equal it.
constexpr COLORREF kStandardDefaultColor = 0xFF000000;

// A 32-bit section of the size selected into a memory DC for the scope.
class ScratchBitmap {
public:
    // Any step may fail. m_old is set only once the bitmap is selected, so IsReady must be checked
    // before drawing or touching the pixels.
    explicit ScratchBitmap(CSize size) : m_size(size)
    {
        m_bitmap = CKTDrawManager::CreateDibSection32(CSize(size.cx, size.cy), reinterpret_cast<LPVOID*>(&m_bits));
        if (m_bitmap != nullptr && m_dc.CreateCompatibleDC(nullptr)) m_old = ::SelectObject(m_dc.GetSafeHdc(), m_bitmap);
    }
    ~ScratchBitmap()
    {
        // The bitmap has to leave the DC first, because GDI does not delete a bitmap that is still
        // selected. After Detach both handles are null and nothing is freed here.
        if (m_old != nullptr) ::SelectObject(m_dc.GetSafeHdc(), m_old);
        if (m_bitmap != nullptr) ::DeleteObject(m_bitmap);
    }
    // A copy would hold the same bitmap handle and delete it a second time.
    ScratchBitmap(const ScratchBitmap&) = delete;
    ScratchBitmap& operator=(const ScratchBitmap&) = delete;

    bool IsReady() const { return m_old != nullptr && m_bits != nullptr; }
    CDC* Dc() { return &m_dc; }
    DWORD* Bits() const { return m_bits; }
    int PixelCount() const { return m_size.cx * m_size.cy; }
    // Hands the bitmap to the caller, who must then delete it. Call it only when IsReady is true
    // and after the last pixel is written, since the object is no longer ready afterwards.
    HBITMAP Detach()
    {
        ::SelectObject(m_dc.GetSafeHdc(), m_old);
        m_old = nullptr;
        HBITMAP bitmap = m_bitmap;
        m_bitmap = nullptr;
        return bitmap;
    }

private:
    CSize m_size;
    CDC m_dc;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    DWORD* m_bits = nullptr;
};

// Paints one cell per state from left to right; with 16-pixel images the third state starts at x =
// 32. The boxes come from the current look, so a derived look's own check box ends up in the
// images.
void DrawStates(CDC* dc, CSize image, const std::vector<int>& states, BOOL disabled)
{
    for (size_t i = 0; i < states.size(); ++i) {
        const CRect cell(CPoint(static_cast<int>(i) * image.cx, 0), image);
        CKTVisualManager::Current()->DrawCheckBox(dc, cell, states[i], FALSE, FALSE, !disabled);
    }
}

}  // namespace

// Draws the percentage twice, first over the whole pane in the bar text colour, then clipped to
// the filled part in the contrasting colour. A digit that straddles the edge of the fill therefore
// changes colour exactly there.
void CKTVisualManager::DrawStatusBarProgress(CDC* dc, CWnd*, CRect rect, int total, int current, COLORREF color,
                                             COLORREF endColor, COLORREF textColor, BOOL showText)
{
    if (dc == nullptr || total <= 0) return;
    // A value outside the range would paint beyond the pane.
    const long long done = std::clamp<long long>(current, 0, total);
    CRect filled = rect;
    // done is 64-bit, so the product cannot overflow before the division. With 30 of 200 in a pane
    // 100 pixels wide, 15 pixels are filled and the text reads 15%.
    filled.right = rect.left + static_cast<int>(done * rect.Width() / total);
    if (!filled.IsRectEmpty()) {
        if (endColor == kNoColor) {
            dc->FillSolidRect(filled, color);
        } else {
            CKTDrawManager draw(*dc);
            draw.PaintLinearGradient(filled, color, endColor, FALSE);
        }
    }
    if (!showText) return;
    CString text;
    text.Format("%d%%", static_cast<int>(done * 100 / total));
    constexpr UINT kFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    const COLORREF oldText = dc->SetTextColor(globalData.clrBarText);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CRect whole = rect;
    dc->DrawText(text, &whole, kFormat);
    if (!filled.IsRectEmpty()) {
        // The saved state covers both the clip region and the text colour, so RestoreDC undoes the
        // two together and leaves only the mode and the colour set before it to put back by hand.
        const int saved = dc->SaveDC();
        dc->IntersectClipRect(&filled);
        dc->SetTextColor(textColor == kNoColor ? globalData.clrTextHilite : textColor);
        whole = rect;
        dc->DrawText(text, &whole, kFormat);
        dc->RestoreDC(saved);
    }
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
}

void CKTVisualManager::DrawProgressBarBackground(CDC* dc, CWnd*, CRect bar, CRect filled)
{
    if (dc == nullptr) return;
    // On glass everything goes through the draw manager instead of plain GDI calls, and the edge
    // is a single shadow frame rather than a two-tone one.
    if (CKTDrawOnGlass::IsDrawOnGlass()) {
        CKTDrawManager draw(*dc);
        if (!filled.IsRectEmpty()) draw.PaintFrameRect(filled, globalData.clrHilite, globalData.clrHilite);
        draw.PaintFrameRect(bar, kNoColor, globalData.clrBarShadow);
        return;
    }
    if (!filled.IsRectEmpty()) {
        // Keeps the fill one pixel inside its rectangle, clear of the 3D edge drawn afterwards.
        filled.DeflateRect(1, 1);
        ::FillRect(dc->GetSafeHdc(), &filled, static_cast<HBRUSH>(globalData.brHilite.GetSafeHandle()));
    }
    dc->Draw3dRect(bar, globalData.clrBarShadow, globalData.clrBarHilite);
}

void CKTVisualManager::DrawRadioButton(CDC* dc, CRect rect, BOOL checked, BOOL hot, BOOL, BOOL enabled)
{
    if (dc == nullptr) return;
    rect.DeflateRect(1, 1);
    const int side = std::min(rect.Width(), rect.Height());
    if (side <= 0) return;
    // The circle uses the largest square that fits, centred. A 20 by 16 rectangle shrinks to 18 by
    // 14, giving a side of 14 placed 2 pixels further in from the left.
    rect = CRect(CPoint(rect.left + (rect.Width() - side) / 2, rect.top + (rect.Height() - side) / 2), CSize(side, side));
    const bool contrast = IsHighContrast();
    // High contrast forces the dark outline even on a disabled button, whereas hot counts only
    // while the button is enabled.
    const COLORREF outline = (enabled && hot) || contrast ? globalData.clrBarDkShadow : globalData.clrBarShadow;
    const COLORREF fill = !enabled || contrast ? globalData.clrBarFace : globalData.clrBarHilite;
    CKTDrawManager draw(*dc);
    draw.PaintEllipse(rect, fill, outline);
    if (!checked) return;
    // A third of the side is cut from each edge, rounded down: a side of 14 loses 4 on both sides
    // and leaves a dot 6 pixels wide.
    rect.DeflateRect(side / 3, side / 3);
    const COLORREF dot = (hot || contrast) && enabled ? globalData.clrBarDkShadow : globalData.clrBarShadow;
    draw.PaintEllipse(rect, dot, dot);
}

namespace {

// The state number for themed scroll bar parts, shared by thumb and track. Disabled outranks
// pressed, and pressed outranks hot, when several flags are set.
int ScrollPartState(BOOL hot, BOOL pressed, BOOL disabled)
{
    return disabled ? 4 : pressed ? 3 : hot ? 2 : 1;
}

}  // namespace

void CKTVisualManager::DrawScrollBarThumb(CDC* dc, CWnd* scrollBar, CRect rect, BOOL horizontal, BOOL hot, BOOL pressed,
                                          BOOL disabled)
{
    if (dc == nullptr) return;
    if (IsScrollBarThemed(scrollBar)) {
        CKTWinThemes* themes = GetThemesForWindow(scrollBar);
        // A themed part that could not be drawn falls through to the plain frame below instead of
        // leaving the thumb out.
        if (DrawPart(themes, themes->hThemeScrollBar, dc, horizontal ? 2 : 3, ScrollPartState(hot, pressed, disabled), rect)) {
            return;
        }
    }
    // Without a theme a disabled scroll bar shows no thumb at all, just whatever was painted
    // beneath it.
    if (disabled) return;
    CKTDrawManager draw(*dc);
    draw.PaintFrameRect(rect, pressed ? globalData.clrBarShadow : globalData.clrBarFace,
                        pressed || hot ? globalData.clrBarDkShadow : globalData.clrBarShadow);
}

void CKTVisualManager::DrawScrollBarSizeBox(CDC* dc, CWnd*, CRect rect, COLORREF color)
{
    if (dc == nullptr) return;
    const COLORREF fill = color == kNoColor ? globalData.clrBarDkShadow : color;
    CKTDrawManager draw(*dc);
    draw.PaintFrameRect(rect, fill, fill);
}

void CKTVisualManager::DrawScrollBarTrack(CDC* dc, CWnd* scrollBar, CRect rect, BOOL horizontal, BOOL upper, BOOL hot,
                                          BOOL pressed, BOOL disabled)
{
    if (dc == nullptr) return;
    if (IsScrollBarThemed(scrollBar)) {
        const int part = horizontal ? (upper ? 5 : 4) : (upper ? 7 : 6);
        CKTWinThemes* themes = GetThemesForWindow(scrollBar);
        if (DrawPart(themes, themes->hThemeScrollBar, dc, part, ScrollPartState(hot, pressed, disabled), rect)) return;
    }
    // The track must stand out from the bar face, so a very light face is darkened by 0.1 and any
    // other is lightened by the same amount.
    const COLORREF face = globalData.clrBarFace;
    dc->FillSolidRect(rect, CKTDrawManager::IsVeryLightColor(face) ? CKTDrawManager::DarkenColor(face, 0.1, FALSE)
                                                                   : CKTDrawManager::LightenColor(face, 0.1, FALSE));
}

// Paints only when the direct parent is a toolkit control bar. FALSE means nothing was drawn and
// the background is still the caller's to fill.
BOOL CKTVisualManager::FillControlBackgroundFromParent(CWnd* control, CDC* dc, LPCRECT rect, BOOL)
{
    if (control == nullptr || dc == nullptr || control->GetSafeHwnd() == nullptr) return FALSE;
    CWnd* parent = control->GetParent();
    if (parent == nullptr || !KTGetDockingQueries().IsBaseControlBar(parent)) return FALSE;
    CRect client;
    control->GetClientRect(&client);
    CRect parentClient;
    parent->GetClientRect(&parentClient);
    // The DC uses the control's coordinates, so the parent's client area is mapped through the
    // screen into them. For a control at (10, 5) in a 200 by 50 parent it becomes (-10, -5, 190,
    // 45), which lines the bar's background up with the part around the control.
    parent->ClientToScreen(&parentClient);
    control->ScreenToClient(&parentClient);
    FillBarBackground(dc, parent, parentClient, rect != nullptr ? CRect(*rect) : client);
    return TRUE;
}

COLORREF CKTVisualManager::GetProgressMarqueeColor(CWnd*) { return RGB(0, 128, 0); }

void CKTVisualManager::DrawScrollBarCompactThumb(CDC* dc, CWnd*, CRect rect, BOOL, COLORREF color)
{
    if (dc == nullptr) return;
    dc->FillSolidRect(rect, color == kNoColor ? globalData.clrBarShadow : color);
}

void CKTVisualManager::DrawSliderTick(CDC* dc, CWnd*, CRect rect, BOOL emphasised, BOOL disabled)
{
    if (dc == nullptr) return;
    COLORREF color = 0;
    // The look's own m_clrSliderTick applies only to ordinary enabled ticks; emphasised and
    // disabled ones take system colours.
    if (emphasised) color = disabled ? globalData.clrBtnShadow : globalData.clrBtnDkShadow;
    else color = disabled ? globalData.clrGrayText : m_clrSliderTick;
    CKTDrawManager draw(*dc);
    draw.PaintFrameRect(rect, kNoColor, color);
}

// Replaces the list's contents with one image per entry of states, in the same order, at the
// list's existing icon size. The old images are removed only after the new strip is complete, so
// every earlier failure leaves the list as it was.
BOOL CKTVisualManager::CreateCheckBoxStateImages(CImageList* images, COLORREF background,
                                                 const std::vector<int>& states, BOOL disabled)
{
    int width = 0, height = 0;
    if (images == nullptr || images->GetSafeHandle() == nullptr || states.empty() ||
        !images->GetIconSize(&width, &height) || width <= 0 || height <= 0) {
        return FALSE;
    }
    const CSize image(width, height);
    const CSize strip(width * static_cast<int>(states.size()), height);
    ScratchBitmap result(strip);
    if (!result.IsReady()) return FALSE;
    if (background != kNoColor) {
        result.Dc()->FillSolidRect(CRect(CPoint(0, 0), strip), background == kStandardDefaultColor ? globalData.clrWindow : background);
        DrawStates(result.Dc(), image, states, disabled);
        // GDI drawing does not maintain the alpha byte of a 32-bit section, so it is set by hand
        // to make the whole strip opaque.
        for (int i = 0; i < result.PixelCount(); ++i) result.Bits()[i] |= 0xFF000000u;
    } else {
        // What the box paints is what comes out the same on black and on white.
        ScratchBitmap onWhite(strip);
        if (!onWhite.IsReady()) return FALSE;
        result.Dc()->FillSolidRect(CRect(CPoint(0, 0), strip), RGB(0, 0, 0));
        onWhite.Dc()->FillSolidRect(CRect(CPoint(0, 0), strip), RGB(255, 255, 255));
        DrawStates(result.Dc(), image, states, disabled);
        DrawStates(onWhite.Dc(), image, states, disabled);
        for (int i = 0; i < result.PixelCount(); ++i) {
            const DWORD painted = result.Bits()[i] & 0x00FFFFFFu;
            // An untouched pixel is 0 on black and 0xFFFFFF on white, so it becomes fully
            // transparent, while one painted 0x404040 on both is kept as 0xFF404040. A pixel
            // blended with its background also differs and is dropped. The masks keep stray alpha
            // bytes out of the comparison.
            result.Bits()[i] = painted == (onWhite.Bits()[i] & 0x00FFFFFFu) ? (painted | 0xFF000000u) : 0;
        }
    }
    CBitmap bitmap;
    // The CBitmap now owns the handle and deletes it on return, which is fine because the image
    // list copies the pixels.
    bitmap.Attach(result.Detach());
    while (images->GetImageCount() > 0) images->Remove(0);
    // The list cuts the strip into images by its own icon width, so a single Add yields one per
    // state.
    return images->Add(&bitmap, static_cast<CBitmap*>(nullptr)) >= 0;
}

void CKTVisualManager::DrawSliderChannel(CDC* dc, CWnd* slider, BOOL vertical, CRect rect, BOOL onGlass)
{
    if (dc == nullptr) return;
    constexpr int kMinChannel = 3;
    // A channel that is too thin grows to the right or downwards only; its left and top edges stay
    // where the caller put them.
    if (vertical && rect.Width() < kMinChannel) rect.right = rect.left + kMinChannel;
    if (!vertical && rect.Height() < kMinChannel) rect.bottom = rect.top + kMinChannel;
    CKTWinThemes* themes = GetThemesForWindow(slider);
    constexpr int kTrackPart = 1, kTrackVertPart = 2;
    if (themes->hThemeTrackBar != nullptr && !IsLowColor() && !IsHighContrast() &&
        DrawPart(themes, themes->hThemeTrackBar, dc, vertical ? kTrackVertPart : kTrackPart, 1, rect))
        return;
    if (onGlass) CKTDrawManager(*dc).PaintFrameRect(rect, kNoColor, globalData.clrBarShadow);
    else dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarHilite);
}

void CKTVisualManager::DrawSliderThumb(CDC* dc, CWnd* slider, CRect rect, BOOL hot, BOOL pressed, BOOL disabled,
                                       BOOL vertical, BOOL bothSides, BOOL leftOrTop, BOOL)
{
    if (dc == nullptr) return;
    // A null window or one of another class gives a null pointer here and goes on to the themed or
    // plain thumb.
    if (const auto* own = dynamic_cast<const CKTSliderCtrl*>(slider); own != nullptr && own->m_bRoundThumb) {
        constexpr int kSmallestRound = 6;
        KTDrawRoundThumb(dc, rect, vertical, disabled, kSmallestRound, GetSliderChannelColor(slider, hot, pressed, disabled),
                         GetSliderTickColor(slider, hot, pressed, disabled));
        return;
    }
    CKTWinThemes* themes = GetThemesForWindow(slider);
    if (themes->hThemeTrackBar != nullptr && !IsLowColor() && !IsHighContrast()) {
        // bothSides is tested first, so leftOrTop matters only for a thumb that points to one
        // side.
        const int part = vertical ? (bothSides ? 6 : leftOrTop ? 7 : 8) : (bothSides ? 3 : leftOrTop ? 5 : 4);
        // Disabled is 5 here but 4 in ScrollPartState, so that helper cannot be reused for
        // sliders.
        const int state = disabled ? 5 : pressed ? 3 : hot ? 2 : 1;
        if (DrawPart(themes, themes->hThemeTrackBar, dc, part, state, rect)) return;
    }
    const COLORREF fill = GetSliderChannelColor(slider, hot, pressed, disabled);
    const COLORREF outline = GetSliderTickColor(slider, hot, pressed, disabled);
    CRect thumb = rect;
    if (vertical) {
        thumb.DeflateRect(2, 1);
        // The plain thumb is at most twice as wide as it is high and stays centred. A 30 by 10
        // rectangle shrinks to 26 by 8, the width is then held to 16, and the thumb runs from x =
        // 7 to 23. The horizontal case does the same with the axes swapped.
        const int width = std::min<int>(thumb.Width(), 2 * thumb.Height());
        thumb.left = rect.CenterPoint().x - width / 2;
        thumb.right = thumb.left + width;
    } else {
        thumb.DeflateRect(1, 2);
        const int height = std::min<int>(thumb.Height(), 2 * thumb.Width());
        thumb.top = rect.CenterPoint().y - height / 2;
        thumb.bottom = thumb.top + height;
    }
    CKTDrawManager(*dc).PaintFrameRect(thumb, fill, outline);
}

// Takes the first colour available: the shadow colour when disabled, then the slider's own fill
// colour, then the progress theme's, and finally the system highlight.
COLORREF CKTVisualManager::GetSliderFillColor(CWnd* slider, BOOL disabled)
{
    if (disabled) return globalData.clrBarShadow;
    const auto* own = dynamic_cast<const CKTSliderCtrl*>(slider);
    // COLORREF(-1) marks a slider with no fill colour of its own, so it must not be returned as a
    // colour.
    if (own != nullptr && own->GetFillColor() != COLORREF(-1)) return own->GetFillColor();
    constexpr int kFillColorHint = 3821, kFillPart = 3;
    CKTWinThemes* themes = GetThemesForWindow(nullptr);
    COLORREF color = 0;
    // The theme function is called through a pointer that may be null, so it is tested along with
    // the theme handle; a failed lookup also ends at the highlight colour.
    if (themes->hThemeProgress != nullptr && pfnGetThemeColor != nullptr &&
        SUCCEEDED(pfnGetThemeColor(themes->hThemeProgress, kFillPart, 0, kFillColorHint, &color)))
        return color;
    return globalData.clrHilite;
}
