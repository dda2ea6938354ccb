// The extended tree: its own painting of colour-coded item texts, sibling
// multi-selection by the mouse, expand-all and maps that follow the items.
#include <gtest/gtest.h>

#include <afx.h>

#include <cstring>
#include <string>
#include <vector>

#include "controls/TreeCtrlEx.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/RecordingCanvas.h"
#include "platform/user/Inject.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

constexpr UINT kTreeTestId = 300;
constexpr DWORD kTreeTestStyle = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;
// Set on the tree by some tests, to tell text in the tree's own colour from text in the system's
// window text colour.
constexpr COLORREF kTreeTestTextColour = RGB(60, 60, 60);

// Holds an empty tree with a fixed font. The font is declared before the tree because the control
// uses the handle without copying it, so the font must outlive the window that TearDown destroys.
class TreeCtrlExTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tree.Create(kTreeTestStyle, CRect(0, 0, 300, 280), &parent, kTreeTestId));
        LOGFONT logFont{};
        // A negative height asks for a character height of 12 units rather than a cell height, so
        // text widths do not hang on the default font.
        logFont.lfHeight = -12;
        logFont.lfWeight = FW_NORMAL;
        strcpy(logFont.lfFaceName, "Tahoma");
        font.CreateFontIndirect(&logFont);
        tree.SetFont(&font);
    }
    void TearDown() override { tree.DestroyWindow(); }

    // Two parents with children, all expanded: P1 (c1..c4), P2 (d1, d2).
    void MakeFamilies()
    {
        // Children go in before the Expand calls, since an item without children has nothing to
        // expand. c and d keep them in display order.
        p1 = tree.InsertItem("P1");
        for (const char* name : {"c1", "c2", "c3", "c4"}) c.push_back(tree.InsertItem(name, p1));
        p2 = tree.InsertItem("P2");
        for (const char* name : {"d1", "d2"}) d.push_back(tree.InsertItem(name, p2));
        tree.Expand(p1, TVE_EXPAND);
        tree.Expand(p2, TVE_EXPAND);
    }
    // Returns the middle of the item's text, not of the whole row. The item has to be shown: a
    // child of a collapsed parent has no rectangle.
    CPoint ScreenPointOf(HTREEITEM item)
    {
        CRect label;
        tree.GetItemRect(item, &label, TRUE);
        tree.ClientToScreen(&label);
        return label.CenterPoint();
    }
    void Click(HTREEITEM item, BYTE modifier = 0, marlevo::user::MouseButton button = marlevo::user::MouseButton::Left)
    {
        // The modifier is held just around the click and released again, so the next click starts
        // without it.
        if (modifier != 0) marlevo::user::InjectKey(modifier, true);
        marlevo::testkit::ClickAt(ScreenPointOf(item), 1, button);
        if (modifier != 0) marlevo::user::InjectKey(modifier, false);
        marlevo::testkit::PumpUntilIdle();
        marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);  // never a double click
    }
    // Copies the tree's own selection list, keeping its order and duplicates. Selected() below
    // asks the control's state bit instead; tests check both because the two are kept separately.
    std::vector<HTREEITEM> Selection() const
    {
        return std::vector<HTREEITEM>(tree.GetSelectionList().begin(), tree.GetSelectionList().end());
    }
    bool Selected(HTREEITEM item) const { return (tree.GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED) != 0; }

    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    controlstest::ControlsParent parent{420, 300, {}};
    CFont font;
    CTreeCtrlEx tree;
    HTREEITEM p1 = nullptr, p2 = nullptr;
    std::vector<HTREEITEM> c, d;
};

// One run of text drawn in a single colour. The defaulted comparison lets a test match text and
// colour in one check.
struct TextPiece {
    std::string text;
    COLORREF colour;
    bool operator==(const TextPiece&) const = default;
};

}  // namespace

