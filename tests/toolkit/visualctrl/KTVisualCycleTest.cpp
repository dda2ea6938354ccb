// The whole way round: a container made in code is collected and written,
// the text loaded into a fresh container (empty, or already at the saved
// position) and built, and that container collected and written again; the
// two texts are the same. Also saved to a file and loaded from it.
#include <gtest/gtest.h>

#include <afx.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "DiagramCtrlScene.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/diagrams/KTDiagramVisualContainer.h"
#include "toolkit/diagrams/KTTagCloud.h"
#include "toolkit/diagrams/KTTagCloudElement.h"
#include "toolkit/diagrams/KTTreeMap.h"
#include "toolkit/diagrams/KTTreeMapGroup.h"
#include "toolkit/diagrams/KTTreeMapNode.h"
#include "toolkit/diagrams/KTWinUITile.h"
#include "toolkit/diagrams/KTWinUITiles.h"
#include "toolkit/gauges/KTAnalogClock.h"
#include "toolkit/gauges/KTCircularGaugeImpl.h"
#include "toolkit/gauges/KTCircularProgressIndicatorImpl.h"
#include "toolkit/gauges/KTColorIndicatorImpl.h"
#include "toolkit/gauges/KTDigitalClock.h"
#include "toolkit/gauges/KTImageGaugeImpl.h"
#include "toolkit/gauges/KTKnob.h"
#include "toolkit/gauges/KTLinearGaugeImpl.h"
#include "toolkit/gauges/KTNumericDateTimeIndicatorImpl.h"
#include "toolkit/gauges/KTNumericIndicatorImpl.h"
#include "toolkit/gauges/KTStaticFrameImpl.h"
#include "toolkit/gauges/KTSwitchImpl.h"
#include "toolkit/gauges/KTTextGaugeImpl.h"
#include "toolkit/visual/KTVisualContainer.h"
#include "toolkit/visual/description/KTVisualInfo.h"
#include "toolkit/visualctrl/KTEditVisualObject.h"
#include "toolkit/visualctrl/KTGridVisualObject.h"
#include "toolkit/visualctrl/description/KTVisualCollector.h"

