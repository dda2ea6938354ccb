/*
 * Turns each text change of the box into a search and a popup. OnEditChange splits the text into
 * words, collects matching elements from the bar or the frame, and then either keeps the open
 * popup with new highlight words or discards the old results and builds a new popup. m_found
 * records everything the last search returned, for comparison with the next one; m_shown holds the
 * elements made for the popup. ClearFoundCommands ends a result set, whether a new search, the
 * closing popup or the destructor asks for it, and closes the popup before deleting the elements
 * it was built from.
 */
#include "toolkit/ribbon/elements/KTRibbonCommandsComboBox.h"

#include <algorithm>

#include "platform/mfc/List.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonMessages.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/KTRibbonSeparator.h"
#include "toolkit/ribbon/elements/KTCommandsMenu.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTSearchResults.h"

IMPLEMENT_DYNCREATE(CKTRibbonCommandsComboBox, CKTRibbonEdit)

namespace {

constexpr COLORREF kNoHighlight = COLORREF(-1);
// The search images of the toolkit's resources and the colour each is drawn in.
constexpr UINT kBulbImage = 17319, kMagnifierImage = 17137;
// A COLORREF holds its bytes as blue, green, red from the high end, so 0x9D7359 is red 0x59, green
// 0x73, blue 0x9D, the same as RGB(89, 115, 157).
constexpr COLORREF kBulbColor = RGB(0, 0, 0), kMagnifierColor = 0x9D7359;

// Marks an element and its sub-items as shown in the results.
void MarkAsResult(CKTBaseRibbonElement* element)
{
    element->m_bSearchResult = TRUE;
    element->m_bMenuItemMode = TRUE;
    element->SetHighlightWords(TRUE);
}

}  // namespace

CKTRibbonCommandsComboBox::CKTRibbonCommandsComboBox() = default;

CKTRibbonCommandsComboBox::CKTRibbonCommandsComboBox(UINT id, LPCSTR prompt, int width)
    : CKTRibbonEdit(id, width, nullptr, -1)
{
    EnableSearchMode(TRUE, prompt);
}

CKTRibbonCommandsComboBox::~CKTRibbonCommandsComboBox()
{
    // The popup was given this element as its parent, so it has to be closed while the box still
    // exists.
    ClearFoundCommands();
    m_strLastSearch.Empty();
}

// Only the space character separates words, and the empty pieces between neighbouring spaces are
// dropped. "Page  Setup" with two spaces finds blanks at 4 and 5, skips the empty piece, takes the
// rest from 6 to the end at 11, and gives "page" and "setup". Empty or blank text gives no words.
std::vector<CString> CKTRibbonCommandsComboBox::SplitWords(const CString& text)
{
    std::vector<CString> words;
    for (int start = 0; start <= text.GetLength();) {
        int blank = text.Find(' ', start);
        if (blank < 0) blank = text.GetLength();
        CString word = text.Mid(start, blank - start);
        if (!word.IsEmpty()) {
            word.MakeLower();
            words.push_back(word);
        }
        start = blank + 1;
    }
    return words;
}

CKTCommandsMenu* CKTRibbonCommandsComboBox::GetCommandsMenu() const
{
    // The handle may outlive its window. FromHandlePermanent finds only windows that already have
    // a C++ object, and the cast rejects a window of another kind.
    if (m_hMenu == nullptr || !::IsWindow(m_hMenu)) return nullptr;
    return dynamic_cast<CKTCommandsMenu*>(CWnd::FromHandlePermanent(m_hMenu));
}

// ---- the search -------------------------------------------------------------------------------------------------

