// The connector model: bounds, free points following the rectangle, DPI,
// hit codes, dragging one point onto a port, copies, and connectors
// attached to connectors.
#include <gtest/gtest.h>

#include <memory>

#include "DiagramTestSupport.h"

// Checks connectors through their public calls, mostly inside a ReportingContainer, because
// attached ends, edit mode and mouse drags all need the container to find the other object. Tests
// build points with Free or At, where At names an object and one of its ports, then compare the
// resolved positions. Rectangles list left, right, top, bottom. An object must join the container
// before a connector that attaches to it, or its moves would not reach that connector. The drag
// tests share a fixture and run press, move, release; the rest stand alone.
TEST(DiagramConnectorBounds, BoundsOfNoneOneAndManyPoints)
{
    struct Case {
        std::vector<CKTDiagramAnchorPoint> points;
        // Only an extent of zero is widened, by 1 on each side: the flat line at y 50 becomes 49
        // to 51 while its width stays 0 to 100.
        CKTRect bounds;
        const char* why;
    } cases[] = {
        {{}, {0, 0, 0, 0}, "no points: the empty rectangle"},
        {{Free(10, 20)}, {9, 11, 19, 21}, "one point grows by 1 every way"},
        {{Free(0, 50), Free(100, 50)}, {0, 100, 49, 51}, "a flat line is 2 high"},
        {{Free(0, 0), Free(40, 30), Free(-10, 90)}, {-10, 40, 0, 90}, "the points' extent"},
    };
    for (const Case& c : cases) {
        CKTDiagramConnector connector;
        for (const auto& point : c.points) connector.AddAnchorPoint(point);
        EXPECT_EQ(connector.GetPointsBounds(), c.bounds) << c.why;
    }
}

TEST(DiagramConnectorRect, FreePointsFollowTheRectangle)
{
    struct Case {
        UINT editFlags;
        // The old bounds are 0, 100, 0, 50, so this target doubles both sizes and shifts by (10,
        // 20): (100, 50) becomes (210, 120). With no resize only the shift remains, giving (110,
        // 70).
        CKTRect target;
        std::vector<CKTPoint> points;
        const char* why;
    } cases[] = {
        {0, {10, 210, 20, 120}, {{10, 20}, {210, 120}}, "scaled about the old corner, then moved"},
        {CKTBaseVisualObject::kEditNoResize, {10, 210, 20, 120}, {{10, 20}, {110, 70}}, "no resize: only moved"},
        {CKTBaseVisualObject::kEditNoMove, {10, 210, 20, 120}, {{0, 0}, {100, 50}}, "no move: left alone"},
        {0, {10, 10, 20, 120}, {{0, 0}, {100, 50}}, "a zero-width target leaves the points"},
    };
    for (const Case& c : cases) {
        ReportingContainer container;
        auto* connector = MakeConnector({Free(0, 0), Free(100, 50)});
        container.AddConnector(connector);
        // The flags must be in place before SetRect, which reads them to choose between scaling,
        // shifting and leaving the points alone.
        connector->SetEditFlags(c.editFlags);
        connector->SetRect(c.target);
        EXPECT_EQ(Resolved(*connector), c.points) << c.why;
    }
}

TEST(DiagramConnectorRect, AttachedConnectorKeepsItsFreePoints)
{
    ReportingContainer container;
    CKTDiagramVisualObject* item = MakeItem(CKTRect(0, 100, 0, 100));
    container.AddItem(item);
    // Port 11 is the middle of the right side, here (100, 50).
    auto* connector = MakeConnector({At(*item, 11), Free(300, 50)});
    container.AddConnector(connector);
    // One attached end is enough to make SetRect leave the free end alone too; otherwise (300, 50)
    // would be scaled into the 1000 by 1000 target.
    connector->SetRect(CKTRect(0, 1000, 0, 1000));
    EXPECT_EQ(Resolved(*connector), (std::vector<CKTPoint>{{100, 50}, {300, 50}}));
    EXPECT_EQ(connector->GetRect(), CKTRect(100, 300, 49, 51)) << "the rectangle is the points' bounds";
    item->SetRect(CKTRect(0, 100, 100, 200));
    EXPECT_EQ(Resolved(*connector), (std::vector<CKTPoint>{{100, 150}, {300, 50}})) << "the attached end follows";
}

