// The diagram item: ports and their hit tests, incident edges, anchors,
// the marks of connected ports, the reported old rectangle and copies.
#include <gtest/gtest.h>

#include "DiagramTestSupport.h"
#include "toolkit/diagrams/KTDiagramShape.h"
#include "toolkit/diagrams/KTDiagramTableShape.h"

namespace {

// Checks items by the positions and marks of their ports, the edges stored per port, the anchors
// they hand out, and their copies. Ports follow from the rectangle given to SetRect, so tests set
// one first and then ask for positions or hits. Simple port and edge tests use a bare item, while
// anything needing an id, a selection or attached connectors puts the item in a container. Drawing
// is judged from the log of a DrawingManager. SizedItem adds a minimum size of 20 by 20 so that
// one test can go below it.
class SizedItem : public CKTDiagramVisualObject {
public:
    CKTSize GetMinSize() const override { return CKTSize(20.0, 20.0); }
};

}  // namespace

TEST(DiagramItemPorts, NinePortsOfARectangleWithAndWithoutDrawOffset)
{
    struct Case {
        CKTPoint drawOffset;
        const char* why;
    } cases[] = {
        {{0, 0}, "ports where the rectangle is"},
        {{-30, -5}, "ports less the draw offset: in content coordinates while drawn shifted"},
    };
    for (const Case& c : cases) {
        CKTDiagramVisualObject item;
        item.SetDrawOffset(c.drawOffset);
        item.SetRect(CKTRect(10, 110, 20, 60));
        // The offset is subtracted: with (-30, -5) the top-left port moves from (10, 20) to (40,
        // 25).
        const double dx = -c.drawOffset.x, dy = -c.drawOffset.y;
        const struct {
            UINT port;
            // Ports 13, 14, 16 and 17 are corners, 10, 11, 12 and 15 the middles of left, right,
            // top and bottom, and 1 the centre.
            CKTPoint at;
        } expected[] = {{1, {60, 40}},  {13, {10, 20}}, {17, {110, 60}}, {14, {110, 20}}, {16, {10, 60}},
                        {10, {10, 40}}, {11, {110, 40}}, {12, {60, 20}}, {15, {60, 60}}};
        EXPECT_EQ(item.GetConnectionPortCount(), 9) << c.why;
        for (const auto& e : expected) {
            CKTPoint p;
            ASSERT_TRUE(item.GetConnectionPortPos(e.port, p)) << e.port;
            EXPECT_EQ(p, CKTPoint(e.at.x + dx, e.at.y + dy)) << c.why << " port " << e.port;
        }
        CKTPoint none;
        EXPECT_FALSE(item.GetConnectionPortPos(2, none)) << "a plain item has no caption port";
    }
}

TEST(DiagramItemPorts, BelowTheMinimumSizeThePortsStay)
{
    SizedItem item;
    item.SetRect(CKTRect(0, 100, 0, 100));
    // A width of 10 is below the minimum of 20, so the ports are not recalculated and port 17
    // stays at (100, 100) from the first rectangle.
    item.SetRect(CKTRect(0, 10, 0, 100));
    CKTPoint p;
    ASSERT_TRUE(item.GetConnectionPortPos(17, p));
    EXPECT_EQ(p, CKTPoint(100, 100));
}

TEST(DiagramItemPorts, TrackingPositionsMapIntoTheTrackingRectangle)
{
    ReportingContainer container;
    container.SetEditMode(TRUE);
    struct Case {
        // The first row maps width 100 to 200 and height 50 to 50, so (100, 50) lands on (10 + 100
        // * 2, 20 + 50) = (210, 70). In the second row the width is 0 and cannot be divided by;
        // factor 1 puts both corners at x 50.
        CKTRect rect, track;
        CKTPoint topLeft, bottomRight;
        const char* why;
    } cases[] = {
        {{0, 100, 0, 50}, {10, 210, 20, 70}, {10, 20}, {210, 70}, "scaled by 2 across, moved"},
        {{40, 40, 0, 50}, {50, 60, 0, 50}, {50, 0}, {50, 50}, "zero width: factor 1"},
    };
    for (const Case& c : cases) {
        CKTDiagramVisualObject* item = MakeItem(c.rect);
        container.AddItem(item);
        container.Select(item);
        item->SetTrackingRect(c.track);
        CKTPoint p;
        ASSERT_TRUE(item->GetConnectionPortPos(13, p, TRUE));
        EXPECT_EQ(p, c.topLeft) << c.why;
        ASSERT_TRUE(item->GetConnectionPortPos(17, p, TRUE));
        EXPECT_EQ(p, c.bottomRight) << c.why;
        // Asking without tracking must give the port of the real rectangle even while a tracking
        // rectangle is set.
        ASSERT_TRUE(item->GetConnectionPortPos(17, p, FALSE));
        EXPECT_EQ(p, CKTPoint(c.rect.right, c.rect.bottom)) << "without tracking: the stored port";
        // The container is shared by the rows, so each one leaves it empty for the next.
        container.RemoveAll();
    }
}

