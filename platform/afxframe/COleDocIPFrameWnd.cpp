/*
 * Supplies the run-time class for creating document in-place frames.
 */
#include "platform/afxframe/COleDocIPFrameWnd.h"

IMPLEMENT_DYNCREATE(COleDocIPFrameWnd, COleIPFrameWnd)
