// The masked edit: typing into a template, deleting within runs, moving
// over groups, the text messages, cut, clear and paste refusals, and the
// mended classification, short masks and valid-character checks.
#include <gtest/gtest.h>

#include <afx.h>

#include <cstring>
#include <memory>
#include <string>

#include "ControlsTestSupport.h"
#include "platform/base/Sound.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/user/Clipboard.h"
#include "platform/user/Inject.h"
#include "toolkit/controls/KTMaskEdit.h"
#include "toolkit/core/KTGlobalUtils.h"

namespace {

using controls_test::Stage;
using marlevo::testkit::PumpAppUntilIdle;

// The template and the mask below pair up index by index: literals at 0, 4, 5 and 9 face a space
// in the mask, and the blanks at 1-3, 6-8 and 10-13 face a D. The caret numbers in the telephone
// tests are counted on this layout, so changing either string shifts them.
constexpr const char* kPhoneTemplate = "(___) ___-____";
constexpr const char* kPhoneMask = " DDD  DDD DDDD";
constexpr int kMaskEditTolerance = 2;

// The count runs from the last ClearRecordedSounds, so beeps add up across the steps of a test
// unless it clears them in between.
int Beeps()
{
    int count = 0;
    for (const SoundRecord& record : RecordedSounds()) count += record.beep ? 1 : 0;
    return count;
}

class KTMaskEditTest : public ::testing::Test {
protected:
    void SetUp() override { ClearRecordedSounds(); }
    void TearDown() override { marlevo::user::ResetInputState(); }

    // Replaces the fixture's control, which deletes the one made before; a reference from an
    // earlier call must not be used after the next one. The mask is enabled before the window
    // exists, focus is given so that injected keys arrive here, and the sounds are cleared last so
    // that nothing from the setup is counted.
    CKTMaskEdit& Make(LPCSTR mask, LPCSTR inputTemplate, LPCSTR valid = nullptr, DWORD style = 0)
    {
        edit = std::make_unique<CKTMaskEdit>();
        edit->EnableMask(mask, inputTemplate, '_', valid);
        EXPECT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | style, CRect(10, 10, 210, 34),
                                 &stage.Parent(), 300));
        edit->SendMessage(WM_SETFONT, WPARAM(globalUtils.GetDefaultGuiFont(stage.Parent().GetSafeHwnd()).GetSafeHandle()));
        edit->SetFocus();
        PumpAppUntilIdle();
        ClearRecordedSounds();
        return *edit;
    }
    // Reads the text behind the control's back. The control answers WM_GETTEXT itself, by default
    // with the input characters alone, so the message goes straight to the window procedure of the
    // system EDIT class. Comparing this with GetStoredText shows whether the window and the
    // control's own copy agree.
    std::string Shown()
    {
        // What the standard edit under the control holds.
        WNDCLASSA standard{};
        ::GetClassInfoA(nullptr, "EDIT", &standard);
        char buffer[256] = {};
        ::CallWindowProcA(standard.lpfnWndProc, edit->GetSafeHwnd(), WM_GETTEXT, sizeof buffer, LPARAM(buffer));
        return buffer;
    }
    // With one argument this sets a bare caret. The default end is -2 because -1 already has a
    // meaning for an edit selection: up to the end of the text.
    void Caret(int start, int end = -2)
    {
        edit->SetSel(start, end == -2 ? start : end);
    }
    // Equal numbers mean a bare caret; otherwise the end is one past the last selected character.
    std::pair<int, int> Selection()
    {
        int start = 0, end = 0;
        edit->GetSel(start, end);
        return {start, end};
    }

    // Declared before the edit so that it is destroyed after it: the parent window must outlive
    // its child.
    Stage stage{96, 300, 80};
    std::unique_ptr<CKTMaskEdit> edit;
};

}  // namespace

