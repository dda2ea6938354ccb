#include "toolkit/frames/KTMDIFrameWnd.h"

IMPLEMENT_DYNCREATE(CKTMDIFrameWnd, CMDIFrameWnd)

int CKTMDIFrameWnd::m_bMDITabs = 0;
