// The 2012 studio look's toolbar combo boxes and edit boxes as tables: the
// drop button (separate or not, by state, the dark style's missing growth,
// no button given), borders, the field per style, the edit colours of a
// disabled and an enabled button, the items of a combo's list and the closed
// combo's own text; Blue and the colour modes' fallbacks.
#include <gtest/gtest.h>

#include <memory>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/RecordingCanvas.h"

#include "Studio2012LookTest.h"
#include "ThemeTestSupport.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"
#include "toolkit/toolbars/KTComboEdit.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarComboBoxButton.h"
#include "toolkit/toolbars/KTToolbarEditBoxButton.h"

namespace kt_visual_manager_vs2012_combo_test {

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::RecordingCanvas;
using themetest::BrushColorOf;
using themetest::ColorAt;
using themetest::DcOf;
using Look = CKTVisualManagerVS2012;

namespace {

constexpr COLORREF kDefaultAccent = themetest::kStudio2012Accent;
constexpr COLORREF kLightAccent = RGB(255, 255, 0);
// The same magenta as kBackColor below, here as the 32-bit value the canvas is filled with and
// there as the COLORREF that ColorAt returns. A pixel that still reads kBackColor after a draw was
// not painted, which is how the tests check that a border is hollow or that a button did not grow.
constexpr uint32_t kBack = 0xFFFF00FFu;
constexpr COLORREF kBackColor = RGB(255, 0, 255);
constexpr UINT kCommand = 0x8310;
constexpr DWORD kEditable = 0x2;  // CBS_DROPDOWN
constexpr DWORD kList = 0x3;      // CBS_DROPDOWNLIST
// Covers x 10 to 25 and y 5 to 24, since the right and bottom edges of a rectangle are exclusive.
// It sits well inside the 40 by 30 canvas, so the pixel above it and the one to its right can be
// read when growth is checked.
const CRect kDrop(10, 5, 26, 25);

// A toolbar in a frame holding one combo box button.
struct ComboBar {
    // A raw pointer without a matching delete: a CFrameWnd deletes itself once its window is
    // destroyed, which the destructor below brings about. Putting the frame on the stack or
    // deleting it here would free it twice.
    CFrameWnd* frame = new CFrameWnd;
    CKTToolBar bar;
    CKTToolbarComboBoxButton* button = nullptr;
    explicit ComboBar(DWORD kind = kEditable)
    {
        EXPECT_TRUE(frame->Create(nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 60)));
        EXPECT_TRUE(bar.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE810));
        button = new CKTToolbarComboBoxButton(kCommand, -1, kind, 120);
        button->AddItem("Alpha", 0);
        // The bar is sized and laid out after the insertion, and the button is then read back by
        // index, so the tests work on the object the toolbar holds at position 0 and on a combo
        // that has been through a layout.
        bar.InsertButtonObject(button);
        bar.MoveWindow(0, 0, 300, 30);
        bar.RecalcLayout();
        button = static_cast<CKTToolbarComboBoxButton*>(bar.GetButton(0));
    }
    ~ComboBar()
    {
        // The child goes before its parent. The bar is a member and outlives this body, while the
        // frame is gone after its DestroyWindow, so the bar's window has to be taken down while
        // the frame still exists.
        bar.DestroyWindow();
        frame->DestroyWindow();
    }
    CWnd* Combo() const { return button->GetComboBox(); }
};

class KTVisualManagerVS2012ComboTest : public themetest::Studio2012LookTest {};

// A fresh canvas filled with the marker colour. The negative height is the bitmap convention for
// rows that run from the top down, matching the rectangles used here. Returning a pointer lets a
// test swap in a clean canvas between two draws of one case.
std::unique_ptr<PixelCanvas> Canvas() { return std::make_unique<PixelCanvas>(40, -30, kBack); }

// Compares colours pixel by pixel and stops at the first difference. The bounds come from the
// first canvas alone, so the second must be at least as large; the callers make both with
// Canvas().
bool SameCanvas(const PixelCanvas& a, const PixelCanvas& b)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.rgb(x, y) != b.rgb(x, y)) return false;
    return true;
}

}  // namespace

