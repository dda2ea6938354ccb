// The themed colour button by injected input: opening and closing its
// palette (click, Space, Down, Enter), the one WM_COMMAND a picked colour
// sends, the default colours of an empty list, the application's layout of
// 14 columns, the corner the palette opens at, a palette that cannot open,
// its size and its accessibility value.
#include <gtest/gtest.h>

#include <afx.h>

#include <iterator>
#include <string>
#include <vector>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTColor.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/dialogs/KTColorButton.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/toolbars/KTColorBar.h"
#include "toolkit/toolbars/KTColorPopup.h"
#include "toolkit/toolbars/KTDowncast.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolBarColorButton.h"

// Drives a colour button inside a real frame window and checks its palette, its colour and the
// commands its parent hears. The fixture makes the frame and changes some global settings. Tests
// then create the button, open the palette by input or by ShowColorPopup, and pump messages until
// idle before reading any state. The palette belongs to the button and is reached through
// m_pPopup, so that pointer is the main thing to test before use. Two further tests look at
// pixels, one against a stored image and one through a look that paints marker colours.
HINSTANCE MarlevoResources_dialogtests();

namespace colorbuttontest {
namespace {

using marlevo::testkit::ClickAt;
using marlevo::testkit::PressKey;
using marlevo::testkit::PumpUntilIdle;

constexpr int kButtonId = 77;
constexpr COLORREF kLightGrey = RGB(220, 220, 220);

// The button's parent: keeps the commands that came from the button.
class CommandFrame : public CFrameWnd {
public:
    // One WM_COMMAND split into its parts; from is the control's window, taken from lParam.
    struct Command {
        int id;
        int code;
        HWND from;
    };
    std::vector<Command> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Menu and accelerator commands carry a zero lParam, so the test keeps only those sent by
        // a control. The id is in the low word of wParam and the code in the high word: a wParam
        // of 77 gives id 77 and code 0.
        if (message == WM_COMMAND && lParam != 0)
            commands.push_back({LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

class KTColorButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The resource handle is shared by the whole module state, so the old one is kept here and
        // put back last in TearDown.
        previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(MarlevoResources_dialogtests());
        // Animation and shadows are global settings. TearDown does not restore saved values but
        // sets system animation and shadows on again.
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        KTMenuOptions::MenuShadows() = FALSE;
        frame = new CommandFrame;
        // If this fails, GoogleTest skips the test body but still runs TearDown.
        ASSERT_TRUE(frame->Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 400)));
        PumpUntilIdle();
    }
    void TearDown() override
    {
        // Several tests end with the palette still open, so its window goes before the frame that
        // holds the button. The pointer is null when no palette was made or it has closed.
        if (button.m_pPopup != nullptr && ::IsWindow(button.m_pPopup->GetSafeHwnd()))
            button.m_pPopup->DestroyWindow();
        // This also destroys the button's child window and frees the frame object, so frame must
        // not be used after it. The button object is a member and outlives its window.
        frame->DestroyWindow();
        PumpUntilIdle();
        // Customize mode is global too; switching it off here keeps a test that turned it on from
        // affecting the next one, even when that test fails.
        KTToolBarClass::SetCustomizeMode(FALSE);
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kSystemAnimation);
        KTMenuOptions::MenuShadows() = TRUE;
        AfxSetResourceHandle(previousResources);
    }
    void CreateButton(DWORD exStyle = 0)
    {
        // The rectangle makes the button 100 wide and 24 high (120 - 20 and 44 - 20), the size the
        // themed test gives its canvases.
        ASSERT_TRUE(button.CreateEx(exStyle, "Button", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                    CRect(20, 20, 120, 44), frame, kButtonId));
        PumpUntilIdle();
    }
    bool PopupOpen() const { return button.m_pPopup != nullptr && ::IsWindow(button.m_pPopup->GetSafeHwnd()); }
    CPoint Centre(CWnd& window) const
    {
        CRect rect;
        // The result is in screen coordinates, which is what ClickAt is given throughout.
        window.GetWindowRect(rect);
        return rect.CenterPoint();
    }
    // The boxes of colours in the palette, in order.
    std::vector<CKTToolBarColorButton*> Boxes()
    {
        // Other buttons in the bar drop out in two ways: the downcast gives null for another
        // class, and text or custom buttons are skipped. The pointers belong to the bar and hold
        // only while the palette is open, so call this after PopupOpen has been checked.
        std::vector<CKTToolBarColorButton*> boxes;
        CKTColorBar& bar = button.m_pPopup->ColorBar();
        for (int i = 0; i < bar.GetCount(); ++i) {
            auto* box = DYNAMIC_DOWNCAST(CKTToolBarColorButton, bar.GetButton(i));
            if (box != nullptr && !box->IsTextButton() && !box->m_bIsCustom)
                boxes.push_back(box);
        }
        return boxes;
    }

