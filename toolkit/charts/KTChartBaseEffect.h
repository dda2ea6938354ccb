// An effect drawn with the series of a chart (under the series of each draw
// pass). The chart owns its effects; before drawing, each effect computes
// its screen geometry again.
#pragma once

class CKTGraphicsManager;

class CKTChartBaseEffect {
public:
    CKTChartBaseEffect() = default;
    CKTChartBaseEffect(const CKTChartBaseEffect&) = delete;
    CKTChartBaseEffect& operator=(const CKTChartBaseEffect&) = delete;
    virtual ~CKTChartBaseEffect() = default;

    virtual void OnCalcScreenPoints(CKTGraphicsManager* gm) = 0;
    virtual void OnDraw(CKTGraphicsManager* gm) = 0;
};
