// The themed edit: where its text and browse button lie for each option at
// 96 and 144 DPI, how the button answers the mouse and keys (pressed state,
// the action on release over it, password reveal), and the colours it
// answers to its reflected WM_CTLCOLOR.
#include <gtest/gtest.h>

#include <afx.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "platform/testkit/AppSpy.h"
#include "platform/afxwin/CToolTipCtrl.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Inject.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTVisualManagerXP.h"

namespace {

using controls_test::Stage;
using marlevo::testkit::PumpAppUntilIdle;

// An edit that counts its browse actions and what they saw.
class BrowsingEdit : public CKTEdit {
public:
    int browses = 0;
    bool runActions = true;  // off: only counted (the file mode's dialog would wait for the user)
    // Counts first and then runs the real action, so a test sees the call whether or not the
    // action is allowed to run.
    void OnBrowse() override
    {
        ++browses;
        if (runActions) CKTEdit::OnBrowse();
    }
    // An own button image, as the browse options set one.
    void UseButtonImage(int width, int height)
    {
        HBITMAP bitmap = controls_test::MakeSolidBitmap(width, height, 0x00208020u);
        m_ImageBrowse.Clear();
        m_ImageBrowse.SetImageSize(CSize(width, height));
        m_ImageBrowse.AddImage(bitmap);
        ::DeleteObject(bitmap);
        // The edit keeps the image size in a field of its own beside the image list, so both get
        // the same size. The layout call that follows makes the button width follow it: a 20-pixel
        // image gives a 28-pixel button.
        m_sizeImage = CSize(width, height);
        m_bDefaultImage = FALSE;
        OnChangeLayout();
    }
};

// Makes a bordered edit with id 100 on the stage and pumps until it is idle, so callers measure a
// settled window. The caller owns the object and should destroy the window before the stage goes.
std::unique_ptr<BrowsingEdit> MakeEdit(Stage& stage, const CRect& rect, DWORD style = ES_AUTOHSCROLL)
{
    auto edit = std::make_unique<BrowsingEdit>();
    EXPECT_TRUE(edit->CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, rect,
                               &stage.Parent(), 100));
    // The font is set explicitly because the layout test measures this same default font to work
    // out its expected rectangles.
    edit->SendMessage(WM_SETFONT, WPARAM(globalUtils.GetDefaultGuiFont(stage.Parent().GetSafeHwnd()).GetSafeHandle()));
    PumpAppUntilIdle();
    return edit;
}

// Gives the client rectangle relative to the window's own top left corner, by way of screen
// coordinates. For an edit with no options the left value is therefore the border's thickness,
// which the tests use as such.
CRect ClientInWindow(CWnd& window)
{
    CRect outer;
    window.GetWindowRect(outer);
    CRect client;
    window.GetClientRect(client);
    window.ClientToScreen(client);
    client.OffsetRect(-outer.TopLeft());
    return client;
}

// ---------------------------------------------------------------- layout

struct LayoutRow {
    // Only None or not None matters here: any other value makes the test turn on the standard
    // browse button.
    int mode;
    BOOL rightMargin;
    bool leftImage;
    int alignment;
    const char* why;
};

