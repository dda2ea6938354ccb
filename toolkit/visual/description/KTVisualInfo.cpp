/*
 * Reads and writes a whole visual document and makes the records inside it from their text. A
 * document is a root block holding a header with the version and a container block, whose contents
 * m_Container reads and writes itself. The Create functions turn a block of text into an object:
 * the kind word in the text picks the class, and the new object then fills itself from the same
 * text. To add a kind, extend the matching ByName function; a word it does not know is reported
 * and the record left out.
 */
#include "toolkit/visual/description/KTVisualInfo.h"

#include <memory>

#include "toolkit/ribbon/description/KTDescriptionCheck.h"
#include "toolkit/visual/description/KTVisualInfoChart.h"
#include "toolkit/visual/description/KTVisualInfoClouds.h"
#include "toolkit/visual/description/KTVisualInfoDiagrams.h"
#include "toolkit/visual/description/KTVisualInfoGauges.h"
#include "toolkit/visual/description/KTVisualInfoIndicators.h"
#include "toolkit/visual/description/KTVisualInfoNumeric.h"
#include "toolkit/visual/description/KTVisualInfoTiles.h"
#include "toolkit/visual/description/KTVisualTags.h"

namespace {

constexpr LPCSTR kTagRoot = "DAVI_CONTAINER";
constexpr LPCSTR kTagContainer = "CONTAINER";
constexpr LPCSTR kTagDataName = "DATA_NAME";

// A record made by a factory, read from the whole text; null without a
// kind word or for a word the factory does not know.
template <class Record, class Factory>
Record* CreateFromText(const CString& text, LPCSTR nameTag, Factory factory)
{
    // This reader only fetches the kind word. The record gets the full text in FromTag, its kind
    // item included.
    CKTVisualTagReader reader(text);
    CString name;
    if (!reader.Raw(nameTag, name) || name.IsEmpty())
        return nullptr;
    // The unique_ptr frees the record if FromTag throws.
    std::unique_ptr<Record> record(factory(name));
    if (record)
        record->FromTag(text);
    else
        CKTDescriptionCheck::ReportLeftOut(CString("the kind \"") + name + "\" is unknown: left out");
    // Ownership passes to the caller, who gets null if the kind was unknown.
    return record.release();
}

}  // namespace

CKTVisualInfo::CKTVisualInfo() : CKTBaseInfo(kVersion, 0) {}

CKTVisualInfo::~CKTVisualInfo() = default;

// Root and header are required, and both are checked before any member is changed, so a FALSE
// return leaves the version and the container as they were.
BOOL CKTVisualInfo::ReadDocument(const CString& text)
{
    CKTVisualTagReader document(text);
    CString root;
    if (!document.Block(kTagRoot, root))
        return FALSE;
    CKTVisualTagReader rootReader(root);
    CString header;
    if (!rootReader.Block(kTagHeader, header))
        return FALSE;
    CKTVisualTagReader headerReader(header);
    // The version is stored but not compared with kVersion, so a document is not turned down for
    // its number.
    headerReader.Integer(kTagVersion, m_nVersion);
    CString container;
    // The container is optional: without it the result is still TRUE, and m_Container keeps what
    // it held before the call.
    if (rootReader.Block(kTagContainer, container))
        m_Container.FromTag(container);
    return TRUE;
}

void CKTVisualInfo::WriteToXml(CString& text) const
{
    // The version is always written, so that any document read back keeps
    // its header.
    CString header;
    // The lambda is called on the spot to give the number as text. It uses m_nVersion, not
    // kVersion, so a version taken from a document that was read goes out again.
    CKTTagManager::AppendItem(header, CKTTagManager::WriteTag(kTagVersion, [this] {
        CString number;
        number.Format("%u", static_cast<UINT>(m_nVersion));
        return number;
    }()));
    CString container;
    m_Container.ToTag(container);
    // The document is built from the inside out: header and container first, then both in the
    // body, and last the body in the root tag. The nesting must match what ReadDocument unpacks.
    CString body;
    CKTVisualTagWriter writer(body);
    writer.Block(kTagHeader, header);
    writer.Block(kTagContainer, container, TRUE);
    CKTTagManager::WriteItem(text, kTagRoot, body, TRUE);
}

void CKTVisualInfo::ToTag(CString& text) const
{
    WriteToXml(text);
}

// CreateElementByName returns the base type XBase, hence the cast. It is unchecked, so every class
// made there must derive from XElement.
CKTVisualInfo::XElement* CKTVisualInfo::CreateElement(const CString& text)
{
    return CreateFromText<XElement>(text, kTagElementName, [](const CString& name) {
        return static_cast<XElement*>(CreateElementByName(name));
    });
}

