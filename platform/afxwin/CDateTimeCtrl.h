// The class library's date and time picker: a CWnd over "SysDateTimePick32".
#pragma once

#include <commctrl.h>

#include "platform/afxwin/CWnd.h"

class CDateTimeCtrl : public CWnd {
    DECLARE_DYNAMIC(CDateTimeCtrl)

public:
    CDateTimeCtrl() = default;

    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // GDT_VALID with the value in `time`, GDT_ERROR without a buffer.
    DWORD GetTime(LPSYSTEMTIME time) const;
    // FALSE (nothing changed) for a date or time that does not exist.
    BOOL SetTime(const SYSTEMTIME* time);
    // The fields' picture ("HH:mm:ss"); null goes back to the locale's.
    BOOL SetFormat(LPCSTR format);
};
