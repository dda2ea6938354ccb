// The themed header: the sort state (single and multiple sort, the add
// flag, -1 clearing), the multi-line layout, where the items' parts land
// (read from a recording DC), hot and pressed faces, the font's line
// height, and a golden picture of a header with marks, a check box and two
// lines.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/RecordingCanvas.h"
#include "toolkit/controls/KTHeaderCtrl.h"
#include "toolkit/controls/KTListCtrl.h"
#include "toolkit/themes/KTVisualManager.h"

namespace headerctrltest {
namespace {

using controls_test::Stage;
using marlevo::testkit::PumpUntilIdle;
using marlevo::testkit::RecordingCanvas;

// Slack for the golden picture only; the geometry tests below compare exact numbers.
constexpr int kHeaderGoldenTolerance = 2;

// A header that records which items it was asked to draw and how.
class RecordingHeader : public CKTHeaderCtrl {
public:
    struct Drawn {
        int item;
        CRect rect;
        BOOL pressed;
        BOOL highlighted;
    };
    // Notes the arguments first, then lets the base class draw, so that one pass fills both the
    // drawn list and the DrawText calls that Texts() hands back.
    void OnDrawItem(CDC* dc, int item, CRect rect, BOOL pressed, BOOL highlighted) override
    {
        drawn.push_back({item, rect, pressed, highlighted});
        CKTHeaderCtrl::OnDrawItem(dc, item, rect, pressed, highlighted);
    }
    // In drawing order, and it grows with each paint the window gets, so a test reads it only
    // after Texts() has emptied it and drawn once.
    std::vector<Drawn> drawn;
};

// A report list whose header is a CKTHeaderCtrl (or the recording one).
class HeaderFixture : public ::testing::Test {
protected:
    // The visual manager is shared between tests. Dropping it before and after each one keeps a
    // theme set elsewhere out of the measurements.
    void SetUp() override { CKTVisualManager::DestroyCurrent(); }
    void TearDown() override
    {
        // The list goes before the visual manager, so no list window is left to paint while the
        // manager is being destroyed. The Stage is a local of the test body and is already
        // destructed when this runs.
        list.reset();
        CKTVisualManager::DestroyCurrent();
    }
    // LVS_REPORT is what gives the list a header. The columns take 110 + 90 + 70 = 270 of the
    // list's 320 pixels. Creation is checked with EXPECT because a fatal ASSERT cannot be used in
    // a function that returns a value.
    CKTListCtrl& MakeList(Stage& stage, DWORD style = 0)
    {
        list = std::make_unique<CKTListCtrl>();
        EXPECT_TRUE(list->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | style, CRect(10, 10, 330, 170), &stage.Parent(), 5));
        list->InsertColumn(0, "Service", LVCFMT_LEFT, 110);
        list->InsertColumn(1, "Bitrate", LVCFMT_RIGHT, 90);
        list->InsertColumn(2, "PID", LVCFMT_LEFT, 70);
        PumpUntilIdle();
        return *list;
    }
    std::unique_ptr<CKTListCtrl> list;
};

// The steps share one header, so each row starts from the result of the row before and their order
// matters. In the wanted directions 1 is ascending, -1 descending and 0 no mark: after {-1, 0, 0},
// adding column 1 descending gives {-1, -1, 0}.
TEST(HeaderSortState, SetSortColumnFollowsTheAddFlagOnlyWithMultipleSort)
{
    struct Step {
        const char* why;
        BOOL multiple;
        int column;
        BOOL ascending;
        BOOL add;
        std::vector<int> want;  // directions of columns 0..2 afterwards
    };
    const Step steps[] = {
        {"column 2 ascending", FALSE, 2, TRUE, FALSE, {0, 0, 1}},
        {"add is ignored without multiple sort", FALSE, 0, TRUE, TRUE, {1, 0, 0}},
        {"descending replaces", FALSE, 0, FALSE, FALSE, {-1, 0, 0}},
        {"multiple sort adds column 1 descending", TRUE, 1, FALSE, TRUE, {-1, -1, 0}},
        {"multiple sort without add still replaces", TRUE, 2, TRUE, FALSE, {0, 0, 1}},
        {"adding again keeps both", TRUE, 0, TRUE, TRUE, {1, 0, 1}},
        {"-1 clears all marks", TRUE, -1, TRUE, TRUE, {0, 0, 0}},
    };
    // No window is created: the sort state is set and read on the bare object.
    CKTHeaderCtrl header;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.why);
        // Has to come before SetSortColumn, because it decides whether the add flag counts. In the
        // second row add is TRUE while multiple sort is off, so column 2 loses its mark and the
        // result is {1, 0, 0}, not {1, 0, 1}.
        header.EnableMultipleSort(step.multiple);
        header.SetSortColumn(step.column, step.ascending, step.add);
        for (int column = 0; column < 3; ++column) EXPECT_EQ(header.GetSortDirection(column), step.want[column]);
    }
}

