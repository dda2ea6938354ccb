// The XML document object model: documents, nodes, lists, attribute maps and
// parse errors as COM objects (each an IDispatch), created by class id through
// the class registry. Parsing, serialising and XSLT run on libxml2 and libxslt.
//
// Outside input is never trusted: external entities and DTDs are never
// fetched (whatever resolveExternals says), nothing touches the network,
// entity expansion and nesting are bounded, and such documents end in a
// parse error. Objects are used on the thread that created them.
#pragma once

#include "platform/com/Stream.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

// The values 1 to 12 are the W3C DOM nodeType numbers, so scripts can compare get_nodeType with
// plain numbers: an element gives 1, a comment 8. Renumbering would break such callers. 0 has no
// DOM counterpart and stands for no valid type.
typedef enum tagDOMNodeType {
    NODE_INVALID = 0,
    NODE_ELEMENT = 1,
    NODE_ATTRIBUTE = 2,
    NODE_TEXT = 3,
    NODE_CDATA_SECTION = 4,
    NODE_ENTITY_REFERENCE = 5,
    NODE_ENTITY = 6,
    NODE_PROCESSING_INSTRUCTION = 7,
    NODE_COMMENT = 8,
    NODE_DOCUMENT = 9,
    NODE_DOCUMENT_TYPE = 10,
    NODE_DOCUMENT_FRAGMENT = 11,
    NODE_NOTATION = 12
} DOMNodeType;

// Parse error codes (IXMLDOMParseError::errorCode): the general code, and the
// one for a document that names outside material or a DTD where none is allowed.
#define XML_E_PARSE_FAILED ((HRESULT)0xC00CE500)
// The top bit is set, so FAILED() is true for it. Read through get_errorCode, which yields a
// signed LONG, the same bits are -1072896767; compare with a cast to LONG or HRESULT, not with an
// unsigned literal.
#define XML_E_EXTERNAL_REFUSED ((HRESULT)0xC00CE501)
#define XML_E_DTD_PROHIBITED ((HRESULT)0xC00CE502)

// These declarations break a cycle: a node hands out lists, maps and its document, and those hand
// out nodes again. Pointers to incomplete types are enough for the signatures below.
struct IXMLDOMNodeList;
struct IXMLDOMNamedNodeMap;
struct IXMLDOMDocument;
struct IXMLDOMParseError;
struct IXMLDOMElement;
struct IXMLDOMComment;
struct IXMLDOMText;
struct IXMLDOMCDATASection;
struct IXMLDOMProcessingInstruction;
struct IXMLDOMAttribute;

