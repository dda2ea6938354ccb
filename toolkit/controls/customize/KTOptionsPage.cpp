#include "toolkit/controls/customize/KTOptionsPage.h"

IMPLEMENT_DYNAMIC(CKTOptionsPage, CKTPropertyPage)

CKTOptionsPage::CKTOptionsPage(BOOL hasMenuBar)
    : CKTPropertyPage(kTemplateId), m_bHasMenuBar(hasMenuBar)
{
}
