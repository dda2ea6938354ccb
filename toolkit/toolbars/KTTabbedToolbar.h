// A toolbar whose body is a tab window: each tab holds another window
// (typically a toolbar), so several toolbars share one docked strip and the
// user switches between them by tabs. It docks like a toolbar, at the top or
// bottom only. Nothing in the system makes one; archives may name the class.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/toolbars/KTToolBar.h"

class CKTTabWnd;

class CKTTabbedToolbar : public CKTToolBar {
    DECLARE_SERIAL(CKTTabbedToolbar)
public:
    static constexpr UINT kTabWindowId = 101;

    CKTTabbedToolbar();
    ~CKTTabbedToolbar() override;

    // The style loses its side bits (the bar is horizontal only) and gains
    // the gripper when the capabilities let it float.
    virtual BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR,
                        DWORD capabilities = kBarCanFloat);
    // The window moves into the tab window as a tab labelled with its text
    // (a bar loses its gripper); FALSE without a tab window.
    virtual BOOL AddTab(CWnd* window, BOOL visible = TRUE, BOOL activate = TRUE, BOOL detachable = TRUE);
    virtual CKTTabWnd* GetTabWnd() const { return m_tabWnd; }

    // The tab window's size plus the bar's margins.
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    // The tab window sized to the largest tab window (with its borders and
    // tab row), the bar stretched by the change, its place recorded and
    // its frame laid out again.
    void RecalcLayout() override;
    void OnAfterDock(CKTBaseControlBar* target, LPCRECT rect, int method) override;

protected:
    int OnCreate(LPCREATESTRUCT create);
    void OnNcDestroy();
    // Tab changes stay here: the frame is not told.
    LRESULT OnChangeActiveTab(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CKTTabWnd* m_tabWnd = nullptr;  // owned
    BOOL m_inLayout = FALSE;
};
