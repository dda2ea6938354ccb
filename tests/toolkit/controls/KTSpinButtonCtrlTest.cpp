// The themed spin button: with the look's drawing off it is the system's
// up-down control in every respect; with it on, its own press and hot
// states reach the look, and a themed edit beside it makes room once.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "platform/afxwin/CEdit.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/controls/KTSpinButtonCtrl.h"
#include "toolkit/controls/KTTabSpinButtonCtrl.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

using controls_test::Stage;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;
using Strings = std::vector<std::string>;

// Records the states the spin asks the look to draw.
class SpinLook : public CKTVisualManager {
public:
    std::vector<int> states;
    std::vector<bool> tabSpins;  // what the drawn spin answered to the tab query
    // The two lists grow together, so equal indexes belong to the same call. The base look then
    // does the real drawing.
    void DrawSpinButton(CDC* dc, CRect rect, int state, BOOL horizontal, CWnd* window) override
    {
        states.push_back(state);
        const auto* spin = dynamic_cast<const CKTSpinButtonCtrl*>(window);
        // A window that is not a themed spin gives a null cast and is recorded as false.
        tabSpins.push_back(spin != nullptr && spin->IsTabSpin());
        CKTVisualManager::DrawSpinButton(dc, rect, state, horizontal, window);
    }
};

class SpinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears away a look left by earlier tests before the recording one is made. The look
        // pointer is for reading the records; the fixture does not delete through it, and TearDown
        // leaves the cleaning up to DestroyCurrent.
        CKTVisualManager::DestroyCurrent();
        look = new SpinLook;
    }
    void TearDown() override { CKTVisualManager::DestroyCurrent(); }
    SpinLook* look = nullptr;
};

// What the named parent of a spin and its buddy edit heard, without its name.
Strings Heard(MessageSpy& spy, const std::string& parent)
{
    Strings heard;
    // rfind with position 0 is a starts-with test. Cutting off the name and the colon makes the
    // records of two differently named parents comparable as plain strings.
    for (const std::string& record : spy.Take({WM_VSCROLL, WM_NOTIFY, WM_COMMAND}))
        if (record.rfind(parent + ":", 0) == 0) heard.push_back(record.substr(parent.size() + 1));
    return heard;
}

TEST_F(SpinTest, WithoutTheLookItIsTheSystemsUpDownControl)
{
    Stage stage(96, 10, 10);
    MessageSpy spy;
    const DWORD spinStyle = WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT;
    struct Pair {
        HWND parent;
        CEdit edit;
        CSpinButtonCtrl* spin;
    };
    CKTSpinButtonCtrl themed;
    // Set before the window is created, so the control never paints through the look.
    themed.m_bVisualManagerStyle = FALSE;
    CSpinButtonCtrl plain;
    Pair pairs[2] = {{spy.Create("themed", WS_POPUP | WS_VISIBLE, 0, 0, 150, 60), {}, &themed},
                     {spy.Create("plain", WS_POPUP | WS_VISIBLE, 200, 0, 150, 60), {}, &plain}};
    for (Pair& pair : pairs) {
        CWnd* parent = CWnd::FromHandle(pair.parent);
        ASSERT_TRUE(pair.edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 110, 34), parent, 1));
        ASSERT_TRUE(pair.spin->Create(spinStyle, CRect(110, 10, 127, 34), parent, 2));
        // The buddy is set before the position, so that UDS_SETBUDDYINT writes the 5 into the
        // edit.
        pair.spin->SetBuddy(&pair.edit);
        pair.spin->SetRange32(0, 100);
        pair.spin->SetPos32(5);
    }
    PumpUntilIdle();
    // Drops what the parents heard during set-up, which would otherwise count as part of the mouse
    // work.
    spy.Clear();
    std::vector<Strings> heard;
    Strings texts;
    for (Pair& pair : pairs) {
        CRect rect;
        pair.spin->GetWindowRect(&rect);
        // Three pixels below the top is the up arrow, held for 800 ms to bring on auto-repeat. The
        // click three pixels above the bottom then steps down once.
        marlevo::testkit::HoldButton(CPoint(rect.CenterPoint().x, rect.top + 3), 800);
        marlevo::testkit::ClickAt(CPoint(rect.CenterPoint().x, rect.bottom - 3));
        PumpUntilIdle();
        heard.push_back(Heard(spy, &pair == &pairs[0] ? "themed" : "plain"));
        CString text;
        pair.edit.GetWindowText(text);
        texts.push_back(text.GetString());
    }
    EXPECT_EQ(heard[0], heard[1]);
    EXPECT_GT(heard[0].size(), 4u) << "auto-repeat";
    EXPECT_EQ(texts[0], texts[1]);
    // Equal texts alone would also pass if neither control had moved, so the value must have left
    // its start.
    EXPECT_NE(texts[0], "5");
    EXPECT_EQ(controls_test::DifferingPixels(*controls_test::ScreenOf(themed), *controls_test::ScreenOf(plain)), 0);
    // The comparison is worth something only if the look was never asked to draw.
    EXPECT_TRUE(look->states.empty());
    for (Pair& pair : pairs) ::DestroyWindow(pair.parent);
}

