// The key edit of the keyboard pages, in a dialog with a second edit to tab
// from: combinations captured from injected keys, Tab and Esc, auto-repeat,
// the key that tabbed in, modifiers held alone, the modifier state taken
// when the key goes down, and one EN_UPDATE per change; the toolbar name
// dialog's OK button.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testkit/AppSpy.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"
#include "toolkit/controls/customize/KeyAssign.h"
#include "toolkit/controls/customize/ToolbarNameDlg.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/ToolkitResources.h"

namespace keyassigntest {
namespace {

namespace tk = marlevo::testkit;
using tk::PumpAppUntilIdle;

constexpr UINT kKeyEdit = 200;

// The name dialog as a host: its edit comes before the key edit in tab order.
class Host : public CToolbarNameDlg {
public:
    CKeyAssign keys;
    int updates = 0;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == kKeyEdit && HIWORD(wParam) == EN_UPDATE) ++updates;
        return CToolbarNameDlg::OnCommand(wParam, lParam);
    }
};

class KeyAssignTest : public testing::Test {
protected:
    void SetUp() override
    {
        KTGetResourceModule();
        ASSERT_TRUE(host.Create(CToolbarNameDlg::kTemplateId));
        ASSERT_TRUE(host.keys.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                       CRect(10, 60, 200, 80), &host, kKeyEdit));
        // After the name edit in tab order, before the buttons.
        host.keys.SetWindowPos(host.GetDlgItem(CToolbarNameDlg::kNameEdit), 0, 0, 0, 0,
                               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        host.ShowWindow(SW_SHOW);
        PumpAppUntilIdle();
    }
    void TearDown() override
    {
        host.DestroyWindow();
        marlevo::user::ResetInputState();
    }
    // Focus given by a click, as the user does.
    void ClickIn()
    {
        CRect rect;
        host.keys.GetWindowRect(rect);
        tk::ClickAt(rect.CenterPoint());
        PumpAppUntilIdle();
    }
    std::string Text()
    {
        CString text;
        host.keys.GetWindowText(text);
        return text.GetString();
    }
    HWND Focus() { return ::GetFocus(); }

    tk::HeadlessDesktop desktop{640, 480};
    Host host;
};

struct ChordRow {
    UINT modifiers;
    BYTE key;
    const char* text;    // shown afterwards
    BOOL defined;        // a combination was captured
    BYTE flags;          // fVirt when defined
    bool focusStays;
};

TEST_F(KeyAssignTest, CapturesCombinationsTabAndEscAsTheKeyboardGivesThem)
{
    const ChordRow rows[] = {
        {tk::kChordControl | tk::kChordShift, VK_F5, "Ctrl+Shift+F5", TRUE, FVIRTKEY | FCONTROL | FSHIFT, true},
        {tk::kChordShift, VK_TAB, "Shift+Tab", TRUE, FVIRTKEY | FSHIFT, true},
        {tk::kChordControl, VK_TAB, "Ctrl+Tab", TRUE, FVIRTKEY | FCONTROL, true},
        {tk::kChordAlt, 'K', "Alt+K", TRUE, FVIRTKEY | FALT, true},
        {0, VK_F2, "F2", TRUE, FVIRTKEY, true},
        {0, VK_ESCAPE, "", FALSE, 0, true},
        {0, VK_TAB, "", FALSE, 0, false},
    };
    for (const ChordRow& row : rows) {
        SCOPED_TRACE(row.text);
        ClickIn();
        tk::PressKey('Q');
        PumpAppUntilIdle();
        ASSERT_EQ(Text(), "Q") << "a key before, so Esc and Tab have something to clear";
        tk::PressChord(row.modifiers, row.key);
        PumpAppUntilIdle();
        EXPECT_EQ(Text(), row.text);
        EXPECT_EQ(host.keys.IsKeyDefined(), row.defined);
        if (row.defined) {
            EXPECT_EQ(host.keys.GetAccel().fVirt, row.flags);
            EXPECT_EQ(host.keys.GetAccel().key, row.key);
            EXPECT_EQ(host.keys.GetAccel().cmd, 0);
        }
        EXPECT_EQ(Focus() == host.keys.GetSafeHwnd(), row.focusStays);
    }
}

