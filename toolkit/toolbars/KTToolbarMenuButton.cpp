/*
 * Keeps a menu as a tree of owned child buttons and shows it in a popup window. The tree comes
 * from a menu handle, an archive or another button; on opening, CreateMenu turns it back into a
 * handle that OpenPopupMenu gives to a new popup, unless the popup already has buttons. Button and
 * popup point at each other, so whichever goes first must clear the other's pointer. OnClick
 * decides whether a click belongs to the menu or to the button's command, and a result of FALSE
 * leaves the click to the caller.
 */
#include "toolkit/toolbars/KTToolbarMenuButton.h"

#include <algorithm>

#include "platform/mfc/CArchiveException.h"
#include "toolkit/controls/KTDropDownList.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/toolbars/KTButtonArchive.h"
#include "toolkit/toolbars/KTDowncast.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTMenuItems.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTSearchResults.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"

IMPLEMENT_SERIAL(CKTToolbarMenuButton, CKTToolbarButton, 1)

namespace {

constexpr LPCSTR kSearchSeparator = " | ";

// Without a workspace there are no palette fields.
BOOL ArchiveHasPaletteFields(BOOL storing)
{
    int version = 0;
    // Writer and reader must reach the same answer for one archive, or the fields that follow are
    // read out of step.
    return KTButtonArchiveVersion(storing, version) && version >= CKTToolbarMenuButton::kPaletteFieldsVersion &&
           version != CKTToolbarMenuButton::kNoPaletteVersion;
}

void DeleteButtons(CObList& list)
{
    while (!list.IsEmpty()) delete list.RemoveHead();
}

// The items of an archive, all of them or none: a damaged list deletes
// what it read and passes the error on.
void ReadItems(CArchive& archive, CObList& items)
{
    try {
        const DWORD_PTR count = archive.ReadCount();
        for (DWORD_PTR i = 0; i < count; ++i) {
            CObject* object = archive.ReadObject(RUNTIME_CLASS(CKTToolbarButton));
            // A null object counts as damage, so the other methods may use the items without a
            // null check.
            if (object == nullptr) AfxThrowArchiveException(CArchiveException::badClass);
            items.AddTail(object);
        }
    } catch (CException*) {
        DeleteButtons(items);
        throw;
    }
}

}  // namespace

CKTToolbarMenuButton::CKTToolbarMenuButton() = default;

CKTToolbarMenuButton::CKTToolbarMenuButton(UINT command, HMENU menu, int image, LPCSTR text, BOOL userImage)
{
    Init(command, image, text, userImage);
    // While the constructor runs, GetRuntimeClass in NewItem answers with this class, so the items
    // made here are plain menu buttons even when a derived button is being built.
    CreateFromMenu(menu);
}

CKTToolbarMenuButton::~CKTToolbarMenuButton()
{
    // The popup can outlive the button, so it must forget its parent before the button's memory
    // goes.
    if (m_pPopupMenu != nullptr) m_pPopupMenu->SetParentButton(nullptr);
    RemoveAllItems();
}

void CKTToolbarMenuButton::Init(UINT command, int image, LPCSTR text, BOOL userImage)
{
    SetUserImageFlag(userImage);
    m_nID = command;
    SetImageIndex(image);
    m_strText = text != nullptr ? text : "";
}

CKTToolbarMenuButton* CKTToolbarMenuButton::NewItem() const
{
    // Sub-items take the class of the button that holds them, so a derived menu button gets
    // derived items. A class that cannot be created at run time, or is no menu button, falls back
    // to the plain one.
    CObject* object = GetRuntimeClass()->CreateObject();
    auto* item = DYNAMIC_DOWNCAST(CKTToolbarMenuButton, object);
    if (item == nullptr) {
        delete object;
        item = new CKTToolbarMenuButton;
    }
    return item;
}

void CKTToolbarMenuButton::RemoveAllItems() { DeleteButtons(m_listCommands); }

// ---- the menu ----

