// The horizontal axis: a category axis (labels are category names or
// point numbers) unless its series bring X values of their own.
#pragma once

#include "toolkit/charts/KTChartAxis.h"

class CKTChartAxisX : public CKTChartAxis {
    DECLARE_DYNCREATE(CKTChartAxisX)

public:
    CKTChartAxisX();
    CKTChartAxisX(int axisID, int defaultPosition, CKTChartVisualObject* chart);

    void CommonInit() override;
    void Reset() override;
    int GetDimension() const override { return 1; }
    BOOL UsesNumericValues() const override { return m_bUsesXValues; }
    BOOL IsLogScale() const override { return m_bLogScale && UsesNumericValues() && !m_bFormatAsDate; }
    void GetDisplayedLabel(double value, CString& text) const override;
    CKTChartAxis* GetPerpendicularAxis() const override;
    CKTChartAxis* GetOppositeAxis() const override;
    void GetPerpendicularAxes(CKTChartAxis*& first, CKTChartAxis*& second) const override;
    // Without X values of its own and not only formula series.
    BOOL CanShowDataBetweenTickMarks() const override { return !m_bUsesXValues && !m_bOnlyFormulaSeries; }
    // In data-table mode, or when asked on a pure category axis.
    BOOL IsDisplayDataBetweenTickMarks() const override;
    BOOL CalcMinMaxValues() override;
    // Categories are one unit apart; value axes use the common scale.
    void CalcMajorMinorUnits(CDC* dc, int unitsToDisplay = -1) override;
    int GetNumberOfUnitsToDisplay(int unitsToDisplay) override;
    // Whether the series on the axis bring X values of their own, and
    // whether all of them are computed (formula or virtual series).
    void UpdateXValuesState();
    // Values that are dates: the unit comes from the smallest X distance.
    BOOL IsDateTimeAxis() const;
    BOOL AreCategoriesScaled() const { return m_bCategoriesScaled; }

    // The largest point count of the series on the axis, from the last data range.
    int GetCategoryCount() const { return m_nMaxPointCount; }

    CStringArray m_arCategories;  // label n shows element n - 1

protected:
    // A shown series that draws along this axis.
    virtual BOOL IsOnAxis(const CKTChartSeries* series) const;
    // Updates the X-values state and presets the range a pass starts from.
    void PresetRange();
    // The maximum grows to the bound unless it is fixed.
    void RaiseMaximum(double bound);
    void CalcDateTimeUnits(CDC* dc, int unitsToDisplay);
    void CalcCategoryUnits(CDC* dc, int unitsToDisplay);

    int m_nMaxPointCount = 0;
    BOOL m_bUsesXValues = 0;
    BOOL m_bOnlyFormulaSeries = 0;
    BOOL m_bCategoriesScaled = 0;
};
