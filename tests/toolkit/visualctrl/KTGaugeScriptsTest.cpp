// The gauge scripts of the X server tests run headless with injected
// input: the linear gauge's drag and the progress indicator's click, each
// reported to the parent.
#include <gtest/gtest.h>

#include <afx.h>

#include "GaugeScripts.h"
#include "platform/user/Inject.h"

namespace {

// Replays a scene's script of moves, presses and releases as injected input, then checks what the
// parent's spy counted and the state the gauge was left in. Script points are client points and
// are converted to screen points for injection. A button step does not use its own point: it acts
// where the last move left the pointer, so a script has to move before it presses. The queue is
// pumped after every step, so one step is handled before the next is injected.
void RunHeadless(HWND window, const std::vector<GaugeScriptStep>& script)
{
    for (const GaugeScriptStep& step : script) {
        POINT at{step.at.x, step.at.y};
        ::ClientToScreen(window, &at);
        if (step.kind == GaugeScriptStep::kMove) marlevo::user::InjectMouseMove(at);
        if (step.kind != GaugeScriptStep::kMove)
            marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, step.kind == GaugeScriptStep::kPress);
        PumpTranslated();
    }
}

}  // namespace

TEST(KTGaugeScripts, LinearGaugeDragHeadless)
{
    ParentWindow window;
    LinearDragScene scene(window.parent);
    // Drops what was recorded while the scene was built, so the counts cover the script alone.
    window.spy.Clear();
    RunHeadless(scene.ctrl.GetSafeHwnd(), scene.Script());
    EXPECT_NEAR(scene.gauge->GetValue(0), 80.0, 3.0) << "within a few pixels of the release";
    EXPECT_EQ(window.spy.Count("parent", VIVI_ON_GAUGE_START_TRACK), 1);
    EXPECT_GE(window.spy.Count("parent", VIVI_ON_GAUGE_TRACK), 1);
    EXPECT_EQ(window.spy.Count("parent", VIVI_ON_GAUGE_FINISH_TRACK), 1);
    EXPECT_FALSE(scene.gauge->IsCaptured());
}

TEST(KTGaugeScripts, ProgressClickHeadless)
{
    ParentWindow window;
    ProgressClickScene scene(window.parent);
    window.spy.Clear();
    RunHeadless(scene.ctrl.GetSafeHwnd(), ProgressClickScene::Script());
    EXPECT_EQ(window.spy.Count("parent", VIVI_ON_GAUGE_CLICK), 1);
    EXPECT_FALSE(scene.ctrl.GetIndicator()->IsPressed());
}

TEST(KTGaugeScripts, ProgressControlFocusShowsInTheAccessibleState)
{
    ParentWindow window;
    ProgressClickScene scene(window.parent);
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT state{};
    ASSERT_EQ(scene.ctrl.GetIndicator()->get_accState(self, &state), S_OK);
    // Compared as a whole, not bit by bit, so a control already focused would fail here: 0x300000
    // before the focus, 0x300006 after it.
    EXPECT_EQ(state.lVal, static_cast<LONG>(STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE));
    scene.ctrl.SetFocus();
    PumpTranslated();
    ASSERT_EQ(scene.ctrl.GetIndicator()->get_accState(self, &state), S_OK);
    EXPECT_EQ(state.lVal, static_cast<LONG>(STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSED |
                                            STATE_SYSTEM_SELECTED));
}
