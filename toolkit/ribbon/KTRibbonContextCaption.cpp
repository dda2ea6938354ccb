#include "toolkit/ribbon/KTRibbonContextCaption.h"

IMPLEMENT_DYNCREATE(CKTRibbonContextCaption, CKTRibbonButton)

CKTRibbonContextCaption::CKTRibbonContextCaption(LPCSTR text, UINT contextId, int color)
    : m_nContextID(contextId), m_nColor(color)
{
    m_strText = text != nullptr ? text : "";
}
