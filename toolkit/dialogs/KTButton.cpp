/*
 * Implements a push button, check box, radio button or command link that draws itself and keeps
 * its own check, press and hover state. The kind is read from the window style once, before the
 * style is rewritten to owner-draw, and from then on lives in member flags. WindowProc offers a
 * message to HandleToolkitMessage first, then sends it to a handler, which updates the flags,
 * repaints and often still calls the standard procedure. Clicks reach the parent as WM_COMMAND,
 * and its handler may destroy the button, so code that continues after such a call checks a
 * CWeakWnd or the window handle.
 */
#include "toolkit/dialogs/KTButton.h"

#include <commctrl.h>

#include <string>

#include "platform/afxwin/CWeakWnd.h"
#include "platform/base/CodePage.h"
#include "platform/com/Variant.h"
#include "platform/user/Input.h"
#include "toolkit/core/KTDockingQueries.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalDataDpi.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/KTToolTipCtrl.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/graphics/MenuGlyphs.h"

IMPLEMENT_DYNCREATE(CKTButton, CButton)

BOOL CKTButton::s_bUseWinTheme = FALSE;
BOOL CKTButton::s_bThemeFlagSet = FALSE;

namespace {

constexpr DWORD kTypeMask = 0xF;
constexpr DWORD kOwnerDrawType = 0xB;
constexpr DWORD kCommandLinkRemove = 0x200F;  // BS_MULTILINE and the type bits
constexpr DWORD kPushLike = 0x1000;
constexpr DWORD kLeftText = 0x20;
constexpr DWORD kAlignMask = 0x300;
// Upper bound for the window walks below, so that a walk which does not come back to its starting
// control still ends.
constexpr int kMaxGroupWalk = 1000;  // controls visited in one dialog group
constexpr UINT kRedrawNowFlags = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;

bool IsSelf(const VARIANT& child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

HRESULT AnswerString(const CString& text, BSTR* out)
{
    // CString text is treated as UTF-8 here, while COM strings are UTF-16. The caller owns the
    // returned BSTR and frees it with SysFreeString.
    const std::u16string wide = Utf8ToUtf16(std::string_view(text.GetString(), size_t(text.GetLength())));
    *out = SysAllocString(wide.c_str());
    return S_OK;
}

HRESULT AnswerInt(LONG value, VARIANT* out)
{
    out->vt = VT_I4;
    out->lVal = value;
    return S_OK;
}

CKTButton* ThemedButton(CWnd* window)
{
    return window != nullptr ? dynamic_cast<CKTButton*>(window) : nullptr;
}

// The window is of the named class or one derived from it (classes of
// libraries above this one are known by name only).
bool IsKindOfNamed(CWnd* window, LPCSTR className)
{
    // FromName gives null when no class of that name is registered in the program, and the answer
    // is then false.
    CRuntimeClass* known = CRuntimeClass::FromName(className);
    return known != nullptr && window->IsKindOf(known);
}

bool IsDialogLike(CWnd* window)
{
    for (LPCSTR name : {"CFormView", "CDialog", "CPropertyPage", "CPropertySheet", "CKTDialogBar"}) {
        if (IsKindOfNamed(window, name)) return true;
    }
    return false;
}

}  // namespace

CKTButton::CKTButton()
    : m_bVisualManagerStyle(CKTWnd::s_defaultVisualManagerMode), m_bShowUnderlines(globalData.bShowKeyboardCues)
{
    for (CKTToolBarImages& list : m_images) list.SetAutoScale(TRUE);
}

CKTButton::~CKTButton()
{
    if (m_pToolTip != nullptr) CKTTooltipManager::DeleteTooltip(m_pToolTip);
    CleanUp();
}

// ---------------------------------------------------------------- kinds

void CKTButton::ParseButtonStyle(DWORD style)
{
    // Expects the style as the creator wrote it. The type is a number in the low four bits, not a
    // set of flags, hence the mask and the switch. Once the owner-draw type has been merged in,
    // the original kind can no longer be read back, so the member flags set here are the lasting
    // record.
    switch (style & kTypeMask) {
    case BS_DEFPUSHBUTTON: m_bDefault = TRUE; break;
    case BS_CHECKBOX: m_bCheckBox = TRUE; break;
    case BS_AUTOCHECKBOX: m_bCheckBox = m_bAuto = TRUE; break;
    case BS_RADIOBUTTON: m_bRadio = TRUE; break;
    case BS_3STATE: m_bCheckBox = m_bThreeState = TRUE; break;
    case BS_AUTO3STATE: m_bCheckBox = m_bThreeState = m_bAuto = TRUE; break;
    case BS_AUTORADIOBUTTON: m_bRadio = m_bAuto = TRUE; break;
    case BS_DEFCOMMANDLINK: m_bDefault = TRUE; [[fallthrough]];
    case BS_COMMANDLINK: {
        m_bCommandLink = TRUE;
        m_nAlignStyle = ALIGN_LEFT;
        if (GetSafeHwnd() != nullptr) {
            const UINT length = UINT(CButton::DefWindowProc(BCM_GETNOTELENGTH, 0, 0));
            if (length >= 1) {
                std::u16string note(length + 1, u'\0');
                DWORD size = length + 1;
                CButton::DefWindowProc(BCM_GETNOTE, WPARAM(&size), LPARAM(note.data()));
                note.resize(length);
                m_note = CString(Utf16ToUtf8(note).c_str());
            }
        }
        LoadCommandLinkImage();
        break;
    }
    default: break;
    }
    // Only boxes with a visible mark take their text side and alignment from the style. A
    // push-like check box or radio skips this and keeps the alignment it had.
    if ((m_bCheckBox || m_bRadio) && !(style & kPushLike)) {
        m_bTextLeft = (style & kLeftText) != 0;
        switch (style & kAlignMask) {
        case BS_RIGHT: m_nAlignStyle = ALIGN_RIGHT; break;
        case BS_CENTER: m_nAlignStyle = ALIGN_CENTER; break;
        default: m_nAlignStyle = ALIGN_LEFT; break;
        }
    }
    // Runs for the first button parsed in the process, so a value given to s_bUseWinTheme later is
    // not overwritten by further buttons.
    if (!s_bThemeFlagSet) {
        s_bThemeFlagSet = TRUE;
        if (!s_bUseWinTheme && AfxGetResourceHandle() != nullptr) s_bUseWinTheme = TRUE;
    }
}

bool CKTButton::IsBox() const
{
    // True for a check box or radio drawn with a mark. One with the push-like style looks like a
    // push button and gives false, as does a button without a window.
    return (m_bCheckBox || m_bRadio) && GetSafeHwnd() != nullptr && !(GetStyle() & kPushLike);
}

bool CKTButton::IsPushButton() const
{
    return !m_bCheckBox && !m_bRadio && !m_bCommandLink;
}

bool CKTButton::IsDefaultButton(bool checkFocus) const
{
    // With checkFocus, a default button gives up that role while another themed push button has
    // the focus, since Enter then belongs to the focused one. Focus on a check box, on a foreign
    // control or nowhere leaves the role in place.
    if (!m_bDefault) return false;
    if (!checkFocus) return true;
    CKTButton* focused = ThemedButton(CWnd::GetFocus());
    return focused == nullptr || focused == this || !focused->IsPushButton();
}

BOOL CKTButton::PreCreateWindow(CREATESTRUCT& cs)
{
    // The kind must be read before the lines below overwrite the type bits.
    ParseButtonStyle(cs.style);
    if (m_bCommandLink) cs.style &= ~kCommandLinkRemove;
    // Clearing bit 0 also takes it out of the owner-draw type: a plain push button gives (0 | 0xB)
    // & ~1 = 0xA. PreSubclassWindow merges 0xB in again, which completes the type to 0xB.
    cs.style = (cs.style | kOwnerDrawType) & ~DWORD(BS_DEFPUSHBUTTON);
    return CButton::PreCreateWindow(cs);
}

void CKTButton::PreSubclassWindow()
{
    m_hFont = reinterpret_cast<HFONT>(CButton::DefWindowProc(WM_GETFONT, 0, 0));
    OnFontChanged();
    // While the framework is creating this window, m_pWndInit is this button and PreCreateWindow
    // has already parsed the style. A control that already existed, such as one from a dialog
    // template, is parsed here, before ModifyStyle changes its type.
    if (AfxGetThreadState()->m_pWndInit != this) ParseButtonStyle(GetStyle());
    // The check the standard button had, asked of its own procedure (not yet
    // chained here) while it is still a box or a radio.
    const LRESULT check = ::SendMessageA(m_hWnd, BM_GETCHECK, 0, 0);
    if (m_bCommandLink) ModifyStyle(kCommandLinkRemove, 0);
    // Type bits are merged, not replaced. BS_AUTOCHECKBOX (3) becomes (3 & ~1) | 0xB = 0xB, which
    // is owner-draw, but BS_3STATE (5) becomes 4 | 0xB = 0xF, which is not. PaintsItself covers
    // the kinds that end up this way.
    ModifyStyle(BS_DEFPUSHBUTTON, kOwnerDrawType);
    CButton::PreSubclassWindow();
    // An indeterminate box counts as checked too: m_bChecked and m_bIndeterminate are then both
    // TRUE. The three-state code in AdvanceCheck, OnSetCheck and OnGetCheck relies on this
    // pairing.
    m_bChecked = check != BST_UNCHECKED;
    m_bIndeterminate = m_bThreeState && check == BST_INDETERMINATE;
}

bool CKTButton::PaintsItself() const
{
    // Kinds painted straight from WM_PAINT instead of through DrawItem. The types of three-state
    // boxes and of BS_RADIOBUTTON merge to 0xF in PreSubclassWindow, so Windows does not send
    // WM_DRAWITEM for them as it does for owner-draw buttons.
    return m_bThreeState || (m_bRadio && !m_bAuto) || m_bCommandLink;
}

// ---------------------------------------------------------------- helpers

void CKTButton::Redraw()
{
    Invalidate();
    UpdateWindow();
}

void CKTButton::RedrawNow()
{
    RedrawWindow(nullptr, nullptr, kRedrawNowFlags);
}

void CKTButton::SendClickCommand()
{
    CWnd* parent = GetParent();
    if (parent == nullptr) return;
    const HWND self = GetSafeHwnd();
    // The send is synchronous and the parent's handler may destroy this button. A caller must not
    // touch members afterwards without first checking that the window is still there.
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), LPARAM(self));
}

