// The flat look's captions: docking-pane captions and their buttons, caption
// bars, floating-frame captions and borders, and popup windows.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTVisualManagerXP.h"

namespace {

using ktlook::kNoColor;
// Paints captions and their buttons, the frames of floating windows, and popup windows. The
// caption fillers return the text colour that suits the background they painted, so the caller
// draws its text with that result. Buttons go through three layers, fill, glyph and frame, and the
// glyph colour follows the fill beneath it. The colour kNoColor means that none is set, and a
// glyph of -1 means none is given. In basic colour mode many of these methods defer to
// CKTVisualManager.
constexpr int kCaptionGlyphSize = 9;

// Used both to centre a glyph and to size its cell, so the two can't drift apart at other DPI
// settings.
int GlyphSize() { return globalUtils.ScaleIntForWindow(kCaptionGlyphSize, KTPaintingWindow()); }


// Fills with the caller's brush, which stays the caller's to delete. The pen is local and has to
// be deselected before it goes out of scope.
void SelectAndRoundRect(CDC* dc, const CRect& rect, COLORREF penColor, HGDIOBJ brush, int corner)
{
    CPen pen(PS_SOLID, 1, penColor);
    CPen* oldPen = dc->SelectObject(&pen);
    const HGDIOBJ oldBrush = dc->SelectObject(brush);
    dc->RoundRect(rect.left, rect.top, rect.right, rect.bottom, corner, corner);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

}  // namespace

// The text colour comes back even for a null context, so callers can ask for it without painting.
COLORREF CKTVisualManagerXP::FillDockingCaption(CDC* dc, CWnd*, BOOL active, CRect rect)
{
    if (dc != nullptr) {
        // An active caption is painted one pixel larger on all sides than an inactive one.
        if (active) rect.InflateRect(1, 1);
        SelectAndRoundRect(dc, rect, active ? globalData.clrBarLight : globalData.clrBarShadow,
                           active ? globalData.brActiveCaption.GetSafeHandle() : globalData.brBarFace.GetSafeHandle(), 2);
    }
    return active ? globalData.clrCaptionText : globalData.clrBarText;
}

// Pushed together with highlighted or dropped gives the pressed fill, one of them alone the
// highlight fill, and neither leaves the caption showing. Disabled buttons get a glyph but no fill
// or frame.
void CKTVisualManagerXP::DrawCaptionButton(CDC* dc, const CKTLookCaptionButtonState& button, BOOL active,
                                           BOOL disabled, int glyph)
{
    if (dc == nullptr) return;
    if (IsBasicColorMode()) {
        CKTVisualManager::DrawCaptionButton(dc, button, active, disabled, glyph);
        return;
    }
    // The caller's glyph wins, and -1 falls back to the button's own. If that is -1 too, no glyph
    // is drawn.
    if (glyph == -1) glyph = button.glyph;
    const CRect rect = button.rect;
    const bool busy = button.highlighted || button.dropped;
    BOOL face = active;
    if (button.pushed && busy) {
        if (!disabled) FillWith(dc, rect, m_brHighlightPressed);
        // From here on face tells DrawCaptionButtonFace whether a white glyph is wanted, no longer
        // whether the caption is active.
        face = disabled ? FALSE : TRUE;
    } else if (busy || button.pushed) {
        if (!disabled) FillWith(dc, rect, m_brHighlight);
        face = FALSE;
    }
    if (glyph != -1) {
        const int size = GlyphSize();
        // Centres the cell: a button 20 wide with a 9-pixel glyph starts it at (20 - 9) / 2 = 5
        // from the left.
        const CPoint point(rect.left + (rect.Width() - size) / 2, rect.top + (rect.Height() - size) / 2);
        DrawCaptionButtonFace(dc, button, glyph, face, disabled, point);
    }
    // Comes last, so the fill and glyph can't cover the frame.
    if ((busy || button.pushed) && !disabled) DrawDpiFrame(dc, rect, globalData.clrBarDkShadow, kNoColor, nullptr);
}

// The tests run from strongest to weakest: disabled, highlighted, pushed, then the button's own
// colour. The active flag counts only when none of these apply.
void CKTVisualManagerXP::DrawCaptionButtonFace(CDC* dc, const CKTLookCaptionButtonState& button, int glyph,
                                               BOOL active, BOOL disabled, CPoint point)
{
    if (dc == nullptr) return;
    COLORREF color = RGB(0, 0, 0);
    if (disabled) {
        color = RGB(128, 128, 128);
    } else if (button.highlighted) {
        color = KTGlyphColorFor(button.pushed ? m_clrHighlightPressed : m_clrHighlight);
    } else if (button.pushed) {
        color = KTGlyphColorFor(m_clrHighlightPressed);
    } else if (button.glyphColor != kNoColor) {
        // The button's colour isn't drawn as such; it only decides between black, for a dark one,
        // and white.
        color = CKTDrawManager::IsDarkColor(button.glyphColor) ? RGB(0, 0, 0) : RGB(255, 255, 255);
    } else {
        color = active ? RGB(255, 255, 255) : RGB(0, 0, 0);
    }
    const int size = GlyphSize();
    DrawMenuGlyph(dc, CRect(point, CSize(size, size)), glyph, color);
}

// A bar without its own colour takes the system's tooltip background. That brush belongs to the
// system and must not be deleted.
void CKTVisualManagerXP::FillCaptionBar(CDC* dc, COLORREF ownColor, CRect rect)
{
    if (dc == nullptr) return;
    if (IsBasicColorMode()) {
        CKTVisualManager::FillCaptionBar(dc, ownColor, rect);
        return;
    }
    if (ownColor != kNoColor) {
        dc->FillSolidRect(rect, ownColor);
    } else {
        ::FillRect(dc->GetSafeHdc(), &rect, ::GetSysColorBrush(COLOR_INFOBK));
    }
    // The frame is the bar's own colour at 80 percent, or the bar shadow when the system colour
    // was used.
    const COLORREF frame = ownColor == kNoColor ? globalData.clrBarShadow : CKTDrawManager::ScaleColorPercent(ownColor, 80);
    dc->Draw3dRect(rect, frame, frame);
}

// Returns the text colour, or kNoColor where this look doesn't set one, as for disabled buttons.
COLORREF CKTVisualManagerXP::FillCaptionBarButton(CDC* dc, CRect rect, BOOL, BOOL disabled, BOOL pressed,
                                                  BOOL highlighted, BOOL messageBar, BOOL messageButton)
{
    if (disabled) return kNoColor;
    COLORREF text = messageBar ? globalData.clrBarText : kNoColor;
    if (pressed || highlighted) {
        // Also draws the highlight frame, so no separate border step is needed.
        FillMenuButtonInterior(dc, rect);
        return GetMenuItemTextColor(FALSE);
    }
    // Applies to the message bar itself; its buttons are left unpainted until they are pressed or
    // highlighted.
    if (messageBar && !messageButton && dc != nullptr) {
        FillWith(dc, rect, m_brMenuFace);
        dc->Draw3dRect(rect, m_clrHighlightBorder, m_clrHighlightBorder);
    }
    return text;
}

COLORREF CKTVisualManagerXP::FillMiniFrameCaption(CDC* dc, CWnd* miniFrame, CRect rect, BOOL active,
                                                  BOOL holdsToolBar)
{
    // The null check sits inside the helper, so the branches below return their colours with or
    // without a context.
    auto fill = [&](HGDIOBJ brush) {
        if (dc != nullptr) ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(brush));
    };
    // Tested first, so a frame holding a toolbar gets the floating frame's colour whatever its
    // class or active state.
    if (holdsToolBar) {
        fill(m_brFloatingFrame.GetSafeHandle());
        return globalData.clrBarHilite;
    }
    if (KTIsWindowOfClass(miniFrame, "CKTTaskPaneMiniFrameWnd")) {
        fill(globalData.brBarFace.GetSafeHandle());
        return globalData.clrBarText;
    }
    fill(active ? globalData.brActiveCaption.GetSafeHandle() : globalData.brInactiveCaption.GetSafeHandle());
    return active ? globalData.clrCaptionText : globalData.clrInactiveCaptionText;
}

