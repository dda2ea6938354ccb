/*
 * Handles the window side of a themed edit control: frame layout, a button and an image outside
 * the text area, mouse and key input, tooltips and message dispatch. WindowProc passes each
 * message through the glass check to HandleMessage, which answers it, or lets the base class do
 * so. Settings change fields and then call OnChangeLayout, which makes the system send
 * WM_NCCALCSIZE; that handler reserves the space and stores the border widths from which
 * OnChangeLayout places the button. The mouse handlers share the resulting hit rectangle and the
 * pressed, highlighted and captured flags.
 */
#include "toolkit/controls/KTEdit.h"
#include "platform/afxwin/CWeakWnd.h"
#include "platform/afxwin/WindowEnd.h"
#include "toolkit/controls/KTComboBox.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/controls/KTEditDropDownList.h"
#include "toolkit/controls/KTIPAddressCtrl.h"

#include <algorithm>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/KTToolTipCtrl.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/frames/workspace/KTWorkspace.h"

IMPLEMENT_DYNCREATE(CKTEdit, CEdit)

namespace {

constexpr int kButtonWidth = 20;       // at 96 DPI
constexpr int kButtonImagePadding = 8;  // beside a button image, at 96 DPI
constexpr int kLeftImagePadding = 4;    // on each side of the left image, at 96 DPI
constexpr int kEditRightMargin = 2;
constexpr UINT kFrameChangedFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
constexpr int kThemedEditScrollBit = 0x10;
constexpr UINT_PTR kButtonTool = 2;
constexpr UINT kLastKeyMessage = 0x0109;  // the key messages run 0x100 to 0x109

// The words are read as signed because a captured mouse, or a monitor left of or above the primary
// one, gives negative coordinates: 0xFFF6 has to become -10, not 65526.
CPoint EditPointOf(LPARAM lParam)
{
    return CPoint(short(LOWORD(lParam)), short(HIWORD(lParam)));
}

}  // namespace

CKTEdit::CKTEdit() : m_bVisualManagerStyle(CKTWnd::s_defaultVisualManagerMode) {}

CKTEdit::~CKTEdit()
{
    // The window goes while the object is whole: its last messages (and the
    // tooltip's watch on it) still find every part of it.
    AfxDestroyWindowInDestructor(this);
    DropToolTip();
}

void CKTEdit::DropToolTip()
{
    if (m_pToolTip == nullptr) return;
    // The tools subclass this window: they go before the tooltip does.
    if (m_pToolTip->GetSafeHwnd() != nullptr && GetSafeHwnd() != nullptr) {
        // Tool 1 belongs to the prompt: AnswerToolText answers ids other than kButtonTool with the
        // overlay or prompt text.
        m_pToolTip->DelTool(this, 1);
        m_pToolTip->DelTool(this, kButtonTool);
    }
    CKTTooltipManager::DeleteTooltip(m_pToolTip);
}

int CKTEdit::ScaledForWindow(int value) const
{
    return globalUtils.ScaleIntForWindow(value, GetSafeHwnd());
}

// ---------------------------------------------------------------- settings

void CKTEdit::EnableBrowseButton(BOOL enable, LPCSTR text)
{
    // Images of an earlier mode are dropped and their size zeroed, so the next layout no longer
    // widens the button for them. A null text gives an empty label.
    m_nBrowseMode = enable ? BrowseMode_Default : BrowseMode_None;
    m_strLabel = text != nullptr ? text : "";
    m_ImageBrowse.Clear();
    m_ImageBrowseRecolored.Clear();
    m_ImageBrowseRecoloredHot.Clear();
    m_sizeImage = CSize(0, 0);
    m_bDefaultImage = FALSE;
    OnChangeLayout();
}

// Images are loaded before the layout because the button's width is derived from m_sizeImage.
// Without a window the password character can't be set here; OnAfterCreate does it then.
void CKTEdit::SetBrowseMode(int mode)
{
    m_nBrowseMode = mode;
    if (mode == BrowseMode_Calculator || mode == BrowseMode_File || mode == BrowseMode_Folder ||
        mode == BrowseMode_PasswordPreview) {
        LoadBuiltInImages();
    }
    if (mode == BrowseMode_PasswordPreview && m_bRevealByPasswordChar && GetSafeHwnd() != nullptr) SetPasswordChar('*');
    OnChangeLayout();
}

