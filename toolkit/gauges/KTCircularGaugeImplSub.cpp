// The circular gauge's sub-gauges (placed around the cap, kept in step with
// the host, drawn in its layers, offered its input first), its colour
// themes, which every part and sub-gauge follows, and its accessibility.
#include <algorithm>
#include <cmath>

#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalDataDpi.h"
#include "toolkit/gauges/KTCircularGaugeImpl.h"

namespace {

constexpr LONG kRoleDial = 49;

}  // namespace

// An index out of range gives nullptr rather than failing; get_accChild relies on this for child
// numbers it does not know.
CKTGaugeImpl* CKTCircularGaugeImpl::GetSubGauge(int index) const
{
    return index >= 0 && index < m_arSubGauges.GetSize() ? m_arSubGauges[index] : nullptr;
}

// Refuses the host itself, any gauge that hosts it (directly or further up)
// and a gauge that some host holds already: the hosts' fan-out would
// otherwise run in a circle.
BOOL CKTCircularGaugeImpl::AddSubGauge(CKTGaugeImpl* gauge, int position, const CKTSize& size,
                                       const CKTPoint& offset, BOOL autoDestroy)
{
    if (gauge == nullptr || gauge == this || gauge->GetSubGaugeHost() != nullptr) return FALSE;
    // Walks up from this gauge to the outermost host. Finding the new gauge on the way means that
    // adding it would close a loop.
    for (const CKTGaugeImpl* host = m_pSubGaugeHost; host != nullptr; host = host->GetSubGaugeHost())
        if (host == gauge) return FALSE;
    gauge->SetSubGaugePosition(position);
    gauge->SetSubGaugeOffset(offset);
    gauge->SetAutoDestroy(autoDestroy);
    // The sub-gauge is painted inside the host's layers and so ends up in the host's cached image;
    // it keeps none of its own.
    gauge->SetImageCache(FALSE);
    gauge->SetOwnerWnd(m_pWndOwner, FALSE);
    gauge->SetParentContainer(m_pContainer);
    m_arSubGauges.Add(gauge);
    gauge->SetSubGaugeHost(this);
    // The theme count must be set before the selection, because SelectColorTheme refuses an index
    // beyond the themes a gauge has.
    gauge->SetColorThemeCount(GetColorThemesCount());
    gauge->SelectColorTheme(m_nColorTheme, FALSE);
    CKTSize placed = size;
    // The size is taken to be in the sub-gauge's own DPI. A width of 100 at 96 DPI becomes 150 on
    // a host at 144, and the test for a positive DPI guards the division.
    if (gauge->GetDPI() != m_nDPI && gauge->GetDPI() > 0) {
        placed.cx *= static_cast<double>(m_nDPI) / gauge->GetDPI();
        placed.cy *= static_cast<double>(m_nDPI) / gauge->GetDPI();
    }
    // A top left corner of (-1, -1) marks a gauge not yet placed, with the wanted size kept as
    // width and height. RecalcLayout looks for this mark and computes the real position. The
    // rectangle's arguments are left, right, top, bottom.
    gauge->SetRect(CKTRect(-1, placed.cx - 1, -1, placed.cy - 1), FALSE);
    if (!(gauge->GetScaleRatio() == m_sizeScaleRatio)) {
        const CKTSize old = gauge->GetScaleRatio();
        // The new ratio is stored before the notification, which gets the old one as its argument.
        // For the DPI below the order is reversed: the gauge still holds its old DPI while
        // OnDpiChanged runs.
        gauge->SetScaleRatio(m_sizeScaleRatio);
        gauge->OnScaleRatioChanged(old);
    }
    if (gauge->GetDPI() != m_nDPI) {
        gauge->OnDpiChanged(static_cast<UINT>(m_nDPI));
        gauge->SetDPI(m_nDPI);
    }
    gauge->SetSubGauge(TRUE);
    return TRUE;
}

