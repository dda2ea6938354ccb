/*
 * Paints a lamp in the colours of its current visual state and keeps those colours in step with
 * the base gauge's state list. Methods that change the states work on both lists, so that one
 * index means the same state in each. m_Colors holds the colours in use and m_ColorsBlink a
 * lighter copy derived from them; OnDraw picks one of the two by the flash phase. Code that
 * replaces m_Colors has to refresh the copy afterwards, or the lamp flashes in stale colours.
 */
#include "toolkit/gauges/KTColorIndicatorImpl.h"

#include <algorithm>
#include <cmath>

#include "toolkit/core/KTAccessibility.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTGraphicsManager.h"

IMPLEMENT_DYNCREATE(CKTColorIndicatorImpl, CKTStaticGaugeImpl)

namespace {

constexpr LONG kRoleIndicator = 39;

}  // namespace

CKTColorIndicatorImpl::CKTColorIndicatorImpl(BOOL scaleDefaultSize) : m_bScaleDefaultSize(scaleDefaultSize)
{
    m_states.SetOwner(this);
    UpdateBlinkColors();
}

// Starts from a fresh copy, so repeated calls do not lighten the colours further. Whoever edits
// the lamp through GetLampColors must call this too, since the returned reference reports no
// change.
void CKTColorIndicatorImpl::UpdateBlinkColors()
{
    m_ColorsBlink = m_Colors;
    m_ColorsBlink.m_brFill.MakeLighter(kBlinkLighter);
    m_ColorsBlink.m_brOutline.MakeLighter(kBlinkLighter);
}

BOOL CKTColorIndicatorImpl::GetStateColors(int state, CKTColorIndicatorColors& colors) const
{
    if (!m_states.IsValid(state)) return FALSE;
    colors = m_states.GetAt(state);
    return TRUE;
}

// ---- visual states: the base's list and the lamp's, index-aligned ----

BOOL CKTColorIndicatorImpl::SelectColorTheme(int index, BOOL redraw)
{
    if (!m_states.IsValid(index)) return FALSE;
    if (!m_states.Select(index, m_Colors)) return FALSE;
    // The base is told not to redraw, so that the one redraw comes after the blink colours match
    // the new state.
    CKTStaticGaugeImpl::SelectColorTheme(index, FALSE);
    UpdateBlinkColors();
    if (redraw) Redraw();
    return TRUE;
}

int CKTColorIndicatorImpl::AddColorTheme(int baseTheme)
{
    CKTStaticGaugeImpl::AddColorTheme(baseTheme);
    // The caller gets the index from the lamp's list; the base's result is dropped, which relies
    // on both lists having the same length.
    return m_states.Add(baseTheme, m_Colors);
}

BOOL CKTColorIndicatorImpl::RemoveColorTheme(int index)
{
    // The lamp's list goes first: if it refuses the index, the base's list stays untouched and the
    // two remain aligned.
    if (!m_states.Remove(index)) return FALSE;
    return CKTStaticGaugeImpl::RemoveColorTheme(index);
}

void CKTColorIndicatorImpl::UpdateColorTheme()
{
    CKTStaticGaugeImpl::UpdateColorTheme();
    m_states.Store(m_Colors);
}

void CKTColorIndicatorImpl::SetColorThemeCount(int count)
{
    if (count <= 0 || count == m_states.GetCount()) return;
    CKTStaticGaugeImpl::SetColorThemeCount(count);
    m_states.SetCount(count, m_Colors);
}

void CKTColorIndicatorImpl::SetOpacity(double opacity, BOOL redraw)
{
    if (opacity != m_dblOpacity) CKTStaticGaugeImpl::SetOpacity(opacity, FALSE);
    // Set even when the base already has this opacity, because the lamp's brushes can be replaced
    // separately and may carry another one.
    m_Colors.m_brFill.SetOpacity(opacity);
    m_Colors.m_brOutline.SetOpacity(opacity);
    m_ColorsBlink.m_brFill.SetOpacity(opacity);
    m_ColorsBlink.m_brOutline.SetOpacity(opacity);
    if (redraw) Redraw();
}

// The state list and the stretch flag are copied too, so that the lamp's
// states stay aligned with the base's copied list.
void CKTColorIndicatorImpl::CopyFrom(const CKTBaseVisualObject& source)
{
    CKTStaticGaugeImpl::CopyFrom(source);
    const auto* other = dynamic_cast<const CKTColorIndicatorImpl*>(&source);
    // A source of another gauge type passes on only what the base copies; the lamp keeps its own
    // colours and states.
    if (other == nullptr || other == this) return;
    m_Colors = other->m_Colors;
    m_nStyle = other->m_nStyle;
    m_bScaleDefaultSize = other->m_bScaleDefaultSize;
    m_bStretched = other->m_bStretched;
    m_states.CopyFrom(other->m_states);
    UpdateBlinkColors();
}

