/*
 * Holds the visual objects shown in one host window and keeps their scale, DPI, colour theme,
 * scroll offset and owner in step with its own. Adding, removing or resizing ends in AdjustLayout,
 * which drops the image cache, runs the layout delegate and recalculates the scroll bars; during
 * an update that work is only marked as due, and EndUpdate does it once. Auto-destroy objects are
 * deleted on removal, or when the outermost DispatchScope closes. Loading parses a description,
 * has it built into the container and brings the result to the container's DPI; saving first
 * writes the live colours into the current theme.
 */
#include "toolkit/visual/KTVisualContainer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>

#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/visual/KTVisualQueries.h"
#include "toolkit/visual/description/KTVisualInfo.h"
#include "toolkit/visual/description/KTVisualInfoLoader.h"
#include "toolkit/visual/description/KTVisualInfoWriter.h"
#include "toolkit/visual/KTVisualHelpers.h"

IMPLEMENT_DYNAMIC(CKTVisualContainer, CKTBaseAccessibleObject)

namespace {

// Compared exactly: the scale methods ask objects for their unscaled rectangle only at a ratio of
// precisely 1.0 by 1.0.
const CKTSize kUnitScale(1.0, 1.0);


CKTRect Normalized(CKTRect rect)
{
    rect.Normalize();
    return rect;
}

using ObjectArray = CArray<CKTBaseVisualObject*, CKTBaseVisualObject*>;

// Appends the objects not waiting, in their order, in one walk: the waiting
// ones sit in the array in the order they were added (inserts and removals
// never reorder it). FALSE, with the output undefined, when they do not.
bool AppendOthersInStep(const ObjectArray& objects, const std::vector<CKTBaseVisualObject*>& waiting,
                        ObjectArray& out)
{
    std::size_t next = 0;
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
        if (next < waiting.size() && objects[i] == waiting[next])
            ++next;
        else
            out.Add(objects[i]);
    }
    // With C1, C2 waiting and C2, C1 in the array, C2 is taken for one of the others, C1 matches,
    // and next ends at 1 of 2, so the result is FALSE.
    return next == waiting.size();
}

// The same for any order of the waiting ones.
void AppendOthersBySet(const ObjectArray& objects, const std::vector<CKTBaseVisualObject*>& waiting, ObjectArray& out)
{
    const std::unordered_set<const CKTBaseVisualObject*> set(waiting.begin(), waiting.end());
    for (INT_PTR i = 0; i < objects.GetSize(); ++i)
        if (set.count(objects[i]) == 0) out.Add(objects[i]);
}


}  // namespace

// While a scope is open, DetachObject queues deletions instead of making them, so an object
// removed from within its own handler outlives that call.
CKTVisualContainer::DispatchScope::DispatchScope(CKTVisualContainer& container) : m_container(container)
{
    ++m_container.m_nDispatchDepth;
}

CKTVisualContainer::DispatchScope::~DispatchScope()
{
    // Scopes nest; only the one that brings the depth back to zero deletes.
    if (--m_container.m_nDispatchDepth > 0) return;
    std::vector<CKTBaseVisualObject*> doomed;
    // Swapping empties the member before the first destructor runs, so a destructor that reaches
    // the container again cannot change the list being walked.
    doomed.swap(m_container.m_deferredDeletes);
    for (CKTBaseVisualObject* object : doomed) delete object;
}

CKTVisualContainer::CKTVisualContainer(CWnd* owner)
    : m_pWndOwner(owner),
      m_dblDragThresholdX(::GetSystemMetrics(SM_CXDRAG)),
      m_dblDragThresholdY(::GetSystemMetrics(SM_CYDRAG)),
      m_brSelFill(CKTColor::FromColorRef(RGB(173, 216, 230)), 0.5),
      m_brSelOutline(CKTColor::FromColorRef(RGB(70, 130, 180))),
      m_brGridLine(CKTColor::FromColorRef(RGB(245, 245, 245))),
      m_brGridDot(CKTColor::FromColorRef(RGB(100, 149, 237))),
      m_nDPI(globalUtils.GetSystemDpi())
{
    m_ScrollBarVert.SetHorizontal(FALSE);
    m_ScrollBarHorz.SetHorizontal(TRUE);
    m_ScrollBarVert.SetParentContainer(this);
    m_ScrollBarHorz.SetParentContainer(this);
}

CKTVisualContainer::~CKTVisualContainer()
{
    // Set before RemoveAll so that its closing AdjustLayout stops short of the scroll bars and the
    // owner window; the delegate is already gone by then.
    m_bIsDestroying = TRUE;
    delete m_pLayoutDelegate;
    m_pLayoutDelegate = nullptr;
    RemoveAll();
    // Objects detached while a dispatch scope was open are no longer in the array, so RemoveAll
    // does not reach them.
    for (CKTBaseVisualObject* object : m_deferredDeletes) delete object;
    m_deferredDeletes.clear();
}

// Takes ownership: the previous delegate is deleted here, the last one by the destructor. Passing
// the current pointer again must return early, or the delegate would be deleted and then kept.
// Null removes it. The new delegate has its first effect at the next AdjustLayout.
void CKTVisualContainer::SetLayoutDelegate(CKTVisualLayoutDelegate* delegate)
{
    if (delegate == m_pLayoutDelegate) return;
    delete m_pLayoutDelegate;
    m_pLayoutDelegate = delegate;
}

