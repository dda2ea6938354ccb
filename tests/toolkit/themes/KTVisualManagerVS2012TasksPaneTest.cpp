// The 2012 studio look's tasks pane on real panes: the background, group
// captions (expand box, icon only when it leaves the text room, the pane's
// offsets or the scaled defaults, own, hot and expanded text colours; a tool
// box's through its caption fill) and tasks (separators, the focus frame,
// colours by kind and state, both wrap options).
#include <gtest/gtest.h>

#include <memory>

#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"

#include "Studio2012LookTest.h"
#include "ThemeTestSupport.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/panes/KTTasksPane.h"
#include "toolkit/panes/KTTasksPaneGroup.h"
#include "toolkit/panes/KTToolBoxEx.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace kt_visual_manager_vs2012_tasks_pane_test {

using marlevo::testkit::PixelCanvas;
using themetest::BrushColorOf;
using themetest::ColorAt;
using themetest::DcOf;
using Look = CKTVisualManagerVS2012;

namespace {

constexpr uint32_t kPaper = 0xFFFF00FFu;
constexpr COLORREF kPaperColor = RGB(255, 0, 255);
const CRect kCaption(0, 0, 200, 25);

class KTVisualManagerVS2012TasksPaneTest : public themetest::Studio2012LookTest {
protected:
    template <typename Paint>
    static std::unique_ptr<PixelCanvas> Painted(Paint paint, int width = 200, int height = 25)
    {
        auto canvas = std::make_unique<PixelCanvas>(width, height, kPaper);
        {
            DcOf dc(canvas->dc());
            paint(dc.get());
        }
        return canvas;
    }
    static int Count(const PixelCanvas& canvas, const CRect& area, COLORREF color)
    {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) n += ColorAt(canvas, x, y) == color;
        return n;
    }
    static bool Same(const PixelCanvas& a, const PixelCanvas& b, int width, int height)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (a.rgb(x, y) != b.rgb(x, y)) return false;
        return true;
    }
};

HICON MakeIcon(int side)
{
    PixelCanvas image(side, -side, 0xFF00FF00u);
    HBITMAP color = ::CreateBitmap(side, side, 1, 32, nullptr);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, color);
    ::BitBlt(dc, 0, 0, side, side, image.dc(), 0, 0, SRCCOPY);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    HBITMAP mask = ::CreateBitmap(side, side, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(color);
    ::DeleteObject(mask);
    return icon;
}

}  // namespace

TEST_F(KTVisualManagerVS2012TasksPaneTest, BackgroundInTheDialogColour)
{
    Look look(TRUE);
    EXPECT_EQ(ColorAt(*Painted([&](CDC* dc) { look.FillWithWindowBrush(dc, kCaption); }), 5, 5),
              BrushColorOf(look.m_brDialogBkgnd));
    themetest::UseHighContrast();
    Look contrast(TRUE);
    EXPECT_EQ(ColorAt(*Painted([&](CDC* dc) { contrast.FillWithWindowBrush(dc, kCaption); }), 5, 5),
              globalData.clrWindow);
}

// A plain pane's caption: highlighted or dialog fill inside a one-pixel
// margin; the expand box 6 pixels in, in the bar text, open for an expanded
// group; the text in the hot-link colour when expanded, the bar text when
// collapsed, the group's own (or hot) colour first.
TEST_F(KTVisualManagerVS2012TasksPaneTest, GroupCaptionFillBoxAndTextColours)
{
    for (Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Dark}) {
        Choose(style);
        Look look(TRUE);
        CKTTasksPane pane;
        pane.SetMetric(CKTTasksPane::kCaptionHorzOffset, 20);  // the text clear of the box
        struct Case {
            const char* name;
            BOOL highlighted, collapsible, collapsed;
            COLORREF own, ownHot;
            COLORREF fill, text;
        };
        const COLORREF none = COLORREF(-1);
        const COLORREF dialog = BrushColorOf(look.m_brDialogBkgnd), lit = BrushColorOf(look.m_brHighlight);
        const Case cases[] = {
            {"expanded", FALSE, TRUE, FALSE, none, none, dialog, look.m_clrHotLinkText},
            {"collapsed", FALSE, TRUE, TRUE, none, none, dialog, globalData.clrBarText},
            {"highlighted", TRUE, TRUE, TRUE, none, none, lit, globalData.clrBarText},
            {"own colour", FALSE, TRUE, FALSE, RGB(200, 0, 0), RGB(0, 0, 200), dialog, RGB(200, 0, 0)},
            {"own hot colour", TRUE, TRUE, FALSE, RGB(200, 0, 0), RGB(0, 0, 200), lit, RGB(0, 0, 200)},
            {"hot colour needs a collapsible group", TRUE, FALSE, FALSE, RGB(200, 0, 0), RGB(0, 0, 200), lit,
             RGB(200, 0, 0)},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << style << " " << c.name);
            CKTTasksPaneGroup group;
            group.m_strName = "Streams";
            group.m_rect = kCaption;
            group.m_pPane = &pane;
            group.m_bIsCollapsed = c.collapsed;
            group.m_clrText = c.own;
            group.m_clrTextHot = c.ownHot;
            const auto canvas = Painted(
                [&](CDC* dc) { look.DrawTasksPaneGroup(dc, &group, c.highlighted, FALSE, c.collapsible); });
            EXPECT_EQ(ColorAt(*canvas, 0, 0), kPaperColor) << "a pixel's margin";
            EXPECT_EQ(ColorAt(*canvas, 1, 1), c.fill);
            EXPECT_GT(Count(*canvas, CRect(30, 1, 199, 24), c.text), 0) << "the caption text";
            EXPECT_EQ(Count(*canvas, CRect(7, 8, 12, 17), c.fill) < 45, c.collapsible != FALSE)
                << "the expand box, 9 pixels square, 6 in";
        }
    }
}