UINT CKTButton::PaintState() const
{
    // Builds the state bits that a WM_DRAWITEM would have brought, for the paths that call OnDraw
    // directly.
    const bool focused = CWnd::GetFocus() == this;
    const bool enabled = IsWindowEnabled() != FALSE;
    if (focused) return enabled ? ODS_FOCUS : ODS_FOCUS | ODS_DISABLED;
    return enabled ? 0 : ODS_DISABLED;
}

void CKTButton::AdvanceCheck()
{
    // Kinds without the auto style leave the check to their owner, which sets it with BM_SETCHECK.
    if (!m_bAuto) return;
    // The cycle as (m_bChecked, m_bIndeterminate): (0,0) unchecked, (1,0) checked, (1,1)
    // indeterminate, then back to (0,0).
    if (m_bThreeState) {
        if (!m_bChecked) {
            m_bChecked = TRUE;
        } else if (!m_bIndeterminate) {
            m_bIndeterminate = TRUE;
        } else {
            m_bChecked = m_bIndeterminate = FALSE;
        }
    } else if (m_bCheckBox) {
        // A two-state box toggles. A radio can be switched on here but not off: clicking a checked
        // one changes nothing, and it is cleared when another radio of its group is checked.
        m_bChecked = !m_bChecked;
    } else if (m_bRadio && !m_bChecked) {
        m_bChecked = TRUE;
        UncheckOtherRadios();
    }
}

