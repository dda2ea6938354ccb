// The 2012 studio look's push buttons, check-box size, expando buttons,
// control borders and static frames, the clear and spin buttons inside
// edits, the control background, the MDI client, the print-preview page
// border and the calculator. Outside normal colour mode the earlier looks
// draw.
#include "platform/afxframe/CMDIFrameWnd.h"
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/controls/KTCalculator.h"
#include "toolkit/controls/KTComboBox.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/controls/KTIPAddressCtrl.h"
#include "toolkit/controls/KTSpinButtonCtrl.h"
#include "toolkit/controls/KTStatic.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTClearButtonLookQueries.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

// Draws and measures dialog controls from the theme's brushes, its colour members and the shared
// globalData colours. Nearly every method first tests the colour mode, and the drawing ones a null
// device context, before passing the call to an earlier look; some also pass on the blue variant.
// State comes from the window itself, through its styles, button messages or the toolkit class
// found by dynamic_cast, so a plain window works with fewer details. Where a glyph is drawn, the
// colour beneath it is chosen first because the glyph's shade depends on it.
constexpr int kDlgCheckBoxSide = 13;
constexpr int kDlgGlyphUp = 7, kDlgGlyphDown = 0, kDlgGlyphRight = 1, kDlgGlyphLeft = 9;
constexpr int kDlgGlyphLargeUp = 24, kDlgGlyphLargeDown = 13;
// Bits of the spin button's state argument; its two lowest bits hold the number of the pressed
// half.
constexpr int kDlgSpinFirstHot = 0x4, kDlgSpinSecondHot = 0x8, kDlgSpinDisabled = 0x10;
// The first two are values of a calculator key's kind, the third a value of its command, so they
// are compared with different arguments.
constexpr int kDlgKeyPressed = 1, kDlgKeyHot = 2, kDlgKeyEquals = 14;

// A missing window or one without a handle counts as enabled, so callers get the normal colours
// for it.
bool DlgEnabled(CWnd* window) { return window == nullptr || window->GetSafeHwnd() == nullptr || window->IsWindowEnabled(); }

// The focus is on the window or on a window inside it.
bool DlgHasFocusInside(CWnd* window)
{
    const HWND handle = window != nullptr ? window->GetSafeHwnd() : nullptr;
    const HWND focus = ::GetFocus();
    return handle != nullptr && focus != nullptr && (focus == handle || ::IsChild(handle, focus));
}

// On glass the draw manager does the painting, with COLORREF(-1) in the place of the part that is
// not wanted: the frame here, the fill in DlgFrame.
void DlgFill(CDC* dc, const CRect& rect, COLORREF color)
{
    if (ktlook::OnGlass()) CKTDrawManager(*dc).PaintFrameRect(rect, color, COLORREF(-1));
    else dc->FillSolidRect(rect, color);
}

void DlgFrame(CDC* dc, const CRect& rect, COLORREF color)
{
    if (ktlook::OnGlass()) CKTDrawManager(*dc).PaintFrameRect(rect, COLORREF(-1), color);
    else dc->Draw3dRect(rect, color, color);
}

// Reads the colour back out of a brush so that a glyph can be matched to it. A brush that was not
// created, or can't be queried, gives black.
COLORREF DlgBrushColor(CBrush& brush)
{
    LOGBRUSH info{};
    return brush.GetSafeHandle() != nullptr && brush.GetLogBrush(&info) ? info.lbColor : COLORREF(0);
}

}  // namespace

// ---- check boxes and expando buttons ----

void CKTVisualManagerVS2012::GetCheckBoxSize(CSize& size)
{
    if (!IsNormalColorMode()) {
        CKTVisualManagerVS2010::GetCheckBoxSize(size);
        return;
    }
    // The side is given for 96 DPI and scaled to the window being painted. MulDiv rounds to the
    // nearest whole number: 120 DPI gives 16.25 and so 16, 144 DPI gives 19.5 and so 20.
    const int side = ::MulDiv(kDlgCheckBoxSide, globalUtils.GetWindowDpi(KTPaintingWindow()), 96);
    size = CSize(side, side);
}

