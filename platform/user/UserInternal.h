// Internal to platform/user: window classes, window records, the window
// table and the per-thread message queues.
#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gdi/Region.h"
#include "platform/user/Hooks.h"
#include "platform/user/Input.h"
#include "platform/user/WindowPos.h"
#include "platform/user/Window.h"

namespace marlevo::display {
class TopLevel;
}

namespace marlevo::user {

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    int classExtra = 0;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;
    std::vector<unsigned char> extraBytes;  // class extra bytes
    std::mutex lock;  // guards the fields SetClassLongPtr changes
};

// One window. Created and destroyed on its owner thread. The fields under
// "guarded" may be read and written from any thread under `lock`; the others
// are fixed at creation or used by the owner thread only. Modules that add
// geometry, painting or input extend this record.
struct WindowRecord {
    HWND handle = nullptr;
    DWORD threadId = 0;
    std::shared_ptr<WindowClass> windowClass;
    bool messageOnly = false;
    HINSTANCE instance = nullptr;
    RECT createRect{};         // position and size asked for at creation
    bool destroying = false;   // owner thread: WM_DESTROY has been sent

    std::mutex lock;
    // guarded:
    WNDPROC procedure = nullptr;
    HWND parent = nullptr;
    std::vector<HWND> children;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    std::string text;
    std::vector<unsigned char> extraBytes;

    // Geometry (guarded). A child's rectangle is in its parent's client
    // coordinates, a top-level window's in screen coordinates.
    HWND owner = nullptr;
    HMENU menu = nullptr;  // a top-level window's menu bar
    HMENU systemMenu = nullptr;  // made on the first GetSystemMenu, destroyed with the window
    RECT windowRect{};
    RECT clientRect{};  // window coordinates
    RECT normalRect{};  // the restored rectangle while minimised or maximised

    // Painting (guarded). The update region is in window coordinates.
    gdi::Region update;
    bool eraseNeeded = false;
    bool frameNeeded = false;
    gdi::Region frameUpdate;  // the invalid part of the frame, window coordinates
    bool internalPaint = false;
    bool ncActive = false;  // the frame is drawn active (WM_NCACTIVATE)
    bool hasShape = false;
    gdi::Region shape;  // SetWindowRgn, window coordinates
    std::shared_ptr<display::TopLevel> surface;  // top-level windows, made when first needed

    // Layered state (guarded).
    DWORD layeredFlags = 0;  // LWA_* once SetLayeredWindowAttributes was called
    BYTE layeredAlpha = 255;
    COLORREF layeredKey = 0;
    bool layeredRetained = false;  // pixels come from UpdateLayeredWindow

    std::vector<std::pair<std::string, HANDLE>> properties;
};

using WindowPtr = std::shared_ptr<WindowRecord>;

// ---- Window table (process-wide; handles carry a generation) -------------------

HWND InsertWindow(const WindowPtr& window);
WindowPtr LookupWindow(HWND handle);
void RemoveWindow(HWND handle);
std::vector<HWND> WindowsOfThread(DWORD threadId);

// ---- Classes -----------------------------------------------------------------

std::shared_ptr<WindowClass> FindClass(LPCSTR nameOrAtom);

// ---- Queues ----------------------------------------------------------------------

class ThreadQueue;

// A cross-thread SendMessage waiting for its answer.
struct SentMessage {
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;                    // written before `done`
    std::atomic<bool> done{false};
    std::shared_ptr<ThreadQueue> sender;   // woken when the answer is in

    void Complete(LRESULT answer);
};

// Raw pointer or key input waiting in a thread's queue; it becomes messages
// when the owner thread takes it.
struct InputEvent {
    enum class Kind { Move, ButtonDown, ButtonUp, Wheel, Key } kind = Kind::Move;
    POINT point{};      // screen coordinates (pointer events)
    int button = 0;     // 0 left, 1 right, 2 middle
    int wheelDelta = 0;
    BYTE virtualKey = 0;
    bool keyDown = false;
    DWORD time = 0;
};

struct Timer {
    HWND window;
    UINT_PTR id;
    UINT interval;
    ULONGLONG due;
    TIMERPROC procedure;
};

// The queue of one thread. Any thread posts and sends into it; only the owner
// thread takes from it. All state is guarded by m_lock; the wake event is
// set whenever something arrives, so the owner can sleep on it.
class ThreadQueue {
public:
    explicit ThreadQueue(DWORD threadId);
    ~ThreadQueue();
    ThreadQueue(const ThreadQueue&) = delete;
    ThreadQueue& operator=(const ThreadQueue&) = delete;

