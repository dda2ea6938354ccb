// Node operations on libxml2 nodes, and the object for every node kind but
// the document. Nodes are linked by hand, never through libxml2 calls that
// merge or free nodes, so an object handed out earlier stays valid.
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <algorithm>
#include <cstring>

#include "platform/base/CodePage.h"
#include "platform/xml/XmlObjects.h"

namespace marlevo::xml {

// Carries out DOM calls on libxml2 trees: free functions do the work on a raw node plus its owning
// document, and a COM object maps interface calls onto them. An interface pointer coming in is
// turned back into its node by CoreOf; a node going out is wrapped by the owner through HandOut.
// Text is UTF-16 in BSTRs outside and UTF-8 inside, converted at the boundary. A node leaving its
// place is unlinked first and then passed to the owner's KeepLoose, in that order, so that handles
// to it stay usable.
const IID kNodeCoreIid = {0x6d61726c, 0x6576, 0x6f78, {0x6d, 0x6c, 0x6e, 0x6f, 0x64, 0x65, 0x00, 0x01}};

// Gets from an interface pointer to our node view. An object that refuses the private IID, such as
// one from another DOM implementation, gives null. No reference comes with the result, so don't
// release it, and don't use it longer than the object itself is held.
NodeCore* CoreOf(IUnknown* object)
{
    if (object == nullptr) return nullptr;
    void* core = nullptr;
    if (FAILED(object->QueryInterface(kNodeCoreIid, &core))) return nullptr;
    return static_cast<NodeCore*>(core);
}

// A null BSTR counts as empty text. The length comes from SysStringLen, so the conversion does not
// stop at an embedded zero character.
std::string ToUtf8(BSTR text)
{
    if (text == nullptr) return {};
    return Utf16ToUtf8(std::u16string_view(text, SysStringLen(text)));
}

// Empty text yields an allocated BSTR of length zero, so a null result means that the allocation
// failed. The caller owns the string.
BSTR ToBstr(const std::string& text)
{
    const std::u16string wide = Utf8ToUtf16(text);
    return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

BSTR ToBstr(const xmlChar* text)
{
    return ToBstr(text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text)));
}

// Hands a new BSTR to the caller, who must free it with SysFreeString.
HRESULT ReturnText(const std::string& text, BSTR* out)
{
    if (out == nullptr) return E_INVALIDARG;
    *out = ToBstr(text);
    return *out == nullptr ? E_OUTOFMEMORY : S_OK;
}

namespace {

const char* Chars(const xmlChar* text) { return text == nullptr ? "" : reinterpret_cast<const char*>(text); }
// The pointer is good only while the string lives; a temporary lasts to the end of the full
// expression, which is enough for a direct call argument. libxml2 reads up to the first zero byte,
// so text after an embedded zero is dropped.
const xmlChar* XmlText(const std::string& text) { return reinterpret_cast<const xmlChar*>(text.c_str()); }

// libxml2 keeps the local name and the prefix apart. Prefix "x" and name "item" give "x:item"; a
// default namespace has no prefix and gives plain "item".
std::string QualifiedName(xmlNodePtr node)
{
    std::string name = Chars(node->name);
    if (node->ns != nullptr && node->ns->prefix != nullptr) name = std::string(Chars(node->ns->prefix)) + ":" + name;
    return name;
}

bool IsCharacterData(xmlNodePtr node)
{
    return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE || node->type == XML_COMMENT_NODE;
}

// Kinds whose text sits in the node's own content field. Elements and attributes hold theirs in
// child text nodes instead and need SetTextChild.
bool HasContent(xmlNodePtr node) { return IsCharacterData(node) || node->type == XML_PI_NODE; }

bool CanHaveChildren(xmlNodePtr node)
{
    return node->type == XML_ELEMENT_NODE || node->type == XML_DOCUMENT_NODE ||
           node->type == XML_DOCUMENT_FRAG_NODE;
}

// Climbs the parent links from the node. InsertBefore uses it to refuse putting a node inside
// itself or its own subtree, which would close the tree into a loop.
bool IsAncestorOrSelf(xmlNodePtr candidate, xmlNodePtr node)
{
    for (xmlNodePtr at = node; at != nullptr; at = at->parent) {
        if (at == candidate) return true;
    }
    return false;
}

// Links a node that is out of every tree under the parent, before the
// reference (at the end when null).
void LinkChild(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr before)
{
    child->parent = parent;
    // With children A, C and C as the reference, B gets prev A and next C, and A and C are pointed
    // at B. The parent's last child stays as it was, since the reference still follows. If the
    // reference was first, the parent's children pointer moves to the new node.
    if (before != nullptr) {
        child->next = before;
        child->prev = before->prev;
        if (before->prev != nullptr)
            before->prev->next = child;
        else
            parent->children = child;
        before->prev = child;
        return;
    }
    // Append: under an empty parent, last is null, so the child becomes both first and last.
    child->prev = parent->last;
    child->next = nullptr;
    if (parent->last != nullptr)
        parent->last->next = child;
    else
        parent->children = child;
    parent->last = child;
}

// Skips comments, processing instructions and the DTD, which may stand before the root element.
// Null when the document has no element yet.
xmlNodePtr DocumentElementOf(xmlNodePtr document)
{
    for (xmlNodePtr child = document->children; child != nullptr; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) return child;
    }
    return nullptr;
}

