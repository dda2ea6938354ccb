// A toolbar as an accessible object: its children are the buttons that
// report themselves accessible, numbered from 1 in bar order.
#include <afx.h>

#include "platform/a11y/Accessible.h"
#include "platform/user/WinEvent.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace {

constexpr LONG kSelf = 0;  // the bar itself

// Overwrites the VARIANT without clearing it or testing for null, so a caller has to rule out a
// null pointer first.
HRESULT IntAnswer(int value, VARIANT* out)
{
    out->vt = VT_I4;
    out->lVal = value;
    return S_OK;
}

}  // namespace

// Applies the same IsAccessible test, in the same list order, as the lookups below. The count and
// the child numbers agree only while they all keep that test.
int CKTToolBar::GetAccessibleButtonCount() const
{
    int count = 0;
    for (POSITION at = m_buttons.GetHeadPosition(); at != nullptr;)
        if (static_cast<const CKTToolbarButton*>(m_buttons.GetNext(at))->IsAccessible()) ++count;
    return count;
}

// Turns a child number into its button, or null when the number is below 1 or past the last
// accessible button.
CKTToolbarButton* CKTToolBar::AccessibleButton(int child) const
{
    if (child < 1) return nullptr;
    for (POSITION at = m_buttons.GetHeadPosition(); at != nullptr;) {
        auto* button = static_cast<CKTToolbarButton*>(m_buttons.GetNext(at));
        // The order of the two tests matters: the number drops only for accessible buttons. With
        // A, an inaccessible separator and B, child 2 falls to 1 at A, skips the separator and
        // reaches 0 at B.
        if (button->IsAccessible() && --child == 0) return button;
    }
    return nullptr;
}

// Inverse of AccessibleButton. Returns 0 for a button that is not accessible or not on this bar.
int CKTToolBar::AccessibleIndexOf(const CKTToolbarButton* button) const
{
    int child = 0;
    for (POSITION at = m_buttons.GetHeadPosition(); at != nullptr;) {
        const auto* item = static_cast<const CKTToolbarButton*>(m_buttons.GetNext(at));
        if (!item->IsAccessible()) continue;
        ++child;
        if (item == button) return child;
    }
    return 0;
}

void CKTToolBar::NotifyAccessibleFocus(int index) const
{
    if (!globalData.bAccessibility || GetSafeHwnd() == nullptr) return;
    // The index is a bar position that also counts inaccessible buttons, so it has to be
    // translated into a child number.
    const CKTToolbarButton* button = GetButton(index);
    const int child = button != nullptr ? AccessibleIndexOf(button) : 0;
    // Child 0 would name the bar itself, so no event goes out for a button without a number.
    if (child > 0) globalData.NotifyWinEvent(EVENT_OBJECT_FOCUS, GetSafeHwnd(), OBJID_CLIENT, child);
}

// On FALSE, m_AccData keeps what it held before.
BOOL CKTToolBar::FillAccessibleData(LPARAM child)
{
    const CKTToolbarButton* button = AccessibleButton(int(child));
    if (button == nullptr) return FALSE;
    button->FillAccData(this, m_AccData);
    return TRUE;
}

HRESULT CKTToolBar::get_accChildCount(long* count)
{
    if (count == nullptr) return E_INVALIDARG;
    *count = GetAccessibleButtonCount();
    return S_OK;
}

HRESULT CKTToolBar::get_accRole(VARIANT child, VARIANT* role)
{
    LONG id = 0;
    // Only a question about the bar itself is answered here; button numbers, unreadable ids and a
    // null pointer go to the base class.
    if (role != nullptr && KTChildId(child, id) && id == kSelf) return IntAnswer(ROLE_SYSTEM_CLIENT, role);
    return CKTBaseToolBar::get_accRole(child, role);
}

HRESULT CKTToolBar::get_accState(VARIANT child, VARIANT* state)
{
    LONG id = 0;
    if (state != nullptr && KTChildId(child, id) && id == kSelf)
        return IntAnswer(IsWindowVisible() ? 0 : int(STATE_SYSTEM_INVISIBLE), state);
    return CKTBaseToolBar::get_accState(child, state);
}

HRESULT CKTToolBar::accHitTest(long left, long top, VARIANT* child)
{
    if (child == nullptr) return E_INVALIDARG;
    CPoint point{int(left), int(top)};
    // Accessibility clients pass screen coordinates, while the test below compares against button
    // rectangles in client coordinates.
    ScreenToClient(&point);
    int number = 0;
    for (POSITION at = m_buttons.GetHeadPosition(); at != nullptr;) {
        const auto* button = static_cast<const CKTToolbarButton*>(m_buttons.GetNext(at));
        if (!button->IsAccessible()) continue;
        // Counted before the rectangle test, so accessible buttons that miss the point still use
        // up their number.
        ++number;
        if (!button->Rect().PtInRect(point)) continue;
        // m_AccData is shared between calls, so it is emptied before this button's data goes in.
        m_AccData.Clear();
        button->FillAccData(this, m_AccData);
        return IntAnswer(number, child);
    }
    return IntAnswer(kSelf, child);
}

HRESULT CKTToolBar::accNavigate(long direction, VARIANT start, VARIANT* end)
{
    if (end == nullptr) return E_INVALIDARG;
    // Set early so that each S_FALSE exit leaves an empty result.
    end->vt = VT_EMPTY;
    if (start.vt != VT_I4) return S_FALSE;
    const long from = start.lVal;
    const long count = GetAccessibleButtonCount();
    long to = 0;
    switch (direction) {
    case NAVDIR_LEFT:
    case NAVDIR_PREVIOUS:
        to = from >= 2 ? from - 1 : 0;
        break;
    case NAVDIR_RIGHT:
    case NAVDIR_NEXT:
        // With 3 children, going on from 2 gives 3, and going on from 3 gives 0, which ends as
        // S_FALSE. Starting from the bar itself also gives 0.
        to = from >= 1 && from < count ? from + 1 : 0;
        break;
    case NAVDIR_FIRSTCHILD:
        to = from == kSelf && count > 0 ? 1 : 0;
        break;
    case NAVDIR_LASTCHILD:
        // An empty bar yields 0 here and so reports no last child.
        to = from == kSelf ? count : 0;
        break;
    default:
        break;
    }
    if (to == 0) return S_FALSE;
    return IntAnswer(int(to), end);
}

HRESULT CKTToolBar::accDoDefaultAction(VARIANT child)
{
    LONG id = 0;
    if (!KTChildId(child, id) || id == kSelf) return CKTBaseToolBar::accDoDefaultAction(child);
    CKTToolbarButton* button = AccessibleButton(int(id));
    if (button == nullptr) return E_INVALIDARG;
    if (button->m_nID == 0 || button->m_nID == 0xFFFFFFFFu) {
        button->OnClick(this, FALSE);  // no command of its own: the button acts
        return S_OK;
    }
    // A nonzero result from OnClickUp means the button dealt with the click itself, and the
    // command is not sent as well.
    if (!button->OnClickUp()) {
        CWnd* owner = CommandOwner();
        if (owner != nullptr) owner->SendMessage(WM_COMMAND, button->m_nID, 0);
    }
    return S_OK;
}
