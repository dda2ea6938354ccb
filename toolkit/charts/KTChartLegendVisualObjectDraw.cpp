// The stand-alone legend's measuring, table layout, drawing pass, scroll
// buttons, hit testing and mouse.
#include <algorithm>
#include <memory>

#include "platform/afxgdi/Dc.h"
#include "toolkit/charts/KTChartLegendCell.h"
#include "toolkit/charts/KTChartLegendEntry.h"
#include "toolkit/charts/KTChartLegendVisualObject.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/core/KTGraphicsManager.h"

namespace {

constexpr int kLegendClipIntersect = 5;

// Clears a flag when the scope ends, however it ends.
class InDrawScope {
public:
    // Holds a reference, so the flag must outlive the scope. The old value is not looked at;
    // whoever must not nest has to test the flag first, as OnDraw does.
    explicit InDrawScope(BOOL& flag) : m_flag(flag) { m_flag = 1; }
    ~InDrawScope() { m_flag = 0; }
    InDrawScope(const InDrawScope&) = delete;
    InDrawScope& operator=(const InDrawScope&) = delete;

private:
    BOOL& m_flag;
};

// A graphics manager over a memory DC like the screen's, for measuring
// without a paint.
class MeasuringManager {
public:
    // Get() stays null when no manager could be made or bound, so a caller has one result to test.
    // The screen DC is only the pattern for the memory DC and is released straight after.
    MeasuringManager() : m_gm(CKTGraphicsManager::CreateInstance())
    {
        if (m_gm == nullptr) return;
        CDC* screen = CDC::FromHandle(::GetDC(nullptr));
        m_dc.CreateCompatibleDC(screen);
        ::ReleaseDC(nullptr, screen->GetSafeHdc());
        m_gm->BindDC(&m_dc, CRect(0, 0, 1, 1));
        if (!m_gm->IsAvailable() || m_gm->IsBindFailed()) m_gm.reset();
    }
    ~MeasuringManager()
    {
        if (m_gm == nullptr) return;
        // Members are destroyed in reverse order of declaration, so m_dc goes before m_gm.
        // Unbinding here keeps the manager from being left with a DC that no longer exists.
        m_gm->ReleaseResources(TRUE);
        m_gm->BindDC(nullptr, FALSE);
    }
    MeasuringManager(const MeasuringManager&) = delete;
    MeasuringManager& operator=(const MeasuringManager&) = delete;
    CKTGraphicsManager* Get() const { return m_gm.get(); }

private:
    std::unique_ptr<CKTGraphicsManager> m_gm;
    CDC m_dc;
};

// An entry's rectangle moved by the scroll offset along the layout.
CKTRect LegendEntryRect(const CKTChartLegendEntry& entry, BOOL vertical, double offset)
{
    // m_ptEntry is the position without scrolling. Scrolling forward makes the offset negative, so
    // entries move up or left: a row at y 50 with an offset of -30 is drawn at 20.
    CKTRect r(entry.m_ptEntry.x, entry.m_ptEntry.x + entry.GetSize().cx, entry.m_ptEntry.y,
              entry.m_ptEntry.y + entry.GetSize().cy);
    if (vertical) {
        r.top += offset;
        r.bottom += offset;
    } else {
        r.left += offset;
        r.right += offset;
    }
    return r;
}

}  // namespace

// ---- measuring and layout ----

CKTSize CKTChartLegendVisualObject::GetLegendSize(BOOL withPadding, CKTGraphicsManager* gm)
{
    if (m_lstRelatedCharts.empty()) {
        m_szContent = CKTSize();
        return m_szContent;
    }
    // The size is kept in m_szContent and worked out again only when the content has not been
    // created or the size is marked invalid. gm may be null; CalcContentSize then makes its own.
    if (!m_bContentCreated || !m_bSizeValid) m_szContent = CalcContentSize(gm);
    if (!withPadding) return m_szContent;
    const CKTSize& pad = m_legendFormat.m_szContentPadding;
    const CKTSize& scale = m_legendFormat.m_szScaleRatio;
    // Padding counts on both sides: a content width of 100 with a padding of 4 at scale 1.5 gives
    // 112.
    return CKTSize(m_szContent.cx + 2.0 * pad.cx * scale.cx, m_szContent.cy + 2.0 * pad.cy * scale.cy);
}

