// Depth rows of a 3-D chart and the cube depth they call for.
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

constexpr int kAreaCategory3D = 23;
constexpr int kDeepAreaCategory3D = 24;
constexpr int kSurfaceCategory3D = 25;

BOOL IsStackedType(int type)
{
    return type == 2 || type == 3;
}

}  // namespace

// In automatic mode the first shown series decides alone: null and hidden ones are skipped, and
// the loop never gets past the next. A surface answers FALSE even with a stacked type, because its
// category is tested first.
BOOL CKTChartVisualObject::IsOneDepthRow() const
{
    if (!IsChart3D()) return TRUE;
    if (m_pDiagram3D == nullptr) return TRUE;
    if (m_pDiagram3D->m_depthRowMode == 1) return TRUE;
    if (m_pDiagram3D->m_depthRowMode == 2) return FALSE;
    for (int i = 0; i < GetSeriesCount(TRUE); ++i) {
        const CKTChartSeries* series = SeriesAt(i);
        if (series == nullptr || !series->IsShown()) continue;
        const int category = series->m_nCategory;
        if (category == kSurfaceCategory3D ||
            ((category == kAreaCategory3D || category == kDeepAreaCategory3D) && !IsStackedType(series->m_nType)))
            return FALSE;
        if (IsStackedType(series->m_nType)) return TRUE;
        break;
    }
    // Reached when no series is shown, or when the first shown one is neither stacked nor a
    // surface or area.
    return m_pDiagram3D->m_bOneDepthRow;
}

// Numbers the rows from 0 in series order. If the second of three shown series stacks with the
// first and the third stands alone, they get rows 0, 0 and 1. Hidden series keep the row they had.
void CKTChartVisualObject::AssignDepthRows()
{
    int rows = 0;
    for (int i = 0; i < GetSeriesCount(TRUE); ++i) {
        CKTChartSeries* series = SeriesAt(i);
        if (series == nullptr || !series->IsShown()) continue;
        const CKTChartSeries* shared = nullptr;
        for (int j = 0; j < i && shared == nullptr; ++j) {
            const CKTChartSeries* earlier = SeriesAt(j);
            if (earlier != nullptr && earlier->IsShown() && earlier->GetAxis(2) == series->GetAxis(2) &&
                IsStackedType(series->m_nType) && series->IsStackedWith(earlier))
                shared = earlier;
        }
        // The counter advances only when no row is shared, so the numbers have no gaps.
        series->m_nDepthRow = shared != nullptr ? shared->m_nDepthRow : rows++;
    }
}

void CKTChartVisualObject::SetDiagramThickness(double thickness)
{
    if (m_pDiagram3D == nullptr) return;
    if (!IsOneDepthRow()) {
        int drawn = 0;
        for (int i = 0; i < GetSeriesCount(TRUE); ++i) {
            const CKTChartSeries* series = SeriesAt(i);
            if (series != nullptr && series->IsShown() && series->GetChartImpl() != nullptr) ++drawn;
        }
        // Three drawn series at 0.1 ask for 0.3; with none drawn the product is 0, which
        // SetThickness raises to its minimum.
        thickness *= drawn;
    }
    m_pDiagram3D->SetThickness(thickness);
}
