// The visual control window: creation and subclassing, the graphics manager,
// painting through a memory DC, the message table and accessibility.
#include "toolkit/visual/KTVisualHelpers.h"
#include "toolkit/visualctrl/KTBaseVisualCtrl.h"

#include "platform/a11y/Accessible.h"
#include "platform/afxwin/AfxMsg.h"
#include "platform/afxwin/AfxThreadState.h"
#include "platform/afxwin/CToolTipCtrl.h"
#include "toolkit/controls/KTPopupWindow.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/core/KTTabletGestures.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/core/KTWindowClass.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/visual/KTVisualMessages.h"

IMPLEMENT_DYNAMIC(CKTBaseVisualCtrl, CStatic)

BOOL CKTBaseVisualCtrl::s_bIsPainting = FALSE;

namespace {

// Marks a control that has no layout yet. One zero side is enough; LayOutToClient and DoPaint then
// give it the client area.
bool CtrlRectHasNoArea(const CKTRect& rect)
{
    return rect.Width() == 0.0 || rect.Height() == 0.0;
}

}  // namespace

CKTBaseVisualCtrl::CKTBaseVisualCtrl() = default;

CKTBaseVisualCtrl::~CKTBaseVisualCtrl()
{
    // An owner may delete the control with its window alive: the destroy
    // handler (which needs the derived class) does not run then, so the
    // tooltip and the info tip (an auto-deleting popup) go here.
    CKTTooltipManager::DeleteTooltip(m_pToolTip);
    HideInfoTip();
    delete m_pGM;
    m_pGM = nullptr;
}

LPCSTR CKTBaseVisualCtrl::GetWindowClassName()
{
    return RegisterToolkitWindowClass("DAVIVisualCtrl");
}

BOOL CKTBaseVisualCtrl::Create(const CRect& rect, CWnd* parent, UINT id, DWORD style, CCreateContext* context)
{
    // Calls CWnd::Create because CStatic::Create would use the system's static class and not the
    // one registered here. The clip styles are added to whatever style the caller passes.
    return CWnd::Create(GetWindowClassName(), "", style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, parent, id,
                        context);
}

// ---- graphics manager ----

CKTGraphicsManager* CKTBaseVisualCtrl::GetGraphicsManager()
{
    // Made on first use and kept until replaced or destroyed. Creation can yield null, which the
    // painting code checks for; the next call then tries again.
    if (m_pGM == nullptr) m_pGM = CKTGraphicsManager::CreateInstance();
    return m_pGM;
}

// The current manager is deleted before the new one exists, so pointers obtained earlier from
// GetGraphicsManager become invalid. With a null class, or one that isn't a graphics manager, none
// is left and the next GetGraphicsManager call makes the default one.
void CKTBaseVisualCtrl::SetGraphicsManager(CRuntimeClass* managerClass)
{
    delete m_pGM;
    m_pGM = nullptr;
    if (managerClass == nullptr) return;
    CObject* made = managerClass->CreateObject();
    m_pGM = dynamic_cast<CKTGraphicsManager*>(made);
    // The cast gave null, so the object just made has no owner and is deleted here; deleting null
    // is harmless when creation itself failed.
    if (m_pGM == nullptr) delete made;
}

void CKTBaseVisualCtrl::RecreateGraphicsManager(int kind, const CKTGraphicsManagerParams* params)
{
    delete m_pGM;
    m_pGM = CKTGraphicsManager::CreateInstance(kind, TRUE, params);
}

// ---- creation ----

void CKTBaseVisualCtrl::LayOutToClient()
{
    // A rectangle that already has an area is kept, so the call from PreSubclassWindow and the
    // later one from OnCreateWindow don't lay the control out twice.
    if (!CtrlRectHasNoArea(GetRect())) return;
    CRect client;
    GetClientRect(&client);
    // The flag is raised only around SetRect and then put back to its earlier value, so code
    // reached from SetRect can tell this first layout from a later resize.
    const BOOL saved = m_bInitialLayout;
    m_bInitialLayout = TRUE;
    // CKTRect takes left, right, top, bottom, unlike CRect's left, top, right, bottom.
    SetRect(CKTRect(client.left, client.right, client.top, client.bottom), FALSE);
    m_bInitialLayout = saved;
}

void CKTBaseVisualCtrl::ApplyGestureConfig()
{
    CKTGestureConfig config;
    if (GetGestureConfig(config)) KTGetGestureManager().ApplyGestureConfig(GetSafeHwnd(), config, FALSE);
}

