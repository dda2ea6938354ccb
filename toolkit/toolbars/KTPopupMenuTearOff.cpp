// Tearing a menu off: the popup's items become a floating toolbar that the
// owning frame keeps (through the popup hooks), or the frame's bar made by
// an earlier tear-off moves to the point.
#include <afx.h>

#include <commctrl.h>

#include "platform/afxwin/CToolTipCtrl.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/toolbars/KTMenuItems.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

namespace {

constexpr DWORD kTornOffWindowStyle = 0x50402808;
constexpr DWORD kTornOffExtraBarStyle = 0x34;
constexpr DWORD kAlignAny = 0xF000;
constexpr UINT kTearOffTipText = 16028;  // "Drag to make this menu float"
constexpr UINT_PTR kTearOffTool = 1;

// Menu text carries its shortcut after a tab: "Open\tCtrl+O" gives "Open". Without a tab Find
// returns a negative index and the whole text comes back.
CString BeforeTab(const CString& text)
{
    const int tab = text.Find('\t');
    return tab < 0 ? text : text.Left(tab);
}

// A shown floating bar whose window's top-left corner lies at the point.
void FloatAtPoint(CKTToolBar& bar, CPoint point)
{
    // The floating path below needs this size for its rectangle: the point (100, 200) and a size
    // of 80 by 30 give (100, 200, 180, 230).
    const CSize size = bar.CalcFixedLayout(FALSE, TRUE);
    // A bar that already floats is moved through its mini frame. SWP_NOSIZE makes the two zeros
    // after the point count for nothing, so the frame keeps its size.
    if (auto* miniFrame = dynamic_cast<CKTMiniFrameWnd*>(bar.GetParent())) {
        miniFrame->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        bar.ShowWindow(SW_SHOWNOACTIVATE);
        miniFrame->ShowWindow(SW_SHOWNOACTIVATE);
        return;
    }
    bar.ShowWindow(SW_SHOWNOACTIVATE);
    bar.FloatBar(CRect(point, size), kDockShow);
}

}  // namespace

// Builds the bar from the menu handle, position by position. The caller owns the result and must
// either list it with the frame or destroy and delete it. Null means there was no menu or frame,
// or the window could not be created.
CKTToolBar* CKTPopupMenu::CreateTearOffBar(CFrameWnd* frame, UINT id, LPCSTR title)
{
    if (m_hMenu == nullptr || frame == nullptr) return nullptr;
    auto* bar = new CKTToolBar;
    if (!bar->CreateToolBar(frame, kTornOffWindowStyle, id)) {
        delete bar;
        return nullptr;
    }
    bar->SetWindowText(title);
    const int count = ::GetMenuItemCount(m_hMenu);
    for (int position = 0; position < count; ++position) {
        KTMenuItem item;
        if (!KTReadMenuItem(m_hMenu, position, item)) continue;
        if (item.IsSeparator()) {
            // A separator in the last position is dropped, so with 5 items the one at position 4
            // adds nothing.
            if (position < count - 1) bar->InsertSeparatorAt();
            continue;
        }
        // Stays null for a standard frame command, which the test below then leaves out of the
        // bar.
        CKTToolbarButton* button = nullptr;
        if (item.subMenu != nullptr) {
            button = new CKTToolbarMenuButton(0, item.subMenu, -1, BeforeTab(item.text));
        } else if (!IsStandardFrameCommand(item.command)) {
            button = new CKTToolbarButton(item.command, -1, item.text);
        }
        if (button == nullptr) continue;
        // A button without an image would have nothing to show, so it shows its text.
        if (button->GetImage() < 0) button->m_bText = TRUE;
        bar->InsertButtonObject(button);
    }
    bar->SetBarStyle(bar->GetBarStyle() | kTornOffExtraBarStyle);
    bar->EnableDocking(kAlignAny);
    if (m_pParentBtn != nullptr && m_pParentBtn->m_bMenuPaletteMode) {
        // Floating, the bar wraps at the palette's width: its columns stay.
        const int columns = KTPaletteColumns(count, m_pParentBtn->m_nPaletteRows);
        bar->CalcSizeForLength(columns * bar->ButtonWidth(), FALSE);
    }
    return bar;
}

