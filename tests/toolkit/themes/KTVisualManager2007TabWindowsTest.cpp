// The skinned look's tab windows on real tab windows of the headless
// desktop, in the program's black style: which windows it skins, the flat
// tab's clipped outline and slanted edge, the 3-D skin's images and text
// colours, the tab colours it replaces, the close glyph's colour and the
// offset of the tabs' own close buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Look2007TestSupport.h"
#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTTabWnd.h"
#include "toolkit/themes/KTVisualManager2007.h"

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using themetest::DcOf;

namespace skintabs {

// The green is the same in either channel order (10, A0, 10). Pixel checks mask off its top byte,
// since they compare only the low 24 bits.
constexpr uint32_t kBackground = 0xFF10A010u;
// Plain red and plain blue differ from each other and from the background, so a single pixel tells
// which of the two slanted lines passed through it.
constexpr COLORREF kOuterPen = RGB(200, 0, 0), kInnerPen = RGB(0, 0, 200);

// A visible host with one tab window of three unlabelled tabs.
class TabWindowsTest : public look2007test::Look2007AppStylesTest {
protected:
    void SetUp() override
    {
        // The base goes first, because Load is inherited from it.
        Look2007AppStylesTest::SetUp();
        look = Load(CKTVisualManager2007::ColorStyleBlack);
        ASSERT_NE(look, nullptr);
        // A fatal failure here skips the test body but still runs TearDown. Without skins, the
        // checks below would not reach the drawing they are about.
        ASSERT_TRUE(look->CanDrawSkins());
    }
    void TearDown() override
    {
        // The tab window is a child of host, so it goes before its parent. Either may be absent
        // here if SetUp or MakeTabs stopped early, hence the handle checks.
        DestroyTabs();
        if (host.GetSafeHwnd() != nullptr) host.DestroyWindow();
        Look2007AppStylesTest::TearDown();
    }
    // May be called repeatedly in one test: the host is made once and kept, while the tab window
    // and its pages are replaced, so a hot tab, a tab colour or a sheet flag does not carry over
    // from one case to the next. A failed assertion leaves only this helper, not the calling test.
    void MakeTabs(int style, int location = CKTBaseTabWnd::LOCATION_BOTTOM, const char* label = "")
    {
        if (host.GetSafeHwnd() == nullptr)
            ASSERT_TRUE(host.CreateEx(0, "Static", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 120), nullptr, 0));
        DestroyTabs();
        tabs = std::make_unique<CKTTabWnd>();
        ASSERT_TRUE(tabs->CreateTabs(style, CRect(0, 0, 300, 120), &host, 1, location));
        for (int index = 0; index < 3; ++index) {
            // AddTab gets a raw pointer, so the vector has to keep each page alive for as long as
            // the tab window uses it.
            pages.push_back(std::make_unique<CWnd>());
            ASSERT_TRUE(pages.back()->CreateEx(0, "Static", "", WS_CHILD, CRect(0, 0, 10, 10), tabs.get(), 10 + index));
            tabs->AddTab(pages.back().get(), label);
        }
        // Tab 0 is therefore the active one wherever a test draws after this call; tabs 1 and 2
        // serve as the inactive ones.
        tabs->ActivateTab(0);
    }
    void DestroyTabs()
    {
        // The window is destroyed while its C++ object still exists. The pages are its children,
        // so their objects are released last, once no tab window can refer to them.
        if (tabs != nullptr && tabs->GetSafeHwnd() != nullptr) tabs->DestroyWindow();
        tabs.reset();
        pages.clear();
    }
    // The tab under the mouse, as the window sees it.
    void Hover(int tab)
    {
        CRect rect;
        tabs->GetTabRect(tab, rect);
        // SendMessage returns only after the window has handled the move, so the highlighted tab
        // can be read at once. The assertion catches tabs that do not follow the mouse, which
        // would otherwise make a hot case test the resting state.
        tabs->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y));
        ASSERT_EQ(tabs->GetHighlightedTab(), tab);
    }
    CKTVisualManager2007* look = nullptr;
    // Members are destroyed in reverse order: the tab window first, then its pages, then the host
    // above them.
    CWnd host;
    std::vector<std::unique_ptr<CWnd>> pages;
    std::unique_ptr<CKTTabWnd> tabs;
};

}  // namespace skintabs

