// Toolkit frames under the 2012 studio look on the headless desktop: the
// look paints the whole non-client area (read back with PrintWindow): the
// outline one DPI step thick, the caption and its buttons, the status
// strip; the window region, the caption buttons' size on each system, the
// border left to the system over a remote session and the border colour
// the desktop keeps on Windows 11.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "tests/toolkit/NamedStatusBar.h"
#include "platform/base/SystemProfile.h"
#include "platform/display/Screen.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/RecordingCanvas.h"
#include "platform/theme/CompositionProfile.h"
#include "platform/theme/Theme.h"
#include "platform/user/SystemProfile.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/themes/KTBarLookQueries.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace frame_studio2012_test {

using Look = CKTVisualManagerVS2012;
using marlevo::testkit::PixelCanvas;

constexpr UINT kStatusBarId = 0xE801;

// A ribbon status bar as the looks ask it: an extended area at its right
// end, and the frame's bottom border painted by itself or not.
class NamedRibbonStatusBar : public CWnd, public CKTBarLookQueries {
public:
    explicit NamedRibbonStatusBar(BOOL ownBottomFrame) : m_ownBottomFrame(ownBottomFrame) {}
    CRuntimeClass* GetRuntimeClass() const override { return &s_kind; }
    BOOL GetStatusBarExtendedArea(CRect& area) const override
    {
        area.SetRect(100, 0, 200, 20);
        return TRUE;
    }
    BOOL DrawsOwnBottomFrame() const override { return m_ownBottomFrame; }
    static CRuntimeClass s_kind;

private:
    BOOL m_ownBottomFrame;
};
CRuntimeClass NamedRibbonStatusBar::s_kind = {"CKTRibbonStatusBar", static_cast<int>(sizeof(CWnd)), 0xFFFF, nullptr,
                                              RUNTIME_CLASS(CWnd)};

// A window the look takes for a dialog.
class NamedDialog : public CWnd {
public:
    CRuntimeClass* GetRuntimeClass() const override { return &s_kind; }
    static CRuntimeClass s_kind;
};
CRuntimeClass NamedDialog::s_kind = {"CKTDialog", static_cast<int>(sizeof(CWnd)), 0xFFFF, nullptr,
                                     RUNTIME_CLASS(CWnd)};

