// The themed list box's tooltips (one tool per visible entry with a tooltip
// text) and its accessible children: one per caption, separator and entry,
// and in pin mode a pin button after each entry.
#include <algorithm>
#include <string>

#include "toolkit/controls/KTListBox.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTToolTipCtrl.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/core/KTAccessibility.h"

namespace {

// Builds the list's tooltips and answers accessibility requests about its rows. UpdateTooltips
// registers the visible rows that have a text as callback tools, and AnswerTooltip supplies that
// text when the tooltip asks for it. The accessible side rests on one numbering: ids run from 1
// down the list, a row takes one, and in pin mode a regular entry takes the next one too, for its
// pin. ChildCount, MapChild and ChildIdOf each walk the list by that rule, so a change to one must
// be made in all three. An id that MapChild cannot place is left to the base class.
enum ChildKind { kPinButton = 1, kEntry = 2, kCaption = 3, kSeparator = 4 };

// The answer buffer lives as long as the program: the tooltip reads it after the call.
CString& TooltipBuffer()
{
    // Allocated once and not deleted, so no destructor at program exit can take the text away from
    // a tooltip that still points to it.
    static CString* buffer = new CString;
    return *buffer;
}

}  // namespace

CRect CKTListBox::EntryRect(int index) const
{
    CRect rect;
    if (GetItemRect(index, rect) == LB_ERR) rect.SetRectEmpty();
    return rect;
}

// Throws the old tooltip away and registers the rows again from the top index, because each tool
// holds a fixed rectangle that is wrong once rows move.
void CKTListBox::UpdateTooltips()
{
    if (GetSafeHwnd() == nullptr) return;
    if (m_pToolTip != nullptr) CKTTooltipManager::DeleteTooltip(m_pToolTip);
    if (!CKTTooltipManager::CreateTooltipOfType(m_pToolTip, this, kTooltipType) || m_pToolTip == nullptr) return;
    CRect client;
    GetClientRect(client);
    for (int index = GetTopIndex(); index < GetCount(); ++index) {
        CRect rect = EntryRect(index);
        // Multi-column lists fill towards the right and others downwards, so the first row past
        // that edge ends the walk.
        if (rect.IsRectEmpty() || (m_bMultiColumn ? rect.left >= client.right : rect.top >= client.bottom)) break;
        if (GetTooltipText(index) == nullptr) continue;
        // The pin's area is left out of the tool, so the entry's text does not appear while the
        // mouse is on the pin.
        if (m_bPinsEnabled && !IsCaptionItem(index)) rect.right -= PinAreaWidth();
        // The id is the index plus one, since AnswerTooltip refuses id 0: entry 0 is registered as
        // 1 and mapped back there.
        m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACKA, rect, UINT_PTR(index + 1));
    }
}

BOOL CKTListBox::AnswerTooltip(LPARAM lParam)
{
    auto* display = reinterpret_cast<NMTTDISPINFOA*>(lParam);
    // No text is given while a drag has an insert position.
    if (GetDragInsertIndex() >= 0 || display->hdr.idFrom == 0) return FALSE;
    const int index = int(display->hdr.idFrom) - 1;
    LPCSTR text = GetTooltipText(index);
    if (text == nullptr) return FALSE;
    // The buffer is shared by all lists, and each answer overwrites the one before.
    TooltipBuffer() = text;
    display->lpszText = const_cast<LPSTR>(TooltipBuffer().GetString());
    if (auto* tip = dynamic_cast<CKTToolTipCtrl*>(m_pToolTip)) {
        LPCSTR description = GetTooltipDescription(index);
        // Set even when there is no description, or the one of the entry shown before would
        // remain.
        tip->SetDescription(description != nullptr ? CString(description) : CString());
    }
    return TRUE;
}

// ---------------------------------------------------------------- accessibility

long CKTListBox::ChildCount() const
{
    long count = 0;
    for (int i = 0; i < GetCount(); ++i) count += (m_bPinsEnabled && !IsCaptionItem(i)) ? 2 : 1;
    return count;
}

// Turns an id back into a row and its kind. With pins on and the rows caption, entry, entry, the
// caption is 1, the first entry 2 and its pin 3, the second entry 4 and its pin 5; id 3 gives
// index 1 and kPinButton.
BOOL CKTListBox::MapChild(long child, int& index, int& kind) const
{
    if (child <= 0) return FALSE;
    long id = 0;
    for (int i = 0; i < GetCount(); ++i) {
        const bool caption = IsCaptionItem(i) != FALSE;
        if (++id == child) {
            index = i;
            kind = caption ? (IsSeparatorItem(i) ? kSeparator : kCaption) : kEntry;
            return TRUE;
        }
        if (!caption && m_bPinsEnabled && ++id == child) {
            index = i;
            kind = kPinButton;
            return TRUE;
        }
    }
    return FALSE;
}

long CKTListBox::ChildIdOf(int index, int kind) const
{
    long id = 0;
    for (int i = 0; i < GetCount() && i <= index; ++i) {
        const bool caption = IsCaptionItem(i) != FALSE;
        ++id;
        // Only kPinButton changes the result; any other kind gives the row's own id, so callers
        // need not tell captions from entries. For entry 1 in a list that starts with a caption,
        // the row is 2 and its pin 3.
        if (i == index) return kind == kPinButton && !caption && m_bPinsEnabled ? id + 1 : id;
        if (!caption && m_bPinsEnabled) ++id;
    }
    return 0;
}

HRESULT CKTListBox::get_accChildCount(long* count)
{
    if (count == nullptr) return E_INVALIDARG;
    *count = ChildCount();
    return S_OK;
}

