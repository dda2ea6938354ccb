// The colour bar's windows, input, choosing, command update and painting.
#include <afx.h>

#include <algorithm>
#include <climits>
#include <commdlg.h>

#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/dialogs/KTColorButton.h"
#include "toolkit/dialogs/KTColorDialog.h"
#include "toolkit/toolbars/KTColorBar.h"
#include "toolkit/toolbars/KTColorCCmdUI.h"
#include "toolkit/toolbars/KTColorMenuButton.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTDowncast.h"
#include "toolkit/toolbars/KTToolBarColorButton.h"

// Runs the colour bar as a toolbar, as a dialog control, and as a popup owned by a colour button,
// a grid or a colour menu button. Mouse, keyboard and toolbar commands end in ChooseButton, which
// turns a box into a colour, asking a dialog first for the "other" box, and then hands it to
// whoever opened the bar or to the bar's own command. An owned popup holds the mouse capture, so
// outside presses reach it and close it. m_nBusy and m_bInDialog suspend that closing while a
// colour dialog runs. Once ClosePopup has been called the bar may be gone, so its callers return
// at once.
BEGIN_MESSAGE_MAP(CKTColorBar, CKTPopupMenuBar)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {

// Sent by ShowCommandMessage in place of a command ID when it is called with UINT(-1).
constexpr UINT kIdleMessage = 0xE001;
constexpr UINT kSetMessageString = 0x362;
constexpr UINT kPaletteChanged = 0x0311;  // another window realised its palette
constexpr DWORD kControlStyle = WS_CHILD | WS_VISIBLE | 0x2000;  // CBRS_ALIGN_TOP

// Excludes 0 and 0xFFFFFFFF, which is UINT(-1), so a bar without a real command is never routed
// through command update.
BOOL IsValidCommand(UINT command) { return command >= 1 && command <= 0xFFFFFFFEu; }

}  // namespace

// ---- windows ----

int CKTColorBar::OnCreate(LPCREATESTRUCT create)
{
    // The base window must exist before boxes are measured and built. Returning -1 makes Windows
    // abandon the creation.
    if (CKTPopupMenuBar::OnCreate(create) == -1) return -1;
    ComputeBoxSize();
    SetRememberFocus(FALSE);
    Rebuild();
    // Only a bar with an owner takes the capture. OnLButtonDown depends on it, because without
    // capture a press outside the bar would go to another window and the popup would stay open.
    if (m_pParentBtn != nullptr || m_pWndGrid != nullptr) SetCapture();
    // The capture has just moved to this bar, so the parent button has to drop its own record of
    // holding it.
    if (m_pParentBtn != nullptr) m_pParentBtn->ForgetMouseCapture();
    return 0;
}

void CKTColorBar::OnDestroy()
{
    // Capture is released only if this window holds it, so a capture taken by another window in
    // the meantime is left alone.
    if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    // GetOwnerGrid gives null once the grid's window is gone, so a grid destroyed before its popup
    // is not called.
    if (CKTGridCtrl* grid = GetOwnerGrid()) grid->OnColorBarClosed();
    if (m_pParentBtn != nullptr) {
        // Clears the button's link to the popup, which would otherwise dangle after this window is
        // destroyed.
        m_pParentBtn->m_pPopup = nullptr;
        // A colour button inside a popup menu gives that menu the chain again.
        for (CWnd* up = m_pParentBtn->GetSafeHwnd() != nullptr ? m_pParentBtn->GetParent() : nullptr; up != nullptr;
             up = up->GetParent()) {
            if (auto* menu = dynamic_cast<CKTPopupMenu*>(up)) {
                CKTPopupMenu::SetActiveMenu(menu);
                break;
            }
        }
    }
    CKTPopupMenuBar::OnDestroy();
}

BOOL CKTColorBar::Create(CWnd* parent, DWORD style, UINT id, CPalette* palette, int columns, int horzDockRows,
                         int vertDockColumns)
{
    m_nNumColumns = columns;
    m_nHorzDockRows = horzDockRows;
    m_nVertDockColumns = vertDockColumns;
    // Colours already present in m_colors win; the palette is read only when the array is empty.
    if (m_colors.GetSize() == 0) ColorsFromPalette(palette, m_colors);
    return CreateToolBar(parent, style, id);
}

