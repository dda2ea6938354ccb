// Sizes the utilities measure for a window: frame borders by style at 96
// and 144 DPI against the platform's own frame layout, an MDI child sized
// as a top-level window, caption buttons against the caption the default
// window procedure lays out, image lists scaled once, and the painting
// window.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/afxframe/CMDIChildWnd.h"
#include "platform/afxframe/CMDIFrameWnd.h"
#include "platform/base/SystemProfile.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/WindowPos.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/graphics/KTToolBarImages.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;

namespace {

// The frame the platform drew around the client area: the thinner of the
// two sides each way, so that a caption does not count.
CSize MeasuredFrame(HWND window)
{
    // Window and client rectangles use different origins: the first is in screen coordinates, the
    // second starts at 0, 0. The client origin is converted to the screen so that they can be
    // subtracted.
    RECT outer{};
    ::GetWindowRect(window, &outer);
    RECT client{};
    ::GetClientRect(window, &client);
    POINT origin{0, 0};
    ::ClientToScreen(window, &origin);
    // With a caption the top distance is frame plus caption, while the bottom is the frame alone,
    // so the minimum drops the caption. With 8 on both sides, 31 above and 8 below, the result is
    // 8 x 8.
    const LONG left = origin.x - outer.left, top = origin.y - outer.top;
    const LONG right = outer.right - (origin.x + client.right), bottom = outer.bottom - (origin.y + client.bottom);
    return CSize(std::min(left, right), std::min(top, bottom));
}

// GetFrameBorderSize is compared with the frame the platform really drew, so the expected values
// need no table per DPI. The minimised row is the exception and takes its value from the metrics.
TEST(KTGlobalUtilsSizes, FrameBorderByStyleAtBothDpis)
{
    const struct {
        DWORD style;
        bool minimized;
        const char* why;
    } rows[] = {
        {WS_POPUP | WS_THICKFRAME | WS_CAPTION, false, "sizing frame with caption"},
        {WS_POPUP | WS_THICKFRAME, false, "sizing frame without caption"},
        {WS_POPUP | WS_THICKFRAME | WS_CAPTION, true, "minimised: the fixed frame"},
        {WS_CHILD | WS_THICKFRAME, false, "a sizing child"},
        {WS_POPUP | WS_CAPTION, false, "caption only"},
        {WS_POPUP | WS_BORDER, false, "border only"},
        {WS_POPUP, false, "bare popup"},
    };
    for (const int dpi : {96, 144}) {
        // A new desktop is made for each DPI, and the global data is rebuilt after it, since the
        // measurements below are to follow that desktop's DPI.
        HeadlessDesktop desktop(1024, 768, dpi);
        KTRebuildGlobalDataForTest();
        MessageSpy spy;
        const HWND parent = spy.Create("parent", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400);
        for (const auto& row : rows) {
            SCOPED_TRACE(testing::Message() << row.why << " at " << dpi);
            const HWND window = spy.Create("w", row.style, 10, 10, 200, 120,
                                           (row.style & WS_CHILD) != 0 ? parent : nullptr);
            // Measured before the style bit is changed below, while the frame still matches the
            // style the window was created with.
            CSize expected = MeasuredFrame(window);
            if (row.minimized) {
                ::SetWindowLongA(window, GWL_STYLE, LONG(row.style | WS_MINIMIZE));
                // Setting the bit by SetWindowLong does not minimise the window, so its rectangles
                // say nothing about the minimised frame and the expected size has to come from the
                // fixed-frame metrics.
                expected = CSize(GetSystemMetrics(SM_CXFIXEDFRAME), GetSystemMetrics(SM_CYFIXEDFRAME));
            }
            EXPECT_EQ(globalUtils.GetFrameBorderSize(window), expected);
            ::DestroyWindow(window);
        }
        ::DestroyWindow(parent);
        // The variable still holds the old handle, so this covers a handle that is not null but no
        // longer names a window.
        EXPECT_EQ(globalUtils.GetFrameBorderSize(parent), CSize(0, 0)) << "a destroyed window";
        EXPECT_EQ(globalUtils.GetFrameBorderSize(nullptr), CSize(0, 0));
    }
    // The last desktop ran at 144 DPI and is gone by now; the rebuild keeps its values from
    // reaching later tests.
    KTRebuildGlobalDataForTest();
}

TEST(KTGlobalUtilsSizes, AnMdiChildIsSizedAsATopLevelWindow)
{
    HeadlessDesktop desktop(1024, 768);
    // Before Windows 10 the border comes from the metrics by style, where a
    // sizing child gets only the fixed frame.
    SetProfileVersion({6, 1, 7601});
    // Has to come after the version is set, so that the global data is built for that version.
    KTRebuildGlobalDataForTest();
    auto* frame = new CMDIFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
    auto* child = new CMDIChildWnd;  // deletes itself with its window
    ASSERT_TRUE(child->Create(nullptr, "Child", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100),
                              frame));
    PumpUntilIdle();
    const auto m = [](int index) { return GetSystemMetrics(index); };
    // The padded border has one metric for both directions, so SM_CXPADDEDBORDER is right for the
    // height too.
    EXPECT_EQ(globalUtils.GetFrameBorderSize(child->GetSafeHwnd()),
              CSize(m(SM_CXSIZEFRAME) + m(SM_CXPADDEDBORDER), m(SM_CYSIZEFRAME) + m(SM_CXPADDEDBORDER)));
    MessageSpy spy;
    // The same frame styles and the same parent window as a start, but no CMDIChildWnd object
    // behind the handle: it is the kind of window, not the style, that decides between sizing and
    // fixed frame.
    const HWND plain = spy.Create("plain", WS_CHILD | WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, frame->GetSafeHwnd());
    EXPECT_EQ(globalUtils.GetFrameBorderSize(plain), CSize(m(SM_CXFIXEDFRAME), m(SM_CYFIXEDFRAME)))
        << "any other child keeps its child frame";
    ::DestroyWindow(plain);
    // Destroying the frame destroys its child windows as well, so neither object is deleted by
    // hand.
    frame->DestroyWindow();
    // The version profile goes back first and the global data is rebuilt after it; in the other
    // order the data would keep the older version.
    ResetSystemProfile();
    KTRebuildGlobalDataForTest();
}

