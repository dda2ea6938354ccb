// What screen readers learn of the grid: the grid is a table whose
// children are its rows, a row's children are its row header cell and its
// items, an item has one value part. The focus event of the current row or
// item, and the routing of child ids to rows and items.
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/grid/KTGridAccessibleElement.h"
#include "toolkit/grid/KTGridCheckItem.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridRow.h"

namespace {

// Row children use ids 1 to 500000, each the row id plus one. Ids sent with focus events start at
// 500001, so one number is never both a row child and a focus id.
constexpr LONG kGridRowChildLimit = 500000;
constexpr LONG kGridFocusBase = 500001;
// Fills the upper 16 bits of a focus id when a row has the focus, where an item's focus id carries
// the item's index.
constexpr LONG kGridRowFocusKey = 1000;

// A child id: self (VT_I4 0 or no value), a non-negative VT_I4, or FALSE.
BOOL GridChildId(const VARIANT& child, LONG& id)
{
    if (child.vt == VT_EMPTY) {
        id = 0;
        return TRUE;
    }
    // The type is tested first, so lVal is read only from a VT_I4. A negative value has already
    // been stored in id when FALSE comes back, so callers must not use id after a failure.
    return child.vt == VT_I4 && (id = child.lVal) >= 0;
}

HRESULT GridBadChild(BSTR* text)
{
    // The out string is cleared even on a refusal, so a client that frees it anyway frees null,
    // which SysFreeString allows.
    if (text != nullptr) *text = nullptr;
    return E_INVALIDARG;
}

HRESULT GridBadChild(VARIANT* value)
{
    // VariantInit marks the result VT_EMPTY without freeing what it held, which suits an out
    // parameter that may be uninitialised memory.
    if (value != nullptr) VariantInit(value);
    return E_INVALIDARG;
}

HRESULT GridAnswerInt(VARIANT* out, LONG value)
{
    if (out == nullptr) return E_INVALIDARG;
    VariantInit(out);
    out->vt = VT_I4;
    out->lVal = value;
    return S_OK;
}

HRESULT GridAnswerLocation(const CRect& rect, long* left, long* top, long* width, long* height)
{
    // All four pointers are checked before the first write, so a refused call changes none of
    // them. Clients expect a size and not a far corner: a rectangle (10, 20, 110, 45) is answered
    // as 10, 20, 100, 25.
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_INVALIDARG;
    *left = rect.left;
    *top = rect.top;
    *width = rect.Width();
    *height = rect.Height();
    return S_OK;
}

CRect GridToScreen(const CKTGridCtrl* grid, CRect rect)
{
    // The rectangle is a copy, so the caller's stays in client coordinates. Without a window there
    // is no origin to add and it comes back unconverted.
    if (grid != nullptr && grid->GetSafeHwnd() != nullptr) grid->ClientToScreen(rect);
    return rect;
}

// An element made before accessibility was turned on answers as well.
IDispatch* GridDispatchOf(CKTGridAccessibleElement* element)
{
    // TRUE adds a reference for the receiver, who must release it, as COM asks of interface
    // pointers handed out.
    return element->GetIDispatch(TRUE);
}

BOOL GridRectOutside(const CRect& rect, const CRect& area)
{
    // One axis without overlap is enough to be outside; a rectangle that is partly in view counts
    // as inside.
    return rect.bottom < area.top || rect.top >= area.bottom || rect.right < area.left || rect.left >= area.right;
}

}  // namespace

// ---- the object a client holds for a row or an item ----

class CKTGridAccessibleElement::CObjectForClients final : public CKTBaseAccessibleObject {
public:
    // The object is reference counted apart from its element, so a client can keep it after the
    // row or item is destroyed. EnableAutomation gives it the IDispatch that clients receive.
    explicit CObjectForClients(CKTGridAccessibleElement* element) : m_element(element) { EnableAutomation(); }
    // The element's destructor calls this. From then on each call forwarded below answers E_FAIL
    // instead of reaching a destroyed element.
    void Disconnect() { m_element = nullptr; }