// Moves the node's children out of the tree, onto the loose list.
void DetachChildren(DocumentObject& owner, xmlNodePtr node)
{
    // Unlinking the first child moves node->children on to the next sibling, so the loop ends when
    // none is left.
    while (node->children != nullptr) {
        xmlNodePtr child = node->children;
        xmlUnlinkNode(child);
        owner.KeepLoose(child);
    }
}

// The declaration's pseudo-attribute behind an attribute node, if it is one.
xmlNodePtr DeclarationOf(xmlNodePtr attribute)
{
    return attribute->type == XML_ATTRIBUTE_NODE ? static_cast<xmlNodePtr>(attribute->_private) : nullptr;
}

// Replaces the children by one text node. The old children go to the loose list rather than being
// freed, because handles may still point at them.
void SetTextChild(DocumentObject& owner, xmlNodePtr node, const std::string& text)
{
    DetachChildren(owner, node);
    // An element set to empty text ends up with no children, while an attribute still gets an
    // empty text node.
    if (text.empty() && node->type != XML_ATTRIBUTE_NODE) return;
    // The new text node takes the string literally: "a&b" stays those three characters and is not
    // parsed for entity references.
    LinkChild(node, xmlNewDocText(owner.Doc(), XmlText(text)), nullptr);
}

// An attribute that stands for a field of the XML declaration has its value in two places. After
// the attribute's own text is changed, the declaration's data is rebuilt from its fields, so that
// both agree.
void SetAttributeValue(DocumentObject& owner, xmlNodePtr attribute, const std::string& value)
{
    SetTextChild(owner, attribute, value);
    xmlNodePtr declaration = DeclarationOf(attribute);
    if (declaration == nullptr) return;
    auto fields = DeclarationFields(Chars(declaration->content));
    const std::string name = Chars(attribute->name);
    // A known field is changed in place and keeps its position; a new one goes to the end. Setting
    // encoding on a declaration that has just version gives version, then encoding.
    auto field = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == name; });
    if (field == fields.end())
        fields.emplace_back(name, value);
    else
        field->second = value;
    xmlNodeSetContent(declaration, XmlText(DeclarationData(fields)));
}

// Walks the subtree depth first, so matches come in document order; the starting node itself is
// not tested. Names are compared with their prefix as written, not by namespace: "x:item" does not
// match an "item" in the same namespace. The search also goes on below a match.
void CollectElements(xmlNodePtr node, const std::string& name, std::vector<xmlNodePtr>& found)
{
    for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        if (name == "*" || QualifiedName(child) == name) found.push_back(child);
        CollectElements(child, name, found);
    }
}

// A null out pointer means the caller does not want the node back and counts as success. No node
// to hand out gives S_FALSE with a null result.
HRESULT HandOut(DocumentObject& owner, xmlNodePtr node, IXMLDOMNode** out)
{
    if (out == nullptr) return S_OK;
    *out = owner.Wrap(node);
    return *out == nullptr ? S_FALSE : S_OK;
}

}  // namespace

