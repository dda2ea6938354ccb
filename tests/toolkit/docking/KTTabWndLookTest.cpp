// What the look decides for a tab window: whether tabs follow the mouse
// (and are repainted hot), and the flat styles' own fonts; and the middle
// click that closes a tab's window in the MDI client's tab groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DockingFixture.h"
#include "TabWndFixture.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Inject.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/themes/KTVisualManagerVS2008.h"

namespace dockingtest {
namespace {

using marlevo::testkit::PumpUntilIdle;

// A look with its own hot-tracking answers and tab row height that notes
// every tab it draws with the tab the window reports under the mouse.
class TrackingLook : public CKTVisualManager {
public:
    TrackingLook(BOOL wanted, BOOL slanted, int extra = 0, BOOL scaled = FALSE)
        : wanted(wanted), slanted(slanted), scaled(scaled), extra(extra)
    {
    }
    BOOL IsTabHotTrackingWanted() override { return wanted; }
    BOOL IsHiDpiImagesWanted() override { return scaled; }
    BOOL IsSlantedTabHotTracked() override { return slanted; }
    int GetTabAreaExtraHeight(CWnd*) override { return extra; }
    void DrawTab(CDC* dc, CRect& rect, int tab, BOOL active, CWnd* tabs) override
    {
        drawn.push_back({tab, CKTTabLookQueries::Of(tabs)->GetHighlightedTab()});
        fonts.push_back({tab, static_cast<HFONT>(::GetCurrentObject(dc->GetSafeHdc(), OBJ_FONT))});
        CKTVisualManager::DrawTab(dc, rect, tab, active, tabs);
    }
    struct Drawn {
        int tab;
        int hot;
        bool operator==(const Drawn& o) const { return tab == o.tab && hot == o.hot; }
    };
    BOOL wanted, slanted, scaled;
    int extra;
    std::vector<Drawn> drawn;
    std::vector<std::pair<int, HFONT>> fonts;  // the font each tab was drawn in
};

// While it lives the given look is the current one.
template <class Look>
class LookScope {
public:
    template <class... Args>
    explicit LookScope(Args... args)
    {
        CKTVisualManager::DestroyCurrent();
        look = new Look(args...);
    }
    ~LookScope() { CKTVisualManager::DestroyCurrent(); }
    Look* look = nullptr;
};

class TabLookTest : public TabWndTest {
protected:
    static void MoveTo(CPoint screen)
    {
        marlevo::user::InjectMouseMove(screen);
        PumpUntilIdle();
    }
};

// Outside the flat styles the look decides on every move whether the tab
// under the mouse becomes hot: its general answer (and the buttons style
// always) for every style, its slanted answer for the slanted style alone.
TEST_F(TabLookTest, HotTrackingFollowsTheLooksAnswers)
{
    struct Case {
        BOOL wanted, slanted;
        int style;
        bool hot;
        const char* why;
    };
    const Case cases[] = {
        {FALSE, FALSE, CKTTabWnd::TabStyle3D, false, "the base look tracks nothing"},
        {FALSE, FALSE, CKTTabWnd::TabStyleSlanted, false, "not even the slanted style"},
        {FALSE, FALSE, CKTTabWnd::TabStyleButtons, true, "buttons always track"},
        {TRUE, FALSE, CKTTabWnd::TabStyle3D, true, "the look wants hot tabs"},
        {TRUE, FALSE, CKTTabWnd::TabStyleOverlapped, true, "for every style"},
        {TRUE, FALSE, CKTTabWnd::TabStyleFlat, false, "flat tabs never track"},
        {FALSE, TRUE, CKTTabWnd::TabStyleSlanted, true, "slanted tabs by their own answer"},
        {FALSE, TRUE, CKTTabWnd::TabStyleSlantedCompact, false, "the compact ones do not"},
        {FALSE, TRUE, CKTTabWnd::TabStyle3D, false, "nor the others"},
    };
    for (const Case& c : cases) {
        LookScope<TrackingLook> scope(c.wanted, c.slanted);
        CKTTabWnd* tabs = MakeTabs(c.style);
        AddPages(tabs, 3);
        PumpUntilIdle();
        scope.look->drawn.clear();
        MoveTo(TabScreenCentre(tabs, 1));
        EXPECT_EQ(tabs->GetHotTab(), c.hot ? 1 : -1) << c.why;
        EXPECT_EQ(tabs->IsHotTracking(), c.hot ? TRUE : FALSE) << c.why;
        if (c.hot && c.style != CKTTabWnd::TabStyleButtons) {
            // The hot tab was painted at once, and the look saw it hot.
            const std::vector<TrackingLook::Drawn>& drawn = scope.look->drawn;
            EXPECT_NE(std::find(drawn.begin(), drawn.end(), TrackingLook::Drawn{1, 1}), drawn.end()) << c.why;
        }
        // Out over the page the tab goes cold and is painted so.
        scope.look->drawn.clear();
        MoveTo(CPoint(200, 60));
        EXPECT_EQ(tabs->GetHotTab(), -1) << c.why;
        if (c.hot && c.style != CKTTabWnd::TabStyleButtons) {
            const std::vector<TrackingLook::Drawn>& drawn = scope.look->drawn;
            EXPECT_NE(std::find(drawn.begin(), drawn.end(), TrackingLook::Drawn{1, -1}), drawn.end()) << c.why;
        }
        tabs->DestroyWindow();
    }
}

// The 2008 studio look wants hot tabs whatever the style; its 2005 base does
// not, so there a plain 3-D tab stays cold under the mouse.
TEST_F(TabLookTest, TheStudio2008LookTracksEveryTabStyle)
{
    const struct {
        bool studio2008;
        int style;
        bool hot;
    } cases[] = {{true, CKTTabWnd::TabStyle3D, true},
                 {true, CKTTabWnd::TabStyleOverlapped, true},
                 {true, CKTTabWnd::TabStyleFlat, false},
                 {false, CKTTabWnd::TabStyle3D, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.studio2008 ? "2008" : "2005") << " style " << c.style);
        std::unique_ptr<LookScope<CKTVisualManagerVS2008>> studio;
        std::unique_ptr<LookScope<CKTVisualManagerVS2005>> earlier;
        if (c.studio2008)
            studio = std::make_unique<LookScope<CKTVisualManagerVS2008>>();
        else
            earlier = std::make_unique<LookScope<CKTVisualManagerVS2005>>();
        CKTTabWnd* tabs = MakeTabs(c.style);
        AddPages(tabs, 3);
        PumpUntilIdle();
        MoveTo(TabScreenCentre(tabs, 1));
        EXPECT_EQ(tabs->GetHotTab(), c.hot ? 1 : -1);
        MoveTo(CPoint(200, 60));
        tabs->DestroyWindow();
    }
}

// The look asked changes while the window lives: the next move follows it.
TEST_F(TabLookTest, ALookChangeTakesEffectOnTheNextMove)
{
    CKTTabWnd* tabs = nullptr;
    {
        LookScope<TrackingLook> scope(TRUE, FALSE);
        tabs = MakeTabs(CKTTabWnd::TabStyle3D);
        AddPages(tabs, 3);
        MoveTo(TabScreenCentre(tabs, 2));
        EXPECT_EQ(tabs->GetHotTab(), 2);
        MoveTo(CPoint(200, 60));
    }
    LookScope<TrackingLook> plain(FALSE, FALSE);
    MoveTo(TabScreenCentre(tabs, 2));
    EXPECT_EQ(tabs->GetHotTab(), -1);
    EXPECT_FALSE(tabs->IsHotTracking());
}

// The slanted look of the 2003 family tracks its slanted tabs and fills the
// one under the mouse differently; the tab is repainted as it was once the
// mouse has gone.
TEST_F(TabLookTest, TheSlantedHotTabOfThe2003LookIsPaintedHot)
{
    LookScope<CKTVisualManager2003> scope;
    scope.look->m_clrHighlightAccent = RGB(250, 196, 88);  // as under the standard colour schemes
    EXPECT_TRUE(scope.look->IsSlantedTabHotTracked());
    EXPECT_FALSE(scope.look->IsTabHotTrackingWanted());
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyleSlanted);
    AddPages(tabs, 3);
    PumpUntilIdle();
    const auto cold = PrintTabs(tabs, 0x123456);
    MoveTo(TabScreenCentre(tabs, 2));
    ASSERT_EQ(tabs->GetHotTab(), 2);
    const auto hot = PrintTabs(tabs, 0x123456);
    CRect tab;
    tabs->GetTabRect(2, tab);
    tab.InflateRect(2, 4);
    int changedInside = 0, changedOutside = 0;
    for (int y = 0; y < cold->height(); ++y) {
        for (int x = 0; x < cold->width(); ++x) {
            if (cold->rgb(x, y) == hot->rgb(x, y)) continue;
            (tab.PtInRect(CPoint(x, y)) ? changedInside : changedOutside)++;
        }
    }
    EXPECT_GT(changedInside, 20) << "the hot tab looks hot";
    EXPECT_EQ(changedOutside, 0) << "nothing else changes";
    MoveTo(CPoint(200, 60));
    const auto after = PrintTabs(tabs, 0x123456);
    EXPECT_EQ(after->count(0x123456), cold->count(0x123456));
    int differing = 0;
    for (int y = 0; y < cold->height(); ++y)
        for (int x = 0; x < cold->width(); ++x) differing += cold->rgb(x, y) != after->rgb(x, y);
    EXPECT_EQ(differing, 0);
}