TEST(KTEditTest, TheOptionsPlaceTheTextAndTheButton)
{
    const LayoutRow rows[] = {
        {CKTEdit::BrowseMode_None, FALSE, false, 0, "a plain edit: the border only"},
        {CKTEdit::BrowseMode_Default, FALSE, false, 0, "a button takes its width off the right"},
        {CKTEdit::BrowseMode_None, TRUE, false, 0, "the right margin takes 2 pixels"},
        {CKTEdit::BrowseMode_Default, TRUE, false, 0, "a button makes the margin unneeded"},
        {CKTEdit::BrowseMode_None, FALSE, true, 0, "a 16-pixel image takes itself and 4 each side"},
        {CKTEdit::BrowseMode_Default, FALSE, false, CKTEdit::kAlignCentre, "centred: the spare height split"},
        {CKTEdit::BrowseMode_Default, FALSE, false, 3, "any other alignment: the text at the bottom"},
    };
    for (int dpi : {96, 144}) {
        // One stage serves all rows of a DPI, while each row gets a new edit, so no option carries
        // over from the row before.
        Stage stage(dpi, 300, 120);
        for (const LayoutRow& row : rows) {
            SCOPED_TRACE(testing::Message() << dpi << " DPI: " << row.why);
            auto edit = MakeEdit(stage, stage.ScaledRect(10, 10, 210, 50));
            // Taken before any option is set. Every expected edge below is this rectangle moved
            // inwards by what the options need.
            const CRect plain = ClientInWindow(*edit);
            const int border = plain.left;
            edit->m_bRightMargin = row.rightMargin;
            HBITMAP bitmap = controls_test::MakeSolidBitmap(16, 16, 0x00FF0000u);
            if (row.leftImage) edit->SetLeftImage(bitmap, CSize(16, 16));
            ::DeleteObject(bitmap);
            if (row.mode != CKTEdit::BrowseMode_None) edit->EnableBrowseButton();
            edit->SetVerticalAlignment(row.alignment);
            // The margin is a plain field, and writing it moves nothing by itself. The explicit
            // layout call applies all the options together before anything is measured.
            edit->OnChangeLayout();
            PumpAppUntilIdle();

            TEXTMETRIC metrics{};
            {
                CClientDC dc(edit.get());
                CFont* old = dc.SelectObject(&globalUtils.GetDefaultGuiFont(stage.Parent().GetSafeHwnd()));
                dc.GetTextMetrics(&metrics);
                dc.SelectObject(old);
            }
            CRect window;
            edit->GetWindowRect(window);
            // The height left over once both borders, the internal leading and the text height are
            // taken off. A 40-pixel window with a border of 2, a leading of 3 and a text height of
            // 16 leaves 40 - 4 - 3 - 16 = 17.
            const int spare = window.Height() - 2 * border - metrics.tmInternalLeading - metrics.tmHeight;
            // With 17 spare pixels, centring puts 8 above and 8 below, as the integer division
            // drops the odd one. Bottom alignment puts all 17 above, and alignment 0 leaves the
            // height alone.
            const int top = row.alignment == 0 ? 0 : (row.alignment == CKTEdit::kAlignCentre ? spare / 2 : spare);
            const int bottom = row.alignment == CKTEdit::kAlignCentre ? spare / 2 : 0;
            const int button = row.mode != CKTEdit::BrowseMode_None ? stage.Scaled(20) : 0;
            // The gaps beside the image follow the DPI but the image does not: 2 * 4 + 16 = 24 at
            // 96 DPI, 2 * 6 + 16 = 28 at 144.
            const int image = row.leftImage ? 2 * stage.Scaled(4) + 16 : 0;
            // The margin stays 2 pixels at both DPIs and counts only without a button.
            const int margin = row.mode == CKTEdit::BrowseMode_None && row.rightMargin ? 2 : 0;

            const CRect client = ClientInWindow(*edit);
            // The image pushes the left edge in, the button or the margin the right edge, and the
            // alignment the top and bottom.
            EXPECT_EQ(client, CRect(plain.left + image, plain.top + top, plain.right - button - margin, plain.bottom - bottom));
            EXPECT_EQ(edit->GetTopSpacing(), top);
            EXPECT_EQ(edit->GetBottomSpacing(), bottom);
            if (row.mode == CKTEdit::BrowseMode_None) {
                EXPECT_TRUE(edit->GetButtonRect().IsRectEmpty());
            } else {
                // client coordinates: right of the text, over the spacing strips
                const CRect expected(client.Width(), -top, client.Width() + button, client.Height() + bottom);
                // The button lies outside the client area, so in client coordinates its left edge
                // equals the client width and its top is negative when there is spacing above. Its
                // height covers the text and both spacing strips.
                EXPECT_EQ(edit->GetButtonRect(), expected);
            }
            edit->DestroyWindow();
        }
    }
}

TEST(KTEditTest, WithoutAButtonItsPlaceIsText)
{
    Stage stage(96, 300, 120);
    auto edit = MakeEdit(stage, CRect(10, 10, 210, 40));
    CRect window;
    edit->GetWindowRect(window);
    const int border = ClientInWindow(*edit).left;
    // The hit test takes screen coordinates, so the points come from the window rectangle. The
    // middle row keeps them clear of the top and bottom borders.
    const int y = window.CenterPoint().y;
    const int buttonWidth = 20;
    // Walks each of the 20 columns just inside the right border, where the button would be. With
    // no button they must all count as client area, so that a click there reaches the text.
    for (int x = window.right - border - buttonWidth; x < window.right - border; ++x) {
        EXPECT_EQ(edit->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(x, y)), LRESULT(HTCLIENT)) << x;
    }
    edit->EnableBrowseButton();
    PumpAppUntilIdle();
    for (int x = window.right - border - buttonWidth; x < window.right - border; ++x) {
        // The same columns now belong to the non-client area. Windows then reports the mouse there
        // with non-client messages, so the text part does not take the click.
        EXPECT_EQ(edit->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(x, y)), LRESULT(HTBORDER)) << x;
    }
}

// ---------------------------------------------------------------- mouse

class EditMouseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        edit = MakeEdit(stage, CRect(10, 10, 210, 40));
        edit->EnableBrowseButton();
        PumpAppUntilIdle();
    }
    // The input state outlives the window, so it is reset here. A button left down or a pointer
    // left in place would otherwise reach the next test.
    void TearDown() override
    {
        edit->DestroyWindow();
        marlevo::user::ResetInputState();
    }
    // The button's centre in screen coordinates, which the injected mouse input uses. It is worked
    // out at each call, because a change of mode or layout can move the button.
    CPoint ButtonCentre() const
    {
        CRect rect = edit->GetButtonRect();
        edit->ClientToScreen(rect);
        return rect.CenterPoint();
    }

    // Declared before the edit, so the stage and its parent window outlive the edit object.
    Stage stage{96, 300, 120};
    std::unique_ptr<BrowsingEdit> edit;
};

TEST_F(EditMouseTest, ReleaseOverTheButtonRunsTheActionOnce)
{
    marlevo::testkit::ClickAt(ButtonCentre());
    PumpAppUntilIdle();
    EXPECT_EQ(edit->browses, 1);
    // The release has to end both the pressed look and the mouse capture. If the capture stayed,
    // later clicks elsewhere would still go to this edit.
    EXPECT_FALSE(edit->IsButtonPressed());
    EXPECT_FALSE(edit->IsButtonCaptured());
    EXPECT_EQ(::GetFocus(), edit->GetSafeHwnd()) << "the action focuses the edit";
}

TEST_F(EditMouseTest, DraggingOffClearsThePressAndAReleaseOutsideDoesNothing)
{
    const CPoint button = ButtonCentre();
    // 80 pixels to the left is still inside the 200-pixel edit but over its text, so this shows
    // that the release must be over the button, not merely over the control.
    const CPoint outside(button.x - 80, button.y);
    marlevo::user::InjectMouseMove(CPoint(button.x, button.y));
    // Pumping after each injected step lets the edit handle it before the next one, so the hot,
    // pressed and dragged-off states can each be checked in turn.
    PumpAppUntilIdle();
    EXPECT_TRUE(edit->IsButtonHighlighted()) << "hovering makes it hot";
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    PumpAppUntilIdle();
    EXPECT_TRUE(edit->IsButtonPressed());
    marlevo::user::InjectMouseMove(CPoint(outside.x, outside.y));
    PumpAppUntilIdle();
    EXPECT_FALSE(edit->IsButtonPressed()) << "off the button the press shows no more";
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    PumpAppUntilIdle();
    EXPECT_EQ(edit->browses, 0);
    // The capture taken by the press must also end when the release falls outside and no action
    // runs.
    EXPECT_FALSE(edit->IsButtonCaptured());
}

TEST_F(EditMouseTest, RevealByPasswordCharacterLastsWhileTheButtonIsHeld)
{
    // Chooses the reveal that works by changing the password character, which is what makes it
    // visible through GetPasswordChar below.
    edit->m_bRevealByPasswordChar = TRUE;
    edit->SetBrowseMode(CKTEdit::BrowseMode_PasswordPreview);
    PumpAppUntilIdle();
    ASSERT_EQ(edit->GetPasswordChar(), '*');
    const CPoint button = ButtonCentre();
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "released");
        marlevo::user::InjectMouseMove(CPoint(button.x, button.y));
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
        PumpAppUntilIdle();
        // A password character of 0 makes an edit show its text as typed.
        EXPECT_EQ(edit->GetPasswordChar(), 0) << "shown while held";
        // In this pass the reveal is cancelled while the button is still down. The release after
        // it puts the injected mouse button back up, and it must not leave the text revealed.
        if (cancel) edit->SendMessage(WM_CANCELMODE);
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
        PumpAppUntilIdle();
        EXPECT_EQ(edit->GetPasswordChar(), '*');
        // Takes the pointer off the button, so the second pass begins by moving onto it just as
        // the first did.
        marlevo::user::InjectMouseMove(CPoint(button.x - 100, button.y));
        PumpAppUntilIdle();
    }
}