namespace node_ops {

HRESULT NodeName(xmlNodePtr node, BSTR* name)
{
    std::string text;
    switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE: text = QualifiedName(node); break;
    case XML_TEXT_NODE: text = "#text"; break;
    case XML_CDATA_SECTION_NODE: text = "#cdata-section"; break;
    case XML_COMMENT_NODE: text = "#comment"; break;
    case XML_DOCUMENT_NODE: text = "#document"; break;
    case XML_DOCUMENT_FRAG_NODE: text = "#document-fragment"; break;
    // For a processing instruction this is the target, for a DTD the document type's name.
    default: text = Chars(node->name); break;
    }
    return ReturnText(text, name);
}

// Kinds without a DOM counterpart map to NODE_INVALID. Relative, ChildNodes and SelectNodes rely
// on that to keep such nodes from callers.
DOMNodeType NodeType(xmlNodePtr node)
{
    switch (node->type) {
    case XML_ELEMENT_NODE: return NODE_ELEMENT;
    case XML_ATTRIBUTE_NODE: return NODE_ATTRIBUTE;
    case XML_TEXT_NODE: return NODE_TEXT;
    case XML_CDATA_SECTION_NODE: return NODE_CDATA_SECTION;
    case XML_ENTITY_REF_NODE: return NODE_ENTITY_REFERENCE;
    case XML_ENTITY_DECL: return NODE_ENTITY;
    case XML_PI_NODE: return NODE_PROCESSING_INSTRUCTION;
    case XML_COMMENT_NODE: return NODE_COMMENT;
    case XML_DOCUMENT_NODE: return NODE_DOCUMENT;
    case XML_DTD_NODE:
    case XML_DOCUMENT_TYPE_NODE: return NODE_DOCUMENT_TYPE;
    case XML_DOCUMENT_FRAG_NODE: return NODE_DOCUMENT_FRAGMENT;
    case XML_NOTATION_NODE: return NODE_NOTATION;
    default: return NODE_INVALID;
    }
}

HRESULT NodeValue(xmlNodePtr node, VARIANT* value)
{
    if (value == nullptr) return E_INVALIDARG;
    // VariantInit overwrites without freeing, so the caller must not pass a variant that still
    // owns something.
    VariantInit(value);
    if (node->type == XML_ATTRIBUTE_NODE || HasContent(node)) {
        // xmlNodeGetContent returns a fresh copy that belongs to us, hence the xmlFree once the
        // BSTR is made.
        xmlChar* content = xmlNodeGetContent(node);
        value->vt = VT_BSTR;
        value->bstrVal = ToBstr(content);
        xmlFree(content);
        return value->bstrVal == nullptr ? E_OUTOFMEMORY : S_OK;
    }
    // Elements, documents and other kinds without a value answer VT_NULL with S_FALSE, which is
    // not a failure code.
    value->vt = VT_NULL;
    return S_FALSE;
}

HRESULT PutNodeValue(DocumentObject& owner, xmlNodePtr node, const VARIANT& value)
{
    if (node->type != XML_ATTRIBUTE_NODE && !HasContent(node)) return E_FAIL;
    VARIANT text;
    VariantInit(&text);
    // The value is converted before the node is touched, so one that cannot become a string leaves
    // the node unchanged. A number 5 is stored as "5".
    const HRESULT hr = VariantChangeType(&text, &value, 0, VT_BSTR);
    if (FAILED(hr)) return hr;
    const std::string utf8 = ToUtf8(text.bstrVal);
    VariantClear(&text);
    if (node->type == XML_ATTRIBUTE_NODE)
        SetAttributeValue(owner, node, utf8);
    else
        xmlNodeSetContent(node, XmlText(utf8));
    return S_OK;
}

HRESULT Relative(DocumentObject& owner, xmlNodePtr node, xmlNodePtr relative, IXMLDOMNode** out)
{
    if (out == nullptr) return E_INVALIDARG;
    *out = nullptr;
    // libxml2 gives attributes parent and sibling links, but in the DOM an attribute has neither.
    // Only its children may be reached from here.
    if (node->type == XML_ATTRIBUTE_NODE && relative != node->children && relative != node->last) return S_FALSE;
    // From a DTD node only the parent is reachable; the declarations below it stay hidden, as they
    // do in ChildNodes.
    if (node->type == XML_DTD_NODE && relative != node->parent) return S_FALSE;
    if (relative != nullptr && NodeType(relative) == NODE_INVALID) return S_FALSE;
    return HandOut(owner, relative, out);
}

