// The objects behind the XML DOM interfaces. Private to platform/xml.
//
// A document object owns its libxml2 tree. Node objects are small handles
// (the owning document, with a reference, and the libxml2 node); a new one is
// made whenever a node is handed out. Nodes are never freed while their
// document lives: removed, replaced and not yet inserted nodes are kept on the
// document's list of loose nodes, and a tree replaced by a new load is
// retired, so a handle never points at freed memory.
#pragma once

#include <libxml/tree.h>

#include <string>
#include <vector>

#include "platform/com/RefCounted.h"
#include "platform/xml/XmlDom.h"

namespace marlevo::xml {

class DocumentObject;

// What every node object is below its interfaces: the way from an interface
// pointer of ours back to the node (QueryInterface with kNodeCoreIid, no reference added).
class NodeCore {
public:
    virtual DocumentObject& Owner() = 0;
    virtual xmlNodePtr Node() = 0;

protected:
    ~NodeCore() = default;
};
extern const IID kNodeCoreIid;
NodeCore* CoreOf(IUnknown* object);

// BSTR <-> UTF-8 (libxml2's text).
std::string ToUtf8(BSTR text);
BSTR ToBstr(const std::string& text);
BSTR ToBstr(const xmlChar* text);
HRESULT ReturnText(const std::string& text, BSTR* out);

// The node operations shared by documents and other nodes.
namespace node_ops {
HRESULT NodeName(xmlNodePtr node, BSTR* name);
DOMNodeType NodeType(xmlNodePtr node);
HRESULT NodeValue(xmlNodePtr node, VARIANT* value);
HRESULT PutNodeValue(DocumentObject& owner, xmlNodePtr node, const VARIANT& value);
HRESULT Relative(DocumentObject& owner, xmlNodePtr node, xmlNodePtr relative, IXMLDOMNode** out);
HRESULT ChildNodes(DocumentObject& owner, xmlNodePtr node, IXMLDOMNodeList** out);
HRESULT Attributes(DocumentObject& owner, xmlNodePtr node, IXMLDOMNamedNodeMap** out);
HRESULT InsertBefore(DocumentObject& owner, xmlNodePtr node, IXMLDOMNode* child, const VARIANT& reference,
                     IXMLDOMNode** out);
HRESULT RemoveChild(DocumentObject& owner, xmlNodePtr node, IXMLDOMNode* child, IXMLDOMNode** out);
HRESULT CloneNode(DocumentObject& owner, xmlNodePtr node, VARIANT_BOOL deep, IXMLDOMNode** out);
HRESULT Text(DocumentObject& owner, xmlNodePtr node, BSTR* text);
HRESULT PutText(DocumentObject& owner, xmlNodePtr node, BSTR text);
HRESULT Xml(DocumentObject& owner, xmlNodePtr node, BSTR* xml);
HRESULT SelectNodes(DocumentObject& owner, xmlNodePtr node, BSTR query, IXMLDOMNodeList** out);
HRESULT SelectSingleNode(DocumentObject& owner, xmlNodePtr node, BSTR query, IXMLDOMNode** out);
HRESULT NamespaceUri(xmlNodePtr node, BSTR* uri);
HRESULT Prefix(xmlNodePtr node, BSTR* prefix);
HRESULT BaseName(xmlNodePtr node, BSTR* name);
HRESULT TransformToText(DocumentObject& owner, xmlNodePtr node, IXMLDOMNode* stylesheet, BSTR* output);
HRESULT TransformToObject(DocumentObject& owner, xmlNodePtr node, IXMLDOMNode* stylesheet, const VARIANT& output);
HRESULT ElementsByTagName(DocumentObject& owner, xmlNodePtr node, BSTR name, IXMLDOMNodeList** out);
}  // namespace node_ops

// IUnknown's counting and the node interface, forwarded to node_ops, for any
// interface set that ends in IXMLDOMNode.
template <class Interfaces>
class NodeBase : public RefCounted<DispatchWithoutTypeInfo<Interfaces>>, public NodeCore {
public:
    using NodeCore::Node;
    using NodeCore::Owner;

