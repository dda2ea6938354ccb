// The colour picker: the hexagon's and the grey strip's cells, the marks of
// the current colour, keys that clamp and hand the focus over between the
// hexagon and the strip, the notifications a change and a double click
// send, the luminance bar's width, drawing without a palette, the
// accessible name and value, and the pictures of the four kinds of picker.
#include <gtest/gtest.h>

#include <afx.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ControlsTestSupport.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/controls/KTColorPickerCtrl.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalUtils.h"

namespace {

using controls_test::Stage;
using marlevo::testkit::PumpUntilIdle;

// The pictures are drawn in flat colours and lines: exact but for rounding.
constexpr int kPickerTolerance = 2;

// A parent that records the pickers' notifications (id, code).
class PickerParent : public CWnd {
public:
    // Kept in order of arrival. Tests clear it after creating and focusing the pickers, so that
    // what they count comes from the input under test.
    std::vector<std::pair<int, int>> commands;
    // Counts a code over every picker of the parent; where the sender matters, a test looks at the
    // id in the pair itself.
    int Count(int code) const
    {
        int count = 0;
        for (const auto& command : commands) count += command.second == code ? 1 : 0;
        return count;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The low word of wParam is the control's id and the high word the notification code. The
        // message is recorded first and then still handled as usual.
        if (message == WM_COMMAND) commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A palette of a few entries: the pickers draw only with one.
class PickerPalette {
public:
    PickerPalette()
    {
        // LOGPALETTE ends in an array declared with one entry, so this struct repeats its layout
        // with room for two. The count must match the array, as CreatePalette reads that many
        // entries.
        struct {
            WORD version = 0x300;
            WORD count = 2;
            PALETTEENTRY entries[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
        } table;
        palette.CreatePalette(reinterpret_cast<LPLOGPALETTE>(&table));
    }
    CPalette palette;
};

// Holds the parent, the palette and the pickers of a test. A test calls Place once to create the
// parent and then Make for each picker; a loop that needs a new stage calls TearDown before it
// goes round.
class ColorPickerTest : public ::testing::Test {
protected:
    // The size is in unscaled pixels and follows the stage's DPI. CS_DBLCLKS lets the window class
    // take part in double clicks.
    void Place(Stage& stage, int width, int height)
    {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "page",
                                    WS_CHILD | WS_VISIBLE, stage.ScaledRect(0, 0, width, height), &stage.Parent(), 1));
    }
    // A picker of the type at a rectangle in unscaled pixels.
    CKTColorPickerCtrl& Make(Stage& stage, int type, CRect rect, UINT id = 100, COLORREF color = RGB(255, 255, 255))
    {
        auto picker = std::make_unique<CKTColorPickerCtrl>();
        // Type, palette and colour are set before the window exists, so the first drawing already
        // has them.
        picker->SetType(type);
        picker->SetPalette(&palette.palette);
        picker->SetColor(color);
        // An ASSERT macro returns without a value and cannot stand in a function that returns a
        // reference, so a failed creation is reported and the test goes on.
        EXPECT_TRUE(picker->Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW,
                                   stage.ScaledRect(rect.left, rect.top, rect.right, rect.bottom), &parent, id));
        // The vector holds pointers, so the reference returned stays good when later pickers make
        // the vector grow.
        pickers.push_back(std::move(picker));
        return *pickers.back();
    }
    void TearDown() override
    {
        // The pickers go first, while their parent window still exists. A second call finds an
        // empty vector and no window handle and does nothing, so tests may call this themselves
        // before the framework does.
        pickers.clear();
        if (parent.GetSafeHwnd() != nullptr) parent.DestroyWindow();
    }