// Only detaches the gauge and never deletes it, even when it is marked for automatic destruction.
// Once detached it can be added to a host again.
BOOL CKTCircularGaugeImpl::RemoveSubGauge(CKTGaugeImpl* gauge)
{
    for (INT_PTR i = 0; i < m_arSubGauges.GetSize(); ++i) {
        if (m_arSubGauges[i] != gauge) continue;
        m_arSubGauges.RemoveAt(i);
        gauge->SetSubGaugeHost(nullptr);
        gauge->SetSubGauge(FALSE);
        return TRUE;
    }
    return FALSE;
}

void CKTCircularGaugeImpl::RemoveAllSubGauges()
{
    while (m_arSubGauges.GetSize() > 0) {
        // Taken from the end, so no entries have to move up. Each gauge is detached before it may
        // be deleted; those without automatic destruction stay alive and remain the caller's to
        // free.
        CKTGaugeImpl* gauge = m_arSubGauges[m_arSubGauges.GetSize() - 1];
        RemoveSubGauge(gauge);
        if (gauge->IsAutoDestroy()) delete gauge;
    }
}

void CKTCircularGaugeImpl::LayoutSubGauge(CKTGraphicsManager*, CKTGaugeImpl* gauge, const CKTSize& size)
{
    if (gauge == nullptr) return;
    CKTSize wanted = size;
    // A size that is infinite or not a number is replaced by the gauge's default size. If that is
    // no better, the gauge keeps its present rectangle.
    if (!std::isfinite(wanted.cx) || !std::isfinite(wanted.cy)) wanted = gauge->GetDefaultSize();
    if (!std::isfinite(wanted.cx) || !std::isfinite(wanted.cy)) return;
    CKTRect square = GetDialSquare();
    // Sub-gauge rectangles are stored with the scroll offset added, and DrawDynamicLayer takes it
    // off again when painting.
    square.Offset(m_ptScrollOffset.x, m_ptScrollOffset.y);
    CKTPoint centre = square.CenterPoint();
    const double ratio = GetAverageRatio();
    const double frame = GetFrameSize() * ratio;
    const double cap = GetCapSize() * ratio / 2.0;
    switch (gauge->GetSubGaugePosition()) {
    // Centres the gauge halfway between the frame's inner edge and the cap. With top 0, frame 10,
    // dial centre 100 and cap 10 the free stretch runs from 10 to 90, so centre.y becomes 50. The
    // other three sides work alike, and any other position stays at the dial's centre.
    case kSubTop: centre.y = (frame + square.top) + ((centre.y - (frame + square.top)) - cap) / 2.0; break;
    case kSubBottom:
        centre.y = (square.bottom - frame) - (((square.bottom - frame) - centre.y) - cap) / 2.0;
        break;
    case kSubLeft: centre.x = (frame + square.left) + ((centre.x - (frame + square.left)) - cap) / 2.0; break;
    case kSubRight: centre.x = (square.right - frame) - (((square.right - frame) - centre.x) - cap) / 2.0; break;
    default: break;
    }
    const CKTPoint& offset = gauge->GetSubGaugeOffsetScaled();
    const double left = centre.x - wanted.cx / 2.0 + offset.x;
    const double top = centre.y - wanted.cy / 2.0 + offset.y;
    gauge->SetRect(CKTRect(left, left + wanted.cx, top, top + wanted.cy), FALSE);
}

// Places the sub-gauges still carrying the (-1, -1) mark and reports whether any of them, at any
// depth, is dirty. OnDraw uses the answer to renew the cached image.
BOOL CKTCircularGaugeImpl::RecalcLayout(CKTGraphicsManager* gm)
{
    BOOL changed = FALSE;
    for (INT_PTR i = 0; i < m_arSubGauges.GetSize(); ++i) {
        CKTGaugeImpl* sub = m_arSubGauges[i];
        const CKTRect rect = sub->GetRect();
        if (rect.left == -1 && rect.top == -1) LayoutSubGauge(gm, sub, CKTSize(rect.Width(), rect.Height()));
        if (sub->IsDirty()) changed = TRUE;
        // Called even when changed is already TRUE, since nested sub-gauges need their layout in
        // any case.
        if (sub->RecalcLayout(gm)) changed = TRUE;
    }
    return changed;
}