void CKTToolbarMenuButton::CreateFromMenu(HMENU menu)
{
    // The old items go even when the handle turns out null or invalid; the button is then left
    // with an empty menu.
    RemoveAllItems();
    if (menu == nullptr || !::IsMenu(menu)) return;
    const UINT defaultCommand = KTMenuDefaultCommand(menu);
    const int count = ::GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        KTMenuItem entry;
        if (!KTReadMenuItem(menu, position, entry)) continue;
        CKTToolbarMenuButton* item = NewItem();
        item->Init(entry.IsSeparator() ? 0 : entry.command, -1, entry.text, FALSE);
        if (entry.subMenu != nullptr) item->CreateFromMenu(entry.subMenu);
        // A default command of 0 means the menu has none; without the first test each separator,
        // whose command may be 0, could be marked as default.
        if (defaultCommand != 0 && entry.command == defaultCommand) item->m_bDefault = TRUE;
        UINT style = item->GetStyle();
        if (entry.IsSeparator()) style |= kSeparator;
        if (entry.IsColumnBreak()) style |= kMenuColumnBreak;
        if (entry.IsDisabled()) style |= kDisabled;
        if (entry.IsChecked()) {
            style |= kChecked;
            // The radio mark is taken over only from a checked entry; an unchecked one keeps the
            // button's initial value.
            item->m_bIsRadio = entry.IsRadio();
        }
        item->SetStyle(style);
        m_listCommands.AddTail(item);
    }
}

HMENU CKTToolbarMenuButton::CreateMenu() const
{
    const BOOL realCommand = m_nID != 0 && m_nID != kSubMenuCommand;
    // A null result means there is no menu to show. A button with command 100 and no items gets
    // null, while a pure sub-menu button or one marked menu-only gets a handle to an empty menu.
    if (m_listCommands.IsEmpty() && realCommand && !m_bMenuOnly) return nullptr;
    HMENU menu = ::CreatePopupMenu();
    if (menu == nullptr) return nullptr;
    UINT defaultCommand = 0;
    for (POSITION at = m_listCommands.GetHeadPosition(); at != nullptr;) {
        const auto* item = static_cast<const CKTToolbarButton*>(m_listCommands.GetNext(at));
        const auto* menuItem = DYNAMIC_DOWNCAST(CKTToolbarMenuButton, const_cast<CKTToolbarButton*>(item));
        BOOL appended = FALSE;
        // The command number alone makes a separator here; the separator style is not looked at.
        if (item->m_nID == 0) {
            appended = ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            UINT flags = 0;
            if (item->GetStyle() & kMenuColumnBreak) flags |= MF_MENUBREAK;
            if (item->GetStyle() & kDisabled) flags |= MF_DISABLED;
            if (item->GetStyle() & kChecked) flags |= MF_CHECKED;
            if (menuItem != nullptr && menuItem->m_bIsRadio) flags |= MFT_RADIOCHECK;
            // Tear-off items carry a different break flag from column breaks, which keeps the two
            // apart in the handle.
            if (menuItem != nullptr && menuItem->IsTearOffMenu()) flags |= MF_MENUBARBREAK;
            if (item->m_nID == kSubMenuCommand) {
                HMENU sub = item->CreateMenu();
                appended = sub != nullptr &&
                           ::AppendMenuA(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), item->m_strText);
                // A successful append hands the sub-menu to its parent menu. After a failed one it
                // still belongs to this method and has to be destroyed here.
                if (!appended && sub != nullptr) ::DestroyMenu(sub);
            } else {
                appended = ::AppendMenuA(menu, flags | MF_STRING, item->m_nID, item->m_strText);
            }
            if (menuItem != nullptr && menuItem->m_bDefault) defaultCommand = item->m_nID;
        }
        // One failed entry gives up the whole menu, so callers never get a partial one. Destroying
        // the menu also frees the sub-menus already appended to it.
        if (!appended) {
            ::DestroyMenu(menu);
            return nullptr;
        }
    }
    // The last item marked as default wins, and FALSE makes Windows look it up by command, not by
    // position.
    if (defaultCommand != 0) ::SetMenuDefaultItem(menu, defaultCommand, FALSE);
    return menu;
}

// ---- archive, copies, comparison ----

