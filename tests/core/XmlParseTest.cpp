/*
 * Checks what parsing leaves behind: the verdict, the number of elements, the result record and
 * the links and lengths of the index. A table covers short texts, one test per row, and the tests
 * after it look at single records, at unended elements and at large inputs. Record 0 stands for
 * the whole document and holds the top-level elements as its children; real elements are numbered
 * from 1. Several tests follow firstChild and then nextSibling until 0 to visit the children of an
 * element.
 */
#include "core/XmlDocument.h"

#include "XmlIndexCheck.h"

#include "XmlTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace {

struct ParseCase {
    const char* why;
    const char* text;
    // Cannot be derived from the record: the empty text is not well formed, yet its record is
    // empty.
    bool wellFormed;
    // Unended elements count, record 0 does not. A start tag cut off before its '>' adds no
    // element, so "<a><b x='1'" has 1.
    int elements;
    const char* record;  // the result record, exactly
};

void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << c.why;
}

// Offsets are byte positions from 0. In "<a><b></a>" the tag of b starts at 3, and offset2 is 7,
// the slash of the end tag that leaves b open. Where the text runs out instead, offset2 is its
// length, as with the 8 bytes of "<a x=1/>". Entries stand in the order the errors are met, so the
// lone end tag in "<a></A>" comes before the unended a.
const ParseCase kParseCases[] = {
    {"one empty element", "<a/>", true, 1, ""},
    {"an inner element left open", "<a><b></a>", false, 2, "<unended_start_tag tagname=\"b\" offset=\"3\" offset2=\"7\"/>"},
    {"an end tag that matches nothing", "<a></b></a>", false, 1, "<lone_end_tag tagname=\"b\" offset=\"3\"/>"},
    {"two top-level elements", "<a/><b/>", false, 2, "<root_has_sibling/>"},
    {"empty text", "", false, 0, ""},
    {"whitespace only", " \r\n\t ", false, 0, "<no_root_element/>"},
    {"comments only", "<!-- a --><!-- b -->", false, 0, "<no_root_element/>"},
    {"'>' inside a quoted value", "<a x='>'/>", true, 1, ""},
    {"unquoted value swallows the slash", "<a x=1/>", false, 1,
     "<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"8\"/>"},
    {"comment, PI and CDATA are not indexed", "<a><!-- x --><?pi?><![CDATA[<b>]]></a>", true, 1, ""},
    {"two syntax errors give two entries", "<a><1><!x></a>", false, 1,
     "<first_tag_syntax offset=\"3\"/><exclamation_tag_syntax offset=\"6\"/>"},
    {"comment left open", "<a><!-- x", false, 1,
     "<unterminated_tag_syntax type=\"comment\" offset=\"3\"/>"
     "<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"9\"/>"},
    {"start tag left open", "<a><b x='1'", false, 1,
     "<unterminated_tag_syntax type=\"start_tag\" offset=\"3\"/>"
     "<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"11\"/>"},
    {"lone '<' at the end", "<a/><", false, 1, "<unterminated_tag_syntax type=\"tag\" offset=\"4\"/>"},
    {"'<!-' without the second dash", "<a><!-x></a>", false, 1, "<comment_tag_syntax offset=\"3\"/>"},
    {"'<![' without CDATA", "<a><![x]></a>", false, 1, "<cdata_section_syntax offset=\"3\"/>"},
    {"document type with internal subset", "<!DOCTYPE r [<!ELEMENT r (#PCDATA)><!ATTLIST r x CDATA \"a>b\">]><r/>",
     true, 1, ""},
    {"document type with a comment holding '>'", "<!DOCTYPE r [<!-- > -->]><r/>", true, 1, ""},
    {"bad declaration inside a document type", "<!DOCTYPE r [<!x>]><r/>", false, 1,
     "<doctype_tag_syntax offset=\"0\"/>"},
    {"document type left open", "<!DOCTYPE r [<!ELEMENT r", false, 0,
     "<unterminated_tag_syntax type=\"document_type\" offset=\"0\"/><no_root_element/>"},
    {"end tag with trailing space", "<a></a >", true, 1, ""},
    {"end tags are case-sensitive", "<a></A>", false, 1,
     "<lone_end_tag tagname=\"A\" offset=\"3\"/><unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"7\"/>"},
    {"declaration, whitespace and a root", "<?xml version=\"1.0\"?>\r\n<r>\r\n<k>1</k>\r\n</r>\r\n", true, 2, ""},
    {"UTF-8 element names", "<\xC3\xA9t\xC3\xA9>x</\xC3\xA9t\xC3\xA9>", true, 1, ""},
    {"text before the root is not an error", "hello<a/>", true, 1, ""},
};

class ParseTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTable, ParsesAndRecords) {
    const ParseCase& c = GetParam();
    // The document starts empty and gets its text through SetDocumentText, because the verdict is
    // that call's return value.
    CXmlDocument document;
    EXPECT_EQ(document.SetDocumentText(c.text), c.wellFormed) << c.why;
    EXPECT_EQ(document.GetElementCount(), c.elements) << c.why;
    EXPECT_EQ(document.GetResult(), c.record) << c.why;
    // Record 0 covers the complete text in bytes even when parsing fails, including text outside
    // the root.
    EXPECT_EQ(document.GetElementRecord(0).length, static_cast<int>(std::string(c.text).size())) << c.why;
}

INSTANTIATE_TEST_SUITE_P(XmlParse, ParseTable, ::testing::ValuesIn(kParseCases), CaseNamer());

