/*
 * Copies SVG paints in two ways: construction and assignment take over all the fields, while
 * CopyPaintFrom leaves the target's saved opacity and user-space flag alone.
 */
#include "toolkit/graphics/svg/KTSVGBrush.h"

IMPLEMENT_DYNAMIC(CKTSVGBrush, CKTBrush)

CKTSVGBrush::CKTSVGBrush(const CKTSVGBrush& other) : CKTBrush(other)
{
    m_paintReference = other.m_paintReference;
    m_none = other.m_none;
    m_currentColor = other.m_currentColor;
    m_savedOpacity = other.m_savedOpacity;
    m_userSpace = other.m_userSpace;
}

CKTSVGBrush& CKTSVGBrush::operator=(const CKTSVGBrush& other)
{
    if (this == &other) return *this;
    CKTBrush::operator=(other);
    m_paintReference = other.m_paintReference;
    m_none = other.m_none;
    m_currentColor = other.m_currentColor;
    m_savedOpacity = other.m_savedOpacity;
    m_userSpace = other.m_userSpace;
    return *this;
}

void CKTSVGBrush::CopyPaintFrom(const CKTSVGBrush& other)
{
    // Copying onto itself has to stop here, before Destroy would act on the source.
    if (this == &other) return;
    m_paintReference = other.m_paintReference;
    m_none = other.m_none;
    m_currentColor = other.m_currentColor;
    CopyFrom(other);
    Destroy(TRUE);
}

BOOL CKTSVGBrush::HasPaint() const
{
    // Unlike in SvgHasContent, "none" counts here, since it is a stated choice.
    const bool painted = !IsEmpty() || !m_paintReference.IsEmpty() || m_none != 0;
    return painted ? TRUE : FALSE;
}
