// The first window as the operator sees it: the main window on a private X
// server, compared with a golden picture a person looked at; the same window
// shown on the headless desktop matches the same golden. The log's clock and
// time zone are pinned and the processor load reads 0%. With the empty
// configuration nothing in the picture varies: tolerance 8 per channel (font
// edges); ignored: the frame's rounded corners (two pixels each way), which
// show what lies below the window (the X server's root, the headless
// desktop). With a running input, see RunningGoldenTest.
#include "MainFrameFixture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/Pinger.h"
#include "core/AppSettings.h"
#include "engine/TSInputContainer.h"
#include "platform/base/Path.h"
#include "platform/display/Png.h"
#include "platform/gdi/Region.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/user/Inject.h"
#include "platform/x11/X11Display.h"
#include "tests/MaterialCache.h"
#include "tests/platform/x11/XvfbServer.h"
#include "tests/plugins/PluginTestSupport.h"
#include "toolkit/dialogs/KTToolTipCtrl.h"
#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTCaptionButton.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/themes/KTVisualManager2007.h"
#include "toolkit/themes/KTVisualManager2010.h"
#include "ui/panes/PaneCommands.h"
#include "web/WebServer.h"

HINSTANCE MarlevoResources_toolkit();

namespace frametest {
namespace {

constexpr int kFrameWidth = 1200;  // wide enough for every status bar element
constexpr int kFrameHeight = 640;
constexpr int kTolerance = 8;
constexpr int64_t kPinnedTime = 1767268800;  // 1 January 2026, 12:00 UTC
constexpr const char* kGoldenName = "main_window_first";
constexpr int kCornerSize = 2;

// The four corners of the frame's picture.
marlevo::gdi::Region FrameCorners()
{
    return marlevo::gdi::Region::fromRects({
        RECT{0, 0, kCornerSize, kCornerSize},
        RECT{kFrameWidth - kCornerSize, 0, kFrameWidth, kCornerSize},
        RECT{0, kFrameHeight - kCornerSize, kCornerSize, kFrameHeight},
        RECT{kFrameWidth - kCornerSize, kFrameHeight - kCornerSize, kFrameWidth, kFrameHeight},
    });
}

std::string GoldenPath()
{
    return std::string(MARLEVO_SOURCE_DIR) + "/tests/ui/frame/golden/" + kGoldenName + ".png";
}

class GoldenTest : public MainFrameFixture {
protected:
    explicit GoldenTest(int dpi = 96) : MainFrameFixture(dpi)
    {
        const char* zone = std::getenv("TZ");
        m_savedZone = zone != nullptr ? zone : "";
        m_hadZone = zone != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
        App().WebServer().SetContentPath("/nonexistent/wcontent.dat");
    }
    ~GoldenTest() override
    {
        if (m_hadZone)
            setenv("TZ", m_savedZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // The frame with the pinned log clock, shown at the screen's top left.
    void ShowFrame()
    {
        ASSERT_TRUE(MakeFrameWith([this](CMarlevoApp& app) {
            return std::make_unique<CMainFrame>(app, SilentPinger(), [] { return kPinnedTime; });
        }));
        Frame().MoveWindow(0, 0, kFrameWidth, kFrameHeight);
        Frame().ShowWindow(SW_SHOWNORMAL);
        Frame().UpdateWindow();
        Advance(1100);  // the status bar's first refresh by its timer
        // The message loop's idle pass: the ribbon, the status bar and the
        // panes' toolbars show the update handlers' states, as on screen.
        AfxGetThread()->OnIdle(0);
        Frame().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        marlevo::testkit::PumpUntilIdle();
    }

    std::string m_savedZone;
    bool m_hadZone = false;
};

// The headless desktop's pixels of an area of the screen as a picture.
std::shared_ptr<marlevo::gdi::Surface> HeadlessArea(const CRect& area)
{
    auto picture = marlevo::gdi::Surface::create(area.Width(), area.Height(), 32, true);
    for (int y = 0; y < area.Height(); ++y) {
        uint32_t* row = picture->row32(y);
        for (int x = 0; x < area.Width(); ++x) {
            const COLORREF pixel = marlevo::testkit::HeadlessDesktop::Pixel(area.left + x, area.top + y);
            row[x] = 0xFF000000u | (GetRValue(pixel) << 16) | (GetGValue(pixel) << 8) | GetBValue(pixel);
        }
    }
    return picture;
}

// The frame's area, at the screen's top left.
std::shared_ptr<marlevo::gdi::Surface> HeadlessFrameArea()
{
    return HeadlessArea(CRect(0, 0, kFrameWidth, kFrameHeight));
}

TEST_F(GoldenTest, TheFirstWindowOnAnXServer)
{
    marlevo::testing::XvfbServer server(1280, 800, 96);  // the headless desktop's resolution
    if (!server.problem().empty())
        GTEST_SKIP() << server.problem();
    ASSERT_TRUE(marlevo::x11::StartX11Display(server.name().c_str()));
    ShowFrame();
    ASSERT_TRUE(marlevo::x11::FlushX11Display());
    const auto picture = server.RootArea(RECT{0, 0, kFrameWidth, kFrameHeight});
    ASSERT_NE(picture, nullptr);
    const marlevo::gdi::Region corners = FrameCorners();
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(*picture, GoldenPath(), kTolerance, kGoldenName, &corners));
    m_frame.reset();
    marlevo::x11::StopX11Display();
}

TEST_F(GoldenTest, TheSameWindowShownHeadless)
{
    ShowFrame();
    const auto picture = HeadlessFrameArea();
    const marlevo::gdi::Region corners = FrameCorners();
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(*picture, GoldenPath(), kTolerance, std::string(kGoldenName) + "_headless",
                                                &corners));
}

// The first window in each Office 2007 colour style, in the Office 2003 look,
// the Visual Studio 2010 look, the three styles of the 2012 one and the three
// of the Office 2010 look (drawn by the 2007 look's operations), headless
// at 96 and 144 DPI: the ribbon, the panes and the ribbon
// status bar in the look's colours. Tolerance and ignored corners as above.
struct LookCase {
    UINT look;
    const char* name;
};
constexpr LookCase kLookCases[] = {
    {32832, "o2007_black"}, {32831, "o2007_blue"}, {32833, "o2007_silver"}, {32834, "o2007_aqua"}, {32828, "o2003"},
    {32836, "vs2010"}, {32837, "vs2012_light"}, {32838, "vs2012_dark"}, {32839, "vs2012_blue"},
    {32840, "o2010_blue"}, {32841, "o2010_silver"}, {32842, "o2010_black"},
};

class LooksGoldenTest : public GoldenTest, public ::testing::WithParamInterface<int> {
protected:
    LooksGoldenTest() : GoldenTest(GetParam()) {}
};

TEST_P(LooksGoldenTest, TheWindowInEachLook)
{
    ShowFrame();
    for (const LookCase& c : kLookCases) {
        SCOPED_TRACE(c.name);
        Frame().SendMessage(WM_COMMAND, c.look, 0);
        marlevo::testkit::PumpUntilIdle();
        Frame().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        marlevo::testkit::PumpUntilIdle();
        const std::string name = std::string("main_window_") + c.name + "_" + std::to_string(GetParam());
        const auto picture = HeadlessFrameArea();
        const marlevo::gdi::Region corners = FrameCorners();
        EXPECT_TRUE(marlevo::testkit::MatchesGolden(
            *picture, std::string(MARLEVO_SOURCE_DIR) + "/tests/ui/frame/golden/" + name + ".png", kTolerance, name,
            &corners));
    }
}

INSTANTIATE_TEST_SUITE_P(Dpi, LooksGoldenTest, ::testing::Values(96, 144));

// The Office 2010 black style picked right after the Visual Studio 2012 dark
// look draws the window as when it is picked from the other looks
// (golden as above): the skinned frame paints its whole border, so nothing
// the dark look drew there stays behind.
TEST_F(GoldenTest, TheFlatBlackStyleAfterTheDarkStudioLookIsTheSameWindow)
{
    constexpr UINT kStudioDark = 32838, kFlatBlack = 32842;
    ShowFrame();
    Frame().SendMessage(WM_COMMAND, kStudioDark, 0);
    marlevo::testkit::PumpUntilIdle();
    Frame().SendMessage(WM_COMMAND, kFlatBlack, 0);
    marlevo::testkit::PumpUntilIdle();
    Frame().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    marlevo::testkit::PumpUntilIdle();
    const auto picture = HeadlessFrameArea();
    // Outside the rounded top corners the desktop keeps what the dark look's
    // square frame left there: three pixels each way.
    const marlevo::gdi::Region corners = marlevo::gdi::Region::fromRects({
        RECT{0, 0, 3, 3},
        RECT{kFrameWidth - 3, 0, kFrameWidth, 3},
        RECT{0, kFrameHeight - kCornerSize, kCornerSize, kFrameHeight},
        RECT{kFrameWidth - kCornerSize, kFrameHeight - kCornerSize, kFrameWidth, kFrameHeight},
    });
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(
        *picture, std::string(MARLEVO_SOURCE_DIR) + "/tests/ui/frame/golden/main_window_o2010_black_96.png",
        kTolerance, "main_window_o2010_black_after_vs2012_dark", &corners));
}

// The picture is the reference's, pixel for pixel; on failure both are
// written out (the reference as the golden of the comparison).
::testing::AssertionResult SamePicture(const marlevo::gdi::Surface& actual, const marlevo::gdi::Surface& reference,
                                       const std::string& name)
{
    const marlevo::testkit::ImageDiff diff = marlevo::testkit::CompareImages(actual, reference, 0);
    if (diff.sameSize && diff.mismatches == 0) return ::testing::AssertionSuccess();
    const std::string path = marlevo::testkit::TestOutputFolder() + "/" + name + "_reference.png";
    marlevo::display::WritePng(reference, path, false);
    (void)marlevo::testkit::MatchesGolden(actual, path, 0, name);
    return ::testing::AssertionFailure() << name << ": " << diff.mismatches << " pixels differ";
}

// The Office 2010 look picked with its style module holding no description
// of it (the toolkit's own module): the load falls back, and the main
// window draws pixel for pixel as the Office 2007 look without a style and
// as the Office 2003 look (nothing in the window shows the two metrics that
// hold without a style, message-bar margins and the Outlook splitter). The
// flat look asks for the scenic ribbon layout with or without a style: the
// ribbon is told to take it in all three, so the pictures compare drawing.
TEST_F(GoldenTest, WithoutAStyleDescriptionTheFlatRibbonLookDrawsAsTheGradientLook)
{
    constexpr UINT kGradientLook = 32828, kSkinnedBlue = 32831, kFlatBlue = 32840;
    ShowFrame();
    Frame().Ribbon().SetScenicLook(TRUE);
    const auto redrawn = [this] {
        marlevo::testkit::PumpUntilIdle();
        Frame().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        marlevo::testkit::PumpUntilIdle();
        return HeadlessFrameArea();
    };
    // Stored while the gradient look is current; a skinned look going away
    // forgets it, as it forgets every style module.
    const auto pickWithoutDescriptions = [this](UINT look) {
        Frame().SendMessage(WM_COMMAND, kGradientLook, 0);
        CKTVisualManager2010::LoadStyleFromModule(MarlevoResources_toolkit());
        Frame().SendMessage(WM_COMMAND, look, 0);
    };
    Frame().SendMessage(WM_COMMAND, kGradientLook, 0);
    const auto gradient = redrawn();
    pickWithoutDescriptions(kSkinnedBlue);
    auto* skinned = dynamic_cast<CKTVisualManager2007*>(CKTVisualManager::Current());
    ASSERT_NE(skinned, nullptr);
    ASSERT_FALSE(skinned->m_bStyleLoaded);
    const auto skinnedFallback = redrawn();
    pickWithoutDescriptions(kFlatBlue);
    auto* flat = dynamic_cast<CKTVisualManager2010*>(CKTVisualManager::Current());
    ASSERT_NE(flat, nullptr);
    ASSERT_FALSE(flat->IsStyleInUse());
    const auto flatFallback = redrawn();
    EXPECT_TRUE(SamePicture(*flatFallback, *skinnedFallback, "main_window_o2010_fallback_vs_o2007"));
    EXPECT_TRUE(SamePicture(*flatFallback, *gradient, "main_window_o2010_fallback_vs_o2003"));
    CKTVisualManager2010::FreeStyleResources();
}

// Runs its step when a message posted to it comes through a message loop,
// such as the one a tracked menu runs.
class StepWindow : public CWnd {
public:
    std::function<void()> step;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_APP || !step) return CWnd::WindowProc(message, wParam, lParam);
        step();
        return 0;
    }
};

