/*
 * Connects the process's clipboard text to the X selections CLIPBOARD and PRIMARY, in both
 * directions. Outgoing, TextChanged queues a claim of ownership, and Serve later answers other
 * clients from a snapshot of the text. Incoming, FetchText queues Ask and blocks while the owner's
 * answer travels through Handle to Received, which completes the shared Fetch. Work that needs the
 * display goes through the task runner, so the thread blocked in FetchText must not be the one
 * that runs those tasks and handles the events.
 */
#include "platform/x11/Selections.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <chrono>
#include <iterator>

namespace marlevo::x11 {
namespace {

constexpr size_t kMaxTransferBytes = size_t(4) << 20;
// Space left in a request for the fields that precede the text.
constexpr size_t kRequestHeadroom = 1024;

// Latin-1 (the STRING target) to UTF-8 and back; characters outside Latin-1 become '?'.
std::string Latin1ToUtf8(const unsigned char* bytes, size_t count)
{
    std::string text;
    text.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // Code points up to 0xFF need at most two bytes: 0xE9 becomes 0xC3 0xA9.
        const unsigned char c = bytes[i];
        if (c < 0x80) {
            text += char(c);
        } else {
            text += char(0xC0 | (c >> 6));
            text += char(0x80 | (c & 0x3F));
        }
    }
    return text;
}

std::string Utf8ToLatin1(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length; a stray continuation byte or an invalid lead counts as
        // one byte and becomes '?'.
        size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // Keeps the read of text[i + 1] inside the string when the text ends in the middle of a
        // character.
        length = std::min(length, text.size() - i);
        if (length == 1) {
            out += c < 0x80 ? char(c) : '?';
        } else {
            // C3 A9 gives 3 * 64 + 0x29 = 0xE9, which fits. Longer sequences lie beyond Latin-1,
            // so 0x100 stands in for them and yields a single '?' per character.
            const unsigned code = length == 2 ? ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu)
                                              : 0x100u;
            out += code < 0x100 ? char(code) : '?';
        }
        i += length;
    }
    return out;
}

}  // namespace

void Selections::Open(Display* display, TaskRunner runner, unsigned fetchTimeoutMs)
{
    m_runner = std::move(runner);
    m_fetchTimeoutMs = fetchTimeoutMs;
    const Window root = DefaultRootWindow(display);
    // Never mapped: it exists to own selections, receive their events and hold the property that
    // answers are written to.
    m_window = XCreateWindow(display, root, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, nullptr);
    m_clipboard = XInternAtom(display, "CLIPBOARD", False);
    m_targets = XInternAtom(display, "TARGETS", False);
    m_utf8 = XInternAtom(display, "UTF8_STRING", False);
    m_text = XInternAtom(display, "TEXT", False);
    m_timestamp = XInternAtom(display, "TIMESTAMP", False);
    m_incr = XInternAtom(display, "INCR", False);
    m_property = XInternAtom(display, "MARLEVO_SELECTION", False);
    // Zero means the server has no extended requests, and the ordinary limit applies.
    long maxRequest = XExtendedMaxRequestSize(display);
    if (maxRequest <= 0)
        maxRequest = XMaxRequestSize(display);
    // Request sizes count 4-byte units: 65535 units give 262140 - 1024 = 261116 bytes. With a
    // larger limit the 4 MiB bound decides. The text must fit one property request because
    // transfers are not split.
    m_maxBytes = std::min(kMaxTransferBytes, size_t(maxRequest) * 4 - kRequestHeadroom);
    int eventBase = 0, errorBase = 0;
    m_fixes = XFixesQueryExtension(display, &eventBase, &errorBase);
    if (m_fixes)
        for (Atom selection : {m_clipboard, Atom(XA_PRIMARY)})
            XFixesSelectSelectionInput(display, m_window, selection, XFixesSetSelectionOwnerNotifyMask);
    // Ownership events report changes from now on, so owners that were there before have to be
    // asked for once.
    m_outsideText = OutsideOwner(display, m_clipboard) || OutsideOwner(display, XA_PRIMARY);
    // Comes last, so that calls through the bridge find the runner, window and atoms ready.
    user::SetClipboardBridge(this);
}

