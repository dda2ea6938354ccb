// How a visual container paints: background and grid, its objects in a
// static and a dynamic pass (the static part optionally from a cached
// picture), the edit-mode selection and rubber band, the frame, the corner
// box and the scroll bars (in the client area or the host's frame).
#include <algorithm>

#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/visual/KTVisualContainer.h"
#include "toolkit/visual/KTVisualHelpers.h"

namespace {

constexpr DWORD kDrawingOrderFlag = 1;  // the rubber band over the objects


// The comparisons are strict, so rectangles that only share an edge do not meet: a right side of
// 10 against a left side of 10 gives 10 < 10. Both rectangles must be normalized, since an
// inverted one has its left beyond its right and never passes.
bool Meets(const CKTRect& a, const CKTRect& b)
{
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}



}  // namespace

// The back end delivers the cached picture as its own image linked to the
// description, which itself stays without a file, resource or bitmap; the
// link goes when the manager that made it does.
bool CKTVisualContainer::HasCachedPicture() const
{
    return m_ImageCache.GetNativeObject() != nullptr;
}

void CKTVisualContainer::OnDraw(CKTGraphicsManager* gm, const CKTRect& clip)
{
    if (gm == nullptr) return;
    if (m_bEditMode) m_ImageCache.Clear();
    // With dynamic objects on top, the first pass draws just the static parts and a second pass
    // adds the dynamic ones. Otherwise one pass draws everything.
    const DWORD passFlags = m_bDynamicObjectsOnTop ? CKTBaseVisualObject::kDrawStatic : CKTBaseVisualObject::kDrawAll;

    // The picture is kept only for a top-level manager outside edit mode. An offscreen manager has
    // a parent, so painting into the picture cannot start another one.
    if (m_bImageCache && gm->GetParentManager() == nullptr && !m_bEditMode) {
        bool dirty = !HasCachedPicture();
        for (INT_PTR i = 0; i < m_arObjects.GetSize() && !dirty; ++i) dirty = m_arObjects[i]->IsDirty() != FALSE;
        if (dirty) {
            m_ImageCache.Clear();
            const CKTRect saved = m_rect;
            CKTRect area = m_rect;
            // The picture grows to the right and downwards to take in objects that reach past the
            // container. Bounds ending at 900 in a container ending at 800 give a right side of
            // 901.
            const CKTRect bounds = GetBoundsRect(TRUE);
            area.right = std::max(area.right, bounds.right + 1.0);
            area.bottom = std::max(area.bottom, bounds.bottom + 1.0);
            if (CKTGraphicsManager* offscreen = gm->CreateOffscreenManager(area, &m_ImageCache)) {
                // CKTRect takes left, right, top, bottom. The background and the frame paint from
                // m_rect, so it is moved to the origin of the picture while they run, and the
                // objects are shifted by the old top-left to match. m_rect must be put back before
                // anything is drawn to gm.
                m_rect = CKTRect(0.0, saved.Width(), 0.0, saved.Height());
                OnDrawBackground(offscreen);
                DrawObjects(offscreen, CKTRect(0.0, area.Width(), 0.0, area.Height()), passFlags, saved.TopLeft());
                OnDrawFrame(offscreen);
                offscreen->EndDraw();
                delete offscreen;
                m_rect = saved;
            }
        }
    }

    // This is asked again after the rebuild: if no offscreen manager could be made, the cache is
    // still empty and the container is painted directly below.
    const bool cached = HasCachedPicture();
    CKTRect rubberBand;
    // A drag without an operation and without an object being created is a rubber band selection.
    const bool band = m_nCurrentOperation == 0 && m_pNewObject == nullptr && !m_ptDragStart.IsNoPoint();
    if (band) {
        rubberBand = CKTRect(m_ptDragStart.x, m_ptDragCurrent.x, m_ptDragStart.y, m_ptDragCurrent.y);
        rubberBand.Normalize();
    }
    const bool bandOnTop = (gm->GetDrawFlags() & kDrawingOrderFlag) != 0;
    if (cached) {
        gm->DrawImage(m_ImageCache, m_rect.TopLeft(), CKTSize(), 1.0);
    } else {
        OnDrawBackground(gm);
        if (band && !bandOnTop) DrawRubberBand(gm, rubberBand);
        DrawObjects(gm, clip, passFlags, m_ptScrollOffset);
    }
    // The dynamic pass goes straight to gm even when the static part came from the picture, so
    // changing parts stay out of the cache.
    if (m_bDynamicObjectsOnTop) DrawObjects(gm, clip, CKTBaseVisualObject::kDrawDynamic, m_ptScrollOffset);
    if (!m_bDrawDecorations) return;
    // The picture already holds the frame. Selection, rubber band and new object belong to edit
    // mode, where the cache was cleared above.
    if (!cached) {
        DrawSelection(gm);
        if (band && bandOnTop) DrawRubberBand(gm, rubberBand);
        if (m_pNewObject != nullptr) m_pNewObject->OnDraw(gm, clip, CKTBaseVisualObject::kDrawAll);
        OnDrawFrame(gm);
    }
    if (m_bNcScrollBars) return;
    if (KTVisualHasArea(m_rectScrollCorner) && Meets(m_rectScrollCorner, clip) && !m_ScrollBarVert.IsAutoHideActive())
        gm->FillRectangle(m_rectScrollCorner, m_ScrollBarVert.GetColorTheme().m_brFill);
    for (CKTVisualScrollBar* bar : {&m_ScrollBarVert, &m_ScrollBarHorz}) {
        if (!Meets(bar->GetRect(), clip)) continue;
        // In the client area the background under a collapsed bar has already been painted with
        // the container; OnDrawNonClient sets the opposite.
        bar->SetPaintBackgroundWhenCollapsed(FALSE);
        bar->OnDraw(gm);
    }
}

