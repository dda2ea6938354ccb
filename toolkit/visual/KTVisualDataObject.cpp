/*
 * Holds one double that an animation drives, and passes the animation's steps and end to the
 * parent visual, which is first told and then redrawn. Without a parent both events are dropped,
 * and DPI scaling falls back on the DPI stored here.
 */
#include "toolkit/visual/KTVisualDataObject.h"

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/visual/KTBaseVisualObject.h"

IMPLEMENT_DYNAMIC(CKTVisualDataObject, CObject)

CKTVisualDataObject::CKTVisualDataObject() : m_nDPI(globalUtils.GetSystemDpi())
{
}

CKTVisualDataObject::CKTVisualDataObject(const CKTVisualDataObject& other)
    : CObject(), CKTAnimationManager(), m_dblValue(other.m_dblValue), m_pParentVisual(other.m_pParentVisual),
      m_nDPI(other.m_nDPI)
{
}

CKTVisualDataObject* CKTVisualDataObject::CreateCopy() const
{
    return new CKTVisualDataObject(*this);
}

// Assigns the value, the parent and the DPI; the target's own animation state is left as it is.
void CKTVisualDataObject::CopyFrom(const CKTVisualDataObject& source)
{
    if (&source == this) return;
    m_dblValue = source.m_dblValue;
    m_pParentVisual = source.m_pParentVisual;
    m_nDPI = source.m_nDPI;
}

// A parent's answer takes precedence over the stored DPI. Without one, a length of 10 becomes 15
// at 144 DPI, or stays 10 when the process is not per-monitor aware.
double CKTVisualDataObject::ScaleForDpi(double value) const
{
    if (m_pParentVisual != nullptr) return m_pParentVisual->ScaleForDpi(value);
    if (!globalData.IsPerMonitorDpiAware()) return value;
    return CKTGlobalUtils::ScaleDoubleBetweenDpis(value, CKTBaseVisualObject::kDefaultDpi, m_nDPI);
}

void CKTVisualDataObject::OnAnimationValueChanged(double, double)
{
    if (m_pParentVisual == nullptr) return;
    m_pParentVisual->OnAnimationValueChanged(this);
    m_pParentVisual->Redraw();
}

void CKTVisualDataObject::OnAnimationFinished()
{
    if (m_pParentVisual == nullptr) return;
    m_pParentVisual->OnAnimationFinished(this);
    m_pParentVisual->Redraw();
}
