/*
 * Keeps the chart's series, axes, custom objects and effects, and supplies the colours, sizes and
 * grid lines that layout and painting ask for. Series sit in the base class's data-object slots
 * and axes in an array whose index is the axis id; both may have empty slots, so lookups and loops
 * test for null. A new series passes from CreateSeries, which applies the chart's defaults, to
 * AddSeries, which binds axes, assigns a colour index and marks the chart dirty. Construction
 * enters the chart in a process-wide list; destruction detaches the legends before it deletes
 * series and then axes.
 */
#include "toolkit/charts/KTChartVisualObject.h"

#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/user/Window.h"
#include "toolkit/charts/KTChartAreaSeries.h"
#include "toolkit/charts/KTChartBarSeries.h"
#include "toolkit/charts/KTChartBoxPlotSeries.h"
#include "toolkit/charts/KTChartBubbleSeries.h"
#include "toolkit/charts/KTChartDoughnutSeries.h"
#include "toolkit/charts/KTChartFunnelSeries.h"
#include "toolkit/charts/KTChartPolarSeries.h"
#include "toolkit/charts/KTChartStockSeries.h"
#include "toolkit/charts/KTChartSurfaceSeries.h"
#include "toolkit/charts/KTChartTernarySeries.h"
#include "toolkit/charts/KTChartHistogramSeries.h"
#include "toolkit/charts/KTChartHistoricalLineSeries.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartBaseEffect.h"
#include "toolkit/charts/KTChartObject.h"
#include "toolkit/charts/KTChartAxisPolarX.h"
#include "toolkit/charts/KTChartAxisPolarY.h"
#include "toolkit/charts/KTChartLegendVisualObject.h"
#include "toolkit/charts/KTChartLineSeries.h"
#include "toolkit/charts/KTChartAxisZ.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartTernaryAxis.h"
#include "toolkit/charts/KTEngine3D.h"
#include "toolkit/core/KTCompoundDrawing.h"
#include "toolkit/core/KTGraphicsManager.h"

IMPLEMENT_DYNCREATE(CKTChartVisualObject, CKTBaseVisualObject)

UINT VIVI_ON_CHART_AFTER_BEGIN_3DDRAW = RegisterWindowMessage("VIVI_ON_CHART_AFTER_BEGIN_3DDRAW");
// Windows gives one number per distinct text, so a receiver must register exactly the same string
// to recognise the message. The values are set during static initialisation and must not be read
// from another file's static initialisers.
UINT VIVI_ON_CHART_AFTER_DRAW = RegisterWindowMessage("VIVI_ON_CHART_AFTER_DRAW");
UINT VIVI_ON_CHART_AFTER_RECALC_LAYOUT = RegisterWindowMessage("VIVI_ON_CHART_AFTER_RECALC_LAYOUT");
UINT VIVI_ON_CHART_AXIS_SCROLLED = RegisterWindowMessage("VIVI_ON_CHART_AXIS_SCROLLED");
UINT VIVI_ON_CHART_AXIS_ZOOMED = RegisterWindowMessage("VIVI_ON_CHART_AXIS_ZOOMED");
UINT VIVI_ON_CHART_BEFORE_END_3DDRAW = RegisterWindowMessage("VIVI_ON_CHART_BEFORE_END_3DDRAW");
UINT VIVI_ON_CHART_MOUSE_DOWN = RegisterWindowMessage("VIVI_ON_CHART_MOUSE_DOWN");
UINT VIVI_ON_CHART_MOUSE_TRACK = RegisterWindowMessage("VIVI_ON_CHART_MOUSE_TRACK");
UINT VIVI_ON_CHART_MOUSE_UP = RegisterWindowMessage("VIVI_ON_CHART_MOUSE_UP");
UINT VIVI_ON_CHART_LEGEND_AFTER_DRAW = RegisterWindowMessage("VIVI_ON_CHART_LEGEND_AFTER_DRAW");
UINT VIVI_ON_CHART_LEGEND_CONTENT_CREATED = RegisterWindowMessage("VIVI_ON_CHART_LEGEND_CONTENT_CREATED");
UINT VIVI_ON_CHART_LEGEND_MOUSE_DOWN = RegisterWindowMessage("VIVI_ON_CHART_LEGEND_MOUSE_DOWN");
UINT VIVI_ON_CHART_LEGEND_MOUSE_UP = RegisterWindowMessage("VIVI_ON_CHART_LEGEND_MOUSE_UP");

