// One item of the windows navigator: a docking pane or a document window
// with its label, path and icon, where the layout put it, and whether it
// stands for the list's scroll arrow instead.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxgdi/Geometry.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/CString.h"

class CDC;

class CKTWindowsNavigatorObject : public CObject {
public:
    enum Scroll { kScrollUp = -1, kNoScroll = 0, kScrollDown = 1 };

    ~CKTWindowsNavigatorObject() override;

    // Draws the item at its rectangle (nothing when it has none): the
    // arrow of a scroll item, else the highlight when selected, the icon
    // and the label on one line.
    void Draw(CDC* dc, BOOL selected);
    BOOL IsShown() const { return !m_rect.IsRectEmpty(); }
    BOOL IsScrollItem() const { return m_nScroll != kNoScroll; }

    BOOL m_bIsPane = FALSE;
    CString m_strLabel;
    HICON m_hIcon = nullptr;
    BOOL m_bOwnsIcon = FALSE;  // the icon is destroyed with the item
    HWND m_hWnd = nullptr;
    CString m_strPath;
    BOOL m_bShowIcon = TRUE;
    BOOL m_bPathEllipsis = FALSE;
    CSize m_sizeIcon{16, 16};
    CRect m_rect;
    int m_nScroll = kNoScroll;
    // The navigator's window: the DPI the margins scale to.
    HWND m_hWndNavigator = nullptr;
};
