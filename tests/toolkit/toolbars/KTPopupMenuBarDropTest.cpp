// Dropping a toolbar button into a popup menu while customising: the
// index and marker for a point, the marker's drawing, and the item made
// from the drag data.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>

#include "platform/afxole/COleDataObject.h"
#include "platform/afxole/COleDataSource.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/toolbars/MenuBarFixtures.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

namespace {

// An even height gives each row an exact middle line, which the table below probes: for row 0 that
// is y 10.
constexpr int kRow = 20;

// A menu row of a fixed height.
class RowButton : public CKTToolbarMenuButton {
public:
    explicit RowButton(UINT command) : CKTToolbarMenuButton(command, nullptr, -1, "Row") {}
    // Ignoring the device context keeps font metrics out of the expected pixels.
    SIZE CalcSize(CDC*, const CSize&, BOOL) override { return CSize(100, kRow); }
};

class KTPopupMenuBarDropTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        toolbartest::ToolbarResourcesTest::SetUp();
        ASSERT_TRUE(menu.created);
        // Three rows of 20 pixels end at y 60, so a height of 100 leaves free space below them for
        // the point at y 80.
        menu.bar.MoveWindow(0, 0, 120, 100);
    }
    // Three rows placed one below the other from the top.
    void ThreeRows()
    {
        for (UINT command : {1u, 2u, 3u}) menu.bar.InsertButtonObject(new RowButton(command));
        for (int index = 0; index < 3; ++index)
            menu.bar.GetButton(index)->SetRect(CRect(0, index * kRow, 100, (index + 1) * kRow));
    }
    // Sends the button through a real export and import. Null means that the export failed or that
    // no item was made from the data.
    std::unique_ptr<CKTToolbarButton> Dropped(const CKTToolbarButton& button)
    {
        COleDataSource source;
        if (!const_cast<CKTToolbarButton&>(button).ExportToOleData(source)) return nullptr;
        COleDataObject data;
        // FALSE keeps the data object from releasing an interface it does not own; the source
        // stays alive because it was declared first and so is destroyed last.
        data.Attach(reinterpret_cast<LPDATAOBJECT>(source.GetInterface(&IID_IDataObject)), FALSE);
        return std::unique_ptr<CKTToolbarButton>(CKTPopupMenuBar::CreateMenuItemFromData(data));
    }

    toolbartest::PopupBarInFrame menu;
};

}  // namespace

TEST_F(KTPopupMenuBarDropTest, DropIndexAndMarkerTable)
{
    CRect client;
    menu.bar.GetClientRect(&client);
    CRect marker;
    EXPECT_EQ(menu.bar.FindDropIndex(CPoint(10, 50), marker), 0) << "an empty bar";
    EXPECT_EQ(marker, CRect(client.left, client.top, client.right, client.top + 6));

    ThreeRows();
    // The index is the place to insert at, and the marker reaches 3 pixels to either side of the
    // chosen edge. At y 15 the bottom edge of row 0 (20) is nearer than its top (0), so the index
    // is 1 and the marker spans 17 to 23. At y 20 both rows that share the edge lead to the same
    // answer.
    const struct {
        const char* why;
        int y;
        int index;
        CRect marker;
    } cases[] = {
        {"near the first row's top", 3, 0, CRect(0, -3, 100, 3)},
        {"nearer the first row's bottom", 15, 1, CRect(0, 17, 100, 23)},
        {"exactly half way: the top edge", 10, 0, CRect(0, -3, 100, 3)},
        {"on the shared edge of two rows", 20, 1, CRect(0, 17, 100, 23)},
        {"in the last row, near its bottom", 58, 3, CRect(0, 57, 100, 63)},
        {"below the last row", 80, 3, CRect(client.left, client.bottom - 9, client.right, client.bottom - 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(menu.bar.FindDropIndex(CPoint(50, c.y), marker), c.index);
        EXPECT_EQ(marker, c.marker);
    }
    // The last case left a filled marker behind, so the empty rectangle below shows that a refused
    // drop resets it.
    menu.bar.m_bPaletteMode = TRUE;
    EXPECT_EQ(menu.bar.FindDropIndex(CPoint(50, 15), marker), -1) << "palettes take no drops";
    EXPECT_TRUE(marker.IsRectEmpty());
}

TEST_F(KTPopupMenuBarDropTest, TheMarkerIsAnIBeamOnItsSide)
{
    marlevo::testkit::PixelCanvas canvas(20, -10, 0xFFFFFFFFu);
    CDC dc;
    dc.Attach(canvas.dc());
    CKTPopupMenuBar::DrawDropMarker(&dc, CRect(2, 2, 18, 8));
    // The device context belongs to the canvas. Without the detach, the CDC destructor would
    // delete it.
    dc.Detach();
    // The rectangle covers columns 2 to 17 and rows 2 to 7: two-pixel bars stand at both ends, and
    // a two-pixel stem joins them on rows 4 and 5.
    const std::vector<std::string> expected = {
        "....................",  //
        "....................",  //
        "..##............##..",  //
        "..##............##..",  //
        "..################..",  //
        "..################..",  //
        "..##............##..",  //
        "..##............##..",  //
        "....................",  //
        "....................",  //
    };
    EXPECT_EQ(canvas.mask([](uint32_t pixel) { return (pixel & 0xFFFFFF) != 0xFFFFFF; }), expected);
}

TEST_F(KTPopupMenuBarDropTest, ADroppedButtonBecomesAMenuItemOfItsCommand)
{
    CKTToolbarButton plain(42, 3, "&Start", FALSE, TRUE);
    std::unique_ptr<CKTToolbarButton> item = Dropped(plain);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->IsKindOf(RUNTIME_CLASS(CKTToolbarMenuButton)));
    EXPECT_EQ(item->m_nID, 42u);
    EXPECT_EQ(item->m_strText, "&Start");
    EXPECT_EQ(item->GetImage(), 3);
    EXPECT_TRUE(item->m_bText);
    EXPECT_TRUE(item->m_bImage);

    CKTToolbarButton textOnly(43, -1, "Stop", FALSE, TRUE);
    // The flag is cleared by hand because the test is about m_bImage surviving the trip.
    textOnly.m_bImage = FALSE;
    item = Dropped(textOnly);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->m_bImage) << "a text-only button stays text only";

    CKTToolbarMenuButton menuButton(44, nullptr, -1, "Streams");
    item = Dropped(menuButton);
    ASSERT_NE(item, nullptr);
    // This compares the exact class, where IsKindOf would also accept a derived one.
    EXPECT_EQ(item->GetRuntimeClass(), RUNTIME_CLASS(CKTToolbarMenuButton));
    EXPECT_EQ(item->m_strText, "Streams");

    CKTToolbarButton nameless(45, 1, nullptr, FALSE, TRUE);
    EXPECT_EQ(Dropped(nameless), nullptr) << "an item without text is not kept";
}
