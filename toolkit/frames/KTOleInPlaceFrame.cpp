/*
 * Runs a server's in-place frame by passing bars, layout, input and commands to a dock manager and
 * a frame implementation held as members, with the class-library base called before or after them
 * as the message requires. One file-wide pointer remembers the in-place frame activated last:
 * activation sets it, while deactivation and window destruction hand it back to the frame before.
 * The dock manager has to know the frame before the window is made, so either the constructor or
 * PreCreateWindow binds it, and WM_DESTROY unbinds it again.
 */
#include "toolkit/frames/KTOleInPlaceFrame.h"

#include "platform/afxframe/COleDocIPFrameWnd.h"
#include "platform/afxframe/COleIPFrameWnd.h"
#include "platform/afxframe/CPrintPreviewState.h"
#include "platform/afxwin/CCmdUI.h"
#include "toolkit/frames/KTFrameForwarding.h"
#include "toolkit/frames/KTOleCntrFrameWnd.h"
#include "toolkit/frames/KTPrintPreviewView.h"
#include "toolkit/frames/KTTopLevelFrame.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolBarMessages.h"

namespace {

// Not owned. The frame's destructor clears it if it still names the dying object, so it does not
// outlast such a frame.
CFrameWnd* g_pLastInPlaceFrame = nullptr;

constexpr UINT kInPlaceRebarCommand = 0xE804;

bool IsInPlaceBarCommand(UINT id) { return id == ID_VIEW_TOOLBAR || id == ID_VIEW_STATUS_BAR || id == kInPlaceRebarCommand; }

void CloseCurrentPopupMenu()
{
    CKTPopupMenu* popup = CKTPopupMenu::GetActiveMenu();
    // Sent rather than posted, so the popup has handled the close before the caller goes on to
    // hand back the remembered frame or destroy windows.
    if (popup != nullptr && ::IsWindow(popup->GetSafeHwnd())) popup->SendMessage(WM_CLOSE);
}

}  // namespace

CFrameWnd* KTGetLastInPlaceFrame() { return g_pLastInPlaceFrame; }

void KTSetLastInPlaceFrame(CFrameWnd* frame)
{
    // The record of the toolkit's top-level frame follows the in-place frame.
    CFrameWnd* record = KTGetTopLevelFrameRecord();
    // The top-level record moves only when it is empty or still equals the old in-place frame; a
    // record naming some other frame is left alone. The test needs the old value of
    // g_pLastInPlaceFrame, so it must stay ahead of the assignment below.
    if (record == nullptr || record == g_pLastInPlaceFrame) KTSetTopLevelFrameRecord(frame);
    g_pLastInPlaceFrame = frame;
}

template <class TBase>
TKTOleInPlaceFrame<TBase>::TKTOleInPlaceFrame(BOOL bindsDockManager)
{
    // With FALSE the manager stays unbound until PreCreateWindow. In either case the frame has no
    // window yet, so only the object is handed over.
    if (bindsDockManager) m_dockManager.Create(this);
}

template <class TBase>
TKTOleInPlaceFrame<TBase>::~TKTOleInPlaceFrame()
{
    // A frame object can go without its window having handed the record back. Clearing through the
    // setter also empties the top-level record if that named this frame.
    if (g_pLastInPlaceFrame == this) KTSetLastInPlaceFrame(nullptr);
}

// ---- the dock manager's family ------------------------------------------------------------------

template <class TBase>
BOOL TKTOleInPlaceFrame<TBase>::RegisterBar(CKTBaseControlBar* bar, BOOL tail)
{
    return m_dockManager.RegisterBar(bar, tail);
}

template <class TBase>
void TKTOleInPlaceFrame<TBase>::DockBarAt(CKTControlBar* bar, UINT dockBarId, LPCRECT rect)
{
    m_dockManager.DockBarAt(bar, dockBarId, rect);
}

