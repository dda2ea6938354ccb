// The bridge between the process's clipboard and the X selections. Text set
// in the clipboard makes the process the owner of CLIPBOARD and PRIMARY and
// is served to other X clients (TARGETS, UTF8_STRING, TEXT, STRING); when the
// process holds no text, GetClipboardData reads CLIPBOARD (PRIMARY when
// nobody owns CLIPBOARD) with a bounded wait. Large transfers in increments
// are not offered: texts above the server's request size are refused.
//
// Thread contract: the clipboard calls the bridge on any thread; everything
// that touches the connection runs on the presenter thread, through the
// runner the presenter gives (tasks run in order, the runner wakes it).
#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/user/Clipboard.h"

namespace marlevo::x11 {

using PresenterTask = std::function<void(Display*)>;
// Queues a task for the presenter thread; false when the presenter is not running.
using TaskRunner = std::function<bool(PresenterTask)>;

class Selections : public user::ClipboardBridge {
public:
    // Presenter thread: opens the bridge on the connection and attaches it to the clipboard.
    void Open(Display* display, TaskRunner runner, unsigned fetchTimeoutMs);
    void Close(Display* display);
    // The connection is gone: detaches from the clipboard without telling the server.
    void Abandon();
    // Presenter thread: takes the selection events; true when the event was the bridge's.
    bool Handle(Display* display, const XEvent& event, int fixesEventBase);
    // The time of the latest X event, for claiming selections as the conventions ask.
    void NoteTime(Time time) { m_lastTime = time; }

    void TextChanged() override;
    bool OutsideTextAvailable() override;
    bool FetchText(std::string& utf8) override;

private:
    struct Fetch {
        std::mutex lock;
        std::condition_variable done;
        bool finished = false;
        bool ok = false;
        std::string text;
        Atom selection = None;
        Atom target = None;
    };

    void Claim(Display* display);
    void Serve(Display* display, const XSelectionRequestEvent& request);
    void Received(Display* display, const XSelectionEvent& event);
    void Ask(Display* display, const std::shared_ptr<Fetch>& fetch);
    void Finish(const std::shared_ptr<Fetch>& fetch, bool ok, std::string text);
    bool OutsideOwner(Display* display, Atom selection) const;

    TaskRunner m_runner;
    unsigned m_fetchTimeoutMs = 1000;
    std::atomic<bool> m_outsideText{false};  // another client owns CLIPBOARD or PRIMARY
    bool m_fixes = false;
    // presenter thread only:
    Window m_window = None;
    Time m_lastTime = CurrentTime;
    std::shared_ptr<Fetch> m_pending;
    Atom m_clipboard = None, m_targets = None, m_utf8 = None, m_text = None, m_timestamp = None, m_incr = None,
         m_property = None;
    size_t m_maxBytes = 0;
};

}  // namespace marlevo::x11