void CKTToolbarMenuButton::SerializeButton(CArchive& archive)
{
    CKTToolbarButton::SerializeButton(archive);
    if (archive.IsStoring()) {
        archive << static_cast<LONG>(m_uiTearOffBarID);
        if (ArchiveHasPaletteFields(TRUE)) archive << static_cast<LONG>(m_bMenuPaletteMode) << static_cast<LONG>(m_nPaletteRows);
        archive.WriteCount(static_cast<DWORD_PTR>(m_listCommands.GetCount()));
        for (POSITION at = m_listCommands.GetHeadPosition(); at != nullptr;)
            archive.WriteObject(m_listCommands.GetNext(at));
        return;
    }
    LONG tearOff = 0;
    archive >> tearOff;
    // The current values stand in when the archive has no palette fields, so the assignments below
    // leave them as they were.
    LONG palette = m_bMenuPaletteMode, rows = m_nPaletteRows;
    if (ArchiveHasPaletteFields(FALSE)) archive >> palette >> rows;
    CObList items;
    // Everything is read into locals before the members change. If the archive throws here, the
    // button keeps its previous items, tear-off number and palette settings.
    ReadItems(archive, items);
    SetTearOffId(static_cast<UINT>(tearOff));
    m_bMenuPaletteMode = palette;
    m_nPaletteRows = rows;
    RemoveAllItems();
    // Only the pointers are copied over. The local list frees its nodes at the end but not the
    // buttons, which now belong to this button.
    m_listCommands.AddTail(&items);
}

void CKTToolbarMenuButton::CopyFrom(const CKTToolbarButton& other)
{
    CKTToolbarButton::CopyFrom(other);
    const auto* source = DYNAMIC_DOWNCAST(CKTToolbarMenuButton, const_cast<CKTToolbarButton*>(&other));
    // From a button that is no menu button only the common part is copied, and this button keeps
    // its own items.
    if (source == nullptr) return;
    m_bDefault = source->m_bDefault;
    m_bMenuOnly = source->m_bMenuOnly;
    m_bIsRadio = source->m_bIsRadio;
    m_pWndMessage = source->m_pWndMessage;
    m_bMenuPaletteMode = source->m_bMenuPaletteMode;
    m_nPaletteRows = source->m_nPaletteRows;
    m_bDropDown = source->m_bDropDown;
    m_bOpenRight = source->m_bOpenRight;
    m_nRightReserve = source->m_nRightReserve;
    SetTearOffId(source->m_uiTearOffBarID);
    RemoveAllItems();
    for (POSITION at = source->m_listCommands.GetHeadPosition(); at != nullptr;) {
        const auto* item = static_cast<const CKTToolbarButton*>(source->m_listCommands.GetNext(at));
        // Creating each item by its own run-time class and then copying into it makes a deep copy
        // that keeps derived types. An item whose class cannot be created is left out, so the copy
        // may hold fewer items.
        auto* copy = DYNAMIC_DOWNCAST(CKTToolbarButton, item->GetRuntimeClass()->CreateObject());
        if (copy == nullptr) continue;
        copy->CopyFrom(*item);
        m_listCommands.AddTail(copy);
    }
}

BOOL CKTToolbarMenuButton::CompareWith(const CKTToolbarButton& other) const
{
    if (m_nID != other.m_nID) return FALSE;
    const auto* menu = DYNAMIC_DOWNCAST(CKTToolbarMenuButton, const_cast<CKTToolbarButton*>(&other));
    // A button of another kind counts as having no items, so a menu button without items equals a
    // plain button with the same command. Texts, images and styles play no part in this method.
    const INT_PTR count = menu != nullptr ? menu->m_listCommands.GetCount() : 0;
    if (count != m_listCommands.GetCount()) return FALSE;
    POSITION mine = m_listCommands.GetHeadPosition();
    // With no items on either side the other button may be no menu button at all; the test avoids
    // using the null pointer, and the loop does not start.
    for (POSITION theirs = count > 0 ? menu->m_listCommands.GetHeadPosition() : nullptr; mine != nullptr;) {
        const auto* a = static_cast<const CKTToolbarButton*>(m_listCommands.GetNext(mine));
        const auto* b = static_cast<const CKTToolbarButton*>(menu->m_listCommands.GetNext(theirs));
        if (!a->CompareWith(*b)) return FALSE;
    }
    return TRUE;
}

BOOL CKTToolbarMenuButton::HasOnlyUnpermittedItems() const
{
    // A button with a command of its own is not judged by its items.
    if (m_nID != 0 && m_nID != kSubMenuCommand) return FALSE;
    if (m_listCommands.IsEmpty() && IsEmptyMenuAllowed()) return FALSE;
    for (POSITION at = m_listCommands.GetHeadPosition(); at != nullptr;) {
        const auto* item = static_cast<const CKTToolbarButton*>(m_listCommands.GetNext(at));
        // Separators do not count: a menu with nothing but separators and forbidden commands
        // answers TRUE, and a single permitted command makes it FALSE.
        if (item->m_nID == 0 || item->IsSeparator()) continue;
        const BOOL unpermitted = item->m_nID == kSubMenuCommand ? item->HasOnlyUnpermittedItems()
                                                                : !CKTToolBar::IsCommandPermitted(item->m_nID);
        if (!unpermitted) return FALSE;
    }
    return TRUE;
}