template <class TBase>
CKTBaseControlBar* TKTOleInPlaceFrame<TBase>::FindBarById(UINT id) const
{
    return m_dockManager.FindBarByID(id, TRUE);
}

template <class TBase>
BOOL TKTOleInPlaceFrame<TBase>::InsertBarRelative(CKTBaseControlBar* bar, CKTBaseControlBar* anchor, BOOL after)
{
    return m_dockManager.InsertBarRelative(bar, anchor, after);
}

template <class TBase>
BOOL TKTOleInPlaceFrame<TBase>::DockSideAtPoint(CPoint point, DWORD& alignment, BOOL& outerEdge) const
{
    return m_dockManager.DockSideAtPoint(point, alignment, outerEdge);
}

template <class TBase>
void TKTOleInPlaceFrame<TBase>::RemoveBar(CKTBaseControlBar* bar, BOOL destroy, BOOL adjustLayout, BOOL autoHide,
                                          CKTBaseControlBar* replacement)
{
    m_dockManager.RemoveBar(bar, destroy, adjustLayout, autoHide, replacement);
}

// ---- frame hooks --------------------------------------------------------------------------------

template <class TBase>
BOOL TKTOleInPlaceFrame<TBase>::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // A non-null pHandlerInfo only asks who would handle the command, so nothing may be toggled
    // then. The bar commands are tried here ahead of the base; if the dock manager does not take
    // one, it follows the normal route.
    if (pHandlerInfo == nullptr && IsInPlaceBarCommand(nID)) {
        if (nCode == CN_COMMAND && KTFrameForward::ToggleBar(m_dockManager, nID)) return TRUE;
        // CN_UPDATE_COMMAND_UI is an unsigned constant of all one bits, hence the cast before
        // comparing it with nCode. For this code pExtra is the CCmdUI.
        if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) &&
            KTFrameForward::UpdateBarCheck(m_dockManager, static_cast<CCmdUI*>(pExtra)))
            return TRUE;
    }
    if (TBase::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    // The bars get a command last, after the base's own routing has refused it.
    return pHandlerInfo == nullptr && m_dockManager.RouteBarCommand(nID, nCode, pExtra);
}

template <class TBase>
BOOL TKTOleInPlaceFrame<TBase>::PreCreateWindow(CREATESTRUCT& cs)
{
    // Catches the frame whose constructor did not bind the manager; one already bound is not bound
    // twice. Both this and the implementation's link to the manager are in place before the window
    // exists, so messages sent during creation find them.
    if (m_dockManager.GetDockSite() == nullptr) m_dockManager.Create(this);
    m_Impl.SetDockManager(&m_dockManager);
    return TBase::PreCreateWindow(cs);
}

template <class TBase>
BOOL TKTOleInPlaceFrame<TBase>::LoadFrame(UINT resourceId, DWORD defaultStyle, CWnd* parent, CCreateContext* context)
{
    // The resource id doubles as the id of the dock state. It is set before the base call, because
    // that call creates the window.
    m_Impl.m_nDockStateId = static_cast<int>(resourceId);
    m_Impl.OnBeforeLoadFrame();
    return TBase::LoadFrame(resourceId, defaultStyle, parent, context);
}

template <class TBase>
void TKTOleInPlaceFrame<TBase>::RecalcLayout(BOOL notify)
{
    TBase::RecalcLayout(notify);
    // Placing bars can ask for another layout. Such a nested call still runs the base layout but
    // stops here, so the toolkit's pass is not entered twice.
    if (m_bInLayout) return;
    m_bInLayout = TRUE;
    if (IsItemFrame()) m_dockManager.AdjustDockingLayout();
    m_dockManager.RecalcLayout(notify);
    // Comes last because it reads the client rectangle that the dock manager has just worked out.
    PlacePreviewView();
    m_bInLayout = FALSE;
}

