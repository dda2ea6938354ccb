// The caption line of the recent files list: its text in bold, with a
// separator along its bottom when it sits on a popup.
#pragma once

#include "toolkit/ribbon/elements/KTRibbonLabel.h"

class CKTRecentFileLabel : public CKTRibbonLabel {
    DECLARE_DYNCREATE(CKTRecentFileLabel)
public:
    CKTRecentFileLabel() = default;
    explicit CKTRecentFileLabel(LPCSTR text) : CKTRibbonLabel(text) {}

    // The label's width; the text height + 7 high.
    CSize GetIntermediateSize(CDC* dc) override;
    BOOL IsFocusable() const override { return FALSE; }
    void OnDraw(CDC* dc) override;
};
