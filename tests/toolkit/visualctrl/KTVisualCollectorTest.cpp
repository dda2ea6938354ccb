// Live objects made in code and collected: the container's frame (scale,
// rectangles, flags, the owner's redrawing), the tile board's items, the
// gauge records of the kinds that differ from their neighbours, and the
// clock's date display counted over the sub-gauges actually written.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>

#include "VisualCtrlFixture.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/diagrams/KTTagCloud.h"
#include "toolkit/diagrams/KTTagCloudElement.h"
#include "toolkit/diagrams/KTTreeMap.h"
#include "toolkit/diagrams/KTTreeMapGroup.h"
#include "toolkit/diagrams/KTTreeMapNode.h"
#include "toolkit/diagrams/KTWinUITile.h"
#include "toolkit/diagrams/KTWinUITiles.h"
#include "toolkit/gauges/KTAnalogClock.h"
#include "toolkit/gauges/KTCircularProgressIndicatorImpl.h"
#include "toolkit/gauges/KTKnob.h"
#include "toolkit/gauges/KTNumericDateTimeIndicatorImpl.h"
#include "toolkit/gauges/KTNumericIndicatorImpl.h"
#include "toolkit/gauges/KTStaticFrameImpl.h"
#include "toolkit/gauges/KTTextGaugeImpl.h"
#include "toolkit/visual/KTVisualContainer.h"
#include "toolkit/visual/description/KTVisualInfoClouds.h"
#include "toolkit/visual/description/KTVisualInfoGauges.h"
#include "toolkit/visual/description/KTVisualInfoIndicators.h"
#include "toolkit/visual/description/KTVisualInfoNumeric.h"
#include "toolkit/visual/description/KTVisualInfoTiles.h"
#include "toolkit/visualctrl/description/KTVisualCollector.h"