BOOL CKTRibbonCommandsComboBox::OnEditChange()
{
    // The old text is kept before it is overwritten: it detects a repeated notification and is
    // later handed to the bar's parent.
    const CString previous = m_strLastSearch;
    m_strLastSearch = m_strEdit;
    // Unchanged text is not searched again. Empty text goes on even when repeated, so that it
    // reaches ClearFoundCommands below.
    if (!m_strEdit.IsEmpty() && m_strEdit == previous) return FALSE;
    CKTRibbonBar* bar = GetOwnerRibbonBar();
    if (bar == nullptr) return FALSE;
    bar->CloseBackstageOrPopup();
    const std::vector<CString> words = SplitWords(m_strEdit);
    const BOOL fromFrame = bar->IsFrameCaptionBar();
    CKTRibbonElementArray found;
    if (!words.empty()) {
        if (fromFrame) FindFrameResults(*bar, words, found);
        else FindResults(*bar, words, found);
    }
    // The same commands again: the open results stay, only the words change.
    if (!bar->m_searchOptions[5] && SameResults(found) && GetCommandsMenu() != nullptr && !m_strEdit.IsEmpty()) {
        // A frame search allocates new buttons every time. The earlier ones in m_found remain the
        // originals of the shown copies, so it is the new set that is deleted.
        if (fromFrame) DeleteElements(found);
        SetHighlightWords(*bar, words);
        if (CKTCommandsMenu* menu = GetCommandsMenu())
            menu->GetPanelMenuBar().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return TRUE;
    }
    ClearFoundCommands();
    if (words.empty()) return TRUE;
    // Must follow ClearFoundCommands, which reads the flag to decide whether the old m_found is
    // deleted and then resets it.
    m_bOwnsFound = fromFrame;
    BuildShownResults(*bar, found, previous);
    if (!m_shown.empty()) ShowCommandsMenu(*bar, words);
    return TRUE;
}

void CKTRibbonCommandsComboBox::FindResults(CKTRibbonBar& bar, const std::vector<CString>& words,
                                            CKTRibbonElementArray& out) const
{
    // A configured limit of zero or less counts as 1. The passes differ only in their last two
    // flags and share one output array; the first that returns TRUE ends the search.
    const int limit = std::max(1, bar.m_searchOptions[1]);
    if (bar.FindElementsForSearch(words, out, limit, FALSE, TRUE)) return;
    if (bar.FindElementsForSearch(words, out, limit, FALSE, FALSE)) return;
    bar.FindElementsForSearch(words, out, limit, TRUE, FALSE);
}

void CKTRibbonCommandsComboBox::FindFrameResults(CKTRibbonBar& bar, const std::vector<CString>& words,
                                                 CKTRibbonElementArray& out)
{
    // The search is offered to whichever of the two frame classes the parent is; with another
    // parent, or none, the results stay empty and so does the output.
    CWnd* parent = bar.GetSafeHwnd() != nullptr ? bar.GetParent() : nullptr;
    CStringList list;
    for (const CString& word : words) list.AddTail(word);
    const int limit = std::max(1, bar.m_searchOptions[1]);
    CKTSearchResults results;
    if (auto* frame = dynamic_cast<CKTFrameWnd*>(parent)) frame->SearchCommands(list, results, limit);
    else if (auto* mdiFrame = dynamic_cast<CKTMDIFrameWnd*>(parent)) mdiFrame->Impl().SearchCommands(list, results, limit);
    for (int i = 0; i < results.GetCount(); ++i) {
        auto* button = new CKTRibbonButton(results[i].command, results[i].label, -1);
        button->SetParentWnd(&bar);
        out.push_back(button);
    }
}

BOOL CKTRibbonCommandsComboBox::SameResults(const CKTRibbonElementArray& found) const
{
    // Without ownership the array points at the bar's own elements, so comparing pointers in order
    // is enough.
    if (!m_bOwnsFound) return found == m_found;
    // New buttons each search: the same when they stand for the same commands.
    return std::equal(found.begin(), found.end(), m_found.begin(), m_found.end(),
                      [](const CKTBaseRibbonElement* a, const CKTBaseRibbonElement* b) {
                          return a->GetID() == b->GetID() && a->GetText() == b->GetText();
                      });
}

void CKTRibbonCommandsComboBox::BuildShownResults(CKTRibbonBar& bar, const CKTRibbonElementArray& found,
                                                  const CString& previous)
{
    for (CKTBaseRibbonElement* element : found) {
        // Recorded before any filtering, because SameResults compares the next search with the
        // complete list. Found ids 101, 205, 101 leave three entries here but only two copies in
        // m_shown.
        m_found.push_back(element);
        if (!bar.IsSearchResultAllowed(element)) continue;
        const UINT id = element->GetID();
        const bool shown = std::any_of(m_shown.begin(), m_shown.end(),
                                       [id](const CKTBaseRibbonElement* result) { return result->GetID() == id; });
        if (shown) continue;
        CKTBaseRibbonElement* copy = element->CreateCopy();
        if (copy == nullptr) continue;
        copy->m_bSearchResult = TRUE;
        copy->SetParentWnd(&bar);
        // The copy keeps a link to the element it stands for, so m_found must not be deleted
        // before m_shown.
        copy->SetOriginal(element);
        CString label = copy->GetText();
        globalUtils.RemoveMnemonicAmpersands(label, FALSE);
        copy->m_strText = label;
        m_shown.push_back(copy);
    }
    AddCustomItems(bar, previous);
}

