/*
 * Implements the common ground of objects drawn inside a window they do not own: position, scale,
 * DPI, repaint requests and an array of data objects that carry their values. Changes mark the
 * object dirty and, if asked, go through Redraw, which paints in the owner window; without an
 * owner window the repaint calls do nothing visible. The object owns its data objects and deletes
 * them with itself. Array slots may be null, so code that reads them has to check.
 */
#include "toolkit/visual/KTBaseVisualObject.h"

#include <cmath>

#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGesture.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/visual/KTVisualContainer.h"
#include "toolkit/visual/KTVisualMessages.h"
#include "toolkit/visual/KTVisualHelpers.h"
#include "toolkit/visual/KTVisualQueries.h"

IMPLEMENT_DYNAMIC(CKTBaseVisualObject, CKTBaseAccessibleObject)

namespace {

// Neither side of zero length: the rule of "empty" for what is drawn and redrawn.

RECT ToRect(const CKTRect& rect)
{
    // The casts cut fractions towards zero, so 10.6 to 50.9 becomes 10 to 50. Redraw widens its
    // area beforehand, which covers the lost part of a pixel.
    return RECT{static_cast<LONG>(rect.left), static_cast<LONG>(rect.top), static_cast<LONG>(rect.right),
                static_cast<LONG>(rect.bottom)};
}

}  // namespace

CKTBaseVisualObject::CKTBaseVisualObject() : m_nDPI(globalUtils.GetSystemDpi())
{
    m_mapHandles.InitHashTable(17);
}

CKTBaseVisualObject::CKTBaseVisualObject(CKTVisualContainer* container) : CKTBaseVisualObject()
{
    if (container != nullptr) container->Add(this, TRUE);
}

CKTBaseVisualObject::~CKTBaseVisualObject()
{
    DeleteAllDataObjects();
}

HWND CKTBaseVisualObject::GetOwnerHwnd() const
{
    return m_pWndOwner != nullptr ? m_pWndOwner->GetSafeHwnd() : nullptr;
}

int CKTBaseVisualObject::GetOwnerDpi() const
{
    const HWND owner = GetOwnerHwnd();
    return owner != nullptr ? globalUtils.GetWindowDpi(owner) : m_nDPI;
}

// The hook runs before m_nDPI and m_pWndOwner change, so during OnDpiChanged the object still
// shows its old DPI and owner while the argument carries the new DPI. A window without a handle
// yet leaves the DPI alone. The previous owner is returned, not destroyed, and setting the same
// window again still marks the object dirty.
CWnd* CKTBaseVisualObject::SetOwnerWnd(CWnd* wnd, BOOL redraw)
{
    m_bIsDirty = TRUE;
    CWnd* previous = m_pWndOwner;
    if (wnd == m_pWndOwner) return previous;
    if (wnd != nullptr && wnd->GetSafeHwnd() != nullptr) {
        const int dpi = globalUtils.GetWindowDpi(wnd->GetSafeHwnd());
        if (dpi != m_nDPI) {
            OnDpiChanged(static_cast<UINT>(dpi));
            m_nDPI = dpi;
        }
    }
    m_pWndOwner = wnd;
    if (redraw) Redraw();
    return previous;
}

void CKTBaseVisualObject::SetRect(const CKTRect& rect, BOOL redraw)
{
    const CKTRect old = m_rect;
    if (!(rect == m_rect)) {
        m_rect = rect;
        // A new rectangle set from outside a rescale makes the remembered unscaled one stale, so
        // it gets the marker value that HasUnscaledRect tests for. At ratio 1 x 1 it is left as it
        // is.
        if (!m_bIsRescaling && !(m_sizeScaleRatio == CKTSize(1.0, 1.0))) m_rectUnscaled = CKTRect(-1.0, 0.0, -1.0, 0.0);
        OnRectChanged(old, redraw);
        SetDirty(TRUE, FALSE);
    }
    if (m_bIsSelected) SetSelected(TRUE);
    if (redraw) {
        // After a move the old place has to be repainted too, or the former picture would stay
        // there.
        if (KTVisualHasArea(old) && !(old == m_rect)) RedrawRect(old);
        Redraw();
    }
}

BOOL CKTBaseVisualObject::HasUnscaledRect() const
{
    return !(m_rectUnscaled == CKTRect(-1.0, 0.0, -1.0, 0.0));
}

BOOL CKTBaseVisualObject::RestoreUnscaledRect()
{
    if (!HasUnscaledRect()) return FALSE;
    // The argument refers to the very member that SetRect may overwrite with the marker. This
    // works because SetRect copies it into m_rect first and does not read it again; keep that
    // order. Once the marker is set, a second call returns FALSE.
    SetRect(m_rectUnscaled, FALSE);
    return TRUE;
}

