// The visual container: which objects it owns and where they go in its
// list, its bounds, scroll bars and offset, scale and DPI, colour themes and
// what assistive clients read.
#include <gtest/gtest.h>

#include <afx.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "VisualTestKinds.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/visual/KTVisualContainer.h"

namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;

// Returns a new object that belongs to the caller until a container takes it over. With a log
// given, the object's name is recorded there when it is destroyed.
RecordingObject* Named(const char* name, const CKTRect& rect, std::vector<std::string>* deaths = nullptr)
{
    RecordingObject* object = new RecordingObject(rect, deaths);
    object->SetName(name);
    return object;
}

TEST(KTVisualContainerObjects, InsertionAndOwnership)
{
    std::vector<std::string> deaths;
    // The object lives on the stack, so it is always passed with FALSE. If the container took
    // ownership, it would delete memory that did not come from new.
    RecordingObject kept(CKTRect(0, 10, 0, 10), &deaths);
    kept.SetName("kept");
    {
        CKTVisualContainer container;
        ASSERT_TRUE(container.Add(Named("a", CKTRect(0, 10, 0, 10), &deaths)));
        ASSERT_TRUE(container.Add(&kept, FALSE));
        RecordingObject* connector = Named("connector", CKTRect(5, 1, 5, 1), &deaths);
        // The flag is set before Add because Add chooses the position by it: a connector goes
        // ahead of the ordinary objects.
        connector->connector = TRUE;
        ASSERT_TRUE(container.Add(connector));
        // The list is connector, a, kept at this point, so index 1 puts b between the connector
        // and a.
        ASSERT_TRUE(container.InsertAt(Named("b", CKTRect(0, 10, 0, 10), &deaths), 1));
        EXPECT_FALSE(container.InsertAt(&kept, 9, FALSE)) << "beyond the count";
        EXPECT_FALSE(container.InsertAt(&kept, -2, FALSE));

        const char* const order[] = {"connector", "b", "a", "kept"};
        // The count is asserted first, so that the loop does not read positions that do not exist.
        ASSERT_EQ(container.GetCount(), 4);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(std::string(container.GetAt(i)->GetName()), order[i]) << i;
        EXPECT_EQ(kept.GetParentContainer(), &container);
        container.Add(&kept, FALSE);
        EXPECT_EQ(container.GetCount(), 4) << "present already: not inserted twice";
        container.RemoveAll();
        // Deletion follows the list order, not the order of the Add calls, and "kept" is missing
        // because it is not owned.
        EXPECT_EQ(deaths, (std::vector<std::string>{"connector", "b", "a"})) << "owned objects deleted";
        EXPECT_EQ(kept.GetParentContainer(), nullptr) << "others only detached";
        // Left in the container on purpose, so that the end of the block has something to delete.
        container.Add(Named("last", CKTRect(), &deaths));
    }
    EXPECT_EQ(deaths.back(), "last") << "the destructor removes everything";
    // Takes the log away, so that the object's own end is not recorded.
    kept.SetDeathLog(nullptr);
}

namespace {

// Counts the layouts the container asks for.
struct CountingLayout : CKTVisualLayoutDelegate {
    // Points at a counter outside the delegate, which must live as long as the delegate is in use.
    int* layouts;
    explicit CountingLayout(int* count) : layouts(count) {}
    // Counts the request and moves nothing, so object positions are unaffected.
    void AdjustLayout(CKTVisualContainer&) override { ++*layouts; }
};

// Reads the list from index 0 upwards, which shows where connectors ended up among the other
// objects.
std::vector<std::string> NamesInOrder(const CKTVisualContainer& container)
{
    std::vector<std::string> names;
    for (int i = 0; i < container.GetCount(); ++i) names.emplace_back(container.GetAt(i)->GetName());
    return names;
}

// Adds a, connector 1, b, connector 2, connector 3 (one removed again
// when asked) to a container already holding an item and a connector.
std::vector<std::string> BuildMixed(CKTVisualContainer& container, bool oneUpdate, bool removeOne)
{
    // The flag is set before the object is handed to Add, so the container sees a connector from
    // the start.
    auto connector = [](const char* name) {
        RecordingObject* object = Named(name, CKTRect(1, 2, 1, 2));
        object->connector = TRUE;
        return object;
    };
    // These two go in before an update begins, so in both variants they are placed, and laid out,
    // at once.
    container.Add(Named("old", CKTRect(0, 10, 0, 10)));
    container.Add(connector("old line"));
    if (oneUpdate) container.BeginUpdate();
    container.Add(Named("a", CKTRect(0, 10, 0, 10)));
    container.Add(connector("line 1"));
    container.Add(Named("b", CKTRect(0, 10, 0, 10)));
    // The pointer is kept so that this connector can be selected and removed later.
    RecordingObject* second = connector("line 2");
    container.Add(second);
    container.Add(connector("line 3"));
    if (removeOne) {
        // In the batched variant the removal happens while the update is open, so the connector is
        // gone before the waiting objects get their final places.
        container.Select(second);
        container.RemoveSelected();
    }
    if (oneUpdate) container.EndUpdate();
    return NamesInOrder(container);
}

}  // namespace