    HRESULT get_accChildCount(long* count) override
    {
        // The element answers with the version of its own class, so a row counts its cells and an
        // item its value part. Classes without their own version end in the plain answers further
        // down.
        return m_element != nullptr ? m_element->get_accChildCount(count) : E_FAIL;
    }
    HRESULT get_accChild(VARIANT child, IDispatch** object) override
    {
        return m_element != nullptr ? m_element->get_accChild(child, object) : E_FAIL;
    }
    HRESULT get_accParent(IDispatch** parent) override
    {
        return m_element != nullptr ? m_element->get_accParent(parent) : E_FAIL;
    }
    HRESULT get_accName(VARIANT child, BSTR* name) override
    {
        return m_element != nullptr ? m_element->get_accName(child, name) : E_FAIL;
    }
    HRESULT get_accValue(VARIANT child, BSTR* value) override
    {
        return m_element != nullptr ? m_element->get_accValue(child, value) : E_FAIL;
    }
    HRESULT get_accDescription(VARIANT child, BSTR* description) override
    {
        return m_element != nullptr ? m_element->get_accDescription(child, description) : E_FAIL;
    }
    HRESULT get_accRole(VARIANT child, VARIANT* role) override
    {
        return m_element != nullptr ? m_element->get_accRole(child, role) : E_FAIL;
    }
    HRESULT get_accState(VARIANT child, VARIANT* state) override
    {
        return m_element != nullptr ? m_element->get_accState(child, state) : E_FAIL;
    }
    HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        return m_element != nullptr ? m_element->get_accDefaultAction(child, action) : E_FAIL;
    }
    HRESULT accLocation(long* left, long* top, long* width, long* height, VARIANT child) override
    {
        return m_element != nullptr ? m_element->accLocation(left, top, width, height, child) : E_FAIL;
    }
    HRESULT accHitTest(long left, long top, VARIANT* child) override
    {
        return m_element != nullptr ? m_element->accHitTest(left, top, child) : E_FAIL;
    }
    HRESULT accDoDefaultAction(VARIANT child) override
    {
        return m_element != nullptr ? m_element->accDoDefaultAction(child) : E_FAIL;
    }

private:
    CKTGridAccessibleElement* m_element;  // null once the element is gone
};

IMPLEMENT_DYNAMIC(CKTGridAccessibleElement, CObject)

CKTGridAccessibleElement::~CKTGridAccessibleElement()
{
    // An element that no client ever asked for has no object, and there is nothing to release.
    if (m_pAccessible == nullptr) return;
    // Disconnecting must come before the release: if clients still hold references the object
    // outlives this call, and it must no longer point here.
    m_pAccessible->Disconnect();
    // Gives up the reference the element has held since it created the object; the last client to
    // release then deletes it.
    m_pAccessible->InternalRelease();
}

CKTBaseAccessibleObject* CKTGridAccessibleElement::GetAccessibleObject()
{
    // Created at the first request and kept until the destructor, so clients asking again get the
    // same object and rows nobody asks about cost nothing.
    if (m_pAccessible == nullptr) m_pAccessible = new CObjectForClients(this);
    return m_pAccessible;
}

IDispatch* CKTGridAccessibleElement::GetIDispatch(BOOL addRef)
{
    return GetAccessibleObject()->GetIDispatch(addRef);
}

// The plain answers, as the client's object would give them on its own.
HRESULT CKTGridAccessibleElement::get_accChildCount(long* count)
{
    // The base class is named on purpose. A plain call would run the override in
    // CObjectForClients, which forwards to this element again and would recurse without end. The
    // same holds for each plain answer below.
    return GetAccessibleObject()->CKTBaseAccessibleObject::get_accChildCount(count);
}

HRESULT CKTGridAccessibleElement::get_accChild(VARIANT child, IDispatch** object)
{
    return GetAccessibleObject()->CKTBaseAccessibleObject::get_accChild(child, object);
}

HRESULT CKTGridAccessibleElement::get_accParent(IDispatch** parent)
{
    return GetAccessibleObject()->CKTBaseAccessibleObject::get_accParent(parent);
}

HRESULT CKTGridAccessibleElement::get_accName(VARIANT child, BSTR* name)
{
    return GetAccessibleObject()->CKTBaseAccessibleObject::get_accName(child, name);
}

HRESULT CKTGridAccessibleElement::get_accValue(VARIANT child, BSTR* value)
{
    return GetAccessibleObject()->CKTBaseAccessibleObject::get_accValue(child, value);
}

HRESULT CKTGridAccessibleElement::get_accDescription(VARIANT child, BSTR* description)
{
    return GetAccessibleObject()->CKTBaseAccessibleObject::get_accDescription(child, description);
}

HRESULT CKTGridAccessibleElement::get_accRole(VARIANT child, VARIANT* role)
{
    return GetAccessibleObject()->CKTBaseAccessibleObject::get_accRole(child, role);
}

HRESULT CKTGridAccessibleElement::get_accState(VARIANT child, VARIANT* state)
{
    return GetAccessibleObject()->CKTBaseAccessibleObject::get_accState(child, state);
}

HRESULT CKTGridAccessibleElement::get_accDefaultAction(VARIANT child, BSTR* action)
{
    return GetAccessibleObject()->CKTBaseAccessibleObject::get_accDefaultAction(child, action);
}

HRESULT CKTGridAccessibleElement::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    return GetAccessibleObject()->CKTBaseAccessibleObject::accLocation(left, top, width, height, child);
}

HRESULT CKTGridAccessibleElement::accHitTest(long left, long top, VARIANT* child)
{
    return GetAccessibleObject()->CKTBaseAccessibleObject::accHitTest(left, top, child);
}