TEST(DiagramItemPorts, HitTestsOfPortsAndHandles)
{
    CKTDiagramVisualObject item;
    item.SetRect(CKTRect(0, 100, 0, 100));
    struct Case {
        CKTPoint point;
        // The answer 1 has two sources: the centre port's handle, and any inside point that no
        // handle covers. Handles are tried first and reach outside the rectangle, which is why
        // (-4, -4) gives 13.
        UINT port;
        const char* why;
    } cases[] = {
        {{2, 3}, 13, "in the top-left handle and inside: the port, not 1"},
        {{-4, -4}, 13, "the handle's corner counts"},
        {{50, 50}, 1, "the centre port's handle"},
        {{30, 0}, 1, "on the top edge outside every handle: inside"},
        {{30, 30}, 0 + 1, "inside"},
        {{101, 30}, 0, "outside"},
        {{100, 96}, 17, "bottom-right handle"},
    };
    for (const Case& c : cases) EXPECT_EQ(item.HitTestConnectionPort(c.point), c.port) << c.why;
}

TEST(DiagramItemPorts, OverlappingHandlesOfASmallItemPickTheNearestPort)
{
    CKTDiagramVisualObject item;
    // Ports are only 5 apart here, so their handles overlap and the distance has to decide. (4, 1)
    // is nearer to (5, 0) than to (0, 0) or (5, 5), which gives port 12.
    item.SetRect(CKTRect(0, 10, 0, 10));
    struct Case {
        CKTPoint point;
        UINT port;
        const char* why;
    } cases[] = {
        {{1, 1}, 13, "nearest the top-left corner"},
        {{4, 1}, 12, "nearest the top middle"},
        {{5, 5}, 1, "the centre"},
        {{9, 9}, 17, "nearest the bottom-right corner"},
        {{2.5, 0}, 12, "equally near the corner and the top middle: the lower port number"},
    };
    for (const Case& c : cases) EXPECT_EQ(item.HitTestPortHandles(c.point), c.port) << c.why;
}

TEST(DiagramItemEdges, AddedTwiceKeptOnceRemovedAll)
{
    CKTDiagramVisualObject item;
    const CKTDiagramItemID a(5, TRUE), b(6, TRUE);
    item.AddIncidentEdge(11, a);
    // The same connector on the same port counts once; another connector on that port, or the same
    // one on another port, counts separately.
    item.AddIncidentEdge(11, a);
    item.AddIncidentEdge(11, b);
    item.AddIncidentEdge(10, a);
    EXPECT_EQ(item.GetIncidentEdgeCount(), 3);
    CKTDiagramVisualContainer::IDList ids;
    EXPECT_TRUE(item.GetIncidentConnectors(11, ids));
    EXPECT_EQ(ids.GetCount(), 2);
    // Only the pair of port 11 and a goes. Connector b on port 11 and a on port 10 remain, which
    // makes 2.
    item.RemoveIncidentEdge(11, a);
    EXPECT_EQ(item.GetIncidentEdgeCount(), 2);
    EXPECT_FALSE(item.GetIncidentConnectors(12, ids));
    EXPECT_TRUE(item.HasIncidentEdges(10));
}

TEST(DiagramItemAnchors, MakeAnchorPoint)
{
    ReportingContainer container;
    CKTDiagramVisualObject bare;
    bare.SetRect(CKTRect(0, 100, 0, 40));
    // An anchor refers to its object by id, so an item without one can only give the port's
    // position as a free point.
    EXPECT_TRUE(bare.MakeAnchorPoint(11).IsFree()) << "no id: free even at an existing port";
    EXPECT_EQ(bare.MakeAnchorPoint(11).m_point, CKTPoint(100, 20));

    CKTDiagramVisualObject* item = MakeItem(CKTRect(0, 100, 0, 40));
    container.AddItem(item);
    const CKTDiagramAnchorPoint attached = item->MakeAnchorPoint(11);
    EXPECT_FALSE(attached.IsFree());
    EXPECT_EQ(attached.m_nConnectionPort, 11u);
    EXPECT_EQ(attached.m_point, CKTPoint(100, 20));
    const CKTPoint given(7, 8);
    // With an unknown port the given point comes first; without one the item's centre (50, 20) is
    // used.
    EXPECT_EQ(item->MakeAnchorPoint(99, &given).m_point, given) << "no such port: free at the given point";
    EXPECT_EQ(item->MakeAnchorPoint(99).m_point, CKTPoint(50, 20)) << "no point: the centre";
}

