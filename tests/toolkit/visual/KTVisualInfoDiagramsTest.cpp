/*
 * Covers diagram shapes, connectors, images and tables. Full elements are written and read back
 * with their identifiers, anchor points, arrows and labels, and short hand-written texts show how
 * the reader treats other names, missing blocks and values out of range. The element name at the
 * front of the text decides which class is made, so the checks on names also guard what later
 * reads can rely on.
 */
#include <gtest/gtest.h>

#include "BrushText.h"
#include "ElementRoundTrip.h"
#include "toolkit/visual/description/KTVisualInfoDiagrams.h"

namespace {

using Info = CKTVisualInfo;

TEST(KTVisualInfoDiagramsTest, ShortNamesReadAsLongOnes)
{
    const struct {
        const char* name;
        const char* kind;
    } cases[] = {{"Connector", "DiagramConnector"}, {"Shape", "DiagramShape"}, {"Table", "DiagramTable"}};
    // Reading accepts both names but writing uses the long one: "Shape" comes in and
    // "DiagramShape" goes out. Position 0 in the last check means the name has to be the first
    // item.
    for (const auto& c : cases) {
        std::unique_ptr<Info::XElement> element(Info::CreateElement(CString("<ELEMENT_NAME>") + c.name + "</ELEMENT_NAME>"));
        ASSERT_NE(element, nullptr) << c.name;
        EXPECT_STREQ(element->GetElementName().GetString(), c.kind);
        EXPECT_EQ(Written(*element).Find(CString("<ELEMENT_NAME>") + c.kind + "</ELEMENT_NAME>"), 0);
    }
}

TEST(KTVisualInfoDiagramsTest, ItemWithoutIdentifierKeepsItsItems)
{
    Info::XElementDiagramShape shape;
    shape.m_shape = 4;
    shape.m_dThickness = 3;
    shape.m_brShadow = CKTBrush(CKTColor(0, 0, 1, 1));
    shape.m_rect = CRect(1, 2, 30, 40);
    const CString text = Written(shape);
    // The identifier block is written even when it holds nothing. The id then stays at -1, which
    // is its unset value.
    EXPECT_GE(text.Find("<ITEM_ID></ITEM_ID>"), 0) << text.GetString();
    auto back = ReadBack(shape);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_idItem.m_nID, -1);
    EXPECT_EQ(back->m_shape, 4);
    EXPECT_EQ(back->m_dThickness, 3);
    EXPECT_EQ(back->m_rect, CRect(1, 2, 30, 40));
    EXPECT_TRUE(SameBrush(back->m_brShadow, CKTBrush(CKTColor(0, 0, 1, 1))));

    // Here the block is missing altogether, and the thickness must still be read.
    auto bare = Read<Info::XElementDiagramShape>("<ELEMENT_NAME>DiagramShape</ELEMENT_NAME><THICKNESS>2</THICKNESS>");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->m_dThickness, 2);
}

TEST(KTVisualInfoDiagramsTest, ConnectorWithAnchorsArrowsAndLabelsComesBack)
{
    Info::XElementDiagramConnectorElbow elbow;
    elbow.m_idItem.m_nID = 7;
    elbow.m_idItem.m_bConnector = TRUE;
    elbow.m_Orientation = 2;
    // The fractions show that the handle is not cut down to whole numbers. The values pass through
    // text, hence the small tolerance when they are compared.
    elbow.m_ptResizeHandle = CKTPoint(12.9, -3.7, 0);
    elbow.m_curveType = 0;
    // The end arrow gets a shape and a length and the begin arrow a brush, so mixing up the two
    // arrow blocks would show.
    elbow.m_arrowEnd.m_nShape = 5;
    elbow.m_arrowEnd.m_dLength = 8;
    elbow.m_arrowBegin.m_brFill = CKTBrush(CKTColor(1, 0, 0, 1));
    elbow.m_strCustomName = "My <kind>";
    // The custom properties are themselves markup with quotes and a line break. They must come
    // back as plain text, not be read as items of the connector.
    elbow.m_strCustomProps = "<P a=\"1\"/>\r\nnext";
    // Ids, ports and points all derive from one number, with signs mixed: 3 gives port -3 and
    // point (3, 6), -5 gives port 5 and point (-5, -10). Two anchors in a fixed order make a swap
    // visible.
    for (int id : {3, -5}) {
        auto* anchor = new Info::XDiagramAnchorPoint;
        anchor->m_idObject.m_nID = id;
        anchor->m_nConnectionPort = -id;
        anchor->m_point = CPoint(id, 2 * id);
        elbow.m_arPoints.Add(anchor);
    }
    // An anchor with nothing set counts as well, which makes three after reading.
    elbow.m_arPoints.Add(new Info::XDiagramAnchorPoint);
    auto* label = new Info::XDiagramTextData;
    label->m_strText = "a & b";
    label->m_dblValue = 2;
    elbow.m_arDataObjects.Add(label);
    auto back = ReadBack(elbow);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_idItem.m_nID, 7);
    EXPECT_TRUE(back->m_idItem.m_bConnector);
    EXPECT_EQ(back->m_Orientation, 2);
    EXPECT_NEAR(back->m_ptResizeHandle.x, 12.9, 1e-6);
    EXPECT_NEAR(back->m_ptResizeHandle.y, -3.7, 1e-6);
    EXPECT_EQ(back->m_curveType, 0);
    EXPECT_EQ(back->m_arrowEnd.m_nShape, 5);
    EXPECT_EQ(back->m_arrowEnd.m_dLength, 8);
    EXPECT_TRUE(SameBrush(back->m_arrowBegin.m_brFill, CKTBrush(CKTColor(1, 0, 0, 1))));
    EXPECT_STREQ(back->m_strCustomName.GetString(), "My <kind>");
    EXPECT_STREQ(back->m_strCustomProps.GetString(), "<P a=\"1\"/>\r\nnext");
    ASSERT_EQ(back->m_arPoints.GetSize(), 3);
    EXPECT_EQ(back->m_arPoints[1]->m_idObject.m_nID, -5);
    EXPECT_EQ(back->m_arPoints[1]->m_nConnectionPort, 5);
    EXPECT_EQ(back->m_arPoints[0]->m_nConnectionPort, -3);
    EXPECT_EQ(back->m_arPoints[1]->m_point, CPoint(-5, -10));
    ASSERT_EQ(back->m_arDataObjects.GetSize(), 1);
    // Data objects are held through a base type, so the cast checks that the label was made as
    // diagram text.
    auto* backLabel = dynamic_cast<Info::XDiagramTextData*>(back->m_arDataObjects[0]);
    ASSERT_NE(backLabel, nullptr);
    EXPECT_STREQ(backLabel->m_strText.GetString(), "a & b");
    EXPECT_EQ(backLabel->m_dblValue, 2);
}