TEST_F(KTMaskEditTest, TheTelephoneTemplateFillsItsGroupsAndSkipsTheLiterals)
{
    CKTMaskEdit& phone = Make(kPhoneMask, kPhoneTemplate);
    EXPECT_EQ(Shown(), kPhoneTemplate) << "the template until a text is set";
    // Position 0 is the opening bracket, so the first blank is at 1. Ten digits then fill 1-3, 6-8
    // and 10-13, with no key typed for the bracket, the space or the dash.
    Caret(1);
    marlevo::testkit::TypeText("5551234567");
    PumpAppUntilIdle();
    EXPECT_STREQ(phone.GetStoredText(), "(555) 123-4567");
    EXPECT_EQ(Shown(), "(555) 123-4567");
    EXPECT_EQ(Beeps(), 0);
    // Position 6 holds the 1 of 123 and takes digits, so the x must leave the text as it is.
    Caret(6);
    marlevo::testkit::TypeText("x");
    PumpAppUntilIdle();
    EXPECT_EQ(Beeps(), 1) << "a letter beeps";
    EXPECT_STREQ(phone.GetStoredText(), "(555) 123-4567");

    // Backspace at the start of the second group only moves the caret.
    Caret(6);
    marlevo::testkit::PressKey(VK_BACK);
    PumpAppUntilIdle();
    // Position 4 is just behind the last digit of the first group. The caret steps back over the
    // bracket and space, and no digit is deleted.
    EXPECT_EQ(Selection(), std::make_pair(4, 4));
    EXPECT_STREQ(phone.GetStoredText(), "(555) 123-4567");
}

// Deleting closes the gap from the same run and refills the run's end with blanks. In 123abc under
// DDDCCC, Backspace at 2 removes the 2, the 3 moves to index 1 and index 2 becomes a blank, giving
// 13_abc; the letters stay at 3-5 because a shift across the border would put a letter under a D.
TEST_F(KTMaskEditTest, DeletingShiftsOnlyARunOfEqualMaskCharacters)
{
    const struct Row {
        const char* why;
        BYTE key;
        int start, end;
        const char* after;
        int caret;
    } rows[] = {
        {"Backspace inside the digit run", VK_BACK, 2, 2, "13_abc", 1},
        {"Delete inside the digit run", VK_DELETE, 0, 0, "23_abc", 0},
        {"Backspace over a selection in the letter run", VK_BACK, 3, 5, "123c__", 3},
        {"a selection across two runs beeps", VK_DELETE, 2, 4, "123abc", 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        CKTMaskEdit& e = Make("DDDCCC", "______");
        // The rows start from a full text, so the test stops here if the mask refuses it.
        ASSERT_TRUE(e.SetValue("123abc"));
        e.SetWindowText("123abc");
        Caret(row.start, row.end);
        marlevo::testkit::PressKey(row.key);
        PumpAppUntilIdle();
        EXPECT_STREQ(e.GetStoredText(), row.after);
        EXPECT_EQ(Shown(), row.after);
        EXPECT_EQ(Selection().first, row.caret);
        e.DestroyWindow();
    }
}

TEST_F(KTMaskEditTest, MaskCharactersTable)
{
    const struct Row {
        char mask;
        char character;
        bool accepted;
    } rows[] = {
        {'D', '7', true}, {'D', ' ', false}, {'d', ' ', true},  {'d', 'x', false}, {'C', 'x', true},
        {'C', '1', false}, {'c', ' ', true}, {'A', '9', true},  {'A', '-', false}, {'a', ' ', true},
        {'+', '-', true}, {'+', '1', false}, {'*', '#', true}, {'*', '\t', false}, {'?', '1', false},
    };
    // No window is created: the classification is asked of the bare object.
    CKTMaskEdit e;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(1, row.mask) + " with '" + std::string(1, row.character) + "'");
        // The result is a BOOL, so it is compared with FALSE and not with TRUE; another nonzero
        // value would also mean accepted.
        EXPECT_EQ(e.IsMaskedChar(row.character, row.mask) != FALSE, row.accepted);
    }
}

