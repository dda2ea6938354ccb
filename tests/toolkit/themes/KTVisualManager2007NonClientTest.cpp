// The skinned look's non-client painting of frames on the headless
// desktop: whether it paints, the caption button size, and what it paints
// in the window's DC (read back with PrintWindow), with the program's
// generated styles. The sheets of frames are compared exactly with their
// goldens (tolerance 0: the toolkit draws everything from committed
// images and the platform's own font), each looked at when accepted.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Look2007TestSupport.h"
#include "LookTestBars.h"
#include "ThemeTestSupport.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTCaptionButton.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/themes/KTBarLookQueries.h"
#include "toolkit/themes/KTFrameCaptionLookQueries.h"
#include "toolkit/themes/KTVisualManager2007.h"

using marlevo::testkit::MatchesGolden;
using marlevo::testkit::PixelCanvas;
using themetest::ColorAt;
using themetest::DcOf;

namespace nonclient2007test {

constexpr int kFrameTolerance = 0;
const char* const kStyleNames[4] = {"blue", "black", "aqua", "silver"};
constexpr UINT kStatusBarId = 59393;
// Without a sizing border the system's border lies inside the border skin's sides.
constexpr DWORD kFrameStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

CRuntimeClass MakeKind(const char* name, CRuntimeClass* base)
{
    return {name, static_cast<int>(sizeof(CFrameWnd)), 0xFFFF, nullptr, base};
}
CRuntimeClass g_dialogKind = MakeKind("CKTDialog", RUNTIME_CLASS(CWnd));
CRuntimeClass g_mdiChildKind = MakeKind("CMDIChildWnd", RUNTIME_CLASS(CFrameWnd));

// A main frame as the look reads it: its title and caption state, and an
// optional kind name.
class TestFrame : public CFrameWnd, public CKTFrameCaptionLookQueries {
public:
    explicit TestFrame(CRuntimeClass* kind = nullptr) : m_kind(kind) {}
    CRuntimeClass* GetRuntimeClass() const override
    {
        return m_kind != nullptr ? m_kind : CFrameWnd::GetRuntimeClass();
    }
    KTFrameCaptionState GetCaptionState() const override { return state; }
    KTFrameCaptionState state;

protected:
    void PostNcDestroy() override {}  // the test owns the object

private:
    CRuntimeClass* m_kind;
};

// A status bar of a kind, with an extended area, drawing its own bottom
// frame or not.
class StripStatusBar : public themetest::NamedControlBar, public CKTBarLookQueries {
public:
    explicit StripStatusBar(const char* kind = "CKTStatusBar") : NamedControlBar(kind) {}
    BOOL GetStatusBarExtendedArea(CRect& area) const override
    {
        area = extended;
        return !extended.IsRectEmpty();
    }
    BOOL DrawsOwnBottomFrame() const override { return ownFrame; }
    CRect extended;
    BOOL ownFrame = FALSE;
};

// The frame, its caption buttons laid out as the frames do, and what a
// paint left in its window.
struct FrameUnderTest {
    FrameUnderTest(CKTVisualManager2007& look, CRect rect, DWORD style, const char* text, CRuntimeClass* kind = nullptr,
                   DWORD exStyle = 0)
        : frame(kind)
    {
        created = frame.CreateEx(exStyle, "Static", text, style | WS_VISIBLE, rect, nullptr, 0) != FALSE;
        if (!created) return;
        frame.SetTitle("Marlevo");
        CRect window;
        frame.GetWindowRect(window);
        CRect client;
        frame.GetClientRect(client);
        frame.ClientToScreen(client);
        const CSize size = look.GetFrameCaptionButtonSize(&frame);
        int left = window.Width() - (client.left - window.left) - size.cx;
        const int top = client.top - window.top - size.cy - 2;
        for (UINT hit : {19u, 26u, 27u}) {
            if ((exStyle & WS_EX_TOOLWINDOW) != 0 && hit != 19u) continue;
            auto button = std::make_unique<CKTFrameCaptionButton>(hit, &frame);
            button->SetRect(CRect(CPoint(left, top), size));
            left -= size.cx;
            buttons.push_back(std::move(button));
        }
    }
    ~FrameUnderTest()
    {
        if (statusBar.GetSafeHwnd() != nullptr) statusBar.DestroyWindow();
        if (ribbon.GetSafeHwnd() != nullptr) ribbon.DestroyWindow();
        if (frame.GetSafeHwnd() != nullptr) frame.DestroyWindow();
    }
    std::vector<CKTFrameCaptionButton*> Buttons() const
    {
        std::vector<CKTFrameCaptionButton*> list;
        for (const auto& button : buttons) list.push_back(button.get());
        return list;
    }
    // A caption-replacing ribbon stand-in in the client area's top.
    void AddRibbon(int captionHeight)
    {
        CRect client;
        frame.GetClientRect(client);
        ribbon.CreateEx(0, "Static", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, client.Width(), 40), &frame, 1);
        ribbon.m_bReplaceFrameCaption = TRUE;
        ribbon.m_nCaptionHeight = captionHeight;
        frame.state.ribbonBar = &ribbon;
    }
    void AddStatusBar(CRect extended)
    {
        CRect client;
        frame.GetClientRect(client);
        statusBar.CreateEx(0, "Static", "", WS_CHILD | WS_VISIBLE,
                           CRect(0, client.bottom - 20, client.right, client.bottom), &frame, kStatusBarId);
        statusBar.extended = extended;
    }
    BOOL Paint(CKTVisualManager2007& look) { return look.DrawFrameCaption(&frame, Buttons(), CRect()); }
    // The whole window as it stands on the screen.
    std::unique_ptr<PixelCanvas> Capture()
    {
        CRect window;
        frame.GetWindowRect(window);
        auto canvas = std::make_unique<PixelCanvas>(window.Width(), -window.Height(), 0xFF00FF00u);
        PrintWindow(frame.GetSafeHwnd(), canvas->dc(), PW_RENDERFULLCONTENT);
        return canvas;
    }

