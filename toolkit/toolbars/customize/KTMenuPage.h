// The "Menu" page of the toolbar customisation sheet: which frame menu the
// menu bar shows for editing, the context menus opened for editing, their
// resets, and the menu animation and shadows.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/dialogs/sheet/KTPropertyPage.h"

class CFrameWnd;

class CKTMenuPage : public CKTPropertyPage {
    DECLARE_DYNAMIC(CKTMenuPage)
public:
    static constexpr UINT kTemplateId = 16134;  // caption "Menu"

    // The frame to notify of resets (may be null); with listDocumentMenus
    // the document types' menus are offered besides the default menu.
    CKTMenuPage(CFrameWnd* frame, BOOL listDocumentMenus);
    CKTMenuPage(const CKTMenuPage&) = delete;
    CKTMenuPage& operator=(const CKTMenuPage&) = delete;

    CFrameWnd* FrameToNotify() const { return m_pFrameToNotify; }
    BOOL ListsDocumentMenus() const { return m_bListDocumentMenus; }

private:
    CFrameWnd* m_pFrameToNotify;  // not owned
    BOOL m_bListDocumentMenus;
};