void CKTVisualManagerVS2012::GetExpandoButtonSize(CSize& size)
{
    if (!IsNormalColorMode()) {
        CKTVisualManagerVS2010::GetExpandoButtonSize(size);
        return;
    }
    const CSize glyph = CMenuGlyphs::GlyphSize();
    // Twice the menu glyph each way, which leaves half a glyph of room on every side of the arrow
    // for the ellipse: a 9 by 9 glyph would give an 18 by 18 button.
    size = CSize(2 * glyph.cx, 2 * glyph.cy);
}

void CKTVisualManagerVS2012::DrawExpandoButton(CDC* dc, CRect rect, BOOL expanded, BOOL hot, BOOL pressed,
                                               BOOL enabled)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawExpandoButton(dc, rect, expanded, hot, pressed, enabled);
        return;
    }
    // These are the disabled colours. Hot and pressed are looked at only when the button is
    // enabled, and pressed wins over hot.
    COLORREF fill = globalData.clrBarFace, outline = globalData.clrBarShadow;
    if (enabled) {
        outline = globalData.clrBarDkShadow;
        if (pressed) {
            fill = m_clrHighlightPressed;
        } else if (hot) {
            fill = m_clrHighlight;
            outline = IsBlue() ? m_clrHighlightBorder : m_clrHighlightPressed;
        } else {
            fill = IsDark() ? globalData.clrBarFace : RGB(255, 255, 255);
        }
    }
    CKTDrawManager(*dc).PaintEllipse(rect, fill, outline);
    // An expanded group shows the up arrow and a collapsed one the down arrow, in a shade chosen
    // to suit the fill just painted.
    CMenuGlyphs::DrawCentered(dc, expanded ? kDlgGlyphLargeUp : kDlgGlyphLargeDown, rect,
                              CMenuGlyphs::VariantForBackground(fill, TRUE));
}

// ---- control borders and static frames ----

void CKTVisualManagerVS2012::GetControlBorderColors(CWnd* window, COLORREF& outerTopLeft,
                                                    COLORREF& outerBottomRight, COLORREF& inner)
{
    if (!IsNormalColorMode()) {
        CKTVisualManagerVS2010::GetControlBorderColors(window, outerTopLeft, outerBottomRight, inner);
        return;
    }
    inner = IsDark() ? globalData.clrBarLight : globalData.clrBarHilite;
    outerTopLeft = m_clrSeparatorDark;
    auto* combo = dynamic_cast<CKTComboBox*>(window);
    // Only these three kinds of control react to focus and to being disabled; other windows keep
    // the plain separator colour.
    const bool edited = combo != nullptr || dynamic_cast<CKTEdit*>(window) != nullptr ||
                        dynamic_cast<CKTIPAddressCtrl*>(window) != nullptr;
    if (edited) {
        const bool dropped = combo != nullptr && combo->GetSafeHwnd() != nullptr && combo->GetDroppedState();
        // The focus may sit in a child window, such as the edit inside a combo box, so children
        // count too.
        if (dropped || DlgHasFocusInside(window)) outerTopLeft = m_clrAccentBorder;
        // Comes after the accent test so that a disabled control is grey even if its list is
        // dropped.
        if (!DlgEnabled(window)) outerTopLeft = m_clrTextDisabled;
    }
    // Copied last, once the colour is settled, so that the outer frame is the same shade on all
    // sides.
    outerBottomRight = outerTopLeft;
}