CWnd* CKTVisualContainer::SetOwnerWnd(CWnd* wnd, BOOL redraw)
{
    CWnd* previous = m_pWndOwner;
    if (wnd == m_pWndOwner) return previous;
    m_pWndOwner = wnd;
    for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) m_arObjects[i]->SetOwnerWnd(wnd, FALSE);
    if (wnd != nullptr && wnd->GetSafeHwnd() != nullptr) {
        const int dpi = globalUtils.GetWindowDpi(wnd->GetSafeHwnd());
        if (dpi != m_nDPI) {
            // OnDpiChanged divides the new DPI by m_nDPI, so the member must keep the old value
            // during the call: from 96 to 144 the factor is 1.5, while storing first would give 1.
            OnDpiChanged(static_cast<UINT>(dpi));
            m_nDPI = dpi;
        }
    }
    if (redraw) Redraw();
    return previous;
}

void CKTVisualContainer::Redraw()
{
    if (!m_bRedrawEnabled || m_pWndOwner == nullptr || m_pWndOwner->GetSafeHwnd() == nullptr || !KTVisualHasArea(m_rect))
        return;
    const HWND owner = m_pWndOwner->GetSafeHwnd();
    // A layered window is offered to the query interface first; the ordinary RedrawWindow follows
    // only when that declines.
    if ((::GetWindowLongA(owner, GWL_EXSTYLE) & WS_EX_LAYERED) != 0 && KTGetVisualQueries().RedrawLayeredHost(owner))
        return;
    ::RedrawWindow(owner, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
}

void CKTVisualContainer::RedrawRect(const CKTRect& area)
{
    if (!m_bRedrawEnabled || m_pWndOwner == nullptr || m_pWndOwner->GetSafeHwnd() == nullptr || !KTVisualHasArea(m_rect) ||
        !KTVisualHasArea(area))
        return;
    const RECT rect{static_cast<LONG>(area.left), static_cast<LONG>(area.top), static_cast<LONG>(area.right),
                    static_cast<LONG>(area.bottom)};
    ::RedrawWindow(m_pWndOwner->GetSafeHwnd(), &rect, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
}

void CKTVisualContainer::OnSysColorChange()
{
    for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) m_arObjects[i]->OnChangeVisualManager();
    m_ScrollBarVert.OnChangeVisualManager();
    m_ScrollBarHorz.OnChangeVisualManager();
}

// Adds the object and hands it the container's owner, scroll offset, text scaling, scale, themes
// and DPI before OnAddObject. An index of -1 means 0 for a diagram connector and the end for
// anything else; other indices must lie between 0 and the count. On FALSE nothing has changed. An
// object already in the array keeps its place but gets the settings again.
BOOL CKTVisualContainer::InsertAt(CKTBaseVisualObject* object, int index, BOOL autoDestroy)
{
    if (object == nullptr) return FALSE;
    const bool toFront = index == -1 && object->IsDiagramConnector();
    // During an update a connector for the front waits at the end; EndUpdate
    // moves the waiting ones to the front together.
    const bool deferFront = toFront && m_nUpdateDepth > 0;
    if (index == -1) index = toFront && !deferFront ? 0 : GetCount();
    if (index < 0 || index > GetCount()) return FALSE;
    // An object of another container (or none) is not in the array: only
    // one of this container's own is looked for.
    if (object->GetParentContainer() != this || FindIndex(object) < 0) {
        m_arObjects.InsertAt(index, object);
        if (deferFront) m_pendingFront.push_back(object);
    }
    object->SetParentContainer(this);
    object->StoreOwnerWnd(m_pWndOwner);
    object->SetAutoDestroy(autoDestroy);
    object->SetScrollOffset(m_ptScrollOffset);
    object->SetTextScaling(m_bTextScaling);
    ApplyScaleRatio(object);
    object->OnAddedToContainer(this);
    if (GetColorThemeCount() > 0) {
        // The count goes first so that the object has its themes before one is selected;
        // m_nCurrentTheme is negative while none is.
        object->SetColorThemeCount(GetColorThemeCount());
        if (m_nCurrentTheme >= 0) object->SelectColorTheme(m_nCurrentTheme, FALSE);
    }
    if (m_pWndOwner != nullptr && m_pWndOwner->GetSafeHwnd() != nullptr) {
        const int dpi = globalUtils.GetWindowDpi(m_pWndOwner->GetSafeHwnd());
        if (dpi != object->GetDPI()) {
            object->OnDpiChanged(static_cast<UINT>(dpi));
            object->SetDPI(dpi);
        }
    }
    OnAddObject(object);
    AdjustLayout();
    return TRUE;
}

int CKTVisualContainer::FindIndex(const CKTBaseVisualObject* object) const
{
    for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i)
        if (m_arObjects[i] == object) return static_cast<int>(i);
    return -1;
}

CKTBaseVisualObject* CKTVisualContainer::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_arObjects[index] : nullptr;
}

BOOL CKTVisualContainer::IsSelected(const CKTBaseVisualObject* object) const
{
    return m_lstSelected.Find(const_cast<CKTBaseVisualObject*>(object)) != nullptr;
}

