// The text row under an undo list's rows: "Cancel" or the chosen count.
#pragma once

#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRibbonUndoLabel : public CKTRibbonButton {
    DECLARE_DYNCREATE(CKTRibbonUndoLabel)
public:
    CKTRibbonUndoLabel() = default;
    explicit CKTRibbonUndoLabel(LPCSTR text);

    // Keyboard navigation passes over the label.
    virtual BOOL IsTabStop() const { return FALSE; }
    void OnDraw(CDC* dc) override;
};