void CKTVisualManagerVS2012::DrawStaticBorder(CDC* dc, CWnd* window, CRect rect, BOOL onGlass)
{
    const HWND handle = window != nullptr ? window->GetSafeHwnd() : nullptr;
    const DWORD style = handle != nullptr ? static_cast<DWORD>(::GetWindowLong(handle, GWL_STYLE)) : 0;
    const DWORD exStyle = handle != nullptr ? static_cast<DWORD>(::GetWindowLong(handle, GWL_EXSTYLE)) : 0;
    // The static control's type is a number within the masked bits and not a flag of its own,
    // hence the mask and the comparison. Etching is recognised for CKTStatic only.
    const bool etched = dynamic_cast<CKTStatic*>(window) != nullptr && (style & SS_TYPEMASK) == SS_ETCHEDFRAME;
    const bool edged = etched || (exStyle & (WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) != 0;
    // Only the dark variant needs its own edges here. A frame on glass, or a window with none of
    // the edge styles, is left to the earlier look.
    if (dc == nullptr || !IsNormalColorMode() || !IsDark() || onGlass || !edged) {
        CKTVisualManagerVS2010::DrawStaticBorder(dc, window, rect, onGlass);
        return;
    }
    CKTDrawManager draw(*dc);
    const COLORREF hilite = globalData.clrBarHilite, shadow = globalData.clrBarShadow;
    const COLORREF light = globalData.clrBarLight, dark = globalData.clrBarDkShadow;
    // One kind of edge is drawn even when several styles are set, in this order: etched, dialog
    // frame, client edge, static edge. The exception is a client edge with a static edge, where
    // BF_ADJUST asks for the rectangle to be shrunk so that the second edge falls inside the
    // first.
    if (etched) {
        draw.PaintEdge(rect, EDGE_ETCHED, BF_RECT, FALSE, hilite, shadow, light, dark);
    } else if (exStyle & WS_EX_DLGMODALFRAME) {
        draw.PaintEdge(rect, EDGE_RAISED, BF_RECT, FALSE, hilite, shadow, light, dark);
    } else if (exStyle & WS_EX_CLIENTEDGE) {
        draw.PaintEdge(rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST, FALSE, hilite, shadow, light, dark);
        if (exStyle & WS_EX_STATICEDGE) draw.PaintEdge(rect, BDR_SUNKENINNER, BF_RECT, FALSE, hilite, shadow, light, dark);
    } else {
        draw.PaintEdge(rect, BDR_SUNKENOUTER, BF_RECT, FALSE, hilite, shadow, light, dark);
    }
}

// ---- push buttons ----

void CKTVisualManagerVS2012::DrawButtonBackground(CDC* dc, CRect rect, CWnd* button, COLORREF& text)
{
    auto* own = dynamic_cast<CKTButton*>(button);
    // The earlier look also takes over when the dialog background brush has not been created, or
    // when the button sits on glass.
    if (dc == nullptr || !IsNormalColorMode() || m_brDialogBkgnd.GetSafeHandle() == nullptr ||
        (own != nullptr && own->m_bOnGlass)) {
        CKTVisualManagerVS2010::DrawButtonBackground(dc, rect, button, text);
        return;
    }
    text = globalData.clrBarText;
    const HWND handle = button != nullptr ? button->GetSafeHwnd() : nullptr;
    const bool enabled = handle == nullptr || ::IsWindowEnabled(handle);
    bool isDefault = false;
    if (own != nullptr && enabled && own->IsDefaultButton()) {
        auto* focused = dynamic_cast<CKTButton*>(CWnd::GetFocus());
        // A default button gives up its accent outline while another toolkit button that also
        // reports itself as default has the focus. Focus on any other window leaves the outline in
        // place.
        isDefault = focused == nullptr || focused == own || !focused->IsDefaultButton();
    }
    COLORREF pen = isDefault ? m_clrAccentText : IsDark() ? globalData.clrBarShadow : globalData.clrBarDkShadow;
    int width = 1;
    CBrush* brush = IsBlue() ? &globalData.brBarFace : &m_brControlBkgnd;
    // A disabled button, or one without a handle, skips all of this and keeps the resting brush,
    // the thin pen and the bar text colour.
    if (enabled && handle != nullptr) {
        const LRESULT state = ::SendMessage(handle, BM_GETSTATE, 0, 0);
        // A toolkit button is asked for its own state; any other window answers through the
        // standard button messages.
        const bool pressed = own != nullptr ? own->IsPushed() != FALSE : (state & BST_PUSHED) != 0;
        const bool hot = own != nullptr ? own->IsHighlighted() != FALSE : (state & BST_HOT) != 0;
        const bool focused = ::GetFocus() == handle;
        const bool checked = own != nullptr ? own->IsChecked() != FALSE
                                            : ::SendMessage(handle, BM_GETCHECK, 0, 0) == BST_CHECKED;
        // The order of these tests decides the look. A checked button shows its checked face only
        // while neither hot nor focused. The pressed face needs the mouse over an unchecked
        // button, so one held down from the keyboard, focused but not hot, gets the ordinary
        // highlight, as does a checked button that is hot and pressed.
        if (checked && !focused && !hot) {
            brush = &m_brHighlightChecked;
            pen = m_clrAccent;
            width = globalUtils.ScaleIntForWindow(1, handle);
        } else if (pressed && hot && !checked) {
            brush = &m_brHighlightPressed;
            text = m_clrHighlightText;
        } else if ((pressed && focused) || hot || focused) {
            brush = &m_brHighlight;
        }
    }
    CPen outline(PS_SOLID, width, pen);
    CPen* oldPen = dc->SelectObject(&outline);
    CBrush* oldBrush = dc->SelectObject(brush);
    // Rectangle draws the outline with the selected pen and fills the inside with the selected
    // brush in one call.
    dc->Rectangle(rect);
    // The old objects go back before outline is destroyed at the end of the method, since a pen
    // must not be deleted while it is selected.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

// ---- clear buttons, control backgrounds, spin buttons ----

void CKTVisualManagerVS2012::DrawClearButton(CDC* dc, CWnd* button, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawClearButton(dc, button, rect);
        return;
    }
    const HWND handle = button != nullptr ? button->GetSafeHwnd() : nullptr;
    const LRESULT state = handle != nullptr ? ::SendMessage(handle, BM_GETSTATE, 0, 0) : 0;
    const bool pushed = (state & BST_PUSHED) != 0, highlighted = (state & BST_HOT) != 0;
    CKTDrawManager draw(*dc);
    // The pushed shade appears only while the mouse is over the button; pushed but not hot, it is
    // drawn as at rest.
    if (highlighted) {
        draw.PaintFrameRect(rect, pushed ? m_clrHighlightPressed : m_clrHighlight, m_clrHighlightBorder);
        return;
    }
    const CKTClearButtonLookQueries* queries = CKTClearButtonLookQueries::Of(button);
    // An active, enabled button takes the edit's background and so blends into the field;
    // otherwise it takes the bar face. Neither has a frame.
    const bool active = queries != nullptr && queries->IsActive() && handle != nullptr && ::IsWindowEnabled(handle);
    draw.PaintFrameRect(rect, active ? m_clrEditBkgnd : globalData.clrBarFace, COLORREF(-1));
}

HBRUSH CKTVisualManagerVS2012::GetControlBackgroundBrush(CWnd* control)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetControlBackgroundBrush(control);
    const HWND handle = control != nullptr ? control->GetSafeHwnd() : nullptr;
    if (handle == nullptr) return ktlook::BrushOf(m_brControlBkgnd);
    const bool readOnly = (::GetWindowLong(handle, GWL_STYLE) & ES_READONLY) != 0;
    if (::IsWindowEnabled(handle) && !readOnly) return ktlook::BrushOf(m_brControlBkgnd);
    // Disabled and read-only controls take the brush of the dialog around them, so they look like
    // part of its surface. A control without a window has already been answered with the normal
    // brush.
    return ktlook::BrushOf(GetDialogBackgroundBrush(control->GetParent()));
}