// Closes one update level; a call without an open level is ignored. With A and B present, adding
// connectors C1 and C2 gives A, B, C1, C2, and the outermost EndUpdate turns that into C2, C1, A,
// B, as single adds at index 0 would have done.
void CKTVisualContainer::EndUpdate()
{
    if (m_nUpdateDepth == 0 || --m_nUpdateDepth > 0) return;
    if (!m_pendingFront.empty()) {
        // Each single add would have put its connector before the earlier
        // ones: the waiting connectors go first, the last added first, then
        // everything else in its order.
        ObjectArray ordered;
        ordered.SetSize(0, m_arObjects.GetSize());
        for (auto it = m_pendingFront.rbegin(); it != m_pendingFront.rend(); ++it) ordered.Add(*it);
        if (!AppendOthersInStep(m_arObjects, m_pendingFront, ordered)) {
            // The failed walk has already appended objects, so the output is cut back to the
            // waiting connectors before the rest is filled in again.
            ordered.SetSize(static_cast<INT_PTR>(m_pendingFront.size()));
            AppendOthersBySet(m_arObjects, m_pendingFront, ordered);
        }
        m_arObjects.Copy(ordered);
        m_pendingFront.clear();
    }
    if (m_bLayoutPending) {
        // The depth is zero by now, so this AdjustLayout runs in full, once for all the calls put
        // off during the update.
        m_bLayoutPending = FALSE;
        AdjustLayout();
    }
}

// Ends the container's hold on an object its caller has taken out of the array. Without
// auto-destroy the object only loses its parent and lives on. With it, the object is deleted at
// once, or queued during a dispatch because its own code may still be on the call stack. Callers
// must not use the pointer afterwards.
void CKTVisualContainer::DetachObject(CKTBaseVisualObject* object)
{
    // One that leaves during an update no longer waits for the front.
    if (!m_pendingFront.empty()) std::erase(m_pendingFront, object);
    if (object == m_pNewObject) m_pNewObject = nullptr;
    if (!object->IsAutoDestroy()) {
        object->SetParentContainer(nullptr);
        return;
    }
    if (m_nDispatchDepth > 0) {
        object->SetParentContainer(nullptr);
        m_deferredDeletes.push_back(object);
        return;
    }
    delete object;
}

void CKTVisualContainer::RemoveAll()
{
    m_lstSelected.RemoveAll();
    CArray<CKTBaseVisualObject*, CKTBaseVisualObject*> objects;
    objects.Copy(m_arObjects);
    // The array is emptied before the first OnRemoveObject, and the loop works from the copy, so
    // code called from there cannot find an object that is about to go.
    m_arObjects.RemoveAll();
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
        OnRemoveObject(objects[i]);
        DetachObject(objects[i]);
    }
    AdjustLayout();
}

void CKTVisualContainer::RemoveSelected()
{
    std::vector<CKTBaseVisualObject*> selected;
    for (POSITION pos = m_lstSelected.GetHeadPosition(); pos != nullptr;) selected.push_back(m_lstSelected.GetNext(pos));
    // The selection is copied and cleared before anything is detached, so the list does not keep
    // pointers to deleted objects. The layout then runs once for the whole group.
    m_lstSelected.RemoveAll();
    for (CKTBaseVisualObject* object : selected) {
        const int index = FindIndex(object);
        if (index >= 0) m_arObjects.RemoveAt(index);
        OnRemoveObject(object);
        DetachObject(object);
    }
    AdjustLayout();
}

// Brings an added object from its own ratio to the container's. Only the size is scaled, while
// left and top stay, unlike ScaleObjectsAboutOrigin, which moves objects too. A 100 by 40 object
// at ratio 1 joining a container at 1.5 becomes 150 by 60 in the same place.
void CKTVisualContainer::ApplyScaleRatio(CKTBaseVisualObject* object)
{
    if (object == nullptr) return;
    const CKTSize old = object->GetScaleRatio();
    if (old == m_sizeScaleRatio) return;
    object->SetScaleRatio(m_sizeScaleRatio);
    if (m_sizeScaleRatio == kUnitScale && object->RestoreUnscaledRect()) return;
    // A connector follows its items and scales its own points.
    if (object->GetRect().IsNull() || object->IsDiagramConnector()) return;
    object->SetRescaling(TRUE);
    const CKTRect rect = object->GetRect();
    const double width = rect.Width() * m_sizeScaleRatio.cx / old.cx;
    const double height = rect.Height() * m_sizeScaleRatio.cy / old.cy;
    // CKTRect takes left, right, top, bottom, not the left, top, right, bottom order of a Windows
    // RECT.
    object->SetRect(CKTRect(rect.left, rect.left + width, rect.top, rect.top + height), FALSE);
    object->SetRescaling(FALSE);
}

// The common last step after a change of objects or area. The image cache is dropped even while
// printing, exporting or being destroyed, but those states skip the rest. The scroll bars come
// last because they are worked out from object rectangles, which the delegate may have moved.
void CKTVisualContainer::AdjustLayout()
{
    if (m_nUpdateDepth > 0) {
        m_bLayoutPending = TRUE;
        return;
    }
    m_ImageCache.Clear();
    if (m_bIsPrinting || m_bIsExporting || m_bIsDestroying) return;
    if (m_pLayoutDelegate != nullptr)
        m_pLayoutDelegate->AdjustLayout(*this);
    else
        RefreshNcFrame();
    RecalcScrollBars(TRUE);
}

