/*
 * Measures and paints the tab that stands for an auto-hidden pane on its tool bar, and passes show
 * and unpin requests on to that pane. Create ties the button to its bar and pane; sizes are then
 * worked out afresh from the pane's icon and caption, the bar's state and the shared style
 * settings. OnDraw paints from (0, 0): background and border, then the icon, which shifts the
 * content rectangle along, then the label in what remains. GetSize has to reserve the room the
 * drawing code uses, so a change to one usually needs a change to the other.
 */
#include "toolkit/docking/KTAutoHideButton.h"

#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/gdi/Icon.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalDataDpi.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/docking/KTAutoHideToolBar.h"
#include "toolkit/docking/KTDockBarRow.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTAutoHideButton, CObject)

int CKTAutoHideButton::BorderSize = 1;
// These settings are static, so a change affects each button at its next measuring or drawing, and
// the bars need a new layout.
int CKTAutoHideButton::MarginSize = 2;
int CKTAutoHideButton::TextMargin = 2;
int CKTAutoHideButton::OverlappedTextMargin = 10;
// Nonzero does two things: labels vanish while the bar is not active in its group, and
// IsOverlappedStyle answers TRUE whatever the look says.
int CKTAutoHideButton::IconOnlyWhenInactive = 1;

namespace {

// The fonts belong to globalData and must not be deleted by the caller. Without DPI data for the
// window, the global fonts serve instead.
CFont* FontFor(HWND window, BOOL horizontal)
{
    const DAVI_GLOBAL_DATA_DPI* dpi = globalData.GetDpiDataForWindow(window);
    if (dpi != nullptr) return const_cast<CFont*>(horizontal ? &dpi->fontRegular : &dpi->fontVert);
    return horizontal ? &globalData.fontRegular : &globalData.fontVert;
}

}  // namespace

CKTAutoHideButton::CKTAutoHideButton() = default;
CKTAutoHideButton::~CKTAutoHideButton() = default;

BOOL CKTAutoHideButton::IsOverlappedStyle()
{
    return CKTVisualManager::Current()->HasOverlappedAutoHideButtons() || IconOnlyWhenInactive != 0;
}

int CKTAutoHideButton::ExtraSize() const
{
    const int extra = CKTVisualManager::Current()->GetAutoHideButtonExtraSize();
    // Zero or a negative value from the look means no extra thickness.
    if (extra <= 0) return 0;
    return globalUtils.ScaleIntForWindow(extra, m_pPane != nullptr ? m_pPane->GetSafeHwnd() : nullptr);
}

BOOL CKTAutoHideButton::Create(CKTAutoHideToolBar* bar, CKTDockingControlBar* pane, DWORD alignment)
{
    m_pParentBar = bar;
    m_pPane = pane;
    m_dwAlignment = alignment;
    if (pane != nullptr) pane->SetAutoHideParents(bar, this);
    // GetSize reads the bar, pane and alignment, so those are stored first.
    m_rect = CRect(CPoint(0, 0), GetSize(FALSE));
    m_bVisible = TRUE;
    return TRUE;
}

HICON CKTAutoHideButton::PaneIcon() const
{
    if (m_pPane == nullptr || m_pPane->GetSafeHwnd() == nullptr) return nullptr;
    // The pane's own answer: a tabbed pane gives its active tab's icon.
    return m_pPane->GetBarIcon(FALSE);
}

CSize CKTAutoHideButton::IconSize(HICON icon) const
{
    // In the overlapped style a pane without an icon still gets the small icon size, because
    // DrawIcon puts an indicator dot there.
    if (icon == nullptr && !IsOverlappedStyle()) return CSize(0, 0);
    CSize size = globalUtils.GetSmallIconSize(m_pPane != nullptr ? m_pPane->GetSafeHwnd() : nullptr);
    ICONINFO info{};
    if (icon != nullptr && ::GetIconInfo(icon, &info)) {
        BITMAP bitmap{};
        HBITMAP source = info.hbmColor != nullptr ? info.hbmColor : info.hbmMask;
        if (source != nullptr && ::GetObject(source, sizeof(bitmap), &bitmap) != 0) {
            // An icon without a colour bitmap stacks its two masks in one bitmap of double height,
            // so a 16 by 32 mask means a 16-pixel icon.
            const int height = info.hbmColor != nullptr ? bitmap.bmHeight : bitmap.bmHeight / 2;
            size.cx = std::max(static_cast<int>(size.cx), static_cast<int>(bitmap.bmWidth));
            size.cy = std::max(static_cast<int>(size.cy), height);
        }
        // GetIconInfo hands over copies of both bitmaps; without these deletions each measuring
        // would leak GDI objects.
        if (info.hbmColor != nullptr) ::DeleteObject(info.hbmColor);
        if (info.hbmMask != nullptr) ::DeleteObject(info.hbmMask);
    }
    return size;
}

// Empty when there is no pane or it has no window, which DrawLabel relies on before it uses the
// pane.
CString CKTAutoHideButton::Label() const
{
    CString text;
    if (m_pPane == nullptr || m_pPane->GetSafeHwnd() == nullptr) return text;
    m_pPane->GetCaptionText(text);
    if (CKTVisualManager::Current()->IsCaptionTextUppercase(m_pPane)) text.MakeUpper();
    return text;
}

