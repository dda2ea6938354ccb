// The tag cloud: weights and their formats, display order, rows and the
// scroll bar, drawing, and how it answers the mouse, the keyboard, the
// wheel, pan gestures and assistive clients.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/toolkit/AccessibleVariants.h"
#include "DiagramTestSupport.h"
#include "VisualHostSupport.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/core/KTDockingQueries.h"
#include "toolkit/diagrams/KTDiagramMessages.h"
#include "toolkit/diagrams/KTTagCloud.h"
#include "toolkit/visual/KTVisualHelpers.h"

using accessibletest::Child;
using accessibletest::Text;
using marlevo::testkit::HeadlessDesktop;

namespace {

constexpr float kBaseSize = 20.0f;  // the recording manager: characters size/2 wide, lines size tall

// A cloud with a known base format, laid out in the rectangle by one draw.
std::unique_ptr<CKTTagCloud> MakeCloud(const CKTRect& rect, std::initializer_list<std::pair<const char*, double>> tags)
{
    auto cloud = std::make_unique<CKTTagCloud>();
    CKTTextFormat format("Test", kBaseSize);
    format.SetTextAlignment(CKTTextFormat::kCentreText);
    cloud->SetTextFormat(format);
    // The element is created here and handed straight to the cloud. The helper keeps no pointer,
    // so tests reach their tags through GetTagByIndex.
    for (const auto& [label, value] : tags) cloud->Add(new CKTTagCloudElement(label, value));
    // Nothing is drawn here. Callers run Draw before they read rectangles, rows or the scroll bar.
    cloud->SetRect(rect);
    return cloud;
}

// One pass does two jobs: it makes the cloud lay itself out and it records what was drawn. Many
// tests call it for the layout and drop the returned lines. The default clip reaches 10000 units
// each way, far past the rectangles used here, so it cuts off no tag.
std::vector<std::string> Draw(CKTTagCloud& cloud, const CKTRect& clip = CKTRect(-1e4, 1e4, -1e4, 1e4))
{
    DrawingManager gm;
    cloud.OnDraw(&gm, clip, CKTBaseVisualObject::kDrawAll);
    return gm.Drawn();
}

// Reads the step of each tag in display order. Tag indices run from 1 to GetCount(), while the
// steps themselves start at 0.
std::vector<int> Weights(const CKTTagCloud& cloud)
{
    std::vector<int> weights;
    for (int i = 1; i <= cloud.GetCount(); ++i) weights.push_back(cloud.GetTagByIndex(i)->GetWeight());
    return weights;
}

// Joins label and value, the value cut to a whole number, so that tags whose labels differ only in
// case can be told apart in a failure: "apple" with 1 becomes "apple1".
std::vector<std::string> Order(const CKTTagCloud& cloud)
{
    std::vector<std::string> labels;
    for (int i = 1; i <= cloud.GetCount(); ++i)
        labels.push_back(static_cast<LPCSTR>(cloud.GetTagByIndex(i)->GetLabel()) +
                         std::to_string(static_cast<int>(cloud.GetTagByIndex(i)->GetValue())));
    return labels;
}

// Counts the recorded lines that begin with DrawText. rfind with position 0 can match only at the
// start of the line, and the comparison adds 1 or 0.
int DrawnTexts(const std::vector<std::string>& lines)
{
    int count = 0;
    for (const std::string& line : lines) count += line.rfind("DrawText", 0) == 0;
    return count;
}

// Rectangles are written left, right, top, bottom, so this one is 400 wide and 300 tall.
const CKTRect kWide(0, 400, 0, 300);

}  // namespace

TEST(KTTagCloudWeights, StepsOfTheValueRange)
{
    // expected runs parallel to values, one step per tag in insertion order. With five steps the
    // lowest value maps to 0 and the highest to 4, whatever their sign: -10 and -5 give 0 and 4.
    // Equal values leave no range to divide, so they get the fixed step 1, or 0 when there is only
    // one step.
    struct Case {
        std::vector<double> values;
        int steps;
        std::vector<int> expected;
        const char* why;
    } cases[] = {
        {{0, 25, 50, 75, 100}, 5, {0, 1, 2, 3, 4}, "five steps over 0..100"},
        {{0, 25, 50, 75, 100, 100}, 5, {0, 1, 2, 3, 4, 4}, "the largest value stays in the top step"},
        {{7, 7, 7}, 5, {1, 1, 1}, "equal values take the second step"},
        {{-10, -5}, 5, {0, 4}, "negative values: the largest is the top step"},
        {{0, 50, 100}, 1, {0, 0, 0}, "one step: every tag in it"},
        {{7, 7}, 1, {0, 0}, "one step and equal values stay within the single format"},
        {{0, 100}, 0, {0, 0}, "no steps count as one"},
        {{0, std::nan(""), 100}, 5, {0, 0, 4}, "a value that is not a number takes the lowest step"},
        {{0, HUGE_VAL, 10}, 5, {0, 4, 0}, "an infinite value takes the top step, the finite ones the lowest"},
        {{-HUGE_VAL, 0}, 5, {0, 4}, "minus infinity takes the lowest step"},
    };
    for (const Case& c : cases) {
        CKTTagCloud cloud;
        cloud.SetMaxWeight(c.steps);
        for (double value : c.values) cloud.Add(new CKTTagCloudElement("t", value));
        cloud.SetRect(kWide);
        Draw(cloud);
        EXPECT_EQ(Weights(cloud), c.expected) << c.why;
        EXPECT_GE(cloud.GetWeightFormatCount(), 1) << c.why;
        // A tag's step is used as an index into the weight formats, so it has to stay below their
        // count. That is why a maximum of 0 must still leave one format, and why {7, 7} with one
        // step gives 0 instead of the usual 1.
        for (int weight : Weights(cloud)) EXPECT_LT(weight, cloud.GetWeightFormatCount()) << c.why;
    }
}

