/*
 * Drives the colour dialog the way a user would and checks the record it hands back, after testing
 * the conversions between RGB and hue, saturation and luminance on their own. Steps are queued on
 * a DialogScript before ChooseColorA is called; the call blocks, and the steps run from inside it
 * whenever the dialog goes idle. Results are therefore checked after the call returns, and what a
 * step sees on the way is carried out through captured variables. The fixture supplies the owner
 * window, the record and sixteen custom colours, and fails a test whose script was too short or
 * too long.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

#include <commdlg.h>
#include <windows.h>

#include "platform/commdlg/CColorDialog.h"
#include "platform/commdlg/ColourSpace.h"
#include "platform/commdlg/CommDlgRes.h"
#include "platform/testkit/InputScript.h"
#include "tests/platform/commdlg/DialogScript.h"

namespace {

using commdlgtest::Click;
using commdlgtest::Retype;
using marlevo::commdlg::BasicColours;
using marlevo::commdlg::FromHsl;
using marlevo::commdlg::Hsl;
using marlevo::commdlg::ToHsl;
using marlevo::testkit::PressKey;

struct HslCase {
    COLORREF colour;
    Hsl hsl;
};

TEST(ColourSpace, KnownColoursConvertBothWays)
{
    // All three parts run to 240, so a hue of 120 degrees is 120 * 240 / 360 = 80. A pure colour
    // lies halfway up the luminance scale, at 120, and greys have neither hue nor saturation.
    const HslCase cases[] = {
        {RGB(255, 0, 0), {0, 240, 120}},    {RGB(0, 255, 0), {80, 240, 120}},
        {RGB(0, 0, 255), {160, 240, 120}},  {RGB(255, 255, 255), {0, 0, 240}},
        {RGB(0, 0, 0), {0, 0, 0}},          {RGB(255, 255, 0), {40, 240, 120}},
        {RGB(0, 255, 255), {120, 240, 120}},
    };
    for (const HslCase& c : cases) {
        EXPECT_EQ(ToHsl(c.colour), c.hsl) << std::hex << c.colour;
        EXPECT_EQ(FromHsl(c.hsl), c.colour) << std::hex << c.colour;
    }
    // A spread of colours and greys survive the round trip within the scale's step (240 levels for 256).
    for (int v = 0; v < 256; v += 5) {
        // The three channels move at different rates, so the loop meets many hues and not one line
        // through the colours.
        const COLORREF colour = RGB(v, (v * 7) % 256, 255 - v);
        const COLORREF back = FromHsl(ToHsl(colour));
        EXPECT_LE(std::abs(int(GetRValue(back)) - int(GetRValue(colour))), 2) << v;
        EXPECT_LE(std::abs(int(GetGValue(back)) - int(GetGValue(colour))), 2) << v;
        EXPECT_LE(std::abs(int(GetBValue(back)) - int(GetBValue(colour))), 2) << v;
        const COLORREF grey = FromHsl(ToHsl(RGB(v, v, v)));
        EXPECT_LE(std::abs(int(GetRValue(grey)) - v), 1) << v;
        // Rounding may shift a grey by one level, but it must not give it a tint.
        EXPECT_EQ(GetRValue(grey), GetBValue(grey));
    }
    EXPECT_EQ(FromHsl(Hsl{500, 999, -3}), RGB(0, 0, 0)) << "out-of-range parts are clamped";
}

// Prepares a record that is valid as it stands, so a test changes just the fields it is about.
class ChooseColorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_script = std::make_unique<commdlgtest::DialogScript>();
        // An unusual colour in all sixteen slots makes any slot the dialog writes easy to tell
        // from one it left alone.
        m_custom.fill(RGB(1, 2, 3));
        m_record = CHOOSECOLORA{};
        m_record.lStructSize = sizeof m_record;
        m_record.hwndOwner = m_script->Owner();
        m_record.lpCustColors = m_custom.data();
    }
    void TearDown() override
    {
        // Both checks have to come before the reset, because they ask the script object, and
        // destroying it empties the queue.
        EXPECT_EQ(m_script->Unexpected(), 0) << "the dialog waited for more than the script gave";
        EXPECT_EQ(m_script->Left(), 0u) << "steps left over";
        m_script.reset();
    }
    // Clicks the middle of a grid cell.
    static void ClickCell(HWND dialog, int id, int index, int columns, int rows)
    {
        HWND grid = GetDlgItem(dialog, id);
        RECT client{};
        GetClientRect(grid, &client);
        // Column and row come from the index, then half a cell is added to hit the middle. Index
        // 13 in 8 columns is column 5, row 1; in a client area of 160 by 96 with 6 rows, that is x
        // = 100 + 10 and y = 16 + 8.
        POINT point{(index % columns) * client.right / columns + client.right / columns / 2,
                    (index / columns) * client.bottom / rows + client.bottom / rows / 2};
        ClientToScreen(grid, &point);
        marlevo::testkit::ClickAt(point);
    }

    std::unique_ptr<commdlgtest::DialogScript> m_script;
    std::array<COLORREF, 16> m_custom{};
    CHOOSECOLORA m_record{};
};

TEST_F(ChooseColorTest, AColourPickedFromTheGridIsTheAnswer)
{
    bool definingShown = true;
    m_script->Then([&](HWND dialog) {
        definingShown = IsWindowVisible(GetDlgItem(dialog, COLOR_RAINBOW)) != FALSE;
        ClickCell(dialog, COLOR_BOX1, 13, 8, 6);
    });
    // A step of its own, so the dialog has handled the click and gone idle before Enter closes it.
    m_script->Then([](HWND) { PressKey(VK_RETURN); });
    ASSERT_TRUE(ChooseColorA(&m_record)) << CommDlgExtendedError();
    EXPECT_FALSE(definingShown) << "the defining part waits for its button";
    EXPECT_EQ(m_record.rgbResult, BasicColours()[13]);
    EXPECT_TRUE(std::all_of(m_custom.begin(), m_custom.end(), [](COLORREF c) { return c == RGB(1, 2, 3); }));
}

TEST_F(ChooseColorTest, TheStartingColourIsSelectedAndArrowsMoveFromIt)
{
    // Index 20 is row 2, column 4 of the eight-column grid. Down adds 8 and Right adds 1, giving
    // 29, still inside the grid with no wrapping at an edge.
    const int start = 20;
    m_record.rgbResult = BasicColours()[start];
    m_record.Flags = CC_RGBINIT | CC_ANYCOLOR;
    m_script->Then([](HWND dialog) {
        SetFocus(GetDlgItem(dialog, COLOR_BOX1));
        PressKey(VK_DOWN);
        PressKey(VK_RIGHT);
    });
    m_script->Then([](HWND) { PressKey(VK_RETURN); });
    ASSERT_TRUE(ChooseColorA(&m_record));
    EXPECT_EQ(m_record.rgbResult, BasicColours()[start + 8 + 1]);
}

TEST_F(ChooseColorTest, RgbFieldsMakeTheColourAndAddToCustomWritesItBack)
{
    m_record.Flags = CC_FULLOPEN;
    // No field can show -1, so a step that failed to run cannot pass as a match.
    Hsl shown{-1, -1, -1};
    bool definingShown = false;
    m_script->Then([&](HWND dialog) {
        definingShown = IsWindowVisible(GetDlgItem(dialog, COLOR_RAINBOW)) && IsWindowVisible(GetDlgItem(dialog, COLOR_LUMSCROLL)) &&
                        IsWindowVisible(GetDlgItem(dialog, COLOR_RED));
        Retype(dialog, COLOR_RED, "10");
    });
    m_script->Then([](HWND dialog) { Retype(dialog, COLOR_GREEN, "200"); });
    m_script->Then([](HWND dialog) { Retype(dialog, COLOR_BLUE, "30"); });
    // Reads the other three fields one idle period after the last edit, when they have followed
    // it. The two clicks on add fill slots 0 and 1 in turn, and slot 2 keeps its old colour.
    m_script->Then([&](HWND dialog) {
        BOOL ok = FALSE;
        shown = Hsl{int(GetDlgItemInt(dialog, COLOR_HUE, &ok, FALSE)), int(GetDlgItemInt(dialog, COLOR_SAT, &ok, FALSE)),
                    int(GetDlgItemInt(dialog, COLOR_LUM, &ok, FALSE))};
        Click(dialog, COLOR_ADD);
        Click(dialog, COLOR_ADD);
        PressKey(VK_RETURN);
    });
    ASSERT_TRUE(ChooseColorA(&m_record)) << CommDlgExtendedError();
    EXPECT_TRUE(definingShown);
    EXPECT_EQ(m_record.rgbResult, RGB(10, 200, 30));
    EXPECT_EQ(shown, ToHsl(RGB(10, 200, 30))) << "the other fields follow";
    EXPECT_EQ(m_custom[0], RGB(10, 200, 30));
    EXPECT_EQ(m_custom[1], RGB(10, 200, 30));
    EXPECT_EQ(m_custom[2], RGB(1, 2, 3));
}

TEST_F(ChooseColorTest, LuminanceTypedKeepsHueAndSaturation)
{
    m_record.Flags = CC_FULLOPEN | CC_RGBINIT;
    m_record.rgbResult = RGB(255, 0, 0);
    // Red is hue 0, saturation 240, luminance 120. Halving the luminance must darken it without
    // touching the other two.
    m_script->Then([](HWND dialog) { Retype(dialog, COLOR_LUM, "60"); });
    m_script->Then([](HWND) { PressKey(VK_RETURN); });
    ASSERT_TRUE(ChooseColorA(&m_record));
    EXPECT_EQ(m_record.rgbResult, FromHsl(Hsl{0, 240, 60}));
}

TEST_F(ChooseColorTest, TheSpectrumGivesHueAndSaturationAtTheLuminanceChosen)
{
    m_record.Flags = CC_FULLOPEN | CC_RGBINIT;
    m_record.rgbResult = RGB(128, 128, 128);  // luminance 120
    m_script->Then([](HWND dialog) {
        HWND spectrum = GetDlgItem(dialog, COLOR_RAINBOW);
        RECT client{};
        GetClientRect(spectrum, &client);
        // Hue runs from 0 to 240 across the control, so the middle is about 120. Saturation is
        // highest in the top row.
        POINT point{client.right / 2, 0};  // the middle hue, fully saturated
        ClientToScreen(spectrum, &point);
        marlevo::testkit::ClickAt(point);
    });
    m_script->Then([](HWND) { PressKey(VK_RETURN); });
    ASSERT_TRUE(ChooseColorA(&m_record));
    const Hsl chosen = ToHsl(m_record.rgbResult);
    // A pixel position and the trip through whole RGB values both round, so the parts are compared
    // with some slack.
    EXPECT_NEAR(chosen.hue, 120, 3);
    EXPECT_GE(chosen.saturation, 235);
    EXPECT_NEAR(chosen.luminance, 120, 1);
}

TEST_F(ChooseColorTest, TheDefineButtonOpensThePartUnlessPrevented)
{
    // The defaults are the opposite of what the first run expects, so a step that never ran makes
    // its checks fail.
    struct Seen {
        bool before = true;
        bool after = false;
        bool buttonEnabled = false;
    } seen, prevented;
    m_script->Then([&](HWND dialog) {
        seen.before = IsWindowVisible(GetDlgItem(dialog, COLOR_RED));
        seen.buttonEnabled = IsWindowEnabled(GetDlgItem(dialog, COLOR_MIX));
        Click(dialog, COLOR_MIX);
        seen.after = IsWindowVisible(GetDlgItem(dialog, COLOR_RED));
        PressKey(VK_ESCAPE);
    });
    EXPECT_FALSE(ChooseColorA(&m_record));
    // A cancelled dialog also returns FALSE; the zero code is what tells it from an error.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // With both flags given, the one that prevents wins: the part stays closed and the button is
    // disabled.
    m_record.Flags = CC_PREVENTFULLOPEN | CC_FULLOPEN;
    m_script->Then([&](HWND dialog) {
        prevented.before = IsWindowVisible(GetDlgItem(dialog, COLOR_RED));
        prevented.buttonEnabled = IsWindowEnabled(GetDlgItem(dialog, COLOR_MIX));
        PressKey(VK_ESCAPE);
    });
    EXPECT_FALSE(ChooseColorA(&m_record));
    EXPECT_FALSE(seen.before);
    EXPECT_TRUE(seen.buttonEnabled);
    EXPECT_TRUE(seen.after);
    EXPECT_FALSE(prevented.before);
    EXPECT_FALSE(prevented.buttonEnabled);
}

TEST_F(ChooseColorTest, CancelWritesNothingBack)
{
    m_record.Flags = CC_FULLOPEN | CC_RGBINIT;
    m_record.rgbResult = RGB(9, 9, 9);
    m_script->Then([](HWND dialog) { Retype(dialog, COLOR_RED, "99"); });
    m_script->Then([](HWND dialog) {
        // The added colour stays inside the dialog until it is accepted, so after Escape the
        // caller's array still has its old first slot.
        Click(dialog, COLOR_ADD);
        PressKey(VK_ESCAPE);
    });
    EXPECT_FALSE(ChooseColorA(&m_record));
    EXPECT_EQ(m_record.rgbResult, RGB(9, 9, 9));
    EXPECT_EQ(m_custom[0], RGB(1, 2, 3));
}

TEST_F(ChooseColorTest, BadRecordsFailWithTheirCodes)
{
    EXPECT_FALSE(ChooseColorA(nullptr));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));
    // Each bad record starts again from the valid one, so one fault at a time decides the code. No
    // steps are queued: a dialog that opened anyway would be counted as unexpected in TearDown.
    CHOOSECOLORA bad = m_record;
    bad.lStructSize = 8;
    EXPECT_FALSE(ChooseColorA(&bad));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));
    bad = m_record;
    bad.lpCustColors = nullptr;
    EXPECT_FALSE(ChooseColorA(&bad));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_INITIALIZATION));
}

TEST_F(ChooseColorTest, TheClassLibrarysDialogSharesItsCustomColours)
{
    CWnd owner;
    owner.Attach(m_script->Owner());
    CColorDialog dialog(RGB(0, 0, 255), CC_FULLOPEN, &owner);
    m_script->Then([](HWND dialog) { Retype(dialog, COLOR_GREEN, "64"); });
    m_script->Then([](HWND dialog) {
        Click(dialog, COLOR_ADD);
        PressKey(VK_RETURN);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The window belongs to the script. Without this, the CWnd destructor would destroy it while
    // the script still holds its handle.
    owner.Detach();
    EXPECT_EQ(dialog.GetColor(), RGB(0, 64, 255));
    EXPECT_EQ(CColorDialog::GetSavedCustomColors()[0], RGB(0, 64, 255));
    CColorDialog later;
    // Equal pointers show that dialogs share one saved array, so a colour added in one appears in
    // the next.
    EXPECT_EQ(later.m_cc.lpCustColors, CColorDialog::GetSavedCustomColors());
    EXPECT_EQ(later.m_cc.Flags & CC_RGBINIT, 0u) << "black needs no selection";
}

}  // namespace
