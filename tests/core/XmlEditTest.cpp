/*
 * Exercises adding elements and setting attributes in CXmlDocument and compares the resulting text
 * byte for byte. Edits work relative to a position: finding or adding an element makes it current,
 * IntoElement steps down to the children and OutOfElement steps back up. An edit must update both
 * the text and the index over it, so most tests end with CheckIndexMatchesText, where an empty
 * string means that the two agree.
 */
#include "core/XmlDocument.h"

#include "XmlIndexCheck.h"

#include "XmlTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace {

TEST(XmlEdit, BuildsTheDocumentLineByLine) {
    CXmlDocument document;
    ASSERT_TRUE(document.AddElement("r"));
    ASSERT_TRUE(document.IntoElement());
    ASSERT_TRUE(document.AddElement("a", "1"));
    ASSERT_TRUE(document.AddElement("b"));
    // Each added element brings a CRLF after it. r gets one after its start tag too, because it
    // had no content when its first child arrived.
    EXPECT_EQ(document.GetDocumentText(), "<r>\r\n<a>1</a>\r\n<b/>\r\n</r>\r\n");
    EXPECT_EQ(CheckIndexMatchesText(document), "");
}

TEST(XmlEdit, ChildElementsAreEscaped) {
    CXmlDocument document;
    ASSERT_TRUE(document.AddElement("r"));
    // An empty value gives the same empty-element tag as no value at all, not a start and end tag
    // pair.
    ASSERT_TRUE(document.AddChildElement("k", ""));
    ASSERT_TRUE(document.AddChildElement("k", "a<b"));
    EXPECT_EQ(document.GetDocumentText(), "<r>\r\n<k/>\r\n<k>a&lt;b</k>\r\n</r>\r\n");
    EXPECT_EQ(document.GetTagName(document.GetChildPosition()), "k");
    // The text holds a&lt;b, but reading the child back decodes it to the value that was passed
    // in.
    EXPECT_EQ(document.GetChildData(), "a<b");
    EXPECT_EQ(CheckIndexMatchesText(document), "");
}

TEST(XmlEdit, ChildOptionNeedsACurrentElement) {
    CXmlDocument document;
    EXPECT_FALSE(document.AddChildElement("k", "v"));
    EXPECT_EQ(document.GetDocumentText(), "");
}

TEST(XmlEdit, NewElementLandsOnItsOwnLineBeforeTheEndTag) {
    CXmlDocument document("<r>\n<a/>\n</r>\n");
    ASSERT_TRUE(document.FindElement("r"));
    ASSERT_TRUE(document.FindChildElement("a"));
    ASSERT_TRUE(document.AddChildElement("b", "2"));
    // The new element goes behind the LF that already follows a, not directly behind the tag. It
    // still brings its own CRLF, so the two kinds of line end stand side by side.
    EXPECT_EQ(document.GetDocumentText(), "<r>\n<a/>\n<b>2</b>\r\n</r>\n");
    EXPECT_EQ(CheckIndexMatchesText(document), "");
}

TEST(XmlEdit, AppendsAfterTheLastChildWhenNoChildIsCurrent) {
    CXmlDocument document("<r><a/><b/></r>");
    ASSERT_TRUE(document.FindElement("r"));
    ASSERT_TRUE(document.AddChildElement("c"));
    // Nothing separated b from the end tag, so c joins on directly; unlike in an empty parent, no
    // line break is put in front.
    EXPECT_EQ(document.GetDocumentText(), "<r><a/><b/><c/>\r\n</r>");
    EXPECT_EQ(CheckIndexMatchesText(document), "");
}

TEST(XmlEdit, EmptyParentWithEndTagGetsALineBreakFirst) {
    CXmlDocument document("<r></r>");
    ASSERT_TRUE(document.FindElement("r"));
    ASSERT_TRUE(document.AddChildElement("c", "x"));
    EXPECT_EQ(document.GetDocumentText(), "<r>\r\n<c>x</c>\r\n</r>");
    EXPECT_EQ(CheckIndexMatchesText(document), "");
}