// As caret positions the groups run 1-4, 6-9 and 10-14, the second number being the place behind
// the last digit. Right at 4 therefore lands on 6, past the bracket and the space, and Ctrl+Right
// from 1 selects 6 to 9.
TEST_F(KTMaskEditTest, MovingOverGroupsTable)
{
    CKTMaskEdit& phone = Make(kPhoneMask, kPhoneTemplate);
    phone.SetWindowText("(555) 123-4567");
    const struct Row {
        const char* why;
        int start, end;
        UINT modifiers;
        BYTE key;
        std::pair<int, int> selection;
        int beeps;
    } rows[] = {
        {"Home: the start of the group", 8, 8, 0, VK_HOME, {6, 6}, 0},
        {"End: the end of the group", 2, 2, 0, VK_END, {4, 4}, 0},
        {"Right at a group end jumps to the next group", 4, 4, 0, VK_RIGHT, {6, 6}, 0},
        {"Left at a group start jumps to the previous group's end", 6, 6, 0, VK_LEFT, {4, 4}, 0},
        {"Left at the first group's start beeps", 1, 1, 0, VK_LEFT, {1, 1}, 1},
        {"Right at the last group's end beeps", 14, 14, 0, VK_RIGHT, {14, 14}, 1},
        {"Ctrl+Right selects the next group", 1, 1, marlevo::testkit::kChordControl, VK_RIGHT, {6, 9}, 0},
        {"Ctrl+Left selects the previous group", 7, 7, marlevo::testkit::kChordControl, VK_LEFT, {1, 4}, 0},
        {"Shift+Right stops at the group end", 3, 4, marlevo::testkit::kChordShift, VK_RIGHT, {3, 4}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // One control serves the whole table, so both the sounds and the selection are set afresh
        // for the row.
        ClearRecordedSounds();
        Caret(row.start, row.end);
        if (row.modifiers != 0) marlevo::testkit::PressChord(row.modifiers, row.key);
        else marlevo::testkit::PressKey(row.key);
        PumpAppUntilIdle();
        EXPECT_EQ(Selection(), row.selection);
        EXPECT_EQ(Beeps(), row.beeps);
    }
}

TEST_F(KTMaskEditTest, CaseStylesAndSpaces)
{
    const struct Row {
        const char* why;
        const char* mask;
        DWORD style;
        const char* typed;
        const char* stored;
        int beeps;
    } rows[] = {
        {"upper case", "CCC", ES_UPPERCASE, "abc", "ABC", 0},
        {"lower case", "CCC", ES_LOWERCASE, "ABC", "abc", 0},
        {"d takes a space", "ddd", 0, "1 2", "1 2", 0},
        {"D does not", "DDD", 0, "1 2", "12_", 1},
    };
    // In the last row the 1 goes to index 0, the space is refused with a beep and the caret stays
    // at 1, so the 2 lands there and the third position remains blank: 12_.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        CKTMaskEdit& e = Make(row.mask, "___", nullptr, row.style);
        Caret(0);
        marlevo::testkit::TypeText(row.typed);
        PumpAppUntilIdle();
        EXPECT_STREQ(e.GetStoredText(), row.stored);
        EXPECT_EQ(Beeps(), row.beeps);
        e.DestroyWindow();
    }
}