namespace {

// A tile of the application's own class, and a static gauge of a kind the
// collector does not know.
class CollectedAppTile : public CKTWinUITile {
    // The runtime class declared here carries the name the collector writes, so the expected text
    // "CollectedAppTile" in the class-name test has to follow any renaming of this class.
    DECLARE_DYNCREATE(CollectedAppTile)
};
IMPLEMENT_DYNCREATE(CollectedAppTile, CKTWinUITile)

class UnknownKindGauge : public CKTStaticGaugeImpl {
public:
    // These two overrides are just what it takes to create the gauge and give it a size. The
    // drawing does nothing, since the tests only ask whether a record is written for the object.
    CKTSize GetDefaultSize() override { return CKTSize(20, 20); }
    void OnDraw(CKTGraphicsManager*, const CKTRect&, DWORD) override {}
};

// Takes its edges in the order CRect uses, so that live rectangles and expected records read alike
// in the tests.
CKTRect Rect(double left, double top, double right, double bottom)
{
    // The CKTRect constructor wants both horizontal edges first and then both vertical ones, hence
    // the swapped middle arguments. Passing them straight through would turn (10, 10, 110, 60)
    // into a rectangle with its right edge at 10.
    return CKTRect(left, right, top, bottom);
}

// Collects the container with the flags into the description.
CKTVisualInfo::XContainer& Collect(CKTVisualInfo& info, CKTVisualContainer& container,
                                   DWORD flags = CKTVisualCollector::kEverything)
{
    // The collector is a temporary that is gone after this statement. The result lives in the
    // caller's description, so the reference returned below is good only as long as that
    // description is.
    CKTVisualCollector(info, flags).Collect(container);
    return info.GetContainer();
}

// Collects a single object without a container and hands its record to the caller, or null if
// there is no record or it is of another type. The description is a local that ends with the call,
// so the record has to be owned separately from it.
template <typename Record>
std::unique_ptr<Record> CollectOne(CKTBaseVisualObject& object, DWORD flags = CKTVisualCollector::kEverything)
{
    CKTVisualInfo info;
    // The record is owned from the start, so one of an unexpected type is still freed when the
    // cast below gives null.
    std::unique_ptr<CKTVisualInfo::XElement> record(CKTVisualCollector(info, flags).CollectElement(object));
    auto* typed = dynamic_cast<Record*>(record.get());
    // Ownership is given up only after a successful cast. Without this both smart pointers would
    // delete the same record.
    if (typed != nullptr) record.release();
    return std::unique_ptr<Record>(typed);
}

// The stored rectangle must be free of the container's scale, while the live container must come
// out as it went in. A width of 100 shows as 150 on the live object, is written as 100, and reads
// 150 again afterwards.
TEST(KTVisualCollectorTest, ContainerAtScaleOneAndAHalfIsCollectedAtOneAndRestored)
{
    CKTVisualContainer container;
    auto* text = new CKTTextGaugeImpl("a");
    text->SetRect(Rect(10, 10, 110, 60));
    container.Add(text, TRUE);
    // The scale is set once the text is in the container, so that it reaches the text's rectangle
    // too: 10 to 110 is 100 wide, times 1.5 gives 150.
    container.SetScaleRatio(CKTSize(1.5, 1.5));
    // Confirms that the live rectangle really is scaled. If it were still 100 wide, the check on
    // the stored rectangle would pass without the collector having to undo anything.
    ASSERT_DOUBLE_EQ(text->GetRect().Width(), 150.0);

    CKTVisualInfo info;
    const CKTVisualInfo::XContainer& record = Collect(info, container);
    ASSERT_EQ(record.m_arElements.GetSize(), 1);
    EXPECT_EQ(record.m_arElements[0]->m_rect, CRect(10, 10, 110, 60));
    // The ratio and the live width are both checked, because restoring the ratio alone would leave
    // the elements at the wrong size.
    EXPECT_EQ(container.GetScaleRatio(), CKTSize(1.5, 1.5));
    EXPECT_DOUBLE_EQ(text->GetRect().Width(), 150.0);
}

// The container's left and top are subtracted from the element's edges. With the container at
// (100, 50), the element (110, 60, 210, 160) is stored as (10, 10, 110, 110); with an empty
// container rectangle nothing is subtracted and it is stored unchanged.
TEST(KTVisualCollectorTest, ElementRectanglesAreRelativeToTheContainersTopLeft)
{
    struct Case {
        const char* why;
        CKTRect container;
        CRect stored;
    } cases[] = {
        {"a container at (100, 50)", Rect(100, 50, 400, 300), CRect(10, 10, 110, 110)},
        {"an empty container rectangle", CKTRect(), CRect(110, 60, 210, 160)},
    };
    for (const Case& c : cases) {
        CKTVisualContainer container;
        container.SetRect(c.container, FALSE, FALSE);
        // The same live rectangle serves both cases, so a difference between the stored ones can
        // come only from the container.
        auto* text = new CKTTextGaugeImpl("a");
        text->SetRect(Rect(110, 60, 210, 160));
        container.Add(text, TRUE);
        CKTVisualInfo info;
        const CKTVisualInfo::XContainer& record = Collect(info, container);
        ASSERT_EQ(record.m_arElements.GetSize(), 1) << c.why;
        EXPECT_EQ(record.m_arElements[0]->m_rect, c.stored) << c.why;
    }
}

// One container is collected twice, with no flags and with the five low bits set. The first run
// must leave out the words, nodes, tiles and captions and keep the default DPI; the second must
// write them with the container's own DPI and the image id.
TEST(KTVisualCollectorTest, FlagsChooseWordsChildrenTileItemsImagesAndDpi)
{
    CKTVisualContainer container;
    // Set on the live container so that the run with flags can show 144, while the run without
    // them must report the description's default.
    container.SetDPI(144);
    auto* cloud = new CKTTagCloud;
    cloud->Add(new CKTTagCloudElement("word", 3.0));
    container.Add(cloud, TRUE);
    auto* map = new CKTTreeMap;
    // The leaf sits inside the group, so the root has one direct child. That is why the expected
    // number of children is 1 and not 2.
    auto* group = new CKTTreeMapGroup(CKTBrush(), "group", CKTColor());
    group->AddChild(new CKTTreeMapNode(2.0, "leaf"));
    map->Add(group);
    container.Add(map, TRUE);
    auto* board = new CKTWinUITiles;
    auto* tile = new CKTWinUITile("tile", DAVI_WINUI_TILE_REGULAR);
    // The id 7 is what the run with flags must find again in the tile's image record.
    tile->SetImage(CKTImage(7, "PNG"));
    board->AddTile(tile);
    board->SetGroupCaption(0, "first");
    container.Add(board, TRUE);

    struct Case {
        DWORD flags;
        int words, children, tiles, captions, dpi;
        UINT image;
    } cases[] = {{0, 0, 0, 0, 0, CKTVisualInfo::kDefaultDpi, 0}, {31, 1, 1, 1, 1, 144, 7}};
    // The container is used again without being rebuilt, so the first run must not take away
    // anything the second one needs.
    for (const Case& c : cases) {
        CKTVisualInfo info;
        const CKTVisualInfo::XContainer& record = Collect(info, container, c.flags);
        // Flags thin out the contents of a record, not the list of elements: the three objects are
        // written even when no flag is set. The casts below rely on this count and on the order in
        // which the objects were added.
        ASSERT_EQ(record.m_arElements.GetSize(), 3);
        const auto* cloudRecord = dynamic_cast<CKTVisualInfo::XElementTagCloud*>(record.m_arElements[0]);
        const auto* mapRecord = dynamic_cast<CKTVisualInfo::XElementTreeMap*>(record.m_arElements[1]);
        const auto* boardRecord = dynamic_cast<CKTVisualInfo::XElementWinUITiles*>(record.m_arElements[2]);
        ASSERT_TRUE(cloudRecord != nullptr && mapRecord != nullptr && boardRecord != nullptr);
        EXPECT_EQ(cloudRecord->m_arDataObjects.GetSize(), c.words) << c.flags;
        EXPECT_EQ(mapRecord->m_Root.m_arNodes.GetSize(), c.children) << c.flags;
        EXPECT_EQ(boardRecord->m_arTiles.GetSize(), c.tiles) << c.flags;
        EXPECT_EQ(boardRecord->m_arGroupCaptions.GetSize(), c.captions) << c.flags;
        EXPECT_EQ(record.m_nDPI, c.dpi) << c.flags;
        // With no flags the tile array is empty, so the image can be looked at only in the run
        // that writes tiles.
        if (c.tiles > 0) EXPECT_EQ(boardRecord->m_arTiles[0]->m_Image.m_ID.m_Value, static_cast<int>(c.image));
    }
}

// Calls the tree map function directly, without a container or a collector. Null in gives null
// out, and a group's children are converted in turn, so that a group within a group keeps its own
// nodes.
TEST(KTVisualCollectorTest, TreeMapItemsKeepTheirNesting)
{
    EXPECT_EQ(CollectTreeMapItem(nullptr), nullptr);
    CKTTreeMapGroup outer(CKTBrush(CKTColor(1, 0, 0, 1)), "outer", CKTColor());
    auto* inner = new CKTTreeMapGroup(CKTBrush(), "inner", CKTColor());
    inner->AddChild(new CKTTreeMapNode(4.0, "deep"));
    outer.AddChild(inner);
    outer.AddChild(new CKTTreeMapNode(1.0, "flat"));
    // The caller owns the returned root record. The nested records are reached through it and are
    // not deleted separately here.
    std::unique_ptr<CKTVisualInfo::XTreeMapData> record(CollectTreeMapItem(&outer));
    const auto* group = dynamic_cast<CKTVisualInfo::XTreeMapGroup*>(record.get());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->m_strLabel, "outer");
    ASSERT_EQ(group->m_arNodes.GetSize(), 2);
    const auto* nested = dynamic_cast<CKTVisualInfo::XTreeMapGroup*>(group->m_arNodes[0]);
    ASSERT_NE(nested, nullptr);
    ASSERT_EQ(nested->m_arNodes.GetSize(), 1);
    // The value 4 was given to the node two levels down. Finding it under "inner" shows that the
    // nesting was not flattened into the outer group.
    EXPECT_DOUBLE_EQ(nested->m_arNodes[0]->m_dblValue, 4.0);
    // A plain node must not come back as a group, even one without children. Its label, checked
    // next, shows that the second place still belongs to "flat".
    EXPECT_EQ(dynamic_cast<CKTVisualInfo::XTreeMapGroup*>(group->m_arNodes[1]), nullptr);
    EXPECT_EQ(group->m_arNodes[1]->m_strLabel, "flat");
}