// The size asked for depends on the window's style and on the command. Where the caption has no
// such button, or there is no window, the answer falls back to the caption sizes of the non-client
// metrics.
TEST(KTGlobalUtilsSizes, CaptionButtonsAsTheCaptionLaysThemOut)
{
    for (const int dpi : {96, 144}) {
        HeadlessDesktop desktop(1024, 768, dpi);
        KTRebuildGlobalDataForTest();
        MessageSpy spy;
        const HWND window = spy.Create("w", WS_OVERLAPPEDWINDOW, 40, 30, 300, 200);
        const HWND tool = spy.Create("tool", WS_OVERLAPPEDWINDOW, 40, 300, 300, 200, nullptr, WS_EX_TOOLWINDOW);
        NONCLIENTMETRICS metrics{};
        globalData.GetNonClientMetrics(metrics);
        const CSize byDefault(metrics.iCaptionWidth, metrics.iCaptionHeight);
        // The width is that of a caption button, but the height is the full caption height,
        // SM_CYCAPTION and not SM_CYSIZE. The small pair for tool windows follows the same
        // pattern.
        const CSize button(GetSystemMetrics(SM_CXSIZE), GetSystemMetrics(SM_CYCAPTION));
        const CSize small(GetSystemMetrics(SM_CXSMSIZE), GetSystemMetrics(SM_CYSMCAPTION));
        const struct {
            HWND window;
            UINT command;
            CSize size;
            const char* why;
        } rows[] = {
            {window, SC_MINIMIZE, button, "minimise"},
            {window, SC_MAXIMIZE, button, "maximise"},
            {window, SC_RESTORE, button, "restore: the close button"},
            {window, SC_CLOSE, button, "close"},
            {tool, SC_CLOSE, small, "a tool window's small close button"},
            {tool, SC_MINIMIZE, byDefault, "no such button: the caption metrics"},
            {nullptr, SC_CLOSE, byDefault, "no window"},
        };
        for (const auto& row : rows)
            EXPECT_EQ(globalUtils.GetCaptionButtonSize(row.window, row.command), row.size) << row.why << " at " << dpi;

        // The platform's answer is the frame it hit-tests.
        TITLEBARINFOEX info{};
        // The message identifies the structure by its size, so the field must be filled in before
        // it is sent.
        info.cbSize = sizeof info;
        ASSERT_TRUE(::SendMessageA(window, WM_GETTITLEBARINFOEX, 0, reinterpret_cast<LPARAM>(&info)));
        // The element numbers are the fixed indexes of TITLEBARINFOEX: 0 the title bar, 2
        // minimise, 3 maximise, 4 help, 5 close.
        const struct {
            int element;
            LRESULT hit;
        } parts[] = {{2, HTMINBUTTON}, {3, HTMAXBUTTON}, {5, HTCLOSE}, {0, HTCAPTION}};
        for (const auto& part : parts) {
            const RECT& r = part.element == 0 ? info.rcTitleBar : info.rgrect[part.element];
            // The title bar is probed just past its system-menu square.
            const POINT centre{part.element == 0 ? r.left + (r.bottom - r.top) + 2 : (r.left + r.right) / 2,
                               (r.top + r.bottom) / 2};
            // Both the rectangles and WM_NCHITTEST use screen coordinates, so the point is passed
            // on unconverted.
            EXPECT_EQ(::SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(centre.x, centre.y)), part.hit) << part.element;
            // A state of 0 means that none of the flags such as invisible or unavailable is set.
            EXPECT_EQ(info.rgstate[part.element], 0u);
        }
        EXPECT_NE(info.rgstate[4], 0u) << "no help button";
        ::DestroyWindow(window);
        ::DestroyWindow(tool);
    }
    KTRebuildGlobalDataForTest();
}

