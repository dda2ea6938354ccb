// Customise mode on the bar's side: the class-wide switch, selecting a
// button, widening a button that hosts a control, and dragging a button
// off the bar through OLE drag and drop.
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxole/COleDataSource.h"
#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTLocalResource.h"
#include "toolkit/docking/KTControlBarImpl.h"
#include "toolkit/docking/KTDockBar.h"
#include "toolkit/frames/KTFrameForwarding.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/toolbars/customize/KTToolbarCustomize.h"
#include "toolkit/toolbars/KTCustomizeButton.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolBarMessages.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/KTToolbarDropSource.h"
#include "toolkit/toolbars/KTToolbarDropTarget.h"
#include "toolkit/toolbars/KTUserImages.h"
#include "toolkit/toolbars/customize/ButtonAppearanceDlg.h"

// Off by default, and StartsAltCustomizing tests it first, so until it is set an Alt press outside
// customise mode is an ordinary press.
BOOL CKTToolBar::s_altDragAllowed = FALSE;

namespace {

// The right edge of a stretchable button reacts within this many pixels.
constexpr int kStretchEdgeWidth = 6;
// A stretched button keeps at least this width.
constexpr int kStretchMinimumWidth = 5;

CKTToolbarDropSource*& SharedToolbarDropSource()
{
    static CKTToolbarDropSource* source = nullptr;
    return source;
}

// Every live toolbar, copied: the walk may change the list.
std::vector<CKTToolBar*> CopyOfAllToolBars()
{
    std::vector<CKTToolBar*> bars;
    const CObList& all = CKTToolBar::GetAllToolBars();
    for (POSITION at = all.GetHeadPosition(); at != nullptr;)
        bars.push_back(static_cast<CKTToolBar*>(all.GetNext(at)));
    return bars;
}

void EnableButtonsOfEveryBar(BOOL customizing)
{
    // EnableAllButtons may create or destroy bars, which could leave dead pointers in the copied
    // list, so a changed count breaks off the walk and a new pass takes a fresh copy. Starting at
    // -1 forces the first pass. A bar can therefore get the call more than once.
    for (int count = -1; count != int(CKTToolBar::GetAllToolBars().GetCount());) {
        count = int(CKTToolBar::GetAllToolBars().GetCount());
        for (CKTToolBar* bar : CopyOfAllToolBars()) {
            bar->EnableAllButtons(customizing);
            if (count != int(CKTToolBar::GetAllToolBars().GetCount())) break;
        }
    }
}

// A screen point over the gripper of a docked bar.
bool IsOverGripper(CKTToolBar& bar, CPoint screen)
{
    if (!bar.IsGripperShown()) return false;
    CRect gripper;
    CKTControlBarImpl(&bar).GetGripperRect(gripper, FALSE);
    CRect window;
    bar.GetWindowRect(window);
    gripper.OffsetRect(window.TopLeft());
    return gripper.PtInRect(screen) != FALSE;
}

}  // namespace

// Made on first use and then shared by the bars, because its flags carry the state of one drag
// between the bar it started on and the bar it is over.
CKTToolbarDropSource& CKTToolBar::DropSource()
{
    CKTToolbarDropSource*& source = SharedToolbarDropSource();
    if (source == nullptr) source = new CKTToolbarDropSource;
    return *source;
}

void CKTToolBar::ReleaseDropSource()
{
    delete SharedToolbarDropSource();
    // Back to null, so that a later DropSource call makes a new object instead of handing out the
    // deleted one.
    SharedToolbarDropSource() = nullptr;
}

BOOL CKTToolBar::IsCustomizeMode() { return KTToolBarClass::IsCustomizeMode(); }

BOOL CKTToolBar::EditButtonAppearance(CKTToolbarButton& button)
{
    CKTLocalResource scope;
    CKTToolBarImages* userImages = button.m_nID == UINT(-1) ? nullptr : KTGetUserImages();
    CButtonAppearanceDlg dialog(&button, userImages, userImages != nullptr ? &KTScaledUserImages() : nullptr, this, 0,
                                IsMenuModeForButton(button));
    return dialog.RunModal() == IDOK;
}