// Both rows make IsActive false, one by disabling the window and one by read-only together with
// its option. Clicking must then neither browse nor make the button hot. The counter is not reset,
// so it must stay 0 through both.
TEST_F(EditMouseTest, AnInactiveEditRunsNothing)
{
    const struct {
        bool disabled;
        bool readOnlyLooksDisabled;
        const char* why;
    } rows[] = {
        {true, false, "disabled"},
        {false, true, "read-only with the read-only-looks-disabled option"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        edit->EnableWindow(!row.disabled);
        edit->SetReadOnly(row.readOnlyLooksDisabled);
        edit->m_bReadOnlyLooksDisabled = row.readOnlyLooksDisabled;
        EXPECT_FALSE(edit->IsActive());
        marlevo::testkit::ClickAt(ButtonCentre());
        PumpAppUntilIdle();
        EXPECT_EQ(edit->browses, 0);
        EXPECT_FALSE(edit->IsButtonHighlighted());
        // Puts all three settings back, so the next row differs from an ordinary edit only by its
        // own setting.
        edit->EnableWindow(TRUE);
        edit->SetReadOnly(FALSE);
        edit->m_bReadOnlyLooksDisabled = FALSE;
    }
    // The option is off again after the loop, so this tests read-only by itself.
    edit->SetReadOnly(TRUE);
    EXPECT_TRUE(edit->IsActive()) << "read-only alone stays active";
}

TEST_F(EditMouseTest, AltDownAndAltRightBrowseInEveryModeButThePasswordOne)
{
    const struct {
        // The count after both chords: 2 means that Alt+Down and Alt+Right each browsed once, 0
        // that neither did.
        int mode;
        int browses;
    } rows[] = {
        {CKTEdit::BrowseMode_None, 0},       {CKTEdit::BrowseMode_Default, 2}, {CKTEdit::BrowseMode_Calculator, 2},
        {CKTEdit::BrowseMode_File, 2},       {CKTEdit::BrowseMode_Folder, 2},  {CKTEdit::BrowseMode_PopupDialog, 2},
        {CKTEdit::BrowseMode_PasswordPreview, 0},
    };
    // The actions are only counted here, so no mode can open something that takes the focus or
    // waits before the next chord.
    edit->runActions = false;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode);
        edit->SetBrowseMode(row.mode);
        edit->browses = 0;
        // Key chords go to the focused window, so the focus is set again for each mode.
        edit->SetFocus();
        PumpAppUntilIdle();
        marlevo::testkit::PressChord(marlevo::testkit::kChordAlt, VK_DOWN);
        PumpAppUntilIdle();
        marlevo::testkit::PressChord(marlevo::testkit::kChordAlt, VK_RIGHT);
        PumpAppUntilIdle();
        EXPECT_EQ(edit->browses, row.browses);
    }
}

// ---------------------------------------------------------------- colours

TEST(KTEditTest, ReflectedColoursFollowTheModeAndTheOwnColours)
{
    Stage stage(96, 300, 120);
    auto edit = MakeEdit(stage, CRect(10, 10, 210, 40));
    CKTVisualManager* look = CKTVisualManager::Current();
    // The canvas only supplies a device context. The edit sets its colours on it and returns a
    // brush, and the test reads both back without drawing anything.
    marlevo::testkit::PixelCanvas canvas(4, 4);
    CDC* dc = CDC::FromHandle(canvas.dc());

    // This has to come first, while nothing has been set. A null brush means that the edit leaves
    // the answer to the system.
    EXPECT_EQ(edit->CtlColorAnswer(dc), nullptr) << "no mode and no own colours: the system's colours";

    edit->SendMessage(VIVI_ONSETCONTROLVMMODE, TRUE);
    const struct {
        bool readOnly;
        bool disabled;
        // The expected colours are read while the table is built, when the edit is still enabled
        // and editable. The disabled row therefore asks for the same colour as the editable one.
        COLORREF text;
        const char* why;
    } rows[] = {
        {false, false, look->GetEditTextColor(edit.get()), "editable: the look's edit text"},
        {true, false, globalData.clrBarText, "read-only: the bar text"},
        {false, true, look->GetEditTextColor(edit.get()), "disabled: the look's edit text"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        edit->SetReadOnly(row.readOnly);
        edit->EnableWindow(!row.disabled);
        // One call gives both results: the brush as the return value and the text colour as a
        // setting on the device context.
        const HBRUSH brush = edit->CtlColorAnswer(dc);
        EXPECT_EQ(brush, look->GetControlBackgroundBrush(edit.get()));
        EXPECT_EQ(dc->GetTextColor(), row.text);
    }
    edit->SetReadOnly(FALSE);
    edit->EnableWindow(TRUE);
    // With the mode off and the edit ordinary again, only the edit's own colours can cause the
    // answers below.
    edit->SendMessage(VIVI_ONSETCONTROLVMMODE, FALSE);

    CKTEditCustomColors colors;
    // Only the text colour is set, and the background keeps its default. The answer must still not
    // be null, because a null one would drop the text colour too.
    colors.clrText = RGB(0x10, 0x20, 0x30);
    edit->SetCustomColors(colors);
    EXPECT_NE(edit->CtlColorAnswer(dc), nullptr) << "an own text colour alone asks for an answer";
    EXPECT_EQ(dc->GetTextColor(), colors.clrText);
    colors.clrBackground = RGB(0x20, 0x20, 0x40);
    edit->SetCustomColors(colors);
    const HBRUSH own = edit->CtlColorAnswer(dc);
    LOGBRUSH info{};
    // Reads the brush's contents, since the test has no handle of its own to compare with, only
    // the colour it should be made of.
    ASSERT_NE(::GetObject(own, sizeof info, &info), 0);
    EXPECT_EQ(info.lbColor, colors.clrBackground);
    // The brush fills the empty area, while the text cells are filled with the context's
    // background colour. If the two differed, patches would show behind the letters.
    EXPECT_EQ(dc->GetBkColor(), colors.clrBackground);
}

}  // namespace

