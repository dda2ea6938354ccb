#include "toolkit/controls/customize/KTToolbarsPage.h"

IMPLEMENT_DYNAMIC(CKTToolbarsPage, CKTPropertyPage)

CKTToolbarsPage::CKTToolbarsPage(CFrameWnd* frame)
    : CKTPropertyPage(kTemplateId), m_pParentFrame(frame)
{
}