// Names are compared exactly and with case, so "treemap" finds nothing. Null means that no group
// of kinds knows the name.
CKTBaseInfo::XBase* CKTVisualInfo::CreateElementByName(const CString& name)
{
    if (name == "TagCloud")
        return new XElementTagCloud;
    if (name == "TreeMap")
        return new XElementTreeMap;
    if (name == "WinUITiles")
        return new XElementWinUITiles;
    if (name == "Chart")
        return new XElementChart;
    // The groups are tried in turn until one answers. They share no name today, so their order
    // does not matter; a name added to two groups would go to the earlier one.
    XElement* element = CreateGaugeElementByName(name);
    if (element == nullptr)
        element = CreateDiagramElementByName(name);
    if (element == nullptr)
        element = CreateControlElementByName(name);
    return element;
}

CKTVisualInfo::XElement* CKTVisualInfo::CreateGaugeElementByName(const CString& name)
{
    if (name == "CircularGauge")
        return new XElementCircular;
    if (name == "Knob")
        return new XElementKnob;
    if (name == "AnalogClock")
        return new XElementAnalogClock;
    if (name == "LinearGauge")
        return new XElementLinear;
    if (name == "ColorIndicator")
        return new XElementColor;
    if (name == "TextIndicator")
        return new XElementText;
    if (name == "Image")
        return new XElementImage;
    if (name == "Switch")
        return new XElementSwitch;
    if (name == "Frame")
        return new XElementFrame;
    if (name == "CircularProgressIndicator")
        return new XElementCircularProgress;
    if (name == "NumericIndicator")
        return new XElementNumeric;
    if (name == "NumericDateTimeIndicator")
        return new XElementNumericDateTime;
    if (name == "DigitalClock")
        return new XElementDigitalClock;
    return nullptr;
}

// Connector, shape and table also answer to a short name. Images do not: plain "Image" is a gauge
// element, XElementImage, and only "DiagramImage" gives the diagram one.
CKTVisualInfo::XElement* CKTVisualInfo::CreateDiagramElementByName(const CString& name)
{
    if (name == "DiagramConnector" || name == "Connector")
        return new XElementDiagramConnector;
    if (name == "DiagramConnectorShelf")
        return new XElementDiagramConnectorShelf;
    if (name == "DiagramConnectorElbow")
        return new XElementDiagramConnectorElbow;
    if (name == "DiagramShape" || name == "Shape")
        return new XElementDiagramShape;
    if (name == "DiagramTable" || name == "Table")
        return new XElementDiagramTable;
    if (name == "DiagramImage")
        return new XElementDiagramImage;
    if (name == "DiagramCustom")
        return new XElementDiagramCustom;
    return nullptr;
}

CKTVisualInfo::XElement* CKTVisualInfo::CreateControlElementByName(const CString& name)
{
    if (name == "ControlHost")
        return new XElementControlHost;
    if (name == "ControlEdit")
        return new XElementControlEdit;
    if (name == "ControlGrid")
        return new XElementControlGrid;
    return nullptr;
}

// Works as CreateElement does, but with the data name tag and its own set of kinds. No cast is
// needed, as CreateDataByName already returns XData.
CKTVisualInfo::XData* CKTVisualInfo::CreateData(const CString& text)
{
    return CreateFromText<XData>(text, kTagDataName, CreateDataByName);
}

CKTVisualInfo::XData* CKTVisualInfo::CreateDataByName(const CString& name)
{
    if (name == "PointerCircular")
        return new XCircularPointer;
    if (name == "PointerKnob")
        return new XKnobPointer;
    if (name == "PointerLinear")
        return new XLinearPointer;
    if (name == "DataDiagramText")
        return new XDiagramTextData;
    return nullptr;
}

// Tree map data has its kind under "NAME" rather than kTagDataName, and its kinds are not known to
// CreateData, so the two functions cannot replace each other.
CKTVisualInfo::XTreeMapData* CKTVisualInfo::CreateTreeMapData(const CString& text)
{
    return CreateFromText<XTreeMapData>(text, "NAME", CreateTreeMapDataByName);
}

CKTVisualInfo::XTreeMapData* CKTVisualInfo::CreateTreeMapDataByName(const CString& name)
{
    if (name == "TreeMapNode")
        return new XTreeMapNode;
    if (name == "TreeMapGroup")
        return new XTreeMapGroup;
    return nullptr;
}