    DWORD ThreadId() const { return m_threadId; }
    HANDLE WakeEvent() const { return m_wake; }

    // False when the queue is closed or full.
    bool Post(const MSG& message);
    bool Send(const std::shared_ptr<SentMessage>& sent);
    void PostQuit(int exitCode);

    std::shared_ptr<SentMessage> TakeSent();
    bool TakePosted(MSG& message, HWND filter, UINT filterMin, UINT filterMax, bool remove);
    bool TakeQuit(MSG& message, bool remove);
    bool TakeDueTimer(MSG& message, HWND filter, UINT filterMin, UINT filterMax, bool remove);
    bool HasInput();
    DWORD QueueStatus();
    // Milliseconds until the next timer is due; INFINITE without timers.
    DWORD MillisecondsToNextTimer();

    // Posted at the head of the queue (WM_CHAR made by TranslateMessage).
    bool PostFront(const MSG& message);
    void PushInput(const InputEvent& event);
    bool TakeInput(InputEvent& event, bool remove);
    // Windows of this thread that wait for WM_PAINT.
    void SetPaintPending(HWND window, bool pending);
    std::vector<HWND> PaintPending();
    void Wake();

    UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT interval, TIMERPROC procedure);
    bool KillTimer(HWND window, UINT_PTR id);
    bool IsTimerProcedure(TIMERPROC procedure);
    void KillTimersOf(HWND window);
    std::vector<MSG> RemoveMessagesFor(HWND window);

    // Refuses further messages and hands back what is still queued.
    void Close(std::vector<MSG>& dropped, std::vector<std::shared_ptr<SentMessage>>& unanswered);

private:
    const DWORD m_threadId;
    HANDLE m_wake;  // auto-reset kernel event
    std::mutex m_lock;
    std::deque<MSG> m_posted;
    std::deque<std::shared_ptr<SentMessage>> m_sent;
    std::deque<InputEvent> m_input;
    std::vector<HWND> m_paintPending;
    std::vector<Timer> m_timers;
    bool m_quit = false;
    int m_quitCode = 0;
    bool m_closed = false;
};

// The calling thread's queue, created on first use.
std::shared_ptr<ThreadQueue> CurrentQueue();
// The queue of another thread; null when it has none (yet or any more).
std::shared_ptr<ThreadQueue> QueueOfThread(DWORD threadId);

// A queued message stamped with the current tick count.
MSG MakeMessage(HWND window, UINT id, WPARAM wParam, LPARAM lParam);
// Calls the window's procedure on the calling thread.
LRESULT CallProcedure(const WindowPtr& window, UINT message, WPARAM wParam, LPARAM lParam);
// Answers every sent message waiting in the calling thread's queue.
void ServeSentMessages(ThreadQueue& queue);
// Gives a dropped posted message to its disposer, if one is set.
void DisposeMessage(const MSG& message);
// Sets every queue's wake event (the virtual clock moved).
void WakeAllQueues();

// ---- Hooks (Hooks.cpp) ---------------------------------------------------------------

