#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <clocale>
#include <cstdio>
#include <random>
#include <vector>

#include "platform/testkit/EdgeValues.h"
#include "toolkit/ribbon/description/KTTagManager.h"

namespace {

// Restores the class-wide values every test may change.
class TagManagerTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        CKTTagManager::s_format = 1;
        CKTTagManager::s_themeBaseColor = static_cast<COLORREF>(-1);
        CKTTagManager::s_themeTargetColor = static_cast<COLORREF>(-1);
    }
};

TEST_F(TagManagerTest, TakingItemsFindsFirstOccurrenceWithSameNameNesting)
{
    struct Case {
        const char* text;
        const char* name;
        bool found;
        const char* value;
        const char* rest;
        const char* why;
    } const cases[] = {
        {"<A> 5 </A>", "A", true, "5", "", "value trimmed, text emptied"},
        {"x<A>1</A>y", "A", true, "1", "xy", "text around the item joined"},
        {"<B><A>1</A></B><A>2</A>", "A", true, "1", "<B></B><A>2</A>", "first occurrence at any depth"},
        {"<A><A>1</A></A>", "A", true, "<A>1</A>", "", "same-name nesting counted"},
        {"<A>1", "A", false, "", "<A>1", "no closing tag"},
        {"<A><A>1</A>", "A", false, "", "<A><A>1</A>", "unbalanced"},
        {"<A>1</A>", "a", false, "", "<A>1</A>", "names are case-sensitive"},
        {"<A >1</A>", "A", false, "", "<A >1</A>", "white space inside a tag is not a tag"},
        {"<A>1</A>", "", false, "", "<A>1</A>", "empty name"},
        {"<A></A>", "A", true, "", "", "empty value"},
        {"<A>", "A", false, "", "<A>", "opening tag only"},
        {"\r\n<A>x</A>\r\n", "A", true, "x", "\r\n\r\n", "line breaks around stay"},
    };
    for (const Case& c : cases) {
        CString text(c.text);
        CString value;
        EXPECT_EQ(CKTTagManager::ExcludeTagFromText(text, c.name, value), c.found ? TRUE : FALSE) << c.why;
        EXPECT_EQ(value, CString(c.value)) << c.why;
        EXPECT_EQ(text, CString(c.rest)) << c.why;
    }
}

TEST_F(TagManagerTest, SameNameTakenTwiceYieldsOccurrencesInOrder)
{
    CKTTagManager manager("<COLOR>1, 2, 3</COLOR><COLOR>4, 5, 6</COLOR>");
    CString first, second, third;
    EXPECT_TRUE(manager.ExcludeTag("COLOR", first));
    EXPECT_TRUE(manager.ExcludeTag("COLOR", second));
    EXPECT_FALSE(manager.ExcludeTag("COLOR", third));
    EXPECT_EQ(first, "1, 2, 3");
    EXPECT_EQ(second, "4, 5, 6");
    EXPECT_TRUE(manager.GetBuffer().IsEmpty());
}