// SWP_FRAMECHANGED makes Windows recalculate the non-client area, where the bars live, although
// nothing moves; the -1 values are ignored because of the no-size and no-move flags.
void CKTVisualContainer::RefreshNcFrame()
{
    if (!m_bNcScrollBars || m_pWndOwner == nullptr || m_pWndOwner->GetSafeHwnd() == nullptr) return;
    ::SetWindowPos(m_pWndOwner->GetSafeHwnd(), nullptr, -1, -1, -1, -1,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CKTVisualContainer::MoveObjects(double dx, double dy)
{
    for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) {
        CKTRect rect = m_arObjects[i]->GetRect();
        rect.Offset(dx, dy);
        m_arObjects[i]->SetRect(rect, FALSE);
    }
}

void CKTVisualContainer::SetRect(const CKTRect& rect, BOOL moveObjects, BOOL redraw)
{
    if (rect == m_rect) return;
    const CKTRect old = m_rect;
    m_rect = rect;
    if (moveObjects) {
        // From a null rectangle, objects move by the full new origin: with the first rectangle at
        // 20,30, an object at 5,5 goes to 25,35. Moving the container to 50,30 later adds only the
        // difference, giving 55,35.
        if (old.IsNull())
            MoveObjects(rect.left, rect.top);
        else
            MoveObjects(rect.left - old.left, rect.top - old.top);
    }
    AdjustLayout();
    if (redraw) Redraw();
}

// Rebuilds the scroll state from nothing: reset, decide which bars are needed, clamp the offset,
// then place the bars. The order matters, since clamping needs the content extent and bar sizes,
// and the bars take the clamped offset.
void CKTVisualContainer::RecalcScrollBars(BOOL redraw)
{
    m_ScrollBarVert.SetParentContainer(this);
    m_ScrollBarHorz.SetParentContainer(this);
    m_ScrollBarVert.Reset();
    m_ScrollBarHorz.Reset();
    m_rectScrollCorner = CKTRect();
    m_sizeContentExtent = CKTSize();

    const HWND owner = m_pWndOwner != nullptr ? m_pWndOwner->GetSafeHwnd() : nullptr;
    CKTRect view = m_rect;
    if (m_bNcScrollBars && owner != nullptr) {
        RECT window{};
        ::GetWindowRect(owner, &window);
        // Bars in the non-client area are placed relative to the window's own corner, so the whole
        // window replaces m_rect as the view.
        view = CKTRect(0.0, window.right - window.left, 0.0, window.bottom - window.top);
    }
    CKTRect horzRect;
    CKTRect vertRect;
    double barWidth = 0.0;   // what the vertical bar takes of the view's width
    double barHeight = 0.0;  // what the horizontal bar takes of its height
    if (m_bScrollBarsEnabled) {
        double maxRight = 0.0;
        double maxBottom = 0.0;
        for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) {
            maxRight = std::max(maxRight, m_arObjects[i]->GetRect().right);
            maxBottom = std::max(maxBottom, m_arObjects[i]->GetRect().bottom);
        }
        const double cx = globalUtils.GetSystemMetricsForWindow(owner, SM_CXVSCROLL);
        const double cy = globalUtils.GetSystemMetricsForWindow(owner, SM_CYHSCROLL);
        // Each test sets aside room for the other bar whether or not it appears, which avoids a
        // circular decision. With the right edge at 400 and a 17-pixel vertical bar, content
        // reaching 383 already asks for the horizontal bar.
        const bool needHorz = maxRight >= m_rect.right - cx;
        const bool needVert = maxBottom >= m_rect.bottom - cy;
        if (needVert) barWidth = cx;
        if (needHorz) barHeight = cy;
        if (needHorz) {
            // The extent is set only in a direction that scrolls; elsewhere it stays zero, and the
            // clamping below then gives offset zero.
            m_sizeContentExtent.cx = maxRight;
            horzRect = CKTRect(view.left + 1.0, view.right - 1.0 - (needVert ? cx : 0.0), view.bottom - 1.0 - cy,
                               view.bottom - 1.0);
        }
        if (needVert) {
            m_sizeContentExtent.cy = maxBottom;
            vertRect = CKTRect(view.right - 1.0 - cx, view.right - 1.0, view.top + 1.0,
                               view.bottom - 1.0 - (needHorz ? cy : 0.0));
        }
    }

    // The offset keeps at least the view's length of content in sight.
    const double viewWidth = std::max(0.0, m_rect.Width() - barWidth);
    const double viewHeight = std::max(0.0, m_rect.Height() - barHeight);
    // With m_rect 400 wide, a 17-pixel vertical bar and content reaching 1000, the view is 383
    // wide and the offset may go up to 617; a stored 700 is pulled back to that.
    const CKTPoint offset(std::clamp(m_ptScrollOffset.x, 0.0, std::max(0.0, m_sizeContentExtent.cx - viewWidth)),
                          std::clamp(m_ptScrollOffset.y, 0.0, std::max(0.0, m_sizeContentExtent.cy - viewHeight)));
    if (!(offset == m_ptScrollOffset)) {
        m_ptScrollOffset = offset;
        for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) m_arObjects[i]->SetScrollOffset(m_ptScrollOffset);
    }
    // Checked only after the clamping, so that switching the bars off also brings scrolled objects
    // back to offset zero.
    if (!m_bScrollBarsEnabled) return;

    if (!horzRect.IsNull()) {
        m_ScrollBarHorz.SetRect(horzRect);
        m_ScrollBarHorz.SetTotal(m_sizeContentExtent.cx);
        // The rectangle and total are set before GetMaxOffset is asked, and the thumb is worked
        // out last, when all three values are in place.
        m_ScrollBarHorz.SetOffset(std::clamp(m_ptScrollOffset.x, 0.0, m_ScrollBarHorz.GetMaxOffset()));
        m_ScrollBarHorz.RecalcThumb();
    }
    if (!vertRect.IsNull()) {
        m_ScrollBarVert.SetRect(vertRect);
        m_ScrollBarVert.SetTotal(m_sizeContentExtent.cy);
        m_ScrollBarVert.SetOffset(std::clamp(m_ptScrollOffset.y, 0.0, m_ScrollBarVert.GetMaxOffset()));
        m_ScrollBarVert.RecalcThumb();
    }
    if (KTVisualHasArea(m_ScrollBarVert.GetRect()) && KTVisualHasArea(m_ScrollBarHorz.GetRect())) {
        // For a view ending at 400 and a 17-pixel vertical bar, the bar spans 382 to 399 and the
        // corner 381 to 399, one pixel further in.
        m_rectScrollCorner = CKTRect(view.right - 2.0 - m_ScrollBarVert.GetRect().Width(), view.right - 1.0,
                                     view.bottom - 2.0 - m_ScrollBarHorz.GetRect().Height(), view.bottom - 1.0);
    }
    SetDirtyAll(TRUE);
    if (redraw) Redraw();
}