void CKTButton::ReleaseButtonCapture()
{
    if (!m_bCaptured) return;
    // Another window may have taken the capture since m_bCaptured was set, and that capture must
    // not be released from here.
    if (CWnd::GetCapture() == this) ReleaseCapture();
    m_bCaptured = FALSE;
}

bool CKTButton::IsForeignPopupMenuOpen() const
{
    KTActivePopupMenuQuery query = KTGetActivePopupMenuQuery();
    CWnd* menu = query != nullptr ? query() : nullptr;
    // A menu whose parent is this button does not count. While a menu of someone else is open,
    // Enter and the arrow keys are left to it.
    return menu != nullptr && menu->GetSafeHwnd() != nullptr && menu->GetParent() != this;
}

// ---------------------------------------------------------------- radio groups

void CKTButton::UncheckOtherRadios()
{
    CWnd* parent = GetParent();
    if (parent == nullptr || !IsWindowEnabled() || !IsWindowVisible()) return;
    bool tabStopMoved = false;
    CWnd* next = parent->GetNextDlgGroupItem(this);
    // GetNextDlgGroupItem goes round the group, so the walk normally ends on reaching this button
    // again.
    for (int step = 0; step < kMaxGroupWalk && next != nullptr && next != this; ++step) {
        CKTButton* radio = ThemedButton(next);
        if (radio != nullptr && radio->m_bRadio) {
            // The tab stop moves to the newly checked radio, so that tabbing into the group lands
            // on it. If no other radio had one, this button's style stays as it is.
            if (radio->GetStyle() & WS_TABSTOP) {
                radio->ModifyStyle(WS_TABSTOP, 0);
                tabStopMoved = true;
            }
            if (radio->m_bChecked) {
                // The field is cleared directly, without BM_SETCHECK or a click command, so the
                // parent is not notified about radios that lose their check.
                radio->m_bChecked = FALSE;
                radio->RedrawNow();
            }
        }
        next = parent->GetNextDlgGroupItem(next);
    }
    if (tabStopMoved) ModifyStyle(0, WS_TABSTOP);
}

bool CKTButton::CheckNextRadio(bool forward)
{
    CWnd* parent = GetParent();
    if (!m_bRadio || parent == nullptr || IsForeignPopupMenuOpen()) return false;
    // The second argument of GetNextDlgGroupItem asks for the previous item, hence the negation.
    CWnd* next = parent->GetNextDlgGroupItem(this, !forward);
    for (int step = 0; step < kMaxGroupWalk && next != nullptr && next != this; ++step) {
        CKTButton* radio = ThemedButton(next);
        if (radio != nullptr && radio->m_bRadio && radio->IsWindowVisible() && radio->IsWindowEnabled()) {
            // The first visible, enabled radio in the direction decides. If it is already checked
            // nothing is done, and the false result lets PreTranslateMessage pass the key on.
            if (radio->m_bChecked) return false;
            const HWND target = radio->GetSafeHwnd();
            // The check goes first: OnSetCheck clears the rest of the group, this button included,
            // so the command handler sees the final state. Both the focus change and the command
            // can run foreign code, so the target is tested by handle before it is used again.
            radio->SendMessage(BM_SETCHECK, BST_CHECKED);
            if (!::IsWindow(target)) return true;
            radio->SetFocus();
            if (::IsWindow(target)) radio->SendClickCommand();
            return true;
        }
        next = parent->GetNextDlgGroupItem(next, !forward);
    }
    return false;
}

