// A splitter window in the toolkit's look: bars, boxes and border painted by
// the current look, toolkit scroll bars for the shared scroll bars, a bar
// thickness that follows a border style and the DPI, commands and
// notifications handed to the parent on request, and pane activation that
// stops at the ends once the frame's pane cycling asks it to.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/afxframe/CSplitterWnd.h"

class CKTSplitterWnd : public CSplitterWnd {
    DECLARE_DYNAMIC(CKTSplitterWnd)
public:
    static constexpr int kMaxBorderStyle = 2;
    static constexpr int kMinBarWidth = 5;
    static constexpr int kBarBase = 3;  // at 96 DPI, before the border

    explicit CKTSplitterWnd(BOOL toolkitScrollBars = FALSE);
    ~CKTSplitterWnd() override;

    // 0, 1 or 2 (clamped): the border width and part of the bar width.
    void SetBarThickness(int borderStyle);
    int GetBorderStyle() const { return m_nBorderStyle; }
    int GetBarWidth() const { return m_cxSplitter; }
    // After the frame moved the focus into the splitter: TRUE when a pane
    // was active and the first (last) pane became the active one.
    BOOL ActivateFirstPane();
    BOOL ActivateLastPane();
    void SetParentForwarding(BOOL on) { m_bForwardToParent = on; }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnDrawSplitter(CDC* dc, ESplitType type, const CRect& rect) override;
    BOOL CreateScrollBarCtrl(DWORD style, UINT id) override;
    CWnd* GetActivePane(int* row = nullptr, int* col = nullptr) override;
    BOOL CanActivateNext(BOOL previous = FALSE) override;

    BOOL m_bWrapPanes = TRUE;  // cleared by the frame's pane cycling, never set back
    BOOL m_bThemed = TRUE;

protected:
    LRESULT OnSetControlVisualMode(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void FillBackground(CDC* dc, const CRect& rect);

    int m_nBorderStyle = kMaxBorderStyle;
    BOOL m_bForwardToParent = FALSE;
    const BOOL m_bToolkitScrollBars;
};