void CKTEdit::SetVerticalAlignment(int alignment)
{
    if (alignment == m_nVertAlign) return;
    m_nVertAlign = alignment;
    OnChangeLayout();
}

// A null bitmap or an empty size removes the image, and the zero width and height then make
// HandleNcCalcSize reserve nothing on the left. The size is kept in unscaled pixels; only the
// padding around the image follows the DPI.
void CKTEdit::SetLeftImage(HBITMAP bitmap, CSize size)
{
    m_ImageLeft.Clear();
    m_nLeftImageWidth = m_nLeftImageHeight = 0;
    if (bitmap != nullptr && size.cx > 0 && size.cy > 0) {
        m_ImageLeft.SetImageSize(size);
        m_ImageLeft.AddImage(bitmap);
        m_nLeftImageWidth = size.cx;
        m_nLeftImageHeight = size.cy;
    }
    OnChangeLayout();
}

void CKTEdit::SetCustomColors(const CKTEditCustomColors& colors, BOOL redraw)
{
    m_Colors = colors;
    // The old brushes go first, since a GDI object must not be created over one still attached. A
    // colour of -1 leaves the background brush empty.
    m_brBackground.DeleteObject();
    m_brBackgroundPressed.DeleteObject();
    if (m_Colors.clrBackground != COLORREF(-1)) m_brBackground.CreateSolidBrush(m_Colors.clrBackground);
    RecolorBrowseImages(TRUE);
    // RDW_FRAME is needed because the border and the button lie outside the client area, which a
    // plain invalidation would not reach.
    if (redraw && GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
}

void CKTEdit::EnableBrowseImageRecolor(BOOL enable)
{
    m_bRecolorImages = enable;
    RecolorBrowseImages(TRUE);
    if (GetSafeHwnd() != nullptr) RedrawFrame();
}

// Decides whether the button reacts to the mouse. Before the window exists there is no style or
// enabled state to ask, so the answer is TRUE.
BOOL CKTEdit::IsActive() const
{
    if (GetSafeHwnd() == nullptr) return TRUE;
    if (!IsWindowEnabled()) return FALSE;
    if ((GetStyle() & ES_READONLY) && m_bReadOnlyLooksDisabled) return FALSE;
    return TRUE;
}

BOOL CKTEdit::IsThemedScrollBarsEnabled() const
{
    // An edit without a window counts as multi-line, so the answer given before creation depends
    // only on the global mask and the visual manager style.
    const bool multiLine = GetSafeHwnd() == nullptr || (GetStyle() & ES_MULTILINE) != 0;
    return multiLine && (globalData.nThemedScrollBarMask & kThemedEditScrollBit) != 0 && m_bVisualManagerStyle;
}

BOOL CKTEdit::EraseCompactScrollBarBackground(CDC* dc, CRect rect, BOOL, COLORREF& thumb)
{
    FillBackground(dc, rect);
    // The caller's thumb colour stays as it came in unless the edit has a text colour of its own.
    if (m_Colors.clrText != COLORREF(-1)) thumb = m_Colors.clrText;
    return TRUE;
}

// ---------------------------------------------------------------- layout

LRESULT CKTEdit::HandleNcCalcSize(WPARAM wParam, LPARAM lParam)
{
    // With a non-zero wParam the message carries NCCALCSIZE_PARAMS, whose first rectangle is the
    // proposed window; otherwise lParam is a plain RECT. The base class shrinks that rectangle in
    // place, so a copy is taken first to measure the border from the difference.
    RECT* proposed = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
    const CRect window = *proposed;
    const LRESULT result = TKTInternalScrollBarWrapperWnd<CEdit>::WindowProc(WM_NCCALCSIZE, wParam, lParam);
    CRect client = *proposed;
    const int leftArea = (m_nLeftImageWidth == 0 && m_nLeftImageHeight == 0)
                             ? 0
                             : 2 * ScaledForWindow(kLeftImagePadding) + m_nLeftImageWidth;
    // The border's width: the same on every side of an edit's frame.
    m_nLeftOffset = std::max(0, int(client.left - window.left));
    // Both offsets are measured before the button, the image and the alignment take their share,
    // because OnChangeLayout uses them as pure border widths.
    m_nTopOffset = std::max(0, int(client.top - window.top));
    // The button's strip is taken out of the client area, so text can't run beneath it and the
    // mouse over it is reported as non-client. The small right margin applies only when there is
    // no button.
    if (m_nBrowseMode != BrowseMode_None) client.right -= m_nBrowseButtonWidth;
    else if (m_bRightMargin) client.right -= kEditRightMargin;
    // With a 16 pixel image at 96 DPI this is 2 * 4 + 16 = 24 pixels.
    client.left += leftArea;
    m_nTopSpacing = m_nBottomSpacing = 0;
    if (m_nVertAlign != kAlignTop && !(GetStyle() & ES_MULTILINE)) {
        CKTClientDC dc(this);
        // A null answer means the control uses the system font; the DC then keeps the font it
        // already has.
        const HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
        const HGDIOBJ old = font != nullptr ? ::SelectObject(dc.GetSafeHdc(), font) : nullptr;
        TEXTMETRIC metrics{};
        dc.GetTextMetrics(&metrics);
        if (old != nullptr) ::SelectObject(dc.GetSafeHdc(), old);
        // For a window 40 high with a border of 2, internal leading 3 and text height 16, the
        // spare room is 40 - 4 - 3 - 16 = 17. Centring puts 8 above and 8 below. A control too low
        // for its font gets 0 rather than a negative spacing.
        const int spare =
            std::max(0, int(window.Height() - 2 * m_nTopOffset - metrics.tmInternalLeading - metrics.tmHeight));
        if (m_nVertAlign == kAlignCentre) {
            m_nTopSpacing = m_nBottomSpacing = spare / 2;
        } else {
            // Any alignment other than top and centre puts all the spare room above the text,
            // which moves the line to the bottom.
            m_nTopSpacing = spare;
        }
        client.top += m_nTopSpacing;
        client.bottom -= m_nBottomSpacing;
    }
    *proposed = client;
    return result;
}

void CKTEdit::OnChangeLayout()
{
    if (GetSafeHwnd() == nullptr) {
        // Settings made before creation are only remembered; OnAfterCreate runs the layout once
        // there is a window.
        m_bLayoutPending = TRUE;
        return;
    }
    // The width must be set before the frame is recalculated, because HandleNcCalcSize subtracts
    // it. At 96 DPI a 16 pixel image gives max(20, 16 + 8) = 24, and a button without an image
    // gets 20.
    m_nBrowseButtonWidth = std::max(ScaledForWindow(kButtonWidth), int(m_sizeImage.cx) + ScaledForWindow(kButtonImagePadding));
    // SWP_FRAMECHANGED sends WM_NCCALCSIZE before the call returns, so the border offsets used
    // below are fresh. Moving this after the rectangle is computed would place the button by old
    // offsets.
    SetWindowPos(nullptr, 0, 0, 0, 0, kFrameChangedFlags);
    if (m_nBrowseMode == BrowseMode_None) {
        // An empty rectangle contains no point, so every hit test on the button fails from here
        // on.
        m_rectBtn.SetRectEmpty();
        m_rectHit.SetRectEmpty();
        return;
    }
    CRect rect;
    GetWindowRect(rect);
    // The result is in client coordinates although the button lies outside the client area. In a
    // window 200 wide with a border of 2, a button of 20 and no left image, the client area is 176
    // wide and the button spans 176 to 196.
    rect.DeflateRect(m_nLeftOffset, m_nTopOffset);
    rect.left = rect.right - m_nBrowseButtonWidth;
    ScreenToClient(rect);
    m_rectBtn = rect;
    // Only the area that takes the mouse grows to the whole window; m_rectBtn keeps the button's
    // own place.
    if (m_bWholeControlIsButton) {
        GetWindowRect(rect);
        ScreenToClient(rect);
    }
    m_rectHit = rect;
    UpdateButtonTool();
}

void CKTEdit::UpdateButtonTool()
{
    if (m_strButtonTooltip.IsEmpty() || m_nBrowseMode == BrowseMode_None) {
        if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr) m_pToolTip->DelTool(this, kButtonTool);
        return;
    }
    if (m_pToolTip == nullptr && !CKTTooltipManager::CreateTooltipOfType(m_pToolTip, this, KT_TOOLTIP_INFO)) return;
    if (m_pToolTip == nullptr || m_pToolTip->GetSafeHwnd() == nullptr) return;
    // The tool is removed and added again because its rectangle may have moved with the layout.
    // Its text is a callback, so the tooltip asks for it through TTN_NEEDTEXTA, which
    // AnswerToolText serves.
    m_pToolTip->DelTool(this, kButtonTool);
    m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACKA, m_rectBtn, kButtonTool);
}