TEST(KTTagCloudWeights, FormatsPerStep)
{
    // The base size belongs to the middle step, index steps / 2. With base 20, step 3 and four
    // steps the middle is index 2, giving 20 - 6, 20 - 3, 20 and 20 + 3. With step 15 the lowest
    // of five would be 20 - 30 = -10. It is held at 1, because crossing zero would turn a size
    // into a character height.
    struct Case {
        float base;
        double step;
        int steps;
        std::vector<float> sizes;
        const char* why;
    } cases[] = {
        {20, 0, 5, {12, 16, 20, 24, 28}, "automatic: 0.6 ... 1.4 times the base"},
        {-20, 0, 5, {-12, -16, -20, -24, -28}, "a character height keeps its sign"},
        {20, 3, 4, {14, 17, 20, 23}, "explicit step about the middle"},
        {20, 15, 5, {1, 5, 20, 35, 50}, "an explicit step never goes below 1"},
        {-20, 15, 5, {-1, -5, -20, -35, -50}, "nor above -1 for a character height"},
        {20, 0, 1, {20}, "one step: the base"},
        {20, 0, 0, {20}, "no steps: one format, the base"},
        {20, std::nan(""), 5, {12, 16, 20, 24, 28}, "a step that is not a number counts as automatic"},
        {20, HUGE_VAL, 5, {12, 16, 20, 24, 28}, "so does an infinite step"},
        {20, 1e300, 5, {12, 16, 20, 24, 28}, "and one beyond any font size"},
    };
    for (const Case& c : cases) {
        CKTTagCloud cloud;
        // Weight 700 and italic are set on the base format only. The loop below then shows that
        // each step's format takes them over and differs in size alone.
        cloud.SetTextFormat(CKTTextFormat("Test", c.base, 700, CKTTextFormat::kItalic));
        cloud.SetMaxWeight(c.steps);
        cloud.SetFontSizeStep(c.step);
        // This has to stop the test on a mismatch, because the loop indexes c.sizes by the cloud's
        // own count and would otherwise read past its end.
        ASSERT_EQ(cloud.GetWeightFormatCount(), static_cast<int>(c.sizes.size())) << c.why;
        for (int i = 0; i < cloud.GetWeightFormatCount(); ++i) {
            EXPECT_FLOAT_EQ(cloud.GetWeightFormat(i).GetSize(), c.sizes[i]) << c.why << " step " << i;
            EXPECT_EQ(cloud.GetWeightFormat(i).GetWeight(), 700) << c.why;
            EXPECT_EQ(cloud.GetWeightFormat(i).GetStyle(), CKTTextFormat::kItalic) << c.why;
        }
    }
}

