// The "Keyboard" page of the toolbar customisation sheet: the shortcuts of
// the frame's and its document templates' commands.
// Its template holds only the page; the page's controls and their work
// come with the page's own behaviour.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/dialogs/sheet/KTPropertyPage.h"

class CFrameWnd;

class CKTKeyboardPage : public CKTPropertyPage {
    DECLARE_DYNAMIC(CKTKeyboardPage)
public:
    static constexpr UINT kTemplateId = 16136;  // caption "Keyboard"

    CKTKeyboardPage(CFrameWnd* frame, BOOL autoSet);
    CKTKeyboardPage(const CKTKeyboardPage&) = delete;
    CKTKeyboardPage& operator=(const CKTKeyboardPage&) = delete;

    void SetAllCommandsText(LPCSTR text) { m_strAllCommands = text; }
    const CString& AllCommandsText() const { return m_strAllCommands; }
    CFrameWnd* ParentFrame() const { return m_pParentFrame; }
    BOOL IsAutoSet() const { return m_bAutoSet; }

private:
    CFrameWnd* m_pParentFrame;  // not owned
    BOOL m_bAutoSet;
    CString m_strAllCommands;
};
