// The base look's check boxes, buttons and control borders.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CComboBox.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/CWnd.h"
#include "platform/afxwin/WindowDc.h"

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/visual/KTToolTipParams.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTGroupLookQueries.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/graphics/MenuGlyphs.h"

namespace {

// The side at 96 DPI; GetCheckBoxSize scales it for low colour and high contrast.
constexpr int kCheckBoxSize = 13;
constexpr int kControlGlyphCheckMark = 2;
constexpr int kPropBorderColor = 3801;
constexpr DWORD kEtchedFrame = 0x12;  // SS_ETCHEDFRAME among the low five style bits

// On glass the frame goes through the draw manager, because plain GDI drawing does not keep the
// alpha that glass surfaces need. Both ways draw just an outline in one colour and leave the
// inside alone.
void FrameRect(CDC* dc, const CRect& rect, COLORREF color, BOOL onGlass)
{
    if (onGlass) {
        CKTDrawManager draw(*dc);
        draw.PaintFrameRect(rect, COLORREF(-1), color);
    } else {
        dc->Draw3dRect(rect, color, color);
    }
}

void FillRect(CDC* dc, const CRect& rect, CBrush& brush)
{
    ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(brush.GetSafeHandle()));
}

// Rings of a control's border inside its outer frame.
void DrawInnerRings(CDC* dc, CRect rect, int rings, COLORREF color, BOOL onGlass)
{
    // The rectangle shrinks before each ring is drawn, so the outer frame is not painted over.
    // From 0 to 100 wide, two rings lie at 1 to 99 and 2 to 98. The rectangle is a copy, and zero
    // rings draw nothing.
    for (int ring = 0; ring < rings; ++ring) {
        rect.DeflateRect(1, 1);
        FrameRect(dc, rect, color, onGlass);
    }
}

// Paints a control's non-client border through a window DC.
template <typename Draw>
void PaintNonClient(CWnd* window, Draw draw)
{
    // Windows that do not exist are skipped before a DC is taken. The DC covers the whole window,
    // borders included, and is released when this function ends, so the callback must not keep it.
    if (window == nullptr || window->GetSafeHwnd() == nullptr) return;
    CWindowDC dc(window);
    CRect rect;
    window->GetWindowRect(&rect);
    // A window DC has its origin at the window's top left corner, while GetWindowRect answers in
    // screen coordinates. A window at (300, 200) to (420, 224) becomes (0, 0) to (120, 24);
    // without the shift the border would be drawn outside the window.
    rect.OffsetRect(-rect.left, -rect.top);
    draw(&dc, rect, CKTDrawOnGlass::IsDrawOnGlass());
}

}  // namespace

void CKTVisualManager::DrawMenuGlyph(CDC* dc, const CRect& rect, int glyph, COLORREF color)
{
    CMenuGlyphs::DrawCenteredInColor(dc, glyph, rect, color);
}

// Tries three sources in turn: a scaled fixed size for low colour and high contrast, the theme's
// size for the button part, and at last the menu check metrics plus one pixel.
void CKTVisualManager::GetCheckBoxSize(CSize& size)
{
    const HWND painting = KTPaintingWindow();
    if (IsLowColor() || IsHighContrast()) {
        // MulDiv rounds to the nearest whole number: at 120 DPI, 13 x 120 / 96 = 16.25 gives 16,
        // and at 192 DPI it gives 26.
        const int side = ::MulDiv(kCheckBoxSize, globalUtils.GetWindowDpi(painting), 96);
        size = CSize(side, side);
        return;
    }
    CKTWinThemes* themes = GetThemesForWindow(nullptr);
    SIZE part{};
    // The theme's answer is taken only with both extents above zero, so a theme that reports
    // success with an empty size falls through to the system metrics.
    if (themes->hThemeButton != nullptr && pfnGetThemePartSize != nullptr &&
        pfnGetThemePartSize(themes->hThemeButton, nullptr, 3, 1, nullptr, 1, &part) == S_OK && part.cx > 0 &&
        part.cy > 0) {
        size = part;
        return;
    }
    const int dpi = globalUtils.GetWindowDpi(KTGetTopLevelFrame());
    size = CSize(globalData.GetSystemMetricsForDpi(SM_CXMENUCHECK, dpi) + 1,
                 globalData.GetSystemMetricsForDpi(SM_CYMENUCHECK, dpi) + 1);
}

