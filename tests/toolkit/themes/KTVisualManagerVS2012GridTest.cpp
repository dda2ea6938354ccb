// The 2012 studio look's grid: which grids take the look, selections by
// accent and style, the row and column header borders, the sort arrow's
// shade, the filter row in every colour mode, colour scales and the two
// colour records, on real grid objects with their flags set.
#include <gtest/gtest.h>

#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"

#include "Studio2012LookTest.h"
#include "ThemeTestSupport.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"
#include "toolkit/visual/KTGridColorData.h"

namespace kt_visual_manager_vs2012_grid_test {

using marlevo::testkit::PixelCanvas;
using themetest::BrushColorOf;
using themetest::ColorAt;
using themetest::DcOf;
using Look = CKTVisualManagerVS2012;

namespace {

constexpr uint32_t kPaper = themetest::kStudioPaper;
// The same paper twice: PixelCanvas is filled from the 32-bit value, while ColorAt results are
// compared with the COLORREF.
constexpr COLORREF kPaperColor = themetest::kStudioPaperColor;
constexpr COLORREF kDarkAccent = themetest::kStudio2012Accent;
// All three components lie above 128, so text on a highlight this light is expected dark.
constexpr COLORREF kLightAccent = RGB(255, 240, 200);
// 60 by 25 pixels with exclusive right and bottom edges, so the last column is 69 and the last row
// 29. On the 80x40 canvases paper remains on all four sides, and (30, 17) is a point well inside.
const CRect kCell(10, 5, 70, 30);  // a fifth of the height: 5

// Where a grid's wish for the look is stored: in the window's setting, in the grid's own member,
// or in neither.
enum class Flag { kWindow, kGrid, kNone };

// Writes both settings on every call, so at most one of them is on and kNone clears both.
void SetFlag(CKTGridCtrl& grid, Flag flag)
{
    grid.SetVisualManagerStyle(flag == Flag::kWindow);
    grid.m_bVisualManagerColors = flag == Flag::kGrid;
}

// One component at or below 128 is enough to make a colour dark: (255, 255, 128) counts as dark,
// (255, 240, 200) does not. The tests use it to work out which text colour an accent highlight
// calls for.
bool AnyComponentAtMost128(COLORREF c) { return GetRValue(c) <= 128 || GetGValue(c) <= 128 || GetBValue(c) <= 128; }

class KTVisualManagerVS2012GridTest : public themetest::Studio2012LookTest {};

}  // namespace

// A grid takes the look by its window's flag or its own; with neither, the
// 2010 look's fills and colours stand even in normal colour mode.
TEST_F(KTVisualManagerVS2012GridTest, GridTakesTheLookByEitherFlag)
{
    Choose(Look::VS2012_Dark);
    Look look(TRUE);
    for (Flag flag : {Flag::kWindow, Flag::kGrid, Flag::kNone}) {
        SCOPED_TRACE(static_cast<int>(flag));
        CKTGridCtrl grid;
        SetFlag(grid, flag);
        const bool uses = flag != Flag::kNone;
        EXPECT_EQ(Look::GridUsesLook(&grid), uses);
        using Base = CKTVisualManagerVS2010;
        // Each of these lambdas paints with the look or, for base, with the 2010 look's own
        // version. The qualified call bypasses virtual dispatch, so both run on the same object
        // with the same colours.
        const auto background = [&](bool base) {
            return Painted([&](CDC* dc) {
                if (base) look.Base::FillGridBackground(dc, &grid, kCell);
                else look.FillGridBackground(dc, &grid, kCell);
            });
        };
        const auto selection = [&](bool base) {
            return Painted([&](CDC* dc) {
                if (base) look.Base::FillGridSelection(dc, &grid, kCell, TRUE, FALSE);
                else look.FillGridSelection(dc, &grid, kCell, TRUE, FALSE);
            });
        };
        const auto header = [&](bool base) {
            return Painted([&](CDC* dc) {
                if (base) look.Base::FillGridColumnHeader(dc, &grid, kCell);
                else look.FillGridColumnHeader(dc, &grid, kCell);
            });
        };
        const auto corner = [&](bool base) {
            return Painted([&](CDC* dc) {
                if (base) look.Base::FillGridSelectAllArea(dc, &grid, kCell);
                else look.FillGridSelectAllArea(dc, &grid, kCell);
            });
        };
        // With either flag the fills are held to named colours. With neither they are held to what
        // the base paints, so the expectation follows the base if that changes.
        if (uses) {
            EXPECT_EQ(background(false), globalData.clrBarFace);
            EXPECT_EQ(selection(false), look.m_clrAccentHilight);
            EXPECT_EQ(header(false), globalData.clrBarFace);
            EXPECT_EQ(corner(false), globalData.clrBarFace);
            EXPECT_EQ(look.GetGridItemBorderColor(&grid, FALSE), look.m_clrDialogBkgnd);
            EXPECT_EQ(look.GetGridLeftItemBorderColor(&grid, FALSE), globalData.clrBarText);
        } else {
            EXPECT_EQ(background(false), background(true));
            EXPECT_EQ(selection(false), selection(true));
            EXPECT_EQ(header(false), header(true));
            EXPECT_EQ(corner(false), corner(true));
            EXPECT_EQ(look.GetGridItemBorderColor(&grid, FALSE), look.Base::GetGridItemBorderColor(&grid, FALSE));
            // The left border is compared with the XP look's answer, not the 2010 look's as the
            // other parts are.
            EXPECT_EQ(look.GetGridLeftItemBorderColor(&grid, FALSE),
                      look.CKTVisualManagerXP::GetGridLeftItemBorderColor(&grid, FALSE));
        }
    }
    Choose(Look::VS2012_Light);
    Look light(TRUE);
    CKTGridCtrl grid;
    SetFlag(grid, Flag::kGrid);
    // Light has a fixed near-black here, where Dark above answers with the bar's text colour.
    EXPECT_EQ(light.GetGridLeftItemBorderColor(&grid, FALSE), RGB(30, 30, 30));
}

// The header list, grey and link texts by the gate (window flag, grid flag,
// neither) and by style: Blue keeps the base header list.
TEST_F(KTVisualManagerVS2012GridTest, HeaderListGreyAndLinkTextsByGate)
{
    using Base = CKTVisualManagerVS2010;
    for (Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Dark, Look::VS2012_Blue}) {
        for (Flag flag : {Flag::kWindow, Flag::kGrid, Flag::kNone}) {
            SCOPED_TRACE(testing::Message() << style << " flag " << static_cast<int>(flag));
            Choose(style);
            Look look(TRUE);
            CKTGridCtrl grid;
            SetFlag(grid, flag);
            const bool uses = flag != Flag::kNone;
            COLORREF back = 0, baseBack = 0, text = 0, baseText = 0;
            // The call answers twice: the text colour is its return value and the back colour
            // comes through the last argument, while Painted gives the colour that reached the
            // canvas.
            const COLORREF fill = Painted([&](CDC* dc) { text = look.FillGridHeader(dc, &grid, kCell, back); });
            const COLORREF baseFill =
                Painted([&](CDC* dc) { baseText = look.Base::FillGridHeader(dc, &grid, kCell, baseBack); });
            // The base's answers are pinned to the window colours first, so the comparisons in the
            // else branch below rest on known values.
            EXPECT_EQ(baseFill, globalData.clrWindow);
            EXPECT_EQ(baseBack, globalData.clrWindow);
            EXPECT_EQ(baseText, globalData.clrWindowText);
            // The header list needs both the gate and a style other than Blue. A flagged grid in
            // Blue therefore gets the base header list, yet still the look's grey and link texts
            // checked below.
            if (uses && style != Look::VS2012_Blue) {
                EXPECT_EQ(fill, look.m_clrControlBkgnd);
                EXPECT_EQ(back, look.m_clrControlBkgnd);
                EXPECT_EQ(text, globalData.clrBarText);
            } else {
                EXPECT_EQ(fill, baseFill);
                EXPECT_EQ(back, baseBack);
                EXPECT_EQ(text, baseText);
            }
            EXPECT_EQ(look.GetGridGrayTextColor(&grid), uses ? globalData.clrBarDkShadow : globalData.clrGrayText);
            EXPECT_EQ(look.GetGridHyperlinkColor(&grid), uses ? look.m_clrAccentText : globalData.clrHotLight);
        }
    }
    themetest::UseHighContrast();
    Look look(TRUE);
    CKTGridCtrl grid;
    // The flag is set, so it is high contrast that turns the grey and link texts back to the
    // system's colours.
    SetFlag(grid, Flag::kGrid);
    EXPECT_EQ(look.GetGridGrayTextColor(&grid), globalData.clrGrayText);
    EXPECT_EQ(look.GetGridHyperlinkColor(&grid), globalData.clrHotLight);
    EXPECT_EQ(look.GetGridGroupByLineColor(), globalData.clrBarText) << "the base look's answer";
}

