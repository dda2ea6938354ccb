/*
 * Checks that the push buttons and list rows of a window can be reached by mouse, wheel and
 * keyboard, and finds out how a modal loop can be left. LookAtWindow joins the first two:
 * CheckReach inspects buttons and uses ReachByScrolling for those out of view, while OverfullLists
 * picks the lists that ReachLastRow then tries to scroll. RunModalAndLeave hooks the thread, calls
 * a look callback at the first idle moment and then tries one exit after another. The checks act
 * on the live window, moving its focus and scroll positions, so their order matters.
 */
#include "platform/testkit/Reachability.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/afxwin/AfxMsg.h"
#include "platform/afxwin/CWnd.h"
#include "platform/controls/EditMessages.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ListView.h"
#include "platform/controls/TreeView.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/ControlStyles.h"
#include "platform/user/Hooks.h"
#include "platform/user/Inject.h"

namespace marlevo::testkit {

namespace {

// Wheel turns and key presses are bounded by the rows, up to this many.
constexpr int kMaxTurns = 20000;
// Idle moments a modal loop gets to end after each way out is tried.
constexpr int kIdlesPerWay = 3;

std::string ClassOf(HWND window)
{
    // Callers compare this name exactly, case included, so a control registered under another
    // class name is passed over.
    char name[64] = "";
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

std::string Named(HWND window)
{
    char text[64] = "";
    ::GetWindowTextA(window, text, sizeof text);
    char line[160];
    // Gives text such as: Button 1 "OK". Long captions are cut to fit.
    std::snprintf(line, sizeof line, "%s %d \"%s\"", ClassOf(window).c_str(), ::GetDlgCtrlID(window), text);
    return line;
}

RECT WorkAreaOf(HWND window)
{
    MONITORINFO info{};
    // GetMonitorInfoA fails unless the size is filled in first.
    info.cbSize = sizeof info;
    RECT work{};
    if (::GetMonitorInfoA(::MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &info))
        work = info.rcWork;
    else
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

bool Inside(const RECT& inner, const RECT& outer)
{
    // Touching edges count as inside, so a control that ends exactly at its parent's right edge
    // still fits.
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool IsPushButton(HWND window)
{
    // Check boxes, radio buttons and group boxes share this class; only the type bits of the style
    // tell them apart.
    if (ClassOf(window) != "Button") return false;
    // Themed buttons draw themselves.
    const LONG type = ::GetWindowLongA(window, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW;
}

bool ShownAndEnabled(HWND window)
{
    // IsWindowVisible also looks at the ancestors, so a button on a hidden page is left out.
    return ::IsWindowVisible(window) && ::IsWindowEnabled(window);
}

void Descendants(HWND parent, std::vector<HWND>& out)
{
    for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // Parents come before their children, and siblings in Z order.
        out.push_back(child);
        Descendants(child, out);
    }
}

// The dialog whose tab cycle holds the control: its nearest ancestor that
// is a dialog (a page inside a sheet keeps its own cycle).
HWND DialogOf(HWND control)
{
    for (HWND at = ::GetParent(control); at != nullptr; at = ::GetParent(at))
        if (ClassOf(at) == "#32770") return at;
    return nullptr;
}

bool InTabCycle(HWND dialog, HWND control)
{
    // A null start asks for the first tab stop. The walk ends when it comes round to that one
    // again, and the step limit ends it if the cycle never returns there.
    HWND first = ::GetNextDlgTabItem(dialog, nullptr, FALSE);
    HWND at = first;
    for (int step = 0; at != nullptr && step < 1000; ++step) {
        if (at == control) return true;
        at = ::GetNextDlgTabItem(dialog, at, FALSE);
        if (at == first) break;
    }
    return false;
}

// The list's last row, and whether it shows now.
struct ListKind {
    // For a window that is not a known list this stays 0 and the functions stay empty, so callers
    // test lastShows before calling any of them.
    int rows = 0;
    std::function<bool()> lastShows;
    std::function<void()> toTop;
    std::function<void()> keyToEnd;
};

ListKind KindOf(HWND list)
{
    ListKind kind;
    const std::string name = ClassOf(list);
    if (name == "ListBox") {
        kind.rows = int(::SendMessageA(list, LB_GETCOUNT, 0, 0));
        // The row count is copied here, so the answer is about the row that was last when KindOf
        // ran. If rows are added later, a new ListKind is needed.
        kind.lastShows = [list, rows = kind.rows] {
            RECT item{}, client{};
            ::SendMessageA(list, LB_GETITEMRECT, WPARAM(rows - 1), reinterpret_cast<LPARAM>(&item));
            ::GetClientRect(list, &client);
            return item.top >= client.top && item.bottom <= client.bottom;
        };
        kind.toTop = [list] { ::SendMessageA(list, LB_SETTOPINDEX, 0, 0); };
        kind.keyToEnd = [list] {
            ::SetFocus(list);
            ::SendMessageA(list, WM_KEYDOWN, VK_END, 0);
        };
    } else if (name == "SysListView32") {
        kind.rows = int(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
        kind.lastShows = [list, rows = kind.rows] {
            RECT item{}, client{};
            // LVM_GETITEMRECT reads from the left field which part of the item is wanted, then
            // overwrites the rectangle.
            item.left = LVIR_BOUNDS;
            ::SendMessageA(list, LVM_GETITEMRECT, WPARAM(rows - 1), reinterpret_cast<LPARAM>(&item));
            ::GetClientRect(list, &client);
            // The height test refuses a rectangle that the call left empty, which would otherwise
            // pass as lying at the top of the client area.
            return item.bottom > item.top && item.bottom <= client.bottom && item.top >= client.top;
        };
        kind.toTop = [list] { ::SendMessageA(list, LVM_ENSUREVISIBLE, 0, FALSE); };
        kind.keyToEnd = [list] {
            ::SetFocus(list);
            ::SendMessageA(list, WM_KEYDOWN, VK_END, 0);
        };
    } else if (name == "SysTreeView32") {
        // The last row is the last item shown with its parents expanded.
        kind.rows = int(::SendMessageA(list, TVM_GETCOUNT, 0, 0));
        // TVM_GETCOUNT includes items under collapsed parents, so rows can exceed the rows on
        // display. This function therefore asks the tree for its last expanded item each time.
        kind.lastShows = [list] {
            const LPARAM last = ::SendMessageA(list, TVM_GETNEXTITEM, TVGN_LASTVISIBLE, 0);
            if (last == 0) return true;
            RECT item{}, client{};
            // TVM_GETITEMRECT takes the item handle in the first bytes of the same buffer that
            // receives the rectangle.
            std::memcpy(&item, &last, sizeof last);
            // The call fails for an item that is not displayed, which counts as not showing.
            if (!::SendMessageA(list, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&item))) return false;
            ::GetClientRect(list, &client);
            return item.bottom > item.top && item.top >= client.top && item.bottom <= client.bottom;
        };
        kind.toTop = [list] { ::SendMessageA(list, WM_VSCROLL, SB_TOP, 0); };
        kind.keyToEnd = [list] {
            ::SetFocus(list);
            ::SendMessageA(list, WM_KEYDOWN, VK_END, 0);
        };
    } else if (name == "Edit" && (::GetWindowLongA(list, GWL_STYLE) & ES_MULTILINE) != 0) {
        kind.rows = int(::SendMessageA(list, EM_GETLINECOUNT, 0, 0));
        kind.lastShows = [list, rows = kind.rows] {
            // The last line shows when the first visible line leaves room for it.
            const int first = int(::SendMessageA(list, EM_GETFIRSTVISIBLELINE, 0, 0));
            // EM_LINEINDEX turns the last line into its first character, and EM_POSFROMCHAR turns
            // that into client coordinates packed in one value.
            const LRESULT start = ::SendMessageA(list, EM_LINEINDEX, WPARAM(rows - 1), 0);
            const LRESULT at = ::SendMessageA(list, EM_POSFROMCHAR, WPARAM(start), 0);
            RECT client{};
            ::GetClientRect(list, &client);
            // The high word is signed: 0xFFF0 must read as 16 pixels above the client area, not as
            // 65520 below its top.
            const int y = short(HIWORD(at));
            return first <= rows - 1 && y >= client.top && y < client.bottom;
        };
        kind.toTop = [list] { ::SendMessageA(list, WM_VSCROLL, SB_TOP, 0); };
        kind.keyToEnd = [list] {
            ::SetFocus(list);
            // End alone goes to the end of the line; Ctrl+End goes to the end of the text. A sent
            // WM_KEYDOWN would not mark Ctrl as held, so the keys are injected and then pumped
            // through.
            user::InjectKey(VK_CONTROL, true);
            user::InjectKey(VK_END, true);
            user::InjectKey(VK_END, false);
            user::InjectKey(VK_CONTROL, false);
            PumpUntilIdle();
        };
    }
    return kind;
}

}  // namespace

std::string ReachReport::Describe() const
{
    // Each part ends with a semicolon and a space, and empty text means that nothing was found
    // wrong.
    std::string text = onWorkArea ? "" : "the window leaves the work area; ";
    for (const std::string& item : unreachable) text += item + "; ";
    return text.empty() ? "reachable" : text;
}

namespace {

// The control lies wholly on the work area, inside the window and inside
// the client area of each window between them.
bool ShowsWhole(HWND control, HWND window, const RECT& work)
{
    RECT rect{};
    ::GetWindowRect(control, &rect);
    RECT frame{};
    ::GetWindowRect(window, &frame);
    if (!Inside(rect, work) || !Inside(rect, frame)) return false;
    // The top window's own client area is tested too, after which the loop ends instead of going
    // on to its parent or owner.
    for (HWND at = ::GetParent(control); at != nullptr; at = at == window ? nullptr : ::GetParent(at)) {
        RECT client{};
        ::GetClientRect(at, &client);
        ::MapWindowPoints(at, nullptr, reinterpret_cast<POINT*>(&client), 2);
        if (!Inside(rect, client)) return false;
    }
    return true;
}

// The nearest window from the control's parent up to `top` with a scroll bar
// of its own showing; null when none.
HWND ScrollingHolder(HWND control, HWND top)
{
    // The search includes top itself and then stops.
    for (HWND at = ::GetParent(control); at != nullptr; at = at == top ? nullptr : ::GetParent(at))
        if ((::GetWindowLongA(at, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL)) != 0) return at;
    return nullptr;
}

// Runs the thread's messages as a dialog's loop does: each one first
// through the windows' pre-translation (the dialog manager's Tab).
void PumpThroughDialogs(HWND top)
{
    MSG message;
    for (int count = 0; count < 10000 && ::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count) {
        if (message.message == WM_QUIT) {
            ::PostQuitMessage(int(message.wParam));
            break;
        }
        // A message taken by pre-translation skips the dispatch but still counts towards the
        // limit.
        if (CWnd::WalkPreTranslateTree(top, &message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
}

// SB_TOP has the same value as SB_LEFT, so the second message goes to the left edge.
void ScrollHome(HWND holder)
{
    ::SendMessageA(holder, WM_VSCROLL, SB_TOP, 0);
    ::SendMessageA(holder, WM_HSCROLL, SB_TOP, 0);
}

}  // namespace

// Each of the three ways starts again from the home position, so that one way's scrolling cannot
// make the next one pass. The holder is left at home.
ScrollReach ReachByScrolling(HWND control, HWND holder, HWND top)
{
    ScrollReach reach;
    const RECT work = WorkAreaOf(top);
    const auto shows = [&] { return ShowsWhole(control, top, work); };
    const auto stepTowards = [&](UINT vertical, UINT horizontal) {
        // Down (or right) while the control lies below (or right of) the holder's view.
        RECT rect{}, client{};
        ::GetWindowRect(control, &rect);
        ::GetClientRect(holder, &client);
        ::MapWindowPoints(holder, nullptr, reinterpret_cast<POINT*>(&client), 2);
        if (rect.bottom > client.bottom || rect.top < client.top) ::SendMessageA(holder, WM_VSCROLL, vertical, 0);
        if (rect.right > client.right || rect.left < client.left) ::SendMessageA(holder, WM_HSCROLL, horizontal, 0);
    };
    // The mouse: the arrows of the bars, a line at a time.
    ScrollHome(holder);
    // SB_LINEDOWN has the same value as SB_LINERIGHT, so one code serves both bars.
    for (int step = 0; step < kMaxTurns && !shows(); ++step) stepTowards(SB_LINEDOWN, SB_LINEDOWN);
    reach.mouse = shows();
    // The wheel: turns towards the user, sideways turns for the width.
    ScrollHome(holder);
    for (int turn = 0; turn < kMaxTurns && !shows(); ++turn) {
        RECT rect{}, client{};
        ::GetWindowRect(control, &rect);
        ::GetClientRect(holder, &client);
        ::MapWindowPoints(holder, nullptr, reinterpret_cast<POINT*>(&client), 2);
        // The wheel distance is the signed high word. Minus 120, towards the user, becomes 0xFF88
        // and scrolls down, while on the sideways wheel a positive distance goes right.
        if (rect.bottom > client.bottom) ::SendMessageA(holder, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(-WHEEL_DELTA))), 0);
        if (rect.right > client.right) ::SendMessageA(holder, WM_MOUSEHWHEEL, MAKEWPARAM(0, WORD(short(WHEEL_DELTA))), 0);
        // Once both far edges fit, further turns would send nothing. The control can still fail
        // shows() for another reason, such as lying off the work area.
        if (rect.bottom <= client.bottom && rect.right <= client.right) break;
    }
    reach.wheel = shows();
    // The keyboard: Tab until the control has the focus.
    ScrollHome(holder);
    ::SetForegroundWindow(top);
    // The press limit ends the try when Tab never arrives at the control.
    for (int press = 0; press < 400 && ::GetFocus() != control; ++press) {
        user::InjectKey(VK_TAB, true);
        user::InjectKey(VK_TAB, false);
        // Tab is handled by pre-translation, so a plain PumpUntilIdle would not move the focus
        // here.
        PumpThroughDialogs(top);
    }
    PumpThroughDialogs(top);
    // Focus alone is not enough: the holder must also have scrolled the control into view.
    reach.keyboard = ::GetFocus() == control && shows();
    ScrollHome(holder);
    return reach;
}

ReachReport CheckReach(HWND window)
{
    ReachReport report;
    const RECT work = WorkAreaOf(window);
    RECT frame{};
    ::GetWindowRect(window, &frame);
    report.onWorkArea = Inside(frame, work);
    if (!report.onWorkArea) {
        char line[160];
        std::snprintf(line, sizeof line, "the window (%ld,%ld)-(%ld,%ld) on a work area (%ld,%ld)-(%ld,%ld)",
                      long(frame.left), long(frame.top), long(frame.right), long(frame.bottom), long(work.left),
                      long(work.top), long(work.right), long(work.bottom));
        report.unreachable.push_back(line);
    }
    std::vector<HWND> all;
    Descendants(window, all);
    for (HWND control : all) {
        if (!IsPushButton(control) || !ShownAndEnabled(control)) continue;
        ++report.buttons;
        RECT rect{};
        ::GetWindowRect(control, &rect);
        // A null holder means either that the button already shows whole or that nothing around it
        // can scroll. The direct checks below then add nothing in the first case and name the
        // trouble in the second.
        HWND holder = ShowsWhole(control, window, work) ? nullptr : ScrollingHolder(control, window);
        // With the window itself off the work area, scrolling is not tried and the button gets the
        // direct checks.
        if (holder != nullptr && report.onWorkArea) {
            ++report.scrolledTo;
            const ScrollReach reach = ReachByScrolling(control, holder, window);
            // Once one button fails a way, the flag stays false for the whole window.
            report.scrollMouse = report.scrollMouse && reach.mouse;
            report.scrollWheel = report.scrollWheel && reach.wheel;
            report.scrollKeyboard = report.scrollKeyboard && reach.keyboard;
            if (!reach.All())
                report.unreachable.push_back(Named(control) + " out of view and not brought in by" +
                                             (reach.mouse ? "" : " the scroll bars") + (reach.wheel ? "" : " the wheel") +
                                             (reach.keyboard ? "" : " Tab"));
        } else {
            // These tests are independent, so one button can add several entries.
            if (!Inside(rect, work)) report.unreachable.push_back(Named(control) + " off the work area");
            if (!Inside(rect, frame)) report.unreachable.push_back(Named(control) + " outside its window");
            if (HWND parent = ::GetParent(control)) {
                RECT client{};
                ::GetClientRect(parent, &client);
                ::MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&client), 2);
                if (!Inside(rect, client)) report.unreachable.push_back(Named(control) + " cut off by its parent");
            }
        }
        // Only controls that ask for a tab stop are held to this, and only when they have a dialog
        // above them.
        if (HWND dialog = DialogOf(control); dialog != nullptr && (::GetWindowLongA(control, GWL_STYLE) & WS_TABSTOP) &&
                                             !InTabCycle(dialog, control))
            report.unreachable.push_back(Named(control) + " not in the tab cycle");
    }
    return report;
}

std::vector<HWND> OverfullLists(HWND window)
{
    std::vector<HWND> all, lists;
    Descendants(window, all);
    for (HWND control : all) {
        if (!::IsWindowVisible(control)) continue;
        ListKind kind = KindOf(control);
        // A list with one row has nothing to scroll to.
        if (kind.rows <= 1 || !kind.lastShows) continue;
        // Judged from the top, because a list already scrolled to its end would show its last row
        // and be missed. Lists stay at the top afterwards.
        kind.toTop();
        if (!kind.lastShows()) lists.push_back(control);
    }
    return lists;
}

LastRowReach ReachLastRow(HWND list)
{
    LastRowReach reach;
    ListKind kind = KindOf(list);
    reach.rows = kind.rows;
    if (kind.rows == 0 || !kind.lastShows) return reach;
    // The mouse: the scroll bar's thumb dragged to its end, else clicks
    // below the thumb, a page each.
    kind.toTop();
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ::GetScrollInfo(list, SB_VERT, &info);
    // The last position is the one where the final page fills the view: nMax 99 with nPage 10
    // gives 90. A page of 0 counts as 1, and nMin is the floor when everything fits.
    const int end = std::max(info.nMax - std::max(int(info.nPage), 1) + 1, info.nMin);
    ::SendMessageA(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, WORD(end)), 0);
    ::SendMessageA(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, WORD(end)), 0);
    ::SendMessageA(list, WM_VSCROLL, SB_ENDSCROLL, 0);
    for (int click = 0; click < std::min(kind.rows, kMaxTurns) && !kind.lastShows(); ++click)
        ::SendMessageA(list, WM_VSCROLL, SB_PAGEDOWN, 0);
    reach.mouse = kind.lastShows();
    // The wheel, a notch at a time.
    kind.toTop();
    // At one row or more per turn, as many turns as rows reach the end; a list that ignores the
    // wheel still ends the loop.
    for (int turn = 0; turn < std::min(kind.rows, kMaxTurns) && !kind.lastShows(); ++turn)
        ::SendMessageA(list, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(-WHEEL_DELTA))), 0);
    reach.wheel = kind.lastShows();
    // The keys.
    kind.toTop();
    kind.keyToEnd();
    reach.keyboard = kind.lastShows();
    kind.toTop();
    return reach;
}