using namespace skintabs;

TEST_F(TabWindowsTest, SkinnedTabWindowsByStyleColourAndSheet)
{
    // Styles 0 to 10: the 3-D styles (0, 3, 9) and the flat ones (1, 2) are skinned.
    const bool skinnedStyle[CKTTabWnd::kStyleCount] = {true, true, true, true, false, false,
                                                       false, false, false, true, false};
    for (int style = 0; style < CKTTabWnd::kStyleCount; ++style) {
        SCOPED_TRACE(style);
        MakeTabs(style);
        auto kind = look->ClassifyTabWindow(tabs.get());
        EXPECT_EQ(kind.skinned, skinnedStyle[style]);
        // Flat is checked apart from skinned: styles 0, 3 and 9 are skinned without being flat.
        EXPECT_EQ(kind.flat, style == 1 || style == 2);
        // A tab of its own colour takes the skin away.
        tabs->SetTabBkColor(1, RGB(10, 20, 30));
        // The colour was given to tab 1, which is not active, yet the whole window loses its skin.
        // This matters for styles 0 to 3 and 9; the others had none to lose.
        EXPECT_FALSE(look->ClassifyTabWindow(tabs.get()).skinned);
    }
    // A sheet counts as plain exactly when the look-style flag is off; the skin itself stays in
    // both cases.
    const struct {
        const char* name;
        BOOL lookStyle;
        bool plain;
    } sheets[] = {{"sheet tabs with the look-style flag", TRUE, false}, {"plain sheet tabs", FALSE, true}};
    for (const auto& sheet : sheets) {
        SCOPED_TRACE(sheet.name);
        MakeTabs(0);
        tabs->SetOnPropertySheet(TRUE);
        tabs->SetVisualManagerStyle(sheet.lookStyle);
        auto kind = look->ClassifyTabWindow(tabs.get());
        EXPECT_TRUE(kind.skinned) << "sheet tabs keep the 3-D skin";
        EXPECT_TRUE(kind.propertySheet);
        EXPECT_EQ(kind.plainSheet, sheet.plain);
    }
    EXPECT_FALSE(look->ClassifyTabWindow(&host).skinned) << "not a tab window";
}

// Styles the look does not skin, and own colours, are drawn exactly as the
// gradient look draws them.
TEST_F(TabWindowsTest, UnskinnedTabWindowsAreTheGradientLooks)
{
    // Style 0 is normally skinned and is in the list only because line by line it gets a tab
    // colour of its own below, which takes the skin away.
    for (int style : {4, 5, 6, 7, 8, 10, 0}) {
        SCOPED_TRACE(style);
        MakeTabs(style, CKTBaseTabWnd::LOCATION_TOP);
        if (style == 0) tabs->SetTabBkColor(0, RGB(90, 160, 40));
        PixelCanvas skinned(120, 30, kBackground), gradient(120, 30, kBackground);
        // Each draw gets its own rectangle, because DrawTab can change the one it is given; the
        // two results are compared as well as the pixels.
        CRect first(10, 4, 90, 26), second = first;
        look->DrawTab(DcOf(skinned.dc()).get(), first, 0, TRUE, tabs.get());
        // The qualified name bypasses virtual dispatch, so the base class's DrawTab runs on the
        // same object with the same loaded style.
        look->CKTVisualManager2003::DrawTab(DcOf(gradient.dc()).get(), second, 0, TRUE, tabs.get());
        EXPECT_EQ(first, second);
        for (int y = 0; y < 30; ++y) {
            // ASSERT stops at the first differing pixel instead of reporting up to 3600 of them.
            for (int x = 0; x < 120; ++x) ASSERT_EQ(skinned.rgb(x, y), gradient.rgb(x, y)) << x << "," << y;
        }
    }
}