CKTSize CKTChartLegendVisualObject::CalcContentSize(CKTGraphicsManager* gm)
{
    // Set before the work starts, because LayoutEntries below comes back through CalcTableRect to
    // GetLegendSize; with the flag still clear, that call would start this calculation again
    // without end.
    m_bSizeValid = 1;
    std::unique_ptr<MeasuringManager> own;
    if (gm == nullptr) {
        own = std::make_unique<MeasuringManager>();
        gm = own->Get();
        if (gm == nullptr) return CKTSize();
    }
    if (!m_bContentCreated) CreateContent();
    m_szTitle = CKTSize();
    m_arColumnWidths.clear();
    double tallest = 0.0;
    for (CKTChartLegendEntry* entry : m_lstEntries) {
        tallest = std::max(tallest, entry->CalcSize(gm).cy);
        if (!m_bVerticalLayout) continue;
        // A column is as wide as its widest cell over all entries. Entries may differ in their
        // number of cells, so the array grows as longer ones turn up. In a horizontal layout it
        // stays empty.
        for (int i = 0; i < entry->GetCellCount(); ++i) {
            if (static_cast<int>(m_arColumnWidths.size()) <= i) m_arColumnWidths.push_back(0.0);
            m_arColumnWidths[i] = std::max(m_arColumnWidths[i], entry->GetCellWidth(i));
        }
    }
    m_dblMaxEntryHeight = tallest;
    // Has to run before the sums below: it may set entries to the tallest height, and GetSize must
    // report the heights that will be used.
    LayoutEntries(gm);
    CKTSize size;
    for (const CKTChartLegendEntry* each : m_lstEntries) {
        const CKTSize entry = each->GetSize();
        (m_bVerticalLayout ? size.cy : size.cx) += m_bVerticalLayout ? entry.cy : entry.cx;
    }
    double columns = 0.0;
    for (double w : m_arColumnWidths) columns += w;
    if (m_bVerticalLayout) size.cx = columns;
    else size.cy = m_dblMaxEntryHeight;
    if (m_legendFormat.m_bShowTitle) {
        m_szTitle = CalcTitleSize(gm);
        size.cx = std::max(size.cx, m_szTitle.cx);
        size.cy += m_szTitle.cy;
    }
    // If a wider title fits the legend's width, or m_bStretchToTitle is set, the excess is shared
    // equally: columns of 40 and 60 under a title of 130 each gain 15 and become 55 and 75.
    // Otherwise the width goes back to the 100 of the columns.
    if (m_bVerticalLayout && m_szTitle.cx > columns && !m_arColumnWidths.empty()) {
        const double room = GetRect().Width() - 2.0 * m_legendFormat.m_szContentPadding.cx * m_legendFormat.m_szScaleRatio.cx;
        if (m_szTitle.cx > room && !m_legendFormat.m_bStretchToTitle) {
            size.cx = columns;
        } else {
            const double extra = (m_szTitle.cx - columns) / static_cast<double>(m_arColumnWidths.size());
            size.cx = 0.0;
            for (double& w : m_arColumnWidths) size.cx += (w += extra);
        }
    }
    m_szContent = size;
    return size;
}

CKTSize CKTChartLegendVisualObject::CalcTitleSize(CKTGraphicsManager* gm)
{
    // Other methods rely on the zero size when there is no title: LayoutEntries adds the height
    // without testing m_bShowTitle, and HitTestLegend takes a zero height as no title.
    if (gm == nullptr || m_strTitle.IsEmpty() || !m_legendFormat.m_bShowTitle) return CKTSize();
    DAVIChartFormatLabel& title = m_legendFormat.m_titleFormat;
    title.m_textFormat.ReleaseBackEnd();
    // A wrapping title wraps at its width limit (without one it measures nothing).
    const CKTSize text =
        gm->GetTextSize(m_strTitle, title.m_textFormat, CKTChartVisualObject::GetLabelWrapWidth(title));
    const CKTSize& pad = title.m_szContentPadding;
    const CKTSize& scale = title.m_szScaleRatio;
    return CKTSize(text.cx + 2.0 * pad.cx * scale.cx, text.cy + 2.0 * pad.cy * scale.cy);
}

