// The flat ribbon look's separators, menu margins and the ribbon's small
// parts, drawn with skins and images painted in memory (one solid colour per
// skin and image, SkinFixtures.h) so that a pixel probe tells which one was
// drawn: separators by the kind of bar, the backstage's tiled separator and
// its lists' separators, the strip under the tab row, the menu margins, the
// minimise button, the context captions and the tab row's background; each
// against the 2007 look's drawing without a style.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Look2010TestSupport.h"
#include "LookTestBars.h"
#include "SkinFixtures.h"
#include "ThemeTestSupport.h"
#include "platform/afxdlg/CDialog.h"
#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/controls/KTListBox.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonContextCaption.h"
#include "toolkit/ribbon/KTRibbonMinimizeButton.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/KTRibbonStatusBar.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageView.h"
#include "toolkit/themes/KTVisualManager2010.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolBar.h"

using look2010test::Look2010Test;
using marlevo::testkit::PixelCanvas;
using skintest::FrameAt;
using skintest::FrameColor;
using skintest::MakeImages;
using skintest::MakeSkin;

namespace separators2010test {

constexpr uint32_t kSepBlank = 0x123456u;
constexpr COLORREF kSepDark = RGB(200, 10, 10), kSepLight = RGB(10, 200, 10), kSepMenu2 = RGB(10, 10, 200);
constexpr COLORREF kSepFill = RGB(90, 90, 30);

enum SepSkinId {
    kSepHorz = 21,
    kSepVert,
    kPanelSep,
    kPaneBorder,
    kMinIcons,
    kCtxSep,
    kTabFrame,
    kCaptionBorder,
    kListIcon
};

std::unique_ptr<PixelCanvas> SepDraw(const std::function<void(CDC*)>& paint, int width = 80, int height = 40)
{
    return skintest::Painted(paint, width, height, 0xFF000000u | kSepBlank);
}

uint32_t Rgb(COLORREF color)
{
    return (uint32_t(GetRValue(color)) << 16) | (uint32_t(GetGValue(color)) << 8) | GetBValue(color);
}

uint32_t SkinRgb(int skin, int frame) { return Rgb(FrameColor(skin, frame)); }

// The smallest rectangle holding every pixel of the colour (empty for none).
RECT SepBoundsOf(const PixelCanvas& canvas, uint32_t rgb)
{
    RECT bounds{canvas.width(), canvas.height(), 0, 0};
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (canvas.rgb(x, y) != rgb) continue;
            bounds.left = std::min<LONG>(bounds.left, x);
            bounds.top = std::min<LONG>(bounds.top, y);
            bounds.right = std::max<LONG>(bounds.right, x + 1);
            bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
        }
    }
    return bounds;
}