namespace {

// ---------------------------------------------------------------- pictures

constexpr int kEditTextTolerance = 16;  // antialiased text; frames, fills and images are exact

// One edit of the group picture: its text, place, style and options. The coordinates are scaled to
// the stage's DPI when the edit is made.
struct EditPose {
    const char* text;
    int left, top, right, bottom;  // at 96 DPI
    DWORD style;
    int mode;
    bool disabled;
    bool ownColours;
    int alignment;
};

// Builds the group both kinds of picture test share, so the golden image and the print comparison
// cover the same modes, styles and states. The caller holds the edits, which must live until the
// picture has been taken.
std::vector<std::unique_ptr<BrowsingEdit>> PoseEdits(Stage& stage)
{
    const EditPose poses[] = {
        {"Plain", 8, 8, 148, 30, ES_AUTOHSCROLL, CKTEdit::BrowseMode_None, false, false, 0},
        {"Browse", 156, 8, 296, 30, ES_AUTOHSCROLL, CKTEdit::BrowseMode_Default, false, false, 0},
        {"C:\\streams\\in.ts", 8, 38, 148, 60, ES_AUTOHSCROLL, CKTEdit::BrowseMode_File, false, false, 0},
        {"secret", 156, 38, 296, 60, ES_AUTOHSCROLL | ES_PASSWORD, CKTEdit::BrowseMode_PasswordPreview, false, false, 0},
        {"Disabled", 8, 68, 148, 90, ES_AUTOHSCROLL, CKTEdit::BrowseMode_Folder, true, false, 0},
        {"Own colours", 156, 68, 296, 90, ES_AUTOHSCROLL, CKTEdit::BrowseMode_Default, false, true, 0},
        {"Centred", 8, 98, 148, 130, ES_AUTOHSCROLL, CKTEdit::BrowseMode_Default, false, false, CKTEdit::kAlignCentre},
        {"Several\r\nlines", 156, 98, 296, 150, ES_MULTILINE, CKTEdit::BrowseMode_Default, false, false, 0},
    };
    // Holds pointers, so the edits stay where they are when the vector grows, and the reference
    // taken in the loop refers to the edit, not to the vector's slot.
    std::vector<std::unique_ptr<BrowsingEdit>> made;
    for (const EditPose& pose : poses) {
        made.push_back(MakeEdit(stage, stage.ScaledRect(pose.left, pose.top, pose.right, pose.bottom), pose.style));
        BrowsingEdit& edit = *made.back();
        edit.SendMessage(VIVI_ONSETCONTROLVMMODE, TRUE);
        edit.SetWindowText(pose.text);
        // The default button is turned on by its own call. The other modes, None among them, go
        // through SetBrowseMode.
        if (pose.mode == CKTEdit::BrowseMode_Default) edit.EnableBrowseButton();
        else edit.SetBrowseMode(pose.mode);
        edit.SetVerticalAlignment(pose.alignment);
        if (pose.ownColours) {
            CKTEditCustomColors colors;
            colors.clrBackground = RGB(0x20, 0x28, 0x40);
            colors.clrText = RGB(0xF0, 0xF0, 0xF0);
            colors.clrBorder = RGB(0xC0, 0x40, 0x40);
            edit.SetCustomColors(colors, FALSE);
        }
        // Disabled last, after the text, mode and colours are in place. The tests then redraw the
        // whole stage, so what each step painted on the way does not matter.
        if (pose.disabled) edit.EnableWindow(FALSE);
    }
    return made;
}

TEST(KTEditPictureTest, EditsInTheBaseLook)
{
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        Stage stage(dpi, 304, 158);
        auto edits = PoseEdits(stage);
        // RDW_FRAME is needed because the borders and buttons lie in the non-client area, and
        // RDW_ALLCHILDREN to reach the edits. RDW_UPDATENOW paints before the call returns, so the
        // capture that follows sees the finished picture.
        stage.Parent().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        auto screen = controls_test::ScreenOf(stage.Parent());
        // Each DPI has its own golden picture, as the sizes and the text differ.
        const std::string name = dpi == 96 ? "edit_boxes" : "edit_boxes_144";
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*screen, controls_test::Golden(name), kEditTextTolerance, name));
        for (auto& edit : edits) edit->DestroyWindow();
    }
}