CSize CKTAutoHideButton::GetTextSize() const
{
    if (m_pPane == nullptr || m_pParentBar == nullptr || m_pParentBar->GetSafeHwnd() == nullptr) return CSize(0, 0);
    CSize size(0, 0);
    const CString label = Label();
    const BOOL horizontal = IsHorizontal();
    if (!label.IsEmpty()) {
        CKTClientDC dc(m_pParentBar);
        // The horizontal font measures vertical labels too, and the result is then turned: a 60 by
        // 14 text with a margin of 2 becomes 62 by 16, or 16 by 62 on a vertical bar.
        CFont* old = dc.SelectObject(FontFor(m_pPane->GetSafeHwnd(), TRUE));
        size = dc.GetTextExtent(label);
        dc.SelectObject(old);
        size.cx += MarginSize;
        size.cy += MarginSize;
        if (!horizontal) std::swap(size.cx, size.cy);
    }
    // Only the length along the bar is dropped; the thickness stays, so hiding the label does not
    // make the button thinner.
    if (!m_pParentBar->IsActiveInGroup() && IconOnlyWhenInactive != 0) (horizontal ? size.cx : size.cy) = 0;
    return size;
}

// With the default settings, a horizontal bar, a 16-pixel icon and a label measured as 62 by 16,
// the width is 4 + 62 + (16 + 10) + 16 = 108. With the label hidden it is 4 + 3 + 16 = 23. The
// height is 20 in both cases, before the look's extra and the row's thickness.
CSize CKTAutoHideButton::GetSize(BOOL ignoreRow) const
{
    const int start = 2 * BorderSize + MarginSize;
    CSize size(start, start);
    if (m_pPane == nullptr) return size;
    const CSize label = GetTextSize();
    const HICON icon = PaneIcon();
    const BOOL overlapped = IsOverlappedStyle();
    const CSize iconSize = IconSize(icon);
    const BOOL horizontal = IsHorizontal();
    const int labelAlong = horizontal ? label.cx : label.cy;
    int gap = MarginSize;
    if ((icon != nullptr || overlapped) && labelAlong > 0)
        gap = (horizontal ? iconSize.cx : iconSize.cy) + (overlapped ? OverlappedTextMargin : TextMargin);
    else if (icon != nullptr)
        gap = MarginSize + 1;
    const int extra = ExtraSize();
    if (horizontal) {
        size.cx += label.cx + gap + (overlapped ? iconSize.cx : 0);
        size.cy += std::max(label.cy, iconSize.cy) + extra;
    } else {
        size.cx += std::max(label.cx, iconSize.cx) + extra;
        size.cy += label.cy + gap + (overlapped ? iconSize.cy : 0);
    }
    // With ignoreRow the caller gets the button's own size; otherwise it grows to match the
    // thickest in the row.
    if (!ignoreRow && m_pParentBar != nullptr) {
        const int thickest = m_pParentBar->RowThickness();
        if (horizontal)
            size.cy = std::max(static_cast<int>(size.cy), thickest);
        else
            size.cx = std::max(static_cast<int>(size.cx), thickest);
    }
    return size;
}

CRect CKTAutoHideButton::BorderWidths() const
{
    // One edge is left without a border, the top one to begin with, and the widths are turned to
    // suit the bar's alignment.
    CRect widths(BorderSize, 0, BorderSize, BorderSize);
    switch (m_dwAlignment & 0xF000) {
    case 0x1000: CKTGlobalUtils::RotateRect(widths, -90); break;
    case 0x4000: CKTGlobalUtils::RotateRect(widths, 90); break;
    case 0x8000: CKTGlobalUtils::RotateRect(widths, 180); break;
    default: break;
    }
    return widths;
}

void CKTAutoHideButton::OnFillBackground(CDC* dc, CRect rect)
{
    CKTVisualManager::Current()->FillAutoHideButton(dc, rect, m_pParentBar);
}

void CKTAutoHideButton::OnDrawBorder(CDC* dc, CRect rect, CRect border)
{
    CKTVisualManager::Current()->DrawAutoHideButtonBorder(dc, rect, border, m_pParentBar);
}