BOOL CKTColorBar::CreateControl(CWnd* parent, const CRect& rect, UINT id, int columns, CPalette* palette)
{
    // Marks the bar as a control. WindowProc checks this flag and skips TakeNewDpi for it, so a
    // DPI change does not make such a bar resize its boxes and have the frame lay out again.
    m_bIsTearOff = FALSE;
    if (columns < 1) {
        // With no column count given, one is worked out from the rectangle and the number of
        // palette entries, with 20 assumed when there is no usable palette. An empty palette gives
        // 0 columns.
        const int count = palette != nullptr && palette->GetSafeHandle() != nullptr ? palette->GetEntryCount()
                                                                                   : 20;
        columns = count > 0 ? ColumnsForControl(count, rect.Size(), m_nHorzMargin, m_nVertMargin) : 0;
    }
    if (!Create(parent, kControlStyle, id, palette, columns)) return FALSE;
    SetBarStyle(GetBarStyle() & ~(CBRS_GRIPPER | CBRS_BORDER_ANY));
    MoveWindow(rect);
    AdjustColumnsToHeight(TRUE, TRUE);
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetOwner(parent);
    // A colour bar in a dialog paints as the dialog does.
    TakeOwnerVisualStyle(this, parent);
    // The control ID doubles as the command, so ChooseButton sends WM_COMMAND with this ID to the
    // owner, which was set to the parent above.
    m_nCommandID = id;
    m_bRouteToFrame = FALSE;
    return TRUE;
}

BOOL CKTColorBar::CreateFromPlaceholder(CWnd* placeholder, int columns, CPalette* palette)
{
    if (placeholder == nullptr || placeholder->GetSafeHwnd() == nullptr) return FALSE;
    CWnd* parent = placeholder->GetParent();
    CRect rect;
    // Rectangle, ID and style are read before DestroyWindow because they cannot be queried
    // afterwards, and the old window must be gone before its ID is used again.
    placeholder->GetWindowRect(rect);
    parent->ScreenToClient(rect);
    const UINT id = UINT(placeholder->GetDlgCtrlID());
    const DWORD style = placeholder->GetStyle() & ~DWORD(WS_TABSTOP);
    placeholder->DestroyWindow();
    if (!CreateControl(parent, rect, id, columns, palette)) return FALSE;
    // Only the disabled and group bits of the placeholder carry over to the new bar.
    ModifyStyle(0, style & (WS_DISABLED | WS_GROUP));
    return TRUE;
}

// Selects the bar's own palette on 8-bit displays and returns the one it replaced, which the
// caller must select back. At other depths the cached palette is dropped and null is returned, so
// a later switch to 8 bits builds a new one from the current colours.
CPalette* CKTColorBar::SelectPalette(CDC* dc)
{
    if (dc->GetDeviceCaps(BITSPIXEL) != 8) {
        m_Palette.DeleteObject();
        return nullptr;
    }
    if (m_Palette.GetSafeHandle() == nullptr) CreatePaletteFromColors(m_Palette);
    if (m_Palette.GetSafeHandle() == nullptr) return nullptr;
    CPalette* previous = dc->SelectPalette(&m_Palette, FALSE);
    dc->RealizePalette();
    return previous;
}

// ---- painting and command update ----

void CKTColorBar::DoPaint(CDC* dc)
{
    // The palette must be realised before the base class draws the boxes, and it stays selected
    // until the frame is drawn too.
    CPalette* previous = SelectPalette(dc);
    CKTPopupMenuBar::DoPaint(dc);
    if (m_bShowFrame) {
        CRect client;
        GetClientRect(client);
        dc->Draw3dRect(client, KTGetGlobalData().clrBarShadow, KTGetGlobalData().clrBarShadow);
    }
    // Null means SelectPalette selected nothing, so there is nothing to restore.
    if (previous != nullptr) dc->SelectPalette(previous, FALSE);
}

void CKTColorBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    if (IsValidCommand(m_nCommandID) && target != nullptr) {
        CKTColorCCmdUI update;
        update.m_nID = m_nCommandID;
        update.m_pOther = this;
        const BOOL routed = update.DoUpdate(target, disableIfNoHandler);
        // A handler that runs without calling Enable leaves m_bEnabled at TRUE, so the bar is
        // enabled. If nothing handled the command and Enable was not called, the bar is disabled.
        const BOOL enabled = routed || update.m_bEnableChanged ? update.m_bEnabled : FALSE;
        // Box styles are touched and the bar repainted only when the state flips, as command
        // updates run very often.
        if (enabled != m_bIsEnabled) {
            m_bIsEnabled = enabled;
            for (int index = 0; index < GetCount(); ++index) {
                CKTToolBarColorButton* box = ColorButton(index);
                if (box == nullptr) continue;
                box->SetStyle(enabled ? box->GetStyle() & ~CKTToolbarButton::kDisabled
                                      : box->GetStyle() | CKTToolbarButton::kDisabled);
            }
            Invalidate();
        }
    }
    CKTPopupMenuBar::OnUpdateCmdUI(target, disableIfNoHandler);
}

// ---- mouse and keys ----

BOOL CKTColorBar::MouseWorks() const { return !KTToolBarClass::IsCustomizeMode() || m_bInternal; }

// The window handle is kept beside the pointer so that GetOwnerGrid can later tell whether the
// grid still exists without dereferencing the pointer.
void CKTColorBar::SetOwnerGrid(CKTGridCtrl* grid)
{
    m_pWndGrid = grid;
    m_hwndGrid = grid != nullptr ? grid->GetSafeHwnd() : nullptr;
}

CKTGridCtrl* CKTColorBar::GetOwnerGrid() const
{
    // IsWindow alone is not enough, since Windows may give a destroyed window's handle to a new
    // one. The permanent handle map must still lead to the same object. FromHandlePermanent
    // creates no temporary wrapper.
    if (m_pWndGrid == nullptr || !::IsWindow(m_hwndGrid) || CWnd::FromHandlePermanent(m_hwndGrid) != m_pWndGrid)
        return nullptr;
    return m_pWndGrid;
}

BOOL CKTColorBar::IsOwnedPopup() const
{
    // An owner alone does not suffice: the bar must also sit in a popup menu, because closing
    // works by closing that menu.
    return (m_pParentBtn != nullptr || m_pWndGrid != nullptr) && GetPopupMenu() != nullptr;
}

// Moves the highlight to a box, or removes it when index is negative. Only the old and new boxes
// are invalidated, and UpdateWindow paints them at once so the highlight keeps up with the mouse.
void CKTColorBar::SetHotButton(int index)
{
    if (index == m_iHighlighted) return;
    const int previous = m_iHighlighted;
    m_iHighlighted = index;
    if (previous >= 0) InvalidateButton(previous);
    if (index >= 0) InvalidateButton(index);
    UpdateWindow();
}

void CKTColorBar::OnMouseMove(UINT /*flags*/, CPoint point)
{
    if (!MouseWorks()) return;
    int index = HitTest(point);
    const CKTToolBarColorButton* box = ColorButton(index);
    // Labels are captions, not choices, so hovering over one clears the highlight.
    if (box != nullptr && box->m_bIsLabel) index = -1;
    SetHotButton(index);
    // Windows sends WM_MOUSELEAVE once per request, so the flag records a pending request and
    // OnBarMouseLeave clears it. If TrackMouseEvent fails the flag stays FALSE and the next move
    // asks again.
    if (!m_bMouseLeaveAsked) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, GetSafeHwnd(), 0};
        m_bMouseLeaveAsked = ::TrackMouseEvent(&track);
    }
}

