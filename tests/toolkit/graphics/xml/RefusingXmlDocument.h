// A document class for tests whose set-up fails: it forwards every call to
// a real document but refuses to switch asynchronous loading. Counts the
// objects alive, so a test sees that a refused document was released.
#pragma once

#include "platform/xml/XmlDom.h"

// A reference-counted wrapper around one real document. Constructor and destructor are private, so
// objects come only from Create and end only in Release.
class RefusingXmlDocument final : public IXMLDOMDocument {
public:
    // Raised in the constructor and lowered in the destructor, so it covers objects that fail
    // halfway through Create as well. It is shared by all tests of the process and isn't reset
    // between them; a leaked object would also disturb later checks.
    static int s_alive;

    // A ComClassFactoryFunction.
    static HRESULT Create(REFIID iid, void** object)
    {
        IXMLDOMDocument* inner = nullptr;
        // The inner document must come from a class other than the one Create is registered for.
        // Tests register it for the 6.0 class; asking for that one here would call Create again
        // without end.
        const HRESULT created = CoCreateInstance(CLSID_DOMDocument30, nullptr, CLSCTX_INPROC_SERVER,
                                                 IID_IXMLDOMDocument, reinterpret_cast<void**>(&inner));
        // Nothing has been allocated yet, so the error can be returned without cleaning up.
        if (FAILED(created)) return created;
        // The reference obtained from CoCreateInstance passes to the wrapper, so it isn't released
        // here.
        auto* document = new RefusingXmlDocument(inner);
        // On success this adds the caller's reference to the initial one, making 2, and the
        // Release below brings it to 1. If the interface is refused, that Release goes from 1 to 0
        // and deletes the wrapper, so a failed Create leaves no object behind.
        const HRESULT asked = document->QueryInterface(iid, object);
        document->Release();
        return asked;
    }

