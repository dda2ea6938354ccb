// The program as a black box on a private X server: it maps one top-level
// window titled "Marlevo"; a close request from the X side ends it with exit
// code 0 after the layout is in its registry file; a second run puts the
// window where the first one left it; a look picked from the ribbon's
// "Style" menu with the mouse is the look of the next run.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iomanip>
#include <initializer_list>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/Png.h"
#include "platform/gdi/Region.h"
#include "platform/testkit/ImageCompare.h"
#include "tests/ui/frame/ProgramOnX.h"

namespace {

using namespace programonx;
using marlevo::testing::ClickAtOnX;
using marlevo::testing::PressKeyOnX;

// The root areas once looks 100 ms apart showed the same pixels in every one
// of them for a second and a half (the program paints on its own, and its idle
// pass, which marks the ribbon's and the bars' states, follows its one-second
// timer at the latest); empty when they never settle within the limit.
std::vector<std::shared_ptr<marlevo::gdi::Surface>> SettledAreas(const marlevo::testing::XvfbServer& server,
                                                                 const std::vector<RECT>& areas)
{
    std::vector<std::shared_ptr<marlevo::gdi::Surface>> last(areas.size());
    int same = 0;
    const bool settled = WaitFor([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        bool unchanged = true;
        for (size_t i = 0; i < areas.size(); ++i) {
            auto now = server.RootArea(areas[i]);
            if (now == nullptr)
                return false;
            unchanged = unchanged && last[i] != nullptr &&
                        marlevo::testkit::CompareImages(*now, *last[i], 0).mismatches == 0;
            last[i] = now;
        }
        same = unchanged ? same + 1 : 0;
        return same >= 15;
    });
    return settled ? last : decltype(last)();
}

std::shared_ptr<marlevo::gdi::Surface> SettledArea(const marlevo::testing::XvfbServer& server, const RECT& area)
{
    const auto settled = SettledAreas(server, {area});
    return settled.empty() ? nullptr : settled.front();
}

std::string XGoldenPath(const std::string& name)
{
    return std::string(MARLEVO_SOURCE_DIR) + "/tests/ui/frame/golden/" + name + ".png";
}

// The main window's rectangle as the registry file stores it (four
// little-endian 32-bit values after "MainWindowRect"=hex:); all zero when absent.
RECT StoredWindowRect(const std::string& registry)
{
    RECT rect{};
    const std::string key = "\"MainWindowRect\"=hex:";
    const size_t at = registry.find(key);
    if (at == std::string::npos)
        return rect;
    std::istringstream bytes(registry.substr(at + key.size(), 16 * 3));
    LONG values[4] = {};
    for (int i = 0; i < 16; ++i) {
        std::string hex;
        if (!std::getline(bytes, hex, ','))
            return RECT{};
        values[i / 4] |= LONG(std::stoul(hex, nullptr, 16) << (8 * (i % 4)));
    }
    return RECT{values[0], values[1], values[2], values[3]};
}

class MainWindowOnXTest : public ProgramOnXTest {
protected:
    // What the last run stored is the place the window was given.
    void ExpectStored(const XRectangle& place)
    {
        const RECT stored = StoredWindowRect(ReadFile(Registry()));
        EXPECT_EQ(stored.left, place.x);
        EXPECT_EQ(stored.top, place.y);
        EXPECT_EQ(stored.right - stored.left, place.width);
        EXPECT_EQ(stored.bottom - stored.top, place.height) << Console();
    }
    // The program may map its window before it restores the saved placement: the
    // window is given the time to get there before its place is compared.
    void ExpectPlaced(Window window, const XRectangle& place)
    {
        WaitFor([&] { return Placed(window, place); });
        const XWindowAttributes placed = Attributes(m_server.display(), window);
        EXPECT_EQ(placed.x, place.x);
        EXPECT_EQ(placed.y, place.y);
        EXPECT_EQ(placed.width, place.width);
        EXPECT_EQ(placed.height, place.height);
    }
};

// A close request from the X side ends the run with the window's place and
// the layout in the registry file. The headless desktop is larger than this
// server: a placement taken from a window never shown would not fit here and
// would replace the operator's, so a headless run in between leaves it, and
// the next shown run puts the window back there.
TEST_F(MainWindowOnXTest, ThePlacementOfTheShownWindowComesBackAfterAHeadlessRunInBetween)
{
    const XRectangle place{120, 90, 900, 640};
    RunShown([&](Window window) { Place(window, place); });
    ExpectStored(place);
    const std::string shown = ReadFile(Registry());
    EXPECT_NE(shown.find("\\Marlevo\\LastLayout]"), std::string::npos) << "the layout is in the registry file";
    RunHeadless();
    const std::string afterHeadless = ReadFile(Registry());
    const auto placement = [](const std::string& text) {
        const size_t at = text.find("LastLayout\\WindowPlacement]");
        return at == std::string::npos ? std::string() : text.substr(at, text.find("\n[", at) - at);
    };
    ASSERT_FALSE(placement(shown).empty()) << shown;
    EXPECT_EQ(placement(afterHeadless), placement(shown));

    RunShown([&](Window window) { ExpectPlaced(window, place); });
}

// At 96 DPI with the window at the top left, 1200 x 640, in the default
// Office 2007 black look: the log pane's toolbar shows its checked buttons
// with their counters and images; the "Style" drop-down at the tab row's
// right end is clicked, its menu shows the four colour styles and, below a
// separator, the Visual Studio 2010 look; a click on the fourth item ("&Aqua
// Theme") switches the look; the registry file holds its id after closing,
// and the next run opens in it. Pictures: the open menu and the ribbon's
// strip of the window (no clock or log text in it), tolerance 8 per channel
// (font edges); ignored: the frame's rounded top corners (4 x 4 pixels), which
// show whatever lies below on the X server. The first run, without a saved ribbon state, and the
// next show the same quick access toolbar.
constexpr XRectangle kStylePlace{0, 0, 1200, 640};
constexpr int kStyleButtonX = 1096;  // the "Style" drop-down in the tab row, window coordinates
constexpr int kStyleButtonY = 42;
constexpr RECT kRibbonStrip{0, 0, 1200, 170};
constexpr RECT kLogToolbar{0, 480, 240, 507};  // its three buttons with the counters
// The Style menu at 96 DPI: a one-pixel border, items 22 pixels high, the
// separator 8; the middle of the fourth item and of the one below the separator.
constexpr int kMenuBorder = 1, kMenuItemHeight = 22, kMenuSeparatorHeight = 8;
constexpr int kAquaItemY = kMenuBorder + 3 * kMenuItemHeight + kMenuItemHeight / 2;
constexpr int kStudio2010ItemY = kMenuBorder + 4 * kMenuItemHeight + kMenuSeparatorHeight + kMenuItemHeight / 2;
// "Visual Studio 2012 &Dark", two items below it; "Office &2010 B&lack", the last.
constexpr int kStudio2012DarkItemY = kStudio2010ItemY + 2 * kMenuItemHeight;
constexpr int kOffice2010BlackItemY = kStudio2010ItemY + 6 * kMenuItemHeight;
constexpr int kPictureTolerance = 8;
// The Inputs pane's caption drop-down at 96 DPI, window coordinates.
constexpr int kInputsMenuButtonX = 158, kInputsMenuButtonY = 156;

const marlevo::gdi::Region& RoundedCorners()
{
    static const marlevo::gdi::Region corners =
        marlevo::gdi::Region::fromRects({RECT{0, 0, 4, 4}, RECT{kStylePlace.width - 4, 0, kStylePlace.width, 4}});
    return corners;
}

// In the Visual Studio 2010 look the Outputs pane's caption drop-down, and
// its pin button that lies under the mouse after a pick from the Style
// menu, show lit in one run and not in the next: they are left out of the
// look's strip.
const marlevo::gdi::Region& StudioVaryingParts()
{
    static const marlevo::gdi::Region parts = marlevo::gdi::Region::fromRects(
        {RECT{1130, 146, 1172, 166}, RECT{0, 0, 4, 4}, RECT{kStylePlace.width - 4, 0, kStylePlace.width, 4}});
    return parts;
}

// The top-level windows mapped since `before` was taken, bottom to top.
std::vector<Window> NewWindows(Display* display, const std::vector<Window>& before)
{
    std::vector<Window> shown;
    for (const Window window : MappedWindows(display))
        if (std::find(before.begin(), before.end(), window) == before.end())
            shown.push_back(window);
    return shown;
}

// The root area the windows cover together.
RECT AreaOf(Display* display, const std::vector<Window>& windows)
{
    RECT area{0, 0, 0, 0};
    for (const Window window : windows) {
        const XWindowAttributes placed = Attributes(display, window);
        const RECT one{placed.x, placed.y, placed.x + placed.width, placed.y + placed.height};
        ::UnionRect(&area, &area, &one);
    }
    return area;
}

// Clicks at a point of the window (window coordinates) and waits for the
// menu it opens to be drawn; golden: the open menu's picture, when named,
// with the shadow the menu casts from a window of its own (mapped with it,
// just after it). 0 when no menu opened.
Window OpenMenuByClick(const marlevo::testing::XvfbServer& server, int x, int y, const char* golden)
{
    Display* display = server.display();
    const std::vector<Window> before = MappedWindows(display);
    ClickAtOnX(display, kStylePlace.x + x, kStylePlace.y + y);
    EXPECT_TRUE(WaitFor([&] { return !NewWindows(display, before).empty(); })) << "the menu opens under the button";
    if (NewWindows(display, before).empty()) return 0;
    RECT area = AreaOf(display, NewWindows(display, before));
    auto opened = SettledArea(server, area);
    const std::vector<Window> shown = NewWindows(display, before);
    if (shown.empty()) return 0;
    if (const RECT whole = AreaOf(display, shown); !::EqualRect(&whole, &area)) {
        area = whole;
        opened = SettledArea(server, area);
    }
    EXPECT_NE(opened, nullptr);
    if (opened != nullptr && golden != nullptr)
        EXPECT_TRUE(marlevo::testkit::MatchesGolden(*opened, XGoldenPath(golden), kPictureTolerance, golden));
    return shown.back();  // the menu lies above its shadow
}

// Opens the Style menu with the mouse and clicks the item at the height
// given from the menu's top once the menu is drawn (drawn before it is
// clicked); golden: the open menu's picture, when named.
void PickFromStyleMenu(const marlevo::testing::XvfbServer& server, int itemY, const char* golden)
{
    Display* display = server.display();
    const Window menu = OpenMenuByClick(server, kStyleButtonX, kStyleButtonY, golden);
    ASSERT_NE(menu, 0u);
    const XWindowAttributes placed = Attributes(display, menu);
    ClickAtOnX(display, placed.x + placed.width / 2, placed.y + itemY);
    EXPECT_TRUE(Unmaps(display, menu)) << "the menu closes";
}

// The looks picked in turn, each stored and opening the next run: the
// fourth colour style from the default look (stored as 32834), then the
// Visual Studio 2010 look from below the Style menu's separator (32836), then
// the 2012 look's dark style (32838). Each next run starts from a registry
// file that holds just the look the pick stored. Pictures: the ribbon's strip
// as above; in the studio looks ignored also the Outputs pane's caption drop-down.
// A run that opens in a stored look and a run that picks the next one are
// cases of their own.
TEST_F(MainWindowOnXTest, TheFourthColourStylePickedFromTheStyleMenuIsStored)
{
    RunShown([&](Window window) {
        Place(window, kStylePlace);
        // The log pane's toolbar after the idle pass marked its buttons checked.
        const auto settled = SettledAreas(m_server, {kRibbonStrip, kLogToolbar});
        ASSERT_EQ(settled.size(), 2u);
        const auto& black = settled[0];
        EXPECT_TRUE(marlevo::testkit::MatchesGolden(*settled[1], XGoldenPath("log_toolbar_on_x"), kPictureTolerance,
                                                    "log_toolbar_on_x"));
        PickFromStyleMenu(m_server, kAquaItemY, "style_menu_open");
        const auto chosen = SettledArea(m_server, kRibbonStrip);
        ASSERT_NE(chosen, nullptr);
        EXPECT_GT(marlevo::testkit::CompareImages(*chosen, *black, kPictureTolerance).mismatches, 0)
            << "the look changed";
        EXPECT_TRUE(marlevo::testkit::MatchesGolden(*chosen, XGoldenPath("style_aqua_ribbon"), kPictureTolerance,
                                                    "style_aqua_ribbon_chosen", &RoundedCorners()));
    });
    const std::string registry = ReadFile(Registry());
    EXPECT_NE(registry.find("\"ApplicationLook\"=dword:00008042"), std::string::npos) << registry;
}

TEST_F(MainWindowOnXTest, AStoredColourStyleIsTheLookOfTheNextRun)
{
    WriteFile(Registry(), RegistryWithLook(0x8042));
    RunShown([&](Window window) {
        Place(window, kStylePlace);
        const auto next = SettledArea(m_server, kRibbonStrip);
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(marlevo::testkit::MatchesGolden(*next, XGoldenPath("style_aqua_ribbon"), kPictureTolerance,
                                                    "style_aqua_ribbon_next_run", &RoundedCorners()));
    });
}

TEST_F(MainWindowOnXTest, TheStudio2010LookPickedInAStoredColourStyleIsStored)
{
    WriteFile(Registry(), RegistryWithLook(0x8042));
    RunShown([&](Window window) {
        Place(window, kStylePlace);
        ASSERT_NE(SettledArea(m_server, kRibbonStrip), nullptr);
        PickFromStyleMenu(m_server, kStudio2010ItemY, nullptr);
        const auto chosen = SettledArea(m_server, kRibbonStrip);
        ASSERT_NE(chosen, nullptr);
        EXPECT_TRUE(marlevo::testkit::MatchesGolden(*chosen, XGoldenPath("style_vs2010_ribbon"), kPictureTolerance,
                                                    "style_vs2010_ribbon_chosen", &StudioVaryingParts()));
    });
    const std::string studioRegistry = ReadFile(Registry());
    EXPECT_NE(studioRegistry.find("\"ApplicationLook\"=dword:00008044"), std::string::npos) << studioRegistry;
}

TEST_F(MainWindowOnXTest, TheStoredStudio2010LookIsTheLookOfTheNextRunAndMarkedInTheStyleMenu)
{
    WriteFile(Registry(), RegistryWithLook(0x8044));
    RunShown([&](Window window) {
        Place(window, kStylePlace);
        const auto next = SettledArea(m_server, kRibbonStrip);
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(marlevo::testkit::MatchesGolden(*next, XGoldenPath("style_vs2010_ribbon"), kPictureTolerance,
                                                    "style_vs2010_ribbon_next_run", &StudioVaryingParts()));
        // The Style menu in this look, its item marked; picked again, the look stays.
        PickFromStyleMenu(m_server, kStudio2010ItemY, "style_menu_open_vs2010");
    });
    const std::string registry = ReadFile(Registry());
    EXPECT_NE(registry.find("\"ApplicationLook\"=dword:00008044"), std::string::npos) << registry;
}

TEST_F(MainWindowOnXTest, The2012DarkStylePickedInTheStoredStudio2010LookIsStored)
{
    WriteFile(Registry(), RegistryWithLook(0x8044));
    RunShown([&](Window window) {
        Place(window, kStylePlace);
        ASSERT_NE(SettledArea(m_server, kRibbonStrip), nullptr);
        // The Inputs pane's caption drop-down opens the pane's menu in this
        // look; Escape closes it.
        const Window paneMenu = OpenMenuByClick(m_server, kInputsMenuButtonX, kInputsMenuButtonY,
                                                "pane_menu_open_vs2010");
        ASSERT_NE(paneMenu, 0u);
        EXPECT_LT(Attributes(m_server.display(), paneMenu).x, kStylePlace.x + kInputsMenuButtonX + 40)
            << "the menu opens under the Inputs pane's button";
        PressKeyOnX(m_server.display(), XK_Escape);
        EXPECT_TRUE(Unmaps(m_server.display(), paneMenu)) << "the pane's menu closes";
        PickFromStyleMenu(m_server, kStudio2012DarkItemY, nullptr);
        const auto dark = SettledArea(m_server, kRibbonStrip);
        ASSERT_NE(dark, nullptr);
        // The press on its caption button gave the Inputs pane the focus:
        // its caption is drawn active.
        EXPECT_TRUE(marlevo::testkit::MatchesGolden(*dark, XGoldenPath("style_vs2012_dark_ribbon_inputs_active"),
                                                    kPictureTolerance, "style_vs2012_dark_ribbon_chosen",
                                                    &StudioVaryingParts()));
    });
    const std::string darkRegistry = ReadFile(Registry());
    EXPECT_NE(darkRegistry.find("\"ApplicationLook\"=dword:00008046"), std::string::npos) << darkRegistry;
}

TEST_F(MainWindowOnXTest, TheStored2012DarkStyleIsTheLookOfTheNextRun)
{
    WriteFile(Registry(), RegistryWithLook(0x8046));
    RunShown([&](Window window) {
        Place(window, kStylePlace);
        const auto next = SettledArea(m_server, kRibbonStrip);
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(marlevo::testkit::MatchesGolden(*next, XGoldenPath("style_vs2012_dark_ribbon"), kPictureTolerance,
                                                    "style_vs2012_dark_ribbon_next_run", &StudioVaryingParts()));
    });
}

// The Office 2010 look's black style (32842), the last item of the Style
// menu, picked with the mouse from the default look: the ribbon's strip in
// that style, its id in the registry file after closing, the next run in
// it with the item marked in the Style menu (picked again, the look stays).
// Pictures as above.
TEST_F(MainWindowOnXTest, AnOffice2010StylePickedFromTheStyleMenuIsStored)
{
    RunShown([&](Window window) {
        Place(window, kStylePlace);
        ASSERT_NE(SettledArea(m_server, kRibbonStrip), nullptr);
        PickFromStyleMenu(m_server, kOffice2010BlackItemY, nullptr);
        const auto flat = SettledArea(m_server, kRibbonStrip);
        ASSERT_NE(flat, nullptr);
        EXPECT_TRUE(marlevo::testkit::MatchesGolden(*flat, XGoldenPath("style_o2010_black_ribbon"), kPictureTolerance,
                                                    "style_o2010_black_ribbon_chosen", &RoundedCorners()));
    });
    const std::string registry = ReadFile(Registry());
    EXPECT_NE(registry.find("\"ApplicationLook\"=dword:0000804a"), std::string::npos) << registry;
}

TEST_F(MainWindowOnXTest, AStoredOffice2010StyleIsTheLookOfTheNextRunAndMarkedInTheStyleMenu)
{
    WriteFile(Registry(), RegistryWithLook(0x804a));
    RunShown([&](Window window) {
        Place(window, kStylePlace);
        const auto next = SettledArea(m_server, kRibbonStrip);
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(marlevo::testkit::MatchesGolden(*next, XGoldenPath("style_o2010_black_ribbon"), kPictureTolerance,
                                                    "style_o2010_black_ribbon_next_run", &RoundedCorners()));
        PickFromStyleMenu(m_server, kOffice2010BlackItemY, "style_menu_open_o2010_black");
        const auto again = SettledArea(m_server, kRibbonStrip);
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(marlevo::testkit::MatchesGolden(*again, XGoldenPath("style_o2010_black_ribbon"), kPictureTolerance,
                                                    "style_o2010_black_ribbon_picked_again", &RoundedCorners()));
    });
}

// The seven looks of the Style menu the tests above do not picture, picked
// with the mouse one after another, each from the one before: the Office
// 2007 blue, silver and black styles (black, the default, picked back from
// silver), the 2012 look's light and blue styles and the Office 2010 blue
// and silver styles. Each look's strip of the window, pictured as above; the
// registry file holds the last one picked.
struct LookPick {
    int itemY;  // from the Style menu's top
    const char* golden;
};

constexpr int StyleMenuItemY(int index)
{
    return kMenuBorder + index * kMenuItemHeight + kMenuItemHeight / 2;
}

class StyleMenuLooksOnXTest : public MainWindowOnXTest {
protected:
    // Picks each look in turn in one run; the registry then holds `lastId`.
    void PickEach(std::initializer_list<LookPick> picks, unsigned long lastId)
    {
        RunShown([&](Window window) {
            Place(window, kStylePlace);
            ASSERT_NE(SettledArea(m_server, kRibbonStrip), nullptr);
            for (const LookPick& pick : picks) {
                SCOPED_TRACE(pick.golden);
                PickFromStyleMenu(m_server, pick.itemY, nullptr);
                const auto strip = SettledArea(m_server, kRibbonStrip);
                ASSERT_NE(strip, nullptr);
                EXPECT_TRUE(marlevo::testkit::MatchesGolden(*strip, XGoldenPath(pick.golden), kPictureTolerance,
                                                            pick.golden, &StudioVaryingParts()));
            }
        });
        std::ostringstream stored;
        stored << "\"ApplicationLook\"=dword:" << std::hex << std::setw(8) << std::setfill('0') << lastId;
        const std::string registry = ReadFile(Registry());
        EXPECT_NE(registry.find(stored.str()), std::string::npos) << registry;
    }
};

TEST_F(StyleMenuLooksOnXTest, TheOffice2007BlueSilverAndBlackStylesAreDrawnWhenPicked)
{
    PickEach({{StyleMenuItemY(0), "style_o2007_blue_ribbon"},
              {StyleMenuItemY(2), "style_o2007_silver_ribbon"},
              {StyleMenuItemY(1), "style_o2007_black_ribbon"}},
             0x8040);
}

TEST_F(StyleMenuLooksOnXTest, The2012LightAndBlueStylesAreDrawnWhenPicked)
{
    PickEach({{kStudio2010ItemY + 1 * kMenuItemHeight, "style_vs2012_light_ribbon"},
              {kStudio2010ItemY + 3 * kMenuItemHeight, "style_vs2012_blue_ribbon"}},
             0x8047);
}

TEST_F(StyleMenuLooksOnXTest, TheOffice2010BlueAndSilverStylesAreDrawnWhenPicked)
{
    PickEach({{kStudio2010ItemY + 4 * kMenuItemHeight, "style_o2010_blue_ribbon"},
              {kStudio2010ItemY + 5 * kMenuItemHeight, "style_o2010_silver_ribbon"}},
             0x8049);
}

// The cases that work the running window and leave it as they found it
// (every sheet, dialog and menu closed again) share one run in the default look.
class RunningMainWindowOnXTest : public SharedProgramOnXTest {};

// The operator enters the ribbon with Alt (or F10), moves along it with the
// arrows (or Tab) and runs "Preferences" with Enter: its sheet opens;
// Escape closes it again.
TEST_F(RunningMainWindowOnXTest, TheRibbonFromTheKeyboardRunsACommand)
{
    Display* display = m_server.display();
    {
        const Window window = SharedWindow();
        Place(window, kStylePlace);
        ASSERT_NE(SettledArea(m_server, kRibbonStrip), nullptr);
        // The monitor view takes the click: the window is the one the keys go to.
        ClickAtOnX(display, kStylePlace.width / 2, kStylePlace.height / 2);
        for (const KeySym enter : {XK_Alt_L, XK_F10}) {
            const std::vector<Window> before = MappedWindows(display);
            // Alt: Down from the active tab to the first check box, Right to
            // the next group's "Preferences"; F10: Down, then Tab past the
            // three check boxes to it.
            std::vector<KeySym> keys{enter, XK_Down, XK_Right};
            if (enter == XK_F10)
                keys = {enter, XK_Down, XK_Tab, XK_Tab, XK_Tab};
            keys.push_back(XK_Return);
            for (const KeySym key : keys)
                PressKeyOnX(display, key);
            const Window sheet = NewWindowNamed(display, before, "Preferences");
            ASSERT_NE(sheet, 0u) << "the sheet opens";
            PressKeyOnX(display, XK_Escape);
            EXPECT_TRUE(Unmaps(display, sheet)) << "the sheet closes";
        }
    }
}

// "Add Input" on the ribbon opens "Configure Input" centred over the main
// window; the picture shows it there.
constexpr XRectangle kOwnerPlace{100, 60, 1000, 680};
constexpr int kAddInputX = 258;  // the "Add Input" button, window coordinates
constexpr int kAddInputY = 68;

TEST_F(RunningMainWindowOnXTest, ConfigureInputOpensCentredOverTheMainWindow)
{
    Display* display = m_server.display();
    {
        const Window window = SharedWindow();
        Place(window, kOwnerPlace);
        ASSERT_NE(SettledArea(m_server, RECT{kOwnerPlace.x, kOwnerPlace.y, kOwnerPlace.x + kOwnerPlace.width,
                                             kOwnerPlace.y + 170}),
                  nullptr);
        const std::vector<Window> before = MappedWindows(display);
        ClickAtOnX(display, kOwnerPlace.x + kAddInputX, kOwnerPlace.y + kAddInputY);
        const Window dialog = NewWindowNamed(display, before, "Configure Input");
        ASSERT_NE(dialog, 0u) << "the dialog opens";
        const XWindowAttributes placed = Attributes(display, dialog);
        EXPECT_NEAR(placed.x + placed.width / 2, kOwnerPlace.x + kOwnerPlace.width / 2, 1);
        EXPECT_NEAR(placed.y + placed.height / 2, kOwnerPlace.y + kOwnerPlace.height / 2, 1);
        const auto opened = SettledArea(m_server, RECT{placed.x, placed.y, placed.x + placed.width,
                                                       placed.y + placed.height});
        ASSERT_NE(opened, nullptr);
        EXPECT_TRUE(marlevo::testkit::MatchesGolden(*opened, XGoldenPath("configure_input_on_x"), kPictureTolerance,
                                                    "configure_input_on_x"));
        // The whole screen, the dialog over its owner, for the reader.
        if (const auto screen = m_server.RootArea(RECT{0, 0, kServerWidth, kServerHeight}))
            marlevo::display::WritePng(*screen, marlevo::testkit::TestOutputFolder() + "/configure_input_over_owner.png",
                                       false);
        PressKeyOnX(display, XK_Escape);
        EXPECT_TRUE(Unmaps(display, dialog)) << "the dialog closes";
    }
}

}  // namespace
