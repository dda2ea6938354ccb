/*
 * Implements the shared part of a gauge: checked pointer values, copying with the owned scales,
 * ranges and level bars, DPI changes, accessibility answers, tooltips and a cached picture of the
 * static layer. Pointers name their scale by index, and both the value check and the animation
 * range look it up from there. A cached draw runs in three steps: BeginCachedDraw, drawing the
 * phases left through the draw record's target, then EndCachedDraw, which restores the rectangle
 * that the first step moved.
 */
#include "toolkit/gauges/KTGaugeImpl.h"

#include <cmath>

#include "toolkit/core/KTGraphicsManager.h"

IMPLEMENT_DYNAMIC(CKTGaugeImpl, CKTBaseVisualObject)

namespace {

bool IsGaugeItself(const VARIANT& child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

template <class Part>
void DeleteParts(CArray<Part*, Part*>& parts)
{
    for (INT_PTR i = 0; i < parts.GetSize(); ++i) delete parts[i];
    parts.RemoveAll();
}

}  // namespace

CKTGaugeImpl::CKTGaugeImpl() : m_brShadow(CKTColor(0.1, 0.1, 0.1, 0.2), 1.0)
{
}

CKTGaugeImpl::~CKTGaugeImpl()
{
    // The host lets go while this gauge still has its parts.
    if (m_pSubGaugeHost != nullptr) m_pSubGaugeHost->RemoveSubGauge(this);
    DeleteParts(m_arRanges);
    DeleteParts(m_arScales);
    DeleteParts(m_arLevelBars);
}

BOOL CKTGaugeImpl::SetValue(double value, int index, UINT animationTime, BOOL redraw)
{
    const CKTGaugeDataObject* pointer = GetPointer(index);
    // A pointer's scale index is stored unchecked, so a bad index is caught here along with a
    // value off the scale.
    if (pointer == nullptr || !IsValueOnScale(value, pointer->m_nScale)) return FALSE;
    return CKTBaseVisualObject::SetValue(value, index, animationTime, redraw);
}

double CKTGaugeImpl::GetAnimationRange(int index)
{
    const CKTGaugeDataObject* pointer = GetPointer(index);
    const CKTGaugeScaleObject* scale = pointer != nullptr ? GetScale(pointer->m_nScale) : nullptr;
    // The sign is kept: a scale from 100 down to 0 gives -100.
    return scale != nullptr ? scale->m_dblFinish - scale->m_dblStart : 0.0;
}

CKTGaugeDataObject* CKTGaugeImpl::GetPointer(int index) const
{
    return dynamic_cast<CKTGaugeDataObject*>(GetDataObject(index));
}

CKTBaseVisualObject* CKTGaugeImpl::CreateCopy() const
{
    // The runtime class makes an object of the derived gauge's own type; a class without dynamic
    // creation yields null, and then so does this method.
    CObject* made = GetRuntimeClass()->CreateObject();
    auto* gauge = dynamic_cast<CKTGaugeImpl*>(made);
    if (gauge == nullptr) {
        delete made;
        return nullptr;
    }
    gauge->CopyFrom(*this);
    return gauge;
}

void CKTGaugeImpl::CopyFrom(const CKTBaseVisualObject& source)
{
    CKTBaseVisualObject::CopyFrom(source);
    const auto* gauge = dynamic_cast<const CKTGaugeImpl*>(&source);
    // A self-copy must stop here, since the removals below would delete the very parts about to be
    // copied.
    if (gauge == nullptr || gauge == this) return;
    // A copied pointer carries its source's theme owner, so each one is attached to this gauge.
    for (int i = 0; i < GetPointersCount(); ++i)
        if (CKTGaugeDataObject* pointer = GetPointer(i)) pointer->AttachTo(this);
    RemoveAllColoredRanges(FALSE);
    RemoveAllScales(FALSE);
    RemoveAllLevelBars(FALSE);
    m_nFrameSize = gauge->m_nFrameSize;
    m_nSubGaugePosition = gauge->m_nSubGaugePosition;
    m_ptSubGaugeOffset = gauge->m_ptSubGaugeOffset;
    m_ptSubGaugeOffsetScaled = gauge->m_ptSubGaugeOffsetScaled;
    m_brShadow = gauge->m_brShadow;
    m_strToolTip = gauge->m_strToolTip;
    m_strDescription = gauge->m_strDescription;
    m_dblCornerRadius = gauge->m_dblCornerRadius;
    // Scales are copied in order because ranges and level bars name them by index.
    for (INT_PTR i = 0; i < gauge->m_arScales.GetSize(); ++i) {
        CKTGaugeScaleObject* scale = gauge->m_arScales[i]->CreateCopy();
        scale->SetOwner(this);
        m_arScales.Add(scale);
    }
    for (INT_PTR i = 0; i < gauge->m_arRanges.GetSize(); ++i)
        AddColoredRange(gauge->m_arRanges[i]->CreateCopy(), FALSE);
    for (INT_PTR i = 0; i < gauge->m_arLevelBars.GetSize(); ++i)
        AddLevelBar(gauge->m_arLevelBars[i]->CreateCopy(), FALSE);
}

void CKTGaugeImpl::OnDpiChanged(UINT dpi)
{
    // Read before the base call, which is given the new DPI. From 96 to 144 the factor is 1.5, so
    // a scaled offset of 10 becomes 15.
    const int old = m_nDPI;
    CKTBaseVisualObject::OnDpiChanged(dpi);
    if (old > 0) {
        const double factor = static_cast<double>(dpi) / old;
        m_ptSubGaugeOffsetScaled.x *= factor;
        m_ptSubGaugeOffsetScaled.y *= factor;
    }
    for (INT_PTR i = 0; i < m_arScales.GetSize(); ++i) m_arScales[i]->OnDpiChanged(old, dpi);
    for (INT_PTR i = 0; i < m_arRanges.GetSize(); ++i) m_arRanges[i]->OnDpiChanged(old, dpi);
    for (INT_PTR i = 0; i < m_arLevelBars.GetSize(); ++i) m_arLevelBars[i]->OnDpiChanged(old, dpi);
    SetDirty(TRUE, FALSE);
}

HRESULT CKTGaugeImpl::get_accName(VARIANT child, BSTR* name)
{
    if (name == nullptr) return E_INVALIDARG;
    *name = nullptr;
    if (!IsGaugeItself(child)) return S_FALSE;
    CString text = GetName();
    if (text.IsEmpty()) text = m_strToolTip;
    if (text.IsEmpty()) text = GetClassDisplayName();
    if (text.IsEmpty()) return S_FALSE;
    return KTAccessibleText(text, name);
}

// One pointer answers its value, 0 included ("0.00"); several answer
// "Value1=..., Value2=...".
HRESULT CKTGaugeImpl::get_accValue(VARIANT child, BSTR* value)
{
    if (!IsGaugeItself(child)) return CKTBaseVisualObject::get_accValue(child, value);
    if (value == nullptr) return E_INVALIDARG;
    *value = nullptr;
    const int count = GetPointersCount();
    if (count == 0) return S_FALSE;
    CString text;
    if (count == 1) {
        text.Format("%.2f", GetValue(0));
        return KTAccessibleText(text, value);
    }
    for (int i = 0; i < count; ++i) {
        CString item;
        item.Format("Value%d=%.2f", i + 1, GetValue(i));
        if (i > 0) text += ", ";
        text += item;
    }
    return KTAccessibleText(text, value);
}

HRESULT CKTGaugeImpl::get_accSelection(VARIANT* children)
{
    if (children == nullptr) return E_INVALIDARG;
    children->vt = VT_EMPTY;
    return S_OK;
}

BOOL CKTGaugeImpl::GetToolTip(const CKTPoint&, CString& text, CString& description)
{
    if (m_strToolTip.IsEmpty()) return FALSE;
    text = m_strToolTip;
    description = m_strDescription;
    return TRUE;
}

void CKTGaugeImpl::SetToolTip(LPCTSTR text, LPCTSTR description)
{
    // An empty text makes GetToolTip answer FALSE, whatever the description holds.
    m_strToolTip = text != nullptr ? text : "";
    m_strDescription = description != nullptr ? description : "";
}

void CKTGaugeImpl::SetFrameSize(int size)
{
    m_nFrameSize = size;
    SetDirty(TRUE, FALSE);
}

void CKTGaugeImpl::SetCornerRadius(double radius, BOOL redraw)
{
    m_dblCornerRadius = radius;
    SetDirty(TRUE, redraw);
}

void CKTGaugeImpl::SetSubGaugeOffset(const CKTPoint& offset)
{
    // The ratio of scaled to plain offset carries over: 10 stored with 15 scaled gives 1.5, so a
    // new offset of 20 scales to 30. The test also avoids a division by zero.
    const double ratioX = m_ptSubGaugeOffset.x > 0.0 ? m_ptSubGaugeOffsetScaled.x / m_ptSubGaugeOffset.x : 1.0;
    const double ratioY = m_ptSubGaugeOffset.y > 0.0 ? m_ptSubGaugeOffsetScaled.y / m_ptSubGaugeOffset.y : 1.0;
    m_ptSubGaugeOffset = offset;
    m_ptSubGaugeOffsetScaled = CKTPoint(offset.x * ratioX, offset.y * ratioY, offset.z);
}

CKTSize CKTGaugeImpl::GetTickMarkLabelSize(CKTGraphicsManager* gm, const CString& text, const CKTTextFormat& format)
{
    return gm != nullptr ? gm->GetTextSize(text, format) : CKTSize();
}

void CKTGaugeImpl::OnDrawTickMarkTextLabel(CKTGraphicsManager* gm, const CKTTextFormat& format,
                                           const CKTRect& rect, const CString& text, double value, int scale,
                                           const CKTBrush& brush)
{
    if (gm == nullptr) return;
    // A label whose value falls in a range with a text brush takes that brush; otherwise the
    // caller's brush is used.
    const CKTGaugeColoredRangeObject* range = FindColoredRange(value, scale, kFindWithText);
    gm->DrawText(text, rect, format, range != nullptr ? range->m_brText : brush);
}

// ---- the picture cache of the static layer ----

BOOL CKTGaugeImpl::IsCachingOn(CKTGraphicsManager* gm) const
{
    // A manager that already draws to an offscreen image gets the gauge directly, without a second
    // picture.
    return m_bIsImageCache && gm->GetOffscreenImage() == nullptr;
}

BOOL CKTGaugeImpl::BeginCachedDraw(CKTGraphicsManager* gm, DWORD flags, XCachedDraw& draw)
{
    draw.phase = flags;
    draw.offscreen = nullptr;
    draw.saved = m_rect;
    if (!IsCachingOn(gm)) return TRUE;
    // With no picture yet, the static layer counts as dirty whatever the flag said.
    if (!HasCacheImage()) SetDirty(TRUE, FALSE);
    if (HasCacheImage() && !m_bIsDirty && (draw.phase & kDrawStatic) != 0) {
        // A clean picture stands in for the static pass only: its bit is cleared and the other
        // passes stay, so FALSE comes back only when static was all that was left.
        gm->DrawImage(m_CacheImage, m_rect.TopLeft(), CKTSize(), 1.0);
        draw.phase &= ~static_cast<DWORD>(kDrawStatic);
        if (draw.phase == 0) return FALSE;
    }
    if ((draw.phase & kDrawStatic) != 0) {
        draw.offscreen = gm->CreateOffscreenManager(m_rect, &m_CacheImage);
        // A gauge 200 wide at x 50 draws from 0 to 200 in its picture. If no manager was made, the
        // rectangle stays and drawing goes straight to gm.
        if (draw.offscreen != nullptr) m_rect = CKTRect(0.0, draw.saved.Width(), 0.0, draw.saved.Height());
    }
    return TRUE;
}

BOOL CKTGaugeImpl::EndCachedDraw(CKTGraphicsManager* gm, XCachedDraw& draw)
{
    if (draw.offscreen == nullptr) return FALSE;
    draw.offscreen->EndDraw();
    delete draw.offscreen;
    draw.offscreen = nullptr;
    // Must be restored before the picture is placed, as TopLeft would otherwise still be the
    // picture's origin.
    m_rect = draw.saved;
    gm->DrawImage(m_CacheImage, m_rect.TopLeft(), CKTSize(), 1.0);
    return TRUE;
}
