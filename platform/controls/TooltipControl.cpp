/*
 * Implements the tooltip window class: a popup that shows a short text for a registered tool once
 * the pointer has rested on it. Messages reach Handle, which edits the tool table or passes
 * relayed input to PointerOn; from there SetTimer, Timer, Show and Hide move one state through the
 * phases Idle, Waiting, Shown and Popped. Tool windows are subclassed through a process-wide,
 * locked table, so that their mouse input and their destruction are reported to the tooltips.
 * Notifications run the owner's code in the middle of an operation, so a tool is looked up again
 * by its (hwnd, id) pair after its text is fetched.
 */
#include "platform/controls/TooltipControl.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls/CommonControlKit.h"

namespace marlevo::controls {
namespace {

// The three timers share one window, so their ids must differ: Timer tells them apart by id, and a
// SetTimer call with an id already running restarts that timer.
constexpr UINT_PTR kInitialTimer = 1;
constexpr UINT_PTR kAutoPopTimer = 2;
constexpr UINT_PTR kLeaveTimer = 3;
constexpr UINT kLeaveCheck = 100;       // ms between checks that the pointer is still on the tool
constexpr size_t kMaxTipText = 1 << 20;  // bytes of tip text kept
// Counted in bytes without the terminator; SetTitle cuts longer titles here.
constexpr size_t kMaxTitle = 99;
// AddTool refuses more tools than this, which also keeps each position small enough for the int
// that FindTool returns.
constexpr size_t kMaxTools = 1 << 20;
constexpr int kResourceTextMax = 1024;

// A registered tool, identified by the pair (hwnd, id). Its text comes from one of three sources,
// tried by ToolText in this order: the string resource, the owner's callback, the stored text.
// SetToolText resets all three together so that an old source can't outlive a change.
struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    HINSTANCE instance = nullptr;
    bool callback = false;
    UINT stringId = 0;  // a string resource of `instance` when non-zero
    std::string text;
    LPARAM param = 0;
};

// The phase and `current` belong together: Idle goes with -1, while the other phases remember the
// tool they are about. Popped keeps its tool so that PointerOn can tell resting on the same tool
// from arriving at a new one.
enum class Phase {
    Idle,     // no tool under the pointer
    Waiting,  // the initial delay runs for `current`
    Shown,    // the tip of `current` shows
    Popped,   // hidden by a click, key or the auto-pop: nothing until the pointer leaves `current`
};

struct TooltipState {
    std::vector<Tool> tools;
    // Has to agree with `tools` at all times. Erasing or dropping a tool shifts the positions
    // behind it, so such changes end with Reindex.
    std::map<std::pair<HWND, UINT_PTR>, size_t> index;  // (hwnd, id) to position in `tools`
    bool active = true;
    Phase phase = Phase::Idle;
    // A position in `tools`, not an identity: code that removes tools must move it along or reset
    // it to -1.
    int current = -1;
    POINT lastPoint{-1, -1};
    DWORD hiddenAt = 0;  // when a shown tip last went because the pointer left its tool
    // Tells a real time in `hiddenAt` from its initial 0, which is also a valid tick count.
    bool recentlyHidden = false;
    int delayInitial = -1, delayAutoPop = -1, delayReshow = -1;  // -1: from the double-click time
    int maxWidth = -1;
    RECT margin{0, 0, 0, 0};
    COLORREF back = CLR_DEFAULT, textColor = CLR_DEFAULT;
    std::string title;
    int titleIcon = TTI_NONE;
    std::string shownText;  // what the showing tip draws
    HFONT font = nullptr;
    bool stemBelow = false;  // balloon: the tip shows above the tool, its stem at the bottom
};

// Registered by name, so the value can't collide with the control's own messages. WatchProc sends
// it with the dying window in wParam; the static keeps the registration to one call.
UINT ToolGoneMessage()
{
    static const UINT message = RegisterWindowMessageA("marlevo.tooltip.toolwindowgone");
    return message;
}

DWORD TipStyle(HWND window)
{
    return DWORD(GetWindowLongPtrA(window, GWL_STYLE));
}

bool IsBalloon(HWND window)
{
    return (TipStyle(window) & TTS_BALLOON) != 0;
}

// ---- Delays -------------------------------------------------------------------------

UINT InitialDelay(const TooltipState& s)
{
    return s.delayInitial >= 0 ? UINT(s.delayInitial) : GetDoubleClickTime();
}

// The three defaults keep a 10 : 1 : 1/5 ratio around the double-click time. With 500 ms there, a
// tip waits 500 ms, stays 5000 ms and reappears at once within 100 ms of the last one.
UINT AutoPopDelay(const TooltipState& s)
{
    return s.delayAutoPop >= 0 ? UINT(s.delayAutoPop) : 10 * GetDoubleClickTime();
}

UINT ReshowDelay(const TooltipState& s)
{
    return s.delayReshow >= 0 ? UINT(s.delayReshow) : GetDoubleClickTime() / 5;
}

// Sets one delay, or derives all three from one number. TTDT_AUTOMATIC with 400 gives initial 400,
// auto-pop 4000 and reshow 80. A negative value goes back to the defaults taken from the
// double-click time.
LRESULT SetDelay(TooltipState& s, WPARAM which, LPARAM value)
{
    // The low word is read as signed, so 0xFFFF means -1 and the longest delay is 32767 ms. Ten
    // times that still fits an int.
    const int milliseconds = short(LOWORD(value));
    const int ms = milliseconds < 0 ? -1 : milliseconds;
    switch (which) {
    case TTDT_AUTOMATIC:
        s.delayInitial = ms;
        s.delayAutoPop = ms < 0 ? -1 : 10 * ms;
        s.delayReshow = ms < 0 ? -1 : ms / 5;
        break;
    case TTDT_INITIAL: s.delayInitial = ms; break;
    case TTDT_AUTOPOP: s.delayAutoPop = ms; break;
    case TTDT_RESHOW: s.delayReshow = ms; break;
    default: break;
    }
    return 0;
}

// Reports the delay in effect, so a default comes back as milliseconds and not as -1.
// TTDT_AUTOMATIC and unknown selectors get the initial delay.
LRESULT GetDelay(const TooltipState& s, WPARAM which)
{
    switch (which) {
    case TTDT_INITIAL: return InitialDelay(s);
    case TTDT_AUTOPOP: return AutoPopDelay(s);
    case TTDT_RESHOW: return ReshowDelay(s);
    default: return InitialDelay(s);
    }
}

// ---- Tools -----------------------------------------------------------------------------

// The window a tool lives in: itself when the id is its handle.
HWND ToolWindow(const Tool& tool)
{
    return (tool.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.id) : tool.hwnd;
}

// The first-version size is the least a caller may pass. Fields added later, such as lParam, need
// their own check of cbSize before they are read or written.
bool ValidInfo(const TOOLINFOA* info)
{
    return info && info->cbSize >= TTTOOLINFOA_V1_SIZE;
}

int FindTool(const TooltipState& s, HWND hwnd, UINT_PTR id)
{
    const auto found = s.index.find({hwnd, id});
    return found == s.index.end() ? -1 : int(found->second);
}

// The tool a record names; -1 for a record that is too short or names none.
int ToolOf(const TooltipState& s, const TOOLINFOA* info)
{
    return ValidInfo(info) ? FindTool(s, info->hwnd, info->uId) : -1;
}

// Rebuilds the whole index, which costs a pass over all tools but can't leave a stale position
// behind.
void Reindex(TooltipState& s)
{
    s.index.clear();
    for (size_t i = 0; i < s.tools.size(); ++i)
        s.index[{s.tools[i].hwnd, s.tools[i].id}] = i;
}

// Sorts the text pointer into its kinds. The order matters: the callback marker and null are not
// readable strings and have to be ruled out before strnlen touches the pointer, and null would
// otherwise count as resource id 0.
void SetToolText(Tool& tool, const TOOLINFOA& info)
{
    tool.callback = info.lpszText == LPSTR_TEXTCALLBACKA;
    tool.stringId = 0;
    tool.text.clear();
    if (tool.callback || !info.lpszText)
        return;
    // A pointer value below 65536 is a resource id in disguise. It is kept as a number and loaded
    // from `instance` each time the text is needed.
    if (IS_INTRESOURCE(info.lpszText)) {
        tool.stringId = UINT(reinterpret_cast<ULONG_PTR>(info.lpszText));
        return;
    }
    tool.text.assign(info.lpszText, strnlen(info.lpszText, kMaxTipText));
}

// ---- Watching the tools' windows ----------------------------------------------------------

// Every window that holds a tool is subclassed once: its destruction tells
// the tooltips at once, and for TTF_SUBCLASS tools its mouse messages are relayed.
struct Watch {
    WNDPROC original = nullptr;
    // One window may hold tools of several tooltips, so each has its own entry and its own relay
    // flag.
    std::vector<std::pair<HWND, bool>> tooltips;  // tooltip, relays the mouse
};

// Windows of any UI thread are watched: the table is guarded, and no lock is
// held while a window procedure runs.
std::mutex& WatchLock()
{
    static auto* lock = new std::mutex;  // never freed: windows may go during late destruction
    return *lock;
}

std::map<HWND, Watch>& Watches()  // WatchLock held
{
    static auto* watches = new std::map<HWND, Watch>;
    return *watches;
}

bool IsMouseMessage(UINT message)
{
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_NCMOUSEMOVE;
}

// Stands in for the window procedure of a watched window. It copies what it needs under the lock,
// releases it, tells the tooltips and then passes the message on to the original procedure, so the
// window itself still sees all its input.
LRESULT CALLBACK WatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC original = nullptr;
    std::vector<std::pair<HWND, bool>> tooltips;
    {
        std::lock_guard<std::mutex> guard(WatchLock());
        const auto found = Watches().find(window);
        if (found == Watches().end())
            return DefWindowProcA(window, message, wParam, lParam);
        original = found->second.original;
        // A copy, because the sends below can lead back into WatchWindow or UnwatchAll, which
        // change the list and take the same lock; a std::mutex can't be locked twice by one
        // thread.
        tooltips = found->second.tooltips;
        // WM_NCDESTROY is the last message a window gets. Dropping the entry here keeps a later
        // window that reuses the handle from finding an old procedure.
        if (message == WM_NCDESTROY)
            Watches().erase(found);
    }
    if (IsMouseMessage(message) || message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
        // Rebuilds the MSG that an application would otherwise pass with TTM_RELAYEVENT itself.
        // The window procedure is not given the pointer position, so it is asked for separately.
        MSG relayed{window, message, wParam, lParam, DWORD(GetMessageTime()), {}};
        GetCursorPos(&relayed.pt);
        // A handler run by an earlier send may have destroyed a later tooltip in this copied list,
        // hence the IsWindow check before each send.
        for (const auto& [tooltip, relays] : tooltips)
            if (relays && IsWindow(tooltip))
                SendMessageA(tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
    }
    if (message == WM_NCDESTROY) {
        // The original procedure goes back in before the tooltips are told, so messages their
        // reactions cause no longer pass through here. This call still finishes with the saved
        // pointer.
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        for (const auto& entry : tooltips)
            if (IsWindow(entry.first))
                SendMessageA(entry.first, ToolGoneMessage(), reinterpret_cast<WPARAM>(window), 0);
    }
    return CallWindowProcA(original, window, message, wParam, lParam);
}

// Subclasses a window on first use and records the tooltip as a listener. Windows of another
// thread are left alone. Repeated calls are harmless: AddTool calls it once for the destruction
// notice and again with `relay` for TTF_SUBCLASS tools.
void WatchWindow(HWND tooltip, HWND window, bool relay)
{
    if (!window || !IsWindow(window) || GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId())
        return;
    std::lock_guard<std::mutex> guard(WatchLock());
    auto found = Watches().find(window);
    // An existing entry must be reused. Subclassing again would store WatchProc as its own
    // original, and the forwarding call would then recurse without end.
    if (found == Watches().end()) {
        Watch watch;
        watch.original = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchProc)));
        found = Watches().emplace(window, std::move(watch)).first;
    }
    for (auto& entry : found->second.tooltips) {
        if (entry.first == tooltip) {
            // Relaying once switched on stays on, so that adding a plain tool to the same window
            // doesn't silence a TTF_SUBCLASS one.
            entry.second = entry.second || relay;
            return;
        }
    }
    found->second.tooltips.emplace_back(tooltip, relay);
}

