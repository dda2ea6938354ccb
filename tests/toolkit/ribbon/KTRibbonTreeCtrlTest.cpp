// The command tree of the ribbon customisation on the application's ribbon
// grown with a second tab, two contexts and a user-defined tab: which rows
// each view fills, the rows elements make and refuse, the move limits, the
// neighbours, the tooltips, and the mouse and keys on captions and check
// boxes.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/afxwin/AfxMsg.h"
#include "tests/toolkit/ribbon/CustomizeRibbonFixture.h"
#include "toolkit/grid/KTGridCaptionRow.h"
#include "toolkit/grid/KTGridCheckItem.h"
#include "toolkit/grid/KTGridMessages.h"
#include "toolkit/grid/KTGridRow.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonButtonsGroup.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonSeparator.h"
#include "toolkit/ribbon/customize/KTRibbonTreeCtrl.h"
#include "toolkit/toolbars/KTUserToolsManager.h"

namespace ribbon_tree_test {
namespace {

namespace rf = ribbon_fixture;
using Rows = std::vector<std::string>;
using Tree = CKTRibbonTreeCtrl;

// The trees show it as a caption row, which the row listings put in brackets: "[Main Tabs]".
constexpr const char* kMainTabs = "Main Tabs";

class KTRibbonTreeCtrlTest : public testing::Test {
protected:
    // Rows that are not sub-rows.
    static Rows TopRows(const Tree& tree)
    {
        // The listing indents sub-rows by two spaces, as in "  Paste Special". rfind with position
        // 0 looks at the start only, so spaces further on in a label do not count.
        Rows out;
        for (const std::string& row : rf::CustomizeRibbonHost::Rows(tree))
            if (row.rfind("  ", 0) != 0) out.push_back(row);
        return out;
    }
    // Gives the labels one level down, not those of deeper rows. The result is empty both for an
    // object without a row and for a row without children, so an empty list does not tell the two
    // apart.
    static Rows SubRows(Tree& tree, const CObject* object)
    {
        Rows out;
        const CKTGridRow* row = tree.FindObjectRow(object);
        if (row == nullptr) return out;
        for (POSITION p = row->SubRows().GetHeadPosition(); p != nullptr;)
            out.push_back(rf::CustomizeRibbonHost::Label(row->SubRows().GetNext(p)));
        return out;
    }
    // Matches part of a label too: "View" would be found in "Log View". It is therefore used on
    // the top rows, where the names are few.
    static BOOL Has(const Rows& rows, const std::string& text)
    {
        for (const std::string& row : rows)
            if (row.find(text) != std::string::npos) return TRUE;
        return FALSE;
    }
};

TEST_F(KTRibbonTreeCtrlTest, ViewsOfABarWithoutContexts)
{
    rf::CustomizeRibbonHost ribbon(FALSE, FALSE);
    auto tree = ribbon.MakeTree(FALSE);
    const struct {
        int view;
        Rows top;
        const char* why;
    } rows[] = {
        {Tree::kMainTabs, {"[Main Tabs]", "Home", "View"}, "one caption, then the categories"},
        {Tree::kAllTabs, {"[Main Tabs]", "Home", "View"}, "all tabs are the main tabs"},
        {Tree::kContextTabs, {}, "no context: nothing"},
        {7, {}, "an unknown view lists nothing"},
    };
    // One tree is filled again and again, so each fill must first drop the rows of the one before:
    // the context view has to come out empty right after all tabs were listed.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        tree->FillFromRibbon(row.view, kMainTabs);
        EXPECT_EQ(TopRows(*tree), row.top);
        EXPECT_FALSE(tree->IsListMode());
    }
}

TEST_F(KTRibbonTreeCtrlTest, CaptionsStandBeforeEachContextGroup)
{
    rf::CustomizeRibbonHost ribbon;
    auto tree = ribbon.MakeTree(TRUE);
    tree->FillFromRibbon(Tree::kAllTabs, kMainTabs);
    // A caption is added where the context changes and not per tab: Format and Layout share one,
    // and the user's tab stands under the main caption.
    EXPECT_EQ(TopRows(*tree), (Rows{"[Main Tabs]", "Home", "View", "Mine (Custom)", "[Picture Tools]", "Format",
                                    "Layout", "[]", "Shape"}))
        << "a context without caption text still gets its (empty) caption row";
    tree->FillFromRibbon(Tree::kContextTabs, kMainTabs);
    EXPECT_EQ(TopRows(*tree), (Rows{"[Picture Tools]", "Format", "Layout", "[]", "Shape"}));
    // The command source tree leaves the user's tab out.
    auto source = ribbon.MakeTree(FALSE, CRect(320, 10, 620, 410));
    source->FillFromRibbon(Tree::kMainTabs, kMainTabs);
    EXPECT_EQ(TopRows(*source), (Rows{"[Main Tabs]", "Home", "View"}));
}

TEST_F(KTRibbonTreeCtrlTest, RibbonTreeShowsTheCustomisationSourceTreeTheRibbonAsBuilt)
{
    // The customisation is changed before either tree is filled, since the rows take their names,
    // boxes and panels from it during the fill.
    rf::CustomizeRibbonHost ribbon;
    ribbon.data.SetCategoryName(ribbon.view, "Looks");
    ribbon.data.SetCategoryVisible(ribbon.home, FALSE);
    auto tree = ribbon.MakeTree(TRUE);
    tree->FillFromRibbon(Tree::kMainTabs, kMainTabs);
    auto source = ribbon.MakeTree(FALSE, CRect(320, 10, 620, 410));
    source->FillFromRibbon(Tree::kMainTabs, kMainTabs);

    // A hidden panel loses its row, while a hidden tab keeps one with an empty box, as Home does
    // below. The user can tick it there to bring the tab back.
    EXPECT_EQ(SubRows(*tree, ribbon.view), (Rows{"Show"})) << "the hidden panel is missing";
    EXPECT_EQ(SubRows(*source, ribbon.view), (Rows{"Show", "Extras"})) << "and present in the source tree";
    EXPECT_EQ(SubRows(*tree, ribbon.show), (Rows{"Zoom", "Ruler"})) << "a command twice in a panel: one row";
    EXPECT_EQ(SubRows(*tree, ribbon.myGroup), (Rows{"Login"}));
    EXPECT_TRUE(Has(TopRows(*tree), "Looks")) << "the customised name";
    EXPECT_TRUE(Has(TopRows(*source), "View")) << "the source tree keeps the own name";

    const struct {
        CKTRibbonCategory* category;
        int checked;
    } boxes[] = {{ribbon.home, 0}, {ribbon.view, 1}, {ribbon.mine, 1}};
    for (const auto& box : boxes) {
        SCOPED_TRACE(std::string(box.category->GetName()));
        auto* item = dynamic_cast<CKTGridCheckItem*>(tree->FindObjectRow(box.category)->GetItem(0));
        ASSERT_NE(item, nullptr) << "the ribbon tree's categories have check boxes";
        EXPECT_EQ(item->GetCheckState(), box.checked);
        // The source tree has no row for the user's tab, and FindObjectRow would find nothing to
        // call GetItem on. Home is looked up in its place.
        EXPECT_EQ(dynamic_cast<CKTGridCheckItem*>(source->FindObjectRow(box.category == ribbon.mine
                                                                             ? ribbon.home
                                                                             : box.category)
                                                      ->GetItem(0)),
                  nullptr)
            << "the source tree's do not";
    }
    EXPECT_FALSE(tree->FindObjectRow(ribbon.view)->IsExpanded()) << "categories start collapsed";
    EXPECT_FALSE(tree->FindObjectRow(ribbon.show)->IsExpanded()) << "and so do panels";
}

TEST_F(KTRibbonTreeCtrlTest, ElementsRefuseRowsAsTheTableSays)
{
    rf::CustomizeRibbonHost ribbon(FALSE, FALSE);
    auto tree = ribbon.MakeTree(FALSE);
    // The range runs from 33901 to 33910, so the button with id 33905 in the table counts as a
    // user tool.
    CKTUserToolsManager tools(33900, 33901, 33910);
    // The pointer is swapped for a local manager and must be put back before the test ends, or it
    // would point to an object that is gone.
    CKTUserToolsManager* saved = g_pUserToolsManager;
    g_pUserToolsManager = &tools;
    CKTRibbonButton hidden(33501, "Hidden");
    hidden.SetVisibilityMask(0);
    // The visibility mask is judged against the bar, so the button has to know its parent before
    // it is added.
    hidden.SetParentWnd(ribbon.Bar());
    CKTRibbonSeparator separator;
    const struct {
        CKTBaseRibbonElement* element;
        bool row;
        const char* why;
    } cases[] = {
        {new CKTRibbonButton(0, "No command"), false, "id 0"},
        {new CKTRibbonButton(UINT(-1), "All bits"), false, "id -1"},
        {new CKTRibbonButton(0xE112, "Recent file"), false, "a recent file"},
        {new CKTRibbonButton(33905, "A tool"), false, "a user tool"},
        {new CKTRibbonButton(0xFF03, "Window 4"), false, "a window-list item"},
        {&separator, false, "a separator"},
        {&hidden, false, "hidden by the bar's mask"},
        {new CKTRibbonButton(33502, "Kept"), true, "a command"},
        {new CKTRibbonButton(33502, "Kept twice"), false, "its command is listed at that level"},
    };
    tree->RemoveAll();
    // Takes over the elements made with new. The separator and the hidden button live on the stack
    // and are kept out, as deleting them would be an error.
    std::vector<std::unique_ptr<CKTBaseRibbonElement>> owned;
    // The order of the table matters: 33502 is accepted the first time and refused the second,
    // because a row with that command then stands at the same level.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.why);
        if (row.element != &separator && row.element != &hidden) owned.emplace_back(row.element);
        EXPECT_EQ(row.element->AddToTree(tree.get(), nullptr) != nullptr, row.row);
    }
    EXPECT_EQ(rf::CustomizeRibbonHost::Rows(*tree), (Rows{"Kept"}));
    g_pUserToolsManager = saved;
    // The elements are destroyed before the tree, being declared after it, so the rows that refer
    // to them are removed first.
    tree->RemoveAll();
}