COLORREF CKTVisualManagerVS2012::GetEditTextColor(CWnd* edit)
{
    return IsNormalColorMode() ? globalData.clrBarText : CKTVisualManagerVS2010::GetEditTextColor(edit);
}

COLORREF CKTVisualManagerVS2012::GetListTextColor(CWnd* list)
{
    return IsNormalColorMode() ? globalData.clrBarText : CKTVisualManagerVS2010::GetListTextColor(list);
}

COLORREF CKTVisualManagerVS2012::GetControlBackColor(CWnd* control)
{
    return IsNormalColorMode() ? m_clrControlBkgnd : CKTVisualManagerVS2010::GetControlBackColor(control);
}

COLORREF CKTVisualManagerVS2012::GetListBoxBackColor(CWnd* listBox)
{
    return IsNormalColorMode() ? m_clrControlBkgnd : CKTVisualManagerVS2010::GetListBoxBackColor(listBox);
}

void CKTVisualManagerVS2012::DrawSpinButton(CDC* dc, CRect rect, int state, BOOL horizontal, CWnd* window)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawSpinButton(dc, rect, state, horizontal, window);
        return;
    }
    const auto* spin = dynamic_cast<const CKTSpinButtonCtrl*>(window);
    CRect halves[2] = {rect, rect};
    int glyphs[2] = {kDlgGlyphUp, kDlgGlyphDown};
    if (horizontal) {
        // The first half is the right one. The second ends where the first begins, so an odd width
        // leaves no gap: from 0 to 17 the first half runs from 9 to 17 and the second from 0 to 9.
        halves[0].left = rect.right - rect.Width() / 2;
        halves[1].right = halves[0].left;
        const bool rightToLeft = window != nullptr && window->GetSafeHwnd() != nullptr &&
                                 (::GetWindowLong(window->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
        // A mirrored window swaps the arrows but not the halves, so the half numbers in state keep
        // their meaning.
        glyphs[0] = rightToLeft ? kDlgGlyphLeft : kDlgGlyphRight;
        glyphs[1] = rightToLeft ? kDlgGlyphRight : kDlgGlyphLeft;
    } else {
        halves[0].bottom = rect.top + rect.Height() / 2;
        halves[1].top = halves[0].bottom;
    }
    // Turns the low bits into an index: 1 gives the first half, 2 the second, and 0 gives -1,
    // which matches neither. State 0x6 therefore means the second half is pressed while the first
    // is hot.
    const int pressedHalf = (state & 3) - 1;
    const int hotHalf = (state & kDlgSpinFirstHot) ? 0 : (state & kDlgSpinSecondHot) ? 1 : -1;
    const bool disabled = (state & kDlgSpinDisabled) != 0;
    // True only when spin is not null, which the reads through spin in the loop rely on.
    const bool lookColors = spin != nullptr && spin->m_bVisualManagerStyle;
    for (int half = 0; half < 2; ++half) {
        COLORREF face = m_clrControlBkgnd;
        // Pressed is tested before hot, so a half that is both looks pressed. The disabled bit
        // changes only the arrow, not the face.
        if (half == pressedHalf) {
            face = m_clrHighlightPressed;
            DlgFill(dc, halves[half], face);
            if (lookColors) DlgFrame(dc, halves[half], m_clrAccentBorder);
        } else if (half == hotHalf) {
            face = lookColors && !IsBlue() ? m_clrAccentHilight : m_clrHighlight;
            DlgFill(dc, halves[half], face);
            if (lookColors) DlgFrame(dc, halves[half], m_clrAccentBorder);
        } else if (lookColors && spin->m_bTransparent) {
            // A transparent button is not filled; its background colour, if set, serves only to
            // choose the arrow's shade.
            if (spin->m_clrBackground != COLORREF(-1)) face = spin->m_clrBackground;
        } else {
            face = lookColors ? DlgBrushColor(m_brControlBkgnd) : m_clrControlBkgnd;
            DlgFill(dc, halves[half], face);
        }
        CMenuGlyphs::DrawCentered(dc, glyphs[half], halves[half],
                                  disabled ? CMenuGlyphs::kLightGray : CMenuGlyphs::VariantForBackground(face, TRUE));
    }
    // Without the look's colours the pressed half has no frame, and a half that is hot but not
    // pressed gets this one.
    if (!lookColors && hotHalf >= 0 && hotHalf != pressedHalf) DlgFrame(dc, halves[hotHalf], m_clrHighlightBorder);
}

// ---- MDI client and print preview ----

BOOL CKTVisualManagerVS2012::FillMDIClientArea(CDC* dc, CRect rect)
{
    CWinApp* app = AfxGetApp();
    // The bar face is used only when the application's main window is an MDI frame; the earlier
    // look handles other cases.
    const bool mdiMain = app != nullptr && dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd) != nullptr;
    if (dc == nullptr || !IsNormalColorMode() || IsBlue() || !mdiMain)
        return CKTVisualManagerVS2010::FillMDIClientArea(dc, rect);
    ktlook::FillWithBrush(dc, rect, globalData.brBarFace);
    return TRUE;
}

