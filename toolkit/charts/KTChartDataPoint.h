// One point of a chart series: its value components, its optional own
// look, its label (category), and the screen results the series kinds and
// the chart's layout store on it. It owns its format and its linked object
// (the point's 3-D shape) and is not copyable; CopyFrom copies its state.
#pragma once

#include <vector>

#include "toolkit/charts/KTChartValue.h"
#include "toolkit/core/KTGeometryTypes.h"
#include "toolkit/core/KTPointsArray.h"

struct DAVIChartFormatSeries;

class CKTChartDataPoint {
public:
    // Components beyond this index are refused, not grown into.
    static constexpr int kMaxComponent = 63;

    CKTChartDataPoint();
    // Category label with X, Y and size values (components 1, 0 and 3).
    CKTChartDataPoint(const CString& label, double x, double y, double size, DWORD_PTR userData = 0,
                      const DAVIChartFormatSeries* format = nullptr);
    // One value as the given component.
    CKTChartDataPoint(double value, int component, DWORD_PTR userData = 0,
                      const DAVIChartFormatSeries* format = nullptr);
    CKTChartDataPoint(const CKTChartDataPoint&) = delete;
    CKTChartDataPoint& operator=(const CKTChartDataPoint&) = delete;
    virtual ~CKTChartDataPoint();

    virtual CObject* GetLinkedObject() const { return m_pLinkedObject; }
    virtual const CString& GetLabel() const { return m_strLabel; }
    virtual void SetLabel(const CString& label) { m_strLabel = label; }
    virtual int GetCustomValue() const { return m_nCustomValue; }  // the point's theme colour index
    virtual void SetCustomValue(int value) { m_nCustomValue = value; }
    virtual int GetExtraValue() const { return m_nExtraValue; }     // the point's tag
    void SetExtraValue(int tag) { m_nExtraValue = tag; }

    // A missing component reads as an empty value.
    CKTChartValue GetValue(int component) const;
    // The animated values while any is set, else the stored ones.
    CKTChartValue GetDisplayValue(int component) const;
    // Stores a component (growing with empty values) and clears the
    // animated values; a component outside 0..kMaxComponent is refused.
    BOOL SetValue(const CKTChartValue& value, int component);
    int GetComponentCount() const { return static_cast<int>(m_arComponents.size()); }
    // Whether a display value is set (the values are being animated).
    BOOL HasDisplayValues() const;
    // Whether no stored component holds a value.
    BOOL IsAllValuesEmpty() const;
    // Shows the stored values with the listed components (those that hold
    // a value) times factor.
    void ShowValuesScaled(double factor, const std::vector<int>& components);
    // Sets a display value (growing with empty values).
    void SetDisplayValue(const CKTChartValue& value, int component);
    void ClearDisplayValues() { m_arScreenComponents.clear(); }
    const std::vector<CKTChartValue>& GetValues() const { return m_arComponents; }
    // Takes ownership of a 3-D shape (the previous one is deleted).
    void SetLinkedObject(CObject* object);
    const DAVIChartFormatSeries* GetFormat() const { return m_pFormat; }
    // Replaces the own format by a copy of the given one (null: none).
    void SetOwnFormat(const DAVIChartFormatSeries* format);
    void CopyFrom(const CKTChartDataPoint& source);
    void Reset();

    CKTRect m_rectLabel;           // the point's screen rectangle
    CString m_strText1;            // custom data label text
    BOOL m_bVisible = 1;           // has its own legend entry when the series lists points
    CString m_strText2;            // custom legend text
    CKTRect m_rectLegendKey;
    CKTRect m_rectLegendLabel;
    DWORD_PTR m_dwUserData = 0;
    int m_nSmartLabelAngle = -1;
    double m_dblSmartLabelDistance = 1.7976931348623157e308;
    BOOL m_bSmartLabelPlaced = 1;
    CKTPointsArray m_arScreenPoints;
    CKTRect m_rectScreenBounds;    // not copied
    // Layout results of the renderers: the data label and its connector.
    CKTRect m_rectDataLabel;
    CKTPoint m_ptConnectorStart;
    CKTPoint m_ptConnectorEnd;
    BOOL m_bHasConnector = 0;      // the renderer placed a leader line (no coordinate means "none")
    CKTPoint m_ptLabelAnchor;      // not copied
    // The category as a string resource of the toolkit (0: the label text).
    UINT m_nCategoryResource = 0;
    BOOL m_bLabelWrapped = 0;      // the data label was wrapped to fit its ratio

private:
    void InitFormat(const DAVIChartFormatSeries* format);

    std::vector<CKTChartValue> m_arComponents;
    std::vector<CKTChartValue> m_arScreenComponents;  // values shown during value animation
    DAVIChartFormatSeries* m_pFormat = nullptr;      // owned; null: the series format applies
    CObject* m_pLinkedObject = nullptr;              // owned
    CString m_strLabel;
    int m_nExtraValue = 0;
    int m_nReserved = 0;
    int m_nCustomValue = -1;
};