void CKTColorBar::OnLButtonDown(UINT /*flags*/, CPoint point)
{
    if (!MouseWorks()) return;
    // The bar holds the mouse while its owner's popup is open: a press
    // outside it closes the popup.
    CRect client;
    GetClientRect(client);
    // While a colour dialog is up, here or further along the popup chain, an outside press is not
    // a reason to close.
    if (IsOwnedPopup() && !client.PtInRect(point) && m_nBusy == 0 && !m_bInDialog) {
        ClosePopup();
        return;
    }
    m_iPressed = HitTest(point);
}

void CKTColorBar::OnLButtonUp(UINT /*flags*/, CPoint point)
{
    if (!MouseWorks()) return;
    // The choice goes by the box under the release point; a release outside the boxes or on a
    // disabled bar chooses nothing.
    const int index = HitTest(point);
    m_iPressed = -1;
    if (index < 0 || !m_bIsEnabled) return;
    ChooseButton(ColorButton(index));
}

void CKTColorBar::OnBarMouseLeave()
{
    // Cleared before the early return, so the next mouse move asks for a leave message again even
    // if there is no highlight to remove.
    m_bMouseLeaveAsked = FALSE;
    // A bar that is not an owned popup keeps its highlight when the mouse leaves.
    if (!IsOwnedPopup() || m_iHighlighted < 0) return;
    const int previous = m_iHighlighted;
    m_iHighlighted = -1;
    InvalidateButton(previous);
    ShowCommandMessage(UINT(-1));
}

BOOL CKTColorBar::ProcessKey(UINT key)
{
    // Return is reported as handled even when no box is highlighted or the bar is disabled, so it
    // goes no further.
    if (key == VK_RETURN) {
        if (m_iHighlighted >= 0 && m_bIsEnabled) ChooseButton(ColorButton(m_iHighlighted));
        return TRUE;
    }
    if (key != VK_LEFT && key != VK_RIGHT && key != VK_UP && key != VK_DOWN) return FALSE;
    // The nearest box in the key's direction (rows for Up and Down).
    const CKTToolbarButton* from = GetButton(m_iHighlighted);
    // Without a highlighted box the origin is a far-off dummy, small enough in size that
    // subtracting it from ordinary coordinates does not overflow. Scoring then uses the index
    // alone.
    const CPoint origin = from != nullptr ? from->Rect().CenterPoint() : CPoint(INT_MIN / 4, INT_MIN / 4);
    int best = -1;
    long long bestScore = LLONG_MAX;
    for (int index = 0; index < GetCount(); ++index) {
        const CKTToolBarColorButton* box = ColorButton(index);
        if (box == nullptr || box->m_bIsLabel || box->Rect().IsRectEmpty() || index == m_iHighlighted) continue;
        const CPoint at = box->Rect().CenterPoint();
        const int dx = at.x - origin.x, dy = at.y - origin.y;
        long long score = 0;
        // The lowest score wins. With nothing highlighted, Down and Right start at the first
        // usable box. Up and Left start at the last: among boxes 0 to 19, box 19 scores -19 and
        // wins.
        if (from == nullptr) score = (key == VK_UP || key == VK_LEFT) ? -index : index;
        else if (key == VK_RIGHT || key == VK_LEFT) {
            // Left and Right follow index order rather than geometry, so from the end of a row
            // Right goes on to the first box of the next row. There is no wrap from the last box
            // to the first.
            const int step = key == VK_RIGHT ? index - m_iHighlighted : m_iHighlighted - index;
            if (step <= 0) continue;
            score = step;
        } else {
            if ((key == VK_DOWN && dy <= 0) || (key == VK_UP && dy >= 0)) continue;
            // Vertical distance dominates and horizontal distance breaks ties. Going down from
            // (10,10), a box at (10,30) scores 200000, one at (30,30) scores 200020 and one at
            // (10,50) scores 400000, so the first is taken.
            score = (long long)std::abs(dy) * 10000 + std::abs(dx);
        }
        if (score < bestScore) {
            bestScore = score;
            best = index;
        }
    }
    // If no box lies in that direction the highlight stays put, but the key still counts as
    // handled.
    if (best >= 0) SetHotButton(best);
    return TRUE;
}

