// The class library's spin button: a CWnd over "msctls_updown32".
#pragma once

#include <commctrl.h>

#include "platform/afxwin/CWnd.h"

class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)

public:
    CSpinButtonCtrl() = default;

    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    BOOL SetAccel(int count, UDACCEL* accels);
    UINT GetAccel(int count, UDACCEL* accels) const;
    int SetBase(int base);
    UINT GetBase() const;
    CWnd* SetBuddy(CWnd* buddy);
    CWnd* GetBuddy() const;
    // The position in the low word; the high word is non-zero when the buddy's text is no number.
    int SetPos(int position);
    int GetPos() const;
    int SetPos32(int position);
    int GetPos32(LPBOOL error = nullptr) const;
    void SetRange(short lower, short upper);
    void SetRange32(int lower, int upper);
    DWORD GetRange() const;
    void GetRange(int& lower, int& upper) const;
    void GetRange32(int& lower, int& upper) const;
};