    HINSTANCE previousResources = nullptr;
    CommandFrame* frame = nullptr;  // deletes itself with its window
    CKTColorButton button;
};

TEST_F(KTColorButtonTest, AClickSpaceDownAndEnterOpenThePaletteAndASecondClickClosesIt)
{
    CreateButton();
    const struct {
        const char* how;
        std::function<void()> open;
    } ways[] = {
        {"click", [&] { ClickAt(Centre(button)); }},
        {"Space", [&] { button.SetFocus(); PressKey(VK_SPACE); }},
        {"Down", [&] { button.SetFocus(); PressKey(VK_DOWN); }},
        {"Enter", [&] { button.SetFocus(); PressKey(VK_RETURN); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        way.open();
        PumpUntilIdle();
        ASSERT_TRUE(PopupOpen());
        // Each round ends closed, so the next way starts from the same state and cannot pass on a
        // palette left open.
        ClickAt(Centre(button));
        PumpUntilIdle();
        EXPECT_FALSE(PopupOpen()) << "a second click closes it";
        // The pointer must be cleared as well as the window destroyed, since the button and the
        // fixture both test it to learn whether a palette exists.
        EXPECT_EQ(button.m_pPopup, nullptr);
    }
    EXPECT_TRUE(frame->commands.empty()) << "opening and closing pick nothing";
}

TEST_F(KTColorButtonTest, PickingACellSendsOneCommandAndSetsTheColour)
{
    CreateButton();
    button.SetColor(RGB(0, 0, 0));
    button.ShowColorPopup();
    PumpUntilIdle();
    ASSERT_TRUE(PopupOpen());
    const std::vector<CKTToolBarColorButton*> boxes = Boxes();
    ASSERT_GE(boxes.size(), 2u);
    CKTToolBarColorButton* box = boxes[1];
    // The colour is copied before the click, because picking can close the palette and take the
    // box with it.
    const COLORREF picked = box->m_Color;
    // The box's rectangle is in the bar's client coordinates and has to be converted to screen
    // ones for the click.
    CPoint point = box->Rect().CenterPoint();
    button.m_pPopup->ColorBar().ClientToScreen(&point);
    ClickAt(point);
    PumpUntilIdle();
    ASSERT_EQ(frame->commands.size(), 1u);
    EXPECT_EQ(frame->commands[0].id, kButtonId);
    // Code 0 is BN_CLICKED, so a parent hears a picked colour just as it hears a push button.
    EXPECT_EQ(frame->commands[0].code, 0);
    EXPECT_EQ(frame->commands[0].from, button.GetSafeHwnd());
    EXPECT_EQ(button.GetColor(), picked);
}

TEST_F(KTColorButtonTest, AnEmptyListGivesTheTwentyDefaultColours)
{
    CreateButton();
    button.ShowColorPopup();
    PumpUntilIdle();
    ASSERT_TRUE(PopupOpen());
    // No list was set, so both the button's own list and the bar's copy in the palette must hold
    // the defaults once it is open.
    EXPECT_EQ(button.GetColorList().GetSize(), 20);
    EXPECT_EQ(button.m_pPopup->ColorBar().Colors().GetSize(), 20);
}

TEST_F(KTColorButtonTest, TheApplicationsPaletteHasFourteenColumnsOfNamedColours)
{
    CreateButton();
    button.SetAutomaticItem("Automatic", kLightGrey);
    button.SetOtherItem("Other", TRUE);
    button.SetColorList(CKTColor::GetNamedColors());
    // List, columns and extra items are all set before the palette opens. With 140 colours in 14
    // columns the boxes fill 10 rows.
    button.m_nColumns = 14;
    button.SetColor(kLightGrey);
    EXPECT_EQ(button.GetColorList().GetSize(), 140);
    button.ShowColorPopup();
    PumpUntilIdle();
    ASSERT_TRUE(PopupOpen());
    CKTColorBar& bar = button.m_pPopup->ColorBar();
    EXPECT_EQ(bar.GetAutomaticColor(), kLightGrey);
    EXPECT_EQ(bar.GetColor(), kLightGrey);
    EXPECT_FALSE(bar.IsSystemDialog()) << "Other opens the toolkit's colour dialog";
    const std::vector<CKTToolBarColorButton*> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 140u);
    // Boxes with the same top as the first one form the first row, so their number is the number
    // of columns. The Automatic and Other items do not count, as Boxes leaves text buttons out.
    int firstRow = 0;
    for (CKTToolBarColorButton* box : boxes)
        firstRow += box->Rect().top == boxes[0]->Rect().top ? 1 : 0;
    EXPECT_EQ(firstRow, 14);
}

TEST_F(KTColorButtonTest, ThePaletteOpensUnderTheLeftEdgeOrInRightToLeftUnderTheRightOne)
{
    for (const bool rightToLeft : {false, true}) {
        SCOPED_TRACE(rightToLeft);
        CreateButton(rightToLeft ? WS_EX_LAYOUTRTL : 0);
        button.ShowColorPopup();
        PumpUntilIdle();
        ASSERT_TRUE(PopupOpen());
        CRect buttonRect, popupRect;
        button.GetWindowRect(buttonRect);
        button.m_pPopup->GetWindowRect(popupRect);
        EXPECT_EQ(popupRect.top, buttonRect.bottom);
        // Two placements pass in right-to-left: the palette's right edge or its left edge may meet
        // the button's right edge.
        if (rightToLeft)
            EXPECT_TRUE(popupRect.right == buttonRect.right || popupRect.left == buttonRect.right);
        else
            EXPECT_EQ(popupRect.left, buttonRect.left);
        button.ShowColorPopup();
        PumpUntilIdle();
        // The same button object gets a new window in the next round, so the old window must be
        // gone before CreateButton runs again.
        button.DestroyWindow();
    }
}

TEST_F(KTColorButtonTest, APaletteThatCannotOpenLeavesTheButtonAsItWas)
{
    CreateButton();
    button.SetColor(RGB(1, 2, 3));
    KTToolBarClass::SetCustomizeMode(TRUE);  // the palette refuses to be created then
    button.ShowColorPopup();
    PumpUntilIdle();
    // A null pointer here means no half-made palette is left for a later opening or for TearDown
    // to find.
    EXPECT_EQ(button.m_pPopup, nullptr);
    EXPECT_EQ(button.GetColor(), RGB(1, 2, 3));
    EXPECT_TRUE(frame->commands.empty());
}

TEST_F(KTColorButtonTest, SizeToContentAddsTheArrowAndTheValueReadsRgb)
{
    CreateButton();
    // A plain button with the same empty text gives the base size, so the difference in width is
    // the arrow alone.
    CKTButton plain;
    ASSERT_TRUE(plain.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(20, 60, 120, 84), frame, 78));
    const CSize base = plain.SizeToContent(TRUE);
    const CSize size = button.SizeToContent(TRUE);
    EXPECT_EQ(size.cx, base.cx + CMenuGlyphs::GlyphSize().cx);
    EXPECT_EQ(size.cy, base.cy);
    // This call is checked on the window itself, whose width must now equal the size returned
    // above.
    button.SizeToContent();
    CRect rect;
    button.GetWindowRect(rect);
    EXPECT_EQ(rect.Width(), size.cx);

    // A COLORREF keeps red in its lowest byte, so 0x0000FF is red 255, green 0, blue 0, as the
    // text expected below says.
    button.SetColor(0x0000FF);
    VARIANT self{};
    self.vt = VT_I4;
    // CHILDID_SELF asks for the value of the button itself and not of a child element. The
    // returned string is the caller's to free.
    self.lVal = CHILDID_SELF;
    BSTR value = nullptr;
    ASSERT_EQ(button.get_accValue(self, &value), S_OK);
    EXPECT_EQ(std::u16string(value), u"RGB(255, 0, 0)");
    SysFreeString(value);
}

