/*
 * Paints an Outlook tab window's scroll arrow through the current visual manager; the background
 * fill has to run first, because it answers the colour in which the image step draws the glyph.
 */
#include "toolkit/panes/KTOutlookSrcrollButton.h"

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTOutlookSrcrollButton, CKTButton)

void CKTOutlookSrcrollButton::OnFillBackground(CDC* dc, const CRect& rect)
{
    dc->FillRect(rect, &KTGetGlobalData().brBtnFace);
    m_clrLookText = CKTVisualManager::Current()->FillOutlookScrollButton(dc, rect, IsHighlighted(), IsPushed());
}

void CKTOutlookSrcrollButton::OnDrawImage(CDC* dc, CRect rect, UINT state)
{
    // The fill of this paint answered the colour for the arrow's state.
    if (m_nGlyph != -1 && m_clrLookText != COLORREF(-1)) {
        // The normal, hot and pressed glyphs share one colour, since the fill already took
        // highlight and push into account.
        m_clrGlyph = m_clrGlyphHot = m_clrGlyphPressed = m_clrLookText;
        m_clrGlyphDisabled = CKTVisualManager::Current()->GetDisabledTextColor();
    }
    CKTButton::OnDrawImage(dc, rect, state);
}

void CKTOutlookSrcrollButton::OnDrawBorder(CDC* dc, CRect& rect, UINT /*state*/)
{
    CKTVisualManager::Current()->DrawOutlookScrollButtonBorder(dc, rect, IsHighlighted(), IsPushed());
}
