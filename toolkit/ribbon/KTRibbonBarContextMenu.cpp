// The bar's right-click menus: the ribbon menu with its quick access
// toolbar commands (and its customise form shown by the toolbar's button),
// the edit menu of edit boxes on the ribbon, and the routing of the bar's
// context-menu request between them and the frame's system menu.

#include <memory>
#include <utility>

#include "toolkit/core/KTToolkitString.h"
#include "toolkit/ribbon/KTBaseRibbonElement.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabsButton.h"
#include "toolkit/ribbon/KTRibbonCaptionButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonContextCaption.h"
#include "toolkit/ribbon/KTRibbonMessages.h"
#include "toolkit/ribbon/KTRibbonPaletteButton.h"
#include "toolkit/ribbon/KTRibbonPaletteIcon.h"
#include "toolkit/ribbon/KTRibbonQuickAccessToolbar.h"
#include "toolkit/ribbon/customize/KTRibbonCustomize.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

// Strings of the ribbon menu.
enum ContextMenuString : UINT {
    // The toolbar button's customise form takes kStrMoreCommands, kStrBelow and kStrAbove where
    // the right-click menu takes kStrCustomizeQATMore, kStrShowBelow and kStrShowAbove.
    kStrShowBelow = 17081,
    kStrShowAbove = 17082,
    kStrAddToQAT = 17083,
    kStrRemoveFromQAT = 17084,
    kStrCustomizeQATMore = 17085,
    kStrMinimize = 17086,
    kStrCustomizeTitle = 17096,
    kStrMoreCommands = 17097,
    kStrBelow = 17098,
    kStrAbove = 17099,
    kStrAddGalleryToQAT = 17116,
    kStrCustomizeRibbon = 17276,
    kStrHideQAT = 17420,
    kStrShowQAT = 17421,
    kStrHideLabels = 17422,
    kStrShowLabels = 17423,
};

// Standard strings whose second line is the edit menu's label.
constexpr UINT kCutPrompt = 57635, kCopyPrompt = 57634, kPastePrompt = 57637, kSelectAllPrompt = 57642;

// The id goes through UINT before it is widened, so a negative id is not sign-extended in a 64-bit
// build. An id of -100 is stored as 0xFFFFFF9C, and the int cast on the tracking result makes it
// -100 again.
void AppendItem(HMENU menu, int id, const CString& text, UINT flags = 0)
{
    ::AppendMenuA(menu, MF_STRING | flags, UINT_PTR(UINT(id)), text);
}

// Does nothing on an empty menu or after another separator, so callers can ask for one before each
// group without knowing what was added so far.
void AppendSeparator(HMENU menu)
{
    const int count = ::GetMenuItemCount(menu);
    if (count <= 0) return;
    if ((::GetMenuState(menu, UINT(count - 1), MF_BYPOSITION) & MF_SEPARATOR) != 0) return;
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
}

// A trailing separator shows nothing.
void DropTrailingSeparator(HMENU menu)
{
    const int count = ::GetMenuItemCount(menu);
    if (count > 0 && (::GetMenuState(menu, UINT(count - 1), MF_BYPOSITION) & MF_SEPARATOR) != 0)
        ::DeleteMenu(menu, UINT(count - 1), MF_BYPOSITION);
}

// The second line of the standard prompt; the plain label where the prompt is not among the resources.
CString EditLabel(UINT promptId, LPCSTR label)
{
    // A missing resource loads zero characters and leaves the plain label. Otherwise a prompt of
    // the form "long text\nshort text" gives "short text", and one without a line break is used
    // whole.
    char buffer[256] = {};
    if (AfxLoadString(promptId, buffer, sizeof buffer) <= 0) return label;
    const CString prompt(buffer);
    const int line = prompt.Find('\n');
    return line >= 0 ? prompt.Mid(line + 1) : prompt;
}

// The toolkit popup menu whose window holds the window, or null.
CKTPopupMenu* HoldingPopup(CWnd* window)
{
    // The search starts at the window itself, so a popup menu passed in is its own answer.
    for (CWnd* at = window; at != nullptr; at = at->GetParent())
        if (auto* popup = dynamic_cast<CKTPopupMenu*>(at)) return popup;
    return nullptr;
}

