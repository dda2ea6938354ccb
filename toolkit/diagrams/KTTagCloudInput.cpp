// How the tag cloud answers the mouse, the wheel, pan gestures, the
// keyboard and its scroll bar, reports clicks, and what assistive clients
// learn of it (the cloud is a list, its tags list items numbered from 1).
#include <algorithm>

#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTDockingQueries.h"
#include "toolkit/core/KTGesture.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalDataDpi.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/diagrams/KTDiagramMessages.h"
#include "toolkit/diagrams/KTTagCloud.h"
#include "toolkit/visual/KTVisualHelpers.h"

namespace {

constexpr LONG kRoleList = 33;
constexpr LONG kRoleListItem = 34;
constexpr LONG kStateTag = 0x300000;          // focusable, selectable
constexpr LONG kStateTagSelected = 0x300006;  // and selected, focused
// Invalidates, erases and paints before RedrawWindow returns, so tag state has to be updated
// before the call.
constexpr UINT kRedrawTagFlags = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;

}  // namespace

BOOL CKTTagCloud::IsPopupMenuOpen() const
{
    // The query hook may be unset; then no menu counts as open.
    const KTActivePopupMenuQuery query = KTGetActivePopupMenuQuery();
    return query != nullptr && query() != nullptr;
}

// ---- hit tests and visibility ----

CKTTagCloudElement* CKTTagCloud::HitTestTag(const CKTPoint& point) const
{
    // The bar wins over tags: a point on it hits none, even where a tag's rectangle reaches under
    // it.
    if (KTVisualHasArea(m_ScrollBar.GetRect()) && m_ScrollBar.GetRect().PtInRect(point)) return nullptr;
    for (POSITION position = m_lstSortedTags.GetHeadPosition(); position != nullptr;) {
        CKTTagCloudElement* tag = m_lstSortedTags.GetNext(position);
        if (tag->m_rect.PtInRect(point)) return tag;
    }
    return nullptr;
}

BOOL CKTTagCloud::IsTagVisible(const CKTTagCloudElement* tag) const
{
    if (tag == nullptr || tag->m_rect.IsEmpty()) return FALSE;
    if (tag->m_rect.top < m_rect.top) return FALSE;
    // A tag that fits in the view has to lie in it completely. A taller one cannot, so it counts
    // as visible once its top edge is inside: in a view from 0 to 100, a tag from 20 to 170
    // passes.
    if (tag->m_rect.Height() <= m_rect.Height()) return tag->m_rect.bottom <= m_rect.bottom;
    return tag->m_rect.top <= m_rect.bottom;
}

void CKTTagCloud::RedrawTag(const CKTTagCloudElement* tag)
{
    const HWND owner = GetOwnerHwnd();
    // Null is accepted, so callers can pass the old and the new tag without testing either.
    if (tag == nullptr || owner == nullptr) return;
    const RECT rect = KTVisualTruncatedRect(tag->m_rect);
    ::RedrawWindow(owner, &rect, nullptr, kRedrawTagFlags);
}

void CKTTagCloud::EnsureVisible(CKTTagCloudElement* tag)
{
    const HWND owner = GetOwnerHwnd();
    if (tag == nullptr || IsTagVisible(tag) || owner == nullptr) return;
    ::LockWindowUpdate(owner);
    SetDirty(TRUE, TRUE);
    double previous = -1.0;
    // Steps go one way only, towards the next button. The loop also ends when a step leaves the
    // offset unchanged, since at the end of the range the tag could otherwise keep it running
    // forever. The start value of -1 lets the first step happen.
    while (!IsTagVisible(tag) && m_ScrollBar.GetOffset() != previous) {
        previous = m_ScrollBar.GetOffset();
        m_ScrollBar.ScrollStep(TRUE);
    }
    ::LockWindowUpdate(nullptr);
    Redraw();
}

void CKTTagCloud::OnClickTag(CKTTagCloudElement* tag)
{
    // The click is posted, not sent, so the receiver handles it after the input handler has
    // returned. The message carries the tag's address, not a copy of its data.
    const HWND target = KTVisualReportWindow(GetOwnerHwnd());
    if (target == nullptr) return;
    ::PostMessage(target, VIVI_ON_CLICK_TAG_CLOUD, m_nID, reinterpret_cast<LPARAM>(tag));
}

// ---- mouse, wheel, gestures ----

BOOL CKTTagCloud::OnMouseDown(int button, const CKTPoint& point)
{
    if (IsPopupMenuOpen() || button != 0) return FALSE;
    if (m_ScrollBar.OnMouseDown(point)) {
        // A press taken by the scroll bar must not leave an earlier pressed tag behind, or the
        // release could count as a click on it.
        m_pPressedTag = nullptr;
        return TRUE;
    }
    m_pPressedTag = HitTestTag(point);
    return FALSE;
}