HRESULT CKTGridAccessibleElement::accDoDefaultAction(VARIANT child)
{
    return GetAccessibleObject()->CKTBaseAccessibleObject::accDoDefaultAction(child);
}

// ---- the focus event ----

void CKTGridCtrl::NotifyAccessibleFocus(CKTGridRow* row, CKTGridItem* item)
{
    // Nothing is remembered or sent while accessibility is off, without a row, or before the
    // window exists.
    if (!globalData.bAccessibility || row == nullptr || GetSafeHwnd() == nullptr) return;
    LONG child = 0;
    // With grouping on, the id is built from the row's place in the displayed list, and the event
    // names the row even when an item was passed. Clearing item below makes the remembered data
    // agree with that.
    if (IsGroupingActive()) {
        const RowList& rows = GetDisplayRows();
        LONG position = 0;
        // GetNext returns the current row and moves on, so position counts the rows ahead of the
        // wanted one. For the third row it stops at 2, and the id is 500001 + 65536000 + 2 =
        // 66036003.
        for (POSITION p = rows.GetHeadPosition(); p != nullptr && rows.GetNext(p) != row;) ++position;
        child = kGridFocusBase + (kGridRowFocusKey << 16) + position;
        item = nullptr;
    } else if (item != nullptr) {
        int index = 0;
        while (index < row->GetItemCount() && row->GetItem(index) != item) ++index;
        // Item index above, low 16 bits of the row id below: index 2 in row 5 gives 500001 +
        // 131072 + 5 = 631078. The mask keeps a large row id out of the index bits, so row 70000
        // contributes 4464. The id is never taken apart again, only compared whole.
        child = kGridFocusBase + ((index << 16) | (row->GetRowId() & 0xFFFF));
        // Focus moving to the cell already announced raises no second event; the two row branches
        // have no such test.
        if (child == m_nLastAccFocusId) return;
    } else {
        LONG position = 0;
        POSITION p = m_lstRows.GetHeadPosition();
        while (p != nullptr && m_lstRows.GetNext(p) != row) ++position;
        // A row that is not in m_lstRows would leave position at the list's length, so it is sent
        // as 0 instead.
        child = kGridFocusBase + (kGridRowFocusKey << 16) + (m_lstRows.Find(row) != nullptr ? position : 0);
    }
    // The event names the row and item by the id it carries; they are
    // remembered whole, so that a row beyond the 16 bits of the id is found.
    m_nLastAccFocusId = child;
    // Column -1 stands for no item. Together with the flag below, this is what
    // FillChildAccessibilityData uses to find the element behind the focus id.
    m_idLastAccFocus = CKTGridItemID(row->GetRowId(), item != nullptr ? item->GetColumnId() : -1);
    m_bLastAccFocusRow = item == nullptr;
    // Sent only after the id is stored, because a client may ask about this child as soon as the
    // event arrives, and the id is recognised only by comparing it with m_nLastAccFocusId.
    globalData.NotifyWinEvent(EVENT_OBJECT_FOCUS, GetSafeHwnd(), OBJID_CLIENT, child);
}

// ---- child routing ----

BOOL CKTGridCtrl::FillChildAccessibilityData(LONG child)
{
    // Id 0, the grid itself, is not handled here; the callers answer it before they come this far.
    if (child <= 0) return FALSE;
    if (child == m_nLastAccFocusId) {
        m_AccData.Clear();
        if (child <= kGridRowChildLimit) return FALSE;
        // The remembered row id is used and not the number in the child id. The row or item may
        // have been removed since the event, so both lookups are checked for null.
        CKTGridRow* row = GetRowById(m_idLastAccFocus.m_nRow);
        if (row == nullptr) return FALSE;
        if (m_bLastAccFocusRow) return row->FillAccessibilityData(this, m_AccData);
        CKTGridItem* item = row->GetItem(m_idLastAccFocus.m_nColumn);
        return item != nullptr && item->FillAccessibilityData(this, m_AccData);
    }
    // Ids above the limit that are not the latest focus id end here, so a client asking about an
    // earlier focus event gets no data.
    if (child > kGridRowChildLimit) return FALSE;
    m_AccData.Clear();
    // Child ids count from 1 and row ids from 0: child 8 is the row with id 7. m_AccData is shared
    // by all the grid's answers, so callers read it straight after this returns TRUE.
    CKTGridRow* row = GetRowById(child - 1);
    return row != nullptr && row->FillAccessibilityData(this, m_AccData);
}

// ---- the grid's answers ----

HRESULT CKTGridCtrl::get_accChildCount(long* count)
{
    // Virtual mode reports no children, and since get_accChild checks against this count, it hands
    // out no row objects there either.
    if (count == nullptr) return E_INVALIDARG;
    *count = m_bVirtualMode ? 0 : static_cast<long>(GetDisplayRows().GetCount());
    return S_OK;
}