TEST(XmlEdit, UnendedParentIsClosedAroundTheNewElement) {
    // p has no end tag, yet the document can still be navigated and edited. Adding a child writes
    // the missing end tag right after it, which is why the parse below succeeds.
    CXmlDocument document("<r><p x='1'></r>");
    ASSERT_TRUE(document.FindElement("r"));
    ASSERT_TRUE(document.FindChildElement("p"));
    ASSERT_TRUE(document.IntoElement());
    ASSERT_TRUE(document.AddChildElement("n", "v"));
    EXPECT_EQ(document.GetDocumentText(), "<r><p x='1'>\r\n<n>v</n>\r\n</p></r>");
    EXPECT_TRUE(document.ParseDocument()) << "the edit made the text well-formed";
    // The same edit is repeated on a document that has not been parsed again, so the check sees
    // the index just as the edit left it.
    CXmlDocument edited("<r><p x='1'></r>");
    ASSERT_TRUE(edited.FindElement("r"));
    ASSERT_TRUE(edited.FindChildElement("p"));
    ASSERT_TRUE(edited.IntoElement());
    ASSERT_TRUE(edited.AddChildElement("n", "v"));
    EXPECT_EQ(CheckIndexMatchesText(edited), "");
}

// Each edit changes the length of the text before the elements that follow, so the later finds of
// b, z and c work only if their recorded positions moved along.
TEST(XmlEdit, EditsInTheMiddleKeepTheIndexTrue) {
    CXmlDocument document("<r>\r\n<a><x>1</x></a>\r\n<b y='2'><z/></b>\r\n<c/>\r\n</r>\r\n");
    ASSERT_TRUE(document.FindElement("r"));
    ASSERT_TRUE(document.FindChildElement("a"));
    ASSERT_TRUE(document.IntoElement());              // current a
    ASSERT_TRUE(document.AddChildElement("x2", "&"));  // after a's last child
    ASSERT_TRUE(document.AddElement("a2"));            // sibling after a, before b
    ASSERT_TRUE(document.FindElement("b"));
    // The new value is longer than the old one and its single quotes become double quotes, so
    // everything behind this tag shifts. w does not exist yet and is added after y.
    ASSERT_TRUE(document.SetAttribute(document.GetCurrentPosition(), "y", "long value"));
    ASSERT_TRUE(document.SetAttribute(document.GetCurrentPosition(), "w", "\"q\""));
    ASSERT_TRUE(document.FindChildElement("z"));
    ASSERT_TRUE(document.IntoElement());
    ASSERT_TRUE(document.AddElement("after-z"));
    // Steps back up from the children of b to b itself, so that the search for c runs among the
    // children of r.
    ASSERT_TRUE(document.OutOfElement());
    ASSERT_TRUE(document.FindElement("c"));
    ASSERT_TRUE(document.AddChildElement("in-c", "t"));  // c was an empty-element tag
    EXPECT_EQ(CheckIndexMatchesText(document), "");
    EXPECT_EQ(document.GetDocumentText(),
              "<r>\r\n<a><x>1</x><x2>&amp;</x2>\r\n</a>\r\n<a2/>\r\n"
              "<b y=\"long value\" w=\"&quot;q&quot;\"><z/><after-z/>\r\n</b>\r\n"
              "<c>\r\n<in-c>t</in-c>\r\n</c>\r\n</r>\r\n");
    CXmlDocument reread(document.GetDocumentText());
    EXPECT_TRUE(reread.FindElement("r"));
}

TEST(XmlEdit, SetAttributeNeedsACurrentElementAndAPosition) {
    CXmlDocument document("<a/>");
    // Position 1 names the root element, but it is refused until some element is current. Position
    // 0 is refused even then.
    EXPECT_FALSE(document.SetAttribute(1, "x", "1")) << "no current element";
    ASSERT_TRUE(document.FindElement("a"));
    EXPECT_FALSE(document.SetAttribute(0, "x", "1"));
    EXPECT_TRUE(document.SetAttribute(1, "x", "1"));
    EXPECT_EQ(document.GetDocumentText(), "<a x=\"1\"/>");
    // Setting the same name again replaces the value in place and does not add a second x.
    EXPECT_TRUE(document.SetAttribute(1, "x", "<2>"));
    EXPECT_EQ(document.GetDocumentText(), "<a x=\"&lt;2&gt;\"/>");
    EXPECT_EQ(CheckIndexMatchesText(document), "");
}

