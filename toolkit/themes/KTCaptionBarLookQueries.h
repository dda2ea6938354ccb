// What a caption bar tells the looks while they fill its background: its flat
// mode, its message-bar mode and a background colour of its own. The caption
// bar implements this beside its window class; a window of that class name
// without it is filled as a caption bar in its default mode.
#pragma once

#include "platform/afxwin/CWnd.h"

class CKTCaptionBarLookQueries {
public:
    virtual ~CKTCaptionBarLookQueries() = default;

    virtual BOOL IsFlatMode() const { return FALSE; }
    // The bar shows a message (with its own button and close box).
    virtual BOOL IsMessageBarMode() const { return FALSE; }
    // The bar's own background colour; -1 for none.
    virtual COLORREF GetBackgroundColor() const { return static_cast<COLORREF>(-1); }

    static const CKTCaptionBarLookQueries* Of(CWnd* bar) { return dynamic_cast<const CKTCaptionBarLookQueries*>(bar); }
};
