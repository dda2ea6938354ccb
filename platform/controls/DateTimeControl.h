// The "SysDateTimePick32" control: a date or a time shown as fields from the
// locale's picture (or one set by DTM_SETFORMAT), each edited by digits, the
// arrow keys and the up-down buttons beside it; DTN_DATETIMECHANGE tells the
// parent of every change the user makes. The up-down kind only: there is no
// month calendar to drop down.
#pragma once

namespace marlevo::controls {

void RegisterDateTimeClass();

}  // namespace marlevo::controls
