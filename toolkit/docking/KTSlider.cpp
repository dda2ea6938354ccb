/*
 * Implements the bar between docked panes that is dragged to resize them, and, for a default
 * slider, the ownership of the container manager that lays out its pane group. Pressing the button
 * works out the limits and shows a marker, moving the mouse shifts only that marker, and
 * StopTracking ends the drag and, on release, hands the offset to MoveSlider. Operations on panes
 * are forwarded to the manager, after which the slider's own visibility is brought up to date.
 * Layout splits the given rectangle between the strip and the group. The object deletes itself
 * when its window is gone, so it must be created on the heap.
 */
#include "toolkit/docking/KTSlider.h"

#include <algorithm>

#include "platform/afxwin/CWeakWnd.h"
#include "platform/mfc/Archive.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/docking/KTBarContainer.h"
#include "toolkit/docking/KTBarContainerManager.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/docking/KTSDPlaceMarkerWnd.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr DWORD kChildStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
// The orientation bits are the part of the style that goes to and from the archive.
constexpr DWORD kKeptStyle = CKTSlider::kHorizontal | CKTSlider::kVertical;
constexpr int kMarkerAlpha = 255;


}  // namespace

int CKTSlider::DefaultWidth = 6;
// Scaled to the window's DPI in TrackedRect, where it keeps a dragged slider away from its limits.
int CKTSlider::DragMargin = 25;
int CKTSlider::NextSliderId = 1;

IMPLEMENT_DYNAMIC(CKTSlider, CKTBaseControlBar)

BEGIN_MESSAGE_MAP(CKTSlider, CKTBaseControlBar)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
    ON_WM_CAPTURECHANGED()
    ON_WM_SETCURSOR()
    ON_WM_DESTROY()
    ON_REGISTERED_MESSAGE(VIVI_CHANGEVISUALMANAGER, OnChangeVisualManager)
END_MESSAGE_MAP()

CKTSlider::CKTSlider(BOOL defaultSlider, CWnd* owner) { Init(defaultSlider, owner); }

CKTSlider::~CKTSlider() = default;

void CKTSlider::Init(BOOL defaultSlider, CWnd* owner)
{
    m_nID = -1;
    m_dwSliderStyle = 0;
    m_nWidth = 0;
    m_bCaptured = FALSE;
    m_bDefaultSlider = defaultSlider;
    m_rectDragBounds.SetRectEmpty();
    m_rectLimits.SetRectEmpty();
    m_pDragMarker = nullptr;
    m_bAutoHideMode = FALSE;
    m_nStep = -1;
    // Loading from an archive uses this window as the parent, so it must be set before Serialize
    // recreates the slider.
    m_pOwner = owner;
    m_pContainerManager = nullptr;
}

void CKTSlider::SetOffsetLimits(int minOffset, int maxOffset)
{
    // Before and after the current place, and never far enough to overflow
    // a screen coordinate.
    constexpr int kFarthest = 1 << 20;
    // The range always contains 0, the current place: a minimum of 15 becomes 0, and a maximum of
    // 2,000,000 becomes 1,048,576.
    m_nMinOffset = std::clamp(minOffset, -kFarthest, 0);
    m_nMaxOffset = std::clamp(maxOffset, 0, kFarthest);
}

// ---- Creation ----------------------------------------------------------------------------------

BOOL CKTSlider::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateEx(0, style, rect, parent, id);
}

