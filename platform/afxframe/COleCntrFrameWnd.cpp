/*
 * Supplies the run-time class that creates container frames by name.
 */
#include "platform/afxframe/COleCntrFrameWnd.h"

IMPLEMENT_DYNCREATE(COleCntrFrameWnd, CFrameWnd)