TEST(DiagramConnectorDpi, IgnoredWhileBeingAddedHonouredLater)
{
    ReportingContainer container;
    auto* connector = MakeConnector({Free(10, 10), Free(110, 60)});
    connector->SetDPI(96);
    // While the flag is set, neither call may scale the points, yet 192 must be kept as the
    // current DPI. The later change to 96 then scales by 96/192: (110, 60) becomes (55, 30) and
    // the arrow's 11 by 3 becomes 5.5 by 1.5.
    connector->SetIgnoreDpiChange(TRUE);
    connector->OnDpiChanged(192);
    connector->SetDPI(192);
    connector->SetIgnoreDpiChange(FALSE);
    EXPECT_EQ(Resolved(*connector), (std::vector<CKTPoint>{{10, 10}, {110, 60}}));
    container.AddConnector(connector);
    connector->OnDpiChanged(96);
    EXPECT_EQ(Resolved(*connector), (std::vector<CKTPoint>{{5, 5}, {55, 30}})) << "scaled once, not twice";
    EXPECT_DOUBLE_EQ(connector->GetBeginArrow().m_dblLength, 5.5);
    EXPECT_DOUBLE_EQ(connector->GetBeginArrow().m_dblWidth, 1.5);
}

TEST(DiagramConnectorHits, HitCodesInAndOutOfEditMode)
{
    ReportingContainer container;
    CKTDiagramVisualObject* item = MakeItem(CKTRect(300, 400, 0, 100));
    container.AddItem(item);
    // The bend at (100, 0) gives the connector one inner point, so first, inner and last points
    // can each be hit.
    auto* free = MakeConnector({Free(0, 0), Free(100, 0), Free(100, 100)});
    container.AddConnector(free);
    struct Case {
        BOOL editMode;
        UINT flags;
        CKTPoint point;
        // 0 is a miss, 1 a hit without editing, 2 the line, 13 the first point, 17 the last, and
        // 32 plus the index an inner point. Points win over the line, which also passes within 8
        // of them.
        int code;
        const char* why;
    } cases[] = {
        {TRUE, 0, {2, 1}, 13, "first point"},
        {TRUE, 0, {99, 103}, 17, "last point"},
        {TRUE, 0, {101, -2}, 33, "inner point 1: 32 + 1"},
        {TRUE, 0, {50, 7}, 2, "on the line within 8"},
        {TRUE, 0, {50, 9}, 0, "9 away"},
        {FALSE, 0, {2, 1}, 1, "not in edit mode: a point answers 1"},
        {FALSE, 0, {50, 3}, 1, "not in edit mode: the line answers 1"},
        {TRUE, CKTBaseVisualObject::kEditNoMove, {2, 1}, 1, "locked: a point answers 1"},
        {TRUE, CKTBaseVisualObject::kEditNoMove, {50, 3}, 1, "locked: the line answers 1"},
        {TRUE, 0, {300, 300}, 0, "far away"},
    };
    for (const Case& c : cases) {
        // Edit mode belongs to the container and the flags to the connector, so both are set again
        // for each row and nothing carries over from the row before.
        container.SetEditMode(c.editMode);
        free->SetEditFlags(c.flags);
        EXPECT_EQ(free->HitTest(c.point), c.code) << c.why;
    }
    container.SetEditMode(TRUE);
    // Port 10 is the middle of the item's left side, (300, 50), which is the spot tested below.
    auto* attached = MakeConnector({At(*item, 10), Free(200, 200)});
    container.AddConnector(attached);
    attached->SetEditFlags(CKTBaseVisualObject::kEditNoResize);
    EXPECT_EQ(attached->HitTest(CKTPoint(300, 50)), 1) << "no resize while attached: the point answers 1";
}

// A container in edit mode with two items and a connector from the first
// item's right port to a free point; the connector selected.
struct DragFixture : ::testing::Test {
    ReportingContainer container;
    CKTDiagramVisualObject* source = nullptr;
    CKTDiagramVisualObject* target = nullptr;
    CKTDiagramConnector* connector = nullptr;