namespace {

constexpr double kLegendPadding = 10.0;
constexpr float kTitleFontSize = 18.0f;
constexpr int kRegularWeight = 400;
constexpr int kSurfaceCategory = 25;
constexpr int kTernaryCategory = 20;
// Long series have room for many points from the start; a history spans
// the desktop's width, which without a window is taken as 1000 pixels.
constexpr int kLongSeriesCapacity = 100000;
constexpr int kLongSeriesGrowBy = 10000;
constexpr int kHistoryWithoutWindow = 1000;

// These are indexes into m_arAxes and must agree with CreateStandardAxes, which puts Y axes into
// slots 0 and 1 and X axes into 2 and 3.
enum AxisId { kPrimaryY = 0, kSecondaryY = 1, kPrimaryX = 2, kSecondaryX = 3 };

// The list is built on first use, so a chart constructed during static initialisation finds it
// ready. It is complete before that chart's constructor ends and therefore also outlives a static
// chart.
CList<CKTChartVisualObject*, CKTChartVisualObject*>& ChartList()
{
    static CList<CKTChartVisualObject*, CKTChartVisualObject*> list;
    return list;
}

// A historical line keeps one point per pixel across the desktop (the
// primary screen's width).
int HistoryLength()
{
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    return width > 0 ? width : kHistoryWithoutWindow;
}

// The category alone picks the class. The stock, surface, long and historical cases ignore the
// caller's type, and a category without a case gets a plain CKTChartSeries, so the switch has no
// null result. The new object is in no slot yet: the caller has to pass it to AddSeries.
CKTChartSeries* NewSeriesOfCategory(CKTChartVisualObject* chart, int category, int type)
{
    switch (category) {
    case 1:
    case 23: return new CKTChartLineSeries(chart, category, type);
    case 11:
    case 24: return new CKTChartAreaSeries(chart, category, type);
    case 8:
    case 9:
    case 21:
    case 22:
    case 28:
    case 29: return new CKTChartBarSeries(chart, category, type);
    case 10: return new CKTChartHistogramSeries(chart, type);
    case 13: return new CKTChartBubbleSeries(chart, type);
    case 12: return new CKTChartStockSeries(chart, CKTBaseChartStockSeries::kCandles);
    case 16: return new CKTChartPolarSeries(chart, type);
    case 27: return new CKTChartBoxPlotSeries(chart, type);
    case 25: return new CKTChartSurfaceSeries(chart);
    case 20: return new CKTChartTernarySeries(chart, type);
    case 4:
    case 5: return new CKTChartPyramidSeries(chart, category, type);
    case 6:
    case 7: return new CKTChartFunnelSeries(chart, category, type);
    case 2:
    case 3:
    case 19: return new CKTChartPieSeries(chart, category, type);
    case 17:
    case 18:
    case 26: return new CKTChartDoughnutSeries(chart, category, type);
    case 14: return new CKTChartLongSeries(chart, kLongSeriesCapacity, kLongSeriesGrowBy);
    case 15: return new CKTChartHistoricalLineSeries(chart, HistoryLength(), 0.0);
    default: return new CKTChartSeries(chart, category, type);
    }
}

}  // namespace

// The chart joins the process-wide list before its axes and diagram are made, so code that walks
// the list while those are being constructed can meet a chart that has neither.
CKTChartVisualObject::CKTChartVisualObject()
{
    // Formats hold 96-DPI lengths: the first window of another DPI scales them.
    SetDPI(kDefaultDpi);
    m_dataTableFormat.Reset();
    m_legendAreaFormat.m_szContentPadding = CKTSize(kLegendPadding, kLegendPadding);
    m_titleFormat.m_textFormat.SetFont(g_strDefaultChartFontFamily, kTitleFontSize, kRegularWeight, 0, "", 1.0);
    // An empty fill is what lets GetElementBrushes fall back to the theme's brush.
    m_selectionFormat.m_brFillColor = CKTBrush();
    m_selectionFormat.m_outlineFormat.Reset();
    ChartList().AddTail(this);
    CreateStandardAxes();
    m_pDiagram3D = new CKTChartDiagram3D;
    m_pDiagram3D->AttachChart(this);
}

