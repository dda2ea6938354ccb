// The class library's progress bar: a CWnd over "msctls_progress32".
#pragma once

#include <commctrl.h>

#include "platform/afxwin/CWnd.h"

// Gives typed access to a progress bar window, which holds the range, position, step and colours
// itself. Construction makes just the C++ object; Create makes the window. Setters that return a
// value hand back the previous one, so a caller can restore it.
class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)

public:
    CProgressCtrl() = default;

    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetRange(short lower, short upper);
    void SetRange32(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    int GetPos() const;
    int SetPos(int position);
    int OffsetPos(int delta);
    int SetStep(int step);
    int GetStep() const;
    int StepIt();
    COLORREF SetBarColor(COLORREF color);
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBarColor() const;
    COLORREF GetBkColor() const;
    BOOL SetMarquee(BOOL on, int interval);
};
