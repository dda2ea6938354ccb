// The XML document model checked against xmllint as an independent parser:
// round trips compared in canonical form, error lines, declarations and their
// encodings, node names and kinds, attributes, transforms, and hostile input.
#include <filesystem>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/base/CodePage.h"
#include "platform/com/Stream.h"
#include "platform/xml/XmlDom.h"

namespace {

// Deleter that gives back one COM reference instead of deleting the object.
struct Releaser {
    void operator()(IUnknown* object) const
    {
        if (object != nullptr) object->Release();
    }
};
// Takes over the reference an out parameter hands back, without an AddRef of its own. Passing
// get() to a call only lends the pointer.
template <class T>
using Ref = std::unique_ptr<T, Releaser>;

// Owns a BSTR made from UTF-8 for the length of a scope, so a test can pass `value` as an argument
// and leave without freeing it. Copying is off because two owners would free the same string.
struct Bstr {
    explicit Bstr(const std::string& text)
    {
        const std::u16string wide = Utf8ToUtf16(text);
        // The length is passed along, so a NUL inside the text does not cut it short.
        value = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    }
    ~Bstr() { SysFreeString(value); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR value;
};

// Takes ownership of a BSTR from an out parameter: converts it to UTF-8 and frees it, so the
// caller must not touch it again. Null gives an empty string, which means an unset result and an
// empty one look the same here.
std::string Take(BSTR text)
{
    std::string utf8 = text == nullptr ? std::string() : Utf16ToUtf8(std::u16string_view(text, SysStringLen(text)));
    SysFreeString(text);
    return utf8;
}

// Returns what the command writes to standard output. The exit status is dropped, so callers add
// 2>&1 and judge a failure by its messages.
std::string Shell(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    pclose(pipe);
    return output;
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // xmllint or the model opens the path. Opening also truncates, which lets the cases of a loop
    // reuse one file name.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Writes each UTF-16 unit low byte first, whatever the byte order of the machine: "é" (U+00E9)
// becomes E9 00. A character beyond U+FFFF arrives as two units and takes four bytes.
std::string Utf16Le(const std::string& utf8, bool bom)
{
    std::string bytes = bom ? "\xFF\xFE" : "";
    for (char16_t unit : Utf8ToUtf16(utf8)) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// Gives each test its own COM initialisation and scratch folder. Interface pointers held in a test
// body are released when the body ends, which is before TearDown calls CoUninitialize.
class XmlDom : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitialize(nullptr);
        char pattern[] = "/tmp/marlevo-xmldom-XXXXXX";
        // mkdtemp replaces the X characters in place, so the array holds the real folder name
        // afterwards.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override
    {
        { std::error_code removeError; std::filesystem::remove_all(folder, removeError); }
        CoUninitialize();
    }

    // Tests use the 6.0 class unless they ask for another. It refuses DTDs until ProhibitDTD is
    // switched off, so tests with a DOCTYPE either do that first or take the 3.0 class.
    Ref<IXMLDOMDocument2> NewDocument(REFCLSID clsid = CLSID_DOMDocument60)
    {
        IXMLDOMDocument2* document = nullptr;
        EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument2,
                                   reinterpret_cast<void**>(&document)),
                  S_OK);
        return Ref<IXMLDOMDocument2>(document);
    }

    // Success is judged by the flag alone. It starts as false, so a call that fails without
    // setting it counts as a failed load too.
    static bool LoadText(IXMLDOMDocument* document, const std::string& text)
    {
        Bstr xml(text);
        VARIANT_BOOL ok = VARIANT_FALSE;
        document->loadXML(xml.value, &ok);
        return ok == VARIANT_TRUE;
    }

    // Loads from a file, so the parser has to find the encoding from the bytes itself; LoadText
    // hands over text that is already UTF-16.
    static bool LoadPath(IXMLDOMDocument* document, const std::string& path)
    {
        VARIANT source;
        VariantInit(&source);
        VariantSetUtf8(&source, path.c_str());
        VARIANT_BOOL ok = VARIANT_FALSE;
        document->load(source, &ok);
        VariantClear(&source);
        return ok == VARIANT_TRUE;
    }

    static HRESULT SavePath(IXMLDOMDocument* document, const std::string& path)
    {
        VARIANT target;
        VariantInit(&target);
        VariantSetUtf8(&target, path.c_str());
        const HRESULT hr = document->save(target);
        // The variant owns the string made from the path and is cleared once save has returned.
        VariantClear(&target);
        return hr;
    }

