/*
 * Routes commands to handlers through message maps and answers COM interface requests from
 * interface maps. OnCmdMsg walks the map chain from the most derived class to its bases,
 * FindMessageEntry finds matches within one table, and AfxDispatchCmdMsg uses the stored signature
 * to make the call. Interface requests end in GetInterface, and reference counting passes through
 * the External methods to the Internal ones, which share m_dwRef. The wait cursor's count and
 * saved cursor belong to the thread, not the object.
 */
#include "platform/afxwin/CCmdTarget.h"

#include <bit>

#include "platform/afxwin/CCmdUI.h"
#include "platform/res/ResourceIcons.h"
#include "platform/user/Input.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

CCmdTarget::CCmdTarget() = default;

// ---- COM support ----

const AFX_INTERFACEMAP* CCmdTarget::GetInterfaceMap() const
{
    return GetThisInterfaceMap();
}

const AFX_INTERFACEMAP* CCmdTarget::GetThisInterfaceMap()
{
    static const AFX_INTERFACEMAP_ENTRY entries[] = {{nullptr, 0}};
    static const AFX_INTERFACEMAP map = {nullptr, &entries[0]};
    return &map;
}

LPUNKNOWN CCmdTarget::GetInterfaceHook(const void*)
{
    return nullptr;
}

LPUNKNOWN CCmdTarget::GetInterface(const void* iid)
{
    if (iid == nullptr)
        return nullptr;
    if (LPUNKNOWN hooked = GetInterfaceHook(iid))
        return hooked;
    const IID& wanted = *static_cast<const IID*>(iid);
    // IID_IUnknown matches the first entry met, whatever that entry's own id, so repeated requests
    // get the same pointer, as COM's identity rule demands. With no entries at all, the dispatch
    // part answers if automation is on.
    const bool unknown = wanted == IID_IUnknown;
    constexpr int kMaxMapDepth = 64;  // classes above this one
    int depth = 0;
    for (const AFX_INTERFACEMAP* map = GetInterfaceMap(); map && depth < kMaxMapDepth;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr, ++depth) {
        for (const AFX_INTERFACEMAP_ENTRY* entry = map->pEntry; entry->piid; ++entry) {
            if (unknown || *static_cast<const IID*>(entry->piid) == wanted)
                return reinterpret_cast<LPUNKNOWN>(reinterpret_cast<BYTE*>(this) + entry->nOffset);
        }
    }
    if (m_bAutomation && (unknown || wanted == IID_IDispatch))
        return &m_xDispatch;
    return nullptr;
}

DWORD CCmdTarget::InternalAddRef()
{
    return DWORD(++m_dwRef);
}

DWORD CCmdTarget::InternalRelease()
{
    if (m_dwRef == 0)
        return 0;  // released once too often: nothing left to count down
    // The result is kept in a local because OnFinalRelease may delete the object; m_dwRef must not
    // be read after that call.
    const LONG left = --m_dwRef;
    if (left == 0)
        OnFinalRelease();
    return DWORD(left);
}

DWORD CCmdTarget::InternalQueryInterface(const void* iid, LPVOID* object)
{
    if (object == nullptr)
        return DWORD(E_POINTER);
    // *object is written even on failure, so the caller gets null along with E_NOINTERFACE. The
    // reference is added only once a part was found, and the caller owns it.
    LPUNKNOWN found = GetInterface(iid);
    *object = found;
    if (found == nullptr)
        return DWORD(E_NOINTERFACE);
    ExternalAddRef();
    return DWORD(S_OK);
}

DWORD CCmdTarget::ExternalAddRef()
{
    return InternalAddRef();
}

DWORD CCmdTarget::ExternalRelease()
{
    return InternalRelease();
}

DWORD CCmdTarget::ExternalQueryInterface(const void* iid, LPVOID* object)
{
    return InternalQueryInterface(iid, object);
}

void CCmdTarget::OnFinalRelease()
{
    delete this;
}

void CCmdTarget::ExternalDisconnect()
{
    if (m_dwRef == 0)
        return;
    ++m_dwRef;  // the object stays alive across the disconnection
    CoDisconnectObject(GetInterface(&IID_IUnknown), 0);
    --m_dwRef;
}

void CCmdTarget::EnableAutomation()
{
    m_bAutomation = true;
}

LPDISPATCH CCmdTarget::GetIDispatch(BOOL addRef)
{
    if (!m_bAutomation)
        return nullptr;
    if (addRef)
        ExternalAddRef();
    return &m_xDispatch;
}

CCmdTarget* CCmdTarget::FromIDispatch(LPDISPATCH dispatch)
{
    // Only our own dispatch parts can be turned back into their objects.
    auto* part = dynamic_cast<XDispatch*>(dispatch);
    return part ? part->m_owner : nullptr;
}

// The part has no count of its own: a reference to it keeps the whole owner alive.
STDMETHODIMP_(ULONG) CCmdTarget::XDispatch::AddRef()
{
    return m_owner->ExternalAddRef();
}

