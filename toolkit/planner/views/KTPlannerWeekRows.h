// What the week and month views share: both select whole days and move by
// whole weeks on a virtual scroll bar whose thumb rests in the middle.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/mfc/COleDateTime.h"

// The position a scroll code asks for (not clamped: every step is a week);
// FALSE for a code that does not move.
BOOL PlannerWeekScrollTarget(UINT code, UINT position, int current, int page, int maximum, int& target);
// Whether the thumb goes back to the middle after a move by this code: not
// while it is being dragged (the scroll bar keeps counting from where the
// drag began), after every other move.
BOOL PlannerWeekScrollRecentres(UINT code);
// Whole days: start's day 00:00:00 to end's day 23:59:59, or, when start's
// day comes after end's, start's day 23:59:59 down to end's day 00:00:00.
void PlannerWholeDaySelection(COleDateTime& start, COleDateTime& end);