// A sub-gauge counts as tracking while it holds both a scale and a pointer index of zero or more.
// This is how mouse moves, releases and cancels find the gauge that took the press.
CKTGaugeImpl* CKTCircularGaugeImpl::GetTrackingSubGauge() const
{
    for (INT_PTR i = 0; i < m_arSubGauges.GetSize(); ++i) {
        CKTGaugeImpl* sub = m_arSubGauges[i];
        if (sub->IsInteractiveGauge() && sub->GetTrackedScale() >= 0 && sub->GetTrackedPointer() >= 0) return sub;
    }
    return nullptr;
}

BOOL CKTCircularGaugeImpl::OnMouseDown(int button, const CKTPoint& point)
{
    // Only button 0 is offered to the sub-gauges. The first interactive one that accepts ends the
    // search, and the host handles the press when none does.
    if (button == 0) {
        for (INT_PTR i = 0; i < m_arSubGauges.GetSize(); ++i) {
            CKTGaugeImpl* sub = m_arSubGauges[i];
            if (sub->IsInteractiveGauge() && sub->OnMouseDown(button, point)) return TRUE;
        }
    }
    return CKTGaugeImpl::OnMouseDown(button, point);
}

void CKTCircularGaugeImpl::OnMouseUp(int button, const CKTPoint& point)
{
    // The release goes to the gauge being dragged wherever the cursor is now, so a drag that
    // leaves its rectangle still ends properly.
    CKTGaugeImpl* sub = button == 0 ? GetTrackingSubGauge() : nullptr;
    if (sub != nullptr)
        sub->OnMouseUp(button, point);
    else
        CKTGaugeImpl::OnMouseUp(button, point);
}

void CKTCircularGaugeImpl::OnMouseMove(const CKTPoint& point)
{
    if (CKTGaugeImpl* sub = GetTrackingSubGauge())
        sub->OnMouseMove(point);
    else
        CKTGaugeImpl::OnMouseMove(point);
}

void CKTCircularGaugeImpl::OnCancelMode()
{
    // Unlike moves and releases, a cancel reaches both: the tracking sub-gauge first, then the
    // host's own state.
    if (CKTGaugeImpl* sub = GetTrackingSubGauge()) sub->OnCancelMode();
    CKTGaugeImpl::OnCancelMode();
}

BOOL CKTCircularGaugeImpl::SetCursorForHit(const CKTPoint& point)
{
    for (INT_PTR i = 0; i < m_arSubGauges.GetSize(); ++i) {
        CKTGaugeImpl* sub = m_arSubGauges[i];
        if (sub->IsInteractiveGauge() && sub->SetCursorForHit(point)) return TRUE;
    }
    if (IsInteractiveGauge()) {
        CKTRect square = GetDialSquare();
        const double inset = 1.0 + (m_bShapeArea ? GetFrameSize() * GetAverageRatio() : 0.0);
        square.Inflate(-inset, -inset);
        // The hit area is the round dial, not its square. A square 202 wide without a shape area
        // gives a radius of 100, so the corners fall through to the base class.
        if (point.DistanceTo(square.CenterPoint()) <= square.Width() / 2.0) {
            ::SetCursor(GetHandCursor(globalData));
            return TRUE;
        }
    }
    return CKTGaugeImpl::SetCursorForHit(point);
}

// ---- colour themes ----

