/*
 * Gives one toolbar class two roles, told apart by whether m_pSource is set. A source bar behaves
 * as an ordinary toolbar, except that it closes the frames showing it before its buttons go. A
 * copy borrows the source's button objects through ShowButtonsOf, asks the source for sizes and
 * images, and handles the mouse itself. On a copy, a move marks the hot button, a release hands it
 * to the base class as a click, and HandleButtonClick posts the command and asks the frame to
 * close.
 */
#include "toolkit/toolbars/KTDropDownToolBar.h"

#include "platform/afxwin/AfxMsg.h"
#include "toolkit/toolbars/KTDropDownFrame.h"
#include "toolkit/toolbars/KTDropDownToolbarButton.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarButton.h"

IMPLEMENT_SERIAL(CKTDropDownToolBar, CKTToolBar, 1)

namespace {

bool IsRealDropDownCommand(UINT command)
{
    return command != 0 && command != CKTToolbarButton::kSubMenuCommand;
}

}  // namespace

// A copy must empty its list before the base destructor runs, because the buttons belong to the
// source. A source closes its frames first, so that no copy still lists its buttons, and then has
// the drop-down buttons drop their pointers to it.
CKTDropDownToolBar::~CKTDropDownToolBar()
{
    if (m_pSource != nullptr) {
        ReleaseSourceButtons();
        return;
    }
    CKTDropDownFrame::CloseFramesOf(this);
    CKTDropDownToolbarButton::ForgetToolBar(this);
}

BOOL CKTDropDownToolBar::LoadFromResourceWithParams(UINT resourceId, const CKTToolBarParams& params, BOOL)
{
    // The caller's locked argument is ignored; TRUE always goes to the base class.
    return CKTToolBar::LoadFromResourceWithParams(resourceId, params, TRUE);
}

BOOL CKTDropDownToolBar::LoadImagesWithParams(const CKTToolBarParams& params, BOOL)
{
    return CKTToolBar::LoadImagesWithParams(params, TRUE);
}

BOOL CKTDropDownToolBar::RemoveButtonAt(int index)
{
    CKTDropDownFrame::CloseFramesOf(this);
    return CKTToolBar::RemoveButtonAt(index);
}

void CKTDropDownToolBar::RemoveAllButtons()
{
    CKTDropDownFrame::CloseFramesOf(this);
    CKTToolBar::RemoveAllButtons();
}

// Expects an empty list: the buttons are appended, so a second call would list them twice. The
// mnemonic map is rebuilt because the list is filled directly.
void CKTDropDownToolBar::ShowButtonsOf(CKTDropDownToolBar& source, CKTDropDownFrame& frame)
{
    m_pSource = &source;
    m_pFrame = &frame;
    // The copy lists the very buttons of the source; they keep the source
    // as their parent and are handed back, never deleted, by the copy.
    auto& list = const_cast<CObList&>(Buttons());
    for (POSITION at = source.Buttons().GetHeadPosition(); at != nullptr;) list.AddTail(source.Buttons().GetNext(at));
    RebuildMnemonicMap();
    SetOwner(source.GetOwner());
    m_bRouteToFrame = source.m_bRouteToFrame;
    SetBarStyle(GetBarStyle() & ~kBarGripper);
}

void CKTDropDownToolBar::ReleaseSourceButtons()
{
    // The pressed flag sits on the shared button object, so it has to be cleared while the index
    // still finds the button; otherwise the source's button would keep the pressed look.
    if (CKTToolbarButton* hot = GetButton(m_iHighlighted)) hot->SetStyle(hot->GetStyle() & ~CKTToolbarButton::kPressed);
    m_iHighlighted = -1;
    m_iButtonCapture = -1;
    const_cast<CObList&>(Buttons()).RemoveAll();
    RebuildMnemonicMap();
}

CSize CKTDropDownToolBar::CurrentButtonSize(BOOL large) const
{
    return m_pSource != nullptr ? m_pSource->CurrentButtonSize(large) : CKTToolBar::CurrentButtonSize(large);
}

CSize CKTDropDownToolBar::CurrentImageSize() const
{
    return m_pSource != nullptr ? m_pSource->CurrentImageSize() : CKTToolBar::CurrentImageSize();
}

// The copy drops the image set chosen for it and lets the source choose, passing the highlight
// state from the copy, where the mouse is.
CKTToolBarImages* CKTDropDownToolBar::OverrideButtonImages(const CKTToolbarButton& button, CKTToolBarImages* chosen)
{
    if (m_pSource == nullptr) return chosen;
    BOOL usesDisabled = FALSE;
    return m_pSource->ChooseButtonImages(button, IsButtonHighlighted(ButtonToIndex(&button)), usesDisabled);
}

