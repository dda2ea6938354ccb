/*
 * Checks that a tile board, with its caption buttons, group captions and tiles, survives being
 * written as tagged text and read back. The board is the root: items are added to its three lists
 * and travel inside its text, so one ReadBack covers the board and everything in it. The last test
 * calls FromTag on single tiles to check value ranges and the separation of nested names.
 */
#include <gtest/gtest.h>

#include "ElementRoundTrip.h"

#include "BrushText.h"

#include <memory>

#include "toolkit/visual/description/KTVisualInfoTiles.h"

namespace {

using Info = CKTVisualInfo;

TEST(KTVisualInfoTilesTest, AllDefaultItemsAndTheSquareSizeSurvive)
{
    Info::XElementWinUITiles board;
    // Items made entirely of defaults still have to leave an entry of their own, or the list would
    // shrink on reading; two equal tiles must stay two. The test does not delete what it allocates
    // here: the items are handed over to the board's lists.
    board.m_arCaptionButtons.Add(new Info::XWinUICaptionButton);
    board.m_arGroupCaptions.Add(new Info::XWinUIGroupCaption);
    board.m_arTiles.Add(new Info::XWinUITile);
    board.m_arTiles.Add(new Info::XWinUITile);
    // The fill is emptied on purpose: an empty brush must come back empty and not be replaced by a
    // default fill.
    board.m_brFill = CKTBrush();
    const CString text = Written(board);
    // The square size is written even when it was not changed, and the values read back are
    // compared with what GetDefaultSquareSize reports.
    EXPECT_GE(text.Find("<SQUARE_WIDTH>"), 0);
    auto back = ReadBack(board);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_arCaptionButtons.GetSize(), 1);
    EXPECT_EQ(back->m_arGroupCaptions.GetSize(), 1);
    EXPECT_EQ(back->m_arTiles.GetSize(), 2);
    EXPECT_TRUE(back->m_brFill.IsEmpty());
    double width = 0, height = 0;
    Info::XElementWinUITiles::GetDefaultSquareSize(width, height);
    EXPECT_EQ(back->m_dblSquareWidth, width);
    EXPECT_EQ(back->m_dblSquareHeight, height);
}

