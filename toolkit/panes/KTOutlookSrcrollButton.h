// The classic scroll arrows of an Outlook tab window: push buttons filled
// and framed as the look's Outlook buttons, their glyph in the text colour
// the look's fill answers (its disabled text colour while disabled).
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/dialogs/KTButton.h"

class CKTOutlookSrcrollButton : public CKTButton {
    DECLARE_DYNCREATE(CKTOutlookSrcrollButton)
public:
    void OnFillBackground(CDC* dc, const CRect& rect) override;
    void OnDrawBorder(CDC* dc, CRect& rect, UINT state) override;
    void OnDrawImage(CDC* dc, CRect rect, UINT state) override;
};
