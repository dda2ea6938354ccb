/*
 * Draws a record-like shape and maps points, data indices and ports onto its caption and rows. The
 * layout rests on the text sizes last stored in the caption and row objects: CaptionBottom and
 * RowBands stack them from the top, and hit testing, ports and edit rectangles read the result.
 * RecalcLayout refreshes the sizes off screen, DrawTextData those it draws, and both clear the
 * pending flag that caption, scale and DPI changes set. A change to Padding must be matched in the
 * drawing code, which spells out the same 4 units per row.
 */
#include "toolkit/diagrams/KTDiagramTableShape.h"

#include <algorithm>
#include <memory>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/WindowDc.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTComplexGeometry.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/diagrams/KTDiagramVisualContainer.h"

IMPLEMENT_DYNCREATE(CKTDiagramTableShape, CKTDiagramShape)

namespace {

constexpr double kTableCornerRadius = 5.0;

}  // namespace

CKTDiagramTableShape::CKTDiagramTableShape(CKTVisualContainer* container) : CKTDiagramShape(nullptr)
{
    // The caption is a member and not one of the data objects, so its owner link is set here for
    // its dirty marks to reach the shape.
    m_dataCaption.SetParentVisual(this);
    if (container != nullptr) container->Add(this, TRUE);
}

void CKTDiagramTableShape::SetShowCaption(BOOL show)
{
    m_bShowCaption = show;
    m_bRecalcLayout = TRUE;
    SetDirty();
}

void CKTDiagramTableShape::SetCaptionFill(const CKTBrush& brush)
{
    m_brCaptionFill.CopyFrom(brush);
    SetDirty();
}

CKTRect CKTDiagramTableShape::SortedRect() const
{
    CKTRect r = GetRect();
    r.Normalize();
    return r;
}

// Without a caption the rows start at the top edge. With one, a top of 10, scale 1 and a measured
// height of 16 give 10 + 4 + 16 = 30.
double CKTDiagramTableShape::CaptionBottom(const CKTRect& r) const
{
    return m_bShowCaption ? r.top + Padding() + m_dataCaption.GetMeasuredSize().cy : r.top;
}

// Keeps one band per data index, so positions in the result match row indices. Data that is no
// text leaves top where it was, so the next text row closes the gap.
std::vector<CKTDiagramTableShape::Band> CKTDiagramTableShape::RowBands(const CKTRect& r) const
{
    std::vector<Band> bands(static_cast<std::size_t>(GetDataCount()));
    double top = CaptionBottom(r);
    for (int i = 0; i < GetDataCount(); ++i) {
        CKTVisualDataObject* data = GetDataObject(i);
        if (data == nullptr || !data->IsKindOf(RUNTIME_CLASS(CKTDiagramTextDataObject))) {
            bands[i] = Band{top, top, false};
            continue;
        }
        const double bottom = top + Padding() + static_cast<CKTDiagramTextDataObject*>(data)->GetMeasuredSize().cy;
        bands[i] = Band{top, bottom, true};
        top = bottom;
    }
    return bands;
}

// Returns FALSE with the pending flag untouched when there is no container, window or usable
// manager, so a later call can try again.
BOOL CKTDiagramTableShape::RecalcLayout()
{
    CKTVisualContainer* container = GetParentContainer();
    CWnd* owner = GetParentWnd();
    if (container == nullptr || owner == nullptr || owner->GetSafeHwnd() == nullptr) return FALSE;
    std::unique_ptr<CKTGraphicsManager> gm(CKTGraphicsManager::CreateInstance());
    if (gm == nullptr) return FALSE;
    CClientDC windowDC(owner);
    CDC dc;
    dc.CreateCompatibleDC(&windowDC);
    const CKTRect& area = container->GetRect();
    gm->BindDC(&dc, CRect(static_cast<int>(area.left), static_cast<int>(area.top), static_cast<int>(area.right),
                          static_cast<int>(area.bottom)));
    if (!gm->IsAvailable() || gm->IsBindFailed()) return FALSE;
    m_dataCaption.SetMeasuredSize(m_dataCaption.GetTextSize(gm.get(), this));
    for (int i = 0;; ++i) {
        CKTDiagramTextDataObject* text = GetTextData(i);
        if (text == nullptr) break;
        text->SetMeasuredSize(text->GetTextSize(gm.get(), this));
    }
    gm->ReleaseResources(TRUE);
    // The manager was declared before dc and so outlives it; it has to let go of the DC before dc
    // is destroyed at the end of the function.
    gm->BindDC(nullptr, FALSE);
    m_bRecalcLayout = FALSE;
    return TRUE;
}