TEST_F(TreeCtrlExTest, PaintsColourCodedTextsPieceByPieceAtAdvancingX)
{
    tree.SetTextColor(kTreeTestTextColour);
    const HTREEITEM coded = tree.InsertItem("News");
    tree.StoreItemColor(coded, RGB(0, 0, 255));
    // Expands to "0007 News ^02(Sport)^". The part before the first caret has no code and takes
    // the colour stored for the item; ^02 switches to slot 2.
    tree.EnsureItemEntry(coded).Format("%04d %s ^02(%s)^", 7, "News", "Sport");
    const HTREEITEM zeroForty = tree.InsertItem("zero");
    tree.EnsureItemEntry(zeroForty) = "^00zero^40forty^";
    const HTREEITEM red = tree.InsertItem("red");
    // The eight digits are decimal. 255 is 0x0000FF, and as a COLORREF has red in its lowest byte,
    // this is RGB(255, 0, 0).
    tree.EnsureItemEntry(red) = "^#00000255red";
    const HTREEITEM bold = tree.InsertItem("Bold one");
    tree.SetItemState(bold, TVIS_BOLD, TVIS_BOLD);
    const HTREEITEM selected = tree.InsertItem("Own text");
    // Carries a display text as well, which must give way to the item's own text while the item is
    // selected.
    tree.EnsureItemEntry(selected) = "^03display";
    tree.SetItemState(selected, TVIS_SELECTED, TVIS_SELECTED);

    marlevo::testkit::RecordingCanvas canvas(300, 280);
    CDC dc;
    dc.Attach(canvas.dc());
    tree.PaintItemTexts(dc);
    // The recording canvas keeps its DC; the CDC destructor would otherwise delete it.
    dc.Detach();
    const auto calls = canvas.named("ExtTextOut");

    // Items are listed from top to bottom, the order in which they are painted. The bold item has
    // neither a stored colour nor a display text and is expected in the system's window text
    // colour, although the tree has a text colour set.
    struct Expected {
        HTREEITEM item;
        std::vector<TextPiece> pieces;
        COLORREF background;
        int weight;
        const char* why;
    } expected[] = {
        {coded, {{"0007 News ", RGB(0, 0, 255)}, {"(Sport)", RGB(15, 80, 15)}}, GetSysColor(COLOR_WINDOW), 400,
         "the item's colour, then slot 2 dark green; the final caret draws nothing"},
        {zeroForty, {{"zero", kTreeTestTextColour}, {"forty", kTreeTestTextColour}}, GetSysColor(COLOR_WINDOW), 400,
         "^00 and ^40 select the tree's text colour"},
        {red, {{"red", RGB(255, 0, 0)}}, GetSysColor(COLOR_WINDOW), 400, "^# with eight digits is the COLORREF 255"},
        {bold, {{"Bold one", GetSysColor(COLOR_WINDOWTEXT)}}, GetSysColor(COLOR_WINDOW), 700, "bold items weigh 700"},
        {selected, {{"Own text", GetSysColor(COLOR_HIGHLIGHTTEXT)}}, GetSysColor(COLOR_HIGHLIGHT), 400,
         "a selected item shows its own text in highlight colours"},
    };
    // Runs on across all items, so a missing, extra or swapped call shifts what follows and is
    // noticed.
    size_t call = 0;
    for (const Expected& e : expected) {
        CRect label;
        ASSERT_TRUE(tree.GetItemRect(e.item, &label, TRUE));
        // Text starts 2 pixels right of the label's left edge and 1 below its top. Later pieces
        // follow where the one before ended.
        int x = label.left + 2;
        for (const TextPiece& piece : e.pieces) {
            ASSERT_LT(call, calls.size()) << e.why;
            const auto& drawn = calls[call++];
            EXPECT_EQ((TextPiece{drawn.text, drawn.textColor}), piece) << e.why;
            EXPECT_EQ(drawn.args[0], x) << e.why << ": " << piece.text;
            EXPECT_EQ(drawn.args[1], label.top + 1) << e.why;
            EXPECT_EQ(drawn.bkColor, e.background) << e.why;
            EXPECT_EQ(drawn.bkMode, OPAQUE) << e.why;
            EXPECT_EQ(drawn.fontWeight, e.weight) << e.why;
            // Measures the piece on a separate DC in the same font and weight, so the expected x
            // does not come from the painting code. "(Sport)" thus has to start at label.left + 2
            // plus the width of "0007 News ".
            SIZE extent{};
            CFont weighted;
            LOGFONT logFont{};
            font.GetLogFont(&logFont);
            logFont.lfWeight = e.weight;
            weighted.CreateFontIndirect(&logFont);
            HDC measure = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(measure, weighted.m_hObject);
            GetTextExtentPoint32A(measure, piece.text.c_str(), int(piece.text.size()), &extent);
            // The weighted font is taken out of the DC before both are deleted.
            SelectObject(measure, old);
            DeleteDC(measure);
            x += extent.cx;
        }
    }
    EXPECT_EQ(call, calls.size()) << "nothing else is drawn";
}

