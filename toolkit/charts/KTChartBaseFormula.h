// A formula that gives a series its curve: which series shows it (the
// parent) and which series it reads (the inputs; neither is owned).
#pragma once

#include <afx.h>

#include <cstdint>
#include <vector>

class CKTChartSeries;

class CKTChartBaseFormula : public CObject {
    DECLARE_DYNAMIC(CKTChartBaseFormula)

public:
    CKTChartBaseFormula() = default;
    ~CKTChartBaseFormula() override = default;
    CKTChartBaseFormula(const CKTChartBaseFormula&) = delete;
    CKTChartBaseFormula& operator=(const CKTChartBaseFormula&) = delete;

    virtual void Calculate() = 0;
    virtual BOOL HasCurvePoints() const { return FALSE; }
    virtual int GetInputSeriesCount() const { return static_cast<int>(m_arInputSeries.size()); }
    virtual CKTChartSeries* GetInputSeries(int index) const;
    virtual int FindInputSeries(const CKTChartSeries* series) const;
    virtual void CopyFrom(const CKTChartBaseFormula& source);
    void AddInputSeries(CKTChartSeries* series);
    // The inputs become this series alone (none for null).
    void SetInputSeries(CKTChartSeries* series);
    // Takes a series out of the inputs (it is going away).
    void RemoveInputSeries(const CKTChartSeries* series);
    // Reads another series where it read one (a series replaced by a new kind).
    void ReplaceInputSeries(const CKTChartSeries* series, CKTChartSeries* replacement);

    CKTChartSeries* m_pParentSeries = nullptr;
    int64_t m_nUserValue = 0;

protected:
    std::vector<CKTChartSeries*> m_arInputSeries;
};
