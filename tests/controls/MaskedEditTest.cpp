// The masked edit: masks, typing and keys over the input positions, and the
// text read back feeding the control unchanged.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "controls/MaskedEdit.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

// Eight characters in all: input positions 0, 1, 3, 4, 6 and 7, with literal colons at 2 and 5.
// Position 8 in the tables below means the caret stands after the last digit.
constexpr char kDurationMask[] = "[0-9][0-9]:[0-9][0-9]:[0-9][0-9]";

class MaskedEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(edits[i].Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10 + 30 * i, 200, 34 + 30 * i),
                                        &parent, 40 + i));
    }
    void TearDown() override
    {
        // Runs before the members are destroyed, so the edits lose their windows while the parent
        // and the desktop still exist.
        for (CmEdit& edit : edits) edit.DestroyWindow();
    }
    std::string Text(CmEdit& edit)
    {
        CString text;
        edit.GetWindowText(text);
        return static_cast<LPCSTR>(text);
    }
    // Runs a script: letters and digits are typed, "<" Backspace, "L" "R" "H" "E" "D" are Left, Right,
    // Home, End, Delete, "S" "s" press and release Shift.
    void Play(CmEdit& edit, const std::string& script)
    {
        // Each step is sent straight to the control and handled before the next one. Backspace
        // goes as a character, the other editing keys as key presses, and no WM_CHAR follows those
        // presses because nothing translates them. The letters used as commands cannot be typed
        // through a script.
        for (char step : script) {
            switch (step) {
            case '<': edit.SendMessage(WM_CHAR, 8); break;
            case 'L': edit.SendMessage(WM_KEYDOWN, VK_LEFT); break;
            case 'R': edit.SendMessage(WM_KEYDOWN, VK_RIGHT); break;
            case 'H': edit.SendMessage(WM_KEYDOWN, VK_HOME); break;
            case 'E': edit.SendMessage(WM_KEYDOWN, VK_END); break;
            case 'D': edit.SendMessage(WM_KEYDOWN, VK_DELETE); break;
            // Shift stays down until an "s" step, even across separate calls of Play.
            case 'S': edit.SendMessage(WM_KEYDOWN, VK_SHIFT); break;
            case 's': edit.SendMessage(WM_KEYUP, VK_SHIFT); break;
            // The cast keeps a character above 127 from being sign-extended into a wrong wParam.
            default: edit.SendMessage(WM_CHAR, static_cast<unsigned char>(step)); break;
            }
        }
    }
    std::pair<int, int> Selection(CmEdit& edit)
    {
        int start = 0, end = 0;
        edit.GetSel(start, end);
        return {start, end};
    }

    // Members are destroyed in reverse order, so the desktop must come first and the parent before
    // the edits.
    marlevo::testkit::HeadlessDesktop desktop;
    controlstest::ControlsParent parent{240, 100, {}};
    CmEdit edits[2];
};

}  // namespace

TEST_F(MaskedEditTest, MaskTable)
{
    struct Case {
        std::string mask;
        const char* initial;
        bool accepted;
        std::string text;
        int current;
        const char* why;
    } cases[] = {
        {kDurationMask, "", true, "__:__:__", 0, "a duration shows the prompt in its six input positions"},
        {"[a-c\\-]", "-", true, "-", 0, "a range and an escaped minus"},
        {"[a-c\\-]", "d", true, "_", 0, "d is not in the set"},
        {"ab-\\", "", true, "ab-\\", -1, "literals only, minus and backslash among them"},
        {"[0-9", "", false, "Init failed.", -1, "an unclosed set"},
        {"[[0-9]]", "", false, "Init failed.", -1, "nested sets"},
        {"]0[", "", false, "Init failed.", -1, "a set closed before it opens"},
        {"[-a]", "", false, "SetValidChars failed.", -1, "a minus with nothing before it"},
        {std::string(257, 'x'), "", false, "SetValidChars failed.", -1, "more than 256 positions"},
        {std::string(256, 'x'), "", true, std::string(256, 'x'), -1, "256 positions are the most"},
    };
    // All rows use the same edit, so they also check the change from one mask to the next. A
    // refused mask leaves an error text in a disabled window, and the 256-character row, coming
    // after a refused one, proves that a good mask enables it again.
    for (const Case& c : cases) {
        CmEdit& edit = edits[0];
        const BOOL accepted = edit.SetValidCharacters(c.mask.c_str(), c.initial);
        EXPECT_EQ(accepted != FALSE, c.accepted) << c.why;
        EXPECT_EQ(Text(edit), c.text) << c.why;
        EXPECT_EQ(edit.IsWindowEnabled() != FALSE, c.accepted) << c.why;
        // The position is compared for accepted masks alone, where -1 means that the mask has no
        // input position. The -1 in the refused rows is just a filler.
        if (c.accepted) {
            EXPECT_EQ(edit.GetCurrentPosition(), c.current) << c.why;
        }
    }
    EXPECT_TRUE(edits[0].SetValidCharacters("[a-c\\-]", ""));
    for (const char* accepted : {"a", "b", "c", "-"}) {
        edits[0].SetText("");
        // Typing moves the position on, so each round clears the text and goes Home before trying
        // the next character of the set.
        Play(edits[0], std::string("H") + accepted);
        EXPECT_EQ(Text(edits[0]), accepted);
    }
    // Both ends belong to the range, and each end must be a single character: "ab" as the start
    // gives an empty result.
    EXPECT_EQ(CmEdit::ExpandRange("a", "d"), "abcd");
    EXPECT_EQ(CmEdit::ExpandRange("ab", "d"), "");
}

