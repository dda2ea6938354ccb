/*
 * Puts a visual container into a control window by forwarding the window's events to it. Nearly
 * every method fetches the container through GetVisualContainer, which makes it on first use and
 * can return null, so each forward has a fallback such as FALSE, 0 or an empty rectangle. Client
 * mouse, gesture and tip calls are first tested against the container's rectangle, while keyboard,
 * frame and settings calls go straight through. InitVisualObject ties the container to this
 * window, and ReleaseContainer unties it and gives up the control's reference.
 */
#include "toolkit/visualctrl/KTVisualContainerCtrl.h"

#include "platform/com/Dispatch.h"
#include "platform/controls/CommCtrl.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/diagrams/KTDiagramVisualContainer.h"
#include "toolkit/diagrams/KTDiagramVisualObject.h"
#include "toolkit/visual/KTVisualContainer.h"
#include "toolkit/visual/KTVisualMessages.h"

IMPLEMENT_SERIAL(CKTVisualContainerCtrl, CKTBaseVisualCtrl, 1)

namespace {

// Background passed with each copied or exported picture.
CKTBrush WhiteBrush()
{
    return CKTBrush(CKTColor::FromColorRef(RGB(255, 255, 255)));
}

}  // namespace

CKTVisualContainerCtrl::CKTVisualContainerCtrl() = default;

CKTVisualContainerCtrl::~CKTVisualContainerCtrl()
{
    ReleaseContainer();
}

// Gives up the container in a fixed order. The member is cleared first, so a nested call finds
// null and returns instead of releasing twice. The owner window is detached next, then COM
// connections from other processes are cut. ExternalRelease comes last because the container may
// be destroyed by it; it is a release and not a delete, since others may still hold references.
void CKTVisualContainerCtrl::ReleaseContainer()
{
    if (m_pContainer == nullptr) return;
    CKTVisualContainer* container = m_pContainer;
    m_pContainer = nullptr;
    container->SetOwnerWnd(nullptr);
    ::CoDisconnectObject(container->GetInterface(&IID_IUnknown), 0);
    container->ExternalRelease();
}

// Makes the container on first use, from the runtime class when one is set, otherwise as a plain
// CKTVisualContainer. Later calls return the same object until ReleaseContainer clears it.
CKTVisualContainer* CKTVisualContainerCtrl::GetVisualContainer()
{
    if (m_pContainer != nullptr) return m_pContainer;
    if (m_pContainerRTC != nullptr) {
        CObject* made = m_pContainerRTC->CreateObject();
        m_pContainer = dynamic_cast<CKTVisualContainer*>(made);
        // An object of an unrelated class is deleted and null is returned. As the member stays
        // null, the next call tries again.
        if (m_pContainer == nullptr) delete made;
    } else {
        m_pContainer = new CKTVisualContainer(nullptr);
    }
    return m_pContainer;
}

CKTBaseAccessibleObject* CKTVisualContainerCtrl::GetVisualObject()
{
    return GetVisualContainer();
}

