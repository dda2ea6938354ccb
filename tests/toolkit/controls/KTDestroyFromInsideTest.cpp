// Windows destroyed from inside their own handlers. For each window kind of
// the toolkit and each handler in turn (mouse down, up, move, double click,
// wheel, key down, char, timer, command, notify, capture changed, activate,
// paint, size, close, cancel mode, context menu, a drag's begin, move and
// drop, focus set and lost, and a selection moved by the control's own
// call), a trip wire armed for that one handler destroys the window (or, for
// lists and grids, removes every row or item; or, for a window that does not
// delete itself, its owner deletes the object, its window alive) at the
// first point inside the handler where the outside world runs:
//   - the window's default procedure gets the message (the handler calls
//     its base class or Default),
//   - the host or frame hears a command, notification, notice or parent
//     notice from it,
//   - a bystander loses the capture or the focus to it,
//   - a loop the handler runs (a context menu's, a drag's) takes the
//     thread's messages: a message posted to the host before is dispatched
//     there; the loop is then ended from inside (Escape, as a user would).
// Every kind here frees its object with its window (as popups, menus and
// frames do; the plain controls through a subclass that does) or is deleted
// by its owner, so under AddressSanitizer a handler that reads its object
// after the trip is a heap-use-after-free, and one that leaks it is a leak at
// exit. The kinds of the frames, bars, ribbon, dialogs and planner are in
// the files beside this one.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DestroyFromInside.h"
#include "platform/afxwin/CWeakWnd.h"
#include "platform/afxwin/CListCtrl.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/CWinThread.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/controls/KTCalculatorPopup.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/controls/KTListBox.h"
#include "toolkit/controls/KTListCtrl.h"
#include "toolkit/controls/KTPopupWindow.h"
#include "toolkit/controls/KTScrollBar.h"
#include "toolkit/controls/KTTabCtrl.h"
#include "toolkit/controls/KTTreeCtrl.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/docking/KTSDPlaceMarkerWnd.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridRow.h"
#include "toolkit/grid/KTHeaderItemDropWnd.h"
#include "toolkit/planner/calendar/KTCalendar.h"
#include "toolkit/toolbars/KTColorPopup.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/toolbars/KTPopupDlg.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/visualctrl/KTVisualContainerCtrl.h"

namespace destroy_from_inside {
namespace {

// ---- the trip wire ----

// What one case arms: the window, the message whose handler is running, and
// what to do at the first point inside it.
struct Trip {
    HWND window = nullptr;
    HWND destroyed = nullptr;  // the window the destroy ends
    UINT message = 0;
    Action action = Action::Destroy;
    std::function<void()> removeItems;
    std::function<void()> deleteObject;
    bool armed = false;
    std::string firedAt;  // where it fired; empty when the handler reached no such point
};

Trip g_trip;
std::map<HWND, WNDPROC> g_defaults;  // the default procedures under the windows' objects

void Fire(const char* where)
{
    if (!g_trip.armed) return;
    g_trip.armed = false;
    g_trip.firedAt = where;
    switch (g_trip.action) {
    case Action::Destroy: ::DestroyWindow(g_trip.destroyed); break;
    case Action::RemoveItems: g_trip.removeItems(); break;
    case Action::OwnerDeletes: g_trip.deleteObject(); break;
    }
}

bool g_ownerDeletes = false;  // the running case's owner deletes the object
bool g_inHandler = false;     // the armed handler is running (a loop inside it dispatches)
int g_loopEnds = 0;           // the Escapes left to end a loop the handler runs

// Posted to the host as the handler starts: dispatched inside the handler
// only by a loop of its own.
UINT LoopProbe()
{
    static const UINT message = ::RegisterWindowMessageA("DestroyFromInside.LoopProbe");
    return message;
}

HWND g_host = nullptr;  // where the probe goes

// A loop inside the handler dispatched the probe: the trip fires there, and
// the loop (a menu's, a drag's) is ended as a user would, by Escape (and the
// menus' own ends), with the probe posted again until the handler returns
// (bounded).
void AtLoopProbe()
{
    if (!g_inHandler || g_loopEnds <= 0) return;
    --g_loopEnds;
    Fire("loop inside the handler");
    HWND target = ::GetCapture();
    if (target == nullptr) target = ::GetFocus();
    if (target == nullptr && ::IsWindow(g_trip.window)) target = g_trip.window;
    if (target != nullptr) {
        ::PostMessageA(target, WM_KEYDOWN, VK_ESCAPE, 1);
        ::PostMessageA(target, WM_KEYUP, VK_ESCAPE, static_cast<LPARAM>(0xC0000001));
    }
    ::EndMenu();
    if (g_pContextMenuManager != nullptr) g_pContextMenuManager->SetPendingFlag();
    ::PostMessageA(g_host, LoopProbe(), 0, 0);
}

bool AtDefault(HWND window, UINT message)
{
    if (!g_trip.armed || window != g_trip.window || message != g_trip.message) return false;
    Fire("default procedure");
    return !::IsWindow(window);
}

LRESULT CALLBACK TripDefaultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto found = g_defaults.find(window);
    const WNDPROC original = found != g_defaults.end() && found->second != nullptr ? found->second : &::DefWindowProcA;
    if (AtDefault(window, message)) return 0;
    return ::CallWindowProcA(original, window, message, wParam, lParam);
}

// Puts the trip under the object's handlers: what they pass on to their
// base class or Default reaches the trip first.
void TripUnder(CWnd& wnd)
{
    WNDPROC* super = wnd.GetSuperWndProcAddr();
    g_defaults[wnd.GetSafeHwnd()] = *super;
    *super = &TripDefaultProc;
}

// What the hosts, frames and the bystander hear from the armed window: its
// commands and notices to them, the capture and the focus it takes from them.
bool FromTrippedWindow(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: return reinterpret_cast<HWND>(lParam) == g_trip.window;
    case WM_NOTIFY: return lParam != 0 && reinterpret_cast<const NMHDR*>(lParam)->hwndFrom == g_trip.window;
    case WM_PARENTNOTIFY: return true;
    case WM_CAPTURECHANGED: return reinterpret_cast<HWND>(lParam) == g_trip.window;
    case WM_KILLFOCUS: return reinterpret_cast<HWND>(wParam) == g_trip.window;
    default: return message >= WM_USER;  // the toolkit's own notices (a grid's selection change)
    }
}