// The same sequence is built once with single adds and once inside an update, and the first result
// serves as the expected order for the second.
TEST(KTVisualContainerObjects, OneUpdateGivesTheOrderOfSingleAddsAndLaysOutOnce)
{
    for (const bool removeOne : {false, true}) {
        SCOPED_TRACE(removeOne ? "a connector removed during the update" : "all kept");
        CKTVisualContainer single;
        const std::vector<std::string> expected = BuildMixed(single, false, removeOne);
        // Declared ahead of the container, so the counter outlives the delegate that writes to it.
        int layouts = 0;
        CKTVisualContainer batched;
        batched.SetLayoutDelegate(new CountingLayout(&layouts));
        // An object is added and removed again and the counter reset, so layouts caused by
        // preparing the container are not counted.
        batched.Add(Named("warm-up", CKTRect()));
        batched.RemoveAll();
        layouts = 0;
        EXPECT_EQ(BuildMixed(batched, true, removeOne), expected);
        // Two adds before the update, then one layout for everything in it.
        EXPECT_EQ(layouts, 3);
    }
    CKTVisualContainer nested;
    // Updates nest, so two calls to BeginUpdate need two calls to EndUpdate before waiting
    // connectors are moved.
    nested.BeginUpdate();
    nested.BeginUpdate();
    RecordingObject* line = Named("line", CKTRect(1, 2, 1, 2));
    line->connector = TRUE;
    nested.Add(Named("item", CKTRect(0, 10, 0, 10)));
    nested.Add(line);
    nested.EndUpdate();
    EXPECT_TRUE(nested.IsUpdating());
    // The inner EndUpdate leaves one update open, so the list still shows the order of the Add
    // calls.
    EXPECT_EQ(NamesInOrder(nested), (std::vector<std::string>{"item", "line"})) << "still waiting";
    nested.EndUpdate();
    nested.EndUpdate();  // one too many does nothing
    EXPECT_FALSE(nested.IsUpdating());
    // Closing the outer update moves the connector to the front.
    EXPECT_EQ(NamesInOrder(nested), (std::vector<std::string>{"line", "item"}));
}

TEST(KTVisualContainerObjects, BoundsRect)
{
    // The union takes the outermost edges: left 10 and 30 give 10, right 20 and 40 give 40, top 10
    // and 5 give 5, bottom 20 and 15 give 20. Inverted or zero-width rectangles add nothing,
    // whether they come first or later.
    const struct {
        std::vector<CKTRect> rects;
        CKTRect bounds;
        const char* why;
    } rows[] = {
        {{}, CKTRect(), "nothing"},
        {{CKTRect(10, 20, 10, 20), CKTRect(30, 40, 5, 15)}, CKTRect(10, 40, 5, 20), "union"},
        {{CKTRect(10, 20, 10, 20), CKTRect(50, 5, 50, 5)}, CKTRect(10, 20, 10, 20), "an inverted one is left out"},
        {{CKTRect(50, 5, 50, 5), CKTRect(10, 20, 10, 20)}, CKTRect(10, 20, 10, 20), "an inverted first is replaced"},
        {{CKTRect(3, 3, 1, 9), CKTRect(10, 20, 10, 20)}, CKTRect(10, 20, 10, 20), "an empty first is replaced"},
    };
    for (const auto& row : rows) {
        CKTVisualContainer container;
        for (const CKTRect& r : row.rects) container.Add(new RecordingObject(r));
        EXPECT_EQ(container.GetBoundsRect(), row.bounds) << row.why;
    }
    CKTVisualContainer container;
    container.Add(new RecordingObject(CKTRect(0, 10, 0, 10)));
    // The hidden object reaches further than the visible one, so the two calls below must differ:
    // TRUE leaves it out and FALSE includes it.
    RecordingObject* hidden = new RecordingObject(CKTRect(0, 90, 0, 90));
    hidden->SetVisible(FALSE);
    container.Add(hidden);
    EXPECT_EQ(container.GetBoundsRect(TRUE), CKTRect(0, 10, 0, 10));
    EXPECT_EQ(container.GetBoundsRect(FALSE), CKTRect(0, 90, 0, 90));
}

