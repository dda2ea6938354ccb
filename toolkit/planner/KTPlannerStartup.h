// The planner's start-up: its archivable and creatable classes enter the
// run-time class list (a program finds them by name without making one),
// its notifications and its clipboard format are registered.
#pragma once

#include <windows.h>

void KTStartPlanner();
// The clipboard format appointments travel in ("DAVIPlannerManagerClpFmt",
// with a plain-text companion); registered at start-up or on first use.
UINT KTPlannerClipboardFormat();