COLORREF At(const PixelCanvas& canvas, int x, int y)
{
    const uint32_t rgb = canvas.rgb(x, y);
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

class Studio2012FrameTest : public FrameHooksTest {
protected:
    void SetUp() override
    {
        FrameHooksTest::SetUp();
        Use(Look::VS2012_Light, RGB(0, 122, 204));
    }
    void TearDown() override
    {
        for (HWND frame : frames) {
            if (::IsWindow(frame)) ::DestroyWindow(frame);
        }
        CKTVisualManager::SetDefaultManager(nullptr);
        CKTVisualManager::DestroyCurrent(FALSE);
        Look::m_Style = Look::VS2012_Light;
        Look::m_AccentColorType = 0;
        Look::m_clrAccent = RGB(0, 122, 204);
        globalData.bRemoteSession = FALSE;
        if (profileChanged) {
            // The profile's reset leaves composition as it is: later tests start without it.
            SetProfileDwmComposition(false);
            ResetSystemProfile();
            marlevo::display::Screen::instance().configure(marlevo::display::ScreenConfig());
            KTRebuildGlobalDataForTest();
        }
        FrameHooksTest::TearDown();
    }
    static void Use(Look::VS2012Style style, COLORREF accent)
    {
        Look::m_Style = style;
        Look::m_AccentColorType = Look::kKeepAccent;
        Look::m_clrAccent = accent;
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerVS2012));
    }
    static Look& Current() { return *dynamic_cast<Look*>(CKTVisualManager::Current()); }
    // One monitor at the DPI, the process following it.
    void UseScreenDpi(int dpi)
    {
        profileChanged = true;
        marlevo::display::ScreenConfig config;
        config.monitors = {{RECT{0, 0, 800, 600}, RECT{0, 0, 800, 580}, dpi, true}};
        marlevo::display::Screen::instance().configure(config);
        ASSERT_TRUE(SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2));
        KTRebuildGlobalDataForTest();
    }
    void UseSystem(DWORD major, DWORD minor, DWORD build, bool composition)
    {
        profileChanged = true;
        SetProfileVersion(SystemVersion{major, minor, build});
        SetProfileDwmComposition(composition);
        KTRebuildGlobalDataForTest();
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerVS2012));
    }
    CKTFrameWnd* MakeFrame(DWORD style = WS_OVERLAPPEDWINDOW, const CRect& rect = CRect(40, 30, 360, 250),
                           DWORD exStyle = 0)
    {
        auto* frame = new CKTFrameWnd;
        EXPECT_TRUE(frame->Create(nullptr, "Streams", style | WS_VISIBLE, rect, nullptr, nullptr, exStyle));
        frames.push_back(frame->GetSafeHwnd());
        return frame;
    }
    static std::unique_ptr<PixelCanvas> Capture(CWnd& frame)
    {
        frame.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        CRect window;
        frame.GetWindowRect(window);
        auto canvas = std::make_unique<PixelCanvas>(window.Width(), -window.Height(), 0xFFFF00FFu);
        EXPECT_TRUE(PrintWindow(frame.GetSafeHwnd(), canvas->dc(), PW_RENDERFULLCONTENT));
        return canvas;
    }
    static CRect RegionBox(HWND window)
    {
        HRGN region = ::CreateRectRgn(0, 0, 0, 0);
        CRect box;
        if (::GetWindowRgn(window, region) == ERROR) box.SetRectEmpty();
        else ::GetRgnBox(region, box);
        ::DeleteObject(region);
        return box;
    }
    static CRect ClientInWindow(CWnd& frame)
    {
        CRect window, client;
        frame.GetWindowRect(window);
        frame.GetClientRect(client);
        frame.ClientToScreen(client);
        client.OffsetRect(-window.TopLeft());
        return client;
    }
    static BOOL Active(CWnd& frame) { return Current().GetStoredFrameState(&frame) != 0; }
    // A bar 20 pixels high along the bottom of the frame's client area, as the status bar.
    static BOOL PlaceStatusBar(CWnd& bar, CWnd& frame)
    {
        CRect client;
        frame.GetClientRect(client);
        return bar.CreateEx(0, "Static", "", WS_CHILD | WS_VISIBLE,
                            CRect(0, client.bottom - 20, client.right, client.bottom), &frame, kStatusBarId);
    }
    static CSize WindowSize(CWnd& frame)
    {
        CRect window;
        frame.GetWindowRect(window);
        return window.Size();
    }

    std::vector<HWND> frames;
    bool profileChanged = false;
};

// Restored: a region one pixel larger than the window; maximised: none; a
// ribbon bar gets nothing from the look.
TEST_F(Studio2012FrameTest, TheWindowRegion)
{
    CKTFrameWnd* frame = MakeFrame();
    CRect window;
    frame->GetWindowRect(window);
    EXPECT_EQ(RegionBox(frame->GetSafeHwnd()), CRect(0, 0, window.Width() + 1, window.Height() + 1));
    frame->ShowWindow(SW_MAXIMIZE);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_TRUE(frame->IsZoomed());
    EXPECT_TRUE(RegionBox(frame->GetSafeHwnd()).IsRectEmpty()) << "no region when maximised";
    auto maximised = Capture(*frame);
    const CRect client = ClientInWindow(*frame);
    EXPECT_EQ(At(*maximised, client.left + 60, client.top - 5), globalData.clrBarFace) << "the maximised caption";
    frame->ShowWindow(SW_MINIMIZE);
    marlevo::testkit::PumpUntilIdle();
    auto minimised = Capture(*frame);
    frame->GetWindowRect(window);
    EXPECT_EQ(At(*minimised, window.Width() / 2, 0), Current().GetFrameBorderColor(Active(*frame)));

    CKTRibbonBar ribbon{TRUE};
    ASSERT_TRUE(ribbon.CreateEx(0, "Static", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 40), frame, 1));
    EXPECT_FALSE(Current().UpdateFrameRegion(&ribbon, CSize(100, 40)));
    EXPECT_FALSE(Current().UpdateFrameRegion(nullptr, CSize(100, 40)));
    ribbon.DestroyWindow();
}