const char* MessageName(UINT message)
{
    switch (message) {
    case WM_COMMAND: return "command to the host";
    case WM_NOTIFY: return "notification to the host";
    case WM_PARENTNOTIFY: return "parent notice";
    case WM_CAPTURECHANGED: return "capture taken";
    case WM_KILLFOCUS: return "focus taken";
    default: return "notice to the host";
    }
}

}  // namespace

bool OwnerDeletesObjects() { return g_ownerDeletes; }

bool TripAtDefault(HWND window, UINT message) { return AtDefault(window, message); }

void HearFromTrippedWindow(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == LoopProbe()) {
        AtLoopProbe();
        return;
    }
    if (g_trip.armed && FromTrippedWindow(message, wParam, lParam)) Fire(MessageName(message));
}

namespace {

using TripWnd = HearsTheTrip<CWnd>;

// ---- the window kinds ----

Made MakeGrid(CWnd& host)
{
    auto* grid = new FreedWithItsWindow<CKTGridCtrl>;
    if (!grid->Create(WS_CHILD | WS_VISIBLE, kChildRect, &host, 1)) return {};
    grid->InsertColumn(0, "Name", 100);
    grid->InsertColumn(1, "Value", 100);
    for (int i = 0; i < kItems; ++i) {
        CKTGridRow* row = grid->CreateRow(grid->GetColumnCount());
        grid->AppendRow(row, FALSE);
    }
    grid->AdjustLayout();
    grid->SetCurSel(CKTGridItemID(0, 0));
    Made made{grid, [grid] { grid->RemoveAll(); }};
    made.select = [grid] { grid->SetCurSel(CKTGridItemID(3, 1)); };
    made.deleteObject = OwnersDelete(grid);
    return made;
}

// Each row's number as the value of each of its cells.
BOOL CALLBACK AnswerVirtualRow(DAVI_GRID_DISPINFO* info, LPARAM)
{
    info->value.vt = VT_I4;
    info->value.lVal = info->item.m_nRow;
    return TRUE;
}

// A grid whose rows are made on demand and kept in its cache.
Made MakeVirtualGrid(CWnd& host)
{
    auto* grid = new FreedWithItsWindow<CKTGridCtrl>;
    if (!grid->Create(WS_CHILD | WS_VISIBLE, kChildRect, &host, 1)) return {};
    grid->InsertColumn(0, "Name", 100);
    grid->InsertColumn(1, "Value", 100);
    grid->EnableVirtualMode(&AnswerVirtualRow, 0);
    grid->SetVirtualRows(kItems);
    grid->AdjustLayout();
    grid->SetCurSel(CKTGridItemID(0, 0));
    Made made{grid, [grid] {
                  grid->SetVirtualRows(0);
                  grid->CleanUpVirtualRows();
              }};
    made.select = [grid] { grid->SetCurSel(CKTGridItemID(3, 1)); };
    made.deleteObject = OwnersDelete(grid);
    return made;
}

Made MakeListView(CWnd& host)
{
    auto* list = new FreedWithItsWindow<CKTListCtrl>;
    if (!list->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, kChildRect, &host, 2)) return {};
    list->InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    for (int i = 0; i < kItems; ++i) list->InsertItem(i, "item");
    list->SetItemState(0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    Made made{list, [list] { list->DeleteAllItems(); }};
    made.select = [list] { list->SetItemState(3, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED); };
    made.deleteObject = OwnersDelete(list);
    return made;
}

Made MakeListBox(CWnd& host)
{
    auto* list = new FreedWithItsWindow<CKTListBox>;
    if (!list->Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY | WS_VSCROLL, kChildRect, &host, 3)) return {};
    for (int i = 0; i < kItems; ++i) list->AddString("item");
    list->SetCurSel(0);
    Made made{list, [list] { list->ResetContent(); }};
    made.select = [list] { list->SetCurSel(3); };
    made.deleteObject = OwnersDelete(list);
    return made;
}

