// The "SysHeader32" control: a row of column captions with sort marks,
// images and bitmaps; HDS_BUTTONS items report clicks, dividers are dragged
// to resize columns (HDN_BEGINTRACK .. HDN_ENDTRACK) and HDM_LAYOUT places it.
#pragma once

namespace marlevo::controls {

void RegisterHeaderClass();

}  // namespace marlevo::controls
