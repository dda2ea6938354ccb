// A dialog shown as a drop-down under the control that opens it.
#include <gtest/gtest.h>

#include <afx.h>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/controls/ComboBox.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "tests/toolkit/toolbars/fixtures/menubar.h"
#include "toolkit/controls/KTControlsLayout.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/toolbars/KTDlgPopupMenu.h"
#include "toolkit/toolbars/KTMenuOptions.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;

namespace {

// The dialog the tests drop down: 300 x 200 pixels, a drop-down list of
// three items and an edit.
class PopupTestDialog : public CKTDialog {
    DECLARE_DYNCREATE(PopupTestDialog)
public:
    BOOL OnInitDialog() override
    {
        CKTDialog::OnInitDialog();
        // Sized in pixels once the base has set the dialog up, so the tests can expect exactly 300
        // and 200 whatever the template's dialog units come to. SWP_NOMOVE makes the zero position
        // irrelevant.
        SetWindowPos(nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        for (const char* item : {"One", "Two", "Three"})
            ::SendDlgItemMessageA(GetSafeHwnd(), IDC_POPUP_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        return TRUE;
    }
};
IMPLEMENT_DYNCREATE(PopupTestDialog, CKTDialog)

// The same dialog whose layout asks for at least 360 x 240 pixels.
class LaidOutPopupDialog : public PopupTestDialog {
    DECLARE_DYNCREATE(LaidOutPopupDialog)
public:
    LaidOutPopupDialog() { EnableLayout(TRUE, nullptr, FALSE, FALSE); }
    BOOL OnInitDialog() override
    {
        PopupTestDialog::OnInitDialog();
        if (CKTControlsLayout* layout = Impl().GetLayout()) layout->SetMinSize(CSize(360, 240));
        return TRUE;
    }
};
IMPLEMENT_DYNCREATE(LaidOutPopupDialog, PopupTestDialog)

// The opening edit, its popup in the tests' reach.
class OpeningEdit : public CKTEdit {
public:
    using CKTEdit::m_pPopupDialog;
};

// Runs the thread's messages as the application's loop does: each through
// the windows' pre-translation first.
void PumpTranslated()
{
    MSG message;
    // The count bounds the loop, so a window that keeps posting messages cannot hang the test. A
    // message taken by pre-translation is not dispatched as well, or a key could be handled twice.
    for (int count = 0; count < 10000 && ::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count) {
        if (AfxPreTranslateMessage(&message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
}

CRect WindowRect(const CWnd& window)
{
    CRect rect;
    window.GetWindowRect(rect);
    return rect;
}

class KTDlgPopupMenuTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        toolbartest::ToolbarResourcesTest::SetUp();
        // The animation type is shared by all popup menus. Without animation the tests can measure
        // a popup as soon as it is created; TearDown puts the system setting back.
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        frame = new toolbartest::DockFrame;
        ASSERT_TRUE(toolbartest::MakeDockFrame(frame, CRect(0, 0, 600, 400)));
        edit = new OpeningEdit;
        ASSERT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(20, 40, 220, 62), frame, 300));
    }
    void TearDown() override
    {
        // The popup goes first, while its frame still exists. Its handle is tested because a test
        // may have closed the popup already; likewise the edit is null when a test has deleted it.
        if (::IsWindow(popupWindow)) ::DestroyWindow(popupWindow);
        if (edit != nullptr && edit->GetSafeHwnd() != nullptr) edit->DestroyWindow();
        delete edit;
        frame->DestroyWindow();
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kSystemAnimation);
        toolbartest::ToolbarResourcesTest::TearDown();
    }
    // Opens the test dialog under the edit; null when the popup refused.
    CKTDlgPopupMenu* Open(CRuntimeClass* dialogClass = RUNTIME_CLASS(PopupTestDialog), CSize resizable = CSize(0, 0))
    {
        // The popup is placed at the edit's lower left corner, in screen coordinates. Until
        // CreatePopup succeeds the object belongs to the caller, so a refusal deletes it here;
        // after success the tests close its window and do not delete it.
        auto* popup = new CKTDlgPopupMenu(edit, dialogClass, IDD_POPUP_DIALOG);
        if (resizable != CSize(0, 0)) popup->SetResizable(resizable);
        const CRect under = WindowRect(*edit);
        if (!popup->CreatePopup(frame, under.left, under.bottom, nullptr)) {
            delete popup;
            return nullptr;
        }
        popupWindow = popup->GetSafeHwnd();
        return popup;
    }

