// Tile-board records built into a board: tiles and caption buttons of the
// application's own classes, and class names of another kind (a forged
// description) that fall back to the standard item, or to no view.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>

#include "toolkit/diagrams/KTWinUITile.h"
#include "toolkit/diagrams/KTWinUITiles.h"
#include "toolkit/diagrams/KTWinUITilesCaptionButton.h"
#include "toolkit/visual/description/KTVisualInfoTiles.h"
#include "toolkit/visualctrl/description/KTVisualConstructor.h"

namespace {

using Info = CKTVisualInfo;

class AppTile : public CKTWinUITile {
    DECLARE_DYNCREATE(AppTile)
};
IMPLEMENT_DYNCREATE(AppTile, CKTWinUITile)

class AppButton : public CKTWinUITilesCaptionButton {
    DECLARE_DYNCREATE(AppButton)
};
IMPLEMENT_DYNCREATE(AppButton, CKTWinUITilesCaptionButton)

std::unique_ptr<CKTWinUITiles> Build(const Info::XElementWinUITiles& record)
{
    Info info;
    auto board = std::make_unique<CKTWinUITiles>();
    CKTVisualConstructor(info).ApplyObject(*board, record);
    return board;
}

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
        EXPECT_EQ(tile->GetBadgeNumber(), 4) << c.className;
    }
}

TEST(KTVisualConstructorTilesTest, CaptionButtonsTakeTheirOwnClassAndCommand)
{
    Info::XElementWinUITiles record;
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
    AddTile(record, "", "AppTile");
    auto board = Build(record);
    EXPECT_EQ(board->GetOrderedTile(0)->GetViewClass(), nullptr);
}

}  // namespace
