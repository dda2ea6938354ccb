// The skinned look's PLANNER and GRID sections read from short
// descriptions: the grid header defaults from HEADER, the select-all
// corner's cascade, the separator looked for only in GRID/HEADER, and the
// colour record derived from bars and ribbon when the style gives none.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Look2007TestSupport.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/description/KTTagManager.h"
#include "toolkit/themes/KTVisualManager2007.h"

using look2007test::Look2007Test;

namespace look2007grid {

// Names the look's own marker for an unset colour, so a check can tell a part left alone from one
// that was given or derived a value.
constexpr COLORREF kNoGridColor = CKTVisualManager2007::kNoColor;
using Check = std::function<void(CKTVisualManager2007&)>;

// Toolbar gradient and texts, the ribbon edit button's highlighted colours
// and a header with distinct normal and pressed colours (the style's own EDIT
// first, or its read would take the ribbon's).
const char* const kBefore =
    "<BARS><TOOLBAR><GradientLight>1, 0, 0</GradientLight><GradientDark>2, 0, 0</GradientDark>"
    "<TextNormal>3, 0, 0</TextNormal><BottomLineColor>4, 0, 0</BottomLineColor></TOOLBAR></BARS>"
    "<HEADER><NormalStart>248, 251, 253</NormalStart><NormalFinish>5, 0, 0</NormalFinish>"
    "<NormalBorder>158, 182, 206</NormalBorder><PressedBorder>6, 0, 0</PressedBorder></HEADER>"
    "<EDIT></EDIT><RIBBON><PANEL><EDIT><BUTTON><GradientStartHighlighted>7, 0, 0</GradientStartHighlighted>"
    "<GradientFinishHighlighted>8, 0, 0</GradientFinishHighlighted><BtnBorderHighlighted>9, 0, 0"
    "</BtnBorderHighlighted></BUTTON></EDIT></PANEL></RIBBON>";

// The fixture adds one helper, Read, to the shared look support. Read is static and works on the
// look passed in, so the table test can hand it a new look for each case.
class KTVisualManager2007GridTest : public Look2007Test {
protected:
    // Joins the given sections to a minimal VERSION block and lets the look read the result as a
    // whole style. The ASSERT inside returns from Read alone: after a failed read the caller still
    // goes on to its checks, which may then fail as well.
    static void Read(CKTVisualManager2007& look, const std::string& sections)
    {
        // Resetting comes before the read because the checks are about fallbacks: a colour kept
        // from earlier would hide whether this description or its defaults supplied the value.
        look.ResetStyleData();
        // The text is a named local declared before the manager, so the buffer behind c_str()
        // outlives the manager that is built on it.
        const std::string text = "<VERSION><NUMBER>2007</NUMBER><ID_PREFIX>T3_</ID_PREFIX></VERSION>" + sections;
        CKTTagManager manager(text.c_str());
        ASSERT_TRUE(look.ReadStyle(manager));
    }
};

// Checks the record derived when the style has no GRID/COLORS. The red component tells the source
// in kBefore: 1 and 2 are the toolbar's light and dark gradient ends, 3 its text, 4 its bottom
// line, and 7, 8 and 9 the ribbon edit button's highlighted start, finish and border. Changing a
// number there means changing it here.
void ExpectDerivedGridColors(const CKTVisualManager2007& l)
{
    const CKTGridColorData& g = l.m_GridColors;
    // The two line directions have different sources: horizontal lines take the dark gradient end,
    // vertical ones the toolbar's bottom line.
    EXPECT_EQ(g.horzLineColor, RGB(2, 0, 0));
    EXPECT_EQ(g.vertLineColor, RGB(4, 0, 0));
    // Rows alternate between the two toolbar gradient ends, even rows light and odd rows dark,
    // with the same text colour.
    EXPECT_EQ(g.evenColors.fillColor, RGB(1, 0, 0));
    EXPECT_EQ(g.evenColors.textColor, RGB(3, 0, 0));
    EXPECT_EQ(g.oddColors.fillColor, RGB(2, 0, 0));
    EXPECT_EQ(g.oddColors.textColor, RGB(3, 0, 0));
    // Group rows run from dark to light, so the fill is the dark end and the gradient colour the
    // light one.
    EXPECT_EQ(g.groupColors.fillColor, RGB(2, 0, 0));
    EXPECT_EQ(g.groupColors.gradientColor, RGB(1, 0, 0));
    EXPECT_EQ(g.groupColors.textColor, RGB(3, 0, 0));
    EXPECT_EQ(g.groupSelColors.fillColor, RGB(7, 0, 0));
    EXPECT_EQ(g.groupSelColors.gradientColor, RGB(8, 0, 0));
    // A plain selection is filled with the highlighted finish, 8, while the selected group and
    // header start from 7 and run to 8.
    EXPECT_EQ(g.selColors.fillColor, RGB(8, 0, 0));
    EXPECT_EQ(g.headerSelColors.fillColor, RGB(7, 0, 0));
    EXPECT_EQ(g.headerSelColors.gradientColor, RGB(8, 0, 0));
    EXPECT_EQ(g.headerSelColors.borderColor, RGB(9, 0, 0));
    // Fill and border share one colour here, so the left offset area shows no separate edge.
    EXPECT_EQ(g.leftOffsetColors.fillColor, RGB(2, 0, 0));
    EXPECT_EQ(g.leftOffsetColors.borderColor, RGB(2, 0, 0));
    // Parts the table does not name keep the record's defaults.
    EXPECT_EQ(g.backgroundColor, kNoGridColor);
    EXPECT_EQ(g.selColors.textColor, kNoGridColor);
    EXPECT_EQ(g.headerColors.fillColor, kNoGridColor);
}

}  // namespace look2007grid