// The drop button's face, frame, the accent line of a hot combo and the
// pixel it grows by above the button (none in the dark style).
TEST_F(KTVisualManagerVS2012ComboTest, DropButtonTable)
{
    // The table names roles instead of colours because it is built before the loop, while the
    // colours belong to a look created anew for each row. The switch after the draw turns the role
    // into that look's colour.
    enum class Face { BarFace, Pressed, AccentHilite, ComboBorder, EditBack };
    // None passes a null window to the draw call; Plain and Separate both pass the real combo, and
    // Separate also sets the button's separate-drop-button flag first.
    enum class Given { None, Plain, Separate };
    struct Case {
        const char* name;
        Look::VS2012Style style;
        COLORREF accent;
        Given given;
        BOOL disabled, dropped, hot;
        Face face;
        bool frame, grows;
        COLORREF leftLine;  // the line down the left edge, kBackColor for none
    };
    const Case cases[] = {
        {"disabled", Look::VS2012_Light, kDefaultAccent, Given::Plain, TRUE, FALSE, TRUE, Face::BarFace, false, false, 0},
        {"separate, dropped", Look::VS2012_Light, kDefaultAccent, Given::Separate, FALSE, TRUE, FALSE, Face::Pressed,
         true, false, 0},
        {"separate, hot", Look::VS2012_Dark, kDefaultAccent, Given::Separate, FALSE, FALSE, TRUE, Face::AccentHilite,
         true, false, 0},
        {"separate, resting", Look::VS2012_Light, kDefaultAccent, Given::Separate, FALSE, FALSE, FALSE, Face::BarFace,
         false, false, 0},
        {"dropped", Look::VS2012_Light, kDefaultAccent, Given::Plain, FALSE, TRUE, FALSE, Face::Pressed, false, true, 0},
        {"dropped, dark: no growth", Look::VS2012_Dark, kDefaultAccent, Given::Plain, FALSE, TRUE, FALSE,
         Face::Pressed, false, false, 0},
        {"hot", Look::VS2012_Light, kDefaultAccent, Given::Plain, FALSE, FALSE, TRUE, Face::ComboBorder, false, true,
         kDefaultAccent},
        {"hot, no button given", Look::VS2012_Light, kDefaultAccent, Given::None, FALSE, FALSE, TRUE,
         Face::ComboBorder, false, true, kDefaultAccent},
        {"hot, light accent", Look::VS2012_Light, kLightAccent, Given::None, FALSE, FALSE, TRUE, Face::ComboBorder,
         false, true, 0},
        {"resting", Look::VS2012_Dark, kDefaultAccent, Given::Plain, FALSE, FALSE, FALSE, Face::EditBack, false, false,
         0},
    };
    ComboBar bar;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The style and accent are chosen before the look is built, so the colours read from its
        // members further down are those of this row.
        Choose(c.style, c.accent);
        Look look(TRUE);
        // One button serves all rows, so the flag is written for every row, including those that
        // clear it, and is reset once more after the loop.
        bar.button->m_bSeparateDropButton = c.given == Given::Separate;
        CWnd* given = c.given == Given::None ? nullptr : bar.Combo();
        auto canvas = Canvas();
        {
            DcOf dc(canvas->dc());
            look.DrawComboDropButton(dc.get(), kDrop, c.disabled, c.dropped, c.hot, given);
        }
        COLORREF face = globalData.clrBarFace;
        switch (c.face) {
        case Face::BarFace: break;
        case Face::Pressed: face = look.m_clrHighlightPressed; break;
        case Face::AccentHilite: face = look.m_clrAccentHilight; break;
        case Face::ComboBorder: face = look.m_clrComboBtnBorder; break;
        case Face::EditBack: face = look.m_clrEditBkgnd; break;
        }
        // Three samples in one column, x = 12: y = 6 is inside the face, y = 5 is the top row,
        // where a frame would show, and y = 4 is above the button. The fourth, at (26, 7), is the
        // first column past the right edge, so a button that grows must do so both upwards and to
        // the right.
        EXPECT_EQ(ColorAt(*canvas, kDrop.left + 2, kDrop.top + 1), face);
        EXPECT_EQ(ColorAt(*canvas, kDrop.left + 2, kDrop.top), c.frame ? look.m_clrAccentBorder : face);
        EXPECT_EQ(ColorAt(*canvas, kDrop.left + 2, kDrop.top - 1), c.grows ? face : kBackColor);
        EXPECT_EQ(ColorAt(*canvas, kDrop.right, kDrop.top + 2), c.grows ? face : kBackColor);
        if (c.face == Face::ComboBorder) {
            // A leftLine of 0 stands for the look's pressed highlight. The yellow accent row uses
            // it: there the line is not the accent, as it is for the default accent. Rows with
            // another face never get here, so their 0 has no effect.
            const COLORREF line = c.leftLine != 0 ? c.leftLine : look.m_clrHighlightPressed;
            EXPECT_EQ(ColorAt(*canvas, kDrop.left, kDrop.top + 2), line);
        }
    }
    bar.button->m_bSeparateDropButton = FALSE;
}

