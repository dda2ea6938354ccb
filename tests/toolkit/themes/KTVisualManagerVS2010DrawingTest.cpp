// The 2010 studio look's smaller parts on their inputs: the answers it
// gives in every colour mode, the overrides drawing as the 2008 look outside
// normal colour mode, caption bars, Outlook bar buttons, combo and edit
// parts, expand boxes, grid header buttons and fills, push buttons by state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"

#include "ThemeTestSupport.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/controls/KTTabCtrl.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/panes/KTCaptionBar.h"
#include "toolkit/themes/KTVisualManagerVS2010.h"

namespace kt_visual_manager_vs2010_drawing_test {

using marlevo::testkit::PixelCanvas;
using themetest::ColorAt;
using themetest::DcOf;

namespace {

// Grey has three equal channels, so the canvas's red/blue byte order and that of COLORREF agree:
// masking off the alpha byte with 0xFFFFFF gives the same value as kBackgroundColor. A pixel that
// still reads this grey counts as untouched.
constexpr uint32_t kBackground = 0xFF808080u;
constexpr COLORREF kBackgroundColor = RGB(0x80, 0x80, 0x80);
// Drawings get a rectangle up to (48, 24), whose right and bottom are exclusive, so the last
// column is 47 and the last row 23. Canvases take the height negated, and the tests read row 0 as
// the top.
constexpr int kWidth = 48, kHeight = 24;

class StudioDrawingTest : public themetest::ModernColorsTest {};

using Drawing = std::function<void(CKTVisualManager&, CDC*)>;

// The pixels one drawing leaves on a fresh canvas.
std::vector<uint32_t> PixelsOf(CKTVisualManager& look, const Drawing& draw)
{
    // Each call starts from its own grey canvas, so two results can differ only through what the
    // two drawings did, and nothing carries over from an earlier call.
    PixelCanvas canvas(kWidth, -kHeight, kBackground);
    {
        // The inner block ends the life of this DC wrapper before the pixels are read. The other
        // canvases that are inspected after one drawing follow the same order.
        DcOf dc(canvas.dc());
        draw(look, dc.get());
    }
    // The canvas dies on return, so its pixels are copied out: 48 * 24 = 1152 values.
    return std::vector<uint32_t>(canvas.bits(), canvas.bits() + kWidth * kHeight);
}

// A push button whose press and hover a test sets.
class StateButton : public CKTButton {
public:
    // Writes the two inherited state fields directly, with no mouse message and no repaint, so a
    // test has to call the look's drawing itself after each change.
    void SetState(bool pushed, bool hot)
    {
        m_bPushed = pushed;
        m_bHighlighted = hot;
    }
};

}  // namespace

// The rows that apply in every colour mode answer as this look in normal
// colours, at 8 bits per pixel and with either high-contrast flag.
TEST_F(StudioDrawingTest, RowsOfEveryColourModeAnswerAsThisLook)
{
    // The first, empty entry leaves the normal colours in place. None of the lambdas captures
    // anything, which is what lets them convert to plain function pointers.
    const std::vector<void (*)()> profiles = {[] {}, [] { themetest::UseScreen(96, 8); },
                                              [] { themetest::UseHighContrast(); },
                                              [] { themetest::UseBlackHighContrast(); }};
    for (size_t i = 0; i < profiles.size(); ++i) {
        SCOPED_TRACE(i);
        profiles[i]();
        // Built after the profile is switched, so that anything the look takes from the system
        // while it is constructed belongs to that profile. Moving it out of the loop would test
        // one look against four colour modes.
        CKTVisualManagerVS2010 look(TRUE);
        EXPECT_EQ(look.GetToolbarExtraSpacing(), 3);
        EXPECT_EQ(look.GetTabAreaOffset(), CSize(0, 2));
        EXPECT_EQ(look.GetRibbonButtonsGroupMargin(), CSize(2, 2));
        EXPECT_TRUE(look.RedrawToolbarButtonsOnSize());
        CRect margins;
        look.GetMenuImageAreaMargins(margins);
        EXPECT_EQ(margins, CRect(4, 2, 0, 3));
        // The expected colours here come from globalData or from the look's own members, not from
        // fixed RGB values, because the same row has to hold under all four profiles.
        EXPECT_EQ(look.GetGridGroupByLineColor(), globalData.clrBarDkShadow);
        EXPECT_EQ(look.GetGridLineColor(FALSE), look.m_clrMenuBkgnd);

        PixelCanvas header(kWidth, -kHeight, kBackground);
        // Starts at 1, so that reading 2 afterwards proves the call wrote the value.
        int lineStyle = 1;
        {
            DcOf dc(header.dc());
            look.FillPropertySheetHeader(dc.get(), nullptr, CRect(0, 0, kWidth, kHeight), lineStyle);
        }
        EXPECT_EQ(lineStyle, 2) << "the sheet's header line of style 2";
        EXPECT_EQ(ColorAt(header, 10, 10), globalData.clrBarFace);

        PixelCanvas filter(kWidth, -kHeight, kBackground);
        {
            DcOf dc(filter.dc());
            // Both drawings share one canvas. The filter box's two frames take the outermost two
            // pixels, and the header border lies in (10, 5)-(30, 20), so the samples of one don't
            // meet the lines of the other.
            look.DrawGridFilterBox(nullptr, dc.get(), CRect(0, 0, kWidth, kHeight));
            look.DrawGridColumnHeaderBorder(dc.get(), nullptr, CRect(10, 5, 30, 20));
        }
        const COLORREF line = look.m_clrSeparatorDark;
        EXPECT_EQ(ColorAt(filter, 0, 10), line) << "the filter box's outer frame";
        EXPECT_EQ(ColorAt(filter, 1, 10), line) << "and its inner one";
        EXPECT_EQ(ColorAt(filter, 2, 10), kBackgroundColor);
        EXPECT_EQ(ColorAt(filter, 10, 12), line) << "the header's left line";
        // The right edge of 30 is exclusive, so the line falls in column 29.
        EXPECT_EQ(ColorAt(filter, 29, 12), line) << "and its right one";
        // Row 19 is the last one inside a rectangle whose bottom is 20; a closed border would have
        // coloured this pixel.
        EXPECT_EQ(ColorAt(filter, 20, 19), kBackgroundColor) << "open at the bottom";
        // Undoes the profile so that the next pass starts from the default system. The checks
        // above are EXPECTs, which carry on after a failure, so this line is still reached.
        themetest::RestoreSystem();
    }
}

// Outside normal colour mode the overrides draw pixel for pixel as the 2008 look.
TEST_F(StudioDrawingTest, OutsideNormalColourModeTheOverridesDrawAsThe2008Look)
{
    // Inset by two pixels on each side, to (2, 2)-(46, 22), which leaves a margin where a drawing
    // that strays outside its rectangle would also show in the comparison.
    const CRect r(2, 2, kWidth - 2, kHeight - 2);
    struct Row {
        const char* name;
        Drawing draw;
    };
    // Each lambda takes the base class by reference, so virtual dispatch runs the 2010 override or
    // the 2008 method depending on the object passed. Colours such as clrBarText are read when the
    // lambda runs, after the profile is set, and not when the table is built. The rows hold r by
    // reference and must not outlive it.
    const Row rows[] = {
        {"combo drop button", [&](CKTVisualManager& l, CDC* dc) { l.DrawComboDropButton(dc, r, FALSE, FALSE, FALSE, nullptr); }},
        {"combo border", [&](CKTVisualManager& l, CDC* dc) { l.DrawComboBoxBorder(dc, r, FALSE, TRUE, FALSE); }},
        {"edit border", [&](CKTVisualManager& l, CDC* dc) { l.DrawEditBoxBorder(dc, r, FALSE, TRUE); }},
        {"caption bar", [&](CKTVisualManager& l, CDC* dc) { l.DrawCaptionBarBorder(dc, nullptr, r, COLORREF(-1), FALSE); }},
        {"Outlook scroll button", [&](CKTVisualManager& l, CDC* dc) { l.FillOutlookScrollButton(dc, r, TRUE, FALSE); }},
        {"Outlook page button",
         [&](CKTVisualManager& l, CDC* dc) {
             // Takes the text colour that the method hands back; this table compares pixels alone.
             COLORREF text = 0;
             l.FillOutlookPageButtonInterior(dc, r, text);
         }},
        {"expand box", [&](CKTVisualManager& l, CDC* dc) { l.DrawExpandBox(dc, r, FALSE, globalData.clrBarText); }},
        {"grid header item", [&](CKTVisualManager& l, CDC* dc) { l.DrawGridHeaderItem(dc, r, TRUE, FALSE, TRUE); }},
        {"grid column header", [&](CKTVisualManager& l, CDC* dc) { l.FillGridColumnHeader(dc, nullptr, r); }},
        {"grid filter row", [&](CKTVisualManager& l, CDC* dc) { l.FillGridFilterRow(nullptr, dc, r); }},
        {"docking caption", [&](CKTVisualManager& l, CDC* dc) { l.FillDockingCaption(dc, nullptr, TRUE, r); }},
        {"tab button", [&](CKTVisualManager& l, CDC* dc) { dynamic_cast<CKTVisualManagerXP&>(l).FillTabButton(dc, nullptr, r, FALSE, TRUE); }},
        {"close button frame", [&](CKTVisualManager& l, CDC* dc) { l.DrawTabsCloseButtonFrame(dc, CRect(2, 2, 10, 22)); }},
        {"dialog background", [&](CKTVisualManager& l, CDC* dc) { l.FillDialogBackground(dc, nullptr, r); }},
        {"popup link",
         [&](CKTVisualManager& l, CDC* dc) {
             // A copy, because r is const and shared by all the rows, while the method is handed a
             // rectangle it may change.
             CRect link = r;
             l.DrawPopupWindowLink(dc, link, nullptr);
         }},
    };
    // Normal colours are left out on purpose: there the 2010 overrides have drawings of their own,
    // which the later tests cover.
    const std::vector<void (*)()> profiles = {[] { themetest::UseScreen(96, 8); },
                                              [] { themetest::UseHighContrast(); },
                                              [] { themetest::UseBlackHighContrast(); }};
    for (size_t i = 0; i < profiles.size(); ++i) {
        profiles[i]();
        // Both looks are constructed under the same profile, so any difference in pixels comes
        // from their code and not from the colours in force. Fifteen rows under three profiles
        // make 45 comparisons.
        CKTVisualManagerVS2010 look(TRUE);
        CKTVisualManagerVS2008 base(TRUE);
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            EXPECT_EQ(PixelsOf(look, row.draw), PixelsOf(base, row.draw)) << "profile " << i;
        }
        themetest::RestoreSystem();
    }
}