TEST(KTVisualInfoTilesTest, BoardAndItemFieldsComeBack)
{
    Info::XElementWinUITiles board;
    board.m_bIsHorizontalLayout = FALSE;
    board.m_bRoundedShapes = TRUE;
    // Margins and square sides get unequal values, 4 and 6, 100 and 80, so that exchanging the
    // horizontal and vertical items is noticed.
    board.m_dblHorzMargin = 4;
    board.m_dblVertMargin = 6;
    board.m_dblSquareWidth = 100;
    board.m_dblSquareHeight = 80;
    board.m_strCaption = "Start <screen>";
    board.m_dblCaptionExtraHeight = 12;
    board.m_clrCaptionForeground = CKTColor(1, 0, 0, 1);
    board.m_bTilesDragAndDrop = TRUE;
    board.m_BadgeCustomImage.m_strPath = "badge.png";

    auto* button = new Info::XWinUICaptionButton;
    button->m_nCommandID = -2;
    button->m_strDescriptionText = "Back";
    button->m_strRTI = "CMyButton";
    button->m_nViewID = -9;
    button->m_strViewText = "view text";
    // The property string itself looks like markup and has a line break, so it must be escaped and
    // not parsed as nested items.
    button->m_strCustomProps = "<a>1</a>\r\nline";
    board.m_arCaptionButtons.Add(button);

    auto* caption = new Info::XWinUIGroupCaption;
    caption->m_nGroup = 3;
    caption->m_bIsClickable = TRUE;
    caption->m_brOutline = CKTBrush(CKTColor(0, 0, 1, 1));
    caption->m_strName = "Group";
    board.m_arGroupCaptions.Add(caption);

    auto* tile = new Info::XWinUITile;
    tile->m_strHeader = "Head";
    tile->m_strText = "Body & more";
    tile->m_nBadgeNumber = 5;
    tile->m_BadgeGlyph = 7;
    tile->m_nBadgeCustomNumber = 2;
    tile->m_bStretchImage = TRUE;
    tile->m_nGroup = 1;
    tile->m_nImportance = 2;
    tile->m_Type = 1;
    tile->m_brFill = CKTBrush(CKTColor(0, 1, 0, 1));
    tile->m_clrOutline = CKTColor(1, 1, 0, 1);
    tile->m_dblBorderWidth = 3;
    // The tile sets the view's class name and leaves its own empty, while the button above does
    // the opposite. Each then checks that the unset name is still empty, which fails if one name
    // leaks into the other.
    tile->m_strRTIView = "CTileView";
    tile->m_bIsVisible = FALSE;
    tile->m_clrText = CKTColor(0.2, 0.2, 0.2, 1);
    tile->m_strToolTip = "tip";
    tile->m_strDescription = "about";
    board.m_arTiles.Add(tile);

    auto back = ReadBack(board);
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->m_bIsHorizontalLayout);
    EXPECT_TRUE(back->m_bRoundedShapes);
    EXPECT_EQ(back->m_dblHorzMargin, 4);
    EXPECT_EQ(back->m_dblVertMargin, 6);
    EXPECT_EQ(back->m_dblSquareWidth, 100);
    EXPECT_EQ(back->m_dblSquareHeight, 80);
    EXPECT_STREQ(back->m_strCaption.GetString(), "Start <screen>");
    EXPECT_EQ(back->m_dblCaptionExtraHeight, 12);
    EXPECT_EQ(back->m_clrCaptionForeground, CKTColor(1, 0, 0, 1));
    EXPECT_TRUE(back->m_bTilesDragAndDrop);
    EXPECT_STREQ(back->m_BadgeCustomImage.m_strPath.GetString(), "badge.png");

    const Info::XWinUICaptionButton& b = *back->m_arCaptionButtons[0];
    EXPECT_EQ(b.m_nCommandID, -2);
    EXPECT_STREQ(b.m_strDescriptionText.GetString(), "Back");
    EXPECT_STREQ(b.m_strRTI.GetString(), "CMyButton");
    EXPECT_TRUE(b.m_strRTIView.IsEmpty());
    EXPECT_EQ(b.m_nViewID, -9);
    EXPECT_STREQ(b.m_strViewText.GetString(), "view text");
    EXPECT_STREQ(b.m_strCustomProps.GetString(), "<a>1</a>\r\nline");

    const Info::XWinUIGroupCaption& c = *back->m_arGroupCaptions[0];
    EXPECT_EQ(c.m_nGroup, 3);
    EXPECT_TRUE(c.m_bIsClickable);
    EXPECT_TRUE(SameBrush(c.m_brOutline, CKTBrush(CKTColor(0, 0, 1, 1))));
    EXPECT_STREQ(c.m_strName.GetString(), "Group");

    const Info::XWinUITile& t = *back->m_arTiles[0];
    EXPECT_STREQ(t.m_strHeader.GetString(), "Head");
    EXPECT_STREQ(t.m_strText.GetString(), "Body & more");
    EXPECT_EQ(t.m_nBadgeNumber, 5);
    EXPECT_EQ(t.m_BadgeGlyph, 7);
    EXPECT_EQ(t.m_nBadgeCustomNumber, 2);
    EXPECT_TRUE(t.m_bStretchImage);
    EXPECT_EQ(t.m_nGroup, 1);
    EXPECT_EQ(t.m_nImportance, 2);
    EXPECT_EQ(t.m_Type, 1);
    EXPECT_TRUE(SameBrush(t.m_brFill, CKTBrush(CKTColor(0, 1, 0, 1))));
    EXPECT_EQ(t.m_clrOutline, CKTColor(1, 1, 0, 1));
    EXPECT_EQ(t.m_dblBorderWidth, 3);
    EXPECT_STREQ(t.m_strRTIView.GetString(), "CTileView");
    EXPECT_TRUE(t.m_strRTI.IsEmpty());
    EXPECT_FALSE(t.m_bIsVisible);
    EXPECT_EQ(t.m_clrText, CKTColor(0.2, 0.2, 0.2, 1));
    EXPECT_STREQ(t.m_strToolTip.GetString(), "tip");
    EXPECT_STREQ(t.m_strDescription.GetString(), "about");
}

TEST(KTVisualInfoTilesTest, TileRangesAndClassNamesStayApart)
{
    // The glyph is held to -1 to 9 and the type to 0 to 2, so 12 becomes 9 and 3 becomes 2. The
    // last row has no items: the glyph of 4 set beforehand must turn into -1, which shows that
    // FromTag resets a missing item instead of keeping the old value.
    const struct {
        const char* items;
        int glyph, type;
    } cases[] = {{"<BADGE_GLYPH>12</BADGE_GLYPH><TYLE_TYPE>3</TYLE_TYPE>", 9, 2},
                 {"<BADGE_GLYPH>-5</BADGE_GLYPH><TYLE_TYPE>-1</TYLE_TYPE>", -1, 0},
                 {"", -1, 0}};
    for (const auto& c : cases) {
        Info::XWinUITile tile;
        tile.m_BadgeGlyph = 4;
        tile.FromTag(c.items);
        EXPECT_EQ(tile.m_BadgeGlyph, c.glyph) << c.items;
        EXPECT_EQ(tile.m_Type, c.type) << c.items;
    }
    // Both class names use the tag RTC_NAME, and only the enclosing VIEW tells them apart. The two
    // orders are tried because a search for the first match would pass with one order and pick the
    // view's name with the other.
    Info::XWinUITile tile;
    tile.FromTag("<VIEW><RTC_NAME>CView</RTC_NAME></VIEW><RTC_NAME>CTile</RTC_NAME>");
    EXPECT_STREQ(tile.m_strRTI.GetString(), "CTile");
    EXPECT_STREQ(tile.m_strRTIView.GetString(), "CView");
    Info::XWinUITile reversed;
    reversed.FromTag("<RTC_NAME>CTile</RTC_NAME><VIEW><RTC_NAME>CView</RTC_NAME></VIEW>");
    EXPECT_STREQ(reversed.m_strRTI.GetString(), "CTile");
    EXPECT_STREQ(reversed.m_strRTIView.GetString(), "CView");
}

}  // namespace