TEST(KTTagCloudLayout, DisplayOrder)
{
    // Ascending label order leaves "apple" and "Apple" as they were added, since they compare
    // equal without case. Descending is the exact reverse of the ascending list, so this pair
    // swaps as well.
    struct Case {
        int order;
        BOOL descending;
        std::vector<std::string> expected;
        const char* why;
    } cases[] = {
        {CKTTagCloud::kSortNone, FALSE, {"b3", "apple1", "c2", "Apple4"}, "insertion order"},
        {CKTTagCloud::kSortByLabel, FALSE, {"apple1", "Apple4", "b3", "c2"}, "case-insensitive, equal kept in order"},
        {CKTTagCloud::kSortByLabel, TRUE, {"c2", "b3", "Apple4", "apple1"}, "descending reverses equal labels"},
        {CKTTagCloud::kSortByValue, FALSE, {"apple1", "c2", "b3", "Apple4"}, "by value"},
        {CKTTagCloud::kSortByValue, TRUE, {"Apple4", "b3", "c2", "apple1"}, "by value, largest first"},
    };
    for (const Case& c : cases) {
        auto cloud = MakeCloud(kWide, {{"b", 3}, {"apple", 1}, {"c", 2}, {"Apple", 4}});
        cloud->SetSortOrder(c.order);
        cloud->SetSortDescending(c.descending);
        Draw(*cloud);
        EXPECT_EQ(Order(*cloud), c.expected) << c.why;
        // Tags added after the sort go straight to their place.
        cloud->Add(new CKTTagCloudElement("a", 0));
        // The new tag has the smallest label and the smallest value, so its place among the five
        // is 1 when ascending and 5 when descending. Looking up the tag at that place and asking
        // for its index must lead back to the same number.
        if (c.order != CKTTagCloud::kSortNone)
            EXPECT_EQ(cloud->GetTagIndex(cloud->GetTagByIndex(c.descending ? 5 : 1)), c.descending ? 5 : 1);
    }
    // Labels compare upper-cased: "_" (after "Z", before "a") sorts after the letters.
    auto cloud = MakeCloud(kWide, {{"_z", 1}, {"ab", 2}, {"[x", 3}});
    // In upper case the first characters are "A" (0x41), "[" (0x5B) and "_" (0x5F), which gives
    // the order expected below. Lower-casing would put "a" (0x61) last and turn the result round.
    cloud->SetSortOrder(CKTTagCloud::kSortByLabel);
    Draw(*cloud);
    EXPECT_EQ(Order(*cloud), (std::vector<std::string>{"ab2", "[x3", "_z1"}));
}