// The Inputs pane's position menu (the one its caption drop-down opens in
// the studio looks) in the Office 2010 black style, headless at 96 DPI. The
// skinned looks give a pane's caption no drop-down button, and a right
// click on a pane opens the pane's own menu: the pane is asked for it at a
// point of its caption. Golden: the open menu, drawn once its opening is
// over; tolerance as above.
TEST_F(GoldenTest, APanesPositionMenuInTheFlatBlackStyle)
{
    ShowFrame();
    Frame().SendMessage(WM_COMMAND, 32842, 0);
    marlevo::testkit::PumpUntilIdle();
    CRect pane;
    Frame().InputsPane().GetWindowRect(pane);
    const CPoint click(pane.left + 40, pane.top + 6);
    StepWindow taker;
    ASSERT_TRUE(taker.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
    std::shared_ptr<marlevo::gdi::Surface> menu;
    CRect placed;
    taker.step = [&] {
        Advance(1000);  // past any opening animation
        CKTPopupMenu* popup = CKTPopupMenu::GetActiveMenu();
        if (popup != nullptr) {
            ::RedrawWindow(popup->GetSafeHwnd(), nullptr, nullptr,
                           RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
            marlevo::testkit::PumpUntilIdle();
            popup->GetWindowRect(placed);
            menu = HeadlessArea(placed);
        }
        g_pContextMenuManager->SetPendingFlag();
    };
    taker.PostMessage(WM_APP);
    EXPECT_TRUE(Frame().InputsPane().ShowPositionMenu(click));
    taker.DestroyWindow();
    ASSERT_NE(menu, nullptr) << "the pane's menu opened";
    EXPECT_EQ(placed.TopLeft(), click) << "at the point clicked";
    EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), nullptr) << "and closed again";
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(
        *menu, std::string(MARLEVO_SOURCE_DIR) + "/tests/ui/frame/golden/pane_menu_open_o2010_black.png", kTolerance,
        "pane_menu_open_o2010_black"));
}