COLORREF CKTVisualManagerVS2012::GetMDIClientBackColor()
{
    return IsNormalColorMode() ? globalData.clrBarFace : CKTVisualManagerVS2010::GetMDIClientBackColor();
}

COLORREF CKTVisualManagerVS2012::GetPrintPreviewPageBorderColor(BOOL selected)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetPrintPreviewPageBorderColor(selected);
    return selected ? m_clrAccent : globalData.clrBarDkShadow;
}

// Holds in every colour mode, unlike the neighbouring methods, which hand over outside the normal
// one.
BOOL CKTVisualManagerVS2012::IsPrintPreviewPageShadowed() { return FALSE; }

// ---- calculator ----

void CKTVisualManagerVS2012::DrawCalculatorButton(CDC* dc, CRect rect, void* button, int kind, int command)
{
    // The calculator is not passed in, so it is looked up from the window being painted. If that
    // is not a calculator the pointer is null, and the key is drawn as though outside a popup.
    CWnd* painting = CWnd::FromHandlePermanent(KTPaintingWindow());
    auto* calculator = dynamic_cast<CKTCalculator*>(painting);
    const bool plainBar = calculator != nullptr && calculator->IsInDialog() && !calculator->IsVisualManagerStyle();
    if (dc == nullptr || !IsNormalColorMode() || IsBlue() || plainBar) {
        CKTVisualManager2003::DrawCalculatorButton(dc, rect, button, kind, command);
        return;
    }
    if (kind == kDlgKeyPressed || kind == kDlgKeyHot) {
        ktlook::FillWithBrush(dc, rect, kind == kDlgKeyPressed ? m_brHighlightPressed : m_brHighlight);
        // The equals key is already highlighted at rest, so a frame is what sets it apart when
        // hot.
        if (command == kDlgKeyEquals) dc->Draw3dRect(rect, m_clrAccentText, m_clrAccentText);
        return;
    }
    if (command == kDlgKeyEquals) {
        ktlook::FillWithBrush(dc, rect, m_brHighlight);
        return;
    }
    const bool inPopup = calculator != nullptr && calculator->GetSafeHwnd() != nullptr &&
                         dynamic_cast<CKTPopupMenu*>(calculator->GetParent()) != nullptr;
    ktlook::FillWithBrush(dc, rect, inPopup ? globalData.brBarFace : m_brMenuBkgnd);
}

