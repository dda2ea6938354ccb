// The class library's slider: a CWnd over "msctls_trackbar32".
#pragma once

#include <commctrl.h>

#include "platform/afxwin/CWnd.h"

// Offers a trackbar window as a typed object that caches nothing, so values changed by the user
// are seen on the next query. Create must precede the other calls. Most redraw arguments default
// to FALSE, which lets a caller change several settings and repaint once at the end. Style bits
// given to Create decide whether selection ranges, automatic ticks and a settable thumb length
// work.
class CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)

public:
    CSliderCtrl() = default;

    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int GetLineSize() const;
    int SetLineSize(int size);
    int GetPageSize() const;
    int SetPageSize(int size);
    int GetRangeMax() const;
    int GetRangeMin() const;
    void GetRange(int& minimum, int& maximum) const;
    void SetRangeMin(int minimum, BOOL redraw = FALSE);
    void SetRangeMax(int maximum, BOOL redraw = FALSE);
    void SetRange(int minimum, int maximum, BOOL redraw = FALSE);
    void GetSelection(int& start, int& end) const;
    void SetSelection(int start, int end);
    void ClearSel(BOOL redraw = FALSE);
    void GetChannelRect(LPRECT rect) const;
    void GetThumbRect(LPRECT rect) const;
    int GetPos() const;
    void SetPos(int position);
    UINT GetNumTics() const;
    DWORD* GetTicArray() const;
    int GetTic(int index) const;
    int GetTicPos(int index) const;
    BOOL SetTic(int position);
    void SetTicFreq(int frequency);
    void ClearTics(BOOL redraw = FALSE);
    CWnd* GetBuddy(BOOL location = TRUE) const;
    CWnd* SetBuddy(CWnd* buddy, BOOL location = TRUE);
    void SetThumbLength(int length);
    int GetThumbLength() const;
};
