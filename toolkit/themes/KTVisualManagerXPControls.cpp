// The flat look's control parts: combo and edit borders, list items, spin
// buttons, calculator keys, splitters, status panes and breadcrumb items.
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

#include "toolkit/controls/KTComboBox.h"
#include "toolkit/controls/KTSpinButtonCtrl.h"
#include "toolkit/themes/KTRibbonComboDrop.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTClearButtonLookQueries.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTVisualManagerXP.h"

namespace {

using ktlook::kNoColor;
constexpr int kControlGlyphArrowDown = 0, kControlGlyphArrowRight = 1, kControlGlyphArrowUp = 7, kGlyphArrowLeft = 9;
// Bit masks that DrawStatusBarPaneBorder tests against a pane's style; kPaneNoBorders wins when
// both bits are set.
constexpr UINT kPaneNoBorders = 0x100, kPanePopOut = 0x200;
constexpr int kPopOutLightPercent = 105;



// On glass the fill and the frame go through CKTDrawManager in one call; elsewhere plain GDI calls
// do the work. A frame of kNoColor asks for the face alone.
void FaceAndFrame(CDC* dc, const CRect& rect, COLORREF face, COLORREF frame)
{
    if (CKTDrawOnGlass::IsDrawOnGlass()) {
        CKTDrawManager draw(*dc);
        draw.PaintFrameRect(rect, face, frame);
        return;
    }
    dc->FillSolidRect(rect, face);
    // Draw3dRect takes real colors, so the kNoColor marker has to be kept away from it here.
    if (frame != kNoColor) dc->Draw3dRect(rect, frame, frame);
}

}  // namespace

// Pressed outranks hot, and hot counts only while the button is enabled. A disabled button that is
// reported as pressed still gets the pressed fill, but keeps the light gray arrow. The arrow color
// is otherwise picked against the face just painted, so face and glyph have to change together.
void CKTVisualManagerXP::DrawComboDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot, CWnd* button)
{
    if (dc == nullptr) return;
    if (IsHighContrast()) {
        CKTVisualManager::DrawComboDropButton(dc, rect, disabled, pressed, hot, button);
        return;
    }
    const COLORREF oldText = dc->GetTextColor();
    const bool highlighted = hot && !disabled;
    // This gray survives only for a disabled button; both branches below replace it when the
    // button is enabled.
    COLORREF glyph = RGB(192, 192, 192);
    if (pressed || highlighted) {
        FillWith(dc, rect, pressed ? m_brHighlightPressed : m_brHighlight);
        // A combo box control's button is framed whole; a bar's only parted from its field.
        if (dynamic_cast<CKTComboBox*>(button) != nullptr)
            KTFrameRect(dc, rect, m_clrHighlightBorder);
        else
            KTDrawLine(dc, CPoint(rect.left, rect.top), CPoint(rect.left, rect.bottom), m_penHighlightBorder,
                       m_clrHighlightBorder);
        if (!disabled) glyph = KTGlyphColorFor(pressed ? m_clrHighlightPressed : m_clrHighlight);
    } else {
        // A disabled button leaves a one-pixel rim unpainted: a 16 by 20 rectangle is filled as 14
        // by 18. The arrow is then placed in the smaller rectangle, which has the same center.
        if (disabled) rect.DeflateRect(1, 1);
        // A ribbon edit's enabled button takes the menu face for its face and frame.
        const bool ribbonEdit = !disabled && KTRibbonComboBeingDrawn() != nullptr;
        const COLORREF face = ribbonEdit ? m_clrMenuFace : globalData.clrBarFace;
        // Three cases: a disabled button has no frame, a ribbon edit's button is framed in its own
        // face color so no edge shows, and any other is framed in clrBarWindow.
        FaceAndFrame(dc, rect, face, disabled ? kNoColor : ribbonEdit ? m_clrMenuFace : globalData.clrBarWindow);
        if (!disabled) glyph = KTGlyphColorFor(face);
    }
    DrawMenuGlyph(dc, rect, kControlGlyphArrowDown, glyph);
    // The caller's text color is put back, so the drawing above cannot alter text that is drawn
    // later on the same dc.
    dc->SetTextColor(oldText);
}