using namespace look2007grid;

// Runs a table of descriptions, each read into a look of its own and then judged by the lambda in
// the same row. All rows but PLANNER start with kBefore, so the fallbacks have known bars, header
// and ribbon colours to draw on.
TEST_F(KTVisualManager2007GridTest, GridSectionTable)
{
    // A std::string rather than the raw pointer, because the rows below append their GRID text
    // with +, which two character pointers do not allow.
    const std::string before = kBefore;
    // The name labels failures, the sections are what Read appends after VERSION, and the check
    // gets the look once it has been read.
    const struct {
        const char* name;
        std::string sections;
        Check check;
    } cases[] = {
        {"no GRID", before,
         [](CKTVisualManager2007& l) {
             // With no GRID section the grid header starts from the HEADER section's colours, so
             // these are the values kBefore gives there.
             EXPECT_EQ(l.m_clrGridHeaderNormalStart, RGB(248, 251, 253)) << "the header control's";
             EXPECT_EQ(l.m_clrGridHeaderPressedBorder, RGB(6, 0, 0));
             // The corner's back is the mean of the header's normal start and normal border,
             // rounded down: (248 + 158) / 2 = 203, (251 + 182) / 2 = 216 and (253 + 206) / 2 =
             // 229.
             EXPECT_EQ(l.m_clrGridHeaderAllNormalBackStart, RGB(203, 216, 229));
             // In the pressed state the corner's back is the header's pressed border, its sign
             // starts from the normal start, and the normal border shadow is the normal finish, 5.
             EXPECT_EQ(l.m_clrGridHeaderAllPressedBackFinish, RGB(6, 0, 0));
             EXPECT_EQ(l.m_clrGridHeaderAllPressedSignStart, RGB(248, 251, 253));
             EXPECT_EQ(l.m_clrGridHeaderAllNormalBorderShadow, RGB(5, 0, 0));
             // Nothing in HEADER stands in for the left offset and the group line, so they come
             // from the system-wide bar colours.
             EXPECT_EQ(l.m_clrGridLeftOffset, globalData.clrBarFace);
             EXPECT_EQ(l.m_clrGridGroupLine, globalData.clrBarShadow);
             ExpectDerivedGridColors(l);
         }},
        {"GRID without COLORS", before + "<GRID><GroupLine>1, 2, 3</GroupLine></GRID>",
         [](CKTVisualManager2007& l) {
             EXPECT_EQ(l.m_clrGridGroupLine, RGB(1, 2, 3));
             // The sub-line is not in the description and follows GroupLine.
             EXPECT_EQ(l.m_clrGridGroupSubLine, RGB(1, 2, 3));
             // A GRID section alone does not stop the derivation; it takes a COLORS section to do
             // that, as a later row shows.
             ExpectDerivedGridColors(l);
         }},
        {"only the normal header colours",
         before + "<GRID><HEADER><NormalStart>248, 251, 253</NormalStart><NormalFinish>10, 0, 0</NormalFinish>"
                  "<NormalBorder>158, 182, 206</NormalBorder></HEADER></GRID>",
         [](CKTVisualManager2007& l) {
             EXPECT_EQ(l.m_clrGridHeaderPressedStart, RGB(10, 0, 0)) << "the normal gradient reversed";
             EXPECT_EQ(l.m_clrGridHeaderPressedFinish, RGB(248, 251, 253));
             // Without a pressed border of its own the grid header uses its normal border, not the
             // 6 that HEADER supplies when GRID is absent.
             EXPECT_EQ(l.m_clrGridHeaderPressedBorder, RGB(158, 182, 206));
             EXPECT_EQ(l.m_clrGridHeaderAllNormalBackStart, RGB(203, 216, 229));
             EXPECT_EQ(l.m_clrGridHeaderAllNormalBackFinish, RGB(203, 216, 229));
             // The corner's pressed back does not follow the grid header's pressed border just
             // checked: it still holds the 6 taken from the HEADER section.
             EXPECT_EQ(l.m_clrGridHeaderAllPressedBackStart, RGB(6, 0, 0)) << "HEADER's pressed border";
             EXPECT_EQ(l.m_clrGridHeaderAllNormalSignFinish, RGB(10, 0, 0));
         }},
        {"ALL_AREA with only NormalBackStart",
         before + "<GRID><HEADER><ALL_AREA><NormalBackStart>20, 0, 0</NormalBackStart></ALL_AREA></HEADER></GRID>",
         [](CKTVisualManager2007& l) {
             // One given colour runs through the whole back: the normal finish follows the normal
             // start, and both pressed ends follow the normal ones, ahead of the averaged and
             // pressed-border defaults.
             EXPECT_EQ(l.m_clrGridHeaderAllNormalBackStart, RGB(20, 0, 0));
             EXPECT_EQ(l.m_clrGridHeaderAllNormalBackFinish, RGB(20, 0, 0));
             EXPECT_EQ(l.m_clrGridHeaderAllPressedBackStart, RGB(20, 0, 0));
             EXPECT_EQ(l.m_clrGridHeaderAllPressedBackFinish, RGB(20, 0, 0));
         }},
        {"ALL_AREA border and sign cascade",
         before + "<GRID><HEADER><ALL_AREA><NormalBorderHighlighted>21, 0, 0</NormalBorderHighlighted>"
                  "<PressedBorderHighlighted>22, 0, 0</PressedBorderHighlighted><NormalSignStart>23, 0, 0"
                  "</NormalSignStart><PressedSignStart>24, 0, 0</PressedSignStart><Separator>25, 0, 0"
                  "</Separator></ALL_AREA></HEADER></GRID>",
         [](CKTVisualManager2007& l) {
             // Each shadow border takes the highlighted border of its own state, and each sign
             // finish takes its own sign start, so normal and pressed stay apart.
             EXPECT_EQ(l.m_clrGridHeaderAllNormalBorderShadow, RGB(21, 0, 0));
             EXPECT_EQ(l.m_clrGridHeaderAllPressedBorderShadow, RGB(22, 0, 0));
             EXPECT_EQ(l.m_clrGridHeaderAllNormalSignFinish, RGB(23, 0, 0));
             EXPECT_EQ(l.m_clrGridHeaderAllPressedSignFinish, RGB(24, 0, 0));
             EXPECT_EQ(l.m_penGridSeparator.GetSafeHandle(), nullptr) << "taken out with ALL_AREA";
         }},
        {"Separator in HEADER",
         before + "<GRID><HEADER><Separator>25, 0, 0</Separator></HEADER></GRID>",
         [](CKTVisualManager2007& l) { EXPECT_NE(l.m_penGridSeparator.GetSafeHandle(), nullptr); }},
        {"Separator outside HEADER", before + "<GRID><Separator>25, 0, 0</Separator></GRID>",
         [](CKTVisualManager2007& l) { EXPECT_EQ(l.m_penGridSeparator.GetSafeHandle(), nullptr); }},
        {"COLORS without EVEN_COLORS",
         before + "<GRID><COLORS><ODD_COLORS><COLOR_FILL>30, 0, 0</COLOR_FILL></ODD_COLORS></COLORS></GRID>",
         [](CKTVisualManager2007& l) {
             // Once COLORS exists the bars and ribbon are no longer consulted: even rows stay
             // unset although the toolbar could give 1, and so does the horizontal line.
             EXPECT_EQ(l.m_GridColors.evenColors.fillColor, kNoGridColor);
             EXPECT_EQ(l.m_GridColors.oddColors.fillColor, RGB(30, 0, 0));
             EXPECT_EQ(l.m_GridColors.horzLineColor, kNoGridColor);
         }},
        {"PLANNER", "<PLANNER><NcLineColor>1, 1, 1</NcLineColor><TODAY><BorderColor>2, 2, 2</BorderColor>"
                    "</TODAY></PLANNER>",
         [](CKTVisualManager2007& l) {
             // This row has no kBefore in front. The planner's outer area is not described and
             // takes the button face, while the line and today's border are read as given.
             EXPECT_EQ(l.m_clrPlannerNcArea, globalData.clrBtnFace);
             EXPECT_EQ(l.m_clrPlannerNcLine, RGB(1, 1, 1));
             EXPECT_EQ(l.m_clrPlannerTodayBorder, RGB(2, 2, 2));
             // The description names no caption colours for today, so these two are the defaults
             // it leaves in place.
             EXPECT_EQ(l.m_clrPlannerTodayCaption1Start, RGB(247, 208, 112));
             EXPECT_EQ(l.m_clrPlannerTodayCaption2Finish, RGB(250, 224, 139));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new look for each row keeps the colours and the separator pen of one description out
        // of the next.
        CKTVisualManager2007 look(TRUE);
        Read(look, c.sections);
        c.check(look);
    }
}
