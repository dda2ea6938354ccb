// The "Edit" control: typing (UTF-8 byte by byte), keyboard and mouse
// selection, notifications, limits, styles, clipboard, undo, line messages,
// scrolling from any sender, cue banner, balloon tip, context menu, colours
// and the classic look at 96 and 144 DPI.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "platform/controls/EditMessages.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/platform/controls/ControlTestSupport.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;
namespace script = marlevo::testkit;
using script::kChordControl;
using script::kChordShift;

namespace {

// Drives a real edit window by messages and injected input, then checks its text, selection,
// notifications, scrolling and drawing. EditFixture adds the edit to a parent that records
// notifications in `notes` and colour requests in `colourMessages`. Add clears `notes` after
// creation, so a test sees only what its own actions cause. Injected typing goes to the focused
// window, so tests focus the edit first and pump messages before reading results. Text positions
// are byte offsets throughout. Two tests near the end put FlippingProc in front of the edit's own
// procedure and share its global state.
struct EditFixture : control_test::NotifyingParent {
    using NotifyingParent::NotifyingParent;

    HWND Add(DWORD style, const char* text = "", int width = 120, int height = 22)
    {
        edit = CreateWindowExA(0, "Edit", text, WS_CHILD | WS_VISIBLE | style, 10, 10, width, height, parent,
                               HMENU(77), nullptr, nullptr);
        PumpUntilIdle();
        // Creation may notify as well, and those entries must not count against the test.
        notes.clear();
        return edit;
    }
    std::string Text() const
    {
        // The reported length leaves out the terminator that GetWindowTextA writes, hence one byte
        // more; the string is then cut to the count really copied.
        std::string text(size_t(GetWindowTextLengthA(edit)) + 1, '\0');
        text.resize(size_t(GetWindowTextA(edit, text.data(), int(text.size()))));
        return text;
    }
    std::pair<DWORD, DWORD> Selection() const
    {
        DWORD start = 0, end = 0;
        // Uses the two pointers because the return value has only 16 bits for each position.
        SendMessageA(edit, EM_GETSEL, WPARAM(&start), LPARAM(&end));
        return {start, end};
    }
    POINT ScreenOf(size_t position) const
    {
        const LRESULT point = SendMessageA(edit, EM_POSFROMCHAR, position, 0);
        // The coordinates come packed as two 16-bit halves and are negative for text scrolled out
        // to the left or top, so each is widened as signed. Two pixels down puts the point inside
        // the line, not on its upper edge.
        POINT screen{SHORT(LOWORD(point)), SHORT(HIWORD(point)) + 2};
        ClientToScreen(edit, &screen);
        return screen;
    }

    HWND edit = nullptr;
};

// Finds the balloon by its class name among the top-level windows, from the top of the Z order
// down. Hidden ones are passed over, so null means that no balloon is showing.
HWND FindBalloon()
{
    HWND window = GetTopWindow(nullptr);
    // The bound ends the walk even if the window order changes under it.
    for (int step = 0; window && step < 1000; ++step, window = GetWindow(window, GW_HWNDNEXT)) {
        char name[32] = {};
        GetClassNameA(window, name, sizeof name);
        if (std::string(name) == "EditBalloonTip" && IsWindowVisible(window))
            return window;
    }
    return nullptr;
}

const std::string kMixed = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // "aé€😀": 1 + 2 + 3 + 4 bytes

}  // namespace

TEST(EditControl, AUtf8StringTypedByteByByteArrivesWhole)
{
    EditFixture f;
    f.Add(ES_AUTOHSCROLL);
    SetFocus(f.edit);
    script::TypeText(kMixed);
    PumpUntilIdle();
    EXPECT_EQ(f.Text(), kMixed);
    EXPECT_EQ(f.Selection(), (std::pair<DWORD, DWORD>{10, 10})) << "positions count bytes";
    EXPECT_EQ(SendMessageA(f.edit, EM_GETMODIFY, 0, 0), TRUE);
    // Broken sequences are dropped; the text keeps only whole characters.
    for (BYTE byte : {BYTE(0xE2), BYTE(0x82), BYTE('x'), BYTE(0x9F), BYTE(0xC3), BYTE(0xA9)})
        SendMessageA(f.edit, WM_CHAR, byte, 1);
    // E2 82 is cut short by the x and dropped, 9F is a continuation byte without a lead, and C3 A9
    // makes é. Only x and é are added.
    EXPECT_EQ(f.Text(), kMixed + "x\xC3\xA9");
}

