// Painting the date-time control: colours by state, the focus highlight,
// the drop button through the look (or the base look in classic and
// high-contrast drawing), the unchecked text, a narrow window, pictures in
// two looks, two locales and two DPIs and in the 2012 studio look's three
// styles, and the accessibility answers.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>
#include <vector>

#include "DateTimeFixture.h"
#include "tests/toolkit/controls/ControlsTestSupport.h"
#include "platform/a11y/Accessible.h"
#include "platform/com/Variant.h"
#include "platform/testkit/AppSpy.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"
#include "toolkit/toolbars/KTToolBar.h"


namespace kt_datetime_paint_test {

using namespace datetimetest;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PumpAppUntilIdle;

// Records what the control asks the look to draw.
class RecordingLook : public CKTVisualManager {
public:
    // Holds the two flags the tests compare; the hot flag and the rectangle are passed on by the
    // override but not kept.
    struct Button {
        BOOL disabled;
        BOOL pressed;
    };
    // Grows with each recorded call and is emptied only by the test, which clears it after setup
    // so that painting done while creating and enabling the control does not count.
    std::vector<Button> buttons;
    // Records first and then calls the base class, so the button is still painted as usual and the
    // recording does not change the picture.
    void DrawDateTimeDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot, CWnd* window) override
    {
        buttons.push_back({disabled, pressed});
        CKTVisualManager::DrawDateTimeDropButton(dc, rect, disabled, pressed, hot, window);
    }
};

using LookScope = controls_test::SkinnedLookScope;

// Pixels of exactly the colour inside a rectangle of the picture.
int CountColour(const PixelCanvas& canvas, const CRect& rect, COLORREF colour)
{
    // A COLORREF keeps red in its low byte, while the canvas reports red in the high one, so the
    // bytes are swapped before comparing. RGB(0x33, 0x99, 0xFF) is 0xFF9933 as a COLORREF and
    // becomes 0x3399FF here.
    const uint32_t rgb = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    int count = 0;
    // Both loops are clipped to the picture, so a rectangle partly or wholly outside it just
    // counts fewer pixels or none. The height is taken without its sign because canvases here are
    // also made with a negative one.
    for (int y = std::max(0, static_cast<int>(rect.top)); y < rect.bottom && y < std::abs(canvas.height()); ++y)
        for (int x = std::max(0, static_cast<int>(rect.left)); x < rect.right && x < canvas.width(); ++x)
            count += canvas.rgb(x, y) == rgb ? 1 : 0;
    return count;
}

// The parts area in the printed picture (window coordinates).
CRect PartsInPicture(CKTDateTimeCtrl& control)
{
    // The parts rectangle is in client coordinates, but the picture starts at the window's outer
    // corner. The shift is the distance between the two origins on screen: a window at 100 whose
    // client area starts at 102 moves the rectangle by 2.
    CRect parts = control.GetPartsRect();
    CRect window, client;
    control.GetWindowRect(window);
    control.GetClientRect(client);
    control.ClientToScreen(client);
    parts.OffsetRect(client.left - window.left, client.top - window.top);
    return parts;
}

