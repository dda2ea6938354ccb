// CControlBar: a bar along a side of its frame. It takes its strip when
// the frame lays out (WM_SIZEPARENT, sized by CalcFixedLayout), updates
// its items from the command handlers at idle while it is visible, and
// belongs to the frame's bar list while its window lives. CBRS_* styles
// say where it goes and which edges it draws.
#pragma once

#include "platform/afxframe/AfxFrameRes.h"
#include "platform/afxwin/CWnd.h"

class CFrameWnd;
class CDockBar;
struct CControlBarInfo;

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar();
    ~CControlBar() override;

    int m_cxLeftBorder = 6;
    int m_cxRightBorder = 0;
    int m_cyTopBorder = 1;
    int m_cyBottomBorder = 1;
    int m_nMRUWidth = 32767;
    BOOL m_bAutoDelete = FALSE;
    DWORD m_dwStyle = 0;      // CBRS_* (the bar's own, apart from the window's)
    DWORD m_dwDockStyle = 0;  // where it may dock
    CFrameWnd* m_pDockSite = nullptr;
    CDockBar* m_pDockBar = nullptr;

    DWORD GetBarStyle() const { return m_dwStyle; }
    virtual void SetBarStyle(DWORD style);
    void EnableDocking(DWORD dockStyle);
    BOOL IsFloating() const;
    BOOL IsVisible() const;
    CFrameWnd* GetDockingFrame() const;
    virtual BOOL IsDockBar() const;

    // The size the bar wants: the whole side when stretching, else its content.
    virtual CSize CalcFixedLayout(BOOL stretch, BOOL horizontal);
    virtual CSize CalcDynamicLayout(int length, DWORD mode);
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler);
    virtual void DelayShow(BOOL show);
    virtual void GetBarInfo(CControlBarInfo* info);
    virtual void SetBarInfo(CControlBarInfo* info, CFrameWnd* frame);
    void CalcInsideRect(CRect& rect, BOOL horizontal) const;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);

protected:
    virtual void DoPaint(CDC* dc);
    void DrawBorders(CDC* dc, CRect& rect);
    DECLARE_MESSAGE_MAP()
};