HRESULT CKTGridCtrl::get_accChild(VARIANT child, IDispatch** object)
{
    if (object == nullptr) return E_INVALIDARG;
    *object = nullptr;
    // Stricter than GridChildId: an empty variant is refused here, as self is not a child.
    if (child.vt != VT_I4) return E_INVALIDARG;
    long count = 0;
    get_accChildCount(&count);
    // S_FALSE with a null object tells the client that no separate object exists for this id. With
    // 20 displayed rows, 1 to 20 pass and 0 or 21 do not.
    if (child.lVal <= 0 || child.lVal > kGridRowChildLimit || child.lVal > count) return S_FALSE;
    CKTGridRow* row = GetRowById(child.lVal - 1);
    if (row == nullptr) return S_FALSE;
    *object = GridDispatchOf(row);
    return S_OK;
}

// Shared by name, value and description; the member pointer selects which string of the filled
// record is returned.
HRESULT CKTGridCtrl::AnswerRowText(const VARIANT& child, BSTR* out, CString CKTAccessibilityData::*field)
{
    LONG id = 0;
    if (out == nullptr) return E_INVALIDARG;
    *out = nullptr;
    if (!GridChildId(child, id)) return GridBadChild(out);
    // The grid itself has no value or description, so id 0 answers S_FALSE with null text. Its
    // name is dealt with in get_accName before this is reached.
    if (id == 0 || !FillChildAccessibilityData(id)) return S_FALSE;
    return KTAccessibleText(m_AccData.*field, out);
}

HRESULT CKTGridCtrl::get_accName(VARIANT child, BSTR* name)
{
    LONG id = 0;
    // Only a valid request for the grid's own name is answered here. A null pointer or bad child
    // id falls through to AnswerRowText, which returns the matching error.
    if (name != nullptr && GridChildId(child, id) && id == 0) {
        CString text;
        if (GetSafeHwnd() != nullptr) GetWindowText(text);
        // A grid without window text still needs a name to be announced by, hence the fixed one.
        return KTAccessibleText(text.IsEmpty() ? CString("GridControl") : text, name);
    }
    return AnswerRowText(child, name, &CKTAccessibilityData::m_strAccName);
}

HRESULT CKTGridCtrl::get_accValue(VARIANT child, BSTR* value)
{
    return AnswerRowText(child, value, &CKTAccessibilityData::m_strAccValue);
}

HRESULT CKTGridCtrl::get_accDescription(VARIANT child, BSTR* description)
{
    return AnswerRowText(child, description, &CKTAccessibilityData::m_strDescription);
}

HRESULT CKTGridCtrl::get_accRole(VARIANT child, VARIANT* role)
{
    LONG id = 0;
    if (role == nullptr) return E_INVALIDARG;
    if (!GridChildId(child, id)) return GridBadChild(role);
    if (id == 0) return GridAnswerInt(role, ROLE_SYSTEM_TABLE);
    // Emptied first, so that the S_FALSE answer leaves a valid variant behind.
    VariantInit(role);
    return FillChildAccessibilityData(id) ? GridAnswerInt(role, m_AccData.m_nAccRole) : S_FALSE;
}

HRESULT CKTGridCtrl::get_accState(VARIANT child, VARIANT* state)
{
    LONG id = 0;
    if (state == nullptr) return E_INVALIDARG;
    if (!GridChildId(child, id)) return GridBadChild(state);
    if (id == 0) return GridAnswerInt(state, 0);
    VariantInit(state);
    // m_bAccState holds the full set of STATE_SYSTEM bits, not a yes or no.
    return FillChildAccessibilityData(id) ? GridAnswerInt(state, m_AccData.m_bAccState) : S_FALSE;
}

HRESULT CKTGridCtrl::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    LONG id = 0;
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_INVALIDARG;
    *left = *top = *width = *height = 0;
    if (!GridChildId(child, id)) return E_INVALIDARG;
    if (id == 0) {
        CRect rect;
        // The window rectangle is in screen coordinates already, as are the locations the fill
        // methods store, so neither path converts again.
        GetWindowRect(rect);
        return GridAnswerLocation(rect, left, top, width, height);
    }
    if (!FillChildAccessibilityData(id)) return S_FALSE;
    return GridAnswerLocation(m_AccData.m_rectAccLocation, left, top, width, height);
}

