/*
 * Drives a progress bar by turning method calls into PBM_ messages and casting the replies back.
 * No position, range or step is cached here, so the window must exist before any of these calls
 * can take effect.
 */
#include "platform/afxwin/CProgressCtrl.h"

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(PROGRESS_CLASSA, nullptr, style, rect, parent, id);
}

void CProgressCtrl::SetRange(short lower, short upper)
{
    // Both limits travel as 16-bit words of one parameter; SetRange32 carries full ints.
    SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper));
}

void CProgressCtrl::SetRange32(int lower, int upper)
{
    SendMessage(PBM_SETRANGE32, WPARAM(lower), upper);
}

void CProgressCtrl::GetRange(int& lower, int& upper) const
{
    PBRANGE range{};
    // FALSE affects just the message's return value, which is ignored; both limits arrive through
    // the structure.
    SendMessage(PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    lower = range.iLow;
    upper = range.iHigh;
}

int CProgressCtrl::GetPos() const
{
    return int(SendMessage(PBM_GETPOS));
}

int CProgressCtrl::SetPos(int position)
{
    return int(SendMessage(PBM_SETPOS, WPARAM(position)));
}

int CProgressCtrl::OffsetPos(int delta)
{
    // Returns the position before the move, as SetPos and StepIt do.
    return int(SendMessage(PBM_DELTAPOS, WPARAM(delta)));
}

int CProgressCtrl::SetStep(int step)
{
    return int(SendMessage(PBM_SETSTEP, WPARAM(step)));
}

int CProgressCtrl::GetStep() const
{
    return int(SendMessage(PBM_GETSTEP));
}

int CProgressCtrl::StepIt()
{
    // Advances by the SetStep amount and starts again from the minimum on passing the maximum.
    return int(SendMessage(PBM_STEPIT));
}

COLORREF CProgressCtrl::SetBarColor(COLORREF color)
{
    return COLORREF(SendMessage(PBM_SETBARCOLOR, 0, LPARAM(color)));
}

COLORREF CProgressCtrl::SetBkColor(COLORREF color)
{
    return COLORREF(SendMessage(PBM_SETBKCOLOR, 0, LPARAM(color)));
}

COLORREF CProgressCtrl::GetBarColor() const
{
    return COLORREF(SendMessage(PBM_GETBARCOLOR));
}

COLORREF CProgressCtrl::GetBkColor() const
{
    return COLORREF(SendMessage(PBM_GETBKCOLOR));
}

BOOL CProgressCtrl::SetMarquee(BOOL on, int interval)
{
    // The bar needs the PBS_MARQUEE style; interval is in milliseconds.
    return BOOL(SendMessage(PBM_SETMARQUEE, WPARAM(on), interval));
}
