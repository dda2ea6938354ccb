// The chart's tooltips by what lies under the mouse, and its accessible
// name and role.
#include "platform/res/Resource.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartObject.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/core/KTAccessibility.h"

namespace {

constexpr UINT kAxisNameTip = 17215;   // "Axis Name: %s"
constexpr UINT kAxisValueTip = 17240;  // "Value: %s"
constexpr int kTipMaxResource = 256;
constexpr int kTipDataPoint = 0x200;
constexpr int kTipChartObject = 0x4000;
constexpr int kTipDataTable = 0x10000;
constexpr int kTipSeries = 0x20000;
constexpr LONG kTipRoleChart = 17;

// A toolkit string with one %s, filled; the text alone when the string is missing.
CString FormatTip(UINT id, const CString& text)
{
    // Zero filled, so a string that fails to load reads as empty and ends in the plain-text return
    // below.
    char buffer[kTipMaxResource] = {};
    LoadStringA(GetResourceModule("toolkit"), id, buffer, kTipMaxResource);
    CString format(buffer);
    // The loaded string serves as the format for one argument, so it must contain %s. With "Value:
    // %s" and the text 12 the result is "Value: 12".
    if (format.Find("%s") < 0) return text;
    CString result;
    result.Format(format, static_cast<LPCSTR>(text));
    return result;
}

}  // namespace

// TRUE does not promise a text: a hit on nothing useful, or on a logarithmic axis, returns TRUE
// with both strings empty. The two early FALSE returns leave the caller's strings untouched.
BOOL CKTChartVisualObject::GetToolTip(const CKTPoint& point, CString& text, CString& description)
{
    if (m_dwTooltipHitMask == 0) return FALSE;
    if (IsChart3D() && m_pDiagram3D != nullptr && !m_pDiagram3D->GetLastMousePoint().IsNoPoint()) return FALSE;
    DAVIChartHitInfo hit;
    HitTestWithMask(point, &hit, m_dwTooltipHitMask);
    text.Empty();
    description.Empty();
    switch (hit.m_hitType) {
    case DAVIChartHitInfo::kHitAxis: {
        const CKTChartAxis* axis = GetChartAxis(hit.m_nIndex1);
        if (axis == nullptr || axis->IsLogScale()) break;
        CString label;
        axis->GetDisplayedLabel(axis->ValueFromPoint(point), label);
        text = FormatTip(kAxisNameTip, axis->m_strAxisName);
        description = FormatTip(kAxisValueTip, label);
        break;
    }
    case kTipDataPoint:
    case kTipDataTable:
    case kTipSeries: {
        const CKTChartSeries* series = SeriesAt(hit.m_nIndex1);
        // m_nIndex1 picks the series and m_nIndex2 the point; a negative point index is accepted
        // only for a hit on the series as a whole.
        if (series == nullptr || (hit.m_nIndex2 < 0 && hit.m_hitType != kTipSeries)) break;
        // A data table hit also accepts a hidden series whose legend is visible, as long as the
        // series is enabled.
        if (hit.m_hitType == kTipDataTable) {
            if (!(series->IsShown() || series->m_bLegendVisible) || !series->m_bEnabled) break;
        } else if (!series->IsShown()) {
            break;
        }
        const BOOL answered = series->GetTooltip(hit.m_nIndex2, text, description);
        // A single space keeps the text from being empty when the series answered without one; a
        // data table hit keeps the empty text.
        if (answered && text.IsEmpty() && hit.m_hitType != kTipDataTable) text = " ";
        return answered;
    }
    case kTipChartObject: {
        // The cast is unchecked and relies on this hit type carrying a CKTChartObject.
        auto* object = static_cast<CKTChartObject*>(hit.m_pObject);
        if (object != nullptr) object->GetToolTip(text, description);
        break;
    }
    // Labels 100 and 500 at the two ends of the break give the description "100 - 500".
    case DAVIChartHitInfo::kHitScaleBreak: {
        const CKTChartAxis* axis = GetChartAxis(hit.m_nIndex1);
        if (axis == nullptr) break;
        CString from, to;
        axis->GetDisplayedLabel(hit.m_dblValue1, from);
        axis->GetDisplayedLabel(hit.m_dblValue2, to);
        text = "Axis Scale Break";
        description.Format("%s - %s", static_cast<LPCSTR>(from), static_cast<LPCSTR>(to));
        break;
    }
    default: break;
    }
    return TRUE;
}

// Answers for the chart itself only; another child id gets S_FALSE and a null name. The title
// comes first, then the object's name, then a fixed word, so the text is not empty.
HRESULT CKTChartVisualObject::get_accName(VARIANT child, BSTR* name)
{
    if (name == nullptr) return E_INVALIDARG;
    *name = nullptr;
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return S_FALSE;
    CString text = m_strChartTitle;
    if (text.IsEmpty()) text = GetName();
    if (text.IsEmpty()) text = "ChartControl";
    return KTAccessibleText(text, name);
}

HRESULT CKTChartVisualObject::get_accRole(VARIANT child, VARIANT* role)
{
    const HRESULT result = CKTBaseVisualObject::get_accRole(child, role);
    // The role is replaced only on S_OK; other results of the base class pass through with its
    // output unchanged.
    if (result == S_OK) role->lVal = kTipRoleChart;
    return result;
}
