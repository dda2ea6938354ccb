#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/RecordingCanvas.h"
#include "tests/toolkit/toolbars/ImageFixtures.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTLookButtonState.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

using marlevo::testkit::RecordingCanvas;

namespace {

// A look that marks what the item asks of it as text on the recording.
class CMarkingLook : public CKTVisualManager {
public:
    // Only the radio flag picks the mark. The position 0, 0 is arbitrary, since the tests read the
    // recorded text and not its place.
    void DrawMenuImageArea(CDC* dc, const CKTLookButtonState&, CRect, BOOL, BOOL radio) override
    {
        dc->TextOut(0, 0, radio ? "<radio>" : "<check>");
    }
    void FillButtonInterior(CDC* dc, const CKTLookButtonState&, CRect&, int state) override
    {
        // The state number becomes part of the mark, which lets the tests tell a plain (0),
        // checked (1) and highlighted (2) image area apart.
        dc->TextOut(0, 0, ("<fill " + std::to_string(state) + ">").c_str());
    }
    void DrawMenuItemButtonBorder(CDC* dc, const CKTLookButtonState&, CRect&, int state) override
    {
        dc->TextOut(0, 0, ("<frame " + std::to_string(state) + ">").c_str());
    }
    void FillHighlightedMenuItem(CDC* dc, CKTToolbarMenuButton*, CRect, COLORREF&) override
    {
        dc->TextOut(0, 0, "<highlight>");
    }
};

// A look that paints whole items (while whole is set), with its own
// image-area offsets; it keeps the rectangles it was given.
class CWholeItemLook : public CMarkingLook {
public:
    BOOL DrawsWholeMenuItems() override { return whole; }
    void FillHighlightedMenuItem(CDC* dc, CKTToolbarMenuButton* button, CRect rect, COLORREF& textColor) override
    {
        // While whole is clear this acts as the base look does, and neither the kept rectangle nor
        // the text colour is touched.
        if (!whole) {
            CMarkingLook::FillHighlightedMenuItem(dc, button, rect, textColor);
            return;
        }
        dc->TextOut(0, 0, "<whole>");
        highlight = rect;
        textColor = kWholeText;
    }
    // Left 5, top 3, right 0, bottom 4: four different values, so a mix-up of sides would show in
    // the resulting rectangle.
    void GetMenuImageAreaMargins(CRect& margins) override { margins = CRect(5, 3, 0, 4); }
    void DrawMenuImageArea(CDC* dc, const CKTLookButtonState& state, CRect rect, BOOL highlighted, BOOL radio) override
    {
        // Kept in both modes, because the rectangle from the ordinary mode is the reference for
        // the right edge in the other one.
        imageArea = rect;
        CMarkingLook::DrawMenuImageArea(dc, state, rect, highlighted, radio);
    }
    static constexpr COLORREF kWholeText = RGB(1, 2, 3);
    BOOL whole = FALSE;
    CRect highlight, imageArea;
};

// Nothing passes the look to the toolkit: constructing it is enough for its marks to appear. A
// test that wants another look therefore deletes this one, creates its own and stores it in look,
// which TearDown deletes.
class KTToolbarMenuButtonPaintTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        toolbartest::ToolbarResourcesTest::SetUp();
        CKTVisualManager::DestroyCurrent();
        look = new CMarkingLook;
        // A CFrameWnd deletes itself once its window is destroyed, so TearDown calls DestroyWindow
        // and must not delete the pointer.
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Menus", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
        ASSERT_TRUE(bar.CreateToolBar(frame, WS_CHILD | WS_VISIBLE, 1));
        images.SetImageSize(CSize(4, 4));
        HBITMAP strip = toolbartest::Dib(4, 4, [](int x, int y) { return x == 0 && y == 0 ? 0xFF0000FFu : 0u; });
        images.AddImage(strip);
        DeleteObject(strip);
    }
    void TearDown() override
    {
        // The child bar goes before its parent frame, and both go before the look, which they may
        // still need while they close.
        bar.DestroyWindow();
        frame->DestroyWindow();
        delete look;
        KTGetGlobalData().bIsWindows10 = FALSE;
        toolbartest::ToolbarResourcesTest::TearDown();
    }

    // The bar receives the item and the caller only borrows the pointer, so tests must not delete
    // it. An image of -1 stands for no image.
    CKTToolbarMenuButton* AddItem(UINT command, const char* text, int image = -1)
    {
        auto* item = new CKTToolbarMenuButton(command, nullptr, image, text);
        bar.InsertButtonObject(item);
        return item;
    }

    // The texts drawn and the images blitted, in order.
    std::vector<std::string> Paint(CKTToolbarMenuButton& item, BOOL highlighted, CKTToolBarImages* store = nullptr)
    {
        RecordingCanvas canvas(200, 24);
        CDC dc;
        dc.Attach(canvas.dc());
        // The font is selected into the canvas's own device context, so the previous object has to
        // go back before the wrapper lets go of it.
        CGdiObject* previous = dc.SelectObject(&KTGetGlobalData().fontRegular);
        ImageDrawContext context;
        // EndDraw must pair with a BeginDraw that succeeded, so the result is remembered. Without
        // a store neither is called.
        const BOOL drawing = store != nullptr && store->BeginDraw(context);
        item.PaintMenuItem(&dc, CRect(0, 0, 200, 24), store, FALSE, highlighted, TRUE);
        if (drawing) store->EndDraw(context);
        dc.SelectObject(previous);
        // The canvas owns the device context. Left attached, it would be deleted by the CDC
        // destructor.
        dc.Detach();
        std::vector<std::string> steps;
        // Text wins over the call's name; a call without text counts as an image only if its name
        // holds Blt, Blend or DIB. Everything else, such as plain fills, is dropped.
        for (const auto& call : canvas.calls()) {
            if (!call.text.empty())
                steps.push_back(call.text);
            else if (call.name.find("Blt") != std::string::npos || call.name.find("Blend") != std::string::npos ||
                     call.name.find("DIB") != std::string::npos)
                steps.push_back("image");
        }
        // Consecutive blits of one image are one step.
        std::vector<std::string> merged;
        // Only neighbouring images collapse: "image", "image", "Open" becomes "image", "Open".
        // Repeated texts stay, so a mark drawn twice still fails a comparison.
        for (const std::string& step : steps)
            if (merged.empty() || step != "image" || merged.back() != "image") merged.push_back(step);
        return merged;
    }

    // Declared first, so that it is built before the bar and the images and destroyed after them.
    marlevo::testkit::HeadlessDesktop desktop{320, 240};
    CMarkingLook* look = nullptr;
    CFrameWnd* frame = nullptr;
    CKTPopupMenuBar bar;
    CKTToolBarImages images;
};

}  // namespace

