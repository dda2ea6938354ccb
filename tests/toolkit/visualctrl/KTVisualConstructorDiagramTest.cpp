// Diagram records built into a diagram container: connectors after the
// items, routed connectors through four points, duplicate item ids kept
// apart with the anchors following the renamed item, anchors naming no
// item left free, text labels and custom items through the factory.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>

#include "toolkit/diagrams/KTDiagramConnector.h"
#include "toolkit/diagrams/KTDiagramElbowConnector.h"
#include "toolkit/diagrams/KTDiagramImageObject.h"
#include "toolkit/diagrams/KTDiagramShape.h"
#include "toolkit/diagrams/KTDiagramTableShape.h"
#include "toolkit/diagrams/KTDiagramTextDataObject.h"
#include "toolkit/diagrams/KTDiagramVisualContainer.h"
#include "toolkit/visual/KTVisualContainer.h"
#include "toolkit/visual/description/KTVisualInfoDiagrams.h"
#include "toolkit/visualctrl/description/KTVisualConstructor.h"

namespace {

using Info = CKTVisualInfo;

// A diagram that makes "Star" items of its own.
class StarDiagram : public CKTDiagramVisualContainer {
public:
    // Answers null for a name it does not know, which the constructor has to take as an item it
    // cannot build.
    CKTDiagramVisualObject* CreateCustomItem(const CString& name) override
    {
        if (name != "Star") return nullptr;
        auto* star = new CKTDiagramShape;
        // The tag marks the item as made here, so a test can tell it from a shape built by the
        // constructor itself.
        star->SetTag(42);
        return star;
    }
};

// Adds a 40 by 40 shape record to the description and returns it, so that a test can go on
// changing it before the build. The description holds the pointer from here on.
Info::XElementDiagramShape* Shape(Info& info, int id)
{
    auto* shape = new Info::XElementDiagramShape;
    shape->m_idItem.m_nID = id;
    shape->m_rect = CRect(0, 0, 40, 40);
    info.GetContainer().m_arElements.Add(shape);
    return shape;
}

// Adds a connector record with one anchor for each id, in the order given. The tests pass -1 for a
// point that belongs to no item.
template <typename Record>
Record* Connector(Info& info, std::initializer_list<int> ids)
{
    auto* connector = new Record;
    int x = 0;
    for (int id : ids) {
        auto* anchor = new Info::XDiagramAnchorPoint;
        anchor->m_idObject.m_nID = id;
        // The points run along a diagonal in steps of 10, so the anchor at index 1 lies at (10,
        // 10) and can be recognised by its position.
        anchor->m_point = CPoint(x, x);
        x += 10;
        connector->m_arPoints.Add(anchor);
    }
    info.GetContainer().m_arElements.Add(connector);
    return connector;
}

// Gathers the connectors in container order. The cast also accepts derived kinds such as the
// elbow, and the pointers stay the container's own.
std::vector<CKTDiagramConnector*> Connectors(const CKTVisualContainer& container)
{
    std::vector<CKTDiagramConnector*> found;
    for (int i = 0; i < container.GetCount(); ++i) {
        if (auto* connector = dynamic_cast<CKTDiagramConnector*>(container.GetAt(i))) found.push_back(connector);
    }
    return found;
}

// The connector is described before the shapes it names. Its anchors can be tied to them only if
// the constructor builds it last, whatever the order of the records.
TEST(KTVisualConstructorDiagramTest, ConnectorsComeAfterTheItemsTheyJoin)
{
    Info info;
    Connector<Info::XElementDiagramConnector>(info, {1, 2});
    Shape(info, 1);
    Shape(info, 2);
    CKTDiagramVisualContainer diagram;
    // The result is 0 when the three records are all built; the custom item test, where one record
    // gives no item, gets 1.
    EXPECT_EQ(CKTVisualConstructor(info).Build(diagram), 0);
    ASSERT_EQ(diagram.GetCount(), 3);
    ASSERT_EQ(Connectors(diagram).size(), 1u);
    const auto& anchors = Connectors(diagram).front()->GetAnchorPoints();
    ASSERT_EQ(anchors.size(), 2u);
    EXPECT_EQ(anchors[0].m_idObject.m_nId, 1);
    EXPECT_EQ(anchors[1].m_idObject.m_nId, 2);
    // The id alone could have been copied from the record. Not being free shows that the anchor is
    // tied to an item.
    EXPECT_FALSE(anchors[0].IsFree());
}

// An elbow has room for four points. Of the seven anchors described, the first and last keep their
// items 1 and 2, while the five between them are replaced by two routed points.
TEST(KTVisualConstructorDiagramTest, ElbowWithSevenAnchorsKeepsItsEndsAndRoutesTheInnerPoints)
{
    Info info;
    Shape(info, 1);
    // Moves the second shape away from the first, which leaves the elbow a distance to route
    // across.
    Shape(info, 2)->m_rect = CRect(200, 100, 240, 140);
    Connector<Info::XElementDiagramConnectorElbow>(info, {1, -1, -1, -1, -1, -1, 2});
    CKTDiagramVisualContainer diagram;
    CKTVisualConstructor(info).Build(diagram);
    ASSERT_EQ(Connectors(diagram).size(), 1u);
    const auto& anchors = Connectors(diagram).front()->GetAnchorPoints();
    ASSERT_EQ(anchors.size(), 4u);
    EXPECT_EQ(anchors.front().m_idObject.m_nId, 1);
    EXPECT_EQ(anchors.back().m_idObject.m_nId, 2);
}

// Two items described with id 5 cannot both keep it. The first does and the second gets another
// id, and the connector's anchor, which also says 5, ends up on the second item.
TEST(KTVisualConstructorDiagramTest, DuplicateIdsStayFindableAndAnchorsFollowTheRenamedItem)
{
    Info info;
    Shape(info, 5);
    Shape(info, 5)->m_ID.m_Name = "second";
    Connector<Info::XElementDiagramConnector>(info, {5, 5});
    CKTDiagramVisualContainer diagram;
    CKTVisualConstructor(info).Build(diagram);
    // Counts the items without the connector, which is why it is 2 although three records were
    // built.
    ASSERT_EQ(diagram.GetItemCount(), 2);
    CKTDiagramVisualObject* first = nullptr;
    CKTDiagramVisualObject* second = nullptr;
    for (int i = 0; i < diagram.GetCount(); ++i) {
        auto* item = dynamic_cast<CKTDiagramShape*>(diagram.GetAt(i));
        // The shapes are told apart by name, since their ids are what is being tested. The
        // conditional picks which of the two variables is assigned.
        if (item != nullptr) (item->GetName() == "second" ? second : first) = item;
    }
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetItemID().m_nId, 5);
    EXPECT_NE(second->GetItemID().m_nId, 5);
    // Looking up each id must lead back to its own item. With a shared id one of the two could not
    // be found.
    EXPECT_EQ(diagram.FindItem(first->GetItemID()), first);
    EXPECT_EQ(diagram.FindItem(second->GetItemID()), second);
    const auto& anchors = Connectors(diagram).front()->GetAnchorPoints();
    // Compared with the id the item now has, not with a fixed number, as the new id is the
    // constructor's choice.
    EXPECT_EQ(anchors[0].m_idObject.m_nId, second->GetItemID().m_nId);
}

