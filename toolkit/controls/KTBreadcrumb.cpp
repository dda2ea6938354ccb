/*
 * Wraps the breadcrumb's messages in typed calls: each is sent to the control's own window, where
 * WindowProc passes it to the implementation object. Notifications come back through the parent
 * into OnChildNotify and fan out to the virtual hooks. Paths are delimited texts, built by
 * climbing from an item to the root and resolved by searching sub-items from the root down; the
 * in-place editor is filled by the first and read back through the second. The first message
 * creates the implementation and WM_NCDESTROY detaches it, so the typed calls need a live window.
 */
#include "toolkit/controls/KTBreadcrumb.h"

#include <cctype>

#include "platform/afxwin/WindowEnd.h"
#include "toolkit/controls/KTBreadcrumbImpl.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTWindowClass.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

IMPLEMENT_DYNAMIC(CKTBreadcrumb, CEdit)

namespace {

// Leaves out WS_VISIBLE: StartInplaceEdit shows the editor only after its font, text and selection
// are set.
constexpr DWORD kCrumbEditStyle = WS_CHILD | ES_AUTOHSCROLL | ES_WANTRETURN;  // 0x40001080
// Bit 0x1000 is ES_WANTRETURN on a plain edit and BCCS_WANTALLKEYS here, so it carries over; edit
// styles outside the mask are dropped.
constexpr DWORD kCrumbSubclassedStyles = 0x58831000;  // child, visible, disabled, border, group, tab stop, 0x1000
constexpr long kCrumbAccessibleRole = 22;
// Building and splitting paths must use the same quote.
constexpr char kCrumbQuote = '"';

// Fields outside the mask stay zero, so a first text query carries a null buffer of size 0.
BREADCRUMBITEMINFO CrumbInfoFor(UINT mask)
{
    BREADCRUMBITEMINFO info{};
    info.mask = mask;
    return info;
}

}  // namespace

// Copies the default once; after that the flag changes through VIVI_ONSETCONTROLVMMODE.
CKTBreadcrumb::CKTBreadcrumb() : m_bVisualManagerStyle(CKTWnd::s_defaultVisualManagerMode)
{
    if (globalData.bAccessibility) EnableActiveAccessibility();
}

CKTBreadcrumb::~CKTBreadcrumb()
{
    // The window has to go while this class's part of the object still exists, since its last
    // messages run through WindowProc. Virtual calls made from here no longer reach overrides in
    // derived classes.
    AfxDestroyWindowInDestructor(this);
    delete m_pInplaceEdit;
}

// ---------------------------------------------------------------- typed operations

BOOL CKTBreadcrumb::SetItemText(HBREADCRUMBITEM item, LPCSTR text)
{
    // The record has one writable text field for both setting and getting, hence the cast.
    BREADCRUMBITEMINFO info = CrumbInfoFor(BCCIF_TEXT);
    info.pszText = const_cast<LPSTR>(text);
    return BOOL(SendMessage(BCCM_SETITEM, WPARAM(item), LPARAM(&info)));
}

// Asks twice: the first call has no buffer and learns the needed size from cchTextMax, the second
// fills a buffer of that size. A size below 2 has no room for a character beside the terminator
// and counts as empty text.
CString CKTBreadcrumb::GetItemText(HBREADCRUMBITEM item) const
{
    BREADCRUMBITEMINFO info = CrumbInfoFor(BCCIF_TEXT);
    if (::SendMessage(GetSafeHwnd(), BCCM_GETITEM, WPARAM(item), LPARAM(&info)) == 0 || info.cchTextMax < 2)
        return CString();
    CString text;
    info.pszText = text.GetBuffer(info.cchTextMax);
    ::SendMessage(GetSafeHwnd(), BCCM_GETITEM, WPARAM(item), LPARAM(&info));
    // Sets the string's length from the terminator; the buffer pointer must not be used
    // afterwards.
    text.ReleaseBuffer();
    return text;
}

HBREADCRUMBITEM CKTBreadcrumb::GetParentItem(HBREADCRUMBITEM item) const
{
    BREADCRUMBITEMINFO info = CrumbInfoFor(BCCIF_PARENT);
    // Null means either no parent or a failed query; the climb in BuildPathByTexts ends on both.
    return ::SendMessage(GetSafeHwnd(), BCCM_GETITEM, WPARAM(item), LPARAM(&info)) != 0 ? info.hParent : nullptr;
}

