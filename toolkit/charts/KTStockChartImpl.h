// The stock renderer: open-high-low-close bars, high-low-close bars or
// candles per index, their rectangles placed at layout (so hits need no
// paint first); the line kinds are the line renderer's through the
// chosen price.
#pragma once

#include "toolkit/charts/KTLineChartImpl.h"

class CKTChartStockSeries;

class CKTStockChartImpl : public CKTLineChartImpl {
    DECLARE_DYNCREATE(CKTStockChartImpl)

public:
    // One index drawn: the four prices' points, the tick ends, the body.
    struct Item {
        CKTPoint open, high, low, close;
        CKTPoint leftEnd, rightEnd;
        CKTRect body;
        CKTRect rect;  // what the index is hit by
        BOOL up = FALSE;
    };

    CKTStockChartImpl() = default;

    void OnCalcScreenPositions(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series) override;
    void OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series,
                       BOOL allSeries) override;
    CKTSize OnCalcLegendKeySize(const CKTChartSeries* series, int pointIndex) const override;
    void OnDrawLegendKey(CKTGraphicsManager* gm, const CKTRect& rectKey, const CKTChartSeries* series,
                         int pointIndex) override;
    // Legend cells: a bar or candle key in the cell's line (and fill), 20 x
    // 20 times its scale; the line kinds show the line renderer's key.
    CKTSize GetLegendCellKeySize(const DAVIChartLegendCellFormat& format, const CKTChartSeries* series) const override;
    void DrawLegendCellKey(CKTGraphicsManager* gm, const CKTRect& rectKey, const DAVIChartLegendCellFormat& format,
                           const CKTChartSeries* series) override;
    BOOL HitTest(const CKTChartSeries* series, const CKTPoint& point, DAVIChartHitInfo* hit,
                 DWORD kind) const override;

    // The geometry of one index; FALSE unless all four prices have a point.
    static BOOL GetStockItem(const CKTChartStockSeries* series, int index, Item& item);

    // A rising item drawn in a key rectangle.
    static Item GetKeyItem(const CKTRect& rectKey, BOOL closeOnly);

private:
    void DrawItem(CKTGraphicsManager* gm, CKTChartStockSeries* series, int index, const Item& item);
};
