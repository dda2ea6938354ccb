/*
 * Reads and writes attributes of an element as variants, and converts a value to text on request.
 */
#include "toolkit/graphics/xml/KTXmlElement.h"

CKTXmlElement::CKTXmlElement(const CKTXmlNode& node) : CKTXmlNode(IID_IXMLDOMElement)
{
    AttachFrom(*this, node);
}

BOOL CKTXmlElement::SetAttribute(const CString& name, const VARIANT& value)
{
    if (Missing()) return FALSE;
    KTXmlBstr bstrName(name);
    return Record(As<IXMLDOMElement>()->setAttribute(bstrName, value));
}

// A missing attribute does not give S_OK, so it answers FALSE just like a failed call.
BOOL CKTXmlElement::GetAttribute(const CString& name, VARIANT& value)
{
    if (Missing()) return FALSE;
    KTXmlBstr bstrName(name);
    return Record(As<IXMLDOMElement>()->getAttribute(bstrName, &value));
}

CString CKTXmlElement::GetAttributeString(const CString& name)
{
    VARIANT value;
    VariantInit(&value);
    if (!GetAttribute(name, value)) {
        VariantClear(&value);
        return CString();
    }
    VARIANT text;
    VariantInit(&text);
    // The flag keeps the user's own regional settings out of the text; booleans additionally
    // become words instead of -1 and 0.
    USHORT flags = VARIANT_NOUSEROVERRIDE;
    if (value.vt == VT_BOOL) flags |= VARIANT_ALPHABOOL;
    const HRESULT changed = VariantChangeTypeEx(&text, &value, 0, flags, VT_BSTR);
    VariantClear(&value);
    if (FAILED(changed)) return CString();
    // KTXmlTakeText frees the string, so the variant's pointer is reset and the variant is not
    // cleared.
    const CString result = KTXmlTakeText(text.bstrVal);
    text.bstrVal = nullptr;
    return result;
}
