// The "ComboBox" control: a field (text of the selection, or an "Edit"
// child for simple and drop-down combos) over a "ComboLBox" list that is its
// child (simple) or an owned, non-activating, topmost popup.
#pragma once

#include "platform/base/Types.h"

namespace marlevo::controls {

void RegisterComboBoxClass();

// The open list ends: `accepted` chooses its selection, else the one from
// before the opening comes back.
void ComboListFinished(HWND combo, bool accepted);

}  // namespace marlevo::controls
