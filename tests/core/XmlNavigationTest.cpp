/*
 * Drives CXmlDocument through small literal documents and checks where its parent, current and
 * child positions stand after each move. FindElement searches among the siblings at the current
 * level, FindChildElement among the children of the current element, and IntoElement and
 * OutOfElement shift the three positions by one level. Two tables add one test per row: one for
 * the text an element yields, one for the names and paths a find accepts. Position 0 stands for no
 * element.
 */
#include "core/XmlDocument.h"

#include "XmlIndexCheck.h"

#include "XmlTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace {

TEST(XmlNavigation, RootIsFoundOnce) {
    CXmlDocument document("<root><a/></root>");
    EXPECT_TRUE(document.FindElement("root"));
    EXPECT_FALSE(document.FindElement("root")) << "the root has no next sibling";
    EXPECT_EQ(document.GetTagName(document.GetCurrentPosition()), "root");
}

TEST(XmlNavigation, ChildSearchOnlyMovesForward) {
    CXmlDocument document("<r><a/><b/><c/></r>");
    ASSERT_TRUE(document.FindElement("r"));
    EXPECT_TRUE(document.FindChildElement("c"));
    // The search starts behind the child position, so a cannot be reached once c has been found.
    // The second document asks for a and b in document order, and both are found.
    EXPECT_FALSE(document.FindChildElement("a"));
    EXPECT_EQ(document.GetTagName(document.GetChildPosition()), "c") << "a failed find leaves the child";

    CXmlDocument again("<r><a/><b/><c/></r>");
    ASSERT_TRUE(again.FindElement("r"));
    EXPECT_TRUE(again.FindChildElement("a"));
    EXPECT_TRUE(again.FindChildElement("b"));
}

TEST(XmlNavigation, ChildSearchWithoutCurrentMovesToTheFirstElement) {
    CXmlDocument document("<r><a/></r>");
    // Without a current element the call first moves to r and then searches below it. That move
    // holds even though zzz is not found, while the empty document has nothing to move to.
    EXPECT_FALSE(document.FindChildElement("zzz"));
    EXPECT_EQ(document.GetTagName(document.GetCurrentPosition()), "r") << "the first move stays";
    CXmlDocument empty;
    EXPECT_FALSE(empty.FindChildElement("a"));
}

TEST(XmlNavigation, IntoAndOutOfElements) {
    CXmlDocument document("<r><a><x/></a><b/></r>");
    EXPECT_FALSE(document.IntoElement()) << "no current element yet";
    EXPECT_FALSE(document.OutOfElement()) << "already at the top level";
    ASSERT_TRUE(document.FindElement("r"));
    ASSERT_TRUE(document.FindChildElement("a"));
    // Going in makes the current element the parent and the child the current element, and leaves
    // no child. Here r becomes the parent and a the current element.
    ASSERT_TRUE(document.IntoElement());
    EXPECT_EQ(document.GetTagName(document.GetParentPosition()), "r");
    EXPECT_EQ(document.GetTagName(document.GetCurrentPosition()), "a");
    EXPECT_EQ(document.GetChildPosition(), 0);
    ASSERT_TRUE(document.FindChildElement("x"));
    ASSERT_TRUE(document.IntoElement());
    EXPECT_EQ(document.GetTagName(document.GetParentPosition()), "a");
    EXPECT_FALSE(document.FindElement("b")) << "b is no sibling of x";
    // Going out reverses the shift: a becomes current again and x, the element just left, becomes
    // the child.
    ASSERT_TRUE(document.OutOfElement());
    EXPECT_EQ(document.GetTagName(document.GetCurrentPosition()), "a");
    EXPECT_EQ(document.GetTagName(document.GetChildPosition()), "x");
    ASSERT_TRUE(document.OutOfElement());
    EXPECT_EQ(document.GetTagName(document.GetCurrentPosition()), "r");
    // The second step out left a as the child of r, so the search resumes behind a and reaches b.
    EXPECT_TRUE(document.FindChildElement("b")) << "the search goes on after a";
    EXPECT_EQ(document.GetParentPosition(), 0);
}

struct DataCase {
    const char* why;
    const char* element;
    const char* expected;
};

// GoogleTest finds this overload through the namespace of its argument, so it must stay beside the
// struct. A failing row is then shown by its reason instead of its raw bytes.
void PrintTo(const DataCase& c, std::ostream* out) {
    *out << c.why;
}

