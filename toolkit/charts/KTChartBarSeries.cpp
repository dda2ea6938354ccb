/*
 * Sets up bar series and works out what depends on their neighbours in the chart. Both
 * constructors go through InitBar, which picks defaults and the renderer from the category and
 * type held by the base. SetAxis then orients the attached axes to suit the category.
 * CalcClusterSize and GetBarShape scan the chart's other bar series, so their results hold only
 * while the series, their visibility and their stack groups stay unchanged.
 */
#include "toolkit/charts/KTChartBarSeries.h"

#include <algorithm>
#include <set>

#include "toolkit/charts/KTBarChartImpl.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartVisualObject.h"

IMPLEMENT_DYNCREATE(CKTChartBarSeries, CKTChartSeries)

namespace {

bool IsStackedGrouping(int grouping)
{
    return grouping == 2 || grouping == 3;
}

// Types whose X axis stands upright (horizontal bars).
bool HasVerticalXAxis(int type)
{
    return type == 9 || type == 22 || type == 28 || type == 29;
}

}  // namespace

CKTChartBarSeries::CKTChartBarSeries()
{
    InitBar();
}

CKTChartBarSeries::CKTChartBarSeries(CKTChartVisualObject* chart, int category, int type)
    : CKTChartSeries(chart, category, type)
{
    InitBar();
}

// Reads m_nCategory and m_nType, so it has to run after the base constructor.
void CKTChartBarSeries::InitBar()
{
    m_strDefaultName = "Bar";
    m_bCustomWidth = m_bCustomOffset = FALSE;
    m_nWidthPercent = 50;
    m_nOffsetPercent = 0;
    m_nClusterSize = 0;
    m_nBarShape = kRectangle;
    m_nFillGradientType = GetDefaultFillGradientType();
    m_format.m_dataLabelFormat.m_options.m_labelPosition = m_nType == 1 ? 4 : 3;
    m_format.m_dwLegendContent = static_cast<int>(GetDefaultLegendContent());
    // The depth kinds have their own renderer.
    if (CKTChartVisualObject::IsCategory3D(m_nCategory)) CreateChartImpl(m_nCategory);
    else SetChartImpl(new CKTBarChartImpl);
}

int CKTChartBarSeries::GetDefaultFillGradientType() const
{
    switch (m_nCategory) {
    case 9:
    case 28: return 18;
    case 21: return 2;
    case 22:
    case 29: return 1;
    default: return 17;
    }
}

int CKTChartBarSeries::GetDefaultAnimatedComponent(int style) const
{
    return m_nType == 4 ? CHART_VALUE_SIZE : CKTChartSeries::GetDefaultAnimatedComponent(style);
}

// The angle follows the direction of the X axis: 280 when it is upright, 350 when it is not or
// when no axis is attached yet.
double CKTChartBarSeries::GetDefaultShadowAngle() const
{
    const CKTChartAxis* x = GetAxis(0);
    return x != nullptr && x->IsVertical() ? 280.0 : 350.0;
}

// Any kind of series may be the source; width and offset are taken over only from another bar
// series.
void CKTChartBarSeries::CopyFrom(const CKTChartSeries& source)
{
    CKTChartSeries::CopyFrom(source);
    const auto* bar = dynamic_cast<const CKTChartBarSeries*>(&source);
    if (bar == nullptr || bar == this) return;
    m_bCustomWidth = bar->m_bCustomWidth;
    m_nWidthPercent = bar->m_nWidthPercent;
    m_bCustomOffset = bar->m_bCustomOffset;
    m_nOffsetPercent = bar->m_nOffsetPercent;
}

// The two axes get opposite directions: category 9 makes axis 0 vertical and axis 1 horizontal,
// category 21 the reverse. Detaching with null leaves nothing to orient.
void CKTChartBarSeries::SetAxis(CKTChartAxis* axis, int index)
{
    CKTChartSeries::SetAxis(axis, index);
    if (axis == nullptr) return;
    if (index == 0) axis->SetVertical(HasVerticalXAxis(m_nCategory));
    else if (index == 1) axis->SetVertical(m_nCategory == 8 || m_nCategory == 21);
}

BOOL CKTChartBarSeries::UsesAxis(const CKTChartAxis* axis) const
{
    return axis != nullptr && (GetAxis(0) == axis || GetAxis(1) == axis || GetAxis(2) == axis);
}

// Unstacked series take one place each, stacked ones share a place per stack group: four stacked
// series with group ids 0, 0, 1, 1 give 2, four unstacked ones give 4. Without a chart or X axis
// the old size is kept.
void CKTChartBarSeries::CalcClusterSize()
{
    const CKTChartVisualObject* chart = GetChart();
    const CKTChartAxis* x = GetAxis(0);
    if (chart == nullptr || x == nullptr) return;
    m_nClusterSize = 0;
    const bool stacked = IsStackedGrouping(m_nType);
    std::set<int> groups;
    for (int i = 0; i < chart->GetDataCount(); ++i) {
        const auto* other = dynamic_cast<const CKTChartBarSeries*>(chart->SeriesAt(i));
        if (other == nullptr || !other->IsShown() || !other->IsClustered() || !other->UsesAxis(x)) continue;
        // Stacked and unstacked series are counted apart, so neither kind makes room for the
        // other.
        if (IsStackedGrouping(other->m_nType) != stacked) continue;
        if (stacked) groups.insert(other->m_nStackGroupId);
        else ++m_nClusterSize;
    }
    if (stacked) m_nClusterSize = static_cast<int>(groups.size());
}

// With effective set, a stacked rectangle takes the highest shape number among the shown members
// of its stack group on the same value axis, so the stack does not mix it with another shape. A
// series with a shape of its own keeps it, and type 4 stays rectangular.
int CKTChartBarSeries::GetBarShape(BOOL effective) const
{
    if (!effective) return m_nBarShape;
    if (m_nType == 4) return kRectangle;
    if (!IsStackedGrouping(m_nType) || m_nBarShape != kRectangle || GetChart() == nullptr) return m_nBarShape;
    int shape = m_nBarShape;
    const CKTChartVisualObject* chart = GetChart();
    for (int i = 0; i < chart->GetDataCount(); ++i) {
        const auto* other = dynamic_cast<const CKTChartBarSeries*>(chart->SeriesAt(i));
        if (other == nullptr || other == this || !other->IsShown() || !IsStackedGrouping(other->m_nType)) continue;
        if (other->m_nStackGroupId != m_nStackGroupId || !other->UsesAxis(GetAxis(1))) continue;
        shape = std::max(shape, other->m_nBarShape);
    }
    return shape;
}
