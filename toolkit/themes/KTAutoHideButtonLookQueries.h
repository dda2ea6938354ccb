// What an auto-hide button tells the looks while they paint it: whether the
// pane it brings out is the active one, and its orientation. The button
// implements this beside its window class; a window without it is an
// inactive horizontal button.
#pragma once

#include "platform/afxwin/CWnd.h"

class CKTAutoHideButtonLookQueries {
public:
    virtual ~CKTAutoHideButtonLookQueries() = default;

    virtual BOOL IsPaneActive() const { return FALSE; }
    // The button's orientation flag: it stands on a left or right edge.
    virtual BOOL IsVertical() const { return FALSE; }

    static const CKTAutoHideButtonLookQueries* Of(CWnd* button)
    {
        return dynamic_cast<const CKTAutoHideButtonLookQueries*>(button);
    }
};
