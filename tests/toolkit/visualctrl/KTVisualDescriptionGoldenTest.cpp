// A container control in run mode at 96 DPI holding one object of each
// family (a circular gauge with a sub-gauge, a linear gauge, a text
// indicator, a switch, a diagram shape, a tag cloud, a tree map, a tile
// board, a chart and a hosted edit), built in code; the same container saved
// to a file and loaded into a second control draws the same picture once the
// application gives the chart its data, which a description does not keep.
// Edges and text may differ by 8 levels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "VisualCtrlFixture.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/diagrams/KTDiagramShape.h"
#include "toolkit/diagrams/KTDiagramTextDataObject.h"
#include "toolkit/diagrams/KTTagCloud.h"
#include "toolkit/diagrams/KTTagCloudElement.h"
#include "toolkit/diagrams/KTTreeMap.h"
#include "toolkit/diagrams/KTTreeMapGroup.h"
#include "toolkit/diagrams/KTTreeMapNode.h"
#include "toolkit/diagrams/KTWinUITile.h"
#include "toolkit/diagrams/KTWinUITiles.h"
#include "toolkit/gauges/KTCircularGaugeImpl.h"
#include "toolkit/gauges/KTLinearGaugeImpl.h"
#include "toolkit/gauges/KTNumericIndicatorImpl.h"
#include "toolkit/gauges/KTSwitchImpl.h"
#include "toolkit/gauges/KTTextGaugeImpl.h"
#include "toolkit/visualctrl/KTEditVisualObject.h"

namespace {

constexpr int kWidth = 640, kHeight = 340;

// A container control of the picture's size on a 96-DPI desktop; the global
// data is that desktop's before anything is made.
struct DescriptionHost {
    marlevo::testkit::HeadlessDesktop desktop{kWidth + 40, kHeight + 40, 96};
    bool rebuilt = (KTRebuildGlobalDataForTest(), true);
    marlevo::testkit::MessageSpy spy;
    HWND parent = nullptr;
    CKTVisualContainerCtrl ctrl;

    DescriptionHost()
    {
        parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, kWidth + 40, kHeight + 40);
        ctrl.Create(CRect(0, 0, kWidth, kHeight), CWnd::FromHandle(parent), 100);
        ctrl.RecreateGraphicsManager(CKTGraphicsManager::kGdi);
    }
    ~DescriptionHost()
    {
        ctrl.GetVisualContainer()->RemoveAll();
        ctrl.DestroyWindow();
        ::DestroyWindow(parent);
    }
    CKTVisualContainer& container() { return *ctrl.GetVisualContainer(); }
};

CKTBrush Solid(BYTE r, BYTE g, BYTE b)
{
    return CKTBrush(CKTColor::FromColorRef(RGB(r, g, b)));
}

template <typename T>
T* Placed(CKTVisualContainer& container, T* object, double left, double top, double width, double height)
{
    object->SetRect(CKTRect(left, left + width, top, top + height));
    container.Add(object, TRUE);
    return object;
}

void FillWithEachFamily(CKTVisualContainer& container)
{
    auto* circular = Placed(container, new CKTCircularGaugeImpl, 10, 10, 180, 180);
    circular->SetMajorTickMarkStep(4);  // a label every 20
    circular->SetValue(62);
    circular->AddColoredRange(80, 100, Solid(220, 20, 60), CKTBrush());
    auto* numeric = new CKTNumericIndicatorImpl;
    numeric->SetIndicatorValue(62);
    circular->AddSubGauge(numeric, CKTCircularGaugeImpl::kSubBottom, CKTSize(50, 18));

    auto* linear = Placed(container, new CKTLinearGaugeImpl, 200, 10, 200, 50);
    linear->SetRange(0, 100);
    linear->SetMajorTickMarkStep(5);  // a label every 25
    linear->SetValue(35, linear->AddPointer(CKTLinearGaugePointer(CKTLinearGaugePointer::Triangle, 0, 8), 0));
    Placed(container, new CKTTextGaugeImpl("Output 1"), 200, 70, 200, 24);
    Placed(container, new CKTSwitchImpl, 200, 110, 44, 22)->SetState(TRUE, FALSE);

    auto* shape = Placed(container, new CKTDiagramShape, 270, 104, 90, 50);
    shape->SetShapeType(CKTDiagramShape::kRoundedRectangle);
    shape->SetItemFillBrush(Solid(176, 196, 222));
    shape->SetOutlineBrush(Solid(47, 79, 79));

    auto* cloud = Placed(container, new CKTTagCloud, 10, 200, 180, 80);
    for (const char* word : {"mux", "pid", "pcr", "epg"}) cloud->Add(new CKTTagCloudElement(word, std::strlen(word) * 7.0));

    auto* map = Placed(container, new CKTTreeMap, 200, 170, 200, 110);
    auto* group = new CKTTreeMapGroup(Solid(70, 130, 180), "video", CKTColor());
    group->AddChild(new CKTTreeMapNode(6.0, "hd"));
    group->AddChild(new CKTTreeMapNode(2.0, "sd"));
    map->Add(group);
    auto* radio = new CKTTreeMapGroup(Solid(60, 179, 113), "radio", CKTColor());
    radio->AddChild(new CKTTreeMapNode(3.0, "fm"));
    map->Add(radio);

    auto* board = Placed(container, new CKTWinUITiles, 410, 10, 220, 150);
    board->SetSquareSize(CKTSize(90, 50));
    board->AddTile(new CKTWinUITile("Studio", DAVI_WINUI_TILE_REGULAR));
    board->AddTile(new CKTWinUITile("Backup", DAVI_WINUI_TILE_REGULAR));

    Placed(container, new CKTChartVisualObject, 410, 170, 220, 150);

    auto* edit = Placed(container, new CKTEditVisualObject, 10, 300, 200, 24);
    edit->SetText("239.1.1.1");
}

// A description keeps the chart's kind and colours, not its data: the
// application gives the chart its series, built or loaded alike.
void FillChartData(CKTVisualContainer& container)
{
    for (int i = 0; i < container.GetCount(); ++i) {
        auto* chart = dynamic_cast<CKTChartVisualObject*>(container.GetAt(i));
        if (chart == nullptr) continue;
        chart->m_strChartTitle = "Bitrate";
        chart->m_legendPosition = 0;
        CKTChartSeries* series = chart->GetSeries(0, TRUE);
        series->m_strName = "Mbit/s";
        for (double v : {3.0, 7.0, 5.0, 9.0, 6.0, 8.0}) series->AddDataPoint(v);
        chart->GetChartAxis(0)->SetDisplayRange(0.0, 10.0, 2.0);
    }
}

TEST(KTVisualDescriptionGolden, LoadedFromAFileDrawsAsBuiltInCode)
{
    char path[] = "/tmp/visual-golden-XXXXXX";
    const int descriptor = mkstemp(path);
    ASSERT_GE(descriptor, 0);
    close(descriptor);
    {
        DescriptionHost built;
        FillWithEachFamily(built.container());
        FillChartData(built.container());
        EXPECT_TRUE(ControlMatchesGolden(built.ctrl, "description_each_family", 8));
        ASSERT_TRUE(built.container().SaveToFile(path));
    }
    DescriptionHost loaded;
    ASSERT_TRUE(loaded.container().LoadFromFile(path));
    EXPECT_EQ(loaded.container().GetCount(), 10);
    FillChartData(loaded.container());
    EXPECT_TRUE(ControlMatchesGolden(loaded.ctrl, "description_each_family", 8));
    std::remove(path);
}

}  // namespace
