// Internal to platform/user: window classes, window records, the window
// table and the per-thread message queues.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gdi/Region.h"
#include "platform/user/Hooks.h"
#include "platform/user/Input.h"
#include "platform/user/ScrollEngine.h"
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
    std::mutex lock;  // guards the fields SetClassLongPtr changes, and sharedDc
    HDC sharedDc = nullptr;  // CS_CLASSDC: the one DC of all its windows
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
    WORD uiState = 0;  // UISF_* keyboard-cue flags
    std::string text;
    std::vector<unsigned char> extraBytes;

    // Geometry (guarded). A child's rectangle is in its parent's client
    // coordinates, a top-level window's in screen coordinates.
    HWND owner = nullptr;
    HMENU menu = nullptr;  // a top-level window's menu bar
    int menuRows = 0;      // its lines, as the last default WM_NCCALCSIZE laid them out
    HMENU systemMenu = nullptr;  // made on the first GetSystemMenu, destroyed with the window
    HICON smallIcon = nullptr;   // WM_SETICON's icons; the window does not own them
    HICON bigIcon = nullptr;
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
    LRESULT pressedButton = 0;  // the caption button drawn pushed while the mouse tracks it (HT*)
    bool hasShape = false;
    gdi::Region shape;  // SetWindowRgn, window coordinates
    std::shared_ptr<display::TopLevel> surface;  // top-level windows, made when first needed
    HDC ownDc = nullptr;  // CS_OWNDC: the window's own DC, kept with its state

    // Layered state (guarded).
    DWORD layeredFlags = 0;  // LWA_* once SetLayeredWindowAttributes was called
    BYTE layeredAlpha = 255;
    COLORREF layeredKey = 0;
    bool layeredRetained = false;  // pixels come from UpdateLayeredWindow

    // Scroll bars (guarded): SB_HORZ and SB_VERT of the frame, SB_CTL of a "ScrollBar" control.
    ScrollState scrollBars[3] = {{0, 100}, {0, 100}, {}};

    std::vector<std::pair<std::string, HANDLE>> properties;
};

using WindowPtr = std::shared_ptr<WindowRecord>;

// ---- Window table (process-wide; handles carry a generation) -------------------

HWND InsertWindow(const WindowPtr& window);
WindowPtr LookupWindow(HWND handle);
// The window a handle names; sets ERROR_INVALID_WINDOW_HANDLE when it names none.
WindowPtr RequireWindow(HWND handle);
void RemoveWindow(HWND handle);
std::vector<HWND> WindowsOfThread(DWORD threadId);

// ---- Rectangles -------------------------------------------------------------------

inline int Width(const RECT& r)
{
    return r.right - r.left;
}

inline int Height(const RECT& r)
{
    return r.bottom - r.top;
}

