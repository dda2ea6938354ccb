// What a group box tells the look while the look paints it: the size of
// the check in its caption, where the caption goes, and the caption's own
// drawing. The themed group box implements this beside its window class;
// the look finds it on the window it is given and draws a plain caption
// text for windows that do not have it.
#pragma once

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

class CKTVisualManager;

class CKTGroupLookQueries {
public:
    virtual ~CKTGroupLookQueries() = default;

    // The caption check's size at the group's DPI; 0 x 0 without a check.
    virtual void GetCheckSize(CSize& size, CKTVisualManager* look) = 0;
    // The check and text area of the caption, in client coordinates.
    virtual void CalcCaptionRect(CRect& caption, CDC* dc, const CString& text, const CRect& client,
                                 const CSize& check) = 0;
    // Draws the check and the text into the caption's gap in the frame.
    virtual void DrawCaption(CDC* dc, const CRect& caption, const CSize& check, int gap) = 0;

    static CKTGroupLookQueries* Of(CWnd* window) { return dynamic_cast<CKTGroupLookQueries*>(window); }
};