// Selections: the accent's highlight with text shaded by its darkness, Blue
// the highlight, an inactive selection the bar's light (dark) or shadow.
TEST_F(KTVisualManagerVS2012GridTest, SelectionFillAndTextByAccentAndStyle)
{
    struct Case {
        Look::VS2012Style style;
        COLORREF accent;
    };
    for (const Case& c : {Case{Look::VS2012_Light, kDarkAccent}, Case{Look::VS2012_Light, kLightAccent},
                          Case{Look::VS2012_Dark, kDarkAccent}, Case{Look::VS2012_Dark, kLightAccent},
                          Case{Look::VS2012_Blue, kDarkAccent}}) {
        SCOPED_TRACE(testing::Message() << c.style << " accent " << std::hex << c.accent);
        Choose(c.style, c.accent);
        Look look(TRUE);
        CKTGridCtrl grid;
        SetFlag(grid, Flag::kGrid);
        // Taken from the highlight the look derived, not from the accent passed in, because the
        // text is drawn on the highlight.
        const bool dark = AnyComponentAtMost128(look.m_clrAccentHilight);
        // Guards the cases: if the derived highlight of either accent crossed the 128 limit, the
        // expected texts below would test the wrong branch.
        if (c.style != Look::VS2012_Blue) EXPECT_EQ(dark, c.accent == kDarkAccent) << "the accents chosen for the test";
        struct Row {
            BOOL active, plainItem;
            COLORREF fill, text;
        };
        const bool isDark = c.style == Look::VS2012_Dark;
        // An inactive selection does not depend on the accent. Light and Blue share one fill and
        // one pair of texts, Dark has its own fill and its own text for plain items.
        const COLORREF inactiveFill = isDark ? globalData.clrBarLight : globalData.clrBarShadow;
        const COLORREF inactivePlain = isDark ? globalData.clrBarDkShadow : globalData.clrGrayText;
        std::vector<Row> rows;
        if (c.style == Look::VS2012_Blue) {
            // Blue takes its fill from the highlight brush and its texts from the bar, so the
            // accent's darkness plays no part.
            rows = {{TRUE, FALSE, BrushColorOf(look.m_brHighlight), globalData.clrBarText},
                    {TRUE, TRUE, BrushColorOf(look.m_brHighlight), look.m_clrTextDisabled}};
        } else {
            // Plain items get the weaker text of each pair: 192 instead of 241 on a dark
            // highlight, 82 instead of 30 on a light one.
            rows = {{TRUE, FALSE, look.m_clrAccentHilight, dark ? RGB(241, 241, 241) : RGB(30, 30, 30)},
                    {TRUE, TRUE, look.m_clrAccentHilight, dark ? RGB(192, 192, 192) : RGB(82, 82, 82)}};
        }
        rows.push_back({FALSE, FALSE, inactiveFill, globalData.clrBarText});
        rows.push_back({FALSE, TRUE, inactiveFill, inactivePlain});
        for (const Row& r : rows) {
            SCOPED_TRACE(testing::Message() << "active " << r.active << " without the flag " << r.plainItem);
            COLORREF text = 0;
            // The lambda stores the returned text colour while Painted runs, so text holds the
            // answer by the time it is checked below.
            EXPECT_EQ(Painted([&](CDC* dc) { text = look.FillGridSelection(dc, &grid, kCell, r.active, r.plainItem); }),
                      r.fill);
            EXPECT_EQ(text, r.text);
        }
    }
}