CKTSize CKTColorIndicatorImpl::GetDefaultSize()
{
    const double cx = 15.0 * m_sizeScaleRatio.cx;
    const double cy = 15.0 * m_sizeScaleRatio.cy;
    if (!m_bScaleDefaultSize) return CKTSize(cx, cy);
    // Fractions are cut before the window scaling: a ratio of 1.5 gives 22.5, which goes in as 22.
    const CSize scaled = globalUtils.ScaleSizeForWindow(
        CSize(static_cast<int>(std::trunc(cx)), static_cast<int>(std::trunc(cy))), GetOwnerHwnd());
    return CKTSize(scaled.cx, scaled.cy);
}

// Centres the square on the longer side: a rectangle 40 wide and 20 high at the origin gives a
// lamp from 10 to 30 across and 0 to 20 down.
CKTRect CKTColorIndicatorImpl::GetLampRect(const CKTRect& rect) const
{
    if (m_bStretched) return rect;
    const double side = std::min(rect.Width(), rect.Height());
    const double left = rect.left + (rect.Width() - side) / 2.0;
    const double top = rect.top + (rect.Height() - side) / 2.0;
    return CKTRect(left, left + side, top, top + side);
}

void CKTColorIndicatorImpl::OnDraw(CKTGraphicsManager* gm, const CKTRect&, DWORD flags)
{
    if (gm == nullptr || !m_bIsVisible || m_rect.Width() == 0.0 || m_rect.Height() == 0.0 || !DrawsInPass(flags))
        return;
    CKTRect rect = m_rect;
    // Only the local copy is shifted by the scroll offset, so m_rect keeps its position and
    // repeated draws do not drift.
    if (m_bIsSubGauge) rect.Offset(-m_ptScrollOffset.x, -m_ptScrollOffset.y);
    gm->FillRectangle(rect, m_brFill);
    const CKTRect lamp = GetLampRect(rect);
    const double width = (m_sizeScaleRatio.cx + m_sizeScaleRatio.cy) / 2.0;
    const CKTColorIndicatorColors& colors = m_bFlashOn ? m_ColorsBlink : m_Colors;
    const BOOL gdi = gm->GetBackEndType() == CKTGraphicsManager::kGdi;
    if (m_nStyle != kEllipse) {
        const double radius = width * GetCornerRadius();
        if (radius > 0.0) {
            gm->FillRoundedRectangle(CKTRoundedRect{lamp, radius, radius}, colors.m_brFill);
            gm->DrawRoundedRectangle(CKTRoundedRect{lamp, radius, radius}, colors.m_brOutline, width);
        } else {
            gm->FillRectangle(lamp, colors.m_brFill);
            gm->DrawRectangle(lamp, colors.m_brOutline, width);
        }
        if (gdi) {
            CKTRect inner = lamp;
            inner.Inflate(-m_sizeScaleRatio.cx, -m_sizeScaleRatio.cy);
            gm->DrawRectangle(inner, colors.m_brOutline, width);
        }
    } else {
        CKTEllipse ellipse;
        ellipse.centre = lamp.CenterPoint();
        ellipse.radiusX = lamp.Width() / 2.0;
        ellipse.radiusY = lamp.Height() / 2.0;
        // The ellipse is filled as a rectangle clipped to its shape. The clip must be released
        // before the outline is drawn, or the half of the stroke outside the ellipse would be cut
        // off.
        gm->SetClipEllipse(ellipse, CKTGraphicsManager::kReplace);
        gm->FillRectangle(lamp, colors.m_brFill);
        gm->ReleaseClipArea();
        gm->DrawEllipse(ellipse, colors.m_brOutline, width);
        if (gdi) {
            ellipse.radiusX -= 1.0;
            ellipse.radiusY -= 1.0;
            gm->DrawEllipse(ellipse, colors.m_brOutline, width);
        }
    }
    gm->DrawRectangle(rect, m_brOutline, width);
    SetDirty(FALSE, FALSE);
}

HRESULT CKTColorIndicatorImpl::get_accValue(VARIANT child, BSTR* value)
{
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return S_FALSE;
    if (value == nullptr) return E_INVALIDARG;
    return KTAccessibleText(m_Colors.m_brFill.GetColor().ToString(), value);
}

HRESULT CKTColorIndicatorImpl::get_accRole(VARIANT child, VARIANT* role)
{
    // The base checks the child and fills in the role first; its answer is replaced only on
    // success, so its error codes pass through unchanged.
    const HRESULT result = CKTStaticGaugeImpl::get_accRole(child, role);
    if (SUCCEEDED(result) && role != nullptr) {
        role->vt = VT_I4;
        role->lVal = kRoleIndicator;
    }
    return result;
}