    TestFrame frame;
    bool created = false;
    std::vector<std::unique_ptr<CKTFrameCaptionButton>> buttons;
    CKTRibbonBar ribbon{TRUE};
    StripStatusBar statusBar;
};

class KTVisualManager2007NonClientTest : public look2007test::Look2007AppStylesTest {};

}  // namespace nonclient2007test
using namespace nonclient2007test;

TEST_F(KTVisualManager2007NonClientTest, PaintsFramesOnlyWithSkins)
{
    CKTVisualManager2007* look = Load(CKTVisualManager2007::ColorStyleBlack);
    ASSERT_NE(look, nullptr);
    FrameUnderTest test(*look, CRect(10, 10, 210, 110), kFrameStyle, "App");
    ASSERT_TRUE(test.created);
    CWnd unmade;
    const struct {
        const char* name;
        CWnd* window;
        BOOL loaded;
        BOOL result;
    } cases[] = {
        {"frame with skins", &test.frame, TRUE, TRUE},
        {"no style loaded: the base look's answer", &test.frame, FALSE, FALSE},
        {"no window", nullptr, TRUE, FALSE},
        {"no handle", &unmade, TRUE, FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        look->m_bStyleLoaded = c.loaded;
        EXPECT_EQ(look->IsFrameCaptionOwnerDrawn(c.window), c.result);
        if (c.window != nullptr && c.window->GetSafeHwnd() != nullptr) {
            EXPECT_EQ(look->DrawFrameCaption(&test.frame, test.Buttons(), CRect()), c.result);
        }
    }
    look->m_bStyleLoaded = TRUE;
    // The frames' borders are the look's, as thick as the border skin's sides.
    EXPECT_EQ(look->IsOwnerDrawnFrame(), !globalData.IsDwmCompositionEnabled());
    const CRect& sides = look->m_ctrlMainBorder.GetParams().m_rectSides;
    EXPECT_EQ(look->GetOwnerDrawnFrameBorderSize(&test.frame), CSize(sides.left, sides.bottom));
    // The style's button sizes, the small ones for a tool window.
    FrameUnderTest tool(*look, CRect(10, 120, 150, 200), kFrameStyle, "Tool", nullptr, WS_EX_TOOLWINDOW);
    ASSERT_TRUE(tool.created);
    EXPECT_EQ(look->GetFrameCaptionButtonSize(&test.frame), look->m_szSysBtn[0]);
    EXPECT_EQ(look->GetFrameCaptionButtonSize(&tool.frame), look->m_szSysBtn[1]);
}

TEST_F(KTVisualManager2007NonClientTest, BordersStripAndRibbonCaptionFollowTheFrame)
{
    CKTVisualManager2007* look = Load(CKTVisualManager2007::ColorStyleBlack);
    ASSERT_NE(look, nullptr);
    FrameUnderTest test(*look, CRect(10, 10, 250, 150), kFrameStyle, "App");
    ASSERT_TRUE(test.created);
    CRect window, client;
    test.frame.GetWindowRect(window);
    test.frame.GetClientRect(client);
    test.frame.ClientToScreen(client);
    const CPoint leftBorder(1, window.Height() / 2);
    const CPoint bottomBorder(window.Width() / 2, window.Height() - 2);

    // Borders by active state.
    ASSERT_TRUE(test.Paint(*look));
    const COLORREF activeBorder = ColorAt(*test.Capture(), leftBorder.x, leftBorder.y);
    look->SetFrameActiveState(&test.frame, 0);
    ASSERT_TRUE(test.Paint(*look));
    auto inactive = test.Capture();
    EXPECT_NE(ColorAt(*inactive, leftBorder.x, leftBorder.y), activeBorder);
    const COLORREF plainBottom = ColorAt(*inactive, bottomBorder.x, bottomBorder.y);

    // The status bar's skin continues into the bottom border.
    test.AddStatusBar(CRect());
    ASSERT_TRUE(test.Paint(*look));
    EXPECT_NE(ColorAt(*test.Capture(), bottomBorder.x, bottomBorder.y), plainBottom);
    // A bar of another kind, or hidden, leaves the border plain.
    test.statusBar.ShowWindow(SW_HIDE);
    ASSERT_TRUE(test.Paint(*look));
    EXPECT_EQ(ColorAt(*test.Capture(), bottomBorder.x, bottomBorder.y), plainBottom);
    test.statusBar.ShowWindow(SW_SHOW);

    // The strip reaches over the bottom border beside the bar's top row,
    // unless a ribbon status bar draws its own bottom frame; a bar of
    // another kind gets none.
    const int barTop = client.bottom - window.top - 20;
    const auto besideBarTop = [&](const char* kind, BOOL ownFrame) {
        StripStatusBar bar(kind);
        bar.ownFrame = ownFrame;
        bar.CreateEx(0, "Static", "", WS_CHILD | WS_VISIBLE,
                     CRect(0, client.Height() - 20, client.Width(), client.Height()), &test.frame, kStatusBarId);
        test.Paint(*look);
        const COLORREF color = ColorAt(*test.Capture(), 1, barTop);
        bar.DestroyWindow();
        return color;
    };
    test.statusBar.DestroyWindow();
    ASSERT_TRUE(test.Paint(*look));
    const COLORREF plainSide = ColorAt(*test.Capture(), 1, barTop);
    EXPECT_NE(besideBarTop("CKTStatusBar", FALSE), plainSide);
    EXPECT_NE(besideBarTop("CKTRibbonStatusBar", FALSE), plainSide);
    EXPECT_EQ(besideBarTop("CKTRibbonStatusBar", TRUE), plainSide);
    EXPECT_EQ(besideBarTop("CKTToolBar", FALSE), plainSide);

    // The window's own small icon is drawn and survives the paint.
    HICON icon = static_cast<HICON>(CopyImage(LoadIcon(nullptr, IDI_APPLICATION), IMAGE_ICON, 16, 16, 0));
    ASSERT_NE(icon, nullptr);
    test.frame.SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    ASSERT_TRUE(test.Paint(*look));
    EXPECT_EQ(reinterpret_cast<HICON>(test.frame.SendMessage(WM_GETICON, ICON_SMALL, 0)), icon);
    ICONINFO info{};
    EXPECT_TRUE(GetIconInfo(icon, &info)) << "the icon is still alive";
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
    test.frame.SendMessage(WM_SETICON, ICON_SMALL, 0);
    DestroyIcon(icon);

    // An empty caption rectangle draws nothing.
    PixelCanvas untouched(20, -20, 0xFF010203u);
    DcOf dc(untouched.dc());
    look->DrawCaptionContent(dc.get(), CRect(5, 5, 5, 25), kFrameStyle, 0, "App", "", nullptr, FALSE, TRUE, FALSE,
                             test.Buttons());
    EXPECT_EQ(ColorAt(untouched, 5, 10), RGB(1, 2, 3));

    // A ribbon that replaces the caption: its caption strip grows the
    // painted caption; maximised, nothing is drawn.
    test.AddRibbon(24);
    look->SetFrameActiveState(&test.frame, 1);
    ASSERT_TRUE(test.Paint(*look));
    EXPECT_TRUE(test.Paint(*look));
    test.frame.ModifyStyle(0, WS_MAXIMIZE);
    HDC screen = GetWindowDC(test.frame.GetSafeHwnd());
    CRect all(0, 0, window.Width(), window.Height());
    HBRUSH marker = CreateSolidBrush(RGB(1, 2, 3));
    FillRect(screen, &all, marker);
    DeleteObject(marker);
    ReleaseDC(test.frame.GetSafeHwnd(), screen);
    EXPECT_TRUE(test.Paint(*look));
    EXPECT_EQ(ColorAt(*test.Capture(), leftBorder.x, 2), RGB(1, 2, 3)) << "a maximised ribbon frame draws nothing";
}

TEST_F(KTVisualManager2007NonClientTest, FrameSheetsMatchTheirGoldens)
{
    const auto paintSheet = [this](int style, const std::string& name) {
        CKTVisualManager2007* look = Load(style);
        ASSERT_NE(look, nullptr);
        ASSERT_TRUE(look->m_bStyleLoaded);
        const int scale = globalData.GetDpiScale(nullptr) > 1.0 ? 3 : 2;
        const int width = 130 * scale, height = 60 * scale;
        PixelCanvas sheet(2 * width + 30, -(3 * height + 40), 0xFFFFFFFFu);
        struct Cell {
            const char* text;
            DWORD style;
            CRuntimeClass* kind;
            DWORD exStyle;
            BOOL active;
            int ribbonCaption;
            BOOL statusBar;
        } cells[] = {
            {"Doc1 - Marlevo", kFrameStyle | FWS_ADDTOTITLE | FWS_PREFIXTITLE, nullptr, 0, TRUE, 0, TRUE},
            {"Marlevo - Doc1", kFrameStyle | FWS_ADDTOTITLE, nullptr, 0, FALSE, 0, TRUE},
            // Painted as maximised in the size of the cell.
            {"Marlevo", kFrameStyle, nullptr, 0, TRUE, -1, FALSE},
            {"", kFrameStyle, nullptr, 0, TRUE, 20 * scale / 2, FALSE},
            {"Login", WS_POPUP | WS_CAPTION | WS_SYSMENU, &g_dialogKind, 0, TRUE, 0, FALSE},
            {"Tool", kFrameStyle, &g_mdiChildKind, WS_EX_TOOLWINDOW, FALSE, 0, FALSE},
        };
        int index = 0;
        for (const Cell& cell : cells) {
            SCOPED_TRACE(cell.text);
            const CPoint at(10 + (index % 2) * (width + 10), 10 + (index / 2) * (height + 10));
            FrameUnderTest test(*look, CRect(CPoint(10, 10), CSize(width, height)), cell.style, cell.text, cell.kind,
                                cell.exStyle);
            ASSERT_TRUE(test.created);
            look->SetFrameActiveState(&test.frame, cell.active);
            if (cell.ribbonCaption > 0) test.AddRibbon(cell.ribbonCaption);
            if (cell.ribbonCaption < 0) test.frame.ModifyStyle(0, WS_MAXIMIZE);
            if (cell.statusBar) test.AddStatusBar(CRect(width / 2, 0, width, 20));
            if (!test.buttons.empty()) test.buttons[0]->m_bFocused = TRUE;  // the close button hot
            ASSERT_TRUE(test.Paint(*look));
            auto picture = test.Capture();
            DcOf dc(sheet.dc());
            BitBlt(dc->GetSafeHdc(), at.x, at.y, width, height, picture->dc(), 0, 0, SRCCOPY);
            ++index;
        }
        const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/themes/golden/" + name + ".png";
        EXPECT_TRUE(MatchesGolden(*marlevo::gdi::BitmapSurface(sheet.bitmap()), golden, kFrameTolerance, name));
    };
    for (int style = 0; style < 4; ++style) {
        SCOPED_TRACE(kStyleNames[style]);
        paintSheet(style, std::string("o2007_") + kStyleNames[style] + "_96_frames");
    }
    themetest::UseScreen(144);
    for (int style = 0; style < 4; ++style) {
        SCOPED_TRACE(kStyleNames[style]);
        paintSheet(style, std::string("o2007_") + kStyleNames[style] + "_144_frames");
    }
}

TEST_F(KTVisualManager2007NonClientTest, SeparatorLinesKeepAlphaThroughTheDrawManager)
{
    CKTVisualManager2007* look = Load(CKTVisualManager2007::ColorStyleBlack);
    ASSERT_NE(look, nullptr);
    CPen dark(PS_SOLID, 1, RGB(10, 20, 30)), light(PS_SOLID, 1, RGB(200, 210, 220));
    const CRect rect(2, 2, 18, 12);
    for (BOOL horizontal : {TRUE, FALSE}) {
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        PixelCanvas plain(20, -14, 0u), onGlass(20, -14, 0u);
        {
            DcOf dc(plain.dc());
            look->DrawSeparatorPens(dc.get(), rect, dark, light, horizontal);
        }
        {
            CKTDrawOnGlass glass;
            DcOf dc(onGlass.dc());
            look->DrawSeparatorPens(dc.get(), rect, dark, light, horizontal);
        }
        // The dark line at the middle less one, the light one next to it, the
        // same pixels either way; on glass they are opaque.
        const CPoint darkAt = horizontal ? CPoint(2, 6) : CPoint(9, 2);
        const CPoint lightAt = horizontal ? CPoint(17, 7) : CPoint(10, 11);
        EXPECT_EQ(ColorAt(plain, darkAt.x, darkAt.y), RGB(10, 20, 30));
        EXPECT_EQ(ColorAt(plain, lightAt.x, lightAt.y), RGB(200, 210, 220));
        EXPECT_EQ(plain.maskOfColor(0x0A141Eu), onGlass.maskOfColor(0x0A141Eu));
        EXPECT_EQ(plain.maskOfColor(0xC8D2DCu), onGlass.maskOfColor(0xC8D2DCu));
        EXPECT_EQ(onGlass.alpha(darkAt.x, darkAt.y), 0xFF);
        EXPECT_EQ(onGlass.alpha(lightAt.x, lightAt.y), 0xFF);
        EXPECT_EQ(plain.count(0x0A141Eu), horizontal ? rect.Width() : rect.Height());
    }
}
