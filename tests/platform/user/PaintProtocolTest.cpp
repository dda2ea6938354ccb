// Painting per operation: synchronous updates, clipping of children and by
// window regions (with hit testing), WM_SETREDRAW and LockWindowUpdate, the
// WM_PRINT flags and PrintWindow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "platform/gdi/Surface.h"
#include "platform/testkit/ColouredWindows.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Inject.h"
#include "platform/user/ScreenUnder.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PumpUntilIdle;
using marlevo::user::InjectClick;
using Sequence = std::vector<std::string>;

namespace {

// A COLORREF is laid out as 0x00BBGGRR, so red is the lowest byte.
constexpr COLORREF kRed = 0x000000FF;
constexpr COLORREF kBlue = 0x00FF0000;
constexpr COLORREF kGreen = 0x0000FF00;
constexpr COLORREF kWhite = 0x00FFFFFF;

// WM_NCPAINT and WM_PAINT are in the filter, so a list without them asserts that they were not
// sent.
const std::vector<UINT> kPaintMessages = {WM_NCPAINT, WM_ERASEBKGND, WM_PAINT, WM_PRINT, WM_PRINTCLIENT};

class PaintProtocol : public ::testing::Test {
protected:
    // The handler paints each window in the colour kept in its GWLP_USERDATA, so a test can change
    // that value to tell new pixels from old ones.
    void SetUp() override { spy.SetHandler(marlevo::testkit::PaintInWindowColour()); }
    HWND Make(const char* name, DWORD style, int x, int y, int w, int h, HWND parent, COLORREF colour)
    {
        return marlevo::testkit::CreateColouredWindow(spy, name, style, x, y, w, h, parent, colour);
    }
    HeadlessDesktop desktop;
    MessageSpy spy;
};

}  // namespace

TEST_F(PaintProtocol, UpdateWindowPaintsTheWindowAndItsChildrenBeforeItReturns)
{
    HWND parent = Make("parent", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 100, 100, nullptr, kRed);
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, parent, kBlue);
    PumpUntilIdle();
    spy.Clear();
    // The child is invalidated first on purpose: the painting order expected below follows the
    // window tree and not the order of invalidation.
    InvalidateRect(child, nullptr, TRUE);
    InvalidateRect(parent, nullptr, TRUE);
    ASSERT_TRUE(UpdateWindow(parent));
    EXPECT_EQ(spy.Take(kPaintMessages), (Sequence{"parent:WM_PAINT", "parent:WM_ERASEBKGND", "child:WM_PAINT",
                                                  "child:WM_ERASEBKGND"}))
        << "the parent first, each erased inside its BeginPaint";
    RECT update;
    // GetUpdateRect returns FALSE when nothing is left to paint; BeginPaint has validated both
    // windows.
    EXPECT_FALSE(GetUpdateRect(parent, &update, FALSE));
    EXPECT_FALSE(GetUpdateRect(child, &update, FALSE));
    PumpUntilIdle();
    EXPECT_EQ(spy.Take(kPaintMessages), Sequence{}) << "nothing is left for the queue";
    DestroyWindow(parent);
}

TEST_F(PaintProtocol, ClipChildrenKeepsTheParentsPaintOffItsChildren)
{
    HWND parent = Make("parent", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, kRed);
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, parent, kBlue);
    PumpUntilIdle();
    ASSERT_EQ(HeadlessDesktop::Pixel(15, 15), kBlue);
    // RDW_NOCHILDREN matters here: if the child were repainted after its parent, it would cover
    // the very overpainting this looks for. The point 15, 15 lies inside the child.
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN | RDW_UPDATENOW);
    EXPECT_EQ(HeadlessDesktop::Pixel(15, 15), kRed) << "without WS_CLIPCHILDREN the parent paints over the child";

    // GWL_STYLE is replaced as a whole, so the popup and visible bits have to be given again along
    // with the new one.
    SetWindowLongPtrA(parent, GWL_STYLE, LONG_PTR(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN));
    // Puts the child's blue back over the red from the first half. Otherwise the second half would
    // start from the wrong picture.
    RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_EQ(HeadlessDesktop::Pixel(15, 15), kBlue);
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN | RDW_UPDATENOW);
    EXPECT_EQ(HeadlessDesktop::Pixel(15, 15), kBlue);
    // Shows that the parent really painted, so the blue above comes from clipping and not from a
    // paint that never happened.
    EXPECT_EQ(HeadlessDesktop::Pixel(50, 50), kRed);
    DestroyWindow(parent);
}

