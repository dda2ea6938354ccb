// The "Tools" page of the toolbar customisation sheet: the user tools.
// Its template holds only the page; the page's controls and their work
// come with the page's own behaviour.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/dialogs/sheet/KTPropertyPage.h"

class CKTToolsPage : public CKTPropertyPage {
    DECLARE_DYNAMIC(CKTToolsPage)
public:
    static constexpr UINT kTemplateId = 16928;  // caption "Tools"

    CKTToolsPage();
    CKTToolsPage(const CKTToolsPage&) = delete;
    CKTToolsPage& operator=(const CKTToolsPage&) = delete;
};
