// The themed group box: where its caption goes, how a caption check box or
// radio answers the mouse, Space and accessibility, how the check enables
// the content, that a plain group lets clicks through, and what it draws.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/com/Variant.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/user/Inject.h"
#include "toolkit/controls/KTGroup.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/themes/KTVisualManagerVS2010.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace {

using controls_test::Stage;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PumpAppUntilIdle;

constexpr int kGroupTextTolerance = 16;  // antialiased text; frames and checks are exact

// The parent's commands and the clicks that reach a window under the group.
class GroupParent : public CWnd {
public:
    // One WM_COMMAND taken apart: the low word of wParam is the control's id, the high word its
    // notification code, and lParam the control's window.
    struct Command {
        UINT id;
        UINT code;
        HWND from;
    };
    // In order of arrival. Tests clear it when they want to judge a single later action.
    std::vector<Command> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Recorded before the base class handles it, so the entry exists whatever the base class
        // does with the message.
        if (message == WM_COMMAND) commands.push_back({LOWORD(wParam), HIWORD(wParam), HWND(lParam)});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class ClickTarget : public CWnd {
public:
    // Counts button-down messages only, so one full click adds one.
    int presses = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_LBUTTONDOWN) ++presses;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Gives every test a visible parent at the desktop's origin, where client and screen coordinates
// coincide, plus a list that owns the groups. Tests add groups, send input, pump the queue, and
// then read the group's state and the commands the parent recorded.
class GroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running without a parent window.
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "parent",
                                    WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    }
    void TearDown() override
    {
        // The groups go first, while their parent window still exists.
        groups.clear();
        parent.DestroyWindow();
        // Input state is shared by the tests, so a button or capture left over from one must not
        // reach the next.
        marlevo::user::ResetInputState();
    }

    // Creates a group and brings it to the state a user would see, with font set, painted and
    // queue empty. The returned reference stays valid when more groups are added, because the
    // vector moves only the pointers; it ends when the group is removed from the list.
    CKTGroup& Add(const char* text, const CRect& rect, int checkKind = CKTGroup::kNoCheck, int radioGroup = 0,
                  DWORD style = 0, UINT id = 0)
    {
        groups.push_back(std::make_unique<CKTGroup>());
        CKTGroup& group = *groups.back();
        // Kind and radio id are set before Create, so the window is created with them already in
        // place.
        group.m_nCheckKind = checkKind;
        group.m_nRadioGroup = radioGroup;
        // The group has already been pushed, so the first default id is 201, the second 202.
        const UINT controlId = id != 0 ? id : UINT(200 + groups.size());
        EXPECT_TRUE(group.Create(text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_GROUPBOX | style, rect, &parent,
                                 controlId));
        group.SendMessage(WM_SETFONT, WPARAM(globalUtils.GetDefaultGuiFont(nullptr).GetSafeHandle()));
        group.SendMessage(VIVI_ONSETCONTROLVMMODE, TRUE);
        // Painting is what places the caption. Without it GetCaptionRect would have nothing to
        // give to CaptionPoint.
        group.UpdateWindow();
        PumpAppUntilIdle();
        return group;
    }
    // The middle of the caption in screen coordinates, which the input script expects. The group
    // must have been painted first.
    static CPoint CaptionPoint(CKTGroup& group)
    {
        CPoint point = group.GetCaptionRect().CenterPoint();
        group.ClientToScreen(&point);
        return point;
    }
    int Clicks(HWND from) const
    {
        int count = 0;
        // Both window and code must match, so other notifications from the same group don't count
        // as clicks.
        for (const auto& command : parent.commands) count += command.from == from && command.code == BN_CLICKED ? 1 : 0;
        return count;
    }

    // Declared first, hence built before the windows and destroyed after them.
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    GroupParent parent;
    std::vector<std::unique_ptr<CKTGroup>> groups;
};

// ---------------------------------------------------------------- caption place

