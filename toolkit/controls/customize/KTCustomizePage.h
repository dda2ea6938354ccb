// The "Commands" page of the toolbar customisation sheet: the command
// categories the sheet builds, whose buttons the user drags onto bars.
// Its template holds only the page; the page's controls and their work
// come with the page's own behaviour.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/dialogs/sheet/KTPropertyPage.h"

class CKTCustomizePage : public CKTPropertyPage {
    DECLARE_DYNAMIC(CKTCustomizePage)
public:
    static constexpr UINT kTemplateId = 16104;  // caption "Commands"

    CKTCustomizePage();
    CKTCustomizePage(const CKTCustomizePage&) = delete;
    CKTCustomizePage& operator=(const CKTCustomizePage&) = delete;

    // The name of the all-commands category.
    void SetAllCommandsText(LPCSTR text) { m_strAllCommands = text; }
    const CString& AllCommandsText() const { return m_strAllCommands; }

private:
    CString m_strAllCommands;
};
