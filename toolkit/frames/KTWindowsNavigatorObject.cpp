// Drawing one item of the windows navigator.
#include "toolkit/frames/KTWindowsNavigatorObject.h"

#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTVisualManager2007.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

namespace {

constexpr int kNavigatorUpGlyph = 24;
constexpr int kNavigatorDownGlyph = 13;
constexpr int kNavigatorItemMargin = 6;  // at 96 DPI
constexpr int kNavigatorRoundCorner = 4;

// The highlight of a menu item under the item; the look may change the
// text colour it hands back (-1: keep the current one).
COLORREF FillNavigatorHighlight(CDC* dc, const CRect& rect, CWnd* navigator)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    HRGN clip = nullptr;
    if (dynamic_cast<CKTVisualManager2007*>(look) != nullptr && CKTVisualManager2007::GetColorStyle() == 2) {
        // The region leaves out its right and bottom edges, so one is added to each for the clip
        // to reach the last column and row of the rectangle.
        clip = ::CreateRoundRectRgn(rect.left, rect.top, rect.right + 1, rect.bottom + 1, kNavigatorRoundCorner, kNavigatorRoundCorner);
        ::SelectClipRgn(dc->GetSafeHdc(), clip);
    }
    CKTToolbarMenuButton button;
    COLORREF color = look->GetMenuItemTextColorByState(navigator, TRUE, FALSE);
    look->FillHighlightedMenuItem(dc, &button, rect, color);
    // The clip goes before the caller draws the icon and label. Selecting a region copies it, so
    // the handle is still ours to delete.
    if (clip != nullptr) {
        ::SelectClipRgn(dc->GetSafeHdc(), nullptr);
        ::DeleteObject(clip);
    }
    return color;
}

}  // namespace

CKTWindowsNavigatorObject::~CKTWindowsNavigatorObject()
{
    if (m_bOwnsIcon && m_hIcon != nullptr) ::DestroyIcon(m_hIcon);
}

void CKTWindowsNavigatorObject::Draw(CDC* dc, BOOL selected)
{
    if (dc == nullptr || m_rect.IsRectEmpty()) return;
    if (IsScrollItem()) {
        const int variant = CMenuGlyphs::VariantForBackground(dc->GetTextColor(), FALSE);
        CMenuGlyphs::DrawCentered(dc, m_nScroll == kScrollUp ? kNavigatorUpGlyph : kNavigatorDownGlyph, m_rect, variant);
        return;
    }
    const COLORREF previous = dc->GetTextColor();
    if (selected) {
        const COLORREF color = FillNavigatorHighlight(dc, m_rect, CWnd::FromHandle(m_hWndNavigator));
        if (color != COLORREF(-1)) dc->SetTextColor(color);
    }
    const int m = KTGetGlobalUtils().ScaleIntForWindow(kNavigatorItemMargin, m_hWndNavigator);
    CRect text = m_rect;
    text.DeflateRect(m, 0);
    if (m_bShowIcon) {
        if (m_hIcon != nullptr) {
            // The icon is centred vertically: 16 high in an item of 24 gives (24 - 16) / 2 = 4
            // from the top. An icon taller than the item gives 0 and starts at the item's top.
            const int top = m_rect.top + std::max(0, (m_rect.Height() - m_sizeIcon.cy) / 2);
            ::DrawIconEx(dc->GetSafeHdc(), m_rect.left + m, top, m_hIcon, m_sizeIcon.cx, m_sizeIcon.cy, 0, nullptr,
                         DI_NORMAL);
        }
        // This runs even when the icon handle is null, so labels with and without an icon line up.
        // With a margin of 6 and an icon 16 wide, the label starts 6 + 6 + 16 = 28 from the item's
        // left.
        text.left += m + m_sizeIcon.cx;
    }
    CString label = m_strLabel;
    dc->DrawText(label, text,
                 DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (m_bPathEllipsis ? DT_PATH_ELLIPSIS : DT_END_ELLIPSIS));
    // The highlight's text colour must not carry over to the next item drawn on the same device
    // context.
    dc->SetTextColor(previous);
}