TEST_F(GroupTest, TheCaptionSitsByTheAlignmentAndIsCutToTheFrame)
{
    // Computes the expected rectangles from the measured text instead of fixed numbers, so the
    // test holds for whatever size the default font has.
    CClientDC dc(&parent);
    // The same font that Add gives the group; measuring with another would make the expected
    // widths wrong.
    CFont* old = dc.SelectObject(&globalUtils.GetDefaultGuiFont(nullptr));
    const int h = dc.GetTextExtent(CString("A")).cy;
    // Half the text height is the unit of all horizontal spacing. A text 16 high would give d = 8.
    const int d = h / 2;
    const int shortText = dc.GetTextExtent(CString("Log:")).cx;
    const CSize lines[] = {dc.GetTextExtent(CString("Monitor")), dc.GetTextExtent(CString("Output settings"))};
    const CRect client(0, 0, 200, 100);
    // With this cut the caption ends exactly at the client's right edge: d + (200 - 3d) + 2d =
    // 200.
    const int cut = client.Width() - 3 * d;
    // For example, with d = 8 and a text 20 wide: left gives 8 to 44, right gives 156 to 192, and
    // centre gives 82 to 110, which is 28 wide rather than 36 because only the left side has the
    // extra d. The multiline row takes its width from the second line and adds 4 between the two
    // heights.
    const struct {
        DWORD style;
        const char* text;
        CRect caption;
        const char* why;
    } rows[] = {
        {0, "Log:", CRect(d, 0, d + shortText + 2 * d, h), "no alignment is left"},
        {BS_LEFT, "Log:", CRect(d, 0, d + shortText + 2 * d, h), "left: d in, text plus d on each side"},
        {BS_RIGHT, "Log:", CRect(200 - d - shortText - 2 * d, 0, 200 - d, h), "right: d from the right edge"},
        {BS_CENTER, "Log:", CRect(100 - shortText / 2 - d, 0, 100 - shortText / 2 + shortText, h),
         "centre: extends d beyond the text on the left only"},
        {BS_LEFT, "A caption far wider than the frame of its group box", CRect(d, 0, d + cut + 2 * d, h),
         "too wide: cut to the client width less 3d"},
        {BS_LEFT | BS_MULTILINE, "Monitor\nOutput settings",
         CRect(d, 0, d + lines[1].cx + 2 * d, lines[0].cy + lines[1].cy + 4),
         "two lines: the widest, the heights and the gap between"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        CKTGroup& group = Add(row.text, client, CKTGroup::kNoCheck, 0, row.style);
        CRect caption;
        // Called directly with the row's text and client area, so the result doesn't depend on
        // what painting stored in the group.
        group.CalcCaptionRect(caption, &dc, CString(row.text), client, CSize(0, 0));
        EXPECT_EQ(caption, row.caption);
        // Only the window goes here, so the next row's group doesn't overlap it; the object stays
        // in the list until TearDown.
        group.DestroyWindow();
    }
    // The old font goes back before the device context is released.
    dc.SelectObject(old);
}

// ---------------------------------------------------------------- mouse and keys

TEST_F(GroupTest, APlainGroupLetsClicksThroughToTheControlUnderIt)
{
    // The target lies wholly inside the group's rectangle, and the group is raised above it, so
    // the press can arrive only if the group declines the hit.
    ClickTarget target;
    ASSERT_TRUE(target.CreateEx(0, AfxRegisterWndClass(0), "target", WS_CHILD | WS_VISIBLE, CRect(40, 60, 140, 90),
                                &parent, 300));
    CKTGroup& group = Add("Log:", CRect(10, 10, 300, 200));
    // Fixes the stacking explicitly, so the result doesn't depend on the order of creation.
    group.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // The centre of the target: (40 + 140) / 2 = 90 and (60 + 90) / 2 = 75.
    marlevo::testkit::ClickAt(CPoint(90, 75));
    PumpAppUntilIdle();
    EXPECT_EQ(target.presses, 1);
    // The group must not report a click that it let through.
    EXPECT_TRUE(parent.commands.empty());
    target.DestroyWindow();
}

TEST_F(GroupTest, ACaptionCheckBoxTogglesOnClickAndSpaceWithOneCommandEach)
{
    // Goes through checked, unchecked and checked again: two clicks, then one Space. The command
    // count is cumulative, so it must read 2 and then 3; a toggle reported twice would show.
    CKTGroup& group = Add("Monitor Output:", CRect(10, 10, 300, 200), CKTGroup::kCheckBox);
    ASSERT_FALSE(group.GetCaptionRect().IsRectEmpty()) << "painting placed the caption";
    for (BOOL expected : {TRUE, FALSE}) {
        // The point is worked out anew on each pass, since the repaint after a toggle places the
        // caption again.
        marlevo::testkit::ClickAt(CaptionPoint(group));
        PumpAppUntilIdle();
        EXPECT_EQ(group.IsChecked(), expected);
    }
    EXPECT_EQ(Clicks(group.GetSafeHwnd()), 2);
    EXPECT_EQ(parent.commands.back().id, UINT(group.GetDlgCtrlID()));
    group.SetFocus();
    PumpAppUntilIdle();
    // Key presses go to the focused window, so without the focus the Space below would test
    // nothing.
    ASSERT_EQ(::GetFocus(), group.GetSafeHwnd());
    marlevo::testkit::PressKey(VK_SPACE);
    PumpAppUntilIdle();
    EXPECT_TRUE(group.IsChecked());
    EXPECT_EQ(Clicks(group.GetSafeHwnd()), 3);
}

TEST_F(GroupTest, APressDraggedOffTheCaptionDoesNothing)
{
    CKTGroup& group = Add("Log:", CRect(10, 10, 300, 200), CKTGroup::kCheckBox);
    const CPoint caption = CaptionPoint(group);
    // Pressed on the caption but released 80 pixels lower, which is still inside the group's
    // frame. Only a release on the caption itself may count.
    marlevo::testkit::Drag(caption, {CPoint(caption.x, caption.y + 60), CPoint(caption.x, caption.y + 80)});
    PumpAppUntilIdle();
    EXPECT_FALSE(group.IsChecked());
    EXPECT_EQ(Clicks(group.GetSafeHwnd()), 0);
    // The mouse capture must be given up even though the click was abandoned, or the group would
    // go on receiving all mouse input.
    EXPECT_FALSE(group.IsCaptured());
}

TEST_F(GroupTest, RadiosOfOneGroupIdExcludeEachOtherAndACheckedOneStays)
{
    // Two radios share id 7 and one has id 8. The third is checked beforehand to show that clicks
    // in one set leave the other alone.
    CKTGroup& first = Add("First", CRect(10, 10, 190, 100), CKTGroup::kRadio, 7);
    CKTGroup& second = Add("Second", CRect(200, 10, 390, 100), CKTGroup::kRadio, 7);
    CKTGroup& other = Add("Other", CRect(10, 110, 190, 200), CKTGroup::kRadio, 8);
    other.SetCheck(TRUE);
    marlevo::testkit::ClickAt(CaptionPoint(first));
    PumpAppUntilIdle();
    EXPECT_TRUE(first.IsChecked());
    marlevo::testkit::ClickAt(CaptionPoint(second));
    PumpAppUntilIdle();
    EXPECT_TRUE(second.IsChecked());
    EXPECT_FALSE(first.IsChecked()) << "the same group id";
    EXPECT_TRUE(other.IsChecked()) << "another group id";
    // Cleared so that the check for no commands covers only the click that follows.
    parent.commands.clear();
    marlevo::testkit::ClickAt(CaptionPoint(second));
    PumpAppUntilIdle();
    EXPECT_TRUE(second.IsChecked()) << "a click on a checked radio changes nothing";
    EXPECT_TRUE(parent.commands.empty());
}

TEST_F(GroupTest, TheCheckEnablesAndDisablesTheContent)
{
    CWnd inside;
    // Content and group are siblings under the same parent; what belongs to the group is decided
    // by position. This window lies within (10, 10) to (300, 200), while the other starts at x =
    // 320.
    ASSERT_TRUE(inside.CreateEx(0, AfxRegisterWndClass(0), "inside", WS_CHILD | WS_VISIBLE, CRect(30, 50, 130, 70),
                                &parent, 301));
    CWnd outside;
    ASSERT_TRUE(outside.CreateEx(0, AfxRegisterWndClass(0), "outside", WS_CHILD | WS_VISIBLE, CRect(320, 50, 380, 70),
                                 &parent, 302));
    // Built by hand rather than with Add, because the flag that ties content to the check must be
    // set before Create: the first expectation looks at the state right after creation. Both other
    // windows already exist by then for the same reason.
    groups.push_back(std::make_unique<CKTGroup>());
    CKTGroup& group = *groups.back();
    group.m_nCheckKind = CKTGroup::kCheckBox;
    group.m_bCheckEnablesContent = TRUE;
    ASSERT_TRUE(group.Create("Log:", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(10, 10, 300, 200), &parent, 303));
    EXPECT_FALSE(inside.IsWindowEnabled()) << "an unchecked group starts with its content disabled";
    EXPECT_TRUE(outside.IsWindowEnabled());
    group.SetCheck(TRUE);
    EXPECT_TRUE(inside.IsWindowEnabled());
    group.SetCheck(FALSE);
    EXPECT_FALSE(inside.IsWindowEnabled());
    EXPECT_TRUE(outside.IsWindowEnabled()) << "only what lies inside the group";
    EXPECT_TRUE(group.IsWindowEnabled()) << "not the group itself";
}

// ---------------------------------------------------------------- accessibility

std::u16string TakeText(BSTR text)
{
    // Takes ownership of the string and frees it. A null BSTR becomes an empty string, and
    // SysFreeString accepts null, so a call that returned no text needs no special case.
    std::u16string result = text != nullptr ? std::u16string(text) : std::u16string();
    SysFreeString(text);
    return result;
}

TEST_F(GroupTest, AccessibilityNeverUnchecksARadio)
{
    // Each row gives a kind and a starting state, then what accessibility must report and what its
    // default action must leave behind. The last row is the exception: no action text, S_FALSE,
    // and the check stays.
    const struct {
        int kind;
        BOOL checked;
        HRESULT actionResult;
        const char16_t* action;
        const char16_t* description;
        BOOL checkedAfterAction;
        const char* why;
    } rows[] = {
        {CKTGroup::kCheckBox, FALSE, S_OK, u"Check", u"Group box with check box", TRUE, "an unchecked box checks"},
        {CKTGroup::kCheckBox, TRUE, S_OK, u"UnCheck", u"Group box with check box", FALSE, "a checked box unchecks"},
        {CKTGroup::kRadio, FALSE, S_OK, u"Check", u"Group box with radio button", TRUE, "an unchecked radio checks"},
        {CKTGroup::kRadio, TRUE, S_FALSE, u"", u"Group box with radio button", TRUE,
         "a checked radio has no action and stays checked, as a click leaves it"},
    };
    VARIANT self;
    self.vt = VT_I4;
    // CHILDID_SELF asks about the group itself rather than one of its child elements.
    self.lVal = CHILDID_SELF;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // All rows use radio id 3, but each group's window is destroyed at the end of its pass, so
        // two radios never compete.
        CKTGroup& group = Add("Log:", CRect(10, 10, 300, 200), row.kind, 3);
        group.SetCheck(row.checked);
        BSTR description = nullptr;
        ASSERT_EQ(group.get_accDescription(self, &description), S_OK);
        EXPECT_EQ(TakeText(description), std::u16string(row.description));
        VARIANT state{};
        ASSERT_EQ(group.get_accState(self, &state), S_OK);
        // Only the checked bit is tested, as the state may carry other bits as well.
        EXPECT_EQ((state.lVal & STATE_SYSTEM_CHECKED) != 0, row.checked != FALSE);
        BSTR action = nullptr;
        EXPECT_EQ(group.get_accDefaultAction(self, &action), row.actionResult);
        EXPECT_EQ(TakeText(action), std::u16string(row.action));
        // Returns S_OK in every row, even for the checked radio, where nothing changes; the
        // difference shows only in the text query above and in IsChecked below.
        EXPECT_EQ(group.accDoDefaultAction(self), S_OK);
        EXPECT_EQ(group.IsChecked(), row.checkedAfterAction);
        group.DestroyWindow();
    }
}