// The icon is drawn only when it is narrower than the text area less the
// caption height; with a box the text area starts 12 pixels plus the box in.
TEST_F(KTVisualManagerVS2012TasksPaneTest, IconOnlyWhenItLeavesTheTextRoom)
{
    Look look(TRUE);
    CKTTasksPane pane;
    pane.SetMetric(CKTTasksPane::kCaptionHeight, 25);
    const int boxArea = 12 + 9;
    for (int extra : {0, 1}) {
        SCOPED_TRACE(extra);
        const int iconSide = 16;
        // area width = (right - 1) - (1 + boxArea); the icon fits when 16 < width - 25.
        const int right = 1 + boxArea + iconSide + 25 + 1 + extra;
        CKTTasksPaneGroup group;
        group.m_rect = CRect(0, 0, right, 25);
        group.m_pPane = &pane;
        group.m_hIcon = MakeIcon(iconSide);
        group.m_sizeIcon = CSize(iconSide, iconSide);
        const auto canvas = Painted([&](CDC* dc) { look.DrawTasksPaneGroup(dc, &group, FALSE, FALSE, TRUE); });
        EXPECT_EQ(Count(*canvas, CRect(0, 0, right, 25), RGB(0, 255, 0)) > 0, extra == 1);
        ::DestroyIcon(group.m_hIcon);
    }
}

// Offsets of -1 draw as the look's defaults given explicitly (at 96 DPI).
TEST_F(KTVisualManagerVS2012TasksPaneTest, OffsetsMinusOneGiveTheScaledDefaults)
{
    Look look(TRUE);
    CKTTasksPane unset, given;
    given.SetMetric(CKTTasksPane::kCaptionHeight, look.m_nTasksPaneGroupCaptionHeight);
    given.SetMetric(CKTTasksPane::kCaptionHorzOffset, look.m_nTasksPaneGroupCaptionHorzOffset);
    given.SetMetric(CKTTasksPane::kCaptionTextPadding, look.m_nTasksPaneGroupCaptionVertOffset);
    auto paint = [&](CKTTasksPane& pane) {
        CKTTasksPaneGroup group;
        group.m_strName = "Services";
        group.m_rect = kCaption;
        group.m_pPane = &pane;
        return Painted([&](CDC* dc) { look.DrawTasksPaneGroup(dc, &group, FALSE, FALSE, FALSE); });
    };
    EXPECT_TRUE(Same(*paint(unset), *paint(given), 200, 25));
    CKTTasksPane moved;
    moved.SetMetric(CKTTasksPane::kCaptionHorzOffset, 40);
    EXPECT_FALSE(Same(*paint(unset), *paint(moved), 200, 25)) << "the pane's own offset counts";
}

// A tool box's caption is filled by the look's tool-box caption fill, its
// text in the colour that fill gives.
TEST_F(KTVisualManagerVS2012TasksPaneTest, ToolBoxCaptionThroughItsCaptionFill)
{
    Look look(TRUE);
    CKTToolBoxEx box;
    CKTTasksPaneGroup group;
    group.m_strName = "Tools";
    group.m_rect = kCaption;
    group.m_pPane = &box;
    CRect inner = kCaption;
    inner.DeflateRect(1, 1);
    for (BOOL highlighted : {TRUE, FALSE}) {
        SCOPED_TRACE(highlighted);
        const auto drawn = Painted([&](CDC* dc) { look.DrawTasksPaneGroup(dc, &group, highlighted, FALSE, FALSE); });
        COLORREF text = 0;
        const auto fill =
            Painted([&](CDC* dc) { text = look.FillTasksPaneGroupCaption(dc, inner, highlighted, FALSE, FALSE); });
        EXPECT_EQ(ColorAt(*drawn, 2, 2), ColorAt(*fill, 2, 2));
        EXPECT_GT(Count(*drawn, CRect(1, 1, 199, 24), text), 0);
    }
}

