/*
 * Drives the platform's XML document object through a wrapper that records the result of its
 * calls. Loading and adding a declaration first pass through EnsureCreated, which creates the
 * object and sets its starting switches; the other operations need a document that is already held
 * and otherwise fail with E_POINTER. Objects the document hands out go straight into the caller's
 * wrapper, which then owns them and is emptied when the call yields nothing. Formatting combines
 * these parts: a second document holds the stylesheet, and a third receives the result.
 */
#include "toolkit/graphics/xml/KTXmlDocument.h"

#include <cstring>
#include <vector>

#include "platform/base/GlobalMemory.h"
#include "platform/mfc/CFile.h"
#include "toolkit/core/KTGlobalData.h"

namespace {

// Code 1 picks the first entry and code 5 the last. The index is not checked here, so callers must
// pass 1 to 5; EnsureCreated rejects other codes and resolves 0 first.
const CLSID& XmlDocumentClass(int version)
{
    static const CLSID* const kClasses[] = {&CLSID_DOMDocument, &CLSID_DOMDocument26, &CLSID_DOMDocument30,
                                            &CLSID_DOMDocument40, &CLSID_DOMDocument60};
    return *kClasses[version - 1];
}

// Counts in version codes, not in library versions: codes 4 and 5 stand for DOMDocument40 and
// DOMDocument60.
constexpr int kXmlFirstVersionWithXPath = 4;
// An identity transform: one template matches attributes and nodes, copies each and descends into
// its content, so the result changes only through the output settings.
constexpr char kXmlIdentityStylesheet[] =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
    "<xsl:output method=\"xml\" indent=\"yes\"/>"
    "<xsl:template match=\"@*|node()\"><xsl:copy><xsl:apply-templates select=\"@*|node()\"/></xsl:copy>"
    "</xsl:template></xsl:stylesheet>";

// VARIANT_TRUE is -1 while TRUE is 1, so a plain cast would hand over a value that is neither
// VARIANT_TRUE nor VARIANT_FALSE.
VARIANT_BOOL XmlVariantBool(BOOL on)
{
    return on ? VARIANT_TRUE : VARIANT_FALSE;
}

}  // namespace

// A document already held is kept whatever version is asked for, so a caller that needs a certain
// class must start from an empty wrapper.
BOOL CKTXmlDocument::EnsureCreated(int version)
{
    if (!IsEmpty()) return TRUE;
    // COM has to be initialized before CoCreateInstance can work.
    if (!KTGetGlobalData().InitializeCOM()) return FALSE;
    if (version < 0 || version > kNewestVersion) return Record(E_INVALIDARG);
    // A given code creates only its class; 0 takes the newest class that can be made.
    const int newest = version == 0 ? kNewestVersion : version;
    const int oldest = version == 0 ? 1 : version;
    // Code 0 walks 5, 4, 3, 2, 1, while code 3 tries 3 alone. A class that cannot be created moves
    // the search on, but one that is created and then refuses a switch ends it.
    for (int candidate = newest; candidate >= oldest; --candidate)
        if (CreateVersion(candidate)) return SetUpCreated(candidate);
    return FALSE;
}

BOOL CKTXmlDocument::CreateVersion(int version)
{
    void* created = nullptr;
    if (!Record(CoCreateInstance(XmlDocumentClass(version), nullptr, CLSCTX_INPROC_SERVER, GetInterfaceId(),
                                 &created)) ||
        created == nullptr)
        return FALSE;
    // The wrapper takes over the reference CoCreateInstance returned, so there is no Release here.
    AttachInterface(static_cast<IUnknown*>(created));
    return TRUE;
}

// Stores the version only once all switches are accepted, so a half-configured document is never
// kept.
BOOL CKTXmlDocument::SetUpCreated(int version)
{
    if (!ApplyDefaultSwitches(version)) {
        // Saved before the release and put back after it, so the caller sees why the switch was
        // refused whatever the release records.
        const HRESULT failed = GetLastResult();
        ReleaseInterface();
        SetLastResult(failed);
        return FALSE;
    }
    m_version = version;
    return TRUE;
}