// ---------------------------------------------------------------- default button

void CKTButton::RedrawDefaultButton()
{
    CWnd* dialog = GetParent();
    // Climbs from a nested page or form to the outermost dialog, stopping where the next parent is
    // not dialog-like. The default button is then looked for among that dialog's direct children.
    for (int step = 0; step < kMaxGroupWalk && dialog != nullptr && (dialog->GetStyle() & WS_CHILD); ++step) {
        CWnd* up = dialog->GetParent();
        if (up == nullptr || !IsDialogLike(up)) break;
        dialog = up;
    }
    if (dialog == nullptr) return;
    CWnd* child = dialog->GetWindow(GW_CHILD);
    for (int step = 0; step < kMaxGroupWalk && child != nullptr; ++step) {
        CKTButton* button = ThemedButton(child);
        if (button != nullptr && button->IsDefaultButton()) {
            button->RedrawNow();
            return;
        }
        child = child->GetWindow(GW_HWNDNEXT);
    }
}

// ---------------------------------------------------------------- settings

void CKTButton::SetTooltipText(LPCSTR text, LPCSTR description)
{
    // The old description goes first, so it cannot remain beside a new text that was given without
    // one.
    m_tooltipDescription.Empty();
    if (text == nullptr) {
        if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr) m_pToolTip->Activate(FALSE);
        m_tooltipText.Empty();
        return;
    }
    m_tooltipText = text;
    if (description != nullptr) m_tooltipDescription = description;
    if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr) {
        m_pToolTip->UpdateTipText(m_tooltipText, this);
    } else {
        // On failure the text stays stored in m_tooltipText, though no tip shows it.
        if (!CKTTooltipManager::CreateTooltipOfType(m_pToolTip, this, KT_TOOLTIP_BUTTON)) return;
        CRect client;
        GetClientRect(client);
        m_pToolTip->AddTool(this, m_tooltipText, client, 0);
    }
    // Only the toolkit's own tip class takes a description; another class shows the text alone.
    if (auto* tip = dynamic_cast<CKTToolTipCtrl*>(m_pToolTip)) tip->SetDescription(m_tooltipDescription);
    m_pToolTip->Activate(TRUE);
}

void CKTButton::SetShowText(BOOL show, BOOL redrawNow)
{
    m_bShowText = show;
    if (redrawNow && GetSafeHwnd() != nullptr) RedrawNow();
}

void CKTButton::SetHandCursor()
{
    m_hCursor = GetHandCursor(globalData);
}

// ---------------------------------------------------------------- messages

BOOL CKTButton::PreTranslateMessage(MSG* msg)
{
    if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr &&
        (msg->message == WM_MOUSEMOVE || msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONUP)) {
        m_pToolTip->RelayEvent(msg);
        auto* tip = dynamic_cast<CKTToolTipCtrl*>(m_pToolTip);
        if (tip != nullptr && !m_tooltipDescription.IsEmpty()) tip->SetDescription(m_tooltipDescription);
    }
    if (msg->message == WM_KEYDOWN && msg->hwnd == GetSafeHwnd()) {
        // Handled before the dialog manager sees the key, which would otherwise press the dialog's
        // default button rather than the focused one.
        if (msg->wParam == VK_RETURN && IsPushButton() && !IsForeignPopupMenuOpen()) {
            SendClickCommand();
            return TRUE;
        }
        if (m_bAuto && GetParent() != nullptr) {
            if (msg->wParam == VK_SPACE && m_bCheckBox) {
                const CWeakWnd self(this);
                // The check moves before the command is sent, so the parent's handler reads the
                // new state. Returning TRUE keeps the key from the standard procedure.
                AdvanceCheck();
                RedrawNow();
                if (self.IsAlive()) SendClickCommand();
                return TRUE;
            }
            // For an auto check box CheckNextRadio returns false at once, so arrow keys take the
            // normal route there.
            if ((msg->wParam == VK_LEFT || msg->wParam == VK_UP) && CheckNextRadio(false)) return TRUE;
            if ((msg->wParam == VK_RIGHT || msg->wParam == VK_DOWN) && CheckNextRadio(true)) return TRUE;
        }
    }
    return CButton::PreTranslateMessage(msg);
}

LRESULT CKTButton::OnLButtonDown(WPARAM wParam, LPARAM lParam)
{
    const CWeakWnd self(this);
    SetFocus();
    // Taking the focus runs the handlers of the window losing it, and one of them may have
    // destroyed this button.
    if (!self) return 0;
    // In this mode the click belongs to the press: no capture is taken, no press is recorded, and
    // the matching release therefore does not count as a click.
    if (m_bClickOnPress) {
        SendClickCommand();
        return 0;
    }
    m_bPushed = m_bPressStarted = m_bHighlighted = TRUE;
    if (!m_bCaptured) {
        SetCapture();
        m_bCaptured = TRUE;
    }
    Redraw();
    // The delay is also the repeat period: with 200, WM_TIMER sends a click about every 200 ms
    // while the button stays pushed.
    if (m_nAutoRepeatDelay > 0) SetTimer(kRepeatTimer, UINT(m_nAutoRepeatDelay), nullptr);
    return CButton::DefWindowProc(WM_LBUTTONDOWN, wParam, lParam);
}

