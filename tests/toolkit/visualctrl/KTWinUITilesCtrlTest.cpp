// The tile board in its control window, driven by scripted input on the
// headless desktop: clicks, drags into another group, auto-scroll, Escape,
// the keyboard, and views opened in place of the tiles; and the pictures of
// a horizontal and a vertical board and of a board with an open view (GDI
// back end, 96 and 144 DPI; fills exact, edges and text within 2 levels).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TileBoardFixture.h"
#include "platform/testkit/InputScript.h"
#include "platform/user/Inject.h"
#include "toolkit/visualctrl/KTVisualContainerCtrl.h"

namespace {

using marlevo::testkit::ClickAt;
using marlevo::testkit::Drag;
using marlevo::testkit::PressChord;
using marlevo::testkit::PressKey;

// A view class whose window can never be made.
class FailingViewCtrl : public CKTVisualCtrl {
    DECLARE_DYNCREATE(FailingViewCtrl)

public:
    // Answers FALSE without calling the base, so the object can be created from its run-time class
    // but never gets a window. That takes the board past creating the object and into the failure
    // of its window.
    BOOL Create(const CRect&, CWnd*, UINT, DWORD, CCreateContext*) override { return FALSE; }
};
IMPLEMENT_DYNCREATE(FailingViewCtrl, CKTVisualCtrl)

std::vector<std::string> TileNames(CKTWinUITiles& board)
{
    std::vector<std::string> names;
    // GetOrderedTile answers null past the last tile, which ends the walk. The order is the
    // board's own, which a drop changes, while the fixture's tiles array keeps its positions.
    for (int i = 0; board.GetOrderedTile(i) != nullptr; ++i)
        names.push_back(static_cast<LPCSTR>(board.GetOrderedTile(i)->GetName()));
    return names;
}

}  // namespace

TEST(KTWinUITilesCtrl, ClicksOnTilesAndCaptions)
{
    TileBoardFixture f(640, 300);
    f.BuildScene();
    // With dragging allowed, a press followed by a small move could become either a drag or a
    // click, which the last part of this test tells apart.
    f.board().SetTilesDragAndDrop(TRUE);
    f.Paint();
    ClickAt(f.Centre(f.board().FindGroupCaption(3)));
    EXPECT_TRUE(f.Names().empty()) << "a plain caption takes the click and reports nothing";
    ClickAt(f.Centre(f.board().FindGroupCaption(2)));
    // Names() hands over the reports so far and empties the list. The count of exactly 1 after the
    // short drag below relies on that.
    EXPECT_EQ(f.Names(), std::vector<std::string>{"GROUP"});
    const POINT mail = f.Centre(f.tiles[0]);
    // The pointer moves 3 pixels across and 2 down before the release, too little to start a drag.
    Drag(mail, {{mail.x + 3, mail.y + 2}});
    PumpTranslated();
    ASSERT_EQ(f.reports.size(), 1u) << "a small move inside the tile is a click";
    // The report carries the clicked tile's address in lParam, so the host can tell which tile it
    // was.
    EXPECT_EQ(f.reports[0].lParam, reinterpret_cast<LPARAM>(f.tiles[0]));
    f.reports.clear();
}

TEST(KTWinUITilesCtrl, DraggedTileJoinsTheGroupItIsDroppedIn)
{
    // Both rows drop Music on News in group 1, 20 units to either side of its centre. Only the
    // side decides whether it lands before or after News.
    struct Case {
        double offset;  // from the target tile's centre, along x
        std::vector<std::string> order;
        const char* why;
    } cases[] = {
        {-20, {"Mail", "Music", "News", "Photos", "Weather"}, "left of the centre: before the tile"},
        {+20, {"Mail", "News", "Music", "Photos", "Weather"}, "right of the centre: after it"},
    };
    for (const Case& c : cases) {
        TileBoardFixture f(640, 300);
        f.BuildScene();
        f.board().SetTilesDragAndDrop(TRUE);
        f.Paint();
        CKTWinUITile* music = f.tiles[3];
        CKTWinUITile* news = f.tiles[1];
        const POINT from = f.Centre(music);
        const CKTPoint centre = news->GetRect().CenterPoint();
        // The tile's rectangle is in board coordinates, while injected input takes screen pixels,
        // hence the conversion after the offset is added.
        const POINT to = f.Screen(CKTPoint(centre.x + c.offset, centre.y));
        // The first point is 10 pixels away, enough to turn the press into a drag. The second is
        // halfway across at the target's height, and the last is the drop point.
        Drag(from, {{from.x - 10, from.y}, {(from.x + to.x) / 2, to.y}, to});
        PumpTranslated();
        // The drop changes the tile's group as well as its place: Music takes group 1 from the
        // tile it was dropped beside.
        EXPECT_EQ(music->GetGroup(), 1) << c.why;
        EXPECT_EQ(TileNames(f.board()), c.order) << c.why;
        EXPECT_TRUE(f.Names().empty()) << "a drop is no click";
    }
}

