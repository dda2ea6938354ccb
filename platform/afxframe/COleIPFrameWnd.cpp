/*
 * Supplies the run-time class for creating in-place server frames.
 */
#include "platform/afxframe/COleIPFrameWnd.h"

IMPLEMENT_DYNCREATE(COleIPFrameWnd, CFrameWnd)
