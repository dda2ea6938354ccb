// The arrows of a tab window's scroll buttons in a right-to-left layout:
// the two scroll buttons swap their glyphs when the window's layout turns
// right-to-left (and back), and the swap survives a style change.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DockingFixture.h"
#include "TabWndFixture.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/docking/KTTabButton.h"

namespace dockingtest {
namespace {

using marlevo::testkit::PixelCanvas;

constexpr uint32_t kGlyphSentinel = 0x123456;
constexpr int kLeftArrow = 21;
constexpr int kRightArrow = 20;
constexpr int kCloseGlyph = 5;

class TabButtonGlyphsTest : public TabWndTest {
protected:
    // The glyphs of scroll left, scroll right and close, in that order.
    static std::vector<int> Glyphs(CKTTabWnd* tabs)
    {
        std::vector<int> glyphs;
        for (CKTTabButton* button : tabs->Buttons()) glyphs.push_back(button->GetGlyph());
        return glyphs;
    }
    static void SetRightToLeft(CKTTabWnd* tabs, bool rightToLeft)
    {
        tabs->ModifyStyleEx(rightToLeft ? 0 : WS_EX_LAYOUTRTL, rightToLeft ? WS_EX_LAYOUTRTL : 0);
    }
    // The button printed on its own canvas.
    static std::unique_ptr<PixelCanvas> PrintButton(CKTTabButton* button)
    {
        CRect client;
        button->GetClientRect(&client);
        auto canvas = std::make_unique<PixelCanvas>(client.Width(), client.Height(), kGlyphSentinel);
        button->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas->dc()), PRF_CLIENT);
        return canvas;
    }
    static std::vector<uint32_t> Pixels(const PixelCanvas& canvas)
    {
        return std::vector<uint32_t>(canvas.bits(), canvas.bits() + canvas.width() * canvas.height());
    }
};

TEST_F(TabButtonGlyphsTest, TheScrollArrowsSwapInARightToLeftLayoutAndBack)
{
    const std::vector<int> leftToRight = {kLeftArrow, kRightArrow, kCloseGlyph};
    const std::vector<int> rightToLeft = {kRightArrow, kLeftArrow, kCloseGlyph};
    for (int style : {CKTTabWnd::TabStyle3DScroll, CKTTabWnd::TabStyleStrip, CKTTabWnd::TabStyleSlanted,
                      CKTTabWnd::TabStyleOverlappedScroll}) {
        CKTTabWnd* tabs = MakeTabs(style);
        AddPages(tabs, 3);
        ASSERT_EQ(tabs->Buttons().size(), 3u) << style;
        EXPECT_EQ(Glyphs(tabs), leftToRight) << style;

        SetRightToLeft(tabs, true);
        EXPECT_EQ(Glyphs(tabs), rightToLeft) << style << ": the layout turned right-to-left";
        // A style change makes the buttons again; they keep the layout's arrows.
        ASSERT_TRUE(tabs->SetTabStyle(style, TRUE));
        ASSERT_EQ(tabs->Buttons().size(), 3u) << style;
        EXPECT_EQ(Glyphs(tabs), rightToLeft) << style << ": after a style change";
        ASSERT_TRUE(tabs->SetTabStyle(style, FALSE));
        EXPECT_EQ(Glyphs(tabs), rightToLeft) << style << ": after a look-only style change";

        SetRightToLeft(tabs, false);
        EXPECT_EQ(Glyphs(tabs), leftToRight) << style << ": back to left-to-right";
    }
}

TEST_F(TabButtonGlyphsTest, InARightToLeftLayoutEachScrollButtonDrawsTheOthersArrow)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3DScroll);
    AddPages(tabs, 3);
    ASSERT_EQ(tabs->Buttons().size(), 3u);
    CKTTabButton* scrollLeft = tabs->Buttons()[0];
    CKTTabButton* scrollRight = tabs->Buttons()[1];
    // Both enabled, so that only the arrow tells them apart.
    scrollLeft->EnableWindow(TRUE);
    scrollRight->EnableWindow(TRUE);
    const auto leftBefore = PrintButton(scrollLeft);
    const auto rightBefore = PrintButton(scrollRight);
    ASSERT_EQ(leftBefore->width(), rightBefore->width());
    ASSERT_EQ(leftBefore->height(), rightBefore->height());
    ASSERT_NE(Pixels(*leftBefore), Pixels(*rightBefore)) << "the two arrows differ";

    SetRightToLeft(tabs, true);
    scrollLeft->EnableWindow(TRUE);
    scrollRight->EnableWindow(TRUE);
    EXPECT_EQ(Pixels(*PrintButton(scrollLeft)), Pixels(*rightBefore));
    EXPECT_EQ(Pixels(*PrintButton(scrollRight)), Pixels(*leftBefore));
}

}  // namespace
}  // namespace dockingtest
