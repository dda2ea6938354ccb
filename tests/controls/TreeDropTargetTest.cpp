// Dragging between two extended trees: the drop reaches the target tree's
// parent once, only copies, scrolls near the edges, and refuses data that no
// tree of this process started.
#include <gtest/gtest.h>

#include <afx.h>

#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "controls/TreeCtrlEx.h"
#include "core/MessageIds.h"
#include "platform/afxole/COleDataSource.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"
#include "tests/controls/ControlsTestSupport.h"

using controlstest::SentMessage;
using marlevo::user::InjectKey;
using marlevo::user::InjectMouseButton;
using marlevo::user::InjectMouseMove;
using marlevo::user::MouseButton;

namespace {

constexpr DWORD kDropTreeStyle = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;

class TreeDropTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(OleInitialize(nullptr), S_OK);
        ASSERT_TRUE(inputs.Create(kDropTreeStyle, CRect(0, 0, 200, 200), &inputsPane, 1));
        ASSERT_TRUE(outputs.Create(kDropTreeStyle, CRect(0, 0, 200, 200), &outputsPane, 2));
        input = inputs.InsertItem("Input 1");
        service = inputs.InsertItem("Service", input);
        inputs.Expand(input, TVE_EXPAND);
        for (int i = 0; i < 40; ++i) outputs.InsertItem(("Output " + std::to_string(i)).c_str());
        ASSERT_TRUE(outputs.GetDropTarget().Register(&outputs));
    }
    void TearDown() override
    {
        outputs.GetDropTarget().Revoke();
        inputs.DestroyWindow();
        outputs.DestroyWindow();
        OleUninitialize();
    }
    CPoint InOutputs(int x, int y)
    {
        CPoint point(x, y);
        outputs.ClientToScreen(&point);
        return point;
    }
    // Presses on the service item, then moves out of it into the outputs tree along `path`.
    void QueueDragFromService(const std::vector<CPoint>& path, bool shiftAtDrop)
    {
        CRect label;
        inputs.GetItemRect(service, &label, TRUE);
        inputs.ClientToScreen(&label);
        InjectMouseMove(label.CenterPoint());
        InjectMouseButton(MouseButton::Left, true);
        InjectMouseMove(CPoint(label.CenterPoint().x + 20, label.CenterPoint().y + 20));
        for (const CPoint& point : path) InjectMouseMove(point);
        if (shiftAtDrop) InjectKey(VK_SHIFT, true);
        InjectMouseButton(MouseButton::Left, false);
        if (shiftAtDrop) InjectKey(VK_SHIFT, false);
    }

    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    controlstest::ControlsParent inputsPane{200, 200, {UM_INPUT_DROPPED}};
    controlstest::ControlsParent outputsPane{200, 200, {UM_INPUT_DROPPED}};
    CTreeCtrlEx inputs;
    CTreeCtrlEx outputs;
    HTREEITEM input = nullptr, service = nullptr;
};

}  // namespace

