// How buttons draw: the look's slots called with the states the drawing
// adjusts (and restores), and the application's buttons, check boxes, a
// split button and a buttons group in the base look, in their sizes and
// states at 96 and 144 DPI, against golden pictures.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <memory>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/ribbon/AppRibbon.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RecordingLook.h"
#include "tests/toolkit/ribbon/RibbonHost.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonButtonsGroup.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonCheckBox.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonStatusBar.h"
#include "toolkit/toolbars/KTCommandManager.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/toolbars/KTToolBar.h"

namespace {

namespace rf = ribbon_fixture;
using ribbon_fixture::AppRibbon;
using ribbon_fixture::BuildAppRibbon;
using ribbon_fixture::RecordingLook;
using ribbon_fixture::RibbonHost;
using ribbon_fixture::ScopedLook;

// A CDC on a canvas' DC, with the bar's font selected.
class CanvasDC {
public:
    // The canvas keeps its DC and lends the handle to m_dc, so the canvas must outlive this
    // object. The callers declare the canvas first, and destruction in reverse order then does the
    // rest. The font matters because measuring and drawing go through the same DC: text extents
    // taken from get() match the text that is drawn.
    CanvasDC(const marlevo::testkit::PixelCanvas& canvas, CWnd& bar)
    {
        m_dc.Attach(canvas.dc());
        m_old = m_dc.SelectObject(&globalUtils.GetRegularFont(bar.GetSafeHwnd()));
        m_dc.SetBkMode(TRANSPARENT);
    }
    ~CanvasDC()
    {
        // The old font goes back while the handle is still attached; after Detach there would be
        // no DC to select it into. Detach then keeps the CDC destructor from deleting a DC that
        // belongs to the canvas.
        m_dc.SelectObject(m_old);
        m_dc.Detach();
    }
    // A copy would restore the font and give up the same handle a second time, so copying is ruled
    // out.
    CanvasDC(const CanvasDC&) = delete;
    CanvasDC& operator=(const CanvasDC&) = delete;
    CDC* get() { return &m_dc; }

private:
    CDC m_dc;
    CFont* m_old = nullptr;
};

// One state at a time: Apply turns each value into the element's flags, and kNormal into none of
// them.
enum class DrawnState { kNormal, kHot, kPressed, kDisabled, kChecked, kFocused };

// Writes all five flags on each call, so a new state replaces the previous one and kNormal works
// as a reset. Pressed also sets the highlight, as a button under a held mouse is both. Other
// flags, such as m_bInGroupDraw or m_bMenuItemMode, are left alone and must be reset by the test
// that sets them.
void Apply(CKTBaseRibbonElement& element, DrawnState state)
{
    element.m_bIsHighlighted = state == DrawnState::kHot || state == DrawnState::kPressed;
    element.m_bIsPressed = state == DrawnState::kPressed;
    element.m_bIsDisabled = state == DrawnState::kDisabled;
    element.m_bIsChecked = state == DrawnState::kChecked;
    element.m_bIsFocused = state == DrawnState::kFocused;
}

// Lays the element out in a size mode at a point; its rectangle.
enum class SizeMode { kLarge, kIntermediate, kCompact };

// The order follows the layout's: the mode flags first, then the text measured in the DC's font,
// then the size asked for, and UpdateAfterLayout once the rectangle is set. kLarge clears both
// flags, which allows the large form but does not force it; a test that depends on it checks
// m_bIsLarge afterwards.
CRect Place(CKTBaseRibbonElement& element, CDC* dc, SizeMode mode, CPoint at)
{
    element.m_bCompactMode = mode == SizeMode::kCompact;
    element.m_bIntermediateMode = mode == SizeMode::kIntermediate;
    element.OnCalcTextSize(dc);
    const CRect rect(at, element.GetSize(dc));
    element.SetRect(rect);
    element.UpdateAfterLayout(dc);
    return rect;
}

// ---- slots and states -------------------------------------------------------------------------------------------

TEST(KTRibbonButtonDrawing, TheLookIsCalledWithTheAdjustedStatesWhichAreRestored)
{
    // Declared before the host, so the recording look is still in place while the host and its bar
    // are destroyed.
    ScopedLook<RecordingLook> look;
    RibbonHost host;
    const AppRibbon app = BuildAppRibbon(host.bar);
    CKTRibbonPanel* tools = app.home->GetPanel(rf::kToolsPanel);
    auto* plain = dynamic_cast<CKTRibbonButton*>(app.home->FindElementByID(rf::kAddInput));
    // The split button has a command of its own and a menu, so its two parts can be hot
    // separately. It is handed to the panel further down and not deleted here.
    auto* split = new CKTRibbonButton(4700, "Split", 2, -1);
    split->AddSubItem(new CKTRibbonButton(4701, "Item"));
    // Command ID 0 with a sub-item makes a button that does nothing but open its menu. That is
    // what separates its disabled rows below from those of the split button.
    auto* menuOnly = new CKTRibbonButton(0, "Menu", 2, -1);
    menuOnly->AddSubItem(new CKTRibbonButton(4702, "Item"));
    tools->Add(split);
    tools->Add(menuOnly);
    marlevo::testkit::PixelCanvas canvas(300, -60);
    CanvasDC dc(canvas, host.bar);
    // One layout serves all the cases. The buttons may share a point because the test compares
    // recorded calls with each button's own rectangle and looks at no pixels.
    for (CKTRibbonButton* button : {plain, split, menuOnly}) Place(*button, dc.get(), SizeMode::kIntermediate, {4, 4});

    // The states the look must see during the drawing, which may differ from the flags the button
    // holds before and after it.
    struct Expected {
        BOOL highlighted, pressed, disabled, checked, menuHot, commandHot;
    };
    // The rows to watch are those where the drawn states differ from the applied ones. Focus sets
    // just m_bIsFocused, yet the look must see a highlight and both parts hot. A disabled
    // menu-only button has m_bIsDisabled set, yet is drawn enabled, unless inGroup is TRUE.
    const struct {
        const char* name;
        CKTRibbonButton* button;
        DrawnState state;
        BOOL inGroup;
        Expected drawn;
    } cases[] = {
        {"normal", plain, DrawnState::kNormal, FALSE, {FALSE, FALSE, FALSE, FALSE, FALSE, FALSE}},
        {"hot", plain, DrawnState::kHot, FALSE, {TRUE, FALSE, FALSE, FALSE, FALSE, FALSE}},
        {"pressed", plain, DrawnState::kPressed, FALSE, {TRUE, TRUE, FALSE, FALSE, FALSE, FALSE}},
        {"disabled", plain, DrawnState::kDisabled, FALSE, {FALSE, FALSE, TRUE, FALSE, FALSE, FALSE}},
        {"checked", plain, DrawnState::kChecked, FALSE, {FALSE, FALSE, FALSE, TRUE, FALSE, FALSE}},
        {"focused: highlighted, both parts hot", split, DrawnState::kFocused, FALSE, {TRUE, FALSE, FALSE, FALSE, TRUE, TRUE}},
        {"disabled split: not highlighted", split, DrawnState::kDisabled, FALSE, {FALSE, FALSE, TRUE, FALSE, FALSE, FALSE}},
        {"disabled menu-only: enabled", menuOnly, DrawnState::kDisabled, FALSE, {FALSE, FALSE, FALSE, FALSE, FALSE, FALSE}},
        {"disabled menu-only in a group", menuOnly, DrawnState::kDisabled, TRUE, {FALSE, FALSE, TRUE, FALSE, FALSE, FALSE}},
    };
    for (const auto& c : cases) {
        Apply(*c.button, c.state);
        // Apply has just cleared the highlight for the disabled state, so it is set again by hand;
        // otherwise the expected FALSE would hold without the drawing having to suppress anything.
        // The std::string makes this a comparison of text and not of pointers.
        if (c.name == std::string("disabled split: not highlighted")) c.button->m_bIsHighlighted = TRUE;
        c.button->m_bInGroupDraw = c.inGroup;
        // A snapshot of what the drawing may adjust, taken after the case's own changes, so that
        // it can be compared with the same five values after OnDraw.
        const BOOL before[] = {c.button->m_bIsHighlighted, c.button->m_bIsPressed, c.button->m_bIsDisabled,
                               c.button->m_bIsFocused, c.button->IsMenuAreaHighlighted()};
        look.look->calls.clear();
        c.button->OnDraw(dc.get());
        // The checks that follow index both calls, so a wrong count has to end the test here. The
        // fill must come first, or it would paint over the border.
        ASSERT_EQ(look.look->calls.size(), 2u) << c.name;
        EXPECT_EQ(look.look->calls[0].slot, "FillRibbonButton") << c.name;
        EXPECT_EQ(look.look->calls[1].slot, "DrawRibbonButtonBorder") << c.name;
        for (const rf::SlotCall& call : look.look->calls) {
            EXPECT_EQ(call.rect, c.button->GetRect()) << c.name;
            EXPECT_EQ(call.highlighted, c.drawn.highlighted) << c.name;
            EXPECT_EQ(call.pressed, c.drawn.pressed) << c.name;
            // The border of a button with a menu is drawn enabled: its menu still opens.
            const BOOL border = call.slot == "DrawRibbonButtonBorder" && c.button->HasMenu();
            // For the disabled split button the fill must get TRUE, but the border gets TRUE &&
            // !TRUE, which is FALSE. The plain disabled button has no menu, so both of its calls
            // must be disabled.
            EXPECT_EQ(call.disabled, c.drawn.disabled && !border) << c.name << " " << call.slot;
            EXPECT_EQ(call.checked, c.drawn.checked) << c.name;
            EXPECT_EQ(call.menuHot, c.drawn.menuHot) << c.name;
            EXPECT_EQ(call.commandHot, c.drawn.commandHot) << c.name;
        }
        const BOOL after[] = {c.button->m_bIsHighlighted, c.button->m_bIsPressed, c.button->m_bIsDisabled,
                              c.button->m_bIsFocused, c.button->IsMenuAreaHighlighted()};
        EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(after))) << c.name;
        // Apply does not touch this flag, so without the reset the last case would leave the
        // menu-only button marked as drawn in a group.
        c.button->m_bInGroupDraw = FALSE;
    }
}