    static void SetBool(IXMLDOMDocument2* document, const char* property, bool value)
    {
        VARIANT flag;
        VariantInit(&flag);
        // VARIANT_TRUE is -1, not 1, so the bool is mapped explicitly rather than cast.
        VariantSetShort(&flag, value ? VARIANT_TRUE : VARIANT_FALSE, VT_BOOL);
        Bstr name(property);
        EXPECT_EQ(document->setProperty(name.value, flag), S_OK);
    }

    // A copy of the parse error's fields, so the interface can be released before the test looks
    // at them. The zeros remain where a getter sets nothing.
    struct Failure {
        LONG code = 0;
        LONG line = 0;
        LONG column = 0;
        std::string reason;
    };
    // Describes the latest load of this document, so it has to be called before the document loads
    // anything else.
    static Failure ParseFailure(IXMLDOMDocument* document)
    {
        IXMLDOMParseError* error = nullptr;
        EXPECT_EQ(document->get_parseError(&error), S_OK);
        Failure failure;
        error->get_errorCode(&failure.code);
        error->get_line(&failure.line);
        error->get_linepos(&failure.column);
        BSTR reason = nullptr;
        error->get_reason(&reason);
        failure.reason = Take(reason);
        error->Release();
        return failure;
    }

    // Null when there is no document element, which is how the tests see that a failed load left
    // no tree. In a call such as Root(d)->get_text(...) the reference lasts until the end of the
    // statement.
    static Ref<IXMLDOMElement> Root(IXMLDOMDocument* document)
    {
        IXMLDOMElement* root = nullptr;
        document->get_documentElement(&root);
        return Ref<IXMLDOMElement>(root);
    }

    // Serialises a node with its subtree, markup included.
    static std::string Xml(IXMLDOMNode* node)
    {
        BSTR xml = nullptr;
        EXPECT_EQ(node->get_xml(&xml), S_OK);
        return Take(xml);
    }

