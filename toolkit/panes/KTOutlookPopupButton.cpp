// Painting and accessibility of the collapse and strip buttons.
#include "toolkit/panes/KTOutlookPopupButton.h"

#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/panes/KTOutlookWnd.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr int kPopupTextInset = 2;
constexpr int kPopupButtonRole = 43;
constexpr int kPopupStateOffscreen = 0x8000;
constexpr int kPopupStateFocusable = 0x100000;
constexpr int kPopupStateFocused = 0x4;

}  // namespace

void CKTOutlookPopupButton::Draw(CDC* dc, CFont* verticalFont) const
{
    if (m_rect.IsRectEmpty()) return;
    // The button looks pressed only while the pointer is also over it, so dragging off shows it
    // released. The look answers the colour used for the glyph or text below.
    const COLORREF color = CKTVisualManager::Current()->DrawOutlookCaptionButton(
        dc, m_rect, m_bHot, m_bPressed && m_bHot, m_bExpanded);
    // A glyph takes precedence; the text is drawn only when m_nGlyph is negative.
    if (m_nGlyph >= 0) {
        CMenuGlyphs::DrawCenteredInColor(dc, m_nGlyph, m_rect, color);
        return;
    }
    if (verticalFont == nullptr || m_strText.IsEmpty()) return;
    const HWND window = m_pOwner != nullptr ? m_pOwner->GetSafeHwnd() : nullptr;
    CRect rect = m_rect;
    const int inset = KTGetGlobalUtils().ScaleIntForWindow(kPopupTextInset, window);
    rect.DeflateRect(0, inset);
    CGdiObject* previous = dc->SelectObject(verticalFont);
    const COLORREF previousColor = dc->SetTextColor(color);
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    const CSize text = dc->GetTextExtent(m_strText);
    // Rotated a quarter turn, the text's width runs upwards and its height across.
    const int x = rect.left + (rect.Width() - text.cy + 1) / 2;
    int bottom = rect.bottom;
    // Centres the text along the strip: in a rect from 0 to 100, text 60 long starts at 80 and
    // runs up to 20. Text longer than the strip starts at the bottom and runs past the top.
    if (text.cx < rect.Height()) bottom -= (rect.Height() - text.cx) / 2;
    CRect textRect(x, rect.top, x + text.cy, bottom);
    // The rectangle lies below the starting point because only its top left corner matters for the
    // rotated font; DT_NOCLIP lets the glyphs run upwards out of it.
    dc->DrawText(m_strText, CRect(textRect.left, textRect.bottom, textRect.right, textRect.bottom + text.cx),
                 DT_SINGLELINE | DT_NOCLIP);
    dc->SetBkMode(previousMode);
    dc->SetTextColor(previousColor);
    dc->SelectObject(previous);
}

BOOL CKTOutlookPopupButton::FillAccData(CKTAccessibilityData& data) const
{
    if (m_pOwner == nullptr || m_pOwner->GetSafeHwnd() == nullptr) return FALSE;
    data.Clear();
    const BOOL strip = m_nKind == kStripButton;
    data.m_strAccName = strip ? m_strText : CString("Collapse Button");
    data.m_nAccRole = kPopupButtonRole;
    data.m_strAccDefAction = strip ? "Press" : (m_bExpanded ? "Collapse" : "Expand");
    // An empty rect means Draw paints nothing, so the button is reported as off screen and not
    // focusable.
    if (m_rect.IsRectEmpty()) {
        data.m_bAccState = kPopupStateOffscreen;
    } else {
        // A hovered or pressed button is reported as focused.
        data.m_bAccState = kPopupStateFocusable | (m_bHot || m_bPressed ? kPopupStateFocused : 0);
    }
    data.m_rectAccLocation = m_rect;
    // m_rect is in the owner's client coordinates, while accessibility locations are in screen
    // coordinates.
    m_pOwner->ClientToScreen(&data.m_rectAccLocation);
    return TRUE;
}
