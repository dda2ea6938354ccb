// The "msctls_updown32" control: ranges (also reversed), positions and the
// buddy's text, alignment beside the buddy, presses and holds with
// acceleration on the virtual clock, keys, and the classic look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <commctrl.h>
#include <windows.h>

#include "ControlParent.h"
#include "platform/controls/EditMessages.h"
#include "ControlTestSupport.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Inject.h"

using marlevo::testkit::ControlParent;
using marlevo::testkit::LookName;
using marlevo::testkit::StyleLook;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PumpUntilIdle;
using Events = std::vector<std::string>;

namespace {

// A buddy is any window with a text; the spy's plain class keeps its text.
struct SpinFixture {
    // The buddy is created before the control, because UDS_AUTOBUDDY looks for an earlier window,
    // and it stays null when withBuddy is false. Creating it does not pair the two: a test without
    // UDS_AUTOBUDDY has to send UDM_SETBUDDY itself. The closing Take() drops what the parent
    // recorded during creation, so a test's first event list holds only what the test caused.
    explicit SpinFixture(DWORD style, bool withBuddy = true)
    {
        if (withBuddy)
            buddy = parent.Child(marlevo::testkit::MessageSpy::PlainClassName(), WS_TABSTOP, 20, 20, 80, 22, 200, "");
        spin = parent.Child(UPDOWN_CLASSA, style, 120, 20, 17, 22, 100);
        parent.Take();
    }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessageA(spin, message, wParam, lParam); }
    std::string BuddyText() const
    {
        char text[64] = {};
        GetWindowTextA(buddy, text, sizeof text);
        return text;
    }
    // Gives a screen point 3 pixels inside the outer edge of the wanted half, ready for mouse
    // injection. For a vertical 17 x 22 client area, up is (8, 3) and down is (8, 19); with
    // UDS_HORZ up is the right half, so x is 14 for up and 3 for down. The client area is read on
    // each call, so the point stays right after an alignment has resized the control.
    POINT Half(bool up) const
    {
        RECT rect;
        GetClientRect(spin, &rect);
        const bool horizontal = GetWindowLongPtrA(spin, GWL_STYLE) & UDS_HORZ;
        POINT point = horizontal ? POINT{up ? rect.right - 3 : 3, rect.bottom / 2}
                                 : POINT{rect.right / 2, up ? 3 : rect.bottom - 3};
        ClientToScreen(spin, &point);
        return point;
    }

    // Members are built in this order and destroyed in reverse, so the desktop exists before the
    // parent window and outlives it.
    HeadlessDesktop desktop{400, 300};
    ControlParent parent{320, 240};
    HWND buddy = nullptr;
    HWND spin = nullptr;
};

