#include "toolkit/graphics/svg/KTSVGLine.h"

IMPLEMENT_DYNCREATE(CKTSVGLine, CKTSVGBase)

CKTRect CKTSVGLine::GetBounds()
{
    return CKTRect(m_position.x, m_end.x, m_position.y, m_end.y);
}

void CKTSVGLine::CopyFrom(const CKTSVGBase& other)
{
    CKTSVGBase::CopyFrom(other);
    const auto* line = dynamic_cast<const CKTSVGLine*>(&other);
    if (line != nullptr && line != this) m_end = line->m_end;
}