// The order matters: RemoveSeries walks m_arAxes to clear the computed scales, so the axes may be
// deleted only after the series are gone.
CKTChartVisualObject::~CKTChartVisualObject()
{
    if (POSITION position = ChartList().Find(this)) ChartList().RemoveAt(position);
    // The legends drop this chart before its series go.
    while (!m_lstRelatedLegends.empty()) {
        CKTChartLegendVisualObject* legend = m_lstRelatedLegends.back();
        // The entry leaves the list before the legend is told. The loop therefore ends whatever
        // the legend does, and a call back into DetachLegend would no longer find it here.
        m_lstRelatedLegends.pop_back();
        legend->RemoveRelatedChart(this, FALSE);
    }
    RemoveSeries(-1);
    for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) delete m_arAxes[i];
    m_arAxes.RemoveAll();
    RemoveAllChartObjects();
    RemoveAllEffects();
    // Virtual dispatch stops at this class during destruction, which the qualified name spells
    // out. A derived class that overrides DeleteDiagram3D has to release its own diagram in its
    // own destructor.
    CKTChartVisualObject::DeleteDiagram3D();
    for (INT_PTR i = 0; i < m_arCustomThemes.GetSize(); ++i) delete m_arCustomThemes[i];
    m_arCustomThemes.RemoveAll();
}

const CList<CKTChartVisualObject*, CKTChartVisualObject*>& CKTChartVisualObject::GetChartList()
{
    return ChartList();
}

// The slot number and the first constructor argument must stay equal, because GetChartAxis uses
// the id as the index. Slot 5 is skipped and stays null, so a loop over the array has to test each
// entry.
void CKTChartVisualObject::CreateStandardAxes()
{
    m_arAxes.SetAtGrow(2, new CKTChartAxisX(2, 1, this));
    m_arAxes.SetAtGrow(3, new CKTChartAxisX(3, 3, this));
    m_arAxes.SetAtGrow(0, new CKTChartAxisY(0, 0, this));
    m_arAxes.SetAtGrow(1, new CKTChartAxisY(1, 2, this));
    m_arAxes.SetAtGrow(4, new CKTChartAxisZ(4, 4, this));
    m_arAxes.SetAtGrow(6, new CKTChartAxisPolarY(6, 0, this));
    m_arAxes.SetAtGrow(7, new CKTChartAxisPolarX(7, 1, this));
    m_arAxes.SetAtGrow(8, new CKTChartTernaryAxis(8, 2, this));
    m_arAxes.SetAtGrow(9, new CKTChartTernaryAxis(9, 0, this));
    m_arAxes.SetAtGrow(10, new CKTChartTernaryAxis(10, 1, this));
}

// An existing series is returned as it is; otherwise one of the chart's current category and type
// is made and stored at the index. Null means a negative index, one at or beyond kMaxDataObjects,
// a missing series that may not be created, or a failed store.
CKTChartSeries* CKTChartVisualObject::GetSeries(int index, BOOL create)
{
    if (index < 0) return nullptr;
    if (index < GetDataCount()) {
        if (auto* series = dynamic_cast<CKTChartSeries*>(GetDataObject(index))) return series;
    }
    // Slot 0 of a chart without slots is the exception that is created unasked: on an empty chart
    // GetSeries(0) makes a series, while GetSeries(1) answers null unless create is set.
    if (!create && !(GetDataCount() == 0 && index == 0)) return nullptr;
    if (index >= kMaxDataObjects) return nullptr;
    CKTChartSeries* series = CreateSeries(m_Category, m_Type);
    if (series == nullptr) return nullptr;
    if (AddSeries(series, index) < 0) return nullptr;
    return series;
}

CKTChartSeries* CKTChartVisualObject::SeriesAt(int index) const
{
    return dynamic_cast<CKTChartSeries*>(GetDataObject(index));
}

// With the slots series, empty, series the answer is 2, or 3 when empty slots are included. A loop
// over slot indexes needs the larger number.
int CKTChartVisualObject::GetSeriesCount(BOOL includeEmpty) const
{
    if (includeEmpty) return GetDataCount();
    int count = 0;
    for (int i = 0; i < GetDataCount(); ++i) {
        if (dynamic_cast<CKTChartSeries*>(GetDataObject(i)) != nullptr) ++count;
    }
    return count;
}