void CKTAutoHideButton::OnDraw(CDC* dc)
{
    const BOOL horizontal = IsHorizontal();
    const BOOL overlapped = IsOverlappedStyle();
    const int gap = overlapped ? (horizontal ? 5 : 7) : TextMargin;
    CRect rect(CPoint(0, 0), GetSize(FALSE));
    m_rect = rect;
    const CRect border = BorderWidths();
    if (overlapped && m_pParentBar != nullptr && !m_pParentBar->IsFirstInGroup()) {
        // A copy of the shape is painted first, shifted back so that it reaches into this button
        // by half its thickness. For a 108 by 20 button the shift is -98, so the copy ends at x =
        // 10.
        CRect behind = rect;
        if (horizontal)
            behind.OffsetRect(rect.Height() / 2 - rect.Width(), 0);
        else
            behind.OffsetRect(0, rect.Width() / 2 - rect.Height());
        OnFillBackground(dc, behind);
        OnDrawBorder(dc, behind, border);
    }
    OnFillBackground(dc, rect);
    OnDrawBorder(dc, rect, border);
    if (m_pPane == nullptr) return;

    CRect content = rect;
    if (!overlapped) {
        content.left += border.left;
        content.top += border.top;
        content.right -= border.right;
        content.bottom -= border.bottom;
    }
    content.DeflateRect(MarginSize, MarginSize);
    // The look's extra thickness lies on the side toward the frame edge.
    if (const int extra = ExtraSize(); extra > 0) {
        switch (m_dwAlignment & 0xF000) {
        case 0x1000: content.left += extra; break;
        case 0x2000: content.top += extra; break;
        case 0x4000: content.right -= extra; break;
        case 0x8000: content.bottom -= extra; break;
        default: break;
        }
    }
    // DrawIcon must come first, since it moves the start of content to where the label begins.
    DrawIcon(dc, content, gap);
    DrawLabel(dc, content, gap);
}

// Changes content: its start moves past the icon or dot and the gap, or by one margin when there
// is nothing to draw.
void CKTAutoHideButton::DrawIcon(CDC* dc, CRect& content, int gap) const
{
    const BOOL horizontal = IsHorizontal();
    const HICON icon = PaneIcon();
    if (icon == nullptr && !IsOverlappedStyle()) {
        (horizontal ? content.left : content.top) += MarginSize;
        return;
    }
    const CSize size = IconSize(icon);
    CKTVisualManager* look = CKTVisualManager::Current();
    // Buttons the look overlaps keep their icon clear of the button before.
    const int offset = look->HasOverlappedAutoHideButtons() && IconOnlyWhenInactive == 0
                           ? (horizontal ? content.Height() : content.Width()) / 2 + 1
                           : 0;
    int x = content.left;
    int y = content.top;
    if (horizontal) {
        x += offset;
        y = content.top + (content.Height() - size.cy) / 2;
    } else {
        y += offset;
        x = content.left + (content.Width() - size.cx) / 2;
    }
    if (icon != nullptr)
        ::DrawIconEx(dc->GetSafeHdc(), x, y, icon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
    else
        look->DrawIndicatorDot(dc, CRect(CPoint(x, y), size), FALSE);
    if (horizontal)
        content.left += offset + size.cx + gap;
    else
        content.top += offset + size.cy + gap;
}

void CKTAutoHideButton::DrawLabel(CDC* dc, const CRect& content, int gap) const
{
    const CString label = Label();
    const BOOL active = m_pParentBar != nullptr && m_pParentBar->IsActiveInGroup();
    // The same condition under which GetTextSize reserves no length, so a hidden label is neither
    // measured nor drawn.
    if (label.IsEmpty() || (!active && IconOnlyWhenInactive != 0)) return;
    const BOOL horizontal = IsHorizontal();
    CFont* font = FontFor(m_pPane->GetSafeHwnd(), horizontal);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(CKTVisualManager::Current()->GetAutoHideButtonTextColor(m_pParentBar));
    CFont* oldFont = dc->SelectObject(font);
    CString text = label;
    if (horizontal) {
        CRect box = content;
        dc->DrawText(text, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    } else {
        LOGFONT logFont{};
        font->GetLogFont(&logFont);
        // A font height may be negative, which gives the character height instead of the cell
        // height; only the amount matters here.
        const int fontHeight = std::abs(static_cast<int>(logFont.lfHeight));
        CRect box = content;
        // Centres the line across the bar, starting from its right side: content from 4 to 20 with
        // a 12-pixel font gives 20 - 5 / 2 = 18. The box is only gap high, so DT_NOCLIP is needed
        // for the text to run on past it.
        box.left = content.right - (content.Width() - fontHeight + 1) / 2;
        box.bottom = content.top + gap;
        dc->DrawText(text, box, DT_SINGLELINE | DT_NOCLIP);
    }
    // The DC belongs to the caller, and the font to globalData, so both are left as they were
    // found.
    dc->SelectObject(oldFont);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
}

void CKTAutoHideButton::ShowAttachedWindow(BOOL show)
{
    if (m_pPane == nullptr || m_pPane->GetSafeHwnd() == nullptr) return;
    // Reads the pane's own style bit, so a hidden parent makes no difference. The comparison needs
    // show to be exactly TRUE or FALSE; another nonzero value would start a slide on a pane
    // already visible.
    const BOOL visible = (m_pPane->GetStyle() & WS_VISIBLE) != 0;
    if (visible != show) m_pPane->Slide(show, TRUE);
    // Set even when no slide was needed, so the bar's active state, and with it the label, follows
    // the request.
    if (m_pParentBar != nullptr) m_pParentBar->SetActiveInGroup(show);
}

void CKTAutoHideButton::UnSetAutoHideMode(CKTDockingControlBar* target)
{
    if (m_pPane != nullptr) m_pPane->UnSetAutoHideMode(target);
}
