// The stand-alone legend's model: its link with the charts, the entries it
// builds from them, the colours it takes from the first chart, its settings
// and its messages.
#include "toolkit/charts/KTChartLegendVisualObject.h"

#include <algorithm>

#include "platform/user/Window.h"
#include "toolkit/charts/KTChartLegendCell.h"
#include "toolkit/charts/KTChartLegendEntry.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/core/KTAccessibility.h"

// Builds and keeps the content of a legend that stands beside one or more charts. CreateContent
// walks the related charts in order and turns each shown series or listed point into an owned
// entry of cells, then tells the owner window and applies the scale. Two flags tell what is still
// valid: InvalidateContent clears both, InvalidateSize only the one for the size, so setters
// choose by whether cells must be made anew. Chart and legend each hold a plain pointer to the
// other, and each removal takes out its own side before calling the other.
IMPLEMENT_DYNCREATE(CKTChartLegendVisualObject, CKTBaseVisualObject)

CKTChartLegendVisualObject::CKTChartLegendVisualObject()
{
    // Its lengths and the charts' formats are at 96 DPI, as in a chart.
    SetDPI(kDefaultDpi);
}

CKTChartLegendVisualObject::~CKTChartLegendVisualObject()
{
    // Each chart leaves the list before it is told, so its call back into RemoveRelatedChart finds
    // nothing and returns at once, without invalidating a legend that is being destroyed.
    while (!m_lstRelatedCharts.empty()) {
        CKTChartVisualObject* chart = m_lstRelatedCharts.back();
        m_lstRelatedCharts.pop_back();
        chart->DetachLegend(this, FALSE);
    }
    DeleteEntries();
}

// ---- the related charts ----

BOOL CKTChartLegendVisualObject::AddRelatedChart(CKTChartVisualObject* chart, BOOL redraw)
{
    if (chart == nullptr || std::find(m_lstRelatedCharts.begin(), m_lstRelatedCharts.end(), chart) !=
                                m_lstRelatedCharts.end())
        return FALSE;
    m_lstRelatedCharts.push_back(chart);
    // The chart only records the legend and does not call back. Colours are not taken here; that
    // is left to UpdateColors.
    chart->AttachLegend(this);
    InvalidateContent(redraw);
    return TRUE;
}

BOOL CKTChartLegendVisualObject::RemoveRelatedChart(CKTChartVisualObject* chart, BOOL redraw)
{
    const auto found = std::find(m_lstRelatedCharts.begin(), m_lstRelatedCharts.end(), chart);
    if (chart == nullptr || found == m_lstRelatedCharts.end()) return FALSE;
    // Erased first, so that the call back from DetachLegend ends at the check above. If this was
    // the first chart, the next one moves to index 0 and becomes the default source of colours.
    m_lstRelatedCharts.erase(found);
    chart->DetachLegend(this, FALSE);
    // Cells point at the chart's series: they go now and come back from
    // the remaining charts at the next measuring.
    DeleteEntries();
    InvalidateContent(redraw);
    return TRUE;
}

CKTChartVisualObject* CKTChartLegendVisualObject::GetRelatedChart(int index) const
{
    if (index < 0 || index >= GetRelatedChartCount()) return nullptr;
    return m_lstRelatedCharts[static_cast<size_t>(index)];
}

// ---- content ----

void CKTChartLegendVisualObject::InvalidateContent(BOOL redraw)
{
    m_bContentCreated = 0;
    m_bSizeValid = 0;
    // No redraw is asked for while the legend is drawing, as that would request a new pass from
    // within the current one.
    SetDirty(TRUE, redraw && !m_bInDraw);
}

void CKTChartLegendVisualObject::InvalidateSize(BOOL redraw)
{
    m_bSizeValid = 0;
    SetDirty(TRUE, redraw && !m_bInDraw);
}

void CKTChartLegendVisualObject::DeleteEntries()
{
    for (CKTChartLegendEntry* entry : m_lstEntries) delete entry;
    m_lstEntries.clear();
}

CKTChartLegendEntry* CKTChartLegendVisualObject::GetEntry(int index) const
{
    if (index < 0 || index >= GetEntryCount()) return nullptr;
    return m_lstEntries[static_cast<size_t>(index)];
}

void CKTChartLegendVisualObject::CreateContent()
{
    DeleteEntries();
    for (CKTChartVisualObject* chart : m_lstRelatedCharts) {
        if (chart == nullptr || !chart->IsKindOf(RUNTIME_CLASS(CKTChartVisualObject))) continue;
        const int slots = chart->GetSeriesCount(TRUE);
        for (int i = 0; i < slots; ++i) {
            CKTChartSeries* series = chart->GetSeries(i, FALSE);
            // Slots can be empty, so a null series is skipped.
            if (series == nullptr || !series->IsShownInLegend()) continue;
            if (!series->m_bDataPointsInLegend) {
                AddLegendEntry(chart, series, -1);
                continue;
            }
            for (int j = 0; j < series->GetDataPointCount(); ++j)
                if (series->IsDataPointShownInLegend(j)) AddLegendEntry(chart, series, j);
        }
    }
    // The owner is told before the scale is applied, so entries it adds during the message are
    // scaled as well.
    OnContentCreated();
    // The ratio itself has not changed; the call gives the new entries the current one and marks
    // the size for measuring again.
    OnScaleRatioChanged(GetScaleRatio());
    m_bContentCreated = 1;
}

