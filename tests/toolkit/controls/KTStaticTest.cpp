// The themed static: when it leaves painting to the system and when it
// paints itself, the text format its style gives, how images and icons
// fit, the size that fits its content, the large fonts, and that it prints
// what the screen shows.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "toolkit/controls/KTStatic.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/frames/workspace/KTWnd.h"

namespace {

using controls_test::Stage;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PumpAppUntilIdle;

// Text pictures may differ by a few levels per channel between font
// rasterisers; fills and frames are exact.
constexpr int kStaticTextTolerance = 16;
// Canvas pixels are written as 0x00RRGGBB, the reverse of a COLORREF, where the same number would
// be blue.
constexpr uint32_t kRed = 0x00FF0000u;

// A themed static that counts the times it paints itself.
class CountingStatic : public CKTStatic {
public:
    // Counts from creation on. A test that asks about one repaint sets it back to zero first; if
    // it stays zero, the static left the painting to the system.
    int draws = 0;
    void OnDraw(CDC* dc) override
    {
        ++draws;
        // The base class still does the drawing, so counting does not change the picture.
        CKTStatic::OnDraw(dc);
    }
};

std::unique_ptr<CountingStatic> MakeStatic(CWnd& parent, const char* text, DWORD style, const CRect& rect,
                                           DWORD exStyle = 0)
{
    auto control = std::make_unique<CountingStatic>();
    // The controls share the id 0xFFFF, the usual one for statics that are not looked up by id. A
    // failure is recorded with EXPECT, since a function returning a value cannot use a fatal
    // assertion.
    EXPECT_TRUE(control->CreateEx(exStyle, "STATIC", text, WS_CHILD | WS_VISIBLE | style, rect, &parent, 0xFFFF));
    // A newly created window has no font of its own, and the tests measure their expected sizes
    // with this font, so it has to be set before anything is sized or drawn.
    control->SendMessage(WM_SETFONT, WPARAM(globalUtils.GetDefaultGuiFont(parent.GetSafeHwnd()).GetSafeHandle()));
    return control;
}

// ---------------------------------------------------------------- who paints

struct PaintingRow {
    DWORD style;
    BOOL lookMode;
    BOOL onGlass;
    // COLORREF(-1) stands for no own colour; another value makes the static paint its text itself.
    COLORREF color;
    bool image;
    bool largeFont;
    // The expected outcome; the fields above it are the conditions that are set up.
    bool ownPainting;
    const char* why;
};

TEST(KTStaticTest, PaintsItselfOnlyWhenTheSystemCannot)
{
    // The first three rows set no condition and stay with the system, and the next five plain
    // labels each turn on one condition, so a failure points to its cause. The last rows show the
    // order of the rules: the look's mode does not take over filled or etched types, but an image
    // list with images does take over a bitmap static.
    const PaintingRow rows[] = {
        {SS_LEFT, FALSE, FALSE, COLORREF(-1), false, false, false, "a plain label is the system's"},
        {SS_CENTER, FALSE, FALSE, COLORREF(-1), false, false, false, "so is a centred one"},
        {SS_ICON, FALSE, FALSE, COLORREF(-1), false, false, false, "and an icon"},
        {SS_LEFT, TRUE, FALSE, COLORREF(-1), false, false, true, "the look's colours"},
        {SS_LEFT, FALSE, TRUE, COLORREF(-1), false, false, true, "glass"},
        {SS_LEFT, FALSE, FALSE, RGB(0, 0, 255), false, false, true, "an own text colour"},
        {SS_LEFT, FALSE, FALSE, COLORREF(-1), true, false, true, "an image list with images"},
        {SS_LEFT, FALSE, FALSE, COLORREF(-1), false, true, true, "a large font"},
        {SS_ICON, TRUE, FALSE, COLORREF(-1), false, false, true, "an icon in the look's mode"},
        {SS_BLACKRECT, TRUE, FALSE, COLORREF(-1), false, false, false, "a filled rectangle paints itself"},
        {SS_ETCHEDHORZ, TRUE, FALSE, COLORREF(-1), false, false, false, "an etched line paints itself"},
        {SS_BITMAP, TRUE, FALSE, COLORREF(-1), true, false, true, "unless the image list has images"},
    };
    Stage stage(96, 200, 80);
    for (const PaintingRow& row : rows) {
        SCOPED_TRACE(row.why);
        auto control = MakeStatic(stage.Parent(), "&Label", row.style, CRect(10, 10, 110, 40));
        control->SendMessage(VIVI_ONSETCONTROLVMMODE, row.lookMode);
        control->SendMessage(VIVI_ONSETCONTROLAERO, row.onGlass);
        control->m_clrText = row.color;
        // The bitmap is made in each row, even if it is not used, so that it can be deleted at the
        // end without a condition.
        HBITMAP bitmap = controls_test::MakeSolidBitmap(8, 8, kRed);
        if (row.image) {
            control->m_images.SetImageSize(CSize(8, 8));
            control->m_images.AddImage(bitmap);
        }
        if (row.largeFont) control->SetLargeFont(TRUE, FALSE);
        // The setup above may already have caused repaints, so counting starts here.
        control->draws = 0;
        // RDW_UPDATENOW has the paint message handled before the call returns, so the counter can
        // be read at once without pumping.
        control->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        // What matters is whether it painted at all, not how often.
        EXPECT_EQ(control->draws > 0, row.ownPainting);
        ::DeleteObject(bitmap);
        control->DestroyWindow();
    }
}

TEST(KTStaticTest, ThePlatformsPaintingIsLeftAsItIs)
{
    Stage stage(96, 260, 60);
    CStatic plain;
    ASSERT_TRUE(plain.Create("&Monitor output:", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(10, 10, 120, 40),
                             &stage.Parent(), 1));
    plain.SendMessage(WM_SETFONT, WPARAM(globalUtils.GetDefaultGuiFont(nullptr).GetSafeHandle()));
    // The themed label has the same text, style and size of 110 x 30 as the plain one and no
    // condition for painting itself, so the two pictures can be laid over each other.
    auto themed = MakeStatic(stage.Parent(), "&Monitor output:", SS_LEFT, CRect(130, 10, 240, 40));
    auto plainPicture = controls_test::ScreenOf(plain);
    auto themedPicture = controls_test::ScreenOf(*themed);
    // No tolerance is needed, as both pictures come from the same font rasteriser in the same run.
    EXPECT_EQ(controls_test::DifferingPixels(*plainPicture, *themedPicture), 0);
    // The counter was not reset, so this covers creation and the capture as well as the first
    // paint.
    EXPECT_EQ(themed->draws, 0);
}

// ---------------------------------------------------------------- text format

TEST(KTStaticTest, TheStyleGivesTheTextFormat)
{
    // Left alignment adds no flag, because DT_LEFT is 0. The ellipsis styles share one two-bit
    // field in which the word ellipsis is both bits together, so the field has to be compared as a
    // whole; testing single bits would report an end and a path ellipsis for it.
    const struct {
        DWORD style;
        const char* text;
        UINT format;
        const char* why;
    } rows[] = {
        {SS_LEFT, "a", DT_WORDBREAK, "left text wraps"},
        {SS_CENTER, "a", DT_CENTER | DT_WORDBREAK, "centred"},
        {SS_RIGHT, "a", DT_RIGHT | DT_WORDBREAK, "right-aligned"},
        {SS_LEFT | SS_NOPREFIX, "a", DT_NOPREFIX | DT_WORDBREAK, "ampersands shown as they are"},
        {SS_LEFT | SS_CENTERIMAGE, "a", DT_VCENTER | DT_SINGLELINE | DT_WORDBREAK, "a centred image centres one line"},
        {SS_LEFT | SS_ENDELLIPSIS, "a", DT_END_ELLIPSIS, "an end ellipsis does not wrap"},
        {SS_LEFT | SS_PATHELLIPSIS, "a", DT_PATH_ELLIPSIS, "nor a path ellipsis"},
        {SS_LEFT | SS_WORDELLIPSIS, "a", DT_WORD_ELLIPSIS, "nor a word ellipsis"},
        {SS_LEFTNOWORDWRAP, "a", 0, "the no-wrap type"},
        {SS_LEFT, "a\tb", DT_WORDBREAK | DT_EXPANDTABS, "a tab expands"},
        {SS_RIGHT | SS_ENDELLIPSIS, "a\tb", DT_RIGHT | DT_END_ELLIPSIS | DT_EXPANDTABS,
         "a tab keeps the ellipsis (no tab-stop width read from its bits)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // The last row guards against DT_TABSTOP: with that flag DrawText reads bits 8 to 15 as a
        // tab width, and those bits hold DT_END_ELLIPSIS. With DT_EXPANDTABS alone the tab expands
        // and the ellipsis survives.
        EXPECT_EQ(CKTStatic::TextFormatForStyle(row.style, CString(row.text)), row.format);
    }
}

// ---------------------------------------------------------------- images and icons

TEST(KTStaticTest, AnImageShrinksIntoTheStaticKeepingItsShape)
{
    // The image is 100 x 50. In 40 x 40 the width limits it, so the scale is 0.4 and the height
    // 20; the 20 rows left over are split, which puts the top at 10. A larger static does not
    // enlarge the image and does not centre it.
    const struct {
        CSize size;
        RECT drawn;  // empty: nothing drawn
        const char* why;
    } rows[] = {
        {CSize(40, 40), {0, 10, 40, 30}, "100 x 50 into 40 x 40 is 40 x 20, centred"},
        {CSize(1, 1), {0, 0, 0, 0}, "below 2 x 2 nothing is drawn"},
        {CSize(120, 60), {0, 0, 100, 50}, "a larger static shows it at its own size at the top left"},
    };
    Stage stage(96, 200, 100);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        auto control = MakeStatic(stage.Parent(), "", SS_LEFT, CRect(CPoint(5, 5), row.size));
        HBITMAP bitmap = controls_test::MakeSolidBitmap(100, 50, kRed);
        control->m_images.SetImageSize(CSize(100, 50));
        // The bitmap is deleted right after this, so the picture below also shows that the list
        // keeps its own copy.
        ASSERT_EQ(control->m_images.AddImage(bitmap), 0);
        ::DeleteObject(bitmap);
        PixelCanvas canvas(row.size.cx, -row.size.cy, 0xFFFFFFFFu);
        // PRF_CLIENT asks for the client area without a background erase, so what differs from the
        // white canvas was drawn by the static's own painting.
        control->SendMessage(WM_PRINT, WPARAM(canvas.dc()), PRF_CLIENT);
        const RECT bounds = canvas.boundsExcept(0x00FFFFFFu);
        // When nothing was drawn the bounds come back empty, with left not below right, and there
        // is no rectangle to compare.
        if (::IsRectEmpty(&row.drawn)) {
            EXPECT_GE(bounds.left, bounds.right) << "nothing drawn";
            continue;
        }
        EXPECT_EQ(CRect(bounds), CRect(row.drawn));
        // The bounds alone would accept a picture with holes or blended edges; the count requires
        // each pixel of the rectangle to be pure red, 40 * 20 = 800 in the first row.
        EXPECT_EQ(canvas.count(kRed), (row.drawn.right - row.drawn.left) * (row.drawn.bottom - row.drawn.top));
    }
}

TEST(KTStaticTest, ARealSizeIconIsCentredAtItsOwnSize)
{
    Stage stage(96, 200, 100);
    auto control = MakeStatic(stage.Parent(), "", SS_ICON | SS_REALSIZEIMAGE | SS_CENTERIMAGE, CRect(10, 10, 50, 50));
    HICON icon = controls_test::MakeSolidIcon(16, kRed);
    control->SetIcon(icon);
    // A static may resize itself to an icon it is given, so the size is put back to 40 x 40 after
    // SetIcon. In the other order the centring could not be relied on.
    control->SetWindowPos(nullptr, 0, 0, 40, 40, SWP_NOMOVE | SWP_NOZORDER);
    // Without the look's mode an icon static is painted by the system, and this test is about the
    // control's own painting.
    control->SendMessage(VIVI_ONSETCONTROLVMMODE, TRUE);
    PixelCanvas canvas(40, -40, 0xFFFFFFFFu);
    control->SendMessage(WM_PRINT, WPARAM(canvas.dc()), PRF_CLIENT);
    // (40 - 16) / 2 = 12, so the icon covers 12 to 28 both ways.
    EXPECT_EQ(CRect(canvas.boundsExcept(0x00FFFFFFu)), CRect(12, 12, 28, 28));
    EXPECT_EQ(canvas.count(kRed), 16 * 16);
    ::DestroyIcon(icon);
}

// ---------------------------------------------------------------- size

TEST(KTStaticTest, SizeToContentPicksOneOrSeveralLines)
{
    // The text has no ampersand, so a plain text extent is the exact size of one line.
    const char* text = "Log files older than this are removed";
    Stage stage(96, 400, 200);
    CClientDC dc(&stage.Parent());
    CFont& font = globalUtils.GetDefaultGuiFont(stage.Parent().GetSafeHwnd());
    CFont* old = dc.SelectObject(&font);
    // Measured with the same font that MakeStatic gives the control; otherwise the exact
    // comparison below would not hold.
    const CSize oneLine = dc.GetTextExtent(CString(text));
    dc.SelectObject(old);

    // Each control starts 100 wide. By height, two pixels more than one line leaves no room for a
    // second, while three lines' height does. The last two rows reverse the heights to show that a
    // forced mode wins over them.
    const struct {
        int height;
        int mode;
        bool single;
        const char* why;
    } rows[] = {
        {oneLine.cy + 2, CKTStatic::kSizeByHeight, true, "lower than two lines: one line"},
        {oneLine.cy * 3, CKTStatic::kSizeByHeight, false, "two lines high: wraps in its width"},
        {oneLine.cy * 3, CKTStatic::kSizeSingleLine, true, "forced to one line"},
        {oneLine.cy + 2, CKTStatic::kSizeMultiLine, false, "several lines allowed"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        auto control = MakeStatic(stage.Parent(), text, SS_LEFT, CRect(10, 10, 110, 10 + row.height));
        control->SizeToContent(row.mode);
        CRect rect;
        control->GetWindowRect(rect);
        if (row.single) {
            // A single line takes exactly the text's extent, even where that is wider than the 100
            // pixels it started with.
            EXPECT_EQ(rect.Size(), oneLine);
        } else {
            // Wrapped text may come out narrower than the old width, down to its longest line, but
            // not wider, and it must take at least two lines. Exact line breaks depend on the
            // font, so limits are checked instead of a size.
            EXPECT_LE(rect.Width(), 100);
            EXPECT_GE(rect.Height(), 2 * oneLine.cy);
        }
        control->DestroyWindow();
    }
}

TEST(KTStaticTest, ALargeLabelTakesItsOneLineExtentWithoutMnemonic)
{
    Stage stage(96, 400, 200);
    auto control = MakeStatic(stage.Parent(), "&Password:", SS_LEFT, CRect(10, 10, 60, 30));
    // No call to SizeToContent follows, so the size checked below is set by SetLargeFont itself.
    control->SetLargeFont(TRUE, TRUE);
    CClientDC dc(&stage.Parent());
    CFont* old = dc.SelectObject(&globalUtils.GetLargeFont(control->GetSafeHwnd()));
    // A text extent counts an ampersand as a visible character, so the expected width is measured
    // on the text without it.
    const CSize expected = dc.GetTextExtent(CString("Password:"));
    dc.SelectObject(old);
    CRect rect;
    control->GetWindowRect(rect);
    EXPECT_EQ(rect.Size(), expected) << "one line in the large font, the ampersand gone";
    EXPECT_FALSE(control->m_bShowUnderlines);

    control->SendMessage(VIVI_ONCHANGEUNDERLINE, TRUE, TRUE);
    EXPECT_FALSE(control->m_bShowUnderlines) << "keyboard cues leave a large label alone";
    // The same message is sent again once the large font is off, which shows that the large font
    // was what held the underlines back.
    control->SetLargeFont(FALSE, FALSE);
    control->SendMessage(VIVI_ONCHANGEUNDERLINE, TRUE, TRUE);
    EXPECT_TRUE(control->m_bShowUnderlines);
}

// ---------------------------------------------------------------- pictures

struct Label {
    const char* text;
    DWORD style;
    DWORD exStyle;
    // The edges are scaled to the stage's DPI when the label is placed: (8, 8, 128, 40) becomes
    // (12, 12, 192, 60) at 144.
    int left, top, right, bottom;  // at 96 DPI
    // The defaults from here down let most rows of the table stop after the rectangle.
    COLORREF color = COLORREF(-1);
    bool disabled = false;
    bool large = false;
};

// The caller has to hold the returned vector until its captures are done, since it is the sole
// owner of the controls.
std::vector<std::unique_ptr<CountingStatic>> PlaceLabels(Stage& stage, BOOL lookMode)
{
    // The labels do not overlap and together cover wrapping, alignment, own colour, the disabled
    // state, the large font, a sunken edge, a frame type, an ellipsis and a tab, so one picture
    // checks them all.
    const std::vector<Label> labels = {
        {"&Left text that wraps onto a second line", SS_LEFT, 0, 8, 8, 128, 40},
        {"Centred", SS_CENTER, 0, 136, 8, 232, 24},
        {"Right", SS_RIGHT, 0, 136, 26, 232, 42},
        {"Own colour", SS_LEFT, 0, 8, 48, 128, 64, RGB(0, 0, 0xC0)},
        {"Disabled", SS_LEFT, 0, 136, 48, 232, 64, COLORREF(-1), true},
        {"Large", SS_LEFT, 0, 8, 70, 128, 100, COLORREF(-1), false, true},
        {"Sunken", SS_LEFT, WS_EX_CLIENTEDGE, 136, 70, 232, 94},
        {"", SS_ETCHEDFRAME, 0, 8, 106, 128, 130},
        {"Path\\to\\a\\long\\file.ts", SS_LEFT | SS_PATHELLIPSIS, 0, 136, 106, 232, 122},
        {"A\ttab", SS_LEFT, 0, 136, 124, 232, 140},
    };
    std::vector<std::unique_ptr<CountingStatic>> made;
    for (const Label& label : labels) {
        made.push_back(MakeStatic(stage.Parent(), label.text, label.style,
                                  stage.ScaledRect(label.left, label.top, label.right, label.bottom), label.exStyle));
        CountingStatic& control = *made.back();
        control.SendMessage(WM_SETFONT,
                            WPARAM(globalUtils.GetDefaultGuiFont(stage.Parent().GetSafeHwnd()).GetSafeHandle()));
        control.SendMessage(VIVI_ONSETCONTROLVMMODE, lookMode);
        control.m_clrText = label.color;
        if (label.disabled) control.EnableWindow(FALSE);
        if (label.large) control.SetLargeFont(TRUE, FALSE);
    }
    return made;
}

TEST(KTStaticTest, LabelsInTheBaseLook)
{
    // Stage and labels are built anew for each DPI, and the labels, declared later, are destroyed
    // before their parent.
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        Stage stage(dpi, 240, 148);
        auto labels = PlaceLabels(stage, TRUE);
        // The parent and all its children are erased and painted before the call returns, so the
        // capture cannot catch a half-painted window.
        stage.Parent().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        auto screen = controls_test::ScreenOf(stage.Parent());
        const std::string name = dpi == 96 ? "static_labels" : "static_labels_144";
        // Each DPI has its own stored picture. The tolerance is for text, which may come from
        // another rasteriser than the one that made the stored picture.
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*screen, controls_test::Golden(name), kStaticTextTolerance, name));
    }
}