TEST_F(KTRibbonTreeCtrlTest, SubItemsGoUnderAnExpandableCollapsedRow)
{
    rf::CustomizeRibbonHost ribbon(FALSE, FALSE);
    auto tree = ribbon.MakeTree(FALSE);
    CKTRibbonButton paste(33601, "&Paste");
    // Of the three sub-items just this one gets a row: 0xE131 is a window command, and the third
    // repeats the id 33602 under another text.
    paste.AddSubItem(new CKTRibbonButton(33602, "Paste &Special"));
    paste.AddSubItem(new CKTRibbonButton(0xE131, "Window command"));
    paste.AddSubItem(new CKTRibbonButton(33602, "Paste Special again"));
    CKTRibbonButtonsGroup group;
    group.AddElement(new CKTRibbonButton(33611, "Bold"));
    group.AddElement(new CKTRibbonButton(33612, "Italic"));
    tree->RemoveAll();
    CKTGridRow* row = paste.AddToTree(tree.get(), nullptr);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->IsGroup()) << "marked expandable";
    EXPECT_FALSE(row->IsExpanded()) << "a row with children starts collapsed";
    EXPECT_EQ(SubRows(*tree, &paste), (Rows{"Paste Special"})) << "no window command, no duplicate";
    // The group itself gets no row. Its buttons are added at the level asked for, and the caller
    // receives the row of the last one.
    CKTGridRow* last = group.AddToTree(tree.get(), nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(Tree::GetRowElement(last), group.GetButton(1)) << "a group answers its last item's row";
    EXPECT_EQ(rf::CustomizeRibbonHost::Rows(*tree), (Rows{"Paste", "  Paste Special", "Bold", "Italic"}));
    // The button and the group go out of scope before the tree does, so their rows must not
    // outlast them.
    tree->RemoveAll();
}

