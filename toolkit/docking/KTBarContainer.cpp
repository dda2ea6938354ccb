/*
 * Keeps docked panes in a binary tree: a node has two sides, a side can hold a pane or a child
 * node, and a slider lies between them. Resize works top down, measuring both sides through
 * GetPart, choosing a split and handing each side its rectangle, while CalcRect and GetMinSize
 * gather measures from the bottom up. ReleaseEmpty folds a node with a single part into its
 * parent, and a node that is still referenced is detached instead of deleted. Serialize and Load
 * walk the tree in the same order.
 */
#include "toolkit/docking/KTBarContainer.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/mfc/Archive.h"

#include "toolkit/docking/KTBarContainerAxis.h"
#include "toolkit/docking/KTBarContainerManager.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTInlineTabbedPane.h"
#include "toolkit/docking/KTSlider.h"

namespace {

using KTContainerAxis::Axis;
using KTContainerAxis::UsableShare;

// The pane's window rectangle in its parent's client coordinates; an empty
// one stands at its place with the pane's minimum size.
CRect PaneRect(const CKTDockingControlBar& pane)
{
    CRect rect;
    pane.GetWindowRect(rect);
    if (CWnd* parent = pane.GetParent()) parent->ScreenToClient(rect);
    if (rect.IsRectEmpty()) {
        CSize minimum;
        pane.GetMinSize(minimum);
        rect.right = rect.left + minimum.cx;
        rect.bottom = rect.top + minimum.cy;
    }
    return rect;
}

// Tests the pane's own WS_VISIBLE bit, not IsWindowVisible, so a pane shown inside a hidden parent
// still counts.
BOOL PaneVisible(const CKTDockingControlBar* pane)
{
    return pane != nullptr && pane->GetSafeHwnd() != nullptr && (pane->GetStyle() & WS_VISIBLE) != 0;
}

// Collapsed nodes, deleted when the process ends.
class ReleasedContainers {
public:
    ~ReleasedContainers()
    {
        for (CKTBarContainer* container : m_list) delete container;
    }
    void Add(CKTBarContainer* container) { m_list.push_back(container); }

private:
    std::vector<CKTBarContainer*> m_list;
};

ReleasedContainers& Released()
{
    static ReleasedContainers list;
    return list;
}

}  // namespace

IMPLEMENT_DYNCREATE(CKTBarContainer, CObject)

CKTBarContainer::CKTBarContainer(CKTBarContainerManager* manager, CKTDockingControlBar* left,
                                 CKTDockingControlBar* right, CKTSlider* slider)
    : m_pBarLeftTop(left), m_pBarRightBottom(right), m_pSlider(slider), m_pContainerManager(manager)
{
}

CKTBarContainer::~CKTBarContainer()
{
    m_bDisposed = TRUE;
    DeleteSubContainers();
}

// ---- Slots -------------------------------------------------------------------------------------

void CKTBarContainer::SetPane(CKTDockingControlBar* pane, BOOL left) { (left ? m_pBarLeftTop : m_pBarRightBottom) = pane; }

void CKTBarContainer::SetChildContainer(CKTBarContainer* container, BOOL left)
{
    (left ? m_pLeftContainer : m_pRightContainer) = container;
    if (container != nullptr) container->m_pParentContainer = this;
}

void CKTBarContainer::SetContainerManager(CKTBarContainerManager* manager, BOOL deep)
{
    m_pContainerManager = manager;
    if (!deep) return;
    for (CKTBarContainer* child : {m_pLeftContainer, m_pRightContainer})
        if (child != nullptr) child->SetContainerManager(manager, TRUE);
}

// Takes down everything below this node but not its own slider. Each slot is cleared before its
// child goes, so nothing can reach a node that is already gone.
void CKTBarContainer::DeleteSubContainers()
{
    for (CKTBarContainer** child : {&m_pLeftContainer, &m_pRightContainer}) {
        CKTBarContainer* container = *child;
        *child = nullptr;
        if (container == nullptr) continue;
        container->DeleteSubContainers();
        CKTSlider* slider = container->m_pSlider;
        container->m_pSlider = nullptr;
        // The default slider outlives the node. For the others DestroyWindow is enough, since a
        // slider with a window deletes itself.
        if (slider != nullptr && !slider->IsDefault() && slider->GetSafeHwnd() != nullptr) slider->DestroyWindow();
        Discard(container);
    }
}

// Deletes a node without references. One with a positive count is only cut loose: its subtree goes
// now, and the holder's last Release or DropReference deletes the emptied object.
void CKTBarContainer::Discard(CKTBarContainer* container)
{
    if (container == nullptr) return;
    if (container->m_nRefCount <= 0) {
        delete container;
        return;
    }
    container->DeleteSubContainers();
    container->Detach();
}