// A middle click on a tab asks its window to close, only in the MDI client's
// tab groups and while the option is on; off the tabs it does nothing.
TEST_F(TabLookTest, AMiddleClickClosesATabsWindowInTabGroups)
{
    struct Case {
        BOOL mdi, option;
        int closes;
    };
    const Case cases[] = {{TRUE, TRUE, 1}, {TRUE, FALSE, 0}, {FALSE, TRUE, 0}};
    for (const Case& c : cases) {
        CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D, CKTBaseTabWnd::LOCATION_TOP);
        tabs->SetMDITabs(c.mdi);
        EXPECT_TRUE(tabs->IsCloseOnMiddleClick()) << "on by default";
        tabs->EnableCloseOnMiddleClick(c.option);
        std::vector<TabPage*> pages = AddPages(tabs, 3);
        const int active = tabs->GetActiveTab();
        marlevo::testkit::ClickAt(TabScreenCentre(tabs, 1), 1, marlevo::user::MouseButton::Middle);
        PumpUntilIdle();
        EXPECT_EQ(pages[1]->closeRequests, c.closes) << c.mdi << c.option;
        EXPECT_EQ(pages[0]->closeRequests + pages[2]->closeRequests, 0);
        EXPECT_EQ(tabs->GetActiveTab(), active) << "a middle click activates nothing";
        CRect row = tabs->GetTabAreaRect();
        CPoint empty(row.right - 5, row.CenterPoint().y);
        tabs->ClientToScreen(&empty);
        ASSERT_LT(tabs->TabFromPoint(CPoint(row.right - 5, row.CenterPoint().y)), 0);
        marlevo::testkit::ClickAt(empty, 1, marlevo::user::MouseButton::Middle);
        PumpUntilIdle();
        for (TabPage* page : pages) EXPECT_EQ(page->closeRequests, page == pages[1] ? c.closes : 0);
        tabs->DestroyWindow();
    }
}