HRESULT CKTGridCtrl::accHitTest(long left, long top, VARIANT* child)
{
    if (child == nullptr) return E_INVALIDARG;
    VariantInit(child);
    CPoint point(left, top);
    ScreenToClient(&point);
    // A point on the row header is moved right by the header's width so that it lands among the
    // cells of the same row. With a header from 0 to 30, x = 12 is tested as 42.
    if (m_bRowHeader && m_rectRowHeader.PtInRect(point)) point.x += m_rectRowHeader.Width();
    CKTGridItemID id;
    CKTGridItem* item = nullptr;
    CKTGridRow* row = HitTestRowItem(point, id, item);
    if (row == nullptr) {
        // The last hit is forgotten, so no earlier row or item stays remembered for a point that
        // is on none.
        m_pAccHitRow = nullptr;
        m_pAccHitItem = nullptr;
        return GridAnswerInt(child, CHILDID_SELF);
    }
    m_pAccHitRow = row;
    m_pAccHitItem = item;
    row->FillAccessibilityData(this, m_AccData);
    // The answer is the row's object even when a cell was hit; the cell is only kept in
    // m_pAccHitItem.
    child->vt = VT_DISPATCH;
    child->pdispVal = GridDispatchOf(row);
    return S_OK;
}

// ---- a row ----

BOOL CKTGridRow::FillAccessibilityData(CKTGridCtrl* grid, CKTAccessibilityData& data)
{
    // Records are reused, so each fill starts by clearing; otherwise text or state of the element
    // described before could remain.
    data.Clear();
    if (grid == nullptr) return FALSE;
    CString name;
    GetName(name);
    data.m_strDescription = name;
    // Group rows and rows without items have no cell texts to join, so the row's name doubles as
    // its value.
    if (m_bGroup || GetItemCount() == 0)
        data.m_strAccValue = name;
    else
        GetValueText(data.m_strAccValue);
    if (grid->m_bAccessibleNameFromText)
        data.m_strAccName = data.m_strAccValue;
    else
        data.m_strAccName.Format("Row %d", m_nIdRow + 1);
    data.m_bAccFound = TRUE;
    data.m_nAccRole = ROLE_SYSTEM_ROW;
    int state = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    if (IsCurrentOrMarked() || grid->GetCurrentRow() == this) state |= STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED;
    // Reported only while row check boxes are shown: 1 is checked, 2 is mixed, other values add
    // nothing.
    if (grid->m_bShowRowCheckBoxes) state |= m_nCheck == 1 ? STATE_SYSTEM_CHECKED : m_nCheck == 2 ? STATE_SYSTEM_MIXED : 0;
    if (m_bGroup) state |= m_bExpanded ? STATE_SYSTEM_EXPANDED : STATE_SYSTEM_COLLAPSED;
    // A hidden row is only invisible. A shown row that is scrolled above or below the rows area is
    // also off screen, which tells clients it can be scrolled into view.
    if (!IsShown())
        state |= STATE_SYSTEM_INVISIBLE;
    else if (m_Rect.bottom < grid->m_rectList.top || m_Rect.top >= grid->m_rectList.bottom)
        state |= STATE_SYSTEM_OFFSCREEN | STATE_SYSTEM_INVISIBLE;
    if (!m_bAllowEdit || (m_bGroup && GetItemCount() == 0)) state |= STATE_SYSTEM_READONLY;
    data.m_bAccState = state;
    CRect rect = m_Rect;
    // The row's rectangle starts right of the row header, but the header cell is one of its
    // children, so the reported area is widened to cover it. m_Rect itself is not changed.
    if (grid->m_bRowHeader) rect.left -= grid->m_rectRowHeader.Width();
    data.m_rectAccLocation = GridToScreen(grid, rect);
    return TRUE;
}

BOOL CKTGridRow::FillChildAccessibilityData(LONG child)
{
    AccRecord().Clear();
    if (m_pWndList == nullptr || m_pWndList->GetSafeHwnd() == nullptr) return FALSE;
    // The header cell borrows the row's texts and state. Its rectangle must be set after the fill,
    // which stores the whole row's: header left and right, row top and bottom. The record keeps
    // the row role, so get_accRole answers for this cell itself.
    if (m_pWndList->m_bRowHeader && child == 1) {
        FillAccessibilityData(m_pWndList, AccRecord());
        const CRect& header = m_pWndList->m_rectRowHeader;
        AccRecord().m_rectAccLocation = GridToScreen(m_pWndList, CRect(header.left, m_Rect.top, header.right, m_Rect.bottom));
        return TRUE;
    }
    CKTGridItem* item = AccessibleItem(child);
    return item != nullptr && item->FillAccessibilityData(m_pWndList, AccRecord());
}

CKTGridItem* CKTGridRow::AccessibleItem(LONG child) const
{
    if (m_pWndList == nullptr) return nullptr;
    // The header cell takes child 1 when it is shown. With it, child 2 is item 0; without it,
    // child 1 is. Self, the header cell and ids past the last item give null.
    const LONG index = child - (m_pWndList->m_bRowHeader ? 2 : 1);
    return index >= 0 && index < GetItemCount() ? GetItem(static_cast<int>(index)) : nullptr;
}