// Only the two extra lines add height: (3 - 1) * 16 = 32. The test compares differences, so the
// padding around a single line does not matter.
TEST_F(HeaderFixture, ThreeLinesOfSixteenPixelsMakeTheHeaderThirtyTwoPixelsTaller)
{
    Stage stage(96, 360, 200);
    CKTListCtrl& made = MakeList(stage);
    CFont font;
    // A positive height asks for the cell height, which is why the line height can be expected to
    // be exactly 16.
    ASSERT_TRUE(font.CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"));
    CKTHeaderCtrl& header = made.GetHeaderCtrl();
    header.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), FALSE);
    // Asks for the layout the way a list view does: area is the room on offer, and position
    // receives the place the header wants. The header takes its height off the top of area, so
    // area.top must equal cy. Both structures are made anew for each call because Layout writes to
    // them.
    auto heightOf = [&] {
        CRect area(0, 0, 300, 200);
        WINDOWPOS position{};
        HDLAYOUT layout{&area, &position};
        header.Layout(&layout);
        EXPECT_EQ(area.top, position.cy);
        return position.cy;
    };
    const int single = heightOf();
    header.SetLineCount(3);
    EXPECT_EQ(header.GetLineHeight(), 16);
    EXPECT_EQ(heightOf() - single, 32);
    CRect window;
    // Layout only fills in a WINDOWPOS and moves nothing, so this checks separately that
    // SetLineCount made the real window grow.
    header.GetWindowRect(window);
    EXPECT_EQ(window.Height(), single + 32);
    header.SetLineCount(1);
    EXPECT_EQ(heightOf(), single);
}

