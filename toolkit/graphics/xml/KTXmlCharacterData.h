// Character data: the text-bearing nodes; the derived class names the interface.
#pragma once

#include "toolkit/graphics/xml/KTXmlNode.h"

class CKTXmlCharacterData : public CKTXmlNode {
protected:
    explicit CKTXmlCharacterData(REFIID interfaceId) : CKTXmlNode(interfaceId) {}
};
