// The document object: loading (always synchronous), saving, node creation
// and the document's properties.
#include <libxml/parser.h>
#include <libxml/globals.h>
#include <libxml/parserInternals.h>
#include <libxml/valid.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <sstream>

#include "platform/base/CodePage.h"
#include "platform/base/FileClaim.h"
#include "platform/base/Kernel.h"
#include "platform/base/Path.h"
#include "platform/com/SystemClasses.h"
#include "platform/xml/XmlObjects.h"

// These interface ids differ only in the low part of their first field: 0x15 gives 0x2933BF95 for
// IXMLDOMDocument2.
#define MARLEVO_DOM_IID(name, last) \
    const IID name = {0x2933BF80 + (last), 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}}
MARLEVO_DOM_IID(IID_IXMLDOMNode, 0x0);
MARLEVO_DOM_IID(IID_IXMLDOMDocument, 0x1);
MARLEVO_DOM_IID(IID_IXMLDOMNodeList, 0x2);
MARLEVO_DOM_IID(IID_IXMLDOMNamedNodeMap, 0x3);
MARLEVO_DOM_IID(IID_IXMLDOMCharacterData, 0x4);
MARLEVO_DOM_IID(IID_IXMLDOMAttribute, 0x5);
MARLEVO_DOM_IID(IID_IXMLDOMElement, 0x6);
MARLEVO_DOM_IID(IID_IXMLDOMText, 0x7);
MARLEVO_DOM_IID(IID_IXMLDOMComment, 0x8);
MARLEVO_DOM_IID(IID_IXMLDOMProcessingInstruction, 0x9);
MARLEVO_DOM_IID(IID_IXMLDOMCDATASection, 0xA);
MARLEVO_DOM_IID(IID_IXMLDOMDocument2, 0x15);
#undef MARLEVO_DOM_IID
// Not part of the numbered family above, so it is written out.
const IID IID_IXMLDOMParseError = {0x3EFAA426, 0x272F, 0x11D2, {0x83, 0x6F, 0x00, 0x00, 0xF8, 0x7A, 0x77, 0x82}};

const CLSID CLSID_DOMDocument60 = {0x88D96A05, 0xF192, 0x11D4, {0xA6, 0x5F, 0x00, 0x40, 0x96, 0x32, 0x51, 0xE5}};
const CLSID CLSID_DOMDocument40 = {0x88D969C0, 0xF192, 0x11D4, {0xA6, 0x5F, 0x00, 0x40, 0x96, 0x32, 0x51, 0xE5}};
const CLSID CLSID_DOMDocument30 = {0xF5078F32, 0xC551, 0x11D3, {0x89, 0xB9, 0x00, 0x00, 0xF8, 0x1F, 0xE2, 0x21}};
const CLSID CLSID_DOMDocument26 = {0xF5078F1B, 0xC551, 0x11D3, {0x89, 0xB9, 0x00, 0x00, 0xF8, 0x1F, 0xE2, 0x21}};
const CLSID CLSID_DOMDocument = {0xF6D90F11, 0x9C73, 0x11D3, {0xB3, 0x2E, 0x00, 0xC0, 0x4F, 0x99, 0x0B, 0xB4}};

namespace marlevo::xml {

namespace {

// 256 << 20 is 268,435,456 bytes.
constexpr size_t kMaxDocumentBytes = size_t(256) << 20;  // what load reads from a stream or file at most

const char* Chars(const xmlChar* text) { return text == nullptr ? "" : reinterpret_cast<const char*>(text); }
// The pointer lasts only as long as the string. Passing a temporary works inside a single call
// expression, as the create methods do, but the result must not be stored.
const xmlChar* XmlText(const std::string& text) { return reinterpret_cast<const xmlChar*>(text.c_str()); }

// What one parse reports: the first error, and whether outside material was asked for.
struct ParseState {
    // Guards the error fields below: once set, later errors are ignored.
    bool haveError = false;
    xmlError first{};
    std::string message;
    LONG position = 0;
    // Set by RefuseExternal. LoadBytes refuses the document for it even when the parse itself was
    // well-formed.
    bool refusedExternal = false;
};

// Outside material is never read for our parsers; other libxml2 users of the
// process keep the loader they had.
xmlExternalEntityLoader g_previousLoader = nullptr;

// libxml2 reports a few input faults (encoding conversion) on the thread's
// generic error channel, which prints: a load keeps them quiet, since the
// parse error already holds what went wrong.
void IgnoreGenericError(void*, const char*, ...) {}

// Swaps the handler for the length of a scope. The destructor restores it on every way out of
// LoadBytes, which has several returns.
class QuietGenericErrors {
public:
    QuietGenericErrors() : m_previous(xmlGenericError), m_previousData(xmlGenericErrorContext)
    {
        xmlSetGenericErrorFunc(nullptr, IgnoreGenericError);
    }
    // The handler and its context value go together: the earlier handler expects its own data
    // back.
    ~QuietGenericErrors() { xmlSetGenericErrorFunc(m_previousData, m_previous); }
    // A copy would restore the handler a second time, possibly over one set in between.
    QuietGenericErrors(const QuietGenericErrors&) = delete;
    QuietGenericErrors& operator=(const QuietGenericErrors&) = delete;

private:
    xmlGenericErrorFunc m_previous;
    void* m_previousData;
};

xmlParserInputPtr RefuseExternal(const char* url, const char* id, xmlParserCtxtPtr context)
{
    // _private marks a parser of ours, since Parse stores its ParseState there before reading.
    // Returning null leaves the entity or DTD unloaded, and the flag lets LoadBytes report why.
    if (context != nullptr && context->_private != nullptr) {
        static_cast<ParseState*>(context->_private)->refusedExternal = true;
        return nullptr;
    }
    return g_previousLoader != nullptr ? g_previousLoader(url, id, context) : nullptr;
}

void InstallLoader()
{
    // Must run only once: a second pass would save RefuseExternal itself as the previous loader,
    // and it would then call itself without end.
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        g_previousLoader = xmlGetExternalEntityLoader();
        xmlSetExternalEntityLoader(RefuseExternal);
    });
}

