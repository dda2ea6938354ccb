// The ribbon bar's window: creation on its host, the bar's height, the
// window messages of creation, destruction and DPI change, and the caption
// parts the bar owns.
#include <algorithm>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/theme/Theme.h"
#include "platform/user/Layered.h"
#include "platform/user/SystemMetrics.h"
#include "toolkit/core/KTChildBackground.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/elements/KTRibbonDialogBar.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabs.h"
#include "toolkit/ribbon/KTRibbonBackstageCloseButton.h"
#include "toolkit/ribbon/KTRibbonBarMetrics.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonMessages.h"
#include "toolkit/ribbon/KTRibbonMinimizeButton.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageView.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageViewPanel.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

constexpr DWORD kHideInPlace = 0x8;          // the bar hides in place (print preview, full screen)
// Only the low sixteen bits and bit 22 of a window style pass into the bar style. In CreateBarEx a
// style of 0x50002F00 is masked to 0x2F00, loses the border bits to become 0x2000, and gains
// kHideInPlace to end as 0x2008.
constexpr DWORD kBarStyleMask = 0x0040FFFF;  // the bar styles a window style carries
constexpr DWORD kBarBorderBits = 0x0F80;      // the four border sides and the 3-D border
constexpr UINT kToolTipKindRibbon = KT_TOOLTIP_RIBBON;
constexpr int kMinimumWidth = 300, kMinimumHeight = 250;  // scaled
// The order is that of m_CaptionButtons: OnCreate gives button i the command at index i. The array
// must therefore hold an entry for each caption button.
constexpr UINT kCaptionCommands[3] = {SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE};
// The styles a bar takes under a composed caption: maximise, system menu, minimise and maximise boxes.
constexpr DWORD kComposedCaptionStyles = 0x010B0000;

// Where the bar lives: a frame, a dialog, or none of the kinds it knows.
enum class HostKind { Frame, MDIFrame, Dialog, DialogBar, Unknown };

// The first match wins. CreateBarEx casts the parent according to this answer without testing the
// result, so a new kind needs its own cast there as well as its own case in the switch.
HostKind KindOf(CWnd* parent)
{
    if (parent == nullptr) return HostKind::Unknown;
    if (dynamic_cast<CKTFrameWnd*>(parent) != nullptr) return HostKind::Frame;
    if (dynamic_cast<CKTMDIFrameWnd*>(parent) != nullptr) return HostKind::MDIFrame;
    if (dynamic_cast<CDialog*>(parent) != nullptr) return HostKind::Dialog;
    if (dynamic_cast<CKTRibbonDialogBar*>(parent) != nullptr) return HostKind::DialogBar;
    return HostKind::Unknown;
}

// On Windows 11 without the composed caption the maximise button answers
// the non-client hit test as the system's (which then shows its snap
// layouts), and the non-client mouse over it is the bar's own mouse. FALSE
// elsewhere.
BOOL HandleMaximizeButtonNcMessage(CKTRibbonBar& bar, UINT message, CPoint screen, LRESULT& result)
{
    // The button is looked up by its command instead of its index, and both SC_MAXIMIZE and
    // SC_RESTORE are accepted, since the same box stands for either. The point arrives in screen
    // coordinates and has to become a client point before it is compared with the button's
    // rectangle.
    const CKTRibbonCaptionButton* maximize = nullptr;
    for (int i = 0; i < 3; ++i) {
        const CKTRibbonCaptionButton& button = bar.GetCaptionButton(i);
        if (button.GetID() == SC_MAXIMIZE || button.GetID() == SC_RESTORE) maximize = &button;
    }
    CPoint point = screen;
    bar.ScreenToClient(&point);
    if (maximize == nullptr || !maximize->GetRect().PtInRect(point)) return FALSE;
    result = 0;
    switch (message) {
    case WM_NCHITTEST:
        // While the left button is held the hit test is not claimed, so WindowProc goes on to its
        // later handlers and the base class.
        if ((::GetKeyState(VK_LBUTTON) & 0x8000) != 0) return FALSE;
        result = HTMAXBUTTON;
        return TRUE;
    // Once the hit test answers HTMAXBUTTON, the system sends non-client mouse messages over the
    // button instead of client ones. Handing them to the client handlers keeps hover, press and
    // click working there.
    case WM_NCMOUSEMOVE: bar.HandleMouseMove(0, point); return TRUE;
    case WM_NCLBUTTONDOWN: bar.HandleLButtonDown(MK_LBUTTON, point); return TRUE;
    // Only WM_NCLBUTTONUP gets here, because WindowProc passes on just four messages. Another
    // message added to its condition would be taken for a button release unless it gets a case of
    // its own.
    default: bar.HandleLButtonUp(0, point); return TRUE;
    }
}

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CKTRibbonBar, CKTControlBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SHOWWINDOW()
    ON_WM_CANCELMODE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_TIMER()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_MOUSEWHEEL()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeaveMessage)
    ON_MESSAGE(0x02E3, OnDpiChangedAfterParent)
END_MESSAGE_MAP()
// clang-format on

// ---- creation ---------------------------------------------------------------------------------------------------

