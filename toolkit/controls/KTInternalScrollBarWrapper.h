// The scroll-bar wrapper of controls with non-client scroll bars: the mix-in
// with the questions a wrapped control answers, and the template that puts
// it under a control class. Until the themed scroll-bar engine draws the
// bars, the wrapper records the scroll styles at subclassing and passes
// every message on, as it does while the look draws no scroll bars.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

class CKTInternalScrollBarWrapper {
public:
    virtual ~CKTInternalScrollBarWrapper() = default;

    // Whether the control wants themed non-client scroll bars.
    virtual BOOL IsInternalScrollBarThemed() const { return FALSE; }
    // Fills the bars' background; TRUE when it did, with the text colour
    // for the thin thumb in thumb (-1 for the look's).
    virtual BOOL OnFillScrollBarBackground(CDC* dc, CRect rect, COLORREF& thumb) { return FALSE; }

    BOOL HasVertScrollStyle() const { return m_bVertScroll; }
    BOOL HasHorzScrollStyle() const { return m_bHorzScroll; }
    BOOL HasLeftScrollBar() const { return m_bLeftScroll; }

protected:
    void RecordScrollStyles(HWND window)
    {
        const LONG style = ::GetWindowLong(window, GWL_STYLE);
        const LONG exStyle = ::GetWindowLong(window, GWL_EXSTYLE);
        m_bVertScroll = (style & WS_VSCROLL) != 0;
        m_bHorzScroll = (style & WS_HSCROLL) != 0;
        m_bLeftScroll = (exStyle & WS_EX_LEFTSCROLLBAR) != 0;
    }

    BOOL m_bVertScroll = FALSE;
    BOOL m_bHorzScroll = FALSE;
    BOOL m_bLeftScroll = FALSE;
};

template <class TBase>
class TKTInternalScrollBarWrapperWnd : public TBase, public CKTInternalScrollBarWrapper {
protected:
    void PreSubclassWindow() override
    {
        RecordScrollStyles(this->GetSafeHwnd());
        TBase::PreSubclassWindow();
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        return TBase::WindowProc(message, wParam, lParam);
    }
};