// The window's rectangle in its parent's client coordinates, the same ones Child() was given.
// Mapping two points converts both corners of the RECT in one call.
RECT ParentRect(HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace

TEST(UpDown, RangesPositionsAndTheirDefaults)
{
    SpinFixture f(0, false);
    int lower = 0, upper = 0;
    f.Send(UDM_GETRANGE32, WPARAM(&lower), LPARAM(&upper));
    EXPECT_EQ(lower, 100) << "the default range runs from 100 down to 0";
    EXPECT_EQ(upper, 0);
    // The 16-bit message packs the upper limit into the low word and the lower limit into the high
    // word, so this is the range -20 to 50. The negative limit has to survive the trip through a
    // WORD.
    f.Send(UDM_SETRANGE, 0, MAKELPARAM(50, -20));
    EXPECT_EQ(f.Send(UDM_GETRANGE), MAKELONG(50, WORD(-20)));
    EXPECT_EQ(f.Send(UDM_SETPOS, 0, MAKELPARAM(99, 0)), 0) << "answers the previous position";
    EXPECT_EQ(LOWORD(f.Send(UDM_GETPOS)), 50) << "clamped";
    // These limits do not fit 16 bits, so only the 32-bit messages can carry them. The position of
    // 50 lies inside the new range and is kept, which is why the next call answers 50 as the
    // previous position; -250000 is then clamped to -100000.
    f.Send(UDM_SETRANGE32, WPARAM(-100000), 100000);
    EXPECT_EQ(f.Send(UDM_SETPOS32, 0, -250000), 50);
    // Starts as TRUE so that the check below can only pass if the control writes the flag.
    BOOL error = TRUE;
    EXPECT_EQ(f.Send(UDM_GETPOS32, 0, LPARAM(&error)), -100000);
    EXPECT_FALSE(error) << "no buddy, no error";
    // One slot more than the three default steps, so the answer of 3 is the number of steps and
    // not the size of the buffer.
    UDACCEL accels[4] = {};
    EXPECT_EQ(f.Send(UDM_GETACCEL, 4, LPARAM(accels)), 3) << "three default steps";
    EXPECT_LT(accels[0].nInc, accels[2].nInc) << "the step grows while held";
    // An empty list and a missing array are both refused.
    EXPECT_FALSE(f.Send(UDM_SETACCEL, 0, LPARAM(accels)));
    EXPECT_FALSE(f.Send(UDM_SETACCEL, 2, 0));
    // A successful call would answer the previous base, so 0 means refused, and the base read next
    // is still 10.
    EXPECT_EQ(f.Send(UDM_SETBASE, 7), 0) << "only 10 and 16";
    EXPECT_EQ(f.Send(UDM_GETBASE), 10);
}

TEST(UpDown, TheBuddysTextCarriesThePositionAndTextThatIsNoNumberSetsTheErrorFlag)
{
    SpinFixture f(UDS_SETBUDDYINT);
    f.Send(UDM_SETBUDDY, WPARAM(f.buddy));
    f.Send(UDM_SETRANGE32, 0, 2000000);
    f.Send(UDM_SETPOS32, 0, 1234567);
    EXPECT_EQ(f.BuddyText(), "1,234,567") << "thousands separators";
    struct Case {
        const char* text;
        int position;
        bool error;
    };
    // The order of the rows matters: a text that is refused leaves the position of the last good
    // one. After "42" and "1,500" every later row therefore answers 1500, and the position column
    // of the error rows is not compared. "3000000" and "-5" are numbers but lie outside 0 to
    // 2000000, so they count as errors and are not clamped.
    const Case cases[] = {
        {"42", 42, false},          {"1,500", 1500, false},   {"x", 42 + 0, true},
        {"", 42, true},             {"3000000", 42, true},    {"-5", 42, true},
        {"999.-1.x.300", 42, true}, {"12abc", 42, true},
    };
    // Follows the position the control should fall back to; only rows without an error move it.
    int last = 0;
    for (const Case& c : cases) {
        SetWindowTextA(f.buddy, c.text);
        BOOL error = FALSE;
        const int position = int(f.Send(UDM_GETPOS32, 0, LPARAM(&error)));
        EXPECT_EQ(error != FALSE, c.error) << c.text;
        if (!c.error)
            last = c.position;
        EXPECT_EQ(position, c.error ? last : c.position) << c.text;
        // The 16-bit message reports the same error in its high word, which is why its position
        // has to be taken with LOWORD.
        EXPECT_EQ(HIWORD(f.Send(UDM_GETPOS)) != 0, c.error) << c.text;
    }
    // A second control takes the same buddy, so its text replaces what the loop left there. Its
    // range must be widened first, or the default 100 to 0 would clamp 1234567.
    HWND plain = f.parent.Child(UPDOWN_CLASSA, UDS_SETBUDDYINT | UDS_NOTHOUSANDS, 150, 20, 17, 22, 101);
    SendMessageA(plain, UDM_SETRANGE32, 0, 2000000);
    SendMessageA(plain, UDM_SETBUDDY, WPARAM(f.buddy), 0);
    SendMessageA(plain, UDM_SETPOS32, 0, 1234567);
    EXPECT_EQ(f.BuddyText(), "1234567") << "UDS_NOTHOUSANDS";
}

TEST(UpDown, AlignedControlsTakeTheStripBesideTheirBuddy)
{
    struct Case {
        const char* why;
        DWORD style;
    };
    const Case cases[] = {{"right", UDS_ALIGNRIGHT}, {"left", UDS_ALIGNLEFT}, {"none", 0}};
    for (const Case& c : cases) {
        // Each case needs fresh windows, since pairing moves and narrows the buddy.
        SpinFixture f(c.style);
        // Has to be read before UDM_SETBUDDY, which is what changes the buddy's place.
        const RECT before = ParentRect(f.buddy);
        f.Send(UDM_SETBUDDY, WPARAM(f.buddy));
        const RECT buddy = ParentRect(f.buddy);
        const RECT spin = ParentRect(f.spin);
        if (c.style == 0) {
            EXPECT_TRUE(EqualRect(&buddy, &before)) << c.why;
            continue;
        }
        // The pair together fills the buddy's old strip from 20 to 100. Aligned right, the buddy
        // takes 20 to 83 and the control 83 to 100; aligned left, the control takes 20 to 37 and
        // the buddy 37 to 100.
        EXPECT_EQ(buddy.right - buddy.left, 80 - 17) << c.why << ": the buddy narrows by the control's width";
        EXPECT_EQ(spin.right - spin.left, 17) << c.why;
        EXPECT_EQ(spin.top, before.top) << c.why;
        EXPECT_EQ(spin.bottom, before.bottom) << c.why << ": as tall as the buddy";
        if (c.style & UDS_ALIGNRIGHT) {
            EXPECT_EQ(spin.left, buddy.right) << c.why;
            EXPECT_EQ(spin.right, before.right) << c.why;
        } else {
            EXPECT_EQ(spin.left, before.left) << c.why;
            EXPECT_EQ(buddy.left, spin.right) << c.why;
        }
    }
}

TEST(UpDown, AutoBuddyTakesThePreviousWindowInZOrder)
{
    HeadlessDesktop desktop(400, 300);
    ControlParent parent(320, 240);
    // Two candidates with the same text, so only the handle tells which one was chosen. The
    // control must take the one created just before it, not the first child.
    HWND first = parent.Child(marlevo::testkit::MessageSpy::PlainClassName(), 0, 10, 10, 60, 20, 1, "7");
    HWND buddy = parent.Child(marlevo::testkit::MessageSpy::PlainClassName(), 0, 10, 40, 60, 20, 2, "7");
    HWND spin = parent.Child(UPDOWN_CLASSA, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT, 0, 0, 16, 16, 3);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(spin, UDM_GETBUDDY, 0, 0)), buddy);
    EXPECT_NE(reinterpret_cast<HWND>(SendMessageA(spin, UDM_GETBUDDY, 0, 0)), first);
    // The control was created at y = 0, so a top of 40 can only come from being aligned to the
    // second window.
    EXPECT_EQ(ParentRect(spin).top, 40) << "placed beside its buddy";
}

