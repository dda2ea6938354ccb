// The tile board's model, layout, scrolling, scaling, drawing on the
// recording manager, and accessibility.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DiagramTestSupport.h"
#include "VisualHostSupport.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/WinEvent.h"
#include "toolkit/core/KTGlobalData.h"
#include "tests/toolkit/AccessibleVariants.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/diagrams/KTDiagramMessages.h"
#include "toolkit/diagrams/KTTilesColors.h"
#include "toolkit/diagrams/KTWinUITiles.h"
#include "toolkit/visual/KTVisualQueries.h"

using accessibletest::Child;
using accessibletest::Text;
using marlevo::testkit::HeadlessDesktop;

namespace {

// Widths and heights in the expected rectangles follow from this size. Squares repeat every 154
// across and 130 down, and a drawn tile is 10 smaller each way, so the gap sits inside the square.
// With the area's origin at (20, 10), the first tile is 20 to 164 by 10 to 130 and its right-hand
// neighbour starts at 20 + 154 = 174.
const CKTSize kSquare(154, 130);

// A caption button of a fixed size.
class FixedButton : public CKTWinUITilesCaptionButton {
public:
    // The fixed size takes font and image measuring out of the caption bar tests, so expected
    // button edges can be worked out from w and h alone. GetSize ignores the graphics manager it
    // is given.
    FixedButton(double w, double h) : m_size(w, h) {}
    CKTSize GetSize(CKTGraphicsManager*) override { return m_size; }

private:
    CKTSize m_size;
};

// CKTRect takes left, right, top, bottom, so CKTRect(0, 1000, 0, 320) is 1000 wide and 320 high.
// The board gets no owner window here; a test that needs one sets it itself. Tile and caption
// rectangles are worked out later, so call Draw before reading them.
std::unique_ptr<CKTWinUITiles> MakeBoard(const CKTRect& rect, BOOL horizontal = TRUE)
{
    auto board = std::make_unique<CKTWinUITiles>();
    board->SetSquareSize(kSquare);
    board->SetHorizontalLayout(horizontal);
    board->SetRect(rect);
    return board;
}

// The importance is set before the tile joins the board, because the display order is decided from
// the tile's keys at the moment it is added. The returned pointer is for looking at or changing
// the tile; nothing in this file deletes it, nor the caption buttons made with new.
CKTWinUITile* AddTile(CKTWinUITiles& board, int group = 0, DAVI_WINUI_TILE_TYPE type = DAVI_WINUI_TILE_REGULAR,
                      int importance = 0)
{
    auto* tile = new CKTWinUITile("t", type);
    tile->SetImportance(importance);
    board.AddTile(tile, group);
    return tile;
}

// Draws the whole board on a recording manager and returns its log, one line per drawing call in
// the order made. Drawing also brings the layout up to date, which is why several tests call it
// and drop the result. The default clip reaches 10000 units each way, far beyond the boards used
// here.
std::vector<std::string> Draw(CKTWinUITiles& board, const CKTRect& clip = CKTRect(-1e4, 1e4, -1e4, 1e4))
{
    DrawingManager gm;
    board.OnDraw(&gm, clip, CKTBaseVisualObject::kDrawAll);
    return gm.Drawn();
}

// Compares the edges one by one with a tiny tolerance, since they come from double arithmetic. The
// reason text is needed to tell cases apart when one loop checks several rectangles.
void ExpectRect(const CKTRect& actual, const CKTRect& expected, const std::string& why)
{
    EXPECT_NEAR(actual.left, expected.left, 1e-9) << why;
    EXPECT_NEAR(actual.right, expected.right, 1e-9) << why;
    EXPECT_NEAR(actual.top, expected.top, 1e-9) << why;
    EXPECT_NEAR(actual.bottom, expected.bottom, 1e-9) << why;
}

// Keeps the matching lines in log order, so callers may index the result to check what was drawn
// first. Calling rfind with position 0 can match only at the start of the line, which makes it a
// prefix test.
std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& head)
{
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.rfind(head, 0) == 0) found.push_back(line);
    return found;
}

// The colour goes through a COLORREF with 8 bits per channel, so the result carries a small
// rounding error. Compare it with a tolerance, as the derived colour test does with 0.01.
double Lightness(const CKTColor& color)
{
    double h = 0, l = 0, s = 0;
    CKTDrawManager::RgbToHls(color.ToColorRef(), h, s, l);
    return l;
}

// Passing no bits leaves the pixels undefined. That is enough here because the tests check sizes,
// positions and source cells in the log, not pixel content.
CKTImage Bitmap(int width, int height)
{
    return CKTImage(::CreateBitmap(width, height, 1, 32, nullptr), TRUE, TRUE);
}

}  // namespace

// ---- model ----

TEST(KTWinUITilesModel, DisplayOrderByGroupThenImportanceThenInsertion)
{
    CKTWinUITiles board;
    CKTWinUITile* a = AddTile(board, 1, DAVI_WINUI_TILE_REGULAR, 0);
    CKTWinUITile* b = AddTile(board, 0, DAVI_WINUI_TILE_REGULAR, 5);
    CKTWinUITile* c = AddTile(board, 0, DAVI_WINUI_TILE_REGULAR, 2);
    CKTWinUITile* d = AddTile(board, 1, DAVI_WINUI_TILE_REGULAR, 0);
    // Group 0 comes first, with importance 2 before 5, giving c and b. Then come a and d of group
    // 1, whose equal keys keep them in the order they were added.
    const std::vector<CKTWinUITile*> expected = {c, b, a, d};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(board.GetOrderedTile(i), expected[i]) << i;
    // With four tiles the last valid index is 3; one past the end gives null.
    EXPECT_EQ(board.GetOrderedTile(4), nullptr);
}