// ---------------------------------------------------------------- painting

TEST_F(GroupTest, AGroupDrawnByItsParentPaintsNothingItselfUnlessItHasACheck)
{
    // The same steps run for a plain group and for one with a check box; only the expected outcome
    // turns round.
    for (int kind : {CKTGroup::kNoCheck, CKTGroup::kCheckBox}) {
        SCOPED_TRACE(kind);
        groups.push_back(std::make_unique<CKTGroup>());
        CKTGroup& group = *groups.back();
        // Set before Create, which Add offers no way to do.
        group.m_bPaintedByParent = TRUE;
        group.m_nCheckKind = kind;
        ASSERT_TRUE(group.Create("Log:", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(10, 10, 110, 60), &parent, 310));
        group.SendMessage(VIVI_ONSETCONTROLVMMODE, TRUE);
        PixelCanvas canvas(100, -50, 0xFFFFFFFFu);
        group.SendMessage(WM_PRINTCLIENT, WPARAM(canvas.dc()), PRF_CLIENT);
        // The canvas has the group's size, 100 by 50, so 5000 white pixels mean that nothing was
        // painted. One comparison covers both kinds: the plain group must leave all 5000, the
        // check box must not.
        EXPECT_EQ(canvas.count(0x00FFFFFFu) == 100 * 50, kind == CKTGroup::kNoCheck);
        group.DestroyWindow();
    }
}