// Takes a dying tooltip out of all listener lists. The windows stay subclassed with a possibly
// empty list; WatchProc then just forwards, and a later WatchWindow finds the entry again.
void UnwatchAll(HWND tooltip)
{
    std::lock_guard<std::mutex> guard(WatchLock());
    for (auto& [window, watch] : Watches()) {
        auto& list = watch.tooltips;
        list.erase(std::remove_if(list.begin(), list.end(), [tooltip](const auto& e) { return e.first == tooltip; }),
                   list.end());
    }
}

// ---- Text and layout ------------------------------------------------------------------------

void SendToolNotify(HWND window, const Tool& tool, UINT code, NMHDR& header)
{
    header.hwndFrom = window;
    header.idFrom = tool.id;
    header.code = code;
    if (tool.hwnd && IsWindow(tool.hwnd))
        SendMessageA(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&header));
}

// The variant for notifications whose answer counts. An owner that is gone yields 0, which Show
// takes as "the handler did not place the tip".
LRESULT SendToolNotifyResult(HWND window, const Tool& tool, UINT code)
{
    NMHDR header{window, tool.id, code};
    if (!tool.hwnd || !IsWindow(tool.hwnd))
        return 0;
    return SendMessageA(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&header));
}

// A missing string gives length 0 and so an empty text. LoadStringA counts the terminator in the
// buffer size, so at most 1023 characters come back.
std::string LoadResourceText(HINSTANCE instance, UINT id)
{
    std::string text(kResourceTextMax, '\0');
    const int length = LoadStringA(instance, id, text.data(), int(text.size()));
    text.resize(size_t(std::max(0, length)));
    return text;
}