TEST_F(KTRibbonTreeCtrlTest, FlatListIsSortedWithoutExpandBoxes)
{
    rf::CustomizeRibbonHost ribbon(FALSE, FALSE);
    auto tree = ribbon.MakeTree(FALSE);
    std::vector<CKTBaseRibbonElement*> elements;
    ribbon.home->GetAllElements(elements);
    // The same vector is passed for both tabs, so the flat list is filled from the two together.
    ribbon.view->GetAllElements(elements);
    tree->FillCollapsed(elements);
    EXPECT_TRUE(tree->IsListMode());
    // A flat list has nothing to expand, so the column for the boxes shrinks to nothing. Filling
    // from the ribbon afterwards has to bring it back, as the last line checks.
    EXPECT_EQ(tree->GetExpandBoxWidth(), 0);
    const Rows rows = rf::CustomizeRibbonHost::Rows(*tree);
    // The strings are compared byte by byte, so the tree's own sorting must agree with that for
    // these labels.
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end())) << testing::PrintToString(rows);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "Ruler"), 1) << "one row per command";
    tree->FillFromRibbon(Tree::kMainTabs, kMainTabs);
    EXPECT_FALSE(tree->IsListMode());
    EXPECT_GT(tree->GetExpandBoxWidth(), 0);
}

