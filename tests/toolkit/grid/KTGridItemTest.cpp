// Cell values: their texts by type, strict parsing of typed text, value
// coercion, the label cache, merged cells and the item kinds' state.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "GridFixtures.h"
#include "toolkit/grid/KTGridCheckItem.h"
#include "toolkit/grid/KTGridColorItem.h"
#include "toolkit/grid/KTGridDateTimeItem.h"
#include "toolkit/grid/KTGridMergedCells.h"

using namespace gridtest;

namespace {

// Drives grid cell items through typed VARIANT values and reads back the label, the value or the
// item's state. The type an item already holds decides how typed text is parsed and how new values
// are converted, so tests seed a value first and call ResetItem before changing type. Some items
// stand alone; others sit in a small grid, because the boolean texts, button widths and merged
// blocks depend on it. Grid-backed tests add the columns before creating the row.
VARIANT Typed(VARTYPE type)
{
    // The caller fills in the payload afterwards. The types requested here are numbers, booleans,
    // dates and VT_EMPTY, none of which own memory, so the result needs no VariantClear.
    VARIANT v;
    VariantInit(&v);
    v.vt = type;
    return v;
}

TEST(GridItemFormat, TextPerType)
{
    CKTGridCtrl grid;
    AddColumns(grid, {"A"});
    CKTGridRow* row = grid.CreateRow(1);
    grid.AppendRow(row, FALSE);
    CKTGridItem* item = row->GetItem(0);

    struct Case {
        const char* why;
        VARIANT value;
        const char* text;
    };
    std::vector<Case> cases;
    // The variant is stored as a plain struct copy, so v can be refilled for the next case. A
    // string variant copied this way shares its buffer with the original.
    auto add = [&](const char* why, VARIANT v, const char* text) { cases.push_back({why, v, text}); };
    VARIANT v = Typed(VT_R8);
    v.dblVal = 3;
    add("R8 3 with two decimals", v, "3.00");
    v = Typed(VT_R4);
    v.fltVal = 0.5f;
    add("R4 0.5 with two decimals", v, "0.50");
    v = Typed(VT_BOOL);
    // VARIANT_TRUE is -1, not 1, so the constant matters here.
    v.boolVal = VARIANT_TRUE;
    add("boolean: the grid's TRUE text", v, "Yes");
    v.boolVal = VARIANT_FALSE;
    add("boolean: the grid's FALSE text", v, "No");
    v = Typed(VT_I8);
    v.llVal = LLONG_MIN;
    add("I8 smallest", v, "-9223372036854775808");
    v = Typed(VT_UI8);
    v.ullVal = ULLONG_MAX;
    add("UI8 largest", v, "18446744073709551615");
    v = Typed(VT_I2);
    v.iVal = -32768;
    add("I2", v, "-32768");
    v = Typed(VT_UI1);
    v.bVal = 255;
    add("UI1", v, "255");
    v = Typed(VT_I1);
    v.cVal = -128;
    add("I1 smallest: typed text takes the type, so the cell shows it", v, "-128");
    v = Typed(VT_DATE);
    // DATE counts days from 30 December 1899: 45292 is the day and the .5 is half of it, hence
    // 12:00:00 PM.
    v.date = 45292.5;  // 1 January 2024, noon
    add("a date in the fixed en-US test locale", v, "1/1/2024 12:00:00 PM");
    add("empty", Typed(VT_EMPTY), "");
    VARIANT s;
    VariantInit(&s);
    // The literal is split after \x9F because a hex escape takes in the hex digits that follow,
    // and the letter e would be read as part of it.
    VariantSetUtf8(&s, "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC");
    add("a non-ASCII string", s, "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC");

    // Both texts belong to the grid, not to the item, and must be in place before the loop below
    // reads the labels of the boolean cases.
    grid.m_strTrue = "Yes";
    grid.m_strFalse = "No";
    for (Case& c : cases) {
        // Without the reset the item would keep the type of the case before and SetValue would
        // convert to it: the R4 case, for example, would arrive as an R8.
        item->ResetItem();
        item->SetValue(c.value, FALSE);
        EXPECT_STREQ(item->GetLabel().GetString(), c.text) << c.why;
    }
    // The string's copy in cases points to the same buffer, so it is freed once, here, after the
    // loop has finished with it.
    VariantClear(&s);
}

TEST(GridItemParse, StrictByType)
{
    // Each case starts from an item holding 7 in the given type. A refused text must leave that 7,
    // shown as "7" for integers and "7.00" for floating types; a null shown skips the label check,
    // as for the date.
    struct Case {
        const char* why;
        VARTYPE type;
        const char* text;
        BOOL ok;
        const char* shown;  // the label afterwards ("7" kept on a refusal of a number)
    } cases[] = {
        {"I4 valid with blanks", VT_I4, "  -42 ", TRUE, "-42"},
        {"I4 empty refused", VT_I4, "", FALSE, "7"},
        {"I4 garbage", VT_I4, "abc", FALSE, "7"},
        {"I4 trailing letters", VT_I4, "12abc", FALSE, "7"},
        {"I4 beyond 32 bits", VT_I4, "2147483648", FALSE, "7"},
        {"I2 70000 out of range", VT_I2, "70000", FALSE, "7"},
        {"I2 smallest", VT_I2, "-32768", TRUE, "-32768"},
        {"UI1 300 out of range", VT_UI1, "300", FALSE, "7"},
        {"UI2 -1 not wrapped", VT_UI2, "-1", FALSE, "7"},
        {"UI4 largest", VT_UI4, "4294967295", TRUE, "4294967295"},
        {"UI4 -1 not wrapped", VT_UI4, "-1", FALSE, "7"},
        {"I8 smallest", VT_I8, "-9223372036854775808", TRUE, "-9223372036854775808"},
        {"I8 overflow", VT_I8, "9223372036854775808", FALSE, "7"},
        {"UI8 largest", VT_UI8, "18446744073709551615", TRUE, "18446744073709551615"},
        {"UI8 overflow", VT_UI8, "18446744073709551616", FALSE, "7"},
        {"UI8 negative", VT_UI8, "-5", FALSE, "7"},
        {"R8 valid", VT_R8, "2.5", TRUE, "2.50"},
        {"R8 empty is 0", VT_R8, "", TRUE, "0.00"},
        {"R8 garbage", VT_R8, "1.5x", FALSE, "7.00"},
        {"R8 overflow", VT_R8, "1e400", FALSE, "7.00"},
        {"R4 beyond float", VT_R4, "1e39", FALSE, "7.00"},
        {"R4 valid", VT_R4, "-0.25", TRUE, "-0.25"},
        {"date not parsed", VT_DATE, "1/1/2024", FALSE, nullptr},
        {"I1 smallest", VT_I1, "-128", TRUE, "-128"},
        {"I1 128 out of range", VT_I1, "128", FALSE, "7"},
        {"R8 sub-normal taken", VT_R8, "1e-320", TRUE, "0.00"},
        {"R8 below the smallest sub-normal: 0", VT_R8, "1e-400", TRUE, "0.00"},
        {"R4 sub-normal of the float taken", VT_R4, "1e-40", TRUE, "0.00"},
        {"R8 hexadecimal refused", VT_R8, "0x10", FALSE, "7.00"},
        {"R8 hexadecimal with an exponent refused", VT_R8, "0x1p4", FALSE, "7.00"},
        {"R8 infinity refused", VT_R8, "inf", FALSE, "7.00"},
        {"R8 not a number refused", VT_R8, "nan", FALSE, "7.00"},
        {"R8 negative exponent", VT_R8, "-25e-1", TRUE, "-2.50"},
    };
    CKTGridItem item;
    for (const Case& c : cases) {
        item.ResetItem();
        VARIANT seven = Typed(VT_I4);
        seven.lVal = 7;
        VARIANT typed;
        VariantInit(&typed);
        // Converting one I4 seven gives a starting value of the right type for each case, which
        // saves a separate payload assignment per type.
        ASSERT_EQ(VariantChangeType(&typed, &seven, 0, c.type), S_OK) << c.why;
        item.SetValue(typed, FALSE);
        EXPECT_EQ(item.ParseText(c.text), c.ok) << c.why;
        // The type has to survive an accepted text as well as a refused one; parsing may change
        // the value but not turn, say, a UI1 cell into an I4.
        EXPECT_EQ(item.GetValue().vt, c.type) << c.why;
        if (c.shown != nullptr) EXPECT_STREQ(item.GetLabel().GetString(), c.shown) << c.why;
    }
}

// Sub-normal values keep their value; nothing is rounded to 0 on the way.
TEST(GridItemParse, SubNormalValuesKeepTheirValue)
{
    CKTGridItem item;
    VARIANT r8 = Typed(VT_R8);
    // The 1 is there to make the item an R8 and to differ from the result. The smallest normal
    // double is about 2.2e-308, so 1e-320 can be held only as a sub-normal.
    r8.dblVal = 1;
    item.SetValue(r8, FALSE);
    ASSERT_TRUE(item.ParseText("1e-320"));
    // The label cannot show this, as two decimals print such a value as 0.00, so the stored number
    // itself is examined.
    EXPECT_GT(item.GetValue().dblVal, 0.0);
    EXPECT_EQ(std::fpclassify(item.GetValue().dblVal), FP_SUBNORMAL);
    VARIANT r4 = Typed(VT_R4);
    r4.fltVal = 1;
    // Still typed R8, the item would convert the float to a double, in which -1e-40 is an ordinary
    // normal number. The reset lets it become an R4, where values below about 1.2e-38 are
    // sub-normal.
    item.ResetItem();
    item.SetValue(r4, FALSE);
    ASSERT_TRUE(item.ParseText("-1e-40"));
    EXPECT_LT(item.GetValue().fltVal, 0.0f);
    EXPECT_EQ(std::fpclassify(item.GetValue().fltVal), FP_SUBNORMAL);
}

TEST(GridItemParse, BooleansAndStrings)
{
    // A boolean is parsed by comparing with the grid's TRUE text, so this item needs a grid. The
    // comparison is case-sensitive: "True" matches, while "true" counts as other text and is
    // accepted as FALSE.
    CKTGridCtrl grid;
    AddColumns(grid, {"A"});
    CKTGridRow* row = grid.CreateRow(1);
    grid.AppendRow(row, FALSE);
    CKTGridItem* item = row->GetItem(0);
    VARIANT b = Typed(VT_BOOL);
    b.boolVal = VARIANT_FALSE;
    item->SetValue(b, FALSE);
    EXPECT_TRUE(item->ParseText("True"));
    EXPECT_EQ(item->GetValue().boolVal, VARIANT_TRUE);
    EXPECT_TRUE(item->ParseText("true")) << "any other text is FALSE";
    EXPECT_EQ(item->GetValue().boolVal, VARIANT_FALSE);
    grid.m_strTrue.Empty();
    EXPECT_FALSE(item->ParseText("True")) << "no TRUE text: refused, nothing raised";
    EXPECT_EQ(item->GetValue().boolVal, VARIANT_FALSE);

    Value text;
    MakeText(text, "x");
    // Resetting drops the boolean type; the "x" then makes this a string item, for which ParseText
    // keeps even the outer blanks.
    item->ResetItem();
    item->SetValue(text, FALSE);
    EXPECT_TRUE(item->ParseText(" spaced "));
    EXPECT_STREQ(item->GetLabel().GetString(), " spaced ") << "a string takes the text as it is";
}

TEST(GridItemValue, SetValueCoercesToTheItemType)
{
    CKTGridItem item;
    Value n, digits, letters;
    MakeI4(n, 1);
    MakeText(digits, "12");
    MakeText(letters, "twelve");
    // The first value fixes the type as I4. From then on "12" is converted to the number 12, and
    // "twelve", which has no conversion, leaves the old value standing.
    item.SetValue(n, FALSE);
    item.SetValue(digits, FALSE);
    EXPECT_EQ(item.GetValue().vt, VT_I4);
    EXPECT_EQ(item.GetValue().lVal, 12);
    item.SetValue(letters, FALSE);
    EXPECT_EQ(item.GetValue().lVal, 12) << "letters change nothing";
    // AssignValue follows the same conversion but reports the outcome: TRUE for the digits, FALSE
    // for the letters with the 12 kept.
    EXPECT_TRUE(item.AssignValue(digits));
    EXPECT_FALSE(item.AssignValue(letters));
    EXPECT_EQ(item.GetValue().lVal, 12);
}

TEST(GridItemValue, LabelRecomputedOnlyWhenDirty)
{
    CKTGridItem item;
    Value n;
    MakeI4(n, 5);
    item.SetValue(n, FALSE);
    // Reading the label computes the text and clears the dirty mark, so the next read can be
    // served from the cache.
    EXPECT_STREQ(item.GetLabel().GetString(), "5");
    EXPECT_FALSE(item.IsLabelDirty());
    // Change the value behind the cache's back: the label stays.
    const_cast<VARIANT&>(item.GetValue()).lVal = 6;
    EXPECT_STREQ(item.GetLabel().GetString(), "5");
    // Code that changes a value without going through the setters has to call this, or the old
    // text stays on show.
    item.MarkLabelDirty();
    EXPECT_STREQ(item.GetLabel().GetString(), "6");
}

// One row of two text cells, placed.
CKTGridRow* TwoTextCells(CKTGridCtrl& grid, const char* first, const char* second)
{
    AddColumns(grid, {"A", "B"});
    CKTGridRow* row = grid.CreateRow(2);
    grid.AppendRow(row, FALSE);
    // Merged ranges name their cells by column and row number, so the row is given its place
    // before the tests attach blocks to it.
    grid.RepositionRows();
    Value left, right;
    MakeText(left, first);
    MakeText(right, second);
    SetCell(row, 0, left);
    SetCell(row, 1, right);
    return row;
}

TEST(GridItemValue, MergedItemShowsItsMainItemsValue)
{
    CKTGridCtrl grid;
    CKTGridRow* row = TwoTextCells(grid, "main", "other");
    // The range reads left column, top row, right column, bottom row: columns 0 to 1 of row 0. Its
    // top-left cell is the main item.
    auto* merged = new CKTGridMergedCells(CKTGridRange(0, 0, 1, 0));
    row->GetItem(0)->SetMergedCells(merged);
    row->GetItem(1)->SetMergedCells(merged);
    // The block is reference-counted. Both cells hold it by now, so the test gives up the
    // reference it got from new; the block stays usable through the cells.
    merged->Release();
    EXPECT_EQ(row->GetItem(1)->GetMergedMainItem(), row->GetItem(0));
    EXPECT_STREQ(row->GetItem(1)->GetLabel().GetString(), "main");
}

// Two blocks whose main items lie in each other's block: each cell shows
// its main item's own value instead of following the blocks forever.
TEST(GridItemValue, BlocksNamingEachOtherShowTheMainItemsOwnValue)
{
    CKTGridCtrl grid;
    CKTGridRow* row = TwoTextCells(grid, "first", "second");
    // Each block covers one cell, and that cell is the other item's: (1, 0) is attached to item 0
    // and (0, 0) to item 1. Each item therefore names the other as its main item.
    auto* toSecond = new CKTGridMergedCells(CKTGridRange(1, 0, 1, 0));
    auto* toFirst = new CKTGridMergedCells(CKTGridRange(0, 0, 0, 0));
    row->GetItem(0)->SetMergedCells(toSecond);
    row->GetItem(1)->SetMergedCells(toFirst);
    toSecond->Release();
    toFirst->Release();
    ASSERT_EQ(row->GetItem(0)->GetMergedMainItem(), row->GetItem(1));
    ASSERT_EQ(row->GetItem(1)->GetMergedMainItem(), row->GetItem(0));
    // The lookup takes one step: item 0 goes to item 1 and shows "second", without asking item 1
    // for its own main item, which would lead back to item 0.
    EXPECT_STREQ(row->GetItem(0)->GetLabel().GetString(), "second");
    EXPECT_STREQ(row->GetItem(1)->GetLabel().GetString(), "first");
    // The HTML text has to stop after the same single step as the label, or it would loop on these
    // two blocks.
    EXPECT_STREQ(row->GetItem(0)->FormatItemForHtml().GetString(), row->GetItem(0)->GetLabel().GetString());
}

// Init puts every field back to its default, the option list included.
TEST(GridItemValue, InitEmptiesTheOptionsAndTheSpinRange)
{
    CKTGridItem item;
    item.AddOption("one", 11);
    item.AddOption("two", 22);
    item.SetSpinRange(1, 9);
    item.Init();
    EXPECT_EQ(item.GetOptionCount(), 0);
    item.AddOption("three", 33);
    EXPECT_EQ(item.GetOptionCount(), 1) << "options and their data start again together";
    // Starting from -1 shows that GetSpinRange really writes both zeros.
    int minimum = -1, maximum = -1;
    item.GetSpinRange(minimum, maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 0);
}

TEST(GridItemValue, WithoutAGridButtonsHaveNoWidth)
{
    CKTGridItem item;
    // A height of 24 makes a width wrongly taken from the cell's height visible as 24 instead of
    // 0.
    item.SetRect(CRect(0, 0, 80, 24));
    EXPECT_EQ(item.GetButtonWidth(), 0) << "not the cell's height";
    CKTGridCtrl grid;
    AddColumns(grid, {"A"});
    CKTGridRow* row = grid.CreateRow(1);
    grid.AppendRow(row, FALSE);
    EXPECT_EQ(row->GetItem(0)->GetButtonWidth(), grid.m_nCheckBoxWidth);
}

// Typing a character into a list item picks an option by its first
// character, either case, letters beyond ASCII included.
TEST(GridItemValue, FirstCharactersMatchInEitherCase)
{
    // The typed character is a UTF-16 unit while the option text is UTF-8, so the first character
    // must be decoded before cases are folded. Typed 0xE4 meets the bytes C3 84, which are U+00C4,
    // the capital of the same letter; comparing the first byte would miss it.
    struct Case {
        const char* why;
        UINT typed;  // as WM_CHAR brings it
        const char* text;
        BOOL matches;
    } cases[] = {
        {"ASCII, other case", 'b', "Birnen", TRUE},
        {"ASCII, same case", 'B', "Birnen", TRUE},
        {"another letter", 'c', "Birnen", FALSE},
        {"a-umlaut typed small, option capital", 0xE4, "\xC3\x84pfel", TRUE},
        {"e-acute typed capital, option small", 0xC9, "\xC3\xA9t\xC3\xA9", TRUE},
        {"a plain a is not an a-umlaut", 'a', "\xC3\x84pfel", FALSE},
        {"Cyrillic, other case", 0x431, "\xD0\x91\xD0\xB5\xD1\x80", TRUE},
        {"a euro sign", 0x20AC, "\xE2\x82\xAC 5", TRUE},
        {"empty option", 'a', "", FALSE},
        {"no character", 0, "a", FALSE},
    };
    CKTGridItem item;
    for (const Case& c : cases) EXPECT_EQ(item.MatchesFirstChar(c.typed, c.text), c.matches) << c.why;
}

TEST(GridItemValue, FullTextAndCustomBoundsQueries)
{
    CKTGridCtrl grid;
    CKTGridRow* row = TwoTextCells(grid, "plain", "other");
    CKTGridItem* item = row->GetItem(0);
    EXPECT_TRUE(item->CanShowFullText());
    item->SetFlags(item->GetFlags() | CKTGridItem::kFlagMultiLine);
    EXPECT_FALSE(item->CanShowFullText()) << "multi-line";
    // SetFlags replaces the whole set, so multi-line is gone here and the browse button is the
    // sole reason for the refusal.
    item->SetFlags(CKTGridItem::kFlagVCenter | CKTGridItem::kFlagBrowse);
    EXPECT_FALSE(item->CanShowFullText()) << "a button";
    item->SetFlags(CKTGridItem::kFlagVCenter);
    auto* merged = new CKTGridMergedCells(CKTGridRange(0, 0, 1, 0));
    row->GetItem(1)->SetMergedCells(merged);
    merged->Release();
    EXPECT_FALSE(row->GetItem(1)->CanShowFullText()) << "merged";
    CKTGridCheckItem check(FALSE);
    EXPECT_FALSE(check.CanShowFullText()) << "the check item never";

    // Either edge alone counts as custom bounds, and 0 means that edge is not set, so passing 0
    // for both removes them again.
    EXPECT_FALSE(item->HasCustomEditBounds());
    item->SetCustomEditBounds(0, 140);
    EXPECT_TRUE(item->HasCustomEditBounds()) << "a right edge";
    item->SetCustomEditBounds(12, 0);
    EXPECT_TRUE(item->HasCustomEditBounds()) << "a left edge";
    item->SetCustomEditBounds(0, 0);
    EXPECT_FALSE(item->HasCustomEditBounds());
}

TEST(GridItemKinds, CheckStatesAndToggle)
{
    // The third argument allows the indeterminate state 2. One item runs through the table in
    // order, and the out-of-range 5 reads back as 0.
    CKTGridCheckItem three(FALSE, 0, TRUE);
    struct Case {
        int set;
        int state;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {0, 0}, {5, 0}};
    for (const Case& c : cases) {
        three.SetCheckState(c.set, FALSE);
        EXPECT_EQ(three.GetCheckState(), c.state) << c.set;
    }
    three.SetCheckState(2, FALSE);
    EXPECT_TRUE(three.Toggle());
    EXPECT_EQ(three.GetCheckState(), 0) << "indeterminate goes to unchecked";
    // This one starts checked and has two states, so a single toggle brings it to 0.
    CKTGridCheckItem two(TRUE);
    EXPECT_EQ(two.GetValue().vt, VT_BOOL);
    EXPECT_EQ(two.GetFlags() & CKTGridItem::kFlagList, 0u) << "a check item offers no list";
    EXPECT_TRUE(two.Toggle());
    EXPECT_EQ(two.GetCheckState(), 0);
    two.AllowEdit(FALSE);
    EXPECT_FALSE(two.Toggle()) << "a read-only check item is not toggled";
    EXPECT_EQ(two.GetCheckState(), 0);
}

TEST(GridItemKinds, BooleanItemStartsReadOnlyWithList)
{
    VARIANT b = Typed(VT_BOOL);
    CKTGridItem item(b);
    EXPECT_TRUE(item.IsReadOnly());
    // The comparison is for equality, so a further default flag on boolean items would fail here
    // too.
    EXPECT_EQ(item.GetFlags(), CKTGridItem::kFlagVCenter | CKTGridItem::kFlagList);
}

TEST(GridItemKinds, ColourAsHexAndDateTimeState)
{
    // RGB keeps red in the lowest byte, so this colour is the number 0x1000FF, yet its text runs
    // red, green, blue: "ff0010". Parsing reverses the order again, ignores outer blanks and
    // refuses five digits, leaving the colour as it was.
    CKTGridColorItem color(RGB(255, 0, 16));
    EXPECT_STREQ(color.GetLabel().GetString(), "ff0010");
    EXPECT_EQ(color.GetValue().vt, VT_I4);
    EXPECT_TRUE(color.ParseText(" 00ff80 "));
    EXPECT_EQ(color.GetColor(), RGB(0, 255, 128));
    EXPECT_FALSE(color.ParseText("00ff8"));
    EXPECT_EQ(color.GetColor(), RGB(0, 255, 128));

    // Bit 0x2 brings 0x10 with it and bit 0x4 brings 0x80; with neither set, both pairs are added,
    // and other bits pass through. So 0 gives 0x2 + 0x10 + 0x4 + 0x80 = 0x96, and 0x100 gives
    // 0x196.
    struct Case {
        DWORD options;
        DWORD state;
    } cases[] = {{0, 0x96}, {0x2, 0x12}, {0x4 | 0x100, 0x184}, {0x2 | 0x8 | 0x200, 0x21A}, {0x100, 0x196}};
    for (const Case& c : cases) {
        CKTGridDateTimeItem item(0, 0, c.options);
        EXPECT_EQ(item.GetControlState(), c.state) << std::hex << c.options;
    }
}

TEST(GridItemKinds, DateTimeTextByOptionsAndCheckState)
{
    // 2024-03-01 12:34:56 as a day count.
    const DATE when = 45352.0 + (12 * 3600 + 34 * 60 + 56) / 86400.0;
    // A new item per call keeps the options, check state and empty text of one case out of the
    // next.
    auto text = [&](DWORD options, BOOL checked = TRUE, const char* empty = nullptr) {
        CKTGridDateTimeItem item(when, 0, options);
        item.SetChecked(checked);
        if (empty != nullptr) item.SetEmptyText(empty);
        return std::string(item.GetLabel().GetString());
    };
    // Minute 34 and second 56 cannot occur in the text of 1 March 2024, so finding them tells the
    // time part and the seconds apart from the date.
    const std::string date = text(0x2), time = text(0x4), both = text(0);
    EXPECT_NE(date.find("2024"), std::string::npos) << date;
    EXPECT_EQ(date.find("34"), std::string::npos) << "the date alone: " << date;
    EXPECT_NE(time.find("34"), std::string::npos) << time;
    EXPECT_EQ(time.find("56"), std::string::npos) << "no seconds: " << time;
    EXPECT_NE(text(0x4 | 0x100).find("56"), std::string::npos) << "seconds asked for";
    // The expected text is put together from the two parts, so the check does not depend on how
    // the locale writes a date or a time.
    EXPECT_EQ(both, date + " " + time) << "neither bit: the date, a blank, the time";
    EXPECT_EQ(text(0x6), both);
    EXPECT_EQ(text(0x8 | 0x2, FALSE), " ") << "no value, no empty text: one blank";
    EXPECT_EQ(text(0x8 | 0x2, FALSE, "(none)"), "(none)");
}

TEST(GridRowCheck, OnlyWithRowCheckBoxes)
{
    CKTGridCtrl grid;
    CKTGridRow* row = grid.CreateRow();
    grid.AppendRow(row, FALSE);
    // With the grid's row check boxes off, SetCheck refuses and the state stays 0. The flag is
    // read at the time of the call, so turning it on below affects this existing row.
    EXPECT_FALSE(row->SetCheck(1));
    EXPECT_EQ(row->GetCheck(), 0);
    grid.m_bShowRowCheckBoxes = TRUE;
    EXPECT_TRUE(row->ToggleCheck());
    EXPECT_EQ(row->GetCheck(), 1);
    // State 2 toggles to 0, not to 1, the same rule the check item follows.
    row->SetCheck(2);
    row->ToggleCheck();
    EXPECT_EQ(row->GetCheck(), 0);
    row->SetMarked(TRUE);
    EXPECT_TRUE(row->IsCurrentOrMarked());
}

}  // namespace
