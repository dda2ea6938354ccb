// The chart: a visual object that owns its series (in its data-object
// slots), its axes (by id), its colour theme and the formats of every
// chart-level element. Every live chart is listed in a process-wide list.
// Thread contract: user-interface thread only; the list has no lock.
#pragma once

#include "platform/mfc/Array.h"
#include "platform/mfc/List.h"
#include "toolkit/charts/DAVIChartDataLabelOptions.h"
#include "toolkit/charts/DAVIChartFormatArea.h"
#include "toolkit/charts/DAVIChartFormatDataTable.h"
#include "toolkit/charts/DAVIChartFormatMarker.h"
#include "toolkit/charts/KTChartTheme.h"
#include "toolkit/visual/KTBaseVisualObject.h"

class CDC;
class CKTChartAxis;
class CKTChartDiagram3D;
class CKTGraphicsManager;
class CKTStrokeStyle;
struct DAVIChartStrokeFormat;
class CKTChartSeries;

// Registered by name at start-up; sent to the owner of the host window.
extern UINT VIVI_ON_CHART_AFTER_BEGIN_3DDRAW;
extern UINT VIVI_ON_CHART_AFTER_DRAW;
extern UINT VIVI_ON_CHART_AFTER_RECALC_LAYOUT;
extern UINT VIVI_ON_CHART_AXIS_SCROLLED;
extern UINT VIVI_ON_CHART_AXIS_ZOOMED;
extern UINT VIVI_ON_CHART_BEFORE_END_3DDRAW;
extern UINT VIVI_ON_CHART_MOUSE_DOWN;
extern UINT VIVI_ON_CHART_MOUSE_TRACK;
extern UINT VIVI_ON_CHART_MOUSE_UP;
extern UINT VIVI_ON_CHART_LEGEND_AFTER_DRAW;
extern UINT VIVI_ON_CHART_LEGEND_CONTENT_CREATED;
extern UINT VIVI_ON_CHART_LEGEND_MOUSE_DOWN;
extern UINT VIVI_ON_CHART_LEGEND_MOUSE_UP;

class CKTChartVisualObject : public CKTBaseVisualObject {
    DECLARE_DYNCREATE(CKTChartVisualObject)

public:
    static constexpr int kStandardAxisCount = 11;  // ids 0-10; 5 stays empty
    static constexpr int kFirstCustomAxisId = 11;
    // Axis ids beyond this are refused, not grown into.
    static constexpr int kMaxAxisId = 1024;

    CKTChartVisualObject();
    ~CKTChartVisualObject() override;

    // The live charts, oldest first.
    static const CList<CKTChartVisualObject*, CKTChartVisualObject*>& GetChartList();

    // Series store.
    CKTChartSeries* GetSeries(int index, BOOL create = FALSE);
    int GetSeriesCount(BOOL includeEmpty = FALSE) const;
    virtual int AddSeries(CKTChartSeries* series, int index = -1);
    // -1 deletes every series; afterwards the axes forget their computed
    // scale and keep their settings.
    virtual void RemoveSeries(int index, BOOL removeSlot = FALSE);
    int FindSeriesIndex(const CKTChartSeries* series, BOOL visibleOnly = FALSE) const;
    virtual CKTChartSeries* CreateSeries(int category, int type);
    // Hook: a derived chart returns TRUE to make its values an axis' data range.
    virtual BOOL OnGetMinMaxValues(CKTChartAxis* axis, double& minimum, double& maximum);

    // Axis store.
    virtual CKTChartAxis* GetChartAxis(int axisID) const;
    virtual CKTChartAxis* GetPrimaryAxis(BOOL horizontal) const;
    virtual CKTChartAxis* GetSecondaryAxis(BOOL horizontal) const;
    // Stores an axis under its id (a free custom id when it has none);
    // -1 for null, for an id that holds another axis and for an id beyond
    // the cap: the refused axis stays the caller's.
    int AddAxis(CKTChartAxis* axis);
    int GetNextFreeAxisId() const;
    // Every axis back to its unconfigured scale.
    void ResetAxes();

    // Category predicates.
    static BOOL IsCategory3D(int category);
    BOOL IsChart3D() const { return IsCategory3D(m_Category); }
    BOOL IsPlotAreaDrawn() const;
    BOOL IsLegendHorizontal() const;

    // The format's fill and outline, each replaced by the theme's pair for
    // the element kind (0 chart, 1 plot, 2 title, 3 legend, 4 selection,
    // 5 axis name, 6 axis labels; 7 the format's own) when empty.
    BOOL GetElementBrushes(const DAVIChartFormatArea& format, int kind, CKTBrush& fill, CKTBrush& line) const;
    virtual COLORREF GetThemeColorRef(const CObject* requester, int kind) const;

    // The 3-D diagram, made with the chart and deleted with it when owned.
    virtual CKTChartDiagram3D* GetDiagram3D() const { return m_pDiagram3D; }
    virtual void DeleteDiagram3D();

    // Axis lines, ticks and grid lines go through the diagram's engine (the
    // paint's graphics manager attached to it) with the format's brush, or
    // the theme's axis-line or grid brush when it is empty; nothing without
    // a graphics manager or engine.
    virtual void OnDrawGridLine(CKTGraphicsManager* gm, const CKTPoint& from, const CKTPoint& to,
                                const CKTChartAxis* axis, double value, const DAVIChartStrokeFormat& format,
                                BOOL major);
    virtual void OnDrawTickMark(CKTGraphicsManager* gm, const CKTPoint& from, const CKTPoint& to,
                                const DAVIChartStrokeFormat& format, double value, BOOL major);

