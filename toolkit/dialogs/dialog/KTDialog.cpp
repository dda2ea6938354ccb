// The toolkit's dialog: construction, the resource switch, the modal and
// modeless paths, OK and Cancel routing, the expandable footer and the
// window-message plumbing. Background erasing is in KTDialogPaint.cpp.
#include "toolkit/dialogs/dialog/KTDialog.h"


#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/WindowEnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTLocalResource.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/dialog/KTClosePopupDialogImpl.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"

IMPLEMENT_DYNAMIC(CKTDialog, CDialog)

namespace {

constexpr UINT kDialogThemeChanged = 0x031A;
constexpr UINT kDialogDwmCompositionChanged = 0x031E;
constexpr UINT kDialogPowerBroadcast = 0x0218;
constexpr WPARAM kDialogResumeSuspend = 7;
constexpr UINT kDialogCaptionRedraw = 0xAE;  // the system's own caption and frame redraw messages
constexpr UINT kDialogFrameRedraw = 0xAF;
constexpr int kDialogFooterMargin = 8;       // twice this, at 96 DPI, above the footer band

}  // namespace

CKTDialog::CKTDialog() : m_impl(*this) {}

CKTDialog::CKTDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent), m_impl(*this) {}

CKTDialog::CKTDialog(LPCSTR templateName, CWnd* parent) : CDialog(templateName, parent), m_impl(*this) {}

CKTDialog::~CKTDialog()
{
    m_lstExpandControls.RemoveAll();
    // The handler is gone before the window is destroyed below, so OnDestroy finds null there and
    // does not call into the popup's parent from a destructor.
    delete m_pClosePopupHandler;
    m_pClosePopupHandler = nullptr;
    // The window goes before the implementation and the expand button do,
    // so that its last messages still find them.
    AfxDestroyWindowInDestructor(this);
}

BOOL BringWindowToTopOfZOrder(CWnd* window)
{
    if (window == nullptr || window->GetSafeHwnd() == nullptr) return FALSE;
    // The -1 values are ignored because of the two flags; only the order changes. SWP_NOACTIVATE
    // is not set, so the window may be activated too.
    return window->SetWindowPos(&CWnd::wndTop, -1, -1, -1, -1, SWP_NOSIZE | SWP_NOMOVE);
}

// Limits process-wide updates, such as the reading direction and system colours, to one window, so
// that other open dialogs do not repeat or override them.
bool CKTDialog::IsMainWindow() const { return AfxGetMainWnd() == this; }

// ---------------------------------------------------------------- modal and modeless

INT_PTR CKTDialog::RunModal()
{
    // The resource switch lasts only from here to PreInitDialog, so it covers the loading of the
    // template but not the dialog's own initialisation.
    if (m_bUseToolkitResources && m_pLocalResource == nullptr) m_pLocalResource = std::make_unique<CKTLocalResource>();
    const INT_PTR result = CDialog::DoModal();
    // A dialog that failed before its initialisation leaves no switch behind.
    m_pLocalResource.reset();
    return result;
}

BOOL CKTDialog::Create(LPCSTR templateName, CWnd* parent)
{
    if (m_bUseToolkitResources && m_pLocalResource == nullptr) m_pLocalResource = std::make_unique<CKTLocalResource>();
    const BOOL created = CDialog::Create(templateName, parent);
    // Covers a creation that failed before PreInitDialog could end the switch; after a successful
    // one the pointer is already empty.
    m_pLocalResource.reset();
    return created;
}

// The id is packed into a name pointer, so both forms share the one path that handles the resource
// switch.
BOOL CKTDialog::Create(UINT templateId, CWnd* parent) { return Create(MAKEINTRESOURCEA(templateId), parent); }

void CKTDialog::PreInitDialog()
{
    m_pLocalResource.reset();
    CDialog::PreInitDialog();
}

BOOL CKTDialog::ContinueModal()
{
    // The modal loop asks this again and again as it pumps messages, so the call below has to bear
    // being repeated.
    m_impl.ShowOnFirstModalIdle();
    return CDialog::ContinueModal();
}