// Returns FALSE when the mode is already the wanted one. Buttons are switched first, while the
// class-wide flag still holds the old mode. Once the flag is set, the bars are laid out, then the
// frame once through the first visible bar, and the visible bars are repainted last.
BOOL CKTToolBar::SetCustomizeMode(BOOL on)
{
    if (KTToolBarClass::IsCustomizeMode() == on) return FALSE;
    EnableButtonsOfEveryBar(on);
    KTToolBarClass::SetCustomizeMode(on);
    CKTToolBar* firstVisible = nullptr;
    for (CKTToolBar* bar : CopyOfAllToolBars()) {
        if (bar->GetSafeHwnd() == nullptr) continue;
        if (!on) bar->ResizeToContent();
        if (!bar->IsLocked()) bar->RecalcLayout();
        if (firstVisible == nullptr && bar->IsWindowVisible()) firstVisible = bar;
    }
    if (firstVisible != nullptr)
        if (CFrameWnd* frame = firstVisible->GetTopLevelFrame()) frame->RecalcLayout();
    for (CKTToolBar* bar : CopyOfAllToolBars())
        if (bar->GetSafeHwnd() != nullptr && bar->IsWindowVisible())
            bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
    if (!on) KTToolBarClass::SetCustomizeSelection(nullptr);
    return TRUE;
}

BOOL CKTToolBar::IsFrameUserToolbar() const
{
    CFrameWnd* frame = GetTopLevelFrame();
    if (frame == nullptr) frame = GetParentFrame();
    CKTFrameImpl* impl = frame != nullptr ? KTFrameImplOf(frame) : nullptr;
    return impl != nullptr && impl->IsUserToolbarId(this);
}

BOOL CKTToolBar::HasActiveCustomizeButton() const
{
    auto* chevron = dynamic_cast<CCustomizeButton*>(m_pCustomizeButton);
    return chevron != nullptr && !chevron->m_bSuppressed;
}

// One bar at a time holds the class-wide selection, so the bar that had it gives up its index and
// repaints before this one takes over. An index of -1 deselects the button, yet this bar still
// becomes the selected bar. UpdateWindow shows the change before a press goes on into the modal
// drag.
void CKTToolBar::SelectButtonAt(int index)
{
    auto* previous = dynamic_cast<CKTToolBar*>(KTToolBarClass::GetCustomizeSelection());
    if (previous != nullptr && previous != this && previous->GetSafeHwnd() != nullptr) {
        const int old = previous->m_iSelected;
        previous->m_iSelected = -1;
        previous->InvalidateButton(old);
        previous->UpdateWindow();
    }
    KTToolBarClass::SetCustomizeSelection(this);
    const int old = m_iSelected;
    m_iSelected = index;
    InvalidateButton(old);
    InvalidateButton(index);
    UpdateWindow();
}

void CKTToolBar::OnCustomizeLButtonDown(UINT flags, CPoint point)
{
    const int hit = HitTestButton(point);
    SelectButtonAt(hit);
    if (hit < 0) {
        SetHotButton(-1);
        CKTControlBar::OnLButtonDown(flags, point);
        return;
    }
    CKTToolbarButton* button = GetButton(hit);
    if (!button->IsEditable()) {
        SelectButtonAt(-1);
        m_pDragButton = nullptr;
        return;
    }
    m_pDragButton = button;
    m_bCopyDrag = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    // An Alt press goes straight to the drag: its Alt state is cleared as soon as this call
    // returns, before a stretch could get its first mouse move.
    if (!KTToolBarClass::IsAltCustomizing() && BeginStretch(hit, point)) return;
    DragSelectedButton(point);
}

BOOL CKTToolBar::BeginStretch(int index, CPoint point)
{
    CKTToolbarButton* button = GetButton(index);
    const CRect rect = button->Rect();
    // The distance counts on both sides of the edge. Where scaling leaves 6 as it is, a right edge
    // at 100 takes x from 94 to 106.
    if (!button->CanBeStretched() || std::abs(point.x - rect.right) > ScaleIntForDpi(kStretchEdgeWidth)) return FALSE;
    m_bStretching = TRUE;
    m_stretchRect = rect;
    if (button->GetHwnd() != nullptr) m_stretchRect.InflateRect(2, 2);
    m_stretchShown.SetRectEmpty();
    // Capture keeps the moves and the button release coming when the pointer leaves the bar;
    // EndStretch gives it back.
    SetCapture();
    ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
    return TRUE;
}

void CKTToolBar::TrackStretch(CPoint point)
{
    if (point.x - m_stretchRect.left < ScaleIntForDpi(kStretchMinimumWidth)) return;
    CRect shown = m_stretchRect;
    shown.right = point.x;
    CClientDC dc(this);
    CBrush brush(KTGetGlobalData().clrBtnText);
    // The old frame is painted over before the new one is drawn. Without the immediate update the
    // pending paint would come later and wipe parts of the new frame.
    if (!m_stretchShown.IsRectEmpty()) InvalidateRect(m_stretchShown);
    UpdateWindow();
    dc.FrameRect(shown, &brush);
    CRect inner = shown;
    inner.DeflateRect(1, 1);
    dc.FrameRect(inner, &brush);
    m_stretchShown = shown;
}