// The panes rearranged in the Visual Studio 2010 look, headless at 96 DPI:
// the three panes tabbed together in one pane; the log floating in its mini
// frame over the window; the log auto-hidden, its button on the bottom bar.
// Tolerance and ignored corners as above.
struct PaneLayoutCase {
    const char* name;
    void (*arrange)(CMainFrame& frame);
};

const PaneLayoutCase kPaneLayouts[] = {
    {"main_window_vs2010_tabbed",
     [](CMainFrame& frame) {
         EXPECT_NE(frame.OutputsPane().DockAsTab(&frame.InputsPane(), kDockShow, TRUE), nullptr);
         EXPECT_NE(frame.LogPane().DockAsTab(&frame.InputsPane(), kDockShow, TRUE), nullptr);
     }},
    {"main_window_vs2010_floating",
     [](CMainFrame& frame) { EXPECT_TRUE(frame.LogPane().FloatBar(CRect(640, 260, 1000, 460), kDockShow, TRUE)); }},
    {"main_window_vs2010_auto_hidden",
     [](CMainFrame& frame) { EXPECT_NE(frame.LogPane().SetAutoHideMode(TRUE, kBarAlignBottom, nullptr, FALSE), nullptr); }},
};

class PaneLayoutGoldenTest : public GoldenTest, public ::testing::WithParamInterface<int> {};

TEST_P(PaneLayoutGoldenTest, ThePanesRearrangedInTheStudio2010Look)
{
    const PaneLayoutCase& c = kPaneLayouts[GetParam()];
    ShowFrame();
    Frame().SendMessage(WM_COMMAND, 32836, 0);
    marlevo::testkit::PumpUntilIdle();
    c.arrange(Frame());
    Frame().RecalcLayout();
    marlevo::testkit::PumpUntilIdle();
    ::RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    marlevo::testkit::PumpUntilIdle();
    const auto picture = HeadlessFrameArea();
    const marlevo::gdi::Region corners = FrameCorners();
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(
        *picture, std::string(MARLEVO_SOURCE_DIR) + "/tests/ui/frame/golden/" + c.name + ".png", kTolerance, c.name,
        &corners));
}

INSTANTIATE_TEST_SUITE_P(Layouts, PaneLayoutGoldenTest, ::testing::Values(0, 1, 2));

// The panes rearranged in the skinned looks: the three panes tabbed together
// (their tabs at the bottom, in the look's 3-D tab skin) and the log floating,
// in each Office 2007 colour style at 96 DPI and in the black style at 144
// DPI, and tabbed in the three Office 2010 styles. Tolerance and ignored
// corners as above.
struct SkinnedLayoutCase {
    UINT look;
    const char* style;
    int dpi;
    int layout;  // into kPaneLayouts: 0 tabbed, 1 floating
};
constexpr SkinnedLayoutCase kSkinnedLayouts[] = {
    {32832, "o2007_black", 96, 0},  {32832, "o2007_black", 96, 1},  {32831, "o2007_blue", 96, 0},
    {32831, "o2007_blue", 96, 1},   {32833, "o2007_silver", 96, 0}, {32833, "o2007_silver", 96, 1},
    {32834, "o2007_aqua", 96, 0},   {32834, "o2007_aqua", 96, 1},   {32832, "o2007_black", 144, 0},
    {32832, "o2007_black", 144, 1}, {32840, "o2010_blue", 96, 0},   {32841, "o2010_silver", 96, 0},
    {32842, "o2010_black", 96, 0},
};

class SkinnedPaneLayoutGoldenTest : public GoldenTest, public ::testing::WithParamInterface<int> {
protected:
    SkinnedPaneLayoutGoldenTest() : GoldenTest(kSkinnedLayouts[GetParam()].dpi) {}
};

