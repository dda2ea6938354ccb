// The diagram container's model: ids and tables, anchors of items not yet
// added, removal of items and connectors, and the position report.
#include <gtest/gtest.h>

#include "DiagramTestSupport.h"
#include "platform/afxwin/CWnd.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/diagrams/KTDiagramMessages.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;

// Checks what the container keeps about its objects: their ids, the edges that connectors register
// on items, and the report sent when an object moves. Items and connectors draw numbers from one
// counter, but an id also carries a flag for its kind, and lookups respect it. AddConnector
// registers the attached ends on items already present, and removal has to undo this from either
// side. Most tests use a ReportingContainer; the last one gives a plain container a real host
// window.
TEST(DiagramContainerIds, NumberingAndRestart)
{
    ReportingContainer container;
    CKTDiagramVisualObject* item = MakeItem(CKTRect(0, 10, 0, 10));
    EXPECT_EQ(container.AddItem(item), CKTDiagramItemID(1, FALSE));
    auto* connector = MakeConnector({Free(0, 0), Free(10, 10)});
    EXPECT_EQ(container.AddConnector(connector), CKTDiagramItemID(2, TRUE)) << "one counter for both kinds";
    EXPECT_EQ(container.FindItem(CKTDiagramItemID(1, FALSE)), item);
    EXPECT_EQ(container.FindConnector(CKTDiagramItemID(2, TRUE)), connector);
    EXPECT_EQ(container.FindConnector(CKTDiagramItemID(1, FALSE)), nullptr) << "not a connector id";
    container.RemoveAll();
    // RemoveAll starts the counter again, so the number is 1 and not 3. The earlier pointers are
    // not used after it.
    EXPECT_EQ(container.AddItem(MakeItem(CKTRect(0, 10, 0, 10))), CKTDiagramItemID(1, FALSE));
}

TEST(DiagramContainerIds, PresetIds)
{
    ReportingContainer container;
    CKTDiagramVisualObject* first = MakeItem(CKTRect(0, 10, 0, 10));
    // An id set before AddItem is a request: it is granted while no object of the same kind holds
    // that number.
    first->SetItemID(CKTDiagramItemID(7, FALSE));
    EXPECT_EQ(container.AddItem(first), CKTDiagramItemID(7, FALSE)) << "a free preset id stays";
    CKTDiagramVisualObject* second = MakeItem(CKTRect(0, 10, 0, 10));
    second->SetItemID(CKTDiagramItemID(7, FALSE));
    const CKTDiagramItemID issued = container.AddItem(second);
    EXPECT_NE(issued.m_nId, 7) << "a taken preset id is issued anew";
    // The newcomer must not push the first item out of the table under id 7.
    EXPECT_EQ(container.FindItem(CKTDiagramItemID(7, FALSE)), first);
    EXPECT_EQ(container.FindItem(issued), second);
    container.RemoveAll();

    auto* connector = MakeConnector({Free(0, 0), Free(10, 10)});
    container.AddConnector(connector);
    CKTDiagramVisualObject* item = MakeItem(CKTRect(0, 10, 0, 10));
    // The item asks for the connector's number with the flag for items. A clash is judged within
    // one kind, so both keep the number and each lookup finds its own object.
    item->SetItemID(CKTDiagramItemID(connector->GetItemID().m_nId, FALSE));
    EXPECT_EQ(container.AddItem(item).m_nId, connector->GetItemID().m_nId) << "the other kind's number is no clash";
    EXPECT_EQ(container.FindItem(item->GetItemID()), item);
    EXPECT_EQ(container.FindItem(connector->GetItemID()), connector);
}

TEST(DiagramContainerAnchors, AnItemAddedLaterIsNotRegistered)
{
    ReportingContainer container;
    CKTDiagramVisualObject* later = MakeItem(CKTRect(0, 100, 0, 100));
    // The preset id lets the anchor name an item that the container does not hold yet.
    later->SetItemID(CKTDiagramItemID(50, FALSE));
    auto* connector = MakeConnector({At(*later, 11), Free(300, 50)});
    container.AddConnector(connector);
    // Edges are registered when the connector is added, and adding the item afterwards does not
    // make up for it, hence the count of 0.
    container.AddItem(later);
    EXPECT_EQ(later->GetIncidentEdgeCount(), 0);
}

