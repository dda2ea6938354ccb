// The calculator as a control of its own: the key sequences of its
// immediate-execution arithmetic, the keyboard, the grid, the place-holder,
// the saved state, accessibility and the status prompt.
#include <gtest/gtest.h>

#include <afx.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/AfxMsg.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/EdgeValues.h"
#include "platform/testkit/InputScript.h"
#include "tests/platform/ArchiveBytes.h"
#include "tests/toolkit/controls/ControlsTestSupport.h"
#include "toolkit/controls/KTCalculator.h"
#include "toolkit/controls/KTCalculatorButton.h"
#include "toolkit/controls/KTCalculatorDisplay.h"
#include "toolkit/controls/KTCalculatorPopup.h"
#include "toolkit/core/KTAccessibility.h"
#include "platform/afxdlg/CDialog.h"
#include "res/app/resource.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/ribbon/elements/KTRibbonComboBox.h"

// Puts CKTCalculator through its paces and checks the display text, value, memory, key rectangles,
// archive bytes, accessibility answers and status prompts that result. The fixture makes a
// calculator on a Stage and adds ten further keys; tests that need another size, parent or
// constructor build their own. Input takes two roads: Press looks a key up and hands it straight
// to OnSendCommand, while Type and the click tests inject input that reaches the calculator
// through its window. Injected input needs the focus or a screen point, and the queue must be
// pumped before the result is read.
HINSTANCE MarlevoResources_controltests();