// The live board counts its back button among the caption buttons, but the description keeps it as
// a flag. Three live buttons therefore give two button records, and writing a third would describe
// the back button twice.
TEST(KTVisualCollectorTest, BackButtonAndTwoCaptionButtonsGiveTwoRecords)
{
    CKTWinUITiles board;
    board.AddCaptionButton(new CKTWinUITilesCaptionButton(11));
    board.AddCaptionButton(new CKTWinUITilesCaptionButton(12));
    board.SetNavigationBackButton(TRUE);
    // Pins down the live count on which the test rests: two buttons added by hand plus the back
    // button.
    ASSERT_EQ(board.GetCaptionButtonCount(), 3);
    auto record = CollectOne<CKTVisualInfo::XElementWinUITiles>(board);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->m_bHasNavigationBackButton);
    // No class is recorded for the back button here, as the board made it itself and was given
    // none by the test.
    EXPECT_EQ(record->m_pRTINavigationBackButton, nullptr);
    ASSERT_EQ(record->m_arCaptionButtons.GetSize(), 2);
    // The command ids also show that the right two were kept, in the order they were added.
    EXPECT_EQ(record->m_arCaptionButtons[0]->m_nCommandID, 11);
    EXPECT_EQ(record->m_arCaptionButtons[1]->m_nCommandID, 12);
}

