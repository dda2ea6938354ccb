/*
 * Wraps the date and time picker by sending its DTM messages, with the value itself kept in the
 * control.
 */
#include "platform/afxwin/CDateTimeCtrl.h"

IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)

BOOL CDateTimeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(DATETIMEPICK_CLASSA, nullptr, style, rect, parent, id);
}

DWORD CDateTimeCtrl::GetTime(LPSYSTEMTIME time) const
{
    return DWORD(SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(time)));
}

BOOL CDateTimeCtrl::SetTime(const SYSTEMTIME* time)
{
    // GDT_VALID marks the structure as holding a real value; this method never sends GDT_NONE,
    // which would clear it.
    return BOOL(SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(time)));
}

BOOL CDateTimeCtrl::SetFormat(LPCSTR format)
{
    return BOOL(SendMessage(DTM_SETFORMATA, 0, reinterpret_cast<LPARAM>(format)));
}