TEST_F(SpinTest, PressAndHotStatesFollowTheMouseUntilReleaseOrCancel)
{
    struct Case {
        const char* name;
        DWORD style;
        CPoint press;  // client point
        int pressed, hot;
        bool cancel;   // ends with WM_CANCELMODE instead of the release
    };
    // A vertical spin is 17 x 40, so y = 5 and y = 35 fall on either side of the middle at 20. A
    // horizontal one is 40 x 17, with x = 5 in the left half and x = 30 in the right, where right
    // means up.
    const std::vector<Case> cases = {
        {"upper half", 0, CPoint(8, 5), CKTSpinButtonCtrl::kUpPressed, CKTSpinButtonCtrl::kUpHot, false},
        {"lower half", 0, CPoint(8, 35), CKTSpinButtonCtrl::kDownPressed, CKTSpinButtonCtrl::kDownHot, true},
        {"right half of a horizontal spin", UDS_HORZ, CPoint(30, 8), CKTSpinButtonCtrl::kUpPressed,
         CKTSpinButtonCtrl::kUpHot, false},
        {"left half of a horizontal spin", UDS_HORZ, CPoint(5, 8), CKTSpinButtonCtrl::kDownPressed,
         CKTSpinButtonCtrl::kDownHot, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage(96, 200, 100);
        CKTSpinButtonCtrl spin;
        spin.m_bVisualManagerStyle = TRUE;
        const CSize size = (c.style & UDS_HORZ) != 0 ? CSize(40, 17) : CSize(17, 40);
        ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | c.style, CRect(CPoint(20, 20), size), &stage.Parent(), 3));
        spin.SetRange32(0, 100);
        PumpUntilIdle();
        CPoint at = c.press;
        spin.ClientToScreen(&at);
        marlevo::user::InjectMouseMove(at);
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
        PumpUntilIdle();
        // Pressed and hot are separate bits and combine while the pointer is over the held half.
        EXPECT_EQ(spin.GetState(), c.pressed | c.hot);
        EXPECT_EQ(look->states.back(), c.pressed | c.hot);
        // 100 pixels sideways leaves even the 40 pixel wide spin. The hot bit goes, but the
        // pressed one stays for as long as the button is held.
        marlevo::user::InjectMouseMove(CPoint(at.x + 100, at.y));  // off the control, still held
        PumpUntilIdle();
        EXPECT_EQ(spin.GetState(), c.pressed);
        EXPECT_EQ(look->states.back(), c.pressed);
        // The release is still injected afterwards, so that the button is up again when the next
        // case starts.
        if (c.cancel) spin.SendMessage(WM_CANCELMODE);
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
        PumpUntilIdle();
        EXPECT_EQ(spin.GetState(), 0);
        spin.EnableWindow(FALSE);
        // Disabling a spin at rest yields this bit alone.
        EXPECT_EQ(spin.GetState(), CKTSpinButtonCtrl::kDisabled);
    }
}