TEST(EditControl, KeyboardMovesAndExtendsBySteps)
{
    EditFixture f;
    f.Add(ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, "", 200, 80);
    // The first line and its break take 9 bytes, the mixed word 10 (9 to 19), and " end" 4, which
    // makes 23.
    SetWindowTextA(f.edit, ("one two\r\n" + kMixed + " end").c_str());
    SetFocus(f.edit);
    struct Step {
        UINT modifiers;
        BYTE key;
        DWORD start;
        DWORD end;
    };
    // Line 0 "one two" is bytes 0..7, "\r\n", line 1 "aé€😀 end" is 9..23.
    const Step steps[] = {
        {0, VK_END, 7, 7},
        {0, VK_RIGHT, 9, 9},                        // over the line break in one step
        {0, VK_RIGHT, 10, 10},
        {0, VK_RIGHT, 12, 12},                      // é is two bytes
        {kChordShift, VK_RIGHT, 12, 15},            // € three
        {kChordShift, VK_RIGHT, 12, 19},            // 😀 four
        {0, VK_LEFT, 12, 12},                       // collapses to the start
        {kChordControl, VK_RIGHT, 20, 20},          // to the next word
        {kChordControl, VK_LEFT, 9, 9},             // back to the word start
        {0, VK_UP, 0, 0},
        {kChordShift, VK_DOWN, 0, 9},
        {kChordShift | kChordControl, VK_END, 0, 23},
        {kChordControl, VK_HOME, 0, 0},
        {0, VK_DELETE, 0, 0},
    };
    // Each row starts from the selection the row before left, so rows cannot be moved or dropped
    // alone. For example, Ctrl+Right starts at 12, where Left collapsed the selection, passes the
    // rest of the word and the space at 19, and lands on "end" at 20.
    for (const Step& step : steps) {
        script::PressChord(step.modifiers, step.key);
        PumpUntilIdle();
        EXPECT_EQ(f.Selection(), (std::pair<DWORD, DWORD>{step.start, step.end})) << int(step.key);
    }
    EXPECT_EQ(f.Text().substr(0, 6), "ne two") << "Delete took one character";
}

TEST(EditControl, NotificationsComeOncePerChangeAndOnlyForChanges)
{
    struct Case {
        const char* what;
        DWORD style;
        // A plain function pointer, so the lambdas in the table cannot capture anything; they get
        // the edit as their argument.
        void (*act)(HWND);
        // The exact list in order of arrival; an empty one means the action must stay silent.
        std::vector<int> notes;
    };
    const Case cases[] = {
        {"single-line WM_SETTEXT", 0, [](HWND e) { SetWindowTextA(e, "x"); }, {EN_UPDATE, EN_CHANGE}},
        {"multi-line WM_SETTEXT", ES_MULTILINE, [](HWND e) { SetWindowTextA(e, "x"); }, {}},
        {"EM_SETSEL", 0, [](HWND e) { SendMessageA(e, EM_SETSEL, 0, -1); }, {}},
        {"EM_REPLACESEL", ES_MULTILINE, [](HWND e) { SendMessageA(e, EM_REPLACESEL, TRUE, LPARAM("ab")); },
         {EN_UPDATE, EN_CHANGE}},
        {"typed character", 0, [](HWND e) { SendMessageA(e, WM_CHAR, 'q', 1); }, {EN_UPDATE, EN_CHANGE}},
        {"backspace at the start", 0, [](HWND e) { SendMessageA(e, WM_CHAR, '\b', 1); }, {}},
        {"cut of nothing", 0, [](HWND e) { SendMessageA(e, WM_CUT, 0, 0); }, {}},
        {"undo with nothing to undo", 0, [](HWND e) { SendMessageA(e, EM_UNDO, 0, 0); }, {}},
        {"typing into a full edit", 0,
         [](HWND e) {
             // With room for one byte, 'a' goes in and sends EN_UPDATE and EN_CHANGE, while 'b' is
             // refused and sends only EN_MAXTEXT.
             SendMessageA(e, EM_SETLIMITTEXT, 1, 0);
             SendMessageA(e, WM_CHAR, 'a', 1);
             SendMessageA(e, WM_CHAR, 'b', 1);
         },
         {EN_UPDATE, EN_CHANGE, EN_MAXTEXT}},
        {"read-only typing", ES_READONLY, [](HWND e) { SendMessageA(e, WM_CHAR, 'a', 1); }, {}},
    };
    for (const Case& c : cases) {
        EditFixture f;
        // The scroll styles are added to each case so that the edit's size does not stop input and
        // only the tested rule decides.
        f.Add(c.style | ES_AUTOHSCROLL | ES_AUTOVSCROLL);
        c.act(f.edit);
        PumpUntilIdle();
        EXPECT_EQ(f.notes, c.notes) << c.what;
    }
}