// The gallery a right click on the element is about: the gallery button
// itself, or the gallery that owns the clicked icon; null for anything else.
CKTRibbonPaletteButton* GalleryOf(CKTBaseRibbonElement* element)
{
    if (auto* gallery = dynamic_cast<CKTRibbonPaletteButton*>(element)) return gallery;
    if (auto* icon = dynamic_cast<CKTRibbonPaletteIcon*>(element)) return icon->GetOwnerGallery();
    return nullptr;
}

// The close is posted, not sent, so the popup's window outlives the command that is still running
// and closes once messages are handled again. A null popup or one without a window is ignored.
void CloseHoldingPopup(CKTPopupMenu* popup)
{
    if (popup != nullptr && popup->GetSafeHwnd() != nullptr) popup->PostMessage(WM_CLOSE);
}

}  // namespace

// Decides which menu a request gets. TRUE means the request is dealt with, even where no menu
// appears; FALSE leaves it to the caller. The point is in screen coordinates, and (-1, -1) marks a
// request from the keyboard.
BOOL CKTRibbonBar::ShowBarsContextMenu(CWnd* frame, CPoint point)
{
    if (IsAutoHideCaption()) return FALSE;
    if (m_bInDialogBar || m_bInDialog) return CKTControlBar::ShowBarsContextMenu(frame, point);
    if (point == CPoint(-1, -1)) {
        // A keyboard request has no position, so the menu opens at the focused element's top left
        // corner and the focus then goes to the frame. Without a focused element the request
        // continues below like a mouse click.
        if (CKTBaseRibbonElement* focused = GetFocusedElement()) {
            CRect rect = focused->GetRect();
            ClientToScreen(rect);
            ShowContextMenu(this, rect.left, rect.top, focused);
            if (CWnd* top = GetParentFrame(); top != nullptr && top->GetSafeHwnd() != nullptr) top->SetFocus();
            return TRUE;
        }
    }
    ExitKeyTipMode(FALSE);
    CPoint client = point;
    ScreenToClient(&client);
    CKTBaseRibbonElement* element = HitTest(client, TRUE);
    // Right clicks on caption buttons and on the caption tabs' buttons are swallowed without a
    // menu.
    if (dynamic_cast<CKTRibbonCaptionButton*>(element) != nullptr ||
        dynamic_cast<CKTRibbonCaptionMDITabsButton*>(element) != nullptr)
        return TRUE;
    // A context caption treats a right click as an ordinary click.
    if (auto* caption = dynamic_cast<CKTRibbonContextCaption*>(element)) {
        caption->OnClick(client);
        return TRUE;
    }
    // Only a bare spot of the caption falls through to the system menu. An element, or any point
    // outside the caption, gets the ribbon menu, except in caption bar mode, where the click is
    // swallowed.
    if (!m_rectCaption.PtInRect(client) || element != nullptr) {
        if (!IsCaptionBarMode()) ShowContextMenu(this, point.x, point.y, element);
        return TRUE;
    }
    TrackSystemMenu(point);
    return TRUE;
}

BOOL CKTRibbonBar::ShowQATCustomizeMenu(CWnd* window, int x, int y, CKTBaseRibbonElement* element)
{
    // The flag must hold for the whole call: ShowContextMenu reads it while building the menu, and
    // RunContextMenuCommand reads it again to interpret the chosen id. The earlier value is put
    // back afterwards.
    const BOOL saved = m_bQATCustomizeMenu;
    m_bQATCustomizeMenu = TRUE;
    const BOOL shown = ShowContextMenu(window, x, y, element);
    m_bQATCustomizeMenu = saved;
    return shown;
}

