/*
 * Checks how a tag manager built with TRUE as its second argument takes items out of a text: only
 * items at the top level count, and those nested inside another item are left alone. The table
 * cases remove one item and compare both its value and the text that stays in the buffer,
 * including texts whose tags do not pair up. The list tests take all items of one name, read a
 * number through the same rule and walk a very deep nesting. Taking an item changes the manager's
 * buffer, so each check builds a manager of its own.
 */
#include <gtest/gtest.h>

#include "toolkit/ribbon/description/KTTagManager.h"

namespace {

// One text and the item to take from it. The rest field is the buffer expected afterwards; value
// is compared only when found is true.
struct ChildCase {
    const char* text;
    const char* name;
    bool found;
    const char* value;
    const char* rest;
};

class ChildLevelTest : public ::testing::TestWithParam<ChildCase> {};

TEST_P(ChildLevelTest, TakesOnlyTopLevelItems)
{
    const ChildCase& c = GetParam();
    CKTTagManager manager(c.text, TRUE);
    // A marker that a failed search must leave as it is.
    CString value("unchanged");
    EXPECT_EQ(manager.ExcludeTag(c.name, value) != FALSE, c.found);
    EXPECT_STREQ(value.GetString(), c.found ? c.value : "unchanged");
    EXPECT_STREQ(manager.GetBuffer().GetString(), c.rest);
}

// In the third case the first opening tag pairs with the last closing one, so the inner item is
// the value, with the blanks around it trimmed. In <A><A></A><B>6</B> the closing tag belongs to
// the second <A>; the first stays bare and encloses nothing, which leaves B at the top level.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChildLevelTest,
    ::testing::Values(
        ChildCase{"<A><RECT>1</RECT></A><RECT>2</RECT>", "RECT", true, "2", "<A><RECT>1</RECT></A>"},
        ChildCase{"<A><RECT>1</RECT></A>", "RECT", false, "", "<A><RECT>1</RECT></A>"},
        ChildCase{"<RECT> <RECT>x</RECT> </RECT>", "RECT", true, "<RECT>x</RECT>", ""},
        ChildCase{"<ELEMENTS>e</ELEMENTS><ELEMENT>one</ELEMENT>", "ELEMENT", true, "one", "<ELEMENTS>e</ELEMENTS>"},
        ChildCase{"<ELEMENT_NAME>n</ELEMENT_NAME><ELEMENT>x</ELEMENT>", "ELEMENT_NAME", true, "n",
                  "<ELEMENT>x</ELEMENT>"},
        // An opening tag that is never closed is stepped over as a bare tag.
        ChildCase{"<X><B>1</B>", "B", true, "1", "<X>"},
        ChildCase{"</Y><?xml?><B>2</B>", "B", true, "2", "</Y><?xml?>"},
        ChildCase{"<B>3", "B", false, "", "<B>3"},
        // The item found first is taken before the rest of the text is paired.
        ChildCase{"<B>4</B><C><B>5</B>", "B", true, "4", "<C><B>5</B>"},
        // An opening tag is closed by its own name's last open one: the outer <A> stays bare.
        ChildCase{"<A><A></A><B>6</B>", "B", true, "6", "<A><A></A>"},
        ChildCase{"<A><B>7</B><A></A>", "B", true, "7", "<A><A></A>"}));

TEST(ChildLevelListTest, TakesEveryTopLevelItemInOrder)
{
    CKTTagManager manager("<I>1</I><J><I>nested</I></J><I>2</I> tail <I></I>", TRUE);
    CStringArray values;
    // The empty third item counts and gives an empty string. The nested one stays inside <J>, and
    // the text between items is kept with its blanks.
    EXPECT_EQ(manager.ExcludeChildTags("I", values), 3);
    ASSERT_EQ(values.GetSize(), 3);
    EXPECT_STREQ(values[0].GetString(), "1");
    EXPECT_STREQ(values[1].GetString(), "2");
    EXPECT_STREQ(values[2].GetString(), "");
    EXPECT_STREQ(manager.GetBuffer().GetString(), "<J><I>nested</I></J> tail ");
}

TEST(ChildLevelListTest, ReadersOfAChildLevelManagerIgnoreNestedItems)
{
    CKTTagManager manager("<FILL_BRUSH><OPACITY>0.5</OPACITY></FILL_BRUSH>", TRUE);
    double opacity = 1.0;
    EXPECT_FALSE(manager.ReadDouble("OPACITY", opacity));
    EXPECT_EQ(opacity, 1.0);
    // The same text without the second argument is searched at any depth, so the nested number is
    // found.
    CKTTagManager anyDepth("<FILL_BRUSH><OPACITY>0.5</OPACITY></FILL_BRUSH>");
    EXPECT_TRUE(anyDepth.ReadDouble("OPACITY", opacity));
}

TEST(ChildLevelListTest, DeepNestingIsWalkedWithoutRecursion)
{
    // 10000 open tags would cost a recursive walk as many stack frames. The first <V> is at the
    // bottom of the nesting, so the answer has to be the 2 that follows the last closing tag.
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += "<N>";
    text += "<V>1</V>";
    for (int i = 0; i < 10000; ++i)
        text += "</N>";
    text += "<V>2</V>";
    CKTTagManager manager(text.c_str(), TRUE);
    CString value;
    ASSERT_TRUE(manager.ExcludeTag("V", value));
    EXPECT_STREQ(value.GetString(), "2");
}

}  // namespace