void CKTTagCloud::OnMouseUp(int button, const CKTPoint& point)
{
    if (button != 0) return;
    // The click is decided by the hot tag that OnMouseMove keeps, not by a new hit test. Pressing
    // on one tag and releasing over another gives no click.
    CKTTagCloudElement* clicked = m_pHotTag != nullptr && m_pHotTag == m_pPressedTag ? m_pHotTag : nullptr;
    // Cleared before RedrawTag, which paints at once and would otherwise still show the tag as
    // pressed or hot.
    m_pHotTag = m_pPressedTag = nullptr;
    m_ScrollBar.SetMouseUpPoint(point);
    // The bar gets the release whether or not a tag was clicked, so that a thumb drag ends
    // wherever the button comes up.
    m_ScrollBar.OnMouseUp();
    if (clicked == nullptr) return;
    RedrawTag(clicked);
    OnClickTag(clicked);
}

void CKTTagCloud::OnMouseMove(const CKTPoint& point)
{
    if (IsPopupMenuOpen()) return;
    // A thumb drag comes first: while it lasts, tags passing under the pointer do not become hot.
    if (m_ScrollBar.OnDragThumb(point)) {
        Redraw();
        return;
    }
    if (m_ScrollBar.OnMouseMove(point)) return;
    CKTTagCloudElement* old = m_pHotTag;
    m_pHotTag = HitTestTag(point);
    // Moving within one tag changes nothing, so it costs no repaint.
    if (m_pHotTag == old) return;
    RedrawTag(old);
    RedrawTag(m_pHotTag);
}

void CKTTagCloud::OnMouseLeave()
{
    m_ScrollBar.OnMouseLeave();
    CKTTagCloudElement* old = m_pHotTag;
    // Only the hot tag is dropped. The pressed one stays, so going back to it with the button
    // still down and releasing there is a click.
    m_pHotTag = nullptr;
    RedrawTag(old);
}

void CKTTagCloud::OnCancelMode()
{
    if (m_ScrollBar.IsPressed()) m_ScrollBar.OnMouseUp();
    CKTTagCloudElement* old = m_pHotTag;
    m_pHotTag = nullptr;
    RedrawTag(old);
}

BOOL CKTTagCloud::OnMouseWheel(const CKTPoint&, short delta)
{
    // Without a scroll bar on show the wheel is reported as not handled.
    if (!KTVisualHasArea(m_ScrollBar.GetRect())) return FALSE;
    const int lines = std::abs(CKTGlobalUtils::NormalizeWheelDelta(delta, TRUE));
    // The line count has lost its sign, so the direction comes from the raw delta: a negative one
    // steps forward.
    for (int i = 0; i < lines; ++i) m_ScrollBar.ScrollStep(delta < 0);
    return TRUE;
}

BOOL CKTTagCloud::SetCursorForHit(const CKTPoint& point)
{
    if (HitTestTag(point) != nullptr && !IsPopupMenuOpen()) {
        ::SetCursor(GetHandCursor(globalData));
        return TRUE;
    }
    return CKTBaseVisualObject::SetCursorForHit(point);
}

BOOL CKTTagCloud::GetToolTip(const CKTPoint& point, CString& text, CString&)
{
    if (IsPopupMenuOpen()) return FALSE;
    const CKTTagCloudElement* tag = HitTestTag(point);
    if (tag == nullptr) return FALSE;
    // The value is printed with six decimals, so label "News" and value 12.5 give "News:
    // 12.500000".
    text.Format("%s: %lf", static_cast<LPCSTR>(tag->m_strLabel), tag->m_dblValue);
    return TRUE;
}

BOOL CKTTagCloud::GetGestureConfig(CKTGestureConfig& config)
{
    config.EnablePan(TRUE, CKTGestureConfig::kAllPanBits);
    return TRUE;
}

BOOL CKTTagCloud::OnGestureEventPan(const CKTPoint& from, const CKTPoint& to, CKTSize& overPan)
{
    if (!KTVisualHasArea(m_ScrollBar.GetRect()) || m_ScrollBar.GetStep() == 0.0) return FALSE;
    // The bar has first refusal; what follows drags the content itself.
    if (m_ScrollBar.OnGestureEventPan(from, to)) return TRUE;
    double delta = to.y - from.y;
    const double position = m_ScrollBar.GetOffset();
    const double page = m_ScrollBar.GetTrackRect().Height();
    const double maximum = m_ScrollBar.GetTotal() - page;
    // Content follows the finger, so the offset moves against it. At offset 30 a drag down by 50
    // aims for -20: the target becomes 0, the excess 20, and delta is cut to 30, the distance the
    // tags can really move.
    double target = position - delta;
    double over = 0.0;
    if (target < 0.0) {
        over = -target;
        target = 0.0;
        delta = position;
    } else if (target > maximum) {
        // The same at the far end: with a maximum of 300 and offset 280, a drag up by 50 aims for
        // 330. Delta becomes -20, the excess -30 and the target 300.
        delta = position - maximum;
        over = maximum - target;
        target = maximum;
    }
    if (target != position) {
        m_ScrollBar.SetOffset(target);
        m_ScrollBar.RecalcThumb();
        // OnScroll takes the change in offset, which is opposite in sign to the finger's movement.
        OnScroll(&m_ScrollBar, -delta);
    } else if (over != 0.0) {
        // Overpan is reported only when the offset was already at its limit. The drag that first
        // reaches the limit just scrolls, and its excess is dropped.
        overPan.cy = over;
    }
    return TRUE;
}

