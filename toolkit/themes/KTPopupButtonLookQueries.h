// What a button on a notification popup tells the looks: whether it sits in
// the popup's caption and whether it closes the popup. The button implements
// this beside its window class; a window without it is a plain button on the
// popup's body.
#pragma once

#include "platform/afxwin/CWnd.h"

class CKTPopupButtonLookQueries {
public:
    virtual ~CKTPopupButtonLookQueries() = default;

    virtual BOOL IsCaptionButton() const { return FALSE; }
    virtual BOOL IsCloseButton() const { return FALSE; }

    static const CKTPopupButtonLookQueries* Of(CWnd* button)
    {
        return dynamic_cast<const CKTPopupButtonLookQueries*>(button);
    }
};