// A caption bar in the default colours gets the caption gradient and a
// light frame; with a colour of its own it keeps the 2003 drawing.
TEST_F(StudioDrawingTest, CaptionBarsInTheDefaultColours)
{
    CKTVisualManagerVS2010 look(TRUE);
    PixelCanvas canvas(kWidth, -kHeight, kBackground);
    {
        DcOf dc(canvas.dc());
        // COLORREF(-1) stands for "no colour of its own", and the final FALSE asks for the framed,
        // non-flat bar.
        look.DrawCaptionBarBorder(dc.get(), nullptr, CRect(0, 0, kWidth, kHeight), COLORREF(-1), FALSE);
    }
    EXPECT_EQ(ColorAt(canvas, 0, 10), RGB(156, 170, 193)) << "the bar gradient's light colour at the left";
    EXPECT_EQ(ColorAt(canvas, kWidth - 1, 10), RGB(213, 220, 232)) << "the separator colour at the right";
    // Row 22 lies just inside the frame's bottom row, 23, and so next to the gradient's start. One
    // step may already have been taken there, hence the tolerance of 1. The green check that
    // follows shows the bar growing lighter towards the top.
    EXPECT_NEAR(GetRValue(ColorAt(canvas, 10, kHeight - 2)), 62, 1) << "the gradient starts from the caption's dark";
    EXPECT_GT(GetGValue(ColorAt(canvas, 10, 1)), GetGValue(ColorAt(canvas, 10, kHeight - 2)));
    PixelCanvas flat(kWidth, -kHeight, kBackground);
    {
        DcOf dc(flat.dc());
        look.DrawCaptionBarBorder(dc.get(), nullptr, CRect(0, 0, kWidth, kHeight), COLORREF(-1), TRUE);
    }
    // The gradient runs vertically, so two pixels of one row match unless a frame covers column 0.
    // The framed bar above has its light line there.
    EXPECT_EQ(ColorAt(flat, 0, kHeight / 2), ColorAt(flat, 10, kHeight / 2)) << "flat: no frame";
    PixelCanvas own(kWidth, -kHeight, kBackground);
    {
        DcOf dc(own.dc());
        look.DrawCaptionBarBorder(dc.get(), nullptr, CRect(0, 0, kWidth, kHeight), RGB(10, 200, 30), TRUE);
    }
    EXPECT_EQ(ColorAt(own, 10, 10), RGB(10, 200, 30)) << "a colour of its own: the 2003 drawing";
    // A caption bar placed in a dialog as a control keeps the 2003 drawing too.
    struct DialogCaptionBar : CKTCaptionBar {
        // Sets the inherited flag from a derived class, so the bar counts as a dialog control
        // without a dialog or a window being created.
        DialogCaptionBar() { m_bIsDlgControl = TRUE; }
    } inDialog;
    CKTCaptionBar plain;
    // Builds a drawing that runs either the 2010 override or, through the qualified name, the 2003
    // body on the very same object. Both then use the same member colours and differ only in code.
    // The static_cast holds because these drawings are passed to PixelsOf with the VS2010 look
    // alone; handing them another look would be undefined behaviour.
    const auto border = [](CWnd* bar, bool inherited) {
        return Drawing([bar, inherited](CKTVisualManager& l, CDC* dc) {
            auto& studio = static_cast<CKTVisualManagerVS2010&>(l);
            const CRect rect(0, 0, kWidth, kHeight);
            if (inherited) studio.CKTVisualManager2003::DrawCaptionBarBorder(dc, bar, rect, COLORREF(-1), FALSE);
            else studio.DrawCaptionBarBorder(dc, bar, rect, COLORREF(-1), FALSE);
        });
    };
    // The two checks belong together: the dialog bar must match the 2003 drawing, and the plain
    // bar must differ from it. Without the second, the first would also pass if both bodies drew
    // the same thing.
    EXPECT_EQ(PixelsOf(look, border(&inDialog, false)), PixelsOf(look, border(&inDialog, true)));
    EXPECT_NE(PixelsOf(look, border(&plain, false)), PixelsOf(look, border(&plain, true)));
}

