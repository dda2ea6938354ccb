// The "Mouse" page of the toolbar customisation sheet: the command a double
// click runs in each kind of view.
// Its template holds only the page; the page's controls and their work
// come with the page's own behaviour.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/dialogs/sheet/KTPropertyPage.h"

class CKTMousePage : public CKTPropertyPage {
    DECLARE_DYNAMIC(CKTMousePage)
public:
    static constexpr UINT kTemplateId = 16135;  // caption "Mouse"

    CKTMousePage();
    CKTMousePage(const CKTMousePage&) = delete;
    CKTMousePage& operator=(const CKTMousePage&) = delete;
};