// The row header's border: the separator short by a fifth of the height at
// either end (flag 0x100: full height), the top line only with horizontal
// lines, flag 0x200 or a grid outside the look; a selected row filled first.
TEST_F(KTVisualManagerVS2012GridTest, RowHeaderBorderByFlags)
{
    Choose(Look::VS2012_Light);
    Look look(TRUE);
    struct Case {
        const char* name;
        Flag flag;
        DWORD flags;
        BOOL lines, selected;
        bool fullHeight, topLine;
    };
    // Each case changes one thing from the plain one, so a wrong line points at the condition that
    // draws it. The last two columns are the expected separator height and top line.
    const Case cases[] = {
        {"plain", Flag::kGrid, 0, FALSE, FALSE, false, false},
        {"full-height separator", Flag::kGrid, 0x100, FALSE, FALSE, true, false},
        {"flag 0x200", Flag::kGrid, 0x200, FALSE, FALSE, false, true},
        {"horizontal lines", Flag::kGrid, 0, TRUE, FALSE, false, true},
        {"outside the look", Flag::kNone, 0, FALSE, FALSE, false, true},
        {"selected", Flag::kWindow, 0, FALSE, TRUE, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKTGridCtrl grid;
        SetFlag(grid, c.flag);
        grid.m_dwHeaderFlags = c.flags;
        grid.m_bGridLines = c.lines;
        PixelCanvas canvas(80, 40, kPaper);
        {
            DcOf dc(canvas.dc());
            // The result is FALSE in every case, with or without the look and whether or not the
            // row is selected.
            EXPECT_FALSE(look.DrawGridRowHeaderBorder(dc.get(), &grid, kCell, c.selected));
        }
        // Outside the look the horizontal lines take the system's button shadow; the separator
        // keeps the look's colour in all cases.
        const COLORREF line = c.flag == Flag::kNone ? globalData.clrBtnShadow : globalData.clrBarShadow;
        // Row 17 is the middle of the cell, which the separator crosses at either length.
        EXPECT_EQ(ColorAt(canvas, kCell.right - 1, 17), look.m_clrSeparatorDark);
        // The short separator leaves out 5 rows at each end and begins at row 10. Row 7 lies in
        // that gap and below the top line at row 5, so it has the separator colour only at full
        // height.
        EXPECT_EQ(ColorAt(canvas, kCell.right - 1, kCell.top + 2) == look.m_clrSeparatorDark, c.fullHeight);
        EXPECT_EQ(ColorAt(canvas, 30, kCell.top) == line, c.topLine);
        // The bottom line has no condition, unlike the top one.
        EXPECT_EQ(ColorAt(canvas, 30, kCell.bottom - 1), line);
        // The inside is filled only for a selected row; otherwise the paper must show through, as
        // this call draws a border.
        EXPECT_EQ(ColorAt(canvas, 30, 17), c.selected ? BrushColorOf(look.m_brHighlightPressed) : kPaperColor);
    }
}

// The column header: separator lines along the top and bottom, shadow lines
// at the sides; the select-all corner framed in the separator colour.
TEST_F(KTVisualManagerVS2012GridTest, ColumnHeaderAndSelectAllBorders)
{
    Choose(Look::VS2012_Dark);
    Look look(TRUE);
    // No flag is set on this grid, and the look's borders are expected all the same: unlike the
    // column header's fill, its border does not ask the gate.
    CKTGridCtrl grid;
    PixelCanvas canvas(80, 40, kPaper);
    {
        DcOf dc(canvas.dc());
        EXPECT_FALSE(look.DrawGridColumnHeaderBorder(dc.get(), &grid, kCell, FALSE));
    }
    EXPECT_EQ(ColorAt(canvas, 30, kCell.top), look.m_clrSeparatorDark);
    EXPECT_EQ(ColorAt(canvas, 30, kCell.bottom - 1), look.m_clrSeparatorDark);
    EXPECT_EQ(ColorAt(canvas, kCell.left, 17), globalData.clrBarShadow);
    EXPECT_EQ(ColorAt(canvas, kCell.right - 1, 17), globalData.clrBarShadow);
    // The middle is still paper, so drawing the border leaves the header's fill alone.
    EXPECT_EQ(ColorAt(canvas, 30, 17), kPaperColor);
    // The two numbers after the lambda choose the pixel Painted reads, here the left edge at mid
    // height.
    EXPECT_EQ(Painted([&](CDC* dc) { look.DrawGridSelectAllBorder(dc, &grid, kCell); }, kCell.left, 17),
              look.m_clrSeparatorDark);
}

// The sort arrow is white on light text (luminance above 178), else dark grey.
TEST_F(KTVisualManagerVS2012GridTest, SortArrowShadeByTextLuminance)
{
    Look look(TRUE);
    const CRect arrow(0, 0, 20, 20);
    struct Case {
        COLORREF text;
        BOOL descending;
        int variant, glyph;
    };
    // A grey's luminance equals its component, so 178 and 179 sit on either side of the limit, and
    // 178 itself still counts as dark text. The direction alone picks the glyph: 24 ascending, 13
    // descending.
    const Case cases[] = {{RGB(178, 178, 178), FALSE, CMenuGlyphs::kDarkGray, 24},
                          {RGB(179, 179, 179), FALSE, CMenuGlyphs::kWhite, 24},
                          {RGB(179, 179, 179), TRUE, CMenuGlyphs::kWhite, 13},
                          {RGB(0, 0, 0), TRUE, CMenuGlyphs::kDarkGray, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.text << " " << c.descending);
        // The reference canvas gets the expected glyph straight from CMenuGlyphs on the same
        // paper, so shape, place and shade are compared at once.
        PixelCanvas drawn(20, 20, kPaper), expected(20, 20, kPaper);
        {
            DcOf dc(drawn.dc());
            // The arrow's shade is taken from the text colour selected in the device context, so
            // it has to be set before the call.
            dc->SetTextColor(c.text);
            look.DrawGridSortArrow(nullptr, dc.get(), arrow, c.descending);
            DcOf ref(expected.dc());
            CMenuGlyphs::DrawCentered(ref.get(), c.glyph, arrow, c.variant);
        }
        int inked = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                EXPECT_EQ(drawn.rgb(x, y), expected.rgb(x, y)) << x << "," << y;
                inked += ColorAt(drawn, x, y) != kPaperColor;
            }
        // Two blank canvases would also match pixel for pixel; this makes sure an arrow was drawn.
        EXPECT_GT(inked, 0);
    }
}