// The text a tool shows now: its own, its string resource, or what the owner answers.
std::string ToolText(HWND window, TooltipState& s, int index)
{
    Tool& tool = s.tools[size_t(index)];
    if (tool.stringId)
        return LoadResourceText(tool.instance, tool.stringId);
    if (!tool.callback)
        return tool.text;
    NMTTDISPINFOA info{};
    info.lpszText = info.szText;
    info.uFlags = tool.flags;
    info.lParam = tool.param;
    // Copied before the notification, since the owner may add or delete tools while it answers.
    // That can move the vector's storage and leave `tool` dangling, so the tool is found again by
    // this pair.
    const HWND toolHwnd = tool.hwnd;
    const UINT_PTR toolId = tool.id;
    SendToolNotify(window, tool, TTN_GETDISPINFOA, info.hdr);
    TooltipState* alive = StateOf<TooltipState>(window);
    const int again = alive ? FindTool(*alive, toolHwnd, toolId) : -1;
    std::string text;  // copied at once: the answer's buffer may not outlive the call
    if (info.hinst && IS_INTRESOURCE(info.lpszText))
        text = LoadResourceText(info.hinst, UINT(reinterpret_cast<ULONG_PTR>(info.lpszText)));
    else if (info.lpszText && info.lpszText != LPSTR_TEXTCALLBACKA)
        text.assign(info.lpszText, strnlen(info.lpszText, kMaxTipText));
    // With TTF_DI_SETITEM the owner hands over its answer for good: the tool turns into one with
    // stored text and later shows don't ask again. If the tool has gone meanwhile, the text is
    // returned without being stored.
    if (again >= 0 && (info.uFlags & TTF_DI_SETITEM)) {
        alive->tools[size_t(again)].callback = false;
        alive->tools[size_t(again)].text = text;
    }
    return text;
}

// "&&" shows one ampersand, a single '&' none.
std::string WithoutPrefixes(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            // "Save && &Close" becomes "Save & Close": the pair yields one ampersand and skips
            // both characters, the single one is dropped. A lone ampersand at the very end is
            // dropped too.
            if (i + 1 < text.size() && text[i + 1] == '&')
                result += '&', ++i;
            continue;
        }
        result += text[i];
    }
    return result;
}

std::string Displayed(HWND window, const std::string& text)
{
    return (TipStyle(window) & TTS_NOPREFIX) ? text : WithoutPrefixes(text);
}

int Padding(HWND window)
{
    return ScaleForWindow(window, IsBalloon(window) ? 8 : 2);
}

int StemHeight(HWND window)
{
    return IsBalloon(window) ? ScaleForWindow(window, 12) : 0;
}

int IconSize(HWND window)
{
    return GetSystemMetricsForDpi(SM_CXSMICON, GetDpiForWindow(window));
}

// Derives the bold face from the font in use, so the title follows WM_SETFONT. A null result is
// not taken as cached, so creation is tried again on the next call.
HFONT TitleFont(HWND window, const TooltipState& s)
{
    static std::map<HFONT, HFONT>* bold = new std::map<HFONT, HFONT>;  // one bold face per base font, kept
    const HFONT base = ControlFont(window, s.font);
    HFONT& made = (*bold)[base];
    if (!made) {
        LOGFONTA font{};
        GetObjectA(base, sizeof font, &font);
        font.lfWeight = FW_BOLD;
        made = CreateFontIndirectA(&font);
    }
    return made;
}

// Measure and Draw both take their flags from here; if they differed, the drawn text would not fit
// the measured rectangle. Ampersands were already handled by Displayed, hence DT_NOPREFIX.
UINT TextFormat(bool wraps)
{
    return DT_NOPREFIX | (wraps ? DT_WORDBREAK | DT_EXPANDTABS : DT_SINGLELINE);
}

// Starts from the primary screen's size so that there is a usable rectangle even if both queries
// fail.
RECT WorkAreaAt(POINT point)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (GetMonitorInfoA(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &info))
        work = info.rcWork;
    else
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

struct TipLayout {
    SIZE size;       // the window, stem included
    RECT textRect;   // client coordinates
    RECT titleRect;  // empty without a title
    bool wraps = false;
};

// Computes the window size and the places of title and text from the font, the margins and the
// room on the monitor. Show uses it to size the window and Draw to paint, so both have to go
// through it. With padding 2, no margins, no title and a plain tip, text of 100 x 16 gives a
// window of 106 x 22 with the text at (3, 3).
TipLayout Measure(HWND window, const TooltipState& s, const std::string& text, const RECT& work)
{
    TipLayout layout{};
    const int pad = Padding(window);
    // The 2 is the one-pixel frame on both sides. The same parts reappear one side at a time in
    // `left` and `top` below and in AdjustRect, so a change has to be made in all of them.
    const int frameX = 2 * pad + 2 + s.margin.left + s.margin.right;
    const int frameY = 2 * pad + 2 + s.margin.top + s.margin.bottom + StemHeight(window);
    const int roomX = std::max(1, int(work.right - work.left) - frameX);
    const int roomY = std::max(1, int(work.bottom - work.top) - frameY);
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, ControlFont(window, s.font));
    const bool hasBreaks = text.find('\n') != std::string::npos;
    SIZE line{0, 0};
    // Just the first 65536 bytes are measured as a line. Longer text is sent to the wrapping
    // branch below whatever its measured width, because `line` doesn't cover it.
    GetTextExtentPoint32A(dc, text.data(), int(std::min(text.size(), size_t(1) << 16)), &line);
    const int limit = s.maxWidth > 0 ? std::min(s.maxWidth, roomX) : roomX;
    // Without a maximum width, text stays on one line even if it contains line breaks, unless it
    // is too wide for the work area. With one set, a line break or a line over the limit makes it
    // wrap: a limit of 200 wraps a 300-pixel line but leaves a 150-pixel one alone.
    layout.wraps = (s.maxWidth > 0 && (hasBreaks || line.cx > limit)) || text.size() > (size_t(1) << 16) ||
                   line.cx > roomX;
    RECT textRect{0, 0, layout.wraps ? limit : std::min(int(line.cx), roomX), 0};
    if (layout.wraps) {
        DrawTextA(dc, text.data(), int(text.size()), &textRect, TextFormat(true) | DT_CALCRECT);
        // DT_CALCRECT widens the rectangle for a single word that is longer than the line, so the
        // width is cut back to the limit.
        textRect.right = std::min(int(textRect.right), limit);
    } else {
        TEXTMETRICA metrics{};
        GetTextMetricsA(dc, &metrics);
        textRect.bottom = metrics.tmHeight;
    }
    textRect.bottom = std::min(int(textRect.bottom), roomY);
    SIZE title{0, 0};
    if (!s.title.empty()) {
        SelectObject(dc, TitleFont(window, s));
        GetTextExtentPoint32A(dc, s.title.data(), int(s.title.size()), &title);
        if (s.titleIcon != TTI_NONE) {
            title.cx += IconSize(window) + pad / 2;
            title.cy = std::max(int(title.cy), IconSize(window));
        }
        title.cx = std::min(int(title.cx), roomX);
    }
    // The old font has to be selected back before the device context is released, as it may be one
    // of the fonts selected above.
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    const int contentWidth = std::max(int(textRect.right), int(title.cx));
    const int titleGap = title.cy ? pad / 2 : 0;
    // The stem takes its height at the top when the tip hangs below the pointer, and at the bottom
    // when `stemBelow` is set. The total height is the same either way; the content moves.
    const int top = (s.stemBelow ? 0 : StemHeight(window)) + 1 + pad + s.margin.top;
    const int left = 1 + pad + s.margin.left;
    layout.titleRect = title.cy ? RECT{left, top, left + int(title.cx), top + int(title.cy)} : RECT{};
    const int textTop = top + int(title.cy) + titleGap;
    layout.textRect = RECT{left, textTop, left + int(textRect.right), textTop + int(textRect.bottom)};
    layout.size = SIZE{contentWidth + frameX, int(title.cy) + titleGap + int(textRect.bottom) + frameY};
    return layout;
}

