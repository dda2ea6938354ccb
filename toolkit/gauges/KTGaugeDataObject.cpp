/*
 * Keeps a gauge pointer's scale index, brushes and colour themes together through copying and
 * theme changes. The theme list works on a CKTGaugeColors record, so calls that need the live
 * brushes go through GetColors and SetColors. The list needs an owner, set by AttachTo or taken
 * over by a copy, before a theme change can write edits back.
 */
#include "toolkit/gauges/KTGaugeDataObject.h"

#include "toolkit/gauges/KTGaugeImpl.h"

IMPLEMENT_DYNCREATE(CKTGaugeDataObject, CKTVisualDataObject)

CKTGaugeDataObject::CKTGaugeDataObject(const CKTGaugeDataObject& other)
    : CKTVisualDataObject(other), m_nScale(other.m_nScale), m_brFill(other.m_brFill), m_brOutline(other.m_brOutline)
{
    // The theme list's CopyFrom leaves the owner out, so a new copy takes it here; CopyFrom below
    // keeps the target's own.
    m_themes.SetOwner(other.m_themes.GetOwner());
    m_themes.CopyFrom(other.m_themes);
}

CKTVisualDataObject* CKTGaugeDataObject::CreateCopy() const
{
    return new CKTGaugeDataObject(*this);
}

void CKTGaugeDataObject::CopyFrom(const CKTVisualDataObject& source)
{
    if (&source == this) return;
    CKTVisualDataObject::CopyFrom(source);
    const auto* pointer = dynamic_cast<const CKTGaugeDataObject*>(&source);
    // For a source of another type only the base data is copied, as it has no brushes or themes to
    // give.
    if (pointer == nullptr) return;
    m_nScale = pointer->m_nScale;
    SetColors(pointer->GetColors());
    m_themes.CopyFrom(pointer->m_themes);
}

void CKTGaugeDataObject::AttachTo(CKTGaugeImpl* gauge)
{
    SetParentVisual(gauge);
    m_themes.SetOwner(gauge);
}

CKTGaugeColors CKTGaugeDataObject::GetColors() const
{
    CKTGaugeColors colors;
    colors.m_brFill = m_brFill;
    colors.m_brOutline = m_brOutline;
    return colors;
}

void CKTGaugeDataObject::SetColors(const CKTGaugeColors& colors)
{
    m_brFill = colors.m_brFill;
    m_brOutline = colors.m_brOutline;
}

BOOL CKTGaugeDataObject::SetColorTheme(int theme)
{
    return m_themes.SelectInto(theme, *this);
}

int CKTGaugeDataObject::AddColorTheme(int copyOf)
{
    return m_themes.Add(copyOf, GetColors());
}

BOOL CKTGaugeDataObject::RemoveColorTheme(int theme)
{
    return m_themes.Remove(theme);
}

void CKTGaugeDataObject::StoreColorTheme()
{
    m_themes.Store(GetColors());
}

void CKTGaugeDataObject::SetColorThemesCount(int count)
{
    m_themes.SetCount(count, GetColors());
}