void CKTChartLegendVisualObject::CalcTableRect(CKTGraphicsManager* gm)
{
    // Called first even though OnCalcTableRect may take over, since it brings m_szContent up to
    // date. A nonzero result from the hook leaves m_rectTable as the hook left it.
    const CKTSize size = GetLegendSize(FALSE, gm);
    if (OnCalcTableRect(gm)) return;
    const CKTSize& pad = m_legendFormat.m_szContentPadding;
    const CKTSize& scale = m_legendFormat.m_szScaleRatio;
    const CKTRect& r = GetRect();
    m_rectTable = CKTRect(r.left + pad.cx * scale.cx, r.right - pad.cx * scale.cx, r.top + pad.cy * scale.cy,
                          r.bottom - pad.cy * scale.cy);
    // Only content smaller than the padded area is aligned; larger content keeps the whole area.
    // Alignment 0 keeps the left edge, 1 centres and 2 keeps the right edge: a width of 80 in an
    // area from 0 to 200, centred, runs from 60 to 140. The height below follows the same rule.
    if (size.cx < m_rectTable.Width()) {
        if (m_nHorzAlign == 0) {
            m_rectTable.right = m_rectTable.left + size.cx;
        } else if (m_nHorzAlign == 1) {
            m_rectTable.left = (m_rectTable.left + m_rectTable.right) / 2.0 - size.cx / 2.0;
            m_rectTable.right = m_rectTable.left + size.cx;
        } else if (m_nHorzAlign == 2) {
            m_rectTable.left = m_rectTable.right - size.cx;
        }
    }
    if (size.cy < m_rectTable.Height()) {
        if (m_nVertAlign == 0) {
            m_rectTable.bottom = m_rectTable.top + size.cy;
        } else if (m_nVertAlign == 1) {
            m_rectTable.top = (m_rectTable.top + m_rectTable.bottom) / 2.0 - size.cy / 2.0;
            m_rectTable.bottom = m_rectTable.top + size.cy;
        } else if (m_nVertAlign == 2) {
            m_rectTable.top = m_rectTable.bottom - size.cy;
        }
    }
}

void CKTChartLegendVisualObject::LayoutEntries(CKTGraphicsManager* gm)
{
    CalcTableRect(gm);
    // Entries start below the title and are placed without the scroll offset, which is added when
    // they are drawn.
    double x = m_rectTable.left, y = m_rectTable.top + m_szTitle.cy;
    for (CKTChartLegendEntry* entry : m_lstEntries) {
        // In a horizontal layout the entries share the tallest height whatever m_bEqualRowHeights
        // says.
        if (m_legendFormat.m_bEqualRowHeights || !m_bVerticalLayout) entry->SetHeight(m_dblMaxEntryHeight);
        entry->m_ptEntry = CKTPoint(x, y, 0.0);
        entry->LayoutCells();
        if (m_bVerticalLayout) y += entry->GetSize().cy;
        else x += entry->GetSize().cx;
    }
}

double CKTChartLegendVisualObject::GetColumnWidth(int index) const
{
    return index >= 0 && index < GetColumnCount() ? m_arColumnWidths[static_cast<size_t>(index)] : 0.0;
}

// ---- drawing ----

void CKTChartLegendVisualObject::OnDraw(CKTGraphicsManager* gm, const CKTRect&, DWORD flags)
{
    // A draw asked for from within a draw is dropped. The scope closes before OnAfterDraw, so that
    // method runs with m_bInDraw clear, and only when DrawPass returned TRUE.
    if (m_bInDraw || gm == nullptr) return;
    BOOL told = TRUE;
    {
        InDrawScope scope(m_bInDraw);
        told = DrawPass(gm, flags);
    }
    if (told) OnAfterDraw(gm, flags);
}