// Diverts a colour box's command into ChooseButton and returns TRUE to report it as dealt with.
// Buttons of other kinds return FALSE.
BOOL CKTColorBar::OnSendCommand(const CKTToolbarButton* button)
{
    auto* box = DYNAMIC_DOWNCAST(CKTToolBarColorButton, const_cast<CKTToolbarButton*>(button));
    if (box == nullptr) return FALSE;
    ChooseButton(box);
    return TRUE;
}

BOOL CKTColorBar::PreTranslateMessage(MSG* msg)
{
    // Closing is considered only for an owned popup with no colour dialog running; otherwise keys
    // and clicks meant for the dialog could close the popup beneath it.
    if (IsOwnedPopup() && !m_bInDialog && m_nBusy == 0) {
        BOOL close = FALSE;
        switch (msg->message) {
        case WM_KEYDOWN:
            close = msg->wParam == VK_ESCAPE;
            break;
        case WM_CONTEXTMENU:
        case WM_SYSKEYDOWN:
            close = TRUE;
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: {
            // The message may belong to another window, so its point and this bar's client
            // rectangle are both converted to screen coordinates before they are compared.
            CPoint point(GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam));
            ::ClientToScreen(msg->hwnd, &point);
            CRect client;
            GetClientRect(client);
            ClientToScreen(client);
            close = !client.PtInRect(point);
            break;
        }
        default:
            break;
        }
        if (close) {
            ClosePopup();
            // The message that closed the popup is swallowed, so an outside click does not also
            // act on the window beneath it.
            return TRUE;
        }
    }
    return CKTPopupMenuBar::PreTranslateMessage(msg);
}

LRESULT CKTColorBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The test against 0 stops WM_NULL from matching should the message variable hold 0.
    if (message == VIVI_ROUNDED_CORNERS_ALLOWED && message != 0) return 1;
    if (message == VIVI_POSTDPICHANGED && message != 0) {
        const LRESULT result = CKTPopupMenuBar::WindowProc(message, wParam, lParam);
        if (m_bIsTearOff) TakeNewDpi();
        return result;
    }
    switch (message) {
    case WM_LBUTTONDBLCLK:
        if (!MouseWorks()) return 0;
        // A quick second click arrives as a double click instead of a press. Treating it as a
        // press lets fast clicking behave like separate clicks.
        OnLButtonDown(UINT(wParam), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return 0;
    case WM_MOUSELEAVE:
        OnBarMouseLeave();
        return 0;
    case kPaletteChanged:
        // wParam names the window that realised its palette. Repainting for the bar's own change
        // would realise the palette again and could go round without end.
        if (reinterpret_cast<HWND>(wParam) != GetSafeHwnd()) {
            Invalidate();
            UpdateWindow();
        }
        return 0;
    default:
        break;
    }
    return CKTPopupMenuBar::WindowProc(message, wParam, lParam);
}

// A bar of its own sizes its boxes for the new DPI and has its frame lay
// the bars out again.
void CKTColorBar::TakeNewDpi()
{
    // Box size comes first, since the rebuilt boxes and their layout depend on it.
    ComputeBoxSize();
    Rebuild();
    LayoutButtons();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    CFrameWnd* frame = GetParentFrame();
    if (frame == nullptr || frame->GetSafeHwnd() == nullptr) return;
    frame->RecalcLayout();
    if (VIVI_CHANGEVISUALMANAGER != 0) frame->SendMessage(VIVI_CHANGEVISUALMANAGER);
}

// ---- choosing ----

void CKTColorBar::ClosePopup()
{
    CWnd* parent = GetParent();
    // SendMessage returns only after the popup has handled WM_CLOSE, so the bar and its members
    // must not be used after this call. A parent that is not a popup menu is left alone.
    if (parent != nullptr && dynamic_cast<CKTPopupMenu*>(parent) != nullptr) parent->SendMessage(WM_CLOSE);
}

