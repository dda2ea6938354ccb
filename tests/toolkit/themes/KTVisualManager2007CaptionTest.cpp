// The skinned look's caption text: how a frame's window text splits into
// the title and the document part, and how the two parts are drawn, read
// back from a recording canvas.
#include <gtest/gtest.h>

#include <string>

#include "Look2007TestSupport.h"
#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/RecordingCanvas.h"
#include "toolkit/ribbon/description/KTTagManager.h"
#include "toolkit/themes/KTCaptionTitle.h"
#include "toolkit/themes/KTVisualManager2007.h"

using look2007test::Look2007Test;
using marlevo::testkit::RecordingCanvas;

// prefixTitle says which end the frame title stands at: TRUE for "Doc1 - App", FALSE for "App -
// Doc1". The separator stays with the title part, so "Doc1 - App" gives " - App" and "Doc1", and
// the parts joined in their order are the text again. When a non-empty frame title is not found at
// its end together with the separator, the whole text comes back as the title and the document is
// empty. An empty frame title does the opposite and leaves the whole text to the document.
TEST(KTCaptionTitle, SplitsTheWindowTextByTheFrameTitle)
{
    const struct {
        const char* text;
        const char* frameTitle;
        BOOL addToTitle, prefixTitle;
        const char* title;
        const char* document;
    } cases[] = {
        {"Doc1 - App", "App", TRUE, TRUE, " - App", "Doc1"},
        {"App - Doc1", "App", TRUE, FALSE, "App - ", "Doc1"},
        {"App - Doc1", "App", FALSE, FALSE, "App - Doc1", ""},  // nothing added to the title
        {"Doc1", "", TRUE, FALSE, "", "Doc1"},                   // an empty frame title
        {"App", "App", TRUE, FALSE, "App", ""},                  // the text is the title
        {"App", "App", TRUE, TRUE, "App", ""},
        {"My App - Doc1", "App", TRUE, FALSE, "My App - Doc1", ""},  // the title elsewhere
        {"Doc1 - App 2", "App", TRUE, TRUE, "Doc1 - App 2", ""},
        {"App -", "App", TRUE, FALSE, "App -", ""},  // shorter than the title and its separator
        {"-App", "App", TRUE, TRUE, "-App", ""},
        {"Ap", "App", TRUE, FALSE, "Ap", ""},  // shorter than the title
    };
    for (const auto& c : cases) {
        const KTCaptionParts parts = KTSplitCaptionText(c.text, c.frameTitle, c.addToTitle, c.prefixTitle);
        // The std::string on the left makes this a comparison of characters; two bare char
        // pointers would be compared by address.
        EXPECT_EQ(std::string(parts.title), c.title) << c.text << " / " << c.frameTitle << " " << c.prefixTitle;
        EXPECT_EQ(std::string(parts.document), c.document) << c.text << " / " << c.frameTitle << " " << c.prefixTitle;
    }
}

namespace {

// The four text colours differ from one another, so the colour of a recorded call tells both which
// part was drawn and whether the caption was active.
class KTVisualManager2007CaptionTest : public Look2007Test {
protected:
    void SetUp() override
    {
        // The look is a member and so already constructed when SetUp runs; the colours assigned
        // here replace whatever its constructor left.
        Look2007Test::SetUp();
        look.m_clrCaptionActiveTitleText = RGB(10, 10, 200);
        look.m_clrCaptionActiveText = RGB(200, 10, 10);
        look.m_clrCaptionInactiveTitleText = RGB(10, 200, 10);
        look.m_clrCaptionInactiveText = RGB(100, 100, 100);
    }
    CKTVisualManager2007 look{TRUE};
};

struct DrawnPart {
    std::string text;
    COLORREF color;
    int left, right;
};

// Turns the recorded DrawText calls into parts, kept in the order of drawing. The tests rely on
// that order to tell which part came first.
std::vector<DrawnPart> DrawnParts(RecordingCanvas& canvas)
{
    std::vector<DrawnPart> parts;
    // Arguments 0 and 2 are the left and right of the rectangle the text was drawn in; the
    // vertical ones are not needed here.
    for (const auto& call : canvas.named("DrawText")) parts.push_back({call.text, call.textColor, call.args[0], call.args[2]});
    return parts;
}

}  // namespace