void CKTBarContainer::Detach()
{
    // Nothing is deleted here, so the subtree has to be taken down first or its nodes would be
    // lost.
    m_pBarLeftTop = m_pBarRightBottom = nullptr;
    m_pLeftContainer = m_pRightContainer = m_pParentContainer = nullptr;
    m_pSlider = nullptr;
    m_pContainerManager = nullptr;
    m_pSliderParent = nullptr;
    m_bDisposed = TRUE;
    m_bDetached = TRUE;
}

// Drops one reference and returns the count left. At zero an attached node may collapse into its
// parent through ReleaseEmpty; a detached one has no tree any more and goes through DropReference.
int CKTBarContainer::Release()
{
    if (m_bDetached) {
        DropReference();
        return 0;
    }
    if (--m_nRefCount <= 0) {
        m_nRefCount = 0;
        // Nothing of this node is touched after: collapsing may delete it.
        ReleaseEmpty();
        return 0;
    }
    return m_nRefCount;
}

void CKTBarContainer::DropReference()
{
    if (--m_nRefCount > 0) return;
    m_nRefCount = 0;
    if (m_bDetached) delete this;
}

// ---- Queries -----------------------------------------------------------------------------------

CKTBarContainer* CKTBarContainer::FindContainer(const CObject* object, int kind)
{
    const CObject* slot = nullptr;
    switch (kind) {
    case kLeftPane:
        slot = m_pBarLeftTop;
        break;
    case kRightPane:
        slot = m_pBarRightBottom;
        break;
    case kSlider:
        slot = m_pSlider;
        break;
    default:
        slot = this;
        break;
    }
    // Without the null test a search for null would match the first node whose slot is empty. The
    // node comes first, then its left subtree, then its right.
    if (object != nullptr && slot == object) return this;
    for (CKTBarContainer* child : {m_pLeftContainer, m_pRightContainer}) {
        if (child == nullptr) continue;
        if (CKTBarContainer* found = child->FindContainer(object, kind)) return found;
    }
    return nullptr;
}

BOOL CKTBarContainer::IsEmpty() const
{
    return m_pBarLeftTop == nullptr && m_pBarRightBottom == nullptr &&
           (m_pLeftContainer == nullptr || m_pLeftContainer->IsEmpty()) &&
           (m_pRightContainer == nullptr || m_pRightContainer->IsEmpty());
}

BOOL CKTBarContainer::IsVisible() const
{
    return PaneVisible(m_pBarLeftTop) || PaneVisible(m_pBarRightBottom) ||
           (m_pLeftContainer != nullptr && m_pLeftContainer->IsVisible()) ||
           (m_pRightContainer != nullptr && m_pRightContainer->IsVisible());
}

BOOL CKTBarContainer::IsLeftPartEmpty(BOOL checkVisibility) const
{
    if (m_pBarLeftTop != nullptr && (!checkVisibility || PaneVisible(m_pBarLeftTop))) return FALSE;
    return m_pLeftContainer == nullptr || m_pLeftContainer->IsEmpty() ||
           (checkVisibility && !m_pLeftContainer->IsVisible());
}

BOOL CKTBarContainer::IsRightPartEmpty(BOOL checkVisibility) const
{
    if (m_pBarRightBottom != nullptr && (!checkVisibility || PaneVisible(m_pBarRightBottom))) return FALSE;
    return m_pRightContainer == nullptr || m_pRightContainer->IsEmpty() ||
           (checkVisibility && !m_pRightContainer->IsVisible());
}

// Without a slider the direction saved by Copy answers, so a node whose slider went to its copy
// keeps its axis.
BOOL CKTBarContainer::IsSliderHorizontal() const
{
    return m_pSlider != nullptr ? m_pSlider->IsHorizontal() : m_bSavedSliderHorz;
}

int CKTBarContainer::GetNodeCount() const
{
    return 1 + (m_pLeftContainer != nullptr ? m_pLeftContainer->GetNodeCount() : 0) +
           (m_pRightContainer != nullptr ? m_pRightContainer->GetNodeCount() : 0);
}

// Hidden parts count only while the group is auto-hidden, which needs the
// group's manager; without one only visible parts count.
BOOL CKTBarContainer::CountsHidden() const { return FALSE; }

int CKTBarContainer::SliderThickness() const
{
    return m_pSlider != nullptr && m_pSlider->GetSafeHwnd() != nullptr ? m_pSlider->GetThickness() : 0;
}