// A new stage and control are built for each row, so no focus, check or read-only state carries
// over from the row before.
TEST(KTDateTimeCtrlPaintTest, ColoursFollowTheState)
{
    struct Row {
        const char* name;
        bool enabled;
        bool checked;
        bool focused;
        bool readOnly;
        COLORREF background;
        bool greyText;
        bool highlight;
    };
    // Has to come before the table, because the rows copy their background colours out of
    // globalData when the array is initialised.
    KTRebuildGlobalDataForTest();
    const Row rows[] = {
        {"enabled", true, true, false, false, globalData.clrWindow, false, false},
        {"disabled", false, true, false, false, globalData.clrBtnFace, true, false},
        {"unchecked", true, false, false, false, globalData.clrWindow, true, false},
        {"focused", true, true, true, false, globalData.clrWindow, false, true},
        {"read-only focused", true, true, true, true, globalData.clrWindow, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Stage stage(96, Locale::kGerman);
        auto* control = new CKTDateTimeCtrl;
        control->SetVisualManagerStyle(FALSE);
        stage.Create(control);
        // The order of the steps matters. ToggleCheck flips the state, so it relies on the control
        // being checked once it has a date, and disabling comes last because Windows gives no
        // keyboard focus to a disabled window.
        control->SetDate(Local(2024, 3, 15, 14, 5, 0));
        if (row.readOnly) control->SetReadOnly(TRUE);
        if (!row.checked) control->ToggleCheck();
        if (row.focused) control->SetFocus();
        control->EnableWindow(row.enabled);
        const auto picture = stage.Picture();
        const CRect parts = PartsInPicture(*control);
        // The bottom left pixel of the parts area serves as the background sample. The rectangle's
        // bottom is exclusive, hence the minus one.
        const COLORREF corner = picture->rgb(parts.left, parts.bottom - 1);
        SCOPED_TRACE(::testing::Message() << "parts " << parts.left << "," << parts.top << "," << parts.right << ","
                                          << parts.bottom << " picture " << picture->width());
        EXPECT_EQ((GetRValue(row.background) << 16 | GetGValue(row.background) << 8 | GetBValue(row.background)),
                  corner);
        // The limits of 10 and 20 pixels separate real text or a filled highlight from a few stray
        // matches. Smoothed glyph edges have mixed colours and do not count, since the match is
        // exact. Grey and normal text exclude each other in these rows.
        EXPECT_EQ(row.greyText, CountColour(*picture, parts, globalData.clrGrayText) > 10);
        EXPECT_EQ(!row.greyText, CountColour(*picture, parts, globalData.clrWindowText) > 10);
        EXPECT_EQ(row.highlight, CountColour(*picture, parts, globalData.clrHilite) > 20);
    }
}

// Compares the look's recorded calls under four settings. High contrast wins over the control's
// own setting, so that row expects no call although look drawing is on; a disabled control still
// asks the look, with the disabled flag set.
TEST(KTDateTimeCtrlPaintTest, DropButtonThroughTheLookOrTheBaseLook)
{
    struct Row {
        const char* name;
        BOOL lookDrawing;
        BOOL highContrast;
        BOOL enabled;
        bool lookAsked;
    };
    const Row rows[] = {
        {"look drawing", TRUE, FALSE, TRUE, true},
        {"classic", FALSE, FALSE, TRUE, false},
        {"high contrast", TRUE, TRUE, TRUE, false},
        {"disabled", TRUE, FALSE, FALSE, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Stage stage(96, Locale::kGerman);
        // The previous look is removed before the recording one is made. Nothing hands the new
        // object over, so constructing it is what makes it the current look.
        CKTVisualManager::DestroyCurrent();
        auto* look = new RecordingLook;
        // This flag is shared by the whole process, so it is set before the control exists and put
        // back at the end of the loop body; otherwise later rows and tests would draw in high
        // contrast.
        globalData.bIsBlackHighContrast = row.highContrast;
        auto* control = new CKTDateTimeCtrl;
        control->SetVisualManagerStyle(row.lookDrawing);
        stage.Create(control);
        control->EnableWindow(row.enabled);
        PumpAppUntilIdle();
        // Pending paints are pumped out first and their records dropped. RDW_UPDATENOW then paints
        // inside the call, so the records are complete when RedrawWindow returns.
        look->buttons.clear();
        control->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_EQ(row.lookAsked, !look->buttons.empty());
        for (const RecordingLook::Button& button : look->buttons) {
            // The BOOL is turned into a bool before comparing, so any nonzero value counts as
            // disabled. In the rows that expect no call the loop has nothing to check.
            EXPECT_EQ(!row.enabled, button.disabled != FALSE);
            EXPECT_FALSE(button.pressed);
        }
        globalData.bIsBlackHighContrast = FALSE;
        CKTVisualManager::DestroyCurrent();
    }
}

TEST(KTDateTimeCtrlPaintTest, RoundedCornersAreRefusedInsideAToolbar)
{
    Stage stage(96, Locale::kGerman);
    CKTDateTimeCtrl& control = stage.Create();
    // The same message gets a different answer by parent: yes for a control placed directly on the
    // stage's window, no for one created as a child of a toolbar.
    EXPECT_TRUE(control.SendMessage(VIVI_ROUNDED_CORNERS_ALLOWED));
    CKTToolBar bar;
    ASSERT_TRUE(bar.CreateToolBar(&stage.Parent()));
    CKTDateTimeCtrl onBar;
    ASSERT_TRUE(onBar.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 22), &bar, 9));
    EXPECT_FALSE(onBar.SendMessage(VIVI_ROUNDED_CORNERS_ALLOWED));
    // The child goes before its parent, because destroying the bar first would take the control's
    // window with it.
    onBar.DestroyWindow();
    bar.DestroyWindow();
}