BOOL CKTChartLegendVisualObject::DrawPass(CKTGraphicsManager* gm, DWORD flags)
{
    // Without kDrawStatic nothing is painted, yet TRUE is returned so that OnAfterDraw still runs.
    // The FALSE returns below, for no chart, a first chart of the wrong kind or an empty size,
    // suppress it.
    if ((flags & kDrawStatic) == 0) return TRUE;
    if (m_lstRelatedCharts.empty()) {
        gm->FillRectangle(GetRect(), CKTBrush(CKTColor(1.0, 1.0, 1.0, 1.0)));
        return FALSE;
    }
    CKTChartVisualObject* first = GetRelatedChart(0);
    if (first == nullptr || !first->IsKindOf(RUNTIME_CLASS(CKTChartVisualObject))) return FALSE;
    const CKTSize size = GetLegendSize(FALSE, gm);
    if (size.cx == 0.0 || size.cy == 0.0) return FALSE;
    // ClampScrollOffset comes last because it measures against the new m_rectTable and empties the
    // rectangle of a button with nothing left to scroll to, which a later UpdateScrollButtons
    // could set again.
    if (IsDirty()) {
        LayoutEntries(gm);
        UpdateScrollButtons(gm);
        ClampScrollOffset(gm);
    }
    SetDirty(FALSE, FALSE);
    UpdateColors(FALSE, first);

    OnFillBackground(gm, GetRect());
    // Written as a negated test so that a NaN width or height also stops the drawing here.
    if (!(m_rectTable.Width() > 0.0 && m_rectTable.Height() > 0.0)) return TRUE;
    OnFillTable(gm, m_rectTable);
    const CKTRect title(m_rectTable.left, m_rectTable.right, m_rectTable.top, m_rectTable.top + m_szTitle.cy);
    OnDrawTitle(gm, title);
    // Entries and grid lines are clipped to the area below the title, so scrolled rows cannot run
    // over it. The clip is released before the separator and outline, which lie on its edges, and
    // the buttons come last to stay on top.
    gm->SetClipRect(CKTRect(m_rectTable.left, m_rectTable.right, title.bottom, m_rectTable.bottom),
                    kLegendClipIntersect);
    OnDrawEntries(gm);
    OnDrawGridLines(gm);
    gm->ReleaseClipArea();
    OnDrawTitleSeparator(gm, title);
    OnDrawOutline(gm, m_rectTable);
    if (!m_bHideScrollButtons) {
        m_btnScrollBack.OnDraw(gm, *this);
        m_btnScrollForward.OnDraw(gm, *this);
    }
    return TRUE;
}

void CKTChartLegendVisualObject::OnFillBackground(CKTGraphicsManager* gm, const CKTRect& rect)
{
    if (!m_legendFormat.m_brFillColor.IsEmpty()) gm->FillRectangle(rect, m_legendFormat.m_brFillColor);
}

void CKTChartLegendVisualObject::OnFillTable(CKTGraphicsManager* gm, const CKTRect& rect)
{
    if (!m_legendFormat.m_brTableFillColor.IsEmpty()) gm->FillRectangle(rect, m_legendFormat.m_brTableFillColor);
}

void CKTChartLegendVisualObject::OnDrawTitle(CKTGraphicsManager* gm, const CKTRect& rect)
{
    if (!m_legendFormat.m_bShowTitle) return;
    const DAVIChartFormatLabel& title = m_legendFormat.m_titleFormat;
    if (!title.m_brFillColor.IsEmpty()) gm->FillRectangle(rect, title.m_brFillColor);
    const CKTSize& pad = title.m_szContentPadding;
    const CKTSize& scale = title.m_szScaleRatio;
    // The fill covers the whole title rectangle, but the text is clipped to the part inside the
    // padding.
    gm->SetClipRect(CKTRect(rect.left + pad.cx * scale.cx, rect.right - pad.cx * scale.cx, rect.top + pad.cy * scale.cy,
                            rect.bottom - pad.cy * scale.cy),
                    kLegendClipIntersect);
    gm->DrawText(m_strTitle, rect, title.m_textFormat, title.m_brTextColor);
    gm->ReleaseClipArea();
}


void CKTChartLegendVisualObject::OnDrawEntries(CKTGraphicsManager* gm)
{
    for (CKTChartLegendEntry* entry : m_lstEntries) {
        entry->OnDraw(gm, LegendEntryRect(*entry, m_bVerticalLayout, m_dblScrollOffset));
    }
}

