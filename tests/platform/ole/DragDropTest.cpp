/*
 * Drives DoDragDrop on a headless desktop with injected mouse and keyboard input and checks which
 * target methods run, in what order and with which effect. DragDrop builds the windows and holds
 * the left button down; a test registers targets, queues input and calls Drag, which returns when
 * the drag is over. Anything that has to happen during the drag therefore comes from the queue or
 * from a SpyTarget's after hook. SpyTarget writes its calls to the fixture's log, SpySource
 * decides when to drop or cancel, and NoData stands for the dragged data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "platform/com/RefCounted.h"
#include "platform/display/Cursor.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/WindowThread.h"
#include "platform/user/Inject.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;
using marlevo::user::InjectKey;
using marlevo::user::InjectMouseButton;
using marlevo::user::InjectMouseMove;
using marlevo::user::MouseButton;

namespace {

// The scroll bit is left out: it is a hint from the target, not an effect a source can allow.
constexpr DWORD kAll = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;

// The logs are compared as text, so the order of the names is fixed: move with scroll reads
// "move+scroll", no bits at all read "none".
std::string Effect(DWORD effect)
{
    std::string text;
    if (effect & DROPEFFECT_COPY) text += "copy";
    if (effect & DROPEFFECT_MOVE) text += "move";
    if (effect & DROPEFFECT_LINK) text += "link";
    if (effect & DROPEFFECT_SCROLL) text += "+scroll";
    return text.empty() ? "none" : text;
}

// Records every call as "name effect-answered [ctrl]" and answers by a rule:
// copy with Ctrl, else move; nothing when refusing; a hook runs after each call.
class SpyTarget final : public RefCounted<IDropTarget> {
public:
    // Not owned; while it is null the calls are not logged, though the hook still runs.
    std::vector<std::string>* log = nullptr;
    std::string name = "target";
    std::function<DWORD(DWORD keys, POINTL)> answer = [](DWORD keys, POINTL) {
        return (keys & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    };
    std::function<void(const std::string& call)> after;
    POINTL lastPoint{};
    DWORD lastThread = 0;
    // Reads the count by raising and lowering it again, so the caller must hold a reference or the
    // Release would destroy the object.
    ULONG References() { AddRef(); return Release(); }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDropTarget) return Give(static_cast<IDropTarget*>(this), object);
        return E_NOINTERFACE;
    }
    STDMETHODIMP DragEnter(IDataObject*, DWORD keys, POINTL point, DWORD* effect) override
    {
        return Answer("DragEnter", keys, point, effect);
    }
    STDMETHODIMP DragOver(DWORD keys, POINTL point, DWORD* effect) override
    {
        return Answer("DragOver", keys, point, effect);
    }
    STDMETHODIMP DragLeave() override
    {
        Record(name + ".DragLeave");
        return S_OK;
    }
    STDMETHODIMP Drop(IDataObject*, DWORD keys, POINTL point, DWORD* effect) override
    {
        return Answer("Drop", keys, point, effect);
    }

private:
    // Shared by DragEnter, DragOver and Drop. On entry *effect holds what the source allows; the
    // rule's answer is cut down to that, with the scroll bit let through. A link answer when copy
    // and move are allowed thus leaves 0 and is logged as "none".
    HRESULT Answer(const char* call, DWORD keys, POINTL point, DWORD* effect)
    {
        lastPoint = point;
        *effect = answer(keys, point) & (*effect | DROPEFFECT_SCROLL);
        // Logged after the masking, so the text shows the effect the drag loop gets back.
        Record(name + "." + call + " " + Effect(*effect) + ((keys & MK_CONTROL) ? " ctrl" : ""));
        return S_OK;
    }
    void Record(const std::string& call)
    {
        lastThread = GetCurrentThreadId();
        if (log) log->push_back(call);
        // The hook comes last, with the log entry made and the effect set. It runs inside the
        // target's call, so it can inject input, move the clock or destroy a window before the
        // drag loop continues.
        if (after) after(call);
    }
};

// The default rule (Esc or the right button cancels, the left button's
// release drops) with the system's cursors.
class SpySource final : public RefCounted<IDropSource> {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDropSource) return Give(static_cast<IDropSource*>(this), object);
        return E_NOINTERFACE;
    }
    STDMETHODIMP QueryContinueDrag(BOOL escape, DWORD keys) override
    {
        // Cancelling is tested before the button, so Esc wins even if the left button is already
        // up.
        if (escape || (keys & MK_RBUTTON)) return DRAGDROP_S_CANCEL;
        return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
    }
    STDMETHODIMP GiveFeedback(DWORD effect) override
    {
        feedback.push_back(effect);
        // Leaving the cursor to the system lets the tests compare the one shown with
        // DefaultDragCursor.
        return DRAGDROP_S_USEDEFAULTCURSORS;
    }
    std::vector<DWORD> feedback;
};

// A data object offering nothing: the drag loop never reads it.
class NoData final : public RefCounted<IDataObject> {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDataObject) return Give(static_cast<IDataObject*>(this), object);
        return E_NOINTERFACE;
    }
    STDMETHODIMP GetData(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
    STDMETHODIMP QueryGetData(FORMATETC*) override { return DV_E_FORMATETC; }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC** formats) override
    {
        *formats = marlevo::ole::CreateFormatEnumerator({});
        return S_OK;
    }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }
};

// A screen with a source window on the left and a target window on the
// right (a child panel inside it), OLE initialised, the left button held on
// the source. Scripts inject the rest before the drag loop takes it.
class DragDrop : public ::testing::Test {
protected:
    // OLE comes first because registering a target fails without it. The press on the source is
    // pumped through before the test body runs, so the button already counts as held when the drag
    // starts; input injected later stays queued for the drag loop.
    void SetUp() override
    {
        ASSERT_EQ(OleInitialize(nullptr), S_OK);
        source = spy.Create("source", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
        target = spy.Create("target", WS_POPUP | WS_VISIBLE, 150, 0, 100, 100);
        panel = spy.Create("panel", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, target);
        SetActiveWindow(source);
        SetFocus(source);
        InjectMouseMove({50, 50});
        InjectMouseButton(MouseButton::Left, true);
        PumpUntilIdle();
        targetObject->log = &log;
    }
    void TearDown() override
    {
        // Revoking comes before the window goes and drops the registration's reference. The result
        // is ignored, since a test need not have registered anything.
        RevokeDragDrop(target);
        DestroyWindow(source);
        // This takes the child panel with it.
        DestroyWindow(target);
        targetObject->Release();
        dropSource->Release();
        data->Release();
        // Balances the OleInitialize of SetUp, after the windows and the COM objects have been let
        // go.
        OleUninitialize();
    }
    // Blocks until the drag ends. Without a queued button release or cancel, or a hook that
    // supplies one, it would not return.
    HRESULT Drag(DWORD allowed = kAll)
    {
        return DoDragDrop(data, dropSource, allowed, &effect);
    }
    HCURSOR ShownCursor() { return marlevo::display::Cursor::instance().record().shape; }
    // Targets for the window and its panel; the panel's (the caller releases it), null when registering failed.
    SpyTarget* RegisterBoth()
    {
        auto* inner = new SpyTarget;
        inner->name = "panel";
        inner->log = &log;
        // If the panel's registration fails, the target's may stay in place; TearDown revokes it.
        if (RegisterDragDrop(target, targetObject) != S_OK || RegisterDragDrop(panel, inner) != S_OK) {
            inner->Release();
            return nullptr;
        }
        return inner;
    }

    // Declared first, so the desktop exists before the spy and outlives it.
    HeadlessDesktop desktop;
    MessageSpy spy;
    HWND source = nullptr, target = nullptr, panel = nullptr;
    SpyTarget* targetObject = new SpyTarget;
    SpySource* dropSource = new SpySource;
    NoData* data = new NoData;
    std::vector<std::string> log;
    // Starts at a value no test expects, so a DoDragDrop that leaves the effect unwritten shows
    // up.
    DWORD effect = 0xDEAD;
};

// One drag from start to end: the input queued for it, the rule the target answers by, and the
// calls, result, effect and cursor that must follow.
struct Script {
    const char* why;
    std::function<void()> input;                  // injected before the loop starts
    std::function<DWORD(DWORD, POINTL)> answer;   // the target's rule (null: copy with Ctrl, else move)
    std::vector<std::string> calls;
    HRESULT result;
    DWORD effect;
    DWORD cursor;  // the effect whose default cursor shows last
};

// Lets go of the left button, which SpySource answers with a drop at the next query unless Esc or
// the right button is down.
void Release() { InjectMouseButton(MouseButton::Left, false); }

TEST_F(DragDrop, ScriptsGiveTheCallsTheEffectAndTheCursor)
{
    // The target covers x 150 to 250 and y 0 to 100, and its panel x 160 to 210 and y 10 to 60. So
    // (180, 80) is on the target beside the panel, (170, 20) is on the panel, and (120, 150) is on
    // no window of the test. The first move onto the target gives DragEnter, later moves and key
    // changes give DragOver. After a cancel the cursor expected is the one from the last feedback,
    // hence move with an effect of none.
    const Script scripts[] = {
        {"plain move and drop",
         [] { InjectMouseMove({180, 80}); InjectMouseMove({190, 80}); Release(); },
         nullptr,
         {"target.DragEnter move", "target.DragOver move", "target.Drop move"},
         DRAGDROP_S_DROP, DROPEFFECT_MOVE, DROPEFFECT_MOVE},
        {"Ctrl held, then released before the drop",
         [] {
             InjectMouseMove({180, 80});
             // Pressing and releasing Ctrl are steps of their own: the press gives a DragOver with
             // copy, the move another, the release one with move again. The drop then follows the
             // keys as they are at that moment.
             InjectKey(VK_CONTROL, true);
             InjectMouseMove({185, 80});
             InjectKey(VK_CONTROL, false);
             Release();
         },
         nullptr,
         {"target.DragEnter move", "target.DragOver copy ctrl", "target.DragOver copy ctrl", "target.DragOver move",
          "target.Drop move"},
         DRAGDROP_S_DROP, DROPEFFECT_MOVE, DROPEFFECT_MOVE},
        {"Ctrl held at the drop copies",
         [] { InjectMouseMove({180, 80}); InjectKey(VK_CONTROL, true); Release(); },
         nullptr,
         {"target.DragEnter move", "target.DragOver copy ctrl", "target.Drop copy ctrl"},
         DRAGDROP_S_DROP, DROPEFFECT_COPY, DROPEFFECT_COPY},
        {"a key that leaves the key state as it was brings no step",
         [] { InjectMouseMove({180, 80}); InjectKey('A', true); InjectKey('A', false); Release(); },
         nullptr,
         {"target.DragEnter move", "target.Drop move"},
         DRAGDROP_S_DROP, DROPEFFECT_MOVE, DROPEFFECT_MOVE},
        {"Esc cancels over a target",
         [] { InjectMouseMove({180, 80}); InjectKey(VK_ESCAPE, true); InjectKey(VK_ESCAPE, false); Release(); },
         nullptr,
         {"target.DragEnter move", "target.DragLeave"},
         DRAGDROP_S_CANCEL, DROPEFFECT_NONE, DROPEFFECT_MOVE},
        {"the right button cancels",
         [] { InjectMouseMove({180, 80}); InjectMouseButton(MouseButton::Right, true); Release(); },
         nullptr,
         {"target.DragEnter move", "target.DragLeave"},
         DRAGDROP_S_CANCEL, DROPEFFECT_NONE, DROPEFFECT_MOVE},
        {"released over no target",
         [] { InjectMouseMove({120, 150}); Release(); },
         nullptr,
         {},
         DRAGDROP_S_CANCEL, DROPEFFECT_NONE, DROPEFFECT_NONE},
        {"released over a refusing target: leave, no drop",
         [] { InjectMouseMove({180, 80}); Release(); },
         [](DWORD, POINTL) { return DROPEFFECT_NONE; },
         {"target.DragEnter none", "target.DragLeave"},
         DRAGDROP_S_CANCEL, DROPEFFECT_NONE, DROPEFFECT_NONE},
        {"in and out again: the target is left, then entered anew",
         [] { InjectMouseMove({180, 80}); InjectMouseMove({120, 150}); InjectMouseMove({200, 90}); Release(); },
         nullptr,
         {"target.DragEnter move", "target.DragLeave", "target.DragEnter move", "target.Drop move"},
         DRAGDROP_S_DROP, DROPEFFECT_MOVE, DROPEFFECT_MOVE},
        {"over the child panel of the registered window",
         [] { InjectMouseMove({170, 20}); Release(); },
         nullptr,
         {"target.DragEnter move", "target.Drop move"},
         DRAGDROP_S_DROP, DROPEFFECT_MOVE, DROPEFFECT_MOVE},
        {"a link answer outside the allowed effects counts as none",
         [] { InjectMouseMove({180, 80}); Release(); },
         [](DWORD, POINTL) { return DROPEFFECT_LINK; },
         {"target.DragEnter none", "target.DragLeave"},
         DRAGDROP_S_CANCEL, DROPEFFECT_NONE, DROPEFFECT_NONE},
    };
    // One registration serves all the scripts; the loop below changes the rule, not the target.
    ASSERT_EQ(RegisterDragDrop(target, targetObject), S_OK);
    for (const Script& script : scripts) {
        log.clear();
        dropSource->feedback.clear();
        // Without a rule of its own a script gets the default one set anew, or the refusing rule
        // of an earlier script would stay in force.
        targetObject->answer = script.answer ? script.answer : [](DWORD keys, POINTL) {
            return (keys & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
        };
        // The last drag left the pointer elsewhere with the button up, so it is taken back to the
        // source and pressed again before the script adds its input.
        InjectMouseMove({50, 50});
        InjectMouseButton(MouseButton::Left, true);
        PumpUntilIdle();
        script.input();
        // The word "link" in the description decides what is allowed: such a script gets copy and
        // move, the others all three effects. Rewording a description can therefore change what is
        // tested.
        const DWORD allowed = std::string(script.why).find("link") != std::string::npos
                                  ? DROPEFFECT_COPY | DROPEFFECT_MOVE
                                  : kAll;
        EXPECT_EQ(Drag(allowed), script.result) << script.why;
        EXPECT_EQ(effect, script.effect) << script.why;
        EXPECT_EQ(log, script.calls) << script.why;
        // Feedback is due even in the script that never touches a target.
        ASSERT_FALSE(dropSource->feedback.empty()) << script.why;
        EXPECT_EQ(ShownCursor(), marlevo::ole::DefaultDragCursor(script.cursor)) << script.why;
        EXPECT_EQ(GetCapture(), nullptr) << script.why << ": the capture is given back";
        // What is left of the script (keys after an Esc) goes to the windows.
        InjectMouseButton(MouseButton::Left, false);
        // The script with the right button leaves it down, and the next drag would be cancelled by
        // it at once.
        InjectMouseButton(MouseButton::Right, false);
        // A Ctrl still held would turn the next script's moves into copies.
        InjectKey(VK_CONTROL, false);
        PumpUntilIdle();
    }
}

TEST_F(DragDrop, ARestingPointerInTheScrollZoneGetsDragOverEvery50Milliseconds)
{
    std::vector<DWORD> times;
    targetObject->answer = [](DWORD, POINTL point) {
        return point.y > 90 ? DROPEFFECT_MOVE | DROPEFFECT_SCROLL : DROPEFFECT_MOVE;  // bottom edge scrolls
    };
    targetObject->after = [&](const std::string& call) {
        // Drop and DragLeave are passed over, so the times belong to DragEnter and DragOver alone.
        if (call.find("DragEnter") == std::string::npos && call.find("DragOver") == std::string::npos) return;
        times.push_back(GetTickCount());
        // The first four calls move the test clock on by one interval, which brings the next
        // DragOver; the fifth releases the button. That makes one DragEnter, four DragOver and
        // four gaps of 50 ms, with no real waiting and no mouse motion.
        if (times.size() < 5)
            HeadlessDesktop::AdvanceTime(marlevo::ole::kDragOverInterval);
        else
            Release();
    };
    ASSERT_EQ(RegisterDragDrop(target, targetObject), S_OK);
    InjectMouseMove({180, 95});
    EXPECT_EQ(Drag(), DRAGDROP_S_DROP);
    // The last check on the log reads its ends, and the loop below needs the five times, so a
    // wrong count stops the test here.
    ASSERT_EQ(times.size(), 5u);
    for (size_t i = 1; i < times.size(); ++i) EXPECT_EQ(times[i] - times[i - 1], 50u) << "without any motion";
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& c) { return c.find("DragOver") != c.npos; }), 4);
    EXPECT_EQ(log.front(), "target.DragEnter move+scroll");
    EXPECT_EQ(log.back(), "target.Drop move+scroll");
    EXPECT_EQ(effect, DROPEFFECT_MOVE) << "the scroll bit is not an effect";
    EXPECT_EQ(dropSource->feedback.back(), DROPEFFECT_MOVE | DROPEFFECT_SCROLL);
    EXPECT_EQ(ShownCursor(), marlevo::ole::DefaultDragCursor(DROPEFFECT_MOVE | DROPEFFECT_SCROLL));
    // If both cursors were the same, the check before this one would prove nothing.
    EXPECT_NE(marlevo::ole::DefaultDragCursor(DROPEFFECT_MOVE | DROPEFFECT_SCROLL),
              marlevo::ole::DefaultDragCursor(DROPEFFECT_MOVE));
}

TEST_F(DragDrop, TheLoopKeepsPaintingAndTimersGoing)
{
    targetObject->after = [&](const std::string& call) {
        if (call == "target.DragEnter move") {
            // Cleared inside the drag, so the paints and timer messages counted below belong to
            // the drag loop and not to the set-up.
            spy.Clear();
            InvalidateRect(source, nullptr, TRUE);
            SetTimer(source, 7, 10, nullptr);
            // One step of the clock makes the 10 ms timer due and brings the DragOver that
            // releases the button; no second mouse move is queued.
            HeadlessDesktop::AdvanceTime(marlevo::ole::kDragOverInterval);
        } else if (call == "target.DragOver move") {
            Release();
        }
    };
    ASSERT_EQ(RegisterDragDrop(target, targetObject), S_OK);
    InjectMouseMove({180, 80});
    EXPECT_EQ(Drag(), DRAGDROP_S_DROP);
    EXPECT_GE(spy.Count("source", WM_PAINT), 1) << "painted while the drag went on";
    EXPECT_GE(spy.Count("source", WM_TIMER), 1) << "its timer ran";
    KillTimer(source, 7);
}

TEST_F(DragDrop, CancelModeDuringTheDragCancelsIt)
{
    targetObject->after = [&](const std::string& call) {
        // The capture window at this moment is the drag loop's own, so the message reaches the
        // loop. The queued release would otherwise have ended in a drop.
        if (call.find("DragOver") != std::string::npos) SendMessageA(GetCapture(), WM_CANCELMODE, 0, 0);
    };
    ASSERT_EQ(RegisterDragDrop(target, targetObject), S_OK);
    InjectMouseMove({180, 80});
    InjectMouseMove({190, 80});
    Release();
    EXPECT_EQ(Drag(), DRAGDROP_S_CANCEL);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    EXPECT_EQ(log, (std::vector<std::string>{"target.DragEnter move", "target.DragOver move", "target.DragLeave"}));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(DragDrop, ALostCaptureCancelsTheDrag)
{
    targetObject->after = [&](const std::string& call) {
        // Takes the capture away from the loop while it is inside DragEnter. The queued second
        // move then gives no DragOver and the release no Drop.
        if (call.find("DragEnter") != std::string::npos) SetCapture(source);
    };
    ASSERT_EQ(RegisterDragDrop(target, targetObject), S_OK);
    InjectMouseMove({180, 80});
    InjectMouseMove({190, 80});
    Release();
    EXPECT_EQ(Drag(), DRAGDROP_S_CANCEL);
    EXPECT_EQ(log, (std::vector<std::string>{"target.DragEnter move", "target.DragLeave"}));
    // The source window still holds the capture taken in the hook.
    ReleaseCapture();
}

// A drop may open a dialog or a menu: the loop's capture is gone before the
// target hears of the drop, so a click in that dialog reaches the dialog.
TEST_F(DragDrop, TheTargetsDropRunsWithoutTheLoopsCapture)
{
    // Both start at the opposite of what is expected, so a hook that did not run for one of the
    // calls fails the test.
    HWND heldDuringOver = nullptr;
    HWND heldDuringDrop = source;
    targetObject->after = [&](const std::string& call) {
        if (call.find("DragOver") != std::string::npos) heldDuringOver = GetCapture();
        if (call.find("Drop") != std::string::npos) heldDuringDrop = GetCapture();
    };
    ASSERT_EQ(RegisterDragDrop(target, targetObject), S_OK);
    InjectMouseMove({180, 80});
    InjectMouseMove({190, 80});
    Release();
    EXPECT_EQ(Drag(), DRAGDROP_S_DROP);
    EXPECT_NE(heldDuringOver, nullptr) << "the loop holds the pointer while dragging";
    EXPECT_EQ(heldDuringDrop, nullptr);
    EXPECT_EQ(log.back(), "target.Drop move");
}

TEST_F(DragDrop, TargetsGetScreenPointsAndTheNearestRegisteredAncestorWins)
{
    SpyTarget* inner = RegisterBoth();
    ASSERT_NE(inner, nullptr);
    InjectMouseMove({170, 20});   // on the panel
    InjectMouseMove({230, 80});   // on the target beside the panel
    Release();
    EXPECT_EQ(Drag(), DRAGDROP_S_DROP);
    EXPECT_EQ(log, (std::vector<std::string>{"panel.DragEnter move", "panel.DragLeave", "target.DragEnter move",
                                             "target.Drop move"}));
    // Screen coordinates: within the target's own window the same point would be (80, 80).
    EXPECT_EQ(targetObject->lastPoint.x, 230);
    EXPECT_EQ(targetObject->lastPoint.y, 80);
    RevokeDragDrop(panel);
    inner->Release();
}

TEST_F(DragDrop, AWindowDestroyedWithoutRevokingLosesItsTargetAndTheDragGoesOnBelow)
{
    SpyTarget* inner = RegisterBoth();
    ASSERT_NE(inner, nullptr);
    // One reference is the test's own, the other the registration's.
    EXPECT_EQ(inner->References(), 2u) << "the registration holds a reference";
    inner->after = [&](const std::string& call) {
        // Destroys the window of the current target during its own DragEnter, the moment at which
        // the loop is about to rely on it.
        if (call == "panel.DragEnter move") DestroyWindow(panel);
    };
    InjectMouseMove({170, 20});
    // Still inside the panel's old area, where the parent window is now the one under the pointer.
    InjectMouseMove({172, 22});
    Release();
    EXPECT_EQ(Drag(), DRAGDROP_S_DROP);
    EXPECT_EQ(log, (std::vector<std::string>{"panel.DragEnter move", "target.DragEnter move", "target.Drop move"}))
        << "the gone panel is never called again, not even to leave";
    EXPECT_EQ(inner->References(), 1u) << "its reference was released with the window";
    // The handle no longer names a window, so the answer differs from the one for a live window
    // without a target.
    EXPECT_EQ(RevokeDragDrop(panel), DRAGDROP_E_INVALIDHWND);
    inner->Release();
}

TEST_F(DragDrop, ATargetOfAnotherThreadIsCalledOnItsOwnThread)
{
    ASSERT_EQ(RegisterDragDrop(target, targetObject), S_OK);
    marlevo::testkit::WindowThread other;
    HWND foreign = nullptr;
    SpyTarget* remote = new SpyTarget;
    remote->name = "remote";
    remote->log = &log;
    other.Run([&] {
        // OLE is initialised per thread, so the fixture's call does not cover this one.
        OleInitialize(nullptr);
        // Placed below the target, which ends at y 100, so that (180, 180) is on this window
        // alone.
        foreign = CreateWindowExA(0, MessageSpy::PlainClassName(), "remote", WS_POPUP | WS_VISIBLE, 150, 150, 60, 60,
                                  nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(RegisterDragDrop(foreign, remote), S_OK);
    });
    // Input reaches the dragging thread once its loop holds the capture.
    targetObject->after = [](const std::string& call) {
        if (call != "target.DragEnter move") return;
        InjectMouseMove({180, 180});
        Release();
    };
    InjectMouseMove({180, 80});
    EXPECT_EQ(Drag(), DRAGDROP_S_DROP);
    EXPECT_EQ(log, (std::vector<std::string>{"target.DragEnter move", "target.DragLeave", "remote.DragEnter move",
                                             "remote.Drop move"}));
    EXPECT_EQ(remote->lastThread, other.ThreadId());
    EXPECT_NE(remote->lastThread, GetCurrentThreadId());
    // A window can be destroyed by its own thread only, and OleUninitialize has to balance the
    // call made there.
    other.Run([&] {
        RevokeDragDrop(foreign);
        DestroyWindow(foreign);
        OleUninitialize();
    });
    remote->Release();
}

// Does not use the DragDrop fixture, whose SetUp would already have initialised OLE.
TEST(DragDropSetUp, WithoutOleInitializeEveryEntryFailsAsDocumented)
{
    HeadlessDesktop desktop;
    MessageSpy spy;
    HWND window = spy.Create("w", WS_POPUP, 0, 0, 10, 10);
    SpyTarget* target = new SpyTarget;
    SpySource* source = new SpySource;
    NoData* data = new NoData;
    DWORD effect = 7;
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    EXPECT_EQ(RegisterDragDrop(window, target), E_OUTOFMEMORY) << "COM alone is not OLE";
    EXPECT_EQ(DoDragDrop(data, source, kAll, &effect), CO_E_NOTINITIALIZED);
    // The 7 set above must be overwritten even though the drag failed to start.
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    EXPECT_EQ(OleSetClipboard(data), CO_E_NOTINITIALIZED);
    // COM is closed first, so that OleInitialize starts afresh and returns S_OK; on an initialised
    // thread it would return S_FALSE.
    CoUninitialize();
    ASSERT_EQ(OleInitialize(nullptr), S_OK);
    EXPECT_EQ(RegisterDragDrop(window, target), S_OK);
    // A second registration is refused and does not replace the first.
    EXPECT_EQ(RegisterDragDrop(window, target), DRAGDROP_E_ALREADYREGISTERED);
    EXPECT_EQ(RevokeDragDrop(window), S_OK);
    EXPECT_EQ(RevokeDragDrop(window), DRAGDROP_E_NOTREGISTERED);
    EXPECT_EQ(RegisterDragDrop(nullptr, target), DRAGDROP_E_INVALIDHWND);
    EXPECT_EQ(DoDragDrop(nullptr, source, kAll, &effect), E_INVALIDARG);
    OleUninitialize();
    DestroyWindow(window);
    // Back to the test's own reference: neither the refused registrations nor the revoked one left
    // a count behind.
    EXPECT_EQ(target->References(), 1u);
    target->Release();
    source->Release();
    data->Release();
}

}  // namespace
