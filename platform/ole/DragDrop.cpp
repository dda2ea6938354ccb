// Drop-target registrations and the drag loop.
#include "platform/ole/DragDrop.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "platform/res/ResourceIcons.h"
#include "platform/user/Input.h"
#include "platform/user/Messages.h"
#include "platform/user/Window.h"
#include "platform/user/WindowPos.h"

const IID IID_IDropSource = {0x00000121, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IDropTarget = {0x00000122, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace marlevo::ole {
namespace {

constexpr UINT kRelayCall = WM_APP + 0x3F00;  // lParam: the std::function to run
constexpr UINT_PTR kRestTimer = 0x4F4C;
constexpr int kMaxTargetDepth = 256;           // parents walked from the window under the pointer
constexpr WORD kFirstDragCursor = 32760;       // no drop, copy, move, link, then their scroll forms
const char kRelayClass[] = "MarlevoOleRelay";
const char kTrackerClass[] = "MarlevoDragTracker";

// One window's drop target. `gone` is set (under the registry lock) when the
// registration ends; a drag holding the record then leaves it alone.
struct Registration {
    HWND window = nullptr;
    IDropTarget* target = nullptr;
    DWORD threadId = 0;
    HWND relay = nullptr;  // a message-only window of the registering thread
    bool gone = false;
};
using RegistrationPtr = std::shared_ptr<Registration>;

struct DropRegistry {
    std::mutex lock;
    std::map<HWND, RegistrationPtr> byWindow;
};

DropRegistry& Targets()
{
    static auto* registry = new DropRegistry;  // lives for the process: late window destruction may use it
    return *registry;
}

LRESULT CALLBACK RelayProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kRelayCall && lParam != 0) {
        (*reinterpret_cast<std::function<void()>*>(lParam))();
        return 1;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterClassOnce(const char* name, WNDPROC procedure)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = procedure;
    wc.lpszClassName = name;
    RegisterClassA(&wc);  // a second registration fails harmlessly
}

// The calling thread's relay window, made on first use.
HWND ThreadRelay()
{
    thread_local HWND relay = nullptr;
    if (relay == nullptr || !IsWindow(relay)) {
        RegisterClassOnce(kRelayClass, RelayProcedure);
        relay = CreateWindowExA(0, kRelayClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    }
    return relay;
}

RegistrationPtr Unregister(HWND window)
{
    DropRegistry& registry = Targets();
    std::lock_guard guard(registry.lock);
    auto found = registry.byWindow.find(window);
    if (found == registry.byWindow.end())
        return nullptr;
    RegistrationPtr entry = found->second;
    entry->gone = true;
    registry.byWindow.erase(found);
    return entry;
}

// A window that goes without RevokeDragDrop loses its registration too.
void ForgetTargetOf(HWND window)
{
    if (RegistrationPtr entry = Unregister(window))
        entry->target->Release();
}

RegistrationPtr Lookup(HWND window)
{
    DropRegistry& registry = Targets();
    std::lock_guard guard(registry.lock);
    auto found = registry.byWindow.find(window);
    return found == registry.byWindow.end() ? nullptr : found->second;
}

bool IsGone(const Registration& entry)
{
    std::lock_guard guard(Targets().lock);
    return entry.gone;
}

// Runs `call` with the target on the thread that registered it; E_FAIL when
// the registration ended or that thread no longer answers.
HRESULT CallTarget(const RegistrationPtr& entry, const std::function<HRESULT(IDropTarget*)>& call)
{
    HRESULT result = E_FAIL;
    std::function<void()> run = [&] {
        if (!IsGone(*entry))
            result = call(entry->target);
    };
    if (entry->threadId == GetCurrentThreadId())
        run();
    else if (!IsWindow(entry->relay) || !SendMessageA(entry->relay, kRelayCall, 0, reinterpret_cast<LPARAM>(&run)))
        return E_FAIL;
    return result;
}

// The nearest registered window at or above the window under the point.
RegistrationPtr TargetAt(POINT screen)
{
    HWND window = WindowFromPoint(screen);
    for (int depth = 0; window != nullptr && depth < kMaxTargetDepth; ++depth) {
        if (RegistrationPtr entry = Lookup(window))
            return entry;
        if ((GetWindowLongA(window, GWL_STYLE) & WS_CHILD) == 0)
            break;
        window = GetParent(window);
    }
    return nullptr;
}

// The tracker window holds the capture during the drag and hears of its end.
struct TrackerState {
    bool cancelled = false;
    bool releasing = false;  // the loop gives the capture back itself
};

LRESULT CALLBACK TrackerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* state = reinterpret_cast<TrackerState*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (state != nullptr) {
        if (message == WM_CANCELMODE)
            state->cancelled = true;
        if (message == WM_CAPTURECHANGED && !state->releasing)
            state->cancelled = true;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class DragLoop {
public:
    DragLoop(IDataObject* data, IDropSource* source, DWORD allowed)
        : m_data(data), m_source(source), m_allowed(allowed)
    {
    }
    HRESULT Run(DWORD* effect);

private:
    enum class Outcome { Continue, Drop, Cancel };
    bool Start();
    void Finish();
    Outcome Step(POINT screen, bool escape);
    void Track(POINT screen, DWORD keyState);
    void ShowFeedback();
    void Leave();
    HRESULT Drop(POINT screen, DWORD* effect);
    bool TakeEvent(MSG& msg, bool& step, bool& escape);

    IDataObject* m_data;
    IDropSource* m_source;
    DWORD m_allowed;
    TrackerState m_state;
    HWND m_tracker = nullptr;
    RegistrationPtr m_target;
    DWORD m_effect = DROPEFFECT_NONE;  // the target's last answer
    DWORD m_keyState = 0;
    POINT m_point{0, 0};
};

bool DragLoop::Start()
{
    RegisterClassOnce(kTrackerClass, TrackerProcedure);
    m_tracker = CreateWindowExA(0, kTrackerClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (m_tracker == nullptr)
        return false;
    SetWindowLongPtrA(m_tracker, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&m_state));
    SetCapture(m_tracker);
    SetTimer(m_tracker, kRestTimer, kDragOverInterval, nullptr);
    return true;
}

void DragLoop::Finish()
{
    m_state.releasing = true;
    KillTimer(m_tracker, kRestTimer);
    if (GetCapture() == m_tracker)
        ReleaseCapture();
    SetWindowLongPtrA(m_tracker, GWLP_USERDATA, 0);
    DestroyWindow(m_tracker);
}

DragLoop::Outcome DragLoop::Step(POINT screen, bool escape)
{
    const DWORD keyState = DragKeyState();
    const HRESULT answer = m_source->QueryContinueDrag(escape ? TRUE : FALSE, keyState);
    if (answer == DRAGDROP_S_DROP)
        return Outcome::Drop;
    if (answer != S_OK)
        return Outcome::Cancel;
    Track(screen, keyState);
    ShowFeedback();
    return Outcome::Continue;
}

// Tells the targets where the pointer is: leave and enter when the target
// changes, else over.
void DragLoop::Track(POINT screen, DWORD keyState)
{
    m_point = screen;
    m_keyState = keyState;
    if (m_target && IsGone(*m_target))
        m_target = nullptr;  // its window went: never call it again
    RegistrationPtr now = TargetAt(screen);
    const POINTL at{screen.x, screen.y};
    if (now != m_target) {
        Leave();
        m_target = now;
        if (m_target) {
            DWORD effect = m_allowed;
            IDataObject* data = m_data;
            const HRESULT entered =
                CallTarget(m_target, [&](IDropTarget* t) { return t->DragEnter(data, keyState, at, &effect); });
            m_effect = SUCCEEDED(entered) ? effect : DROPEFFECT_NONE;
        }
    } else if (m_target) {
        DWORD effect = m_allowed;
        const HRESULT over = CallTarget(m_target, [&](IDropTarget* t) { return t->DragOver(keyState, at, &effect); });
        m_effect = SUCCEEDED(over) ? effect : DROPEFFECT_NONE;
    }
    if (!m_target)
        m_effect = DROPEFFECT_NONE;
    m_effect &= m_allowed | DROPEFFECT_SCROLL;
}

void DragLoop::ShowFeedback()
{
    if (m_source->GiveFeedback(m_effect) == DRAGDROP_S_USEDEFAULTCURSORS)
        SetCursor(DefaultDragCursor(m_effect));
}

void DragLoop::Leave()
{
    if (m_target && !IsGone(*m_target))
        CallTarget(m_target, [](IDropTarget* t) { return t->DragLeave(); });
    m_target = nullptr;
}

HRESULT DragLoop::Drop(POINT screen, DWORD* effect)
{
    *effect = DROPEFFECT_NONE;
    if (m_target && IsGone(*m_target))
        m_target = nullptr;
    if (!m_target)
        return DRAGDROP_S_CANCEL;
    if ((m_effect & ~DROPEFFECT_SCROLL) == DROPEFFECT_NONE) {
        Leave();
        return DRAGDROP_S_CANCEL;
    }
    // The target may open a dialog or a menu on the drop: the pointer is the
    // user's again before it hears of it.
    m_state.releasing = true;
    KillTimer(m_tracker, kRestTimer);
    if (GetCapture() == m_tracker)
        ReleaseCapture();
    DWORD dropped = m_allowed;
    const POINTL at{screen.x, screen.y};
    const DWORD keyState = DragKeyState();
    IDataObject* data = m_data;
    const HRESULT result =
        CallTarget(m_target, [&](IDropTarget* t) { return t->Drop(data, keyState, at, &dropped); });
    m_target = nullptr;
    if (FAILED(result))
        return result;
    *effect = dropped & m_allowed;
    return DRAGDROP_S_DROP;
}

// Takes the next message; the drag's own events ask for a step, anything
// else (paint, timers of other windows, posted work) is dispatched.
bool DragLoop::TakeEvent(MSG& msg, bool& step, bool& escape)
{
    if (GetMessageA(&msg, nullptr, 0, 0) <= 0)
        return false;  // WM_QUIT: given back to the outer loop below
    step = escape = false;
    switch (msg.message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        step = true;
        return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // Keys belong to the drag: Esc, and the modifiers when they change the key state.
        escape = (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && msg.wParam == VK_ESCAPE;
        step = escape || DragKeyState() != m_keyState;
        return true;
    case WM_TIMER:
        if (msg.hwnd == m_tracker && msg.wParam == kRestTimer) {
            step = true;
            return true;
        }
        break;
    default: break;
    }
    DispatchMessageA(&msg);
    return true;
}

HRESULT DragLoop::Run(DWORD* effect)
{
    *effect = DROPEFFECT_NONE;
    if (!Start())
        return E_OUTOFMEMORY;
    // Where the last message the thread took happened: the press that began
    // the drag (later input may already wait in the queue).
    const DWORD at = GetMessagePos();
    POINT screen{SHORT(LOWORD(at)), SHORT(HIWORD(at))};
    Outcome outcome = Step(screen, false);
    MSG msg{};
    bool quit = false;
    while (outcome == Outcome::Continue && !m_state.cancelled) {
        bool step = false, escape = false;
        if (!TakeEvent(msg, step, escape)) {
            quit = true;
            break;
        }
        if (m_state.cancelled)
            break;
        if (!step)
            continue;
        if (msg.message != WM_TIMER)
            screen = msg.pt;
        outcome = Step(screen, escape);
    }
    HRESULT result = DRAGDROP_S_CANCEL;
    if (outcome == Outcome::Drop && !m_state.cancelled && !quit)
        result = Drop(screen, effect);
    else
        Leave();
    Finish();
    if (quit)
        PostQuitMessage(int(msg.wParam));
    return result;
}

}  // namespace

HCURSOR DefaultDragCursor(DWORD effect)
{
    WORD id = kFirstDragCursor;  // no drop
    if (effect & DROPEFFECT_MOVE)
        id = kFirstDragCursor + 2;
    else if (effect & DROPEFFECT_COPY)
        id = kFirstDragCursor + 1;
    else if (effect & DROPEFFECT_LINK)
        id = kFirstDragCursor + 3;
    if (effect & DROPEFFECT_SCROLL)
        id += 4;
    return LoadCursorA(nullptr, MAKEINTRESOURCE(id));
}

DWORD DragKeyState()
{
    struct Bit {
        int key;
        DWORD flag;
    };
    static const Bit kBits[] = {{VK_LBUTTON, MK_LBUTTON}, {VK_RBUTTON, MK_RBUTTON}, {VK_MBUTTON, MK_MBUTTON},
                                {VK_SHIFT, MK_SHIFT},     {VK_CONTROL, MK_CONTROL}, {VK_MENU, MK_ALT}};
    DWORD state = 0;
    for (const Bit& bit : kBits)
        if (GetKeyState(bit.key) & 0x8000)
            state |= bit.flag;
    return state;
}

}  // namespace marlevo::ole

using namespace marlevo::ole;

HRESULT RegisterDragDrop(HWND window, LPDROPTARGET target)
{
    if (!marlevo::com::IsOleInitialized())
        return E_OUTOFMEMORY;
    if (target == nullptr)
        return E_INVALIDARG;
    if (!IsWindow(window))
        return DRAGDROP_E_INVALIDHWND;
    static std::once_flag listening;
    std::call_once(listening, [] { marlevo::user::AddWindowGoneListener(&ForgetTargetOf); });
    auto entry = std::make_shared<Registration>();
    entry->window = window;
    entry->target = target;
    entry->threadId = GetCurrentThreadId();
    entry->relay = ThreadRelay();
    {
        DropRegistry& registry = Targets();
        std::lock_guard guard(registry.lock);
        if (registry.byWindow.count(window))
            return DRAGDROP_E_ALREADYREGISTERED;
        registry.byWindow[window] = entry;
    }
    target->AddRef();
    return S_OK;
}

HRESULT RevokeDragDrop(HWND window)
{
    RegistrationPtr entry = Unregister(window);
    if (!entry)
        return IsWindow(window) ? DRAGDROP_E_NOTREGISTERED : DRAGDROP_E_INVALIDHWND;
    entry->target->Release();
    return S_OK;
}

HRESULT DoDragDrop(LPDATAOBJECT data, LPDROPSOURCE source, DWORD allowed, LPDWORD effect)
{
    if (data == nullptr || source == nullptr || effect == nullptr)
        return E_INVALIDARG;
    *effect = DROPEFFECT_NONE;
    if (!marlevo::com::IsOleInitialized())
        return CO_E_NOTINITIALIZED;
    DragLoop loop(data, source, allowed);
    return loop.Run(effect);
}