void CKTRibbonBar::AppendQATCustomizeItems(HMENU menu)
{
    AppendItem(menu, kMenuTitle, KTLoadToolkitString(kStrCustomizeTitle));
    // Offers the toolbar's default commands, present or not, and skips those the bar has no
    // element for or whose element is hidden.
    for (const UINT id : m_QAToolbar.GetDefaultState().m_ids) {
        CKTBaseRibbonElement* element = FindElementByID(id);
        if (element == nullptr || element->IsHidden()) continue;
        CString label = element->GetText();
        // An element without a text loads its texts from the resources and is listed under its
        // tooltip.
        if (label.IsEmpty()) {
            element->LoadTextsFromResource();
            label = element->GetToolTipText();
        }
        UINT flags = 0;
        // A check mark means the command is on the toolbar, so choosing it removes it. A command
        // that may not be removed is shown checked but greyed.
        if (m_QAToolbar.HasCommand(id)) {
            flags |= MF_CHECKED;
            if (!element->CanBeRemovedFromQAT()) flags |= MF_GRAYED;
        }
        // The id is entered negated to tell a toolbar toggle from the menu's own commands;
        // RunContextMenuCommand negates it back. Command 100 goes in as -100.
        AppendItem(menu, -int(id), label, flags);
    }
}

// Adds the items common to both forms of the menu. In m_nQATEditFlags, bit 1 allows showing and
// hiding the toolbar, bit 2 its labels and bit 4 its move above or below the ribbon. A toolbar
// without buttons gets none of these items.
void CKTRibbonBar::AppendStandardItems(HMENU menu, BOOL inQAT)
{
    const BOOL customizeForm = m_bQATCustomizeMenu;
    AppendSeparator(menu);
    if (m_QAToolbar.GetCount() > 0) {
        if (m_bQATVisible)
            AppendItem(menu, kMenuCustomizeQAT, KTLoadToolkitString(customizeForm ? kStrMoreCommands : kStrCustomizeQATMore));
        // The toolbar can be moved only while it is visible and the bar stands in for the frame's
        // caption. Just the opposite of its present place is offered.
        if (m_bReplaceFrameCaption && m_bQATVisible && (m_nQATEditFlags & 4) != 0) {
            if (m_bQATOnTop)
                AppendItem(menu, kMenuShowBelow, KTLoadToolkitString(customizeForm ? kStrBelow : kStrShowBelow));
            else
                AppendItem(menu, kMenuShowAbove, KTLoadToolkitString(customizeForm ? kStrAbove : kStrShowAbove));
        }
        if ((m_nQATEditFlags & 1) != 0)
            AppendItem(menu, kMenuToggleQAT, KTLoadToolkitString(m_bQATVisible ? kStrHideQAT : kStrShowQAT));
        // The label item appears only for a click on the toolbar itself or in its customise form.
        if ((m_nQATEditFlags & 2) != 0 && m_bQATVisible && inQAT)
            AppendItem(menu, kMenuToggleLabels, KTLoadToolkitString(m_bQATLabels ? kStrHideLabels : kStrShowLabels));
        AppendSeparator(menu);
    }
    if (!customizeForm && m_bCustomizationPersistence)
        AppendItem(menu, kMenuCustomizeRibbon, KTLoadToolkitString(kStrCustomizeRibbon));
    // Both states share one text; the check mark shows that the ribbon is minimized, and the id
    // decides which way the command goes.
    if (CanEnableMinimizeButton() && !m_bAutoHideMode && (m_pActiveCategory != nullptr || m_bPrintPreviewMode)) {
        const BOOL minimized = IsMinimized();
        AppendItem(menu, minimized ? kMenuRestore : kMenuMinimize, KTLoadToolkitString(kStrMinimize),
                   minimized ? MF_CHECKED : 0);
    }
    // The separator added after the toolbar items is left hanging when neither of the two items
    // after it applies.
    DropTrailingSeparator(menu);
}