void CKTDiagramTableShape::UpdateConnectionPorts()
{
    if (m_bRecalcLayout) RecalcLayout();
    CKTRect r = SortedRect();
    r.Offset(-GetDrawOffset().x, -GetDrawOffset().y);
    if (IsBelowMinSize(r)) return;
    const double cx = (r.left + r.right) / 2.0;
    SetPort(kPortCaption, {cx, m_bShowCaption ? (r.top + CaptionBottom(r)) / 2.0 : r.top});
    SetPort(kPortCentre, {cx, (r.top + r.bottom) / 2.0});
    const std::vector<Band> bands = RowBands(r);
    for (std::size_t i = 0; i < bands.size(); ++i) {
        if (!bands[i].text) continue;
        // Rows that run past the lower edge keep their ports on it: with a bottom of 50, a band
        // from 48 to 68 has its centre at 58 and its ports at 50.
        const double centre = std::min(r.bottom, (bands[i].top + bands[i].bottom) / 2.0);
        SetPort(kPortFirstRow + 2 * static_cast<UINT>(i), {r.left + Padding(), centre});
        SetPort(kPortFirstRow + 2 * static_cast<UINT>(i) + 1, {r.right - Padding(), centre});
    }
}

// Bands include both edges, so a point on a shared edge goes to the caption or the upper row,
// which is tested first. Returns 0 outside the shape and kPortCentre inside it where no text
// matches.
int CKTDiagramTableShape::HitTestDataObject(const CKTPoint& point)
{
    const CKTRect r = SortedRect();
    if (!r.PtInRect(point)) return 0;
    if (m_bShowCaption && point.y <= CaptionBottom(r)) return kCaptionData;
    const std::vector<Band> bands = RowBands(r);
    for (std::size_t i = 0; i < bands.size(); ++i)
        if (bands[i].text && point.y >= bands[i].top && point.y <= bands[i].bottom)
            return kFirstRowData + static_cast<int>(i);
    return kPortCentre;
}

UINT CKTDiagramTableShape::HitTestConnectionPort(const CKTPoint& point)
{
    const CKTRect r = SortedRect();
    if (!r.PtInRect(point)) return 0;
    const int data = HitTestDataObject(point);
    if (data == kCaptionData) return kPortCaption;
    // Data index 33 is row 1, whose ports are kPortFirstRow + 2 and + 3; the half of the shape the
    // point lies in picks between them.
    const int row = data - kFirstRowData;
    if (row >= 0 && row < GetDataCount()) {
        const UINT left = kPortFirstRow + 2 * static_cast<UINT>(row);
        return point.x <= (r.left + r.right) / 2.0 ? left : left + 1;
    }
    return kPortCentre;
}

BOOL CKTDiagramTableShape::GetDataObjectRect(int index, CKTRect& rect)
{
    const CKTRect r = SortedRect();
    rect = CKTRect();
    if (index == kCaptionData && m_bShowCaption) {
        // CKTRect takes left, right, top, bottom, which is not the order of CRect.
        rect = CKTRect(r.left, r.right, r.top, std::min(r.bottom, CaptionBottom(r)));
        return TRUE;
    }
    const int row = index - kFirstRowData;
    const std::vector<Band> bands = RowBands(r);
    if (row < 0 || row >= static_cast<int>(bands.size()) || !bands[row].text) return FALSE;
    rect = CKTRect(r.left, r.right, bands[row].top, std::min(r.bottom, bands[row].bottom));
    return TRUE;
}

CKTDiagramTextDataObject* CKTDiagramTableShape::GetEditableDataObject(int index)
{
    if (index == kCaptionData) return &m_dataCaption;
    CKTVisualDataObject* data = GetDataObject(index - kFirstRowData);
    if (data == nullptr || !data->IsKindOf(RUNTIME_CLASS(CKTDiagramTextDataObject))) return nullptr;
    return static_cast<CKTDiagramTextDataObject*>(data);
}

