#include "toolkit/controls/customize/KTMousePage.h"

IMPLEMENT_DYNAMIC(CKTMousePage, CKTPropertyPage)

CKTMousePage::CKTMousePage() : CKTPropertyPage(kTemplateId) {}
