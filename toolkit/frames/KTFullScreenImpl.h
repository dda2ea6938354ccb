// Full-screen mode of a toolkit frame: entering saves the frame's whole
// layout under the workspace's current section, hides every bar and pane,
// takes the caption and border away, covers the frame's monitor and floats
// a small toolbar whose button runs the restore command; leaving puts the
// rectangle, the styles and the saved layout back. The mode is reachable
// only once the frame gives a restore command (-1: none, the mode is off).
// Every frame implementation embeds one.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxgdi/Geometry.h"
#include "platform/mfc/CString.h"
#include "platform/user/Window.h"

class CFrameWnd;
class CKTBaseTabbedBar;
class CKTFrameImpl;
class CKTFullScreenToolbar;

class CKTFullScreenImpl {
public:
    static constexpr UINT kToolbarId = 0xE800;
    static constexpr int kToolbarOffset = 100;  // the toolbar's corner from the monitor's, at 96 DPI

    explicit CKTFullScreenImpl(CKTFrameImpl* impl);
    virtual ~CKTFullScreenImpl();
    CKTFullScreenImpl(const CKTFullScreenImpl&) = delete;
    CKTFullScreenImpl& operator=(const CKTFullScreenImpl&) = delete;

    void Toggle();
    void ShowFullScreen(CFrameWnd* frame);
    void RestoreState(CFrameWnd* frame);
    // While active the frame may grow to the full-screen rectangle.
    void OnGetMinMaxInfo(MINMAXINFO* info) const;
    void HideAllBars(CFrameWnd* frame);
    // Whether a tab of the pane is hidden; then only its visible tabs hide.
    static BOOL AnyTabHidden(const CKTBaseTabbedBar* pane);
    static void HideVisibleTabs(CKTBaseTabbedBar* pane);
    // Leaves 2 pixels free at every edge that has an auto-hide app bar.
    static void ReserveAutoHideEdges(CRect& rect);

    BOOL IsActive() const { return m_bFullScreen; }
    int GetRestoreCommand() const { return m_nRestoreCommand; }
    void SetRestoreCommand(int command) { m_nRestoreCommand = command; }
    CKTFullScreenToolbar* GetToolbar() const { return m_pToolbar; }
    const CRect& GetFullScreenRect() const { return m_rectFullScreen; }

    BOOL m_bShowMenu = TRUE;
    BOOL m_bShowToolbar = TRUE;
    BOOL m_bDockMenuBar = TRUE;  // an MDI frame's menu bar docked (else floated)
    BOOL m_bKeepAutoHideTaskbarsReachable = FALSE;

private:
    BOOL CanEnter(CFrameWnd* frame) const;
    BOOL CreateToolbar(CFrameWnd* frame, const CRect& monitor);
    void DestroyToolbar();
    void ShowMenuBar(CFrameWnd* frame);
    void RestoreRibbonFrame(CFrameWnd* frame);
    void Redraw(CFrameWnd* frame);

    CRect m_rectFullScreen;
    CKTFullScreenToolbar* m_pToolbar = nullptr;
    BOOL m_bFullScreen = FALSE;
    BOOL m_bMenuBarWasVisible = FALSE;
    CRect m_rectSaved;
    CKTFrameImpl* m_pImpl;
    int m_nRestoreCommand = -1;
    CString m_strSavedSection;
};