CKTChartSeries* CKTChartVisualObject::FindSeriesOfDataPoint(const CKTChartDataPoint* point, int* pointIndex) const
{
    // The index is set to -1 before the first return, so a caller can rely on it whenever the
    // result is null.
    if (pointIndex != nullptr) *pointIndex = -1;
    if (point == nullptr) return nullptr;
    for (int i = 0; i < GetDataCount(); ++i) {
        auto* series = dynamic_cast<CKTChartSeries*>(GetDataObject(i));
        const int index = series != nullptr ? series->FindDataPointIndex(point) : -1;
        if (index < 0) continue;
        if (pointIndex != nullptr) *pointIndex = index;
        return series;
    }
    return nullptr;
}

BOOL CKTChartVisualObject::OnGetMinMaxValues(CKTChartAxis*, double&, double&)
{
    return FALSE;
}

BOOL CKTChartVisualObject::OnGetDisplayedLabel(const CKTChartAxis*, double, CString&)
{
    return FALSE;
}

BOOL CKTChartVisualObject::OnCalcMaxLabelSize(CKTChartAxis*, CKTSize&)
{
    return FALSE;
}

// The series is returned without a slot, axes from this chart's defaults or a colour index;
// AddSeries sees to those.
CKTChartSeries* CKTChartVisualObject::CreateSeries(int category, int type)
{
    CKTChartSeries* series = NewSeriesOfCategory(this, category, type);
    // The chart's label and marker defaults for a new series.
    DAVIChartDataLabelOptions& label = series->m_format.m_dataLabelFormat.m_options;
    // The fields are copied one by one so that the remaining label options keep what the series'
    // own constructor gave them. The details are taken over only when labels are shown.
    label.m_bShowDataLabel = m_dataLabelOptions.m_bShowDataLabel;
    if (label.m_bShowDataLabel) {
        label.m_bDrawLabelArea = m_dataLabelOptions.m_bDrawLabelArea;
        label.m_bDrawLeaderLine = m_dataLabelOptions.m_bDrawLeaderLine;
        if (m_dataLabelOptions.m_dblAngle != DAVIChartDataLabelOptions::kAngleNotSet)
            label.m_dblAngle = m_dataLabelOptions.m_dblAngle;
    }
    // Marker options are replaced as a whole, except for ternary series, which keep the ones they
    // were constructed with.
    if (category != kTernaryCategory) series->m_format.m_markerFormat.m_options = m_markerOptions;
    return series;
}

// A negative index takes the first empty slot, else a new one at the end: with the slots A, empty,
// B the series goes to 1. The result is the slot used, or -1 on failure.
int CKTChartVisualObject::AddSeries(CKTChartSeries* series, int index)
{
    if (series == nullptr) return -1;
    if (index < 0) {
        index = GetDataCount();
        for (int i = 0; i < GetDataCount(); ++i) {
            if (GetDataObject(i) == nullptr) {
                index = i;
                break;
            }
        }
    }
    // An occupied slot is refused rather than overwritten; ReplaceSeriesAt serves that case. The
    // series has not been changed yet at this point and remains the caller's.
    if (index >= kMaxDataObjects || GetDataObject(index) != nullptr) return -1;
    series->SetChart(this);
    // A series that already has an axis at index 0 keeps its bindings. SetChart has to come first,
    // since the default axes are those of this chart.
    if (series->GetAxis(0) == nullptr) series->BindToDefaultAxes();
    if (!SetDataObjectAt(index, series)) return -1;
    // A series that colours each point or shows its own title affects the numbering of others, so
    // all slots are renumbered. Any other series takes the next number: a counter of 3 gives it 3
    // and moves on to 4, and a negative counter starts at 0.
    if (series->IsColorEachPoint() || series->ShowsOwnTitle()) {
        UpdateSeriesColorIndexes(FALSE);
    } else {
        series->m_nColorIndex = std::max(0, m_nNextColorIndex);
        m_nNextColorIndex = series->m_nColorIndex + 1;
    }
    // A value of -1 means the series left the choice open. The chart's default is written into the
    // format here, so changing m_bSeriesLineDefault afterwards does not alter this series.
    if (series->m_format.m_nShowLine == -1) series->m_format.m_nShowLine = m_bSeriesLineDefault;
    // A series that arrives with points (a copy) brings its ranges on these axes.
    if (series->GetDataPointCount() > 0 && !series->HasOptimizedStorage()) series->RecalcMinMaxValues();
    InvalidateLegends();
    SetDirty();
    return index;
}