void CKTRibbonCommandsComboBox::AddCustomItems(CKTRibbonBar& bar, const CString& previous)
{
    CWnd* owner = bar.GetSafeHwnd() != nullptr ? bar.GetParent() : nullptr;
    if (owner == nullptr || owner->GetSafeHwnd() == nullptr) return;
    // SendMessage returns only after the parent has handled the message, so the structure can live
    // on the stack. The parent is asked even when nothing was found, so a popup may consist of its
    // items alone.
    CKTRibbonCommandsCustomItems custom{m_strEdit, previous, {}};
    owner->SendMessage(VIVI_ON_GET_RIBBON_COMMANDS_MENU_CUSTOM_ITEMS(), 0, LPARAM(&custom));
    if (custom.items.empty()) return;
    if (!m_shown.empty()) m_shown.push_back(new CKTRibbonSeparator(TRUE));
    for (CKTBaseRibbonElement* item : custom.items) {
        if (item == nullptr) continue;
        item->SetParentWnd(&bar);
        item->m_bCustomSearchItem = TRUE;
        // From here the item is owned like the copies and is deleted with them. Unlike them, it is
        // not checked for a repeated id.
        m_shown.push_back(item);
    }
}

void CKTRibbonCommandsComboBox::SetHighlightWords(CKTRibbonBar& bar, const std::vector<CString>& words)
{
    CStringList list;
    for (const CString& word : words) list.AddTail(word);
    // When option 2 holds -1, option 3 is ignored too and the words are passed on without colours.
    const COLORREF text = COLORREF(bar.m_searchOptions[2]);
    if (text == kNoHighlight) {
        CKTPopupMenu::SetHighlightWords(list, kNoHighlight);
        return;
    }
    CKTPopupMenu::SetHighlightWords(list, COLORREF(bar.m_searchOptions[3]), text);
}

void CKTRibbonCommandsComboBox::ShowCommandsMenu(CKTRibbonBar& bar, const std::vector<CString>& words)
{
    CWnd* host = GetHostWindow();
    if (host == nullptr || host->GetSafeHwnd() == nullptr) return;
    auto* menu = new CKTCommandsMenu(&bar, m_shown);
    // The words are set on CKTPopupMenu before the window exists, so they are in place when it
    // first paints.
    SetHighlightWords(bar, words);
    menu->SetParentRibbonElement(this);
    CKTRibbonPanelMenuBar& menuBar = menu->GetPanelMenuBar();
    menuBar.m_bSubItemsMenu = TRUE;
    menuBar.m_bMenuImageColumn = TRUE;
    if (CKTRibbonPanel* panel = menuBar.GetPanel()) {
        for (int i = 0; i < panel->GetElementCount(); ++i) {
            CKTBaseRibbonElement* element = panel->GetElement(i);
            MarkAsResult(element);
            // Takes back the menu item mode that MarkAsResult has just set; results of a caption
            // bar do not use it.
            if (bar.IsFrameCaptionBar()) element->m_bMenuItemMode = FALSE;
        }
        panel->ClearHighlight();
    }
    // One pixel below the box, converted from the host's client coordinates to the screen
    // coordinates used for the popup.
    CPoint at(m_rect.left, m_rect.bottom + 1);
    host->ClientToScreen(&at);
    if (!menu->CreatePopup(host, at.x, at.y, nullptr)) {
        delete menu;
        return;
    }
    SetDroppedDownMenu(menu);
    // Recorded only after successful creation, so GetCommandsMenu reports no popup when
    // CreatePopup fails.
    m_hMenu = menu->GetSafeHwnd();
    // A Down key is sent to move the popup's highlight to a result, since OnProcessKey can run
    // only an element that the popup reports as focused.
    menu->SendMessage(WM_KEYDOWN, VK_DOWN);
}

void CKTRibbonCommandsComboBox::ClearFoundCommands()
{
    // The order matters: first the popup that uses the copies, then the copies, then the originals
    // they refer to. Borrowed originals are merely forgotten.
    CloseCommandsMenu();
    DeleteElements(m_shown);
    if (m_bOwnsFound) DeleteElements(m_found);
    m_found.clear();
    m_bOwnsFound = FALSE;
    m_bIsDroppedDown = FALSE;
}