// Blue, 8 bits per pixel and high contrast draw the drop button and the
// border as the 2010 look does.
TEST_F(KTVisualManagerVS2012ComboTest, DropButtonAndBorderFallBack)
{
    enum class Mode { Blue, LowColour, HighContrast };
    for (Mode mode : {Mode::Blue, Mode::LowColour, Mode::HighContrast}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Choose(mode == Mode::Blue ? Look::VS2012_Blue : Look::VS2012_Light);
        // 96 DPI at 8 bits per pixel. Both mode switches come before the look is constructed, so
        // that it is built under the reduced mode.
        if (mode == Mode::LowColour) themetest::UseScreen(96, 8);
        if (mode == Mode::HighContrast) themetest::UseHighContrast();
        Look look(TRUE);
        auto mine = Canvas(), base = Canvas();
        {
            DcOf dc(mine->dc());
            look.DrawComboDropButton(dc.get(), kDrop, FALSE, FALSE, TRUE, nullptr);
            look.DrawComboBoxBorder(dc.get(), CRect(2, 2, 38, 28), FALSE, TRUE, FALSE);
        }
        {
            DcOf dc(base->dc());
            // Naming the class in the call bypasses the virtual override, so the 2010 code runs on
            // the very same object and colours. A difference between the canvases can then come
            // only from what the override does.
            look.CKTVisualManagerVS2010::DrawComboDropButton(dc.get(), kDrop, FALSE, FALSE, TRUE, nullptr);
            look.CKTVisualManagerVS2010::DrawComboBoxBorder(dc.get(), CRect(2, 2, 38, 28), FALSE, TRUE, FALSE);
        }
        EXPECT_TRUE(SameCanvas(*mine, *base));
        EXPECT_EQ(look.GetComboBoxTextColor(nullptr, TRUE),
                  look.CKTVisualManagerVS2010::GetComboBoxTextColor(nullptr, TRUE));
        // The mode is undone inside the loop, so that high contrast is not stacked on low colour.
        // The four system colours are then set again for the next pass.
        themetest::RestoreSystem();
        themetest::UseLookColors(RGB(255, 255, 255), RGB(240, 240, 240), RGB(160, 160, 160), RGB(0, 120, 215));
    }
}