BOOL CKTSlider::CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    m_nID = static_cast<int>(id);
    m_dwSliderStyle = style;
    if ((style & kVertical) != 0) {
        // The thickness is measured across the bar: a vertical slider 6 wide and 400 tall gets 6.
        // With neither orientation bit set it stays as it was.
        m_nWidth = rect.right - rect.left;
    } else if ((style & kHorizontal) != 0) {
        m_nWidth = rect.bottom - rect.top;
    }
    // A frame used as parent is itself the dock site; for other parents it is the frame that holds
    // them.
    if (auto* frame = dynamic_cast<CFrameWnd*>(parent)) {
        m_pDockSite = frame;
    } else if (parent != nullptr) {
        m_pDockSite = parent->GetParentFrame();
    }
    if (!CWnd::CreateEx(exStyle, KTDocking::WindowClass("DAVISlider"), nullptr, style | kChildStyle, rect, parent,
                        id))
        return FALSE;
    // A default slider makes its own manager unless one is already attached, and PostNcDestroy
    // deletes it again. Other sliders get no manager here.
    if (m_bDefaultSlider && m_pContainerManager == nullptr) {
        m_pContainerManager = new CKTBarContainerManager;
        m_pContainerManager->Create(parent, this);
    }
    return TRUE;
}

// ---- The group ---------------------------------------------------------------------------------

void CKTSlider::AddControlBar(CKTDockingControlBar* pane)
{
    if (m_pContainerManager == nullptr) return;
    m_pContainerManager->AddControlBar(pane);
    // A pane entering or leaving can change whether the group has something to show, so this check
    // follows each change to the group.
    CheckVisibility();
}

BOOL CKTSlider::InsertControlBar(CKTDockingControlBar* pane, CKTDockingControlBar* target, DWORD alignment)
{
    if (m_pContainerManager == nullptr) return FALSE;
    const BOOL inserted = m_pContainerManager->InsertControlBar(pane, target, alignment);
    CheckVisibility();
    return inserted;
}

BOOL CKTSlider::RemoveControlBar(CKTDockingControlBar* pane)
{
    if (m_pContainerManager == nullptr) return FALSE;
    const BOOL removed = m_pContainerManager->RemoveControlBar(pane);
    // The pane's docked record still names this slider, so the slider is kept as the place the
    // pane can return to.
    const BOOL recorded = pane != nullptr && pane->RecentDockInfo().m_hRecentDefaultSlider == GetSafeHwnd();
    // The slider goes only if no pane is left and no recent record holds a reference to one of its
    // containers.
    if (m_bDefaultSlider && !recorded && m_pContainerManager->Panes().empty() &&
        m_pContainerManager->GetTotalRefCount() == 0) {
        // The removal may end this slider, so the saved result is returned without touching a
        // member again.
        RemoveBarFromFrame(this, TRUE, FALSE, m_bAutoHideMode, nullptr);
        return removed;
    }
    CheckVisibility();
    return removed;
}

// Puts a pane back into the container its docked record names. Null tells the caller that there is
// no such place, and that the pane has to be docked in some other way.
CKTDockingControlBar* CKTSlider::AddRecentBar(CKTDockingControlBar* pane)
{
    if (m_pContainerManager == nullptr || pane == nullptr) return nullptr;
    CKTBarContainer* recent = pane->RecentDockInfo().GetRecentContainer(TRUE);
    if (recent == nullptr) return nullptr;
    CKTDockingControlBar* placed = m_pContainerManager->AddRecentBar(pane, recent);
    CheckVisibility();
    return placed;
}

void CKTSlider::ReleaseEmptyContainer()
{
    if (!m_bDefaultSlider || m_pContainerManager == nullptr || GetSafeHwnd() == nullptr) return;
    // The same conditions as in RemoveControlBar, for the case where the last reference goes away
    // without a pane being removed. References count because a recent record may still lead a pane
    // back here.
    if (!m_pContainerManager->Panes().empty() || m_pContainerManager->GetTotalRefCount() > 0) return;
    RemoveBarFromFrame(this, TRUE, FALSE, m_bAutoHideMode, nullptr);
}

BOOL CKTSlider::IsBarRecent(const CKTDockingControlBar* pane) const
{
    return m_pContainerManager != nullptr && m_pContainerManager->IsBarRecent(pane);
}