TEST(KTTagCloudLayout, RowsWrapAtTheRightMargin)
{
    // Equal values: every tag in step 1 (size 16), so "abcd" is 32 + 2 x 5 wide and 16 + 2 x 5 tall.
    auto cloud = MakeCloud(CKTRect(0, 100, 0, 300), {{"abcd", 1}, {"abcd", 1}, {"abcd", 1}, {"", 1}});
    Draw(*cloud);
    // The first tag starts at the margins, 5 and 5, and neighbours touch without a gap. After
    // 5..47 and 47..89 a third tag would end at 131, past 100, so it opens a row at 31. The empty
    // label has no text width and takes just its two margins, 47..57.
    const CKTRect expected[] = {{5, 47, 5, 31}, {47, 89, 5, 31}, {5, 47, 31, 57}, {47, 57, 31, 57}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(cloud->GetTagByIndex(i + 1)->GetRect(), expected[i]) << "tag " << i + 1;
    // The bottom is the top margin plus two rows, 5 + 2 x 26. No further margin is added below the
    // last row.
    EXPECT_EQ(cloud->GetContentBottom(), 57);
    EXPECT_TRUE(cloud->GetScrollBar().GetRect().IsNull()) << "the rows fit";
}

TEST(KTTagCloudLayout, WideTagTakesARowOfItsOwnAndRowsShareTheTallestHeight)
{
    auto cloud = MakeCloud(CKTRect(0, 100, 0, 300), {{"ab", 0}, {"abcdefghijklmn", 100}, {"ab", 0}});
    cloud->SetMaxWeight(2);  // sizes 10 and 20
    Draw(*cloud);
    // Fourteen characters of width 10 plus both margins make 150, more than the whole cloud. The
    // tag still starts at the left margin and is neither cut nor shrunk. The small tag before it
    // keeps a row height of 10 + 10, unaffected by the larger font below.
    const CKTRect& wide = cloud->GetTagByIndex(2)->GetRect();
    EXPECT_EQ(wide.left, 5) << "starts a row";
    EXPECT_GT(wide.right, 100) << "and reaches past the right edge";
    EXPECT_EQ(cloud->GetTagByIndex(1)->GetRect().bottom, 5 + 20) << "the first row is the small tag's";
    EXPECT_EQ(cloud->GetTagByIndex(3)->GetRect().top, wide.bottom) << "the next tag starts another row";
}

TEST(KTTagCloudLayout, EmptyLabelsAreLaidOutButNotDrawn)
{
    auto cloud = MakeCloud(kWide, {{"", 1}, {"x", 1}});
    // An empty label keeps its slot of 0 + 2 x 5 units, 5..15, so it still has a rectangle that
    // can be hit or focused, and the next tag moves over. Only its DrawText is left out.
    const std::vector<std::string> drawn = Draw(*cloud);
    EXPECT_FALSE(cloud->GetTagByIndex(1)->GetRect().IsEmpty());
    EXPECT_EQ(cloud->GetTagByIndex(2)->GetRect().left, 15) << "after the empty tag's two margins";
    EXPECT_EQ(DrawnTexts(drawn), 1);
}

TEST(KTTagCloudLayout, OverflowShowsTheBarAndARelayoutReturnsToTheTop)
{
    // The desktop is declared before the host and the cloud after both. Destruction runs in
    // reverse, so the cloud goes before its owner window and the window before the desktop.
    HeadlessDesktop desktop;
    ReportingHost host({});
    auto cloud = MakeCloud(CKTRect(0, 100, 0, 80), {});
    cloud->SetOwnerWnd(host.host());
    // Each tag is 42 wide, so two fit in a row, and eight make four rows of 26. With the top
    // margin that is 109 units of content in a height of 80.
    for (int i = 0; i < 8; ++i) cloud->Add(new CKTTagCloudElement("abcd", 1));
    Draw(*cloud);
    const CKTRect bar = cloud->GetScrollBar().GetRect();
    ASSERT_FALSE(bar.IsEmpty()) << "four rows of 26 do not fit in 80";
    EXPECT_NEAR(bar.right, 100, 0.5);
    EXPECT_NEAR(bar.left, 100 - ::GetSystemMetrics(SM_CXVSCROLL), 0.5);
    EXPECT_EQ(cloud->GetScrollBar().GetTotal(), 5 + 4 * 26);
    EXPECT_EQ(cloud->GetTagByIndex(1)->GetRect().right, 47) << "tags are not narrowed for the bar";

    // A wheel delta of -120 is one notch towards the user. It moves the content by one row of 26,
    // and the tag rectangles move with it: the first top goes from 5 to -21.
    EXPECT_TRUE(cloud->OnMouseWheel(CKTPoint(50, 40), -120));
    EXPECT_EQ(cloud->GetTagByIndex(1)->GetRect().top, 5 - 26) << "one row up";
    // SetDirty makes the next draw lay the cloud out again. That layout starts from offset 0, so
    // code that marks the cloud dirty also loses the user's scroll position.
    cloud->SetDirty();
    Draw(*cloud);
    EXPECT_EQ(cloud->GetTagByIndex(1)->GetRect().top, 5);
    EXPECT_EQ(cloud->GetScrollBar().GetOffset(), 0);
}

TEST(KTTagCloudLayout, ContentIsMeasuredFromTheCloudsOwnTop)
{
    HeadlessDesktop desktop;
    ReportingHost host({});
    // The cloud starts at y = 300, so a layout that took absolute coordinates for content height
    // would show here. Three tags make two rows that end at 357 but are only 57 tall, and 57 fits
    // in 80.
    auto cloud = MakeCloud(CKTRect(0, 100, 300, 380), {{"abcd", 1}, {"abcd", 1}, {"abcd", 1}});
    cloud->SetOwnerWnd(host.host());
    Draw(*cloud);
    EXPECT_TRUE(cloud->GetScrollBar().GetRect().IsNull()) << "two rows of 26 fit in 80";
    EXPECT_FALSE(cloud->OnMouseWheel(CKTPoint(50, 320), -120));
    EXPECT_EQ(cloud->GetTagByIndex(1)->GetRect().top, 305);

    for (int i = 0; i < 5; ++i) cloud->Add(new CKTTagCloudElement("abcd", 1));
    Draw(*cloud);
    EXPECT_EQ(cloud->GetScrollBar().GetTotal(), 5 + 4 * 26) << "content height, not its bottom";
    // Twenty notches ask for 20 x 26 = 520 units, far more than the 109 of content, so the offset
    // has to stop at its maximum and keep the last row in view.
    for (int i = 0; i < 20; ++i) cloud->OnMouseWheel(CKTPoint(50, 320), -120);
    EXPECT_DOUBLE_EQ(cloud->GetScrollBar().GetOffset(), cloud->GetScrollBar().GetMaxOffset());
    EXPECT_LT(cloud->GetScrollBar().GetOffset(), 109) << "never scrolled past its content";
    EXPECT_GT(cloud->GetTagByIndex(8)->GetRect().bottom, 300) << "the last row stays in the cloud";
}

TEST(KTTagCloudLayout, DpiScalesMarginsAndFormats)
{
    auto cloud = MakeCloud(kWide, {{"ab", 1}});
    // 144 dpi is 1.5 times the usual 96, so the margins go from 5 to 7.5 and the base size from 20
    // to 30. The formats of the steps are derived from the scaled base and must not be scaled a
    // second time.
    cloud->OnDpiChanged(144);
    cloud->SetDPI(144);
    EXPECT_DOUBLE_EQ(cloud->GetHorzMargin(), 7.5);
    EXPECT_DOUBLE_EQ(cloud->GetVertMargin(), 7.5);
    EXPECT_FLOAT_EQ(cloud->GetTextFormat().GetSize(), 30);
    EXPECT_FLOAT_EQ(cloud->GetWeightFormat(1).GetSize(), 24) << "step 1 of 5: 0.8 x 30";
    Draw(*cloud);
    // At size 24 "ab" is 2 x 12 wide and 24 tall. Two margins of 7.5 add 15 each way, and the tag
    // starts at the scaled margins.
    EXPECT_EQ(cloud->GetTagByIndex(1)->GetRect(), CKTRect(7.5, 7.5 + 24 + 15, 7.5, 7.5 + 24 + 15));
}

TEST(KTTagCloudDraw, TagsBackgroundsBordersAndClip)
{
    auto cloud = MakeCloud(kWide, {});
    // The three colours are the text, the background and the border, in that order. They differ
    // from each other and from the cloud's own black and white, so each recorded line shows which
    // one was used.
    cloud->Add(new CKTTagCloudElement("ab", 1, CKTColor(1, 0, 0), CKTBrush(CKTColor(0, 1, 0)), CKTColor(0, 0, 1)));
    cloud->Add(new CKTTagCloudElement("cd", 1));
    std::vector<std::string> drawn = Draw(*cloud);
    // Background: the tag narrowed by H/2 each side, text height + V tall about the middle.
    const auto starts = [](const std::string& line, const std::string& head) { return line.rfind(head, 0) == 0; };
    // Searches the whole line for the described brush, because the rectangle or text written
    // before it varies in length.
    const auto has = [](const std::string& line, const CKTColor& color) {
        return line.find(RecordingGraphicsManager::Describe(CKTBrush(color))) != std::string::npos;
    };
    // The first five lines are, in order, the cloud's background, then the first tag's fill, text
    // and border, then the second tag's text. The second tag has no colours of its own and so gets
    // neither fill nor border. The check must stop the test, since the lines are indexed up to 4
    // below.
    ASSERT_GE(drawn.size(), 5u);
    EXPECT_TRUE(starts(drawn[0], "FillRectangle " + RecordingGraphicsManager::Describe(kWide))) << drawn[0];
    EXPECT_TRUE(has(drawn[0], CKTColor(1, 1, 1))) << "white background";
    EXPECT_TRUE(starts(drawn[1], "FillRectangle " + RecordingGraphicsManager::Describe(CKTRect(7.5, 28.5, 7.5, 28.5))))
        << drawn[1];
    EXPECT_TRUE(has(drawn[1], CKTColor(0, 1, 0)));
    EXPECT_EQ(drawn[2].rfind("DrawText \"ab\" " + RecordingGraphicsManager::Describe(CKTRect(10, 26, 10, 26)), 0), 0u)
        << drawn[2];
    EXPECT_NE(drawn[2].find(RecordingGraphicsManager::Describe(CKTBrush(CKTColor(1, 0, 0)))), std::string::npos)
        << "its own text colour";
    EXPECT_EQ(drawn[3].rfind("DrawRectangle " + RecordingGraphicsManager::Describe(CKTRect(7.5, 28.5, 7.5, 28.5)), 0),
              0u)
        << "the border";
    EXPECT_NE(drawn[4].find(RecordingGraphicsManager::Describe(CKTBrush(CKTColor(0, 0, 0)))), std::string::npos)
        << "the cloud's text colour";

    cloud->SetDirty();
    // The tags lie at 5..31 and 31..57. A clip that starts at 40 meets only the second, so a
    // single text is recorded.
    drawn = Draw(*cloud, CKTRect(40, 60, 0, 40));
    EXPECT_EQ(DrawnTexts(drawn), 1) << "only the tag that meets the clip";

    DrawingManager gm;
    cloud->OnDraw(&gm, kWide, CKTBaseVisualObject::kDrawStatic);
    EXPECT_TRUE(gm.Drawn().empty()) << "the cloud draws in the dynamic pass only";
}

// ---- input ----

class TagCloudInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        // At size 16 each tag is 2 x 8 + 10 = 26 wide, so the three stand in one row at 5..31,
        // 31..57 and 57..83. The rest of the cloud is empty and serves the tests as a place
        // outside the tags.
        cloud = MakeCloud(CKTRect(0, 300, 0, 200), {{"aa", 1}, {"bb", 1}, {"cc", 1}});
        cloud->SetOwnerWnd(host.host());
        cloud->SetID(7);
        Draw(*cloud);
    }
    // Reads the rectangle at the time of the call, so the point stays right after a scroll or a
    // new layout.
    CKTPoint Centre(int index) const { return cloud->GetTagByIndex(index)->GetRect().CenterPoint(); }
    CKTTagCloudElement* Tag(int index) const { return cloud->GetTagByIndex(index); }

    // Member order matters: the host needs the desktop, and the cloud points at the host's window.
    // They are built in this order and destroyed in reverse.
    HeadlessDesktop desktop;
    ReportingHost host{{VIVI_ON_CLICK_TAG_CLOUD}};
    std::unique_ptr<CKTTagCloud> cloud;
};

