/*
 * Turns diagram items, connectors and their parts into tag text and back. In the classes that have
 * a base, FromTag takes its own tags and blocks first and hands the reader's buffer to the base,
 * so reading runs from the most derived class down to XElement or XData. ToTag goes the other way:
 * the base appends its items, then the class adds its own to the same string. A value equal to the
 * default passed to the writer is left out, so that default has to match what a new object, or the
 * fallback in FromTag, would give.
 */
#include "toolkit/visual/description/KTVisualInfoDiagrams.h"

#include <algorithm>
#include <memory>

#include "toolkit/visual/description/KTVisualRecordLists.h"
#include "toolkit/visual/description/KTVisualTags.h"

namespace {

constexpr LPCSTR kDiagramTagFill = "FILL_BRUSH";
constexpr LPCSTR kTagOutline = "FILL_OUTLINE";
constexpr LPCSTR kDiagramTagTextFormat = "TEXTFORMAT";

// For brushes whose tag must be present whatever the brush holds: TRUE asks WriteBrush for that,
// while writer.Brush takes no such flag. It appends to the same string as the caller's writer, so
// calls to the two can be mixed in any order.
void WriteAlways(CString& text, LPCSTR tag, const CKTBrush& brush)
{
    CKTTagManager::AppendItem(text, CKTTagManager::WriteBrush(tag, brush, TRUE));
}

}  // namespace

// --- identifiers, anchors, arrows, labels ----------------------------------

BOOL CKTVisualInfo::XDiagramID::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    reader.Integer("VALUE", m_nID);
    reader.Flag("CONNECTOR", m_bConnector);
    return TRUE;
}

// An identifier still at -1 with the connector flag off has nothing to write and leaves the string
// as it was. Callers therefore decide whether an empty block is written.
void CKTVisualInfo::XDiagramID::ToTag(CString& text) const
{
    CKTVisualTagWriter writer(text);
    writer.Integer("VALUE", m_nID, -1);
    writer.Flag("CONNECTOR", m_bConnector, FALSE);
}

BOOL CKTVisualInfo::XDiagramAnchorPoint::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    CString id;
    if (reader.Block("OBJECT_ID", id))
        m_idObject.FromTag(id);
    reader.Integer("CONNECTION_ID", m_nConnectionPort);
    reader.Location("POINT", m_point);
    return TRUE;
}

// An anchor tied to no object yields an empty id, and its block needs no forcing: a reader that
// finds no OBJECT_ID leaves m_idObject at -1.
void CKTVisualInfo::XDiagramAnchorPoint::ToTag(CString& text) const
{
    CKTVisualTagWriter writer(text);
    CString id;
    m_idObject.ToTag(id);
    writer.Block("OBJECT_ID", id);
    writer.Unsigned("CONNECTION_ID", m_nConnectionPort, 0);
    writer.Location("POINT", m_point);
}

BOOL CKTVisualInfo::XDiagramArrow::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    // Ranged returns its result instead of filling a variable, so the shape is assigned even when
    // the tag is missing. The length and width below are only passed in and can keep their start
    // values.
    m_nShape = reader.Ranged("ARROW_TYPE", 0, 8);
    reader.NonNegative("LENGTH", m_dLength);
    reader.NonNegative("WIDTH", m_dWidth);
    reader.Brush(kDiagramTagFill, m_brFill);
    reader.Brush(kTagOutline, m_brOutline);
    return TRUE;
}

void CKTVisualInfo::XDiagramArrow::ToTag(CString& text) const
{
    CKTVisualTagWriter writer(text);
    writer.Integer("ARROW_TYPE", m_nShape, 0);
    // 11.0 and 3.0 repeat the member initialisers. Changing one side alone would make an arrow of
    // the old default size read back with the new one.
    writer.Finite("LENGTH", m_dLength, 11.0);
    writer.Finite("WIDTH", m_dWidth, 3.0);
    writer.Brush(kDiagramTagFill, m_brFill);
    writer.Brush(kTagOutline, m_brOutline);
}

BOOL CKTVisualInfo::XDiagramTextData::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    reader.Text("TEXT_VALUE", m_strText);
    reader.Brush("TEXT_BRUSH", m_brText);
    reader.Format(kDiagramTagTextFormat, m_fmtText);
    return XData::FromTag(reader.GetBuffer());
}

void CKTVisualInfo::XDiagramTextData::ToTag(CString& text) const
{
    XData::ToTag(text);
    CKTVisualTagWriter writer(text);
    writer.Text("TEXT_VALUE", m_strText);
    WriteAlways(text, "TEXT_BRUSH", m_brText);
    writer.Format(kDiagramTagTextFormat, m_fmtText);
}

// --- diagram item ----------------------------------------------------------

CKTVisualInfo::XDiagramElement::XDiagramElement(LPCSTR elementName) : XElement(elementName) {}