TEST(DiagramItemDrawing, ConnectedPortsAreMarkedExceptCentreCaptionAndSelectedConnectors)
{
    ReportingContainer container;
    container.SetEditMode(TRUE);
    CKTDiagramVisualObject* item = MakeItem(CKTRect(100, 200, 100, 200));
    container.AddItem(item);
    auto* toRight = MakeConnector({At(*item, 11), Free(300, 150)});
    auto* toCentre = MakeConnector({At(*item, 1), Free(300, 300)});
    auto* toBottom = MakeConnector({At(*item, 15), Free(150, 300)});
    container.AddConnector(toRight);
    container.AddConnector(toCentre);
    container.AddConnector(toBottom);
    // The selection takes port 15 out of the marks, and port 1 is left out in any case, so one
    // port of the three remains.
    container.Select(toBottom);
    DrawingManager gm;
    item->DrawConnectedPorts(&gm);
    const auto log = gm.Drawn();
    // The mark on port 11 takes two drawing calls, and the first is the filled ellipse at (200,
    // 150).
    ASSERT_EQ(log.size(), 2u) << "only port 11: port 1 is never marked, port 15's connector is selected";
    EXPECT_EQ(log[0].rfind("FillEllipse", 0), 0u);
    EXPECT_NE(log[0].find("(200,150)"), std::string::npos) << log[0];
}

TEST(DiagramItemDrawing, ATablesCaptionPortIsNeverMarked)
{
    ReportingContainer container;
    auto* table = new CKTDiagramTableShape();
    table->SetShowCaption(TRUE);
    // The caption gets its size directly, since nothing has been drawn that would measure it.
    table->GetCaption().SetMeasuredSize(CKTSize(40, 14));
    table->SetRect(CKTRect(0, 100, 0, 100));
    container.AddItem(table);
    container.AddConnector(MakeConnector({At(*table, 2), Free(300, 300)}));
    // Without this check, an empty log could simply mean that no connector was attached to port 2.
    ASSERT_TRUE(table->HasIncidentEdges(2));
    DrawingManager gm;
    table->DrawConnectedPorts(&gm);
    EXPECT_TRUE(gm.Drawn().empty());
}

TEST(DiagramItemReports, OldRectangleReportedTruncated)
{
    ReportingContainer container;
    CKTDiagramVisualObject* item = MakeItem(CKTRect(10.9, 50.5, -0.5, 30.99));
    container.AddItem(item);
    // Adding the item may have reported too; only the report from the next SetRect is wanted.
    container.oldRects.clear();
    item->SetRect(CKTRect(0, 10, 0, 10));
    ASSERT_EQ(container.oldRects.size(), 1u);
    // CRect takes left, top, right, bottom, unlike the order used for CKTRect above. The -0.5
    // becomes 0 and not -1, so the values are cut toward zero, not rounded down.
    EXPECT_EQ(container.oldRects[0], CRect(10, 0, 50, 30));
}

TEST(DiagramItemCopies, CreateCopyKeepsClassLookAndDropsTheId)
{
    ReportingContainer container;
    auto* shape = new CKTDiagramShape();
    shape->SetRect(CKTRect(0, 10, 0, 10));
    shape->SetShapeType(CKTDiagramShape::kDiamond);
    // Brushes, thickness and stroke are set by hand so that a copy built with defaults and not
    // filled from the source would show.
    shape->SetItemFillBrush(CKTBrush(CKTColor(1, 0, 0)));
    shape->SetOutlineBrush(CKTBrush(CKTColor(0, 1, 0)));
    shape->SetShadowBrush(CKTBrush(CKTColor(0, 0, 1), 0.5));
    shape->SetThickness(3.0);
    shape->SetStrokeStyle(CKTStrokeStyle(1, 1, 0, 2, 10.0f, 1, 0.0f));
    container.AddItem(shape);
    std::unique_ptr<CKTBaseVisualObject> copy(shape->CreateCopy());
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->IsKindOf(RUNTIME_CLASS(CKTDiagramShape)));
    const auto& made = static_cast<const CKTDiagramShape&>(*copy);
    EXPECT_EQ(made.GetShapeType(), CKTDiagramShape::kDiamond);
    EXPECT_TRUE(made.GetFillBrush().IsEqual(shape->GetFillBrush()));
    EXPECT_TRUE(made.GetOutlineBrush().IsEqual(shape->GetOutlineBrush()));
    EXPECT_TRUE(made.GetShadowBrush().IsEqual(shape->GetShadowBrush()));
    EXPECT_EQ(made.GetThickness(), 3.0);
    EXPECT_TRUE(made.GetStrokeStyle().IsEqual(shape->GetStrokeStyle()));
    // The copy is in no container yet, so it has no id and no connectors of its own.
    EXPECT_EQ(made.GetItemID(), CKTDiagramItemID(-1, FALSE));
    EXPECT_EQ(made.GetIncidentEdgeCount(), 0);
}