TEST_F(PaintProtocol, InvalidationsWhileRedrawIsOffAreDroppedAndNothingPaintsWhenItComesBack)
{
    HWND list = Make("list", WS_POPUP | WS_VISIBLE, 0, 0, 60, 60, nullptr, kRed);
    HWND item = Make("item", WS_CHILD | WS_VISIBLE, 5, 5, 20, 20, list, kBlue);
    PumpUntilIdle();
    spy.Clear();
    // The default handling makes the window count as not visible without hiding it on screen, and
    // the child loses its visibility with it.
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    EXPECT_FALSE(IsWindowVisible(item)) << "the child is not drawn either";
    InvalidateRect(list, nullptr, TRUE);
    InvalidateRect(item, nullptr, TRUE);
    RECT update;
    // A window that is not visible collects no update region, so there is nothing to catch up on
    // when redraw comes back.
    EXPECT_FALSE(GetUpdateRect(list, &update, FALSE));
    PumpUntilIdle();
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    PumpUntilIdle();
    EXPECT_EQ(spy.Take(kPaintMessages), Sequence{}) << "no repaint until RedrawWindow";
    // Because the earlier invalidations are lost, everything has to be named again:
    // RDW_ALLCHILDREN brings in the item, RDW_FRAME the non-client part, and RDW_UPDATENOW paints
    // before the call returns.
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_EQ(spy.Count("list", WM_PAINT), 1);
    EXPECT_EQ(spy.Count("item", WM_PAINT), 1);
    DestroyWindow(list);
}

TEST_F(PaintProtocol, TopLevelWindowWithRedrawOffKeepsItsPixelsButNotThePointer)
{
    HWND below = Make("below", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, kBlue);
    HWND frame = Make("frame", WS_POPUP | WS_VISIBLE, 20, 20, 40, 40, nullptr, kRed);
    PumpUntilIdle();
    ASSERT_EQ(HeadlessDesktop::Pixel(30, 30), kRed);
    ASSERT_EQ(WindowFromPoint(POINT{30, 30}), frame);
    SendMessageA(frame, WM_SETREDRAW, FALSE, 0);
    EXPECT_EQ(HeadlessDesktop::Pixel(30, 30), kRed) << "not hidden: what it showed stays";
    // WindowFromPoint passes over windows that are not visible and so finds the one beneath, even
    // though the screen still shows red here.
    EXPECT_EQ(WindowFromPoint(POINT{30, 30}), below) << "but it is not visible to the pointer";
    SendMessageA(frame, WM_SETREDRAW, TRUE, 0);
    EXPECT_EQ(HeadlessDesktop::Pixel(30, 30), kRed);
    EXPECT_EQ(WindowFromPoint(POINT{30, 30}), frame);
    DestroyWindow(frame);
    EXPECT_EQ(HeadlessDesktop::Pixel(30, 30), kBlue) << "destroying it while redraw was off clears the screen too";
    DestroyWindow(below);
}

TEST_F(PaintProtocol, ChildrenOfTheLockedWindowDrawNowhereUntilTheUnlock)
{
    HWND frame = Make("frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 60, 60, nullptr, kRed);
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, frame, kBlue);
    PumpUntilIdle();
    ASSERT_TRUE(LockWindowUpdate(frame));
    // Changes the colour the child paints with, so any drawing that got through the lock would
    // show as green.
    SetWindowLongPtrA(child, GWLP_USERDATA, LONG_PTR(kGreen));
    RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(HeadlessDesktop::Pixel(15, 15), kBlue);
    spy.Clear();
    // A null window releases the lock. What was drawn in the meantime is invalidated then, so the
    // pump below has both windows to paint.
    ASSERT_TRUE(LockWindowUpdate(nullptr));
    PumpUntilIdle();
    EXPECT_EQ(spy.Count("frame", WM_PAINT), 1);
    EXPECT_EQ(spy.Count("child", WM_PAINT), 1);
    EXPECT_EQ(HeadlessDesktop::Pixel(15, 15), kGreen);
    DestroyWindow(frame);
}