BOOL CKTRibbonBar::CreateBarEx(CWnd* parent, DWORD, DWORD style, UINT id)
{
    const HostKind kind = KindOf(parent);
    BOOL keepsCaption = FALSE;
    if (kind == HostKind::Frame) keepsCaption = static_cast<CKTFrameWnd*>(parent)->KeepsStandardCaption();
    if (kind == HostKind::MDIFrame) keepsCaption = dynamic_cast<CKTMDIFrameWnd*>(parent)->KeepsStandardCaption();
    // Worked out before the window exists because the composed caption styles have to be part of
    // the creation style. Both conditions are needed: the bar replaces the frame's caption, and
    // the current look uses composition.
    const BOOL dwm = m_bReplaceFrameCaption && CKTVisualManager::Current()->IsDwmCompositionUsed();
    if (dwm) style |= kComposedCaptionStyles;
    style |= WS_CLIPSIBLINGS;
    // The window starts with an empty rectangle and gets its place from the host's layout later.
    // WM_CREATE is handled inside this call, so OnCreate has already run when it returns TRUE.
    if (!CKTControlBar::CreateBarEx(0, KTDocking::WindowClass("DAVIRibbonBar"), style, CRect(0, 0, 0, 0), parent, id,
                                    0))
        return FALSE;
    // The ribbon draws its own edges: the bar's border bits go.
    SetBarStyle((style & kBarStyleMask & ~kBarBorderBits) | kHideInPlace);
    SetControlBarStyle(0);

    switch (kind) {
    case HostKind::Frame: {
        auto* frame = static_cast<CKTFrameWnd*>(parent);
        // A bar in caption bar mode is registered with FALSE as the second argument, any other
        // with TRUE.
        frame->RegisterBar(this, !IsCaptionBarMode());
        break;
    }
    case HostKind::MDIFrame: {
        // Registered as with an SDI frame: the frame's layout places the bar.
        auto* frame = dynamic_cast<CKTMDIFrameWnd*>(parent);
        frame->RegisterBar(this, !IsCaptionBarMode());
        // The frame holds a plain pointer to the bar. OnDestroy clears it, but only if it still
        // points to this bar.
        frame->m_pRibbonBar = this;
        break;
    }
    case HostKind::DialogBar:
        // A dialog bar is done here: the menu and caption steps after the switch are for frames
        // only, and clearing m_bReplaceFrameCaption keeps CalcFixedLayout from reserving a caption
        // height.
        m_bInDialogBar = TRUE;
        m_bReplaceFrameCaption = FALSE;
        return TRUE;
    case HostKind::Dialog:
        m_bInDialog = TRUE;
        m_bReplaceFrameCaption = FALSE;
        // The returned size is dropped; the call is made for the caption, tab and category heights
        // it stores in the members.
        CalcFixedLayout(TRUE, TRUE);
        return TRUE;
    case HostKind::Unknown:
        // No host would ever lay the bar out or route to it: the window goes
        // again, so that a caller deleting the bar leaves nothing behind.
        DestroyWindow();
        return FALSE;
    }

    if (m_bRemoveFrameMenu) {
        // The menu handle is fetched before the menu is detached. A detached menu is no longer
        // destroyed with its window, so it has to be destroyed here or it would leak.
        HMENU menu = ::GetMenu(parent->GetSafeHwnd());
        ::SetMenu(parent->GetSafeHwnd(), nullptr);
        if (menu != nullptr) ::DestroyMenu(menu);
    }
    if (m_bReplaceFrameCaption) {
        // Under composition the frame keeps its caption style and only has its non-client area
        // worked out again through SWP_FRAMECHANGED. Without composition the caption style itself
        // goes, unless the frame keeps a standard caption.
        if (dwm) {
            parent->SetWindowPos(nullptr, 0, 0, 0, 0,
                                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        } else if (!keepsCaption) {
            parent->ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
        }
    }
    return TRUE;
}

int CKTRibbonBar::OnCreate(LPCREATESTRUCT cs)
{
    // The base class goes first, and its -1 is passed on so that the window creation fails as a
    // whole.
    if (CKTControlBar::OnCreate(cs) == -1) return -1;
    // Remembered for OnDpiChangedAfterParent: by the time that message arrives the window already
    // reports the new DPI, and the old one can only come from here.
    m_nDpi = globalUtils.GetWindowDpi(GetSafeHwnd());
    for (size_t i = 0; i < m_CaptionButtons.size(); ++i) {
        m_CaptionButtons[i].SetID(kCaptionCommands[i]);
        m_CaptionButtons[i].SetParentWnd(this);
    }
    if (CWnd* parent = GetParent()) {
        CString title;
        parent->GetWindowText(title);
        SetWindowText(title);
    }
    // The parts below may refer to the bar as their parent window from here on, so the tooltip
    // control is made first and the parts are attached after it.
    CreateToolTip();
    m_QAToolbar.SetParentWnd(this);
    m_Tabs.SetParentWnd(this);
    m_TabElements.SetParentWnd(this);
    m_AutoHideButton.SetParentWnd(this);
    m_pBackstageCloseButton->SetParentWnd(this);
    LoadBackstageCloseImage();
    UpdateElementPadding();
    // The flag may already be set when the window is created. The setter runs again now that there
    // is a window and the parts have their parent.
    if (m_bAutoHideMode) SetAutoHideMode(TRUE);
    return 0;
}

void CKTRibbonBar::CreateToolTip()
{
    // On failure the bar simply has no tooltips. The rest of the bar does not depend on the
    // control, and creation goes on.
    if (!CKTTooltipManager::CreateTooltipOfType(m_pToolTip, this, kToolTipKindRibbon) || m_pToolTip == nullptr) return;
    m_pToolTip->SetMaxTipWidth(globalUtils.ScaleIntForWindow(640, GetSafeHwnd()));
    CRect empty(0, 0, 0, 0);
    // An empty rectangle contains no point, so neither tool shows anything until
    // UpdateToolTipRects gives it a real area. LPSTR_TEXTCALLBACK makes the control ask for the
    // text when it is about to show.
    m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACK, &empty, 1);
    m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACK, &empty, 2);
}

// Everything that needs the live window, such as the popup, the timers, the key tips and the link
// to the frame, is taken down before the base class handles the message. The base call has to stay
// last.
void CKTRibbonBar::OnDestroy()
{
    // The whole ribbon's popup goes with the bar and gives the content back first.
    if (m_pRibbonPopup != nullptr && m_pRibbonPopup->GetSafeHwnd() != nullptr)
        if (CWnd* popup = m_pRibbonPopup->GetParent()) popup->DestroyWindow();
    SetPopupBar(nullptr);
    CKTTooltipManager::DeleteTooltip(m_pToolTip);
    KillTimer(1);
    KillTimer(2);
    m_bAutoRepeatTimer = FALSE;
    m_bKeyTipTimer = FALSE;
    RemoveKeyTips();
    m_nKeyTipLevel = -1;
    m_pKeyTipParent = m_pKeyTipPopup = nullptr;
    // Highlighted and pressed are plain pointers to elements. They are dropped so that nothing
    // later follows them into an element deleted during the teardown.
    m_pHighlighted = m_pPressed = nullptr;
    // The bar owns the search box. The pointer is cleared at once because NotifyFontChanged and
    // the tooltip update test it for null before use.
    delete m_pSearchBox;
    m_pSearchBox = nullptr;
    DeleteCaptionMDITabs();
    // The bar may serve the frame as its ribbon or as its ribbon status bar. In either role the
    // frame must drop its pointer before the bar is gone.
    if (auto* frame = dynamic_cast<CKTFrameWnd*>(GetParent());
        frame != nullptr && (frame->m_pRibbonBar == this || frame->GetRibbonStatusBar() == this))
        frame->ForgetRibbonBar(this);
    if (auto* frame = dynamic_cast<CKTMDIFrameWnd*>(GetParent()); frame != nullptr && frame->m_pRibbonBar == this)
        frame->m_pRibbonBar = nullptr;
    CKTControlBar::OnDestroy();
}

