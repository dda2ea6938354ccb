// The base look's answers for frames and dialogs (backgrounds, size grips,
// info tips, light-box buttons) and a few ribbon metrics.
#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/GdiObject.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTLookDrawing.h"

namespace {

// Paints the base look's dialog and frame parts straight onto the device context it is given, and
// answers a few size, font and yes/no questions about them. Colours come from globalData or from
// the dialog background brush, and pixel sizes are scaled for a window's DPI, often the one
// returned by KTPaintingWindow. The size grip builds on the status bar size box, and the dialog
// bottom area derives its shades from the dialog brush. Low colour and high contrast displays take
// simpler paths. Methods that select GDI objects or change text settings put the old ones back
// before returning.
constexpr int kGlyphClose = 5;
using ktlook::kNoColor;

// Reads the colour back out of a GDI brush through its LOGBRUSH. If the brush cannot be queried,
// the bar face colour stands in, so callers get a usable colour either way.
COLORREF ColorOf(CBrush& brush)
{
    LOGBRUSH log{};
    return brush.GetLogBrush(&log) != 0 ? log.lbColor : globalData.clrBarFace;
}

// Only a null pointer falls back to the painting window. A CWnd object without a window yields a
// null handle, which is passed on to the scaling call.
HWND HandleOf(CWnd* window) { return window != nullptr ? window->GetSafeHwnd() : KTPaintingWindow(); }

// LineTo leaves out its end point, so the line covers the rows from top to bottom - 1. The old pen
// must go back before the local pen is destroyed, because GDI will not delete a pen that is still
// selected.
void VerticalLine(CDC* dc, int x, int top, int bottom, COLORREF color)
{
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, color);
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(x, top);
    dc->LineTo(x, bottom);
    dc->SelectObject(old);
}

}  // namespace

BOOL CKTVisualManager::UpdateFrameActiveState(CWnd* frame, BOOL active)
{
    const BOOL owner = IsOwnerDrawnRibbonCaption(frame);
    // A disabled frame, for example one behind a modal dialog, is stored as inactive whatever the
    // caller passed. The return value reports only whether the caption is owner drawn, not the
    // state that was set.
    if (owner && frame != nullptr) SetFrameActiveState(frame, frame->IsWindowEnabled() ? active : 0);
    return owner;
}

void CKTVisualManager::DrawStatusBarSizeBox(CDC* dc, CWnd*, CRect rect)
{
    if (dc == nullptr) return;
    CWnd* main = AfxGetMainWnd();
    const bool rightToLeft = main != nullptr && main->GetSafeHwnd() != nullptr &&
                             (main->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    // The grip is a single character of the symbol font, so its size follows the font chosen for
    // the painting window rather than the rectangle.
    CFont* oldFont = dc->SelectObject(&globalUtils.GetSymbolFont(KTPaintingWindow()));
    // With this alignment the point passed to ExtTextOut is the bottom right corner of the
    // character, which pins the grip to that corner of the rectangle. ETO_CLIPPED cuts off
    // whatever sticks out.
    const UINT oldAlign = dc->SetTextAlign(TA_RIGHT | TA_BOTTOM);
    const COLORREF oldText = dc->SetTextColor(globalData.clrBarShadow);
    dc->ExtTextOut(rect.right, rect.bottom, ETO_CLIPPED, &rect, CString(rightToLeft ? "x" : "o"), nullptr);
    dc->SetTextColor(oldText);
    dc->SetTextAlign(oldAlign);
    dc->SelectObject(oldFont);
}

void CKTVisualManager::DrawDialogSizeGrip(CDC* dc, CWnd*, CRect rect)
{
    if (dc == nullptr) return;
    // The size box does not set the background mode itself. Without transparent mode the character
    // cell would be painted in the background colour over the dialog.
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    DrawStatusBarSizeBox(dc, nullptr, rect);
    dc->SetBkMode(oldMode);
}

void CKTVisualManager::FillMessageBoxButtonArea(CDC* dc, CWnd* messageBox, CRect rect)
{
    if (dc == nullptr) return;
    // Starts as "no colour" so that the one-pixel line along the top edge is drawn only if
    // GetDialogControlColors supplies a colour for it.
    COLORREF line = kNoColor;
    const HBRUSH brush = GetDialogControlColors(messageBox, line);
    if (brush != nullptr) ::FillRect(dc->GetSafeHdc(), &rect, brush);
    if (line != kNoColor) dc->FillSolidRect(rect.left, rect.top, rect.Width(), 1, line);
}

BOOL CKTVisualManager::HasMessageBoxButtonArea() { return TRUE; }

// Does nothing in low colour or high contrast mode, leaving what is already on the surface.
void CKTVisualManager::FillDialogBottomArea(CDC* dc, CWnd* dialog, CRect rect)
{
    if (dc == nullptr || IsLowColor() || IsHighContrast()) return;
    const COLORREF base = ColorOf(GetDialogBackgroundBrush(dialog));
    const bool dark = IsDarkTheme() != FALSE;
    // On a light theme the area is darkened by 0.05 and its top line by 0.1, so the line is the
    // darkest part. On a dark theme the area is lightened by 0.1 and the line by 0.05, so the
    // line's shade lies between dialog and area.
    const COLORREF fill = dark ? CKTDrawManager::LightenColor(base, 0.1, FALSE)
                               : CKTDrawManager::DarkenColor(base, 0.05, FALSE);
    const COLORREF line = dark ? CKTDrawManager::LightenColor(base, 0.05, FALSE)
                               : CKTDrawManager::DarkenColor(base, 0.1, FALSE);
    // The fill comes first because the line occupies the top pixel row of the same rectangle.
    dc->FillSolidRect(rect, fill);
    dc->FillSolidRect(rect.left, rect.top, rect.Width(), 1, line);
}

BOOL CKTVisualManager::IsDialogBackgroundOwnerDrawn(CWnd*) { return !IsHighContrast() && !IsDarkTheme(); }

void CKTVisualManager::FillBackstagePageBackground(CDC* dc, CWnd* page, CRect rect)
{
    if (dc == nullptr) return;
    ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(GetDialogBackgroundBrush(page).GetSafeHandle()));
}