// One WM_PRINT request: the name of the window that gets it, the PRF_ flags, and every paint
// message expected in answer, in order.
struct PrintCase {
    const char* why;
    const char* window;
    DWORD flags;
    Sequence messages;
};

TEST_F(PaintProtocol, PrintFlagsChooseWhatIsPaintedAndSendNoPaintMessages)
{
    HWND frame = Make("frame", WS_POPUP | WS_VISIBLE | WS_BORDER, 0, 0, 60, 60, nullptr, kRed);
    Make("child", WS_CHILD | WS_VISIBLE, 5, 5, 20, 20, frame, kBlue);
    // Without WS_VISIBLE this child must not appear in the list of the PRF_CHILDREN row, which
    // names only "child".
    Make("hiddenchild", WS_CHILD, 30, 30, 10, 10, frame, kBlue);
    HWND hidden = Make("hidden", WS_POPUP | WS_BORDER, 100, 0, 30, 30, nullptr, kRed);
    PumpUntilIdle();
    const PrintCase cases[] = {
        {"the frame is drawn by the default handling itself", "frame", PRF_NONCLIENT, {"frame:WM_PRINT"}},
        {"background", "frame", PRF_ERASEBKGND, {"frame:WM_PRINT", "frame:WM_ERASEBKGND"}},
        {"client", "frame", PRF_CLIENT, {"frame:WM_PRINT", "frame:WM_PRINTCLIENT"}},
        {"visible children follow, whole",
         "frame",
         PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN,
         {"frame:WM_PRINT", "frame:WM_ERASEBKGND", "frame:WM_PRINTCLIENT", "child:WM_PRINT", "child:WM_ERASEBKGND",
          "child:WM_PRINTCLIENT"}},
        {"a hidden window is skipped when asked", "hidden", PRF_CHECKVISIBLE | PRF_CLIENT | PRF_ERASEBKGND,
         {"hidden:WM_PRINT"}},
        {"and printed otherwise", "hidden", PRF_CLIENT, {"hidden:WM_PRINT", "hidden:WM_PRINTCLIENT"}},
    };
    for (const auto& c : cases) {
        PixelCanvas canvas(60, 60);
        spy.Clear();
        // WM_PRINT carries the target DC in wParam and the flags in lParam. The default handling
        // turns the flags into the further messages.
        SendMessageA(std::string(c.window) == "frame" ? frame : hidden, WM_PRINT, WPARAM(canvas.dc()), LPARAM(c.flags));
        EXPECT_EQ(spy.Take(kPaintMessages), c.messages) << c.why;
    }
    RECT update;
    EXPECT_FALSE(GetUpdateRect(frame, &update, FALSE)) << "printing leaves the update region alone";

    // Frame and background into a DIB: the border as on screen, the client area in the class brush.
    PixelCanvas canvas(60, 60, 0xFF000000u);
    // PRF_CLIENT is missing, so the red that the window paints itself never gets here and the
    // middle stays in the white of the class brush.
    SendMessageA(frame, WM_PRINT, WPARAM(canvas.dc()), LPARAM(PRF_NONCLIENT | PRF_ERASEBKGND));
    // The frame stands at 0, 0 on the screen, so canvas and screen coordinates are the same in
    // these comparisons.
    EXPECT_EQ(marlevo::gdi::PixelToColorRef(canvas.rgb(0, 0)), HeadlessDesktop::Pixel(0, 0));
    EXPECT_EQ(marlevo::gdi::PixelToColorRef(canvas.rgb(59, 30)), HeadlessDesktop::Pixel(59, 30));
    EXPECT_EQ(marlevo::gdi::PixelToColorRef(canvas.rgb(30, 30)), kWhite);
    // The client alone goes to the DC's origin, with no frame.
    PixelCanvas client(60, 60, 0xFF000000u);
    SendMessageA(frame, WM_PRINT, WPARAM(client.dc()), LPARAM(PRF_ERASEBKGND));
    EXPECT_EQ(marlevo::gdi::PixelToColorRef(client.rgb(0, 0)), kWhite);
    // Taking 1 pixel off each side of 60 leaves columns and rows 0 to 57, so 58, 58 keeps the
    // black the canvas started with.
    EXPECT_EQ(client.rgb(58, 58), 0u) << "the client area is 58 pixels wide";
    DestroyWindow(hidden);
    DestroyWindow(frame);
}

