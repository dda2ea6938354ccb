// Print preview: the frame put aside (menu, accelerators, bars, main pane)
// and given back exactly, as window-tree dumps show; the preview's page 1
// against the printed page scaled down; next page, two pages and zoom;
// closing the frame ends the preview; a preview that cannot start leaves
// the frame as it was and owes no OnEndPrinting.
#include <gtest/gtest.h>

#include <afx.h>

#include <sstream>
#include <string>

#include "FrameFixtures.h"
#include "platform/afxframe/PageNumberText.h"
#include "platform/display/Png.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"

using namespace frametest;

namespace {

// Class, id, visibility and place of each window below `window`, depth first.
void DumpTree(HWND window, int depth, std::ostringstream& out)
{
    // The limit counts the siblings of one parent, so the walk along a sibling chain ends even if
    // the chain does not.
    constexpr int kMaxChildren = 256;
    int count = 0;
    for (HWND child = ::GetWindow(window, GW_CHILD); child && count < kMaxChildren;
         child = ::GetWindow(child, GW_HWNDNEXT), ++count) {
        char className[64] = {};
        ::GetClassNameA(child, className, int(sizeof(className)));
        RECT rect{};
        ::GetWindowRect(child, &rect);
        // Visibility is the window's own style bit, so a child hidden merely because its parent is
        // hidden still prints as visible=1. Positions are in screen coordinates, and each level is
        // indented by two more spaces.
        out << std::string(size_t(depth) * 2, ' ') << className << " id=" << ::GetDlgCtrlID(child)
            << " visible=" << ((::GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE) != 0) << " " << rect.left << ","
            << rect.top << "," << rect.right << "," << rect.bottom << "\n";
        DumpTree(child, depth + 1, out);
    }
}

// A frame with a printable view, a tool strip and a status bar is built at a fixed size. Tests
// take a textual dump of it, run the preview through commands, and compare a second dump with the
// first. Pixel checks read the headless screen, so painting has to be flushed before they run.
class PreviewTest : public ::testing::Test {
protected:
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    TestApp app;
    CFrameWnd* frame = nullptr;
    PageNumberView* view = nullptr;
    StripBar bar{24};
    CWnd statusBar;

