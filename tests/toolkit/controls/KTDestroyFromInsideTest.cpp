// Windows destroyed from inside their own handlers. For each window kind of
// the toolkit and each handler in turn (mouse down, up, move, wheel, key
// down, char, timer, command, notify, capture changed, activate), a trip
// wire armed for that one message destroys the window (or, for lists and
// grids, removes every row or item) at the first point inside the handler
// where the outside world runs:
//   - the window's default procedure gets the message (the handler calls
//     its base class or Default),
//   - the host hears a command, notification or parent notice from it,
//   - a bystander loses the capture or the focus to it.
// Every kind here frees its object with its window (as popups, menus and
// floating frames do; the plain controls through a subclass that does), so
// under AddressSanitizer a handler that reads its object after the trip is
// a heap-use-after-free, and one that leaks it is a leak at exit.
#include <gtest/gtest.h>

#include <afx.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/afxwin/CWeakWnd.h"
#include "platform/afxwin/CListCtrl.h"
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

namespace {

// ---- the trip wire ----

enum class Action { Destroy, RemoveItems };

// What one case arms: the window, the message whose handler is running, and
// what to do at the first point inside it.
struct Trip {
    HWND window = nullptr;
    UINT message = 0;
    Action action = Action::Destroy;
    std::function<void()> removeItems;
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
    if (g_trip.action == Action::Destroy)
        ::DestroyWindow(g_trip.window);
    else
        g_trip.removeItems();
}

LRESULT CALLBACK TripDefaultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto found = g_defaults.find(window);
    const WNDPROC original = found != g_defaults.end() && found->second != nullptr ? found->second : &::DefWindowProcA;
    if (g_trip.armed && window == g_trip.window && message == g_trip.message) {
        Fire("default procedure");
        if (!::IsWindow(window)) return 0;
    }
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

// A window whose messages for the armed window fire the trip: the host hears
// commands and notices of its child or popup, the bystander loses the
// capture and the focus to it.
class TripWnd : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (g_trip.armed && FromTrippedWindow(message, wParam, lParam)) Fire(MessageName(message));
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    static bool FromTrippedWindow(UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message) {
        case WM_COMMAND: return reinterpret_cast<HWND>(lParam) == g_trip.window;
        case WM_NOTIFY: return lParam != 0 && reinterpret_cast<const NMHDR*>(lParam)->hwndFrom == g_trip.window;
        case WM_PARENTNOTIFY: return true;
        case WM_CAPTURECHANGED: return reinterpret_cast<HWND>(lParam) == g_trip.window;
        case WM_KILLFOCUS: return reinterpret_cast<HWND>(wParam) == g_trip.window;
        default: return false;
        }
    }
    static const char* MessageName(UINT message)
    {
        switch (message) {
        case WM_COMMAND: return "command to the host";
        case WM_NOTIFY: return "notification to the host";
        case WM_PARENTNOTIFY: return "parent notice";
        case WM_CAPTURECHANGED: return "capture taken";
        default: return "focus taken";
        }
    }
};

// ---- the window kinds ----

// A control whose object goes with its window, as a dynamically made one
// does: what its handlers read after the trip is then freed memory.
template <class T>
class FreedWithItsWindow : public T {
protected:
    void PostNcDestroy() override
    {
        T::PostNcDestroy();
        delete this;
    }
};

const CRect kChildRect(10, 10, 250, 170);
const CRect kPopupRect(60, 60, 260, 200);
constexpr int kItems = 20;

struct Made {
    CWnd* wnd = nullptr;
    std::function<void()> removeItems;  // empty for kinds without rows or items
};

struct WindowKind {
    const char* name;
    std::function<Made(CWnd& host)> make;
};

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
    return {grid, [grid] { grid->RemoveAll(); }};
}

Made MakeListView(CWnd& host)
{
    auto* list = new FreedWithItsWindow<CKTListCtrl>;
    if (!list->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, kChildRect, &host, 2)) return {};
    list->InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    for (int i = 0; i < kItems; ++i) list->InsertItem(i, "item");
    list->SetItemState(0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    return {list, [list] { list->DeleteAllItems(); }};
}