// A class name is written only where the toolkit's own class would not do. The standard tile
// leaves both names empty, while the application's tile records its class and that of its view,
// with the tile's name standing as the view text.
TEST(KTVisualCollectorTest, ClassNamesOnlyForApplicationClassesAndViewTextFallsBackToTheName)
{
    CKTWinUITiles board;
    board.AddTile(new CKTWinUITile("standard", DAVI_WINUI_TILE_REGULAR));
    auto* own = new CollectedAppTile;
    own->SetName("own");
    // Gives the tile a view class and the id 5, both of which must turn up in its record.
    own->SetView(RUNTIME_CLASS(CWnd), 5, "");
    board.AddTile(own);
    auto record = CollectOne<CKTVisualInfo::XElementWinUITiles>(board);
    ASSERT_TRUE(record);
    ASSERT_EQ(record->m_arTiles.GetSize(), 2);
    EXPECT_TRUE(record->m_arTiles[0]->m_strRTI.IsEmpty());
    EXPECT_TRUE(record->m_arTiles[0]->m_strRTIView.IsEmpty());
    EXPECT_EQ(record->m_arTiles[1]->m_strRTI, "CollectedAppTile");
    EXPECT_EQ(record->m_arTiles[1]->m_strRTIView, "CWnd");
    EXPECT_EQ(record->m_arTiles[1]->m_nViewID, 5);
    EXPECT_EQ(record->m_arTiles[1]->m_strViewText, "own");
}

