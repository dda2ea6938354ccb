// A description made at another DPI is scaled back to the container's; an
// application's diagram item and tile describe themselves through their
// custom-properties hooks, and get the text back when built.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>

#include "toolkit/diagrams/KTDiagramShape.h"
#include "toolkit/diagrams/KTDiagramVisualContainer.h"
#include "toolkit/diagrams/KTWinUITile.h"
#include "toolkit/diagrams/KTWinUITiles.h"
#include "toolkit/gauges/KTTextGaugeImpl.h"
#include "toolkit/visual/KTVisualContainer.h"
#include "toolkit/visual/description/KTVisualInfoDiagrams.h"
#include "toolkit/visual/description/KTVisualInfoTiles.h"
#include "toolkit/visualctrl/description/KTVisualCollector.h"
#include "toolkit/visualctrl/description/KTVisualConstructor.h"

namespace {

// A shape of the application's own that keeps a text of its own.
class NotedShape : public CKTDiagramShape {
public:
    // The name handed out here comes back to the diagram's CreateCustomItem when the description
    // is built, so the two strings must match. The properties are free text that only this class
    // reads.
    void GetCustomProperties(CString& name, CString& properties) const override
    {
        name = "NotedShape";
        properties = m_note;
    }
    BOOL SetCustomProperties(const CString& properties) override
    {
        m_note = properties;
        return TRUE;
    }
    CString m_note;
};

class NotedDiagram : public CKTDiagramVisualContainer {
public:
    // Makes an empty shape for the one name it knows and answers null for others. The note is not
    // set here; it arrives later through SetCustomProperties.
    CKTDiagramVisualObject* CreateCustomItem(const CString& name) override
    {
        return name == "NotedShape" ? new NotedShape : nullptr;
    }
};

// A tile needs no factory hook on its board: its runtime class name is recorded and the tile is
// made again from that. This is why it needs DECLARE_DYNCREATE and a default constructor.
class NotedTile : public CKTWinUITile {
    DECLARE_DYNCREATE(NotedTile)

public:
    void GetCustomProps(CString& text) const override { text = m_note; }
    void SetCustomProps(const CString& text) override { m_note = text; }
    CString m_note;
};
IMPLEMENT_DYNCREATE(NotedTile, CKTWinUITile)

TEST(KTVisualDescriptionExtras, DescriptionOfAnotherDpiIsScaledBackToTheContainers)
{
    CKTVisualContainer container;
    // The expected numbers below rest on a container at 96.
    ASSERT_EQ(container.GetDPI(), 96);
    // The text is at 192 DPI, twice the container's 96, so lengths are halved. RECT lists left,
    // top, right, bottom: 20, 20, 220, 120 becomes 10, 10, 110, 60, which is CKTRect(10, 110, 10,
    // 60) in that class's order of left, right, top, bottom.
    ASSERT_TRUE(container.LoadFromBuffer(
        "<DAVI_CONTAINER><HEADER><VERSION>1</VERSION></HEADER><CONTAINER><DPI>192</DPI><ELEMENTS><ELEMENT>"
        "<ELEMENT_NAME>TextIndicator</ELEMENT_NAME><RECT>20, 20, 220, 120</RECT></ELEMENT></ELEMENTS></CONTAINER>"
        "</DAVI_CONTAINER>"));
    // The container keeps its own DPI and does not take over the 192 of the description.
    EXPECT_EQ(container.GetDPI(), 96);
    ASSERT_EQ(container.GetCount(), 1);
    EXPECT_EQ(container.GetAt(0)->GetDPI(), 96);
    EXPECT_EQ(container.GetAt(0)->GetRect(), CKTRect(10, 110, 10, 60));
}

TEST(KTVisualDescriptionExtras, ApplicationItemsCarryTheirOwnText)
{
    NotedDiagram diagram;
    auto* shape = new NotedShape;
    shape->m_note = "input=udp://239.1.1.1";
    shape->SetRect(CKTRect(10, 50, 10, 40));
    diagram.AddItem(shape);
    CKTVisualInfo info;
    CKTVisualCollector(info, CKTVisualCollector::kEverything).Collect(diagram);
    ASSERT_EQ(info.GetContainer().m_arElements.GetSize(), 1);
    // The array holds records by their base type, so the cast also checks that the shape was
    // recorded as a diagram element.
    const auto* record = dynamic_cast<CKTVisualInfo::XDiagramElement*>(info.GetContainer().m_arElements[0]);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_strCustomName, "NotedShape");
    EXPECT_EQ(record->m_strCustomProps, "input=udp://239.1.1.1");

    NotedDiagram rebuilt;
    // The record goes straight to the constructor, with no XML between. The target has to be a
    // NotedDiagram, since its CreateCustomItem is what turns the recorded name into a NotedShape.
    CKTVisualConstructor(info).Build(rebuilt);
    ASSERT_EQ(rebuilt.GetCount(), 1);
    const auto* made = dynamic_cast<NotedShape*>(rebuilt.GetAt(0));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_note, "input=udp://239.1.1.1");

    CKTWinUITiles board;
    auto* tile = new NotedTile;
    tile->SetName("Studio");
    tile->m_note = "preset=3";
    board.AddTile(tile);
    // CollectElement describes a single object outside a container. The record it returns belongs
    // to the caller, hence the unique_ptr.
    std::unique_ptr<CKTVisualInfo::XElement> boardRecord(
        CKTVisualCollector(info, CKTVisualCollector::kEverything).CollectElement(board));
    const auto* tiles = dynamic_cast<CKTVisualInfo::XElementWinUITiles*>(boardRecord.get());
    ASSERT_NE(tiles, nullptr);
    ASSERT_EQ(tiles->m_arTiles.GetSize(), 1);
    EXPECT_EQ(tiles->m_arTiles[0]->m_strRTI, "NotedTile");
    EXPECT_EQ(tiles->m_arTiles[0]->m_strCustomProps, "preset=3");
    CKTWinUITiles copy;
    // ApplyObject fills a board that already exists from the record passed in, not from the
    // diagram that info still describes. A plain CKTWinUITiles is enough, as the tile's class is
    // found by its recorded name.
    CKTVisualConstructor(info).ApplyObject(copy, *tiles);
    ASSERT_EQ(copy.GetTileCount(), 1);
    const auto* copied = dynamic_cast<NotedTile*>(copy.GetOrderedTile(0));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->m_note, "preset=3");
}

}  // namespace