// Follows the line height through its states: -1 while there is one line, measured from the font
// already set once a second line is asked for (13), and measured again when the font changes later
// (22).
TEST_F(HeaderFixture, SetFontMeasuresTheLineHeightOnlyWithSeveralLines)
{
    Stage stage(96, 360, 200);
    CKTHeaderCtrl& header = MakeList(stage).GetHeaderCtrl();
    CFont small, large;
    ASSERT_TRUE(small.CreateFont(13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"));
    ASSERT_TRUE(large.CreateFont(22, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"));
    header.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(small.GetSafeHandle()), FALSE);
    EXPECT_EQ(header.GetLineHeight(), -1);
    header.SetLineCount(2);
    EXPECT_EQ(header.GetLineHeight(), 13);
    // through the list, which lays its header out again with the new font
    list->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(large.GetSafeHandle()), FALSE);
    EXPECT_EQ(header.GetLineHeight(), 22);
    CRect window;
    header.GetWindowRect(window);
    CRect area(0, 0, 300, 200);
    WINDOWPOS position{};
    HDLAYOUT layout{&area, &position};
    header.Layout(&layout);
    // The window must already have the height that Layout asks for. If the new font had not led to
    // a new layout, the window would still have the height for 13 pixel lines.
    EXPECT_EQ(window.Height(), position.cy);
}

// Item rectangles and text placement, from the calls the header made on a recording DC.
class HeaderDrawingTest : public ::testing::Test {
protected:
    void SetUp() override { CKTVisualManager::DestroyCurrent(); }
    void TearDown() override
    {
        // The header is a member and lives longer than the test's Stage. The handle can be null
        // here, for example after the golden test, which destroys the window itself.
        if (header.GetSafeHwnd() != nullptr) header.DestroyWindow();
        CKTVisualManager::DestroyCurrent();
    }
    // The window is 400 x 30, the same as the canvas in Texts(), so rectangles from GetItemRect
    // can be compared directly with recorded coordinates. HDS_BUTTONS makes the items behave as
    // buttons, which the pressed state needs.
    void Make(Stage& stage, DWORD style)
    {
        ASSERT_TRUE(header.Create(WS_CHILD | WS_VISIBLE | HDS_HORZ | HDS_BUTTONS | style, CRect(0, 0, 400, 30),
                                  &stage.Parent(), 9));
    }
    // Appends, as the current item count is used as the index. The image bits go into the mask and
    // the format only for an index of 0 or more, so the default of -1 gives an item without an
    // image.
    void Add(const char* text, int width, int format, int image = -1)
    {
        HDITEMA item{};
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT | (image >= 0 ? HDI_IMAGE : 0);
        item.pszText = const_cast<char*>(text);
        item.cxy = width;
        item.fmt = format | HDF_STRING | (image >= 0 ? HDF_IMAGE : 0);
        item.iImage = image;
        header.InsertItem(header.GetItemCount(), &item);
    }
    // Draws the whole header once on a recording DC and returns its DrawText calls in order. The
    // tests read args[0], [1] and [2] as the left, top and right of the text rectangle and args[4]
    // as the format flags. Some tests call it only to refill header.drawn.
    std::vector<marlevo::gdi::RecordedCall> Texts()
    {
        RecordingCanvas canvas(400, 30);
        header.drawn.clear();
        header.DrawAll(CDC::FromHandle(canvas.dc()));
        return canvas.named("DrawText");
    }
    RecordingHeader header;
};

// Both items are 150 wide. The first text starts at 0 + 1 + 16 + 4 = 21, and the second text's
// area ends at 300 - 4 = 296.
TEST_F(HeaderDrawingTest, RightAlignedImageAndTextSitAgainstTheRightEdge)
{
    Stage stage(96, 420, 60);
    Make(stage, 0);
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32, 1, 0));
    HBITMAP picture = controls_test::MakeSolidBitmap(16, 16, 0x2060A0);
    // ImageList_Add returns the index of the new image, 0 in an empty list. It copies the pixels,
    // so the bitmap stays the test's to delete.
    ASSERT_EQ(::ImageList_Add(images.GetSafeHandle(), picture, nullptr), 0);
    header.SetImageList(&images);
    Add("Left", 150, HDF_LEFT, 0);
    Add("Right", 150, HDF_RIGHT, 0);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    CRect left, right;
    header.GetItemRect(0, left);
    header.GetItemRect(1, right);
    // left alignment: text starts after the image, 4 px margin each side
    EXPECT_EQ(texts[0].args[0], left.left + 1 + 16 + 4);
    // DT_LEFT is 0 and cannot be tested for, so left alignment shows as the absence of the other
    // two flags.
    EXPECT_EQ(texts[0].args[4] & (DT_RIGHT | DT_CENTER), 0);
    // right alignment: the text area ends 4 px inside the item, image right before the text
    EXPECT_EQ(texts[1].args[2], right.right - 4);
    EXPECT_NE(texts[1].args[4] & DT_RIGHT, 0);
    const int textWidth = texts[1].args[2] - texts[1].args[0];
    EXPECT_LT(textWidth, 60);  // narrowed to image + text, not the whole item
    ::DeleteObject(picture);
}

// Column 0 keeps the default and serves as the comparison: its text still carries DT_VCENTER while
// column 1 loses it.
TEST_F(HeaderDrawingTest, TopAlignedColumnsDrawTextOnePixelDownWithoutCentring)
{
    Stage stage(96, 420, 60);
    Make(stage, 0);
    Add("Centred", 150, HDF_LEFT);
    Add("Top", 150, HDF_LEFT);
    header.SetColumnTopAligned(1, TRUE);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    CRect item;
    header.GetItemRect(1, item);
    EXPECT_NE(texts[0].args[4] & DT_VCENTER, 0);
    EXPECT_EQ(texts[1].args[4] & DT_VCENTER, 0);
    EXPECT_EQ(texts[1].args[1], item.top + 1);
}

TEST_F(HeaderDrawingTest, CheckBoxPushesTheTextRightOfItsBox)
{
    Stage stage(96, 420, 60);
    Make(stage, HDS_CHECKBOXES);
    Add("Plain", 150, HDF_LEFT);
    // HDS_CHECKBOXES applies to the whole header, but only this item asks for a box. The plain
    // item must keep its text 4 pixels from its left edge.
    Add("Checked", 150, HDF_LEFT | HDF_CHECKBOX | HDF_CHECKED);
    // the system paints first (for its check boxes): the header's own texts come last
    const auto all = Texts();
    // Guards the end() - 2 below, which needs two calls to step back over.
    ASSERT_GE(all.size(), 2u);
    const std::vector<marlevo::gdi::RecordedCall> texts(all.end() - 2, all.end());
    // The box size comes from the current visual manager, so it is asked for and not fixed. A box
    // 13 wide, for instance, would put the text at 150 + 2 + 13 + 4 = 169.
    CSize box;
    CKTVisualManager::Current()->GetCheckBoxSize(box);
    CRect first, second;
    header.GetItemRect(0, first);
    header.GetItemRect(1, second);
    EXPECT_EQ(texts[0].args[0], first.left + 4);
    EXPECT_EQ(texts[1].args[0], second.left + 2 + box.cx + 4);
}