// Each added tile goes before the first tile of a later group or of the
// same group and greater importance, by the tiles' keys at that moment:
// also after a tile's new importance or group left the order unsorted.
TEST(KTWinUITilesModel, AddingFollowsTheOrderRuleWhileSortedAndAfterKeysChange)
{
    CKTWinUITiles board;
    std::vector<CKTWinUITile*> model;  // the display order by the rule itself
    // Gives the board and the model the same tile. The scan starts at the head and stops at the
    // first tile that must come later; if none does, find_if returns end and the tile is appended.
    // Tiles with equal keys do not stop the scan, so a newcomer lands behind them.
    const auto add = [&](int group, int importance) {
        CKTWinUITile* tile = AddTile(board, group, DAVI_WINUI_TILE_REGULAR, importance);
        auto at = std::find_if(model.begin(), model.end(), [&](const CKTWinUITile* other) {
            return other->GetGroup() > group || (other->GetGroup() == group && other->GetImportance() > importance);
        });
        model.insert(at, tile);
    };
    // ASSERT returns from this lambda alone, so one call reports at most its first mismatch and
    // the test then goes on. The count is checked first, so a lost or extra tile shows up before
    // any index is compared.
    const auto expectModel = [&](const char* when) {
        ASSERT_EQ(board.GetTileCount(), int(model.size())) << when;
        for (int i = 0; i < int(model.size()); ++i) ASSERT_EQ(board.GetOrderedTile(i), model[size_t(i)]) << when << " " << i;
    };
    uint32_t seed = 7;
    // A small generator with a fixed seed, so a failure can be repeated. The multiplication wraps
    // in 32 bits by design. The low 8 bits are shifted out because in a generator of this kind
    // they repeat after short cycles.
    const auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % uint32_t(range));
    };
    for (int i = 0; i < 400; ++i) add(next(6), next(4));
    expectModel("sorted");
    // The changed tile keeps its place near the head, but its importance now exceeds the generated
    // range of 0 to 3. A later tile of the same group must therefore go in at or before this
    // place, even if tiles of equal or lower importance follow. A search that relied on sorted
    // keys could pick another place.
    model[3]->SetImportance(100);  // now out of order
    // Group -1 is below every generated group, yet the tile stays in the middle of the order. It
    // never stops the scan, so new tiles pass over it.
    model[250]->SetGroup(-1, FALSE);
    for (int i = 0; i < 100; ++i) add(next(6), next(4));
    expectModel("after keys changed");
    board.RemoveAll();
    // The model has to be emptied along with the board, or the old entries would spoil both the
    // expected count and the scan for the next place.
    model.clear();
    for (int i = 0; i < 50; ++i) add(next(3), next(3));
    expectModel("after removing all");
}

TEST(KTWinUITilesModel, BadgeRules)
{
    CKTWinUITile tile;
    tile.SetBadgeNumber(7);
    tile.SetBadgeGlyph(3);
    EXPECT_EQ(tile.GetBadgeNumber(), -1) << "a glyph clears the number";
    tile.SetBadgeNumber(-1);
    EXPECT_EQ(tile.GetBadgeGlyph(), 3) << "no number leaves the glyphs";
    tile.SetCustomBadgeGlyph(1);
    EXPECT_EQ(tile.GetBadgeGlyph(), 3) << "a custom glyph leaves the standard one (it wins when drawn)";
    // Zero is a real badge number, so it clears both glyphs, whereas -1 means no number and clears
    // nothing.
    tile.SetBadgeNumber(0);
    EXPECT_EQ(tile.GetBadgeGlyph(), -1);
    EXPECT_EQ(tile.GetCustomBadgeGlyph(), -1);
}

TEST(KTWinUITilesModel, DerivedColours)
{
    struct Case {
        // White has lightness 1, so the focused border falls to 0.5. Pure blue has lightness 0.5
        // and is raised to 0.97 instead. The two rows thus cover the darkening and the lightening
        // branch.
        CKTColor border;
        double lightness;
        const char* why;
    } cases[] = {
        {CKTColor(1, 1, 1), 0.5, "white: darker by 0.5"},
        {CKTColor(0, 0, 1), 0.97, "blue: lightness 0.97"},
    };
    for (const Case& c : cases) {
        CKTWinUITile tile("t", DAVI_WINUI_TILE_REGULAR, CKTColor(), CKTBrush(), c.border);
        EXPECT_EQ(tile.GetBorderColor(), c.border) << c.why;
        EXPECT_NEAR(Lightness(tile.GetBorderFocusedColor()), c.lightness, 0.01) << c.why;
    }
    CKTWinUITile plain("t", DAVI_WINUI_TILE_REGULAR);
    EXPECT_TRUE(plain.GetBorderFocusedColor().IsEmpty()) << "an empty colour stays empty";

    // The focus brush is the fill's complement: hue turned by 180 degrees.
    CKTWinUITiles board;
    // The variables s and v are shared by all three conversions and overwritten each time. The
    // saturation checked at the end belongs to the last one, the focus brush after the grey fill.
    double fillHue = 0, focusHue = 0, s = 0, v = 0;
    CKTDrawManager::RgbToHsv(board.GetFillBrush().GetColor().ToColorRef(), fillHue, s, v);
    CKTDrawManager::RgbToHsv(board.GetFocusBrush().GetColor().ToColorRef(), focusHue, s, v);
    EXPECT_NEAR(focusHue, fillHue - 180.0, 1.0) << "a hue of 180 or more turns back";
    // Grey has saturation 0, so turning its hue would give the same grey and the focus would not
    // stand out. Setting the fill also renews the focus brush, which is why it can be read at
    // once.
    board.SetFillBrush(CKTBrush(CKTColor(0.5, 0.5, 0.5)));
    CKTDrawManager::RgbToHsv(board.GetFocusBrush().GetColor().ToColorRef(), focusHue, s, v);
    EXPECT_NEAR(s, 0.2, 0.01) << "a grey fill gives saturation 0.2";
}

