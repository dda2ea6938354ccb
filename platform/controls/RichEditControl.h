// The "RichEdit20A" control in plain-text mode: the edit engine with an event
// mask, its own colours, the extended selection and limit messages, undo and
// redo in levels, and no default context menu.
#pragma once

namespace marlevo::controls {

void RegisterRichEditClass();

}  // namespace marlevo::controls
