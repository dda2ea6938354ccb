/*
 * Models an ellipse, or a circle as one with equal radii, by the centre in the base's m_position
 * and two radii. Reading fills these fields; bounds, outline and drawing are each worked out from
 * them at call time, so a changed field shows in the next call.
 */
#include "toolkit/graphics/svg/KTSVGEllipse.h"

#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/graphics/svg/SvgPaintScope.h"

#include "toolkit/graphics/xml/KTXmlNode.h"

IMPLEMENT_DYNCREATE(CKTSVGEllipse, CKTSVGBase)

CKTRect CKTSVGEllipse::GetBounds()
{
    // CKTRect takes left, right, top, bottom: centre (50, 40) with radii 20 and 10 gives 30, 70,
    // 30, 50.
    return CKTRect(m_position.x - m_radiusX, m_position.x + m_radiusX, m_position.y - m_radiusY,
                   m_position.y + m_radiusY);
}

CKTGeometry* CKTSVGEllipse::CreateGeometry()
{
    CKTEllipse ellipse;
    ellipse.centre = m_position;
    ellipse.radiusX = m_radiusX;
    ellipse.radiusY = m_radiusY;
    // The caller owns the new geometry.
    return new CKTEllipseGeometry(ellipse);
}

void CKTSVGEllipse::CopyFrom(const CKTSVGBase& other)
{
    CKTSVGBase::CopyFrom(other);
    const auto* ellipse = dynamic_cast<const CKTSVGEllipse*>(&other);
    if (ellipse == nullptr || ellipse == this) return;
    m_radiusX = ellipse->m_radiusX;
    m_radiusY = ellipse->m_radiusY;
}

CKTSVGEllipse::CKTSVGEllipse(CKTSVGBase* parent, CKTXmlNode& node)
{
    m_parent = parent;
    ReadStyleAttributes(node, FALSE);
    m_position.x = ReadLength(node, "cx", TRUE, FALSE, 0);
    m_position.y = ReadLength(node, "cy", FALSE, FALSE, 0);
    const double radius = ReadLength(node, "r", TRUE, TRUE, 0);
    if (radius != 0) {
        m_radiusX = m_radiusY = radius;
        return;
    }
    m_radiusX = ReadLength(node, "rx", TRUE, TRUE, 0);
    m_radiusY = ReadLength(node, "ry", FALSE, TRUE, 0);
}

int CKTSVGEllipse::Draw(CKTGraphicsManager& manager)
{
    CKTEllipse ellipse;
    ellipse.centre = m_position;
    ellipse.radiusX = m_radiusX;
    ellipse.radiusY = m_radiusY;
    // Both callbacks hold the local ellipse by reference, so they must not be kept beyond this
    // call.
    DrawPainted(
        manager, [&ellipse](const KTSvgPaintScope& s) { s.Manager().FillEllipse(ellipse, s.Fill()); },
        [&ellipse](const KTSvgPaintScope& s) { s.Manager().DrawEllipse(ellipse, s.Stroke(), s.Width(), s.Style()); });
    return 1;
}