// Goes through the checked, radio, highlighted image and checked image rows. The tab splits
// "&Check\tCtrl+K" into two separate texts, and the arrow is recorded as the character "4".
TEST_F(KTToolbarMenuButtonPaintTest, ARowDrawsCheckTextShortcutAndArrowInOrder)
{
    KTGetGlobalData().bShowKeyboardCues = TRUE;
    CKTToolbarMenuButton* checked = AddItem(10, "&Check\tCtrl+K");
    checked->SetStyle(CKTToolbarButton::kChecked);
    checked->m_bDrawDownArrow = TRUE;
    EXPECT_EQ(Paint(*checked, FALSE),
              (std::vector<std::string>{"<fill 1>", "<frame 1>", "<check>", "&Check", "Ctrl+K", "4"}))
        << "the checked image area is filled, framed, then marked";

    CKTToolbarMenuButton* radio = AddItem(11, "Radio");
    radio->SetStyle(CKTToolbarButton::kChecked);
    radio->m_bIsRadio = TRUE;
    EXPECT_EQ(Paint(*radio, FALSE), (std::vector<std::string>{"<fill 1>", "<frame 1>", "<radio>", "Radio"}));

    CKTToolbarMenuButton* imaged = AddItem(12, "Image", 0);
    EXPECT_EQ(Paint(*imaged, TRUE, &images),
              (std::vector<std::string>{"<fill 2>", "image", "<frame 2>", "<highlight>", "Image"}))
        << "a highlighted image sits in a hot image area, the band beside it";

    CKTToolbarMenuButton* checkedImage = AddItem(13, "Both", 0);
    checkedImage->SetStyle(CKTToolbarButton::kChecked);
    const std::vector<std::string> both = Paint(*checkedImage, FALSE, &images);
    EXPECT_EQ(std::count(both.begin(), both.end(), "<check>"), 0) << "the image stands for the check mark";
    EXPECT_EQ(both, (std::vector<std::string>{"<fill 1>", "image", "<frame 1>", "Both"}));
    // TearDown does not reset this flag. The checks above are EXPECTs, which do not leave the test
    // early, so this line is reached even when one fails.
    KTGetGlobalData().bShowKeyboardCues = FALSE;
}

