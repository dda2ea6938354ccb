/*
 * A popup menu wrapped round one embedded colour bar, which the constructor sets up in full and
 * GetMenuBar hands to the base class. OnCreate lets the base make the windows before it adds the
 * tooltip styles. For its position the popup asks GetParentArea, which tries the owning colour
 * button, then the grid's current cell, then the base. Tearing off goes back to the parent menu
 * button, which makes a second, separate bar from this one.
 */
#include "toolkit/toolbars/KTColorPopup.h"

#include "toolkit/dialogs/KTColorButton.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/toolbars/KTColorMenuButton.h"
#include "toolkit/toolbars/KTToolBarClass.h"

IMPLEMENT_DYNAMIC(CColorPopup, CKTPopupMenu)

BEGIN_MESSAGE_MAP(CColorPopup, CKTPopupMenu)
ON_WM_CREATE()
END_MESSAGE_MAP()

CColorPopup::CColorPopup(const CArray<COLORREF, COLORREF>& colors, COLORREF selected, LPCSTR automaticText,
                         LPCSTR otherText, LPCSTR documentText, const CList<COLORREF, COLORREF>& documentColors,
                         int columns, int horzDockRows, int vertDockColumns, COLORREF automaticColor,
                         UINT commandId, CKTColorButton* owner)
    : m_wndColorBar(colors, selected, automaticText, otherText, documentText, documentColors, columns, horzDockRows,
                    vertDockColumns, automaticColor, commandId, owner)
{
}

CColorPopup::~CColorPopup() = default;

int CColorPopup::OnCreate(LPCREATESTRUCT create)
{
    // Not while the toolbars are customised, unless the bar works then.
    if (KTToolBarClass::IsCustomizeMode() && !m_wndColorBar.m_bInternal) return -1;
    // The popup follows its parent's reading direction.
    CWnd* parent = GetParent();
    // Set before the base runs because child windows take their layout from the parent when they
    // are created; a bar made earlier would stay unmirrored.
    if (parent != nullptr && (parent->GetExStyle() & WS_EX_LAYOUTRTL) != 0) ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    // The base makes the bar (hidden while the popup animates) and gives it the
    // margin for rounded corners.
    if (CKTPopupMenu::OnCreate(create) == -1) return -1;
    m_wndColorBar.SetBarStyle(m_wndColorBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
    return 0;
}

CWnd* CColorPopup::GetParentArea(CRect& rect) const
{
    CKTColorButton* owner = const_cast<CKTColorBar&>(m_wndColorBar).GetOwnerButton();
    if (owner != nullptr && owner->GetSafeHwnd() != nullptr) {
        // The rectangle is in client coordinates of the window returned, so a caller must use the
        // two together.
        owner->GetClientRect(rect);
        return owner;
    }
    // A grid's colour cell: the popup stands by the cell being edited.
    CKTGridCtrl* grid = m_wndColorBar.GetOwnerGrid();
    if (grid != nullptr && grid->GetSafeHwnd() != nullptr) {
        // A grid with no current item has no cell to stand by and falls through to the base
        // answer.
        if (const CKTGridItem* item = grid->GetCurrentItem()) {
            rect = item->GetRect();
            return grid;
        }
    }
    return CKTPopupMenu::GetParentArea(rect);
}

CKTToolBar* CColorPopup::CreateTearOffBar(CFrameWnd* frame, UINT id, LPCSTR title)
{
    // The cast gives null both for no parent button and for a button of another kind, so neither
    // can tear off.
    auto* button = dynamic_cast<CKTColorMenuButton*>(GetParentButton());
    if (button == nullptr || frame == nullptr) return nullptr;
    constexpr DWORD kTornOffStyle = WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_TOP | CBRS_BORDER_BOTTOM |
                                    CBRS_HIDE_INPLACE;
    CKTColorBar* bar = button->CreateColorBar(m_wndColorBar);
    if (bar == nullptr) return nullptr;
    // Until the window exists the bar belongs to this method, which must delete it on failure;
    // afterwards the caller gets it.
    if (!bar->Create(frame, kTornOffStyle, id)) {
        delete bar;
        return nullptr;
    }
    bar->SetWindowText(title);
    bar->SetBarStyle(bar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
    bar->EnableDocking(CBRS_ALIGN_ANY);
    return bar;
}
