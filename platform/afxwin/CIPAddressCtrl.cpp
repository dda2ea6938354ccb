/*
 * Reads and writes a four-field IP address through window messages, with the address packed into
 * one DWORD. The overloads taking four bytes only pack or unpack and then rely on the DWORD
 * overloads, so the message traffic for an address is in one place.
 */
#include "platform/afxwin/CIPAddressCtrl.h"

IMPLEMENT_DYNAMIC(CIPAddressCtrl, CWnd)

BOOL CIPAddressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_IPADDRESSA, nullptr, style, rect, parent, id);
}

BOOL CIPAddressCtrl::IsBlank() const
{
    return BOOL(SendMessage(IPM_ISBLANK));
}

void CIPAddressCtrl::ClearAddress()
{
    SendMessage(IPM_CLEARADDRESS);
}

int CIPAddressCtrl::GetAddress(BYTE& field0, BYTE& field1, BYTE& field2, BYTE& field3) const
{
    // Starts at zero so that the four fields have a defined value even if the message writes
    // nothing.
    DWORD address = 0;
    const int filled = GetAddress(address);
    // The first field is the highest byte: 0x01020304 unpacks to 1, 2, 3, 4.
    field0 = BYTE(FIRST_IPADDRESS(address));
    field1 = BYTE(SECOND_IPADDRESS(address));
    field2 = BYTE(THIRD_IPADDRESS(address));
    field3 = BYTE(FOURTH_IPADDRESS(address));
    return filled;
}

int CIPAddressCtrl::GetAddress(DWORD& address) const
{
    return int(SendMessage(IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address)));
}

void CIPAddressCtrl::SetAddress(DWORD address)
{
    SendMessage(IPM_SETADDRESS, 0, LPARAM(address));
}

void CIPAddressCtrl::SetAddress(BYTE field0, BYTE field1, BYTE field2, BYTE field3)
{
    SetAddress(DWORD(MAKEIPADDRESS(field0, field1, field2, field3)));
}

void CIPAddressCtrl::SetFieldFocus(WORD field)
{
    // A field number beyond the last one moves the focus to the first blank field, or to the first
    // field if none is blank.
    SendMessage(IPM_SETFOCUS, field);
}

void CIPAddressCtrl::SetFieldRange(int field, BYTE lower, BYTE upper)
{
    // The lower bound goes into the low byte and the upper into the high byte: 10 to 200 is sent
    // as 0xC80A.
    SendMessage(IPM_SETRANGE, WPARAM(field), MAKEIPRANGE(lower, upper));
}