// ---- the flat styles' fonts ----

TEXTMETRIC Metrics(HFONT font)
{
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    TEXTMETRIC metrics{};
    ::GetTextMetrics(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    return metrics;
}

LOGFONT LogFontOf(HFONT font)
{
    LOGFONT log{};
    ::GetObject(font, sizeof(log), &log);
    return log;
}

int TextWidthIn(HFONT font, const char* text)
{
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    CRect rect(0, 0, 0, 0);
    ::DrawTextA(dc, text, -1, &rect, DT_CALCRECT | DT_SINGLELINE);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    return rect.Width();
}

// Flat tabs make their fonts from the regular font's face and character
// set; a row that the regular font fits keeps its height, a lower row (the
// look takes some height away) gets the largest height whose text fits.
TEST_F(TabLookTest, FlatTabsFitTheirOwnFontsToTheirRow)
{
    int shrunk = 0;
    for (int extra : {0, -4, -7}) {
        LookScope<TrackingLook> scope(FALSE, FALSE, extra);
        CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyleFlat, CKTBaseTabWnd::LOCATION_BOTTOM, CSize(400, 200), false);
        AddPages(tabs, 3);
        const HFONT regular = static_cast<HFONT>(globalUtils.GetRegularFont(tabs->GetSafeHwnd()).GetSafeHandle());
        const HFONT flat = tabs->GetTabFont();
        const HFONT bold = tabs->GetFlatBoldFont();
        ASSERT_NE(flat, regular) << extra;
        ASSERT_NE(bold, nullptr);
        const LOGFONT regularLog = LogFontOf(regular), flatLog = LogFontOf(flat), boldLog = LogFontOf(bold);
        EXPECT_STREQ(flatLog.lfFaceName, regularLog.lfFaceName);
        EXPECT_EQ(flatLog.lfCharSet, regularLog.lfCharSet);
        EXPECT_EQ(flatLog.lfQuality, CLEARTYPE_QUALITY);
        EXPECT_EQ(boldLog.lfWeight, FW_BOLD);
        EXPECT_EQ(boldLog.lfHeight, flatLog.lfHeight);
        EXPECT_NE(flatLog.lfWeight, FW_BOLD);

        const int row = tabs->GetTabsHeight();
        const int margin = globalUtils.ScaleIntForWindow(CKTTabWnd::TabImageMargin, tabs->GetSafeHwnd()) / 2;
        EXPECT_EQ(row, margin + globalUtils.GetSystemMetricsForWindow(tabs->GetSafeHwnd(), SM_CYHSCROLL) + extra);
        EXPECT_LE(margin + Metrics(flat).tmHeight, row) << extra;
        const bool regularFits = margin + Metrics(regular).tmHeight <= row;
        EXPECT_EQ(flatLog.lfHeight == regularLog.lfHeight, regularFits) << extra;
        if (!regularFits) {
            ++shrunk;
            // One unit larger would not fit.
            LOGFONT larger = flatLog;
            larger.lfHeight += larger.lfHeight < 0 ? -1 : 1;
            CFont font;
            ASSERT_TRUE(font.CreateFontIndirect(&larger));
            EXPECT_GT(margin + Metrics(static_cast<HFONT>(font.GetSafeHandle())).tmHeight, row) << extra;
        }
        tabs->DestroyWindow();
    }
    EXPECT_GT(shrunk, 0) << "some row was too low for the regular font";
}

