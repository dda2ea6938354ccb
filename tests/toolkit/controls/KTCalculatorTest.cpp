#include <gtest/gtest.h>

#include "toolkit/controls/KTCalculator.h"

namespace {

TEST(KTCalculator, CommandNamesBothWays)
{
    struct Case {
        UINT id;
        const char* name;
    } const cases[] = {{1, "CE"}, {5, "M+"}, {12, "Sqrt"}, {16, "<-"}, {50, "Sin"}, {56, "10^x"}, {59, "Pi"}};
    for (const Case& c : cases) {
        EXPECT_EQ(CKTCalculator::GetCommandName(c.id), CString(c.name)) << c.id;
        EXPECT_EQ(CKTCalculator::FindCommandByName(c.name), c.id) << c.name;
    }
    EXPECT_EQ(CKTCalculator::FindCommandByName("sQRT"), 12u) << "case is ignored";
    EXPECT_TRUE(CKTCalculator::GetCommandName(17).IsEmpty());
    EXPECT_TRUE(CKTCalculator::GetCommandName(100).IsEmpty()) << "owner-defined keys have no name";
    EXPECT_EQ(CKTCalculator::FindCommandByName("Nope"), 0u);
    EXPECT_EQ(CKTCalculator::FindCommandByName(nullptr), 0u);
}

// Presses keys: typed characters as they stand, 's' the sign key, 'e' the
// clear-entry key.
void Press(CKTCalculator& calculator, const char* keys)
{
    for (const char* key = keys; *key != '\0'; ++key) {
        if (*key == 's') calculator.PressCommand(CKTCalculator::kSign);
        else if (*key == 'e') calculator.PressCommand(CKTCalculator::kClearEntry);
        else ASSERT_TRUE(calculator.PressChar(UINT(*key))) << *key;
    }
}

TEST(KTCalculator, TypedKeysCompute)
{
    struct Case {
        double start;
        const char* keys;
        const char* display;
        BOOL error;
    } const cases[] = {
        {0, "12+3=", "15", FALSE},
        {0, "2+3*4=", "20", FALSE},  // from left to right
        {0, "7/2=", "3.5", FALSE},
        {0, "5-8=", "-3", FALSE},
        {0, "1,5*2=", "3", FALSE},
        {0, "1.5.2", "1.52", FALSE},  // one point only
        {0, "3+-4=", "-1", FALSE},    // a second operation replaces the first
        {0, "007", "7", FALSE},
        {0, "123\b", "12", FALSE},
        {0, "5s", "-5", FALSE},
        {0, "5s+2=", "-3", FALSE},
        {0, "9+4e1=", "10", FALSE},
        {2.5, "*2=", "5", FALSE},
        {2.5, "", "2.5", FALSE},
        {2.5, "4", "4", FALSE},  // typing replaces the start value
        {0, "9/0=", "Error", TRUE},
        {0, "9/0=7+", "Error", TRUE},  // only clearing leaves the error
        {0, "9/0=C8", "8", FALSE},
        {0, "12+3C", "0", FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        CKTCalculator calculator(c.start, 0, nullptr);
        Press(calculator, c.keys);
        EXPECT_EQ(calculator.GetDisplayText(), CString(c.display));
        EXPECT_EQ(calculator.IsError(), c.error);
    }
    CKTCalculator calculator(0, 0, nullptr);
    EXPECT_FALSE(calculator.PressChar('x'));
    EXPECT_FALSE(calculator.PressCommand(12)) << "no square-root key on this calculator";
}

TEST(KTCalculator, DisplayFormatShowsValuesAndRefusesFormatsThatAreNoNumber)
{
    struct Case {
        const char* format;
        const char* display;
    } const cases[] = {
        {"%.2f", "1.50"},
        {"%.3e", "1.500e+00"},
        {"= %g %%", "= 1.5 %"},
        {"%.3lf", "1.500"}, // a double as well
        {"%.3Lf", "1.5"},   // a long double is not: the default
        {"%s", "1.5"},      // the default instead
        {"%d", "1.5"},
        {"%f %f", "1.5"},
        {"none", "1.5"},
        {"", "1.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        CKTCalculator calculator(1.5, 0, nullptr);
        calculator.SetDisplayFormat(c.format);
        EXPECT_EQ(calculator.GetDisplayText(), CString(c.display));
    }
    CKTCalculator calculator(0, 0, nullptr);
    calculator.SetDisplayFormat("%.2f");
    Press(calculator, "1.2");
    EXPECT_EQ(calculator.GetDisplayText(), CString("1.2")) << "what is being typed shows as typed";
    Press(calculator, "+1=");
    EXPECT_EQ(calculator.GetDisplayText(), CString("2.20"));
}

TEST(KTCalculator, ExtraKeysFollowTheBuiltInOnesOnARowOfTheirOwn)
{
    CKTCalculator calculator(0, 0, nullptr);
    const size_t builtIn = calculator.Keys().size();
    CStringList texts;
    texts.AddTail("Tax");
    CList<UINT, UINT> commands;
    commands.AddTail(100);
    commands.AddTail(101);
    calculator.SetExtraCommandTexts(texts);
    calculator.SetExtraCommands(commands);
    const auto& keys = calculator.Keys();
    ASSERT_EQ(keys.size(), builtIn + 2);
    EXPECT_EQ(keys[builtIn].text, CString("Tax"));
    EXPECT_EQ(keys[builtIn + 1].text, CString("101")) << "a key without a caption shows its id";
    EXPECT_TRUE(keys[builtIn].extra);
    EXPECT_EQ(keys[builtIn].rect.left, keys[0].rect.left);
    EXPECT_GT(keys[builtIn].rect.top, keys[builtIn - 1].rect.top);
    EXPECT_EQ(calculator.HitTest(keys[builtIn + 1].rect.CenterPoint()), int(builtIn + 1));
    EXPECT_EQ(calculator.HitTest(calculator.GetDisplayRect().CenterPoint()), -1);
    const CSize size = calculator.CalcSize();
    EXPECT_GT(size.cy, keys.back().rect.bottom);
    EXPECT_GT(size.cx, calculator.GetDisplayRect().right);
}

}  // namespace