// Only removing everything restarts the colour count. Removing one series leaves m_nNextColorIndex
// as it is, so a series added next does not start the numbering again.
void CKTChartVisualObject::RemoveSeries(int index, BOOL removeSlot)
{
    if (index == -1) {
        DeleteAllDataObjects();
        m_nNextColorIndex = 0;
    } else {
        // No formula keeps reading a series that goes.
        if (const CKTChartSeries* gone = SeriesAt(index)) {
            for (int i = 0; i < GetDataCount(); ++i) {
                if (CKTChartSeries* other = SeriesAt(i); other != nullptr && other != gone) other->ForgetInputSeries(gone);
            }
        }
        // The deletion must follow the loop above, which hands the pointer to the other series
        // while it is still valid.
        DeleteDataObjectAt(index, removeSlot);
    }
    // The computed scales may rest on data that has just gone, so each existing axis drops its
    // own, including axes the removed series did not use.
    for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
        if (m_arAxes[i] != nullptr) m_arAxes[i]->ClearComputedScale();
    }
    InvalidateLegends();
    SetDirty();
}

// Unlike AddSeries this binds no default axes, assigns no colour index and recalculates no ranges,
// so the new series must arrive prepared. The caller needs to fetch the old series' pointer
// beforehand, as it is not returned. A null series or an index outside the slots does nothing.
void CKTChartVisualObject::ReplaceSeriesAt(int index, CKTChartSeries* series)
{
    if (series == nullptr || index < 0 || index >= GetDataCount()) return;
    series->SetChart(this);
    SetDataObjectAt(index, series);
    InvalidateLegends();
    SetDirty();
}

// With visibleOnly the answer is the number of shown series in earlier slots. For A shown, B
// hidden, C shown, C is 2 by slot but 1 among the visible ones; B, though hidden, also answers 1.
int CKTChartVisualObject::FindSeriesIndex(const CKTChartSeries* series, BOOL visibleOnly) const
{
    if (series == nullptr) return -1;
    int visible = 0;
    for (int i = 0; i < GetDataCount(); ++i) {
        const auto* slot = dynamic_cast<const CKTChartSeries*>(GetDataObject(i));
        if (slot == series) return visibleOnly ? visible : i;
        if (slot != nullptr && slot->IsShown()) ++visible;
    }
    return -1;
}

// Null covers both an id outside the array and an empty slot such as 5.
CKTChartAxis* CKTChartVisualObject::GetChartAxis(int axisID) const
{
    if (axisID < 0 || axisID >= m_arAxes.GetSize()) return nullptr;
    return m_arAxes[axisID];
}

CKTChartAxis* CKTChartVisualObject::GetPrimaryAxis(BOOL horizontal) const
{
    CKTChartAxis* x = GetChartAxis(kPrimaryX);
    // The comparisons with FALSE reduce both sides to 0 or 1, so any non-zero BOOL works. When X
    // does not run the wanted way the Y axis is returned without checking its direction: after a
    // swap X is vertical, and asking for the horizontal axis gives Y.
    if (x != nullptr && (x->IsVertical() == FALSE) == (horizontal != FALSE)) return x;
    return GetChartAxis(kPrimaryY);
}

CKTChartAxis* CKTChartVisualObject::GetSecondaryAxis(BOOL horizontal) const
{
    CKTChartAxis* x = GetChartAxis(kSecondaryX);
    if (x != nullptr && (x->IsVertical() == FALSE) == (horizontal != FALSE)) return x;
    return GetChartAxis(kSecondaryY);
}

