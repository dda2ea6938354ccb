// Why a document did not load, and where.
#pragma once

#include "toolkit/graphics/xml/KTXmlBase.h"

class CKTXmlParseError : public CKTXmlBase {
public:
    CKTXmlParseError() : CKTXmlBase(IID_IXMLDOMParseError) {}

    // -1 on failure or without an interface.
    long GetLineNumber();
    long GetColumnNumber();
    CString GetReasonText();
};