// Outside high contrast and glass, a combo box at rest gets no border at all. Where a border is
// drawn, disabled outranks hot and pressed in the choice of color.
void CKTVisualManagerXP::DrawComboBoxBorder(CDC* dc, CRect rect, BOOL disabled, BOOL hot, BOOL pressed)
{
    if (dc == nullptr) return;
    if (!hot && !pressed && !IsHighContrast() && !CKTDrawOnGlass::IsDrawOnGlass()) return;
    // The border sits one pixel inside the given rectangle, so the outermost pixels stay as they
    // were.
    rect.DeflateRect(1, 1);
    // The separator color is left only for an enabled combo box at rest, which gets this far only
    // in high contrast or on glass.
    COLORREF color = m_clrSeparator;
    if (disabled) color = globalData.clrBtnShadow;
    else if (hot || pressed) color = m_clrHighlightBorder;
    KTFrameRect(dc, rect, color);
}

// The sunken flag alone decides whether this look draws a frame; the disabled flag matters only to
// the base class in high contrast.
void CKTVisualManagerXP::DrawEditBoxBorder(CDC* dc, CRect rect, BOOL disabled, BOOL sunken)
{
    if (IsHighContrast()) {
        CKTVisualManager::DrawEditBoxBorder(dc, rect, disabled, sunken);
        return;
    }
    // A hot edit box gets the highlight frame; a normal one none.
    if (dc != nullptr && sunken) dc->Draw3dRect(rect, m_clrHighlightBorder, m_clrHighlightBorder);
}

// Paints the item's background and returns the color for its text, so the caller draws the text
// afterwards. A plain item is filled with the window brush and paired with the window text color;
// a focused or selected one gets a highlight fill, a border and the button text color.
COLORREF CKTVisualManagerXP::DrawComboBoxItem(CDC* dc, CWnd* combo, int index, CRect rect, BOOL selected, BOOL focused)
{
    if (IsHighContrast()) return CKTVisualManager::DrawComboBoxItem(dc, combo, index, rect, selected, focused);
    if (dc == nullptr) return globalData.clrBtnText;
    CBrush* brush = nullptr;
    // Focus and selection give four cases: both take the pressed brush, focus alone the checked
    // brush, selection alone the ordinary highlight, and neither leaves the brush null for the
    // plain fill below.
    if (focused) brush = selected ? &m_brHighlightPressed : &m_brHighlightChecked;
    else if (selected) brush = &m_brHighlight;
    if (brush == nullptr) {
        ::FillRect(dc->GetSafeHdc(), &rect, globalData.brWindow);
        return globalData.clrWindowText;
    }
    FillWithBrushColor(dc, rect, brush, nullptr);
    dc->Draw3dRect(rect, m_clrHighlightBorder, m_clrHighlightBorder);
    return globalData.clrBtnText;
}

// DrawSpinButton calls this for each half that is neither pressed nor hot, so the rectangle is
// usually half a control. The frame is therefore drawn around that half and not around the whole
// spin button.
void CKTVisualManagerXP::FillSpinButton(CDC* dc, CWnd* spin, CRect rect, BOOL disabled)
{
    if (dc == nullptr) return;
    // A spin control that shows its parent's background under the arrows is left unfilled.
    const auto* control = dynamic_cast<const CKTSpinButtonCtrl*>(spin);
    // The cast gives null for a null window or one of another class, and those are filled as
    // usual. The transparent flag counts only once the control has a window.
    if (control != nullptr && control->GetSafeHwnd() != nullptr && control->m_bTransparent) return;
    if (CKTDrawOnGlass::IsDrawOnGlass()) {
        CKTDrawManager draw(*dc);
        draw.PaintFrameRect(rect, disabled ? globalData.clrBtnFace : globalData.clrBarFace, globalData.clrBarHilite);
        return;
    }
    ::FillRect(dc->GetSafeHdc(), &rect, disabled ? globalData.brBtnFace : globalData.brBarFace);
    dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarHilite);
}