TEST(KTWinUITilesCtrl, DragPastTheEdgeScrollsAndEscapeCancels)
{
    TileBoardFixture f(400, 300);
    f.board().SetSquareSize(CKTSize(90, 70));
    // Sixty tiles cannot fit in a board 400 wide, so a scroll bar must appear. Without it there
    // would be nothing to scroll, which is why its rectangle is asserted first.
    for (int i = 0; i < 60; ++i) f.Tile("T", 0);
    f.board().SetTilesDragAndDrop(TRUE);
    f.Paint();
    ASSERT_FALSE(f.board().GetScrollBar().GetRect().IsEmpty());
    const POINT from = f.Centre(f.tiles[0]);
    // The press is injected by hand because Drag ends with a release, and this test needs the
    // button held while it watches the scroll offset and then cancels.
    marlevo::user::InjectMouseMove(from);
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    PumpTranslated();
    double previous = f.board().GetScrollBar().GetOffset();
    for (int step = 1; step <= 3; ++step) {
        // The board is 400 wide, so 420 lies 20 past its right edge. Adding the step gives 421,
        // 422 and 423, a new position each time, and the offset must grow strictly with each.
        marlevo::user::InjectMouseMove({f.Screen(CKTPoint(420, 100)).x + step, from.y});
        PumpTranslated();
        EXPECT_GT(f.board().GetScrollBar().GetOffset(), previous) << "every move past the right edge scrolls";
        previous = f.board().GetScrollBar().GetOffset();
    }
    EXPECT_TRUE(f.board().IsDragging());
    // The key is passed to the board directly so that its answer can be read; injected input would
    // give no return value.
    EXPECT_FALSE(f.board().OnKeyboardDown(VK_ESCAPE, 1, 0)) << "Escape cancels and answers FALSE";
    EXPECT_FALSE(f.board().IsDragging());
    // The button comes up only after the cancel. This late release must count neither as a drop
    // nor as a click, as the unchanged first tile and the empty reports show.
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    PumpTranslated();
    EXPECT_EQ(f.tiles[0], f.board().GetOrderedTile(0)) << "nothing moved";
    EXPECT_TRUE(f.Names().empty());
}

TEST(KTWinUITilesCtrl, KeyboardWalksTheItems)
{
    TileBoardFixture f(640, 300);
    f.BuildScene();
    // The button must exist before the table below is built, because the table stores its pointer
    // as an expected selection.
    f.board().AddCaptionButton(new CKTWinUITilesCaptionButton(7));
    f.board().GetCaptionButton(0)->SetName("Sort");
    f.Paint();
    // Injected keys go to the window with the focus, so the control must have it before the walk
    // begins.
    f.ctrl.SetFocus();
    CKTWinUITiles& board = f.board();
    // The steps form one walk: each starts from the selection the step before left, so adding or
    // reordering a row changes what the later rows expect.
    struct Step {
        UINT modifiers;
        BYTE key;
        CKTWinUIBaseObject* expected;
        const char* why;
    } steps[] = {
        {0, VK_TAB, f.tiles[0], "nothing selected: the first tile"},
        {0, VK_RIGHT, f.tiles[1], "the neighbour to the right"},
        {0, VK_TAB, board.FindGroupCaption(2), "the next group's clickable caption"},
        {0, VK_TAB, f.tiles[2], "its first tile"},
        {0, VK_TAB, board.GetCaptionButton(0), "no clickable caption for group 3: the last caption button"},
        {0, VK_TAB, board.FindGroupCaption(2), "no earlier button: the first group caption, clickable"},
        {marlevo::testkit::kChordShift, VK_TAB, f.tiles[0], "Shift+Tab from a caption: the group before's first tile"},
        {0, VK_END, f.tiles[4], "End: the last tile"},
        {0, VK_LEFT, f.tiles[2], "Left from the large tile's upper row: the wide tile"},
    };
    for (const Step& step : steps) {
        if (step.modifiers != 0)
            PressChord(step.modifiers, step.key);
        else
            PressKey(step.key);
        PumpTranslated();
        EXPECT_EQ(board.GetSelected(), step.expected) << step.why;
    }
    TileBoardFixture lone(640, 300);
    lone.Tile("Only", 0);
    lone.Paint();
    // With one tile and no clickable caption, the first Tab selects the tile and answers TRUE.
    // After that neither Tab nor an arrow finds a target, and FALSE tells the caller the key was
    // not used.
    EXPECT_TRUE(lone.board().OnKeyboardDown(VK_TAB, 1, 0));
    EXPECT_FALSE(lone.board().OnKeyboardDown(VK_TAB, 1, 0)) << "nothing to go to";
    EXPECT_FALSE(lone.board().OnKeyboardDown(VK_RIGHT, 1, 0)) << "no neighbour";
}