// A node without children yields an empty list and S_OK, not a null list.
HRESULT ChildNodes(DocumentObject& owner, xmlNodePtr node, IXMLDOMNodeList** out)
{
    if (out == nullptr) return E_INVALIDARG;
    std::vector<xmlNodePtr> children;
    if (node->type != XML_DTD_NODE) {
        for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
            if (NodeType(child) != NODE_INVALID) children.push_back(child);
        }
    }
    *out = MakeNodeList(owner, std::move(children));
    return *out == nullptr ? E_OUTOFMEMORY : S_OK;
}

HRESULT Attributes(DocumentObject& owner, xmlNodePtr node, IXMLDOMNamedNodeMap** out)
{
    if (out == nullptr) return E_INVALIDARG;
    *out = nullptr;
    // The XML declaration is a processing instruction named "xml" whose data reads like
    // attributes, so it gets an attribute map just as an element does.
    const bool declaration = node->type == XML_PI_NODE && std::strcmp(Chars(node->name), "xml") == 0;
    if (node->type != XML_ELEMENT_NODE && !declaration) return S_FALSE;
    *out = MakeAttributeMap(owner, node);
    return *out == nullptr ? E_OUTOFMEMORY : S_OK;
}

// Moves the child, or copies it when it belongs to another document, to a place under the node.
// The checks come before the existing tree is changed, so a refused call leaves the node's
// children as they were.
HRESULT InsertBefore(DocumentObject& owner, xmlNodePtr node, IXMLDOMNode* child, const VARIANT& reference,
                     IXMLDOMNode** out)
{
    if (out != nullptr) *out = nullptr;
    NodeCore* childCore = CoreOf(child);
    if (childCore == nullptr) return E_INVALIDARG;
    if (!CanHaveChildren(node)) return E_FAIL;
    xmlNodePtr moving = childCore->Node();
    if (moving->type == XML_DOCUMENT_NODE || moving->type == XML_ATTRIBUTE_NODE || moving->type == XML_DTD_NODE)
        return E_FAIL;
    xmlNodePtr before = nullptr;
    // An object reference must be a child of this very node. Empty or null means append, which is
    // how appendChild calls this; any other variant type is refused.
    if (reference.vt == VT_UNKNOWN || reference.vt == VT_DISPATCH) {
        NodeCore* referenceCore = CoreOf(reference.vt == VT_UNKNOWN ? reference.punkVal : reference.pdispVal);
        if (referenceCore == nullptr || referenceCore->Node()->parent != node) return E_INVALIDARG;
        before = referenceCore->Node();
    } else if (reference.vt != VT_EMPTY && reference.vt != VT_NULL) {
        return E_INVALIDARG;
    }
    // The caller's own handle keeps pointing at the original in its old document; the inserted
    // copy is reachable through the out parameter.
    if (&childCore->Owner() != &owner) {
        // A node of another document comes in as a copy of its subtree.
        moving = xmlDocCopyNode(moving, owner.Doc(), 1);
        if (moving == nullptr) return E_OUTOFMEMORY;
        // Registered at once, so that the owner already holds the copy if a later check returns
        // early.
        owner.KeepLoose(moving);
    } else if (IsAncestorOrSelf(moving, node)) {
        return E_FAIL;
    }
    // Inserting a node before itself changes nothing. Without this return, LinkChild would set the
    // node's next pointer to itself.
    if (moving == before) return HandOut(owner, moving, out);
    if (node->type == XML_DOCUMENT_NODE) {
        xmlNodePtr root = DocumentElementOf(node);
        // A document has one root element. A second one is refused, but the present root may be
        // moved, for example to the other side of a comment.
        if (moving->type == XML_ELEMENT_NODE && root != nullptr && root != moving) return E_FAIL;
        if (moving->type == XML_TEXT_NODE || moving->type == XML_CDATA_SECTION_NODE) return E_FAIL;
    }
    if (moving->parent != nullptr) {
        xmlUnlinkNode(moving);
        // The node is listed as loose although it is linked again just below, so an entry on that
        // list may well be part of a tree.
        owner.KeepLoose(moving);
    }
    // The owner can be the same and the tree still differ: after a new load, a handle from before
    // it points into a retired tree. The subtree must then take on the current document.
    if (moving->doc != owner.Doc()) xmlSetTreeDoc(moving, owner.Doc());
    LinkChild(node, moving, before);
    // The moved element may still refer to namespace declarations on its former ancestors. This
    // finds matching ones in scope at the new place or adds them. Below a fragment the step is
    // skipped.
    if (moving->type == XML_ELEMENT_NODE && node->type != XML_DOCUMENT_FRAG_NODE)
        xmlReconciliateNs(owner.Doc(), moving);
    return HandOut(owner, moving, out);
}

