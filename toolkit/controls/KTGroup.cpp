/*
 * Runs the group box's state and input; painting is left to DoPaint and the draw methods.
 * WindowProc routes messages: hit testing opens the caption to the mouse, moves and presses take
 * the capture and set the hot and pressed flags, and the release turns them into a click. Clicks,
 * the space key and the accessibility action end in SetCheck, which redraws the caption, enables
 * or disables the overlapped siblings and unchecks the other radios. The mouse handlers and
 * caption redraws rely on m_rectCaption, which is set when the caption is drawn.
 */
#include "toolkit/controls/KTGroup.h"

#include <string>

#include "platform/base/CodePage.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/frames/workspace/KTWnd.h"

IMPLEMENT_DYNCREATE(CKTGroup, CButton)

namespace {

constexpr UINT kGroupRedrawNowFlags = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;
constexpr int kMaxSiblings = 1000;  // siblings visited when radios exclude each other

bool IsSelfChild(const VARIANT& child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

HRESULT AnswerText(const char* text, BSTR* out)
{
    const std::u16string wide = Utf8ToUtf16(std::string_view(text));
    *out = SysAllocString(wide.c_str());
    return S_OK;
}

CPoint PointOf(LPARAM lParam)
{
    // The casts to short keep the sign: with the capture held, a point left of the window can
    // arrive as 0xFFF6 and must read as -10, not 65526.
    return CPoint(short(LOWORD(lParam)), short(HIWORD(lParam)));
}

}  // namespace

CKTGroup::CKTGroup()
    : m_bVisualManagerStyle(CKTWnd::s_defaultVisualManagerMode), m_bShowUnderlines(globalData.bShowKeyboardCues)
{
    if (globalData.bAccessibility) EnableActiveAccessibility();
}

void CKTGroup::PreSubclassWindow()
{
    // Reads the font the window already has, since a control subclassed after its creation may
    // have had its WM_SETFONT before this class saw any messages.
    CKTGlobalUtils::QueryWindowFont(GetSafeHwnd(), m_hFont, FALSE);
    CButton::PreSubclassWindow();
    // Brings the content in line with an unchecked group; siblings created later are not touched.
    if (m_bCheckEnablesContent && !m_bChecked) EnableContent(FALSE);
}

// ---------------------------------------------------------------- check

void CKTGroup::SetCheck(BOOL checked, BOOL redraw)
{
    // Reduced to 0 or 1 so that the comparison with m_bChecked holds for a caller that passes
    // another non-zero value.
    checked = checked != FALSE;
    if (m_nCheckKind == kNoCheck || checked == m_bChecked) return;
    m_bChecked = checked;
    // Before the window exists the state is only stored; PreSubclassWindow applies it to the
    // content.
    if (GetSafeHwnd() == nullptr) return;
    if (redraw) RedrawCaption();
    if (m_bCheckEnablesContent) EnableContent(m_bChecked);
    if (m_nCheckKind == kRadio && m_bChecked) UncheckOtherRadios();
}

void CKTGroup::UncheckOtherRadios()
{
    if (m_nRadioGroup == 0) return;
    CWnd* parent = GetParent();
    if (parent == nullptr) return;
    int visited = 0;
    for (CWnd* sibling = parent->GetWindow(GW_CHILD); sibling != nullptr && visited < kMaxSiblings;
         sibling = sibling->GetWindow(GW_HWNDNEXT), ++visited) {
        CKTGroup* group = dynamic_cast<CKTGroup*>(CWnd::FromHandlePermanent(sibling->GetSafeHwnd()));
        if (group == nullptr || group == this || group->m_nCheckKind != kRadio || group->m_nRadioGroup != m_nRadioGroup) {
            continue;
        }
        // This cannot loop back, because SetCheck walks the siblings only when a radio becomes
        // checked. The other group also disables its own content if it is set to.
        group->SetCheck(FALSE, TRUE);
    }
}

void CKTGroup::EnableContent(BOOL enable)
{
    CWnd* parent = GetParent();
    if (GetSafeHwnd() == nullptr || parent == nullptr) return;
    CRect own;
    GetWindowRect(own);
    int visited = 0;
    for (CWnd* child = parent->GetWindow(GW_CHILD); child != nullptr && visited < kMaxSiblings;
         child = child->GetWindow(GW_HWNDNEXT), ++visited) {
        if (child->GetSafeHwnd() == GetSafeHwnd()) continue;
        CRect rect;
        child->GetWindowRect(rect);
        CRect common;
        // Overlap on the screen counts, not parentage, as the controls are siblings of the group.
        // A group spanning x 0 to 100 takes in a control at 90 to 130, but not one at 100 to 130.
        if (common.IntersectRect(rect, own)) child->EnableWindow(enable);
    }
}

void CKTGroup::ToggleFromUser()
{
    if (m_nCheckKind == kCheckBox) SetCheck(!m_bChecked, TRUE);
    else if (!m_bChecked) SetCheck(TRUE, TRUE);
}

void CKTGroup::SendClick()
{
    CWnd* parent = GetParent();
    if (parent == nullptr) return;
    // Sent, not posted: the parent's handler has finished when this returns.
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), LPARAM(GetSafeHwnd()));
}

