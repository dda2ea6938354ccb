// The class library's IP address control: a CWnd over "SysIPAddress32".
#pragma once

#include <commctrl.h>

#include "platform/afxwin/CWnd.h"

class CIPAddressCtrl : public CWnd {
    DECLARE_DYNAMIC(CIPAddressCtrl)

public:
    CIPAddressCtrl() = default;

    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    BOOL IsBlank() const;
    void ClearAddress();
    // The number of fields that are not blank.
    int GetAddress(BYTE& field0, BYTE& field1, BYTE& field2, BYTE& field3) const;
    int GetAddress(DWORD& address) const;
    void SetAddress(DWORD address);
    void SetAddress(BYTE field0, BYTE field1, BYTE field2, BYTE field3);
    void SetFieldFocus(WORD field);
    void SetFieldRange(int field, BYTE lower, BYTE upper);
};