HRESULT RemoveChild(DocumentObject& owner, xmlNodePtr node, IXMLDOMNode* child, IXMLDOMNode** out)
{
    if (out != nullptr) *out = nullptr;
    NodeCore* childCore = CoreOf(child);
    // A null or foreign child, or one that sits elsewhere in the tree, is refused before anything
    // is unlinked.
    if (childCore == nullptr || &childCore->Owner() != &owner || childCore->Node()->parent != node)
        return E_INVALIDARG;
    xmlNodePtr removed = childCore->Node();
    xmlUnlinkNode(removed);
    // The removed node stays alive with its subtree, so the caller can read it or insert it again.
    owner.KeepLoose(removed);
    return HandOut(owner, removed, out);
}

HRESULT CloneNode(DocumentObject& owner, xmlNodePtr node, VARIANT_BOOL deep, IXMLDOMNode** out)
{
    if (out == nullptr) return E_INVALIDARG;
    *out = nullptr;
    if (node->type == XML_DOCUMENT_NODE) return E_NOTIMPL;
    // In libxml2, 1 copies the whole subtree and 2 copies attributes and namespaces without
    // children. A shallow clone of <a x="1"><b/></a> is <a x="1"/>.
    xmlNodePtr copy = xmlDocCopyNode(node, owner.Doc(), deep ? 1 : 2);
    if (copy == nullptr) return E_OUTOFMEMORY;
    owner.KeepLoose(copy);
    return HandOut(owner, copy, out);
}

// For an element this is the joined text of its whole subtree; where there is no content the
// result is an empty string, not null.
HRESULT Text(DocumentObject&, xmlNodePtr node, BSTR* text)
{
    if (text == nullptr) return E_INVALIDARG;
    xmlChar* content = xmlNodeGetContent(node);
    *text = ToBstr(content);
    xmlFree(content);
    return *text == nullptr ? E_OUTOFMEMORY : S_OK;
}

// xmlNodeSetContent serves just the kinds with their own content, where it stores the text as
// given. On an element it would free the children, leaving handles to them dangling, and would
// parse entity references. Elements and attributes therefore go through SetTextChild.
HRESULT PutText(DocumentObject& owner, xmlNodePtr node, BSTR text)
{
    const std::string utf8 = ToUtf8(text);
    if (HasContent(node)) {
        xmlNodeSetContent(node, XmlText(utf8));
        return S_OK;
    }
    if (node->type == XML_ATTRIBUTE_NODE) {
        SetAttributeValue(owner, node, utf8);
        return S_OK;
    }
    if (node->type != XML_ELEMENT_NODE) return E_FAIL;
    SetTextChild(owner, node, utf8);
    return S_OK;
}

HRESULT Xml(DocumentObject&, xmlNodePtr node, BSTR* xml)
{
    return ReturnText(SerializeNode(node), xml);
}

