// The "SysIPAddress32" control: its four "Edit" fields, the IPM_ messages,
// typing (digits, dots, the third digit, Backspace and arrows across field
// ends), range checks with IPN_FIELDCHANGED, what reaches the parent under
// the control's id, bad texts, and the classic look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <commctrl.h>
#include <windows.h>

#include "ControlParent.h"
#include "ControlTestSupport.h"
#include "platform/controls/EditMessages.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"

using marlevo::testkit::ControlParent;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PumpUntilIdle;

namespace {

// The parent window, an outside "Edit" and the address control share one headless desktop. The
// spy's handler stores what the parent receives in `commands` and `changes`, tests drive the
// control with Send and Type, and then compare those lists, Text and Beeps with what they expect.
struct IpFixture {
    IpFixture()
    {
        spy.SetHandler([this](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            if (message == WM_COMMAND) {
                // WM_COMMAND carries the id in the low word of wParam, the code in the high word
                // and the sender in lParam. The sender is kept because both the control and
                // `other` report to this parent.
                commands.push_back({LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
                result = 0;
                return true;
            }
            if (message == WM_NOTIFY) {
                const auto& change = *reinterpret_cast<NMIPADDRESS*>(lParam);
                if (change.hdr.code == IPN_FIELDCHANGED) {
                    changes.push_back({change.iField, change.iValue});
                    // The control reads iValue back after the notification, so writing into its
                    // structure is how a parent overrides the typed number. A negative
                    // `replaceWith` leaves the value alone, which is why -1 can stand for "no
                    // answer".
                    if (replaceWith >= 0)
                        reinterpret_cast<NMIPADDRESS*>(lParam)->iValue = replaceWith;
                }
                result = 0;
                return true;
            }
            return false;
        });
        // The handler is set before this call because windows already send messages while they are
        // being created.
        parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
        // A focusable window outside the control, so that tests can make the focus leave it
        // altogether.
        other = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 10, 100, 100, 20, parent, HMENU(9), nullptr,
                                nullptr);
        ip = CreateWindowExA(0, WC_IPADDRESSA, "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 150, 22, parent,
                             HMENU(42), nullptr, nullptr);
        PumpUntilIdle();
        // Creation may already have produced commands and sounds; dropping them after the pump
        // lets each test count from zero.
        commands.clear();
        ClearRecordedSounds();
    }
    // Destroying the parent takes its children with it. This body runs before any member is
    // destroyed, so the handler can still push into the vectors while teardown messages arrive.
    ~IpFixture() { DestroyWindow(parent); }

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessageA(ip, message, wParam, lParam); }
    HWND Field(int index) const
    {
        // Starts at the topmost child and walks down the z-order, which for this control is also
        // left to right. An index past the last field ends as null.
        HWND field = GetWindow(ip, GW_CHILD);
        for (int i = 0; i < index && field; ++i)
            field = GetWindow(field, GW_HWNDNEXT);
        return field;
    }
    std::string Text() const
    {
        char text[64] = {};
        GetWindowTextA(ip, text, sizeof text);
        return text;
    }
    int Beeps() const
    {
        // Counts the beeps since the last ClearRecordedSounds; other recorded sounds are skipped.
        int count = 0;
        for (const SoundRecord& sound : RecordedSounds())
            count += sound.beep ? 1 : 0;
        return count;
    }
    void Type(const char* text)
    {
        // No window is named here, so the focus must already be in the field that should get the
        // keys.
        marlevo::testkit::TypeText(text);
        PumpUntilIdle();
    }

    struct Command {
        int id;
        int code;
        HWND from;
    };
    // Members are built in this order and destroyed in reverse, so the desktop exists before the
    // spy and any window, and outlasts them.
    HeadlessDesktop desktop{400, 300};
    marlevo::testkit::MessageSpy spy;
    HWND parent = nullptr;
    HWND other = nullptr;
    HWND ip = nullptr;
    std::vector<Command> commands;
    std::vector<std::pair<int, int>> changes;
    // The value the parent writes back on IPN_FIELDCHANGED, or -1 to leave the reported one.
    int replaceWith = -1;
};

}  // namespace