TEST_P(SkinnedPaneLayoutGoldenTest, ThePanesRearrangedInTheSkinnedLook)
{
    const SkinnedLayoutCase& c = kSkinnedLayouts[GetParam()];
    ShowFrame();
    Frame().SendMessage(WM_COMMAND, c.look, 0);
    marlevo::testkit::PumpUntilIdle();
    kPaneLayouts[c.layout].arrange(Frame());
    Frame().RecalcLayout();
    marlevo::testkit::PumpUntilIdle();
    ::RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    marlevo::testkit::PumpUntilIdle();
    const std::string name = std::string("main_window_") + c.style + (c.layout == 0 ? "_tabbed_" : "_floating_") +
                             std::to_string(c.dpi);
    const auto picture = HeadlessFrameArea();
    const marlevo::gdi::Region corners = FrameCorners();
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(
        *picture, std::string(MARLEVO_SOURCE_DIR) + "/tests/ui/frame/golden/" + name + ".png", kTolerance, name,
        &corners));
}

INSTANTIATE_TEST_SUITE_P(Styles, SkinnedPaneLayoutGoldenTest, ::testing::Range(0, 13));

// The panes rearranged in the three styles of the 2012 studio look, chosen
// from the Style menu: the outputs tabbed with the inputs and the log
// auto-hidden on the bottom bar, at 96 and 144 DPI; and the log floating in
// the dark style. Tolerance and ignored corners as above.
struct Studio2012LayoutCase {
    UINT look;
    const char* style;
    int dpi;
    bool floating;
};
constexpr Studio2012LayoutCase kStudio2012Layouts[] = {
    {32837, "vs2012_light", 96, false}, {32837, "vs2012_light", 144, false}, {32838, "vs2012_dark", 96, false},
    {32838, "vs2012_dark", 144, false}, {32839, "vs2012_blue", 96, false},  {32839, "vs2012_blue", 144, false},
    {32838, "vs2012_dark", 96, true},
};

class Studio2012LayoutGoldenTest : public GoldenTest, public ::testing::WithParamInterface<int> {
protected:
    Studio2012LayoutGoldenTest() : GoldenTest(kStudio2012Layouts[GetParam()].dpi) {}
};

TEST_P(Studio2012LayoutGoldenTest, ThePanesRearrangedInTheStudio2012Look)
{
    const Studio2012LayoutCase& c = kStudio2012Layouts[GetParam()];
    ShowFrame();
    Frame().SendMessage(WM_COMMAND, c.look, 0);
    marlevo::testkit::PumpUntilIdle();
    if (c.floating) {
        kPaneLayouts[1].arrange(Frame());
    } else {
        EXPECT_NE(Frame().OutputsPane().DockAsTab(&Frame().InputsPane(), kDockShow, TRUE), nullptr);
        kPaneLayouts[2].arrange(Frame());
    }
    Frame().RecalcLayout();
    marlevo::testkit::PumpUntilIdle();
    ::RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    marlevo::testkit::PumpUntilIdle();
    const std::string name = std::string("main_window_") + c.style + (c.floating ? "_floating_" : "_tabbed_hidden_") +
                             std::to_string(c.dpi);
    const auto picture = HeadlessFrameArea();
    const marlevo::gdi::Region corners = FrameCorners();
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(
        *picture, std::string(MARLEVO_SOURCE_DIR) + "/tests/ui/frame/golden/" + name + ".png", kTolerance, name,
        &corners));
}

INSTANTIATE_TEST_SUITE_P(Styles, Studio2012LayoutGoldenTest, ::testing::Range(0, 7));

// The 2012 studio look's menus where the program opens them, in its three
// styles chosen from the Style menu, headless at 96 DPI: the Style menu
// dropped from the ribbon's tab row by a click, the chosen style's item
// checked; the Inputs pane's menu where its caption's menu button drops it,
// "Dockable" checked. Golden: each open menu once its opening is over; tolerance as
// above.
constexpr Studio2012LayoutCase kStudio2012Menus[] = {
    {32837, "vs2012_light", 96, false}, {32838, "vs2012_dark", 96, false}, {32839, "vs2012_blue", 96, false}};

class Studio2012MenusGoldenTest : public GoldenTest, public ::testing::WithParamInterface<int> {
protected:
    explicit Studio2012MenusGoldenTest(int dpi = 96) : GoldenTest(dpi) {}
    // The open menu's picture (with the window under it: the area of both),
    // taken from the message loop that tracks it or, for a menu that runs
    // without one, once the press has been pumped; the menu is closed again.
    std::shared_ptr<marlevo::gdi::Surface> OpenMenuPicture(const std::function<void()>& open, bool withWindow = false)
    {
        StepWindow taker;
        EXPECT_TRUE(taker.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
        std::shared_ptr<marlevo::gdi::Surface> picture;
        int tries = 0;
        taker.step = [&] {
            Advance(1000);  // past any opening animation
            CKTPopupMenu* popup = CKTPopupMenu::GetActiveMenu();
            if (popup == nullptr) {
                // Not open yet: the press is still on its way.
                if (++tries < 20) taker.PostMessage(WM_APP);
                return;
            }
            ::RedrawWindow(popup->GetSafeHwnd(), nullptr, nullptr,
                           RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
            marlevo::testkit::PumpUntilIdle();
            // The menu as the screen shows it, with a shadow cast from a window of its own.
            CRect placed = PopupScreenArea(*popup);
            // With the window: the frame's area and the menu's, wherever the menu lies.
            if (withWindow) placed.UnionRect(placed, CRect(0, 0, kFrameWidth, kFrameHeight));
            picture = HeadlessArea(placed);
            popup->SendMessage(WM_CLOSE);
        };
        taker.PostMessage(WM_APP);
        open();
        marlevo::testkit::PumpUntilIdle();
        taker.DestroyWindow();
        marlevo::testkit::PumpUntilIdle();
        EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), nullptr) << "the menu closed again";
        return picture;
    }
    // The menu a click on the ribbon element opens (null when none opened).
    std::shared_ptr<marlevo::gdi::Surface> ClickedMenuPicture(CKTBaseRibbonElement* element)
    {
        if (element == nullptr) return nullptr;
        CRect button = element->GetRect();
        Frame().Ribbon().ClientToScreen(button);
        return OpenMenuPicture([&] { marlevo::testkit::ClickAt(button.CenterPoint()); });
    }
};