// Methods return an HRESULT and deliver results through the last pointer. By COM rules the caller
// owns what comes back: it frees a BSTR and calls Release on an interface. Declaration order is
// the binary layout: the 27 methods here follow those of IDispatch, so get_tagName in
// IXMLDOMElement takes the 28th place. Inserting or reordering a method shifts every later one, in
// derived interfaces too, and breaks callers not rebuilt with it.
struct IXMLDOMNode : public IDispatch {
    STDMETHOD(get_nodeName)(BSTR* name) PURE;
    STDMETHOD(get_nodeValue)(VARIANT* value) PURE;
    STDMETHOD(put_nodeValue)(VARIANT value) PURE;
    STDMETHOD(get_nodeType)(DOMNodeType* type) PURE;
    STDMETHOD(get_parentNode)(IXMLDOMNode** parent) PURE;
    STDMETHOD(get_childNodes)(IXMLDOMNodeList** children) PURE;
    STDMETHOD(get_firstChild)(IXMLDOMNode** child) PURE;
    STDMETHOD(get_lastChild)(IXMLDOMNode** child) PURE;
    STDMETHOD(get_previousSibling)(IXMLDOMNode** sibling) PURE;
    STDMETHOD(get_nextSibling)(IXMLDOMNode** sibling) PURE;
    STDMETHOD(get_attributes)(IXMLDOMNamedNodeMap** attributes) PURE;
    // The reference is a VARIANT rather than a node pointer, so an implementation must look at its
    // type before using it as a node; script callers can pass null here.
    STDMETHOD(insertBefore)(IXMLDOMNode* child, VARIANT reference, IXMLDOMNode** inserted) PURE;
    STDMETHOD(removeChild)(IXMLDOMNode* child, IXMLDOMNode** removed) PURE;
    STDMETHOD(appendChild)(IXMLDOMNode* child, IXMLDOMNode** appended) PURE;
    // VARIANT_TRUE is -1, not 1, so test results against VARIANT_FALSE; a comparison with TRUE
    // fails even when the answer is yes.
    STDMETHOD(hasChildNodes)(VARIANT_BOOL* has) PURE;
    STDMETHOD(get_ownerDocument)(IXMLDOMDocument** document) PURE;
    STDMETHOD(cloneNode)(VARIANT_BOOL deep, IXMLDOMNode** clone) PURE;
    STDMETHOD(get_text)(BSTR* text) PURE;
    STDMETHOD(put_text)(BSTR text) PURE;
    STDMETHOD(get_xml)(BSTR* xml) PURE;
    STDMETHOD(transformNode)(IXMLDOMNode* stylesheet, BSTR* output) PURE;
    STDMETHOD(selectNodes)(BSTR query, IXMLDOMNodeList** nodes) PURE;
    STDMETHOD(selectSingleNode)(BSTR query, IXMLDOMNode** node) PURE;
    STDMETHOD(get_namespaceURI)(BSTR* uri) PURE;
    // For a name such as x:id the prefix is x and the base name is id, while get_nodeName gives
    // the qualified form.
    STDMETHOD(get_prefix)(BSTR* prefix) PURE;
    STDMETHOD(get_baseName)(BSTR* name) PURE;
    // The output is passed by value, so it is a destination the caller supplies, not a slot for a
    // result as in transformNode.
    STDMETHOD(transformNodeToObject)(IXMLDOMNode* stylesheet, VARIANT output) PURE;

protected:
    // Protected and not virtual: deleting through an interface pointer does not compile, which
    // leaves Release as the way to end an object's use, and no destructor entry disturbs the
    // method layout. The other interfaces repeat this for the same reason.
    ~IXMLDOMNode() = default;
};

struct IXMLDOMNodeList : public IDispatch {
    STDMETHOD(get_item)(LONG index, IXMLDOMNode** item) PURE;
    STDMETHOD(get_length)(LONG* length) PURE;
    // It takes no position, so the list object itself holds the cursor that reset rewinds. Two
    // loops over one list through nextNode disturb each other; get_item with an own index avoids
    // that.
    STDMETHOD(nextNode)(IXMLDOMNode** next) PURE;
    STDMETHOD(reset)() PURE;

protected:
    ~IXMLDOMNodeList() = default;
};

// Not interchangeable with IXMLDOMNodeList despite the shared method names: get_item is the first
// method there and the fourth here. With no cursor either, a walk uses get_length and get_item.
struct IXMLDOMNamedNodeMap : public IDispatch {
    STDMETHOD(getNamedItem)(BSTR name, IXMLDOMNode** item) PURE;
    STDMETHOD(setNamedItem)(IXMLDOMNode* item, IXMLDOMNode** added) PURE;
    STDMETHOD(removeNamedItem)(BSTR name, IXMLDOMNode** removed) PURE;
    STDMETHOD(get_item)(LONG index, IXMLDOMNode** item) PURE;
    STDMETHOD(get_length)(LONG* length) PURE;
    // Takes the name in two parts, so it finds an attribute whatever prefix the document chose for
    // the namespace.
    STDMETHOD(getQualifiedItem)(BSTR baseName, BSTR namespaceURI, IXMLDOMNode** item) PURE;

protected:
    ~IXMLDOMNamedNodeMap() = default;
};

struct IXMLDOMParseError : public IDispatch {
    STDMETHOD(get_errorCode)(LONG* code) PURE;
    STDMETHOD(get_url)(BSTR* url) PURE;
    STDMETHOD(get_reason)(BSTR* reason) PURE;
    STDMETHOD(get_srcText)(BSTR* text) PURE;
    STDMETHOD(get_line)(LONG* line) PURE;
    STDMETHOD(get_linepos)(LONG* column) PURE;
    STDMETHOD(get_filepos)(LONG* position) PURE;

protected:
    ~IXMLDOMParseError() = default;
};