// A tile's hot fill is its own fill made darker: a new fill gives a new hot fill.
TEST(KTWinUITilesModel, ANewBackgroundGivesANewHotFill)
{
    auto board = MakeBoard(CKTRect(0, 800, 0, 600));
    CKTWinUITile* tile = AddTile(*board);
    tile->SetBackground(CKTBrush(CKTColor(0.8, 0.1, 0.1)));
    // The hot fill is read after a draw both times. The first round is needed so that a red hot
    // fill already exists when the second background arrives.
    Draw(*board);
    ASSERT_FALSE(tile->GetBackgroundHot().IsEmpty());
    EXPECT_GT(tile->GetBackgroundHot().GetColor().r, tile->GetBackgroundHot().GetColor().b) << "a red fill: a red hot fill";
    tile->SetBackground(CKTBrush(CKTColor(0.1, 0.1, 0.8)));
    Draw(*board);
    const CKTColor hot = tile->GetBackgroundHot().GetColor();
    EXPECT_GT(hot.b, hot.r) << "a blue fill: a blue hot fill, not the old red one";
    EXPECT_LT(Lightness(hot), Lightness(CKTColor(0.1, 0.1, 0.8))) << "darker than the fill";
}

TEST(KTWinUITilesModel, TileSizes)
{
    struct Case {
        // Sizes are whole squares, without the gap taken off the drawn rectangle: a wide tile is 2
        // x 154 = 308 across. A large tile is two squares high on a horizontal board but one on a
        // vertical board, so its height is 260 or 130.
        DAVI_WINUI_TILE_TYPE type;
        BOOL horizontal;
        CKTSize size;
    } cases[] = {
        {DAVI_WINUI_TILE_REGULAR, TRUE, {154, 130}},
        {DAVI_WINUI_TILE_WIDE, TRUE, {308, 130}},
        {DAVI_WINUI_TILE_LARGE, TRUE, {308, 260}},
        {DAVI_WINUI_TILE_LARGE, FALSE, {308, 130}},
    };
    for (const Case& c : cases) {
        auto board = MakeBoard(CKTRect(0, 800, 0, 600), c.horizontal);
        CKTWinUITile* tile = AddTile(*board, 0, c.type);
        EXPECT_EQ(tile->GetSize(), c.size) << c.type << " " << c.horizontal;
    }
    CKTWinUITile lone("t", DAVI_WINUI_TILE_LARGE);
    // The square size belongs to the board, so a tile without one has nothing to multiply and
    // reports an empty size.
    EXPECT_EQ(lone.GetSize(), CKTSize()) << "no owner";
    CKTWinUITiles board;
    EXPECT_GT(board.GetSquareSize().cx, 0);
    EXPECT_FALSE(board.SetSquareSize(CKTSize(0, 130))) << "a square must have area";
    EXPECT_FALSE(board.SetSquareSize(CKTSize(154, -1)));
}

TEST(KTWinUITilesModel, OneBackButtonAtTheHead)
{
    CKTWinUITiles board;
    // An ordinary button is added first, so the back button must be inserted ahead of it rather
    // than appended. The second TRUE must find the existing back button and add no other.
    board.AddCaptionButton(new CKTWinUITilesCaptionButton(5));
    board.SetNavigationBackButton(TRUE);
    board.SetNavigationBackButton(TRUE);
    ASSERT_EQ(board.GetCaptionButtonCount(), 2);
    EXPECT_TRUE(board.GetCaptionButton(0)->IsKindOf(RUNTIME_CLASS(CKTWinUITilesNavigationButton)));
    EXPECT_EQ(board.GetCaptionButton(0)->GetToolTip(), "Back");
    board.SetNavigationBackButton(FALSE);
    ASSERT_EQ(board.GetCaptionButtonCount(), 1);
    // The class passed here is the general caption button, not a navigation button, so the request
    // is refused and the ordinary button stays the only one.
    board.SetNavigationBackButton(TRUE, RUNTIME_CLASS(CKTWinUITilesCaptionButton));
    EXPECT_EQ(board.GetCaptionButtonCount(), 1) << "a class of the wrong kind makes no back button (nor a leak)";
    EXPECT_EQ(board.SetGroupCaption(3, nullptr), nullptr);
    EXPECT_EQ(board.GetGroupCaptionCount(), 0) << "a null caption creates nothing";
}