TEST_F(TreeDropTest, AShiftDropSendsOneMessageWithTheTopLevelItemAndDeletesNothing)
{
    outputsPane.SetWindowPos(nullptr, 220, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    const UINT inputsBefore = inputs.GetCount();
    QueueDragFromService({InOutputs(100, 100), InOutputs(100, 120)}, true);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(outputsPane.Take(), (std::vector<SentMessage>{{UM_INPUT_DROPPED, reinterpret_cast<WPARAM>(&inputs),
                                                             reinterpret_cast<LPARAM>(input)}}));
    EXPECT_TRUE(inputsPane.Take().empty());
    EXPECT_EQ(inputs.GetCount(), inputsBefore) << "a drop only ever copies";
    EXPECT_EQ(outputs.GetDropTarget().GetSourceTree(), &inputs);
    EXPECT_EQ(inputs.GetDropHilightItem(), nullptr);
    EXPECT_EQ(outputs.GetDropHilightItem(), nullptr);
    EXPECT_EQ(CTreeCtrlEx::GetDragSourceWindow(), nullptr) << "forgotten when the drag ends";
}

TEST_F(TreeDropTest, EachDragOverNearAnEdgeScrollsOneLine)
{
    outputsPane.SetWindowPos(nullptr, 220, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    CRect client;
    outputs.GetClientRect(&client);
    const int top = ::GetScrollPos(outputs.GetSafeHwnd(), SB_VERT);
    QueueDragFromService({InOutputs(100, 100), InOutputs(100, client.bottom - 5), InOutputs(90, client.bottom - 3),
                          InOutputs(100, 100)},
                         false);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(::GetScrollPos(outputs.GetSafeHwnd(), SB_VERT), top + 2) << "two drag-overs within 10 pixels of the bottom";
    EXPECT_EQ(outputsPane.Take().size(), 1u);
}

TEST_F(TreeDropTest, DataNoTreeOfThisProcessStartedIsRefused)
{
    outputsPane.SetWindowPos(nullptr, 220, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    struct Case {
        const char* why;
        bool privateFormat;
    } cases[] = {{"text from elsewhere", false}, {"the private format, but no tree's drag", true}};
    for (const Case& c : cases) {
        COleDataSource source;
        if (c.privateFormat) {
            HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(CTreeDropTarget::DragRecord));
            auto* record = static_cast<CTreeDropTarget::DragRecord*>(GlobalLock(block));
            *record = CTreeDropTarget::DragRecord{static_cast<int>(getpid()), inputs.GetSafeHwnd()};
            GlobalUnlock(block);
            source.CacheGlobalData(CTreeCtrlEx::DragFormat(), block);
        } else {
            HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 6);
            memcpy(GlobalLock(block), "Input", 6);
            GlobalUnlock(block);
            source.CacheGlobalData(CF_TEXT, block);
        }
        InjectMouseMove(InOutputs(50, 50));
        InjectMouseButton(MouseButton::Left, true);
        marlevo::testkit::PumpUntilIdle();
        InjectMouseMove(InOutputs(60, 60));
        InjectMouseMove(InOutputs(100, 100));
        InjectMouseButton(MouseButton::Left, false);
        EXPECT_EQ(source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE), DROPEFFECT_NONE) << c.why;
        EXPECT_TRUE(outputsPane.Take().empty()) << c.why;
        EXPECT_EQ(outputs.GetDropHilightItem(), nullptr) << c.why;
        marlevo::testkit::PumpUntilIdle();
    }
}

// Two trees side by side: the outputs tree highlights the item under a drag.
TEST(TreeGolden, ColourCodedTreeWithASelectionAndADropHighlightAt96And144Dpi)
{
    for (int dpi : {96, 144}) {
        marlevo::testkit::HeadlessDesktop screen(640, 480, dpi);
        controlstest::ControlsParent pane(240, 150, {});
        CTreeCtrlEx tree;
        ASSERT_TRUE(tree.Create(kDropTreeStyle, CRect(0, 0, 240, 150), &pane, 3));
        const HTREEITEM news = tree.InsertItem("News");
        tree.StoreItemColor(news, RGB(0, 0, 255));
        tree.EnsureItemEntry(news).Format("%04d %s ^02(%s)^", 1, "News", "UDP 239.1.1.1");
        const HTREEITEM program = tree.InsertItem("Program 1", news);
        tree.EnsureItemEntry(program) = "Program 1 ^03[scrambled]^#00000255 !";
        const HTREEITEM pid = tree.InsertItem("PID 0x100", program);
        tree.SetItemState(pid, TVIS_SELECTED, TVIS_SELECTED);
        const HTREEITEM sport = tree.InsertItem("Sport");
        tree.SetItemState(sport, TVIS_BOLD, TVIS_BOLD);
        tree.EnsureItemEntry(sport).Format("%04d %s ^05(%s)^", 2, "Sport", "File");
        const HTREEITEM radio = tree.InsertItem("0003 Radio");
        tree.Expand(news, TVE_EXPAND);
        tree.Expand(program, TVE_EXPAND);
        tree.SelectDropTarget(radio);
        const auto canvas = controlstest::CaptureWindow(tree);
        EXPECT_TRUE(controlstest::MatchesControlsGolden(*canvas, "tree_coloured_" + std::to_string(dpi)));
        tree.DestroyWindow();
    }
}