// ---- search ----

BOOL CKTToolbarMenuButton::MatchSearchWords(const CStringList& words, const CString& prefix, CKTSearchResults& results,
                                            int limit) const
{
    if (!m_listCommands.IsEmpty()) {
        CString label;
        GetPlainText(label);
        // Each level adds its label to the path, so an item below File and then Export is searched
        // with the prefix "File | Export | ".
        const CString path = prefix + label + kSearchSeparator;
        for (POSITION at = m_listCommands.GetHeadPosition(); at != nullptr;) {
            const auto* item = static_cast<const CKTToolbarButton*>(m_listCommands.GetNext(at));
            if (item->MatchSearchWords(words, path, results, limit)) return TRUE;
        }
    }
    // The button itself is tried after its items, under the prefix it was given, without its own
    // label.
    return CKTToolbarButton::MatchSearchWords(words, prefix, results, limit);
}

BOOL CKTToolbarMenuButton::AddSearchResult(int limit, const CString& prefix, CKTSearchResults& results) const
{
    // Only buttons without items add themselves; one with items just passes the longer path down
    // and stops at the first item that answers TRUE.
    if (m_listCommands.IsEmpty()) return CKTToolbarButton::AddSearchResult(limit, prefix, results);
    CString label;
    GetPlainText(label);
    const CString path = prefix + label + kSearchSeparator;
    for (POSITION at = m_listCommands.GetHeadPosition(); at != nullptr;) {
        const auto* item = static_cast<const CKTToolbarButton*>(m_listCommands.GetNext(at));
        if (item->AddSearchResult(limit, path, results)) return TRUE;
    }
    return FALSE;
}

// ---- parent ----

CKTPopupMenuBar* CKTToolbarMenuButton::GetParentPopupBar() const
{
    return DYNAMIC_DOWNCAST(CKTPopupMenuBar, m_pWndParent);
}

void CKTToolbarMenuButton::AttachAsPicker(CWnd* parent)
{
    // The qualified call keeps a derived override of the attach step out of the way.
    CKTToolbarMenuButton::OnAttachToParent(parent);
    if (parent != nullptr && parent->IsKindOf(RUNTIME_CLASS(CKTMenuBar))) m_bText = TRUE;
    if (parent != nullptr && parent->IsKindOf(RUNTIME_CLASS(CKTPopupMenuBar))) {
        m_bMenuMode = TRUE;
        m_bText = TRUE;
    }
    // Set last because the attach step above may have switched the arrow off, as it does for a
    // button with a command and no items.
    m_bDrawDownArrow = TRUE;
}

int CKTToolbarMenuButton::PaintInListWithoutCommand(CDC* dc, const CRect& rect, BOOL selected)
{
    const UINT command = m_nID;
    // The command is hidden during painting so that this class's list painting sees a button with
    // none, and is put back before anyone else can look at it.
    m_nID = 0;
    const int width = CKTToolbarMenuButton::PaintInList(dc, rect, selected);
    m_nID = command;
    return width;
}

void CKTToolbarMenuButton::OnAttachToParent(CWnd* parent)
{
    // The base goes first, as the popup bar test below reads the parent window stored in the
    // button.
    CKTToolbarButton::OnAttachToParent(parent);
    if (GetParentPopupBar() != nullptr) {
        m_bMenuMode = TRUE;
        m_bText = TRUE;
        m_bImage = FALSE;
        m_bDrawDownArrow = m_nID == 0 || !m_listCommands.IsEmpty() || HasSeparateArrow();
        return;
    }
    m_bMenuMode = FALSE;
    if (DYNAMIC_DOWNCAST(CKTMenuBar, parent) != nullptr) {
        // On a menu bar a button with command 0 shows no arrow, even with items. Elsewhere on a
        // toolbar command 0 is enough for one, and a button with a command needs items.
        m_bDrawDownArrow = m_nID != 0 && !m_listCommands.IsEmpty();
        m_bText = TRUE;
        m_bImage = FALSE;
        return;
    }
    m_bDrawDownArrow = m_nID == 0 || !m_listCommands.IsEmpty();
}