TEST(KTVisualInfoDiagramsTest, RangesAreClamped)
{
    // Most of these values stop at the nearest limit: opacity 1.7 becomes 1, alignment 7 becomes
    // 3, shelf offset -4 becomes 0, arrow types 12 and -3 become 8 and 0, and shape 15 becomes 9.
    // The curve type 4 ends at 1.
    auto image = Read<Info::XElementDiagramImage>(
        "<ELEMENT_NAME>DiagramImage</ELEMENT_NAME><IMAGE_OPACITY>1.7</IMAGE_OPACITY><ALIGN_HORZ>7</ALIGN_HORZ>");
    EXPECT_EQ(image->m_dblOpacity, 1.0);
    EXPECT_EQ(image->m_AlignHorz, 3);
    auto shelf = Read<Info::XElementDiagramConnectorShelf>(
        "<ELEMENT_NAME>DiagramConnectorShelf</ELEMENT_NAME><OFFSET_SHELF>-4</OFFSET_SHELF><CURVE_TYPE>4</CURVE_TYPE>"
        "<START_ARROW><ARROW_TYPE>12</ARROW_TYPE></START_ARROW><FINISH_ARROW><ARROW_TYPE>-3</ARROW_TYPE></FINISH_ARROW>");
    EXPECT_EQ(shelf->m_dShelfOffset, 0);
    EXPECT_EQ(shelf->m_curveType, 1);
    EXPECT_EQ(shelf->m_arrowBegin.m_nShape, 8);
    EXPECT_EQ(shelf->m_arrowEnd.m_nShape, 0);
    auto shape = Read<Info::XElementDiagramShape>("<ELEMENT_NAME>Shape</ELEMENT_NAME><SHAPE_TYPE>15</SHAPE_TYPE>");
    EXPECT_EQ(shape->m_shape, 9);
}

TEST(KTVisualInfoDiagramsTest, OnlyTextLabelsAreKeptAndTableCaptionsMerge)
{
    // The pointer is a data object of another family and is dropped, leaving one label. The second
    // caption block has a text but no value, so its text replaces "first" while the 3 from the
    // first block stays.
    auto table = Read<Info::XElementDiagramTable>(
        "<ELEMENT_NAME>DiagramTable</ELEMENT_NAME><ITEM_ID><VALUE>4</VALUE></ITEM_ID>"
        "<DATA_OBJECTS><DATA_OBJECT><DATA_NAME>PointerCircular</DATA_NAME></DATA_OBJECT>"
        "<DATA_OBJECT><DATA_NAME>DataDiagramText</DATA_NAME><TEXT_VALUE>label</TEXT_VALUE></DATA_OBJECT></DATA_OBJECTS>"
        "<CAPTION>TRUE</CAPTION><DATA_CAPTION><TEXT_VALUE>first</TEXT_VALUE><DATA_VALUE>3</DATA_VALUE></DATA_CAPTION>"
        "<DATA_CAPTION><TEXT_VALUE>second</TEXT_VALUE></DATA_CAPTION>");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->m_idItem.m_nID, 4);
    ASSERT_EQ(table->m_arDataObjects.GetSize(), 1);
    EXPECT_TRUE(table->m_bCaption);
    EXPECT_STREQ(table->m_dataCaption.m_strText.GetString(), "second");
    EXPECT_EQ(table->m_dataCaption.m_dblValue, 3);
    // Nothing is checked on the result here; the merged table is just written and read once more.
    ReadBack(*table);
}

}  // namespace