// Gathers what layout needs to know of one side. A visible pane wins over a child node there. An
// uncounted side has an empty rectangle and a zero minimum, but its pointers are still filled in,
// so callers must test counted.
CKTBarContainer::Part CKTBarContainer::GetPart(BOOL left) const
{
    Part part{left ? m_pBarLeftTop : m_pBarRightBottom, left ? m_pLeftContainer : m_pRightContainer, FALSE, CRect(),
              CSize()};
    const BOOL all = CountsHidden();
    if (part.pane != nullptr && (all || PaneVisible(part.pane))) {
        part.counted = TRUE;
        part.rect = PaneRect(*part.pane);
        part.pane->GetMinSize(part.minimum);
    } else if (part.container != nullptr && !part.container->IsEmpty() && (all || part.container->IsVisible())) {
        part.counted = TRUE;
        part.container->CalcRect(part.rect);
        part.container->GetMinSize(part.minimum);
    }
    return part;
}

// Joins the rectangles of the parts that count. The slider is not added, but the gap it fills lies
// inside the union: parts at 0 to 100 and 104 to 204 give 0 to 204. The result is empty when
// nothing counts.
void CKTBarContainer::CalcRect(CRect& rect, BOOL allParts) const
{
    rect.SetRectEmpty();
    const BOOL all = allParts || CountsHidden();
    auto add = [&rect](const CRect& part) {
        if (rect.IsRectEmpty()) {
            rect = part;
        } else {
            rect.UnionRect(rect, part);
        }
    };
    for (CKTDockingControlBar* pane : {m_pBarLeftTop, m_pBarRightBottom})
        if (pane != nullptr && pane->GetSafeHwnd() != nullptr && (all || PaneVisible(pane))) add(PaneRect(*pane));
    for (CKTBarContainer* child : {m_pLeftContainer, m_pRightContainer}) {
        if (child == nullptr || !(all || child->IsVisible())) continue;
        CRect part;
        child->CalcRect(part, allParts);
        if (!part.IsRectEmpty()) add(part);
    }
}

void CKTBarContainer::GetMinSizeLeft(CSize& size) const
{
    const Part part = GetPart(TRUE);
    size = part.counted ? part.minimum : CSize(0, 0);
}

void CKTBarContainer::GetMinSizeRight(CSize& size) const
{
    const Part part = GetPart(FALSE);
    size = part.counted ? part.minimum : CSize(0, 0);
}

// Along the split the minimums add up with the slider's thickness, across it the largest one
// rules. With a horizontal slider 4 thick and panes of at least 100 by 50 and 80 by 60, the node
// needs 100 by 114.
void CKTBarContainer::GetMinSize(CSize& size) const
{
    const BOOL all = CountsHidden();
    CSize l, r, lc, rc;
    if (m_pBarLeftTop != nullptr && (all || PaneVisible(m_pBarLeftTop))) m_pBarLeftTop->GetMinSize(l);
    if (m_pBarRightBottom != nullptr && (all || PaneVisible(m_pBarRightBottom))) m_pBarRightBottom->GetMinSize(r);
    const BOOL leftCounted = m_pLeftContainer != nullptr && (all || m_pLeftContainer->IsVisible());
    const BOOL rightCounted = m_pRightContainer != nullptr && (all || m_pRightContainer->IsVisible());
    if (leftCounted) m_pLeftContainer->GetMinSize(lc);
    if (rightCounted) m_pRightContainer->GetMinSize(rc);
    const BOOL sliderShown = m_pSlider != nullptr && m_pSlider->GetSafeHwnd() != nullptr &&
                             (all || (m_pSlider->GetStyle() & WS_VISIBLE) != 0);
    if (!sliderShown) {
        size = CSize(std::max(l.cx, r.cx), std::max(l.cy, r.cy));
        if (leftCounted) size = lc;
        if (rightCounted) size = rc;
        return;
    }
    const int t = m_pSlider->GetThickness();
    if (m_pSlider->IsHorizontal()) {
        size.cx = std::max({l.cx, r.cx, lc.cx, rc.cx});
        size.cy = t + l.cy + r.cy + lc.cy + rc.cy;
    } else {
        size.cy = std::max({l.cy, r.cy, lc.cy, rc.cy});
        size.cx = t + l.cx + r.cx + lc.cx + rc.cx;
    }
}

// ---- Layout ------------------------------------------------------------------------------------

HDWP CKTBarContainer::PlacePart(const Part& part, const CRect& rect, HDWP batch, BOOL repaint)
{
    if (part.pane != nullptr) return part.pane->MoveWindowTo(rect, repaint, batch);
    if (part.container != nullptr) return part.container->Resize(rect, batch, repaint);
    return batch;
}

// Hidden parts get the share too, so that Resize can give it back when they are shown again.
void CKTBarContainer::SetPartPercent(BOOL left, int percent)
{
    if (CKTDockingControlBar* pane = left ? m_pBarLeftTop : m_pBarRightBottom) pane->SetRecentPercent(percent);
    if (CKTBarContainer* child = left ? m_pLeftContainer : m_pRightContainer) child->SetPercent(percent);
}

