// Dragging across the two docked panes with scripted mouse input: the inputs
// tree's begin-drag, the drag loop and the outputs tree's drop target carry an
// input to the outputs pane, which makes a "Passtrough" output fed by it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "PaneFixture.h"
#include "PaneSections.h"
#include "core/AppSettings.h"
#include "controls/TreeCtrlEx.h"
#include "core/MessageIds.h"
#include "engine/DVBOutputContainer.h"
#include "engine/TSInputContainer.h"
#include "platform/com/ComBase.h"
#include "platform/testkit/InputScript.h"

namespace {

using panetest::PaneFixture;

// The drag loop and the drop targets need OLE on the thread before the panes
// register their trees, as the program's start does. An earlier test of the
// same process may have left it initialised (S_FALSE); either answer counts
// one initialisation that the destructor gives back.
struct COleSession {
    COleSession() { EXPECT_TRUE(SUCCEEDED(::OleInitialize(nullptr))); }
    ~COleSession() { ::OleUninitialize(); }
    COleSession(const COleSession&) = delete;
    COleSession& operator=(const COleSession&) = delete;
};

enum class CDragged { Input, Program, Pid, Header, OutputItem };

struct CDragCase {
    CDragged dragged;
    bool locked;  // the configuration password on, nobody logged in
    bool makes;   // a new output follows the drop
    const char* why;
};

class PaneDragTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_input = &pane.AddInput(7, "Sat");
        const panetest::CTestProgram news{1, 0x100, 0x101, {{0x02, 0x101, {}}, {0x03, 0x102, {}}}};
        panetest::FeedTables(*m_input, 0x1234, {news}, {{1, "News", false}});
        pane.Inputs().SendMessage(UM_PSI_CHANGED, reinterpret_cast<WPARAM>(m_input), 0);
        pane.Inputs().RefreshTree();
        pane.AddOutput(2, "Existing", 0, -1);
        pane.Outputs().RefreshTree();
        CTreeCtrlEx& inputs = pane.Inputs().Tree();
        const HTREEITEM item = pane.Inputs().ItemOf(m_input);
        ASSERT_NE(item, nullptr);
        inputs.Expand(item, TVE_EXPAND);
        ASSERT_NE(inputs.GetChildItem(item), nullptr) << "the program item";
        inputs.Expand(inputs.GetChildItem(item), TVE_EXPAND);
        marlevo::testkit::PumpUntilIdle();
    }
    void TearDown() override
    {
        pane.App().Settings().m_useConfigPassword = 0;
        EXPECT_EQ(pane.Frame().unexpected, 0) << "a dialog nobody expected";
        EXPECT_TRUE(pane.Frame().steps.empty()) << "steps left over";
    }

    // The tree and item a case presses on.
    std::pair<CTreeCtrlEx*, HTREEITEM> Pressed(CDragged dragged)
    {
        CTreeCtrlEx& inputs = pane.Inputs().Tree();
        const HTREEITEM input = pane.Inputs().ItemOf(m_input);
        const HTREEITEM program = inputs.GetChildItem(input);
        switch (dragged) {
        case CDragged::Input:
            return {&inputs, input};
        case CDragged::Program:
            return {&inputs, program};
        case CDragged::Pid:
            return {&inputs, inputs.GetChildItem(program)};
        case CDragged::Header:
            return {&inputs, inputs.GetRootItem()};
        case CDragged::OutputItem:
            break;
        }
        CTreeCtrlEx& outputs = pane.Outputs().Tree();
        return {&outputs, pane.Outputs().ItemOf(pane.App().Outputs().front().get())};
    }

    static POINT OnScreen(CWnd& window, POINT point)
    {
        window.ClientToScreen(&point);
        return point;
    }

    // Presses on the item's label, leaves it, and lets go over the lower half of the outputs tree.
    void DragToOutputs(CTreeCtrlEx& tree, HTREEITEM item)
    {
        CRect label;
        ASSERT_TRUE(tree.GetItemRect(item, &label, TRUE));
        const POINT from = OnScreen(tree, label.CenterPoint());
        CTreeCtrlEx& outputs = pane.Outputs().Tree();
        CRect client;
        outputs.GetClientRect(&client);
        const POINT over = OnScreen(outputs, POINT{client.Width() / 2, client.Height() * 2 / 3});
        marlevo::testkit::Drag(from, {POINT{from.x + 12, from.y + 12}, POINT{over.x, over.y - 10}, over});
        marlevo::testkit::PumpUntilIdle();
    }

    COleSession m_ole;
    PaneFixture pane;
    CTSInputContainer* m_input = nullptr;
};

TEST_F(PaneDragTest, AnInputDraggedOntoTheOutputsTreeMakesAPasstroughOutputFedByIt)
{
    const CDragCase cases[] = {
        {CDragged::Input, false, true, "the input's item"},
        {CDragged::Program, false, true, "a program of the input"},
        {CDragged::Pid, false, true, "a PID of a program"},
        {CDragged::Header, false, false, "the inputs header"},
        {CDragged::OutputItem, false, false, "an item of the outputs tree itself"},
        {CDragged::Input, true, false, "without login"},
    };
    for (const CDragCase& c : cases) {
        SCOPED_TRACE(c.why);
        pane.App().Settings().m_useConfigPassword = c.locked ? 1 : 0;
        const size_t before = pane.App().Outputs().size();
        std::string caption;
        if (c.makes) {
            pane.Frame().steps.push_back([&caption](HWND dialog) {
                char text[64] = {};
                ::GetWindowTextA(dialog, text, sizeof text);
                caption = text;
                // OK clicked as the operator would, while the drop is still under way.
                RECT ok{};
                ::GetWindowRect(::GetDlgItem(dialog, IDOK), &ok);
                marlevo::testkit::ClickAt(POINT{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2});
            });
        }
        const auto [tree, item] = Pressed(c.dragged);
        ASSERT_NE(item, nullptr);
        DragToOutputs(*tree, item);
        EXPECT_TRUE(pane.Frame().steps.empty()) << "the dialog came";
        pane.Frame().steps.clear();
        EXPECT_EQ(CTreeCtrlEx::GetDragSourceWindow(), nullptr) << "the drag ended";
        if (!c.makes) {
            EXPECT_EQ(pane.App().Outputs().size(), before);
            EXPECT_EQ(caption, "");
            continue;
        }
        EXPECT_EQ(caption, "Configure Output");
        ASSERT_EQ(pane.App().Outputs().size(), before + 1);
        const CDVBOutputContainer& made = *pane.App().Outputs().back();
        EXPECT_EQ(made.m_outputType, 1);
        EXPECT_EQ(made.m_sourceInputId, 7);
        char expected[64];
        std::snprintf(expected, sizeof expected, "%04d Output (Passtrough: 0007 Sat)", made.m_id);
        EXPECT_EQ(pane.Text(pane.Outputs().Tree(), pane.Outputs().ItemOf(&made)), expected);
        EXPECT_EQ(pane.Inputs().ItemOf(m_input), Pressed(CDragged::Input).second) << "the drop only copies";
    }
    EXPECT_EQ(pane.App().Outputs().size(), 4u) << "three drops made outputs";
}

}  // namespace