BOOL CKTDialog::HandleInitDialog()
{
    // The base for ScaleToCurrentDpi: the footer heights are taken to be in pixels at this DPI.
    m_nCreationDpi = globalUtils.GetWindowDpi(GetSafeHwnd());
    if (CKTPopupMenu* active = CKTPopupMenu::GetActiveMenu();
        active != nullptr && active->GetSafeHwnd() != nullptr && active->IsClosedByDialogInit())
        active->SendMessage(WM_CLOSE);
    if (IsMainWindow()) {
        // The main dialog's own extended style sets the reading direction for the whole process,
        // toolbar images included.
        globalData.bIsRTL = (GetExStyle() & WS_EX_LAYOUTRTL) != 0;
        CKTToolBarImages::SetRightToLeft(globalData.bIsRTL);
    }
    if (m_bCancelCaptureAtInit) {
        // A window still holding the mouse, for a drag say, is told to give it up, or it would go
        // on taking the dialog's mouse input.
        if (CWnd* capture = CWnd::GetCapture()) capture->SendMessage(WM_CANCELMODE);
    }
    CDialog::OnInitDialog();
    // Both styles are recorded before the look calls below run, so they describe the frame the
    // window came with.
    m_impl.m_bHadBorder = (GetStyle() & WS_BORDER) != 0;
    m_impl.m_bHasCaption = (GetStyle() & WS_CAPTION) == WS_CAPTION;
    // The themed look, glass margins and backstage mode can be chosen before there is a window;
    // they are applied now that the window and its controls exist.
    if (m_impl.m_bThemedControls) m_impl.EnableThemedControls(TRUE, m_impl.m_bThemedFrame, nullptr);
    const MARGINS& glass = m_impl.m_glassMargins;
    if (glass.cxLeftWidth != 0 || glass.cxRightWidth != 0 || glass.cyTopHeight != 0 || glass.cyBottomHeight != 0)
        m_impl.EnableAero(glass);
    if (m_impl.m_bBackstageMode) m_impl.EnableBackstageMode();
    m_impl.ApplyDeferredSettings();
    m_impl.LoadLayoutResource(m_lpszTemplateName);
    // TRUE whatever the base answered, which lets the system give the focus to the default
    // control.
    return TRUE;
}

void CKTDialog::EnableLayout(BOOL enable, CRuntimeClass* layoutClass, BOOL sizeGrip, BOOL fromResource)
{
    // A frameless dialog gets no size grip, even when the caller asks for one.
    m_impl.EnableLayout(enable, layoutClass, sizeGrip && !IsFramelessLook(), fromResource);
}

// ---------------------------------------------------------------- OK, Cancel, commands

void CKTDialog::SetClosePopupHandler(CKTClosePopupDialogImpl* handler)
{
    // Setting the same handler again must stop here, or the delete below would free the object
    // that is about to be stored.
    if (handler == m_pClosePopupHandler) return;
    delete m_pClosePopupHandler;
    m_pClosePopupHandler = handler;
    // A new handler has not been told anything yet, so it is due its own single notification.
    m_bClosePopupNotified = FALSE;
}

void CKTDialog::NotifyClosePopup(UINT command)
{
    // Set before the call, because closing the popup can destroy this dialog and come back through
    // OnDestroy, which would otherwise notify a second time. Callers check that the handler is not
    // null.
    m_bClosePopupNotified = TRUE;
    m_pClosePopupHandler->ClosePopup(nullptr, command, 0);
}

void CKTDialog::HandleOK()
{
    // With a handler the dialog does not end itself: the first OK only tells the popup's parent.
    // Once that is done, a further OK takes the ordinary route.
    if (m_pClosePopupHandler != nullptr && !m_bClosePopupNotified) {
        NotifyClosePopup(IDOK);
        return;
    }
    // In backstage mode the dialog is a page inside another window, so OK does not end it.
    if (!m_impl.m_bBackstageMode) CDialog::OnOK();
}