// Finishes a control created as a new window; PreSubclassWindow does the same for one attached to
// an existing window. The visual object is initialised before layout, DPI and enabled state are
// applied to it, and OnAfterCreateWindow runs last, when all of that is in place.
int CKTBaseVisualCtrl::OnCreateWindow(LPCREATESTRUCT cs)
{
    // Returning -1 from WM_CREATE makes Windows abandon the window, so a failure in the base class
    // ends the set-up here.
    if (CStatic::WindowProc(WM_CREATE, 0, reinterpret_cast<LPARAM>(cs)) == -1) return -1;
    if (m_bIsPopup) SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    m_nDpi = static_cast<UINT>(globalUtils.GetWindowDpi(GetSafeHwnd()));
    InitVisualObject();
    CreateToolTip();
    LayOutToClient();
    ApplyGestureConfig();
    // Only a window whose DPI differs from the system's needs the extra step: 144 on a 96 system
    // calls OnDpiChanged, 96 on 96 doesn't. A DPI of 0 counts as unknown.
    if (m_nDpi != 0 && static_cast<int>(m_nDpi) != globalUtils.GetSystemDpi()) OnDpiChanged(m_nDpi);
    // A window created disabled gets no WM_ENABLE, so its state is passed on here.
    if (!IsWindowEnabled()) EnableVisualObject(FALSE);
    OnAfterCreateWindow();
    return 0;
}

void CKTBaseVisualCtrl::PreSubclassWindow()
{
    CStatic::PreSubclassWindow();
    // MFC calls this both while creating a window, when m_pWndInit is set, and when subclassing an
    // existing one. In the first case WM_CREATE is still to come and OnCreateWindow finishes the
    // work; in the second it has already passed, so the steps must run here.
    const bool creating = AfxGetThreadState()->m_pWndInit != nullptr;
    m_nDpi = static_cast<UINT>(globalUtils.GetWindowDpi(GetSafeHwnd()));
    if (!m_bIsPopup && !creating) {
        InitVisualObject();
        CreateToolTip();
    }
    ModifyStyle(0, SS_NOTIFY);
    LayOutToClient();
    ApplyGestureConfig();
    if (creating) return;
    if (m_nDpi != 0 && static_cast<int>(m_nDpi) != globalUtils.GetSystemDpi()) OnDpiChanged(m_nDpi);
    if (!IsWindowEnabled()) EnableVisualObject(FALSE);
    OnAfterCreateWindow();
}

// A popup closed by its own input is deleted once that input's handlers
// have returned (the platform holds the call back until then): the visual
// objects the input reached still return through the container it owns.
void CKTBaseVisualCtrl::PostNcDestroy()
{
    CStatic::PostNcDestroy();
    // A popup must therefore be allocated with new, and no member may be touched after this
    // statement.
    if (m_bIsPopup) delete this;
}

// ---- painting ----

void CKTBaseVisualCtrl::OnFillBackground(CDC* dc, const CRect& rect)
{
    ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(globalData.brWindow.GetSafeHandle()));
    // Drawn after the window colour, so that colour remains wherever the parent draws nothing.
    globalData.DrawParentBackground(GetSafeHwnd(), dc);
}

// An empty clip asks for the whole control and comes back holding its rectangle; otherwise drawing
// is limited to clip. The DC must be bound before the scale is set and drawing begins.
void CKTBaseVisualCtrl::DoPaint(CDC* dc, CRect& clip)
{
    CKTWindowDpiState dpiState(GetSafeHwnd());
    // The flag is static and so shared by all controls of this class: while one paints,
    // WM_PRINTCLIENT goes to Default() instead of entering DoPaint again. Each return below has to
    // clear it, or that message would stay diverted.
    s_bIsPainting = TRUE;
    CRect client;
    GetClientRect(&client);
    OnFillBackground(dc, client);
    CKTRect rect = GetRect();
    if (CtrlRectHasNoArea(rect)) {
        SetRect(CKTRect(client.left, client.right, client.top, client.bottom), FALSE);
        // Read again, because SetRect may have settled on something other than the client
        // rectangle.
        rect = GetRect();
    }
    CKTGraphicsManager* gm = GetGraphicsManager();
    if (gm == nullptr) {
        s_bIsPainting = FALSE;
        return;
    }
    gm->BindDC(dc, KTVisualTruncatedRect(rect));
    if (m_dblScale > 0.0 && (gm->GetCapabilities() & CKTGraphicsManager::kCapDpiScale) != 0)
        gm->SetDpiScale(m_dblScale);
    if (!gm->BeginDraw()) {
        s_bIsPainting = FALSE;
        return;
    }
    CKTRect area;
    const bool clipped = !clip.IsRectEmpty();
    if (clipped) {
        area = CKTRect(clip.left, clip.right, clip.top, clip.bottom);
        gm->SetClipRect(area, CKTGraphicsManager::kReplace);
    } else {
        area = rect;
        clip = KTVisualTruncatedRect(rect);
    }
    OnDraw(gm, area);
    if (clipped) gm->ReleaseClipArea();
    // Reached only after drawing has begun, so a missing manager or a failed BeginDraw leaves the
    // dirty state alone and a dirty control is still drawn whole next time.
    SetDirty(FALSE);
    gm->EndDraw();
    s_bIsPainting = FALSE;
}

