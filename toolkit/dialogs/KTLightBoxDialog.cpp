// The light box's life: the layer and the window, the set-up after creation,
// the modal and modeless runs, the show and hide animations and closing.
#include "toolkit/dialogs/KTLightBoxDialog.h"

#include <algorithm>

#include "platform/afxwin/AfxMsg.h"
#include "platform/afxwin/CWinThread.h"
#include "platform/afxframe/AfxFrameRes.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/user/ScrollBar.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/KTLightBoxShadow.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNAMIC(CKTLightBoxDialog, CKTDialog)

namespace {

constexpr UINT kToolkitTemplate = 17302;
constexpr int kAnimationAutomatic = 1;
constexpr int kAnimationGrow = 2;
constexpr int kAnimationSlide = 3;
constexpr double kOpacityRamp = 1.5;

}  // namespace

// m_nTemplateId keeps the caller's 0 although the base gets the toolkit's template, which is how
// SetUpWindow later tells a caller's template from the built-in one.
CKTLightBoxDialog::CKTLightBoxDialog(UINT templateId, CWnd* parent, const DAVI_LIGHTBOXPARAMS* params)
    : TKTInternalScrollBarWrapperWnd<CKTDialog>(templateId == 0 ? kToolkitTemplate : templateId, parent),
      m_nTemplateId(templateId)
{
    if (params != nullptr) m_params = *params;
    if (templateId == 0) SetUseToolkitResources(TRUE);
    m_impl.m_bFitOntoWorkArea = FALSE;  // it scrolls its own content
}

// WM_DESTROY normally clears m_pLayer, so the layer branch serves an object that goes without it.
// ForgetDialog comes before the layer's destruction, and the frame's close handler is reset so
// that it does not keep a pointer to this object.
CKTLightBoxDialog::~CKTLightBoxDialog()
{
    StopAnimation(FALSE);
    if (m_pLayer != nullptr) {
        m_pLayer->ForgetDialog();
        if (m_pLayer->GetSafeHwnd() != nullptr) m_pLayer->DestroyWindow();
    }
    if (m_pCloseHandlerOf != nullptr) m_pCloseHandlerOf->SetCloseHandler(nullptr);
}

int CKTLightBoxDialog::Scale(int value) const
{
    return globalUtils.ScaleIntForWindow(value, GetSafeHwnd());
}

// ---------------------------------------------------------------- creation

BOOL CKTLightBoxDialog::CreateLayerAndWindow()
{
    // The layer is made first because its frame is the fallback parent for the dialog. It is
    // deleted directly only while its own creation has failed; afterwards it is ended through its
    // window.
    auto* layer = new CKTLightBoxShadow(m_params.bLayerCoversWholeWindow);
    if (!layer->CreateLayer(this)) {
        delete layer;
        return FALSE;
    }
    m_pLayer = layer;
    CWnd* parent = m_pParentWnd != nullptr ? m_pParentWnd : layer->GetFrame();
    BOOL created = FALSE;
    if (m_lpDialogTemplate != nullptr)
        created = CreateIndirect(m_lpDialogTemplate, parent);
    else
        created = Create(m_lpszTemplateName, parent);
    if (!created) {
        // The layer gives the frame's windows back as it goes.
        if (m_pLayer != nullptr && m_pLayer->GetSafeHwnd() != nullptr) m_pLayer->DestroyWindow();
        m_pLayer = nullptr;
        return FALSE;
    }
    return TRUE;
}

INT_PTR CKTLightBoxDialog::RunModal()
{
    m_bModal = TRUE;
    if (!CreateLayerAndWindow()) {
        m_bModal = FALSE;
        return IDCANCEL;
    }
    SetUpWindow();
    // SetUpWindow has already shown the window, so the loop gets no flags for showing it. The
    // handle is tested afterwards because the window may have been destroyed while the loop ran.
    const INT_PTR result = RunModalLoop(0);
    if (GetSafeHwnd() != nullptr) DestroyWindow();
    m_bModal = FALSE;
    return result;
}

BOOL CKTLightBoxDialog::CreateLightBox()
{
    m_bModal = FALSE;
    if (!CreateLayerAndWindow()) return FALSE;
    // Set only after creation has succeeded: on failure the object still belongs to the caller,
    // even if a half-made window has already passed through PostNcDestroy.
    m_bDeleteWhenDestroyed = TRUE;
    SetUpWindow();
    return TRUE;
}