TEST_F(TagCloudInput, ClickNeedsPressAndReleaseOnTheSameTag)
{
    const CKTPoint outside(290, 190);
    // FALSE does not mean that the press was ignored. The cloud remembers the pressed tag, as the
    // click after the release shows, and still lets the container handle the button.
    EXPECT_FALSE(cloud->OnMouseDown(0, Centre(1))) << "the press is left to the container";
    cloud->OnMouseMove(Centre(1));
    cloud->OnMouseMove(outside);
    cloud->OnMouseMove(Centre(1));
    cloud->OnMouseUp(0, Centre(1));
    std::vector<PostedReport> reports = host.Take();
    ASSERT_EQ(reports.size(), 1u) << "off and back still clicks";
    // The report carries the cloud's ID in wParam, set to 7 in SetUp, and the address of the
    // clicked tag in lParam. A receiver can use that address only while the tag exists.
    EXPECT_EQ(reports[0].wParam, 7u);
    EXPECT_EQ(reports[0].lParam, reinterpret_cast<LPARAM>(Tag(1)));
    EXPECT_EQ(cloud->GetHotTag(), nullptr);
    EXPECT_EQ(cloud->GetPressedTag(), nullptr);

    cloud->OnMouseDown(0, Centre(1));
    cloud->OnMouseMove(Centre(2));
    cloud->OnMouseUp(0, Centre(2));
    EXPECT_TRUE(host.Take().empty()) << "pressed on one, released on another";
    EXPECT_EQ(cloud->GetPressedTag(), nullptr) << "a release clears the press either way";

    cloud->OnMouseDown(1, Centre(1));
    EXPECT_EQ(cloud->GetPressedTag(), nullptr) << "right button";

    // The query is a plain function pointer, so the lambda below cannot capture anything. A static
    // local can be named without a capture and carries the window into it.
    static CWnd* s_openMenu = nullptr;
    s_openMenu = host.host();
    const KTActivePopupMenuQuery saved = KTGetActivePopupMenuQuery();
    KTSetActivePopupMenuQuery([]() -> CWnd* { return s_openMenu; });
    EXPECT_FALSE(cloud->OnMouseDown(0, Centre(1)));
    cloud->OnMouseMove(Centre(1));
    CString tip, description;
    EXPECT_FALSE(cloud->GetToolTip(Centre(1), tip, description));
    // The query is global state. It is put back before the remaining checks, so the release below
    // runs with no menu open and still sends no click, because the press was never taken.
    KTSetActivePopupMenuQuery(saved);
    EXPECT_EQ(cloud->GetPressedTag(), nullptr) << "an open popup menu keeps the press";
    EXPECT_EQ(cloud->GetHotTag(), nullptr) << "and the hover";
    cloud->OnMouseUp(0, Centre(1));
    EXPECT_TRUE(host.Take().empty());
}