BOOL CKTToolbarMenuButton::FillAccData(CWnd* window, CKTAccessibilityData& data) const
{
    constexpr int kRoleMenuItem = 12;
    constexpr int kRoleListItem = 34;
    // The base fills in the whole record first; role, state, help and default action are then
    // replaced, so this order matters.
    CKTToolbarButton::FillAccData(window, data);
    // An entry of a drop-down list is a list item, selected while it is hot.
    const CKTPopupMenuBar* bar = GetParentPopupBar();
    const CKTPopupMenu* popup = bar != nullptr ? bar->GetPopupMenu() : nullptr;
    if (popup != nullptr && popup->IsKindOf(RUNTIME_CLASS(CKTDropDownList))) {
        int state = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED;
        // The first test keeps a highlight of -1, meaning none, from matching a button that the
        // bar does not find.
        if (bar->m_iHighlighted >= 0 && bar->m_iHighlighted == bar->ButtonToIndex(this)) state |= STATE_SYSTEM_SELECTED;
        data.m_nAccRole = kRoleListItem;
        data.m_bAccState = state;
        data.m_strAccHelp = "DAVIToolbarMenuButton(list)";
        data.m_strAccDefAction = "Press";
        return TRUE;
    }
    int state = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED;
    if (m_nStyle & kChecked) state |= STATE_SYSTEM_CHECKED;
    if (m_nStyle & kDisabled) state |= STATE_SYSTEM_UNAVAILABLE;
    data.m_nAccRole = kRoleMenuItem;
    data.m_bAccState = state;
    data.m_strAccHelp = "DAVIToolbarMenuButton";
    data.m_strAccDefAction = m_bMenuMode ? "Execute" : "Open";
    return TRUE;
}

BOOL CKTToolbarMenuButton::HasBadge() const
{
    return m_listCommands.IsEmpty() && CKTToolbarButton::HasBadge();
}

CSize CKTToolbarMenuButton::GetBadgeSize() const
{
    CSize size = CKTToolbarButton::GetBadgeSize();
    // The badge column is at least as wide as the row is high and as the shared column width. A 16
    // by 16 badge in a row 22 high with a column width of 40 becomes 40 by 16; an empty size stays
    // empty.
    if (size.cx > 0 && size.cy > 0) size.cx = std::max({size.cx, LONG(Rect().Height()), LONG(m_nBadgeColumnWidth)});
    return size;
}

CRect CKTToolbarMenuButton::GetBadgeRect() const
{
    const CSize size = GetBadgeSize();
    if (size.cx <= 0 || size.cy <= 0) return CRect(0, 0, 0, 0);
    const CRect rect = Rect();
    // The badge takes the full row height at the right end: with a row from 0 to 200 and a width
    // of 40 it runs from 160 to 200.
    return CRect(rect.right - size.cx, rect.top, rect.right, rect.bottom);
}

void CKTToolbarMenuButton::SetRadio()
{
    m_bIsRadio = TRUE;
    if (m_pWndParent != nullptr && m_pWndParent->GetSafeHwnd() != nullptr) {
        const CRect column = GetImageColumnRect();
        m_pWndParent->InvalidateRect(column);
        m_pWndParent->UpdateWindow();
    }
}

void CKTToolbarMenuButton::ResetImageToDefault()
{
    CKTToolbarButton::ResetImageToDefault();
    for (POSITION at = m_listCommands.GetHeadPosition(); at != nullptr;) {
        auto* item = static_cast<CKTToolbarButton*>(m_listCommands.GetNext(at));
        if (!item->IsSeparator()) item->ResetImageToDefault();
    }
}

void CKTToolbarMenuButton::UpdateOwnerMenus()
{
    if (m_pWndParent == nullptr || m_pWndParent->GetSafeHwnd() == nullptr) return;
    // The button's parent is the bar inside the popup, so the popup itself is one window further
    // up. From there the climb ends at the outermost popup, which does the update.
    auto* popup = DYNAMIC_DOWNCAST(CKTPopupMenu, m_pWndParent->GetParent());
    if (popup == nullptr) return;
    while (CKTPopupMenu* parent = CKTPopupMenu::GetParentPopupMenu(popup)) popup = parent;
    popup->UpdateParentButtonItems();
}

// ---- the popup ----

CKTPopupMenu* CKTToolbarMenuButton::CreatePopupMenu() { return new CKTPopupMenu; }

