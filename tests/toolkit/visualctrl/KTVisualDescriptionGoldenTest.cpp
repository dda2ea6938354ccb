// A container control in run mode at 96 DPI holding one object of each
// family (a circular gauge with a sub-gauge, a linear gauge, a text
// indicator, a switch, a diagram shape, a tag cloud, a tree map, a tile
// board, a chart and a hosted edit), built in code; the same container saved
// to a file and loaded into a second control draws the same picture.
// Edges and text may differ by 8 levels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "VisualCtrlFixture.h"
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

constexpr int kWidth = 420, kHeight = 300;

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
    auto* circular = Placed(container, new CKTCircularGaugeImpl, 10, 10, 130, 130);
    circular->SetValue(62);
    circular->AddColoredRange(80, 100, Solid(220, 20, 60), CKTBrush());
    auto* numeric = new CKTNumericIndicatorImpl;
    numeric->SetIndicatorValue(62);
    circular->AddSubGauge(numeric, CKTCircularGaugeImpl::kSubBottom, CKTSize(50, 18));

    Placed(container, new CKTLinearGaugeImpl, 150, 10, 120, 40)->SetValue(35);
    Placed(container, new CKTTextGaugeImpl("Output 1"), 150, 60, 120, 24);
    Placed(container, new CKTSwitchImpl, 150, 94, 44, 22)->SetState(TRUE, FALSE);

    auto* shape = Placed(container, new CKTDiagramShape, 210, 94, 60, 40);
    shape->SetShapeType(CKTDiagramShape::kRoundedRectangle);
    shape->SetItemFillBrush(Solid(176, 196, 222));
    shape->SetOutlineBrush(Solid(47, 79, 79));

    auto* cloud = Placed(container, new CKTTagCloud, 10, 150, 130, 70);
    for (const char* word : {"mux", "pid", "pcr", "epg"}) cloud->Add(new CKTTagCloudElement(word, std::strlen(word) * 7.0));

    auto* map = Placed(container, new CKTTreeMap, 150, 150, 120, 70);
    auto* group = new CKTTreeMapGroup(Solid(70, 130, 180), "video", CKTColor());
    group->AddChild(new CKTTreeMapNode(6.0, "hd"));
    group->AddChild(new CKTTreeMapNode(2.0, "sd"));
    map->Add(group);
    auto* radio = new CKTTreeMapGroup(Solid(60, 179, 113), "radio", CKTColor());
    radio->AddChild(new CKTTreeMapNode(3.0, "fm"));
    map->Add(radio);

    auto* board = Placed(container, new CKTWinUITiles, 280, 10, 130, 130);
    board->SetSquareSize(CKTSize(50, 40));
    board->AddTile(new CKTWinUITile("Studio", DAVI_WINUI_TILE_REGULAR));
    board->AddTile(new CKTWinUITile("Backup", DAVI_WINUI_TILE_REGULAR));

    Placed(container, new CKTChartVisualObject, 280, 150, 130, 70);

    auto* edit = Placed(container, new CKTEditVisualObject, 10, 240, 200, 24);
    edit->SetText("239.1.1.1");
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
        EXPECT_TRUE(ControlMatchesGolden(built.ctrl, "description_each_family", 8));
        ASSERT_TRUE(built.container().SaveToFile(path));
    }
    DescriptionHost loaded;
    ASSERT_TRUE(loaded.container().LoadFromFile(path));
    EXPECT_EQ(loaded.container().GetCount(), 10);
    EXPECT_TRUE(ControlMatchesGolden(loaded.ctrl, "description_each_family", 8));
    std::remove(path);
}

}  // namespace