// Taking every item of a name at once gives what taking them one by one
// gives: the same values in order and the same text left, also where taking
// one item out joins the text around it into a new opening tag.
TEST_F(TagManagerTest, TakingAllItemsAtOnceMatchesTakingThemOneByOne)
{
    struct Case {
        const char* text;
        const char* why;
    } const cases[] = {
        {"", "empty text"},
        {"<A>1</A><A> 2 </A>x<A>3</A>", "three items, text between kept"},
        {"<B><A>1</A></B><A>2</A>", "items at any depth"},
        {"<A><A>1</A></A><A>2</A>", "same-name nesting counted"},
        {"<A>1</A><A>2", "the last item never closed stays"},
        {"<A><A>1</A>", "unbalanced: nothing taken"},
        {"<<A>1</A>A>2</A>", "the cut joins a new opening tag"},
        {"<<A>x</A><A>1</A>A>2</A>", "a joined tag after a later item"},
        {"<A<A>1</A>>3</A>tail", "the joined tag's start two characters back"},
        {"<B>1</B>", "no item of the name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CKTTagManager oneByOne(c.text);
        std::vector<CString> expected;
        CString value;
        while (oneByOne.ExcludeTag("A", value))
            expected.push_back(value);
        CKTTagManager atOnce(c.text);
        std::vector<CString> values;
        EXPECT_EQ(atOnce.ExcludeTags("A", values), int(expected.size()));
        EXPECT_EQ(values, expected);
        EXPECT_EQ(atOnce.GetBuffer(), oneByOne.GetBuffer());
    }
}

TEST_F(TagManagerTest, StringModeUnquotesAndReplacesEscapes)
{
    CString text("<S>\"a\\tLT\\nAMP\"</S>");
    CString value;
    ASSERT_TRUE(CKTTagManager::ExcludeTagFromText(text, "S", value, TRUE));
    EXPECT_EQ(value, "a\t<\n&");
}

TEST_F(TagManagerTest, ScalarParsers)
{
    BOOL b = 7;
    EXPECT_TRUE(CKTTagManager::ParseBool("TRUE", b));
    EXPECT_EQ(b, TRUE);
    EXPECT_TRUE(CKTTagManager::ParseBool("true", b));
    EXPECT_EQ(b, FALSE);
    b = 7;
    EXPECT_FALSE(CKTTagManager::ParseBool("", b));
    EXPECT_EQ(b, 7);

    struct IntCase {
        const char* text;
        int expected;
    } const ints[] = {{"42", 42},   {" -7x", -7}, {"4294967295", -1}, {"abc", 0},
                      {"+12", 12},   {"-2147483648", INT_MIN}};
    for (const IntCase& c : ints) {
        int v = 5;
        EXPECT_TRUE(CKTTagManager::ParseInt(c.text, v)) << c.text;
        EXPECT_EQ(v, c.expected) << c.text;
    }
    // Past both the signed and the unsigned 32-bit range a number is damage:
    // refused with the target kept, never wrapped into another value.
    for (const char* beyond : {"99999999999", "4294967296", "-2147483649", "99999999999999999999",
                               "-99999999999999999999"}) {
        int v = 5;
        EXPECT_FALSE(CKTTagManager::ParseInt(beyond, v)) << beyond;
        EXPECT_EQ(v, 5) << beyond;
        UINT u = 5;
        EXPECT_FALSE(CKTTagManager::ParseUInt(beyond, u)) << beyond;
        EXPECT_EQ(u, 5u) << beyond;
        POINT point{5, 5};
        EXPECT_FALSE(CKTTagManager::ParsePoint(CString("1, ") + beyond, point)) << beyond;
        EXPECT_EQ(point.x, 5) << beyond;
        RECT rect{5, 5, 5, 5};
        EXPECT_FALSE(CKTTagManager::ParseRect(CString("1, 2, 3, ") + beyond, rect)) << beyond;
        EXPECT_EQ(rect.left, 5) << beyond;
    }
    int keep = 5;
    EXPECT_FALSE(CKTTagManager::ParseIntKeep("", keep));
    EXPECT_EQ(keep, 5);

    struct UIntCase {
        const char* text;
        UINT expected;
    } const uints[] = {{"0", 0u}, {"4294967295", 4294967295u}, {"-1", 4294967295u},
                       {"2147483648", 2147483648u}, {"3000000000", 3000000000u}};
    for (const UIntCase& c : uints) {
        UINT v = 5;
        EXPECT_TRUE(CKTTagManager::ParseUInt(c.text, v)) << c.text;
        EXPECT_EQ(v, c.expected) << c.text;
    }

    double d = 3;
    EXPECT_TRUE(CKTTagManager::ParseDouble(" 1.5 ", d));
    EXPECT_EQ(d, 1.5);
    EXPECT_TRUE(CKTTagManager::ParseDouble("abc", d));
    EXPECT_EQ(d, 0.0);
    d = 3;
    EXPECT_FALSE(CKTTagManager::ParseDouble("  ", d));
    EXPECT_EQ(d, 3.0);
    // Not finite: refused, the value kept. The smallest denormal reads as itself.
    for (const char* text : {"nan", "-nan", "inf", "-Infinity", "1e999", "-1e999"}) {
        d = 3;
        EXPECT_FALSE(CKTTagManager::ParseDouble(text, d)) << text;
        EXPECT_EQ(d, 3.0) << text;
    }
    for (const auto& edge : marlevo::testkit::edge::kDoubles) {
        if (!std::isfinite(edge.value)) continue;
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", edge.value);
        d = 3;
        EXPECT_TRUE(CKTTagManager::ParseDouble(text, d)) << edge.name;
        EXPECT_EQ(d, edge.value) << edge.name;
    }
}

TEST_F(TagManagerTest, ColorParsers)
{
    struct Case {
        const char* text;
        bool ok;
        COLORREF expected;
        const char* why;
    } const cases[] = {
        {"0, 0, 255", true, 16711680u, "three components"},
        {"0, 0, 255, 128", true, 2164195328u, "alpha in the top byte"},
        {"255", true, 255u, "one component is the value itself"},
        {"16777215", true, 0xFFFFFFu, "white"},
        {"-1", true, 0xFFFFFFFFu, "none"},
        {"<R>255</R><G>0</G><B>0</B>", true, RGB(255, 0, 0), "component items"},
        {"<A>1</A><R>1</R><G>2</G><B>3</B>", true, 0x01030201u, "component items with alpha"},
        {"1, 2", false, 0u, "two components"},
        {"1, 2, 3, 4, 5", false, 0u, "five components"},
        {"256, 257, 258", true, RGB(0, 1, 2), "low bytes"},
    };
    for (const Case& c : cases) {
        COLORREF color = 0;
        EXPECT_EQ(CKTTagManager::ParseColor(c.text, color), c.ok ? TRUE : FALSE) << c.why;
        if (c.ok) {
            EXPECT_EQ(color, c.expected) << c.why;
        }
    }

    CKTColor f;
    EXPECT_TRUE(CKTTagManager::ParseColorF("255, 0, 0", f));
    EXPECT_EQ(f, CKTColor(1, 0, 0, 1));
    EXPECT_TRUE(CKTTagManager::ParseColorF("0, 0, 0, 510", f));
    EXPECT_EQ(f.a, 1.0);
    EXPECT_FALSE(CKTTagManager::ParseColorF("1, 2", f));

    struct HexCase {
        const char* text;
        bool ok;
        COLORREF expected;
    } const hexes[] = {{"#FF8000", true, RGB(255, 128, 0)}, {"ff8000", true, RGB(255, 128, 0)},
                       {"FF80", false, 0}, {"GG8000", false, 0}, {" x0000ff ", true, RGB(0, 0, 255)}};
    for (const HexCase& c : hexes) {
        COLORREF color = 0;
        EXPECT_EQ(CKTTagManager::ParseHexColor(c.text, color), c.ok ? TRUE : FALSE) << c.text;
        if (c.ok) {
            EXPECT_EQ(color, c.expected) << c.text;
        }
    }

    CArray<COLORREF> list;
    EXPECT_TRUE(CKTTagManager::ParseColorList("ff0000;00ff00", list));
    EXPECT_EQ(list.GetSize(), 2);
    EXPECT_TRUE(CKTTagManager::ParseColorList("ff0000", list));
    EXPECT_EQ(list.GetSize(), 1);
    EXPECT_TRUE(CKTTagManager::ParseColorList("zz;ff0000", list));
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list[0], RGB(255, 0, 0));
    EXPECT_FALSE(CKTTagManager::ParseColorList("zz", list));
    list.RemoveAll();
    list.Add(RGB(255, 0, 0));
    list.Add(RGB(0, 0x0A, 0xBC));
    EXPECT_EQ(CKTTagManager::FormatColorList(list), "ff0000;000abc");
}

