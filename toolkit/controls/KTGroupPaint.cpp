// What the themed group box draws: the frame through the look, the caption
// with its check, the description inside, and the caption's place.
#include <algorithm>

#include "toolkit/controls/KTGroup.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr int kGroupDescriptionMargin = 10;
constexpr int kGroupLineGap = 4;
constexpr int kGroupGlassGlow = 10;
constexpr COLORREF kGroupGlassFocusColor = RGB(0x7F, 0x7F, 0x7F);
constexpr COLORREF kGroupDefaultColor = 0xFF000000;

bool IsGroupMultiLineCaption(DWORD style, const CString& text)
{
    return (style & BS_MULTILINE) != 0 && text.Find('\n') >= 0;
}

}  // namespace

CString CKTGroup::CaptionText(const CString& text) const
{
    CString caption = text;
    if (!m_bShowUnderlines) globalUtils.RemoveMnemonicAmpersands(caption, TRUE);
    return caption;
}

HFONT CKTGroup::GroupFont() const
{
    HFONT font = m_hFont;
    // The group does not own m_hFont, so a handle that no longer passes the check is replaced by
    // the window's font.
    if (CKTGlobalUtils::ValidateFontHandle(font) && font != nullptr) return font;
    return globalUtils.GetWindowFont(GetSafeHwnd());
}

bool CKTGroup::PaintsByDefault() const
{
    // The plain button can do the painting only when nothing asks for a look, glass, a text colour
    // or a check.
    return !m_bVisualManagerStyle && !m_bOnGlass && m_clrText == COLORREF(-1) && m_nCheckKind == kNoCheck;
}

LRESULT CKTGroup::OnPaint()
{
    if (PaintsByDefault()) return CButton::WindowProc(WM_PAINT, 0, 0);
    CKTPaintDC dc(this);
    DoPaint(&dc);
    return 0;
}