    void SetUp() override
    {
        // Large enough to hold every position the drags below pass through.
        container.SetRect(CKTRect(0, 600, 0, 400));
        container.SetEditMode(TRUE);
        // The container holds the objects from here on; these members are plain pointers for the
        // tests to look through.
        source = MakeItem(CKTRect(0, 100, 0, 100));
        target = MakeItem(CKTRect(300, 400, 0, 100));
        container.AddItem(source);
        container.AddItem(target);
        // The ends lie at (100, 50) and (200, 50), and the tests press on exactly these spots.
        connector = MakeConnector({At(*source, 11), Free(200, 50)});
        container.AddConnector(connector);
    }
};

TEST_F(DragFixture, DroppedOnAPortAttachesTheEndAndMovesTheEdge)
{
    container.OnMouseDown(0, CKTPoint(200, 50));
    EXPECT_TRUE(container.IsTrackingConnector());
    // This stop is over empty space, so the end has to pick up the port from a later position, not
    // from where the drag began.
    container.OnMouseMove(CKTPoint(250, 52));
    // (302, 51) is only near the target's left port at (300, 50); the drop still has to take the
    // port itself.
    container.OnMouseMove(CKTPoint(302, 51));
    container.OnMouseUp(0, CKTPoint(302, 51));
    EXPECT_FALSE(container.IsTrackingConnector());
    const auto& points = connector->GetAnchorPoints();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1].m_idObject, target->GetItemID());
    EXPECT_EQ(points[1].m_nConnectionPort, 10u);
    EXPECT_TRUE(target->HasIncidentEdges(10));
    // Moving the target shows that the end is really attached and was not merely placed at the
    // port's position.
    target->SetRect(CKTRect(300, 400, 100, 200));
    EXPECT_EQ(Resolved(*connector)[1], CKTPoint(300, 150)) << "attached: follows the target";
}

TEST_F(DragFixture, MovingAnAttachedEndMovesItsIncidentEdge)
{
    // The press is on the attached first end. The release at (50, 98) is 2 away from the source's
    // bottom port 15, so the end changes ports on the same item.
    container.OnMouseDown(0, CKTPoint(100, 50));
    container.OnMouseMove(CKTPoint(50, 98));
    container.OnMouseUp(0, CKTPoint(50, 98));
    EXPECT_FALSE(source->HasIncidentEdges(11)) << "the old port lets go";
    EXPECT_TRUE(source->HasIncidentEdges(15)) << "the new port holds it";
}

TEST_F(DragFixture, DroppedInEmptySpaceStaysFreeEscDrops)
{
    container.OnMouseDown(0, CKTPoint(200, 50));
    container.OnMouseMove(CKTPoint(200, 250));
    container.OnMouseUp(0, CKTPoint(200, 250));
    EXPECT_EQ(Resolved(*connector)[1], CKTPoint(200, 250));
    EXPECT_TRUE(connector->GetAnchorPoints()[1].IsFree());

    container.OnMouseDown(0, CKTPoint(200, 250));
    // (350, 50) is the target's centre, where port 1 lies, so an end still being dragged would
    // have something to attach to.
    container.OnMouseMove(CKTPoint(350, 50));
    EXPECT_TRUE(container.OnKeyboardDown(VK_ESCAPE, 1, 0));
    EXPECT_FALSE(container.IsTrackingConnector());
    // The release comes after Esc has ended the drag and must change nothing.
    container.OnMouseUp(0, CKTPoint(350, 50));
    EXPECT_TRUE(connector->GetAnchorPoints()[1].IsFree()) << "Esc dropped the drag";
    EXPECT_EQ(Resolved(*connector)[1], CKTPoint(200, 250));
    CKTPointsArray track;
    // Track points are kept apart from the anchor points while dragging, so cancelling has to
    // reset them as well, or the line would stay drawn at the abandoned place.
    connector->GetTrackPoints(track);
    EXPECT_EQ(track[1], CKTPoint(200, 250)) << "the drawn points are the kept ones again";
}

