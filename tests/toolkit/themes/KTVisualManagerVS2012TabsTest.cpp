// The 2012 studio look's tab windows on real tab windows of the headless
// desktop: which tabs it paints itself (styles 0 to 10, accent tabs, own
// colours, plain dialog controls, Blue, high contrast), the fill and its
// colour, the own-colour strip, the separators, the text colours, the
// style-4 colour it borrows and gives back, the content's colour, close
// buttons, tab buttons, scroll arrows and the two strips of the pages' frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/RecordingCanvas.h"

#include "Studio2012LookTest.h"
#include "ThemeTestSupport.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTTabWnd.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace kt_visual_manager_vs2012_tabs_test {

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::RecordingCanvas;
using themetest::ColorAt;
using themetest::DcOf;
using Look = CKTVisualManagerVS2012;

namespace {

constexpr uint32_t kBack = 0xFF10A010u;
constexpr COLORREF kBackColor = RGB(16, 160, 16);
constexpr COLORREF kOwn = RGB(200, 40, 40);

class KTVisualManagerVS2012TabsTest : public themetest::Studio2012LookTest {
protected:
    void TearDown() override
    {
        DestroyTabs();
        if (host.GetSafeHwnd() != nullptr) host.DestroyWindow();
        CKTVisualManager::SetDefaultManager(nullptr);
        themetest::Studio2012LookTest::TearDown();
    }
    void MakeTabs(int style, int location = CKTBaseTabWnd::LOCATION_TOP)
    {
        if (host.GetSafeHwnd() == nullptr)
            ASSERT_TRUE(host.CreateEx(0, "Static", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 120), nullptr, 0));
        DestroyTabs();
        // The tab windows track the hot tab as the current look wants.
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerVS2012));
        tabs = std::make_unique<CKTTabWnd>();
        ASSERT_TRUE(tabs->CreateTabs(style, CRect(0, 0, 300, 120), &host, 1, location));
        for (const char* label : {"One", "Two", "Three"}) {
            pages.push_back(std::make_unique<CWnd>());
            ASSERT_TRUE(pages.back()->CreateEx(0, "Static", "", WS_CHILD, CRect(0, 0, 10, 10), tabs.get(),
                                               10 + static_cast<int>(pages.size())));
            tabs->AddTab(pages.back().get(), label);
        }
        tabs->ActivateTab(0);
    }
    void DestroyTabs()
    {
        if (tabs != nullptr && tabs->GetSafeHwnd() != nullptr) tabs->DestroyWindow();
        tabs.reset();
        pages.clear();
    }
    void Hover(int tab)
    {
        CRect rect;
        tabs->GetTabRect(tab, rect);
        tabs->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y));
        ASSERT_EQ(tabs->GetHighlightedTab(), tab);
    }
    // A point inside the tab clear of its label.
    static CPoint Inside(const CRect& tab) { return CPoint(tab.left + 3, tab.top + 3); }
    CRect TabRect(int tab) const
    {
        CRect rect;
        tabs->GetTabRect(tab, rect);
        return rect;
    }
    // The tab painted into a fresh canvas, by the look or by its base.
    std::unique_ptr<PixelCanvas> Paint(Look& look, int tab, bool base = false)
    {
        auto canvas = std::make_unique<PixelCanvas>(300, -120, kBack);
        DcOf dc(canvas->dc());
        CRect rect = TabRect(tab);
        const BOOL active = tab == tabs->GetActiveTab();
        const int style = tabs->GetStyle();
        if (!base) look.DrawTab(dc.get(), rect, tab, active, tabs.get());
        else if (style >= 5 && style <= 7) look.CKTVisualManagerXP::DrawTab(dc.get(), rect, tab, active, tabs.get());
        else look.DrawTabOfBase(dc.get(), rect, tab, active, tabs.get());
        return canvas;
    }
    static bool Same(const PixelCanvas& a, const PixelCanvas& b)
    {
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.rgb(x, y) != b.rgb(x, y)) return false;
        return true;
    }

    CWnd host;
    std::vector<std::unique_ptr<CWnd>> pages;
    std::unique_ptr<CKTTabWnd> tabs;
};

}  // namespace