namespace {

using marlevo::testkit::PumpAppUntilIdle;
namespace input = marlevo::testkit;

constexpr UINT kCalculatorId = 500;

// A parent that keeps the status prompts its bars send.
class PromptParent : public CWnd {
public:
    // Holds the prompts in order of arrival. The prompt test clears it just before its click, so
    // that front() is the first prompt the click caused.
    std::vector<UINT> prompts;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Noted before the base class sees the message, so the record does not depend on how the
        // base handles it.
        if (message == WM_SETMESSAGESTRING) prompts.push_back(UINT(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A calculator that keeps the owner keys it hears.
class RecordingCalculator : public CKTCalculator {
public:
    // Owner keys are numbered from 100 in the order of their labels, so with the labels "&Tax" and
    // "Net" a press of each leaves 100 and 101 here.
    std::vector<UINT> userCommands;
    // The base is not called: in these tests the command ends in the vector.
    void OnUserCommand(UINT command) override { userCommands.push_back(command); }
};

// Gives the calculator the additional keys 50 to 59.
void AddScientificKeys(CKTCalculator& calculator)
{
    CList<UINT, UINT> commands;
    // Both ends are included, which gives ten keys. With the display, the backspace key and the 25
    // standard keys that makes 37 buttons, 35 of them in a grid of seven rows.
    for (UINT id = CKTCalculator::kSin; id <= CKTCalculator::kPi; ++id) commands.AddTail(id);
    calculator.SetExtraCommands(commands);
}

void SetLabels(CKTCalculator& calculator, std::initializer_list<const char*> texts)
{
    // The order of the texts matters, because the first label gets command 100, the next 101, and
    // so on. An "&" stays part of the button's text and marks its keyboard letter.
    CStringList list;
    for (const char* text : texts) list.AddTail(text);
    calculator.SetExtraCommandTexts(list);
}

// Presses keys by their names, separated by spaces ("1 2 + 3 ="): digits
// and the command names.
void Press(CKTCalculator& calculator, const char* keys)
{
    // Splitting at white space makes every word one key, so twelve is written "1 2". The word "12"
    // would be taken for a name, match no command, and fail the assertion below unless an owner
    // key had that label.
    std::istringstream words(keys);
    std::string word;
    while (words >> word) {
        int index = -1;
        if (word.size() == 1 && word[0] >= '0' && word[0] <= '9') {
            // Digit keys carry no command of their own, so they are looked up with command 0 and
            // the digit's value.
            index = calculator.FindKey(0, word[0] - '0');
        } else {
            // An unknown name yields 0, which no named command uses. That is what lets the code
            // below tell an owner key from a known command that has no key in this grid; the
            // latter keeps -1 and fails.
            const UINT command = CKTCalculator::FindCommandByName(word.c_str());
            index = command != 0 ? calculator.FindKey(command) : -1;
            if (index < 0 && command == 0) {  // an owner key, by its label
                // The whole text is compared, the "&" included, so a test presses the Tax key as
                // "&Tax". The first match ends the search.
                for (int at = 0; at < calculator.GetCount() && index < 0; ++at)
                    if (calculator.GetButton(at)->m_strText == word.c_str()) index = at;
            }
        }
        // A fatal assertion in a helper leaves only the helper: the remaining words are not
        // pressed, but the calling test goes on to its own checks.
        ASSERT_GE(index, 0) << word;
        // Calls the handler directly, without focus, mouse or message queue, so a test may read
        // the display right after Press without pumping.
        calculator.OnSendCommand(calculator.KeyAt(index));
    }
}

class CalculatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(calculator.Create(&stage.Parent(), stage.ScaledRect(10, 10, 210, 230), kCalculatorId));
        // The further keys are added once the window exists, so each fixture test starts with 37
        // buttons.
        AddScientificKeys(calculator);
        PumpAppUntilIdle();
    }
    // Takes the window down while the stage that holds its parent is still alive.
    void TearDown() override { calculator.DestroyWindow(); }

    // Declared ahead of the calculator, because members are destroyed in reverse order and the
    // parent has to outlive its child.
    controls_test::Stage stage{96, 420, 320};
    RecordingCalculator calculator;
};

TEST(KTCalculatorNames, CommandNamesBothWays)
{
    // A sample of ids from the standard keys and from the additional range 50 to 59, each checked
    // from id to name and back.
    struct Case {
        UINT id;
        const char* name;
    } const cases[] = {{1, "CE"}, {5, "M+"}, {12, "Sqrt"}, {16, "<-"}, {50, "Sin"}, {56, "10^x"}, {59, "Pi"}};
    for (const Case& c : cases) {
        EXPECT_EQ(CKTCalculator::GetCommandName(c.id), CString(c.name)) << c.id;
        EXPECT_EQ(CKTCalculator::FindCommandByName(c.name), c.id) << c.name;
    }
    EXPECT_EQ(CKTCalculator::FindCommandByName("sQRT"), 12u) << "case is ignored";
    // An id that falls between the two ranges has no name.
    EXPECT_TRUE(CKTCalculator::GetCommandName(17).IsEmpty());
    EXPECT_TRUE(CKTCalculator::GetCommandName(100).IsEmpty()) << "owner-defined keys have no name";
    // Press relies on this 0 to decide that a word may be an owner key's label.
    EXPECT_EQ(CKTCalculator::FindCommandByName("Nope"), 0u);
    EXPECT_EQ(CKTCalculator::FindCommandByName(nullptr), 0u);
}

TEST_F(CalculatorTest, KeySequencesComputeAtOnce)
{
    // The display expected once all the keys of the step are pressed. Steps of one case build on
    // each other: after "1 2 + 3 =" shows 15, a lone "=" adds the kept 3 again and shows 18.
    struct Step {
        const char* keys;
        const char* display;
    };
    // Some results need a word. In "2 0 0 + 5 %" the percentage is taken of the first operand, 200
    // * 5 / 100 = 10, whereas "5 0 %" has no first operand and gives 0. The double sum of 0.1 and
    // 0.2 is 0.30000000000000004, which fifteen significant digits turn into 0.3. After an error
    // further digits and operators are ignored until CE or C, so "7 + 2" still shows "Error".
    struct Case {
        std::vector<Step> steps;
    } const cases[] = {
        {{{"1 2 + 3 =", "15"}, {"=", "18"}}},  // "=" repeats the last operation
        {{{"8 - 3 =", "5"}, {"=", "2"}}},      // repeated with the operands' order kept
        {{{"8 / 2 =", "4"}, {"=", "2"}}},
        {{{"2 + * 3 =", "6"}}},                 // a second operator replaces the first
        {{{"5 0 %", "0"}}},                     // no first operand: 0
        {{{"2 0 0 + 5 %", "10"}}},
        {{{"1 / 0 =", "Error"}, {"7 + 2", "Error"}, {"CE", "0"}, {"4 2", "42"}}},
        {{{"1 / 0 =", "Error"}, {"C", "0"}, {"3 =", "3"}}},
        {{{"0 . .", "0."}, {"<-", "0"}}},
        {{{"0 . 1 + 0 . 2 =", "0.3"}}},
        {{{"1 2 3 <- <-", "1"}, {"<- <-", "0"}}},
        {{{"9 +/-", "-9"}, {"+ 4 =", "-5"}}},
        {{{"4 Sqrt", "2"}, {"+/- Sqrt", "Error"}}},
        {{{"0 1/x", "Error"}}},
        {{{"4 1/x", "0.25"}}},
        {{{"0 Sin", "0"}}},
        {{{"0 Cos", "1"}}},
        {{{"0 Tan", "0"}}},
        {{{"3 X^2", "9"}}},
        {{{"2 X^3", "8"}}},
        {{{"0 Exp", "1"}}},
        {{{"3 10^x", "1000"}}},
        {{{"1 Ln", "0"}, {"0 Ln", "Error"}}},
        {{{"1 0 0 Log", "2"}, {"C 0 Log", "Error"}}},
        {{{"Pi", "3.14159265358979"}}},                  // fifteen significant digits
        {{{"1 . 1 * 3 =", "3.3"}}},                      // not 3.3000000000000003
        {{{"2 / 3 =", "0.666666666666667"}}},            // rounded at the fifteenth digit
        {{{"0 . 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9", "0.99999999999999999"}}},  // typed text is shown as typed
        {{{"0 . 1 + 0 . 2 =", "0.3"}, {"+/-", "-0.3"}}},
        {{{"9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 =", "1000000000000000000"}}},  // an integer keeps its digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps.front().keys);
        // Clears the number, the pending operation and any error left by the case before. C leaves
        // the memory alone, which does no harm here since these cases use no memory key.
        Press(calculator, "C");
        for (const Step& step : c.steps) {
            Press(calculator, step.keys);
            EXPECT_EQ(calculator.GetDisplayText(), CString(step.display)) << step.keys;
            // The text is held twice, by the calculator and by its display button, and the two
            // must agree after every step.
            EXPECT_EQ(calculator.Display()->m_strText, CString(step.display)) << "the display key shows it";
        }
    }
}

TEST_F(CalculatorTest, MemoryKeysAndTheirIndicator)
{
    // M+ first works out 2 + 3, shows 5 and adds that to the memory, but keeps the + and its
    // operand 2. The "=" that follows therefore computes 2 + 5 = 7.
    Press(calculator, "2 + 3 M+");
    EXPECT_EQ(calculator.GetDisplayText(), CString("5"));
    EXPECT_EQ(calculator.GetMemory(), 5.0);
    EXPECT_TRUE(calculator.Display()->memorySet) << "M shown";
    Press(calculator, "=");
    EXPECT_EQ(calculator.GetDisplayText(), CString("7")) << "the pending + stayed";
    Press(calculator, "MR");
    EXPECT_EQ(calculator.GetDisplayText(), CString("5"));
    // MC empties the memory and puts out the indicator, and a later MR brings back 0.
    Press(calculator, "MC");
    EXPECT_FALSE(calculator.Display()->memorySet);
    Press(calculator, "MR");
    EXPECT_EQ(calculator.GetDisplayText(), CString("0")) << "MR after MC";
}

// A recalled value is a number of its own: a digit after it starts a new
// number and "<-" does not edit its printed form.
TEST_F(CalculatorTest, MemoryRecallStartsANewNumber)
{
    // The value is chosen for its exponent form. C clears the display but not the memory, so MR
    // can replace the typed 12 with 1e23.
    calculator.SetValue(1e23);
    Press(calculator, "M+ C 1 2 MR");
    EXPECT_EQ(calculator.GetDisplayText(), CString("1.000000e+23"));
    // Taking the last character off the text "1.000000e+23" would leave "1.000000e+2", which reads
    // as 100. Backspace must therefore leave a recalled value alone.
    Press(calculator, "<-");
    EXPECT_EQ(calculator.GetDisplayText(), CString("1.000000e+23")) << "not 100";
    // Neighbouring doubles near 1e23 lie millions apart, so adding 1 does not change the value.
    // The check shows that the full recalled number went into the sum.
    Press(calculator, "+ 1 =");
    EXPECT_EQ(calculator.GetDisplayText(), CString("1.000000e+23"));
    // MR replaces the typed 4, and the 7 replaces the recalled value instead of being appended to
    // it.
    Press(calculator, "C 4 MR 7");
    EXPECT_EQ(calculator.GetDisplayText(), CString("7"));
}

// A sum past the largest double shows the error at once and leaves the
// memory as it was; a typed number too long for a double is an error too,
// never an infinity kept or stored.
TEST_F(CalculatorTest, MemoryAndTypedNumbersPastTheLargestDoubleAreErrors)
{
    // One such value fits in a double, whose largest is about 1.8e308; the second M+ would make
    // 2e308, which does not.
    calculator.SetValue(1e308);
    Press(calculator, "M+");
    EXPECT_EQ(calculator.GetMemory(), 1e308);
    Press(calculator, "M+");
    EXPECT_EQ(calculator.GetDisplayText(), CString("Error")) << "the overflowing sum";
    EXPECT_EQ(calculator.GetMemory(), 1e308) << "the memory keeps its value";
    // C takes the error away, and MR then proves that the memory still holds the first sum.
    Press(calculator, "C MR");
    EXPECT_EQ(calculator.GetDisplayText(), CString("1.000000e+308"));

    Press(calculator, "C MC");
    std::string digits;
    // The blank after each 9 is needed because Press splits its text into words. The number comes
    // to about 1e320, beyond the range of a double.
    for (int i = 0; i < 320; ++i) digits += "9 ";
    Press(calculator, digits.c_str());
    EXPECT_EQ(calculator.GetDisplayText(), CString("Error")) << "320 nines are no double";
    Press(calculator, "M+");
    EXPECT_EQ(calculator.GetMemory(), 0.0) << "nothing stored";
    EXPECT_FALSE(calculator.Display()->memorySet);
    // CE is enough to leave the error state: the digits after it start a normal number.
    Press(calculator, "CE 4 2");
    EXPECT_EQ(calculator.GetDisplayText(), CString("42")) << "CE leaves the error";

    namespace edge = marlevo::testkit::edge;
    for (const auto& value : edge::kNotFinite) {
        SCOPED_TRACE(value.name);
        // The first C clears the error left by the previous round, then the memory is emptied and
        // set to exactly 5. The last C resets the display only, so any change of that 5 must come
        // from the M+ below.
        Press(calculator, "C MC 5 M+ C");
        // Here the bad value comes in through SetValue instead of typed digits, and it has to end
        // in the same error state.
        calculator.SetValue(value.value);
        EXPECT_EQ(calculator.GetDisplayText(), CString("Error"));
        Press(calculator, "M+");
        EXPECT_EQ(calculator.GetMemory(), 5.0) << "an error adds nothing to the memory";
    }
}

TEST_F(CalculatorTest, OwnerKeysCompleteTheOperationAndReachTheHook)
{
    SetLabels(calculator, {"&Tax", "Net"});
    // The owner key finishes the pending addition before the hook hears of it, so the display
    // shows 5 and not the typed 3.
    Press(calculator, "2 + 3 &Tax");
    EXPECT_EQ(calculator.GetDisplayText(), CString("5"));
    ASSERT_EQ(calculator.userCommands.size(), 1u);
    EXPECT_EQ(calculator.userCommands[0], 100u);
    Press(calculator, "Net 4");
    EXPECT_EQ(calculator.userCommands.back(), 101u);
    EXPECT_EQ(calculator.GetDisplayText(), CString("4")) << "an owner key starts a new number";
}

// A ribbon combo box that keeps the owner keys it hears.
class NotedCombo : public CKTRibbonComboBox {
public:
    NotedCombo() : CKTRibbonComboBox(1, TRUE, -1) {}
    std::vector<UINT> userCommands;
    // Records the command without calling the base, and has no use for the calculator that sent
    // it.
    void OnCalculatorUserCommand(CKTCalculator*, UINT command) override { userCommands.push_back(command); }
};

TEST(KTCalculatorOwners, ARibbonComboBoxTakesTheResultAndHearsItsOwnerKeys)
{
    controls_test::Stage stage(96, 420, 320);
    NotedCombo combo;
    // The same number as the calculator's starting value. An owner key that wrongly handed over
    // its result would turn it into 5.
    combo.SetEditText("2");
    // the popup the calculator sits in: "=" closes it
    CWnd holder;
    // Only the window is closed by "=". The CWnd object lives on the stack, so its handle can
    // still be asked about at the end of the test.
    ASSERT_TRUE(holder.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300),
                                &stage.Parent(), 700));
    // The first argument is the starting value, so "+ 3" goes on from 2 and gives 5, and "* 4 ="
    // then gives 20.
    CKTCalculator calculator(2, 77, &combo);
    ASSERT_TRUE(calculator.Create(&holder, CRect(10, 10, 210, 230), kCalculatorId));
    AddScientificKeys(calculator);
    SetLabels(calculator, {"&Tax"});
    Press(calculator, "+ 3 &Tax");
    EXPECT_EQ(combo.userCommands, std::vector<UINT>{100}) << "the owner key reaches the box's hook";
    EXPECT_EQ(combo.GetEditText(), CString("2")) << "an owner key hands no result";
    Press(calculator, "* 4 =");
    EXPECT_EQ(combo.GetEditText(), CString("20")) << "\"=\" writes the value into the box's edit";
    // The queue is run before the window is tested, so that a close still waiting there is carried
    // out. Neither window is destroyed by hand below, since the holder's closing takes its child
    // along.
    PumpAppUntilIdle();
    EXPECT_FALSE(::IsWindow(holder.m_hWnd)) << "and closes the popup";
}

