// The caption bar's accessible elements: its button, its close box and its
// hyperlinks, numbered in that order among those present.
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/panes/KTCaptionBar.h"

namespace {

// Answers accessibility queries about the parts a caption bar draws inside its own window.
// get_accChildCount gives the parts present consecutive child ids and stores the fixed element
// number behind each id in m_mapChildIds. The other methods turn an id back into that number
// through ElementOf, where 0 stands for the bar itself or an id not in the map. A count therefore
// has to come before queries about children, and again after the parts change; accHitTest takes
// one itself. Link rects are recorded by OnDrawText, so a link is counted only after it has been
// drawn.
constexpr int kButtonElement = 1;
constexpr int kCloseElement = 2;
// Links take this number and upwards, one each. It has to stay the highest of the three, because
// the methods below recognise a link by a plain >= test.
constexpr int kFirstLinkElement = 3;
constexpr long kRoleLink = 30, kRolePushButton = 43, kRoleDropDown = 56;
// The pressed value 0xC already contains the focused bit 0x4, so a pressed button or close box is
// reported as focused too.
constexpr long kStateFocusable = 0x100000, kStateUnavailable = 0x1, kStatePressed = 0xC, kStateFocused = 0x4;
constexpr long kStateHotTracked = 0x80;

HRESULT IntAnswer(long value, VARIANT* out)
{
    if (out == nullptr) return E_INVALIDARG;
    out->vt = VT_I4;
    out->lVal = value;
    return S_OK;
}

}  // namespace

// Ids are handed out without gaps, so the same part can have another id later. With no button, a
// close box and two links, ids 1, 2 and 3 map to elements 2, 3 and 4, and the count is 3.
HRESULT CKTCaptionBar::get_accChildCount(long* count)
{
    if (count == nullptr) return E_INVALIDARG;
    m_mapChildIds.RemoveAll();
    int next = 1;
    // The button needs a command id as well as a rect. RecalcLayout empties the rect when the bar
    // is too narrow, which also takes the button out of the numbering.
    if (m_uiBtnID != 0 && !m_rectButton.IsRectEmpty()) m_mapChildIds.SetAt(next++, kButtonElement);
    if (!m_rectClose.IsRectEmpty()) m_mapChildIds.SetAt(next++, kCloseElement);
    for (int link = 0; link < m_arLinkRects.GetSize(); ++link) m_mapChildIds.SetAt(next++, kFirstLinkElement + link);
    *count = next - 1;
    return S_OK;
}

int CKTCaptionBar::ElementOf(const VARIANT& child) const
{
    LONG id = 0;
    if (!KTChildId(child, id) || id <= 0) return 0;
    int element = 0;
    return m_mapChildIds.Lookup(int(id), element) ? element : 0;
}

CRect CKTCaptionBar::ElementRect(int element) const
{
    if (element == kButtonElement) return m_rectButton;
    if (element == kCloseElement) return m_rectClose;
    // A layout clears the link rects, so a link id from an earlier count may point past the array.
    // It then gets an empty rect.
    const int link = element - kFirstLinkElement;
    return link >= 0 && link < m_arLinkRects.GetSize() ? m_arLinkRects[link] : CRect();
}

HRESULT CKTCaptionBar::get_accName(VARIANT child, BSTR* name)
{
    const int element = ElementOf(child);
    if (element == kButtonElement) return KTAccessibleText(m_strBtnText, name);
    if (element == kCloseElement) return KTAccessibleText(CString("Close"), name);
    if (element >= kFirstLinkElement) return KTAccessibleText(HyperlinkText(element - kFirstLinkElement), name);
    return KTAccessibleText(CString("Caption Bar"), name);
}

HRESULT CKTCaptionBar::get_accValue(VARIANT child, BSTR* value)
{
    // Only the bar as a whole has a value, its message text.
    if (ElementOf(child) != 0) return S_FALSE;
    return KTAccessibleText(PlainText(m_strText), value);
}

HRESULT CKTCaptionBar::get_accDescription(VARIANT child, BSTR* description)
{
    const int element = ElementOf(child);
    if (element == kButtonElement) return KTAccessibleText(m_strButtonDescription, description);
    if (element == kCloseElement) return KTAccessibleText(CString("Close CaptionBar button"), description);
    return S_FALSE;
}

