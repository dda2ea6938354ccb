// CDockBar: the strip along one side of a frame where bars dock (ids
// AFX_IDW_DOCKBAR_TOP ... _BOTTOM, made by CFrameWnd::EnableDocking). It
// lays its bars out in one row along its side and is as thick as the
// thickest; it takes no room while it holds no visible bar.
#pragma once

#include "platform/afxframe/CControlBar.h"
#include "platform/mfc/Array.h"

class CDockBar : public CControlBar {
    DECLARE_DYNAMIC(CDockBar)
public:
    explicit CDockBar(BOOL floating = FALSE);
    ~CDockBar() override;

    BOOL m_bFloating;
    CPtrArray m_arrBars;  // the docked bars, in order

    BOOL Create(CWnd* parent, DWORD style, UINT id);
    void DockControlBar(CControlBar* bar);
    BOOL RemoveControlBar(CControlBar* bar);
    int GetDockedVisibleCount() const;
    BOOL IsDockBar() const override;
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;

    void OnSize(UINT type, int cx, int cy);

protected:
    void LayoutBars();
    DECLARE_MESSAGE_MAP()
};
