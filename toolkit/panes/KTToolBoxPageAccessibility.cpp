// A toolbox page as accessibility clients see it: a list whose items are
// its tools, numbered from 1 in tool order.
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/panes/KTToolBoxPage.h"

namespace {

// The values are the standard accessibility roles and state bits, the states paired because this
// page sets them together: 0x6 is focused (0x4) with selected (0x2).
constexpr long kRoleList = 33, kRoleListItem = 34;
constexpr long kStateFocusableSelectable = 0x300000, kStateFocusedSelected = 0x6;
constexpr long kStateOffscreenInvisible = 0x18000, kStateUnavailable = 0x1;

HRESULT ToolBoxIntAnswer(long value, VARIANT* out)
{
    if (out == nullptr) return E_INVALIDARG;
    out->vt = VT_I4;
    out->lVal = value;
    return S_OK;
}

}  // namespace

// Child id 0 means the page itself, so null covers both "the page" and an id that cannot be read.
// Callers that answer for the page on null therefore do so for a bad id too, without an error.
CKTToolBoxButton* CKTToolBoxPage::ToolOf(const VARIANT& child) const
{
    LONG id = 0;
    if (!KTChildId(child, id) || id <= 0) return nullptr;
    return GetToolByIndex(int(id));
}

HRESULT CKTToolBoxPage::get_accChildCount(long* count)
{
    if (count == nullptr) return E_INVALIDARG;
    *count = long(m_tools.size());
    return S_OK;
}

HRESULT CKTToolBoxPage::get_accName(VARIANT child, BSTR* name)
{
    if (const CKTToolBoxButton* tool = ToolOf(child)) return KTAccessibleText(tool->m_strLabel, name);
    // The page's name is its window text, with a fixed name when there is no window or the text is
    // empty.
    CString text;
    if (GetSafeHwnd() != nullptr) GetWindowText(text);
    return KTAccessibleText(text.IsEmpty() ? CString("Toolbox Page") : text, name);
}

HRESULT CKTToolBoxPage::get_accDescription(VARIANT child, BSTR* description)
{
    return KTAccessibleText(CString(ToolOf(child) != nullptr ? "Toolbox Item" : "Toolbox Page"), description);
}

HRESULT CKTToolBoxPage::get_accRole(VARIANT child, VARIANT* role)
{
    return ToolBoxIntAnswer(ToolOf(child) != nullptr ? kRoleListItem : kRoleList, role);
}

HRESULT CKTToolBoxPage::get_accState(VARIANT child, VARIANT* state)
{
    const CKTToolBoxButton* tool = ToolOf(child);
    if (tool == nullptr) return ToolBoxIntAnswer(m_bPageShown ? 0 : kStateOffscreenInvisible, state);
    long value = kStateFocusableSelectable;
    if (tool->m_bIsSelected) value |= kStateFocusedSelected;
    // A tool without height in the layout counts as off screen even when it is selectable. A
    // selected, disabled tool of no height gives 0x300000 + 0x6 + 0x18000 + 0x1 = 0x318007.
    if (!IsToolSelectable(*tool) || tool->m_rect.Height() <= 0) value |= kStateOffscreenInvisible;
    if (!tool->m_bIsEnabled) value |= kStateUnavailable;
    return ToolBoxIntAnswer(value, state);
}

HRESULT CKTToolBoxPage::get_accDefaultAction(VARIANT child, BSTR* action)
{
    if (ToolOf(child) == nullptr) return S_FALSE;
    return KTAccessibleText(CString("Double-click"), action);
}

HRESULT CKTToolBoxPage::accDoDefaultAction(VARIANT child)
{
    LONG id = 0;
    if (ToolOf(child) == nullptr || !KTChildId(child, id)) return E_INVALIDARG;
    // Child ids count from 1 and tool indexes from 0, so child 3 selects tool 2.
    SetSelected(int(id) - 1);
    return S_OK;
}

HRESULT CKTToolBoxPage::accSelect(long flags, VARIANT child)
{
    LONG id = 0;
    if (ToolOf(child) == nullptr || !KTChildId(child, id)) return E_INVALIDARG;
    // Other selection flags, such as adding to a selection, change nothing and still answer S_OK.
    if ((flags & (SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION)) != 0) Select(int(id) - 1, TRUE);
    return S_OK;
}

HRESULT CKTToolBoxPage::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_INVALIDARG;
    CRect rect;
    if (const CKTToolBoxButton* tool = ToolOf(child)) {
        // Tool rectangles are in client coordinates and must be converted; the window rectangle
        // below is already in screen coordinates.
        rect = tool->m_rect;
        ClientToScreen(rect);
    } else {
        GetWindowRect(rect);
    }
    *left = rect.left;
    *top = rect.top;
    *width = rect.Width();
    *height = rect.Height();
    return S_OK;
}

HRESULT CKTToolBoxPage::accHitTest(long left, long top, VARIANT* child)
{
    if (child == nullptr) return E_INVALIDARG;
    CPoint point(left, top);
    ScreenToClient(&point);
    child->vt = VT_I4;
    // The index becomes a 1-based child id, and a hit test answer of -1 becomes 0, the page
    // itself.
    child->lVal = HitTest(point) + 1;
    return S_OK;
}