CKTVisualInfo::XDiagramElement::~XDiagramElement()
{
    // The item owns its data objects through raw pointers, so they have to be freed here.
    DeleteRecords(m_arDataObjects);
}

BOOL CKTVisualInfo::XDiagramElement::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    reader.Text("CUSTOM_NAME", m_strCustomName);
    reader.Text("CUSTOM_PROPS", m_strCustomProps);
    // An item without an identifier keeps everything else it carries.
    CString id;
    if (reader.Block("ITEM_ID", id))
        m_idItem.FromTag(id);
    CString list;
    if (reader.Block("DATA_OBJECTS", list)) {
        CKTVisualTagReader items(list);
        CStringArray blocks;
        items.List("DATA_OBJECT", blocks);
        for (INT_PTR i = 0; i < blocks.GetSize(); ++i) {
            // CreateData chooses the record type from the block and may give null. Only text
            // labels are kept; another kind is destroyed by the unique_ptr without a report.
            // Nothing clears the array first, so a second read into the same item adds to the
            // labels already there.
            std::unique_ptr<XData> data(CreateData(blocks[i]));
            if (data && data->GetDataName() == "DataDiagramText")
                m_arDataObjects.Add(data.release());
        }
    }
    reader.Brush(kDiagramTagFill, m_brFill);
    reader.Brush(kTagOutline, m_brOutline);
    reader.Brush("SHADOW_BRUSH", m_brShadow);
    reader.NonNegative("THICKNESS", m_dThickness);
    CString stroke;
    if (reader.Block("STROKESTYLE", stroke))
        CKTTagManager::ParseStrokeStyle(stroke, m_StrokeStyle);
    return XElement::FromTag(reader.GetBuffer());
}

void CKTVisualInfo::XDiagramElement::ToTag(CString& text) const
{
    XElement::ToTag(text);
    CKTVisualTagWriter writer(text);
    CString id;
    m_idItem.ToTag(id);
    // TRUE writes the block even if id is empty, which is the case for an item that still has
    // identifier -1.
    writer.Block("ITEM_ID", id, TRUE);
    WriteAlways(text, kDiagramTagFill, m_brFill);
    WriteAlways(text, kTagOutline, m_brOutline);
    writer.Brush("SHADOW_BRUSH", m_brShadow);
    writer.Finite("THICKNESS", m_dThickness, 1.0);
    CKTTagManager::AppendItem(text, CKTTagManager::WriteStrokeStyle("STROKESTYLE", m_StrokeStyle));
    writer.Text("CUSTOM_NAME", m_strCustomName);
    writer.Text("CUSTOM_PROPS", m_strCustomProps);
    WriteRecordList(text, "DATA_OBJECTS", "DATA_OBJECT", m_arDataObjects);
}

BOOL CKTVisualInfo::XElementDiagramShape::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    m_shape = reader.Ranged("SHAPE_TYPE", 0, 9);
    return XDiagramElement::FromTag(reader.GetBuffer());
}

void CKTVisualInfo::XElementDiagramShape::ToTag(CString& text) const
{
    XDiagramElement::ToTag(text);
    // A temporary writer is enough, because it holds no output of its own and appends straight to
    // text.
    CKTVisualTagWriter(text).Integer("SHAPE_TYPE", m_shape, 0);
}

BOOL CKTVisualInfo::XElementDiagramTable::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    reader.Flag("CAPTION", m_bCaption);
    reader.Brush("CAPTION_BRUSH", m_brCaptionFill);
    CStringArray captions;
    reader.List("DATA_CAPTION", captions);
    // Each block found is read into the one caption record, so where several are present a later
    // block overrides the tags it repeats.
    for (INT_PTR i = 0; i < captions.GetSize(); ++i)
        m_dataCaption.FromTag(captions[i]);
    return XElementDiagramShape::FromTag(reader.GetBuffer());
}

void CKTVisualInfo::XElementDiagramTable::ToTag(CString& text) const
{
    XElementDiagramShape::ToTag(text);
    CKTVisualTagWriter writer(text);
    writer.Flag("CAPTION", m_bCaption, FALSE);
    // The caption's brush and text are written even when m_bCaption is off, so switching the
    // caption off does not lose them.
    WriteAlways(text, "CAPTION_BRUSH", m_brCaptionFill);
    CString caption;
    m_dataCaption.ToTag(caption);
    writer.Block("DATA_CAPTION", caption, TRUE);
}