// Every flat tab is measured in the bold flat font, so the widths of two
// tabs differ by the bold widths of their labels; a custom font replaces
// both flat fonts.
TEST_F(TabLookTest, FlatTabsAreMeasuredInTheirBoldFontUnlessACustomFontIsSet)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyleFlat, CKTBaseTabWnd::LOCATION_BOTTOM, CSize(600, 200), false);
    AddPages(tabs, 2, {"Log", "Transport streams and services"});
    const HFONT bold = tabs->GetFlatBoldFont();
    ASSERT_NE(bold, nullptr);
    const char* first = "Log";
    const char* second = "Transport streams and services";
    const int boldDifference = TextWidthIn(bold, second) - TextWidthIn(bold, first);
    const int regularDifference = TextWidthIn(tabs->GetTabFont(), second) - TextWidthIn(tabs->GetTabFont(), first);
    ASSERT_NE(boldDifference, regularDifference) << "the two fonts tell apart";
    EXPECT_EQ(tabs->GetTabFullWidth(1) - tabs->GetTabFullWidth(0), boldDifference);

    tabs->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE);
    EXPECT_EQ(tabs->GetTabFont(), static_cast<HFONT>(font.GetSafeHandle()));
    EXPECT_EQ(tabs->GetFlatBoldFont(), nullptr);
    const HFONT custom = static_cast<HFONT>(font.GetSafeHandle());
    EXPECT_EQ(tabs->GetTabFullWidth(1) - tabs->GetTabFullWidth(0),
              TextWidthIn(custom, second) - TextWidthIn(custom, first));

    // Other styles keep the regular font.
    CKTTabWnd* classic = MakeTabs(CKTTabWnd::TabStyle3D, CKTBaseTabWnd::LOCATION_BOTTOM, CSize(600, 200), false);
    EXPECT_EQ(classic->GetTabFont(), static_cast<HFONT>(globalUtils.GetRegularFont(classic->GetSafeHwnd()).GetSafeHandle()));
    EXPECT_EQ(classic->GetFlatBoldFont(), nullptr);
}

