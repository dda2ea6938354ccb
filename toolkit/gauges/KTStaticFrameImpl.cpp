/*
 * Paints a filled, outlined rectangle whose stroke style and line width are kept here, while its
 * brushes come from the base class. The setters store a value and repaint only on request. OnDraw
 * turns the stored values into scaled sizes each time it runs, so a change of scale needs no
 * update here.
 */
#include "toolkit/gauges/KTStaticFrameImpl.h"

#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGraphicsManager.h"

IMPLEMENT_DYNCREATE(CKTStaticFrameImpl, CKTStaticGaugeImpl)

CKTStaticFrameImpl::CKTStaticFrameImpl()
{
    m_brOutline = CKTBrush(CKTColor(0, 0, 0, 1), 1.0);
}

void CKTStaticFrameImpl::SetStrokeStyle(const CKTStrokeStyle& style, BOOL redraw)
{
    m_strokeStyle.CopyFrom(style);
    if (redraw) Redraw();
}

void CKTStaticFrameImpl::SetFrameSize(double size, BOOL redraw)
{
    m_dblFrameSize = size;
    if (redraw) Redraw();
}

void CKTStaticFrameImpl::CopyFrom(const CKTBaseVisualObject& source)
{
    CKTStaticGaugeImpl::CopyFrom(source);
    const auto* frame = dynamic_cast<const CKTStaticFrameImpl*>(&source);
    // A source of another type has given its base part by now and has no frame settings to offer.
    if (frame == nullptr || frame == this) return;
    m_strokeStyle.CopyFrom(frame->m_strokeStyle);
    m_dblFrameSize = frame->m_dblFrameSize;
}

void CKTStaticFrameImpl::OnDraw(CKTGraphicsManager* gm, const CKTRect&, DWORD flags)
{
    // Returning here leaves m_bIsDirty set.
    if (gm == nullptr || m_rect.Width() == 0.0 || m_rect.Height() == 0.0 || !m_bIsVisible || !DrawsInPass(flags))
        return;
    CKTRect rect = m_rect;
    if (m_bIsSubGauge) rect.Offset(-m_ptScrollOffset.x, -m_ptScrollOffset.y);
    const CKTSize& ratio = m_sizeScaleRatio;
    const double scale = ratio.cx == ratio.cy ? ratio.cx : (ratio.cx + ratio.cy) / 2.0;
    // A style equal to the default is passed as null.
    const CKTStrokeStyle* style = m_strokeStyle.IsEqual(CKTStrokeStyle()) ? nullptr : &m_strokeStyle;
    const double radius = GetCornerRadius() * scale;
    const double width = scale * m_dblFrameSize;
    const BOOL twice = gm->GetBackEndType() == CKTGraphicsManager::kGdi;
    CKTRect inner = rect;
    inner.Inflate(-ratio.cx, -ratio.cy);
    if (radius > 0.0) {
        gm->FillRoundedRectangle(CKTRoundedRect{rect, radius, radius}, m_brFill);
        gm->DrawRoundedRectangle(CKTRoundedRect{rect, radius, radius}, m_brOutline, width, style);
        if (twice) gm->DrawRoundedRectangle(CKTRoundedRect{inner, radius, radius}, m_brOutline, width, style);
    } else {
        gm->FillRectangle(rect, m_brFill);
        gm->DrawRectangle(rect, m_brOutline, width, style);
        if (twice) gm->DrawRectangle(inner, m_brOutline, width, style);
    }
    m_bIsDirty = FALSE;
}