TEST_F(TagManagerTest, GeometryParsers)
{
    POINT p{};
    EXPECT_TRUE(CKTTagManager::ParsePoint("10, 20", p));
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 20);
    EXPECT_TRUE(CKTTagManager::ParsePoint("<X>-1</X><Y>2</Y>", p));
    EXPECT_EQ(p.x, -1);
    EXPECT_FALSE(CKTTagManager::ParsePoint("10", p));
    EXPECT_FALSE(CKTTagManager::ParsePoint("1, 2, 3", p));
    SIZE s{};
    EXPECT_TRUE(CKTTagManager::ParseSize("<WIDTH>3</WIDTH><HEIGHT>4</HEIGHT>", s));
    EXPECT_EQ(s.cx, 3);
    EXPECT_EQ(s.cy, 4);
    double w = 0, h = 0;
    EXPECT_TRUE(CKTTagManager::ParseSizeF("1.5, 2.25", w, h));
    EXPECT_EQ(w, 1.5);
    EXPECT_EQ(h, 2.25);
    EXPECT_FALSE(CKTTagManager::ParseSizeF("1.5, ", w, h));

    struct RectCase {
        const char* text;
        bool ok;
        RECT expected;
    } const rects[] = {
        {"<LEFTTOP>1, 2</LEFTTOP><RIGHTBOTTOM>3, 4</RIGHTBOTTOM>", true, {1, 2, 3, 4}},
        {"<OFFSET>1, 2</OFFSET><SIZE>3, 4</SIZE>", true, {1, 2, 4, 6}},
        {"<LEFT>1</LEFT><TOP>2</TOP><RIGHT>3</RIGHT><BOTTOM>4</BOTTOM>", true, {1, 2, 3, 4}},
        {"0, 0, 100, 20", true, {0, 0, 100, 20}},
        {"1, 2, 3", false, {}},
        {"<OFFSET>1, 2</OFFSET>", false, {}},
    };
    for (const RectCase& c : rects) {
        RECT r{9, 9, 9, 9};
        EXPECT_EQ(CKTTagManager::ParseRect(c.text, r), c.ok ? TRUE : FALSE) << c.text;
        if (c.ok) {
            EXPECT_EQ(r.left, c.expected.left) << c.text;
            EXPECT_EQ(r.top, c.expected.top) << c.text;
            EXPECT_EQ(r.right, c.expected.right) << c.text;
            EXPECT_EQ(r.bottom, c.expected.bottom) << c.text;
        }
    }
}

