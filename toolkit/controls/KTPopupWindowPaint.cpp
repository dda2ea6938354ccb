// The popup window's painting: body, caption, border and beak through the
// look or in the window's own colours; its beak geometry and regions.
#include <algorithm>

#include "toolkit/controls/KTPopupWindow.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTPopupDlg.h"

namespace {

constexpr int kGripperDots = 7;
constexpr UINT kCaptionTextFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;

// In high contrast the window's own text, link, accent and beak outline colours give way to the
// look's.
BOOL PopupHighContrast() { return globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast; }

CKTVisualManager* Look() { return CKTVisualManager::Current(); }

}  // namespace

// ---- beak and regions ----

void CKTPopupWindow::GetBeakPoints(CRect& insets, POINT points[3], BOOL forDrawing) const
{
    // The points run base, tip, base, and the geometry follows the final size, not the animated
    // one. For a left beak with h = 100 and b = 15 they are (15, 35), (0, 50) and (15, 65), and
    // the body starts at x = 15.
    const int w = m_sizeFinal.cx, h = m_sizeFinal.cy, b = m_nBeakSize;
    // For drawing, the tip is pulled in by one pixel so that the outline stays inside the window;
    // the region needs the outer coordinate because its far edges are exclusive.
    const int f = forDrawing ? 1 : 0;
    // Square bodies give up one more pixel on the right or bottom. With w = 200 and b = 15 the
    // inset is 16, so SetRegion ends the body at 185 exclusive; its last column, 184, is the x of
    // the beak's base.
    const int r0 = m_nCornerRadius == 0 ? 1 : 0;
    insets.SetRectEmpty();
    auto set = [points](POINT a, POINT tip, POINT c) {
        points[0] = a;
        points[1] = tip;
        points[2] = c;
    };
    switch (m_nBeakLocation) {
    case kBeakLeft:
        set({b, h / 2 - b}, {0, h / 2}, {b, h / 2 + b});
        insets.left = b;
        break;
    case kBeakRight:
        set({w - b - 1, h / 2 - b}, {w - f, h / 2}, {w - b - 1, h / 2 + b});
        insets.right = b + r0;
        break;
    // A corner beak is a right-angled triangle with its tip straight above or below one end of the
    // base: here, with b = 15, (15, 15), (15, -1) and (30, 15).
    case kBeakTopLeft:
        set({b, b}, {b, -1 + f}, {2 * b, b});
        insets.top = b;
        break;
    case kBeakTopCentre:
        set({w / 2 - b, b}, {w / 2, -1 + f}, {w / 2 + b, b});
        insets.top = b;
        break;
    case kBeakTopRight:
        set({w - b - f, b}, {w - b - f, -1 + f}, {w - 2 * b - 1, b});
        insets.top = b;
        break;
    case kBeakBottomLeft:
        set({b, h - b - 1}, {b, h - f}, {2 * b, h - b - 1});
        insets.bottom = b + r0;
        break;
    case kBeakBottomCentre:
        set({w / 2 - b, h - b - 1}, {w / 2, h - f}, {w / 2 + b, h - b - 1});
        insets.bottom = b + r0;
        break;
    case kBeakBottomRight:
        set({w - b - f, h - b - 1}, {w - b - f, h - f}, {w - 2 * b - 1, h - b - 1});
        insets.bottom = b + r0;
        break;
    // Without a beak the insets stay empty and the points collapse to the origin, so OnDraw can
    // call this in every case.
    default:
        set({0, 0}, {0, 0}, {0, 0});
        break;
    }
}