LRESULT CKTButton::OnLButtonDblClk(WPARAM wParam, LPARAM lParam)
{
    m_bPushed = m_bPressStarted = m_bHighlighted = TRUE;
    Redraw();
    const LRESULT result = CButton::DefWindowProc(WM_LBUTTONDBLCLK, wParam, lParam);
    // Only the kinds the standard procedure takes as a double click (no press,
    // BN_DOUBLECLICKED) owe a click; the others get a press and click at the release.
    if (m_bDoubleClickAsClick && (GetStyle() & kTypeMask) == kOwnerDrawType) m_bClickOwed = TRUE;
    return result;
}

LRESULT CKTButton::OnLButtonUp(WPARAM wParam, LPARAM lParam)
{
    const CWeakWnd self(this);
    // Must be read before the flags are cleared below. A press dragged off the button has
    // m_bPushed FALSE by now, so releasing outside does not move the check.
    const bool click = m_bPushed && m_bPressStarted && m_bHighlighted;
    m_bPushed = m_bHighlighted = FALSE;
    m_bPressStarted = FALSE;
    // Comes before the standard procedure handles the release, because that is where BN_CLICKED is
    // sent and the handler expects the new check.
    if (click) AdvanceCheck();
    if (self.IsAlive() && m_bClickOwed) {
        // Cleared before the send, so a nested release during the command cannot pay for the same
        // double click twice.
        m_bClickOwed = FALSE;
        SendClickCommand();
    }
    if (!self) return 0;
    RedrawNow();
    const LRESULT result = CButton::DefWindowProc(WM_LBUTTONUP, wParam, lParam);
    // The click command sent during the release may have closed the window, and the members are
    // then out of reach.
    if (!self) return result;
    ReleaseButtonCapture();
    if (m_nAutoRepeatDelay > 0) KillTimer(kRepeatTimer);
    UpdateTooltipAfterClick();
    return result;
}

void CKTButton::UpdateTooltipAfterClick()
{
    if (m_pToolTip == nullptr || m_pToolTip->GetSafeHwnd() == nullptr) return;
    m_pToolTip->Pop();
    m_pToolTip->UpdateTipText(m_tooltipText, this);
    auto* tip = dynamic_cast<CKTToolTipCtrl*>(m_pToolTip);
    if (tip != nullptr && !m_tooltipDescription.IsEmpty()) tip->SetDescription(m_tooltipDescription);
}

LRESULT CKTButton::OnMouseMove(WPARAM wParam, LPARAM lParam)
{
    const bool leftDown = (wParam & MK_LBUTTON) != 0;
    // A plain 3D button without theming has no hover look, so moves are tracked there only while
    // the left button is down.
    if (!leftDown && m_nFlatStyle == BUTTONSTYLE_3D && !(s_bUseWinTheme && !m_bNoTheme))
        return CButton::DefWindowProc(WM_MOUSEMOVE, wParam, lParam);
    m_bMouseInside = FALSE;
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    CRect client;
    GetClientRect(client);
    CPoint screen = point;
    ClientToScreen(&screen);
    bool changed = false;
    // While the mouse is captured, moves arrive from outside the button too, and the rectangle
    // alone would also accept a point covered by another window. WindowFromPoint settles both.
    if (client.PtInRect(point) && CWnd::WindowFromPoint(screen) == this) {
        m_bMouseInside = TRUE;
        if (!m_bHighlighted) changed = true, m_bHighlighted = TRUE;
        // Dragging out clears m_bPushed but keeps m_bPressStarted, so dragging back in pushes the
        // button again. A press begun elsewhere does not push it.
        if (leftDown && m_bPressStarted && !m_bPushed) changed = true, m_bPushed = TRUE;
        // The capture is taken for mere hovering as well, so that the first move outside still
        // arrives here and can end the highlight.
        if (!m_bCaptured) {
            const CWeakWnd self(this);
            SetCapture();  // the window losing the capture may close this one
            if (!self) return 0;
            m_bCaptured = TRUE;
            changed = true;
        }
    } else {
        if (!leftDown && m_bHighlighted) changed = true, m_bHighlighted = FALSE;
        if (leftDown && m_bPushed) changed = true, m_bPushed = FALSE;
        if (m_bCaptured && !leftDown) {
            ReleaseButtonCapture();
            changed = true;
        }
    }
    if (changed) Redraw();
    return CButton::DefWindowProc(WM_MOUSEMOVE, wParam, lParam);
}

