// The dialog header band: its height, its place in the dialog and its texts.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/DialogHeader.h"
#include "platform/afxwin/CButton.h"
#include "platform/afxwin/CStatic.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/RecordingCanvas.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

constexpr int kHeaderBandWidth = 320;

// Draws the band into a recording canvas instead of its window and keeps the DrawText calls in
// drawing order, which the tests below read as title first, description second.
std::vector<marlevo::gdi::RecordedCall> DrawnTexts(CDialogHeader& band, int height)
{
    marlevo::testkit::RecordingCanvas canvas(kHeaderBandWidth, height);
    CDC dc;
    dc.Attach(canvas.dc());
    band.DrawBand(dc);
    // The canvas owns this device context. Without the Detach, the CDC destructor would delete it
    // as well.
    dc.Detach();
    return canvas.named("DrawText");
}

// The first four recorded arguments are the text rectangle; the tests read the DT_ flags from
// args[4].
CRect RectOf(const marlevo::gdi::RecordedCall& call) { return CRect(call.args[0], call.args[1], call.args[2], call.args[3]); }

// Rows [top, bottom) of the canvas that hold any pixel other than the band's background, as runs.
std::vector<std::pair<int, int>> InkRuns(const marlevo::testkit::PixelCanvas& canvas, int top, int bottom, int left,
                                         int right)
{
    std::vector<std::pair<int, int>> runs;
    const uint32_t background = marlevo::testkit::PixelOf(GetSysColor(COLOR_WINDOW));
    for (int y = top; y < bottom; ++y) {
        bool ink = false;
        for (int x = left; x < right && !ink; ++x) ink = canvas.rgb(x, y) != background;
        if (!ink) continue;
        // Runs are half-open, so a row continues the last run when that run ends exactly at y. Ink
        // in rows 3, 4 and 7 gives {3, 5} and {7, 8}. A line of text makes a single run as long as
        // its letters together leave no blank row; a blank row between two lines splits them.
        if (!runs.empty() && runs.back().second == y)
            runs.back().second = y + 1;
        else
            runs.push_back({y, y + 1});
    }
    return runs;
}

}  // namespace

// The rows pin down one formula: the largest of icon + 2 x 5 + edge, title + description + 2 + 2 x
// 5 + edge, and 44. The last row gives 26 for the icon and 28 for the texts, so the floor decides.
TEST(DialogHeader, FitHeightTable)
{
    marlevo::testkit::HeadlessDesktop desktop;
    struct Case {
        int iconHeight, titleHeight, descHeight, edge;
        int expected;
        const char* why;
    } cases[] = {
        {32, 15, 13, 1, 44, "default metrics: the icon needs 43, the texts 41, the floor is 44"},
        {48, 15, 13, 1, 59, "a 48-pixel icon: 48 + 2 x 5 + 1"},
        {32, 30, 13, 1, 56, "a tall title: 30 + 13 + 2 + 2 x 5 + 1"},
        {16, 8, 8, 0, 44, "small metrics keep the floor"},
    };
    for (const Case& c : cases) {
        CDialogHeader band;
        EXPECT_EQ(band.GetHeaderHeight(), 60) << "before fitting";
        EXPECT_EQ(band.m_iconHeight, GetSystemMetrics(SM_CYICON));
        // The metrics are overwritten before FitHeight reads them, so the expected heights do not
        // depend on the desktop's fonts or icon size.
        band.m_iconHeight = c.iconHeight;
        band.m_titleFontHeight = c.titleHeight;
        band.m_descFontHeight = c.descHeight;
        band.m_edge = c.edge;
        band.FitHeight();
        EXPECT_EQ(band.GetHeaderHeight(), c.expected) << c.why;
    }
}