// A button that lacks the picture its place lays out (on the quick access
// toolbar, in a panel layout, without mnemonics) asks the look for its round
// mark in the 16-pixel image square: disabled as the button is, plain in the
// alternate image look (the look's setting given back afterwards). Without
// mnemonics it shows nothing, or the menu check when checked on a menu-mode
// panel; a button in a panel without a picture lays none out and shows none.
TEST(KTRibbonButtonDrawing, AButtonWithoutItsPictureShowsTheLooksMark)
{
    // The outcomes exclude each other: where one kind of mark is expected, the other kind's record
    // must be empty.
    enum class Shown { kNothing, kMark, kMenuCheck };
    // The first four rows have a place that lays out a picture, by placement 1 or layout kind 2.
    // The last three differ in the checked and menu panel flags, which shows that a check alone is
    // not enough for the menu check.
    const struct {
        const char* name;
        int placement;  // 1: on the quick access toolbar
        int layoutKind;
        BOOL noMnemonics, disabled, checked, menuPanel, highlighted;
        int qatSetting;  // the bar's alternate image setting for the toolbar
        Shown shown;
        BOOL plain;
    } cases[] = {
        {"on the toolbar", 1, 0, FALSE, FALSE, FALSE, FALSE, FALSE, 1, Shown::kMark, FALSE},
        {"disabled on the toolbar", 1, 0, FALSE, TRUE, FALSE, FALSE, FALSE, 1, Shown::kMark, FALSE},
        {"alternate image look", 1, 0, FALSE, FALSE, FALSE, FALSE, FALSE, 2, Shown::kMark, TRUE},
        {"in a panel layout", 0, 2, FALSE, FALSE, FALSE, FALSE, FALSE, 1, Shown::kMark, FALSE},
        {"in a panel", 0, 0, FALSE, FALSE, FALSE, FALSE, FALSE, 1, Shown::kNothing, FALSE},
        {"without mnemonics", 0, 0, TRUE, FALSE, FALSE, FALSE, FALSE, 1, Shown::kNothing, FALSE},
        {"checked, no menu panel", 0, 0, TRUE, FALSE, TRUE, FALSE, FALSE, 1, Shown::kNothing, FALSE},
        {"checked on a menu panel", 0, 0, TRUE, FALSE, TRUE, TRUE, TRUE, 1, Shown::kMenuCheck, FALSE},
    };
    ScopedLook<RecordingLook> look;
    RibbonHost host;
    marlevo::testkit::PixelCanvas canvas(60, -30);
    CanvasDC dc(canvas, host.bar);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new button for each case, so no flag carries over, with -1 for both image indexes so
        // that it has no picture. It is in no panel, which is why its parent window and its
        // rectangle are set by hand.
        CKTRibbonButton button(4800, "", -1, -1);
        button.SetParentWnd(&host.bar);
        button.m_nPlacement = c.placement;
        button.m_nPanelLayoutKind = c.layoutKind;
        button.m_bNoMnemonicText = c.noMnemonics;
        button.m_bIsDisabled = c.disabled;
        button.m_bIsChecked = c.checked;
        button.m_bOnMenuModePanel = c.menuPanel;
        button.m_bIsHighlighted = c.highlighted;
        // This setting belongs to the bar and not to the button, so it outlasts the case. Each
        // case therefore writes it, including those off the toolbar, and the value 1 is put back
        // after the loop.
        host.bar.m_alternateImagesModes[CKTRibbonBar::kAltImagesQAT] = c.qatSetting;
        button.SetRect(CRect(4, 2, 40, 26));
        look.look->marks.clear();
        look.look->menuChecks.clear();
        button.OnDraw(dc.get());
        // Holds for the alternate image case too: there the recorded mark is plain, but the look's
        // own flag must be FALSE again once OnDraw returns.
        EXPECT_FALSE(look.look->m_bPlainRibbonMark) << "given back";
        // The image square: half the padding in from the content's left, centred down the button.
        const CSize margin = button.m_szMargin;
        // The button is 24 high from y = 2, so a 16-pixel square centred in it starts at 2 + (24 -
        // 16) / 2 = 6 and ends at 22. Its left edge is counted from the button's left at 4: the
        // whole margin, then half the padding.
        const CRect square(CPoint(4 + margin.cx + button.m_szPadding.cx / 2, 2 + (24 - 16) / 2), CSize(16, 16));
        switch (c.shown) {
        case Shown::kNothing:
            EXPECT_TRUE(look.look->marks.empty());
            EXPECT_TRUE(look.look->menuChecks.empty());
            break;
        case Shown::kMark:
            ASSERT_EQ(look.look->marks.size(), 1u);
            EXPECT_EQ(look.look->marks[0], (RecordingLook::Mark{square, c.disabled, c.plain}));
            EXPECT_TRUE(look.look->menuChecks.empty());
            break;
        case Shown::kMenuCheck:
            EXPECT_TRUE(look.look->marks.empty());
            ASSERT_EQ(look.look->menuChecks.size(), 1u);
            EXPECT_EQ(look.look->menuChecks[0], (RecordingLook::MenuCheck{square, c.highlighted, FALSE}));
            break;
        }
    }
    host.bar.m_alternateImagesModes[CKTRibbonBar::kAltImagesQAT] = 1;
}

