// The frame's status bar: a strip along the frame's bottom edge with
// indicator panes from left to right. The first pane takes the frame's
// messages (the bar's window text is that pane's text); the whole-bar
// text (pane kWholeBarPane), while it is not empty, covers the panes.
// The look fills the background and draws the pane borders.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <vector>

#include "platform/mfc/CString.h"
#include "toolkit/docking/KTControlBar.h"

class CKTStatusBar : public CKTControlBar {
    DECLARE_DYNCREATE(CKTStatusBar)
public:
    // The pane index of the text shown across the whole bar.
    static constexpr int kWholeBarPane = 255;

    CKTStatusBar();
    ~CKTStatusBar() override;

    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = 0xE801);
    // One pane per id (the first stretches); the panes' texts start empty.
    BOOL SetIndicators(const UINT* ids, int count);
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    // FALSE for an index that names no pane.
    BOOL SetPaneText(int index, LPCSTR text, BOOL update = TRUE);
    CString GetPaneText(int index) const;
    // The pane's rectangle in the client area (the whole bar for the whole-bar text).
    CRect GetPaneRect(int index) const;

    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void DoPaint(CDC* dc) override;
    BOOL IsResizable() const override { return FALSE; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Pane {
        UINT id = 0;
        CString text;
    };
    int Height() const;
    void DrawPaneText(CDC* dc, CRect rect, const CString& text) const;

    std::vector<Pane> m_panes;
    CString m_wholeBarText;
};
