// The scripted input: typed text, key chords, right and double clicks, the
// wheel and a button held while the virtual clock runs all reach the window
// as the messages a user's hands would give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"

using namespace marlevo::testkit;

namespace {

// One focused spy window that keeps the characters and key states it sees.
struct TypingFixture {
    // The handler goes in before the window exists, and the messages of creation and focus are
    // pumped through and cleared, so a test starts with an empty record. The handler returns
    // false, which leaves the default handling in place.
    TypingFixture()
    {
        spy.SetHandler([this](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
            if (message == WM_CHAR)
                typed.push_back(char(wParam));
            // The modifiers are read while the End key is being handled; GetKeyState is negative
            // for a key that is down.
            if (message == WM_KEYDOWN && wParam == VK_END)
                endModifiers = (GetKeyState(VK_SHIFT) < 0 ? UINT(kChordShift) : 0u) |
                               (GetKeyState(VK_CONTROL) < 0 ? UINT(kChordControl) : 0u);
            if (message == WM_MOUSEWHEEL)
                wheel += GET_WHEEL_DELTA_WPARAM(wParam);
            // The timer runs just while the left button is down, so its ticks measure how long the
            // button was held.
            if (message == WM_LBUTTONDOWN)
                SetTimer(window, 1, 100, nullptr);
            if (message == WM_TIMER)
                ++timerTicks;
            if (message == WM_LBUTTONUP)
                KillTimer(window, 1);
            result = 0;
            return false;
        });
        window = spy.Create("w", WS_POPUP | WS_VISIBLE, 10, 10, 100, 80);
        SetFocus(window);
        PumpUntilIdle();
        spy.Clear();
    }
    ~TypingFixture() { DestroyWindow(window); }

    // Members are destroyed in reverse order, so the desktop outlives the spy; the destructor has
    // destroyed the window before either goes.
    HeadlessDesktop desktop;
    MessageSpy spy;
    HWND window = nullptr;
    std::string typed;
    UINT endModifiers = 0;
    int wheel = 0;
    int timerTicks = 0;
};

}  // namespace

TEST(InputScript, TypedTextArrivesByteByByteInOrder)
{
    TypingFixture f;
    // The text has 14 bytes: 2 for é, 3 for €, 4 for the emoji and 5 plain ones, so 14 WM_CHAR
    // messages must rebuild it.
    const std::string text = "aB:\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 z";  // "aB:é€😀 z"
    TypeText(text);
    PumpUntilIdle();
    EXPECT_EQ(f.typed, text);
    f.typed.clear();
    TypeText("x\n\t");
    PumpUntilIdle();
    EXPECT_EQ(f.typed, "x\r\t") << "Return types a carriage return";
}

TEST(InputScript, ChordsHoldTheirModifiersAroundTheKey)
{
    TypingFixture f;
    PressChord(kChordControl | kChordShift, VK_END);
    PumpUntilIdle();
    EXPECT_EQ(f.endModifiers, UINT(kChordControl | kChordShift));
    // Three keys go down, the two modifiers and End, and three come up.
    EXPECT_EQ(f.spy.Take({WM_KEYDOWN, WM_KEYUP}),
              (std::vector<std::string>{"w:WM_KEYDOWN", "w:WM_KEYDOWN", "w:WM_KEYDOWN", "w:WM_KEYUP", "w:WM_KEYUP",
                                        "w:WM_KEYUP"}));
    EXPECT_GE(GetKeyState(VK_CONTROL), 0) << "released afterwards";
    PressChord(kChordAlt, 'F');
    PumpUntilIdle();
    EXPECT_EQ(f.spy.Count("w", WM_SYSKEYDOWN), 2) << "Alt chords are system keys";
}

TEST(InputScript, RightClicksDoubleClicksAndTheWheel)
{
    TypingFixture f;
    RightClickAt(POINT{30, 30});
    DoubleClickAt(POINT{40, 30});
    WheelAt(POINT{40, 30}, -2 * WHEEL_DELTA);
    PumpUntilIdle();
    // The second press of a double click arrives as WM_LBUTTONDBLCLK in place of another
    // WM_LBUTTONDOWN.
    EXPECT_EQ(f.spy.Take({WM_RBUTTONDOWN, WM_RBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}),
              (std::vector<std::string>{"w:WM_RBUTTONDOWN", "w:WM_RBUTTONUP", "w:WM_LBUTTONDOWN", "w:WM_LBUTTONUP",
                                        "w:WM_LBUTTONDBLCLK", "w:WM_LBUTTONUP"}));
    EXPECT_EQ(f.wheel, -2 * WHEEL_DELTA);
}

TEST(InputScript, AHeldButtonLetsTheVirtualClockRunTimers)
{
    TypingFixture f;
    HoldButton(POINT{30, 30}, 450);
    // Ticks fall at 100, 200, 300 and 400 ms; the release at 450 stops the timer before the fifth.
    // No pump follows, so HoldButton must deliver the messages itself.
    EXPECT_EQ(f.timerTicks, 4) << "a 100 ms timer fires four times in 450 ms";
    EXPECT_EQ(f.spy.Count("w", WM_LBUTTONUP), 1);
    EXPECT_GE(GetKeyState(VK_LBUTTON), 0);
}