BOOL CKTBreadcrumb::HasDynamicSubItems(HBREADCRUMBITEM item) const
{
    BREADCRUMBITEMINFO info = CrumbInfoFor(BCCIF_DYNAMIC);
    return ::SendMessage(GetSafeHwnd(), BCCM_GETITEM, WPARAM(item), LPARAM(&info)) != 0 && info.bDynamic;
}

LPARAM CKTBreadcrumb::GetItemData(HBREADCRUMBITEM item) const
{
    BREADCRUMBITEMINFO info = CrumbInfoFor(BCCIF_PARAM);
    // A result of 0 can be the stored value or a failed query.
    return ::SendMessage(GetSafeHwnd(), BCCM_GETITEM, WPARAM(item), LPARAM(&info)) != 0 ? info.lParam : 0;
}

BOOL CKTBreadcrumb::DeleteItem(HBREADCRUMBITEM item)
{
    return BOOL(SendMessage(BCCM_DELETEITEM, 0, LPARAM(item)));
}

int CKTBreadcrumb::GetSubItemCount(HBREADCRUMBITEM item) const
{
    return int(::SendMessage(GetSafeHwnd(), BCCM_GETSUBITEMCOUNT, 0, LPARAM(item)));
}

HBREADCRUMBITEM CKTBreadcrumb::GetSubItem(HBREADCRUMBITEM item, int index) const
{
    // The index takes wParam and the item lParam, whereas BCCM_GETITEM expects the item in wParam.
    return HBREADCRUMBITEM(::SendMessage(GetSafeHwnd(), BCCM_GETSUBITEM, WPARAM(index), LPARAM(item)));
}

HBREADCRUMBITEM CKTBreadcrumb::GetRootItem() const
{
    return HBREADCRUMBITEM(::SendMessage(GetSafeHwnd(), BCCM_GETROOTITEM, 0, 0));
}

HBREADCRUMBITEM CKTBreadcrumb::SelectItem(HBREADCRUMBITEM item)
{
    return HBREADCRUMBITEM(SendMessage(BCCM_SELECTITEM, 0, LPARAM(item)));
}

HBREADCRUMBITEM CKTBreadcrumb::GetSelectedItem() const
{
    return HBREADCRUMBITEM(::SendMessage(GetSafeHwnd(), BCCM_GETSELECTEDITEM, 0, 0));
}

COLORREF CKTBreadcrumb::GetBackColor() const
{
    return COLORREF(::SendMessage(GetSafeHwnd(), BCCM_GETBKCOLOR, 0, 0));
}

HIMAGELIST CKTBreadcrumb::GetImageList() const
{
    return HIMAGELIST(::SendMessage(GetSafeHwnd(), BCCM_GETIMAGELIST, 0, 0));
}

CSize CKTBreadcrumb::GetImageSize() const
{
    const HIMAGELIST images = GetImageList();
    int cx = 0, cy = 0;
    // A list without images reports no size, even if it was created with icon dimensions.
    if (images == nullptr || ::ImageList_GetImageCount(images) == 0 || !::ImageList_GetIconSize(images, &cx, &cy))
        return CSize(0, 0);
    return CSize(cx, cy);
}

HBREADCRUMBITEM CKTBreadcrumb::FindSubItem(HBREADCRUMBITEM item, LPCSTR text) const
{
    const int count = GetSubItemCount(item);
    for (int i = 0; i < count; ++i) {
        const HBREADCRUMBITEM sub = GetSubItem(item, i);
        // Goes through the virtual GetItemText, so an override also changes what matches. Each
        // candidate costs up to three messages.
        if (GetItemText(sub).CompareNoCase(text) == 0) return sub;
    }
    return nullptr;
}

CString CKTBreadcrumb::GetItemPath(char delimiter) const { return BuildItemPath(GetSelectedItem(), delimiter); }