struct IXMLDOMElement : public IXMLDOMNode {
    STDMETHOD(get_tagName)(BSTR* name) PURE;
    STDMETHOD(getAttribute)(BSTR name, VARIANT* value) PURE;
    STDMETHOD(setAttribute)(BSTR name, VARIANT value) PURE;
    STDMETHOD(removeAttribute)(BSTR name) PURE;
    STDMETHOD(getElementsByTagName)(BSTR name, IXMLDOMNodeList** elements) PURE;

protected:
    ~IXMLDOMElement() = default;
};

struct IXMLDOMAttribute : public IXMLDOMNode {
    STDMETHOD(get_name)(BSTR* name) PURE;
    STDMETHOD(get_value)(VARIANT* value) PURE;
    STDMETHOD(put_value)(VARIANT value) PURE;

protected:
    ~IXMLDOMAttribute() = default;
};

struct IXMLDOMCharacterData : public IXMLDOMNode {
    STDMETHOD(get_data)(BSTR* data) PURE;
    STDMETHOD(put_data)(BSTR data) PURE;
    STDMETHOD(get_length)(LONG* length) PURE;

protected:
    ~IXMLDOMCharacterData() = default;
};

struct IXMLDOMText : public IXMLDOMCharacterData {
protected:
    ~IXMLDOMText() = default;
};

// Converts to IXMLDOMText, yet its node type is 4 and not 3, so code that tests for NODE_TEXT
// alone passes over CDATA content.
struct IXMLDOMCDATASection : public IXMLDOMText {
protected:
    ~IXMLDOMCDATASection() = default;
};

struct IXMLDOMComment : public IXMLDOMCharacterData {
protected:
    ~IXMLDOMComment() = default;
};

// Derives straight from IXMLDOMNode, so its get_data is unrelated to the one in
// IXMLDOMCharacterData and sits at a different place in the layout.
struct IXMLDOMProcessingInstruction : public IXMLDOMNode {
    STDMETHOD(get_target)(BSTR* target) PURE;
    STDMETHOD(get_data)(BSTR* data) PURE;
    STDMETHOD(put_data)(BSTR data) PURE;

protected:
    ~IXMLDOMProcessingInstruction() = default;
};

struct IXMLDOMDocument : public IXMLDOMNode {
    STDMETHOD(get_documentElement)(IXMLDOMElement** element) PURE;
    // A putref accessor is the COM form for assigning an object reference; through IDispatch it is
    // a different kind of call from a plain property put.
    STDMETHOD(putref_documentElement)(IXMLDOMElement* element) PURE;
    // As in the DOM generally, the create methods only make a node for this document; it joins the
    // tree once appendChild, insertBefore or, for an attribute, setNamedItem places it.
    STDMETHOD(createElement)(BSTR tagName, IXMLDOMElement** element) PURE;
    STDMETHOD(createTextNode)(BSTR data, IXMLDOMText** text) PURE;
    STDMETHOD(createComment)(BSTR data, IXMLDOMComment** comment) PURE;
    STDMETHOD(createCDATASection)(BSTR data, IXMLDOMCDATASection** section) PURE;
    STDMETHOD(createProcessingInstruction)(BSTR target, BSTR data, IXMLDOMProcessingInstruction** pi) PURE;
    STDMETHOD(createAttribute)(BSTR name, IXMLDOMAttribute** attribute) PURE;
    STDMETHOD(getElementsByTagName)(BSTR name, IXMLDOMNodeList** elements) PURE;
    STDMETHOD(createNode)(VARIANT type, BSTR name, BSTR namespaceURI, IXMLDOMNode** node) PURE;
    // The verdict on the document has its own flag beside the HRESULT, so check both, then read
    // get_parseError for the details. The same goes for loadXML.
    STDMETHOD(load)(VARIANT source, VARIANT_BOOL* ok) PURE;
    STDMETHOD(get_parseError)(IXMLDOMParseError** error) PURE;
    STDMETHOD(get_async)(VARIANT_BOOL* async) PURE;
    STDMETHOD(put_async)(VARIANT_BOOL async) PURE;
    STDMETHOD(loadXML)(BSTR text, VARIANT_BOOL* ok) PURE;
    STDMETHOD(save)(VARIANT destination) PURE;
    // This option and preserveWhiteSpace concern parsing, so set them before load or loadXML.
    STDMETHOD(get_validateOnParse)(VARIANT_BOOL* validate) PURE;
    STDMETHOD(put_validateOnParse)(VARIANT_BOOL validate) PURE;
    STDMETHOD(get_resolveExternals)(VARIANT_BOOL* resolve) PURE;
    STDMETHOD(put_resolveExternals)(VARIANT_BOOL resolve) PURE;
    STDMETHOD(get_preserveWhiteSpace)(VARIANT_BOOL* preserve) PURE;
    STDMETHOD(put_preserveWhiteSpace)(VARIANT_BOOL preserve) PURE;

protected:
    ~IXMLDOMDocument() = default;
};