STDMETHODIMP_(ULONG) CCmdTarget::XDispatch::Release()
{
    return m_owner->ExternalRelease();
}

STDMETHODIMP CCmdTarget::XDispatch::QueryInterface(REFIID iid, void** object)
{
    return HRESULT(m_owner->ExternalQueryInterface(&iid, object));
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

// Scans one table only; following the base maps is the caller's work. The id range is inclusive:
// an entry for 100 to 110 takes 105 and 110 but not 111. Passing entry + 1 resumes after an
// earlier match.
const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(const AFX_MSGMAP_ENTRY* entry, UINT message, UINT code,
                                                     UINT id)
{
    for (; entry->nSig != AfxSig_end; ++entry) {
        if (entry->nMessage == message && entry->nCode == code && id >= entry->nID && id <= entry->nLastID)
            return entry;
    }
    return nullptr;
}

BOOL AfxDispatchCmdMsg(CCmdTarget* target, UINT nID, int nCode, AFX_PMSG pfn, void* pExtra, UINT_PTR nSig,
                       AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // A query, not a call: success is reported for the entry found before its signature is looked
    // at.
    if (pHandlerInfo) {
        pHandlerInfo->pTarget = target;
        pHandlerInfo->pmf = pfn;
        return TRUE;
    }
    auto* notify = static_cast<AFX_NOTIFY*>(pExtra);
    switch (nSig) {
    case AfxSigCmd_v:
        (target->*pfn)();
        return TRUE;
    case AfxSigCmd_b:
        // Handlers are stored as a plain AFX_PMSG and must be cast back to their real type before
        // the call; nSig is the only record of that type here.
        return (target->*std::bit_cast<BOOL (CCmdTarget::*)()>(pfn))();
    case AfxSigCmd_RANGE:
        (target->*std::bit_cast<void (CCmdTarget::*)(UINT)>(pfn))(nID);
        return TRUE;
    case AfxSigCmd_EX:
        return (target->*std::bit_cast<BOOL (CCmdTarget::*)(UINT)>(pfn))(nID);
    case AfxSigCmdUI: {
        auto* cmdUI = static_cast<CCmdUI*>(pExtra);
        // Cleared first so that only this handler's own ContinueRouting call counts, and cleared
        // again afterwards for the next use. A handler that calls it makes this return FALSE, and
        // OnCmdMsg searches on.
        cmdUI->m_bContinueRouting = FALSE;
        (target->*std::bit_cast<void (CCmdTarget::*)(CCmdUI*)>(pfn))(cmdUI);
        const BOOL handled = !cmdUI->m_bContinueRouting;
        cmdUI->m_bContinueRouting = FALSE;
        return handled;
    }
    case AfxSigNotify_v:
        (target->*std::bit_cast<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(pfn))(notify->pNMHDR, notify->pResult);
        return TRUE;
    case AfxSigNotify_b:
        return (target->*std::bit_cast<BOOL (CCmdTarget::*)(NMHDR*, LRESULT*)>(pfn))(notify->pNMHDR,
                                                                                      notify->pResult);
    case AfxSigNotify_RANGE:
        (target->*std::bit_cast<void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(pfn))(nID, notify->pNMHDR,
                                                                                    notify->pResult);
        return TRUE;
    case AfxSigNotify_EX:
        return (target->*std::bit_cast<BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(pfn))(
            nID, notify->pNMHDR, notify->pResult);
    default:
        return FALSE;
    }
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    UINT message = 0;
    UINT code = UINT(nCode);
    // The update code is compared whole, since splitting it into words would stop it matching its
    // entries. For other codes the high word is the message; a bare code such as CN_COMMAND leaves
    // it 0, which then stands for WM_COMMAND.
    if (code != CN_UPDATE_COMMAND_UI) {
        message = HIWORD(code);
        code = LOWORD(code);
    }
    if (message == 0)
        message = WM_COMMAND;
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(map->lpEntries, message, code, nID); entry;
             entry = FindMessageEntry(entry + 1, message, code, nID)) {
            if (AfxDispatchCmdMsg(this, nID, nCode, entry->pfn, pExtra, entry->nSig, pHandlerInfo))
                return TRUE;
            // an _EX handler declined: later entries and base classes may take it
        }
    }
    return FALSE;
}

namespace {
thread_local int t_waitCursorCount = 0;
thread_local HCURSOR t_cursorBeforeWait = nullptr;
}  // namespace

void CCmdTarget::BeginWaitCursor()
{
    // Only the outermost call saves the old cursor. Saving in a nested call would store the wait
    // cursor itself, and EndWaitCursor could not bring back the original.
    if (t_waitCursorCount++ == 0)
        t_cursorBeforeWait = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
    else
        ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
}

void CCmdTarget::EndWaitCursor()
{
    // An unmatched call is ignored, so the count cannot go below zero.
    if (t_waitCursorCount == 0)
        return;
    if (--t_waitCursorCount == 0)
        ::SetCursor(t_cursorBeforeWait);
}

void CCmdTarget::RestoreWaitCursor()
{
    if (t_waitCursorCount > 0)
        ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
}
