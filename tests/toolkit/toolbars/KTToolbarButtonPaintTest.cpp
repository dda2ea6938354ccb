/*
 * Checks how a toolbar button measures and paints itself, by painting onto an in-memory canvas and
 * reading back single pixels or a log of calls. The fixture installs a recording look as the
 * current visual manager, so the button's requests for fill, text colour, border and badge end up
 * in one ordered log. A small image list with a single blue pixel shows where the image lands.
 * Sizes, paint states, list rows and badges are then compared with exact numbers. Command images,
 * badges, customise mode and shared images live outside a single test, so the tests and the
 * fixture put them back afterwards.
 */
#include <gtest/gtest.h>

#include <afx.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/toolbars/ImageFixtures.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/KTBitmapBits.h"
#include "toolkit/themes/KTLookButtonState.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTCommandManager.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/KTUserImages.h"

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;

namespace {

// Must differ from the blue image pixel and from the white canvas, since the pixel checks tell
// image, fill and untouched background apart by colour alone.
constexpr COLORREF kFillColor = RGB(10, 200, 10);
constexpr COLORREF kTextColor = RGB(200, 0, 0);

// A look that records what the button asks of it, filling the interior in
// one colour so that whatever is drawn later shows on top.
class CRecordingLook : public CKTVisualManager {
public:
    void FillButtonInterior(CDC* dc, const CKTLookButtonState&, CRect& rect, int state) override
    {
        // The state number is the main thing the tests compare: in the tables below 0 goes with a
        // resting button, 1 with a pressed one and 2 with a hot one.
        log.push_back("fill " + std::to_string(state));
        CBrush brush(kFillColor);
        dc->FillRect(&rect, &brush);
    }
    void DrawButtonBorder(CDC*, const CKTLookButtonState&, CRect&, int state) override
    {
        log.push_back("border " + std::to_string(state));
    }
    COLORREF GetToolbarButtonTextColor(const CKTLookButtonState& button, int state) override
    {
        // The suffix shows that the button passed itself on with its disabled style set, since a
        // disabled hot button still asks with state 2.
        log.push_back("text " + std::to_string(state) + (button.IsDisabled() ? " disabled" : ""));
        return kTextColor;
    }
    BOOL IsButtonImageShadowed() override { return shadowImages; }
    BOOL ShiftsPressedImage() override { return shiftsPressed; }
    void DrawBadge(CDC*, CRect rect, int count, COLORREF color) override
    {
        log.push_back("badge " + std::to_string(count) + " " + std::to_string(color));
        // Kept apart from the log so that the rectangle can be compared with GetBadgeRect
        // directly.
        badgeRect = rect;
    }
    CRect badgeRect;
    std::vector<std::string> log;
    // The defaults describe a look that shifts pressed images and draws no shadows; tests change
    // these two switches between paints, and the button asks for them again on the next paint.
    BOOL shadowImages = FALSE;
    BOOL shiftsPressed = TRUE;
};

// Makes the recording look current for a test.
class KTToolbarButtonPaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Any earlier manager has to go first: the assertion two lines down expects the newly
        // built look to be the current one, although nothing here installs it explicitly.
        CKTVisualManager::DestroyCurrent();
        look = new CRecordingLook;
        ASSERT_EQ(CKTVisualManager::CurrentOrNull(), look);
        canvas = std::make_unique<PixelCanvas>(40, -40, 0xFFFFFFFFu);
        dc.Attach(canvas->dc());
        // The measured text widths depend on the selected font, so tests that call GetTextExtent
        // on this dc get the same metrics as the button's own calculation.
        previousFont = dc.SelectObject(&KTGetGlobalData().fontRegular);
    }
    void TearDown() override
    {
        // The old font goes back while the DC is still attached. Detach then has to follow,
        // because the CDC destructor deletes a DC it still holds, and this one comes from the
        // canvas.
        dc.SelectObject(previousFont);
        dc.Detach();
        delete look;
        // Customise mode is a static setting, so without this the last table row that switches it
        // on would leak into later tests.
        KTToolBarClass::SetCustomizeMode(FALSE);
        // Unlocked buttons enter their command's image; later tests start without.
        TheCommandManager()->Cleanup();
    }

    // A 4 x 4 image list whose image 0 has one opaque blue pixel at its top-left.
    void MakeImages()
    {
        images.SetImageSize(CSize(4, 4));
        HBITMAP strip = CKTDrawManager::CreateDibSection32(CSize(4, 4), nullptr);
        CKTBitmapBits bits;
        bits.AttachBitmap(strip);
        // In little-endian memory this is FF 00 00 FF, that is blue 255, green 0, red 0, alpha
        // 255. The other 15 pixels stay transparent, so the fill can be seen at neighbouring
        // positions.
        const DWORD blue = 0xFF0000FFu;
        std::memcpy(bits.Row(0), &blue, 4);
        images.AddImage(strip);
        DeleteObject(strip);
    }

    void PaintButton(CKTToolbarButton& button, BOOL highlighted, BOOL customizing = FALSE)
    {
        ImageDrawContext context;
        // A failed ASSERT here leaves just this helper; the calling test records the failure and
        // runs on.
        ASSERT_TRUE(images.BeginDraw(context));
        // The face is 23 x 22, the size the position checks assume: a 4 x 4 image centred in it
        // starts at ((23 - 4) / 2, (22 - 4) / 2) = (9, 9).
        button.Paint(&dc, CRect(0, 0, 23, 22), &images, TRUE, customizing, highlighted);
        images.EndDraw(context);
    }

    CRecordingLook* look = nullptr;
    std::unique_ptr<PixelCanvas> canvas;
    CDC dc;
    CGdiObject* previousFont = nullptr;
    CKTToolBarImages images;
};

}  // namespace