BOOL CKTToolbarMenuButton::OpenPopupMenu(CWnd* window)
{
    // One button has one popup at a time; OnClick closes an open one itself and does not come here
    // for it.
    if (m_pPopupMenu != nullptr) return FALSE;
    CWnd* parent = window != nullptr ? window : m_pWndParent;
    if (parent == nullptr || parent->GetSafeHwnd() == nullptr) return FALSE;
    HMENU menu = CreateMenu();
    if (menu == nullptr && !IsEmptyMenuAllowed()) return FALSE;
    CKTPopupMenu* popup = CreatePopupMenu();
    if (popup == nullptr) {
        if (menu != nullptr) ::DestroyMenu(menu);
        return FALSE;
    }
    m_pPopupMenu = popup;
    CKTPopupMenuBar* parentBar = DYNAMIC_DOWNCAST(CKTPopupMenuBar, parent);
    const auto* parentToolBar = DYNAMIC_DOWNCAST(CKTToolBar, parent);
    if (!m_bDropDown && parentToolBar != nullptr && parentToolBar->MenuUsesToolbarSizes())
        popup->GetMenuBar()->SetMenuUsesToolbarSizes(TRUE);
    // A popup that brings its own buttons has no use for the handle, which is destroyed here
    // because nobody else would own it.
    if (popup->GetMenuBar()->GetCount() > 0 && menu != nullptr) {
        ::DestroyMenu(menu);
        menu = nullptr;
    }

    CRect button = Rect();
    parent->ClientToScreen(button);
    CPoint point;
    int direction = kDropDown;
    if (parentBar != nullptr) {
        CRect barRect;
        parentBar->GetWindowRect(barRect);
        const int offset = 0;  // the look's sub-menu offset
        if ((parentBar->GetExStyle() & WS_EX_LAYOUTRTL) != 0) {
            point = CPoint(barRect.left - offset, button.top - 2);
            direction = kDropLeft;
        } else {
            // Sub-menus open beside the whole bar, not beside the button. For a bar from 100 to
            // 300 and a button top of 50 the point is (300, 48), or (100, 48) in a right-to-left
            // layout.
            point = CPoint(barRect.right + offset, button.top - 2);
            direction = kDropRight;
        }
    } else if (m_bOpenRight && m_bHorz) {
        point = CPoint(button.right - 1, button.top);
    } else if (m_bHorz) {
        // A right-aligned popup, like a right-to-left one, ends at the button's right edge.
        const BOOL rtl = (parent->GetExStyle() & WS_EX_LAYOUTRTL) != 0 || CKTPopupMenu::m_bForceRTL || popup->m_bRightAlign;
        // The popup overlaps the button by one pixel row. A button from (10, 0) to (60, 22) gives
        // (10, 21), or (59, 21) when the popup ends at the right edge.
        point = CPoint(rtl ? button.right - 1 : button.left, button.bottom - 1);
    } else {
        point = CPoint(button.right, button.top);
        direction = kDropRight;
    }
    m_ptLastPopup = point;
    m_iLastDirection = direction;
    // Parent button and direction are set before the window is created, so they are already in
    // place while it is being built and positioned.
    popup->SetParentButton(this);
    popup->SetDropDirection(direction);
    if (!popup->CreatePopup(parent, point.x, point.y, menu, FALSE, FALSE)) {
        delete popup;
        m_pPopupMenu = nullptr;
        return FALSE;
    }
    OnAfterCreatePopupMenu();
    CWnd* message = m_pWndMessage;
    // A sub-menu without a message window of its own takes that of the popup it opens from, so
    // nested menus report to the same window.
    if (message == nullptr && parentBar != nullptr && parentBar->GetPopupMenu() != nullptr)
        message = parentBar->GetPopupMenu()->GetMessageWnd();
    if (message != nullptr) popup->SetMessageWnd(message);
    return TRUE;
}

void CKTToolbarMenuButton::OnPopupGone()
{
    // The popup is only forgotten here, not closed or touched, so this works while it is already
    // being destroyed.
    m_pPopupMenu = nullptr;
    m_nStyle &= ~kPressed;
    m_bKeepHighlightOff = FALSE;
    InvalidateHighlight();
}

void CKTToolbarMenuButton::InvalidateHighlight()
{
    if (m_pWndParent == nullptr || m_pWndParent->GetSafeHwnd() == nullptr) return;
    m_pWndParent->InvalidateRect(Rect());
    m_pWndParent->UpdateWindow();
}

