// A frame of the class library holding a splitter of two coloured panes:
// when the frame is resized the panes follow, and what is shown on the
// screen says so. Once on the headless desktop, sized by SetWindowPos, and
// once under a private X server, resized from the X side.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <afx.h>

#include <memory>

#include "XvfbServer.h"
#include "platform/afxframe/CSplitterWnd.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/x11/X11Display.h"

using marlevo::testing::PumpUntil;
using marlevo::testing::XvfbServer;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;

namespace {

constexpr COLORREF kLeftColour = RGB(200, 30, 30);
constexpr COLORREF kRightColour = RGB(30, 30, 200);
constexpr int kFirstColumn = 100;

// A view filling itself with the colour of its column.
class ColumnView : public CView {
    DECLARE_DYNCREATE(ColumnView)
public:
    void OnDraw(CDC* dc) override
    {
        CRect client;
        GetClientRect(&client);
        dc->FillSolidRect(&client, GetDlgCtrlID() == AFX_IDW_PANE_FIRST ? kLeftColour : kRightColour);
    }
};
IMPLEMENT_DYNCREATE(ColumnView, CView)

class SplitFrame : public CFrameWnd {
public:
    CSplitterWnd splitter;
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* context) override
    {
        return splitter.CreateStatic(this, 1, 2) &&
               splitter.CreateView(0, 0, RUNTIME_CLASS(ColumnView), CSize(kFirstColumn, 0), context) &&
               splitter.CreateView(0, 1, RUNTIME_CLASS(ColumnView), CSize(0, 0), context);
    }
};

class SplitApp : public CWinApp {
public:
    SplitApp() : CWinApp("splitframe") {}
};

// What the test expects of the frame's panes at its current size, in screen coordinates.
struct PaneGeometry {
    CRect left;
    CRect right;
};

PaneGeometry PanesOf(SplitFrame* frame)
{
    PaneGeometry panes;
    frame->splitter.GetPane(0, 0)->GetWindowRect(&panes.left);
    frame->splitter.GetPane(0, 1)->GetWindowRect(&panes.right);
    return panes;
}

class SplitFrameOnDisplays : public ::testing::Test {
protected:
    std::unique_ptr<XvfbServer> server;  // only for the X case; outlives the display on it
    HeadlessDesktop desktop{320, 240};
    SplitApp app;
    SplitFrame* frame = nullptr;
    bool onX = false;

    void TearDown() override
    {
        if (frame && ::IsWindow(frame->m_hWnd))
            frame->DestroyWindow();  // deletes itself; not the main window, so no quit follows
        PumpUntilIdle();
        if (onX)
            marlevo::x11::StopX11Display();
    }

    void MakeFrame()
    {
        frame = new SplitFrame;
        CCreateContext context;
        ASSERT_TRUE(frame->Create(nullptr, "split", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 220, 170),
                                  nullptr, nullptr, 0, &context));
        frame->UpdateWindow();
        PumpUntilIdle();
    }

    // The splitter fills the client area; the first column keeps its width, the second takes the rest.
    void ExpectPanesFollowTheClient()
    {
        CRect client;
        frame->GetClientRect(&client);
        frame->ClientToScreen(&client);
        const PaneGeometry panes = PanesOf(frame);
        EXPECT_EQ(panes.left.left, client.left + 2);
        EXPECT_EQ(panes.left.Width(), kFirstColumn - 4);
        EXPECT_EQ(panes.right.right, client.right - 2);
        EXPECT_EQ(panes.right.bottom, client.bottom - 2);
        EXPECT_EQ(panes.left.bottom, client.bottom - 2);
    }

    // Pixels inside each pane, near its far corner, as a screen shows them.
    template <typename PixelAt>
    void ExpectPaneColours(PixelAt pixelAt)
    {
        const PaneGeometry panes = PanesOf(frame);
        EXPECT_EQ(pixelAt(panes.left.right - 2, panes.left.bottom - 2), kLeftColour);
        EXPECT_EQ(pixelAt(panes.right.right - 2, panes.right.bottom - 2), kRightColour);
        EXPECT_EQ(pixelAt(panes.right.left + 1, panes.right.top + 1), kRightColour);
        // Between the panes: the splitter's bar, neither pane's colour.
        const COLORREF bar = pixelAt(panes.left.right + 4, panes.left.CenterPoint().y);
        EXPECT_NE(bar, kLeftColour);
        EXPECT_NE(bar, kRightColour);
    }
};

}  // namespace

TEST_F(SplitFrameOnDisplays, HeadlessTheFrameSizedBySetWindowPosTakesItsPanesAlong)
{
    MakeFrame();
    ASSERT_FALSE(HasFatalFailure());
    const CRect before = PanesOf(frame).right;
    frame->SetWindowPos(nullptr, 0, 0, 280, 200, SWP_NOMOVE | SWP_NOZORDER);
    PumpUntilIdle();
    EXPECT_EQ(PanesOf(frame).right.Width(), before.Width() + 80);
    EXPECT_EQ(PanesOf(frame).right.Height(), before.Height() + 50);
    ExpectPanesFollowTheClient();
    ExpectPaneColours([](int x, int y) { return HeadlessDesktop::Pixel(x, y); });
}

TEST_F(SplitFrameOnDisplays, UnderXTheFrameResizedFromTheXSideTakesItsPanesAlongOnTheScreen)
{
    server = std::make_unique<XvfbServer>(320, 240);
    if (!server->problem().empty())
        GTEST_SKIP() << server->problem();
    onX = marlevo::x11::StartX11Display(server->name().c_str());
    ASSERT_TRUE(onX);
    MakeFrame();
    ASSERT_FALSE(HasFatalFailure());
    Window xFrame = 0;
    ASSERT_TRUE(PumpUntil([&] {
        marlevo::x11::FlushX11Display();
        xFrame = Window(marlevo::x11::X11WindowOf(frame->m_hWnd));
        return xFrame != 0;
    }));
    const CRect before = PanesOf(frame).right;

    XMoveResizeWindow(server->display(), xFrame, 20, 20, 280, 200);
    XFlush(server->display());
    EXPECT_TRUE(PumpUntil([&] { return PanesOf(frame).right.Width() == before.Width() + 80; }));
    EXPECT_EQ(PanesOf(frame).right.Height(), before.Height() + 50);
    ExpectPanesFollowTheClient();

    // The X server shows what the layer drew, panes in their new places (once the grown
    // window has been shown again).
    const PaneGeometry panes = PanesOf(frame);
    EXPECT_TRUE(PumpUntil([&] {
        marlevo::x11::FlushX11Display();
        return server->Pixel(panes.left.right - 2, panes.left.bottom - 2) == kLeftColour &&
               server->Pixel(panes.right.right - 2, panes.right.bottom - 2) == kRightColour;
    }));
    PumpUntilIdle();
    ASSERT_TRUE(marlevo::x11::FlushX11Display());
    ExpectPaneColours([&](int x, int y) { return server->Pixel(x, y); });
    CRect window;
    frame->GetWindowRect(&window);
    int differing = 0;
    for (int y = window.top; y < window.bottom; y += 3)
        for (int x = window.left; x < window.right; x += 3)
            differing += server->Pixel(x, y) != HeadlessDesktop::Pixel(x, y);
    EXPECT_EQ(differing, 0);
}