BOOL CKTEdit::AnswerToolText(LPARAM lParam)
{
    auto* display = reinterpret_cast<NMTTDISPINFOA*>(lParam);
    // FALSE leaves a request from any other tooltip to the base class.
    if (m_pToolTip == nullptr || display->hdr.hwndFrom != m_pToolTip->GetSafeHwnd()) return FALSE;
    // The control copies the text at once; it lives until the next request.
    m_strToolText = display->hdr.idFrom == kButtonTool ? m_strButtonTooltip
                    : !m_bPromptTruncated                ? CString()
                    : !m_strOverlay.IsEmpty()            ? m_strOverlay
                                                         : m_strPrompt;
    // The notification gets only a pointer, so the text has to sit in a member and not in a local
    // string.
    display->lpszText = const_cast<LPSTR>(m_strToolText.GetString());
    display->hinst = nullptr;
    if (auto* tip = dynamic_cast<CKTToolTipCtrl*>(m_pToolTip)) {
        // The description is set on every request; an empty one clears what the button's tip left
        // behind before the prompt's tip is shown.
        tip->SetDescription(display->hdr.idFrom == kButtonTool ? m_strButtonTooltipDescription : CString());
    }
    return TRUE;
}

// Called from both PreSubclassWindow and WM_CREATE, so it has to stand running again on the same
// window.
void CKTEdit::OnAfterCreate()
{
    m_nBrowseButtonWidth = ScaledForWindow(kButtonWidth);
    if (m_bHasPrompt) m_bTextIsEmpty = GetWindowTextLength() == 0;
    if (m_bLayoutPending) {
        m_bLayoutPending = FALSE;
        OnChangeLayout();
    }
    // Posted, not sent, so the frame is computed again only after the current creation or
    // subclassing call has unwound.
    PostMessage(kRecalcFrameMessage);
    if (m_nBrowseMode == BrowseMode_PasswordPreview && m_bRevealByPasswordChar) SetPasswordChar('*');
}

