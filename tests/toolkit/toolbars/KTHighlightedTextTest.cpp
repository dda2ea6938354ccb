/*
 * Paints text with highlight words into in-memory canvases and finds the highlight by its pixels:
 * the columns holding pure red show where the background was drawn. SetWords replaces the word
 * list and colours kept by CKTPopupMenu, the drawing calls pick them up without being handed them,
 * and RedColumns measures the result. Both that state and the right-to-left flag of
 * CKTToolBarImages outlast a test, so they are put back after use.
 */
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/toolbars/KTHighlightedText.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
// Passed as the background to turn highlighting off; it equals no RGB() value, since RGB() leaves
// the top byte zero.
constexpr COLORREF kOff = COLORREF(-1);

void SetWords(const std::vector<const char*>& words, COLORREF background, COLORREF text = RGB(255, 255, 255))
{
    CStringList list;
    for (const char* word : words) list.AddTail(word);
    CKTPopupMenu::SetHighlightWords(list, background, text);
}

// The columns that hold the highlight colour; (0, 0) when none does.
std::pair<int, int> RedColumns(const PixelCanvas& canvas)
{
    // The first match sets both edges; right is exclusive, so red in columns 30 to 54 gives (30,
    // 55).
    int left = canvas.width(), right = 0;
    // The two conditions cover the rows whichever sign height() has: for 20 or -20, y runs from 0
    // to 19.
    for (int y = 0; y < -canvas.height() || y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.rgb(x, y) == PixelOf(kRed)) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
            }
    return right > 0 ? std::make_pair(left, right) : std::make_pair(0, 0);
}

class KTHighlightedTextTest : public toolbartest::ToolbarResourcesTest {
protected:
    void TearDown() override
    {
        SetWords({}, kOff);
        toolbartest::ToolbarResourcesTest::TearDown();
    }
    HeadlessDesktop desktop{320, 240};
};

}  // namespace

// The first word of the list found in the text (case-insensitively) gets
// the background; no word, no words found or highlighting off draw plainly.
TEST_F(KTHighlightedTextTest, TheFirstWordFoundIsDrawnOnTheBackground)
{
    const CString text = "Open document";
    // In the second case "xyz" is not in the text and "MENT" comes before "open" in the list, so
    // "ment" is marked although "Open" stands earlier in the text.
    const struct {
        const char* name;
        std::vector<const char*> words;
        COLORREF background;
        const char* before;  // the text before the highlight; null: none
        const char* through;
    } cases[] = {
        {"a word inside", {"DOC"}, kRed, "Open ", "Open doc"},
        {"the list's order decides", {"xyz", "MENT", "open"}, kRed, "Open docu", "Open document"},
        {"no word found", {"xyz"}, kRed, nullptr, nullptr},
        {"highlighting off", {"doc"}, kOff, nullptr, nullptr},
        {"no words", {}, kRed, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetWords(c.words, c.background);
        PixelCanvas canvas(200, -20, 0xFFFFFFFFu);
        CDC dc;
        dc.Attach(canvas.dc());
        dc.SetTextColor(RGB(0, 0, 0));
        dc.SetBkMode(TRANSPARENT);
        EXPECT_GT(DrawTextWithHighlights(&dc, text, CRect(0, 0, 200, 20), DT_SINGLELINE | DT_LEFT | DT_TOP), 0);
        const std::pair<int, int> red = RedColumns(canvas);
        if (c.before == nullptr) {
            EXPECT_EQ(red, std::make_pair(0, 0));
        } else {
            // Prefix widths give the expected edges: for "DOC" the red runs from the width of
            // "Open " to that of "Open doc", with one pixel of tolerance.
            EXPECT_NEAR(red.first, dc.GetTextExtent(c.before).cx, 1);
            EXPECT_NEAR(red.second, dc.GetTextExtent(c.through).cx, 1);
        }
        // Comes after the extents are measured, which need the DC; without it the CDC destructor
        // would delete the canvas's DC.
        dc.Detach();
    }
}

// With images mirrored for right-to-left reading the text is drawn plainly.
TEST_F(KTHighlightedTextTest, MirroredImagesDrawTheTextPlainly)
{
    SetWords({"doc"}, kRed);
    for (const BOOL mirrored : {FALSE, TRUE}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "left to right");
        CKTToolBarImages::SetRightToLeft(mirrored);
        PixelCanvas canvas(200, -20, 0xFFFFFFFFu);
        CDC dc;
        dc.Attach(canvas.dc());
        EXPECT_GT(DrawTextWithHighlights(&dc, "Open document", CRect(0, 0, 200, 20), DT_SINGLELINE | DT_LEFT), 0);
        dc.Detach();
        EXPECT_EQ(RedColumns(canvas) != std::make_pair(0, 0), !mirrored);
    }
    // The loop ends mirrored and TearDown resets only the words, so later tests would inherit the
    // flag.
    CKTToolBarImages::SetRightToLeft(FALSE);
}

// A menu row draws its label with the highlighted words.
TEST_F(KTHighlightedTextTest, MenuRowsShowTheWords)
{
    CKTToolbarMenuButton item(100, nullptr, -1, "Open document");
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "with words" : "without");
        SetWords({"document"}, on ? kRed : kOff);
        PixelCanvas canvas(200, -24, 0xFFFFFFFFu);
        CDC dc;
        dc.Attach(canvas.dc());
        item.PaintMenuItem(&dc, CRect(0, 0, 200, 24), nullptr, FALSE, FALSE, TRUE);
        dc.Detach();
        EXPECT_EQ(canvas.count(PixelOf(kRed)) > 0, on);
    }
}