HRESULT CKTListBox::get_accName(VARIANT child, BSTR* name)
{
    int index = 0, kind = 0;
    // Without pins an id is simply the index plus one and the base class answers. Pin mode shifts
    // the ids, so they must be mapped here. Id 0, the list itself, fails in MapChild and goes to
    // the base as well.
    if (!m_bPinsEnabled || child.vt != VT_I4 || !MapChild(child.lVal, index, kind)) return Base::get_accName(child, name);
    CString text;
    // Without LBS_HASSTRINGS the list stores no text to read, so the name stays empty apart from
    // the fixed words below.
    if (GetStyle() & LBS_HASSTRINGS) GetText(index, text);
    if (kind == kPinButton) text = "pin button " + text;
    else if (kind == kSeparator) text = "Separator";
    return KTAccessibleText(text, name);
}

HRESULT CKTListBox::get_accRole(VARIANT child, VARIANT* role)
{
    int index = 0, kind = 0;
    if (role == nullptr || child.vt != VT_I4 || !MapChild(child.lVal, index, kind)) return Base::get_accRole(child, role);
    role->vt = VT_I4;
    role->lVal = kind == kPinButton ? ROLE_SYSTEM_PUSHBUTTON
                 : kind == kEntry   ? ROLE_SYSTEM_LISTITEM
                 : kind == kCaption ? ROLE_SYSTEM_STATICTEXT
                                    : ROLE_SYSTEM_SEPARATOR;
    return S_OK;
}

HRESULT CKTListBox::get_accState(VARIANT child, VARIANT* state)
{
    int index = 0, kind = 0;
    if (!m_bPinsEnabled || state == nullptr || child.vt != VT_I4 || !MapChild(child.lVal, index, kind)) {
        return Base::get_accState(child, state);
    }
    long value = 0;
    if (!IsItemEnabled(index)) value |= STATE_SYSTEM_UNAVAILABLE;
    if (kind == kPinButton) {
        value |= STATE_SYSTEM_FOCUSABLE;
        // The focused state follows the hot row and hot pin kept by the mouse handlers, not the
        // selection.
        if (m_bPinHot && m_nHotItem == index) value |= STATE_SYSTEM_FOCUSED;
        if (IsItemPinned(index)) value |= STATE_SYSTEM_PRESSED;
    } else if (kind == kEntry) {
        value |= STATE_SYSTEM_FOCUSABLE;
        if (m_nHotItem == index) value |= STATE_SYSTEM_FOCUSED;
    }
    state->vt = VT_I4;
    state->lVal = value;
    return S_OK;
}

HRESULT CKTListBox::get_accDefaultAction(VARIANT child, BSTR* action)
{
    int index = 0, kind = 0;
    if (action == nullptr || child.vt != VT_I4 || !MapChild(child.lVal, index, kind)) {
        return Base::get_accDefaultAction(child, action);
    }
    const CString text = kind == kPinButton ? "Click" : kind == kEntry ? "Double-Click" : "";
    const HRESULT result = KTAccessibleText(text, action);
    // Captions and separators have no action; the caller still gets S_OK with an allocated empty
    // string, which it must free.
    if (result == S_FALSE) *action = SysAllocString(u"");
    return S_OK;
}

HRESULT CKTListBox::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    int index = 0, kind = 0;
    if (!m_bPinsEnabled || child.vt != VT_I4 || !MapChild(child.lVal, index, kind) || left == nullptr ||
        top == nullptr || width == nullptr || height == nullptr) {
        return Base::accLocation(left, top, width, height, child);
    }
    CRect rect = EntryRect(index);
    // Pin and entry split the row between them without overlap, while captions and separators keep
    // the full width.
    if (kind == kPinButton) rect.left = rect.right - PinAreaWidth();
    else if (kind == kEntry) rect.right -= PinAreaWidth();
    ClientToScreen(rect);
    *left = rect.left;
    *top = rect.top;
    *width = rect.Width();
    *height = rect.Height();
    return S_OK;
}

HRESULT CKTListBox::accDoDefaultAction(VARIANT child)
{
    int index = 0, kind = 0;
    if (child.vt != VT_I4 || !MapChild(child.lVal, index, kind)) return Base::accDoDefaultAction(child);
    // A disabled row reports success but does nothing. Enabled ones go through the same two
    // virtual methods as a mouse click in OnLButtonUp.
    if (!IsItemEnabled(index)) return S_OK;
    if (kind == kPinButton) OnClickPin(index);
    else if (kind == kEntry) OnActivateItem(index);
    return S_OK;
}

HRESULT CKTListBox::accHitTest(long left, long top, VARIANT* child)
{
    if (!m_bPinsEnabled || child == nullptr || GetSafeHwnd() == nullptr) return Base::accHitTest(left, top, child);
    CPoint point(left, top);
    ScreenToClient(&point);
    CRect client;
    GetClientRect(client);
    if (!client.PtInRect(point)) return Base::accHitTest(left, top, child);
    for (int index = std::max(GetTopIndex() - 1, 0); index < GetCount(); ++index) {
        const CRect rect = EntryRect(index);
        if (rect.IsRectEmpty() || rect.top >= client.bottom) break;
        if (!rect.PtInRect(point)) continue;
        // With a row ending at 200 and a pin area 20 wide, x from 180 on belongs to the pin.
        const bool onPin = !IsCaptionItem(index) && point.x >= rect.right - PinAreaWidth();
        child->vt = VT_I4;
        child->lVal = ChildIdOf(index, onPin ? kPinButton : kEntry);
        return S_OK;
    }
    // Inside the list but on no entry: the list itself.
    child->vt = VT_I4;
    child->lVal = CHILDID_SELF;
    return S_OK;
}