// Turns a text rectangle into the window rectangle that shows the text there
// (`larger`), or back. Screen coordinates.
LRESULT AdjustRect(HWND window, const TooltipState& s, bool larger, RECT* rect)
{
    if (!rect)
        return FALSE;
    const int pad = Padding(window);
    const int sign = larger ? 1 : -1;
    rect->left -= sign * (1 + pad + s.margin.left);
    rect->top -= sign * (1 + pad + s.margin.top + StemHeight(window));
    rect->right += sign * (1 + pad + s.margin.right);
    rect->bottom += sign * (1 + pad + s.margin.bottom);
    return TRUE;
}

// ---- Balloon shape ------------------------------------------------------------------------

HRGN BalloonRegion(HWND window, SIZE size, bool stemBelow, int stemX)
{
    const int stem = StemHeight(window);
    const int radius = ScaleForWindow(window, 12);
    const int bodyTop = stemBelow ? 0 : stem;
    const int bodyBottom = stemBelow ? size.cy - stem : size.cy;
    // The extra pixel on the right and bottom makes up for the edges that CreateRoundRectRgn
    // leaves out.
    HRGN region = CreateRoundRectRgn(0, bodyTop, size.cx + 1, bodyBottom + 1, radius, radius);
    // Keeps the stem off the rounded corners when the tip was pushed sideways by the screen edge.
    // The inner max keeps the upper bound from falling below the lower one on very narrow tips,
    // which std::clamp requires.
    const int x = std::clamp(stemX, radius, std::max(radius, int(size.cx) - 2 * radius));
    POINT triangle[3];
    if (stemBelow) {
        // The base of the triangle reaches one pixel into the body, so the union has no gap
        // between the two.
        triangle[0] = {x, bodyBottom - 1};
        triangle[1] = {x + stem, bodyBottom - 1};
        triangle[2] = {x, size.cy};
    } else {
        triangle[0] = {x, bodyTop + 1};
        triangle[1] = {x + stem, bodyTop + 1};
        triangle[2] = {x, 0};
    }
    HRGN pointer = CreatePolygonRgn(triangle, 3, WINDING);
    CombineRgn(region, region, pointer, RGN_OR);
    DeleteObject(pointer);
    return region;
}

// ---- Showing and hiding ----------------------------------------------------------------------

void Hide(HWND window, TooltipState& s, Phase next)
{
    KillTimer(window, kInitialTimer);
    KillTimer(window, kAutoPopTimer);
    const bool wasShown = s.phase == Phase::Shown;
    // Remembered before `current` is reset, as TTN_POP still has to name the tool.
    const int tool = s.current;
    // The new phase is set before the notification, so a handler that calls back into the tooltip
    // finds it hidden already and can't cause a second TTN_POP.
    s.phase = next;
    if (next == Phase::Idle)
        s.current = -1;
    if (next == Phase::Idle)
        KillTimer(window, kLeaveTimer);
    if (!wasShown)
        return;
    s.shownText.clear();
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (tool >= 0 && size_t(tool) < s.tools.size()) {
        NMHDR header{};
        SendToolNotify(window, s.tools[size_t(tool)], TTN_POP, header);
    }
}

// Decides whether a tip may show with regard to activation. Without TTS_ALWAYSTIP an owned tooltip
// needs the active window to be its owner's top-level window, that window's root owner, or a
// window owned by the top-level window, such as a dialog it opened.
bool OwnerActive(HWND window)
{
    if (TipStyle(window) & TTS_ALWAYSTIP)
        return true;
    HWND owner = GetWindow(window, GW_OWNER);
    if (!owner)
        return true;
    HWND active = GetActiveWindow();
    return active && (GetAncestor(owner, GA_ROOT) == active || GetAncestor(owner, GA_ROOTOWNER) == active ||
                      GetWindow(active, GW_OWNER) == GetAncestor(owner, GA_ROOT));
}

// Below the pointer by the cursor's height, inside the work area of the pointer's monitor.
POINT Place(HWND window, const TooltipState& s, const Tool& tool, SIZE size, bool& above)
{
    POINT cursor;
    GetCursorPos(&cursor);
    const RECT work = WorkAreaAt(cursor);
    POINT at{cursor.x, cursor.y + GetSystemMetricsForDpi(SM_CYCURSOR, GetDpiForWindow(window))};
    if (tool.flags & TTF_CENTERTIP) {
        RECT rect = tool.rect;
        if (tool.flags & TTF_IDISHWND)
            GetClientRect(ToolWindow(tool), &rect);
        // A rectangle is passed as two points, converting from client to screen coordinates in one
        // call.
        MapWindowPoints(ToolWindow(tool), nullptr, reinterpret_cast<POINT*>(&rect), 2);
        at = POINT{(rect.left + rect.right - size.cx) / 2, rect.bottom};
    }
    // Moves the balloon left by the same 12 scaled units that BalloonRegion takes as the smallest
    // stem offset, so the point of the stem lands under the pointer as long as the clamp below
    // doesn't shift the window.
    if (IsBalloon(window))
        at.x = cursor.x - ScaleForWindow(window, 12);
    above = false;
    // Flips the tip above the pointer when it would pass the bottom. With the work area ending at
    // 1040, the pointer at 1030, a cursor height of 32 and a tip of 40, the top would be 1062;
    // 1062 + 40 is too far, so it becomes 1030 - 40 = 990.
    if (at.y + size.cy > work.bottom) {
        at.y = cursor.y - size.cy;
        above = true;
    }
    // A tip larger than the work area would turn the bounds around; the max pins it to the left
    // and top edges instead, so its beginning stays visible.
    at.x = std::clamp(int(at.x), int(work.left), std::max(int(work.left), int(work.right) - int(size.cx)));
    at.y = std::clamp(int(at.y), int(work.top), std::max(int(work.top), int(work.bottom) - int(size.cy)));
    (void)s;
    return at;
}