// Turns the freshly created dialog into a light box, and the order matters. The caption text and
// the state of the Close command are read before the styles they depend on are removed, and the
// natural size gains scroll bars and caption band before the first Reposition uses it.
void CKTLightBoxDialog::SetUpWindow()
{
    const BOOL ownTemplate = m_nTemplateId != 0 || m_lpDialogTemplate != nullptr;
    // WS_CAPTION consists of two style bits, so the comparison requires both; a plain border alone
    // does not count as a caption.
    if (ownTemplate && (GetStyle() & WS_CAPTION) == WS_CAPTION && m_params.nCaptionStyle != 0)
        GetWindowText(m_strCaptionBand);
    ModifyStyle(WS_CAPTION | WS_THICKFRAME | DS_MODALFRAME, MFS_SYNCACTIVE);
    // The caption band and the border are the light box's own: a later
    // frame update (a DPI change, a new look) must not give the system's back.
    Impl().m_bHadBorder = FALSE;
    ModifyStyleEx(WS_EX_DLGMODALFRAME, WS_EX_TOOLWINDOW);
    if (ownTemplate && m_sizeNatural == CSize(0, 0)) {
        CRect client;
        GetClientRect(client);
        m_sizeNatural = client.Size();
    }
    // The empty range leaves the bars with nothing to scroll at first. Their thickness is added to
    // the natural size so they do not take room from the content: 300 pixels of width with a 17
    // pixel bar become 317.
    const SCROLLINFO empty{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    if ((GetStyle() & WS_VSCROLL) != 0) {
        m_bVertScroll = TRUE;
        ::SetScrollInfo(GetSafeHwnd(), SB_VERT, &empty, FALSE);
        m_sizeNatural.cx += ::GetSystemMetrics(SM_CXVSCROLL);
    }
    if ((GetStyle() & WS_HSCROLL) != 0) {
        m_bHorzScroll = TRUE;
        ::SetScrollInfo(GetSafeHwnd(), SB_HORZ, &empty, FALSE);
        m_sizeNatural.cy += ::GetSystemMetrics(SM_CYHSCROLL);
    }
    if (!m_strCaptionBand.IsEmpty()) {
        m_nCaptionHeight = GetCaptionHeight();
        m_sizeNatural.cy += m_nCaptionHeight;
        // GetMenuState answers -1 for a missing command, which has all bits set, so a menu without
        // Close gives no close button, just like a greyed one.
        CMenu* menu = GetSystemMenu(FALSE);
        m_bCloseButton = menu != nullptr && (menu->GetMenuState(SC_CLOSE, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
    } else {
        m_nCaptionHeight = 1;
    }
    ModifyStyle(WS_SYSMENU, 0);
    ReadStyles();
    // The first animation step is applied by hand before ShowWindow; otherwise the window would
    // appear briefly at its final place and size.
    if (StartShowHide(TRUE)) {
        m_bShowAnimation = TRUE;
        if (m_nAnimationKind == kAnimationGrow) m_sizeAnimated = CSize(0, 0);
        OnAnimationValueChanged(0, 0);
    }
    Reposition(FALSE);
    ShowWindow(SW_SHOWNOACTIVATE);
    if (!m_bShowAnimation) UpdateCloseButtonRect();
    m_dblNaturalAtCreation[0] = m_sizeNatural.cx;
    m_dblNaturalAtCreation[1] = m_sizeNatural.cy;
    m_nDpi = globalUtils.GetWindowDpi(GetSafeHwnd());
}

// Style 1 leaves the choice to the visual manager and becomes 4 or 2; only 4 measures the large
// text. At 96 DPI a text height of 15 gives a band of 19.
int CKTLightBoxDialog::GetCaptionHeight()
{
    int style = m_params.nCaptionStyle;
    if (style == 1) style = CKTVisualManager::Current()->PrefersLargeLightBoxCaption() ? 4 : 2;
    const int text = style == 4 ? globalUtils.GetLargeTextHeight(GetSafeHwnd())
                                : globalUtils.GetTextHeight(GetSafeHwnd());
    return text + Scale(4);
}

// ---------------------------------------------------------------- animations

int CKTLightBoxDialog::EffectiveKind(int parameter) const
{
    // The automatic kind slides for position 0 and grows for every other position, so the sideways
    // and vertical cases of the slide code for positions 1, 3 and 4 are reached when sliding is
    // asked for explicitly.
    if (parameter != kAnimationAutomatic) return parameter;
    return m_params.nPosition == 0 ? kAnimationSlide : kAnimationGrow;
}

// FALSE means that nothing was started and the caller goes straight to the end state. Hiding runs
// the value from 1 down to 0, so one OnAnimationValueChanged serves both directions.
BOOL CKTLightBoxDialog::StartShowHide(BOOL show)
{
    const int parameter = show ? m_params.nShowAnimation : m_params.nHideAnimation;
    const double seconds = show ? m_params.dblShowDuration : m_params.dblHideDuration;
    const int transition = show ? m_params.nShowTransition : m_params.nHideTransition;
    if (parameter == 0 || seconds <= 0 || !IsWindowsAnimationAvailable()) return FALSE;
    m_nAnimationKind = EffectiveKind(parameter);
    return StartAnimation(show ? 0.0 : 1.0, show ? 1.0 : 0.0, seconds, transition, nullptr);
}

void CKTLightBoxDialog::OnAnimationValueChanged(double, double current)
{
    if (m_pLayer != nullptr) {
        // The lower bound of 1 keeps the clamp's limits in order when the parameter is 0. The
        // layer darkens faster than the dialog moves: with an opacity of 100, a value of 0.5 gives
        // 75, and from about 0.67 on it stays at 100.
        const int opacity = std::max<int>(m_params.nLayerOpacity, 1);
        m_pLayer->SetOpacity(std::clamp(static_cast<int>(opacity * kOpacityRamp * current), 1, opacity));
    }
    if (m_nAnimationKind == kAnimationGrow) {
        // Adding 0.5 rounds to the nearest pixel: a width of 301 at 0.5 becomes 151.
        m_sizeAnimated = CSize(static_cast<int>(m_sizeNatural.cx * current + 0.5),
                               static_cast<int>(m_sizeNatural.cy * current + 0.5));
    } else if (m_nAnimationKind == kAnimationSlide) {
        // The offset shrinks to nothing as the value reaches 1: of a scaled distance of 40, a
        // value of 0.25 leaves 30. Position 1 comes from the left, 3 from above, 4 from below and
        // the rest from the right.
        const int distance = static_cast<int>(Scale(kSlideDistance) * (1.0 - current));
        switch (m_params.nPosition) {
        case 1: m_ptAnimationOffset = CPoint(-distance, 0); break;
        case 3: m_ptAnimationOffset = CPoint(0, -distance); break;
        case 4: m_ptAnimationOffset = CPoint(0, distance); break;
        default: m_ptAnimationOffset = CPoint(distance, 0); break;
        }
    }
    if (GetSafeHwnd() != nullptr) Reposition(m_bShowAnimation);
}

void CKTLightBoxDialog::OnAnimationFinished()
{
    m_ptAnimationOffset = CPoint(0, 0);
    m_sizeAnimated = CSize(-1, -1);
    // After a hide the window stays where the last step left it, as the caller is about to close
    // it; repositioning here would bring it back at full size.
    if (!m_bShowAnimation) return;
    m_bShowAnimation = FALSE;
    if (GetSafeHwnd() == nullptr) return;
    // Sets the exact parameter, which the steps may have missed, since they do not go below 1.
    if (m_pLayer != nullptr) m_pLayer->SetOpacity(m_params.nLayerOpacity);
    Reposition(TRUE);
    if (m_pLayer != nullptr && m_pLayer->GetFrame() != nullptr)
        m_pLayer->GetFrame()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

BOOL CKTLightBoxDialog::CanCloseNow()
{
    return !IsAnimationRunning();
}

// Blocks until the hide animation is over while still dispatching messages, so other code can run
// in the meantime. Returns at once when no animation starts.
void CKTLightBoxDialog::AnimateHide()
{
    if (GetSafeHwnd() == nullptr || !StartShowHide(FALSE)) return;
    // The frame may destroy (and a modeless light box delete) this dialog
    // while messages run: only the window handle is read once it may be gone.
    const HWND window = GetSafeHwnd();
    LONG idle = 0;
    MSG message;
    // IsWindow must stand first: when it fails the object may be deleted, and the short circuit
    // keeps IsAnimationRunning from reading it.
    while (::IsWindow(window) && IsAnimationRunning()) {
        if (::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!AfxPumpMessage() || CWinThread::IsQuitPending()) {
                int exitCode = 0;
                // The quit request is taken and posted again with its exit code so that the
                // enclosing message loop also sees it and ends.
                CWinThread::TakePendingQuit(&exitCode);
                ::PostQuitMessage(exitCode);
                break;
            }
            idle = 0;
            continue;
        }
        // Idle processing between messages, as a modal loop does.
        ::SendMessageA(window, WM_KICKIDLE, MSGF_DIALOGBOX, idle++);
        // Idle handling may have destroyed the window, ended the animation or queued a message, so
        // all three are checked again before waiting; otherwise the wait could last until some
        // unrelated message arrives.
        if (::IsWindow(window) && IsAnimationRunning() && !::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE))
            ::WaitMessage();
    }
}

// ---------------------------------------------------------------- closing

void CKTLightBoxDialog::OnOK()
{
    Close(TRUE);
}

void CKTLightBoxDialog::OnCancel()
{
    Close(FALSE);
}

void CKTLightBoxDialog::Close(BOOL ok)
{
    // A second OK or Cancel during an animation is dropped. Validation comes before hiding, so
    // rejected input leaves the dialog visible and open.
    if (IsAnimationRunning()) return;
    const HWND window = GetSafeHwnd();
    if (ok && !UpdateData(TRUE)) return;
    AnimateHide();
    // Destroyed while the hide animation ran: nothing of this object is read.
    if (window == nullptr || !::IsWindow(window)) return;
    m_bClosed = TRUE;
    // A modal run leaves the destruction to RunModal once its loop has ended. A modeless one is
    // destroyed here, which also deletes the object.
    if (m_bModal) {
        if (ok)
            HandleOK();
        else
            HandleCancel();
        return;
    }
    DestroyWindow();
}

// Returns TRUE when the dialog is gone or its modal loop is ending, and FALSE when it stays open.
BOOL CKTLightBoxDialog::CloseOnFrameRequest(int result, BOOL /*leaveRegistration*/)
{
    if (GetSafeHwnd() == nullptr) return TRUE;
    if (!m_bModal) {
        // The frame has already let go of this dialog; it is only destroyed.
        DestroyWindow();
        return TRUE;
    }
    const int savedResult = m_nClosingResult;
    CKTFrameImpl* holder = m_pCloseHandlerOf;
    m_nClosingResult = result;
    m_pCloseHandlerOf = nullptr;
    OnCancel();
    // The flag is still set if OnCancel did not end the loop, for instance because Close returned
    // early during an animation. The saved result and close handler are then put back, so the
    // frame can ask again.
    if ((m_nFlags & WF_CONTINUEMODAL) != 0) {
        m_nClosingResult = savedResult;
        m_pCloseHandlerOf = holder;
        return FALSE;
    }
    m_nModalResult = result;
    if (m_pLayer != nullptr && m_pLayer->GetSafeHwnd() != nullptr) m_pLayer->DestroyWindow();
    return TRUE;
}

void CKTLightBoxDialog::PostNcDestroy()
{
    TKTInternalScrollBarWrapperWnd<CKTDialog>::PostNcDestroy();
    // Modal objects belong to their caller and survive their window. The deletion comes last
    // because no member may be touched after it.
    if (m_bDeleteWhenDestroyed) delete this;
}

// ---------------------------------------------------------------- messages

BOOL CKTLightBoxDialog::PreTranslateMessage(MSG* msg)
{
    const HWND window = GetSafeHwnd();
    const bool ours = msg->hwnd == window || ::IsChild(window, msg->hwnd);
    const bool input = (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) ||
                       (msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST) ||
                       (msg->message >= WM_NCMOUSEMOVE && msg->message <= WM_NCMBUTTONDBLCLK);
    // While the dialog slides or grows in, its input is swallowed.
    if (m_bShowAnimation && ours && input) return TRUE;
    // After Tab has moved the focus, the newly focused control is scrolled into view.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && ours && m_bLightBoxOption)
        PostMessage(VIVI_SCROLLONCHANGEFOCUS);
    // The scroll request above is posted rather than sent, so it is handled after this call has
    // processed the Tab key; sent directly, it would find the focus still on the old control.
    return CKTDialog::FilterMessage(msg);
}

LRESULT CKTLightBoxDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (HandleFrameMessage(message, wParam, lParam, result)) return result;
    if (HandleScrollMessage(message, wParam, lParam, result)) return result;
    // Each way of closing passes here. Stopping the animation also lets the loop in AnimateHide
    // finish, and clearing m_pLayer keeps the destructor from touching the layer again.
    if (message == WM_DESTROY) {
        StopAnimation(FALSE);
        m_bShowAnimation = FALSE;
        if (m_pLayer != nullptr && m_pLayer->GetSafeHwnd() != nullptr) m_pLayer->DestroyWindow();
        m_pLayer = nullptr;
    }
    return TKTInternalScrollBarWrapperWnd<CKTDialog>::WindowProc(message, wParam, lParam);
}