void CKTBarContainer::SetPartExtents(const Part& left, int leftExtent, const Part& right, int rightExtent)
{
    if (left.pane != nullptr) left.pane->SetRecentExtent(leftExtent);
    if (right.pane != nullptr) right.pane->SetRecentExtent(rightExtent);
}

// Splits rect in the proportion the two sides have now and records the shares. From 100 and 100
// around a slider 4 thick, growing to 304 gives the left side 49 of the 100 added, so the split
// lies at 149 and the right side runs from 153 to 304.
HDWP CKTBarContainer::Resize(CRect rect, HDWP batch, BOOL endOfResize)
{
    const Part left = GetPart(TRUE);
    const Part right = GetPart(FALSE);
    if (!left.counted && !right.counted) return batch;
    // A lone counted side gets the whole rectangle, slider room included, and this node's recorded
    // shares stay as they are for the other side's return.
    if (!left.counted || !right.counted) return PlacePart(left.counted ? left : right, rect, batch, endOfResize);

    const Axis axis{IsSliderHorizontal()};
    CRect total;
    CalcRect(total);
    const int t = axis.Extent(total);
    const int a = axis.Extent(left.rect);
    const int b = axis.Extent(right.rect);
    const int nearEdge = axis.Near(left.rect);
    int farEdge = axis.Far(left.rect);
    int override = -1;
    // Two sides that fit within the total are taken as measured. Otherwise they overlap or one has
    // no size, as when one side filled the node while the other was hidden, and a recorded share
    // is needed.
    if (!(t >= a + b && !left.rect.IsRectEmpty() && !right.rect.IsRectEmpty())) {
        // The left side fills the node, so the right side's share decides. With a total of 200 and
        // a share of 30 the far edge lies 140 from the near one, and the left side's share is 70.
        if (a == t) {
            const int p = UsableShare(right.pane != nullptr ? right.pane->GetRecentPercent()
                                                            : right.container->GetPercent());
            farEdge = nearEdge + t - t * p / 100;
            override = 100 - p;
        } else if (b == t) {
            const int p = UsableShare(left.pane != nullptr ? left.pane->GetRecentPercent()
                                                           : left.container->GetPercent());
            farEdge = nearEdge + t * p / 100;
            override = p;
        } else if (axis.horizontal) {
            override = 50;
        }
    }
    // The split as this node made it last is measured where its share was.
    int extent = farEdge - nearEdge;
    int measured = t;
    // Whole pixel splits lose a little each time. If the windows still stand as the last Resize
    // put them, the numbers it began with are used: after 100 of 204 became 149 of 304, going back
    // to 204 starts from 100 of 204 and lands on 100 exactly.
    if (override < 0 && extent == m_nMadeExtent && t == m_nMadeTotal && m_nShareTotal > 0) {
        extent = m_nShareExtent;
        measured = m_nShareTotal;
    }
    // The left part's share; with nothing to measure it is half.
    double share = measured > 0 ? 100.0 * extent / measured : 50.0;
    // A share of 0 or 100 would give one side the whole change and the other nothing, so the
    // change is halved instead.
    if (share == 0.0 || share == 100.0) share = 50.0;
    const int d = axis.Extent(rect) - measured;
    // Growing and shrinking give the left part the same share of the
    // change, so a group resized back gets its split back.
    int split = axis.Near(rect) + extent;
    if (d > 0) {
        split += static_cast<int>(share * d / 100);
    } else if (d < 0) {
        split -= static_cast<int>(share * (-d) / 100);
    } else if (override >= 0) {
        // With the size unchanged there is nothing to share out, and the recorded share is kept
        // instead of a rounded measurement.
        share = override;
    }
    const int thickness = SliderThickness();
    // The split stays inside the rectangle and leaves room for the slider. The inner max matters
    // when the rectangle is thinner than the slider: std::clamp needs a lower bound that does not
    // exceed the upper one.
    split = std::clamp(split, axis.Near(rect), std::max(axis.Near(rect), axis.Far(rect) - thickness));
    m_nShareExtent = extent;
    m_nShareTotal = measured;
    m_nMadeExtent = split - axis.Near(rect);
    m_nMadeTotal = axis.Extent(rect);

    CRect leftRect = rect;
    CRect sliderRect = rect;
    CRect rightRect = rect;
    axis.Far(leftRect) = split;
    axis.Near(sliderRect) = split;
    axis.Far(sliderRect) = split + thickness;
    axis.Near(rightRect) = split + thickness;
    // A call may return another batch handle, as DeferWindowPos does, so the latest one has to be
    // passed on.
    batch = PlacePart(left, leftRect, batch, endOfResize);
    batch = PlacePart(right, rightRect, batch, endOfResize);
    const int recorded = static_cast<int>(share);
    SetPartPercent(TRUE, recorded);
    SetPartPercent(FALSE, 100 - recorded);
    SetPartExtents(left, axis.Extent(leftRect), right, axis.Extent(rightRect));
    if (m_pSlider != nullptr && m_pSlider->GetSafeHwnd() != nullptr && m_pSlider->IsWindowVisible())
        batch = m_pSlider->MoveWindowTo(sliderRect, endOfResize, batch);
    return batch;
}