void CKTTagCloud::OnClickAndHoldEvent(UINT, const CKTPoint& point)
{
    // A point outside the next button steps backward.
    m_ScrollBar.ScrollStep(m_ScrollBar.GetNextButtonRect().PtInRect(point));
}

void CKTTagCloud::OnScroll(CKTVisualScrollBar*, double delta)
{
    if (delta == 0.0) return;
    for (POSITION position = m_lstSortedTags.GetHeadPosition(); position != nullptr;) {
        CKTTagCloudElement* tag = m_lstSortedTags.GetNext(position);
        // Tag rectangles hold scrolled positions, so they are shifted here instead of being laid
        // out again, and hit tests need not look at the offset. Tags with an empty rectangle have
        // no place to move.
        if (tag->m_rect.IsEmpty()) continue;
        tag->m_rect.top -= delta;
        tag->m_rect.bottom -= delta;
    }
    Redraw();
}

// ---- keyboard ----

void CKTTagCloud::SetFocusedTag(CKTTagCloudElement* tag)
{
    CKTTagCloudElement* old = m_pFocusedTag;
    // Stored before the repaints, because a tag asks the cloud for the focused tag while it draws.
    m_pFocusedTag = tag;
    // Scrolling comes before the redraw, since it can move the rectangle that RedrawTag
    // invalidates.
    EnsureVisible(tag);
    RedrawTag(tag);
    RedrawTag(old);
}

BOOL CKTTagCloud::OnKeyboardDown(UINT key, UINT, UINT)
{
    if (m_lstSortedTags.IsEmpty()) return FALSE;
    CKTTagCloudElement* focused = m_pFocusedTag;
    // Null when nothing has the focus or the focused tag is not in the list; the arrow keys then
    // start from an end.
    const POSITION at = focused != nullptr ? m_lstSortedTags.Find(focused) : nullptr;
    CKTTagCloudElement* first = m_lstSortedTags.GetHead();
    CKTTagCloudElement* last = m_lstSortedTags.GetTail();
    CKTTagCloudElement* next = nullptr;
    switch (key) {
    case VK_RETURN:
    case VK_SPACE:
        if (focused == nullptr) return FALSE;
        OnClickTag(focused);
        return TRUE;
    case VK_LEFT:
    case VK_UP:
        // Movement wraps: with tags A, B and C, Left on A goes to C, and Right on C goes to A.
        if (at == nullptr || focused == first) {
            next = last;
        } else {
            POSITION position = at;
            // GetPrev returns the current element and moves the position, so the neighbour is read
            // with GetAt afterwards. GetNext below works the same way.
            m_lstSortedTags.GetPrev(position);
            next = m_lstSortedTags.GetAt(position);
        }
        break;
    case VK_RIGHT:
    case VK_DOWN:
        if (at == nullptr || focused == last) {
            next = first;
        } else {
            POSITION position = at;
            m_lstSortedTags.GetNext(position);
            next = m_lstSortedTags.GetAt(position);
        }
        break;
    case VK_HOME:
        next = first;
        break;
    case VK_END:
        next = last;
        break;
    default:
        return FALSE;
    }
    // With a single tag, or Home on the first one, the focus stays put and the key is reported as
    // not handled.
    if (next == focused) return FALSE;
    SetFocusedTag(next);
    return TRUE;
}

// ---- accessibility ----

CKTTagCloudElement* CKTTagCloud::TagOfChild(const VARIANT& child) const
{
    // Id 0 is CHILDID_SELF, the cloud itself, and so is not a tag here.
    return child.vt == VT_I4 && child.lVal >= 1 ? GetTagByIndex(child.lVal) : nullptr;
}

HRESULT CKTTagCloud::get_accChildCount(long* count)
{
    if (count == nullptr) return E_INVALIDARG;
    *count = static_cast<long>(m_lstSortedTags.GetCount());
    return S_OK;
}