// Resizes the button only if the release is wide enough and far enough from the old edge, so a
// mere click on the edge changes nothing. For a button from 10 to 60 without a window, and with 6
// unscaled, a release at 64 keeps the width and one at 90 calls OnSize(80).
void CKTToolBar::EndStretch(CPoint point)
{
    CKTToolbarButton* button = m_pDragButton;
    const int width = point.x - m_stretchRect.left;
    const int oldRight = button != nullptr ? button->Rect().right : point.x;
    if (button != nullptr && width >= ScaleIntForDpi(kStretchMinimumWidth) &&
        std::abs(point.x - oldRight) > ScaleIntForDpi(kStretchEdgeWidth)) {
        button->OnSize(point.x - button->Rect().left);
        RecalcLayout();
    }
    m_stretchRect.SetRectEmpty();
    m_stretchShown.SetRectEmpty();
    m_pDragButton = nullptr;
    m_bStretching = FALSE;
    Invalidate();
    if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    ResizeToContent();
}

// Runs the whole drag inside DoDragDrop. If a bar took the button, its OnDrop has run by the time
// that call returns, and what is left to decide here is whether the original goes.
void CKTToolBar::DragSelectedButton(CPoint point)
{
    CKTToolbarButton* button = m_pDragButton;
    const int index = ButtonToIndex(button);
    COleDataSource source;
    if (!button->ExportToOleData(source)) {
        m_pDragButton = nullptr;
        return;
    }
    ShowCommandMessage(button->m_nID);
    CKTToolbarDropSource& dropSource = DropSource();
    // The drop source is shared, so the flags of the last drag must be reset. m_bLeftEveryToolbar
    // starts TRUE and turns FALSE in OnDragEnter.
    dropSource.m_bDragBegun = FALSE;
    dropSource.m_bButtonKept = FALSE;
    dropSource.m_bLeftEveryToolbar = TRUE;
    m_dragStartPoint = point;
    const BOOL alt = KTToolBarClass::IsAltCustomizing();
    // An Alt drag has the class-wide mode on just while the drag lasts. Setting it on the class
    // directly leaves out the layout and repaint that CKTToolBar::SetCustomizeMode does.
    if (alt) KTToolBarClass::SetCustomizeMode(TRUE);
    CRect start = button->Rect();
    ClientToScreen(&start);
    // Kept in a local because the drag can destroy this bar. If the window is gone afterwards, no
    // member may be touched.
    HWND window = GetSafeHwnd();
    const DROPEFFECT effect = source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, &start, &dropSource);
    if (alt) KTToolBarClass::SetCustomizeMode(FALSE);
    if (!::IsWindow(window)) {
        if (alt) KTToolBarClass::SetAltCustomizing(FALSE);
        return;
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // A drag that did not begin, or ended where it started, just highlights the button. Otherwise
    // a move removes the original: no copy effect, Ctrl up and m_pDragButton still set. OnDrop on
    // this same bar has set that pointer to null, so a button moved within the bar is not removed
    // again.
    if (!dropSource.m_bDragBegun || start.PtInRect(cursor)) {
        m_iHighlighted = index;
        SetHotButton(index);
    } else if (effect != DROPEFFECT_COPY && !m_bCopyDrag && (::GetKeyState(VK_CONTROL) & 0x8000) == 0 &&
               m_pDragButton != nullptr && !dropSource.m_bButtonKept && CanRemoveDraggedButton()) {
        // A drag with Ctrl held copies: released off every bar it removes nothing.
        RemoveDraggedButton();
    } else {
        InvalidateButton(ButtonToIndex(m_pDragButton));
    }
    m_pDragButton = nullptr;
    m_dragStartPoint = CPoint(-1, -1);
}

// The buttons are laid out before the bar is fitted to them, and the parent is repainted because a
// smaller bar uncovers part of it.
void CKTToolBar::RemoveDraggedButton()
{
    RemoveButtonAt(ButtonToIndex(m_pDragButton));
    m_pDragButton = nullptr;
    m_iSelected = -1;
    LayoutButtons();
    Invalidate();
    ResizeToContent();
    if (CWnd* parent = GetParent()) parent->Invalidate();
    if (!KTToolBarClass::IsAltCustomizing()) {
        RecalcLayout();
        Invalidate();
    }
    RefreshTabOwner();
}

// Ends a drag early. Clearing m_pDragButton keeps DragSelectedButton from removing the button
// again when its drag returns.
void CKTToolBar::EndButtonDrag(BOOL remove)
{
    if (m_pDragButton == nullptr) return;
    if (remove) RemoveButtonAt(ButtonToIndex(m_pDragButton));
    m_pDragButton = nullptr;
    m_iSelected = -1;
}