HRESULT SelectNodes(DocumentObject& owner, xmlNodePtr node, BSTR query, IXMLDOMNodeList** out)
{
    if (out == nullptr) return E_INVALIDARG;
    *out = nullptr;
    xmlXPathContextPtr context = xmlXPathNewContext(owner.Doc());
    if (context == nullptr) return E_OUTOFMEMORY;
    // Relative paths start here: "b/c" looks below this node, while "/b/c" still starts at the
    // document.
    context->node = node;
    // The expression's own prefixes resolve by the declarations in scope.
    xmlNsPtr* inScope = xmlGetNsList(owner.Doc(), node);
    for (xmlNsPtr* ns = inScope; ns != nullptr && *ns != nullptr; ++ns) {
        // A default declaration has no prefix to register, and XPath 1.0 takes an unprefixed name
        // to be in no namespace. With xmlns="urn:x" on the root, the query "item" finds none of
        // its elements.
        if ((*ns)->prefix != nullptr) xmlXPathRegisterNs(context, (*ns)->prefix, (*ns)->href);
    }
    // Frees the array alone; the namespaces in it belong to the tree.
    xmlFree(inScope);
    const std::string expression = ToUtf8(query);
    xmlXPathObjectPtr result = xmlXPathEvalExpression(XmlText(expression), context);
    xmlXPathFreeContext(context);
    // An expression that cannot be parsed or evaluated ends here, for example one with an
    // undeclared prefix.
    if (result == nullptr) return E_FAIL;
    std::vector<xmlNodePtr> nodes;
    // An expression that yields a number, string or boolean, such as count(//a), gives an empty
    // list and S_OK.
    if (result->type == XPATH_NODESET && result->nodesetval != nullptr) {
        for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
            xmlNodePtr found = result->nodesetval->nodeTab[i];
            // Namespace nodes in a result are copies that go with the result object, so keeping
            // one would leave a dangling pointer. The other nodes belong to the tree and outlive
            // the free below.
            if (found->type != XML_NAMESPACE_DECL && NodeType(found) != NODE_INVALID) nodes.push_back(found);
        }
    }
    xmlXPathFreeObject(result);
    *out = MakeNodeList(owner, std::move(nodes));
    return *out == nullptr ? E_OUTOFMEMORY : S_OK;
}

// Runs the full query and takes the first entry of its list. No match is S_FALSE with a null node,
// while a bad expression passes on the failure of SelectNodes.
HRESULT SelectSingleNode(DocumentObject& owner, xmlNodePtr node, BSTR query, IXMLDOMNode** out)
{
    if (out == nullptr) return E_INVALIDARG;
    *out = nullptr;
    IXMLDOMNodeList* list = nullptr;
    const HRESULT hr = SelectNodes(owner, node, query, &list);
    if (FAILED(hr)) return hr;
    list->get_item(0, out);
    list->Release();
    return *out != nullptr ? S_OK : S_FALSE;
}

HRESULT NamespaceUri(xmlNodePtr node, BSTR* uri)
{
    // The kind must be checked before ns is read: libxml2's document and DTD structures hold other
    // fields at that place. Other kinds answer with an empty string.
    const bool named = node->type == XML_ELEMENT_NODE || node->type == XML_ATTRIBUTE_NODE;
    return ReturnText(named && node->ns != nullptr ? Chars(node->ns->href) : "", uri);
}

HRESULT Prefix(xmlNodePtr node, BSTR* prefix)
{
    const bool named = node->type == XML_ELEMENT_NODE || node->type == XML_ATTRIBUTE_NODE;
    return ReturnText(named && node->ns != nullptr ? Chars(node->ns->prefix) : "", prefix);
}

// The name without its prefix: "item" for "x:item". A processing instruction answers its target,
// and unnamed kinds an empty string.
HRESULT BaseName(xmlNodePtr node, BSTR* name)
{
    const bool named = node->type == XML_ELEMENT_NODE || node->type == XML_ATTRIBUTE_NODE || node->type == XML_PI_NODE;
    return ReturnText(named ? Chars(node->name) : "", name);
}

// Covers descendants of the node in document order; "*" takes every element.
HRESULT ElementsByTagName(DocumentObject& owner, xmlNodePtr node, BSTR name, IXMLDOMNodeList** out)
{
    if (out == nullptr) return E_INVALIDARG;
    std::vector<xmlNodePtr> found;
    CollectElements(node, ToUtf8(name), found);
    *out = MakeNodeList(owner, std::move(found));
    return *out == nullptr ? E_OUTOFMEMORY : S_OK;
}

}  // namespace node_ops

// ---- NodeObject ----

NodeObject::NodeObject(DocumentObject& owner, xmlNodePtr node) : m_owner(&owner), m_node(node)
{
    // Nodes are freed no earlier than their document, so this reference is what keeps m_node valid
    // for as long as the handle exists.
    m_owner->AddRef();
}

NodeObject::~NodeObject() { m_owner->Release(); }

