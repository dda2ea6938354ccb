// The drag source of appointments dragged out of a planner window: it
// remembers the last escape state and whether the drag started, and shows
// its own move and copy cursors when it has them (it owns both).
#pragma once

#include "platform/afxole/COleDropSource.h"

class CKTPlannerDropSource : public COleDropSource {
public:
    ~CKTPlannerDropSource() override;

    SCODE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
    SCODE GiveFeedback(DROPEFFECT effect) override;
    BOOL OnBeginDrag(CWnd* window) override;
    // Clears both flags and destroys both cursors.
    virtual void Empty();

    BOOL m_bEscapePressed = FALSE;
    HCURSOR m_hcurMove = nullptr;
    HCURSOR m_hcurCopy = nullptr;
};