TEST_F(TabWindowsTest, FlatTabOutlineAndSlantedEdge)
{
    // Index 1 holds the active tab's pens, matching the TRUE passed to DrawTab. Known colours
    // replace those of the style so that the lines can be found.
    CKTVisualManager2007::MakeStylePen(look->m_penTabFlatOuter[1], kOuterPen);
    CKTVisualManager2007::MakeStylePen(look->m_penTabFlatInner[1], kInnerPen);
    const struct {
        const char* name;
        int location;
    } cases[] = {{"top", CKTBaseTabWnd::LOCATION_TOP}, {"bottom", CKTBaseTabWnd::LOCATION_BOTTOM}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeTabs(1, c.location);
        const bool top = c.location == CKTBaseTabWnd::LOCATION_TOP;
        PixelCanvas canvas(120, 40, kBackground);
        const CRect tab(10, 10, 70, 30);  // H = 20
        const int h = tab.Height();
        // DrawTab narrows the copy; tab keeps the original edges, from which the expected
        // coordinates are worked out.
        CRect content = tab;
        look->DrawTab(DcOf(canvas.dc()).get(), content, 0, TRUE, tabs.get());
        // With right = 70 and H = 20 a top tab's content ends at 60, while a bottom tab's stays at
        // 70.
        EXPECT_EQ(content.right, top ? tab.right - h / 2 : tab.right) << "top tabs give up half the height";
        // k runs from 1 to 18, one step along the 45-degree edge each time, and leaves out both
        // ends of the line.
        for (int k = 1; k < h - 1; ++k) {
            if (top) {
                // Outer from (right - H, top) to (right, bottom), inner one pixel lower.
                EXPECT_EQ(canvas.rgb(tab.right - h + k, tab.top + k), PixelOf(kOuterPen)) << k;
                // For k = 5 the outer line is at (55, 15) and the inner one right below it at (55,
                // 16).
                EXPECT_EQ(canvas.rgb(tab.right - h + k, tab.top + 1 + k), PixelOf(kInnerPen)) << k;
                // Three pixels to the right of the outer line, at (58, 15) for k = 5, the
                // background must survive: the fill may not spill past the slant.
                EXPECT_EQ(canvas.rgb(tab.right - h + k + 3, tab.top + k), kBackground & 0xFFFFFF) << "clipped " << k;
            } else {
                // Outer from (right + 1, top) to (right - H, bottom + 1), inner from (right - 1, top + 1).
                EXPECT_EQ(canvas.rgb(tab.right + 1 - k, tab.top + k), PixelOf(kOuterPen)) << k;
                // For k = 5 the outer line is at (66, 15) and the inner one at (64, 16), as the
                // edge leans the other way.
                EXPECT_EQ(canvas.rgb(tab.right - 1 - k, tab.top + 1 + k), PixelOf(kInnerPen)) << k;
                // On row 16, for k = 5, the outer line is at x = 65 and the checked pixel at 69,
                // four to its right.
                EXPECT_EQ(canvas.rgb(tab.right + 4 - k, tab.top + k + 1), kBackground & 0xFFFFFF) << "clipped " << k;
            }
        }
        // The end points are left out, as LineTo leaves them.
        if (top) EXPECT_NE(canvas.rgb(tab.right, tab.bottom), PixelOf(kOuterPen));
        else EXPECT_NE(canvas.rgb(tab.right - h, tab.bottom + 1), PixelOf(kOuterPen));
    }
    // Without the active pens the slanted edge is left out.
    look->m_penTabFlatOuter[1].DeleteObject();
    look->m_penTabFlatInner[1].DeleteObject();
    MakeTabs(1, CKTBaseTabWnd::LOCATION_TOP);
    // A new canvas is needed, since the earlier ones already hold both pen colours. A sum of zero
    // means that neither colour occurs anywhere on it.
    PixelCanvas canvas(120, 40, kBackground);
    CRect content(10, 10, 70, 30);
    look->DrawTab(DcOf(canvas.dc()).get(), content, 0, TRUE, tabs.get());
    EXPECT_EQ(canvas.count(PixelOf(kOuterPen)) + canvas.count(PixelOf(kInnerPen)), 0);
}