    // Other interfaces, IXMLDOMDocument2 among them, are refused instead of being passed to the
    // inner document. A pointer obtained from there would lead around put_async below and would
    // count its references on the wrong object.
    STDMETHOD(QueryInterface)(REFIID iid, void** object) override
    {
        // These four form one inheritance chain, so the same pointer can serve for each of them.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IXMLDOMNode || iid == IID_IXMLDOMDocument) {
            *object = static_cast<IXMLDOMDocument*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // A plain counter without interlocking, so an object must stay on one thread.
    STDMETHOD_(ULONG, AddRef)() override { return ++m_references; }
    STDMETHOD_(ULONG, Release)() override
    {
        // Kept in a local because the member is gone once the object has deleted itself.
        const ULONG left = --m_references;
        if (left == 0) delete this;
        return left;
    }
    STDMETHOD(GetTypeInfoCount)(UINT* count) override { return m_inner->GetTypeInfoCount(count); }
    STDMETHOD(GetTypeInfo)(UINT index, LCID locale, ITypeInfo** info) override
    {
        return m_inner->GetTypeInfo(index, locale, info);
    }
    STDMETHOD(GetIDsOfNames)(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override
    {
        return m_inner->GetIDsOfNames(iid, names, count, locale, ids);
    }
    // Calls by dispatch id go straight to the inner document. Only a direct call of put_async is
    // refused.
    STDMETHOD(Invoke)(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* exception, UINT* argumentError) override
    {
        return m_inner->Invoke(member, iid, locale, flags, params, result, exception, argumentError);
    }
    // The set-up step that fails.
    STDMETHOD(put_async)(VARIANT_BOOL) override { return E_FAIL; }
    // ---- IXMLDOMNode: forwarded ----
    STDMETHOD(get_nodeName)(BSTR* name) override { return m_inner->get_nodeName(name); }
    STDMETHOD(get_nodeValue)(VARIANT* value) override { return m_inner->get_nodeValue(value); }
    STDMETHOD(put_nodeValue)(VARIANT value) override { return m_inner->put_nodeValue(value); }
    STDMETHOD(get_nodeType)(DOMNodeType* type) override { return m_inner->get_nodeType(type); }
    STDMETHOD(get_parentNode)(IXMLDOMNode** parent) override { return m_inner->get_parentNode(parent); }
    STDMETHOD(get_childNodes)(IXMLDOMNodeList** children) override { return m_inner->get_childNodes(children); }
    STDMETHOD(get_firstChild)(IXMLDOMNode** child) override { return m_inner->get_firstChild(child); }
    STDMETHOD(get_lastChild)(IXMLDOMNode** child) override { return m_inner->get_lastChild(child); }
    STDMETHOD(get_previousSibling)(IXMLDOMNode** sibling) override { return m_inner->get_previousSibling(sibling); }
    STDMETHOD(get_nextSibling)(IXMLDOMNode** sibling) override { return m_inner->get_nextSibling(sibling); }
    STDMETHOD(get_attributes)(IXMLDOMNamedNodeMap** attributes) override { return m_inner->get_attributes(attributes); }
    // Nodes pass through in both directions without a wrapper of their own. That works because the
    // create methods hand out the inner document's nodes too, so it gets back what it made.
    STDMETHOD(insertBefore)(IXMLDOMNode* child, VARIANT reference, IXMLDOMNode** inserted) override { return m_inner->insertBefore(child, reference, inserted); }
    STDMETHOD(removeChild)(IXMLDOMNode* child, IXMLDOMNode** removed) override { return m_inner->removeChild(child, removed); }
    STDMETHOD(appendChild)(IXMLDOMNode* child, IXMLDOMNode** appended) override { return m_inner->appendChild(child, appended); }
    STDMETHOD(hasChildNodes)(VARIANT_BOOL* has) override { return m_inner->hasChildNodes(has); }
    STDMETHOD(get_ownerDocument)(IXMLDOMDocument** document) override { return m_inner->get_ownerDocument(document); }
    // The clone is a copy of the inner document: it doesn't refuse put_async and isn't counted in
    // s_alive.
    STDMETHOD(cloneNode)(VARIANT_BOOL deep, IXMLDOMNode** clone) override { return m_inner->cloneNode(deep, clone); }
    STDMETHOD(get_text)(BSTR* text) override { return m_inner->get_text(text); }
    STDMETHOD(put_text)(BSTR text) override { return m_inner->put_text(text); }
    STDMETHOD(get_xml)(BSTR* xml) override { return m_inner->get_xml(xml); }
    STDMETHOD(transformNode)(IXMLDOMNode* stylesheet, BSTR* output) override { return m_inner->transformNode(stylesheet, output); }
    STDMETHOD(selectNodes)(BSTR query, IXMLDOMNodeList** nodes) override { return m_inner->selectNodes(query, nodes); }
    STDMETHOD(selectSingleNode)(BSTR query, IXMLDOMNode** node) override { return m_inner->selectSingleNode(query, node); }
    STDMETHOD(get_namespaceURI)(BSTR* uri) override { return m_inner->get_namespaceURI(uri); }
    STDMETHOD(get_prefix)(BSTR* prefix) override { return m_inner->get_prefix(prefix); }
    STDMETHOD(get_baseName)(BSTR* name) override { return m_inner->get_baseName(name); }
    STDMETHOD(transformNodeToObject)(IXMLDOMNode* stylesheet, VARIANT output) override { return m_inner->transformNodeToObject(stylesheet, output); }
    // ---- IXMLDOMDocument: forwarded ----
    STDMETHOD(get_documentElement)(IXMLDOMElement** element) override { return m_inner->get_documentElement(element); }
    STDMETHOD(putref_documentElement)(IXMLDOMElement* element) override { return m_inner->putref_documentElement(element); }
    STDMETHOD(createElement)(BSTR tagName, IXMLDOMElement** element) override { return m_inner->createElement(tagName, element); }
    STDMETHOD(createTextNode)(BSTR data, IXMLDOMText** text) override { return m_inner->createTextNode(data, text); }
    STDMETHOD(createComment)(BSTR data, IXMLDOMComment** comment) override { return m_inner->createComment(data, comment); }
    STDMETHOD(createCDATASection)(BSTR data, IXMLDOMCDATASection** section) override { return m_inner->createCDATASection(data, section); }
    STDMETHOD(createProcessingInstruction)(BSTR target, BSTR data, IXMLDOMProcessingInstruction** pi) override { return m_inner->createProcessingInstruction(target, data, pi); }
    STDMETHOD(createAttribute)(BSTR name, IXMLDOMAttribute** attribute) override { return m_inner->createAttribute(name, attribute); }
    STDMETHOD(getElementsByTagName)(BSTR name, IXMLDOMNodeList** elements) override { return m_inner->getElementsByTagName(name, elements); }
    STDMETHOD(createNode)(VARIANT type, BSTR name, BSTR namespaceURI, IXMLDOMNode** node) override { return m_inner->createNode(type, name, namespaceURI, node); }
    STDMETHOD(load)(VARIANT source, VARIANT_BOOL* ok) override { return m_inner->load(source, ok); }
    STDMETHOD(get_parseError)(IXMLDOMParseError** error) override { return m_inner->get_parseError(error); }
    // Reports the inner document's setting, which a refused put_async has left unchanged.
    STDMETHOD(get_async)(VARIANT_BOOL* async) override { return m_inner->get_async(async); }
    STDMETHOD(loadXML)(BSTR text, VARIANT_BOOL* ok) override { return m_inner->loadXML(text, ok); }
    STDMETHOD(save)(VARIANT destination) override { return m_inner->save(destination); }
    STDMETHOD(get_validateOnParse)(VARIANT_BOOL* validate) override { return m_inner->get_validateOnParse(validate); }
    // The other setters still reach the inner document, so a set-up sequence can fail only at
    // put_async unless the real document itself refuses a step.
    STDMETHOD(put_validateOnParse)(VARIANT_BOOL validate) override { return m_inner->put_validateOnParse(validate); }
    STDMETHOD(get_resolveExternals)(VARIANT_BOOL* resolve) override { return m_inner->get_resolveExternals(resolve); }
    STDMETHOD(put_resolveExternals)(VARIANT_BOOL resolve) override { return m_inner->put_resolveExternals(resolve); }
    STDMETHOD(get_preserveWhiteSpace)(VARIANT_BOOL* preserve) override { return m_inner->get_preserveWhiteSpace(preserve); }
    STDMETHOD(put_preserveWhiteSpace)(VARIANT_BOOL preserve) override { return m_inner->put_preserveWhiteSpace(preserve); }

private:
    // Takes over the caller's reference to inner without adding one.
    explicit RefusingXmlDocument(IXMLDOMDocument* inner) : m_inner(inner) { ++s_alive; }
    // Runs only through Release. The inner reference goes first and the count drops last, so
    // s_alive falls once the real document has been let go.
    ~RefusingXmlDocument()
    {
        m_inner->Release();
        --s_alive;
    }

    // Owned, and not null in an object made by Create, which returns early if the inner document
    // can't be made. The forwarding methods rely on that and don't test it.
    IXMLDOMDocument* m_inner;
    // Starts at 1 for the reference Create holds while it queries. Starting at 0 would make the
    // Release after a refused query wrap around to a huge count, and the object would not be
    // deleted.
    ULONG m_references = 1;
};
