// What the themed static draws: image, etched frame, icon or text, its
// non-client frame and etched lines, and the size that fits its content.
#include <algorithm>

#include "toolkit/controls/KTStatic.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// Equals SS_ENDELLIPSIS and SS_PATHELLIPSIS combined, so masking with it yields exactly one of the
// three ellipsis styles, or zero when the style asks for none.
constexpr DWORD kStaticEllipsisMask = SS_WORDELLIPSIS;
constexpr DWORD kStaticBorderExStyles = WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME;
constexpr int kStaticGlassGlow = 6;
// A shrunken image with a side below this many pixels is not drawn at all.
constexpr int kStaticSmallestImage = 2;
// Wider than any text, with room for the DC's origin to be added to it.
constexpr LONG kStaticUnboundedWidth = 0x3FFFFFFF;

HDC StaticHdc(CDC* dc) { return dc->GetSafeHdc(); }

}  // namespace

// Horizontal alignment, prefix handling and vertical centring are independent, while the ellipsis
// styles exclude one another and also switch off word wrapping. SS_RIGHT without an ellipsis style
// gives DT_RIGHT | DT_WORDBREAK; with SS_ENDELLIPSIS it gives DT_RIGHT | DT_END_ELLIPSIS.
UINT CKTStatic::TextFormatForStyle(DWORD style, const CString& text)
{
    UINT format = 0;
    const DWORD type = style & SS_TYPEMASK;
    if (type == SS_CENTER) format |= DT_CENTER;
    else if (type == SS_RIGHT) format |= DT_RIGHT;
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    // DT_VCENTER has an effect only together with DT_SINGLELINE, so the two are set as a pair.
    if (style & SS_CENTERIMAGE) format |= DT_VCENTER | DT_SINGLELINE;
    switch (style & kStaticEllipsisMask) {
    case SS_ENDELLIPSIS: format |= DT_END_ELLIPSIS; break;
    case SS_PATHELLIPSIS: format |= DT_PATH_ELLIPSIS; break;
    case SS_WORDELLIPSIS: format |= DT_WORD_ELLIPSIS; break;
    default:
        if (type != SS_LEFTNOWORDWRAP) format |= DT_WORDBREAK;
        break;
    }
    // Tabs expand at the default stops: a tab-stop width would be read from
    // the very bits that hold the prefix and ellipsis flags.
    if (text.Find('\t') >= 0) format |= DT_EXPANDTABS;
    return format;
}

// Drawing and measuring both take their text from here, so a hidden mnemonic ampersand is missing
// from both. With SS_NOPREFIX an ampersand is ordinary text and stays.
CString CKTStatic::DrawnText() const
{
    CString text;
    GetWindowText(text);
    if (!m_bShowUnderlines && !(GetStyle() & SS_NOPREFIX)) globalUtils.RemoveMnemonicAmpersands(text, FALSE);
    return text;
}

// The order of the tests sets the priority: a disabled control gets the disabled colour even when
// m_clrText is set, and an explicit m_clrText beats the large-font, backstage and dialog colours.
// COLORREF(-1) means that no colour was set. Text on glass does not take its colour from here.
COLORREF CKTStatic::TextColor() const
{
    CKTVisualManager* look = CKTVisualManager::Current();
    const bool enabled = IsWindowEnabled() != FALSE;
    if ((m_bLargeFont || m_bMediumLargeFont) && m_clrText == COLORREF(-1) && enabled) {
        return look->GetLargeStaticTextColor();
    }
    if (!enabled) return look->GetDisabledTextColor();
    if (m_clrText != COLORREF(-1)) return m_clrText;
    if (m_bBackstageMode) return look->GetStaticTextColor(const_cast<CKTStatic*>(this));
    return look->GetDialogTextColor(GetParent());
}

bool CKTStatic::HasBorderStyle() const
{
    return (GetExStyle() & kStaticBorderExStyles) != 0 || (GetStyle() & WS_BORDER) != 0;
}

// True only when the style is an etched line and the current visual manager draws separators
// itself. OnDrawBorder then paints the line in place of a border.
bool CKTStatic::IsLookDrawnLine() const
{
    const DWORD type = GetStyle() & SS_TYPEMASK;
    return (type == SS_ETCHEDHORZ || type == SS_ETCHEDVERT) &&
           CKTVisualManager::Current()->IsOwnerDrawDlgSeparator(const_cast<CKTStatic*>(this));
}

// The icon's own size is taken as meant for the system DPI and converted to the DPI of this
// window: a 32 x 32 icon becomes 48 x 48 when going from 96 to 144. DrawIcon and SizeToContent
// both use it, so the drawn icon and the fitted window agree.
CSize CKTStatic::DpiScaledIconSize(HICON icon) const
{
    const CSize size = CKTGlobalUtils::GetIconSize(icon);
    const int from = globalUtils.GetSystemDpi();
    const int to = globalUtils.GetWindowDpi(GetSafeHwnd());
    return CKTGlobalUtils::ScaleSizeBetweenDpis(size, from, to);
}