void CKTVisualManager::DrawCheckBoxForward(CDC* dc, CRect rect, int state, BOOL focused, BOOL enabled)
{
    DrawCheckBox(dc, rect, state, focused, FALSE, enabled);
}

// State 1 draws the check mark, state 2 the indeterminate fill, and other values leave an empty
// box. Glass and looks with their own check mark take the flat path through the draw manager; the
// rest get the classic sunken box made with GDI calls.
void CKTVisualManager::DrawCheckBox(CDC* dc, CRect rect, int state, BOOL focused, BOOL, BOOL enabled)
{
    if (dc == nullptr) return;
    // The box is the largest square that fits, centred. In a rectangle 20 wide and 14 high the
    // side is 14 and the box moves 3 to the right.
    const int side = std::min(rect.Width(), rect.Height());
    rect = CRect(CPoint(rect.left + (rect.Width() - side) / 2, rect.top + (rect.Height() - side) / 2),
                 CSize(side, side));
    const COLORREF back = enabled ? globalData.clrWindow : globalData.clrBarFace;
    const COLORREF markColor = enabled ? globalData.clrWindowText : globalData.clrGrayText;
    if (CKTDrawOnGlass::IsDrawOnGlass() || m_bOwnCheckMark) {
        rect.DeflateRect(1, 1);
        CKTDrawManager draw(*dc);
        draw.PaintFrameRect(rect, back, globalData.clrBarDkShadow);
        if (state == 1) {
            if (m_bOwnCheckMark) {
                CRect mark = rect;
                mark.DeflateRect(rect.Width() / 4, rect.Height() / 4);
                // Adding one half before the cast rounds the width to the nearest whole pixel: 1.6
                // becomes 2, where the cast alone would give 1.
                draw.PaintCheckMark(mark, globalData.clrBarDkShadow, static_cast<int>(m_dblCheckMarkWidth + 0.5));
            } else {
                DrawMenuGlyph(dc, rect, kControlGlyphCheckMark, globalData.clrBarDkShadow);
            }
        } else if (state == 2) {
            // The whole box inside its frame takes the shadow.
            rect.DeflateRect(1, 1);
            draw.PaintFrameRect(rect, globalData.clrBarShadow, globalData.clrBarShadow);
        }
        return;
    }
    // The indeterminate pattern takes the caller's colours.
    const COLORREF patternText = dc->GetTextColor();
    // Saved before the first FillSolidRect, which changes the DC's background colour as a side
    // effect. The last line of the method puts it back.
    const COLORREF patternBack = dc->GetBkColor();
    // The focus rectangle uses the full square, so it has to be drawn before the first deflation;
    // the box then starts one pixel further in.
    if (focused) dc->DrawFocusRect(rect);
    rect.DeflateRect(1, 1);
    dc->FillSolidRect(rect, back);
    dc->Draw3dRect(rect, globalData.clrBarDkShadow, globalData.clrBarHilite);
    rect.DeflateRect(1, 1);
    dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarLight);
    rect.DeflateRect(1, 1);
    if (state == 1) {
        DrawMenuGlyph(dc, rect, kControlGlyphCheckMark, markColor);
    } else if (state == 2) {
        static const WORD kHalftone[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
        CBitmap pattern;
        // A monochrome pattern brush has no colours of its own: it takes the DC's text and
        // background colours at the moment of filling. That is why both are set back to the
        // caller's values just before the fill. The brush is declared after the bitmap, so it is
        // destroyed first.
        pattern.CreateBitmap(8, 8, 1, 1, kHalftone);
        CBrush brush;
        brush.CreatePatternBrush(&pattern);
        dc->FillSolidRect(rect, patternBack);
        dc->SetTextColor(patternText);
        FillRect(dc, rect, brush);
    }
    dc->SetBkColor(patternBack);
}

void CKTVisualManager::GetRibbonCheckBoxSize(CSize& size)
{
    size = globalUtils.ScaleSizeForWindow(CSize(34, 14), KTPaintingWindow());
}