template <class TBase>
void TKTOleInPlaceFrame<TBase>::PlacePreviewView()
{
    // The explicit this-> is needed: GetActiveView comes from a base that depends on TBase, where
    // an unqualified name would not be looked up.
    auto* preview = dynamic_cast<CKTPrintPreviewView*>(this->GetActiveView());
    if (preview == nullptr || !m_dockManager.IsPrintPreviewMode()) return;
    CRect rect;
    m_dockManager.GetClientAreaBounds(rect);
    preview->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

template <class TBase>
void TKTOleInPlaceFrame<TBase>::OnSetPreviewMode(BOOL preview, CPrintPreviewState* state)
{
    // Set ahead of the base call, so that a layout run inside it already sees the new mode.
    m_dockManager.SetPrintPreviewMode(preview);
    const HMENU savedMenu = state != nullptr ? state->hMenu : nullptr;
    TBase::OnSetPreviewMode(preview, state);
    // Whatever the base writes into the menu field is undone; the caller's state leaves with the
    // menu handle it came with.
    if (state != nullptr) state->hMenu = savedMenu;
    RecalcLayout();
}

template <class TBase>
BOOL TKTOleInPlaceFrame<TBase>::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Accelerators are tried first, so they get their chance even during toolbar customisation.
    // One that is not run falls through to the checks below.
    if (KTFrameForward::TakeAcceleratorCommand(wParam, lParam) &&
        KTFrameForward::RunAcceleratorCommand(m_Impl, LOWORD(wParam)))
        return TRUE;
    // While toolbars are being customised, a command is reported as not handled and does not reach
    // the base.
    if (KTToolBarClass::IsCustomizeMode()) return FALSE;
    // A zero lParam means that no control sent the command, so it comes from a menu or an
    // accelerator.
    if (LOWORD(wParam) == ID_CONTEXT_HELP && lParam == 0) {
        OnContextHelp();
        return TRUE;
    }
    return TBase::OnCommand(wParam, lParam);
}

template <class TBase>
void TKTOleInPlaceFrame<TBase>::OnContextHelp()
{
    KTFrameForward::RunContextHelp(*this, m_bContextHelp);
}

template <class TBase>
void TKTOleInPlaceFrame<TBase>::ExitHelpMode()
{
    // The base's own leaving step is passed along as a callback. The qualified TBase:: call
    // matters: an unqualified one would be virtual, come back to this override and recurse.
    KTFrameForward::LeaveContextHelp(*this, [this] { TBase::ExitHelpMode(); });
}

template <class TBase>
void TKTOleInPlaceFrame<TBase>::WinHelp(DWORD_PTR data, UINT command)
{
    // The last argument tells the two help systems apart: FALSE here, TRUE in HtmlHelp. Both
    // consult the same context-help state.
    KTFrameForward::ForwardHelpCall(m_bContextHelp, data, command, FALSE);
}

template <class TBase>
void TKTOleInPlaceFrame<TBase>::HtmlHelp(DWORD_PTR data, UINT command)
{
    KTFrameForward::ForwardHelpCall(m_bContextHelp, data, command, TRUE);
}

// TRUE means the message is used up and is not dispatched. Messages not listed, such as
// WM_LBUTTONUP, get FALSE and go on to the base.
template <class TBase>
BOOL TKTOleInPlaceFrame<TBase>::PreTranslateInput(const MSG& msg)
{
    switch (msg.message) {
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        return KTFrameForward::MouseClick(m_Impl, msg);
    case WM_KEYDOWN:
        // A key that IsPlainHelpKey accepts is kept from the keyboard handler and follows the
        // base's normal path.
        return !CKTFrameImpl::IsPlainHelpKey(msg) && m_Impl.ProcessKeyboard(static_cast<UINT>(msg.wParam));
    case WM_MOUSEMOVE:
        return KTFrameForward::MouseMove(m_Impl, msg);
    default:
        return FALSE;
    }
}