TEST(DiagramContainerRemoval, RemovingAnItemFreesAttachedEndsWhereTheyWere)
{
    ReportingContainer container;
    container.SetEditMode(TRUE);
    CKTDiagramVisualObject* item = MakeItem(CKTRect(0, 100, 0, 100));
    container.AddItem(item);
    auto* connector = MakeConnector({At(*item, 17), Free(300, 300)});
    container.AddConnector(connector);
    container.Select(item);
    container.RemoveSelected();
    ASSERT_EQ(container.GetCount(), 1);
    // The removed item can no longer supply a position, so the end has to take over port 17's last
    // place, (100, 100), as its own point.
    EXPECT_TRUE(connector->GetAnchorPoints()[0].IsFree());
    EXPECT_EQ(Resolved(*connector)[0], CKTPoint(100, 100));
    EXPECT_EQ(container.GetItemCount(), 0);
}

TEST(DiagramContainerRemoval, RemovingAConnectorClearsItsEdges)
{
    ReportingContainer container;
    container.SetEditMode(TRUE);
    CKTDiagramVisualObject* a = MakeItem(CKTRect(0, 100, 0, 100));
    CKTDiagramVisualObject* b = MakeItem(CKTRect(200, 300, 0, 100));
    container.AddItem(a);
    container.AddItem(b);
    auto* connector = MakeConnector({At(*a, 11), At(*b, 10)});
    container.AddConnector(connector);
    // Each attached end registers one edge with its own item, so one connector counts 1 + 1.
    ASSERT_EQ(a->GetIncidentEdgeCount() + b->GetIncidentEdgeCount(), 2);
    container.Select(connector);
    container.RemoveSelected();
    EXPECT_EQ(a->GetIncidentEdgeCount() + b->GetIncidentEdgeCount(), 0);
    EXPECT_EQ(container.GetConnectorCount(), 0);
}

TEST(DiagramContainerRemoval, ThreeSelectedObjectsRemoved)
{
    ReportingContainer container;
    container.SetEditMode(TRUE);
    CKTDiagramVisualObject* a = MakeItem(CKTRect(0, 100, 0, 100));
    CKTDiagramVisualObject* b = MakeItem(CKTRect(200, 300, 0, 100));
    CKTDiagramVisualObject* kept = MakeItem(CKTRect(400, 500, 0, 100));
    container.AddItem(a);
    container.AddItem(b);
    container.AddItem(kept);
    auto* connector = MakeConnector({At(*a, 11), At(*b, 10)});
    container.AddConnector(connector);
    auto* toKept = MakeConnector({At(*b, 11), At(*kept, 10)});
    container.AddConnector(toKept);
    // TRUE adds to the selection. The connector is picked between its two items, so the removal
    // meets it while its ends are being freed.
    container.Select(a, TRUE);
    container.Select(connector, TRUE);
    container.Select(b, TRUE);
    container.RemoveSelected();
    // Five objects less the three selected leave the kept item and toKept. The pointers to removed
    // objects are not used again.
    EXPECT_EQ(container.GetCount(), 2);
    EXPECT_EQ(container.GetSelectedCount(), 0);
    EXPECT_EQ(container.FindItem(kept->GetItemID()), kept);
    EXPECT_TRUE(toKept->GetAnchorPoints()[0].IsFree());
    // Only the end on b was freed; the other end still holds port 10 of the kept item.
    EXPECT_EQ(kept->GetIncidentEdgeCount(), 1);
}

TEST(DiagramContainerReports, PositionReportGoesToTheHostsOwner)
{
    HeadlessDesktop desktop;
    KTRebuildGlobalDataForTest();
    MessageSpy spy;
    const HWND owner = spy.Create("owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
    // The last argument makes the first window the owner of this one. The report is expected
    // there, not at the host.
    const HWND host = spy.Create("host", WS_POPUP | WS_VISIBLE, 10, 10, 200, 100, owner);
    std::vector<WPARAM> senders;
    spy.SetHandler([&](HWND window, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
        if (message == VIVI_DIAGRAM_POS_SIZE_CHANGED && window == owner) senders.push_back(wParam);
        return false;
    });
    {
        // The inner block ends the container's life before its host window is destroyed below.
        CKTDiagramVisualContainer container(CWnd::FromHandle(host));
        CKTDiagramVisualObject* item = MakeItem(CKTRect(0, 10, 0, 10));
        container.AddItem(item);
        // Adding the item may already have sent reports, so both records are emptied to count only
        // the one from SetRect.
        spy.Clear();
        senders.clear();
        item->SetRect(CKTRect(5, 15, 0, 10));
        EXPECT_EQ(spy.Count("owner", VIVI_DIAGRAM_POS_SIZE_CHANGED), 1);
        EXPECT_EQ(spy.Count("host", VIVI_DIAGRAM_POS_SIZE_CHANGED), 0);
        ASSERT_EQ(senders.size(), 1u);
        // The wParam carries the container's address, which tells the receiver who sent the
        // report.
        EXPECT_EQ(senders[0], reinterpret_cast<WPARAM>(&container));
    }
    ::DestroyWindow(host);
    ::DestroyWindow(owner);
}