TEST_F(KTRibbonTreeCtrlTest, MoveLimitsKeepBuiltInTabsInTheirContextGroup)
{
    rf::CustomizeRibbonHost ribbon;
    // A second user tab, at the head of the picture context.
    auto* theirs = new CKTRibbonCategory(ribbon.Bar());
    theirs->SetName("Theirs");
    theirs->m_bIsCustom = TRUE;
    // The tab is entered twice: the bar owns the category, and the customisation data places it in
    // the picture context. Both calls put it at index 0.
    ribbon.Bar()->AddCustomCategory(theirs, 0);
    ribbon.data.AddCustomCategory(theirs, 0, rf::kPictureContext);
    auto tree = ribbon.MakeTree(TRUE);
    tree->FillFromRibbon(Tree::kAllTabs, kMainTabs);
    // The table below depends on this order, so the test stops if the rows stand otherwise.
    ASSERT_EQ(TopRows(*tree), (Rows{"[Main Tabs]", "Home", "View", "Mine (Custom)", "[Picture Tools]",
                                    "Theirs (Custom)", "Format", "Layout", "[]", "Shape"}));
    // Format is not first, because Theirs stands above it in the same context. Layout is last,
    // because the next tab, Shape, belongs to another one. Mine, the last main tab, may still go
    // down, since a user tab is not bound to its context.
    const struct {
        const CObject* object;
        BOOL first, last;
        const char* why;
    } rows[] = {
        {ribbon.home, TRUE, FALSE, "the first tab"},
        {ribbon.view, FALSE, FALSE, "between two main tabs"},
        {ribbon.mine, FALSE, FALSE, "a user tab may leave its group downwards"},
        {theirs, FALSE, FALSE, "a user tab may cross into the main tabs"},
        {ribbon.format, FALSE, FALSE, "inside the picture group"},
        {ribbon.layout, FALSE, TRUE, "a built-in tab before a context change cannot move down"},
        {ribbon.blank, TRUE, TRUE, "alone in its context"},
        {ribbon.show, TRUE, TRUE, "the only group of its tab"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // Both limit questions are about the current row, so each round selects the object's row
        // beforehand.
        tree->SelectObjectRow(tree->FindObjectRow(row.object));
        EXPECT_EQ(tree->IsCurrentRowFirst(), row.first);
        EXPECT_EQ(tree->IsCurrentRowLast(), row.last);
    }
    tree->SelectObjectRow(tree->FindObjectRow(theirs));
    EXPECT_EQ(tree->GetRowContextID(tree->GetCurSel(), -1), 0) << "one row up: the main tab Mine";
    EXPECT_EQ(tree->GetRowContextID(tree->GetCurSel(), 1), int(rf::kPictureContext));
    // A main tab and a position off the list both answer 0, so 0 alone does not prove that there
    // is a neighbour.
    EXPECT_EQ(tree->GetRowContextID(tree->GetCurSel(), 9), 0) << "off the list";
    tree->FillFromRibbon(Tree::kAllTabs, kMainTabs);
    // Filling again drops the selection. With no current row the tree answers that it is first, so
    // a move up is not offered.
    EXPECT_TRUE(tree->IsCurrentRowFirst()) << "no current row";
}

TEST_F(KTRibbonTreeCtrlTest, NeighboursOfTheCurrentRow)
{
    rf::CustomizeRibbonHost ribbon;
    auto tree = ribbon.MakeTree(TRUE);
    tree->FillFromRibbon(Tree::kMainTabs, kMainTabs);
    tree->SelectObjectRow(tree->FindObjectRow(ribbon.show));
    // The current row is a panel, and the search goes out from the tab that contains it: View has
    // Home before it and Mine after it.
    EXPECT_EQ(tree->GetAdjacentCategory(FALSE), ribbon.home);
    EXPECT_EQ(tree->GetAdjacentCategory(TRUE), ribbon.mine);
    EXPECT_TRUE(tree->SelectAdjacentRow(FALSE) == FALSE) << "Show is View's only group";

    // Now the current row is a command inside My Group, and the search for a neighbouring group
    // starts from the group around it.
    tree->SelectObjectRow(tree->FindObjectRow(ribbon.myGroup->GetElement(0)));
    EXPECT_EQ(tree->GetAdjacentCustomPanel(FALSE), nullptr) << "no group before My Group in Mine";
    EXPECT_EQ(tree->FindElementInPanel(ribbon.myGroup, rf::kLogin), ribbon.myGroup->GetElement(0));
    // The same command id is looked up in a panel that does not contain it, and the answer is null
    // and not the match from My Group.
    EXPECT_EQ(tree->FindElementInPanel(ribbon.show, rf::kLogin), nullptr);

    tree->SelectObjectRow(tree->FindObjectRow(ribbon.home));
    EXPECT_TRUE(tree->SelectAdjacentRow(TRUE));
    EXPECT_EQ(Tree::GetRowCategory(tree->GetCurSel()), ribbon.view) << "past Home's own rows";
    // Two steps down go from Home to View and on to Mine. The step back does not mirror the last
    // one: it lands on a command, whose row has no category.
    EXPECT_TRUE(tree->SelectAdjacentRow(TRUE));
    EXPECT_TRUE(tree->SelectAdjacentRow(FALSE));
    EXPECT_EQ(Tree::GetRowCategory(tree->GetCurSel()), nullptr)
        << "back up a top-level row lands on the row before it in the grid: View's last command";
}

TEST_F(KTRibbonTreeCtrlTest, TooltipsNameTheCommandOrItsPath)
{
    rf::CustomizeRibbonHost ribbon;
    auto tree = ribbon.MakeTree(TRUE);
    auto source = ribbon.MakeTree(FALSE, CRect(320, 10, 620, 410));
    tree->FillFromRibbon(Tree::kAllTabs, kMainTabs);
    source->FillFromRibbon(Tree::kAllTabs, kMainTabs);
    CKTBaseRibbonElement* zoom = ribbon.show->GetElement(0);
    CKTBaseRibbonElement* ruler = ribbon.show->GetElement(1);
    CKTBaseRibbonElement* sharpen = ribbon.format->GetPanel(0)->GetElement(0);
    // The two trees answer differently for one and the same command: the ribbon tree gives its
    // text, with the description when that adds something, and the source tree gives the path to
    // it.
    const struct {
        Tree* tree;
        CKTBaseRibbonElement* element;
        const char* text;
        const char* why;
    } rows[] = {
        {tree.get(), zoom, "Zoom (Zoom the document in and out)", "the description differs"},
        {tree.get(), ruler, "Ruler", "the description equals the text"},
        {tree.get(), sharpen, "Sharpen", "no description"},
        {source.get(), zoom, "View | Show | Zoom", "a main tab: no context part"},
        {source.get(), sharpen, "Picture Tools | Format | Adjust | Sharpen", "a context tab"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(std::string(row.tree->GetRowTooltipText(row.tree->FindObjectRow(row.element))), row.text);
    }
    // The texts above were available for collapsed rows too, since GetRowTooltipText works from
    // the row itself. This list holds only the command rows that can be seen.
    EXPECT_TRUE(tree->GetTooltipRows().empty()) << "collapsed rows have no tooltip";
    tree->ExpandRow(tree->FindObjectRow(ribbon.view));
    tree->ExpandRow(tree->FindObjectRow(ribbon.show));
    // Both the tab and its panel have to be open before a command shows, and the layout must run
    // again before the list takes it up.
    tree->AdjustLayout();
    ASSERT_EQ(tree->GetTooltipRows().size(), 2u) << "Zoom and Ruler are shown";
    EXPECT_EQ(Tree::GetRowElement(tree->GetTooltipRows()[0]), zoom);
}

TEST_F(KTRibbonTreeCtrlTest, CaptionRowsCannotBeSelected)
{
    rf::CustomizeRibbonHost ribbon;
    auto tree = ribbon.MakeTree(TRUE);
    tree->FillFromRibbon(Tree::kAllTabs, kMainTabs);
    // The rows get their rectangles from the layout, and the clicks below are aimed by those
    // rectangles.
    tree->AdjustLayout();
    const CKTGridRow* caption = tree->GetRows().GetHead();
    ASSERT_NE(dynamic_cast<const CKTGridCaptionRow*>(caption), nullptr);
    const CPoint inCaption = caption->GetRect().CenterPoint();
    tree->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inCaption.x, inCaption.y));
    tree->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(inCaption.x, inCaption.y));
    // Nothing was selected before the click, so null shows that the caption did not take it. The
    // click on Home then proves that the same messages do select an ordinary row.
    EXPECT_EQ(tree->GetCurSel(), nullptr);
    const CPoint inHome = tree->FindObjectRow(ribbon.home)->GetRect().CenterPoint();
    tree->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inHome.x + 20, inHome.y));
    tree->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(inHome.x + 20, inHome.y));
    EXPECT_EQ(Tree::GetRowCategory(tree->GetCurSel()), ribbon.home) << "a category row takes the click";
}