template <class TBase>
BOOL TKTOleInPlaceFrame<TBase>::PreTranslateMessage(MSG* msg)
{
    if (PreTranslateInput(*msg)) return TRUE;
    return TBase::PreTranslateMessage(msg);
}

template <class TBase>
BOOL TKTOleInPlaceFrame<TBase>::OnMoveMiniFrame(CKTMiniFrameWnd* frame)
{
    return m_dockManager.OnMoveMiniFrame(frame);
}

template <class TBase>
void TKTOleInPlaceFrame<TBase>::ShowClosableBars(BOOL show)
{
    m_dockManager.HideOrShowClosableBars(show);
    // Showing or hiding alone does not move the remaining bars; this pass does. The call is
    // virtual, so a derived frame's adjustment is used.
    AdjustDockingLayout();
}

template <class TBase>
void TKTOleInPlaceFrame<TBase>::AdjustDockingLayout(HDWP batch)
{
    m_dockManager.AdjustDockingLayout(batch);
}

template <class TBase>
BOOL TKTOleInPlaceFrame<TBase>::OnShowCustomizePopup(CKTPopupMenu* popup)
{
    m_Impl.BuildAddRemoveButtonsMenu(popup);
    return TRUE;
}

template <class TBase>
BOOL TKTOleInPlaceFrame<TBase>::OnCreateControlBars(CFrameWnd* container)
{
    if (auto* toolkit = dynamic_cast<CKTOleCntrFrameWnd*>(container)) {
        m_pContainerFrame = toolkit;
        return TRUE;
    }
    auto* plain = dynamic_cast<COleCntrFrameWnd*>(container);
    // A container of another class, or one without a window, is left as it is and
    // m_pContainerFrame stays unchanged; the result is still TRUE.
    if (plain == nullptr || plain->GetSafeHwnd() == nullptr) return TRUE;
    // The container's window goes over to a toolkit container frame.
    auto* toolkit = new CKTOleCntrFrameWnd(this);
    // Detach takes the handle out of the old object first, so deleting that object afterwards does
    // not destroy the window that the new one now holds.
    toolkit->Attach(plain->Detach());
    delete plain;
    // Follows Attach, so the manager is given a frame that already has its window.
    toolkit->DockManager().Create(toolkit);
    m_pContainerFrame = toolkit;
    return TRUE;
}

// ---- messages -----------------------------------------------------------------------------------

template <class TBase>
LRESULT TKTOleInPlaceFrame<TBase>::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MENUCHAR:
        if (m_Impl.ProcessMenuChar(LOWORD(wParam))) return KTFrameForward::kMenuCharTaken;
        break;
    case WM_ACTIVATE: {
        // The base handles activation first; the remembered frame changes only afterwards, and the
        // base's result is what the sender gets.
        const LRESULT result = TBase::WindowProc(message, wParam, lParam);
        OnActivateInPlace(LOWORD(wParam));
        return result;
    }
    case WM_CLOSE:
        // Must precede the base, whose handling of WM_CLOSE may destroy the window.
        m_Impl.OnClosingFrame();
        break;
    case WM_DESTROY:
        // The frame's own teardown runs while its window and children still exist; the base sees
        // the message after that.
        OnDestroyInPlace();
        break;
    case WM_IDLEUPDATECMDUI: {
        const LRESULT result = TBase::WindowProc(message, wParam, lParam);
        OnIdleUpdate(wParam, lParam);
        return result;
    }
    default:
        // lParam carries the toolbar's name as a narrow string, and the new toolbar's pointer
        // travels back as the message result. Neither this message nor the next reaches the base.
        if (message == REVODUVEVE_CREATE)
            return reinterpret_cast<LRESULT>(m_Impl.CreateUserToolbar(reinterpret_cast<LPCSTR>(lParam)));
        if (message == REVODUVEVE_DELETE) return m_Impl.DeleteUserToolbar(reinterpret_cast<CKTToolBar*>(lParam));
        break;
    }
    return TBase::WindowProc(message, wParam, lParam);
}