Made MakeTree(CWnd& host)
{
    auto* tree = new FreedWithItsWindow<CKTTreeCtrl>;
    if (!tree->Create(WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_SHOWSELALWAYS, kChildRect, &host, 4)) return {};
    std::vector<HTREEITEM> items;
    for (int i = 0; i < kItems; ++i) items.push_back(tree->InsertItem("item"));
    tree->SelectItem(items.front());
    Made made{tree, [tree] { tree->DeleteAllItems(); }};
    made.select = [tree, third = items[3]] { tree->SelectItem(third); };
    made.deleteObject = OwnersDelete(tree);
    return made;
}

Made MakeTabs(CWnd& host)
{
    auto* tabs = new FreedWithItsWindow<CKTTabCtrl>;
    if (!tabs->Create(WS_CHILD | WS_VISIBLE, kChildRect, &host, 5)) return {};
    for (int i = 0; i < 3; ++i) tabs->InsertItem(i, "tab");
    Made made{tabs, [tabs] { tabs->DeleteAllItems(); }};
    made.select = [tabs] { tabs->SetCurSel(2); };
    made.deleteObject = OwnersDelete(tabs);
    return made;
}

Made MakeEdit(CWnd& host)
{
    auto* edit = new FreedWithItsWindow<CKTEdit>;
    if (!edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE, kChildRect, &host, 6)) return {};
    edit->SetWindowText("text of the edit");
    Made made{edit};
    made.select = [edit] { edit->SetSel(2, 6); };
    made.deleteObject = OwnersDelete(edit);
    return made;
}

Made MakeButton(CWnd& host)
{
    auto* button = new FreedWithItsWindow<CKTButton>;
    if (!button->Create("Press", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, kChildRect, &host, 7)) return {};
    Made made{button};
    made.deleteObject = OwnersDelete(button);
    return made;
}

Made MakeScrollBar(CWnd& host)
{
    auto* bar = new CKTScrollBar;
    bar->m_bAutoDelete = !OwnerDeletesObjects();
    if (!bar->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(10, 10, 250, 30), &host, 8)) {
        delete bar;
        return {};
    }
    bar->SetScrollRange(0, 100);
    Made made{bar};
    made.deleteObject = OwnersDelete(bar);
    return made;
}

Made MakeVisualChild(CWnd& host)
{
    auto* ctrl = new FreedWithItsWindow<CKTVisualContainerCtrl>;
    if (!ctrl->Create(kChildRect, &host, 9)) return {};
    Made made{ctrl};
    made.deleteObject = OwnersDelete(ctrl);
    return made;
}

Made MakeVisualPopup(CWnd& host)
{
    auto* ctrl = new CKTVisualContainerCtrl;
    ctrl->m_bIsPopup = TRUE;
    ctrl->m_nPopupFlags = CKTBaseVisualCtrl::kPopupStaysOpen;
    if (!ctrl->CreateEx(0, CKTBaseVisualCtrl::GetWindowClassName(), "", WS_POPUP | WS_VISIBLE, kPopupRect, &host, 0))
        return {};
    return {ctrl, {}};
}

Made MakePopupWindow(CWnd& host)
{
    auto* popup = new CKTPopupWindow;
    popup->SetAnimationType(CKTPopupWindow::kAnimationNone);
    CKTPopupWindowParams params;
    params.strText = "A notice";
    if (!popup->Create(&host, params, nullptr, CPoint(80, 80))) {
        delete popup;
        return {};
    }
    return {popup, {}};
}

Made MakePopupMenu(CWnd& host)
{
    HMENU menu = ::CreatePopupMenu();
    for (UINT id = 101; id <= 103; ++id) ::AppendMenuA(menu, MF_STRING, id, "Item");
    auto* popup = new CKTPopupMenu;  // takes the menu
    if (!popup->CreatePopup(&host, 80, 80, menu)) return {};
    return {popup, {}};
}

Made MakePlaceMarker(CWnd& host)
{
    auto* marker = new CKTSDPlaceMarkerWnd;
    if (!marker->CreateMarker(kPopupRect, &host, TRUE)) return {};
    marker->ShowWindow(SW_SHOWNOACTIVATE);
    return {marker, {}};
}

Made MakeHeaderDropArrow(CWnd&)
{
    auto* arrow = new CKTHeaderItemDropWnd;
    if (!arrow->Create(0)) return {};
    arrow->ShowWindow(SW_SHOWNOACTIVATE);
    return {arrow, {}};
}