// The bridge goes first to stop new calls; finishing the pending fetch then wakes its waiter at
// once instead of leaving it to time out.
void Selections::Close(Display* display)
{
    user::SetClipboardBridge(nullptr);
    if (m_pending)
        Finish(m_pending, false, std::string());
    m_pending.reset();
    if (m_window != None)
        XDestroyWindow(display, m_window);
    m_window = None;
}

// Takes no display and sends nothing: the window id is merely dropped, while a waiting fetch is
// still woken.
void Selections::Abandon()
{
    user::SetClipboardBridge(nullptr);
    if (m_pending)
        Finish(m_pending, false, std::string());
    m_pending.reset();
    m_window = None;
    m_outsideText = false;
}

bool Selections::OutsideOwner(Display* display, Atom selection) const
{
    const Window owner = XGetSelectionOwner(display, selection);
    return owner != None && owner != m_window;
}

// Returns true when the event was dealt with here. Selection answers and losses addressed to other
// windows return false, leaving them to the caller.
bool Selections::Handle(Display* display, const XEvent& event, int fixesEventBase)
{
    if (m_fixes && event.type == fixesEventBase + XFixesSelectionNotify) {
        const auto& notify = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
        if (notify.owner != None && notify.owner != m_window)
            m_outsideText = true;
        else
            m_outsideText = OutsideOwner(display, m_clipboard) || OutsideOwner(display, XA_PRIMARY);
        return true;
    }
    switch (event.type) {
    case SelectionRequest: Serve(display, event.xselectionrequest); return true;
    case SelectionNotify:
        if (event.xselection.requestor != m_window)
            return false;
        Received(display, event.xselection);
        return true;
    case SelectionClear:
        if (event.xselectionclear.window != m_window)
            return false;
        m_outsideText = true;
        // Losing PRIMARY leaves the process's clipboard alone; losing CLIPBOARD means another
        // client has replaced its contents.
        if (event.xselectionclear.selection == m_clipboard)
            user::ClipboardTakenOutside();
        return true;
    default: return false;
    }
}

// Claiming needs the display, so it runs as a task. The task holds a plain `this`, so this object
// must outlive tasks still queued.
void Selections::TextChanged()
{
    if (m_runner)
        m_runner([this](Display* display) { Claim(display); });
}

void Selections::Claim(Display* display)
{
    XSetSelectionOwner(display, m_clipboard, m_window, m_lastTime);
    XSetSelectionOwner(display, XA_PRIMARY, m_window, m_lastTime);
    // The server ignores a claim whose time is older than the selection's last change, so the
    // actual owners are asked for instead of assuming success.
    m_outsideText = OutsideOwner(display, m_clipboard) || OutsideOwner(display, XA_PRIMARY);
}

void Selections::Serve(Display* display, const XSelectionRequestEvent& request)
{
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // Clients older than the conventions name no property: the target is used.
    const Atom property = request.property != None ? request.property : request.target;
    // None tells the requestor that it was refused. A branch sets the property after writing the
    // data, and the reply goes out in either case because the requestor is waiting for it.
    reply.property = None;
    if (request.owner == m_window) {
        std::string text;
        if (request.target == m_targets) {
            // Format 32 data is passed to Xlib as an array of longs whatever their width, which
            // matches Atom here and the long used for the time stamp.
            const Atom targets[] = {m_targets, m_timestamp, m_utf8, m_text, XA_STRING};
            XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(targets), int(std::size(targets)));
            reply.property = property;
        } else if (request.target == m_timestamp) {
            const long stamp = long(m_lastTime);
            XChangeProperty(display, request.requestor, property, XA_INTEGER, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&stamp), 1);
            reply.property = property;
        } else if ((request.target == m_utf8 || request.target == m_text || request.target == XA_STRING) &&
                   user::ClipboardTextSnapshot(text)) {
            const bool latin1 = request.target == XA_STRING;
            if (latin1)
                text = Utf8ToLatin1(text);
            // Measured after conversion, since Latin-1 can be shorter than UTF-8. Text above the
            // bound is refused whole.
            if (text.size() <= m_maxBytes) {
                XChangeProperty(display, request.requestor, property, latin1 ? XA_STRING : m_utf8, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
                reply.property = property;
            }
        }
    }
    XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
}

