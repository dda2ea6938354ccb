// The "ComboBoxEx32" control: a thin frame around a "ComboBox" child that
// draws each item with its image and indentation.
#pragma once

namespace marlevo::controls {

void RegisterComboBoxExClass();

}  // namespace marlevo::controls