// Outlook bar buttons: lit scroll buttons in the highlight with the bar
// text, page buttons in the caption gradient with white text, caption
// buttons white at rest.
TEST_F(StudioDrawingTest, OutlookBarButtons)
{
    CKTVisualManagerVS2010 look(TRUE);
    const CRect r(0, 0, kWidth, kHeight);
    struct Case {
        bool hot, pressed;
        COLORREF middle;
    };
    // COLORREF(-1) in the last field means that no exact colour is expected. The hot case then has
    // to show only that the middle changed from the background, while the pressed one must also
    // hit RGB(255, 232, 166).
    const Case cases[] = {{false, true, RGB(255, 232, 166)}, {true, false, COLORREF(-1)}};
    for (const Case& c : cases) {
        PixelCanvas canvas(kWidth, -kHeight, kBackground);
        COLORREF text = 0;
        {
            DcOf dc(canvas.dc());
            text = look.FillOutlookScrollButton(dc.get(), r, c.hot, c.pressed);
        }
        EXPECT_EQ(text, globalData.clrBarText);
        if (c.middle != COLORREF(-1)) EXPECT_EQ(ColorAt(canvas, 20, 12), c.middle);
        EXPECT_NE(ColorAt(canvas, 20, 12), kBackgroundColor);
    }

    PixelCanvas page(kWidth, -kHeight, kBackground);
    COLORREF pageText = 0;
    {
        DcOf dc(page.dc());
        // The rectangle stops one pixel short at the top and at the right, covering rows 1 to 23
        // and columns 0 to 46. Colour found in row 0 and column 47 therefore proves that the
        // method widens it on those two sides.
        look.FillOutlookPageButtonInterior(dc.get(), CRect(0, 1, kWidth - 1, kHeight), pageText);
    }
    EXPECT_EQ(pageText, RGB(255, 255, 255));
    EXPECT_NE(ColorAt(page, 10, 0), kBackgroundColor) << "the top moved up by one";
    EXPECT_EQ(ColorAt(page, 10, kHeight - 1), RGB(62, 83, 120)) << "the caption gradient";
    // Compared within one row, where a vertical gradient has a single colour, so the check needs
    // no RGB value.
    EXPECT_EQ(ColorAt(page, kWidth - 1, 10), ColorAt(page, 10, 10)) << "the right edge moved right by one";

    PixelCanvas caption(kWidth, -kHeight, kBackground);
    // One DC serves all the caption cases below, because they check the returned text colour and
    // not the pixels that pile up on the canvas.
    DcOf dc(caption.dc());
    // (highlighted, pressed, on the dark caption): white only at rest on it.
    struct CaptionCase {
        // White needs all three at once: not hot, not pressed and on the dark caption. Changing
        // any one of them gives the bar text, as the other four cases show.
        BOOL hot, pressed, dark;
        COLORREF text;
    };
    for (const CaptionCase& c : {CaptionCase{FALSE, FALSE, TRUE, RGB(255, 255, 255)},
                                 CaptionCase{FALSE, FALSE, FALSE, globalData.clrBarText},
                                 CaptionCase{TRUE, FALSE, TRUE, globalData.clrBarText},
                                 CaptionCase{TRUE, FALSE, FALSE, globalData.clrBarText},
                                 CaptionCase{FALSE, TRUE, TRUE, globalData.clrBarText}}) {
        EXPECT_EQ(look.DrawOutlookCaptionButton(dc.get(), r, c.hot, c.pressed, c.dark), c.text)
            << c.hot << c.pressed << c.dark;
    }
}

