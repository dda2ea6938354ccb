#include "toolkit/controls/customize/KTKeyboardPage.h"

IMPLEMENT_DYNAMIC(CKTKeyboardPage, CKTPropertyPage)

CKTKeyboardPage::CKTKeyboardPage(CFrameWnd* frame, BOOL autoSet)
    : CKTPropertyPage(kTemplateId), m_pParentFrame(frame), m_bAutoSet(autoSet)
{
}
