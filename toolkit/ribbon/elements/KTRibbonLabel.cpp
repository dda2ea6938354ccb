/*
 * Measures and paints a static text in two forms: a bold menu caption, or a plain label on one or
 * several lines. GetIntermediateSize sets the margins for the form and calls CalcTextSize, which
 * stores m_szTextSize; a multi-line label finds its width through SearchWrapWidth. OnDraw needs
 * that stored size to centre wrapped text, so measuring must come first.
 */
#include "toolkit/ribbon/elements/KTRibbonLabel.h"

#include <algorithm>

#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonStatusBar.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTRibbonLabel, CKTRibbonButton)

CKTRibbonLabel::CKTRibbonLabel(LPCSTR text, BOOL multiLine, UINT id) : CKTRibbonButton(id, text), m_bMultiLine(multiLine)
{
}

CSize CKTRibbonLabel::GetIntermediateSize(CDC* dc)
{
    if (IsMenuForm()) {
        m_szMargin = CSize(3, 3);
    } else if (m_bSimplifiedMode) {
        // A size of zero gives the label no room in simplified mode; the menu form was handled
        // before.
        return CSize(0, 0);
    } else {
        m_szMargin = CSize(2, 4);
    }
    CalcTextSize(dc);
    return CSize(m_szTextSize.cx + 2 * m_szMargin.cx, m_szPadding.cy / 2 + 2 * m_szMargin.cy + m_szTextSize.cy);
}

void CKTRibbonLabel::CalcTextSize(CDC* dc)
{
    if (dc == nullptr) return;
    if (m_bMultiLine && !IsMenuForm()) {
        SearchWrapWidth(dc);
        return;
    }
    // OnDraw paints the menu form bold, so it is measured bold too; otherwise the text could be
    // cut short.
    CFont* old = IsMenuForm() ? dc->SelectObject(&globalUtils.GetBoldFont(GetHostHwnd())) : nullptr;
    m_szTextSize = CSize(0, 0);
    // The base method is named outright: the virtual OnCalcTextSize leads back here and would
    // never end.
    CKTRibbonButton::OnCalcTextSize(dc);
    if (old != nullptr) dc->SelectObject(old);
}

void CKTRibbonLabel::SearchWrapWidth(CDC* dc)
{
    if (m_pParentCategory == nullptr) return;
    const CSize image = m_pParentCategory->GetImageSize(CKTRibbonCategory::kLargeImages);
    // Without large images there is no height to aim at, and the earlier text size stays.
    if (image.cx == 0 && image.cy == 0) return;
    const UINT format = DT_CALCRECT | DT_WORDBREAK | (m_bNoPrefix ? DT_NOPREFIX : 0u);
    CRect wrapped;
    for (int width = kFirstWrapWidth; width <= kLastWrapWidth; width += kWrapStep) {
        wrapped = CRect(0, 0, width, 10000);
        const int height = dc->DrawText(m_strText, wrapped, format);
        wrapped.bottom = wrapped.top + height;
        // Takes the first width whose text is at most two images high and no taller than wide:
        // with images 32 high, 60 wide by 52 high passes, 40 by 60 does not. If none passes, the
        // result of the last width stands.
        if (height <= 2 * image.cy && wrapped.Width() >= height) break;
    }
    m_szTextSize = CSize(wrapped.Width(), wrapped.Height());
}

void CKTRibbonLabel::CopyFrom(const CKTBaseRibbonElement& other)
{
    CKTRibbonButton::CopyFrom(other);
    if (const auto* label = dynamic_cast<const CKTRibbonLabel*>(&other)) {
        m_bIsCaption = label->m_bIsCaption;
        m_bMultiLine = label->m_bMultiLine;
    }
}

void CKTRibbonLabel::OnDraw(CDC* dc)
{
    if (dc == nullptr || m_rect.IsRectEmpty()) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    CRect text = m_rect;
    text.DeflateRect(m_szMargin.cx, 0);
    const COLORREF oldColor = dc->GetTextColor();
    CFont* oldFont = nullptr;
    UINT format = 0;
    if (IsMenuForm()) {
        text.bottom -= 2;
        // A menu caption: the look paints it as a menu's group label and names its text colour.
        dc->SetTextColor(look->DrawMenuGroupCaption(dc, m_rect));
        oldFont = dc->SelectObject(&globalUtils.GetBoldFont(GetHostHwnd()));
        format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    } else {
        look->DrawRibbonLabel(dc, this, m_rect);
        if (m_bOnStatusBar) dc->SetTextColor(look->GetRibbonStatusBarTextColor(m_pParentWnd));
        if (m_bMultiLine) {
            format = DT_WORDBREAK;
            // DT_VCENTER works only on a single line, so wrapped text is centred by hand: 60 high
            // with a text of 40 leaves 10 above and below. A taller text gives 0 and starts at the
            // top.
            const int spare = std::max(0, (text.Height() - int(m_szTextSize.cy)) / 2);
            text.DeflateRect(0, spare);
        } else {
            format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
        }
    }
    if (m_bNoPrefix) format |= DT_NOPREFIX;
    CKTBaseRibbonElement::DrawElementText(dc, m_strText, text, format);
    if (oldFont != nullptr) dc->SelectObject(oldFont);
    dc->SetTextColor(oldColor);
}

void CKTRibbonLabel::FillAccessibilityData(CWnd* host, CKTAccessibilityData& data)
{
    CKTBaseRibbonElement::FillAccessibilityData(host, data);
    if (m_bIsCaption) {
        data.m_nAccRole = ROLE_SYSTEM_GROUPING;
        data.m_bAccState = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED;
    } else {
        data.m_nAccRole = ROLE_SYSTEM_STATICTEXT;
        data.m_bAccState = 0;
    }
    data.m_strAccDefAction.Empty();
}