// ---- pictures ---------------------------------------------------------------------------------------------------

// Every kind in each of its modes, in the states of the columns; the split
// button and the group in a row of their own.
void DrawGallery(int dpi, const char* name)
{
    // The bar is built at the requested DPI, and the sizes below are measured from it, not fixed,
    // so the same code draws both pictures.
    RibbonHost host(dpi);
    const AppRibbon app = BuildAppRibbon(host.bar);
    CKTRibbonPanel* tools = app.home->GetPanel(rf::kToolsPanel);
    auto* split = new CKTRibbonButton(4700, "Split", 2, 5);
    split->AddSubItem(new CKTRibbonButton(4701, "Item"));
    tools->Add(split);
    auto* group = new CKTRibbonButtonsGroup;
    // The first element spells out the pair type and the braces after it take the same type. Three
    // buttons give the group a middle item with a neighbour on each side, which is the one the
    // states are applied to.
    for (const auto& [id, image] : {std::pair<UINT, int>{4710, 7}, {4711, 8}, {4712, 12}})
        group->AddElement(new CKTRibbonButton(id, "Group", image, -1));
    tools->Add(group);

    CKTBaseRibbonElement* exit = host.bar.FindElementByID(rf::kExit);
    CKTBaseRibbonElement* add = host.bar.FindElementByID(rf::kAddInput);
    CKTBaseRibbonElement* inputs = host.bar.FindElementByID(rf::kInputsPane);
    // The order of the rows is part of the golden pictures: adding, removing or moving a row
    // changes them. Not every element has every mode; the group, for instance, appears just in its
    // compact form.
    const struct {
        CKTBaseRibbonElement* element;
        SizeMode mode;
    } rows[] = {
        {exit, SizeMode::kLarge},        {exit, SizeMode::kIntermediate},  {exit, SizeMode::kCompact},
        {add, SizeMode::kLarge},         {add, SizeMode::kIntermediate},   {add, SizeMode::kCompact},
        {inputs, SizeMode::kLarge},      {inputs, SizeMode::kCompact},     {split, SizeMode::kLarge},
        {split, SizeMode::kIntermediate}, {group, SizeMode::kCompact},
    };
    // One column for each state, in the order of the golden pictures. kFocused has no column here;
    // the recorded-call test above covers it.
    const DrawnState states[] = {DrawnState::kNormal, DrawnState::kHot, DrawnState::kPressed, DrawnState::kDisabled, DrawnState::kChecked};
    const int gap = globalUtils.ScaleIntForWindow(6, host.bar.GetSafeHwnd());

    // Measures first, for the canvas size.
    marlevo::testkit::PixelCanvas probe(10, -10);
    // All columns share the width of the widest element, while each row keeps its own height. Just
    // the width of this size is used.
    CSize cell(0, 0);
    std::vector<int> heights;
    {
        CanvasDC dc(probe, host.bar);
        for (const auto& row : rows) {
            // Placed at the origin for measuring alone. An element occurs in several rows with
            // different modes and can hold one layout at a time, so the drawing pass has to place
            // it again for each cell.
            const CRect rect = Place(*row.element, dc.get(), row.mode, {0, 0});
            cell.cx = std::max(cell.cx, rect.Width());
            heights.push_back(rect.Height());
        }
    }
    int height = gap;
    for (int h : heights) height += h + gap;
    // A gap comes before the first column and after each one. With a widest element of 50 and a
    // gap of 6, five states give 6 + 5 * (50 + 6) = 286. The height is added up in the same way
    // from the rows.
    const int width = gap + int(std::size(states)) * (cell.cx + gap);
    const COLORREF face = globalData.clrBarFace;
    // A COLORREF keeps red in its low byte, while the canvas takes alpha, red, green and blue from
    // the top byte down, so the channels are repacked. RGB(240, 200, 160) is 0x00A0C8F0 as a
    // COLORREF and becomes 0xFFF0C8A0.
    marlevo::testkit::PixelCanvas canvas(width, -height,
                                         0xFF000000u | (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face));
    {
        CanvasDC dc(canvas, host.bar);
        int y = gap;
        for (size_t r = 0; r < std::size(rows); ++r) {
            for (size_t s = 0; s < std::size(states); ++s) {
                CKTBaseRibbonElement& element = *rows[r].element;
                const int x = gap + int(s) * (cell.cx + gap);
                // Each cell gets a fresh layout because one element object is moved along the
                // whole row, and may have been left in another mode by the row before.
                Place(element, dc.get(), rows[r].mode, {x, y});
                if (auto* buttons = dynamic_cast<CKTRibbonButtonsGroup*>(&element)) {
                    // The states go to the group's middle item.
                    Apply(*buttons->GetButton(1), states[s]);
                } else {
                    Apply(element, states[s]);
                }
                element.OnDraw(dc.get());
                // The same object is drawn again in later cells and rows, so it is put back to
                // normal at once. For a group the state sits on the middle button, which needs its
                // own reset.
                Apply(element, DrawnState::kNormal);
                if (auto* buttons = dynamic_cast<CKTRibbonButtonsGroup*>(&element))
                    Apply(*buttons->GetButton(1), DrawnState::kNormal);
            }
            // heights was filled in the order of rows during measuring, so the same index gives
            // this row's height.
            y += heights[r] + gap;
        }
    }
    // Fills are exact; text may differ by 2 levels per channel.
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
        canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/ribbon/golden/" + name + ".png", 2, name));
}