// The spin of a tab window starts without the look's drawing, takes it
// when the tab window switches it on, and tells the look it is a tab's.
TEST_F(SpinTest, TabWindowSpinDrawsThroughTheLookOnlyWhenSwitchedOnAndSaysItIsATabs)
{
    Stage stage(96, 200, 100);
    // The default is read while the spins are constructed, so it is on for just these two
    // declarations and then off again, before other controls can pick it up.
    CKTWnd::s_defaultVisualManagerMode = TRUE;
    CKTSpinButtonCtrl plain;
    CKTTabSpinButtonCtrl tab;
    CKTWnd::s_defaultVisualManagerMode = FALSE;
    // The cast gives both pointers the same type, which the braced list needs.
    for (CKTSpinButtonCtrl* spin : {&plain, static_cast<CKTSpinButtonCtrl*>(&tab)})
        ASSERT_TRUE(spin->Create(WS_CHILD | WS_VISIBLE | UDS_HORZ, CRect(CPoint(spin == &tab ? 20 : 80, 20), CSize(40, 17)),
                                 &stage.Parent(), 3));
    PumpUntilIdle();
    EXPECT_FALSE(plain.IsTabSpin());
    EXPECT_FALSE(plain.IsRibbonSpin());
    EXPECT_FALSE(tab.IsRibbonSpin());
    const auto drawn = [&](bool tabSpin) { return std::count(look->tabSpins.begin(), look->tabSpins.end(), tabSpin); };
    // At least one, not exactly one, since the number of paints during set-up is not fixed.
    EXPECT_GE(drawn(false), 1) << "the plain spin took the default mode";
    EXPECT_EQ(drawn(true), 0) << "the tab's did not";
    // Forgets the plain spin's drawings, so that the last check shows that the tab's spin alone
    // was repainted.
    look->tabSpins.clear();
    tab.SendMessage(VIVI_ONSETCONTROLVMMODE, TRUE);
    tab.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_GE(drawn(true), 1);
    EXPECT_EQ(drawn(false), 0);
}

// Counts the frame calculations of a themed edit.
class CountingEdit : public CKTEdit {
public:
    int frameCalculations = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Windows sends WM_NCCALCSIZE when a window's frame is worked out anew, so the count shows
        // how often the edit was made to change its client area. The message still goes on to the
        // themed edit.
        if (message == WM_NCCALCSIZE) ++frameCalculations;
        return CKTEdit::WindowProc(message, wParam, lParam);
    }
};

TEST_F(SpinTest, ThemedEditBuddyMakesRoomOnceAtTheFirstErase)
{
    Stage stage(96, 200, 100);
    CountingEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 110, 34), &stage.Parent(), 1));
    CKTSpinButtonCtrl spin;
    spin.m_bVisualManagerStyle = TRUE;
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT, CRect(110, 10, 127, 34), &stage.Parent(), 2));
    spin.SetBuddy(&edit);
    PumpUntilIdle();
    edit.frameCalculations = 0;
    // The erase during set-up may already have made the room, so the flag and the counter are put
    // back to watch it happen from the start.
    edit.m_bRightMargin = FALSE;
    // RDW_ERASE is what matters here: it brings the background erase in which the spin looks at
    // its buddy.
    spin.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_TRUE(edit.m_bRightMargin);
    EXPECT_EQ(edit.frameCalculations, 1);
    // A second erase finds the flag set and must leave the edit's frame alone; otherwise each
    // repaint of the spin would recalculate the edit.
    spin.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(edit.frameCalculations, 1);
}

}  // namespace