LRESULT CKTButton::OnMouseLeave()
{
    const bool wasInside = m_bMouseInside != FALSE;
    m_bMouseInside = FALSE;
    bool changed = false;
    if (IsResetOnMouseLeave()) {
        // WM_MOUSELEAVE does not carry the button state, so it is asked from the system.
        const bool leftDown = GetAsyncKeyState(VK_LBUTTON) < 0;
        if (leftDown && m_bPushed) changed = true, m_bPushed = FALSE;
        if (!leftDown && m_bHighlighted) changed = true, m_bHighlighted = FALSE;
        if (m_bCaptured && !leftDown) {
            ReleaseButtonCapture();
            changed = true;
        }
    }
    if (changed || wasInside) RedrawNow();
    return 0;
}

LRESULT CKTButton::OnCancelMode()
{
    const LRESULT result = CButton::DefWindowProc(WM_CANCELMODE, 0, 0);
    if (m_bCaptured) {
        ReleaseButtonCapture();
        m_bPushed = m_bPressStarted = m_bHighlighted = m_bMouseInside = FALSE;
        Redraw();
    }
    if (m_nAutoRepeatDelay >= 0) KillTimer(kRepeatTimer);
    return result;
}

LRESULT CKTButton::OnKillFocus(WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CButton::DefWindowProc(WM_KILLFOCUS, wParam, lParam);
    ReleaseButtonCapture();
    m_bPushed = m_bPressStarted = m_bHighlighted = m_bMouseInside = FALSE;
    RedrawNow();
    // Whether the default button counts as default can depend on the focus, so it is repainted
    // when a non-default push button loses it. The wParam is the window gaining the focus, and
    // null if there is none.
    if (IsPushButton() && !IsDefaultButton()) {
        CKTButton* next = ThemedButton(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
        if (next == nullptr || (next->IsPushButton() && !next->IsDefaultButton())) RedrawDefaultButton();
    }
    return result;
}

LRESULT CKTButton::OnSetFocus(WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CButton::DefWindowProc(WM_SETFOCUS, wParam, lParam);
    if (!IsDefaultButton()) RedrawDefaultButton();
    RedrawNow();
    return result;
}

LRESULT CKTButton::OnEnable(WPARAM wParam, LPARAM lParam)
{
    if (!wParam) {
        // A disabled button receives no release message, so a press in progress is ended here
        // together with its capture.
        m_bPushed = m_bHighlighted = FALSE;
        ReleaseButtonCapture();
    }
    // A hidden button must not reach the lines below: SetRedraw(TRUE) gives a window the visible
    // style and would make it appear.
    if (!IsWindowVisible()) return CButton::DefWindowProc(WM_ENABLE, wParam, lParam);
    // Keeps the standard procedure from painting its own look; RedrawNow then paints once in the
    // new state.
    SetRedraw(FALSE);
    const LRESULT result = CButton::DefWindowProc(WM_ENABLE, wParam, lParam);
    SetRedraw(TRUE);
    RedrawNow();
    return result;
}

LRESULT CKTButton::OnDestroy()
{
    if (m_pToolTip != nullptr) CKTTooltipManager::DeleteTooltip(m_pToolTip);
    const LRESULT result = CButton::DefWindowProc(WM_DESTROY, 0, 0);
    m_hFont = nullptr;
    OnFontChanged();
    return result;
}

LRESULT CKTButton::OnGetCheck() const
{
    // Tested first, because m_bChecked is TRUE for an indeterminate box as well.
    if (m_bThreeState && m_bIndeterminate) return BST_INDETERMINATE;
    if (m_bCheckBox || m_bRadio) return m_bChecked ? BST_CHECKED : BST_UNCHECKED;
    return BST_UNCHECKED;
}

LRESULT CKTButton::OnSetCheck(WPARAM value)
{
    if (m_bThreeState) {
        // Values above 2 are ignored. Value 2 sets both fields, 1 sets m_bChecked alone and 0
        // clears both.
        if (value > BST_INDETERMINATE) return 0;
        m_bChecked = value != BST_UNCHECKED;
        m_bIndeterminate = value == BST_INDETERMINATE;
    } else if (m_bCheckBox || m_bRadio) {
        const BOOL checked = value != BST_UNCHECKED;
        // Setting the value it already has neither repaints nor touches the other radios.
        if (checked == m_bChecked) return 0;
        m_bChecked = checked;
        if (m_bRadio && checked) UncheckOtherRadios();
    } else {
        return 0;
    }
    RedrawNow();
    return 0;
}

LRESULT CKTButton::OnGetNote(WPARAM wParam, LPARAM lParam)
{
    auto* length = reinterpret_cast<DWORD*>(wParam);
    auto* buffer = reinterpret_cast<WCHAR*>(lParam);
    if (!m_bCommandLink || length == nullptr) return 0;
    const std::u16string note = Utf8ToUtf16(std::string_view(m_note.GetString(), size_t(m_note.GetLength())));
    // The length counts UTF-16 units with the terminator: a note of 5 units needs 6. With a
    // smaller or missing buffer, 6 is written back so the caller can allocate and ask again.
    if (buffer == nullptr || *length < note.size() + 1) {
        *length = DWORD(note.size() + 1);
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    note.copy(buffer, note.size());
    buffer[note.size()] = 0;
    return 1;
}

LRESULT CKTButton::OnPaint(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        // The other kinds go through the owner-draw route: the standard procedure has the parent
        // send WM_DRAWITEM, which comes back as DrawItem.
        if (!PaintsItself()) return CButton::WindowProc(message, wParam, lParam);
        CKTPaintDC dc(this);
        CRect client;
        GetClientRect(client);
        OnDraw(&dc, client, PaintState());
        return 0;
    }
    if ((lParam & PRF_CLIENT) && (m_bThreeState || m_bCommandLink)) {
        CRect client;
        GetClientRect(client);
        OnDraw(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), client, PaintState());
        return 0;
    }
    return CButton::WindowProc(message, wParam, lParam);
}