void CKTEdit::PreSubclassWindow()
{
    TKTInternalScrollBarWrapperWnd<CEdit>::PreSubclassWindow();
    OnAfterCreate();
}

// ---------------------------------------------------------------- mouse

void CKTEdit::RedrawFrame()
{
    if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
}

LRESULT CKTEdit::OnNcHitTest(WPARAM wParam, LPARAM lParam)
{
    if (m_nBrowseMode != BrowseMode_None) {
        CPoint point = EditPointOf(lParam);
        ScreenToClient(&point);
        // HTBORDER brings moves over the button to OnNcMouseMove and keeps the edit from treating
        // the spot as text.
        if (m_rectHit.PtInRect(point)) return HTBORDER;
    }
    return TKTInternalScrollBarWrapperWnd<CEdit>::WindowProc(WM_NCHITTEST, wParam, lParam);
}

LRESULT CKTEdit::OnNcMouseMove(WPARAM wParam, LPARAM lParam)
{
    // Non-client messages carry screen coordinates, while m_rectHit is in client coordinates.
    CPoint point = EditPointOf(lParam);
    ScreenToClient(&point);
    if (!m_bIsButtonCaptured && !m_bIsButtonHighlighted && IsActive() && m_rectHit.PtInRect(point)) {
        // The capture does more than detect the mouse leaving: it turns the next press into
        // WM_LBUTTONDOWN with client coordinates. Without it the press would arrive as
        // WM_NCLBUTTONDOWN, for which HandleMessage has no case.
        SetCapture();
        m_bIsButtonHighlighted = TRUE;
        RedrawFrame();
    }
    return TKTInternalScrollBarWrapperWnd<CEdit>::WindowProc(WM_NCMOUSEMOVE, wParam, lParam);
}

