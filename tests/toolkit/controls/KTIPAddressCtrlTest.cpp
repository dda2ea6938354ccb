// The toolkit's IP address control over the system's: typed addresses and
// notifications as the system gives them, its fields as themed edits kept
// across a second subclassing, the dots only between the fields still
// visible after a resize and placed by the alignment, the focused border,
// and the system's pixels (on screen and printed) at the defaults.
#include <gtest/gtest.h>

#include <afx.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "platform/afxwin/CIPAddressCtrl.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/controls/KTIPAddressCtrl.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

using controls_test::Stage;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;

constexpr COLORREF kBorder = RGB(0xC0, 0x20, 0x20);
constexpr COLORREF kFocusedBorder = RGB(0x20, 0x40, 0xE0);
// Light on purpose: against it the much darker dot colour can be told apart by brightness alone.
constexpr COLORREF kBackground = RGB(0xFF, 0xFF, 0xE0);
constexpr COLORREF kDots = RGB(0x00, 0x80, 0x00);

// Reads the fields the dots are drawn between.
class ProbedAddress : public CKTIPAddressCtrl {
public:
    size_t VisibleFields() { return DisplayOrder().size(); }
};

class IPAddressTest : public ::testing::Test {
protected:
    // A system address control at (10, 10), 160 x height, themed by subclassing.
    static void Make(CWnd& parent, CKTIPAddressCtrl& address, int height = 24, BOOL themed = TRUE)
    {
        // As a dialog's child: made by the system, then subclassed.
        const HWND window =
            ::CreateWindowEx(0, "SysIPAddress32", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 160, height,
                             parent.GetSafeHwnd(), reinterpret_cast<HMENU>(5), nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        // Set before subclassing, so the control already knows its style when it takes over the
        // window and its fields.
        address.m_bVisualManagerStyle = themed;
        ASSERT_TRUE(address.SubclassWindow(window));
        PumpUntilIdle();
    }
    // The canvas gives 0xRRGGBB while a COLORREF keeps red in the lowest byte, so the channels are
    // taken apart and put together again: 0xC02020 becomes RGB(0xC0, 0x20, 0x20), which is
    // 0x2020C0.
    static COLORREF ColorOf(const marlevo::testkit::PixelCanvas& picture, int x, int y)
    {
        const uint32_t rgb = picture.rgb(x, y);
        return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
};

TEST_F(IPAddressTest, TypedAddressIsClampedAndNotifiedAsBySystem)
{
    Stage stage(96, 10, 10);
    MessageSpy spy;
    // The parent is a window of the spy, not the stage's, so that the control's WM_NOTIFY messages
    // are counted.
    CWnd* parent = CWnd::FromHandle(spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, 200, 60));
    CKTIPAddressCtrl address;
    Make(*parent, address);
    ASSERT_EQ(address.GetFields().size(), 4u);
    // Typed keys go to the focused window, so the parent is activated first and then the first
    // field gets the focus.
    parent->SetActiveWindow();
    address.SetFieldFocus(0);
    // Drops whatever was sent during creation and focusing, so the count below covers the typing
    // alone.
    spy.Clear();
    marlevo::testkit::TypeText("192.168.1.300");
    PumpUntilIdle();
    BYTE fields[4] = {};
    // GetAddress returns the number of fields that are filled in. The typed 300 is above the
    // field's limit and reads back as 255.
    EXPECT_EQ(address.GetAddress(fields[0], fields[1], fields[2], fields[3]), 4);
    EXPECT_EQ(std::vector<int>(fields, fields + 4), (std::vector<int>{192, 168, 1, 255}));
    EXPECT_GE(spy.Count("parent", WM_NOTIFY), 1) << "field changes reach the parent";
    address.DestroyWindow();
    parent->DestroyWindow();
}

TEST_F(IPAddressTest, SecondSubclassingKeepsTheSameFields)
{
    Stage stage(96, 300, 100);
    CKTIPAddressCtrl address;
    Make(stage.Parent(), address);
    // A copy of the pointers, so the later comparison shows that the same edit objects are still
    // in use and were not made anew.
    const std::vector<CKTEdit*> first = address.GetFields();
    ASSERT_EQ(first.size(), 4u);
    for (CKTEdit* field : first) EXPECT_TRUE(field->m_bVisualManagerStyle);
    // Detaches the object but leaves the system window alive, and returns its handle for the
    // second round.
    const HWND window = address.UnsubclassWindow();
    ASSERT_TRUE(address.SubclassWindow(window));
    EXPECT_EQ(address.GetFields(), first);
    address.DestroyWindow();
}

TEST_F(IPAddressTest, HiddenFieldLosesItsDotAfterTheNextResize)
{
    Stage stage(96, 300, 100);
    ProbedAddress address;
    Make(stage.Parent(), address);
    EXPECT_EQ(address.VisibleFields(), 4u);
    // Hides the third field directly, without telling the control, which therefore still counts
    // four.
    address.GetFields()[2]->ShowWindow(SW_HIDE);
    EXPECT_EQ(address.VisibleFields(), 4u) << "kept until the control changes size";
    // The width goes from 160 to 170, because only a real change of size makes the control look at
    // its fields again. SWP_NOMOVE makes the two zeros count for nothing.
    address.SetWindowPos(nullptr, 0, 0, 170, 24, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(address.VisibleFields(), 3u);
    address.DestroyWindow();
}

// Each alignment gets a control of its own, and the lowest row of dot ink is kept for each. Only
// the order of the three rows is compared, so the test does not depend on the font's exact
// metrics.
TEST_F(IPAddressTest, DotsFollowTheVerticalAlignment)
{
    Stage stage(96, 300, 100);
    std::vector<int> rows;
    for (const int alignment : {0, 6, 8}) {
        SCOPED_TRACE(alignment);
        CKTIPAddressCtrl address;
        address.m_Colors.clrBackground = kBackground;
        address.m_Colors.clrText = kDots;
        Make(stage.Parent(), address, 40);
        CRect client;
        address.GetClientRect(&client);
        for (CKTEdit* field : address.GetFields()) {  // fields as tall as the control, the text placed by alignment
            CRect rect;
            field->GetWindowRect(&rect);
            address.ScreenToClient(&rect);
            // Keeps the field's left edge and width and stretches it over the full client height.
            // The gaps that hold the dots stay where they were, and the alignment has room to
            // show.
            field->SetWindowPos(nullptr, rect.left, 0, rect.Width(), client.Height(), SWP_NOZORDER);
        }
        address.SetVerticalAlignment(alignment);
        for (CKTEdit* field : address.GetFields()) EXPECT_EQ(field->GetVerticalAlignment(), alignment);
        address.RedrawWindow();  // the fields moved
        const auto picture = controls_test::ScreenOf(address, true);
        CRect first, second;
        address.GetFields()[0]->GetWindowRect(&first);
        address.GetFields()[1]->GetWindowRect(&second);
        address.ScreenToClient(&first);
        address.ScreenToClient(&second);
        int lowest = -1;
        // The sign of a bitmap's height can stand for its row order, so only the amount is used.
        const int height = std::abs(picture->height());
        // Scans just the gap between the first two fields, so text inside a field cannot be taken
        // for the dot. Rows run downwards, which leaves the last match as the lowest one; -1 means
        // no ink was found.
        for (int y = 0; y < height; ++y)
            for (int x = first.right; x < second.left; ++x) {
                const COLORREF color = ColorOf(*picture, x, y);
                // The background adds up to 255 + 255 + 224 = 734 and the dot colour to 128, so
                // 500 separates the two and also accepts well covered smoothed pixels.
                if (GetRValue(color) + GetGValue(color) + GetBValue(color) < 500) lowest = y;  // ink of the dot
            }
        EXPECT_GE(lowest, 0) << "a dot between the first two fields";
        rows.push_back(lowest);
        address.DestroyWindow();
    }
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_LT(rows[0], rows[1]);
    EXPECT_LT(rows[1], rows[2]);
}

TEST_F(IPAddressTest, BorderTakesTheFocusedColourWhileAFieldHasTheFocus)
{
    Stage stage(96, 300, 100);
    CKTIPAddressCtrl address;
    address.m_Colors.clrBorder = kBorder;
    address.m_Colors.clrBorderFocused = kFocusedBorder;
    Make(stage.Parent(), address);
    CEdit other;
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(10, 60, 100, 80), &stage.Parent(), 6));
    other.SetFocus();
    // Pixel (0, 5) lies on the left border line. The focus is on the other edit at this point, so
    // the plain border colour is expected.
    EXPECT_EQ(ColorOf(*controls_test::PrintOf(address), 0, 5), kBorder);
    address.GetFields()[1]->SetFocus();
    EXPECT_EQ(ColorOf(*controls_test::PrintOf(address), 0, 5), kFocusedBorder);
    // Printing draws the border afresh, but the screen shows the new colour only if the focus
    // change itself led to a repaint. Both ways are therefore checked.
    EXPECT_EQ(ColorOf(*controls_test::ScreenOf(address), 0, 5), kFocusedBorder);
    other.SetFocus();
    EXPECT_EQ(ColorOf(*controls_test::ScreenOf(address), 0, 5), kBorder);
    address.DestroyWindow();
}

