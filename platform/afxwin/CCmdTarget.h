// CCmdTarget: an object with a message map that commands are routed to.
// OnCmdMsg searches the class's map, then its bases' maps, for a command,
// a command-UI update or a notification and calls the handler it finds.
//
// It is also a COM object: its interface map (InterfaceMaps.h) names the
// nested interface parts it answers QueryInterface with, all sharing one
// reference count (m_dwRef, 1 at construction; OnFinalRelease deletes the
// object when the count falls to 0). EnableAutomation adds IDispatch, here
// without a type library: no type information, no names, no members.
#pragma once

#include "platform/afxwin/AfxMsg.h"
#include "platform/afxwin/InterfaceMaps.h"
#include "platform/mfc/Object.h"

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget();
    ~CCmdTarget() override = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // ---- COM support ----
    // The interface part for the id (IID_IUnknown: the first part of the
    // most derived map; IID_IDispatch once automation is on); no reference added.
    LPUNKNOWN GetInterface(const void* iid);
    DWORD InternalAddRef();
    DWORD InternalRelease();
    DWORD InternalQueryInterface(const void* iid, LPVOID* object);
    // What the interface parts forward to (the same here: objects are never aggregated).
    DWORD ExternalAddRef();
    DWORD ExternalRelease();
    DWORD ExternalQueryInterface(const void* iid, LPVOID* object);
    // Called when the last reference goes; deletes the object.
    virtual void OnFinalRelease();
    // Cuts off outside clients: no proxies exist in process, so this only holds
    // a reference across the call as the class library does.
    void ExternalDisconnect();
    void EnableAutomation();
    // Null unless automation is on.
    LPDISPATCH GetIDispatch(BOOL addRef);
    static CCmdTarget* FromIDispatch(LPDISPATCH dispatch);
    BOOL IsAutomationEnabled() const { return m_bAutomation ? TRUE : FALSE; }
    // A last say before the map: a non-null answer wins.
    virtual LPUNKNOWN GetInterfaceHook(const void* iid);

    LONG m_dwRef = 1;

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
    static const AFX_INTERFACEMAP* GetThisInterfaceMap();
    virtual const AFX_INTERFACEMAP* GetInterfaceMap() const;

private:
    // IDispatch of an object with automation on.
    class XDispatch final : public DispatchWithoutTypeInfo<IDispatch> {
    public:
        explicit XDispatch(CCmdTarget* owner) : m_owner(owner) {}
        STDMETHODIMP_(ULONG) AddRef() override;
        STDMETHODIMP_(ULONG) Release() override;
        STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
        CCmdTarget* m_owner;
    };
    XDispatch m_xDispatch{this};
    bool m_bAutomation = false;
};

// Calls a command handler by its signature; FALSE when an _EX handler declined.
BOOL AfxDispatchCmdMsg(CCmdTarget* target, UINT nID, int nCode, AFX_PMSG pfn, void* pExtra, UINT_PTR nSig,
                       AFX_CMDHANDLERINFO* pHandlerInfo);