void CaptureError(void* data, xmlErrorPtr error)
{
    auto* context = static_cast<xmlParserCtxtPtr>(data);
    if (context == nullptr || context->_private == nullptr || error == nullptr) return;
    auto* state = static_cast<ParseState*>(context->_private);
    // The first error counts because the ones after it are often only its consequences. Warnings
    // are below XML_ERR_ERROR and never fill the slot.
    if (state->haveError || error->level < XML_ERR_ERROR) return;
    state->haveError = true;
    // This copies the struct but not the strings it points to, which belong to libxml2. The
    // message is therefore copied separately, and LoadBytes reads only the numbers line and int2
    // from it.
    state->first = *error;
    state->message = error->message != nullptr ? error->message : "";
    // libxml2 ends its messages with a line break, which does not belong in the reason text.
    while (!state->message.empty() && (state->message.back() == '\n' || state->message.back() == '\r'))
        state->message.pop_back();
    // Only the running parser knows its byte offset, so it is taken now and not after the parse.
    state->position = static_cast<LONG>(xmlByteConsumed(context));
}

// A DTD in the document itself: an internal subset without an external
// identifier. Outside material is never read, so a DTD that names one is not
// checked rather than checked in part.
bool CarriesWholeDtd(xmlDocPtr doc)
{
    // A null doc gives false, so the caller need not check first.
    const xmlDtdPtr dtd = doc != nullptr ? doc->intSubset : nullptr;
    return dtd != nullptr && dtd->SystemID == nullptr && dtd->ExternalID == nullptr && doc->extSubset == nullptr;
}

// One parse of the bytes; *sound tells whether the document is well-formed
// (and valid, when validating). Null when nothing could be built.
xmlDocPtr Parse(const std::string& bytes, const char* encoding, int options, ParseState* state, bool* sound,
                bool* outOfMemory)
{
    *sound = false;
    // *outOfMemory is written only when this fails, so the caller has to start it at false.
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (context == nullptr) {
        *outOfMemory = true;
        return nullptr;
    }
    // Set before reading, since both CaptureError and RefuseExternal find the state through it.
    context->_private = state;
    context->sax->serror = CaptureError;
    // libxml2 takes the length as an int, so larger input is left unparsed and its size is never
    // cut down by the cast.
    xmlDocPtr doc = bytes.size() > static_cast<size_t>(INT32_MAX)
                        ? nullptr
                        : xmlCtxtReadMemory(context, bytes.data(), static_cast<int>(bytes.size()), nullptr, encoding,
                                            options);
    *sound = doc != nullptr && context->wellFormed && context->nsWellFormed &&
             ((options & XML_PARSE_DTDVALID) == 0 || context->valid);
    // The state belongs to the caller, so the context lets go of it before it is freed.
    context->_private = nullptr;
    xmlFreeParserCtxt(context);
    // The tree outlives the context and belongs to the caller, even when *sound is false.
    // LoadBytes has to free it in that case.
    return doc;
}

// The white space after "<?xml" matters: without it "<?xml-stylesheet ...?>" would pass for a
// declaration.
bool StartsWithDeclaration(const std::string& text)
{
    return text.size() > 6 && text.compare(0, 5, "<?xml") == 0 &&
           (text[5] == ' ' || text[5] == '\t' || text[5] == '\r' || text[5] == '\n');
}

// The declaration's data as written ("version=... encoding=..."), when the text starts with one.
bool DeclarationDataOf(const std::string& text, std::string* data)
{
    if (!StartsWithDeclaration(text)) return false;
    const size_t end = text.find("?>");
    if (end == std::string::npos) return false;
    // For <?xml version="1.0"?> the "?>" is found at 19, so 14 characters are taken from 5 on and
    // trimmed to version="1.0".
    std::string inner = text.substr(5, end - 5);
    const auto notSpace = [](char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; };
    inner.erase(inner.begin(), std::find_if(inner.begin(), inner.end(), notSpace));
    // Searches from the back. base() then points just past the last character that is not white
    // space, so the erase drops only the tail.
    inner.erase(std::find_if(inner.rbegin(), inner.rend(), notSpace).base(), inner.end());
    *data = inner;
    return true;
}

enum class ByteForm { Utf8, Utf16Le, Utf16Be };

// Tells how the bytes are laid out. A byte order mark decides first, then the zero next to an
// ASCII first character: 3C 00 is little-endian and 00 3C big-endian.
ByteForm DetectForm(const std::string& bytes)
{
    if (bytes.size() >= 2) {
        const auto b0 = static_cast<unsigned char>(bytes[0]);
        const auto b1 = static_cast<unsigned char>(bytes[1]);
        if (b0 == 0xFF && b1 == 0xFE) return ByteForm::Utf16Le;
        if (b0 == 0xFE && b1 == 0xFF) return ByteForm::Utf16Be;
        if (b0 != 0 && b1 == 0) return ByteForm::Utf16Le;
        if (b0 == 0 && b1 != 0) return ByteForm::Utf16Be;
    }
    // Stands for every encoding made of single bytes at the start, not just UTF-8. Input shorter
    // than two bytes ends up here too.
    return ByteForm::Utf8;
}