TEST(EditControl, TheLimitStopsTypingAndPasteButNotSetText)
{
    EditFixture f;
    f.Add(ES_AUTOHSCROLL);
    SendMessageA(f.edit, EM_SETLIMITTEXT, 5, 0);
    EXPECT_EQ(SendMessageA(f.edit, EM_GETLIMITTEXT, 0, 0), 5);
    SetFocus(f.edit);
    script::TypeText("abcdefg");
    PumpUntilIdle();
    EXPECT_EQ(f.Text(), "abcde");
    SetWindowTextA(f.edit, "123456789");
    EXPECT_EQ(f.Text(), "123456789") << "WM_SETTEXT is not cut";
    // Leaves 2 of the 5 bytes used, so there is room for exactly one € and not for two.
    SetWindowTextA(f.edit, "ab");
    SendMessageA(f.edit, EM_SETSEL, 2, 2);
    SendMessageA(f.edit, EM_REPLACESEL, TRUE, LPARAM("\xE2\x82\xAC\xE2\x82\xAC"));  // two 3-byte characters, room for 3
    EXPECT_EQ(f.Text(), "ab\xE2\x82\xAC") << "cut before the character that does not fit";
    f.notes.clear();
    SendMessageA(f.edit, EM_SETLIMITTEXT, 0, 0);
    // A limit of 0 asks for the largest one, which a single-line edit reports as 0x7FFFFFFE.
    EXPECT_EQ(SendMessageA(f.edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
}

TEST(EditControl, StylesFilterAndShapeInput)
{
    struct Case {
        const char* what;
        DWORD style;
        int width;
        const char* typed;
        // Null where the outcome depends on the font's width; such a row is checked by bounds
        // instead of by exact text.
        const char* result;
        size_t beeps;
    };
    // Beeps follow the refused characters: "1a2-3" loses the letter and the hyphen, so two, and
    // read-only refuses all three. Input that stops at the edge is the one row without
    // ES_AUTOHSCROLL among the single-line ones.
    const Case cases[] = {
        {"number refuses non-digits", ES_NUMBER | ES_AUTOHSCROLL, 120, "1a2-3", "123", 2},
        {"upper case", ES_UPPERCASE | ES_AUTOHSCROLL, 120, "abC", "ABC", 0},
        {"lower case", ES_LOWERCASE | ES_AUTOHSCROLL, 120, "AbC", "abc", 0},
        {"read-only", ES_READONLY | ES_AUTOHSCROLL, 120, "abc", "", 3},
        {"input stops at the edge", 0, 30, "wwwwwwwwwwwwwwww", nullptr, 0},
        {"single-line ignores Return", ES_AUTOHSCROLL, 120, "a\nb", "ab", 0},
        {"multi-line Return breaks the line", ES_MULTILINE | ES_AUTOVSCROLL, 120, "a\nb", "a\r\nb", 0},
    };
    for (const Case& c : cases) {
        EditFixture f;
        f.Add(c.style, "", c.width, 60);
        SetFocus(f.edit);
        ClearRecordedSounds();
        script::TypeText(c.typed);
        PumpUntilIdle();
        if (c.result) {
            EXPECT_EQ(f.Text(), c.result) << c.what;
            EXPECT_EQ(RecordedSounds().size(), c.beeps) << c.what << ": a beep for each refused character";
        } else {
            EXPECT_GT(f.Text().size(), 0u) << c.what;
            EXPECT_LT(f.Text().size(), std::string(c.typed).size()) << c.what;
            const LRESULT end = SendMessageA(f.edit, EM_POSFROMCHAR, f.Text().size(), 0);
            // The end of the text must still lie within the 30 pixels of the edit, so nothing was
            // accepted that would have to be scrolled to.
            EXPECT_LE(SHORT(LOWORD(end)), 30) << c.what;
        }
    }
}

TEST(EditControl, PasswordsShowMaskAndNeverLeaveThroughTheClipboard)
{
    EditFixture f;
    f.Add(ES_PASSWORD | ES_AUTOHSCROLL, "secret");
    EXPECT_EQ(SendMessageA(f.edit, EM_GETPASSWORDCHAR, 0, 0), '*');
    EXPECT_EQ(f.Text(), "secret");
    // Empties the clipboard first, so any CF_TEXT found below could only have come from the copy
    // or the cut.
    OpenClipboard(f.parent);
    EmptyClipboard();
    CloseClipboard();
    SendMessageA(f.edit, EM_SETSEL, 0, -1);
    SendMessageA(f.edit, WM_COPY, 0, 0);
    SendMessageA(f.edit, WM_CUT, 0, 0);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    // A refused cut must not delete the text either.
    EXPECT_EQ(f.Text(), "secret");
    SendMessageA(f.edit, EM_SETPASSWORDCHAR, 0x25CF, 0);  // a bullet, three bytes of UTF-8 per character shown
    EXPECT_EQ(SendMessageA(f.edit, EM_GETPASSWORDCHAR, 0, 0), 0x25CF);
    EXPECT_EQ(f.Text(), "secret");
    // Zero turns masking off.
    SendMessageA(f.edit, EM_SETPASSWORDCHAR, 0, 0);
    EXPECT_EQ(SendMessageA(f.edit, EM_GETPASSWORDCHAR, 0, 0), 0);
}

TEST(EditControl, ClipboardAndUndoByKeys)
{
    EditFixture f;
    f.Add(ES_AUTOHSCROLL);
    SetFocus(f.edit);
    script::TypeText("abc");
    // The caret stands after "abc", so Shift+Home selects all three characters for the cut.
    script::PressChord(kChordShift, VK_HOME);
    script::PressChord(kChordControl, 'X');
    PumpUntilIdle();
    EXPECT_EQ(f.Text(), "");
    script::PressChord(kChordControl, 'V');
    script::PressChord(kChordControl, 'V');
    PumpUntilIdle();
    EXPECT_EQ(f.Text(), "abcabc");
    script::PressChord(kChordControl, 'Z');
    PumpUntilIdle();
    // Two pastes are two steps and only the last is stored, so the first Ctrl+Z takes back the
    // second "abc" alone.
    EXPECT_EQ(f.Text(), "abc") << "one level";
    script::PressChord(kChordControl, 'Z');
    PumpUntilIdle();
    EXPECT_EQ(f.Text(), "abcabc") << "undoing the undo redoes";
    // A single-line edit pastes up to the first line break.
    SetWindowTextA(f.edit, "");
    SendMessageA(f.edit, EM_SETSEL, 0, -1);
    // A hidden multi-line edit supplies text with a line break for the clipboard. It is a child of
    // the fixture's parent and goes away with it.
    HWND scratch = CreateWindowExA(0, "Edit", "first\r\nsecond", WS_CHILD | ES_MULTILINE, 0, 0, 50, 50, f.parent,
                                   nullptr, nullptr, nullptr);
    SendMessageA(scratch, EM_SETSEL, 0, -1);
    SendMessageA(scratch, WM_COPY, 0, 0);
    SendMessageA(f.edit, WM_PASTE, 0, 0);
    EXPECT_EQ(f.Text(), "first");
    EXPECT_TRUE(SendMessageA(f.edit, EM_CANUNDO, 0, 0));
    SendMessageA(f.edit, EM_EMPTYUNDOBUFFER, 0, 0);
    EXPECT_FALSE(SendMessageA(f.edit, EM_CANUNDO, 0, 0));
    // Leaves no text on the clipboard when the test ends.
    OpenClipboard(f.parent);
    EmptyClipboard();
    CloseClipboard();
}

TEST(EditControl, MouseSetsTheCaretTakesWordsAndDragsWithAutoScroll)
{
    EditFixture f;
    f.Add(ES_AUTOHSCROLL, "", 80, 22);
    SetWindowTextA(f.edit, "alpha beta gamma delta epsilon zeta eta theta");
    script::ClickAt(f.ScreenOf(3));
    PumpUntilIdle();
    EXPECT_EQ(GetFocus(), f.edit);
    EXPECT_EQ(f.Selection(), (std::pair<DWORD, DWORD>{3, 3}));
    // Offset 7 lies in "beta", which runs from 6 to 10.
    script::DoubleClickAt(f.ScreenOf(7));
    PumpUntilIdle();
    EXPECT_EQ(f.Selection(), (std::pair<DWORD, DWORD>{6, 10})) << "the word under the pointer";
    // Press inside, move past the right edge and hold: each tick takes one more character.
    HeadlessDesktop::AdvanceTime(2000);  // no double click
    // The press at offset 1 fixes the end of the selection that stays put while the other end
    // follows the pointer.
    marlevo::user::InjectMouseMove(f.ScreenOf(1));
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    RECT window;
    GetWindowRect(f.edit, &window);
    // This point is outside the window, so the edit sees the move only because it captured the
    // mouse on the press.
    marlevo::user::InjectMouseMove(POINT{window.right + 20, window.top + 5});
    PumpUntilIdle();
    const DWORD before = f.Selection().second;
    // Ten ticks of 50 ms should take about ten characters; the check below asks for eight, which
    // leaves some slack in the timing.
    for (int tick = 0; tick < 10; ++tick) {
        HeadlessDesktop::AdvanceTime(50);
        PumpUntilIdle();
    }
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    PumpUntilIdle();
    EXPECT_EQ(f.Selection().first, 1u);
    EXPECT_GE(f.Selection().second, before + 8) << "auto-scrolled on the virtual clock";
    // In a single-line edit this message gives the index of the first visible character, not a
    // line.
    EXPECT_GT(SendMessageA(f.edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0) << "the text scrolled";
    // Releasing the button must end the capture, or later mouse input would still go to the edit.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST(EditControl, ShiftClickExtendsAndANewFontRelaysTheLines)
{
    EditFixture f;
    f.Add(ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, "", 200, 100);
    SetWindowTextA(f.edit, "first line\r\nsecond line");
    script::ClickAt(f.ScreenOf(2));
    // Long enough that the next click is not taken as the second half of a double click.
    HeadlessDesktop::AdvanceTime(1000);
    // Held down around the click and let go right after, so that later input is not taken as
    // shifted.
    marlevo::user::InjectKey(VK_SHIFT, true);
    script::ClickAt(f.ScreenOf(15));
    marlevo::user::InjectKey(VK_SHIFT, false);
    PumpUntilIdle();
    EXPECT_EQ(f.Selection(), (std::pair<DWORD, DWORD>{2, 15}));
    // Offset 12 is the first byte of the second line, so its y shows how tall the first line is.
    const int before = SHORT(HIWORD(SendMessageA(f.edit, EM_POSFROMCHAR, 12, 0)));
    HFONT big = CreateFontA(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Sans");
    f.notes.clear();
    SendMessageA(f.edit, WM_SETFONT, WPARAM(big), TRUE);
    EXPECT_EQ(SendMessageA(f.edit, WM_GETFONT, 0, 0), LRESULT(big));
    EXPECT_GT(SHORT(HIWORD(SendMessageA(f.edit, EM_POSFROMCHAR, 12, 0))), before) << "taller lines";
    EXPECT_TRUE(f.notes.empty()) << "a font is no change of the text or the focus";
    // The edit goes before the font, because WM_SETFONT lends the handle and the edit may use it
    // as long as it lives.
    DestroyWindow(f.edit);
    DeleteObject(big);
}

TEST(EditControl, LineAndPositionMessagesCountBytes)
{
    EditFixture f;
    f.Add(ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL, "", 200, 80);
    // By byte: "ab" at 0, its break at 2, "cd" at 4, é at 6 and 7, and the second break at 8. That
    // break opens an empty third line at 10, which is why the count is 3 and line index 3 gives
    // -1.
    SetWindowTextA(f.edit, "ab\r\ncd\xC3\xA9\r\n");
    EXPECT_EQ(SendMessageA(f.edit, EM_GETLINECOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageA(f.edit, EM_LINEINDEX, 1, 0), 4);
    EXPECT_EQ(SendMessageA(f.edit, EM_LINEINDEX, 2, 0), 10);
    EXPECT_EQ(SendMessageA(f.edit, EM_LINEINDEX, 3, 0), -1);
    // Takes a text position, not a line number: offset 5 lies in the second line, whose "cdé" is 4
    // bytes long.
    EXPECT_EQ(SendMessageA(f.edit, EM_LINELENGTH, 5, 0), 4);
    EXPECT_EQ(SendMessageA(f.edit, EM_LINEFROMCHAR, 5, 0), 1);
    // EM_GETLINE reads the room it has from the buffer's first WORD. With 3 bytes "cd" fits and é
    // would be split, so 2 are copied; no terminator is added, hence the explicit length below.
    char line[8] = {};
    *reinterpret_cast<WORD*>(line) = 3;
    EXPECT_EQ(SendMessageA(f.edit, EM_GETLINE, 1, LPARAM(line)), 2) << "never half of é";
    EXPECT_EQ(std::string(line, 2), "cd");
    const LRESULT point = SendMessageA(f.edit, EM_POSFROMCHAR, 6, 0);
    // The answer holds the text position in its low half and the line in its high half.
    EXPECT_EQ(LOWORD(SendMessageA(f.edit, EM_CHARFROMPOS, 0, point)), 6);
    EXPECT_EQ(HIWORD(SendMessageA(f.edit, EM_CHARFROMPOS, 0, point)), 1);
    EXPECT_EQ(SendMessageA(f.edit, EM_POSFROMCHAR, 99, 0), -1);
    SendMessageA(f.edit, EM_SETSEL, 7, 7);  // inside é
    EXPECT_EQ(f.Selection(), (std::pair<DWORD, DWORD>{6, 6})) << "snapped to the character";
    SendMessageA(f.edit, EM_SETSEL, 0, -1);
    EXPECT_EQ(f.Selection(), (std::pair<DWORD, DWORD>{0, 10}));
    SendMessageA(f.edit, EM_SETSEL, -1, 0);
    EXPECT_EQ(f.Selection().first, f.Selection().second) << "-1 removes the selection";
}

TEST(EditControl, MarginsNarrowTheFormattingRectangle)
{
    EditFixture f;
    f.Add(ES_AUTOHSCROLL | WS_BORDER, "text", 120, 24);
    // The left margin goes in the low word and the right one in the high word.
    SendMessageA(f.edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(7, 9));
    EXPECT_EQ(SendMessageA(f.edit, EM_GETMARGINS, 0, 0), MAKELONG(7, 9));
    RECT client, format;
    GetClientRect(f.edit, &client);
    SendMessageA(f.edit, EM_GETRECT, 0, LPARAM(&format));
    EXPECT_EQ(format.left, 7);
    // Compared with the client's width, not the 120 the edit was made with, since WS_BORDER takes
    // some of that.
    EXPECT_EQ(format.right, client.right - 9) << "the client rectangle WM_NCCALCSIZE left, less the margins";
    EXPECT_EQ(SHORT(LOWORD(SendMessageA(f.edit, EM_POSFROMCHAR, 0, 0))), 7);
    // Only the left flag is given, so the 0 in the high word must be ignored and the right margin
    // stays at 9.
    SendMessageA(f.edit, EM_SETMARGINS, EC_LEFTMARGIN, MAKELONG(EC_USEFONTINFO, 0));
    const int fromFont = LOWORD(SendMessageA(f.edit, EM_GETMARGINS, 0, 0));
    EXPECT_GT(fromFont, 0) << "the font gives a margin";
    EXPECT_LT(fromFont, 7);
    EXPECT_EQ(HIWORD(SendMessageA(f.edit, EM_GETMARGINS, 0, 0)), 9) << "the right margin was not asked for";
}

TEST(EditControl, ScrollMessagesFromAnySenderScrollTheText)
{
    EditFixture f;
    f.Add(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, "", 120, 60);
    std::string text;
    // Fifty lines, each with a break, make 51 with the empty last one, far more than 60 pixels can
    // show.
    for (int line = 0; line < 50; ++line)
        text += "line " + std::to_string(line) + "\r\n";
    SetWindowTextA(f.edit, text.c_str());
    SendMessageA(f.edit, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(SendMessageA(f.edit, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
    SendMessageA(f.edit, WM_VSCROLL, SB_BOTTOM, 0);
    const LRESULT bottom = SendMessageA(f.edit, EM_GETFIRSTVISIBLELINE, 0, 0);
    EXPECT_GT(bottom, 40);
    EXPECT_EQ(GetScrollPos(f.edit, SB_VERT), int(bottom)) << "the bar follows";
    SendMessageA(f.edit, EM_LINESCROLL, 0, -5);
    EXPECT_EQ(SendMessageA(f.edit, EM_GETFIRSTVISIBLELINE, 0, 0), bottom - 5);
    const LRESULT scrolled = SendMessageA(f.edit, EM_SCROLL, SB_LINEUP, 0);
    EXPECT_EQ(HIWORD(scrolled), TRUE);
    // The count is signed: one line up is -1 in the low word, so it has to be read as a SHORT.
    EXPECT_EQ(SHORT(LOWORD(scrolled)), -1) << "EM_SCROLL answers the lines moved";
    f.notes.clear();
    SendMessageA(f.edit, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessageA(f.edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    EXPECT_EQ(f.notes, std::vector<int>{EN_VSCROLL});
    // This notch arrives before the edit has the focus and the next one after. One counted notch
    // is enough for the 3 lines asked for, so the check holds either way.
    script::WheelAt(f.ScreenOf(0), -WHEEL_DELTA);
    SetFocus(f.edit);
    script::WheelAt(f.ScreenOf(0), -WHEEL_DELTA);
    PumpUntilIdle();
    EXPECT_GE(SendMessageA(f.edit, EM_GETFIRSTVISIBLELINE, 0, 0), 3) << "three lines a notch";
}

TEST(EditControl, CueBannerAndBalloonTip)
{
    EditFixture f;
    f.Add(ES_AUTOHSCROLL);
    EXPECT_TRUE(SendMessageA(f.edit, EM_SETCUEBANNER, FALSE, LPARAM(u"Search \u00e9")));
    // Room for four characters and the terminator, so the cue comes back cut to "Sear".
    WCHAR cue[5] = {};
    EXPECT_TRUE(SendMessageA(f.edit, EM_GETCUEBANNER, WPARAM(cue), 5));
    EXPECT_EQ(std::u16string(cue), u"Sear");
    // Never shown; it only has to refuse the message because of its style.
    HWND multi = CreateWindowExA(0, "Edit", "", WS_CHILD | ES_MULTILINE, 0, 0, 50, 50, f.parent, nullptr, nullptr,
                                 nullptr);
    EXPECT_FALSE(SendMessageA(multi, EM_SETCUEBANNER, FALSE, LPARAM(u"x"))) << "single-line edits only";

    SetFocus(f.edit);
    // Remembered so that the check can tell whether the balloon took the activation.
    HWND active = GetActiveWindow();
    EDITBALLOONTIP tip{sizeof(EDITBALLOONTIP), u"Title", u"Only digits here", TTI_WARNING};
    EXPECT_TRUE(SendMessageA(f.edit, EM_SHOWBALLOONTIP, 0, LPARAM(&tip)));
    PumpUntilIdle();
    ASSERT_NE(FindBalloon(), nullptr);
    EXPECT_EQ(GetActiveWindow(), active) << "the balloon does not activate";
    EXPECT_EQ(GetFocus(), f.edit);
    script::TypeText("a");
    PumpUntilIdle();
    EXPECT_EQ(FindBalloon(), nullptr) << "typing closes it";
    SendMessageA(f.edit, EM_SHOWBALLOONTIP, 0, LPARAM(&tip));
    SetFocus(f.parent);
    EXPECT_EQ(FindBalloon(), nullptr) << "focus loss closes it";
    SetFocus(f.edit);
    SendMessageA(f.edit, EM_SHOWBALLOONTIP, 0, LPARAM(&tip));
    // Moves the virtual clock beyond the balloon's lifetime without a real wait.
    HeadlessDesktop::AdvanceTime(11000);
    PumpUntilIdle();
    EXPECT_EQ(FindBalloon(), nullptr) << "it times out";
}

// The parameter is the DPI, which sizes the edit and picks the stored picture.
class EditBalloonLook : public ::testing::TestWithParam<int> {};

TEST_P(EditBalloonLook, TheBalloonSitsUnderTheCaret)
{
    const int dpi = GetParam();
    EditFixture f(dpi);
    // Scales the 96 DPI size with integers: at 144 it becomes 180 by 33.
    f.Add(ES_AUTOHSCROLL, "12", 120 * dpi / 96, 22 * dpi / 96);
    SetFocus(f.edit);
    SendMessageA(f.edit, EM_SETSEL, 2, 2);
    EDITBALLOONTIP tip{sizeof(EDITBALLOONTIP), u"Unacceptable character", u"Only digits here.", TTI_ERROR};
    SendMessageA(f.edit, EM_SHOWBALLOONTIP, 0, LPARAM(&tip));
    PumpUntilIdle();
    HWND balloon = FindBalloon();
    ASSERT_NE(balloon, nullptr);
    RECT rect;
    GetWindowRect(balloon, &rect);
    POINT caret{SHORT(LOWORD(SendMessageA(f.edit, EM_POSFROMCHAR, 2, 0))), 0};
    ClientToScreen(f.edit, &caret);
    // The left edge is the caret's x, unless the balloon would pass the right edge of the screen;
    // then it moves left just far enough to fit.
    EXPECT_EQ(rect.left, std::min<LONG>(caret.x, GetSystemMetrics(SM_CXSCREEN) - (rect.right - rect.left)))
        << "at the caret, kept on the screen";
    EXPECT_GT(rect.top, caret.y);
    control_test::ExpectLooksRight(balloon, "edit_balloon_" + std::to_string(dpi));
}

INSTANTIATE_TEST_SUITE_P(Dpi, EditBalloonLook, ::testing::Values(96, 144));

TEST(EditControl, TheContextMenuRunsItsCommands)
{
    EditFixture f;
    f.Add(ES_AUTOHSCROLL, "", 160, 22);
    SetWindowTextA(f.edit, "words here");
    // Mnemonics typed while the menu is open: Select All, then Delete.
    script::RightClickAt(f.ScreenOf(2));
    // Typed before the pump, because an open menu runs its own message loop and the letter has to
    // be waiting there already.
    script::TypeText("a");
    PumpUntilIdle();
    EXPECT_EQ(f.Selection(), (std::pair<DWORD, DWORD>{0, 10}));
    script::RightClickAt(f.ScreenOf(2));
    script::TypeText("d");
    PumpUntilIdle();
    EXPECT_EQ(f.Text(), "");
    // The text is empty now, so offset 0 is the only position left to click.
    script::RightClickAt(f.ScreenOf(0));
    script::TypeText("u");  // Undo is enabled now
    PumpUntilIdle();
    EXPECT_EQ(f.Text(), "words here");
    SendMessageA(f.edit, EM_SETREADONLY, TRUE, 0);
    SendMessageA(f.edit, EM_SETSEL, 0, -1);
    script::RightClickAt(f.ScreenOf(0));
    script::TypeText("d");  // greyed: nothing happens
    // A greyed command does not close the menu, so Escape has to, or its loop would go on waiting.
    script::PressKey(VK_ESCAPE);
    PumpUntilIdle();
    EXPECT_EQ(f.Text(), "words here");
}

TEST(EditControl, ColoursAreAskedByState)
{
    struct Case {
        DWORD style;
        bool disabled;
        UINT message;
    };
    // A read-only edit and a disabled one both ask with the message for static text and get the
    // button-face background.
    const Case cases[] = {{0, false, WM_CTLCOLOREDIT},
                          {ES_READONLY, false, WM_CTLCOLORSTATIC},
                          {0, true, WM_CTLCOLORSTATIC}};
    for (const Case& c : cases) {
        EditFixture f;
        f.Add(c.style | ES_AUTOHSCROLL, "x");
        EnableWindow(f.edit, !c.disabled);
        // Enabling or disabling may already have caused a paint, so only the redraw below is to
        // count.
        f.colourMessages.clear();
        f.answerBrush = reinterpret_cast<HBRUSH>(intptr_t(0x1234));  // no live brush: defaults stay
        RedrawWindow(f.edit, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        ASSERT_FALSE(f.colourMessages.empty());
        EXPECT_EQ(f.colourMessages.back(), c.message);
        const COLORREF expected = GetSysColor(c.style || c.disabled ? COLOR_BTNFACE : COLOR_WINDOW);
        POINT corner{1, 1};
        ClientToScreen(f.edit, &corner);
        // Client point (101, 16) lies far to the right of the single "x", so the pixel is pure
        // background.
        EXPECT_EQ(HeadlessDesktop::Pixel(corner.x + 100, corner.y + 15), expected);
    }
}

TEST(EditControl, DialogCodesByKindAndKey)
{
    EditFixture f;
    const LRESULT base = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    struct Case {
        DWORD style;
        WPARAM key;
        LRESULT code;
    };
    // A multi-line edit wants all keys in general but leaves Return, Tab and Escape to the dialog.
    // ES_WANTRETURN takes Return back.
    const Case cases[] = {
        {0, 0, base},
        {ES_MULTILINE, 0, base | DLGC_WANTALLKEYS},
        {ES_MULTILINE, VK_RETURN, base},
        {ES_MULTILINE | ES_WANTRETURN, VK_RETURN, base | DLGC_WANTALLKEYS},
        {ES_MULTILINE, VK_TAB, base},
        {ES_MULTILINE, VK_ESCAPE, base},
    };
    for (const Case& c : cases) {
        // One fixture serves all rows, so each edit is destroyed at the end of its turn before the
        // next is made with the same ID.
        f.Add(c.style);
        // When a key is being asked about, lParam points to its message; with key 0 it is null and
        // the question is a general one.
        MSG message{f.edit, WM_KEYDOWN, c.key, 0, 0, {0, 0}};
        EXPECT_EQ(SendMessageA(f.edit, WM_GETDLGCODE, c.key, c.key ? LPARAM(&message) : 0), c.code)
            << c.style << " " << c.key;
        DestroyWindow(f.edit);
    }
}

using control_test::LookCase;

// Pairs a look with a DPI, so each look is drawn at each scale.
class EditLook : public ::testing::TestWithParam<std::tuple<LookCase, int>> {};

TEST_P(EditLook, PrintedClientMatchesGoldenAndTheScreen)
{
    const LookCase& c = std::get<0>(GetParam());
    const int dpi = std::get<1>(GetParam());
    EditFixture f(dpi);
    f.Add(c.style, c.text, c.width * dpi / 96, c.height * dpi / 96);
    // LookCase has no field for a cue, so the case is recognised by its name; renaming it would
    // silently drop the banner.
    if (std::string(c.name) == "edit_cue")
        SendMessageA(f.edit, EM_SETCUEBANNER, FALSE, LPARAM(u"Type a name"));
    // This style keeps the selection visible without the focus, which the test never sets, so
    // bytes 2 to 9 are drawn as selected.
    if (c.style & ES_NOHIDESEL)
        SendMessageA(f.edit, EM_SETSEL, 2, 9);
    EnableWindow(f.edit, !c.disabled);
    PumpUntilIdle();
    control_test::ExpectLooksRight(f.edit, std::string(c.name) + "_" + std::to_string(dpi));
}

// Nine looks at two scales give 18 tests, and each needs its own stored picture, such as
// "edit_text_144".
INSTANTIATE_TEST_SUITE_P(
    Kinds, EditLook,
    ::testing::Combine(
        ::testing::Values(
            LookCase{"edit_text", ES_AUTOHSCROLL | WS_BORDER, "Stream 1 \xE2\x82\xAC", 100, 22, false},
            LookCase{"edit_selected", ES_AUTOHSCROLL | ES_NOHIDESEL, "Selected text", 100, 20, false},
            LookCase{"edit_cue", ES_AUTOHSCROLL, "", 100, 20, false},
            LookCase{"edit_password", ES_PASSWORD | ES_AUTOHSCROLL, "secret", 80, 20, false},
            LookCase{"edit_readonly", ES_READONLY | ES_AUTOHSCROLL, "Read only", 80, 20, false},
            LookCase{"edit_disabled", ES_AUTOHSCROLL, "Disabled", 80, 20, true},
            LookCase{"edit_center", ES_CENTER | ES_AUTOHSCROLL, "Mid", 80, 20, false},
            LookCase{"edit_right", ES_RIGHT | ES_AUTOHSCROLL, "Right", 80, 20, false},
            LookCase{"edit_multiline_wrap", ES_MULTILINE, "Words wrap inside a narrow multi-line edit\r\nEnd",
                         90, 70, false}),
        ::testing::Values(96, 144)),
    control_test::LookName);

namespace {

// The procedure that FlippingProc replaced. A window procedure gets no context of its own, so this
// is global and serves one edit at a time; each test that installs FlippingProc sets it again.
WNDPROC g_editProc = nullptr;
// WM_PAINT messages seen by FlippingProc. It is never reset there, so a test sets it to zero
// first.
int g_paints = 0;

// An outside owner of the scroll bars, as themed bars are: the style bits go
// around the frame messages and come back after them.
LRESULT CALLBACK FlippingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT)
        ++g_paints;
    if (message != WM_NCCALCSIZE && message != WM_NCPAINT)
        return CallWindowProcA(g_editProc, window, message, wParam, lParam);
    const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
    // Takes the scroll bar bits off for the time of the call only, so the edit works out and
    // paints its frame as if it had no bars. Without the write-back after it the bars would be
    // lost for good.
    SetWindowLongPtrA(window, GWL_STYLE, style & ~LONG_PTR(WS_VSCROLL | WS_HSCROLL));
    const LRESULT result = CallWindowProcA(g_editProc, window, message, wParam, lParam);
    SetWindowLongPtrA(window, GWL_STYLE, style);
    return result;
}

}  // namespace

TEST(EditControl, AnOutsideScrollBarOwnerLeavesTheEditUnchanged)
{
    EditFixture f;
    f.Add(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, "", 120, 60);
    // Puts FlippingProc in front and keeps the procedure it replaces, to which it hands on what it
    // receives.
    g_editProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(f.edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FlippingProc)));
    std::string text;
    for (int line = 0; line < 30; ++line)
        text += std::to_string(line) + "\r\n";
    SetWindowTextA(f.edit, text.c_str());
    SendMessageA(f.edit, EM_SETSEL, 3, 5);
    // Neither moves nor resizes the edit; SWP_FRAMECHANGED alone forces a WM_NCCALCSIZE, which
    // goes through the style flip.
    SetWindowPos(f.edit, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    // RDW_FRAME brings the frame's WM_NCPAINT and RDW_UPDATENOW has it all done before the call
    // returns.
    RedrawWindow(f.edit, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    EXPECT_EQ(f.Text(), text);
    EXPECT_EQ(f.Selection(), (std::pair<DWORD, DWORD>{3, 5}));
    SendMessageA(f.edit, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    EXPECT_GT(SendMessageA(f.edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0) << "WM_VSCROLL with lParam 0 scrolls it";
    EXPECT_EQ(GetScrollPos(f.edit, SB_VERT), int(SendMessageA(f.edit, EM_GETFIRSTVISIBLELINE, 0, 0)));
}

TEST(EditControl, WithRedrawOffStateChangesAndNothingPaints)
{
    EditFixture f;
    f.Add(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, "", 120, 60);
    g_editProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(f.edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FlippingProc)));
    // Lets paints still waiting from creation run first, so they are not counted after the reset.
    PumpUntilIdle();
    g_paints = 0;
    SendMessageA(f.edit, WM_SETREDRAW, FALSE, 0);
    std::string text;
    for (int line = 0; line < 30; ++line)
        text += "row\r\n";
    SetWindowTextA(f.edit, text.c_str());
    // The scroll has to move the first visible line even now; only the drawing is held back.
    SendMessageA(f.edit, WM_VSCROLL, SB_BOTTOM, 0);
    PumpUntilIdle();
    EXPECT_EQ(g_paints, 0);
    EXPECT_GT(SendMessageA(f.edit, EM_GETFIRSTVISIBLELINE, 0, 0), 20) << "the state went on changing";
    SendMessageA(f.edit, WM_SETREDRAW, TRUE, 0);
    EXPECT_EQ(GetScrollPos(f.edit, SB_VERT), int(SendMessageA(f.edit, EM_GETFIRSTVISIBLELINE, 0, 0)))
        << "the bar caught up";
    // Asks for a paint explicitly, so the count below does not depend on whether turning redraw on
    // causes one.
    InvalidateRect(f.edit, nullptr, FALSE);
    PumpUntilIdle();
    EXPECT_GE(g_paints, 1);
}