BOOL CKTVisualManager::ShowsBackstageImage() { return FALSE; }

// The returned font belongs to the global data, so callers must not delete it. The DPI-specific
// font is preferred, and the shared one serves when no DPI data is found.
CFont* CKTVisualManager::GetDialogFont()
{
    DAVI_GLOBAL_DATA_DPI* data = globalData.GetDpiDataForWindow(KTPaintingWindow());
    return data != nullptr ? &data->fontBold : &globalData.fontBold;
}

void CKTVisualManager::DrawControlInfoTip(CDC* dc, CRect rect, CWnd* control)
{
    if (dc == nullptr || rect.IsRectEmpty()) return;
    // A COLORREF stores blue in the high byte, so 0xD7AF93 is red 0x93, green 0xAF, blue 0xD7, a
    // light blue, and the mark is a darker blue.
    COLORREF fill = RGB(255, 255, 255), outline = 0xD7AF93, mark = 0xAD7F5A;
    if (IsLowColor() || IsHighContrast()) {
        fill = globalData.clrBtnHilite;
        outline = mark = GetMessageBoxBackgroundColor();
    }
    CKTDrawManager draw(*dc);
    draw.PaintEllipse(rect, fill, outline);
    const HWND window = HandleOf(control);
    auto s = [window](int n) { return globalUtils.ScaleIntForWindow(n, window); };
    const int x = (rect.left + rect.right) / 2;
    const int m = rect.top + s(1);
    // Draws the dot of an "i". At 100% scaling with rect.top 0, m is 1 and the line runs from 3 to
    // 4, a single pixel in row 3.
    VerticalLine(dc, x, m + s(2), m + s(3), mark);
    // The stem needs room: at 100% a tip 10 pixels high shows only the dot, while one 16 high gets
    // a stem from row 6 to row 13.
    if (s(10) < rect.Height()) VerticalLine(dc, x, m + s(5), rect.bottom - s(2), mark);
}

void CKTVisualManager::DrawLightBoxFrame(CDC* dc, CWnd*, CRect rect, BOOL hot, BOOL pressed)
{
    if (dc == nullptr) return;
    rect.DeflateRect(2, 2);
    // Pressed wins over hot: it fills the box, while hot only outlines it. Both use the rectangle
    // already shrunk by 2, and so does the glyph.
    if (pressed) dc->FillSolidRect(rect, globalData.clrBtnShadow);
    else if (hot) dc->Draw3dRect(rect, globalData.clrBtnShadow, globalData.clrBtnShadow);
    // Both glyph variants of the base look are black; the pressed one is recoloured by looks.
    DrawMenuGlyph(dc, rect, kGlyphClose, RGB(0, 0, 0));
}

// The result is a correction rather than a full size: no change in width and a negative height. A
// scaled extra of 6 gives (0, -3).
void CKTVisualManager::GetRibbonQATButtonSize(CSize& size, CWnd* window)
{
    const int extra = globalUtils.ScaleIntForWindow(GetRibbonQATButtonExtraSize().cy, HandleOf(window));
    size = CSize(0, -extra / 2);
}

void CKTVisualManager::GetRibbonCaptionButtonSize(CSize& size)
{
    size = globalUtils.ScaleSizeForWindow(CSize(14, 5), KTPaintingWindow());
}

BOOL CKTVisualManager::IsRibbonMDITabsCloseThemed(void*) { return !globalData.bIsWindows10; }

void CKTVisualManager::DrawIndicatorDot(CDC* dc, CRect rect, BOOL disabled)
{
    if (dc == nullptr) return;
    // The dot's size depends on DPI alone. The rectangle supplies just the centre, so at 100% the
    // dot is 10 by 10 pixels even if the rectangle is smaller.
    const int radius = globalUtils.ScaleIntForWindow(5, KTPaintingWindow());
    const CPoint centre = rect.CenterPoint();
    const CRect dot(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius);
    if (IsLowColor() || IsHighContrast() || globalData.bLegacyPlatformA) {
        CBrush brush;
        brush.CreateSolidBrush(disabled ? globalData.clrGrayText : RGB(0, 127, 0));
        CBrush* oldBrush = dc->SelectObject(&brush);
        // Without a pen, Ellipse draws no outline and the dot is one flat colour.
        CGdiObject* oldPen = dc->SelectStockObject(NULL_PEN);
        dc->Ellipse(dot.left, dot.top, dot.right, dot.bottom);
        // The local brush has to be deselected before it goes out of scope at the end of this
        // block.
        dc->SelectObject(oldBrush);
        if (oldPen != nullptr) dc->SelectObject(static_cast<HGDIOBJ>(oldPen->GetSafeHandle()));
        return;
    }
    CKTDrawManager draw(*dc);
    if (disabled) draw.PaintEllipse(dot, globalData.clrGrayText, globalData.clrBtnShadow);
    else draw.PaintEllipse(dot, RGB(0xA0, 0xD0, 0x80), RGB(0x47, 0x75, 0x2C));
}