template <class Visit>
void CKTCircularGaugeImpl::ForEachThemedPart(Visit visit)
{
    // The visitor meets parts of several classes, so callers pass generic lambdas, and each class
    // must offer the theme method used. GetPointer may return nullptr; sub-gauges are not visited
    // here, and callers handle them separately.
    for (int i = 0; i < GetPointersCount(); ++i)
        if (CKTGaugeDataObject* pointer = GetPointer(i)) visit(*pointer);
    for (INT_PTR i = 0; i < m_arRanges.GetSize(); ++i) visit(*m_arRanges[i]);
    for (INT_PTR i = 0; i < m_arScales.GetSize(); ++i) visit(*m_arScales[i]);
    for (INT_PTR i = 0; i < m_arLevelBars.GetSize(); ++i) visit(*m_arLevelBars[i]);
}

BOOL CKTCircularGaugeImpl::SelectColorTheme(int index, BOOL redraw)
{
    if (index < 0 || index >= m_arColorThemes.GetSize()) return FALSE;
    if (index != m_nColorTheme) {
        // In edit mode the live colours go back into the theme being left, so edits survive the
        // switch. Outside it, changes not stored through UpdateColorTheme are lost when another
        // theme is loaded.
        if (IsContainerInEditMode() && m_nColorTheme >= 0 && m_nColorTheme < m_arColorThemes.GetSize())
            m_arColorThemes[m_nColorTheme] = m_Colors;
        m_Colors = m_arColorThemes[index];
        m_nColorTheme = index;
    }
    // Passed on even if the host already had this theme, which brings parts and sub-gauges added
    // since then into step.
    for (INT_PTR i = 0; i < m_arSubGauges.GetSize(); ++i) m_arSubGauges[i]->SelectColorTheme(index, FALSE);
    ForEachThemedPart([&](auto& part) { part.SetColorTheme(index); });
    SetDirty(TRUE, redraw);
    return TRUE;
}

int CKTCircularGaugeImpl::AddColorTheme(int baseTheme)
{
    // The first call turns the live colours into theme 0 before adding the copy, so a gauge
    // without themes ends up with two and the call returns 1.
    if (m_arColorThemes.GetSize() == 0) m_arColorThemes.Add(m_Colors);
    const int from = baseTheme >= 0 && baseTheme < m_arColorThemes.GetSize() ? baseTheme : 0;
    // Copied out before the Add, because growing the array may move its elements and leave a
    // reference into it dangling.
    const CKTCircularGaugeColors copy = m_arColorThemes[from];
    m_arColorThemes.Add(copy);
    for (INT_PTR i = 0; i < m_arSubGauges.GetSize(); ++i) m_arSubGauges[i]->AddColorTheme(baseTheme);
    ForEachThemedPart([&](auto& part) { part.AddColorTheme(baseTheme); });
    return static_cast<int>(m_arColorThemes.GetSize()) - 1;
}

BOOL CKTCircularGaugeImpl::RemoveColorTheme(int index)
{
    // The selected theme cannot be removed, as the live colours would then belong to no entry.
    if (index < 0 || index >= m_arColorThemes.GetSize() || index == m_nColorTheme) return FALSE;
    // Removing an earlier theme moves the selected one down a place: with theme 3 selected,
    // removing theme 1 makes it theme 2. The colours themselves stay the same.
    if (index < m_nColorTheme) --m_nColorTheme;
    m_arColorThemes.RemoveAt(index);
    for (INT_PTR i = 0; i < m_arSubGauges.GetSize(); ++i) m_arSubGauges[i]->RemoveColorTheme(index);
    ForEachThemedPart([&](auto& part) { part.RemoveColorTheme(index); });
    return TRUE;
}

