/*
 * Paints one tag inside the rectangle the cloud has already given it, and changes nothing in the
 * tag. The background goes down first, the label over it and the border last, so neither fill nor
 * text covers the border. The cloud supplies margins, fallback colours and focus.
 */
#include "toolkit/diagrams/KTTagCloudElement.h"

#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/core/KTTextFormat.h"
#include "toolkit/diagrams/KTTagCloud.h"

CKTTagCloudElement::CKTTagCloudElement(const CString& label, double value, const CKTColor& clrText,
                                       const CKTBrush& brBackground, const CKTColor& clrBorder)
    : m_dblValue(value), m_strLabel(label), m_clrText(clrText), m_brBackground(brBackground), m_clrBorder(clrBorder)
{
}

void CKTTagCloudElement::OnDraw(CKTTagCloud* cloud, CKTGraphicsManager* gm, const CKTTextFormat& format,
                                BOOL pressed, BOOL hot)
{
    if (cloud == nullptr || gm == nullptr || m_rect.IsEmpty() || m_strLabel.IsEmpty()) return;
    const double h = cloud->GetHorzMargin();
    const double v = cloud->GetVertMargin();

    CKTRect background;
    if (!m_brBackground.IsEmpty() || !m_clrBorder.IsEmpty()) {
        // The band is centred on the rectangle but sized from the text: with top 0, bottom 40,
        // text height 20 and a vertical margin of 4 it runs from 8 to 32.
        const double middle = (m_rect.top + m_rect.bottom) / 2.0;
        const double height = m_dblTextHeight + v;
        background = CKTRect(m_rect.left + h / 2.0, m_rect.right - h / 2.0, middle - height / 2.0, middle + height / 2.0);
    }
    if (!m_brBackground.IsEmpty()) gm->FillRectangle(background, m_brBackground);

    const CKTRect textRect(m_rect.left + h, m_rect.right - h, m_rect.top + v, m_rect.bottom - v);
    const BOOL focused = cloud->GetFocusedTag() == this;
    const BOOL highlighted = pressed || hot || focused;
    CKTColor color = highlighted ? m_clrTextHighlighted : m_clrText;
    // A highlighted tag without its own highlight colour takes the cloud's, not its own normal
    // colour.
    if (color.IsEmpty()) color = highlighted ? cloud->GetHighlightedTextColor() : cloud->GetTextColor();

    const BOOL underline =
        cloud->IsUnderlineHighlighted() && (hot || (focused && cloud->HostHasFocus()));
    const CKTBrush textBrush(color);
    if (underline) {
        CKTTextFormat underlined(format);
        // Toggled, so the highlight still shows when the format is underlined already.
        underlined.SetUnderline(!format.IsUnderline());
        gm->DrawText(m_strLabel, textRect, underlined, textBrush);
    } else {
        gm->DrawText(m_strLabel, textRect, format, textBrush);
    }
    if (!m_clrBorder.IsEmpty()) gm->DrawRectangle(background, CKTBrush(m_clrBorder), 1.0);
}