CKTChartLegendEntry* CKTChartLegendVisualObject::AddLegendEntry(CKTChartVisualObject* chart, CKTChartSeries* series,
                                                               int dataPointIndex)
{
    // The chart name, when shown, comes first and belongs to no data point, hence -1. An entry
    // thus has three cells with it and two without.
    CKTChartLegendCell* name =
        m_legendFormat.m_bShowChartName ? CreateCell(chart, series, -1, CKTChartLegendCell::kChartName) : nullptr;
    CKTChartLegendCell* key = CreateCell(chart, series, dataPointIndex, CKTChartLegendCell::kKey);
    CKTChartLegendCell* label = CreateCell(chart, series, dataPointIndex, CKTChartLegendCell::kLabel);
    CKTChartLegendEntry* entry = CreateEntry();
    if (name != nullptr) entry->AddCell(name);
    entry->AddCell(key);
    entry->AddCell(label);
    m_lstEntries.push_back(entry);
    return entry;
}

CKTChartLegendCell* CKTChartLegendVisualObject::CreateCell(CKTChartVisualObject* chart, CKTChartSeries* series,
                                                           int dataPointIndex, int cellType)
{
    if (m_pCellRTC != nullptr) {
        // An object made from its runtime class is default constructed, so Init and UpdateFormat
        // must follow. The cast relies on SetCellClass having checked the derivation. If nothing
        // is created, the standard cell below is used.
        auto* cell = static_cast<CKTChartLegendCell*>(m_pCellRTC->CreateObject());
        if (cell != nullptr) {
            cell->Init(chart, series, dataPointIndex, cellType);
            cell->UpdateFormat();
            return cell;
        }
    }
    return new CKTChartLegendCell(chart, series, dataPointIndex, cellType);
}

CKTChartLegendEntry* CKTChartLegendVisualObject::CreateEntry()
{
    auto* entry = new CKTChartLegendEntry;
    entry->m_pLegend = this;
    return entry;
}

void CKTChartLegendVisualObject::OnContentCreated()
{
    const HWND target = GetNotifyTarget();
    if (target != nullptr) ::SendMessage(target, VIVI_ON_CHART_LEGEND_CONTENT_CREATED, 0, reinterpret_cast<LPARAM>(this));
}

// Without force only empty brushes are filled, so colours set by the program stay. The background
// comes from the chart area, table fill and outline from the chart's legend area, and the title
// text from the chart's title or else its theme.
void CKTChartLegendVisualObject::UpdateColors(BOOL force, CKTChartVisualObject* chart)
{
    if (chart == nullptr) chart = GetRelatedChart(0);
    if (chart == nullptr) return;
    DAVIChartFormatLegendTable& f = m_legendFormat;
    CKTBrush fill, line;
    chart->GetElementBrushes(chart->m_chartAreaFormat, 0, fill, line);
    if (f.m_brFillColor.IsEmpty() || force) f.m_brFillColor.CopyFrom(fill);

    const DAVIChartFormatArea& legendArea = chart->m_legendAreaFormat;
    CKTBrush legendFill, legendLine;
    chart->GetElementBrushes(legendArea, 3, legendFill, legendLine);
    // If GetElementBrushes leaves the fill empty, the legend area's own brush is used; the outline
    // below works the same way.
    if (f.m_brTableFillColor.IsEmpty() || force)
        f.m_brTableFillColor.CopyFrom(legendFill.IsEmpty() ? legendArea.m_brFillColor : legendFill);
    CKTBrush& outline = f.m_outlineFormat.m_brLineColor;
    if (outline.IsEmpty() || force)
        outline.CopyFrom(legendLine.IsEmpty() ? legendArea.m_outlineFormat.m_brLineColor : legendLine);

    CKTBrush& titleText = f.m_titleFormat.m_brTextColor;
    if (titleText.IsEmpty() || force) {
        const CKTBrush& own = chart->m_titleFormat.m_brTextColor;
        titleText.CopyFrom(own.IsEmpty() ? chart->m_Theme.m_colors.m_brTitleTextColor : own);
    }
    // These calls run whether or not a brush was replaced, and also cover title parts not set
    // above.
    f.m_brFillColor.ReleaseBackEnd();
    f.m_brTableFillColor.ReleaseBackEnd();
    f.m_outlineFormat.m_strokeStyle.ReleaseBackEnd();
    outline.ReleaseBackEnd();
    f.m_brReservedColor.ReleaseBackEnd();
    f.m_titleFormat.m_brFillColor.ReleaseBackEnd();
    f.m_titleFormat.m_outlineFormat.m_brLineColor.ReleaseBackEnd();
    titleText.ReleaseBackEnd();
    f.m_titleFormat.m_textFormat.ReleaseBackEnd();
}