// The large glyph is used only if it takes less than two thirds of the space both ways. A glyph 20
// high in 30 available fails, as 60 is not less than 60, and the 12 by 12 size is used.
// Multiplying avoids the rounding a division would bring.
void CKTVisualManager::GetExpandoGlyphSize(CSize& size, CSize available)
{
    const CSize large = globalUtils.ScaleSizeForWindow(CSize(s_sizeExpandGlyph), KTPaintingWindow());
    if (large.cx * 3 < available.cx * 2 && large.cy * 3 < available.cy * 2) {
        size = large;
    } else {
        size = globalUtils.ScaleSizeForWindow(CSize(12, 12), KTPaintingWindow());
    }
}

// Popup windows and combo boxes get one flat colour on all sides; the rest get a dark top left and
// a light bottom right, which looks sunken. A null window is allowed and counts as neither.
void CKTVisualManager::GetControlBorderColors(CWnd* window, COLORREF& outerTopLeft, COLORREF& outerBottomRight,
                                              COLORREF& inner)
{
    const HWND handle = window != nullptr ? window->GetSafeHwnd() : nullptr;
    const bool popup = handle != nullptr && (::GetWindowLong(handle, GWL_STYLE) & WS_POPUP) != 0;
    const bool combo = dynamic_cast<CComboBox*>(window) != nullptr;
    if (popup || combo) {
        outerTopLeft = outerBottomRight = globalData.clrBarShadow;
    } else {
        outerTopLeft = globalData.clrBarDkShadow;
        outerBottomRight = globalData.clrBarLight;
    }
    inner = globalData.clrWindow;
}

// Draws the outer frame and then one ring in the window colour for each pixel GetWindowBorderSize
// reports. On glass the frame has a single colour, so the bottom right colour goes unused there.
void CKTVisualManager::DrawControlBorder(CDC* dc, CRect rect, CWnd* window, BOOL onGlass)
{
    if (dc == nullptr) return;
    COLORREF outerTopLeft = 0, outerBottomRight = 0, inner = 0;
    GetControlBorderColors(window, outerTopLeft, outerBottomRight, inner);
    if (onGlass) FrameRect(dc, rect, outerTopLeft, TRUE);
    else dc->Draw3dRect(rect, outerTopLeft, outerBottomRight);
    DrawInnerRings(dc, rect, GetWindowBorderSize(window), inner, onGlass);
}

void CKTVisualManager::DrawControlFrameNC(CWnd* window)
{
    PaintNonClient(window, [&](CDC* dc, const CRect& rect, BOOL onGlass) { DrawControlBorder(dc, rect, window, onGlass); });
}

CSize CKTVisualManager::GetControlPadding(CWnd*) { return CSize(0, 0); }

// Differs from DrawControlBorder in the outer frame, which has one colour on all sides: the combo
// box theme's border colour if it can be read, else the button shadow. The inner rings work the
// same way.
void CKTVisualManager::DrawControlBorderEx(CDC* dc, CRect rect, CWnd* window, BOOL onGlass)
{
    if (dc == nullptr) return;
    COLORREF outer = globalData.clrBtnShadow;
    COLORREF themed = 0;
    CKTWinThemes* themes = GetThemesForWindow(window);
    if (themes->hThemeComboBox != nullptr && pfnGetThemeColor != nullptr &&
        pfnGetThemeColor(themes->hThemeComboBox, 5, 0, kPropBorderColor, &themed) == S_OK) {
        outer = themed;
    }
    FrameRect(dc, rect, outer, onGlass);
    DrawInnerRings(dc, rect, GetWindowBorderSize(window), globalData.clrWindow, onGlass);
}

void CKTVisualManager::DrawControlFrameEx(CWnd* window)
{
    PaintNonClient(window, [&](CDC* dc, const CRect& rect, BOOL onGlass) { DrawControlBorderEx(dc, rect, window, onGlass); });
}