// The start of the document as UTF-8, enough to read a declaration.
std::string LeadingText(const std::string& bytes, ByteForm form)
{
    // Counted in bytes, so a UTF-16 document yields at most 256 units of text.
    constexpr size_t kLead = 512;
    if (form == ByteForm::Utf8) {
        // Skips the UTF-8 byte order mark, so that StartsWithDeclaration finds "<?xml" at offset
        // 0. Input shorter than the mark compares unequal.
        const size_t skip = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
        return bytes.substr(skip, kLead);
    }
    std::u16string wide;
    // Needs a full pair each time, so an odd last byte is ignored.
    for (size_t i = 0; i + 1 < bytes.size() && i < kLead; i += 2) {
        const auto lo = static_cast<unsigned char>(bytes[form == ByteForm::Utf16Le ? i : i + 1]);
        const auto hi = static_cast<unsigned char>(bytes[form == ByteForm::Utf16Le ? i + 1 : i]);
        // For the little-endian pair 3C 00 this gives 0x3C | 0 = '<'.
        wide.push_back(static_cast<char16_t>(lo | (hi << 8)));
    }
    if (!wide.empty() && wide[0] == u'\xFEFF') wide.erase(0, 1);
    return Utf16ToUtf8(wide);
}

// Null and empty text both count as blank.
bool IsBlank(const xmlChar* text)
{
    for (const xmlChar* p = text; p != nullptr && *p != 0; ++p) {
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') return false;
    }
    return true;
}

// Drops text nodes of white space only, but under xml:space="preserve".
void StripBlankText(xmlNodePtr node)
{
    // Returns before looking at the children, so everything below such an element is kept.
    if (xmlNodeGetSpacePreserve(node) == 1) return;
    xmlNodePtr child = node->children;
    while (child != nullptr) {
        // Read before the child may be freed below.
        xmlNodePtr next = child->next;
        // Only plain text nodes qualify. CDATA sections have their own type and stay, even when
        // blank.
        if (child->type == XML_TEXT_NODE && IsBlank(child->content)) {
            xmlUnlinkNode(child);
            // Freed at once and not kept loose, because LoadBytes calls this on a new tree that no
            // wrapper points into yet.
            xmlFreeNode(child);
        } else if (child->type == XML_ELEMENT_NODE) {
            StripBlankText(child);
        }
        child = next;
    }
}

std::string SourceLine(const std::string& text, int line)
{
    size_t start = 0;
    for (int i = 1; i < line && start != std::string::npos; ++i) {
        start = text.find('\n', start);
        if (start != std::string::npos) ++start;
    }
    if (start == std::string::npos || start > text.size()) return {};
    const size_t end = text.find('\n', start);
    std::string found = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!found.empty() && found.back() == '\r') found.pop_back();
    return found;
}

