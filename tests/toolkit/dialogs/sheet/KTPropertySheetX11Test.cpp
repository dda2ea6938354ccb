// The application's preferences sheet on a private X server: once its X
// window is up, a click from the X test extension on the list's second
// entry shows "Backup Management", and Enter presses OK and ends the modal
// run.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <afx.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/x11/X11Display.h"
#include "tests/platform/x11/XTestKit.h"
#include "tests/platform/x11/XvfbServer.h"
#include "tests/toolkit/dialogs/sheet/SheetTestKit.h"

HINSTANCE MarlevoResources_dialogtests();

namespace {

using marlevo::testing::XvfbServer;

constexpr int kWaitRounds = 500;
constexpr auto kWaitStep = std::chrono::milliseconds(10);

// Tells the user's thread where the second entry is once the sheet is on
// the display, and keeps the caption of each page that becomes active.
class PreferencesOnX : public sheettest::PreferencesSheet {
public:
    std::atomic<bool> up{false};
    POINT secondEntry{};
    std::string shownCaption;

    void OnActivatePage(CPropertyPage* page) override
    {
        sheettest::PreferencesSheet::OnActivatePage(page);
        char caption[64] = {};
        if (page->GetSafeHwnd() != nullptr) ::GetWindowTextA(page->GetSafeHwnd(), caption, sizeof caption);
        shownCaption = caption;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KICKIDLE && lParam == 0) {
            if (!up) LookForTheDisplay();
            return FALSE;
        }
        return sheettest::PreferencesSheet::WindowProc(message, wParam, lParam);
    }

private:
    void LookForTheDisplay()
    {
        marlevo::x11::FlushX11Display();
        if (marlevo::x11::X11WindowOf(GetSafeHwnd()) == 0) return;
        CRect entry;
        GetNavigationList().GetItemRect(1, entry);
        GetNavigationList().ClientToScreen(&entry);
        secondEntry = entry.CenterPoint();
        up = true;
    }
};

void ClickX(Display* x, POINT at)
{
    XTestFakeMotionEvent(x, 0, at.x, at.y, CurrentTime);
    XTestFakeButtonEvent(x, 1, True, CurrentTime);
    XTestFakeButtonEvent(x, 1, False, CurrentTime);
    XFlush(x);
}

TEST(PreferencesSheetOnX, AClickOnTheSecondEntryShowsBackupAndEnterEndsWithOk)
{
    XvfbServer server(1024, 768);
    if (!server.problem().empty()) GTEST_SKIP() << server.problem();
    marlevo::testkit::HeadlessDesktop desktop(1024, 768);
    ASSERT_TRUE(marlevo::x11::StartX11Display(server.name().c_str()));
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(MarlevoResources_dialogtests());

    PreferencesOnX sheet;
    Display* x = server.display();  // the user's thread alone uses it while the sheet runs
    std::thread user([&] {
        for (int round = 0; round < kWaitRounds && !sheet.up; ++round) std::this_thread::sleep_for(kWaitStep);
        if (!sheet.up) return;
        ClickX(x, sheet.secondEntry);
        std::this_thread::sleep_for(kWaitStep * 10);
        marlevo::testing::PressKeyOnX(x, XK_Return);
    });
    const INT_PTR result = sheet.DoModal();
    user.join();
    AfxSetResourceHandle(previous);
    marlevo::x11::StopX11Display();
    EXPECT_TRUE(sheet.up) << "the sheet reached the display";
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(sheet.shownCaption, "Backup Management");
}

}  // namespace