// Who paints the active tab: the look for the 3-D styles and style 9 of a
// window in the look's style; the base looks for flat, slanted, curved and
// custom styles, plain dialog controls, Blue and high contrast, unless a
// 3-D tab has its own colour.
TEST_F(KTVisualManagerVS2012TabsTest, WhoPaintsTheTab)
{
    enum Mode { Normal, Blue, HighContrast };
    struct Case {
        const char* name;
        Mode mode;
        bool own, plainDialog, accent;
        bool painted[CKTTabWnd::kStyleCount];
    };
    const Case cases[] = {
        {"plain", Normal, false, false, false, {1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}},
        {"accent tabs", Normal, false, false, true, {1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}},
        {"own colour", Normal, true, false, false, {1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"plain dialog control", Normal, true, true, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"Blue", Blue, false, false, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"Blue, own colour", Blue, true, false, false, {1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"high contrast, own colour", HighContrast, true, false, false, {1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(c.mode == Blue ? Look::VS2012_Blue : Look::VS2012_Light);
        if (c.mode == HighContrast) themetest::UseHighContrast();
        Look look(TRUE);
        for (int style = 0; style < CKTTabWnd::kStyleCount; ++style) {
            SCOPED_TRACE(style);
            MakeTabs(style);
            tabs->SetAccentTabs(c.accent);
            tabs->SetDialogControl(c.plainDialog);
            if (c.own) tabs->SetTabBkColor(0, kOwn);
            auto mine = Paint(look, 0), base = Paint(look, 0, true);
            EXPECT_EQ(!Same(*mine, *base), c.painted[style]);
        }
        if (c.mode == HighContrast) {
            themetest::RestoreSystem();
            themetest::UseLookColors(RGB(255, 255, 255), RGB(240, 240, 240), RGB(160, 160, 160), RGB(0, 120, 215));
        }
    }
}

// The fill of the active and the hot tab, one pixel towards the pages; the
// resting tabs keep the area; separators left of resting tabs except the
// first and the one after the active tab.
TEST_F(KTVisualManagerVS2012TabsTest, FillsAndSeparators)
{
    for (int location : {CKTBaseTabWnd::LOCATION_TOP, CKTBaseTabWnd::LOCATION_BOTTOM}) {
        SCOPED_TRACE(location);
        for (Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Dark}) {
            Choose(style);
            Look look(TRUE);
            MakeTabs(0, location);
            const bool top = location == CKTBaseTabWnd::LOCATION_TOP;
            const CRect active = TabRect(0);
            auto canvas = Paint(look, 0);
            EXPECT_EQ(ColorAt(*canvas, Inside(active).x, Inside(active).y), look.m_clrHighlight);
            EXPECT_EQ(ColorAt(*canvas, active.CenterPoint().x, top ? active.bottom : active.top - 1),
                      look.m_clrHighlight)
                << "one pixel towards the pages";
            const COLORREF separator = style == Look::VS2012_Dark ? globalData.clrBarHilite : look.m_clrSeparatorDark;
            const CRect after = TabRect(1), last = TabRect(2);
            EXPECT_EQ(ColorAt(*Paint(look, 1), after.left, after.CenterPoint().y), kBackColor) << "after the active tab";
            auto third = Paint(look, 2);
            EXPECT_EQ(ColorAt(*third, last.left, last.CenterPoint().y), separator);
            EXPECT_EQ(ColorAt(*third, last.left, last.top), kBackColor) << "from one pixel below the top";
            EXPECT_EQ(ColorAt(*third, Inside(last).x, Inside(last).y), kBackColor) << "resting: no fill";
            tabs->ActivateTab(2);
            EXPECT_EQ(ColorAt(*Paint(look, 0), active.left, active.CenterPoint().y), kBackColor) << "the first tab";
            Hover(1);
            auto hot = Paint(look, 1);
            EXPECT_EQ(ColorAt(*hot, Inside(after).x, Inside(after).y), globalData.clrBarLight);
        }
    }
}

// Accent tabs: the marked active tab in the accent, an unmarked active one
// in the bar's light or shadow, the hot one in the accent's highlight; the
// text on the accent; an own-coloured tab's strip max(3, h/6) deep.
TEST_F(KTVisualManagerVS2012TabsTest, AccentTabsAndOwnColourStrip)
{
    Choose(Look::VS2012_Dark);
    Look look(TRUE);
    MakeTabs(0);
    tabs->SetAccentTabs(TRUE);
    const CRect active = TabRect(0);
    EXPECT_EQ(ColorAt(*Paint(look, 0), Inside(active).x, Inside(active).y), globalData.clrBarLight) << "not marked";
    tabs->SetGroupActiveLook(TRUE);
    tabs->SetHighlightActiveTab(TRUE);
    EXPECT_EQ(ColorAt(*Paint(look, 0), Inside(active).x, Inside(active).y), look.m_clrAccent);
    Hover(1);
    const CRect hot = TabRect(1);
    EXPECT_EQ(ColorAt(*Paint(look, 1), Inside(hot).x, Inside(hot).y), look.m_clrAccentHilight);

    // Texts: on the accent for the marked active and the hot tab, the bar text for the others.
    RecordingCanvas canvas(300, 120);
    {
        DcOf dc(canvas.dc());
        for (int tab = 0; tab < 3; ++tab) {
            CRect rect = TabRect(tab);
            look.DrawTab(dc.get(), rect, tab, tab == 0, tabs.get());
        }
    }
    const auto texts = canvas.named("DrawText");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].textColor, look.TextOnAccent());
    EXPECT_EQ(texts[1].textColor, look.TextOnAccent());
    EXPECT_EQ(texts[2].textColor, globalData.clrBarText);

    // The strip of an own colour along the outer edge, one pixel in at each side.
    tabs->SetAccentTabs(FALSE);
    tabs->SetTabBkColor(2, kOwn);
    const CRect coloured = TabRect(2);
    const int depth = std::max(3, coloured.Height() / 6);
    auto strip = Paint(look, 2);
    EXPECT_EQ(ColorAt(*strip, coloured.CenterPoint().x, coloured.top), kOwn);
    EXPECT_EQ(ColorAt(*strip, coloured.CenterPoint().x, coloured.top + depth - 1), kOwn);
    EXPECT_EQ(ColorAt(*strip, coloured.CenterPoint().x, coloured.top + depth), kBackColor);
    EXPECT_EQ(ColorAt(*strip, coloured.left, coloured.top), kBackColor);
}

// A style-4 window's hot tab borrows the 2003 colour and gives it back; the
// content's colour is chosen and the DC's colour restored.
TEST_F(KTVisualManagerVS2012TabsTest, BorrowedColourAndContentColour)
{
    Choose(Look::VS2012_Light);
    Look look(TRUE);
    MakeTabs(4);
    Hover(1);
    const COLORREF kept = look.m_clrHighlightGradientDark;
    Paint(look, 1);
    EXPECT_EQ(look.m_clrHighlightGradientDark, kept);

    struct Case {
        int style;
        Look::VS2012Style look;
        int tab;
        bool hot;
        COLORREF given;
        int expect;  // 0 accent text, 1 bar text, 2 the DC's own colour
    };
    const Case cases[] = {
        {0, Look::VS2012_Light, 0, false, COLORREF(-1), 2}, {0, Look::VS2012_Dark, 0, false, COLORREF(-1), 0},
        {0, Look::VS2012_Light, 1, false, COLORREF(-1), 1}, {8, Look::VS2012_Light, 1, true, COLORREF(-1), 0},
        {8, Look::VS2012_Light, 0, false, COLORREF(-1), 0}, {8, Look::VS2012_Light, 2, false, COLORREF(-1), 1},
        {8, Look::VS2012_Light, 2, false, RGB(1, 2, 3), 2},
        {0, Look::VS2012_Light, 1, false, RGB(1, 2, 3), 2},
    };
    constexpr COLORREF kDcColour = RGB(9, 8, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " " << c.look << " " << c.tab);
        Choose(c.look);
        Look styled(TRUE);
        MakeTabs(c.style);
        if (c.hot) Hover(c.tab);
        RecordingCanvas canvas(300, 120);
        {
            DcOf dc(canvas.dc());
            dc->SetTextColor(kDcColour);
            styled.DrawTabContent(dc.get(), TabRect(c.tab), c.tab, c.tab == 0, tabs.get(), c.given);
            EXPECT_EQ(dc->GetTextColor(), kDcColour) << "restored";
        }
        const auto texts = canvas.named("DrawText");
        ASSERT_FALSE(texts.empty());
        const COLORREF expected[] = {styled.m_clrAccentText, globalData.clrBarText,
                                     c.given != COLORREF(-1) ? c.given : kDcColour};
        EXPECT_EQ(texts[0].textColor, expected[c.expect]);
    }
}

