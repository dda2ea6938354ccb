// The process-wide switch that the GDI graphics manager reads while it fills
// (CKTGraphicsManagerGDI::SetGdiDrawFlag is its public face). It lives below
// the graphics back ends so that libraries which draw through any manager,
// such as the charts, can set it around their drawing without linking the
// GDI back end. User-interface thread only.
#pragma once

#include <afx.h>

BOOL KTGetGdiDrawFlag();
void KTSetGdiDrawFlag(BOOL on);

// Sets the flag for a scope and puts back the value it found.
class CKTGdiDrawFlagScope {
public:
    explicit CKTGdiDrawFlagScope(BOOL on) : m_bSaved(KTGetGdiDrawFlag()) { KTSetGdiDrawFlag(on); }
    ~CKTGdiDrawFlagScope() { KTSetGdiDrawFlag(m_bSaved); }
    CKTGdiDrawFlagScope(const CKTGdiDrawFlagScope&) = delete;
    CKTGdiDrawFlagScope& operator=(const CKTGdiDrawFlagScope&) = delete;

private:
    BOOL m_bSaved;
};