Made MakeCalendarPopup(CWnd& host)
{
    auto* calendar = new CKTCalendar;
    if (!calendar->Create(WS_POPUP | WS_VISIBLE, kPopupRect, &host, 0)) return {};
    return {calendar, {}};
}

}  // namespace

Made BarOfPopup(CWnd* bar, CWnd* popup)
{
    Made made{bar != nullptr && bar->GetSafeHwnd() != nullptr ? bar : nullptr};
    made.destroyed = popup->GetSafeHwnd();
    return made;
}

namespace {

// The colour bar of a colour popup (the popup deletes itself with its window).
Made MakeColorPopup(CWnd& host)
{
    CArray<COLORREF, COLORREF> colors;
    CKTColorBar::ColorsFromPalette(nullptr, colors);
    const CList<COLORREF, COLORREF> noDocumentColors;
    auto* popup = new CColorPopup(colors, RGB(255, 0, 0), "Automatic", "More colours", nullptr, noDocumentColors, 8, -1,
                                  -1, RGB(0, 0, 0), 101, nullptr);
    if (!popup->CreatePopup(&host, 80, 80, nullptr)) return {};
    return BarOfPopup(&popup->ColorBar(), popup);
}

// The calculator of a calculator popup (the popup deletes itself with its window).
Made MakeCalculatorPopup(CWnd& host)
{
    auto* popup = new CKTCalculatorPopup(12.5, 101, static_cast<CKTEdit*>(nullptr));
    if (!popup->CreatePopup(&host, 80, 80, nullptr)) return {};
    return BarOfPopup(&popup->GetCalculator(), popup);
}

const WindowKind kControlKinds[] = {
    {"grid", MakeGrid},
    {"grid_virtual", MakeVirtualGrid},
    {"list_view", MakeListView},
    {"list_box", MakeListBox},
    {"tree", MakeTree},
    {"tabs", MakeTabs},
    {"edit", MakeEdit},
    {"button", MakeButton},
    {"scroll_bar", MakeScrollBar},
    {"visual_control", MakeVisualChild},
    {"visual_control_popup", MakeVisualPopup},
    {"popup_window", MakePopupWindow},
    {"popup_menu", MakePopupMenu},
    {"place_marker", MakePlaceMarker},
    {"header_drop_arrow", MakeHeaderDropArrow},
    {"calendar_popup", MakeCalendarPopup},
    {"colour_popup", MakeColorPopup},
    {"calculator_popup", MakeCalculatorPopup},
};

// Every kind: the controls here, then the frames' and the dialogs' files.
const std::vector<WindowKind>& AllKinds()
{
    static const std::vector<WindowKind> kinds = [] {
        std::vector<WindowKind> all(std::begin(kControlKinds), std::end(kControlKinds));
        for (auto more : {FrameWindowKinds, DialogWindowKinds}) {
            std::vector<WindowKind> area = more();
            all.insert(all.end(), area.begin(), area.end());
        }
        return all;
    }();
    return kinds;
}

// ---- the handlers ----

// What runs before the armed message, unarmed: a press, or a press and a
// move past the drag distance, for the handlers in a drag.
enum class Before { Nothing, Press, PressAndMove };

struct Handler {
    const char* name;
    UINT message;  // 0: the control's own selection call, no message
    WPARAM wParam;
    bool sent;  // sent (as the system sends it), else posted through the application's loop
    Before before = Before::Nothing;
    int dx = 0;  // the point's offset from the press, for a drag's messages
    int dy = 0;
};

constexpr int kX = 30;
constexpr int kY = 25;
constexpr int kDrag = 24;  // well past the drag distance

const Handler kHandlers[] = {
    {"mouse_down", WM_LBUTTONDOWN, MK_LBUTTON, false},
    {"mouse_up", WM_LBUTTONUP, 0, false},
    {"mouse_move", WM_MOUSEMOVE, 0, false},
    {"double_click", WM_LBUTTONDBLCLK, MK_LBUTTON, false},
    {"wheel", WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), false},
    {"key_down", WM_KEYDOWN, VK_DOWN, false},
    {"char", WM_CHAR, 'a', false},
    {"timer", WM_TIMER, 1, false},
    {"command", WM_COMMAND, MAKEWPARAM(101, 0), true},
    {"notify", WM_NOTIFY, 0, true},
    {"capture_changed", WM_CAPTURECHANGED, 0, true},
    {"activate", WM_ACTIVATE, WA_INACTIVE, true},
    {"paint", WM_PAINT, 0, true},
    {"size", WM_SIZE, SIZE_RESTORED, true},
    {"close", WM_CLOSE, 0, true},
    {"cancel_mode", WM_CANCELMODE, 0, true},
    {"context_menu", WM_CONTEXTMENU, 0, true},
    {"drag_begin", WM_MOUSEMOVE, MK_LBUTTON, false, Before::Press, kDrag, kDrag / 2},
    {"drag_over", WM_MOUSEMOVE, MK_LBUTTON, false, Before::PressAndMove, 2 * kDrag, kDrag},
    {"drop", WM_LBUTTONUP, 0, false, Before::PressAndMove, 2 * kDrag, kDrag},
    {"set_focus", WM_SETFOCUS, 0, true},
    {"kill_focus", WM_KILLFOCUS, 0, true},
    {"select", 0, 0, true},
};