BOOL CKTVisualManagerVS2012::FillCalculatorDisplay(CDC* dc, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode() || IsBlue()) return CKTVisualManager2003::FillCalculatorDisplay(dc, rect);
    ktlook::FillWithBrush(dc, rect, m_brHighlight);
    dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarShadow);
    return TRUE;
}

COLORREF CKTVisualManagerVS2012::GetCalculatorButtonTextColor(BOOL memoryKey, int command)
{
    constexpr int kDigitKind = 0, kPointKind = 11;
    if (!IsNormalColorMode() || IsBlue()) return CKTVisualManagerVS2010::GetCalculatorButtonTextColor(memoryKey, command);
    // Tested before command, so a memory key keeps this colour whatever command comes with it, in
    // the dark variant too.
    if (memoryKey) return RGB(255, 0, 255);
    if (command == kDigitKind || command == kPointKind) return globalData.clrBarText;
    return IsDark() && m_bLightAccent ? m_clrAccent : m_clrAccentText;
}

COLORREF CKTVisualManagerVS2012::GetCalculatorDisplayTextColor(CWnd*)
{
    // Returns COLORREF(-1) here instead of asking an earlier look, as the other calculator methods
    // do.
    if (!IsNormalColorMode() || IsBlue()) return COLORREF(-1);
    return IsDark() && m_bLightAccent ? m_clrAccent : m_clrAccentText;
}