BOOL CKTBaseVisualObject::SetValue(double value, int index, UINT animationTime, BOOL redraw)
{
    CKTVisualDataObject* data = GetDataObject(index);
    if (data == nullptr) return FALSE;
    data->StopAnimation(FALSE);
    const double range = GetAnimationRange(index);
    SetDirty(TRUE, FALSE);
    // The start value must be read before SetValue replaces it, since the animation runs from the
    // old value to the new.
    const double previous = data->GetValue();
    data->SetValue(value);
    if (animationTime != 0 && range != 0.0) {
        // The duration grows with the range: an animationTime of 100 gives 0.5 for a range of 50
        // and 1.0 for a range of 100. If the animation does not start, the new value is already
        // stored and only the redraw is left to do.
        const double seconds = animationTime * 0.0001 * range;
        if (!data->StartAnimation(previous, value, seconds, m_nAnimationTransition, nullptr) && redraw) Redraw();
        return TRUE;
    }
    if (redraw) Redraw();
    return TRUE;
}

void CKTBaseVisualObject::SetDirty(BOOL dirty, BOOL redraw)
{
    m_bIsDirty = dirty;
    if (dirty && redraw) Redraw();
}

BOOL CKTBaseVisualObject::SelectColorTheme(int, BOOL)
{
    return FALSE;
}

int CKTBaseVisualObject::AddColorTheme(int)
{
    return -1;
}

BOOL CKTBaseVisualObject::RemoveColorTheme(int)
{
    return TRUE;
}