// Gaps are reused only from id 11 upwards, so the empty slot 5 is never handed out. With 11 and 13
// taken and 12 empty the answer is 12; with just the standard axes it is 11, one past the highest
// id, 10.
int CKTChartVisualObject::GetNextFreeAxisId() const
{
    int highest = -1;
    for (int i = 0; i < static_cast<int>(m_arAxes.GetSize()); ++i) {
        if (m_arAxes[i] == nullptr) {
            if (i >= kFirstCustomAxisId) return i;
        } else {
            highest = i;
        }
    }
    return std::max(kFirstCustomAxisId, highest + 1);
}

int CKTChartVisualObject::AddAxis(CKTChartAxis* axis)
{
    if (axis == nullptr) return -1;
    int id = axis->GetAxisID();
    if (id == -1) id = GetNextFreeAxisId();
    if (id < 0 || id > kMaxAxisId) return -1;
    // Adding an axis that is already stored under its id is harmless and answers that id again; a
    // different axis there is a refusal.
    if (CKTChartAxis* held = GetChartAxis(id)) return held == axis ? id : -1;
    axis->AttachToChart(this, id);
    // An axis that joins while the chart is in thumbnail mode must take over that mode and font
    // scale, or it would differ from the axes already present.
    axis->SetThumbnailMode(m_bThumbnailMode, m_dblThumbnailFontScale);
    m_arAxes.SetAtGrow(id, axis);
    SetDirty();
    return id;
}

void CKTChartVisualObject::ResetAxes()
{
    for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
        if (m_arAxes[i] != nullptr) m_arAxes[i]->Reset();
    }
    SetDirty();
}

BOOL CKTChartVisualObject::IsCategory3D(int category)
{
    return (category >= 21 && category <= 25) || category == 29;
}

BOOL CKTChartVisualObject::IsPlotAreaDrawn() const
{
    // This test must precede the 3-D one: the surface category, 25, is itself 3-D and would
    // otherwise get no plot area.
    if (m_bForcePlotArea || m_Category == kSurfaceCategory) return TRUE;
    if (IsChart3D()) return FALSE;
    const int c = m_Category;
    return !((c >= 2 && c <= 7) || (c >= 16 && c <= 20) || c == 26);
}

BOOL CKTChartVisualObject::IsLegendHorizontal() const
{
    const int p = m_legendPosition;
    return p == 1 || p == 2 || (p >= 9 && p <= 12);
}

// Fill and line fall back separately, so a format with a fill but no line keeps its fill and takes
// the theme's line. For an unknown kind the result is FALSE, yet both outputs already hold the
// format's own brushes.
BOOL CKTChartVisualObject::GetElementBrushes(const DAVIChartFormatArea& format, int kind, CKTBrush& fill,
                                             CKTBrush& line) const
{
    // The row is the element kind, the columns are the theme's brush indexes for fill and line:
    // kind 2 with both brushes empty takes brushes 5 and 6.
    static constexpr int kThemePairs[][2] = {{0, 1}, {2, 3}, {5, 6}, {10, 11}, {13, 14}, {37, 38}, {34, 35}};
    constexpr int kOwnBrushesOnly = 7;
    fill.CopyFrom(format.m_brFillColor);
    line.CopyFrom(format.m_outlineFormat.m_brLineColor);
    // Kind 7 has no row in the table, so it must return before the range check. Its brushes may
    // stay empty.
    if (kind == kOwnBrushesOnly) return TRUE;
    if (kind < 0 || kind >= static_cast<int>(std::size(kThemePairs))) return FALSE;
    if (fill.IsEmpty()) fill.CopyFrom(m_Theme.m_colors.Brush(kThemePairs[kind][0]));
    if (line.IsEmpty()) line.CopyFrom(m_Theme.m_colors.Brush(kThemePairs[kind][1]));
    return TRUE;
}

// These kinds are numbered differently from those of GetElementBrushes: 2 is a text colour here.
// An unknown kind gives a COLORREF with all bits set, which the caller has to test for before
// using it as a colour.
COLORREF CKTChartVisualObject::GetThemeColorRef(const CObject*, int kind) const
{
    const CKTChartThemeColors& c = m_Theme.m_colors;
    switch (kind) {
    case 1: return c.m_brPlotFillColor.GetColor().ToColorRef();
    case 2: return c.m_brExtraTextColor.GetColor().ToColorRef();
    case 3: return c.m_brPlotLineColor.GetColor().ToColorRef();
    default: return static_cast<COLORREF>(-1);
    }
}

