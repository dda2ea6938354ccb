/*
 * Manages an up-down control through UDM_ messages, in 16-bit and 32-bit forms. The older messages
 * pack two values into one parameter, so their results need unpacking with sign extension; the
 * 32-bit ones pass full ints or pointers.
 */
#include "platform/afxwin/CSpinButtonCtrl.h"

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(UPDOWN_CLASSA, nullptr, style, rect, parent, id);
}

BOOL CSpinButtonCtrl::SetAccel(int count, UDACCEL* accels)
{
    return BOOL(SendMessage(UDM_SETACCEL, WPARAM(count), reinterpret_cast<LPARAM>(accels)));
}

UINT CSpinButtonCtrl::GetAccel(int count, UDACCEL* accels) const
{
    return UINT(SendMessage(UDM_GETACCEL, WPARAM(count), reinterpret_cast<LPARAM>(accels)));
}

int CSpinButtonCtrl::SetBase(int base)
{
    // The base is 10 or 16; the previous one is returned, or 0 if the new one is refused.
    return int(SendMessage(UDM_SETBASE, WPARAM(base)));
}

UINT CSpinButtonCtrl::GetBase() const
{
    return UINT(SendMessage(UDM_GETBASE));
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy)
{
    const LRESULT previous = SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy ? buddy->GetSafeHwnd() : nullptr));
    return CWnd::FromHandle(reinterpret_cast<HWND>(previous));
}

CWnd* CSpinButtonCtrl::GetBuddy() const
{
    return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY)));
}

int CSpinButtonCtrl::SetPos(int position)
{
    // The position is cut to 16 bits, so values beyond -32768 to 32767 need SetPos32. The short
    // cast restores the sign: a previous -5 comes back as 0xFFFB and reads as -5.
    return short(LOWORD(SendMessage(UDM_SETPOS, 0, MAKELPARAM(position, 0))));
}

int CSpinButtonCtrl::GetPos() const
{
    // The sign is not restored here: -5 arrives as 65531, so callers take the low word as a short.
    return int(SendMessage(UDM_GETPOS));
}

int CSpinButtonCtrl::SetPos32(int position)
{
    return int(SendMessage(UDM_SETPOS32, 0, position));
}

int CSpinButtonCtrl::GetPos32(LPBOOL error) const
{
    return int(SendMessage(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(error)));
}

void CSpinButtonCtrl::SetRange(short lower, short upper)
{
    // The message wants the maximum in the low word, hence upper before lower.
    SendMessage(UDM_SETRANGE, 0, MAKELPARAM(upper, lower));
}

void CSpinButtonCtrl::SetRange32(int lower, int upper)
{
    SendMessage(UDM_SETRANGE32, WPARAM(lower), upper);
}

DWORD CSpinButtonCtrl::GetRange() const
{
    return DWORD(SendMessage(UDM_GETRANGE));
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const
{
    const DWORD range = GetRange();
    // For -10 to 100 the packed value is 0xFFF60064: the high word 0xFFF6 becomes -10 through
    // short, and the low word 0x0064 gives 100.
    lower = short(HIWORD(range));
    upper = short(LOWORD(range));
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const
{
    // The control writes straight into both variables, so no 16-bit packing is involved.
    SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
}