// The filter row: the bar face with shadow lines at the right and bottom,
// the same in high contrast.
TEST_F(KTVisualManagerVS2012GridTest, FilterRowSameInEveryColourMode)
{
    // Normal colours come first, because high contrast stays on for the rest of the test once it
    // is set.
    for (bool highContrast : {false, true}) {
        SCOPED_TRACE(highContrast);
        if (highContrast) themetest::UseHighContrast();
        // Built after the switch, so that it starts in the colour mode under test.
        Look look(TRUE);
        PixelCanvas canvas(80, 40, kPaper);
        {
            DcOf dc(canvas.dc());
            look.FillGridFilterRow(nullptr, dc.get(), kCell);
        }
        EXPECT_EQ(ColorAt(canvas, 30, 17), globalData.clrBarFace);
        EXPECT_EQ(ColorAt(canvas, kCell.right - 1, 17), globalData.clrBarShadow);
        EXPECT_EQ(ColorAt(canvas, 30, kCell.bottom - 1), globalData.clrBarShadow);
        // The right edge is exclusive: the shadow line is column 69, and column 70 must keep the
        // paper.
        EXPECT_EQ(ColorAt(canvas, kCell.right, 17), kPaperColor);
    }
}

// Parts in fixed or role colours: locked items, group-by items, the filter
// box, the focused item, the colour scales and the line and selection colours.
TEST_F(KTVisualManagerVS2012GridTest, FixedAndRoleColours)
{
    for (Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Dark, Look::VS2012_Blue}) {
        SCOPED_TRACE(style);
        Choose(style);
        Look look(TRUE);
        const bool dark = style == Look::VS2012_Dark;
        // A null grid is passed to many of the parts in this test: their colours come from the
        // style alone and no flag is asked.
        EXPECT_EQ(Painted([&](CDC* dc) { look.FillGridLockedItem(nullptr, dc, kCell); }),
                  dark ? RGB(62, 109, 171) : RGB(183, 203, 228));
        EXPECT_EQ(Painted([&](CDC* dc) { look.DrawGridGroupByItem(nullptr, dc, kCell); }),
                  BrushColorOf(look.m_brMenuFace));
        EXPECT_EQ(Painted([&](CDC* dc) { look.DrawGridGroupByItem(nullptr, dc, kCell); }, kCell.left, 17),
                  look.m_clrSeparatorDark);
        EXPECT_EQ(Painted([&](CDC* dc) { look.DrawGridFilterBox(nullptr, dc, kCell); }, kCell.left + 1, 17),
                  globalData.clrBarDkShadow);
        // The border is read one pixel inside the cell's left edge, at column 11.
        EXPECT_EQ(Painted([&](CDC* dc) { look.DrawGridItemFocus(nullptr, dc, kCell, TRUE); }, kCell.left + 1, 17),
                  look.m_clrHighlightBorder);
        // Neither focused nor selected: nothing is drawn.
        EXPECT_EQ(Painted([&](CDC* dc) { look.DrawGridItemFocus(nullptr, dc, kCell, FALSE); }), kPaperColor);
        EXPECT_EQ(Painted([&](CDC* dc) { look.DrawGridItemFocus(nullptr, dc, kCell, TRUE); }),
                  BrushColorOf(look.m_brHighlight));
        EXPECT_EQ(Painted([&](CDC* dc) { look.DrawGridItemFocus(nullptr, dc, kCell, TRUE, TRUE); }),
                  BrushColorOf(look.m_brHighlight))
            << "focus wins over selection";
        // The last argument is the selection. Alone it takes the pressed highlight for its fill,
        // with the same border colour as the focused item.
        EXPECT_EQ(Painted([&](CDC* dc) { look.DrawGridItemFocus(nullptr, dc, kCell, FALSE, TRUE); }),
                  BrushColorOf(look.m_brHighlightPressed));
        EXPECT_EQ(Painted([&](CDC* dc) { look.DrawGridItemFocus(nullptr, dc, kCell, FALSE, TRUE); }, kCell.left + 1, 17),
                  look.m_clrHighlightBorder);
        EXPECT_EQ(look.GetGridGroupByLineColor(), look.m_clrSeparatorDark);
        // The fill and the returned colour are checked in one call. The fill is the dialog
        // background in all three styles, while the returned colour is the edit border in Dark and
        // the menu border otherwise.
        EXPECT_EQ(Painted([&](CDC* dc) { EXPECT_EQ(look.FillGridHeaderPart(dc, nullptr, kCell),
                                                   dark ? look.m_clrEditBorder : look.m_clrMenuBorder); }),
                  BrushColorOf(look.m_brDialogBkgnd));
        EXPECT_EQ(Painted([&](CDC* dc) { look.FillGridGroupRowArea(dc, nullptr, kCell); }),
                  BrushColorOf(look.m_brDialogBkgnd));
        // This part is left to the XP look, so the two paintings must agree in each style.
        EXPECT_EQ(Painted([&](CDC* dc) { look.FillGridFrameArea(dc, kCell); }),
                  Painted([&](CDC* dc) { look.CKTVisualManagerXP::FillGridFrameArea(dc, kCell); }));
        EXPECT_EQ(look.GetGridLineColor(TRUE), dark ? globalData.clrBarDkShadow : look.m_clrHighlight);
        EXPECT_EQ(look.GetGridLineColor(FALSE), look.CKTVisualManagerVS2010::GetGridLineColor(FALSE));
        // Blue counts as non-light here, although it shares many of its colours with Light in this
        // test.
        EXPECT_EQ(look.IsGridNonLightStyle(), style != Look::VS2012_Light);

        COLORREF low = 0, middle = 0, high = 0, bLow = 0, bMiddle = 0, bHigh = 0;
        look.GetGridColorScale(low, middle, high);
        look.CKTVisualManagerVS2010::GetGridColorScale(bLow, bMiddle, bHigh);
        // Dark replaces the scale with three fixed deep colours; Light and Blue lighten the 2010
        // look's scale by 0.2.
        if (dark) {
            EXPECT_EQ(low, RGB(50, 0, 0));
            EXPECT_EQ(middle, RGB(174, 112, 0));
            EXPECT_EQ(high, RGB(0, 100, 0));
        } else {
            EXPECT_EQ(low, CKTDrawManager::LightenColor(bLow, 0.2, FALSE));
            EXPECT_EQ(middle, CKTDrawManager::LightenColor(bMiddle, 0.2, FALSE));
            EXPECT_EQ(high, CKTDrawManager::LightenColor(bHigh, 0.2, FALSE));
            // Makes sure the lightening has an effect, as an unchanged scale could otherwise pass.
            EXPECT_NE(low, bLow);
        }
        CKTGridCtrl grid;
        SetFlag(grid, Flag::kGrid);
        // Only Dark with a real grid hands the question to the 2010 look. Without a grid the
        // answer is the bar shadow in all styles, Dark included.
        EXPECT_EQ(look.GetGridSelectionColor(&grid),
                  dark ? look.CKTVisualManagerVS2010::GetGridSelectionColor(&grid) : globalData.clrBarShadow);
        EXPECT_EQ(look.GetGridSelectionColor(nullptr), globalData.clrBarShadow);
    }
}

