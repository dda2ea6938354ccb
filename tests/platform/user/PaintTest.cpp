/*
 * Checks how windows become invalid, get erased and painted, and reach the screen of a headless
 * desktop. The fixture installs one message handler that fills a window with the colour in its
 * user data, so a pixel read back tells which window drew there last. Tests build windows, pump
 * the queue until creation has settled, clear the spy's log, then act and compare message counts,
 * update rectangles or pixels. That order matters, since messages left from creation would
 * otherwise enter the counts. Two tests switch the colour fill off to draw by hand, and the
 * printing test replaces the handler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "platform/gdi/Surface.h"
#include "platform/testkit/ColouredWindows.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"

namespace paint_test {

using marlevo::testkit::CreateColouredWindow;
using marlevo::testkit::FillWithWindowColour;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;

namespace {

// COLORREF keeps red in its lowest byte and blue in the third, so 0x000000FF is red and 0x00FF0000
// is blue.
constexpr COLORREF kRed = 0x000000FF;
constexpr COLORREF kBlue = 0x00FF0000;
constexpr COLORREF kWhite = 0x00FFFFFF;

// Members are built in declaration order and destroyed in reverse, so the desktop exists before
// the spy and outlives it.
class Painting : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each window paints its client area in the colour kept in its user data.
        spy.SetHandler([this](HWND window, UINT message, WPARAM, LPARAM, LRESULT& result) {
            // Returning false declines the message. With paintsColour cleared that includes
            // WM_PAINT, so a pump cannot cover what a test drew itself.
            if (message != WM_PAINT || !paintsColour)
                return false;
            PAINTSTRUCT paint;
            // BeginPaint validates the update region and sends any pending WM_ERASEBKGND. Without
            // it the window would stay invalid and WM_PAINT would keep coming back.
            HDC dc = BeginPaint(window, &paint);
            lastPaint = paint.rcPaint;
            lastErase = paint.fErase;
            FillWithWindowColour(window, dc);
            EndPaint(window, &paint);
            result = 0;
            return true;
        });
    }
    HWND Make(const char* name, DWORD style, int x, int y, int w, int h, HWND parent, COLORREF colour)
    {
        // The name given here is the key that spy.Count and spy.Take report under, so windows
        // alive together in a test need different names.
        return CreateColouredWindow(spy, name, style, x, y, w, h, parent, colour);
    }
    HeadlessDesktop desktop;
    MessageSpy spy;
    bool paintsColour = true;
    // Bounding rectangle from the latest BeginPaint, in client coordinates and shared by all
    // windows of the test.
    RECT lastPaint{};
    BOOL lastErase = FALSE;
};

}  // namespace

TEST_F(Painting, ShowingPaintsFrameBackgroundAndClientOnceEachThenPixelsReachTheScreen)
{
    // Created without WS_VISIBLE, so the first paint happens under ShowWindow, after the log is
    // cleared. WS_CLIPCHILDREN keeps the red fill off the child.
    HWND frame = Make("frame", WS_POPUP | WS_BORDER | WS_CLIPCHILDREN, 10, 10, 100, 80, nullptr, kRed);
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, 20, 20, 30, 30, frame, kBlue);
    spy.Clear();
    ShowWindow(frame, SW_SHOW);
    PumpUntilIdle();
    EXPECT_EQ(spy.Count("frame", WM_PAINT), 1);
    EXPECT_EQ(spy.Count("frame", WM_NCPAINT), 1);
    EXPECT_EQ(spy.Count("frame", WM_ERASEBKGND), 1);
    EXPECT_EQ(spy.Count("child", WM_PAINT), 1);
    EXPECT_EQ(spy.Count("child", WM_ERASEBKGND), 1);
    // Frame at 10,10, one-pixel border, child at 20,20 inside the client area.
    EXPECT_EQ(HeadlessDesktop::Pixel(10 + 1 + 5, 10 + 1 + 5), kRed);
    // Screen 36 is 10 for the window, 1 for the border and 25 within the client area, inside the
    // child's 20 to 49. The red pixel above is at client 5, short of the child.
    EXPECT_EQ(HeadlessDesktop::Pixel(10 + 1 + 25, 10 + 1 + 25), kBlue);
    EXPECT_NE(HeadlessDesktop::Pixel(10, 10), kRed);  // the border is frame colour
    EXPECT_EQ(PumpUntilIdle(), 0) << "nothing is left to paint";
    (void)child;
    DestroyWindow(frame);
}

TEST_F(Painting, InvalidationsAccumulateIntoOnePaintOfTheirUnion)
{
    HWND frame = Make("frame", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, kRed);
    PumpUntilIdle();
    spy.Clear();
    // The two rectangles do not touch. Their bounding box runs from 10,10 to 70,80, which is where
    // the expected left, right and bottom come from.
    RECT a{10, 10, 20, 20}, b{50, 60, 70, 80};
    InvalidateRect(frame, &a, FALSE);
    // Only this call asks for an erase, yet the request holds for the whole pending update and
    // gives a single WM_ERASEBKGND.
    InvalidateRect(frame, &b, TRUE);
    RECT update;
    // FALSE keeps the query from sending WM_ERASEBKGND itself, which would disturb the count
    // below.
    EXPECT_TRUE(GetUpdateRect(frame, &update, FALSE));
    EXPECT_EQ(update.left, 10);
    EXPECT_EQ(update.bottom, 80);
    PumpUntilIdle();
    EXPECT_EQ(spy.Count("frame", WM_PAINT), 1);
    EXPECT_EQ(spy.Count("frame", WM_ERASEBKGND), 1);  // one of them asked for it
    EXPECT_EQ(spy.Count("frame", WM_NCPAINT), 0);
    EXPECT_EQ(lastPaint.left, 10);
    EXPECT_EQ(lastPaint.right, 70);
    EXPECT_FALSE(GetUpdateRect(frame, &update, FALSE));
    DestroyWindow(frame);
}

TEST_F(Painting, PaintWaitsForPostedMessagesAndTimersWaitForPaint)
{
    HWND frame = Make("frame", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, kRed);
    PumpUntilIdle();
    SetTimer(frame, 7, 10, nullptr);
    // Twenty milliseconds on a ten millisecond timer make it due before the queue is first read,
    // so its coming last is a matter of priority and not of time.
    HeadlessDesktop::AdvanceTime(20);
    // Invalidated before the message is posted, so the order read back cannot come from the order
    // of these calls.
    InvalidateRect(frame, nullptr, FALSE);
    PostMessageA(frame, WM_USER + 5, 0, 0);
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_USER + 5);
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_PAINT);
    // PM_REMOVE takes posted messages out of the queue, but WM_PAINT is generated from the update
    // region, so the same peek finds it again.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_PAINT) << "WM_PAINT stays until the window is validated";
    // Dispatching runs the fixture's handler, whose BeginPaint validates the window. Only then can
    // the next peek get as far as the timer.
    DispatchMessageA(&message);
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_TIMER);
    KillTimer(frame, 7);
    DestroyWindow(frame);
}

struct RedrawStep {
    UINT flags;
    bool clientSpot;  // a small rectangle inside the client area instead of the whole window
};

// One row of the table: RedrawWindow calls made in order on the parent, then the message counts
// expected from them.
struct RedrawCase {
    const char* why;
    std::vector<RedrawStep> steps;
    // When false, the counts show only what RedrawWindow sent before it returned. When true, they
    // also include what the queue delivered afterwards.
    bool pumped;  // counts taken after pumping the queue
    // Rows list the five counts in this order, so "1, 0, 1, 0, 0" means one WM_PAINT and one
    // WM_NCPAINT for the parent and nothing for the child.
    int parentPaint, parentErase, parentNcPaint, childPaint, childErase;
};

TEST_F(Painting, RedrawWindowFlagsTable)
{
    // Some rows repeat the same steps with and without pumping, to separate immediate work from
    // queued work. RDW_ERASENOW alone gives 0 paints and 1 erase. After pumping it is 1 and 1, so
    // the later paint does not erase a second time.
    const RedrawCase cases[] = {
        {"invalidate and erase now paints at once", {{RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW, false}}, false, 1, 1,
         0, 0, 0},
        {"with the frame", {{RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW, false}}, false, 1, 0, 1, 0, 0},
        {"all children go too, despite WS_CLIPCHILDREN", {{RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW, false}},
         false, 1, 0, 0, 1, 0},
        {"erase now without paint", {{RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW, false}}, false, 0, 1, 0, 0, 0},
        {"then the paint comes from the queue", {{RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW, false}}, true, 1, 1, 0, 0,
         0},
        {"internal paint gives WM_PAINT with nothing invalid", {{RDW_INTERNALPAINT, false}}, true, 1, 0, 0, 0, 0},
        {"validate cancels a pending paint", {{RDW_VALIDATE | RDW_NOFRAME | RDW_NOERASE, false}}, true, 0, 0, 0, 0, 0},
        {"no children leaves the child alone", {{RDW_INVALIDATE | RDW_NOCHILDREN, false}}, true, 1, 0, 0, 0, 0},
        {"no erase: painted without WM_ERASEBKGND", {{RDW_INVALIDATE | RDW_NOERASE, false}}, true, 1, 0, 0, 0, 0},
        {"internal paint withdrawn before the queue is read",
         {{RDW_INTERNALPAINT, false}, {RDW_NOINTERNALPAINT, false}}, true, 0, 0, 0, 0, 0},
        {"the frame flag on a client rectangle leaves the frame alone",
         {{RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW, true}}, false, 1, 0, 0, 0, 0},
        {"frame and erase now: WM_NCPAINT at once, WM_PAINT later",
         {{RDW_INVALIDATE | RDW_FRAME | RDW_ERASENOW, false}}, false, 0, 0, 1, 0, 0},
        {"erase now reaches every child with RDW_ALLCHILDREN",
         {{RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_ERASENOW, false}}, false, 0, 1, 0, 0, 1},
        {"update now with no children leaves the child to the queue",
         {{RDW_INVALIDATE | RDW_ALLCHILDREN, false}, {RDW_UPDATENOW | RDW_NOCHILDREN, false}}, false, 1, 0, 0, 0, 0},
        {"the child's paint still comes from the queue",
         {{RDW_INVALIDATE | RDW_ALLCHILDREN, false}, {RDW_UPDATENOW | RDW_NOCHILDREN, false}}, true, 1, 0, 0, 1, 0},
        {"validate with all children cancels the child's paint too",
         {{RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN, false},
          {RDW_VALIDATE | RDW_NOERASE | RDW_NOFRAME | RDW_ALLCHILDREN, false}},
         true, 0, 0, 0, 0, 0},
        {"validate without children keeps the child's paint",
         {{RDW_INVALIDATE | RDW_ALLCHILDREN, false}, {RDW_VALIDATE | RDW_NOCHILDREN, false}}, true, 0, 0, 0, 1, 0},
    };
    // The border gives the parent a non-client area for WM_NCPAINT. WS_CLIPCHILDREN stops its
    // invalidation from spreading to the child unless a row asks for RDW_ALLCHILDREN.
    HWND parent = Make("parent", WS_POPUP | WS_VISIBLE | WS_BORDER | WS_CLIPCHILDREN, 0, 0, 100, 100, nullptr, kRed);
    Make("child", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, parent, kBlue);
    // Lies clear of the child, which covers 10 to 29, and of the border.
    const RECT spot{60, 60, 70, 70};
    for (const auto& c : cases) {
        // Rows share the windows, and those that do not pump can leave paints pending. Draining
        // before clearing the log keeps them out of the next row's counts.
        PumpUntilIdle();
        spy.Clear();
        for (const auto& step : c.steps)
            RedrawWindow(parent, step.clientSpot ? &spot : nullptr, nullptr, step.flags);
        if (c.pumped)
            PumpUntilIdle();
        EXPECT_EQ(spy.Count("parent", WM_PAINT), c.parentPaint) << c.why;
        EXPECT_EQ(spy.Count("parent", WM_ERASEBKGND), c.parentErase) << c.why;
        EXPECT_EQ(spy.Count("parent", WM_NCPAINT), c.parentNcPaint) << c.why;
        EXPECT_EQ(spy.Count("child", WM_PAINT), c.childPaint) << c.why;
        EXPECT_EQ(spy.Count("child", WM_ERASEBKGND), c.childErase) << c.why;
    }
    DestroyWindow(parent);
}

TEST_F(Painting, InvalidatingAParentWithoutClipChildrenRepaintsTheChildren)
{
    HWND parent = Make("parent", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, kRed);
    Make("child", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, parent, kBlue);
    PumpUntilIdle();
    spy.Clear();
    InvalidateRect(parent, nullptr, TRUE);
    PumpUntilIdle();
    // The list keeps the order of arrival, which a count could not show. Taking entries also
    // removes them, and the second check below relies on that because nothing clears the log in
    // between.
    EXPECT_EQ(spy.Take({WM_PAINT}), (std::vector<std::string>{"parent:WM_PAINT", "child:WM_PAINT"}))
        << "the parent paints first";
    RECT away{60, 60, 90, 90};
    InvalidateRect(parent, &away, TRUE);
    PumpUntilIdle();
    EXPECT_EQ(spy.Take({WM_PAINT}), (std::vector<std::string>{"parent:WM_PAINT"})) << "the child lies elsewhere";
    DestroyWindow(parent);
}

TEST_F(Painting, SetRedrawFalseStopsPaintingUntilRedrawWindow)
{
    HWND list = Make("list", WS_POPUP | WS_VISIBLE, 0, 0, 60, 60, nullptr, kRed);
    PumpUntilIdle();
    spy.Clear();
    // WM_SETREDRAW with FALSE makes the window count as invisible without sending WM_SHOWWINDOW,
    // so invalidating it produces no paint.
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    EXPECT_FALSE(IsWindowVisible(list));
    InvalidateRect(list, nullptr, TRUE);
    PumpUntilIdle();
    EXPECT_EQ(spy.Count("list", WM_PAINT), 0);
    EXPECT_EQ(spy.Count("list", WM_SHOWWINDOW), 0) << "not hidden, only not drawn";
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    EXPECT_TRUE(IsWindowVisible(list));
    EXPECT_EQ(spy.Count("list", WM_PAINT), 0) << "no repaint on its own";
    // Turning redraw back on paints nothing, so the caller has to invalidate. RDW_UPDATENOW sends
    // WM_PAINT before the call returns, which is why the count is read without pumping.
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(spy.Count("list", WM_PAINT), 1);
    DestroyWindow(list);
}

TEST_F(Painting, LockedWindowDrawsNothingAndRepaintsWhenUnlocked)
{
    HWND frame = Make("frame", WS_POPUP | WS_VISIBLE, 0, 0, 60, 60, nullptr, kRed);
    HWND other = Make("other", WS_POPUP | WS_VISIBLE, 100, 0, 20, 20, nullptr, kRed);
    PumpUntilIdle();
    ASSERT_EQ(HeadlessDesktop::Pixel(30, 30), kRed);
    ASSERT_TRUE(LockWindowUpdate(frame));
    EXPECT_FALSE(LockWindowUpdate(other)) << "one window at a time";
    // The fill takes its colour from the user data, so from here a blue pixel proves a new paint
    // got through and a red one that the old picture stayed.
    SetWindowLongPtrA(frame, GWLP_USERDATA, LONG_PTR(kBlue));
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(HeadlessDesktop::Pixel(30, 30), kRed);
    // Drops the paint requested while locked, leaving only the one caused by unlocking to be
    // counted.
    spy.Clear();
    // Null releases the lock. Drawing attempted under it is made good by a fresh WM_PAINT, now in
    // blue.
    LockWindowUpdate(nullptr);
    PumpUntilIdle();
    EXPECT_EQ(spy.Count("frame", WM_PAINT), 1);
    EXPECT_EQ(HeadlessDesktop::Pixel(30, 30), kBlue);
    DestroyWindow(other);
    DestroyWindow(frame);
}

TEST_F(Painting, SiblingsClipEachOtherOnlyWithClipSiblings)
{
    HWND parent = Make("parent", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 100, 100, nullptr, kWhite);
    // "top" is first in z-order and overlaps "below"; only the clipping sibling keeps out of it.
    Make("top", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, parent, kRed);
    HWND below = Make("below", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 25, 25, 50, 50, parent, kBlue);
    PumpUntilIdle();
    // Only "below" repaints, so "top" has no chance to cover a wrong pixel afterwards.
    RedrawWindow(below, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // Point 40,40 lies in both siblings, 0 to 49 and 25 to 74, while 60,60 lies in "below" alone.
    EXPECT_EQ(HeadlessDesktop::Pixel(40, 40), kRed);
    EXPECT_EQ(HeadlessDesktop::Pixel(60, 60), kBlue);
    // Setting GWL_STYLE replaces the whole style, so the bits to keep are passed again and only
    // WS_CLIPSIBLINGS goes.
    SetWindowLongPtrA(below, GWL_STYLE, LONG_PTR(WS_CHILD | WS_VISIBLE));
    RedrawWindow(below, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(HeadlessDesktop::Pixel(40, 40), kBlue);
    DestroyWindow(parent);
}

TEST_F(Painting, PrintWindowGivesTheSamePixelsAsTheScreen)
{
    // Caption and border bring the non-client area into the comparison, and the child brings in a
    // nested window.
    HWND frame = Make("frame", WS_POPUP | WS_VISIBLE | WS_BORDER | WS_CAPTION, 20, 20, 80, 60, nullptr, kRed);
    Make("child", WS_CHILD | WS_VISIBLE, 5, 5, 20, 10, frame, kBlue);
    PumpUntilIdle();
    // Client drawing for WM_PRINTCLIENT goes through the same colour fill.
    spy.SetHandler([](HWND window, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
        if (message != WM_PRINTCLIENT && message != WM_PAINT)
            return false;
        PAINTSTRUCT paint{};
        // WM_PRINTCLIENT brings its target DC in wParam. BeginPaint and EndPaint belong to
        // WM_PAINT only, since they work on the update region.
        HDC dc = message == WM_PAINT ? BeginPaint(window, &paint) : reinterpret_cast<HDC>(wParam);
        FillWithWindowColour(window, dc);
        if (message == WM_PAINT)
            EndPaint(window, &paint);
        result = 0;
        return true;
    });
    // Repaints frame, client area and child before returning, so the screen is current when it is
    // compared.
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    marlevo::testkit::PixelCanvas canvas(80, 60);
    ASSERT_TRUE(PrintWindow(frame, canvas.dc(), 0));
    // Canvas pixel 0,0 matches screen 20,20, the window's corner. Counting mismatches gives one
    // failure with a number instead of up to 4800 separate ones.
    int differing = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
            if (marlevo::gdi::PixelToColorRef(canvas.rgb(x, y)) != HeadlessDesktop::Pixel(20 + x, 20 + y))
                ++differing;
    EXPECT_EQ(differing, 0);
    DestroyWindow(frame);
}

TEST_F(Painting, ScrollWindowMovesPixelsAndInvalidatesWhatItUncovers)
{
    HWND frame = Make("frame", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, kRed);
    PumpUntilIdle();
    // The band below is drawn by hand, and a colour fill on WM_PAINT would wipe it out.
    paintsColour = false;
    HDC dc = GetDC(frame);
    RECT band{0, 0, 40, 10};
    HBRUSH blue = CreateSolidBrush(kBlue);
    FillRect(dc, &band, blue);
    DeleteObject(blue);
    ReleaseDC(frame, dc);
    RECT uncovered;
    // Null rectangles scroll the whole client area. Moving it down by 15 takes the band from rows
    // 0 to 9 to rows 15 to 24, so row 20 is blue, and uncovers one rectangle, rows 0 to 14.
    EXPECT_EQ(ScrollWindowEx(frame, 0, 15, nullptr, nullptr, nullptr, &uncovered, SW_INVALIDATE), SIMPLEREGION);
    EXPECT_EQ(uncovered.top, 0);
    EXPECT_EQ(uncovered.bottom, 15);
    EXPECT_EQ(HeadlessDesktop::Pixel(20, 20), kBlue);  // the band moved down by 15
    RECT update;
    EXPECT_TRUE(GetUpdateRect(frame, &update, FALSE));
    EXPECT_EQ(update.bottom, 15);
    ValidateRect(frame, nullptr);
    DestroyWindow(frame);
}

TEST_F(Painting, AWindowDcIsPresentedOnlyWhenItDrew)
{
    HWND frame = Make("frame", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, kRed);
    PumpUntilIdle();
    paintsColour = false;
    HBRUSH blue = CreateSolidBrush(kBlue);
    // A mark drawn over the windows on the screen DC, as a drag rectangle is.
    HDC screen = GetDC(nullptr);
    RECT mark{5, 5, 15, 15};
    // Drawn past the window, whose own pixels stay red. The mark therefore survives until the
    // window is presented again.
    FillRect(screen, &mark, blue);
    ReleaseDC(nullptr, screen);
    ASSERT_EQ(HeadlessDesktop::Pixel(10, 10), kBlue);

    HDC dc = GetDC(frame);
    SIZE extent{};
    TEXTMETRICA metrics{};
    // Text measuring uses the DC without drawing, so releasing it must leave the mark in place.
    GetTextExtentPoint32A(dc, "measured", 8, &extent);
    GetTextMetricsA(dc, &metrics);
    ReleaseDC(frame, dc);
    EXPECT_EQ(HeadlessDesktop::Pixel(10, 10), kBlue) << "a DC that only measured presents nothing";

    dc = GetDC(frame);
    // Does not touch the mark at 5 to 14. That the mark still disappears shows the whole window is
    // presented, not just the part drawn.
    RECT corner{30, 30, 40, 40};
    FillRect(dc, &corner, blue);
    ReleaseDC(frame, dc);
    EXPECT_EQ(HeadlessDesktop::Pixel(35, 35), kBlue) << "a DC that drew is presented";
    EXPECT_EQ(HeadlessDesktop::Pixel(10, 10), kRed) << "the window again over the screen DC's mark";
    DeleteObject(blue);
    DestroyWindow(frame);
}

TEST_F(Painting, ValidatingAfterShrinkingLeavesNothingToPaint)
{
    struct Case {
        const char* why;
        // A plain function pointer, so the lambdas in the table can capture nothing and get the
        // window as their argument.
        void (*validate)(HWND);
    };
    const Case cases[] = {
        {"ValidateRect of the whole window", [](HWND w) { ValidateRect(w, nullptr); }},
        {"ValidateRgn of the whole window", [](HWND w) { ValidateRgn(w, nullptr); }},
        {"ValidateRect of the whole new client area",
         [](HWND w) {
             // A popup without a border has a client area as large as the window, so 40 by 30
             // covers all of it after the shrink.
             RECT all{0, 0, 40, 30};
             ValidateRect(w, &all);
         }},
        {"RedrawWindow validating a region over the new size",
         [](HWND w) {
             HRGN rgn = CreateRectRgn(0, 0, 40, 30);
             RedrawWindow(w, nullptr, rgn, RDW_VALIDATE | RDW_NOCHILDREN);
             // RedrawWindow does not take over the region, so the caller deletes it.
             DeleteObject(rgn);
         }},
    };
    for (const Case& c : cases) {
        // A new window for each case, so every one starts from 100 by 80.
        HWND frame = Make("frame", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, nullptr, kRed);
        PumpUntilIdle();
        // Invalidated at the old size on purpose: parts of the update region outside 40 by 30 must
        // not survive as something to paint once the smaller area is validated.
        InvalidateRect(frame, nullptr, TRUE);
        // SWP_NOREDRAW keeps the resize from repainting, so what is pending comes from the
        // invalidation above.
        SetWindowPos(frame, nullptr, 0, 0, 40, 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
        c.validate(frame);
        RECT update{};
        EXPECT_FALSE(GetUpdateRect(frame, &update, FALSE)) << c.why;
        spy.Clear();
        PumpUntilIdle();
        EXPECT_EQ(spy.Count("frame", WM_PAINT), 0) << c.why;
        DestroyWindow(frame);
    }
}

}  // namespace paint_test