BOOL CKTChartVisualObject::GetChartAreaRect(CKTRect& rect) const
{
    rect = m_rectChartArea;
    return FALSE;
}

BOOL CKTChartVisualObject::OnCalcAxisNameRect(const CKTChartAxis* axis, CKTRect& rect, const CKTRect&) const
{
    rect = axis != nullptr ? axis->GetNameRect() : CKTRect();
    return FALSE;
}

// With a device context the text is measured in whatever font is selected there, so the caller
// must select the name's font first, and wrapping is not considered. Without one the size can be
// found only while m_pLayoutGM is set.
CKTSize CKTChartVisualObject::OnCalcAxisNameSize(CDC* dc, const CKTChartAxis* axis) const
{
    if (axis == nullptr || !axis->m_bDisplayAxisName) return CKTSize();
    if (axis->m_bThumbnailMode && (m_nThumbnailFlags & kThumbnailKeepAxisNames) == 0) return CKTSize();
    if (!axis->IsVertical() && !m_rectDataTable.IsEmpty()) return CKTSize();
    if (axis->m_strAxisName.IsEmpty()) return CKTSize();
    const DAVIChartFormatLabel& format = axis->m_axisNameFormat;
    CKTSize size;
    if (dc == nullptr) {
        if (m_pLayoutGM == nullptr) return CKTSize();
        // A horizontal axis's wrapping name may take the chart area's width.
        const double width = !axis->IsVertical() && format.m_textFormat.IsWordWrap() ? m_rectChartArea.Width() : 0.0;
        size = OnCalcTextSize(m_pLayoutGM, axis->m_strAxisName, format.m_textFormat, width);
    } else {
        const CSize extent = dc->GetTextExtent(axis->m_strAxisName);
        size = CKTSize(extent.cx, extent.cy);
    }
    // The padding counts on both sides and is scaled, while the text size is taken as measured. A
    // text of 80 by 16 with padding 4 by 2 at scale 1.5 needs 80 + 12 = 92 by 16 + 6 = 22.
    return CKTSize(size.cx + 2.0 * format.m_szContentPadding.cx * format.m_szScaleRatio.cx,
                   size.cy + 2.0 * format.m_szContentPadding.cy * format.m_szScaleRatio.cy);
}

// The pointer is cleared whether or not the diagram was owned, so a second call does nothing and a
// diagram owned elsewhere stays alive.
void CKTChartVisualObject::DeleteDiagram3D()
{
    if (m_bOwnsDiagram3D) delete m_pDiagram3D;
    m_pDiagram3D = nullptr;
}

void CKTChartVisualObject::DrawAxisLineThroughEngine(CKTGraphicsManager* gm, const CKTPoint& from,
                                                     const CKTPoint& to, const DAVIChartStrokeFormat& format,
                                                     const CKTBrush& themeBrush) const
{
    const CKTChartDiagram3D* diagram = GetDiagram3D();
    CKTEngine3D* engine = diagram != nullptr ? diagram->GetEngine() : nullptr;
    // The graphics manager is only tested here; the drawing itself goes to the engine.
    if (gm == nullptr || engine == nullptr) return;
    const CKTBrush& brush = format.m_brLineColor.IsEmpty() ? themeBrush : format.m_brLineColor;
    engine->DrawLine(from, to, brush, format.GetDrawnWidth(), &format.m_strokeStyle);
}

void CKTChartVisualObject::OnDrawGridLine(CKTGraphicsManager* gm, const CKTPoint& from, const CKTPoint& to,
                                          const CKTChartAxis*, double, const DAVIChartStrokeFormat& format,
                                          BOOL major)
{
    const CKTChartThemeColors& colors = m_Theme.m_colors;
    DrawAxisLineThroughEngine(gm, from, to, format,
                   major ? colors.m_brAxisMajorGridColor : colors.m_brAxisMinorGridColor);
}

void CKTChartVisualObject::OnDrawTickMark(CKTGraphicsManager* gm, const CKTPoint& from, const CKTPoint& to,
                                          const DAVIChartStrokeFormat& format, double, BOOL)
{
    DrawAxisLineThroughEngine(gm, from, to, format, m_Theme.m_colors.m_brAxisLineColor);
}