// The grid colour record, every block per style, with and without the even-row option.
TEST_F(KTVisualManagerVS2012GridTest, DefaultColourRecordPerStyle)
{
    using Block = CKTGridColorData::ColorData;
    // Marks a colour that is not set: a block with it as gradient colour has a plain fill, and
    // groupColors has it as its fill too.
    constexpr COLORREF kNone = CKTGridColorData::kNoColor;
    for (Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Dark, Look::VS2012_Blue}) {
        for (BOOL even : {TRUE, FALSE}) {
            SCOPED_TRACE(testing::Message() << style << " even " << even);
            Choose(style);
            Look look(TRUE);
            CKTGridCtrl grid;
            grid.m_bAlternateRows = even;
            CKTGridColorData colors;
            EXPECT_TRUE(look.GetGridDefaultColors(colors, &grid));
            const COLORREF text = globalData.clrBarText, shadow = globalData.clrBarShadow;
            // The mix of bar face and bar highlight that serves as the even row's fill when the
            // even-row option is off.
            const COLORREF mixed = CKTDrawManager::MixColorsHsv(globalData.clrBarFace, globalData.clrBarHilite, 1.0, 1, 1);
            // The option swaps the sources: on, the background is the control background and even
            // rows share it; off, the background is the bar's light and even rows take the mix.
            const COLORREF back = even ? look.m_clrControlBkgnd : globalData.clrBarLight;
            EXPECT_EQ(colors.backgroundColor, back);
            EXPECT_EQ(colors.textColor, text);
            EXPECT_EQ(colors.horzLineColor, shadow);
            EXPECT_EQ(colors.vertLineColor, shadow);
            const COLORREF evenFill = even ? back : mixed;
            EXPECT_EQ(colors.evenColors.fillColor, evenFill);
            EXPECT_EQ(colors.evenColors.gradientColor, kNone);
            EXPECT_EQ(colors.evenColors.textColor, text);
            // The order of the tests matters: Dark lightens the even fill by 0.35 whatever the
            // option, then the option darkens it by 0.05, and Blue's own colour counts only with
            // the option off. Light without the option darkens by just 0.01.
            COLORREF odd = 0;
            if (style == Look::VS2012_Dark) odd = CKTDrawManager::LightenColor(evenFill, 0.35, FALSE);
            else if (even) odd = CKTDrawManager::DarkenColor(evenFill, 0.05, FALSE);
            else if (style == Look::VS2012_Blue) odd = globalData.clrBarLight;
            else odd = CKTDrawManager::DarkenColor(evenFill, 0.01, FALSE);
            EXPECT_EQ(colors.oddColors.fillColor, odd);
            EXPECT_EQ(colors.oddColors.textColor, text);
            EXPECT_EQ(colors.oddColors.gradientColor, kNone);
            // A selected header looks the same as a plain one, so one set of checks covers both
            // blocks.
            for (const Block* header : {&colors.headerColors, &colors.headerSelColors}) {
                EXPECT_EQ(header->fillColor, globalData.clrBarFace);
                EXPECT_EQ(header->gradientColor, kNone);
                EXPECT_EQ(header->textColor, text);
                EXPECT_EQ(header->borderColor, shadow);
            }
            EXPECT_EQ(colors.groupColors.fillColor, kNone);
            // The gradient angle is copied from the result itself, so the whole block can be
            // compared while the angle is left open.
            EXPECT_EQ(colors.leftOffsetColors, (Block{globalData.clrBarLight, text, kNone, colors.leftOffsetColors.gradientAngle, shadow}));
            // The selection and group colours below follow the accent highlight, which is checked
            // for Light and Dark alone.
            if (style == Look::VS2012_Blue) continue;
            const COLORREF a = look.m_clrAccentHilight;
            // The record uses pure white and black, not the softer 241 and 30 that
            // FillGridSelection returns for the same highlight.
            const COLORREF t = AnyComponentAtMost128(a) ? RGB(255, 255, 255) : RGB(0, 0, 0);
            EXPECT_EQ(colors.selColors.fillColor, a);
            EXPECT_EQ(colors.selColors.gradientColor, kNone);
            EXPECT_EQ(colors.selColors.textColor, t);
            EXPECT_EQ(colors.groupColors.textColor, text);
            EXPECT_EQ(colors.groupColors.borderColor, shadow);
            EXPECT_EQ(colors.groupSelColors, (Block{a, t, kNone, colors.groupSelColors.gradientAngle, shadow}));
        }
    }
    themetest::UseHighContrast();
    Look look(TRUE);
    CKTGridColorData mine, base;
    // The grid may be null here; both calls get the same null, so the two records are comparable
    // field by field.
    look.GetGridDefaultColors(mine, nullptr);
    look.CKTVisualManagerVS2010::GetGridDefaultColors(base, nullptr);
    EXPECT_EQ(mine, base) << "high contrast: the 2010 record";
}

