/*
 * Turns path data into figures and draws them through a geometry built on demand. The node
 * constructor and SetPathData both end in ParseWithMarkers, which also places the marker anchors.
 * The cached geometry refers to the figures without owning them, so code that replaces the figures
 * must drop that geometry first. Bounds are measured from the same geometry and cached separately.
 */
#include "toolkit/graphics/svg/KTSVGPath.h"

#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/graphics/svg/SvgPaintScope.h"

#include "toolkit/graphics/svg/KTSVGPolygon.h"
#include "toolkit/graphics/xml/KTXmlNode.h"

IMPLEMENT_DYNCREATE(CKTSVGPath, CKTSVGBase)

CKTSVGPath::~CKTSVGPath()
{
    // The group goes first because it points at the figures; the other order would leave it with
    // dangling pointers while it is destroyed.
    m_cachedGeometry.reset();
    m_figures.clear();
}

// Leaves the caches alone, so passing m_figures suits an element with nothing cached yet, as in
// the constructor. SetPathData is the way to replace figures later.
BOOL CKTSVGPath::ReadPathData(CKTXmlNode& node, const CString& name, KTSvgFigures& figures, CStringArray* messages)
{
    return ParseWithMarkers(node.GetAttributeText(name), figures, messages);
}

BOOL CKTSVGPath::SetPathData(const CString& text, CStringArray* messages)
{
    m_cachedGeometry.reset();
    m_cachedBounds = CKTRect();
    return ParseWithMarkers(text, m_figures, messages);
}

// Reads path data and keeps the anchor and angle of each marker the path has.
BOOL CKTSVGPath::ParseWithMarkers(const CString& text, KTSvgFigures& figures, CStringArray* messages)
{
    KTSvgPathMarkers markers;
    markers.wantStart = m_startMarker.IsEmpty() ? FALSE : TRUE;
    markers.wantEnd = m_endMarker.IsEmpty() ? FALSE : TRUE;
    const BOOL read = SvgReadPathData(text, figures, messages, markers);
    // The anchors are taken over whatever the read returned; a marker that is not referenced keeps
    // its old values.
    if (markers.wantStart) {
        m_startMarkerPoint = markers.startPoint;
        m_startMarkerAngle = markers.startAngle;
    }
    if (markers.wantEnd) {
        m_endMarkerPoint = markers.endPoint;
        m_endMarkerAngle = markers.endAngle;
    }
    return read;
}

CKTRect CKTSVGPath::GetBounds()
{
    // All four sides at zero stand for not measured yet, so a path whose bounds really are zero is
    // measured again on each call.
    if (SvgIsNullRect(m_cachedBounds)) m_cachedBounds = SvgFlattenedBounds(GetGeometry());
    return m_cachedBounds;
}

CKTGeometry* CKTSVGPath::CreateGeometry()
{
    if (m_figures.empty()) return nullptr;
    // The caller owns the group but not the figures in it, so the group must not outlive them.
    auto* group = new CKTGeometryGroup;
    for (const auto& figure : m_figures) group->AddGeometry(figure.get());
    group->SetWindingFill(IsNonZeroFillRule());
    return group;
}

CKTGeometry* CKTSVGPath::GetGeometry()
{
    // A null result is not remembered: without figures the next call tries again.
    if (m_cachedGeometry == nullptr) m_cachedGeometry.reset(CreateGeometry());
    return m_cachedGeometry.get();
}

void CKTSVGPath::CopyFrom(const CKTSVGBase& other)
{
    CKTSVGBase::CopyFrom(other);
    const auto* path = dynamic_cast<const CKTSVGPath*>(&other);
    if (path == nullptr || path == this) return;
    // The figures are copied one by one and the geometry is dropped, to be rebuilt over the
    // copies. Sharing the other path's group would tie this element to figures it does not own.
    // The bounds can be taken over because the figures are equal.
    m_cachedGeometry.reset();
    m_figures.clear();
    for (const auto& figure : path->m_figures) {
        auto copy = std::make_unique<CKTComplexGeometry>();
        copy->CopyFrom(*figure);
        m_figures.push_back(std::move(copy));
    }
    m_cachedBounds = path->m_cachedBounds;
}

CKTSVGPath::CKTSVGPath(CKTSVGBase* parent, CKTXmlNode& node)
{
    m_parent = parent;
    m_elementName = "path";
    // Must come before the path data, since ParseWithMarkers asks which markers the element has.
    ReadStyleAttributes(node, FALSE);
    ReadPathData(node, "d", m_figures, parent != nullptr ? parent->GetMessageList() : nullptr);
}

int CKTSVGPath::Draw(CKTGraphicsManager& manager)
{
    CKTGeometry* geometry = GetGeometry();
    // A path without figures draws no markers either.
    if (geometry == nullptr) return 0;
    DrawPainted(
        manager, [geometry](const KTSvgPaintScope& s) { s.Manager().FillGeometry(*geometry, s.Fill()); },
        [geometry](const KTSvgPaintScope& s) { s.Manager().DrawGeometry(*geometry, s.Stroke(), s.Width(), s.Style()); });
    DrawMarkers(manager);
    return 1;
}