// Id 77 belongs to no item, so the second anchor stays free and keeps its described point, (10,
// 10), while the first is tied to shape 1 as usual.
TEST(KTVisualConstructorDiagramTest, AnchorNamingNoItemIsLeftFree)
{
    Info info;
    Shape(info, 1);
    Connector<Info::XElementDiagramConnector>(info, {1, 77});
    CKTDiagramVisualContainer diagram;
    CKTVisualConstructor(info).Build(diagram);
    const auto& anchors = Connectors(diagram).front()->GetAnchorPoints();
    ASSERT_EQ(anchors.size(), 2u);
    EXPECT_FALSE(anchors[0].IsFree());
    EXPECT_TRUE(anchors[1].IsFree());
    EXPECT_EQ(anchors[1].m_point, CKTPoint(10, 10));
}

// The diagram knows "Star" but not "Moon". Three records therefore give two items and a result of
// 1, and the unknown name is not replaced by an ordinary shape.
TEST(KTVisualConstructorDiagramTest, TextLabelsInOrderAndCustomItemsThroughTheFactory)
{
    Info info;
    Info::XElementDiagramShape* shape = Shape(info, 1);
    for (const char* text : {"one", "two"}) {
        auto* label = new Info::XDiagramTextData;
        label->m_strText = text;
        shape->m_arDataObjects.Add(label);
    }
    Shape(info, 2)->m_strCustomName = "Star";
    Shape(info, 3)->m_strCustomName = "Moon";
    StarDiagram diagram;
    EXPECT_EQ(CKTVisualConstructor(info).Build(diagram), 1);
    ASSERT_EQ(diagram.GetCount(), 2);
    // Finds the labelled shape as the one without the star's tag, so the test does not depend on
    // which of the two comes first.
    const CKTBaseVisualObject* labelled = diagram.GetAt(0)->GetTag() == 42u ? diagram.GetAt(1) : diagram.GetAt(0);
    ASSERT_EQ(labelled->GetDataCount(), 2);
    // Looks at the second label, because only its place shows that the order of the records was
    // kept.
    EXPECT_EQ(static_cast<CKTDiagramTextDataObject*>(labelled->GetDataObject(1))->GetText(), "two");
    // The sum is 42 only if one item is the star and the other has no tag of its own.
    EXPECT_EQ(diagram.GetAt(0)->GetTag() + diagram.GetAt(1)->GetTag(), 42u);
}