TEST_F(PaintProtocol, PrintWindowWithFullContentCopiesWhatTheScreenShows)
{
    HWND frame = Make("frame", WS_POPUP | WS_VISIBLE | WS_CAPTION, 20, 20, 80, 60, nullptr, kRed);
    Make("child", WS_CHILD | WS_VISIBLE, 5, 5, 20, 10, frame, kBlue);
    PumpUntilIdle();
    // Counts the canvas pixels that differ from the screen, with the canvas laid over the screen
    // at the given point. Zero means an exact copy.
    auto differing = [](const PixelCanvas& canvas, POINT screen) {
        int count = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (marlevo::gdi::PixelToColorRef(canvas.rgb(x, y)) != HeadlessDesktop::Pixel(screen.x + x, screen.y + y))
                    ++count;
        return count;
    };
    // These windows paint only in WM_PAINT: WM_PRINT gives their background, the full content their pixels.
    PixelCanvas printed(80, 60);
    ASSERT_TRUE(PrintWindow(frame, printed.dc(), 0));
    // The frame's red and the child's blue come from WM_PAINT, so the plain print has to miss some
    // of the pixels on screen.
    EXPECT_GT(differing(printed, POINT{20, 20}), 0);
    spy.Clear();
    PixelCanvas copied(80, 60);
    ASSERT_TRUE(PrintWindow(frame, copied.dc(), PW_RENDERFULLCONTENT));
    EXPECT_EQ(differing(copied, POINT{20, 20}), 0);
    EXPECT_EQ(spy.Take(kPaintMessages), Sequence{}) << "copied, not painted again";

    // The client-only copy starts at the client area, so it is compared from the client's origin
    // on screen and not from the window corner at 20, 20.
    POINT origin{0, 0};
    ClientToScreen(frame, &origin);
    RECT client;
    GetClientRect(frame, &client);
    PixelCanvas clientOnly(client.right, client.bottom);
    ASSERT_TRUE(PrintWindow(frame, clientOnly.dc(), PW_RENDERFULLCONTENT | PW_CLIENTONLY));
    EXPECT_EQ(differing(clientOnly, origin), 0);

    ShowWindow(frame, SW_HIDE);
    PixelCanvas hidden(80, 60);
    spy.Clear();
    ASSERT_TRUE(PrintWindow(frame, hidden.dc(), PW_RENDERFULLCONTENT));
    EXPECT_EQ(spy.Count("frame", WM_PRINT), 1) << "a hidden window has nothing on screen: it is printed";
    DestroyWindow(frame);
}