// Compares each edit's printed image with its screen image, frame and button included. It needs no
// golden file and allows no tolerance, because both pictures come from the same edit in the same
// state.
TEST(KTEditPictureTest, PrintingTheFrameShowsWhatTheScreenShows)
{
    Stage stage(96, 304, 158);
    auto edits = PoseEdits(stage);
    stage.Parent().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    for (auto& edit : edits) {
        CString text;
        edit->GetWindowText(text);
        SCOPED_TRACE(text.GetString());
        auto screen = controls_test::ScreenOf(*edit);
        auto printed = controls_test::PrintOf(*edit);
        EXPECT_EQ(controls_test::DifferingPixels(*printed, *screen), 0);
    }
}

TEST(KTEditPictureTest, AWideImageWidensTheButton)
{
    Stage stage(96, 304, 158);
    auto edit = MakeEdit(stage, CRect(10, 10, 210, 40));
    edit->EnableBrowseButton();
    // The standard button is 20 pixels wide at 96 DPI. The width grows only when the image and its
    // 8 pixels need more: 16 + 8 = 24, 20 + 8 = 28.
    EXPECT_EQ(edit->GetBrowseButtonWidth(), 20);
    edit->SetBrowseMode(CKTEdit::BrowseMode_File);
    EXPECT_EQ(edit->GetBrowseButtonWidth(), 24) << "the built-in 16-pixel images and 8 beside them";
    EXPECT_EQ(edit->GetBrowseImages().GetCount(), 4);
    edit->UseButtonImage(20, 16);
    EXPECT_EQ(edit->GetBrowseButtonWidth(), 28) << "a 20-pixel image and 8 beside it";
    PumpAppUntilIdle();
    // The width is known at once, but the rectangle comes from the window's layout, so it is read
    // after pumping.
    EXPECT_EQ(edit->GetButtonRect().Width(), 28);
}

}  // namespace

namespace {

// ---------------------------------------------------------------- context menu

// The application's workspace: shows its own edit menu when asked to.
class MenuWorkspace : public CKTWorkspace {
public:
    // The answer given to the edit. TRUE tells it that the application has dealt with the menu. No
    // real menu is opened, so nothing waits for a choice.
    BOOL shows = TRUE;
    int asked = 0;
    bool editWasInMenu = false;
    BOOL OnEditContextMenu(CWnd* edit, const CPoint&) override
    {
        ++asked;
        // The edit's flag has to be read during this call, because the edit clears it again when
        // the call is over.
        editWasInMenu = static_cast<CKTEdit*>(edit)->IsInContextMenu() != FALSE;
        return shows;
    }
};

TEST(KTEditTest, TheContextMenuIsOfferedToTheApplicationFirst)
{
    Stage stage(96, 300, 120);
    auto edit = MakeEdit(stage, CRect(10, 10, 210, 40));
    edit->EnableBrowseButton();
    // Creating the workspace is all that is done for the edit to find it, so it must exist before
    // the message is sent.
    MenuWorkspace workspace;
    edit->SendMessage(WM_CONTEXTMENU, WPARAM(edit->GetSafeHwnd()), MAKELPARAM(50, 20));
    EXPECT_EQ(workspace.asked, 1);
    EXPECT_TRUE(workspace.editWasInMenu) << "the edit knows a menu is up while it is shown";
    EXPECT_FALSE(edit->IsInContextMenu());
    edit->DestroyWindow();
}

}  // namespace

namespace {

// ---------------------------------------------------------------- button images

// An edit that shows the images its button draws.
class ImageEdit : public BrowsingEdit {
public:
    // Opens the recoloured copies to the test. The edit fills them while recolouring is on and
    // empties them when it is turned off.
    const CKTToolBarImages& Tinted() const { return m_ImageBrowseRecolored; }
};

// The average brightness (0-255) of the image's opaque pixels drawn on magenta.
int GlyphBrightness(const CKTToolBarImages& images, int index)
{
    const CSize size = images.GetImageSize();
    marlevo::testkit::PixelCanvas canvas(size.cx, -size.cy, 0xFFFF00FFu);
    images.DrawInRect(canvas.dc(), CRect(CPoint(0, 0), size), index, CKTToolBarImages::kNear, CKTToolBarImages::kNear);
    long sum = 0;
    int count = 0;
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
            const uint32_t rgb = canvas.rgb(x, y);
            if (rgb == 0x00FF00FFu) continue;
            sum += ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF);
            ++count;
        }
    }
    return count > 0 ? int(sum / (3 * count)) : -1;
}