    void SetUp() override
    {
        app.AddDocTemplate(new CSingleDocTemplate(IDR_TEST_FRAME, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestFrame),
                                                  RUNTIME_CLASS(PageNumberView)));
        app.OnFileNew();
        frame = dynamic_cast<CFrameWnd*>(app.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        // A fixed size keeps the layout, and with it the preview's page rectangle, the same from
        // run to run.
        frame->SetWindowPos(nullptr, 0, 0, 600, 440, SWP_NOZORDER);
        view = dynamic_cast<PageNumberView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(bar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 1, 1), frame,
                               ID_VIEW_TOOLBAR));
        // A plain spy window serves as status bar. The texts that the frame and the preview put
        // there can then be read back with Status().
        ASSERT_TRUE(statusBar.Create(marlevo::testkit::SpyWnd::ClassName(), "", WS_CHILD | WS_VISIBLE,
                                     CRect(0, 0, 1, 1), frame, 0xE8F0));
        statusBar.SetDlgCtrlID(AFX_IDW_STATUS_BAR);
        // The bars were created as 1 by 1 windows. They get their real places here, before a test
        // takes its first dump, so that a later layout does not show up as a difference.
        frame->RecalcLayout();
        marlevo::testkit::PumpAppUntilIdle();
    }
    void TearDown() override { DrainAfterTest(app); }

    std::string Dump()
    {
        // Menu, accelerator table and active view are written as handle and pointer values. A
        // lookalike put in place of the original would therefore still make the dumps differ.
        std::ostringstream out;
        out << "menu=" << ::GetMenu(frame->m_hWnd) << " accel=" << frame->m_hAccelTable
            << " active=" << frame->GetActiveView() << "\n";
        DumpTree(frame->m_hWnd, 0, out);
        return out.str();
    }
    // The cast gives null while an ordinary view is active, so this also tells whether the preview
    // is running.
    CPreviewView* Preview() { return dynamic_cast<CPreviewView*>(frame->GetActiveView()); }
    std::string Status()
    {
        CString text;
        statusBar.GetWindowText(text);
        return text.GetString();
    }
    // The screen's pixels inside a rectangle of the preview's client area.
    std::shared_ptr<marlevo::gdi::Surface> Grab(CWnd* window, const CRect& rect)
    {
        auto surface = marlevo::gdi::Surface::create(rect.Width(), rect.Height(), 32, true);
        for (int y = 0; y < rect.Height(); ++y) {
            for (int x = 0; x < rect.Width(); ++x) {
                // The rectangle is in client coordinates but the pixels are read from the whole
                // screen, so each point is converted first.
                CPoint point(rect.left + x, rect.top + y);
                window->ClientToScreen(&point);
                const COLORREF c = marlevo::testkit::HeadlessDesktop::Pixel(point.x, point.y);
                // A COLORREF holds red in its lowest byte while the surface holds blue there, so
                // the two change places. Pure red, 0x000000FF, becomes 0xFFFF0000 with the opaque
                // alpha byte.
                surface->row32(y)[x] = uint32_t(GetBValue(c)) | uint32_t(GetGValue(c)) << 8 |
                                       uint32_t(GetRValue(c)) << 16 | 0xFF000000u;
            }
        }
        return surface;
    }
    // The printed page box-filtered down to `size`.
    static std::shared_ptr<marlevo::gdi::Surface> ScaledDown(const marlevo::gdi::Surface& page, CSize size)
    {
        auto surface = marlevo::gdi::Surface::create(size.cx, size.cy, 32, true);
        for (int y = 0; y < size.cy; ++y) {
            for (int x = 0; x < size.cx; ++x) {
                // Each target pixel averages the source columns from x0 up to but not including
                // x1. Going from 1240 to 310 wide, pixel 1 covers columns 4 to 7. The max keeps
                // the span at least one pixel wide when the target is larger than the source, so
                // the division by `n` below cannot be by zero.
                const int x0 = x * page.width() / size.cx, x1 = std::max(x0 + 1, (x + 1) * page.width() / size.cx);
                const int y0 = y * page.height() / size.cy, y1 = std::max(y0 + 1, (y + 1) * page.height() / size.cy);
                uint32_t sum[3] = {0, 0, 0};
                for (int sy = y0; sy < y1; ++sy)
                    for (int sx = x0; sx < x1; ++sx)
                        for (int c = 0; c < 3; ++c)
                            sum[c] += (page.row32(sy)[sx] >> (8 * c)) & 0xFF;
                // The sums are divided as integers, so each channel is rounded down.
                const uint32_t n = uint32_t((x1 - x0) * (y1 - y0));
                surface->row32(y)[x] = (sum[0] / n) | (sum[1] / n) << 8 | (sum[2] / n) << 16 | 0xFF000000u;
            }
        }
        return surface;
    }
};

