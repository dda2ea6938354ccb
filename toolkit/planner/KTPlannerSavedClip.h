// The clip region of a device context as it was when made, put back when
// it goes (no region at all when there was none).
#pragma once

#include "platform/afxgdi/GdiObject.h"

class CDC;

class CKTPlannerSavedClip {
public:
    explicit CKTPlannerSavedClip(CDC& dc);
    ~CKTPlannerSavedClip();
    CKTPlannerSavedClip(const CKTPlannerSavedClip&) = delete;
    CKTPlannerSavedClip& operator=(const CKTPlannerSavedClip&) = delete;

    // Clips to the region within the saved clip.
    void Intersect(CRgn& region);
    // Back to the saved clip.
    void Restore();

private:
    CDC& m_dc;
    CRgn m_saved;
    BOOL m_bHad = FALSE;
};
