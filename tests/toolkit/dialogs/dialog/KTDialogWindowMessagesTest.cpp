// Window messages of the themed dialog that pass on to its children or its
// implementation: context help mode around the system command, the keyboard
// cues hidden when a backstage page hides, the right-to-left layout taken at
// creation, the children's background erased by the dialog, and a resume
// from suspend that makes the chosen look anew when the dialog is the main
// window.
#include <gtest/gtest.h>

#include <afx.h>

#include "platform/afxwin/CWinApp.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/dialogs/dialog/KTControlKinds.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "tests/toolkit/dialogs/dialog/DialogTestKit.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/themes/KTVisualManager.h"

using namespace dlgtest;
using marlevo::testkit::HeadlessDesktop;

namespace {

enum : UINT { kButton = 1, kLabel = 2 };

// A look that counts how often it was made.
class MadeCountingLook : public CKTVisualManager {
    // SetDefaultManager is given a run-time class and not an object, so the look must be creatable
    // from its CRuntimeClass for the manager to make it.
    DECLARE_DYNCREATE(MadeCountingLook)

public:
    MadeCountingLook() { ++made; }
    static int made;
};
int MadeCountingLook::made = 0;
IMPLEMENT_DYNCREATE(MadeCountingLook, CKTVisualManager)

class WindowMessagesTest : public ::testing::Test {
protected:
    // The themed look is enabled before the window exists, so that the children are created with
    // it already in force.
    void SetUp() override
    {
        dialog.EnableThemedLook(TRUE, FALSE);
        ASSERT_TRUE(dialog.Make());
    }
    // The label stays a plain static: the static's kind is emptied for these tests.
    void TearDown() override { KTSetControlFactory(KT_CONTROL_STATIC, m_staticFactory); }

