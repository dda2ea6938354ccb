/*
 * Holds the settings of one scale, copies them, and answers which ticks are major. The live
 * brushes are plain fields; GetColors and SetColors bundle them so that the theme collection can
 * store and restore them as one set. Lengths stay unscaled in the fields and are converted at each
 * read, which is why a DPI change only has to drop the cached shape.
 */
#include "toolkit/gauges/KTGaugeScaleObject.h"

#include <cmath>

#include "toolkit/gauges/KTGaugeImpl.h"

IMPLEMENT_DYNCREATE(CKTGaugeScaleObject, CObject)

CKTGaugeScaleObject::CKTGaugeScaleObject() : m_strLabelFormat("%.0f")
{
}

// CObject cannot be copied, so its default constructor is named here and the fields are assigned
// in the body.
CKTGaugeScaleObject::CKTGaugeScaleObject(const CKTGaugeScaleObject& other)
    : CObject()
{
    CopyFields(other);
}

CKTGaugeScaleObject* CKTGaugeScaleObject::CreateCopy() const
{
    return new CKTGaugeScaleObject(*this);
}

void CKTGaugeScaleObject::CopyFrom(const CKTGaugeScaleObject& source)
{
    if (&source != this) CopyFields(source);
}

void CKTGaugeScaleObject::CopyFields(const CKTGaugeScaleObject& source)
{
    m_dblStart = source.m_dblStart;
    m_dblFinish = source.m_dblFinish;
    m_dblStep = source.m_dblStep;
    m_dblOffsetFromFrame = source.m_dblOffsetFromFrame;
    m_strLabelFormat = source.m_strLabelFormat;
    m_dblMinorTickMarkSize = source.m_dblMinorTickMarkSize;
    m_dblMajorTickMarkSize = source.m_dblMajorTickMarkSize;
    m_dblMajorTickMarkStep = source.m_dblMajorTickMarkStep;
    SetColors(source.GetColors());
    m_nMinorTickMarkStyle = source.m_nMinorTickMarkStyle;
    m_nMajorTickMarkStyle = source.m_nMajorTickMarkStyle;
    m_nMinorTickMarkPosition = source.m_nMinorTickMarkPosition;
    // The copy points at the source's gauge and so is measured at that gauge's DPI; a copy meant
    // for another gauge needs SetOwner afterwards.
    SetOwner(source.m_pOwner);
    m_themes.CopyFrom(source.m_themes);
}

void CKTGaugeScaleObject::ResetShape()
{
    m_shape.Clear();
}

void CKTGaugeScaleObject::SetOwner(CKTGaugeImpl* owner)
{
    m_pOwner = owner;
    // The themes hold the owner as well, so it must be changed through this method to keep the two
    // in step.
    m_themes.SetOwner(owner);
}

CKTGaugeScaleColors CKTGaugeScaleObject::GetColors() const
{
    CKTGaugeScaleColors colors;
    colors.m_brFill = m_brFill;
    colors.m_brOutline = m_brOutline;
    colors.m_brText = m_brText;
    colors.m_brTickMarkMajor = m_brTickMarkMajor;
    colors.m_brTickMarkMinor = m_brTickMarkMinor;
    colors.m_brTickMarkMajorOutline = m_brTickMarkMajorOutline;
    colors.m_brTickMarkMinorOutline = m_brTickMarkMinorOutline;
    return colors;
}

void CKTGaugeScaleObject::SetColors(const CKTGaugeScaleColors& colors)
{
    m_brFill = colors.m_brFill;
    m_brOutline = colors.m_brOutline;
    m_brText = colors.m_brText;
    m_brTickMarkMajor = colors.m_brTickMarkMajor;
    m_brTickMarkMinor = colors.m_brTickMarkMinor;
    m_brTickMarkMajorOutline = colors.m_brTickMarkMajorOutline;
    m_brTickMarkMinorOutline = colors.m_brTickMarkMinorOutline;
}

BOOL CKTGaugeScaleObject::SetColorTheme(int theme)
{
    return m_themes.SelectInto(theme, *this);
}

int CKTGaugeScaleObject::AddColorTheme(int copyOf)
{
    return m_themes.Add(copyOf, GetColors());
}

BOOL CKTGaugeScaleObject::RemoveColorTheme(int theme)
{
    return m_themes.Remove(theme);
}

void CKTGaugeScaleObject::StoreColorTheme()
{
    // The brush fields are public and can be changed directly; this hands their present state to
    // the themes.
    m_themes.Store(GetColors());
}

void CKTGaugeScaleObject::SetColorThemesCount(int count)
{
    m_themes.SetCount(count, GetColors());
}

void CKTGaugeScaleObject::OnDpiChanged(UINT, UINT)
{
    // The cached outline was built with lengths of the old DPI and would no longer match the
    // offset read at the new one.
    ResetShape();
}

double CKTGaugeScaleObject::GetOffsetFromFrame() const
{
    return m_pOwner != nullptr ? m_pOwner->ScaleForDpi(m_dblOffsetFromFrame) : m_dblOffsetFromFrame;
}

double CKTGaugeScaleObject::GetMinorTickMarkSize() const
{
    return m_pOwner != nullptr ? m_pOwner->ScaleForDpi(m_dblMinorTickMarkSize) : m_dblMinorTickMarkSize;
}

double CKTGaugeScaleObject::GetMajorTickMarkSize() const
{
    // A stored 10 reads as 15 when the gauge is at 144 DPI.
    return m_pOwner != nullptr ? m_pOwner->ScaleForDpi(m_dblMajorTickMarkSize) : m_dblMajorTickMarkSize;
}

BOOL CKTGaugeScaleObject::IsMajorTickMark(int index, BOOL last) const
{
    // Tested before the step, so the first and last ticks stay major even when the step is
    // unusable.
    if (index == 0 || last) return TRUE;
    // The sign is ignored and halves round away from zero: 2.4 gives 2, 2.5 gives 3, -2 gives 2
    // and 0.4 gives 0. The negated comparison below also catches NaN, and the upper bound keeps
    // the cast to an integer in range, even for infinity.
    const double every = std::round(std::fabs(m_dblMajorTickMarkStep));
    // A step beyond any tick count marks no tick but the first.
    if (!(every >= 1.0) || every > 1e9) return FALSE;
    return index % static_cast<long long>(every) == 0;
}