TEST_P(Studio2012MenusGoldenTest, TheStyleMenuAndAPanesMenuOpen)
{
    const Studio2012LayoutCase& c = kStudio2012Menus[GetParam()];
    ShowFrame();
    Frame().SendMessage(WM_COMMAND, c.look, 0);
    marlevo::testkit::PumpUntilIdle();
    Frame().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    marlevo::testkit::PumpUntilIdle();

    const auto styleMenu = ClickedMenuPicture(Frame().Ribbon().GetTabRowGroup().GetButton(0));
    ASSERT_NE(styleMenu, nullptr) << "the Style menu opened";
    const std::string styleName = std::string("style_menu_open_") + c.style;
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(
        *styleMenu, std::string(MARLEVO_SOURCE_DIR) + "/tests/ui/frame/golden/" + styleName + ".png", kTolerance,
        styleName));

    CKTDockingControlBar& inputs = Frame().InputsPane();
    CKTCaptionButton* menuButton = nullptr;
    for (CKTCaptionButton* b : inputs.CaptionButtons())
        if (b->GetHit() == kCaptionMenu) menuButton = b;
    ASSERT_NE(menuButton, nullptr) << "the look gives the pane's caption its menu button";
    CRect pane, inButton;
    inputs.GetWindowRect(pane);
    menuButton->GetRect(inButton);
    inButton.OffsetRect(pane.TopLeft());
    // What the button's release does: the menu under the button's left edge.
    const auto paneMenu = OpenMenuPicture([&] { inputs.ShowPositionMenu(CPoint(inButton.left, inButton.bottom)); });
    ASSERT_NE(paneMenu, nullptr) << "the pane's menu opened";
    const std::string paneName = std::string("pane_menu_open_") + c.style;
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(
        *paneMenu, std::string(MARLEVO_SOURCE_DIR) + "/tests/ui/frame/golden/" + paneName + ".png", kTolerance,
        paneName));
}

INSTANTIATE_TEST_SUITE_P(Styles, Studio2012MenusGoldenTest, ::testing::Range(0, 3));

// The smart-docking markers while the floating log pane is dragged by its
// caption over the Inputs pane, in the 2012 look's three styles chosen from
// the Style menu, headless at 96 DPI: the four side markers and the central
// group over the pane, the pointer resting on the group's centre, whose
// tab-shaped preview covers the pane; released there, the log becomes a
// tab beside the Inputs pane. Tolerance and ignored corners as above.
class Studio2012MarkersGoldenTest : public GoldenTest, public ::testing::WithParamInterface<int> {};

TEST_P(Studio2012MarkersGoldenTest, TheSmartDockingMarkersDuringAPaneDrag)
{
    const Studio2012LayoutCase& c = kStudio2012Menus[GetParam()];
    ShowFrame();
    Frame().SendMessage(WM_COMMAND, c.look, 0);
    marlevo::testkit::PumpUntilIdle();
    kPaneLayouts[1].arrange(Frame());
    Frame().RecalcLayout();
    marlevo::testkit::PumpUntilIdle();
    CKTMiniFrameWnd* mini = Frame().LogPane().GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    CRect floating;
    mini->GetWindowRect(floating);
    CPoint at(floating.left + 40, floating.top + mini->GetCaptionHeight() / 2 + 4);
    marlevo::user::InjectMouseMove(at);
    marlevo::testkit::PumpUntilIdle();
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    marlevo::testkit::PumpUntilIdle();
    CRect target;
    Frame().InputsPane().GetWindowRect(target);
    const CPoint centre = target.CenterPoint();
    while (at != centre) {
        const auto step = [](LONG from, LONG to) { return from + std::clamp<LONG>(to - from, -10, 10); };
        at = CPoint(step(at.x, centre.x), step(at.y, centre.y));
        marlevo::user::InjectMouseMove(at);
        marlevo::testkit::PumpUntilIdle();
    }
    Advance(1000);  // past any fading in
    ::RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    marlevo::testkit::PumpUntilIdle();
    const std::string name = std::string("smart_docking_") + c.style;
    const auto picture = HeadlessFrameArea();
    const marlevo::gdi::Region corners = FrameCorners();
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(
        *picture, std::string(MARLEVO_SOURCE_DIR) + "/tests/ui/frame/golden/" + name + ".png", kTolerance, name,
        &corners));
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    marlevo::testkit::PumpUntilIdle();
    CKTBaseTabbedBar* tabbed = Frame().LogPane().GetParentTabbedPane();
    EXPECT_NE(tabbed, nullptr) << "released on the centre marker, the log became a tab";
    EXPECT_EQ(Frame().InputsPane().GetParentTabbedPane(), tabbed) << "beside the Inputs pane";
}

INSTANTIATE_TEST_SUITE_P(Styles, Studio2012MarkersGoldenTest, ::testing::Range(0, 3));

// The main window in the 2012 studio look's three styles chosen from the
// Style menu, the machine's load at 37 %, headless: the ribbon's key tips
// shown by a tapped Alt (at 96 and 144 DPI); the Style menu and the
// application menu open over the window (96 DPI); the window maximised on
// the whole screen (96 DPI). The status bar's progress and percentage show
// the load in each. Tolerance and ignored corners as above (none when
// maximised: the window has no corners to show).
struct Studio2012WindowCase {
    UINT look;
    const char* style;
    int dpi;
};
constexpr Studio2012WindowCase kStudio2012Windows[] = {
    {32837, "vs2012_light", 96}, {32838, "vs2012_dark", 96}, {32839, "vs2012_blue", 96},
    {32837, "vs2012_light", 144}, {32838, "vs2012_dark", 144}, {32839, "vs2012_blue", 144},
};

class Studio2012WindowGoldenTest : public Studio2012MenusGoldenTest {
protected:
    Studio2012WindowGoldenTest() : Studio2012MenusGoldenTest(kStudio2012Windows[GetParam()].dpi) {}
    const Studio2012WindowCase& Case() const { return kStudio2012Windows[GetParam()]; }
    // The window shown, busy at 37 %, in the case's style, active and with
    // the keyboard, as the operator meets it.
    void ShowInStyle()
    {
        constexpr int kLoad = 37;
        SetMachineLoad(kLoad);
        ShowFrame();
        Frame().SendMessage(WM_COMMAND, Case().look, 0);
        Frame().SetActiveWindow();
        Frame().SetFocus();
        Translated();
        Frame().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        marlevo::testkit::PumpUntilIdle();
        ASSERT_EQ(Frame().StatusBar().Progress(CMainFrame::kStatusCpuProgress), kLoad);
    }
    std::string Name(const char* what) const
    {
        return std::string("main_window_") + Case().style + "_" + what + "_" + std::to_string(Case().dpi);
    }
    static std::string PathOf(const std::string& name)
    {
        return std::string(MARLEVO_SOURCE_DIR) + "/tests/ui/frame/golden/" + name + ".png";
    }
};