// ---------------------------------------------------------------- drawing

void CKTStatic::OnDraw(CDC* dc)
{
    if (dc == nullptr) return;
    CRect rect;
    GetClientRect(rect);
    // While printing, the content is moved in by the thickness of the border. Adjusting an empty
    // rectangle gives negative left and top values, so a border of 2 pixels yields -2 and the
    // negation shifts the content by +2 each way.
    if (m_bPrinting && HasBorderStyle()) {
        CRect frame(0, 0, 0, 0);
        ::AdjustWindowRectEx(&frame, GetStyle(), FALSE, GetExStyle());
        rect.OffsetRect(-frame.left, -frame.top);
    }
    if (m_images.GetCount() > 0) {
        DrawImage(dc, rect);
        return;
    }
    const DWORD type = GetStyle() & SS_TYPEMASK;
    if (type == SS_ETCHEDFRAME) {
        CKTVisualManager::Current()->DrawStaticBorder(dc, this, rect, m_bOnGlass);
        return;
    }
    if (type == SS_ICON) {
        DrawIcon(dc, rect);
        return;
    }
    DrawTextContent(dc, rect);
}

// An image is never enlarged. If it fits, it keeps its size and is aligned near, or centred with
// SS_CENTERIMAGE; otherwise it shrinks in proportion and is centred whatever the style. A 200 x
// 100 image in a 100 x 80 client gets the factor 0.5, becomes 100 x 50 and starts 15 pixels down.
void CKTStatic::DrawImage(CDC* dc, const CRect& rect)
{
    const CSize image = m_images.GetImageSize();
    if (image.cx <= 0 || image.cy <= 0 || rect.IsRectEmpty()) return;
    const double factor = std::min({1.0, double(rect.Width()) / image.cx, double(rect.Height()) / image.cy});
    if (factor >= 1.0) {
        const int align = (GetStyle() & SS_CENTERIMAGE) ? CKTToolBarImages::kCentre : CKTToolBarImages::kNear;
        m_images.DrawInRect(StaticHdc(dc), rect, 0, align, align);
        return;
    }
    const CSize scaled(int(image.cx * factor), int(image.cy * factor));
    // The cast truncates, so a very flat image can lose a side: 300 x 10 in a 50 x 50 client would
    // be 50 x 1 and is skipped.
    if (scaled.cx < kStaticSmallestImage || scaled.cy < kStaticSmallestImage) return;
    const CRect target(CPoint(rect.left + (rect.Width() - scaled.cx) / 2, rect.top + (rect.Height() - scaled.cy) / 2),
                       scaled);
    const int oldMode = ::SetStretchBltMode(StaticHdc(dc), HALFTONE);
    m_images.DrawInRect(StaticHdc(dc), target, 0, CKTToolBarImages::kStretch, CKTToolBarImages::kStretch);
    ::SetStretchBltMode(StaticHdc(dc), oldMode);
}

// Without SS_REALSIZEIMAGE or DPI scaling the icon is stretched over the whole client area. With
// either, it takes its computed size at the top left, and SS_CENTERIMAGE then centres it; the
// offset turns negative when the icon is larger than the client, which trims it evenly on both
// sides.
void CKTStatic::DrawIcon(CDC* dc, const CRect& rect)
{
    HICON icon = reinterpret_cast<HICON>(const_cast<CKTStatic*>(this)->SendMessage(STM_GETICON));
    if (icon == nullptr) return;
    CRect target = rect;
    const DWORD style = GetStyle();
    if ((style & SS_REALSIZEIMAGE) || m_bDpiScaledIcon) {
        const CSize size = m_bDpiScaledIcon ? DpiScaledIconSize(icon) : CKTGlobalUtils::GetIconSize(icon);
        target = CRect(rect.TopLeft(), size);
        if (style & SS_CENTERIMAGE) {
            target.OffsetRect((rect.Width() - size.cx) / 2, (rect.Height() - size.cy) / 2);
        }
    }
    if (m_bOnGlass) {
        CKTVisualManager::Current()->DrawIconOnGlass(dc, icon, target);
        return;
    }
    ::DrawIconEx(StaticHdc(dc), target.left, target.top, icon, target.Width(), target.Height(), 0, nullptr, DI_NORMAL);
}