// The caption stands in the frame's gap in every look, the studio looks
// (whose frame is a rounded outline) included: the group lays its caption
// out and draws it, and the frame leaves it open. A frame line alone would
// leave ink on one row of the caption; the text covers several.
TEST_F(GroupTest, TheCaptionStandsInTheFramesGapInEveryLook)
{
    using Style = CKTVisualManagerVS2012::VS2012Style;
    const struct {
        const char* look;
        CRuntimeClass* kind;
        Style style;
    } rows[] = {
        {"base", nullptr, CKTVisualManagerVS2012::VS2012_Light},
        {"studio 2010", RUNTIME_CLASS(CKTVisualManagerVS2010), CKTVisualManagerVS2012::VS2012_Light},
        {"studio 2012 light", RUNTIME_CLASS(CKTVisualManagerVS2012), CKTVisualManagerVS2012::VS2012_Light},
        {"studio 2012 dark", RUNTIME_CLASS(CKTVisualManagerVS2012), CKTVisualManagerVS2012::VS2012_Dark},
    };
    // A colour the looks are not expected to use, so any other value marks a pixel that was
    // painted.
    constexpr uint32_t kUnpainted = 0x00FF00FFu;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.look);
        // The style is set before the manager is selected, and the manager is fetched before the
        // group is created, so the group is painted in the row's look from the start.
        CKTVisualManagerVS2012::m_Style = row.style;
        CKTVisualManager::SetDefaultManager(row.kind);
        CKTVisualManager::Current();
        CKTGroup& group = Add("Log:", CRect(10, 10, 210, 90));
        PixelCanvas canvas(200, -80, 0xFF000000u | kUnpainted);
        group.SendMessage(WM_PRINTCLIENT, WPARAM(canvas.dc()), PRF_CLIENT);
        const CRect caption = group.GetCaptionRect();
        ASSERT_FALSE(caption.IsRectEmpty());
        int inkedRows = 0;
        // Counts the rows of the caption that hold at least one painted pixel, however many there
        // are in the row.
        for (int y = caption.top; y < caption.bottom; ++y) {
            bool inked = false;
            for (int x = caption.left; x < caption.right; ++x) inked = inked || canvas.rgb(x, y) != kUnpainted;
            inkedRows += inked ? 1 : 0;
        }
        EXPECT_GE(inkedRows, 4) << "the caption's text";
        // Column 199 is the last of 200, and row 40 is halfway down the 80, well clear of the
        // caption and the corners.
        EXPECT_NE(canvas.rgb(199, 40), kUnpainted) << "the frame's right edge";
        // Destroys the group before the look changes. The reference is dead from here on, so this
        // has to be the last step of the pass.
        groups.pop_back();
    }
    // Style and manager are global; the base look is restored here because the picture tests below
    // draw with whatever is current.
    CKTVisualManagerVS2012::m_Style = CKTVisualManagerVS2012::VS2012_Light;
    CKTVisualManager::SetDefaultManager(nullptr);
    CKTVisualManager::Current();
}

