// Windows destroyed from inside their own handlers. For each window kind of
// the toolkit and each handler in turn (mouse down, up, move, wheel, key
// down, char, timer, command, notify, capture changed, activate, paint,
// size, close, cancel mode, and a selection moved by the control's own
// call), a trip wire armed for that one handler destroys the window (or, for
// lists and grids, removes every row or item; or, for a window that does not
// delete itself, its owner deletes the object) at the first point inside the
// handler where the outside world runs:
//   - the window's default procedure gets the message (the handler calls
//     its base class or Default),
//   - the host or frame hears a command, notification, notice or parent
//     notice from it,
//   - a bystander loses the capture or the focus to it.
// Every kind here frees its object with its window (as popups, menus and
// frames do; the plain controls through a subclass that does) or is deleted
// by its owner, so under AddressSanitizer a handler that reads its object
// after the trip is a heap-use-after-free, and one that leaks it is a leak at
// exit. The kinds of the frames, bars, ribbon, dialogs and planner are in
// the files beside this one.
#include <gtest/gtest.h>

#include <afx.h>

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
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridRow.h"
#include "toolkit/grid/KTHeaderItemDropWnd.h"
#include "toolkit/planner/calendar/KTCalendar.h"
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
    case Action::Destroy: ::DestroyWindow(g_trip.window); break;
    case Action::RemoveItems: g_trip.removeItems(); break;
    case Action::OwnerDeletes: g_trip.deleteObject(); break;
    }
}

bool g_ownerDeletes = false;  // the running case's owner deletes the object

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

struct Handler {
    const char* name;
    UINT message;  // 0: the control's own selection call, no message
    WPARAM wParam;
    bool sent;  // sent (as the system sends it), else posted through the application's loop
};

constexpr int kX = 30;
constexpr int kY = 25;

const Handler kHandlers[] = {
    {"mouse_down", WM_LBUTTONDOWN, MK_LBUTTON, false},
    {"mouse_up", WM_LBUTTONUP, 0, false},
    {"mouse_move", WM_MOUSEMOVE, 0, false},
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
    {"select", 0, 0, true},
};

LPARAM PointFor(HWND window, UINT message)
{
    POINT point{kX, kY};
    if (message == WM_MOUSEWHEEL) ::ClientToScreen(window, &point);
    return MAKELPARAM(point.x, point.y);
}

// Runs the thread's messages as the application's loop does (bounded).
void Pump()
{
    MSG message;
    for (int count = 0; count < 10000 && ::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count) {
        if (AfxPreTranslateMessage(&message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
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
    case WM_CANCELMODE: return 0;
    case WM_SIZE: {
        RECT client{};
        ::GetClientRect(window, &client);
        return MAKELPARAM(client.right, client.bottom);
    }
    default: return PointFor(window, handler.message);
    }
}

void Deliver(const Handler& handler, const Made& made, HWND window, HWND bystander)
{
    if (handler.message == 0) {
        made.select();
    } else {
        NMHDR header{bystander, 1, static_cast<UINT>(NM_CLICK)};
        const LPARAM lParam = ParameterFor(handler, window, bystander, header);
        if (handler.message == WM_PAINT) ::InvalidateRect(window, nullptr, TRUE);
        if (handler.sent)
            ::SendMessageA(window, handler.message, handler.wParam, lParam);
        else
            ::PostMessageA(window, handler.message, handler.wParam, lParam);
    }
    Pump();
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

// Whether the case applies to the kind: rows to remove, a selection call,
// an object its owner may delete.
bool Applies(const Case& c, const Made& made)
{
    if (c.handler->message == 0 && !made.select) return false;
    if (c.action == Action::RemoveItems && !made.removeItems) return false;
    if (c.action == Action::OwnerDeletes && !made.deleteObject) return false;
    return true;
}

// Runs one window kind x handler case: the trip fires inside the handler,
// the window (or its rows, or its object) go there, and the handler returns
// without reading what went. Answers where the trip fired ("" when the
// handler reached no such point, "n/a" when the case does not apply).
std::string RunCase(const Case& c)
{
    TripStage stage;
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
    if (!Applies(c, made)) {
        if (c.action == Action::OwnerDeletes && made.deleteObject) {
            made.deleteObject();
        } else {
            g_ownerDeletes = false;  // an object made to go with its window goes
            ::DestroyWindow(window);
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

    g_trip.window = window;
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
        ::DestroyWindow(window);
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
    if (firedAt == "n/a") GTEST_SKIP() << "the kind has no rows, no selection call or no object of its owner's";
    RecordProperty("fired_at", firedAt);
}

INSTANTIATE_TEST_SUITE_P(WindowKindsByHandlers, DestroyFromInside, ::testing::ValuesIn(AllCases()), CaseName);

// Every kind is destroyed from inside most of its handlers: a kind whose
// handlers never reach a point where the outside world runs would test
// nothing. Prints the kinds x handlers table of where the trip fired.
TEST(DestroyFromInsideCoverage, EveryKindIsDestroyedFromInsideItsHandlers)
{
    int fired = 0;
    int cases = 0;
    int notApplying = 0;
    for (const WindowKind& kind : AllKinds()) {
        int kindFired = 0;
        std::string line = std::string(kind.name) + ":";
        for (const Handler& handler : kHandlers) {
            const std::string at = RunCase({&kind, &handler, Action::Destroy});
            if (at == "n/a") {
                ++notApplying;
                continue;
            }
            ++cases;
            if (!at.empty()) ++kindFired;
            line += std::string(" ") + handler.name + "=" + (at.empty() ? "-" : at);
        }
        fired += kindFired;
        std::printf("%s\n", line.c_str());
        EXPECT_GE(kindFired, 6) << kind.name << " is destroyed inside too few of its handlers";
    }
    std::printf("destroyed from inside: %d of %d cases (%zu window kinds, %zu handlers)\n", fired, cases,
                AllKinds().size(), std::size(kHandlers));
    EXPECT_EQ(cases + notApplying, static_cast<int>(AllKinds().size() * std::size(kHandlers)));
}

}  // namespace
}  // namespace destroy_from_inside