// Combo drop buttons draw only their arrow at rest (grey when disabled);
// edit borders take the colour of their state.
TEST_F(StudioDrawingTest, ComboButtonsAndEditBorders)
{
    CKTVisualManagerVS2010 look(TRUE);
    const CRect r(0, 0, 16, kHeight);
    struct Arrow {
        BOOL disabled;
        int variant;
    };
    for (const Arrow& a : {Arrow{FALSE, CMenuGlyphs::kBlack}, Arrow{TRUE, CMenuGlyphs::kGray}}) {
        PixelCanvas canvas(16, -kHeight, kBackground);
        {
            DcOf dc(canvas.dc());
            look.DrawComboDropButton(dc.get(), r, a.disabled, FALSE, FALSE, nullptr);
        }
        EXPECT_EQ(ColorAt(canvas, 0, 0), kBackgroundColor) << "no face";
        // Counts pixels in the variant's colour, so the arrow may sit anywhere on the button; its
        // shape and position are not pinned down.
        EXPECT_GT(canvas.count(CMenuGlyphs::VariantColor(a.variant)), 0) << a.disabled;
    }
    PixelCanvas hot(16, -kHeight, kBackground);
    {
        DcOf dc(hot.dc());
        look.DrawComboDropButton(dc.get(), r, FALSE, FALSE, TRUE, nullptr);
    }
    EXPECT_NE(ColorAt(hot, 8, 3), kBackgroundColor) << "a hot button gets the 2003 highlight";

    struct Border {
        BOOL disabled, highlighted;
        COLORREF frame;
    };
    // The last row sets both flags and expects the disabled grey, so disabled wins over
    // highlighted.
    const Border borders[] = {{FALSE, FALSE, RGB(133, 145, 162)},
                              {FALSE, TRUE, RGB(229, 195, 101)},
                              {TRUE, TRUE, RGB(164, 173, 186)}};
    for (const Border& b : borders) {
        PixelCanvas canvas(kWidth, -kHeight, kBackground);
        {
            DcOf dc(canvas.dc());
            look.DrawEditBoxBorder(dc.get(), CRect(0, 0, kWidth, kHeight), b.disabled, b.highlighted);
        }
        // Opposite corners, (0, 0) and (47, 23), both carry the frame colour, so the border lies
        // on the outermost pixels of the rectangle; the sample at (5, 5) shows that the inside is
        // left alone.
        EXPECT_EQ(ColorAt(canvas, 0, 0), b.frame) << "not shrunk";
        EXPECT_EQ(ColorAt(canvas, kWidth - 1, kHeight - 1), b.frame);
        EXPECT_EQ(ColorAt(canvas, 5, 5), kBackgroundColor);
    }
}

