/*
 * Gives the frame its run-time class, whose recorded base skips the template between.
 */
#include "toolkit/frames/KTOleDocIPFrameWnd.h"

IMPLEMENT_DYNCREATE(CKTOleDocIPFrameWnd, COleDocIPFrameWnd)