void CKTColorBar::RestoreFrameFocus()
{
    // The main window is preferred, with the top-level parent of the bar's owner as the fallback
    // when the application has none.
    CWnd* frame = AfxGetMainWnd();
    if (frame == nullptr || frame->GetSafeHwnd() == nullptr) {
        CWnd* owner = GetOwner();
        frame = owner != nullptr && owner->GetSafeHwnd() != nullptr ? owner->GetTopLevelParent() : nullptr;
    }
    if (frame != nullptr && frame->GetSafeHwnd() != nullptr) frame->SetFocus();
}

void CKTColorBar::SetBusyAlongChain(int busy)
{
    // Marks this bar and the colour bars in the popups above it, so none of them takes activity in
    // the dialog as a reason to close. The same call with 0 lifts the mark.
    m_nBusy = busy;
    for (CKTPopupMenu* popup = GetPopupMenu(); popup != nullptr; popup = CKTPopupMenu::GetParentPopupMenu(popup))
        if (auto* bar = dynamic_cast<CKTColorBar*>(popup->GetMenuBar()); bar != nullptr && bar != this)
            bar->m_nBusy = busy;
}

CKTColorMenuButton* CKTColorBar::GetColorMenuButton() const
{
    CKTPopupMenu* popup = GetPopupMenu();
    return popup != nullptr ? DYNAMIC_DOWNCAST(CKTColorMenuButton, popup->GetParentButton()) : nullptr;
}

BOOL CKTColorBar::OpenColorDialog(COLORREF initial, COLORREF& chosen)
{
    // A colour menu button that opened this popup supplies the dialog, so its own choice of dialog
    // type applies rather than this bar's.
    if (CKTColorMenuButton* menuButton = GetColorMenuButton()) return menuButton->OpenColorDialog(initial, chosen);
    // Being static, the custom colours last between calls and are shared by the bars that use the
    // common dialog.
    static COLORREF custom[16] = {};
    CWnd* owner = GetOwner();
    if (!m_bStdColorDlg) {
        CKTColorDialog dialog(initial, 0, owner != nullptr && owner->GetSafeHwnd() != nullptr ? owner->GetTopLevelParent()
                                                                                              : nullptr);
        if (dialog.DoModal() != IDOK) return FALSE;
        chosen = dialog.GetColor();
        return TRUE;
    }
    CHOOSECOLORA record{};
    record.lStructSize = sizeof record;
    record.hwndOwner = owner != nullptr && owner->GetSafeHwnd() != nullptr ? owner->GetTopLevelParent()->GetSafeHwnd()
                                                                           : nullptr;
    record.rgbResult = initial;
    record.lpCustColors = custom;
    record.Flags = kColorDialogFlags;
    if (!::ChooseColorA(&record)) return FALSE;
    chosen = record.rgbResult;
    return TRUE;
}