BOOL CKTDropDownToolBar::HandleButtonClick(CKTToolbarButton& button)
{
    if (m_pSource == nullptr) return FALSE;  // the source runs its commands as any bar does
    const UINT command = button.m_nID;
    // A disabled button or one without a real command counts as handled, so nothing is posted and
    // the frame stays open.
    if ((button.GetStyle() & CKTToolbarButton::kDisabled) != 0 || !IsRealDropDownCommand(command)) return TRUE;
    if (CKTDropDownToolbarButton* parent = m_pFrame != nullptr ? m_pFrame->m_pParentButton : nullptr) {
        parent->SetDefaultCommand(command);
        parent->Redraw();
    }
    CWnd* owner = CommandOwner();
    // Posting lets this click finish before the owner runs the command. Choosing command 105, for
    // example, first makes 105 the parent button's current command, then posts WM_COMMAND with
    // 105.
    if (owner != nullptr && owner->GetSafeHwnd() != nullptr) owner->PostMessage(WM_COMMAND, command, 0);
    if (m_pFrame != nullptr) m_pFrame->CloseLater();
    return TRUE;
}

void CKTDropDownToolBar::TrackHotLikeMenu(CPoint point)
{
    if (point == m_lastMove) return;  // moves of less than a pixel
    m_lastMove = point;
    // A leave request works once, so the flag holds until WM_MOUSELEAVE clears it and the next
    // move asks again.
    if (!m_bLeaveRequested) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, GetSafeHwnd(), 0};
        m_bLeaveRequested = ::TrackMouseEvent(&track);
    }
    int hit = HitTestButton(point);
    CKTToolbarButton* button = GetButton(hit);
    // A disabled button counts as no hit unless highlighting it is allowed: moving from button 2
    // to a disabled button 3 gives -1 and clears the mark on button 2.
    if (button != nullptr && (button->GetStyle() & CKTToolbarButton::kDisabled) != 0 && !AllowHighlightDisabled()) {
        hit = -1;
        button = nullptr;
    }
    if (hit == m_iHighlighted) return;
    const int old = m_iHighlighted;
    m_iHighlighted = hit;
    if (CKTToolbarButton* previous = GetButton(old)) {
        previous->SetStyle(previous->GetStyle() & ~CKTToolbarButton::kPressed);
        InvalidateButton(old);
    }
    if (button != nullptr) {
        button->SetStyle(button->GetStyle() | CKTToolbarButton::kPressed);
        InvalidateButton(hit);
        ShowCommandMessage(button->m_nID);
    } else {
        ShowIdleMessage();
    }
    UpdateWindow();
}

void CKTDropDownToolBar::ReleaseOverCopy(CPoint point, WPARAM flags)
{
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point)) {
        if (m_pFrame != nullptr) m_pFrame->CloseLater();
        return;
    }
    // A release inside the copy with no hot button, as over a disabled one, leaves the frame open.
    CKTToolbarButton* hot = GetButton(m_iHighlighted);
    if (hot == nullptr) return;
    // The press may have begun on the parent button, so the hot button is made the captured one
    // before the base class handles the release.
    m_iButtonCapture = m_iHighlighted;
    hot->SetStyle(hot->GetStyle() & ~CKTToolbarButton::kPressed);
    CKTToolBar::WindowProc(WM_LBUTTONUP, flags, MAKELPARAM(point.x, point.y));
}

LRESULT CKTDropDownToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pSource == nullptr) {
        // The frames close before the base class handles the destruction, while the source's
        // buttons still exist.
        if (message == WM_DESTROY) CKTDropDownFrame::CloseFramesOf(this);
        return CKTToolBar::WindowProc(message, wParam, lParam);
    }
    if (!KTToolBarClass::IsCustomizeMode()) {
        // The coordinates are signed, as a captured mouse can report points left of or above the
        // client area. They mean something only for the mouse messages below.
        const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        switch (message) {
        case WM_MOUSEMOVE:
            TrackHotLikeMenu(point);
            return 0;
        case WM_MOUSELEAVE:
            m_bLeaveRequested = FALSE;
            // Forgetting the last point lets a return to the same pixel count as a move. The hot
            // button stays marked after the mouse leaves.
            m_lastMove = CPoint(-1, -1);
            return 0;
        case WM_LBUTTONUP:
            ReleaseOverCopy(point, wParam);
            return 0;
        case WM_LBUTTONDOWN: {
            CRect client;
            GetClientRect(&client);
            if (!client.PtInRect(point)) {  // a press elsewhere closes the frame
                if (m_pFrame != nullptr) m_pFrame->CloseLater();
                return 0;
            }
            break;
        }
        default:
            break;
        }
    }
    return CKTToolBar::WindowProc(message, wParam, lParam);
}