// Resizes one side alone by moving its edge next to the slider; a positive delta grows either
// side. If the right side spans 200 to 300 with a minimum of 50, a delta of -80 would leave 20, so
// its near edge is set to 250.
HDWP CKTBarContainer::ResizePartOfPaneContainer(int delta, BOOL left, HDWP batch)
{
    if (m_pSlider == nullptr) return batch;
    const Axis axis{IsSliderHorizontal()};
    const Part part = GetPart(left);
    if (!part.counted) return batch;
    CRect rect = part.rect;
    const int least = axis.Extent(part.minimum);
    if (left) {
        axis.Far(rect) += delta;
        if (axis.Extent(rect) < least) axis.Far(rect) = axis.Near(rect) + least;
    } else {
        axis.Near(rect) -= delta;
        if (axis.Extent(rect) < least) axis.Near(rect) = axis.Far(rect) - least;
    }
    return PlacePart(part, rect, batch, TRUE);
}

// Moves the facing edges of both sides by the same delta, so what one gains the other gives up.
// Each side is held at its own minimum with its outer edge fixed.
int CKTBarContainer::OnMoveInternalSlider(int delta, HDWP& batch)
{
    const Axis axis{IsSliderHorizontal()};
    const Part left = GetPart(TRUE);
    const Part right = GetPart(FALSE);
    if (left.counted && !left.rect.IsRectEmpty()) {
        CRect rect = left.rect;
        axis.Far(rect) += delta;
        if (axis.Extent(rect) < axis.Extent(left.minimum)) axis.Far(rect) = axis.Near(rect) + axis.Extent(left.minimum);
        batch = PlacePart(left, rect, batch, TRUE);
    }
    if (right.counted && !right.rect.IsRectEmpty()) {
        CRect rect = right.rect;
        axis.Near(rect) += delta;
        if (axis.Extent(rect) < axis.Extent(right.minimum))
            axis.Near(rect) = axis.Far(rect) - axis.Extent(right.minimum);
        batch = PlacePart(right, rect, batch, TRUE);
    }
    return delta;
}

void CKTBarContainer::CalculateRecentSize()
{
    for (CKTBarContainer* child : {m_pLeftContainer, m_pRightContainer})
        if (child != nullptr) child->CalculateRecentSize();
    const Part left = GetPart(TRUE);
    const Part right = GetPart(FALSE);
    if (left.counted != right.counted) {
        // Exactly one side counts here, so left.counted also names that side: TRUE picks the left,
        // FALSE the right.
        SetPartPercent(left.counted, 100);
        return;
    }
    if (!left.counted) return;
    const Axis axis{IsSliderHorizontal()};
    const int a = axis.Extent(left.rect);
    const int b = axis.Extent(right.rect);
    CRect total;
    CalcRect(total);
    const int t = axis.Extent(total);
    int share = -1;
    if (!(t >= a + b && !left.rect.IsRectEmpty() && !right.rect.IsRectEmpty()) && axis.horizontal) share = 50;
    // The left side's part of the total, cut to a whole number: 60 of 200 gives 30 and leaves 70
    // for the right side, slider room included.
    if (share < 0) share = t > 0 ? static_cast<int>(100.0 * a / t) : 50;
    SetPartPercent(TRUE, share);
    SetPartPercent(FALSE, 100 - share);
    SetPartExtents(left, a, right, b);
}

// A slider is shown only while both sides have something visible, since a lone part takes the
// whole node. The default slider is skipped and keeps its state.
void CKTBarContainer::CheckSliderVisibility()
{
    for (CKTBarContainer* child : {m_pLeftContainer, m_pRightContainer})
        if (child != nullptr) child->CheckSliderVisibility();
    if (m_pSlider == nullptr || m_pSlider->GetSafeHwnd() == nullptr || m_pSlider->IsDefault()) return;
    const BOOL leftShown = PaneVisible(m_pBarLeftTop) || (m_pLeftContainer != nullptr && m_pLeftContainer->IsVisible());
    const BOOL rightShown =
        PaneVisible(m_pBarRightBottom) || (m_pRightContainer != nullptr && m_pRightContainer->IsVisible());
    m_pSlider->ShowWindow(leftShown && rightShown ? SW_SHOW : SW_HIDE);
}

