#include "toolkit/panes/KTOutlookSrcrollButton.h"

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTOutlookSrcrollButton, CKTButton)

void CKTOutlookSrcrollButton::OnFillBackground(CDC* dc, const CRect& rect)
{
    dc->FillRect(rect, &KTGetGlobalData().brBtnFace);
    CKTVisualManager::Current()->FillOutlookScrollButton(dc, rect, IsHighlighted(), IsPushed());
}

void CKTOutlookSrcrollButton::OnDrawBorder(CDC* dc, CRect& rect, UINT /*state*/)
{
    CKTVisualManager::Current()->DrawOutlookScrollButtonBorder(dc, rect, IsHighlighted(), IsPushed());
}
