/*
 * Reads and changes the encoding that a processing instruction declares, using the attribute map
 * through which the document model exposes it.
 */
#include "toolkit/graphics/xml/KTXmlProcessingInstruction.h"

#include "toolkit/graphics/xml/KTXmlNamedNodeMap.h"

namespace {
constexpr char kXmlEncodingAttribute[] = "encoding";
}

CKTXmlProcessingInstruction::CKTXmlProcessingInstruction(const CKTXmlNode& node)
    : CKTXmlNode(IID_IXMLDOMProcessingInstruction)
{
    AttachFrom(*this, node);
}

// Copies the map's result into this object, because the map is temporary and callers can ask only
// the instruction why the lookup failed.
BOOL CKTXmlProcessingInstruction::GetEncodingNode(CKTXmlNode& attribute)
{
    CKTXmlNamedNodeMap attributes;
    if (!GetAttributes(attributes)) return FALSE;
    const BOOL found = attributes.GetNamedItem(kXmlEncodingAttribute, CString(), attribute);
    SetLastResult(attributes.GetLastResult());
    return found && !attribute.IsEmpty();
}

CString CKTXmlProcessingInstruction::GetEncoding()
{
    CKTXmlNode attribute;
    return GetEncodingNode(attribute) ? attribute.GetText() : CString();
}

// Changes an existing encoding only; an instruction without one is left as it is and the answer is
// FALSE.
BOOL CKTXmlProcessingInstruction::SetEncoding(const CString& encoding)
{
    if (encoding.IsEmpty()) return Record(E_INVALIDARG);
    CKTXmlNode attribute;
    if (!GetEncodingNode(attribute)) return FALSE;
    const BOOL ok = attribute.SetText(encoding);
    SetLastResult(attribute.GetLastResult());
    return ok;
}
