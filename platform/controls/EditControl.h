// The "Edit" control: single- and multi-line UTF-8 text with caret and
// selection by keys and mouse, scrolling, the ES_ styles, the EM_ messages,
// a text limit, single-level undo, the clipboard, a cue banner, a balloon
// tip and a default context menu. Positions count bytes and never fall
// inside a character; WM_CHAR bytes are joined into whole characters.
// The parent hears EN_UPDATE then EN_CHANGE once per change of the text.
#pragma once

#include "platform/controls/EditMessages.h"

namespace marlevo::controls {

void RegisterEditClass();

}  // namespace marlevo::controls