// WindowProc sends every WM_SYSCOMMAND here. The low four bits of a system command are used by the
// system itself, so they are masked off before the comparison: 0xF032 still counts as SC_MAXIMIZE,
// which is 0xF030.
void CKTRibbonBar::OnSysCommand(UINT command, LPARAM lParam)
{
    CWnd* frame = GetParent();
    if (!m_bDwmCaption || frame == nullptr || frame->GetSafeHwnd() == nullptr) {
        CKTControlBar::WindowProc(WM_SYSCOMMAND, command, lParam);
        return;
    }
    // Under the composed caption the frame's own command runs; a maximised
    // frame's maximise box stands for restore.
    if ((command & 0xFFF0) == SC_MAXIMIZE && frame->IsZoomed()) command = SC_RESTORE;
    frame->SendMessage(WM_SYSCOMMAND, command, lParam);
}

void CKTRibbonBar::OnCancelMode()
{
    CKTControlBar::OnCancelMode();
    CancelModes();
}

// Claiming the background as erased without drawing stops the system from filling it with the
// class brush before OnPaint, which would flicker.
BOOL CKTRibbonBar::OnEraseBkgnd(CDC*) { return TRUE; }

// The tests run from top to bottom and most of them return, so their order decides who gets a
// message. What none of them takes reaches the base class, which also serves the message map
// above.
LRESULT CKTRibbonBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == VIVI_POSTRECALCLAYOUT()) return OnPostRecalcLayout(wParam, lParam);
    if (message == VIVI_ON_UPDATE_QAT_ITEMS()) return OnUpdateQATItems(wParam, lParam);
    if (message == VIVI_UPDATETOOLTIPS) return OnUpdateToolTipsMessage(wParam, lParam);
    if (message == VIVI_OPEN_PINNED_FILE()) return OnOpenPinnedFile(wParam, lParam);
    if (message == WM_SYSCOLORCHANGE) {
        // The base class handles the change first and its result is kept, so the ribbon's own
        // recalculation comes after it without altering the answer to the sender. WM_SETTINGCHANGE
        // below follows the same order.
        const LRESULT result = CKTControlBar::WindowProc(message, wParam, lParam);
        OnSysColorChange();
        return result;
    }
    if (message == WM_SETTINGCHANGE) {
        const LRESULT result = CKTControlBar::WindowProc(message, wParam, lParam);
        OnSettingChange(UINT(wParam));
        return result;
    }
    if (message == VIVI_ONERASECHILDCONTROLBACKGROUND)
        return OnEraseChildBackground(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
                                      CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));
    if (message == WM_SIZING) {
        OnCancelSizing();
        return CKTControlBar::WindowProc(message, wParam, lParam);
    }
    if (message == WM_PRINTCLIENT && (lParam & PRF_CLIENT) != 0 && wParam != 0) {
        // A printed copy is the bar as it paints itself, drawn without the caption's glass.
        CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        CRect client;
        GetClientRect(client);
        dc->FillRect(client, &globalData.brBarFace);
        // With m_bDwmCaption set, FillBackground starts below the caption and leaves that strip to
        // the system's glass, which a printed copy does not have. The flag is switched off for
        // this one drawing and then put back, since layout and hit testing depend on it.
        const BOOL dwmCaption = m_bDwmCaption;
        m_bDwmCaption = FALSE;
        DrawContent(dc);
        m_bDwmCaption = dwmCaption;
        return 0;
    }
    if (message == WM_SYSCOMMAND) {
        OnSysCommand(UINT(wParam), lParam);
        return 0;
    }
    if (message == WM_SETFONT) return OnSetFont(reinterpret_cast<HFONT>(wParam));
    // BarFont falls back to the toolkit's regular font, so the answer is the font the bar really
    // uses even if no WM_SETFONT has come.
    if (message == WM_GETFONT) return reinterpret_cast<LRESULT>(BarFont()->GetSafeHandle());
    if (m_bDwmCaption && message == WM_NCHITTEST) {
        // The system's caption buttons answer through the frame; the strip
        // above the title is the frame's top resize edge.
        const LRESULT hit = globalData.DwmDefWindowProc(GetParent()->GetSafeHwnd(), message, wParam, lParam);
        // HTTRANSPARENT makes the system ask the window underneath, here the frame, which then
        // handles its own buttons. This test stands before the top edge, so a point that belongs
        // to both goes to the button.
        if (hit == HTCLOSE || hit == HTMINBUTTON || hit == HTMAXBUTTON) return HTTRANSPARENT;
        if (IsInComposedTopEdge(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))) return HTTOP;
    }
    if (!m_bDwmCaption && globalData.bIsWindows11 &&
        (message == WM_NCHITTEST || message == WM_NCMOUSEMOVE || message == WM_NCLBUTTONDOWN ||
         message == WM_NCLBUTTONUP)) {
        LRESULT result = 0;
        if (HandleMaximizeButtonNcMessage(*this, message, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), result))
            return result;
    }
    // WM_SETCURSOR carries no position, so the cursor is asked for it. The strip that answers
    // HTTOP to the hit test has to show the matching sizing arrow, and it takes precedence over an
    // element's own cursor below.
    if (m_bDwmCaption && message == WM_SETCURSOR) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        if (IsInComposedTopEdge(cursor)) {
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
            return TRUE;
        }
    }
    if (message == WM_SETCURSOR && LOWORD(lParam) == HTCLIENT && SetElementCursor()) return TRUE;
    if (LRESULT result = 0; HandleToolTipMessage(message, wParam, lParam, result)) return result;
    return CKTControlBar::WindowProc(message, wParam, lParam);
}

BOOL CKTRibbonBar::IsInComposedTopEdge(CPoint screen) const
{
    CWnd* frame = GetParent();
    // A maximised frame cannot be resized by its top edge, so it has no such strip.
    if (!m_bDwmCaption || frame == nullptr || frame->IsZoomed()) return FALSE;
    CRect edge = m_rectCaption;
    // The strip ends short of the right caption part, which leaves the caption buttons clickable
    // up to the top. Its height is half the border, rounded down: a border of 4 pixels gives 2
    // rows, and so does one of 5.
    edge.right = m_rectCaptionRight.left - 1;
    edge.bottom = edge.top + GetCaptionBorderHeight() / 2;
    ClientToScreen(edge);
    return edge.PtInRect(screen);
}