void CKTChartLegendVisualObject::OnDrawGridLines(CKTGraphicsManager* gm)
{
    // A pass of its own after the entries are drawn, so that one entry's fill cannot cover a line
    // of its neighbour.
    for (CKTChartLegendEntry* entry : m_lstEntries) {
        entry->OnDrawGridLines(gm, LegendEntryRect(*entry, m_bVerticalLayout, m_dblScrollOffset));
    }
}

void CKTChartLegendVisualObject::DrawOutlineLine(CKTGraphicsManager* gm, const CKTPoint& from,
                                                 const CKTPoint& to) const
{
    const DAVIChartStrokeFormat& outline = m_legendFormat.m_outlineFormat;
    gm->DrawLine(from, to, outline.m_brLineColor, m_legendFormat.GetOutlineWidth(), &outline.m_strokeStyle);
}

void CKTChartLegendVisualObject::OnDrawTitleSeparator(CKTGraphicsManager* gm, const CKTRect& rect)
{
    if (!m_legendFormat.m_bShowTitleSeparator || !m_legendFormat.m_bShowTitle) return;
    DrawOutlineLine(gm, CKTPoint(rect.left, rect.bottom), CKTPoint(rect.right, rect.bottom));
}

void CKTChartLegendVisualObject::OnDrawOutline(CKTGraphicsManager* gm, const CKTRect& rect)
{
    if (!m_legendFormat.m_bShowOutline) return;
    const DAVIChartStrokeFormat& outline = m_legendFormat.m_outlineFormat;
    gm->DrawRectangle(rect, outline.m_brLineColor, m_legendFormat.GetOutlineWidth(), &outline.m_strokeStyle);
}

// ---- scrolling ----

void CKTChartLegendVisualObject::UpdateScrollButtons(CKTGraphicsManager* gm)
{
    m_btnScrollBack.UpdateRect(gm, *this);
    m_btnScrollForward.UpdateRect(gm, *this);
    // With no button to scroll back with, an offset left from longer content would keep entries
    // shifted out of reach.
    if (!m_btnScrollBack.IsShown() && !m_btnScrollForward.IsShown()) m_dblScrollOffset = 0.0;
}

void CKTChartLegendVisualObject::ClampScrollOffset(CKTGraphicsManager* gm)
{
    if (m_dblScrollOffset > 0.0) m_dblScrollOffset = 0.0;
    const CKTSize size = GetLegendSize(FALSE, gm);
    if (m_dblScrollOffset < 0.0) {
        // The lowest offset is the visible length minus the content length. With a table 100 high
        // and content of 260 it is -160, so an offset of -200 is brought back to -160 and the
        // forward button is emptied, as the end is in view.
        const double limit = m_bVerticalLayout ? m_rectTable.Height() - size.cy : m_rectTable.Width() - size.cx;
        if (m_dblScrollOffset <= limit) {
            m_dblScrollOffset = limit;
            m_btnScrollForward.m_rect = CKTRect();
        }
    }
    if (m_dblScrollOffset == 0.0) m_btnScrollBack.m_rect = CKTRect();
}

double CKTChartLegendVisualObject::GetScrollStep() const
{
    // A step of 0 means half the table along the layout: 50 for a vertical table 100 high.
    if (m_dblScrollStep != 0.0) return m_dblScrollStep;
    return (m_bVerticalLayout ? m_rectTable.Height() : m_rectTable.Width()) / 2.0;
}

BOOL CKTChartLegendVisualObject::OnScrollButtonClick(const CKTPoint& point)
{
    // Forward lowers the offset and back raises it. It is not limited here: the legend is marked
    // dirty, and the next DrawPass that lays it out calls ClampScrollOffset.
    const double before = m_dblScrollOffset;
    if (m_btnScrollForward.Contains(point))
        m_dblScrollOffset -= GetScrollStep();
    else if (m_btnScrollBack.Contains(point))
        m_dblScrollOffset += GetScrollStep();
    if (m_dblScrollOffset == before) return FALSE;
    SetDirty(TRUE, !m_bInDraw);
    return TRUE;
}

// ---- hit testing and mouse ----

