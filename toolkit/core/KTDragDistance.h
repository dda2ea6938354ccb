// The system's drag distance (SM_CXDRAG by SM_CYDRAG), read once as the
// program starts: docking's drag frame, tab windows and
// CKTGlobalUtils::IsDragDistanceExceeded all use this one value.
#pragma once

#include <windows.h>

SIZE KTGetDragDistance();