WindowReach LookAtWindow(HWND window)
{
    WindowReach seen;
    seen.reach = CheckReach(window);
    // Only lists that overflow are counted and tried, so a window without any keeps its starting
    // answers.
    for (HWND list : OverfullLists(window)) {
        const LastRowReach last = ReachLastRow(list);
        ++seen.lists;
        seen.mouse = seen.mouse && last.mouse;
        seen.wheel = seen.wheel && last.wheel;
        seen.keyboard = seen.keyboard && last.keyboard;
    }
    return seen;
}

void PrintReachLine(const char* window, const char* screen, const WindowReach& seen, const char* leavesBy)
{
    // A yes needs both halves: the lists' last rows and the buttons that had to be scrolled to.
    const bool mouse = seen.mouse && seen.reach.scrollMouse;
    const bool wheel = seen.wheel && seen.reach.scrollWheel;
    const bool keyboard = seen.keyboard && seen.reach.scrollKeyboard;
    std::printf("reach | %s | %s | window %s | buttons %d (%d scrolled to) | lists %zu | mouse %s | wheel %s | keyboard %s | "
                "leaves by %s\n",
                window, screen, seen.reach.onWorkArea ? "on the work area" : "OFF the work area", seen.reach.buttons,
                seen.reach.scrolledTo, seen.lists, mouse ? "yes" : "NO", wheel ? "yes" : "NO", keyboard ? "yes" : "NO",
                leavesBy);
}