    // The members are initialised in this order, and SetUp makes the dialog only after all of
    // them, so the static's factory is already empty when the children get their objects. The old
    // factory is kept here for TearDown, because the setting outlasts the fixture.
    KTControlFactory m_staticFactory = KTSetControlFactory(KT_CONTROL_STATIC, nullptr);
    // Declared before the dialog, so the desktop outlives the dialog's window when the members are
    // destroyed in reverse order.
    HeadlessDesktop desktop;
    TemplateDialog dialog{MakeTemplate({{"Button", kButton, BS_PUSHBUTTON}, {"Static", kLabel, 0}})};
};

TEST_F(WindowMessagesTest, ContextHelpModeIsOnWhileTheSystemCommandRuns)
{
    // Installed after the dialog was made, so only messages caused by the command itself are
    // recorded.
    SentMessages sent({VIVI_ONCCONTEXTHELPMODE});
    dialog.SendMessage(WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
    for (const HWND child : {dialog.Item(kButton), dialog.Item(kLabel)}) {
        EXPECT_EQ(sent.Count(child, VIVI_ONCCONTEXTHELPMODE), 2) << "on, then off, to every descendant";
    }
    // Two children with two messages each make four. The first carries 1 for on and the last 0 for
    // off, so the mode is over by the time SendMessage returns.
    ASSERT_EQ(sent.Records().size(), 4u);
    EXPECT_EQ(sent.Records().front().wParam, 1u);
    EXPECT_EQ(sent.Records().back().wParam, 0u);
    sent.Clear();
    dialog.SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 0);
    EXPECT_TRUE(sent.Records().empty()) << "other commands leave the mode alone";
}

// Hides the dialog twice, before and after SetBackstageMode, with the same spy. The first count of
// 0 means that the 1 found later comes from the second hiding alone.
TEST_F(WindowMessagesTest, AHidingBackstagePageHidesTheKeyboardCues)
{
    // Hiding also deactivates, which hides the cues with a redraw (lParam 1);
    // a hiding backstage page hides them without one (lParam 0).
    auto hiddenWithoutRedraw = [](const SentMessages& sent, HWND child) {
        int count = 0;
        for (const auto& record : sent.Records())
            count += record.window == child && record.wParam == 0 && record.lParam == 0 ? 1 : 0;
        return count;
    };
    dialog.ShowWindow(SW_SHOW);
    SentMessages sent({VIVI_ONCHANGEUNDERLINE});
    dialog.ShowWindow(SW_HIDE);
    EXPECT_EQ(hiddenWithoutRedraw(sent, dialog.Item(kButton)), 0) << "not a backstage page";
    dialog.ShowWindow(SW_SHOW);
    dialog.SetBackstageMode();
    dialog.ShowWindow(SW_HIDE);
    EXPECT_EQ(hiddenWithoutRedraw(sent, dialog.Item(kButton)), 1);
    EXPECT_EQ(sent.Count(dialog.Item(kLabel), VIVI_ONCHANGEUNDERLINE), 0) << "no object, no cues";
}

TEST_F(WindowMessagesTest, ChildBackgroundsAreErasedOnlyWhenAskedUnderTheLook)
{
    CClientDC screen(&dialog);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    // A new memory device context holds only a one-pixel bitmap, so without a real one the pixel
    // at (1, 1) could not be read back.
    bitmap.CreateCompatibleBitmap(&screen, 20, 20);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(CRect(0, 0, 20, 20), RGB(1, 2, 3));
    // The message carries the device context in wParam and the child in lParam. With the flag
    // still off the answer is 0 and the filled colour must survive.
    const LRESULT notAsked = dialog.SendMessage(VIVI_ONERASECHILDCONTROLBACKGROUND,
                                                reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                                reinterpret_cast<LPARAM>(dialog.Item(kLabel)));
    EXPECT_EQ(notAsked, 0);
    EXPECT_EQ(dc.GetPixel(1, 1), RGB(1, 2, 3));
    dialog.Impl().m_bEraseChildBackgrounds = TRUE;
    const LRESULT asked = dialog.SendMessage(VIVI_ONERASECHILDCONTROLBACKGROUND,
                                             reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                             reinterpret_cast<LPARAM>(dialog.Item(kLabel)));
    EXPECT_EQ(asked, 1);
    LOGBRUSH brush{};
    CKTVisualManager::Current()->GetDialogBackgroundBrush(&dialog).GetLogBrush(&brush);
    EXPECT_EQ(dc.GetPixel(1, 1), brush.lbColor);
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back before both are destroyed.
    dc.SelectObject(old);
}

TEST(KTDialogCreateTest, ARightToLeftToolkitLaysTheDialogOutRightToLeft)
{
    // A screen the dialog fits: on a smaller one it would be fitted onto the work area.
    HeadlessDesktop desktop{1024, 768};
    for (const BOOL rightToLeft : {FALSE, TRUE}) {
        SCOPED_TRACE(rightToLeft);
        globalData.bIsRTL = rightToLeft;
        TemplateDialog dialog(MakeTemplate({}));
        ASSERT_TRUE(dialog.Make());
        // Reset right after Make and before the checks, so the style found below must have been
        // taken while the dialog was created.
        globalData.bIsRTL = FALSE;
        EXPECT_EQ((dialog.GetExStyle() & WS_EX_LAYOUTRTL) != 0, rightToLeft != FALSE);
        CRect client;
        dialog.GetClientRect(client);
        EXPECT_EQ(dialog.Impl().m_sizeMinTrack, client.Size()) << "the client size is the smallest track size";
    }
}

// The same style change is made twice, with and without the dialog as main window, and only the
// second may reach globalData.
TEST_F(WindowMessagesTest, TheMainWindowsLayoutDirectionBecomesTheToolkits)
{
    CWinApp app("DialogTests");
    dialog.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    EXPECT_FALSE(globalData.bIsRTL) << "only the main window sets the direction";
    // The style is removed again so that adding it below is a real change; setting a style the
    // window already has would change nothing.
    dialog.ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
    app.m_pMainWnd = &dialog;
    dialog.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    EXPECT_TRUE(globalData.bIsRTL);
    dialog.ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
    EXPECT_FALSE(globalData.bIsRTL);
    // The app ends with this test while the dialog belongs to the fixture, so the link between
    // them is cut before either goes.
    app.m_pMainWnd = nullptr;
    CKTToolBarImages::SetRightToLeft(FALSE);
}

TEST(KTDialogColorMessageTest, OnlyAThemedOrColouredDialogAnswersForItsStatics)
{
    HeadlessDesktop desktop;
    const HBRUSH nullBrush = static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    // COLORREF(-1) is 0xFFFFFFFF, which no RGB value can equal because RGB leaves the top byte
    // zero, so it can stand for no colour at all.
    struct Case {
        bool themed;
        COLORREF background;  // -1: none
        bool excludedClass;
        bool answersNull;
        const char* why;
    } const cases[] = {
        {true, COLORREF(-1), false, true, "themed: transparent statics"},
        {false, RGB(9, 9, 9), false, true, "a background colour asks the implementation too"},
        {false, COLORREF(-1), false, false, "plain: the base answers"},
        {true, COLORREF(-1), true, false, "an excluded class falls back to the base"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TemplateDialog dialog(MakeTemplate({{"Static", kLabel, 0}}));
        if (c.themed) dialog.EnableThemedLook(TRUE, FALSE);
        if (c.background != COLORREF(-1)) dialog.SetBackgroundColor(c.background, FALSE);
        if (c.excludedClass) dialog.Impl().ExcludeClass("Static");
        ASSERT_TRUE(dialog.Make());
        CClientDC dc(&dialog);
        // Sent as a real message, so the dialog's choice between its implementation and the base
        // is tested too. The null brush marks the implementation's answer.
        const auto answer = reinterpret_cast<HBRUSH>(dialog.SendMessage(
            WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), reinterpret_cast<LPARAM>(dialog.Item(kLabel))));
        EXPECT_EQ(answer == nullBrush, c.answersNull);
    }
}

// Current() makes a look when there is none, so a destroyed look shows up as one more construction
// at the next call. Both halves of the test count on that.
TEST_F(WindowMessagesTest, AResumeMakesTheLookAnewOnlyForTheMainWindow)
{
    constexpr UINT kPowerBroadcast = 0x0218;
    constexpr WPARAM kResumeSuspend = 7;
    CWinApp app("DialogTests");
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(MadeCountingLook));
    ASSERT_NE(dynamic_cast<MadeCountingLook*>(CKTVisualManager::Current()), nullptr);
    const int made = MadeCountingLook::made;
    dialog.SendMessage(kPowerBroadcast, kResumeSuspend);
    // Called for its side effect: had the resume destroyed the look, this call would make a new
    // one and raise the count.
    CKTVisualManager::Current();
    EXPECT_EQ(MadeCountingLook::made, made) << "a dialog that is not the main window leaves the look";
    app.m_pMainWnd = &dialog;
    dialog.SendMessage(kPowerBroadcast, kResumeSuspend);
    // The old look is gone; the next use makes the chosen one again.
    EXPECT_NE(dynamic_cast<MadeCountingLook*>(CKTVisualManager::Current()), nullptr);
    EXPECT_EQ(MadeCountingLook::made, made + 1);
    app.m_pMainWnd = nullptr;
    // The default goes first and the current look after it. In the other order the next use could
    // make the counting look again and carry it into later tests.
    CKTVisualManager::SetDefaultManager(nullptr);
    CKTVisualManager::DestroyCurrent();
}

}  // namespace
