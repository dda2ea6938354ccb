// The strip along one frame edge that holds the strip bars of the panes
// auto-hidden at that edge, one after another in one row, clear of the
// strips of the neighbouring edges. It restores its panes, a group of
// strip bars (the tabs of one tabbed pane) as one tabbed pane again.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <vector>

#include "toolkit/docking/KTDockBar.h"

class CKTAutoHideToolBar;

class CKTAutoHideDockBar : public CKTDockBar {
    DECLARE_DYNCREATE(CKTAutoHideDockBar)
public:
    static int RowSpacing;

    CKTAutoHideDockBar();
    ~CKTAutoHideDockBar() override;

    BOOL CanAcceptBar(const CKTBaseControlBar* bar) const override;
    void DockControlBar(CKTControlBar* bar, int method, LPCRECT rect) override;
    void RemoveControlBar(CKTBaseControlBar* bar) override;
    BOOL ShowControlBar(CKTBaseControlBar* bar, BOOL show, BOOL delay, BOOL activate) override;
    void RepositionBars(CRect rect) override;
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    CKTBaseControlBar* ControlBarFromPoint(CPoint screenPoint) const override;
    // Drops a strip bar from the list without any layout.
    void ForgetStrip(const CKTAutoHideToolBar* bar);
    // Restores the strip bar's panes (with its group), or every group.
    virtual void UnSetAutoHideMode(CKTAutoHideToolBar* bar);
    // The strip bars of the bar's group, in order (just the bar when it has none).
    std::vector<CKTAutoHideToolBar*> GroupOf(const CKTAutoHideToolBar* bar) const;
    const std::vector<CKTAutoHideToolBar*>& Strips() const { return m_strips; }
    // The thickest visible strip bar across the strip.
    int ThickestStrip() const;

    void SetOffsets(int start, int end) { m_nStartOffset = start; m_nEndOffset = end; }
    int GetStartOffset() const { return m_nStartOffset; }
    int GetEndOffset() const { return m_nEndOffset; }

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    std::vector<CKTAutoHideToolBar*> m_strips;  // not owned, in their order along the strip
    int m_nStartOffset = 0;
    int m_nEndOffset = 0;
};