TEST_F(KTRibbonTreeCtrlTest, SpaceAndAClickInTheBoxToggleTheCategory)
{
    rf::CustomizeRibbonHost ribbon;
    auto tree = ribbon.MakeTree(TRUE);
    tree->FillFromRibbon(Tree::kMainTabs, kMainTabs);
    tree->AdjustLayout();
    CKTGridRow* view = tree->FindObjectRow(ribbon.view);
    // The space key acts on the current row, so the tab has to be selected before the key is sent.
    tree->SelectObjectRow(view);
    auto* box = dynamic_cast<CKTGridCheckItem*>(view->GetItem(0));
    ASSERT_NE(box, nullptr);
    // Messages recorded up to here, while the tree was made and filled, are skipped by the counter
    // below.
    const size_t before = ribbon.host.frame->registered.size();
    // Counts from the same starting point at each call, so the totals add up: 1 after the key, 2
    // after the click.
    auto changes = [&] {
        size_t count = 0;
        for (size_t i = before; i < ribbon.host.frame->registered.size(); ++i)
            if (ribbon.host.frame->registered[i].message == VIVI_GRID_ITEM_CHANGED) ++count;
        return count;
    };
    tree->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(box->GetCheckState(), 0) << "Space unticks the tab";
    EXPECT_EQ(changes(), 1u) << "and the page hears of it";
    const CRect item = box->GetRect();
    // The box is taken to be as wide as the item is high. With a left edge of 10 and a height of
    // 16 the click falls at x = 18, the middle of the box.
    const CPoint inBox(item.left + item.Height() / 2, item.CenterPoint().y);
    tree->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inBox.x, inBox.y));
    tree->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(inBox.x, inBox.y));
    EXPECT_EQ(box->GetCheckState(), 1) << "a release in the box ticks it again";
    EXPECT_EQ(changes(), 2u);
    // Four pixels inside the right edge is still in the item but well away from the box, so the
    // click tests the text part.
    const CPoint beside(item.right - 4, item.CenterPoint().y);
    tree->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(beside.x, beside.y));
    tree->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(beside.x, beside.y));
    EXPECT_EQ(box->GetCheckState(), 1) << "a release on the text leaves it";
}