inline RECT Offset(RECT r, int dx, int dy)
{
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// ---- Classes -----------------------------------------------------------------

std::shared_ptr<WindowClass> FindClass(LPCSTR nameOrAtom);

// ---- Queues ----------------------------------------------------------------------

class ThreadQueue;

// A message sent to a window of another thread: a SendMessage whose sender
// waits (also with a time-out), a SendNotifyMessage nobody waits for, or a
// SendMessageCallback whose answer goes back to the sender's queue. A sent
// message with a `call` runs that call in place of the window procedure.
struct SentMessage : std::enable_shared_from_this<SentMessage> {
    enum class Kind { Send, Notify, Callback };
    Kind kind = Kind::Send;
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;                    // written before `done`
    std::atomic<bool> done{false};
    std::atomic<bool> answered{false};     // claimed by the first answer (ReplyMessage or the return)
    std::atomic<bool> abandoned{false};    // the sender stopped waiting: not delivered if not yet taken
    std::atomic<bool> dropped{false};      // answered by Drop, not by the window
    std::shared_ptr<ThreadQueue> sender;   // woken when the answer is in; null for notifications
    void (*callback)(HWND, UINT, ULONG_PTR, LRESULT) = nullptr;
    ULONG_PTR callbackData = 0;
    std::function<void()> call;

    // The first answer counts; later ones are ignored. A callback's answer
    // is queued for the sender, which calls the callback when it takes messages.
    void Complete(LRESULT answer);
    // The receiver went away unanswered: the waiting sender gets 0, no callback runs.
    void Drop();
};

// Raw pointer or key input waiting in a thread's queue; it becomes messages
// when the owner thread takes it.
struct InputEvent {
    enum class Kind { Move, ButtonDown, ButtonUp, Wheel, Key, Character } kind = Kind::Move;
    POINT point{};      // screen coordinates (pointer events)
    int button = 0;     // 0 left, 1 right, 2 middle: the logical button (swapped buttons applied)
    int wheelDelta = 0;
    BYTE virtualKey = 0;  // the byte itself for Character
    bool keyDown = false;
    DWORD time = 0;
    WPARAM keys = 0;  // pointer events: the MK_* buttons and keys held when the event happened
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
    // What arrived since the last look (GetMessage, PeekMessage, GetQueueStatus) and is still there.
    DWORD NewStatus();
    void MarkSeen();
    // Answers of SendMessageCallback waiting for their callback on this thread.
    void PushCallback(const std::shared_ptr<SentMessage>& sent);
    std::shared_ptr<SentMessage> TakeCallback();
    // Hung: busy for a while without taking messages and not waiting for any.
    void NoteActive();
    void SetWaiting(bool waiting);
    bool IsHung();
    // Milliseconds until the next timer is due; INFINITE without timers.
    DWORD MillisecondsToNextTimer();

    // Posted at the head of the queue (WM_CHAR made by TranslateMessage).
    bool PostFront(const MSG& message);
    void PushInput(const InputEvent& event);
    bool TakeInput(InputEvent& event, bool remove);
    // Forgets the input no message has been made of yet.
    void DiscardInput();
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
    std::deque<std::shared_ptr<SentMessage>> m_callbacks;
    std::deque<InputEvent> m_input;
    DWORD m_newBits = 0;
    ULONGLONG m_lastLook = 0;
    ULONGLONG m_lastActive = 0;
    bool m_waiting = false;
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
// Answers every sent message waiting in the calling thread's queue and
// calls the callbacks whose answers came back.
void ServeSentMessages(ThreadQueue& queue);
enum class SendOutcome { Answered, TimedOut, Gone };
// Sends to a window of another thread and waits for the answer; `flags` and
// `timeout` as SendMessageTimeout takes them (INFINITE: no time-out).
SendOutcome SendAcrossThreads(const WindowPtr& window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                              UINT timeout, LRESULT& result);
// Milliseconds a thread waiting for messages may sleep: up to its next timer
// or mouse-hover deadline (INFINITE on the virtual clock, whose advance wakes it).
DWORD MessageWaitBudget(ThreadQueue& queue);
// Posts WM_MOUSEHOVER / WM_NCMOUSEHOVER when the hover time passed (MouseTracking.cpp).
void CheckHover(ThreadQueue& queue);
// Gives a dropped posted message to its disposer, if one is set.
void DisposeMessage(const MSG& message);
// Sets every queue's wake event (the virtual clock moved).
void WakeAllQueues();
// Every thread forgets the input it has not read (a new desktop starts).
void DiscardAllQueuedInput();

// ---- Gestures (Gesture.cpp) ---------------------------------------------------------
LRESULT DefaultGesture(HWND window, WPARAM wParam, LPARAM lParam);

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
// WM_PARENTNOTIFY to each parent up the chain until a window with
// WS_EX_NOPARENTNOTIFY: creation and destruction name the child, a button
// press (`screen` given) the point in each parent's client coordinates.
void NotifyParents(const WindowPtr& window, UINT event, const POINT* screen);

// ---- Positioning (WindowPos.cpp) -----------------------------------------------------

BOOL ApplyWindowPos(const WindowPtr& window, WINDOWPOS pos);
// Several changes at once (deferred positioning): every window is asked
// (WM_WINDOWPOSCHANGING, WM_NCCALCSIZE), then all move, then each is told.
BOOL ApplyWindowPositions(const std::vector<std::pair<WindowPtr, WINDOWPOS>>& moves);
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
// Deletes a CS_OWNDC window's DC (the window goes), or any kept DC.
void DropOwnDc(const WindowPtr& window);
void DeleteKeptDc(HDC dc);

// ---- Input, activation, focus (Focus.cpp, MouseInput.cpp) ----------------------------------

// The process's input state. Guarded by `lock`; messages are sent after it is released.
struct InputState {
    std::mutex lock;
    HWND active = nullptr;
    HWND focus = nullptr;
    HWND capture = nullptr;
    POINT cursor{0, 0};
    BYTE asyncKeys[256] = {};
    // TrackMouseEvent
    HWND tracked = nullptr;
    DWORD trackFlags = 0;
    DWORD trackThread = 0;     // the tracked window's thread, which gets the hover message
    DWORD hoverTime = 0;
    ULONGLONG hoverDue = 0;    // tick count at which the pointer has hovered long enough
    POINT hoverOrigin{0, 0};   // centre of the hover rectangle (screen)
    LRESULT hoverHit = HTNOWHERE;
    bool lastInputKeyboard = false;  // what UIS_INITIALIZE goes by
    // double clicks
    HWND lastClickWindow = nullptr;
    int lastClickButton = -1;
    DWORD lastClickTime = 0;
    POINT lastClickPoint{0, 0};
};
InputState& Input();
bool FocusInside(HWND window);

bool TakeInputMessage(ThreadQueue& queue, MSG& message, HWND filter, UINT filterMin, UINT filterMax, bool remove);
// Capture, then the window under the point, without messages.
WindowPtr GeometricTarget(POINT point);
// The MK_* flags of the device state.
WPARAM MouseKeyState();
// Mouse tracking after each pointer message (MouseTracking.cpp): posts the
// leave message when the pointer left the tracked window or area, and
// restarts the hover time when it left the hover rectangle.
void TrackPointer(const WindowPtr& window, LRESULT hit, POINT screen);
// Milliseconds until this thread's hover deadline (INFINITE: none, or the virtual clock).
DWORD HoverWaitBudget(ThreadQueue& queue);
void ForgetWindowInput(const WindowPtr& window);
// Remembers the position and time of the message just taken (GetMessagePos / GetMessageTime).
void NoteRetrieved(const MSG& message);
LRESULT DefaultHitTest(const WindowPtr& window, POINT screen);
// WM_GETTITLEBARINFOEX: the caption and its buttons of the default frame;
// FALSE for a missing or short structure.
LRESULT DefaultTitleBarInfo(const WindowPtr& window, struct tagTITLEBARINFOEX* info);
// Where the frame's scroll bars lie (window coordinates; empty when absent),
// beside a client rectangle the default layout made.
struct FrameScrollBars {
    RECT vertical{}, horizontal{};
};
FrameScrollBars FrameScrollBarRects(DWORD style, DWORD exStyle, const RECT& client);
// A press on a frame bar (HTVSCROLL / HTHSCROLL) at `screen`: tracks it, notifying the window.
void TrackFrameScrollBar(const WindowPtr& window, int bar, POINT screen);
void ActivateWindow(HWND window, WORD how);
// WM_SETCURSOR for the window itself once its parents declined (CursorApi.cpp).
LRESULT DefaultSetCursor(const WindowPtr& window, WPARAM wParam, LPARAM lParam);

// ---- Non-client metrics (NonClient.cpp) ---------------------------------------------

// The client rectangle (window coordinates) that the default frame leaves for a window of this size.
// `menuRows`: the lines of the menu bar (0 without one, true for one).
RECT DefaultClientRect(DWORD style, DWORD exStyle, int menuRows, int width, int height);
// How many lines a window's menu bar takes at a window width (0 without
// one); kept for the hit test and painting until the next calculation.
int MenuBarRows(const WindowPtr& window, int width);
// The items of a window's menu bar, window coordinates (empty without one).
std::vector<RECT> MenuBarItemRects(const WindowPtr& window);
COLORREF SystemColor(int index);

// ---- System commands and the frame's mouse (SysCommand.cpp) ------------------------

LRESULT DefaultSysCommand(const WindowPtr& window, WPARAM command, LPARAM lParam);
// WM_NCLBUTTONDOWN / WM_NCLBUTTONDBLCLK: move, size, caption buttons, menus.
LRESULT DefaultNonClientButton(const WindowPtr& window, UINT message, WPARAM hit, LPARAM lParam);
// WM_SYSKEYDOWN / WM_SYSKEYUP / WM_SYSCHAR: Alt or F10 alone, Alt with a key, Alt+Space.
void DefaultMenuKey(const WindowPtr& window, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Keyboard cues (KeyboardCues.cpp) ------------------------------------------------------

// The UISF_* state a new window starts with.
WORD InitialUiState(const WindowPtr& parent);
// Default handling of WM_CHANGEUISTATE, WM_UPDATEUISTATE and WM_QUERYUISTATE.
LRESULT DefaultUiState(const WindowPtr& window, UINT message, WPARAM wParam, LPARAM lParam);
// Alt pressed (WM_SYSKEYDOWN for VK_MENU, not a repeat) shows the cues of the window's tree.
void ShowCuesForAlt(const WindowPtr& window, WPARAM wParam, LPARAM lParam);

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