const char* ModalExitName(ModalExit exit)
{
    switch (exit) {
    case ModalExit::Escape: return "Esc";
    case ModalExit::Close: return "Close";
    case ModalExit::Forced: return "no way out";
    default: return "never idle";
    }
}

namespace {

// The probe of RunModalAndLeave, seen by the thread's hook on sent messages.
struct ModalProbe {
    std::function<void(HWND)> look;
    // Null until the first idle message; from then on, only messages to this window count.
    HWND window = nullptr;
    int idles = 0;
    // Names the latest way out tried, so when the loop ends it tells which one was in effect.
    ModalExit exit = ModalExit::NeverIdle;
};
// A hook procedure gets no argument of its own, so the probe has to be found through a global.
ModalProbe* g_probe = nullptr;

// Steps through the ways out as the loop goes idle. The first WM_KICKIDLE runs look and presses
// Esc; with kIdlesPerWay at 3, the third idle moment after that posts SC_CLOSE and the sixth
// forces the end. In between, WM_NULL keeps the loop turning so that the count goes on.
LRESULT CALLBACK ProbeHook(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    ModalProbe* probe = g_probe;
    // A negative code must go straight to the next hook.
    if (code >= 0 && probe != nullptr && sent != nullptr && sent->message == WM_KICKIDLE &&
        (probe->window == nullptr || probe->window == sent->hwnd)) {
        if (probe->window == nullptr) {
            probe->window = sent->hwnd;
            probe->exit = ModalExit::Escape;
            g_probe = nullptr;  // what `look` does is not probed
            probe->look(sent->hwnd);
            // Without putting the probe back, the later idle moments would go unseen and no
            // further way out would be tried.
            g_probe = probe;
            ::SetForegroundWindow(sent->hwnd);
            // Injected keys follow the focus, which is why the window is brought to the foreground
            // first.
            user::InjectKey(VK_ESCAPE, true);
            user::InjectKey(VK_ESCAPE, false);
            ::PostMessageA(sent->hwnd, WM_NULL, 0, 0);  // a loop left waiting comes back to idle
        } else if (sent->lParam != 0) {
            // Only the first kick of an idle moment counts: a moment may kick several times.
        } else if (++probe->idles == kIdlesPerWay) {
            probe->exit = ModalExit::Close;
            ::PostMessageA(sent->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        } else if (probe->idles == 2 * kIdlesPerWay) {
            probe->exit = ModalExit::Forced;
            // With a CWnd attached, its modal loop is told to end and can return normally; without
            // one, the window is destroyed.
            if (CWnd* object = CWnd::FromHandlePermanent(sent->hwnd))
                object->EndModalLoop(IDCANCEL);
            else
                ::DestroyWindow(sent->hwnd);
        } else if (probe->idles < 2 * kIdlesPerWay) {
            ::PostMessageA(sent->hwnd, WM_NULL, 0, 0);
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

// Expects open to block until the modal window is gone. If no idle message arrives in that time,
// look is never called and the result is NeverIdle.
ModalExit RunModalAndLeave(const std::function<void()>& open, const std::function<void(HWND)>& look)
{
    ModalProbe probe;
    probe.look = look;
    // Kept so that a call made inside another one gives the outer probe back.
    ModalProbe* previous = g_probe;
    g_probe = &probe;
    // The thread id limits the hook to this thread's sent messages. It is removed before
    // returning, because the probe it reaches lives on this stack frame.
    HHOOK hook = ::SetWindowsHookExA(WH_CALLWNDPROC, &ProbeHook, nullptr, ::GetCurrentThreadId());
    open();
    ::UnhookWindowsHookEx(hook);
    g_probe = previous;
    return probe.exit;
}

}  // namespace marlevo::testkit