// Requests are counted even when redrawing is off or there is no window. A layered window is first
// offered to the visual queries, and the normal path follows only if they decline. The area moves
// by the scroll offset and grows by 2 on each side: 100 to 150 scrolled by 30 becomes 68 to 122.
// RDW_UPDATENOW paints before the call returns.
void CKTBaseVisualObject::Redraw()
{
    ++m_nRedrawRequests;
    const HWND owner = GetOwnerHwnd();
    if (!m_bRedrawAllowed || owner == nullptr) return;
    if ((::GetWindowLongA(owner, GWL_EXSTYLE) & WS_EX_LAYERED) != 0 && KTGetVisualQueries().RedrawLayeredHost(owner))
        return;
    CKTRect area = m_rect;
    area.Offset(-m_ptScrollOffset.x, -m_ptScrollOffset.y);
    area.Inflate(2.0, 2.0);
    const RECT rect = ToRect(area);
    ::RedrawWindow(owner, &rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
}

void CKTBaseVisualObject::RedrawRect(const CKTRect& area)
{
    const HWND owner = GetOwnerHwnd();
    if (!KTVisualHasArea(area) || owner == nullptr || !m_bRedrawAllowed) return;
    const RECT rect = ToRect(area);
    ::RedrawWindow(owner, &rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
}

// The message is queued, so unlike Redraw this returns before anything is painted. staleCache is
// handed to the window unchanged.
void CKTBaseVisualObject::PostRedraw(WPARAM staleCache)
{
    const HWND owner = GetOwnerHwnd();
    if (owner == nullptr || !KTVisualHasArea(m_rect)) return;
    ::PostMessage(owner, VIVI_POSTREDRAW, staleCache, 0);
}

void CKTBaseVisualObject::Invalidate()
{
    InvalidateRect(m_rect);
}

// Only adds to the window's update region; painting waits for the next WM_PAINT, which
// UpdateOwnerWnd can bring forward.
void CKTBaseVisualObject::InvalidateRect(const CKTRect& area)
{
    const HWND owner = GetOwnerHwnd();
    if (!KTVisualHasArea(area) || owner == nullptr) return;
    const RECT rect = ToRect(area);
    ::InvalidateRect(owner, &rect, TRUE);
}

void CKTBaseVisualObject::UpdateOwnerWnd()
{
    if (const HWND owner = GetOwnerHwnd()) ::UpdateWindow(owner);
}

void CKTBaseVisualObject::CopyFrom(const CKTBaseVisualObject& source)
{
    // Copying onto itself would delete the data objects before they could be copied.
    if (&source == this) return;
    m_bIsDirty = TRUE;
    m_bIsSelected = FALSE;
    m_bIsMouseOver = FALSE;
    m_bIsRescaling = FALSE;
    m_nID = source.m_nID;
    m_bIsInteractive = source.m_bIsInteractive;
    m_tag = source.m_tag;
    m_nAnimationTransition = source.m_nAnimationTransition;
    m_bIsVisible = source.m_bIsVisible;
    // Assigned directly rather than through SetRect, so no OnRectChanged and no redraw happen
    // here. The owner window and container stay those of this object.
    m_rect = source.m_rect;
    m_bIsAutoDestroy = source.m_bIsAutoDestroy;
    m_bIsImageCache = source.m_bIsImageCache;
    m_uiEditFlags = source.m_uiEditFlags;
    m_sizeScaleRatio = source.m_sizeScaleRatio;
    m_rectUnscaled = source.m_rectUnscaled;
    m_nColorTheme = source.m_nColorTheme;
    m_nDPI = source.m_nDPI;
    DeleteAllDataObjects();
    for (INT_PTR i = 0; i < source.m_arData.GetSize(); ++i)
        if (const CKTVisualDataObject* data = source.m_arData[i]) AddData(data->CreateCopy());
}

BOOL CKTBaseVisualObject::SetCursorForHit(const CKTPoint& point)
{
    LPCTSTR cursor = nullptr;
    switch (HitTest(point)) {
    case kHitMove: cursor = IDC_SIZEALL; break;
    case kHitLeft:
    case kHitRight: cursor = IDC_SIZEWE; break;
    case kHitTop:
    case kHitBottom: cursor = IDC_SIZENS; break;
    case kHitTopLeft:
    case kHitBottomRight: cursor = IDC_SIZENWSE; break;
    case kHitTopRight:
    case kHitBottomLeft: cursor = IDC_SIZENESW; break;
    // The cursor is left untouched, and FALSE tells the caller that it may choose one.
    default: return FALSE;
    }
    ::SetCursor(::LoadCursor(nullptr, cursor));
    return TRUE;
}

void CKTBaseVisualObject::OnScaleRatioChanged(const CKTSize&)
{
}

void CKTBaseVisualObject::SetScaleRatio(const CKTSize& ratio)
{
    if (ratio == m_sizeScaleRatio) return;
    const CKTSize old = m_sizeScaleRatio;
    m_sizeScaleRatio = ratio;
    OnScaleRatioChanged(old);
    SetDirty();
}

// Each data object gets the hook before its own DPI is replaced. m_nDPI is not stored here;
// SetOwnerWnd does that after the call, and other callers must see to it themselves.
void CKTBaseVisualObject::OnDpiChanged(UINT dpi)
{
    for (INT_PTR i = 0; i < m_arData.GetSize(); ++i) {
        if (m_arData[i] == nullptr) continue;
        m_arData[i]->OnDpiChanged(dpi);
        m_arData[i]->SetDPI(static_cast<int>(dpi));
    }
}

// Takes ownership even on failure: with the array full the object is deleted and -1 returned, so
// the caller must not touch it afterwards.
int CKTBaseVisualObject::AddData(CKTVisualDataObject* data)
{
    if (data == nullptr || m_arData.GetSize() >= kMaxDataObjects) {
        delete data;
        return -1;
    }
    data->SetParentVisual(this);
    return static_cast<int>(m_arData.Add(data));
}

double CKTBaseVisualObject::GetValue(int index) const
{
    const CKTVisualDataObject* data = GetDataObject(index);
    return data != nullptr ? data->GetValue() : 0.0;
}

BOOL CKTBaseVisualObject::IsContainerInEditMode() const
{
    return m_pContainer != nullptr && m_pContainer->IsEditMode();
}

void CKTBaseVisualObject::UpdateGestureConfig()
{
    const HWND owner = GetOwnerHwnd();
    if (owner == nullptr) return;
    CKTGestureConfig config;
    if (GetGestureConfig(config)) KTGetGestureManager().ApplyGestureConfig(owner, config, FALSE);
}

void CKTBaseVisualObject::SetFillBrush(const CKTBrush& brush, BOOL redraw)
{
    m_brFill.CopyFrom(brush);
    SetDirty(TRUE, redraw);
}

void CKTBaseVisualObject::SetClickAndHoldEvent(const CKTRect& rect, UINT id)
{
    m_rectClickAndHold = rect;
    m_nClickAndHoldID = id;
}

int CKTBaseVisualObject::ScaleForDpi(int value) const
{
    if (!globalData.IsPerMonitorDpiAware()) return value;
    return CKTGlobalUtils::ScaleIntBetweenDpis(value, kDefaultDpi, GetOwnerDpi());
}

double CKTBaseVisualObject::ScaleForDpi(double value) const
{
    if (!globalData.IsPerMonitorDpiAware()) return value;
    return CKTGlobalUtils::ScaleDoubleBetweenDpis(value, kDefaultDpi, GetOwnerDpi());
}

CKTVisualDataObject* CKTBaseVisualObject::GetDataObject(int index) const
{
    if (index < 0 || index >= m_arData.GetSize()) return nullptr;
    return m_arData[index];
}

// An index past the end grows the array with null slots: index 3 in an array of one leaves 1 and 2
// empty. When FALSE is returned the object still belongs to the caller, unlike in AddData.
BOOL CKTBaseVisualObject::SetDataObjectAt(int index, CKTVisualDataObject* object)
{
    if (index < 0 || index >= kMaxDataObjects) return FALSE;
    m_arData.SetAtGrow(index, object);
    if (object != nullptr) object->SetParentVisual(this);
    return TRUE;
}

// With removeSlot the later objects move down one index; without it the slot stays as null and
// their indexes hold.
void CKTBaseVisualObject::DeleteDataObjectAt(int index, BOOL removeSlot)
{
    if (index < 0 || index >= m_arData.GetSize()) return;
    delete m_arData[index];
    if (removeSlot)
        m_arData.RemoveAt(index);
    else
        m_arData[index] = nullptr;
}

void CKTBaseVisualObject::DeleteAllDataObjects()
{
    for (INT_PTR i = 0; i < m_arData.GetSize(); ++i) delete m_arData[i];
    m_arData.RemoveAll();
}
