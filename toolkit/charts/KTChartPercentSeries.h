// The base of the series whose points are shares of a whole (pie,
// doughnut, pyramid, funnel): the total, each point's percentage, the
// grouping of small points into one group point, the list of points
// sorted by percentage, the caption above or below each series and the
// grid of square cells that several such series share.
//
// The percentages and the sorted list are derived from the data and
// rebuilt on every change of it; the sorted list holds point indexes.
// Grouping keeps its own record of the points merged into the group
// point; the program's legend flags of the points are left alone.
#pragma once

#include <vector>

#include "toolkit/charts/DAVIChartFormatLabel.h"
#include "toolkit/charts/KTChartSeries.h"

class CKTGraphicsManager;
class CKTPercentChartImpl;

class CKTChartPercentSeries : public CKTChartSeries {
    DECLARE_DYNCREATE(CKTChartPercentSeries)

public:
    // Value components the series answers from its derived state.
    static constexpr int kPercentComponent = 6;
    static constexpr int kGroupTotalComponent = 8;
    static constexpr int kGroupPercentComponent = 9;
    // What the labels of pies and pyramids show at first: the category
    // and the percentage.
    static constexpr int kPercentLabelContent = 0x2 | 0x8;

    CKTChartPercentSeries();
    CKTChartPercentSeries(CKTChartVisualObject* chart, int category, int type);

    // Component 1 reads as the percentage; the group point answers the
    // grouped total (0) and its percentage (1); 6, 8 and 9 come from the
    // derived state.
    CKTChartValue GetValue(int index, int component) const override;
    BOOL SetValue(int index, const CKTChartValue& value, int component) override;
    BOOL IsDataPointShownInLegend(int index) const override;
    // Legend entries name their points' categories.
    DWORD GetDefaultLegendContent() const override { return 2; }
    void PrepareLayout() override { CalcPercentages(); }

    // Totals, percentages, the group point and the sorted list; FALSE
    // without a chart, a renderer or points.
    virtual BOOL CalcPercentages();
    // The percentage a point is drawn with (the group's for a grouped
    // point); 0 for a point that is not present.
    double GetPercent(int index) const;
    // Whether the point has a value that is not all empty.
    BOOL IsPointPresent(int index) const;
    // Component 0 as a number (0 when empty or not finite).
    double GetMainValue(int index) const;
    BOOL IsSkippedNegative(int index) const;
    // A small point under grouping (the group point included).
    BOOL IsSmallPoint(int index) const;
    // A small point other than the group point: not laid out, drawn or hit.
    BOOL IsHiddenByGrouping(int index) const;
    // Whether the point is laid out and drawn at all.
    BOOL IsPointShown(int index) const;
    // The points in drawing order: the sorted list or the indexes, from
    // the last when reversed.
    std::vector<int> GetVisitOrder(BOOL reversed) const;
    const std::vector<int>& GetSortedPoints() const { return m_arSorted; }

    double GetTotal() const { return m_dblTotal; }
    double GetGroupedTotal() const { return m_dblGroupedTotal; }
    int GetGroupPointIndex() const { return m_nGroupPointIndex; }
    BOOL IsNegativeSkipped() const override { return m_bSkipNegative; }
    // Whether the group texts apply to a point: the group point, unless a
    // legend text is built while grouped entries are not merged.
    BOOL IsGroupTextPoint(int index) const;
    // The texts of the group point: its label, or its category, or
    // "(< threshold%)"; FALSE for any other point.
    BOOL GetGroupLabelText(int index, CString& text) const;
    // "n: value (percent%)" with a title from the axes and the group texts.
    BOOL GetTooltip(int index, CString& title, CString& text) const override;
    // The group point takes the group category (when no group label is
    // set) and, in its labels, the group texts.
    BOOL GetCategoryText(int index, CString& text) const override;
    BOOL GetDataLabelText(int index, DWORD content, CString& text) const override;
    BOOL IsPercentKind() const override { return TRUE; }

    // The caption measured with the title format (nothing without a
    // chart, a name, or a second series unless wanted for one).
    virtual void CalcTitleSize(CKTGraphicsManager* gm);
    // The series' square cell of the plot (several percent series share
    // it in a grid), less the caption; empty when the plot is too small
    // for the cells.
    CKTRect GetCellRect(const CKTRect& rectPlot) const;
    // The series' own cell of its axes' plot rectangle, less the caption.
    CKTRect GetAxesRect() const override;
    CKTRect GetTitleRect(const CKTRect& rectPlot) const;
    // Whether the renderer draws every series as one ring of a doughnut.
    virtual BOOL IsNestedRings() const { return FALSE; }
    BOOL ShowsOwnTitle() const override { return m_nTitlePosition != 0; }
    // The series' place among the chart's series and their count.
    int GetSeriesPosition() const;
    int GetCountedSeries() const;

    int m_nTitlePosition = 1;  // 0 none, 1 above, 2 below
    CKTSize m_szTitle;
    BOOL m_bSortByValue = 0;
    BOOL m_bReverseOrder = 0;
    BOOL m_bGroupSmallValues = 0;
    BOOL m_bMergeGroupedLegendEntries = 0;
    double m_dblGroupThreshold = 0.0;  // percent of the total
    CString m_strGroupLabel;
    CString m_strGroupCategory;
    BOOL m_bSingleSeriesTitle = 0;
    // The largest shown data label, measured by the renderer before the
    // layout: outside labels take room from the pie or pyramid.
    CKTSize m_szMaxDataLabel;
    DAVIChartFormatLabel m_titleFormat;

protected:
    void OnDataChanged(int reason) override;
    void ResetPercentOptions();
    const CKTPercentChartImpl* GetPercentImpl() const;
    // The limit below which a point is small; 0 without grouping.
    double GetGroupLimit() const;

private:
    struct Share {
        double percent = 0.0;
        BOOL grouped = 0;      // carries the grouped total and its percentage
        BOOL mergedAway = 0;   // merged into the group point's legend entry
    };
    void BuildSortedPoints();

    std::vector<Share> m_arShares;
    std::vector<int> m_arSorted;
    double m_dblTotal = 0.0;
    double m_dblGroupedTotal = 0.0;
    int m_nGroupPointIndex = -1;
};