// The state packs several flags. The low two bits name the pressed half (1 the first, 2 the
// second), 4 and 8 mark the first or second half as hot, and 0x10 means disabled. The first half
// holds the up or right arrow, the second the down or left one. State 6, for example, draws the
// second half pressed and the first half hot.
void CKTVisualManagerXP::DrawSpinButton(CDC* dc, CRect rect, int state, BOOL horizontal, CWnd* window)
{
    constexpr int kFirstHot = 4, kSecondHot = 8, kDisabled = 0x10;
    if (dc == nullptr) return;
    CRect halves[2] = {rect, rect};
    int glyphs[2] = {kControlGlyphArrowUp, kControlGlyphArrowDown};
    if (horizontal) {
        // The second half ends exactly where the first begins, so no column is lost when the width
        // is odd. A rectangle from 0 to 21 gives the first half 11 to 21 and the second 0 to 11.
        halves[0].left = rect.right - rect.Width() / 2;
        halves[1].right = halves[0].left;
        const bool rightToLeft = window != nullptr && window->GetSafeHwnd() != nullptr &&
                                 (::GetWindowLong(window->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
        // In a right-to-left window only the arrows trade places; the two rectangles are split the
        // same way as before.
        glyphs[0] = rightToLeft ? kGlyphArrowLeft : kControlGlyphArrowRight;
        glyphs[1] = rightToLeft ? kControlGlyphArrowRight : kGlyphArrowLeft;
    } else {
        // Stacked halves share their edge too, and the lower one takes the odd row: a height of 21
        // splits into 10 and 11.
        halves[0].bottom = rect.top + rect.Height() / 2;
        halves[1].top = halves[0].bottom;
    }
    // Turns the low two bits into an index: 1 becomes 0, 2 becomes 1, and 0 becomes -1. The value
    // 3 becomes 2, which matches neither half, so nothing is drawn as pressed.
    const int pressedHalf = (state & 3) - 1;
    // Should both hot bits be set, the first half wins, so at most one half is hot.
    const int hotHalf = (state & kFirstHot) ? 0 : (state & kSecondHot) ? 1 : -1;
    const bool disabled = (state & kDisabled) != 0;
    for (int half = 0; half < 2; ++half) {
        // Follows the color painted under the arrow, so that KTGlyphColorFor can choose a glyph
        // color to suit it. A disabled button ignores it and uses a fixed gray.
        COLORREF face = globalData.clrBarFace;
        if (half == pressedHalf || half == hotHalf) {
            const bool pressed = half == pressedHalf;
            FillWith(dc, halves[half], pressed ? m_brHighlightPressed : m_brHighlight);
            face = pressed ? m_clrHighlightPressed : m_clrHighlight;
        } else {
            FillSpinButton(dc, window, halves[half], disabled);
        }
        DrawMenuGlyph(dc, halves[half], glyphs[half], disabled ? RGB(128, 128, 128) : KTGlyphColorFor(face));
    }
    // The border waits until both halves and their arrows are done, so nothing the loop paints can
    // cover it. A half that is pressed but not hot has no highlight border.
    if (hotHalf >= 0) KTFrameRect(dc, halves[hotHalf], m_clrHighlightBorder);
}

// The state is compared as a whole value and not as bits, so any value other than 1 or 2 counts as
// normal. Only a normal key is checked for the kind that has its own fill. Other normal keys get
// just the border, over whatever background the caller has painted.
void CKTVisualManagerXP::DrawCalculatorButton(CDC* dc, CRect rect, void* button, int state, int kind)
{
    constexpr int kPressed = 1, kHighlighted = 2, kCheckedKind = 14;
    if (IsBasicColorMode()) {
        CKTVisualManager::DrawCalculatorButton(dc, rect, button, state, kind);
        return;
    }
    if (dc == nullptr) return;
    if (state == kPressed) {
        ::FillRect(dc->GetSafeHdc(), &rect, m_brHighlightPressed);
        // The color stays set on the dc after the return, so it applies to the key's label if the
        // caller draws it next. The other states leave the text color alone.
        dc->SetTextColor(globalData.clrWindow);
    } else if (state == kHighlighted) {
        ::FillRect(dc->GetSafeHdc(), &rect, m_brHighlight);
    } else if (kind == kCheckedKind) {
        ::FillRect(dc->GetSafeHdc(), &rect, m_brHighlightChecked);
    }
    dc->Draw3dRect(rect, m_clrHighlightBorder, m_clrHighlightBorder);
}

// The result tells the caller whether the display was painted; it is FALSE only when there is no
// dc.
BOOL CKTVisualManagerXP::FillCalculatorDisplay(CDC* dc, CRect rect)
{
    if (dc == nullptr) return FALSE;
    ::FillRect(dc->GetSafeHdc(), &rect, globalData.brWindow);
    dc->Draw3dRect(rect, m_clrHighlightBorder, m_clrHighlightBorder);
    return TRUE;
}

// Draws at most two nested one-pixel rings. A width of 1 gives the shadow ring alone, and 2 or
// more adds a face-colored ring inside it. A width of 5 still gives two rings, and the area within
// them is not painted.
void CKTVisualManagerXP::DrawSplitterBorder(CDC* dc, CRect rect, int width)
{
    if (dc == nullptr || width <= 0) return;
    dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarShadow);
    if (width < 2) return;
    rect.DeflateRect(1, 1);
    dc->Draw3dRect(rect, globalData.clrBarFace, globalData.clrBarFace);
}

// Only the outline is drawn; the inside of the box keeps what is already on the dc.
void CKTVisualManagerXP::DrawSplitterBox(CDC* dc, CRect rect)
{
    if (dc != nullptr) dc->Draw3dRect(rect, globalData.clrBarFace, globalData.clrBarFace);
}

void CKTVisualManagerXP::DrawStatusBarPaneBorder(CDC* dc, CWnd*, CRect rect, UINT, UINT style)
{
    // This test comes before the pop-out one, so a pane without borders is not lightened either,
    // even with both bits set.
    if (dc == nullptr || (style & kPaneNoBorders) != 0) return;
    if ((style & kPanePopOut) != 0) {
        CKTDrawManager draw(*dc);
        // This works on the pixels already in the pane, so the background has to be painted before
        // this call. The border comes after it and so keeps its exact color.
        draw.LightenRectPixels(rect, kPopOutLightPercent);
    }
    dc->Draw3dRect(rect, m_clrPaneBorder, m_clrPaneBorder);
}

// Draws a lit state as an outline with gradients inside. The breadcrumb fill methods pass their
// state straight in. The state must equal one of three values exactly; any other one, including a
// combination of bits such as 65, returns before anything is drawn and leaves the background
// showing.
void CKTVisualManagerXP::DrawThemedControlFrame(CDC* dc, CWnd*, CRect rect, int state)
{
    constexpr int kSelected = 1, kHot = 64, kOtherHot = 2048;
    if (dc == nullptr) return;
    COLORREF line = kNoColor;
    switch (state) {
    case kSelected: line = RGB(44, 98, 139); break;
    case kHot: line = RGB(60, 127, 177); break;
    case kOtherHot: line = RGB(142, 143, 143); break;
    default: return;
    }
    CPen pen(PS_SOLID, 1, line);
    CPen* old = dc->SelectObject(&pen);
    // The outline reaches outside the rectangle on three sides: one row above the top, and onto
    // the right and bottom coordinates, which a fill of the rectangle leaves out. For 0, 0, 20, 10
    // it runs over x 0 to 20 and y -1 to 10, so the caller's clip has to leave room for it.
    dc->MoveTo(rect.left, rect.top - 1);
    dc->LineTo(rect.left, rect.bottom);
    dc->LineTo(rect.right, rect.bottom);
    dc->LineTo(rect.right, rect.top - 1);
    dc->LineTo(rect.left, rect.top - 1);
    // The local pen must be out of the dc before it is destroyed at the end of the method, since
    // GDI does not delete a pen that is still selected.
    dc->SelectObject(old);
    // Only the left outline lies within the rectangle, so only the left side has to move in to
    // keep the gradients off the outline.
    rect.left += 1;
    CKTDrawManager draw(*dc);
    if (state == kOtherHot) {
        draw.FillTwoBandGradient(rect, RGB(242, 242, 242), RGB(234, 234, 234), RGB(220, 220, 220), RGB(207, 207, 207));
        draw.DrawTwoBandGradientFrame(rect, RGB(252, 252, 252), RGB(250, 250, 250), RGB(246, 246, 246),
                                      RGB(243, 243, 243));
    } else if (state == kHot) {
        draw.FillTwoBandGradient(rect, RGB(234, 246, 253), RGB(215, 239, 252), RGB(189, 230, 253), RGB(166, 217, 244));
        draw.DrawTwoBandGradientFrame(rect, RGB(250, 253, 254), RGB(245, 251, 254), RGB(238, 249, 254),
                                      RGB(232, 245, 252));
    } else {
        // The selected state works from the outside in: a dark frame, a lighter one, then the
        // fill. Only left and top move in between the steps, so the frames stay visible along
        // those two sides and the item looks pressed. Starting from 0, 0, 20, 10, the fill covers
        // 3, 2, 20, 10.
        draw.DrawTwoBandGradientFrame(rect, RGB(104, 135, 153), RGB(110, 141, 159), RGB(96, 134, 157),
                                      RGB(82, 126, 152));
        dc->SetPixel(rect.left, rect.top, RGB(90, 120, 138));
        rect.left += 1;
        rect.top += 1;
        draw.DrawTwoBandGradientFrame(rect, RGB(145, 178, 169), RGB(166, 199, 217), RGB(145, 190, 214),
                                      RGB(123, 178, 208));
        rect.left += 1;
        rect.top += 1;
        draw.FillTwoBandGradient(rect, RGB(194, 228, 246), RGB(194, 228, 246), RGB(169, 217, 242), RGB(144, 203, 235));
    }
}

// The button's state is read from its window by messages, and a missing window reads as a plain
// enabled button. Disabled outranks pressed or checked, which outranks hot or focused, which
// outranks the default button's frame. The text color is both input and output: the caller's value
// stands unless high contrast or a dark face replaces it.
void CKTVisualManagerXP::DrawButtonBackground(CDC* dc, CRect rect, CWnd* button, COLORREF& text)
{
    if (dc == nullptr) return;
    const HWND handle = button != nullptr ? button->GetSafeHwnd() : nullptr;
    const LRESULT state = handle != nullptr ? ::SendMessage(handle, BM_GETSTATE, 0, 0) : 0;
    const bool pushed = (state & BST_PUSHED) != 0, hot = (state & BST_HOT) != 0, focused = (state & BST_FOCUS) != 0;
    const bool checked = handle != nullptr && ::SendMessage(handle, BM_GETCHECK, 0, 0) == BST_CHECKED;
    // The low four bits of a button's style hold its type as a number and not as separate flags,
    // so they are masked out and compared whole.
    const bool isDefault = handle != nullptr && (::GetWindowLong(handle, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON;
    const bool disabled = handle != nullptr && !::IsWindowEnabled(handle);
    COLORREF face = globalData.clrBarFace;
    CBrush* tint = nullptr;
    COLORREF frame = globalData.clrBarDkShadow;
    if (disabled) {
        frame = globalData.clrBarShadow;
    } else if ((pushed && hot) || checked) {
        // A held button counts as pressed only while the pointer is over it. When the pointer is
        // dragged off, it drops to the highlight look if it has the focus.
        tint = &m_brHighlightPressed;
        face = m_clrHighlightPressed;
        frame = m_clrHighlightBorder;
    } else if (hot || focused) {
        tint = &m_brHighlight;
        face = m_clrHighlight;
        frame = m_clrHighlightBorder;
    } else if (isDefault) {
        frame = m_clrHighlightBorder;
    }
    if (tint != nullptr) {
        FillWith(dc, rect, *tint);
        KTFrameRect(dc, rect, frame);
    } else if (CKTDrawOnGlass::IsDrawOnGlass()) {
        CKTDrawManager draw(*dc);
        draw.PaintFrameRect(rect, globalData.clrBarFace, frame);
    } else {
        ::FillRect(dc->GetSafeHdc(), &rect, globalData.brBarFace);
        dc->Draw3dRect(rect, frame, frame);
    }
    if (IsHighContrast()) {
        text = CKTDrawManager::ContrastGray(face, kNoColor, 0);
    } else if (GetRValue(face) <= 128 || GetGValue(face) <= 128 || GetBValue(face) <= 128) {
        // One channel at 128 or below is enough to count as a dark face: 255, 200, 100 gets white
        // text because of its blue, while 240, 240, 240 keeps the caller's color.
        text = RGB(255, 255, 255);
    }
}

COLORREF CKTVisualManagerXP::GetSliderTickColor(CWnd* slider, BOOL hot, BOOL pressed, BOOL disabled)
{
    if (IsBasicColorMode() || disabled) return CKTVisualManager::GetSliderTickColor(slider, hot, pressed, disabled);
    return hot || pressed ? m_clrHighlightBorder : globalData.clrBarShadow;
}

// A TRUE result means the background has been painted. The glyph color is written only for the
// pressed state, so the caller must set it beforehand for the others.
BOOL CKTVisualManagerXP::DrawEditClearButton(CDC* dc, CRect rect, CWnd* edit, int state, COLORREF& glyphColor)
{
    constexpr int kPressed = 1, kHighlighted = 2;
    // Only a flat button takes this look's highlight; any other keeps the base face.
    if (IsBasicColorMode() || !KTIsFlatButtonEdit(edit))
        return CKTVisualManager::DrawEditClearButton(dc, rect, edit, state, glyphColor);
    if (dc == nullptr) return FALSE;
    if (state == kPressed || state == kHighlighted) {
        ::FillRect(dc->GetSafeHdc(), &rect,
                   static_cast<HBRUSH>((state == kPressed ? m_brHighlightPressed : m_brHighlight).GetSafeHandle()));
        // The border is one pixel larger than the fill at the top, right and bottom, but not at
        // the left. A button at 80, 2, 96, 18 is framed at 80, 1, 97, 19, so the caller's clip
        // must allow for the extra pixel.
        CRect frame = rect;
        frame.top -= 1;
        frame.right += 1;
        frame.bottom += 1;
        dc->Draw3dRect(frame, m_clrHighlightBorder, m_clrHighlightBorder);
        if (state == kPressed) {
            dc->SetTextColor(globalData.clrWindow);
            glyphColor = globalData.clrWindow;
        }
        return TRUE;
    }
    ::FillRect(dc->GetSafeHdc(), &rect, globalData.brBarFace);
    dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarHilite);
    return TRUE;
}

// Highlighted comes first, then active and enabled, then the resting look, both on glass and off
// it. The pushed bit only changes the shade of a highlighted button, so a button held with the
// pointer elsewhere does not look pressed.
void CKTVisualManagerXP::DrawClearButton(CDC* dc, CWnd* button, CRect rect)
{
    if (IsBasicColorMode()) {
        CKTVisualManager::DrawClearButton(dc, button, rect);
        return;
    }
    if (dc == nullptr) return;
    const HWND handle = button != nullptr ? button->GetSafeHwnd() : nullptr;
    const LRESULT state = handle != nullptr ? ::SendMessage(handle, BM_GETSTATE, 0, 0) : 0;
    const bool pushed = (state & BST_PUSHED) != 0, highlighted = (state & BST_HOT) != 0;
    const CKTClearButtonLookQueries* queries = CKTClearButtonLookQueries::Of(button);
    // The checks run left to right, so a button without the query interface is never asked whether
    // it is active and simply counts as inactive.
    const bool activeAndEnabled = queries != nullptr && queries->IsActive() && ::IsWindowEnabled(handle);
    CKTDrawManager draw(*dc);
    if (CKTDrawOnGlass::IsDrawOnGlass()) {
        // On glass the cases only choose colors, and one PaintFrameRect call paints the result.
        // The resting face is a single flat color here instead of the gradient used below.
        COLORREF fill = activeAndEnabled ? m_clrMenuFace : globalData.clrBarFace;
        COLORREF frame = kNoColor;
        if (highlighted) {
            fill = GetToolbarSliderColor(pushed);
            frame = m_clrHighlightBorder;
        }
        draw.PaintFrameRect(rect, fill, frame);
        return;
    }
    if (highlighted) {
        FillWith(dc, rect, pushed ? m_brHighlightPressed : m_brHighlight);
        dc->Draw3dRect(rect, m_clrHighlightBorder, m_clrHighlightBorder);
    } else if (activeAndEnabled) {
        draw.PaintFrameRect(rect, m_clrMenuFace, kNoColor);
    } else {
        draw.PaintLinearGradient(rect, globalData.clrBarFace, globalData.clrBarHilite, TRUE);
    }
}

void CKTVisualManagerXP::DrawProgressBarChunk(CDC* dc, CRect rect, COLORREF ownColor, BOOL toolkitColors,
                                              BOOL onGlass)
{
    // This look paints the chunk only when the bar uses the toolkit's colors and has none of its
    // own; a color other than kNoColor always goes to the base class.
    if (IsBasicColorMode() || !toolkitColors || ownColor != kNoColor) {
        CKTVisualManager::DrawProgressBarChunk(dc, rect, ownColor, toolkitColors, onGlass);
        return;
    }
    if (dc == nullptr) return;
    if (onGlass) {
        CKTDrawManager draw(*dc);
        draw.PaintFrameRect(rect, globalData.clrBarDkShadow, kNoColor);
    } else {
        dc->FillSolidRect(rect, globalData.clrBarDkShadow);
    }
}

// The disabled flag changes only the arrow, which turns mid gray; a button passed as both disabled
// and hot still gets the highlight. Pressed picks the fill ahead of hot, but the border depends on
// hot alone and is drawn last, over the arrow.
void CKTVisualManagerXP::DrawDateTimeDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot,
                                                CWnd*)
{
    if (dc == nullptr) return;
    if (pressed || hot) {
        FillWith(dc, rect, pressed ? m_brHighlightPressed : m_brHighlight);
    } else if (CKTDrawOnGlass::IsDrawOnGlass()) {
        CKTDrawManager draw(*dc);
        draw.PaintFrameRect(rect, globalData.clrBarFace, globalData.clrBarHilite);
    } else {
        dc->FillSolidRect(rect, globalData.clrBarFace);
        dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarHilite);
    }
    DrawMenuGlyph(dc, rect, kControlGlyphArrowDown, disabled ? RGB(128, 128, 128) : KTGlyphColorFor(globalData.clrBarFace));
    if (hot) dc->Draw3dRect(rect, m_clrHighlightBorder, m_clrHighlightBorder);
}