TEST(KTDateTimeCtrlPaintTest, AccessibleValueIsTheDisplayTextInBothLocales)
{
    for (const Locale locale : {Locale::kEnglish, Locale::kGerman}) {
        Stage stage(96, locale);
        auto* numeric = new CKTDateTimeCtrl;
        // Set before the window is created. With this format the month appears as two digits,
        // which gives the "03" in both expected texts.
        numeric->m_monthFormat = 2;
        CKTDateTimeCtrl& control = stage.Create(numeric);
        control.SetDate(Local(2024, 3, 15, 14, 5, 0));
        CWnd& window = control;
        VARIANT self;
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR value = nullptr;
        ASSERT_EQ(S_OK, window.get_accValue(self, &value));
        // The display text is a narrow string while accessibility hands out a BSTR, so the value
        // is converted before comparing. The length of -1 copies the terminating zero too. The
        // caller owns the BSTR and frees it; the buffer is used again for the name.
        char text[64] = {};
        ::WideCharToMultiByte(CP_ACP, 0, value, -1, text, sizeof text, nullptr, nullptr);
        ::SysFreeString(value);
        // The value is compared with the display text and then with a literal, so an error shared
        // by both would still show. 14:05 reads "02:05 PM" in the English locale.
        EXPECT_STREQ(control.GetDisplayText().GetString(), text);
        EXPECT_STREQ(locale == Locale::kGerman ? "15.03.2024 14:05" : "03/15/2024 02:05 PM", text);

        BSTR name = nullptr;
        ASSERT_EQ(S_OK, window.get_accName(self, &name));
        ::WideCharToMultiByte(CP_ACP, 0, name, -1, text, sizeof text, nullptr, nullptr);
        ::SysFreeString(name);
        EXPECT_STREQ("DateTimeControl", text);
        VARIANT role;
        ASSERT_EQ(S_OK, window.get_accRole(self, &role));
        EXPECT_EQ(ROLE_SYSTEM_TEXT, role.lVal);
        EXPECT_EQ(E_INVALIDARG, window.get_accRole(self, nullptr));
        VARIANT state;
        // The focus is set before the state is asked, since the focused bit is expected. The
        // comparison is for equality, so an additional state bit fails it as well.
        control.SetFocus();
        ASSERT_EQ(S_OK, window.get_accState(self, &state));
        EXPECT_EQ(static_cast<LONG>(STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED), state.lVal);
        // Child number 3 does not name the control itself, so the answer is S_FALSE rather than
        // the control's value.
        VARIANT other = self;
        other.lVal = 3;
        EXPECT_EQ(S_FALSE, window.get_accValue(other, &value));
    }
}

// A column of controls in the states the pictures show.
struct Column {
    // Owns the control objects, which have to live until the picture is taken. The tests destroy
    // the windows explicitly before the column and the stage go out of scope.
    std::vector<std::unique_ptr<CKTDateTimeCtrl>> controls;
};

// Builds seven controls below each other on the stage's parent and returns them in the order of
// the enum, so a kind can index the vector.
Column MakeColumn(Stage& stage, bool lookDrawing)
{
    Column column;
    // The value also sets the position and the control id. At 96 DPI the tops run from 4 in steps
    // of 26 to 160 and the ids from 20 to 26, so inserting a kind moves the ones after it in the
    // golden pictures.
    enum Kind { kChecked, kUnchecked, kUncheckedText, kDisabled, kFocused, kReadOnly, kNarrow };
    for (int kind = kChecked; kind <= kNarrow; ++kind) {
        auto control = std::make_unique<CKTDateTimeCtrl>();
        control->SetVisualManagerStyle(lookDrawing);
        // Switched off before creation so that the narrow control keeps its 120 units of width
        // instead of being fitted to its content.
        if (kind == kNarrow) control->m_bAutoResize = FALSE;
        const int top = stage.Scaled(4 + 26 * kind);
        const int width = kind == kNarrow ? stage.Scaled(120) : stage.Scaled(200);
        // EXPECT is used because the ASSERT macros return without a value and do not compile in a
        // function that returns something.
        EXPECT_TRUE(control->Create("", WS_CHILD | WS_VISIBLE | WS_BORDER,
                                    CRect(stage.Scaled(4), top, stage.Scaled(4) + width, top + stage.Scaled(22)),
                                    &stage.Parent(), 20 + kind));
        control->SetDate(Local(2024, 3, 15, 14, 5, 0));
        if (kind == kUnchecked || kind == kUncheckedText) control->ToggleCheck();
        if (kind == kUncheckedText) control->SetUncheckedText("No date chosen for this entry at all");
        if (kind == kDisabled) control->EnableWindow(FALSE);
        if (kind == kReadOnly) control->SetReadOnly(TRUE);
        column.controls.push_back(std::move(control));
    }
    // Done after the loop, since only one window can hold the focus and the remaining controls
    // must exist first. The part is selected once the control has the focus.
    column.controls[kFocused]->SetFocus();
    column.controls[kFocused]->SelectPart(2);
    return column;
}

