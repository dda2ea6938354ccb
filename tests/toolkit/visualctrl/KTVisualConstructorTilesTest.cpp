// Tile-board records built into a board: tiles and caption buttons of the
// application's own classes, and class names of another kind (a forged
// description) that fall back to the standard item, or to no view.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>

#include "toolkit/diagrams/KTWinUITile.h"
#include "toolkit/diagrams/KTWinUITiles.h"
#include "toolkit/diagrams/KTWinUITilesCaptionButton.h"
#include "toolkit/diagrams/KTWinUITilesNavigationButton.h"
#include "toolkit/visual/description/KTVisualInfoTiles.h"
#include "toolkit/visualctrl/description/KTVisualConstructor.h"

namespace {

using Info = CKTVisualInfo;

// Derived from the standard tile, so a record that names it must produce this class and not the
// standard one.
class AppTile : public CKTWinUITile {
    DECLARE_DYNCREATE(AppTile)
};
IMPLEMENT_DYNCREATE(AppTile, CKTWinUITile)

class AppButton : public CKTWinUITilesCaptionButton {
    // A caption button, not a tile and not a navigation button. It serves as the right class in
    // one test and as the wrong one in two others.
    DECLARE_DYNCREATE(AppButton)
};
IMPLEMENT_DYNCREATE(AppButton, CKTWinUITilesCaptionButton)

class AppBackButton : public CKTWinUITilesNavigationButton {
    // Derived from the navigation button, the one kind of caption button that a board accepts as
    // its back button.
    DECLARE_DYNCREATE(AppBackButton)
};
IMPLEMENT_DYNCREATE(AppBackButton, CKTWinUITilesNavigationButton)

// A class that cannot be made.
class AbstractBackButton : public CKTWinUITilesNavigationButton {
    // DECLARE_DYNAMIC gives the class a name and a base but no creation function. IsDerivedFrom
    // would accept it and CreateObject would return null, so checking the family alone is not
    // enough.
    DECLARE_DYNAMIC(AbstractBackButton)
};
IMPLEMENT_DYNAMIC(AbstractBackButton, CKTWinUITilesNavigationButton)

std::unique_ptr<CKTWinUITiles> Build(const Info::XElementWinUITiles& record)
{
    // The description itself is left empty: everything applied to the board comes from `record`.
    // The board is returned after the constructor object is gone, so the tests look at what was
    // stored in the board.
    Info info;
    auto board = std::make_unique<CKTWinUITiles>();
    CKTVisualConstructor(info).ApplyObject(*board, record);
    return board;
}

// Adds a tile to the record, which holds it from then on; the returned pointer is for further
// changes and must not be deleted. The badge number 4 marks the tile, so a test can tell that its
// data arrived.
Info::XWinUITile* AddTile(Info::XElementWinUITiles& record, const char* className, const char* view = "")
{
    auto* tile = new Info::XWinUITile;
    tile->m_strName = className;
    tile->m_strRTI = className;
    tile->m_strRTIView = view;
    tile->m_nBadgeNumber = 4;
    record.m_arTiles.Add(tile);
    return tile;
}

TEST(KTVisualConstructorTilesTest, ItemClassesAreUsedOnlyForTheirOwnKind)
{
    // Only the first name belongs to a tile class. The others are the application's button, the
    // toolkit's button, a name nobody registered, and CObject, which is a base of tiles and not a
    // kind of tile.
    struct Case {
        const char* className;
        bool own;
    } cases[] = {{"AppTile", true},        {"AppButton", false}, {"CKTWinUITilesCaptionButton", false},
                 {"NoSuchTile", false},    {"CObject", false}};
    for (const Case& c : cases) {
        Info::XElementWinUITiles record;
        AddTile(record, c.className);
        auto board = Build(record);
        ASSERT_EQ(board->GetTileCount(), 1) << c.className;
        CKTWinUITile* tile = board->GetOrderedTile(0);
        EXPECT_EQ(dynamic_cast<AppTile*>(tile) != nullptr, c.own) << c.className;
        // A refused class name costs the tile its class and nothing else: the standard tile built
        // in its place still gets the record's badge number.
        EXPECT_EQ(tile->GetBadgeNumber(), 4) << c.className;
    }
}

TEST(KTVisualConstructorTilesTest, CaptionButtonsTakeTheirOwnClassAndCommand)
{
    Info::XElementWinUITiles record;
    // The second button names a tile class, the reverse of the mismatch above. It must come out as
    // a standard button at its own index and still carry command 300.
    for (const char* className : {"AppButton", "AppTile"}) {
        auto* button = new Info::XWinUICaptionButton;
        button->m_strRTI = className;
        button->m_nCommandID = 300;
        record.m_arCaptionButtons.Add(button);
    }
    auto board = Build(record);
    ASSERT_EQ(board->GetCaptionButtonCount(), 2);
    EXPECT_NE(dynamic_cast<AppButton*>(board->GetCaptionButton(0)), nullptr);
    EXPECT_EQ(dynamic_cast<AppButton*>(board->GetCaptionButton(1)), nullptr);
    EXPECT_EQ(board->GetCaptionButton(1)->GetCommandID(), 300u);
}

TEST(KTVisualConstructorTilesTest, AViewMustBeAWindowClass)
{
    Info::XElementWinUITiles record;
    // The empty class name gives a standard tile. The view name is a class that exists but is a
    // tile and not a window, so the tile is built without a view.
    AddTile(record, "", "AppTile");
    auto board = Build(record);
    EXPECT_EQ(board->GetOrderedTile(0)->GetViewClass(), nullptr);
}

// The back button: the record's class when it is a creatable back-button
// class, else the standard one; a board that has a back button keeps it.
TEST(KTVisualConstructorTilesTest, BackButtonTakesOnlyACreatableBackButtonClass)
{
    // The class is given here as a pointer and not as a name. `own` tells whether the button must
    // be an AppBackButton, and `buttons` how many caption buttons the board ends with, since the
    // back button is one of them.
    struct Case {
        const char* why;
        BOOL shown;
        CRuntimeClass* given;
        bool own;
        int buttons;
    } cases[] = {{"its own class", TRUE, RUNTIME_CLASS(AppBackButton), true, 1},
                 {"a caption button is no back button", TRUE, RUNTIME_CLASS(AppButton), false, 1},
                 {"a class that cannot be made", TRUE, RUNTIME_CLASS(AbstractBackButton), false, 1},
                 {"no class", TRUE, nullptr, false, 1},
                 {"not shown", FALSE, RUNTIME_CLASS(AppBackButton), false, 0}};
    for (const Case& c : cases) {
        Info::XElementWinUITiles record;
        record.m_bHasNavigationBackButton = c.shown;
        record.m_pRTINavigationBackButton = c.given;
        auto board = Build(record);
        EXPECT_EQ(board->HasNavigationBackButton(), c.shown) << c.why;
        ASSERT_EQ(board->GetCaptionButtonCount(), c.buttons) << c.why;
        // A hidden back button leaves the board without caption buttons, so there is none to look
        // at below.
        if (c.buttons == 0) continue;
        CKTWinUITilesCaptionButton* button = board->GetCaptionButton(0);
        EXPECT_TRUE(button->IsKindOf(RUNTIME_CLASS(CKTWinUITilesNavigationButton))) << c.why;
        EXPECT_EQ(dynamic_cast<AppBackButton*>(button) != nullptr, c.own) << c.why;
    }

    Info info;
    CKTWinUITiles board;
    // The board has its standard back button before the record is applied. The record asks for
    // AppBackButton, so a replaced button would show in the cast below and an added one in the
    // count.
    board.SetNavigationBackButton(TRUE);
    Info::XElementWinUITiles record;
    record.m_bHasNavigationBackButton = TRUE;
    record.m_pRTINavigationBackButton = RUNTIME_CLASS(AppBackButton);
    CKTVisualConstructor(info).ApplyObject(board, record);
    ASSERT_EQ(board.GetCaptionButtonCount(), 1) << "one back button, the board's own";
    EXPECT_EQ(dynamic_cast<AppBackButton*>(board.GetCaptionButton(0)), nullptr);
}

}  // namespace