STDMETHODIMP NodeObject::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    const xmlElementType type = m_node->type;
    const bool text = type == XML_TEXT_NODE || type == XML_CDATA_SECTION_NODE;
    // The pointer must be stored as a NodeCore*, because CoreOf casts the void pointer straight
    // back to that type. Any other base would have a different address.
    if (iid == kNodeCoreIid) {
        *object = static_cast<NodeCore*>(this);
        return S_OK;  // no reference: an internal view
    }
    // The bases each bring their own IXMLDOMNode, so AsNode fixes one path; COM needs the same
    // IUnknown pointer on each request. Shared bases further down are reached through a named
    // branch for the same reason: comments by IXMLDOMComment, text and CDATA by
    // IXMLDOMCDATASection. A plain text node still refuses IXMLDOMCDATASection itself.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IXMLDOMNode)
        *object = AsNode();
    else if (iid == IID_IXMLDOMElement && type == XML_ELEMENT_NODE)
        *object = static_cast<IXMLDOMElement*>(this);
    else if (iid == IID_IXMLDOMAttribute && type == XML_ATTRIBUTE_NODE)
        *object = static_cast<IXMLDOMAttribute*>(this);
    else if (iid == IID_IXMLDOMProcessingInstruction && type == XML_PI_NODE)
        *object = static_cast<IXMLDOMProcessingInstruction*>(this);
    else if (iid == IID_IXMLDOMComment && type == XML_COMMENT_NODE)
        *object = static_cast<IXMLDOMComment*>(this);
    else if (iid == IID_IXMLDOMCharacterData && type == XML_COMMENT_NODE)
        *object = static_cast<IXMLDOMCharacterData*>(static_cast<IXMLDOMComment*>(this));
    else if (iid == IID_IXMLDOMCharacterData && text)
        *object = static_cast<IXMLDOMCharacterData*>(static_cast<IXMLDOMCDATASection*>(this));
    else if (iid == IID_IXMLDOMText && text)
        *object = static_cast<IXMLDOMText*>(static_cast<IXMLDOMCDATASection*>(this));
    else if (iid == IID_IXMLDOMCDATASection && type == XML_CDATA_SECTION_NODE)
        *object = static_cast<IXMLDOMCDATASection*>(this);
    if (*object == nullptr) return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP NodeObject::get_tagName(BSTR* name) { return node_ops::NodeName(m_node, name); }

// Reads properties and nsDef, which exist on elements alone; QueryInterface gives out
// IXMLDOMElement for no other kind. A missing attribute leaves VT_NULL and returns S_FALSE.
STDMETHODIMP NodeObject::getAttribute(BSTR name, VARIANT* value)
{
    if (value == nullptr) return E_INVALIDARG;
    VariantInit(value);
    value->vt = VT_NULL;
    const std::string wanted = ToUtf8(name);
    for (xmlAttrPtr attribute = m_node->properties; attribute != nullptr; attribute = attribute->next) {
        if (QualifiedName(reinterpret_cast<xmlNodePtr>(attribute)) == wanted)
            return node_ops::NodeValue(reinterpret_cast<xmlNodePtr>(attribute), value);
    }
    // libxml2 keeps namespace declarations apart from attributes, so they are searched separately
    // under the names they have in the markup: "xmlns" or "xmlns:x".
    for (xmlNsPtr ns = m_node->nsDef; ns != nullptr; ns = ns->next) {
        const std::string declared = ns->prefix == nullptr ? "xmlns" : "xmlns:" + std::string(Chars(ns->prefix));
        if (declared == wanted) {
            value->vt = VT_BSTR;
            value->bstrVal = ToBstr(ns->href);
            return S_OK;
        }
    }
    return S_FALSE;
}

