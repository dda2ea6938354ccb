// What a look that draws the captions of toolkit frames adds to its class:
// the frame asks the current look for this interface (a look without it
// paints no caption and leaves the buttons' places to the frame).
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <vector>

#include "platform/afxgdi/Geometry.h"

class CKTFrameCaptionButton;
class CWnd;

class CKTFrameCaptionPainter {
public:
    virtual ~CKTFrameCaptionPainter() = default;

    // Paints the frame's caption with its buttons (window coordinates); a
    // repaint rectangle that is not empty limits the painting to it. TRUE
    // when the look painted.
    virtual BOOL DrawFrameCaption(CWnd* frame, const std::vector<CKTFrameCaptionButton*>& buttons,
                                  const CRect& repaint) = 0;
    // Places the buttons in the caption itself; FALSE leaves it to the frame.
    virtual BOOL LayoutFrameCaptionButtons(CWnd*, const std::vector<CKTFrameCaptionButton*>&, const CRect&)
    {
        return FALSE;
    }
    // The application owning the frame was activated or deactivated.
    virtual void OnFrameActivateApp(CWnd*, BOOL) {}
};
