// The wrappers over the platform's document model; xmllint reads back what
// they write.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/CodePage.h"
#include "platform/com/ComSupport.h"
#include "platform/mfc/CFile.h"
#include "toolkit/graphics/xml/KTXmlDocument.h"
#include "toolkit/graphics/xml/KTXmlNamedNodeMap.h"
#include "toolkit/graphics/xml/KTXmlNodeList.h"
#include "RefusingXmlDocument.h"

// The header only declares this counter, so the program needs exactly one definition, and this is
// it. A second source file that includes the header must not define it again.
int RefusingXmlDocument::s_alive = 0;

namespace {

// Runs a command line through the shell and returns what it wrote to standard output. A pipe that
// can't be opened yields an empty string, and the exit status is dropped. Callers therefore add
// 2>&1 and compare the text: a complaint from xmllint then lands in the compared string.
std::string XmlShell(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    // Each round appends exactly the number of bytes read, so zero bytes survive and a short last
    // block adds no leftovers. A count of 0 ends the loop.
    std::size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    pclose(pipe);
    return output;
}

std::string XmlOutputFolder()
{
    const std::filesystem::path folder = std::filesystem::path(MARLEVO_BINARY_DIR) / "test-output" / "xml-wrappers";
    // An already existing folder is no error here, so each caller may ask for the path without
    // checking first.
    std::filesystem::create_directories(folder);
    return folder.string();
}

std::string XmlReadBytes(const std::string& path)
{
    // Binary mode keeps the bytes untranslated, which matters where the start of a UTF-16 file is
    // compared. A file that can't be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes the document into the output folder and returns the path for reading back. A refused save
// is recorded as a test failure but doesn't stop the caller, who still gets the path.
std::string XmlSave(CKTXmlDocument& document, const std::string& name)
{
    const std::string path = XmlOutputFolder() + "/" + name;
    // modeCreate empties a file left by an earlier run, so old bytes can't trail behind a shorter
    // document.
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    EXPECT_TRUE(document.SaveToFile(file));
    // Closed before the path is handed out, because callers open the same file again through a
    // stream or xmllint.
    file.Close();
    return path;
}

// The document's root text, or what went wrong.
std::string XmlRootText(CKTXmlDocument& document)
{
    // Stays empty if the document has no root. The fixed phrase then shows up in the failed
    // comparison, where an empty string could be mistaken for a root without text.
    CKTXmlElement root;
    if (!document.GetDocumentElement(root)) return "no root";
    return static_cast<LPCSTR>(root.GetText());
}

// Asks the document which query language it uses. The property is read through IXMLDOMDocument2,
// so the interface is queried first, and a refusal comes back as a phrase that matches no expected
// language.
CString SelectionLanguage(CKTXmlDocument& document)
{
    void* asked = nullptr;
    if (FAILED(document.GetInterface()->QueryInterface(IID_IXMLDOMDocument2, &asked))) return "no interface";
    auto* document2 = static_cast<IXMLDOMDocument2*>(asked);
    KTXmlBstr name("SelectionLanguage");
    _variant_t value;
    // The result code is not looked at: value starts as VT_EMPTY, so a call that leaves it
    // untouched ends in "not text" below.
    document2->getProperty(name, &value);
    // Gives back the reference QueryInterface added. The variant holds its own string and doesn't
    // need the interface any more.
    document2->Release();
    // The text is duplicated because value frees its own string when it goes out of scope.
    return value.vt == VT_BSTR ? KTXmlTakeText(SysAllocString(value.bstrVal)) : CString("not text");
}

// Tests here unregister or replace document classes, and that registration is shared by the tests
// of one process. TearDown also runs after a failed ASSERT, so the next test starts with the
// standard classes again.
class KTXmlWrappers : public ::testing::Test {
protected:
    void TearDown() override { RegisterXmlDomClasses(); }
};

}  // namespace

TEST_F(KTXmlWrappers, DocumentsAreCreatedByVersionCode)
{
    // asked is the version code, where 0 means try the classes from the newest down; version is
    // the code that was really used, or 0 if nothing was made. With the 6.0 and 4.0 classes
    // removed, asking for 0 gives 3, whereas asking for 5 with only 6.0 removed gives nothing,
    // since a definite code has no fallback.
    const struct {
        std::vector<const CLSID*> unregistered;
        int asked;
        BOOL created;
        int version;
        const char* language;
        const char* why;
    } cases[] = {
        {{}, 0, TRUE, 5, "XPath", "the newest class"},
        {{&CLSID_DOMDocument60, &CLSID_DOMDocument40}, 0, TRUE, 3, "XSLPattern",
         "falls back to 3.0 and leaves its selection language alone"},
        {{&CLSID_DOMDocument60}, 0, TRUE, 4, "XPath", "4.0 is switched to XPath"},
        {{}, 2, TRUE, 2, "XSLPattern", "a given code"},
        {{&CLSID_DOMDocument60}, 5, FALSE, 0, "", "a given code creates only its own class"},
        {{&CLSID_DOMDocument60, &CLSID_DOMDocument40, &CLSID_DOMDocument30, &CLSID_DOMDocument26,
          &CLSID_DOMDocument},
         0, FALSE, 0, "", "nothing registered"},
        {{}, 9, FALSE, 0, "", "no such code"},
    };
    for (const auto& c : cases) {
        // Undoes the removals of the previous row, so each row starts from the full set and takes
        // away only its own classes.
        RegisterXmlDomClasses();
        for (const CLSID* clsid : c.unregistered) UnregisterComClass(*clsid);
        CKTXmlDocument document;
        EXPECT_EQ(document.EnsureCreated(c.asked), c.created) << c.why;
        EXPECT_EQ(document.GetVersion(), c.version) << c.why;
        EXPECT_EQ(document.IsEmpty(), !c.created) << c.why;
        // The language is asked only of a created document, because SelectionLanguage calls
        // through the interface pointer without testing it.
        if (c.created) {
            EXPECT_STREQ(SelectionLanguage(document), c.language) << c.why;
            EXPECT_TRUE(document.IsPreserveWhiteSpace()) << c.why;
        } else {
            EXPECT_NE(document.GetLastResult(), S_OK) << c.why;
        }
    }
}

TEST_F(KTXmlWrappers, AFailingSetUpStepReleasesTheDocument)
{
    // Code 5 names the class directly and 0 reaches it as the newest. Both must fail alike: with
    // 0, the older classes are still registered, yet a failing set-up step doesn't lead on to
    // them.
    for (int asked : {5, 0}) {
        // Puts the refusing class in place of the 6.0 one. Its inner document comes from the 3.0
        // class, which stays registered as it was.
        RegisterComClass(CLSID_DOMDocument60, RefusingXmlDocument::Create);
        CKTXmlDocument document;
        EXPECT_FALSE(document.EnsureCreated(asked)) << "the first class made is the one set up";
        EXPECT_TRUE(document.IsEmpty());
        // E_FAIL is what the refused put_async returned, so the release that follows must not
        // overwrite the recorded result.
        EXPECT_EQ(document.GetLastResult(), E_FAIL);
        EXPECT_EQ(document.GetVersion(), 0);
        // Read while the wrapper is still in scope, so the count can reach 0 only if EnsureCreated
        // itself let go of the object, not the wrapper's destructor.
        EXPECT_EQ(RefusingXmlDocument::s_alive, 0) << "released";
    }
}

// A wrapper without an interface answers with a neutral value and records E_POINTER. Positions
// answer -1, while node type and list length answer 0 and strings are empty.
TEST_F(KTXmlWrappers, EmptyWrappersAnswerEPointer)
{
    CKTXmlParseError error;
    EXPECT_EQ(error.GetLineNumber(), -1);
    EXPECT_EQ(error.GetColumnNumber(), -1);
    EXPECT_EQ(error.GetLastResult(), E_POINTER);
    CKTXmlNode node;
    EXPECT_STREQ(node.GetName(), "");
    EXPECT_EQ(node.GetNodeType(), 0);
    EXPECT_EQ(node.GetLastResult(), E_POINTER);
    CKTXmlNodeList list;
    EXPECT_EQ(list.GetLength(), 0);
    EXPECT_EQ(list.GetLastResult(), E_POINTER);
    CKTXmlElement element;
    EXPECT_STREQ(element.GetAttributeString("a"), "");
    EXPECT_EQ(element.GetLastResult(), E_POINTER);
}

TEST_F(KTXmlWrappers, LoadingNoBytesFailsWithoutADocument)
{
    CKTXmlDocument document;
    const char byte = '<';
    // The pointer is valid and only the length is 0, so the length alone causes the refusal. It
    // comes before any document is created, as the empty wrapper shows.
    EXPECT_FALSE(document.LoadFromMemory(&byte, 0));
    EXPECT_EQ(document.GetLastResult(), E_INVALIDARG);
    EXPECT_TRUE(document.IsEmpty());
}

TEST_F(KTXmlWrappers, LoadsUtf8AndUtf16WithAndWithoutByteOrderMark)
{
    // The literal is split before the e because a hex escape takes in every hex digit that
    // follows, and e is one: \x9Fe would be read as a single escape.
    const std::string utf8 = "<r>gr\xC3\xBC\xC3\x9F" "e</r>";
    std::string utf16;
    // Low byte first makes this little-endian: the opening < becomes 3C 00 and ü, U+00FC, becomes
    // FC 00.
    for (char16_t unit : Utf8ToUtf16(utf8)) {
        utf16 += static_cast<char>(unit & 0xFF);
        utf16 += static_cast<char>(unit >> 8);
    }
    const struct {
        std::string bytes;
        const char* why;
    } cases[] = {
        {utf8, "UTF-8"},
        {"\xEF\xBB\xBF" + utf8, "UTF-8 with its mark"},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>" + utf8, "UTF-8 declared"},
        {"\xFF\xFE" + utf16, "UTF-16 with its mark"},
        {utf16, "UTF-16 without a mark"},
    };
    for (const auto& c : cases) {
        CKTXmlDocument document;
        // The size is passed explicitly because the UTF-16 bytes contain zeros, at which a length
        // taken from a terminator would stop.
        EXPECT_TRUE(document.LoadFromMemory(c.bytes.data(), static_cast<UINT>(c.bytes.size()))) << c.why;
        EXPECT_EQ(XmlRootText(document), "gr\xC3\xBC\xC3\x9F" "e") << c.why;
    }
    CKTXmlDocument fromText;
    EXPECT_TRUE(fromText.LoadXmlText(utf8.c_str()));
    EXPECT_EQ(XmlRootText(fromText), "gr\xC3\xBC\xC3\x9F" "e");
}

TEST_F(KTXmlWrappers, AMalformedDocumentTellsWhyAndWhere)
{
    CKTXmlDocument document;
    EXPECT_FALSE(document.LoadXmlText("<a>\n  <b></a>"));
    CKTXmlParseError error;
    ASSERT_TRUE(document.GetParseError(error));
    EXPECT_FALSE(error.GetReasonText().IsEmpty());
    // Lines count from 1. The b element opens on the second line and the wrong end tag follows on
    // that same line, hence 2.
    EXPECT_EQ(error.GetLineNumber(), 2);
    EXPECT_GT(error.GetColumnNumber(), 0);
}

TEST_F(KTXmlWrappers, DeclarationsWithTheirDefaults)
{
    // Empty strings ask for the defaults, version 1.0 and utf-16. A FALSE standalone leaves the
    // attribute out instead of writing "no", and an empty root name adds no root element.
    const struct {
        const char* encoding;
        const char* version;
        BOOL standalone;
        const char* root;
        const char* data;
    } cases[] = {
        {"", "", FALSE, "", "version=\"1.0\" encoding=\"utf-16\""},
        {"", "", TRUE, "svg", "version=\"1.0\" encoding=\"utf-16\" standalone=\"yes\""},
        {"utf-8", "1.1", FALSE, "svg", "version=\"1.1\" encoding=\"utf-8\""},
    };
    for (const auto& c : cases) {
        CKTXmlDocument document;
        ASSERT_TRUE(document.AddXmlDeclaration(c.encoding, c.root, c.version, c.standalone));
        CKTXmlProcessingInstruction declaration;
        ASSERT_TRUE(document.GetXmlDeclaration(declaration));
        EXPECT_STREQ(declaration.GetName(), "xml");
        EXPECT_STREQ(declaration.GetText(), c.data);
        CKTXmlElement root;
        // The result is left unchecked because the first row has no root. The wrapper then stays
        // empty and its name is "", which equals that row's root column.
        document.GetDocumentElement(root);
        EXPECT_STREQ(root.GetName(), c.root);
    }
}

TEST_F(KTXmlWrappers, SavedBytesFollowTheDeclaredEncoding)
{
    // The length stands beside the text because the UTF-16 start ends in a zero byte: two bytes of
    // mark plus 3C 00 make 4, where strlen would count 3.
    const struct {
        const char* encoding;
        const char* start;
        std::size_t startLength;
    } cases[] = {{"utf-8", "<?xml", 5}, {"utf-16", "\xFF\xFE<\0", 4}};
    for (const auto& c : cases) {
        CKTXmlDocument document;
        ASSERT_TRUE(document.AddXmlDeclaration(c.encoding, "r", "", FALSE));
        CKTXmlElement root;
        ASSERT_TRUE(document.GetDocumentElement(root));
        root.SetText("gr\xC3\xBC\xC3\x9F" "e");
        const std::string path = XmlSave(document, std::string("saved-") + c.encoding + ".xml");
        EXPECT_EQ(XmlReadBytes(path).compare(0, c.startLength, std::string(c.start, c.startLength)), 0) << c.encoding;
        // Canonical XML is written in UTF-8 without the declaration, so both encodings must come
        // out as the same text.
        EXPECT_EQ(XmlShell("xmllint --encode UTF-8 --c14n '" + path + "' 2>&1"), "<r>gr\xC3\xBC\xC3\x9F" "e</r>")
            << c.encoding;
    }
}

TEST_F(KTXmlWrappers, TheDeclaredEncodingIsReadAndSet)
{
    CKTXmlDocument document;
    ASSERT_TRUE(document.LoadXmlText("<?xml version=\"1.0\" encoding=\"utf-16\"?><r/>"));
    CKTXmlProcessingInstruction declaration;
    ASSERT_TRUE(document.GetXmlDeclaration(declaration));
    EXPECT_STREQ(declaration.GetEncoding(), "utf-16");
    EXPECT_TRUE(declaration.SetEncoding("utf-8"));
    EXPECT_STREQ(declaration.GetEncoding(), "utf-8");
    EXPECT_FALSE(declaration.SetEncoding(""));
    EXPECT_EQ(declaration.GetLastResult(), E_INVALIDARG);
    CKTXmlDocument bare;
    ASSERT_TRUE(bare.LoadXmlText("<r/>"));
    // The wrapper passed in still holds the instruction of the first document, and the call must
    // answer FALSE all the same.
    EXPECT_FALSE(bare.GetXmlDeclaration(declaration)) << "no declaration";
}

TEST_F(KTXmlWrappers, IndentedOutputIsTheSameDocument)
{
    const char* input = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                        "<svg xmlns=\"http://www.w3.org/2000/svg\"><g id=\"a\"><rect x=\"1\"/><!--c--></g>"
                        "<text>t &amp; u</text></svg>";
    CKTXmlDocument document;
    ASSERT_TRUE(document.LoadXmlText(input));
    CKTXmlDocument indented;
    ASSERT_TRUE(document.FormatIndented(indented));
    CString xml;
    ASSERT_TRUE(indented.GetXml(xml));
    // Find returns a position, or -1 if absent. The pattern asks for a new line and two spaces
    // before the first child of the root.
    EXPECT_GE(xml.Find("\n  <g"), 0) << static_cast<LPCSTR>(xml);
    const std::string original = XmlSave(document, "original.xml");
    const std::string formatted = XmlSave(indented, "indented.xml");
    // Dropping blank nodes removes the added indentation before the canonical form is written, so
    // only a change of real content can make the two outputs differ.
    const std::string canonical = "xmllint --noblanks --c14n ";
    const std::string expected = XmlShell(canonical + "'" + original + "' 2>&1");
    // Two empty outputs would compare equal, so the expected side must hold something.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(XmlShell(canonical + "'" + formatted + "' 2>&1"), expected);
}

TEST_F(KTXmlWrappers, NamedItemsWithAndWithoutNamespace)
{
    CKTXmlDocument document;
    ASSERT_TRUE(document.LoadXmlText("<r xmlns:xlink=\"http://www.w3.org/1999/xlink\" xlink:href=\"#a\" id=\"b\"/>"));
    CKTXmlElement root;
    ASSERT_TRUE(document.GetDocumentElement(root));
    CKTXmlNamedNodeMap attributes;
    ASSERT_TRUE(root.GetAttributes(attributes));
    // An item is found by its full name without a namespace, or by its local name with one. Plain
    // "href" without a namespace matches nothing, because the attribute's full name is xlink:href;
    // its item stays empty and reads as "".
    const struct {
        const char* name;
        const char* namespaceUri;
        const char* value;
    } cases[] = {
        {"xlink:href", "", "#a"},
        {"href", "http://www.w3.org/1999/xlink", "#a"},
        {"id", "", "b"},
        {"href", "", ""},
    };
    for (const auto& c : cases) {
        CKTXmlNode item;
        attributes.GetNamedItem(c.name, c.namespaceUri, item);
        EXPECT_STREQ(item.GetText(), c.value) << c.name << " " << c.namespaceUri;
    }
    CKTXmlElement created;
    ASSERT_TRUE(document.CreateElement("svg:circle", "http://www.w3.org/2000/svg", created));
    EXPECT_STREQ(created.GetName(), "svg:circle");
}

TEST_F(KTXmlWrappers, AttachFromSharesOrAsks)
{
    CKTXmlDocument document;
    ASSERT_TRUE(document.LoadXmlText("<r>text<?pi data?><e/></r>"));
    CKTXmlElement root;
    ASSERT_TRUE(document.GetDocumentElement(root));
    CKTXmlNodeList children;
    ASSERT_TRUE(root.GetChildNodes(children));
    // Fatal on a mismatch, since the items below are fetched by fixed positions: text,
    // instruction, element.
    ASSERT_EQ(children.GetLength(), 3);
    CKTXmlNode text;
    CKTXmlNode instruction;
    CKTXmlNode element;
    children.GetItem(0, text);
    children.GetItem(1, instruction);
    children.GetItem(2, element);
    CKTXmlNode shared;
    CKTXmlBase::AttachFrom(shared, element);
    EXPECT_EQ(shared.GetInterface(), element.GetInterface()) << "the same interface id: shared";
    // Constructing from a wrapper of another type asks the node for the wanted interface. If the
    // node lacks it, the new wrapper is simply empty.
    EXPECT_FALSE(CKTXmlElement(element).IsEmpty()) << "an element node answers for its element interface";
    EXPECT_TRUE(CKTXmlElement(text).IsEmpty()) << "a text node is no element";
    EXPECT_FALSE(CKTXmlProcessingInstruction(instruction).IsEmpty());
    EXPECT_TRUE(CKTXmlProcessingInstruction(element).IsEmpty());
    CKTXmlNode nothing;
    EXPECT_TRUE(CKTXmlElement(nothing).IsEmpty());
}

TEST_F(KTXmlWrappers, AttributeStringsOfNumbersAndBooleans)
{
    CKTXmlDocument document;
    ASSERT_TRUE(document.LoadXmlText("<r/>"));
    CKTXmlElement root;
    ASSERT_TRUE(document.GetDocumentElement(root));
    const struct {
        const char* name;
        _variant_t value;
        const char* text;
    } cases[] = {
        {"n", _variant_t(static_cast<LONG>(42)), "42"},
        {"d", _variant_t(2.5), "2.5"},
        {"s", _variant_t("grün"), "grün"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(root.SetAttribute(c.name, c.value)) << c.name;
        EXPECT_STREQ(root.GetAttributeString(c.name), c.text) << c.name;
    }
    // VARIANT_TRUE is -1, which is where the text checked below comes from.
    EXPECT_TRUE(root.SetAttribute("b", _variant_t(true)));
    // The document keeps attributes as text: a boolean set as a variant is
    // stored as its numeric text and read back as such.
    EXPECT_STREQ(root.GetAttributeString("b"), "-1");
    EXPECT_STREQ(root.GetAttributeString("missing"), "");
}

TEST_F(KTXmlWrappers, NumbersReadFromAttributes)
{
    CKTXmlDocument document;
    ASSERT_TRUE(document.LoadXmlText("<r a=\"50%\" b=\"0.5\" c=\"2\" d=\"1in\"/>"));
    CKTXmlElement root;
    ASSERT_TRUE(document.GetDocumentElement(root));
    // absolute is 0 for a percentage and 1 for a plain number or length. Mode 0 takes 0.5 as it
    // stands, mode 1 turns it into 50 percent but leaves 2 alone, and mode 2 turns 2 into 200
    // percent. "1in" gives 96, at 96 units to the inch.
    const struct {
        const char* name;
        int fractionMode;
        double value;
        int absolute;
    } cases[] = {
        {"a", 0, 50, 0}, {"b", 0, 0.5, 1}, {"b", 1, 50, 0}, {"c", 1, 2, 1},
        {"c", 2, 200, 0}, {"d", 0, 96, 1}, {"missing", 0, 7, -1},
    };
    for (const auto& c : cases) {
        // Starts at a value no successful read gives, so the missing attribute shows that the flag
        // is left untouched while the default 7 is returned.
        int absolute = -1;
        EXPECT_DOUBLE_EQ(root.ReadNumber(c.name, 7, &absolute, c.fractionMode), c.value) << c.name;
        EXPECT_EQ(absolute, c.absolute) << c.name << " " << c.fractionMode;
    }
}

// Regression: a file that refuses the bytes (here opened for reading only)
// threw out of the save instead of the save answering FALSE.
TEST_F(KTXmlWrappers, ASaveTheFileRefusesAnswersFalse)
{
    CKTXmlDocument document;
    ASSERT_TRUE(document.LoadXmlText("<a>text</a>"));
    const std::string path = XmlOutputFolder() + "/refused.xml";
    // The temporary stream is destroyed at the end of this statement, so the old bytes are written
    // and the file is closed before it is opened again.
    std::ofstream(path) << "old";
    CFile file(path.c_str(), CFile::modeRead);
    EXPECT_FALSE(document.SaveToFile(file));
    file.Close();
    // The refused save must leave the earlier content as it was.
    EXPECT_EQ(XmlReadBytes(path), "old");
}

