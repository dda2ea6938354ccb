// The caption menu of a floating toolbar's frame: its menu button opens the
// quick-customisation popup of the bar's customise button, an "Add or
// Remove Buttons" item holding the bar's own item (filled by the frame as it
// opens) and the customise command.
#include "toolkit/docking/KTMiniFrameWnd.h"

#include "toolkit/core/KTToolkitString.h"
#include "toolkit/docking/KTCaptionButton.h"
#include "toolkit/toolbars/KTCustomizeButton.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"

namespace {

constexpr UINT kAddOrRemoveText = 17018, kUntitledText = 16104;
// The single item of the bar's sub-menu until the frame fills it.
constexpr UINT kPlaceholderCommand = 1;
// Where the popup opens, from the menu button's corner.
constexpr int kMenuOffsetX = -2, kMenuOffsetY = -9;

// A toolbar's customise button that runs a customise command.
CCustomizeButton* UsableCustomizeButton(CKTBaseControlBar* bar)
{
    auto* toolbar = dynamic_cast<CKTToolBar*>(bar);
    if (toolbar == nullptr || !::IsWindow(toolbar->GetSafeHwnd())) return nullptr;
    auto* chevron = dynamic_cast<CCustomizeButton*>(toolbar->GetCustomizeButton());
    return chevron != nullptr && static_cast<int>(chevron->GetCustomizeCommand()) > 0 ? chevron : nullptr;
}

// The customise button of a toolbar that offers quick customisation.
CCustomizeButton* QuickCustomizeButton(CKTBaseControlBar* bar)
{
    CCustomizeButton* chevron = UsableCustomizeButton(bar);
    return chevron != nullptr && chevron->IsQuickCustomize() ? chevron : nullptr;
}

// "&Add or Remove Buttons" > (the bar's name > placeholder, the customise command).
HMENU BuildCaptionMenu(const CKTToolBar& toolbar, const CCustomizeButton& chevron)
{
    CString name;
    toolbar.GetWindowText(name);
    name.Trim();
    if (name.IsEmpty()) name = KTLoadToolkitString(kUntitledText);
    HMENU items = ::CreatePopupMenu();
    ::AppendMenuA(items, MF_STRING, kPlaceholderCommand, "DUMMY");
    HMENU addOrRemove = ::CreatePopupMenu();
    ::AppendMenuA(addOrRemove, MF_POPUP, reinterpret_cast<UINT_PTR>(items), name);
    ::AppendMenuA(addOrRemove, MF_STRING, chevron.GetCustomizeCommand(), chevron.m_strText);
    HMENU root = ::CreatePopupMenu();
    ::AppendMenuA(root, MF_POPUP, reinterpret_cast<UINT_PTR>(addOrRemove), KTLoadToolkitString(kAddOrRemoveText));
    return root;
}

}  // namespace

BOOL CKTMiniFrameWnd::HasQuickCustomizeMenu() const { return QuickCustomizeButton(GetControlBar()) != nullptr; }

BOOL CKTMiniFrameWnd::IsMenuBarWithCustomizeButton(CKTBaseControlBar* bar)
{
    return dynamic_cast<CKTMenuBar*>(bar) != nullptr && UsableCustomizeButton(bar) != nullptr;
}

void CKTMiniFrameWnd::ShowCaptionMenu(UINT hit)
{
    if (KTToolBarClass::IsCustomizeMode() || hit != kCaptionMiniFrameMenu) return;
    CCustomizeButton* chevron = QuickCustomizeButton(GetControlBar());
    CKTCaptionButton* button = FindButton(hit);
    if (chevron == nullptr || button == nullptr) return;
    button->m_bPushed = TRUE;
    RedrawCaptionButton(button);
    CRect rect;
    button->GetRect(rect);
    CPoint at = rect.TopLeft();
    ClientToScreen(&at);
    at.Offset(kMenuOffsetX, kMenuOffsetY);
    auto* popup = new CKTPopupMenu;
    // The customise button's own quick mode: its sub-menus are the frame's
    // add-or-remove menus.
    popup->SetCustomizePopup(TRUE);
    HMENU menu = BuildCaptionMenu(*static_cast<CKTToolBar*>(GetControlBar()), *chevron);
    if (!popup->CreatePopup(this, at.x, at.y, menu, FALSE, TRUE)) {
        delete popup;
        return;
    }
    // Its sub-menus list every item, however rarely used.
    popup->SuspendRecentlyUsed();
}