// The font, text colour and background mode are put back afterwards, because the DC belongs to the
// caller. A null font leaves the DC's current one in use.
void CKTStatic::DrawTextContent(CDC* dc, const CRect& rect)
{
    const CString text = DrawnText();
    const UINT format = TextFormatForStyle(GetStyle(), text);
    const HFONT font = DrawingFont();
    const HGDIOBJ oldFont = font != nullptr ? ::SelectObject(StaticHdc(dc), font) : nullptr;
    CRect area = rect;
    if (m_bOnGlass) {
        const COLORREF color = IsWindowEnabled() ? m_clrText : globalData.clrGrayText;
        CKTVisualManager::Current()->DrawTextWithGlow(dc, text, area, format, kStaticGlassGlow, color);
    } else {
        const COLORREF oldColor = dc->SetTextColor(TextColor());
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        dc->DrawText(text, &area, format);
        dc->SetBkMode(oldMode);
        dc->SetTextColor(oldColor);
    }
    if (oldFont != nullptr) ::SelectObject(StaticHdc(dc), oldFont);
}

// Returns false when there is nothing to draw here, and true once a border, frame or line has been
// painted.
bool CKTStatic::OnDrawBorder(CDC* dc)
{
    if (dc == nullptr) return false;
    const DWORD type = GetStyle() & SS_TYPEMASK;
    const bool lookLine = IsLookDrawnLine();
    if (!HasBorderStyle() && type != SS_ETCHEDFRAME && !lookLine) return false;
    CRect rect;
    GetWindowRect(rect);
    // Moves the screen rectangle to the origin, which gives window coordinates that include the
    // non-client area.
    rect.OffsetRect(-rect.TopLeft());
    CKTVisualManager* look = CKTVisualManager::Current();
    if (!lookLine) {
        look->DrawStaticBorder(dc, this, rect, m_bOnGlass);
        return true;
    }
    const bool horizontal = type == SS_ETCHEDHORZ;
    constexpr int kFilledThickness = 3;
    // A line control at least 3 pixels thick first gets the dialog background over its full area,
    // since the separator is then drawn on top. Thickness is the height of a horizontal line and
    // the width of a vertical one.
    if ((horizontal ? rect.Height() : rect.Width()) >= kFilledThickness) {
        dc->FillRect(rect, &look->GetDialogBackgroundBrush(GetParent()));
    }
    look->OnDrawDlgSeparator(dc, this, rect, horizontal);
    return true;
}

// ---------------------------------------------------------------- size

void CKTStatic::SizeToContent(int mode)
{
    if (GetSafeHwnd() == nullptr) return;
    constexpr UINT kResizeFlags = SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE;
    const DWORD style = GetStyle();
    const DWORD type = style & SS_TYPEMASK;
    if (type == SS_ICON && m_bDpiScaledIcon) {
        HICON icon = reinterpret_cast<HICON>(SendMessage(STM_GETICON));
        const CSize size = DpiScaledIconSize(icon);
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy, kResizeFlags);
        return;
    }
    if (m_images.GetCount() > 0) {
        const CSize size = m_images.GetImageSize();
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy, kResizeFlags);
        return;
    }
    if (IsSelfPaintingType(style) || type == SS_ICON) return;
    const CString text = DrawnText();
    if (text.IsEmpty()) return;
    CKTClientDC dc(this);
    const HFONT font = DrawingFont();
    const HGDIOBJ oldFont = font != nullptr ? ::SelectObject(dc.GetSafeHdc(), font) : nullptr;
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    CRect client;
    GetClientRect(client);
    // By height, a client lower than two text lines counts as single-line: with a text height of
    // 16, a client of 31 pixels is measured on one line and one of 32 may wrap.
    const bool singleLine = mode == kSizeSingleLine || (mode == kSizeByHeight && client.Height() < 2 * metrics.tmHeight);
    UINT format = DT_CALCRECT;
    if (!singleLine && !(style & kStaticEllipsisMask) && type != SS_LEFTNOWORDWRAP) format |= DT_WORDBREAK;
    if (text.Find('\t') >= 0) format |= DT_EXPANDTABS;
    CRect measured(0, 0, client.Width(), client.Height());
    if (singleLine) measured.right = kStaticUnboundedWidth;
    // DT_CALCRECT draws nothing and changes the rectangle instead. With word breaks the client
    // width limits the lines and the height grows to hold them.
    dc.DrawText(text, &measured, format);
    if (oldFont != nullptr) ::SelectObject(dc.GetSafeHdc(), oldFont);
    // The client grows by what the window adds around it.
    CRect window;
    GetWindowRect(window);
    const CSize frame(window.Width() - client.Width(), window.Height() - client.Height());
    // With a client of 100 x 20 in a window of 104 x 24, the frame is 4 x 4, so text measured at
    // 60 x 16 gives a window of 64 x 20.
    SetWindowPos(nullptr, 0, 0, measured.Width() + frame.cx, measured.Height() + frame.cy, kResizeFlags);
}