// A table takes its shape code and its caption, a shape only its code, an
// image item its alignment, opacity and picture.
TEST(KTVisualConstructorDiagramTest, TablesShapesAndImagesTakeTheirOwnSettings)
{
    Info info;
    CKTDiagramVisualContainer diagram;
    CKTVisualConstructor constructor(info);

    Info::XElementDiagramTable table;
    table.m_shape = 3;
    table.m_bCaption = TRUE;
    table.m_brCaptionFill = CKTBrush(CKTColor::FromColorRef(RGB(10, 20, 30)));
    table.m_dataCaption.m_strText = "Inputs";
    // The diagram is passed to the constructor, but the item is not added to it here, so the test
    // owns and frees it. The same goes for the shape and the image below.
    std::unique_ptr<CKTBaseVisualObject> madeTable(constructor.CreateObject(table, &diagram));
    auto* liveTable = dynamic_cast<CKTDiagramTableShape*>(madeTable.get());
    ASSERT_NE(liveTable, nullptr);
    EXPECT_EQ(liveTable->GetShapeType(), 3);
    EXPECT_TRUE(liveTable->IsShowCaption());
    EXPECT_EQ(liveTable->GetCaptionFill().GetColor(), CKTColor::FromColorRef(RGB(10, 20, 30)));
    EXPECT_EQ(liveTable->GetCaption().GetText(), "Inputs");

    Info::XElementDiagramShape shape;
    shape.m_shape = 5;
    std::unique_ptr<CKTBaseVisualObject> madeShape(constructor.CreateObject(shape, &diagram));
    auto* liveShape = dynamic_cast<CKTDiagramShape*>(madeShape.get());
    ASSERT_NE(liveShape, nullptr);
    // The same cast that succeeded for the table must fail here, so a plain shape is not built as
    // a table.
    EXPECT_EQ(dynamic_cast<CKTDiagramTableShape*>(liveShape), nullptr);
    EXPECT_EQ(liveShape->GetShapeType(), 5);

    Info::XElementDiagramImage image;
    image.m_AlignHorz = 2;
    image.m_AlignVert = 3;
    image.m_dblOpacity = 0.25;
    image.m_Image.m_strPath = "/tmp/station.png";
    image.m_Image.m_bMapTo3D = TRUE;
    std::unique_ptr<CKTBaseVisualObject> madeImage(constructor.CreateObject(image, &diagram));
    auto* liveImage = dynamic_cast<CKTDiagramImageObject*>(madeImage.get());
    ASSERT_NE(liveImage, nullptr);
    EXPECT_EQ(liveImage->GetHorzAlign(), 2);
    EXPECT_EQ(liveImage->GetVertAlign(), 3);
    EXPECT_DOUBLE_EQ(liveImage->GetImageOpacity(), 0.25);
    EXPECT_EQ(liveImage->GetImage().GetPath(), "/tmp/station.png");
    // The description's 3D flag has no field of the same name on the live image; it has to arrive
    // as an image list option other than 0.
    EXPECT_NE(liveImage->GetImage().GetImageListOption(), 0);
}

}  // namespace