TEST(UpDown, PressesStepWithDeltaPosFirstAndHoldsAccelerateOnTheVirtualClock)
{
    SpinFixture f(UDS_SETBUDDYINT);
    f.Send(UDM_SETBUDDY, WPARAM(f.buddy));
    f.Send(UDM_SETRANGE32, 0, 1000);
    f.Send(UDM_SETPOS32, 0, 10);
    // Drops whatever the set-up reported, since the first press is compared with an exact list.
    f.parent.Take();
    std::vector<std::pair<int, int>> deltas;  // (iPos, iDelta) as notified
    std::string textAtDelta;
    // Runs while the parent is still handling the notification, so the text it reads is the
    // buddy's text at that moment. The captures are by reference, so the locals must stay alive as
    // long as the parent can be notified.
    f.parent.onNotify = [&](const NMHDR& header) {
        const auto& change = reinterpret_cast<const NMUPDOWN&>(header);
        deltas.emplace_back(change.iPos, change.iDelta);
        textAtDelta = f.BuddyText();
    };
    marlevo::user::InjectMouseMove(f.Half(true));
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    PumpUntilIdle();
    EXPECT_EQ(f.parent.Take(), (Events{"UDN_DELTAPOS", "WM_VSCROLL:THUMBPOSITION:11"}));
    EXPECT_EQ(textAtDelta, "10") << "UDN_DELTAPOS comes before the position changes";
    EXPECT_EQ(f.BuddyText(), "11");
    // Held: repeats after a pause, then every interval; the step grows with the hold's age.
    std::vector<int> positions;
    // Reading i is taken (i + 1) * 100 ms after the press, 8 s in all. With one repeat per
    // reading, the hold adds about 15 steps of 1, 30 of 5 and 30 of 20, ending near 780, so the
    // upper limit of 1000 never flattens the differences checked below.
    for (int i = 0; i < 80; ++i) {
        HeadlessDesktop::AdvanceTime(100);
        PumpUntilIdle();
        positions.push_back(int(f.Send(UDM_GETPOS32, 0, 0)));
    }
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    PumpUntilIdle();
    const Events events = f.parent.Take();
    ASSERT_FALSE(events.empty());
    // Releasing the button ends the scroll with the position the hold had reached.
    EXPECT_EQ(events.back(), "WM_VSCROLL:ENDSCROLL:" + std::to_string(positions.back()));
    // Reading 3 is 400 ms after the press, so it still shows only the step made by the press
    // itself.
    EXPECT_EQ(positions[3], 11) << "no repeat within the first pause";
    EXPECT_EQ(positions[5] - positions[4], 1) << "single steps at first";
    EXPECT_EQ(positions[30] - positions[29], 5) << "after 2 s, steps of 5";
    EXPECT_EQ(positions[70] - positions[69], 20) << "after 5 s, steps of 20";
    // Up leads from 0 towards 1000 here, so the repeats must all carry a positive delta.
    for (size_t i = 1; i < deltas.size(); ++i)
        EXPECT_GT(deltas[i].second, 0);
}

