#include "toolkit/toolbars/customize/KTMenuPage.h"

IMPLEMENT_DYNAMIC(CKTMenuPage, CKTPropertyPage)

CKTMenuPage::CKTMenuPage(CFrameWnd* frame, BOOL listDocumentMenus)
    : CKTPropertyPage(kTemplateId), m_pFrameToNotify(frame), m_bListDocumentMenus(listDocumentMenus)
{
}