// Cuts the window to its body and beak, using the final size, and returns the width a left beak
// takes from the body, else 0. With neither beak nor rounded corners the window's region is left
// as it is.
int CKTPopupWindow::SetRegion()
{
    const int w = m_sizeFinal.cx, h = m_sizeFinal.cy;
    if (HasBeak()) {
        CRect insets;
        POINT points[3];
        GetBeakPoints(insets, points, FALSE);
        const CRect body(insets.left, insets.top, w - insets.right + 1, h - insets.bottom + 1);
        HRGN region = m_nCornerRadius > 0 ? ::CreateRoundRectRgn(body.left, body.top, body.right, body.bottom,
                                                                 m_nCornerRadius, m_nCornerRadius)
                                          : ::CreateRectRgn(body.left, body.top, body.right, body.bottom);
        // The beak polygon is merged into the body region and then deleted. The merged region must
        // not be deleted here, since the system owns it once SetWindowRgn has taken it.
        HRGN beak = ::CreatePolygonRgn(points, 3, WINDING);
        ::CombineRgn(region, region, beak, RGN_OR);
        ::DeleteObject(beak);
        ::SetWindowRgn(GetSafeHwnd(), region, FALSE);
        return insets.left;
    }
    if (m_nCornerRadius > 0) {
        ::SetWindowRgn(GetSafeHwnd(), ::CreateRoundRectRgn(0, 0, w + 1, h + 1, m_nCornerRadius, m_nCornerRadius),
                       FALSE);
    }
    return 0;
}

// ---- colours ----

COLORREF CKTPopupWindow::GetTextColor(CKTPopupDlg*, BOOL caption, BOOL active)
{
    // The caption uses the own text colour just when the own fill is painted behind it. The
    // content's text colour further down applies under any theme, except in high contrast.
    if (caption) {
        if (UsesCustomColors() && m_clrFill != COLORREF(-1)) return m_clrText;
        return Look()->GetPopupWindowCaptionTextColor(this, active);
    }
    if (m_clrText != COLORREF(-1) && !PopupHighContrast()) return m_clrText;
    return Look()->GetPopupWindowTextColor(this);
}

COLORREF CKTPopupWindow::GetLinkColor(BOOL hot)
{
    const COLORREF own = hot ? m_clrHotLink : m_clrLink;
    if (own != COLORREF(-1) && !PopupHighContrast()) return own;
    return Look()->GetPopupWindowHyperlinkColor(this, hot);
}

COLORREF CKTPopupWindow::GetAccentColor()
{
    if (m_clrAccent != COLORREF(-1) && !PopupHighContrast()) return m_clrAccent;
    return Look()->GetHyperlinkColor(this);
}

BOOL CKTPopupWindow::FillBackground(CDC* dc, CRect rect)
{
    // FALSE tells FillArea to let the look paint instead; the same answer makes the look draw in
    // the two button methods below.
    if (!UsesCustomColors() || m_clrFill == COLORREF(-1) || dc == nullptr) return FALSE;
    dc->FillSolidRect(rect, m_clrFill);
    return TRUE;
}

BOOL CKTPopupWindow::FillButtonBackground(CDC* dc, CKTPopupWndButton* button, CRect rect)
{
    if (!UsesCustomColors() || m_clrFill == COLORREF(-1) || dc == nullptr || button == nullptr) return FALSE;
    // The highlight colour needs both states: a button held down while it is not highlighted goes
    // back to the plain fill.
    const BOOL pressed = button->IsPushed() && button->IsHighlighted();
    dc->FillSolidRect(rect, pressed && m_clrButtonHighlight != COLORREF(-1) ? m_clrButtonHighlight : m_clrFill);
    return TRUE;
}

BOOL CKTPopupWindow::DrawButtonBorder(CDC* dc, CKTPopupWndButton* button, CRect rect)
{
    if (!UsesCustomColors() || m_clrFill == COLORREF(-1) || dc == nullptr || button == nullptr) return FALSE;
    const BOOL lit = button->IsHighlighted() || ::GetFocus() == button->GetSafeHwnd();
    // An unlit button still gets a border, in the fill colour, which paints over one left from its
    // lit state. Keyboard focus counts as lit.
    const COLORREF color = lit && m_clrBorder != COLORREF(-1) ? m_clrBorder : m_clrFill;
    dc->Draw3dRect(rect, color, color);
    return TRUE;
}

// ---- painting ----

void CKTPopupWindow::FillArea(CDC* dc, const CRect& rect)
{
    if (!FillBackground(dc, rect)) Look()->FillPopupWindow(dc, this, rect);
}