// The switches stop at the first refusal, whose result stays as the last one for SetUpCreated to
// keep.
BOOL CKTXmlDocument::ApplyDefaultSwitches(int version)
{
    if (!SetAsync(TRUE) || !SetPreserveWhiteSpace(TRUE) || !SetResolveExternals(FALSE) ||
        !SetValidateOnParse(FALSE))
        return FALSE;
    // The older classes are left with their own selection language; codes 4 and 5 are switched to
    // XPath explicitly.
    if (version < kXmlFirstVersionWithXPath) return TRUE;
    VARIANT language;
    VariantInit(&language);
    VariantSetUtf8(&language, "XPath");
    const BOOL ok = SetProperty("SelectionLanguage", language);
    // Frees the string the variant holds, whether or not the property was accepted.
    VariantClear(&language);
    return ok;
}

// Success needs both an S_OK result and the loaded flag, because the parser reports malformed text
// through the flag and not through an error code alone.
BOOL CKTXmlDocument::LoadXmlText(const CString& text)
{
    if (!EnsureCreated()) return FALSE;
    KTXmlBstr bstrText(text);
    VARIANT_BOOL loaded = VARIANT_FALSE;
    return Record(Document()->loadXML(bstrText, &loaded)) && loaded == VARIANT_TRUE;
}

// Copies the bytes into a movable global block, the kind a stream on global memory requires, and
// loads from that stream. The caller's buffer is not used after the copy.
BOOL CKTXmlDocument::LoadFromMemory(const void* bytes, UINT size)
{
    if (size == 0 || bytes == nullptr) return Record(E_INVALIDARG);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (block == nullptr) return Record(E_OUTOFMEMORY);
    void* target = GlobalLock(block);
    if (target != nullptr) std::memcpy(target, bytes, size);
    GlobalUnlock(block);
    IStream* stream = nullptr;
    // FALSE means that releasing the stream does not free the block, so this method frees it
    // itself at the end, also when no stream could be made.
    BOOL ok = Record(CreateStreamOnHGlobal(block, FALSE, &stream));
    if (ok) ok = LoadFromStream(stream);
    if (stream != nullptr) stream->Release();
    GlobalFree(block);
    return ok;
}

// Rejects an empty stream before creating anything, so an empty wrapper stays empty in that case.
BOOL CKTXmlDocument::LoadFromStream(IStream* stream)
{
    STATSTG stat{};
    if (!Record(stream->Stat(&stat, STATFLAG_NONAME))) return FALSE;
    if (stat.cbSize.QuadPart == 0) return Record(E_INVALIDARG);
    if (!EnsureCreated()) return FALSE;
    VARIANT source;
    VariantInit(&source);
    // The variant only borrows the caller's stream. It must not be cleared, since that would
    // release a reference this method never added.
    source.vt = VT_UNKNOWN;
    source.punkVal = stream;
    VARIANT_BOOL loaded = VARIANT_FALSE;
    return Record(Document()->load(source, &loaded)) && loaded == VARIANT_TRUE;
}

