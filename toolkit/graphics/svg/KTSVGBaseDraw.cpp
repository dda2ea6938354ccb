// CKTSVGBase: what every element shares when drawn: paint order and markers.
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/graphics/svg/KTSVGBase.h"
#include "toolkit/graphics/svg/KTSVGMarker.h"
#include "toolkit/graphics/svg/SvgPaintScope.h"

// Supplies the drawing steps elements share: fill and stroke painted in the resolved order within
// one paint scope, and the start and end markers looked up by id from the root.
int CKTSVGBase::Draw(CKTGraphicsManager&)
{
    return 1;
}

void CKTSVGBase::DrawPainted(CKTGraphicsManager& manager, const PaintCall& fill, const PaintCall& stroke)
{
    const KTSvgPaintScope scope(*this, manager);
    // The indexes are positions in the stored order: "sfm" gives stroke 0 and fill 1, so the
    // stroke goes underneath. With no order set, fill 0 and stroke 1 put the fill first.
    if (GetStrokeOrderIndex() < GetFillOrderIndex()) {
        stroke(scope);
        fill(scope);
    } else {
        fill(scope);
        stroke(scope);
    }
}

BOOL CKTSVGBase::DrawMarkers(CKTGraphicsManager& manager)
{
    BOOL drawn = FALSE;
    const struct {
        const CString& id;
        const CKTPoint& point;
        double angle;
    } ends[] = {{m_startMarker, m_startMarkerPoint, m_startMarkerAngle}, {m_endMarker, m_endMarkerPoint, m_endMarkerAngle}};
    for (const auto& end : ends) {
        if (end.id.IsEmpty()) continue;
        auto* marker = dynamic_cast<CKTSVGMarker*>(GetRoot()->FindById(end.id, FALSE));
        // Skips an id that names no marker, and a marker that names itself.
        if (marker == nullptr || marker == this) continue;
        if (marker->DrawAt(manager, end.point, end.angle)) drawn = TRUE;
    }
    return drawn;
}