TEST_F(TabWindowsTest, FlatTabTextColours)
{
    MakeTabs(1, CKTBaseTabWnd::LOCATION_TOP, "A wide label");
    tabs->SetTabCloseButtonMode(4);  // flat tabs follow the mouse only for their close buttons
    // The small red values serve as markers that show which member the returned colour came from.
    look->m_clrTabFlatTextActive = RGB(1, 0, 0);
    look->m_clrTabFlatTextHighlighted = RGB(2, 0, 0);
    look->m_clrTabFlatTextInactive = CKTVisualManager2007::kNoColor;
    PixelCanvas canvas(120, 40, kBackground);
    DcOf dc(canvas.dc());
    // The classification is taken once, before the mouse moves and before tab 2 gets its own
    // colour. Later calls still return the new colours, so both are looked up when the tab is
    // drawn.
    auto kind = look->ClassifyTabWindow(tabs.get());
    CRect rect(0, 0, 60, 20);
    EXPECT_EQ(look->DrawFlatTabSkin(dc.get(), rect, 0, TRUE, kind), RGB(1, 0, 0));
    // The rectangle is set afresh before each call, so that a change made by one draw cannot reach
    // the next.
    rect = CRect(0, 0, 60, 20);
    EXPECT_EQ(look->DrawFlatTabSkin(dc.get(), rect, 2, FALSE, kind), globalData.clrBarText) << "-1: the bar text";
    Hover(1);
    rect = CRect(0, 0, 60, 20);
    EXPECT_EQ(look->DrawFlatTabSkin(dc.get(), rect, 1, FALSE, kind), RGB(2, 0, 0));
    tabs->SetTabTextColor(2, RGB(3, 0, 0));
    rect = CRect(0, 0, 60, 20);
    // Tab 2 returned the bar text above; its own colour now takes precedence over that fallback.
    EXPECT_EQ(look->DrawFlatTabSkin(dc.get(), rect, 2, FALSE, kind), RGB(3, 0, 0)) << "the tab's own";
}