// A large button with a menu: the arrow under a one-line label, after the
// second line of a label split over two.
TEST(KTRibbonButtonDrawing, TheArrowOfALargeButtonFollowsTheLinesOfItsLabel)
{
    ScopedLook<RecordingLook> look;
    RibbonHost host;
    const AppRibbon app = BuildAppRibbon(host.bar);
    CKTRibbonPanel* tools = app.home->GetPanel(rf::kToolsPanel);
    // The two labels are chosen for how they break: "Split" stays on one line and "Stream Sources"
    // goes onto two. The test checks this before it relies on it.
    auto* oneLine = new CKTRibbonButton(4760, "Split", 2, 5);
    auto* twoLines = new CKTRibbonButton(4761, "Stream Sources", 2, 5);
    for (CKTRibbonButton* button : {oneLine, twoLines}) {
        button->AddSubItem(new CKTRibbonButton(4762, "Item"));
        tools->Add(button);
    }
    marlevo::testkit::PixelCanvas canvas(200, -100);
    CanvasDC dc(canvas, host.bar);
    // Measured in the DC that also draws the label, so the expected positions follow the font in
    // use and not fixed pixel values.
    const int lineHeight = dc.get()->GetTextExtent("Wg").cy;
    for (CKTRibbonButton* button : {oneLine, twoLines}) {
        const BOOL split = button == twoLines;
        SCOPED_TRACE(split ? "two lines" : "one line");
        const CRect rect = Place(*button, dc.get(), SizeMode::kLarge, {4, 4});
        // Clearing the compact and intermediate flags does not make a button large by itself. If
        // the layout chose another form, the arithmetic below would not apply.
        ASSERT_TRUE(button->m_bIsLarge);
        CString first, second;
        button->GetLabelLines(first, second);
        ASSERT_EQ(second.IsEmpty(), !split);
        look.look->arrows.clear();
        button->OnDraw(dc.get());
        ASSERT_EQ(look.look->arrows.size(), 1u);
        const CRect arrow = look.look->arrows[0];
        // The top of the second label line: below the large image, a space of 5 and one line of
        // text. With the button at y = 4, an image 32 high and lines of 13, that is 4 + 32 + 5 +
        // 13 = 54, and the arrow beside that line is expected at 56.
        const int secondTop = rect.top + button->GetImageSize(FALSE).cy + 5 + lineHeight;
        if (split) {
            // The second line and the arrow are centred as a pair, which shifts the text left by
            // half the arrow's width. For a button from 4 to 64, an arrow 6 wide and text 40 wide,
            // the text ends at (68 - 6) / 2 + 20 = 51 and the arrow starts at 52. Text 52 wide
            // would put it at 58, so the limit of 64 - 2 - 6 = 56 applies.
            const int textRight = (rect.left + rect.right - arrow.Width()) / 2 + dc.get()->GetTextExtent(second).cx / 2;
            EXPECT_EQ(arrow.left, std::min(textRight + 1, int(rect.right) - 2 - arrow.Width()));
            EXPECT_EQ(arrow.top, secondTop + 2);
        } else {
            // One pixel of slack, since halving odd widths rounds.
            EXPECT_LE(std::abs(arrow.CenterPoint().x - rect.CenterPoint().x), 1);
            // Taking lineHeight off secondTop gives the top of the first label line, so this bound
            // says that the arrow does not reach up into the image.
            EXPECT_GE(arrow.top, secondTop - lineHeight);
        }
    }
}