    HeadlessDesktop desktop{800, 600};
    toolbartest::DockFrame* frame = nullptr;
    OpeningEdit* edit = nullptr;
    HWND popupWindow = nullptr;
};

}  // namespace

TEST_F(KTDlgPopupMenuTest, TheDialogFillsThePopupBelowItsHiddenBar)
{
    CKTDlgPopupMenu* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->GetDialog(), nullptr);
    const CRect window = WindowRect(*popup);
    const CRect bar = WindowRect(*popup->GetMenuBar());
    EXPECT_FALSE(popup->GetMenuBar()->IsWindowVisible()) << "the bar stays hidden";
    EXPECT_GE(window.Width(), 300);
    EXPECT_EQ(popup->GetContentWidth(), 300);
    EXPECT_EQ(popup->GetSideStripWidth(), 200) << "the strip is as tall as the dialog";
    EXPECT_EQ(popup->GetSideStripSide(), CKTPopupMenu::kStripBottom);
    const int border = popup->GetBorderSize(), shadow = popup->GetShadowDepth();
    // The border counts on both sides, the shadow once, at the bottom. With a border of 1 and a
    // shadow of 4 the window is 206 taller than the bar. The dialog's edges below leave out the
    // same 6, so its height comes to 200 plus that of the hidden bar.
    EXPECT_EQ(window.Height(), bar.Height() + 200 + 2 * border + shadow);
    // The dialog lies over the client area less the border and the shadow.
    const CRect dialog = WindowRect(*popup->GetDialog());
    EXPECT_EQ(dialog.left, window.left + border);
    EXPECT_EQ(dialog.top, window.top + border);
    EXPECT_EQ(dialog.right, window.right - border - shadow);
    EXPECT_EQ(dialog.bottom, window.bottom - border - shadow);
    EXPECT_TRUE(popup->GetDialog()->IsWindowVisible());
}

// A dialog whose layout has a larger minimum size drops down at that size.
TEST_F(KTDlgPopupMenuTest, TheLayoutsMinimumSizeWidensAndDeepensThePopup)
{
    CKTDlgPopupMenu* popup = Open(RUNTIME_CLASS(LaidOutPopupDialog));
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->GetDialog()->Impl().GetLayout(), nullptr);
    // The layout's 360 x 240 wins over the 300 x 200 set in the base class's OnInitDialog; the
    // strip's width carries the dialog's height.
    EXPECT_EQ(popup->GetContentWidth(), 360);
    EXPECT_EQ(popup->GetSideStripWidth(), 240);
    EXPECT_GE(WindowRect(*popup).Width(), 360);
}

TEST_F(KTDlgPopupMenuTest, F4OpensAComboListThatKeepsThePopupAndAClickOutsideClosesBoth)
{
    CKTDlgPopupMenu* popup = Open();
    ASSERT_NE(popup, nullptr);
    HWND combo = ::GetDlgItem(popup->GetDialog()->GetSafeHwnd(), IDC_POPUP_COMBO);
    ASSERT_NE(combo, nullptr);
    ::SetFocus(combo);
    // Pumped with pre-translation, as in the application: F4 must get through that stage, open the
    // list and leave the popup standing.
    marlevo::testkit::PressKey(VK_F4);
    PumpTranslated();
    ASSERT_TRUE(::IsWindow(popupWindow));
    EXPECT_NE(::SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), 0) << "the list is open";
    EXPECT_TRUE(popup->IsDroppedListOpen());
    RECT list{};
    ::SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
    // Two pixels above the lower edge of the dropped rectangle, which covers the combo box and its
    // list, so the point falls in the list and not in the box.
    const CPoint inList((list.left + list.right) / 2, list.bottom - 2);
    EXPECT_NE(popup->HitTestArea(inList), 4) << "the dropped list is the popup's";
    // 4 is the answer for a point outside; this one lies beyond the 600 x 400 frame, near the
    // desktop's corner.
    EXPECT_EQ(popup->HitTestArea(CPoint(790, 590)), 4);

    // Inside the frame but clear of the popup and its list. From here on just the window handles
    // are looked at, since the popup object may be gone.
    marlevo::testkit::ClickAt(CPoint(560, 380));
    PumpTranslated();
    EXPECT_FALSE(::IsWindow(popupWindow));
    EXPECT_FALSE(::IsWindow(combo));
}