TEST_F(MaskedEditTest, TypingAndKeysTable)
{
    struct Case {
        const char* initial;
        std::string script;
        std::string text;
        int current;
        const char* why;
    } cases[] = {
        {"", "12", "12:__:__", 3, "two digits jump the colon"},
        {"", "1a2", "12:__:__", 3, "letters are ignored"},
        {"", "123456", "12:34:56", 8, "the last digit leaves the caret after it"},
        {"", "1234567", "12:34:56", 8, "nothing goes past the end"},
        {"", "<", "__:__:__", 0, "Backspace at the first input position does nothing"},
        {"", "123<", "12:__:__", 3, "Backspace empties the position before and goes there"},
        {"", "12<<<", "__:__:__", 0, "Backspace over the colon"},
        {"123456", "ED", "12:34:56", 8, "Delete after the last input position does nothing"},
        {"123456", "HD", "_2:34:56", 1, "Delete empties the current position and moves on"},
        {"123456", "ELLL", "12:34:56", 4, "Left skips the colon"},
        {"123456", "HRR", "12:34:56", 3, "Right skips the colon"},
        {"123456", "ERH", "12:34:56", 0, "End, Right stays at the end, Home goes to the first input"},
    };
    for (const Case& c : cases) {
        CmEdit& edit = edits[0];
        // Setting the mask again resets both text and position, so no row depends on the one
        // before. In "12<<<" the two digits bring the position to 3, the first Backspace skips the
        // colon and empties 1, the second empties 0 and the third finds nothing before it.
        ASSERT_TRUE(edit.SetValidCharacters(kDurationMask, c.initial));
        Play(edit, c.script);
        EXPECT_EQ(Text(edit), c.text) << c.why;
        EXPECT_EQ(edit.GetCurrentPosition(), c.current) << c.why;
        // Equal start and end mean that nothing is selected and that the visible caret agrees with
        // the control's own position.
        EXPECT_EQ(Selection(edit), std::make_pair(c.current, c.current)) << c.why << ": the caret";
    }
}

TEST_F(MaskedEditTest, ASelectionAcrossAColonGoesBackToTheMaskBeforeTheDigit)
{
    CmEdit& edit = edits[0];
    ASSERT_TRUE(edit.SetValidCharacters(kDurationMask, "123456"));
    // Selects positions 1 to 3, which hold "2:3". Typing first puts the mask back there, giving
    // "1_:_4:56", then writes the 9 at position 1 and moves over the colon to 3.
    edit.SetSel(1, 4);
    Play(edit, "9");
    EXPECT_EQ(Text(edit), "19:_4:56");
    EXPECT_EQ(edit.GetCurrentPosition(), 3);
    edit.SetSel(0, 8);
    Play(edit, "D");
    EXPECT_EQ(Text(edit), "__:__:__") << "Delete on a selection restores the mask";
    EXPECT_EQ(edit.GetCurrentPosition(), 0);
}

