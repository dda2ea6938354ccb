// The toolbars' "Add or Remove Buttons" menus: a chevron's add-or-remove
// item holds a sub-menu for each bar of its row, which the frame fills as it
// opens: the bar's buttons (checked while they show), the buttons of the
// bar's original set it no longer holds, and the reset item.
#include <afx.h>

#include <algorithm>
#include <cstdlib>

#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/toolbars/customize/KTToolbarCustomize.h"
#include "toolkit/toolbars/KTCustomizeButton.h"
#include "toolkit/toolbars/KTCustomizeMenuButton.h"
#include "toolkit/toolbars/KTDropDownToolBar.h"
#include "toolkit/toolbars/KTDropDownToolbarButton.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

namespace {

constexpr UINT kAddOrRemoveText = 17018;
constexpr UINT kResetToolbarText = 16300;
// The command of an item that stands for no command of its own.
constexpr UINT kNoCommand = static_cast<UINT>(-20);

UINT ItemCommand(UINT command) { return command == 0 || command == static_cast<UINT>(-1) ? kNoCommand : command; }

// A menu item for a button of the bar or of its original set, named as the
// open customisation sheet names its command, else by the button's text.
CKTCustomizeMenuButton* MakeItem(const CKTToolbarButton& button)
{
    const CKTToolbarCustomize* sheet = CKTToolbarCustomize::Active();
    LPCSTR sheetText = sheet != nullptr ? sheet->CommandText(button.m_nID) : nullptr;
    return new CKTCustomizeMenuButton(ItemCommand(button.m_nID), nullptr, button.GetImage(),
                                      sheetText != nullptr ? sheetText : button.m_strText.GetString(),
                                      button.IsUserImage());
}

BOOL Append(CKTPopupMenuBar& items, CKTToolbarButton* item, int index = -1)
{
    if (index >= 0 && items.InsertButtonObject(item, index) >= 0) return TRUE;
    if (items.InsertButtonObject(item, -1) >= 0) return TRUE;
    delete item;
    return FALSE;
}

bool IsChevron(const CObject* button) { return dynamic_cast<const CCustomizeButton*>(button) != nullptr; }

// A live toolbar with the control id under the same top-level frame as the
// other bar.
CKTToolBar* ToolbarById(int id, CWnd& beside)
{
    CFrameWnd* frame = beside.GetSafeHwnd() != nullptr ? beside.GetTopLevelFrame() : nullptr;
    const CObList& bars = CKTToolBar::GetAllToolBars();
    for (POSITION at = bars.GetHeadPosition(); at != nullptr;) {
        auto* bar = static_cast<CKTToolBar*>(bars.GetNext(at));
        if (bar != nullptr && ::IsWindow(bar->GetSafeHwnd()) && bar->GetDlgCtrlID() == id &&
            bar->GetTopLevelFrame() == frame)
            return bar;
    }
    return nullptr;
}

// The bar a sub-menu of the add-or-remove item stands for. The chevron's
// container names each bar of its row by its control id in the sub-menu's
// only item; a floating bar's caption menu belongs to the bar its frame hosts.
CKTToolBar* CustomizedToolbar(const CKTPopupMenu& menu, const CKTPopupMenu& grandParent)
{
    CKTToolbarMenuButton* opener = grandParent.GetParentButton();
    if (opener != nullptr) {
        auto* chevronBar = IsChevron(opener) ? dynamic_cast<CKTToolBar*>(opener->m_pWndParent) : nullptr;
        if (chevronBar == nullptr) return nullptr;
        const CKTToolbarButton* first = menu.GetMenuBar()->GetButton(0);
        const int id = first != nullptr ? std::atoi(first->m_strText) : 0;
        CKTToolBar* named = id > 0 ? ToolbarById(id, *chevronBar) : nullptr;
        return named != nullptr ? named : chevronBar;
    }
    // The floating frame the caption menu belongs to: the popup's message
    // window, else its owner.
    for (CWnd* host : {grandParent.GetMessageWnd(), grandParent.GetOwner(), grandParent.GetParent()}) {
        if (host == nullptr || !host->IsKindOf(RUNTIME_CLASS(CKTMiniFrameWnd))) continue;
        return dynamic_cast<CKTToolBar*>(static_cast<CKTMiniFrameWnd*>(host)->GetControlBar());
    }
    return nullptr;
}

// A drop-down button whose toolbar holds its command, or a palette menu
// button that holds it among its items: their command follows the choice
// made in them, so they are not offered back by command.
bool ChangesItsCommand(const CKTToolbarButton& button)
{
    const UINT command = button.m_nID;
    if (const auto* dropDown = dynamic_cast<const CKTDropDownToolbarButton*>(&button)) {
        const CKTDropDownToolBar* inner = dropDown->GetDropDownToolBar();
        return inner != nullptr && inner->CommandToIndex(command) >= 0;
    }
    const auto* menuButton = dynamic_cast<const CKTToolbarMenuButton*>(&button);
    if (menuButton == nullptr || !menuButton->m_bMenuPaletteMode) return false;
    const CObList& items = menuButton->GetCommands();
    for (POSITION at = items.GetHeadPosition(); at != nullptr;) {
        const auto* item = static_cast<const CKTToolbarButton*>(items.GetNext(at));
        if (item != nullptr && item->m_nID == command) return true;
    }
    return false;
}

}  // namespace