// At both DPIs.
class Studio2012KeyTipsGoldenTest : public Studio2012WindowGoldenTest {};

TEST_P(Studio2012KeyTipsGoldenTest, TheRibbonWithItsKeyTips)
{
    ShowInStyle();
    marlevo::testkit::PressKey(VK_MENU);
    Translated();
    Advance(1000);  // past the key tips' delay
    CKTRibbonBar& ribbon = Frame().Ribbon();
    ASSERT_EQ(ribbon.GetKeyTipLevel(), 0) << "the tapped Alt shows the first level";
    ASSERT_FALSE(ribbon.GetKeyTips().empty());
    ::RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    marlevo::testkit::PumpUntilIdle();
    const std::string name = Name("key_tips");
    const auto picture = HeadlessFrameArea();
    const marlevo::gdi::Region corners = FrameCorners();
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(*picture, PathOf(name), kTolerance, name, &corners));
    marlevo::testkit::PressKey(VK_ESCAPE);
    Translated();
}

INSTANTIATE_TEST_SUITE_P(Styles, Studio2012KeyTipsGoldenTest, ::testing::Range(0, 6));

TEST_P(Studio2012WindowGoldenTest, TheStyleAndApplicationMenusOverTheWindow)
{
    ShowInStyle();
    CKTRibbonBar& ribbon = Frame().Ribbon();
    const auto clickOn = [&ribbon](CKTBaseRibbonElement* element) {
        CRect rect = element->GetRect();
        ribbon.ClientToScreen(rect);
        marlevo::testkit::ClickAt(rect.CenterPoint());
    };
    CKTBaseRibbonElement* style = ribbon.GetTabRowGroup().GetButton(0);
    ASSERT_NE(style, nullptr);
    const auto styleMenu = OpenMenuPicture([&] { clickOn(style); }, true);
    ASSERT_NE(styleMenu, nullptr) << "the Style menu opened";
    const std::string styleName = Name("style_menu");
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(*styleMenu, PathOf(styleName), kTolerance, styleName));

    CKTBaseRibbonElement* application = ribbon.GetApplicationButton();
    ASSERT_NE(application, nullptr);
    const auto applicationMenu = OpenMenuPicture([&] { clickOn(application); }, true);
    ASSERT_NE(applicationMenu, nullptr) << "the application menu opened";
    const std::string applicationName = Name("application_menu");
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(*applicationMenu, PathOf(applicationName), kTolerance, applicationName));
}

TEST_P(Studio2012WindowGoldenTest, TheWindowMaximised)
{
    ShowInStyle();
    Frame().ShowWindow(SW_MAXIMIZE);
    marlevo::testkit::PumpUntilIdle();
    ASSERT_TRUE(Frame().IsZoomed());
    ::RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    marlevo::testkit::PumpUntilIdle();
    const std::string name = Name("maximised");
    const auto picture = HeadlessArea(CRect(0, 0, kScreenWidth, kScreenHeight));
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(*picture, PathOf(name), kTolerance, name));
}

INSTANTIATE_TEST_SUITE_P(Styles, Studio2012WindowGoldenTest, ::testing::Range(0, 3));