BOOL CKTBreadcrumb::SelectRelativePath(const CString& text, char delimiter)
{
    const HBREADCRUMBITEM selected = GetSelectedItem();
    if (selected == nullptr) return FALSE;
    // Nothing to append: the current selection stands and counts as success.
    if (text.IsEmpty()) return TRUE;
    // Uses the base path rules directly, so overrides of SelectPath and BuildItemPath are not
    // consulted.
    return SelectPathByTexts(BuildPathByTexts(selected, delimiter) + text, delimiter);
}

BOOL CKTBreadcrumb::DeleteSubItems(HBREADCRUMBITEM item)
{
    if (item == nullptr || !HasDynamicSubItems(item)) return FALSE;
    // Takes index 0 each time because the count shrinks with every deletion. A refused deletion
    // ends the loop, which could otherwise spin forever; sub-items deleted before it stay deleted
    // and no reload is requested.
    for (HBREADCRUMBITEM sub; GetSubItemCount(item) > 0;) {
        sub = GetSubItem(item, 0);
        if (!DeleteItem(sub)) return FALSE;
    }
    OnLoadSubItems(item);
    return TRUE;
}

// ---------------------------------------------------------------- paths

CString CKTBreadcrumb::BuildPathByTexts(HBREADCRUMBITEM item, char delimiter) const
{
    CString path;
    const HBREADCRUMBITEM root = GetRootItem();
    // Climbs from the item to the root, so the texts arrive deepest first. A null item gives an
    // empty path.
    for (HBREADCRUMBITEM walk = item; walk != nullptr; walk = GetParentItem(walk)) {
        const CString text = GetItemText(walk);
        // A root without text adds nothing; the path then starts at one of its sub-items, which
        // SelectPathByTexts also accepts as a first part.
        if (walk == root && text.IsEmpty()) break;
        globalUtils.AddDelimitedItem(path, text, TRUE, delimiter, kCrumbQuote);
        if (walk == root) break;
    }
    return path;
}

BOOL CKTBreadcrumb::SelectPathByTexts(const CString& path, char delimiter)
{
    const char separators[2] = {delimiter, '\0'};
    int position = 0;
    CString part;
    globalUtils.NextDelimitedItem(part, path, separators, position, kCrumbQuote);
    if (part.IsEmpty()) return FALSE;
    const HBREADCRUMBITEM root = GetRootItem();
    // The root may be named or left out: under a root "PC", both "PC\C" and "C" lead to the
    // sub-item C.
    HBREADCRUMBITEM current = GetItemText(root) == part ? root : FindSubItem(root, part);
    if (current == nullptr) return FALSE;
    // Every part is consumed at most once: the walk is bounded by the path.
    while (position >= 0 && position < path.GetLength()) {
        globalUtils.NextDelimitedItem(part, path, separators, position, kCrumbQuote);
        // While the walk is still on the root, a part repeating the root's text stays there, so
        // "PC\PC\C" also ends at C.
        if (current == root && GetItemText(root) == part) {
            SelectItem(root);
            continue;
        }
        const HBREADCRUMBITEM next = FindSubItem(current, part);
        // An unknown part ends the walk but keeps what was reached: "PC\C\Nope" selects C and
        // returns TRUE. Only a first part that is empty or unmatched gives FALSE.
        if (next == nullptr) break;
        current = next;
    }
    SelectItem(current);
    return TRUE;
}

BOOL CKTBreadcrumb::SelectPath(const CString& path, char delimiter) { return SelectPathByTexts(path, delimiter); }

CString CKTBreadcrumb::BuildItemPath(HBREADCRUMBITEM item, char delimiter) const
{
    return BuildPathByTexts(item, delimiter);
}

void CKTBreadcrumb::DrawItemImage(CDC* dc, int position, const CRect& rect)
{
    BREADCRUMB_DRAWIMAGE draw{};
    draw.hdc = dc != nullptr ? dc->GetSafeHdc() : nullptr;
    // Positions count from 1 and the record from 0, so position 3 is sent as 2.
    draw.iMenuItem = position - 1;
    draw.rect = rect;
    SendMessage(BCCM_DRAWMENUIMAGE, 0, LPARAM(&draw));
}