// Close buttons: the accent fills of accent-tab windows, the shadow or
// accent fill and the frame of others; tab buttons; scroll arrows.
TEST_F(KTVisualManagerVS2012TabsTest, CloseButtonsTabButtonsAndScrollArrows)
{
    Choose(Look::VS2012_Light);
    Look look(TRUE);
    MakeTabs(0);
    const CRect button(100, 10, 116, 26);
    struct Case {
        bool accent, highlighted, pressed;
        COLORREF centre, edge;
    };
    const Case cases[] = {
        {false, true, false, globalData.clrBarShadow, look.m_clrHighlightBorder},
        {false, true, true, look.m_clrAccent, look.m_clrHighlightBorder},
        {false, false, false, kBackColor, kBackColor},
        {true, true, true, look.m_clrAccent, look.m_clrAccent},
        {true, true, false, look.m_clrAccentLight, look.m_clrAccentLight},
        {true, false, false, kBackColor, kBackColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.accent << c.highlighted << c.pressed);
        tabs->SetAccentTabs(c.accent);
        PixelCanvas canvas(300, -120, kBack);
        {
            DcOf dc(canvas.dc());
            look.DrawTabCloseButton(dc.get(), button, tabs.get(), 1, c.highlighted, c.pressed);
        }
        EXPECT_EQ(ColorAt(canvas, button.left + 2, button.top + 2), c.centre);
        EXPECT_EQ(ColorAt(canvas, button.left + 1, button.CenterPoint().y), c.edge) << "one pixel in";
        EXPECT_EQ(ColorAt(canvas, button.left, button.CenterPoint().y), kBackColor);
    }
    tabs->SetAccentTabs(FALSE);

    struct ButtonCase {
        int style;
        BOOL pressed, highlighted;
        COLORREF fill;
    };
    const ButtonCase buttons[] = {
        {0, TRUE, TRUE, look.m_clrHighlightPressed},
        {0, FALSE, TRUE, look.m_clrHighlight},
        {8, TRUE, TRUE, look.m_clrHighlight},
        {8, FALSE, FALSE, globalData.clrBarFace},
    };
    for (const ButtonCase& b : buttons) {
        SCOPED_TRACE(testing::Message() << b.style << b.pressed << b.highlighted);
        MakeTabs(b.style);
        PixelCanvas canvas(300, -120, kBack);
        {
            DcOf dc(canvas.dc());
            look.FillTabButton(dc.get(), tabs.get(), button, b.pressed, b.highlighted);
        }
        EXPECT_EQ(ColorAt(canvas, button.CenterPoint().x, button.CenterPoint().y), b.fill);
    }

    MakeTabs(0);
    tabs->SetTabBkColor(1, kOwn);
    struct ArrowCase {
        int shape, tab;
        BOOL hot;
        COLORREF centre;
        bool deflated;
    };
    const ArrowCase arrows[] = {
        {0, 0, FALSE, globalData.clrBarDkShadow, false}, {1, 0, TRUE, look.m_clrAccent, false},
        {1, 1, FALSE, kOwn, true},                       {0, 1, TRUE, kOwn, false},
    };
    for (const ArrowCase& a : arrows) {
        SCOPED_TRACE(testing::Message() << a.shape << a.tab << a.hot);
        PixelCanvas canvas(300, -120, kBack);
        {
            DcOf dc(canvas.dc());
            look.DrawTabsScrollArrow(dc.get(), tabs.get(), a.shape, button, a.tab, a.hot, FALSE);
        }
        EXPECT_EQ(ColorAt(canvas, button.CenterPoint().x, button.CenterPoint().y), a.centre);
        if (a.shape == 1) EXPECT_EQ(ColorAt(canvas, button.left, button.top), a.deflated ? kBackColor : a.centre);
    }
}

