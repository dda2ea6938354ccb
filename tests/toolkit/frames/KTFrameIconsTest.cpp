// The frame's icon strip and the window icons docking panes take from it:
// loaded when the frame is created, handed to a pane at the image of its
// icon index when the pane's DPI changes, and never taken from a pane that
// has no index, also when the pane moves with its frame to a monitor of
// another DPI; and the shell's icons of recent files.
#include <gtest/gtest.h>

#include <afx.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/base/SystemProfile.h"
#include "platform/display/Screen.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/graphics/KTToolBarImages.h"

HINSTANCE MarlevoResources_frametests();

namespace {

// The docking pane images of the application's resources: three of 16 x 16
// on magenta.
constexpr UINT kPaneIcons = 147;

class IconPane : public CKTDockingControlBar {
public:
    void PostNcDestroy() override { delete this; }
};

// The pixels an icon draws on white (empty for no icon).
std::vector<uint32_t> PixelsOf(HICON icon)
{
    if (icon == nullptr) return {};
    marlevo::testkit::PixelCanvas canvas(16, 16);
    EXPECT_TRUE(::DrawIconEx(canvas.dc(), 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL));
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) pixels.push_back(canvas.rgb(x, y));
    return pixels;
}

// The pixels of one image of the strip as the resources hold it.
std::vector<uint32_t> StripImage(int index)
{
    CKTToolBarImages strip;
    strip.SetImageSize(CSize(16, 16));
    strip.SetTransparentColor(RGB(255, 0, 255));
    EXPECT_TRUE(strip.LoadById(kPaneIcons));
    HICON icon = strip.ExtractIcon(index);
    std::vector<uint32_t> pixels = PixelsOf(icon);
    ::DestroyIcon(icon);
    return pixels;
}

bool IsIcon(HICON icon)
{
    ICONINFO info{};
    if (!::GetIconInfo(icon, &info)) return false;
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    return true;
}

class FrameIconsTest : public FrameHooksTest {
protected:
    void SetUp() override
    {
        FrameHooksTest::SetUp();
        previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(MarlevoResources_frametests());
    }
    void TearDown() override
    {
        if (::IsWindow(frameWindow)) ::DestroyWindow(frameWindow);
        AfxSetResourceHandle(previousResources);
        FrameHooksTest::TearDown();
    }
    void MakeFrame(UINT strip)
    {
        frame = new CKTFrameWnd;
        frame->Impl().m_nIconStripId = strip;
        ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
        frameWindow = frame->GetSafeHwnd();
    }
    IconPane* MakePane(UINT id, int iconIndex)
    {
        auto* pane = new IconPane;
        EXPECT_TRUE(pane->CreatePaneSized("Pane", frame, CSize(120, 120), TRUE, id,
                                          WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | 0x1000));
        pane->SetIconIndex(iconIndex);
        return pane;
    }
    static void TellDpiChanged(CWnd& frame, IconPane* pane, int dpi)
    {
        frame.SendMessage(::RegisterWindowMessageA("VIVI_ON_CONTROLBAR_DPI_CHANGED"), dpi,
                          reinterpret_cast<LPARAM>(pane));
    }

    CKTFrameWnd* frame = nullptr;
    HWND frameWindow = nullptr;
    HINSTANCE previousResources = nullptr;
};

TEST_F(FrameIconsTest, TheFrameLoadsItsStripWhenItIsCreated)
{
    MakeFrame(kPaneIcons);
    ASSERT_NE(frame->Impl().FrameIcons(), nullptr);
    EXPECT_EQ(frame->Impl().FrameIcons()->GetCount(), 3);
    EXPECT_EQ(frame->Impl().FrameIcons()->GetImageSize(), CSize(16, 16));
    EXPECT_EQ(frame->Impl().FrameIconsDpi(), 96);

    frame->Impl().m_nIconStripId = 9999;
    EXPECT_FALSE(frame->Impl().LoadFrameIcons(frame)) << "a strip that is not in the resources";
    EXPECT_EQ(frame->Impl().FrameIcons()->GetCount(), 0);
    frame->Impl().m_nIconStripId = 0;
    EXPECT_TRUE(frame->Impl().LoadFrameIcons(frame)) << "no strip asked for";
    EXPECT_EQ(frame->Impl().FrameIcons()->GetCount(), 0);
}

TEST_F(FrameIconsTest, APaneTakesTheImageAtItsIconIndexWhenItsDpiChanges)
{
    struct Case {
        const char* name;
        UINT strip;
        int index;
        bool ownIcon;       // the application gave the pane an icon before
        int expectedImage;  // -1: no icon, -2: the pane's own icon
    } cases[] = {
        {"second image", kPaneIcons, 1, true, 1},
        {"last image", kPaneIcons, 2, false, 2},
        {"index beyond the strip", kPaneIcons, 3, true, -1},
        {"no index", kPaneIcons, -1, true, -2},
        {"frame without a strip", 0, 0, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeFrame(c.strip);
        IconPane* pane = MakePane(301, c.index);
        HICON own = ::CopyIcon(::LoadIconA(nullptr, IDI_APPLICATION));
        if (c.ownIcon) pane->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(own));
        TellDpiChanged(*frame, pane, 96);
        const std::vector<uint32_t> expected = c.expectedImage >= 0    ? StripImage(c.expectedImage)
                                               : c.expectedImage == -2 ? PixelsOf(own)
                                                                       : std::vector<uint32_t>{};
        EXPECT_EQ(PixelsOf(pane->GetBarIcon(FALSE)), expected);
        EXPECT_TRUE(IsIcon(own)) << "an icon the frame did not make is left to its maker";
        frame->DestroyWindow();
        ::DestroyIcon(own);
    }
    EXPECT_NE(StripImage(1), StripImage(2)) << "the images differ";
}