LPARAM PointAt(HWND window, UINT message, int dx, int dy)
{
    POINT point{kX + dx, kY + dy};
    if (message == WM_MOUSEWHEEL || message == WM_CONTEXTMENU) ::ClientToScreen(window, &point);
    return MAKELPARAM(point.x, point.y);
}

// Dispatches one message as the application's loop does; the armed
// handler's own message runs marked as the handler.
void DispatchOne(MSG& message)
{
    const bool armed = g_trip.armed && message.hwnd == g_trip.window && message.message == g_trip.message;
    g_inHandler = g_inHandler || armed;
    if (!AfxPreTranslateMessage(&message)) {
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
    if (armed) g_inHandler = false;
}

// Runs the thread's messages as the application's loop does (bounded).
void Pump()
{
    MSG message;
    for (int count = 0; count < 10000 && ::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count)
        DispatchOne(message);
}

LPARAM ParameterFor(const Handler& handler, HWND window, HWND bystander, NMHDR& header)
{
    switch (handler.message) {
    case WM_NOTIFY: return reinterpret_cast<LPARAM>(&header);
    case WM_CAPTURECHANGED:
    case WM_ACTIVATE: return reinterpret_cast<LPARAM>(bystander);
    case WM_KEYDOWN: return 1;
    case WM_COMMAND:
    case WM_CHAR:
    case WM_TIMER:
    case WM_PAINT:
    case WM_CLOSE:
    case WM_CANCELMODE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS: return 0;
    case WM_SIZE: {
        RECT client{};
        ::GetClientRect(window, &client);
        return MAKELPARAM(client.right, client.bottom);
    }
    default: return PointAt(window, handler.message, handler.dx, handler.dy);
    }
}

WPARAM FirstParameterFor(const Handler& handler, HWND window, HWND bystander)
{
    switch (handler.message) {
    case WM_CONTEXTMENU: return reinterpret_cast<WPARAM>(window);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: return reinterpret_cast<WPARAM>(bystander);
    default: return handler.wParam;
    }
}

// What comes before a drag's armed message: the press, and for its later
// steps a first move past the drag distance.
void RunBefore(const Handler& handler, HWND window)
{
    if (handler.before == Before::Nothing) return;
    ::PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, PointAt(window, WM_LBUTTONDOWN, 0, 0));
    if (handler.before == Before::PressAndMove)
        ::PostMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, PointAt(window, WM_MOUSEMOVE, kDrag, kDrag / 2));
    Pump();
}

// The handler runs with the loop probe posted behind its message: only a
// loop inside the handler dispatches it before the handler returns.
void Deliver(const Handler& handler, const Made& made, HWND window, HWND bystander)
{
    constexpr int kLoopEnds = 20;
    g_loopEnds = kLoopEnds;
    if (handler.message == 0) {
        ::PostMessageA(g_host, LoopProbe(), 0, 0);
        g_inHandler = true;
        made.select();
        g_inHandler = false;
    } else {
        NMHDR header{bystander, 1, static_cast<UINT>(NM_CLICK)};
        const LPARAM lParam = ParameterFor(handler, window, bystander, header);
        const WPARAM wParam = FirstParameterFor(handler, window, bystander);
        if (handler.message == WM_PAINT) ::InvalidateRect(window, nullptr, TRUE);
        if (handler.sent) {
            ::PostMessageA(g_host, LoopProbe(), 0, 0);
            g_inHandler = true;
            ::SendMessageA(window, handler.message, wParam, lParam);
            g_inHandler = false;
        } else {
            ::PostMessageA(window, handler.message, wParam, lParam);
            ::PostMessageA(g_host, LoopProbe(), 0, 0);
        }
    }
    Pump();
    g_loopEnds = 0;
}

// ---- the fixture ----

struct Case {
    const WindowKind* kind;
    const Handler* handler;
    Action action;
};

std::vector<Case> AllCases()
{
    std::vector<Case> cases;
    for (const WindowKind& kind : AllKinds())
        for (const Handler& handler : kHandlers)
            for (Action action : {Action::Destroy, Action::RemoveItems, Action::OwnerDeletes})
                cases.push_back({&kind, &handler, action});
    return cases;
}

const char* ActionName(Action action)
{
    switch (action) {
    case Action::Destroy: return "_destroyed";
    case Action::RemoveItems: return "_emptied";
    default: return "_deleted_by_owner";
    }
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    return std::string(info.param.kind->name) + "_" + info.param.handler->name + ActionName(info.param.action);
}