TEST(KTWinUITilesModel, ImageFadesInOnTheVirtualClock)
{
    HeadlessDesktop desktop;
    struct Case {
        // Here ms is the requested fade time and done the time it really takes. A request of 10 is
        // lifted to 50, while 400 is kept.
        UINT ms;
        DWORD done;
    } cases[] = {{10, 50}, {400, 400}};
    for (const Case& c : cases) {
        CKTWinUITiles board;
        CKTWinUITile* tile = AddTile(board);
        tile->SetImage(Bitmap(4, 4), TRUE, c.ms);
        EXPECT_EQ(tile->GetImageOpacity(), 0.0);
        EXPECT_NEAR(tile->GetLastRequest().seconds, c.done / 1000.0, 1e-9) << "max(50, ms)";
        // Time must move in steps with the messages pumped after each, because advancing the clock
        // does not by itself run the animation. The loop goes 200 ms past the end, for example 10
        // steps of 25 for the 50 ms fade, to show that the opacity stays at 1.
        for (DWORD t = 0; t < c.done + 200; t += 25) {
            HeadlessDesktop::AdvanceTime(25);
            marlevo::testkit::PumpUntilIdle();
        }
        EXPECT_DOUBLE_EQ(tile->GetImageOpacity(), 1.0) << c.ms;
    }
}

// ---- layout ----

TEST(KTWinUITilesLayout, ColumnsRowsAndWideTiles)
{
    struct Case {
        // The area's height is the bottom less 10 at each end. At 320 it is 300, room for two rows
        // of 130; at 270 it is 250, which holds one. With two rows, tiles fill a column two
        // squares wide, side by side and then down. With one row they simply run on to the right.
        double bottom;
        std::vector<DAVI_WINUI_TILE_TYPE> types;
        std::vector<CKTRect> rects;
        const char* why;
    } cases[] = {
        {320, {DAVI_WINUI_TILE_REGULAR, DAVI_WINUI_TILE_REGULAR, DAVI_WINUI_TILE_REGULAR},
         {{20, 164, 10, 130}, {174, 318, 10, 130}, {20, 164, 140, 260}}, "a 300-high area: two-square columns"},
        {270, {DAVI_WINUI_TILE_REGULAR, DAVI_WINUI_TILE_REGULAR, DAVI_WINUI_TILE_REGULAR},
         {{20, 164, 10, 130}, {174, 318, 10, 130}, {328, 472, 10, 130}}, "250 high: a single row"},
        {320, {DAVI_WINUI_TILE_REGULAR, DAVI_WINUI_TILE_WIDE},
         {{20, 164, 10, 130}, {20, 318, 140, 260}}, "a wide tile starts the next row of its column"},
        {320, {DAVI_WINUI_TILE_LARGE, DAVI_WINUI_TILE_REGULAR},
         {{20, 318, 10, 260}, {328, 472, 10, 130}}, "a large tile fills its column"},
    };
    for (const Case& c : cases) {
        auto board = MakeBoard(CKTRect(0, 1000, 0, c.bottom));
        for (DAVI_WINUI_TILE_TYPE type : c.types) AddTile(*board, 0, type);
        Draw(*board);
        for (std::size_t i = 0; i < c.rects.size(); ++i)
            ExpectRect(board->GetOrderedTile(static_cast<int>(i))->GetRect(), c.rects[i],
                       std::string(c.why) + " tile " + std::to_string(i));
    }
}

TEST(KTWinUITilesLayout, VerticalRowsWrapOnlyWhenNotEmpty)
{
    // Two squares fit across 400. A third tile would span 328 to 472, past the right edge, so it
    // starts the next row at 10 + 130 = 140.
    auto board = MakeBoard(CKTRect(0, 400, 0, 600), FALSE);
    for (int i = 0; i < 3; ++i) AddTile(*board);
    Draw(*board);
    ExpectRect(board->GetOrderedTile(1)->GetRect(), CKTRect(174, 318, 10, 130), "fits beside");
    ExpectRect(board->GetOrderedTile(2)->GetRect(), CKTRect(20, 164, 140, 260), "wraps");

    // A wide tile ends at 318 on a board 300 wide. Moving it to another row would not help, and
    // wrapping from an empty row could go on without end, so it is placed where it is.
    auto narrow = MakeBoard(CKTRect(0, 300, 0, 600), FALSE);
    AddTile(*narrow, 0, DAVI_WINUI_TILE_WIDE);
    Draw(*narrow);
    ExpectRect(narrow->GetOrderedTile(0)->GetRect(), CKTRect(20, 318, 10, 130), "too wide, but the row was empty");
}

TEST(KTWinUITilesLayout, GroupCaptionsAndBoxes)
{
    auto board = MakeBoard(CKTRect(0, 1000, 0, 320));
    board->SetGroupCaption(0, "Zero");
    // Group 0 has a caption but no tile yet, so it takes no space and its caption gets a null
    // rectangle. Group 1 can then start at the origin.
    AddTile(*board, 1);
    CKTWinUITilesGroupCaption* caption = board->SetGroupCaption(1, "One", CKTColor(), TRUE);
    ASSERT_NE(caption, nullptr);
    Draw(*board);
    EXPECT_TRUE(board->FindGroupCaption(0)->GetRect().IsNull()) << "no tile in group 0";
    const double ch = caption->GetRect().Height();
    ASSERT_GT(ch, 0);
    ExpectRect(caption->GetRect(), CKTRect(20, 164, 10, 10 + ch), "group 1 starts at the area's origin");
    ExpectRect(board->GetOrderedTile(0)->GetRect(), CKTRect(20, 164, 20 + ch, 140 + ch), "below its caption");

    // Two tiles in group 0 fill the column from 20 to 20 + 308 = 328. The gap between groups is 4
    // x 10, which puts group 1 at 368.
    AddTile(*board, 0);
    AddTile(*board, 0);
    Draw(*board);
    ExpectRect(caption->GetRect(), CKTRect(368, 512, 10, 10 + ch), "after group 0 and 4 hm");
    ExpectRect(caption->GetGroupRect(), CKTRect(368, 512, 10, 140 + ch), "the box: caption and tiles");
}

