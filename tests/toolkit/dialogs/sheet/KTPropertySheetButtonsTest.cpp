// The standard buttons of a sheet: OK, Cancel and Apply in the corner with
// 5-pixel margins in their order, the size grip kept clear with a layout,
// and the DPI change 96 -> 144 -> 96: the same DPI only makes the sheet's
// font again; with a layout the buttons are rescaled right to left, 10
// scaled pixels apart, also when the system moves the sheet between
// monitors of both DPIs.
#include <gtest/gtest.h>

#include <afx.h>

#include "platform/display/Screen.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/dialogs/sheet/SheetTestKit.h"
#include "toolkit/core/KTGlobalData.h"

HINSTANCE MarlevoResources_dialogtests();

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

// The whole run: the application's preferences with a layout, moved by the
// system from a 96-DPI monitor to a 144-DPI one and back. Each move scales
// the list's width and every button from the DPI before; the buttons stay in
// their order 10 scaled pixels apart, the last one clear of the size grip.
TEST(KTPropertySheetDpiRunTest, TheSheetFollowsItsMonitorsDpiThereAndBack)
{
    HeadlessDesktop desktop{1024, 768};
    marlevo::display::ScreenConfig config;
    config.monitors = {{RECT{0, 0, 1024, 768}, RECT{0, 0, 1024, 740}, 96, true},
                       {RECT{1024, 0, 2560, 1152}, RECT{1024, 0, 2560, 1120}, 144, false}};
    marlevo::display::Screen::instance().configure(config);
    const DPI_AWARENESS_CONTEXT before = ::GetThreadDpiAwarenessContext();
    ASSERT_TRUE(::SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2));
    KTRebuildGlobalDataForTest();
    const HINSTANCE resources = AfxGetResourceHandle();
    AfxSetResourceHandle(MarlevoResources_dialogtests());
    {
        sheettest::PreferencesSheet sheet;
        sheet.EnableLayout(TRUE);
        ASSERT_TRUE(sheettest::MakeModeless(sheet));
        sheet.SetWindowPos(nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        marlevo::testkit::PumpUntilIdle();
        const auto button = [&](int id) { return RectIn(sheet.GetSafeHwnd(), sheet.Item(id)); };
        const CSize ok96 = button(IDOK).Size(), cancel96 = button(IDCANCEL).Size();
        ASSERT_EQ(sheet.GetNavigationWidth(), 160);

        const struct {
            int x;
            int dpi;
        } moves[] = {{1100, 144}, {40, 96}};
        for (const auto& move : moves) {
            SCOPED_TRACE(move.dpi);
            const auto scaled = [&](int value) { return MulDiv(value, move.dpi, 96); };
            sheet.SetWindowPos(nullptr, move.x, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            marlevo::testkit::PumpUntilIdle();
            ASSERT_EQ(sheet.GetCachedDpi(), move.dpi);
            EXPECT_EQ(sheet.GetNavigationWidth(), scaled(160));
            EXPECT_NE(sheet.GetSheetFont().GetSafeHandle(), nullptr);
            const CRect ok = button(IDOK), cancel = button(IDCANCEL);
            EXPECT_EQ(ok.Size(), CSize(scaled(ok96.cx), scaled(ok96.cy)));
            EXPECT_EQ(cancel.Size(), CSize(scaled(cancel96.cx), scaled(cancel96.cy)));
            EXPECT_EQ(ok.right, cancel.left - scaled(10)) << "right to left, 10 scaled pixels apart";
            EXPECT_EQ(ok.top, cancel.top);
            CRect client;
            sheet.GetClientRect(client);
            EXPECT_LE(cancel.right, client.right - ::GetSystemMetricsForDpi(SM_CXVSCROLL, UINT(move.dpi)))
                << "clear of the size grip";
            EXPECT_GE(sheet.GetNavigationList().GetItemHeight(0), 1);
        }
        sheet.DestroyWindow();
    }
    AfxSetResourceHandle(resources);
    ::SetProcessDpiAwarenessContext(before);
    KTRebuildGlobalDataForTest();
}

}  // namespace