TEST_F(KTDlgPopupMenuTest, DraggingTheGripperResizesTheDialog)
{
    CKTDlgPopupMenu* popup = Open(RUNTIME_CLASS(PopupTestDialog), CSize(100, 100));
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsResizable());
    const CRect before = WindowRect(*popup->GetDialog());
    CRect grip = popup->GripperRect();
    ASSERT_FALSE(grip.IsRectEmpty());
    // GripperRect answers in client coordinates, while WM_NCHITTEST takes a screen point.
    popup->ClientToScreen(grip);
    // The corner square of a gripper that resizes both ways.
    const CPoint from(grip.right - grip.Height() / 2, grip.CenterPoint().y);
    const LRESULT hit = popup->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(from.x, from.y));
    ASSERT_EQ(hit, LRESULT(HTBOTTOMRIGHT));
    // The resize loop takes what is queued: the moves, then the release.
    marlevo::user::InjectMouseMove(from);
    // Queued before the press is sent, because SendMessage does not return until the resize loop
    // ends, and the queued release is what ends it. The pointer moves by 40, 30 in all.
    marlevo::user::InjectMouseMove(from + CPoint(20, 15));
    marlevo::user::InjectMouseMove(from + CPoint(40, 30));
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    popup->SendMessage(WM_NCLBUTTONDOWN, hit, MAKELPARAM(from.x, from.y));
    PumpTranslated();
    ASSERT_TRUE(::IsWindow(popupWindow));
    // The popup's right edge follows the pointer; the dialog fills the
    // popup above the gripper.
    const CRect window = WindowRect(*popup), after = WindowRect(*popup->GetDialog());
    CRect gripAfter = popup->GripperRect();
    popup->ClientToScreen(gripAfter);
    EXPECT_GE(window.right, from.x + 40);
    EXPECT_EQ(after.right, window.right - popup->GetBorderSize() - popup->GetShadowDepth());
    EXPECT_EQ(after.bottom, gripAfter.top);
    // The drag is 40 by 30; both bounds leave ten pixels of slack.
    EXPECT_GT(after.Width(), before.Width() + 30);
    EXPECT_GT(after.Height(), before.Height() + 20);
    EXPECT_GT(popup->GetContentWidth(), 300) << "the content width follows";
    EXPECT_GT(popup->GetSideStripWidth(), 200) << "the strip follows";
}

TEST_F(KTDlgPopupMenuTest, AnOpenerDestroyedWhileOpenIsNeverTouched)
{
    CKTDlgPopupMenu* popup = Open();
    ASSERT_NE(popup, nullptr);
    edit->DestroyWindow();
    delete edit;
    // Null tells TearDown that the edit is gone, so it is not destroyed or deleted again.
    edit = nullptr;
    CRect area;
    EXPECT_EQ(popup->GetParentArea(area), nullptr) << "no opener to place against";
    popup->SendMessage(WM_CLOSE);
    PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(popupWindow));
}

