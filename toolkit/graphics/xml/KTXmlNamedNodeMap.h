// The attributes of a node, by name.
#pragma once

#include "toolkit/graphics/xml/KTXmlNode.h"

class CKTXmlNamedNodeMap : public CKTXmlBase {
public:
    CKTXmlNamedNodeMap() : CKTXmlBase(IID_IXMLDOMNamedNodeMap) {}

    // With a namespace the item is looked up by its qualified name.
    BOOL GetNamedItem(const CString& name, const CString& namespaceUri, CKTXmlNode& node);
};