// Each channel of the pixel within the tolerance of the colour's.
::testing::AssertionResult SepNear(uint32_t pixel, uint32_t rgb, int tolerance)
{
    for (int shift : {0, 8, 16}) {
        const int a = int((pixel >> shift) & 0xFF), b = int((rgb >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance)
            return ::testing::AssertionFailure() << std::hex << pixel << " is not near " << rgb;
    }
    return ::testing::AssertionSuccess();
}

// A list box of a backstage page; one that takes the look's colours or not.
class BackstageList : public CKTListBox {
public:
    explicit BackstageList(BOOL lookColours, BOOL navigation = FALSE)
    {
        m_bBackstageMode = TRUE;
        m_bVisualManagerStyle = lookColours;
        m_bNavigationMode = navigation;
    }
};

// A popup menu bar with or without its image column.
class MenuBar2010 : public CKTPopupMenuBar {
public:
    explicit MenuBar2010(BOOL gutter) { m_bNoGutter = !gutter; }
};

// Records the glow text it is asked to draw.
class GlowRecordingLook : public CKTVisualManager2010 {
public:
    GlowRecordingLook() : CKTVisualManager2010(TRUE) {}
    void DrawTextWithGlow(CDC*, const CString& text, CRect rect, UINT format, int glowSize, COLORREF) override
    {
        glows.push_back({text, rect, format, glowSize});
    }
    struct Glow {
        CString text;
        CRect rect;
        UINT format;
        int size;
    };
    std::vector<Glow> glows;
};

class KTVisualManager2010SeparatorsTest : public Look2010Test {
protected:
    void SetUp() override
    {
        Look2010Test::SetUp();
        for (CKTVisualManager2007* each : {static_cast<CKTVisualManager2007*>(&look), &older}) Prepare(*each);
        look.m_bStyleLoaded = TRUE;
        MakeImages(look.m_BackstageSepHorz, kSepHorz, 1, CSize(7, 1));
        MakeImages(look.m_BackstageSepVert, kSepVert, 1, CSize(1, 5));
        look.m_clrMenuSeparator2 = kSepFill;
    }
    static void Prepare(CKTVisualManager2007& each)
    {
        each.CKTVisualManager2003::UpdateColors();
        each.m_penSeparator.DeleteObject();
        each.m_penSeparator.CreatePen(PS_SOLID, 1, kSepDark);
        each.m_penBarHilite.DeleteObject();
        each.m_penBarHilite.CreatePen(PS_SOLID, 1, kSepLight);
        each.m_penSeparatorDark.DeleteObject();
        each.m_penSeparatorDark.CreatePen(PS_SOLID, 1, kSepDark);
        each.m_penMenuSeparator2.DeleteObject();
        each.m_penMenuSeparator2.CreatePen(PS_SOLID, 1, kSepMenu2);
        MakeImages(each.m_RibbonPanelSeparatorImages, kPanelSep, 1, CSize(3, 20));
        MakeImages(each.m_StatusBarPaneBorderImages, kPaneBorder, 1, CSize(2, 20));
    }
    CKTVisualManager2010 look{TRUE};
    CKTVisualManager2007 older{TRUE};
};

// Without a style every operation here draws what the 2007 look draws.
TEST_F(KTVisualManager2010SeparatorsTest, WithoutAStyleEachOperationDrawsAsThe2007Look)
{
    look.m_bStyleLoaded = FALSE;
    older.m_bStyleLoaded = FALSE;
    CKTToolBar toolbar;
    MenuBar2010 menu(TRUE);
    BackstageList list(FALSE);
    CKTRibbonMinimizeButton minimize;
    minimize.m_rect = CRect(10, 10, 30, 30);
    MakeImages(look.m_RibbonMinimizeIcons, kMinIcons, 2, CSize(12, 12));
    const std::function<void(CKTVisualManager2007&, CDC*)> operations[] = {
        [&](CKTVisualManager2007& l, CDC* dc) { l.DrawSeparator(dc, &toolbar, CRect(10, 5, 14, 35), TRUE); },
        [&](CKTVisualManager2007& l, CDC* dc) { l.DrawSeparator(dc, &menu, CRect(0, 10, 70, 14), FALSE); },
        [&](CKTVisualManager2007& l, CDC* dc) { l.DrawListBoxExtra(dc, &list, CRect(5, 10, 70, 14)); },
        [&](CKTVisualManager2007& l, CDC* dc) { l.DrawRibbonQATSeparator(dc, CRect(0, 0, 60, 3)); },
        [&](CKTVisualManager2007& l, CDC* dc) { l.DrawMenuGroupCaption(dc, CRect(0, 0, 60, 20)); },
        [&](CKTVisualManager2007& l, CDC* dc) { l.DrawRibbonMinimizeButton(dc, &minimize, FALSE); },
    };
    for (size_t i = 0; i < std::size(operations); ++i) {
        SCOPED_TRACE("operation " + std::to_string(i));
        auto flat = SepDraw([&](CDC* dc) { operations[i](look, dc); });
        auto skinned = SepDraw([&](CDC* dc) { operations[i](older, dc); });
        EXPECT_EQ(skintest::DiffCount(*flat, *skinned), 0);
        // Without skins the 2007 look's list separator is nothing; the rest draw.
        if (i != 2) EXPECT_LT(flat->count(kSepBlank), 80 * 40);
    }
    EXPECT_EQ(look.GetRibbonMinimizeButtonImageSize(), older.GetRibbonMinimizeButtonImageSize());
}

// Each kind of bar gets its own separator: a probe tells which drawing it is.
TEST_F(KTVisualManager2010SeparatorsTest, SeparatorsByTheKindOfBar)
{
    CKTRibbonStatusBar statusBar;
    CKTRibbonBar ribbon;
    CKTRibbonBackstageView backstage(nullptr, nullptr);
    CKTToolBar toolbar;
    CKTToolBar vertical;
    vertical.SetBarStyle(vertical.GetBarStyle() & ~kBarAlignHorizontal);
    struct Case {
        const char* name;
        CWnd* bar;
        BOOL horizontal;
        CRect rect;
        CPoint probe;
        uint32_t expected;
    };
    const Case cases[] = {
        // The status bar's pane border over the rectangle grown 5 up and down.
        {"status bar", &statusBar, TRUE, CRect(20, 10, 22, 30), CPoint(21, 6), SkinRgb(kPaneBorder, 0)},
        // The ribbon's separator skin, moved in from the right when too narrow.
        {"ribbon", &ribbon, TRUE, CRect(20, 5, 21, 35), CPoint(18, 20), SkinRgb(kPanelSep, 0)},
        // A backstage view's separators on a vertical bar: the tiled band.
        {"backstage, band", &backstage, FALSE, CRect(10, 10, 60, 13), CPoint(30, 11), SkinRgb(kSepHorz, 0)},
        {"backstage, fill", &backstage, FALSE, CRect(10, 10, 60, 13), CPoint(30, 10), Rgb(kSepFill)},
        // Other horizontal bars: the two-tone line, a fifth off each end.
        {"toolbar, dark", &toolbar, TRUE, CRect(20, 0, 24, 30), CPoint(21, 15), Rgb(kSepDark)},
        {"toolbar, light", &toolbar, TRUE, CRect(20, 0, 24, 30), CPoint(22, 15), Rgb(kSepLight)},
        {"toolbar, cut top", &toolbar, TRUE, CRect(20, 0, 24, 30), CPoint(21, 3), kSepBlank},
        // Vertical bars: a horizontal two-tone line, a fifth off each side.
        {"vertical bar, dark", &vertical, FALSE, CRect(0, 20, 50, 24), CPoint(25, 21), Rgb(kSepDark)},
        {"vertical bar, light", &vertical, FALSE, CRect(0, 20, 50, 24), CPoint(25, 22), Rgb(kSepLight)},
        {"vertical bar, cut left", &vertical, FALSE, CRect(0, 20, 50, 24), CPoint(5, 21), kSepBlank},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto canvas = SepDraw([&](CDC* dc) { look.DrawSeparator(dc, c.bar, c.rect, c.horizontal); });
        EXPECT_EQ(canvas->rgb(c.probe.x, c.probe.y), c.expected);
    }
}

// A popup menu's separator starts right of its image column: the menu
// image and one image margin past the rectangle's left (the menu bar lays
// its separators out from half an image in), at the menu's left edge
// without an image column; it is the backstage's tiled separator.
TEST_F(KTVisualManager2010SeparatorsTest, PopupMenuSeparatorsStartRightOfTheImageColumn)
{
    MenuBar2010 withColumn(TRUE), withoutColumn(FALSE);
    const CRect rect(14, 10, 76, 14);
    const int image = withColumn.ScaledMenuImageSize().cx, margin = look.GetMenuImageMargin();
    const int start = rect.left + image + margin + 1;
    ASSERT_EQ(margin, 3);
    EXPECT_EQ(look.PopupSeparatorStart(&withColumn, rect), start);
    EXPECT_GT(start, withColumn.GutterWidth()) << "right of the image column's fill";
    EXPECT_EQ(look.PopupSeparatorStart(&withoutColumn, rect), 0);

    auto canvas = SepDraw([&](CDC* dc) { look.DrawSeparator(dc, &withColumn, rect, FALSE); });
    EXPECT_EQ(canvas->rgb(start - 1, 12), kSepBlank) << "the image column is left alone";
    EXPECT_EQ(canvas->rgb(start, 12), SkinRgb(kSepHorz, 0));
    EXPECT_EQ(canvas->rgb(start, 10), Rgb(kSepFill));
    EXPECT_EQ(canvas->rgb(rect.right - 1, 12), SkinRgb(kSepHorz, 0));
    auto plain = SepDraw([&](CDC* dc) { look.DrawSeparator(dc, &withoutColumn, rect, FALSE); });
    EXPECT_EQ(plain->rgb(0, 12), SkinRgb(kSepHorz, 0)) << "from the menu's edge";

    // A ribbon popup keeps its rectangle unless it shows the image column.
    CKTRibbonPanelMenuBar ribbonMenu;
    ribbonMenu.SetBarStyle(ribbonMenu.GetBarStyle() & ~kBarAlignHorizontal);
    EXPECT_EQ(look.PopupSeparatorStart(&ribbonMenu, rect), rect.left);
    ribbonMenu.m_bMenuImageColumn = TRUE;
    CRect margins;
    look.GetMenuItemMargins(margins);
    EXPECT_EQ(look.PopupSeparatorStart(&ribbonMenu, rect),
              rect.left + ribbonMenu.GetItemImageSize().cx + 2 * margins.left + 3);
}

// A popup menu's separator runs on to the client's right edge when it stops
// less than 50 pixels short of it; in a dialog it is the two-tone line of
// the menu's separator pens instead of the backstage band.
TEST_F(KTVisualManager2010SeparatorsTest, PopupMenuSeparatorToTheEdgeAndInADialog)
{
    CWnd owner;
    CDialog dialog;
    ASSERT_TRUE(owner.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    ASSERT_TRUE(dialog.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    themetest::WindowOfKind inFrame("CKTPopupMenuBar"), inDialog("CKTPopupMenuBar");
    ASSERT_TRUE(inFrame.CreateEx(0, "Static", "", WS_CHILD, CRect(0, 0, 120, 60), &owner, 1));
    ASSERT_TRUE(inDialog.CreateEx(0, "Static", "", WS_CHILD, CRect(0, 0, 120, 60), &dialog, 1));
    struct Case {
        const char* name;
        CWnd* bar;
        int right, probeX, probeY;
        uint32_t expected;
    };
    const Case cases[] = {
        {"40 short: to the edge", &inFrame, 80, 119, 12, SkinRgb(kSepHorz, 0)},
        {"60 short: kept", &inFrame, 60, 60, 12, kSepBlank},
        {"60 short: drawn to its end", &inFrame, 60, 59, 12, SkinRgb(kSepHorz, 0)},
        {"dialog: dark line", &inDialog, 80, 119, 11, Rgb(kSepDark)},
        {"dialog: light line", &inDialog, 80, 119, 12, Rgb(kSepMenu2)},
        {"dialog: no band", &inDialog, 80, 40, 10, kSepBlank},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto canvas = SepDraw([&](CDC* dc) { look.DrawSeparator(dc, c.bar, CRect(0, 10, c.right, 14), FALSE); }, 130);
        EXPECT_EQ(canvas->rgb(c.probeX, c.probeY), c.expected);
    }
    inFrame.DestroyWindow();
    inDialog.DestroyWindow();
    dialog.DestroyWindow();
    owner.DestroyWindow();
}

// The horizontal backstage separator: the separator colour over the whole
// rectangle, the tile repeated along its middle row, the last tile cut at the
// right edge; a vertical one is the 2007 two-tone line.
TEST_F(KTVisualManager2010SeparatorsTest, BackstageSeparatorTilesWithTheLastOneCut)
{
    const CRect rect(10, 20, 30, 25);  // 20 wide: tiles of 7 at 10, 17 and 24 (cut to 6)
    auto canvas = SepDraw([&](CDC* dc) { look.DrawBackstageSeparator(dc, nullptr, rect, TRUE); });
    for (int x = rect.left; x < rect.right; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(canvas->rgb(x, 22), SkinRgb(kSepHorz, 0));
        EXPECT_EQ(canvas->rgb(x, 21), Rgb(kSepFill));
        EXPECT_EQ(canvas->rgb(x, 24), Rgb(kSepFill));
    }
    EXPECT_EQ(canvas->rgb(rect.right, 22), kSepBlank) << "nothing past the right edge";
    EXPECT_EQ(canvas->rgb(rect.left - 1, 22), kSepBlank);
    EXPECT_EQ(canvas->rgb(15, 25), kSepBlank);

    const CRect line(30, 5, 34, 35);
    auto vertical = SepDraw([&](CDC* dc) { look.DrawBackstageSeparator(dc, nullptr, line, FALSE); });
    auto twoTone = SepDraw([&](CDC* dc) { older.DrawSeparatorLine(dc, line, FALSE); });
    EXPECT_EQ(skintest::DiffCount(*vertical, *twoTone), 0);
    EXPECT_GT(vertical->count(Rgb(kSepDark)), 0);

    // A style without the tile keeps the two-tone line rather than a bare band.
    look.m_BackstageSepHorz.Clear();
    auto untiled = SepDraw([&](CDC* dc) { look.DrawBackstageSeparator(dc, nullptr, rect, TRUE); });
    auto line2007 = SepDraw([&](CDC* dc) { older.DrawSeparatorLine(dc, rect, TRUE); });
    EXPECT_EQ(skintest::DiffCount(*untiled, *line2007), 0);
    EXPECT_EQ(untiled->count(Rgb(kSepFill)), 0);
}

// Backstage lists: a horizontal separator tiled along the middle row, a
// vertical one stretched down the middle column, on white for a list that
// does not take the look's colours; other lists are the 2007 look's.
TEST_F(KTVisualManager2010SeparatorsTest, BackstageListSeparatorsHorizontalAndVertical)
{
    BackstageList plain(FALSE), themed(TRUE);
    struct Case {
        const char* name;
        CWnd* list;
        CRect rect;
        CPoint line, beside;
        uint32_t lineColour, besideColour;
    };
    const Case cases[] = {
        {"horizontal on white", &plain, CRect(5, 10, 60, 15), CPoint(40, 12), CPoint(40, 10), SkinRgb(kSepHorz, 0),
         0xFFFFFFu},
        {"horizontal", &themed, CRect(5, 10, 60, 15), CPoint(59, 12), CPoint(40, 14), SkinRgb(kSepHorz, 0),
         kSepBlank},
        {"vertical on white", &plain, CRect(20, 2, 25, 38), CPoint(22, 37), CPoint(20, 20), SkinRgb(kSepVert, 0),
         0xFFFFFFu},
        {"vertical", &themed, CRect(20, 2, 25, 38), CPoint(22, 2), CPoint(23, 20), SkinRgb(kSepVert, 0), kSepBlank},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto canvas = SepDraw([&](CDC* dc) { look.DrawListBoxExtra(dc, c.list, c.rect); });
        EXPECT_EQ(canvas->rgb(c.line.x, c.line.y), c.lineColour);
        EXPECT_EQ(canvas->rgb(c.beside.x, c.beside.y), c.besideColour);
    }
    CKTListBox other;
    older.m_bStyleLoaded = TRUE;
    auto flat = SepDraw([&](CDC* dc) { look.DrawListBoxExtra(dc, &other, CRect(5, 10, 60, 14)); });
    auto skinned = SepDraw([&](CDC* dc) { older.DrawListBoxExtra(dc, &other, CRect(5, 10, 60, 14)); });
    EXPECT_EQ(skintest::DiffCount(*flat, *skinned), 0) << "a list outside the backstage";
}

// The backstage's page list marks its chosen page with the list icon at the
// item's right end, centred down it; any other item and
// any other list are drawn as the 2007 look draws them.
TEST_F(KTVisualManager2010SeparatorsTest, TheChosenBackstagePageCarriesTheListIcon)
{
    MakeImages(look.m_BackstageListIcons, kListIcon, 1, CSize(6, 10));
    BackstageList pages(TRUE, TRUE), separators(TRUE, FALSE);
    CKTListBox other;
    const CRect item(5, 4, 70, 26);
    const struct {
        const char* name;
        CWnd* list;
        BOOL selected;
        bool icon;
    } cases[] = {
        {"chosen page", &pages, TRUE, true},
        {"another page", &pages, FALSE, false},
        {"a backstage list that is no page list", &separators, TRUE, false},
        {"a list outside the backstage", &other, TRUE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        COLORREF text = 0, earlierText = 0;
        auto drawn = SepDraw([&](CDC* dc) { text = look.DrawListBoxItem(dc, c.list, item, TRUE, FALSE, c.selected); });
        auto earlier = SepDraw([&](CDC* dc) {
            earlierText = look.CKTVisualManager2007::DrawListBoxItem(dc, c.list, item, TRUE, FALSE, c.selected);
        });
        EXPECT_EQ(text, earlierText);
        if (!c.icon) {
            EXPECT_EQ(skintest::DiffCount(*drawn, *earlier), 0);
            continue;
        }
        const RECT icon = SepBoundsOf(*drawn, SkinRgb(kListIcon, 0));
        EXPECT_EQ(icon.right, item.right);
        EXPECT_EQ(icon.left, item.right - 6);
        EXPECT_EQ(icon.top, item.top + (item.Height() - 10) / 2) << "centred down the item";
        EXPECT_EQ(icon.bottom, icon.top + 10);
    }
}

// The strip under the tab row: the accent (RGB(0,0,192) unset) running into
// the menu's light colour, a dark line along the top.
TEST_F(KTVisualManager2010SeparatorsTest, QuickAccessSeparatorGradientWithAndWithoutAnAccent)
{
    look.m_clrMenuFace = RGB(250, 250, 250);
    for (int accent : {-1, int(RGB(200, 100, 0))}) {
        SCOPED_TRACE(accent);
        look.SetRibbonOption(accent);
        auto canvas = SepDraw([&](CDC* dc) { look.DrawRibbonQATSeparator(dc, CRect(0, 10, 64, 13)); });
        const COLORREF start = accent == -1 ? RGB(0, 0, 192) : COLORREF(accent);
        EXPECT_EQ(canvas->rgb(0, 11), Rgb(start));
        EXPECT_TRUE(SepNear(canvas->rgb(63, 12), Rgb(RGB(250, 250, 250)), 8));
        for (int x : {0, 30, 63}) EXPECT_EQ(canvas->rgb(x, 10), Rgb(globalData.clrBarDkShadow));
        EXPECT_EQ(canvas->rgb(30, 13), kSepBlank);
    }
}

// The image margin and menu labels: the group background when the style
// has one, else the bar background; the group text, else the menu text.
TEST_F(KTVisualManager2010SeparatorsTest, MenuImageMarginFillAndTextColour)
{
    look.m_clrMenuTextNormal = RGB(1, 2, 3);
    look.m_brToolbarFace.DeleteObject();
    look.m_brToolbarFace.CreateSolidBrush(RGB(40, 50, 60));
    COLORREF text = 0;
    auto bare = SepDraw([&](CDC* dc) { text = look.FillMenuImageMargin(dc, nullptr, CRect(0, 0, 20, 40)); });
    EXPECT_EQ(bare->rgb(10, 20), Rgb(RGB(40, 50, 60)));
    EXPECT_EQ(bare->rgb(20, 20), kSepBlank);
    EXPECT_EQ(text, RGB(1, 2, 3));

    look.m_brMenuGroupBackground.CreateSolidBrush(RGB(70, 80, 90));
    look.m_clrMenuGroupText = RGB(4, 5, 6);
    auto group = SepDraw([&](CDC* dc) { text = look.DrawMenuGroupCaption(dc, CRect(0, 0, 60, 20)); });
    EXPECT_EQ(group->rgb(30, 19), Rgb(RGB(70, 80, 90))) << "no line along the bottom";
    EXPECT_EQ(text, RGB(4, 5, 6));
}

// A popup menu's image column is the menu image margin: the group
// background when the style has one; otherwise, and without a style, the
// 2007 look's column.
TEST_F(KTVisualManager2010SeparatorsTest, PopupMenusImageColumnIsTheMenuImageMargin)
{
    const COLORREF face = RGB(250, 250, 240), column = RGB(40, 50, 60), group = RGB(70, 80, 90);
    older.m_bStyleLoaded = TRUE;
    for (CKTVisualManager2007* each : {static_cast<CKTVisualManager2007*>(&look), &older}) {
        each->m_brMenuFace.DeleteObject();
        each->m_brMenuFace.CreateSolidBrush(face);
        each->m_brToolbarFace.DeleteObject();
        each->m_brToolbarFace.CreateSolidBrush(column);
    }
    themetest::GutterMenuBar bar(24);
    const auto fill = [&](CKTVisualManager2007& which) {
        return SepDraw([&](CDC* dc) { which.FillBarBackground(dc, &bar, CRect(0, 0, 80, 40), CRect()); });
    };
    auto plain = fill(look);
    EXPECT_EQ(plain->rgb(10, 12), Rgb(column));
    EXPECT_EQ(skintest::DiffCount(*plain, *fill(older)), 0) << "no group background: the 2007 column";

    look.m_brMenuGroupBackground.CreateSolidBrush(group);
    auto grouped = fill(look);
    EXPECT_EQ(grouped->rgb(10, 12), Rgb(group));
    EXPECT_EQ(grouped->rgb(10, 0), Rgb(face)) << "one pixel short at the top";
    EXPECT_EQ(grouped->rgb(40, 12), Rgb(face));

    look.m_bStyleLoaded = FALSE;
    older.m_bStyleLoaded = FALSE;
    EXPECT_EQ(skintest::DiffCount(*fill(look), *fill(older)), 0) << "without a style";
}

// The minimise button: the style's icons (0 expanded, 1 minimised, faded
// when disabled) or the pin while minimised in pin mode; the icon's size
// 4 pixels wider.
TEST_F(KTVisualManager2010SeparatorsTest, MinimizeButtonIconsAndPin)
{
    MakeImages(look.m_RibbonMinimizeIcons, kMinIcons, 2, CSize(12, 12));
    EXPECT_EQ(look.GetRibbonMinimizeButtonImageSize(), CSize(16, 12));
    CKTRibbonMinimizeButton button;
    button.m_rect = CRect(10, 10, 30, 30);
    struct Case {
        const char* name;
        BOOL minimized, secondMode, disabled;
        int icon;  // -1: the pin
    };
    const Case cases[] = {{"expanded", FALSE, FALSE, FALSE, 0},
                          {"expanded, second mode", FALSE, TRUE, FALSE, 0},
                          {"minimised, second mode", TRUE, TRUE, FALSE, 1},
                          {"minimised, pin mode", TRUE, FALSE, FALSE, -1},
                          {"expanded, disabled", FALSE, FALSE, TRUE, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        button.m_bSecondMode = c.secondMode;
        button.m_bIsDisabled = c.disabled;
        auto canvas = SepDraw([&](CDC* dc) { look.DrawRibbonMinimizeButton(dc, &button, c.minimized); });
        const uint32_t centre = canvas->rgb(20, 20);
        if (c.icon < 0) {
            EXPECT_EQ(canvas->count(SkinRgb(kMinIcons, 0)) + canvas->count(SkinRgb(kMinIcons, 1)), 0);
            auto pin = SepDraw([&](CDC* dc) { look.DrawListBoxItemPin(dc, button.m_rect, FALSE, FALSE, FALSE); });
            EXPECT_EQ(skintest::DiffCount(*canvas, *pin), 0);
        } else if (c.disabled) {
            const uint32_t icon = SkinRgb(kMinIcons, c.icon);
            uint32_t half = 0;
            for (int shift : {0, 8, 16})
                half |= uint32_t((int((icon >> shift) & 0xFF) + int((kSepBlank >> shift) & 0xFF)) / 2) << shift;
            EXPECT_TRUE(SepNear(centre, half, 2)) << "half faded";
        } else {
            EXPECT_EQ(FrameAt(*canvas, kMinIcons, 20, 20), c.icon);
            EXPECT_EQ(canvas->rgb(15, 20), centre) << "centred: 12 wide from 14";
            EXPECT_EQ(canvas->rgb(13, 20), kSepBlank);
        }
    }
}

// The context's name: off glass drawn twice, a near-black copy one pixel
// down and right under the white one; on glass once, with a glow of 6.
TEST_F(KTVisualManager2010SeparatorsTest, ContextCaptionTextShadowOffGlassAndGlowOnGlass)
{
    GlowRecordingLook glowing;
    glowing.m_bStyleLoaded = TRUE;
    CKTRibbonContextCaption caption("Tools", 9001, 2);
    auto canvas = SepDraw([&](CDC* dc) {
        glowing.DrawRibbonContextCaptionText(dc, &caption, "MMMM", CRect(0, 0, 80, 40), FALSE, TRUE);
    });
    const RECT white = SepBoundsOf(*canvas, 0xFFFFFFu);
    const RECT dark = SepBoundsOf(*canvas, 0x0A0A0Au);
    ASSERT_LT(white.left, white.right);
    ASSERT_LT(dark.left, dark.right);
    EXPECT_EQ(dark.right, white.right + 1);
    EXPECT_EQ(dark.bottom, white.bottom + 1);
    EXPECT_EQ(dark.left, white.left + 1);
    EXPECT_TRUE(glowing.glows.empty());

    (void)SepDraw([&](CDC* dc) {
        glowing.DrawRibbonContextCaptionText(dc, &caption, "Tools", CRect(0, 0, 80, 20), TRUE, TRUE);
    });
    ASSERT_EQ(glowing.glows.size(), 1u);
    EXPECT_EQ(glowing.glows[0].size, 6);
    EXPECT_EQ(glowing.glows[0].text, CString("Tools"));
    EXPECT_EQ(glowing.glows[0].format, UINT(DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS));
}

// The tab row on glass: the tab-row frame in a band at its bottom as high
// as the skin's image; nothing without a style.
TEST_F(KTVisualManager2010SeparatorsTest, TabsAreaBackgroundOnGlass)
{
    CKTRibbonBar bar;
    bar.m_bTransparentCaption = TRUE;
    MakeSkin(look.m_ctrlRibbonTabFrame, kTabFrame, 1, CSize(8, 6), CRect(0, 0, 0, 0));
    auto canvas = SepDraw([&](CDC* dc) { look.DrawRibbonTabsAreaBackground(dc, &bar, CRect(0, 10, 80, 30)); });
    EXPECT_EQ(FrameAt(*canvas, kTabFrame, 40, 24), 0);
    EXPECT_EQ(FrameAt(*canvas, kTabFrame, 40, 29), 0);
    EXPECT_EQ(canvas->rgb(40, 23), kSepBlank);
    EXPECT_EQ(canvas->rgb(40, 30), kSepBlank);
    look.m_bStyleLoaded = FALSE;
    auto none = SepDraw([&](CDC* dc) { look.DrawRibbonTabsAreaBackground(dc, &bar, CRect(0, 10, 80, 30)); });
    EXPECT_EQ(none->count(kSepBlank), 80 * 40);
}

}  // namespace separators2010test