TEST_F(CalculatorTest, LargeValuesTakeTheExponentFormAndFormatsAreChecked)
{
    // The switch to the exponent form lies somewhere above 1e22: that value is still written out
    // in full, while 1e23 is not.
    calculator.SetValue(1e23);
    EXPECT_EQ(calculator.GetDisplayText(), CString("1.000000e+23"));
    calculator.SetValue(1e22);
    EXPECT_EQ(calculator.GetDisplayText(), CString("10000000000000000000000")) << "the display format";
    // Zeros at the end of a decimal part are cut, so "%.2f" turns 1.5 into "1.50" and shows "1.5",
    // and 100 goes from "100.00" to "100". The cut applies only where there is a decimal point, or
    // "100" from "%g" would shrink to "1". "%.0f" rounds 1.5 to "2".
    struct Case {
        const char* format;
        const char* shown;  // 1.5 and 100
        const char* hundred;
    } const cases[] = {
        {"%.2f", "1.5", "100"},
        {"%.3lf", "1.5", "100"},
        {"%g", "1.5", "100"},             // no point: the integer keeps its zeros
        {"%.0f", "2", "100"},
        {"%.2e", "1.50e+00", "1.00e+02"},  // an exponent keeps its digits
        {"%s", "1.5", "100"},              // refused: "%.16lf" stays
        {"%d", "1.5", "100"},
        {"%f %f", "1.5", "100"},
        {"%.3Lf", "1.5", "100"},
        {"", "1.5", "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // Setting a valid format first gives every round the same start. A refused format then
        // shows itself by leaving "%.16lf" in force instead of the one from the previous round.
        calculator.SetDisplayFormat("%.16lf");
        calculator.SetDisplayFormat(c.format);
        calculator.SetValue(1.5);
        EXPECT_EQ(calculator.GetDisplayText(), CString(c.shown));
        calculator.SetValue(100);
        EXPECT_EQ(calculator.GetDisplayText(), CString(c.hundred));
    }
    calculator.SetDisplayFormat("%s");
    EXPECT_EQ(calculator.GetDisplayFormat(), CString("%.16lf"));
}

// Keys typed on the focused calculator: '^' holds Ctrl for the next key,
// '~' Ctrl and Alt, '!' Ctrl and Shift; {RET}, {BS}, {DEL}, {ESC}, {F9}.
void Type(const char* script)
{
    struct Named {
        const char* name;
        BYTE key;
    } const named[] = {{"{RET}", VK_RETURN}, {"{BS}", VK_BACK}, {"{DEL}", VK_DELETE}, {"{ESC}", VK_ESCAPE},
                       {"{F9}", VK_F9}};
    // The loop has no step of its own; each branch moves p past what it used: two characters for a
    // chord, the whole name for a brace, one for plain text. A brace must open one of the names in
    // the table, as only a match moves p on.
    for (const char* p = script; *p != '\0';) {
        if (*p == '^' || *p == '~' || *p == '!') {
            // Ctrl is part of all three marks; '~' adds Alt and '!' adds Shift.
            const UINT modifiers = input::kChordControl | (*p == '~'   ? input::kChordAlt
                                                           : *p == '!' ? input::kChordShift
                                                                       : 0u);
            // The character after the mark is used as a virtual key code. Letter keys have the
            // codes of their capitals, so scripts write "^P" and not "^p".
            input::PressChord(modifiers, BYTE(p[1]));
            p += 2;
        } else if (*p == '{') {
            for (const Named& n : named)
                if (std::strncmp(p, n.name, std::strlen(n.name)) == 0) {
                    input::PressKey(n.key);
                    p += std::strlen(n.name);
                    break;
                }
        } else {
            input::TypeText(std::string(1, *p));
            ++p;
        }
        // Lets the calculator deal with each key before the next one is sent.
        PumpAppUntilIdle();
    }
}

TEST_F(CalculatorTest, KeyboardTable)
{
    // Both the display and the memory are compared, as some keys change just one of them. In
    // "5^P^L" the memory returns to 0 while the display keeps 5; in "5^P0~R" the chord must do
    // nothing, so the display keeps the typed 0 and the memory its 5. "12+3{ESC}4=" shows 4
    // because Esc also drops the pending 12 +.
    struct Case {
        const char* script;
        const char* display;
        double memory;
    } const cases[] = {
        {"12+3=", "15", 0},
        {"12+3{RET}", "15", 0},
        {"9{F9}", "-9", 0},
        {"12{BS}", "1", 0},
        {"12+{DEL}", "0", 0},
        {"12+3{ESC}4=", "4", 0},  // Esc clears all without an owner
        {"4@", "2", 0},
        {"4r", "0.25", 0},
        {"4R", "0.25", 0},
        {"1,5+1=", "2.5", 0},
        {"200+5%", "10", 0},
        {"5^P", "5", 5},     // M+
        {"5^P0^R", "5", 5},  // MR
        {"5^P^L", "5", 0},   // MC
        {"5^P0~R", "0", 5},  // Ctrl with Alt: nothing
        {"5^P0!R", "0", 5},  // Ctrl with Shift: nothing
        {"3^G", "1000", 0},  // 10^x
        {"2#", "8", 0},
        {"3q", "9", 0},
        {"3Q", "9", 0},
        {"0o", "1", 0},
        {"0x", "1", 0},
        {"1n", "0", 0},
        {"100l", "2", 0},
        {"p", "3.14159265358979", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Resets by direct key presses, so the starting state does not rest on the keyboard
        // handling under test. MC is needed because C would leave a stored 5 for the next script.
        Press(calculator, "C MC");
        // Injected keys go to the window with the focus, so this has to come before Type.
        calculator.SetFocus();
        Type(c.script);
        EXPECT_EQ(calculator.GetDisplayText(), CString(c.display));
        EXPECT_EQ(calculator.GetMemory(), c.memory);
    }
}

TEST_F(CalculatorTest, ATypedKeyIsDrawnPressedUntilTheTimer)
{
    calculator.SetFocus();
    input::TypeText("7");
    PumpAppUntilIdle();
    const int seven = calculator.FindKey(0, 7);
    EXPECT_NE(calculator.GetButton(seven)->GetStyle() & CKTToolbarButton::kPressed, 0u);
    // Sent before any time has passed on the test desktop, so the release of the 7 seen below
    // comes from the second key and not from the timer.
    input::TypeText("8");
    PumpAppUntilIdle();
    EXPECT_EQ(calculator.GetButton(seven)->GetStyle() & CKTToolbarButton::kPressed, 0u) << "the next key releases it";
    // Moves the test desktop's clock instead of waiting in real time. The pump after it delivers
    // the timer that releases the 8.
    marlevo::testkit::HeadlessDesktop::AdvanceTime(150);
    PumpAppUntilIdle();
    EXPECT_EQ(calculator.GetButton(calculator.FindKey(0, 8))->GetStyle() & CKTToolbarButton::kPressed, 0u);
}

TEST_F(CalculatorTest, ClickedKeysCompute)
{
    for (const char* word : {"7", "*", "6", "="}) {
        int index = -1;
        // The search starts at 1 to leave out the display at index 0, whose text can be the same
        // as a digit key's.
        for (int at = 1; at < calculator.GetCount(); ++at)
            if (calculator.GetButton(at)->m_strText == word) index = at;
        ASSERT_GE(index, 0) << word;
        // Button rectangles are in the calculator's client coordinates but clicks are injected at
        // screen points, hence the conversion.
        CPoint point = calculator.GetButton(index)->Rect().CenterPoint();
        calculator.ClientToScreen(&point);
        input::ClickAt(point);
        PumpAppUntilIdle();
    }
    EXPECT_EQ(calculator.GetDisplayText(), CString("42"));
    EXPECT_EQ(CWnd::GetFocus(), &calculator) << "a click gives the calculator the keys";
}

TEST(KTCalculatorLayout, MarginsCellsRowsAndTheBackspaceKey)
{
    // The sizes sit on both sides of a limit: 150 by 150 gets margin 3, and one pixel less in
    // either direction brings it down to 1. The display and backspace stand outside the grid, so
    // 28 buttons leave 26 keys for five columns, which takes six rows.
    struct Case {
        CSize size;
        int ownerKeys;
        int margin;
        int rows;
    } const cases[] = {
        {{150, 150}, 0, 3, 5}, {{149, 200}, 0, 1, 5}, {{200, 149}, 0, 1, 5},
        {{100, 100}, 0, 1, 5},  // cells stay 25 wide and high: the grid overflows
        {{200, 240}, 3, 3, 6},  // 30 buttons: six rows
        {{200, 240}, 1, 3, 6},  // 28 buttons: the integer part of 6.1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.cx << "x" << c.size.cy << " owner keys " << c.ownerKeys);
        // A new stage and calculator for each size, so that no layout is left over from the case
        // before.
        controls_test::Stage stage(96, 400, 400);
        CKTCalculator calculator;
        ASSERT_TRUE(calculator.Create(&stage.Parent(), CRect(CPoint(5, 5), c.size), kCalculatorId));
        CStringList labels;
        for (int i = 0; i < c.ownerKeys; ++i) labels.AddTail("K");
        if (c.ownerKeys > 0) calculator.SetExtraCommandTexts(labels);
        EXPECT_EQ(calculator.GetRowCount(), c.rows);
        EXPECT_EQ(calculator.GetHorzMargin(), c.margin);
        EXPECT_EQ(calculator.GetVertMargin(), c.margin);
        const int m = c.margin;
        // Index 0 is the display and 1 the backspace key, so the grid starts at 2.
        const CRect first = calculator.GetButton(2)->Rect();  // MC, the first grid cell
        // One margin belongs to the window's edge and one to the cell itself.
        EXPECT_EQ(first.left, 2 * m);
        // A button is drawn one margin inside its cell on each side, so the cell size is found by
        // adding two margins back.
        const int cellWidth = first.Width() + 2 * m, cellHeight = first.Height() + 2 * m;
        // At width 150 with margin 3 a cell is (150 - 6) / 5 = 28 wide. At width 100 with margin 1
        // the share would be 98 / 5 = 19, so the minimum of 25 applies.
        EXPECT_EQ(cellWidth, std::max(25, (c.size.cx - 2 * m) / 5));
        EXPECT_GE(cellHeight, 25);
        for (int index = 3; index < calculator.GetCount(); ++index) {
            const CRect key = calculator.GetButton(index)->Rect();
            EXPECT_EQ(key.Width(), first.Width()) << index;
            EXPECT_EQ(key.Height(), first.Height()) << index;
        }
        // The backspace key stands in the display's row but takes its left and right edges from
        // the last grid column, where CE is.
        const CRect backspace = calculator.GetButton(1)->Rect();
        const CRect clearEntry = calculator.GetButton(calculator.FindKey(CKTCalculator::kClearEntry))->Rect();
        EXPECT_EQ(backspace.left, clearEntry.left) << "lined up with the last column";
        EXPECT_EQ(backspace.right, clearEntry.right);
        // The gap is made of the display's margin and the backspace key's margin.
        EXPECT_EQ(calculator.GetDisplayRect().right, backspace.left - 2 * m);
        EXPECT_EQ(calculator.GetDisplayRect(), calculator.Display()->Rect());
        EXPECT_LE(calculator.GetDisplayRect().bottom + m, first.top);
        calculator.DestroyWindow();
    }
}

TEST(KTCalculatorLayout, CalcSizeHoldsTheGridAndNothingForNoKeys)
{
    controls_test::Stage stage(96, 400, 400);
    CKTCalculator calculator;
    ASSERT_TRUE(calculator.Create(&stage.Parent(), CRect(5, 5, 205, 205), kCalculatorId));
    const CSize size = calculator.CalcSize();
    // The control is 200 by 200, so the margin is 3 on either side and what remains must divide
    // evenly among the five columns.
    EXPECT_EQ((size.cx - 2 * 3) % 5, 0) << "five equal columns and the margins";
    // A key at least 25 wide plus 3 on both sides makes a cell of 31 or more.
    EXPECT_GE((size.cx - 6) / 5, 31) << "at least 25 plus the margins";
    // Gives the window the size it asked for; every button must then fit in the client area.
    calculator.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
    PumpAppUntilIdle();
    CRect client;
    calculator.GetClientRect(client);
    for (int index = 0; index < calculator.GetCount(); ++index) {
        CRect key = calculator.GetButton(index)->Rect();
        // A rectangle's right and bottom edges lie just outside it, so the last point inside is
        // one less in each direction.
        EXPECT_TRUE(client.PtInRect(key.TopLeft()) && client.PtInRect(key.BottomRight() - CSize(1, 1))) << index;
    }
    // The ten further keys raise the grid from 25 keys to 35, that is from five rows to seven.
    AddScientificKeys(calculator);
    EXPECT_GT(calculator.CalcSize().cy, size.cy) << "seven rows are higher";
    calculator.RemoveAllButtons();
    EXPECT_EQ(calculator.CalcSize(), CSize(0, 0));
    calculator.DestroyWindow();
}

TEST(KTCalculatorWindow, AChildControlAndOneInPlaceOfAPlaceHolder)
{
    controls_test::Stage stage(96, 400, 400);
    CKTCalculator child;
    ASSERT_TRUE(child.Create(&stage.Parent(), CRect(10, 20, 190, 220), kCalculatorId));
    CRect rect;
    child.GetWindowRect(rect);
    // GetWindowRect answers in screen coordinates, while the rectangle given to Create was
    // relative to the parent.
    stage.Parent().ScreenToClient(rect);
    EXPECT_EQ(rect, CRect(10, 20, 190, 220));
    EXPECT_EQ(child.GetStyle() & (WS_CHILD | WS_VISIBLE | WS_POPUP), DWORD(WS_CHILD | WS_VISIBLE));
    EXPECT_EQ(child.GetDlgCtrlID(), int(kCalculatorId));
    EXPECT_EQ(child.GetCommandId(), kCalculatorId);
    EXPECT_EQ(child.GetOwner(), &stage.Parent());
    EXPECT_EQ(child.GetBarStyle() & 0x00400F00u, 0u) << "no border, no gripper";
    EXPECT_EQ(child.GetCount(), 27) << "display, backspace, 25 keys";

    CStatic placeHolder;
    ASSERT_TRUE(placeHolder.Create("", WS_CHILD | WS_VISIBLE, CRect(200, 30, 380, 250), &stage.Parent(), 601));
    CKTCalculator replacing;
    // The new control takes over the rectangle and the id 601 of the static control and adds the
    // border asked for. The checks below confirm each of these, and that the id now leads to the
    // calculator.
    CWnd* made = SubstituteDlgControl(&stage.Parent(), 601, 0, WS_BORDER, TRUE, nullptr, replacing);
    ASSERT_EQ(made, &replacing);
    replacing.GetWindowRect(rect);
    stage.Parent().ScreenToClient(rect);
    EXPECT_EQ(rect, CRect(200, 30, 380, 250));
    EXPECT_NE(replacing.GetStyle() & WS_BORDER, 0u) << "the requested style bits";
    EXPECT_EQ(replacing.GetDlgCtrlID(), 601);
    EXPECT_EQ(stage.Parent().GetDlgItem(601), &replacing) << "the place-holder went";
    replacing.DestroyWindow();
    child.DestroyWindow();
}

// In a dialog the calculator draws with the base look unless it takes the
// look's style; a typed key works there as anywhere.
TEST(KTCalculatorWindow, AChildControlOfADialog)
{
    controls_test::Stage stage(96, 400, 400);
    CDialog dialog;
    // The dialog template is in the test's own resource module, so that handle is set just for
    // Create and the previous one is put back for the code that follows.
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(MarlevoResources_controltests());
    ASSERT_TRUE(dialog.Create(IDD_LOGIN, &stage.Parent()));
    AfxSetResourceHandle(previous);
    CKTCalculator calculator;
    ASSERT_TRUE(calculator.Create(&dialog, CRect(5, 5, 185, 205), kCalculatorId));
    EXPECT_TRUE(calculator.IsInDialog());
    EXPECT_TRUE(calculator.UsesPlainLook()) << "a dialog control without the look's style";
    // The same calculator changes its look while it exists; being in a dialog only decides where
    // it starts.
    calculator.SetVisualManagerStyle(TRUE);
    EXPECT_FALSE(calculator.UsesPlainLook());
    EXPECT_EQ(calculator.GetOwner(), &dialog);
    calculator.SetFocus();
    input::TypeText("7*6=");
    PumpAppUntilIdle();
    EXPECT_EQ(calculator.GetDisplayText(), CString("42"));
    calculator.DestroyWindow();
    dialog.DestroyWindow();
}

TEST(KTCalculatorWindow, TheSavedStateKeepsTheKeys)
{
    controls_test::Stage stage(96, 400, 400);
    CKTCalculator source;
    ASSERT_TRUE(source.Create(&stage.Parent(), CRect(5, 5, 205, 245), kCalculatorId));
    SetLabels(source, {"&Net", "Tax", "VAT"});
    // SerializeState serves both directions, with the archive deciding between writing and
    // reading. The bytes go through memory, not a file.
    const archive_bytes::Bytes bytes = archive_bytes::Store([&](CArchive& archive) { source.SerializeState(archive); });
    CKTCalculator loaded;
    // A different id, because both calculators are children of the same parent.
    ASSERT_TRUE(loaded.Create(&stage.Parent(), CRect(210, 5, 410, 245), kCalculatorId + 1));
    // The loading side gets the same labels first, so that its owner keys exist on both sides of
    // the load.
    SetLabels(loaded, {"&Net", "Tax", "VAT"});
    archive_bytes::Load(bytes, [&](CArchive& archive) { EXPECT_TRUE(loaded.SerializeState(archive)); });
    ASSERT_EQ(loaded.GetCount(), source.GetCount());
    for (int index = 0; index < loaded.GetCount(); ++index) {
        EXPECT_EQ(loaded.GetButton(index)->m_strText, source.GetButton(index)->m_strText) << index;
        // KeyAt gives null for the display at index 0 and a key for every other index. Buttons
        // that came back from the archive as another type would fail here.
        EXPECT_NE(loaded.KeyAt(index) == nullptr, index != 0) << "keys again after the load" << index;
    }
    EXPECT_EQ(loaded.GetRowCount(), 6);
    // The owner keys are the last three buttons, so of 30 the first label, "&Net", is at index 27.
    const int net = loaded.GetCount() - 3;
    EXPECT_EQ(loaded.KeyAt(net)->key1, 'N') << "the & key";
    EXPECT_EQ(loaded.KeyAt(net)->keyCommand, 100u);
    EXPECT_FALSE(loaded.GetButton(3)->Rect().IsRectEmpty()) << "laid out";
    loaded.DestroyWindow();
    source.DestroyWindow();
}

TEST(KTCalculatorWindow, TheTornOffBarCopiesTheState)
{
    controls_test::Stage stage(96, 600, 400);
    // Allocated with new because a frame window deletes itself when its window is destroyed; there
    // is no delete for it at the end, unlike for the bar.
    CFrameWnd* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 400)));
    // The first argument is the starting value 2, which the first M+ below puts into the memory.
    CKTCalculatorPopup popup(2, 0, static_cast<CKTEdit*>(nullptr));
    CKTCalculator& source = popup.GetCalculator();
    ASSERT_TRUE(source.CreateToolBar(&stage.Parent(), WS_CHILD | WS_VISIBLE, 1));
    source.SetWindowPos(nullptr, 0, 0, 200, 240, SWP_NOZORDER);
    SetLabels(source, {"Tax"});
    AddScientificKeys(source);
    // Leaves something in every part of the state: memory 2, pending operand 2 with its +, and the
    // current number 5. The bar must show all three, so a copy of the display alone would not
    // pass.
    Press(source, "M+ 2 + 5");
    auto* bar = dynamic_cast<CKTCalculator*>(popup.CreateTearOffBar(frame, 0xE900, "Sums"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetValue(), 5.0);
    EXPECT_EQ(bar->GetPreviousValue(), 2.0) << "the pending operand";
    EXPECT_EQ(bar->GetMemory(), 2.0);
    EXPECT_EQ(bar->GetDisplayText(), CString("5"));
    EXPECT_EQ(bar->GetExtraCommands().GetCount(), 10);
    EXPECT_EQ(bar->GetExtraCommandTexts().GetHead(), CString("Tax"));
    EXPECT_EQ(bar->GetCount(), source.GetCount()) << "the same keys";
    EXPECT_EQ(bar->GetCommandId(), 1u) << "the popup calculator's control id";
    CString title;
    bar->GetWindowText(title);
    EXPECT_EQ(title, CString("Sums"));
    EXPECT_EQ(bar->GetBarStyle() & (CBRS_TOOLTIPS | CBRS_FLYBY), DWORD(CBRS_TOOLTIPS | CBRS_FLYBY));
    source.DestroyWindow();
    // The torn-off bar belongs to the test, which destroys its window first and then deletes the
    // object.
    bar->DestroyWindow();
    delete bar;
    frame->DestroyWindow();
}

