/*
 * Gives the item frame its run-time class, recorded directly under COleIPFrameWnd.
 */
#include "toolkit/frames/KTOleIPFrameWnd.h"

IMPLEMENT_DYNCREATE(CKTOleIPFrameWnd, COleIPFrameWnd)
