// The backstage sheet's page captions and its backstage background.
#include "toolkit/ribbon/backstage/KTBackstagePropertySheetCtrl.h"

#include <algorithm>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNAMIC(CKTBackstagePropertySheetCtrl, CKTPropertySheetCtrl)

namespace {

// The largest caption indent, before it is scaled for the sheet's window.
constexpr int kCaptionIndentMost = 20;

}  // namespace

void CKTBackstagePropertySheetCtrl::SetBackstageHosted()
{
    m_bBackstage = TRUE;
    m_bSeparator = FALSE;
    m_impl.m_bBackstageMode = TRUE;
}

// Lines the caption up with the page's leftmost visible child, up to the scaled limit. With a
// limit of 20 and children at 12 and 30 the result is 12; a page without visible children gets 20.
int CKTBackstagePropertySheetCtrl::GetCaptionIndent(CWnd* page)
{
    const HWND window = page->GetSafeHwnd();
    // The indent is kept per window handle from the first call on, so children moved or shown
    // later do not change it while the entry exists.
    if (const auto known = m_captionIndents.find(window); known != m_captionIndents.end()) return known->second;
    int indent = globalUtils.ScaleIntForWindow(kCaptionIndentMost, GetSafeHwnd());
    for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(child)) continue;
        CRect rect;
        ::GetWindowRect(child, &rect);
        // Child positions arrive in screen coordinates, and the indent is counted from the page's
        // own left edge.
        page->ScreenToClient(&rect);
        indent = std::min(indent, int(rect.left));
    }
    m_captionIndents[window] = indent;
    return indent;
}

void CKTBackstagePropertySheetCtrl::DrawPageCaption(CDC* dc, int page, CRect rect)
{
    if (dc == nullptr || page < 0 || page >= GetPageCount()) return;
    CPropertyPage* pageWnd = GetPage(page);
    if (pageWnd == nullptr || pageWnd->GetSafeHwnd() == nullptr) return;
    CString text;
    pageWnd->GetWindowText(text);
    CKTVisualManager* look = CKTVisualManager::Current();
    CFont* oldFont = dc->SelectObject(&globalUtils.GetLargeFont(GetSafeHwnd()));
    const COLORREF oldColor = dc->SetTextColor(look->GetRibbonBackstageTextColor());
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    rect.left += GetCaptionIndent(pageWnd);
    rect.OffsetRect(0, 1);
    dc->DrawText(text, rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP);
    TEXTMETRICA metrics{};
    dc->GetTextMetrics(&metrics);
    // Measured while the large font is still selected. An empty caption has no extent to go by, so
    // the font's height keeps the line at its usual place.
    const int textHeight = text.IsEmpty() ? int(metrics.tmHeight) : int(dc->GetTextExtent(text).cy);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColor);
    dc->SelectObject(oldFont);
    if (globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast) return;
    // With a rectangle from 10 to 50 and text 24 high, the centre is 30 and the one-pixel line
    // lies at 42, just under the text. It starts at the indented left edge.
    const int y = rect.CenterPoint().y + textHeight / 2;
    const CRect line(rect.left, y, rect.right, y + 1);
    if (look->IsOwnerDrawDlgSeparator(this)) {
        look->OnDrawDlgSeparator(dc, this, line, TRUE);
    } else {
        dc->FillSolidRect(line, globalData.clrBtnShadow);
    }
}