void CKTRibbonBar::OnShowWindow(BOOL show, UINT status)
{
    CKTControlBar::OnShowWindow(show, status);
    if (show) return;
    // A hidden bar gets no mouse leave or button release for these elements, so it forgets them
    // here; otherwise they would still look hot or pressed when it is shown again.
    m_pHighlighted = nullptr;
    m_pPressed = nullptr;
    if (!m_bDwmCaption) return;
    if (CWnd* frame = GetParent()) {
        // Zero margins take the glass back out of the frame's client area. While the bar is hidden
        // nothing would draw a caption on it.
        const MARGINS none{0, 0, 0, 0};
        globalData.DwmExtendFrameIntoClientArea(frame->GetSafeHwnd(), &none, FALSE);
    }
}

void CKTRibbonBar::OnChangeDwmComposition()
{
    CWnd* frame = GetParent();
    // Nothing to do for a bar that leaves the frame's caption alone, which includes bars in
    // dialogs, since CreateBarEx clears the flag for them.
    if (!m_bReplaceFrameCaption || GetSafeHwnd() == nullptr || frame == nullptr) return;
    BOOL keepsCaption = FALSE;
    if (auto* sdi = dynamic_cast<CKTFrameWnd*>(frame)) keepsCaption = sdi->KeepsStandardCaption();
    else if (auto* mdi = dynamic_cast<CKTMDIFrameWnd*>(frame)) keepsCaption = mdi->KeepsStandardCaption();
    const BOOL composed = CKTVisualManager::Current()->IsDwmCompositionUsed();
    if (composed) {
        // Turning composition on gives the bar the same styles CreateBarEx would have created it
        // with, and gives the frame its caption back for the system to compose. The window region
        // goes too, as it would clip the composed frame.
        ModifyStyle(0, kComposedCaptionStyles, SWP_FRAMECHANGED);
        if (!keepsCaption) frame->ModifyStyle(0, WS_CAPTION);
        ::SetWindowRgn(frame->GetSafeHwnd(), nullptr, FALSE);
    } else {
        // WS_CAPTION is made of WS_BORDER and WS_DLGFRAME (0x00C00000 = 0x00800000 + 0x00400000).
        // Clearing WS_DLGFRAME alone on the frame below therefore removes the title bar and leaves
        // the border bit as it was.
        ModifyStyle(kComposedCaptionStyles, 0, SWP_FRAMECHANGED);
        // Only the caption goes: the frame keeps or drops its border by the look itself.
        if (!keepsCaption) frame->ModifyStyle(WS_DLGFRAME, 0);
    }
    // The frame's style bits were changed above without SWP_FRAMECHANGED, so the system still uses
    // the old non-client area until this call makes it calculate a new one.
    frame->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    m_bRecalcLayout = TRUE;
    RecalcLayout();
}

void CKTRibbonBar::OnCancelSizing()
{
    // The close message is sent, not posted, so the menu has dealt with it before the sizing goes
    // on.
    if (CKTPopupMenu* open = CKTPopupMenu::GetActiveMenu()) open->SendMessage(WM_CLOSE);
}

void CKTRibbonBar::AdjustImageBrightness(CKTToolBarImages& images, double factor)
{
    // Above 1.0 only the surplus is passed on: 1.25 becomes ScaleBrightnessPlusOne(0.25). At 1.0
    // or below the factor goes through unchanged, so 0.8 becomes ScaleBrightness(0.8).
    if (factor > 1.0)
        images.ScaleBrightnessPlusOne(factor - 1.0);
    else
        images.ScaleBrightness(factor);
}

void CKTRibbonBar::FillBackground(CDC* dc, const CRect& rect)
{
    // The glass over the caption stays as the system composes it.
    CRect fill = rect;
    if (m_bDwmCaption) fill.top = m_rectCaption.bottom;
    CKTVisualManager::Current()->FillBarBackground(dc, this, fill, fill);
}

BOOL CKTRibbonBar::SetElementCursor()
{
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    CKTBaseRibbonElement* element = HitTest(point);
    HCURSOR cursor = element != nullptr ? element->GetCursor() : nullptr;
    // FALSE, for no element or one without a cursor of its own, lets WindowProc carry on to the
    // default cursor.
    if (cursor == nullptr) return FALSE;
    ::SetCursor(cursor);
    return TRUE;
}

LRESULT CKTRibbonBar::OnOpenPinnedFile(WPARAM, LPARAM)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr || m_strPinnedFile.IsEmpty()) return 0;
    // The path is copied and the member emptied before the file is opened. Opening can run a
    // message loop, and a second message arriving meanwhile then finds nothing to open.
    const CString path = m_strPinnedFile;
    m_strPinnedFile.Empty();
    app->OpenDocumentFile(path);
    return 0;
}

LRESULT CKTRibbonBar::OnPostRecalcLayout(WPARAM wParam, LPARAM)
{
    // A nonzero wParam, as OnChangeVisualManager posts it, asks for everything to be measured
    // again. Zero, as CheckMinimumSize posts it, only asks for a new layout.
    if (wParam != 0) {
        RecalcAll(TRUE, FALSE);
        // A frame that keeps the bar's size lays nothing out: the bar lays itself out.
        RecalcLayout();
    } else {
        // While the ribbon is on its popup the frame's layout is left alone and only the bar lays
        // itself out.
        if (m_pRibbonPopup == nullptr)
            if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
        RecalcLayout();
    }
    // A menu command changed the quick access toolbar's place while the
    // whole ribbon was on its popup: the popup comes up again in its new shape.
    if (m_bReopenRibbonPopup && m_pRibbonPopup == nullptr) {
        m_bReopenRibbonPopup = FALSE;
        ShowRibbonPopup(TRUE);
    }
    // The application button opened its menu by key tip from the ribbon's
    // popup, which has closed since: the menu's tips show now.
    if (m_bMainMenuKeyTipsPending) {
        // The flag is cleared before anything else, so a menu that is missing, closed or of
        // another class uses up the request and it does not come back at a later layout.
        m_bMainMenuKeyTipsPending = FALSE;
        auto* menu = m_pMainButton != nullptr ? dynamic_cast<CKTRibbonPanelMenu*>(m_pMainButton->GetPopupMenu()) : nullptr;
        if (menu != nullptr && menu->GetSafeHwnd() != nullptr) {
            // The menu paints at once, so that the tips appear over finished content.
            menu->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_INVALIDATE);
            ShowKeyTips(menu->GetPanelMenuBar().GetPanel(), TRUE);
        }
    }
    return 0;
}