// What lies under a window: the windows below it on the desktop, without it
// and without anything above it.
TEST_F(PaintProtocol, PrintScreenUnderWindowShowsWhatTheWindowCovers)
{
    HWND below = Make("below", WS_POPUP | WS_VISIBLE, 0, 0, 60, 60, nullptr, kBlue);
    HWND popup = Make("popup", WS_POPUP | WS_VISIBLE, 40, 40, 40, 40, nullptr, kRed);
    HWND above = Make("above", WS_POPUP | WS_VISIBLE, 70, 70, 30, 30, nullptr, kWhite);
    PumpUntilIdle();
    // No window reaches 150, 150, so this samples the bare desktop.
    const COLORREF desktop = HeadlessDesktop::Pixel(150, 150);
    PixelCanvas under(40, 40, 0xFF000000u);
    ASSERT_TRUE(PrintScreenUnderWindow(popup, under.dc()));
    // Canvas point x, y stands for screen point 40 + x, 40 + y. The window below ends at 60, so
    // 19, 19 (screen 59, 59) is its last blue pixel and 20, 0 is already desktop. The point 35, 35
    // (screen 75, 75) lies under the window above, which must not show up.
    const struct {
        int x, y;
        COLORREF expected;
    } cases[] = {{0, 0, kBlue}, {19, 19, kBlue}, {20, 0, desktop}, {0, 20, desktop}, {35, 35, desktop}};
    for (const auto& c : cases)
        EXPECT_EQ(marlevo::gdi::PixelToColorRef(under.rgb(c.x, c.y)), c.expected) << c.x << "," << c.y;
    EXPECT_EQ(HeadlessDesktop::Pixel(45, 45), kRed) << "the screen itself is left as it is";
    // A missing window or a missing DC is answered with FALSE.
    EXPECT_FALSE(PrintScreenUnderWindow(nullptr, under.dc()));
    EXPECT_FALSE(PrintScreenUnderWindow(popup, nullptr));
    DestroyWindow(above);
    DestroyWindow(popup);
    DestroyWindow(below);
}

TEST_F(PaintProtocol, AWindowRegionCutsTheFrameForPaintingAndForThePointer)
{
    HWND below = Make("below", WS_POPUP | WS_VISIBLE, 0, 0, 120, 100, nullptr, kBlue);
    HWND frame = Make("frame", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, 0, 0, 120, 100, nullptr, kRed);
    // Window coordinates: the top 10 rows, where the caption is, are cut away left of x = 60.
    HRGN shape = CreateRectRgn(60, 0, 120, 100);
    // Together the two rectangles form an L: full height from x = 60 on, and left of that only
    // from row 10 down.
    HRGN lower = CreateRectRgn(0, 10, 60, 100);
    CombineRgn(shape, shape, lower, RGN_OR);
    // CombineRgn has put the result into shape, so the second region is no longer needed.
    DeleteObject(lower);
    // After a successful SetWindowRgn the system owns the region, so shape must be neither used
    // nor deleted afterwards.
    ASSERT_TRUE(SetWindowRgn(frame, shape, TRUE));
    PumpUntilIdle();
    EXPECT_EQ(HeadlessDesktop::Pixel(20, 5), kBlue) << "the caption is not drawn outside the region";
    EXPECT_NE(HeadlessDesktop::Pixel(80, 5), kBlue) << "inside it, it is";
    EXPECT_EQ(SendMessageA(frame, WM_NCHITTEST, 0, MAKELPARAM(20, 5)), HTNOWHERE);
    EXPECT_EQ(SendMessageA(frame, WM_NCHITTEST, 0, MAKELPARAM(80, 5)), HTCAPTION);
    // Left of x = 60 but below row 10: inside the region and still on the caption, so only the
    // cut-away rows stop answering.
    EXPECT_EQ(SendMessageA(frame, WM_NCHITTEST, 0, MAKELPARAM(40, 15)), HTCAPTION);
    EXPECT_EQ(WindowFromPoint(POINT{20, 5}), below);
    spy.Clear();
    // The frame lies above the other window at this point, yet the click has to fall through the
    // cut-away part.
    InjectClick(POINT{20, 5});
    PumpUntilIdle();
    EXPECT_EQ(spy.Count("below", WM_LBUTTONDOWN), 1);
    EXPECT_EQ(spy.Count("frame", WM_NCLBUTTONDOWN), 0);
    DestroyWindow(frame);
    DestroyWindow(below);
}