// ---------------------------------------------------------------- redrawing

void CKTGroup::RedrawParentUnder()
{
    CWnd* parent = GetParent();
    if (parent == nullptr) return;
    CRect rect;
    GetWindowRect(rect);
    parent->ScreenToClient(rect);
    parent->RedrawWindow(rect, nullptr, kGroupRedrawNowFlags);
}

void CKTGroup::RedrawCaption()
{
    if (GetSafeHwnd() == nullptr) return;
    CWnd* parent = GetParent();
    if (parent != nullptr) {
        // The group erases no background itself (WM_ERASEBKGND just returns TRUE), so the parent
        // must repaint the area first; otherwise the new caption would land on the old one. The
        // mapping turns client coordinates into the parent's.
        CRect rect = m_rectCaption;
        MapWindowPoints(parent, rect);
        parent->RedrawWindow(rect, nullptr, kGroupRedrawNowFlags);
    }
    RedrawWindow(m_rectCaption, nullptr, kGroupRedrawNowFlags);
}

// ---------------------------------------------------------------- mouse and keys

void CKTGroup::ClearMouseState()
{
    m_bHot = m_bPressed = m_bCaptured = FALSE;
}

LRESULT CKTGroup::OnNcHitTest(WPARAM wParam, LPARAM lParam)
{
    if (m_nCheckKind != kNoCheck && !m_bContextHelpMode) {
        CPoint point = PointOf(lParam);
        ScreenToClient(&point);
        // A group box normally answers HTTRANSPARENT and lets the mouse through to what lies under
        // it, so the caption must claim the point to get mouse messages. In context help mode the
        // default answer stands.
        if (m_rectCaption.PtInRect(point)) return HTCLIENT;
    }
    return CButton::WindowProc(WM_NCHITTEST, wParam, lParam);
}

LRESULT CKTGroup::OnMouseMove(WPARAM wParam, LPARAM lParam)
{
    const BOOL hot = m_rectCaption.PtInRect(PointOf(lParam));
    if (hot != m_bHot) {
        m_bHot = hot;
        // The capture taken on hover is what lets the group see the mouse leave. It is given up on
        // leaving unless the left button is down: then a release outside must still arrive here to
        // end the press, and moving back in makes the caption hot and pressed again.
        if (m_bCaptured && !hot && !(wParam & MK_LBUTTON)) {
            ReleaseCapture();
            m_bCaptured = FALSE;
        } else if (hot && !m_bCaptured) {
            SetCapture();
            m_bCaptured = TRUE;
        }
        RedrawCaption();
        PostMessage(kRedrawCaptionMessage);
    }
    return CButton::WindowProc(WM_MOUSEMOVE, wParam, lParam);
}

LRESULT CKTGroup::OnLButtonDown(WPARAM wParam, LPARAM lParam)
{
    // A press where the mouse rests after an earlier click starts a press
    // too, whether or not a move told the caption it is hot.
    if (!m_bCaptured && m_rectCaption.PtInRect(PointOf(lParam))) {
        m_bHot = TRUE;
        SetCapture();
        m_bCaptured = TRUE;
    }
    if (m_bCaptured) {
        m_bPressed = m_rectCaption.PtInRect(PointOf(lParam));
        RedrawCaption();
    }
    return CButton::WindowProc(WM_LBUTTONDOWN, wParam, lParam);
}

LRESULT CKTGroup::OnLButtonUp(WPARAM wParam, LPARAM lParam)
{
    if (!m_bCaptured) return CButton::WindowProc(WM_LBUTTONUP, wParam, lParam);
    // Taken before ClearMouseState wipes the flags. A release outside finds m_bHot false and does
    // not click, and a checked radio ignores the click.
    const bool click = m_bHot && m_bPressed && !(m_nCheckKind == kRadio && m_bChecked);
    ReleaseCapture();
    ClearMouseState();
    RedrawCaption();
    const LRESULT result = CButton::WindowProc(WM_LBUTTONUP, wParam, lParam);
    if (click) {
        // The state changes before the notification, so a parent asking IsChecked in its handler
        // gets the new value.
        SetCheck(!m_bChecked, TRUE);
        SendClick();
    }
    return result;
}

LRESULT CKTGroup::OnCancelMode()
{
    if (m_bCaptured) {
        ReleaseCapture();
        ClearMouseState();
        RedrawCaption();
    }
    return CButton::WindowProc(WM_CANCELMODE, 0, 0);
}