TEST(IpAddress, FourEditFieldsLeftToRightInZOrder)
{
    IpFixture f;
    int previousRight = -1;
    for (int i = 0; i < 4; ++i) {
        HWND field = f.Field(i);
        ASSERT_NE(field, nullptr) << i;
        char name[16] = {};
        GetClassNameA(field, name, sizeof name);
        EXPECT_STREQ(name, "Edit");
        RECT rect;
        GetWindowRect(field, &rect);
        // The right edge of a RECT is exclusive, so a strictly greater left edge proves a gap of
        // at least one pixel, where the dot goes.
        EXPECT_GT(rect.left, previousRight) << "field " << i << " lies right of the one before, past a dot";
        previousRight = rect.right;
    }
    EXPECT_EQ(GetWindow(f.Field(3), GW_HWNDNEXT), nullptr) << "nothing but the fields";
}

TEST(IpAddress, MessagesSetGetClearAndRangeTheAddress)
{
    IpFixture f;
    EXPECT_TRUE(f.Send(IPM_ISBLANK));
    // Starts as 1 so that the 0 checked below can only have been written by the control.
    DWORD address = 1;
    EXPECT_EQ(f.Send(IPM_GETADDRESS, 0, LPARAM(&address)), 0);
    EXPECT_EQ(address, 0u);
    f.Send(IPM_SETADDRESS, 0, MAKEIPADDRESS(192, 168, 10, 1));
    EXPECT_EQ(f.Text(), "192.168.10.1");
    EXPECT_EQ(f.Send(IPM_GETADDRESS, 0, LPARAM(&address)), 4);
    EXPECT_EQ(address, DWORD(MAKEIPADDRESS(192, 168, 10, 1)));
    EXPECT_FALSE(f.Send(IPM_ISBLANK));
    EXPECT_TRUE(f.commands.empty()) << "IPM_SETADDRESS notifies nothing";
    // Changing a field directly sends EN_CHANGE through the control, unlike IPM_SETADDRESS, so
    // exactly one command arrives.
    SetWindowTextA(f.Field(2), "");
    EXPECT_EQ(f.commands.size(), 1u) << "a field's own change is reported";
    f.commands.clear();
    EXPECT_EQ(f.Send(IPM_GETADDRESS, 0, LPARAM(&address)), 3) << "the count of fields that are not blank";
    EXPECT_EQ(THIRD_IPADDRESS(address), 0u);
    f.Send(IPM_CLEARADDRESS);
    EXPECT_TRUE(f.Send(IPM_ISBLANK));
    // Four blank fields still show the three dots between them.
    EXPECT_EQ(f.Text(), "...");

    // MAKEIPRANGE puts the lower bound in the low byte and the upper one in the high byte. Fields
    // count from 0, so index 4 below is the first invalid one.
    EXPECT_TRUE(f.Send(IPM_SETRANGE, 0, MAKEIPRANGE(10, 20)));
    EXPECT_FALSE(f.Send(IPM_SETRANGE, 4, MAKEIPRANGE(0, 1))) << "no fifth field";
    EXPECT_FALSE(f.Send(IPM_SETRANGE, 1, MAKEIPRANGE(30, 20))) << "a reversed range";
    EXPECT_TRUE(f.commands.empty()) << "messages notify nothing";
}

TEST(IpAddress, SetFocusPicksTheFieldOrBeyondThreeTheFirstBlankOne)
{
    IpFixture f;
    f.Send(IPM_SETADDRESS, 0, MAKEIPADDRESS(1, 2, 3, 4));
    SetWindowTextA(f.Field(2), "");
    struct Case {
        WPARAM field;
        int focused;
    };
    // The address reads 1.2..4 here, so field 2 is the first blank one. 0 and 3 name a field
    // directly, while 4 and 99 both fall through to the blank.
    const Case cases[] = {{0, 0}, {3, 3}, {4, 2}, {99, 2}};
    for (const Case& c : cases) {
        f.Send(IPM_SETFOCUS, c.field);
        EXPECT_EQ(GetFocus(), f.Field(c.focused)) << c.field;
    }
    f.Send(IPM_CLEARADDRESS);
    f.Send(IPM_SETFOCUS, 7);
    EXPECT_EQ(GetFocus(), f.Field(0));
}