// A look built on this one that gives the ribbon's caption a colour.
class RibbonCaptionLook : public Look {
public:
    COLORREF GetRibbonCaptionFillColor() override { return RGB(200, 30, 90); }
};

// A ribbon that replaces the caption: the border band above it in the bar
// face, or in the colour a look built on this one answers for the ribbon's
// caption; the outline stays the frame border colour either way.
TEST_F(Studio2012FrameTest, TheRibbonCaptionBand)
{
    struct Case {
        bool ownColour;
        COLORREF band;
    };
    for (const Case& c : {Case{false, COLORREF(-1)}, Case{true, RGB(200, 30, 90)}}) {
        SCOPED_TRACE(c.ownColour);
        CKTVisualManager::DestroyCurrent(FALSE);
        if (c.ownColour) new RibbonCaptionLook;  // the current look until the test's end
        else new Look;
        CKTFrameWnd* frame = MakeFrame();
        CKTRibbonBar ribbon{TRUE};
        ASSERT_TRUE(ribbon.CreateBar(frame));
        frame->RecalcLayout();
        ASSERT_EQ(frame->GetRibbonBar(), &ribbon);
        auto canvas = Capture(*frame);
        CRect window;
        frame->GetWindowRect(window);
        EXPECT_EQ(At(*canvas, window.Width() / 2, 1), c.ownColour ? c.band : globalData.clrBarFace);
        EXPECT_EQ(At(*canvas, window.Width() / 2, 0), Current().GetFrameBorderColor(Active(*frame)));
        ribbon.DestroyWindow();
        frame->DestroyWindow();
    }
}

// The caption buttons' size: the non-client metrics from Windows 8 on,
// 47 wide (scaled) from Windows 10 on, the menu-bar metrics before and
// whenever the non-client metrics give a size that is not positive.
TEST_F(Studio2012FrameTest, CaptionButtonSizeBySystem)
{
    struct Case {
        DWORD major, minor;
        CSize expected;
        CSize reported{36, 22};  // the caption buttons' size the system's metrics report
    };
    const CSize fallback(::GetSystemMetrics(SM_CXMENUSIZE) + 8, ::GetSystemMetrics(SM_CYMENUSIZE));
    const marlevo::user::UserProfile saved = marlevo::user::GetUserProfile();
    const Case cases[] = {
        {6, 1, fallback},
        {6, 2, CSize(36, 22)},
        {10, 0, CSize(47, 22)},
        {6, 2, CSize(30, 20), CSize(30, 20)},
        {10, 0, CSize(47, 20), CSize(30, 20)},
        {10, 0, fallback, CSize(0, 22)},
        {10, 0, fallback, CSize(36, 0)},
        {6, 2, fallback, CSize(-5, 22)},
        {6, 2, fallback, CSize(36, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor) + " " +
                     std::to_string(c.reported.cx) + "x" + std::to_string(c.reported.cy));
        marlevo::user::UserProfile profile = saved;
        profile.captionButtonWidth = c.reported.cx;
        profile.captionButtonHeight = c.reported.cy;
        marlevo::user::SetUserProfile(profile);
        UseSystem(c.major, c.minor, c.major == 10 ? 19045 : 7601, false);
        CKTFrameWnd* frame = MakeFrame();
        EXPECT_EQ(Current().GetFrameCaptionButtonSize(frame), c.expected);
        frame->DestroyWindow();
    }
    marlevo::user::SetUserProfile(saved);
}

