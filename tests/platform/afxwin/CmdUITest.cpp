// Command UI: DoUpdate routes the update, disables items without a handler
// when asked, and passes on when a handler continues routing; the setters
// act on menu items by position (sub-menus left alone) and on windows.
#include <gtest/gtest.h>

#include <afx.h>

#include "platform/testkit/AppSpy.h"
#include "platform/testkit/MessageSpy.h"

namespace {

constexpr UINT kHandledEnables = 10;    // update handler enables
constexpr UINT kHandledDisables = 11;   // update handler disables
constexpr UINT kPassesOn = 12;          // update handler continues routing
constexpr UINT kCommandOnly = 13;       // only a command handler
constexpr UINT kNothing = 14;           // no handler at all

// Supplies one command for each way an update can be answered. kNothing is left out of the map on
// purpose.
class Target : public CCmdTarget {
public:
    void OnUpdateEnables(CCmdUI* ui) { ui->Enable(TRUE); }
    void OnUpdateDisables(CCmdUI* ui) { ui->Enable(FALSE); }
    // Declares the update not handled after all, so routing goes on as if this handler had not
    // been there.
    void OnUpdatePassesOn(CCmdUI* ui) { ui->ContinueRouting(); }
    // The body does not matter: its entry in the message map is what DoUpdate looks for when no
    // update handler exists.
    void OnCommandOnly() {}
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Target, CCmdTarget)
    ON_UPDATE_COMMAND_UI(kHandledEnables, OnUpdateEnables)
    ON_UPDATE_COMMAND_UI(kHandledDisables, OnUpdateDisables)
    ON_UPDATE_COMMAND_UI(kPassesOn, OnUpdatePassesOn)
    ON_COMMAND(kCommandOnly, OnCommandOnly)
END_MESSAGE_MAP()

// A CCmdUI that only records what was asked of it.
class RecordingCmdUI : public CCmdUI {
public:
    // Three states: -1 until Enable is called, then the value passed. A plain flag could not tell
    // "disabled" from "left alone".
    int enabled = -1;
    void Enable(BOOL on) override
    {
        enabled = on;
        // The base class is not called, so the flag must be set here. DoUpdate reads it to see
        // whether a handler decided; without it, the default step would disable kHandledEnables,
        // which has no command handler, and the first row would see 0.
        m_bEnableChanged = TRUE;
    }
};

TEST(CmdUITest, DoUpdateByHandlerDisableIfNoHandlerAndContinueRouting)
{
    struct Case {
        const char* why;
        UINT id;
        BOOL disableIfNoHandler;
        BOOL routed;
        int enabled;  // -1: Enable not called
    };
    // The result says whether an update handler took the call, not whether the item was changed.
    // kCommandOnly is enabled and still returns FALSE.
    const Case cases[] = {
        {"handler enables", kHandledEnables, TRUE, TRUE, 1},
        {"handler disables", kHandledDisables, FALSE, TRUE, 0},
        {"continues routing, then nothing: disabled", kPassesOn, TRUE, FALSE, 0},
        {"continues routing, left alone", kPassesOn, FALSE, FALSE, -1},
        {"no update handler but a command handler: enabled", kCommandOnly, TRUE, FALSE, 1},
        {"no handler at all: disabled", kNothing, TRUE, FALSE, 0},
        {"no handler, not asked to disable", kNothing, FALSE, FALSE, -1},
    };
    Target target;
    for (const Case& c : cases) {
        // A fresh object for each row, because the enabled value and the changed flag would
        // otherwise carry over.
        RecordingCmdUI ui;
        ui.m_nID = c.id;
        EXPECT_EQ(ui.DoUpdate(&target, c.disableIfNoHandler), c.routed) << c.why;
        EXPECT_EQ(ui.enabled, c.enabled) << c.why;
    }
}

TEST(CmdUITest, MenuItemsByPositionAndSubMenusLeftAlone)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    CMenu sub;
    ASSERT_TRUE(sub.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, kHandledEnables, "First");
    // Detach hands the sub-menu to the parent menu, which destroys it along with itself. If sub
    // kept the handle, its destructor would destroy it a second time.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), "Sub");
    CCmdUI ui;
    ui.m_pMenu = &menu;
    ui.m_nIndexMax = UINT(menu.GetMenuItemCount());

    // The setters find the item by m_nIndex, so the index has to be moved along with the id before
    // each item.
    ui.m_nIndex = 0;
    ui.m_nID = kHandledEnables;
    ui.Enable(FALSE);
    ui.SetCheck(1);
    ui.SetText("Renamed");
    EXPECT_EQ(menu.GetMenuState(0, MF_BYPOSITION) & (MF_GRAYED | MF_CHECKED), MF_GRAYED | MF_CHECKED);
    CString text;
    menu.GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, "Renamed");

    ui.m_nIndex = 1;
    // A non-null m_pSubMenu marks the entry as a popup. Enable then leaves it alone, which is why
    // the state stays ungrayed below.
    ui.m_pSubMenu = menu.GetSubMenu(1);
    ui.Enable(FALSE);
    EXPECT_EQ(menu.GetMenuState(1, MF_BYPOSITION) & MF_GRAYED, 0u);
}

TEST(CmdUITest, WindowsAreEnabledAndTheFocusMovesOffADisabledOne)
{
    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::SpyWnd dialog("dialog");
    ASSERT_TRUE(dialog.CreateSpied(WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr));
    CWnd first, second;
    ASSERT_TRUE(first.Create(marlevo::testkit::SpyWnd::ClassName(), "first", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                             CRect(0, 0, 10, 10), &dialog, 1));
    ASSERT_TRUE(second.Create(marlevo::testkit::SpyWnd::ClassName(), "second", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                              CRect(20, 0, 30, 10), &dialog, 2));
    first.SetFocus();
    CCmdUI ui;
    // With m_pOther set and no menu, the same setters act on a window instead.
    ui.m_pOther = &first;
    ui.m_nID = 1;
    ui.Enable(FALSE);
    EXPECT_FALSE(first.IsWindowEnabled());
    // A disabled window gets no keyboard input, so the focus has to move on first; second is the
    // next tab stop.
    EXPECT_EQ(::GetFocus(), second.m_hWnd);
    ui.SetText("changed");
    CString text;
    first.GetWindowText(text);
    EXPECT_EQ(text, "changed");

    // UpdateDialogControls: the target's handlers decide for each child.
    Target target;
    // Renumbering the children connects them to Target's handlers. They start in the opposite
    // states, first disabled above and second enabled, so both checks show a real change.
    first.SetDlgCtrlID(kHandledEnables);
    second.SetDlgCtrlID(kHandledDisables);
    dialog.UpdateDialogControls(&target, TRUE);
    EXPECT_TRUE(first.IsWindowEnabled());
    EXPECT_FALSE(second.IsWindowEnabled());
}

}  // namespace