TEST_F(TagManagerTest, SplitValues)
{
    CStringArray values;
    EXPECT_TRUE(CKTTagManager::SplitValues(" a , b ,, c ", ",", values));
    ASSERT_EQ(values.GetSize(), 3);
    EXPECT_EQ(values[2], "c");
    EXPECT_TRUE(CKTTagManager::SplitValues("a,,b", ",", values, TRUE, TRUE));
    EXPECT_EQ(values.GetSize(), 3);
    EXPECT_FALSE(CKTTagManager::SplitValues("abc", ",", values));
    EXPECT_EQ(values.GetSize(), 0);
    EXPECT_FALSE(CKTTagManager::SplitValues("", ",", values));
    EXPECT_FALSE(CKTTagManager::SplitValues("a,b", "", values));
    EXPECT_FALSE(CKTTagManager::SplitValues(" , ", ",", values));
}

TEST_F(TagManagerTest, EntitiesEncodeAndDecodeInverse)
{
    struct Case {
        const char* plain;
        const char* encoded;
    } const cases[] = {
        {"a<b & 'c'", "a&lt;b &amp; &apos;c&apos;"},
        {"\r\n", "&#10;&#13;"},
        {"\t^~\"", "&#09;&circ;&tilde;&quot;"},
        {"&lt;", "&amp;lt;"},
        {"plain", "plain"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CKTTagManager::EncodeEntities(c.plain), CString(c.encoded)) << c.plain;
        CString decoded(c.encoded);
        CKTTagManager::DecodeEntities(decoded);
        EXPECT_EQ(decoded, CString(c.plain)) << c.encoded;
    }
    struct DecodeCase {
        const char* text;
        const char* decoded;
    } const decodes[] = {{"&#xA;&#0D;&#x9;", "\r\n\t"}, {"&nbsp;", "&nbsp;"}, {"&amp;lt;", "&lt;"}};
    for (const DecodeCase& c : decodes) {
        CString text(c.text);
        CKTTagManager::DecodeEntities(text);
        EXPECT_EQ(text, CString(c.decoded)) << c.text;
    }
}