LRESULT CKTGroup::OnKeyDown(WPARAM wParam, LPARAM lParam)
{
    if (wParam != VK_SPACE) return CButton::WindowProc(WM_KEYDOWN, wParam, lParam);
    ToggleFromUser();
    RedrawCaption();
    PostMessage(kRedrawCaptionMessage);
    SendClick();
    return 0;
}

LRESULT CKTGroup::OnChangeUnderline(WPARAM wParam, LPARAM lParam)
{
    const BOOL show = wParam != 0;
    if (show == m_bShowUnderlines) return 0;
    m_bShowUnderlines = show;
    if (lParam != 0) RedrawCaption();
    return 0;
}

LRESULT CKTGroup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool withCheck = m_nCheckKind != kNoCheck;
    switch (message) {
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: return OnPaint();
    case WM_PRINTCLIENT: return OnPrintClient(wParam, lParam);
    case WM_ENABLE:
    case WM_SETTEXT: {
        // The button takes the new state or text first; then the whole area under the group is
        // repainted, since the old caption may have been wider.
        const LRESULT result = CButton::WindowProc(message, wParam, lParam);
        RedrawParentUnder();
        return result;
    }
    case WM_SETFONT: m_hFont = reinterpret_cast<HFONT>(wParam); break;
    case WM_DESTROY: m_hFont = nullptr; break;
    // Swallowed, so the system's cue state has no effect here; underlines follow
    // VIVI_ONCHANGEUNDERLINE.
    case WM_UPDATEUISTATE: return 0;
    case WM_NCHITTEST: return OnNcHitTest(wParam, lParam);
    case WM_MOUSEMOVE:
        if (withCheck) return OnMouseMove(wParam, lParam);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:  // a quick second click on the caption is a click too
        if (withCheck) return OnLButtonDown(wParam, lParam);
        break;
    case WM_LBUTTONUP:
        if (withCheck) return OnLButtonUp(wParam, lParam);
        break;
    case WM_CANCELMODE:
        if (withCheck) return OnCancelMode();
        break;
    case WM_KEYDOWN:
        if (withCheck) return OnKeyDown(wParam, lParam);
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        const LRESULT result = CButton::WindowProc(message, wParam, lParam);
        if (withCheck) {
            RedrawCaption();
            PostMessage(kRedrawCaptionMessage);
        }
        return result;
    }
    case kRedrawCaptionMessage: RedrawCaption(); return 0;
    default:
        if (message == VIVI_ONSETCONTROLVMMODE) {
            m_bVisualManagerStyle = wParam != 0;
            return 0;
        }
        if (message == VIVI_ONSETCONTROLAERO) {
            m_bOnGlass = wParam != 0;
            return 0;
        }
        if (message == VIVI_ONCHANGEUNDERLINE) return OnChangeUnderline(wParam, lParam);
        if (message == VIVI_ONCCONTEXTHELPMODE) {
            m_bContextHelpMode = wParam != 0;
            return 0;
        }
        break;
    }
    return CButton::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------- accessibility

HRESULT CKTGroup::get_accDescription(VARIANT child, BSTR* description)
{
    if (!IsSelfChild(child) || description == nullptr || m_nCheckKind == kNoCheck) {
        return CButton::get_accDescription(child, description);
    }
    return AnswerText(m_nCheckKind == kCheckBox ? "Group box with check box" : "Group box with radio button",
                      description);
}

HRESULT CKTGroup::get_accState(VARIANT child, VARIANT* state)
{
    const HRESULT result = CButton::get_accState(child, state);
    // The base must have filled the state first, because the check bit is added to its value.
    if (!IsSelfChild(child) || state == nullptr || FAILED(result) || m_nCheckKind == kNoCheck) return result;
    if (m_bChecked) state->lVal |= STATE_SYSTEM_CHECKED;
    return result;
}

HRESULT CKTGroup::get_accDefaultAction(VARIANT child, BSTR* action)
{
    if (!IsSelfChild(child) || action == nullptr || m_nCheckKind == kNoCheck) {
        return CButton::get_accDefaultAction(child, action);
    }
    if (!m_bChecked) return AnswerText("Check", action);
    // A checked radio has nothing to do: it is unchecked by checking another.
    if (m_nCheckKind == kRadio) {
        *action = nullptr;
        return S_FALSE;
    }
    return AnswerText("UnCheck", action);
}

HRESULT CKTGroup::accDoDefaultAction(VARIANT child)
{
    if (!IsSelfChild(child) || m_nCheckKind == kNoCheck) return CButton::accDoDefaultAction(child);
    // Reports success without a change, matching the null default action of a checked radio.
    if (m_nCheckKind == kRadio && m_bChecked) return S_OK;
    SetCheck(!m_bChecked, TRUE);
    return S_OK;
}
