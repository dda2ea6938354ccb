// A comment node.
#pragma once

#include "toolkit/graphics/xml/KTXmlCharacterData.h"

// Binds the character data wrapper to the document model's comment interface.
class CKTXmlComment : public CKTXmlCharacterData {
public:
    CKTXmlComment() : CKTXmlCharacterData(IID_IXMLDOMComment) {}
};
