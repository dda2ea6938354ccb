/*
 * Builds and copies circular gauge pointers; their geometry is worked out elsewhere from these
 * fields.
 */
#include "toolkit/gauges/KTCircularGaugePointer.h"

IMPLEMENT_DYNCREATE(CKTCircularGaugePointer, CKTGaugeDataObject)

CKTCircularGaugePointer::CKTCircularGaugePointer(int style, double size, double width, BOOL extraLength)
    : m_dblSize(size), m_dblWidth(width), m_bExtraLen(extraLength), m_nStyle(style)
{
    // Set in the body because the member belongs to the base class and cannot stand in this
    // initialiser list.
    m_nScale = -1;
}

CKTCircularGaugePointer::CKTCircularGaugePointer(const CKTCircularGaugePointer& other)
    : CKTGaugeDataObject(other), m_dblSize(other.m_dblSize), m_dblWidth(other.m_dblWidth),
      m_bExtraLen(other.m_bExtraLen), m_nStyle(other.m_nStyle)
{
}

CKTVisualDataObject* CKTCircularGaugePointer::CreateCopy() const
{
    return new CKTCircularGaugePointer(*this);
}

void CKTCircularGaugePointer::CopyFrom(const CKTVisualDataObject& source)
{
    if (&source == this) return;
    CKTGaugeDataObject::CopyFrom(source);
    // A source of another type has handed over its base data by now; the pointer's own fields then
    // stay as they are.
    const auto* pointer = dynamic_cast<const CKTCircularGaugePointer*>(&source);
    if (pointer == nullptr) return;
    m_dblSize = pointer->m_dblSize;
    m_dblWidth = pointer->m_dblWidth;
    m_bExtraLen = pointer->m_bExtraLen;
    m_nStyle = pointer->m_nStyle;
}
