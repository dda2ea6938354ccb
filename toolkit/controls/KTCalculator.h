// The calculator control. So far only its command names exist (the table
// descriptions write and read calculator command lists with); the
// control itself comes with the standard controls.
#pragma once

#include <afx.h>

class CKTCalculator {
public:
    // The name of a calculator command id; empty for an id not in the table.
    static CString GetCommandName(UINT id);
    // The id whose name equals the text, case ignored; 0 when none does.
    static UINT FindCommandByName(LPCSTR name);
};