Made MakeListBox(CWnd& host)
{
    auto* list = new FreedWithItsWindow<CKTListBox>;
    if (!list->Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY | WS_VSCROLL, kChildRect, &host, 3)) return {};
    for (int i = 0; i < kItems; ++i) list->AddString("item");
    list->SetCurSel(0);
    return {list, [list] { list->ResetContent(); }};
}

Made MakeTree(CWnd& host)
{
    auto* tree = new FreedWithItsWindow<CKTTreeCtrl>;
    if (!tree->Create(WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_SHOWSELALWAYS, kChildRect, &host, 4)) return {};
    HTREEITEM first = nullptr;
    for (int i = 0; i < kItems; ++i) {
        HTREEITEM item = tree->InsertItem("item");
        if (first == nullptr) first = item;
    }
    tree->SelectItem(first);
    return {tree, [tree] { tree->DeleteAllItems(); }};
}

Made MakeTabs(CWnd& host)
{
    auto* tabs = new FreedWithItsWindow<CKTTabCtrl>;
    if (!tabs->Create(WS_CHILD | WS_VISIBLE, kChildRect, &host, 5)) return {};
    for (int i = 0; i < 3; ++i) tabs->InsertItem(i, "tab");
    return {tabs, [tabs] { tabs->DeleteAllItems(); }};
}

Made MakeEdit(CWnd& host)
{
    auto* edit = new FreedWithItsWindow<CKTEdit>;
    if (!edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE, kChildRect, &host, 6)) return {};
    edit->SetWindowText("text of the edit");
    return {edit, {}};
}

Made MakeButton(CWnd& host)
{
    auto* button = new FreedWithItsWindow<CKTButton>;
    if (!button->Create("Press", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, kChildRect, &host, 7)) return {};
    return {button, {}};
}

Made MakeScrollBar(CWnd& host)
{
    auto* bar = new CKTScrollBar;
    bar->m_bAutoDelete = TRUE;
    if (!bar->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(10, 10, 250, 30), &host, 8)) {
        delete bar;
        return {};
    }
    bar->SetScrollRange(0, 100);
    return {bar, {}};
}

