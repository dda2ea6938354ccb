// The generic 3-D pass of the renderers: the sides of every series' point
// shapes collected, ordered back to front and drawn through the engine.
#include <cmath>
#include <vector>

#include "toolkit/charts/KTBaseChartImpl.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartShape3D.h"
#include "toolkit/charts/KTChartSide3D.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTEngine3D.h"

namespace {

constexpr int kFadeStyle = 3;
// Stands in for a depth ratio of zero or less; in ScaleByDepth it gives 2 * length * 0.5, so the
// length comes back unchanged.
constexpr double kDefaultDepthFactor = 0.5;

// The fade of the chart's first series while it animates; -1: none.
double FadeOpacity(const CKTChartVisualObject* chart)
{
    // The first series that is not null decides alone, since each path below the null test
    // returns. Later series are not asked, even if they are fading.
    for (int i = 0; i < chart->GetDataCount(); ++i) {
        const CKTChartSeries* series = chart->SeriesAt(i);
        if (series == nullptr) continue;
        if (!series->IsAnimating() || series->m_nAnimationStyle != kFadeStyle) return -1.0;
        const double value = series->m_dblAnimationValue;
        // A fade value of 1 or a non-finite one is reported as no fade, so Draw3D leaves the
        // engine's own opacity in force.
        return value == 1.0 || !std::isfinite(value) ? -1.0 : value;
    }
    return -1.0;
}

// Exactly 90 or -90 degrees does not count as beyond. The angle is compared as it comes, so 270
// would count.
bool RotatedBeyondQuarter(const CKTChartDiagram3D* diagram)
{
    const double angle = diagram->GetYRotation();
    return angle < -90.0 || angle > 90.0;
}

}  // namespace

void CKTBaseChartImpl::Collect3DSides(const CKTChartVisualObject* chart, KTChartSideList& back,
                                      KTChartSideList& front)
{
    if (chart == nullptr) return;
    CKTChartDiagram3D* diagram = chart->GetDiagram3D();
    // Walls join the same lists only when the diagram asks for it; they can then be ordered
    // against the series' sides.
    if (diagram != nullptr && diagram->m_bSortWallsWithSeries) diagram->CollectWallSides(back, front);
    for (int i = 0; i < chart->GetDataCount(); ++i) {
        const CKTChartSeries* series = chart->SeriesAt(i);
        if (series == nullptr || !series->IsShown() || series->GetDataPointCount() == 0) continue;
        for (int p = 0; p < series->GetDataPointCount(); ++p) {
            CKTChartShape3D* shape = series->GetDataPointShape3D(p);
            if (shape == nullptr) continue;
            // Each shape is asked twice: FALSE gathers the sides for the back list, TRUE those for
            // the front list. The lists hold plain pointers and own nothing.
            shape->CollectSides(back, FALSE);
            shape->CollectSides(front, TRUE);
        }
    }
}

// The order of the list itself stays as it was: the vector is a local copy without nulls, and what
// Apply works out is kept with the sides, not in their sequence here.
void CKTBaseChartImpl::Sort3DSides(const CKTChartVisualObject* chart, KTChartSideList& sides)
{
    const CKTChartDiagram3D* diagram = chart != nullptr ? chart->GetDiagram3D() : nullptr;
    if (diagram == nullptr) return;
    std::vector<CKTChartSide3D*> list;
    for (POSITION pos = sides.GetHeadPosition(); pos != nullptr;) {
        CKTChartSide3D* side = sides.GetNext(pos);
        if (side != nullptr) list.push_back(side);
    }
    m_sideOrder.Apply(list, RotatedBeyondQuarter(diagram));
}

double CKTBaseChartImpl::ScaleByDepth(const CKTChartVisualObject* chart, double length) const
{
    const CKTChartDiagram3D* diagram = chart != nullptr ? chart->GetDiagram3D() : nullptr;
    if (diagram == nullptr) return 0.0;
    const double ratio = diagram->GetDepthRatio();
    const double f = ratio > 0.0 ? ratio : kDefaultDepthFactor;
    // A ratio of 0.25 gives 1.5 times the length, 0.5 gives the length itself, and 2 gives half of
    // it.
    return f >= 1.0 ? length / f : 2.0 * length * (1.0 - f);
}

