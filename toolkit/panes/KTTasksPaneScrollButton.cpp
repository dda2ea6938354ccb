/*
 * Paints a tasks pane's scroll arrow and names it for accessibility; the control id alone tells
 * the up button apart, and any other id counts as down.
 */
#include "toolkit/panes/KTTasksPaneScrollButton.h"

#include "toolkit/panes/KTTasksPane.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTTasksPaneScrollButton, CKTButton)

CKTTasksPaneScrollButton::CKTTasksPaneScrollButton() { m_nFlatStyle = BUTTONSTYLE_NOBORDERS; }

CString CKTTasksPaneScrollButton::AccessibleName() const
{
    return GetDlgCtrlID() == int(CKTTasksPane::kScrollUpId) ? CString("ScrollUp") : CString("ScrollDown");
}

void CKTTasksPaneScrollButton::OnDraw(CDC* dc, const CRect& rect, UINT)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    // The background and border overrides are empty, so this fill is what covers the whole
    // rectangle.
    look->FillWithWindowBrush(dc, rect);
    CRect inner = rect;
    inner.DeflateRect(1, 1);
    const BOOL up = GetDlgCtrlID() == int(CKTTasksPane::kScrollUpId);
    look->DrawTasksPaneScrollButton(dc, inner, 1, up ? kUpGlyph : kDownGlyph, m_bHighlighted);
}