// Draws the objects in array order, so later ones cover earlier ones. For a non-zero offset each
// rectangle is moved for the drawing and then restored: a top of 100 with an offset of 30 is drawn
// at 70.
void CKTVisualContainer::DrawObjects(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags, const CKTPoint& offset)
{
    const bool shifted = !(offset == CKTPoint());
    for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) {
        CKTBaseVisualObject* object = m_arObjects[i];
        const BOOL savedCache = object->IsImageCache();
        // An object's own cache is switched off while the container caches the whole, or while
        // static and dynamic parts are drawn in one pass. The object's setting is restored at the
        // end of the loop.
        if (m_bImageCache || !m_bDynamicObjectsOnTop) object->SetImageCache(FALSE);
        const CKTRect savedRect = object->GetRect();
        if (shifted) {
            CKTRect moved = savedRect;
            moved.Offset(-offset.x, -offset.y);
            object->StoreRect(moved);
        }
        CKTRect area = object->GetRect();
        area.Normalize();
        if (object->IsVisible() && KTVisualHasArea(area) && Meets(area, clip)) {
            object->SetDrawOffset(CKTPoint(-offset.x, -offset.y));
            object->OnDraw(gm, clip, flags);
            object->ResetDrawOffset();
            // The dirty mark goes only when the object was really drawn. One that is hidden, empty
            // or outside the clip keeps it.
            object->SetDirty(FALSE, FALSE);
        }
        if (shifted) object->StoreRect(savedRect);
        object->SetImageCache(savedCache);
    }
}

void CKTVisualContainer::OnDrawBackground(CKTGraphicsManager* gm)
{
    if (!m_brFill.IsEmpty()) {
        // The background has a single scale, the mean of both ratios: 1.0 and 2.0 give 1.5.
        const double mean = (m_sizeScaleRatio.cx + m_sizeScaleRatio.cy) / 2.0;
        CKTRect area = m_bScaleBackground ? KTVisualScaledAboutOrigin(m_rect, mean, mean) : m_rect;
        // A picture in image mode 0 is moved against the scroll offset, so it travels with the
        // content. Other fills stay in place while the objects scroll.
        if (!m_brFill.GetImage().IsEmpty() && m_brFill.GetImageMode() == 0)
            area.Offset(-m_ptScrollOffset.x, -m_ptScrollOffset.y);
        gm->FillRectangle(area, m_brFill);
    }
    if (m_bEditMode && (m_uiEditOptions & kShowGrid) != 0) OnDrawGrid(gm);
}

void CKTVisualContainer::OnDrawGrid(CKTGraphicsManager* gm)
{
    const CKTBrush& brush = m_nGridStyle == 1 ? m_brGridDot : m_brGridLine;
    if (brush.IsEmpty()) return;
    const double c = m_sizeScaleRatio.cx == m_sizeScaleRatio.cy ? m_sizeScaleRatio.cx
                                                                 : (m_sizeScaleRatio.cx + m_sizeScaleRatio.cy) / 2.0;
    const CKTRect area = m_bScaleBackground ? KTVisualScaledAboutOrigin(m_rect, c, c) : m_rect;
    const double stepX = m_sizeScaleRatio.cx * m_sizeGrid.cx;
    const double stepY = m_sizeScaleRatio.cy * m_sizeGrid.cy;
    // A step of zero would keep the loops below from ending. The negated test also turns away NaN.
    if (!(stepX > 0.0) || !(stepY > 0.0)) return;
    if (m_nGridStyle == 1) {
        // Dots include the area's edges, lines do not. For an area from 0 to 100 and a step of 20,
        // dots stand at 0, 20 and so on to 100, lines at 20, 40, 60 and 80.
        for (double x = area.left; x <= area.right; x += stepX)
            for (double y = area.top; y <= area.bottom; y += stepY) gm->FillEllipse(CKTEllipse{{x, y}, c, c}, brush);
        return;
    }
    for (double x = area.left + stepX; x < area.right; x += stepX)
        gm->DrawLine(x, area.top, x, area.bottom, brush, c);
    for (double y = area.top + stepY; y < area.bottom; y += stepY)
        gm->DrawLine(area.left, y, area.right, y, brush, c);
}