void CKTPopupWindow::PaintWindow()
{
    // Constructed before the branch because it validates the update region; without it WM_PAINT
    // would keep coming during the animation as well.
    CPaintDC paint(this);
    if (!m_bShown) {
        PaintAnimation(&paint);
        return;
    }
    CRect client;
    GetClientRect(client);
    CKTMemDC memory(paint, client);
    OnDraw(&memory.GetDC());
}

// Paints in layers, each over the last: body, caption strip, border, beak outline, then icon and
// title.
void CKTPopupWindow::OnDraw(CDC* dc)
{
    CRect client;
    GetClientRect(client);
    const int b = m_nBeakSize;
    const BOOL custom = UsesCustomColors() && m_clrFill != COLORREF(-1);
    CRect insets;
    POINT points[3];
    GetBeakPoints(insets, points, TRUE);
    // Right and bottom reach one pixel too far, as in SetRegion, so the body is intersected with
    // the client area wherever it is used.
    const CRect body(insets.left, insets.top, client.right - insets.right + 1, client.bottom - insets.bottom + 1);

    // The body under and around the content.
    CRect under = body;
    // With a beak at the top, b cancels the inset already in body.top, so the fill starts at
    // m_nCaptionHeight from the client's top: 15 + 30 - 15 = 30 for b = 15 and a height of 30.
    under.top += m_nCaptionHeight - (IsBeakAtTop() ? b : 0);
    FillArea(dc, under & client);
    if (m_nCornerRadius > 0) {
        CRect strip = body;
        strip.top = body.bottom - m_nCornerRadius - 1;
        FillArea(dc, strip & client);
    }

    // The caption strip.
    CRect caption = client;
    // Leaves one pixel on each side for the border; the beak's side is then moved in by the beak's
    // size.
    caption.DeflateRect(1, 1);
    if (IsBeakAtLeft()) caption.left += b;
    if (m_nBeakLocation == kBeakRight) caption.right -= b;
    if (IsBeakAtTop()) caption.top += b;
    caption.bottom = caption.top + GetCaptionHeight();
    COLORREF text = 0;
    if (custom) {
        CRect band = caption;
        // The band is raised over a top beak so that the beak gets the own fill colour too; the
        // body fill starts below it.
        if (IsBeakAtTop()) band.top -= b;
        dc->FillSolidRect(band, m_clrFill);
        text = m_clrText == COLORREF(-1) ? 0 : m_clrText;
        if (m_bSmallCaption && m_bCaptionGripper) {
            const int d = caption.Height();
            CKTDrawManager draw(*dc);
            // Seven square cells of side d are centred on the strip: with d = 8 and a centre at
            // 100 they run from 72 to 128, and the inset of 2 leaves dots 4 pixels wide.
            int x = caption.CenterPoint().x - kGripperDots * d / 2;
            for (int i = 0; i < kGripperDots; ++i, x += d) {
                CRect dot(x, caption.top, x + d, caption.top + d);
                dot.DeflateRect(2, 2);
                draw.PaintEllipse(dot, text, text);
            }
        }
    } else {
        CRect area = caption;
        // The look is given a copy of the strip and returns the text colour that DrawCaptionText
        // uses at the end.
        text = Look()->DrawPopupWindowLink(dc, area, this);
    }

    // The border leaves the beak's base open.
    if (HasBeak()) {
        // Takes a two-pixel band along the base out of the clip region so that the frame does not
        // cut the beak off from the body. For the left beak with h = 100 and b = 15 it covers x 15
        // to 17 and y 36 to 65.
        const POINT a = points[0], c = points[2];
        CRect band;
        if (IsSideBeak()) {
            const int x = IsBeakAtLeft() ? a.x : a.x - 1;
            band.SetRect(x, std::min(a.y, c.y) + 1, x + 2, std::max(a.y, c.y));
        } else {
            const int y = IsBeakAtTop() ? a.y : a.y - 1;
            band.SetRect(std::min(a.x, c.x) + 1, y, std::max(a.x, c.x), y + 2);
        }
        dc->ExcludeClipRect(band);
    }
    const CRect frame = body & client;
    // Tests the border colour, not the fill, so an own border can surround a body painted by the
    // look.
    if (UsesCustomColors() && m_clrBorder != COLORREF(-1)) {
        if (m_nCornerRadius <= 0) {
            dc->Draw3dRect(frame, m_clrBorder, m_clrBorder);
        } else {
            CPen pen(PS_SOLID, 1, m_clrBorder);
            CGdiObject* oldPen = dc->SelectObject(&pen);
            // RoundRect fills its inside with the current brush, which would cover the body
            // already painted.
            CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
            dc->RoundRect(frame, CPoint(m_nCornerRadius + 1, m_nCornerRadius + 1));
            dc->SelectObject(oldBrush);
            dc->SelectObject(oldPen);
        }
    } else if (m_nCornerRadius <= 0) {
        Look()->DrawPopupWindowBorder(dc, this, frame);
    } else {
        CRect round = frame;
        Look()->DrawPopupWindowCaption(dc, round, m_nCornerRadius);
    }
    if (HasBeak()) {
        // Removes the whole clip region, not just the excluded band, so the beak's lines can reach
        // the base.
        dc->SelectClipRgn(nullptr);
        const COLORREF outline = m_clrBorder == COLORREF(-1) || PopupHighContrast()
                                     ? Look()->GetPopupWindowTextColor(this)
                                     : m_clrBorder;
        CPen pen(PS_SOLID, 1, outline);
        CGdiObject* oldPen = dc->SelectObject(&pen);
        // Three points give two lines: the base stays open towards the body.
        dc->Polyline(points, 3);
        dc->SelectObject(oldPen);
    }
    if (!m_bSmallCaption) DrawCaptionText(dc, caption, text);
}

