/*
 * Holds a value interval with its widths, scale index and live brushes, and hands colour theme
 * work to the theme list. GetColors and SetColors pack the five brushes into one record and back,
 * which is how the list reads and replaces them. The owning gauge supplies the DPI scaling and,
 * through the theme list, the edit mode.
 */
#include "toolkit/gauges/KTGaugeColoredRangeObject.h"

#include <algorithm>

#include "toolkit/gauges/KTGaugeImpl.h"

IMPLEMENT_DYNCREATE(CKTGaugeColoredRangeObject, CObject)

CKTGaugeColoredRangeObject::CKTGaugeColoredRangeObject(const CKTGaugeColoredRangeObject& other) : CObject()
{
    CopyFields(other);
}

CKTGaugeColoredRangeObject* CKTGaugeColoredRangeObject::CreateCopy() const
{
    return new CKTGaugeColoredRangeObject(*this);
}

void CKTGaugeColoredRangeObject::CopyFrom(const CKTGaugeColoredRangeObject& source)
{
    if (&source != this) CopyFields(source);
}

void CKTGaugeColoredRangeObject::CopyFields(const CKTGaugeColoredRangeObject& source)
{
    m_nScale = source.m_nScale;
    m_dblStartValue = source.m_dblStartValue;
    m_dblFinishValue = source.m_dblFinishValue;
    SetColors(source.GetColors());
    m_dblStartWidth = source.m_dblStartWidth;
    m_dblFinishWidth = source.m_dblFinishWidth;
    m_dblOffsetFromFrame = source.m_dblOffsetFromFrame;
    // The copy keeps the source's owner until a gauge sets its own; the theme list's CopyFrom
    // leaves its owner alone, so both are set here.
    SetOwner(source.m_pOwner);
    m_themes.CopyFrom(source.m_themes);
}

BOOL CKTGaugeColoredRangeObject::Contains(double value) const
{
    // With start 80 and finish 20 the bounds become 20 and 80, so 20, 50 and 80 are inside; a NaN
    // fails both tests.
    return value >= std::min(m_dblStartValue, m_dblFinishValue) && value <= std::max(m_dblStartValue, m_dblFinishValue);
}

void CKTGaugeColoredRangeObject::SetOwner(CKTGaugeImpl* owner)
{
    m_pOwner = owner;
    m_themes.SetOwner(owner);
}

CKTGaugeRangeColors CKTGaugeColoredRangeObject::GetColors() const
{
    CKTGaugeRangeColors colors;
    colors.m_brFill = m_brFill;
    colors.m_brOutline = m_brOutline;
    colors.m_brTickMarkFill = m_brTickMarkFill;
    colors.m_brTickMarkOutline = m_brTickMarkOutline;
    colors.m_brText = m_brText;
    return colors;
}

void CKTGaugeColoredRangeObject::SetColors(const CKTGaugeRangeColors& colors)
{
    m_brFill = colors.m_brFill;
    m_brOutline = colors.m_brOutline;
    m_brTickMarkFill = colors.m_brTickMarkFill;
    m_brTickMarkOutline = colors.m_brTickMarkOutline;
    m_brText = colors.m_brText;
}

BOOL CKTGaugeColoredRangeObject::SetColorTheme(int theme)
{
    return m_themes.SelectInto(theme, *this);
}

int CKTGaugeColoredRangeObject::AddColorTheme(int copyOf)
{
    // On an empty list this stores the live colours as theme 0 and the copy as theme 1, and
    // returns 1.
    return m_themes.Add(copyOf, GetColors());
}

BOOL CKTGaugeColoredRangeObject::RemoveColorTheme(int theme)
{
    // With theme 2 current, removing theme 0 makes the current index 1, while removing theme 2 is
    // refused.
    return m_themes.Remove(theme);
}

void CKTGaugeColoredRangeObject::StoreColorTheme()
{
    m_themes.Store(GetColors());
}

void CKTGaugeColoredRangeObject::SetColorThemesCount(int count)
{
    m_themes.SetCount(count, GetColors());
}

double CKTGaugeColoredRangeObject::GetStartWidth() const
{
    return m_pOwner != nullptr ? m_pOwner->ScaleForDpi(m_dblStartWidth) : m_dblStartWidth;
}

double CKTGaugeColoredRangeObject::GetFinishWidth() const
{
    return m_pOwner != nullptr ? m_pOwner->ScaleForDpi(m_dblFinishWidth) : m_dblFinishWidth;
}

double CKTGaugeColoredRangeObject::GetOffsetFromFrame() const
{
    return m_pOwner != nullptr ? m_pOwner->ScaleForDpi(m_dblOffsetFromFrame) : m_dblOffsetFromFrame;
}
