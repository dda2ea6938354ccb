// Node lists, attribute maps and the parse error object.
#include <cstring>

#include "platform/com/RefCounted.h"
#include "platform/xml/XmlObjects.h"

namespace marlevo::xml {

namespace {

// libxml2 uses null for absent text, and a std::string cannot be built from null.
const char* Chars(const xmlChar* text) { return text == nullptr ? "" : reinterpret_cast<const char*>(text); }

// Objects with one interface besides IDispatch.
template <class Interface>
class SimpleObject : public RefCounted<DispatchWithoutTypeInfo<Interface>> {
public:
    // Answers for IUnknown, IDispatch and the one interface of the template, all through the same
    // pointer. *object is null after any refusal.
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (iid != IID_IUnknown && iid != IID_IDispatch && iid != InterfaceId<Interface>()) return E_NOINTERFACE;
        return this->Give(static_cast<Interface*>(this), object);
    }
};

// A fixed list: the nodes are those found when it was made, and later changes to the tree neither
// add nor remove entries. nextNode and reset share one cursor, which get_item does not move.
class NodeListObject final : public SimpleObject<IXMLDOMNodeList> {
public:
    NodeListObject(DocumentObject& owner, std::vector<xmlNodePtr> nodes) : m_owner(owner), m_nodes(std::move(nodes))
    {
        // The nodes are plain pointers into memory the document owns. This reference keeps the
        // document, and so the nodes, alive until the destructor gives it back.
        m_owner.AddRef();
    }

    STDMETHODIMP get_item(LONG index, IXMLDOMNode** item) override
    {
        if (item == nullptr) return E_INVALIDARG;
        *item = nullptr;
        // An index out of range is no failure: the caller gets S_FALSE and a null item, which is
        // also how nextNode tells the end.
        if (index < 0 || static_cast<size_t>(index) >= m_nodes.size()) return S_FALSE;
        *item = m_owner.Wrap(m_nodes[static_cast<size_t>(index)]);
        return S_OK;
    }
    STDMETHODIMP get_length(LONG* length) override
    {
        if (length == nullptr) return E_INVALIDARG;
        *length = static_cast<LONG>(m_nodes.size());
        return S_OK;
    }
    STDMETHODIMP nextNode(IXMLDOMNode** next) override
    {
        const HRESULT hr = get_item(m_cursor, next);
        // Moves on only after a node was delivered, so calls past the end keep returning S_FALSE
        // and a null out pointer uses up no item.
        if (hr == S_OK) ++m_cursor;
        return hr;
    }
    STDMETHODIMP reset() override
    {
        m_cursor = 0;
        return S_OK;
    }

private:
    ~NodeListObject() override { m_owner.Release(); }

    DocumentObject& m_owner;
    std::vector<xmlNodePtr> m_nodes;
    LONG m_cursor = 0;
};

// Puts back the prefix that libxml2 keeps apart from the local name: prefix "xlink" and name
// "href" give "xlink:href".
std::string QualifiedName(xmlNodePtr node)
{
    std::string name = Chars(node->name);
    if (node->ns != nullptr && node->ns->prefix != nullptr) name = std::string(Chars(node->ns->prefix)) + ":" + name;
    return name;
}

// An element's attributes, read live; or the pseudo-attributes of an XML
// declaration, made when the map is asked for (setting one rewrites the declaration).
class AttributeMapObject final : public SimpleObject<IXMLDOMNamedNodeMap> {
public:
    AttributeMapObject(DocumentObject& owner, xmlNodePtr node) : m_owner(owner), m_node(node)
    {
        m_owner.AddRef();
        // Only a declaration needs made-up attributes. An element's are read from the tree at each
        // call.
        if (node->type != XML_PI_NODE) return;
        for (const auto& [name, value] : DeclarationFields(Chars(node->content))) {
            xmlAttrPtr pseudo = xmlNewDocProp(owner.Doc(), reinterpret_cast<const xmlChar*>(name.c_str()),
                                              reinterpret_cast<const xmlChar*>(value.c_str()));
            if (pseudo == nullptr) continue;
            // A pseudo-attribute has no parent, so this link is its only way back to its
            // declaration.
            pseudo->_private = node;
            // Hands ownership to the document, which frees parentless nodes in FreeLooseNodes.
            // m_pseudo only borrows the pointer.
            owner.KeepLoose(reinterpret_cast<xmlNodePtr>(pseudo));
            m_pseudo.push_back(reinterpret_cast<xmlNodePtr>(pseudo));
        }
    }

