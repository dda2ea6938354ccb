// The scrolling of a dialog or page whose controls need more room than the
// window was given (a screen smaller than the template): the window's own
// scroll bars over the controls' extent, the wheel through the toolkit's
// wheel normalisation, and the control that takes the focus brought into
// view. While everything fits the bars stay hidden and nothing moves.
//
// The owner routes its scroll messages here and calls `Update` after each
// size change; a layout that places controls calls `ScrollToOrigin` first,
// so it always places them as they lie unscrolled.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxgdi/Geometry.h"
#include "toolkit/core/KTGlobalUtils.h"

class CKTContentScroller {
public:
    CKTContentScroller() = default;
    CKTContentScroller(const CKTContentScroller&) = delete;
    CKTContentScroller& operator=(const CKTContentScroller&) = delete;

    // The window and the room its controls take unscrolled, in client
    // pixels from the client's top-left corner.
    void Attach(HWND window, CSize content);
    void Detach();
    BOOL IsAttached() const { return m_hWnd != nullptr; }
    CSize GetContentSize() const { return m_sizeContent; }
    // The controls' extent now, plus the margin on the right and bottom.
    static CSize MeasureContent(HWND window, CSize margin);

    // The client area changed: the bars show where the content is larger,
    // and the scroll position stays within the new range.
    void Update();
    void ScrollToOrigin();
    CPoint GetOffset() const { return m_ptOffset; }
    BOOL HasBar(int bar) const { return bar == SB_VERT ? m_bVert : m_bHorz; }
    // Scrolls as little as it can so that the descendant lies wholly in
    // view (its top-left corner when it is larger than the view).
    void ScrollIntoView(HWND descendant);
    // WM_VSCROLL and WM_HSCROLL of the window's own bars and the wheel;
    // false for what is not its own (a child's bar, no bar to move).
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

private:
    void ScrollTo(CPoint offset);
    void OnScroll(int bar, UINT code, WORD thumb);
    BOOL OnWheel(int bar, int delta);
    int Limit(int bar) const;
    int LineStep() const;
    CSize ViewSize() const;

    HWND m_hWnd = nullptr;
    CSize m_sizeContent{0, 0};
    CPoint m_ptOffset{0, 0};
    CPoint m_ptWanted{0, 0};  // kept while a layout places the controls unscrolled
    BOOL m_bVert = FALSE;
    BOOL m_bHorz = FALSE;
    BOOL m_bInUpdate = FALSE;
    CKTWheelAccumulator m_wheelVert;
    CKTWheelAccumulator m_wheelHorz;
};