LRESULT CKTEdit::OnMouseMove(WPARAM wParam, LPARAM lParam)
{
    const CPoint point = EditPointOf(lParam);
    const BOOL over = m_rectHit.PtInRect(point);
    // During a press the button looks pressed only while the mouse is over it, so the user can
    // drag off to cancel. The base class isn't told of these moves, and no text gets selected.
    if (m_bIsButtonCaptured) {
        if (over != m_bIsButtonPressed) {
            m_bIsButtonPressed = over;
            RedrawFrame();
        }
        return 0;
    }
    // Leaving the button ends the hot state and gives back the capture taken on entry.
    if (m_bIsButtonHighlighted && !over) {
        m_bIsButtonHighlighted = FALSE;
        ReleaseCapture();
        RedrawFrame();
    } else if (m_bWholeControlIsButton && over && !m_bIsButtonHighlighted && IsActive()) {
        m_bIsButtonHighlighted = TRUE;
        SetCapture();
        RedrawFrame();
    }
    return TKTInternalScrollBarWrapperWnd<CEdit>::WindowProc(WM_MOUSEMOVE, wParam, lParam);
}

// Starts showing the password while the button is held. Each call needs exactly one EndReveal:
// hiding the caret is counted by the system, and the saved password character would otherwise
// never return.
void CKTEdit::BeginReveal()
{
    if (m_nBrowseMode != BrowseMode_PasswordPreview) return;
    if (m_bRevealByPasswordChar) {
        // The character is saved before it is cleared. Changing it does not repaint the edit,
        // hence the Invalidate.
        m_chSavedPasswordChar = GetPasswordChar();
        SetPasswordChar(0);
        Invalidate();
    } else {
        ::HideCaret(GetSafeHwnd());
    }
}

void CKTEdit::EndReveal()
{
    if (m_nBrowseMode != BrowseMode_PasswordPreview) return;
    if (m_bRevealByPasswordChar) {
        SetPasswordChar(m_chSavedPasswordChar);
        Invalidate();
    } else {
        ::ShowCaret(GetSafeHwnd());
    }
}

LRESULT CKTEdit::OnLButtonDown(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_nBrowseMode == BrowseMode_None || !m_rectHit.PtInRect(EditPointOf(lParam)) || !IsActive()) {
        return TKTInternalScrollBarWrapperWnd<CEdit>::WindowProc(message, wParam, lParam);
    }
    // The focus comes first because the edit creates its caret on receiving it, and BeginReveal
    // may have to hide that caret.
    SetFocus();
    m_bIsButtonPressed = TRUE;
    m_bIsButtonCaptured = TRUE;
    BeginReveal();
    SetCapture();
    RedrawFrame();
    return 0;
}

LRESULT CKTEdit::OnLButtonUp(WPARAM wParam, LPARAM lParam)
{
    // A release that did not start with a press on the button belongs to the edit's own text
    // selection.
    if (!m_bIsButtonCaptured) return TKTInternalScrollBarWrapperWnd<CEdit>::WindowProc(WM_LBUTTONUP, wParam, lParam);
    const bool over = m_rectHit.PtInRect(EditPointOf(lParam)) != FALSE;
    ReleaseCapture();
    m_bIsButtonPressed = m_bIsButtonCaptured = FALSE;
    m_bIsButtonHighlighted = FALSE;
    EndReveal();
    RedrawFrame();
    // The browse action comes last: it may open another window, and by then the capture is
    // released, the reveal ended and the button drawn at rest. A release outside the button runs
    // nothing.
    if (over && !m_bInContextMenu) OnBrowse();
    return 0;
}

LRESULT CKTEdit::OnCancelMode()
{
    CloseAutoCompleteList(FALSE);
    // Read before the flags are cleared, because only an interrupted press has a reveal to end.
    const bool revealing = m_bIsButtonCaptured != FALSE;
    if (IsActive() && ::GetCapture() == GetSafeHwnd()) ReleaseCapture();
    m_bIsButtonPressed = m_bIsButtonHighlighted = m_bIsButtonCaptured = FALSE;
    if (revealing) EndReveal();
    RedrawFrame();
    return TKTInternalScrollBarWrapperWnd<CEdit>::WindowProc(WM_CANCELMODE, 0, 0);
}

// ---------------------------------------------------------------- keys

