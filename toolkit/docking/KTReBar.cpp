#include "toolkit/docking/KTReBar.h"

IMPLEMENT_DYNAMIC(CKTReBar, CKTControlBar)