TEST(DialogHeader, InsertingGrowsTheDialogAndMovesEveryOtherChildDown)
{
    marlevo::testkit::HeadlessDesktop desktop;
    controlstest::ControlsParent dialog(300, 200, {});
    CStatic label;
    CButton ok;
    ASSERT_TRUE(label.Create("Level", WS_CHILD | WS_VISIBLE, CRect(10, 12, 110, 30), &dialog, 11));
    ASSERT_TRUE(ok.Create("OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(200, 150, 280, 175), &dialog, IDOK));
    CDialogHeader band;
    band.SetTitleText("Audio level");
    band.SetDescText("Adjust the level of each PID");
    // Fitting comes before inserting because the dialog grows by the header height, which is 60
    // until FitHeight has run and 44 after it.
    band.FitHeight();
    ASSERT_TRUE(band.InsertIntoDialog(&dialog));
    const int height = band.GetHeaderHeight();
    EXPECT_EQ(height, 44);
    CRect window;
    dialog.GetWindowRect(&window);
    EXPECT_EQ(window, CRect(0, 0, 300, 200 + height)) << "grown, not moved";
    struct Child {
        CWnd* window;
        CRect expected;
    } children[] = {{&label, CRect(10, 12 + height, 110, 30 + height)}, {&ok, CRect(200, 150 + height, 280, 175 + height)}};
    // With a height of 44 the label goes from 12..30 to 56..74 and the button from 150..175 to
    // 194..219. Left and right edges stay as they were.
    for (const Child& child : children) {
        CRect rect;
        child.window->GetWindowRect(&rect);
        // GetWindowRect answers in screen coordinates, while the expected rectangles are relative
        // to the dialog's client area.
        dialog.ScreenToClient(&rect);
        EXPECT_EQ(rect, child.expected);
    }
    CRect placed;
    band.GetWindowRect(&placed);
    dialog.ScreenToClient(&placed);
    // For a height of 44 this is (-1, -1, 299, 43): the band keeps the full 300 by 44 size but
    // sits one pixel up and to the left, which puts its left and top border outside the client
    // area.
    EXPECT_EQ(placed, CRect(-1, -1, 299, height - 1));
    EXPECT_EQ(band.GetStyle() & (WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP),
              DWORD(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP));
    band.DestroyWindow();
}

TEST(DialogHeader, TextsKeepTheIconSpaceEndInAnEllipsisWrapAndCentre)
{
    marlevo::testkit::HeadlessDesktop desktop;
    controlstest::ControlsParent dialog(kHeaderBandWidth, 200, {});
    CDialogHeader band;
    band.SetTitleText("A title far too long to fit on the one line the band gives it, so it ends early");
    band.SetDescText("A description long enough to need a second line under the first one of the band");
    band.FitHeight();
    ASSERT_TRUE(band.InsertIntoDialog(&dialog));
    CRect client;
    band.GetClientRect(&client);
    const UINT flags = DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS;
    // The text column starts after the icon's width even though no icon is set in this test, and
    // ends one margin short of the edge on the right.
    const int textLeft = band.m_textOffset + band.m_iconWidth + band.m_margin;
    const int textRight = client.right - band.m_edge - band.m_margin;
    const auto calls = DrawnTexts(band, client.Height());
    ASSERT_EQ(calls.size(), 2u);
    // The title's rectangle is 15 high, from 5 to 20, and the description starts at 20, where the
    // title ends.
    EXPECT_EQ(RectOf(calls[0]), CRect(textLeft, 5, textRight, 20)) << "no icon, but its space is kept";
    EXPECT_EQ(UINT(calls[0].args[4]), flags | DT_LEFT);
    EXPECT_EQ(calls[0].fontFace, "Tahoma");
    EXPECT_EQ(calls[0].fontWeight, 700);
    EXPECT_EQ(RectOf(calls[1]), CRect(textLeft + band.m_descIndent, 20, textRight, client.bottom))
        << "the description, indented, under the title";
    EXPECT_EQ(calls[1].fontWeight, 400);

    // The recorded calls show what was asked of DrawText, not how the text came out, so the band
    // is drawn again into real pixels to check the cut and the wrapping.
    marlevo::testkit::PixelCanvas canvas(client.Width(), -client.Height());
    CDC dc;
    dc.Attach(canvas.dc());
    band.DrawBand(dc);
    dc.Detach();
    const auto title = InkRuns(canvas, 0, 20, textLeft, textRight);
    // This must stop the test on failure, since title[0] is read just below.
    ASSERT_EQ(title.size(), 1u) << "the title keeps to one line";
    int titleRight = textLeft;
    // Finds the rightmost inked column of the title's rows. Pixels at or past textRight are left
    // out, so what is drawn beyond the text column cannot pass for text.
    for (int y = title[0].first; y < title[0].second; ++y)
        for (int x = textLeft; x < client.right; ++x)
            if (canvas.rgb(x, y) != marlevo::testkit::PixelOf(GetSysColor(COLOR_WINDOW)) && x < textRight) titleRight = std::max(titleRight, x);
    EXPECT_GT(titleRight, textRight - 20) << "the cut title runs to the end of its line, where the ellipsis stands";
    // The last m_bottomEdge rows are left out, so that whatever is drawn there is not counted as a
    // further line.
    EXPECT_EQ(InkRuns(canvas, 20, client.bottom - band.m_bottomEdge, textLeft, textRight).size(), 2u)
        << "the description wraps onto a second line";

    // DrawBand reads the alignment at each drawing, so the change shows without inserting the band
    // again.
    band.m_alignment = CDialogHeader::kAlignCentre;
    const auto centred = DrawnTexts(band, client.Height());
    ASSERT_EQ(centred.size(), 2u);
    // The right side comes in by textLeft. With a left of 40 and a right of 310, for example, the
    // rectangle would be 40 to 270, whose middle, 155, is half of 310.
    EXPECT_EQ(RectOf(centred[0]), CRect(textLeft, 5, textRight - textLeft, 20)) << "pulled in as far as pushed out";
    EXPECT_EQ(UINT(centred[0].args[4]), flags | DT_CENTER);
    band.DestroyWindow();
}

// A settings dialog with its header band, as the operator sees it.
TEST(DialogHeaderGolden, DialogWithItsHeaderBandAt96And144Dpi)
{
    for (int dpi : {96, 144}) {
        // Each resolution gets its own desktop. It is declared first, so it outlives the windows
        // created on it in the same pass.
        marlevo::testkit::HeadlessDesktop screen(640, 480, dpi);
        controlstest::ControlsParent dialog(320, 110, {});
        CStatic label;
        CButton ok;
        ASSERT_TRUE(label.Create("Target level (dB):", WS_CHILD | WS_VISIBLE, CRect(10, 14, 200, 34), &dialog, 11));
        ASSERT_TRUE(ok.Create("OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(230, 70, 310, 96), &dialog, IDOK));
        CDialogHeader band;
        band.SetTitleText("Audio Level Controller");
        band.SetDescText("Loudness kept at the target level.");
        // LoadIcon returns a shared system icon, so the test has no handle to free.
        band.SetIcon(LoadIcon(nullptr, IDI_INFORMATION));
        band.FitHeight();
        ASSERT_TRUE(band.InsertIntoDialog(&dialog));
        const auto canvas = controlstest::CaptureWindow(dialog);
        EXPECT_TRUE(controlstest::MatchesControlsGolden(*canvas, "dialog_header_" + std::to_string(dpi)));
        band.DestroyWindow();
    }
}