void CKTPopupWindow::DrawCaptionText(CDC* dc, const CRect& caption, COLORREF color)
{
    const HWND self = GetSafeHwnd();
    const int scaled4 = KTGetGlobalUtils().ScaleIntForWindow(4, self);
    CRect area = caption;
    // Starts with the whole strip and narrows it step by step: a quarter of its height on the
    // left, the buttons on the right, then the icon and gaps.
    area.left += caption.Height() / 4;
    // The first button that exists bounds the text, so this order has to run from the leftmost
    // button to the rightmost.
    for (CKTPopupWndButton* button : {GetOptionsButton(), GetPinButton(), GetCloseButton()}) {
        if (button == nullptr) continue;
        CRect place;
        button->GetWindowRect(place);
        ScreenToClient(place);
        area.right = place.left - scaled4;
        break;
    }
    int gap = KTGetGlobalUtils().ScaleIntForWindow(scaled4, self);
    if (m_bLargeCaptionFont) gap *= 2;
    const HICON icon = reinterpret_cast<HICON>(SendMessage(WM_GETICON, ICON_SMALL, 0));
    if (icon != nullptr) {
        const CSize size = KTGetGlobalUtils().GetSmallIconSize(self);
        // Centres the icon, rounding an odd remainder up: a strip of 21 and an icon of 16 give an
        // offset of 3. An icon taller than the strip starts at its top.
        const int top = area.top + std::max(0, (area.Height() - size.cy + 1) / 2);
        ::DrawIconEx(dc->GetSafeHdc(), area.left + gap, top, icon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
        area.left += gap + size.cx;
    }
    area.left += gap;
    CString title;
    GetWindowText(title);
    // Also stops when the buttons and icon have left no room for text.
    if (title.IsEmpty() || area.IsRectEmpty()) return;
    CFont& font = m_bLargeCaptionFont ? KTGetGlobalUtils().GetLargeFont(self) : KTGetGlobalUtils().GetRegularFont(self);
    // The font is a shared object held by reference, so it is deselected again at the end along
    // with the text mode and colour.
    CGdiObject* oldFont = dc->SelectObject(&font);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->SetTextColor(color);
    dc->DrawText(title, area, kCaptionTextFormat);
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldFont);
}