// All four edges count as inside, unlike CRect::PtInRect, which leaves out right and bottom. With
// a rectangle from 0 to 100, a point at x = 100 passes and one at 100.5 does not.
bool CKTVisualContainerCtrl::IsInside(const CKTPoint& point)
{
    const CKTRect rect = GetRect();
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

// ---- set-up and state ----

void CKTVisualContainerCtrl::InitVisualObject()
{
    if (CKTVisualContainer* container = GetVisualContainer()) {
        container->SetOwnerWnd(this, FALSE);
        container->SetNcScrollBars(TRUE);
    }
}

void CKTVisualContainerCtrl::OnAfterCreateWindow()
{
    if (CKTVisualContainer* container = GetVisualContainer()) container->OnHostWndCreated();
}

// The container is told that its window is going but is not released here; the destructor does
// that through ReleaseContainer.
void CKTVisualContainerCtrl::OnBeforeDestroyWindow()
{
    if (CKTVisualContainer* container = GetVisualContainer()) container->OnHostWndDestroyed();
}

void CKTVisualContainerCtrl::EnableVisualObject(BOOL enable)
{
    if (CKTVisualContainer* container = GetVisualContainer()) container->EnableObjects(enable);
}

void CKTVisualContainerCtrl::OnDpiChanged(UINT dpi)
{
    CKTVisualContainer* container = GetVisualContainer();
    // An unchanged DPI stops here, so a repeated notice does no work.
    if (container == nullptr || static_cast<int>(dpi) == container->GetDPI()) return;
    // The container's handler runs before SetDPI. On a change from 96 to 144 it is given 144 ahead
    // of the call that sets the new value.
    container->OnDpiChanged(dpi);
    container->SetDPI(static_cast<int>(dpi));
}

CKTRect CKTVisualContainerCtrl::GetRect()
{
    CKTVisualContainer* container = GetVisualContainer();
    return container != nullptr ? container->GetRect() : CKTRect();
}

void CKTVisualContainerCtrl::SetRect(const CKTRect& rect, BOOL redraw)
{
    if (CKTVisualContainer* container = GetVisualContainer()) container->SetRect(rect, TRUE, redraw);
}

// The control has no dirty flag of its own: it asks the container's objects in turn and stops at
// the first dirty one. An empty container gives FALSE.
BOOL CKTVisualContainerCtrl::IsDirty()
{
    CKTVisualContainer* container = GetVisualContainer();
    if (container == nullptr) return FALSE;
    for (int i = 0; i < container->GetCount(); ++i)
        if (container->GetAt(i)->IsDirty()) return TRUE;
    return FALSE;
}

void CKTVisualContainerCtrl::SetDirty(BOOL dirty)
{
    if (CKTVisualContainer* container = GetVisualContainer()) container->SetDirtyAll(dirty);
}

void CKTVisualContainerCtrl::OnDraw(CKTGraphicsManager* gm, const CKTRect& clip)
{
    if (CKTVisualContainer* container = GetVisualContainer()) container->OnDraw(gm, clip);
}

// ---- pictures ----

BOOL CKTVisualContainerCtrl::CopyToClipboard()
{
    CKTVisualContainer* container = GetVisualContainer();
    return container != nullptr && container->CopyToClipboard(GetGraphicsManager(), FALSE, WhiteBrush());
}

// Differs from CopyToClipboard only in the TRUE argument, which asks for the full extent; the two
// export methods differ in the same way.
BOOL CKTVisualContainerCtrl::CopyFullExtentToClipboard()
{
    CKTVisualContainer* container = GetVisualContainer();
    return container != nullptr && container->CopyToClipboard(GetGraphicsManager(), TRUE, WhiteBrush());
}

BOOL CKTVisualContainerCtrl::ExportToFile(const CString& path)
{
    CKTVisualContainer* container = GetVisualContainer();
    return container != nullptr && container->ExportToFile(path, GetGraphicsManager(), FALSE, WhiteBrush());
}

BOOL CKTVisualContainerCtrl::ExportFullExtentToFile(const CString& path)
{
    CKTVisualContainer* container = GetVisualContainer();
    return container != nullptr && container->ExportToFile(path, GetGraphicsManager(), TRUE, WhiteBrush());
}

// ---- mouse: presses and queries inside the rectangle only ----

BOOL CKTVisualContainerCtrl::OnMouseDown(int button, const CKTPoint& point)
{
    CKTVisualContainer* container = GetVisualContainer();
    // The tests run left to right, so a press outside never reaches the container and is reported
    // as not handled.
    return container != nullptr && IsInside(point) && container->OnMouseDown(button, point);
}

void CKTVisualContainerCtrl::OnMouseUp(int button, const CKTPoint& point)
{
    CKTVisualContainer* container = GetVisualContainer();
    // While the mouse is captured the release goes through from anywhere, so a drag begun inside
    // can end outside. With a right edge of 200, a release at x = 250 is passed on only under
    // capture.
    if (container != nullptr && (IsCaptured() || IsInside(point))) container->OnMouseUp(button, point);
}

BOOL CKTVisualContainerCtrl::OnMouseDblClick(int button, const CKTPoint& point)
{
    CKTVisualContainer* container = GetVisualContainer();
    return container != nullptr && IsInside(point) && container->OnMouseDblClick(button, point);
}

void CKTVisualContainerCtrl::OnMouseMove(const CKTPoint& point)
{
    CKTVisualContainer* container = GetVisualContainer();
    // Same rule as for the release, so a captured drag keeps receiving moves beyond the rectangle.
    if (container != nullptr && (IsCaptured() || IsInside(point))) container->OnMouseMove(point);
}

void CKTVisualContainerCtrl::OnNcMouseMove(const CKTPoint& screen)
{
    // Not tested with IsInside: the point is in screen coordinates, while the client handlers
    // compare client points with the rectangle.
    if (CKTVisualContainer* container = GetVisualContainer()) container->OnNcMouseMove(screen);
}

void CKTVisualContainerCtrl::OnMouseLeave()
{
    // Passed on without a test, as there is no point to check; the container can drop its hover
    // state even though the mouse is already outside.
    if (CKTVisualContainer* container = GetVisualContainer()) container->OnMouseLeave();
}

BOOL CKTVisualContainerCtrl::OnMouseWheel(const CKTPoint& point, short delta)
{
    CKTVisualContainer* container = GetVisualContainer();
    return container != nullptr && IsInside(point) && container->OnMouseWheel(point, delta);
}

void CKTVisualContainerCtrl::OnCancelMode()
{
    if (CKTVisualContainer* container = GetVisualContainer()) container->OnCancelMode();
}

BOOL CKTVisualContainerCtrl::OnSetMouseCursor(const CKTPoint& point)
{
    CKTVisualContainer* container = GetVisualContainer();
    // FALSE for a point outside tells the caller that no cursor was set here.
    return container != nullptr && IsInside(point) && container->OnSetMouseCursor(point);
}

UINT CKTVisualContainerCtrl::GetClickAndHoldID()
{
    CKTVisualContainer* container = GetVisualContainer();
    // 0 stands for no click-and-hold target when there is no container.
    return container != nullptr ? container->GetClickAndHoldID() : 0;
}

CKTRect CKTVisualContainerCtrl::GetClickAndHoldRect()
{
    CKTVisualContainer* container = GetVisualContainer();
    return container != nullptr ? container->GetClickAndHoldRect() : CKTRect();
}

void CKTVisualContainerCtrl::OnClickAndHoldEvent(UINT id, const CKTPoint& point)
{
    if (CKTVisualContainer* container = GetVisualContainer()) container->OnClickAndHoldEvent(id, point);
}

// ---- keyboard ----

BOOL CKTVisualContainerCtrl::OnKeyboardDown(UINT key, UINT repeat, UINT flags)
{
    CKTVisualContainer* container = GetVisualContainer();
    // Keys carry no point, so the container alone decides whether it handles them.
    return container != nullptr && container->OnKeyboardDown(key, repeat, flags);
}

BOOL CKTVisualContainerCtrl::OnKeyboardUp(UINT key, UINT repeat, UINT flags)
{
    CKTVisualContainer* container = GetVisualContainer();
    return container != nullptr && container->OnKeyboardUp(key, repeat, flags);
}

BOOL CKTVisualContainerCtrl::WantReturnKey()
{
    CKTVisualContainer* container = GetVisualContainer();
    return container != nullptr && container->WantReturnKey();
}

// ---- gestures and tips: at points inside the rectangle ----

BOOL CKTVisualContainerCtrl::OnGestureEventZoom(const CKTPoint& centre, double factor)
{
    CKTVisualContainer* container = GetVisualContainer();
    return container != nullptr && IsInside(centre) && container->OnGestureEventZoom(centre, factor);
}

BOOL CKTVisualContainerCtrl::OnGestureEventPan(const CKTPoint& from, const CKTPoint& to, CKTSize& overPan)
{
    CKTVisualContainer* container = GetVisualContainer();
    // Only the starting point is tested, so a pan may run out of the rectangle and still be
    // handled.
    return container != nullptr && IsInside(from) && container->OnGestureEventPan(from, to, overPan);
}

BOOL CKTVisualContainerCtrl::OnGestureEventRotate(const CKTPoint& centre, double angle)
{
    CKTVisualContainer* container = GetVisualContainer();
    return container != nullptr && IsInside(centre) && container->OnGestureEventRotate(centre, angle);
}

BOOL CKTVisualContainerCtrl::OnGestureEventTwoFingerTap(const CKTPoint& point)
{
    CKTVisualContainer* container = GetVisualContainer();
    return container != nullptr && IsInside(point) && container->OnGestureEventTwoFingerTap(point);
}

BOOL CKTVisualContainerCtrl::OnGestureEventPressAndTap(const CKTPoint& point, long delta)
{
    CKTVisualContainer* container = GetVisualContainer();
    return container != nullptr && IsInside(point) && container->OnGestureEventPressAndTap(point, delta);
}

BOOL CKTVisualContainerCtrl::GetGestureConfig(CKTGestureConfig& config)
{
    CKTVisualContainer* container = GetVisualContainer();
    return container != nullptr && container->GetGestureConfig(config);
}

BOOL CKTVisualContainerCtrl::GetToolTip(const CKTPoint& point, CString& tip, CString& description)
{
    CKTVisualContainer* container = GetVisualContainer();
    // Outside the rectangle both strings stay as the caller passed them. UpdateTips passes empty
    // ones and ignores the result, so moving off the rectangle gives an empty tip and hides a
    // shown info tip.
    return container != nullptr && IsInside(point) && container->GetToolTip(point, tip, description);
}

COLORREF CKTVisualContainerCtrl::GetToolTipColor(const CKTPoint& point, int kind)
{
    // The kinds used by InfoTipColors are 1 for fill, 2 for text and 3 for caption. The value -1
    // means no colour; if the fill or text ends up as -1, ShowInfoTip leaves the popup's tooltip
    // colours alone.
    CKTVisualContainer* container = GetVisualContainer();
    return container != nullptr && IsInside(point) ? container->GetToolTipColor(point, kind)
                                                   : static_cast<COLORREF>(-1);
}

// ---- the frame ----

void CKTVisualContainerCtrl::GetNcMargins(CKTRect& margins)
{
    // Without a container the margins keep the values the caller put in.
    if (CKTVisualContainer* container = GetVisualContainer()) container->GetNcMargins(margins);
}

void CKTVisualContainerCtrl::OnDrawNonClient(CKTGraphicsManager* gm, const CKTRect& rect)
{
    if (CKTVisualContainer* container = GetVisualContainer()) container->OnDrawNonClient(gm, rect);
}

BOOL CKTVisualContainerCtrl::OnNcMouseDown(int button, const CKTPoint& point)
{
    CKTVisualContainer* container = GetVisualContainer();
    return container != nullptr && container->OnNcMouseDown(button, point);
}

void CKTVisualContainerCtrl::OnNcMouseUp(int button, const CKTPoint& point)
{
    if (CKTVisualContainer* container = GetVisualContainer()) container->OnNcMouseUp(button, point);
}

void CKTVisualContainerCtrl::OnSettingChange(UINT flags, LPCTSTR section)
{
    if (CKTVisualContainer* container = GetVisualContainer()) container->OnSettingChange(flags, section);
}

// ---- messages ----

void CKTVisualContainerCtrl::OnChangeVisualManager()
{
    // A change of look reaches the container as a system colour change.
    if (CKTVisualContainer* container = GetVisualContainer()) container->OnSysColorChange();
}

BOOL CKTVisualContainerCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    CKTVisualContainer* container = GetVisualContainer();
    // A list view's item change is handed to the container by the child's control ID and ends here
    // with result 0, so the base class does not see it. Other notifications go to the base.
    if (container != nullptr && header != nullptr && header->code == LVN_ITEMCHANGED) {
        container->OnChildItemChanged(static_cast<UINT>(header->idFrom));
        *result = 0;
        return TRUE;
    }
    return CKTBaseVisualCtrl::OnNotify(wParam, lParam, result);
}

// Catches Return before it is dispatched, so that a diagram's in-place editor can take it. It
// reads m_pContainer directly, so looking at a message never makes a container.
BOOL CKTVisualContainerCtrl::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && m_pContainer != nullptr &&
        m_pContainer->IsKindOf(RUNTIME_CLASS(CKTDiagramVisualContainer))) {
        auto* diagram = static_cast<CKTDiagramVisualContainer*>(m_pContainer);
        const CKTDiagramVisualObject* item = diagram->GetInplaceEditItem();
        const CWnd* editor = item != nullptr ? item->GetInplaceEdit() : nullptr;
        // The key must be addressed to the editor's own window. If the diagram declines it, the
        // message continues to the base class like any other.
        if (editor != nullptr && editor->GetSafeHwnd() == msg->hwnd && diagram->OnInplaceEditKeyDown(msg)) return TRUE;
    }
    return CKTBaseVisualCtrl::PreTranslateMessage(msg);
}