void CKTDialog::HandleCancel()
{
    // Takes down an info tip still on screen before the dialog goes, on whichever route below.
    if (m_impl.m_pInfoTipTooltip != nullptr && m_impl.m_pInfoTipTooltip->GetSafeHwnd() != nullptr)
        m_impl.m_pInfoTipTooltip->SendMessage(TTM_POP);
    if (m_pClosePopupHandler != nullptr && !m_bClosePopupNotified) {
        // Command 0 tells the parent that nothing was chosen, in contrast to IDOK.
        NotifyClosePopup(0);
        return;
    }
    if (!m_impl.m_bBackstageMode) {
        CDialog::OnCancel();
        return;
    }
    // A backstage page cannot end itself, so Cancel asks the window around it to close.
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_CLOSE);
}

BOOL CKTDialog::HandleCommand(WPARAM wParam, LPARAM lParam)
{
    // The high word of wParam is the notification code, and BN_CLICKED is 0. For id 100 a click
    // arrives as 0x64 and passes, while BN_SETFOCUS arrives as 0x60064 and goes on to the handlers
    // below.
    if (m_hExpandButton != nullptr && reinterpret_cast<HWND>(lParam) == m_hExpandButton && wParam < 0x10000) {
        Expand(!m_bExpanded);
        return TRUE;
    }
    if (m_impl.HandleCommand(wParam, lParam)) return TRUE;
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CKTDialog::FilterMessage(MSG* msg)
{
    if (m_impl.FilterMessage(msg)) return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

// ---------------------------------------------------------------- look

void CKTDialog::EnableThemedLook(BOOL enable, BOOL themedFrame, const CList<UINT, UINT>* excludedIds)
{
    // The themed frame is granted only together with the themed look and never to a frameless
    // dialog; otherwise the request for a frame is dropped and only the controls are themed.
    if (enable && themedFrame && !IsFramelessLook()) {
        m_impl.EnableThemedControls(TRUE, TRUE, excludedIds);
        m_impl.ApplyNonClientLook();
        return;
    }
    m_impl.EnableThemedControls(enable, FALSE, excludedIds);
}

void CKTDialog::SetBackgroundColor(COLORREF color, BOOL redraw)
{
    // The old brush is freed first, since a CBrush that still holds a handle cannot take a new
    // one.
    if (m_brBackground.GetSafeHandle() != nullptr) m_brBackground.DeleteObject();
    // COLORREF(-1) means no colour: the brush stays empty, and OnCtlColor then goes by the picture
    // and the themed look alone.
    if (color != COLORREF(-1)) m_brBackground.CreateSolidBrush(color);
    if (redraw && GetSafeHwnd() != nullptr) {
        Invalidate();
        UpdateWindow();
    }
}

// Takes effect only before the window exists; later calls are ignored.
void CKTDialog::SetGroupBackgroundPainting(BOOL paint)
{
    if (GetSafeHwnd() == nullptr) m_impl.m_bGroupBoxesOnBackground = paint;
}

void CKTDialog::SetBackgroundImage(HBITMAP bitmap, int location)
{
    // Cleared first, so a null handle, or one GetObject does not recognise, removes the picture
    // and leaves none.
    m_impl.m_imgBackground.Clear();
    BITMAP info{};
    if (bitmap != nullptr && ::GetObjectA(bitmap, sizeof info, &info) != 0)
        m_impl.m_imgBackground.AttachBitmap(bitmap, CSize(info.bmWidth, info.bmHeight));
    m_impl.m_nBackgroundLocation = location;
    if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CKTDialog::SetRightToLeft(BOOL rightToLeft)
{
    // Only the shared flags change here, not the window's style, and calls on any dialog but the
    // main one do nothing.
    if (!IsMainWindow()) return;
    globalData.bIsRTL = rightToLeft;
    CKTToolBarImages::SetRightToLeft(rightToLeft);
}

BOOL CKTDialog::UsesOwnerDrawnListControls() const { return globalData.bOwnerDrawnListControls; }

// ---------------------------------------------------------------- the expandable footer

void CKTDialog::SetExpandableArea(const CList<UINT, UINT>& controlIds, UINT toggleId, int expandedHeight,
                                  int footerHeight, const CString& collapsedCaption, const CString& expandedCaption)
{
    m_lstExpandControls.RemoveAll();
    for (POSITION pos = controlIds.GetHeadPosition(); pos != nullptr;) {
        // Ids become window handles once, here, so the controls must already exist; an id without
        // a control is skipped.
        if (CWnd* control = GetDlgItem(int(controlIds.GetNext(pos)))) m_lstExpandControls.AddTail(control->GetSafeHwnd());
    }
    CWnd* toggle = GetDlgItem(int(toggleId));
    m_hExpandButton = toggle != nullptr ? toggle->GetSafeHwnd() : nullptr;
    // A handle already attached to a permanent CWnd keeps that object, because a window can be
    // subclassed by only one.
    if (m_hExpandButton != nullptr && CWnd::FromHandlePermanent(m_hExpandButton) == nullptr) {
        m_btnExpand.m_bVisualManagerStyle = TRUE;
        m_btnExpand.SubclassWindow(m_hExpandButton);
    }
    m_nExpandedHeight = expandedHeight;
    m_nFooterHeight = footerHeight;
    m_strCollapsed = collapsedCaption;
    m_strExpanded = expandedCaption;
    // Zero marks a DPI not yet recorded; without one, ScaleToCurrentDpi returns its value
    // unchanged.
    if (m_nCreationDpi == 0) m_nCreationDpi = globalUtils.GetWindowDpi(GetSafeHwnd());
}

// Scales from the DPI at creation to the present one, rounding to the nearest pixel. Created at 96
// and now at 120, a value of 33 gives 41.25 + 0.5, cut to 41.
int CKTDialog::ScaleToCurrentDpi(int value) const
{
    const int dpi = globalUtils.GetWindowDpi(GetSafeHwnd());
    if (m_nCreationDpi == 0 || dpi == m_nCreationDpi) return value;
    return int(double(value) * dpi / m_nCreationDpi + 0.5);
}

BOOL CKTDialog::Expand(BOOL expand, CWnd* asker)
{
    // FALSE means there is no expandable area. Asking for the state already in force returns TRUE
    // without calling the before and after hooks.
    if (m_lstExpandControls.IsEmpty() || m_nExpandedHeight <= 0) return FALSE;
    if ((expand != FALSE) == (m_bExpanded != FALSE)) return TRUE;
    OnBeforeExpand(expand, asker);
    CRect window;
    GetWindowRect(window);
    const int delta = ScaleToCurrentDpi(m_nExpandedHeight);
    // The top-left corner stays put, so the dialog grows or shrinks at its bottom edge by the
    // expanded height at the current DPI.
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + (expand ? delta : -delta),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const HWND focus = ::GetFocus();
    for (POSITION pos = m_lstExpandControls.GetHeadPosition(); pos != nullptr;) {
        const HWND control = m_lstExpandControls.GetNext(pos);
        // The focus moves to the toggle before its holder is hidden; a hidden control would
        // otherwise keep the keyboard.
        if (!expand && control == focus && m_hExpandButton != nullptr) ::SetFocus(m_hExpandButton);
        ::ShowWindow(control, expand ? SW_SHOWNOACTIVATE : SW_HIDE);
    }
    m_bExpanded = expand;
    // Check mark and caption are set here rather than left to the click, so the button also agrees
    // when code calls Expand.
    if (m_hExpandButton != nullptr) {
        ::SendMessageA(m_hExpandButton, BM_SETCHECK, expand ? BST_CHECKED : BST_UNCHECKED, 0);
        const CString& caption = expand ? m_strExpanded : m_strCollapsed;
        if (!caption.IsEmpty()) {
            ::SetWindowTextA(m_hExpandButton, caption);
            if (auto* button = dynamic_cast<CKTButton*>(CWnd::FromHandlePermanent(m_hExpandButton)))
                button->SizeToContent();
        }
    }
    // The resize above was handled while m_bExpanded still had its old value. GetFooterRect
    // depends on that flag, so everything is drawn again in the final state.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    OnAfterExpand(expand, asker);
    return TRUE;
}

CRect CKTDialog::GetFooterRect() const
{
    if (m_nExpandedHeight <= 0 || m_nFooterHeight <= 0 || !m_bDrawFooter || GetSafeHwnd() == nullptr) return CRect();
    CRect client;
    GetClientRect(client);
    // At 96 DPI, a footer of 40 gives a band of 2 * 8 + 40 = 56 when collapsed; an expanded height
    // of 100 makes it 156. The window grows by the same 100, so the top of the band stays where it
    // was.
    int height = 2 * globalUtils.ScaleIntForWindow(kDialogFooterMargin, GetSafeHwnd()) + ScaleToCurrentDpi(m_nFooterHeight);
    if (m_bExpanded) height += ScaleToCurrentDpi(m_nExpandedHeight);
    return CRect(client.left, client.bottom - height, client.right, client.bottom);
}

// ---------------------------------------------------------------- messages

void CKTDialog::DrawBackstageParentImage(CDC* dc, const CRect& pageRect)
{
    // The ribbon's backstage picture, over the bar's width, as tall as the page.
    CWnd* top = GetTopLevelFrame();
    CKTRibbonBar* ribbon = nullptr;
    // Either kind of frame can own the ribbon; under any other top-level window the pointer stays
    // null and nothing is drawn.
    if (auto* frame = dynamic_cast<CKTFrameWnd*>(top)) ribbon = frame->GetRibbonBar();
    else if (auto* mdiFrame = dynamic_cast<CKTMDIFrameWnd*>(top)) ribbon = mdiFrame->GetRibbonBar();
    if (dc == nullptr || ribbon == nullptr || ribbon->GetSafeHwnd() == nullptr || globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast ||
        !CKTVisualManager::Current()->ShowsBackstageImage())
        return;
    CKTToolBarImages& images = ribbon->GetBackstageImages();
    if (images.GetCount() == 0) return;
    CRect rect;
    ribbon->GetClientRect(rect);
    // Brought into this window's coordinates, so the picture lines up with the ribbon although it
    // is drawn in the page.
    ribbon->MapWindowPoints(this, rect);
    rect.bottom = rect.top + pageRect.Height();
    images.DrawInRect(dc->GetSafeHdc(), rect, 0, 2, 0, CRect(), 255);
}

LRESULT CKTDialog::OnCreate(WPARAM wParam, LPARAM lParam)
{
    m_nCreationDpi = globalUtils.GetWindowDpi(GetSafeHwnd());
    m_impl.m_bKeepShadow = m_bKeepShadow;
    const LRESULT result = CDialog::WindowProc(WM_CREATE, wParam, lParam);
    // -1 makes the system give up the creation, so the implementation is not started for such a
    // window.
    if (result == -1) return -1;
    return m_impl.HandleCreate();
}

LRESULT CKTDialog::OnDestroy()
{
    if (m_pClosePopupHandler != nullptr) {
        // A dialog destroyed without OK or Cancel still tells the parent, as a cancel.
        if (!m_bClosePopupNotified) NotifyClosePopup(0);
        delete m_pClosePopupHandler;
        // Cleared so that the destructor does not delete it again. A dialog object that is created
        // a second time needs its handler set anew.
        m_pClosePopupHandler = nullptr;
    }
    m_impl.HandleDestroy();
    return CDialog::WindowProc(WM_DESTROY, 0, 0);
}

LRESULT CKTDialog::OnSize(UINT type, LPARAM lParam)
{
    if (m_impl.IsThemedFrameActive()) {
        CRect window;
        GetWindowRect(window);
        // No WINDOWPOS comes with WM_SIZE, so one is made up from the whole window's size for the
        // region update.
        WINDOWPOS pos{};
        pos.hwnd = GetSafeHwnd();
        pos.cx = window.Width();
        pos.cy = window.Height();
        pos.flags = SWP_FRAMECHANGED;
        m_impl.UpdateFrameRegion(pos);
        // Posted rather than sent, so the caption buttons are updated after the sizing is over,
        // through HandleToolkitMessage.
        PostMessage(VIVI_ONUPDATECAPTION, 1, 0);
    }
    m_impl.UpdateInfoTipToolRect();
    // Only minimising, maximising and leaving the maximised state reach the
    // base; the layout runs for every size.
    if (type == SIZE_MINIMIZED || type == SIZE_MAXIMIZED || m_bWasMaximized) {
        // Leaving the maximised state arrives as a plain SIZE_RESTORED, and only this flag tells
        // it apart. That message passes to the base and clears the flag, so later resizes skip the
        // base.
        m_bWasMaximized = type == SIZE_MAXIMIZED;
        CDialog::WindowProc(WM_SIZE, type, lParam);
    }
    m_impl.AdjustLayout();
    return 0;
}

HBRUSH CKTDialog::OnCtlColor(HDC dc, HWND child, UINT type, LRESULT defaultAnswer)
{
    const bool asks = m_brBackground.GetSafeHandle() != nullptr || m_impl.m_imgBackground.GetCount() > 0 ||
                      m_impl.m_bThemedControls;
    // Without a colour, picture or themed look of its own, the dialog keeps the base's brush; so
    // it does when the implementation offers none.
    if (!asks) return reinterpret_cast<HBRUSH>(defaultAnswer);
    CDC* wrapped = CDC::FromHandle(dc);
    const HBRUSH brush = m_impl.HandleCtlColor(wrapped, CWnd::FromHandle(child), type);
    return brush != nullptr ? brush : reinterpret_cast<HBRUSH>(defaultAnswer);
}

bool CKTDialog::HandleToolkitMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Messages handled below that set no result of their own answer 0.
    result = 0;
    if (message == VIVI_CHANGEVISUALMANAGER) {
        m_impl.ApplyNonClientLook();
    } else if (message == VIVI_UPDATETOOLTIPS) {
        if ((wParam & 1) != 0) m_impl.CreateInfoTips();
    } else if (message == VIVI_ONUPDATECAPTION) {
        m_impl.UpdateCaptionButtons(TRUE, FALSE);
    } else if (message == VIVI_ONERASECHILDCONTROLBACKGROUND) {
        result = m_impl.EraseChildBackground(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
                                             CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));
    } else {
        return false;
    }
    return true;
}

bool CKTDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Comes first, so scroll and wheel messages meant for the content never reach the other
    // handlers; what it declines goes on.
    if (m_impl.HandleContentScrollMessage(message, wParam, lParam, result)) return true;
    switch (message) {
    case WM_CREATE: result = OnCreate(wParam, lParam); return true;
    case WM_DESTROY: result = OnDestroy(); return true;
    case WM_SIZE: result = OnSize(UINT(wParam), lParam); return true;
    case WM_ERASEBKGND: result = OnEraseBackground(CDC::FromHandle(reinterpret_cast<HDC>(wParam))); return true;
    case WM_ACTIVATE:
        result = CDialog::WindowProc(message, wParam, lParam);
        m_impl.HandleActivate(LOWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));
        m_impl.UpdateInfoTipToolRect();
        return true;
    case WM_SHOWWINDOW:
        // The message comes before the window appears, so the saved placement and then the fit to
        // the work area are settled unseen.
        m_impl.LoadPlacement(nullptr);
        // On a screen smaller than the dialog as its initialisation left it
        // (a header band added, say) it fits the work area and its controls
        // scroll; a layout gives way by itself.
        if (wParam != 0) m_impl.FitOntoWorkArea();
        result = CDialog::WindowProc(message, wParam, lParam);
        if (wParam == 0 && m_impl.m_bBackstageMode) m_impl.BroadcastToChildren(0, 0);
        return true;
    case WM_SYSCOMMAND:
        // The low four bits of the command are used by the system and must be masked off. The base
        // call runs the help mode, so descendants are told before it starts and again once it has
        // ended.
        if ((wParam & 0xFFF0) == SC_CONTEXTHELP) SendMessageToDescendants(VIVI_ONCCONTEXTHELPMODE, 1, 0);
        m_impl.HandleSysCommand(UINT(wParam));
        result = CDialog::WindowProc(message, wParam, lParam);
        if ((wParam & 0xFFF0) == SC_CONTEXTHELP) SendMessageToDescendants(VIVI_ONCCONTEXTHELPMODE, 0, 0);
        return true;
    case WM_STYLECHANGED: {
        const auto* change = reinterpret_cast<const STYLESTRUCT*>(lParam);
        result = CDialog::WindowProc(message, wParam, lParam);
        if (wParam == WPARAM(GWL_EXSTYLE) && change != nullptr &&
            ((change->styleOld ^ change->styleNew) & WS_EX_LAYOUTRTL) != 0)
            SetRightToLeft((change->styleNew & WS_EX_LAYOUTRTL) != 0);
        m_impl.UpdateCaptionButtons(TRUE, TRUE);
        return true;
    }
    case kDialogCaptionRedraw:
    case kDialogFrameRedraw:
        // With the dialog's own frame look applied the message is swallowed; otherwise the system
        // would paint its standard caption over it.
        result = m_impl.IsFrameLookApplied() ? 0 : CDialog::WindowProc(message, wParam, lParam);
        return true;
    case WM_SYSCOLORCHANGE:
        result = CDialog::WindowProc(message, wParam, lParam);
        if (IsMainWindow()) {
            globalData.UpdateSysColors();
            CKTVisualManager::Current()->UpdateColors();
        }
        return true;
    case WM_SETTINGCHANGE:
        result = CDialog::WindowProc(message, wParam, lParam);
        if (IsMainWindow()) globalData.OnSettingChange(reinterpret_cast<LPCSTR>(lParam));
        return true;
    case kDialogPowerBroadcast:
        result = CDialog::WindowProc(message, wParam, lParam);
        if (wParam == kDialogResumeSuspend && IsMainWindow()) {
            // The system colours first: the resume makes the look again with them.
            globalData.UpdateSysColors();
            globalData.Resume();
        }
        return true;
    case kDialogThemeChanged:
        result = CDialog::WindowProc(message, wParam, lParam);
        // Not limited to the main window, since each dialog has its own non-client look to renew.
        CKTVisualManager::Current()->UpdateColors();
        m_impl.ApplyNonClientLook();
        return true;
    case kDialogDwmCompositionChanged:
        m_impl.RefreshLook();
        result = 0;
        return true;
    case WM_DPICHANGED:
        result = CDialog::WindowProc(message, wParam, lParam);
        if (globalData.IsPerMonitorDpiAware()) {
            // The high word carries the new vertical DPI, which equals the horizontal one in the
            // low word.
            m_impl.HandleDpiChange(HIWORD(wParam));
            m_impl.ApplyNonClientLook();
        }
        return true;
    case WM_DPICHANGED_AFTERPARENT:
        result = CDialog::WindowProc(message, wParam, lParam);
        // Child windows get this message in place of WM_DPICHANGED, and it carries no DPI, so the
        // value is read from the window.
        if ((GetStyle() & WS_CHILD) != 0) m_impl.HandleDpiChange(globalUtils.GetWindowDpi(GetSafeHwnd()));
        return true;
    default: break;
    }
    if (HandleFrameMessage(message, wParam, lParam, result)) return true;
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        // The base answers first and its brush serves as the fallback. The subtraction turns the
        // message into a CTLCOLOR_ type: WM_CTLCOLORSTATIC becomes 6.
        const LRESULT answer = CDialog::WindowProc(message, wParam, lParam);
        result = reinterpret_cast<LRESULT>(OnCtlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam),
                                                      message - WM_CTLCOLORMSGBOX, answer));
        return true;
    }
    return HandleToolkitMessage(message, wParam, lParam, result);
}

LRESULT CKTDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // True means the answer is final. Cases that need the base have already called it themselves,
    // so passing the message on here would handle it twice.
    if (HandleMessage(message, wParam, lParam, result)) return result;
    return CDialog::WindowProc(message, wParam, lParam);
}