// When one of this node's own panes is hidden, the other side takes over the node's room. Showing
// a pane changes nothing here.
void CKTBarContainer::OnShowControlBar(CKTDockingControlBar* pane, BOOL show)
{
    if (show || pane == nullptr) return;
    CKTDockingControlBar* other = pane == m_pBarLeftTop ? m_pBarRightBottom
                                  : pane == m_pBarRightBottom ? m_pBarLeftTop
                                                               : nullptr;
    if (pane != m_pBarLeftTop && pane != m_pBarRightBottom) return;
    CRect rect;
    // Hidden parts are included, so the rectangle still covers the room of the pane that is going
    // away.
    CalcRect(rect, TRUE);
    if (other != nullptr) {
        other->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (CKTBarContainer* child = m_pLeftContainer != nullptr ? m_pLeftContainer : m_pRightContainer) {
        child->Resize(rect, nullptr);
    }
}

void CKTBarContainer::CalcAvailableSize(CSize& available, CSize delta, BOOL side) const
{
    CRect rect;
    CalcRect(rect);
    CSize minimum;
    GetMinSize(minimum);
    const CSize current = rect.Size();
    // The node grows by the delta at one side: a negative grow is a shrink.
    const int grownX = side ? delta.cx : -delta.cx;
    const int grownY = side ? delta.cy : -delta.cy;
    auto cut = [](int d, int grown, int size, int least) {
        // Growth, and a shrink that stays above the minimum, pass unchanged. Otherwise the delta
        // is cut and keeps its sign: at size 100 and minimum 80, -50 with side TRUE gives -20, and
        // 50 with side FALSE, also a shrink, gives 20. A node already below its minimum gives 0.
        if (size + grown >= least) return d;
        const int room = std::max(0, size - least);
        return d < 0 ? -room : room;
    };
    available = CSize(cut(delta.cx, grownX, current.cx, minimum.cx), cut(delta.cy, grownY, current.cy, minimum.cy));
}

// ---- Archive -----------------------------------------------------------------------------------

void CKTBarContainer::StorePane(CArchive& archive, const CKTDockingControlBar* pane)
{
    // Every slot has its record: a tabbed pane without an id is stored
    // inline, any other pane without one as none.
    if (KTInlineTabbed::IsInline(pane)) {
        archive << -1;
        KTInlineTabbed::Store(archive, static_cast<const CKTBaseTabbedBar*>(pane));
        return;
    }
    const int id = pane != nullptr && pane->GetSafeHwnd() != nullptr ? pane->GetDlgCtrlID() : 0;
    // -1 marks an inline record, so a pane with that id is written as 0; otherwise Load would look
    // for inline data that is not there.
    archive << (id == -1 ? 0 : id);
}

// Writes the node in the order Load reads it: both pane slots, the slider's id and data, or 0
// without a slider, then for each child a 1 or 0 and the child's own record.
void CKTBarContainer::Serialize(CArchive& archive)
{
    if (!archive.IsStoring()) {
        Load(archive, 1);
        return;
    }
    StorePane(archive, m_pBarLeftTop);
    StorePane(archive, m_pBarRightBottom);
    if (m_pSlider != nullptr && m_pSlider->GetSafeHwnd() != nullptr) {
        archive << m_pSlider->GetSliderId();
        m_pSlider->Serialize(archive);
    } else {
        archive << 0;
    }
    for (CKTBarContainer* child : {m_pLeftContainer, m_pRightContainer}) {
        archive << (child != nullptr ? 1 : 0);
        if (child != nullptr) child->Serialize(archive);
    }
}

// Reads one node and its subtree. m_pSliderParent must be set beforehand, since sliders and inline
// panes are made with it. Other panes are only noted by id here.
void CKTBarContainer::Load(CArchive& archive, int depth)
{
    // The depth counts from 1 at the top node and bounds the recursion, so a damaged archive
    // cannot nest nodes until the stack runs out.
    if (depth > kMaxDepth) AfxThrowArchiveException(CArchiveException::badSchema);
    int leftId = 0;
    int rightId = 0;
    int sliderId = 0;
    // A tabbed pane without an id follows its -1 inline and takes the slot.
    CKTBaseTabbedBar* inlinePanes[2] = {nullptr, nullptr};
    archive >> leftId;
    if (leftId == -1) inlinePanes[0] = KTInlineTabbed::Load(archive, m_pSliderParent);
    archive >> rightId;
    if (rightId == -1) inlinePanes[1] = KTInlineTabbed::Load(archive, m_pSliderParent);
    archive >> sliderId;
    if (inlinePanes[0] != nullptr) m_pBarLeftTop = inlinePanes[0];
    if (inlinePanes[1] != nullptr) m_pBarRightBottom = inlinePanes[1];
    m_nLeftBarID = leftId;
    m_nRightBarID = rightId;
    m_nSliderPresent = sliderId;
    CKTSlider* slider = nullptr;
    std::unique_ptr<CKTBarContainer> children[2];
    try {
        if (sliderId != 0) {
            auto* made = new CKTSlider(FALSE, m_pSliderParent);
            try {
                made->Serialize(archive);
            } catch (...) {
                if (made->GetSafeHwnd() == nullptr) delete made;  // a made window deletes itself
                throw;
            }
            slider = made;
        }
        for (auto& child : children) {
            int present = 0;
            archive >> present;
            if (present == 0) continue;
            if (present != 1) AfxThrowArchiveException(CArchiveException::badSchema);
            child = std::make_unique<CKTBarContainer>(m_pContainerManager);
            // Needed before the child loads, because the child passes it to its own slider, inline
            // panes and children.
            child->m_pSliderParent = m_pSliderParent;
            child->Load(archive, depth + 1);
        }
    } catch (...) {
        // Nothing read so far stays: the sliders made go with their nodes.
        for (auto& child : children) {
            // A node's destructor destroys the sliders below it but not its own, so the child's
            // slider has to go here, before the unique_ptr deletes the child.
            if (child == nullptr || child->m_pSlider == nullptr) continue;
            if (child->m_pSlider->GetSafeHwnd() != nullptr) child->m_pSlider->DestroyWindow();
            child->m_pSlider = nullptr;
        }
        if (slider != nullptr) slider->DestroyWindow();
        throw;
    }
    // Slider and children are attached only once all of them have been read, so an exception
    // cannot leave this node pointing to any of them.
    m_pSlider = slider;
    SetChildContainer(children[0].release(), TRUE);
    SetChildContainer(children[1].release(), FALSE);
}

// ---- Tree changes ------------------------------------------------------------------------------

void CKTBarContainer::Move(CPoint topLeft)
{
    // Shifts the group without changing sizes. With a left side 100 wide and a slider 4 thick,
    // starting at x 0, the right side begins at 104.
    const BOOL horizontal = IsSliderHorizontal();
    const UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    const Part left = GetPart(TRUE);
    if (left.pane != nullptr) left.pane->SetWindowPos(nullptr, topLeft.x, topLeft.y, 0, 0, flags);
    if (left.container != nullptr) left.container->Move(topLeft);
    CPoint next = topLeft;
    // Hidden panes are moved as well, but only a counted side pushes the slider and the right side
    // along.
    if (left.counted) (horizontal ? next.y : next.x) += horizontal ? left.rect.Height() : left.rect.Width();
    if (m_pSlider != nullptr && m_pSlider->GetSafeHwnd() != nullptr) {
        m_pSlider->SetWindowPos(nullptr, next.x, next.y, 0, 0, flags);
        (horizontal ? next.y : next.x) += m_pSlider->GetThickness();
    }
    if (m_pBarRightBottom != nullptr) m_pBarRightBottom->SetWindowPos(nullptr, next.x, next.y, 0, 0, flags);
    if (m_pRightContainer != nullptr) m_pRightContainer->Move(next);
}

// Hands things over rather than duplicating them: visible panes and sliders leave this tree for
// the new one, while hidden panes stay behind. Child nodes are copied the same way, and the old
// ones remain in place.
CKTBarContainer* CKTBarContainer::Copy(CKTBarContainer* newParent)
{
    auto* copy = new CKTBarContainer(m_pContainerManager, nullptr, nullptr, nullptr);
    copy->m_pParentContainer = newParent;
    copy->m_nSavedPercent = m_nSavedPercent;
    copy->m_pSliderParent = m_pSliderParent;
    for (BOOL left : {TRUE, FALSE}) {
        CKTDockingControlBar*& pane = left ? m_pBarLeftTop : m_pBarRightBottom;
        if (PaneVisible(pane)) {
            copy->SetPane(pane, left);
            pane = nullptr;
        }
        if (CKTBarContainer* child = left ? m_pLeftContainer : m_pRightContainer)
            copy->SetChildContainer(child->Copy(copy), left);
    }
    if (m_pSlider != nullptr && m_pSlider->GetSafeHwnd() != nullptr && m_pSlider->IsWindowVisible()) {
        copy->m_pSlider = m_pSlider;
        // Saved before the slider goes, so IsSliderHorizontal can still answer for this node.
        m_dwSavedSliderStyle = m_pSlider->GetSliderStyle();
        m_pSlider->GetClientRect(m_rectSavedSlider);
        m_bSavedSliderHorz = m_pSlider->IsHorizontal();
        m_pSlider = nullptr;
    }
    return copy;
}

CKTBarContainer* CKTBarContainer::FindSlotOf(const CKTDockingControlBar* pane, BOOL left)
{
    if (pane == nullptr) return nullptr;
    if ((left ? m_pBarLeftTop : m_pBarRightBottom) == pane) return this;
    for (CKTBarContainer* child : {m_pLeftContainer, m_pRightContainer}) {
        if (child == nullptr) continue;
        if (CKTBarContainer* found = child->FindSlotOf(pane, left)) return found;
    }
    return nullptr;
}

// Puts a new node where one of its own panes now stands. If P is in a left slot of the tree and
// the container has P at its left and Q at its right, the container takes P's slot. Without a
// match on the same side the tree stays unchanged.
BOOL CKTBarContainer::AddSubContainer(CKTBarContainer* container, BOOL left)
{
    if (container == nullptr) return FALSE;
    CKTDockingControlBar* pane = left ? container->m_pBarLeftTop : container->m_pBarRightBottom;
    CKTBarContainer* holder = FindSlotOf(pane, left);
    if (holder == nullptr) return FALSE;
    holder->SetPane(nullptr, left);
    holder->SetChildContainer(container, left);
    return TRUE;
}

int CKTBarContainer::PartCount() const
{
    return (m_pBarLeftTop != nullptr) + (m_pBarRightBottom != nullptr) + (m_pLeftContainer != nullptr) +
           (m_pRightContainer != nullptr);
}

// Takes out a node with at most one part by putting that part in its place under the parent. The
// m_bDisposed test also keeps a node from entering the Released list twice, which would delete it
// twice.
void CKTBarContainer::ReleaseEmpty(BOOL notify)
{
    if (PartCount() > 1 || m_nRefCount > 0 || m_bDisposed) return;
    CKTBarContainer* parent = m_pParentContainer;
    const BOOL innerSlider = m_pSlider == nullptr || !m_pSlider->IsDefault();
    // The top node and its direct children stay: the group's manager keeps them.
    const BOOL collapses = innerSlider && parent != nullptr && parent->m_pParentContainer != nullptr &&
                           (parent->m_pLeftContainer == this || parent->m_pRightContainer == this);
    if (!collapses) {
        // The last thing done here: the group's slider may go, and the tree with it.
        if (notify && m_pContainerManager != nullptr) m_pContainerManager->NotifyDefaultSlider();
        return;
    }
    const BOOL left = parent->m_pLeftContainer == this;
    (left ? parent->m_pLeftContainer : parent->m_pRightContainer) = nullptr;
    // The part left over takes the slot this node had; with none left the slot stays null.
    if (CKTDockingControlBar* pane = m_pBarLeftTop != nullptr ? m_pBarLeftTop : m_pBarRightBottom) {
        parent->SetPane(pane, left);
    } else if (CKTBarContainer* child = m_pLeftContainer != nullptr ? m_pLeftContainer : m_pRightContainer) {
        parent->SetChildContainer(child, left);
    }
    // The part now belongs to the parent. If a slot still pointed to the child node, this node's
    // destructor would delete it through DeleteSubContainers.
    m_pBarLeftTop = m_pBarRightBottom = nullptr;
    m_pLeftContainer = m_pRightContainer = nullptr;
    m_pParentContainer = nullptr;
    if (m_pSlider != nullptr && m_pSlider->GetSafeHwnd() != nullptr) m_pSlider->DestroyWindow();
    m_pSlider = nullptr;
    m_bDisposed = TRUE;
    // Deletion waits until the process ends, so a pointer still held further up the call chain
    // does not dangle.
    Released().Add(this);
}

// Empties the slots of panes that the manager's CheckBar turns down; without a manager the panes
// stay. The nodes themselves remain and can be taken out by ReleaseEmptyContainers.
void CKTBarContainer::RemoveNonValidBars()
{
    if (m_pContainerManager != nullptr) {
        if (m_pBarLeftTop != nullptr && !m_pContainerManager->CheckBar(m_pBarLeftTop)) m_pBarLeftTop = nullptr;
        if (m_pBarRightBottom != nullptr && !m_pContainerManager->CheckBar(m_pBarRightBottom))
            m_pBarRightBottom = nullptr;
    }
    for (CKTBarContainer* child : {m_pLeftContainer, m_pRightContainer}) {
        if (child != nullptr) child->RemoveNonValidBars();
    }
}

// Works from the bottom up, because a child taken out with nothing left leaves its parent one part
// fewer, and the parent may then collapse in turn. The loop runs over copied pointers, so
// ReleaseEmpty may change the slots meanwhile.
void CKTBarContainer::ReleaseEmptyContainers()
{
    for (CKTBarContainer* child : {m_pLeftContainer, m_pRightContainer}) {
        if (child == nullptr) continue;
        child->ReleaseEmptyContainers();
        // Passing FALSE keeps the manager from being notified, which could take the tree away in
        // the middle of this walk.
        child->ReleaseEmpty(FALSE);
    }
}