TEST(KTWinUITilesLayout, CaptionBarAndButtons)
{
    auto board = MakeBoard(CKTRect(0, 200, 0, 300));
    auto* button = new FixedButton(60, 40);
    board->AddCaptionButton(button);
    Draw(*board);
    // The bar is as high as the tallest button plus 10, so 40 gives 50. The button ends 1 short of
    // the right edge: 200 - 1 = 199, and 199 - 60 = 139. Centring leaves (50 - 40) / 2 = 5 above
    // it, and the tiles begin another 10 below the bar.
    ExpectRect(board->GetCaptionRect(), CKTRect(0, 200, 0, 50), "40 + vm");
    ExpectRect(button->GetRect(), CKTRect(139, 199, 5, 45), "right-aligned, centred");
    EXPECT_EQ(board->GetTilesRect().top, 60);
    EXPECT_TRUE(board->GetScrollBar().GetRect().IsNull()) << "no tiles, no scroll bar";

    auto crowded = MakeBoard(CKTRect(0, 200, 0, 300));
    // Right-aligned, this button would start at 199 - 150 = 49, while the back button reaches to
    // 54. The back button keeps its place and the other gets a null rectangle, which means it is
    // not shown.
    auto* wide = new FixedButton(150, 20);
    crowded->AddCaptionButton(wide);
    crowded->SetNavigationBackButton(TRUE);
    Draw(*crowded);
    ExpectRect(crowded->GetCaptionButton(0)->GetRect(), CKTRect(20, 54, 5, 39), "the back button");
    EXPECT_TRUE(wide->GetRect().IsNull()) << "it would overlap the back button";
}

TEST(KTWinUITilesLayout, WheelScrollsByLines)
{
    // The desktop, then the host window, then the board are declared in this order so that they
    // are destroyed in reverse. The board is thus gone before its owner window.
    HeadlessDesktop desktop;
    ReportingHost host({}, 400, 320);
    auto board = MakeBoard(CKTRect(0, 400, 0, 320));
    board->SetOwnerWnd(host.host());
    for (int i = 0; i < 20; ++i) AddTile(*board);
    Draw(*board);
    ASSERT_FALSE(board->GetScrollBar().GetRect().IsEmpty());
    const double left = board->GetOrderedTile(0)->GetRect().left;
    // A wheel notch is 120, so -360 is three lines of one square each and the content moves left.
    // The rectangles move at once, so no redraw is needed before reading them.
    EXPECT_TRUE(board->OnMouseWheel(CKTPoint(), -360));
    EXPECT_DOUBLE_EQ(board->GetOrderedTile(0)->GetRect().left, left - 3 * 154) << "three lines forward";
    // A delta of 60 is half a notch and would divide down to zero; it still counts as one line,
    // leaving two of the three.
    EXPECT_TRUE(board->OnMouseWheel(CKTPoint(), 60));
    EXPECT_DOUBLE_EQ(board->GetOrderedTile(0)->GetRect().left, left - 2 * 154) << "a small delta is one line";

    auto few = MakeBoard(CKTRect(0, 400, 0, 320));
    AddTile(*few);
    Draw(*few);
    EXPECT_FALSE(few->OnMouseWheel(CKTPoint(), -120)) << "everything fits";
}

TEST(KTWinUITilesLayout, DpiFactorSurvivesZoom)
{
    auto board = MakeBoard(CKTRect(0, 800, 0, 600));
    // 144 DPI is 1.5 times 96, so the square of 154 x 130 becomes 231 x 195. The scale ratio
    // multiplies on top of that: 2 gives 462 x 390. Going back to ratio 1 must undo only the zoom,
    // not the factor of 1.5.
    board->OnDpiChanged(144);
    board->SetDPI(144);
    EXPECT_EQ(board->GetSquareSize(), CKTSize(231, 195));
    board->SetScaleRatio(CKTSize(2, 2));
    EXPECT_EQ(board->GetSquareSize(), CKTSize(462, 390));
    board->SetScaleRatio(CKTSize(1, 1));
    EXPECT_EQ(board->GetSquareSize(), CKTSize(231, 195)) << "scale 1 keeps the DPI factor";
    EXPECT_DOUBLE_EQ(board->GetHorzMargin(), 15);
    EXPECT_DOUBLE_EQ(board->GetCornerRadius(), 30);
}

// A radius given to the rounded shapes is the one a DPI change scales.
TEST(KTWinUITilesLayout, AGivenCornerRadiusSurvivesADpiChange)
{
    auto board = MakeBoard(CKTRect(0, 800, 0, 600));
    board->SetRoundedShapes(TRUE, 8);
    EXPECT_DOUBLE_EQ(board->GetCornerRadius(), 8);
    board->OnDpiChanged(144);
    board->SetDPI(144);
    // 8 x 1.5 = 12. The default radius would have given 30, so this also shows that the given
    // radius replaced the default as the base for scaling.
    EXPECT_DOUBLE_EQ(board->GetCornerRadius(), 12);
}