// Comments and processing instructions split the text into pieces, which are joined again. In "<k>
// <!--c--> x</k>" the first piece is a lone space and is dropped, while the second keeps its
// leading space, giving " x".
const DataCase kDataCases[] = {
    {"empty-element tag", "<k/>", ""},
    {"start tag followed by its end tag", "<k></k>", ""},
    {"references decoded", "<k>x &amp; y</k>", "x & y"},
    {"whitespace kept", "<k> 5 </k>", " 5 "},
    {"an element child hides the text", "<k><m/></k>", ""},
    {"comments are dropped", "<k>a<!--c-->b</k>", "ab"},
    {"CDATA taken raw", "<k><![CDATA[<x>]]></k>", "<x>"},
    {"CDATA keeps references undecoded", "<k>&lt;<![CDATA[&lt;]]></k>", "<&lt;"},
    {"processing instructions dropped", "<k>1<?pi x?>2</k>", "12"},
    {"whitespace-only pieces dropped", "<k> <!--c--> x</k>", " x"},
    {"character references to any character", "<k>&#x20AC;&#233;</k>", "\xE2\x82\xAC\xC3\xA9"},
    {"attributes do not count", "<k a='1'>v</k>", "v"},
};

class ChildDataTable : public ::testing::TestWithParam<DataCase> {};

TEST_P(ChildDataTable, ReadsTheText) {
    const DataCase& c = GetParam();
    // The wrapping r makes k a child element, which is what GetChildData reads.
    const std::string text = std::string("<r>") + c.element + "</r>";
    CXmlDocument document(text.c_str());
    ASSERT_TRUE(document.FindElement("r"));
    ASSERT_TRUE(document.FindChildElement("k"));
    EXPECT_EQ(document.GetChildData(), c.expected) << c.why;
}

// CaseNamer turns each reason into the test's name. GoogleTest requires these names to be unique
// within a suite, so two rows must not have reasons with the same letters and digits.
INSTANTIATE_TEST_SUITE_P(XmlNavigation, ChildDataTable, ::testing::ValuesIn(kDataCases), CaseNamer());

TEST(XmlNavigation, DataOfPositionZeroAndOfUnendedElements) {
    CXmlDocument document("<r><k>text</r>");
    EXPECT_EQ(document.GetElementData(0), "");
    ASSERT_TRUE(document.FindElement("r"));
    ASSERT_TRUE(document.FindChildElement("k"));
    EXPECT_EQ(document.GetChildData(), "") << "k is unended";
    // A position far beyond the index yields empty text, just as position 0 does.
    EXPECT_EQ(document.GetElementData(12345), "");
    EXPECT_EQ(document.GetTagName(0), "");
}

struct NameCase {
    const char* why;
    const char* argument;
    bool found;
};

void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.why;
}

// Only the first step of a path picks the element, though the whole path must be well formed.
// "a/b/c" finds a although the document has no c, while "a//b" finds nothing because of its empty
// step.
const NameCase kNameCases[] = {
    {"plain name", "a", true},
    {"a space makes no name", "a b", false},
    {"a leading slash makes no name", "/a", false},
    {"names are case-sensitive", "A", false},
    {"a prefix is not the name", "ab", false},
    {"index predicate", "a[1]", true},
    {"index predicate cannot start at zero", "a[0]", false},
    {"attribute predicate", "a[@x]", true},
    {"attribute value predicate, quoted", "a[@x='1']", true},
    {"attribute value predicate, unquoted", "a[@x=1]", true},
    {"further steps", "a/b/c", true},
    {"attribute step at the end", "a/@x", true},
    {"attribute step must end the path", "a/@x/b", false},
    {"unclosed predicate", "a[1", false},
    {"empty step", "a//b", false},
    {"stray equals sign", "a=b", false},
    {"empty name means any element", "", true},
};

class ElementNameTable : public ::testing::TestWithParam<NameCase> {};

TEST_P(ElementNameTable, FindsByName) {
    const NameCase& c = GetParam();
    // The attribute x with value 1 is there for the predicate rows to match.
    CXmlDocument document("<a x='1'><b/></a>");
    EXPECT_EQ(document.FindElement(c.argument), c.found) << c.why;
}

INSTANTIATE_TEST_SUITE_P(XmlNavigation, ElementNameTable, ::testing::ValuesIn(kNameCases), CaseNamer());

TEST(XmlNavigation, FindsAnyElementWithNull) {
    CXmlDocument document("<a/>");
    EXPECT_TRUE(document.FindElement(nullptr));
}

// The name of a ends at the space before its attribute, and that of b at the slash of its
// empty-element tag.
TEST(XmlNavigation, TagNameStopsAtDelimiters) {
    CXmlDocument document("<r><a x='1'/><b/><c>t</c></r>");
    ASSERT_TRUE(document.FindElement("r"));
    ASSERT_TRUE(document.FindChildElement("a"));
    EXPECT_EQ(document.GetTagName(document.GetChildPosition()), "a");
    ASSERT_TRUE(document.FindChildElement("b"));
    EXPECT_EQ(document.GetTagName(document.GetChildPosition()), "b");
}

}  // namespace
