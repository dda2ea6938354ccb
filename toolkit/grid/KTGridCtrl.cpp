#include "toolkit/grid/KTGridCtrl.h"

IMPLEMENT_DYNAMIC(CKTGridCtrl, CWnd)