// Bringing a tile into view scrolls toward it, backward too; on a board
// narrower than a tile the tile is shown from its start.
TEST(KTWinUITilesLayout, EnsureVisibleScrollsTowardTheTileAndStopsAtItsStart)
{
    HeadlessDesktop desktop;
    ReportingHost host({}, 400, 320);
    // At 400 a tile of width 144 fits into the view, while at 100 it cannot, whatever the scroll
    // position.
    for (const double width : {400.0, 100.0}) {
        auto board = MakeBoard(CKTRect(0, width, 0, 320));
        board->SetOwnerWnd(host.host());
        for (int i = 0; i < 20; ++i) AddTile(*board);
        Draw(*board);
        const CKTRect area = board->GetTilesRect();
        // The indexes jump to and fro so that scrolling is needed in both directions, ending with
        // the last tile and then the very first.
        for (const int index : {15, 2, 19, 0}) {
            CKTWinUITile* tile = board->GetOrderedTile(index);
            board->EnsureVisible(tile);
            const CKTRect& r = tile->GetRect();
            EXPECT_GE(r.left, area.left) << width << " tile " << index;
            EXPECT_LE(r.left, area.right) << width << " tile " << index;
            // The right edge is checked only if the tile fits. For a wider tile, both edges cannot
            // be inside, and its start takes precedence.
            if (r.Width() <= area.Width()) EXPECT_LE(r.right, area.right) << width << " tile " << index;
        }
    }
}

// ---- drawing ----

TEST(KTWinUITilesDraw, ContentBoxes)
{
    struct Case {
        const char* header;
        const char* text;
        int image;  // side of a square image, 0 none
        int badge;
        // The prefixes stop before coordinates that the case does not fix. Texts start 15 inside
        // the tile, at 20 + 15 = 35. Beside a 20 wide image they start at 35 + 20 + 15 = 70. A
        // covering image is drawn from the tile's corner at full size, and the texts return to 35.
        std::vector<std::string> expected;  // DrawText and DrawImage lines, in order, by prefix
        const char* why;
    } cases[] = {
        {"Head", "body", 20, -1,
         {"DrawImage (35,", "DrawText \"t\" [35,114", "DrawText \"Head\" [70,15", "DrawText \"body\" [70,37"},
         "a small image left of the texts"},
        {"Head", "body", 400, -1,
         {"DrawImage (20,10) 400x400", "DrawText \"t\"", "DrawText \"Head\" [35,15", "DrawText \"body\" [35,37"},
         "a large image covers the tile"},
        {"", "body", 0, -1, {"DrawText \"t\"", "DrawText \"body\" [35,25"}, "no header: text 2 vp below the top"},
        {"Head", "", 0, 0, {"DrawText \"t\" [35,", "DrawText \"Head\" [35,15 149,", "DrawText \"0\""},
         "no image, no text: the header takes the content area"},
    };
    for (const Case& c : cases) {
        auto board = MakeBoard(CKTRect(0, 1000, 0, 320));
        CKTWinUITile* tile = AddTile(*board);
        tile->SetHeader(c.header);
        tile->SetText(c.text);
        // The tile's default border colour is empty and draws nothing, so the border check below
        // needs a colour of its own.
        tile->SetBorderColor(CKTColor(1, 0, 0));
        if (c.image > 0) tile->SetImage(Bitmap(c.image, c.image));
        // A badge of -1 draws nothing, while 0 draws the text "0", as the last case expects.
        tile->SetBadgeNumber(c.badge);
        std::vector<std::string> drawn;
        for (const std::string& line : Draw(*board))
            if (line.rfind("DrawText", 0) == 0 || line.rfind("DrawImage", 0) == 0) drawn.push_back(line);
        // The count is asserted first, both to catch an unexpected extra line and because the loop
        // below indexes the expected list by the drawn lines.
        ASSERT_EQ(drawn.size(), c.expected.size()) << c.why;
        for (std::size_t i = 0; i < drawn.size(); ++i)
            EXPECT_EQ(drawn[i].rfind(c.expected[i], 0), 0u) << c.why << ": " << drawn[i];
        const auto borders = Starting(Draw(*board), "DrawRectangle");
        EXPECT_EQ(borders.size(), c.image >= 400 ? 0u : 1u) << c.why << ": no border over a covering image";
    }
}

TEST(KTWinUITilesDraw, BadgeGlyphs)
{
    auto board = MakeBoard(CKTRect(0, 1000, 0, 320));
    // The requested size makes the standard strip 150 x 15, that is, ten square cells. Glyph n is
    // taken from x = 15n, so glyph 9 covers 135 to 150 and glyph 10 would start just past the end.
    const_cast<CKTImage&>(board->GetBadgeGlyphs()).SetRequestedSize(CKTSize(150, 15));
    CKTWinUITile* tile = AddTile(*board);
    tile->SetBadgeGlyph(9);
    std::vector<std::string> images = Starting(Draw(*board), "DrawImage");
    ASSERT_EQ(images.size(), 1u);
    EXPECT_NE(images[0].find("15x15"), std::string::npos) << images[0];
    EXPECT_NE(images[0].find("src=[135,0 150,15]"), std::string::npos) << images[0];

    tile->SetBadgeGlyph(10);
    board->SetDirty();
    EXPECT_TRUE(Starting(Draw(*board), "DrawImage").empty()) << "a cell beyond the strip is not drawn";

    // This strip holds two cells, so 1 is the last valid custom index.
    board->SetCustomBadgeGlyphs(Bitmap(30, 15));
    tile->SetBadgeGlyph(2);
    tile->SetCustomBadgeGlyph(1);
    images = Starting(Draw(*board), "DrawImage");
    ASSERT_EQ(images.size(), 1u);
    EXPECT_NE(images[0].find("src=[15,0 30,15]"), std::string::npos) << "the custom glyph wins: " << images[0];
    // The standard glyph 2 is still set and would fit its own strip. An out-of-range custom glyph
    // therefore hides the badge rather than falling back to the standard one.
    tile->SetCustomBadgeGlyph(2);
    EXPECT_TRUE(Starting(Draw(*board), "DrawImage").empty()) << "nor beyond a custom strip";
}

