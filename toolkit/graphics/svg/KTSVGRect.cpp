/*
 * Reads a rectangle with optional rounded corners, and offers it both as a geometry and as direct
 * drawing. The constructor settles the radii so that both are zero or both are positive. Draw and
 * CreateGeometry rely on the same zero test to choose between the plain and the rounded shape, so
 * the two must be changed together.
 */
#include "toolkit/graphics/svg/KTSVGRect.h"

#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/graphics/svg/SvgPaintScope.h"

#include <algorithm>

#include "toolkit/graphics/xml/KTXmlNode.h"

IMPLEMENT_DYNCREATE(CKTSVGRect, CKTSVGBase)

CKTRect CKTSVGRect::GetBounds()
{
    // CKTRect takes left, right, top, bottom: x 10, y 5, width 30 and height 20 give 10, 40, 5,
    // 25.
    return CKTRect(m_position.x, m_position.x + m_width, m_position.y, m_position.y + m_height);
}

CKTGeometry* CKTSVGRect::CreateGeometry()
{
    const CKTRect rect = GetBounds();
    // The caller owns the geometry returned from either branch.
    if (m_radiusX == 0 && m_radiusY == 0) return new CKTRectangleGeometry(rect);
    CKTRoundedRect rounded;
    rounded.rect = rect;
    rounded.radiusX = m_radiusX;
    rounded.radiusY = m_radiusY;
    return new CKTRoundedRectangleGeometry(rounded);
}

void CKTSVGRect::CopyFrom(const CKTSVGBase& other)
{
    CKTSVGBase::CopyFrom(other);
    const auto* rect = dynamic_cast<const CKTSVGRect*>(&other);
    // Another kind of element, or this one itself, leaves size and radii as they are.
    if (rect == nullptr || rect == this) return;
    m_width = rect->m_width;
    m_height = rect->m_height;
    m_radiusX = rect->m_radiusX;
    m_radiusY = rect->m_radiusY;
}

CKTSVGRect::CKTSVGRect(CKTSVGBase* parent, CKTXmlNode& node)
{
    m_parent = parent;
    m_elementName = "rect";
    ReadStyleAttributes(node, FALSE);
    m_position.x = ReadLength(node, "x", TRUE, FALSE, 0);
    m_position.y = ReadLength(node, "y", FALSE, FALSE, 0);
    m_width = ReadLength(node, "width", TRUE, TRUE, 0);
    m_height = ReadLength(node, "height", FALSE, TRUE, 0);
    // Negative radii become 0 before the next two lines look at them, so they count as not given.
    m_radiusX = std::max(node.ReadNumber("rx", 0), 0.0);
    m_radiusY = std::max(node.ReadNumber("ry", 0), 0.0);
    // One radius stands in for the other: rx 4 without ry gives 4 and 4, and so does rx 4 with ry
    // -1. With both at 0 the corners stay square.
    if (m_radiusX > 0 && m_radiusY == 0) m_radiusY = m_radiusX;
    if (m_radiusY > 0 && m_radiusX == 0) m_radiusX = m_radiusY;
}

int CKTSVGRect::Draw(CKTGraphicsManager& manager)
{
    const CKTRect rect = GetBounds();
    // Plain rectangles go straight to the manager's rectangle calls, without a geometry being
    // allocated.
    if (m_radiusX == 0 && m_radiusY == 0) {
        DrawPainted(
            manager, [&rect](const KTSvgPaintScope& s) { s.Manager().FillRectangle(rect, s.Fill()); },
            [&rect](const KTSvgPaintScope& s) { s.Manager().DrawRectangle(rect, s.Stroke(), s.Width(), s.Style()); });
        return 1;
    }
    CKTRoundedRect rounded;
    rounded.rect = rect;
    rounded.radiusX = m_radiusX;
    rounded.radiusY = m_radiusY;
    DrawPainted(
        manager, [&rounded](const KTSvgPaintScope& s) { s.Manager().FillRoundedRectangle(rounded, s.Fill()); },
        [&rounded](const KTSvgPaintScope& s) {
            s.Manager().DrawRoundedRectangle(rounded, s.Stroke(), s.Width(), s.Style());
        });
    return 1;
}