// Returns the text color for the item. A disabled item is settled first, so focus and selection do
// not show on it. An enabled item with neither is not painted at all, unlike in DrawComboBoxItem,
// so the list's background must already be there.
COLORREF CKTVisualManagerXP::DrawListBoxItem(CDC* dc, CWnd* listBox, CRect rect, BOOL itemEnabled, BOOL focused,
                                             BOOL selected)
{
    if (IsBasicColorMode()) return CKTVisualManager::DrawListBoxItem(dc, listBox, rect, itemEnabled, focused, selected);
    if (dc == nullptr) return globalData.clrBtnText;
    if (!itemEnabled) {
        dc->FillSolidRect(rect, globalData.clrBarLight);
        return globalData.clrGrayText;
    }
    CBrush* brush = nullptr;
    if (focused) brush = selected ? &m_brHighlightPressed : &m_brHighlightChecked;
    else if (selected) brush = &m_brHighlight;
    if (brush != nullptr) {
        FillWith(dc, rect, *brush);
        dc->Draw3dRect(rect, m_clrHighlightBorder, m_clrHighlightBorder);
    }
    return globalData.clrBtnText;
}

// ---- breadcrumb ----

namespace {

// These equal the states DrawThemedControlFrame switches on (1, 64 and 2048), which is why the
// fill methods can pass a state on with a mere cast. Change both sets together.
constexpr UINT kCrumbSelected = 0x1, kCrumbHot = 0x40, kCrumbOtherHot = 0x800;

// Compares whole values, just as DrawThemedControlFrame does, so a combined state such as 0x41
// gets neither the lit background nor the black text.
bool IsLitCrumb(UINT state) { return state == kCrumbSelected || state == kCrumbHot || state == kCrumbOtherHot; }

}  // namespace