TEST(KTEditTest, RecolouredGlyphsContrastWithTheBackground)
{
    Stage stage(96, 300, 120);
    const struct {
        COLORREF background;
        bool light;
        const char* why;
    } rows[] = {
        {RGB(0x18, 0x18, 0x30), true, "a dark background: inverted, light glyphs"},
        {RGB(0xF8, 0xF8, 0xE8), false, "a light background: dark glyphs"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // Made directly rather than by MakeEdit, which creates a BrowsingEdit and so has no
        // Tinted.
        auto edit = std::make_unique<ImageEdit>();
        ASSERT_TRUE(edit->CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 40),
                                   &stage.Parent(), 100));
        edit->SetBrowseMode(CKTEdit::BrowseMode_File);
        CKTEditCustomColors colors;
        colors.clrBackground = row.background;
        edit->SetCustomColors(colors, FALSE);
        // Turned on last, when the mode has supplied the images and the background colour that
        // decides between light and dark glyphs is set.
        edit->EnableBrowseImageRecolor(TRUE);
        // One recoloured copy for each of the four built-in images. The one measured next is index
        // 1, the file image.
        ASSERT_EQ(edit->Tinted().GetCount(), 4);
        const int brightness = GlyphBrightness(edit->Tinted(), 1);
        // Without this check an empty image's -1 would pass as a dark glyph in the second row.
        ASSERT_GE(brightness, 0) << "the glyph has pixels";
        // 128 is the middle of the 0-255 range, so the glyph only has to fall on the side away
        // from its background.
        if (row.light) EXPECT_GT(brightness, 128);
        else EXPECT_LT(brightness, 128);
        edit->EnableBrowseImageRecolor(FALSE);
        EXPECT_EQ(edit->Tinted().GetCount(), 0) << "recolouring off drops the copies";
        edit->DestroyWindow();
    }
}

TEST(KTEditTest, BuiltInImagesFollowTheScreensDepth)
{
    Stage stage(96, 300, 120);
    // The depth is a global that the whole toolkit reads, so it is kept here and put back after
    // the loop.
    const int depth = globalData.nBitsPerPixel;
    for (int bits : {32, 8}) {
        SCOPED_TRACE(bits);
        // Set before the edit is made and given its mode, since the choice between the two image
        // strips depends on the depth at the time they are loaded.
        globalData.nBitsPerPixel = bits;
        auto edit = MakeEdit(stage, CRect(10, 10, 210, 40));
        edit->SetBrowseMode(CKTEdit::BrowseMode_Folder);
        EXPECT_EQ(edit->GetBrowseImages().GetCount(), 4) << "folder, file, calculator, password";
        EXPECT_EQ(edit->GetBrowseImages().GetImageSize(), CSize(16, 15));
        CKTToolBarImages expected;
        expected.SetImageSize(CSize(16, 15));
        // The same magenta that GlyphBrightness draws on and skips, so transparent pixels do not
        // count.
        expected.SetTransparentColor(RGB(0xFF, 0x00, 0xFF));
        // The expected strip is loaded separately by the same rule: 32 bits is above 15 and takes
        // 17049, 8 bits takes 17032.
        ASSERT_TRUE(expected.LoadById(bits > 15 ? 17049 : 17032, KTGetResourceModule()));
        // The brightness of the first image serves as a short fingerprint of which strip was
        // loaded.
        EXPECT_EQ(GlyphBrightness(edit->GetBrowseImages(), 0), GlyphBrightness(expected, 0));
        edit->DestroyWindow();
    }
    globalData.nBitsPerPixel = depth;
}

}  // namespace

namespace {

TEST(KTEditTest, TheButtonCarriesItsTooltipOverItsRectangle)
{
    Stage stage(96, 300, 120);
    auto edit = MakeEdit(stage, CRect(10, 10, 210, 40));
    // The texts are plain fields, filled before the mode is set so that the layout which follows
    // already finds them and adds the tool.
    edit->m_strButtonTooltip = "Browse for a folder";
    edit->m_strButtonTooltipDescription = "The log files go there";
    edit->SetBrowseMode(CKTEdit::BrowseMode_Folder);
    PumpAppUntilIdle();
    CToolTipCtrl* tip = edit->GetToolTip();
    ASSERT_NE(tip, nullptr);
    TOOLINFOA info{};
    info.cbSize = sizeof info;
    // The button's tool has the id 2, and the same id is used in the text request below. The call
    // also fills in the rectangle, in the edit's client coordinates.
    ASSERT_TRUE(tip->GetToolInfo(info, edit.get(), 2));
    EXPECT_EQ(CRect(info.rect), edit->GetButtonRect());

    NMTTDISPINFOA request{};
    // Plays the tooltip's own request for its text: the header names the tooltip window and the
    // tool, and the edit answers by setting lpszText.
    request.hdr.hwndFrom = tip->GetSafeHwnd();
    request.hdr.idFrom = 2;
    request.hdr.code = TTN_NEEDTEXTA;
    edit->SendMessage(WM_NOTIFY, 2, LPARAM(&request));
    ASSERT_NE(request.lpszText, nullptr);
    // The text holds the title alone. The description is not appended to it.
    EXPECT_STREQ(request.lpszText, "Browse for a folder");

    edit->m_strButtonTooltip.Empty();
    // Emptying the field changes nothing by itself. The layout pass is what notices the missing
    // text and removes the tool.
    edit->OnChangeLayout();
    EXPECT_FALSE(tip->GetToolInfo(info, edit.get(), 2)) << "no text, no tool";
    edit->DestroyWindow();
    EXPECT_EQ(edit->GetToolTip(), nullptr) << "the tooltip goes with the window";
}

}  // namespace