// Three nested one-pixel frames: two in the floating frame's colour, then one in the bar face that
// leads over to the content.
void CKTVisualManagerXP::DrawMiniFrameCaptionBorder(CDC* dc, CWnd*, CRect rect)
{
    if (dc == nullptr) return;
    dc->Draw3dRect(rect, m_clrFloatingFrame, m_clrFloatingFrame);
    rect.DeflateRect(1, 1);
    dc->Draw3dRect(rect, m_clrFloatingFrame, m_clrFloatingFrame);
    rect.DeflateRect(1, 1);
    dc->Draw3dRect(rect, globalData.clrBarFace, globalData.clrBarFace);
}

void CKTVisualManagerXP::DrawMiniFrameBorder(CDC* dc, CWnd* miniFrame, CRect rect, CSize borderSize, int previewKind)
{
    // Only task pane frames are drawn here. A null context takes the base path too, so the code
    // below can use it unchecked.
    if (dc == nullptr || !KTIsWindowOfClass(miniFrame, "CKTTaskPaneMiniFrameWnd")) {
        CKTVisualManager::DrawMiniFrameBorder(dc, miniFrame, rect, borderSize, previewKind);
        return;
    }
    // Paints four strips with one brush; a shorten of 1 leaves the corner pixels out.
    auto strips = [dc](const CRect& outer, CSize size, CBrush& brush, int shorten) {
        CBrush* old = dc->SelectObject(&brush);
        dc->PatBlt(outer.left + shorten, outer.top, outer.Width() - 2 * shorten, size.cy, PATCOPY);
        dc->PatBlt(outer.left + shorten, outer.bottom - size.cy, outer.Width() - 2 * shorten, size.cy, PATCOPY);
        dc->PatBlt(outer.left, outer.top + shorten, size.cx, outer.Height() - 2 * shorten, PATCOPY);
        dc->PatBlt(outer.right - size.cx, outer.top + shorten, size.cx, outer.Height() - 2 * shorten, PATCOPY);
        dc->SelectObject(old);
    };
    strips(rect, borderSize, m_brFloatingFrame, 0);
    rect.DeflateRect(2, 2);
    // The inner frame covers what is left after the outer two pixels: a border of 4 gives 2. The
    // clamp turns a border of 1 into 0 instead of a negative width, which PatBlt would draw in the
    // other direction.
    strips(rect, CSize(std::max(0, int(borderSize.cx) - 2), std::max(0, int(borderSize.cy) - 2)), globalData.brLight, 1);
}