BOOL CKTRibbonCommandsComboBox::CloseCommandsMenu()
{
    const HWND menu = m_hMenu;
    // Cleared before WM_CLOSE is sent, because closing can lead back here through
    // OnDroppedDownMenuClosed; the nested call then finds no handle and returns.
    m_hMenu = nullptr;
    if (menu == nullptr) return TRUE;
    if (!::IsWindow(menu) || dynamic_cast<CKTCommandsMenu*>(CWnd::FromHandlePermanent(menu)) == nullptr) return FALSE;
    ::SendMessage(menu, WM_CLOSE, 0, 0);
    return TRUE;
}

void CKTRibbonCommandsComboBox::DeleteElements(CKTRibbonElementArray& elements)
{
    CKTRibbonElementArray gone;
    // The caller's array is emptied before the first delete, so a nested call finds nothing left
    // to delete twice.
    gone.swap(elements);
    for (CKTBaseRibbonElement* element : gone) delete element;
}

void CKTRibbonCommandsComboBox::OnDroppedDownMenuClosed()
{
    // The popup is already closing; without its handle, ClearFoundCommands sends it no second
    // WM_CLOSE.
    m_hMenu = nullptr;
    ClearFoundCommands();
}

// ---- keys, images, accessibility --------------------------------------------------------------------------------

BOOL CKTRibbonCommandsComboBox::OnProcessKey(UINT key)
{
    if (key != VK_RETURN) return FALSE;
    auto* menu = dynamic_cast<CKTCommandsMenu*>(CKTPopupMenu::GetActiveMenu());
    if (menu == nullptr || menu->GetSafeHwnd() == nullptr) return FALSE;
    CKTBaseRibbonElement* highlighted = menu->GetPanelMenuBar().GetFocusedElement();
    if (highlighted == nullptr) return FALSE;
    auto* button = dynamic_cast<CKTRibbonButton*>(highlighted);
    // A button with both a menu and a command area is clicked in the middle of that area, which
    // selects its command part. Other elements get the Enter key through the popup.
    if (button != nullptr && button->HasMenu() && !button->GetCommandRect().IsRectEmpty()) {
        button->OnClick(button->GetCommandRect().CenterPoint());
        return TRUE;
    }
    menu->SendMessage(WM_KEYDOWN, VK_RETURN);
    return TRUE;
}

void CKTRibbonCommandsComboBox::DrawSearchImage(CDC* dc, CRect rect)
{
    int kind = m_nImageMode;
    // Automatic choice: the bulb in the tab row, the magnifier in the caption and in compact mode.
    if (kind == kImageAuto) kind = m_nDisplayMode == kInTabRow ? kImageBulb : kImageMagnifier;
    const bool bulb = kind == kImageBulb;
    CKTToolBarImages& images = bulb ? m_bulbImages : m_magnifierImages;
    // The look loads the image it is told, re-tinted from its own colour to
    // the edit's; its own choice is given back afterwards.
    CKTVisualManager* look = CKTVisualManager::Current();
    const int saved[2] = {look->m_nRibbonComboOption[0], look->m_nRibbonComboOption[1]};
    look->m_nRibbonComboOption[0] = int(bulb ? kBulbImage : kMagnifierImage);
    look->m_nRibbonComboOption[1] = int(bulb ? kBulbColor : kMagnifierColor);
    look->LoadRibbonCommandsComboImages(nullptr, images, bulb ? m_clrBulb : m_clrMagnifier);
    look->m_nRibbonComboOption[0] = saved[0];
    look->m_nRibbonComboOption[1] = saved[1];
    // A null dc loads the image without drawing it.
    if (dc != nullptr && images.GetCount() > 0)
        images.DrawInRect(dc->GetSafeHdc(), rect, 0, CKTToolBarImages::kCentre, CKTToolBarImages::kCentre);
}

void CKTRibbonCommandsComboBox::FillAccessibilityData(CWnd* host, CKTAccessibilityData& data)
{
    CKTRibbonEdit::FillAccessibilityData(host, data);
    // Replaces any name the base has set, including the prompt it falls back on. The prompt serves
    // as the value instead while the box is empty.
    data.m_strAccName = "RibbonSearchComboBox";
    data.m_strAccValue = m_strEdit.IsEmpty() ? m_strPrompt : m_strEdit;
}
