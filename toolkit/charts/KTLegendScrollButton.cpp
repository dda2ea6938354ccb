/*
 * Places, draws and hit-tests one scroll arrow of a legend whose content is larger than its table.
 * UpdateRect decides whether the button exists by storing either its rectangle or an empty one in
 * m_rect. Contains and OnDraw go by that rectangle, so UpdateRect must run before them and again
 * after the legend's size, scale or layout changes.
 */
#include "toolkit/charts/KTLegendScrollButton.h"

#include "toolkit/charts/KTChartLegendVisualObject.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/core/KTPointsArray.h"

namespace {

constexpr double kFaceLighter = 0.4;
constexpr double kFrameDarker = 0.15;

}  // namespace

const CKTSize CKTLegendScrollButton::m_sizeButton{16.0, 16.0};

BOOL CKTLegendScrollButton::Contains(const CKTPoint& point) const
{
    return IsShown() && point.x >= m_rect.left && point.x <= m_rect.right && point.y >= m_rect.top &&
           point.y <= m_rect.bottom;
}

void CKTLegendScrollButton::UpdateRect(CKTGraphicsManager* gm, CKTChartLegendVisualObject& legend)
{
    const CKTSize size = legend.GetLegendSize(FALSE, gm);
    const CKTSize& scale = legend.GetScaleRatio();
    const double w = m_sizeButton.cx * scale.cx, h = m_sizeButton.cy * scale.cy;
    const CKTRect& table = legend.m_rectTable;
    const DAVIChartFormatLegendTable& format = legend.m_legendFormat;
    double left = 0.0, top = 0.0;
    if (legend.m_bVerticalLayout) {
        // Content exactly as tall as the table needs no button. The negated comparison also hides
        // it when a height is not a number.
        if (!(size.cy > table.Height())) {
            m_rect = CKTRect();
            return;
        }
        left = table.right - w;
        const double title = legend.m_szTitle.cy;
        // The back button moves down by half a line width, past the title separator or, without a
        // title, past the table outline. Table top 10, title 20 and line width 2 place it at 31.
        const bool half = (title > 0.0 && format.m_bShowTitleSeparator) || (title == 0.0 && format.m_bShowOutline);
        top = m_bBack ? table.top + title + (half ? format.m_outlineFormat.m_dblWidth * 0.5 : 0.0) : table.bottom - h;
    } else {
        if (!(size.cx > table.Width())) {
            m_rect = CKTRect();
            return;
        }
        top = table.bottom - h;
        left = m_bBack ? table.left : table.right - w;
    }
    m_rect = CKTRect(left, left + w, top, top + h);
}

void CKTLegendScrollButton::OnDraw(CKTGraphicsManager* gm, const CKTChartLegendVisualObject& legend)
{
    // Scroll buttons are left out of printed output.
    if (gm == nullptr || gm->GetPrintInfo() != nullptr || !IsShown()) return;
    const DAVIChartFormatLegendTable& format = legend.GetFormat();
    CKTBrush face;
    face.CopyFrom(format.m_titleFormat.m_brTextColor);
    if (face.GetColor().IsDark()) face.MakeLighter(kFaceLighter);
    CKTBrush frame;
    frame.CopyFrom(face);
    frame.MakeDarker(kFrameDarker);
    CKTBrush arrow;
    arrow.CopyFrom(format.m_brTableFillColor);
    gm->FillRectangle(m_rect, face);
    gm->DrawRectangle(m_rect, frame, 1.0);

    const CKTSize& scale = legend.GetScaleRatio();
    const BOOL vertical = legend.IsVerticalLayout();
    // The arrow is inset further along the scroll direction than across it. In a 16 by 16 button
    // at scale 1, a vertical legend leaves 10 by 6 and a horizontal one 6 by 10.
    const double dx = (vertical ? 3.0 : 5.0) * scale.cx, dy = (vertical ? 5.0 : 3.0) * scale.cy;
    const CKTRect r(m_rect.left + dx, m_rect.right - dx, m_rect.top + dy, m_rect.bottom - dy);
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    CKTPointsArray triangle;
    // In each branch the first point is the tip, facing the direction of scrolling.
    if (vertical && m_bBack) {
        triangle.Add(CKTPoint(cx, r.top));
        triangle.Add(CKTPoint(r.left, r.bottom));
        triangle.Add(CKTPoint(r.right, r.bottom));
    } else if (vertical) {
        triangle.Add(CKTPoint(cx, r.bottom));
        triangle.Add(CKTPoint(r.left, r.top));
        triangle.Add(CKTPoint(r.right, r.top));
    } else if (m_bBack) {
        triangle.Add(CKTPoint(r.left, cy));
        triangle.Add(CKTPoint(r.right, r.top));
        triangle.Add(CKTPoint(r.right, r.bottom));
    } else {
        triangle.Add(CKTPoint(r.right, cy));
        triangle.Add(CKTPoint(r.left, r.top));
        triangle.Add(CKTPoint(r.left, r.bottom));
    }
    gm->DrawPolygon(triangle, arrow, CKTBrush());
}
