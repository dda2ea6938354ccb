/*
 * Checks how the visual manager paints a count badge, both as the text it writes and as the pixels
 * it leaves. Each large-badge case is drawn twice with the same arguments: a recording canvas
 * yields the strings, a pixel canvas shows whether anything was painted at all. Small badges must
 * write no text, and their dot must follow the colour passed in.
 */
#include <climits>

#include <gtest/gtest.h>

#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/RecordingCanvas.h"
#include "toolkit/themes/KTVisualManager.h"

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::RecordingCanvas;
using themetest::DcOf;

namespace {

constexpr uint32_t kBlank = 0x123456u;

class KTVisualManagerBadgeTest : public themetest::DistinctColorsTest {};

}  // namespace

TEST_F(KTVisualManagerBadgeTest, CountsWrittenOnLargeBadges)
{
    const struct {
        int count;
        std::vector<std::string> texts;
        bool painted;
        const char* why;
    } cases[] = {
        {0, {}, false, "no count: nothing"},
        {-4, {}, false, "a negative count: nothing"},
        {25, {"25"}, true, "a count"},
        {99, {"99"}, true, "the largest count written"},
        {150, {"..."}, true, "more"},
        {INT_MAX, {}, true, "the largest int: a plain dot"},
    };
    for (const auto& c : cases) {
        CKTVisualManager look(TRUE);
        RecordingCanvas recording(40, 30);
        {
            // The block ends this DC's life before the recording is read and before the second DC
            // is made.
            DcOf dc(recording.dc());
            look.DrawBadge(dc.get(), CRect(0, 0, 40, 24), c.count, 0xFF000000);
        }
        EXPECT_EQ(themetest::RecordedTexts(recording), c.texts) << c.why;
        PixelCanvas canvas(40, 30, kBlank);
        DcOf dc(canvas.dc());
        look.DrawBadge(dc.get(), CRect(0, 0, 40, 24), c.count, 0xFF000000);
        EXPECT_EQ(canvas.count(kBlank) < 40 * 30, c.painted) << c.why;
        // Row 27 is below the badge's bottom edge of 24 but still on the 30-row canvas, so a spill
        // downwards shows.
        EXPECT_EQ(canvas.rgb(20, 27), kBlank) << c.why << ": nothing outside";
    }
}

TEST_F(KTVisualManagerBadgeTest, SmallBadgesShowTheCountImageInTheirOwnColour)
{
    CKTVisualManager look(TRUE);
    RecordingCanvas recording(16, 16);
    {
        DcOf dc(recording.dc());
        look.DrawBadge(dc.get(), CRect(0, 0, 14, 14), 3, 0xFF000000);
    }
    EXPECT_TRUE(themetest::RecordedTexts(recording).empty()) << "the count is in the image";

    PixelCanvas canvas(14, 14, 0xFFFFFFu);
    DcOf dc(canvas.dc());
    look.DrawBadge(dc.get(), CRect(0, 0, 14, 14), INT_MAX, RGB(0, 160, 0));
    EXPECT_EQ(canvas.rgb(7, 7), marlevo::testkit::PixelOf(RGB(0, 160, 0))) << "the dot in the badge's colour";
    EXPECT_EQ(canvas.rgb(0, 0), 0xFFFFFFu) << "a pixel border";
    // Manager, rect and count stay the same and just the colour changes, so an image kept from the
    // green call would fail here.
    look.DrawBadge(dc.get(), CRect(0, 0, 14, 14), INT_MAX, RGB(0, 0, 200));
    EXPECT_EQ(canvas.rgb(7, 7), marlevo::testkit::PixelOf(RGB(0, 0, 200))) << "rebuilt for a new colour";
}