BOOL CKTSlider::AddContainer(CKTDockingControlBar* target, DWORD alignment, CKTBarContainerManager& other)
{
    if (m_pContainerManager == nullptr) return FALSE;
    const BOOL added = m_pContainerManager->AddContainer(target, alignment, other, TRUE);
    CheckVisibility();
    return added;
}

BOOL CKTSlider::AddContainerManager(CKTBarContainerManager& other, BOOL outerEdge)
{
    if (m_pContainerManager == nullptr) return FALSE;
    const BOOL added = m_pContainerManager->AddContainerManager(other, outerEdge);
    CheckVisibility();
    return added;
}

BOOL CKTSlider::ReplaceControlBar(CKTDockingControlBar* old, CKTDockingControlBar* replacement)
{
    if (m_pContainerManager == nullptr || replacement == nullptr) return FALSE;
    // The replacement is tied to this slider before the manager swaps the panes.
    replacement->SetDefaultSlider(this);
    const BOOL replaced = m_pContainerManager->ReplaceControlBar(old, replacement);
    CheckVisibility();
    return replaced;
}

void CKTSlider::ShowControlBar(CKTDockingControlBar* pane, BOOL show)
{
    // In auto-hide mode the slider's visibility is not driven by its panes, so nothing is done.
    if (m_pContainerManager == nullptr || m_bAutoHideMode) return;
    const BOOL anyVisible = m_pContainerManager->UpdateSliderVisibility();
    // A pane about to be shown brings the slider up even if the manager does not count it as
    // visible yet. Hiding one pane hides the slider only if no other is visible.
    ShowWindow(show || anyVisible ? SW_SHOW : SW_HIDE);
    BOOL left = FALSE;
    if (CKTBarContainer* container = m_pContainerManager->FindContainer(pane, left))
        container->OnShowControlBar(pane, show);
}

// Shows or hides a default slider according to its group. FALSE is also the answer when the check
// does not apply, such as in auto-hide mode, for an ordinary slider or before the window exists,
// so it does not prove that the slider is hidden.
BOOL CKTSlider::CheckVisibility()
{
    if (!m_bDefaultSlider || m_bAutoHideMode || m_pContainerManager == nullptr || GetSafeHwnd() == nullptr)
        return FALSE;
    const BOOL visible = m_pContainerManager->UpdateSliderVisibility();
    ShowWindow(visible ? SW_SHOW : SW_HIDE);
    return visible;
}

CSize CKTSlider::CalcFixedLayout(BOOL, BOOL)
{
    CRect window;
    GetWindowRect(window);
    CSize size = window.Size();
    // A default slider's place holds its group too.
    if (m_bDefaultSlider && m_pContainerManager != nullptr) {
        CRect group;
        m_pContainerManager->GetRootRect(group);
        size.cx += group.Width();
        size.cy += group.Height();
    }
    return size;
}

void CKTSlider::GetRootRect(CRect& rect) const
{
    // Cleared first, so a slider without a manager answers an empty rectangle.
    rect.SetRectEmpty();
    if (m_pContainerManager != nullptr) m_pContainerManager->GetRootRect(rect);
}

void CKTSlider::DoPaint(CDC* dc)
{
    CRect client;
    GetClientRect(client);
    CKTVisualManager::Current()->OnDrawSlider(dc, this, client, m_bAutoHideMode);
}

void CKTSlider::CalcExpectedDockedRect(CWnd* dragged, CPoint point, CRect& rect, BOOL& asTab,
                                       CKTDockingControlBar*& target) const
{
    // Without a manager the output arguments keep their values, so the caller has to initialise
    // them.
    if (m_pContainerManager == nullptr) return;
    CWnd* found = nullptr;
    globalUtils.FindDockingTarget(m_pContainerManager, dragged, point, rect, asTab, found);
    // The target becomes null if the window found is not a docking pane.
    target = dynamic_cast<CKTDockingControlBar*>(found);
}

