// A tag cloud (weights, a hovered and a focused tag, tags with backgrounds
// and borders), the same cloud in the colours of a dark look, and a
// three-level tree map in both layout rules, in a
// container control drawn through the GDI back end at 96 and 144 DPI.
// Fills are exact; edges and text may differ by 2 levels.
#include <gtest/gtest.h>

#include <string>

#include "VisualCtrlFixture.h"
#include "toolkit/diagrams/KTTagCloud.h"
#include "toolkit/diagrams/KTTreeMap.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// A container control of the size on a desktop of the DPI; the global data
// is that desktop's before anything is made.
struct DiagramsHost {
    marlevo::testkit::HeadlessDesktop desktop;
    // The comma expression runs the rebuild from a member initialiser. Members are built in the
    // order they are declared, so this line has to stay below desktop and above spy and ctrl.
    bool rebuilt = (KTRebuildGlobalDataForTest(), true);
    marlevo::testkit::MessageSpy spy;
    HWND parent = nullptr;
    CKTVisualContainerCtrl ctrl;
    double scale;

    // Width and height are device pixels, already scaled by the caller. The desktop and the parent
    // are 40 pixels larger each way, so the control fits inside them whole.
    DiagramsHost(int width, int height, int dpi) : desktop(width + 40, height + 40, dpi), scale(dpi / 96.0)
    {
        parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, width + 40, height + 40);
        ctrl.Create(CRect(0, 0, width, height), CWnd::FromHandle(parent), 100);
        ctrl.RecreateGraphicsManager(CKTGraphicsManager::kGdi);
    }
    // The elements go while the control still has its window, then the control, then its parent.
    // The members are destroyed after this body in reverse order, so the desktop outlives
    // everything made on it.
    ~DiagramsHost()
    {
        ctrl.GetVisualContainer()->RemoveAll();
        ctrl.DestroyWindow();
        ::DestroyWindow(parent);
    }
    // Takes 96 DPI units in the order left, right, top, bottom, which is not the order of CRect.
    // At 144 DPI the scale is 1.5, so Scaled(0, 320, 0, 200) spans 480 by 300 pixels, the whole
    // client size the cloud test asks for.
    CKTRect Scaled(double l, double r, double t, double b) const
    {
        return CKTRect(l * scale, r * scale, t * scale, b * scale);
    }
};

CKTColor Rgb(BYTE r, BYTE g, BYTE b)
{
    return CKTColor::FromColorRef(RGB(r, g, b));
}

}  // namespace

TEST(KTTagCloudGolden, WeightsHoverAndFocus)
{
    const struct {
        const char* label;
        double value;
    } tags[] = {{"transport", 90}, {"stream", 75}, {"mux", 20},    {"PID", 55},    {"audio", 35},  {"video", 100},
                {"PCR", 10},       {"EPG", 45},    {"bitrate", 65}, {"SI", 5},     {"tables", 30}, {"carousel", 50}};
    for (int dpi : {96, 144}) {
        // Multiplying first keeps the integer arithmetic exact: 320 * 144 / 96 is 480, while 144 /
        // 96 alone would be cut to 1.
        DiagramsHost host(320 * dpi / 96, 200 * dpi / 96, dpi);
        auto* cloud = new CKTTagCloud();
        int index = 0;
        for (const auto& tag : tags) {
            // Every fourth tag from the second on, in the order of the table and not of the sorted
            // cloud: indices 1, 5 and 9, which are stream, video and SI. That puts a box on both
            // the heaviest tag and the lightest.
            const bool boxed = index++ % 4 == 1;
            cloud->Add(new CKTTagCloudElement(tag.label, tag.value, CKTColor(),
                                              boxed ? CKTBrush(Rgb(230, 240, 250)) : CKTBrush(),
                                              boxed ? Rgb(70, 130, 180) : CKTColor()));
        }
        cloud->SetSortOrder(CKTTagCloud::kSortByLabel);
        cloud->SetUnderlineHighlighted(TRUE);
        cloud->SetRect(host.Scaled(0, 320, 0, 200));
        host.ctrl.GetVisualContainer()->Add(cloud);
        // Painted before the mouse move, whose point is taken from the rectangle of a tag.
        host.ctrl.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        // The handlers are called directly, with no input messages sent. The hover and the End key
        // act on the one cloud, so the picture holds both states.
        cloud->OnMouseMove(cloud->GetTagByIndex(3)->GetRect().CenterPoint());
        cloud->OnKeyboardDown(VK_END, 1, 0);
        EXPECT_TRUE(ControlMatchesGolden(host.ctrl, "tag_cloud_" + std::to_string(dpi)));
    }
}

namespace {

constexpr COLORREF kDarkWindow = RGB(37, 37, 38);
constexpr COLORREF kDarkText = RGB(220, 220, 220);
constexpr COLORREF kDarkHot = RGB(255, 170, 60);

// A look whose windows are dark: light text on near black, and a warm
// highlighted button text.
class DarkWindowsLook : public CKTVisualManager {
    DECLARE_DYNCREATE(DarkWindowsLook)

public:
    COLORREF GetWindowColor() override { return kDarkWindow; }
    COLORREF GetWindowTextColor() override { return kDarkText; }
    COLORREF GetButtonTextColor(CWnd* window, BOOL hot) override
    {
        // Only the hot colour is replaced; ordinary button text still comes from the base look.
        return hot ? kDarkHot : CKTVisualManager::GetButtonTextColor(window, hot);
    }
};
IMPLEMENT_DYNCREATE(DarkWindowsLook, CKTVisualManager)

}  // namespace