// ---- settings ----

void CKTChartLegendVisualObject::SetVerticalLayout(BOOL vertical)
{
    if (m_bVerticalLayout == vertical) return;
    m_bVerticalLayout = vertical;
    // The offset was measured along the former direction and means nothing in the new one.
    m_dblScrollOffset = 0.0;
    InvalidateSize(TRUE);
}

void CKTChartLegendVisualObject::SetTitle(const CString& title)
{
    m_strTitle = title;
    InvalidateSize(TRUE);
}

void CKTChartLegendVisualObject::ShowTitle(BOOL show)
{
    m_legendFormat.m_bShowTitle = show;
    InvalidateSize(TRUE);
}

void CKTChartLegendVisualObject::ShowChartName(BOOL show)
{
    if (m_legendFormat.m_bShowChartName == show) return;
    m_legendFormat.m_bShowChartName = show;
    // The name is a cell of each entry, so new entries are needed, not just a new size.
    InvalidateContent(TRUE);
}

void CKTChartLegendVisualObject::SetAlignment(int horizontal, int vertical)
{
    m_nHorzAlign = horizontal;
    m_nVertAlign = vertical;
    InvalidateSize(TRUE);
}

BOOL CKTChartLegendVisualObject::SetCellClass(CRuntimeClass* cellClass)
{
    // Null is accepted and brings back the standard cell class.
    if (cellClass != nullptr && !cellClass->IsDerivedFrom(RUNTIME_CLASS(CKTChartLegendCell))) return FALSE;
    m_pCellRTC = cellClass;
    InvalidateContent(TRUE);
    return TRUE;
}

// ---- messages ----

HWND CKTChartLegendVisualObject::GetNotifyTarget() const
{
    const HWND host = GetOwnerHwnd();
    if (host == nullptr) return nullptr;
    // An owned popup reports to its owner; a child window has none, so its parent is used.
    const HWND owner = ::GetWindow(host, GW_OWNER);
    return owner != nullptr ? owner : ::GetParent(host);
}

BOOL CKTChartLegendVisualObject::NotifyOwner(UINT message, int button, const CKTPoint& point, BOOL noHitTest)
{
    const HWND target = GetNotifyTarget();
    if (target == nullptr) return FALSE;
    // With noHitTest the code and cell of the last hit test are kept, while button and point are
    // still updated. The result is TRUE only if the owner answers with a nonzero value.
    if (!noHitTest) HitTestLegend(point, &m_hitInfo);
    m_hitInfo.m_nButton = button;
    m_hitInfo.m_ptHit = point;
    return ::SendMessage(target, message, GetID(), reinterpret_cast<LPARAM>(&m_hitInfo)) != 0;
}

void CKTChartLegendVisualObject::OnAfterDraw(CKTGraphicsManager* gm, DWORD flags)
{
    const HWND target = GetNotifyTarget();
    if (target == nullptr) return;
    // The ID goes in the low word and the flags in the high word: ID 0x12 with flags 3 gives
    // 0x00030012. Higher bits of either are cut off.
    const WPARAM wParam = MAKEWPARAM(GetID() & 0xFFFF, flags & 0xFFFF);
    ::SendMessage(target, VIVI_ON_CHART_LEGEND_AFTER_DRAW, wParam, reinterpret_cast<LPARAM>(gm));
}

HRESULT CKTChartLegendVisualObject::get_accName(VARIANT child, BSTR* name)
{
    if (name == nullptr) return E_INVALIDARG;
    *name = nullptr;
    // Only the legend itself has a name; for a child the result is S_FALSE and a null string.
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return S_FALSE;
    return KTAccessibleText(m_strTitle.IsEmpty() ? CString("ChartLegend") : m_strTitle, name);
}

void CKTChartLegendVisualObject::OnScaleRatioChanged(const CKTSize& oldRatio)
{
    CKTBaseVisualObject::OnScaleRatioChanged(oldRatio);
    const CKTSize& ratio = GetScaleRatio();
    // The format is skipped when it already has the ratio, but the entries are not: CreateContent
    // comes here with an unchanged ratio and new entries.
    if (!(m_legendFormat.m_szScaleRatio == ratio)) m_legendFormat.SetScaleRatio(ratio);
    for (CKTChartLegendEntry* entry : m_lstEntries) entry->SetScaleRatio(ratio);
    InvalidateSize(FALSE);
}

void CKTChartLegendVisualObject::OnDpiChanged(UINT dpi)
{
    // Read before the base class handles the change, so that the former DPI is still at hand for
    // scaling.
    const int old = GetDPI();
    CKTBaseVisualObject::OnDpiChanged(dpi);
    CKTChartVisualObject::ScaleForDpiChange(*this, old, dpi);
}

void CKTChartLegendVisualObject::SetRect(const CKTRect& rect, BOOL redraw)
{
    // Marked invalid before the base class sets the rectangle, so a redraw from there does not use
    // the old layout; the redraw request is left to the base call.
    InvalidateSize(FALSE);
    CKTBaseVisualObject::SetRect(rect, redraw);
}