TEST(UpDown, AVetoCancelsTheStepAndReversedRangesStepDownwards)
{
    SpinFixture f(UDS_SETBUDDYINT);
    f.Send(UDM_SETBUDDY, WPARAM(f.buddy));
    // Up always moves towards the upper limit, which is 0 by default, so the click below goes from
    // 50 to 49.
    f.Send(UDM_SETPOS32, 0, 50);  // default range 100 .. 0: "up" decreases
    f.parent.Take();
    marlevo::testkit::ClickAt(f.Half(true));
    PumpUntilIdle();
    EXPECT_EQ(f.parent.Take(), (Events{"UDN_DELTAPOS", "WM_VSCROLL:THUMBPOSITION:49", "WM_VSCROLL:ENDSCROLL:49"}));
    // From here on the parent returns 1 for UDN_DELTAPOS. The click on the lower half would have
    // led back to 50; no THUMBPOSITION is sent, yet the ENDSCROLL still arrives with the unchanged
    // 49.
    f.parent.Answer(UDN_DELTAPOS, 1);
    marlevo::testkit::ClickAt(f.Half(false));
    PumpUntilIdle();
    EXPECT_EQ(f.parent.Take(), (Events{"UDN_DELTAPOS", "WM_VSCROLL:ENDSCROLL:49"})) << "non-zero cancels the step";
    EXPECT_EQ(f.BuddyText(), "49");
}

TEST(UpDown, WrapHorizontalAndArrowKeys)
{
    struct Case {
        const char* why;
        DWORD style;
        int from;
        bool up;
        const char* scroll;
        int to;
    };
    // A null scroll text means that the position must not move: the parent then sees just the
    // notification and the closing ENDSCROLL. Wrapping lands on the opposite limit, so up from 10
    // gives 0 and down from 0 gives 10.
    const Case cases[] = {
        {"clamped at the top", 0, 10, true, nullptr, 10},
        {"wraps past the top", UDS_WRAP, 10, true, "WM_VSCROLL:THUMBPOSITION:0", 0},
        {"wraps past the bottom", UDS_WRAP, 0, false, "WM_VSCROLL:THUMBPOSITION:10", 10},
        {"horizontal right half is up", UDS_HORZ, 4, true, "WM_HSCROLL:THUMBPOSITION:5", 5},
        {"horizontal left half is down", UDS_HORZ, 4, false, "WM_HSCROLL:THUMBPOSITION:3", 3},
    };
    for (const Case& c : cases) {
        SpinFixture f(c.style, false);
        f.Send(UDM_SETRANGE32, 0, 10);
        f.Send(UDM_SETPOS32, 0, c.from);
        f.parent.Take();
        marlevo::testkit::ClickAt(f.Half(c.up));
        PumpUntilIdle();
        const Events events = f.parent.Take();
        // Stops the test before events[1] is read from a list that is too short.
        ASSERT_GE(events.size(), 2u) << c.why;
        EXPECT_EQ(events[0], "UDN_DELTAPOS") << c.why;
        if (c.scroll) {
            EXPECT_EQ(events[1], c.scroll) << c.why;
        } else {
            EXPECT_EQ(events.size(), 2u) << c.why << ": nothing moved";
        }
        EXPECT_EQ(f.Send(UDM_GETPOS32, 0, 0), c.to) << c.why;
    }
    SpinFixture keys(UDS_ARROWKEYS | UDS_SETBUDDYINT);
    keys.Send(UDM_SETBUDDY, WPARAM(keys.buddy));
    keys.Send(UDM_SETRANGE32, 0, 10);
    keys.Send(UDM_SETPOS32, 0, 5);
    // The focus is on the buddy and not on the control, so the key goes to the buddy's window and
    // the control has to pick it up from there.
    SetFocus(keys.buddy);
    keys.parent.Take();
    marlevo::testkit::PressKey(VK_UP);
    PumpUntilIdle();
    EXPECT_EQ(keys.parent.Take(), (Events{"UDN_DELTAPOS", "WM_VSCROLL:THUMBPOSITION:6", "WM_VSCROLL:ENDSCROLL:6"}))
        << "the buddy's arrow keys step";
    EXPECT_EQ(keys.BuddyText(), "6");
}