TEST(KTTagCloudGolden, LookColoursFollowTheLookAndItsChanges)
{
    DiagramsHost host(320, 200, 96);
    // The default manager outlives this host, so it is put back further down. The checks on the
    // way are EXPECTs, which do not leave the test, so a failing one cannot skip that step.
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(DarkWindowsLook));
    auto* cloud = new CKTTagCloud();
    const struct {
        const char* label;
        double value;
    } tags[] = {{"transport", 90}, {"stream", 75}, {"mux", 20},   {"PID", 55},    {"audio", 35},
                {"video", 100},    {"PCR", 10},    {"EPG", 45},   {"bitrate", 65}, {"tables", 30}};
    // These tags get no colour or brush of their own, unlike those of the test above, so the
    // picture depends on the colours of the cloud.
    for (const auto& tag : tags) cloud->Add(new CKTTagCloudElement(tag.label, tag.value));
    cloud->SetSortOrder(CKTTagCloud::kSortByLabel);
    cloud->SetVisualManagerStyle(TRUE, FALSE);
    cloud->SetRect(CKTRect(0, 320, 0, 200));
    host.ctrl.GetVisualContainer()->Add(cloud);
    // Read before the first explicit redraw: the look's colours must already be in place once the
    // style is set and the cloud is added.
    EXPECT_EQ(cloud->GetTextColor(), CKTColor::FromColorRef(kDarkText, 1.0));
    EXPECT_EQ(cloud->GetHighlightedTextColor(), CKTColor::FromColorRef(kDarkHot, 1.0));
    EXPECT_EQ(cloud->GetFillBrush().GetColor(), CKTColor::FromColorRef(kDarkWindow, 1.0));
    host.ctrl.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    cloud->OnMouseMove(cloud->GetTagByIndex(5)->GetRect().CenterPoint());
    EXPECT_TRUE(ControlMatchesGolden(host.ctrl, "tag_cloud_dark_look_96"));

    // Back in the base look, the cloud takes its colours again.
    CKTVisualManager::SetDefaultManager(nullptr);
    // The test passes the change on to the cloud itself; the expected colours now come from
    // globalData instead of the dark constants.
    cloud->OnChangeVisualManager();
    EXPECT_EQ(cloud->GetTextColor(), CKTColor::FromColorRef(globalData.clrWindowText, 1.0));
    EXPECT_EQ(cloud->GetFillBrush().GetColor(), CKTColor::FromColorRef(globalData.clrWindow, 1.0));
}

namespace {

// Builds two groups of two subgroups with three leaves each, twelve leaves in all. Each group
// joins its parent before it gets its own children, and the rectangle is set last, on the complete
// tree. The caller has to put the returned map into a container.
CKTTreeMap* ThreeLevelMap(int layout, const CKTRect& rect)
{
    auto* map = new CKTTreeMap();
    map->SetLayoutType(layout);
    map->SetGroupMargin(CKTSize(3, 3));
    const struct {
        const char* label;
        CKTColor fill;
        double values[2][3];
    } groups[] = {
        {"Video", Rgb(30, 110, 180), {{40, 25, 10}, {20, 15, 5}}},
        {"Audio", Rgb(200, 90, 30), {{18, 12, 6}, {9, 4, 2}}},
    };
    for (const auto& spec : groups) {
        auto* group = new CKTTreeMapGroup(CKTBrush(spec.fill), spec.label, CKTColor(1, 1, 1));
        map->Add(group);
        for (int sub = 0; sub < 2; ++sub) {
            CString name;
            name.Format("%s %d", spec.label, sub + 1);
            auto* inner = new CKTTreeMapGroup(CKTBrush(spec.fill), name, CKTColor(1, 1, 1));
            group->AddChild(inner);
            for (double value : spec.values[sub]) {
                CString leaf;
                // The label is the value itself; %g writes 40 as "40", without decimals.
                leaf.Format("%g", value);
                inner->AddChild(new CKTTreeMapNode(value, leaf));
            }
        }
    }
    map->SetRect(rect);
    return map;
}

}  // namespace

TEST(KTTreeMapGolden, ThreeLevelsInBothLayouts)
{
    for (int dpi : {96, 144}) {
        DiagramsHost host(480 * dpi / 96, 220 * dpi / 96, dpi);
        // Both maps are 236 units wide with a gap of 8 between them, which is 12 pixels at 144
        // DPI. They hold the same data, so they differ only in the layout rule.
        host.ctrl.GetVisualContainer()->Add(ThreeLevelMap(CKTTreeMap::kLayoutSplit, host.Scaled(0, 236, 0, 220)));
        host.ctrl.GetVisualContainer()->Add(ThreeLevelMap(CKTTreeMap::kLayoutSlices, host.Scaled(244, 480, 0, 220)));
        EXPECT_TRUE(ControlMatchesGolden(host.ctrl, "tree_map_" + std::to_string(dpi)));
    }
}