BOOL CKTEdit::FilterMessage(MSG* msg)
{
    // Characters the calculator mode does not accept are consumed here, before the edit sees them.
    if (msg->message == WM_CHAR && m_nBrowseMode == BrowseMode_Calculator && !IsValidCalculatorChar(UINT(msg->wParam))) {
        return TRUE;
    }
    // Alt+Down and Alt+Right do the same as a click on the button. Password preview is left out
    // because it works only while the button is held.
    if (msg->message == WM_SYSKEYDOWN && (msg->wParam == VK_DOWN || msg->wParam == VK_RIGHT) &&
        m_nBrowseMode != BrowseMode_None && m_nBrowseMode != BrowseMode_PasswordPreview && !m_bInContextMenu) {
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        OnBrowse();
        return TRUE;
    }
    const UINT message = msg->message;
    const bool mouse = message == WM_MOUSEMOVE || (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONUP) ||
                       (message >= WM_NCLBUTTONDOWN && message <= WM_NCMBUTTONUP) || message == WM_SYSKEYDOWN;
    // The tooltip gets a copy of mouse and system key messages; the message itself still goes on
    // to the edit.
    if (mouse && m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr) m_pToolTip->RelayEvent(msg);
    return FALSE;
}

BOOL CKTEdit::PreTranslateMessage(MSG* msg)
{
    if (msg->hwnd == GetSafeHwnd() && FilterMessage(msg)) return TRUE;
    return TKTInternalScrollBarWrapperWnd<CEdit>::PreTranslateMessage(msg);
}

// ---------------------------------------------------------------- messages

LRESULT CKTEdit::OnContextMenu(WPARAM wParam, LPARAM lParam)
{
    // While the flag is set, neither a button release nor Alt+Down starts the browse action.
    m_bInContextMenu = TRUE;
    BOOL shown = FALSE;
    CKTWorkspace* workspace = CurrentWorkspace();
    if (workspace != nullptr && reinterpret_cast<HWND>(wParam) == GetSafeHwnd()) {
        // A menu opened from the keyboard reports the position (-1, -1), which comes through
        // unchanged thanks to the signed conversion.
        shown = workspace->OnEditContextMenu(this, EditPointOf(lParam));
    }
    // The edit's own menu when the application shows none.
    const LRESULT result = shown ? 0 : TKTInternalScrollBarWrapperWnd<CEdit>::WindowProc(WM_CONTEXTMENU, wParam, lParam);
    m_bInContextMenu = FALSE;
    return result;
}

BOOL CKTEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC) {
        const HBRUSH brush = CtlColorAnswer(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        // A null brush means the edit wants no colours of its own, so the base class answers.
        if (brush != nullptr) {
            if (result != nullptr) *result = LRESULT(brush);
            return TRUE;
        }
    }
    // The parent reflects its notifications back to the edit. This branch does not return, so the
    // base class still handles EN_CHANGE afterwards.
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
        CloseBalloon();
        HandleTextChange();
        OnTextChanged();
    }
    return TKTInternalScrollBarWrapperWnd<CEdit>::OnChildNotify(message, wParam, lParam, result);
}

void CKTEdit::RefreshAfterFocusChange(BOOL lost)
{
    CWnd* parent = GetParent();
    if (m_bVisualManagerStyle) {
        // Inside an address control the parent is redrawn in place of the edit's own frame.
        // Elsewhere WM_NCPAINT is posted, so it runs after the focus change has been dealt with.
        if (parent != nullptr && parent->IsKindOf(RUNTIME_CLASS(CKTIPAddressCtrl))) {
            parent->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        } else {
            PostMessage(WM_NCPAINT);
        }
    }
    // A combo that shows its selection's image beside the text repaints it.
    if (lost && m_nLeftImageWidth > 0 && parent != nullptr) {
        if (auto* combo = dynamic_cast<CKTComboBox*>(parent); combo != nullptr && combo->GetImageSize() != CSize(0, 0)) {
            combo->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        }
    }
}