TEST(KTWinUITilesCtrl, ViewsOpenInPlaceOfTheTiles)
{
    TileBoardFixture f(640, 300);
    f.BuildScene();
    CKTWinUITile* photos = f.tiles[2];
    photos->SetView(RUNTIME_CLASS(CKTVisualContainerCtrl), 0, "Holiday");
    f.Paint();
    f.board().SelectObject(photos);
    ClickAt(f.Centre(photos));
    PumpTranslated();
    ASSERT_NE(f.board().GetViewWnd(), nullptr);
    EXPECT_TRUE(::IsWindowVisible(f.board().GetViewWnd()->GetSafeHwnd()));
    // The click that opens a view is reported only as CREATE_VIEW; no click report for the tile
    // comes with it.
    EXPECT_EQ(f.Names(), std::vector<std::string>{"CREATE_VIEW"});
    EXPECT_EQ(f.board().GetCaption(), "Holiday");
    for (CKTWinUITile* tile : f.tiles) EXPECT_FALSE(tile->IsVisible());
    ASSERT_GE(f.board().GetCaptionButtonCount(), 1);
    CKTWinUITilesCaptionButton* back = f.board().GetCaptionButton(0);
    EXPECT_TRUE(back->IsKindOf(RUNTIME_CLASS(CKTWinUITilesNavigationButton)));
    long count = 0;
    f.board().get_accChildCount(&count);
    EXPECT_EQ(f.board().GetAccChildID(back), 3) << "the view is child 2; the items shift by one";

    // The window pointer is kept to show that a second OpenView for the same object does not
    // rebuild the view. The reports were emptied above, so any close or create report would show
    // up.
    CWnd* view = f.board().GetViewWnd();
    f.board().OpenView(photos);
    EXPECT_EQ(f.board().GetViewWnd(), view) << "opening the open view does nothing";
    EXPECT_TRUE(f.Names().empty());

    // The back button came with the view, so the board is painted again before the button's place
    // is read.
    f.Paint();
    ClickAt(f.Centre(back));
    PumpTranslated();
    EXPECT_EQ(f.board().GetViewWnd(), nullptr);
    EXPECT_EQ(f.Names(), std::vector<std::string>{"CLOSE_VIEW"}) << "back closes the view and posts nothing";
    EXPECT_EQ(f.board().GetCaption(), "Start");
    EXPECT_EQ(f.board().GetSelected(), photos);
    for (CKTWinUITile* tile : f.tiles) EXPECT_TRUE(tile->IsVisible());
    // The back button was there only for the view, so it goes when the view closes.
    EXPECT_EQ(f.board().GetCaptionButtonCount(), 0);

    // Now the button is asked for by the application and no view is open. The same kind of button
    // then reports BACK to the host, with no object in lParam.
    f.board().SetNavigationBackButton(TRUE);
    f.Paint();
    // The last click also hit a back button, so a second one soon after could count as a double
    // click. One second is longer than the usual double-click time.
    marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);  // no double click
    ClickAt(f.Centre(f.board().GetCaptionButton(0)));
    PumpTranslated();
    ASSERT_EQ(f.reports.size(), 1u);
    EXPECT_EQ(f.reports[0].name, "BACK");
    EXPECT_EQ(f.reports[0].lParam, 0) << "without a view the back message";
}

// A clickable group caption whose view is open is removed by the host: the
// board lets go of it, and closing the view selects nothing that was freed.
TEST(KTWinUITilesCtrl, ACaptionRemovedWhileItsViewIsOpenIsForgotten)
{
    TileBoardFixture f(640, 300);
    f.BuildScene();
    CKTWinUITilesGroupCaption* media = f.board().FindGroupCaption(2);
    ASSERT_NE(media, nullptr);
    media->SetView(RUNTIME_CLASS(CKTVisualContainerCtrl), 0, "Media");
    f.Paint();
    f.board().SelectObject(media);
    f.board().OpenView(media);
    ASSERT_NE(f.board().GetViewWnd(), nullptr);
    // The caption object is gone after this call, so media must not be used again. The board has
    // to drop both its view object and its selection, which pointed to it.
    EXPECT_EQ(f.board().SetGroupCaption(2, nullptr), nullptr);
    EXPECT_EQ(f.board().GetViewObject(), nullptr);
    EXPECT_EQ(f.board().GetSelected(), nullptr);
    // Closing must still work without the object that opened the view: the window goes and the
    // board's own caption returns, but nothing is selected.
    f.board().CloseView();
    EXPECT_EQ(f.board().GetViewWnd(), nullptr);
    EXPECT_EQ(f.board().GetSelected(), nullptr) << "nothing to select again";
    EXPECT_EQ(f.board().GetCaption(), "Start");
}