void CKTDiagramTableShape::DrawTextData(CKTGraphicsManager* gm, const CKTRect& clip)
{
    const double e = GetAverageScaleRatio();
    const CKTRect& r = GetRect();
    CKTRect inner(r.left + 2 * e, r.right - 2 * e, r.top + 2 * e, r.bottom - 2 * e);
    // Text is confined to the overlap of the inset shape and the area being redrawn. When they do
    // not meet, nothing is measured and the pending flag stays as it was.
    inner = CKTRect(std::max(inner.left, clip.left), std::min(inner.right, clip.right), std::max(inner.top, clip.top),
                    std::min(inner.bottom, clip.bottom));
    if (inner.IsEmpty()) return;
    gm->SetClipRect(inner);
    double y = r.top + 2 * e;
    // The step of 4e equals Padding() and y starts 2e below the top, so a text sits in the middle
    // of its band, with 2e free above and below.
    const auto drawRow = [&](CKTDiagramTextDataObject& text) {
        text.SetMeasuredSize(text.GetTextSize(gm, this));
        const double height = text.GetMeasuredSize().cy;
        text.Draw(gm, CKTRect(r.left + 2 * e, r.right - 2 * e, y, y + height), inner);
        y += 4 * e + height;
    };
    if (m_bShowCaption) {
        drawRow(m_dataCaption);
        // The separator falls on CaptionBottom: top + 2e + height + 4e - 2e.
        if (!m_brOutline.IsEmpty()) gm->DrawLine(r.left + 2 * e, y - 2 * e, r.right - 2 * e, y - 2 * e, m_brOutline, e);
    }
    for (int i = 0; y < inner.bottom; ++i) {
        CKTDiagramTextDataObject* text = GetTextData(i);
        if (text == nullptr) break;
        drawRow(*text);
    }
    gm->ReleaseClipArea();
    m_bRecalcLayout = FALSE;
}

void CKTDiagramTableShape::OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags)
{
    if (gm == nullptr) return;
    if (m_brCaptionFill.IsEmpty()) {
        CKTDiagramShape::OnDraw(gm, clip, flags);
        if (m_bDrawConnectedPorts) DrawConnectedPorts(gm);
        return;
    }
    if ((flags & kDrawStatic) == 0) return;
    if (m_nShapeType == kRoundedRectangle) {
        const double e = GetAverageScaleRatio();
        const double d = GetShadowDistance(gm);
        const double radius = kTableCornerRadius * e;
        const CKTRect r = SortedRect();
        if (d != 0.0) {
            CKTRect shadow = r;
            shadow.Offset(d * e, d * e);
            gm->FillRoundedRectangle(CKTRoundedRect{shadow, radius, radius}, m_brShadow);
        }
        gm->FillRoundedRectangle(CKTRoundedRect{r, radius, radius}, m_brFill);
        if (m_bShowCaption) {
            if (m_bRecalcLayout) RecalcLayout();
            const double bottom = r.top + m_dataCaption.GetMeasuredSize().cy + 4 * e;
            // The union rounds only the upper corners of the band. At scale 1 with a caption
            // height of 16 it spans 20 units, and the plain rectangle from 5 to 20 squares off the
            // rounded lower corners.
            CKTRoundedRectangleGeometry top(CKTRoundedRect{CKTRect(r.left, r.right, r.top, bottom), radius, radius});
            CKTRectangleGeometry lower(CKTRect(r.left, r.right, r.top + radius, bottom));
            CKTComplexGeometry band;
            gm->CombineGeometry(band, top, lower, CKTGraphicsManager::kUnion);
            gm->FillGeometry(band, m_brCaptionFill);
        }
        // The outline follows the caption fill, which would otherwise paint over part of it.
        gm->DrawRoundedRectangle(CKTRoundedRect{r, radius, radius}, m_brOutline, e * m_dblThickness, &m_strokeStyle);
    }
    DrawTextData(gm, clip);
    // Runs after the texts, whose drawing refreshes sizes that the ports depend on.
    UpdateConnectionPorts();
    if (m_bDrawConnectedPorts) DrawConnectedPorts(gm);
}

void CKTDiagramTableShape::OnScaleRatioChanged(const CKTSize& oldRatio)
{
    CKTDiagramShape::OnScaleRatioChanged(oldRatio);
    if (oldRatio.cy == 0.0) return;
    ScaleText(m_dataCaption, oldRatio);
    m_bRecalcLayout = TRUE;
}

void CKTDiagramTableShape::OnDpiChanged(UINT dpi)
{
    CKTDiagramShape::OnDpiChanged(dpi);
    // The text derives its factor from the DPI it still holds, so SetDPI must come second; the
    // other way round the factor would be 1.
    m_dataCaption.OnDpiChanged(dpi);
    m_dataCaption.SetDPI(static_cast<int>(dpi));
    m_bRecalcLayout = TRUE;
    SetDirty(TRUE, TRUE);
}

void CKTDiagramTableShape::CopyFrom(const CKTBaseVisualObject& source)
{
    CKTDiagramShape::CopyFrom(source);
    if (&source == this || !source.IsKindOf(RUNTIME_CLASS(CKTDiagramTableShape))) return;
    const auto& other = static_cast<const CKTDiagramTableShape&>(source);
    m_bRecalcLayout = other.m_bRecalcLayout;
    m_bShowCaption = other.m_bShowCaption;
    m_dataCaption.CopyFrom(other.m_dataCaption);
    m_dataCaption.SetParentVisual(this);
    m_brCaptionFill.CopyFrom(other.m_brCaptionFill);
}
