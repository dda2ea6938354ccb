/*
 * Holds one data point: its stored values, the values shown in their place, its layout results and
 * the format and linked object it owns. Readers ask GetDisplayValue, which falls back on the
 * stored values while no shown value is set. ShowValuesScaled fills the shown values, and SetValue
 * empties them again, so a changed value is seen at once.
 */
#include "toolkit/charts/KTChartDataPoint.h"

#include <algorithm>

#include "toolkit/charts/DAVIChartFormatSeries.h"

CKTChartDataPoint::CKTChartDataPoint()
{
    Reset();
}

CKTChartDataPoint::CKTChartDataPoint(const CString& label, double x, double y, double size, DWORD_PTR userData,
                                     const DAVIChartFormatSeries* format)
{
    Reset();
    SetValue(x, CHART_VALUE_X);
    SetValue(y, CHART_VALUE_Y);
    SetValue(size, CHART_VALUE_SIZE);
    m_dwUserData = userData;
    InitFormat(format);
    m_strLabel = label;
}

CKTChartDataPoint::CKTChartDataPoint(double value, int component, DWORD_PTR userData,
                                     const DAVIChartFormatSeries* format)
{
    Reset();
    SetValue(value, component);
    m_dwUserData = userData;
    InitFormat(format);
}

CKTChartDataPoint::~CKTChartDataPoint()
{
    delete m_pFormat;
    m_pFormat = nullptr;
    delete m_pLinkedObject;
    m_pLinkedObject = nullptr;
}

void CKTChartDataPoint::InitFormat(const DAVIChartFormatSeries* format)
{
    // Without a format the point has none of its own, and m_pFormat stays null.
    if (format == nullptr) return;
    m_pFormat = new DAVIChartFormatSeries;
    m_pFormat->CopyFrom(*format);
}

void CKTChartDataPoint::SetOwnFormat(const DAVIChartFormatSeries* format)
{
    // The old copy is deleted first, so passing null simply removes the point's own format.
    delete m_pFormat;
    m_pFormat = nullptr;
    InitFormat(format);
}

void CKTChartDataPoint::Reset()
{
    // Only state and layout fields are reset; the values, the format and the linked object are
    // left alone.
    m_bVisible = 1;
    m_dwUserData = 0;
    m_rectLabel = m_rectLegendKey = m_rectLegendLabel = CKTRect();
    m_rectDataLabel = CKTRect();
    m_ptConnectorStart = m_ptConnectorEnd = m_ptLabelAnchor = CKTPoint();
    m_bHasConnector = 0;
    m_nSmartLabelAngle = -1;
    m_dblSmartLabelDistance = 1.7976931348623157e308;
    m_bSmartLabelPlaced = 1;
    m_nExtraValue = 0;
    m_nCustomValue = -1;
}

CKTChartValue CKTChartDataPoint::GetValue(int component) const
{
    // A component the point doesn't have reads as an empty value, so callers needn't check the
    // count.
    if (component < 0 || component >= GetComponentCount()) return CKTChartValue();
    return m_arComponents[component];
}

BOOL CKTChartDataPoint::HasDisplayValues() const
{
    // One filled component is enough to make the shown values count for the whole point.
    return std::any_of(m_arScreenComponents.begin(), m_arScreenComponents.end(),
                       [](const CKTChartValue& v) { return !v.isEmpty; });
}

void CKTChartDataPoint::SetDisplayValue(const CKTChartValue& value, int component)
{
    if (component < 0 || component > kMaxComponent) return;
    // Setting component 2 first makes room for 0 and 1 as well, which stay empty until they are
    // set.
    if (component >= static_cast<int>(m_arScreenComponents.size())) m_arScreenComponents.resize(component + 1);
    m_arScreenComponents[component] = value;
}