// Flat tabs are painted in their own fonts: the active one in the bold,
// the others in the regular; a custom font paints them all.
TEST_F(TabLookTest, FlatTabsArePaintedInTheirOwnFontsTheActiveOneBold)
{
    LookScope<TrackingLook> scope(FALSE, FALSE);
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyleFlat, CKTBaseTabWnd::LOCATION_BOTTOM, CSize(400, 200), false);
    AddPages(tabs, 3);
    tabs->ActivateTab(1);
    scope.look->fonts.clear();
    PrintTabs(tabs, 0x123456);
    const HFONT regular = tabs->GetTabFont(), bold = tabs->GetFlatBoldFont();
    const std::vector<std::pair<int, HFONT>> own = {{2, regular}, {0, regular}, {1, bold}};
    EXPECT_EQ(scope.look->fonts, own);

    tabs->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE);
    scope.look->fonts.clear();
    PrintTabs(tabs, 0x123456);
    const HFONT custom = static_cast<HFONT>(font.GetSafeHandle());
    const std::vector<std::pair<int, HFONT>> all = {{2, custom}, {0, custom}, {1, custom}};
    EXPECT_EQ(scope.look->fonts, all);
}

// ---- tab icons on a screen of twice the standard DPI ----

class TabIconDpiTest : public TabWndTest {
protected:
    TabIconDpiTest() : TabWndTest(192) {}
};