BOOL CKTChartLegendVisualObject::HitTestLegend(const CKTPoint& point, CKTChartLegendHitInfo* hit)
{
    // TRUE only says that hit was filled in; a point outside the table also returns TRUE, with
    // kNone and no cell. Callers have to read the code.
    if (hit == nullptr) return FALSE;
    hit->m_ptHit = point;
    hit->m_pCell = nullptr;
    hit->m_nHitCode = CKTChartLegendHitInfo::kNone;
    const CKTRect& t = m_rectTable;
    if (point.x < t.left || point.x > t.right || point.y < t.top || point.y > t.bottom) return TRUE;
    if (point.y <= t.top + m_szTitle.cy && m_szTitle.cy > 0.0) {
        hit->m_nHitCode = CKTChartLegendHitInfo::kTitle;
        return TRUE;
    }
    if (m_btnScrollBack.Contains(point)) hit->m_nHitCode = CKTChartLegendHitInfo::kBackButton;
    if (m_btnScrollForward.Contains(point)) hit->m_nHitCode = CKTChartLegendHitInfo::kForwardButton;
    hit->m_pCell = FindCell(point);
    // Added, not assigned: a button can lie over a cell, and the code then carries both.
    if (hit->m_pCell != nullptr) hit->m_nHitCode += CKTChartLegendHitInfo::kCell;
    return TRUE;
}

CKTChartLegendCell* CKTChartLegendVisualObject::FindCell(const CKTPoint& point) const
{
    for (const CKTChartLegendEntry* entry : m_lstEntries)
        if (CKTChartLegendCell* cell = entry->FindCell(point)) return cell;
    return nullptr;
}

BOOL CKTChartLegendVisualObject::OnMouseDown(int button, const CKTPoint& point)
{
    if (NotifyOwner(VIVI_ON_CHART_LEGEND_MOUSE_DOWN, button, point) || button != 0) return FALSE;
    m_btnScrollBack.m_bPressed = m_btnScrollForward.m_bPressed = 0;
    if (m_btnScrollForward.Contains(point)) m_btnScrollForward.m_bPressed = 1;
    else if (m_btnScrollBack.Contains(point)) m_btnScrollBack.m_bPressed = 1;
    // Taken before the click, because scrolling leads to a redraw in which ClampScrollOffset may
    // empty the button's rectangle. The hold then starts with the rectangle the user pressed.
    const CKTRect forward = m_btnScrollForward.m_rect, back = m_btnScrollBack.m_rect;
    const BOOL onForward = m_btnScrollForward.Contains(point), onBack = m_btnScrollBack.Contains(point);
    OnScrollButtonClick(point);
    if (onForward || onBack) {
        SetClickAndHoldEvent(onForward ? forward : back, kScrollEvent);
        return TRUE;
    }
    if (CKTChartLegendCell* cell = FindCell(point)) cell->OnMouseDown(point);
    return FALSE;
}

void CKTChartLegendVisualObject::OnMouseUp(int button, const CKTPoint& point)
{
    // Stopped ahead of the owner's answer and the button test, so the hold started by OnMouseDown
    // ends on whichever path is taken.
    SetClickAndHoldEvent(CKTRect(), 0);
    if (NotifyOwner(VIVI_ON_CHART_LEGEND_MOUSE_UP, button, point) || button != 0) return;
    if (CKTChartLegendCell* cell = FindCell(point)) cell->OnMouseUp(point);
    if (m_btnScrollBack.m_bPressed || m_btnScrollForward.m_bPressed) {
        m_btnScrollBack.m_bPressed = m_btnScrollForward.m_bPressed = 0;
        Redraw();
    }
}

void CKTChartLegendVisualObject::OnCancelMode()
{
    // Ends a press without a mouse up: the owner is not notified and no cell is called.
    SetClickAndHoldEvent(CKTRect(), 0);
    if (!m_btnScrollBack.m_bPressed && !m_btnScrollForward.m_bPressed) return;
    m_btnScrollBack.m_bPressed = m_btnScrollForward.m_bPressed = 0;
    Redraw();
}

void CKTChartLegendVisualObject::OnClickAndHoldEvent(UINT, const CKTPoint& point)
{
    // The point is tested again each time against the current rectangles, so scrolling goes on
    // only while a button is still under it.
    OnScrollButtonClick(point);
}