// The expand box: opened a filled right triangle (its corner at the bottom
// right, empty at the top left); closed an outline pointing right. Bar text
// becomes the bar dark shadow.
TEST_F(StudioDrawingTest, ExpandBoxes)
{
    CKTVisualManagerVS2010 look(TRUE);
    const CRect r(0, 0, 16, 16);
    PixelCanvas opened(16, -16, kBackground);
    {
        DcOf dc(opened.dc());
        look.DrawExpandBox(dc.get(), r, TRUE, globalData.clrBarText);
    }
    // Passing clrBarText and finding clrBarDkShadow shows the colour being replaced. The closed
    // box below is given a red that is not the bar text.
    EXPECT_EQ(ColorAt(opened, 13, 13), globalData.clrBarDkShadow) << "the bottom-right corner";
    EXPECT_EQ(ColorAt(opened, 2, 2), kBackgroundColor) << "the top-left half stays";
    PixelCanvas closed(16, -16, kBackground);
    {
        DcOf dc(closed.dc());
        look.DrawExpandBox(dc.get(), r, FALSE, RGB(200, 0, 0));
    }
    // The smallest rectangle around all pixels that differ from the background, so the shape can
    // be judged without knowing where in the 16 by 16 box it was placed.
    const CRect touched(closed.boundsExcept(kBackground & 0xFFFFFF));
    EXPECT_FALSE(touched.IsRectEmpty());
    EXPECT_GT(touched.Height(), touched.Width()) << "a triangle pointing right is taller than wide";
    // The tip of a triangle pointing right lies on its middle row, so the inside is widest there.
    // One pixel left of the centre is thus inside the outline, and must still be background.
    EXPECT_EQ(ColorAt(closed, touched.CenterPoint().x - 1, touched.CenterPoint().y), kBackgroundColor)
        << "outlined, not filled";
}