TEST_F(TagCloudInput, KeyboardMovesTheFocusWithWrapAround)
{
    // from and to are tag indices starting at 1, with 0 for no focused tag. handled is TRUE when
    // the key moved the focus or clicked, so Home on the first tag is FALSE although the cloud
    // knows the key.
    struct Case {
        int from;  // 0: no focused tag
        UINT key;
        BOOL handled;
        int to;
        bool click;
        const char* why;
    } cases[] = {
        {0, VK_LEFT, TRUE, 3, false, "no focus: Left goes to the last"},
        {0, VK_RIGHT, TRUE, 1, false, "no focus: Right goes to the first"},
        {1, VK_LEFT, TRUE, 3, false, "Left wraps from the first"},
        {1, VK_UP, TRUE, 3, false, "Up too"},
        {3, VK_RIGHT, TRUE, 1, false, "Right wraps from the last"},
        {3, VK_DOWN, TRUE, 1, false, "Down too"},
        {2, VK_LEFT, TRUE, 1, false, "previous"},
        {2, VK_DOWN, TRUE, 3, false, "next"},
        {1, VK_HOME, FALSE, 1, false, "Home on the first changes nothing"},
        {2, VK_END, TRUE, 3, false, "End"},
        {0, VK_RETURN, FALSE, 0, false, "Enter without focus"},
        {2, VK_SPACE, TRUE, 2, true, "Space clicks the focused tag"},
        {2, 'A', FALSE, 2, false, "other keys"},
    };
    for (const Case& c : cases) {
        // Fresh tags for every case also drop the focus left by the one before. The starting focus
        // is then reached by keys alone: Home for the first tag, then Right from - 1 times.
        cloud->RemoveAll();
        for (const char* label : {"aa", "bb", "cc"}) cloud->Add(new CKTTagCloudElement(label, 1));
        Draw(*cloud);
        if (c.from > 0) {
            cloud->OnKeyboardDown(VK_HOME, 1, 0);
            for (int i = 1; i < c.from; ++i) cloud->OnKeyboardDown(VK_RIGHT, 1, 0);
        }
        ASSERT_EQ(cloud->GetTagIndex(cloud->GetFocusedTag()), c.from) << c.why;
        // Throws away whatever was reported while the focus was set up, so the count below belongs
        // to the tested key only.
        host.Take();
        EXPECT_EQ(cloud->OnKeyboardDown(c.key, 1, 0), c.handled) << c.why;
        EXPECT_EQ(cloud->GetTagIndex(cloud->GetFocusedTag()), c.to) << c.why;
        EXPECT_EQ(host.Take().size(), c.click ? 1u : 0u) << c.why;
    }
    cloud->RemoveAll();
    cloud->Add(new CKTTagCloudElement("only", 1));
    // The first Right moves the focus from nothing to the only tag and counts as handled. The
    // second wraps round to the same tag, so nothing changes and the key is passed on.
    EXPECT_TRUE(cloud->OnKeyboardDown(VK_RIGHT, 1, 0));
    EXPECT_FALSE(cloud->OnKeyboardDown(VK_RIGHT, 1, 0)) << "a single tag goes nowhere";
    cloud->RemoveAll();
    EXPECT_FALSE(cloud->OnKeyboardDown(VK_RIGHT, 1, 0)) << "no tags";
}