// The 3-D skin's image by side, activity and the mouse, against the skin
// drawn alone; the text colours beside it.
TEST_F(TabWindowsTest, ThreeDimensionalTabImagesAndTexts)
{
    look->m_clrTab3DTextActive = RGB(1, 1, 1);
    look->m_clrTab3DTextHighlighted = RGB(2, 2, 2);
    look->m_clrTab3DTextInactive = RGB(3, 3, 3);
    // Inactive tabs use image 0 and active ones image 3, and the mouse adds one to either. The
    // text differs: a hot inactive tab gets the highlighted colour, but a hot active tab keeps the
    // active one. So tab 1 under the mouse gives image 1 with RGB(2, 2, 2), and tab 0 gives image
    // 4 with RGB(1, 1, 1).
    const struct {
        int location, tab;
        BOOL active;
        bool hot;
        UINT image;
        COLORREF text;
    } cases[] = {
        {CKTBaseTabWnd::LOCATION_TOP, 0, TRUE, false, 3, RGB(1, 1, 1)},
        {CKTBaseTabWnd::LOCATION_TOP, 0, TRUE, true, 4, RGB(1, 1, 1)},
        {CKTBaseTabWnd::LOCATION_TOP, 1, FALSE, false, 0, RGB(3, 3, 3)},
        {CKTBaseTabWnd::LOCATION_TOP, 1, FALSE, true, 1, RGB(2, 2, 2)},
        {CKTBaseTabWnd::LOCATION_BOTTOM, 0, TRUE, false, 3, RGB(1, 1, 1)},
        {CKTBaseTabWnd::LOCATION_BOTTOM, 1, FALSE, true, 1, RGB(2, 2, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.location << " tab " << c.tab << " hot " << c.hot);
        MakeTabs(0, c.location);
        if (c.hot) Hover(c.tab);
        auto kind = look->ClassifyTabWindow(tabs.get());
        PixelCanvas drawn(80, 30, kBackground), alone(80, 30, kBackground);
        CRect rect(5, 5, 75, 25);
        EXPECT_EQ(look->Draw3DTabSkin(DcOf(drawn.dc()).get(), rect, c.tab, c.active, kind), c.text);
        // Renderer 0 serves tabs at the top and renderer 1 those at the bottom. Drawing the
        // expected image directly gives the reference picture.
        look->m_ctrlTab3D[c.location == CKTBaseTabWnd::LOCATION_TOP ? 0 : 1].Draw(DcOf(alone.dc()).get(), rect,
                                                                                  c.image);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 80; ++x) ASSERT_EQ(drawn.rgb(x, y), alone.rgb(x, y)) << x << "," << y;
        }
    }
    // Property-sheet tabs: the dialog's text with the look-style flag, else the button text.
    MakeTabs(0, CKTBaseTabWnd::LOCATION_TOP);
    tabs->SetOnPropertySheet(TRUE);
    PixelCanvas canvas(80, 30, kBackground);
    CRect rect(5, 5, 75, 25);
    // The window is classified again after each change of the flag, because the result records
    // whether the sheet is plain. Neither call returns the RGB(1, 1, 1) set above for active tabs.
    tabs->SetVisualManagerStyle(FALSE);
    EXPECT_EQ(look->Draw3DTabSkin(DcOf(canvas.dc()).get(), rect, 0, TRUE, look->ClassifyTabWindow(tabs.get())),
              globalData.clrBtnText);
    tabs->SetVisualManagerStyle(TRUE);
    EXPECT_EQ(look->Draw3DTabSkin(DcOf(canvas.dc()).get(), rect, 0, TRUE, look->ClassifyTabWindow(tabs.get())),
              look->GetDialogTextColor(&host));
}

TEST_F(TabWindowsTest, InteriorOfOlderStylesOnlyForActiveOrHotTabs)
{
    MakeTabs(0, CKTBaseTabWnd::LOCATION_TOP);
    // Set by hand over the loaded style's value, to reach the branch that fills the interior only
    // for active or hot tabs.
    look->m_nStyleType = 11;
    PixelCanvas canvas(80, 30, kBackground);
    // The mouse has not moved over this new window, so tab 1 is neither active nor hot, and all
    // 2400 pixels must stay background. That also lets the second call reuse the canvas.
    look->FillTabInterior(DcOf(canvas.dc()).get(), CRect(5, 5, 75, 25), nullptr, 1, FALSE, tabs.get());
    EXPECT_EQ(canvas.count(kBackground & 0xFFFFFF), 80 * 30) << "an inactive tab that is not hot: no interior";
    look->FillTabInterior(DcOf(canvas.dc()).get(), CRect(5, 5, 75, 25), nullptr, 0, TRUE, tabs.get());
    EXPECT_LT(canvas.count(kBackground & 0xFFFFFF), 80 * 30);
}

TEST_F(TabWindowsTest, TabColoursReplaceOnlySetMembersAndKeepTheBrushes)
{
    MakeTabs(0, CKTBaseTabWnd::LOCATION_TOP);
    COLORREF before[6], after[6];
    CBrush *faceBefore = nullptr, *shadowBefore = nullptr, *faceAfter = nullptr, *shadowAfter = nullptr;
    // The base class's answer is taken first, as the reference for whatever the look does not
    // replace.
    look->CKTVisualManager2003::GetTabColors(tabs.get(), TRUE, before[0], before[1], before[2], before[3], before[4],
                                             before[5], faceBefore, shadowBefore);
    look->m_clrTab3DFace = RGB(7, 7, 7);
    // kDefaultColor marks a colour as not set, so it must not be handed out as a real one.
    look->m_clrTab3DDark = CKTVisualManager2007::kDefaultColor;
    look->GetTabColors(tabs.get(), TRUE, after[0], after[1], after[2], after[3], after[4], after[5], faceAfter,
                       shadowAfter);
    EXPECT_EQ(after[0], RGB(7, 7, 7)) << "face replaced";
    EXPECT_EQ(after[1], before[1]) << "an unset dark colour keeps the gradient look's";
    // Pointers are compared: the same brush objects come back even though the face colour was
    // replaced.
    EXPECT_EQ(faceAfter, faceBefore);
    EXPECT_EQ(shadowAfter, shadowBefore);
}

