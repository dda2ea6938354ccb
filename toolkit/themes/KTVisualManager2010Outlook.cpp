// The flat ribbon look's Outlook bar: page buttons a pixel shorter, no
// scroll-button border and page-button frames in the bar face. Without a
// style each operation is the 2007 look's.
#include "platform/afxgdi/Dc.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager2010.h"

COLORREF CKTVisualManager2010::FillOutlookScrollButton(CDC* dc, CRect rect, BOOL hot, BOOL pressed)
{
    if (IsStyleInUse() && m_ctrlOutlookBtnPage.IsValid()) rect.bottom--;
    return CKTVisualManager2007::FillOutlookScrollButton(dc, rect, hot, pressed);
}

void CKTVisualManager2010::DrawOutlookScrollButtonBorder(CDC* dc, CRect& rect, BOOL hot, BOOL pressed)
{
    if (!IsStyleInUse()) CKTVisualManager2007::DrawOutlookScrollButtonBorder(dc, rect, hot, pressed);
}

void CKTVisualManager2010::DrawOutlookPageButtonBorder(CDC* dc, CRect rect)
{
    if (!IsStyleInUse()) {
        CKTVisualManager2007::DrawOutlookPageButtonBorder(dc, rect);
        return;
    }
    if (dc != nullptr) dc->Draw3dRect(rect, globalData.clrBarFace, globalData.clrBarFace);
}