// An item with its own color goes to the base class. Otherwise an unlit state paints nothing,
// since DrawThemedControlFrame ignores it.
void CKTVisualManagerXP::FillBreadcrumbItem(CDC* dc, CRect rect, UINT state, COLORREF color)
{
    if (IsBasicColorMode() || color != kNoColor) CKTVisualManager::FillBreadcrumbItem(dc, rect, state, color);
    else DrawThemedControlFrame(dc, nullptr, rect, static_cast<int>(state));
}

// The arrow shows 0x800 as 0x40, so it takes the blue hot gradient in the state where the item
// itself is drawn in gray.
void CKTVisualManagerXP::FillBreadcrumbArrow(CDC* dc, CRect rect, UINT state, COLORREF color)
{
    if (IsBasicColorMode() || color != kNoColor) CKTVisualManager::FillBreadcrumbArrow(dc, rect, state, color);
    else DrawThemedControlFrame(dc, nullptr, rect, static_cast<int>(state == kCrumbOtherHot ? kCrumbHot : state));
}

void CKTVisualManagerXP::FillBreadcrumbHighlight(CDC* dc, CRect rect, UINT state, COLORREF color)
{
    if (IsBasicColorMode() || color != kNoColor) CKTVisualManager::FillBreadcrumbHighlight(dc, rect, state, color);
    else DrawThemedControlFrame(dc, nullptr, rect, static_cast<int>(state));
}

