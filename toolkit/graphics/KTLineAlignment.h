// Whether the Direct2D back end moves horizontal and vertical lines onto
// pixel centres (on by default). A process-wide switch that drawing code
// turns off for one call through the scope below. User-interface thread only.
#pragma once

#include <afx.h>

BOOL KTGetAlignLinesToPixels();
void KTSetAlignLinesToPixels(BOOL align);

// Sets the switch for a scope and puts back the value it found.
class CKTLineAlignmentScope {
public:
    explicit CKTLineAlignmentScope(BOOL align) : m_bSaved(KTGetAlignLinesToPixels()) { KTSetAlignLinesToPixels(align); }
    ~CKTLineAlignmentScope() { KTSetAlignLinesToPixels(m_bSaved); }
    CKTLineAlignmentScope(const CKTLineAlignmentScope&) = delete;
    CKTLineAlignmentScope& operator=(const CKTLineAlignmentScope&) = delete;

private:
    BOOL m_bSaved;
};