// The combo's border, its field per style and state, and the edit box's
// border with and without the class-wide flat style.
TEST_F(KTVisualManagerVS2012ComboTest, BordersAndFields)
{
    enum class Frame { BarLight, BarShadow, EditBorder, AccentBorder };
    struct BorderCase {
        const char* name;
        Look::VS2012Style style;
        BOOL disabled, highlighted;
        Frame combo, edit;
    };
    const BorderCase borders[] = {
        {"disabled, dark", Look::VS2012_Dark, TRUE, FALSE, Frame::BarLight, Frame::BarLight},
        {"disabled, light", Look::VS2012_Light, TRUE, TRUE, Frame::BarShadow, Frame::BarShadow},
        {"enabled", Look::VS2012_Light, FALSE, FALSE, Frame::EditBorder, Frame::EditBorder},
        {"highlighted", Look::VS2012_Dark, FALSE, TRUE, Frame::EditBorder, Frame::AccentBorder},
    };
    const CRect rect(2, 2, 38, 28);
    for (const BorderCase& c : borders) {
        SCOPED_TRACE(c.name);
        Choose(c.style);
        Look look(TRUE);
        // Captures this row's look by reference and so must be defined after it. It serves both
        // the combo and the edit column of the table.
        auto colour = [&](Frame frame) {
            switch (frame) {
            case Frame::BarLight: return globalData.clrBarLight;
            case Frame::BarShadow: return globalData.clrBarShadow;
            case Frame::EditBorder: return look.m_clrEditBorder;
            case Frame::AccentBorder: return look.m_clrAccentBorder;
            }
            // The cast matters: a lambda with a deduced return type needs the same type from every
            // return, and a plain 0 would be an int.
            return COLORREF(0);
        };
        auto canvas = Canvas();
        {
            DcOf dc(canvas->dc());
            look.DrawComboBoxBorder(dc.get(), rect, c.disabled, c.highlighted, FALSE);
        }
        EXPECT_EQ(ColorAt(*canvas, 10, rect.top), colour(c.combo));
        EXPECT_EQ(ColorAt(*canvas, 10, rect.top + 1), kBackColor) << "a frame only";
        // A clean canvas for the edit box, so that the combo border drawn in the same rectangle
        // cannot be mistaken for the edit's own.
        canvas = Canvas();
        {
            DcOf dc(canvas->dc());
            look.DrawEditBoxBorder(dc.get(), rect, c.disabled, c.highlighted);
        }
        EXPECT_EQ(ColorAt(*canvas, rect.left, 10), colour(c.edit));
    }

    // The flat style off: the 2010 look's border.
    Choose(Look::VS2012_Light);
    Look look(TRUE);
    // The flag is static and shared by all edit box buttons, so its value is kept here and put
    // back as soon as both borders are drawn, ahead of the comparisons.
    const BOOL flat = CKTToolbarEditBoxButton::s_bFlat;
    CKTToolbarEditBoxButton::s_bFlat = FALSE;
    auto mine = Canvas(), base = Canvas();
    {
        DcOf dc(mine->dc());
        look.DrawEditBoxBorder(dc.get(), rect, FALSE, TRUE);
    }
    {
        DcOf dc(base->dc());
        look.CKTVisualManagerVS2010::DrawEditBoxBorder(dc.get(), rect, FALSE, TRUE);
    }
    CKTToolbarEditBoxButton::s_bFlat = flat;
    EXPECT_TRUE(SameCanvas(*mine, *base));
    // The highlighted edit gets the accent border while the flat style is on, as the table above
    // shows, so this confirms that clearing the flag really changed what was drawn.
    EXPECT_NE(ColorAt(*mine, rect.left, 10), look.m_clrAccentBorder);

    struct FieldCase {
        Look::VS2012Style style;
        BOOL disabled, highlighted, dropped;
        // An index into the expected array built in the loop. The rows also fix the precedence:
        // disabled and highlighted together give 1, so disabled wins, and Blue gives 0 even when
        // highlighted and dropped.
        int expect;  // 0 the edit back, 1 disabled back, 2 bar hilite, 3 lightened edit back
    };
    const FieldCase fields[] = {
        {Look::VS2012_Light, FALSE, FALSE, FALSE, 0}, {Look::VS2012_Light, FALSE, TRUE, FALSE, 2},
        {Look::VS2012_Light, TRUE, TRUE, FALSE, 1},   {Look::VS2012_Dark, FALSE, FALSE, TRUE, 3},
        {Look::VS2012_Blue, FALSE, TRUE, TRUE, 0},
    };
    for (const FieldCase& c : fields) {
        SCOPED_TRACE(testing::Message() << c.style << c.disabled << c.highlighted << c.dropped);
        Choose(c.style);
        Look styled(TRUE);
        auto canvas = Canvas();
        {
            DcOf dc(canvas->dc());
            styled.FillComboBoxEdit(dc.get(), rect, c.disabled, c.highlighted, c.dropped);
        }
        const COLORREF expected[] = {styled.m_clrEditBkgnd, styled.m_clrEditBkgndDisabled, globalData.clrBarHilite,
                                     CKTDrawManager::LightenColor(styled.m_clrEditBkgnd, 0.25, FALSE)};
        EXPECT_EQ(ColorAt(*canvas, 10, 10), expected[c.expect]);
        // The corner (2, 2) is read as well as the inside, to show that the fill reaches the edge
        // of the rectangle and draws no frame of its own.
        EXPECT_EQ(ColorAt(*canvas, rect.left, rect.top), expected[c.expect]);
    }
}