// The first class gets as far as Create and fails there; the second is not a window class at all.
// Both must end in the same state.
TEST(KTWinUITilesCtrl, AViewThatCannotBeMadeLeavesTheBoardAsClosingDoes)
{
    struct Case {
        CRuntimeClass* second;
        const char* why;
    } cases[] = {
        {RUNTIME_CLASS(FailingViewCtrl), "a control whose window fails"},
        {RUNTIME_CLASS(CKTWinUITile), "a class that is no window"},
    };
    for (const Case& c : cases) {
        TileBoardFixture f(640, 300);
        f.BuildScene();
        f.tiles[2]->SetView(RUNTIME_CLASS(CKTVisualContainerCtrl));
        f.tiles[3]->SetView(c.second);
        f.Paint();
        f.board().OpenView(f.tiles[2]);
        ASSERT_NE(f.board().GetViewWnd(), nullptr) << c.why;
        // Called only to empty the list, so that the CREATE_VIEW of the first, working view does
        // not reach the final comparison.
        f.Names();
        f.board().OpenView(f.tiles[3]);
        EXPECT_EQ(f.board().GetViewWnd(), nullptr) << c.why;
        EXPECT_EQ(f.board().GetViewObject(), nullptr) << c.why;
        EXPECT_EQ(f.board().GetCaption(), "Start") << c.why;
        EXPECT_EQ(f.board().GetCaptionButtonCount(), 0) << c.why << ": no back button";
        for (CKTWinUITile* tile : f.tiles) EXPECT_TRUE(tile->IsVisible()) << c.why;
        // Opening the second view closes the first before the new one fails. So there is one
        // CLOSE_VIEW and no CREATE_VIEW, and the board shows its tiles again.
        EXPECT_EQ(f.Names(), std::vector<std::string>{"CLOSE_VIEW"}) << c.why;
    }
}

// ---- pictures ----

TEST(KTWinUITilesGolden, HorizontalBoard)
{
    for (int dpi : {96, 144}) {
        // The size grows with the DPI so that the same layout fits: at 144 it is 960 by 450.
        // Multiplying first matters, as 144 / 96 alone is 1 in integers and would leave the size
        // unscaled.
        TileBoardFixture f(640 * dpi / 96, 300 * dpi / 96, dpi);
        f.BuildScene();
        f.tiles[0]->SetImage(TileBoardFixture::Picture());
        auto* button = new CKTWinUITilesCaptionButton(1);
        button->SetName("Sort");
        button->SetDescriptionText("by name");
        f.board().AddCaptionButton(button);
        f.board().SetNavigationBackButton(TRUE);
        f.board().SelectObject(f.tiles[3]);
        EXPECT_TRUE(ControlMatchesGolden(f.ctrl, "tiles_horizontal_" + std::to_string(dpi)));
    }
}

TEST(KTWinUITilesGolden, VerticalBoardWithRoundedShapes)
{
    for (int dpi : {96, 144}) {
        // At 144 DPI this gives 600 by 540. The board is narrower and taller than the horizontal
        // one to suit the vertical layout.
        TileBoardFixture f(400 * dpi / 96, 360 * dpi / 96, dpi);
        f.BuildScene();
        f.board().SetHorizontalLayout(FALSE);
        f.board().SetRoundedShapes(TRUE, 8);
        f.tiles[2]->SetImage(TileBoardFixture::Picture());
        EXPECT_TRUE(ControlMatchesGolden(f.ctrl, "tiles_vertical_" + std::to_string(dpi)));
    }
}

TEST(KTWinUITilesGolden, BoardWithAnOpenView)
{
    for (int dpi : {96, 144}) {
        TileBoardFixture f(480 * dpi / 96, 260 * dpi / 96, dpi);
        f.BuildScene();
        f.tiles[2]->SetView(RUNTIME_CLASS(CKTVisualContainerCtrl), 0, "Photos of the summer");
        f.Paint();
        f.board().OpenView(f.tiles[2]);
        // Messages left over from opening the view are handled before the picture is taken.
        PumpTranslated();
        EXPECT_TRUE(ControlMatchesGolden(f.ctrl, "tiles_view_" + std::to_string(dpi)));
    }
}
