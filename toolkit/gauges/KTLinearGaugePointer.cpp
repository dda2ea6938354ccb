/*
 * Implements construction, cloning and assignment for a linear gauge's marker. CreateCopy goes
 * through the copy constructor, while CopyFrom assigns onto an existing object, so a new field has
 * to be added to both.
 */
#include "toolkit/gauges/KTLinearGaugePointer.h"

IMPLEMENT_DYNCREATE(CKTLinearGaugePointer, CKTGaugeDataObject)

CKTLinearGaugePointer::CKTLinearGaugePointer(int style, double size, double width, int position)
    : m_dblSize(size), m_dblWidth(width), m_nStyle(style), m_nPosition(position)
{
    m_nScale = -1;
}

CKTLinearGaugePointer::CKTLinearGaugePointer(const CKTLinearGaugePointer& other)
    : CKTGaugeDataObject(other), m_dblSize(other.m_dblSize), m_dblWidth(other.m_dblWidth),
      m_nStyle(other.m_nStyle), m_nPosition(other.m_nPosition)
{
}

CKTVisualDataObject* CKTLinearGaugePointer::CreateCopy() const
{
    return new CKTLinearGaugePointer(*this);
}

void CKTLinearGaugePointer::CopyFrom(const CKTVisualDataObject& source)
{
    if (&source == this) return;
    CKTGaugeDataObject::CopyFrom(source);
    const auto* pointer = dynamic_cast<const CKTLinearGaugePointer*>(&source);
    // The base part is already copied here; a source of another type leaves the four marker fields
    // unchanged.
    if (pointer == nullptr) return;
    m_dblSize = pointer->m_dblSize;
    m_dblWidth = pointer->m_dblWidth;
    m_nStyle = pointer->m_nStyle;
    m_nPosition = pointer->m_nPosition;
}