void CKTCircularGaugeImpl::UpdateColorTheme()
{
    // Writes the live colours into the selected theme, the reverse of what SelectColorTheme does.
    // Without a valid selection the host stores nothing, but its sub-gauges and parts are still
    // told.
    if (m_nColorTheme >= 0 && m_nColorTheme < m_arColorThemes.GetSize()) m_arColorThemes[m_nColorTheme] = m_Colors;
    for (INT_PTR i = 0; i < m_arSubGauges.GetSize(); ++i) m_arSubGauges[i]->UpdateColorTheme();
    ForEachThemedPart([&](auto& part) { part.StoreColorTheme(); });
}

void CKTCircularGaugeImpl::SetColorThemeCount(int count)
{
    if (count <= 0 || count == m_arColorThemes.GetSize()) return;
    const INT_PTR previous = m_arColorThemes.GetSize();
    m_arColorThemes.SetSize(count);
    // Added entries start with the live colours: going from 1 theme to 3 fills entries 1 and 2. A
    // smaller count drops entries from the end.
    for (INT_PTR i = previous; i < count; ++i) m_arColorThemes[i] = m_Colors;
    for (INT_PTR i = 0; i < m_arSubGauges.GetSize(); ++i) m_arSubGauges[i]->SetColorThemeCount(count);
    ForEachThemedPart([&](auto& part) { part.SetColorThemesCount(count); });
}

// ---- accessibility ----

HRESULT CKTCircularGaugeImpl::get_accChildCount(long* count)
{
    if (count == nullptr) return E_INVALIDARG;
    *count = static_cast<long>(m_arSubGauges.GetSize());
    return S_OK;
}

HRESULT CKTCircularGaugeImpl::get_accChild(VARIANT child, IDispatch** object)
{
    if (object == nullptr) return E_INVALIDARG;
    *object = nullptr;
    // Without sub-gauges a numeric child is answered with S_FALSE, meaning no object of its own,
    // and any other kind of variant is an invalid argument.
    if (m_arSubGauges.GetSize() == 0) return child.vt == VT_I4 ? S_FALSE : E_INVALIDARG;
    if (child.vt != VT_I4) return E_INVALIDARG;
    // Child numbers start at 1 and array positions at 0. CHILDID_SELF is 0, so it becomes -1,
    // finds no sub-gauge and yields S_FALSE.
    CKTGaugeImpl* sub = GetSubGauge(child.lVal - 1);
    if (sub == nullptr) return S_FALSE;
    *object = sub->GetIDispatch(TRUE);
    return S_OK;
}

HRESULT CKTCircularGaugeImpl::get_accRole(VARIANT child, VARIANT* role)
{
    if (role == nullptr) return E_INVALIDARG;
    // Only the gauge itself is reported as a dial; questions about children go to the base class.
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return CKTGaugeImpl::get_accRole(child, role);
    role->vt = VT_I4;
    role->lVal = kRoleDial;
    return S_OK;
}

HRESULT CKTCircularGaugeImpl::accHitTest(long left, long top, VARIANT* child)
{
    if (child == nullptr) return E_INVALIDARG;
    POINT point{static_cast<LONG>(left), static_cast<LONG>(top)};
    // The point arrives in screen coordinates while the sub-gauge rectangles are relative to the
    // owner window. Without an owner window it is compared as it came.
    if (const HWND owner = GetOwnerHwnd()) ::ScreenToClient(owner, &point);
    for (INT_PTR i = 0; i < m_arSubGauges.GetSize(); ++i) {
        const CKTRect rect = m_arSubGauges[i]->GetRect();
        // Left and top edges belong to the rectangle, right and bottom do not, so a point on the
        // border of two touching gauges hits just one.
        if (point.x < rect.left || point.x >= rect.right || point.y < rect.top || point.y >= rect.bottom) continue;
        child->vt = VT_DISPATCH;
        child->pdispVal = m_arSubGauges[i]->GetIDispatch(TRUE);
        return S_OK;
    }
    // A point outside the sub-gauges is reported as the gauge itself, with no check that it lies
    // on the dial.
    child->vt = VT_I4;
    child->lVal = CHILDID_SELF;
    return S_OK;
}
