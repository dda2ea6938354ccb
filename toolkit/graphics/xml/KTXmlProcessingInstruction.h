// A processing instruction; the XML declaration is one, whose "encoding"
// pseudo-attribute can be read and set.
#pragma once

#include "toolkit/graphics/xml/KTXmlNode.h"

class CKTXmlProcessingInstruction : public CKTXmlNode {
public:
    CKTXmlProcessingInstruction() : CKTXmlNode(IID_IXMLDOMProcessingInstruction) {}
    explicit CKTXmlProcessingInstruction(const CKTXmlNode& node);

    // Empty when there is none.
    CString GetEncoding();
    // E_INVALIDARG and FALSE for empty text.
    BOOL SetEncoding(const CString& encoding);

private:
    BOOL GetEncodingNode(CKTXmlNode& attribute);
};
