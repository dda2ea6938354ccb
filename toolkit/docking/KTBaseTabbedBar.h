// A docking pane whose client area is a tab window holding other docking
// panes (or any windows) as tabs. It docks, floats and closes like any
// pane; tabs move in by AddTab and out by FloatTab and RemovePane. The pane
// owns its tab window and, when made with auto-destroy, itself.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <vector>

#include "toolkit/docking/KTDockingControlBar.h"

class CKTBaseTabWnd;

class CKTBaseTabbedBar : public CKTDockingControlBar {
    DECLARE_DYNAMIC(CKTBaseTabbedBar)
public:
    explicit CKTBaseTabbedBar(BOOL autoDestroy = FALSE);
    ~CKTBaseTabbedBar() override;

    CKTBaseTabWnd* GetTabWnd() const { return m_tabWnd; }
    int GetTabCount() const;
    int GetVisibleTabCount() const;
    BOOL GetHideSingleTab() const;
    virtual BOOL DestroyWhenEmpty() const { return TRUE; }
    // Tabs restored from a saved layout take their saved labels.
    virtual BOOL RestoresTabLabels() const { return TRUE; }
    // Restoring the pane's registry state restores each tab's state too.
    virtual BOOL RestoresTabStates() const { return TRUE; }

    // Adds a window as a tab. A tabbed pane given here hands over all its
    // tabs and is destroyed (the answer is then FALSE).
    virtual BOOL AddTab(CWnd* window, BOOL visible = TRUE, BOOL active = TRUE, BOOL detachable = TRUE);
    // Takes a tab out and floats its bar; a bar that cannot float stays a
    // tab, so nothing is lost.
    virtual BOOL FloatTab(CWnd* window, int tab, int method, BOOL hide = FALSE);
    // Takes the pane's tab out; FALSE when the pane has no tab here or the
    // tabbed pane destroyed itself because its last tab left.
    virtual BOOL RemovePane(CWnd* pane);
    // Lets the tab window detach the pane's tab (method as DetachTab: 1 a
    // drag, 2 a double click); FALSE when the pane has no tab here.
    virtual BOOL DetachPane(CWnd* pane, int method);
    virtual BOOL ShowTab(CWnd* pane, BOOL show, BOOL delay, BOOL activate);
    CWnd* FindPaneByID(UINT id) const;
    // The window of a tab; with unwrap, the window a docking wrapper holds.
    CWnd* GetTab(int tab, BOOL unwrap = FALSE) const;
    CWnd* GetFirstVisibleTab(int& tab) const;
    void SetCaptionFollowsTab(BOOL follow) { m_captionFollowsTab = follow; }
    BOOL GetCaptionFollowsTab() const { return m_captionFollowsTab; }
    // The docking panes among the tabs.
    int GetPaneList(std::vector<CKTDockingControlBar*>& panes) const;
    virtual void OnActiveTabChanged(int) {}
    // The tab count and one control id per tab (storing only).
    void StoreTabIds(CArchive& archive) const;
    // The tab window's saved state (nothing without a tab window).
    virtual void SerializeTabWnd(CArchive& archive);
    // Applies the tab window's loaded tab list.
    virtual void RestoreTabsFromList();
    // Records each tab's id in display order.
    void SaveTabOrder();
    const std::vector<int>& GetTabOrder() const { return m_tabOrder; }
    // The pane's own state, then each tab's (a tab that fails makes the
    // answer FALSE); restoring records the tab order first.
    BOOL RestoreState(LPCSTR profile, int index, UINT uid) override;
    BOOL StoreState(LPCSTR profile, int index, UINT uid) override;
    // The pane's own icon, else the active tab's.
    HICON GetBarIcon(BOOL big) override;
    // Floating, the frame takes the active tab's icon.
    BOOL FloatBar(CRect rect, int method, BOOL show = TRUE) override;
    // On an MDI frame the active tab's pane (with all, every visible tab's)
    // becomes a tabbed document; an emptied pane hides.
    void OnTabbedDocumentCommand(BOOL all) override;
    void Serialize(CArchive& archive) override;
    BOOL IsAutoDestroy() const { return m_autoDestroy; }
    void SetAutoDestroy(BOOL autoDestroy) { m_autoDestroy = autoDestroy; }
    // With one tab left (and the single tab row hidden) that tab's pane takes
    // this pane's place, floating or docked; this pane hides and is
    // destroyed when the message it posts comes, never inside a handler.
    BOOL DissolveIntoLastTab();
    // Auto-hides the tabs one by one, as one group of strip buttons that
    // comes back as one tabbed pane; the emptied tabbed pane goes. A
    // tabbed pane with a tab that cannot leave auto-hides as one pane.
    CKTAutoHideToolBar* SetAutoHideMode(BOOL enable, DWORD alignment, CKTAutoHideToolBar* bar = nullptr,
                                        BOOL animate = TRUE) override;

protected:
    void OnSize(UINT type, int cx, int cy);
    void OnNcDestroy();
    void PostNcDestroy() override;
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnSetFocus(CWnd* previous);
    LRESULT OnChangeActiveTab(WPARAM wParam, LPARAM lParam);
    LRESULT OnDestroyDissolved(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

protected:
    BOOL m_autoDestroy;
    CKTBaseTabWnd* m_tabWnd = nullptr;  // owned, deleted at WM_NCDESTROY
    BOOL m_captionFollowsTab = TRUE;
    std::vector<int> m_tabOrder;  // tab ids in display order, recorded before a restore
};