    // The axis line: the format's brush or the theme's, through the engine.
    void DrawAxisLineThroughEngine(CKTGraphicsManager* gm, const CKTPoint& from, const CKTPoint& to,
                                   const DAVIChartStrokeFormat& format, const CKTBrush& themeBrush) const;
    // One axis label in its rectangle with the labels' text format and
    // brush (the theme's label text colour when empty).
    virtual void OnDrawAxisLabel(CKTGraphicsManager* gm, double value, const CString& text,
                                 const CKTChartAxis* axis, const CKTRect& rect, const CKTRect& labelsRect,
                                 const CKTRect& rectClip);
    // A grid circle of a polar radial axis, with the format's brush or the theme's.
    virtual void OnDrawGridEllipse(CKTGraphicsManager* gm, const CKTPoint& centre, double radius,
                                   const CKTChartAxis* axis, double value, const DAVIChartStrokeFormat& format,
                                   BOOL major);
    // The band of a scale break: filled, with its two edges across the axis
    // in the outline brush (style 0 draws nothing).
    virtual void OnDrawAxisScaleBreak(CKTGraphicsManager* gm, const CKTRect& band, int style, const CKTBrush& fill,
                                      const CKTBrush& outline, double width, const CKTStrokeStyle* strokeStyle,
                                      double valueBefore, double valueAfter, const CKTChartAxis* axis,
                                      const CKTRect& rectClip);
    // One interlaced band.
    virtual void OnFillAxisBand(CKTGraphicsManager* gm, const CKTRect& rect, const CKTBrush& brush);

    // Layout hooks. GetChartAreaRect copies the chart area and answers
    // FALSE; OnCalcAxisNameRect copies the axis' name rectangle and answers
    // FALSE; a derived chart answers TRUE with a rectangle of its own.
    virtual BOOL GetChartAreaRect(CKTRect& rect) const;
    virtual BOOL OnCalcAxisNameRect(const CKTChartAxis* axis, CKTRect& rect, const CKTRect& rectArea) const;
    // The room the axis name needs; nothing for a hidden name, in
    // thumbnail mode, or for a horizontal axis while a data table shows.
    virtual CKTSize OnCalcAxisNameSize(CDC* dc, const CKTChartAxis* axis) const;

    // Tells the owner window of the host about an axis; with no host the
    // notification is only recorded.
    virtual void NotifyOwner(UINT message, const CKTChartAxis* axis);
    struct OwnerNotification {
        UINT message;
        const CKTChartAxis* axis;
    };
    const CArray<OwnerNotification, const OwnerNotification&>& GetRecordedNotifications() const
    {
        return m_arRecordedNotifications;
    }

    double m_dblDataTableHeaderWidth = 0.0;
    // Split axes may be resized by dragging the gap between them.
    BOOL m_bEnableResizeAxes = 0;
    // An end of this axis' scroll thumb is being dragged.
    BOOL m_bScrollBarResizing = 0;
    CKTChartAxis* m_pScrollBarAxis = nullptr;  // not owned
    BOOL m_bShowTitle = 1;
    BOOL m_bTitleOverlapsChart = 0;
    int m_legendPosition = 4;
    BOOL m_bLegendOverlapsChart = 0;
    BOOL m_bDrawLegendArea = 1;
    BOOL m_bShowDataTable = 0;
    BOOL m_bLayoutTwoPasses = 0;
    CKTChartTheme m_Theme;
    double m_dblThemeOpacity = 1.0;
    int m_Category = 1;
    int m_Type = 1;
    CKTRect m_rectPlotAreaPadding{8.0, 8.0, 4.0, 4.0};
    CKTSize m_szTitleSpacing{5.0, 5.0};
    CKTSize m_szLegendSpacing{6.0, 6.0};
    CKTSize m_szLegendEntrySpacing{6.0, 4.0};
    CKTSize m_szDataTableSpacing{4.0, 4.0};
    int m_legendReverseOrder = 0;
    BOOL m_bLimitLegendSize = 0;
    DAVIChartFormatArea m_chartAreaFormat;
    DAVIChartFormatArea m_plotAreaFormat;
    BOOL m_bForcePlotArea = 0;
    DAVIChartFormatArea m_legendAreaFormat;
    DAVIChartFormatDataTable m_dataTableFormat;
    DAVIChartFormatLabel m_titleFormat;
    DAVIChartFormatSelection m_selectionFormat;
    DAVIChartDataLabelOptions m_dataLabelOptions;
    DAVIChartMarkerOptions m_markerOptions;
    BOOL m_bSeriesLineDefault = 1;
    CKTRect m_rectChartArea;
    CKTRect m_rectPlotArea;
    CKTRect m_rectLegend;
    CKTRect m_rectDataTable;
    CKTRect m_rectTitle;
    CString m_strChartTitle;
    BOOL m_bLegendShowsPoints = 1;
    int m_nNextColorIndex = 0;
    CArray<CKTChartThemeColors*, CKTChartThemeColors*> m_arCustomThemes;  // owned
    DWORD m_dwTooltipHitMask = 0x18204;

protected:
    void CreateStandardAxes();
    void RenumberColorIndexes();

    CArray<CKTChartAxis*, CKTChartAxis*> m_arAxes;  // owned, by id; slots may be null
    CArray<OwnerNotification, const OwnerNotification&> m_arRecordedNotifications;
    CKTChartDiagram3D* m_pDiagram3D = nullptr;
    BOOL m_bOwnsDiagram3D = 1;
};
