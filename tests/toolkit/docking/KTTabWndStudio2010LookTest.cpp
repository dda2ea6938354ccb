// Tabs of a real tab window in the 2010 studio look: one decision table of
// the window's settings and the tab's state giving who paints the tab, its
// fill and its text colour; the strip that joins an accent tab to its pages.
#include <gtest/gtest.h>

#include "TabWndFixture.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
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

}  // namespace dockingtest