BOOL CKTBreadcrumb::OnDrawMenuImage(CDC* dc, const CKTToolbarMenuButton& button, const CRect& rect)
{
    if (dc == nullptr || GetSafeHwnd() == nullptr) return FALSE;
    BREADCRUMB_DRAWIMAGE draw{};
    draw.hdc = dc->GetSafeHdc();
    // The button's command id is the one-based position, so id 1 becomes entry 0.
    draw.iMenuItem = int(button.m_nID) - 1;
    draw.rect = rect;
    return SendMessage(BCCM_DRAWMENUIMAGE, 0, LPARAM(&draw)) != 0;
}

// ---------------------------------------------------------------- creation

BOOL CKTBreadcrumb::Create(const RECT& rect, CWnd* parent, UINT id, DWORD style, DWORD exStyle)
{
    // Tells PreSubclassWindow that the window is being created, not taken over. Otherwise it would
    // mask the caller's styles and lose bits such as BCCS_SHOWROOT.
    m_bCreating = TRUE;
    // The window gets the toolkit's own window class, not the system edit class, although the C++
    // base is CEdit.
    const BOOL created = CWnd::CreateEx(exStyle, RegisterToolkitWindowClass("DAVIBreadcrumb"), "", style, rect,
                                        parent, id);
    m_bCreating = FALSE;
    return created;
}

void CKTBreadcrumb::PreSubclassWindow()
{
    CEdit::PreSubclassWindow();
    if (m_bCreating) return;
    CKTGlobalUtils::QueryWindowFont(GetSafeHwnd(), m_hFont, FALSE);
    const DWORD style = GetStyle();
    DWORD kept = style & kCrumbSubclassedStyles;
    // ES_READONLY and BCCS_SHOWROOT share the value 0x0800, so the bit is read from the old style
    // and not carried over. For example, 0x50010080 becomes 0x50014000 (editable), while the
    // read-only 0x50010880 becomes 0x50010000.
    if ((style & ES_READONLY) == 0) kept |= BCCS_EDITABLE;
    ::SetWindowLong(GetSafeHwnd(), GWL_STYLE, LONG(kept));
    // A style changed by SetWindowLong affects the frame only after SWP_FRAMECHANGED; the other
    // flags leave position, size, order and activation alone.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

LRESULT CKTBreadcrumb::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pImpl == nullptr) {
        // A window in its last message gets no new implementation.
        if (message == WM_NCDESTROY) return CEdit::WindowProc(message, wParam, lParam);
        m_pImpl = CKTBreadcrumbImpl::Create(this);
        // The member is already set, so messages the hook sends to build its root reach the
        // implementation instead of creating another.
        OnInitRoot();
        // The message that caused the creation goes on to the implementation only if it belongs to
        // the control's own range; others go straight to the base.
        if (!IsBreadcrumbMessage(message)) return CEdit::WindowProc(message, wParam, lParam);
    }
    switch (message) {
    case WM_DESTROY:
        DestroyInplaceEdit();
        // The handle is only forgotten, not deleted.
        m_hFont = nullptr;
        break;
    case WM_SETCURSOR:
        // With the editor open, the cursor is left to the normal handling below.
        if (m_pInplaceEdit == nullptr) {
            ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
            return TRUE;
        }
        break;
    // Swallowed, so a subclassed edit does not show its standard menu.
    case WM_CONTEXTMENU: return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == kInplaceEditId && HIWORD(wParam) == EN_KILLFOCUS) {
            // Losing the focus discards the typed text; only Return applies it.
            DestroyInplaceEdit();
            return 0;
        }
        break;
    default:
        if (message == VIVI_ONSETCONTROLAERO) {
            // CreateInplaceEdit copies this flag and the visual manager flag into the next editor.
            m_bOnGlass = BOOL(wParam);
            return 0;
        }
        if (message == VIVI_ONSETCONTROLVMMODE) {
            m_bVisualManagerStyle = BOOL(wParam);
            return 0;
        }
        if (message == VIVI_ROUNDED_CORNERS_ALLOWED) return 0;
        break;
    }
    BOOL handled = FALSE;
    // The local copy still carries the pointer into HandleMessage when WM_NCDESTROY clears the
    // member.
    CKTBreadcrumbImpl* impl = m_pImpl;
    if (message == WM_NCDESTROY) m_pImpl = nullptr;  // the implementation goes with this message
    const LRESULT result = CKTBreadcrumbImpl::HandleMessage(impl, message, wParam, lParam, &handled);
    if (handled) return result;
    return CEdit::WindowProc(message, wParam, lParam);
}