TEST(KTWinUITilesDraw, BordersSelectionAndClips)
{
    auto board = MakeBoard(CKTRect(0, 1000, 0, 320));
    CKTWinUITile* plain = AddTile(*board);
    CKTWinUITile* own = AddTile(*board);
    own->SetBorderColor(CKTColor(0, 0, 1));
    board->SelectObject(own);
    const std::vector<std::string> drawn = Draw(*board);
    const auto borders = Starting(drawn, "DrawRectangle");
    ASSERT_EQ(borders.size(), 2u) << "the default tile border is empty: only the own tile's border and focus";
    // The second tile spans 174 to 318 by 10 to 130. Its border lies 1 inside that and the focus
    // rectangle 3 inside, so the two do not cover each other. The log prints left,top
    // right,bottom, unlike the argument order of CKTRect.
    EXPECT_EQ(borders[0].rfind("DrawRectangle [175,11 317,129]", 0), 0u) << borders[0];
    EXPECT_EQ(borders[1].rfind("DrawRectangle [177,13 315,127]", 0), 0u) << "focus inset by t more: " << borders[1];
    EXPECT_EQ(Starting(drawn, "SetClip").size(), Starting(drawn, "ReleaseClip").size()) << "clips balanced";
    (void)plain;
}

TEST(KTWinUITilesDraw, CaptionTextNeedsRoom)
{
    auto board = MakeBoard(CKTRect(0, 200, 0, 300));
    board->SetCaption("Start");
    // Right-aligned at 199, a button 199 wide begins at 0 and uses up the whole width of the bar.
    board->AddCaptionButton(new FixedButton(199, 30));
    std::vector<std::string> texts = Starting(Draw(*board), "DrawText \"Start\"");
    EXPECT_TRUE(texts.empty()) << "the button leaves the caption no width";
    auto roomy = MakeBoard(CKTRect(0, 600, 0, 300));
    roomy->SetCaption("Start");
    EXPECT_EQ(Starting(Draw(*roomy), "DrawText \"Start\"").size(), 1u);
}

TEST(KTWinUITilesDraw, ScrolledVerticalBoardKeepsTilesUnderTheCaption)
{
    HeadlessDesktop desktop;
    ReportingHost host({}, 400, 300);
    auto board = MakeBoard(CKTRect(0, 400, 0, 300), FALSE);
    board->SetOwnerWnd(host.host());
    board->SetCaption("Start");
    // Two tiles fit in each row, so twelve make six rows of 130, or 780 in a view 300 high. That
    // leaves enough to scroll for tiles to slide up under the caption bar.
    for (int i = 0; i < 12; ++i) AddTile(*board);
    Draw(*board);
    board->OnMouseWheel(CKTPoint(), -120);
    std::vector<std::string> drawn = Draw(*board);
    // The bar is found in the log by its rectangle, which stays put when the tiles scroll. Tiles
    // are recognised below by their fill colour, #008000.
    const std::string caption = "FillRectangle " + RecordingGraphicsManager::Describe(board->GetCaptionRect());
    const auto fills = Starting(drawn, caption);
    ASSERT_EQ(fills.size(), 1u) << "the caption bar is filled again over the tiles";
    std::size_t captionFill = 0, lastTile = 0;
    // Later entries overwrite earlier ones, so the loop ends with the last position of each kind.
    // What is drawn later covers what was drawn before.
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (drawn[i].rfind(caption, 0) == 0) captionFill = i;
        if (drawn[i].rfind("FillRectangle", 0) == 0 && drawn[i].find("#008000") != std::string::npos) lastTile = i;
    }
    EXPECT_GT(captionFill, lastTile) << "the caption bar covers scrolled tiles";
}

// ---- accessibility ----

