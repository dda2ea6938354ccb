/*
 * Switches themed drawing off once the base constructor has run.
 */
#include "toolkit/controls/KTTabSpinButtonCtrl.h"

IMPLEMENT_DYNCREATE(CKTTabSpinButtonCtrl, CKTSpinButtonCtrl)

CKTTabSpinButtonCtrl::CKTTabSpinButtonCtrl() { m_bVisualManagerStyle = FALSE; }