// Picks one kind of edge from the window's styles; the first match wins, so the order of the tests
// is the order of priority. Without a window both styles are 0 and the plain frame at the end is
// drawn.
void CKTVisualManager::DrawStaticBorder(CDC* dc, CWnd* window, CRect rect, BOOL onGlass)
{
    if (dc == nullptr) return;
    COLORREF light = globalData.clrBarHilite;
    // If the highlight is nearly the same as the bar face, the light side of the edge would
    // vanish, so it is darkened a little first.
    if (!CKTDrawManager::ColorsDifferEnough(light, globalData.clrBarFace, 0.1)) {
        light = CKTDrawManager::DarkenColor(light, 0.075, FALSE);
    }
    const HWND handle = window != nullptr ? window->GetSafeHwnd() : nullptr;
    const DWORD style = handle != nullptr ? static_cast<DWORD>(::GetWindowLong(handle, GWL_STYLE)) : 0;
    const DWORD exStyle = handle != nullptr ? static_cast<DWORD>(::GetWindowLong(handle, GWL_EXSTYLE)) : 0;
    CKTDrawManager draw(*dc);
    // The low five bits of a static control's style hold a number and not separate flags, so they
    // are masked and compared as a whole. Testing single bits would also match other types.
    if ((style & 0x1F) == kEtchedFrame) {
        draw.PaintEdge(rect, EDGE_ETCHED, BF_RECT, onGlass, light);
    } else if (exStyle & WS_EX_DLGMODALFRAME) {
        draw.PaintEdge(rect, EDGE_RAISED, BF_RECT, onGlass, light);
    } else if (exStyle & WS_EX_CLIENTEDGE) {
        // BF_ADJUST asks for the rectangle to be shrunk past the edge just drawn, so that the
        // static edge of a window with both styles lands inside the client edge.
        draw.PaintEdge(rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST, onGlass, light);
        if (exStyle & WS_EX_STATICEDGE) draw.PaintEdge(rect, BDR_SUNKENINNER, BF_RECT, onGlass, light);
    } else if (exStyle & WS_EX_STATICEDGE) {
        draw.PaintEdge(rect, BDR_SUNKENOUTER, BF_RECT, onGlass, light);
    } else if (onGlass) {
        FrameRect(dc, rect, globalData.clrBarShadow, TRUE);
    } else {
        dc->Draw3dRect(rect, globalData.clrBarShadow, light);
    }
}

BOOL CKTVisualManager::IsOwnerDrawDlgSeparator(CWnd*) { return FALSE; }
void CKTVisualManager::OnDrawDlgSeparator(CDC*, CWnd*, CRect, BOOL) {}
BOOL CKTVisualManager::IsOffsetPressedButton() { return TRUE; }
// FALSE says that nothing was drawn, and so does the answer of DrawColorButtonBorder below.
BOOL CKTVisualManager::DrawDropArrowButton(CDC*, CRect, BOOL, BOOL, BOOL) { return FALSE; }
BOOL CKTVisualManager::DrawColorButtonBorder(CDC*, CRect, BOOL, BOOL, BOOL) { return FALSE; }
BOOL CKTVisualManager::UsesSystemTheme() { return FALSE; }

// Kinds 1 and 2 get a light fill, but only kind 1 looks sunken; other kinds keep the background
// that is there and get a raised edge. Command 14 has a highlight ring one pixel inside that edge,
// whatever its kind.
void CKTVisualManager::DrawCalculatorButton(CDC* dc, CRect rect, void*, int kind, int command)
{
    constexpr int kPressedKind = 1, kLightKind = 2, kEqualsCommand = 14;
    if (dc == nullptr) return;
    if (kind == kPressedKind || kind == kLightKind) FillRect(dc, rect, globalData.brLight);
    if (kind == kPressedKind) dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarHilite);
    else dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarShadow);
    if (command == kEqualsCommand) {
        rect.DeflateRect(1, 1);
        dc->Draw3dRect(rect, globalData.clrHilite, globalData.clrHilite);
    }
}

BOOL CKTVisualManager::FillCalculatorDisplay(CDC* dc, CRect rect)
{
    if (dc == nullptr) return FALSE;
    FillRect(dc, rect, globalData.brWindow);
    dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarHilite);
    return TRUE;
}