TEST_F(PreviewTest, PreviewPutsTheFrameAsideShowsThePagesAndGivesTheFrameBackExactly)
{
    // Taken before the preview starts; the last dump of the test has to equal it character for
    // character.
    const std::string before = Dump();
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    CPreviewView* preview = Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(::GetMenu(frame->m_hWnd), nullptr);
    EXPECT_EQ(frame->m_hAccelTable, nullptr);
    EXPECT_FALSE(bar.IsVisible());
    EXPECT_FALSE(view->IsWindowVisible());
    EXPECT_EQ(Status(), "Page 1");
    EXPECT_EQ(view->begun, 1);

    // Page 1 is the printed page, scaled.
    preview->UpdateWindow();
    // The same rectangle serves for grabbing the screen, for scaling the printed page and for
    // finding the squares below, so all three agree on where the page is.
    const CRect page = preview->PageRect(0);
    auto shown = Grab(preview, page);
    auto printed = marlevo::display::ReadPng(std::string(MARLEVO_SOURCE_DIR) +
                                             "/tests/platform/afxframe/golden/printed_page_1.png");
    ASSERT_NE(printed, nullptr);
    auto expected = ScaledDown(*printed, page.Size());
    const marlevo::testkit::ImageDiff diff = marlevo::testkit::CompareImages(*shown, *expected, 64);
    EXPECT_TRUE(diff.sameSize);
    // Fewer than one pixel in a hundred may differ, since the preview's own scaling need not match
    // the box filter at the edges. For a page of 300 by 424 that means fewer than 1272 pixels.
    EXPECT_LT(diff.mismatches, page.Width() * page.Height() / 100) << "max delta " << diff.maxDelta;

    // The squares themselves: one on page 1, a second one on page 2.
    auto squareCentre = [&](int index) {
        // The squares' centres are known in printed pixels, 225 and 425 across and 375 down on a
        // page of 1240 by 1754, and are scaled to the page shown. At a width of 310 they lie 56
        // and 106 pixels from its left edge.
        return CPoint(page.left + (225 + 200 * index) * page.Width() / 1240, page.top + 375 * page.Height() / 1754);
    };
    // The point is taken by value, so converting it to screen coordinates leaves the caller's copy
    // alone. Reading red alone is enough to tell a black square from white paper.
    auto darkAt = [&](CPoint point) {
        preview->ClientToScreen(&point);
        return GetRValue(marlevo::testkit::HeadlessDesktop::Pixel(point.x, point.y)) < 64;
    };
    EXPECT_TRUE(darkAt(squareCentre(0)));
    EXPECT_FALSE(darkAt(squareCentre(1)));
    // The preview bar's Next button.
    HWND previewBar = ::GetDlgItem(frame->m_hWnd, AFX_IDW_PREVIEW_BAR);
    ASSERT_NE(previewBar, nullptr);
    HWND next = ::GetDlgItem(previewBar, AFX_ID_PREVIEW_NEXT);
    ASSERT_NE(next, nullptr);
    CRect nextRect;
    ::GetWindowRect(next, &nextRect);
    // The button is clicked at its place on the screen instead of sending its command, so hit
    // testing and the button's notification are covered too. Injected input has to be pumped
    // before the status changes.
    marlevo::testkit::ClickAt(nextRect.CenterPoint());
    marlevo::testkit::PumpAppUntilIdle();
    EXPECT_EQ(Status(), "Page 2");
    preview->UpdateWindow();
    // The point comes from the rectangle read for page 1, so this also relies on page 2 being
    // shown in the same place.
    EXPECT_TRUE(darkAt(squareCentre(1)));
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE);
    // Changing to two pages keeps the current page as the first of the pair, and going back then
    // moves by one page, not by two.
    EXPECT_EQ(Status(), "Pages 2-3");
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PREV);
    EXPECT_EQ(Status(), "Pages 1-2");
    // Measured with two pages showing, so the width at the end has to be compared in that same
    // mode.
    const int fitted = preview->PageRect(0).Width();
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMIN);
    EXPECT_GT(preview->PageRect(0).Width(), fitted);
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMIN);
    // The page is 1240 pixels wide at 150 an inch, about 8.27 inches, which makes 794 pixels at 96
    // an inch.
    EXPECT_EQ(preview->PageRect(0).Width(), 794);  // an inch of paper is an inch of screen
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMOUT);
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMOUT);
    // Two steps in and two steps out lead back to the fitted size.
    EXPECT_EQ(preview->PageRect(0).Width(), fitted);

    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    marlevo::testkit::PumpAppUntilIdle();
    EXPECT_EQ(Dump(), before);
    // Paging and zooming in between add no further endings; the one beginning is matched by one
    // end.
    EXPECT_EQ(view->ended, 1);
    EXPECT_EQ(Status(), "Ready");
}

TEST_F(PreviewTest, ClosingTheFrameInPreviewEndsThePreviewInstead)
{
    const std::string before = Dump();
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    ASSERT_NE(Preview(), nullptr);
    frame->SendMessage(WM_CLOSE);
    // This has to hold before the next dump, which goes through `frame` and would use a dead
    // object had the close destroyed it.
    ASSERT_EQ(app.m_pMainWnd, frame);
    // No messages are pumped here, so the frame has to be restored by the time WM_CLOSE returns.
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(view->ended, 1);
}

TEST_F(PreviewTest, APreviewThatCannotStartLeavesTheFrameAsItWasAndOwesNoEnd)
{
    const std::string before = Dump();
    view->refusePreparing = true;
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(Dump(), before);
    // The refusal comes before OnBeginPrinting, so there is no beginning for an end to match. The
    // user still gets one prompt.
    EXPECT_EQ(view->begun, 0);
    EXPECT_EQ(view->ended, 0);
    EXPECT_EQ(app.prompts.size(), 1u);
}

}  // namespace

// The page description is the application's text: only number conversions
// take the page numbers; "%s" and the like stay as written, "%%" is a percent.
TEST(PageNumberText, OnlyNumberConversionsTakeThePages)
{
    // Every row is formatted with pages 3 and 4. A width such as the 5 in "%5u" is accepted but
    // adds no padding, a lone percent at the end stays, and a third number conversion stays as
    // written because both pages are used up.
    const struct {
        const char* description;
        const char* text;
    } rows[] = {
        {"Page %u", "Page 3"},
        {"Pages %u-%u", "Pages 3-4"},
        {"%s: Seite %u", "%s: Seite 3"},
        {"%n%x %ld of %5u", "%n%x 3 of 4"},
        {"100%% %i%", "100% 3%"},
        {"%d %d %d", "3 4 %d"},
        {"", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(std::string(FormatPageNumbers(row.description, 3, 4).GetString()), row.text) << row.description;
}