HRESULT CKTCaptionBar::get_accRole(VARIANT child, VARIANT* role)
{
    const int element = ElementOf(child);
    if (element == kButtonElement) return IntAnswer(m_bBtnHasDropDownArrow ? kRoleDropDown : kRolePushButton, role);
    if (element == kCloseElement) return IntAnswer(kRolePushButton, role);
    if (element >= kFirstLinkElement) return IntAnswer(kRoleLink, role);
    return CKTControlBar::get_accRole(child, role);
}

HRESULT CKTCaptionBar::get_accState(VARIANT child, VARIANT* state)
{
    const int element = ElementOf(child);
    long bits = 0;
    if (element == kButtonElement) {
        bits = kStateFocusable;
        if (!m_bBtnEnabled) bits |= kStateUnavailable;
        if (m_bIsBtnPressed || m_bIsBtnForcePressed) bits |= kStatePressed;
        if (m_bIsBtnHighlighted) bits |= kStateHotTracked;
    } else if (element == kCloseElement) {
        bits = kStateFocusable;
        if (m_bIsCloseBtnPressed) bits |= kStatePressed;
        if (m_bIsCloseBtnHighlighted) bits |= kStateHotTracked;
    } else if (element >= kFirstLinkElement) {
        const int link = element - kFirstLinkElement;
        bits = kStateFocusable;
        // A pressed link reports the focused bit alone, unlike the pressed button above.
        if (link == m_nPressedLink) bits |= kStateFocused;
        if (link == m_nHoverLink) bits |= kStateHotTracked;
    }
    return IntAnswer(bits, state);
}

HRESULT CKTCaptionBar::get_accDefaultAction(VARIANT child, BSTR* action)
{
    const int element = ElementOf(child);
    if (element == kButtonElement) return KTAccessibleText(CString(m_bBtnHasDropDownArrow ? "Open" : "Press"), action);
    if (element == kCloseElement) return KTAccessibleText(CString("Press"), action);
    if (element >= kFirstLinkElement) return KTAccessibleText(CString("Jump"), action);
    return S_FALSE;
}

HRESULT CKTCaptionBar::accDoDefaultAction(VARIANT child)
{
    const int element = ElementOf(child);
    if (element == kButtonElement) {
        SendToOwner(WM_COMMAND, m_uiBtnID, 0);
    } else if (element == kCloseElement) {
        CloseBar();
    } else if (element >= kFirstLinkElement) {
        // The owner gets the link's zero-based number, so element 4 is sent as link 1, with the
        // bar itself as the second parameter.
        SendToOwner(VIVI_ON_CLICK_CAPTIONBAR_HYPERLINK, WPARAM(element - kFirstLinkElement),
                    reinterpret_cast<LPARAM>(this));
    } else {
        return S_FALSE;
    }
    return S_OK;
}

HRESULT CKTCaptionBar::accHitTest(long left, long top, VARIANT* child)
{
    if (child == nullptr) return E_INVALIDARG;
    long count = 0;
    // Renumbers the parts first, so the id returned belongs to the current map. Where rects
    // overlap, the lowest id wins.
    get_accChildCount(&count);
    CPoint point(left, top);
    // The stored rects are in client coordinates, while the caller passes a screen point.
    ScreenToClient(&point);
    for (long id = 1; id <= count; ++id) {
        int element = 0;
        if (m_mapChildIds.Lookup(int(id), element) && ElementRect(element).PtInRect(point)) return IntAnswer(id, child);
    }
    CRect client;
    GetClientRect(client);
    if (!client.PtInRect(point)) {
        child->vt = VT_EMPTY;
        return S_FALSE;
    }
    return IntAnswer(CHILDID_SELF, child);
}

HRESULT CKTCaptionBar::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_INVALIDARG;
    const int element = ElementOf(child);
    CRect rect;
    // An id that is not in the map also lands here and gets the whole client area.
    if (element == 0)
        GetClientRect(rect);
    else
        rect = ElementRect(element);
    ClientToScreen(rect);
    *left = rect.left;
    *top = rect.top;
    *width = rect.Width();
    *height = rect.Height();
    return S_OK;
}
