// What a popup menu's bar tells accessibility clients and how it takes the
// frame's command states on the idle pass.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "platform/a11y/Accessible.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/AfxMsg.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Menu.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;

namespace {

// The ids are told apart by how the frame's message map treats them.
constexpr UINT kHandled = 201, kGreyed = 202, kUnhandled = 203;

// A frame with a handler for kHandled and one that greys kGreyed; kUnhandled has none.
class StatesFrame : public CFrameWnd {
protected:
    // The body is empty because only the presence of a handler matters: the frame can disable
    // commands that have none.
    void OnHandled() {}
    void OnUpdateGreyed(CCmdUI* ui) { ui->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};

// kGreyed has a command handler too, so its grey state can come only from its update handler and
// not from the rule for commands without a handler.
BEGIN_MESSAGE_MAP(StatesFrame, CFrameWnd)
    ON_COMMAND(kHandled, OnHandled)
    ON_COMMAND(kGreyed, OnHandled)
    ON_UPDATE_COMMAND_UI(kGreyed, OnUpdateGreyed)
END_MESSAGE_MAP()

std::string Text(BSTR text)
{
    // Takes over the string and frees it, so the caller may reuse the variable but not the old
    // pointer. Null gives an empty string. Each character is cut to one byte, which is enough for
    // the plain ASCII names used here.
    std::string utf8;
    for (const OLECHAR* at = text; at != nullptr && *at != 0; ++at) utf8 += char(*at);
    ::SysFreeString(text);
    return utf8;
}

// Child 0 means the bar itself, and its items count from 1, so the row at index 0 is child 1.
VARIANT Child(LONG id)
{
    VARIANT child{};
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

class KTPopupMenuBarServicesTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        toolbartest::ToolbarResourcesTest::SetUp();
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        KTMenuOptions::MenuShadows() = FALSE;
        frame = new StatesFrame;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(10, 10, 300, 200)));
    }
    void TearDown() override
    {
        // Both settings are shared by the process, so they are put back for later tests.
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kSystemAnimation);
        KTMenuOptions::MenuShadows() = TRUE;
        frame->DestroyWindow();
        toolbartest::ToolbarResourcesTest::TearDown();
    }
    // A menu of the three commands and a sub-menu named "&Recent Streams".
    static HMENU Menu()
    {
        HMENU menu = ::CreatePopupMenu();
        ::AppendMenuA(menu, MF_STRING, kHandled, "Handled");
        ::AppendMenuA(menu, MF_STRING, kGreyed, "Greyed");
        ::AppendMenuA(menu, MF_STRING, kUnhandled, "Unhandled");
        // The sub-menu row is the fourth, so tests reach it as button 3. Its only row uses
        // kHandled again under another name.
        HMENU sub = ::CreatePopupMenu();
        ::AppendMenuA(sub, MF_STRING, kHandled, "Again");
        ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&Recent Streams");
        return menu;
    }
    CKTPopupMenu* Open(BOOL listMode = FALSE)
    {
        auto* popup = new CKTPopupMenu;  // deletes itself with its window
        HMENU menu = Menu();
        // List mode is set before creation, so the popup is a list from the start.
        popup->GetMenuBar()->m_bListMode = listMode;
        // The menu handle is destroyed right after this call, along with its sub-menu, whether or
        // not creation worked. The popup must therefore not depend on the handle once it is open.
        const BOOL created = popup->CreatePopup(frame, 20, 20, menu);
        ::DestroyMenu(menu);
        if (!created) {
            delete popup;
            return nullptr;
        }
        PumpUntilIdle();
        return popup;
    }
    BOOL Disabled(CKTPopupMenuBar* bar, UINT command)
    {
        // The command must be one of the bar's rows, as the index is not checked.
        return (bar->GetButtonStyle(bar->CommandToIndex(command)) & CKTToolbarButton::kDisabled) != 0;
    }

    HeadlessDesktop desktop{640, 480};
    StatesFrame* frame = nullptr;
};

}  // namespace