// Hot and pushed caption buttons are filled (outlined in Blue); the rest of
// the caption is the bar face.
TEST_F(Studio2012FrameTest, HotAndPushedCaptionButtons)
{
    struct Case {
        Look::VS2012Style style;
        bool pushed;
        COLORREF fill, corner;
    };
    const Case cases[] = {
        {Look::VS2012_Light, false, RGB(254, 254, 254), RGB(254, 254, 254)},
        {Look::VS2012_Light, true, RGB(0, 122, 204), RGB(0, 122, 204)},
        {Look::VS2012_Blue, false, CKTDrawManager::ColorWithLightness(RGB(255, 240, 208), 0.97), RGB(229, 195, 101)},
        {Look::VS2012_Dark, true, RGB(0, 122, 204), RGB(0, 122, 204)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.style) + (c.pushed ? " pushed" : " hot"));
        Use(c.style, RGB(0, 122, 204));
        CKTFrameWnd* frame = MakeFrame();
        CKTFrameCaptionButton* button = frame->Impl().FindCaptionButton(27);
        ASSERT_NE(button, nullptr);
        button->m_bFocused = TRUE;
        button->m_bPushed = c.pushed;
        auto canvas = Capture(*frame);
        CRect rect;
        button->GetRect(rect);
        EXPECT_EQ(At(*canvas, rect.left + 2, rect.top + 2), c.fill);
        EXPECT_EQ(At(*canvas, rect.left, rect.top + rect.Height() / 2), c.corner);
        CRect close;
        frame->Impl().FindCaptionButton(19)->GetRect(close);
        EXPECT_EQ(At(*canvas, close.left + 2, close.top + 2), globalData.clrBarFace) << "a resting button";
        frame->DestroyWindow();
    }
}

// A tool window's caption is the small one; over a remote session the
// border is the system's and only the caption is the look's.
TEST_F(Studio2012FrameTest, ToolWindowCaptionAndRemoteSessionBorder)
{
    CKTFrameWnd* tool = MakeFrame(WS_OVERLAPPEDWINDOW, CRect(40, 30, 360, 250), WS_EX_TOOLWINDOW);
    EXPECT_EQ(ClientInWindow(*tool).top, 3 + ::GetSystemMetrics(SM_CYSMCAPTION));
    CKTFrameWnd* plain = MakeFrame();
    EXPECT_EQ(ClientInWindow(*plain).top, 3 + ::GetSystemMetrics(SM_CYCAPTION));
    EXPECT_TRUE(Current().IsOwnerDrawnFrame());

    globalData.bRemoteSession = TRUE;
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerVS2012));
    EXPECT_FALSE(Current().IsOwnerDrawnFrame());
    EXPECT_TRUE(Current().IsFrameCaptionOwnerDrawn(plain)) << "the caption stays the look's";
    CKTFrameWnd* remote = MakeFrame();
    CRect system(0, 0, 0, 0);
    ::AdjustWindowRectEx(system, WS_OVERLAPPEDWINDOW & ~WS_BORDER, FALSE, 0);
    EXPECT_EQ(ClientInWindow(*remote).left, -system.left) << "the system's border";
}

// The status bar's strip in the border: the accent all round the bar with
// a dark accent; with a light accent the strip gets the border's lines.
TEST_F(Studio2012FrameTest, TheStatusStrip)
{
    for (const COLORREF accent : {RGB(0, 122, 204), RGB(255, 255, 0)}) {
        SCOPED_TRACE(accent);
        Use(Look::VS2012_Light, accent);
        CKTFrameWnd* frame = MakeFrame();
        NamedStatusBar bar;
        ASSERT_TRUE(PlaceStatusBar(bar, *frame));
        auto canvas = Capture(*frame);
        const CSize size = WindowSize(*frame);
        const int w = size.cx, h = size.cy;
        const COLORREF line = Current().GetFrameBorderColor(Active(*frame));
        const bool lines = accent == RGB(255, 255, 0);
        EXPECT_EQ(At(*canvas, w / 2, h - 1), lines ? line : accent) << "the bottom row";
        EXPECT_EQ(At(*canvas, w / 2, h - 2), accent);
        EXPECT_EQ(At(*canvas, 0, h - 10), lines ? line : accent) << "the left column beside the bar";
        EXPECT_EQ(At(*canvas, 1, h - 10), accent);
        EXPECT_EQ(At(*canvas, 0, h / 3), line) << "above the bar the outline";
        EXPECT_EQ(Current().IsStatusBarMergedWithFrame(), !lines);
        bar.DestroyWindow();
        frame->DestroyWindow();
    }
}