// Fills and frames are exact; the automatic label's antialiased text may
// differ by a few levels per channel between font rasterisers.
constexpr int kFaceTolerance = 16;

TEST_F(KTColorButtonTest, FacesInTheClassicWay)
{
    struct Face {
        COLORREF color;
        const char* automaticLabel;
        bool disabled;
        bool showWhenDisabled;
        bool focused;
    };
    // The order is the order of the rows in the stored image, each 24 pixels high: the third face
    // fills rows 48 to 71. Adding or moving a face therefore needs a new image.
    const Face faces[] = {
        {RGB(0, 128, 255), nullptr, false, false, false},    // a colour
        {CKTColorButton::kAutomatic, "Automatic", false, false, false},  // square box and label
        {CKTColorButton::kAutomatic, nullptr, false, false, false},      // the whole area
        {RGB(0, 128, 255), nullptr, true, false, false},     // disabled: empty grey frame
        {RGB(0, 128, 255), nullptr, true, true, false},      // disabled, colour kept
    };
    constexpr int kWidth = 100, kHeight = 24;
    marlevo::testkit::PixelCanvas canvas(kWidth, kHeight * int(std::size(faces)));
    int top = 0;
    for (const Face& face : faces) {
        // A new button for each face, so no colour, label or disabled state carries over from the
        // one before.
        CKTColorButton posed;
        ASSERT_TRUE(posed.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                 CRect(10, 10, 10 + kWidth, 10 + kHeight), frame, 90));
        posed.SetAutomaticItem(face.automaticLabel, kLightGrey);
        posed.SetColor(face.color);
        posed.m_bShowColorWhenDisabled = face.showWhenDisabled;
        if (face.disabled)
            posed.EnableWindow(FALSE);
        if (face.focused) {
            frame->SendMessage(WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS));
            posed.SetFocus();
        }
        PumpUntilIdle();
        // The window is printed at the origin of its own small canvas and then copied to its row.
        marlevo::testkit::PixelCanvas part(kWidth, kHeight);
        ::PrintWindow(posed.GetSafeHwnd(), part.dc(), PW_CLIENTONLY);
        ::BitBlt(canvas.dc(), 0, top, kWidth, kHeight, part.dc(), 0, 0, SRCCOPY);
        top += kHeight;
        posed.DestroyWindow();
    }
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
        canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/dialogs/golden/color_button_faces.png",
        kFaceTolerance, "color_button_faces"));
}

}  // namespace
}  // namespace colorbuttontest

