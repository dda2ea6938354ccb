// Where the utilities route a wheel message: the toolkit window under the
// cursor, a dropped-down combo box with the focus, or nowhere.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/afxwin/CWnd.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ComboBoxEx.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonBar.h"

namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;

// Two notches backwards with Ctrl held. The distance travels in the high word, so -240 goes
// through WORD to keep its signed bit pattern.
constexpr WPARAM kWheelW = MAKEWPARAM(MK_CONTROL, static_cast<WORD>(-240));
// The point (30, 40) lies over the plain window in every case while the cursor moves. A case such
// as (100, 30), which routes nowhere, thus shows that the cursor decides and not this parameter.
constexpr LPARAM kWheelL = MAKELPARAM(30, 40);

// Every wheel message a window received, with its parameters, whoever its
// procedure is. A window may also be told to keep the focus it is given
// (an extended combo box hands it to its inner combo) and to answer the
// dropped-down query itself.
struct WheelRecord {
    HWND window;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<WheelRecord> g_wheels;
std::map<HWND, WNDPROC> g_previous;
std::map<HWND, bool> g_keepsFocus;
// Having an entry is what counts: a window listed with false answers FALSE itself, while an
// unlisted one passes the query to its own procedure.
std::map<HWND, bool> g_claimsDropped;

// Notes a wheel message and still passes it on, so recorded windows keep their behaviour apart
// from the two answers given here.
LRESULT CALLBACK Recorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSEWHEEL) g_wheels.push_back({window, wParam, lParam});
    // Swallowing the message stops the extended combo box from moving the focus inwards, which the
    // focus assertion in the test relies on.
    if (message == WM_SETFOCUS && g_keepsFocus[window]) return 0;
    if (message == CB_GETDROPPEDSTATE && g_claimsDropped.count(window)) return g_claimsDropped[window] ? TRUE : FALSE;
    return ::CallWindowProcA(g_previous[window], window, message, wParam, lParam);
}

// Call this once per window: a second call would store Recorder as its own predecessor and make it
// call itself without end.
void Record(HWND window)
{
    g_previous[window] = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Recorder)));
}

class WheelRoutingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_wheels.clear();
        top = spy.Create("top", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
        // Attach gives the raw window a toolkit object. The stranger gets none, and that is the
        // whole difference between the two.
        plain.Attach(spy.Create("plain", WS_CHILD | WS_VISIBLE, 10, 10, 60, 60, top));
        stranger = spy.Create("stranger", WS_CHILD | WS_VISIBLE, 80, 10, 60, 60, top);
        ASSERT_TRUE(ribbon.CreateEx(0, AfxRegisterWndClass(0), "ribbon", WS_CHILD | WS_VISIBLE, 10, 120, 200, 60, top,
                                    nullptr));
        ribbonChild.Attach(spy.Create("ribbon child", WS_CHILD | WS_VISIBLE, 100, 10, 50, 30, ribbon.m_hWnd));
        combo = ::CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 160, 10, 60, 100, top,
                                  nullptr, nullptr, nullptr);
        ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
        comboEx = ::CreateWindowExA(0, WC_COMBOBOXEXA, "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 230, 10, 60, 100,
                                    top, nullptr, nullptr, nullptr);
        // The top window is left out, so a wheel message that reached it would not show up in the
        // records.
        for (HWND w : {plain.m_hWnd, stranger, ribbon.m_hWnd, ribbonChild.m_hWnd, combo, comboEx}) Record(w);
        g_keepsFocus[comboEx] = true;
    }
    // The attached objects let go of their handles first, and their windows go down with their
    // parents. The maps are emptied last, because Recorder still looks up the previous procedure
    // for messages sent during destruction.
    void TearDown() override
    {
        ribbonChild.Detach();
        plain.Detach();
        ribbon.DestroyWindow();
        ::DestroyWindow(top);
        g_previous.clear();
        g_keepsFocus.clear();
        g_claimsDropped.clear();
    }

    HeadlessDesktop desktop;
    MessageSpy spy;
    HWND top = nullptr, stranger = nullptr, combo = nullptr, comboEx = nullptr;
    CWnd plain, ribbonChild;
    CKTRibbonBar ribbon;
};

TEST_F(WheelRoutingTest, TheWheelGoesToTheDroppedComboOrTheToolkitWindowUnderTheCursor)
{
    enum Focus { kPlainFocus, kComboFocus, kComboExFocus };
    const struct {
        const char* reason;
        POINT cursor;
        Focus focus;
        bool dropped;
        BOOL routed;
        int receiver;  // 0 none, 1 plain, 2 combo, 3 extended combo, 4 ribbon
    } cases[] = {
        {"a toolkit window under the cursor takes it", {30, 30}, kPlainFocus, false, TRUE, 1},
        {"a window without a toolkit object does not", {100, 30}, kPlainFocus, false, FALSE, 0},
        {"no window at all", {310, 230}, kPlainFocus, false, FALSE, 0},
        {"a closed combo box leaves it to the window under the cursor", {30, 30}, kComboFocus, false, TRUE, 1},
        {"a dropped-down combo box takes it", {30, 30}, kComboFocus, true, TRUE, 2},
        {"so does a dropped-down extended combo box", {30, 30}, kComboExFocus, true, TRUE, 3},
        {"a closed extended combo box does not", {30, 30}, kComboExFocus, false, TRUE, 1},
        {"the combo box only once a toolkit window is under the cursor", {100, 30}, kComboFocus, true, FALSE, 0},
        {"a child of the ribbon bar scrolls nothing", {120, 140}, kPlainFocus, false, FALSE, 0},
        {"the ribbon bar itself takes it", {20, 170}, kPlainFocus, false, TRUE, 4},
        {"a dropped combo box comes before the ribbon bar", {120, 140}, kComboFocus, true, TRUE, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        ::SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
        // Set for both outcomes, so the extended combo box never falls back to its real state or
        // keeps the previous case's answer.
        g_claimsDropped[comboEx] = c.focus == kComboExFocus && c.dropped;
        const HWND focus = c.focus == kPlainFocus ? plain.m_hWnd : c.focus == kComboFocus ? combo : comboEx;
        ::SetFocus(focus);
        // The list opens only after the focus has moved, since a combo box closes its list when it
        // loses the focus.
        if (c.focus == kComboFocus && c.dropped) ::SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
        ASSERT_EQ(::GetFocus(), focus);
        ::SetCursorPos(c.cursor.x, c.cursor.y);
        g_wheels.clear();

        EXPECT_EQ(CKTGlobalUtils::ProcessMouseWheel(kWheelW, kWheelL), c.routed);

        // The order must match the receiver numbers in the case table.
        const HWND receivers[] = {nullptr, plain.m_hWnd, combo, comboEx, ribbon.m_hWnd};
        if (c.receiver == 0) {
            EXPECT_TRUE(g_wheels.empty());
            continue;
        }
        // Exactly one record: the window under the cursor must not get the message as well when a
        // combo box takes it.
        ASSERT_EQ(g_wheels.size(), 1u);
        EXPECT_EQ(g_wheels[0].window, receivers[c.receiver]);
        EXPECT_EQ(g_wheels[0].wParam, kWheelW);
        EXPECT_EQ(g_wheels[0].lParam, kWheelL);
    }
}

}  // namespace
