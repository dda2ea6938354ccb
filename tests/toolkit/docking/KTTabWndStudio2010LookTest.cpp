// Tabs of a real tab window in the 2010 studio look: one decision table of
// the window's settings and the tab's state giving who paints the tab, its
// fill and its text colour; the strip that joins an accent tab to its pages.
#include <gtest/gtest.h>

#include "TabWndFixture.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/docking/KTTabWnd.h"
#include "toolkit/themes/KTVisualManagerVS2010.h"

namespace dockingtest {
namespace {

constexpr uint32_t kCanvas = 0xFF102030u;
constexpr COLORREF kCanvasColor = RGB(0x10, 0x20, 0x30);
constexpr COLORREF kNone = COLORREF(-1);

// The look with the text colour each tab's content is drawn in.
class StudioLook : public CKTVisualManagerVS2010 {
public:
    StudioLook() : CKTVisualManagerVS2010(TRUE) {}
    void DrawTabContent(CDC*, CRect, int, BOOL, CWnd*, COLORREF textColor) override { text = textColor; }
    COLORREF text = kNone;
};

struct TabCase {
    const char* why;
    int style;
    bool accent, gradient, dialog, dialogPainted, onTop, active;
    COLORREF own;
    bool painted;         // this look fills the tab (else the 2008 look draws it, or nothing is filled)
    COLORREF fill;        // at the tab's middle row (-1: not checked)
    COLORREF text;        // given to the tab's content (-1: the 2008 look's)
};

class StudioTabsTest : public TabWndTest {};

}  // namespace

TEST_F(StudioTabsTest, WhoPaintsATabItsFillAndItsText)
{
    const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
    const COLORREF menuLight = RGB(208, 215, 236), own = RGB(40, 160, 60);
    const TabCase cases[] = {
        {"active, plain, no gradient: white", 0, false, false, false, false, true, true, kNone, true, white, black},
        {"active, accent, no gradient: the menu light", 0, true, false, false, false, true, true, kNone, true,
         menuLight, black},
        {"active, own colour", 0, false, false, false, false, false, true, own, true, own, black},
        {"inactive, not hot, no colour: no fill, white text", 0, false, false, false, false, true, false, kNone, false,
         kNone, white},
        {"inactive with its own colour", 0, false, false, false, false, true, false, own, true, own,
         RGB(128, 128, 128)},
        {"inactive in a painted dialog control: bar text", 0, false, false, true, true, true, false, kNone, false,
         kNone, globalData.clrBarText},
        {"a dialog control the look may not paint keeps the 2008 tabs", 0, false, false, true, false, true, true,
         kNone, false, kNone, kNone},
        {"a flat window keeps the 2008 tabs", CKTTabWnd::TabStyleFlat, false, false, false, false, true, true, kNone,
         false, kNone, kNone},
        {"a slanted window keeps the 2008 tabs", CKTTabWnd::TabStyleSlanted, false, false, false, false, true, true,
         kNone, false, kNone, kNone},
    };
    for (const TabCase& c : cases) {
        SCOPED_TRACE(c.why);
        CKTTabWnd* tabs =
            MakeTabs(c.style, c.onTop ? CKTBaseTabWnd::LOCATION_TOP : CKTBaseTabWnd::LOCATION_BOTTOM);
        AddPages(tabs, 3);
        tabs->SetAccentTabs(c.accent);
        tabs->SetDialogControl(c.dialog);
        tabs->SetDialogControlPainted(c.dialogPainted);
        tabs->SetTabBkColor(1, c.own);
        StudioLook look;
        look.m_bTabGradient = c.gradient;
        CRect rect;
        ASSERT_TRUE(tabs->GetTabRect(1, rect));
        marlevo::testkit::PixelCanvas canvas(rect.right + 4, -(rect.bottom + 8), kCanvas);
        CDC dc;
        dc.Attach(canvas.dc());
        look.text = kNone;
        CRect drawn = rect;
        look.DrawTab(&dc, drawn, 1, c.active, tabs);
        dc.Detach();
        const CPoint middle = rect.CenterPoint();
        const uint32_t atMiddle = canvas.rgb(middle.x, middle.y);
        const COLORREF probe = RGB(atMiddle >> 16 & 0xFF, atMiddle >> 8 & 0xFF, atMiddle & 0xFF);
        if (c.painted) EXPECT_EQ(probe, c.fill);
        if (!c.painted && c.text != kNone) EXPECT_EQ(probe, kCanvasColor) << "nothing filled";
        if (c.text != kNone) EXPECT_EQ(look.text, c.text);
        if (c.text == kNone) {
            EXPECT_EQ(look.text, kNone) << "the 2008 look draws the tab's content itself";
            EXPECT_LT(canvas.boundsExcept(kCanvas & 0xFFFFFF).left, canvas.boundsExcept(kCanvas & 0xFFFFFF).right)
                << "and draws it";
        }
    }
}

// An active accent tab is joined to its pages by a three-pixel strip in its
// colour, ending one pixel before the tab's right edge.
TEST_F(StudioTabsTest, TheStripJoinsAnActiveAccentTabToItsPages)
{
    for (const bool onTop : {true, false}) {
        SCOPED_TRACE(onTop ? "tabs on top" : "tabs at the bottom");
        CKTTabWnd* tabs = MakeTabs(0, onTop ? CKTBaseTabWnd::LOCATION_TOP : CKTBaseTabWnd::LOCATION_BOTTOM);
        AddPages(tabs, 2);
        tabs->SetAccentTabs(TRUE);
        StudioLook look;
        look.m_bTabGradient = FALSE;
        CRect rect(20, 10, 80, 30);
        marlevo::testkit::PixelCanvas canvas(100, -40, kCanvas);
        CDC dc;
        dc.Attach(canvas.dc());
        CRect drawn = rect;
        look.DrawTab(&dc, drawn, 0, TRUE, tabs);
        dc.Detach();
        const int stripRow = onTop ? rect.bottom + 2 : rect.top - 3;
        const uint32_t menuLight = 0xD0D7EC;  // RGB(208, 215, 236) as the canvas stores it
        EXPECT_EQ(canvas.rgb(rect.left, stripRow), menuLight);
        EXPECT_EQ(canvas.rgb(rect.right - 2, stripRow), menuLight);
        EXPECT_EQ(canvas.rgb(rect.right - 1, stripRow), kCanvas & 0xFFFFFF) << "one pixel before the right edge";
        EXPECT_EQ(canvas.rgb(rect.left, onTop ? rect.bottom + 3 : rect.top - 4), kCanvas & 0xFFFFFF);
    }
}

// The close buttons' glyph variant: the light one, but the default glyphs
// without a tab window, for a highlighted button and for flat windows.
TEST_F(StudioTabsTest, TheCloseGlyphVariant)
{
    StudioLook look;
    CKTTabWnd* plain = MakeTabs(0);
    CKTTabWnd* flat = MakeTabs(CKTTabWnd::TabStyleFlat);
    EXPECT_EQ(look.GetTabCloseGlyphVariant(plain, FALSE), 3);
    EXPECT_EQ(look.GetTabCloseGlyphVariant(plain, TRUE), -1);
    EXPECT_EQ(look.GetTabCloseGlyphVariant(nullptr, FALSE), -1);
    EXPECT_EQ(look.GetTabCloseGlyphVariant(flat, FALSE), -1);
}

// Close buttons on a plain tab window: the dark glyph on the active tab's
// button, on a highlighted one and in a dialog control; the light grey one
// on other tabs; a highlighted button framed in the highlight border.
TEST_F(StudioTabsTest, CloseButtonVariants)
{
    const uint32_t black = CMenuGlyphs::VariantColor(CMenuGlyphs::kBlack);
    const uint32_t grey = CMenuGlyphs::VariantColor(CMenuGlyphs::kLightGray);
    struct Case {
        const char* why;
        bool activeTab, highlighted, pressed, dialog;
        uint32_t glyph;
        COLORREF frame;  // at the button's left edge (-1: the canvas)
    };
    const Case cases[] = {
        {"the active tab's button", true, false, false, false, black, kNone},
        {"another tab's button", false, false, false, false, grey, kNone},
        {"highlighted", false, true, false, false, black, RGB(229, 195, 101)},
        {"highlighted and pressed", false, true, true, false, black, RGB(229, 195, 101)},
        {"in a dialog control", false, false, false, true, black, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CKTTabWnd* tabs = MakeTabs(0);
        AddPages(tabs, 2);
        tabs->SetDialogControl(c.dialog);
        tabs->SetDialogControlPainted(c.dialog);
        StudioLook look;
        look.m_nTabContentOption = c.activeTab ? tabs->GetActiveTab() : tabs->GetActiveTab() + 1;
        marlevo::testkit::PixelCanvas canvas(24, -24, kCanvas);
        CDC dc;
        dc.Attach(canvas.dc());
        look.DrawTabCloseButton(&dc, CRect(2, 2, 20, 20), tabs, 5, c.highlighted, c.pressed);
        dc.Detach();
        EXPECT_GT(canvas.count(c.glyph & 0xFFFFFF), 0);
        const uint32_t edge = canvas.rgb(3, 10);
        const COLORREF atEdge = RGB(edge >> 16 & 0xFF, edge >> 8 & 0xFF, edge & 0xFF);
        EXPECT_EQ(atEdge, c.frame == kNone ? kCanvasColor : c.frame);
        EXPECT_EQ(canvas.rgb(2, 10), kCanvas & 0xFFFFFF) << "shrunk by one pixel at the left";
        if (c.highlighted) {
            const uint32_t inside = canvas.rgb(5, 4);
            EXPECT_EQ(RGB(inside >> 16 & 0xFF, inside >> 8 & 0xFF, inside & 0xFF),
                      c.pressed ? RGB(255, 239, 187) : RGB(255, 252, 244));
        }
    }
}

// Tab buttons: pushed and hot, hot, and at rest the environment (a dialog
// control the look may not paint: its parent's dialog background).
TEST_F(StudioTabsTest, TabButtonFills)
{
    struct Case {
        const char* why;
        BOOL pressed, highlighted;
        bool dialog;
        COLORREF bottom;  // where the vertical gradient starts
    };
    const Case cases[] = {
        {"pushed and hot", TRUE, TRUE, false, RGB(255, 250, 235)},
        {"hot", FALSE, TRUE, false, RGB(255, 236, 181)},
        {"resting in a dialog control", FALSE, FALSE, true, RGB(188, 199, 216)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CKTTabWnd* tabs = MakeTabs(0);
        tabs->SetDialogControl(c.dialog);
        StudioLook look;
        marlevo::testkit::PixelCanvas canvas(20, -20, kCanvas);
        CDC dc;
        dc.Attach(canvas.dc());
        look.FillTabButton(&dc, tabs, CRect(0, 0, 20, 20), c.pressed, c.highlighted);
        dc.Detach();
        const uint32_t bottom = canvas.rgb(10, 19);
        EXPECT_EQ(int(bottom >> 16 & 0xFF), GetRValue(c.bottom));
        EXPECT_EQ(int(bottom >> 8 & 0xFF), GetGValue(c.bottom));
        EXPECT_NEAR(int(bottom & 0xFF), GetBValue(c.bottom), 2) << "a gradient's first step";
    }
    CKTTabWnd* tabs = MakeTabs(0);
    StudioLook look;
    marlevo::testkit::PixelCanvas resting(20, -20, kCanvas);
    CDC dc;
    dc.Attach(resting.dc());
    look.FillTabButton(&dc, tabs, CRect(0, 0, 20, 20), FALSE, FALSE);
    dc.Detach();
    EXPECT_NE(resting.rgb(10, 10), kCanvas & 0xFFFFFF) << "the dotted environment";
}

// The pages' frame of an accent window: strips of the menu light along the
// top and bottom, narrowed by the area offset + 1; the tab area's heights.
TEST_F(StudioTabsTest, ThePagesFrameAndTheTabAreaHeights)
{
    CKTTabWnd* tabs = MakeTabs(0);
    AddPages(tabs, 2);
    tabs->SetAccentTabs(TRUE);
    tabs->SetTabAreaOffset(2);
    StudioLook look;
    marlevo::testkit::PixelCanvas canvas(100, -60, kCanvas);
    CDC dc;
    dc.Attach(canvas.dc());
    look.DrawTabFrame(&dc, tabs, CRect(0, 0, 100, 60), RGB(1, 2, 3), nullptr);
    dc.Detach();
    const uint32_t menuLight = 0xD0D7EC;
    EXPECT_EQ(canvas.rgb(50, 1), menuLight) << "one pixel below the top";
    EXPECT_EQ(canvas.rgb(50, 0), kCanvas & 0xFFFFFF);
    EXPECT_EQ(canvas.rgb(50, 57), menuLight) << "the strip at the bottom, inside its polygon";
    EXPECT_EQ(canvas.rgb(50, 30), kCanvas & 0xFFFFFF) << "nothing between the strips";
    EXPECT_EQ(canvas.rgb(2, 57), kCanvas & 0xFFFFFF) << "narrowed by the offset + 1";
    EXPECT_EQ(look.GetTabAreaExtraHeight(tabs), tabs->GetTabBorderSize() + 1);
    EXPECT_EQ(look.GetTabAreaHeightAdjustment(tabs), 2 * globalUtils.GetTextMargin(tabs->GetSafeHwnd()) - 2);
    tabs->SetAccentTabs(FALSE);
    EXPECT_EQ(look.GetTabAreaExtraHeight(tabs), 0);
    EXPECT_EQ(look.GetTabAreaHeightAdjustment(tabs), 0);
}

}  // namespace dockingtest
