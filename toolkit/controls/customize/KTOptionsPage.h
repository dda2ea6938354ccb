// The "Options" page of the toolbar customisation sheet: menu, tooltip and
// icon options of the toolbars.
// Its template holds only the page; the page's controls and their work
// come with the page's own behaviour.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/dialogs/sheet/KTPropertyPage.h"

class CKTOptionsPage : public CKTPropertyPage {
    DECLARE_DYNAMIC(CKTOptionsPage)
public:
    static constexpr UINT kTemplateId = 16137;  // caption "Options"

    explicit CKTOptionsPage(BOOL hasMenuBar);
    CKTOptionsPage(const CKTOptionsPage&) = delete;
    CKTOptionsPage& operator=(const CKTOptionsPage&) = delete;

    BOOL HasMenuBar() const { return m_bHasMenuBar; }

private:
    BOOL m_bHasMenuBar;
};