HRESULT CKTTagCloud::get_accChild(VARIANT, IDispatch** object)
{
    // Tags are simple elements without an accessible object of their own; clients reach them
    // through the cloud and a child id.
    if (object != nullptr) *object = nullptr;
    return S_FALSE;
}

HRESULT CKTTagCloud::get_accName(VARIANT child, BSTR* name)
{
    if (name == nullptr) return E_INVALIDARG;
    *name = nullptr;
    if (child.vt != VT_I4) return S_FALSE;
    if (child.lVal != CHILDID_SELF) {
        const CKTTagCloudElement* tag = TagOfChild(child);
        return tag != nullptr ? KTAccessibleText(tag->m_strLabel, name) : S_FALSE;
    }
    // The name falls back from the object's own to the window text and then to a fixed one.
    CString text = m_strName;
    if (text.IsEmpty() && m_pWndOwner != nullptr && GetOwnerHwnd() != nullptr) m_pWndOwner->GetWindowText(text);
    if (text.IsEmpty()) text = "Tag Cloud";
    return KTAccessibleText(text, name);
}

HRESULT CKTTagCloud::get_accValue(VARIANT child, BSTR* value)
{
    if (value == nullptr) return E_INVALIDARG;
    *value = nullptr;
    // The cloud has no value: asking with CHILDID_SELF ends in S_FALSE, as a bad id does.
    const CKTTagCloudElement* tag = TagOfChild(child);
    if (tag == nullptr) return S_FALSE;
    CString text;
    text.Format("%f", tag->m_dblValue);
    return KTAccessibleText(text, value);
}

HRESULT CKTTagCloud::get_accRole(VARIANT child, VARIANT* role)
{
    if (role == nullptr) return E_INVALIDARG;
    if (child.vt != VT_I4) return E_INVALIDARG;
    if (child.lVal == CHILDID_SELF) {
        role->vt = VT_I4;
        role->lVal = kRoleList;
        return S_OK;
    }
    if (TagOfChild(child) == nullptr) return S_FALSE;
    role->vt = VT_I4;
    role->lVal = kRoleListItem;
    return S_OK;
}

HRESULT CKTTagCloud::get_accState(VARIANT child, VARIANT* state)
{
    if (state == nullptr) return E_INVALIDARG;
    state->vt = VT_I4;
    if (child.vt == VT_I4 && child.lVal == CHILDID_SELF) {
        state->lVal = 0;
        return S_OK;
    }
    state->lVal = m_bIsSelected ? kStateTagSelected : kStateTag;
    return S_OK;
}

HRESULT CKTTagCloud::get_accDefaultAction(VARIANT child, BSTR* action)
{
    if (action == nullptr) return E_INVALIDARG;
    *action = nullptr;
    return TagOfChild(child) != nullptr ? KTAccessibleText("Open", action) : S_FALSE;
}

HRESULT CKTTagCloud::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_INVALIDARG;
    const HWND owner = GetOwnerHwnd();
    if (owner == nullptr) return S_FALSE;
    if (child.vt != VT_I4) return S_OK;
    CRect rect;
    if (child.lVal == CHILDID_SELF) {
        ::GetWindowRect(owner, &rect);
    } else {
        const CKTTagCloudElement* tag = TagOfChild(child);
        if (tag == nullptr) return S_OK;
        // Tag rectangles are in the owner's client coordinates and clients expect screen ones, so
        // both corners are mapped. GetWindowRect above already answers in screen coordinates.
        rect = KTVisualTruncatedRect(tag->m_rect);
        ::MapWindowPoints(owner, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    }
    *left = rect.left;
    *top = rect.top;
    *width = rect.Width();
    *height = rect.Height();
    return S_OK;
}

HRESULT CKTTagCloud::accHitTest(long left, long top, VARIANT* child)
{
    if (child == nullptr) return E_INVALIDARG;
    const HWND owner = GetOwnerHwnd();
    if (owner == nullptr) {
        child->vt = VT_EMPTY;
        return S_FALSE;
    }
    // The point arrives in screen coordinates and has to be in client ones before it is compared
    // with tag rectangles.
    POINT point{static_cast<LONG>(left), static_cast<LONG>(top)};
    ::ScreenToClient(owner, &point);
    child->vt = VT_I4;
    child->lVal = GetTagIndex(HitTestTag(CKTPoint(point.x, point.y)));
    return S_OK;
}

HRESULT CKTTagCloud::accDoDefaultAction(VARIANT child)
{
    if (child.vt != VT_I4) return E_INVALIDARG;
    CKTTagCloudElement* tag = TagOfChild(child);
    if (tag == nullptr) return S_FALSE;
    // Takes the same route as a mouse click or Enter, so the call returns before the receiver has
    // acted.
    OnClickTag(tag);
    return S_OK;
}