bool Selections::OutsideTextAvailable()
{
    // Without selection-owner events the owner is unknown here: let the fetch find out.
    return m_fixes ? m_outsideText.load() : static_cast<bool>(m_runner);
}

bool Selections::FetchText(std::string& utf8)
{
    // Shared between this call, the queued task and m_pending: after a timeout this call returns,
    // and a late answer still writes into a live object.
    auto fetch = std::make_shared<Fetch>();
    if (!m_runner || !m_runner([this, fetch](Display* display) { Ask(display, fetch); }))
        return false;
    std::unique_lock guard(fetch->lock);
    // The predicate covers both a spurious wake-up and an answer that came before the wait began.
    // On failure `utf8` is left untouched.
    if (!fetch->done.wait_for(guard, std::chrono::milliseconds(m_fetchTimeoutMs), [&] { return fetch->finished; }))
        return false;
    if (fetch->ok)
        utf8 = std::move(fetch->text);
    return fetch->ok;
}

void Selections::Finish(const std::shared_ptr<Fetch>& fetch, bool ok, std::string text)
{
    {
        std::lock_guard guard(fetch->lock);
        fetch->finished = true;
        fetch->ok = ok;
        fetch->text = std::move(text);
    }
    fetch->done.notify_all();
}

void Selections::Ask(Display* display, const std::shared_ptr<Fetch>& fetch)
{
    if (m_pending)
        Finish(m_pending, false, std::string());  // its asker has given up waiting by now
    m_pending.reset();
    Atom selection = None;
    // CLIPBOARD is preferred, and PRIMARY is tried when CLIPBOARD has no owner at all.
    for (Atom candidate : {m_clipboard, Atom(XA_PRIMARY)}) {
        const Window owner = XGetSelectionOwner(display, candidate);
        if (owner == m_window)
            break;  // the process's own clipboard: it holds no text
        if (owner != None) {
            selection = candidate;
            break;
        }
    }
    if (selection == None) {
        Finish(fetch, false, std::string());
        return;
    }
    fetch->selection = selection;
    fetch->target = m_utf8;
    m_pending = fetch;
    // Clears leftovers of an earlier transfer, so that what is read later belongs to this request.
    XDeleteProperty(display, m_window, m_property);
    XConvertSelection(display, selection, m_utf8, m_property, m_window, CurrentTime);
}

void Selections::Received(Display* display, const XSelectionEvent& event)
{
    std::shared_ptr<Fetch> fetch = m_pending;
    // Drops answers nobody waits for any more, and a late UTF-8 answer once the fetch has moved on
    // to STRING.
    if (!fetch || event.selection != fetch->selection || event.target != fetch->target)
        return;
    if (event.property == None) {
        if (fetch->target == m_utf8) {  // an older owner may still offer Latin-1
            // The fetch stays pending and its waiter keeps its original deadline. The changed
            // target also limits this to one retry.
            fetch->target = XA_STRING;
            XConvertSelection(display, fetch->selection, XA_STRING, m_property, m_window, CurrentTime);
            return;
        }
        m_pending.reset();
        Finish(fetch, false, std::string());
        return;
    }
    m_pending.reset();
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    // The length is in 4-byte units, plus one so that a slight excess shows up in `count`: 4194304
    // bytes ask for 1048577 units. Anything longer leaves `remaining` above zero.
    const long words = long(m_maxBytes / 4 + 1);
    const bool read = XGetWindowProperty(display, m_window, event.property, 0, words, True, AnyPropertyType, &type,
                                         &format, &count, &remaining, &data) == Success;
    // Transfers in increments and texts above the bound are refused, never cut.
    const bool usable = read && data && type != m_incr && format == 8 && remaining == 0 && count <= m_maxBytes;
    std::string text;
    // The type the owner reports decides the conversion, not the target that was requested.
    if (usable)
        text = type == XA_STRING ? Latin1ToUtf8(data, count) : std::string(reinterpret_cast<char*>(data), count);
    if (data)
        XFree(data);
    Finish(fetch, usable, std::move(text));
}

}  // namespace marlevo::x11
