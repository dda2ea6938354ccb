// CCmdUI: one user-interface item (menu item, control, toolbar button,
// pane) whose state a command's update handler sets. DoUpdate routes
// CN_UPDATE_COMMAND_UI through a command target; the virtual setters act on
// a menu item (m_pMenu, by index) or a window (m_pOther), and bars
// override them for their own items.
#pragma once

#include <windows.h>

class CCmdTarget;
class CMenu;
class CWnd;

class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    CMenu* m_pMenu = nullptr;        // the menu holding the item, or null
    CMenu* m_pSubMenu = nullptr;     // the item's sub-menu (its state is left alone)
    CWnd* m_pOther = nullptr;        // the window, when not a menu item
    UINT m_nIndexMax = 0;            // items in the menu
    CMenu* m_pParentMenu = nullptr;  // for sub-menus reached from a menu bar
    BOOL m_bEnableChanged = FALSE;   // set by Enable
    BOOL m_bContinueRouting = FALSE; // set by ContinueRouting

    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1);  // 0 clear, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL on = TRUE);
    virtual void SetText(LPCSTR text);
    // Lets the update go on to the next command target.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Routes the update; without a handler that called Enable, and with
    // disableIfNoHandler, the item is enabled only when a command handler exists.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);
};

// Only records whether a handler disabled the command (commands that came
// from a menu or an accelerator are checked with it before they are routed).
class CTestCmdUI : public CCmdUI {
public:
    CTestCmdUI() { m_bEnabled = TRUE; }
    BOOL m_bEnabled;
    void Enable(BOOL on) override;
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCSTR) override {}
};
