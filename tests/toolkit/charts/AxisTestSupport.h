// Axes for the tests: a value axis whose data range, length and scale the
// test sets, and that measures labels as 7 pixels per character, 12 high.
#pragma once

#include "toolkit/charts/KTChartAxisX.h"
#include "toolkit/charts/KTChartAxisY.h"
#include "toolkit/charts/KTChartVisualObject.h"

class TestValueAxis : public CKTChartAxisY {
public:
    explicit TestValueAxis(int id = 0) : CKTChartAxisY(id, 0, nullptr) {}

    void SetLength(double pixels)
    {
        m_ptAxisStart = CKTPoint(0.0, pixels);
        m_ptAxisEnd = CKTPoint(0.0, 0.0);
    }
    void SetPoints(double start, double end)
    {
        m_ptAxisStart = IsVertical() ? CKTPoint(10.0, start) : CKTPoint(start, 310.0);
        m_ptAxisEnd = IsVertical() ? CKTPoint(10.0, end) : CKTPoint(end, 310.0);
    }
    void SetRange(double minimum, double maximum) { SetDataRange(minimum, maximum); }
    void SetScale(double major, double minor)
    {
        m_dblMajorUnit = major;
        m_dblMinorUnit = minor;
        m_bScaleComputed = 1;
    }
    void SetDisplayed(double low, double high)
    {
        m_dblMinDisplayedValue = low;
        m_dblMaxDisplayedValue = high;
    }
    CKTSize LinearLabelSize() const { return CalcLinearLabelSize(nullptr); }
    CKTSize LogLabelSize() const { return CalcLogLabelSize(nullptr); }

    CKTSize MeasureLabel(CDC*, double, const CString& text) const override
    {
        ++m_measured;
        return CKTSize(7.0 * text.GetLength(), 12.0);
    }
    mutable int m_measured = 0;
};

class TestCategoryAxis : public CKTChartAxisX {
public:
    TestCategoryAxis() : CKTChartAxisX(2, 1, nullptr) {}
};

// A chart whose hook gives every axis the data range the test sets.
class CustomRangeChart : public CKTChartVisualObject {
public:
    BOOL OnGetMinMaxValues(CKTChartAxis*, double& minimum, double& maximum) override
    {
        minimum = m_low;
        maximum = m_high;
        return TRUE;
    }
    double m_low = 0.0, m_high = 0.0;
};