TEST(KTDateTimeCtrlPaintTest, PicturesInTwoLooksTwoLocalesAndTwoDpis)
{
    struct Shot {
        const char* name;
        bool office2007;
        Locale locale;
        int dpi;
    };
    const Shot shots[] = {
        {"states_base_en_96", false, Locale::kEnglish, 96},   {"states_base_de_96", false, Locale::kGerman, 96},
        {"states_base_en_144", false, Locale::kEnglish, 144}, {"states_base_de_144", false, Locale::kGerman, 144},
        {"states_2007_en_96", true, Locale::kEnglish, 96},    {"states_2007_de_96", true, Locale::kGerman, 96},
        {"states_2007_en_144", true, Locale::kEnglish, 144},  {"states_2007_de_144", true, Locale::kGerman, 144},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        Stage stage(shot.dpi, shot.locale);
        // Declared after the stage, so at the end of each turn the look scope is left before the
        // stage is torn down.
        const LookScope look(shot.office2007);
        // The parent is sized to hold the column: at 96 DPI the last control ends at 160 + 22 =
        // 182, inside 190. SWP_NOMOVE makes the two zeros for the position irrelevant.
        stage.Parent().SetWindowPos(nullptr, 0, 0, stage.Scaled(300), stage.Scaled(190), SWP_NOMOVE | SWP_NOZORDER);
        Column column = MakeColumn(stage, true);
        PumpAppUntilIdle();
        CRect rect;
        stage.Parent().GetWindowRect(rect);
        // A negative height is the Windows convention for a bitmap whose first row is the top one.
        PixelCanvas canvas(rect.Width(), -rect.Height());
        ::PrintWindow(stage.Parent().GetSafeHwnd(), canvas.dc(), PW_RENDERFULLCONTENT);
        EXPECT_TRUE(MatchesGolden(canvas, shot.name));
        for (auto& control : column.controls) control->DestroyWindow();
    }
}

// The same column in the three styles of the 2012 studio look.
TEST(KTDateTimeCtrlPaintTest, PicturesInThe2012StudioLook)
{
    struct Shot {
        const char* name;
        CKTVisualManagerVS2012::VS2012Style style;
    };
    const Shot shots[] = {{"states_vs2012_light_en_96", CKTVisualManagerVS2012::VS2012_Light},
                          {"states_vs2012_dark_en_96", CKTVisualManagerVS2012::VS2012_Dark},
                          {"states_vs2012_blue_en_96", CKTVisualManagerVS2012::VS2012_Blue}};
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        Stage stage(96, Locale::kEnglish);
        // The style is a static member shared by all users of this look, so it is set before the
        // look is chosen and the column created.
        CKTVisualManagerVS2012::m_Style = shot.style;
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerVS2012));
        stage.Parent().SetWindowPos(nullptr, 0, 0, 300, 190, SWP_NOMOVE | SWP_NOZORDER);
        Column column = MakeColumn(stage, true);
        PumpAppUntilIdle();
        CRect rect;
        stage.Parent().GetWindowRect(rect);
        PixelCanvas canvas(rect.Width(), -rect.Height());
        ::PrintWindow(stage.Parent().GetSafeHwnd(), canvas.dc(), PW_RENDERFULLCONTENT);
        EXPECT_TRUE(MatchesGolden(canvas, shot.name));
        for (auto& control : column.controls) control->DestroyWindow();
        // Takes the studio look away again at the end of each turn, so the next stage does not
        // start under it.
        CKTVisualManager::SetDefaultManager(nullptr);
    }
    // One reset after the loop is enough because each turn sets its own style; without it the blue
    // style would stay for later tests.
    CKTVisualManagerVS2012::m_Style = CKTVisualManagerVS2012::VS2012_Light;
}

}  // namespace kt_datetime_paint_test