LRESULT CKTGroup::OnPrintClient(WPARAM wParam, LPARAM lParam)
{
    if (!(lParam & PRF_CLIENT) || (m_bPaintedByParent && m_nCheckKind == kNoCheck)) return 0;
    if (m_bVisualManagerStyle || m_bOnGlass) {
        DoPaint(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        return 0;
    }
    return CButton::WindowProc(WM_PRINTCLIENT, wParam, lParam);
}

void CKTGroup::DoPaint(CDC* dc)
{
    if (dc == nullptr) return;
    CRect client;
    GetClientRect(client);
    if (m_bPaintedByParent && m_nCheckKind == kNoCheck) return;
    if (!m_bOnGlass) {
        DrawGroup(dc, client);
        return;
    }
    // On glass the parent's background has to lie under the group before the frame and text go on,
    // so both are put together in a memory DC.
    CKTMemDC memory(*dc, client);
    globalData.DrawParentBackground(GetSafeHwnd(), &memory.GetDC(), client);
    DrawGroup(&memory.GetDC(), client);
}

void CKTGroup::DrawGroup(CDC* dc, CRect rect)
{
    CString text;
    GetWindowText(text);
    text = CaptionText(text);
    // The font must be selected before the frame is drawn, because the caption is measured with
    // whatever font is in the DC.
    const HGDIOBJ oldFont = ::SelectObject(dc->GetSafeHdc(), GroupFont());
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CKTVisualManager* look = CKTVisualManager::Current();
    const bool enabled = IsWindowEnabled() != FALSE;
    COLORREF color = 0;
    if (m_bVisualManagerStyle) {
        color = !enabled ? look->GetDisabledTextColor()
                         : (m_clrText != COLORREF(-1) ? m_clrText : look->GetDialogTextColor(GetParent()));
    } else {
        color = !enabled ? globalData.clrGrayText : (m_clrText != COLORREF(-1) ? m_clrText : globalData.clrBtnText);
    }
    const COLORREF oldColor = dc->SetTextColor(color);
    // The class-qualified call in the other branch skips virtual dispatch, so without the visual
    // manager style the base drawing is used even if the current look overrides it.
    if (m_bVisualManagerStyle) look->DrawGroupBox(dc, this, rect, text, CRect());
    else look->CKTVisualManager::DrawGroupBox(dc, this, rect, text, CRect());

    if (m_bShowDescription && !m_strDescription.IsEmpty()) {
        CRect area = rect;
        // m_rectCaption is stored by DrawCaption, so the description has to follow the frame and
        // caption.
        area.top += m_rectCaption.Height();
        area.DeflateRect(globalUtils.ScaleIntForWindow(kGroupDescriptionMargin, GetSafeHwnd()),
                         globalUtils.ScaleIntForWindow(kGroupDescriptionMargin, GetSafeHwnd()));
        CRect measured = area;
        dc->DrawText(m_strDescription, &measured, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
        // Centres the text vertically: an area 100 high and text 40 high leave 60, so the top
        // moves down by 30. Text taller than the area starts at its top.
        const int spare = area.Height() - measured.Height();
        if (spare > 0) area.top += spare / 2;
        if (m_clrDescription != kGroupDefaultColor) dc->SetTextColor(m_clrDescription);
        dc->DrawText(m_strDescription, &area, DT_WORDBREAK | DT_CENTER);
    }
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
    ::SelectObject(dc->GetSafeHdc(), oldFont);
}

void CKTGroup::GetCheckSize(CSize& size, CKTVisualManager* look)
{
    size = CSize(0, 0);
    if (m_nCheckKind == kNoCheck || look == nullptr) return;
    // The pop depends on the push's result, so the two stay balanced when nothing was pushed.
    const BOOL pushed = globalData.PushPaintingWindow(GetSafeHwnd());
    look->GetCheckBoxSize(size);
    if (pushed) globalData.PopPaintingWindow(GetSafeHwnd());
}

void CKTGroup::GetCaptionTextSize(CSize& size, CDC* dc, const CString& text)
{
    const CString caption = CaptionText(text);
    if (!IsGroupMultiLineCaption(GetStyle(), caption)) {
        size = dc->GetTextExtent(caption);
        return;
    }
    size = CSize(0, 0);
    const int gap = globalUtils.ScaleIntForWindow(kGroupLineGap, GetSafeHwnd());
    int start = 0;
    int lines = 0;
    while (start <= caption.GetLength()) {
        int end = caption.Find('\n', start);
        if (end < 0) end = caption.GetLength();
        const CSize line = dc->GetTextExtent(caption.Mid(start, end - start));
        size.cx = std::max(size.cx, line.cx);
        size.cy += line.cy + (lines > 0 ? gap : 0);
        ++lines;
        start = end + 1;
    }
}

// Spacing follows the font height h, with d as half of it. Take h 16, text 60 wide, a check 13
// wide and a client from 0 to 200: content is 60 + 13 + 4 = 77, below the limit of 200 - 24 = 176,
// so a left-aligned caption runs from 8 to 8 + 77 + 16 = 101, and a right-aligned one from 99 to
// 192.
void CKTGroup::CalcCaptionRect(CRect& caption, CDC* dc, const CString& text, const CRect& client, const CSize& check)
{
    CSize textSize(0, 0);
    GetCaptionTextSize(textSize, dc, text);
    const int h = dc->GetTextExtent(CString("A")).cy;
    int content = textSize.cx;
    if (check.cx > 0) content += check.cx + h / 4;
    const int d = h / 2;
    // At the limit a left-aligned caption ends at 8 + 176 + 16 = 200, the client's edge. The zero
    // covers a client narrower than 3 * d.
    const int width = std::max(0, std::min(content, client.Width() - 3 * d));
    // BS_CENTER is BS_LEFT and BS_RIGHT together, so it serves as the mask, and the result must be
    // compared, not bit-tested.
    const DWORD align = GetStyle() & BS_CENTER;
    if (align == BS_RIGHT) {
        caption.right = client.right - d;
        caption.left = caption.right - width - 2 * d;
    } else if (align == BS_CENTER) {
        caption.left = client.CenterPoint().x - width / 2 - d;
        caption.right = caption.left + width + d;
    } else {
        caption.left = client.left + d;
        caption.right = caption.left + width + 2 * d;
    }
    caption.top = client.top;
    caption.bottom = caption.top + std::max(textSize.cy, check.cy);
}

void CKTGroup::DrawCaption(CDC* dc, const CRect& caption, const CSize& check, int gap)
{
    // From here on hit testing, the mouse handlers and RedrawCaption work with this rectangle.
    m_rectCaption = caption;
    CRect textRect = caption;
    if (m_nCheckKind != kNoCheck) {
        const int h = dc->GetTextExtent(CString("A")).cy;
        // Centres the check on one text line: h 16 and a check 13 high give int(1.5 + 0.5) = 2. A
        // check taller than the line stays at the caption's top.
        const int offset = std::max(0, int((h - check.cy) / 2.0 + 0.5));
        const CRect box(CPoint(caption.left + gap / 2, caption.top + offset), check);
        // Pressed shows only while the caption is hot, so dragging off lifts the check without
        // ending the press.
        DrawCheck(dc, box, m_bHot, m_bHot && m_bPressed);
        textRect.left = box.right + gap / 4;
    }
    CString text;
    GetWindowText(text);
    if (text.IsEmpty()) return;
    const bool focused = m_nCheckKind != kNoCheck && ::GetFocus() == GetSafeHwnd() && (GetStyle() & WS_TABSTOP);
    DrawCaptionText(dc, textRect, text, focused);
}

void CKTGroup::DrawCheck(CDC* dc, CRect rect, BOOL hot, BOOL pressed)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    const BOOL enabled = IsWindowEnabled();
    if (m_nCheckKind == kCheckBox) {
        // Without the visual manager style the themed drawing is tried first, and the look draws
        // the check only when that returns false.
        if (!m_bVisualManagerStyle &&
            look->CKTWinXPThemeManager::DrawThemedCheckBox(dc, rect, hot, m_bChecked ? 1 : 0, enabled, pressed)) {
            return;
        }
        look->DrawCheckBox(dc, rect, m_bChecked ? 1 : 0, hot, pressed, enabled);
        return;
    }
    // A radio already shows its mark while pressed, as a release there can only check it.
    const BOOL checked = m_bChecked || pressed;
    if (!m_bVisualManagerStyle &&
        look->CKTWinXPThemeManager::DrawThemedRadioButton(dc, rect, hot, checked, enabled, pressed)) {
        return;
    }
    look->DrawRadioButton(dc, rect, checked, hot, pressed, enabled);
}

void CKTGroup::DrawCaptionText(CDC* dc, CRect rect, const CString& text, BOOL focused)
{
    const CString caption = CaptionText(text);
    const DWORD style = GetStyle();
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_END_ELLIPSIS;
    if (IsGroupMultiLineCaption(style, caption)) {
        format = DT_WORDBREAK | DT_VCENTER | DT_END_ELLIPSIS;
        const DWORD align = style & BS_CENTER;
        if (align == BS_RIGHT) format |= DT_RIGHT;
        else if (align == BS_CENTER) format |= DT_CENTER;
    }
    // Without underlines the ampersands are gone already ("&&" became one).
    if (!m_bShowUnderlines) format |= DT_NOPREFIX;
    if (m_bOnGlass) {
        CKTVisualManager::Current()->DrawTextWithGlow(dc, caption, rect, format, kGroupGlassGlow, globalData.clrBarText);
        if (focused) {
            CKTDrawManager draw(*dc);
            draw.PaintDottedFrame(rect, kGroupGlassFocusColor);
        }
        return;
    }
    dc->DrawText(caption, &rect, format);
    if (focused) {
        // DrawFocusRect is affected by the DC's colours; black on white keeps the frame
        // independent of the caption colour. The old colours are put back because DrawGroup may
        // still draw the description with them.
        const COLORREF oldBack = dc->SetBkColor(RGB(0xFF, 0xFF, 0xFF));
        const COLORREF oldText = dc->SetTextColor(RGB(0, 0, 0));
        dc->DrawFocusRect(rect);
        dc->SetTextColor(oldText);
        dc->SetBkColor(oldBack);
    }
}