// The virtual clock moved on by a step, with the messages that became due
// going through the windows' pre-translation as in the program's loop (the
// ribbon relays the mouse to its tooltip there).
void StepTranslated()
{
    constexpr int kTipStepMs = 10;
    marlevo::testkit::HeadlessDesktop::AdvanceTime(kTipStepMs);
    MSG message;
    for (int count = 0; count < 10000 && ::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count) {
        if (AfxPreTranslateMessage(&message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
    marlevo::testkit::PumpUntilIdle();
}

// A toolkit tooltip over the ribbon in the skinned look's black style,
// shown after the mouse rested on the Preferences button for the tip's
// initial delay on the virtual clock: the tip in the colours and shape of
// the style's tooltip parameters. Tolerance and ignored corners as above.
TEST_F(GoldenTest, ATooltipOverTheRibbonInTheSkinnedLook)
{
    ShowFrame();
    Frame().SendMessage(WM_COMMAND, 32832, 0);
    marlevo::testkit::PumpUntilIdle();
    CKTRibbonBar& ribbon = Frame().Ribbon();
    auto* tip = dynamic_cast<CKTToolTipCtrl*>(ribbon.GetToolTipCtrl());
    ASSERT_NE(tip, nullptr);
    CKTBaseRibbonElement* preferences = ribbon.FindElementByID(32871, FALSE);
    ASSERT_NE(preferences, nullptr);
    CRect rect = preferences->GetRect();
    ribbon.ClientToScreen(rect);
    const POINT center = rect.CenterPoint();
    // Entering the button pops any tip; the next move over it starts the delay.
    marlevo::user::InjectMouseMove(center);
    StepTranslated();
    marlevo::user::InjectMouseMove(POINT{center.x + 1, center.y});
    StepTranslated();
    const int initial = tip->GetDelayTime(TTDT_INITIAL);
    for (int waited = 0; waited < 10000 && !tip->IsWindowVisible(); waited += 10) StepTranslated();
    ASSERT_TRUE(tip->IsWindowVisible()) << "shown within 10 s of virtual time (initial delay " << initial << " ms)";
    marlevo::testkit::PumpUntilIdle();
    const std::string name = "main_window_o2007_black_ribbon_tooltip_96";
    const auto picture = HeadlessFrameArea();
    const marlevo::gdi::Region corners = FrameCorners();
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(
        *picture, std::string(MARLEVO_SOURCE_DIR) + "/tests/ui/frame/golden/" + name + ".png", kTolerance, name,
        &corners));
}

// The flat ribbon look in its three styles, headless at 96 DPI: the ribbon
// with its key tips shown (Alt pressed), the Style menu open, and the
// window maximised with the quick access toolbar in the ribbon's caption.
// Tolerance and ignored corners as above.
struct FlatLookCase {
    UINT look;
    const char* style;
};
constexpr FlatLookCase kFlatLookCases[] = {{32840, "o2010_blue"}, {32841, "o2010_silver"}, {32842, "o2010_black"}};

class FlatLookGoldenTest : public Studio2012MenusGoldenTest {
protected:
    bool Matches(const marlevo::gdi::Surface& picture, const std::string& name, const marlevo::gdi::Region* ignored)
    {
        return marlevo::testkit::MatchesGolden(picture,
                                               std::string(MARLEVO_SOURCE_DIR) + "/tests/ui/frame/golden/" + name + ".png",
                                               kTolerance, name, ignored);
    }
    void Redrawn()
    {
        marlevo::testkit::PumpUntilIdle();
        Frame().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        marlevo::testkit::PumpUntilIdle();
    }
};

TEST_P(FlatLookGoldenTest, KeyTipsMenusAndTheMaximisedWindow)
{
    const FlatLookCase& c = kFlatLookCases[GetParam()];
    ShowFrame();
    Frame().SendMessage(WM_COMMAND, c.look, 0);
    Redrawn();
    CKTRibbonBar& ribbon = Frame().Ribbon();
    const marlevo::gdi::Region corners = FrameCorners();

    Frame().SetActiveWindow();
    Frame().SetFocus();
    marlevo::testkit::PressKey(VK_MENU);
    StepTranslated();
    ASSERT_EQ(ribbon.GetKeyTipLevel(), 0) << "the key tips are shown";
    Redrawn();
    EXPECT_TRUE(Matches(*HeadlessFrameArea(), std::string("main_window_") + c.style + "_key_tips_96", &corners));
    marlevo::testkit::PressKey(VK_ESCAPE);
    StepTranslated();
    marlevo::testkit::PressKey(VK_ESCAPE);
    StepTranslated();
    Redrawn();

    const auto styleMenu = ClickedMenuPicture(ribbon.GetTabRowGroup().GetButton(0));
    ASSERT_NE(styleMenu, nullptr) << "the Style menu opened";
    EXPECT_TRUE(Matches(*styleMenu, std::string("style_menu_open_") + c.style + "_96", nullptr));
    Redrawn();

    Frame().ShowWindow(SW_MAXIMIZE);
    Redrawn();
    ASSERT_TRUE(Frame().IsZoomed());
    CRect window;
    Frame().GetWindowRect(window);
    CRect shown;
    shown.IntersectRect(window, CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)));
    EXPECT_TRUE(Matches(*HeadlessArea(shown), std::string("main_window_") + c.style + "_maximized_96", nullptr));
}

// The application menu open over the window, the machine's load at 37 %:
// the application tab stays in place at the start of the tab row, drawn
// over the menu's top, and the menu's one command below it with its whole
// label.
TEST_P(FlatLookGoldenTest, TheApplicationMenuOverTheWindow)
{
    constexpr int kLoad = 37;
    const FlatLookCase& c = kFlatLookCases[GetParam()];
    SetMachineLoad(kLoad);
    ShowFrame();
    Frame().SendMessage(WM_COMMAND, c.look, 0);
    Frame().SetActiveWindow();
    Frame().SetFocus();
    Redrawn();
    CKTRibbonBar& ribbon = Frame().Ribbon();
    CKTBaseRibbonElement* application = ribbon.GetApplicationButton();
    ASSERT_NE(application, nullptr);
    CRect rect = application->GetRect();
    ribbon.ClientToScreen(rect);
    const auto menu = OpenMenuPicture([&] { marlevo::testkit::ClickAt(rect.CenterPoint()); }, true);
    ASSERT_NE(menu, nullptr) << "the application menu opened";
    EXPECT_TRUE(Matches(*menu, std::string("main_window_") + c.style + "_application_menu_96", nullptr));
}

INSTANTIATE_TEST_SUITE_P(Styles, FlatLookGoldenTest, ::testing::Range(0, 3));