HRESULT CKTSlider::get_accName(VARIANT child, BSTR* name)
{
    LONG id = -1;
    // Child id 0 stands for the slider itself; other ids, or an unreadable one, go to the base
    // class.
    if (name != nullptr && KTChildId(child, id) && id == 0) return KTAccessibleText("Slider", name);
    return CKTBaseControlBar::get_accName(child, name);
}

HRESULT CKTSlider::get_accRole(VARIANT child, VARIANT* role)
{
    LONG id = -1;
    if (role == nullptr || !KTChildId(child, id) || id != 0) return CKTBaseControlBar::get_accRole(child, role);
    role->vt = VT_I4;
    role->lVal = ROLE_SYSTEM_SLIDER;
    return S_OK;
}

HRESULT CKTSlider::get_accDescription(VARIANT child, BSTR* description)
{
    LONG id = -1;
    // The slider describes itself with an empty text here instead of taking the base class's
    // description.
    if (description != nullptr && KTChildId(child, id) && id == 0) return KTAccessibleText(CString(), description);
    return CKTBaseControlBar::get_accDescription(child, description);
}

BOOL CKTSlider::IsFloatCandidate() const
{
    return m_pContainerManager == nullptr || m_pContainerManager->CanFloatAny();
}

// ---- Dragging ----------------------------------------------------------------------------------

void CKTSlider::OnLButtonDown(UINT flags, CPoint point)
{
    // A second press during a drag must not create another marker or measure the limits anew.
    if (!m_bCaptured) {
        m_bCaptured = TRUE;
        // With the capture the slider keeps receiving mouse moves after the cursor has left its
        // narrow strip.
        SetCapture();
        CRect window;
        GetWindowRect(window);
        m_pDragMarker = new CKTSDPlaceMarkerWnd(CKTSDPlaceMarkerWnd::kRectangle, CKTSDPlaceMarkerWnd::kDefaultColour,
                                                kMarkerAlpha);
        if (!m_pDragMarker->CreateMarker(window, this)) {
            delete m_pDragMarker;
            m_pDragMarker = nullptr;
        }
        // Both rectangles start as the window's screen rectangle: one follows the cursor, the
        // other is widened to the range of travel.
        m_rectDragBounds = window;
        m_rectLimits = window;
        if (m_pContainerManager != nullptr) {
            int minOffset = 0, maxOffset = 0;
            // The step last recorded is passed in and replaced by the one the manager answers; it
            // is also saved in the archive.
            m_nStep = m_pContainerManager->GetMinMaxOffsets(this, minOffset, maxOffset, m_nStep);
            SetOffsetLimits(minOffset, maxOffset);
        }
        if (IsHorizontal()) {
            m_rectLimits.top = window.top + m_nMinOffset;
            m_rectLimits.bottom = window.bottom + m_nMaxOffset;
        } else if ((m_dwSliderStyle & kVertical) != 0) {
            // A slider from 300 to 306 with offsets -100 and 200 gets limits from 200 to 506.
            m_rectLimits.left = window.left + m_nMinOffset;
            m_rectLimits.right = window.right + m_nMaxOffset;
        }
        // StopTracking takes this state back, whichever way the drag ends.
        if (m_pContainerManager != nullptr) m_pContainerManager->SetSliderDragState(TRUE);
    }
    CKTBaseControlBar::OnLButtonDown(flags, point);
}

