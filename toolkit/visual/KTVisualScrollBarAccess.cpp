// What assistive clients learn of a windowless scroll bar: the bar (0) and
// its previous button (1), thumb (2) and next button (3).
#include "platform/afxwin/CWnd.h"
#include "platform/user/WinEvent.h"
#include "toolkit/visual/KTBaseVisualObject.h"
#include "toolkit/visual/KTVisualContainer.h"
#include "toolkit/visual/KTVisualScrollBar.h"

namespace {

constexpr LONG kBarChildCount = 3;
constexpr LONG kBarRoleScrollBar = 3;
constexpr LONG kBarRoleIndicator = 39;
constexpr LONG kBarRoleButton = 43;

}  // namespace

// Maps a child id to the matching rectangle field of the bar, in the owner's client pixels. The
// pointer leads into the object itself, so it follows later layout changes and must not outlive
// the bar. Ids outside 0 to 3 give null, which accLocation replaces with a default CKTRect.
const CKTRect* CKTVisualScrollBar::PartRect(LONG id) const
{
    switch (id) {
    case 0: return &m_rect;
    case 1: return &m_rectPrevButton;
    case 2: return &m_rectThumb;
    case 3: return &m_rectNextButton;
    default: return nullptr;
    }
}

int CKTVisualScrollBar::PartAt(const CKTPoint& point) const
{
    // The order of the tests decides where parts overlap: next button first, then thumb, then
    // previous button. A point on bare track gives 0, which accHitTest hands out as the id of the
    // bar itself.
    if (m_rectNextButton.PtInRect(point)) return 3;
    if (m_rectThumb.PtInRect(point)) return 2;
    if (m_rectPrevButton.PtInRect(point)) return 1;
    return 0;
}

HRESULT CKTVisualScrollBar::get_accParent(IDispatch** parent)
{
    if (parent == nullptr) return E_INVALIDARG;
    *parent = nullptr;
    // The visual object wins when both owners are set. The casts give both branches one type, and
    // a null container stays null for the check below. GetIDispatch(TRUE) adds a reference that
    // the caller has to release.
    CCmdTarget* owner = m_pParentObject != nullptr ? static_cast<CCmdTarget*>(m_pParentObject)
                                                   : static_cast<CCmdTarget*>(m_pParentContainer);
    if (owner == nullptr) return S_FALSE;
    *parent = owner->GetIDispatch(TRUE);
    return *parent != nullptr ? S_OK : S_FALSE;
}

HRESULT CKTVisualScrollBar::get_accChildCount(long* count)
{
    if (count == nullptr) return E_INVALIDARG;
    *count = kBarChildCount;
    return S_OK;
}

// The parts have no IDispatch of their own. A null object with S_FALSE tells the client to keep
// asking the bar itself, passing the child id.
HRESULT CKTVisualScrollBar::get_accChild(VARIANT, IDispatch** object)
{
    if (object == nullptr) return E_INVALIDARG;
    *object = nullptr;
    return S_FALSE;
}

HRESULT CKTVisualScrollBar::get_accName(VARIANT child, BSTR* name)
{
    if (name == nullptr) return E_INVALIDARG;
    *name = nullptr;
    LONG id = 0;
    if (!KTChildId(child, id)) return S_FALSE;
    static const char* const kNames[] = {"ScrollBar", "Previous", "Thumb", "Next"};
    // The names are indexed by child id, so their order must match PartRect and PartAt. An id
    // outside 0 to 3 still succeeds, while a VARIANT that KTChildId rejects gives S_FALSE and a
    // null name.
    if (id >= 0 && id <= kBarChildCount) return KTAccessibleText(kNames[id], name);
    *name = SysAllocString(u"");
    return S_OK;
}

HRESULT CKTVisualScrollBar::get_accValue(VARIANT child, BSTR* value)
{
    if (value == nullptr) return E_INVALIDARG;
    *value = nullptr;
    LONG id = 0;
    if (!KTChildId(child, id) || id != 0) return S_FALSE;
    CString text;
    // The value is the raw offset in content units, not a percentage; an offset of 12.5 reads
    // "12.500000".
    text.Format("%f", m_dblOffset);
    return KTAccessibleText(text, value);
}

HRESULT CKTVisualScrollBar::get_accDescription(VARIANT child, BSTR* description)
{
    if (description == nullptr) return E_INVALIDARG;
    *description = nullptr;
    LONG id = 0;
    if (!KTChildId(child, id) || id != 0) return S_FALSE;
    return KTAccessibleText(m_bIsHorizontal ? "Horizontal scroll bar" : "Vertical scroll bar", description);
}

HRESULT CKTVisualScrollBar::get_accRole(VARIANT child, VARIANT* role)
{
    if (role == nullptr) return E_INVALIDARG;
    LONG id = 0;
    if (!KTChildId(child, id)) return E_INVALIDARG;
    role->vt = VT_I4;
    role->lVal = id == 0 ? kBarRoleScrollBar : id == 2 ? kBarRoleIndicator : kBarRoleButton;
    return S_OK;
}

HRESULT CKTVisualScrollBar::get_accState(VARIANT child, VARIANT* state)
{
    if (state == nullptr) return E_INVALIDARG;
    LONG id = 0;
    if (!KTChildId(child, id)) return E_INVALIDARG;
    state->vt = VT_I4;
    state->lVal = 0;
    return S_OK;
}

HRESULT CKTVisualScrollBar::get_accDefaultAction(VARIANT child, BSTR* action)
{
    if (action == nullptr) return E_INVALIDARG;
    *action = nullptr;
    LONG id = 0;
    // Just the two buttons offer an action; the bar and the thumb answer S_FALSE with a null
    // string.
    if (!KTChildId(child, id) || (id != 1 && id != 3)) return S_FALSE;
    return KTAccessibleText("Press", action);
}

// Parts are kept in the owner's client pixels, so the corner is converted to screen coordinates.
// Each edge is truncated before the size is taken, which keeps left plus width on the truncated
// right edge: 10.6 to 20.4 gives 10 and 20, width 10, where truncating the difference of 9.8 would
// give 9.
HRESULT CKTVisualScrollBar::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_INVALIDARG;
    LONG id = 0;
    if (!KTChildId(child, id)) return E_INVALIDARG;
    CWnd* owner = GetOwnerWnd();
    if (owner == nullptr || owner->GetSafeHwnd() == nullptr) return S_FALSE;
    const CKTRect* part = PartRect(id);
    const CKTRect area = part != nullptr ? *part : CKTRect();
    POINT topLeft{static_cast<LONG>(area.left), static_cast<LONG>(area.top)};
    ::ClientToScreen(owner->GetSafeHwnd(), &topLeft);
    *left = topLeft.x;
    *top = topLeft.y;
    *width = static_cast<LONG>(area.right) - static_cast<LONG>(area.left);
    *height = static_cast<LONG>(area.bottom) - static_cast<LONG>(area.top);
    return S_OK;
}

HRESULT CKTVisualScrollBar::accHitTest(long left, long top, VARIANT* child)
{
    if (child == nullptr) return E_INVALIDARG;
    CWnd* owner = GetOwnerWnd();
    if (owner == nullptr || owner->GetSafeHwnd() == nullptr) {
        // Without a window there is nothing to convert the screen point against, so the client
        // gets no child id.
        child->vt = VT_EMPTY;
        return S_FALSE;
    }
    POINT point{static_cast<LONG>(left), static_cast<LONG>(top)};
    ::ScreenToClient(owner->GetSafeHwnd(), &point);
    child->vt = VT_I4;
    child->lVal = PartAt(CKTPoint(point.x, point.y));
    return S_OK;
}