BOOL CKTVisualContainer::SetScaleRatio(const CKTSize& ratio)
{
    // Zero, negative, infinite and NaN ratios are refused because the stored ratio becomes a
    // divisor at the next change.
    if (!(std::isfinite(ratio.cx) && std::isfinite(ratio.cy) && ratio.cx > 0.0 && ratio.cy > 0.0)) return FALSE;
    const CKTSize old = m_sizeScaleRatio;
    m_sizeScaleRatio = ratio;
    for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i)
        if (!(m_arObjects[i]->GetScaleRatio() == ratio)) m_arObjects[i]->SetScaleRatio(ratio);
    OnScaleRatioChanged(old);
    return TRUE;
}

// Scales position and size alike. With restoreUnscaled, an object that can return to its unscaled
// rectangle does that instead, so rounding from repeated zooming does not pile up in it.
void CKTVisualContainer::ScaleObjectsAboutOrigin(double fx, double fy, BOOL restoreUnscaled)
{
    for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) {
        CKTBaseVisualObject* object = m_arObjects[i];
        if (object->IsDiagramConnector()) continue;
        if (restoreUnscaled && object->RestoreUnscaledRect()) continue;
        object->SetRescaling(TRUE);
        object->SetRect(KTVisualScaledAboutOrigin(object->GetRect(), fx, fy), FALSE);
        object->SetRescaling(FALSE);
    }
}

void CKTVisualContainer::OnScaleRatioChanged(const CKTSize& oldRatio)
{
    // The factor is relative to the previous ratio, which the rectangles already carry: going from
    // 1.5 to 2.0 multiplies them by about 1.333, not by 2.
    ScaleObjectsAboutOrigin(m_sizeScaleRatio.cx / oldRatio.cx, m_sizeScaleRatio.cy / oldRatio.cy,
                            m_sizeScaleRatio == kUnitScale);
    if (!m_bScrollBarsEnabled) return;
    RefreshNcFrame();
    RecalcScrollBars(FALSE);
}

// Expects m_nDPI to hold the old value and does not update it; SetOwnerWnd and CreateFromInfo do
// so after the call. Each object is first asked to restore its unscaled rectangle, whatever the
// rescale setting; only those that decline, and are not connectors, are multiplied. An old DPI of
// zero gives factor 1.
void CKTVisualContainer::OnDpiChanged(UINT dpi)
{
    const double factor = m_nDPI > 0 ? static_cast<double>(dpi) / m_nDPI : 1.0;
    for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) {
        CKTBaseVisualObject* object = m_arObjects[i];
        if (!object->RestoreUnscaledRect() && m_bRescaleOnDpiChange && !object->IsDiagramConnector()) {
            object->SetRescaling(TRUE);
            object->SetRect(KTVisualScaledAboutOrigin(object->GetRect(), factor, factor), FALSE);
            object->SetRescaling(FALSE);
        }
        if (object->GetDPI() != static_cast<int>(dpi)) {
            object->OnDpiChanged(dpi);
            object->SetDPI(static_cast<int>(dpi));
        }
    }
    if (m_pLayoutDelegate != nullptr) m_pLayoutDelegate->OnDpiChanged(*this, dpi);
    if (!m_bScrollBarsEnabled) return;
    RefreshNcFrame();
    RecalcScrollBars(FALSE);
}

// Unites the rectangles, but one without area counts only until one with area is found: a flat
// line from 0 to 100 followed by a box from 200 to 300 gives just the box. When none has area, the
// last one looked at is returned.
CKTRect CKTVisualContainer::GetBoundsRect(BOOL visibleOnly) const
{
    CKTRect bounds;
    const auto degenerate = [](const CKTRect& r) { return r.left >= r.right || r.top >= r.bottom; };
    for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) {
        const CKTBaseVisualObject* object = m_arObjects[i];
        if (visibleOnly && !object->IsVisible()) continue;
        const CKTRect& rect = object->GetRect();
        if (degenerate(rect)) {
            if (degenerate(bounds)) bounds = rect;
            continue;
        }
        if (degenerate(bounds)) {
            bounds = rect;
            continue;
        }
        bounds = CKTRect(std::min(bounds.left, rect.left), std::max(bounds.right, rect.right),
                         std::min(bounds.top, rect.top), std::max(bounds.bottom, rect.bottom));
    }
    return bounds;
}

void CKTVisualContainer::SetDynamicObjectsOnTop(BOOL on)
{
    m_bDynamicObjectsOnTop = on;
    SetDirtyAll(TRUE);
}

