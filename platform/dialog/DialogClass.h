// The dialog class "#32770", registered the first time any class is looked up.
#pragma once

namespace marlevo::dialog {

// Registers it once; later calls do nothing.
void RegisterDialogClass();

}  // namespace marlevo::dialog