void CKTBaseVisualCtrl::OnPaintMessage()
{
    CKTPaintDC paintDc(this);
    CKTGraphicsManager* gm = GetGraphicsManager();
    if (gm == nullptr) return;
    const bool managerScales = (gm->GetCapabilities() & CKTGraphicsManager::kCapDpiScale) != 0;
    // The scale must be applied once. At 1.5, a manager that scales by itself gets 1.5 in DoPaint
    // and the buffer gets 1.0; with any other manager the buffer gets 1.5.
    CKTMemDC buffer(paintDc, GetSafeHwnd(), 0, managerScales ? 1.0 : m_dblScale);
    CRect clip;
    // A dirty control keeps the empty clip, which makes DoPaint draw all of it and not just the
    // invalid part.
    if (!IsDirty()) paintDc.GetClipBox(&clip);
    DoPaint(&buffer.GetDC(), clip);
}

void CKTBaseVisualCtrl::RedrawNow()
{
    // RDW_UPDATENOW has the painting done before the call returns, so callers must already have
    // updated the state to be shown.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---- messages ----

void CKTBaseVisualCtrl::OnSizeMessage(int cx, int cy)
{
    SetRect(CKTRect(0, cx, 0, cy), TRUE);
    if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr) {
        const CRect rect(0, 0, cx, cy);
        // The tooltip covers the client area as tool 1, and its rectangle doesn't follow the
        // window by itself.
        m_pToolTip->SetToolRect(this, 1, &rect);
    }
    if ((GetExStyle() & WS_EX_LAYERED) != 0) RedrawLayered();
}

LRESULT CKTBaseVisualCtrl::OnDpiChangedAfterParent()
{
    const LRESULT result = Default();
    const UINT old = m_nDpi;
    m_nDpi = static_cast<UINT>(globalUtils.GetWindowDpi(GetSafeHwnd()));
    // An old DPI of 0 means none was known, so there is no change to react to; moving from 96 to
    // 144 adapts the control and redraws it.
    if (m_nDpi != old && old != 0 && m_nDpi != 0) {
        OnDpiChanged(m_nDpi);
        RedrawNow();
    }
    return result;
}

LRESULT CKTBaseVisualCtrl::OnGetObject(WPARAM wParam, LPARAM lParam)
{
    // The cast keeps the low 32 bits, since OBJID_CLIENT is negative and a 64-bit lParam may
    // arrive without its sign extended.
    if (!globalData.bAccessibility || static_cast<LONG>(lParam) != OBJID_CLIENT) return 0;
    CKTBaseAccessibleObject* object = GetVisualObject();
    if (object == nullptr || !object->IsAccessibilityCompatible()) return 0;
    LPUNKNOWN accessible = object->GetInterface(&IID_IAccessible);
    if (accessible == nullptr) return 0;
    return LresultFromObject(IID_IAccessible, wParam, accessible);
}

LRESULT CKTBaseVisualCtrl::OnPostRedraw(WPARAM staleCache)
{
    // Dirty makes the coming paint cover the whole control; it has to be set before RedrawNow,
    // which paints at once.
    if (staleCache != 0) SetDirty(TRUE);
    RedrawNow();
    return 0;
}

LRESULT CKTBaseVisualCtrl::OnUpdateTooltips(WPARAM types)
{
    if ((types & kTooltipType) != 0 && m_bIsTooltip) CreateToolTip();
    return 0;
}

