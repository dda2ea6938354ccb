// The "Toolbars" page of the toolbar customisation sheet: the frame's
// toolbars, shown, hidden, made, renamed and reset.
// Its template holds only the page; the page's controls and their work
// come with the page's own behaviour.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/dialogs/sheet/KTPropertyPage.h"

class CFrameWnd;

class CKTToolbarsPage : public CKTPropertyPage {
    DECLARE_DYNAMIC(CKTToolbarsPage)
public:
    static constexpr UINT kTemplateId = 16105;  // caption "Toolbars"

    explicit CKTToolbarsPage(CFrameWnd* frame);
    CKTToolbarsPage(const CKTToolbarsPage&) = delete;
    CKTToolbarsPage& operator=(const CKTToolbarsPage&) = delete;

    CFrameWnd* ParentFrame() const { return m_pParentFrame; }

private:
    CFrameWnd* m_pParentFrame;  // not owned
};
