/*
 * Wraps the calls shared by all nodes: tree access, text, transformation and attribute reading.
 * Each call checks for an interface, records its result and passes returned objects or strings to
 * an owner that frees them. Attribute reading builds on this in layers, from the attribute map to
 * the attribute's text and then to a number.
 */
#include "toolkit/graphics/xml/KTXmlNode.h"

#include <cmath>

#include "toolkit/graphics/svg/SvgValues.h"
#include "toolkit/graphics/xml/KTXmlNamedNodeMap.h"
#include "toolkit/graphics/xml/KTXmlNodeList.h"

BOOL CKTXmlNode::AppendChild(const CKTXmlNode& child, CKTXmlNode* out)
{
    if (Missing()) return FALSE;
    IXMLDOMNode* appended = nullptr;
    const BOOL ok = Record(Node()->appendChild(child.As<IXMLDOMNode>(), &appended));
    // The call returns a reference of its own to the appended node, which must be released if the
    // caller does not want it.
    if (out != nullptr) out->AttachInterface(appended);
    else if (appended != nullptr) appended->Release();
    return ok;
}

BOOL CKTXmlNode::GetChildNodes(CKTXmlNodeList& list)
{
    if (Missing()) return FALSE;
    IXMLDOMNodeList* children = nullptr;
    const BOOL ok = Record(Node()->get_childNodes(&children));
    list.AttachInterface(children);
    return ok;
}

BOOL CKTXmlNode::GetAttributes(CKTXmlNamedNodeMap& map)
{
    if (Missing()) return FALSE;
    IXMLDOMNamedNodeMap* attributes = nullptr;
    const BOOL ok = Record(Node()->get_attributes(&attributes));
    map.AttachInterface(attributes);
    return ok;
}

// Freeing the string on failure is harmless when none was returned, as SysFreeString accepts null.
CString CKTXmlNode::GetName()
{
    if (Missing()) return CString();
    BSTR name = nullptr;
    if (!Record(Node()->get_nodeName(&name))) {
        SysFreeString(name);
        return CString();
    }
    return KTXmlTakeText(name);
}

int CKTXmlNode::GetNodeType()
{
    if (Missing()) return NODE_INVALID;
    DOMNodeType type = NODE_INVALID;
    return Record(Node()->get_nodeType(&type)) ? static_cast<int>(type) : NODE_INVALID;
}

CString CKTXmlNode::GetText()
{
    if (Missing()) return CString();
    BSTR text = nullptr;
    Record(Node()->get_text(&text));
    return KTXmlTakeText(text);
}

BOOL CKTXmlNode::GetXml(CString& xml)
{
    if (Missing()) return FALSE;
    BSTR text = nullptr;
    const BOOL ok = Record(Node()->get_xml(&text));
    xml = KTXmlTakeText(text);
    return ok;
}

BOOL CKTXmlNode::SetText(const CString& text)
{
    if (Missing()) return FALSE;
    KTXmlBstr value(text);
    return Record(Node()->put_text(value));
}

// The variant borrows the output's pointer without adding a reference, so it is not cleared. An
// empty stylesheet or output is refused before the call.
BOOL CKTXmlNode::TransformNodeToObject(const CKTXmlNode& stylesheet, const CKTXmlNode& output)
{
    if (Missing()) return FALSE;
    if (stylesheet.IsEmpty() || output.IsEmpty()) return Record(E_INVALIDARG);
    VARIANT target;
    VariantInit(&target);
    target.vt = VT_DISPATCH;
    target.pdispVal = output.As<IXMLDOMNode>();
    return Record(Node()->transformNodeToObject(stylesheet.As<IXMLDOMNode>(), target));
}

// Works through temporary wrappers, so this node's last result tells only whether the attribute
// map was obtained, not whether the name was found.
CString CKTXmlNode::GetAttributeText(const CString& name)
{
    CKTXmlNamedNodeMap attributes;
    if (!GetAttributes(attributes)) return CString();
    CKTXmlNode attribute;
    if (!attributes.GetNamedItem(name, CString(), attribute)) return CString();
    return attribute.GetText();
}

// Parses the text first, then classifies it by looking for a percent sign. With fractionMode 1, a
// parsed 0.5 becomes 50 and absolute 0, while 3 stays 3 with absolute 1.
double CKTXmlNode::ReadNumber(const CString& name, double defaultValue, int* absolute, int fractionMode)
{
    const CString text = GetAttributeText(name);
    double value = SvgParseLength(text, defaultValue);
    // Without absolute the caller could not tell a percentage from a number, so nothing is scaled.
    // For a missing attribute absolute keeps the caller's value.
    if (absolute == nullptr || text.IsEmpty()) return value;
    *absolute = text.Find('%') >= 0 ? 0 : 1;
    // Zero is left out, so in mode 1 it stays an absolute number; exactly 1 counts as a fraction
    // and becomes 100.
    const bool fraction = value != 0.0 && std::fabs(value) <= 1.0;
    if (*absolute == 1 && (fractionMode == 2 || (fractionMode == 1 && fraction))) {
        value *= 100.0;
        *absolute = 0;
    }
    return value;
}