// Tasks: a separator is only a line in the separator colour; a focused task
// is framed; the colour is the task's own, else by kind and state.
TEST_F(KTVisualManagerVS2012TasksPaneTest, TasksBySeparatorFocusAndColour)
{
    Look look(TRUE);
    CKTTasksPane pane;
    CKTTasksPaneGroup group;
    group.m_pPane = &pane;
    const CRect rect(0, 0, 160, 20);
    {
        CKTTasksPaneTask separator;
        separator.m_bIsSeparator = TRUE;
        separator.m_rect = rect;
        separator.m_pGroup = &group;
        const auto canvas = Painted([&](CDC* dc) { look.DrawTasksPaneTask(dc, &separator, nullptr, TRUE, TRUE); },
                                           160, 20);
        EXPECT_EQ(Count(*canvas, CRect(0, 10, 160, 11), look.m_clrSeparatorDark), 160);
        EXPECT_EQ(Count(*canvas, rect, kPaperColor), 160 * 19) << "nothing else, not even a focus frame";
    }
    struct Case {
        const char* name;
        UINT command;
        BOOL enabled, hot, focused;
        COLORREF own, ownHot, text;
    };
    const COLORREF none = COLORREF(-1);
    const Case cases[] = {
        {"command", 1, TRUE, FALSE, FALSE, none, none, globalData.clrBarText},
        {"hot command", 1, TRUE, TRUE, FALSE, none, none, look.m_clrHotLinkText},
        {"disabled command", 1, FALSE, FALSE, FALSE, none, none, look.GetDisabledTextColor()},
        {"label", 0, TRUE, TRUE, FALSE, none, none, globalData.clrBarText},
        {"own colour", 1, TRUE, FALSE, TRUE, RGB(200, 0, 0), RGB(0, 0, 200), RGB(200, 0, 0)},
        {"own hot colour", 1, TRUE, TRUE, FALSE, RGB(200, 0, 0), RGB(0, 0, 200), RGB(0, 0, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKTTasksPaneTask task;
        task.m_strName = "Restart";
        task.m_rect = rect;
        task.m_pGroup = &group;
        task.m_uiCommandID = c.command;
        task.m_bEnabled = c.enabled;
        task.m_clrText = c.own;
        task.m_clrTextHot = c.ownHot;
        const auto canvas =
            Painted([&](CDC* dc) { look.DrawTasksPaneTask(dc, &task, nullptr, c.hot, c.focused); }, 160, 20);
        EXPECT_GT(Count(*canvas, CRect(1, 1, 159, 19), c.text), 0);
        EXPECT_EQ(ColorAt(*canvas, 0, 0) == globalData.clrBarHilite, c.focused != FALSE) << "the focus frame";
    }
}

// Wrapped texts break at their line feeds; unwrapped ones lose them and
// stand on one centred line. Tasks with a command follow the task option,
// labels the label option.
TEST_F(KTVisualManagerVS2012TasksPaneTest, BothWrapOptions)
{
    Look look(TRUE);
    for (UINT command : {1u, 0u}) {
        for (BOOL wrap : {TRUE, FALSE}) {
            SCOPED_TRACE(testing::Message() << "command " << command << " wrap " << wrap);
            CKTTasksPane pane;
            if (command != 0) pane.SetWrapTasks(wrap);
            else pane.SetWrapLabels(wrap);
            CKTTasksPaneGroup group;
            group.m_pPane = &pane;
            CKTTasksPaneTask task;
            task.m_strName = "First\nSecond";
            task.m_rect = CRect(0, 0, 160, 60);
            task.m_pGroup = &group;
            task.m_uiCommandID = command;
            const auto canvas =
                Painted([&](CDC* dc) { look.DrawTasksPaneTask(dc, &task, nullptr, FALSE, FALSE); }, 160, 60);
            const int top = Count(*canvas, CRect(0, 0, 160, 18), globalData.clrBarText);
            const int middle = Count(*canvas, CRect(0, 22, 160, 38), globalData.clrBarText);
            const int bottom = Count(*canvas, CRect(0, 40, 160, 60), globalData.clrBarText);
            EXPECT_EQ(top > 0, wrap != FALSE) << "the first line at the top";
            EXPECT_GT(middle, 0) << "the second line, or the only one";
            EXPECT_EQ(bottom, 0);
        }
    }
}

}  // namespace kt_visual_manager_vs2012_tasks_pane_test