TEST_F(TabWindowsTest, TabTextColourAndCloseButtonOffset)
{
    look->m_clrTabTextActive = RGB(4, 4, 4);
    look->m_clrTabTextInactive = RGB(5, 5, 5);
    // An offset of -1 means that the case does not check the offset. Styles 4 and 8 are not
    // skinned, so kNoColor leaves the choice of text colour to the caller.
    const struct {
        int style;
        COLORREF active, inactive;
        int offset;
    } cases[] = {
        {0, RGB(4, 4, 4), RGB(5, 5, 5), look->m_ctrlTab3D[0].GetParams().m_rectSides.right / 2},
        {4, CKTVisualManager2007::kNoColor, CKTVisualManager2007::kNoColor, 0},
        {8, CKTVisualManager2007::kNoColor, CKTVisualManager2007::kNoColor, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        MakeTabs(c.style, CKTBaseTabWnd::LOCATION_TOP);
        EXPECT_EQ(look->GetTabTextColor(tabs.get(), 0, TRUE), c.active);
        EXPECT_EQ(look->GetTabTextColor(tabs.get(), 1, FALSE), c.inactive);
        if (c.offset >= 0) EXPECT_EQ(look->GetTabCloseButtonOffset(tabs.get()), c.offset);
    }
    MakeTabs(1, CKTBaseTabWnd::LOCATION_TOP);
    // Flat tabs use half the tab height less two, in whole numbers: a height of 21 would give 10 -
    // 2 = 8.
    EXPECT_EQ(look->GetTabCloseButtonOffset(tabs.get()), tabs->GetTabsHeight() / 2 - 2);
}

// Pushed or hot tab buttons are framed in the dark shadow colour, over the
// gradient look's border when the look draws no skins; a button at rest is
// the gradient look's alone.
TEST_F(TabWindowsTest, TabButtonBorderFramedInEveryCase)
{
    constexpr UINT kHot = 0x0040;
    for (BOOL skins : {TRUE, FALSE}) {
        // Clearing this flag makes the look draw without skins, though its style stays loaded; it
        // is set again after the loop.
        look->m_bStyleLoaded = skins;
        for (UINT state : {0u, kHot}) {
            SCOPED_TRACE(testing::Message() << "skins " << skins << " state " << state);
            PixelCanvas canvas(30, 30, kBackground), gradient(30, 30, kBackground);
            CRect rect(5, 5, 25, 25), before = rect;
            look->DrawTabButtonBorder(DcOf(canvas.dc()).get(), rect, FALSE, state);
            // With skins the gradient canvas stays blank, so a button at rest must leave its own
            // canvas untouched. Without skins it must match the base class's border.
            if (!skins) look->CKTVisualManager2003::DrawTabButtonBorder(DcOf(gradient.dc()).get(), before, FALSE, state);
            const uint32_t frame = PixelOf(globalData.clrBarDkShadow);
            // Comparing two truth values checks both directions: the corner has the frame colour
            // when the button is hot and must not have it at rest.
            EXPECT_EQ(canvas.rgb(rect.left, rect.top) == frame, state != 0);
            // The right and bottom edges lie outside a rectangle, so its last pixel is (24, 24).
            EXPECT_EQ(canvas.rgb(rect.right - 1, rect.bottom - 1) == frame, state != 0);
            if (state == 0) {
                for (int y = 0; y < 30; ++y) {
                    for (int x = 0; x < 30; ++x) ASSERT_EQ(canvas.rgb(x, y), gradient.rgb(x, y)) << x << "," << y;
                }
            }
        }
    }
    look->m_bStyleLoaded = TRUE;
}