struct IXMLDOMDocument2 : public IXMLDOMDocument {
    STDMETHOD(setProperty)(BSTR name, VARIANT value) PURE;
    STDMETHOD(getProperty)(BSTR name, VARIANT* value) PURE;

protected:
    ~IXMLDOMDocument2() = default;
};

// A const object in C++ has internal linkage by default; extern makes all users share one
// definition.
extern const IID IID_IXMLDOMNode;
extern const IID IID_IXMLDOMDocument;
extern const IID IID_IXMLDOMDocument2;
extern const IID IID_IXMLDOMNodeList;
extern const IID IID_IXMLDOMNamedNodeMap;
extern const IID IID_IXMLDOMCharacterData;
extern const IID IID_IXMLDOMAttribute;
extern const IID IID_IXMLDOMElement;
extern const IID IID_IXMLDOMText;
extern const IID IID_IXMLDOMComment;
extern const IID IID_IXMLDOMProcessingInstruction;
extern const IID IID_IXMLDOMCDATASection;
extern const IID IID_IXMLDOMParseError;

// The document classes: the version-independent one and the numbered versions.
extern const CLSID CLSID_DOMDocument;
extern const CLSID CLSID_DOMDocument26;
extern const CLSID CLSID_DOMDocument30;
extern const CLSID CLSID_DOMDocument40;
extern const CLSID CLSID_DOMDocument60;

// Ties each interface type to its id. A new interface needs both an id declared above and a line
// here.
MARLEVO_INTERFACE_ID(IXMLDOMNode, IID_IXMLDOMNode)
MARLEVO_INTERFACE_ID(IXMLDOMDocument, IID_IXMLDOMDocument)
MARLEVO_INTERFACE_ID(IXMLDOMDocument2, IID_IXMLDOMDocument2)
MARLEVO_INTERFACE_ID(IXMLDOMNodeList, IID_IXMLDOMNodeList)
MARLEVO_INTERFACE_ID(IXMLDOMNamedNodeMap, IID_IXMLDOMNamedNodeMap)
MARLEVO_INTERFACE_ID(IXMLDOMCharacterData, IID_IXMLDOMCharacterData)
MARLEVO_INTERFACE_ID(IXMLDOMAttribute, IID_IXMLDOMAttribute)
MARLEVO_INTERFACE_ID(IXMLDOMElement, IID_IXMLDOMElement)
MARLEVO_INTERFACE_ID(IXMLDOMText, IID_IXMLDOMText)
MARLEVO_INTERFACE_ID(IXMLDOMComment, IID_IXMLDOMComment)
MARLEVO_INTERFACE_ID(IXMLDOMProcessingInstruction, IID_IXMLDOMProcessingInstruction)
MARLEVO_INTERFACE_ID(IXMLDOMCDATASection, IID_IXMLDOMCDATASection)
MARLEVO_INTERFACE_ID(IXMLDOMParseError, IID_IXMLDOMParseError)

// Registers the five document classes (done once at start-up; tests that
// unregister some call it again to restore them).
void RegisterXmlDomClasses();
