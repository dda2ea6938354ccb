/*
 * Lets painting code narrow a clip for a while; SelectClipRgn copies the region it is given, so
 * the saved one can be reselected repeatedly.
 */
#include "toolkit/planner/KTPlannerSavedClip.h"

#include "platform/afxgdi/Dc.h"

CKTPlannerSavedClip::CKTPlannerSavedClip(CDC& dc) : m_dc(dc)
{
    m_saved.CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn fills a region that must already exist, and returns 1 only when a clip was set.
    m_bHad = ::GetClipRgn(dc.GetSafeHdc(), static_cast<HRGN>(m_saved.GetSafeHandle())) == 1;
}

CKTPlannerSavedClip::~CKTPlannerSavedClip() { Restore(); }

void CKTPlannerSavedClip::Restore() { m_dc.SelectClipRgn(m_bHad ? &m_saved : nullptr); }

void CKTPlannerSavedClip::Intersect(CRgn& region)
{
    // Without this, successive calls would narrow each other's result.
    Restore();
    m_dc.SelectClipRgn(&region, RGN_AND);
}