TEST(KTStaticTest, PrintingShowsWhatTheScreenShows)
{
    Stage stage(96, 240, 148);
    auto labels = PlaceLabels(stage, TRUE);
    stage.Parent().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    auto screen = controls_test::ScreenOf(stage.Parent());
    auto printed = controls_test::PrintOf(stage.Parent());
    // Screen and print are made in the same run with the same fonts, so unlike the stored pictures
    // they must agree to the pixel, including the sunken edge and the disabled text.
    EXPECT_EQ(controls_test::DifferingPixels(*printed, *screen), 0);
}

// ---------------------------------------------------------------- bad input

TEST(KTStaticTest, NoFontNoTextNoImageDrawNothingHarmful)
{
    Stage stage(96, 200, 100);
    auto control = MakeStatic(stage.Parent(), "", SS_LEFT, CRect(10, 10, 60, 30));
    // This takes away the font that MakeStatic has set, so measuring and painting have to cope
    // without one.
    control->SendMessage(WM_SETFONT, 0);
    // The mode is switched on so that the control's own painting meets the bad input; otherwise
    // the system would paint and nothing here would be tested.
    control->SendMessage(VIVI_ONSETCONTROLVMMODE, TRUE);
    CRect before;
    control->GetWindowRect(before);
    // An empty text has no extent to take over, so the static must keep its 50 x 20 and not
    // collapse to nothing.
    control->SizeToContent(CKTStatic::kSizeSingleLine);
    CRect after;
    control->GetWindowRect(after);
    EXPECT_EQ(after, before) << "an empty text keeps its size";
    // An image size of zero with no image added must not lead to a division by zero or a stray
    // drawing.
    control->m_images.SetImageSize(CSize(0, 0));
    PixelCanvas canvas(50, -20, 0xFFFFFFFFu);
    control->SendMessage(WM_PRINT, WPARAM(canvas.dc()), PRF_CLIENT);
    // The canvas has the control's size, so all 1000 pixels must still be white.
    EXPECT_EQ(canvas.count(0x00FFFFFFu), 50 * 20);
    auto icon = MakeStatic(stage.Parent(), "", SS_ICON, CRect(70, 10, 110, 50));
    // The mode makes the icon static paint itself although it was never given an icon; the missing
    // handle must simply leave the canvas untouched.
    icon->SendMessage(VIVI_ONSETCONTROLVMMODE, TRUE);
    PixelCanvas iconCanvas(40, -40, 0xFFFFFFFFu);
    icon->SendMessage(WM_PRINT, WPARAM(iconCanvas.dc()), PRF_CLIENT);
    EXPECT_EQ(iconCanvas.count(0x00FFFFFFu), 40 * 40) << "an icon static without an icon draws nothing";
}

}  // namespace