TEST_F(TagCloudInput, KeyboardScrollsTheFocusedTagIntoView)
{
    cloud->SetRect(CKTRect(0, 60, 0, 80));
    // Nine tags 26 wide, at most two to a row in 60 units, need at least five rows. That is 135
    // units or more in a height of 80, so the last tag starts out of view and End has to scroll.
    for (int i = 0; i < 6; ++i) cloud->Add(new CKTTagCloudElement("zz", 1));
    Draw(*cloud);
    ASSERT_FALSE(cloud->GetScrollBar().GetRect().IsEmpty());
    EXPECT_TRUE(cloud->OnKeyboardDown(VK_END, 1, 0));
    EXPECT_TRUE(cloud->IsTagVisible(cloud->GetFocusedTag()));
    EXPECT_GT(cloud->GetScrollBar().GetOffset(), 0);
}

TEST_F(TagCloudInput, WheelAndPan)
{
    EXPECT_FALSE(cloud->OnMouseWheel(Centre(1), -120)) << "the rows fit";
    CKTSize over;
    EXPECT_FALSE(cloud->OnGestureEventPan(CKTPoint(10, 50), CKTPoint(10, 80), over));

    cloud->SetRect(CKTRect(0, 60, 0, 80));
    for (int i = 0; i < 6; ++i) cloud->Add(new CKTTagCloudElement("zz", 1));
    Draw(*cloud);
    const double top = Tag(1)->GetRect().top;
    // The finger moves down 30 while the content is already at its top. The gesture is still
    // accepted, and the whole distance comes back in over.
    ASSERT_TRUE(cloud->OnGestureEventPan(CKTPoint(10, 50), CKTPoint(10, 80), over));
    EXPECT_EQ(over.cy, 30) << "over-pan past the top";
    EXPECT_EQ(Tag(1)->GetRect().top, top) << "nothing moved";

    // Cleared so that the next check sees only what its own call reports.
    over = CKTSize();
    ASSERT_TRUE(cloud->OnGestureEventPan(CKTPoint(10, 60), CKTPoint(10, 50), over));
    EXPECT_EQ(over.cy, 0);
    EXPECT_EQ(cloud->GetScrollBar().GetOffset(), 10);
    EXPECT_EQ(Tag(1)->GetRect().top, top - 10) << "the content follows the finger";

    const double maximum = cloud->GetScrollBar().GetTotal() - cloud->GetScrollBar().GetTrackRect().Height();
    // A drag of 1000 units is far longer than the content. The offset stops at the total minus the
    // track height, and from there the next upward pan of 20 can only be reported as -20.
    ASSERT_TRUE(cloud->OnGestureEventPan(CKTPoint(10, 1000), CKTPoint(10, 0), over));
    EXPECT_DOUBLE_EQ(cloud->GetScrollBar().GetOffset(), maximum) << "stops at the end";
    over = CKTSize();
    ASSERT_TRUE(cloud->OnGestureEventPan(CKTPoint(10, 60), CKTPoint(10, 40), over));
    EXPECT_EQ(over.cy, -20) << "over-pan past the end";
}

TEST_F(TagCloudInput, ToolTipAndCursor)
{
    cloud->RemoveAll();
    cloud->Add(new CKTTagCloudElement("Rain", 12));
    Draw(*cloud);
    CString tip, description;
    ASSERT_TRUE(cloud->GetToolTip(Centre(1), tip, description));
    // The tip is the label, a colon and the value with six decimals, the same number text that
    // get_accValue gives.
    EXPECT_EQ(tip, "Rain: 12.000000");
    EXPECT_FALSE(cloud->GetToolTip(CKTPoint(290, 190), tip, description));
}

