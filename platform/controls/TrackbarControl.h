// The "msctls_trackbar32" control: a thumb on a channel over a range, with
// tick marks and a selection range; keys, the wheel, channel presses (paging
// while held) and thumb drags tell the parent with WM_HSCROLL / WM_VSCROLL.
#pragma once

namespace marlevo::controls {

void RegisterTrackbarClass();

}  // namespace marlevo::controls