BOOL CKTBreadcrumb::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_NOTIFY && lParam != 0) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // Notifications from other windows go to the base.
        if (header->hwndFrom == GetSafeHwnd()) return OnNotifyFromImpl(header, result);
    }
    return CEdit::OnChildNotify(message, wParam, lParam, result);
}

// TRUE ends the handling here; FALSE lets the notification go on to the parent.
BOOL CKTBreadcrumb::OnNotifyFromImpl(const NMHDR* header, LRESULT* result)
{
    LRESULT ignored = 0;
    // Gives the cases below a valid target when the caller wants no result.
    if (result == nullptr) result = &ignored;
    switch (header->code) {
    case BCCN_SELCHANGED:
        OnSelectionChanged(GetSelectedItem());
        return FALSE;  // the parent sees it too
    case BCCN_INITROOT: OnInitRoot(); return TRUE;
    case BCCN_DYNAMICITEM:
        // The answer 1 tells the control that sub-items were supplied.
        OnLoadSubItems(reinterpret_cast<const BREADCRUMB_NMITEM*>(header)->hItem);
        *result = 1;
        return TRUE;
    case BCCN_BEGINEDIT: StartInplaceEdit(); return TRUE;
    case NM_CLICK:
    case NM_RCLICK: {
        const auto* click = reinterpret_cast<const BREADCRUMB_NMCLICK*>(header);
        if (header->code == NM_CLICK) OnClickNotify(CPoint(click->pt), click->uHitTest, click->hItem);
        else OnRightClickNotify(CPoint(click->pt), click->uHitTest, click->hItem);
        return TRUE;
    }
    case NM_RETURN: OnReturnNotify(); return TRUE;
    case NM_KEYDOWN: {
        const auto* key = reinterpret_cast<const NMKEY*>(header);
        // A key the hook declines is still offered to the parent.
        if (!OnKeyDownNotify(key->nVKey, key->uFlags)) return FALSE;
        *result = 1;
        return TRUE;
    }
    default: return FALSE;
    }
}

// ---------------------------------------------------------------- in-place edit

HFONT CKTBreadcrumb::EditFont()
{
    // Prefers the window's current font, then the one remembered from subclassing if its handle is
    // still valid, then the toolkit's choice for the window.
    if (const HFONT font = HFONT(SendMessage(WM_GETFONT))) return font;
    if (m_hFont != nullptr && CKTGlobalUtils::ValidateFontHandle(m_hFont)) return m_hFont;
    return globalUtils.GetWindowFont(GetSafeHwnd());
}

void CKTBreadcrumb::StartInplaceEdit()
{
    if (m_pInplaceEdit != nullptr) return;
    CRect rect;
    // No edit rectangle, no editing.
    if (SendMessage(BCCM_GETEDITRECT, 0, LPARAM(&rect)) == 0) return;
    const HFONT font = EditFont();
    {
        CClientDC dc(this);
        const HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), font);
        TEXTMETRIC metrics{};
        dc.GetTextMetrics(&metrics);
        ::SelectObject(dc.GetSafeHdc(), old);
        const int line = metrics.tmHeight + metrics.tmInternalLeading + 1;
        // Lowers only the top edge so that the text sits near the middle. With height 16, leading
        // 3 and a rectangle 30 high, line is 20 and the top moves down by (30 - 16 - 3 - 1) / 2 +
        // 1 = 6.
        if (line < rect.Height()) rect.top += (rect.Height() - metrics.tmHeight - metrics.tmInternalLeading - 1) / 2 + 1;
    }
    m_pInplaceEdit = CreateInplaceEdit(this, rect, kInplaceEditId);
    if (m_pInplaceEdit == nullptr) return;
    m_pInplaceEdit->SendMessage(WM_SETFONT, WPARAM(font), TRUE);
    // TranslateEditKey splits the text at the same backslash; change both together.
    m_pInplaceEdit->SetWindowText(GetItemPath('\\'));
    m_pInplaceEdit->SetSel(0, -1);
    m_pInplaceEdit->ShowWindow(SW_SHOW);
    m_pInplaceEdit->SetFocus();
}