// TRUE means a bar now stands for the menu, FALSE that none was torn off. A new bar is built,
// offered to the frame's hook, listed, updated and floated before the mini frame takes over the
// popup; each failure on the way undoes what came before it.
BOOL CKTPopupMenu::TearOff(CPoint screenPoint)
{
    CKTToolbarMenuButton* parentButton = m_pParentBtn;
    if (parentButton == nullptr || !parentButton->IsTearOffMenu()) return FALSE;
    // Only a toolkit frame keeps torn-off bars.
    CKTFrameWnd* frame = CKTFrameWnd::FromWindow(NotifyFrame());
    if (frame == nullptr) return FALSE;
    const UINT id = parentButton->GetTearOffId();
    // There is one bar for each tear-off id: tearing the same menu off again moves the bar already
    // there and builds nothing.
    if (CKTToolBar* existing = frame->Impl().FindTearOffBar(id)) {
        FloatAtPoint(*existing, screenPoint);
        frame->RecalcLayout();
        return TRUE;
    }
    CString title = parentButton->m_strText;
    // The ampersand marks the access key in a menu but would stand as a plain character in a
    // window title: "&File" becomes "File".
    title.Remove('&');
    CKTToolBar* bar = CreateTearOffBar(frame, id, title);
    if (bar == nullptr) return FALSE;
    // Asked before the frame takes the bar, so a refused bar is in no list.
    if (!frame->OnTearOffMenu(this, bar)) {
        bar->DestroyWindow();
        delete bar;
        return FALSE;
    }
    frame->Impl().AddToWindowList(bar);
    bar->OnUpdateCmdUI(frame, TRUE);
    FloatAtPoint(*bar, screenPoint);
    frame->RecalcLayout();
    // The parent is asked for only after floating, since that is what puts the bar into a mini
    // frame. Without one the bar still counts as torn off, and the popup is not handed over.
    auto* miniFrame = dynamic_cast<CKTMiniFrameWnd*>(bar->GetParent());
    if (miniFrame == nullptr) return TRUE;
    if (parentButton->m_pWndParent != nullptr && parentButton->m_pWndParent->GetSafeHwnd() != nullptr) {
        // The button is repainted while the popup still exists, with 4 pixels around it: (10, 10,
        // 60, 30) becomes (6, 6, 64, 34).
        CRect rect = parentButton->Rect();
        rect.InflateRect(4, 4);
        parentButton->m_pWndParent->InvalidateRect(rect);
        parentButton->m_pWndParent->UpdateWindow();
    }
    // Success closes this popup: nothing of it is touched afterwards.
    if (miniFrame->TearOffPopupMenu(this)) return TRUE;
    // The mini frame did not take the popup, so the bar that was already listed and floated is
    // withdrawn again.
    DropTornOffBar(frame, bar);
    return FALSE;
}

void CKTPopupMenu::DropTornOffBar(CFrameWnd* frame, CKTToolBar* bar)
{
    // The bar leaves the frame's list first, so the list never holds a pointer to a deleted bar.
    if (CKTFrameWnd* toolkitFrame = CKTFrameWnd::FromWindow(frame)) toolkitFrame->Impl().RemoveFromWindowList(bar);
    CWnd* parent = bar->GetParent();
    // The handle is read while the bar still has its parent. Destroying the bar may take the mini
    // frame with it, so the handle is tested with IsWindow afterwards, where a kept object pointer
    // could dangle.
    const HWND miniFrame = dynamic_cast<CKTMiniFrameWnd*>(parent) != nullptr ? parent->GetSafeHwnd() : nullptr;
    bar->DestroyWindow();
    delete bar;
    if (miniFrame != nullptr && ::IsWindow(miniFrame)) ::DestroyWindow(miniFrame);
}

// ---- the strip's tooltip ----

void CKTPopupMenu::UpdateTearOffTip()
{
    // The first successful call creates the tip and adds the strip as its tool; later calls only
    // move the tool's rectangle. A caller must repeat the call whenever m_rectTearOffCaption
    // changes.
    if (GetSafeHwnd() == nullptr || KTToolBarClass::IsCustomizeMode()) return;
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = GetSafeHwnd();
    tool.uId = kTearOffTool;
    tool.rect = m_rectTearOffCaption;
    if (m_pTearOffTip != nullptr && m_pTearOffTip->GetSafeHwnd() != nullptr) {
        // The control finds the tool by hwnd and uId, so both must equal those it was added with.
        m_pTearOffTip->SendMessage(TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&tool));
        return;
    }
    if (!CKTTooltipManager::CreateTooltipOfType(m_pTearOffTip, this, KT_TOOLTIP_TOOLBAR)) return;
    char text[256] = {};
    ::LoadStringA(KTGetResourceModule(), kTearOffTipText, text, int(sizeof text));
    tool.lpszText = text;
    m_pTearOffTip->SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

BOOL CKTPopupMenu::PreTranslateMessage(MSG* msg)
{
    // The tool is added without TTF_SUBCLASS, so the tip learns of mouse movement only from the
    // messages relayed here.
    if (m_pTearOffTip != nullptr && m_pTearOffTip->GetSafeHwnd() != nullptr) m_pTearOffTip->RelayEvent(msg);
    return CMiniFrameWnd::PreTranslateMessage(msg);
}

// Takes just the show and pop notices of the strip's own tip; other notices go on to the base
// class.
BOOL CKTPopupMenu::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && m_pTearOffTip != nullptr && header->hwndFrom == m_pTearOffTip->GetSafeHwnd() &&
        (header->code == TTN_SHOW || header->code == TTN_POP)) {
        // The strip looks hot while its tip shows.
        m_bTearOffHot = header->code == TTN_SHOW;
        InvalidateRect(m_rectTearOffCaption);
        UpdateWindow();
        // A zero answer to TTN_SHOW leaves the tip at its default position.
        if (result != nullptr) *result = 0;
        return TRUE;
    }
    return CMiniFrameWnd::OnNotify(wParam, lParam, result);
}