bool HasHook(int kind);
// Calls the calling thread's chain of `kind`; 0 without hooks.
LRESULT CallHooks(int kind, int code, WPARAM wParam, LPARAM lParam);
// Calls the window procedure without the send hooks (dispatch of posted messages).
LRESULT CallProcedureDirect(const WindowPtr& window, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Tree and geometry (Tree.cpp) ------------------------------------------------

bool IsTopLevel(const WindowPtr& window);
WindowPtr ParentOf(const WindowPtr& window);
std::vector<HWND> ChildrenOf(const WindowPtr& window);  // top first
// The top-level window a window belongs to (itself for a top-level window).
WindowPtr RootOf(const WindowPtr& window);
DWORD StyleOf(const WindowPtr& window);
DWORD ExStyleOf(const WindowPtr& window);
RECT WindowRectOf(const WindowPtr& window);   // parent's client coordinates
RECT ClientRectOf(const WindowPtr& window);   // window coordinates
POINT WindowScreenOrigin(const WindowPtr& window);
POINT ClientScreenOrigin(const WindowPtr& window);
// The window's top-left corner in its top-level window's coordinates.
POINT OffsetInRoot(const WindowPtr& window);
// WS_VISIBLE on the window and every ancestor.
bool IsShown(const WindowPtr& window);
// Top-level windows, top first.
std::vector<HWND> TopLevelWindows();
void LinkTopLevel(HWND window, bool topmost);
void UnlinkTopLevel(HWND window);
// Moves a window in its sibling list (or the top-level list); owned windows follow their owner.
void PlaceWindow(const WindowPtr& window, HWND insertAfter);
void LinkChild(const WindowPtr& parent, HWND child);

// ---- Positioning (WindowPos.cpp) -----------------------------------------------------

BOOL ApplyWindowPos(const WindowPtr& window, WINDOWPOS pos);
void DefaultWindowPosChanged(const WindowPtr& window, const WINDOWPOS& pos);
void SendSizeAndMove(const WindowPtr& window);
MINMAXINFO DefaultMinMaxInfo(const WindowPtr& window);
WindowPtr DeepestChildAt(const WindowPtr& window, POINT screen, int depth);
// The top-level window under a point; with `below`, only windows under that one count.
WindowPtr TopLevelAt(POINT screen, const WindowPtr& below);

// ---- Surfaces and the screen (Surfaces.cpp) ----------------------------------------

std::shared_ptr<display::TopLevel> EnsureSurface(const WindowPtr& root);
// Brings the screen's z-order, visibility, position and layered state in line with the windows.
void SyncScreen();
void SyncSurface(const WindowPtr& root);
void DropSurface(const WindowPtr& root);
void PresentWindow(const WindowPtr& window);
// Visible part of a window in its top-level window's coordinates.
gdi::Region VisibleRegion(const WindowPtr& window, bool clientOnly, bool clipChildren, bool clipSiblings);
// Whether a layered window lets the pointer through at a point (window coordinates).
bool PassesPointer(const WindowPtr& root, POINT windowPoint);

// ---- Painting (Paint.cpp) ------------------------------------------------------

// Adds to (or with RDW_VALIDATE removes from) the update regions; region in window coordinates, null for all.
void Redraw(const WindowPtr& window, const gdi::Region* region, UINT flags);
void RefreshPaintPending(const WindowPtr& window);
void RefreshPaintPendingTree(const WindowPtr& window);
void DefaultPrint(const WindowPtr& window, HDC dc, DWORD flags, int depth);
bool TakePaint(ThreadQueue& queue, MSG& message, HWND filter, UINT filterMin, UINT filterMax, bool remove);
void PaintNonClient(const WindowPtr& window, HDC dc);
bool EraseWithClassBrush(const WindowPtr& window, HDC dc);

// ---- Input, activation, focus (Focus.cpp, MouseInput.cpp) ----------------------------------

// The process's input state. Guarded by `lock`; messages are sent after it is released.
struct InputState {
    std::mutex lock;
    HWND active = nullptr;
    HWND focus = nullptr;
    HWND capture = nullptr;
    POINT cursor{0, 0};
    HCURSOR cursorShape = nullptr;
    BYTE asyncKeys[256] = {};
    // TrackMouseEvent
    HWND tracked = nullptr;
    DWORD trackFlags = 0;
    // double clicks
    HWND lastClickWindow = nullptr;
    int lastClickButton = -1;
    DWORD lastClickTime = 0;
    POINT lastClickPoint{0, 0};
};
InputState& Input();
bool FocusInside(HWND window);

bool TakeInputMessage(ThreadQueue& queue, MSG& message, HWND filter, UINT filterMin, UINT filterMax, bool remove);
void ForgetWindowInput(const WindowPtr& window);
// Remembers the position and time of the message just taken (GetMessagePos / GetMessageTime).
void NoteRetrieved(const MSG& message);
LRESULT DefaultHitTest(const WindowPtr& window, POINT screen);
void ActivateWindow(HWND window, WORD how);

// ---- Non-client metrics (NonClient.cpp) ---------------------------------------------

// The client rectangle (window coordinates) that the default frame leaves for a window of this size.
RECT DefaultClientRect(DWORD style, DWORD exStyle, bool hasMenu, int width, int height);
COLORREF SystemColor(int index);

// ---- Caret (Caret.cpp) -------------------------------------------------------------------

void HideCaretForPaint(HWND window);
void ShowCaretAfterPaint(HWND window);
void DropCaretOf(HWND window);

// ---- System metrics and DPI (SystemMetrics.cpp) ----------------------------------------

int MetricForDpi(int index, UINT dpi);
bool PerMonitorAware();
// The DPI of the monitor holding most of a screen rectangle.
UINT MonitorDpiAt(const RECT& screenRect);

}  // namespace marlevo::user