TEST_F(KTPopupMenuBarServicesTest, TheBarIsNamedAfterTheButtonThatOpenedItsPopup)
{
    CKTPopupMenu* popup = Open();
    ASSERT_NE(popup, nullptr);
    CKTPopupMenuBar* bar = popup->GetMenuBar();
    BSTR name = nullptr;
    // The bar is asked about itself first, while no button is linked to the popup.
    ASSERT_EQ(bar->get_accName(Child(0), &name), S_OK);
    EXPECT_EQ(Text(name), "Popup") << "opened by no button";
    VARIANT role{}, state{};
    ASSERT_EQ(bar->get_accRole(Child(0), &role), S_OK);
    EXPECT_EQ(role.lVal, CKTPopupMenuBar::kBarRole);
    ASSERT_EQ(bar->get_accState(Child(0), &state), S_OK);
    EXPECT_EQ(state.lVal, CKTPopupMenuBar::kBarState);

    // Opening the sub-menu through its row gives it a parent button, and its name is made from
    // that button's text: "&Recent Streams" becomes "Recent_Streams".
    auto* item = static_cast<CKTToolbarMenuButton*>(bar->GetButton(3));
    ASSERT_TRUE(item->OpenPopupMenu());
    CKTPopupMenuBar* sub = item->GetPopupMenu()->GetMenuBar();
    ASSERT_EQ(sub->get_accName(Child(0), &name), S_OK);
    EXPECT_EQ(Text(name), "Recent_Streams") << "no '&', spaces as '_'";
    ASSERT_EQ(sub->get_accName(Child(1), &name), S_OK);
    EXPECT_EQ(Text(name), "Again") << "an item answers as a toolbar button";

    IDispatch* parent = nullptr;
    ASSERT_EQ(bar->get_accParent(&parent), S_OK);
    ASSERT_NE(parent, nullptr) << "the popup's client";
    // The returned interface carries a reference that the caller has to give back.
    parent->Release();
    // Each getter must refuse a null result pointer with an error code instead of writing through
    // it.
    EXPECT_EQ(bar->get_accName(Child(0), nullptr), E_INVALIDARG);
    EXPECT_EQ(bar->get_accRole(Child(0), nullptr), E_INVALIDARG);
    EXPECT_EQ(bar->get_accState(Child(0), nullptr), E_INVALIDARG);
    EXPECT_EQ(bar->get_accParent(nullptr), E_INVALIDARG);
    // Closing and pumping here lets the popup finish before TearDown destroys the frame that owns
    // it.
    popup->SendMessage(WM_CLOSE);
    PumpUntilIdle();
}

TEST_F(KTPopupMenuBarServicesTest, AListIsAListAndABarWithoutPopupHasNoParent)
{
    CKTPopupMenu* popup = Open(TRUE);
    ASSERT_NE(popup, nullptr);
    CKTPopupMenuBar* bar = popup->GetMenuBar();
    BSTR name = nullptr;
    ASSERT_EQ(bar->get_accName(Child(0), &name), S_OK);
    EXPECT_EQ(Text(name), "List");
    VARIANT role{};
    ASSERT_EQ(bar->get_accRole(Child(0), &role), S_OK);
    EXPECT_EQ(role.lVal, CKTPopupMenuBar::kListRole);
    popup->SendMessage(WM_CLOSE);
    PumpUntilIdle();

    // This bar was never given a window or a popup, so there is no parent to report.
    CKTPopupMenuBar loose;
    // The pointer starts out non-null, so the null check below proves that the call wrote to it.
    IDispatch* parent = reinterpret_cast<IDispatch*>(1);
    EXPECT_EQ(loose.get_accParent(&parent), S_FALSE);
    EXPECT_EQ(parent, nullptr);
}

TEST_F(KTPopupMenuBarServicesTest, TheIdlePassTakesTheFramesStatesUnlessTracking)
{
    // The update handler greys kGreyed whichever way the frame's flag is set; the flag decides
    // only about kUnhandled. Tracking stops both.
    const struct {
        const char* why;
        BOOL autoMenuEnable, trackMode;
        bool greyed, unhandled;
    } cases[] = {
        {"the frame disables items without a handler", TRUE, FALSE, true, true},
        {"the frame leaves them enabled", FALSE, FALSE, true, false},
        {"a tracked popup is left as it is", TRUE, TRUE, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Set before the popup opens, because the idle pump inside Open may already read it.
        frame->m_bAutoMenuEnable = c.autoMenuEnable;
        CKTPopupMenu* popup = Open();
        ASSERT_NE(popup, nullptr);
        CKTPopupMenuBar* bar = popup->GetMenuBar();
        // Opening may already have greyed some rows. Enabling them all first makes the checks
        // below show only what this one message does.
        for (int index = 0; index < bar->GetCount(); ++index)
            bar->SetButtonStyle(index, bar->GetButtonStyle(index) & ~CKTToolbarButton::kDisabled);
        bar->m_bTrackMode = c.trackMode;
        // TRUE asks for commands without a handler to be disabled, yet the second case expects
        // kUnhandled to stay enabled: the frame's own flag has the last word.
        bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        EXPECT_FALSE(Disabled(bar, kHandled));
        EXPECT_EQ(Disabled(bar, kGreyed) != FALSE, c.greyed);
        EXPECT_EQ(Disabled(bar, kUnhandled) != FALSE, c.unhandled);
        bar->m_bTrackMode = FALSE;
        popup->SendMessage(WM_CLOSE);
        PumpUntilIdle();
    }
    frame->m_bAutoMenuEnable = TRUE;
}