HRESULT CKTGridRow::get_accChildCount(long* count)
{
    if (count == nullptr) return E_INVALIDARG;
    *count = GetItemCount() + (m_pWndList != nullptr && m_pWndList->m_bRowHeader ? 1 : 0);
    return S_OK;
}

HRESULT CKTGridRow::get_accChild(VARIANT child, IDispatch** object)
{
    if (object == nullptr) return E_INVALIDARG;
    *object = nullptr;
    if (child.vt != VT_I4) return E_INVALIDARG;
    CKTGridItem* item = AccessibleItem(child.lVal);
    // The header cell has no object of its own, so it also ends here; clients ask the row about it
    // by child id 1.
    if (item == nullptr) return S_FALSE;
    *object = GridDispatchOf(item);
    return S_OK;
}

HRESULT CKTGridRow::get_accParent(IDispatch** parent)
{
    if (parent == nullptr) return E_INVALIDARG;
    *parent = nullptr;
    if (m_pWndList == nullptr || m_pWndList->GetSafeHwnd() == nullptr) return S_FALSE;
    // Asking Windows for the window's client object gives the parent that clients get for the grid
    // from the system, with a reference already added for them.
    return AccessibleObjectFromWindow(m_pWndList->GetSafeHwnd(), static_cast<DWORD>(OBJID_CLIENT), IID_IDispatch,
                                      reinterpret_cast<void**>(parent));
}

HRESULT CKTGridRow::AnswerChildText(const VARIANT& child, BSTR* out, CString CKTAccessibilityData::*field)
{
    LONG id = 0;
    if (out == nullptr) return E_INVALIDARG;
    *out = nullptr;
    if (!GridChildId(child, id)) return GridBadChild(out);
    if (m_pWndList == nullptr || m_pWndList->GetSafeHwnd() == nullptr) return S_FALSE;
    if (id == 0) {
        FillAccessibilityData(m_pWndList, AccRecord());
        return KTAccessibleText(AccRecord().*field, out);
    }
    // Answered apart from the record, whose name would be the row's. Row id 2 gives the name
    // "Select Row 3"; the value is the row header's text.
    if (m_pWndList->m_bRowHeader && id == 1) {
        CString text;
        if (field == &CKTAccessibilityData::m_strAccName)
            text.Format("Select Row %d", m_nIdRow + 1);
        else if (field == &CKTAccessibilityData::m_strAccValue)
            m_pWndList->GetRowHeaderText(text, this);
        return KTAccessibleText(text, out);
    }
    return FillChildAccessibilityData(id) ? KTAccessibleText(AccRecord().*field, out) : S_FALSE;
}

HRESULT CKTGridRow::get_accName(VARIANT child, BSTR* name)
{
    return AnswerChildText(child, name, &CKTAccessibilityData::m_strAccName);
}

HRESULT CKTGridRow::get_accValue(VARIANT child, BSTR* value)
{
    return AnswerChildText(child, value, &CKTAccessibilityData::m_strAccValue);
}

HRESULT CKTGridRow::get_accDescription(VARIANT child, BSTR* description)
{
    // Cells and the header cell have no description and answer S_FALSE with null text.
    if (child.vt == VT_I4 && child.lVal == 0)
        return AnswerChildText(child, description, &CKTAccessibilityData::m_strDescription);
    if (description != nullptr) *description = nullptr;
    return description == nullptr ? E_INVALIDARG : S_FALSE;
}

HRESULT CKTGridRow::get_accRole(VARIANT child, VARIANT* role)
{
    LONG id = 0;
    if (role == nullptr) return E_INVALIDARG;
    if (!GridChildId(child, id)) return GridBadChild(role);
    // The row's role is fixed, so it is answered even when the row has no grid.
    if (id == 0) return GridAnswerInt(role, ROLE_SYSTEM_ROW);
    if (m_pWndList != nullptr && m_pWndList->m_bRowHeader && id == 1) return GridAnswerInt(role, ROLE_SYSTEM_ROWHEADER);
    VariantInit(role);
    return FillChildAccessibilityData(id) ? GridAnswerInt(role, AccRecord().m_nAccRole) : S_FALSE;
}

HRESULT CKTGridRow::get_accState(VARIANT child, VARIANT* state)
{
    LONG id = 0;
    if (state == nullptr) return E_INVALIDARG;
    if (!GridChildId(child, id)) return GridBadChild(state);
    VariantInit(state);
    if (m_pWndList == nullptr || m_pWndList->GetSafeHwnd() == nullptr) return S_FALSE;
    // The header cell shares the row's state and adds read-only. Id 1 enters this branch only when
    // a row header is shown; otherwise it is the first item and goes through the fill below.
    if (id == 0 || (m_pWndList->m_bRowHeader && id == 1)) {
        FillAccessibilityData(m_pWndList, AccRecord());
        return GridAnswerInt(state, AccRecord().m_bAccState | (id == 1 ? STATE_SYSTEM_READONLY : 0));
    }
    return FillChildAccessibilityData(id) ? GridAnswerInt(state, AccRecord().m_bAccState) : S_FALSE;
}