// Builds the menu, runs it and carries out the choice. The result is FALSE when no menu was shown,
// when the window or the bar went away during the menu, and also when the choice was posted to the
// frame, so FALSE doesn't prove that nothing was chosen.
BOOL CKTRibbonBar::ShowContextMenu(CWnd* window, int x, int y, CKTBaseRibbonElement* element)
{
    ExitKeyTipMode(TRUE);
    // The auto-repeat timer is stopped first, as its messages would otherwise still arrive inside
    // the menu's own message loop.
    if (m_bAutoRepeatTimer) {
        KillTimer(1);
        m_bAutoRepeatTimer = FALSE;
    }
    // A negative key state means the button is down now; with both mouse buttons held no menu is
    // shown.
    if ((::GetAsyncKeyState(VK_LBUTTON) < 0 && ::GetAsyncKeyState(VK_RBUTTON) < 0) || g_pContextMenuManager == nullptr ||
        m_bInDialogBar || m_bInDialog || m_bBackstageShown || window == nullptr)
        return FALSE;
    // The highlight marks the element the menu is about while the menu is open; it is taken off
    // again after tracking.
    if (element != nullptr && !element->IsHighlighted()) {
        element->m_bIsHighlighted = TRUE;
        element->Redraw();
    }
    BOOL inQAT = m_bQATCustomizeMenu;
    // The customise form counts as a click on the toolbar. Otherwise the position decides, and the
    // keyboard's (-1, -1) is not tested, as it is no real point.
    if (!inQAT && (x != -1 || y != -1)) {
        CPoint client(x, y);
        ScreenToClient(&client);
        inQAT = m_QAToolbar.GetRect().PtInRect(client);
    }
    CKTPopupMenu* parentPopup = HoldingPopup(window);

    HMENU menu = ::CreatePopupMenu();
    BOOL galleryForm = FALSE;
    if (m_bQATCustomizeMenu) {
        AppendQATCustomizeItems(menu);
    } else if (element != nullptr && m_QAToolbar.GetCount() > 0) {
        CKTRibbonPaletteButton* gallery = GalleryOf(element);
        // An element already on the toolbar can only be removed. The toolbar's own customise
        // button gets no such item.
        if (element->IsOnQAT() || element->IsPlacement2()) {
            if (!CKTRibbonQuickAccessToolbar::IsQuickAccessCustomizeButton(element) && element->CanBeRemovedFromQAT())
                AppendItem(menu, kMenuRemoveFromQAT, KTLoadToolkitString(kStrRemoveFromQAT));
        } else if (gallery != nullptr) {
            // A gallery offers only itself; one shown on the toolbar offers nothing.
            if (gallery->IsOnQAT() || !OnBeforeShowPaletteContextMenu(gallery, menu)) {
                ::DestroyMenu(menu);
                return FALSE;
            }
            galleryForm = TRUE;
            AppendSeparator(menu);
            // A gallery that is already on the toolbar, or can't go there, keeps its item but
            // greyed.
            const BOOL blocked = m_QAToolbar.HasCommand(gallery->GetQATID()) || !gallery->CanBeAddedToQAT();
            AppendItem(menu, kMenuAddToQAT, KTLoadToolkitString(kStrAddGalleryToQAT), blocked ? MF_GRAYED : 0);
        } else if (element->CanBeAddedToQAT()) {
            AppendSeparator(menu);
            const BOOL onQAT = m_QAToolbar.HasCommand(element->GetQATID());
            AppendItem(menu, kMenuAddToQAT, KTLoadToolkitString(kStrAddToQAT), onQAT ? MF_GRAYED : 0);
        }
    }
    // The gallery's menu ends with what was added for the gallery; toolbar and minimize items are
    // left out.
    if (!galleryForm) AppendStandardItems(menu, inQAT);
    // Runs on the finished menu and before the empty test, so items added or removed here count in
    // that test.
    CustomizeContextMenu(menu);

    if (::GetMenuItemCount(menu) <= 0) {
        ::DestroyMenu(menu);
        return FALSE;
    }
    // The handle is taken before the menu's loop because the window may be destroyed during it. A
    // handle can still be tested afterwards, while the CWnd pointer might dangle.
    const HWND windowHandle = window->GetSafeHwnd();
    // The element is watched through the menu's loop: anything that deletes it forgets it.
    m_pContextMenuElement = element;
    // A menu opened over a popup must not close that popup, since the choice may still act on it.
    if (parentPopup != nullptr) g_pContextMenuManager->SetDontCloseActiveMenu(TRUE);
    // Zero means nothing was chosen. The cast to int brings back the negative ids of the customise
    // form.
    const int chosen = int(g_pContextMenuManager->TrackPopupMenu(menu, x, y, window));
    // The global manager is tested again, because it may have gone while the menu's loop ran.
    if (g_pContextMenuManager != nullptr) g_pContextMenuManager->SetDontCloseActiveMenu(FALSE);
    ::DestroyMenu(menu);
    // Read back instead of using the old pointer: the member is null if the element was deleted
    // during the loop.
    element = m_pContextMenuElement;
    m_pContextMenuElement = nullptr;
    if (!::IsWindow(windowHandle) || GetSafeHwnd() == nullptr) return FALSE;

    if (element != nullptr) {
        element->m_bIsHighlighted = FALSE;
        if (element->IsDroppedDown()) {
            element->ClosePopupMenu();
            element->m_bIsDroppedDown = FALSE;
        }
        element->Redraw();
    }
    return RunContextMenuCommand(chosen, element, parentPopup);
}