void CKTVisualContainer::DrawSelection(CKTGraphicsManager* gm)
{
    if (!m_bEditMode || m_bIsPrinting || m_bIsExporting) return;
    for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) m_arObjects[i]->DrawSelection(gm, m_brSelOutline, m_brSelFill);
}

void CKTVisualContainer::DrawRubberBand(CKTGraphicsManager* gm, const CKTRect& rect)
{
    gm->FillRectangle(rect, m_brSelFill);
    gm->DrawRectangle(rect, m_brSelOutline, 1.0);
}

void CKTVisualContainer::OnDrawFrame(CKTGraphicsManager* gm)
{
    // With the scroll bars in the host's frame, OnDrawNonClient draws the outline instead.
    if (m_bScrollBarsEnabled && m_bNcScrollBars) return;
    CKTRect frame = m_rect;
    // Except on GDI the right and bottom sides are drawn one unit further in: a frame from 0 to
    // 100 becomes 0 to 99.
    if (gm->GetBackEndType() != CKTGraphicsManager::kGdi) {
        frame.right -= 1.0;
        frame.bottom -= 1.0;
    }
    if (!m_brOutline.IsEmpty()) {
        gm->DrawRectangle(frame, m_brOutline, 1.0);
        if (m_brOutline.GetOpacity() == 1.0) return;
    }
    // Without an opaque outline, a container that shows a scroll bar still gets a solid frame. Its
    // colour comes from the fill, then the outline, then white; OnDrawNonClient asks the outline
    // first.
    if (!KTVisualHasArea(m_ScrollBarVert.GetRect()) && !KTVisualHasArea(m_ScrollBarHorz.GetRect())) return;
    const CKTColor color = !m_brFill.IsEmpty()      ? m_brFill.GetColor()
                           : !m_brOutline.IsEmpty() ? m_brOutline.GetColor()
                                                    : CKTColor::FromColorRef(RGB(255, 255, 255));
    CKTColor opaque = color;
    opaque.a = 1.0;
    gm->DrawRectangle(frame, CKTBrush(opaque), 1.0);
}

void CKTVisualContainer::OnDrawNonClient(CKTGraphicsManager* gm, const CKTRect& rect)
{
    if (gm == nullptr || !m_bScrollBarsEnabled || !m_bNcScrollBars) return;
    if (KTVisualHasArea(m_rectScrollCorner)) {
        if (m_ScrollBarVert.IsAutoHideActive()) {
            CKTBrush brush = m_ScrollBarVert.GetColorTheme().m_brCollapsedFill;
            if (brush.IsEmpty()) brush = m_brFill;
            if (brush.IsEmpty()) brush.SetColor(CKTColor::FromColorRef(RGB(255, 255, 255)));
            CKTRect area = m_rectScrollCorner;
            // A brush that is not a plain colour is laid out from the container's top-left to the
            // end of the corner, so its pattern is not squeezed into the corner box alone.
            if (!KTVisualIsPlainColor(brush)) {
                area.left = m_rect.left;
                area.top = m_rect.top;
            }
            gm->FillRectangle(area, brush);
        } else {
            gm->FillRectangle(m_rectScrollCorner, m_ScrollBarVert.GetColorTheme().m_brFill);
        }
    }
    for (CKTVisualScrollBar* bar : {&m_ScrollBarVert, &m_ScrollBarHorz}) {
        bar->SetPaintBackgroundWhenCollapsed(TRUE);
        bar->OnDraw(gm);
    }
    CKTRect frame = rect;
    if (gm->GetBackEndType() != CKTGraphicsManager::kGdi) {
        frame.right -= 1.0;
        frame.bottom -= 1.0;
    }
    if (!m_brOutline.IsEmpty() && m_brOutline.GetOpacity() == 1.0) {
        gm->DrawRectangle(frame, m_brOutline, 1.0);
        return;
    }
    CKTColor color = !m_brOutline.IsEmpty() ? m_brOutline.GetColor()
                     : !m_brFill.IsEmpty()  ? m_brFill.GetColor()
                                            : CKTColor::FromColorRef(RGB(255, 255, 255));
    color.a = 1.0;
    gm->DrawRectangle(frame, CKTBrush(color), 1.0);
}