TEST_F(KTToolbarMenuButtonPaintTest, SubMenusPointTheirArrowByLayout)
{
    HMENU sub = ::CreatePopupMenu();
    ::AppendMenuA(sub, MF_STRING, 5, "x");
    // The constructor reads the items out of the menu, so the handle can be destroyed straight
    // afterwards.
    auto* item = new CKTToolbarMenuButton(CKTToolbarButton::kSubMenuCommand, sub, -1, "More");
    ::DestroyMenu(sub);
    bar.InsertButtonObject(item);
    EXPECT_EQ(Paint(*item, FALSE).back(), "4");
    item->m_bDropDown = TRUE;
    EXPECT_EQ(Paint(*item, FALSE).back(), "6");
    // Cleared again so that the right-to-left layout is the only difference from the first case,
    // turning "4" into "3".
    item->m_bDropDown = FALSE;
    bar.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    EXPECT_EQ(Paint(*item, FALSE).back(), "3");
}

TEST_F(KTToolbarMenuButtonPaintTest, WindowCommandsShowTheirGlyphBySystem)
{
    // Each command is asked twice, with the Windows 10 flag on and off: 0xF060 gives 0x30 and then
    // 5. A command without a glyph, like 0xF010, gives -1 both times.
    const struct {
        UINT command;
        int modern, classic;
    } rows[] = {{0xF020, 0x33, 3}, {0xF030, 0x31, 6}, {0xF060, 0x30, 5}, {0xF120, 0x32, 4}, {0xF010, -1, -1}};
    for (const auto& row : rows) {
        KTGetGlobalData().bIsWindows10 = TRUE;
        EXPECT_EQ(CKTToolbarMenuButton::WindowCommandGlyph(row.command), row.modern) << std::hex << row.command;
        KTGetGlobalData().bIsWindows10 = FALSE;
        EXPECT_EQ(CKTToolbarMenuButton::WindowCommandGlyph(row.command), row.classic) << std::hex << row.command;
    }
    // The close command draws a glyph in the image column before its label.
    CKTToolbarMenuButton* close = AddItem(0xF060, "Close");
    const std::vector<std::string> steps = Paint(*close, FALSE);
    // Has to be an ASSERT: with fewer than two steps, front and back would be the same entry or
    // none at all.
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps.back(), "Close");
    EXPECT_NE(steps.front(), "Close") << "the glyph comes first";
}

