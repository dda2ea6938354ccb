// A list of nodes (a node's children).
#pragma once

#include "toolkit/graphics/xml/KTXmlNode.h"

class CKTXmlNodeList : public CKTXmlBase {
public:
    CKTXmlNodeList() : CKTXmlBase(IID_IXMLDOMNodeList) {}

    // 0 on failure.
    long GetLength();
    BOOL GetItem(long index, CKTXmlNode& node);
};