TEST(KTWinUITilesAccess, ChildIdsRolesAndFocus)
{
    HeadlessDesktop desktop;
    ReportingHost host({}, 800, 320);
    auto board = MakeBoard(CKTRect(0, 800, 0, 320));
    board->SetOwnerWnd(host.host());
    CKTWinUITile* tiles[3] = {AddTile(*board), AddTile(*board), AddTile(*board)};
    CKTWinUITile* hidden = AddTile(*board);
    hidden->SetVisible(FALSE);
    Draw(*board);
    long count = 0;
    ASSERT_EQ(board->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 4) << "the scroll bar and three tiles";
    // Child 0 is the board and 1 the scroll bar. Visible tiles follow from the last drawn to the
    // first, so tiles[2], tiles[1] and tiles[0] are 2, 3 and 4. The hidden tile is not counted and
    // gets 0, the value for no child.
    EXPECT_EQ(board->GetAccChildID(tiles[2]), 2) << "the last drawn comes first";
    EXPECT_EQ(board->GetAccChildID(tiles[0]), 4);
    EXPECT_EQ(board->GetAccChildID(hidden), 0);

    BSTR text = nullptr;
    ::SetWindowTextA(host.hostHwnd(), "");
    EXPECT_EQ(board->get_accName(Child(0), &text), S_OK);
    EXPECT_EQ(Text(text), "WinUITiles");
    EXPECT_EQ(board->get_accDescription(Child(0), &text), S_OK);
    EXPECT_EQ(Text(text), "WinUITiles Table");
    VARIANT role{};
    ASSERT_EQ(board->get_accRole(Child(0), &role), S_OK);
    EXPECT_EQ(role.lVal, 24);
    ASSERT_EQ(board->get_accRole(Child(3), &role), S_OK);
    EXPECT_EQ(role.lVal, 43);
    EXPECT_EQ(board->get_accState(Child(3), nullptr), E_INVALIDARG) << "a null state output";
    tiles[1]->SetBadgeNumber(4);
    EXPECT_EQ(board->get_accValue(Child(3), &text), S_OK);
    EXPECT_EQ(Text(text), "4");

    // Notifications are switched on just for this step, and events left from earlier calls are
    // cleared first. The flag is global and shared with other tests, so the checks before it is
    // switched off use EXPECT: a failing ASSERT would leave the test with the flag still on.
    globalData.bAccessibility = TRUE;
    marlevo::user::ResetWinEvents();
    EXPECT_EQ(board->accSelect(1, Child(3)), S_OK);
    EXPECT_EQ(board->GetSelected(), tiles[1]);
    const std::vector<marlevo::user::WinEventRecord> events = marlevo::user::TakeWinEvents();
    const marlevo::user::WinEventRecord focus{EVENT_OBJECT_FOCUS, host.hostHwnd(), OBJID_CLIENT, 3};
    EXPECT_NE(std::find(events.begin(), events.end(), focus), events.end()) << "the focus event names the tile";
    globalData.bAccessibility = FALSE;
    VARIANT state{};
    // Read after accSelect, so the expected state is that of the selected tile.
    ASSERT_EQ(board->get_accState(Child(3), &state), S_OK);
    EXPECT_EQ(state.lVal, 0x300006);
    EXPECT_EQ(board->accSelect(0, Child(3)), S_FALSE);
    EXPECT_EQ(board->accSelect(3, Child(3)), S_FALSE);

    // Over a caption that takes no clicks the hit test names nothing.
    board->SetGroupCaption(0, "Plain");
    // The new caption pushes the tiles down, so the layout must be renewed before either rectangle
    // is used for a hit test.
    Draw(*board);
    const CKTWinUITilesGroupCaption* caption = board->FindGroupCaption(0);
    ASSERT_FALSE(caption->GetRect().IsEmpty());
    // accHitTest takes screen coordinates while the board's rectangles are in client coordinates,
    // hence the conversion. Dropping the fraction of a centre point keeps it well inside its
    // rectangle.
    POINT screen{static_cast<LONG>(caption->GetRect().CenterPoint().x),
                 static_cast<LONG>(caption->GetRect().CenterPoint().y)};
    ::ClientToScreen(host.hostHwnd(), &screen);
    VARIANT hit{};
    ASSERT_EQ(board->accHitTest(screen.x, screen.y, &hit), S_OK);
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, 0);
    const CKTPoint tileCentre = tiles[0]->GetRect().CenterPoint();
    screen = POINT{static_cast<LONG>(tileCentre.x), static_cast<LONG>(tileCentre.y)};
    ::ClientToScreen(host.hostHwnd(), &screen);
    ASSERT_EQ(board->accHitTest(screen.x, screen.y, &hit), S_OK);
    EXPECT_EQ(hit.lVal, board->GetAccChildID(tiles[0]));
}

TEST(KTWinUITilesDraw, TheLooksColours)
{
    // A look's colours give the board its fill, tile border and text.
    class HotBorderLook : public CKTVisualQueries {
    public:
        bool GetTilesColors(CKTTilesColors& colors) override
        {
            colors.m_brBackground = CKTBrush(CKTColor(0.2, 0.2, 0.2));
            colors.m_brTileFace = CKTBrush(CKTColor(0.3, 0.3, 0.3));
            colors.m_brHighlight = CKTBrush(CKTColor(0.4, 0.4, 0.4));
            colors.m_clrText = CKTColor(1, 1, 1);
            colors.m_clrBorder = CKTColor(1, 1, 0);
            colors.m_clrFocus = CKTColor(0, 1, 1);
            return true;
        }
    } look;
    // The look is a local object, so the former queries must be put back before it goes out of
    // scope. That happens right after the board has taken on the style. The draws below still show
    // the look's colours, so the board has to keep them from that moment and must not ask again
    // when drawing.
    CKTVisualQueries& saved = KTGetVisualQueries();
    KTSetVisualQueries(&look);
    auto board = MakeBoard(CKTRect(0, 1000, 0, 320));
    board->SetVisualManagerStyle(TRUE);
    KTSetVisualQueries(&saved);
    CKTWinUITile* tile = AddTile(*board);
    EXPECT_NE(Starting(Draw(*board), "DrawRectangle")[0].find("#FFFF00"), std::string::npos) << "the look's border";
    // The tile's rectangle comes from the draw just above; without it there would be no centre to
    // move the mouse to.
    board->OnMouseMove(tile->GetRect().CenterPoint());
    ASSERT_EQ(board->GetHighlighted(), tile);
    const std::vector<std::string> hot = Draw(*board);
    EXPECT_NE(Starting(hot, "DrawRectangle")[0].find("#FFFF00"), std::string::npos) << "hot: the look's hot border";
    // The highlight of 0.4 becomes 0.4 x 255 = 102, or 66 in hex, for each channel. The tile face
    // is the second fill in the log.
    EXPECT_NE(Starting(hot, "FillRectangle")[1].find("#666666"), std::string::npos) << "hot: the look's hot face";
    EXPECT_TRUE(board->GetFillBrush().GetColor() == CKTColor(0.2, 0.2, 0.2)) << "the look's fill";
}