namespace {

void DrawSides(KTChartSideList& sides, CKTEngine3D* engine, BOOL fill, BOOL outline)
{
    for (POSITION pos = sides.GetHeadPosition(); pos != nullptr;) {
        CKTChartSide3D* side = sides.GetNext(pos);
        if (side != nullptr) side->Draw(engine, fill, outline);
    }
}

void ResetSides(KTChartSideList& sides, BOOL keepList)
{
    for (POSITION pos = sides.GetHeadPosition(); pos != nullptr;) {
        CKTChartSide3D* side = sides.GetNext(pos);
        if (side != nullptr) side->ResetDrawn(keepList);
    }
}

}  // namespace

// The series serves only to reach the chart. One call draws the sides of all shown series, so
// calling it once per series would repeat the whole chart.
void CKTBaseChartImpl::Draw3D(CKTGraphicsManager*, const CKTRect&, CKTChartSeries* series)
{
    const CKTChartVisualObject* chart = series != nullptr ? series->GetChart() : nullptr;
    CKTChartDiagram3D* diagram = chart != nullptr ? chart->GetDiagram3D() : nullptr;
    CKTEngine3D* engine = diagram != nullptr ? diagram->GetEngine() : nullptr;
    if (engine == nullptr) return;
    const double fade = FadeOpacity(chart);
    m_lstBackSides.RemoveAll();
    m_lstFrontSides.RemoveAll();
    Collect3DSides(chart, m_lstBackSides, m_lstFrontSides);
    const BOOL translucent = chart->m_dblThemeOpacity < 1.0;
    // Translucent series show their far sides too.
    if ((translucent && diagram->m_bDrawTranslucentBackSides) || IsSingleSideList()) {
        // Appends the back list's pointers and leaves that list intact. This has to happen before
        // sorting, so that far and near sides are compared with each other.
        m_lstFrontSides.AddTail(&m_lstBackSides);
    }

    // The software branch changes the opacity side by side, so the value found here is kept and
    // put back after drawing.
    const double found = engine->GetOpacity();
    if (engine->GetEngineType() == CKTEngine3D::kSoftware) {
        Sort3DSides(chart, m_lstFrontSides);
        for (POSITION pos = m_lstFrontSides.GetHeadPosition(); pos != nullptr;) {
            CKTChartSide3D* side = m_lstFrontSides.GetNext(pos);
            if (side == nullptr) continue;
            // Only the series' sides fade; wall sides keep the opacity the engine had on entry.
            engine->SetOpacity(fade >= 0.0 && !side->m_bWallSide ? fade : found);
            side->Draw(engine, TRUE, TRUE);
        }
    } else if (translucent || diagram->m_bSortWallsWithSeries) {
        // A depth-testing engine still needs the order for blending and for
        // walls that draw their lines over themselves.
        Sort3DSides(chart, m_lstFrontSides);
        DrawSides(m_lstFrontSides, engine, TRUE, TRUE);
    } else {
        // Depth testing alone: fills first, then the outlines over them.
        DrawSides(m_lstFrontSides, engine, TRUE, FALSE);
        // The outline pass visits the same sides again, so their drawn state is reset in between.
        // The call after that pass passes FALSE instead, to end the drawing.
        ResetSides(m_lstFrontSides, TRUE);
        DrawSides(m_lstFrontSides, engine, FALSE, TRUE);
        ResetSides(m_lstFrontSides, FALSE);
    }
    engine->SetOpacity(found);
    // Nothing keeps pointing into shapes that a later change may delete.
    ResetSides(m_lstFrontSides, FALSE);
    m_lstBackSides.RemoveAll();
    m_lstFrontSides.RemoveAll();
}