TEST_F(TagCloudInput, Accessibility)
{
    long count = 0;
    ASSERT_EQ(cloud->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(cloud->get_accChildCount(nullptr), E_INVALIDARG);

    BSTR text = nullptr;
    // Child 0 stands for the cloud and 1 to 3 for its tags. An ID beyond the tags gives S_FALSE,
    // while a null out pointer or a child variant of the wrong type gives E_INVALIDARG.
    EXPECT_EQ(cloud->get_accName(Child(2), &text), S_OK);
    EXPECT_EQ(Text(text), "bb");
    ::SetWindowTextA(host.hostHwnd(), "Weather");
    EXPECT_EQ(cloud->get_accName(Child(0), &text), S_OK);
    EXPECT_EQ(Text(text), "Weather") << "no name: the owner window's text";
    ::SetWindowTextA(host.hostHwnd(), "");
    EXPECT_EQ(cloud->get_accName(Child(0), &text), S_OK);
    EXPECT_EQ(Text(text), "Tag Cloud") << "no name, owner window without text";
    cloud->SetName("Topics");
    EXPECT_EQ(cloud->get_accName(Child(0), &text), S_OK);
    EXPECT_EQ(Text(text), "Topics");
    EXPECT_EQ(cloud->get_accName(Child(9), &text), S_FALSE);
    EXPECT_EQ(cloud->get_accName(Child(0), nullptr), E_INVALIDARG);
    EXPECT_EQ(cloud->get_accValue(Child(1), &text), S_OK);
    EXPECT_EQ(Text(text), "1.000000");
    EXPECT_EQ(cloud->get_accValue(Child(0), &text), S_FALSE);

    // Role and state treat bad children differently. get_accRole rejects an unknown ID and an
    // empty variant, but get_accState answers S_OK for both with the same state as a tag. The role
    // column is compared only where the call succeeds.
    struct RoleCase {
        VARIANT child;
        HRESULT result;
        LONG role;
        LONG state;
    } roles[] = {
        {Child(0), S_OK, 33, 0},
        {Child(2), S_OK, 34, 0x300000},
        {Child(9), S_FALSE, 0, 0x300000},
        {Child(0, VT_EMPTY), E_INVALIDARG, 0, 0x300000},
    };
    for (const RoleCase& c : roles) {
        VARIANT answer{};
        EXPECT_EQ(cloud->get_accRole(c.child, &answer), c.result) << c.child.lVal;
        if (c.result == S_OK) EXPECT_EQ(answer.lVal, c.role);
        ASSERT_EQ(cloud->get_accState(c.child, &answer), S_OK);
        EXPECT_EQ(answer.lVal, c.state) << c.child.lVal;
    }
    EXPECT_EQ(cloud->get_accRole(Child(0), nullptr), E_INVALIDARG);

    EXPECT_EQ(cloud->get_accDefaultAction(Child(1), &text), S_OK);
    EXPECT_EQ(Text(text), "Open");
    EXPECT_EQ(cloud->get_accDefaultAction(Child(0), &text), S_FALSE);

    long left = 0, top = 0, width = 0, height = 0;
    EXPECT_EQ(cloud->accLocation(nullptr, &top, &width, &height, Child(1)), E_INVALIDARG);
    ASSERT_EQ(cloud->accLocation(&left, &top, &width, &height, Child(2)), S_OK);
    POINT origin{0, 0};
    ::ClientToScreen(host.hostHwnd(), &origin);
    // Accessible clients get whole screen pixels: the tag's rectangle is truncated to integers
    // first and then moved by the client area's origin on the screen.
    const CRect tag = KTVisualTruncatedRect(Tag(2)->GetRect());
    EXPECT_EQ(left, origin.x + tag.left);
    EXPECT_EQ(top, origin.y + tag.top);
    EXPECT_EQ(width, tag.Width());
    ASSERT_EQ(cloud->accLocation(&left, &top, &width, &height, Child(0)), S_OK);
    EXPECT_EQ(width, 300) << "the owner window";

    VARIANT hit{};
    const CKTPoint centre = Centre(3);
    // The hit test works the other way round. It takes a screen point, so the origin is added to
    // the tag's centre, and it answers with the tag's index as the child ID.
    ASSERT_EQ(cloud->accHitTest(origin.x + static_cast<long>(centre.x), origin.y + static_cast<long>(centre.y), &hit),
              S_OK);
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, 3);
    EXPECT_EQ(cloud->accHitTest(0, 0, nullptr), E_INVALIDARG);

    // The default action sends the same report as a mouse click, so the owner needs no separate
    // handling for assistive clients.
    EXPECT_EQ(cloud->accDoDefaultAction(Child(2)), S_OK);
    const std::vector<PostedReport> reports = host.Take();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].lParam, reinterpret_cast<LPARAM>(Tag(2)));
    EXPECT_EQ(cloud->accDoDefaultAction(Child(9)), S_FALSE);
    EXPECT_EQ(cloud->accDoDefaultAction(Child(1, VT_EMPTY)), E_INVALIDARG);

    CKTTagCloud lone;
    EXPECT_EQ(lone.accLocation(&left, &top, &width, &height, Child(0)), S_FALSE) << "no owner window";
    EXPECT_EQ(lone.accHitTest(0, 0, &hit), S_FALSE);
    // hit still held VT_I4 from the test above, so this shows that the failing call resets its
    // answer and leaves no stale child ID behind.
    EXPECT_EQ(hit.vt, VT_EMPTY);
}