// A ribbon status bar's strip reaches the window's bottom, whatever its
// extended area, unless the bar paints the bottom border itself.
TEST_F(Studio2012FrameTest, TheRibbonStatusStripReachesTheBottomUnlessTheBarDrawsIt)
{
    const COLORREF accent = RGB(0, 122, 204);
    for (const BOOL ownBottomFrame : {FALSE, TRUE}) {
        SCOPED_TRACE(ownBottomFrame);
        CKTFrameWnd* frame = MakeFrame();
        NamedRibbonStatusBar bar(ownBottomFrame);
        ASSERT_TRUE(PlaceStatusBar(bar, *frame));
        auto canvas = Capture(*frame);
        const CSize size = WindowSize(*frame);
        const int w = size.cx, h = size.cy;
        EXPECT_EQ(At(*canvas, 1, h - 10), accent) << "the strip beside the bar";
        EXPECT_EQ(At(*canvas, w / 2, h - 2), ownBottomFrame ? globalData.clrBarFace : accent)
            << "the bottom border";
        bar.DestroyWindow();
        frame->DestroyWindow();
    }
}

// The caption text: right-to-left reading for a right-to-left window, in
// the dialog text colour; a dialog's caption lower than the standard one
// takes the dialog's brush.
TEST_F(Studio2012FrameTest, CaptionTextAndALowDialogCaption)
{
    Look& look = Current();
    for (const BOOL rtl : {FALSE, TRUE}) {
        marlevo::testkit::RecordingCanvas recording(200, 30);
        CDC dc;
        dc.Attach(recording.dc());
        look.DrawFrameCaptionText(&dc, CRect(0, 0, 200, 30), "Marlevo", TRUE, rtl);
        dc.Detach();
        const auto calls = recording.named("DrawText");
        ASSERT_EQ(calls.size(), 1u);
        const UINT format = static_cast<UINT>(calls[0].args[4]);
        EXPECT_EQ(format & DT_RTLREADING, rtl ? UINT(DT_RTLREADING) : 0u);
        EXPECT_EQ(format & (DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS),
                  UINT(DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS));
        EXPECT_EQ(calls[0].textColor, look.GetDialogTextColorFor(TRUE));
        EXPECT_EQ(calls[0].args[0], 4) << "4 pixels in";
    }

    Use(Look::VS2012_Dark, RGB(0, 122, 204));
    Look& dark = Current();
    NamedDialog dialog;
    const int height = ::GetSystemMetrics(SM_CYCAPTION);
    for (const int captionHeight : {height, height - 6}) {
        SCOPED_TRACE(captionHeight);
        PixelCanvas canvas(120, -(3 + captionHeight), 0xFFFF00FFu);
        CDC dc;
        dc.Attach(canvas.dc());
        dark.m_pCaptionWnd = &dialog;
        dark.DrawFrameCaptionBar(&dc, CRect(0, 0, 120, 3 + captionHeight), WS_CAPTION, 0, "", nullptr, TRUE, {},
                                 CSize(3, 3));
        dark.m_pCaptionWnd = nullptr;
        dc.Detach();
        const COLORREF expected = captionHeight < height
                                      ? CKTDrawManager::LightenColor(RGB(45, 45, 48), 0.2, FALSE)
                                      : RGB(45, 45, 48);
        EXPECT_EQ(At(canvas, 60, 2 + captionHeight / 2), expected);
        EXPECT_EQ(At(canvas, 0, 2 + captionHeight / 2), dark.GetFrameBorderColor(TRUE));
    }
}

