// XSLT 1.0 transforms of a node with a stylesheet node (libxslt). The
// transform reads and writes nothing outside the documents given: document(),
// includes, imports and output files are refused.
#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstring>
#include <mutex>

#include "platform/xml/XmlObjects.h"

namespace marlevo::xml {

namespace {

// Returning no document is the refusal: libxslt asks this loader for document(), xsl:import and
// xsl:include alike, and a null answer makes that load fail.
xmlDocPtr RefuseDocument(const xmlChar*, xmlDictPtr, int, void*, xsltLoadType) { return nullptr; }

void InstallDocumentLoader()
{
    static std::once_flag once;
    // The loader is one setting for the whole process, so it is installed once however many
    // threads start transforms, and it holds for any other use of libxslt in the process.
    std::call_once(once, [] { xsltSetLoaderFunc(RefuseDocument); });
}

bool IsDeclaration(xmlNodePtr node)
{
    return node != nullptr && node->type == XML_PI_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), "xml") == 0;
}

// A document of the node's subtree as libxslt sees it: without our declaration node.
xmlDocPtr TransformableCopy(xmlNodePtr node)
{
    if (node->type == XML_DOCUMENT_NODE) {
        xmlDocPtr copy = xmlCopyDoc(reinterpret_cast<xmlDocPtr>(node), 1);
        // Only the first child is tested, since an XML declaration can stand nowhere else. It is
        // unlinked before it is freed, or the copy would keep a pointer to freed memory.
        if (copy != nullptr && IsDeclaration(copy->children)) {
            xmlNodePtr declaration = copy->children;
            xmlUnlinkNode(declaration);
            xmlFreeNode(declaration);
        }
        return copy;
    }
    // Any other node becomes the root of a new document, so the transform sees its subtree but not
    // its parents or siblings.
    xmlDocPtr copy = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    if (copy == nullptr) return nullptr;
    xmlNodePtr root = xmlDocCopyNode(node, copy, 1);
    if (root != nullptr) xmlAddChild(reinterpret_cast<xmlNodePtr>(copy), root);
    return copy;
}

xsltSecurityPrefsPtr Forbidding()
{
    // Without preferences libxslt permits these operations, so each is set to forbid. On null, Run
    // does not start the transform.
    xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
    if (prefs == nullptr) return nullptr;
    for (xsltSecurityOption option : {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                                      XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
        xsltSetSecurityPrefs(prefs, option, xsltSecurityForbid);
    return prefs;
}

void Quiet(void*, const char*, ...) {}

// Runs the transform; the serialised result (as xsl:output asks) in *bytes.
HRESULT Run(xmlNodePtr node, IXMLDOMNode* stylesheet, std::string* bytes)
{
    NodeCore* sheetCore = CoreOf(stylesheet);
    if (sheetCore == nullptr) return E_INVALIDARG;
    InstallDocumentLoader();
    xsltSetGenericErrorFunc(nullptr, Quiet);
    // The compiled stylesheet takes over its document and a transform may strip blank text from
    // its source, so both work on copies and the callers' trees stay as they are.
    xmlDocPtr sheetDoc = TransformableCopy(sheetCore->Node());
    if (sheetDoc == nullptr) return E_OUTOFMEMORY;
    xsltStylesheetPtr style = xsltParseStylesheetDoc(sheetDoc);
    if (style == nullptr) {
        // After a failed compile the copy still belongs to this function; after a successful one
        // xsltFreeStylesheet frees it too.
        xmlFreeDoc(sheetDoc);
        return E_FAIL;
    }
    xmlDocPtr source = TransformableCopy(node);
    xsltTransformContextPtr context = source != nullptr ? xsltNewTransformContext(style, source) : nullptr;
    xsltSecurityPrefsPtr prefs = Forbidding();
    HRESULT hr = E_FAIL;
    if (context != nullptr && prefs != nullptr) {
        xsltSetCtxtSecurityPrefs(prefs, context);
        xmlDocPtr result = xsltApplyStylesheetUser(style, source, nullptr, nullptr, nullptr, context);
        // A result tree can come back although an error or a terminating xsl:message ended the
        // transform, so the context's state must agree.
        if (result != nullptr && context->state == XSLT_STATE_OK) {
            xmlChar* text = nullptr;
            int length = 0;
            if (xsltSaveResultToString(&text, &length, result, style) == 0) {
                // An empty result is saved successfully with null text; *bytes is then left as it
                // was, which is still S_OK.
                if (text != nullptr) bytes->assign(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
                hr = S_OK;
            }
            xmlFree(text);
        }
        if (result != nullptr) xmlFreeDoc(result);
    }
    // The context points to the preferences, stylesheet and source without owning them, so it goes
    // first and they are freed separately.
    if (context != nullptr) xsltFreeTransformContext(context);
    if (prefs != nullptr) xsltFreeSecurityPrefs(prefs);
    if (source != nullptr) xmlFreeDoc(source);
    xsltFreeStylesheet(style);
    return hr;
}

}  // namespace

namespace node_ops {

HRESULT TransformToText(DocumentObject&, xmlNodePtr node, IXMLDOMNode* stylesheet, BSTR* output)
{
    if (output == nullptr) return E_INVALIDARG;
    *output = nullptr;
    std::string bytes;
    const HRESULT hr = Run(node, stylesheet, &bytes);
    if (FAILED(hr)) return hr;
    return ReturnText(bytes, output);
}

HRESULT TransformToObject(DocumentObject&, xmlNodePtr node, IXMLDOMNode* stylesheet, const VARIANT& output)
{
    // The type must match exactly: VT_BYREF | VT_DISPATCH yields null here and is refused, like a
    // null pointer.
    IUnknown* target = output.vt == VT_DISPATCH ? output.pdispVal : output.vt == VT_UNKNOWN ? output.punkVal : nullptr;
    if (target == nullptr) return E_INVALIDARG;
    NodeCore* targetCore = CoreOf(target);
    IStream* stream = nullptr;
    if (targetCore == nullptr && FAILED(target->QueryInterface(IID_IStream, reinterpret_cast<void**>(&stream))))
        return E_INVALIDARG;
    // With targetCore set no stream was requested, so this return leaves no reference unreleased.
    if (targetCore != nullptr && targetCore->Node()->type != XML_DOCUMENT_NODE) return E_INVALIDARG;
    std::string bytes;
    // The target is written only after Run has succeeded, so a failed transform leaves it
    // untouched.
    HRESULT hr = Run(node, stylesheet, &bytes);
    if (SUCCEEDED(hr) && stream != nullptr) {
        ULONG written = 0;
        hr = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    } else if (SUCCEEDED(hr)) {
        hr = targetCore->Owner().LoadBytes(bytes, false) ? S_OK : E_FAIL;
    }
    if (stream != nullptr) stream->Release();
    return hr;
}

}  // namespace node_ops

}  // namespace marlevo::xml