CKTEdit* CKTBreadcrumb::CreateInplaceEdit(CWnd* parent, const CRect& rect, UINT id)
{
    auto* edit = new CKTEdit;
    // Set before Create so that the editor's first messages already see both flags.
    edit->m_bVisualManagerStyle = m_bVisualManagerStyle;
    edit->m_bOnGlass = m_bOnGlass;
    if (!edit->Create(kCrumbEditStyle, rect, parent, id)) {
        delete edit;
        return nullptr;
    }
    return edit;
}

// Counterpart of CreateInplaceEdit: an override that allocates differently must replace both.
void CKTBreadcrumb::DeleteInplaceEdit(CKTEdit* edit) { delete edit; }

void CKTBreadcrumb::DestroyInplaceEdit()
{
    if (m_pInplaceEdit == nullptr) return;
    CKTEdit* edit = m_pInplaceEdit;
    m_pInplaceEdit = nullptr;  // its losing the focus while it goes comes back here
    if (edit->GetSafeHwnd() != nullptr) edit->DestroyWindow();
    DeleteInplaceEdit(edit);
}

// Needs an open editor; PreTranslateMessage checks that the key was meant for it.
BOOL CKTBreadcrumb::TranslateEditKey(MSG* msg)
{
    if (CKTGlobalUtils::ProcessEditClipboardKeys(msg->hwnd, UINT(msg->wParam), TRUE)) return TRUE;
    if (msg->wParam == VK_RETURN) {
        CString text;
        m_pInplaceEdit->GetWindowText(text);
        // Refused text leaves the editor open, yet Return is consumed either way.
        if (ValidateInplaceEditText(text) && OnAcceptInplaceEditText(text)) {
            // The text is already copied, so the editor can close before the selection changes. It
            // stays closed even if the path is not found.
            DestroyInplaceEdit();
            SelectPath(text, '\\');
        }
        return TRUE;
    }
    if (msg->wParam == VK_ESCAPE) {
        DestroyInplaceEdit();
        SetFocus();
        return TRUE;
    }
    return FALSE;
}

BOOL CKTBreadcrumb::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN) {
        if (m_pInplaceEdit != nullptr) {
            if (msg->hwnd == m_pInplaceEdit->GetSafeHwnd() && TranslateEditKey(msg)) return TRUE;
        } else if (msg->hwnd == GetSafeHwnd() &&
                   (std::isalnum(int(msg->wParam & 0xFF)) != 0 || msg->wParam == VK_SPACE)) {
            // Delivered directly and then consumed, so the key is neither translated into a
            // character nor dispatched again.
            WindowProc(msg->message, msg->wParam, msg->lParam);
            return TRUE;
        }
    }
    return CEdit::PreTranslateMessage(msg);
}

// ---------------------------------------------------------------- accessibility

HRESULT CKTBreadcrumb::get_accName(VARIANT child, BSTR* name)
{
    // Only the control itself is described here; child ids and unusable arguments go to the base.
    if (name == nullptr || child.vt != VT_I4 || child.lVal != CHILDID_SELF) return CEdit::get_accName(child, name);
    return KTAccessibleText("Breadcrumb Control", name);
}

HRESULT CKTBreadcrumb::get_accRole(VARIANT child, VARIANT* role)
{
    if (role == nullptr || child.vt != VT_I4 || child.lVal != CHILDID_SELF) return CEdit::get_accRole(child, role);
    role->vt = VT_I4;
    role->lVal = kCrumbAccessibleRole;
    return S_OK;
}

HRESULT CKTBreadcrumb::get_accValue(VARIANT child, BSTR* value)
{
    if (value == nullptr || child.vt != VT_I4 || child.lVal != CHILDID_SELF) return CEdit::get_accValue(child, value);
    const HBREADCRUMBITEM selected = GetSelectedItem();
    // Without a selection there is no value, and the output is left unwritten.
    if (selected == nullptr) return S_FALSE;
    // Reports the selected item's own text, not its whole path.
    return KTAccessibleText(GetItemText(selected), value);
}