template <class TBase>
void TKTOleInPlaceFrame<TBase>::OnActivateInPlace(UINT state)
{
    if (state != WA_INACTIVE) {
        if (state == WA_CLICKACTIVE) this->UpdateWindow();
        if (g_pLastInPlaceFrame != this) {
            // Saved before the setter overwrites the record. With A recorded, B's activation
            // stores A's window and records B; B's deactivation then records A again. A handle is
            // kept instead of a pointer because it can be tested later with IsWindow.
            m_hwndLastTopLevelFrame = g_pLastInPlaceFrame != nullptr ? g_pLastInPlaceFrame->GetSafeHwnd() : nullptr;
            KTSetLastInPlaceFrame(this);
        }
        return;
    }
    if (!IsItemFrame() || !KTToolBarClass::IsCustomizeMode()) m_Impl.OnDeactivate();
    CloseCurrentPopupMenu();
    HandRememberedFrameBack();
}

template <class TBase>
void TKTOleInPlaceFrame<TBase>::HandRememberedFrameBack()
{
    // If another frame has taken the record meanwhile, it is not disturbed. This also makes a
    // second call, at destruction after a deactivation, harmless.
    if (g_pLastInPlaceFrame != this) return;
    // FromHandlePermanent returns only an object already attached to the window and makes no
    // temporary one. A dead window gives null, which ends in clearing the record.
    CWnd* previous = m_hwndLastTopLevelFrame != nullptr && ::IsWindow(m_hwndLastTopLevelFrame)
                         ? CWnd::FromHandlePermanent(m_hwndLastTopLevelFrame)
                         : nullptr;
    CFrameWnd* frame = previous != nullptr ? dynamic_cast<CFrameWnd*>(previous) : nullptr;
    // A remembered window that is no frame itself stands for the frame around it.
    if (frame == nullptr && previous != nullptr) frame = previous->GetParentFrame();
    KTSetLastInPlaceFrame(frame);
}

template <class TBase>
void TKTOleInPlaceFrame<TBase>::OnDestroyInPlace()
{
    CloseCurrentPopupMenu();
    HandRememberedFrameBack();
    m_Impl.OnDeactivate();
    if (this->m_hAccelTable != nullptr) {
        ::DestroyAcceleratorTable(this->m_hAccelTable);
        // Cleared at once, so no later code translates keys with the destroyed table or destroys
        // it again.
        this->m_hAccelTable = nullptr;
    }
    // Undoes Create(this), before the child windows are destroyed below.
    m_dockManager.Create(nullptr);
    for (HWND child = ::GetWindow(this->GetSafeHwnd(), GW_CHILD); child != nullptr;) {
        // The next sibling is fetched first, since a destroyed window can no longer be asked for
        // it.
        const HWND next = ::GetWindow(child, GW_HWNDNEXT);
        if (::IsWindow(child)) ::DestroyWindow(child);
        child = next;
    }
}

template <class TBase>
void TKTOleInPlaceFrame<TBase>::OnIdleUpdate(WPARAM wParam, LPARAM)
{
    // wParam, which says whether commands without a handler are disabled, is passed on unchanged.
    m_dockManager.BroadcastToMiniFrames(WM_IDLEUPDATECMDUI, wParam, 0);
    // The pointer stays null until OnCreateControlBars has found or made a toolkit container
    // frame.
    if (m_pContainerFrame != nullptr && ::IsWindow(m_pContainerFrame->GetSafeHwnd()))
        m_pContainerFrame->SendMessage(WM_IDLEUPDATECMDUI, wParam, 0);
}

// The member bodies are visible only in this source file, so each base class needs an
// instantiation here; a frame over a further base would fail to link without its own line.
template class TKTOleInPlaceFrame<COleIPFrameWnd>;
template class TKTOleInPlaceFrame<COleDocIPFrameWnd>;