TEST(IpAddress, TypingMovesBetweenFieldsAndKeepsDigitsOnly)
{
    struct Case {
        const char* typed;
        const char* text;
        int beeps;
    };
    // A third digit or a dot moves on, a space acts as a dot, and a dot in an empty field does
    // nothing. In "999.-1.x.300" the 999 becomes 255 with a beep and moves on, the next dot is
    // ignored, "-" beeps, 1 stays, "x" beeps in the third field, and 300 becomes 255 with the
    // fourth beep. Leading zeros go, so 001 shows as 1.
    const Case cases[] = {
        {"10.0.0.1", "10.0.0.1", 0},
        {"192168001002", "192.168.1.2", 0},
        {"1 2 3 4", "1.2.3.4", 0},
        {"..12.", "12...", 0},
        {"1a2", "12...", 1},
        {"999.-1.x.300", "255.1.255.", 4},
        {"1234", "123.4..", 0},
    };
    for (const Case& c : cases) {
        // A new control for each case, so that no digits or focus carry over.
        IpFixture f;
        f.Send(IPM_SETFOCUS, 0);
        ClearRecordedSounds();
        f.Type(c.typed);
        EXPECT_EQ(f.Text(), c.text) << c.typed;
        EXPECT_EQ(f.Beeps(), c.beeps) << c.typed;
    }
}

TEST(IpAddress, BackspaceAndArrowsCrossFieldEnds)
{
    IpFixture f;
    f.Send(IPM_SETADDRESS, 0, MAKEIPADDRESS(10, 20, 30, 40));
    f.Send(IPM_SETFOCUS, 1);
    // An empty selection at position 0 leaves Left nothing to pass inside the field, so it has to
    // cross into the one before.
    SendMessageA(f.Field(1), EM_SETSEL, 0, 0);
    marlevo::testkit::PressKey(VK_LEFT);
    PumpUntilIdle();
    EXPECT_EQ(GetFocus(), f.Field(0)) << "Left at the start goes back";
    // Both start at 9, a position that "10" does not have, so a 2 shows that the message filled
    // them in.
    DWORD start = 9, end = 9;
    SendMessageA(f.Field(0), EM_GETSEL, WPARAM(&start), LPARAM(&end));
    EXPECT_EQ(start, 2u) << "to the end of the previous field";
    marlevo::testkit::PressKey(VK_RIGHT);
    PumpUntilIdle();
    EXPECT_EQ(GetFocus(), f.Field(1)) << "Right at the end goes on";
    // The crossing put the caret before "20", so one more Right passes the 2 and stays in field 1.
    marlevo::testkit::PressKey(VK_RIGHT);
    PumpUntilIdle();
    EXPECT_EQ(GetFocus(), f.Field(1)) << "inside a field the caret moves";
    SendMessageA(f.Field(1), EM_SETSEL, 0, 0);
    // The first Backspace only moves the focus back and deletes nothing; the second removes the 0
    // of "10", leaving "1".
    f.Type("\b");
    EXPECT_EQ(GetFocus(), f.Field(0)) << "Backspace at the start goes back";
    f.Type("\b");
    EXPECT_EQ(f.Text(), "1.20.30.40") << "and then deletes there";
}

TEST(IpAddress, OutOfRangeValuesAreReportedClampedAndBeeped)
{
    struct Case {
        const char* why;
        int replaceWith;  // -1: the parent leaves the value
        const char* text;
        int beeps;
    };
    // The range is 10 to 20 and the typed value 99. Left alone it becomes 20 with a beep; replaced
    // by 15 it is in range and silent; replaced by 200 it is clamped to 20 and beeps again.
    const Case cases[] = {
        {"clamped to the range", -1, "20...", 1},
        {"the parent's value stands", 15, "15...", 0},
        {"the parent's value is clamped too", 200, "20...", 1},
    };
    for (const Case& c : cases) {
        IpFixture f;
        f.Send(IPM_SETRANGE, 0, MAKEIPRANGE(10, 20));
        f.replaceWith = c.replaceWith;
        f.Send(IPM_SETFOCUS, 0);
        ClearRecordedSounds();
        // Two digits do not fill a field, so it is the dot that leaves it and starts the check.
        f.Type("99.");
        // One entry with the typed 99: neither the parent's replacement nor the clamped value is
        // reported again.
        EXPECT_EQ(f.changes, (std::vector<std::pair<int, int>>{{0, 99}})) << c.why;
        EXPECT_EQ(f.Text(), c.text) << c.why;
        EXPECT_EQ(f.Beeps(), c.beeps) << c.why;
        EXPECT_EQ(GetFocus(), f.Field(1)) << c.why;
    }
    IpFixture leaving;
    leaving.Send(IPM_SETRANGE, 3, MAKEIPRANGE(1, 100));
    leaving.Send(IPM_SETFOCUS, 3);
    // A single digit starts no check, so the 0 stays until the focus moves to `other`; only then
    // is it raised to the lower bound 1.
    leaving.Type("0");
    SetFocus(leaving.other);
    PumpUntilIdle();
    EXPECT_EQ(leaving.changes, (std::vector<std::pair<int, int>>{{3, 0}})) << "checked when the focus leaves";
    EXPECT_EQ(leaving.Text(), "...1");
}

