/*
 * Draws its text on one vertically centred line, inset five units at left and right; the text
 * constructor clears the margins.
 */
#include "toolkit/ribbon/elements/KTRibbonUndoLabel.h"

IMPLEMENT_DYNCREATE(CKTRibbonUndoLabel, CKTRibbonButton)

CKTRibbonUndoLabel::CKTRibbonUndoLabel(LPCSTR text) : CKTRibbonButton(0, text)
{
    m_szMargin = CSize(0, 0);
}

void CKTRibbonUndoLabel::OnDraw(CDC* dc)
{
    if (dc == nullptr || m_rect.IsRectEmpty()) return;
    CRect rect = m_rect;
    rect.DeflateRect(5, 0);
    DrawElementText(dc, m_strText, rect, DT_SINGLELINE | DT_VCENTER);
}