// The host (a top-level window that hears its children's notices) and the
// bystander that holds the capture and the focus before each handler runs;
// an application object for the kinds that stand as its main window.
class TripStage {
public:
    TripStage()
    {
        KTRebuildGlobalDataForTest();
        host.CreateEx(0, AfxRegisterWndClass(0, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "host",
                      WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 400, 300), nullptr, 0);
        bystander.CreateEx(0, AfxRegisterWndClass(0), "bystander", WS_CHILD | WS_VISIBLE, CRect(300, 250, 320, 270),
                           &host, 99);
    }
    ~TripStage()
    {
        g_trip = Trip{};
        g_ownerDeletes = false;
        if (::GetCapture() != nullptr) ::ReleaseCapture();
        Pump();
        bystander.DestroyWindow();
        host.DestroyWindow();  // takes the children (and their objects) with it
        Pump();
        g_defaults.clear();
        app.m_pMainWnd = nullptr;
        // a main window that went left a quit request behind
        int exitCode = 0;
        CWinThread::TakePendingQuit(&exitCode);
        MSG quit;
        for (int count = 0; count < 100 && ::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE); ++count) {
        }
    }
    TripStage(const TripStage&) = delete;
    TripStage& operator=(const TripStage&) = delete;

    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    CWinApp app{"DestroyFromInside"};
    TripWnd host;
    TripWnd bystander;
};

// What a kind offers beyond its window: rows to remove, a selection call,
// an object its owner may delete. Learnt from the kind's first window.
struct Offers {
    bool select = false;
    bool removeItems = false;
    bool deleteObject = false;
};

std::map<const WindowKind*, Offers>& KnownOffers()
{
    static std::map<const WindowKind*, Offers> known;
    return known;
}

// Whether the case applies to the kind.
bool Applies(const Case& c, const Offers& offers)
{
    if (c.handler->message == 0 && !offers.select) return false;
    if (c.action == Action::RemoveItems && !offers.removeItems) return false;
    if (c.action == Action::OwnerDeletes && !offers.deleteObject) return false;
    return true;
}

// Runs one window kind x handler case: the trip fires inside the handler,
// the window (or its rows, or its object) go there, and the handler returns
// without reading what went. Answers where the trip fired ("" when the
// handler reached no such point, "n/a" when the case does not apply).
std::string RunCase(const Case& c)
{
    // a case that does not apply to a kind already made once makes nothing
    if (const auto known = KnownOffers().find(c.kind); known != KnownOffers().end() && !Applies(c, known->second))
        return "n/a";
    TripStage stage;
    g_host = stage.host.GetSafeHwnd();
    g_ownerDeletes = c.action == Action::OwnerDeletes;
    // The bystander holds the capture and the focus before the window comes,
    // so a popup that takes them at its start has them when its handler runs.
    stage.bystander.SetFocus();
    stage.bystander.SetCapture();
    Made made = c.kind->make(stage.host);
    if (made.wnd == nullptr) {
        ADD_FAILURE() << c.kind->name << " not made";
        if (made.cleanUp) made.cleanUp();
        return "";
    }
    const HWND window = made.wnd->GetSafeHwnd();
    const CWeakWnd weak(made.wnd);
    const Offers offers{bool(made.select), bool(made.removeItems), bool(made.deleteObject)};
    KnownOffers()[c.kind] = offers;
    if (!Applies(c, offers)) {
        if (c.action == Action::OwnerDeletes && made.deleteObject) {
            made.deleteObject();
        } else {
            g_ownerDeletes = false;  // an object made to go with its window goes
            ::DestroyWindow(made.destroyed != nullptr ? made.destroyed : window);
        }
        if (made.cleanUp) made.cleanUp();
        return "n/a";
    }
    Pump();  // what creation posted (layouts, redraws) runs before the trip is armed
    if (!weak.IsAlive()) {
        ADD_FAILURE() << c.kind->name << " went before its handler ran";
        if (made.cleanUp) made.cleanUp();
        return "";
    }
    TripUnder(*made.wnd);
    RunBefore(*c.handler, window);
    if (!weak.IsAlive()) {
        // the press before a drag ends the kind (a click that closes a popup): no drag to test
        if (c.action == Action::OwnerDeletes && weak.IsObjectAlive()) made.deleteObject();
        if (made.cleanUp) made.cleanUp();
        return "n/a";
    }

    g_trip.window = window;
    g_trip.destroyed = made.destroyed != nullptr ? made.destroyed : window;
    g_trip.message = c.handler->message;
    g_trip.action = c.action;
    g_trip.removeItems = made.removeItems;
    g_trip.deleteObject = made.deleteObject;
    g_trip.armed = true;
    Deliver(*c.handler, made, window, stage.bystander.GetSafeHwnd());
    g_trip.armed = false;
    const std::string firedAt = g_trip.firedAt;

    if (!firedAt.empty() && c.action != Action::RemoveItems) {
        EXPECT_FALSE(::IsWindow(window)) << "destroyed at the " << firedAt;
        EXPECT_FALSE(weak.IsAlive());
    } else if (weak.IsAlive()) {
        // the window lives on (emptied, or its handler reached no trip point) and still answers
        ::SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(kX + 5, kY + 5));
        ::UpdateWindow(window);
        ::DestroyWindow(made.destroyed != nullptr && ::IsWindow(made.destroyed) ? made.destroyed : window);
        EXPECT_FALSE(weak.IsAlive());
    }
    // else the handler closed its own window before any trip point (a popup's
    // timer that ends it): gone all the same, and read after by nobody
    if (c.action == Action::OwnerDeletes) {
        if (!firedAt.empty())
            EXPECT_FALSE(weak.IsObjectAlive()) << "deleted by its owner at the " << firedAt;
        else if (weak.IsObjectAlive())
            made.deleteObject();  // the owner's object outlived its window
    } else if (!made.outlivesItsWindow) {
        EXPECT_FALSE(weak.IsObjectAlive()) << "every kind here frees its object with its window";
    }
    g_ownerDeletes = false;
    if (made.cleanUp) made.cleanUp();
    Pump();
    return firedAt;
}

