#include "toolkit/graphics/svg/KTSVGEllipse.h"

IMPLEMENT_DYNCREATE(CKTSVGEllipse, CKTSVGBase)

CKTRect CKTSVGEllipse::GetBounds()
{
    return CKTRect(m_position.x - m_radiusX, m_position.x + m_radiusX, m_position.y - m_radiusY,
                   m_position.y + m_radiusY);
}

CKTGeometry* CKTSVGEllipse::CreateGeometry()
{
    CKTEllipse ellipse;
    ellipse.centre = m_position;
    ellipse.radiusX = m_radiusX;
    ellipse.radiusY = m_radiusY;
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