// An empty part must produce no call at all, which is why the expected list has one entry for
// "inactive" and "document only". A rectangle of width 0 suppresses both parts even though both
// have text.
TEST_F(KTVisualManager2007CaptionTest, PartsInTheirColoursAndOrder)
{
    // These repeat the two active colours from SetUp and must be changed together with them.
    const COLORREF title = RGB(10, 10, 200), document = RGB(200, 10, 10);
    const struct {
        const char* name;
        const char* title;
        const char* document;
        BOOL prefix, active, rightToLeft, center;
        int width;
        std::vector<std::pair<std::string, COLORREF>> drawn;
    } cases[] = {
        {"App - Doc1", "App - ", "Doc1", FALSE, TRUE, FALSE, FALSE, 400, {{"App - ", title}, {"Doc1", document}}},
        {"Doc1 - App", " - App", "Doc1", TRUE, TRUE, FALSE, FALSE, 400, {{"Doc1", document}, {" - App", title}}},
        {"inactive", "App", "", FALSE, FALSE, FALSE, FALSE, 400, {{"App", RGB(10, 200, 10)}}},
        {"document only", "", "Doc1", FALSE, TRUE, FALSE, FALSE, 400, {{"Doc1", document}}},
        {"nothing", "", "", FALSE, TRUE, FALSE, FALSE, 400, {}},
        {"empty rectangle", "App", "Doc", FALSE, TRUE, FALSE, FALSE, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCanvas canvas(400, 30);
        CDC dc;
        dc.Attach(canvas.dc());
        // RGB(1, 2, 3) is none of the caption colours, so reading it back after the call shows
        // that DrawCaptionText restored the caller's text colour.
        const COLORREF before = dc.SetTextColor(RGB(1, 2, 3));
        look.DrawCaptionText(&dc, CRect(0, 0, c.width, 30), c.title, c.document, c.prefix, c.active, c.rightToLeft,
                             c.center, FALSE, 0, 0);
        EXPECT_EQ(dc.GetTextColor(), RGB(1, 2, 3));
        dc.SetTextColor(before);
        // The canvas supplies the device context and is still used below, so the wrapper lets go
        // of it first.
        dc.Detach();
        const std::vector<DrawnPart> parts = DrawnParts(canvas);
        // A wrong count ends the test here, which keeps the indexing of both lists below in range.
        ASSERT_EQ(parts.size(), c.drawn.size());
        for (size_t index = 0; index < parts.size(); ++index) {
            EXPECT_EQ(parts[index].text, c.drawn[index].first);
            EXPECT_EQ(parts[index].color, c.drawn[index].second);
        }
        // The second part must start exactly where the first ends, with no gap and no overlap.
        // With no part or one part the loop body does not run.
        for (size_t index = 1; index < parts.size(); ++index) EXPECT_EQ(parts[index].left, parts[index - 1].right);
    }
}

TEST_F(KTVisualManager2007CaptionTest, CentredOnlyWhenItFitsAndFromTheRightForRightToLeft)
{
    struct Result {
        int firstLeft, lastRight;
    };
    // Draws the title "App - " before the document "Doc1" in a caption of the given width, and
    // returns the recorded parts with the width both texts need. Callers work out the expected
    // positions from that width, so no font measurements are written into the test.
    const auto draw = [this](int width, BOOL rightToLeft, BOOL center) {
        RecordingCanvas canvas(600, 30);
        CDC dc;
        dc.Attach(canvas.dc());
        look.DrawCaptionText(&dc, CRect(0, 0, width, 30), "App - ", "Doc1", FALSE, TRUE, rightToLeft, center, FALSE, 0,
                             0);
        // Measured while the canvas is still attached, and part by part, as the two texts are
        // drawn in separate calls.
        const int textWidth = dc.GetTextExtent("App - ").cx + dc.GetTextExtent("Doc1").cx;
        dc.Detach();
        const std::vector<DrawnPart> parts = DrawnParts(canvas);
        return std::make_pair(parts, textWidth);
    };
    {
        const auto [parts, total] = draw(600, FALSE, TRUE);
        ASSERT_EQ(parts.size(), 2u);
        // The two parts are centred as one block: a total of 100 would put the first left at 250
        // and the last right at 350.
        EXPECT_EQ(parts[0].left, (600 - total) / 2);
        EXPECT_EQ(parts[1].right, (600 - total) / 2 + total);
    }
    {
        // Too narrow to centre: from the left edge, the second part only in the room left.
        const auto [parts, total] = draw(20, FALSE, TRUE);
        // The number of parts is left open because the second may find no room, but parts[0] and
        // back() need at least one.
        ASSERT_GE(parts.size(), 1u);
        // Plain centring would give a negative start here: a total of 60 in a width of 20 would
        // begin at -20.
        EXPECT_EQ(parts[0].left, 0);
        EXPECT_LE(parts.back().right, 20);
        // Confirms the premise of this case, that the text really is wider than the 20 pixels
        // offered.
        EXPECT_GT(total, 20);
    }
    {
        const auto [parts, total] = draw(600, TRUE, FALSE);
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_EQ(parts[0].right, 600);  // the title at the right
        EXPECT_EQ(parts[1].right, parts[0].left);
        // The block ends at the right edge, so its left end is the full width less the text.
        EXPECT_EQ(parts[1].left, 600 - total);
    }
}

// The test module's black set: a button background of three frames (the
// first clear, the second 0xc08000, the third 0x804000) and close icons of
// one colour per row (white, yellow, orange, grey).
TEST_F(KTVisualManager2007CaptionTest, CaptionButtonStatesPickBackgroundAndRow)
{
    using marlevo::testkit::PixelCanvas;
    using marlevo::testkit::PixelOf;
    // The sizes in this style description decide the pixels checked below: a 4 x 4 icon for the
    // normal caption and a 3 x 3 one for the small caption.
    const char* const description =
        "<VERSION><NUMBER>2007</NUMBER><ID_PREFIX>T3_</ID_PREFIX></VERSION><MAINWND><CAPTION><BUTTONS>"
        "<NORMAL><ConstSize>26, 20</ConstSize><IconSize>4, 4</IconSize><SIZE>8, 8</SIZE></NORMAL>"
        "<SMALL><ConstSize>18, 14</ConstSize><IconSize>3, 3</IconSize><SIZE>8, 8</SIZE></SMALL>"
        "</BUTTONS></CAPTION></MAINWND>";
    look.ResetStyleData();
    CKTTagManager manager(description);
    ASSERT_TRUE(look.ReadStyle(manager));
    // Without the close images the icon checks below would mean nothing, so the test stops here if
    // they did not load.
    ASSERT_TRUE(look.m_SysBtnCloseImages[0].IsValid());
    constexpr uint32_t kBlank = 0x123456u;
    const COLORREF white = RGB(255, 255, 255), yellow = RGB(255, 255, 0), orange = RGB(255, 128, 0),
                   grey = RGB(128, 128, 128);
    // State 1 is pressed and 2 is hot. Inactive and disabled share the grey row. In the last row a
    // half-clear pixel is the mean of two colours: red (0xff + 0xc0) / 2 gives 0xe0, green (0xd0 +
    // 0x80) / 2 gives 0xa8 and blue 0x60 / 2 gives 0x30.
    const struct {
        const char* name;
        UINT command;
        int state;
        BOOL smallCaption, active, enabled;
        uint32_t centre, edge, outsideSmallIcon;
    } cases[] = {
        {"normal", SC_CLOSE, 0, FALSE, TRUE, TRUE, PixelOf(white), kBlank, PixelOf(white)},
        {"inactive", SC_CLOSE, 0, FALSE, FALSE, TRUE, PixelOf(grey), kBlank, PixelOf(grey)},
        {"disabled", SC_CLOSE, 0, FALSE, TRUE, FALSE, PixelOf(grey), kBlank, PixelOf(grey)},
        {"hot: frame 0, row 1", SC_CLOSE, 2, FALSE, TRUE, TRUE, PixelOf(yellow), kBlank, PixelOf(yellow)},
        {"pressed: frame 1, row 2", SC_CLOSE, 1, FALSE, TRUE, TRUE, PixelOf(orange), PixelOf(RGB(0xc0, 0x80, 0)),
         PixelOf(orange)},
        {"small caption", SC_CLOSE, 0, TRUE, TRUE, TRUE, PixelOf(white), kBlank, kBlank},
        // the background alone: its half-clear middle 0xffd060 over 0xc08000
        {"a command without icons", SC_MOVE, 1, FALSE, TRUE, TRUE, PixelOf(RGB(0xe0, 0xa8, 0x30)),
         PixelOf(RGB(0xc0, 0x80, 0)), PixelOf(RGB(0xe0, 0xa8, 0x30))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PixelCanvas canvas(30, -24, 0xFF000000u | kBlank);
        CDC dc;
        dc.Attach(canvas.dc());
        // The button is 26 x 20 for the small caption too, so the icon starts at (26 - 4) / 2 = 11
        // and (20 - 4) / 2 = 8, and the 3 x 3 icon rounds down to the same corner.
        look.DrawCaptionSysButton(&dc, CRect(0, 0, 26, 20), c.command, c.state, c.smallCaption, c.active, FALSE,
                                  c.enabled);
        dc.Detach();
        // The 4 x 4 icon covers 11..14 x 8..11, the small 3 x 3 one 11..13 x 8..10.
        EXPECT_EQ(canvas.rgb(12, 9), c.centre);
        // The corner lies outside both icon sizes and shows the background frame alone.
        EXPECT_EQ(canvas.rgb(0, 0), c.edge);
        EXPECT_EQ(canvas.rgb(14, 11), c.outsideSmallIcon);
        // The canvas is larger than the button, and this pixel beyond it must stay untouched.
        EXPECT_EQ(canvas.rgb(28, 22), kBlank);
    }
}