// With its buddy gone the control must behave as one that never had any: UDM_GETBUDDY answers
// null, setting a position has no text to write in spite of UDS_SETBUDDYINT, and reading it uses
// the control's own value without an error.
TEST(UpDown, ABuddyDestroyedFirstLeavesNoStaleHandle)
{
    SpinFixture f(UDS_ARROWKEYS | UDS_SETBUDDYINT);
    f.Send(UDM_SETBUDDY, WPARAM(f.buddy));
    DestroyWindow(f.buddy);
    EXPECT_EQ(f.Send(UDM_GETBUDDY), 0);
    f.Send(UDM_SETPOS32, 0, 3);
    BOOL error = TRUE;
    EXPECT_EQ(f.Send(UDM_GETPOS32, 0, LPARAM(&error)), 3);
    EXPECT_FALSE(error);
}

class UpDownLook : public ::testing::TestWithParam<StyleLook> {};

TEST_P(UpDownLook, PrintedClientMatchesGolden)
{
    const StyleLook& c = GetParam();
    HeadlessDesktop desktop(400, 300, c.dpi);
    ControlParent parent(380, 280);
    const bool horizontal = (c.style & UDS_HORZ) != 0;
    // Scales the 96 dpi size to the case's dpi. MulDiv rounds to the nearest integer, so at 144
    // dpi a vertical control is 26 x 36 (17 * 1.5 = 25.5) and a horizontal one 51 x 26.
    const int width = MulDiv(horizontal ? 34 : 17, c.dpi, 96), height = MulDiv(horizontal ? 17 : 24, c.dpi, 96);
    HWND spin = parent.Child(UPDOWN_CLASSA, c.style, 0, 0, width, height);
    EXPECT_TRUE(control_test::PrintedMatchesGolden(spin, c.name));
}

INSTANTIATE_TEST_SUITE_P(Kinds, UpDownLook,
                         ::testing::Values(StyleLook{"updown_vert_96", 96, 0}, StyleLook{"updown_vert_144", 144, 0},
                                           StyleLook{"updown_horz_96", 96, UDS_HORZ},
                                           StyleLook{"updown_horz_144", 144, UDS_HORZ}),
                         LookName());

TEST(UpDown, AnEditBuddyCreatedFirstAsInATemplateTakesTypedNumbersAndArrowKeys)
{
    HeadlessDesktop desktop(400, 300);
    ControlParent parent(320, 240);
    // A template creates the edit first, then the up-down that buddies it.
    HWND edit = parent.Child("Edit", WS_BORDER | WS_TABSTOP, 20, 20, 90, 22, 10, "");
    HWND spin = parent.Child(UPDOWN_CLASSA, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 0, 0,
                             16, 16, 11);
    ASSERT_EQ(reinterpret_cast<HWND>(SendMessageA(spin, UDM_GETBUDDY, 0, 0)), edit);
    // The default range of 100 to 0 would refuse the number typed below.
    SendMessageA(spin, UDM_SETRANGE32, 0, 5000);
    RECT editRect, spinRect;
    GetWindowRect(edit, &editRect);
    GetWindowRect(spin, &spinRect);
    EXPECT_EQ(spinRect.left, editRect.right) << "beside the narrowed edit";
    EXPECT_EQ(spinRect.bottom - spinRect.top, 22);
    char shown[32] = {};
    GetWindowTextA(edit, shown, sizeof shown);
    EXPECT_STREQ(shown, "0") << "the buddy shows the position from the start";
    SetFocus(edit);
    // Selects the whole text, so that typing replaces the "0" instead of adding to it.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    marlevo::testkit::TypeText("1999");
    PumpUntilIdle();
    // Drops what the typing caused, leaving only the key's events for the exact list below.
    parent.Take();
    // The step starts from the edit's text and not from the stored 0: 1999 is read, 1 is added,
    // and 2000 is written back with its separator.
    marlevo::testkit::PressKey(VK_UP);
    PumpUntilIdle();
    char text[32] = {};
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ(text, "2,000") << "the typed number stepped";
    EXPECT_EQ(parent.Take(), (Events{"UDN_DELTAPOS", "WM_VSCROLL:THUMBPOSITION:2000", "WM_VSCROLL:ENDSCROLL:2000"}));
    // The unreadable text changes only the error flag; the position stays at the 2000 of the last
    // step.
    SetWindowTextA(edit, "abc");
    BOOL error = FALSE;
    EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, LPARAM(&error)), 2000);
    EXPECT_TRUE(error) << "an edit whose text is no number";
}
