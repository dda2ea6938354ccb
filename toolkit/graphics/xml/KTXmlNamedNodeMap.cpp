/*
 * Looks up an attribute by name, or by name and namespace, and hands it over in a node wrapper.
 */
#include "toolkit/graphics/xml/KTXmlNamedNodeMap.h"

BOOL CKTXmlNamedNodeMap::GetNamedItem(const CString& name, const CString& namespaceUri, CKTXmlNode& node)
{
    if (Missing()) return FALSE;
    IXMLDOMNode* item = nullptr;
    KTXmlBstr bstrName(name);
    BOOL ok = FALSE;
    if (namespaceUri.IsEmpty()) {
        ok = Record(As<IXMLDOMNamedNodeMap>()->getNamedItem(bstrName, &item));
    } else {
        KTXmlBstr bstrNamespace(namespaceUri);
        ok = Record(As<IXMLDOMNamedNodeMap>()->getQualifiedItem(bstrName, bstrNamespace, &item));
    }
    // Also runs when nothing was found: the null pointer then empties the node, so no earlier
    // content remains.
    node.AttachInterface(item);
    return ok;
}