TEST_F(TagManagerTest, WritersCompareWithDefaults)
{
    struct Case {
        CString written;
        const char* expected;
    } const cases[] = {
        {CKTTagManager::WriteInt("N", 5, 5), ""},
        {CKTTagManager::WriteInt("N", 5, 0), "<N>5</N>"},
        {CKTTagManager::WriteUInt("N", 4294967295u, 0), "<N>4294967295</N>"},
        {CKTTagManager::WriteDouble("D", 1.5, 0.0), "<D>1.500000</D>"},
        {CKTTagManager::WriteString("S", "", "", FALSE), ""},
        {CKTTagManager::WriteString("S", "", "", TRUE), "<S></S>"},
        {CKTTagManager::WriteString("S", "a<b", "a<b", FALSE), "<S>a&lt;b</S>"},
        {CKTTagManager::WriteTag("T", "x", "x"), "<T>x</T>"},
        {CKTTagManager::WriteRawTag("T", "a?b=1&c=2"), "<T>a?b=1&c=2</T>"},
        {CKTTagManager::WriteRawTag("T", "<X>1</X>&"), "<T>&lt;X&gt;1&lt;/X&gt;&amp;</T>"},
        {CKTTagManager::WriteBool("B", TRUE, FALSE), "<B>TRUE</B>"},
        {CKTTagManager::WriteBool("B", FALSE, TRUE), "<B>FALSE</B>"},
        {CKTTagManager::WriteColor("C", RGB(1, 2, 3), 0), "<C>1, 2, 3</C>"},
        {CKTTagManager::WriteColor("C", static_cast<COLORREF>(-1), 0), "<C>255, 255, 255, 255</C>"},
        {CKTTagManager::WriteColorTag("C", 0xFF000000u), "<C>0, 0, 0, 255</C>"},
        {CKTTagManager::WriteColorFTag("C", CKTColor(1, 0, 0, 0.5)), "<C>255, 0, 0, 128</C>"},
        {CKTTagManager::WriteColorFTag("C", CKTColor(1, 0, 0, 1)), "<C>255, 0, 0</C>"},
        {CKTTagManager::WritePoint("P", POINT{1, -2}, POINT{0, 0}), "<P>1, -2</P>"},
        {CKTTagManager::WritePointF("P", 0.5, 2, 0, 0), "<P>0.500000, 2.000000</P>"},
        {CKTTagManager::WriteRect("R", RECT{1, 2, 3, 4}, RECT{}), "<R>1, 2, 3, 4</R>"},
        {CKTTagManager::WriteRect("R", RECT{}, RECT{}), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.written, CString(c.expected)) << c.expected;
}

TEST_F(TagManagerTest, ItemLayoutWithAndWithoutFormatFlag)
{
    for (int format : {1, 0}) {
        CKTTagManager::s_format = format;
        CString items;
        CKTTagManager::AppendItem(items, "<A>1</A>");
        CKTTagManager::AppendItem(items, "");
        CKTTagManager::AppendItem(items, "<B>2</B>");
        CString c;
        CKTTagManager::WriteItem(c, "C", items);
        CString d;
        CKTTagManager::WriteItem(d, "D", c);
        if (format) {
            EXPECT_EQ(items, "<A>1</A>\r\n<B>2</B>");
            EXPECT_EQ(c, "<C>\r\n\t<A>1</A>\r\n\t<B>2</B>\r\n</C>");
            EXPECT_EQ(d, "<D>\r\n\t<C>\r\n\t\t<A>1</A>\r\n\t\t<B>2</B>\r\n\t</C>\r\n</D>");
        } else {
            EXPECT_EQ(c, "<C><A>1</A><B>2</B></C>");
            EXPECT_EQ(d, "<D><C><A>1</A><B>2</B></C></D>");
        }
        CKTTagManager reader(d);
        CString inner;
        int a = 0;
        ASSERT_TRUE(reader.ExcludeTag("C", inner));
        CKTTagManager innerReader(inner);
        EXPECT_TRUE(innerReader.ReadInt("B", a));
        EXPECT_EQ(a, 2);

        CString unchanged("x");
        CKTTagManager::WriteItem(unchanged, "E", "");
        EXPECT_EQ(unchanged, "x");
        CKTTagManager::WriteItem(unchanged, "E", "", TRUE);
        EXPECT_EQ(unchanged, format ? "x\r\n<E></E>" : "x<E></E>");
    }
}

TEST_F(TagManagerTest, ReadersLeaveTargetAloneWhenAbsentAndConsumeUnparsableItems)
{
    CKTTagManager manager("<P>1</P><I></I>");
    POINT p{7, 8};
    EXPECT_FALSE(manager.ReadPoint("P", p));
    EXPECT_EQ(p.x, 7);
    EXPECT_FALSE(manager.ReadPoint("P", p)) << "the unparsable item was consumed";
    int i = 3;
    EXPECT_FALSE(manager.ReadInt("I", i));
    EXPECT_FALSE(manager.ReadInt("missing", i));
    EXPECT_EQ(i, 3);
    CString s("keep");
    EXPECT_FALSE(manager.ReadString("missing", s));
    EXPECT_EQ(s, "keep");
}

TEST_F(TagManagerTest, ThemeShiftReachesOnlyNearbyHues)
{
    const COLORREF base = RGB(0, 0, 255);
    const COLORREF target = RGB(0, 128, 0);
    EXPECT_EQ(CKTTagManager::ShiftColorToTheme(RGB(10, 10, 250), static_cast<COLORREF>(-1), target),
              RGB(10, 10, 250));
    EXPECT_EQ(CKTTagManager::ShiftColorToTheme(RGB(10, 10, 250), base, static_cast<COLORREF>(-1)),
              RGB(10, 10, 250));
    EXPECT_EQ(CKTTagManager::ShiftColorToTheme(RGB(255, 0, 0), base, target), RGB(255, 0, 0))
        << "red is far from the base's blue";
    EXPECT_EQ(CKTTagManager::ShiftColorToTheme(base, base, target), target) << "the base itself becomes the target";

    // Three-component and hexadecimal colours are shifted, four-component and single values are not.
    CKTTagManager::s_themeBaseColor = base;
    CKTTagManager::s_themeTargetColor = target;
    COLORREF color = 0;
    EXPECT_TRUE(CKTTagManager::ParseColor("0, 0, 255", color));
    EXPECT_EQ(color, target);
    EXPECT_TRUE(CKTTagManager::ParseHexColor("0000FF", color));
    EXPECT_EQ(color, target);
    EXPECT_TRUE(CKTTagManager::ParseColor("0, 0, 255, 0", color));
    EXPECT_EQ(color, base);
    EXPECT_TRUE(CKTTagManager::ParseColor("16711680", color));
    EXPECT_EQ(color, base);
    CKTColor f;
    EXPECT_TRUE(CKTTagManager::ParseColorF("0, 0, 255", f));
    EXPECT_EQ(f.ToColorRef(), base);
}

TEST_F(TagManagerTest, CharacterSetConversionsKeepEveryCharacter)
{
    const char utf8[] = "\xEF\xBB\xBF<A>\xC3\xA9\xE2\x82\xAC</A>";
    CString ansi;
    ASSERT_TRUE(CKTTagManager::Utf8ToAnsi(utf8, sizeof(utf8) - 1, ansi));
    CKTTagManager manager(ansi);
    CString value;
    ASSERT_TRUE(manager.ReadString("A", value)) << "a byte-order mark does not hide the root";
    EXPECT_EQ(value, "\xC3\xA9\xE2\x82\xAC");
    CString back;
    ASSERT_TRUE(CKTTagManager::AnsiToUtf8(ansi, back));
    EXPECT_EQ(back, CString(utf8));
    EXPECT_FALSE(CKTTagManager::Utf8ToAnsi("a", 1, ansi)) << "fewer than two characters";
    EXPECT_FALSE(CKTTagManager::AnsiToUtf8("", back));
}

// Every typed writer's text reads back into the same value.
TEST_F(TagManagerTest, RandomValuesRoundTripThroughWritersAndReaders)
{
    std::mt19937 random(20261212);
    auto u32 = [&] { return static_cast<UINT>(random()); };
    for (int round = 0; round < 2000; ++round) {
        CKTTagManager::s_format = round % 2;
        const int i = static_cast<int>(u32());
        const UINT u = u32() | (round % 3 == 0 ? 0x80000000u : 0u);
        const double d = static_cast<double>(static_cast<int>(u32() % 2000000001u) - 1000000000) / 1e6;
        const COLORREF c = u32();
        const CKTColor cf(static_cast<double>(u32() % 256) / 255.0, static_cast<double>(u32() % 256) / 255.0,
                          static_cast<double>(u32() % 256) / 255.0, static_cast<double>(u32() % 256) / 255.0);
        const POINT p{static_cast<LONG>(u32()), static_cast<LONG>(u32())};
        const RECT r{static_cast<LONG>(u32()), static_cast<LONG>(u32()), static_cast<LONG>(u32()),
                     static_cast<LONG>(u32())};
        const BOOL b = static_cast<BOOL>(u32() % 2);
        CString s;
        for (int k = 0; k < 12; ++k)
            s += static_cast<char>(1 + u32() % 255);
        s.Trim(" \t\r\n\v\f");

        CString text;
        CKTTagManager::AppendItem(text, CKTTagManager::WriteInt("I", i, i ^ 1));
        CKTTagManager::AppendItem(text, CKTTagManager::WriteUInt("U", u, u + 1));
        CKTTagManager::AppendItem(text, CKTTagManager::WriteDouble("D", d, d + 1));
        CKTTagManager::AppendItem(text, CKTTagManager::WriteColor("C", c, c + 1));
        CKTTagManager::AppendItem(text, CKTTagManager::WriteColorF("F", cf, CKTColor(2, 2, 2, 2)));
        CKTTagManager::AppendItem(text, CKTTagManager::WritePoint("P", p, POINT{p.x ^ 1, 0}));
        CKTTagManager::AppendItem(text, CKTTagManager::WriteRect("R", r, RECT{r.left ^ 1, 0, 0, 0}));
        CKTTagManager::AppendItem(text, CKTTagManager::WriteBool("B", b, !b));
        CKTTagManager::AppendItem(text, CKTTagManager::WriteString("S", s, "", TRUE));
        CString wrapped;
        CKTTagManager::WriteItem(wrapped, "ROOT", text);

        CKTTagManager outer(wrapped);
        CString inner;
        ASSERT_TRUE(outer.ExcludeTag("ROOT", inner));
        CKTTagManager reader(inner);
        int ri = 0;
        UINT ru = 0;
        double rd = 0;
        COLORREF rc = 0;
        CKTColor rf;
        POINT rp{};
        RECT rr{};
        BOOL rb = 2;
        CString rs;
        ASSERT_TRUE(reader.ReadInt("I", ri));
        ASSERT_TRUE(reader.ReadUInt("U", ru));
        ASSERT_TRUE(reader.ReadDouble("D", rd));
        ASSERT_TRUE(reader.ReadColor("C", rc));
        ASSERT_TRUE(reader.ReadColorF("F", rf));
        ASSERT_TRUE(reader.ReadPoint("P", rp));
        ASSERT_TRUE(reader.ReadRect("R", rr));
        ASSERT_TRUE(reader.ReadBool("B", rb));
        ASSERT_TRUE(reader.ReadStringDecoded("S", rs));
        EXPECT_EQ(ri, i);
        EXPECT_EQ(ru, u);
        EXPECT_EQ(rd, d) << CKTTagManager::WriteDouble("D", d, 0).GetString();
        EXPECT_EQ(rc, c);
        EXPECT_EQ(rf.ToColorRef(), cf.ToColorRef());
        EXPECT_EQ(static_cast<int>(rf.a * 255.0 + 0.5), static_cast<int>(cf.a * 255.0 + 0.5));
        EXPECT_EQ(rp.x, p.x);
        EXPECT_EQ(rp.y, p.y);
        EXPECT_EQ(rr.left, r.left);
        EXPECT_EQ(rr.bottom, r.bottom);
        EXPECT_EQ(rb, b);
        EXPECT_EQ(rs, s);
    }
}

TEST_F(TagManagerTest, DoublesUseFullStopUnderDecimalCommaLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const CString saved(previous != nullptr ? previous : "C");
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed (scripts/setup.sh generates it)";
    char probe[16];
    std::snprintf(probe, sizeof(probe), "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5") << "the locale writes a decimal comma";

    EXPECT_EQ(CKTTagManager::WriteDouble("D", 1.5, 0), "<D>1.500000</D>");
    double d = 0;
    EXPECT_TRUE(CKTTagManager::ParseDouble("1.5", d));
    EXPECT_EQ(d, 1.5);
    double w = 0, h = 0;
    EXPECT_TRUE(CKTTagManager::ParseSizeF("0.25, 2.5", w, h));
    EXPECT_EQ(w, 0.25);
    EXPECT_EQ(CKTTagManager::WritePointF("P", 0.25, 2.5, 0, 0), "<P>0.250000, 2.500000</P>");
    std::mt19937 random(1512);
    for (int round = 0; round < 1000; ++round) {
        const double value = static_cast<double>(static_cast<int>(random() % 2000000001u) - 1000000000) / 1e6;
        CKTTagManager manager(CKTTagManager::WriteDouble("D", value, value + 1));
        double read = 0;
        ASSERT_TRUE(manager.ReadDouble("D", read));
        EXPECT_EQ(read, value);
    }
    std::setlocale(LC_NUMERIC, saved);
}

}  // namespace