CRect CKTSlider::TrackedRect(CPoint cursor) const
{
    // The margin comes off a copy: the limits themselves never shrink.
    CRect limits = m_rectLimits;
    // The lower bound of 0 stops a negative DragMargin from widening the limits.
    const int margin = std::max(0, globalUtils.ScaleIntForWindow(DragMargin, GetSafeHwnd()));
    limits.DeflateRect(margin, margin);
    CRect rect = m_rectDragBounds;
    // Centred on the cursor along the moving axis, pushed back inside the limits.
    auto place = [this](LONG& nearEdge, LONG& farEdge, int cursorAt, int limitNear, int limitFar, int extent) {
        // With limits of 200 to 506, a margin of 25 and a thickness of 6, the usable range is 225
        // to 481. A cursor at 400 gives 397 to 403; one at 500 would give 497 to 503 and is pushed
        // back to 475 to 481.
        nearEdge = cursorAt - m_nWidth / 2;
        farEdge = nearEdge + m_nWidth;
        if (nearEdge < limitNear) {
            nearEdge = limitNear;
            farEdge = nearEdge + extent;
        } else if (farEdge > limitFar) {
            farEdge = limitFar;
            nearEdge = farEdge - extent;
        }
    };
    if ((m_dwSliderStyle & kVertical) != 0) {
        place(rect.left, rect.right, cursor.x, limits.left, limits.right, m_rectDragBounds.Width());
    } else if ((m_dwSliderStyle & kHorizontal) != 0) {
        place(rect.top, rect.bottom, cursor.y, limits.top, limits.bottom, m_rectDragBounds.Height());
    }
    return rect;
}

