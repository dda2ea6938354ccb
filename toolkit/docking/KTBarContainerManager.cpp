/*
 * Keeps a group's panes, its inner sliders and its tree of nodes in step. Docking a pane computes
 * a split of the target's rectangle, makes a slider, moves both windows and hangs a new node
 * holding the two panes where the target was. Layout and minimum sizes are delegated to the root
 * node. A drag of an inner slider goes to the node owning it, while a drag of the default slider
 * resizes the whole tree. The pane list and the tree are separate records of the same panes, so
 * adding, removing and replacing must update both. Create has to run first, because without a root
 * most operations do nothing.
 */
#include "toolkit/docking/KTBarContainerManager.h"

#include "toolkit/docking/KTMultiMiniFrameWnd.h"

#include <algorithm>

#include "toolkit/docking/KTBarContainer.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTDockManagerLookup.h"
#include "toolkit/docking/KTMultiMiniFrameWnd.h"
#include "toolkit/docking/KTSlider.h"

namespace {

// The extended style is read from the window itself, so a null pointer or a window without a
// handle counts as not mirrored.
BOOL Mirrored(const CWnd* window)
{
    return window != nullptr && window->GetSafeHwnd() != nullptr && (window->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
}

// Left and right trade places in a right-to-left parent.
DWORD SideInParent(DWORD alignment, BOOL mirrored)
{
    if (!mirrored) return alignment;
    if (alignment == kBarAlignLeft) return kBarAlignRight;
    if (alignment == kBarAlignRight) return kBarAlignLeft;
    return alignment;
}

// With a null parent the rectangle stays in screen coordinates.
CRect RectInParentOf(const CWnd* window, CWnd* parent)
{
    CRect rect;
    window->GetWindowRect(rect);
    if (parent != nullptr) parent->ScreenToClient(rect);
    return rect;
}

}  // namespace

// A manager that does not own its tree leaves the nodes and sliders untouched.
CKTBarContainerManager::~CKTBarContainerManager()
{
    if (!m_bOwnsTree) return;
    // The sliders forget this manager first, so none reports back while the
    // tree goes.
    for (CKTSlider* slider : m_sliders) slider->SetContainerManager(nullptr);
    m_sliders.clear();
    CKTBarContainer::Discard(m_pRoot);
    m_pRoot = nullptr;
}

BOOL CKTBarContainerManager::Create(CWnd* parent, CKTSlider* defaultSlider, CRuntimeClass* containerClass)
{
    m_pParent = parent;
    m_pDefaultSlider = defaultSlider;
    m_pContainerClass = containerClass;
    // The class and the parent are stored before this point because NewContainer reads the class
    // for the new root. The pane and slider lists are not cleared here.
    CKTBarContainer::Discard(m_pRoot);
    m_pRoot = NewContainer();
    return TRUE;
}

CKTBarContainer* CKTBarContainerManager::NewContainer(CKTDockingControlBar* left, CKTDockingControlBar* right,
                                                      CKTSlider* slider)
{
    CKTBarContainer* container = nullptr;
    // The derivation check makes the cast below valid. CreateObject gives null for a class that is
    // not dynamically creatable, and the plain node then takes over, so the caller gets a node
    // either way.
    if (m_pContainerClass != nullptr && m_pContainerClass->IsDerivedFrom(RUNTIME_CLASS(CKTBarContainer)))
        container = static_cast<CKTBarContainer*>(m_pContainerClass->CreateObject());
    if (container == nullptr) return new CKTBarContainer(this, left, right, slider);
    // CreateObject uses the default constructor, so the manager, panes and slider are filled in
    // afterwards. The node has no sub-trees yet, hence no deep update.
    container->SetContainerManager(this, FALSE);
    container->SetPane(left, TRUE);
    container->SetPane(right, FALSE);
    container->SetSlider(slider);
    return container;
}

// ---- Panes -------------------------------------------------------------------------------------

void CKTBarContainerManager::AddControlBar(CKTDockingControlBar* pane)
{
    if (m_pRoot == nullptr || pane == nullptr) return;
    m_pRoot->SetPane(pane, TRUE);
    // A pane added again is not listed twice; the slot is set in either case.
    if (!IsListed(pane)) m_panes.push_back(pane);
}

BOOL CKTBarContainerManager::InsertControlBar(CKTDockingControlBar* pane, CKTDockingControlBar* target,
                                              DWORD alignment)
{
    if (!IsListed(target)) return FALSE;
    // The target comes first in this call, the reverse of this method's own parameter order.
    return AddControlBarAndSlider(target, pane, alignment);
}

BOOL CKTBarContainerManager::IsListed(const CKTDockingControlBar* pane) const
{
    return pane != nullptr && std::find(m_panes.begin(), m_panes.end(), pane) != m_panes.end();
}

CKTDockingControlBar* CKTBarContainerManager::GetFirstVisibleBar() const
{
    // The list order decides which pane is first, so the place a pane was given when it was docked
    // matters here.
    for (CKTDockingControlBar* pane : m_panes)
        if ((pane->GetStyle() & WS_VISIBLE) != 0) return pane;
    return nullptr;
}

int CKTBarContainerManager::GetVisiblePaneCount() const
{
    return static_cast<int>(std::count_if(m_panes.begin(), m_panes.end(), [](const CKTDockingControlBar* pane) {
        // This tests the pane's own style bit, not whether its parents are shown: a pane in a
        // hidden frame still counts.
        return (pane->GetStyle() & WS_VISIBLE) != 0;
    }));
}

// Searches the left slots of the whole tree before any right slot. The flag is FALSE both for a
// right slot and for a pane not found, so callers must test the returned node first.
CKTBarContainer* CKTBarContainerManager::FindContainer(const CKTDockingControlBar* pane, BOOL& left) const
{
    left = FALSE;
    if (m_pRoot == nullptr || pane == nullptr) return nullptr;
    if (CKTBarContainer* container = m_pRoot->FindContainer(pane, CKTBarContainer::kLeftPane)) {
        left = TRUE;
        return container;
    }
    return m_pRoot->FindContainer(pane, CKTBarContainer::kRightPane);
}

BOOL CKTBarContainerManager::RemoveControlBar(CKTDockingControlBar* pane)
{
    BOOL left = FALSE;
    CKTBarContainer* container = FindContainer(pane, left);
    if (container == nullptr) return FALSE;
    // Only the slot is emptied; the node stays in the tree, where a pane's record may still name
    // it.
    container->SetPane(nullptr, left);
    m_pRoot->CheckSliderVisibility();
    if (CKTSlider* slider = container->GetSlider(); slider != nullptr && !slider->IsDefault() &&
                                                     slider->GetSafeHwnd() != nullptr)
        slider->ShowWindow(SW_HIDE);
    // The neighbours are saved before the pane is erased, so the recorded order includes the pane
    // itself and shows its place among the others.
    if (IsListed(pane)) {
        CList<HWND, HWND> neighbours;
        for (CKTDockingControlBar* listed : m_panes) neighbours.AddTail(listed->GetSafeHwnd());
        pane->RecentDockInfo().SaveNeighbours(neighbours, !IsFloatingGroup());
    }
    m_panes.erase(std::remove(m_panes.begin(), m_panes.end(), pane), m_panes.end());
    return TRUE;
}

BOOL CKTBarContainerManager::ReplaceControlBar(CKTDockingControlBar* pane, CKTDockingControlBar* replacement)
{
    // A replacement already in the group is refused, as it would otherwise stand twice in the list
    // and the tree.
    if (replacement == nullptr || IsListed(replacement)) return FALSE;
    BOOL left = FALSE;
    CKTBarContainer* container = FindContainer(pane, left);
    if (container == nullptr) return FALSE;
    container->SetPane(replacement, left);
    std::replace(m_panes.begin(), m_panes.end(), pane, replacement);
    return TRUE;
}

// ---- Docking next to a pane --------------------------------------------------------------------

CKTBarContainerManager::Split CKTBarContainerManager::ComputeSplit(CRect target, CRect pane, CSize paneMinimum,
                                                                   DWORD alignment, BOOL mirror) const
{
    Split split;
    // The pane is first raised to its minimum, but the half-of-target limit below wins: a pane
    // with a minimum width of 200 docked beside a target 300 wide gets 150.
    pane.right = pane.left + std::max(pane.Width(), static_cast<int>(paneMinimum.cx));
    pane.bottom = pane.top + std::max(pane.Height(), static_cast<int>(paneMinimum.cy));
    const int w = CKTSlider::DefaultWidth;
    const BOOL horizontal = (alignment & kBarAlignHorizontal) != 0;
    split.style = horizontal ? CKTSlider::kHorizontal : CKTSlider::kVertical;
    // The new pane never takes more than half of the target along the split.
    const int g = horizontal ? std::min(target.Height() / 2, pane.Height()) : std::min(target.Width() / 2, pane.Width());
    CRect slider = target;
    if (horizontal) {
        pane.left = target.left;
        pane.right = target.right;
    } else {
        pane.top = target.top;
        pane.bottom = target.bottom;
    }
    // Mirroring swaps only left and right, so the axis chosen above from the unmirrored side still
    // holds. For example, with a slider width of 4, a target spanning 0 to 300 and a share of 150,
    // the left side gives pane 0 to 150, slider 150 to 154, target 154 to 300. The right side
    // gives target 0 to 146, slider 146 to 150, pane 150 to 300.
    switch (SideInParent(alignment, mirror && Mirrored(m_pParent))) {
    case kBarAlignLeft:
        pane.left = target.left;
        pane.right = target.left + g;
        target.left += g + w;
        slider.left = pane.right;
        slider.right = target.left;
        split.paneIsLeft = TRUE;
        break;
    case kBarAlignTop:
        pane.top = target.top;
        pane.bottom = target.top + g;
        target.top += g + w;
        slider.top = pane.bottom;
        slider.bottom = target.top;
        split.paneIsLeft = TRUE;
        break;
    case kBarAlignRight:
        pane.right = target.right;
        pane.left = target.right - g;
        target.right -= g + w;
        slider.left = target.right;
        slider.right = pane.left;
        break;
    // Any value other than left, top or right lands here, so callers that must refuse a bad side
    // have to check it beforehand.
    default:
        pane.bottom = target.bottom;
        pane.top = target.bottom - g;
        target.bottom -= g + w;
        slider.top = target.bottom;
        slider.bottom = pane.top;
        break;
    }
    split.target = target;
    split.pane = pane;
    split.slider = slider;
    return split;
}

// Uses the same split as real docking, so the preview matches the final place when the caller
// passes the pane's own minimum size.
CRect CKTBarContainerManager::CalcExpectedPaneRect(const CKTDockingControlBar* target, const CWnd* incoming,
                                                   CSize minimum, DWORD alignment) const
{
    CRect rect = ComputeSplit(RectInParentOf(target, m_pParent), RectInParentOf(incoming, m_pParent), minimum,
                              alignment)
                     .pane;
    if (m_pParent != nullptr) m_pParent->ClientToScreen(rect);
    return rect;
}

CRect CKTBarContainerManager::CalcExpectedRect(const CRect& targetScreen, const CRect& incomingScreen,
                                               DWORD alignment) const
{
    CRect target = targetScreen, incoming = incomingScreen;
    if (m_pParent != nullptr) {
        m_pParent->ScreenToClient(target);
        m_pParent->ScreenToClient(incoming);
    }
    // Bare rectangles have no pane to ask, so the minimum is zero and the incoming size alone
    // counts, still limited to half of the target.
    CRect rect = ComputeSplit(target, incoming, CSize(0, 0), alignment).pane;
    if (m_pParent != nullptr) m_pParent->ClientToScreen(rect);
    return rect;
}

BOOL CKTBarContainerManager::AddControlBarAndSlider(CKTDockingControlBar* target, CKTDockingControlBar* pane,
                                                    DWORD alignment)
{
    if (m_pRoot == nullptr || target == nullptr || pane == nullptr || pane == target) return FALSE;
    // The side must be exactly one of the four bits; ComputeSplit would treat a combination as the
    // bottom side.
    if (alignment != kBarAlignLeft && alignment != kBarAlignTop && alignment != kBarAlignRight &&
        alignment != kBarAlignBottom)
        return FALSE;
    BOOL targetLeftSlot = FALSE;
    // The holder and slot are looked up before the new node exists, since that node will hold the
    // target too and a later search could find it there.
    CKTBarContainer* holder = FindContainer(target, targetLeftSlot);
    if (holder == nullptr) return FALSE;

    CSize minimum;
    pane->GetMinSize(minimum);
    const Split split = ComputeSplit(RectInParentOf(target, m_pParent), RectInParentOf(pane, m_pParent), minimum,
                                     alignment);
    // The slider comes first: when it cannot be made nothing has changed yet.
    CKTSlider* slider = CreateSlider(split.slider, split.style);
    if (slider == nullptr) return FALSE;

    // In the list the new pane stands before the target for the left and
    // top sides, after it otherwise.
    auto at = std::find(m_panes.begin(), m_panes.end(), target);
    // List order follows the requested side, not the mirrored one. In a right-to-left parent a
    // pane docked at the left is therefore listed before the target, yet takes the right slot of
    // the new node.
    const BOOL before = alignment == kBarAlignLeft || alignment == kBarAlignTop;
    if (at == m_panes.end()) {
        m_panes.push_back(pane);
    } else {
        m_panes.insert(before ? at : at + 1, pane);
    }
    for (const auto& [bar, rect] : {std::pair{target, split.target}, std::pair{pane, split.pane}})
        bar->SetWindowPosDeferred(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                  SWP_NOZORDER | SWP_NOACTIVATE, nullptr);

    // The slots follow the places the split gave: the left slot holds the
    // part with the smaller coordinate in the parent.
    auto* container = split.paneIsLeft ? NewContainer(pane, target, slider) : NewContainer(target, pane, slider);
    // If the root holds A in its left slot and B docks at the right of A, the root's left slot now
    // holds a node with A on the left and B on the right. Deeper docking nests in the same way.
    TakeSlot(holder, targetLeftSlot, container);
    // Shares are taken from the current layout, so this has to follow the placing of both panes.
    container->CalculateRecentSize();
    return TRUE;
}

void CKTBarContainerManager::TakeSlot(CKTBarContainer* holder, BOOL left, CKTBarContainer* node)
{
    // The pane is cleared first so that the slot never holds a pane and a sub-tree at once.
    holder->SetPane(nullptr, left);
    holder->SetChildContainer(node, left);
}

CKTSlider* CKTBarContainerManager::CreateSlider(const CRect& rect, DWORD style, int id)
{
    if (id < 0) {
        id = CKTSlider::NextSliderId++;
    } else if (id >= CKTSlider::NextSliderId) {
        // The counter is kept above every id passed in. If it stands at 5 and a record brings 7,
        // it moves to 8; should a slider of this group already have 7, the loop below hands out 8
        // instead.
        CKTSlider::NextSliderId = id + 1;
    }
    // Ids stay unique within the group even when a record brings one in use.
    for (const CKTSlider* other : m_sliders) {
        if (other->GetSliderId() == id) id = CKTSlider::NextSliderId++;
    }
    auto* slider = new CKTSlider(FALSE, m_pParent);
    if (!slider->CreateEx(0, style, rect, m_pParent, static_cast<UINT>(id))) {
        if (slider->GetSafeHwnd() != nullptr) {
            slider->DestroyWindow();  // deletes itself
        } else {
            delete slider;
        }
        return nullptr;
    }
    slider->ShowWindow(SW_SHOW);
    // The slider joins the group only after its window exists, so a failed creation leaves nothing
    // in the list.
    slider->SetContainerManager(this);
    m_sliders.push_back(slider);
    return slider;
}

// Unlinks the slider from the list and the tree but does not destroy its window.
void CKTBarContainerManager::RemoveSlider(CKTSlider* slider)
{
    if (slider == nullptr) return;
    m_sliders.erase(std::remove(m_sliders.begin(), m_sliders.end(), slider), m_sliders.end());
    // A slider that has meanwhile been given to another manager keeps that link.
    if (slider->GetContainerManager() == this) slider->SetContainerManager(nullptr);
    if (m_pRoot == nullptr) return;
    if (CKTBarContainer* container = m_pRoot->FindContainer(slider, CKTBarContainer::kSlider))
        container->SetSlider(nullptr);
}

// ---- Layout ------------------------------------------------------------------------------------

void CKTBarContainerManager::GetRootRect(CRect& rect) const
{
    // Without a root the caller gets an empty rectangle rather than its old contents.
    rect.SetRectEmpty();
    if (m_pRoot != nullptr) m_pRoot->CalcRect(rect);
}

// The returned handle replaces the one passed in, because deferring a window position may
// reallocate the batch.
HDWP CKTBarContainerManager::ResizeBarContainers(CRect rect, HDWP batch)
{
    if (m_pRoot == nullptr) return batch;
    return m_pRoot->Resize(rect, batch, FALSE);
}

BOOL CKTBarContainerManager::UpdateSliderVisibility()
{
    if (m_pRoot != nullptr) m_pRoot->CheckSliderVisibility();
    return IsVisible();
}

BOOL CKTBarContainerManager::IsVisible() const { return m_pRoot != nullptr && m_pRoot->IsVisible(); }

void CKTBarContainerManager::GetMinSize(CSize& size) const
{
    size = CSize(0, 0);
    if (m_pRoot != nullptr) m_pRoot->GetMinSize(size);
}

int CKTBarContainerManager::GetNodeCount() const { return m_pRoot != nullptr ? m_pRoot->GetNodeCount() : 0; }

void CKTBarContainerManager::HideAll()
{
    for (CKTDockingControlBar* pane : m_panes) pane->ShowWindow(SW_HIDE);
    for (CKTSlider* slider : m_sliders) slider->ShowWindow(SW_HIDE);
}

void CKTBarContainerManager::StretchBarContainers(int sideCode, BOOL grow, int amount, HDWP batch)
{
    if (m_pRoot == nullptr) return;
    const BOOL horizontal = sideCode == WMSZ_LEFT || sideCode == WMSZ_RIGHT;
    // The right or bottom edge moves even for the left code, because the side argument is fixed;
    // the code selects only the axis. An amount of 10 without grow becomes a delta of -10.
    m_pRoot->StretchContainer(grow ? amount : -amount, horizontal, TRUE, TRUE, batch);
}

void CKTBarContainerManager::SetSliderDragState(BOOL inDrag)
{
    for (CKTDockingControlBar* pane : m_panes) pane->SetSliderDragState(inDrag);
}

BOOL CKTBarContainerManager::CanFloatAny() const
{
    return std::any_of(m_panes.begin(), m_panes.end(), [](const CKTDockingControlBar* pane) { return pane->CanFloat(); });
}

BOOL CKTBarContainerManager::CanFloatAnyQuery() const
{
    return std::any_of(m_panes.begin(), m_panes.end(),
                       [](const CKTDockingControlBar* pane) { return pane->IsFloatCandidate(); });
}

BOOL CKTBarContainerManager::ControlBarFromCaption(CPoint screen, CKTDockingControlBar*& pane) const
{
    pane = nullptr;
    auto* frame = dynamic_cast<CKTMultiMiniFrameWnd*>(m_pParent);
    // With more than one visible pane the caption stands for the whole frame, so no single pane is
    // answered.
    if (frame == nullptr || frame->GetSafeHwnd() == nullptr || GetVisiblePaneCount() > 1) return FALSE;
    CRect caption, window;
    frame->GetCaptionRect(caption);
    frame->GetWindowRect(window);
    // The caption rectangle is relative to the window's corner; the shift brings it to screen
    // coordinates to match the point.
    caption.OffsetRect(window.TopLeft());
    if (!caption.PtInRect(screen)) return FALSE;
    pane = GetFirstVisibleBar();
    return pane != nullptr;
}

// ---- Slider drags ------------------------------------------------------------------------------

void CKTBarContainerManager::OnSliderMove(CKTSlider* slider, int offset, HDWP& batch)
{
    if (slider == nullptr || m_pRoot == nullptr) return;
    if (slider != m_pDefaultSlider) {
        if (CKTBarContainer* container = m_pRoot->FindContainer(slider, CKTBarContainer::kSlider))
            container->OnMoveInternalSlider(offset, batch);
        return;
    }
    // The default slider moves the edge of the group next to it.
    CRect rect;
    GetRootRect(rect);
    CSize minimum;
    GetMinSize(minimum);
    // Only the edge facing the slider moves, and it stops at the group's minimum. For a left group
    // spanning 0 to 200 with a minimum of 80, an offset of -150 gives max(50, 80), so the right
    // edge ends at 80. At the right or bottom the near edge moves instead, which is why those
    // cases use min.
    switch (SideInParent(slider->GetCurrentAlignment(), Mirrored(m_pParent))) {
    case kBarAlignLeft:
        rect.right = std::max(rect.right + offset, rect.left + minimum.cx);
        break;
    case kBarAlignTop:
        rect.bottom = std::max(rect.bottom + offset, rect.top + minimum.cy);
        break;
    case kBarAlignRight:
        rect.left = std::min(rect.left + offset, rect.right - minimum.cx);
        break;
    case kBarAlignBottom:
        rect.top = std::min(rect.top + offset, rect.bottom - minimum.cy);
        break;
    default:
        return;
    }
    batch = ResizeBarContainers(rect, batch);
}

int CKTBarContainerManager::GetMinMaxOffsets(CKTSlider* slider, int& minOffset, int& maxOffset, int& step)
{
    // Both offsets start at zero, so each early return reports a slider that cannot move.
    minOffset = maxOffset = 0;
    step = -1;
    if (slider == nullptr || slider->GetSafeHwnd() == nullptr || m_pRoot == nullptr) return step;
    if (slider == m_pDefaultSlider) {
        GetMinMaxDefault(slider, minOffset, maxOffset);
        return step;
    }
    CKTBarContainer* container = m_pRoot->FindContainer(slider, CKTBarContainer::kSlider);
    if (container == nullptr) return step;
    CRect c;
    container->CalcRect(c);
    CSize ml, mr;
    container->GetMinSizeLeft(ml);
    container->GetMinSizeRight(mr);
    // The offsets are relative to the slider's present place. Take a vertical slider at 148 to 152
    // in a node spanning 0 to 300, with minimum widths of 50 and 60: the range is 50 - 148 = -98
    // to 300 - 60 - 152 - 1 = 87.
    const CRect s = RectInParentOf(slider, m_pParent);
    if (slider->IsHorizontal()) {
        minOffset = c.top + ml.cy - s.top + 1;
        maxOffset = c.bottom - mr.cy - s.bottom - 1;
    } else {
        minOffset = c.left + ml.cx - s.left;
        maxOffset = c.right - mr.cx - s.right - 1;
    }
    return step;
}

void CKTBarContainerManager::GetMinMaxDefault(CKTSlider* slider, int& minOffset, int& maxOffset) const
{
    // The group keeps its minimum; the slider stays 4 pixels inside the
    // area the frame leaves for its view.
    CRect r;
    GetRootRect(r);
    CSize minimum;
    GetMinSize(minimum);
    // Deflating takes the minimum off both ends, so r.left becomes the nearest place for the edge
    // of a left group and r.right that for a right group. One rectangle thus serves all four
    // sides, even if it comes out inverted.
    r.DeflateRect(minimum.cx, minimum.cy);
    CRect a;
    if (CKTDockManager* dockManager = KTDocking::FindDockManager(m_pParent)) {
        dockManager->GetClientAreaBounds(a);
    } else if (m_pParent != nullptr) {
        m_pParent->GetClientRect(a);
    }
    a.DeflateRect(4, 4);
    const CRect s = RectInParentOf(slider, m_pParent);
    // The group's minimum limits one direction and the frame area the other. With a left group at
    // 0 to 200, a minimum of 80, a slider at 200 to 204 and an area of 0 to 1000 deflated to 4 to
    // 996, the range is 80 - 200 + 1 = -119 to 996 - 204 - 1 = 791.
    switch (slider->GetCurrentAlignment()) {
    case kBarAlignLeft:
        minOffset = r.left - s.left + 1;
        maxOffset = a.right - s.right - 1;
        break;
    case kBarAlignTop:
        minOffset = r.top - s.top + 1;
        maxOffset = a.bottom - s.bottom - 1;
        break;
    case kBarAlignRight:
        minOffset = a.left - s.left + 1;
        maxOffset = r.right - s.right - 1;
        break;
    case kBarAlignBottom:
        minOffset = a.top - s.top + 1;
        maxOffset = r.bottom - s.bottom - 1;
        break;
    // Without a known side the offsets keep the zeros set by GetMinMaxOffsets.
    default:
        break;
    }
}