// An empty-element tag counts wholly as start tag: its 4 bytes are the length of the element, and
// the end tag length is 0.
TEST(XmlParse, EmptyElementRecord) {
    CXmlDocument document("<a/>");
    const XmlElementRecord& a = document.GetElementRecord(1);
    EXPECT_EQ(a.start, 0);
    EXPECT_EQ(a.length, 4);
    EXPECT_EQ(a.StartTagLength(), 4);
    EXPECT_EQ(a.EndTagLength(), 0);
    EXPECT_FALSE(a.IsUnended());
    EXPECT_EQ(document.GetElementRecord(0).firstChild, 1);
}

TEST(XmlParse, UnendedElementGivesItsChildrenToItsParent) {
    // "b" and "c" are never closed: both shrink to their start tags and end
    // up as siblings under "a", in document order.
    CXmlDocument document("<a><b><y/><c><z/></a>");
    EXPECT_FALSE(document.ParseDocument());
    ASSERT_TRUE(document.FindElement("a"));
    const int a = document.GetCurrentPosition();
    std::string names;
    // The children of a must form one flat list. y was read inside b and z inside c, but both must
    // now name a as their parent.
    for (int e = document.GetElementRecord(a).firstChild; e != 0; e = document.GetElementRecord(e).nextSibling) {
        names += std::string(document.GetTagName(e)) + ",";
        EXPECT_EQ(document.GetElementRecord(e).parent, a);
    }
    EXPECT_EQ(names, "b,y,c,z,");
    // The tags add up to 3 + 3 + 4 + 3 + 4 + 4 = 21 bytes, so a still spans the entire text.
    EXPECT_EQ(document.GetElementRecord(a).length, 21);
    EXPECT_EQ(CheckIndexMatchesText(document), "");
}

TEST(XmlParse, UnendedElementRecord) {
    CXmlDocument document("<a><b></a>");
    const XmlElementRecord& b = document.GetElementRecord(2);
    EXPECT_TRUE(b.IsUnended());
    // An unended element covers only its start tag, here the 3 bytes of <b>. The enclosing a keeps
    // all 10 bytes, 4 of them its end tag.
    EXPECT_EQ(b.length, 3);
    EXPECT_EQ(b.firstChild, 0);
    EXPECT_EQ(document.GetElementRecord(1).length, 10);
    EXPECT_EQ(document.GetElementRecord(1).EndTagLength(), 4);
}

TEST(XmlParse, LoneEndTagLeavesTheElementWhole) {
    CXmlDocument document("<a></b></a>");
    // The stray </b> stays inside a as content, so the length is 3 + 4 + 4 = 11.
    EXPECT_EQ(document.GetElementRecord(1).length, 11);
    EXPECT_FALSE(document.GetElementRecord(1).IsUnended());
}

TEST(XmlParse, IndexGrowsAcrossBlocksWithoutLosingRecords) {
    // More elements than one block of the index holds, and a text too short
    // for the first reservation to cover them, so the index grows by halves.
    constexpr int kChildren = 200000;
    std::string text = "<r>";
    for (int i = 0; i < kChildren; ++i) {
        text += "<e/>";
    }
    text += "</r>";
    CXmlDocument document(text.c_str());
    ASSERT_EQ(document.GetElementCount(), kChildren + 1);
    int seen = 0;
    // The first child follows the 3 bytes of <r>, and each <e/> takes 4 more. ASSERT stops at the
    // first wrong offset, which keeps one lost record from producing a flood of failures.
    int expectedStart = 3;
    for (int e = document.GetElementRecord(1).firstChild; e != 0; e = document.GetElementRecord(e).nextSibling) {
        ASSERT_EQ(document.GetElementRecord(e).start, expectedStart) << "child " << seen;
        expectedStart += 4;
        ++seen;
    }
    EXPECT_EQ(seen, kChildren);
    // The root is element 1 and the children follow as 2 to 200,001. The first child's prevSibling
    // leads to the last one, which is therefore kChildren + 1.
    EXPECT_EQ(document.GetElementRecord(document.GetElementRecord(1).firstChild).prevSibling, kChildren + 1);
}

TEST(XmlParse, DeepNestingLeftOpenIsLinear) {
    // A hostile file: 100,000 nested start tags that are never closed. Each
    // element must move once when they are all unended at the end.
    constexpr int kDepth = 100000;
    std::string text;
    for (int i = 0; i < kDepth; ++i) {
        text += "<d>";
    }
    CXmlDocument document(text.c_str());
    EXPECT_EQ(document.GetElementCount(), kDepth);
    int count = 0;
    // With no end tag in the text, every d ends up as a top-level sibling, so this flat walk must
    // meet all 100,000 of them.
    for (int e = document.GetElementRecord(0).firstChild; e != 0; e = document.GetElementRecord(e).nextSibling) {
        EXPECT_EQ(document.GetElementRecord(e).parent, 0);
        ++count;
    }
    EXPECT_EQ(count, kDepth);
    // One entry for each open element would come to millions of characters, so this fails if the
    // limit on the record is lost.
    EXPECT_LT(document.GetResult().GetLength(), 1100) << "the record stops growing near 1,000 characters";
}

TEST(XmlParse, SetDocumentTextStartsANewRecord) {
    CXmlDocument document("<a/><b/>");
    EXPECT_NE(document.GetResult(), "");
    // The root_has_sibling entry from the first text must not carry over into the record of the
    // second.
    EXPECT_TRUE(document.SetDocumentText("<a/>"));
    EXPECT_EQ(document.GetResult(), "");
    // A null text acts like an empty one: the call returns false and the former elements and text
    // are gone.
    EXPECT_FALSE(document.SetDocumentText(nullptr));
    EXPECT_EQ(document.GetElementCount(), 0);
    EXPECT_EQ(document.GetDocumentText(), "");
}

}  // namespace
