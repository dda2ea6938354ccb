// The skinned look's caption text: how a frame's window text splits into
// the title and the document part, and how the two parts are drawn, read
// back from a recording canvas.
#include <gtest/gtest.h>

#include <string>

#include "Look2007TestSupport.h"
#include "platform/afxgdi/Dc.h"
#include "platform/testkit/RecordingCanvas.h"
#include "toolkit/themes/KTCaptionTitle.h"
#include "toolkit/themes/KTVisualManager2007.h"

using look2007test::Look2007Test;
using marlevo::testkit::RecordingCanvas;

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
        EXPECT_EQ(std::string(parts.title), c.title) << c.text << " / " << c.frameTitle << " " << c.prefixTitle;
        EXPECT_EQ(std::string(parts.document), c.document) << c.text << " / " << c.frameTitle << " " << c.prefixTitle;
    }
}

namespace {

class KTVisualManager2007CaptionTest : public Look2007Test {
protected:
    void SetUp() override
    {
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

std::vector<DrawnPart> DrawnParts(RecordingCanvas& canvas)
{
    std::vector<DrawnPart> parts;
    for (const auto& call : canvas.named("DrawText")) parts.push_back({call.text, call.textColor, call.args[0], call.args[2]});
    return parts;
}

}  // namespace

TEST_F(KTVisualManager2007CaptionTest, PartsInTheirColoursAndOrder)
{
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
        const COLORREF before = dc.SetTextColor(RGB(1, 2, 3));
        look.DrawCaptionText(&dc, CRect(0, 0, c.width, 30), c.title, c.document, c.prefix, c.active, c.rightToLeft,
                             c.center, FALSE, 0, 0);
        EXPECT_EQ(dc.GetTextColor(), RGB(1, 2, 3));
        dc.SetTextColor(before);
        dc.Detach();
        const std::vector<DrawnPart> parts = DrawnParts(canvas);
        ASSERT_EQ(parts.size(), c.drawn.size());
        for (size_t index = 0; index < parts.size(); ++index) {
            EXPECT_EQ(parts[index].text, c.drawn[index].first);
            EXPECT_EQ(parts[index].color, c.drawn[index].second);
        }
        for (size_t index = 1; index < parts.size(); ++index) EXPECT_EQ(parts[index].left, parts[index - 1].right);
    }
}

TEST_F(KTVisualManager2007CaptionTest, CentredOnlyWhenItFitsAndFromTheRightForRightToLeft)
{
    struct Result {
        int firstLeft, lastRight;
    };
    const auto draw = [this](int width, BOOL rightToLeft, BOOL center) {
        RecordingCanvas canvas(600, 30);
        CDC dc;
        dc.Attach(canvas.dc());
        look.DrawCaptionText(&dc, CRect(0, 0, width, 30), "App - ", "Doc1", FALSE, TRUE, rightToLeft, center, FALSE, 0,
                             0);
        const int textWidth = dc.GetTextExtent("App - ").cx + dc.GetTextExtent("Doc1").cx;
        dc.Detach();
        const std::vector<DrawnPart> parts = DrawnParts(canvas);
        return std::make_pair(parts, textWidth);
    };
    {
        const auto [parts, total] = draw(600, FALSE, TRUE);
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_EQ(parts[0].left, (600 - total) / 2);
        EXPECT_EQ(parts[1].right, (600 - total) / 2 + total);
    }
    {
        // Too narrow to centre: from the left edge, the second part only in the room left.
        const auto [parts, total] = draw(20, FALSE, TRUE);
        ASSERT_GE(parts.size(), 1u);
        EXPECT_EQ(parts[0].left, 0);
        EXPECT_LE(parts.back().right, 20);
        EXPECT_GT(total, 20);
    }
    {
        const auto [parts, total] = draw(600, TRUE, FALSE);
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_EQ(parts[0].right, 600);  // the title at the right
        EXPECT_EQ(parts[1].right, parts[0].left);
        EXPECT_EQ(parts[1].left, 600 - total);
    }
}