namespace {

// An edit that counts its client paints.
class PaintCountingEdit : public CKTEdit {
public:
    int paints = 0;

protected:
    // Counts each WM_PAINT before the edit handles it. Drawing done without that message is not
    // counted.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT) ++paints;
        return CKTEdit::WindowProc(message, wParam, lParam);
    }
};

TEST(KTEditTest, OnGlassASelectionRepaintsTheWholeControl)
{
    Stage stage(96, 300, 120);
    for (BOOL glass : {FALSE, TRUE}) {
        SCOPED_TRACE(glass);
        PaintCountingEdit edit;
        ASSERT_TRUE(edit.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "Monitor", WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 40),
                                  &stage.Parent(), 100));
        edit.SendMessage(VIVI_ONSETCONTROLAERO, glass);
        PumpAppUntilIdle();
        // Drops the paints caused by creating the window and switching glass, so that only those
        // from the selection count.
        edit.paints = 0;
        edit.SetSel(0, 3);
        // There is no pumping after SetSel, so on glass the repaint has to happen inside the call.
        // Without glass the selection must cause no WM_PAINT at all.
        EXPECT_EQ(edit.paints > 0, glass != FALSE);
        edit.DestroyWindow();
    }
}

}  // namespace

// The browse button's label takes the glyph colour the look gives back: in
// the XP look a pressed flat button draws "..." in the window colour on its
// highlight; a button that is not flat keeps the base face and the button
// text colour. The dots are smoothed, so their strongest pixel is compared
// with the colour, within 48 levels per channel.
TEST(KTEditTest, TheLabelTakesTheGlyphColourTheLookGivesBack)
{
    // The canvas holds red in the high byte and a COLORREF holds it in the low one, so the
    // channels are taken apart before they are compared. For a colour channel of 255 a smoothed
    // pixel passes from 207 up.
    const auto near = [](uint32_t rgb, COLORREF color) {
        const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
        return std::abs(r - int(GetRValue(color))) <= 48 && std::abs(g - int(GetGValue(color))) <= 48 &&
               std::abs(b - int(GetBValue(color))) <= 48;
    };
    // The look is shared by the whole process, so the default is put back by the nullptr call at
    // the end.
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerXP));
    for (BOOL flat : {TRUE, FALSE}) {
        SCOPED_TRACE(flat ? "flat" : "not flat");
        // The edit is never created as a window. Its settings are enough to draw the button
        // straight onto the canvas.
        CKTEdit edit;
        edit.m_bFlatButton = flat;
        edit.EnableBrowseButton(TRUE, "...");
        marlevo::testkit::PixelCanvas canvas(40, 24, 0xFF123456u);
        CDC dc;
        dc.Attach(canvas.dc());
        edit.DrawBrowseButton(&dc, CRect(0, 0, 40, 24), TRUE, FALSE);
        // The canvas owns the device context. A CDC deletes the one it still holds when it is
        // destroyed, so it has to let go of this one first.
        dc.Detach();
        // The lightest pixel of a flat button, the darkest of the other.
        uint32_t strongest = canvas.rgb(20, 20);
        const auto sum = [](uint32_t rgb) { return int(rgb >> 16 & 0xFF) + int(rgb >> 8 & 0xFF) + int(rgb & 0xFF); };
        // Looks at all 40 by 24 pixels for the extreme sum of the three channels. The flat
        // button's light dots on the highlight give the largest sum, the other button's dark dots
        // on its face the smallest.
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 40; ++x)
                if (flat ? sum(canvas.rgb(x, y)) > sum(strongest) : sum(canvas.rgb(x, y)) < sum(strongest))
                    strongest = canvas.rgb(x, y);
        EXPECT_TRUE(near(strongest, flat ? globalData.clrWindow : globalData.clrBtnText)) << std::hex << strongest;
    }
    CKTVisualManager::SetDefaultManager(nullptr);
}