TEST_F(KTMaskEditTest, TextMessagesAndRefusals)
{
    CKTMaskEdit& phone = Make(kPhoneMask, kPhoneTemplate);
    EXPECT_TRUE(phone.SendMessage(WM_SETTEXT, 0, LPARAM("(555) 123-4567")));
    char buffer[64] = {};
    EXPECT_EQ(phone.SendMessage(WM_GETTEXT, sizeof buffer, LPARAM(buffer)), 10);
    EXPECT_STREQ(buffer, "5551234567") << "input characters only, by default";
    EXPECT_EQ(phone.SendMessage(WM_GETTEXTLENGTH), 10);
    // Room for four bytes holds three characters and the terminating null; the returned length
    // leaves the null out.
    EXPECT_EQ(phone.SendMessage(WM_GETTEXT, 4, LPARAM(buffer)), 3);
    EXPECT_STREQ(buffer, "555");
    EXPECT_EQ(phone.SendMessage(WM_GETTEXT, 0, LPARAM(buffer)), 0);
    // A size beyond the int range is room enough, never a short or negative one.
    for (const WPARAM size : {WPARAM(1) << 31, (WPARAM(1) << 32) + 4}) {
        // Cut down to a 32-bit int, the first size would be negative and the second would be 4,
        // which would return 3 characters as above. The ten digits and their null still fit the
        // real 64-byte buffer.
        EXPECT_EQ(phone.SendMessage(WM_GETTEXT, size, LPARAM(buffer)), 10);
        EXPECT_STREQ(buffer, "5551234567");
    }
    // With the flag off the literals are returned too: ten digits and four literals make 14.
    phone.m_bGetMaskedCharsOnly = FALSE;
    EXPECT_EQ(phone.SendMessage(WM_GETTEXT, sizeof buffer, LPARAM(buffer)), 14);
    EXPECT_STREQ(buffer, "(555) 123-4567");

    // Refusals leave text and selection exactly as they were.
    Caret(2, 3);
    // The text starts with a 5 where the template has its opening bracket.
    EXPECT_FALSE(phone.SendMessage(WM_SETTEXT, 0, LPARAM("555-123-4567")));
    EXPECT_STREQ(phone.GetStoredText(), "(555) 123-4567");
    ::OpenClipboard(phone.GetSafeHwnd());
    ::EmptyClipboard();
    // The clipboard needs movable memory, and the block belongs to the system once
    // SetClipboardData succeeds, so it is not freed here. Four bytes are three characters and the
    // null.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(::GlobalLock(memory), "ab!", 4);
    ::GlobalUnlock(memory);
    ::SetClipboardData(CF_TEXT, memory);
    ::CloseClipboard();
    ClearRecordedSounds();
    // The selection covers two digit positions, where the pasted letters cannot go. It must still
    // be 6 to 8 after the refusal.
    Caret(6, 8);
    phone.SendMessage(WM_PASTE);
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(Shown(), "(555) 123-4567");
    EXPECT_EQ(Selection(), std::make_pair(6, 8));
    // Positions 3 to 6 are a digit, the bracket, the space and a digit of the next group.
    Caret(3, 7);
    phone.SendMessage(WM_CUT);
    // The total since the last clearing: one beep from the paste and one from the cut.
    EXPECT_EQ(Beeps(), 2) << "a cut across a literal does not fit";
    EXPECT_STREQ(phone.GetStoredText(), "(555) 123-4567");
    EXPECT_EQ(Shown(), "(555) 123-4567");
    ::OpenClipboard(nullptr);
    ::EmptyClipboard();  // the cut text is the clipboard's until then
    ::CloseClipboard();
}

TEST_F(KTMaskEditTest, TheMends)
{
    // A mask shorter than its template: positions past its end take nothing.
    CKTMaskEdit& shortMask = Make("DD", "____");
    EXPECT_TRUE(shortMask.CheckChar('1', 1));
    // The mask covers positions 0 and 1, so 2 is the first one past its end although the template
    // still has a blank there.
    EXPECT_FALSE(shortMask.CheckChar('1', 2));
    EXPECT_FALSE(shortMask.SetValue("1234"));
    Caret(0);
    marlevo::testkit::TypeText("123");
    PumpAppUntilIdle();
    EXPECT_STREQ(shortMask.GetStoredText(), "12__");

    // Bytes of a multi-byte character are classified unsigned and refused
    // whole, even by the any-printable mask.
    CKTMaskEdit& any = Make("***", "___");
    // These two bytes are one character in UTF-8. As signed chars they are -61 and -87, outside
    // what the C character functions accept.
    EXPECT_FALSE(any.SetValue("\xC3\xA9"));
    for (char byte : {'\xC3', '\xA9', '\xFF'})
        for (char mask : {'D', 'd', 'C', 'c', 'A', 'a', '+', '*'}) EXPECT_FALSE(any.IsMaskedChar(byte, mask));

    // The valid set applies to each placed character, texts without
    // literals and pastes included.
    CKTMaskEdit& hex = Make("AAAA", "____", "0123456789ABCDEF");
    EXPECT_TRUE(hex.SetValue("12AF"));
    // The mask A takes letters, so the Z is turned down by the valid set and not by the mask. A
    // refused value must leave 12AF stored.
    EXPECT_FALSE(hex.SetValue("12AZ", FALSE));
    EXPECT_FALSE(hex.SetValue("ZZ", TRUE));
    EXPECT_STREQ(hex.GetStoredText(), "12AF");
}

TEST_F(KTMaskEditTest, Golden)
{
    CKTMaskEdit& phone = Make(kPhoneMask, kPhoneTemplate);
    // Blanks are allowed in a set text, so the picture shows a half-filled number.
    phone.SetWindowText("(555) 12_-____");
    ::SetFocus(nullptr);
    PumpAppUntilIdle();
    // The border lies outside the client area and is repainted only because RDW_FRAME is given.
    phone.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
    auto screen = controls_test::ScreenOf(phone);
    const char* name = "mask_edit";
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*screen, controls_test::Golden(name), kMaskEditTolerance, name));
}