// A strip of one 16 x 16 image with alpha.
void MakeImage(CKTToolBarImages& images)
{
    // The function returns void because the ASSERT macros leave it with a plain return. They end
    // just this helper, not the test that called it.
    LPVOID bits = nullptr;
    const HBITMAP strip = CKTDrawManager::CreateDibSection32(CSize(16, 16), &bits);
    ASSERT_NE(strip, nullptr);
    // The top byte of each pixel is the alpha, here 0xFF, so the image is fully opaque.
    std::fill_n(static_cast<DWORD*>(bits), 16 * 16, 0xFF204080u);
    ASSERT_TRUE(images.AttachBitmap(strip, CSize(16, 16)));
}

TEST(KTGlobalUtilsSizes, ImageListsAreScaledOnceForTheWindowsDpi)
{
    {
        // The inner block ends this desktop before the one at 96 DPI is made. The expected size is
        // 16 * 144 / 96 = 24, with no window given to take the DPI from.
        HeadlessDesktop desktop(1024, 768, 144);
        KTRebuildGlobalDataForTest();
        CKTToolBarImages images;
        MakeImage(images);
        EXPECT_EQ(globalUtils.GetScaledImageSize(images, nullptr), CSize(24, 24));
        EXPECT_DOUBLE_EQ(images.GetScale(), 1.5);
        // Scaling again would make 24 * 1.5 = 36. The call must notice the scale already stored in
        // the images.
        EXPECT_EQ(globalUtils.GetScaledImageSize(images, nullptr), CSize(24, 24)) << "not scaled a second time";
        EXPECT_DOUBLE_EQ(images.GetScale(), 1.5);
    }
    HeadlessDesktop desktop(1024, 768, 96);
    KTRebuildGlobalDataForTest();
    CKTToolBarImages images;
    MakeImage(images);
    EXPECT_EQ(globalUtils.GetScaledImageSize(images, nullptr), CSize(16, 16));
    EXPECT_DOUBLE_EQ(images.GetScale(), 1.0);
}

TEST(KTGlobalUtilsSizes, PaintingWindowIsTheObjectOnTopOfTheStack)
{
    HeadlessDesktop desktop;
    MessageSpy spy;
    const HWND window = spy.Create("w", WS_POPUP, 0, 0, 50, 50);
    // An empty stack gives null, so callers have to test the result before using it.
    EXPECT_EQ(CKTGlobalUtils::GetPaintingWindow(), nullptr);
    ASSERT_TRUE(globalData.PushPaintingWindow(window));
    CWnd* painting = CKTGlobalUtils::GetPaintingWindow();
    ASSERT_NE(painting, nullptr);
    EXPECT_EQ(painting->GetSafeHwnd(), window);
    // The entry is taken off while the window still exists, so the shared stack never holds a
    // destroyed handle.
    globalData.PopPaintingWindow(window);
    ::DestroyWindow(window);
}

}  // namespace