TEST_F(HeaderDrawingTest, TheAreaRightOfTheLastColumnIsAnEmptyItemAndAFilterBarKeepsItsLowerHalf)
{
    Stage stage(96, 420, 60);
    Make(stage, HDS_FILTERBAR);
    Add("First", 120, HDF_LEFT);
    Add("Second", 100, HDF_LEFT);
    // Called for its effect on header.drawn; the texts are not needed.
    Texts();
    // Two real items and the rest of the bar, which is drawn last as item -1. It starts where the
    // second item ends, at 120 + 100 = 220.
    ASSERT_EQ(header.drawn.size(), 3u);
    CRect client, second;
    header.GetClientRect(client);
    header.GetItemRect(1, second);
    EXPECT_EQ(header.drawn[1].rect.bottom, second.top + second.Height() / 2);
    EXPECT_EQ(header.drawn[2].item, -1);
    EXPECT_EQ(header.drawn[2].rect, CRect(second.right, second.top, client.right + 1, second.bottom));
    EXPECT_FALSE(header.drawn[2].pressed);
}

TEST_F(HeaderDrawingTest, HotAndPressedItemsFollowTheMouse)
{
    Stage stage(96, 420, 60);
    Make(stage, 0);
    Add("First", 120, HDF_LEFT);
    Add("Second", 100, HDF_LEFT);
    CRect second;
    header.GetItemRect(1, second);
    const CPoint inside = second.CenterPoint();
    header.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
    EXPECT_EQ(header.GetHotItem(), 1);
    Texts();
    EXPECT_TRUE(header.drawn[1].highlighted);
    EXPECT_FALSE(header.drawn[0].highlighted);
    // SetCursorPos takes screen coordinates while the sent messages carry client ones. Both must
    // name the same point, so that the real cursor agrees with the button message.
    CPoint screen = inside;
    header.ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    header.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
    Texts();
    EXPECT_TRUE(header.drawn[1].pressed);
    header.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(inside.x, inside.y));
    // Sent by hand so that the hot item is cleared at once. Texts() then has to run again, as
    // header.drawn shows only the state at its last pass.
    header.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(header.GetHotItem(), -1);
    Texts();
    EXPECT_FALSE(header.drawn[1].pressed);
    EXPECT_FALSE(header.drawn[1].highlighted);
}

// Runs at 96 and 144 DPI with positions and widths scaled by the stage, and each scale has its own
// golden picture.
TEST_F(HeaderDrawingTest, GoldenHeaderWithSortMarksACheckBoxAndTwoLines)
{
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        Stage stage(dpi, 460, 80);
        Make(stage, HDS_CHECKBOXES);
        header.MoveWindow(stage.ScaledRect(0, 0, 420, 40));
        header.EnableMultipleSort();
        Add("Service name", stage.Scaled(150), HDF_LEFT | HDF_CHECKBOX | HDF_CHECKED);
        Add("Bitrate in kbit/s", stage.Scaled(120), HDF_RIGHT);
        Add("PID", stage.Scaled(100), HDF_CENTER);
        header.SetColumnTextColor(2, RGB(0xA0, 0x20, 0x20));
        header.SetLineCount(2);
        // Without add this replaces any earlier mark; the next call adds, so column 1 ends
        // ascending and column 2 descending. That works only because multiple sort was enabled
        // above.
        header.SetSortColumn(1, TRUE, FALSE);
        header.SetSortColumn(2, FALSE, TRUE);
        PumpUntilIdle();
        const std::string name = dpi == 96 ? "header_marks" : "header_marks_144";
        // the parent paints first, then the header over it
        header.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        auto screen = controls_test::ScreenOf(header);
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*screen, controls_test::Golden(name), kHeaderGoldenTolerance,
                                                          name));
        // The same header object is created again in the next pass, so its window must be gone
        // first. It also has to go before this pass's Stage does.
        header.DestroyWindow();
    }
}

}  // namespace
}  // namespace headerctrltest