TEST_F(KTDlgPopupMenuTest, TheOpenerHearsThatThePopupClosed)
{
    CKTDlgPopupMenu* popup = Open();
    ASSERT_NE(popup, nullptr);
    CRect area;
    EXPECT_EQ(popup->GetParentArea(area), edit);
    EXPECT_EQ(area.Size(), WindowRect(*edit).Size());
    // Open creates the popup without going through the edit, so the edit's link to it is set by
    // hand. Closing must clear it, or the edit would keep a pointer to a closed popup.
    edit->m_pPopupDialog = popup;
    popup->SendMessage(WM_CLOSE);
    PumpUntilIdle();
    EXPECT_EQ(edit->m_pPopupDialog, nullptr);
}

TEST_F(KTDlgPopupMenuTest, AClassThatMakesNoDialogFailsToCreateAndLeaksNothing)
{
    const struct Case {
        const char* why;
        CRuntimeClass* dialogClass;
    } cases[] = {{"a button class", RUNTIME_CLASS(CKTToolbarButton)}, {"no class", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The constructor returns no result, so the failure shows first as a null GetDialog and
        // then as CreatePopup returning FALSE with no window made. The object stays the test's to
        // delete.
        auto* popup = new CKTDlgPopupMenu(edit, c.dialogClass, IDD_POPUP_DIALOG);
        EXPECT_EQ(popup->GetDialog(), nullptr);
        const CRect under = WindowRect(*edit);
        EXPECT_FALSE(popup->CreatePopup(frame, under.left, under.bottom, nullptr));
        EXPECT_EQ(popup->GetSafeHwnd(), nullptr);
        delete popup;
    }
}

// A ribbon button opens the dialog under its menu part in the window that
// hosts it, hears that it closed, and is never touched once its host is gone.
TEST_F(KTDlgPopupMenuTest, ARibbonButtonOpensTheDialogUnderItselfInItsHostWindow)
{
    for (const bool hostGoes : {false, true}) {
        SCOPED_TRACE(hostGoes ? "host destroyed while open" : "host alive");
        CWnd host;
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "Host", WS_CHILD | WS_VISIBLE, CRect(0, 100, 400, 200),
                                  frame, 301));
        CKTRibbonButton button(501, "Paste");
        // The button is placed by a rectangle in its host's client coordinates. The popup's
        // position is therefore converted to the screen, while GetParentArea gives back the
        // unconverted rectangle together with the host.
        button.SetParentWnd(&host);
        button.SetRect(CRect(20, 10, 120, 60));
        auto* popup = new CKTDlgPopupMenu(&button, RUNTIME_CLASS(PopupTestDialog), IDD_POPUP_DIALOG);
        CRect under(20, 10, 120, 60);
        host.ClientToScreen(under);
        ASSERT_TRUE(popup->CreatePopup(frame, under.left, under.bottom, nullptr));
        popupWindow = popup->GetSafeHwnd();
        PumpUntilIdle();
        CRect area;
        EXPECT_EQ(popup->GetParentArea(area), &host);
        EXPECT_EQ(area, CRect(20, 10, 120, 60));
        EXPECT_EQ(WindowRect(*popup).TopLeft(), CPoint(under.left, under.bottom));
        // Set by hand because the test opened the popup, not the button; the button then counts as
        // dropped down.
        button.m_pPopupDialogWnd = popup;
        EXPECT_TRUE(button.IsDroppedDown());
        // In the second pass the host goes before the popup closes, and the button's pointer must
        // then stay as it was: that is how the test sees that the button was left alone.
        if (hostGoes) host.DestroyWindow();
        popup->SendMessage(WM_CLOSE);
        PumpUntilIdle();
        EXPECT_FALSE(::IsWindow(popupWindow));
        // Closed with its host alive, the button forgets its dialog.
        EXPECT_EQ(button.m_pPopupDialogWnd == nullptr, !hostGoes);
        // In the second pass the pointer still refers to the closed popup, so it is cleared before
        // the button is destroyed at the end of the pass.
        button.m_pPopupDialogWnd = nullptr;
        if (host.GetSafeHwnd() != nullptr) host.DestroyWindow();
    }
}
