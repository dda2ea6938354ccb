// Images, hot areas and links of the tips.
#include <dlfcn.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "HtmlTestSupport.h"
#include "controls/html/HtmlLinkShell.h"

#include <shellapi.h>
#include "platform/base/SystemProfile.h"
#include "platform/base/SystemProfileCursors.h"
#include "platform/base/VirtualModules.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/RecordingCanvas.h"

using marlevo::testkit::PixelOf;

// Runs markup through a drawer and checks what comes out: the measured size, canvas pixels, link
// areas, window messages and recorded shell launches. A scene pairs a drawer with a canvas;
// measuring fixes the size, drawing paints, and a redraw repeats the painting after a hover or an
// animation tick has changed the drawer's state. Measured sizes carry one extra pixel, so an
// 8-pixel image gives 9. Refusals are shown by comparison: markup with a refused image must
// measure the same as its text alone. Several tests change shared state, such as the resource
// handle, the system profile or launch recording, and put it back before they end.
HINSTANCE MarlevoResources_htmltest();

namespace {

constexpr int kMasked = 200, kStrip = 201, kIcon = 300;
// Ends in a slash, so file names are appended directly; used bare it names the directory itself,
// which FilesAreReadOnlyWhenRegular relies on.
const std::string kFixtures = std::string(MARLEVO_SOURCE_DIR) + "/tests/controls/html/fixtures/";

// Gives the handle as a decimal number, the form the tests put into a "handle=" attribute; the
// attribute reads hexadecimal such as 0x1234 as well.
std::string HandleText(HGDIOBJ handle)
{
    return std::to_string(reinterpret_cast<UINT_PTR>(handle));
}

// A drawer whose "iddll" images come from the tests' own resource module.
struct ImageScene : htmltest::Scene {
    // The default background is opaque grey. The canvas reports colours without the alpha byte, so
    // an unpainted pixel reads 0xC0C0C0.
    ImageScene(int width = 120, int height = 60, uint32_t background = 0xFFC0C0C0u) : Scene(width, height, background)
    {
        // The drawer belongs to the base scene, so it exists by now. The module must be set before
        // the first pass, since "iddll" numbers are looked up in it.
        drawer.m_resourceModule = MarlevoResources_htmltest();
    }
};

TEST(HtmlImages, AttributesAreReadInAnyOrder)
{
    htmltest::Scene scene(10, 10);
    // The drawer reads lengths on the DC of its last pass, so an empty pass comes before the
    // attributes are parsed directly.
    scene.measure("");
    CHtmlImage image;
    // The order matters in one place: hotstyle stands before style, so the value read for it is
    // replaced when style is reached.
    scene.drawer.ParseImageAttributes("index=3 idres=7 iddll=8 handle=0x1234 cx=16 cy=12 width=50% height=20 "
                                      "speed=5 hotstyle=g style=dls mask=#00FF00 file='a b.bmp' srcdll=x.dll",
                                      image);
    EXPECT_EQ(image.index, 3);
    EXPECT_EQ(image.resourceId, 7);
    EXPECT_EQ(image.moduleResourceId, 8);
    EXPECT_EQ(image.handle, 0x1234u);
    EXPECT_EQ(image.frameWidth, 16);
    EXPECT_EQ(image.frameHeight, 12);
    // A percentage is kept as the bare number plus a flag: "50%" gives 50 and 1, while the plain
    // "20" of the height gives 20 and 0.
    EXPECT_EQ(image.width, 50);
    EXPECT_EQ(image.widthPercent, 1);
    EXPECT_EQ(image.height, 20);
    EXPECT_EQ(image.heightPercent, 0);
    EXPECT_EQ(image.speed, 5);
    EXPECT_EQ(image.style, 0x0002 | 0x0004 | 0x0200) << "s is the gradient shadow while the drawer's flag is set";
    EXPECT_EQ(image.hotStyle, image.style) << "a later style replaces the hot style too";
    EXPECT_EQ(image.maskFlag, 1);
    EXPECT_EQ(image.maskColor, RGB(0, 255, 0));
    EXPECT_EQ(image.file, "a b.bmp");
    EXPECT_EQ(image.module, "x.dll");
    // With both offsets zero the letter s adds no shadow bit. In "sxg" that leaves g alone, hence
    // 0x0001.
    scene.drawer.m_shadowOffsetX = scene.drawer.m_shadowOffsetY = 0;
    CHtmlImage flat;
    scene.drawer.ParseImageAttributes("style=sxg", flat);
    EXPECT_EQ(flat.style, 0x0001) << "no shadow without an offset; unknown letters ignored";
}

TEST(HtmlImages, MagentaMaskIsTransparentAndNoMaskIsOpaque)
{
    ImageScene masked, opaque;
    masked.draw("<bmp iddll=200 mask=#FF00FF>");
    opaque.draw("<bmp iddll=200>");
    // The bitmap is 8 pixels wide and the measured size adds one.
    EXPECT_EQ(masked.size.cx, 9);
    // The corner pixel is magenta in the bitmap and (3, 3) is part of its picture, so the same two
    // points tell a masked drawing from an opaque one.
    EXPECT_EQ(masked.canvas.rgb(0, 0), 0xC0C0C0u) << "the background shows through the magenta";
    EXPECT_EQ(masked.canvas.rgb(3, 3), 0x2040C0u);
    EXPECT_EQ(opaque.canvas.rgb(0, 0), 0xFF00FFu) << "without a mask every pixel is painted";
    EXPECT_EQ(opaque.canvas.rgb(3, 3), 0x2040C0u);
}

TEST(HtmlImages, ImageSizesInPercentAndPixels)
{
    ImageScene scene;
    scene.draw("<bmp iddll=200 width=200% height=12>");
    // 200% of the bitmap's 8 pixels is 16, plus 1 gives 17. The height of 12 is in pixels and
    // gives 13.
    EXPECT_EQ(scene.size.cx, 17);
    EXPECT_EQ(scene.size.cy, 13);
    scene.draw("<bmp iddll=200 width=5000>");
    EXPECT_EQ(scene.size.cx, 0) << "an image wider than 4096 pixels takes no room";
}

TEST(HtmlImages, IconAtHalfTheSystemSize)
{
    // The sizes expected below rest on a 32-pixel system icon: half is 16, measured as 17, and the
    // whole is measured as 33.
    ASSERT_EQ(GetSystemMetrics(SM_CXICON), 32);
    ImageScene scene;
    // "idres" is looked up through the current resource handle, unlike "iddll", which uses the
    // drawer's own module. The handle is shared by the whole test program, so the old one is kept
    // and put back at the end.
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(MarlevoResources_htmltest());
    scene.measure("<icon idres=300 width=50% height=50%>");
    EXPECT_EQ(scene.size.cx, 17) << "16 pixels wide";
    scene.measure("<icon iddll=300>");
    EXPECT_EQ(scene.size.cx, 33);
    AfxSetResourceHandle(previous);
}

TEST(HtmlImages, StripFramesAndIndexOutsideTheStrip)
{
    // The colours of the four frames in strip order. Point (8, 8) lies well inside a 16-pixel
    // frame, so it shows which frame was taken.
    const uint32_t frames[] = {0xFF0000u, 0x00FF00u, 0x0000FFu, 0x000000u};
    for (int index = 0; index < 4; ++index) {
        ImageScene scene;
        scene.draw("<ilst iddll=201 index=" + std::to_string(index) + ">");
        EXPECT_EQ(scene.size.cx, 17) << "a 64 x 16 strip has 16-pixel frames";
        EXPECT_EQ(scene.canvas.rgb(8, 8), frames[index]) << index;
    }
    ImageScene outside;
    // Equal widths with and without the image prove that the refused frame adds nothing, not even
    // the extra space of an empty picture.
    EXPECT_EQ(outside.measure("<ilst iddll=201 index=4>x").cx, outside.measure("x").cx)
        << "index 4 draws nothing and takes no room";
    ImageScene framed;
    // Frames of 32 x 16 fit the 64 x 16 strip, so the frame size given in the markup replaces the
    // 16-pixel default: 32 + 1.
    EXPECT_EQ(framed.measure("<ilst iddll=201 cx=32 cy=16>").cx, 33);
    EXPECT_EQ(framed.measure("<ilst iddll=201 cx=32>x").cx, framed.measure("x").cx)
        << "cy follows cx: 32 x 32 frames do not fit a strip 16 high";
}

TEST(HtmlImages, AnimatedStripAdvancesEveryFifthTickAndWraps)
{
    ImageScene scene;
    scene.draw("<ilst iddll=201 speed=5>");
    // Drawing a strip with a speed registers one animation record. The check must stop the test on
    // failure, as the next lines index the first record.
    ASSERT_EQ(scene.drawer.animations().size(), 1u);
    EXPECT_EQ(scene.drawer.animations()[0].frameCount, 4);
    EXPECT_EQ(scene.canvas.rgb(8, 8), 0xFF0000u);
    // With speed=5, ticks 1 to 4 report no change and the fifth reports that a frame has moved on.
    // An owner can repaint on that result alone.
    for (int tick = 1; tick <= 4; ++tick)
        EXPECT_FALSE(scene.drawer.AdvanceAnimations()) << tick;
    EXPECT_TRUE(scene.drawer.AdvanceAnimations());
    EXPECT_EQ(scene.drawer.animations()[0].frame, 1);
    // Advancing changes the record but paints nothing; the new frame appears with the next drawing
    // pass.
    scene.redraw();
    EXPECT_EQ(scene.canvas.rgb(8, 8), 0x00FF00u) << "the drawing pass shows the record's frame";
    // These 15 ticks follow the 5 above. Twenty ticks at five a frame make four steps, and step
    // four of four frames is frame 0 again.
    for (int tick = 0; tick < 15; ++tick)
        scene.drawer.AdvanceAnimations();
    EXPECT_EQ(scene.drawer.animations()[0].frame, 0) << "four frames later it wraps to the first";
}

TEST(HtmlImages, HotStyleShadowRaisesTheImageByTheOffset)
{
    ImageScene scene(60, 40, 0xFFFFFFFFu);
    // Turns the gradient off, so that the shadow is one flat colour and a single pixel can be
    // compared with it.
    scene.drawer.m_shadowGradient = 0;
    scene.draw("<a href=target><ilst iddll=201 hotstyle=s></a>");
    EXPECT_EQ(scene.size.cx, 16 + 4 + 1) << "the footprint includes the shadow";
    // The offset is 4 both ways. At rest the 16-pixel image is drawn from (4, 4), which leaves (2,
    // 2) untouched. When hot it covers 0 to 15 and its shadow 4 to 19, so (18, 18) is shadow
    // alone.
    EXPECT_EQ(scene.canvas.rgb(4, 4), 0xFF0000u) << "not hot: the image rests in its shadow's place";
    EXPECT_EQ(scene.canvas.rgb(2, 2), 0xFFFFFFu);
    // Hovering records the hot link but does not repaint, so the raised image needs the redraw
    // below.
    scene.drawer.OnSetCursor(POINT{5, 5});
    ASSERT_EQ(scene.drawer.hotLinkIndex(), 0);
    // Clears the resting image first; otherwise its pixels could be taken for those of the second
    // pass.
    scene.canvas.fill(0xFFFFFFFFu);
    scene.redraw();
    EXPECT_EQ(scene.canvas.rgb(0, 0), 0xFF0000u) << "hot: the image rises to its place";
    EXPECT_EQ(scene.canvas.rgb(18, 18), 0x808080u) << "over its shadow";
}

TEST(HtmlImages, DisabledImagesShowTheirShapeInTheDisabledColour)
{
    ImageScene scene(40, 20, 0xFFFFFFFFu);
    scene.drawer.m_enabled = 0;
    scene.drawer.m_disabledColor = RGB(10, 20, 30);
    scene.draw("<bmp iddll=200 mask=#FF00FF>");
    // A COLORREF holds red in its lowest byte while the canvas reports red in the highest, so the
    // expected value has to be converted: RGB(10, 20, 30) becomes 0x0A141E.
    EXPECT_EQ(scene.canvas.rgb(3, 3), PixelOf(RGB(10, 20, 30)));
    EXPECT_EQ(scene.canvas.rgb(0, 0), 0xFFFFFFu) << "the masked part stays transparent";
}

TEST(HtmlImages, HandlesAreDrawnOnlyWhenLive)
{
    HBITMAP bitmap = htmltest::MakeBitmap(4, 4, std::vector<uint32_t>(16, 0x00112233u));
    const std::string live = HandleText(bitmap);
    ImageScene scene;
    scene.draw("<bmp handle=" + live + ">");
    EXPECT_EQ(scene.size.cx, 5);
    EXPECT_EQ(scene.canvas.rgb(1, 1), 0x112233u);
    EXPECT_EQ(GetObjectType(bitmap), DWORD(OBJ_BITMAP)) << "the drawer leaves a handle it was given alone";
    // From here the number in "live" names a deleted bitmap, and the loop below uses it as the
    // first handle that must be refused.
    DeleteObject(bitmap);
    // A stale handle, a number that was never a handle, zero and a negative number must each leave
    // the text's width unchanged.
    for (const std::string& handle : {live, std::string("12345"), std::string("0"), std::string("-1")}) {
        ImageScene refused;
        EXPECT_EQ(refused.measure("<bmp handle=" + handle + ">x").cx, refused.measure("x").cx) << handle;
    }
}

TEST(HtmlImages, FilesAreReadOnlyWhenRegular)
{
    ImageScene scene;
    scene.draw("<bmp file='" + kFixtures + "masked.bmp'>");
    EXPECT_EQ(scene.size.cx, 9);
    // A directory, a device that can be read without end, and a path with no file. Reading
    // /dev/zero to its end would never finish, so it has to be turned away before reading.
    for (const std::string& path : {kFixtures, std::string("/dev/zero"), kFixtures + "missing.bmp"}) {
        ImageScene refused;
        EXPECT_EQ(refused.measure("<bmp file='" + path + "'>x").cx, refused.measure("x").cx) << path;
    }
}

TEST(HtmlImages, SourceModuleIsNeverLoaded)
{
    const char* module = MARLEVO_TEST_MODULE;
    // With RTLD_NOLOAD, dlopen returns a handle only for a module already in the process. The
    // check must hold before the drawing too, or the same check afterwards would say nothing about
    // the drawer.
    ASSERT_EQ(dlopen(module, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the test module starts unloaded";
    ImageScene scene;
    EXPECT_EQ(scene.measure(std::string("<bmp iddll=200 srcdll='") + module + "'>x").cx, scene.measure("x").cx);
    EXPECT_EQ(dlopen(module, RTLD_NOW | RTLD_NOLOAD), nullptr) << "srcdll names a module, it never loads one";
}

TEST(HtmlLinks, HotLinkNotificationsAndCursor)
{
    // Declared first, so it is destroyed last, after the spy and the scene that are used on it.
    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    HWND window = spy.Create("owner", WS_POPUP, 0, 0, 50, 50);
    std::vector<std::pair<int, LPARAM>> notified;
    spy.SetHandler([&](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
        // The wParam carries the link's index and the lParam the value given in CHtmlNotify, here
        // 77. Other messages to the window are left out of the list.
        if (message == WM_APP + 5)
            notified.emplace_back(int(INT_PTR(wParam)), lParam);
        return false;
    });
    htmltest::Scene scene;
    scene.drawer.m_hotLinkTarget = CHtmlNotify{window, WM_APP + 5, 77};
    scene.draw("<a href=one>first</a> and <a msg=two>second</a> <a>third</a>");
    const auto& areas = scene.drawer.hotAreas();
    // The third link has neither href nor msg, yet it gets an area and an index of its own.
    ASSERT_EQ(areas.size(), 3u);
    auto centre = [&](int i) {
        const RECT& r = areas[size_t(i)].rect;
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    EXPECT_TRUE(scene.drawer.OnSetCursor(centre(0)));
    EXPECT_EQ(GetCursor(), scene.drawer.handCursor()) << "the hand over a link with a target";
    // A second move over the same link must still answer that the cursor is set, but adds no
    // notification.
    EXPECT_TRUE(scene.drawer.OnSetCursor(centre(0)));
    EXPECT_TRUE(scene.drawer.OnSetCursor(centre(1)));
    EXPECT_FALSE(scene.drawer.OnSetCursor(centre(2))) << "a link without a target shows the normal cursor";
    // Both points lie off the links. The first leaves link 2 and sends -2; the second finds no
    // change and sends nothing, so six calls give four messages.
    EXPECT_FALSE(scene.drawer.OnSetCursor(POINT{399, 199}));
    EXPECT_FALSE(scene.drawer.OnSetCursor(POINT{398, 199}));
    EXPECT_EQ(notified, (std::vector<std::pair<int, LPARAM>>{{0, 77}, {1, 77}, {2, 77}, {-2, 77}}))
        << "each new index once, -2 once on leaving";
    DestroyWindow(window);
}

// The help viewer's module as a test makes it present: a built-in module of
// its name, whose resources are the test's "winhlp32" module.
HMODULE HelpViewerModule()
{
    // A function-local static runs its initialiser once, so repeated calls do not register the
    // module again.
    static const bool registered = [] {
        RegisterVirtualExport("winhlp32.exe", "WinMain", reinterpret_cast<FARPROC>(&HelpViewerModule));
        return true;
    }();
    (void)registered;
    // GetModuleHandleA takes no reference on the module. The load count the test expects to be 0
    // is therefore not raised by this lookup.
    return GetModuleHandleA("winhlp32.exe");
}

// Where the drawer's hand comes from: the system's; with the system's
// withheld, a copy of the help viewer's (the module let go again, the copy
// destroyed with the drawer); with neither, none, and a link then shows the
// normal cursor while its notifications still arrive.
TEST(HtmlLinks, TheHandCursorFromTheSystemOrTheHelpViewer)
{
    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    HWND window = spy.Create("owner", WS_POPUP, 0, 0, 50, 50);
    int notified = 0;
    spy.SetHandler([&](HWND, UINT message, WPARAM, LPARAM, LRESULT&) {
        notified += message == WM_APP + 5;
        return false;
    });
    const HMODULE viewer = HelpViewerModule();
    ASSERT_NE(viewer, nullptr);
    // Fetched before a row withholds the cursor, so the handle stays available for comparison in
    // each row.
    const HCURSOR system = LoadCursorA(nullptr, IDC_HAND);
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    const struct {
        const char* reason;
        bool systemHand;
        bool viewerPresent;
        const char* from;  // "system", "viewer" or "none"
    } rows[] = {
        {"the system's hand", true, true, "system"},
        {"no system hand and no help viewer", false, false, "none"},
        {"no system hand: the help viewer's", false, true, "viewer"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reason);
        // What one row withholds would carry over: the second row hides the viewer that the third
        // one needs.
        ResetSystemProfile();
        // IDC_HAND is a number stored in a pointer type, so its low word is the cursor's number.
        if (!row.systemHand)
            WithholdSystemCursor(LOWORD(reinterpret_cast<ULONG_PTR>(IDC_HAND)));
        if (!row.viewerPresent)
            WithholdExport("winhlp32.exe", nullptr);
        // Counted before the scene exists and compared after its block has closed, so a cursor or
        // font left behind by the drawer shows as a difference.
        const size_t objects = marlevo::gdi::LiveObjectCount();
        HCURSOR hand = nullptr;
        {
            htmltest::Scene scene;
            hand = scene.drawer.handCursor();
            // The source is told by elimination: a handle that is neither null nor the system's
            // hand is taken for the copy from the viewer.
            const std::string from = hand == nullptr ? "none" : hand == system ? "system" : "viewer";
            EXPECT_EQ(from, row.from);
            EXPECT_EQ(VirtualModuleLoadCount(viewer), 0) << "the viewer's module is let go again";
            scene.drawer.m_hotLinkTarget = CHtmlNotify{window, WM_APP + 5, 0};
            scene.draw("<a href=one>first</a>");
            const RECT& link = scene.drawer.hotAreas().at(0).rect;
            // Starts each row from the arrow, so that the row without a hand can show that
            // OnSetCursor left the cursor as it was.
            SetCursor(arrow);
            notified = 0;
            EXPECT_EQ(scene.drawer.OnSetCursor(POINT{(link.left + link.right) / 2, (link.top + link.bottom) / 2}),
                      hand != nullptr);
            EXPECT_EQ(GetCursor(), hand != nullptr ? hand : arrow);
            EXPECT_EQ(notified, 1) << "the hot link is told either way";
        }
        // The variable outlives the scene on purpose. Destroying the copy must fail here, because
        // the drawer has already done it; the system's hand is shared and is not tried.
        if (std::string(row.from) == "viewer")
            EXPECT_FALSE(DestroyCursor(hand)) << "the copy went with the drawer";
        EXPECT_EQ(marlevo::gdi::LiveObjectCount(), objects);
    }
    ResetSystemProfile();
    DestroyWindow(window);
}

TEST(HtmlLinks, HotAreasDoNotGrowWithRepeatedPasses)
{
    htmltest::Scene scene;
    scene.draw("<a href=x>link</a> text <a msg=y>other <b>bold</b></a>");
    const size_t count = scene.drawer.hotAreas().size();
    // Two links make three areas, since the bold part of the second is a piece of its own: "link",
    // "other " and "bold".
    EXPECT_EQ(count, 3u);
    for (int pass = 0; pass < 1000; ++pass)
        scene.redraw();
    EXPECT_EQ(scene.drawer.hotAreas().size(), count);
}

TEST(HtmlLinks, TargetsReachTheShellWholeAndMessagesTheirWindow)
{
    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    HWND window = spy.Create("owner", WS_POPUP, 0, 0, 50, 50);
    std::string received;
    spy.SetHandler([&](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
        // The wParam is a pointer to the text of msg. It is copied while the message is handled,
        // so the check below does not depend on how long the text stays in memory.
        if (message == WM_APP + 6 && lParam == 9)
            received = reinterpret_cast<const char*>(wParam);
        return false;
    });
    htmltest::Scene scene;
    scene.drawer.m_linkMessageTarget = CHtmlNotify{window, WM_APP + 6, 9};
    marlevo::shell::RecordShellLaunches(true);
    // Takes and drops launches recorded earlier, so that the count below covers this test alone.
    marlevo::shell::TakeShellLaunches();
    scene.draw("<a href='http://example.invalid/a b\" --new-window file:///etc/passwd'>open</a> "
               "<a msg='show details'>tell</a> <a>none</a>");
    ASSERT_EQ(scene.drawer.hotAreas().size(), 3u);
    scene.drawer.ActivateLink(0);
    scene.drawer.ActivateLink(1);
    // Link 2 has no target and index 7 does not exist. Neither may add a launch or a message,
    // which the single launch and the unchanged text confirm.
    scene.drawer.ActivateLink(2);
    scene.drawer.ActivateLink(7);
    const auto launches = marlevo::shell::TakeShellLaunches();
    // Recording is switched off before the ASSERT lines, since a failing one leaves the test at
    // once.
    marlevo::shell::RecordShellLaunches(false);
    // The URL reaches the opener as one argument: its blanks and quotes start nothing else.
    ASSERT_EQ(launches.size(), 1u);
    ASSERT_EQ(launches[0].arguments.size(), 2u);
    EXPECT_NE(launches[0].arguments[0].find("xdg-open"), std::string::npos);
    EXPECT_EQ(launches[0].arguments[1], "http://example.invalid/a b\" --new-window file:///etc/passwd");
    EXPECT_EQ(received, "show details");
    EXPECT_EQ(scene.drawer.GetHotAreaAt(POINT{-5, -5}), -1);
    DestroyWindow(window);
}

TEST(HtmlStrings, StringResourcesAndTheirTipPart)
{
    const HINSTANCE previous = AfxGetResourceHandle();
    // String numbers are looked up through this handle, as are "idres" images. The old handle is
    // put back at the end.
    AfxSetResourceHandle(MarlevoResources_htmltest());
    CHtmlDrawer drawer;
    EXPECT_EQ(drawer.LoadResourceString(100), "Open the file\nOpen");
    EXPECT_EQ(drawer.LoadResourceString(0), "");
    // The tip part is what follows the line feed: "Open the file\nOpen" gives "Open". With nothing
    // after the line feed, no line feed or no such string, the part is empty.
    EXPECT_EQ(drawer.GetStringResourcePart(100), "Open");
    EXPECT_EQ(drawer.GetStringResourcePart(101), "") << "a string that ends with its only line feed";
    EXPECT_EQ(drawer.GetStringResourcePart(102), "") << "a string without a line feed";
    EXPECT_EQ(drawer.GetStringResourcePart(999), "");
    // Builds 4 + 300 + 4 = 308 bytes. String 103 is then 12 + 1000 + 1 + 308 = 1321 bytes long,
    // and its tip part starts at byte 1013 and crosses the 1024 mark.
    const std::string longTip = "tip " + [] {
        std::string letters;
        for (int i = 0; i < 30; ++i)
            letters += "abcdefghij";
        return letters;
    }() + " end";
    EXPECT_EQ(drawer.LoadResourceString(103).size(), 12u + 1000u + 1u + longTip.size())
        << "a string longer than 1024 bytes comes whole";
    EXPECT_EQ(drawer.GetStringResourcePart(103), longTip) << "the tip part past the first 1024 bytes";
    htmltest::Scene scene;
    marlevo::testkit::RecordingCanvas canvas(300, 50);
    SIZE size{};
    scene.drawer.PrepareOutput(canvas.dc(), "<string idres=102>", &size);
    // Drawing uses the same walk over the text as measuring. The flag must be cleared after the
    // preparation for text to reach the DC.
    scene.drawer.SetMeasuring(0);
    scene.drawer.DrawPreparedOutput(canvas.dc(), RECT{0, 0, size.cx, size.cy});
    ASSERT_EQ(canvas.named("ExtTextOut").size(), 1u);
    EXPECT_EQ(canvas.named("ExtTextOut")[0].text, "No line feed");
    AfxSetResourceHandle(previous);
}

}  // namespace

namespace {

TEST(HtmlLinks, HotLinkTextTurnsToTheHoverStyleOnTheNextPaint)
{
    htmltest::Scene scene(200, 40, 0xFFFFFFFFu);
    scene.draw("<a href=x>link text</a>");
    const int normal = scene.canvas.count(0x0000FFu);
    ASSERT_GT(normal, 0) << "links are blue";
    ASSERT_EQ(scene.drawer.hotAreas().size(), 1u);
    // Copied by value, because the redraws below build the list of areas anew.
    const RECT area = scene.drawer.hotAreas()[0].rect;
    scene.drawer.OnSetCursor(POINT{(area.left + area.right) / 2, (area.top + area.bottom) / 2});
    // Without clearing, the pixels of the first pass would stay and the counts would mix two
    // drawings.
    scene.canvas.fill(0xFFFFFFFFu);
    scene.redraw();
    EXPECT_GT(scene.canvas.count(0x0000FFu), normal) << "underlined while hot";
    // The far corner is off the link, so the hover ends and the next pass must return to exactly
    // the first count of blue pixels.
    scene.drawer.OnSetCursor(POINT{199, 39});
    scene.canvas.fill(0xFFFFFFFFu);
    scene.redraw();
    EXPECT_EQ(scene.canvas.count(0x0000FFu), normal);
}

}  // namespace