namespace {

// CKTRect takes left, right, top, bottom, in that order, so the edges are worked out here: At(110,
// 60, 150, 150) gives CKTRect(110, 260, 60, 210). Passing a width where the right edge belongs
// would still compile.
CKTRect At(double left, double top, double width, double height)
{
    return CKTRect(left, left + width, top, top + height);
}

CKTBrush Solid(BYTE r, BYTE g, BYTE b)
{
    return CKTBrush(CKTColor::FromColorRef(RGB(r, g, b)));
}

// The container's description as text.
CString Describe(CKTVisualContainer& container)
{
    // The collector fills info by reference, and WriteToXml then turns it into text. Source and
    // target are described with the same kEverything flags, so a difference between two texts
    // comes from the containers and not from the way they were collected.
    CKTVisualInfo info;
    CKTVisualCollector(info, CKTVisualCollector::kEverything).Collect(container);
    CString text;
    info.WriteToXml(text);
    return text;
}

// Gives the object its rectangle before the container gets it, and returns the pointer in its own
// type rather than a base type, so a caller can go on to setters of that kind, even in the same
// statement.
template <typename T>
T* Placed(CKTVisualContainer& container, T* object, const CKTRect& rect)
{
    object->SetRect(rect);
    container.Add(object, TRUE);
    return object;
}

// One object of every gauge kind, a tag cloud, a three-level tree map, a
// tile board, a chart, a hosted edit and a hosted grid, each set apart from its defaults.
void FillWithEveryKind(CKTVisualContainer& container)
{
    // Objects are placed in the container's own coordinates, counted from its top-left corner, so
    // the container needs its rectangle before this runs. With the source at (100, 50), the first
    // gauge lands at left 110, top 60.
    const double x = container.GetRect().left, y = container.GetRect().top;
    auto* circular = Placed(container, new CKTCircularGaugeImpl, At(x + 10, y + 10, 150, 150));
    // The range is set before the value, so 120 is given against 0 to 200. The coloured range from
    // 150 to 200 lies inside that scale.
    circular->SetRange(0, 200);
    circular->SetValue(120);
    circular->AddColoredRange(150, 200, Solid(200, 0, 0), CKTBrush());
    circular->AddSubGauge(new CKTNumericIndicatorImpl, CKTCircularGaugeImpl::kSubBottom, CKTSize(50, 20));
    circular->AddSubGauge(new CKTNumericDateTimeIndicatorImpl, CKTCircularGaugeImpl::kSubTop, CKTSize(60, 20));

    // A colour changed by hand and a theme added after it: the order of these two calls is part of
    // the state being described.
    circular->GetColors().m_brPointerFill = Solid(255, 69, 0);
    circular->AddColorTheme(-1);

    auto* knob = Placed(container, new CKTKnob, At(x + 170, y + 10, 80, 80));
    knob->SetValue(30);

    auto* clock = Placed(container, new CKTAnalogClock, At(x + 260, y + 10, 120, 120));
    auto* date = new CKTNumericDateTimeIndicatorImpl;
    clock->AddSubGauge(date, CKTCircularGaugeImpl::kSubBottom, CKTSize(50, 20));
    // The date indicator is held twice, as a sub-gauge and as the clock's date indicator, through
    // the same pointer. It is added as a sub-gauge first and then named in its second role.
    clock->SetDateIndicator(date);

    auto* linear = Placed(container, new CKTLinearGaugeImpl, At(x + 10, y + 170, 200, 50));
    linear->SetValue(40);
    linear->AddColorTheme(-1);
    Placed(container, new CKTNumericIndicatorImpl, At(x + 220, y + 170, 100, 30))->SetIndicatorValue(12.5);
    auto* dateTime = Placed(container, new CKTNumericDateTimeIndicatorImpl, At(x + 220, y + 205, 120, 30));
    dateTime->SetDateTimeStyle(CKTNumericDateTimeIndicatorImpl::kDateThenTime);
    dateTime->SetDateSeparator(4);
    dateTime->SetMarkerPosition(1);
    dateTime->SetIndicatorValue(45000.5);
    Placed(container, new CKTDigitalClock, At(x + 220, y + 240, 120, 30))->SetAnimationTime(300);
    Placed(container, new CKTColorIndicatorImpl, At(x + 350, y + 170, 30, 30))->SetStyle(CKTColorIndicatorImpl::kRectangle);
    Placed(container, new CKTTextGaugeImpl("Output 1"), At(x + 10, y + 230, 100, 24));
    Placed(container, new CKTImageGaugeImpl, At(x + 120, y + 230, 40, 40));
    auto* toggle = Placed(container, new CKTSwitchImpl, At(x + 170, y + 230, 40, 20));
    toggle->SetState(TRUE, FALSE);
    toggle->AddColorTheme(-1);
    // The frame spans 400 by 300 from (x + 5, y + 5), so it overlaps the gauges placed before it.
    // That does not matter here: the tests compare descriptions and draw nothing.
    Placed(container, new CKTStaticFrameImpl, At(x + 5, y + 5, 400, 300))->SetFrameSize(2.0);
    auto* progress = Placed(container, new CKTCircularProgressIndicatorImpl, At(x + 390, y + 10, 60, 60));
    // The options are read, changed in one field and set back whole, so the other fields keep the
    // values the indicator started with.
    CKTCircularProgressIndicatorOptions options = progress->GetOptions();
    options.m_bMarqueeStyle = TRUE;
    progress->SetOptions(options);

    auto* cloud = Placed(container, new CKTTagCloud, At(x + 10, y + 280, 150, 80));
    // One element leaves its colour to the default and the other names one, so an unset and a set
    // colour both go through the text.
    cloud->Add(new CKTTagCloudElement("mux", 3.0));
    cloud->Add(new CKTTagCloudElement("pid", 7.0, CKTColor(0.5, 0, 0, 1)));

    auto* map = Placed(container, new CKTTreeMap, At(x + 170, y + 280, 150, 80));
    // The tree is put together before the map gets it: "services" holds the group "video" and the
    // leaf "radio", and "video" holds "hd" and "sd". A group and a leaf side by side, with leaves
    // at two depths, make the nesting and the order of children count.
    auto* top = new CKTTreeMapGroup(Solid(70, 130, 180), "services", CKTColor());
    auto* middle = new CKTTreeMapGroup(Solid(100, 149, 237), "video", CKTColor());
    middle->AddChild(new CKTTreeMapNode(6.0, "hd"));
    middle->AddChild(new CKTTreeMapNode(2.0, "sd"));
    top->AddChild(middle);
    top->AddChild(new CKTTreeMapNode(1.0, "radio"));
    map->Add(top);

    auto* board = Placed(container, new CKTWinUITiles, At(x + 330, y + 280, 200, 120));
    board->SetCaption("Inputs");
    board->AddCaptionButton(new CKTWinUITilesCaptionButton(40001));
    board->SetGroupCaption(0, "Live");
    auto* tile = new CKTWinUITile("Studio", DAVI_WINUI_TILE_WIDE);
    tile->SetBadgeNumber(4);
    board->AddTile(tile);
    // The second tile names group 1, which is given no caption, while group 0 has "Live". The
    // board so has a captioned group and one without.
    board->AddTile(new CKTWinUITile("Backup", DAVI_WINUI_TILE_REGULAR), 1);

    auto* chart = Placed(container, new CKTChartVisualObject, At(x + 10, y + 370, 200, 120));
    chart->SetChartType(2, 1, FALSE);

    auto* edit = Placed(container, new CKTEditVisualObject, At(x + 220, y + 370, 120, 24));
    edit->SetText("239.1.1.1");
    edit->SetPrompt("address");
    edit->AddColorTheme(-1);

    auto* grid = Placed(container, new CKTGridVisualObject, At(x + 350, y + 370, 200, 100));
    grid->AddColorTheme(-1);
}

// The container's rectangle must be set before this call, as for the other fill function; the
// scene's items come first, the table and image after them.
void FillDiagram(CKTDiagramVisualContainer& diagram)
{
    AddConnectorScene(diagram);
    AddTableAndImage(diagram);
}

TEST(KTVisualCycleTest, EveryKindComesBackAsTheSameText)
{
    // The first pass loads into a container with no rectangle set, the second into one already at
    // the source's position. Either must end with the same coordinates: a position added twice or
    // left out would change the second text.
    for (const bool alreadyPlaced : {false, true}) {
        CKTVisualContainer source;
        source.SetRect(At(100, 50, 600, 500), FALSE, FALSE);
        FillWithEveryKind(source);
        const CString first = Describe(source);

        CKTVisualContainer target;
        if (alreadyPlaced) target.SetRect(At(100, 50, 600, 500), FALSE, FALSE);
        testing::internal::CaptureStderr();
        const BOOL loaded = target.LoadFromBuffer(first);
        // The capture is ended before the first assertion that can leave the test, so a failed
        // load still gives stderr back, and its lines go into the failure message.
        const std::string lines = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(loaded) << lines;
        // A load can succeed and still complain, so stderr has to stay empty as well.
        EXPECT_EQ(lines, "") << alreadyPlaced;
        // The count is checked apart from the text, so a lost or doubled object is reported
        // plainly and not only as two long texts that differ.
        EXPECT_EQ(target.GetCount(), source.GetCount()) << alreadyPlaced;
        const CString second = Describe(target);
        EXPECT_STREQ(second, first) << alreadyPlaced;
    }
}

TEST(KTVisualCycleTest, DiagramComesBackAsTheSameText)
{
    // The same two starting states as for the plain container, here with a diagram container on
    // both sides, so that diagram items are built by the kind of container that held them.
    for (const bool alreadyPlaced : {false, true}) {
        CKTDiagramVisualContainer source;
        source.SetRect(At(100, 50, 400, 300), FALSE, FALSE);
        FillDiagram(source);
        const CString first = Describe(source);

        CKTDiagramVisualContainer target;
        if (alreadyPlaced) target.SetRect(At(100, 50, 400, 300), FALSE, FALSE);
        ASSERT_TRUE(target.LoadFromBuffer(first));
        EXPECT_EQ(target.GetCount(), source.GetCount());
        const CString second = Describe(target);
        EXPECT_STREQ(second, first) << alreadyPlaced;
    }
}

TEST(KTVisualCycleTest, SavedFileLoadsIntoTheSameText)
{
    CKTVisualContainer source;
    source.SetRect(At(100, 50, 600, 500), FALSE, FALSE);
    FillWithEveryKind(source);
    // mkstemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char path[] = "/tmp/visual-cycle-XXXXXX";
    const int descriptor = mkstemp(path);
    ASSERT_GE(descriptor, 0);
    // Only the unique name is needed. The descriptor is closed at once, and SaveToFile then writes
    // to the file that already exists under that path.
    close(descriptor);
    ASSERT_TRUE(source.SaveToFile(path));

    // No rectangle is set on the target, so the position must come from the file.
    CKTVisualContainer target;
    ASSERT_TRUE(target.LoadFromFile(path));
    EXPECT_STREQ(Describe(target), Describe(source));
    std::remove(path);
}

}  // namespace