TEST_F(IPAddressTest, DefaultsPaintExactlyAsTheSystem)
{
    Stage stage(96, 400, 100);
    CKTIPAddressCtrl themed;
    // Subclassed but with the visual manager style off: the toolkit's class must then add nothing
    // of its own to the picture.
    Make(stage.Parent(), themed, 24, FALSE);
    const HWND plain = ::CreateWindowEx(0, "SysIPAddress32", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 200, 10, 160, 24,
                                        stage.Parent().GetSafeHwnd(), reinterpret_cast<HMENU>(6), nullptr, nullptr);
    // Both controls have the same size, style and address, so any differing pixel comes from the
    // subclassing.
    for (HWND address : {themed.GetSafeHwnd(), plain})
        ::SendMessage(address, IPM_SETADDRESS, 0, MAKEIPADDRESS(10, 0, 0, 1));
    PumpUntilIdle();
    CWnd* system = CWnd::FromHandle(plain);
    EXPECT_EQ(controls_test::DifferingPixels(*controls_test::ScreenOf(themed), *controls_test::ScreenOf(*system)), 0);
    EXPECT_EQ(controls_test::DifferingPixels(*controls_test::PrintOf(themed), *controls_test::PrintOf(*system)), 0);
    themed.DestroyWindow();
    ::DestroyWindow(plain);
}

}  // namespace

