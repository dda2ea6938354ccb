// The toolkit's single-document frame as the looks and utilities see it so
// far: its ribbon bar and its caption state. It grows with the frame library
// and keeps these members.
#pragma once

#include "platform/afxframe/CFrameWnd.h"

class CKTRibbonBar;

class CKTFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CKTFrameWnd)

public:
    CKTRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }
    // The frame keeps the system's caption (a process-wide option, on in this system).
    BOOL KeepsStandardCaption() const { return kKeepsStandardCaption; }
    static constexpr BOOL kKeepsStandardCaption = TRUE;

    CKTRibbonBar* m_pRibbonBar = nullptr;
    // While set the look neither paints the caption nor sets a window region.
    int m_nCaptionExempt = 0;
};

// Lets the looks ask the two main frame kinds for their caption state;
// called once at start-up (and by tests).
void KTInstallFrameLookHooks();