void CKTChartVisualObject::OnDrawAxisLabel(CKTGraphicsManager* gm, double, const CString& text,
                                           const CKTChartAxis* axis, const CKTRect& rect, const CKTRect&,
                                           const CKTRect&)
{
    if (gm == nullptr || axis == nullptr) return;
    const DAVIChartFormatLabel& format = axis->m_axisLabelsFormat;
    const CKTBrush& brush = format.m_brTextColor.IsEmpty() ? m_Theme.m_colors.m_brAxisLabelTextColor
                                                           : format.m_brTextColor;
    // Unlike axis lines and ticks, the label text goes straight to the graphics manager and so
    // needs no 3-D engine.
    gm->DrawText(text, rect, format.m_textFormat, brush);
}

void CKTChartVisualObject::OnFillAxisBand(CKTGraphicsManager* gm, const CKTRect& rect, const CKTBrush& brush)
{
    if (gm != nullptr) gm->FillRectangle(rect, brush);
}

void CKTChartVisualObject::OnFillAxisBandPolygon(CKTGraphicsManager* gm, const CKTPointsArray& polygon,
                                                 const CKTBrush& brush)
{
    // Fewer than three points enclose no area.
    if (gm == nullptr || polygon.GetSize() < 3) return;
    const CKTChartDiagram3D* diagram = GetDiagram3D();
    CKTEngine3D* engine = diagram != nullptr ? diagram->GetEngine() : nullptr;
    if (engine != nullptr) engine->FillPolygon(polygon, brush);
    else gm->DrawPolygon(polygon, brush, CKTBrush());
}

void CKTChartVisualObject::OnDrawGridEllipse(CKTGraphicsManager* gm, const CKTPoint& centre, double radius,
                                             const CKTChartAxis*, double, const DAVIChartStrokeFormat& format,
                                             BOOL major)
{
    if (gm == nullptr) return;
    const CKTChartThemeColors& colors = m_Theme.m_colors;
    const CKTBrush& theme = major ? colors.m_brAxisMajorGridColor : colors.m_brAxisMinorGridColor;
    const CKTBrush& brush = format.m_brLineColor.IsEmpty() ? theme : format.m_brLineColor;
    // Equal radii make the ellipse a circle. It is drawn by the graphics manager, so it appears
    // even without an engine, unlike straight grid lines.
    gm->DrawEllipse(kt_compound::MakeEllipse(centre, radius, radius), brush, format.GetDrawnWidth(),
                    &format.m_strokeStyle);
}


// The result is one axis' own pair, not the maximum of each dimension: Y 30 by 20 and X 45 by 10
// give 45 by 10. If the depth axis then has 45 by 14, it wins the tie.
CKTSize CKTChartVisualObject::GetMaxAxisLabelSize() const
{
    CKTSize widest;
    for (int id : {0, 2, 4}) {
        const CKTChartAxis* axis = GetChartAxis(id);
        if (axis == nullptr) continue;
        const CKTSize& size = axis->GetMaxLabelSize();
        if (id == 0) widest = size.cx < 0.0 ? CKTSize() : size;
        else if (size.cx >= widest.cx) widest = size;
    }
    return widest;
}

// The duplicate test protects ownership: an object listed twice would be deleted twice by
// RemoveAllChartObjects. A stored object must be allocated with new and not be deleted by the
// caller.
void CKTChartVisualObject::AddChartObject(CKTChartObject* object)
{
    if (object != nullptr && m_lstChartObjects.Find(object) == nullptr) m_lstChartObjects.AddTail(object);
}

// The same holds for effects, which RemoveAllEffects deletes.
void CKTChartVisualObject::AddChartEffect(CKTChartBaseEffect* effect)
{
    if (effect != nullptr && m_lstChartEffects.Find(effect) == nullptr) m_lstChartEffects.AddTail(effect);
}

// Each object leaves the list before its destructor runs, so the list does not hold a pointer to
// an object being destroyed.
void CKTChartVisualObject::RemoveAllChartObjects()
{
    while (!m_lstChartObjects.IsEmpty()) delete m_lstChartObjects.RemoveHead();
}

void CKTChartVisualObject::RemoveAllEffects()
{
    while (!m_lstChartEffects.IsEmpty()) delete m_lstChartEffects.RemoveHead();
}
