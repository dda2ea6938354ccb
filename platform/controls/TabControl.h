// The "SysTabControl32" control: a row (or rows) of tabs over a body; the
// selection changes by clicks and arrow keys with TCN_SELCHANGING/SELCHANGE,
// and a single line of tabs that overflows scrolls with an up-down child (id 1).
#pragma once

namespace marlevo::controls {

void RegisterTabControlClass();

}  // namespace marlevo::controls
