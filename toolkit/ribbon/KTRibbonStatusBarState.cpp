// The ribbon status bar's saved panes and its configuration menu's items.
#include <algorithm>

#include "toolkit/core/KTRegistry.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/ribbon/KTRibbonMessages.h"
#include "toolkit/ribbon/KTRibbonSeparator.h"
#include "toolkit/ribbon/KTRibbonStatusBar.h"
#include "toolkit/ribbon/KTRibbonStatusBarCustomizeButton.h"
#include "toolkit/ribbon/KTRibbonStrings.h"
#include "toolkit/ribbon/elements/KTRibbonLabel.h"

namespace {

// Names the registry value that StoreState writes and RestoreState reads. Both must use the same
// name, or a saved list is not found again.
constexpr char kPanesValue[] = "StatusBarPanes";

// The caller owns the separator. BuildCustomizeItems hands it to m_customizeItems, and
// DeleteCustomizeItems deletes it from there.
CKTRibbonSeparator* MenuSeparator()
{
    auto* separator = new CKTRibbonSeparator(TRUE, TRUE);
    separator->m_bMenuItemMode = TRUE;
    return separator;
}

}  // namespace

// ---- saved panes ------------------------------------------------------------------------------------------------

CString CKTRibbonStatusBar::StateKey(LPCSTR profile, int index, UINT uid) const
{
    const CString path = MakeRegistryPath(KTRibbonStatusBarStateSection(), profile);
    // An index of -1 stands for the bar's own control id, so storing and restoring with -1 meet at
    // the same key as long as that id stays the same.
    if (index == -1) index = GetDlgCtrlID();
    CString key;
    // A uid of UINT(-1) is left out of the name. Otherwise it follows the decimal index directly
    // in hexadecimal: index 5 with uid 31 ends in "RUDRibbonBar-51f".
    if (uid == UINT(-1))
        key.Format("%sRUDRibbonBar-%d", path.GetString(), index);
    else
        key.Format("%sRUDRibbonBar-%d%x", path.GetString(), index, uid);
    return key;
}

// Gathers from both lists the ids that StoreState saves. An element with id 0 is left out, so its
// hidden state is not kept: RestoreState does not find 0 in such a list and shows the element.
void CKTRibbonStatusBar::CollectHiddenIds(CDWordArray& ids) const
{
    for (auto* list : {&m_mainElements, &m_extendedElements})
        for (const CKTBaseRibbonElement* element : *list)
            if (!element->m_bVisible && element->GetID() != 0) ids.Add(element->GetID());
}

BOOL CKTRibbonStatusBar::StoreState(LPCSTR profile, int index, UINT uid)
{
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, FALSE);
    // When the key cannot be created the pane list is skipped, but the base class still stores its
    // part, and its result is the one returned.
    if (registry.CreateKey(StateKey(profile, index, uid))) {
        CDWordArray hidden;
        CollectHiddenIds(hidden);
        registry.Write(kPanesValue, hidden);
    }
    return CKTControlBar::StoreState(profile, index, uid);
}

BOOL CKTRibbonStatusBar::RestoreState(LPCSTR profile, int index, UINT uid)
{
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, TRUE);
    // Without a saved key the method leaves before it touches an element, so the present
    // visibility stays and the base class restores nothing.
    if (!registry.Open(StateKey(profile, index, uid))) return FALSE;
    // An absent or damaged value is an empty list (the reader reports the damage).
    CDWordArray hidden;
    // Whatever a failed read left in the array is dropped; the empty list then makes all elements
    // visible.
    if (!registry.Read(kPanesValue, hidden)) hidden.RemoveAll();
    const DWORD* first = hidden.GetData();
    const DWORD* last = first + hidden.GetSize();
    // The flag is set both ways: an element whose id is in the list is hidden, and one hidden now
    // but not listed is shown again. Elements that share an id are hidden or shown together.
    for (auto* list : {&m_mainElements, &m_extendedElements})
        for (CKTBaseRibbonElement* element : *list) element->m_bVisible = std::find(first, last, element->GetID()) == last;
    RecalcLayout();
    return CKTControlBar::RestoreState(profile, index, uid);
}

// ---- configuration menu -----------------------------------------------------------------------------------------

void CKTRibbonStatusBar::DeleteCustomizeItems()
{
    // The menu items belong to this array, while the panes they stand for do not. Clearing it also
    // makes the next GetCustomizeItems build a new set.
    for (CKTBaseRibbonElement* item : m_customizeItems) delete item;
    m_customizeItems.clear();
}

const CKTRibbonElementArray& CKTRibbonStatusBar::GetCustomizeItems()
{
    // Built once and then reused. The title is added first in each build, so the array is empty
    // only before a build or after DeleteCustomizeItems; later changes to the panes need that call
    // to reach the menu.
    if (m_customizeItems.empty()) BuildCustomizeItems();
    return m_customizeItems;
}

void CKTRibbonStatusBar::BuildCustomizeItems()
{
    auto* title = new CKTRibbonLabel(KTLoadToolkitString(ktribbon_strings::kStatusBarConfiguration), FALSE);
    title->SetParentWnd(this);
    m_customizeItems.push_back(title);
    for (size_t i = 0; i < m_mainElements.size(); ++i) {
        CKTBaseRibbonElement* element = m_mainElements[i];
        // Skipped elements still use up their index, since m_mainLabels is read with the same i as
        // m_mainElements. Both arrays must keep the same order and length.
        if (element->IsHidden() || IsDynamicElement(element)) continue;
        CKTBaseRibbonElement* item = nullptr;
        if (dynamic_cast<CKTRibbonSeparator*>(element) != nullptr) {
            item = MenuSeparator();
        } else {
            auto* button = new CKTRibbonStatusBarCustomizeButton(m_mainLabels[i], element);
            button->SetStatusBar(this);
            button->m_bMenuItemMode = TRUE;
            item = button;
        }
        item->SetParentWnd(this);
        m_customizeItems.push_back(item);
    }
    // The title counts as one item, so a size above 1 means that at least one main item was added.
    // Only then is there something to divide from the extended ones.
    if (m_customizeItems.size() > 1 && !m_extendedElements.empty()) m_customizeItems.push_back(MenuSeparator());
    for (size_t i = 0; i < m_extendedElements.size(); ++i) {
        CKTBaseRibbonElement* element = m_extendedElements[i];
        if (element->IsHidden()) continue;
        CKTBaseRibbonElement* item = nullptr;
        if (dynamic_cast<CKTRibbonSeparator*>(element) != nullptr) {
            item = MenuSeparator();
        } else {
            auto* button = new CKTRibbonStatusBarCustomizeButton(m_extendedLabels[i], element);
            button->SetStatusBar(this);
            item = button;
        }
        item->SetParentWnd(this);
        m_customizeItems.push_back(item);
    }
}

BOOL CKTRibbonStatusBar::ShowBarsContextMenu(CWnd*, CPoint)
{
    // No menu while the left button is held.
    if (::GetAsyncKeyState(VK_LBUTTON) < 0) return FALSE;
    GetCustomizeItems();
    // The popup that shows the items is the ribbon's panel menu, which is not
    // part of the toolkit yet: the items are ready, no menu opens.
    return FALSE;
}