TEST_F(MaskedEditTest, ShiftWithHomeAndEndSelects)
{
    CmEdit& edit = edits[0];
    ASSERT_TRUE(edit.SetValidCharacters(kDurationMask, "123456"));
    // A mask set with an initial text starts at the first input position, so three steps go 0, 1,
    // 3, 4.
    Play(edit, "RRR");
    ASSERT_EQ(edit.GetCurrentPosition(), 4);
    Play(edit, "SE");
    EXPECT_EQ(Selection(edit), std::make_pair(4, 8));
    EXPECT_EQ(edit.GetCurrentPosition(), 4) << "selecting leaves the current position";
    // Shift is still down from the previous script. The selection runs from the current position,
    // 4, back to 0 and does not extend the earlier one, which ended at 8.
    Play(edit, "H");
    EXPECT_EQ(Selection(edit), std::make_pair(0, 4));
    Play(edit, "sH");
    EXPECT_EQ(Selection(edit), std::make_pair(0, 0)) << "Shift released: Home moves again";
    EXPECT_FALSE(edit.IsShiftHeld());
}

TEST_F(MaskedEditTest, TabMovesOnAndPassesShiftToTheNextMaskedEdit)
{
    ASSERT_TRUE(edits[1].SetValidCharacters(kDurationMask, ""));
    ASSERT_TRUE(edits[0].SetValidCharacters(kDurationMask, ""));
    edits[0].SendMessage(WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(CWnd::GetFocus(), &edits[1]);
    EXPECT_FALSE(edits[1].IsShiftHeld());
    // This press goes to the second edit and is not released there. The first edit never receives
    // a Shift key message, so its held state below can only have come with the focus change.
    edits[1].SendMessage(WM_KEYDOWN, VK_SHIFT);
    edits[1].SendMessage(WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(CWnd::GetFocus(), &edits[0]) << "Shift+Tab goes back";
    EXPECT_TRUE(edits[0].IsShiftHeld()) << "the Shift still held goes with the focus";
    EXPECT_TRUE(edits[0].SendMessage(WM_CHAR, 9) == 0 && Text(edits[0]) == "__:__:__") << "a Tab character is ignored";
}

TEST_F(MaskedEditTest, TheTextReadBackFeedsBackUnchanged)
{
    CmEdit& edit = edits[0];
    ASSERT_TRUE(edit.SetValidCharacters(kDurationMask, ""));
    struct Case {
        const char* given;
        const char* shown;
        const char* why;
    } cases[] = {
        {"123456", "12:34:56", "without literals"},
        {"12:34:56", "12:34:56", "with literals: each colon is taken at its own place"},
        {"12:_3:4_", "12:_3:4_", "prompts stay empty positions"},
        {"12", "12:__:__", "a short text"},
        {"1x3456", "1_:34:56", "a character outside the set becomes the prompt"},
    };
    for (const Case& c : cases) {
        edit.SetText(c.given);
        EXPECT_EQ(Text(edit), c.shown) << c.why;
        // The second pass feeds in the displayed form, with its colons and prompts. Rows given
        // without literals thus cover both kinds of input: "1x3456" is shown as "1_:34:56", and
        // that text must come back the same.
        const std::string readBack = Text(edit);
        edit.SetText(readBack.c_str());
        EXPECT_EQ(Text(edit), c.shown) << c.why << ": round trip";
    }
}

TEST_F(MaskedEditTest, AClickOnALiteralPutsTheCaretOnTheNextInputPosition)
{
    CmEdit& edit = edits[0];
    ASSERT_TRUE(edit.SetValidCharacters(kDurationMask, "123456"));
    struct Case {
        int clickedAt;
        int current;
        const char* why;
    } cases[] = {{4, 4, "an input position"}, {2, 3, "the first colon"}, {5, 6, "the second colon"}};
    for (const Case& c : cases) {
        const CPoint at = edit.PosFromChar(UINT(c.clickedAt));
        // PosFromChar gives the character's upper left corner, so the small offset puts the click
        // inside it.
        const LPARAM point = MAKELPARAM(at.x + 1, at.y + 2);
        edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, point);
        edit.SendMessage(WM_LBUTTONUP, 0, point);
        EXPECT_EQ(edit.GetCurrentPosition(), c.current) << c.why;
        // The typed 9 stays in the text for the following rows, which does no harm since each row
        // looks at its own position.
        Play(edit, "9");
        EXPECT_EQ(Text(edit)[size_t(c.current)], '9') << c.why << ": typing goes there";
        // Moves the desktop's clock on, so that the next press is not taken with this one as a
        // double click.
        marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
    }
}