TEST_F(KeyAssignTest, HeldModifiersShowAloneAndAutoRepeatKeepsTheCombination)
{
    ClickIn();
    marlevo::user::InjectKey(VK_CONTROL, true);
    PumpAppUntilIdle();
    EXPECT_EQ(Text(), "Ctrl+");
    EXPECT_FALSE(host.keys.IsKeyDefined());
    marlevo::user::InjectKey('K', true);
    PumpAppUntilIdle();
    EXPECT_EQ(Text(), "Ctrl+K");
    const int updates = host.updates;
    marlevo::user::InjectKey('K', true);  // held: comes with the repeat bit
    marlevo::user::InjectKey('K', true);
    PumpAppUntilIdle();
    EXPECT_EQ(Text(), "Ctrl+K");
    EXPECT_TRUE(host.keys.IsKeyDefined());
    EXPECT_EQ(host.updates, updates) << "nothing changed, nothing reported";
    marlevo::user::InjectKey('K', false);
    marlevo::user::InjectKey(VK_CONTROL, false);
    PumpAppUntilIdle();
    EXPECT_EQ(Text(), "Ctrl+K");
    tk::PressKey('J');
    PumpAppUntilIdle();
    EXPECT_EQ(Text(), "J") << "a fresh press starts over";
    EXPECT_EQ(host.updates, updates + 1) << "one EN_UPDATE per change";
}

// Tab from the name edit: its release reaches the key edit and is ignored;
// the next key is captured.
TEST_F(KeyAssignTest, TheKeyThatTabbedInIsIgnored)
{
    host.GetDlgItem(CToolbarNameDlg::kNameEdit)->SetFocus();
    PumpAppUntilIdle();
    tk::PressKey(VK_TAB);
    PumpAppUntilIdle();
    ASSERT_EQ(Focus(), host.keys.GetSafeHwnd());
    EXPECT_EQ(Text(), "");
    EXPECT_FALSE(host.keys.IsKeyDefined());
    tk::PressChord(tk::kChordControl, 'B');
    PumpAppUntilIdle();
    EXPECT_EQ(Text(), "Ctrl+B");
}

// A modifier pressed here and released elsewhere: leaving resets the open
// combination, and the next key takes the modifiers as the keyboard holds them.
TEST_F(KeyAssignTest, AModifierReleasedElsewhereIsNeverRecorded)
{
    ClickIn();
    marlevo::user::InjectKey(VK_SHIFT, true);
    PumpAppUntilIdle();
    EXPECT_EQ(Text(), "Shift+");
    host.GetDlgItem(CToolbarNameDlg::kNameEdit)->SetFocus();
    marlevo::user::InjectKey(VK_SHIFT, false);
    PumpAppUntilIdle();
    EXPECT_EQ(Text(), "") << "the open combination is reset when the focus leaves";
    ClickIn();
    ASSERT_EQ(Focus(), host.keys.GetSafeHwnd());
    tk::PressKey(VK_F7);
    PumpAppUntilIdle();
    EXPECT_EQ(Text(), "F7");
    EXPECT_EQ(host.keys.GetAccel().fVirt, FVIRTKEY);
}

TEST_F(KeyAssignTest, ResetShortcutClearsRecordAndText)
{
    ClickIn();
    tk::PressChord(tk::kChordControl, 'K');
    PumpAppUntilIdle();
    host.keys.ResetShortcut();
    EXPECT_EQ(Text(), "");
    EXPECT_FALSE(host.keys.IsKeyDefined());
    EXPECT_EQ(host.keys.GetAccel().fVirt, 0);
    EXPECT_EQ(host.keys.GetAccel().key, 0);
}

// OK follows the name as it is typed: disabled while empty.
TEST_F(KeyAssignTest, TheNameDialogEnablesOkOnlyWithAName)
{
    CWnd* ok = host.GetDlgItem(IDOK);
    EXPECT_FALSE(ok->IsWindowEnabled()) << "an empty name at start";
    host.GetDlgItem(CToolbarNameDlg::kNameEdit)->SetFocus();
    tk::TypeText("Mine");
    PumpAppUntilIdle();
    EXPECT_TRUE(ok->IsWindowEnabled());
    EXPECT_EQ(host.m_strToolbarName, "Mine");
    for (int i = 0; i < 4; ++i) tk::PressKey(VK_BACK);
    PumpAppUntilIdle();
    EXPECT_FALSE(ok->IsWindowEnabled());
    CToolbarNameDlg named;
    named.m_strToolbarName = "Given";
    ASSERT_TRUE(named.Create(CToolbarNameDlg::kTemplateId));
    EXPECT_TRUE(named.GetDlgItem(IDOK)->IsWindowEnabled()) << "a name given before opening";
    named.DestroyWindow();
}

}  // namespace
}  // namespace keyassigntest
