// A visual object in its container's edit mode: the tracking rectangle with
// its size handles, hit codes and the selection drawn over the object.
#include <cmath>

#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/visual/KTBaseVisualObject.h"
#include "toolkit/visual/KTVisualContainer.h"

namespace {

// Keeps the selection frame and size handles of an object in edit mode, and uses them for both hit
// testing and drawing. SetSelected passes the object's rectangle to SetTrackingRect, which
// rebuilds the map from hit code to handle square. HitTest and DrawSelection read that map and
// subtract the scroll offset only on use, so scrolling does not require the stored handles to be
// rebuilt.
constexpr double kHandleHalf = 4.0;

CKTRect Shifted(CKTRect rect, const CKTPoint& by)
{
    rect.Offset(-by.x, -by.y);
    return rect;
}

bool IsCornerHandle(int code)
{
    return code == CKTBaseVisualObject::kHitTopLeft || code == CKTBaseVisualObject::kHitTopRight ||
           code == CKTBaseVisualObject::kHitBottomLeft || code == CKTBaseVisualObject::kHitBottomRight;
}

}  // namespace

CKTRect CKTBaseVisualObject::GetHandleRect(const CKTPoint& point)
{
    // CKTRect takes left, right, top, bottom: the point (100, 50) gives 96 to 104 across and 46 to
    // 54 down.
    return CKTRect(point.x - kHandleHalf, point.x + kHandleHalf, point.y - kHandleHalf, point.y + kHandleHalf);
}

BOOL CKTBaseVisualObject::GetHandle(int code, CKTRect& rect) const
{
    return m_mapHandles.Lookup(code, rect);
}

void CKTBaseVisualObject::AddHandle(int code, const CKTPoint& centre)
{
    m_mapHandles.SetAt(code, GetHandleRect(centre));
}

void CKTBaseVisualObject::SetSelected(BOOL selected)
{
    // Deselecting is ignored outside edit mode too, so it has to happen while the container is
    // still in that mode.
    if (!IsContainerInEditMode()) return;
    if (!selected) {
        m_rectTracking = CKTRect();
        m_mapHandles.RemoveAll();
        m_bIsSelected = FALSE;
        return;
    }
    SetTrackingRect(m_rect);
    m_bIsSelected = TRUE;
}

void CKTBaseVisualObject::SetTrackingRect(const CKTRect& rect)
{
    m_mapHandles.RemoveAll();
    const CKTSize min = GetMinSize();
    // A minimum that is zero on either axis turns this check off. Absolute values are needed
    // because a rectangle may be inverted: left 50 and right 10 count as 40 wide.
    if (min.cx != 0.0 && min.cy != 0.0 && (min.cx > std::fabs(rect.Width()) || min.cy > std::fabs(rect.Height())))
        return;
    m_rectTracking = rect;
    if ((m_uiEditFlags & kEditNoResize) != 0) return;
    const UINT f = m_uiEditFlags;
    const double midX = (rect.left + rect.right) / 2.0;
    const double midY = (rect.top + rect.bottom) / 2.0;
    // A corner moves two edges, so it gets a handle only if both are free. With kEditFixedLeft
    // alone, both left corners and the left side drop out and five handles remain.
    if ((f & (kEditFixedLeft | kEditFixedTop)) == 0) AddHandle(kHitTopLeft, {rect.left, rect.top});
    if ((f & (kEditFixedRight | kEditFixedBottom)) == 0) AddHandle(kHitBottomRight, {rect.right, rect.bottom});
    if ((f & (kEditFixedRight | kEditFixedTop)) == 0) AddHandle(kHitTopRight, {rect.right, rect.top});
    if ((f & (kEditFixedLeft | kEditFixedBottom)) == 0) AddHandle(kHitBottomLeft, {rect.left, rect.bottom});
    if ((f & kEditFixedLeft) == 0) AddHandle(kHitLeft, {rect.left, midY});
    if ((f & kEditFixedRight) == 0) AddHandle(kHitRight, {rect.right, midY});
    if ((f & kEditFixedTop) == 0) AddHandle(kHitTop, {midX, rect.top});
    if ((f & kEditFixedBottom) == 0) AddHandle(kHitBottom, {midX, rect.bottom});
}

int CKTBaseVisualObject::HitTest(const CKTPoint& point) const
{
    // Handles are tested before the body because their inner part overlaps it and would otherwise
    // be reported as inside or move.
    if (m_bIsSelected) {
        POSITION pos = m_mapHandles.GetStartPosition();
        while (pos != nullptr) {
            int code = 0;
            CKTRect handle;
            m_mapHandles.GetNextAssoc(pos, code, handle);
            if (Shifted(handle, m_ptScrollOffset).PtInRect(point)) return code;
        }
    }
    CKTRect area = m_rect;
    // Works on a copy, so an inverted rectangle can be hit while m_rect keeps its direction.
    area.Normalize();
    area = Shifted(area, m_ptScrollOffset);
    const double margin = GetHitTestMargin();
    if (margin > 0.0) area.Inflate(margin, margin);
    if (!area.PtInRect(point)) return kHitNone;
    if (!IsContainerInEditMode()) return kHitInside;
    return (m_uiEditFlags & kEditNoMove) != 0 ? kHitInside : kHitMove;
}

void CKTBaseVisualObject::DrawSelection(CKTGraphicsManager* gm, const CKTBrush& outline, const CKTBrush& fill)
{
    // Nothing is drawn for a tracking rectangle without width or height, such as the empty one
    // left by deselecting.
    if (gm == nullptr || m_rectTracking.IsNull() || m_rectTracking.left == m_rectTracking.right ||
        m_rectTracking.top == m_rectTracking.bottom)
        return;
    gm->DrawRectangle(Shifted(m_rectTracking, m_ptScrollOffset), outline, 1.0);
    POSITION pos = m_mapHandles.GetStartPosition();
    while (pos != nullptr) {
        int code = 0;
        CKTRect handle;
        m_mapHandles.GetNextAssoc(pos, code, handle);
        handle = Shifted(handle, m_ptScrollOffset);
        // Corner handles are circles of radius 4 and side handles 8 x 8 squares; either is filled
        // first so that its outline stays on top.
        if (IsCornerHandle(code)) {
            const CKTEllipse ellipse{handle.CenterPoint(), handle.Width() / 2.0, handle.Height() / 2.0};
            gm->FillEllipse(ellipse, fill);
            gm->DrawEllipse(ellipse, outline, 1.0);
        } else {
            gm->FillRectangle(handle, fill);
            gm->DrawRectangle(handle, outline, 1.0);
        }
    }
}
