/*
 * Keeps the state of one level bar and links it to its gauge. Colours pass between the bar's
 * brushes and its themes as one bundle, gathered by GetColors and written back by SetColors. While
 * an animation runs, its value changes make the owning gauge redraw. Without an owner no redraw is
 * requested and sizes come back unscaled.
 */
#include "toolkit/gauges/KTGaugeLevelBarObject.h"

#include "toolkit/gauges/KTGaugeImpl.h"

IMPLEMENT_DYNCREATE(CKTGaugeLevelBarObject, CObject)

CKTGaugeLevelBarObject::CKTGaugeLevelBarObject(const CKTGaugeLevelBarObject& other)
    : CObject(), CKTAnimationManager()
{
    // A running animation is not carried over, because the animation base is default-constructed.
    CopyFields(other);
}

CKTGaugeLevelBarObject* CKTGaugeLevelBarObject::CreateCopy() const
{
    return new CKTGaugeLevelBarObject(*this);
}

void CKTGaugeLevelBarObject::CopyFrom(const CKTGaugeLevelBarObject& source)
{
    if (&source != this) CopyFields(source);
}

void CKTGaugeLevelBarObject::CopyFields(const CKTGaugeLevelBarObject& source)
{
    m_nScale = source.m_nScale;
    m_dblValue = source.m_dblValue;
    SetColors(source.GetColors());
    m_dblWidth = source.m_dblWidth;
    m_dblOffsetFromFrame = source.m_dblOffsetFromFrame;
    m_nStyle = source.m_nStyle;
    // Goes through SetOwner so that the themes learn the owner too. The copy shares the owner but
    // joins its list of bars only through AddLevelBar.
    SetOwner(source.m_pOwner);
    m_themes.CopyFrom(source.m_themes);
}

void CKTGaugeLevelBarObject::OnAnimationValueChanged(double, double)
{
    if (m_pOwner != nullptr) m_pOwner->Redraw();
}

void CKTGaugeLevelBarObject::SetOwner(CKTGaugeImpl* owner)
{
    m_pOwner = owner;
    m_themes.SetOwner(owner);
}

CKTGaugeLevelBarColors CKTGaugeLevelBarObject::GetColors() const
{
    CKTGaugeLevelBarColors colors;
    colors.m_brFill = m_brFill;
    colors.m_brValue = m_brValue;
    colors.m_brOutline = m_brOutline;
    return colors;
}

void CKTGaugeLevelBarObject::SetColors(const CKTGaugeLevelBarColors& colors)
{
    m_brFill = colors.m_brFill;
    m_brValue = colors.m_brValue;
    m_brOutline = colors.m_brOutline;
}

BOOL CKTGaugeLevelBarObject::SetColorTheme(int theme)
{
    return m_themes.SelectInto(theme, *this);
}

int CKTGaugeLevelBarObject::AddColorTheme(int copyOf)
{
    return m_themes.Add(copyOf, GetColors());
}

BOOL CKTGaugeLevelBarObject::RemoveColorTheme(int theme)
{
    return m_themes.Remove(theme);
}

void CKTGaugeLevelBarObject::StoreColorTheme()
{
    m_themes.Store(GetColors());
}

void CKTGaugeLevelBarObject::SetColorThemesCount(int count)
{
    m_themes.SetCount(count, GetColors());
}

// The stored width stays unscaled, so copying a bar does not apply the DPI factor twice.
double CKTGaugeLevelBarObject::GetWidth() const
{
    return m_pOwner != nullptr ? m_pOwner->ScaleForDpi(m_dblWidth) : m_dblWidth;
}

double CKTGaugeLevelBarObject::GetOffsetFromFrame() const
{
    return m_pOwner != nullptr ? m_pOwner->ScaleForDpi(m_dblOffsetFromFrame) : m_dblOffsetFromFrame;
}
