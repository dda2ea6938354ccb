// The suggestions a ribbon edit shows below its box while the user types:
// the themed drop-down list in the host window's font; a chosen entry
// becomes the edit's text with the caret at its end.
#pragma once

#include "toolkit/controls/KTDropDownList.h"

class CKTRibbonEditCtrl;

class CKTRibbonEditDropDownList : public CKTDropDownList {
public:
    CKTRibbonEditDropDownList(CKTRibbonEditCtrl& edit, CFont* font);

    void OnChooseItem(UINT command) override;
    HFONT GetItemFont() const override;
    // The element the edit belongs to tells its parent window the highlighted entry.
    void ForwardNotification(int index) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CKTRibbonEditCtrl& m_edit;
    CFont* m_pFont;
};