TEST(IpAddress, ChangesAndFocusReachTheParentUnderTheControlsId)
{
    IpFixture f;
    // The focus starts outside and the list is cleared afterwards, so the first entry from the
    // control is its own EN_SETFOCUS.
    SetFocus(f.other);
    PumpUntilIdle();
    f.commands.clear();
    f.Send(IPM_SETFOCUS, 0);
    // The digits 1 and 2 give one EN_CHANGE each; the dot moves the focus between two fields and
    // must stay silent.
    f.Type("1.2");
    SetFocus(f.other);
    PumpUntilIdle();
    std::vector<std::pair<int, int>> seen;
    for (const auto& command : f.commands) {
        // `other` reports its focus changes to the same parent, so its commands are left out of
        // the comparison.
        if (command.from == f.ip)
            seen.emplace_back(command.id, command.code);
    }
    const std::vector<std::pair<int, int>> expected = {
        {42, EN_SETFOCUS}, {42, EN_CHANGE}, {42, EN_CHANGE}, {42, EN_KILLFOCUS}};
    EXPECT_EQ(seen, expected) << "once in, a change per field edit, once out; nothing between fields";
    for (const auto& command : f.commands)
        EXPECT_TRUE(command.from == f.ip || command.from == f.other) << "no field speaks to the parent itself";
}

TEST(IpAddress, BadTextsSetOnlyTheFieldsThatAreNumbers)
{
    IpFixture f;
    struct Case {
        const char* text;
        const char* shown;
        int filled;
    };
    // A part above 255 is clamped, while "-1", "x" and the four-digit "0001" leave their fields
    // blank. Parts after the fourth are ignored, and fields without a part are cleared, so "12"
    // after an empty text gives "12..." and a count of 1.
    const Case cases[] = {
        {"999.-1.x.300", "255...255", 2},
        {"1.2.3.4.5.6", "1.2.3.4", 4},
        {"", "...", 0},
        {"12", "12...", 1},
        {"0001.2.3.4", ".2.3.4", 3},
    };
    for (const Case& c : cases) {
        SetWindowTextA(f.ip, c.text);
        EXPECT_EQ(f.Text(), c.shown) << c.text;
        // With a null address pointer the message still answers the number of filled fields.
        EXPECT_EQ(f.Send(IPM_GETADDRESS, 0, 0), c.filled) << c.text;
    }
}

struct IpLook {
    // Names both the golden image and the test instance, so it must be unique and hold nothing but
    // letters, digits and underscores.
    const char* name;
    int dpi;
    bool enabled;
};

class IpAddressLook : public ::testing::TestWithParam<IpLook> {};

TEST_P(IpAddressLook, PrintedControlMatchesGolden)
{
    const IpLook& c = GetParam();
    HeadlessDesktop desktop(400, 300, c.dpi);
    ControlParent parent(380, 280);
    // Sizes are given for 96 DPI and scaled: at 144 DPI the control is 225 by 33 pixels.
    const int width = MulDiv(150, c.dpi, 96), height = MulDiv(22, c.dpi, 96);
    HWND ip = parent.Child(WC_IPADDRESSA, 0, 0, 0, width, height, 42, "10.0.255.1");
    EnableWindow(ip, c.enabled);
    PumpUntilIdle();
    // The fields are children: printed with the control.
    PixelCanvas printed(width, height);
    // The digits belong to the child "Edit" windows, so without PRF_CHILDREN the picture would
    // lack them.
    SendMessageA(ip, WM_PRINT, WPARAM(printed.dc()), PRF_CLIENT | PRF_CHILDREN | PRF_ERASEBKGND);
    const auto surface = marlevo::gdi::BitmapSurface(printed.bitmap());
    // An assertion, not an expectation, because the next line dereferences the surface.
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(*surface, control_test::GoldenPath(c.name), 0, c.name));
}

INSTANTIATE_TEST_SUITE_P(Kinds, IpAddressLook,
                         ::testing::Values(IpLook{"ipaddress_96", 96, true}, IpLook{"ipaddress_144", 144, true},
                                           IpLook{"ipaddress_disabled_96", 96, false}),
                         [](const auto& info) { return std::string(info.param.name); });