void CKTRibbonBar::PostQuickAccessCommands(const std::vector<UINT>& ids, BOOL onTop)
{
    // The list is stored before the message is posted, because OnUpdateQATItems reads it from the
    // member. The toolbar's commands are replaced only when that message is handled, after the
    // caller has returned.
    m_bQATOnTop = onTop;
    m_pendingQATItems = ids;
    if (GetSafeHwnd() != nullptr) PostMessage(VIVI_ON_UPDATE_QAT_ITEMS(), 0, 0);
}

LRESULT CKTRibbonBar::OnUpdateQATItems(WPARAM, LPARAM)
{
    // Running modes are ended first, since they may refer to toolbar elements that ReplaceCommands
    // is about to exchange.
    CancelModes();
    m_QAToolbar.ReplaceCommands(m_pendingQATItems);
    RecalcLayout();
    if (CFrameWnd* frame = GetParentFrame()) {
        frame->RecalcLayout();
        frame->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    }
    m_pendingQATItems.clear();
    return 0;
}

LRESULT CKTRibbonBar::OnUpdateToolTipsMessage(WPARAM kinds, LPARAM)
{
    if ((kinds & kToolTipKindRibbon) == 0) return 0;
    // The new control starts with empty tool rectangles, so UpdateToolTipRects has to follow at
    // once.
    CreateToolTip();
    UpdateToolTipRects();
    // Elements with windows of their own register them with the new control.
    for (CKTRibbonCategory* category : m_categories) category->UpdateTooltips();
    m_QAToolbar.UpdateTooltips();
    m_TabElements.UpdateTooltips();
    if (m_pSearchBox != nullptr) m_pSearchBox->UpdateTooltips();
    for (CKTBaseRibbonElement* element : m_captionElements) element->UpdateTooltips();
    return 0;
}

