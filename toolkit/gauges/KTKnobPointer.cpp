/*
 * Builds and copies the knob's marker: a copy made through a base pointer runs the copy
 * constructor, so it keeps the full marker type.
 */
#include "toolkit/gauges/KTKnobPointer.h"

IMPLEMENT_DYNCREATE(CKTKnobPointer, CKTGaugeDataObject)

CKTKnobPointer::CKTKnobPointer(int style, double offsetFromCenter, double width)
    : m_dblOffsetFromCenter(offsetFromCenter), m_dblWidth(width), m_nStyle(style)
{
}

CKTKnobPointer::CKTKnobPointer(const CKTKnobPointer& other)
    : CKTGaugeDataObject(other), m_dblOffsetFromCenter(other.m_dblOffsetFromCenter), m_dblWidth(other.m_dblWidth),
      m_nStyle(other.m_nStyle)
{
}

CKTVisualDataObject* CKTKnobPointer::CreateCopy() const
{
    return new CKTKnobPointer(*this);
}

void CKTKnobPointer::CopyFrom(const CKTVisualDataObject& source)
{
    if (&source == this) return;
    CKTGaugeDataObject::CopyFrom(source);
    // A source of another type has already handed over its base part; the three marker fields then
    // keep their values.
    const auto* pointer = dynamic_cast<const CKTKnobPointer*>(&source);
    if (pointer == nullptr) return;
    m_dblOffsetFromCenter = pointer->m_dblOffsetFromCenter;
    m_dblWidth = pointer->m_dblWidth;
    m_nStyle = pointer->m_nStyle;
}