// Returns TRUE once the button is drawn and FALSE only without a DC. The colour reference is left
// as the caller set it.
BOOL CKTVisualManager::DrawEditClearButton(CDC* dc, CRect rect, CWnd* edit, int state, COLORREF&)
{
    constexpr int kPressed = 1;
    if (dc == nullptr) return FALSE;
    if (KTIsFlatButtonEdit(edit)) {
        CKTDrawManager(*dc).PaintFrameRect(rect, state == kPressed ? globalData.clrBtnShadow : globalData.clrBtnFace,
                                           globalData.clrBtnText);
        return TRUE;
    }
    FillRect(dc, rect, globalData.brBtnFace);
    CRect frame = rect;
    // The dark frame reaches one pixel beyond the button above, right and below, but not on the
    // left: (10, 5) to (26, 21) gives a frame of (10, 4) to (27, 22). The fill covers the original
    // rectangle and is done before, so it does not cover the frame.
    frame.top -= 1;
    frame.right += 1;
    frame.bottom += 1;
    dc->Draw3dRect(frame, globalData.clrBtnDkShadow, globalData.clrBtnDkShadow);
    rect.DeflateRect(1, 1);
    ::DrawEdge(dc->GetSafeHdc(), &rect, state == kPressed ? BDR_SUNKENINNER : BDR_RAISEDINNER, BF_RECT);
    return TRUE;
}

void CKTVisualManager::DrawClearButton(CDC* dc, CWnd* button, CRect rect)
{
    if (dc == nullptr) return;
    const HWND handle = button != nullptr ? button->GetSafeHwnd() : nullptr;
    const LRESULT state = handle != nullptr ? ::SendMessage(handle, BM_GETSTATE, 0, 0) : 0;
    // The button looks sunken only while it is pushed and the pointer is over it. Dragging the
    // pointer off with the mouse button held shows it raised again. Without a window the state is
    // 0 and it is drawn raised.
    const bool pressedAndHot = (state & BST_PUSHED) != 0 && (state & BST_HOT) != 0;
    if (CKTDrawOnGlass::IsDrawOnGlass()) {
        CKTDrawManager draw(*dc);
        draw.PaintFrameRect(rect, globalData.clrBarFace, pressedAndHot ? globalData.clrBarDkShadow : globalData.clrBarShadow);
        return;
    }
    FillRect(dc, rect, globalData.brBtnFace);
    rect.DeflateRect(1, 1);
    ::DrawEdge(dc->GetSafeHdc(), &rect, pressedAndHot ? BDR_SUNKENINNER : BDR_RAISEDINNER, BF_RECT);
}

BOOL CKTVisualManager::DrawPushButtonForward(CDC* dc, CRect rect, CWnd* button, UINT)
{
    return DrawThemedPushButton(dc, rect, button);
}

// Resets everything the caller may have put into the parameters to their defaults, so own settings
// have to be made after this call.
BOOL CKTVisualManager::GetTooltipParams(CKTToolTipParams& params, UINT)
{
    params = CKTToolTipParams();
    return TRUE;
}

// The margin of 3 applies only when the tooltip's window has a theme open. A missing window, or a
// system without the theme function, gives no margin.
void CKTVisualManager::GetToolTipMargins(CSize& margins, CWnd* tooltip)
{
    const HWND handle = tooltip != nullptr ? tooltip->GetSafeHwnd() : nullptr;
    const bool themed = pfnGetWindowTheme != nullptr && handle != nullptr && pfnGetWindowTheme(handle) != nullptr;
    margins = themed ? CSize(3, 3) : CSize(0, 0);
}

BOOL CKTVisualManager::IsButtonCheckFlat(CWnd*, BOOL flag) { return flag != FALSE; }
BOOL CKTVisualManager::IsButtonFocusDrawn() { return TRUE; }
BOOL CKTVisualManager::IsEmbossDisabledButtonText() { return TRUE; }
BOOL CKTVisualManager::GetImageDrawMode() { return FALSE; }

void CKTVisualManager::DrawMenuButtonFrame(CDC* dc, CWnd*, CRect rect)
{
    if (dc != nullptr) dc->Draw3dRect(rect, globalData.clrBtnDkShadow, globalData.clrBtnHilite);
}

CSize CKTVisualManager::GetMenuButtonContentOffset() { return CSize(0, 0); }
int CKTVisualManager::GetMenuButtonInset() { return 2; }

