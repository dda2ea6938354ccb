// CScrollBar: the class library's wrapper of a "ScrollBar" control.
#pragma once

#include "platform/afxwin/CWnd.h"
#include "platform/user/ScrollBar.h"

// Represents a scroll bar that is a window of its own, with range, page and position stored in
// that window. Create must come first. The SCROLLINFO methods set the structure's size themselves
// and refuse a null pointer.
class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    CScrollBar() = default;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetScrollPos() const;
    int SetScrollPos(int position, BOOL redraw = TRUE);
    void GetScrollRange(LPINT minimum, LPINT maximum) const;
    void SetScrollRange(int minimum, int maximum, BOOL redraw = TRUE);
    void ShowScrollBar(BOOL show = TRUE);
    BOOL EnableScrollBar(UINT arrows = ESB_ENABLE_BOTH);
    BOOL SetScrollInfo(LPSCROLLINFO info, BOOL redraw = TRUE);
    BOOL GetScrollInfo(LPSCROLLINFO info, UINT mask = SIF_ALL);
    int GetScrollLimit();
};