// With scroll bars enabled an object reaching right - SM_CXVSCROLL already
// shows the horizontal bar; bar and corner rectangles at 96 and 144 DPI.
TEST(KTVisualContainerScrolling, BarsAtTheBoundaryAndTheirRectangles)
{
    for (int dpi : {96, 144}) {
        // The desktop is made with the DPI under test before the global data is rebuilt and the
        // metrics are read.
        HeadlessDesktop desktop(320, 240, dpi);
        KTRebuildGlobalDataForTest();
        // The expected rectangles are worked out from these metrics, so the same formulas hold at
        // both DPI values.
        const double cx = globalUtils.GetSystemMetricsForWindow(nullptr, SM_CXVSCROLL);
        const double cy = globalUtils.GetSystemMetricsForWindow(nullptr, SM_CYHSCROLL);
        CKTVisualContainer container;
        container.SetRect(CKTRect(0, 300, 0, 200));
        container.EnableScrollBars(TRUE);
        // With a bar width of 17, for example, the right edge is 282 and no bar appears. At 283,
        // set below, the horizontal bar is shown although the container is 300 wide.
        RecordingObject* object = new RecordingObject(CKTRect(10, 300 - cx - 1, 10, 50));
        container.Add(object);
        EXPECT_TRUE(container.GetHorzScrollBar().GetRect().IsNull()) << "one pixel short, " << dpi;
        object->SetRect(CKTRect(10, 300 - cx, 10, 50));
        // Changing an object's rectangle directly is followed by an explicit recalculation before
        // the bars are checked.
        container.RecalcScrollBars(FALSE);
        // A lone horizontal bar runs nearly the full width. With a height of 17 it lies between
        // 182.5 and 198.5.
        EXPECT_EQ(container.GetHorzScrollBar().GetRect(), CKTRect(1.5, 298.5, 199 - cy + 0.5, 198.5)) << dpi;
        EXPECT_TRUE(container.GetVertScrollBar().GetRect().IsNull());

        // Too large in both directions, so both bars appear and each is shortened to leave the
        // corner free.
        object->SetRect(CKTRect(10, 500, 10, 400));
        container.RecalcScrollBars(FALSE);
        EXPECT_EQ(container.GetHorzScrollBar().GetRect(), CKTRect(1.5, 299 - cx - 0.5, 199 - cy + 0.5, 198.5)) << dpi;
        EXPECT_EQ(container.GetVertScrollBar().GetRect(), CKTRect(299 - cx + 0.5, 298.5, 1.5, 199 - cy - 0.5)) << dpi;
        // With both metrics at 17 the corner is 282 to 299 by 182 to 199. The horizontal bar stops
        // at 281.5, just short of it.
        const CKTRect corner(300 - 2 - (cx - 1), 299, 200 - 2 - (cy - 1), 199);
        EXPECT_EQ(container.GetScrollCorner(), corner) << dpi;
        // The total is the far edge of the content, 500, and not the object's width of 490.
        EXPECT_EQ(container.GetHorzScrollBar().GetTotal(), 500.0);
        EXPECT_EQ(container.GetVertScrollBar().GetTotal(), 400.0);
    }
}

// After every recalculation the offset lies in 0 .. max(0, extent - view)
// and the bars carry the same offset, so thumb and content agree.
TEST(KTVisualContainerScrolling, TheOffsetStaysWithTheContent)
{
    HeadlessDesktop desktop;
    KTRebuildGlobalDataForTest();
    CKTVisualContainer container;
    container.SetRect(CKTRect(0, 300, 0, 200));
    container.EnableScrollBars(TRUE);
    RecordingObject* object = new RecordingObject(CKTRect(0, 600, 0, 100));
    container.Add(object);
    CKTVisualScrollBar& bar = container.GetHorzScrollBar();
    // A press one pixel inside the track's right end scrolls the content, which gives the test an
    // offset to preserve.
    ASSERT_TRUE(bar.OnMouseDown(CKTPoint(bar.GetTrackRect().right - 1.0, bar.GetRect().CenterPoint().y)));
    bar.OnMouseUp();
    const double scrolled = container.GetScrollOffset().x;
    // Without a real offset the checks below would pass trivially, so the test stops here if
    // nothing scrolled.
    ASSERT_GT(scrolled, 0.0);
    container.RecalcScrollBars(FALSE);
    EXPECT_EQ(bar.GetOffset(), container.GetScrollOffset().x) << "the bar restarts at the content's offset";
    // The offset is handed down to the object as well, so container, bar and object must agree.
    EXPECT_EQ(object->GetScrollOffset(), container.GetScrollOffset());

    // The content shrinks while it is scrolled, so the old offset may now lie beyond the new end.
    object->SetRect(CKTRect(0, 320, 0, 100));
    container.RecalcScrollBars(FALSE);
    // The content is 100 high and needs no vertical bar, so the full width counts as the view. The
    // offset may then be at most 320 - 300 = 20.
    const double viewWidth = 300.0;
    EXPECT_LE(container.GetScrollOffset().x, std::max(0.0, 320.0 - viewWidth)) << "content never scrolls out of view";
    EXPECT_GE(container.GetScrollOffset().x, 0.0);
    object->SetRect(CKTRect(0, 100, 0, 100));
    container.RecalcScrollBars(FALSE);
    EXPECT_EQ(container.GetScrollOffset(), CKTPoint()) << "nothing to scroll";
    EXPECT_EQ(object->GetScrollOffset(), CKTPoint());
}