void CKTButton::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    OnDraw(CDC::FromHandle(drawItem->hDC), CRect(drawItem->rcItem), drawItem->itemState);
}

bool CKTButton::HandleToolkitMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Returning true ends the message in WindowProc with this result; false lets it go on to the
    // normal handling.
    result = 0;
    if (message == VIVI_ONSETCONTROLVMMODE) {
        m_bVisualManagerStyle = BOOL(wParam);
    } else if (message == VIVI_ONSETCONTROLAERO) {
        m_bOnGlass = BOOL(wParam);
    } else if (message == VIVI_ONSETCONTROBACKSTAGEMMODE) {
        m_bBackstageMode = TRUE;
    } else if (message == VIVI_ONCHANGEUNDERLINE) {
        const BOOL show = wParam != 0;
        // Repaints only on a real change and when lParam asks for it, so a sender can update many
        // controls and redraw later.
        if (show != m_bShowUnderlines) {
            m_bShowUnderlines = show;
            if (lParam) RedrawNow();
        }
    } else if (message == VIVI_CHANGEVISUALMANAGER) {
        if (m_bCommandLink && !m_bShield) LoadCommandLinkImage();
    } else if (message == VIVI_ROUNDED_CORNERS_ALLOWED) {
        result = m_bNoRoundedCorners ? 0 : 1;
    } else if (message == VIVI_UPDATETOOLTIPS) {
        if ((wParam & KT_TOOLTIP_BUTTON) && m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr) {
            const CString text = m_tooltipText;
            const CString description = m_tooltipDescription;
            // The tip is built anew and knows no tools yet, so the button, its text and its
            // description are registered again.
            CKTTooltipManager::CreateTooltipOfType(m_pToolTip, this, KT_TOOLTIP_BUTTON);
            if (m_pToolTip != nullptr) {
                CRect client;
                GetClientRect(client);
                m_pToolTip->AddTool(this, text, client, 0);
                if (auto* tip = dynamic_cast<CKTToolTipCtrl*>(m_pToolTip)) tip->SetDescription(description);
            }
        }
    } else {
        return false;
    }
    return true;
}

