// A node of the document model.
#pragma once

#include "toolkit/graphics/xml/KTXmlBase.h"

class CKTXmlNodeList;
class CKTXmlNamedNodeMap;

class CKTXmlNode : public CKTXmlBase {
public:
    CKTXmlNode() : CKTXmlBase(IID_IXMLDOMNode) {}
    CKTXmlNode(const CKTXmlNode& other) = default;
    CKTXmlNode& operator=(const CKTXmlNode& other) = default;
    ~CKTXmlNode() override = default;

    // out (optional) wraps the appended node.
    BOOL AppendChild(const CKTXmlNode& child, CKTXmlNode* out = nullptr);
    BOOL GetChildNodes(CKTXmlNodeList& list);
    BOOL GetAttributes(CKTXmlNamedNodeMap& map);
    CString GetName();
    // The DOM node type, 0 on failure.
    int GetNodeType();
    CString GetText();
    BOOL GetXml(CString& xml);
    BOOL SetText(const CString& text);
    // The output is handed over as its dispatch interface; E_INVALIDARG
    // when either node is empty.
    BOOL TransformNodeToObject(const CKTXmlNode& stylesheet, const CKTXmlNode& output);
    // The text of the named attribute, empty when there is none.
    CString GetAttributeText(const CString& name);
    // An attribute read as a length. absolute (optional): 1 for a number, 0
    // for a percentage; fractionMode 1 turns numbers with 0 < |v| <= 1 into
    // percentages, 2 every number.
    double ReadNumber(const CString& name, double defaultValue, int* absolute = nullptr, int fractionMode = 0);

protected:
    explicit CKTXmlNode(REFIID interfaceId) : CKTXmlBase(interfaceId) {}
    IXMLDOMNode* Node() const { return As<IXMLDOMNode>(); }
};