TEST_F(KTToolbarMenuButtonPaintTest, ALabelThatDoesNotFitEndsInAnEllipsis)
{
    CKTToolbarMenuButton* item = AddItem(20, "A rather long label for a narrow menu");
    item->m_bWholeText = FALSE;
    // Paint is fixed at 200 pixels and releases its device context on return, while this test
    // needs a narrow one that can still measure text afterwards.
    RecordingCanvas canvas(80, 24);
    CDC dc;
    dc.Attach(canvas.dc());
    CGdiObject* previous = dc.SelectObject(&KTGetGlobalData().fontRegular);
    item->PaintMenuItem(&dc, CRect(0, 0, 80, 24), nullptr, FALSE, FALSE, TRUE);
    std::string label;
    for (const auto& call : canvas.calls())
        if (!call.text.empty()) label = call.text;
    ASSERT_GE(label.size(), 4u);
    EXPECT_EQ(label.substr(label.size() - 3), "...");
    // Searching backwards from position 0 can only match at the start, so a result of 0 means that
    // the label without its dots is a prefix of the full text.
    EXPECT_EQ(std::string("A rather long label for a narrow menu").rfind(label.substr(0, label.size() - 3), 0), 0u)
        << "leading characters are kept";
    // Measured while the painting font is still selected; after the next line the width would
    // belong to another font.
    EXPECT_LT(dc.GetTextExtent(CString(label.c_str())).cx, 80);
    dc.SelectObject(previous);
    dc.Detach();

    item->m_bWholeText = TRUE;
    const std::vector<std::string> whole = Paint(*item, FALSE);
    EXPECT_EQ(whole.back(), "A rather long label for a narrow menu");
}

TEST_F(KTToolbarMenuButtonPaintTest, AnItemWithItsPopupOpenStaysHighlighted)
{
    CKTToolbarMenuButton* item = AddItem(30, "Open");
    // With neither image nor check mark there is no frame, only the fill. Highlighting changes its
    // state from 0 to 2 and adds the band.
    EXPECT_EQ(Paint(*item, FALSE), (std::vector<std::string>{"<fill 0>", "Open"}));
    EXPECT_EQ(Paint(*item, TRUE), (std::vector<std::string>{"<fill 2>", "<highlight>", "Open"}));
}

TEST_F(KTToolbarMenuButtonPaintTest, ALookThatPaintsWholeItemsHighlightsThemWholeAndPlacesTheImageAreaByItsOffsets)
{
    delete look;
    auto* whole = new CWholeItemLook;
    look = whole;
    CKTToolbarMenuButton* item = AddItem(10, "Check");
    item->SetStyle(CKTToolbarButton::kChecked);
    EXPECT_EQ(Paint(*item, TRUE), (std::vector<std::string>{"<fill 2>", "<frame 1>", "<check>", "<highlight>", "Check"}))
        << "a look that does not paint whole items highlights the item's band";
    // Copied before the next Paint overwrites it.
    const CRect own = whole->imageArea;

    whole->whole = TRUE;
    EXPECT_EQ(Paint(*item, TRUE), (std::vector<std::string>{"<whole>", "<fill 2>", "<frame 1>", "<check>", "Check"}))
        << "the look highlights the whole item first; no band of the item's own";
    EXPECT_EQ(whole->highlight, CRect(0, 0, 200, 24));
    // From the item 0, 0, 200, 24 the offsets give left 5, top 3 and bottom 24 - 4 = 20. The right
    // edge does not come from the item's width but lies one pixel short of the ordinary image
    // area.
    EXPECT_EQ(whole->imageArea, CRect(5, 3, own.right - 1, 20))
        << "the item narrowed by the look's offsets, ending at the image rectangle's right edge";
    EXPECT_EQ(Paint(*item, FALSE), (std::vector<std::string>{"<fill 1>", "<frame 1>", "<check>", "Check"}))
        << "not highlighted: nothing whole";

    // The text takes the colour the look's whole highlight gave.
    RecordingCanvas canvas(200, 24);
    CDC dc;
    dc.Attach(canvas.dc());
    item->PaintMenuItem(&dc, CRect(0, 0, 200, 24), nullptr, FALSE, TRUE, TRUE);
    dc.Detach();
    // Starts as an invalid colour, so the check also fails if the label is never drawn.
    COLORREF textColor = CLR_INVALID;
    for (const auto& call : canvas.calls())
        if (call.text == "Check") textColor = call.textColor;
    EXPECT_EQ(textColor, CWholeItemLook::kWholeText);
}
