// The registry of registered windows: windows subscribe by handle to private
// message ids, producers post or send an id to every subscribed window
// without knowing who they are.
//
// Thread contract: every function may be called from any thread. The map is
// guarded by one lock, which is never held while a message is posted or
// sent, so a handler may itself subscribe, post or send. A send from a
// worker thread blocks it until the window's thread has handled the message.
//
// Ownership: for an id with a payload disposer (UM_LOG_ENTRY), what wParam
// points to belongs to the one window that receives it. Such a message goes
// to the first subscriber that accepts the post; when none does (no
// subscriber, window gone, queue full) or the message is dropped later from
// the window's queue, the disposer frees the payload.
#pragma once

#include <afx.h>

class CRegisteredWindow {
public:
    explicit CRegisteredWindow(HWND window);
    CRegisteredWindow(const CRegisteredWindow&) = delete;
    CRegisteredWindow& operator=(const CRegisteredWindow&) = delete;

    void Subscribe(UINT messageId);
    BOOL IsSubscribed(UINT messageId) const;
    HWND Handle() const { return m_hWnd; }

private:
    HWND m_hWnd;
    CMap<UINT, UINT, UINT, UINT&> m_messages;  // used as a set: key and value are the id
};

// Subscribing one window twice to one id keeps one subscription.
void SubscribeWindowMessage(HWND window, UINT messageId);
void PostToSubscribers(UINT messageId, WPARAM wParam, LPARAM lParam);
// Delivers with SendMessage and lParam 0; the handlers' results are dropped.
void SendToSubscribers(UINT messageId, WPARAM wParam);
// Deletes every record; afterwards nothing is delivered until a window subscribes.
void ClearWindowSubscriptions();

// Frees what a posted message of this id carries when nobody will receive it.
typedef void (*PayloadDisposer)(WPARAM wParam, LPARAM lParam);
void SetSubscriberPayloadDisposer(UINT messageId, PayloadDisposer disposer);
