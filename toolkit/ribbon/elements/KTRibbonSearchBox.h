// The application menu's search box: an edit in the bottom row of the main
// panel. From the second character typed, the panel's command column shows
// the ribbon's commands whose labels hold the text; Up, Down and Enter in
// the box move through them and run one.
#pragma once

#include "toolkit/ribbon/elements/KTRibbonEdit.h"

class CKTRibbonMainPanel;

class CKTRibbonSearchBox : public CKTRibbonEdit {
    DECLARE_DYNCREATE(CKTRibbonSearchBox)
public:
    CKTRibbonSearchBox();

    // The main panel's results take Up, Down and Enter unless the box or an
    // element with an open popup holds the panel's highlight.
    BOOL OnProcessKey(UINT key) override;
    // Every change of the text searches again.
    BOOL OnEditChange() override;

private:
    CKTRibbonMainPanel* GetMainPanel() const;
};