void CKTVisualContainer::SetDirtyAll(BOOL dirty)
{
    for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) m_arObjects[i]->SetDirty(dirty, FALSE);
}

void CKTVisualContainer::SetTextScaling(BOOL on)
{
    m_bTextScaling = on;
    for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) m_arObjects[i]->SetTextScaling(on);
}

// Theme and style are taken only when enabling, and a null theme keeps the colours the bars have.
// When disabling, the layout pass resets both bars.
void CKTVisualContainer::EnableScrollBars(BOOL enable, const CKTVisualScrollBarColorTheme* theme, int style)
{
    m_bScrollBarsEnabled = enable;
    if (enable) {
        if (theme != nullptr) {
            m_ScrollBarVert.SetColorTheme(*theme);
            m_ScrollBarHorz.SetColorTheme(*theme);
        }
        m_ScrollBarVert.SetStyle(style);
        m_ScrollBarHorz.SetStyle(style);
    }
    AdjustLayout();
}

void CKTVisualContainer::SetScrollBarsAutoHide(BOOL autoHide)
{
    m_ScrollBarVert.SetAutoHide(autoHide);
    m_ScrollBarHorz.SetAutoHide(autoHide);
}

// The first object whose hold rectangle has an area supplies the ID. GetClickAndHoldRect searches
// the same way, so the two results belong together; the values from SetClickAndHoldEvent serve
// only when no object has such a rectangle.
UINT CKTVisualContainer::GetClickAndHoldID() const
{
    for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i)
        if (KTVisualHasArea(m_arObjects[i]->GetClickAndHoldRect())) return m_arObjects[i]->GetClickAndHoldID();
    return m_nClickAndHoldID;
}

CKTRect CKTVisualContainer::GetClickAndHoldRect() const
{
    for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i)
        if (KTVisualHasArea(m_arObjects[i]->GetClickAndHoldRect())) return m_arObjects[i]->GetClickAndHoldRect();
    return m_rectClickAndHold;
}

void CKTVisualContainer::SetClickAndHoldEvent(const CKTRect& rect, UINT id)
{
    m_rectClickAndHold = rect;
    m_nClickAndHoldID = id;
}

void CKTVisualContainer::EnableObjects(BOOL enable)
{
    for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) m_arObjects[i]->SetEnabled(enable);
}

void CKTVisualContainer::OnSettingChange(UINT flags, LPCTSTR section)
{
    for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) m_arObjects[i]->OnSettingChange(flags, section);
}

void CKTVisualContainer::SetEditMode(BOOL on)
{
    if (on == m_bEditMode) return;
    // The selection is cleared while the container is still in edit mode; the flag changes only
    // afterwards.
    if (!on) ClearSelection(FALSE);
    m_bEditMode = on;
    m_ImageCache.Clear();
}

// The switch is taken in any case, the limits only as a valid pair: finite, positive and in order.
// Passing 2.0 and 1.0 leaves the earlier limits standing.
void CKTVisualContainer::EnableCtrlWheelZoom(BOOL on, double minScale, double maxScale)
{
    m_bCtrlWheelZoom = on;
    if (std::isfinite(minScale) && std::isfinite(maxScale) && minScale > 0.0 && minScale <= maxScale) {
        m_dblMinScale = minScale;
        m_dblMaxScale = maxScale;
    }
}

CKTBaseVisualObject* CKTVisualContainer::GetFromPoint(const CPoint& point)
{
    return GetFromDoublePoint(CKTPoint(point.x, point.y));
}

// Finds the object at a point of the visible, scrolled area, or null. Scroll bars and their corner
// lie over the objects, so points there give null; non-client bars are not tested because their
// rectangles are relative to the window.
CKTBaseVisualObject* CKTVisualContainer::GetFromDoublePoint(const CKTPoint& point)
{
    if (!m_bNcScrollBars && (m_ScrollBarVert.GetRect().PtInRect(point) || m_ScrollBarHorz.GetRect().PtInRect(point) ||
                             (KTVisualHasArea(m_rectScrollCorner) && m_rectScrollCorner.PtInRect(point))))
        return nullptr;
    if (m_bHitTestSelectedFirst) {
        for (POSITION pos = m_lstSelected.GetHeadPosition(); pos != nullptr;) {
            CKTBaseVisualObject* object = m_lstSelected.GetNext(pos);
            if (object->HitTest(point) != CKTBaseVisualObject::kHitNone) return object;
        }
    }
    // Walks backwards, so where objects overlap the later one in the array wins, and connectors
    // put at index 0 are tried last.
    for (INT_PTR i = m_arObjects.GetSize() - 1; i >= 0; --i) {
        CKTBaseVisualObject* object = m_arObjects[i];
        if (!object->IsVisible()) continue;
        if (object->GetHandleCount() == 0) {
            // A cheap test before HitTest. Object rectangles do not include scrolling, so the
            // offset is taken off: one at 300, scrolled by 100, is looked for at 200. Objects with
            // handles skip this and go straight to HitTest.
            CKTRect area = Normalized(object->GetRect());
            area.Offset(-m_ptScrollOffset.x, -m_ptScrollOffset.y);
            const double margin = object->GetHitTestMargin();
            if (margin > 0.0) area.Inflate(margin, margin);
            if (!area.PtInRect(point)) continue;
        }
        if (object->HitTest(point) != CKTBaseVisualObject::kHitNone) return object;
    }
    return nullptr;
}

// ---- colour themes ----

