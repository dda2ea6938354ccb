#include "toolkit/controls/KTPopupWindow.h"

IMPLEMENT_DYNAMIC(CKTPopupWindow, CWnd)