HRESULT CKTGridRow::get_accDefaultAction(VARIANT child, BSTR* action)
{
    if (action == nullptr) return E_INVALIDARG;
    *action = nullptr;
    if (child.vt != VT_I4) return E_INVALIDARG;
    // Only group rows have an action of their own. DISP_E_MEMBERNOTFOUND is the usual way to say
    // that an element has no default action.
    if (child.lVal == 0) return m_bGroup ? KTAccessibleText("Double-click", action) : DISP_E_MEMBERNOTFOUND;
    if (m_pWndList != nullptr && m_pWndList->m_bRowHeader && child.lVal == 1 && GetItemCount() > 0)
        return KTAccessibleText("Select", action);
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT CKTGridRow::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    LONG id = 0;
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_INVALIDARG;
    *left = *top = *width = *height = 0;
    if (!GridChildId(child, id)) return E_INVALIDARG;
    if (m_pWndList == nullptr || m_pWndList->GetSafeHwnd() == nullptr) return S_FALSE;
    // Either path leaves a screen rectangle in the record: the row's own, or that of the header
    // cell or item.
    if (id == 0) {
        FillAccessibilityData(m_pWndList, AccRecord());
    } else if (!FillChildAccessibilityData(id)) {
        return S_FALSE;
    }
    return GridAnswerLocation(AccRecord().m_rectAccLocation, left, top, width, height);
}

// ---- an item ----

BOOL CKTGridItem::FillAccessibilityData(CKTGridCtrl* grid, CKTAccessibilityData& data)
{
    data.Clear();
    if (grid == nullptr) return FALSE;
    CKTGridItemID id = GetGridItemID();
    CKTGridRange range;
    // A merged cell is named after the top left cell of its block, so all its cells share one
    // name. A block over rows 2 to 3 at column 1 is "Row 3, Column 2", counted from 1.
    if (GetMergedRange(range)) id = CKTGridItemID(range.m_nTop, range.m_nLeft);
    data.m_strAccValue = GetLabel();
    if (grid->m_bAccessibleNameFromText)
        data.m_strAccName = data.m_strAccValue;
    else
        data.m_strAccName.Format("Row %d, Column %d", id.m_nRow + 1, id.m_nColumn + 1);
    data.m_bAccFound = TRUE;
    data.m_nAccRole = ROLE_SYSTEM_CELL;
    int state = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    if (m_bSelected) state |= STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED;
    if (!m_bAllowEdit || m_bReadOnlyText) state |= STATE_SYSTEM_READONLY;
    if (!m_bEnabled) state |= STATE_SYSTEM_UNAVAILABLE;
    // A cell in a hidden row is only invisible. Otherwise its rectangle is tested on both axes,
    // since a cell can also be scrolled out sideways.
    if (m_pParentRow != nullptr && !m_pParentRow->IsShown())
        state |= STATE_SYSTEM_INVISIBLE;
    else if (GridRectOutside(m_Rect, grid->m_rectList))
        state |= STATE_SYSTEM_OFFSCREEN | STATE_SYSTEM_INVISIBLE;
    data.m_bAccState = state;
    // A merged cell reports the rectangle of the whole block, in line with its name.
    data.m_rectAccLocation = GridToScreen(grid, MergedBlock() != nullptr ? GetMergedRect() : m_Rect);
    return TRUE;
}

HRESULT CKTGridItem::get_accChildCount(long* count)
{
    if (count == nullptr) return E_INVALIDARG;
    *count = 1;
    return S_OK;
}

HRESULT CKTGridItem::get_accParent(IDispatch** parent)
{
    if (parent == nullptr) return E_INVALIDARG;
    *parent = m_pParentRow != nullptr ? GridDispatchOf(m_pParentRow) : nullptr;
    // An item without a row has no parent to report: null and S_FALSE.
    return *parent != nullptr ? S_OK : S_FALSE;
}

HRESULT CKTGridItem::get_accName(VARIANT child, BSTR* name)
{
    LONG id = 0;
    if (name == nullptr) return E_INVALIDARG;
    *name = nullptr;
    if (!GridChildId(child, id)) return GridBadChild(name);
    // The cell and its value part, ids 0 and 1, share one name; higher ids do not exist. Without
    // an owner list there is nothing to fill the record from.
    if (id > 1 || GetOwnerList() == nullptr) return S_FALSE;
    FillAccessibilityData(GetOwnerList(), AccRecord());
    return KTAccessibleText(AccRecord().m_strAccName, name);
}

