#include "toolkit/controls/customize/KTCustomizePage.h"

IMPLEMENT_DYNAMIC(CKTCustomizePage, CKTPropertyPage)

CKTCustomizePage::CKTCustomizePage() : CKTPropertyPage(kTemplateId) {}