// Grid drop buttons and the select-all corner by state: the glyph variant
// follows the face; a disabled one draws only its grey arrow (no face).
TEST_F(StudioDrawingTest, GridHeaderButtonsAndTheSelectAllCorner)
{
    CKTVisualManagerVS2010 look(TRUE);
    const CRect r(0, 0, kWidth, kHeight);
    struct Case {
        BOOL enabled, pressed, hot;
        COLORREF face, frame;
    };
    // The third row uses the background for both face and frame, which turns the same two colour
    // checks into a proof that nothing was painted at those points.
    const Case cases[] = {
        {TRUE, TRUE, TRUE, RGB(255, 232, 166), globalData.clrBarDkShadow},
        {TRUE, FALSE, FALSE, globalData.clrBarFace, globalData.clrBarShadow},
        {FALSE, FALSE, FALSE, kBackgroundColor, kBackgroundColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enabled << c.pressed << c.hot);
        PixelCanvas canvas(kWidth, -kHeight, kBackground);
        {
            DcOf dc(canvas.dc());
            look.DrawGridHeaderItem(dc.get(), r, c.enabled, c.pressed, c.hot);
        }
        EXPECT_EQ(ColorAt(canvas, 0, 5), kBackgroundColor) << "the left edge moves right by one";
        // The frame starts in column 1, since the method gives up column 0 of the rectangle it
        // receives. The face is then sampled at (4, 4), inside that frame.
        EXPECT_EQ(ColorAt(canvas, 1, 5), c.frame);
        EXPECT_EQ(ColorAt(canvas, 4, 4), c.face);
        // For an enabled button the expected arrow is worked out from the face colour with the
        // glyph helper, so a change to a face in the table moves the expected arrow with it. A
        // disabled button has no face to go by and expects grey.
        const int variant = c.enabled ? CMenuGlyphs::VariantForBackground(c.face, TRUE) : CMenuGlyphs::kGray;
        EXPECT_GT(canvas.count(CMenuGlyphs::VariantColor(variant)), 0);
    }
    PixelCanvas corner(kWidth, -kHeight, kBackground);
    // This DC and its canvas serve both corner drawings, and their order matters: the disabled one
    // comes first and leaves the pixel at (5, 5) grey, so the change seen after the second call is
    // due to the hot drawing.
    DcOf dc(corner.dc());
    EXPECT_EQ(look.DrawGridSelectAllArea(dc.get(), r, FALSE, FALSE, FALSE, FALSE), globalData.clrGrayText);
    EXPECT_EQ(ColorAt(corner, 5, 5), kBackgroundColor) << "nothing drawn for a disabled corner";
    EXPECT_EQ(look.DrawGridSelectAllArea(dc.get(), r, FALSE, TRUE, FALSE, TRUE), globalData.clrBarText);
    EXPECT_NE(ColorAt(corner, 5, 5), kBackgroundColor) << "a hot corner is lit";
}