    STDMETHODIMP get_nodeName(BSTR* name) override { return node_ops::NodeName(Node(), name); }
    STDMETHODIMP get_nodeValue(VARIANT* value) override { return node_ops::NodeValue(Node(), value); }
    STDMETHODIMP put_nodeValue(VARIANT value) override { return node_ops::PutNodeValue(Owner(), Node(), value); }
    STDMETHODIMP get_nodeType(DOMNodeType* type) override
    {
        if (type == nullptr) return E_INVALIDARG;
        *type = node_ops::NodeType(Node());
        return S_OK;
    }
    STDMETHODIMP get_parentNode(IXMLDOMNode** parent) override { return Related(Node()->parent, parent); }
    STDMETHODIMP get_childNodes(IXMLDOMNodeList** children) override
    {
        return node_ops::ChildNodes(Owner(), Node(), children);
    }
    STDMETHODIMP get_firstChild(IXMLDOMNode** child) override { return Related(Node()->children, child); }
    STDMETHODIMP get_lastChild(IXMLDOMNode** child) override { return Related(Node()->last, child); }
    STDMETHODIMP get_previousSibling(IXMLDOMNode** sibling) override { return Related(Node()->prev, sibling); }
    STDMETHODIMP get_nextSibling(IXMLDOMNode** sibling) override { return Related(Node()->next, sibling); }
    STDMETHODIMP get_attributes(IXMLDOMNamedNodeMap** attributes) override
    {
        return node_ops::Attributes(Owner(), Node(), attributes);
    }
    STDMETHODIMP insertBefore(IXMLDOMNode* child, VARIANT reference, IXMLDOMNode** inserted) override
    {
        return node_ops::InsertBefore(Owner(), Node(), child, reference, inserted);
    }
    STDMETHODIMP removeChild(IXMLDOMNode* child, IXMLDOMNode** removed) override
    {
        return node_ops::RemoveChild(Owner(), Node(), child, removed);
    }
    STDMETHODIMP appendChild(IXMLDOMNode* child, IXMLDOMNode** appended) override
    {
        VARIANT none;
        VariantInit(&none);
        return node_ops::InsertBefore(Owner(), Node(), child, none, appended);
    }
    STDMETHODIMP hasChildNodes(VARIANT_BOOL* has) override
    {
        if (has == nullptr) return E_INVALIDARG;
        *has = Node()->children != nullptr ? VARIANT_TRUE : VARIANT_FALSE;
        return *has ? S_OK : S_FALSE;
    }
    STDMETHODIMP get_ownerDocument(IXMLDOMDocument** document) override;
    STDMETHODIMP cloneNode(VARIANT_BOOL deep, IXMLDOMNode** clone) override
    {
        return node_ops::CloneNode(Owner(), Node(), deep, clone);
    }
    STDMETHODIMP get_text(BSTR* text) override { return node_ops::Text(Owner(), Node(), text); }
    STDMETHODIMP put_text(BSTR text) override { return node_ops::PutText(Owner(), Node(), text); }
    STDMETHODIMP get_xml(BSTR* xml) override { return node_ops::Xml(Owner(), Node(), xml); }
    STDMETHODIMP transformNode(IXMLDOMNode* stylesheet, BSTR* output) override
    {
        return node_ops::TransformToText(Owner(), Node(), stylesheet, output);
    }
    STDMETHODIMP selectNodes(BSTR query, IXMLDOMNodeList** nodes) override
    {
        return node_ops::SelectNodes(Owner(), Node(), query, nodes);
    }
    STDMETHODIMP selectSingleNode(BSTR query, IXMLDOMNode** node) override
    {
        return node_ops::SelectSingleNode(Owner(), Node(), query, node);
    }
    STDMETHODIMP get_namespaceURI(BSTR* uri) override { return node_ops::NamespaceUri(Node(), uri); }
    STDMETHODIMP get_prefix(BSTR* prefix) override { return node_ops::Prefix(Node(), prefix); }
    STDMETHODIMP get_baseName(BSTR* name) override { return node_ops::BaseName(Node(), name); }
    STDMETHODIMP transformNodeToObject(IXMLDOMNode* stylesheet, VARIANT output) override
    {
        return node_ops::TransformToObject(Owner(), Node(), stylesheet, output);
    }

protected:
    ~NodeBase() override = default;
    HRESULT Related(xmlNodePtr relative, IXMLDOMNode** out)
    {
        return node_ops::Relative(Owner(), Node(), relative, out);
    }
};

// Every node kind but the document: the interfaces a node answers depend on its kind.
struct NodeInterfaces : public IXMLDOMElement,
                        public IXMLDOMCDATASection,
                        public IXMLDOMComment,
                        public IXMLDOMProcessingInstruction,
                        public IXMLDOMAttribute {
protected:
    ~NodeInterfaces() = default;
};

class NodeObject final : public NodeBase<NodeInterfaces> {
public:
    NodeObject(DocumentObject& owner, xmlNodePtr node);
    NodeObject(const NodeObject&) = delete;
    NodeObject& operator=(const NodeObject&) = delete;