bool EqualsNoCase(const std::string& a, const char* b)
{
    // The length is compared first, so the walk never runs past the end of b.
    return a.size() == std::strlen(b) &&
           std::equal(a.begin(), a.end(), b, [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// Output callback for SerializeNode. It must return the number of bytes taken, since libxml2 reads
// a negative result as an error.
int WriteToString(void* context, const char* buffer, int length)
{
    static_cast<std::string*>(context)->append(buffer, static_cast<size_t>(length));
    return length;
}

HRESULT ReadStream(IStream* stream, std::string* bytes)
{
    char chunk[16384];
    for (;;) {
        ULONG read = 0;
        const HRESULT hr = stream->Read(chunk, sizeof chunk, &read);
        if (FAILED(hr)) return hr;
        bytes->append(chunk, read);
        // Checked after each chunk is added, so the string can pass the limit by at most one chunk
        // before the read fails.
        if (bytes->size() > kMaxDocumentBytes) return E_OUTOFMEMORY;
        // A read that does not fill the chunk is taken as the end. A length that is an exact
        // multiple of 16384 needs one more read, which returns 0.
        if (read < sizeof chunk) return S_OK;
    }
}

// The returned stream carries a reference that the caller has to release. Values of other types,
// null objects and objects without IStream all give null.
IStream* StreamOf(const VARIANT& value)
{
    IUnknown* object = value.vt == VT_UNKNOWN ? value.punkVal : value.vt == VT_DISPATCH ? value.pdispVal : nullptr;
    if (object == nullptr) return nullptr;
    IStream* stream = nullptr;
    if (FAILED(object->QueryInterface(IID_IStream, reinterpret_cast<void**>(&stream)))) return nullptr;
    return stream;
}

}  // namespace

// ---- declaration fields ----

std::vector<std::pair<std::string, std::string>> DeclarationFields(const std::string& data)
{
    // Reads name="value" pairs from left to right. The first malformed piece ends the walk, and
    // the pairs found before it are still returned.
    std::vector<std::pair<std::string, std::string>> fields;
    size_t at = 0;
    while (at < data.size()) {
        while (at < data.size() && std::isspace(static_cast<unsigned char>(data[at]))) ++at;
        const size_t equals = data.find('=', at);
        if (equals == std::string::npos) break;
        std::string name = data.substr(at, equals - at);
        // Drops white space before the equals sign, so encoding = "x" gives the name "encoding".
        name.erase(std::find_if(name.rbegin(), name.rend(), [](char c) { return !std::isspace(c); }).base(),
                   name.end());
        size_t quote = equals + 1;
        while (quote < data.size() && std::isspace(static_cast<unsigned char>(data[quote]))) ++quote;
        if (quote >= data.size() || (data[quote] != '"' && data[quote] != '\'')) break;
        // Looks for the same quote that opened the value, so a value in single quotes may contain
        // double ones.
        const size_t close = data.find(data[quote], quote + 1);
        if (close == std::string::npos) break;
        fields.emplace_back(name, data.substr(quote + 1, close - quote - 1));
        at = close + 1;
    }
    return fields;
}

// Joins the fields with single spaces and double quotes whatever the source used: version and
// encoding become version="1.0" encoding="UTF-8".
std::string DeclarationData(const std::vector<std::pair<std::string, std::string>>& fields)
{
    std::string data;
    for (const auto& [name, value] : fields) {
        if (!data.empty()) data += ' ';
        data += name + "=\"" + value + "\"";
    }
    return data;
}

std::string SerializeNode(xmlNodePtr node)
{
    std::string text;
    // No encoder is given, so the text arrives as UTF-8. SaveBytes does any conversion afterwards.
    xmlOutputBufferPtr output = xmlOutputBufferCreateIO(WriteToString, nullptr, &text, nullptr);
    if (output == nullptr) return text;
    // The declaration is kept as an ordinary first child, so dumping the children one by one
    // writes it just once, and only when there is one.
    if (node->type == XML_DOCUMENT_NODE) {
        for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
            xmlNodeDumpOutput(output, node->doc, child, 0, 0, nullptr);
            xmlOutputBufferWrite(output, 2, "\r\n");
        }
    } else {
        xmlNodeDumpOutput(output, node->doc, node, 0, 0, nullptr);
    }
    // Closing flushes what is still buffered into text, so text is complete only after this call.
    xmlOutputBufferClose(output);
    // libxml2 writes an attribute with the space that separates it inside a tag.
    if (node->type == XML_ATTRIBUTE_NODE && !text.empty() && text[0] == ' ') text.erase(0, 1);
    return text;
}

// ---- DocumentObject ----

DocumentObject::DocumentObject(bool prohibitDtdByDefault)
    : m_doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"))), m_prohibitDtd(prohibitDtdByDefault)
{
    // Every parse goes through a DocumentObject, so the loader is in place before the first one
    // starts.
    InstallLoader();
}

DocumentObject::~DocumentObject()
{
    // Loose nodes go first: libxml2 looks at a node's document while freeing it, so the trees have
    // to be still there.
    FreeLooseNodes();
    xmlFreeDoc(m_doc);
    for (xmlDocPtr retired : m_retired) xmlFreeDoc(retired);
}

// Frees nodes that were created or unlinked and never placed again. The set is needed because a
// node can be kept more than once, for example when it is created, placed and then removed.
void DocumentObject::FreeLooseNodes()
{
    // Only the roots of loose subtrees; the rest belong to a tree or to such a root.
    std::set<xmlNodePtr> unique(m_loose.begin(), m_loose.end());
    // Collected in full before anything is freed. Freeing a root also frees its descendants, which
    // may be in the set too, and reading their parent afterwards would touch freed memory.
    std::vector<xmlNodePtr> roots;
    for (xmlNodePtr node : unique) {
        if (node->parent == nullptr) roots.push_back(node);
    }
    for (xmlNodePtr root : roots) {
        if (root->type == XML_ATTRIBUTE_NODE)
            xmlFreeProp(reinterpret_cast<xmlAttrPtr>(root));
        else
            xmlFreeNode(root);
    }
    m_loose.clear();
}

// The entry stays when the node is placed in a tree later. FreeLooseNodes then sees its parent and
// leaves it to that tree.
void DocumentObject::KeepLoose(xmlNodePtr node) { m_loose.push_back(node); }

// Gives the caller a reference to release. The document node yields this object itself, while any
// other node gets a new wrapper per call, so two wrappers can stand for the same node.
IXMLDOMNode* DocumentObject::Wrap(xmlNodePtr node)
{
    if (node == nullptr) return nullptr;
    if (node == reinterpret_cast<xmlNodePtr>(m_doc)) {
        AddRef();
        return this;
    }
    return (new NodeObject(*this, node))->AsNode();
}

// The old tree is retired and not freed, since wrappers, lists and maps may still point into it.
// Each load therefore adds a tree that stays in memory until the document object goes away.
void DocumentObject::ReplaceTree(xmlDocPtr doc)
{
    m_retired.push_back(m_doc);
    m_doc = doc;
}

xmlNodePtr DocumentObject::Declaration()
{
    // A declaration counts only as the very first child. A processing instruction named "xml"
    // elsewhere is not found.
    xmlNodePtr first = m_doc->children;
    if (first != nullptr && first->type == XML_PI_NODE && std::strcmp(Chars(first->name), "xml") == 0) return first;
    return nullptr;
}

// Parses the bytes and replaces the tree on every way out: with the new document on success, with
// an empty one on failure. m_parse is reset at the start, so it describes this load alone. loadXML
// passes text already converted to UTF-8 and sets fromUtf16Text.
bool DocumentObject::LoadBytes(const std::string& bytes, bool fromUtf16Text)
{
    m_parse = ParseOutcome();
    const ByteForm form = fromUtf16Text ? ByteForm::Utf8 : DetectForm(bytes);
    const std::string lead = LeadingText(bytes, form);
    // Naming the encoding overrides the declaration. Text that says encoding="utf-16" has already
    // been converted, and following its claim would misread it.
    const char* encoding = fromUtf16Text ? "UTF-8" : nullptr;
    // UTF-16 without a byte order mark has to be named for libxml2. With a mark the encoding stays
    // null and libxml2 works it out.
    if (!fromUtf16Text && form != ByteForm::Utf8 && bytes.size() >= 2 && bytes[0] != '\xFF' && bytes[0] != '\xFE')
        encoding = form == ByteForm::Utf16Le ? "UTF-16LE" : "UTF-16BE";

    // Lives until the function returns, so it covers the validating second parse as well.
    QuietGenericErrors quiet;
    ParseState state;
    bool outOfMemory = false;
    // NOENT replaces entity references by their content, and NODICT gives nodes their own name
    // strings where a dictionary would share them. NONET keeps the parser off the network.
    const int options = XML_PARSE_NONET | XML_PARSE_NODICT | XML_PARSE_NOENT | XML_PARSE_NOWARNING;
    bool wellFormed = false;
    xmlDocPtr doc = Parse(bytes, encoding, options, &state, &wellFormed, &outOfMemory);
    if (outOfMemory) {
        m_parse.code = E_OUTOFMEMORY;
        m_parse.reason = "Out of memory.";
        ReplaceTree(xmlNewDoc(XmlText("1.0")));
        return false;
    }
    const bool hasDtd = doc != nullptr && (doc->intSubset != nullptr || doc->extSubset != nullptr);
    bool refused = !wellFormed || state.refusedExternal || (hasDtd && m_prohibitDtd);
    // Validation is a second pass because libxml2 reports an error when asked to validate a
    // document without a DTD. The first parse shows whether there is one, and without it
    // validateOnParse has no effect.
    if (!refused && m_validateOnParse && CarriesWholeDtd(doc)) {
        // Read again validating, so every rule of the DTD is checked as the parser meets it.
        xmlFreeDoc(doc);
        // Starts afresh, so that the error kept is the first one of the validating pass.
        state = ParseState();
        bool valid = false;
        doc = Parse(bytes, encoding, options | XML_PARSE_DTDVALID, &state, &valid, &outOfMemory);
        refused = !valid || state.refusedExternal;
    }
    if (refused) {
        if (doc != nullptr) xmlFreeDoc(doc);
        ReplaceTree(xmlNewDoc(XmlText("1.0")));
        // A recorded parse error is reported before a refusal, as it carries a message and a place
        // in the text.
        if (state.haveError) {
            m_parse.code = XML_E_PARSE_FAILED;
            m_parse.reason = state.message;
            m_parse.line = state.first.line;
            // int2 holds the column for parser errors. Columns count from 1, so a missing one is
            // reported as 1.
            m_parse.column = state.first.int2 > 0 ? state.first.int2 : 1;
            m_parse.position = state.position;
        } else {
            m_parse.code = state.refusedExternal ? XML_E_EXTERNAL_REFUSED : XML_E_DTD_PROHIBITED;
            m_parse.reason = state.refusedExternal ? "An external entity or DTD was not loaded: outside material is "
                                                     "never read."
                                                   : "A DTD is not allowed in this document.";
            m_parse.line = 1;
            m_parse.column = 1;
        }
        // Lines can be cut out of the raw bytes only when they are not UTF-16. In the other forms
        // sourceLine stays empty.
        if (form == ByteForm::Utf8) m_parse.sourceLine = SourceLine(bytes, m_parse.line);
        return false;
    }
    if (!m_preserveWhiteSpace) StripBlankText(reinterpret_cast<xmlNodePtr>(doc));
    std::string declaration;
    // libxml2 keeps the declaration as document fields and makes no node for it. The node is built
    // here from the text as written, so that scripts can read it and saving writes it back.
    if (DeclarationDataOf(lead, &declaration)) {
        xmlNodePtr pi = xmlNewDocPI(doc, XmlText("xml"), XmlText(declaration));
        // Goes in front of everything else, since Declaration() looks only at the first child.
        if (doc->children != nullptr)
            xmlAddPrevSibling(doc->children, pi);
        else
            xmlAddChild(reinterpret_cast<xmlNodePtr>(doc), pi);
    }
    ReplaceTree(doc);
    return true;
}

std::string DocumentObject::SaveBytes()
{
    const std::string text = SerializeNode(reinterpret_cast<xmlNodePtr>(m_doc));
    std::string encoding;
    if (xmlNodePtr declaration = Declaration()) {
        for (const auto& [name, value] : DeclarationFields(Chars(declaration->content))) {
            if (name == "encoding") encoding = value;
        }
    }
    // The encoding is whatever the declaration in the tree says at this moment, so changing it
    // changes what the next save writes.
    if (EqualsNoCase(encoding, "utf-16") || EqualsNoCase(encoding, "unicode") || EqualsNoCase(encoding, "utf-16le")) {
        const std::u16string wide = Utf8ToUtf16(text);
        // Starts with the little-endian byte order mark, and each unit follows low byte first: '<'
        // becomes 3C 00.
        std::string bytes = "\xFF\xFE";
        for (char16_t unit : wide) {
            bytes.push_back(static_cast<char>(unit & 0xFF));
            bytes.push_back(static_cast<char>(unit >> 8));
        }
        return bytes;
    }
    return text;
}

STDMETHODIMP DocumentObject::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    // An internal request that takes no reference. Whoever gets this pointer borrows it and must
    // not release it.
    if (iid == kNodeCoreIid) {
        *object = static_cast<NodeCore*>(this);
        return S_OK;
    }
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IXMLDOMNode || iid == IID_IXMLDOMDocument ||
        iid == IID_IXMLDOMDocument2) {
        *object = static_cast<IXMLDOMDocument2*>(this);
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

STDMETHODIMP DocumentObject::get_documentElement(IXMLDOMElement** element)
{
    if (element == nullptr) return E_INVALIDARG;
    *element = nullptr;
    xmlNodePtr root = xmlDocGetRootElement(m_doc);
    if (root == nullptr) return S_FALSE;
    IXMLDOMNode* node = Wrap(root);
    // The query takes the caller's own reference, so the one from Wrap is released right after,
    // whether or not the query worked.
    const HRESULT hr = node->QueryInterface(IID_IXMLDOMElement, reinterpret_cast<void**>(element));
    node->Release();
    return hr;
}

STDMETHODIMP DocumentObject::putref_documentElement(IXMLDOMElement* element)
{
    NodeCore* core = CoreOf(element);
    // Checked before the old root is touched, so a refused element leaves the document as it was.
    if (core == nullptr) return E_INVALIDARG;
    xmlNodePtr old = xmlDocGetRootElement(m_doc);
    // Setting the present root again must not unlink it. Any other root is taken out first, as a
    // document has one root element, and is kept because wrappers may still use it.
    if (old != nullptr && old != core->Node()) {
        xmlUnlinkNode(old);
        KeepLoose(old);
    }
    return appendChild(element, nullptr);
}

// Common end of the create methods. It takes over the node in every case: even when out is null
// the node is recorded, so the document frees it later. A null node means that libxml2 could not
// allocate it.
HRESULT DocumentObject::Created(xmlNodePtr node, REFIID iid, void** out)
{
    if (out == nullptr) {
        if (node != nullptr) KeepLoose(node);
        return E_INVALIDARG;
    }
    *out = nullptr;
    if (node == nullptr) return E_OUTOFMEMORY;
    KeepLoose(node);
    IXMLDOMNode* wrapped = Wrap(node);
    const HRESULT hr = wrapped->QueryInterface(iid, out);
    wrapped->Release();
    return hr;
}

STDMETHODIMP DocumentObject::createElement(BSTR tagName, IXMLDOMElement** element)
{
    const std::string name = ToUtf8(tagName);
    // xmlValidateQName returns 0 for a valid name and allows one prefix, as in "a:b". The out
    // pointer is cleared because this path never reaches Created.
    if (name.empty() || xmlValidateQName(XmlText(name), 0) != 0) {
        if (element != nullptr) *element = nullptr;
        return E_FAIL;
    }
    // The name is stored whole and gets no namespace, even with a prefix. createNode is the method
    // that splits it.
    return Created(xmlNewDocNode(m_doc, nullptr, XmlText(name), nullptr), IID_IXMLDOMElement,
                   reinterpret_cast<void**>(element));
}

STDMETHODIMP DocumentObject::createTextNode(BSTR data, IXMLDOMText** text)
{
    return Created(xmlNewDocText(m_doc, XmlText(ToUtf8(data))), IID_IXMLDOMText, reinterpret_cast<void**>(text));
}

STDMETHODIMP DocumentObject::createComment(BSTR data, IXMLDOMComment** comment)
{
    return Created(xmlNewDocComment(m_doc, XmlText(ToUtf8(data))), IID_IXMLDOMComment,
                   reinterpret_cast<void**>(comment));
}

STDMETHODIMP DocumentObject::createCDATASection(BSTR data, IXMLDOMCDATASection** section)
{
    const std::string utf8 = ToUtf8(data);
    // Unlike the text and comment calls, this one takes the length, so the converted string is
    // held in a variable to ask for its size.
    return Created(xmlNewCDataBlock(m_doc, XmlText(utf8), static_cast<int>(utf8.size())), IID_IXMLDOMCDATASection,
                   reinterpret_cast<void**>(section));
}

STDMETHODIMP DocumentObject::createProcessingInstruction(BSTR target, BSTR data, IXMLDOMProcessingInstruction** pi)
{
    const std::string name = ToUtf8(target);
    // A target may not contain a colon, hence the stricter name check. "xml" passes, so a script
    // can make a declaration this way.
    if (name.empty() || xmlValidateNCName(XmlText(name), 0) != 0) {
        if (pi != nullptr) *pi = nullptr;
        return E_FAIL;
    }
    return Created(xmlNewDocPI(m_doc, XmlText(name), XmlText(ToUtf8(data))), IID_IXMLDOMProcessingInstruction,
                   reinterpret_cast<void**>(pi));
}

STDMETHODIMP DocumentObject::createAttribute(BSTR name, IXMLDOMAttribute** attribute)
{
    const std::string utf8 = ToUtf8(name);
    if (utf8.empty() || xmlValidateQName(XmlText(utf8), 0) != 0) {
        if (attribute != nullptr) *attribute = nullptr;
        return E_FAIL;
    }
    return Created(reinterpret_cast<xmlNodePtr>(xmlNewDocProp(m_doc, XmlText(utf8), XmlText(""))),
                   IID_IXMLDOMAttribute, reinterpret_cast<void**>(attribute));
}

STDMETHODIMP DocumentObject::getElementsByTagName(BSTR name, IXMLDOMNodeList** elements)
{
    return node_ops::ElementsByTagName(*this, Node(), name, elements);
}

STDMETHODIMP DocumentObject::createNode(VARIANT type, BSTR name, BSTR namespaceURI, IXMLDOMNode** node)
{
    if (node == nullptr) return E_INVALIDARG;
    *node = nullptr;
    VARIANT number;
    VariantInit(&number);
    // Accepts the type as any number or numeric string. What does not convert to an integer is
    // refused.
    if (FAILED(VariantChangeType(&number, &type, 0, VT_I4))) return E_INVALIDARG;
    const std::string qualified = ToUtf8(name);
    const std::string uri = ToUtf8(namespaceURI);
    switch (number.lVal) {
    case NODE_ELEMENT:
    case NODE_ATTRIBUTE: {
        if (qualified.empty() || xmlValidateQName(XmlText(qualified), 0) != 0) return E_FAIL;
        // "x:item" splits into prefix "x" and local name "item". Without a colon the prefix is
        // empty and the local name is the whole name.
        const size_t colon = qualified.find(':');
        const std::string prefix = colon == std::string::npos ? std::string() : qualified.substr(0, colon);
        const std::string local = colon == std::string::npos ? qualified : qualified.substr(colon + 1);
        // A prefix means nothing without a URI to bind it to.
        if (!prefix.empty() && uri.empty()) return E_FAIL;
        xmlNodePtr made = nullptr;
        if (number.lVal == NODE_ELEMENT) {
            // The namespace is declared on the element itself, so the two stay together when it is
            // placed and are freed together.
            made = xmlNewDocNode(m_doc, nullptr, XmlText(local), nullptr);
            if (made != nullptr && !uri.empty())
                xmlSetNs(made, xmlNewNs(made, XmlText(uri), prefix.empty() ? nullptr : XmlText(prefix)));
        } else {
            made = reinterpret_cast<xmlNodePtr>(xmlNewDocProp(m_doc, XmlText(uri.empty() ? qualified : local),
                                                             XmlText("")));
            if (made != nullptr && !uri.empty()) {
                // The attribute's namespace lives on the document until the attribute is placed.
                xmlNsPtr ns = xmlNewNs(nullptr, XmlText(uri), prefix.empty() ? nullptr : XmlText(prefix));
                if (ns != nullptr) {
                    ns->next = m_doc->oldNs;
                    m_doc->oldNs = ns;
                    made->ns = ns;
                }
            }
        }
        return Created(made, IID_IXMLDOMNode, reinterpret_cast<void**>(node));
    }
    // For these types the name is not used. The casts rely on the specific interfaces deriving
    // from IXMLDOMNode.
    case NODE_TEXT: return createTextNode(nullptr, reinterpret_cast<IXMLDOMText**>(node));
    case NODE_CDATA_SECTION: return createCDATASection(nullptr, reinterpret_cast<IXMLDOMCDATASection**>(node));
    case NODE_COMMENT: return createComment(nullptr, reinterpret_cast<IXMLDOMComment**>(node));
    case NODE_PROCESSING_INSTRUCTION:
        return createProcessingInstruction(name, nullptr, reinterpret_cast<IXMLDOMProcessingInstruction**>(node));
    default: return E_NOTIMPL;
    }
}

STDMETHODIMP DocumentObject::load(VARIANT source, VARIANT_BOOL* ok)
{
    // Cleared first, so every early return below already reports failure.
    if (ok != nullptr) *ok = VARIANT_FALSE;
    std::string bytes;
    if (source.vt == VT_BSTR) {
        const std::string path = HostPath(ToUtf8(source.bstrVal).c_str());
        std::ifstream file(path, std::ios::binary);
        // A file that cannot be opened is reported through the parse error and S_FALSE, not as a
        // failed call. The tree from an earlier load stays, since LoadBytes is not reached.
        if (!file) {
            m_parse = ParseOutcome();
            m_parse.code = HRESULT_FROM_WIN32(2);  // ERROR_FILE_NOT_FOUND
            m_parse.reason = "The system cannot locate the object specified.";
            m_parse.url = ToUtf8(source.bstrVal);
            return S_FALSE;
        }
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    } else if (IStream* stream = StreamOf(source)) {
        const HRESULT hr = ReadStream(stream, &bytes);
        // Released before the result is checked, so a failed read gives the reference back too.
        stream->Release();
        if (FAILED(hr)) return hr;
    } else {
        return E_INVALIDARG;
    }
    const bool loaded = LoadBytes(bytes, false);
    // Set after LoadBytes, which resets m_parse at its start.
    if (source.vt == VT_BSTR) m_parse.url = ToUtf8(source.bstrVal);
    if (ok != nullptr) *ok = loaded ? VARIANT_TRUE : VARIANT_FALSE;
    return loaded ? S_OK : S_FALSE;
}

STDMETHODIMP DocumentObject::loadXML(BSTR text, VARIANT_BOOL* ok)
{
    // Loading is synchronous whatever async says.
    const bool loaded = LoadBytes(ToUtf8(text), true);
    if (ok != nullptr) *ok = loaded ? VARIANT_TRUE : VARIANT_FALSE;
    return loaded ? S_OK : S_FALSE;
}

STDMETHODIMP DocumentObject::get_parseError(IXMLDOMParseError** error)
{
    if (error == nullptr) return E_INVALIDARG;
    *error = MakeParseError(m_parse);
    return S_OK;
}

STDMETHODIMP DocumentObject::save(VARIANT destination)
{
    // The whole text is made before the destination is touched.
    const std::string bytes = SaveBytes();
    if (destination.vt == VT_BSTR) {
        const std::string path = HostPathToCreate(ToUtf8(destination.bstrVal).c_str());
        int error = 0;
        if (ReplaceFileContents(path, bytes, error)) return S_OK;
        // The errno values that mean no permission or a read-only file system share one result.
        // Others are translated one by one.
        if (error == EACCES || error == EPERM || error == EROFS) return E_ACCESSDENIED;
        return HRESULT_FROM_WIN32(Win32ErrorFromErrno(error));
    }
    IStream* stream = StreamOf(destination);
    if (stream == nullptr) return E_INVALIDARG;
    ULONG written = 0;
    const HRESULT hr = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    stream->Release();
    if (FAILED(hr)) return hr;
    // A stream may take fewer bytes without reporting an error, and a partial document counts as a
    // failure.
    return written == bytes.size() ? S_OK : E_FAIL;
}

namespace {
// VARIANT_TRUE is -1 and not 1, so a bool cannot simply be assigned.
HRESULT GetFlag(bool value, VARIANT_BOOL* out)
{
    if (out == nullptr) return E_INVALIDARG;
    *out = value ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}
}  // namespace

STDMETHODIMP DocumentObject::get_async(VARIANT_BOOL* async) { return GetFlag(m_async, async); }
STDMETHODIMP DocumentObject::put_async(VARIANT_BOOL async)
{
    // Only stored: load and loadXML have finished by the time they return.
    m_async = async != VARIANT_FALSE;
    return S_OK;
}
STDMETHODIMP DocumentObject::get_validateOnParse(VARIANT_BOOL* validate) { return GetFlag(m_validateOnParse, validate); }
STDMETHODIMP DocumentObject::put_validateOnParse(VARIANT_BOOL validate)
{
    // Any value but zero counts as true, so a caller passing 1 is understood as well. The setting
    // is read at the next load.
    m_validateOnParse = validate != VARIANT_FALSE;
    return S_OK;
}
STDMETHODIMP DocumentObject::get_resolveExternals(VARIANT_BOOL* resolve) { return GetFlag(m_resolveExternals, resolve); }
STDMETHODIMP DocumentObject::put_resolveExternals(VARIANT_BOOL resolve)
{
    // Kept as a setting only: outside material is never read.
    m_resolveExternals = resolve != VARIANT_FALSE;
    return S_OK;
}
STDMETHODIMP DocumentObject::get_preserveWhiteSpace(VARIANT_BOOL* preserve)
{
    return GetFlag(m_preserveWhiteSpace, preserve);
}
STDMETHODIMP DocumentObject::put_preserveWhiteSpace(VARIANT_BOOL preserve)
{
    // Applies from the next load on. Blank text already dropped from the present tree does not
    // come back.
    m_preserveWhiteSpace = preserve != VARIANT_FALSE;
    return S_OK;
}

// Property names and language values are compared exactly, case included. An unknown property
// gives E_INVALIDARG, an unknown language E_FAIL, and neither changes a setting.
STDMETHODIMP DocumentObject::setProperty(BSTR name, VARIANT value)
{
    const std::string property = ToUtf8(name);
    VARIANT converted;
    VariantInit(&converted);
    if (property == "SelectionLanguage") {
        if (FAILED(VariantChangeType(&converted, &value, 0, VT_BSTR))) return E_INVALIDARG;
        const std::string language = ToUtf8(converted.bstrVal);
        // Cleared as soon as the text is copied, so both returns below leave nothing allocated.
        VariantClear(&converted);
        if (language != "XPath" && language != "XSLPattern") return E_FAIL;
        m_selectionLanguage = language;
        return S_OK;
    }
    if (property == "ProhibitDTD") {
        if (FAILED(VariantChangeType(&converted, &value, 0, VT_BOOL))) return E_INVALIDARG;
        // Looked at during a load only, so a document with a DTD that is already loaded stays.
        m_prohibitDtd = converted.boolVal != VARIANT_FALSE;
        return S_OK;
    }
    return E_INVALIDARG;
}

STDMETHODIMP DocumentObject::getProperty(BSTR name, VARIANT* value)
{
    if (value == nullptr) return E_INVALIDARG;
    // Initialised and not cleared, as an out parameter may hold garbage. A caller that reuses a
    // variant has to clear it first. For an unknown property it stays empty.
    VariantInit(value);
    const std::string property = ToUtf8(name);
    if (property == "SelectionLanguage") return VariantSetUtf8(value, m_selectionLanguage.c_str());
    if (property == "ProhibitDTD") {
        VariantSetShort(value, m_prohibitDtd ? VARIANT_TRUE : VARIANT_FALSE, VT_BOOL);
        return S_OK;
    }
    return E_INVALIDARG;
}

// ---- classes ----

namespace {

// Creates a document with its version's defaults and answers for the interface asked for. The
// language goes through setProperty, so it has to be one of the two names accepted there.
HRESULT CreateDocument(bool prohibitDtd, const char* selectionLanguage, REFIID iid, void** object)
{
    auto* document = new DocumentObject(prohibitDtd);
    VARIANT language;
    VariantInit(&language);
    VariantSetUtf8(&language, selectionLanguage);
    BSTR property = ToBstr(std::string("SelectionLanguage"));
    document->setProperty(property, language);
    SysFreeString(property);
    VariantClear(&language);
    // On success the query adds the caller's reference and the release drops the one from
    // creation. When the query fails, that same release destroys the document.
    const HRESULT hr = document->QueryInterface(iid, object);
    document->Release();
    return hr;
}

// Version 6 prohibits DTDs and selects with XPath by default; the older ones do neither.
HRESULT CreateDocument60(REFIID iid, void** object) { return CreateDocument(true, "XPath", iid, object); }
HRESULT CreateDocument40(REFIID iid, void** object) { return CreateDocument(false, "XSLPattern", iid, object); }
HRESULT CreateDocumentOld(REFIID iid, void** object) { return CreateDocument(false, "XSLPattern", iid, object); }

}  // namespace

}  // namespace marlevo::xml

// Pairs each class id with its factory. The three oldest ids share one, so a new version needs a
// row here and, if its defaults differ, a factory of its own.
std::vector<SystemComClass> XmlDomClasses()
{
    using namespace marlevo::xml;
    return {{CLSID_DOMDocument60, CreateDocument60},
            {CLSID_DOMDocument40, CreateDocument40},
            {CLSID_DOMDocument30, CreateDocumentOld},
            {CLSID_DOMDocument26, CreateDocumentOld},
            {CLSID_DOMDocument, CreateDocumentOld}};
}

void RegisterXmlDomClasses()
{
    // Works from the same list that XmlDomClasses returns, so the registered classes and the
    // listed ones cannot drift apart.
    for (const SystemComClass& entry : XmlDomClasses()) RegisterComClass(entry.clsid, entry.factory);
}