    STDMETHODIMP getNamedItem(BSTR name, IXMLDOMNode** item) override
    {
        // Compares the name with its prefix, case included. getQualifiedItem is the lookup that
        // ignores prefixes.
        const std::string wanted = ToUtf8(name);
        return Find([&](xmlNodePtr attribute) { return QualifiedName(attribute) == wanted; }, item);
    }
    STDMETHODIMP setNamedItem(IXMLDOMNode*, IXMLDOMNode**) override { return E_NOTIMPL; }
    STDMETHODIMP removeNamedItem(BSTR name, IXMLDOMNode** removed) override
    {
        if (removed != nullptr) *removed = nullptr;
        // Pseudo-attributes cannot be removed through the map.
        if (m_node->type != XML_ELEMENT_NODE) return E_FAIL;
        const std::string wanted = ToUtf8(name);
        for (xmlNodePtr attribute : Items()) {
            if (QualifiedName(attribute) != wanted) continue;
            // Unlinking clears the parent, which marks the attribute as one for the document to
            // free later. It is not freed here because wrappers may still point at it. The loop
            // runs over a copy, so the change does not disturb it.
            xmlUnlinkNode(attribute);
            m_owner.KeepLoose(attribute);
            if (removed != nullptr) *removed = m_owner.Wrap(attribute);
            return S_OK;
        }
        return S_FALSE;
    }
    STDMETHODIMP get_item(LONG index, IXMLDOMNode** item) override
    {
        if (item == nullptr) return E_INVALIDARG;
        *item = nullptr;
        // Built anew for each call, so after a removal the later attributes move down by one
        // index.
        const std::vector<xmlNodePtr> items = Items();
        if (index < 0 || static_cast<size_t>(index) >= items.size()) return S_FALSE;
        *item = m_owner.Wrap(items[static_cast<size_t>(index)]);
        return S_OK;
    }
    STDMETHODIMP get_length(LONG* length) override
    {
        if (length == nullptr) return E_INVALIDARG;
        *length = static_cast<LONG>(Items().size());
        return S_OK;
    }
    STDMETHODIMP getQualifiedItem(BSTR baseName, BSTR namespaceURI, IXMLDOMNode** item) override
    {
        const std::string local = ToUtf8(baseName);
        const std::string uri = ToUtf8(namespaceURI);
        return Find(
            [&](xmlNodePtr attribute) {
                // An attribute without a namespace counts as having an empty URI, so an empty
                // namespaceURI finds the unprefixed ones.
                const std::string href = attribute->ns != nullptr ? Chars(attribute->ns->href) : "";
                return local == Chars(attribute->name) && uri == href;
            },
            item);
    }

private:
    ~AttributeMapObject() override { m_owner.Release(); }

    // Returns a copy in both cases, so callers can change the tree while they walk it.
    std::vector<xmlNodePtr> Items() const
    {
        if (m_node->type == XML_PI_NODE) return m_pseudo;
        std::vector<xmlNodePtr> items;
        for (xmlAttrPtr attribute = m_node->properties; attribute != nullptr; attribute = attribute->next)
            items.push_back(reinterpret_cast<xmlNodePtr>(attribute));
        return items;
    }

    // Wraps the first attribute the predicate accepts. No match gives S_FALSE with a null item, as
    // in get_item.
    template <class Predicate>
    HRESULT Find(Predicate matches, IXMLDOMNode** item)
    {
        if (item == nullptr) return E_INVALIDARG;
        *item = nullptr;
        for (xmlNodePtr attribute : Items()) {
            if (matches(attribute)) {
                *item = m_owner.Wrap(attribute);
                return S_OK;
            }
        }
        return S_FALSE;
    }

    DocumentObject& m_owner;
    xmlNodePtr m_node;
    // Filled once in the constructor and left empty for elements.
    std::vector<xmlNodePtr> m_pseudo;
};

// Holds its own copy of the outcome, so a later load on the document does not change an error
// object already handed out.
class ParseErrorObject final : public SimpleObject<IXMLDOMParseError> {
public:
    explicit ParseErrorObject(const ParseOutcome& outcome) : m_outcome(outcome) {}

    STDMETHODIMP get_errorCode(LONG* code) override { return Number(m_outcome.code, code); }
    STDMETHODIMP get_url(BSTR* url) override { return ReturnText(m_outcome.url, url); }
    STDMETHODIMP get_reason(BSTR* reason) override { return ReturnText(m_outcome.reason, reason); }
    STDMETHODIMP get_srcText(BSTR* text) override { return ReturnText(m_outcome.sourceLine, text); }
    STDMETHODIMP get_line(LONG* line) override { return Number(m_outcome.line, line); }
    STDMETHODIMP get_linepos(LONG* column) override { return Number(m_outcome.column, column); }
    STDMETHODIMP get_filepos(LONG* position) override { return Number(m_outcome.position, position); }

private:
    HRESULT Number(LONG value, LONG* out) const
    {
        if (out == nullptr) return E_INVALIDARG;
        *out = value;
        // The value is written either way. S_FALSE tells the caller that the last load had no
        // error to describe.
        return m_outcome.code == 0 ? S_FALSE : S_OK;
    }

    ParseOutcome m_outcome;
};

}  // namespace

IXMLDOMNodeList* MakeNodeList(DocumentObject& owner, std::vector<xmlNodePtr> nodes)
{
    return new NodeListObject(owner, std::move(nodes));
}

IXMLDOMNamedNodeMap* MakeAttributeMap(DocumentObject& owner, xmlNodePtr element)
{
    return new AttributeMapObject(owner, element);
}

IXMLDOMParseError* MakeParseError(const ParseOutcome& outcome) { return new ParseErrorObject(outcome); }

}  // namespace marlevo::xml