class DestroyFromInside : public ::testing::TestWithParam<Case> {};

TEST_P(DestroyFromInside, TheHandlerReadsNothingThatWentUnderIt)
{
    const std::string firedAt = RunCase(GetParam());
    if (firedAt == "n/a")
        GTEST_SKIP() << "the kind has no rows, no selection call or no object of its owner's, or a press ends it";
    RecordProperty("fired_at", firedAt);
}

INSTANTIATE_TEST_SUITE_P(WindowKindsByHandlers, DestroyFromInside, ::testing::ValuesIn(AllCases()), CaseName);

// The destroy cases whose handler reaches no point where the outside world
// runs, each with why: the handler is the kind's own from end to end.
struct NoTripPoint {
    std::vector<std::string> kinds;
    std::vector<std::string> handlers;
    const char* why;
};

constexpr const char* kOwnMouse =
    "tracks the mouse over its own items (highlight, press, drag) and tells nobody: no item acts there";
constexpr const char* kNoPress = "a release or a drag with no press of its own on an item is dropped";

const std::vector<NoTripPoint> kNoTripPoints = {
    {{"backstage", "calculator_popup", "calendar_popup", "colour_popup", "docked_pane", "drop_down_frame",
      "drop_down_list", "floating_pane", "grid", "grid_virtual", "menu_bar", "place_marker", "planner_day",
      "planner_month", "planner_schedule", "planner_week", "popup_menu", "popup_window", "ribbon_application_menu",
      "ribbon_bar", "ribbon_button_menu", "ribbon_mini_toolbar", "ribbon_panel_popup", "toolbar", "tooltip"},
     {"paint"},
     "paints itself whole from the look: no default paint, no notice"},
    {{"backstage", "button", "calculator_popup", "calendar_popup", "colour_popup", "docked_pane", "drop_down_list",
      "floating_pane", "menu_bar", "popup_menu", "ribbon_application_menu", "ribbon_bar", "ribbon_button_menu",
      "ribbon_mini_toolbar", "ribbon_panel_popup"},
     {"timer"},
     "runs no timer of that id: the handler drops it"},
    {{"backstage", "calculator_popup", "colour_popup", "docked_pane", "floating_pane", "menu_bar",
      "ribbon_application_menu", "ribbon_bar", "ribbon_button_menu", "ribbon_mini_toolbar", "toolbar"},
     {"command", "notify"},
     "answers commands and notifications itself (its own items) or drops them"},
    {{"calendar_popup"},
     {"command"},
     "answers the command itself (its own buttons)"},
    {{"backstage", "calendar_popup", "drop_down_list", "grid", "grid_virtual", "planner_day", "planner_schedule",
      "popup_menu", "ribbon_bar", "ribbon_button_menu", "ribbon_mini_toolbar", "ribbon_panel_popup"},
     {"wheel"},
     "scrolls inside itself or drops the wheel"},
    {{"customize_window", "dialog", "light_box", "property_sheet"},
     {"key_down", "size"},
     "a dialog: the key moves the focus and the size lays out its children, inside it"},
    {{"backstage", "calendar_popup", "drop_down_list", "popup_menu", "ribbon_button_menu", "ribbon_mini_toolbar",
      "ribbon_panel_popup"},
     {"key_down"},
     "the key moves the highlight among its own items"},
    {{"drop_down_frame"},
     {"size"},
     "lays out its own bar only"},
    {{"drop_down_frame", "drop_down_list", "frame", "popup_menu"},
     {"close"},
     "closes itself at once, before anything outside runs"},
    {{"edit", "list_box", "property_sheet", "tabs"},
     {"select"},
     "the control's own selection call tells nobody outside it"},
    {{"backstage", "calculator_popup", "colour_popup", "mini_frame", "ribbon_application_menu", "ribbon_bar",
      "ribbon_button_menu", "ribbon_mini_toolbar"},
     {"context_menu"},
     "opens no context menu of its own there"},
    {{"visual_control_popup"},
     {"activate"},
     "a popup that stays open ignores its deactivation"},
    {{"backstage", "ribbon_mini_toolbar"},
     {"mouse_down", "mouse_up", "mouse_move", "drag_begin", "drag_over", "drop"},
     kOwnMouse},
    {{"calculator_popup"},
     {"mouse_move", "drag_begin", "drag_over", "drop"},
     kOwnMouse},
    {{"colour_popup"},
     {"mouse_down", "mouse_up", "mouse_move", "double_click", "drag_begin", "drag_over", "drop"},
     kOwnMouse},
    {{"floating_pane"},
     {"mouse_down", "mouse_up"},
     kOwnMouse},
    {{"mini_frame"},
     {"drag_begin", "drag_over"},
     kOwnMouse},
    {{"planner_day", "planner_schedule", "planner_week"},
     {"mouse_up", "drag_begin", "drag_over", "drop"},
     kNoPress},
    {{"planner_month", "visual_control", "visual_control_popup"},
     {"mouse_up", "drop"},
     kNoPress},
    {{"popup_window"},
     {"mouse_up", "mouse_move", "cancel_mode", "drag_begin", "drag_over", "drop"},
     kNoPress},
    {{"ribbon_application_menu", "ribbon_button_menu"},
     {"mouse_down", "mouse_up", "mouse_move", "drag_begin", "drag_over"},
     kOwnMouse},
    {{"ribbon_bar"},
     {"mouse_move", "drag_begin", "drag_over"},
     kOwnMouse},
};

