// The standard buttons of a sheet: OK, Cancel and Apply in the corner with
// 5-pixel margins in their order, the size grip kept clear with a layout,
// and the DPI change 96 -> 144 -> 96: the same DPI only makes the sheet's
// font again; with a layout the buttons are rescaled right to left, 10
// scaled pixels apart.
#include <gtest/gtest.h>

#include <afx.h>

#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/dialogs/sheet/SheetTestKit.h"

namespace {

using marlevo::testkit::HeadlessDesktop;
using sheettest::MemoryPage;
using sheettest::RectIn;
using sheettest::ScriptedSheet;

class SheetButtonsTest : public ::testing::Test {
protected:
    void Make(BOOL layout)
    {
        sheet.SetLook(CKTPropertySheet::LookList, 120);
        if (layout) sheet.EnableLayout(TRUE);
        sheet.AddSheetPage(&page);
        ASSERT_TRUE(sheettest::MakeModeless(sheet));
    }
    CRect Button(int id) { return RectIn(sheet.GetSafeHwnd(), sheet.Item(id)); }

    HeadlessDesktop desktop{1024, 768};
    ScriptedSheet sheet{"Buttons"};
    MemoryPage page{"Page"};
};

TEST_F(SheetButtonsTest, OkCancelAndApplySitInTheCornerInTheirOrder)
{
    Make(FALSE);
    CRect client;
    sheet.GetClientRect(client);
    EXPECT_EQ(sheet.RepositionButtons(FALSE), Button(IDOK).Height());
    const CRect ok = Button(IDOK), cancel = Button(IDCANCEL), apply = Button(ID_APPLY_NOW);
    EXPECT_EQ(apply.right, client.right - 5);
    for (const CRect& b : {ok, cancel, apply}) EXPECT_EQ(b.bottom, client.bottom - 5);
    EXPECT_LT(ok.right, cancel.left);
    EXPECT_LT(cancel.right, apply.left);
    EXPECT_EQ(sheet.GetButtonsRowTop(), apply.top);
}

TEST_F(SheetButtonsTest, WithALayoutTheSizeGripStaysClear)
{
    Make(TRUE);
    CRect client;
    sheet.GetClientRect(client);
    sheet.RepositionButtons(FALSE);
    EXPECT_EQ(Button(ID_APPLY_NOW).right, client.right - ::GetSystemMetrics(SM_CXVSCROLL) - 5);
}

TEST_F(SheetButtonsTest, TheSameDpiOnlyMakesTheFontAgain)
{
    Make(FALSE);
    const CRect ok = Button(IDOK);
    CRect window;
    sheet.GetWindowRect(window);
    sheet.SendMessage(WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&window));
    EXPECT_NE(sheet.GetSheetFont().GetSafeHandle(), nullptr);
    EXPECT_EQ(Button(IDOK), ok);
    EXPECT_EQ(sheet.GetNavigationWidth(), 120);
}

TEST_F(SheetButtonsTest, WithALayoutTheButtonsAreRescaledRightToLeft)
{
    Make(TRUE);
    const CRect ok = Button(IDOK), cancel = Button(IDCANCEL), apply = Button(ID_APPLY_NOW);
    CRect client;
    sheet.GetClientRect(client);
    sheet.RescaleButtonsForDpi(48);  // from half the DPI: everything doubles
    const CRect scaledApply = Button(ID_APPLY_NOW), scaledCancel = Button(IDCANCEL), scaledOk = Button(IDOK);
    EXPECT_EQ(scaledApply.Size(), CSize(apply.Width() * 2, apply.Height() * 2));
    EXPECT_EQ(scaledApply.right, client.right - 10);
    EXPECT_EQ(scaledCancel.right, scaledApply.left - 10);
    EXPECT_EQ(scaledOk.right, scaledCancel.left - 10);
    EXPECT_EQ(scaledOk.top, ok.top) << "the tops stay";
    EXPECT_EQ(scaledCancel.Size(), CSize(cancel.Width() * 2, cancel.Height() * 2));
}

}  // namespace