    DocumentObject& Owner() override { return *m_owner; }
    xmlNodePtr Node() override { return m_node; }
    IXMLDOMNode* AsNode() { return static_cast<IXMLDOMElement*>(this); }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;

    // Element
    STDMETHODIMP get_tagName(BSTR* name) override;
    STDMETHODIMP getAttribute(BSTR name, VARIANT* value) override;
    STDMETHODIMP setAttribute(BSTR name, VARIANT value) override;
    STDMETHODIMP removeAttribute(BSTR name) override;
    STDMETHODIMP getElementsByTagName(BSTR name, IXMLDOMNodeList** elements) override;
    // Attribute
    STDMETHODIMP get_name(BSTR* name) override;
    STDMETHODIMP get_value(VARIANT* value) override;
    STDMETHODIMP put_value(VARIANT value) override;
    // Character data and processing instruction
    STDMETHODIMP get_data(BSTR* data) override;
    STDMETHODIMP put_data(BSTR data) override;
    STDMETHODIMP get_length(LONG* length) override;
    STDMETHODIMP get_target(BSTR* target) override;

private:
    ~NodeObject() override;

    DocumentObject* m_owner;  // referenced for the object's life
    xmlNodePtr m_node;
};

// Parse outcome of the last load.
struct ParseOutcome {
    LONG code = 0;
    std::string reason;
    std::string url;
    std::string sourceLine;
    LONG line = 0;
    LONG column = 0;
    LONG position = 0;
};

class DocumentObject final : public NodeBase<IXMLDOMDocument2> {
public:
    explicit DocumentObject(bool prohibitDtdByDefault);
    DocumentObject(const DocumentObject&) = delete;
    DocumentObject& operator=(const DocumentObject&) = delete;

    DocumentObject& Owner() override { return *this; }
    xmlNodePtr Node() override { return reinterpret_cast<xmlNodePtr>(m_doc); }
    xmlDocPtr Doc() { return m_doc; }
    bool PreservesWhiteSpace() const { return m_preserveWhiteSpace; }

    // A new object for the node (the document itself for its own node); null for null.
    IXMLDOMNode* Wrap(xmlNodePtr node);
    // Keeps a node that is out of every tree until the document goes.
    void KeepLoose(xmlNodePtr node);
    // Parses the bytes into a new tree; false with the parse error set.
    bool LoadBytes(const std::string& bytes, bool fromUtf16Text);
    // The document's bytes as save writes them, in its declaration's encoding.
    std::string SaveBytes();
    // The declaration node, when the first child is one.
    xmlNodePtr Declaration();

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;