// Grid fills: header, row header, select-all and filter row in the menu
// gradient; the background of a bar-coloured grid; the data bar of a
// selected cell in the selection brush by focus.
TEST_F(StudioDrawingTest, GridFills)
{
    // Declared before the window so that it is destroyed after it. The two tests that create real
    // windows and move the focus set one up.
    marlevo::testkit::HeadlessDesktop desktop{320, 240};
    CKTVisualManagerVS2010 look(TRUE);
    const CRect r(0, 0, kWidth, kHeight);
    PixelCanvas header(kWidth, -kHeight, kBackground);
    {
        DcOf dc(header.dc());
        look.FillGridColumnHeader(dc.get(), nullptr, r);
    }
    EXPECT_EQ(ColorAt(header, 10, kHeight - 1), RGB(208, 215, 236)) << "the gradient from the menu light";
    // Red is 208 in the bottom row and above 225 in the top one, so the gradient lightens upwards.
    // The row header below shows the 208 colour at mid-height instead.
    EXPECT_GT(GetRValue(ColorAt(header, 10, 0)), 225) << "towards the menu face";
    PixelCanvas rowHeader(kWidth, -kHeight, kBackground);
    {
        DcOf dc(rowHeader.dc());
        look.FillGridRowHeader(dc.get(), nullptr, r);
    }
    EXPECT_EQ(ColorAt(rowHeader, 10, 10), RGB(208, 215, 236));
    // A row header's frame: the highlight gradient for a selected row, the
    // header's own for any other, each with separator lines.
    for (const BOOL selected : {FALSE, TRUE}) {
        SCOPED_TRACE(selected);
        PixelCanvas border(kWidth, -kHeight, kBackground);
        {
            DcOf dc(border.dc());
            EXPECT_TRUE(look.DrawGridRowHeaderBorder(dc.get(), nullptr, r, selected));
        }
        // The colour the gradient starts from at the bottom: the dark highlight for a selected
        // row, the menu face for any other.
        const COLORREF from = selected ? look.m_clrHighlightDnGradientDark : look.m_clrMenuFace;
        const COLORREF bottom = ColorAt(border, 10, kHeight - 2);
        // Row 22 is one above the bottom and may be a step into the gradient, so the three channel
        // differences are added up and may reach 12. Being off by 4 in each channel passes (4 + 4
        // + 4 = 12); 5, 4 and 4 make 13 and fail.
        EXPECT_LE(std::abs(GetRValue(bottom) - GetRValue(from)) + std::abs(GetGValue(bottom) - GetGValue(from)) +
                      std::abs(GetBValue(bottom) - GetBValue(from)),
                  12);
        EXPECT_EQ(ColorAt(border, kWidth - 1, 10), look.m_clrSeparatorDark);
        EXPECT_EQ(ColorAt(border, 10, 0), look.m_clrSeparatorDark);
    }
    // Compares addresses, so the look must return its own member brush by reference; another brush
    // of the same colour would fail.
    EXPECT_EQ(&look.GetGridBackgroundBrush(nullptr), &look.m_brToolbarGradientLight);

    CWnd grid;
    // ASSERT and not EXPECT, because the focus cases below mean nothing without a real window.
    ASSERT_TRUE(grid.CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 20, 20), nullptr, 0));
    struct Case {
        bool focused;
        COLORREF fill;
    };
    // SetFocus with a null handle takes the keyboard focus away from every window, which gives the
    // unfocused case. The fill changes with the focus, but the returned colour is the same in both
    // cases.
    for (const Case& c : {Case{true, RGB(173, 195, 232)}, Case{false, RGB(202, 213, 242)}}) {
        ::SetFocus(c.focused ? grid.GetSafeHwnd() : nullptr);
        PixelCanvas cell(kWidth, -kHeight, kBackground);
        COLORREF answer = 0;
        {
            DcOf dc(cell.dc());
            answer = look.FillGridDataBarCell(dc.get(), &grid, r, TRUE, FALSE);
        }
        EXPECT_EQ(answer, RGB(62, 83, 120)) << "the grid accent";
        EXPECT_EQ(ColorAt(cell, 10, 10), c.fill) << c.focused;
    }
    grid.DestroyWindow();
}

