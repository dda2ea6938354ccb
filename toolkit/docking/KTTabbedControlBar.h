// The tabbed pane the docking framework makes when panes are docked onto
// each other: a tab window of the class-wide style (tabs at the bottom
// unless set otherwise) that hides its tab row while fewer than two tabs
// are visible. Closing hides the active tab while another is visible.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <vector>

#include "toolkit/docking/KTBaseTabbedBar.h"

class CKTTabbedControlBar : public CKTBaseTabbedBar {
    DECLARE_SERIAL(CKTTabbedControlBar)
public:
    explicit CKTTabbedControlBar(BOOL autoDestroy = FALSE);
    ~CKTTabbedControlBar() override;

    // Class-wide look of the tab windows of tabbed panes.
    static int s_tabStyle;
    static BOOL s_tabsOnTop;
    static BOOL s_autoColours;
    static std::vector<COLORREF> s_palette;
    // Every tabbed pane window, in creation order.
    static const std::vector<HWND>& LivePanes();
    // After a change of look: every live tabbed pane takes the look's tab
    // border and label case and the class-wide style and colours.
    static void ResetAllTabStyles();

    void OnHideCommand() override;
    BOOL RestoresTabLabels() const override { return FALSE; }
    BOOL FloatTab(CWnd* window, int tab, int method, BOOL hide = FALSE) override;
    BOOL IsTabLocationBottom() const;
    // The tab row in screen coordinates, as the top or the bottom rect.
    void GetTabAreaRects(CRect& top, CRect& bottom) const;

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ApplyLook();
};