// The badge is registered with the command manager under a command ID, and the button finds it
// through its own ID. One button is redrawn with four sets of flags and rectangles, and the
// recorded badge must move accordingly; once the registration is removed, nothing may be drawn or
// measured.
TEST(KTRibbonButtonDrawing, ACountersBadgeSitsAtTheFarEdgeByLayout)
{
    ScopedLook<RecordingLook> look;
    RibbonHost host;
    constexpr UINT kId = 4710;
    CKTRibbonButton button(kId, "Alarms", 0, -1);
    button.SetParentWnd(&host.bar);
    marlevo::testkit::PixelCanvas canvas(200, -80);
    CanvasDC dc(canvas, host.bar);
    const COLORREF red = RGB(200, 10, 10);
    TheCommandManager()->SetBadge(kId, 3, red);
    // The first three badges are 12 by 12. Small: 110 - 12 = 98 and 32 - 12 = 20 give the bottom
    // right corner. On a menu the badge is centred in a row 22 high, 40 + (22 - 12) / 2 = 45. As a
    // menu item it is as wide as the row is high, so it starts at 120 - 22 = 98.
    const struct {
        const char* layout;
        CRect rect;
        BOOL large, menuPanel, menuItem;
        CRect badge;
    } cases[] = {
        {"small: bottom right", CRect(10, 10, 110, 32), FALSE, FALSE, FALSE, CRect(98, 20, 110, 32)},
        {"large: top right", CRect(10, 4, 60, 70), TRUE, FALSE, FALSE, CRect(48, 4, 60, 16)},
        {"on a menu: centred at the right", CRect(0, 40, 120, 62), FALSE, TRUE, FALSE, CRect(108, 45, 120, 57)},
        {"as a menu item: the row's far end, as wide as high", CRect(0, 40, 120, 62), FALSE, TRUE, TRUE,
         CRect(98, 40, 120, 62)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        look.look->badges.clear();
        // The flags are set directly and no layout is run, so the form stays exactly as the case
        // gives it when OnDraw reads it.
        button.m_bIsLarge = c.large;
        button.m_bOnMenuModePanel = c.menuPanel;
        button.m_bMenuItemMode = c.menuItem;
        button.SetRect(c.rect);
        EXPECT_TRUE(button.HasBadge());
        button.OnDraw(dc.get());
        // Comparing the whole list also checks that one badge was drawn and no more, along with
        // its count and colour.
        EXPECT_EQ(look.look->badges, std::vector<RecordingLook::Badge>({{c.badge, 3, red}}));
    }
    button.m_bMenuItemMode = FALSE;
    // The command manager is shared beyond this test, so the badge must not stay registered. The
    // checks after it use the removal to show that the button keeps no copy.
    TheCommandManager()->RemoveBadge(kId);
    look.look->badges.clear();
    EXPECT_FALSE(button.HasBadge());
    EXPECT_EQ(button.GetBadgeSize(dc.get()), CSize(0, 0));
    button.OnDraw(dc.get());
    EXPECT_TRUE(look.look->badges.empty());
}

// The first and last rows of the canvas holding dark (text) pixels; -1, -1 without any.
std::pair<int, int> DarkRows(const marlevo::testkit::PixelCanvas& canvas)
{
    std::pair<int, int> rows(-1, -1);
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const uint32_t c = canvas.rgb(x, y);
            // Dark means that all three channels are below 0x60, so a strong single colour or the
            // light edge of smoothed text does not count. The first hit fixes the top row, each
            // later row with a hit moves the bottom one, and the rest of a row is skipped after
            // its first hit.
            if ((c & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && ((c >> 16) & 0xFF) < 0x60) {
                if (rows.first < 0) rows.first = y;
                rows.second = y;
                break;
            }
        }
    return rows;
}

// The first column of the canvas holding dark (text) pixels; -1 without any.
int FirstDarkColumn(const marlevo::testkit::PixelCanvas& canvas)
{
    // Columns form the outer loop, so the first dark pixel found is in the leftmost dark column,
    // whatever its row.
    for (int x = 0; x < canvas.width(); ++x)
        for (int y = 0; y < canvas.height(); ++y) {
            const uint32_t c = canvas.rgb(x, y);
            if ((c & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && ((c >> 16) & 0xFF) < 0x60) return x;
        }
    return -1;
}

// A label starts at the text column its panel gives (three margins past
// it), else after the gap; a highlighted search result moves it on by the
// padding.
TEST(KTRibbonButtonDrawing, TheLabelStartsAtThePanelsTextColumn)
{
    RibbonHost host;
    // With margins of 3, a column of 40 puts the label at 40 + 3 * 3 = 49, and a padding of 8
    // moves it to 57. Without a column it starts at 3. The upper limits leave 3 pixels for the
    // blank space before the first letter's stroke.
    const struct {
        const char* name;
        int column;
        BOOL highlightWords;
        int from, to;  // where the first stroke of the label may lie
    } cases[] = {
        {"no column: after the margin", 0, FALSE, 3, 6},
        {"a column of 40", 40, FALSE, 49, 52},
        {"a column of 40, highlighted words, padding 8", 40, TRUE, 57, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No image in either size, so nothing dark can come before the label and be taken for its
        // first stroke.
        CKTRibbonButton button(4721, "Inputs", -1, -1);
        button.SetParentWnd(&host.bar);
        // This field carries the panel's text column to the button; 0 stands for no column.
        button.m_nLayoutValue2 = c.column;
        button.m_bHighlightWords = c.highlightWords;
        if (c.highlightWords) button.m_szPadding = CSize(8, 0);
        marlevo::testkit::PixelCanvas canvas(160, -24);
        CanvasDC dc(canvas, host.bar);
        button.SetRect(CRect(0, 0, 160, 24));
        button.OnDraw(dc.get());
        const int first = FirstDarkColumn(canvas);
        EXPECT_GE(first, c.from);
        EXPECT_LE(first, c.to);
    }
}

// Draws the same button twice in the same rectangle, without and with its description, and
// compares the rows that hold text. The positions are tested relative to each other and to the
// label's height, so no exact font metrics are needed.
TEST(KTRibbonButtonDrawing, AShownDescriptionGoesUnderABoldLabelAtTheTop)
{
    RibbonHost host;
    CKTRibbonButton button(4720, "Add Input", -1, -1, TRUE);
    button.SetParentWnd(&host.bar);
    button.SetDescription("Adds a stream read from a file or from a network address");
    const CRect rect(0, 0, 240, 64);
    struct Drawn {
        int labelHeight;
        std::pair<int, int> rows;
    };
    // Each call draws on a new canvas, so the rows found belong to that drawing alone. The label's
    // height is measured here because the font is selected just as long as this DC lives.
    const auto draw = [&](BOOL showDescription) {
        button.m_bAlwaysShowDescription = showDescription;
        marlevo::testkit::PixelCanvas canvas(rect.Width(), -rect.Height());
        CanvasDC dc(canvas, host.bar);
        button.SetRect(rect);
        button.OnDraw(dc.get());
        return Drawn{int(dc.get()->GetTextExtent("Add Input").cy), DarkRows(canvas)};
    };
    const Drawn plain = draw(FALSE);
    const Drawn described = draw(TRUE);
    // DarkRows gives -1 for a canvas without text, and -1 would satisfy the "less than" checks
    // below, so both drawings must be shown to hold text first.
    ASSERT_GE(plain.rows.first, 0);
    ASSERT_GE(described.rows.first, 0);
    // Alone the label is centred; with the description it starts at the top and the description follows under it.
    EXPECT_GT(plain.rows.first, rect.Height() / 2 - plain.labelHeight);
    // The label must lie within one label height of the middle on either side. For a label 13 high
    // in the 64-pixel rectangle, that means between rows 19 and 45.
    EXPECT_LT(plain.rows.second, rect.Height() / 2 + plain.labelHeight);
    EXPECT_LT(described.rows.first, plain.rows.first);
    // The text must span more than a label's height plus 2, which a single line could not do, so a
    // second line must be present below it.
    EXPECT_GT(described.rows.second, described.rows.first + described.labelHeight + 2);
    EXPECT_STREQ(button.GetToolTipText(), "");
}

// A button that notes the states its image is drawn in.
class ImageStatesButton : public CKTRibbonButton {
public:
    using CKTRibbonButton::CKTRibbonButton;
    struct States {
        BOOL disabled, forMenu, forList, small;
        int placement = 0;
        CRect rect;
    };
    // Replaces the painting with a note of the flags as they are at the moment of the call. It
    // does not use the DC, which is why a test can pass nullptr or a rectangle that lies off the
    // canvas.
    void DrawImage(CDC*, BOOL small, CRect) override
    {
        drawn.push_back({m_bIsDisabled, m_bDrawingImageForMenu, m_bDrawingForList, small, m_nPlacement, GetRect()});
    }
    std::vector<States> drawn;
};

// A list or menu entry shows the image enabled, drawn as for a menu; a
// status-bar element in high contrast keeps its bar's look. The states
// come back afterwards.
TEST(KTRibbonButtonDrawing, AListImageIsDrawnEnabledAsForAMenuAndTheStatesComeBack)
{
    RibbonHost host;
    CKTRibbonStatusBar status;
    // High contrast is a global setting that the other tests share, so its value is kept here and
    // put back after the loop.
    const BOOL highContrast = globalData.bIsBlackHighContrast;
    // The second and third rows differ in the parent alone, which shows that high contrast by
    // itself does not switch off the drawing as for a menu.
    const struct {
        const char* why;
        CWnd* parent;
        BOOL highContrast, forMenu;
    } rows[] = {
        {"on the ribbon", &host.bar, FALSE, TRUE},
        {"on the ribbon in high contrast", &host.bar, TRUE, TRUE},
        {"on a status bar in high contrast", &status, TRUE, FALSE},
    };
    for (const auto& row : rows) {
        globalData.bIsBlackHighContrast = row.highContrast;
        ImageStatesButton button(4730, "Add Input", 0, -1);
        button.SetParentWnd(row.parent);
        // Starts out disabled, so that the FALSE noted during the drawing and the TRUE found
        // afterwards prove that the state was changed and then restored.
        button.m_bIsDisabled = TRUE;
        button.DrawImageForList(nullptr, TRUE, CRect(0, 0, 16, 16));
        ASSERT_EQ(button.drawn.size(), 1u) << row.why;
        EXPECT_FALSE(button.drawn[0].disabled) << row.why;
        EXPECT_EQ(button.drawn[0].forMenu, row.forMenu) << row.why;
        EXPECT_TRUE(button.drawn[0].forList) << row.why;
        EXPECT_TRUE(button.drawn[0].small) << row.why;
        EXPECT_TRUE(button.m_bIsDisabled) << row.why;
        EXPECT_FALSE(button.m_bDrawingImageForMenu) << row.why;
        EXPECT_FALSE(button.m_bDrawingForList) << row.why;
    }
    globalData.bIsBlackHighContrast = highContrast;
}

// A copy's image is its original's, drawn with the copy's states: the
// original has them for the drawing only.
TEST(KTRibbonButtonDrawing, ACopyLendsItsStatesToTheOriginalThatDrawsItsImage)
{
    // The original is the noting kind and the copy a plain button, so an entry in drawn means that
    // the copy passed the drawing on to its original.
    ImageStatesButton original(4731, "Add Input", 0, -1);
    original.SetRect(CRect(0, 0, 80, 22));
    CKTRibbonButton copy(4731, "Add Input", 0, -1);
    copy.SetOriginal(&original);
    // Each state set on the copy differs from the original's, so a value seen during the drawing
    // shows whose it was, and a value left behind afterwards would be noticed.
    copy.m_bIsDisabled = TRUE;
    copy.m_nPlacement = 1;
    copy.m_bDrawingImageForMenu = TRUE;
    copy.m_bDrawingForList = TRUE;
    copy.SetRect(CRect(200, 4, 222, 26));
    marlevo::testkit::PixelCanvas canvas(20, -20);
    CDC dc;
    dc.Attach(canvas.dc());
    // The rectangle lies outside the 20 by 20 canvas. That does not matter, since the original
    // notes the call and paints nothing.
    copy.DrawImage(&dc, TRUE, CRect(203, 7, 219, 23));
    dc.Detach();
    ASSERT_EQ(original.drawn.size(), 1u);
    const ImageStatesButton::States& lent = original.drawn[0];
    EXPECT_TRUE(lent.disabled);
    EXPECT_TRUE(lent.forMenu);
    EXPECT_TRUE(lent.forList);
    EXPECT_EQ(lent.placement, 1);
    EXPECT_EQ(lent.rect, CRect(200, 4, 222, 26));
    // Given back.
    EXPECT_FALSE(original.m_bIsDisabled);
    EXPECT_FALSE(original.m_bDrawingImageForMenu);
    EXPECT_FALSE(original.m_bDrawingForList);
    EXPECT_EQ(original.m_nPlacement, 0);
    EXPECT_EQ(original.GetRect(), CRect(0, 0, 80, 22));
}

// A button's own icon: drawn as it is when enabled; disabled through a
// list of its own, drawn grey as a disabled image of a list is (also when
// the bar asks for grey disabled images). An element without mnemonics
// draws only a small picture it has.
TEST(KTRibbonButtonDrawing, ADisabledIconIsDrawnGreyThroughAListOfItsOwn)
{
    const struct {
        const char* name;
        BOOL disabled, greyBar;
    } cases[] = {
        {"enabled", FALSE, FALSE},
        {"disabled", TRUE, FALSE},
        {"disabled, the bar greys", TRUE, TRUE},
    };
    RibbonHost host;
    auto home = ribbon_fixture::MakeHomeCategory(&host.bar);
    const uint32_t white = 0xFFFFFFu;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A large icon only: the large picture of the strip's first image.
        const HICON icon = home->GetImages(CKTRibbonCategory::kLargeImages).ExtractIcon(0);
        ASSERT_NE(icon, nullptr);
        CKTRibbonButton button(4740, "Exit", icon, FALSE, nullptr, TRUE, TRUE, 1, FALSE, nullptr);
        button.SetParentWnd(&host.bar);
        button.m_bIsDisabled = c.disabled;
        // A setting of the whole bar: it goes back to FALSE straight after the drawing, so that it
        // cannot affect the next case or the check on the large-only button.
        host.bar.m_bGrayscaleDisabledImages = c.greyBar;
        marlevo::testkit::PixelCanvas canvas(40, -40, 0xFFFFFFFFu);
        CDC dc;
        dc.Attach(canvas.dc());
        button.DrawImage(&dc, FALSE, CRect(4, 4, 36, 36));
        dc.Detach();
        host.bar.m_bGrayscaleDisabledImages = FALSE;
        // The expected picture: the same icon drawn by the system at the same place and size.
        // Pixel (20, 20) is the middle of the 32-pixel icon that starts at 4, and is compared on
        // both canvases.
        marlevo::testkit::PixelCanvas reference(40, -40, 0xFFFFFFFFu);
        ::DrawIconEx(reference.dc(), 4, 4, icon, 32, 32, 0, nullptr, DI_NORMAL);
        const uint32_t original = reference.rgb(20, 20), drawn = canvas.rgb(20, 20);
        // With a white middle, the sampled pixel could not tell a drawn icon from the empty
        // background.
        ASSERT_NE(original, white) << "the icon has a coloured middle";
        if (!c.disabled) {
            EXPECT_EQ(drawn, original);
            continue;
        }
        const int r = int(drawn >> 16) & 0xFF, g = int(drawn >> 8) & 0xFF, b = int(drawn) & 0xFF;
        EXPECT_NE(drawn, original);
        EXPECT_NE(drawn, white);
        // Grey means equal channels, with 2 levels allowed for rounding: 120, 121, 119 passes with
        // differences of 1 and 2. The checks before it rule out an unchanged icon and an empty
        // canvas, which white would otherwise pass as grey.
        EXPECT_TRUE(std::abs(r - g) <= 2 && std::abs(g - b) <= 2) << "grey: " << std::hex << drawn;
    }
    for (const BOOL noMnemonics : {FALSE, TRUE}) {
        // No small image (-1), but the first large one. The picture comes from the category's
        // image lists, so the parent category has to be set before drawing.
        CKTRibbonButton largeOnly(4741, "Large", -1, 0);
        largeOnly.SetParentCategory(home.get());
        largeOnly.m_bNoMnemonicText = noMnemonics;
        marlevo::testkit::PixelCanvas canvas(40, -40, 0xFFFFFFFFu);
        CDC dc;
        dc.Attach(canvas.dc());
        largeOnly.DrawImage(&dc, FALSE, CRect(4, 4, 36, 36));
        dc.Detach();
        // A canvas that is still white in all 1600 pixels means that nothing was drawn. This must
        // be so exactly when the button is without mnemonics, so one comparison covers both
        // rounds.
        EXPECT_EQ(canvas.count(white) == 40 * 40, bool(noMnemonics)) << "without mnemonics: " << noMnemonics;
    }
}

TEST(KTRibbonButtonDrawing, TheApplicationsButtonsAt96Dpi) { DrawGallery(96, "ribbon_buttons_96"); }

TEST(KTRibbonButtonDrawing, TheApplicationsButtonsAt144Dpi) { DrawGallery(144, "ribbon_buttons_144"); }

}  // namespace

namespace {

// Buttons shown as menu items (a popup's menu look): plain, hot, disabled,
// checked, and a button with a menu, which shows the sub-menu mark.
TEST(KTRibbonButtonDrawing, MenuItemsAt96Dpi)
{
    RibbonHost host;
    const AppRibbon app = BuildAppRibbon(host.bar);
    CKTRibbonPanel* tools = app.home->GetPanel(rf::kToolsPanel);
    auto* withMenu = new CKTRibbonButton(4720, "More", 0, -1);
    withMenu->AddSubItem(new CKTRibbonButton(4721, "Item"));
    tools->Add(withMenu);
    // Despite its name, this variable holds the button found under kAddInput. It fills the first
    // four rows of the picture, one for each state.
    auto* preferences = dynamic_cast<CKTRibbonButton*>(app.home->FindElementByID(rf::kAddInput));
    const struct {
        CKTRibbonButton* button;
        DrawnState state;
    } rows[] = {{preferences, DrawnState::kNormal}, {preferences, DrawnState::kHot}, {preferences, DrawnState::kDisabled},
                {preferences, DrawnState::kChecked}, {withMenu, DrawnState::kHot}};
    const int rowHeight = 22, width = 160;
    const COLORREF face = globalData.clrBarFace;
    marlevo::testkit::PixelCanvas canvas(width, -int(std::size(rows)) * rowHeight,
                                         0xFF000000u | (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face));
    {
        CanvasDC dc(canvas, host.bar);
        int y = 0;
        for (const auto& row : rows) {
            // Switched on after the button was added to the panel, and the row's rectangle is set
            // directly: a menu item takes the width and height of its row, so Place is not used
            // here.
            row.button->m_bMenuItemMode = TRUE;
            row.button->SetRect(CRect(0, y, width, y + rowHeight));
            Apply(*row.button, row.state);
            // Compares the highlight after Apply with the one after OnDraw, so a menu item that
            // changes it for drawing must put it back.
            const BOOL before = row.button->m_bIsHighlighted;
            row.button->OnDraw(dc.get());
            EXPECT_EQ(row.button->m_bIsHighlighted, before);
            // The next row may use the same button, so its state is cleared before moving on.
            Apply(*row.button, DrawnState::kNormal);
            y += rowHeight;
        }
    }
    // Fills are exact; text may differ by 2 levels per channel.
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
        canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/ribbon/golden/ribbon_menu_items_96.png", 2,
        "ribbon_menu_items_96"));
}