// A ratio multiplies the coordinates as well as the size, and going back to 1.0 must return the
// exact first rectangle.
TEST(KTVisualContainerScale, RatioChangesRestoreEveryRectangle)
{
    CKTVisualContainer container;
    RecordingObject* a = new RecordingObject(CKTRect(10, 30, 20, 60));
    RecordingObject* connector = new RecordingObject(CKTRect(40, 5, 40, 5));
    connector->connector = TRUE;
    container.Add(a);
    container.Add(connector);
    ASSERT_TRUE(container.SetScaleRatio(CKTSize(2.0, 2.0)));
    EXPECT_EQ(a->GetRect(), CKTRect(20, 60, 40, 120));
    EXPECT_EQ(a->GetScaleRatio(), CKTSize(2.0, 2.0));
    EXPECT_EQ(connector->GetRect(), CKTRect(40, 5, 40, 5)) << "connectors are exempt";
    ASSERT_TRUE(container.SetScaleRatio(CKTSize(1.0, 1.0)));
    EXPECT_EQ(a->GetRect(), CKTRect(10, 30, 20, 60));

    // Zero, negative, infinite and not-a-number values are refused, even when just one axis is
    // bad, and the old ratio stays in force.
    for (double bad : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
        EXPECT_FALSE(container.SetScaleRatio(CKTSize(bad, 1.0))) << bad;
        EXPECT_EQ(container.GetScaleRatio(), CKTSize(1.0, 1.0));
    }
}

// 144 is one and a half times 96, so 10, 30, 20, 60 become 15, 45, 30, 90. Scaling twice would
// give 22.5 for the left edge.
TEST(KTVisualContainerScale, DpiChangeRescalesOnce)
{
    HeadlessDesktop desktop;
    KTRebuildGlobalDataForTest();
    CKTVisualContainer container;
    RecordingObject* a = new RecordingObject(CKTRect(10, 30, 20, 60));
    RecordingObject* connector = new RecordingObject(CKTRect(40, 5, 40, 5));
    connector->connector = TRUE;
    container.Add(a);
    container.Add(connector);
    container.OnDpiChanged(144);
    EXPECT_EQ(a->GetRect(), CKTRect(15, 45, 30, 90));
    EXPECT_EQ(a->GetDPI(), 144);
    EXPECT_EQ(connector->GetRect(), CKTRect(40, 5, 40, 5));
    // A connector keeps its rectangle but still learns the new DPI.
    EXPECT_EQ(connector->GetDPI(), 144);
}