LRESULT CKTEdit::GlassAwareWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only mouse, keyboard and EM_SETSEL messages are watched, since these move the caret or the
    // selection directly.
    const bool input = (message >= WM_MOUSEFIRST && message <= WM_MOUSEHWHEEL) ||
                       (message >= WM_KEYFIRST && message <= kLastKeyMessage) || message == EM_SETSEL;
    if (!m_bOnGlass || !input || GetSafeHwnd() == nullptr) return HandleMessage(message, wParam, lParam);
    // The system draws a selection or caret move without the glass behind
    // it: the whole control is painted again instead.
    POINT caretBefore{};
    ::GetCaretPos(&caretBefore);
    const LRESULT result = HandleMessage(message, wParam, lParam);
    // The handler may have destroyed the window, for instance through a key that closes a dialog.
    if (GetSafeHwnd() == nullptr) return result;
    int start = 0, end = 0;
    GetSel(start, end);
    POINT caretAfter{};
    ::GetCaretPos(&caretAfter);
    // Any selection left over forces a repaint, even an unchanged one; without a selection only a
    // moved caret does.
    if (start != end || caretAfter.x != caretBefore.x || caretAfter.y != caretBefore.y) {
        InvalidateRect(nullptr, FALSE);
        UpdateWindow();
    }
    return result;
}

LRESULT CKTEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return GlassAwareWindowProc(message, wParam, lParam);
}