// An accent-tab window's frame is two strips: the tabs' side in the active
// colour, the other side in the bar face, narrowed by the area offset.
TEST_F(KTVisualManagerVS2012TabsTest, FrameStrips)
{
    Choose(Look::VS2012_Light);
    Look look(TRUE);
    MakeTabs(0);
    tabs->SetAccentTabs(TRUE);
    const int e = 4;
    tabs->SetTabAreaOffset(e);
    const CRect rect(0, 0, 300, 120);
    auto frame = [&]() {
        auto canvas = std::make_unique<PixelCanvas>(300, -120, kBack);
        DcOf dc(canvas->dc());
        look.DrawTabFrame(dc.get(), tabs.get(), rect, RGB(1, 1, 1), nullptr);
        return canvas;
    };
    auto canvas = frame();
    EXPECT_EQ(ColorAt(*canvas, 150, rect.top), kBackColor);
    EXPECT_EQ(ColorAt(*canvas, 150, rect.top + 1), globalData.clrBarShadow);
    EXPECT_EQ(ColorAt(*canvas, 150, rect.top + e - 1), globalData.clrBarShadow);
    EXPECT_EQ(ColorAt(*canvas, 150, rect.top + e), kBackColor);
    EXPECT_EQ(ColorAt(*canvas, 150, rect.bottom - e), globalData.clrBarFace);
    EXPECT_EQ(ColorAt(*canvas, 150, rect.bottom - 2), globalData.clrBarFace);
    EXPECT_EQ(ColorAt(*canvas, 150, rect.bottom - 1), kBackColor);
    EXPECT_EQ(ColorAt(*canvas, e, rect.bottom - 2), kBackColor) << "narrowed by e + 1";
    EXPECT_EQ(ColorAt(*canvas, e + 1, rect.bottom - 2), globalData.clrBarFace);
    tabs->SetTabBkColor(0, kOwn);
    EXPECT_EQ(ColorAt(*frame(), 150, rect.top + 1), kOwn) << "the active tab's own colour";

    // Without tabs the offset counts as 0: no strips.
    tabs->RemoveAllTabs();
    canvas = frame();
    EXPECT_EQ(canvas->count(kBack & 0x00FFFFFFu), 300 * 120);
}

}  // namespace kt_visual_manager_vs2012_tabs_test
