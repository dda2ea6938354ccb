// Process-wide drawing switches that the back ends read, kept below them so
// that libraries drawing through any graphics manager (the charts) can set
// them without linking a back end. User-interface thread only.
// - The GDI draw flag (CKTGraphicsManagerGDI::SetGdiDrawFlag is its public
//   face): fills whose opacity or colour alpha is below 1 take the GDI
//   manager's blended route while it is set. Off by default.
// - Line alignment: the Direct2D back end moves horizontal and vertical
//   lines onto pixel centres while it is set. On by default.
#pragma once

#include <afx.h>

BOOL KTGetGdiDrawFlag();
void KTSetGdiDrawFlag(BOOL on);
BOOL KTGetAlignLinesToPixels();
void KTSetAlignLinesToPixels(BOOL align);

// Sets a switch for a scope and puts back the value it found.
class CKTSwitchScope {
public:
    using Getter = BOOL (*)();
    using Setter = void (*)(BOOL);

    CKTSwitchScope(Getter get, Setter set, BOOL value) : m_set(set), m_bSaved(get())
    {
        set(value);
    }
    ~CKTSwitchScope() { m_set(m_bSaved); }
    CKTSwitchScope(const CKTSwitchScope&) = delete;
    CKTSwitchScope& operator=(const CKTSwitchScope&) = delete;

private:
    Setter m_set;
    BOOL m_bSaved;
};