// A handler that may close the window (a key or a pointer leaving a popup
// control) is checked before anything else reads the control.
LRESULT CKTBaseVisualCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Tests false once the window is gone. The cases below check it after a handler and before
    // Default() or a member is used.
    const CWeakWnd self(this);
    if (message == VIVI_POSTREDRAW) return OnPostRedraw(wParam);
    if (message == VIVI_UPDATETOOLTIPS) return OnUpdateTooltips(wParam);
    if (message == VIVI_CHANGEVISUALMANAGER) {
        OnChangeVisualManager();
        return 0;
    }
    switch (message) {
    case WM_CREATE: return OnCreateWindow(reinterpret_cast<LPCREATESTRUCT>(lParam));
    // Reports the background as erased; DoPaint fills it in the memory DC, which avoids a visible
    // flash between erasing and drawing.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: OnPaintMessage(); return 0;
    case WM_SIZE: {
        const LRESULT result = Default();
        OnSizeMessage(LOWORD(lParam), HIWORD(lParam));
        return result;
    }
    case WM_SETCURSOR: {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        // The handler runs first, so self is tested in the state it leaves behind; TRUE also stops
        // further cursor processing.
        if (OnSetMouseCursor(CKTPoint(cursor.x, cursor.y)) || !self) return TRUE;
        return Default();
    }
    case WM_ENABLE:
        EnableVisualObject(static_cast<BOOL>(wParam));
        RedrawNow();
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        const LRESULT result = Default();
        if (!self) return result;
        // Set after Default() and the check, because focus handling may close the window, and
        // before the redraw so that it shows the new state.
        m_bHasFocus = message == WM_SETFOCUS;
        RedrawNow();
        return result;
    }
    case WM_GETDLGCODE: return m_nDlgCode != 0 ? m_nDlgCode : Default();
    case WM_KEYDOWN:
        // The low word is the repeat count and the high word the key flags. A key the control
        // handles doesn't reach the default procedure.
        if (OnKeyboardDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)) || !self) return 0;
        return Default();
    case WM_KEYUP:
        if (OnKeyboardUp(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)) || !self) return 0;
        return Default();
    case WM_DESTROY:
        // Runs first, while the window, its tooltip and its info tip still exist.
        OnBeforeDestroyWindow();
        CKTTooltipManager::DeleteTooltip(m_pToolTip);
        HideInfoTip();
        return Default();
    case WM_NCCALCSIZE: OnNcCalcSize(lParam); return Default();
    case WM_NCHITTEST: return OnNcHitTest(lParam);
    case WM_NCPAINT: OnNcPaintMessage(); return 0;
    case WM_PRINT: return OnPrintMessage(wParam, lParam);
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP: OnNcButton(message, lParam); return 0;
    case WM_SETTINGCHANGE:
        OnSettingChange(static_cast<UINT>(wParam), reinterpret_cast<LPCTSTR>(lParam));
        return Default();
    case WM_PRINTCLIENT:
        if (!s_bIsPainting && (lParam & PRF_CLIENT) != 0) {
            CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
            CRect clip;
            // The clip is left empty to draw the whole control, straight into the caller's DC
            // without the memory buffer.
            DoPaint(dc, clip);
            return 0;
        }
        return Default();
    case WM_GESTURE:
        // The result works the other way round from the key handlers: nonzero passes the gesture
        // on to Default(), zero ends it here.
        if (ProcessGestureMessage(GetSafeHwnd(), wParam, lParam)) return Default();
        return 0;
    case WM_TABLET_QUERYSYSTEMGESTURESTATUS: return KTQueryTabletSystemGestureStatus();
    case WM_GETOBJECT: return OnGetObject(wParam, lParam);
    case WM_DPICHANGED_AFTERPARENT: return OnDpiChangedAfterParent();
    case WM_NOTIFY: {
        LRESULT result = 0;
        if (OnNeedText(reinterpret_cast<NMHDR*>(lParam), &result)) return result;
        break;
    }
    case WM_MOUSELEAVE:
        // Windows drops its leave tracking once this message is sent, so it must be requested
        // anew. The flag and the info tip are dealt with before OnMouseLeave, which may close the
        // window.
        m_bMouseTracked = FALSE;
        HideInfoTip();
        OnMouseLeave();
        if (!self) return 0;
        break;
    case WM_ACTIVATEAPP:
        // Posted, not sent, so that the popup closes after this message has been processed. A zero
        // wParam means the application is losing activation.
        if (m_bIsPopup && !wParam && (m_nPopupFlags & kPopupStaysOpen) == 0) PostMessage(WM_CLOSE);
        break;
    case WM_ACTIVATE:
        // Keeps popups from the default handling, which would give the window keyboard focus.
        if (m_bIsPopup) return 0;
        break;
    case WM_NCCREATE:
        if (m_bIsPopup) {
            // The base class goes first; its failure is returned as FALSE, which stops the
            // creation before SyncActivation runs.
            if (!CStatic::WindowProc(message, wParam, lParam)) return FALSE;
            SyncActivation();
            return TRUE;
        }
        break;
    case WM_FLOATSTATUS:
        if (m_bIsPopup) return OnFloatStatus(wParam);
        break;
    default: break;
    }
    // Messages that break out above, or have no case, still go through the MFC message maps here;
    // Default() would bypass those and call the window's default procedure.
    return CStatic::WindowProc(message, wParam, lParam);
}