// A knob's pointer is recorded with its type and value. A clock's hands are recorded for their
// look only: the time set on the clock must not show up in them, so their values stay at 0.
TEST(KTVisualCollectorTest, KnobGivesKnobPointersAndTheClocksHandsCarryNoValue)
{
    CKTKnob knob;
    knob.SetValue(42.0);
    auto knobRecord = CollectOne<CKTVisualInfo::XElementCircular>(knob);
    ASSERT_TRUE(knobRecord);
    EXPECT_EQ(knobRecord->GetElementName(), "Knob");
    ASSERT_GE(knobRecord->m_arPointers.GetSize(), 1);
    EXPECT_NE(dynamic_cast<CKTVisualInfo::XKnobPointer*>(knobRecord->m_arPointers[0]), nullptr);
    EXPECT_DOUBLE_EQ(knobRecord->m_arPointers[0]->m_dblValue, 42.0);

    CKTAnalogClock clock;
    // Sets a time other than zero, so that hand values copied by mistake would have something to
    // show.
    clock.SetValue(5.0, 0);
    auto clockRecord = CollectOne<CKTVisualInfo::XElementAnalogClock>(clock);
    ASSERT_TRUE(clockRecord);
    EXPECT_EQ(clockRecord->GetElementName(), "AnalogClock");
    // At least two hands are required first, otherwise the loop below could pass without checking
    // anything.
    ASSERT_GE(clockRecord->m_arPointers.GetSize(), 2);
    for (int i = 0; i < clockRecord->m_arPointers.GetSize(); ++i) {
        EXPECT_NE(dynamic_cast<CKTVisualInfo::XCircularPointer*>(clockRecord->m_arPointers[i]), nullptr);
        EXPECT_DOUBLE_EQ(clockRecord->m_arPointers[i]->m_dblValue, 0.0) << i;
    }
    // A clock without a date display gives -1, which cannot be mistaken for the first sub-gauge at
    // index 0.
    EXPECT_EQ(clockRecord->m_nDateIndex, -1);
}

// In marquee mode the range, step and value of the live indicator are not written. The range 10 to
// 20 and the value 15 are set beforehand so that they would be seen if they were.
TEST(KTVisualCollectorTest, MarqueeProgressKeepsTheDefaultRangeStepAndValue)
{
    CKTCircularProgressIndicatorImpl indicator;
    indicator.SetRange(10.0, 20.0);
    indicator.SetProgressValue(15.0);
    // The options are taken as a local copy, changed in one field and set back, which keeps the
    // other options as they were.
    CKTCircularProgressIndicatorOptions options = indicator.GetOptions();
    options.m_bMarqueeStyle = TRUE;
    indicator.SetOptions(options);
    auto record = CollectOne<CKTVisualInfo::XElementCircularProgress>(indicator);
    ASSERT_TRUE(record);
    // A fresh record supplies the expected numbers, so the test goes on holding if the defaults
    // are changed.
    const CKTVisualInfo::XElementCircularProgress defaults;
    EXPECT_TRUE(record->m_bMarquee);
    EXPECT_DOUBLE_EQ(record->m_dblStart, defaults.m_dblStart);
    EXPECT_DOUBLE_EQ(record->m_dblFinish, defaults.m_dblFinish);
    EXPECT_DOUBLE_EQ(record->m_dblStep, defaults.m_dblStep);
    EXPECT_DOUBLE_EQ(record->m_dblValue, defaults.m_dblValue);
}

// The frame size is stored twice, as a fraction and as a whole number. The whole one drops the
// fraction: 2.75 gives 2, where rounding would have given 3.
TEST(KTVisualCollectorTest, FrameOfSizeTwoPointSevenFiveKeepsItAndABaseOfTwo)
{
    CKTStaticFrameImpl frame;
    frame.SetFrameSize(2.75);
    auto record = CollectOne<CKTVisualInfo::XElementFrame>(frame);
    ASSERT_TRUE(record);
    EXPECT_DOUBLE_EQ(record->m_dblFrameSize, 2.75);
    EXPECT_EQ(record->m_nFrameSize, 2);
}