namespace colorbuttontest {
namespace {

// A COLORREF as the canvas stores it (0xRRGGBB).
uint32_t CanvasRgb(COLORREF color)
{
    // Red moves from the lowest byte to the highest and blue the other way: RGB(0, 0, 255) is
    // 0xFF0000 as a COLORREF and becomes 0x0000FF.
    return (uint32_t(GetRValue(color)) << 16) | (uint32_t(GetGValue(color)) << 8) | GetBValue(color);
}

// A look that follows the system theme and draws the colour button's
// border and drop-down part in marker colours.
class ThemedColorButtonLook : public CKTVisualManager {
public:
    // The markers differ from the blue the button is given, so a pixel tells which part drew it.
    static constexpr COLORREF kBorder = RGB(255, 0, 255);
    static constexpr COLORREF kArrow = RGB(0, 255, 0);
    int borders = 0;
    int arrows = 0;
    BOOL UsesSystemTheme() override { return TRUE; }
    BOOL DrawColorButtonBorder(CDC* dc, CRect rect, BOOL, BOOL, BOOL) override
    {
        ++borders;
        // The frame is one pixel wide, so the corner pixel (0, 0) shows it while (2, 12) lies
        // inside it.
        dc->Draw3dRect(rect, kBorder, kBorder);
        return TRUE;
    }
    BOOL DrawDropArrowButton(CDC* dc, CRect rect, BOOL, BOOL, BOOL) override
    {
        ++arrows;
        dc->FillSolidRect(rect, kArrow);
        return TRUE;
    }
};

TEST_F(KTColorButtonTest, AThemedLookDrawsTheBorderAndTheArrowOnTheWindowBackground)
{
    CKTVisualManager::DestroyCurrent();
    // The test hands this pointer to nobody and never deletes it; the DestroyCurrent at the end
    // closes its use, so the counters must be read before that.
    auto* look = new ThemedColorButtonLook;
    // The flag is shared by the whole button class, so its old value is kept and put back at the
    // end.
    const BOOL themeWasUsed = CKTButton::IsWinThemeUsed();
    CKTButton::SetUseWinTheme(TRUE);
    CreateButton();
    button.SetColor(RGB(0, 0, 255));
    const auto paint = [this](marlevo::testkit::PixelCanvas& canvas) {
        ::PrintWindow(button.GetSafeHwnd(), canvas.dc(), PW_CLIENTONLY);
    };
    {
        marlevo::testkit::PixelCanvas canvas(100, 24);
        paint(canvas);
        // At least one and not exactly one, because the visible button may already have painted
        // before it is printed.
        EXPECT_GE(look->borders, 1);
        EXPECT_GE(look->arrows, 1);
        EXPECT_EQ(canvas.rgb(0, 0), CanvasRgb(ThemedColorButtonLook::kBorder));
        // On a button 100 wide, x = 95 falls in the drop-down part at the right, x = 20 in the
        // colour box, and x = 2 in the gap between the border and the box.
        EXPECT_EQ(canvas.rgb(95, 12), CanvasRgb(ThemedColorButtonLook::kArrow));
        EXPECT_EQ(canvas.rgb(20, 12), CanvasRgb(RGB(0, 0, 255)));
        EXPECT_EQ(canvas.rgb(2, 12), CanvasRgb(globalData.clrWindow)) << "the face is the window background";
    }
    // Without the class-wide theme flag the button draws its own sunken frame.
    CKTButton::SetUseWinTheme(FALSE);
    // Paints under the theme have already raised the count, so it restarts here and any later call
    // to the look shows as more than 0.
    look->borders = 0;
    {
        marlevo::testkit::PixelCanvas canvas(100, 24);
        paint(canvas);
        EXPECT_EQ(look->borders, 0);
        EXPECT_EQ(canvas.rgb(0, 0), CanvasRgb(globalData.clrBtnDkShadow));
    }
    CKTButton::SetUseWinTheme(themeWasUsed);
    button.DestroyWindow();
    CKTVisualManager::DestroyCurrent();
}

}  // namespace
}  // namespace colorbuttontest