// One group of the picture. A null description means that none is shown, and the style bits are
// added to the common ones.
struct GroupPose {
    const char* text;
    int left, top, right, bottom;  // at 96 DPI
    int kind;
    BOOL checked;
    DWORD style;
    bool disabled;
    const char* description;
};

// Creates the five groups on the stage and hands their ownership to the caller's vector, which
// must be emptied while the stage still exists.
void PoseGroups(Stage& stage, std::vector<std::unique_ptr<CKTGroup>>& made)
{
    const GroupPose poses[] = {
        {"Monitor Output:", 8, 8, 150, 60, CKTGroup::kNoCheck, FALSE, 0, false, nullptr},
        {"&Log:", 158, 8, 300, 60, CKTGroup::kCheckBox, TRUE, 0, false, nullptr},
        {"Backup", 8, 68, 150, 120, CKTGroup::kRadio, TRUE, BS_CENTER, false, nullptr},
        {"Disabled", 158, 68, 300, 120, CKTGroup::kCheckBox, FALSE, BS_RIGHT, true, nullptr},
        {"Notes", 8, 128, 300, 180, CKTGroup::kNoCheck, FALSE, 0, false, "No outputs are configured yet"},
    };
    for (const GroupPose& pose : poses) {
        made.push_back(std::make_unique<CKTGroup>());
        CKTGroup& group = *made.back();
        group.m_nCheckKind = pose.kind;
        group.m_bShowDescription = pose.description != nullptr;
        // Guarded because the pose may hold null, and set before Create along with the kind.
        if (pose.description != nullptr) group.m_strDescription = pose.description;
        // ScaledRect turns the 96 DPI coordinates into the stage's own; at 144 DPI the factor is
        // 1.5, so 8 becomes 12 and 150 becomes 225.
        EXPECT_TRUE(group.Create(pose.text, WS_CHILD | WS_VISIBLE | BS_GROUPBOX | pose.style,
                                 stage.ScaledRect(pose.left, pose.top, pose.right, pose.bottom), &stage.Parent(),
                                 UINT(400 + made.size())));
        group.SendMessage(WM_SETFONT,
                          WPARAM(globalUtils.GetDefaultGuiFont(stage.Parent().GetSafeHwnd()).GetSafeHandle()));
        group.SendMessage(VIVI_ONSETCONTROLVMMODE, TRUE);
        group.SetCheck(pose.checked, FALSE);
        // Disabled last, after the font and check are in place, so the picture shows the finished
        // group greyed.
        if (pose.disabled) group.EnableWindow(FALSE);
    }
}

TEST(KTGroupPictureTest, GroupsInTheBaseLook)
{
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        // Declared before the stage and so destroyed after it, which is why the loop ends with an
        // explicit clear while the parent window still exists.
        std::vector<std::unique_ptr<CKTGroup>> groups;
        // The size leaves the same margin of 8 beyond the last group: 300 + 8 and 180 + 8.
        Stage stage(dpi, 308, 188);
        PoseGroups(stage, groups);
        // Repaints parent and children at once, without waiting for the queue, so the capture
        // below sees every group in its final state.
        stage.Parent().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        auto screen = controls_test::ScreenOf(stage.Parent());
        // Each DPI has its own golden picture, since text and frames don't scale pixel for pixel.
        const std::string name = dpi == 96 ? "group_boxes" : "group_boxes_144";
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*screen, controls_test::Golden(name), kGroupTextTolerance, name));
        groups.clear();
    }
}

}  // namespace
