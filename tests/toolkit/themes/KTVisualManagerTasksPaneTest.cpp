/*
 * Draws tasks pane captions, tasks, separators and group frames through four looks, the base one,
 * the flat one, the gradient one and the native one, and checks the result. A PixelCanvas shows
 * which pixels changed, while a RecordingCanvas gives back the text calls with their colour,
 * rectangle and format. A look gets its settings along a chain of raw pointers, from task to group
 * to the fixture's pane, so a case sets the pane's fields before it draws. The native look also
 * depends on globalData.bIsWindows8 and on a ScriptedUxTheme, both set up before that look is
 * built. Without a script it has to paint as the flat look does.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "PixelDiff.h"
#include "ScriptedUxTheme.h"
#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/RecordingCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/panes/KTTasksPaneGroup.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/themes/KTVisualManagerXP.h"
#include "toolkit/themes/KTWinXPVisualManager.h"
#include "toolkit/graphics/MenuGlyphs.h"

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using marlevo::testkit::RecordingCanvas;
using themetest::DcOf;

namespace {

// The ground a PixelCanvas is filled with, so a pixel that still has it was not painted. It is
// written in the canvas's own pixel format and is compared as it stands, whereas a COLORREF goes
// through PixelOf first.
constexpr uint32_t kBlank = 0x123456u;
// Marks a colour that is not set. RGB() leaves the top byte zero, so no real colour can equal it.
constexpr COLORREF kNone = COLORREF(-1);
// Expected for caption text and also for task text that does not wrap.
constexpr int kCaptionFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;

// A pane that answers as the test sets it.
class FakePane : public CWnd, public CKTTasksPaneLookQueries {
public:
    // The looks ask these queries while drawing. The answers are plain fields, so a change made
    // between two draws counts for the next one without a new pane or group.
    int GetGroupCaptionHeight() const override { return captionHeight; }
    int GetGroupCaptionHorzOffset() const override { return horzOffset; }
    int GetGroupCaptionVertOffset() const override { return vertOffset; }
    int GetTasksIconHorzOffset() const override { return iconGap; }
    BOOL HasFocus() const override { return focused; }
    BOOL AreImagesAlignedTop() const override { return imagesTop; }
    BOOL IsWrapTasks() const override { return wrapTasks; }
    BOOL IsWrapLabels() const override { return wrapLabels; }
    BOOL IsToolBox() const override { return toolBox; }

    // With -1 a metric is left to the look: the base look then starts the caption text at 13, 7. A
    // value from 0 up replaces the look's own.
    int captionHeight = -1, horzOffset = -1, vertOffset = -1, iconGap = -1;
    // The wrap flags start out TRUE, so a test that needs single-line tasks or centred images in
    // the native look has to clear wrapTasks itself.
    BOOL focused = FALSE, imagesTop = FALSE, wrapTasks = TRUE, wrapLabels = TRUE, toolBox = FALSE;
};

// A 4x4 icon of one colour, fully opaque.
HICON MakeIcon(uint32_t color)
{
    PixelCanvas image(4, -4, color);
    HBITMAP colorBm = CreateBitmap(4, 4, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, colorBm);
    BitBlt(dc, 0, 0, 4, 4, image.dc(), 0, 0, SRCCOPY);
    // The colour bitmap has to leave the device context before the icon is made from it, because
    // GDI does not let a bitmap be used that way while it is selected.
    SelectObject(dc, old);
    DeleteDC(dc);
    // A zero bit in an icon's mask means that the colour pixel is shown, so this mask makes the
    // icon opaque. Rows of a one-bit bitmap are padded to 16 bits, hence 2 bytes for each of the 4
    // rows.
    const BYTE rows[8] = {};
    HBITMAP maskBm = CreateBitmap(4, 4, 1, 1, rows);
    ICONINFO info{TRUE, 0, 0, maskBm, colorBm};
    // CreateIconIndirect copies both bitmaps, so they are deleted here. The icon belongs to the
    // caller, who has to call DestroyIcon.
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(maskBm);
    DeleteObject(colorBm);
    return icon;
}

// A list of one 4x4 image in green.
void AddGreenImage(CImageList& images)
{
    // The wrapper takes over the handle of the new list; the tests release it with DeleteImageList
    // when they are done drawing.
    images.Attach(ImageList_Create(4, 4, ILC_COLOR32, 1, 1));
    HICON icon = MakeIcon(0x0000AA00u);
    // The list copies the icon's picture, so the icon can go at once. The picture gets index 0,
    // the m_nIcon the tasks in these tests use.
    ImageList_AddIcon(images.GetSafeHandle(), icon);
    DestroyIcon(icon);
}

// The first text drawn (glyphs of the symbol font come after it).
marlevo::gdi::RecordedCall OnlyText(const RecordingCanvas& canvas)
{
    // When no text was drawn, the expectation fails and an empty call is returned, since front()
    // on an empty vector is undefined. Such a call has no args, which is why callers check or
    // resize them before they index.
    const auto texts = canvas.named("DrawText");
    EXPECT_FALSE(texts.empty());
    return texts.empty() ? marlevo::gdi::RecordedCall() : texts.front();
}

// Holds the pane and the base look that the tests share. googletest builds a new fixture for each
// test, so changed pane fields do not reach the next test, but they do stay set from one case of a
// table to the next.
class KTVisualManagerTasksPaneTest : public themetest::DistinctColorsTest {
protected:
    // Builds a caption of 120 x 25 pixels at the origin, the size of the canvases most caption
    // tests draw on. The group comes back by value but keeps a raw pointer to the fixture's pane,
    // so later changes to the pane apply to it as well.
    CKTTasksPaneGroup MakeGroup(const char* name, BOOL special = FALSE)
    {
        CKTTasksPaneGroup group;
        group.m_strName = name;
        group.m_rect = CRect(0, 0, 120, 25);
        group.m_bIsSpecial = special;
        group.m_pPane = &pane;
        return group;
    }

    // A command task with the first image, 80 x 20 at the origin.
    static CKTTasksPaneTask MakeOpenTask(CKTTasksPaneGroup& group)
    {
        CKTTasksPaneTask task;
        task.m_strName = "Open";
        // A command other than 0 makes the task a link that can be hot; with 0 it is drawn as a
        // plain label.
        task.m_uiCommandID = 5;
        task.m_nIcon = 0;
        task.m_rect = CRect(0, 0, 80, 20);
        // The task finds the pane through its group, so the group has to outlive the task.
        task.m_pGroup = &group;
        return task;
    }

    // The caption text call of a group's caption, its rectangle and format in args.
    marlevo::gdi::RecordedCall CaptionText(CKTTasksPaneGroup& group, BOOL highlighted, BOOL collapsible)
    {
        // The caption is drawn at the origin of a canvas of its own size, so the recorded
        // rectangle can be read as offsets within the caption.
        RecordingCanvas canvas(120, 25);
        DcOf dc(canvas.dc());
        look.DrawTasksPaneGroup(dc.get(), &group, highlighted, FALSE, collapsible);
        marlevo::gdi::RecordedCall text = OnlyText(canvas);
        EXPECT_EQ(text.args.size(), 5u);
        // Keeps the callers' indexing valid when the call was missing or had another shape; the
        // expectation above has already reported that. The order is left, top, right, bottom,
        // format.
        text.args.resize(5);
        return text;
    }

    FakePane pane;
    CKTVisualManager look{TRUE};
};

}  // namespace

// An ordinary caption takes its fill from the special flag and covers its whole rectangle. A tool
// box caption takes the highlight colour when it is both selected and focused, the shadow colour
// when just one of these holds, and leaves a border of one pixel unpainted.
TEST_F(KTVisualManagerTasksPaneTest, CaptionFillByKindAndState)
{
    const struct {
        BOOL toolBox, special, selected, focused;
        COLORREF fill;
        bool insetByOne;
    } cases[] = {
        {FALSE, FALSE, FALSE, FALSE, globalData.clrBarFace, false},
        {FALSE, TRUE, FALSE, FALSE, globalData.clrHilite, false},
        {TRUE, FALSE, TRUE, TRUE, globalData.clrHilite, true},
        {TRUE, FALSE, TRUE, FALSE, globalData.clrBarShadow, true},
        {TRUE, FALSE, FALSE, TRUE, globalData.clrBarShadow, true},
    };
    for (const auto& c : cases) {
        pane.toolBox = c.toolBox;
        pane.focused = c.focused;
        // The empty name and the FALSE for collapsible below keep text and glyph away from the
        // sampled pixels, so they show the bare fill.
        CKTTasksPaneGroup group = MakeGroup("", c.special);
        PixelCanvas canvas(120, 25, kBlank);
        DcOf dc(canvas.dc());
        look.DrawTasksPaneGroup(dc.get(), &group, FALSE, c.selected, FALSE);
        SCOPED_TRACE(testing::Message() << c.toolBox << c.special << c.selected << c.focused);
        EXPECT_EQ(canvas.rgb(60, 2), PixelOf(c.fill));
        // Both sides are truth values: an inset caption must leave the edge pixel blank, and a
        // full one must have painted it. Columns 0 and 119 and row 24 are the outermost of a 120 x
        // 25 caption.
        EXPECT_EQ(canvas.rgb(0, 12) == kBlank, c.insetByOne);
        EXPECT_EQ(canvas.rgb(119, 12) == kBlank, c.insetByOne);
        EXPECT_EQ(canvas.rgb(60, 24) == kBlank, c.insetByOne);
    }
}

TEST_F(KTVisualManagerTasksPaneTest, CaptionTextColourRectAndFormat)
{
    // The hot colour needs a caption that is highlighted and collapsible at once; without a hot
    // colour the group's own colour stays. A tool box ignores the own colour. The right end is 120
    // - 13 = 107, or 120 - 25 = 95 when room is kept for the collapse glyph.
    const struct {
        BOOL special, highlighted, collapsible, toolBox;
        COLORREF own, ownHot, text;
        int right;
    } cases[] = {
        {FALSE, FALSE, FALSE, FALSE, kNone, kNone, globalData.clrWindowText, 120 - 13},
        {TRUE, FALSE, FALSE, FALSE, kNone, kNone, globalData.clrWindow, 120 - 13},
        {FALSE, FALSE, FALSE, FALSE, RGB(1, 2, 3), RGB(4, 5, 6), RGB(1, 2, 3), 120 - 13},
        {FALSE, TRUE, FALSE, FALSE, RGB(1, 2, 3), RGB(4, 5, 6), RGB(1, 2, 3), 120 - 13},
        {FALSE, TRUE, TRUE, FALSE, RGB(1, 2, 3), RGB(4, 5, 6), RGB(4, 5, 6), 120 - 25},
        {FALSE, TRUE, TRUE, FALSE, RGB(1, 2, 3), kNone, RGB(1, 2, 3), 120 - 25},
        {FALSE, FALSE, FALSE, TRUE, RGB(1, 2, 3), kNone, globalData.clrWindow, 120 - 13},
    };
    for (const auto& c : cases) {
        pane.toolBox = c.toolBox;
        // The group is made anew for each case, since the colours set below would otherwise carry
        // over.
        CKTTasksPaneGroup group = MakeGroup("Files", c.special);
        group.m_clrText = c.own;
        group.m_clrTextHot = c.ownHot;
        SCOPED_TRACE(testing::Message() << c.special << c.highlighted << c.collapsible << c.toolBox);
        const auto text = CaptionText(group, c.highlighted, c.collapsible);
        EXPECT_EQ(text.text, "Files");
        EXPECT_EQ(text.textColor, c.text);
        EXPECT_EQ(text.bkMode, TRANSPARENT);
        EXPECT_EQ(text.args[0], 13) << "the look's caption offset";
        EXPECT_EQ(text.args[1], 7);
        EXPECT_EQ(text.args[2], c.right);
        EXPECT_EQ(text.args[4], kCaptionFormat);
    }
}

TEST_F(KTVisualManagerTasksPaneTest, PaneOffsetsReplaceTheLookDefaultsAndTheTextNeverEndsBeforeItStarts)
{
    // The room for the collapse glyph comes from the pane's caption height. Here that puts the
    // right end at 120 - 110 = 10, left of the start at 30, so the look moves it to 30 and the
    // rectangle becomes empty instead of inverted.
    pane.horzOffset = 30;
    pane.vertOffset = 2;
    pane.captionHeight = 110;
    CKTTasksPaneGroup group = MakeGroup("Files");
    const auto text = CaptionText(group, FALSE, TRUE);
    EXPECT_EQ(text.args[0], 30);
    EXPECT_EQ(text.args[1], 2);
    EXPECT_EQ(text.args[2], 30) << "120 - 110 lies left of the start";
}

// In a tool box the expand box stands at the left and replaces the look's offset of 13: 6 + 9 + 6
// puts the text at 21.
TEST_F(KTVisualManagerTasksPaneTest, ToolBoxExpandBoxMovesTheText)
{
    pane.toolBox = TRUE;
    CKTTasksPaneGroup group = MakeGroup("Tools");
    EXPECT_EQ(CaptionText(group, FALSE, TRUE).args[0], 6 + 9 + 6) << "box at 6, 9 wide, text 6 right of it";

    PixelCanvas pixels(120, 25, kBlank);
    DcOf pixelDc(pixels.dc());
    look.DrawTasksPaneGroup(pixelDc.get(), &group, FALSE, FALSE, TRUE);
    // The box is 9 high and centred on row 12, so it starts at row 8 and column 6. The pixel at 7,
    // 9 is the first one inside its border. The caption around it is in the shadow colour, which
    // tells the two apart.
    EXPECT_EQ(pixels.rgb(7, 12 - 4 + 1), PixelOf(globalData.clrBarFace)) << "the box's face";
}

// The glyph is centred half a caption height from the right end, and a highlighted one gets a
// frame in the window colour. It is left out when the caption has no text or when it would reach
// past the caption.
TEST_F(KTVisualManagerTasksPaneTest, CollapseGlyphOnlyWhenItFitsAndFramedWhenHighlighted)
{
    const CSize glyph = CMenuGlyphs::GlyphSize();
    const struct {
        int captionHeight;
        BOOL highlighted;
        const char* name;
        bool framed;
    } cases[] = {
        {25, TRUE, "Files", true},
        {25, FALSE, "Files", false},
        {25, TRUE, "", false},
        {4, TRUE, "Files", false},  // centred 2 pixels left of the right end: leaves the caption
    };
    for (const auto& c : cases) {
        // Just the height that the pane reports changes; the group's rectangle stays 25 high. The
        // glyph's centre moves with it, from 120 - 12 = 108 for a height of 25 to 120 - 2 = 118
        // for a height of 4.
        pane.captionHeight = c.captionHeight;
        CKTTasksPaneGroup group = MakeGroup(c.name);
        PixelCanvas canvas(120, 25, kBlank);
        DcOf dc(canvas.dc());
        look.DrawTasksPaneGroup(dc.get(), &group, c.highlighted, FALSE, TRUE);
        const CPoint centre(120 - c.captionHeight / 2, 12);
        // One pixel up and left of the glyph's own area, where the frame's corner lies. Without a
        // frame the caption's fill shows there.
        const CPoint frameCorner(centre.x - glyph.cx / 2 - 1, centre.y - glyph.cy / 2 - 1);
        SCOPED_TRACE(testing::Message() << c.captionHeight << c.highlighted << c.name);
        if (c.framed)
            EXPECT_EQ(canvas.rgb(frameCorner.x, frameCorner.y), PixelOf(globalData.clrWindow));
        else
            EXPECT_EQ(canvas.rgb(std::min(frameCorner.x, 119), frameCorner.y), PixelOf(globalData.clrBarFace));
    }
}

// The icon starts 5 pixels from the caption's left edge and the text follows directly after it: 5
// + 4 = 9. This replaces the usual offset of 13.
TEST_F(KTVisualManagerTasksPaneTest, GroupIconDrawnFiveRightAndTextAfterIt)
{
    CKTTasksPaneGroup group = MakeGroup("Files");
    group.m_hIcon = MakeIcon(0x00AA0000u);
    group.m_sizeIcon = CSize(4, 4);
    EXPECT_EQ(CaptionText(group, FALSE, FALSE).args[0], 4 + 5);
    PixelCanvas canvas(120, 25, kBlank);
    DcOf dc(canvas.dc());
    look.DrawTasksPaneGroup(dc.get(), &group, FALSE, FALSE, FALSE);
    // The integer division gives (25 + 4) / 2 = 14 and so a top of 11. The icon covers rows 11 to
    // 14, with the odd pixel left above it.
    const int top = 25 - (25 + 4) / 2;
    EXPECT_EQ(canvas.rgb(5, top), 0xAA0000u);
    EXPECT_EQ(canvas.rgb(4, top), PixelOf(globalData.clrBarFace));
    EXPECT_EQ(canvas.rgb(5, top - 1), PixelOf(globalData.clrBarFace));

    // The look judges the fit by m_sizeIcon, not by the icon itself, which is still 4 x 4. The
    // text goes back to the offset of 13.
    group.m_sizeIcon = CSize(120, 4);  // as wide as the caption: no icon
    EXPECT_EQ(CaptionText(group, FALSE, FALSE).args[0], 13);
    // The test made the icon and destroys it after the last draw that uses the group.
    DestroyIcon(group.m_hIcon);
}

// The colour and the layout of a task's text depend on whether it is a link or a label. A disabled
// link is grey even when hot, and a label keeps its own colour when hot.
TEST_F(KTVisualManagerTasksPaneTest, TaskTextColourAndLayoutByKind)
{
    // The two wrap flags differ in every row, so a look that asked for the wrong one would get the
    // wrong format: links follow wrapTasks and labels follow wrapLabels. Wrapped text keeps its
    // line break, and single-line text loses it.
    const struct {
        UINT command;
        BOOL enabled, hot, wrapTasks, wrapLabels;
        COLORREF own, ownHot, text;
        int format;
        const char* shown;
    } cases[] = {
        {10, TRUE, FALSE, TRUE, FALSE, kNone, kNone, globalData.clrWindowText, DT_WORDBREAK, "a\nb"},
        {10, TRUE, TRUE, TRUE, FALSE, RGB(1, 2, 3), RGB(4, 5, 6), RGB(4, 5, 6), DT_WORDBREAK, "a\nb"},
        {10, TRUE, TRUE, TRUE, FALSE, RGB(1, 2, 3), kNone, RGB(1, 2, 3), DT_WORDBREAK, "a\nb"},
        {10, FALSE, TRUE, TRUE, FALSE, RGB(1, 2, 3), RGB(4, 5, 6), globalData.clrGrayText, DT_WORDBREAK, "a\nb"},
        {10, TRUE, FALSE, FALSE, TRUE, kNone, kNone, globalData.clrWindowText, kCaptionFormat, "ab"},
        {0, TRUE, TRUE, TRUE, FALSE, RGB(7, 8, 9), RGB(4, 5, 6), RGB(7, 8, 9), kCaptionFormat, "ab"},
        {0, TRUE, FALSE, FALSE, TRUE, kNone, kNone, globalData.clrWindowText, DT_WORDBREAK, "a\nb"},
    };
    CKTTasksPaneGroup group = MakeGroup("");
    for (const auto& c : cases) {
        pane.wrapTasks = c.wrapTasks;
        pane.wrapLabels = c.wrapLabels;
        CKTTasksPaneTask task;
        task.m_strName = "a\r\nb";
        task.m_rect = CRect(0, 0, 80, 20);
        task.m_uiCommandID = c.command;
        task.m_bEnabled = c.enabled;
        task.m_clrText = c.own;
        task.m_clrTextHot = c.ownHot;
        task.m_pGroup = &group;
        RecordingCanvas canvas(80, 20);
        DcOf dc(canvas.dc());
        look.DrawTasksPaneTask(dc.get(), &task, nullptr, c.hot);
        const auto text = OnlyText(canvas);
        SCOPED_TRACE(testing::Message() << c.command << c.enabled << c.hot);
        EXPECT_EQ(text.textColor, c.text);
        ASSERT_EQ(text.args.size(), 5u);
        EXPECT_EQ(text.args[4], c.format);
        // The shown column just picks between two outcomes. "ab" means that the break was removed,
        // and anything else means that the name arrives unchanged with its carriage return and
        // line feed.
        EXPECT_EQ(text.text, std::string(c.shown) == "ab" ? "ab" : "a\r\nb");
        EXPECT_EQ(text.args[0], 0) << "no image list, no image column";
    }
}

// The image goes to the task's top or to its middle as the pane asks, and the text starts after
// the image's width plus the pane's gap: 4 + 3 = 7.
TEST_F(KTVisualManagerTasksPaneTest, TaskImageCentredOrTopAndTextAfterTheGap)
{
    CImageList images;
    AddGreenImage(images);
    CKTTasksPaneGroup group = MakeGroup("");
    for (BOOL top : {FALSE, TRUE}) {
        pane.imagesTop = top;
        pane.iconGap = 3;
        CKTTasksPaneTask task = MakeOpenTask(group);
        PixelCanvas canvas(80, 20, kBlank);
        DcOf dc(canvas.dc());
        look.DrawTasksPaneTask(dc.get(), &task, &images, FALSE);
        // Centred, the 4-pixel image in a 20-pixel task starts at (20 - 4) / 2 = 8.
        const int y = top ? 0 : 8;
        EXPECT_EQ(canvas.rgb(0, y), 0x00AA00u) << top;
        // The nearest row outside the image must be blank: row 4 below an image at the top, row 7
        // above a centred one. This pins the position to the pixel.
        EXPECT_EQ(canvas.rgb(0, y == 0 ? 4 : y - 1), kBlank) << top;

        // The same task is drawn a second time, because the pixels show where the image lies but
        // not where the text rectangle starts.
        RecordingCanvas recording(80, 20);
        DcOf recordingDc(recording.dc());
        look.DrawTasksPaneTask(recordingDc.get(), &task, &images, FALSE);
        EXPECT_EQ(OnlyText(recording).args[0], 4 + 3);
    }
    images.DeleteImageList();
}

// Outside a tool box the flat look paints no caption ground, not even for a special, selected and
// focused group. A tool box caption is filled one pixel inside its rectangle, with a separate
// border colour once it is both selected and focused.
TEST_F(KTVisualManagerTasksPaneTest, FlatLookFillsOnlyToolBoxCaptions)
{
    CKTVisualManagerXP flat(TRUE);
    const struct {
        BOOL toolBox, selected, focused;
        COLORREF inside, edge;
    } cases[] = {
        {FALSE, FALSE, FALSE, kBlank, kBlank},
        {FALSE, TRUE, TRUE, kBlank, kBlank},
        {TRUE, FALSE, FALSE, globalData.clrBarShadow, globalData.clrBarShadow},
        {TRUE, TRUE, FALSE, globalData.clrBarShadow, globalData.clrBarShadow},
        {TRUE, TRUE, TRUE, flat.m_clrHighlightChecked, flat.m_clrHighlightBorder},
    };
    for (const auto& c : cases) {
        pane.toolBox = c.toolBox;
        pane.focused = c.focused;
        // The group is special in all cases, which shows that this flag does not bring a fill here
        // as it does in the base look.
        CKTTasksPaneGroup group = MakeGroup("", TRUE);
        PixelCanvas canvas(120, 25, kBlank);
        DcOf dc(canvas.dc());
        flat.DrawTasksPaneGroup(dc.get(), &group, FALSE, c.selected, FALSE);
        SCOPED_TRACE(testing::Message() << c.toolBox << c.selected << c.focused);
        // In the table kBlank just marks "unpainted". It is already a pixel value, so converting
        // it like a COLORREF would give a colour that the canvas does not hold.
        const uint32_t inside = c.inside == kBlank ? kBlank : PixelOf(c.inside);
        const uint32_t edge = c.edge == kBlank ? kBlank : PixelOf(c.edge);
        EXPECT_EQ(canvas.rgb(60, 12), inside);
        // Column 1 and row 23 are the outermost painted ones of the inset caption, where a border
        // would lie; column 0 and row 24 beyond them stay blank.
        EXPECT_EQ(canvas.rgb(1, 12), edge);
        EXPECT_EQ(canvas.rgb(60, 23), edge);
        EXPECT_EQ(canvas.rgb(0, 12), kBlank);
        EXPECT_EQ(canvas.rgb(60, 24), kBlank);
    }
}

// A highlighted, collapsible caption without a hot colour falls back to the window text colour,
// not to the group's own colour as in the base look. In a tool box the text gets a grey chosen for
// contrast with the shadow fill, and the group's own colour is ignored.
TEST_F(KTVisualManagerTasksPaneTest, FlatLookCaptionTextColourAndRect)
{
    CKTVisualManagerXP flat(TRUE);
    pane.captionHeight = 25;  // the flat look has no default offsets
    pane.horzOffset = 13;
    pane.vertOffset = 7;
    const struct {
        BOOL highlighted, collapsible, toolBox;
        COLORREF own, ownHot, text;
        int left, right;
    } cases[] = {
        {FALSE, FALSE, FALSE, kNone, kNone, globalData.clrWindowText, 13, 120 - 13},
        {TRUE, TRUE, FALSE, RGB(1, 2, 3), kNone, globalData.clrWindowText, 13, 120 - 25},
        {TRUE, TRUE, FALSE, RGB(1, 2, 3), RGB(4, 5, 6), RGB(4, 5, 6), 13, 120 - 25},
        {TRUE, FALSE, FALSE, RGB(1, 2, 3), RGB(4, 5, 6), RGB(1, 2, 3), 13, 120 - 13},
        {FALSE, FALSE, TRUE, RGB(1, 2, 3), kNone,
         CKTDrawManager::ContrastGray(globalData.clrBarShadow, kNone, 0), 13, 120 - 13},
        // The tool box's expand box takes the collapse room: the text runs to the offset.
        {FALSE, TRUE, TRUE, RGB(1, 2, 3), kNone,
         CKTDrawManager::ContrastGray(globalData.clrBarShadow, kNone, 0), 6 + 9 + 6, 120 - 13},
    };
    for (const auto& c : cases) {
        pane.toolBox = c.toolBox;
        CKTTasksPaneGroup group = MakeGroup("Files");
        group.m_clrText = c.own;
        group.m_clrTextHot = c.ownHot;
        RecordingCanvas canvas(120, 25);
        DcOf dc(canvas.dc());
        flat.DrawTasksPaneGroup(dc.get(), &group, c.highlighted, FALSE, c.collapsible);
        SCOPED_TRACE(testing::Message() << c.highlighted << c.collapsible << c.toolBox);
        const auto texts = canvas.named("DrawText");
        // Exactly one text call is required, so front() below is sure to be the caption.
        ASSERT_EQ(texts.size(), 1u) << "the collapse glyph is an image, not text";
        EXPECT_EQ(texts.front().textColor, c.text);
        EXPECT_EQ(texts.front().bkMode, TRANSPARENT);
        ASSERT_EQ(texts.front().args.size(), 5u);
        EXPECT_EQ(texts.front().args[0], c.left);
        EXPECT_EQ(texts.front().args[1], 7);
        EXPECT_EQ(texts.front().args[2], c.right);
        EXPECT_EQ(texts.front().args[4], kCaptionFormat);
    }
}

// The flat look's collapse glyph: black, in a glyph cell at the caption's
// bottom-right corner, up while expanded and down while collapsed; a hot cell
// stands on the highlight in the highlight pen. No glyph without a caption
// text, for a tool box (its expand box stands for it) or in a caption lower
// than a glyph.
TEST_F(KTVisualManagerTasksPaneTest, FlatLookCollapseGlyphSitsInTheCaptionsBottomRightCorner)
{
    CKTVisualManagerXP flat(TRUE);
    pane.captionHeight = 25;
    const CSize glyph = CMenuGlyphs::GlyphSize();
    // With an empty glyph size the cell would be empty too, and the cases that expect no glyph
    // would pass without looking at a pixel.
    ASSERT_GT(glyph.cx, 0);
    // Glyph 7 belongs to an expanded group and glyph 0 to a collapsed one; highlighting changes
    // the ground and the frame but not the index.
    const struct {
        const char* name;
        BOOL collapsed, highlighted, toolBox;
        int height;
        int glyphIndex;  // -1: no glyph cell
    } cases[] = {
        {"Files", FALSE, FALSE, FALSE, 25, 7},
        {"Files", TRUE, FALSE, FALSE, 25, 0},
        {"Files", TRUE, TRUE, FALSE, 25, 0},
        {"Files", FALSE, TRUE, FALSE, 25, 7},
        {"", FALSE, TRUE, FALSE, 25, -1},
        {"Files", FALSE, TRUE, TRUE, 25, -1},
        {"Files", FALSE, TRUE, FALSE, 8, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << c.collapsed << c.highlighted << c.toolBox << c.height);
        pane.toolBox = c.toolBox;
        CKTTasksPaneGroup group = MakeGroup(c.name);
        // The group's rectangle gets the height of the case while the pane still reports 25, so
        // the last row tests the real height of the caption.
        group.m_rect = CRect(0, 0, 120, c.height);
        group.m_bIsCollapsed = c.collapsed;
        PixelCanvas canvas(120, 25, kBlank);
        DcOf dc(canvas.dc());
        flat.DrawTasksPaneGroup(dc.get(), &group, c.highlighted, FALSE, TRUE);

        // The cell ends at the right edge and at the bottom of the caption, so its corner is found
        // by going back one glyph size from there.
        const CRect cell(CPoint(120 - glyph.cx, c.height - glyph.cy), glyph);
        if (c.glyphIndex < 0) {
            int black = 0;
            // In the low caption the cell can start above row 0, outside the canvas, so the scan
            // begins at the first real row.
            for (int y = std::max<int>(cell.top, 0); y < cell.bottom; ++y)
                for (int x = cell.left; x < cell.right; ++x) black += canvas.rgb(x, y) == 0;
            EXPECT_EQ(black, 0) << "no glyph";
            // The cell's bottom-right pixel. It must be blank in a tool box as well, since the
            // fill there stops one pixel short of the edge.
            EXPECT_EQ(canvas.rgb(119, c.height - 1), kBlank) << "no highlighted cell";
            continue;
        }
        // What the glyph alone draws at the cell's corner on the same ground.
        const uint32_t ground = c.highlighted ? PixelOf(flat.m_clrHighlight) : kBlank;
        // The reference has the ground that the cell should have, plain or highlighted, over its
        // whole area. If the same glyph is drawn at the same corner, the two pictures must agree
        // inside the cell.
        PixelCanvas expected(120, 25, ground);
        DcOf expectedDc(expected.dc());
        ASSERT_TRUE(CMenuGlyphs::DrawAt(expectedDc.get(), c.glyphIndex, cell.TopLeft(), CMenuGlyphs::kBlack));
        int black = 0;
        // The outermost ring is left out, because a highlighted cell has its frame there and the
        // reference has none.
        for (int y = cell.top + 1; y < cell.bottom - 1; ++y) {
            for (int x = cell.left + 1; x < cell.right - 1; ++x) {
                EXPECT_EQ(canvas.rgb(x, y), expected.rgb(x, y)) << x << "," << y;
                black += canvas.rgb(x, y) == 0;
            }
        }
        // Two pictures without a glyph would agree as well, so black pixels have to be present.
        EXPECT_GT(black, 0) << "the glyph is drawn in black";
        const uint32_t frame = c.highlighted ? PixelOf(globalData.clrHilite) : kBlank;
        // Two opposite corners stand for the frame; in a cell that is not highlighted they must
        // still show the ground.
        EXPECT_EQ(canvas.rgb(cell.left, cell.bottom - 1), frame);
        EXPECT_EQ(canvas.rgb(cell.right - 1, cell.top), frame);
        EXPECT_EQ(canvas.rgb(cell.left - 1, cell.top), kBlank) << "nothing left of the cell";
    }
}

// An icon is accepted while it is narrower than the caption's width less its height, 120 - 25 =
// 95. At 94 the text moves to 94 + 5 = 99; at 95 the icon is dropped and the text stays at the
// pane's 13.
TEST_F(KTVisualManagerTasksPaneTest, FlatLookGroupIconNeedsRoomForTheCaptionHeight)
{
    CKTVisualManagerXP flat(TRUE);
    pane.horzOffset = 13;
    CKTTasksPaneGroup group = MakeGroup("Files");
    group.m_hIcon = MakeIcon(0x00AA0000u);
    for (const int width : {94, 95}) {
        group.m_sizeIcon = CSize(width, 4);
        RecordingCanvas canvas(120, 25);
        DcOf dc(canvas.dc());
        flat.DrawTasksPaneGroup(dc.get(), &group, FALSE, FALSE, FALSE);
        EXPECT_EQ(OnlyText(canvas).args[0], width < 120 - 25 ? width + 5 : 13) << width;
    }
    DestroyIcon(group.m_hIcon);
}

// The flat look has a colour of its own for hot links, and it sets the image at the task's top
// even though the pane answers FALSE to AreImagesAlignedTop.
TEST_F(KTVisualManagerTasksPaneTest, FlatLookTasksTakeTheTaskColourWhenHotAndImagesAtTheTop)
{
    CKTVisualManagerXP flat(TRUE);
    CImageList images;
    AddGreenImage(images);
    CKTTasksPaneGroup group = MakeGroup("");
    const struct {
        BOOL hot;
        COLORREF own, ownHot, text;
    } cases[] = {
        {TRUE, kNone, kNone, flat.m_clrTaskText},
        // A hot link without a hot colour of its own takes the look's, not its resting colour.
        {TRUE, RGB(1, 2, 3), kNone, flat.m_clrTaskText},
        {TRUE, RGB(1, 2, 3), RGB(4, 5, 6), RGB(4, 5, 6)},
        {FALSE, kNone, kNone, globalData.clrWindowText},
        {FALSE, RGB(1, 2, 3), RGB(4, 5, 6), RGB(1, 2, 3)},
    };
    for (const auto& c : cases) {
        CKTTasksPaneTask task;
        task.m_strName = "Open";
        task.m_uiCommandID = 5;
        task.m_nIcon = 0;
        task.m_clrText = c.own;
        task.m_clrTextHot = c.ownHot;
        task.m_rect = CRect(0, 0, 80, 20);
        task.m_pGroup = &group;
        RecordingCanvas recording(80, 20);
        DcOf recordingDc(recording.dc());
        flat.DrawTasksPaneTask(recordingDc.get(), &task, &images, c.hot);
        EXPECT_EQ(OnlyText(recording).textColor, c.text) << c.hot;

        PixelCanvas canvas(80, 20, kBlank);
        DcOf dc(canvas.dc());
        flat.DrawTasksPaneTask(dc.get(), &task, &images, c.hot);
        EXPECT_EQ(canvas.rgb(0, 0), 0x00AA00u) << "top-left although the pane centres its images";
        // Row 8 is where a centred image would start, so a blank pixel here rules that placement
        // out.
        EXPECT_EQ(canvas.rgb(0, 8), kBlank);
    }
    images.DeleteImageList();
}

// Each look draws a separator with a pen or colour of its own, but in the same place: in a task of
// 40 x 9 the middle row is 9 / 2 = 4.
TEST_F(KTVisualManagerTasksPaneTest, SeparatorTaskIsOneLineAcrossTheMiddleInTheLooksColour)
{
    CKTVisualManagerXP flat(TRUE);
    CKTVisualManager2003 gradient(TRUE);
    const COLORREF separator = RGB(200, 10, 10);  // apart from every system colour of the set
    // The pen object has to give up its old GDI pen before a new one can be created in it.
    gradient.m_penSeparator.DeleteObject();
    gradient.m_penSeparator.CreatePen(PS_SOLID, 1, separator);
    const struct {
        CKTVisualManager* look;
        COLORREF line;
    } cases[] = {
        {&look, globalData.clrBarFace},
        {&flat, globalData.clrBarShadow},
        {&gradient, separator},
    };
    CKTTasksPaneGroup group = MakeGroup("");
    for (const auto& c : cases) {
        CKTTasksPaneTask task;
        task.m_bIsSeparator = TRUE;
        task.m_rect = CRect(0, 0, 40, 9);
        task.m_pGroup = &group;
        PixelCanvas canvas(40, 9, kBlank);
        DcOf dc(canvas.dc());
        c.look->DrawTasksPaneTask(dc.get(), &task, nullptr, FALSE);
        SCOPED_TRACE(c.look == &look ? "base" : c.look == &flat ? "flat" : "gradient");
        // Exactly 40 pixels, with both ends of row 4 among them, means one line across the full
        // width and nothing else in that colour.
        EXPECT_EQ(canvas.count(PixelOf(c.line)), 40);
        EXPECT_EQ(canvas.rgb(0, 4), PixelOf(c.line));
        EXPECT_EQ(canvas.rgb(39, 4), PixelOf(c.line));
    }
}

// The gradient look clips to a rounded shape while it fills. It has to combine that with the clip
// the caller has set and put the caller's clip back afterwards, or later drawing would leave the
// caller's area or be cut off.
TEST_F(KTVisualManagerTasksPaneTest, GradientLookCaptionsRoundTheirCornerInsideTheCallersClip)
{
    CKTVisualManager2003 gradient(TRUE);
    CKTTasksPaneGroup group = MakeGroup("", FALSE);
    PixelCanvas canvas(120, 25, kBlank);
    DcOf dc(canvas.dc());
    CRgn callers;
    callers.CreateRectRgn(0, 0, 60, 25);
    // Half the caption lies outside this region. If the look replaced the clip instead of
    // narrowing it, the pixel at 100, 12 would be painted.
    dc.get()->SelectClipRgn(&callers);
    gradient.DrawTasksPaneGroup(dc.get(), &group, FALSE, FALSE, FALSE);
    CRect clip;
    dc.get()->GetClipBox(&clip);
    EXPECT_EQ(clip, CRect(0, 0, 60, 25)) << "the caller's clip comes back";
    EXPECT_EQ(canvas.rgb(0, 0), kBlank) << "rounded corner";
    EXPECT_EQ(canvas.rgb(1, 1), kBlank);
    // The pixels at 4, 0 and 0, 4 lie on the two edges just past the rounding, so the cut stays
    // within the first few pixels.
    EXPECT_NE(canvas.rgb(4, 0), kBlank);
    EXPECT_NE(canvas.rgb(0, 4), kBlank);
    EXPECT_EQ(canvas.rgb(100, 12), kBlank) << "nothing outside the caller's clip";
}

// A colour set on the group wins over the look's defaults, which differ for normal and special
// groups. A tool box caption uses the bar text colour whatever the group has set.
TEST_F(KTVisualManagerTasksPaneTest, GradientLookCaptionTextColourByKind)
{
    CKTVisualManager2003 gradient(TRUE);
    const struct {
        BOOL toolBox, special;
        COLORREF own, text;
    } cases[] = {
        {FALSE, FALSE, kNone, gradient.m_clrTaskText},
        {FALSE, TRUE, kNone, gradient.m_clrTaskPaneGroupBorder},
        {FALSE, TRUE, RGB(1, 2, 3), RGB(1, 2, 3)},
        {TRUE, FALSE, RGB(1, 2, 3), globalData.clrBarText},
    };
    for (const auto& c : cases) {
        pane.toolBox = c.toolBox;
        CKTTasksPaneGroup group = MakeGroup("Files", c.special);
        group.m_clrText = c.own;
        RecordingCanvas canvas(120, 25);
        DcOf dc(canvas.dc());
        gradient.DrawTasksPaneGroup(dc.get(), &group, FALSE, FALSE, FALSE);
        EXPECT_EQ(OnlyText(canvas).textColor, c.text) << c.toolBox << c.special;
    }
}

// The tool box caption stops short of its rectangle: row 22 is the last painted one and carries
// the light line, 120 percent of the dark toolbar colour, while row 23 is blank again.
TEST_F(KTVisualManagerTasksPaneTest, GradientLookToolBoxCaptionEndsInItsLightLine)
{
    CKTVisualManager2003 gradient(TRUE);
    pane.toolBox = TRUE;
    CKTTasksPaneGroup group = MakeGroup("");
    PixelCanvas canvas(120, 25, kBlank);
    DcOf dc(canvas.dc());
    gradient.DrawTasksPaneGroup(dc.get(), &group, FALSE, FALSE, FALSE);
    EXPECT_EQ(canvas.rgb(60, 22), PixelOf(CKTDrawManager::ScaleColorPercent(gradient.m_clrToolbarGradientDark, 120)));
    EXPECT_EQ(canvas.rgb(60, 0), kBlank);
    EXPECT_EQ(canvas.rgb(60, 23), kBlank);
    EXPECT_EQ(canvas.rgb(0, 12), kBlank);
}

namespace {

// The last part of the key under which a script stores a text colour. It has to match the property
// the native look asks the theme for, or the scripted colour is not found.
constexpr int kExplorerTextColor = 3803;

// Turns the recorded theme calls into tuples that can be compared as a whole, in the order they
// were made. The rectangle becomes a CRect because a plain RECT has no equality operator.
std::vector<std::tuple<int, int, CRect>> ExplorerDraws(const ScriptedUxTheme& theme)
{
    std::vector<std::tuple<int, int, CRect>> draws;
    for (const auto& d : theme.draws) {
        EXPECT_EQ(d.className, "EXPLORERBAR");
        draws.emplace_back(d.part, d.state, CRect(d.rect));
    }
    return draws;
}

}  // namespace

// Before Windows 8 the native look draws a caption head and, for a collapsible group, a button
// over its right end. The special flag picks the head, special and collapsed together pick the
// button, and the highlight changes the button's state but not the head's.
TEST_F(KTVisualManagerTasksPaneTest, NativeLookCaptionHeadsAndExpandButtonsByKindAndState)
{
    // The button is a square as high as the caption: 25 wide, from column 95 to the right end.
    const CRect caption(0, 0, 120, 25), button(120 - 25, 0, 120, 25);
    const struct {
        BOOL special, collapsed, highlighted, collapsible;
        int head, buttonPart, buttonState;
    } cases[] = {
        {FALSE, FALSE, FALSE, FALSE, 8, 0, 0},   {TRUE, FALSE, FALSE, FALSE, 12, 0, 0},
        {FALSE, FALSE, FALSE, TRUE, 8, 6, 1},    {FALSE, TRUE, TRUE, TRUE, 8, 7, 2},
        {TRUE, FALSE, TRUE, TRUE, 12, 10, 2},    {TRUE, TRUE, FALSE, TRUE, 12, 11, 1},
    };
    for (const auto& c : cases) {
        // The script and the Windows 8 flag are in place before the look is built, so it does not
        // matter whether the look reads them in its constructor or when it draws.
        ScriptedUxTheme theme;
        globalData.bIsWindows8 = FALSE;
        CKTWinXPVisualManager native(TRUE);
        CKTTasksPaneGroup group = MakeGroup("Files", c.special);
        group.m_bIsCollapsed = c.collapsed;
        PixelCanvas canvas(120, 25, kBlank);
        DcOf dc(canvas.dc());
        native.DrawTasksPaneGroup(dc.get(), &group, c.highlighted, FALSE, c.collapsible);
        SCOPED_TRACE(testing::Message() << c.special << c.collapsed << c.highlighted << c.collapsible);
        // The head comes first, since the button lies on top of it. Comparing the complete list
        // also catches a button drawn for a group that cannot be collapsed.
        std::vector<std::tuple<int, int, CRect>> expected{{c.head, 0, caption}};
        if (c.collapsible) expected.emplace_back(c.buttonPart, c.buttonState, button);
        EXPECT_EQ(ExplorerDraws(theme), expected);
        // Shows that the head's fill reached the canvas and was not just recorded as a call.
        EXPECT_EQ(canvas.rgb(2, 2), PixelOf(ScriptedUxTheme::FillFor("EXPLORERBAR", c.head, 0)));
    }
}

// The group is special, highlighted and collapsible, yet the missing text alone keeps head, button
// and flat line away, before Windows 8 and from it on.
TEST_F(KTVisualManagerTasksPaneTest, NativeLookCaptionWithoutTextDrawsNothing)
{
    for (BOOL windows8 : {FALSE, TRUE}) {
        ScriptedUxTheme theme;
        globalData.bIsWindows8 = windows8;
        CKTWinXPVisualManager native(TRUE);
        CKTTasksPaneGroup group = MakeGroup("", TRUE);
        PixelCanvas canvas(120, 25, kBlank);
        DcOf dc(canvas.dc());
        native.DrawTasksPaneGroup(dc.get(), &group, TRUE, FALSE, TRUE);
        EXPECT_TRUE(theme.draws.empty()) << windows8;
        // The theme's list covers styled parts only; counting blank pixels covers ordinary drawing
        // too.
        EXPECT_EQ(canvas.count(kBlank), 120 * 25) << windows8;
    }
}

// The text colour comes from the style's head part. The hot colour needs a highlighted and
// collapsible caption, and a colour set on the group replaces the style's. With an icon the text
// starts at 4 + 5 = 9.
TEST_F(KTVisualManagerTasksPaneTest, NativeLookCaptionTextColoursFromTheStyleAndItsPlace)
{
    const COLORREF normal = RGB(10, 20, 30), normalHot = RGB(40, 50, 60);
    const struct {
        BOOL special, highlighted, collapsible, icon;
        COLORREF own, text;
        int left, right;
    } cases[] = {
        {FALSE, FALSE, FALSE, FALSE, kNone, normal, 13, 120 - 13},
        {FALSE, TRUE, FALSE, FALSE, kNone, normal, 13, 120 - 13},
        {FALSE, TRUE, TRUE, FALSE, kNone, normalHot, 13, 120 - 25},
        {FALSE, FALSE, TRUE, TRUE, kNone, normal, 4 + 5, 120 - 25},
        {FALSE, FALSE, FALSE, FALSE, RGB(1, 2, 3), RGB(1, 2, 3), 13, 120 - 13},
        // The special head's colours are not in the script: the window colour stands.
        {TRUE, TRUE, TRUE, FALSE, kNone, globalData.clrWindow, 13, 120 - 25},
    };
    for (const auto& c : cases) {
        ScriptedUxTheme theme;
        // The key is class, part, state and property: state 0 holds the resting colour of the
        // normal head and state 2 its hot colour.
        theme.colors[{"EXPLORERBAR", 8, 0, kExplorerTextColor}] = normal;
        theme.colors[{"EXPLORERBAR", 8, 2, kExplorerTextColor}] = normalHot;
        globalData.bIsWindows8 = FALSE;
        CKTWinXPVisualManager native(TRUE);
        CKTTasksPaneGroup group = MakeGroup("Files", c.special);
        group.m_clrText = c.own;
        if (c.icon) {
            group.m_hIcon = MakeIcon(0x00AA0000u);
            group.m_sizeIcon = CSize(4, 4);
        }
        RecordingCanvas canvas(120, 25);
        DcOf dc(canvas.dc());
        native.DrawTasksPaneGroup(dc.get(), &group, c.highlighted, FALSE, c.collapsible);
        if (group.m_hIcon != nullptr) DestroyIcon(group.m_hIcon);
        SCOPED_TRACE(testing::Message() << c.special << c.highlighted << c.collapsible << c.icon);
        const auto text = OnlyText(canvas);
        EXPECT_EQ(text.textColor, c.text);
        ASSERT_EQ(text.args.size(), 5u);
        EXPECT_EQ(text.args[0], c.left);
        EXPECT_EQ(text.args[1], 7);
        EXPECT_EQ(text.args[2], c.right);
        // There is no DT_VCENTER here: the vertical place comes from the offset of 7 checked
        // above.
        EXPECT_EQ(text.args[4], DT_SINGLELINE | DT_END_ELLIPSIS);
    }
}

// The native look centres a task's image in its task unless the pane wraps
// task text; an image taller than the task starts at the task's top.
TEST_F(KTVisualManagerTasksPaneTest, NativeLookTaskImageNeverStartsAboveItsTask)
{
    ScriptedUxTheme theme;
    CKTWinXPVisualManager native(TRUE);
    CImageList images;
    AddGreenImage(images);
    CKTTasksPaneGroup group = MakeGroup("");
    // With wrapped tasks the native look puts the image at the top, and there would be no centring
    // to check.
    pane.wrapTasks = FALSE;
    // A task from 4 to 16 is 12 high, so the image starts at 4 + (12 - 4) / 2 = 8. From 4 to 6
    // centring would give row 3, above the task, and the look holds it at 4. From 4 to 8 it fits
    // exactly.
    const struct {
        int top, bottom;
        int imageTop;
    } cases[] = {{4, 16, 8}, {4, 6, 4}, {4, 8, 4}};
    for (const auto& c : cases) {
        CKTTasksPaneTask task = MakeOpenTask(group);
        task.m_rect = CRect(0, c.top, 80, c.bottom);
        PixelCanvas canvas(80, 20, kBlank);
        DcOf dc(canvas.dc());
        native.DrawTasksPaneTask(dc.get(), &task, &images, FALSE);
        EXPECT_EQ(canvas.rgb(0, c.imageTop), 0x00AA00u) << c.bottom - c.top;
        EXPECT_EQ(canvas.rgb(0, c.imageTop - 1), kBlank) << c.bottom - c.top;
        // The image's last row must be painted too. In the task that is 2 high this is row 7,
        // below the task's bottom at 6, so the image is not cut to the task.
        EXPECT_EQ(canvas.rgb(0, c.imageTop + 3), 0x00AA00u) << c.bottom - c.top;
    }
    images.DeleteImageList();
}

// From Windows 8 on the native look uses no theme parts for captions. It draws the collapse glyph
// at the left, then the text, then a thin line from the text towards the right end, which is left
// out when a long caption leaves no room.
TEST_F(KTVisualManagerTasksPaneTest, NativeLookFlatCaptionsFromWindowsEight)
{
    // The glyph's width with 4 pixels on either side. Text of a collapsible caption starts after
    // this cell, or at 13 if the cell is narrower.
    const int glyphCell = 2 * 4 + CMenuGlyphs::GlyphSize().cx;
    // kNone in the text column stands for the look's task colour, which cannot be named here
    // because the look is built later, inside the loop.
    const struct {
        const char* name;
        BOOL special, highlighted, collapsible;
        int right;  // caption width
        int left;
        COLORREF text;
        bool line;
    } cases[] = {
        {"Files", FALSE, FALSE, FALSE, 120, 13, globalData.clrBtnText, true},
        {"Files", FALSE, TRUE, TRUE, 120, std::max(13, glyphCell), kNone, true},
        {"Files", TRUE, TRUE, FALSE, 120, 13, globalData.clrBtnText, true},
        {"A much longer caption", FALSE, FALSE, FALSE, 60, 13, globalData.clrBtnText, false},
    };
    for (const auto& c : cases) {
        ScriptedUxTheme theme;
        globalData.bIsWindows8 = TRUE;
        CKTWinXPVisualManager native(TRUE);
        // Replaced by a colour of the test's own, so that counting its pixels finds the line and
        // not some other part of the caption.
        native.m_clrSeparator = RGB(200, 10, 10);
        CKTTasksPaneGroup group = MakeGroup(c.name, c.special);
        group.m_rect.right = c.right;
        SCOPED_TRACE(c.name);
        RecordingCanvas recording(120, 25);
        DcOf recordingDc(recording.dc());
        native.DrawTasksPaneGroup(recordingDc.get(), &group, c.highlighted, FALSE, c.collapsible);
        const auto texts = recording.named("DrawText");
        ASSERT_FALSE(texts.empty());
        const auto text = texts.back();  // the collapse glyph comes first
        EXPECT_EQ(text.textColor, c.text != kNone ? c.text : native.m_clrTaskText);
        ASSERT_EQ(text.args.size(), 5u);
        EXPECT_EQ(text.args[0], c.left);
        EXPECT_EQ(text.args[1], 0) << "centred in the caption, no vertical offset";
        EXPECT_EQ(text.args[4], kCaptionFormat);
        EXPECT_TRUE(theme.draws.empty());

        PixelCanvas canvas(120, 25, kBlank);
        DcOf dc(canvas.dc());
        native.DrawTasksPaneGroup(dc.get(), &group, c.highlighted, FALSE, c.collapsible);
        // The line's last pixel: column 115 in a caption 120 wide. Together with the blank pixels
        // to its right and above it, this fixes the line's end and its upper edge.
        EXPECT_EQ(canvas.rgb(c.right - 5, 13) == PixelOf(native.m_clrSeparator), c.line);
        EXPECT_EQ(canvas.rgb(c.right - 4, 13), kBlank) << "the line stops 4 short of the end";
        EXPECT_EQ(canvas.count(PixelOf(native.m_clrSeparator)) > 0, c.line);
        EXPECT_EQ(canvas.rgb(c.right - 5, 12), kBlank) << "one pixel high";
    }
}

// A tool box caption gets a ground in the bar face, one pixel inside its rectangle. The line is
// missing even though the short text would leave room for it.
TEST_F(KTVisualManagerTasksPaneTest, NativeLookFlatToolBoxCaptionsOnTheBarFaceWithoutALine)
{
    ScriptedUxTheme theme;
    globalData.bIsWindows8 = TRUE;
    CKTWinXPVisualManager native(TRUE);
    native.m_clrSeparator = RGB(200, 10, 10);
    pane.toolBox = TRUE;
    CKTTasksPaneGroup group = MakeGroup("Tools");
    PixelCanvas canvas(120, 25, kBlank);
    DcOf dc(canvas.dc());
    native.DrawTasksPaneGroup(dc.get(), &group, FALSE, FALSE, FALSE);
    EXPECT_EQ(canvas.rgb(1, 1), PixelOf(globalData.clrBarFace));
    EXPECT_EQ(canvas.rgb(118, 23), PixelOf(globalData.clrBarFace));
    EXPECT_EQ(canvas.rgb(0, 12), kBlank);
    EXPECT_EQ(canvas.rgb(60, 24), kBlank);
    EXPECT_EQ(canvas.count(PixelOf(native.m_clrSeparator)), 0);
}

// The styled frame is for groups that have no caption to draw the head. From Windows 8 on, or when
// there is a caption, the theme is not called.
TEST_F(KTVisualManagerTasksPaneTest, NativeLookGroupFrameOnlyForCaptionlessGroupsBeforeWindowsEight)
{
    const struct {
        BOOL windows8, special, noCaption;
        int part;  // 0: nothing drawn
    } cases[] = {
        {FALSE, FALSE, TRUE, 8}, {FALSE, TRUE, TRUE, 12}, {FALSE, FALSE, FALSE, 0}, {TRUE, FALSE, TRUE, 0},
    };
    for (const auto& c : cases) {
        ScriptedUxTheme theme;
        globalData.bIsWindows8 = c.windows8;
        CKTWinXPVisualManager native(TRUE);
        PixelCanvas canvas(40, 40, kBlank);
        DcOf dc(canvas.dc());
        native.DrawTasksPaneGroupFrame(dc.get(), CRect(0, 10, 40, 40), c.special, c.noCaption);
        std::vector<std::tuple<int, int, CRect>> expected;
        // The frame starts one row below the rectangle it is given, at 11 instead of 10, and the
        // other three sides are kept. It uses the same part as the caption head, in state 0.
        if (c.part != 0) expected.emplace_back(c.part, 0, CRect(0, 11, 40, 40));
        EXPECT_EQ(ExplorerDraws(theme), expected) << c.windows8 << c.special << c.noCaption;
    }
}

TEST_F(KTVisualManagerTasksPaneTest, NativeLookTasksInTheTaskColourAndSeparatorsInTheGroupHead)
{
    ScriptedUxTheme theme;
    globalData.bIsWindows8 = FALSE;
    CKTWinXPVisualManager native(TRUE);
    // Set before the table below is built, because the table copies the colour by value.
    native.m_clrTaskText = RGB(9, 99, 199);
    CKTTasksPaneGroup group = MakeGroup("");
    // A link uses the look's task colour at rest and also when hot without a hot colour, even if
    // it has a resting colour of its own. Disabled links turn grey, and a label takes the window
    // text colour.
    const struct {
        UINT command;
        BOOL enabled, hot;
        COLORREF own, ownHot, text;
    } cases[] = {
        {5, TRUE, FALSE, kNone, kNone, native.m_clrTaskText},
        {5, TRUE, TRUE, RGB(1, 2, 3), kNone, native.m_clrTaskText},
        {5, TRUE, TRUE, kNone, RGB(4, 5, 6), RGB(4, 5, 6)},
        {5, FALSE, TRUE, RGB(1, 2, 3), RGB(4, 5, 6), globalData.clrGrayText},
        {0, TRUE, FALSE, kNone, kNone, globalData.clrWindowText},
    };
    for (const auto& c : cases) {
        CKTTasksPaneTask task;
        task.m_strName = "Open";
        task.m_uiCommandID = c.command;
        task.m_bEnabled = c.enabled;
        task.m_clrText = c.own;
        task.m_clrTextHot = c.ownHot;
        task.m_rect = CRect(0, 0, 80, 20);
        task.m_pGroup = &group;
        RecordingCanvas recording(80, 20);
        DcOf dc(recording.dc());
        native.DrawTasksPaneTask(dc.get(), &task, nullptr, c.hot);
        EXPECT_EQ(OnlyText(recording).textColor, c.text) << c.command << c.enabled << c.hot;
    }
    // The theme's list keeps growing, so it has to be empty here for the check below to see the
    // separator's call alone.
    EXPECT_TRUE(theme.draws.empty());

    CKTTasksPaneTask separator;
    separator.m_bIsSeparator = TRUE;
    separator.m_rect = CRect(0, 0, 40, 9);
    separator.m_pGroup = &group;
    PixelCanvas canvas(40, 9, kBlank);
    DcOf dc(canvas.dc());
    native.DrawTasksPaneTask(dc.get(), &separator, nullptr, FALSE);
    // The separator is the normal group head, squeezed into a strip one pixel high at the middle
    // row, 9 / 2 = 4.
    EXPECT_EQ(ExplorerDraws(theme), (std::vector<std::tuple<int, int, CRect>>{{8, 0, CRect(0, 4, 40, 5)}}));
}

// Here wrapping decides the image's place. The pane leaves AreImagesAlignedTop at FALSE in both
// cases, yet with wrapped tasks the image moves from row 8 to row 0.
TEST_F(KTVisualManagerTasksPaneTest, NativeLookTaskImagesAtTheTopOnlyWhenTasksWrap)
{
    ScriptedUxTheme theme;
    CKTWinXPVisualManager native(TRUE);
    CImageList images;
    AddGreenImage(images);
    CKTTasksPaneGroup group = MakeGroup("");
    for (BOOL wrap : {FALSE, TRUE}) {
        pane.wrapTasks = wrap;
        CKTTasksPaneTask task = MakeOpenTask(group);
        PixelCanvas canvas(80, 20, kBlank);
        DcOf dc(canvas.dc());
        native.DrawTasksPaneTask(dc.get(), &task, &images, FALSE);
        EXPECT_EQ(canvas.rgb(0, wrap ? 0 : 8), 0x00AA00u) << wrap;
        EXPECT_EQ(canvas.rgb(0, wrap ? 8 : 0), kBlank) << wrap;
    }
    images.DeleteImageList();
}

TEST_F(KTVisualManagerTasksPaneTest, NativeLookWithoutTheExplorerBarPaintsAsTheFlatLook)
{
    // The platform offers no styles. The pane sets the metrics the looks differ in.
    CKTWinXPVisualManager native(TRUE);
    CKTVisualManagerXP flat(TRUE);
    // Both looks read the same pane, so with these values set a difference in their default
    // metrics cannot show up as differing pixels.
    pane.captionHeight = 25;
    pane.horzOffset = 10;
    pane.vertOffset = 5;
    pane.iconGap = 3;
    CImageList images;
    AddGreenImage(images);
    CKTTasksPaneGroup group = MakeGroup("Files", TRUE);
    CKTTasksPaneTask task;
    task.m_strName = "Open";
    task.m_uiCommandID = 5;
    task.m_nIcon = 0;
    task.m_rect = CRect(0, 30, 80, 50);
    task.m_pGroup = &group;
    for (BOOL hot : {FALSE, TRUE}) {
        PixelCanvas expected(120, 60, kBlank), actual(120, 60, kBlank);
        // Draws caption, frame and task in the same order for both looks, through the base class
        // reference. The caption covers rows 0 to 24 and the frame rows 25 to 59, with the task
        // inside the frame.
        auto paint = [&](CKTVisualManager& look, PixelCanvas& canvas) {
            DcOf dc(canvas.dc());
            look.DrawTasksPaneGroup(dc.get(), &group, hot, FALSE, TRUE);
            // A special group without a caption is a case in which the styled look would draw a
            // frame, so a native look that missed its fallback would show here.
            look.DrawTasksPaneGroupFrame(dc.get(), CRect(0, 25, 120, 60), TRUE, TRUE);
            look.DrawTasksPaneTask(dc.get(), &task, &images, hot);
        };
        paint(flat, expected);
        paint(native, actual);
        EXPECT_EQ(themetest::DifferingPixels(expected, actual), 0) << hot;
        // Two blank canvases would also be equal, so the flat picture has to contain something.
        EXPECT_NE(expected.count(kBlank), 120 * 60) << "something was drawn";
    }
    images.DeleteImageList();
}