// The frame is drawn first with the caption's area clipped out, and the caption follows once the
// clip is restored. The caller's font must already be selected, as the position of the frame's top
// line depends on the text height.
void CKTVisualManager::DrawGroupBox(CDC* dc, CWnd* group, CRect rect, const CString& caption, CRect captionRect)
{
    constexpr int kPartGroupBox = 4;
    constexpr int kCaptionMargin = 6;
    if (dc == nullptr) return;
    const HDC hdc = dc->GetSafeHdc();
    // A group box that knows its caption lays it out and draws it itself.
    CKTGroupLookQueries* queries = CKTGroupLookQueries::Of(group);
    CSize check(0, 0);
    if (queries != nullptr) {
        queries->GetCheckSize(check, this);
        queries->CalcCaptionRect(captionRect, dc, caption, rect, check);
    }
    // Lowers the top by half a line so that the frame runs through the middle of the caption: a
    // text height of 16 moves it by 8. This comes after CalcCaptionRect, which needs the full
    // rectangle.
    rect.top += dc->GetTextExtent(CString("A")).cy / 2;
    // A check box in the caption needs the gap even when the text is empty.
    const bool hasCaption = !caption.IsEmpty() || check.cx > 0;
    // The caller's clip (a region, or none at all) comes back after the gap.
    HRGN callerClip = ::CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn copies into an existing region, hence the empty one made above. It returns 1 only
    // if the DC had a clip; for other results a null region is selected later, which removes
    // clipping altogether.
    const bool hadClip = ::GetClipRgn(hdc, callerClip) == 1;
    if (hasCaption) ::ExcludeClipRect(hdc, captionRect.left, captionRect.top, captionRect.right, captionRect.bottom);
    const bool enabled = group == nullptr || group->GetSafeHwnd() == nullptr || ::IsWindowEnabled(group->GetSafeHwnd());
    CKTWinThemes* themes = GetThemesForWindow(group);
    if (!DrawPart(themes, themes->hThemeButton, dc, kPartGroupBox, enabled ? 1 : 2, rect)) {
        CKTDrawManager draw(*dc);
        draw.PaintFrameRect(rect, COLORREF(-1), globalData.clrBarDkShadow);
    }
    ::SelectClipRgn(hdc, hadClip ? callerClip : nullptr);
    ::DeleteObject(callerClip);
    if (!hasCaption) return;
    const int gap = globalUtils.ScaleIntForWindow(kCaptionMargin, KTPaintingWindow());
    // The group box draws its own caption, check box included, and gets the gap in scaled pixels.
    // The text drawing below is for groups without these queries.
    if (queries != nullptr) {
        queries->DrawCaption(dc, captionRect, check, gap);
        return;
    }
    const COLORREF oldText = dc->SetTextColor(enabled ? globalData.clrBarText : globalData.clrGrayText);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CRect text = captionRect;
    text.left += gap / 2;
    dc->DrawText(caption, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
}

// The theme's size is used if it can be read and is not empty, except in high contrast. Otherwise
// 9 is scaled first and doubled after, which keeps the side even at any scale.
void CKTVisualManager::GetExpandoButtonSize(CSize& size)
{
    constexpr int kPartExpando = 13, kStateNormalExpanded = 4, kTrueSize = 1;
    CKTWinThemes* themes = GetThemesForWindow(nullptr);
    SIZE part{};
    if (!IsHighContrast() && themes->hThemeTaskDialog != nullptr && pfnGetThemePartSize != nullptr &&
        pfnGetThemePartSize(themes->hThemeTaskDialog, nullptr, kPartExpando, kStateNormalExpanded, nullptr, kTrueSize,
                            &part) == S_OK && part.cx > 0 && part.cy > 0) {
        size = part;
        return;
    }
    const int glyph = 2 * globalUtils.ScaleIntForWindow(9, KTPaintingWindow());
    size = CSize(glyph, glyph);
}

void CKTVisualManager::DrawExpandoButton(CDC* dc, CRect rect, BOOL expanded, BOOL hot, BOOL pressed, BOOL enabled)
{
    constexpr int kPartExpando = 13;
    if (dc == nullptr) return;
    const bool contrast = IsHighContrast();
    if (!contrast) {
        CKTWinThemes* themes = GetThemesForWindow(nullptr);
        // The theme numbers the collapsed states 1 to 3 and the expanded ones 4 to 6, each as
        // normal, hot and pressed. Expanded and hot gives 3 + 2 = 5; pressed outranks hot.
        // Disabled has no state here and shows only in the drawing below.
        const int state = (expanded ? 3 : 0) + (pressed ? 3 : hot ? 2 : 1);
        if (DrawPart(themes, themes->hThemeTaskDialog, dc, kPartExpando, state, rect)) return;
    }
    COLORREF fill = 0, outline = 0;
    if (contrast) {
        fill = hot && enabled ? globalData.clrHilite : globalData.clrWindow;
        outline = enabled ? globalData.clrBarDkShadow : globalData.clrBarShadow;
    } else {
        fill = !enabled ? globalData.clrBarFace : hot ? globalData.clrBarLight : globalData.clrBarHilite;
        outline = hot && enabled ? globalData.clrBarDkShadow : globalData.clrBarShadow;
    }
    CKTDrawManager draw(*dc);
    draw.PaintEllipse(rect, fill, outline);
    // The arrow's colour follows the fill chosen above, white on dark and black on light, so it
    // stays readable whatever the system colours are.
    const COLORREF glyph = !enabled ? globalData.clrGrayText
                           : CKTDrawManager::IsDarkColor(fill) ? RGB(255, 255, 255) : RGB(0, 0, 0);
    DrawMenuGlyph(dc, rect, expanded ? 24 : 13, glyph);
}

// This is more than a query: it also applies the rounded corner preference to the tooltip's
// window. A size other than zero comes back only if that succeeded, so square tooltips are not
// cut.
CSize CKTVisualManager::GetToolTipCornerSize(CWnd* tooltip)
{
    constexpr int kSmallRoundCorners = 3;
    constexpr int kCornerCut = 3;
    const HWND handle = tooltip != nullptr ? tooltip->GetSafeHwnd() : nullptr;
    if (handle == nullptr || !globalData.ApplyWindowCornerPreference(handle, kSmallRoundCorners)) return CSize(0, 0);
    return CSize(kCornerCut, kCornerCut);
}

COLORREF CKTVisualManager::GetDescriptionTextColor(CWnd*)
{
    constexpr COLORREF kKeepTextColor = 0xFF000000;
    return kKeepTextColor;
}

COLORREF CKTVisualManager::GetSeparatorColor()
{
    return globalData.clrBarShadow;
}

// The text and border references are changed only when the theme draws the background. With the
// plain system tooltip brush they stay as passed in, so the caller must give them usable values
// first.
void CKTVisualManager::FillTooltip(CDC* dc, CWnd* tooltip, CRect rect, COLORREF& text, COLORREF& border)
{
    constexpr int kPartStandard = 1, kPropTextColor = 3803, kPropEdgeDarkShadow = 3807;
    if (dc == nullptr) return;
    CKTWinThemes* themes = GetThemesForWindow(tooltip);
    if (DrawPart(themes, themes->hThemeToolTip, dc, kPartStandard, 0, rect)) {
        if (pfnGetThemeColor != nullptr) {
            pfnGetThemeColor(themes->hThemeToolTip, kPartStandard, 0, kPropTextColor, &text);
            pfnGetThemeColor(themes->hThemeToolTip, kPartStandard, 0, kPropEdgeDarkShadow, &border);
        }
        return;
    }
    ::FillRect(dc->GetSafeHdc(), &rect, ::GetSysColorBrush(COLOR_INFOBK));
}

void CKTVisualManager::DrawSpinButton(CDC* dc, CRect rect, int state, BOOL horizontal, CWnd* window)
{
    constexpr int kFirstPressed = 1, kSecondPressed = 2, kDisabled = 0x10;
    if (dc == nullptr) return;
    const bool onGlass = CKTDrawOnGlass::IsDrawOnGlass();
    rect.DeflateRect(1, 1);
    if (onGlass) {
        CKTDrawManager draw(*dc);
        draw.PaintFrameRect(rect, globalData.clrBarFace, globalData.clrBarHilite);
    } else {
        FillRect(dc, rect, globalData.brBarFace);
        dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarHilite);
    }
    CRect first = rect, second = rect;
    if (horizontal) {
        // When horizontal, the first half is the right one. With a width of 21 it gets 10 pixels
        // and the second half 11, with nothing left between them.
        first.left = rect.right - rect.Width() / 2;
        second.right = first.left;
    } else {
        first.bottom = rect.bottom - rect.Height() / 2;
        // The first half is the upper one. With a height of 21 it covers rows 0 to 10, row 11
        // stays free as a divider, and the second half starts at 12.
        second.top = first.bottom + 1;
    }
    const bool rightToLeft = window != nullptr && window->GetSafeHwnd() != nullptr &&
                             (::GetWindowLong(window->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    // In a mirrored window the two horizontal glyphs change places; the vertical ones are not
    // affected.
    const int firstGlyph = horizontal ? (rightToLeft ? 9 : 1) : 7;
    const int secondGlyph = horizontal ? (rightToLeft ? 1 : 9) : 0;
    const COLORREF glyphColor = (state & kDisabled) ? globalData.clrGrayText : globalData.clrBarText;
    auto half = [&](const CRect& part, bool pressed, int glyph) {
        if (onGlass) {
            CKTDrawManager draw(*dc);
            draw.PaintFrameRect(part, COLORREF(-1), pressed ? globalData.clrBarShadow : globalData.clrBarHilite);
        } else if (pressed) {
            dc->Draw3dRect(part, globalData.clrBarShadow, globalData.clrBarHilite);
        } else {
            dc->Draw3dRect(part, globalData.clrBarHilite, globalData.clrBarShadow);
        }
        DrawMenuGlyph(dc, part, glyph, glyphColor);
    };
    // Both pressed bits at once name no half: neither is drawn pressed.
    const int pressed = state & (kFirstPressed | kSecondPressed);
    half(first, pressed == kFirstPressed, firstGlyph);
    half(second, pressed == kSecondPressed, secondGlyph);
}

// Builds the button from the outside in: fill, then the dark ring of a default button, then two
// nested edges. The text colour is set whenever there is a DC, so callers can rely on it after the
// call.
void CKTVisualManager::DrawButtonBackground(CDC* dc, CRect rect, CWnd* button, COLORREF& text)
{
    if (dc == nullptr) return;
    const HWND handle = button != nullptr ? button->GetSafeHwnd() : nullptr;
    const LRESULT state = handle != nullptr ? ::SendMessage(handle, BM_GETSTATE, 0, 0) : 0;
    const bool pressed = (state & BST_PUSHED) != 0 && (state & BST_HOT) != 0;
    const bool checked = handle != nullptr && ::SendMessage(handle, BM_GETCHECK, 0, 0) == BST_CHECKED;
    // The low four bits hold the button's type as a number, so they are compared as a whole and
    // not tested as flags.
    const bool isDefault = handle != nullptr && (::GetWindowLong(handle, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON;
    const bool disabled = handle != nullptr && !::IsWindowEnabled(handle);
    FillRect(dc, rect, globalData.brBarFace);
    if (checked) {
        CKTDrawManager draw(*dc);
        // Lightening works on the pixels already there, so it must follow the fill and precede the
        // edges, which would otherwise be lightened too.
        draw.LightenRectPixels(rect, 105);
    }
    if (isDefault) {
        dc->Draw3dRect(rect, globalData.clrBarDkShadow, globalData.clrBarDkShadow);
        // Moves the edges inside the default ring; without this they would be painted over it.
        rect.DeflateRect(1, 1);
    }
    if (pressed || checked) {
        dc->Draw3dRect(rect, globalData.clrBarDkShadow, globalData.clrBarHilite);
        rect.DeflateRect(1, 1);
        dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarLight);
    } else {
        dc->Draw3dRect(rect, globalData.clrBarLight, globalData.clrBarDkShadow);
        rect.DeflateRect(1, 1);
        dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarShadow);
    }
    text = disabled ? globalData.clrGrayText : globalData.clrBarText;
}
