// CCmdTarget: an object with a message map that commands are routed to.
// OnCmdMsg searches the class's map, then its bases' maps, for a command,
// a command-UI update or a notification and calls the handler it finds.
#pragma once

#include "platform/afxwin/AfxMsg.h"
#include "platform/mfc/Object.h"

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;

    // nCode: CN_COMMAND or a control code in the low word with the message
    // (WM_COMMAND, WM_NOTIFY, reflected ones) in the high word, or
    // CN_UPDATE_COMMAND_UI. With pHandlerInfo nothing is called: the
    // handler found is reported. TRUE when handled (an _EX handler answering
    // FALSE lets the search go on).
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The wait cursor while long work runs (nested calls count).
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    // The first entry for the message, searching the class's map and then its bases'.
    static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP_ENTRY* entries, UINT message, UINT code,
                                                    UINT id);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

// Calls a command handler by its signature; FALSE when an _EX handler declined.
BOOL AfxDispatchCmdMsg(CCmdTarget* target, UINT nID, int nCode, AFX_PMSG pfn, void* pExtra, UINT_PTR nSig,
                       AFX_CMDHANDLERINFO* pHandlerInfo);