// The alternate colour set with and without a base colour, per style; Blue
// and a grid window outside the look take the 2003 set.
TEST_F(KTVisualManagerVS2012GridTest, AlternateColoursPerStyle)
{
    constexpr COLORREF kBase = RGB(40, 90, 160);
    for (Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Dark, Look::VS2012_Blue}) {
        // 0xFF000000 stands for no base colour given; the expectations below branch on it as
        // noBase.
        for (COLORREF given : {COLORREF(0xFF000000), kBase}) {
            SCOPED_TRACE(testing::Message() << style << " base " << std::hex << given);
            Choose(style);
            Look look(TRUE);
            CKTGridCtrl grid;
            grid.SetVisualManagerStyle(TRUE);
            // Both sets start with the same defaults, so fields that neither call writes stay
            // equal in the comparison.
            CKTGridColorSet set, base;
            look.GetGridAlternateColors(&grid, set, given);
            look.CKTVisualManager2003::GetGridAlternateColors(&grid, base, given);
            // Blue is compared as a whole with the 2003 set and skips the field checks, which hold
            // for Light and Dark.
            if (style == Look::VS2012_Blue) {
                EXPECT_EQ(set, base);
                continue;
            }
            const bool dark = style == Look::VS2012_Dark, noBase = given == 0xFF000000;
            // The same mix as the even rows of the default record, here used whatever the grid's
            // even-row option.
            const COLORREF second = CKTDrawManager::MixColorsHsv(globalData.clrBarFace, globalData.clrBarHilite, 1.0, 1, 1);
            // Dark ignores the base colour. Light derives the odd rows from it, keeping the colour
            // at lightness 0.9, and falls back to darkening the even row's colour by 0.05 when
            // none is given.
            const COLORREF third = dark     ? globalData.clrBarLight
                                   : noBase ? CKTDrawManager::DarkenColor(second, 0.05, FALSE)
                                            : CKTDrawManager::ColorWithLightness(kBase, 0.9);
            EXPECT_EQ(set.backColor, globalData.clrBarLight);
            EXPECT_EQ(set.evenRowColor, second);
            EXPECT_EQ(set.oddRowColor, third);
            EXPECT_EQ(set.borderColor, look.m_clrAccent);
            // lightColor is never written, so it must still equal that of a freshly made set.
            EXPECT_EQ(set.lightColor, CKTGridColorSet{}.lightColor) << "left as it came";
            EXPECT_EQ(set.selColor, look.m_clrAccentHilight);
            // In Light the selection's border and text are darker versions of the odd row's
            // colour; Dark uses the separator colour for both.
            EXPECT_EQ(set.selBorderColor, dark ? look.m_clrSeparatorDark : CKTDrawManager::ScaleColorPercent(third, 85));
            // The text differs from the border in one case only, Light without a base colour: 95
            // percent against 85.
            EXPECT_EQ(set.selTextColor,
                      dark ? look.m_clrSeparatorDark : CKTDrawManager::ScaleColorPercent(third, noBase ? 95 : 85));
            EXPECT_EQ(set.shadowColor, globalData.clrBarDkShadow);
            EXPECT_EQ(set.dataColor1, BrushColorOf(look.m_brBarFace));
            EXPECT_EQ(set.dataColor2, look.m_clrAccentLight);
            EXPECT_EQ(set.accentColor, look.m_clrAccent);
        }
    }
    Look look(TRUE);
    CKTGridCtrl plain;
    CKTGridColorSet set, base;
    look.GetGridAlternateColors(&plain, set, kBase);
    look.CKTVisualManager2003::GetGridAlternateColors(&plain, base, kBase);
    EXPECT_EQ(set, base) << "a grid window outside the look";
}

}  // namespace kt_visual_manager_vs2012_grid_test
