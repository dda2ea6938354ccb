#include "toolkit/graphics/svg/KTSVGMarker.h"

IMPLEMENT_DYNCREATE(CKTSVGMarker, CKTSVGViewBox)

void CKTSVGMarker::CopyFrom(const CKTSVGBase& other)
{
    CKTSVGViewBox::CopyFrom(other);
    const auto* marker = dynamic_cast<const CKTSVGMarker*>(&other);
    if (marker == nullptr || marker == this) return;
    m_markerWidth = marker->m_markerWidth;
    m_markerHeight = marker->m_markerHeight;
}