// Why the kind's handler reaches no trip point; null when it must reach one.
const char* WhyNoTripPoint(const std::string& kind, const std::string& handler)
{
    for (const NoTripPoint& entry : kNoTripPoints)
        if (std::find(entry.kinds.begin(), entry.kinds.end(), kind) != entry.kinds.end() &&
            std::find(entry.handlers.begin(), entry.handlers.end(), handler) != entry.handlers.end())
            return entry.why;
    return nullptr;
}

class DestroyFromInsideCoverage : public ::testing::TestWithParam<const WindowKind*> {};

// Each kind is destroyed from inside each of its handlers, but for the
// listed ones (a kind whose handlers reached no trip point would test
// nothing). Prints the kind's row of where the trip fired.
TEST_P(DestroyFromInsideCoverage, EveryHandlerButTheListedReachesATripPoint)
{
    const WindowKind& kind = *GetParam();
    int fired = 0;
    int cases = 0;
    std::string line = std::string(kind.name) + ":";
    for (const Handler& handler : kHandlers) {
        const std::string at = RunCase({&kind, &handler, Action::Destroy});
        if (at == "n/a") continue;
        ++cases;
        if (!at.empty()) ++fired;
        line += std::string(" ") + handler.name + "=" + (at.empty() ? "-" : at);
        const char* why = WhyNoTripPoint(kind.name, handler.name);
        if (why == nullptr)
            EXPECT_FALSE(at.empty()) << handler.name << " reaches no trip point";
        else
            EXPECT_TRUE(at.empty()) << handler.name << " reaches the " << at << " now (listed: " << why << ")";
    }
    std::printf("%s\n%s: destroyed from inside %d of %d handlers\n", line.c_str(), kind.name, fired, cases);
    RecordProperty("trip_points", fired);
    RecordProperty("cases", cases);
}

std::vector<const WindowKind*> KindPointers()
{
    std::vector<const WindowKind*> kinds;
    for (const WindowKind& kind : AllKinds()) kinds.push_back(&kind);
    return kinds;
}

INSTANTIATE_TEST_SUITE_P(WindowKinds, DestroyFromInsideCoverage, ::testing::ValuesIn(KindPointers()),
                         [](const ::testing::TestParamInfo<const WindowKind*>& info) { return info.param->name; });

// Every listed exception names a kind and handlers of the fixture.
TEST(DestroyFromInsideCoverageTable, NamesKindsAndHandlersOfTheFixture)
{
    for (const NoTripPoint& entry : kNoTripPoints) {
        for (const std::string& name : entry.kinds)
            EXPECT_TRUE(std::any_of(AllKinds().begin(), AllKinds().end(),
                                    [&](const WindowKind& kind) { return name == kind.name; }))
                << name;
        for (const std::string& name : entry.handlers)
            EXPECT_TRUE(std::any_of(std::begin(kHandlers), std::end(kHandlers),
                                    [&](const Handler& handler) { return name == handler.name; }))
                << name;
    }
}

}  // namespace
}  // namespace destroy_from_inside
