#include "toolkit/visual/KTBaseVisualObject.h"

#include "toolkit/visual/KTVisualDataObject.h"

IMPLEMENT_DYNAMIC(CKTBaseVisualObject, CObject)

CKTBaseVisualObject::~CKTBaseVisualObject()
{
    DeleteAllDataObjects();
}

void CKTBaseVisualObject::SetRect(const CKTRect& rect, BOOL redraw)
{
    if (!(rect == m_rect)) SetDirty();
    m_rect = rect;
    if (redraw) Redraw();
}

void CKTBaseVisualObject::SetDirty(BOOL dirty, BOOL redraw)
{
    m_bIsDirty = dirty;
    if (redraw) Redraw();
}

void CKTBaseVisualObject::Redraw()
{
    ++m_nRedrawRequests;
}

void CKTBaseVisualObject::SetScaleRatio(const CKTSize& ratio)
{
    if (ratio == m_sizeScaleRatio) return;
    const CKTSize old = m_sizeScaleRatio;
    m_sizeScaleRatio = ratio;
    OnScaleRatioChanged(old);
    SetDirty();
}

void CKTBaseVisualObject::OnScaleRatioChanged(const CKTSize&)
{
}

CKTVisualDataObject* CKTBaseVisualObject::GetDataObject(int index) const
{
    if (index < 0 || index >= m_arData.GetSize()) return nullptr;
    return m_arData[index];
}

BOOL CKTBaseVisualObject::SetDataObjectAt(int index, CKTVisualDataObject* object)
{
    if (index < 0 || index >= kMaxDataObjects) return FALSE;
    m_arData.SetAtGrow(index, object);
    return TRUE;
}

void CKTBaseVisualObject::DeleteDataObjectAt(int index, BOOL removeSlot)
{
    if (index < 0 || index >= m_arData.GetSize()) return;
    delete m_arData[index];
    if (removeSlot)
        m_arData.RemoveAt(index);
    else
        m_arData[index] = nullptr;
}

void CKTBaseVisualObject::DeleteAllDataObjects()
{
    for (INT_PTR i = 0; i < m_arData.GetSize(); ++i) delete m_arData[i];
    m_arData.RemoveAll();
}
