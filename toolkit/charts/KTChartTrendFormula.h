// A least-squares trend line over the points of the first input series:
// linear, exponential, logarithmic, polynomial (degree 1..6) or power,
// with its equation text, sampled about once per pixel of the horizontal
// axis into screen points.
#pragma once

#include <vector>

#include "toolkit/charts/KTChartBaseFormula.h"
#include "toolkit/charts/KTChartValue.h"
#include "toolkit/core/KTPointsArray.h"

class CKTChartTrendFormula : public CKTChartBaseFormula {
    DECLARE_DYNCREATE(CKTChartTrendFormula)

public:
    enum TrendType { kNone = -1, kLinear = 0, kExponential = 1, kLogarithmic = 2, kPolynomial = 3, kPower = 4 };

    CKTChartTrendFormula() = default;

    void Calculate() override;
    BOOL HasCurvePoints() const override { return TRUE; }
    void CopyFrom(const CKTChartBaseFormula& source) override;
    virtual CString GetFormulaText() const;
    // A hook: TRUE when it supplies the value at x.
    virtual BOOL OnCalculateYValue(double /*x*/, CKTChartValue& /*value*/) const { return FALSE; }
    virtual void CalculateCoefficients();
    virtual CKTChartValue CalculateYValue(double x) const;

    void GetRange(double& minimum, double& maximum) const;
    void SetCoefficients(const std::vector<double>& coefficients) { m_arCoefficients = coefficients; }
    const std::vector<double>& GetCoefficients() const { return m_arCoefficients; }
    const CKTPointsArray& GetCurvePoints() const { return m_arCurvePoints; }
    void ClearCurvePoints() { m_arCurvePoints.RemoveAll(); }

    int m_nType = kNone;
    double m_dblRangeMin = 0.0;
    double m_dblRangeMax = 0.0;
    int m_nPolynomialOrder = 2;

protected:
    struct Sample {
        double x;
        double y;
    };
    // The input points as (x, y); FALSE without an input series.
    BOOL GatherSamples(std::vector<Sample>& samples) const;
    void CalculateLinear(const std::vector<Sample>& samples);
    void CalculateLogarithmic(const std::vector<Sample>& samples);
    void CalculateExponential(const std::vector<Sample>& samples);
    void CalculatePower(const std::vector<Sample>& samples);
    void CalculatePolynomial(const std::vector<Sample>& samples);

    std::vector<double> m_arCoefficients;
    CKTPointsArray m_arCurvePoints;

private:
    void AppendCurvePoint(double x, const CKTChartValue& value);
};
