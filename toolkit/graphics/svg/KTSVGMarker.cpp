/*
 * Draws a marker's content at a point and angle supplied by the caller. DrawAt stacks the
 * placement and the marker's own transforms on the manager, runs the inherited drawing and unwinds
 * the stack. A guard object surrounds this: m_drawing stops a marker from entering itself, while
 * the root document keeps its own count through BeginMarker and EndMarker.
 */
#include "toolkit/graphics/svg/KTSVGMarker.h"

#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/graphics/svg/KTSVG.h"
#include "toolkit/graphics/svg/SvgValues.h"
#include "toolkit/graphics/xml/KTXmlNode.h"

IMPLEMENT_DYNCREATE(CKTSVGMarker, CKTSVGViewBox)

void CKTSVGMarker::CopyFrom(const CKTSVGBase& other)
{
    CKTSVGViewBox::CopyFrom(other);
    // m_drawing is left out of the copy, since it describes a drawing in progress on one object.
    const auto* marker = dynamic_cast<const CKTSVGMarker*>(&other);
    if (marker == nullptr || marker == this) return;
    m_markerWidth = marker->m_markerWidth;
    m_markerHeight = marker->m_markerHeight;
}

CKTSVGMarker::CKTSVGMarker(CKTSVGBase* parent, CKTXmlNode& node) : CKTSVGViewBox(parent, node)
{
    m_elementName = "marker";
    m_position.x = ReadLength(node, "refX", TRUE, FALSE, 0);
    m_position.y = ReadLength(node, "refY", FALSE, FALSE, 0);
    m_markerWidth = ReadLength(node, "markerWidth", TRUE, TRUE, 0);
    m_markerHeight = ReadLength(node, "markerHeight", FALSE, TRUE, 0);
}

namespace {

// A marker being drawn: marked on the marker and counted by its document.
class SvgMarkerDrawing {
public:
    SvgMarkerDrawing(int& drawing, CKTSVG* document) : m_drawing(drawing), m_document(document)
    {
        // The flag is tested first, so a re-entered marker does not reach BeginMarker. Without a
        // document the flag alone decides.
        m_entered = m_drawing == 0 && (m_document == nullptr || m_document->BeginMarker());
        if (m_entered) m_drawing = 1;
    }
    ~SvgMarkerDrawing()
    {
        // A refused guard changes nothing: the flag still belongs to the outer drawing, and
        // EndMarker must pair with a BeginMarker that succeeded.
        if (!m_entered) return;
        m_drawing = 0;
        if (m_document != nullptr) m_document->EndMarker();
    }
    SvgMarkerDrawing(const SvgMarkerDrawing&) = delete;
    SvgMarkerDrawing& operator=(const SvgMarkerDrawing&) = delete;

    bool Entered() const { return m_entered; }

private:
    int& m_drawing;
    CKTSVG* m_document;
    bool m_entered = false;
};

}  // namespace

BOOL CKTSVGMarker::DrawAt(CKTGraphicsManager& manager, const CKTPoint& point, double angle)
{
    // Named, so that it lives until the function returns and the marker stays flagged during Draw.
    // A root of another type gives a null document.
    const SvgMarkerDrawing drawing(m_drawing, dynamic_cast<CKTSVG*>(GetRoot()));
    if (!drawing.Entered()) return FALSE;
    // The placement goes on the manager, so the marker's own list stays as
    // read and every drawing places it alike.
    std::vector<CKTTransformMatrix> placement;
    CString text;
    // Seventeen significant digits carry a double through the text without loss.
    text.Format("translate(%.17g,%.17g) rotate(%.17g) translate(%.17g,%.17g)", point.x - m_position.x,
                point.y - m_position.y, angle, -m_markerWidth, -m_markerHeight);
    SvgParseTransformList(text, 1, placement);
    manager.PushTransform();
    // The result tells whether a second level was pushed, and so whether it must be popped before
    // the outer one.
    const BOOL own = ApplyTransforms(manager);
    for (const CKTTransformMatrix& matrix : placement) manager.MultiplyTransform(matrix);
    Draw(manager);
    if (own) manager.PopTransform();
    manager.PopTransform();
    return TRUE;
}