namespace {

// An address control that counts the frame paints it is asked for.
class FrameCountingAddress : public CKTIPAddressCtrl {
public:
    int framePaints = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Counted on arrival and then passed on, so the frame is still painted as usual.
        if (message == WM_NCPAINT) ++framePaints;
        return CKTIPAddressCtrl::WindowProc(message, wParam, lParam);
    }
};

}  // namespace

TEST_F(IPAddressTest, AFieldThatGainsOrLosesTheFocusRepaintsTheControlsFrame)
{
    Stage stage(96, 300, 120);
    FrameCountingAddress address;
    Make(stage.Parent(), address);
    ASSERT_EQ(address.GetFields().size(), 4u);
    // Puts the focus outside the control first, so that the SetFocus on the field below is a real
    // change.
    stage.Parent().SetFocus();
    PumpUntilIdle();
    // Reset after the queue is empty, so that frame paints from creation are not counted. The
    // checks ask for at least one paint, as the exact number does not matter.
    address.framePaints = 0;
    address.GetFields().front()->SetFocus();
    PumpUntilIdle();
    EXPECT_GE(address.framePaints, 1) << "the field's focus shows in the control's frame";
    address.framePaints = 0;
    stage.Parent().SetFocus();
    PumpUntilIdle();
    EXPECT_GE(address.framePaints, 1);
}