// The name, value and help queries have the same signature, so a pointer to the member lets one
// helper read them all and turn the answer into a CString.
CString AccText(HRESULT (CKTCalculator::*query)(VARIANT, BSTR*), CKTCalculator& calculator, LONG child)
{
    VARIANT id;
    id.vt = VT_I4;
    id.lVal = child;
    // Starting from null keeps the copy loop and SysFreeString harmless when a query gives no
    // text. The string belongs to the caller, which is why it is freed here.
    BSTR text = nullptr;
    EXPECT_EQ((calculator.*query)(id, &text), S_OK);
    CString result;
    for (const OLECHAR* at = text; at != nullptr && *at != 0; ++at) result += char(*at);
    ::SysFreeString(text);
    return result;
}

TEST_F(CalculatorTest, AccessibilityOfTheCalculatorItsKeysAndItsDisplay)
{
    calculator.SetValue(1.5);
    EXPECT_EQ(AccText(&CKTCalculator::get_accName, calculator, CHILDID_SELF), CString("Calculator"));
    // The spoken value keeps all sixteen decimals of "%.16lf", while the display button further
    // down reports the trimmed "1.5".
    EXPECT_EQ(AccText(&CKTCalculator::get_accValue, calculator, CHILDID_SELF), CString("1.5000000000000000"))
        << "the display format, untrimmed";
    EXPECT_EQ(AccText(&CKTCalculator::get_accHelp, calculator, CHILDID_SELF), CString("Calculator"));
    calculator.SetWindowText("Sums");
    EXPECT_EQ(AccText(&CKTCalculator::get_accName, calculator, CHILDID_SELF), CString("Sums"));
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT state;
    // Moves the focus away first, so the two states can be compared: gaining the focus adds 0x4 to
    // the calculator's state and changes nothing else.
    stage.Parent().SetFocus();
    ASSERT_EQ(calculator.get_accState(self, &state), S_OK);
    EXPECT_EQ(state.lVal, 0x100100);
    calculator.SetFocus();
    ASSERT_EQ(calculator.get_accState(self, &state), S_OK);
    EXPECT_EQ(state.lVal, 0x100104);

    CKTAccessibilityData display;
    ASSERT_TRUE(calculator.Display()->FillAccData(&calculator, display));
    EXPECT_EQ(display.m_nAccRole, 42);
    EXPECT_EQ(display.m_strAccName, CString("CalcEditbox"));
    EXPECT_EQ(display.m_strAccValue, CString("1.5"));
    EXPECT_EQ(display.m_strAccDefAction, CString("Edit"));
    EXPECT_EQ(display.m_bAccState, 0x100004);
    CKTAccessibilityData key;
    CCalculatorButton* seven = calculator.KeyAt(calculator.FindKey(0, 7));
    ASSERT_TRUE(seven->FillAccData(&calculator, key));
    EXPECT_EQ(key.m_strAccName, CString("7"));
    EXPECT_NE(key.m_bAccState & 0x4, 0) << "focusable while not pressed";
}

