// The skinned look's frame caption: the title and document parts of the
// caption text, each in its colour.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager2007.h"

namespace {

struct CaptionPart {
    CString text;
    COLORREF color;
    int width;
};

}  // namespace

COLORREF CKTVisualManager2007::GetCaptionPartColor(BOOL active, BOOL titlePart) const
{
    COLORREF color = titlePart ? (active ? m_clrCaptionActiveTitleText : m_clrCaptionInactiveTitleText)
                               : (active ? m_clrCaptionActiveText : m_clrCaptionInactiveText);
    if (color == kNoColor) color = globalData.GetCaptionTextColor(active, FALSE, nullptr);
    return color;
}

void CKTVisualManager2007::DrawCaptionText(CDC* dc, CRect rect, const CString& title, const CString& document,
                                           BOOL prefix, BOOL active, BOOL rightToLeft, BOOL center, BOOL glow,
                                           int glowSize, int /*glowMargin*/)
{
    if (dc == nullptr || (title.IsEmpty() && document.IsEmpty()) || rect.IsRectEmpty()) return;
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | (rightToLeft ? DT_RTLREADING : 0);
    CaptionPart parts[2] = {{title, GetCaptionPartColor(active, TRUE), 0},
                            {document, GetCaptionPartColor(active, FALSE), 0}};
    if (prefix && !document.IsEmpty()) std::swap(parts[0], parts[1]);
    const int count = document.IsEmpty() ? 1 : 2;
    int total = 0;
    for (int index = 0; index < count; ++index) {
        parts[index].width = dc->GetTextExtent(parts[index].text).cx;
        total += parts[index].width;
    }
    CRect area = rect;
    if (center && total <= rect.Width()) {
        const int start = rect.left + (rect.Width() - total) / 2;
        if (rightToLeft)
            area.right = start + total;
        else
            area.left = start;
    }
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->GetTextColor();
    for (int index = 0; index < count && area.Width() > 0; ++index) {
        const CaptionPart& part = parts[index];
        if (part.text.IsEmpty()) continue;
        CRect piece = area;
        if (rightToLeft) {
            piece.left = std::max(area.left, area.right - part.width);
            area.right = piece.left;
        } else {
            piece.right = std::min(area.right, area.left + part.width);
            area.left = piece.right;
        }
        if (glow) {
            DrawTextWithGlow(dc, part.text, piece, format, glowSize, part.color);
        } else {
            dc->SetTextColor(part.color);
            dc->DrawText(part.text, piece, format);
        }
    }
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
}
