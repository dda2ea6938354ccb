/*
 * Delivers messages to the windows that subscribed to their id. A post or send first copies the
 * matching handles under the lock and then works from that copy with the lock released, so a
 * subscription made or cleared meanwhile affects only later messages. For an id with a disposer
 * the first accepted post ends the delivery, and if there is none the payload is freed on the
 * spot.
 */
#include "core/RegisteredWindow.h"

#include <map>
#include <vector>

#include "core/Locks.h"

namespace {

struct Registry {
    CLock lock;
    // Owns its records: SubscribeWindowMessage creates them and ClearWindowSubscriptions deletes
    // them.
    CMap<HWND, HWND, CRegisteredWindow*, CRegisteredWindow*&> windows GUARDED_BY(lock);
    std::map<UINT, PayloadDisposer> disposers GUARDED_BY(lock);
};

// Built on first use and never destroyed: worker threads may still post
// while static objects are being torn down at exit.
Registry& TheRegistry()
{
    static Registry* registry = new Registry;
    return *registry;
}

// Reads the handles and the disposer under one hold of the lock, so both belong to the same
// moment. The handles come in the map's order, not in that of subscription; a null disposer
// argument skips that lookup.
std::vector<HWND> SubscribersOf(UINT messageId, PayloadDisposer* disposer)
{
    Registry& registry = TheRegistry();
    CLockHold guard(registry.lock);
    std::vector<HWND> handles;
    POSITION position = registry.windows.GetStartPosition();
    while (position) {
        HWND handle;
        CRegisteredWindow* record;
        registry.windows.GetNextAssoc(position, handle, record);
        if (record->IsSubscribed(messageId))
            handles.push_back(handle);
    }
    if (disposer) {
        auto it = registry.disposers.find(messageId);
        *disposer = it == registry.disposers.end() ? nullptr : it->second;
    }
    return handles;
}

void DisposeQueuedPayload(const MSG& message)
{
    // One hook serves every id, so the disposer is looked up by the message's own id and called
    // after the lock is released.
    PayloadDisposer disposer = nullptr;
    SubscribersOf(message.message, &disposer);
    if (disposer)
        disposer(message.wParam, message.lParam);
}

}  // namespace

CRegisteredWindow::CRegisteredWindow(HWND window) : m_hWnd(window) {}

void CRegisteredWindow::Subscribe(UINT messageId)
{
    m_messages.SetAt(messageId, messageId);
}

BOOL CRegisteredWindow::IsSubscribed(UINT messageId) const
{
    UINT value;
    return m_messages.Lookup(messageId, value);
}

void SubscribeWindowMessage(HWND window, UINT messageId)
{
    if (!window)
        return;
    Registry& registry = TheRegistry();
    CLockHold guard(registry.lock);
    CRegisteredWindow* record = nullptr;
    // Lookup and insertion share one hold of the lock, so two threads subscribing the same new
    // window cannot create two records.
    if (!registry.windows.Lookup(window, record)) {
        record = new CRegisteredWindow(window);
        registry.windows.SetAt(window, record);
    }
    record->Subscribe(messageId);
}

void PostToSubscribers(UINT messageId, WPARAM wParam, LPARAM lParam)
{
    PayloadDisposer disposer = nullptr;
    const std::vector<HWND> handles = SubscribersOf(messageId, &disposer);
    // Without a disposer each subscriber gets the same parameters. With one, a failed post moves
    // on to the next window.
    for (HWND handle : handles) {
        if (PostMessageA(handle, messageId, wParam, lParam) && disposer)
            return;  // an owned payload goes to exactly one window
    }
    if (disposer)
        disposer(wParam, lParam);
}

void SendToSubscribers(UINT messageId, WPARAM wParam)
{
    for (HWND handle : SubscribersOf(messageId, nullptr))
        SendMessageA(handle, messageId, wParam, 0);
}

void ClearWindowSubscriptions()
{
    Registry& registry = TheRegistry();
    CLockHold guard(registry.lock);
    POSITION position = registry.windows.GetStartPosition();
    while (position) {
        HWND handle;
        CRegisteredWindow* record;
        registry.windows.GetNextAssoc(position, handle, record);
        // The map stores only pointers, so the walk goes on unharmed; RemoveAll then drops the
        // dead pointers before the lock is released. Disposers stay registered.
        delete record;
    }
    registry.windows.RemoveAll();
}

void SetSubscriberPayloadDisposer(UINT messageId, PayloadDisposer disposer)
{
    {
        Registry& registry = TheRegistry();
        CLockHold guard(registry.lock);
        if (disposer)
            registry.disposers[messageId] = disposer;
        else
            registry.disposers.erase(messageId);
    }
    // Runs outside the block, so the registry lock is free should this lead to
    // DisposeQueuedPayload, which takes it.
    SetPostedMessageDisposer(messageId, disposer ? &DisposeQueuedPayload : nullptr);
}
