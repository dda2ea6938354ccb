// The names of the calculator's commands, by which descriptions write and
// read a calculator's command list. The calculator control answers with the
// same table.
#pragma once

#include <afx.h>

namespace KTCalculatorCommands {

// The name of a calculator command id; empty for an id not in the table.
CString NameOf(UINT id);
// The id whose name equals the text, case ignored; 0 when none does.
UINT FindByName(LPCSTR name);

}  // namespace KTCalculatorCommands