CKTChartValue CKTChartDataPoint::GetDisplayValue(int component) const
{
    if (!HasDisplayValues()) return GetValue(component);
    // Once any shown value exists, a missing one reads as empty and not as the stored value.
    if (component < 0 || component >= static_cast<int>(m_arScreenComponents.size())) return CKTChartValue();
    return m_arScreenComponents[component];
}

BOOL CKTChartDataPoint::SetValue(const CKTChartValue& value, int component)
{
    if (component < 0 || component > kMaxComponent) return FALSE;
    if (component >= GetComponentCount()) m_arComponents.resize(component + 1);
    m_arComponents[component] = value;
    // Values shown for an animation belong to the old data; emptying them makes GetDisplayValue
    // return the stored values again.
    for (CKTChartValue& shown : m_arScreenComponents) shown = CKTChartValue();
    return TRUE;
}

void CKTChartDataPoint::SetLinkedObject(CObject* object)
{
    // The point owns the object, so setting the same one again must not delete it.
    if (object == m_pLinkedObject) return;
    delete m_pLinkedObject;
    m_pLinkedObject = object;
}

void CKTChartDataPoint::CopyFrom(const CKTChartDataPoint& source)
{
    // Copying onto itself would empty the screen points below before they were read.
    if (&source == this) return;
    m_arComponents = source.m_arComponents;
    m_arScreenComponents = source.m_arScreenComponents;
    m_dwUserData = source.m_dwUserData;
    m_strText2 = source.m_strText2;
    // The MFC array has no assignment operator, so it is emptied and refilled.
    m_arScreenPoints.RemoveAll();
    m_arScreenPoints.Append(source.m_arScreenPoints);
    m_strText1 = source.m_strText1;
    m_rectDataLabel = source.m_rectDataLabel;
    m_ptConnectorStart = source.m_ptConnectorStart;
    m_ptConnectorEnd = source.m_ptConnectorEnd;
    m_bHasConnector = source.m_bHasConnector;
    m_bVisible = source.m_bVisible;
    m_rectLegendKey = source.m_rectLegendKey;
    m_rectLegendLabel = source.m_rectLegendLabel;
    m_nReserved = source.m_nReserved;
    SetCustomValue(source.GetCustomValue());
    m_nCategoryResource = source.m_nCategoryResource;
    m_nSmartLabelAngle = source.m_nSmartLabelAngle;
    m_dblSmartLabelDistance = source.m_dblSmartLabelDistance;
    m_bSmartLabelPlaced = source.m_bSmartLabelPlaced;
    SetLabel(source.GetLabel());
    if (source.m_pFormat != nullptr) {
        // An existing format object is reused, and the point always gets its own copy, since the
        // destructor deletes it.
        if (m_pFormat == nullptr) m_pFormat = new DAVIChartFormatSeries;
        m_pFormat->CopyFrom(*source.m_pFormat);
    } else {
        delete m_pFormat;
        m_pFormat = nullptr;
    }
    // A 3-D shape belongs to one point: the source's is not shared, and a
    // copy of a point without one holds none.
    if (source.m_pLinkedObject == nullptr) SetLinkedObject(nullptr);
}

BOOL CKTChartDataPoint::IsAllValuesEmpty() const
{
    // A point without any components counts as empty too.
    for (const CKTChartValue& v : m_arComponents) {
        if (!v.isEmpty) return FALSE;
    }
    return TRUE;
}

void CKTChartDataPoint::ShowValuesScaled(double factor, const std::vector<int>& components)
{
    // All components are shown first, because one shown value hides every stored one. With Y 10, X
    // 3 and a factor of 0.5 on Y, the point shows 5 and 3; without this loop X would read as
    // empty.
    for (int c = 0; c < GetComponentCount(); ++c) SetDisplayValue(m_arComponents[c], c);
    for (int c : components) {
        if (c < 0 || c >= GetComponentCount() || m_arComponents[c].isEmpty) continue;
        // The factor applies to the stored value, so repeated calls during an animation don't
        // multiply up.
        SetDisplayValue(CKTChartValue(m_arComponents[c].value * factor), c);
    }
}