STDMETHODIMP NodeObject::setAttribute(BSTR name, VARIANT value)
{
    const std::string qualified = ToUtf8(name);
    // xmlValidateQName returns 0 for a valid name. "a:b:c" or "1a" is refused, and so is a null
    // name, which arrives as empty text.
    if (qualified.empty() || xmlValidateQName(XmlText(qualified), 0) != 0) return E_INVALIDARG;
    VARIANT text;
    VariantInit(&text);
    const HRESULT hr = VariantChangeType(&text, &value, 0, VT_BSTR);
    if (FAILED(hr)) return hr;
    const std::string utf8 = ToUtf8(text.bstrVal);
    VariantClear(&text);
    if (qualified == "xmlns" || qualified.rfind("xmlns:", 0) == 0) {
        // "xmlns:" has six characters, so "xmlns:x" leaves the prefix "x"; an empty prefix stands
        // for the default namespace.
        const std::string prefix = qualified == "xmlns" ? std::string() : qualified.substr(6);
        for (xmlNsPtr ns = m_node->nsDef; ns != nullptr; ns = ns->next) {
            // Elements and attributes point at the declaration itself, so a new URI would silently
            // move them all to another namespace. Repeating the same URI succeeds without a
            // change, a different one fails.
            if (Chars(ns->prefix) == prefix) return ns->href != nullptr && utf8 == Chars(ns->href) ? S_OK : E_FAIL;
        }
        xmlNewNs(m_node, XmlText(utf8), prefix.empty() ? nullptr : XmlText(prefix));
        return S_OK;
    }
    for (xmlAttrPtr attribute = m_node->properties; attribute != nullptr; attribute = attribute->next) {
        if (QualifiedName(reinterpret_cast<xmlNodePtr>(attribute)) == qualified) {
            // The existing attribute node is kept and only its text replaced, so handles to it see
            // the new value.
            SetAttributeValue(*m_owner, reinterpret_cast<xmlNodePtr>(attribute), utf8);
            return S_OK;
        }
    }
    const size_t colon = qualified.find(':');
    xmlNsPtr ns = nullptr;
    // Looks for the prefix on this element and then on its ancestors.
    if (colon != std::string::npos) ns = xmlSearchNs(m_node->doc, m_node, XmlText(qualified.substr(0, colon)));
    // With no declaration in scope, the full name, such as "x:id", is stored as the local name.
    // getAttribute still finds it, but it has no namespace.
    if (ns != nullptr)
        xmlNewNsProp(m_node, ns, XmlText(qualified.substr(colon + 1)), XmlText(utf8));
    else
        xmlNewProp(m_node, XmlText(qualified), XmlText(utf8));
    return S_OK;
}

STDMETHODIMP NodeObject::removeAttribute(BSTR name)
{
    const std::string wanted = ToUtf8(name);
    for (xmlAttrPtr attribute = m_node->properties; attribute != nullptr; attribute = attribute->next) {
        auto* asNode = reinterpret_cast<xmlNodePtr>(attribute);
        if (QualifiedName(asNode) == wanted) {
            // For an attribute, unlinking also repairs the element's properties list. The node
            // then goes to the loose list, so a handle to it can still read its value.
            xmlUnlinkNode(asNode);
            m_owner->KeepLoose(asNode);
            return S_OK;
        }
    }
    return S_FALSE;
}

STDMETHODIMP NodeObject::getElementsByTagName(BSTR name, IXMLDOMNodeList** elements)
{
    return node_ops::ElementsByTagName(*m_owner, m_node, name, elements);
}

STDMETHODIMP NodeObject::get_name(BSTR* name) { return node_ops::NodeName(m_node, name); }
STDMETHODIMP NodeObject::get_value(VARIANT* value) { return node_ops::NodeValue(m_node, value); }
STDMETHODIMP NodeObject::put_value(VARIANT value) { return node_ops::PutNodeValue(*m_owner, m_node, value); }

STDMETHODIMP NodeObject::get_data(BSTR* data)
{
    // The content field is meaningful just for these kinds; in libxml2 an attribute's structure
    // has something else at that place.
    if (!HasContent(m_node)) return E_FAIL;
    return ReturnText(Chars(m_node->content), data);
}

STDMETHODIMP NodeObject::put_data(BSTR data)
{
    if (!HasContent(m_node)) return E_FAIL;
    xmlNodeSetContent(m_node, XmlText(ToUtf8(data)));
    return S_OK;
}

STDMETHODIMP NodeObject::get_length(LONG* length)
{
    if (length == nullptr) return E_INVALIDARG;
    *length = static_cast<LONG>(Utf8ToUtf16(Chars(m_node->content)).size());
    return S_OK;
}

STDMETHODIMP NodeObject::get_target(BSTR* target) { return ReturnText(Chars(m_node->name), target); }

}  // namespace marlevo::xml