// A look that asks for images scaled to the DPI gets a tab's icon as a copy
// scaled to the window's DPI, made once and renewed with the icon; other
// looks get the icon as it was given.
TEST_F(TabIconDpiTest, ALookAskingForScaledImagesGetsTabIconsScaledToTheDpi)
{
    const HICON red = MakeIcon(16, RGB(200, 40, 40));
    const HICON blue = MakeIcon(16, RGB(30, 60, 220));
    {
        LookScope<TrackingLook> plain(FALSE, FALSE);
        CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D);
        AddPages(tabs, 2);
        ASSERT_TRUE(tabs->SetTabIcon(1, red));
        EXPECT_EQ(CKTGlobalUtils::GetIconSize(tabs->GetTabIcon(1)), CSize(16, 16));
        EXPECT_EQ(tabs->GetTabIcon(0), nullptr);
        tabs->DestroyWindow();
    }
    LookScope<TrackingLook> scope(FALSE, FALSE, 0, TRUE);
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D);
    AddPages(tabs, 2);
    ASSERT_TRUE(tabs->SetTabIcon(1, red));
    const HICON scaled = tabs->GetTabIcon(1);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(CKTGlobalUtils::GetIconSize(scaled), CSize(32, 32));
    EXPECT_EQ(IconMiddle(scaled), RGB(200, 40, 40)) << "scaled, not recoloured";
    EXPECT_EQ(tabs->GetTabIcon(1), scaled) << "made once";
    EXPECT_EQ(tabs->GetTabIcon(0), nullptr) << "no icon, nothing to scale";
    ASSERT_TRUE(tabs->SetTabIcon(1, blue));
    EXPECT_EQ(IconMiddle(tabs->GetTabIcon(1)), RGB(30, 60, 220)) << "a new icon, a new copy";
    EXPECT_EQ(CKTGlobalUtils::GetIconSize(tabs->GetTabIcon(1)), CSize(32, 32));
    tabs->DestroyWindow();
    ::DestroyIcon(red);
    ::DestroyIcon(blue);
}

// ---- tab images on a screen of 144 DPI ----

class TabImageDpiTest : public TabWndTest {
protected:
    TabImageDpiTest() : TabWndTest(144) {}
};

// What a tab window of 16-pixel images shows under a look that does or does
// not ask for scaled images: the list it draws from, the image size, the
// tab area's height, a tab's width and the image's pixels (a solid red
// square, its scaled edge allowed to blend: at least the inner square is
// pure red).
TEST_F(TabImageDpiTest, ALookAskingForScaledImagesGetsTheTabImagesScaledOnceToTheDpi)
{
    struct Case {
        BOOL scaled;
        int side;
    } cases[] = {{FALSE, 16}, {TRUE, 24}};
    const HICON red = MakeIcon(16, RGB(200, 40, 40));
    HIMAGELIST images = ::ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
    ASSERT_EQ(::ImageList_AddIcon(images, red), 0);
    int plainHeight = 0, plainWidth = 0;
    for (const Case& c : cases) {
        LookScope<TrackingLook> scope(FALSE, FALSE, 0, c.scaled);
        CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D);
        AddPages(tabs, 2);
        ASSERT_TRUE(tabs->SetImageList(images));
        ASSERT_TRUE(tabs->SetTabImageIndex(0, 0));
        const HIMAGELIST drawn = tabs->GetImageList();
        EXPECT_EQ(drawn == images, !c.scaled) << c.scaled;
        EXPECT_EQ(tabs->GetImageList(), drawn) << "made once";
        int cx = 0, cy = 0;
        ASSERT_TRUE(::ImageList_GetIconSize(drawn, &cx, &cy));
        EXPECT_EQ(CSize(cx, cy), CSize(c.side, c.side)) << c.scaled;
        EXPECT_EQ(tabs->GetImageSize(), CSize(c.side, c.side)) << c.scaled;
        CRect tab;
        ASSERT_TRUE(tabs->GetTabRect(0, tab));
        if (!c.scaled) {
            plainHeight = tabs->GetTabsHeight();
            plainWidth = tab.Width();
        } else {
            EXPECT_EQ(tabs->GetTabsHeight(), std::max(plainHeight, c.side + 7)) << "the tab area grows with the images";
            EXPECT_EQ(tab.Width(), plainWidth + (c.side - 16)) << "so does the tab";
        }
        std::unique_ptr<marlevo::testkit::PixelCanvas> canvas = PrintTabs(tabs, 0x123456);
        const int inner = c.side - 2;
        EXPECT_GE(canvas->count(0xC82828), inner * inner) << c.scaled;
        EXPECT_LE(canvas->count(0xC82828), c.side * c.side) << c.scaled;
        tabs->DestroyWindow();
    }
    ::ImageList_Destroy(images);
    ::DestroyIcon(red);
}

}  // namespace
}  // namespace dockingtest