TEST_F(TreeCtrlExTest, PaintsOnlyTheVisibleItemsAndOneMore)
{
    for (int i = 0; i < 40; ++i) tree.InsertItem(("item " + std::to_string(i)).c_str());
    marlevo::testkit::RecordingCanvas canvas(300, 280);
    CDC dc;
    dc.Attach(canvas.dc());
    tree.PaintItemTexts(dc);
    dc.Detach();
    // Makes sure that some items are out of view; otherwise the count below could not tell a
    // limited pass from a full one.
    ASSERT_LT(tree.GetVisibleCount(), 40u);
    // Without colour codes each item is one text call, so calls count items. The extra one covers
    // an item partly visible at the lower edge.
    EXPECT_EQ(canvas.named("ExtTextOut").size(), size_t(tree.GetVisibleCount() + 1));
}

TEST_F(TreeCtrlExTest, ClicksWithCtrlAndShiftSelectSiblings)
{
    MakeFamilies();
    Click(c[0]);
    EXPECT_EQ(Selection(), (std::vector<HTREEITEM>{c[0]}));
    Click(c[2], VK_CONTROL);
    EXPECT_EQ(Selection(), (std::vector<HTREEITEM>{c[0], c[2]})) << "Ctrl adds";
    EXPECT_TRUE(Selected(c[2]));
    EXPECT_EQ(tree.GetSelectedItem(), c[0]) << "Ctrl leaves the caret";
    Click(d[0], VK_CONTROL);
    EXPECT_EQ(Selection(), (std::vector<HTREEITEM>{c[0], c[2]})) << "another parent is refused";
    EXPECT_FALSE(Selected(d[0]));
    Click(c[2], VK_CONTROL);
    EXPECT_EQ(Selection(), (std::vector<HTREEITEM>{c[0]})) << "Ctrl on a selected item toggles it off";
    EXPECT_FALSE(Selected(c[2]));

    Click(c[3], VK_SHIFT);
    for (HTREEITEM item : c) EXPECT_TRUE(Selected(item)) << "Shift selects the sibling range";
    const std::vector<HTREEITEM> range = Selection();
    // The clicked item c4 is entered first and the range from the caret, c1 to c4, is added after
    // it, so c4 is in the list twice. Code that walks the list must expect such a duplicate.
    EXPECT_EQ(range, (std::vector<HTREEITEM>{c[3], c[0], c[1], c[2], c[3]}));

    Click(c[1], 0, marlevo::user::MouseButton::Right);
    EXPECT_EQ(Selection(), range) << "a right click on a selected item keeps the selection";
    for (HTREEITEM item : c) EXPECT_TRUE(Selected(item));
    Click(d[1], 0, marlevo::user::MouseButton::Right);
    EXPECT_EQ(Selection(), (std::vector<HTREEITEM>{d[1]})) << "a right click elsewhere starts again";
    EXPECT_FALSE(Selected(c[1]));

    // Neither P1 nor P2 has a parent, and the range selection needs a common one.
    Click(p1);
    Click(p2, VK_SHIFT);
    EXPECT_FALSE(Selected(p1) && Selected(p2)) << "top-level items make no range";
    EXPECT_FALSE(tree.SelectRange(c[0], d[0])) << "not siblings";
    EXPECT_FALSE(tree.SelectRange(p1, p2)) << "no parent";
}