    STDMETHODIMP get_documentElement(IXMLDOMElement** element) override;
    STDMETHODIMP putref_documentElement(IXMLDOMElement* element) override;
    STDMETHODIMP createElement(BSTR tagName, IXMLDOMElement** element) override;
    STDMETHODIMP createTextNode(BSTR data, IXMLDOMText** text) override;
    STDMETHODIMP createComment(BSTR data, IXMLDOMComment** comment) override;
    STDMETHODIMP createCDATASection(BSTR data, IXMLDOMCDATASection** section) override;
    STDMETHODIMP createProcessingInstruction(BSTR target, BSTR data, IXMLDOMProcessingInstruction** pi) override;
    STDMETHODIMP createAttribute(BSTR name, IXMLDOMAttribute** attribute) override;
    STDMETHODIMP getElementsByTagName(BSTR name, IXMLDOMNodeList** elements) override;
    STDMETHODIMP createNode(VARIANT type, BSTR name, BSTR namespaceURI, IXMLDOMNode** node) override;
    STDMETHODIMP load(VARIANT source, VARIANT_BOOL* ok) override;
    STDMETHODIMP get_parseError(IXMLDOMParseError** error) override;
    STDMETHODIMP get_async(VARIANT_BOOL* async) override;
    STDMETHODIMP put_async(VARIANT_BOOL async) override;
    STDMETHODIMP loadXML(BSTR text, VARIANT_BOOL* ok) override;
    STDMETHODIMP save(VARIANT destination) override;
    STDMETHODIMP get_validateOnParse(VARIANT_BOOL* validate) override;
    STDMETHODIMP put_validateOnParse(VARIANT_BOOL validate) override;
    STDMETHODIMP get_resolveExternals(VARIANT_BOOL* resolve) override;
    STDMETHODIMP put_resolveExternals(VARIANT_BOOL resolve) override;
    STDMETHODIMP get_preserveWhiteSpace(VARIANT_BOOL* preserve) override;
    STDMETHODIMP put_preserveWhiteSpace(VARIANT_BOOL preserve) override;
    STDMETHODIMP setProperty(BSTR name, VARIANT value) override;
    STDMETHODIMP getProperty(BSTR name, VARIANT* value) override;

private:
    ~DocumentObject() override;
    void ReplaceTree(xmlDocPtr doc);
    HRESULT Created(xmlNodePtr node, REFIID iid, void** out);
    void FreeLooseNodes();

    xmlDocPtr m_doc;
    std::vector<xmlDocPtr> m_retired;   // trees replaced by later loads
    std::vector<xmlNodePtr> m_loose;    // nodes that were out of every tree at some time
    ParseOutcome m_parse;
    bool m_async = true;
    bool m_validateOnParse = true;
    bool m_resolveExternals = false;
    bool m_preserveWhiteSpace = false;
    bool m_prohibitDtd;
    std::string m_selectionLanguage;
};

template <class Interfaces>
STDMETHODIMP NodeBase<Interfaces>::get_ownerDocument(IXMLDOMDocument** document)
{
    if (document == nullptr) return E_INVALIDARG;
    *document = nullptr;
    if (Node()->type == XML_DOCUMENT_NODE) return S_FALSE;
    *document = &Owner();
    Owner().AddRef();
    return S_OK;
}

// Lists and maps: snapshots of nodes taken when they are asked for.
IXMLDOMNodeList* MakeNodeList(DocumentObject& owner, std::vector<xmlNodePtr> nodes);
IXMLDOMNamedNodeMap* MakeAttributeMap(DocumentObject& owner, xmlNodePtr element);
IXMLDOMParseError* MakeParseError(const ParseOutcome& outcome);

// Serialising: a node and its subtree as UTF-8 text.
std::string SerializeNode(xmlNodePtr node);
// The pseudo-attributes of a declaration's data (version, encoding, standalone), in order.
std::vector<std::pair<std::string, std::string>> DeclarationFields(const std::string& data);
std::string DeclarationData(const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace marlevo::xml