    PickerParent parent;
    PickerPalette palette;
    // Members are destroyed in reverse order, so pickers declared last go before the palette whose
    // address they were given.
    std::vector<std::unique_ptr<CKTColorPickerCtrl>> pickers;
};

// Ring of a hexagon cell by its index: the centre, then 6, 12 ... 36 cells.
int RingOf(int index)
{
    // Here end is the first index past the current ring. For index 7 it goes from 1 to 7 to 19,
    // which gives ring 2; index 126 stops at 127 in ring 6.
    int ring = 0, end = 1;
    while (index >= end) end += 6 * ++ring;
    return ring;
}

// Checks the layout against numbers worked out by hand and the colours against the angle of each
// cell. The 127 cells are the centre and six rings: 1 + 6 * (1 + 2 + 3 + 4 + 5 + 6).
TEST_F(ColorPickerTest, HexagonHas127CellsAroundAWhiteCentreWithHuesOfTheirAngles)
{
    Stage stage(96, 220, 160);
    Place(stage, 220, 160);
    CKTColorPickerCtrl& hexagon = Make(stage, CKTColorPickerCtrl::kColorHexagon, CRect(2, 2, 202, 152));
    hexagon.BuildCells();
    ASSERT_EQ(hexagon.GetCellCount(), 127);
    const CKTCellObj* centre = hexagon.GetCell(0);
    EXPECT_EQ(centre->m_Color, RGB(255, 255, 255));
    // The centre cell sits in the middle of the 200 by 150 window, at 100 and 75.
    EXPECT_EQ(centre->m_nX, 100);
    EXPECT_EQ(centre->m_nY, 75);
    // Six rings and the centre make 13 cells across, so the cell size comes from the shorter side:
    // 150 / 13 = 11, and 1 more gives 12.
    const int e = 150 / 13 + 1;
    EXPECT_EQ(centre->m_nSize, e);
    const CKTCellObj* first = hexagon.GetCell(1);
    EXPECT_EQ(first->m_nX, centre->m_nX + e);
    EXPECT_EQ(first->m_nY, centre->m_nY);
    int negative = 0;
    for (int i = 1; i < hexagon.GetCellCount(); ++i) {
        const CKTCellObj* cell = hexagon.GetCell(i);
        const int ring = RingOf(i);
        // A ring reaches furthest sideways in the middle row, where its cells are ring * e from
        // the centre; ring 6 ends at 72.
        EXPECT_LE(std::abs(cell->m_nX - centre->m_nX), ring * e) << i;
        // The cast cuts towards zero, so -59.9 becomes -59. The colour below is computed from this
        // whole number of degrees.
        const int angle = int(std::atan2(double(cell->m_nY - centre->m_nY), double(cell->m_nX - centre->m_nX)) * 180.0 /
                              3.14159265358979323846);
        // Since y grows downwards, negative angles belong to the cells above the centre. They are
        // the ones whose hue has to be wrapped into the range up to 360.
        if (angle >= 0) continue;
        ++negative;
        // Luminance falls from ring to ring: ring 1 has 6 / 7 + 0.1, about 0.96, and ring 6 has 1
        // / 7 + 0.1, about 0.24.
        const COLORREF wrapped = CKTDrawManager::HlsDegreesToRgb(angle + 360, (7 - ring) / 7.0 + 0.1, 1.0);
        EXPECT_EQ(cell->m_Color, CKTCellObj::SnapColor(wrapped, 16)) << "cell " << i << " angle " << angle;
    }
    // Makes sure the loop did compare colours. The six rows above the middle hold 12, 11, 10, 9, 8
    // and 7 cells, 57 in all.
    EXPECT_GT(negative, 50);
    // Each cell is found at its own centre, so clicks and keys reach every one.
    for (int i = 0; i < hexagon.GetCellCount(); ++i) {
        const CKTCellObj* cell = hexagon.GetCell(i);
        EXPECT_TRUE(cell->HitTest(CPoint(cell->m_nX, cell->m_nY))) << i;
    }
}

// The strip is two big cells, white first and black last, with fifteen small ones between them in
// two interlocking rows.
TEST_F(ColorPickerTest, GreyStripHasFifteenSnappedLevelsBetweenBigWhiteAndBlack)
{
    Stage stage(96, 240, 60);
    Place(stage, 240, 60);
    CKTColorPickerCtrl& grey = Make(stage, CKTColorPickerCtrl::kGreyHexagons, CRect(2, 2, 202, 32));
    grey.BuildCells();
    ASSERT_EQ(grey.GetCellCount(), 17);
    const int e = 14;  // min(30 / 2 - 2, 200 / 13) = 13, raised to even
    EXPECT_EQ(grey.GetCell(0)->m_Color, RGB(255, 255, 255));
    EXPECT_EQ(grey.GetCell(0)->m_nSize, 2 * e);
    EXPECT_EQ(grey.GetCell(16)->m_Color, RGB(0, 0, 0));
    EXPECT_EQ(grey.GetCell(16)->m_nSize, 2 * e);
    // The levels fall by 15 from 240, except that the fourth, 240 - 3 * 15 = 195, is snapped to
    // 192.
    const int levels[15] = {240, 225, 210, 192, 180, 165, 150, 135, 120, 105, 90, 75, 60, 45, 30};
    for (int i = 0; i < 15; ++i) {
        const CKTCellObj* cell = grey.GetCell(i + 1);
        EXPECT_EQ(cell->m_Color, RGB(levels[i], levels[i], levels[i])) << i;
        EXPECT_EQ(cell->m_nSize, e);
        // Neighbours are half a cell, 7 pixels, apart, because they lie in different rows and
        // overlap in x.
        EXPECT_EQ(cell->m_nX, grey.GetCell(1)->m_nX + i * (e / 2));
        // Cells 1, 3, 5 and so on share the height of cell 1, and the even ones that of cell 2.
        EXPECT_EQ(cell->m_nY, grey.GetCell(1 + i % 2)->m_nY);
    }
    EXPECT_LT(grey.GetCell(1)->m_nY, grey.GetCell(2)->m_nY);
    // 195 is 3 away from 192 and so within the tolerance of 7; with a tolerance of 0 the value is
    // left as it is.
    EXPECT_EQ(CKTCellObj::SnapColorComponent(195, 7), 192);
    EXPECT_EQ(CKTCellObj::SnapColorComponent(195, 0), 195);
}

// The current cell has to follow the colour, whether it was set before the window was created or
// later, and is -1 when no cell has it.
TEST_F(ColorPickerTest, WhiteMarksTheHexagonCentreAndTheStripsWhiteCell)
{
    Stage stage(96, 220, 200);
    Place(stage, 220, 200);
    CKTColorPickerCtrl& hexagon = Make(stage, CKTColorPickerCtrl::kColorHexagon, CRect(2, 2, 202, 152), 16974);
    CKTColorPickerCtrl& grey = Make(stage, CKTColorPickerCtrl::kGreyHexagons, CRect(2, 160, 202, 190), 16972);
    PumpUntilIdle();
    EXPECT_EQ(hexagon.GetCurrentCell(), 0);
    EXPECT_EQ(grey.GetCurrentCell(), 0);
    // A colour neither of them has marks nothing.
    hexagon.SetColor(RGB(1, 2, 3));
    grey.SetColor(RGB(1, 2, 3));
    EXPECT_EQ(hexagon.GetCurrentCell(), -1);
    EXPECT_EQ(grey.GetCurrentCell(), -1);
    // The grey level reported is the snapped one.
    grey.SetColor(RGB(192, 192, 192));
    // Cell 0 is the big white one, so the fourth grey level is cell 4.
    EXPECT_EQ(grey.GetCurrentCell(), 4);
}

// One key press: the picker's type, the colour it starts from, the key, the colour wanted and how
// many BN_CLICKED the parent gets.
struct KeyCase {
    const char* name;
    int type;
    double hue, luminance, saturation;
    UINT key;
    double wantHue, wantLuminance, wantSaturation;
    int notifications;
};

// A key moves a value by 0.05 and stops at 0 and 1. Whether the parent is told depends on whether
// the value changed, not on whether a key was pressed.
TEST_F(ColorPickerTest, KeysMoveTheCursorWithinItsRangeAndNotifyOncePerChange)
{
    // Near the end a shortened step still counts: from 0.02 the hue goes to 0 and is notified
    // once, while 1.0 cannot go further and sends nothing. The bars ignore the keys across their
    // direction.
    const KeyCase cases[] = {
        {"spectrum up at full saturation", 2, 0.5, 0.5, 1.0, VK_UP, 0.5, 0.5, 1.0, 0},
        {"spectrum up", 2, 0.5, 0.5, 0.5, VK_UP, 0.5, 0.5, 0.55, 1},
        {"spectrum left", 2, 0.5, 0.5, 0.5, VK_LEFT, 0.45, 0.5, 0.5, 1},
        {"spectrum right at the end", 2, 1.0, 0.5, 0.5, VK_RIGHT, 1.0, 0.5, 0.5, 0},
        {"spectrum left near zero", 2, 0.02, 0.5, 0.5, VK_LEFT, 0.0, 0.5, 0.5, 1},
        {"luminance down", 1, 0.3, 0.5, 0.8, VK_DOWN, 0.3, 0.45, 0.8, 1},
        {"luminance up at the top", 1, 0.3, 1.0, 0.8, VK_UP, 0.3, 1.0, 0.8, 0},
        {"luminance ignores left", 1, 0.3, 0.5, 0.8, VK_LEFT, 0.3, 0.5, 0.8, 0},
        {"hue bar right", 5, 0.5, 0.5, 1.0, VK_RIGHT, 0.55, 0.5, 1.0, 1},
        {"hue bar ignores up", 5, 0.5, 0.5, 1.0, VK_UP, 0.5, 0.5, 1.0, 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage(96, 220, 160);
        Place(stage, 220, 160);
        CKTColorPickerCtrl& picker = Make(stage, c.type, CRect(2, 2, 122, 82));
        picker.SetHLS(c.hue, c.luminance, c.saturation, FALSE);
        picker.SetFocus();
        PumpUntilIdle();
        // Dropped after the focus and the first messages are through, so just the key's own
        // notification is left to count.
        parent.commands.clear();
        picker.SendMessage(WM_KEYDOWN, c.key, 0);
        double hue = 0, luminance = 0, saturation = 0;
        picker.GetHLS(&hue, &luminance, &saturation);
        EXPECT_NEAR(hue, c.wantHue, 1e-9);
        EXPECT_NEAR(luminance, c.wantLuminance, 1e-9);
        EXPECT_NEAR(saturation, c.wantSaturation, 1e-9);
        EXPECT_EQ(parent.Count(BN_CLICKED), c.notifications);
        // The colour must have been brought up to date together with the three values, not just
        // the values themselves.
        EXPECT_EQ(picker.GetColor(), CKTDrawManager::HlsToRgb(hue, luminance, saturation));
        // The next round places the parent again, and a CWnd that still has a window cannot be
        // created a second time. It also goes while its stage still exists.
        TearDown();
    }
}

// The two pickers act as one field for the arrow keys. When a key leads out of one, the other gets
// the focus, and the one that was left takes the colour of the cell the key led to.
TEST_F(ColorPickerTest, HexagonKeysWalkTheCellsAndHandOverToTheStripAndBack)
{
    Stage stage(96, 220, 200);
    Place(stage, 220, 200);
    CKTColorPickerCtrl& hexagon = Make(stage, CKTColorPickerCtrl::kColorHexagon, CRect(2, 2, 202, 152), 16974);
    CKTColorPickerCtrl& grey = Make(stage, CKTColorPickerCtrl::kGreyHexagons, CRect(2, 160, 202, 190), 16972);
    PumpUntilIdle();
    hexagon.SetFocus();
    parent.commands.clear();
    // Right from the centre: ring 1's first cell.
    hexagon.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(hexagon.GetCurrentCell(), 1);
    EXPECT_EQ(hexagon.GetColor(), hexagon.GetCell(1)->m_Color);
    // Exactly one command is expected, and its id shows that it comes from the hexagon.
    ASSERT_EQ(parent.commands.size(), 1u);
    EXPECT_EQ(parent.commands[0], std::make_pair(16974, int(BN_CLICKED)));
    // Down to the bottom row, then past it into the strip's white cell.
    for (int i = 0; i < 6; ++i) hexagon.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(CWnd::GetFocus(), &grey);
    // The hexagon has taken the colour of the strip's white cell, where the cursor went.
    EXPECT_EQ(hexagon.GetColor(), RGB(255, 255, 255));
    // The strip walks its cells in order and stops after black.
    grey.SetColor(RGB(255, 255, 255));
    parent.commands.clear();
    grey.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(grey.GetColor(), RGB(240, 240, 240));
    // From the 240 cell it takes 15 presses to reach black, so the last 5 of the 20 have nowhere
    // to go.
    for (int i = 0; i < 20; ++i) grey.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(grey.GetColor(), RGB(0, 0, 0));
    // One for the Right key and 15 for the steps down to black; the presses at the end send
    // nothing.
    EXPECT_EQ(parent.Count(BN_CLICKED), 16);
    // From the white cell Left goes back up into the hexagon's second cell.
    grey.SetColor(RGB(255, 255, 255));
    grey.SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(CWnd::GetFocus(), &hexagon);
    // The strip likewise reports the colour of the hexagon cell that the key led to, not its own
    // white.
    EXPECT_EQ(grey.GetColor(), hexagon.GetCell(1)->m_Color);
}

// A click counts when it lands on a cell; a double click is passed on or not according to the
// picker's type.
TEST_F(ColorPickerTest, ClicksPickAColourAndDoubleClicksNotifyOnlyTheChoosingKinds)
{
    Stage stage(96, 240, 200);
    Place(stage, 240, 200);
    CKTColorPickerCtrl& hexagon = Make(stage, CKTColorPickerCtrl::kColorHexagon, CRect(2, 2, 202, 152), 16974);
    PumpUntilIdle();
    parent.commands.clear();
    // Some cell away from the centre: index 30 lies in ring 3, which holds the indexes 19 to 36.
    const CKTCellObj* cell = hexagon.GetCell(30);
    CPoint at(cell->m_nX, cell->m_nY);
    hexagon.ClientToScreen(&at);
    marlevo::testkit::ClickAt(at);
    PumpUntilIdle();
    EXPECT_EQ(hexagon.GetColor(), cell->m_Color);
    EXPECT_EQ(parent.Count(BN_CLICKED), 1);
    // Outside every cell: nothing changes, nothing is sent.
    CPoint corner(1, 1);
    hexagon.ClientToScreen(&corner);
    marlevo::testkit::ClickAt(corner);
    PumpUntilIdle();
    EXPECT_EQ(hexagon.GetColor(), cell->m_Color);
    // The commands were not cleared in between, so the 1 is still that of the first click.
    EXPECT_EQ(parent.Count(BN_CLICKED), 1);

    // Types 0 and 1 must keep the double click to themselves, while 2 to 5 send one
    // BN_DOUBLECLICKED each.
    for (int type = 0; type <= 5; ++type) {
        SCOPED_TRACE(type);
        CKTColorPickerCtrl& picker = Make(stage, type, CRect(210, 2, 238, 40), UINT(200 + type));
        PumpUntilIdle();
        parent.commands.clear();
        picker.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
        EXPECT_EQ(parent.Count(BN_DOUBLECLICKED), type >= 2 ? 1 : 0);
        // Frees the place for the next picker at the same rectangle. The object itself stays in
        // the vector until TearDown.
        picker.DestroyWindow();
    }
}

// In a window of 200 by 100 the point 50, 25 gives the hue 50 / 200 = 0.25 and the saturation 1 -
// 25 / 100 = 0.75, as y grows downwards and saturation upwards.
TEST_F(ColorPickerTest, SpectrumClickSetsHueAcrossAndSaturationUp)
{
    Stage stage(96, 240, 200);
    Place(stage, 240, 200);
    CKTColorPickerCtrl& spectrum = Make(stage, CKTColorPickerCtrl::kSpectrum, CRect(0, 0, 200, 100));
    PumpUntilIdle();
    parent.commands.clear();
    CPoint at(50, 25);
    spectrum.ClientToScreen(&at);
    marlevo::testkit::ClickAt(at);
    PumpUntilIdle();
    EXPECT_NEAR(spectrum.GetHue(), 0.25, 1e-9);
    EXPECT_NEAR(spectrum.GetSaturation(), 0.75, 1e-9);
    EXPECT_EQ(parent.Count(BN_CLICKED), 1);
    // The right and bottom edges of a CRect lie outside it, so this is a square of 19 pixels with
    // the clicked point in its middle.
    EXPECT_EQ(spectrum.GetCursorRect(), CRect(50 - 9, 25 - 9, 50 + 10, 25 + 10));
}

// Three quarters of the 40 pixels are 30, so 35 is cut to 30, while 14 and the default of 20 are
// kept as they are.
TEST_F(ColorPickerTest, LuminanceBarWiderThanThreeQuartersIsCut)
{
    Stage stage(96, 220, 160);
    Place(stage, 220, 160);
    CKTColorPickerCtrl& bar = Make(stage, CKTColorPickerCtrl::kLuminanceBar, CRect(0, 0, 40, 100));
    EXPECT_EQ(bar.GetLuminanceBarWidth(), 20);
    bar.SetLuminanceBarWidth(35);
    EXPECT_EQ(bar.GetLuminanceBarWidth(), 30);
    bar.SetLuminanceBarWidth(14);
    EXPECT_EQ(bar.GetLuminanceBarWidth(), 14);
}

// Moves a window with two pickers from a screen of 96 DPI to one of 144 and checks what each works
// out again: the hexagon its cells, the bar its default width.
TEST(ColorPickerDpiTest, ADpiChangeRebuildsTheCellsAndScalesTheDefaultBarWidth)
{
    controls_test::TwoDpiScreens screens;
    // Declared before the pickers, so it outlives them.
    PickerPalette palette;
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "host",
                              WS_POPUP | WS_VISIBLE, CRect(100, 100, 420, 300), nullptr, 0));
    CKTColorPickerCtrl hexagon, bar;
    hexagon.SetType(CKTColorPickerCtrl::kColorHexagon);
    bar.SetType(CKTColorPickerCtrl::kLuminanceBar);
    for (CKTColorPickerCtrl* picker : {&hexagon, &bar}) picker->SetPalette(&palette.palette);
    ASSERT_TRUE(hexagon.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 130, 130), &host, 1));
    ASSERT_TRUE(bar.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(140, 0, 200, 130), &host, 2));
    marlevo::testkit::PumpAppUntilIdle();
    ASSERT_EQ(hexagon.GetCellCount(), 127);
    const CKTCellObj* before = hexagon.GetCell(1);
    // The position is copied because the cells are made anew later, and a pointer to an old cell
    // is nothing to compare with then.
    const CPoint firstRing(before->m_nX, before->m_nY);
    EXPECT_EQ(bar.GetLuminanceBarWidth(), 20);

    // x = 1100 lies on the second screen; the check of the window's DPI below stops the test if
    // the move did not get there.
    host.SetWindowPos(nullptr, 1100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    marlevo::testkit::PumpAppUntilIdle();
    ASSERT_EQ(globalUtils.GetWindowDpi(hexagon.GetSafeHwnd()), 144);
    // Children keep their pixel size here; the cells are made again for the window as it now is.
    hexagon.SetWindowPos(nullptr, 0, 0, 195, 195, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The message is sent to each child directly, so the test does not depend on how the host
    // passes a DPI change on.
    hexagon.SendMessage(WM_DPICHANGED_AFTERPARENT);
    bar.SendMessage(WM_DPICHANGED_AFTERPARENT);
    EXPECT_EQ(hexagon.GetCellCount(), 127);
    EXPECT_NE(CPoint(hexagon.GetCell(1)->m_nX, hexagon.GetCell(1)->m_nY), firstRing);
    // The cell size follows the new window: 195 / 13 + 1 = 16, after 130 / 13 + 1 = 11 before.
    EXPECT_EQ(hexagon.GetCell(0)->m_nSize, 195 / 13 + 1);
    // 20 * 144 / 96 = 30, which is below three quarters of the 60 pixel wide bar, so the limit
    // plays no part.
    EXPECT_EQ(bar.GetLuminanceBarWidth(), 30);
    host.DestroyWindow();
}

// Two spectra of the same size differ just in their palette, so what differs between their
// pictures is what the palette lets the control draw.
TEST_F(ColorPickerTest, WithoutAPaletteNothingIsDrawn)
{
    Stage stage(96, 220, 160);
    Place(stage, 220, 160);
    CKTColorPickerCtrl& drawn = Make(stage, CKTColorPickerCtrl::kSpectrum, CRect(0, 0, 100, 60));
    CKTColorPickerCtrl& bare = Make(stage, CKTColorPickerCtrl::kSpectrum, CRect(0, 70, 100, 130));
    // Taken away before messages are pumped and the picture is taken, and after Make, which gives
    // each picker the palette.
    bare.SetPalette(nullptr);
    PumpUntilIdle();
    const auto withPalette = controls_test::ScreenOf(drawn, true);
    const auto without = controls_test::ScreenOf(bare, true);
    // Inside the frame the spectrum shows hue across and saturation up.
    const COLORREF expected = CKTDrawManager::HlsToRgb(5 / 100.0, 0.5, (60 - 1 - 5) / 60.0);
    // At 5, 5 the hue is 5 / 100 and the saturation (60 - 1 - 5) / 60 = 0.9. COLORREF keeps red in
    // the lowest byte while the picture has it in the highest, so the bytes are put in the other
    // order.
    EXPECT_EQ(withPalette->rgb(5, 5), (GetRValue(expected) << 16) | (GetGValue(expected) << 8) | GetBValue(expected));
    // At least nine tenths of the 6000 pixels, more than 5400, must differ; a frame or a cursor
    // alone would not reach that.
    EXPECT_GT(controls_test::DifferingPixels(*withPalette, *without), 100 * 60 * 9 / 10);
}

// The name falls back to a fixed word while the window text is empty and follows the text once
// there is one. The value spells the colour out in hexadecimal.
TEST_F(ColorPickerTest, AccessibleNameAndValue)
{
    Stage stage(96, 220, 160);
    Place(stage, 220, 160);
    CKTColorPickerCtrl& picker = Make(stage, CKTColorPickerCtrl::kSpectrum, CRect(0, 0, 100, 60));
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    ASSERT_EQ(picker.get_accName(self, &name), S_OK);
    EXPECT_EQ(std::u16string(name), u"ColorPicker");
    // The caller owns each string it gets and frees it before the same variable takes the next
    // one.
    SysFreeString(name);
    picker.SetWindowText("Hue");
    ASSERT_EQ(picker.get_accName(self, &name), S_OK);
    EXPECT_EQ(std::u16string(name), u"Hue");
    SysFreeString(name);
    picker.SetColor(RGB(0x12, 0x34, 0x56));
    BSTR value = nullptr;
    ASSERT_EQ(picker.get_accValue(self, &value), S_OK);
    // The parts stand in the order red, green, blue, each in hexadecimal without a prefix.
    EXPECT_EQ(std::u16string(value), u"Hex={12,34,56}");
    SysFreeString(value);
}

// Draws the four kinds side by side at both scales and compares each scene with a stored picture
// of its own.
TEST_F(ColorPickerTest, PicturesOfTheFourPickers)
{
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        Stage stage(dpi, 260, 150);
        Place(stage, 260, 150);
        Make(stage, CKTColorPickerCtrl::kColorHexagon, CRect(4, 4, 124, 104), 16974, RGB(255, 255, 255));
        CKTColorPickerCtrl& grey =
            Make(stage, CKTColorPickerCtrl::kGreyHexagons, CRect(4, 110, 144, 136), 16972, RGB(192, 192, 192));
        CKTColorPickerCtrl& spectrum = Make(stage, CKTColorPickerCtrl::kSpectrum, CRect(130, 4, 210, 64));
        spectrum.SetHLS(0.3, 0.5, 0.6, FALSE);
        CKTColorPickerCtrl& bar = Make(stage, CKTColorPickerCtrl::kLuminanceBar, CRect(216, 4, 246, 84));
        bar.SetHLS(0.3, 0.25, 0.6, FALSE);
        // This width is given in device pixels, so the test scales it: 14 at 96 DPI and 21 at 144.
        bar.SetLuminanceBarWidth(stage.Scaled(14));
        // The focus is put on the same picker in each round, so that a focus mark cannot vary
        // between runs.
        grey.SetFocus();
        // Draws the page and its children at once, so the picture is not taken while some paint
        // message is still waiting.
        stage.Parent().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        auto screen = controls_test::ScreenOf(stage.Parent());
        const std::string name = dpi == 96 ? "color_pickers" : "color_pickers_144";
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*screen, controls_test::Golden(name), kPickerTolerance, name));
        // Lets the second round build its page on a new stage, as Place needs a parent without a
        // window.
        TearDown();
    }
}

}  // namespace