// Empty because FillCaptionBarButton already draws the frames together with the fill.
void CKTVisualManagerXP::DrawCaptionBarButtonBorder(CDC*, CRect, BOOL, BOOL, BOOL, BOOL) {}

void CKTVisualManagerXP::FillPopupWindow(CDC* dc, CWnd* popup, CRect rect)
{
    if (IsBasicColorMode()) {
        CKTVisualManager::FillPopupWindow(dc, popup, rect);
        return;
    }
    if (dc != nullptr) ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(m_brMenuFace.GetSafeHandle()));
}

// The same two lines as the popup menu border, the menu border outside and the menu face inside,
// so both kinds of popup match.
void CKTVisualManagerXP::DrawPopupWindowBorder(CDC* dc, CWnd* popup, CRect rect)
{
    if (IsBasicColorMode()) {
        CKTVisualManager::DrawPopupWindowBorder(dc, popup, rect);
        return;
    }
    if (dc == nullptr) return;
    dc->Draw3dRect(rect, m_clrMenuBorder, m_clrMenuBorder);
    rect.DeflateRect(1, 1);
    dc->Draw3dRect(rect, m_clrMenuFace, m_clrMenuFace);
}

void CKTVisualManagerXP::DrawDockingBarScrollButton(CDC* dc, const CKTLookCaptionButtonState& button)
{
    if (dc == nullptr) return;
    const CRect rect = button.rect;
    const bool active = button.pushed || button.highlighted;
    // Follows whichever fill is used below, so that the glyph variant can be chosen to contrast
    // with it.
    COLORREF face = m_clrDockScrollButtonFace;
    if (button.pushed && button.highlighted) {
        FillWith(dc, rect, m_brHighlightPressed);
        face = m_clrHighlightPressed;
    } else if (active) {
        FillWith(dc, rect, m_brHighlight);
        face = m_clrHighlight;
    } else {
        dc->FillSolidRect(rect, face);
    }
    if (button.glyph != -1) {
        // This glyph is drawn at the size CMenuGlyphs reports, not at the scaled size used for
        // caption buttons.
        const CSize size = CMenuGlyphs::GlyphSize();
        const CPoint point(rect.left + (rect.Width() - size.cx) / 2, rect.top + (rect.Height() - size.cy) / 2);
        CMenuGlyphs::DrawAt(dc, button.glyph, point, CMenuGlyphs::VariantForBackground(face, TRUE));
    }
    COLORREF frame = m_clrButtonFrame;
    // A look without a pressed-border colour falls back to the highlight border.
    if (active) frame = m_clrPressedBorder != kNoColor ? m_clrPressedBorder : m_clrHighlightBorder;
    dc->Draw3dRect(rect, frame, frame);
}