TEST_F(FrameIconsTest, AnotherDpiReloadsTheStripAndTheReplacedIconGoes)
{
    MakeFrame(kPaneIcons);
    IconPane* pane = MakePane(301, 0);
    frame->UpdateWindowIcon(pane);
    HICON first = pane->GetBarIcon(FALSE);
    ASSERT_TRUE(IsIcon(first));
    EXPECT_EQ(PixelsOf(first), StripImage(0));

    // The strip was loaded for 96 DPI: a pane said to be at 144 has it
    // loaded again for the pane's window.
    frame->Impl().m_nIconStripId = 0;
    TellDpiChanged(*frame, pane, 144);
    EXPECT_EQ(frame->Impl().FrameIcons()->GetCount(), 0);
    EXPECT_EQ(pane->GetBarIcon(FALSE), nullptr) << "index 0 lies outside the empty strip";
    EXPECT_FALSE(IsIcon(first)) << "the frame destroys an icon it made once the pane lets it go";

    frame->Impl().m_nIconStripId = kPaneIcons;
    TellDpiChanged(*frame, pane, 144);
    EXPECT_EQ(PixelsOf(pane->GetBarIcon(FALSE)), StripImage(0));
    // Without scaling the strip serves any DPI as it is.
    frame->Impl().m_bScaleIcons = FALSE;
    frame->Impl().m_nIconStripId = 0;
    pane->SetIconIndex(1);
    TellDpiChanged(*frame, pane, 144);
    EXPECT_EQ(PixelsOf(pane->GetBarIcon(FALSE)), StripImage(1));
}

// Two monitors side by side at 96 and 144 DPI in a process that follows
// each monitor's DPI; the display as it was once the test ends.
class TwoDpiFrameIconsTest : public FrameIconsTest {
protected:
    void SetUp() override
    {
        FrameIconsTest::SetUp();
        marlevo::display::ScreenConfig config;
        config.monitors = {{RECT{0, 0, 640, 480}, RECT{0, 0, 640, 460}, 96, true},
                           {RECT{640, 0, 1280, 480}, RECT{640, 0, 1280, 460}, 144, false}};
        marlevo::display::Screen::instance().configure(config);
        ASSERT_TRUE(SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2));
        KTRebuildGlobalDataForTest();
    }
    void TearDown() override
    {
        if (::IsWindow(frameWindow)) ::DestroyWindow(frameWindow);
        SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_SYSTEM_AWARE);
        ResetSystemProfile();
        marlevo::display::Screen::instance().configure(marlevo::display::ScreenConfig());
        KTRebuildGlobalDataForTest();
        FrameIconsTest::TearDown();
    }
};

// The frame moved onto the 144 DPI monitor: its pane hears of the new DPI
// and takes the image at its index from the strip scaled to 144 DPI.
TEST_F(TwoDpiFrameIconsTest, APanesIconFollowsItsFrameToAMonitorOfAnotherDpi)
{
    MakeFrame(kPaneIcons);
    IconPane* pane = MakePane(301, 1);
    frame->UpdateWindowIcon(pane);
    ASSERT_EQ(CKTGlobalUtils::GetIconSize(pane->GetBarIcon(FALSE)), CSize(16, 16));
    ASSERT_EQ(PixelsOf(pane->GetBarIcon(FALSE)), StripImage(1));

    frame->SetWindowPos(nullptr, 700, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    marlevo::testkit::PumpUntilIdle();
    ASSERT_EQ(KTGetGlobalUtils().GetWindowDpi(pane->GetSafeHwnd()), 144);
    EXPECT_EQ(frame->Impl().FrameIconsDpi(), 144) << "the strip was loaded again for the pane's DPI";
    HICON scaled = pane->GetBarIcon(FALSE);
    ASSERT_TRUE(IsIcon(scaled));
    EXPECT_EQ(CKTGlobalUtils::GetIconSize(scaled), CSize(24, 24));
    EXPECT_EQ(frame->Impl().FrameIcons()->GetImageSize(), CSize(24, 24));

    // Back on the first monitor the pane's icon is the plain image again.
    frame->SetWindowPos(nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(frame->Impl().FrameIconsDpi(), 96);
    EXPECT_EQ(CKTGlobalUtils::GetIconSize(pane->GetBarIcon(FALSE)), CSize(16, 16));
    EXPECT_EQ(PixelsOf(pane->GetBarIcon(FALSE)), StripImage(1));
    EXPECT_FALSE(IsIcon(scaled)) << "the scaled icon went with the move back";
}

TEST_F(FrameIconsTest, ARecentFileShowsTheShellsIconOfTheFileAndAMissingOneNone)
{
    MakeFrame(0);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "marlevo-frame-icons";
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "capture.ts").string();
    std::ofstream(file) << "stream";
    HICON icon = frame->GetRecentFileIcon(file.c_str());
    EXPECT_TRUE(IsIcon(icon));
    ::DestroyIcon(icon);
    EXPECT_EQ(frame->GetRecentFileIcon((folder / "gone.ts").string().c_str()), nullptr);
    EXPECT_EQ(frame->GetRecentFileIcon(nullptr), nullptr);
    std::filesystem::remove_all(folder);
}

}  // namespace