// On Windows 11 the desktop keeps the frame's border colour: the active
// border colour, read back from the window.
TEST_F(Studio2012FrameTest, TheWindows11BorderColourIsReadBack)
{
    UseSystem(10, 0, 22631, true);
    ASSERT_TRUE(globalData.bIsWindows11);
    CKTFrameWnd* frame = MakeFrame();
    EXPECT_FALSE(Current().IsDwmCompositionUsed()) << "the look paints the frame itself";
    Current().UpdateFrameBorderColor(frame, 1);
    COLORREF color = 0;
    ASSERT_EQ(DwmGetWindowAttribute(frame->GetSafeHwnd(), DWMWA_BORDER_COLOR, &color, sizeof color), S_OK);
    EXPECT_EQ(color, Current().m_clrAccentText);
    Current().UpdateFrameBorderColor(frame, 0);
    ASSERT_EQ(DwmGetWindowAttribute(frame->GetSafeHwnd(), DWMWA_BORDER_COLOR, &color, sizeof color), S_OK);
    EXPECT_EQ(color, Current().m_clrFrameBorderInactive);
}

// The frame as the look paints it: the outline one DPI step thick (one
// pixel at 96 DPI, two at 192) in the active border colour, the rest of the
// 3-pixel border and the caption in the bar face; and the pictures,
// compared exactly with goldens a person looked at: restored at 96 DPI
// with its minimise button hot, maximised, and restored at 192 DPI.
TEST_F(Studio2012FrameTest, OutlineAndPictures)
{
    struct Case {
        const char* name;
        int dpi;
        bool maximised;
    };
    const Case cases[] = {{"studio2012_frame_96", 96, false},
                          {"studio2012_frame_maximized", 96, true},
                          {"studio2012_frame_192", 192, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.dpi != 96) UseScreenDpi(c.dpi);
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerVS2012));
        const CRect place(20, 20, 20 + 240 * c.dpi / 96, 20 + 120 * c.dpi / 96);
        CKTFrameWnd* frame = MakeFrame(WS_OVERLAPPEDWINDOW, place);
        auto* view = new CWnd;
        ASSERT_TRUE(view->Create(AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)), "View",
                                 WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, AFX_IDW_PANE_FIRST));
        if (c.maximised) frame->ShowWindow(SW_MAXIMIZE);
        frame->RecalcLayout();
        if (!c.maximised) frame->Impl().FindCaptionButton(27)->m_bFocused = TRUE;
        auto canvas = Capture(*frame);
        if (!c.maximised) {
            const int step = CKTVisualManager::GetDpiPixelStep(frame);
            EXPECT_EQ(step, c.dpi / 96);
            EXPECT_EQ(ClientInWindow(*frame).left, 3) << "the look's border";
            CRect window;
            frame->GetWindowRect(window);
            const int w = window.Width(), h = window.Height(), mid = h / 2;
            const COLORREF outline = Current().GetFrameBorderColor(Active(*frame));
            for (int i = 0; i < step; ++i) {
                EXPECT_EQ(At(*canvas, i, mid), outline) << "left " << i;
                EXPECT_EQ(At(*canvas, w - 1 - i, mid), outline) << "right " << i;
                EXPECT_EQ(At(*canvas, w / 2, h - 1 - i), outline) << "bottom " << i;
                EXPECT_EQ(At(*canvas, w / 2, i), outline) << "top " << i;
            }
            EXPECT_EQ(At(*canvas, step, mid), globalData.clrBarFace) << "inside the outline";
            EXPECT_EQ(At(*canvas, w / 2, h - 1 - step), globalData.clrBarFace);
            EXPECT_EQ(At(*canvas, w / 3, ClientInWindow(*frame).top / 2), globalData.clrBarFace) << "the caption";
        }
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
            *canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/frames/golden/" + c.name + ".png", 0, c.name));
        frame->DestroyWindow();
        delete view;
    }
}

}  // namespace frame_studio2012_test