CString CKTVisualContainer::GetColorThemeName(int index) const
{
    return index >= 0 && index < m_arColorThemeNames.GetSize() ? m_arColorThemeNames[index] : CString();
}

const CKTVisualContainerColorTheme* CKTVisualContainer::GetColorTheme(int index) const
{
    return index >= 0 && index < GetColorThemeCount() ? &m_arColorThemes[index] : nullptr;
}

// Appends a copy of the base theme and returns its index. On an empty list the current look is
// first stored as "Default" at index 0, so the new theme gets index 1 and, if unnamed, "Theme 2",
// the count after adding. A base out of range falls back to 0. The objects add a theme too, so
// that one index serves container and objects alike.
int CKTVisualContainer::AddColorTheme(int baseTheme, const CString& name)
{
    if (GetColorThemeCount() == 0) {
        CKTVisualContainerColorTheme first;
        first.m_brOutline = m_brOutline;
        first.m_brFill = m_brFill;
        first.m_ScrollBarTheme = m_ScrollBarHorz.GetColorTheme();
        m_arColorThemes.Add(first);
        m_arColorThemeNames.Add("Default");
    }
    if (baseTheme < 0 || baseTheme >= GetColorThemeCount()) baseTheme = 0;
    const CKTVisualContainerColorTheme copy = m_arColorThemes[baseTheme];
    const int index = static_cast<int>(m_arColorThemes.Add(copy));
    CString themeName = name;
    if (themeName.IsEmpty()) themeName.Format("Theme %d", GetColorThemeCount());
    m_arColorThemeNames.Add(themeName);
    for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) m_arObjects[i]->AddColorTheme(baseTheme);
    return index;
}

BOOL CKTVisualContainer::RemoveColorTheme(int index)
{
    if (index < 0 || index >= GetColorThemeCount() || index == m_nCurrentTheme) return FALSE;
    // Keeps the current index on the same theme: removing 1 while 3 is current makes it 2.
    if (m_nCurrentTheme > index) --m_nCurrentTheme;
    m_arColorThemes.RemoveAt(index);
    m_arColorThemeNames.RemoveAt(index);
    for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) m_arObjects[i]->RemoveColorTheme(index);
    return TRUE;
}

// Does not check the index; SelectColorTheme has done so.
void CKTVisualContainer::ApplyColorTheme(int index)
{
    const CKTVisualContainerColorTheme& theme = m_arColorThemes[index];
    m_brOutline = theme.m_brOutline;
    m_brFill = theme.m_brFill;
    for (CKTVisualScrollBar* bar : {&m_ScrollBarVert, &m_ScrollBarHorz}) {
        bar->SetColorTheme(theme.m_ScrollBarTheme);
        // The highlighted face brush is emptied before DeriveMissingBrushes runs, so the value
        // stored in the theme is not carried over to the bars.
        bar->GetColorTheme().m_brFaceHighlighted = CKTBrush();
        bar->GetColorTheme().DeriveMissingBrushes();
    }
}

// Stores the live brushes in the current theme, if there is one. The horizontal bar speaks for
// both, since ApplyColorTheme and EnableScrollBars give the two bars the same theme.
void CKTVisualContainer::WriteBackColorTheme()
{
    if (m_nCurrentTheme < 0 || m_nCurrentTheme >= GetColorThemeCount()) return;
    CKTVisualContainerColorTheme& theme = m_arColorThemes[m_nCurrentTheme];
    theme.m_brOutline = m_brOutline;
    theme.m_brFill = m_brFill;
    theme.m_ScrollBarTheme = m_ScrollBarHorz.GetColorTheme();
}

BOOL CKTVisualContainer::SelectColorTheme(int index, BOOL redraw)
{
    if (index < 0 || index >= GetColorThemeCount()) return FALSE;
    if (index != m_nCurrentTheme) {
        // Colours edited in edit mode live in the members, so they must be stored under the old
        // index before ApplyColorTheme overwrites them. Outside edit mode they are not kept.
        if (m_bEditMode) WriteBackColorTheme();
        ApplyColorTheme(index);
        m_nCurrentTheme = index;
        for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) m_arObjects[i]->SelectColorTheme(index, FALSE);
    }
    SetDirtyAll(TRUE);
    if (redraw) {
        Redraw();
        m_ScrollBarVert.Redraw();
        m_ScrollBarHorz.Redraw();
    }
    return TRUE;
}

BOOL CKTVisualContainer::SelectColorThemeByName(const CString& name, BOOL redraw)
{
    // The comparison is case-sensitive, and the first of several equal names is taken.
    for (INT_PTR i = 0; i < m_arColorThemeNames.GetSize(); ++i)
        if (m_arColorThemeNames[i].Compare(name) == 0) return SelectColorTheme(static_cast<int>(i), redraw);
    return FALSE;
}

void CKTVisualContainer::UpdateCurrentColorTheme()
{
    WriteBackColorTheme();
    for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) m_arObjects[i]->UpdateColorTheme();
}

// ---- the description ----

