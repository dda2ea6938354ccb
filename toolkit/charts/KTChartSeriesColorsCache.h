// Colour sets for any number of series, generated from a theme's base
// sets: series i takes base set i mod n made darker by (i / n) × step.
// Generated sets live until the next Build.
#pragma once

#include <afx.h>

#include "platform/mfc/Array.h"

struct DAVISeriesColors;

class CKTChartSeriesColorsCache {
public:
    static constexpr int kBaseSetCount = 5;
    // Colour indexes beyond this are refused, not grown into.
    static constexpr int kMaxColorIndex = 4096;

    CKTChartSeriesColorsCache() = default;
    ~CKTChartSeriesColorsCache();
    CKTChartSeriesColorsCache(const CKTChartSeriesColorsCache&) = delete;
    CKTChartSeriesColorsCache& operator=(const CKTChartSeriesColorsCache&) = delete;

    // Clones the base sets up to the first empty one.
    void Build(const DAVISeriesColors baseSets[kBaseSetCount], double step);
    // The index of the set for a series colour index with its fills given
    // the gradient type, generating it when needed; -1 when there is none.
    int GetColorsIndex(int index, int gradientType);
    const DAVISeriesColors* GetColors(int index) const;
    void Clear();
    void SetOpacity(double opacity);

    int GetBaseCount() const { return m_nBaseCount; }
    int GetSize() const { return static_cast<int>(m_arColors.GetSize()); }

private:
    DAVISeriesColors* Generate(int index, int gradientType) const;

    CArray<DAVISeriesColors*, DAVISeriesColors*> m_arColors;  // owned; slots may be null
    int m_nBaseCount = 0;
    double m_dblStep = 0.2;
};