BOOL CKTFrameImpl::IsAddRemoveButtonsMenu(const CKTPopupMenu* popup) const
{
    const CKTPopupMenu* parent = popup != nullptr ? CKTPopupMenu::GetParentPopupMenu(popup) : nullptr;
    if (parent == nullptr) return FALSE;
    const CKTToolbarMenuButton* opener = parent->GetParentButton();
    if (opener != nullptr && opener->m_strText.Find(KTLoadToolkitString(kAddOrRemoveText)) < 0) return FALSE;
    const CKTPopupMenu* grandParent = CKTPopupMenu::GetParentPopupMenu(parent);
    return grandParent != nullptr && grandParent->IsCustomizePopup();
}

void CKTFrameImpl::BuildCustomizeButtonsMenu(CKTPopupMenu* popup)
{
    const CKTPopupMenu* parent = popup != nullptr ? CKTPopupMenu::GetParentPopupMenu(popup) : nullptr;
    const CKTPopupMenu* grandParent = parent != nullptr ? CKTPopupMenu::GetParentPopupMenu(parent) : nullptr;
    CKTToolBar* toolbar = grandParent != nullptr ? CustomizedToolbar(*popup, *grandParent) : nullptr;
    if (toolbar == nullptr) return;
    CKTPopupMenuBar& items = *popup->GetMenuBar();
    items.RemoveAllButtons();
    m_pCustomizedToolbar = toolbar;
    m_hCustomizedToolbar = toolbar->GetSafeHwnd();
    m_listedCommands.clear();
    // The items read their bar's buttons when they are set up.
    CKTCustomizeMenuButton::s_pToolBar = toolbar;
    int listed = 0;
    for (int i = 0; i < toolbar->GetCount(); ++i) {
        const CKTToolbarButton* button = toolbar->GetButton(i);
        if (button == nullptr || IsChevron(button) || button->IsSeparator()) continue;
        m_listedCommands.push_back(button->m_nID);
        CKTCustomizeMenuButton* item = MakeItem(*button);
        item->Setup(i, TRUE, FALSE);
        if (Append(items, item)) ++listed;
    }
    popup->SetCustomizePopup(FALSE);
    // Each item shows its check box column before its image column.
    popup->SetImageColumnMode(CKTPopupMenu::kImageColumnDouble);
    OnShowCustomizePopup(popup, toolbar->GetResourceID());
    if (listed > 0) items.InsertSeparatorAt(-1);
    auto* reset = new CKTCustomizeMenuButton(kNoCommand, nullptr, -1, KTLoadToolkitString(kResetToolbarText));
    reset->Setup(CKTCustomizeMenuButton::kResetItemIndex, FALSE, FALSE);
    Append(items, reset);
}

BOOL CKTFrameImpl::OnShowCustomizePopup(CKTPopupMenu* popup, UINT /*resourceId*/)
{
    // The frames with a hook of their own: so far the SDI frame.
    auto* frame = m_pFrame != nullptr && m_pFrame->IsKindOf(RUNTIME_CLASS(CKTFrameWnd)) ? static_cast<CKTFrameWnd*>(m_pFrame)
                                                                                         : nullptr;
    return frame != nullptr && frame->OnShowCustomizePopup(popup);
}

BOOL CKTFrameWnd::OnShowCustomizePopup(CKTPopupMenu* popup)
{
    m_Impl.BuildAddRemoveButtonsMenu(popup);
    return TRUE;
}

void CKTFrameImpl::BuildAddRemoveButtonsMenu(CKTPopupMenu* popup)
{
    CKTToolBar* toolbar = m_pCustomizedToolbar;
    if (popup == nullptr || toolbar == nullptr || !::IsWindow(m_hCustomizedToolbar) ||
        CWnd::FromHandlePermanent(m_hCustomizedToolbar) != toolbar)
        return;
    CKTPopupMenuBar& items = *popup->GetMenuBar();
    const CObList& original = toolbar->OriginalButtons();
    int index = 0;
    for (POSITION at = original.GetHeadPosition(); at != nullptr; ++index) {
        const auto* button = static_cast<const CKTToolbarButton*>(original.GetNext(at));
        if (button == nullptr || button->IsSeparator() || IsChevron(button)) continue;
        const UINT command = button->m_nID;
        if (std::find(m_listedCommands.begin(), m_listedCommands.end(), command) != m_listedCommands.end()) continue;
        if (ChangesItsCommand(*button)) continue;
        // Added back, it brings the separator that followed it.
        const auto* next = at != nullptr ? static_cast<const CKTToolbarButton*>(original.GetAt(at)) : nullptr;
        CKTCustomizeMenuButton* item = MakeItem(*button);
        item->Setup(index, FALSE, next != nullptr && next->IsSeparator());
        Append(items, item, index);
    }
}