// Fetches the text, measures, places, notifies and then makes the window visible, in that order.
// Both notifications can run arbitrary owner code, so the state is checked after each of them
// before work goes on.
void Show(HWND window, TooltipState& s, int index)
{
    // Ends in Popped rather than Idle, so that further moves over the same tool don't try again
    // each time; the pointer has to leave it first.
    if (!s.active || !OwnerActive(window)) {
        s.phase = Phase::Popped;
        return;
    }
    const HWND toolHwnd = s.tools[size_t(index)].hwnd;
    const UINT_PTR toolId = s.tools[size_t(index)].id;
    const std::string text = Displayed(window, ToolText(window, s, index));
    TooltipState* alive = StateOf<TooltipState>(window);
    if (!alive)
        return;
    // The owner may have added or deleted tools while it supplied the text, so the position passed
    // in may now belong to another tool.
    index = FindTool(*alive, toolHwnd, toolId);
    if (index < 0) {  // the handler deleted the tool
        Hide(window, s, Phase::Idle);
        return;
    }
    s.current = index;
    if (text.empty()) {
        s.phase = Phase::Popped;  // an empty text shows nothing
        return;
    }
    s.shownText = text;
    // A copy, because the TTN_SHOW handler can change the vector while this record is still in
    // use.
    const Tool tool = s.tools[size_t(index)];
    POINT cursor;
    GetCursorPos(&cursor);
    s.stemBelow = false;
    TipLayout layout = Measure(window, s, text, WorkAreaAt(cursor));
    bool above = false;
    POINT at = Place(window, s, tool, layout.size, above);
    // Whether the tip fits below is known only after placing it. A flipped balloon is laid out
    // again with the stem at the bottom, since that moves the title and text rectangles up.
    if (IsBalloon(window) && above) {
        s.stemBelow = true;
        layout = Measure(window, s, text, WorkAreaAt(cursor));
        at = Place(window, s, tool, layout.size, above);
    }
    // The system owns a region once SetWindowRgn has accepted it, so it is not deleted here.
    // Passing null gives a plain tip its full rectangle back if the window was a balloon before.
    if (IsBalloon(window))
        SetWindowRgn(window, BalloonRegion(window, layout.size, s.stemBelow, cursor.x - at.x), FALSE);
    else
        SetWindowRgn(window, nullptr, FALSE);
    // Placed before TTN_SHOW so that its handler sees the tip where it will show.
    SetWindowPos(window, HWND_TOPMOST, at.x, at.y, layout.size.cx, layout.size.cy, SWP_NOACTIVATE);
    // Set before the notification, so that the check after it can tell whether the handler popped
    // or hid the tip; in that case the window must not be made visible any more.
    s.phase = Phase::Shown;
    const bool placedByHandler = SendToolNotifyResult(window, tool, TTN_SHOW) != 0;
    alive = StateOf<TooltipState>(window);
    if (!alive || s.phase != Phase::Shown)
        return;
    // A handler that did not place the tip may have sized it: the size stays.
    if (!placedByHandler)
        SetWindowPos(window, HWND_TOPMOST, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(window, nullptr, TRUE);
    // Started after the window is visible, so the time spent in the handlers doesn't shorten the
    // display.
    SetTimer(window, kAutoPopTimer, AutoPopDelay(s), nullptr);
    SetTimer(window, kLeaveTimer, kLeaveCheck, nullptr);
}

// ---- Tracking the pointer ---------------------------------------------------------------------

// The tool under a point of `hwnd`'s client area: a window tool, or a rectangle of it.
int ToolAt(const TooltipState& s, HWND hwnd, POINT point)
{
    // The first match in the order of `tools` wins when rectangles overlap. A window tool matches
    // anywhere in its window, a rectangle tool without its right and bottom edges: with {0, 0, 20,
    // 20}, x = 19 hits and x = 20 does not.
    for (size_t i = 0; i < s.tools.size(); ++i) {
        const Tool& tool = s.tools[i];
        if (tool.flags & TTF_IDISHWND) {
            if (reinterpret_cast<HWND>(tool.id) == hwnd)
                return int(i);
        } else if (tool.hwnd == hwnd && PtInRect(&tool.rect, point)) {
            return int(i);
        }
    }
    return -1;
}

// The tool under the screen pointer now. A tip shown for a transparent tool
// lets the pointer through to the tool's window.
int ToolUnderPointer(HWND window, const TooltipState& s)
{
    POINT cursor;
    GetCursorPos(&cursor);
    HWND under = WindowFromPoint(cursor);
    if (under == window && s.current >= 0 && size_t(s.current) < s.tools.size() &&
        (s.tools[size_t(s.current)].flags & TTF_TRANSPARENT))
        under = ToolWindow(s.tools[size_t(s.current)]);
    // Climbs from the window under the pointer through its parents, so a child control lying over
    // a tool's rectangle still counts as being on the tool. The point is converted anew at each
    // level, and the depth limit bounds the climb.
    for (int depth = 0; under && depth < 64; ++depth) {
        POINT client = cursor;
        ScreenToClient(under, &client);
        const int found = ToolAt(s, under, client);
        if (found >= 0)
            return found;
        under = GetParent(under);
    }
    return -1;
}

// The heart of the phase changes: takes the tool now under the pointer, or -1, and the position in
// that window. Relay calls it for mouse moves; Timer covers the cases where time passes or the
// pointer leaves without another move being relayed.
void PointerOn(HWND window, TooltipState& s, int tool, POINT point)
{
    // Windows can send WM_MOUSEMOVE without real movement. Comparing with the last position keeps
    // such messages from restarting the initial delay over and over.
    const bool moved = point.x != s.lastPoint.x || point.y != s.lastPoint.y;
    s.lastPoint = point;
    switch (s.phase) {
    case Phase::Idle:
        if (tool < 0)
            return;
        s.current = tool;
        // The unsigned subtraction stays right when the tick count wraps: hidden at 0xFFFFFFF0 and
        // asked at 0x10 gives 32 ms.
        if (s.recentlyHidden && GetTickCount() - s.hiddenAt <= ReshowDelay(s)) {
            Show(window, s, tool);
            return;
        }
        s.phase = Phase::Waiting;
        SetTimer(window, kInitialTimer, InitialDelay(s), nullptr);
        SetTimer(window, kLeaveTimer, kLeaveCheck, nullptr);
        return;
    case Phase::Waiting:
        if (tool < 0) {
            Hide(window, s, Phase::Idle);
        } else if (tool != s.current || moved) {
            s.current = tool;
            // Each real move restarts the full initial delay, so with 500 ms the tip comes 500 ms
            // after the last move and not after the pointer entered.
            SetTimer(window, kInitialTimer, InitialDelay(s), nullptr);  // the pointer must rest
        }
        return;
    case Phase::Shown:
        if (tool == s.current)
            return;
        Hide(window, s, Phase::Idle);
        s.recentlyHidden = true;
        s.hiddenAt = GetTickCount();
        if (tool >= 0) {
            s.current = tool;
            Show(window, s, tool);  // another tool within the reshow delay shows at once
        }
        return;
    case Phase::Popped:
        // Hide resets `current` to -1, so for a new tool the test below holds and the nested call
        // enters through Idle. It goes one level deep, as the phase is no longer Popped.
        if (tool != s.current)
            Hide(window, s, Phase::Idle);
        if (tool >= 0 && tool != s.current)
            PointerOn(window, s, tool, point);
        return;
    }
}

// Sorts relayed input: moves go to PointerOn, while buttons and keys dismiss a waiting or showing
// tip. An inactive tooltip ignores both.
void Relay(HWND window, TooltipState& s, const MSG* message)
{
    if (!message || !s.active)
        return;
    switch (message->message) {
    case WM_MOUSEMOVE: {
        POINT point{GET_X_LPARAM(message->lParam), GET_Y_LPARAM(message->lParam)};
        PointerOn(window, s, ToolAt(s, message->hwnd, point), point);
        return;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_NCLBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Waiting is covered too, so a click made before the delay runs out keeps the tip from
        // appearing over what the click opened.
        if (s.phase == Phase::Shown || s.phase == Phase::Waiting)
            Hide(window, s, Phase::Popped);
        return;
    default: return;
    }
}

// Drops tools whose window went; the showing tip of one hides at once.
void DropToolsOf(HWND window, TooltipState& s, HWND gone)
{
    const int current = s.current;
    bool currentGone = false;
    std::vector<Tool> kept;
    kept.reserve(s.tools.size());
    for (size_t i = 0; i < s.tools.size(); ++i) {
        const Tool& tool = s.tools[i];
        const bool dead = tool.hwnd == gone || ToolWindow(tool) == gone || !IsWindow(tool.hwnd);
        if (dead && int(i) == current)
            currentGone = true;
        if (!dead)
            kept.push_back(tool);
    }
    if (currentGone) {
        s.current = -1;  // its hwnd is dying: TTN_POP would reach a window on its way out
        KillTimer(window, kInitialTimer);
        KillTimer(window, kAutoPopTimer);
        KillTimer(window, kLeaveTimer);
        if (s.phase == Phase::Shown)
            SetWindowPos(window, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        s.phase = Phase::Idle;
        s.shownText.clear();
    } else if (current >= 0) {
        // The surviving current tool may move forward: if tools 0, 1 and 2 lose number 0, a
        // current of 2 has to become 1. Its key is saved before the swap and looked up in the
        // rebuilt index.
        const std::pair<HWND, UINT_PTR> still{s.tools[size_t(current)].hwnd, s.tools[size_t(current)].id};
        s.tools.swap(kept);
        Reindex(s);
        s.current = FindTool(s, still.first, still.second);
        return;
    }
    s.tools.swap(kept);
    Reindex(s);
}

// Timer messages may still be queued after KillTimer, so each branch checks the phase or the tool
// again before it acts.
void Timer(HWND window, TooltipState& s, UINT_PTR id)
{
    if (id == kInitialTimer) {
        // SetTimer repeats until killed, while the initial delay is meant to fire once.
        KillTimer(window, kInitialTimer);
        // The pointer may have gone to a window whose moves are not relayed, so its real position
        // is checked before the tip appears.
        if (s.phase == Phase::Waiting && s.current >= 0 && ToolUnderPointer(window, s) == s.current)
            Show(window, s, s.current);
        return;
    }
    if (id == kAutoPopTimer) {
        if (s.phase == Phase::Shown)
            Hide(window, s, Phase::Popped);
        return;
    }
    if (id == kLeaveTimer) {
        if (s.phase == Phase::Shown && !OwnerActive(window)) {
            Hide(window, s, Phase::Popped);  // the owner went inactive
            return;
        }
        // Catches the pointer leaving to a place that relays nothing, such as another application.
        // If a tip was showing, the time is noted so that the next tool can use the short reshow
        // path.
        if (s.current >= 0 && ToolUnderPointer(window, s) != s.current) {
            const bool wasShown = s.phase == Phase::Shown;
            Hide(window, s, Phase::Idle);
            if (wasShown) {
                s.recentlyHidden = true;
                s.hiddenAt = GetTickCount();
            }
        }
    }
}

// ---- Tool messages ---------------------------------------------------------------------------

LRESULT AddTool(HWND window, TooltipState& s, const TOOLINFOA* info)
{
    if (!ValidInfo(info) || s.tools.size() >= kMaxTools) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Tool tool;
    tool.flags = info->uFlags;
    tool.hwnd = info->hwnd;
    tool.id = info->uId;
    tool.rect = info->rect;
    tool.instance = info->hinst;
    // Callers built for the shorter record have no lParam, and reading it would go past the end of
    // their structure.
    tool.param = info->cbSize >= TTTOOLINFOA_V2_SIZE ? info->lParam : 0;
    SetToolText(tool, *info);
    int at = FindTool(s, tool.hwnd, tool.id);
    if (at >= 0) {
        s.tools[size_t(at)] = std::move(tool);
    } else {
        at = int(s.tools.size());
        // Done before the push, while size() is still the new tool's position and before the
        // record is moved from.
        s.index[{tool.hwnd, tool.id}] = s.tools.size();
        s.tools.push_back(std::move(tool));
    }
    const Tool& added = s.tools[size_t(at)];
    // The holding window is watched for its destruction in any case. For TTF_SUBCLASS the window
    // that really receives the mouse is watched as well; with TTF_IDISHWND that is the one whose
    // handle is in `id`.
    WatchWindow(window, added.hwnd, false);
    if (added.flags & TTF_SUBCLASS)
        WatchWindow(window, ToolWindow(added), true);
    return TRUE;
}

LRESULT DeleteTool(HWND window, TooltipState& s, const TOOLINFOA* info)
{
    const int at = ToolOf(s, info);
    if (at < 0)
        return 0;
    // Hidden before the erase, because Hide needs the record for TTN_POP.
    if (at == s.current)
        Hide(window, s, Phase::Idle);
    s.tools.erase(s.tools.begin() + at);
    // Tools behind the erased one move forward: deleting number 1 while number 3 is current makes
    // it number 2.
    if (s.current > at)
        --s.current;
    Reindex(s);
    return 0;
}

// Copies a tool out to the caller's record. `copyText` is false for a hit test, where the caller's
// text pointer is not treated as a buffer. Callback and resource texts are handed back as the same
// marker or id they were set with.
void FillInfo(const Tool& tool, TOOLINFOA* info, bool copyText)
{
    info->uFlags = tool.flags;
    info->hwnd = tool.hwnd;
    info->uId = tool.id;
    info->rect = tool.rect;
    info->hinst = tool.instance;
    if (info->cbSize >= TTTOOLINFOA_V2_SIZE)
        info->lParam = tool.param;
    if (tool.callback) {
        info->lpszText = LPSTR_TEXTCALLBACKA;
    } else if (tool.stringId) {
        info->lpszText = reinterpret_cast<LPSTR>(ULONG_PTR(tool.stringId));
    } else if (copyText && info->lpszText && !IS_INTRESOURCE(info->lpszText) &&
               info->lpszText != LPSTR_TEXTCALLBACKA) {
        // The caller's buffer: the documented size of 80 characters.
        const size_t count = std::min(tool.text.size(), size_t(79));
        std::memcpy(info->lpszText, tool.text.data(), count);
        info->lpszText[count] = '\0';
    }
}

LRESULT GetToolInfo(const TooltipState& s, TOOLINFOA* info)
{
    const int at = ToolOf(s, info);
    if (at < 0)
        return FALSE;
    FillInfo(s.tools[size_t(at)], info, true);
    return TRUE;
}

// Changes a tool in place. The window and id are its key and serve just to find it, so they stay
// as they are and the index remains valid.
LRESULT SetToolInfo(HWND window, TooltipState& s, const TOOLINFOA* info)
{
    const int at = ToolOf(s, info);
    if (at < 0)
        return 0;
    Tool& tool = s.tools[size_t(at)];
    tool.flags = info->uFlags;
    tool.rect = info->rect;
    tool.instance = info->hinst;
    if (info->cbSize >= TTTOOLINFOA_V2_SIZE)
        tool.param = info->lParam;
    SetToolText(tool, *info);
    if (tool.flags & TTF_SUBCLASS)
        WatchWindow(window, ToolWindow(tool), true);
    return 0;
}

// Runs Show again for the tip on display, so text, size, position and auto-pop time are all worked
// out anew. The window isn't hidden first, so no TTN_POP is sent. Without a showing tip nothing
// happens, and the change is picked up at the next Show.
void RefreshShown(HWND window, TooltipState& s)
{
    if (s.phase != Phase::Shown || s.current < 0)
        return;
    const int tool = s.current;
    s.phase = Phase::Waiting;
    KillTimer(window, kAutoPopTimer);
    Show(window, s, tool);
}

LRESULT UpdateText(HWND window, TooltipState& s, const TOOLINFOA* info)
{
    const int at = ToolOf(s, info);
    if (at < 0)
        return 0;
    // Flags and rectangle are left alone. The instance is replaced along with the text because a
    // resource id has meaning only within its module.
    Tool& tool = s.tools[size_t(at)];
    tool.instance = info->hinst;
    SetToolText(tool, *info);
    if (at == s.current)
        RefreshShown(window, s);
    return 0;
}

LRESULT HitTest(const TooltipState& s, TTHITTESTINFOA* info)
{
    if (!info)
        return FALSE;
    const int at = ToolAt(s, info->hwnd, info->pt);
    if (at < 0)
        return FALSE;
    // A caller that left cbSize too small still gets the yes or no answer, but nothing is written
    // to its record.
    if (info->ti.cbSize >= TTTOOLINFOA_V1_SIZE)
        FillInfo(s.tools[size_t(at)], &info->ti, false);
    return TRUE;
}

LRESULT GetText(const TooltipState& s, WPARAM size, TOOLINFOA* info)
{
    if (!ValidInfo(info) || !info->lpszText)
        return 0;
    const int at = FindTool(s, info->hwnd, info->uId);
    if (at < 0) {
        info->lpszText[0] = '\0';
        return 0;
    }
    const Tool& tool = s.tools[size_t(at)];
    const std::string text = tool.stringId ? LoadResourceText(tool.instance, tool.stringId) : tool.text;
    // The size in wParam counts the terminator: 10 allows 9 characters. With 0, from callers that
    // pass no size, a buffer of 80 is assumed.
    const size_t room = size ? size_t(size) : 80;
    const size_t count = std::min(text.size(), room - 1);
    std::memcpy(info->lpszText, text.data(), count);
    info->lpszText[count] = '\0';
    return LRESULT(count);
}

// An empty or null title also drops the icon, since Measure and Draw handle the icon as part of
// the title.
LRESULT SetTitle(HWND window, TooltipState& s, WPARAM icon, LPCSTR title)
{
    s.titleIcon = int(icon);
    s.title = title ? std::string(title, strnlen(title, kMaxTitle)) : std::string();
    if (s.title.empty())
        s.titleIcon = TTI_NONE;
    RefreshShown(window, s);
    return TRUE;
}

LRESULT GetTitle(const TooltipState& s, TTGETTITLE* title)
{
    if (!title || title->dwSize < sizeof(TTGETTITLE))
        return 0;
    title->uTitleBitmap = UINT(s.titleIcon);
    if (title->pszTitle && title->cch > 0) {
        const int written =
            MultiByteToWideChar(CP_UTF8, 0, s.title.data(), int(s.title.size()), title->pszTitle, int(title->cch) - 1);
        title->pszTitle[std::max(0, written)] = u'\0';
    }
    return 0;
}

// ---- Painting ------------------------------------------------------------------------------------

COLORREF BackColor(const TooltipState& s)
{
    return s.back == CLR_DEFAULT ? GetSysColor(COLOR_INFOBK) : s.back;
}

COLORREF TextColor(const TooltipState& s)
{
    return s.textColor == CLR_DEFAULT ? GetSysColor(COLOR_INFOTEXT) : s.textColor;
}

HICON TitleIcon(int icon)
{
    switch (icon) {
    case TTI_INFO: return LoadIconA(nullptr, IDI_INFORMATION);
    case TTI_WARNING: return LoadIconA(nullptr, IDI_WARNING);
    case TTI_ERROR: return LoadIconA(nullptr, IDI_ERROR);
    default: return nullptr;
    }
}

// Paints the background, the frame, the title with its icon and then the text. The layout is
// measured again instead of kept, which gives the same rectangles as Show while font, margins,
// title and work area are unchanged.
void Draw(HWND window, const TooltipState& s, HDC dc)
{
    RECT client;
    GetClientRect(window, &client);
    HBRUSH back = CreateSolidBrush(BackColor(s));
    FillRect(dc, &client, back);
    DeleteObject(back);
    if (IsBalloon(window)) {
        // GetWindowRgn copies into a region that must already exist, so an empty one is made
        // first. The copy belongs to this function and is deleted after the frame is drawn.
        HRGN shape = CreateRectRgn(0, 0, 0, 0);
        if (GetWindowRgn(window, shape) != ERROR)
            FrameRgn(dc, shape, GetSysColorBrush(COLOR_WINDOWFRAME), 1, 1);
        DeleteObject(shape);
    } else {
        FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
    }
    POINT cursor;
    GetCursorPos(&cursor);
    const TipLayout layout = Measure(window, s, s.shownText, WorkAreaAt(cursor));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, TextColor(s));
    if (!s.title.empty()) {
        RECT title = layout.titleRect;
        if (HICON icon = TitleIcon(s.titleIcon)) {
            const int size = IconSize(window);
            DrawIconEx(dc, title.left, title.top, icon, size, size, 0, nullptr, DI_NORMAL);
            // The same width that Measure added for the icon, so the rest of the rectangle is what
            // the title text was measured for.
            title.left += size + Padding(window) / 2;
        }
        HGDIOBJ old = SelectObject(dc, TitleFont(window, s));
        DrawTextA(dc, s.title.data(), int(s.title.size()), &title, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
        SelectObject(dc, old);
    }
    HGDIOBJ old = SelectObject(dc, ControlFont(window, s.font));
    RECT text = layout.textRect;
    DrawTextA(dc, s.shownText.data(), int(s.shownText.size()), &text, TextFormat(layout.wraps));
    SelectObject(dc, old);
}

// ---- The window ------------------------------------------------------------------------------

void Create(HWND window)
{
    // An owned, topmost tool window that never takes the activation.
    const LONG_PTR exStyle = GetWindowLongPtrA(window, GWL_EXSTYLE);
    SetWindowLongPtrA(window, GWL_EXSTYLE, exStyle | WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
    SetWindowLongPtrA(window, GWL_STYLE, (style & ~LONG_PTR(WS_CHILD | WS_BORDER | WS_CAPTION)) | WS_POPUP);
    // Changing the extended style doesn't move a window among the topmost ones by itself; this
    // call does.
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

LRESULT Handle(HWND window, TooltipState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Checked apart from the switch because the value is known only at run time. If registration
    // failed it would be 0, which is WM_NULL, and such messages must not drop tools.
    if (message == ToolGoneMessage() && message != 0) {
        DropToolsOf(window, s, reinterpret_cast<HWND>(wParam));
        return 0;
    }
    switch (message) {
    case WM_CREATE: Create(window); return 0;
    case WM_DESTROY: UnwatchAll(window); return 0;
    case WM_PAINT:
    case WM_PRINTCLIENT: PaintControl(window, wParam, [&](HDC dc) { Draw(window, s, dc); }); return 0;
    // Draw fills the whole client area, so erasing beforehand would just add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_NCHITTEST:
        // HTTRANSPARENT lets the mouse through to the window of the same thread underneath, so the
        // tool keeps receiving input while its tip lies over it.
        if (s.current >= 0 && size_t(s.current) < s.tools.size() &&
            (s.tools[size_t(s.current)].flags & TTF_TRANSPARENT))
            return HTTRANSPARENT;
        return HTCLIENT;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
        // The pointer reached the tip itself. Popped keeps it from coming straight back while the
        // pointer is still over the tool beneath.
        if (s.phase == Phase::Shown)
            Hide(window, s, Phase::Popped);
        return 0;
    case WM_SETFOCUS: {
        HWND previous = reinterpret_cast<HWND>(wParam);  // never focused: hand it back
        if (previous && IsWindow(previous))
            SetFocus(previous);
        return 0;
    }
    case WM_TIMER: Timer(window, s, wParam); return 0;
    case WM_SETFONT:
        s.font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.font);
    // The window's text is the text of the tip on show (owner-drawn tips read it).
    case WM_GETTEXTLENGTH: return LRESULT(s.shownText.size());
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        const size_t length = std::min(s.shownText.size(), size_t(wParam) - 1);
        std::memcpy(buffer, s.shownText.data(), length);
        buffer[length] = '\0';
        return LRESULT(length);
    }
    case TTM_ACTIVATE:
        // Set before Hide, so that a TTN_POP handler relaying input can't start a new tip.
        s.active = wParam != 0;
        if (!s.active)
            Hide(window, s, Phase::Idle);
        return 0;
    case TTM_SETDELAYTIME: return SetDelay(s, wParam, lParam);
    case TTM_GETDELAYTIME: return GetDelay(s, wParam);
    case TTM_ADDTOOLA: return AddTool(window, s, reinterpret_cast<const TOOLINFOA*>(lParam));
    case TTM_DELTOOLA: return DeleteTool(window, s, reinterpret_cast<const TOOLINFOA*>(lParam));
    case TTM_NEWTOOLRECTA: {
        const auto* info = reinterpret_cast<const TOOLINFOA*>(lParam);
        const int at = ToolOf(s, info);
        // ToolOf has already rejected a null or short record, so `info` is read here only when it
        // is valid.
        if (at >= 0)
            s.tools[size_t(at)].rect = info->rect;
        return 0;
    }
    case TTM_RELAYEVENT: Relay(window, s, reinterpret_cast<const MSG*>(lParam)); return 0;
    case TTM_GETTOOLINFOA: return GetToolInfo(s, reinterpret_cast<TOOLINFOA*>(lParam));
    case TTM_SETTOOLINFOA: return SetToolInfo(window, s, reinterpret_cast<const TOOLINFOA*>(lParam));
    case TTM_HITTESTA: return HitTest(s, reinterpret_cast<TTHITTESTINFOA*>(lParam));
    case TTM_GETTEXTA: return GetText(s, wParam, reinterpret_cast<TOOLINFOA*>(lParam));
    case TTM_UPDATETIPTEXTA: return UpdateText(window, s, reinterpret_cast<const TOOLINFOA*>(lParam));
    case TTM_GETTOOLCOUNT: return LRESULT(s.tools.size());
    case TTM_ENUMTOOLSA: {
        auto* info = reinterpret_cast<TOOLINFOA*>(lParam);
        // wParam is a position and not an id. Positions shift when tools are deleted, so a caller
        // that deletes while counting up would skip some.
        if (!ValidInfo(info) || size_t(wParam) >= s.tools.size())
            return FALSE;
        FillInfo(s.tools[wParam], info, true);
        return TRUE;
    }
    case TTM_GETCURRENTTOOLA: {
        // The return value says whether a tip is on show; the record is optional, so a null lParam
        // can be used just to ask.
        const bool has = s.phase == Phase::Shown && s.current >= 0;
        auto* info = reinterpret_cast<TOOLINFOA*>(lParam);
        if (has && ValidInfo(info))
            FillInfo(s.tools[size_t(s.current)], info, true);
        return has ? TRUE : FALSE;
    }
    case TTM_WINDOWFROMPOINT: {
        const auto* point = reinterpret_cast<const POINT*>(lParam);
        return point ? reinterpret_cast<LRESULT>(WindowFromPoint(*point)) : 0;
    }
    case TTM_SETTIPBKCOLOR:
        s.back = COLORREF(wParam);
        Redraw(window);
        return 0;
    case TTM_SETTIPTEXTCOLOR:
        s.textColor = COLORREF(wParam);
        Redraw(window);
        return 0;
    case TTM_GETTIPBKCOLOR: return LRESULT(BackColor(s));
    case TTM_GETTIPTEXTCOLOR: return LRESULT(TextColor(s));
    case TTM_SETMAXTIPWIDTH: {
        const int previous = s.maxWidth;
        // Returns the previous limit. Values of 0 or less, including the initial -1, mean no
        // limit, and text then wraps only when it is too wide for the work area.
        s.maxWidth = int(lParam);
        return previous;
    }
    case TTM_GETMAXTIPWIDTH: return s.maxWidth;
    case TTM_SETMARGIN:
        if (const auto* rect = reinterpret_cast<const RECT*>(lParam))
            s.margin = *rect;
        return 0;
    case TTM_GETMARGIN:
        if (auto* rect = reinterpret_cast<RECT*>(lParam))
            *rect = s.margin;
        return 0;
    case TTM_ADJUSTRECT: return AdjustRect(window, s, wParam != 0, reinterpret_cast<RECT*>(lParam));
    // With a tool under the pointer the tip must stay away until the pointer leaves it; without
    // one there is nothing to remember.
    case TTM_POP: Hide(window, s, s.current >= 0 ? Phase::Popped : Phase::Idle); return 0;
    case TTM_UPDATE: RefreshShown(window, s); return 0;
    case TTM_SETTITLEA: return SetTitle(window, s, wParam, reinterpret_cast<LPCSTR>(lParam));
    case TTM_GETTITLE: return GetTitle(s, reinterpret_cast<TTGETTITLE*>(lParam));
    case TTM_GETBUBBLESIZE: {
        const auto* info = reinterpret_cast<const TOOLINFOA*>(lParam);
        const int at = ToolOf(s, info);
        if (at < 0)
            return 0;
        POINT cursor;
        GetCursorPos(&cursor);
        // May ask the owner for the text, and its handler could destroy this window; hence the
        // state is fetched again before measuring.
        const std::string text = Displayed(window, ToolText(window, s, at));
        TooltipState* alive = StateOf<TooltipState>(window);
        if (!alive)
            return 0;
        const TipLayout layout = Measure(window, *alive, text, WorkAreaAt(cursor));
        // Width in the low word and height in the high word, stem included: 106 x 22 comes back as
        // 22 * 65536 + 106.
        return MAKELONG(layout.size.cx, layout.size.cy);
    }
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK TooltipProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return StateProcedure<TooltipState>(window, message, wParam, lParam, Handle);
}

}  // namespace

void RegisterTooltipClass()
{
    // CS_SAVEBITS lets the system keep the screen contents under the tip, so hiding such a small,
    // short-lived window need not make the windows below repaint.
    RegisterCommonControlClass(TOOLTIPS_CLASSA, TooltipProc, CS_SAVEBITS);
}

}  // namespace marlevo::controls