// The date index must point into the records written, not into the clock's live sub-gauges. In the
// second case the date is live sub-gauge 2, but the unknown gauge before it leaves no record, so
// the date is found at 1.
TEST(KTVisualCollectorTest, DateIndexCountsTheSubGaugesWritten)
{
    struct Case {
        const char* why;
        bool oddFirst;
        int subRecords;
    } cases[] = {
        {"two numeric sub-gauges, the second the date", false, 2},
        {"a sub-gauge of an unknown kind before the date", true, 2},
    };
    for (const Case& c : cases) {
        CKTAnalogClock clock;
        // The cast gives both arms of the conditional a common type; two pointers to unrelated
        // derived classes would not compile.
        clock.AddSubGauge(c.oddFirst ? static_cast<CKTGaugeImpl*>(new UnknownKindGauge) : new CKTNumericIndicatorImpl, 1,
                          CKTSize(40, 20));
        if (c.oddFirst) clock.AddSubGauge(new CKTNumericIndicatorImpl, 1, CKTSize(40, 20));
        auto* date = new CKTNumericDateTimeIndicatorImpl;
        clock.AddSubGauge(date, 2, CKTSize(60, 20));
        // The clock is told which of its sub-gauges is the date by pointer, after that gauge has
        // been added. The collector has to turn this pointer into an index.
        clock.SetDateIndicator(date);
        auto record = CollectOne<CKTVisualInfo::XElementAnalogClock>(clock);
        ASSERT_TRUE(record) << c.why;
        ASSERT_EQ(record->m_arSubGauges.GetSize(), c.subRecords) << c.why;
        EXPECT_EQ(record->m_nDateIndex, 1) << c.why;
        // The index alone could be right by chance, so the record at that place is also checked to
        // be the date display.
        EXPECT_EQ(record->m_arSubGauges[1]->GetElementName(), "NumericDateTimeIndicator") << c.why;
    }
}

// The unknown gauge is added first, so a collector that stopped at it, or left a gap for it, would
// not give a single record for the text.
TEST(KTVisualCollectorTest, ObjectOfNoKnownKindIsLeftOut)
{
    CKTVisualContainer container;
    container.Add(new UnknownKindGauge, TRUE);
    container.Add(new CKTTextGaugeImpl("kept"), TRUE);
    CKTVisualInfo info;
    const CKTVisualInfo::XContainer& record = Collect(info, container);
    ASSERT_EQ(record.m_arElements.GetSize(), 1);
    EXPECT_EQ(record.m_arElements[0]->GetElementName(), "TextIndicator");
}

// A visible owner must get WM_SETREDRAW with FALSE and then TRUE, in that order and once each. A
// hidden owner must get neither, since on Windows turning redrawing on marks a window as visible.
TEST(KTVisualCollectorTest, VisibleOwnerHearsRedrawOffThenOnAndAHiddenOneNothing)
{
    ParentWindow host;
    struct Case {
        const char* why;
        DWORD style;
        std::vector<WPARAM> heard;
    } cases[] = {{"visible", WS_POPUP | WS_VISIBLE, {FALSE, TRUE}}, {"hidden", WS_POPUP, {}}};
    for (const Case& c : cases) {
        std::vector<WPARAM> heard;
        // The handler keeps a reference to this round's list, so it must be taken away before the
        // list goes out of scope. It only listens: returning false leaves the message to its usual
        // handling.
        host.spy.SetHandler([&heard](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
            if (message == WM_SETREDRAW) heard.push_back(wParam);
            return false;
        });
        const HWND owner = host.spy.Create(c.why, c.style, 0, 0, 100, 100);
        CKTVisualContainer container;
        // The owner is set on the container directly, so no control is needed between the window
        // and the collector.
        container.SetOwnerWnd(CWnd::FromHandle(owner));
        container.Add(new CKTTextGaugeImpl("a"), TRUE);
        CKTVisualInfo info;
        Collect(info, container);
        EXPECT_EQ(heard, c.heard) << c.why;
        // Removed before the window is destroyed, because destroying it still sends messages.
        host.spy.SetHandler(nullptr);
        // The container outlives the window by a few lines, so it lets go of the owner first and
        // is not left with a window that no longer exists.
        container.SetOwnerWnd(nullptr);
        ::DestroyWindow(owner);
    }
}

}  // namespace