LRESULT CKTButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (HandleToolkitMessage(message, wParam, lParam, result)) return result;
    switch (message) {
    case WM_PAINT:
    case WM_PRINTCLIENT: return OnPaint(message, wParam, lParam);
    // Claims the background as erased, which avoids a flash between erasing and drawing.
    case WM_ERASEBKGND: return TRUE;
    case WM_MOUSEMOVE: return OnMouseMove(wParam, lParam);
    case WM_LBUTTONDOWN: return OnLButtonDown(wParam, lParam);
    case WM_LBUTTONUP: return OnLButtonUp(wParam, lParam);
    case BM_CLICK:
        // A click as the mouse gives it: an auto kind moves its check first.
        if (IsWindowEnabled()) {
            AdvanceCheck();
            RedrawNow();
        }
        return CButton::DefWindowProc(message, wParam, lParam);
    case WM_LBUTTONDBLCLK: return OnLButtonDblClk(wParam, lParam);
    case WM_MOUSELEAVE: return OnMouseLeave();
    case WM_CANCELMODE: return OnCancelMode();
    case WM_KILLFOCUS: return OnKillFocus(wParam, lParam);
    case WM_SETFOCUS: return OnSetFocus(wParam, lParam);
    case WM_ENABLE: return OnEnable(wParam, lParam);
    case WM_DESTROY: return OnDestroy();
    case WM_TIMER:
        // Dragging off the button clears m_bPushed, so the repeat pauses outside and resumes on
        // return without restarting the timer.
        if (wParam == kRepeatTimer && m_bPushed && m_bHighlighted) SendClickCommand();
        return 0;
    case WM_SETCURSOR: {
        CPoint point;
        GetCursorPos(&point);
        ScreenToClient(&point);
        CRect client;
        GetClientRect(client);
        if (m_hCursor != nullptr && client.PtInRect(point)) {
            ::SetCursor(m_hCursor);
            return TRUE;
        }
        break;
    }
    case WM_GETDLGCODE: {
        const LRESULT code = CButton::WindowProc(message, wParam, lParam);
        // With its type bits rewritten, the button no longer reports itself as a radio, and the
        // dialog manager needs this code to treat it as one.
        return m_bRadio ? code | DLGC_RADIOBUTTON : code;
    }
    case WM_SETFONT:
        // The handle is kept, not the font: by Windows convention the sender still owns it and
        // must keep it alive while the button uses it.
        m_hFont = reinterpret_cast<HFONT>(wParam);
        OnFontChanged();
        if (LOWORD(lParam)) RedrawNow();
        return 0;
    case WM_GETFONT: return LRESULT(m_hFont);
    case BM_GETCHECK: return OnGetCheck();
    case BM_GETIMAGE:
        if (wParam == IMAGE_BITMAP) return LRESULT(m_images[0].GetImageWell());
        if (wParam == IMAGE_ICON) return LRESULT(QueryIcon());
        return 0;
    case BM_SETIMAGE:
        if (wParam == IMAGE_BITMAP) SetImagesFromBitmaps(reinterpret_cast<HBITMAP>(lParam), FALSE, nullptr, TRUE);
        else if (wParam == IMAGE_ICON) SetImagesFromIcons(reinterpret_cast<HICON>(lParam), FALSE);
        return 0;
    case WM_DPICHANGED_AFTERPARENT:
        // Sizes worked out for the old DPI are refreshed before the repaint uses them.
        if (m_nGlyph != -1) m_sizeImage = CMenuGlyphs::GlyphSize();
        if (m_bCommandLink) LoadCommandLinkImage();
        RedrawNow();
        return 0;
    case BM_GETSTATE: {
        // the press and hover the button tracks itself, for the looks that read them
        LRESULT state = CButton::WindowProc(message, wParam, lParam) & ~LRESULT(BST_PUSHED | BST_HOT | 0x3);
        if (m_bPushed) state |= BST_PUSHED;
        if (m_bHighlighted) state |= BST_HOT;
        // The standard push, hover and check bits were masked out above and the button's own go
        // in. Pushed, highlighted and checked give 0x4 | 0x200 | 0x1 = 0x205, while the focus bit
        // stays as the standard procedure reported it.
        return state | OnGetCheck();
    }
    case BM_SETCHECK: return OnSetCheck(wParam);
    case BCM_SETNOTE: {
        if (!m_bCommandLink) return 0;
        const auto* text = reinterpret_cast<const WCHAR*>(lParam);
        // A null text clears the note.
        m_note = text != nullptr ? CString(Utf16ToUtf8(std::u16string(text)).c_str()) : CString();
        RedrawNow();
        return 1;
    }
    case BCM_GETNOTE: return OnGetNote(wParam, lParam);
    case BCM_GETNOTELENGTH:
        return m_bCommandLink
                   ? LRESULT(Utf8ToUtf16(std::string_view(m_note.GetString(), size_t(m_note.GetLength()))).size())
                   : 0;
    case BCM_SETSHIELD:
        if (!m_bCommandLink) return 0;
        // The shield replaces images the user had set. A zero lParam takes the shield away and
        // loads the command link image again.
        m_bUserImages = FALSE;
        m_bShield = lParam != 0;
        LoadCommandLinkImage();
        RedrawNow();
        return 1;
    default: break;
    }
    return CButton::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------- accessibility

HRESULT CKTButton::get_accDescription(VARIANT child, BSTR* description)
{
    if (IsSelf(child) && description != nullptr && !m_note.IsEmpty()) return AnswerString(m_note, description);
    return CButton::get_accDescription(child, description);
}

HRESULT CKTButton::get_accRole(VARIANT child, VARIANT* role)
{
    if (IsSelf(child) && role != nullptr) {
        if (m_bRadio) return AnswerInt(ROLE_SYSTEM_RADIOBUTTON, role);
        if (m_bCheckBox) return AnswerInt(ROLE_SYSTEM_CHECKBUTTON, role);
    }
    return CButton::get_accRole(child, role);
}

HRESULT CKTButton::get_accState(VARIANT child, VARIANT* state)
{
    // The standard answer comes first, since the check is merged into the state it stored. On
    // failure there is no valid state to merge into.
    const HRESULT result = CButton::get_accState(child, state);
    if (!IsSelf(child) || state == nullptr || FAILED(result)) return result;
    if (m_bThreeState && m_bIndeterminate) {
        state->lVal |= STATE_SYSTEM_MIXED;
    } else if (m_bChecked) {
        state->lVal |= STATE_SYSTEM_CHECKED;
    }
    return result;
}

HRESULT CKTButton::get_accDefaultAction(VARIANT child, BSTR* action)
{
    if (!IsSelf(child) || action == nullptr || (!m_bCheckBox && !m_bRadio))
        return CButton::get_accDefaultAction(child, action);
    LPCSTR text = "Check";
    // Names what the next click does, following the cycle in AdvanceCheck: an unchecked box gives
    // "Check", a checked three-state box "Toggle" and an indeterminate one "UnCheck".
    // Indeterminate is tested first because m_bChecked is TRUE there too. A radio keeps "Check",
    // as a click cannot clear it.
    if (m_bThreeState && m_bIndeterminate) {
        text = "UnCheck";
    } else if (m_bThreeState && m_bChecked) {
        text = "Toggle";
    } else if (m_bCheckBox && m_bChecked) {
        text = "UnCheck";
    }
    return AnswerString(CString(text), action);
}