// Sorts the choice by range. Ids from kMenuToggleLabels to kMenuCustomizeQAT are the bar's own
// commands. Outside it lie zero, the frame's commands and, in the customise form, the negated
// toolbar commands. The element may be null if it was deleted while the menu was open.
BOOL CKTRibbonBar::RunContextMenuCommand(int chosen, CKTBaseRibbonElement* element, CKTPopupMenu* parentPopup)
{
    // The toolbar's look is recorded before anything changes, so that RelayoutAfterMenu can tell
    // what the command altered.
    const QATLook before{m_bQATOnTop, m_bQATVisible, m_bQATLabels, m_QAToolbar.GetRect().Height()};
    if (chosen < kMenuToggleLabels || chosen > kMenuCustomizeQAT) {
        CFrameWnd* frame = GetParentFrame();
        // In the ordinary menu a foreign id is a command for the frame, such as one put in by
        // CustomizeContextMenu. It is posted, so it runs after this menu has unwound.
        if (!m_bQATCustomizeMenu && chosen != 0 && frame != nullptr) {
            CloseHoldingPopup(parentPopup);
            frame->PostMessage(WM_COMMAND, WPARAM(UINT(chosen)), 0);
            return FALSE;
        }
        // The customise form's title is a heading, not a command.
        if (m_bQATCustomizeMenu && chosen != 0 && chosen != kMenuTitle) {
            // Undoes the negation from AppendQATCustomizeItems: -100 is command 100 again, which
            // is then removed if the toolbar has it and added if not.
            const UINT id = UINT(-chosen);
            if (CKTBaseRibbonElement* command = FindElementByID(id)) {
                if (m_QAToolbar.HasCommand(id)) {
                    ForgetIfHeld(element);
                    m_QAToolbar.RemoveCommand(command);
                } else {
                    m_QAToolbar.AddCommand(command, -1);
                }
                return RelayoutAfterMenu(before, parentPopup);
            }
        }
        // Nothing was run, so the popup the menu was opened from becomes the active menu again.
        if (parentPopup != nullptr) CKTPopupMenu::SetActiveMenu(parentPopup);
        return FALSE;
    }
    switch (chosen) {
    case kMenuToggleLabels:
        m_bQATLabels = !m_bQATLabels;
        return RelayoutAfterMenu(before, parentPopup);
    case kMenuToggleQAT:
        m_bQATVisible = !m_bQATVisible;
        return RelayoutAfterMenu(before, parentPopup);
    case kMenuShowAbove:
    case kMenuShowBelow:
        m_bQATOnTop = chosen == kMenuShowAbove;
        return RelayoutAfterMenu(before, parentPopup);
    case kMenuRestore:
    case kMenuMinimize:
        if (m_pActiveCategory != nullptr) {
            m_pActiveCategory->SetRibbonMinimized(chosen == kMenuRestore, chosen == kMenuRestore);
            UpdateMinimizeButton();
            if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
            RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
            // Told after the frame is laid out and the bar redrawn: 0 for restored, 1 for
            // minimized.
            if (CWnd* top = GetTopLevelParent())
                top->SendMessage(VIVI_ON_TOGGLE_RIBBON_MINIMIZE_STATE(), chosen == kMenuRestore ? 0 : 1, 0);
        }
        return TRUE;
    case kMenuRemoveFromQAT:
        if (element == nullptr) return TRUE;
        // The bar lets go of its highlighted and pressed pointers before the removal, so neither
        // is left pointing at a button that has gone from the toolbar.
        ForgetIfHeld(element);
        m_QAToolbar.RemoveCommand(element);
        return RelayoutAfterMenu(before, parentPopup);
    case kMenuAddToQAT:
        // An icon inside a gallery stands for the whole gallery, matching what the menu offered.
        if (CKTRibbonPaletteButton* gallery = GalleryOf(element)) element = gallery;
        return AddToQATFromMenu(element, before, parentPopup);
    case kMenuCustomizeQAT:
    case kMenuCustomizeRibbon: {
        ForgetIfHeld(element);
        CloseHoldingPopup(parentPopup);
        // A frame that answers takes the customisation over; otherwise the toolkit's sheet runs.
        const BOOL ribbonEntry = chosen == kMenuCustomizeRibbon;
        // The message carries 1 for the ribbon entry and 0 for the toolbar entry. If the answer is
        // zero the sheet runs, starting on the toolbar page only for the toolbar entry.
        if (NotifyOwner(VIVI_ON_RIBBON_CUSTOMIZE(), ribbonEntry ? 1 : 0, reinterpret_cast<LPARAM>(this)) == 0)
            RunCustomizeSheet(!ribbonEntry);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Adds the lasting element behind the clicked one. Success is judged by whether the toolbar's
// command count grew; if it didn't, the layout is left alone and the choice still counts as
// handled.
BOOL CKTRibbonBar::AddToQATFromMenu(CKTBaseRibbonElement* element, const QATLook& before, CKTPopupMenu* parentPopup)
{
    if (element == nullptr) return TRUE;
    if (element->m_bMenuItemMode || element->m_bIsCopy) {
        if (CKTBaseRibbonElement* found = FindElementByID(element->GetID(), FALSE)) element = found;
    }
    if (element->GetOriginal() != nullptr) element = element->GetOriginal();
    const int count = m_QAToolbar.GetCommandCount();
    element->AddToQAT(m_QAToolbar);
    const BOOL added = m_QAToolbar.GetCommandCount() > count;
    // Adding to a hidden toolbar brings it into view, but only where bit 1 lets the user show and
    // hide it. The recorded look still says hidden, so the relayout sees the change.
    if (added && (m_nQATEditFlags & 1) != 0 && !m_bQATVisible) m_bQATVisible = TRUE;
    return added ? RelayoutAfterMenu(before, parentPopup) : TRUE;
}

// Lays the bar out again after a toolbar change. Without the ribbon's own popup the frame is laid
// out and redrawn. With it, the popup is closed for reopening if the toolbar's place, visibility
// or labels changed, and otherwise stays up and is refreshed.
BOOL CKTRibbonBar::RelayoutAfterMenu(const QATLook& before, CKTPopupMenu* parentPopup)
{
    const BOOL ribbonPopup = m_pRibbonPopup != nullptr && m_pRibbonPopup->GetSafeHwnd() != nullptr;
    if (!ribbonPopup) CloseHoldingPopup(parentPopup);
    m_bFullRedraw = TRUE;
    RecalcLayout();
    const BOOL moved = before.onTop != m_bQATOnTop || before.visible != m_bQATVisible || before.labels != m_bQATLabels;
    if (!ribbonPopup) {
        // Height counts here but not in moved. A toolbar that grows from 24 to 30 pixels with the
        // same flags still makes the frame redraw its child windows too.
        const BOOL changed = moved || before.height != m_QAToolbar.GetRect().Height();
        if (CFrameWnd* frame = GetParentFrame()) {
            frame->RecalcLayout();
            frame->RedrawWindow(nullptr, nullptr,
                                RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME | (changed ? RDW_ALLCHILDREN : 0u));
        }
        return TRUE;
    }
    if (moved) {
        // The whole ribbon's popup has the old shape: it closes and comes up
        // again once its content is back on the bar (see OnPostRecalcLayout).
        m_bReopenRibbonPopup = TRUE;
        ShowRibbonPopup(FALSE);
        return TRUE;
    }
    // The popup keeps its shape, so only an open drop-down in it is closed and the popup made
    // active again. The command update is sent at once, ahead of idle time, so that the toolbar is
    // redrawn with current button states.
    if (auto* popup = dynamic_cast<CKTPopupMenu*>(m_pRibbonPopup->GetParent())) {
        if (CKTBaseRibbonElement* dropped = FindDroppedDownElement()) dropped->ClosePopupMenu();
        CKTPopupMenu::SetActiveMenu(popup);
        SendMessage(WM_IDLEUPDATECMDUI, 1, 0);
        m_QAToolbar.Redraw();
    }
    return TRUE;
}

// Only compares addresses and doesn't touch the element itself.
void CKTRibbonBar::ForgetIfHeld(const CKTBaseRibbonElement* element)
{
    if (element == nullptr) return;
    if (m_pHighlighted == element) m_pHighlighted = nullptr;
    if (m_pPressed == element) m_pPressed = nullptr;
}

void CKTRibbonBar::ShowEditContextMenu(CWnd* edit, CPoint point)
{
    if (g_pContextMenuManager == nullptr || edit == nullptr || edit->GetSafeHwnd() == nullptr) return;
    const HWND editWindow = edit->GetSafeHwnd();
    const BOOL readOnly = (edit->GetStyle() & ES_READONLY) != 0;
    DWORD start = 0, end = 0;
    ::SendMessageA(editWindow, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // Equal positions are a caret without a selection: 3 and 3 select nothing, 3 and 7 select four
    // characters.
    const BOOL noSelection = start >= end;
    // Windows also offers Unicode text on the clipboard as CF_TEXT, so this one format covers
    // both.
    const BOOL canPaste = !readOnly && ::IsClipboardFormatAvailable(CF_TEXT);
    const BOOL empty = edit->GetWindowTextLength() == 0;

    HMENU menu = ::CreatePopupMenu();
    // A read-only box loses cut and paste but keeps copy and select all.
    AppendItem(menu, kEditCut, EditLabel(kCutPrompt, "Cut"), readOnly || noSelection ? MF_GRAYED : 0);
    AppendItem(menu, kEditCopy, EditLabel(kCopyPrompt, "Copy"), noSelection ? MF_GRAYED : 0);
    AppendItem(menu, kEditPaste, EditLabel(kPastePrompt, "Paste"), canPaste ? 0 : MF_GRAYED);
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendItem(menu, kEditSelectAll, EditLabel(kSelectAllPrompt, "Select All"), empty ? MF_GRAYED : 0);

    // Set only while the menu's loop runs, so other code can tell that this menu is open.
    m_bEditContextMenuOpen = TRUE;
    // The menu reads in the bar's direction.
    const BOOL savedRightToLeft = std::exchange(CKTPopupMenu::m_bForceRTL, (GetExStyle() & WS_EX_LAYOUTRTL) != 0);
    const int chosen = int(g_pContextMenuManager->TrackPopupMenu(menu, point.x, point.y, edit));
    // The setting is static and shared by all popup menus, so it is put back as soon as tracking
    // ends.
    CKTPopupMenu::m_bForceRTL = savedRightToLeft;
    ::DestroyMenu(menu);
    m_bEditContextMenuOpen = FALSE;
    // The edit box may have been destroyed while the menu was open, so its handle is tested before
    // a command goes to it.
    if (!::IsWindow(editWindow)) return;
    switch (chosen) {
    case kEditSelectAll:
        ::SendMessageA(editWindow, EM_SETSEL, 0, -1);
        break;
    // Paste and cut, which change the text, are posted and take effect after this method returns;
    // copy and select all are sent and done at once.
    case kEditPaste:
        ::PostMessageA(editWindow, WM_PASTE, 0, 0);
        break;
    case kEditCopy:
        ::SendMessageA(editWindow, WM_COPY, 0, 0);
        break;
    case kEditCut:
        ::PostMessageA(editWindow, WM_CUT, 0, 0);
        break;
    default:
        break;
    }
}

// The sheet is modal: the call returns once the user closes it, and the sheet is then freed. The
// bar's parent owns it when there is no parent frame.
void CKTRibbonBar::RunCustomizeSheet(BOOL startOnToolbarPage)
{
    CWnd* frame = GetParentFrame();
    auto sheet = std::make_unique<CKTRibbonCustomize>(frame != nullptr ? frame : GetParent(), this, startOnToolbarPage);
    sheet->DoModal();
}
