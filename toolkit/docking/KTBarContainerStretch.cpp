// Stretching a group node: one of its edges moves and its parts follow,
// none of them below its minimum.
#include "toolkit/docking/KTBarContainer.h"

#include <algorithm>
#include <cstdlib>

#include "toolkit/docking/KTBarContainerAxis.h"
#include "toolkit/docking/KTBarContainerManager.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTSlider.h"

namespace {

using KTContainerAxis::Axis;

int WithSignOf(int magnitude, int sign) { return sign < 0 ? -magnitude : magnitude; }

CRect StretchedPaneRect(const CKTDockingControlBar& pane)
{
    CRect rect;
    pane.GetWindowRect(rect);
    if (CWnd* parent = pane.GetParent()) parent->ScreenToClient(rect);
    return rect;
}

// The axis along which a stretch moves an edge (horizontal: x).
Axis StretchAxis(BOOL horizontal) { return Axis{!horizontal}; }

}  // namespace

BOOL CKTBarContainer::InMirroredFrame() const
{
    CWnd* site = m_pContainerManager != nullptr ? m_pContainerManager->GetDockSiteFrame() : nullptr;
    return site != nullptr && site->GetSafeHwnd() != nullptr && (site->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
}

int CKTBarContainer::CalcAvailableSpace(int delta, CKTDockingControlBar* pane, CKTBarContainer* container,
                                        BOOL horizontal) const
{
    if (container != nullptr) {
        CSize available;
        container->CalcAvailableSize(available, horizontal ? CSize(delta, 0) : CSize(0, delta), TRUE);
        return horizontal ? available.cx : available.cy;
    }
    if (pane == nullptr || delta >= 0) return pane == nullptr ? 0 : delta;
    const Axis axis = StretchAxis(horizontal);
    CSize minimum;
    pane->GetMinSize(minimum);
    const int room = std::max(0, axis.Extent(StretchedPaneRect(*pane)) - axis.Extent(minimum));
    return -std::min(-delta, room);
}

HDWP CKTBarContainer::StretchPart(int delta, CKTDockingControlBar* pane, CKTBarContainer* container,
                                  BOOL horizontal, BOOL side, HDWP batch)
{
    if (pane != nullptr) {
        const Axis axis = StretchAxis(horizontal);
        CRect rect = StretchedPaneRect(*pane);
        (side ? axis.Far(rect) : axis.Near(rect)) += delta;
        return pane->MoveWindowTo(rect, TRUE, batch);
    }
    if (container != nullptr) {
        // The sub-tree takes the delta as it stands: it was mirrored once here.
        container->StretchContainer(InMirroredFrame() && horizontal ? -delta : delta, horizontal, side, TRUE, batch);
    }
    return batch;
}

int CKTBarContainer::SliderShareOfStretch(int applied, BOOL horizontal, BOOL side) const
{
    const Axis axis = StretchAxis(horizontal);
    const Part left = GetPart(TRUE);
    const Part right = GetPart(FALSE);
    // Growth is positive for the space queries: at the near side a negative delta grows.
    const int growth = side ? applied : -applied;
    const int leftSpace = CalcAvailableSpace(growth, left.pane, left.container, horizontal);
    const int rightSpace = CalcAvailableSpace(growth, right.pane, right.container, horizontal);
    int share = std::abs(leftSpace) == std::abs(rightSpace) ? WithSignOf(std::abs(applied) / 2 + 1, applied) : applied;
    // The slider's move s changes the left part by s and the right by -s; the
    // part on the stretched side also takes the delta.
    const int leftRoom = axis.Extent(left.rect) - axis.Extent(left.minimum);
    const int rightRoom = axis.Extent(right.rect) - axis.Extent(right.minimum);
    const int lowest = side ? -leftRoom : applied - leftRoom;
    const int highest = side ? rightRoom + applied : rightRoom;
    if (lowest <= highest) share = std::clamp(share, lowest, highest);
    return share;
}

void CKTBarContainer::StretchAcrossSlider(int applied, BOOL horizontal, BOOL side, BOOL moveSlider)
{
    const int share = SliderShareOfStretch(applied, horizontal, side);
    const Part stretched = GetPart(!side);
    // A part that grows does so first, one that shrinks after the slider
    // made room: neither ever passes below its minimum on the way.
    const BOOL grows = side ? applied > 0 : applied < 0;
    auto moveTheSlider = [&]() {
        if (!moveSlider || share == 0) return;
        CWnd* parent = m_pSlider->GetParent();
        const BOOL mirrored = parent != nullptr && (parent->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
        // The slider takes its offset as the cursor gives it: mirrored in a mirrored parent.
        m_pSlider->MoveSlider(horizontal ? CSize(mirrored ? -share : share, 0) : CSize(0, share));
    };
    if (!grows) moveTheSlider();
    StretchPart(applied, stretched.pane, stretched.container, horizontal, side, nullptr);
    if (grows) moveTheSlider();
}

int CKTBarContainer::StretchContainer(int delta, BOOL horizontal, BOOL side, BOOL moveSlider, HDWP batch)
{
    if (horizontal && InMirroredFrame()) delta = -delta;
    CSize available;
    CalcAvailableSize(available, horizontal ? CSize(delta, 0) : CSize(0, delta), side);
    const int allowed = std::abs(horizontal ? available.cx : available.cy);
    const int applied = WithSignOf(std::min(std::abs(delta), allowed), delta);
    if (applied == 0) return 0;
    const Part left = GetPart(TRUE);
    const Part right = GetPart(FALSE);
    const BOOL splitAlong = m_pSlider != nullptr && IsSliderHorizontal() == !horizontal;
    if (splitAlong && left.counted && right.counted) {
        StretchAcrossSlider(applied, horizontal, side, moveSlider);
        return applied;
    }
    for (const Part& part : {left, right})
        if (part.counted) batch = StretchPart(applied, part.pane, part.container, horizontal, side, batch);
    if (moveSlider && m_pSlider != nullptr && m_pSlider->GetSafeHwnd() != nullptr && left.counted && right.counted) {
        // The slider between parts stacked across the stretch spans them: its edge follows theirs.
        const Axis axis = StretchAxis(horizontal);
        CRect rect;
        m_pSlider->GetWindowRect(rect);
        if (CWnd* parent = m_pSlider->GetParent()) parent->ScreenToClient(rect);
        (side ? axis.Far(rect) : axis.Near(rect)) += applied;
        m_pSlider->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return applied;
}
