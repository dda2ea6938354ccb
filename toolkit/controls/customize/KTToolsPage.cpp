#include "toolkit/controls/customize/KTToolsPage.h"

IMPLEMENT_DYNAMIC(CKTToolsPage, CKTPropertyPage)

CKTToolsPage::CKTToolsPage() : CKTPropertyPage(kTemplateId) {}