HRESULT CKTGridItem::get_accValue(VARIANT child, BSTR* value)
{
    LONG id = 0;
    if (value == nullptr) return E_INVALIDARG;
    *value = nullptr;
    if (!GridChildId(child, id)) return GridBadChild(value);
    if (id > 1 || GetOwnerList() == nullptr) return S_FALSE;
    FillAccessibilityData(GetOwnerList(), AccRecord());
    return KTAccessibleText(AccRecord().m_strAccValue, value);
}

HRESULT CKTGridItem::get_accRole(VARIANT child, VARIANT* role)
{
    LONG id = 0;
    if (role == nullptr) return E_INVALIDARG;
    if (!GridChildId(child, id)) return GridBadChild(role);
    if (id == 0) return GridAnswerInt(role, ROLE_SYSTEM_CELL);
    if (id > 1) {
        VariantInit(role);
        return S_FALSE;
    }
    // Id 1 asks the virtual GetValuePartRole, so a check cell reports a check button here without
    // its own get_accRole.
    return GridAnswerInt(role, GetValuePartRole());
}

LONG CKTGridItem::GetValuePartRole() const
{
    // Cells that offer a list are announced as combo boxes, others as text.
    return (m_dwFlags & kFlagList) != 0 ? ROLE_SYSTEM_COMBOBOX : ROLE_SYSTEM_TEXT;
}

HRESULT CKTGridItem::get_accState(VARIANT child, VARIANT* state)
{
    LONG id = 0;
    if (state == nullptr) return E_INVALIDARG;
    if (!GridChildId(child, id)) return GridBadChild(state);
    VariantInit(state);
    if (id > 1 || GetOwnerList() == nullptr) return S_FALSE;
    FillAccessibilityData(GetOwnerList(), AccRecord());
    int answer = AccRecord().m_bAccState;
    // Selection belongs to the cell, so the value part drops those two bits but keeps others such
    // as focused or read-only. In a disabled cell the part is just unavailable, whatever the
    // cell's state. The part's own state, such as checked, is added afterwards.
    if (id == 1) answer = m_bEnabled ? (answer & ~(STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_SELECTED)) : STATE_SYSTEM_UNAVAILABLE;
    return GridAnswerInt(state, answer | (id == 1 ? GetValuePartState() : 0));
}

HRESULT CKTGridItem::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_INVALIDARG;
    *left = *top = *width = *height = 0;
    // The cell and its value part have the same rectangle, so the id is tested only for its type.
    if (child.vt != VT_I4 || GetOwnerList() == nullptr) return S_FALSE;
    FillAccessibilityData(GetOwnerList(), AccRecord());
    return GridAnswerLocation(AccRecord().m_rectAccLocation, left, top, width, height);
}

HRESULT CKTGridItem::accHitTest(long left, long top, VARIANT* child)
{
    if (child == nullptr) return E_INVALIDARG;
    VariantInit(child);
    CKTGridCtrl* grid = GetOwnerList();
    if (grid == nullptr || grid->GetSafeHwnd() == nullptr) return S_FALSE;
    CPoint point(left, top);
    grid->ScreenToClient(&point);
    // A point off the cell answers S_FALSE with an empty variant. A point on it always answers 1,
    // the value part, which fills the cell.
    if (HitTest(point) == nullptr) return S_FALSE;
    FillAccessibilityData(grid, AccRecord());
    return GridAnswerInt(child, 1);
}

// ---- a check cell ----

LONG CKTGridCheckItem::GetValuePartRole() const
{
    return ROLE_SYSTEM_CHECKBUTTON;
}

int CKTGridCheckItem::GetValuePartState() const
{
    const int state = GetCheckState();
    // Added to the value part's state by CKTGridItem::get_accState; the cell itself does not
    // report it.
    return state == 1 ? STATE_SYSTEM_CHECKED : state == 2 ? STATE_SYSTEM_MIXED : 0;
}

HRESULT CKTGridCheckItem::get_accName(VARIANT child, BSTR* name)
{
    // The caption names only the check box. The cell keeps its usual name, and a box without a
    // caption falls back to that name too.
    if (child.vt == VT_I4 && child.lVal == 1 && !m_strCaption.IsEmpty()) {
        if (name == nullptr) return E_INVALIDARG;
        return KTAccessibleText(m_strCaption, name);
    }
    return CKTGridItem::get_accName(child, name);
}

HRESULT CKTGridCheckItem::get_accDefaultAction(VARIANT child, BSTR* action)
{
    if (child.vt == VT_I4 && child.lVal == 1) {
        if (action == nullptr) return E_INVALIDARG;
        return KTAccessibleText("Toggle", action);
    }
    return CKTGridItem::get_accDefaultAction(child, action);
}

HRESULT CKTGridCheckItem::accDoDefaultAction(VARIANT child)
{
    // S_FALSE reports that Toggle returned false. Calls for the cell itself go to the base class.
    if (child.vt == VT_I4 && child.lVal == 1) return Toggle() ? S_OK : S_FALSE;
    return CKTGridItem::accDoDefaultAction(child);
}
