// An element: a node with attributes.
#pragma once

#include "toolkit/graphics/xml/KTXmlNode.h"

class CKTXmlElement : public CKTXmlNode {
public:
    CKTXmlElement() : CKTXmlNode(IID_IXMLDOMElement) {}
    // Takes the node's element interface; stays empty for other nodes.
    explicit CKTXmlElement(const CKTXmlNode& node);

    BOOL SetAttribute(const CString& name, const VARIANT& value);
    BOOL GetAttribute(const CString& name, VARIANT& value);
    // The value as text (booleans as words), empty when missing.
    CString GetAttributeString(const CString& name);
};
