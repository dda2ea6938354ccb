/*
 * Controls a trackbar by sending TBM_ messages and converting the replies. Range, position,
 * selection and ticks are stored in the control. Setters for paired values send two messages and
 * leave repainting to the second. Buddy windows cross this layer as handles and come back as CWnd
 * objects through FromHandle.
 */
#include "platform/afxwin/CSliderCtrl.h"

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

BOOL CSliderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(TRACKBAR_CLASSA, nullptr, style, rect, parent, id);
}

int CSliderCtrl::GetLineSize() const
{
    return int(SendMessage(TBM_GETLINESIZE));
}

int CSliderCtrl::SetLineSize(int size)
{
    // Returns the previous line size; SetPageSize does the same for the page.
    return int(SendMessage(TBM_SETLINESIZE, 0, size));
}

int CSliderCtrl::GetPageSize() const
{
    return int(SendMessage(TBM_GETPAGESIZE));
}

int CSliderCtrl::SetPageSize(int size)
{
    return int(SendMessage(TBM_SETPAGESIZE, 0, size));
}

int CSliderCtrl::GetRangeMax() const
{
    return int(SendMessage(TBM_GETRANGEMAX));
}

int CSliderCtrl::GetRangeMin() const
{
    return int(SendMessage(TBM_GETRANGEMIN));
}

void CSliderCtrl::GetRange(int& minimum, int& maximum) const
{
    minimum = GetRangeMin();
    maximum = GetRangeMax();
}

void CSliderCtrl::SetRangeMin(int minimum, BOOL redraw)
{
    SendMessage(TBM_SETRANGEMIN, WPARAM(redraw), minimum);
}

void CSliderCtrl::SetRangeMax(int maximum, BOOL redraw)
{
    SendMessage(TBM_SETRANGEMAX, WPARAM(redraw), maximum);
}

void CSliderCtrl::SetRange(int minimum, int maximum, BOOL redraw)
{
    // Not redrawn yet, so the slider does not paint with a new minimum and an old maximum; the
    // second call applies the caller's choice.
    SetRangeMin(minimum, FALSE);
    SetRangeMax(maximum, redraw);
}

void CSliderCtrl::GetSelection(int& start, int& end) const
{
    start = int(SendMessage(TBM_GETSELSTART));
    end = int(SendMessage(TBM_GETSELEND));
}

void CSliderCtrl::SetSelection(int start, int end)
{
    // The start is set silently and the end repaints, so both show at once. The trackbar needs
    // TBS_ENABLESELRANGE to have a selection.
    SendMessage(TBM_SETSELSTART, FALSE, start);
    SendMessage(TBM_SETSELEND, TRUE, end);
}

void CSliderCtrl::ClearSel(BOOL redraw)
{
    SendMessage(TBM_CLEARSEL, WPARAM(redraw));
}

void CSliderCtrl::GetChannelRect(LPRECT rect) const
{
    SendMessage(TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(rect));
}

void CSliderCtrl::GetThumbRect(LPRECT rect) const
{
    SendMessage(TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(rect));
}

int CSliderCtrl::GetPos() const
{
    return int(SendMessage(TBM_GETPOS));
}

void CSliderCtrl::SetPos(int position)
{
    // TRUE moves the thumb on screen at once.
    SendMessage(TBM_SETPOS, TRUE, position);
}

UINT CSliderCtrl::GetNumTics() const
{
    return UINT(SendMessage(TBM_GETNUMTICS));
}

DWORD* CSliderCtrl::GetTicArray() const
{
    // The array belongs to the control: do not free it, and do not keep it across tick changes. It
    // leaves out the first and last ticks, which the control makes itself.
    return reinterpret_cast<DWORD*>(SendMessage(TBM_GETPTICS));
}

int CSliderCtrl::GetTic(int index) const
{
    // Answers a logical slider position, while GetTicPos answers a client coordinate for drawing.
    // Both give -1 for an index without a tick.
    return int(SendMessage(TBM_GETTIC, WPARAM(index)));
}

int CSliderCtrl::GetTicPos(int index) const
{
    return int(SendMessage(TBM_GETTICPOS, WPARAM(index)));
}

BOOL CSliderCtrl::SetTic(int position)
{
    return BOOL(SendMessage(TBM_SETTIC, 0, position));
}

void CSliderCtrl::SetTicFreq(int frequency)
{
    // Takes effect on a trackbar with the TBS_AUTOTICKS style. A frequency of 10 on a range of 0
    // to 100 puts a tick at every tenth position.
    SendMessage(TBM_SETTICFREQ, WPARAM(frequency));
}

void CSliderCtrl::ClearTics(BOOL redraw)
{
    SendMessage(TBM_CLEARTICS, WPARAM(redraw));
}

CWnd* CSliderCtrl::GetBuddy(BOOL location) const
{
    // TRUE asks for the buddy left of or above the slider, FALSE for the one right of or below it.
    return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(TBM_GETBUDDY, WPARAM(location))));
}

CWnd* CSliderCtrl::SetBuddy(CWnd* buddy, BOOL location)
{
    // A null buddy is sent as a null window handle instead of being dereferenced.
    const LRESULT previous =
        SendMessage(TBM_SETBUDDY, WPARAM(location), reinterpret_cast<LPARAM>(buddy ? buddy->GetSafeHwnd() : nullptr));
    // This is the buddy that was replaced, not the one just set.
    return CWnd::FromHandle(reinterpret_cast<HWND>(previous));
}

void CSliderCtrl::SetThumbLength(int length)
{
    // Has an effect with the TBS_FIXEDLENGTH style.
    SendMessage(TBM_SETTHUMBLENGTH, WPARAM(length));
}

int CSliderCtrl::GetThumbLength() const
{
    return int(SendMessage(TBM_GETTHUMBLENGTH));
}