Made MakeVisualChild(CWnd& host)
{
    auto* ctrl = new FreedWithItsWindow<CKTVisualContainerCtrl>;
    if (!ctrl->Create(kChildRect, &host, 9)) return {};
    return {ctrl, {}};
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

const WindowKind kKinds[] = {
    {"grid", MakeGrid},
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

// ---- the handlers ----

struct Handler {
    const char* name;
    UINT message;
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

void Deliver(const Handler& handler, HWND window, HWND bystander)
{
    NMHDR header{bystander, 1, static_cast<UINT>(NM_CLICK)};
    LPARAM lParam = PointFor(window, handler.message);
    if (handler.message == WM_NOTIFY) lParam = reinterpret_cast<LPARAM>(&header);
    if (handler.message == WM_CAPTURECHANGED || handler.message == WM_ACTIVATE)
        lParam = reinterpret_cast<LPARAM>(bystander);
    if (handler.message == WM_COMMAND || handler.message == WM_CHAR || handler.message == WM_KEYDOWN ||
        handler.message == WM_TIMER)
        lParam = handler.message == WM_KEYDOWN ? 1 : 0;
    if (handler.sent)
        ::SendMessageA(window, handler.message, handler.wParam, lParam);
    else
        ::PostMessageA(window, handler.message, handler.wParam, lParam);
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
    for (const WindowKind& kind : kKinds)
        for (const Handler& handler : kHandlers)
            for (Action action : {Action::Destroy, Action::RemoveItems}) cases.push_back({&kind, &handler, action});
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    return std::string(info.param.kind->name) + "_" + info.param.handler->name +
           (info.param.action == Action::Destroy ? "_destroyed" : "_emptied");
}

// The host (a top-level window that hears its children's notices) and the
// bystander that holds the capture and the focus before each handler runs.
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
        if (::GetCapture() != nullptr) ::ReleaseCapture();
        Pump();
        bystander.DestroyWindow();
        host.DestroyWindow();  // takes the children (and their objects) with it
        Pump();
        g_defaults.clear();
    }
    TripStage(const TripStage&) = delete;
    TripStage& operator=(const TripStage&) = delete;

    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    TripWnd host;
    TripWnd bystander;
};

// Runs one window kind × handler case: the trip fires inside the handler,
// the window (or its rows) go there, and the handler returns without
// reading what went. Answers where the trip fired ("" when the handler
// reached no point where the outside world runs).
std::string RunCase(const Case& c)
{
    TripStage stage;
    // The bystander holds the capture and the focus before the window comes,
    // so a popup that takes them at its start has them when its handler runs.
    stage.bystander.SetFocus();
    stage.bystander.SetCapture();
    Made made = c.kind->make(stage.host);
    if (made.wnd == nullptr) {
        ADD_FAILURE() << c.kind->name << " not made";
        return "";
    }
    const HWND window = made.wnd->GetSafeHwnd();
    const CWeakWnd weak(made.wnd);
    Pump();  // what creation posted (layouts, redraws) runs before the trip is armed
    if (!weak.IsAlive()) {
        ADD_FAILURE() << c.kind->name << " went before its handler ran";
        return "";
    }
    TripUnder(*made.wnd);

    g_trip.window = window;
    g_trip.message = c.handler->message;
    g_trip.action = c.action;
    g_trip.removeItems = made.removeItems;
    g_trip.armed = true;
    Deliver(*c.handler, window, stage.bystander.GetSafeHwnd());
    g_trip.armed = false;
    const std::string firedAt = g_trip.firedAt;

    if (!firedAt.empty() && c.action == Action::Destroy) {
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
    EXPECT_FALSE(weak.IsObjectAlive()) << "every kind here frees its object with its window";
    return firedAt;
}

class DestroyFromInside : public ::testing::TestWithParam<Case> {};

// A kind without rows or items has no emptied cases.
TEST_P(DestroyFromInside, TheHandlerReadsNothingThatWentUnderIt)
{
    const Case& c = GetParam();
    if (c.action == Action::RemoveItems) {
        TripStage stage;
        Made made = c.kind->make(stage.host);
        const bool hasItems = static_cast<bool>(made.removeItems);
        if (made.wnd != nullptr) made.wnd->DestroyWindow();
        if (!hasItems) GTEST_SKIP() << c.kind->name << " has no rows or items";
    }
    RecordProperty("fired_at", RunCase(c));
}

INSTANTIATE_TEST_SUITE_P(WindowKindsByHandlers, DestroyFromInside, ::testing::ValuesIn(AllCases()), CaseName);

// Every kind is destroyed from inside most of its handlers: a kind whose
// handlers never reach a point where the outside world runs would test
// nothing. Prints the kinds × handlers table of where the trip fired.
TEST(DestroyFromInsideCoverage, EveryKindIsDestroyedFromInsideItsHandlers)
{
    int fired = 0;
    int cases = 0;
    for (const WindowKind& kind : kKinds) {
        int kindFired = 0;
        std::string line = std::string(kind.name) + ":";
        for (const Handler& handler : kHandlers) {
            const std::string at = RunCase({&kind, &handler, Action::Destroy});
            ++cases;
            if (!at.empty()) ++kindFired;
            line += std::string(" ") + handler.name + "=" + (at.empty() ? "-" : at);
        }
        fired += kindFired;
        std::printf("%s\n", line.c_str());
        EXPECT_GE(kindFired, 6) << kind.name << " is destroyed inside too few of its handlers";
    }
    std::printf("destroyed from inside: %d of %d window kind x handler cases\n", fired, cases);
    EXPECT_EQ(cases, static_cast<int>(std::size(kKinds) * std::size(kHandlers)));
}

}  // namespace