// Serves a bar inside a tab window that itself sits on another toolbar: the outer bar must follow
// the changed size.
void CKTToolBar::RefreshTabOwner()
{
    auto* tabs = dynamic_cast<CKTBaseTabWnd*>(GetParent());
    if (tabs == nullptr) return;
    if (auto* owner = dynamic_cast<CKTToolBar*>(tabs->GetParent())) {
        owner->RecalcLayout();
        owner->ResizeToContent();
    }
}

BOOL CKTToolBar::StartsAltCustomizing() const
{
    return s_altDragAllowed && !KTToolBarClass::IsCustomizeMode() && (::GetKeyState(VK_MENU) & 0x8000) != 0 &&
           AllowAltCustomization() && !IsLocked();
}

BOOL CKTToolBar::OnParentContextMenu(CPoint point)
{
    // Read before SetHotButton(-1) drops the highlight. Windows sends the point (-1, -1) when the
    // menu is asked for by keyboard; a bar that had a hot button then also gives back the focus.
    const BOOL hadHot = GetButton(m_iHighlighted) != nullptr;
    SetHotButton(-1);
    if (point == CPoint(-1, -1) && hadHot) {
        Deactivate();
        RestoreFocus();
    }
    // The window's own handling goes on: the control bar asks the frame for
    // the bars context menu, a derived bar may show a menu of its own.
    return FALSE;
}

// TRUE means the message is finished, with its return value in result. FALSE lets the window's own
// handling go on, even where some work was done here, as for WM_SHOWWINDOW.
BOOL CKTToolBar::HandleCustomizeMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    result = 0;
    if (message == REVODUVEVE_RESETRPROMPT) {
        ResetPrompt();
        return TRUE;
    }
    if (message == WM_CONTEXTMENU) {
        if (!KTToolBarClass::IsCustomizeMode()) return OnParentContextMenu(point);
        OnCustomizeContextMenu(point);
        return TRUE;
    }
    const BOOL customizing = KTToolBarClass::IsCustomizeMode() && !IsLocked() && !m_bRefusesDrops;
    switch (message) {
    case WM_LBUTTONDOWN:
        if (customizing) {
            OnCustomizeLButtonDown(UINT(wParam), point);
            return TRUE;
        }
        if (StartsAltCustomizing()) {
            KTToolBarClass::SetAltCustomizing(TRUE);
            OnCustomizeLButtonDown(UINT(wParam), point);
            KTToolBarClass::SetAltCustomizing(FALSE);
            KTToolBarClass::SetCustomizeSelection(nullptr);
            SetCustomizeMode(FALSE);
            if (GetSafeHwnd() != nullptr) RedrawWindow();
            return TRUE;
        }
        return FALSE;
    case WM_MOUSEMOVE:
        // Tested without the customise flag, so a stretch under way still ends and releases its
        // capture if the mode changes meanwhile.
        if (m_bStretching) {
            TrackStretch(point);
            return TRUE;
        }
        return FALSE;
    case WM_LBUTTONUP:
        if (m_bStretching) {
            EndStretch(point);
            return TRUE;
        }
        return FALSE;
    case WM_COMMAND:
        // An lParam of 0 marks a command from a menu or an accelerator; notifications from child
        // controls carry a window handle and are not taken here.
        return customizing && lParam == 0 && OnButtonMenuCommand(LOWORD(wParam));
    case WM_SETCURSOR: {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        // The gripper moves the bar: it shows the move cursor unless a menu is open.
        if (!m_bStretching && CKTPopupMenu::GetActiveMenu() == nullptr && IsOverGripper(*this, cursor)) {
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZEALL));
            result = TRUE;
            return TRUE;
        }
        if (!customizing) return FALSE;
        ScreenToClient(&cursor);
        const CKTToolbarButton* selected = GetButton(m_iSelected);
        const BOOL overEdge = selected != nullptr && selected->CanBeStretched() &&
                              KTToolBarClass::GetCustomizeSelection() == this &&
                              std::abs(cursor.x - selected->Rect().right) <= ScaleIntForDpi(kStretchEdgeWidth) &&
                              cursor.y >= selected->Rect().top && cursor.y < selected->Rect().bottom;
        if (!m_bStretching && !overEdge) return FALSE;
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
        result = TRUE;
        return TRUE;
    }
    case WM_SHOWWINDOW:
        // The open sheet's toolbar list follows a bar shown or hidden meanwhile.
        if (customizing && !IsLocked())
            if (CKTToolbarCustomize* sheet = CKTToolbarCustomize::Active()) sheet->ShowToolBar(this, wParam != 0);
        if (customizing && wParam == 0 && KTToolBarClass::GetCustomizeSelection() == this) {
            KTToolBarClass::SetCustomizeSelection(nullptr);
            m_iSelected = -1;
        }
        return FALSE;
    default:
        return FALSE;
    }
}