// Saves into a memory stream first and writes to the file only after the whole text has been read
// back, so a failed save leaves the file untouched.
BOOL CKTXmlDocument::SaveToFile(CFile& file)
{
    if (Missing()) return FALSE;
    IStream* stream = nullptr;
    // TRUE lets the stream free its own memory on the last Release.
    if (!Record(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) return FALSE;
    VARIANT destination;
    VariantInit(&destination);
    destination.vt = VT_UNKNOWN;
    destination.punkVal = stream;
    BOOL saved = Record(Document()->save(destination));
    if (saved) {
        STATSTG stat{};
        stream->Stat(&stat, STATFLAG_NONAME);
        LARGE_INTEGER start{};
        // Saving leaves the position behind the written text; without going back to the start, the
        // read would find nothing.
        stream->Seek(start, STREAM_SEEK_SET, nullptr);
        std::vector<char> bytes(static_cast<std::size_t>(stat.cbSize.QuadPart));
        ULONG read = 0;
        if (!bytes.empty()) stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
        // A part of the document is no saved document; nor is one the file refused.
        saved = read == bytes.size() ? TRUE : FALSE;
        // CFile reports write errors by throwing. Catching the exception here lets the stream
        // still be released and turns the error into FALSE; MFC exceptions caught by pointer are
        // disposed of with Delete.
        try {
            if (saved && read > 0) file.Write(bytes.data(), read);
        } catch (CFileException* error) {
            error->Delete();
            saved = FALSE;
        }
    }
    stream->Release();
    return saved;
}

// A document without a root yields a null pointer and a result other than S_OK, so the element
// ends up empty and the answer is FALSE.
BOOL CKTXmlDocument::GetDocumentElement(CKTXmlElement& element)
{
    if (Missing()) return FALSE;
    IXMLDOMElement* root = nullptr;
    const BOOL ok = Record(Document()->get_documentElement(&root));
    element.AttachInterface(root);
    return ok;
}

BOOL CKTXmlDocument::GetParseError(CKTXmlParseError& error)
{
    if (Missing()) return FALSE;
    IXMLDOMParseError* parseError = nullptr;
    const BOOL ok = Record(Document()->get_parseError(&parseError));
    error.AttachInterface(parseError);
    return ok;
}

// Uses createElement for a plain name. Only createNode accepts a namespace, and it returns the
// general node interface, so that result takes a detour through a node wrapper. Either way the
// element belongs to the document but has no place in the tree until it is appended.
BOOL CKTXmlDocument::CreateElement(const CString& name, const CString& namespaceUri, CKTXmlElement& element)
{
    if (Missing()) return FALSE;
    KTXmlBstr bstrName(name);
    if (namespaceUri.IsEmpty()) {
        IXMLDOMElement* created = nullptr;
        const BOOL ok = Record(Document()->createElement(bstrName, &created));
        element.AttachInterface(created);
        return ok;
    }
    KTXmlBstr bstrNamespace(namespaceUri);
    VARIANT type;
    VariantInit(&type);
    VariantSetLong(&type, NODE_ELEMENT, VT_I4);
    IXMLDOMNode* created = nullptr;
    const BOOL ok = Record(Document()->createNode(type, bstrName, bstrNamespace, &created));
    CKTXmlNode node;
    node.AttachInterface(created);
    // Asks the node for its element interface and gives the element its own reference; the
    // temporary wrapper gives up the first one on return.
    AttachFrom(element, node);
    return ok && !element.IsEmpty();
}

BOOL CKTXmlDocument::CreateComment(const CString& text, CKTXmlComment& comment)
{
    if (Missing()) return FALSE;
    KTXmlBstr bstrText(text);
    IXMLDOMComment* created = nullptr;
    const BOOL ok = Record(Document()->createComment(bstrText, &created));
    comment.AttachInterface(created);
    return ok;
}

BOOL CKTXmlDocument::CreateProcessingInstruction(const CString& target, const CString& data,
                                                 CKTXmlProcessingInstruction& instruction)
{
    if (Missing()) return FALSE;
    KTXmlBstr bstrTarget(target);
    KTXmlBstr bstrData(data);
    IXMLDOMProcessingInstruction* created = nullptr;
    const BOOL ok = Record(Document()->createProcessingInstruction(bstrTarget, bstrData, &created));
    instruction.AttachInterface(created);
    return ok;
}

// Goes by node type and not by target name, so another processing instruction standing first would
// be returned as the declaration.
BOOL CKTXmlDocument::GetXmlDeclaration(CKTXmlProcessingInstruction& declaration)
{
    CKTXmlNodeList children;
    if (!GetChildNodes(children)) return FALSE;
    const long count = children.GetLength();
    for (long i = 0; i < count; ++i) {
        CKTXmlNode child;
        if (!children.GetItem(i, child)) break;
        if (child.GetNodeType() != NODE_PROCESSING_INSTRUCTION) continue;
        AttachFrom(declaration, child);
        return !declaration.IsEmpty();
    }
    return FALSE;
}

// With empty encoding and version and standalone set, the data becomes version="1.0"
// encoding="utf-16" standalone="yes". The version code counts only when the document is still to
// be created.
BOOL CKTXmlDocument::AddXmlDeclaration(const CString& encoding, const CString& rootName, const CString& xmlVersion,
                                       BOOL standalone, int version)
{
    if (!EnsureCreated(version)) return FALSE;
    CString data;
    data.Format("version=\"%s\" encoding=\"%s\"", xmlVersion.IsEmpty() ? "1.0" : static_cast<LPCSTR>(xmlVersion),
                encoding.IsEmpty() ? "utf-16" : static_cast<LPCSTR>(encoding));
    if (standalone) data.AppendFormat(" standalone=\"%s\"", "yes");
    CKTXmlProcessingInstruction declaration;
    // The declaration goes in before the root because XML allows nothing ahead of it.
    if (!CreateProcessingInstruction("xml", data, declaration) || !AppendChild(declaration)) return FALSE;
    if (rootName.IsEmpty()) return TRUE;
    CKTXmlElement root;
    return CreateElement(rootName, CString(), root) && AppendChild(root);
}

// Runs this document through the identity stylesheet into target, then carries over the declared
// encoding. The failure of a helper document is recorded here, so callers need to ask only this
// object for the result.
BOOL CKTXmlDocument::FormatIndented(CKTXmlDocument& target)
{
    if (Missing()) return FALSE;
    if (!target.EnsureCreated(0)) return Record(target.GetLastResult());
    target.SetPreserveWhiteSpace(IsPreserveWhiteSpace());
    CKTXmlDocument stylesheet;
    if (!stylesheet.LoadXmlText(kXmlIdentityStylesheet)) return Record(stylesheet.GetLastResult());
    if (!TransformNodeToObject(stylesheet, target)) return FALSE;
    CKTXmlProcessingInstruction ownDeclaration;
    CKTXmlProcessingInstruction targetDeclaration;
    // Both declarations are optional: if either is missing or this one names no encoding, the
    // target stays as the transform left it.
    if (GetXmlDeclaration(ownDeclaration) && target.GetXmlDeclaration(targetDeclaration)) {
        const CString encoding = ownDeclaration.GetEncoding();
        if (!encoding.IsEmpty()) targetDeclaration.SetEncoding(encoding);
    }
    // The declaration lookups may have left another result behind; a missing declaration does not
    // count as a failure of the formatting.
    SetLastResult(S_OK);
    return TRUE;
}

BOOL CKTXmlDocument::SetAsync(BOOL on)
{
    if (Missing()) return FALSE;
    return Record(Document()->put_async(XmlVariantBool(on)));
}

BOOL CKTXmlDocument::SetPreserveWhiteSpace(BOOL on)
{
    if (Missing()) return FALSE;
    return Record(Document()->put_preserveWhiteSpace(XmlVariantBool(on)));
}

BOOL CKTXmlDocument::IsPreserveWhiteSpace()
{
    if (Missing()) return FALSE;
    VARIANT_BOOL preserve = VARIANT_FALSE;
    return Record(Document()->get_preserveWhiteSpace(&preserve)) && preserve == VARIANT_TRUE;
}

BOOL CKTXmlDocument::SetResolveExternals(BOOL on)
{
    if (Missing()) return FALSE;
    return Record(Document()->put_resolveExternals(XmlVariantBool(on)));
}

BOOL CKTXmlDocument::SetValidateOnParse(BOOL on)
{
    if (Missing()) return FALSE;
    return Record(Document()->put_validateOnParse(XmlVariantBool(on)));
}

// Properties are set through the extended document interface, so it is queried for each call and
// released afterwards. An object without it gives E_NOINTERFACE.
BOOL CKTXmlDocument::SetProperty(const CString& name, const VARIANT& value)
{
    if (Missing()) return FALSE;
    void* asked = nullptr;
    if (FAILED(Document()->QueryInterface(IID_IXMLDOMDocument2, &asked)) || asked == nullptr)
        return Record(E_NOINTERFACE);
    auto* document2 = static_cast<IXMLDOMDocument2*>(asked);
    KTXmlBstr bstrName(name);
    const BOOL ok = Record(document2->setProperty(bstrName, value));
    document2->Release();
    return ok;
}