// The first window with one input at work: a File Input looping a small
// generated stream of one named service, started automatically. The picture
// is taken once the log shows the input started and the inputs pane lists
// the service, its rows opened. Tolerance: 8 per channel (font edges);
// ignored: the input row's bitrate, right of the input's name (kBitrateCell,
// frame coordinates), which follows the input's pace, and the frame's corners.
constexpr const char* kRunningGoldenName = "main_window_running";
constexpr const char* kServiceName = "Golden One";
constexpr int kAutoStartWaitMs = static_cast<int>(CMainFrame::kAutoStartDelayMs) + 500;
constexpr RECT kBitrateCell{183, 212, 208, 232};

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Runs `work` (the start timer's start-all, dispatched on this thread) while
// another thread moves the virtual clock on once `logPath` holds `line`: the
// start-all's wait after the input is the only one that needs the clock, and
// a clock that ran before would also run out the input's wait for its first
// packet ("Waiting for data....").
// The wait for the line is bounded in real time: past kLogWait the clock runs
// anyway, so that the work ends, and the answer is false.
bool WithClockOnceLogged(const std::string& logPath, const std::string& line, const std::function<void()>& work)
{
    constexpr auto kLogWait = std::chrono::seconds(60);
    const auto deadline = std::chrono::steady_clock::now() + kLogWait;
    std::atomic<bool> done{false};
    std::atomic<bool> timedOut{false};
    std::thread clock([&] {
        bool logged = false;
        while (!done.load()) {
            logged = logged || ReadText(logPath).find(line) != std::string::npos;
            if (!logged && std::chrono::steady_clock::now() > deadline)
                timedOut = true;
            if (logged || timedOut.load())
                marlevo::testkit::HeadlessDesktop::AdvanceTime(1);
            std::this_thread::yield();
        }
    });
    work();
    done = true;
    clock.join();
    return !timedOut.load();
}

std::string RunningGoldenPath()
{
    return std::string(MARLEVO_SOURCE_DIR) + "/tests/ui/frame/golden/" + kRunningGoldenName + ".png";
}

// Two seconds of a small picture and a tone as one service, made once per build folder.
std::string GeneratedStream()
{
    return marlevo::testmaterial::Made(
               std::string("ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=160x120:rate=25:duration=2 ") +
                   "-f lavfi -i sine=frequency=1000:sample_rate=48000:duration=2 -c:v mpeg2video -b:v 400k "
                   "-c:a mp2 -b:a 128k -fflags +bitexact -flags +bitexact -metadata service_name='" +
                   kServiceName + "' -metadata service_provider='Marlevo' -mpegts_service_id 1 -f mpegts {out}",
               ".ts")
        .string();
}

// The stream as the input reads it. The muxer writes the service table ahead
// of the first program association, where a reader still ignores it, so the
// first two packets change places: the association, the service table, then
// the program map. The inputs pane's one tree pass after the program map
// then already names the service (the pane does not rebuild for service
// tables). False when the file is not a whole number of packets or does not
// begin so.
bool WriteWithServiceTableFirst(const std::string& from, const std::string& to)
{
    constexpr size_t kPacket = 188;
    std::string bytes = ReadText(from);
    const auto pidAt = [&bytes](size_t packet) {
        return ((static_cast<unsigned char>(bytes[packet * kPacket + 1]) & 0x1F) << 8) |
               static_cast<unsigned char>(bytes[packet * kPacket + 2]);
    };
    if (bytes.size() < 2 * kPacket || bytes.size() % kPacket != 0 || pidAt(0) != 0x11 || pidAt(1) != 0x00)
        return false;
    std::swap_ranges(bytes.begin(), bytes.begin() + kPacket, bytes.begin() + kPacket);
    std::ofstream out(to, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

class RunningGoldenTest : public GoldenTest {
protected:
    // The looping input, started by the window itself a moment after it opens.
    bool AddLoopingInput()
    {
        const std::string generated = GeneratedStream();
        const std::string stream = Folder().File("golden-one.ts");
        if (generated.empty() || !WriteWithServiceTableFirst(generated, stream))
            return false;
        auto input = std::make_unique<CTSInputContainer>(nullptr, kServiceName);
        input->m_id = 1;
        input->m_pluginName = "File Input";
        std::snprintf(input->m_deviceParameters.szLastTSFile, kDevicePathTextSize, "%s", stream.c_str());
        input->m_deviceParameters.Looped = 1;
        {
            CLockHold lock(App().ListsLock());
            App().Inputs().push_back(std::move(input));
        }
        App().Settings().m_autoStartInputDevice = 1;
        plugintest::SetCommonFilesDir(plugintest::ProjectPluginRoot());  // the program's own input plug-ins
        return true;
    }
    // The input's item in the inputs pane lists the service by its name (the
    // program and service tables read, and a tree pass made since).
    bool ServiceListed()
    {
        CInputBar& pane = Frame().InputsPane();
        CLockHold lock(App().ListsLock());
        const HTREEITEM item = pane.ItemOf(App().Inputs().front().get());
        const HTREEITEM program = item != nullptr ? pane.Tree().GetChildItem(item) : nullptr;
        return program != nullptr && std::string(pane.Tree().GetItemText(program)).find(kServiceName) != std::string::npos;
    }
    // Moves the clock on until the log file holds the start and the inputs
    // pane lists the service under the input (the first PAT and PMT of a
    // stream log nothing; the pane shows what its tables hold). The input's
    // thread reads in real time between the clock's steps, so the wait is
    // bounded in real time.
    bool WaitForTheRunningInput()
    {
        const std::string path = HostPath(Frame().LogFilePath().c_str());
        const std::string started = std::string("Input: ") + kServiceName + " Started";
        if (!WithClockOnceLogged(path, started, [] { Advance(kAutoStartWaitMs); })) {
            ADD_FAILURE() << "the log never said \"" << started << "\" within a minute";
            return false;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        bool running = false;
        while (App().IsStarted() && !running && std::chrono::steady_clock::now() < deadline) {
            running = ReadText(path).find(started) != std::string::npos && ServiceListed();
            Advance(10);
        }
        if (!running)
            return false;
        // The operator opens the input's and the service's rows.
        CInputBar& pane = Frame().InputsPane();
        pane.SendMessage(WM_COMMAND, panecmd::kExpandAllInputs, 0);
        pane.Tree().Expand(pane.Tree().GetChildItem(pane.ItemOf(App().Inputs().front().get())), TVE_EXPAND);
        Frame().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        marlevo::testkit::PumpUntilIdle();
        return true;
    }
};

TEST_F(RunningGoldenTest, TheWindowWithARunningInputOnAnXServer)
{
    marlevo::testing::XvfbServer server(1280, 800, 96);
    if (!server.problem().empty())
        GTEST_SKIP() << server.problem();
    ASSERT_TRUE(AddLoopingInput()) << "ffmpeg could not make the stream, or it begins otherwise";
    ASSERT_TRUE(marlevo::x11::StartX11Display(server.name().c_str()));
    ShowFrame();
    ASSERT_TRUE(WaitForTheRunningInput());
    ASSERT_TRUE(marlevo::x11::FlushX11Display());
    const auto picture = server.RootArea(RECT{0, 0, kFrameWidth, kFrameHeight});
    ASSERT_NE(picture, nullptr);
    marlevo::gdi::Region varying = FrameCorners();
    varying.unite(marlevo::gdi::Region(kBitrateCell));
    EXPECT_TRUE(
        marlevo::testkit::MatchesGolden(*picture, RunningGoldenPath(), kTolerance, kRunningGoldenName, &varying));
    App().StopAll();
    m_frame.reset();
    marlevo::x11::StopX11Display();
}

TEST_F(RunningGoldenTest, TheSameWindowWithARunningInputShownHeadless)
{
    ASSERT_TRUE(AddLoopingInput()) << "ffmpeg could not make the stream, or it begins otherwise";
    ShowFrame();
    ASSERT_TRUE(WaitForTheRunningInput());
    const auto picture = HeadlessFrameArea();
    marlevo::gdi::Region varying = FrameCorners();
    varying.unite(marlevo::gdi::Region(kBitrateCell));
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(*picture, RunningGoldenPath(), kTolerance,
                                                std::string(kRunningGoldenName) + "_headless", &varying));
}

}  // namespace
}  // namespace frametest