// A menu item without a ribbon picture shows the toolbars' picture for its
// command in the image column, when they have one.
TEST(KTRibbonButtonDrawing, AMenuItemWithoutARibbonImageShowsTheToolbarsPictureForItsCommand)
{
    RibbonHost host;
    constexpr UINT kId = 4750;
    // A reference to the image list that the toolbars share, not a copy. What the test loads into
    // it has to be cleared again at the end.
    CKTToolBarImages& shared = CKTToolBar::SharedImages(CKTToolBar::kNormal);
    shared.SetImageSize(CSize(16, 16));
    ASSERT_TRUE(shared.LoadById(rf::kHomeSmallStrip, AfxGetResourceHandle()));
    // The picture's colour: the middle of image 2 of the strip.
    marlevo::testkit::PixelCanvas reference(16, -16, 0xFFFFFFFFu);
    {
        ImageDrawContext context;
        ASSERT_TRUE(shared.BeginDraw(context));
        shared.DrawAt(reference.dc(), 0, 0, 2);
        shared.EndDraw(context);
    }
    const uint32_t picture = reference.rgb(8, 8);
    // Draws a menu item without a ribbon picture and counts the pixels that have exactly the
    // sampled colour. The button is made anew each time, so the two runs differ just in what the
    // command manager knows about the command.
    const auto draw = [&]() {
        CKTRibbonButton button(kId, "Print", -1, -1);
        button.SetParentWnd(&host.bar);
        button.m_bMenuItemMode = TRUE;
        button.SetRect(CRect(0, 0, 160, 22));
        auto canvas = std::make_unique<marlevo::testkit::PixelCanvas>(160, -22, 0xFFFFFFFFu);
        CanvasDC dc(*canvas, host.bar);
        button.OnDraw(dc.get());
        return canvas->count(picture);
    };
    const int without = draw();
    // Ties the command to image 2 of the shared list, the one the colour was sampled from. Setting
    // -1 afterwards removes the tie, and this happens before the results are checked, so a failed
    // check leaves nothing behind.
    TheCommandManager()->SetCmdImage(kId, 2, FALSE);
    const int with = draw();
    TheCommandManager()->SetCmdImage(kId, -1, FALSE);
    shared.Clear();
    EXPECT_EQ(without, 0);
    // The first count being 0 shows that neither the text nor the background has this colour. A 16
    // by 16 picture has 256 pixels, so more than 100 matches mean that the picture itself was
    // drawn.
    EXPECT_GT(with, 100);
}

}  // namespace