// The caller's rect ends up one pixel smaller on each side, ready for the content inside the first
// outline.
void CKTVisualManagerXP::DrawPopupWindowCaption(CDC* dc, CRect& rect, int corner)
{
    if (dc == nullptr) return;
    auto outline = [&](const CRect& box, COLORREF color, int size) {
        CPen pen(PS_SOLID, 1, color);
        CPen* oldPen = dc->SelectObject(&pen);
        // With a null brush RoundRect draws just the outline and keeps what is already inside.
        CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
        dc->RoundRect(box.left, box.top, box.right, box.bottom, size, size);
        dc->SelectObject(oldPen);
        if (oldBrush != nullptr) dc->SelectObject(oldBrush->GetSafeHandle());
    };
    // The outer corner is one larger than the inner one, so the two curves stay close together.
    outline(rect, m_clrMenuBorder, corner + 1);
    rect.DeflateRect(1, 1);
    outline(rect, m_clrMenuFace, corner);
}

void CKTVisualManagerXP::DrawPopupWindowButtonBackground(CDC* dc, CRect rect, CWnd* popup, CWnd* button, BOOL pushed,
                                                         BOOL highlighted)
{
    // An idle button goes to the base class even outside basic colour mode.
    if (IsBasicColorMode() || !(pushed || highlighted)) {
        CKTVisualManager::DrawPopupWindowButtonBackground(dc, rect, popup, button, pushed, highlighted);
        return;
    }
    // Pushed and highlighted together give the pressed colour; one of them alone gives the
    // highlight.
    if (dc != nullptr) dc->FillSolidRect(rect, pushed && highlighted ? m_clrHighlightPressed : m_clrHighlight);
}

void CKTVisualManagerXP::DrawPopupWindowButtonBorder(CDC* dc, CRect& rect, CWnd* button, BOOL pushed,
                                                     BOOL highlighted, BOOL focused)
{
    if (IsBasicColorMode()) {
        CKTVisualManager::DrawPopupWindowButtonBorder(dc, rect, button, pushed, highlighted, focused);
        return;
    }
    // Focus alone is enough for a border, though it doesn't change the background.
    if (dc != nullptr && (pushed || highlighted || focused)) {
        dc->Draw3dRect(rect, m_clrHighlightBorder, m_clrHighlightBorder);
    }
}