LRESULT CKTEdit::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    using Base = TKTInternalScrollBarWrapperWnd<CEdit>;
    // Cases that return have answered the message themselves; those that break go on to the base
    // class at the end.
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = Base::WindowProc(message, wParam, lParam);
        // A result of -1 means creation was refused, so there is no window to set up.
        if (result != -1) OnAfterCreate();
        return result;
    }
    case WM_DESTROY:
        // The calculator works on this edit: it goes with it.
        if (m_pCalcPopup != nullptr) m_pCalcPopup->SendMessage(WM_CLOSE);
        m_pCalcPopup = nullptr;
        CloseAutoCompleteList(FALSE);
        // The alignment does not outlive the window: an edit object given a new window starts at
        // the top until SetVerticalAlignment is called again.
        m_nVertAlign = kAlignTop;
        DropToolTip();
        CloseBalloon();
        break;
    case WM_NOTIFY:
        if (lParam != 0 && reinterpret_cast<NMHDR*>(lParam)->code == TTN_NEEDTEXTA && AnswerToolText(lParam)) return 0;
        break;
    case WM_SIZE: {
        // The base class takes in the new size first, then the button is placed by it. The balloon
        // is closed because it pointed at the old layout.
        const LRESULT result = Base::WindowProc(message, wParam, lParam);
        OnChangeLayout();
        CloseBalloon();
        return result;
    }
    case EM_SHOWBALLOONTIP:
        if (UsesToolkitBalloon()) return ShowToolkitBalloon(lParam);
        break;
    case EM_HIDEBALLOONTIP:
        // our own balloon is no child of the platform edit: close it here too
        if (m_hBalloon != nullptr) {
            CloseBalloon();
            return TRUE;
        }
        break;
    case WM_NCCALCSIZE: return HandleNcCalcSize(wParam, lParam);
    case WM_NCHITTEST: return OnNcHitTest(wParam, lParam);
    case WM_NCMOUSEMOVE: return OnNcMouseMove(wParam, lParam);
    case WM_NCLBUTTONDBLCLK: return 0;
    case WM_MOUSEMOVE: return OnMouseMove(wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:  // a quick second press on the button is a press too
        return OnLButtonDown(message, wParam, lParam);
    case WM_LBUTTONUP: return OnLButtonUp(wParam, lParam);
    case WM_CANCELMODE: return OnCancelMode();
    case WM_SETCURSOR:
        if (m_bWholeControlIsButton) {
            ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
            return TRUE;
        }
        break;
    case WM_KEYDOWN:
        // The focus stays in the edit while the list is open, so the arrow keys are handed to the
        // list.
        if (GetSuggestionList() != nullptr && (wParam == VK_UP || wParam == VK_DOWN)) {
            GetSuggestionList()->SendMessage(WM_KEYDOWN, wParam, lParam);
            return 0;
        }
        if (wParam == VK_ESCAPE && GetSuggestionList() != nullptr) {
            // Escape closes the list without taking its selection and is consumed, so the edit's
            // own handling does not see it.
            CloseAutoCompleteList(FALSE);
            return 0;
        }
        // With no list open, Down in a single-line edit asks for suggestions even though the text
        // has not changed. The key then continues to the base class.
        if (wParam == VK_DOWN && !(GetStyle() & ES_MULTILINE)) UpdateSuggestions(TRUE);
        // A key that types a character (Delete takes text away, so it is none).
        m_bTyping = ((wParam >= 0x20 && wParam < 0x7F) || wParam >= 0x80) && wParam != VK_DELETE;
        if (m_hBalloon != nullptr) {
            // A key that moves the caret closes the balloon.
            const CWeakWnd self(this);
            POINT before{};
            ::GetCaretPos(&before);
            const LRESULT result = Base::WindowProc(message, wParam, lParam);
            POINT after{};
            // Processing the key may destroy the edit, so the weak reference is tested before any
            // member is touched.
            if (self.IsAlive() && ::GetCaretPos(&after) && (after.x != before.x || after.y != before.y))
                CloseBalloon();
            return result;
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        if (message == WM_KILLFOCUS) {
            CloseBalloon();
            // Unlike Escape, losing the focus closes the list with its selection taken.
            CloseAutoCompleteList(TRUE);
        }
        const CWeakWnd self(this);
        const LRESULT result = Base::WindowProc(message, wParam, lParam);
        // Focus handlers in the owner may destroy the edit, so nothing of it may be used after
        // that.
        if (!self) return result;
        // This has to follow the base class, which creates the caret while handling the focus.
        if (message == WM_SETFOCUS && m_bWholeControlIsButton) ::DestroyCaret();
        RefreshAfterFocusChange(message == WM_KILLFOCUS);
        return result;
    }
    case WM_SETTEXT: {
        const LRESULT result = Base::WindowProc(message, wParam, lParam);
        // A multi-line edit sends no EN_CHANGE for WM_SETTEXT, so one is posted to the owner to
        // keep the prompt and search button in step with the text.
        if ((GetStyle() & ES_MULTILINE) && (m_bHasPrompt || m_bSearchMode)) {
            CWnd* owner = GetOwner() != nullptr ? GetOwner() : GetParent();
            if (owner != nullptr) owner->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), EN_CHANGE), LPARAM(GetSafeHwnd()));
        }
        if (m_bHasPrompt) UpdateTextEmpty();
        return result;
    }
    case WM_CONTEXTMENU: return OnContextMenu(wParam, lParam);
    case WM_PAINT: return OnPaintContent();
    case WM_PRINTCLIENT: return OnPrintClientContent(wParam, lParam);
    case EM_SETCUEBANNER: return OnSetCueBanner(wParam, lParam);
    case EM_GETCUEBANNER: return OnGetCueBanner(wParam, lParam);
    case WM_NCPAINT: return OnNcPaint();
    case WM_PRINT: return OnPrint(wParam, lParam);
    case WM_DPICHANGED_AFTERPARENT: {
        const LRESULT result = Base::WindowProc(message, wParam, lParam);
        // Built-in images are loaded again for the new DPI before the layout measures them. Modes
        // 1 and 5 are left out, as SetBrowseMode loads none for them.
        if (m_bDefaultImage && m_nBrowseMode != BrowseMode_None && m_nBrowseMode != BrowseMode_Default &&
            m_nBrowseMode != BrowseMode_PopupDialog) {
            LoadBuiltInImages();
        }
        OnChangeLayout();
        return result;
    }
    case kRecalcFrameMessage: SetWindowPos(nullptr, 0, 0, 0, 0, kFrameChangedFlags); return 0;
    default:
        if (message == VIVI_ONSETCONTROLVMMODE) {
            m_bVisualManagerStyle = wParam != 0;
            RecolorBrowseImages(TRUE);
            return 0;
        }
        if (message == VIVI_ONSETCONTROLAERO) {
            m_bOnGlass = wParam != 0;
            return 0;
        }
        if (message == VIVI_CHANGEVISUALMANAGER) {
            RecolorBrowseImages(TRUE);
            if (m_bRecolorImages) RedrawFrame();
            return 0;
        }
        if (message == VIVI_ON_CLOSEPOPUPWINDOW) {
            const auto* popup = reinterpret_cast<CWnd*>(lParam);
            // Only the balloon's own closing clears the handle; other popups report here too. Once
            // it is null, EM_HIDEBALLOONTIP goes to the system's edit again.
            if (popup != nullptr && popup->GetSafeHwnd() == m_hBalloon) m_hBalloon = nullptr;
            return 0;
        }
        if (message == VIVI_ROUNDED_CORNERS_ALLOWED) return (GetStyle() & ES_MULTILINE) ? 0 : TRUE;
        break;
    }
    return Base::WindowProc(message, wParam, lParam);
}