namespace {

// One diagnostic line for a description that was not loaded or not built whole.
void ReportLoad(const CString& source, const CString& reason)
{
    CString line;
    line.Format("visual container: description %s: %s\n", source.GetString(), reason.GetString());
    OutputDebugStringA(line);
}

// Why a text is no description.
CString DescribeBadText(const CString& text)
{
    if (text.Find("<DAVI_CONTAINER>") < 0) return "no \"DAVI_CONTAINER\" root";
    if (text.Find("<HEADER>") < 0) return "no \"HEADER\"";
    return "the text does not parse";
}

// Why a file gave no description: the system's reason when it cannot be
// read, else what its text lacks.
CString DescribeBadFile(LPCTSTR path)
{
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return CString("the file cannot be opened: ") + std::strerror(errno);
    std::string bytes;
    char chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
    // The error number is read before fclose, which may overwrite it.
    const int readError = std::ferror(file) ? errno : 0;
    std::fclose(file);
    if (readError != 0) return CString("the file cannot be read: ") + std::strerror(readError);
    return DescribeBadText(CString(bytes.c_str()));
}

}  // namespace

// The shared path of the four loaders. The explain callback runs only when loading failed without
// the loader naming a problem, so a file is reopened for its reason only then. Left-out records
// are reported and still give TRUE; a failed load or a negative count from CreateFromInfo gives
// FALSE.
template <typename Load, typename Explain>
BOOL CKTVisualContainer::LoadWith(const CString& source, const Load& load, const Explain& explain)
{
    CKTVisualInfo info;
    CKTVisualInfoLoader loader(info);
    if (!load(loader)) {
        // A damaged text says what is damaged; otherwise why there was no text.
        CString reason;
        for (const CString& problem : loader.GetProblems()) reason += (reason.IsEmpty() ? "" : "; ") + problem;
        ReportLoad(source, reason.IsEmpty() ? explain() : reason);
        return FALSE;
    }
    for (const CString& what : loader.GetLeftOut()) ReportLoad(source, what);
    const int leftOut = CreateFromInfo(info);
    if (leftOut < 0) return FALSE;
    if (leftOut > 0) {
        CString reason;
        reason.Format("%d records left out", leftOut);
        ReportLoad(source, reason);
    }
    return TRUE;
}

BOOL CKTVisualContainer::LoadFromXML(LPCTSTR resourceName)
{
    const CString source = CString("resource \"") + (resourceName != nullptr ? resourceName : "") + "\"";
    return LoadWith(
        source, [resourceName](CKTVisualInfoLoader& loader) { return loader.LoadFromResource(resourceName); },
        [] { return CString("the resource is missing or holds no description"); });
}

BOOL CKTVisualContainer::LoadFromXML(UINT resourceId)
{
    CString source;
    source.Format("resource %u", resourceId);
    return LoadWith(
        source, [resourceId](CKTVisualInfoLoader& loader) { return loader.LoadFromResourceId(resourceId); },
        [] { return CString("the resource is missing or holds no description"); });
}

BOOL CKTVisualContainer::LoadFromFile(LPCTSTR path)
{
    const CString source = CString("file \"") + (path != nullptr ? path : "") + "\"";
    return LoadWith(
        source, [path](CKTVisualInfoLoader& loader) { return path != nullptr && loader.LoadFromFile(path); },
        [path] { return path != nullptr ? DescribeBadFile(path) : CString("no file named"); });
}

BOOL CKTVisualContainer::LoadFromBuffer(LPCTSTR text)
{
    return LoadWith(
        "text", [text](CKTVisualInfoLoader& loader) { return text != nullptr && loader.LoadFromBuffer(text); },
        [text] { return DescribeBadText(text != nullptr ? CString(text) : CString()); });
}

// Returns the number of records left out, or -1 when the build fails, in which case no rescaling,
// layout or redraw follows.
int CKTVisualContainer::CreateFromInfo(const CKTVisualInfo& info)
{
    const int previousDpi = m_nDPI;
    const int leftOut = KTGetVisualQueries().BuildContainer(*this, info);
    if (leftOut < 0) return -1;
    // The build may have changed m_nDPI; the result is then converted back to the earlier DPI.
    // With 96 loaded and 144 before, OnDpiChanged divides 144 by the 96 still in m_nDPI and gets
    // 1.5. It does not touch m_rect, which is scaled here by the same factor.
    if (m_nDPI != previousDpi && m_nDPI > 0) {
        const int loadedDpi = m_nDPI;
        OnDpiChanged(static_cast<UINT>(previousDpi));
        m_nDPI = previousDpi;
        const double factor = static_cast<double>(previousDpi) / loadedDpi;
        m_rect = KTVisualScaledAboutOrigin(m_rect, factor, factor);
    }
    SetDirtyAll(TRUE);
    AdjustLayout();
    Redraw();
    return leftOut;
}

BOOL CKTVisualContainer::SaveToFile(LPCTSTR path)
{
    // Comes before the collecting so that colours changed since the theme was selected are saved
    // with it; the stored theme is updated even when saving then fails.
    UpdateCurrentColorTheme();
    CKTVisualInfo info;
    if (!KTGetVisualQueries().CollectContainer(*this, info, m_nSaveOptions)) return FALSE;
    CKTVisualInfoWriter writer(info);
    return writer.Save(path);
}

void CKTVisualContainer::SetColorThemes(
    const CArray<CKTVisualContainerColorTheme, const CKTVisualContainerColorTheme&>& themes, const CStringArray& names)
{
    m_arColorThemes.RemoveAll();
    m_arColorThemeNames.RemoveAll();
    for (int i = 0; i < themes.GetSize(); ++i) m_arColorThemes.Add(themes[i]);
    for (int i = 0; i < names.GetSize(); ++i) m_arColorThemeNames.Add(names[i]);
    // Only the stored lists are replaced; the live brushes stay. With no current theme, the next
    // SelectColorTheme applies its colours even when it names the index used before.
    m_nCurrentTheme = -1;
}