TEST_F(DragFixture, TheHitPointIsDraggedNotTheFirstEqualOne)
{
    // Inner and last point lie on one spot: the last one is grabbed.
    auto* bent = MakeConnector({Free(0, 300), Free(200, 300), Free(200, 300)});
    container.AddConnector(bent);
    container.Select(bent);
    CKTDiagramAnchorPoint anchor;
    CKTDiagramConnector* hit = nullptr;
    int index = -1;
    container.HitTestConnectorPoints(CKTPoint(200, 300), anchor, hit, &index);
    ASSERT_EQ(hit, bent);
    // The anchor equals both point 1 and point 2, so a search by value would stop at 1. Passing
    // the index settles which one moves.
    bent->BeginEditPoint(anchor, 2);
    EXPECT_EQ(bent->GetEditedPointIndex(), 2);
    EXPECT_TRUE(bent->MoveEditedPoint(Free(250, 350)));
    // TRUE keeps the moved position. Point 1 must still be at (200, 300) afterwards.
    bent->EndEditPoint(TRUE);
    EXPECT_EQ(Resolved(*bent), (std::vector<CKTPoint>{{0, 300}, {200, 300}, {250, 350}}));
}

TEST_F(DragFixture, MoveOutsideTheTrackingPointsIsRefused)
{
    container.Select(connector);
    EXPECT_FALSE(connector->MoveEditedPoint(Free(5, 5))) << "no point being dragged";
    // Without an index the point is looked up by value. None lies at (999, 999), so no edit starts
    // and the next move is refused as well.
    connector->BeginEditPoint(Free(999, 999));
    EXPECT_EQ(connector->GetEditedPointIndex(), -1);
    EXPECT_FALSE(connector->MoveEditedPoint(Free(5, 5)));
}

TEST(DiagramConnectorCopies, CopyOfAnAttachedConnectorIsFreeAtTheSamePlaces)
{
    ReportingContainer container;
    CKTDiagramVisualObject* item = MakeItem(CKTRect(0, 100, 0, 100));
    container.AddItem(item);
    auto* connector = MakeConnector({At(*item, 15), Free(50, 300)});
    connector->SetEndArrow(4, 11, 3);
    container.AddConnector(connector);
    // The caller owns the copy, which belongs to no container. Its ends therefore have to be free,
    // with the first at port 15's position (50, 100).
    std::unique_ptr<CKTBaseVisualObject> copy(connector->CreateCopy());
    ASSERT_TRUE(copy->IsKindOf(RUNTIME_CLASS(CKTDiagramConnector)));
    const auto& made = static_cast<const CKTDiagramConnector&>(*copy);
    ASSERT_EQ(made.GetAnchorPoints().size(), 2u);
    EXPECT_TRUE(made.GetAnchorPoints()[0].IsFree());
    EXPECT_EQ(Resolved(made), (std::vector<CKTPoint>{{50, 100}, {50, 300}}));
    EXPECT_EQ(made.GetEndArrow().m_nType, 4);
}

TEST(DiagramConnectorChains, AConnectorOnAConnectorFollowsAtOnce)
{
    ReportingContainer container;
    CKTDiagramVisualObject* item = MakeItem(CKTRect(0, 100, 0, 100));
    container.AddItem(item);
    auto* first = MakeConnector({At(*item, 11), Free(300, 50)});
    container.AddConnector(first);
    // On a connector, port 13 is the first point, so this end sits where the first connector meets
    // the item.
    auto* second = MakeConnector({At(*first, 13), Free(100, 300)});
    container.AddConnector(second);
    ASSERT_EQ(Resolved(*second)[0], CKTPoint(100, 50));
    item->SetRect(CKTRect(0, 100, 100, 200));
    EXPECT_EQ(Resolved(*first)[0], CKTPoint(100, 150));
    EXPECT_EQ(Resolved(*second)[0], CKTPoint(100, 150)) << "the chained connector moved in the same pass";
    // Both points have x 100, so the width is grown to 99 to 101. The rectangle has to be
    // refreshed along with the points.
    EXPECT_EQ(second->GetRect(), CKTRect(99, 101, 150, 300));
}

TEST(DiagramConnectorChains, ACycleOfConnectorsEnds)
{
    ReportingContainer container;
    auto* a = MakeConnector({Free(0, 0), Free(100, 0)});
    container.AddConnector(a);
    auto* b = MakeConnector({At(*a, 17), Free(100, 100)});
    container.AddConnector(b);
    // This closes the loop: b hangs on the last point of a, and a now has a point on the last
    // point of b.
    a->AddAnchorPoint(At(*b, 17));
    // No position is checked. A pass that visited a connector again each time the other one moved
    // would never come back from this call.
    a->SetRect(CKTRect(0, 200, 0, 200));
    SUCCEED() << "the pass took each connector once and returned";
}
