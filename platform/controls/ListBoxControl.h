// The "ListBox" control and the combo box's list "ComboLBox": one window
// procedure over a block store of items. A "ComboLBox" reports to its combo
// box (its parent, or the owner of the popup) and asks the combo's parent
// for owner drawing and colours in the combo's name.
#pragma once

#include "platform/base/Types.h"

namespace marlevo::controls {

void RegisterListBoxClasses();

// The combo box opens and closes its popup list: while dropped the list
// follows the pointer, and a release on an item or a press outside ends it.
void SetComboListDropped(HWND list, bool dropped);

}  // namespace marlevo::controls