TEST_F(PaintProtocol, AChildsWindowRegionLetsItsParentShowAndTakeTheClick)
{
    HWND parent = Make("parent", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 100, 100, nullptr, kBlue);
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, 20, 20, 40, 40, parent, kRed);
    // The region is a circle of radius 20 around the child's centre, screen point 40, 40. The
    // child's corner pixel 1, 1, screen 21, 21, is about 27 pixels from that centre and so falls
    // outside.
    ASSERT_TRUE(SetWindowRgn(child, CreateEllipticRgn(0, 0, 40, 40), TRUE));
    PumpUntilIdle();
    EXPECT_EQ(HeadlessDesktop::Pixel(40, 40), kRed);
    // The parent has WS_CLIPCHILDREN, so this also shows that clipping follows the child's region
    // and not its rectangle.
    EXPECT_EQ(HeadlessDesktop::Pixel(21, 21), kBlue) << "the parent paints where the child's region leaves off";
    EXPECT_EQ(WindowFromPoint(POINT{21, 21}), parent);
    EXPECT_EQ(WindowFromPoint(POINT{40, 40}), child);
    spy.Clear();
    InjectClick(POINT{21, 21});
    PumpUntilIdle();
    EXPECT_EQ(spy.Count("parent", WM_LBUTTONDOWN), 1);
    EXPECT_EQ(spy.Count("child", WM_LBUTTONDOWN), 0);
    // The same click at the centre lands inside the circle and reaches the child.
    InjectClick(POINT{40, 40});
    PumpUntilIdle();
    EXPECT_EQ(spy.Count("child", WM_LBUTTONDOWN), 1);
    DestroyWindow(parent);
}

TEST_F(PaintProtocol, NonClientPaintIsToldWhichPartOfTheFrameIsInvalid)
{
    HWND frame = Make("frame", WS_POPUP | WS_VISIBLE | WS_CAPTION, 20, 20, 100, 80, nullptr, kRed);
    PumpUntilIdle();
    std::vector<RECT> told;  // an empty rectangle stands for "the whole frame"
    // This replaces the handler from SetUp, so everything except WM_NCPAINT has to be handed on to
    // the colour painting.
    spy.SetHandler([&](HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        if (message == WM_NCPAINT) {
            RECT box{};
            // A wParam of 1 means the whole frame and is not a region handle, so it must not go to
            // GetRgnBox; the box then stays empty.
            if (wParam != 1)
                GetRgnBox(reinterpret_cast<HRGN>(wParam), &box);
            told.push_back(box);
            // The frame is still drawn by the default handling; the handler only looks at the
            // region first.
            result = DefWindowProcA(window, message, wParam, lParam);
            return true;
        }
        return marlevo::testkit::PaintInWindowColour()(window, message, wParam, lParam, result);
    });
    POINT client{0, 0};
    ClientToScreen(frame, &client);
    // A rectangle over the caption, in client coordinates: above the client area.
    const RECT overCaption{10, -20, 30, -10};
    // RDW_FRAME is what makes the part outside the client area count and brings WM_NCPAINT. With
    // the client origin at 23, 46, the box told is 33, 26 to 53, 36.
    RedrawWindow(frame, &overCaption, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].left, client.x + 10);
    EXPECT_EQ(told[0].top, client.y - 20);
    EXPECT_EQ(told[0].right, client.x + 30);
    EXPECT_EQ(told[0].bottom, client.y - 10) << "screen coordinates of the invalid part";

    // Two invalidations before the paint are told as one region.
    told.clear();
    // Reaches further left than the first rectangle. GetRgnBox gives the bounding box of both, so
    // it runs from -2 to 30 across the gap between 5 and 10.
    const RECT left{-2, -20, 5, -15};
    // RDW_UPDATENOW is left out so that both invalidations are still pending when UpdateWindow
    // paints.
    RedrawWindow(frame, &overCaption, nullptr, RDW_INVALIDATE | RDW_FRAME);
    RedrawWindow(frame, &left, nullptr, RDW_INVALIDATE | RDW_FRAME);
    UpdateWindow(frame);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].left, client.x - 2);
    EXPECT_EQ(told[0].right, client.x + 30);

    told.clear();
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(IsRectEmpty(&told[0])) << "the whole frame is 1";
    told.clear();
    RedrawWindow(frame, &overCaption, nullptr, RDW_INVALIDATE | RDW_FRAME);
    // RDW_VALIDATE alone leaves a pending WM_NCPAINT in place; RDW_NOFRAME is needed to drop that
    // too.
    RedrawWindow(frame, nullptr, nullptr, RDW_VALIDATE | RDW_NOFRAME);
    PumpUntilIdle();
    EXPECT_TRUE(told.empty()) << "validated away";
    DestroyWindow(frame);
}