TEST_F(TreeCtrlExTest, ExpandAllAndCollapseAllTurnTheTopLevelItems)
{
    MakeFamilies();
    // Gives c1 a child, so that its expanded state could change if ExpandAll went deeper than the
    // top level.
    tree.InsertItem("grandchild", c[0]);
    tree.CollapseAll();
    EXPECT_FALSE(tree.GetItemState(p1, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_FALSE(tree.GetItemState(p2, TVIS_EXPANDED) & TVIS_EXPANDED);
    tree.ExpandAll();
    EXPECT_TRUE(tree.GetItemState(p1, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_TRUE(tree.GetItemState(p2, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_FALSE(tree.GetItemState(c[0], TVIS_EXPANDED) & TVIS_EXPANDED) << "only top-level items";
}

TEST_F(TreeCtrlExTest, MapsFollowTheLiveItemsThroughManyInsertAndDeleteCycles)
{
    MakeFamilies();
    constexpr int kCycles = 10000;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        // As the inputs pane re-inserts a program's children after a PSI change.
        const HTREEITEM child = tree.InsertItem("pid", c[cycle % 4]);
        // Each pass creates a colour entry and a display text for a new item, and both must go
        // with it. If they stayed, 10000 of each would pile up, and a reused item handle could
        // pick up an old entry.
        tree.StoreItemColor(child, RGB(0, 128, 0));
        tree.EnsureItemEntry(child).Format("%04d ^02(%d)^", cycle, cycle);
        // Clicks during ten of the cycles. The indexes are multiples of 1000 and so of 4, which
        // makes it c[0] each time; the selection list thus holds a child of P1 when P1 is deleted
        // below.
        if (cycle % 1000 == 0) Click(c[cycle % 4]);
        tree.DeleteItem(child);
    }
    tree.StoreItemColor(c[0], RGB(1, 1, 1));
    tree.EnsureItemEntry(c[1]) = "kept";
    // One entry each, for the two items just set: nothing is left of the 10000 deleted ones.
    EXPECT_EQ(tree.GetStyleEntryCount(), 1u);
    EXPECT_EQ(tree.GetDisplayTextCount(), 1u);
    tree.DeleteItem(p1);
    EXPECT_EQ(tree.GetStyleEntryCount(), 0u) << "deleting a parent drops its children's entries";
    EXPECT_EQ(tree.GetDisplayTextCount(), 0u);
    EXPECT_TRUE(tree.GetSelectionList().empty());
    // d1 survived the deletion of P1, so ClearAll has both an entry and items to remove.
    tree.StoreItemColor(d[0], RGB(1, 1, 1));
    tree.ClearAll();
    EXPECT_EQ(tree.GetStyleEntryCount(), 0u);
    EXPECT_EQ(tree.GetCount(), 0u);
}

TEST_F(TreeCtrlExTest, EmptySlotsDrawInTheTreesTextColour)
{
    tree.SetTextColor(kTreeTestTextColour);
    // Slots 2 and 8 have colours of their own; 9, 39 and 40 have none and fall back to the colour
    // set on the tree.
    EXPECT_EQ(tree.GetSlotColor(2), RGB(15, 80, 15));
    EXPECT_EQ(tree.GetSlotColor(8), RGB(10, 40, 200));
    EXPECT_EQ(tree.GetSlotColor(9), kTreeTestTextColour);
    EXPECT_EQ(tree.GetSlotColor(39), kTreeTestTextColour);
    EXPECT_EQ(tree.GetSlotColor(40), kTreeTestTextColour);
}