// The lit backgrounds are light gradients, so text on them is made black. An explicit color is
// kept, and an unlit item passes kNoColor on for the base class to deal with.
void CKTVisualManagerXP::DrawBreadcrumbItemText(CDC* dc, CWnd* breadcrumb, const CString& text, CRect rect,
                                                UINT state, COLORREF color)
{
    if (!IsBasicColorMode() && color == kNoColor && IsLitCrumb(state)) color = RGB(0, 0, 0);
    CKTVisualManager::DrawBreadcrumbItemText(dc, breadcrumb, text, rect, state, color);
}

void CKTVisualManagerXP::DrawBreadcrumbArrow(CDC* dc, CWnd* window, CRect rect, UINT state, COLORREF color)
{
    if (!IsBasicColorMode() && color == kNoColor && IsLitCrumb(state)) color = RGB(0, 0, 0);
    CKTVisualManager::DrawBreadcrumbArrow(dc, window, rect, state, color);
}

void CKTVisualManagerXP::DrawBreadcrumbOverflowMark(CDC* dc, CWnd* window, CRect rect, UINT state, COLORREF color)
{
    if (!IsHighContrast() && (IsLitCrumb(state) || color != kNoColor)) color = RGB(0, 0, 0);
    CKTVisualManager::DrawBreadcrumbOverflowMark(dc, window, rect, state, color);
}