BOOL CKTToolbarMenuButton::IsCursorOnArrow(CWnd* window) const
{
    if (window == nullptr || window->GetSafeHwnd() == nullptr || m_rectArrow.IsRectEmpty()) return FALSE;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    window->ScreenToClient(&cursor);
    CRect arrow = m_rectArrow;
    // The hit area reaches to the button's right edge. With an arrow from 40 to 52 in a button
    // ending at 60, a cursor at 55 still counts as on the arrow.
    arrow.right = Rect().right;
    return arrow.PtInRect(cursor);
}

BOOL CKTToolbarMenuButton::OnClick(CWnd* window, BOOL delayed)
{
    m_bClickedOnMenu = FALSE;
    const BOOL realCommand = m_nID != 0 && m_nID != kSubMenuCommand;
    // For a direct click outside menu mode, a button with command 100 and an arrow opens its menu
    // only from the arrow and otherwise returns FALSE. Without a real command, or when menu-only,
    // a click anywhere on it opens the menu.
    if (m_bDrawDownArrow && !delayed && !m_bMenuMode) {
        if (!realCommand || m_bMenuOnly)
            m_bClickedOnMenu = TRUE;
        else if (IsCursorOnArrow(window))
            m_bClickedOnMenu = TRUE;
        else
            return FALSE;
    }
    if (HasSeparateArrow() && !delayed && window != nullptr && window->GetSafeHwnd() != nullptr) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        window->ScreenToClient(&cursor);
        if (m_rectButton.PtInRect(cursor)) return FALSE;
    }
    if (realCommand && !m_bDrawDownArrow && !m_bMenuOnly && !m_bClickedOnMenu) return FALSE;

    auto* toolbar = DYNAMIC_DOWNCAST(CKTToolBar, m_pWndParent);
    if (m_pPopupMenu != nullptr) {
        CKTPopupMenu* popup = m_pPopupMenu;
        popup->SetCloseParents(FALSE);
        // Both pointers are cleared before the window is destroyed, so its shutdown cannot call
        // back into this button. The parent menus were told to stay open just above.
        m_pPopupMenu = nullptr;
        popup->SetParentButton(nullptr);
        popup->DestroyWindow();
        if (toolbar != nullptr) toolbar->m_iHighlighted = -1;
    } else if (delayed && GetParentPopupBar() != nullptr && !KTToolBarClass::IsCustomizeMode()) {
        // Moving over a sub-menu item opens it after the user's delay.
        GetParentPopupBar()->ScheduleSubMenu(this);
        return TRUE;
    } else {
        if (toolbar != nullptr) {
            for (POSITION at = toolbar->Buttons().GetHeadPosition(); at != nullptr;) {
                auto* other = static_cast<CKTToolbarButton*>(toolbar->Buttons().GetNext(at));
                // Other menus dropped from the same toolbar are closed first, so that normally one
                // is open at a time.
                if (other != this && other->IsDroppedDown()) other->OnCancelMode();
            }
        }
        if (!OpenPopupMenu(window)) return FALSE;
    }
    InvalidateHighlight();
    return TRUE;
}

void CKTToolbarMenuButton::OnCancelMode()
{
    CKTPopupMenu* popup = m_pPopupMenu;
    if (popup != nullptr && popup->GetSafeHwnd() != nullptr) {
        // A popup kept open survives the cancel, and the button must go on pointing at it.
        if (popup->IsBarKeptOpen()) return;
        // Open sub-menus are cancelled from the inside out before the popup itself is closed; its
        // parents stay open.
        popup->CancelItemsMode();
        popup->UpdateParentButtonItems();
        popup->SetCloseParents(FALSE);
        CKTPopupMenu::CloseMenu(popup, FALSE);
    }
    m_pPopupMenu = nullptr;
    InvalidateHighlight();
    m_bKeepHighlightOff = FALSE;
}

BOOL CKTToolbarMenuButton::CloseDropDown()
{
    CKTPopupMenu* popup = m_pPopupMenu;
    if (popup != nullptr && popup->GetSafeHwnd() != nullptr) {
        popup->CancelItemsMode();
        // SendMessage returns only after the close has been handled. Unlike OnCancelMode this does
        // not ask whether the popup is kept open, and the result is TRUE even when nothing was
        // open.
        popup->SendMessage(WM_CLOSE);
    }
    return TRUE;
}
