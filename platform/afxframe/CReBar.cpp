/*
 * Supplies the run-time class data by which code recognises a CReBar.
 */
#include "platform/afxframe/CReBar.h"

IMPLEMENT_DYNCREATE(CReBar, CControlBar)