TEST(KTCalculatorWindow, TheStatusPromptNamesTheCommandOrTheIdleText)
{
    controls_test::Stage stage(96, 400, 400);
    // A real command is passed on as the prompt's id, while 0xFFFFFFFF stands for having none and
    // leads to the idle text 0xE001.
    for (const UINT command : {UINT(0x8123), 0xFFFFFFFFu}) {
        PromptParent parent;
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "prompts", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300),
                                    nullptr, 0));
        CKTCalculator calculator(0, command, static_cast<CKTEdit*>(nullptr));
        ASSERT_TRUE(calculator.CreateToolBar(&parent, WS_CHILD | WS_VISIBLE, 7));
        // Makes the recording parent the owner as well, so that prompts sent to either one are
        // caught.
        calculator.SetOwner(&parent);
        calculator.SetWindowPos(nullptr, 0, 0, 200, 240, SWP_NOZORDER);
        PumpAppUntilIdle();
        // Drops whatever arrived while the bar was being set up, leaving only the prompts of the
        // click.
        parent.prompts.clear();
        CPoint point = calculator.GetButton(calculator.FindKey(0, 5))->Rect().CenterPoint();
        calculator.ClientToScreen(&point);
        input::ClickAt(point);
        PumpAppUntilIdle();
        ASSERT_FALSE(parent.prompts.empty());
        EXPECT_EQ(parent.prompts.front(), command == 0xFFFFFFFFu ? 0xE001u : command);
        // The calculator's window goes before its parent's, and both go before the next round
        // builds a new pair.
        calculator.DestroyWindow();
        parent.DestroyWindow();
    }
}

}  // namespace
