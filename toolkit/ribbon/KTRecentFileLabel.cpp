/*
 * Measures and draws the caption line of the recent files list, leaving the separator to the
 * visual manager.
 */
#include "toolkit/ribbon/KTRecentFileLabel.h"

#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTRecentFileLabel, CKTRibbonLabel)

namespace {

// The caption's text lies this far inside its line.
constexpr int kCaptionInset = 8;
constexpr int kCaptionExtraHeight = 7;
// The separator under the caption: the last two pixels of its line.
constexpr int kSeparatorStrip = 2;

}  // namespace

CSize CKTRecentFileLabel::GetIntermediateSize(CDC* dc)
{
    CSize size = CKTRibbonLabel::GetIntermediateSize(dc);
    TEXTMETRIC metrics{};
    if (dc != nullptr) dc->GetTextMetrics(&metrics);
    // The base width is kept; a font 16 pixels high gives 16 + 7 = 23.
    size.cy = int(metrics.tmHeight) + kCaptionExtraHeight;
    return size;
}

void CKTRecentFileLabel::OnDraw(CDC* dc)
{
    if (dc == nullptr || m_rect.IsRectEmpty()) return;
    CRect text = m_rect;
    text.DeflateRect(kCaptionInset, 0);
    CFont* old = dc->SelectObject(&globalUtils.GetBoldFont(GetHostHwnd()));
    dc->DrawText(m_strText, &text, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    // The bold font is only borrowed, so the device context gets its former font back.
    dc->SelectObject(old);
    if (m_pParentMenuBar != nullptr) {
        // A caption whose bottom is 40 has its separator in rows 38 and 39.
        const CRect line(m_rect.left, m_rect.bottom - kSeparatorStrip, m_rect.right, m_rect.bottom);
        CKTVisualManager::Current()->DrawSeparator(dc, m_pParentMenuBar, line, TRUE);
    }
}