BOOL CKTVisualInfo::XElementDiagramImage::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    CString image;
    if (reader.Block("IMAGE", image))
        m_Image.FromTag(image);
    // The clamp runs only if a number was read: 1.7 becomes 1.0 and -0.2 becomes 0.0, while a
    // missing tag leaves the opacity as it was.
    if (reader.Finite("IMAGE_OPACITY", m_dblOpacity))
        m_dblOpacity = std::clamp(m_dblOpacity, 0.0, 1.0);
    m_AlignHorz = reader.Ranged("ALIGN_HORZ", 0, 3);
    m_AlignVert = reader.Ranged("ALIGN_VERT", 0, 3);
    reader.Flag("ASPECT_RATIO", m_bLockAspectRatio);
    return XDiagramElement::FromTag(reader.GetBuffer());
}

void CKTVisualInfo::XElementDiagramImage::ToTag(CString& text) const
{
    XDiagramElement::ToTag(text);
    CKTVisualTagWriter writer(text);
    CString image;
    m_Image.ToTag(image);
    writer.Block("IMAGE", image);
    writer.Finite("IMAGE_OPACITY", m_dblOpacity, 1.0);
    writer.Integer("ALIGN_HORZ", m_AlignHorz, 0);
    writer.Integer("ALIGN_VERT", m_AlignVert, 0);
    writer.Flag("ASPECT_RATIO", m_bLockAspectRatio, TRUE);
}

// --- connectors ------------------------------------------------------------

CKTVisualInfo::XDiagramElementConnector::XDiagramElementConnector(LPCSTR elementName) : XDiagramElement(elementName)
{
    // Connectors start with an opaque mid-grey outline instead of the plain brush of other items.
    // It holds until FILL_OUTLINE is read or the caller sets another.
    m_brOutline.SetColor(CKTColor::FromColorRef(RGB(128, 128, 128)), 1.0);
}

CKTVisualInfo::XDiagramElementConnector::~XDiagramElementConnector()
{
    DeleteRecords(m_arPoints);
}

BOOL CKTVisualInfo::XDiagramElementConnector::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    ReadRecordList<XDiagramAnchorPoint>(reader, "ANCHORS", "ANCHOR", m_arPoints);
    // The fourth argument is the fallback. It has to stay 1, like the initialiser of m_curveType
    // and the default in ToTag, or a curve type left out on writing would change on reading.
    m_curveType = reader.Ranged("CURVE_TYPE", 0, 1, 1);
    CString arrow;
    // An arrow block holds FILL_BRUSH and FILL_OUTLINE, the same names the item uses for itself.
    // Both arrows are therefore taken before XDiagramElement::FromTag looks for the item's own
    // brushes in the buffer.
    if (reader.Block("START_ARROW", arrow))
        m_arrowBegin.FromTag(arrow);
    if (reader.Block("FINISH_ARROW", arrow))
        m_arrowEnd.FromTag(arrow);
    return XDiagramElement::FromTag(reader.GetBuffer());
}

void CKTVisualInfo::XDiagramElementConnector::ToTag(CString& text) const
{
    XDiagramElement::ToTag(text);
    CKTVisualTagWriter writer(text);
    writer.Integer("CURVE_TYPE", m_curveType, 1);
    CString arrow;
    m_arrowBegin.ToTag(arrow);
    writer.Block("START_ARROW", arrow);
    // ToTag appends, so without this the finish arrow's block would begin with the items of the
    // start arrow.
    arrow.Empty();
    m_arrowEnd.ToTag(arrow);
    writer.Block("FINISH_ARROW", arrow);
    WriteRecordList(text, "ANCHORS", "ANCHOR", m_arPoints);
}

BOOL CKTVisualInfo::XElementDiagramConnectorShelf::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    reader.NonNegative("OFFSET_SHELF", m_dShelfOffset);
    return XDiagramElementConnector::FromTag(reader.GetBuffer());
}

void CKTVisualInfo::XElementDiagramConnectorShelf::ToTag(CString& text) const
{
    XDiagramElementConnector::ToTag(text);
    CKTVisualTagWriter(text).Finite("OFFSET_SHELF", m_dShelfOffset, 10.0);
}

BOOL CKTVisualInfo::XElementDiagramConnectorElbow::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    m_Orientation = reader.Ranged("ORIENTATION", 0, 2);
    // The handle keeps its fractions.
    double x = 0.0, y = 0.0;
    // The handle is stored as a pair, so z is set to 0 and ToTag writes x and y alone. A missing
    // tag gives the point (0, 0, 0).
    reader.ExtentF("RESIZE_HANDLE", x, y);
    m_ptResizeHandle = CKTPoint(x, y, 0.0);
    return XDiagramElementConnector::FromTag(reader.GetBuffer());
}

void CKTVisualInfo::XElementDiagramConnectorElbow::ToTag(CString& text) const
{
    XDiagramElementConnector::ToTag(text);
    CKTVisualTagWriter writer(text);
    writer.Integer("ORIENTATION", m_Orientation, 0);
    writer.ExtentF("RESIZE_HANDLE", m_ptResizeHandle.x, m_ptResizeHandle.y);
}