TEST(XmlEdit, AttributeWithoutValueGetsOne) {
    CXmlDocument document("<a x y='1'>t</a>");
    ASSERT_TRUE(document.FindElement("a"));
    // Only x is rewritten, from a bare name to x="v"; its neighbour y keeps its single quotes.
    EXPECT_TRUE(document.SetAttribute(1, "x", "v"));
    EXPECT_EQ(document.GetDocumentText(), "<a x=\"v\" y='1'>t</a>");
    EXPECT_EQ(CheckIndexMatchesText(document), "");
}

struct BadNameCase {
    const char* why;
    const char* name;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const BadNameCase& c, std::ostream* out) {
    *out << c.why;
}

const BadNameCase kBadNames[] = {
    {"null name", nullptr},
    {"empty name", ""},
    {"whitespace would split the tag", "a b"},
    {"markup characters", "a>b"},
    {"digits cannot start a tag", "1a"},
    {"quotes", "a\"b"},
    {"ampersand", "a&b"},
};

class BadElementNameTable : public ::testing::TestWithParam<BadNameCase> {};

TEST_P(BadElementNameTable, RefusesNamesThatWouldBreakTheMarkup) {
    const BadNameCase& c = GetParam();
    CXmlDocument document("<r/>");
    // r is made current first, so that a refusal below can come only from the name and not from a
    // missing current element.
    ASSERT_TRUE(document.FindElement("r"));
    EXPECT_FALSE(document.AddChildElement(c.name, "v")) << c.why;
    EXPECT_FALSE(document.SetAttribute(1, c.name, "v")) << c.why;
    EXPECT_EQ(document.GetDocumentText(), "<r/>") << c.why;
}

INSTANTIATE_TEST_SUITE_P(XmlEdit, BadElementNameTable, ::testing::ValuesIn(kBadNames), CaseNamer());

TEST(XmlEdit, ResultRecordStyleEditsWithoutLineBreaks) {
    CXmlDocument document;
    ASSERT_TRUE(document.AddElement("read", nullptr, CXmlDocument::kAddNoLineBreaks));
    ASSERT_TRUE(document.SetAttribute(document.GetCurrentPosition(), "encoding", "UTF-8"));
    // A second top-level element is accepted and follows directly. The text is then a list of
    // entries and not a well-formed document, the same shape as the records that Load and Save
    // leave in GetResult.
    ASSERT_TRUE(document.AddElement("bom", nullptr, CXmlDocument::kAddNoLineBreaks));
    EXPECT_EQ(document.GetDocumentText(), "<read encoding=\"UTF-8\"/><bom/>");
    EXPECT_EQ(CheckIndexMatchesText(document), "");
}

TEST(XmlEdit, ManyAdditionsStayConsistent) {
    CXmlDocument document;
    ASSERT_TRUE(document.AddElement("Marlevo"));
    ASSERT_TRUE(document.IntoElement());
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(document.AddElement("Input"));
        ASSERT_TRUE(document.AddChildElement("Name", ("in " + std::to_string(i)).c_str()));
        ASSERT_TRUE(document.AddChildElement("ID", std::to_string(i).c_str()));
        // Steps to the child added last, ID, so InputParameters becomes its sibling and Frequency
        // a child of that. OutOfElement then returns to Input, and the next round adds its Input
        // behind it.
        ASSERT_TRUE(document.IntoElement());
        ASSERT_TRUE(document.AddElement("InputParameters"));
        ASSERT_TRUE(document.AddChildElement("Frequency", "11778"));
        ASSERT_TRUE(document.OutOfElement());
    }
    EXPECT_EQ(CheckIndexMatchesText(document), "");
    CXmlDocument reread(document.GetDocumentText());
    ASSERT_TRUE(reread.FindElement("Marlevo"));
    ASSERT_TRUE(reread.IntoElement());
    int inputs = 0;
    // Each find goes on from the current element, so the loop meets every Input once and in order:
    // the first must hold "in 0" and the last "in 299".
    while (reread.FindElement("Input")) {
        ASSERT_TRUE(reread.FindChildElement("Name"));
        EXPECT_EQ(reread.GetChildData(), ("in " + std::to_string(inputs)).c_str());
        ++inputs;
    }
    EXPECT_EQ(inputs, 300);
}

}  // namespace