LRESULT CKTRibbonBar::OnDpiChangedAfterParent(WPARAM, LPARAM)
{
    Default();
    // m_nDpi still holds the DPI of the last layout, for example 96 when the window now reports
    // 144. The parts are given both values. If none was recorded, old and new come out equal.
    const int oldDpi = m_nDpi != 0 ? m_nDpi : globalUtils.GetWindowDpi(GetSafeHwnd());
    const int newDpi = globalUtils.GetWindowDpi(GetSafeHwnd());
    m_nDpi = newDpi;
    LoadBackstageCloseImage();
    for (CKTRibbonCategory* category : m_categories) category->OnDPIChanged(oldDpi, newDpi);
    if (m_pMainCategory != nullptr) m_pMainCategory->OnDPIChanged(oldDpi, newDpi);
    if (m_pBackstageCategory != nullptr) m_pBackstageCategory->OnDPIChanged(oldDpi, newDpi);
    if (m_pMainButton != nullptr) m_pMainButton->OnDPIChanged(oldDpi, newDpi);
    m_QAToolbar.OnDPIChanged(oldDpi, newDpi);
    m_TabElements.OnDPIChanged(oldDpi, newDpi);
    for (CKTRibbonCaptionButton& button : m_CaptionButtons) button.OnDPIChanged(oldDpi, newDpi);
    for (CKTBaseRibbonElement* element : m_captionElements) element->OnDPIChanged(oldDpi, newDpi);
    if (m_pCaptionMDITabs != nullptr) m_pCaptionMDITabs->OnDPIChanged(oldDpi, newDpi);
    // A frame's layout gives the bar its new size. In a dialog nobody does, so the bar sets its
    // own height from CalcFixedLayout and keeps its width.
    if (!m_bInDialog) {
        RecalcAll(TRUE, TRUE);
    } else {
        OnChangeVisualManager();
        CRect rect;
        GetWindowRect(rect);
        SetWindowPos(nullptr, 0, 0, rect.Width(), CalcFixedLayout(TRUE, TRUE).cy,
                     SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    }
    // This comes last so that the backstage view is built from the sizes and images of the new
    // DPI.
    ReopenBackstageView();
    return 0;
}

// ---- height -----------------------------------------------------------------------------------------------------

CSize CKTRibbonBar::GetCaptionIconSize() const
{
    const HWND window = GetSafeHwnd();
    return CSize(globalUtils.GetSystemMetricsForWindow(window, SM_CXSMICON),
                 globalUtils.GetSystemMetricsForWindow(window, SM_CYSMICON));
}

int CKTRibbonBar::GetCaptionBorderHeight() const
{
    // A composed frame that is not maximised gets a fixed border, 4 scaled units or 2 in caption
    // bar mode. A maximised or uncomposed frame uses the system's sizing border for its own
    // window, and without a frame the general system metric has to do.
    CWnd* frame = GetParent();
    const BOOL dwm = CKTVisualManager::Current()->IsDwmCompositionUsed();
    if (dwm && frame != nullptr && !frame->IsZoomed())
        return globalUtils.ScaleIntForWindow(IsCaptionBarMode() ? 2 : 4, GetSafeHwnd());
    if (frame == nullptr) return ::GetSystemMetrics(SM_CYFRAME);
    return globalUtils.GetSystemMetricsForWindow(frame->GetSafeHwnd(), SM_CYSIZEFRAME);
}

// Besides returning the size, this stores the caption, tab and category heights in members, so
// callers sometimes want only that effect. Both arguments are ignored. The width of 32767 stands
// for as wide as the host allows.
CSize CKTRibbonBar::CalcFixedLayout(BOOL, BOOL)
{
    const HWND window = GetSafeHwnd();
    const auto scale = [window](int value) { return globalUtils.ScaleIntForWindow(value, window); };
    const int topMargin = m_bSimplifiedMode ? 0 : m_szTabExtra.cy;
    const BOOL collapsed = IsAutoHideCaption();
    m_nCaptionHeight = 0;
    if (m_bReplaceFrameCaption) {
        if (collapsed) {
            // A collapsed bar keeps just a strip of menu button height. The other heights are
            // zeroed, so that no tabs or panels are laid out from old values.
            m_nCaptionHeight = globalUtils.GetSystemMetricsForWindow(window, SM_CYMENUSIZE) + topMargin;
            m_nTabsHeight = m_nCategoryHeight = 0;
            return CSize(32767, m_nCaptionHeight);
        }
        CWnd* frame = GetParent();
        const HWND frameWindow = frame != nullptr ? frame->GetSafeHwnd() : window;
        const int buttonHeight = globalUtils.GetSystemMetricsForWindow(frameWindow, SM_CYSIZE);
        // With a button height of 22 and a caption height of 23 this gives 24, or 22 in caption
        // bar mode. A taller icon raises it, and a composed border of 4 then makes the 24 into 28
        // before the top margin is added.
        m_nCaptionHeight = std::max(buttonHeight, globalUtils.GetSystemMetricsForWindow(window, SM_CYCAPTION)) +
                           (IsCaptionBarMode() ? -1 : 1);
        if (IsCaptionIconVisible()) m_nCaptionHeight = std::max<int>(m_nCaptionHeight, GetCaptionIconSize().cy);
        if (CKTVisualManager::Current()->IsDwmCompositionUsed()) m_nCaptionHeight += GetCaptionBorderHeight();
        m_nCaptionHeight += topMargin;
    } else if (collapsed) {
        // With no caption of its own, a collapsed bar takes no height at all.
        m_nTabsHeight = m_nCategoryHeight = 0;
        return CSize(32767, 0);
    }
    if (IsCaptionBarMode()) {
        m_nTabsHeight = m_nCategoryHeight = 0;
        if (m_pCaptionMDITabs != nullptr) {
            CWindowDC screen(window != nullptr ? this : nullptr);
            CFont* old = screen.SelectObject(BarFont());
            m_pCaptionMDITabs->SetParentWnd(this);
            m_nCaptionHeight = std::max<int>(m_nCaptionHeight, m_pCaptionMDITabs->GetRegularSize(&screen).cy);
            screen.SelectObject(old);
        }
        return CSize(32767, m_nCaptionHeight);
    }

    // Given a null window, the device context covers the whole screen, so text can be measured
    // before the bar has a window. The old font must be selected back on each way out, including
    // the early return for a frame that is too small.
    CWindowDC screen(window != nullptr ? this : nullptr);
    CFont* old = screen.SelectObject(BarFont());
    TEXTMETRIC metrics{};
    screen.GetTextMetrics(&metrics);
    // The application button may be taller than the caption and tabs together, in which case it
    // sets their height at the end. In the scenic look it asks for no room of its own.
    const int applicationPart = IsScenicLook() ? 0 : scale(m_szMainButtonImage.cy);
    // A frame too small for the ribbon keeps only the caption, unless a full-window backstage covers it.
    if (IsTooSmall() && !IsFullWindowBackstageShown()) {
        screen.SelectObject(old);
        return CSize(32767, m_nCaptionHeight);
    }
    m_nTabsHeight = metrics.tmHeight + 2 * ktribbon_metrics::TabMargins(window).cy + topMargin;
    // Measuring all categories is costly, so the height is kept until the flag is set again; a
    // change that affects category sizes has to set it. The tallest category counts, so switching
    // tabs does not change the bar's height.
    if (m_bRecalcCategoryHeight) {
        int tallest = 0;
        for (CKTRibbonCategory* category : m_categories) tallest = std::max(tallest, category->GetMaxHeight(&screen));
        const CRect margins = ktribbon_metrics::CategoryMargins(window);
        m_nCategoryHeight = tallest + margins.top + margins.bottom;
        m_bRecalcCategoryHeight = FALSE;
    }
    int qatBelow = 0;
    // In the caption the toolbar can only raise the caption's height. Below the ribbon it adds a
    // row of its own, except while the backstage is shown or in a dialog.
    if (m_bQATVisible) {
        const int qatHeight = m_QAToolbar.GetRegularSize(&screen).cy;
        if (IsQuickAccessToolbarInCaption())
            m_nCaptionHeight = std::max(m_nCaptionHeight, (IsScenicLook() ? 0 : 2 * scale(2)) + qatHeight + topMargin);
        else if (!m_bBackstageShown && !m_bInDialog)
            qatBelow = qatHeight;
    }
    screen.SelectObject(old);
    const int categoryPart = CategoryPartHeight();
    const int tabPart = m_bBackstageShown && m_bStartBackstage ? 0 : m_nTabsHeight;
    // For example, a caption of 31 and tabs of 24 make 55, more than an application button of 36
    // plus 2. With a category part of 92 and no toolbar row the bar is 147 high.
    const int captionAndTabs = std::max(m_nCaptionHeight + tabPart, applicationPart + scale(2));
    return CSize(32767, captionAndTabs + qatBelow + categoryPart);
}

void CKTRibbonBar::CheckMinimumSize(int cx, int cy)
{
    if (IsCaptionBarMode()) return;
    const HWND window = GetSafeHwnd();
    const BOOL tooSmall = cy < globalUtils.ScaleIntForWindow(kMinimumHeight, window) ||
                          cx < globalUtils.ScaleIntForWindow(kMinimumWidth, window);
    // Only a crossing of the limit goes further, so the resizing that follows from the new layout
    // does not post another one. At a scale of 1, 300 by 250 is still large enough and 299 by 250
    // is not.
    if (tooSmall == IsTooSmall()) return;
    // Bit 2 of the hide flags means too small and is kept apart from bit 1, which
    // ToggleMinimizeState flips. A minimised ribbon is therefore still minimised when the frame
    // grows again.
    m_dwHideFlags = tooSmall ? (m_dwHideFlags | 2) : (m_dwHideFlags & ~DWORD(2));
    // CalcFixedLayout leaves only the caption in this state, so the button's old rectangle is
    // emptied and can no longer be hit.
    if (tooSmall && m_pMainButton != nullptr) m_pMainButton->SetRect(CRect());
    if (window != nullptr) PostMessage(VIVI_POSTRECALCLAYOUT(), 0, 0);
}

// ---- caption parts and options ----------------------------------------------------------------------------------

void CKTRibbonBar::UpdateElementPadding()
{
    // In simplified mode the main button and the caption parts lose their extra padding, matching
    // the zero top margin in CalcFixedLayout. The quick access toolbar and the tab elements keep
    // theirs.
    const CSize mainPadding = m_bSimplifiedMode ? CSize(0, 0) : m_szTabExtra;
    if (m_pMainButton != nullptr) m_pMainButton->SetPadding(mainPadding);
    m_QAToolbar.SetPadding(m_szTabExtra);
    m_TabElements.SetPadding(m_szTabExtra);
    for (CKTRibbonCaptionButton& button : m_CaptionButtons) button.SetPadding(mainPadding);
    for (CKTBaseRibbonElement* element : m_captionElements) element->SetPadding(mainPadding);
}

BOOL CKTRibbonBar::OnBeforeBackstageView()
{
    if (m_bInDialog) return FALSE;
    CFrameWnd* frame = GetParentFrame();
    if (frame == nullptr || frame->GetSafeHwnd() == nullptr) return TRUE;
    // The frame can refuse: any answer other than zero makes this FALSE. A frame that does not
    // handle the message returns zero and so allows the view.
    return frame->SendMessage(VIVI_ON_BEFORE_RIBBON_BACKSTAGE_VIEW(), 0, 0) == 0;
}

BOOL CKTRibbonBar::OnBeforeMainPanel() { return NotifyOwner(VIVI_ON_BEFORE_RIBBON_MAIN_PANEL(), 0, 0) == 0; }

BOOL CKTRibbonBar::OnBeforeShowPaletteContextMenu(CKTBaseRibbonElement* palette, HMENU menu)
{
    CFrameWnd* frame = GetParentFrame();
    // Without a frame to ask, or in a dialog, the menu is allowed; OnBeforeBackstageView, by
    // contrast, refuses in a dialog.
    if (m_bInDialog || frame == nullptr || frame->GetSafeHwnd() == nullptr) return TRUE;
    return frame->SendMessage(VIVI_ON_BEFORE_SHOW_PALETTE_CONTEXTMENU(), reinterpret_cast<WPARAM>(menu),
                              reinterpret_cast<LPARAM>(palette)) == 0;
}

void CKTRibbonBar::NotifyFontChanged()
{
    // This only tells the parts. OnSetFont and OnChangeVisualManager see to the new layout
    // afterwards.
    for (CKTRibbonCategory* category : m_categories) category->OnFontChanged();
    if (m_pMainCategory != nullptr) m_pMainCategory->OnFontChanged();
    if (m_pBackstageCategory != nullptr) m_pBackstageCategory->OnFontChanged();
    m_QAToolbar.OnFontChanged();
    m_TabElements.OnFontChanged();
    if (m_pSearchBox != nullptr) m_pSearchBox->OnFontChanged();
    for (CKTBaseRibbonElement* element : m_captionElements) element->OnFontChanged();
    if (m_pCaptionMDITabs != nullptr) m_pCaptionMDITabs->OnFontChanged();
}

void CKTRibbonBar::OnSysColorChange()
{
    // The state is read before and after the colours are refreshed, because only a switch into or
    // out of high contrast touches the frame. Leaving it lays the frame out again, and entering it
    // withdraws the glass.
    const bool wasHighContrast = (globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast);
    globalData.UpdateSysColors();
    CKTVisualManager::Current()->UpdateColors();
    const bool highContrast = (globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast);
    CWnd* frame = GetParentFrame();
    if (highContrast != wasHighContrast && frame != nullptr && frame->GetSafeHwnd() != nullptr) {
        if (!highContrast) {
            if (auto* owner = dynamic_cast<CFrameWnd*>(frame)) owner->RecalcLayout();
        } else {
            const MARGINS none{0, 0, 0, 0};
            globalData.DwmExtendFrameIntoClientArea(frame->GetSafeHwnd(), &none, FALSE);
        }
    }
    RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CKTRibbonBar::OnSettingChange(UINT flags)
{
    // The menu and caption fonts or the work area changed: fonts and layout afresh.
    constexpr UINT kIconTitleFont = 0x22, kNonClientMetrics = 0x2A;  // SPI_SETICONTITLELOGFONT, SPI_SETNONCLIENTMETRICS
    if (flags != kIconTitleFont && flags != kNonClientMetrics && flags != SPI_SETWORKAREA) return;
    RecalcAll(TRUE, TRUE);
    RefitMaximisedFrame();
}

BOOL CKTRibbonBar::OnEraseChildBackground(CDC* dc, CWnd* child)
{
    if (m_pActiveCategory == nullptr || dc == nullptr || child == nullptr || child->GetSafeHwnd() == nullptr)
        return FALSE;
    CRect rect;
    child->GetClientRect(rect);
    // Panel rectangles are in the bar's coordinates, so the child's rectangle is mapped to them
    // first. The panel under the child's centre is chosen, which settles the case of a child that
    // reaches over a panel's edge.
    child->MapWindowPoints(this, rect);
    CKTRibbonPanel* under = nullptr;
    for (int i = 0; i < m_pActiveCategory->GetPanelCount() && under == nullptr; ++i) {
        CKTRibbonPanel* panel = m_pActiveCategory->GetPanel(i);
        if (panel->GetRect().PtInRect(rect.CenterPoint())) under = panel;
    }
    if (under == nullptr) return FALSE;
    return KTPaintUnderChild(GetSafeHwnd(), VIVI_ONERASECHILDCONTROLBACKGROUND,
                             reinterpret_cast<WPARAM>(dc->GetSafeHdc()), reinterpret_cast<LPARAM>(child->GetSafeHwnd()),
                             [this, under](CDC* childDc) {
                                 // The category's background is drawn first and the panel over it,
                                 // as the child would otherwise show a plain patch where the panel
                                 // has its own shading.
                                 CKTVisualManager* look = CKTVisualManager::Current();
                                 CRect category = m_pActiveCategory->GetRect();
                                 look->FillRibbonCategoryBackground(childDc, m_pActiveCategory, category);
                                 CRect panel = under->GetRect();
                                 look->DrawRibbonPanel(childDc, under, panel);
                             });
}

void CKTRibbonBar::RefitMaximisedFrame()
{
    CWnd* frame = GetParentFrame();
    if (frame == nullptr || frame->GetSafeHwnd() == nullptr || !frame->IsZoomed()) return;
    // The taskbars are looked up once and the answer is shared through globalData. If none hides
    // itself, the frame is left as it is, without a visible restore and maximise.
    if (!globalData.bAutoHideTaskbarsChecked) {
        globalData.DetectAutoHideTaskbars();
        globalData.bAutoHideTaskbarsChecked = TRUE;
    }
    if (globalData.maskAutoHideTaskbars == 0) return;
    BOOL keepsCaption = FALSE;
    if (const auto* sdi = dynamic_cast<const CKTFrameWnd*>(frame))
        keepsCaption = sdi->KeepsStandardCaption();
    else if (const auto* mdi = dynamic_cast<const CKTMDIFrameWnd*>(frame))
        keepsCaption = mdi->KeepsStandardCaption();
    if (keepsCaption) return;
    // A maximised frame keeps its old size until it is maximised again.
    frame->ShowWindow(SW_RESTORE);
    frame->ShowWindow(SW_MAXIMIZE);
}

LRESULT CKTRibbonBar::OnSetFont(HFONT font)
{
    // The owner keeps the font; the bar only refers to it.
    m_fontGiven.Detach();
    // Until the new font is in place, BarFont falls back to the regular font. A null handle, or
    // one that cannot be attached, leaves it that way, which is how the default font comes back.
    m_pFont = nullptr;
    m_fontBold.DeleteObject();
    m_fontUnderline.DeleteObject();
    if (font != nullptr && m_fontGiven.Attach(font)) {
        m_pFont = &m_fontGiven;
        LOGFONT logFont{};
        if (m_fontGiven.GetLogFont(&logFont) != 0) {
            // The bold copy is taken before the underline is set, so the bold font is not
            // underlined and the underlined one keeps the given weight.
            LOGFONT bold = logFont;
            bold.lfWeight = FW_BOLD;
            m_fontBold.CreateFontIndirect(&bold);
            logFont.lfUnderline = TRUE;
            m_fontUnderline.CreateFontIndirect(&logFont);
        }
    }
    // The parts hear of the font before the layout is recalculated, so that they are measured with
    // the new one.
    NotifyFontChanged();
    RecalcAll(TRUE, FALSE);
    return 0;
}

void CKTRibbonBar::OnChangeVisualManager()
{
    const CRect margins = ktribbon_metrics::CategoryMargins(GetSafeHwnd());
    // The margins are compared with those of the previous look, since they are part of the
    // category height. A change forces a recalculation at once, even if a second one is posted
    // below.
    const BOOL marginsChanged = margins != m_rectCategoryMargins;
    m_rectCategoryMargins = margins;
    // The whole ribbon's popup was laid out in the old look.
    ShowRibbonPopup(FALSE);
    for (CKTRibbonCategory* category : m_categories)
        for (int i = 0; i < category->GetPanelCount(); ++i) category->GetPanel(i)->NotifyVisualManagerChanged();
    if (GetSafeHwnd() != nullptr && IsWindowVisible()) OnChangeDwmComposition();
    NotifyFontChanged();
    // The pages of an open backstage view draw their images tinted for the look.
    if (CKTRibbonBackstageView* view = CKTRibbonBackstageView::GetOpenView();
        view != nullptr && view->GetParentRibbonBar() == this) {
        if (CKTRibbonBackstageViewPanel* panel = view->GetBackstagePanel()) panel->OnChangeVisualManager();
    }
    if (m_bInDialog) {
        // CalcFixedLayout would otherwise reuse the category height measured under the old look.
        m_bRecalcCategoryHeight = TRUE;
        CalcFixedLayout(TRUE, TRUE);
    }
    // Caption elements on glass are measured once the composed frame has
    // settled: the whole layout then runs after this message.
    const BOOL captionOnGlass = (!m_captionElements.empty() || m_pCaptionMDITabs != nullptr) &&
                                globalData.IsDwmCompositionEnabled();
    // With unchanged margins and caption elements on glass, only the posted layout runs. With
    // changed margins both run. With neither, only the immediate one does. The posted wParam of 1
    // selects the full recalculation in OnPostRecalcLayout.
    if (marginsChanged || !captionOnGlass) RecalcAll(TRUE, FALSE);
    if ((marginsChanged || captionOnGlass) && GetSafeHwnd() != nullptr) PostMessage(VIVI_POSTRECALCLAYOUT(), 1, 0);
}

void CKTRibbonBar::SetApplicationButton(CKTBaseRibbonElement* button, CSize imageSize)
{
    // Only a button the bar owns is deleted, and not if the same one is passed in again. After the
    // call the bar owns nothing: the new button belongs to the caller and must outlive its use
    // here.
    if (m_bOwnsMainButton && m_pMainButton != button) delete m_pMainButton;
    m_bOwnsMainButton = FALSE;
    m_pMainButton = button;
    m_szMainButtonImage = button != nullptr ? imageSize : CSize(0, 0);
    if (button != nullptr) button->SetParentWnd(this);
}

void CKTRibbonBar::SetFrameActive(BOOL active)
{
    m_bFrameActive = active;
    if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CKTRibbonBar::ToggleMinimizeState()
{
    if (!CanEnableMinimizeButton() || m_bAutoHideMode || IsTooSmall() || m_bBackstageShown) return;
    const BOOL minimized = IsMinimized();
    if (m_pActiveCategory != nullptr) {
        m_pActiveCategory->SetRibbonMinimized(minimized, FALSE);
    } else {
        // Without an active category to carry the state, bit 1 is flipped directly and the other
        // hide flags stay as they are: 8 becomes 9, and 9 becomes 8 again.
        m_dwHideFlags ^= 1;
    }
    if (GetSafeHwnd() != nullptr) {
        if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
        RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
        // The state is read afresh here, so the top-level window is told the result of the switch,
        // with 1 for minimised.
        if (CWnd* top = GetTopLevelParent())
            top->SendMessage(VIVI_ON_TOGGLE_RIBBON_MINIMIZE_STATE(), IsMinimized() ? 1 : 0, 0);
    }
    UpdateMinimizeButton();
}

void CKTRibbonBar::UpdateMinimizeButton()
{
    if (CKTRibbonMinimizeButton* button = GetMinimizeButton()) {
        button->SetMinimizedState(IsMinimized());
        button->Redraw();
    }
}

// The fallback font belongs to globalUtils and a given one to whoever sent WM_SETFONT, so callers
// must not delete what they get. The choice is made on each call, so the pointer should not be
// kept across a font change.
CFont* CKTRibbonBar::BarFont() { return m_pFont != nullptr ? m_pFont : &globalUtils.GetRegularFont(GetSafeHwnd()); }