    std::string folder;
};

// ---- round trips in canonical form ----

struct CorpusCase {
    // Shown through SCOPED_TRACE, so a failure inside the loop names its case.
    const char* why;
    // A std::string rather than a C string, because UTF-16 input is full of NUL bytes.
    std::string bytes;
};

TEST_F(XmlDom, LoadedAndSavedDocumentsAreCanonicallyEqualToTheirInput)
{
    // Canonical XML drops the declaration and the DOCTYPE, turns CDATA into text, expands entities
    // and writes UTF-8 with double quotes. The comparison therefore allows a different spelling of
    // the same content, but not lost text, white space, attributes or namespaces.
    const std::vector<CorpusCase> corpus = {
        {"namespaces, default and prefixed", R"X(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink">
  <use xlink:href="#a"/><g id="a"><rect width="10" height="5"/></g>
</svg>)X"},
        {"CDATA and comments", "<root><!-- note --><![CDATA[a < b && c]]>text &amp; more</root>"},
        {"processing instructions around the root", "<?app one?><root><?inner data?></root><?after?>"},
        {"an internal subset with an entity", R"X(<!DOCTYPE r [<!ENTITY who "world">]><r>hello &who;</r>)X"},
        {"UTF-16 with a byte-order mark",
         Utf16Le(R"X(<?xml version="1.0" encoding="UTF-16"?><t a="é">ünïcode €</t>)X", true)},
        {"UTF-16 without a byte-order mark", Utf16Le(R"X(<?xml version="1.0" encoding="UTF-16"?><t>x</t>)X", false)},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF<t>caf\xC3\xA9</t>"},
        {"attributes with quotes and white space kept", "<a x='say \"hi\"' y=\"1\">\n  <b>  spaced  </b>\n</a>"},
    };
    for (const CorpusCase& item : corpus) {
        SCOPED_TRACE(item.why);
        const std::string input = folder + "/in.xml";
        const std::string output = folder + "/out.xml";
        WriteFile(input, item.bytes);
        // The 3.0 class loads the case with an internal subset without ProhibitDTD being touched.
        auto document = NewDocument(CLSID_DOMDocument30);
        // White space in element content survives canonicalisation, so blanks dropped while
        // loading would show up as a difference.
        document->put_preserveWhiteSpace(VARIANT_TRUE);
        document->put_validateOnParse(VARIANT_FALSE);  // xmllint reads without validating too
        ASSERT_TRUE(LoadPath(document.get(), input)) << ParseFailure(document.get()).reason;
        ASSERT_EQ(SavePath(document.get(), output), S_OK);
        // Both files go through the same command, so formatting done by xmllint itself cancels
        // out.
        const std::string expected = Shell("xmllint --c14n '" + input + "' 2>&1");
        const std::string actual = Shell("xmllint --c14n '" + output + "' 2>&1");
        // Two empty outputs would compare equal, so an empty reference result is a failure in its
        // own right.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(actual, expected) << ReadFile(output);
    }
}

TEST_F(XmlDom, TheFirstErrorIsReportedOnTheLineXmllintNames)
{
    const std::vector<CorpusCase> broken = {
        {"unclosed element", "<a>\n<b>\n</a>\n"},
        {"bad attribute", "<a>\n\n<b x=1/></a>"},
        {"two roots", "<a/>\n<b/>"},
        {"undeclared entity", "<a>\n&nope;</a>"},
        {"undeclared prefix", "<a>\n <p:b/>\n</a>"},
    };
    for (const CorpusCase& item : broken) {
        SCOPED_TRACE(item.why);
        const std::string path = folder + "/bad.xml";
        WriteFile(path, item.bytes);
        auto document = NewDocument();
        EXPECT_FALSE(LoadPath(document.get(), path));
        const Failure failure = ParseFailure(document.get());
        EXPECT_NE(failure.code, 0);
        EXPECT_FALSE(failure.reason.empty());
        // Columns count from 1; the exact value is left open because only the line is compared
        // with xmllint.
        EXPECT_GE(failure.column, 1);
        EXPECT_EQ(Root(document.get()), nullptr);
        const std::string lint = Shell("xmllint --noout '" + path + "' 2>&1");
        // xmllint starts a message with path:line:, and the scratch path has no colon. The first
        // colon is therefore followed by the line number, and stol stops at the next one:
        // "bad.xml:3: parser error" gives 3.
        const size_t colon = lint.find(':');
        ASSERT_NE(colon, std::string::npos) << lint;
        EXPECT_EQ(failure.line, std::stol(lint.substr(colon + 1))) << lint;
    }
}

TEST_F(XmlDom, LoadingIsSynchronousAndAFailedLoadLeavesNoDocumentElement)
{
    auto document = NewDocument();
    // Asking for asynchronous loading must make no difference: the checks follow loadXML directly,
    // with no waiting and no message pump.
    document->put_async(VARIANT_TRUE);
    ASSERT_TRUE(LoadText(document.get(), "<a><b/></a>"));
    EXPECT_NE(Root(document.get()), nullptr) << "the tree is there as soon as loadXML returns";
    // Empty text is not a document. The load fails, and the tree of the earlier successful load
    // must be gone as well.
    EXPECT_FALSE(LoadText(document.get(), ""));
    EXPECT_EQ(Root(document.get()), nullptr);
    const Failure failure = ParseFailure(document.get());
    EXPECT_NE(failure.code, 0);
    EXPECT_EQ(failure.line, 1);
}

// ---- nodes ----

TEST_F(XmlDom, ChildNodesKeepEveryKindInOrderWithTheirNamesAndTypes)
{
    // One child of each kind under a single root, so both the order and the name and type reported
    // for each can be checked against a table.
    auto document = NewDocument();
    // Needed for the first table row: the blank before <e/> is kept as a text node.
    document->put_preserveWhiteSpace(VARIANT_TRUE);
    ASSERT_TRUE(LoadText(document.get(), "<r> <e/><!--c--><![CDATA[d]]><?pi x?>t</r>"));
    IXMLDOMNodeList* children = nullptr;
    ASSERT_EQ(Root(document.get())->get_childNodes(&children), S_OK);
    struct Expected {
        const char* name;
        DOMNodeType type;
    };
    // Kinds without a name of their own report a fixed one starting with #, while an element gives
    // its tag and a processing instruction its target.
    const std::vector<Expected> table = {{"#text", NODE_TEXT},         {"e", NODE_ELEMENT},
                                         {"#comment", NODE_COMMENT},   {"#cdata-section", NODE_CDATA_SECTION},
                                         {"pi", NODE_PROCESSING_INSTRUCTION}, {"#text", NODE_TEXT}};
    LONG length = 0;
    children->get_length(&length);
    // An assertion, not an expectation, since the loop below indexes the list by the table's size.
    ASSERT_EQ(length, static_cast<LONG>(table.size()));
    for (size_t i = 0; i < table.size(); ++i) {
        IXMLDOMNode* child = nullptr;
        ASSERT_EQ(children->get_item(static_cast<LONG>(i), &child), S_OK);
        BSTR name = nullptr;
        child->get_nodeName(&name);
        // Starts as an invalid type, so a getter that sets nothing cannot match a row.
        DOMNodeType type = NODE_INVALID;
        child->get_nodeType(&type);
        EXPECT_EQ(Take(name), table[i].name) << i;
        EXPECT_EQ(type, table[i].type) << i;
        child->Release();
    }
    IXMLDOMNode* past = nullptr;
    // An index equal to the length is one past the end. S_FALSE is a success code, so callers that
    // test with SUCCEEDED must also check the pointer for null.
    EXPECT_EQ(children->get_item(length, &past), S_FALSE);
    EXPECT_EQ(past, nullptr);
    // Released here because the same variable receives the list of the second document.
    children->Release();

    auto stripped = NewDocument();
    ASSERT_TRUE(LoadText(stripped.get(), "<r> <e/> </r>"));
    ASSERT_EQ(Root(stripped.get())->get_childNodes(&children), S_OK);
    children->get_length(&length);
    EXPECT_EQ(length, 1) << "white space between elements goes without preserveWhiteSpace";
    children->Release();
}

TEST_F(XmlDom, TextJoinsDescendantsWithCdataAndXmlGivesTheSubtree)
{
    auto document = NewDocument();
    // In document order the text pieces are a, b, <c> and d. The comment adds nothing to the text
    // but stays in the XML, and the CDATA section gives its bare content in one and its markup in
    // the other.
    ASSERT_TRUE(LoadText(document.get(), "<r>a<b>b<![CDATA[<c>]]></b><!--no-->d</r>"));
    auto root = Root(document.get());
    BSTR text = nullptr;
    root->get_text(&text);
    EXPECT_EQ(Take(text), "ab<c>d");
    EXPECT_EQ(Xml(root.get()), "<r>a<b>b<![CDATA[<c>]]></b><!--no-->d</r>");
}

TEST_F(XmlDom, AttributesTakeTextAndNumbersAndAbsentOnesAreNull)
{
    auto document = NewDocument();
    ASSERT_TRUE(LoadText(document.get(), R"X(<r xmlns:xlink="http://www.w3.org/1999/xlink" xlink:href="#x"/>)X"));
    auto root = Root(document.get());
    VARIANT value;
    VariantInit(&value);
    // A number goes in as VT_R8 but is read back below as the string "1.5": attributes hold text,
    // whatever type they were set from.
    VariantSetDouble(&value, 1.5, VT_R8);
    Bstr width("width");
    EXPECT_EQ(root->setAttribute(width.value, value), S_OK);
    VariantSetUtf8(&value, "red");
    Bstr fill("fill");
    EXPECT_EQ(root->setAttribute(fill.value, value), S_OK);
    // Frees the string put in for "fill"; the attribute has to keep its value after this, as the
    // reads below show.
    VariantClear(&value);

    struct Case {
        const char* name;
        VARTYPE type;
        const char* text;
    };
    // An absent attribute is told apart by its type, VT_NULL, while one that is present gives
    // VT_BSTR even when it was set from a number.
    for (const Case& item : std::vector<Case>{{"width", VT_BSTR, "1.5"},
                                               {"fill", VT_BSTR, "red"},
                                               {"xlink:href", VT_BSTR, "#x"},
                                               {"missing", VT_NULL, ""}}) {
        Bstr name(item.name);
        VARIANT got;
        root->getAttribute(name.value, &got);
        EXPECT_EQ(got.vt, item.type) << item.name;
        // Only a string has something to free, and Take does that in place of VariantClear.
        if (got.vt == VT_BSTR) {
            EXPECT_EQ(Take(got.bstrVal), item.text) << item.name;
        }
    }

    IXMLDOMNamedNodeMap* attributes = nullptr;
    ASSERT_EQ(root->get_attributes(&attributes), S_OK);
    IXMLDOMNode* found = nullptr;
    // The same attribute is looked up in two ways: by the name as written, prefix included, and by
    // local name plus namespace URI, which does not depend on the prefix chosen.
    Bstr qualified("xlink:href");
    EXPECT_EQ(attributes->getNamedItem(qualified.value, &found), S_OK);
    ASSERT_NE(found, nullptr);
    // Each successful lookup hands out a reference, and it has to go before the next lookup
    // overwrites the pointer.
    found->Release();
    Bstr local("href");
    Bstr uri("http://www.w3.org/1999/xlink");
    EXPECT_EQ(attributes->getQualifiedItem(local.value, uri.value, &found), S_OK);
    ASSERT_NE(found, nullptr);
    BSTR text = nullptr;
    found->get_text(&text);
    EXPECT_EQ(Take(text), "#x");
    found->Release();
    Bstr other("http://example.com/other");
    // The local name alone is not enough: href in another namespace is a miss. `found` was
    // released above and is not used again.
    EXPECT_EQ(attributes->getQualifiedItem(local.value, other.value, &found), S_FALSE);
    attributes->Release();
}

TEST_F(XmlDom, NodesAreCreatedWithNamespacesAndNodesOfAnotherDocumentCanBeAppended)
{
    auto document = NewDocument();
    VARIANT type;
    VariantInit(&type);
    // createNode takes the node type as a variant, here a VT_I4 holding NODE_ELEMENT.
    VariantSetLong(&type, NODE_ELEMENT, VT_I4);
    Bstr name("svg");
    Bstr uri("http://www.w3.org/2000/svg");
    IXMLDOMNode* svg = nullptr;
    ASSERT_EQ(document->createNode(type, name.value, uri.value, &svg), S_OK);
    // A null second argument means the caller does not want the appended node back; `svg` still
    // holds the reference from createNode.
    ASSERT_EQ(document->appendChild(svg, nullptr), S_OK);

    auto other = NewDocument();
    ASSERT_TRUE(LoadText(other.get(), "<rect width='3'/>"));
    auto rect = Root(other.get());
    IXMLDOMNode* appended = nullptr;
    // The node belongs to another document. Both trees must hold a rect afterwards, so this adds
    // to one without taking from the other.
    ASSERT_EQ(svg->appendChild(rect.get(), &appended), S_OK);
    ASSERT_NE(appended, nullptr);
    appended->Release();
    BSTR namespaceUri = nullptr;
    svg->get_namespaceURI(&namespaceUri);
    EXPECT_EQ(Take(namespaceUri), "http://www.w3.org/2000/svg");
    // The namespace given to createNode comes out as an xmlns declaration although no such
    // attribute was set, and the single quotes of the input turn into double ones.
    EXPECT_EQ(Xml(svg), R"X(<svg xmlns="http://www.w3.org/2000/svg"><rect width="3"/></svg>)X");
    EXPECT_NE(Root(other.get()), nullptr) << "the other document keeps its node";
    svg->Release();

    IXMLDOMElement* element = nullptr;
    IXMLDOMComment* comment = nullptr;
    Bstr note("note");
    ASSERT_EQ(document->createComment(note.value, &comment), S_OK);
    // A comment is no element, so the query must fail and also null the pointer, which callers may
    // test instead of the result.
    EXPECT_EQ(comment->QueryInterface(IID_IXMLDOMElement, reinterpret_cast<void**>(&element)), E_NOINTERFACE);
    EXPECT_EQ(element, nullptr);
    comment->Release();
}

// ---- the declaration ----

TEST_F(XmlDom, TheDeclarationIsTheFirstChildAndItsAttributesHoldItsFields)
{
    // The declaration is exposed as a processing instruction named xml, with version, encoding and
    // standalone readable as if they were attributes.
    auto document = NewDocument();
    ASSERT_TRUE(LoadText(document.get(), R"X(<?xml version="1.0" encoding="utf-8" standalone="yes"?><r/>)X"));
    IXMLDOMNode* first = nullptr;
    ASSERT_EQ(document->get_firstChild(&first), S_OK);
    DOMNodeType type = NODE_INVALID;
    first->get_nodeType(&type);
    EXPECT_EQ(type, NODE_PROCESSING_INSTRUCTION);
    BSTR name = nullptr;
    first->get_nodeName(&name);
    EXPECT_EQ(Take(name), "xml");
    IXMLDOMNamedNodeMap* fields = nullptr;
    ASSERT_EQ(first->get_attributes(&fields), S_OK);
    for (auto [field, value] : std::vector<std::pair<const char*, const char*>>{
             {"version", "1.0"}, {"encoding", "utf-8"}, {"standalone", "yes"}}) {
        Bstr key(field);
        IXMLDOMNode* item = nullptr;
        ASSERT_EQ(fields->getNamedItem(key.value, &item), S_OK) << field;
        BSTR text = nullptr;
        item->get_text(&text);
        EXPECT_EQ(Take(text), value);
        item->Release();
    }
    // Changing the encoding field rewrites the declaration.
    Bstr key("encoding");
    // The field is a live view: text put into it must reach the node it was taken from, which is
    // checked through `first` after the field and the map have been released.
    IXMLDOMNode* encoding = nullptr;
    ASSERT_EQ(fields->getNamedItem(key.value, &encoding), S_OK);
    Bstr utf16("UTF-16");
    EXPECT_EQ(encoding->put_text(utf16.value), S_OK);
    encoding->Release();
    fields->Release();
    // Only the encoding differs from the input; the other fields keep their values and their
    // order.
    EXPECT_EQ(Xml(first), R"X(<?xml version="1.0" encoding="UTF-16" standalone="yes"?>)X");
    first->Release();
}

TEST_F(XmlDom, SaveWritesTheEncodingOfTheDeclaration)
{
    struct Case {
        const char* why;
        const char* declaration;  // null: none
        bool utf16;
    };
    // The encoding is picked by the declaration in the tree, and a document without one is saved
    // without a UTF-16 mark.
    for (const Case& item : std::vector<Case>{{"UTF-16 declared", R"X(version="1.0" encoding="utf-16")X", true},
                                              {"UTF-8 declared", R"X(version="1.0" encoding="UTF-8")X", false},
                                              {"no declaration", nullptr, false}}) {
        SCOPED_TRACE(item.why);
        auto document = NewDocument();
        // A document built from nothing gets a declaration by appending a processing instruction
        // with the target xml; it has to come before the root element.
        if (item.declaration != nullptr) {
            Bstr target("xml");
            Bstr data(item.declaration);
            IXMLDOMProcessingInstruction* pi = nullptr;
            ASSERT_EQ(document->createProcessingInstruction(target.value, data.value, &pi), S_OK);
            ASSERT_EQ(document->appendChild(pi, nullptr), S_OK);
            pi->Release();
        }
        Bstr tag("r");
        IXMLDOMElement* root = nullptr;
        ASSERT_EQ(document->createElement(tag.value, &root), S_OK);
        // The text has characters outside ASCII, so a file whose bytes do not match its declared
        // encoding would read back differently.
        Bstr text("grüße");
        root->put_text(text.value);
        ASSERT_EQ(document->appendChild(root, nullptr), S_OK);
        root->Release();

        IStream* stream = nullptr;
        // TRUE makes the stream free its memory with the last release.
        ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
        VARIANT target;
        VariantInit(&target);
        target.vt = VT_UNKNOWN;
        // The variant only borrows the stream. It is not cleared, since VariantClear would release
        // a reference that the Release below gives back.
        target.punkVal = stream;
        ASSERT_EQ(document->save(target), S_OK);
        STATSTG stat{};
        // STATFLAG_NONAME leaves out the name, which would otherwise be an allocated string to
        // free.
        stream->Stat(&stat, STATFLAG_NONAME);
        std::string bytes(static_cast<size_t>(stat.cbSize.QuadPart), '\0');
        LARGE_INTEGER start{};
        // Writing moved the position to the end, so reading has to start from the beginning again.
        stream->Seek(start, STREAM_SEEK_SET, nullptr);
        ULONG read = 0;
        stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
        stream->Release();
        // FF FE is the byte-order mark of little-endian UTF-16; a UTF-8 file must start with
        // something else.
        EXPECT_EQ(bytes.compare(0, 2, "\xFF\xFE") == 0, item.utf16);
        const std::string path = folder + "/saved.xml";
        WriteFile(path, bytes);
        // Canonical output is UTF-8 for each case, so one expected string serves them all.
        EXPECT_EQ(Shell("xmllint --encode UTF-8 --c14n '" + path + "' 2>&1"), "<r>grüße</r>");
    }
}

// ---- classes and properties ----

TEST_F(XmlDom, OlderClassesRemainWhenNewerOnesAreNotRegistered)
{
    // With 6.0 and 4.0 gone, creating 6.0 must fail cleanly with REGDB_E_CLASSNOTREG while 3.0
    // still works, which is what a program that tries versions in turn relies on.
    EXPECT_TRUE(UnregisterComClass(CLSID_DOMDocument60));
    EXPECT_TRUE(UnregisterComClass(CLSID_DOMDocument40));
    IXMLDOMDocument* document = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_DOMDocument60, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                               reinterpret_cast<void**>(&document)),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CoCreateInstance(CLSID_DOMDocument30, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                               reinterpret_cast<void**>(&document)),
              S_OK);
    document->Release();
    // NewDocument asks for the 6.0 class by default, so the classes must be back before another
    // test runs.
    RegisterXmlDomClasses();
    auto again = NewDocument(CLSID_DOMDocument60);
    EXPECT_NE(again, nullptr);
}

TEST_F(XmlDom, OnlyTheKnownPropertiesCanBeSet)
{
    auto document = NewDocument();
    VARIANT value;
    VariantInit(&value);
    VariantSetUtf8(&value, "XPath");
    Bstr language("SelectionLanguage");
    EXPECT_EQ(document->setProperty(language.value, value), S_OK);
    Bstr unknown("NoSuchProperty");
    // The value is the same one that was just accepted, so the refusal can only come from the
    // property name.
    EXPECT_TRUE(FAILED(document->setProperty(unknown.value, value)));
    VariantClear(&value);
    // DTDs are refused until ProhibitDTD is switched off.
    EXPECT_FALSE(LoadText(document.get(), "<!DOCTYPE r [<!ENTITY e 'x'>]><r>&e;</r>"));
    SetBool(document.get(), "ProhibitDTD", false);
    // The subset declares an entity but no element r, so with validation on the document would
    // still be turned down.
    document->put_validateOnParse(VARIANT_FALSE);
    EXPECT_TRUE(LoadText(document.get(), "<!DOCTYPE r [<!ENTITY e 'x'>]><r>&e;</r>"));
}

TEST_F(XmlDom, ValidationOnParseAgreesWithXmllintOnAnInternalSubset)
{
    const std::string dtd = "<!DOCTYPE list [\n<!ELEMENT list (item+)>\n<!ELEMENT item (#PCDATA)>\n"
                            "<!ATTLIST item id ID #REQUIRED>\n]>\n";
    struct Case {
        const char* why;
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"valid", dtd + "<list>\n<item id='a'>one</item>\n<item id='b'>two</item>\n</list>", true},
        {"an undeclared element", dtd + "<list>\n<item id='a'>one</item>\n<thing/>\n</list>", false},
        {"a missing required attribute", dtd + "<list>\n<item id='a'>one</item>\n\n<item>two</item>\n</list>", false},
        {"an empty list", dtd + "<list>\n</list>", false},
        {"a repeated ID", dtd + "<list>\n<item id='a'/>\n<item id='a'/>\n</list>", false},
        {"a root the DTD does not name", dtd + "<item id='a'/>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string path = folder + "/valid.xml";
        WriteFile(path, c.text);
        // With --noout a valid file prints nothing, so empty output means valid and anything else
        // is the error text.
        const std::string lint = Shell("xmllint --valid --noout '" + path + "' 2>&1");
        // Checks the table against xmllint first; a wrong row stops the test here instead of
        // blaming the model.
        ASSERT_EQ(lint.empty(), c.valid) << lint;
        auto document = NewDocument();
        // Only the DTD ban is lifted. validateOnParse keeps its default, which validates, so a
        // failed load below is due to the DTD rules.
        SetBool(document.get(), "ProhibitDTD", false);
        EXPECT_EQ(LoadPath(document.get(), path), c.valid);
        if (!c.valid) {
            const Failure failure = ParseFailure(document.get());
            EXPECT_NE(failure.code, 0);
            EXPECT_FALSE(failure.reason.empty());
            // An invalid document is treated like a malformed one: it leaves no tree, even though
            // the text could be parsed.
            EXPECT_EQ(Root(document.get()), nullptr);
            const size_t colon = lint.find(':');
            ASSERT_NE(colon, std::string::npos) << lint;
            EXPECT_EQ(failure.line, std::stol(lint.substr(colon + 1))) << lint << failure.reason;
        }
        // The same text loads into the same object once validation is off, which shows that the
        // earlier refusal was about validity and that a failed load does not block the next.
        document->put_validateOnParse(VARIANT_FALSE);
        EXPECT_TRUE(LoadPath(document.get(), path)) << "well-formed loads without validation";
    }
    // A DTD named outside is never read, so nothing is checked against it.
    auto document = NewDocument();
    // The internal subset says r is EMPTY, yet <x/> inside it is accepted, because a DOCTYPE that
    // names an external DTD turns the check off altogether.
    SetBool(document.get(), "ProhibitDTD", false);
    EXPECT_TRUE(LoadText(document.get(), "<!DOCTYPE r SYSTEM 'r.dtd' [<!ELEMENT r EMPTY>]><r><x/></r>"));
}

TEST_F(XmlDom, AnIdentityTransformReformatsWithIndentationThatXmllintReadsBack)
{
    auto source = NewDocument();
    source->put_preserveWhiteSpace(VARIANT_TRUE);
    // The source has no white space between its elements, so any indentation in the result must
    // come from the transform.
    ASSERT_TRUE(LoadText(source.get(), R"X(<?xml version="1.0" encoding="UTF-8"?><svg><g><rect/></g><!--c--></svg>)X"));
    auto sheet = NewDocument();
    // The identity template copies each attribute and node and then applies itself to what is
    // inside, so indent="yes" is the one thing that changes the document.
    ASSERT_TRUE(LoadText(sheet.get(), R"X(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="xml" indent="yes"/>
<xsl:template match="@*|node()"><xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy></xsl:template>
</xsl:stylesheet>)X"));
    auto target = NewDocument();
    // Keeps the indentation as text nodes in the target, for the save below to write out.
    target->put_preserveWhiteSpace(VARIANT_TRUE);
    VARIANT output;
    VariantInit(&output);
    output.vt = VT_DISPATCH;
    // Borrowed from the Ref, which stays the owner, so the variant is not cleared.
    output.pdispVal = target.get();
    ASSERT_EQ(source->transformNodeToObject(sheet.get(), output), S_OK);
    const std::string path = folder + "/indented.xml";
    ASSERT_EQ(SavePath(target.get(), path), S_OK);
    const std::string saved = ReadFile(path);
    // Two spaces per level: g is a child of the root and gets two, rect inside it gets four.
    EXPECT_NE(saved.find("\n  <g>\n    <rect/>\n  </g>"), std::string::npos) << saved;
    EXPECT_EQ(Shell("xmllint --noout '" + path + "' 2>&1"), "");
    const std::string plain = folder + "/plain.xml";
    ASSERT_EQ(SavePath(source.get(), plain), S_OK);
    // --noblanks removes the added white space again; what remains must be the same document as
    // the untransformed source.
    EXPECT_EQ(Shell("xmllint --noblanks --c14n '" + path + "'"), Shell("xmllint --noblanks --c14n '" + plain + "'"));

    auto notSheet = NewDocument();
    ASSERT_TRUE(LoadText(notSheet.get(), "<nothing/>"));
    // Well-formed XML that is not a stylesheet must fail the transform instead of giving an empty
    // result.
    EXPECT_TRUE(FAILED(source->transformNodeToObject(notSheet.get(), output)));
}

// ---- hostile input ----

TEST_F(XmlDom, HostileDocumentsEndInAParseErrorAndReadNothing)
{
    const std::string secret = folder + "/secret.txt";
    // A recognisable text, so that any trace of the file in an error message can be found by
    // searching for it.
    WriteFile(secret, "TOP-SECRET-MARKER");
    std::string laughs = "<!DOCTYPE l [<!ENTITY l0 \"lol\">";
    // Each level refers ten times to the one below, so &l12; would expand to 10^12 copies of
    // "lol", about 3 TB of text from a file of a few hundred characters per level at most.
    for (int i = 1; i <= 12; ++i)
        laughs += "<!ENTITY l" + std::to_string(i) + " \"" + std::string() + [&] {
            // Ten references to the previous entity: for i = 1 that is &l0; ten times.
            std::string refs;
            for (int j = 0; j < 10; ++j) refs += "&l" + std::to_string(i - 1) + ";";
            return refs;
        }() + "\">";
    laughs += "]><l>&l12;</l>";
    std::string deep;
    // 5000 start tags, each inside the one before, to strain a parser that recurses or limits its
    // depth.
    for (int i = 0; i < 5000; ++i) deep += "<d>";
    // The last case is cut at an odd byte: 41 bytes are the two-byte mark, 19 whole units, which
    // end after version="1.0", and half of the next unit.
    const std::vector<CorpusCase> hostile = {
        {"malformed", "<a><b></a>"},
        {"billion laughs", laughs},
        {"external entity naming a local file",
         "<!DOCTYPE r [<!ENTITY s SYSTEM \"file://" + secret + "\">]><r>&s;</r>"},
        {"external parameter entity", "<!DOCTYPE r [<!ENTITY % p SYSTEM \"file://" + secret + "\"> %p;]><r/>"},
        {"deep nesting", deep},
        {"truncated UTF-16", Utf16Le("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r>abc</r>", true).substr(0, 41)},
    };
    for (const CorpusCase& item : hostile) {
        SCOPED_TRACE(item.why);
        const std::string path = folder + "/hostile.xml";
        WriteFile(path, item.bytes);
        auto document = NewDocument();
        // DTDs and external references are both allowed here on purpose, so the documents must be
        // refused even with the permissive settings.
        SetBool(document.get(), "ProhibitDTD", false);
        document->put_resolveExternals(VARIANT_TRUE);
        EXPECT_FALSE(LoadPath(document.get(), path));
        const Failure failure = ParseFailure(document.get());
        EXPECT_NE(failure.code, 0);
        EXPECT_FALSE(failure.reason.empty());
        // The reason text may quote the input, but must not carry content of the file the entity
        // points to.
        EXPECT_EQ(failure.reason.find("TOP-SECRET"), std::string::npos);
        EXPECT_EQ(Root(document.get()), nullptr);
    }
}

TEST_F(XmlDom, AnExternalDtdIsNeverFetched)
{
    auto document = NewDocument();
    SetBool(document.get(), "ProhibitDTD", false);
    document->put_resolveExternals(VARIANT_TRUE);
    // The load has to succeed although the DTD cannot be had: the address is one reserved for
    // documentation, and resolveExternals is on. A model that tried to fetch it would fail or hang
    // here.
    ASSERT_TRUE(LoadText(document.get(), R"X(<!DOCTYPE r SYSTEM "http://192.0.2.1/none.dtd"><r>plain</r>)X"));
    BSTR text = nullptr;
    Root(document.get())->get_text(&text);
    EXPECT_EQ(Take(text), "plain");
}

}  // namespace