TEST_F(KTRibbonTreeCtrlTest, TypingInTheFlatListFindsTheNextCommand)
{
    rf::CustomizeRibbonHost ribbon(FALSE, FALSE);
    auto tree = ribbon.MakeTree(FALSE);
    std::vector<CKTBaseRibbonElement*> elements;
    ribbon.home->GetAllElements(elements);
    tree->FillCollapsed(elements);
    tree->AdjustLayout();
    // The keys act on one tree in turn, each search starting after the current row: three times
    // "l" walks through the matches, the fourth wraps round to "Log View". The lower-case letter
    // finds labels that begin with a capital.
    const struct {
        char typed;
        const char* selected;
    } keys[] = {{'l', "Log View"}, {'l', "Login"}, {'l', "Logout"}, {'l', "Log View"}, {'s', "Start Processor"}};
    for (const auto& key : keys) {
        SCOPED_TRACE(std::string(1, key.typed));
        tree->SendMessage(WM_CHAR, WPARAM(key.typed), 0);
        ASSERT_NE(tree->GetCurSel(), nullptr);
        EXPECT_EQ(rf::CustomizeRibbonHost::Label(tree->GetCurSel()), key.selected);
    }
}

}  // namespace
}  // namespace ribbon_tree_test

namespace ribbon_tree_test {
namespace {

// A command that notes how it was told to treat mnemonics when it drew its row.
class MnemonicProbe : public CKTRibbonButton {
public:
    // The text needs its ampersand, as the option decides whether that character is taken as a
    // mnemonic or shown.
    MnemonicProbe() : CKTRibbonButton(34999, "&Probe") {}
    // The flags are noted before the base class draws, at the moment when the tree's option is in
    // force. Read after the paint they would be the command's own again.
    void DrawOnList(CDC* dc, const CString& text, int imageWidth, CRect rect) override
    {
        drawnFlags.push_back(GetTextFormatFlags());
        CKTRibbonButton::DrawOnList(dc, text, imageWidth, rect);
    }
    std::vector<UINT> drawnFlags;
};

}  // namespace

// The tree's element drawing option reaches the commands while they draw
// their rows (mnemonics processed or shown as they stand) and is taken
// back afterwards.
TEST_F(KTRibbonTreeCtrlTest, TheDrawingOptionReachesTheCommandsWhileTheyDrawTheirRows)
{
    rf::CustomizeRibbonHost ribbon(FALSE, FALSE);
    for (const int option : {0, 1}) {
        SCOPED_TRACE(option);
        // Declared before the tree, which keeps a pointer to it in a row, so the command outlives
        // the tree in each round.
        MnemonicProbe probe;
        // Read before the tree exists, as the value that must be found again after drawing.
        const UINT own = probe.GetTextFormatFlags();
        // Built directly and not with MakeTree, so that the drawing option can be passed as the
        // last argument.
        Tree tree(nullptr, ribbon.host.bar.get(), FALSE, option);
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 200, 120), ribbon.host.frame, 4321));
        tree.SetHeaderFlags(FALSE);
        tree.InsertColumn(0, "Name", 80);
        tree.FillCollapsed({&probe});
        // RDW_UPDATENOW has the window painted before the call returns, so the probe has its notes
        // when they are checked.
        tree.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
        ASSERT_FALSE(probe.drawnFlags.empty()) << "the row was drawn by its command";
        // 0x24 is DT_SINGLELINE with DT_VCENTER, and 0x800 is DT_NOPREFIX. Option 0 therefore
        // draws the ampersand as it stands, and option 1 lets it mark the mnemonic.
        for (const UINT flags : probe.drawnFlags) EXPECT_EQ(flags, option != 0 ? 0x24u : 0x824u);
        EXPECT_EQ(probe.GetTextFormatFlags(), own) << "given back";
        tree.DestroyWindow();
    }
}

}  // namespace ribbon_tree_test
