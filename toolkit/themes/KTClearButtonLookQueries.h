// What a clear button control tells the look while the look paints it. The
// control implements this beside its window class; a window without it is
// drawn as an inactive clear button.
#pragma once

#include "platform/afxwin/CWnd.h"

class CKTClearButtonLookQueries {
public:
    virtual ~CKTClearButtonLookQueries() = default;

    // The box the button clears is active (being edited).
    virtual BOOL IsActive() const { return FALSE; }

    static const CKTClearButtonLookQueries* Of(CWnd* button)
    {
        return dynamic_cast<const CKTClearButtonLookQueries*>(button);
    }
};