void CKTSlider::OnMouseMove(UINT flags, CPoint point)
{
    if (m_bCaptured) {
        CPoint cursor = point;
        ClientToScreen(&cursor);
        const CRect rect = TrackedRect(cursor);
        if (m_pDragMarker != nullptr) {
            // The slider and its panes stay put during the drag; they move once, on release.
            m_pDragMarker->SetWindowPos(nullptr, rect.left, rect.top, 0, 0,
                                        SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        }
        // Stored even without a marker, because StopTracking derives the distance from this
        // rectangle.
        m_rectDragBounds = rect;
    }
    CKTBaseControlBar::OnMouseMove(flags, point);
}

void CKTSlider::OnLButtonUp(UINT flags, CPoint point)
{
    StopTracking(TRUE);
    CKTBaseControlBar::OnLButtonUp(flags, point);
    if (GetSafeHwnd() == nullptr) return;
    Invalidate();
    UpdateWindow();
}

void CKTSlider::OnCancelMode()
{
    // Cancelling drops the marker and leaves the slider where it was.
    StopTracking(FALSE);
    CKTBaseControlBar::OnCancelMode();
    Invalidate();
    UpdateWindow();
}

void CKTSlider::OnCaptureChanged(CWnd* gaining)
{
    // Capture taken away by another window: the drag ends without a move.
    if (gaining != this) StopTracking(FALSE);
    CKTBaseControlBar::OnCaptureChanged(gaining);
}

void CKTSlider::StopTracking(BOOL move)
{
    // Releasing the capture sends WM_CAPTURECHANGED, which leads back here; this test ends that
    // nested call.
    if (!m_bCaptured) return;
    // Tracking ends first, so the capture released below does not end it twice.
    m_bCaptured = FALSE;
    CRect window;
    GetWindowRect(window);
    // The window has not moved yet, so the difference is the whole distance of the drag: tracked
    // to 397 from 300, it is 97.
    const CSize offset(m_rectDragBounds.left - window.left, m_rectDragBounds.top - window.top);
    DestroyMarker();
    if (move) MoveSlider(offset);
    m_rectDragBounds.SetRectEmpty();
    // The capture is given up only if it is still held here, so another window that took it keeps
    // it.
    if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    if (m_pContainerManager != nullptr) m_pContainerManager->SetSliderDragState(FALSE);
}

void CKTSlider::DestroyMarker()
{
    CKTSDPlaceMarkerWnd* marker = m_pDragMarker;
    // The member is cleared before the window goes, so nothing that runs during the destruction
    // finds a marker on its way out.
    m_pDragMarker = nullptr;
    if (marker != nullptr && marker->GetSafeHwnd() != nullptr) marker->DestroyWindow();  // deletes itself
}

// Applies a finished drag: the manager resizes the panes on both sides, then the layout is
// adjusted and the slider takes its new place. The offset is in screen pixels, and only the part
// across the slider counts.
void CKTSlider::MoveSlider(CSize offset)
{
    CWnd* parent = GetParent();
    if (parent == nullptr) return;
    CRect rect;
    GetWindowRect(rect);
    parent->ScreenToClient(rect);
    if ((m_dwSliderStyle & kVertical) != 0) {
        // In a right-to-left parent client x grows leftwards, so a screen offset of 97 becomes
        // -97.
        const BOOL mirrored = (parent->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
        rect.OffsetRect(mirrored ? -offset.cx : offset.cx, 0);
    } else if ((m_dwSliderStyle & kHorizontal) != 0) {
        rect.OffsetRect(0, offset.cy);
    } else {
        return;
    }
    if (m_pContainerManager != nullptr) {
        const BOOL vertical = (m_dwSliderStyle & kVertical) != 0;
        const BOOL mirrored = (parent->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
        const int signedOffset = vertical ? (mirrored ? -offset.cx : offset.cx) : offset.cy;
        // Moving the panes can run code that destroys the slider, and with it this object. The
        // weak reference tells, so that no member is used afterwards.
        const CWeakWnd self(this);
        HDWP batch = ::BeginDeferWindowPos(50);
        m_pContainerManager->OnSliderMove(this, signedOffset, batch);
        if (batch != nullptr) ::EndDeferWindowPos(batch);
        if (!self) return;
    }
    AdjustDockingLayout();
    SetWindowPosDeferred(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE,
                         nullptr);
}

// ---- Layout ------------------------------------------------------------------------------------

HDWP CKTSlider::RepositionBars(CRect rect, HDWP batch)
{
    // Divides the rectangle between the slider's strip and its group. The strip lies on the side
    // facing away from the docked edge: aligned left with a rectangle from 0 to 206 and a
    // thickness of 6, the group gets 0 to 200 and the strip 200 to 206.
    const int t = m_nWidth;
    CRect strip = rect;
    CRect group = rect;
    switch (GetCurrentAlignment()) {
    case kBarAlignLeft:
        strip.left = rect.right - t;
        group.right = strip.left;
        break;
    case kBarAlignTop:
        strip.top = rect.bottom - t;
        group.bottom = strip.top;
        break;
    case kBarAlignRight:
        strip.right = rect.left + t;
        group.left = strip.right;
        break;
    case kBarAlignBottom:
        strip.bottom = rect.top + t;
        group.top = strip.bottom;
        break;
    // With no such alignment the strip and the group both keep the whole rectangle.
    default:
        break;
    }
    // The rectangles come in screen coordinates, while child windows are placed in their parent's
    // client coordinates.
    if (CWnd* parent = GetParent()) {
        parent->ScreenToClient(strip);
        parent->ScreenToClient(group);
    }
    // The handle returned must replace the one passed in, since deferring a window may move the
    // batch to a new handle.
    batch = MoveWindowTo(strip, TRUE, batch);
    // Only a default slider lays out the group; for others just the strip moves.
    if (m_pContainerManager != nullptr && m_bDefaultSlider) batch = m_pContainerManager->ResizeBarContainers(group, batch);
    return batch;
}

// ---- Messages ----------------------------------------------------------------------------------

BOOL CKTSlider::OnSetCursor(CWnd* window, UINT hitTest, UINT message)
{
    if (hitTest != HTCLIENT) return CKTBaseControlBar::OnSetCursor(window, hitTest, message);
    if ((m_dwSliderStyle & kKeptStyle) != 0)
        ::SetCursor(globalUtils.GetSplitterCursor(IsHorizontal(), GetSafeHwnd()));
    // TRUE ends the handling of the message, so the cursor set above is not replaced by the class
    // cursor.
    return TRUE;
}

void CKTSlider::OnDestroy()
{
    // A slider destroyed in the middle of a drag would otherwise leave its marker on the screen.
    DestroyMarker();
    CKTBaseControlBar::OnDestroy();
}

// DoPaint asks for the current visual manager each time, so the slider has nothing to refresh and
// just passes the message to its panes.
LRESULT CKTSlider::OnChangeVisualManager(WPARAM wParam, LPARAM lParam)
{
    if (m_pContainerManager == nullptr) return 0;
    const std::vector<CKTDockingControlBar*> panes = m_pContainerManager->Panes();  // a pane may leave meanwhile
    for (CKTDockingControlBar* pane : panes) {
        if (pane != nullptr && ::IsWindow(pane->GetSafeHwnd()))
            pane->SendMessage(VIVI_CHANGEVISUALMANAGER, wParam, lParam);
    }
    return 0;
}

void CKTSlider::PostNcDestroy()
{
    CKTBarContainerManager* manager = m_pContainerManager;
    // Detached before the manager is deleted or told, so that calls coming back to this slider
    // during that time find no manager.
    m_pContainerManager = nullptr;
    if (manager != nullptr) {
        // The manager belongs to the default slider it names; another slider merely takes itself
        // off the manager's list.
        if (m_bDefaultSlider && manager->GetDefaultSlider() == this) {
            delete manager;
        } else {
            manager->RemoveSlider(this);
        }
    }
    delete this;
}

// ---- Archive -----------------------------------------------------------------------------------

void CKTSlider::Serialize(CArchive& archive)
{
    SerializeState(archive);
    if (archive.IsStoring()) {
        CRect rect;
        GetWindowRect(rect);
        if (CWnd* parent = GetParent()) parent->ScreenToClient(rect);
        // Twelve integers, read back below in the same order; a change to one list has to be made
        // in the other too. The position is in the parent's client coordinates, as CreateEx
        // expects it on loading.
        archive << m_nID << m_nStep << static_cast<int>(rect.left) << static_cast<int>(rect.top)
                << static_cast<int>(rect.right) << static_cast<int>(rect.bottom) << static_cast<int>(IsWindowVisible())
                << static_cast<int>(m_dwSliderStyle & kKeptStyle) << m_nWidth << static_cast<int>(m_bDefaultSlider)
                << m_nMinOffset << m_nMaxOffset;
        return;
    }
    int id = 0, step = 0, left = 0, top = 0, right = 0, bottom = 0, visible = 0, style = 0, width = 0, isDefault = 0,
        minOffset = 0, maxOffset = 0;
    archive >> id >> step >> left >> top >> right >> bottom >> visible >> style >> width >> isDefault >> minOffset >>
        maxOffset;
    // Only the orientation bits are taken, and a slider needs a thickness.
    const DWORD kept = static_cast<DWORD>(style) & kKeptStyle;
    // Exactly one orientation bit and a positive thickness are accepted. The width is only
    // checked: CreateEx works out the thickness in use from the rectangle.
    if (width <= 0 || kept == 0 || kept == kKeptStyle) AfxThrowArchiveException(CArchiveException::badSchema);
    m_nStep = step;
    // Set before CreateEx, which reads this flag to decide whether the slider gets a container
    // manager.
    m_bDefaultSlider = isDefault != 0;
    // The loaded offsets go through the same clamping as those of a drag, so extreme values from
    // an archive cannot overflow a coordinate.
    SetOffsetLimits(minOffset, maxOffset);
    const CRect rect = KTDocking::BoundedRect(CRect(left, top, right, bottom));
    // The rectangle, once bounded, must still have some thickness across the slider's orientation.
    if ((kept == kVertical ? rect.Width() : rect.Height()) <= 0)
        AfxThrowArchiveException(CArchiveException::badSchema);
    // The saved visibility is turned back into a window style, so the slider appears, or stays
    // hidden, right from its creation.
    const DWORD windowStyle = kept | (visible != 0 ? WS_VISIBLE : 0);
    if (!CreateEx(0, windowStyle, rect, m_pOwner, static_cast<UINT>(id)))
        AfxThrowArchiveException(CArchiveException::genericException);
}