// Expected sizes are built from the measured width of the label, so the table holds for whatever
// font is in use. An image with text adds 6 to the button and label widths; a label without an
// image adds 9 to its own width.
TEST_F(KTToolbarButtonPaintTest, SizesTable)
{
    const CSize button(23, 22);
    const int textWidth = dc.GetTextExtent(CString("Open")).cx;
    struct Case {
        const char* why;
        UINT style;
        int image;
        const char* text;
        BOOL showText, visible, horizontal;
        CSize expected;
    } cases[] = {
        {"invisible", 0, 0, "Open", TRUE, FALSE, TRUE, CSize(0, 0)},
        {"separator of width 0, horizontal", CKTToolbarButton::kSeparator, 0, "", FALSE, TRUE, TRUE, CSize(8, 22)},
        {"separator, vertical", CKTToolbarButton::kSeparator, 0, "", FALSE, TRUE, FALSE, CSize(23, 8)},
        {"image only", 0, 0, "Open", FALSE, TRUE, TRUE, CSize(23, 22)},
        {"image and text", 0, 0, "Open", TRUE, TRUE, TRUE, CSize(23 + textWidth + 6, 22)},
        {"text only: wider padding", 0, -1, "Open", TRUE, TRUE, TRUE, CSize(textWidth + 9, 22)},
        {"text only, vertical", 0, -1, "Open", TRUE, TRUE, FALSE, CSize(23, textWidth + 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The last argument locks the button, so an image index of -1 stays -1 instead of being
        // looked up in the command register, which the text-only rows depend on.
        CKTToolbarButton item(100, c.image, c.text, FALSE, TRUE);
        item.SetStyle(c.style);
        // Set after construction and SetStyle, so that the row's values are the ones CalcSize
        // sees.
        item.m_bText = c.showText;
        item.m_bVisible = c.visible;
        EXPECT_EQ(CSize(item.CalcSize(&dc, button, c.horizontal)), c.expected);
    }
}

TEST_F(KTToolbarButtonPaintTest, TextBelowTheImageWrapsWithinThreeButtons)
{
    const CSize button(23, 22);
    CKTToolbarButton item(100, 0, "A label much longer than three buttons are wide", FALSE, TRUE);
    item.m_bText = TRUE;
    item.m_bTextBelow = TRUE;
    const CSize size = item.CalcSize(&dc, button, TRUE);
    const int lineHeight = dc.GetTextExtent(CString("A")).cy;
    // With a default width of 23 the limit is 3 * 23 + 6 = 75 pixels.
    EXPECT_LE(item.m_sizeText.cx, 3 * button.cx + 6) << "wrapped within three default widths";
    EXPECT_GE(item.m_sizeText.cy, 2 * lineHeight) << "on more than one line";
    // The width is the larger of label and button plus 12; the height is the button's 22 plus the
    // label plus 1.
    EXPECT_EQ(size.cx, std::max<int>(item.m_sizeText.cx, button.cx) + 12);
    EXPECT_EQ(size.cy, button.cy + item.m_sizeText.cy + 1);
    // Text wrapping is a static switch shared by the toolbars. The second CalcSize refreshes
    // m_sizeText without it, and the switch is turned on again before the result is read.
    KTToolBarClass::SetTextWrap(FALSE);
    item.CalcSize(&dc, button, TRUE);
    KTToolBarClass::SetTextWrap(TRUE);
    EXPECT_EQ(item.m_sizeText.cy, lineHeight) << "one line without wrapping";
}

// Compares whole logs, so a changed order fails, and so does an extra or missing border call. The
// fill and the border can differ in state: a checked hot button is filled as hot (2) but framed as
// pressed (1).
TEST_F(KTToolbarButtonPaintTest, PaintOrderAndBorderStates)
{
    MakeImages();
    struct Case {
        const char* why;
        UINT style;
        BOOL highlighted, customizing, locked;
        std::vector<std::string> log;
    } cases[] = {
        {"normal", 0, FALSE, FALSE, TRUE, {"fill 0", "text 0"}},
        {"hot", 0, TRUE, FALSE, TRUE, {"fill 2", "text 2", "border 2"}},
        {"checked and hot: the pressed border", CKTToolbarButton::kChecked, TRUE, FALSE, TRUE,
         {"fill 2", "text 2", "border 1"}},
        {"pressed", CKTToolbarButton::kPressed, FALSE, FALSE, TRUE, {"fill 1", "text 1", "border 1"}},
        {"disabled and hot: no border", CKTToolbarButton::kDisabled, TRUE, FALSE, TRUE, {"fill 2", "text 2 disabled"}},
        {"customising: no state, no border", CKTToolbarButton::kChecked, TRUE, TRUE, FALSE, {"fill 0", "text 2"}},
        {"customising a locked button keeps its state", CKTToolbarButton::kChecked, TRUE, TRUE, TRUE,
         {"fill 2", "text 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // One look serves the whole table, so entries of the previous row must be dropped.
        look->log.clear();
        // Customising is set both as the static mode and as the Paint argument. Locking then
        // decides whether the fill keeps the button's state: 0 for the unlocked row, 2 for the
        // locked one.
        KTToolBarClass::SetCustomizeMode(c.customizing);
        CKTToolbarButton item(100, 0, "Go", FALSE, c.locked);
        item.m_bText = TRUE;
        item.SetStyle(c.style);
        PaintButton(item, c.highlighted, c.customizing);
        EXPECT_EQ(look->log, c.log);
    }
}

TEST_F(KTToolbarButtonPaintTest, HotImagesCastAShadow)
{
    MakeImages();
    // The 4 x 4 image centred in 23 x 22 sits at (9, 9).
    CKTToolbarButton item(100, 0, "", FALSE, TRUE);
    PaintButton(item, FALSE);
    EXPECT_EQ(canvas->rgb(9, 9), 0x0000FFu) << "over the fill";
    EXPECT_EQ(canvas->rgb(10, 10), PixelOf(kFillColor));
    look->shadowImages = TRUE;
    // The hot paint starts by filling the face again, which removes the blue pixel left at (9, 9)
    // by the paint before it; otherwise the check of that position below would read the old image.
    PaintButton(item, TRUE);
    EXPECT_EQ(canvas->rgb(8, 8), 0x0000FFu) << "the image one up and left";
    // The shadow goes through the mask in the shadow text colour, which on
    // the usual button face gives the shadow colour.
    EXPECT_EQ(canvas->rgb(10, 10), PixelOf(kFillColor & KTGetGlobalData().clrBtnShadow))
        << "its shadow one down and right";
    // The image went to (8, 8) and its shadow to (10, 10), so the resting position between them
    // shows the bare fill.
    EXPECT_EQ(canvas->rgb(9, 9), PixelOf(kFillColor));
    // A checked button would normally shift its image by a pixel, but not under a look that
    // shadows images, so the blue pixel is back at (9, 9) and not at (10, 10).
    item.SetStyle(CKTToolbarButton::kChecked);
    PaintButton(item, TRUE);
    EXPECT_EQ(canvas->rgb(9, 9), 0x0000FFu) << "checked buttons have no shadow";
}

// Calls Paint directly because PaintButton leaves the last argument, which asks for greying, at
// its default.
TEST_F(KTToolbarButtonPaintTest, DisabledImagesAreGreyedOnlyWhenAsked)
{
    MakeImages();
    CKTToolbarButton item(100, 0, "", FALSE, TRUE);
    item.SetStyle(CKTToolbarButton::kDisabled);
    ImageDrawContext context;
    ASSERT_TRUE(images.BeginDraw(context));
    item.Paint(&dc, CRect(0, 0, 23, 22), &images, TRUE, FALSE, FALSE, TRUE, FALSE);
    // Read before the next Paint, which fills over the same spot.
    const DWORD plain = canvas->rgb(9, 9);
    item.Paint(&dc, CRect(0, 0, 23, 22), &images, TRUE, FALSE, FALSE, TRUE, TRUE);
    const DWORD greyed = canvas->rgb(9, 9);
    item.SetStyle(CKTToolbarButton::kDisabled | CKTToolbarButton::kPressed);
    item.Paint(&dc, CRect(0, 0, 23, 22), &images, TRUE, FALSE, FALSE, TRUE, TRUE);
    // Greying is still requested here, yet the pixel is pure blue: the pressed style wins over the
    // disabled look, and it also moves the sample point from (9, 9) to (10, 10).
    const DWORD pressed = canvas->rgb(10, 10);  // pressed content moves a pixel down and along
    images.EndDraw(context);
    EXPECT_EQ(plain, 0x0000FFu);
    EXPECT_NE(greyed, 0x0000FFu) << "blended at the disabled alpha";
    EXPECT_EQ(pressed, 0x0000FFu) << "a pressed disabled button draws its image normally";
}

// A pressed or checked button's image moves a pixel down and along where the
// look shifts pressed faces and draws no image shadows, and not while the
// bar is customised.
TEST_F(KTToolbarButtonPaintTest, PressedContentMovesAPixelWhereTheLookShiftsIt)
{
    MakeImages();
    struct Case {
        const char* why;
        UINT style;
        BOOL customizing, shifts, shadows;
        CPoint image;  // where the image's one blue pixel lands
    };
    const Case cases[] = {
        {"at rest", 0, FALSE, TRUE, FALSE, {9, 9}},
        {"pressed", CKTToolbarButton::kPressed, FALSE, TRUE, FALSE, {10, 10}},
        {"checked", CKTToolbarButton::kChecked, FALSE, TRUE, FALSE, {10, 10}},
        {"checked while customising", CKTToolbarButton::kChecked, TRUE, TRUE, FALSE, {9, 9}},
        {"a look that keeps pressed faces still", CKTToolbarButton::kPressed, FALSE, FALSE, FALSE, {9, 9}},
        {"a look that shadows images", CKTToolbarButton::kPressed, FALSE, TRUE, TRUE, {9, 9}},
    };
    CKTToolbarButton item(100, 0, "", FALSE, TRUE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        look->shiftsPressed = c.shifts;
        look->shadowImages = c.shadows;
        item.SetStyle(c.style);
        // Highlighting is off in this table, so the shadow row tests just the missing shift, not a
        // drawn shadow. Customising is passed as an argument while the static mode stays off.
        PaintButton(item, FALSE, c.customizing);
        EXPECT_EQ(canvas->rgb(c.image.x, c.image.y), 0x0000FFu);
        // Checking the other candidate position too proves that the image moved rather than being
        // drawn twice or left over from the previous row.
        const CPoint other = c.image == CPoint(9, 9) ? CPoint(10, 10) : CPoint(9, 9);
        EXPECT_NE(canvas->rgb(other.x, other.y), 0x0000FFu);
    }
}

TEST_F(KTToolbarButtonPaintTest, ListRowsShowTheImageColumnAndTheLabel)
{
    // List rows take their pictures from the shared standard images, not from the fixture's own
    // list, so the test fills that list and has to end with CleanUpGlobals.
    CKTToolBarImages& standard = CKTToolBar::SharedImages(CKTToolBar::kNormal);
    standard.SetImageSize(CSize(16, 15));
    HBITMAP strip = CKTDrawManager::CreateDibSection32(CSize(16, 15), nullptr);
    CKTBitmapBits bits;
    bits.AttachBitmap(strip);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 16; ++x) std::memcpy(bits.Row(y) + x * 4, "\xFF\x00\x00\xFF", 4);  // opaque blue
    standard.AddImage(strip);
    DeleteObject(strip);
    CKTToolbarButton item(100, 0, "Open", FALSE, TRUE);
    item.m_bText = TRUE;
    const int textWidth = dc.GetTextExtent(CString("Open")).cx;
    // The image column is 16 + 6 = 22 wide. In a row of 40 the label has 40 - 16 - 8 - 2 = 14
    // pixels left, so the returned width is at most 36.
    const int width = item.PaintInList(&dc, CRect(0, 0, 40, 22), FALSE);
    EXPECT_TRUE(item.m_bText) << "show text comes back";
    EXPECT_EQ(width, 22 + std::min(textWidth, 40 - 16 - 8 - 2)) << "the column and the text that fits";
    EXPECT_EQ(canvas->rgb(3, 3), 0x0000FFu) << "the image at (3, 3)";
    // The 16 x 15 image starts at (3, 3), so its last pixel is (3 + 15, 3 + 14) = (18, 17), and
    // (19, 18) lies just outside.
    EXPECT_EQ(canvas->rgb(18, 17), 0x0000FFu);
    EXPECT_NE(canvas->rgb(19, 18), 0x0000FFu);
    look->log.clear();
    item.PaintInList(&dc, CRect(0, 0, 40, 22), TRUE);
    // There is no text entry: the label of a list row does not ask the look for its colour.
    EXPECT_EQ(look->log, (std::vector<std::string>{"fill 2", "border 2"})) << "the selected column is framed hot";
    CKTToolBar::CleanUpGlobals();
}

// A list row of a user-image button draws from the user-image store, never
// the standard image of the same index; without a store it draws none.
TEST_F(KTToolbarButtonPaintTest, ListRowsOfUserImagesDrawFromTheUserStore)
{
    const auto fill = [](CKTToolBarImages& images, const char* bgra) {
        images.SetImageSize(CSize(16, 15));
        HBITMAP strip = toolbartest::Dib(16, 15, [bgra](int, int) {
            DWORD value = 0;
            // Copies four bytes by count because the green value starts with a zero byte, which
            // string functions would take as the end.
            std::memcpy(&value, bgra, 4);
            return value;
        });
        images.AddImage(strip);
        DeleteObject(strip);
    };
    fill(CKTToolBar::SharedImages(CKTToolBar::kNormal), "\xFF\x00\x00\xFF");  // opaque blue
    CKTToolBarImages user;
    fill(user, "\x00\xFF\x00\xFF");  // opaque green
    CKTToolbarButton item(100, 0, "Open", FALSE, TRUE);
    item.SetUserImageFlag(TRUE);
    item.SetImageIndex(0);
    KTSetUserImages(&user);
    item.PaintInList(&dc, CRect(0, 0, 40, 22), FALSE);
    EXPECT_EQ(canvas->rgb(3, 3), 0x00FF00u) << "the user image";
    // The store was given a pointer to the local list, so it must be cleared before that list goes
    // out of scope.
    KTSetUserImages(nullptr);
    // An unselected row leaves the image column unfilled, so the green image of the first paint
    // would still be there without wiping the canvas.
    canvas->fill(0xFFFFFFFFu);
    const int width = item.PaintInList(&dc, CRect(0, 0, 40, 22), FALSE);
    EXPECT_EQ(canvas->rgb(3, 3), 0xFFFFFFu) << "no store, no image: not the standard one either";
    EXPECT_EQ(width, 22 + std::min(dc.GetTextExtent(CString("Open")).cx, 40 - 16 - 8 - 2)) << "the label keeps its place";
    CKTToolBar::CleanUpGlobals();
}

TEST_F(KTToolbarButtonPaintTest, BadgeSizesAndCorners)
{
    // Two thirds of the shorter side, 22, is 14, which leaves room for the default of 12. In the
    // next case two thirds of 16 is 10, which becomes the limit.
    EXPECT_EQ(CKTToolbarButton::LookBadgeSize(CSize(23, 22), nullptr), CSize(12, 12)) << "the default under two thirds";
    EXPECT_EQ(CKTToolbarButton::LookBadgeSize(CSize(16, 30), nullptr), CSize(10, 10)) << "two thirds of the narrow side";
    EXPECT_EQ(CKTToolbarButton::LookBadgeSize(CSize(0, 0), nullptr), CSize(0, 0));

    CKTCommandManager& commands = *TheCommandManager();
    CKTToolbarButton item(321, 0, "Go", FALSE, TRUE);
    item.SetRect(CRect(10, 20, 40, 50));
    EXPECT_FALSE(item.HasBadge());
    EXPECT_TRUE(item.GetBadgeRect().IsRectEmpty()) << "no badge, no room";
    // Badges are stored in the command manager under the command ID, so the button, which has ID
    // 321, picks up changes without being told.
    commands.SetBadge(321, 0);
    EXPECT_TRUE(item.HasBadge()) << "an entry counts even at zero";
    EXPECT_TRUE(item.GetBadgeRect().IsRectEmpty()) << "but a zero counter takes no room";
    commands.SetBadge(321, 4);
    // A 12 x 12 badge in the corner of (10, 20, 40, 50) starts at 40 - 12 = 28 and 50 - 12 = 38.
    EXPECT_EQ(item.GetBadgeRect(), CRect(28, 38, 40, 50)) << "bottom right";
    item.m_bTextBelow = TRUE;
    EXPECT_EQ(item.GetBadgeRect(), CRect(28, 20, 40, 32)) << "top right above a label";
    // m_bTextBelow is still set, so this shows that the orientation outranks it when the corner is
    // chosen.
    item.m_bHorz = FALSE;
    EXPECT_EQ(item.GetBadgeRect(), CRect(28, 38, 40, 50)) << "a vertical button keeps it at the bottom";

    look->log.clear();
    item.DrawBadge(&dc);
    EXPECT_EQ(look->log, (std::vector<std::string>{"badge 4 " + std::to_string(0xFF000000u)}))
        << "the default colour value";
    EXPECT_EQ(look->badgeRect, item.GetBadgeRect());
    commands.RemoveBadge(321);
}

TEST_F(KTToolbarButtonPaintTest, OwnerBadgesAskTheFrame)
{
    CKTCommandManager& commands = *TheCommandManager();
    CKTToolbarButton item(322, 0, "Go", FALSE, TRUE);
    item.SetRect(CRect(0, 0, 30, 30));
    // The count is zero but the last argument names an owner, 77. Such a badge gets its size from
    // the frame instead of from the counter, so without a frame it has no room.
    commands.SetBadge(322, 0, CKTCommandManager::kDefaultBadgeColor, 77);
    EXPECT_TRUE(item.GetBadgeRect().IsRectEmpty()) << "no frame: no owner badge";

    marlevo::testkit::HeadlessDesktop desktop{320, 240};
    auto* frame = new toolbartest::AnsweringFrame;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    CKTToolBar bar;
    ASSERT_TRUE(bar.CreateToolBar(frame));
    // The button finds the frame through its parent bar; from here on the size questions reach the
    // frame.
    item.m_pWndParent = &bar;
    frame->badgeSize = CSize(6, 5);
    // A 6 x 5 badge in a 30 x 30 button starts at (30 - 6, 30 - 5) = (24, 25).
    EXPECT_EQ(item.GetBadgeRect(), CRect(24, 25, 30, 30));
    frame->badgeSize = CSize(-1, -1);
    EXPECT_EQ(item.GetBadgeSize(), CSize(12, 12)) << "(-1, -1) falls back to the look";
    look->log.clear();
    item.DrawBadge(&dc);
    EXPECT_TRUE(look->log.empty()) << "the owner draws, not the look";
    EXPECT_EQ(frame->drawnOwner, 77u);
    // The fallback size of 12 x 12 also sets the rectangle handed to the owner: 30 - 12 = 18 on
    // both axes.
    EXPECT_EQ(frame->drawnRect, CRect(18, 18, 30, 30));
    // The button is declared before the bar and so outlives it; clearing the pointer keeps it from
    // referring to a destroyed bar.
    item.m_pWndParent = nullptr;
    bar.DestroyWindow();
    frame->DestroyWindow();
    commands.RemoveBadge(322);
}