void CKTColorBar::ChooseButton(CKTToolBarColorButton* button)
{
    if (button == nullptr || button->m_bIsLabel) return;
    // The capture has to go before a dialog opens or a command runs, or mouse input would keep
    // coming to this bar.
    if (IsOwnedPopup() && ::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    COLORREF color = button->m_bIsAutomatic ? kNoColor : button->m_Color;
    if (button->m_bIsOther) {
        // The handle is copied to a local because members cannot be read after the dialog if the
        // bar has been deleted.
        const HWND self = GetSafeHwnd();
        CKTPopupMenu* popup = GetPopupMenu();
        SetBusyAlongChain(1);
        if (popup != nullptr) {
            // The popup is hidden rather than closed: closing it could destroy this bar while the
            // function still needs it for the result.
            popup->ShowWindow(SW_HIDE);
            CKTPopupMenu::ActivatePopupMenu(popup->NotifyFrame(), nullptr);
        }
        InvalidateButton(ButtonToIndex(button));
        m_bInDialog = TRUE;
        COLORREF chosen = kNoColor;
        // The dialog starts from the current colour, or from the automatic colour when none is
        // selected.
        const BOOL ok = OpenColorDialog(m_ColorSelected == kNoColor ? m_ColorAutomatic : m_ColorSelected, chosen);
        // The dialog runs its own loop: the bar may have gone meanwhile.
        if (!::IsWindow(self) || CWnd::FromHandlePermanent(self) != this) return;
        m_bInDialog = FALSE;
        SetBusyAlongChain(0);
        if (!ok) {
            // On cancel nothing is stored. An owned popup closes, a colour menu button's popup is
            // ended through ExecuteCommand without a command, and a standalone bar gives the focus
            // back.
            if (m_pParentBtn != nullptr || m_pWndGrid != nullptr) ClosePopup();
            else if (GetColorMenuButton() != nullptr) ExecuteCommand(0, nullptr);
            else RestoreFrameFocus();
            return;
        }
        color = chosen;
    }
    // The colour menu button that opened the popup takes the colour and its
    // command runs (which closes the popup).
    if (CKTColorMenuButton* menuButton = GetColorMenuButton()) {
        // TRUE passes the colour on to the other buttons and bars of the command, and it happens
        // before ExecuteCommand so that the handler already finds the new colour.
        menuButton->SetColor(color, TRUE);
        ExecuteCommand(menuButton->m_nID, menuButton);
        return;
    }
    if (m_pParentBtn != nullptr || m_pWndGrid != nullptr) {
        // The parent button takes precedence over the grid. If the grid has gone, the colour is
        // dropped and the popup still closes.
        if (m_pParentBtn != nullptr) m_pParentBtn->UpdateColor(color);
        else if (CKTGridCtrl* grid = GetOwnerGrid()) grid->UpdateColor(color);
        ClosePopup();
        return;
    }
    SelectColor(color);
    // Every colour menu button of the command shows it, and it stays the
    // command's last colour.
    CObList buttons;
    CKTToolBar::FindButtonsByCommand(m_nCommandID, buttons);
    // FALSE keeps each button from notifying the others again, since this loop already reaches
    // them.
    for (POSITION at = buttons.GetHeadPosition(); at != nullptr;)
        if (auto* menuButton = DYNAMIC_DOWNCAST(CKTColorMenuButton, buttons.GetNext(at))) menuButton->SetColor(color, FALSE);
    // Needed even if the loop found no colour menu button, so that a later lookup by command still
    // finds the colour.
    CKTColorMenuButton::SetColorByCmdID(m_nCommandID, color);
    CWnd* owner = GetOwner();
    // Sent after the colour is stored everywhere, because the handler runs inside SendMessage and
    // may ask for it.
    if (owner != nullptr && owner->GetSafeHwnd() != nullptr) owner->SendMessage(WM_COMMAND, m_nCommandID);
    RestoreFrameFocus();
}

// ---- texts ----

void CKTColorBar::ShowCommandMessage(UINT command)
{
    CWnd* owner = GetOwner();
    if (owner == nullptr || owner->GetSafeHwnd() == nullptr) return;
    // UINT(-1) restores the idle text; OnBarMouseLeave uses this when the highlight goes.
    owner->SendMessage(kSetMessageString, command == UINT(-1) ? kIdleMessage : command);
}

BOOL CKTColorBar::GetButtonTooltipText(const CKTToolbarButton& button, CString& text) const
{
    const auto* box = DYNAMIC_DOWNCAST(CKTToolBarColorButton, &button);
    return box != nullptr && box->GetTipText(text);
}

HRESULT CKTColorBar::get_accName(VARIANT child, BSTR* name)
{
    if (name == nullptr) return E_INVALIDARG;
    CString text;
    // Child 0 is the bar itself, named by its window text or by a fixed fallback if that is empty.
    // Other integer children are looked up as buttons, and a VARIANT of another type is rejected.
    if (child.vt == VT_I4 && child.lVal == 0) {
        GetWindowText(text);
        if (text.IsEmpty()) text = "ColorPicker";
    } else if (child.vt == VT_I4) {
        const CKTToolbarButton* button = AccessibleButton(int(child.lVal));
        if (button == nullptr) return E_INVALIDARG;
        button->GetAccName(text);
    } else {
        return E_INVALIDARG;
    }
    return KTAccessibleText(text, name);
}