TEST(KTVisualContainerThemes, NamesIndexesAndWriteBack)
{
    CKTVisualContainer container;
    RecordingObject* object = new RecordingObject(CKTRect(0, 10, 0, 10));
    container.Add(object);
    container.SetFillBrush(CKTBrush(CKTColor::FromColorRef(RGB(10, 20, 30))));
    // The container's own colours count as theme 0, so the first theme added gets index 1 and
    // makes the count 2.
    EXPECT_EQ(container.AddColorTheme(0), 1);
    EXPECT_EQ(container.GetColorThemeCount(), 2);
    EXPECT_STREQ(container.GetColorThemeName(0), "Default");
    // A theme added without a name is numbered from one, so index 1 is called "Theme 2".
    EXPECT_STREQ(container.GetColorThemeName(1), "Theme 2");
    EXPECT_EQ(container.AddColorTheme(7, "Night"), 2) << "an unknown base is theme 0";

    ASSERT_TRUE(container.SelectColorTheme(2));
    EXPECT_FALSE(container.RemoveColorTheme(2)) << "the current theme stays";
    EXPECT_FALSE(container.RemoveColorTheme(5));
    ASSERT_TRUE(container.RemoveColorTheme(1));
    // Theme 2 was current, and removing theme 1 below it moves it down one place. The same theme
    // stays selected under a new index.
    EXPECT_EQ(container.GetCurrentColorTheme(), 1) << "the index shifts";
    EXPECT_STREQ(container.GetColorThemeName(1), "Night");

    // In edit mode the colours in use are written back before another theme is taken.
    container.SetEditMode(TRUE);
    // The brush changes the container's colours in use. Theme 1 receives the red when theme 0 is
    // selected on the next line.
    container.SetFillBrush(CKTBrush(CKTColor::FromColorRef(RGB(200, 0, 0))));
    ASSERT_TRUE(container.SelectColorTheme(0));
    EXPECT_EQ(container.GetColorTheme(1)->m_brFill.GetColor().ToColorRef(), RGB(200, 0, 0));
    EXPECT_EQ(container.GetFillBrush().GetColor().ToColorRef(), RGB(10, 20, 30)) << "theme 0's colours";
    EXPECT_TRUE(container.SelectColorThemeByName("Night"));
    EXPECT_EQ(container.GetCurrentColorTheme(), 1);
    EXPECT_FALSE(container.SelectColorThemeByName("Day"));
    // Two themes are left, so index 3 does not exist and the call is refused.
    EXPECT_FALSE(container.SelectColorTheme(3));
}

TEST(KTVisualContainerAccess, AnswerTable)
{
    HeadlessDesktop desktop;
    MessageSpy spy;
    OwnerWindow owner(spy, "");
    // Declared after the owner window, so the container is destroyed first.
    CKTVisualContainer container(owner.get());
    container.SetRect(CKTRect(0, 300, 0, 200));
    RecordingObject* object = new RecordingObject(CKTRect(0, 10, 0, 10));
    object->SetName("Gauge");
    container.Add(object);
    // The child id 0 stands for the container itself, and its children are numbered from 1.
    VARIANT self{};
    self.vt = VT_I4;
    VARIANT first = self;
    first.lVal = 1;
    long count = 0;
    EXPECT_EQ(container.get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 1);
    container.EnableScrollBars(TRUE);
    EXPECT_EQ(container.get_accChildCount(&count), S_OK);
    // The bars count as children as soon as they are enabled, although a 10 by 10 object leaves
    // nothing to scroll.
    EXPECT_EQ(count, 3) << "the object and two bars";
    BSTR text = nullptr;
    ASSERT_EQ(container.get_accName(self, &text), S_OK);
    EXPECT_EQ(std::u16string(text), u"Visual Container");
    // The caller owns the returned string and frees it before the variable is used again.
    SysFreeString(text);
    ASSERT_EQ(container.get_accName(first, &text), S_OK);
    EXPECT_EQ(std::u16string(text), u"Gauge");
    SysFreeString(text);
    EXPECT_EQ(container.get_accDescription(self, &text), S_FALSE) << "no description of its own";
    VARIANT role{};
    ASSERT_EQ(container.get_accRole(self, &role), S_OK);
    EXPECT_EQ(role.lVal, 20);
    IDispatch* bar = nullptr;
    VARIANT barId = self;
    // Objects come first in the numbering and the bars follow, so with one object the first bar
    // has id 2.
    barId.lVal = 2;
    ASSERT_EQ(container.get_accChild(barId, &bar), S_OK);
    ASSERT_NE(bar, nullptr);
    // The returned interface carries a reference that the caller has to release.
    bar->Release();

    EXPECT_EQ(container.accSelect(2, first), S_FALSE) << "selection only in edit mode";
    container.SetEditMode(TRUE);
    // The value 3 combines both accepted flags and is still refused, so they cannot be passed
    // together.
    EXPECT_EQ(container.accSelect(3, first), S_FALSE) << "flags other than 1 or 2";
    EXPECT_EQ(container.accSelect(2, first), S_OK);
    EXPECT_TRUE(object->IsSelected());
    VARIANT wrong{};
    // The child id has to be an integer variant. Edit mode is on and the flag is valid, so the
    // type alone causes the error.
    wrong.vt = VT_BSTR;
    EXPECT_EQ(container.accSelect(1, wrong), E_INVALIDARG);
    // A null output pointer is answered with an error code instead of being written through.
    EXPECT_EQ(container.get_accName(self, nullptr), E_INVALIDARG);
    EXPECT_EQ(container.get_accChildCount(nullptr), E_INVALIDARG);
    EXPECT_EQ(container.accHitTest(0, 0, nullptr), E_INVALIDARG);
    // The object is removed while the owner window still exists.
    container.RemoveAll();
}

}  // namespace