// A disabled toolbar edit shows the disabled text on the bar face, in
// customisation the enabled colours; colour and brush always agree.
TEST_F(KTVisualManagerVS2012ComboTest, EditColours)
{
    Choose(Look::VS2012_Dark);
    Look look(TRUE);
    CKTToolbarComboBoxButton button(kCommand, -1, kEditable);
    CKTComboEdit edit(button);
    struct Case {
        const char* name;
        UINT style;
        BOOL customizing;
        bool disabledColours;
    };
    const Case cases[] = {
        {"disabled", CKTLookButtonState::kDisabled, FALSE, true},
        {"disabled in customisation", CKTLookButtonState::kDisabled, TRUE, false},
        {"enabled", 0, FALSE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        button.m_nStyle = c.style;
        // Customisation is a class-wide switch. It is turned off straight after the one call that
        // needs it, before the assertion below that could leave the test early and pass the mode
        // on to later tests.
        KTToolBarClass::SetCustomizeMode(c.customizing);
        COLORREF text = 0, back = 0;
        const HBRUSH brush = look.GetEditColors(&edit, text, back);
        KTToolBarClass::SetCustomizeMode(FALSE);
        EXPECT_EQ(text, c.disabledColours ? look.m_clrTextDisabled : globalData.clrBarText);
        EXPECT_EQ(back, c.disabledColours ? globalData.clrBarFace : look.m_clrEditBkgnd);
        LOGBRUSH logBrush{};
        ASSERT_NE(::GetObjectA(brush, sizeof(logBrush), &logBrush), 0);
        // Windows erases an edit with the brush but paints behind its characters with the
        // background colour, so two different values would show as boxes around the text.
        EXPECT_EQ(logBrush.lbColor, back) << "the brush paints the colour given";
    }
}

// The items of a combo's list: the selection in the accent, a white frame
// around the focused one, the toolbar's editable combo on the edit colour,
// every other list on the control background.
TEST_F(KTVisualManagerVS2012ComboTest, ListItems)
{
    Choose(Look::VS2012_Light);
    Look look(TRUE);
    // Both toolbars live until the end of the test because the table keeps raw pointers to their
    // combo windows.
    ComboBar editable(kEditable), dropList(kList);
    struct Case {
        const char* name;
        CWnd* combo;
        BOOL selected, focused;
        COLORREF fill, edge, text;
    };
    // COLORREF(-1) has its high byte set, which no RGB value has, so it can mean that no text
    // colour is given. The row that is focused but not selected expects exactly this answer.
    const COLORREF white = RGB(255, 255, 255), none = COLORREF(-1);
    const Case cases[] = {
        {"selected", editable.Combo(), TRUE, FALSE, kDefaultAccent, kDefaultAccent, look.TextOnAccent()},
        {"selected and focused", editable.Combo(), TRUE, TRUE, kDefaultAccent, white, look.TextOnAccent()},
        {"focused only", editable.Combo(), FALSE, TRUE, look.m_clrEditBkgnd, white, none},
        {"toolbar combo", editable.Combo(), FALSE, FALSE, look.m_clrEditBkgnd, look.m_clrEditBkgnd,
         globalData.clrBarText},
        {"toolbar drop list", dropList.Combo(), FALSE, FALSE, look.m_clrControlBkgnd, look.m_clrControlBkgnd,
         globalData.clrBarText},
        {"no combo", nullptr, FALSE, FALSE, look.m_clrControlBkgnd, look.m_clrControlBkgnd, globalData.clrBarText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto canvas = Canvas();
        COLORREF text = 0;
        {
            DcOf dc(canvas->dc());
            text = look.DrawComboBoxItem(dc.get(), c.combo, 0, CRect(0, 0, 40, 20), c.selected, c.focused);
        }
        EXPECT_EQ(text, c.text);
        // (10, 10) lies inside the item and (0, 10) on its left edge. The two differ in the
        // focused rows, where the edge is white, and agree elsewhere.
        EXPECT_EQ(ColorAt(*canvas, 10, 10), c.fill);
        EXPECT_EQ(ColorAt(*canvas, 0, 10), c.edge);
    }
    Choose(Look::VS2012_Blue);
    Look blue(TRUE);
    auto mine = Canvas(), base = Canvas();
    {
        DcOf dc(mine->dc());
        blue.DrawComboBoxItem(dc.get(), editable.Combo(), 0, CRect(0, 0, 40, 20), TRUE, TRUE);
    }
    {
        DcOf dc(base->dc());
        blue.CKTVisualManagerVS2010::DrawComboBoxItem(dc.get(), editable.Combo(), 0, CRect(0, 0, 40, 20), TRUE, TRUE);
    }
    EXPECT_TRUE(SameCanvas(*mine, *base)) << "Blue: the base look's item";
    EXPECT_EQ(look.IsComboBoxDarkDropList(), FALSE);
    Choose(Look::VS2012_Dark);
    EXPECT_EQ(Look(TRUE).IsComboBoxDarkDropList(), TRUE);
}

// The closed combo's text: the window text between a 4-pixel margin and the
// scroll bar's width, in the item colour of a focused or unfocused
// selection, grey in a disabled window; nothing outside normal colour mode.
TEST_F(KTVisualManagerVS2012ComboTest, ClosedComboText)
{
    Choose(Look::VS2012_Dark);
    Look look(TRUE);
    ComboBar bar(kList);
    CWnd* combo = bar.Combo();
    // A drop list has no edit field to type in, so its text comes from the selected item. Without
    // a selection there would be no "Alpha" to find below.
    static_cast<CComboBox*>(combo)->SetCurSel(0);
    CRect client;
    combo->GetClientRect(client);
    const int scroll = globalUtils.GetSystemMetricsForWindow(combo->GetSafeHwnd(), SM_CXVSCROLL);
    struct Case {
        const char* name;
        bool focus, enabled;
        COLORREF text;
    };
    const Case cases[] = {
        {"unfocused", false, true, globalData.clrBarText},
        {"focused", true, true, look.TextOnAccent()},
        {"disabled", false, false, look.m_clrTextDisabled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.focus) combo->SetFocus();
        else bar.frame->SetFocus();
        // The text colour depends on where the focus is, so a focus change that did not happen
        // stops the test here. Windows refuses the focus to a disabled window and enabling comes
        // after this step, so a row with focus must not follow a disabled one.
        ASSERT_EQ(::GetFocus() == combo->GetSafeHwnd(), c.focus);
        combo->EnableWindow(c.enabled);
        RecordingCanvas canvas(client.Width(), client.Height());
        {
            DcOf dc(canvas.dc());
            EXPECT_EQ(look.DrawComboBoxContent(dc.get(), combo), TRUE);
        }
        const auto texts = canvas.named("DrawText");
        // This canvas records calls instead of being compared by pixel. The count is asserted
        // because the lines below index the first entry; args[0] and args[2] are the left and
        // right edges of the text rectangle.
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, "Alpha");
        EXPECT_EQ(texts[0].textColor, c.text);
        EXPECT_EQ(texts[0].args[0], client.left + 4);
        EXPECT_EQ(texts[0].args[2], client.right - scroll);
        EXPECT_EQ(texts[0].bkMode, TRANSPARENT);
    }
    // The last row left the combo disabled. It is enabled again so that the refusal checked below
    // is due to the 8-bit screen and not to the window's state.
    combo->EnableWindow(TRUE);
    themetest::UseScreen(96, 8);
    Look lowColour(TRUE);
    RecordingCanvas canvas(client.Width(), client.Height());
    DcOf dc(canvas.dc());
    EXPECT_EQ(lowColour.DrawComboBoxContent(dc.get(), combo), FALSE);
}

}  // namespace kt_visual_manager_vs2012_combo_test
