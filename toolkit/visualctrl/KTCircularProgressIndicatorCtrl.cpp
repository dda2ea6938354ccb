/*
 * Makes the indicator in the initializer list, so the constructor body can set it up before
 * handing it over.
 */
#include "toolkit/visualctrl/KTCircularProgressIndicatorCtrl.h"

#include "toolkit/gauges/KTCircularProgressIndicatorImpl.h"

IMPLEMENT_DYNCREATE(CKTCircularProgressIndicatorCtrl, CKTVisualCtrl)

CKTCircularProgressIndicatorCtrl::CKTCircularProgressIndicatorCtrl()
    : m_pIndicator(new CKTCircularProgressIndicatorImpl)
{
    m_pIndicator->SetInteractive(TRUE);
    SetVisualObject(m_pIndicator, TRUE);
}