// Push buttons by state on real toolkit buttons: hot and pushed, hot,
// and a button with colours of its own left to the plain look.
TEST_F(StudioDrawingTest, PushButtonsHotPushedAndWithOwnColours)
{
    marlevo::testkit::HeadlessDesktop desktop{320, 240};
    CKTVisualManagerVS2010 look(TRUE);
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
    StateButton button;
    // The button measures 80 by 30 (90 - 10 and 40 - 10), matching the canvases and rectangles
    // below. The focus then goes to the parent, so the cases differ by the pushed and hot flags
    // and not by a focused button.
    ASSERT_TRUE(button.Create("OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 90, 40), &parent, 1));
    ::SetFocus(parent.GetSafeHwnd());
    struct Case {
        const char* why;
        bool pushed, hot;
        COLORREF fill, frame;
    };
    // Pushed counts only together with hot: with pushed alone the expected colours are those of a
    // resting button.
    const Case cases[] = {
        {"hot and pushed", true, true, RGB(255, 232, 166), RGB(229, 195, 101)},
        {"hot", false, true, RGB(255, 239, 187), RGB(229, 195, 101)},
        {"pushed but not hot: resting", true, false, RGB(240, 240, 240), RGB(160, 160, 160)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        button.SetState(c.pushed, c.hot);
        PixelCanvas canvas(80, -30, kBackground);
        COLORREF text = 0;
        {
            DcOf dc(canvas.dc());
            look.DrawButtonBackground(dc.get(), CRect(0, 0, 80, 30), &button, text);
        }
        EXPECT_EQ(ColorAt(canvas, 40, 15), c.fill);
        // The frame is sampled in the middle of the top edge, because this look rounds its corners
        // and the corner pixel would not show the frame colour.
        EXPECT_EQ(ColorAt(canvas, 40, 0), c.frame);
        EXPECT_EQ(text, globalData.clrBarText);
    }
    // Hot for both drawings that follow, so they differ in m_bOwnColors alone, which is set
    // between them.
    button.SetState(false, true);
    PixelCanvas rounded(80, -30, kBackground), square(80, -30, kBackground);
    COLORREF text = 0;
    {
        DcOf dc(rounded.dc());
        look.DrawButtonBackground(dc.get(), CRect(0, 0, 80, 30), &button, text);
    }
    button.m_bOwnColors = TRUE;
    {
        DcOf dc(square.dc());
        look.DrawButtonBackground(dc.get(), CRect(0, 0, 80, 30), &button, text);
    }
    // The corner pixel tells the two looks apart: the same frame colour is absent there with round
    // corners and present with a square frame.
    EXPECT_NE(ColorAt(rounded, 0, 0), RGB(229, 195, 101)) << "this look's corner is round";
    EXPECT_EQ(ColorAt(square, 0, 0), RGB(229, 195, 101)) << "own colours: the plain look's square frame";
    // The child goes before its parent, and both before the C++ objects and the desktop leave
    // scope.
    button.DestroyWindow();
    parent.DestroyWindow();
}

// Tab controls get no frame but for the active tab; the MDI client answers
// its environment colour and fills nothing without an MDI main window.
TEST_F(StudioDrawingTest, TabControlFramesAndTheMdiClient)
{
    CKTVisualManagerVS2010 look(TRUE);
    PixelCanvas inactive(kWidth, -kHeight, kBackground);
    {
        DcOf dc(inactive.dc());
        look.DrawTabCtrlFrame(dc.get(), nullptr, CRect(0, 0, kWidth, kHeight), 1, FALSE, TRUE, FALSE, TRUE);
    }
    // Checks the whole canvas and not single points, so a frame line anywhere would fail.
    EXPECT_TRUE(inactive.rectIs(CRect(0, 0, kWidth, kHeight), kBackground & 0xFFFFFF));
    CKTVisualManagerVS2008 base(TRUE);
    const Drawing active = [](CKTVisualManager& l, CDC* dc) {
        l.DrawTabCtrlFrame(dc, nullptr, CRect(0, 0, kWidth, kHeight), 0, TRUE, FALSE, FALSE, FALSE);
    };
    EXPECT_EQ(PixelsOf(look, active), PixelsOf(base, active));
    // A control that frames a tab itself gets the plain frame for that tab only.
    struct FramingTabs : CKTTabCtrl {
        // Claims a frame for tab 1 alone, and only while its second argument is TRUE. The drawings
        // below therefore pass TRUE right after the FALSE that follows the index.
        BOOL HasOwnTabFrame(int index, BOOL hot, BOOL) const override { return index == 1 && hot; }
    } framing;
    // Returns a drawing for one tab index. It holds the control by reference, so it must be used
    // while framing is alive.
    const auto resting = [&framing](int index) {
        return Drawing([&framing, index](CKTVisualManager& l, CDC* dc) {
            l.DrawTabCtrlFrame(dc, &framing, CRect(0, 0, kWidth, kHeight), index, FALSE, TRUE, FALSE, FALSE);
        });
    };
    // Tab 1, which the control claims, must equal the 2008 drawing; tab 2, drawn with the same
    // flags, must not. The pair shows that the index decides, and that the 2008 look does draw
    // something here.
    EXPECT_EQ(PixelsOf(look, resting(1)), PixelsOf(base, resting(1)));
    EXPECT_NE(PixelsOf(look, resting(2)), PixelsOf(base, resting(2))) << "no frame for the other tabs";
    EXPECT_EQ(look.GetMDIClientBackColor(), RGB(73, 100, 143));
    PixelCanvas client(kWidth, -kHeight, kBackground);
    DcOf dc(client.dc());
    EXPECT_FALSE(look.FillMDIClientArea(dc.get(), CRect(0, 0, kWidth, kHeight)));
    EXPECT_TRUE(look.IsPropertyListThemed());
    EXPECT_TRUE(look.IsDialogControlThemed());
}

}  // namespace kt_visual_manager_vs2010_drawing_test
