// The toolkit's popup menu window as the utilities see it so far: which
// popup menu is open. It grows with the menus and keeps these members.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/afxframe/CMiniFrameWnd.h"

class CKTPopupMenu : public CMiniFrameWnd {
    DECLARE_DYNAMIC(CKTPopupMenu)

public:
    ~CKTPopupMenu() override;

    // The open popup menu, null when none is.
    static CKTPopupMenu* GetActiveMenu() { return m_pActivePopupMenu; }
    static void SetActiveMenu(CKTPopupMenu* menu) { m_pActivePopupMenu = menu; }

private:
    static CKTPopupMenu* m_pActivePopupMenu;
};

// Lets the utilities ask which popup menu is open; called once at start-up
// (and by tests).
void KTInstallPopupMenuQuery();
